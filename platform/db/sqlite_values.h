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
// Empty, Null and "" bind as NULL.
int BindVariant(sqlite3_stmt* stmt, int index, const Variant& value);
void ResultVariant(sqlite3_context* ctx, const Variant& value);
// The value with its storage type; a REAL with the date subtype, or any number when the
// hint is Date, becomes a Date.
Variant VariantFromValue(sqlite3_value* value, FieldType hint = FieldType::Unknown);
// The bytes of a TEXT or BLOB value as stored: read as a blob, no terminated copy is made.
std::string_view StoredBytes(sqlite3_value* value);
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
// The error SQLite reports for a failed call, with the code a function reported.
EDatabaseError ErrorFromSqlite(sqlite3* db, const std::string& sql);

}  // namespace kapro::db
