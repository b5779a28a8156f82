#pragma once
// A value written to a NUMBER(p, s) column is kept rounded half away from zero to the
// column's scale (NUMBER(p): whole), as the database the system was written for keeps it,
// where SQLite would keep the double it was given (100/3 in a NUMBER(15,2) is 33.33, not
// 33.333...). The statements that write columns name them: an INSERT's VALUES items or its
// SELECT's columns and an UPDATE's "col = expr" for such columns are wrapped in
// KAPRO_NUMBER(x, s) when the statement is prepared, or, a lone parameter, rounded when bound.
// Columns without a scale (NUMBER, INTEGER, texts, dates) are left as written.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kapro::db {

struct StoredColumn {
  std::string Name;          // upper case
  std::optional<int> Scale;  // none: the column keeps what it is given
};
using StoredColumns = std::vector<StoredColumn>;
// The columns of a table in their order by its name in SQLite (upper case); null when there
// is none.
using StoredColumnLookup = std::function<const StoredColumns*(const std::string& table)>;

// A parameter ?N written alone to a column of that scale, and named nowhere else: its value
// is rounded where it is bound (a statement's values are bound row after row).
struct ParamScale {
  int Number;
  int Scale;
};

// `sql` is SQL mapped to SQLite (MapToSqlite); returned unchanged when it writes no column with
// a scale, or in a form this does not read (a row value "(a, b) = ...", ON CONFLICT, RETURNING).
// `params` receives the parameters to round where they are bound.
std::string RoundStoredNumbers(const std::string& sql, const StoredColumnLookup& columns,
                               std::vector<ParamScale>& params);

// A text that is a number as SQLite's NUMERIC affinity reads it ("12.5", "1e3"), whole.
bool ReadStoredNumber(std::string_view text, double& value);

}  // namespace kapro::db
