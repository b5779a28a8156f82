#pragma once
// Moving values between Variant and SQLite. Dates travel as REAL day counts; a value that a
// function returns as a date carries the subtype 'D' so expression columns read as dates.
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::db {

inline constexpr unsigned kDateSubtype = 'D';

// The length to hand SQLite for a text: -1 when it holds no NUL, so that SQLite measures it
// and keeps its terminator (reading it back as a C string, as SQLite's own TRIM or LENGTH do,
// then needs no copy); else its size.
int TerminatedLength(const std::string& text);
// Empty, Null and "" bind as NULL. Texts are copied by SQLite unless `texts` is SQLITE_STATIC,
// for a value that outlives every step of the statement until it is bound again or cleared.
int BindVariant(sqlite3_stmt* stmt, int index, const Variant& value,
                sqlite3_destructor_type texts = SQLITE_TRANSIENT);
// BindVariant of a value written to a NUMBER(p, `scale`) column: a number, or a text that is
// one, rounded half away from zero to the scale.
int BindStoredNumber(sqlite3_stmt* stmt, int index, const Variant& value, int scale,
                     sqlite3_destructor_type texts);
void ResultVariant(sqlite3_context* ctx, const Variant& value);
// The bytes of a TEXT or BLOB value as stored: read as a blob, no terminated copy is made.
std::string_view StoredBytes(sqlite3_value* value);
// Calls `make` with the value in the type a Variant holds it (Variant::Null(), a
// TDateTime, a double, a long long or the stored bytes), so a row can build its Variant in
// place. A REAL with the date subtype, or any number when the hint is Date, becomes a Date.
template <typename Make>
decltype(auto) WithValue(sqlite3_value* value, FieldType hint, Make&& make) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      return make(Variant::Null());
    case SQLITE_INTEGER:
      if (hint == FieldType::Date)
        return make(TDateTime(static_cast<double>(sqlite3_value_int64(value))));
      if (hint == FieldType::Float) return make(sqlite3_value_double(value));
      return make(static_cast<long long>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
      if (hint == FieldType::Date || sqlite3_value_subtype(value) == kDateSubtype)
        return make(TDateTime(sqlite3_value_double(value)));
      return make(sqlite3_value_double(value));
    default:
      return make(StoredBytes(value));
  }
}
// The value with its storage type (see WithValue).
Variant VariantFromValue(sqlite3_value* value, FieldType hint = FieldType::Unknown);
// The column type a declared type names (empty: Unknown).
Column ColumnFromDecl(const char* declType);

// Values and errors cross the SQLite handle as text, so a connection attached to a handle
// (possibly from another copy of this code) reaches the routines its opener registered.
std::string EncodeValues(const std::vector<Variant>& values);
std::vector<Variant> DecodeValues(std::string_view text);

// Inside a catch block of a SQL function: the current exception as an error text that
// keeps an EDatabaseError's code, and that text reported as the function's error.
std::string CurrentErrorText();
void ResultCurrentError(sqlite3_context* ctx);
// The error SQLite reports for a failed call, with the code a function reported. A broken
// unique key is reported as the server reports it (UniqueKey), a database that stayed locked
// past the busy timeout as BusyError.
EDatabaseError ErrorFromSqlite(sqlite3* db, const std::string& sql);
// SQLite's own text of a failure, for the user, in Portuguese ("no such table: KAPRO_FIN__X" is
// "Tabela não encontrada: KAPRO_FIN.X"), the names it gives kept; a text it does not know as
// it is. `code` is the extended result code.
std::string SqliteMessageText(int code, const std::string& message);
// The database stayed locked by another connection past the busy timeout: `sql` did not run.
// The user's text quotes no statement; the error keeps it (Statement()).
EDatabaseError BusyError(const std::string& sql);

}  // namespace kapro::db
