/*
 * Checks and stores the passwords of users and roles. A check is Lookup, which reads the stored
 * hash, followed by Prove, which derives the key again and may then write a stronger hash.
 * CheckLogin, ProveUserPassword and CheckRolePassword are that pair with another table or another
 * answer. SaveUser and SaveRole replace a row with one holding a fresh hash.
 */
#include "platform/db/auth.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "core/pbkdf2.h"
#include "platform/db/dialect.h"
#include "platform/db/pg_connection.h"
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

// Reads what Hex writes: an even number of lowercase digits, "2f" giving 2 * 16 + 15 = 47.
// Uppercase is refused. Bytes are appended as they are read, so a failure part way leaves some in
// out.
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
  // Only HashPassword can bring a count below 1 here, since ParseHash refuses such hashes.
  if (iterations < 1) throw EDatabaseError("falha ao calcular o resumo da senha");
  const std::array<uint8_t, 32> key = Pbkdf2Sha256(password, salt, iterations);
  return {key.begin(), key.end()};
}

// A whole number of up to 8 digits, or 0.
int Count(std::string_view text) {
  // Eight digits keep the value below 100000000, so the sum cannot overflow an int.
  if (text.empty() || text.size() > 8) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

struct Hash {
  int iterations = 0;
  std::vector<unsigned char> salt, key;
};

// Accepts exactly four parts between '$' signs, with a positive count and a key of 32 bytes.
// Anything else gives nullopt, which VerifyPassword answers as a wrong password and HashIterations
// as 0.
std::optional<Hash> ParseHash(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t pos; (pos = text.find('$', start)) != std::string_view::npos; start = pos + 1)
    parts.push_back(text.substr(start, pos - start));
  parts.push_back(text.substr(start));
  if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return std::nullopt;
  Hash hash;
  hash.iterations = Count(parts[1]);
  if (hash.iterations <= 0 || !Unhex(parts[2], hash.salt) || !Unhex(parts[3], hash.key) ||
      hash.key.size() != 32)
    return std::nullopt;
  return hash;
}

// No hash while tableMissing is false means that the name has no row.
struct Stored {
  bool tableMissing = false;
  std::optional<std::string> hash;
  int64_t id = 0;
};

// A table of passwords: the lookup of a name's hash and id, and the rewrite of a hash.
struct PasswordTable {
  const char* name;
  const char* lookup;  // :1 the name
  const char* update;  // :1 the new hash, :2 the name, :3 the hash read
};

constexpr PasswordTable kUsers{
    "KAPRO.DB_USER", "SELECT PASSWORD_HASH, USER_ID FROM KAPRO.DB_USER WHERE USERNAME = :1",
    "UPDATE KAPRO.DB_USER SET PASSWORD_HASH = :1 WHERE USERNAME = :2 AND PASSWORD_HASH = :3"};
// Roles have no id: the constant 0 fills the second column, so Lookup reads both tables alike.
constexpr PasswordTable kRoles{
    "KAPRO.DB_ROLE", "SELECT PASSWORD_HASH, 0 FROM KAPRO.DB_ROLE WHERE ROLE_NAME = :1",
    "UPDATE KAPRO.DB_ROLE SET PASSWORD_HASH = :1 WHERE ROLE_NAME = :2 AND PASSWORD_HASH = :3"};

bool TableExists(Connection& conn, const PasswordTable& table) {
  // SQLITE_MASTER is SQLite's own catalogue, so the table is sought under the name SqliteName
  // gives it.
  return conn.SelectValue("SELECT COUNT(*) FROM SQLITE_MASTER WHERE NAME = :1",
                          {Variant(SqliteName(table.name))})
             .AsInteger() > 0;
}

// Only a table that is not there reads as missing: any other failure refuses.
Stored Lookup(Connection& conn, const PasswordTable& table, std::string_view name) {
  Stored stored;
  try {
    auto st = conn.Prepare(table.lookup);
    // Names are matched in upper case, as SaveUser and SaveRole write them.
    st->SetParam(0, Variant(UpperAscii(name)));
    st->Execute();
    if (st->Next()) {
      stored.hash = st->AsString(0);
      stored.id = st->AsInteger(1);
    }
  } catch (const EDatabaseError& e) {
    // Stays false when the check itself fails, so that case refuses with the first error and does
    // not pass for a missing table.
    bool missing = false;
    try {
      missing = !TableExists(conn, table);
    } catch (const EDatabaseError&) {
    }
    if (!missing)
      throw EDatabaseError(std::string("acesso negado: as senhas de ") + table.name +
                               " não podem ser lidas (" + e.what() + ")",
                           e.Code());
    stored.tableMissing = true;
  }
  return stored;
}

