#include "platform/db/auth.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

#include "platform/db/sql_lexer.h"

namespace kapro::db {

namespace {

std::string Hex(const unsigned char* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t k = 0; k < size; ++k) {
    s += digits[data[k] >> 4];
    s += digits[data[k] & 15];
  }
  return s;
}

bool Unhex(std::string_view text, std::vector<unsigned char>& out) {
  if (text.size() % 2) return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t k = 0; k < text.size(); k += 2) {
    const int hi = nibble(text[k]), lo = nibble(text[k + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

std::vector<unsigned char> Derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  int iterations) {
  std::vector<unsigned char> key(32);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(),
                        static_cast<int>(key.size()), key.data()) != 1)
    throw EDatabaseError("password hashing failed");
  return key;
}

struct Stored {
  bool tableMissing = false;
  std::optional<std::string> hash;
  int64_t id = 0;
};

// `sql` selects the hash and an id of the name given as its one parameter.
Stored Lookup(Connection& conn, std::string_view sql, std::string_view name) {
  Stored stored;
  std::unique_ptr<Statement> st;
  try {
    st = conn.Prepare(sql);
  } catch (const EDatabaseError&) {
    stored.tableMissing = true;
    return stored;
  }
  st->SetParam(0, Variant(UpperAscii(name)));
  st->Execute();
  if (st->Next()) {
    stored.hash = st->AsString(0);
    stored.id = st->AsInteger(1);
  }
  return stored;
}

constexpr const char* kUserSql =
    "SELECT PASSWORD_HASH, USER_ID FROM KAPRO.DB_USER WHERE USERNAME = :1";
constexpr const char* kRoleSql = "SELECT PASSWORD_HASH, 0 FROM KAPRO.DB_ROLE WHERE ROLE_NAME = :1";

}  // namespace

std::string HashPassword(std::string_view password, int iterations) {
  std::vector<unsigned char> salt(16);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
    throw EDatabaseError("no random source for the password salt");
  const std::vector<unsigned char> key = Derive(password, salt, iterations);
  return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + Hex(salt.data(), salt.size()) + "$" +
         Hex(key.data(), key.size());
}

bool VerifyPassword(std::string_view password, std::string_view hash) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t pos; (pos = hash.find('$', start)) != std::string_view::npos; start = pos + 1)
    parts.push_back(hash.substr(start, pos - start));
  parts.push_back(hash.substr(start));
  if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
  int iterations = 0;
  for (char c : parts[1]) {
    if (c < '0' || c > '9' || iterations > 10000000) return false;
    iterations = iterations * 10 + (c - '0');
  }
  std::vector<unsigned char> salt, expected;
  if (iterations <= 0 || !Unhex(parts[2], salt) || !Unhex(parts[3], expected) ||
      expected.size() != 32)
    return false;
  const std::vector<unsigned char> key = Derive(password, salt, iterations);
  return CRYPTO_memcmp(key.data(), expected.data(), key.size()) == 0;
}

std::optional<int64_t> CheckLogin(Connection& conn, std::string_view user,
                                  std::string_view password) {
  const Stored stored = Lookup(conn, kUserSql, user);
  if (stored.tableMissing) return 0;
  if (!stored.hash || !VerifyPassword(password, *stored.hash)) return std::nullopt;
  return stored.id;
}

bool ProveUserPassword(Connection& conn, std::string_view user, std::string_view password) {
  const Stored stored = Lookup(conn, kUserSql, user);
  return stored.hash && VerifyPassword(password, *stored.hash);
}

bool CheckRolePassword(Connection& conn, std::string_view role, std::string_view password) {
  const Stored stored = Lookup(conn, kRoleSql, role);
  return stored.hash && VerifyPassword(password, *stored.hash);
}

void SaveUser(Connection& conn, std::string_view user, int64_t userId, std::string_view password) {
  conn.ExecSQL("DELETE FROM KAPRO.DB_USER WHERE USERNAME = :1", {Variant(UpperAscii(user))});
  conn.ExecSQL("INSERT INTO KAPRO.DB_USER (USERNAME, USER_ID, PASSWORD_HASH) VALUES (:1, :2, :3)",
               {Variant(UpperAscii(user)), Variant(static_cast<long long>(userId)),
                Variant(HashPassword(password))});
}

void SaveRole(Connection& conn, std::string_view role, std::string_view password) {
  conn.ExecSQL("DELETE FROM KAPRO.DB_ROLE WHERE ROLE_NAME = :1", {Variant(UpperAscii(role))});
  conn.ExecSQL("INSERT INTO KAPRO.DB_ROLE (ROLE_NAME, PASSWORD_HASH) VALUES (:1, :2)",
               {Variant(UpperAscii(role)), Variant(HashPassword(password))});
}

}  // namespace kapro::db
