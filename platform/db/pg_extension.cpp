// kapro_pg: the server's copy of the Oracle pictures and conversions (oracle_format.h), so the
// PostgreSQL back end gives the texts, numbers and dates the SQLite back end gives, from the
// same source. The functions schema (pg_functions.sql) declares these functions and wraps
// them; dates cross as day counts. A C++ exception never crosses into the server: it becomes
// an error "ORA-NNNNN: text" (SQLSTATE P0001), which the connection reads back as its code.
extern "C" {
#include <postgres.h>
// postgres.h first
#include <fmgr.h>
#include <utils/builtins.h>
PG_MODULE_MAGIC;
}

#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "platform/db/oracle_format.h"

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
        "ORA-" + std::to_string(e.Code() < 0 ? -e.Code() : 20000) + ": " + e.what();
    message = pstrdup(text.c_str());
  } catch (const std::exception& e) {
    message = pstrdup(e.what());
  }
  if (message) ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg_internal("%s", message)));
  return result;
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

}  // extern "C"
