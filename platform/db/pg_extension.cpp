// kapro_pg: the server's copy of the Oracle pictures and conversions (oracle_format.h), so the
// PostgreSQL back end gives the texts, numbers and dates the SQLite back end gives, from the
// same source, and the database's routines (database/routines) as functions of the server,
// running their statements through SPI (spi_connection.h). The functions schema
// (pg_functions.sql) declares the conversions and wraps them (dates cross as day counts), and
// has kx_declare declare every routine. A C++ exception never crosses into the server: it
// becomes an error "ORA-NNNNN: text" (SQLSTATE P0001), which the connection reads back as its
// code.
extern "C" {
#include <postgres.h>
// postgres.h first
#include <catalog/pg_proc.h>
#include <catalog/pg_type.h>
#include <executor/spi.h>
#include <fmgr.h>
#include <funcapi.h>
#include <utils/builtins.h>
#include <utils/lsyscache.h>
#include <utils/syscache.h>
#include <utils/tuplestore.h>
PG_MODULE_MAGIC;
}

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "platform/db/dialect.h"
#include "platform/db/oracle_format.h"
#include "platform/db/spi_connection.h"

namespace {

std::string_view View(const text* value) {
  return {VARDATA_ANY(value), VARSIZE_ANY_EXHDR(value)};
}

Datum Text(const std::string& value) {
  return PointerGetDatum(cstring_to_text_with_len(value.data(), static_cast<int>(value.size())));
}

// Runs `body`; its exception is reported after every C++ object of the call is gone, since
// the server's error leaves the function by a long jump.
template <typename Body>
Datum Guarded(Body&& body) {
  char* message = nullptr;
  Datum result = 0;
  try {
    result = body();
  } catch (const kapro::EDatabaseError& e) {
    const std::string text =
        e.Code() == 0
            ? std::string(e.what())
            : "ORA-" + std::to_string(e.Code() < 0 ? -e.Code() : e.Code()) + ": " + e.what();
    message = pstrdup(text.c_str());
  } catch (const std::exception& e) {
    message = pstrdup(e.what());
  }
  if (message) ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg_internal("%s", message)));
  return result;
}

// The module's routines as the server runs them, registered once per server process.
kapro::db::SpiConnection& Routines() {
  static kapro::db::SpiConnection* conn = [] {
    auto* c = new kapro::db::SpiConnection;
    kapro::db::RegisterModuleRoutines(*c);
    return c;
  }();
  return *conn;
}

// The SQL type a routine's value is declared with.
const char* SqlType(kapro::db::FieldType type) {
  switch (type) {
    case kapro::db::FieldType::Integer:
    case kapro::db::FieldType::Float:
      return "numeric";
    case kapro::db::FieldType::Date:
      return "timestamp";
    default:
      return "text";
  }
}

// A table function's column as the server declares it.
const char* ColumnSqlType(kapro::db::FieldType type) {
  switch (type) {
    case kapro::db::FieldType::Integer:
      return "bigint";
    case kapro::db::FieldType::Blob:
      return "bytea";
    default:
      return SqlType(type);
  }
}

// The library a function of this module was declared from (kapro_pg, or a test module's path):
// the routines are declared from the same. The server's allocation, as an error here leaves by a
// long jump.
const char* Library(Oid function) {
  HeapTuple tuple = SearchSysCache1(PROCOID, ObjectIdGetDatum(function));
  if (!HeapTupleIsValid(tuple)) elog(ERROR, "função %u não encontrada", function);
  bool null = false;
  const Datum bin = SysCacheGetAttr(PROCOID, tuple, Anum_pg_proc_probin, &null);
  const char* library = null ? "kapro_pg" : TextDatumGetCString(bin);
  ReleaseSysCache(tuple);
  return library;
}

// A call of a routine's function by the server: the routine's full name (kapro_fin.pkg__f is
// KAPRO_FIN.PKG.F) and its arguments as the server's texts of their values. The server's
// allocations only: reading them, or any later error of the call, leaves by a long jump.
struct ServerCall {
  const char* name;
  int count;
  const char** texts;  // null for Null
  Oid* types;
};
static_assert(std::is_trivially_destructible_v<ServerCall>);