// True when the password is right; a hash of fewer iterations than the setting is then
// replaced by a new one. The replacement is left for a later proof when a transaction is open
// (it is not the caller's to commit) or the write fails (a read-only file, a busy database).
bool Prove(Connection& conn, const PasswordTable& table, std::string_view name,
           std::string_view password, const Stored& stored) {
  if (!stored.hash || !VerifyPassword(password, *stored.hash)) return false;
  // With a setting of 600000 a hash of 100000 iterations is rewritten, and one of 700000 is kept.
  if (HashIterations(*stored.hash) < PasswordIterations() && !conn.InTransaction()) {
    try {
      // The update also asks for the hash that was read, so a password changed by another session
      // in the meantime is not overwritten with the old one.
      conn.ExecSQL(table.update, {Variant(HashPassword(password)), Variant(UpperAscii(name)),
                                  Variant(*stored.hash)});
    } catch (const EDatabaseError&) {
    }
  }
  return true;
}

}  // namespace

int PasswordIterations() {
  const char* setting = std::getenv("KAPRO_PASSWORD_ITERATIONS");
  // A setting that is absent, zero, not a plain number or longer than eight digits ends as 0 here,
  // and the default applies.
  const int value = setting ? Count(setting) : 0;
  return value > 0 ? value : kPasswordIterations;
}

int HashIterations(std::string_view hash) {
  const std::optional<Hash> parsed = ParseHash(hash);
  return parsed ? parsed->iterations : 0;
}

std::string HashPassword(std::string_view password, int iterations) {
  // The salt is new on each call, so two hashes of one password differ and cannot be compared as
  // text; VerifyPassword has to derive from the stored salt.
  std::vector<unsigned char> salt(16);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
    throw EDatabaseError("sem fonte aleatória para o sal da senha");
  const std::vector<unsigned char> key = Derive(password, salt, iterations);
  return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + Hex(salt.data(), salt.size()) + "$" +
         Hex(key.data(), key.size());
}

bool VerifyPassword(std::string_view password, std::string_view hash) {
  const std::optional<Hash> parsed = ParseHash(hash);
  if (!parsed) return false;
  const std::vector<unsigned char> key = Derive(password, parsed->salt, parsed->iterations);
  // CRYPTO_memcmp takes the same time wherever the keys differ. The one size serves both, because
  // ParseHash let only 32-byte keys through.
  return CRYPTO_memcmp(key.data(), parsed->key.data(), key.size()) == 0;
}

std::optional<int64_t> CheckLogin(Connection& conn, std::string_view user,
                                  std::string_view password) {
  const Stored stored = Lookup(conn, kUsers, user);
  if (stored.tableMissing)
    throw EDatabaseError(
        std::string("logon negado: o banco de dados não tem a tabela de usuários ") + kUsers.name +
            ", e nenhuma senha pode ser conferida",
        -1017);
  if (!Prove(conn, kUsers, user, password, stored)) return std::nullopt;
  return stored.id;
}

bool ProveUserPassword(Connection& conn, std::string_view user, std::string_view password) {
  // A missing table is not an error of its own here: Lookup returns no hash and Prove answers
  // false.
  return Prove(conn, kUsers, user, password, Lookup(conn, kUsers, user));
}

bool CheckRolePassword(Connection& conn, std::string_view role, std::string_view password) {
  return Prove(conn, kRoles, role, password, Lookup(conn, kRoles, role));
}

void SaveUser(Connection& conn, std::string_view user, int64_t userId, std::string_view password) {
  // On the server the role is saved there first, from the plain password; if that throws, the
  // table keeps its old row.
  if (auto* server = dynamic_cast<PgConnection*>(&conn))
    server->SaveServerRole(user, password, true);
  // Deleting first lets one call serve a new user and an existing one.
  conn.ExecSQL("DELETE FROM KAPRO.DB_USER WHERE USERNAME = :1", {Variant(UpperAscii(user))});
  conn.ExecSQL("INSERT INTO KAPRO.DB_USER (USERNAME, USER_ID, PASSWORD_HASH) VALUES (:1, :2, :3)",
               {Variant(UpperAscii(user)), Variant(static_cast<long long>(userId)),
                Variant(HashPassword(password))});
}

void SaveRole(Connection& conn, std::string_view role, std::string_view password) {
  if (auto* server = dynamic_cast<PgConnection*>(&conn))
    server->SaveServerRole(role, password, false);
  conn.ExecSQL("DELETE FROM KAPRO.DB_ROLE WHERE ROLE_NAME = :1", {Variant(UpperAscii(role))});
  conn.ExecSQL("INSERT INTO KAPRO.DB_ROLE (ROLE_NAME, PASSWORD_HASH) VALUES (:1, :2)",
               {Variant(UpperAscii(role)), Variant(HashPassword(password))});
}

}  // namespace kapro::db
