/*
 * Reduces a token list to its code words and, from both, recognizes and runs SET ROLE.
 * ParseSetRole needs the words made from the same tokens. It also accepts a malformed statement,
 * leaving the role empty, and EnableRole then raises the error, quoting only the masked text.
 */
#include "platform/db/statement_words.h"

#include <algorithm>

#include "platform/db/auth.h"

namespace kapro::db {

// A dot is glued to the word before it, and a word ending in a dot takes the next token: select
// a.b; gives SELECT and A.B.
std::vector<std::string> Words(const std::vector<Token>& tokens) {
  std::vector<std::string> words;
  for (const Token& t : tokens) {
    if (t.Kind == TokenKind::Space || t.Kind == TokenKind::Comment) continue;
    if (t.Kind == TokenKind::QuotedIdent)
      words.emplace_back(t.Text.substr(1, t.Text.size() - 2));
    else if (t.Kind == TokenKind::Symbol && t.Text == ";")
      continue;
    else if (t.Kind == TokenKind::Symbol && t.Text == "." && !words.empty())
      words.back() += ".";
    else if (!words.empty() && words.back().ends_with("."))
      words.back() += UpperAscii(t.Text);
    else
      words.push_back(t.Kind == TokenKind::Ident ? UpperAscii(t.Text) : std::string(t.Text));
  }
  return words;
}

// True means only that the statement is a SET ROLE, well formed or not.
bool ParseSetRole(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                  SetRoleStatement& out) {
  if (words.size() < 2 || words[0] != "SET" || words[1] != "ROLE") return false;
  // The secret (as written, or a bound parameter) never reaches the statement text kept for
  // errors.
  std::string password;
  int code = 0;
  for (const Token& t : tokens) {
    // Tested before counting, so SET, ROLE, the role, IDENTIFIED and BY are passed over and the
    // sixth code token is the first one kept.
    if (code >= 5) password += t.Text;
    if (t.Kind != TokenKind::Space && t.Kind != TokenKind::Comment) ++code;
  }
  const size_t first = password.find_first_not_of(" \t\r\n");
  // The final semicolon and blanks around the secret were gathered with it and are cut here.
  const size_t last = password.find_last_not_of(" \t\r\n;");
  password = first == std::string::npos ? std::string() : password.substr(first, last - first + 1);
  if (password.size() >= 2 && password.front() == '"' && password.back() == '"')
    password = password.substr(1, password.size() - 2);
  const bool valid = words.size() >= 6 && words[3] == "IDENTIFIED" && words[4] == "BY";
  out.Role = valid ? words[2] : std::string();
  out.Password = std::move(password);
  out.Masked =
      "SET ROLE " + (words.size() > 2 ? words[2] : std::string()) + " IDENTIFIED BY ********";
  return true;
}

void EnableRole(Connection& conn, const SetRoleStatement& statement,
                const std::vector<Variant>& values) {
  const std::string& role = statement.Role;
  if (role.empty())
    throw EDatabaseError("senha do papel ausente ou inválida", -988, statement.Masked);
  const std::string password = values.empty() ? statement.Password : values[0].AsString();
  if (!CheckRolePassword(conn, role, password))
    throw EDatabaseError("senha inválida para o papel " + role, -1979, statement.Masked);
  auto& roles = conn.Session().Roles;
  // Enabling a role twice leaves a single entry in the session.
  if (std::find(roles.begin(), roles.end(), role) == roles.end()) roles.push_back(role);
}

}  // namespace kapro::db
