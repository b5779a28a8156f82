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
#include <catalog/pg_type.h>
#include <executor/spi.h>
#include <fmgr.h>
#include <utils/builtins.h>
#include <utils/lsyscache.h>
PG_MODULE_MAGIC;
}

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "database/routines/routines.h"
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

// The database's routines as the server runs them, registered once per server process.
kapro::db::SpiConnection& Routines() {
  static kapro::db::SpiConnection* conn = [] {
    auto* c = new kapro::db::SpiConnection;
    kapro::database::routines::RegisterAll(*c);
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

// Every routine of the database: the function S.F (a package's S.PKG.F is S.PKG__F) taking any
// arguments, and one without arguments where the routine may be called so.
Datum kx_declare(PG_FUNCTION_ARGS) {
  (void)fcinfo;
  return Guarded([&] {
    std::vector<std::string> statements;
    for (const auto& [name, spec] : Routines().Routines().All()) {
      const std::string server = kapro::db::ServerName(name);
      const std::string schema = server.substr(0, server.find('.'));
      const std::string tail = std::string(" RETURNS ") + SqlType(spec.Returns) +
                               " AS 'kapro_pg', 'kx_call' LANGUAGE C " +
                               (spec.ReadsOnly ? "STABLE" : "VOLATILE");
      statements.push_back("CREATE SCHEMA IF NOT EXISTS " + schema);
      statements.push_back("CREATE OR REPLACE FUNCTION " + server + "(VARIADIC \"any\")" + tail);
      if (spec.MinArgs == 0)
        statements.push_back("CREATE OR REPLACE FUNCTION " + server + "()" + tail);
    }
    if (SPI_connect() != SPI_OK_CONNECT) throw kapro::EDatabaseError("SPI_connect failed");
    for (const std::string& statement : statements) {
      if (SPI_execute(statement.c_str(), false, 0) < 0) {
        SPI_finish();
        throw kapro::EDatabaseError("could not declare a routine: " + statement);
      }
    }
    SPI_finish();
    return Datum(0);
  });
}

// A routine called by the server: its name is its function's (kapro_fin.pkg_remessa__numero ->
// KAPRO_FIN.PKG_REMESSA.NUMERO), its arguments arrive as the server's texts of their values.
Datum kx_call(PG_FUNCTION_ARGS) {
  const Oid function = fcinfo->flinfo->fn_oid;
  const char* schema = get_namespace_name(get_func_namespace(function));
  const char* name = get_func_name(function);
  const int count = PG_NARGS();
  std::vector<const char*> texts(static_cast<size_t>(count), nullptr);
  std::vector<Oid> types(static_cast<size_t>(count), InvalidOid);
  for (int k = 0; k < count; ++k) {
    types[static_cast<size_t>(k)] = get_fn_expr_argtype(fcinfo->flinfo, k);
    if (PG_ARGISNULL(k)) continue;
    Oid output = InvalidOid;
    bool varlena = false;
    getTypeOutputInfo(types[static_cast<size_t>(k)], &output, &varlena);
    texts[static_cast<size_t>(k)] = OidOutputFunctionCall(output, PG_GETARG_DATUM(k));
  }
  const Oid returns = get_fn_expr_rettype(fcinfo->flinfo);
  char* value = nullptr;
  bool connected = false;
  Guarded([&] {
    std::string full = kapro::db::UpperAscii(std::string(schema) + "." + name);
    for (size_t at; (at = full.find("__")) != std::string::npos;) full.replace(at, 2, ".");
    std::vector<kapro::Variant> args;
    for (int k = 0; k < count; ++k) {
      const char* t = texts[static_cast<size_t>(k)];
      args.push_back(
          t ? kapro::db::pg::ValueFromText(types[static_cast<size_t>(k)],
                                           types[static_cast<size_t>(k)] == kapro::db::pg::kNumeric
                                               ? kapro::db::pg::SettleNumeric(t)
                                               : kapro::db::FieldType::String,
                                           t)
            : kapro::Variant::Null());
    }
    if (SPI_connect() != SPI_OK_CONNECT) throw kapro::EDatabaseError("SPI_connect failed");
    connected = true;
    kapro::db::SpiConnection& conn = Routines();
    conn.Session();
    const kapro::Variant result = conn.CallRoutine(full, args);
    conn.WriteSession();
    connected = false;
    SPI_finish();
    const kapro::db::pg::Bound bound = kapro::db::pg::BindValue(result);
    if (!bound.Null) value = pstrdup(bound.Text.c_str());
    return Datum(0);
  });
  if (connected) SPI_finish();
  if (!value) PG_RETURN_NULL();
  Oid input = InvalidOid, ioparam = InvalidOid;
  getTypeInputInfo(returns, &input, &ioparam);
  return OidInputFunctionCall(input, value, ioparam, -1);
}

}  // extern "C"