ServerCall ReadCall(FunctionCallInfo fcinfo) {
  const Oid function = fcinfo->flinfo->fn_oid;
  const int count = PG_NARGS();
  ServerCall call{
      psprintf("%s.%s", get_namespace_name(get_func_namespace(function)), get_func_name(function)),
      count, static_cast<const char**>(palloc0(sizeof(char*) * (count + 1))),
      static_cast<Oid*>(palloc0(sizeof(Oid) * (count + 1)))};
  for (int k = 0; k < count; ++k) {
    call.types[k] = get_fn_expr_argtype(fcinfo->flinfo, k);
    if (PG_ARGISNULL(k)) continue;
    Oid output = InvalidOid;
    bool varlena = false;
    getTypeOutputInfo(call.types[k], &output, &varlena);
    call.texts[k] = OidOutputFunctionCall(output, PG_GETARG_DATUM(k));
  }
  return call;
}

// Runs the routine `run` finds under the call's name on the module's connection, with the
// session's values read before and written back after; SPI is left however it ends (the caller
// finishes it when `connected` is still set).
template <typename Run>
void RunCall(const ServerCall& call, bool& connected, Run&& run) {
  std::string full = kapro::db::UpperAscii(call.name);
  for (size_t at; (at = full.find("__")) != std::string::npos;) full.replace(at, 2, ".");
  std::vector<kapro::Variant> args;
  for (int k = 0; k < call.count; ++k) {
    const char* t = call.texts[k];
    args.push_back(t ? kapro::db::pg::ValueFromText(call.types[k],
                                                    call.types[k] == kapro::db::pg::kNumeric
                                                        ? kapro::db::pg::SettleNumeric(t)
                                                        : kapro::db::FieldType::String,
                                                    t)
                     : kapro::Variant::Null());
  }
  if (SPI_connect() != SPI_OK_CONNECT) throw kapro::EDatabaseError("SPI_connect falhou");
  connected = true;
  kapro::db::SpiConnection& conn = Routines();
  conn.Session();
  run(conn, full, args);
  conn.WriteSession();
  connected = false;
  SPI_finish();
}

// A value as the text the server reads for a result; null for Null.
char* ResultText(const kapro::Variant& value) {
  const kapro::db::pg::Bound bound = kapro::db::pg::BindValue(value);
  return bound.Null ? nullptr : pstrdup(bound.Text.c_str());
}

}  // namespace

