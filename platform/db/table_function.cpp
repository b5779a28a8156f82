/*
 * Runs a C++ routine as a table that SQL can select from, through SQLite's virtual table
 * callbacks. BestIndex turns the equalities on the hidden columns into numbered values; Filter
 * hands those values to the spec's Body and keeps the rows it returns in the cursor. Next, Eof and
 * ColumnValue then walk that stored result, so the routine runs once per Filter call and not once
 * per row.
 */
#include "platform/db/table_function.h"

#include <sqlite3.h>

#include "platform/db/sqlite_connection.h"
#include "platform/db/sqlite_values.h"

namespace kapro::db {

namespace {

// Both pointers are borrowed; the Module itself is deleted by the destructor passed at
// registration.
struct Module {
  SqliteConnection* conn;
  const TableFunctionSpec* spec;
};

struct Table : sqlite3_vtab {
  Module* module;
};

// The arguments are kept beside the rows because ColumnValue has to give them back for the hidden
// columns.
struct Cursor : sqlite3_vtab_cursor {
  std::vector<Variant> args;
  RowSet rows;
  size_t row = 0;
};

const char* DeclType(FieldType type) {
  switch (type) {
    case FieldType::Integer:
      return "INTEGER";
    case FieldType::Float:
      return "FLOAT";
    case FieldType::Date:
      return "DATE";
    case FieldType::Blob:
      return "BLOB";
    default:
      return "VARCHAR2";
  }
}

// With one Integer column ID and one argument the declaration reads CREATE TABLE x("ID" INTEGER,
// ARG0 HIDDEN). BestIndex and ColumnValue count on this order, results first and arguments after.
int Connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char**) {
  auto* module = static_cast<Module*>(aux);
  std::string ddl = "CREATE TABLE x(";
  for (const Column& c : module->spec->Columns)
    ddl += "\"" + c.Name + "\" " + DeclType(c.Type) + ", ";
  for (int k = 0; k < module->spec->Args; ++k) ddl += "ARG" + std::to_string(k) + " HIDDEN, ";
  ddl.resize(ddl.size() - 2);
  ddl += ")";
  const int rc = sqlite3_declare_vtab(db, ddl.c_str());
  if (rc != SQLITE_OK) return rc;
  // The parentheses zero the sqlite3_vtab base, whose zErrMsg Filter later passes to sqlite3_free.
  auto* table = new Table();
  table->module = module;
  *out = table;
  return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* vtab) {
  delete static_cast<Table*>(vtab);
  return SQLITE_OK;
}

// Every argument must be given as an equality on its hidden column.
int BestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
  const Module* module = static_cast<Table*>(vtab)->module;
  const int first = static_cast<int>(module->spec->Columns.size());
  int given = 0;
  for (int k = 0; k < info->nConstraint; ++k) {
    const auto& c = info->aConstraint[k];
    // Conditions on result columns, or on the rowid (-1), are left for SQLite to test on the rows.
    if (c.iColumn < first) continue;
    // SQLITE_CONSTRAINT rejects only this plan; the planner may still find one where the argument
    // is known, such as a join order that reads its source table first.
    if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ) return SQLITE_CONSTRAINT;
    // argvIndex counts from 1: with 3 result columns, hidden column 4 becomes 2 and reaches Filter
    // as argv[1].
    info->aConstraintUsage[k].argvIndex = c.iColumn - first + 1;
    info->aConstraintUsage[k].omit = 1;
    ++given;
  }
  if (given != module->spec->Args) return SQLITE_CONSTRAINT;
  info->estimatedCost = 1;
  return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  *out = new Cursor();
  return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
  delete static_cast<Cursor*>(cursor);
  return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor* base, int, const char*, int argc, sqlite3_value** argv) {
  auto* cursor = static_cast<Cursor*>(base);
  Module* module = static_cast<Table*>(base->pVtab)->module;
  cursor->args.clear();
  for (int k = 0; k < argc; ++k) cursor->args.push_back(VariantFromValue(argv[k]));
  cursor->row = 0;
  try {
    RoutineCall call{*module->conn, cursor->args};
    cursor->rows = module->spec->Body(call);
  } catch (const std::exception&) {
    // SQLite frees this text with sqlite3_free, so it must come from sqlite3_mprintf, and an
    // earlier one is released first.
    sqlite3_free(base->pVtab->zErrMsg);
    base->pVtab->zErrMsg = sqlite3_mprintf("%s", CurrentErrorText().c_str());
    return SQLITE_ERROR;
  }
  return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* base) {
  ++static_cast<Cursor*>(base)->row;
  return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* base) {
  auto* cursor = static_cast<Cursor*>(base);
  return cursor->row >= cursor->rows.Rows.size();
}

int ColumnValue(sqlite3_vtab_cursor* base, sqlite3_context* ctx, int column) {
  auto* cursor = static_cast<Cursor*>(base);
  const auto& row = cursor->rows.Rows[cursor->row];
  const size_t width = static_cast<Table*>(base->pVtab)->module->spec->Columns.size();
  const size_t index = static_cast<size_t>(column);
  // A row shorter than the declared columns reads as null in the rest.
  if (index < width)
    ResultVariant(ctx, index < row.size() ? row[index] : Variant::Null());
  else
    ResultVariant(ctx, cursor->args[index - width]);
  return SQLITE_OK;
}

int RowId(sqlite3_vtab_cursor* base, sqlite3_int64* id) {
  *id = static_cast<sqlite3_int64>(static_cast<Cursor*>(base)->row);
  return SQLITE_OK;
}

// The same function for create and connect makes the table usable without CREATE VIRTUAL TABLE;
// with no update callback it is read-only.
const sqlite3_module kModule = {0,       Connect, Connect, BestIndex, Disconnect, Disconnect,
                                Open,    Close,   Filter,  Next,      Eof,        ColumnValue,
                                RowId,   nullptr, nullptr, nullptr,   nullptr,    nullptr,
                                nullptr, nullptr, nullptr, nullptr,   nullptr,    nullptr};

}  // namespace

void RegisterTableModule(SqliteConnection& conn, const std::string& sqliteName,
                         const TableFunctionSpec& spec) {
  auto* module = new Module{&conn, &spec};
  // SQLite calls the destructor even when registration fails, so the error path must not delete
  // the module again.
  const int rc = sqlite3_create_module_v2(conn.Handle(), sqliteName.c_str(), &kModule, module,
                                          [](void* p) { delete static_cast<Module*>(p); });
  if (rc != SQLITE_OK) conn.Fail(sqliteName);
}

}  // namespace kapro::db
