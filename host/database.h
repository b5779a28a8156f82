#pragma once
// The host's own database session.
#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace kapro::host {

// The password of the session's user (and of the demo user that init creates): the setting
// KAPRO_DB_PASSWORD, else "Password" in kapro.ini. Never on the command line.
std::string UserPassword();
// Creates a new database file from the schema, with the demonstration data (and the demo
// user DEMO) when asked. The role password and the demo user's password are settings.
void CreateDatabase(const std::string& path, bool demo);
// Opens the database as the host's session (checking the user's password), with the
// database's routines registered; a user's session takes the application role when its
// password is set (KAPRO_ROLE_PASSWORD, RolePassword in kapro.ini).
std::unique_ptr<db::Connection> OpenSession(const std::string& path, const std::string& user = {},
                                            const std::string& password = {});
// The session of a command that works as a desk: logged on as `user`, else as the demo's user
// DEMO, with the user's password (UserPassword), as the desks' commands are.
std::unique_ptr<db::Connection> OpenDeskSession(const std::string& path, const std::string& user);

}  // namespace kapro::host