extern "C" {

PG_FUNCTION_INFO_V1(kx_number_text);
PG_FUNCTION_INFO_V1(kx_format_number);
PG_FUNCTION_INFO_V1(kx_text_number);
PG_FUNCTION_INFO_V1(kx_format_date);
PG_FUNCTION_INFO_V1(kx_parse_date);
PG_FUNCTION_INFO_V1(kx_upper);
PG_FUNCTION_INFO_V1(kx_lower);
PG_FUNCTION_INFO_V1(kx_call);
PG_FUNCTION_INFO_V1(kx_table);
PG_FUNCTION_INFO_V1(kx_declare);
PG_FUNCTION_INFO_V1(kx_as);

// TO_CHAR(n) and a number in a concatenation.
Datum kx_number_text(PG_FUNCTION_ARGS) {
  const double value = PG_GETARG_FLOAT8(0);
  return Guarded([&] { return Text(kapro::db::NumberToText(value)); });
}

Datum kx_format_number(PG_FUNCTION_ARGS) {
  const double value = PG_GETARG_FLOAT8(0);
  const text* picture = PG_GETARG_TEXT_PP(1);
  return Guarded([&] { return Text(kapro::db::FormatNumberPicture(value, View(picture))); });
}

Datum kx_text_number(PG_FUNCTION_ARGS) {
  if (PG_ARGISNULL(0)) PG_RETURN_NULL();  // not strict: the picture may be Null alone
  const text* value = PG_GETARG_TEXT_PP(0);
  const text* picture = PG_ARGISNULL(1) ? nullptr : PG_GETARG_TEXT_PP(1);
  return Guarded([&] {
    return Float8GetDatum(
        kapro::db::TextToNumber(View(value), picture ? View(picture) : std::string_view()));
  });
}

// Dates as day counts since 1899-12-30.
Datum kx_format_date(PG_FUNCTION_ARGS) {
  const double value = PG_GETARG_FLOAT8(0);
  const text* picture = PG_GETARG_TEXT_PP(1);
  return Guarded(
      [&] { return Text(kapro::db::FormatDatePicture(kapro::TDateTime(value), View(picture))); });
}

Datum kx_parse_date(PG_FUNCTION_ARGS) {
  const text* value = PG_GETARG_TEXT_PP(0);
  const text* picture = PG_GETARG_TEXT_PP(1);
  const double today = PG_GETARG_FLOAT8(2);
  return Guarded([&] {
    return Float8GetDatum(
        kapro::db::ParseDatePicture(View(value), View(picture), kapro::TDateTime(today)).Value);
  });
}

Datum kx_upper(PG_FUNCTION_ARGS) {
  const text* value = PG_GETARG_TEXT_PP(0);
  return Guarded([&] { return Text(kapro::db::UnicodeUpper(View(value))); });
}

Datum kx_lower(PG_FUNCTION_ARGS) {
  const text* value = PG_GETARG_TEXT_PP(0);
  return Guarded([&] { return Text(kapro::db::UnicodeLower(View(value))); });
}

// KAPRO_SYS.KAS(anchor, value): the value in the anchor's type, through its text (a number in
// a text as the system writes numbers).
Datum kx_as(PG_FUNCTION_ARGS) {
  if (PG_ARGISNULL(1)) PG_RETURN_NULL();
  const Oid target = get_fn_expr_argtype(fcinfo->flinfo, 0);
  const Oid source = get_fn_expr_argtype(fcinfo->flinfo, 1);
  if (target == source) return PG_GETARG_DATUM(1);
  Oid output = InvalidOid, input = InvalidOid, ioparam = InvalidOid;
  bool varlena = false;
  getTypeOutputInfo(source, &output, &varlena);
  char* value = OidOutputFunctionCall(output, PG_GETARG_DATUM(1));
  const bool number = source == NUMERICOID || source == INT4OID || source == INT8OID ||
                      source == INT2OID || source == FLOAT8OID || source == FLOAT4OID;
  const bool text = target == TEXTOID || target == VARCHAROID || target == BPCHAROID;
  if (number && text) {
    const double n = std::strtod(value, nullptr);
    Guarded([&] {
      value = pstrdup(kapro::db::NumberToText(n).c_str());
      return Datum(0);
    });
  }
  getTypeInputInfo(target, &input, &ioparam);
  return OidInputFunctionCall(input, value, ioparam, -1);
}

// Every routine of the module: the function S.F (a package's S.PKG.F is S.PKG__F) taking any
// arguments, and one without arguments where the routine may be called so; a table function
// returns its columns' rows. They are declared from the library this function was; a routine
// that only reads is STABLE.
Datum kx_declare(PG_FUNCTION_ARGS) {
  const char* library = Library(fcinfo->flinfo->fn_oid);
  // The declarations in one text of the server's, run once every C++ object here is gone: the
  // server's error leaves by a long jump.
  char* sql = nullptr;
  Guarded([&] {
    std::string quoted;
    for (const char* c = library; *c; ++c)
      quoted += *c == '\'' ? std::string("''") : std::string(1, *c);
    std::string statements;
    const auto add = [&](const std::string& statement) { statements += statement + ";\n"; };
    const auto declare = [&](const std::string& name, const std::string& returns,
                             const char* symbol, bool stable, bool none, bool some) {
      const std::string server = kapro::db::ServerName(name);
      const std::string tail = " RETURNS " + returns + " AS '" + quoted + "', '" + symbol +
                               "' LANGUAGE C " + (stable ? "STABLE" : "VOLATILE");
      add("CREATE SCHEMA IF NOT EXISTS " + server.substr(0, server.find('.')));
      if (some) add("CREATE OR REPLACE FUNCTION " + server + "(VARIADIC \"any\")" + tail);
      if (none) add("CREATE OR REPLACE FUNCTION " + server + "()" + tail);
    };
    const kapro::db::pg::RoutineRegistry& registry = Routines().Routines();
    for (const auto& [name, spec] : registry.All())
      declare(name, SqlType(spec.Returns), "kx_call", spec.ReadsOnly, spec.MinArgs == 0, true);
    for (const auto& [name, spec] : registry.Tables()) {
      std::string columns;
      for (const kapro::db::Column& c : spec.Columns) {
        if (!kapro::db::IsSqlName(c.Name) || c.Name.find('.') != std::string::npos)
          throw kapro::EDatabaseError("nome de coluna inválido: " + c.Name);
        columns += (columns.empty() ? "" : ", ") + c.Name + " " + ColumnSqlType(c.Type);
      }
      // Its columns may have changed since it was declared.
      const std::string server = kapro::db::ServerName(name);
      add("DROP FUNCTION IF EXISTS " + server + (spec.Args == 0 ? "()" : "(VARIADIC \"any\")"));
      declare(name, "TABLE(" + columns + ")", "kx_table", false, spec.Args == 0, spec.Args > 0);
    }
    sql = pstrdup(statements.c_str());
    return Datum(0);
  });
  if (SPI_connect() != SPI_OK_CONNECT) elog(ERROR, "SPI_connect falhou");
  const int rc = SPI_execute(sql, false, 0);
  if (rc < 0) elog(ERROR, "não foi possível declarar as rotinas: %s", SPI_result_code_string(rc));
  SPI_finish();
  PG_RETURN_VOID();
}

// A routine called by the server: its name is its function's (kapro_fin.pkg_remessa__numero ->
// KAPRO_FIN.PKG_REMESSA.NUMERO), its arguments arrive as the server's texts of their values.
Datum kx_call(PG_FUNCTION_ARGS) {
  const ServerCall call = ReadCall(fcinfo);
  const Oid returns = get_fn_expr_rettype(fcinfo->flinfo);
  char* value = nullptr;
  bool connected = false;
  Guarded([&] {
    RunCall(call, connected,
            [&](kapro::db::SpiConnection& conn, const std::string& full,
                std::vector<kapro::Variant>& args) {
              value = ResultText(conn.CallRoutine(full, args));
            });
    return Datum(0);
  });
  if (connected) SPI_finish();
  if (!value) PG_RETURN_NULL();
  Oid input = InvalidOid, ioparam = InvalidOid;
  getTypeInputInfo(returns, &input, &ioparam);
  return OidInputFunctionCall(input, value, ioparam, -1);
}

// A table function in FROM: the rows its body gives for the call, as the server's texts of
// their values, then read into the result's columns.
Datum kx_table(PG_FUNCTION_ARGS) {
  const ServerCall call = ReadCall(fcinfo);
  InitMaterializedSRF(fcinfo, 0);
  auto* result = reinterpret_cast<ReturnSetInfo*>(fcinfo->resultinfo);
  const TupleDesc desc = result->setDesc;
  const int columns = desc->natts;
  char** texts = nullptr;  // row by row, `columns` texts each (null for Null)
  size_t rows = 0;
  bool connected = false;
  Guarded([&] {
    RunCall(call, connected,
            [&](kapro::db::SpiConnection& conn, const std::string& full,
                std::vector<kapro::Variant>& args) {
              const kapro::db::TableFunctionSpec* spec = conn.Routines().FindTable(full);
              if (!spec)
                throw kapro::EDatabaseError("A rotina " + full + " não está disponível", -6550);
              if (static_cast<int>(args.size()) != spec->Args)
                throw kapro::EDatabaseError(
                    "Número ou tipos de argumentos errados na chamada de '" + full + "'", -6550);
              kapro::db::RoutineCall routine{conn, args};
              const kapro::db::RowSet set = spec->Body(routine);
              rows = set.Rows.size();
              texts = static_cast<char**>(palloc0(sizeof(char*) * (rows * columns + 1)));
              for (size_t r = 0; r < rows; ++r)
                for (int c = 0; c < columns && c < static_cast<int>(set.Rows[r].size()); ++c)
                  texts[r * columns + c] = ResultText(set.Rows[r][static_cast<size_t>(c)]);
            });
    return Datum(0);
  });
  if (connected) SPI_finish();
  // The server's allocations: an error of a value's input leaves by a long jump.
  Datum* values = static_cast<Datum*>(palloc(sizeof(Datum) * (columns + 1)));
  bool* isnull = static_cast<bool*>(palloc(sizeof(bool) * (columns + 1)));
  for (size_t r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const char* text = texts[r * columns + c];
      isnull[c] = text == nullptr;
      values[c] = 0;
      if (!text) continue;
      Oid input = InvalidOid, ioparam = InvalidOid;
      getTypeInputInfo(TupleDescAttr(desc, c)->atttypid, &input, &ioparam);
      values[c] = OidInputFunctionCall(input, const_cast<char*>(text), ioparam,
                                       TupleDescAttr(desc, c)->atttypmod);
    }
    tuplestore_putvalues(result->setResult, desc, values, isnull);
  }
  return Datum(0);
}

}  // extern "C"
