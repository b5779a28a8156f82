#pragma once
// Moving values between Variant and SQLite. Dates travel as REAL day counts; a value that a
// function returns as a date carries the subtype 'D' so expression columns read as dates.
#include <sqlite3.h>

#include "framework/core/variant.h"
#include "platform/db/connection.h"

namespace kapro::db {

inline constexpr unsigned kDateSubtype = 'D';

// Empty, Null and "" bind as NULL.
int BindVariant(sqlite3_stmt* stmt, int index, const Variant& value);
void ResultVariant(sqlite3_context* ctx, const Variant& value);
// The value with its storage type; a REAL with the date subtype, or any number when the
// hint is Date, becomes a Date.
Variant VariantFromValue(sqlite3_value* value, FieldType hint = FieldType::Unknown);
// The column type a declared type names (empty: Unknown).
Column ColumnFromDecl(const char* declType);

}  // namespace kapro::db
