#pragma once
// The session set-up every connection a library opens by itself runs after connecting.
#include <string>

#include "core/cifra.h"
#include "platform/db/connection.h"

namespace kapro {

// A setting: the environment variable `environmentName`, else the key `iniKey` of the
// section `section` of "kapro.ini" in the host program's folder; empty when neither is set.
std::string ReadSetting(const char* environmentName, const char* iniKey,
                        const char* section = "Database");

// The password of the application role KAPRO_USER (KAPRO_ROLE_PASSWORD / RolePassword).
// Never logged nor shown.
std::string RolePassword();

// The internal key of CifraTexto (KAPRO_CIFRA_CHAVE / ChaveCifra): the value every stored
// cipher text of the installation was written with. Never logged nor shown; a missing
// setting raises an error naming it.
CifraSettings ChaveCifra();

// True when the session enabled the role KAPRO_USER (its password proved on it).
bool HoldsApplicationRole(db::Connection& connection);

// Enables the role (unless the session holds it already), sets the national-language
// parameters and selects the company given as text (local number format), or
// `fallbackCompany` when it is empty or not a number.
void SessionSetUp(db::Connection& connection, const std::string& defaultCompany,
                  double fallbackCompany);

// "BEGIN KAPRO.PKG_KAPRO.SET_EMPRESA(:empresa); END;"
void SelectCompany(db::Connection& connection, double company);

}  // namespace kapro
