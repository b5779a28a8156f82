#pragma once
// The session set-up every connection a library opens by itself runs after connecting.
#include <string>

#include "platform/db/connection.h"

namespace kapro {

// The password of the application role KAPRO_USER: the setting KAPRO_ROLE_PASSWORD of the
// environment, else "RolePassword" of the section [Database] of "kapro.ini" in the host
// program's folder; empty when neither is set. Never logged nor shown.
std::string RolePassword();

// Enables the role, sets the national-language parameters and selects the company given as
// text (local number format), or `fallbackCompany` when it is empty or not a number.
void SessionSetUp(db::Connection& connection, const std::string& defaultCompany,
                  double fallbackCompany);

// "BEGIN KAPRO.PKG_KAPRO.SET_EMPRESA(:empresa); END;"
void SelectCompany(db::Connection& connection, double company);

}  // namespace kapro
