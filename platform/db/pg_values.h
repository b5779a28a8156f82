#pragma once
// What the PostgreSQL back end (libpq, pg_connection.h) and the server module's connection
// (SPI, spi_connection.h) share: values to and from the server's texts, errors with the system's
// codes, the statement text with the session's values placed, and the routine registry.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dialect.h"

namespace kapro::db::pg {

// Server type ids (pg_type.oid) the values travel as.
constexpr unsigned kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26,
                   kText = 25, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700, kDate = 1082,
                   kTimestamp = 1114, kTimestampTz = 1184;

// The error of a failed statement from the server's SQLSTATE and message, with an Oracle-style
// code where the system looks at it. A broken unique key (23505) names the key by the server's
// schema and constraint of the failure (UniqueKeyMessage).
EDatabaseError ServerError(std::string_view state, std::string message, const std::string& sql,
                           bool sequences, std::string_view schema = {},
                           std::string_view constraint = {});

// The index of the parameter the server deduced two types for (SQLSTATE 42P08, "inconsistent
// types deduced for parameter $N"); npos for another error.
size_t InconsistentParameter(std::string_view state, std::string_view message);

// A statement kept on the server is one text with its parameters' types: the server settles the
// type of a parameter given none (a Null) from the text, so values of other types need one of
// their own. Its key in the connection's cache.
std::string StatementKey(const std::string& text, const std::vector<unsigned>& types);

// A value as a parameter: its type (0: let the server decide, a text), its text; `null` for
// Null, Empty and "".
struct Bound {
  unsigned Type = 0;
  std::string Text;
  bool Null = true;
  bool Binary = false;  // bytes with a NUL inside, sent as bytea
};
Bound BindValue(const Variant& value);
// Whether a text whose type the server decides goes in binary form: one with a backslash, which
// a bytea's text form would read as an escape, or a long one (a file's bytes, no number's or
// date's text). The text types read either form alike.
inline bool ReadAsBytes(const Bound& bound) {
  return bound.Type == 0 && !bound.Null &&
         (bound.Text.size() > 256 || bound.Text.find('\\') != std::string::npos);
}

// The column type of a server type and type modifier (size, precision and scale filled).
FieldType ColumnType(unsigned type, int mod, Column& column);
// A value from its text as the server writes it, for a column of that type; a numeric without
// a scale (Unknown) is read as a double.
Variant ValueFromText(unsigned type, FieldType column, const char* text);
std::string BytesFromText(const char* text);  // bytea's "\x..." form
// The type a numeric column without scale takes from its first value.
FieldType SettleNumeric(const char* text);
// The server's text of a date for a parameter or a result (a number's is NumberLiteral).
std::string TimestampText(TDateTime value);

// The mapped text with SYSDATE, USER and UID placed: as parameters after the statement's own
// (their words appended to `session` in order), or where `inline` (a definition, a routine in
// the server) as the server's expressions of the session's values.
std::string PlaceSessionValues(const MappedSql& mapped, bool inline_,
                               std::vector<std::string>& session);

// Routines and table functions of a registry: by full name, a name without schema also under
// KAPRO.
class RoutineRegistry {
 public:
  void Register(std::string_view fullName, RoutineSpec spec);
  void RegisterTable(std::string_view fullName, TableFunctionSpec spec);
  const RoutineSpec* Find(std::string_view name) const;
  const TableFunctionSpec* FindTable(std::string_view name) const;
  // For the dialect: Scalar or Table and the registered full name when the name is one's.
  RoutineKind Resolve(const std::string& name, std::string& canonical) const;
  Variant Call(Connection& conn, std::string_view fullName, std::vector<Variant>& args) const;
  std::vector<ParamMode> ModesOf(const std::string& routine) const;
  const std::map<std::string, RoutineSpec>& All() const { return routines_; }
  const std::map<std::string, TableFunctionSpec>& Tables() const { return tables_; }

 private:
  std::map<std::string, RoutineSpec> routines_;
  std::map<std::string, TableFunctionSpec> tables_;
};

}  // namespace kapro::db::pg
