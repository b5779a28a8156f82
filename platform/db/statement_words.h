#pragma once
// What both back ends read from a statement before mapping it: its code words, and the
// statements this layer runs itself (SET ROLE ... IDENTIFIED BY ...).
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/sql_lexer.h"

namespace kapro::db {

// The statement's code words, upper-cased (quoted ones keep their text without quotes);
// dotted names are one word.
std::vector<std::string> Words(const std::vector<Token>& tokens);

// SET ROLE r IDENTIFIED BY secret: the role (empty when the statement is malformed), the
// secret as written (or a parameter), and the statement text to keep, the secret masked.
struct SetRoleStatement {
  std::string Role;
  std::string Password;
  std::string Masked;
};
bool ParseSetRole(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                  SetRoleStatement& out);
// Checks the role's password (a bound value when the statement had a parameter) and adds the
// role to the session's roles.
void EnableRole(Connection& conn, const SetRoleStatement& statement,
                const std::vector<Variant>& values);

}  // namespace kapro::db
