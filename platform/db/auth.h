#pragma once
// Database users and roles of the embedded back end, kept in tables with salted password
// hashes (PBKDF2-HMAC-SHA256):
//   KAPRO.DB_USER (USERNAME, USER_ID, PASSWORD_HASH)   the users that may log on
//   KAPRO.DB_ROLE (ROLE_NAME, PASSWORD_HASH)           roles enabled with SET ROLE
// A hash is written "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>": a hash of any count
// verifies, and one of fewer iterations than the setting is replaced at its next proof.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace kapro::db {

constexpr int kPasswordIterations = 600000;
// Iterations of new hashes: the setting KAPRO_PASSWORD_ITERATIONS, else kPasswordIterations.
int PasswordIterations();
// The iterations a stored hash was made with, 0 when it is not a hash.
int HashIterations(std::string_view hash);

std::string HashPassword(std::string_view password, int iterations = PasswordIterations());
bool VerifyPassword(std::string_view password, std::string_view hash);

// The user's id when the password is right. A user table that is missing or cannot be read
// refuses with EDatabaseError naming it (-1017 when it is missing): nothing is let in that
// could not be checked.
std::optional<int64_t> CheckLogin(Connection& conn, std::string_view user,
                                  std::string_view password);
// Proves a user's password without changing the session (approval dialogs). A proof
// outside a transaction replaces a hash of fewer iterations than the setting.
bool ProveUserPassword(Connection& conn, std::string_view user, std::string_view password);
bool CheckRolePassword(Connection& conn, std::string_view role, std::string_view password);

// Administration: adds or replaces a user / sets a role's password.
void SaveUser(Connection& conn, std::string_view user, int64_t userId, std::string_view password);
void SaveRole(Connection& conn, std::string_view role, std::string_view password);

}  // namespace kapro::db
