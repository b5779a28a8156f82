#pragma once
// Database users and roles of the embedded back end, kept in tables with salted password
// hashes (PBKDF2-HMAC-SHA256):
//   KAPRO.DB_USER (USERNAME, USER_ID, PASSWORD_HASH)   the users that may log on
//   KAPRO.DB_ROLE (ROLE_NAME, PASSWORD_HASH)           roles enabled with SET ROLE
// A hash is written "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace kapro::db {

std::string HashPassword(std::string_view password, int iterations = 60000);
bool VerifyPassword(std::string_view password, std::string_view hash);

// The user's id when the password is right. A database without the user table accepts
// any user (a plain data file); a database with it accepts only its users.
std::optional<int64_t> CheckLogin(Connection& conn, std::string_view user,
                                  std::string_view password);
// Proves a user's password without changing the session (approval dialogs).
bool ProveUserPassword(Connection& conn, std::string_view user, std::string_view password);
bool CheckRolePassword(Connection& conn, std::string_view role, std::string_view password);

// Administration: adds or replaces a user / sets a role's password.
void SaveUser(Connection& conn, std::string_view user, int64_t userId, std::string_view password);
void SaveRole(Connection& conn, std::string_view role, std::string_view password);

}  // namespace kapro::db
