#pragma once
// The types that SQLite loses through expressions. A DATE column read through MAX, MIN, NVL,
// DECODE, CASE, GREATEST, TRUNC, ADD_MONTHS, LAST_DAY or "+ n" is a plain number to SQLite, so
// its result column would read as a number, and TO_CHAR(date) or date || text would write the
// day count. When a statement is prepared, its select list and the arguments of TO_CHAR and of
// the concatenation are typed once from the declared types of the columns it names (tables,
// views, subqueries and WITH queries, every alias of the statement in one scope: an alias
// naming two different tables types nothing). A number through ROUND or TRUNC of a number or a
// registered function that declares one is typed too: a query that finds no row shows it as
// a number.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/connection.h"

namespace kapro::db {

// Declared column types of a table or view by column name (upper case).
using TableColumns = std::unordered_map<std::string, FieldType>;
// The columns of a table or view by its name in SQLite (upper case); null when there is none.
using TableLookup = std::function<const TableColumns*(const std::string& name)>;

struct TypedSql {
  // The SQL with the date arguments of a one-argument TO_CHAR and of KAPRO_CONCAT wrapped in
  // KAPRO_DATE(...), which marks them as dates.
  std::string Text;
  // Per item of the outer select list: the type it gives where the columns it names tell
  // (Date through the date functions and "± n"), else Unknown; "q.*" of a subquery gives one
  // per column of q, any other "*" one Null. Empty for a statement without a select list.
  std::vector<std::optional<FieldType>> Items;
};

// The type of the value of a registered function by its name in SQLite (upper case); Unknown
// when none is registered or it declares none.
using RoutineLookup = std::function<FieldType(const std::string& name)>;

// `sql` is SQL mapped to SQLite (MapToSqlite).
TypedSql TypeExpressions(const std::string& sql, const TableLookup& tables,
                         const RoutineLookup& routines = {});

// Per item of the outer select list of `sql` as written (before any mapping): the item's own
// text where it is an expression without an alias, else "" (a column or an alias names it
// itself). Empty when the list has a "*" or the statement none.
std::vector<std::string> WrittenNames(const std::string& sql);

// The types of `columnCount` result columns from the items of the select list; empty when the
// items cannot be lined up with the columns (more than one "*").
std::vector<FieldType> ColumnTypes(const std::vector<std::optional<FieldType>>& items,
                                   size_t columnCount);

}  // namespace kapro::db
