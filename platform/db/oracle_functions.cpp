#include "platform/db/oracle_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "platform/db/oracle_format.h"
#include "platform/db/sqlite_connection.h"
#include "platform/db/sqlite_values.h"
#include "platform/db/stored_numbers.h"

namespace kapro::db {

namespace {

using Args = sqlite3_value**;

SqliteConnection& Conn(sqlite3_context* ctx) {
  return *static_cast<SqliteConnection*>(sqlite3_user_data(ctx));
}

// An empty text is Null, as the database the system was written for treats it.
bool IsNull(sqlite3_value* v) {
  const int type = sqlite3_value_type(v);
  return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}
bool IsNumber(sqlite3_value* v) {
  const int t = sqlite3_value_type(v);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}
bool IsDate(sqlite3_value* v) {
  return sqlite3_value_type(v) == SQLITE_FLOAT && sqlite3_value_subtype(v) == kDateSubtype;
}

std::string_view TextView(sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_TEXT) return StoredBytes(v);
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(v)))
              : std::string_view();
}

std::string RawText(sqlite3_value* v) {
  return std::string(TextView(v));
}

// A value as the database converts it to text.
// The session's date format: dates written or read as texts without a picture.
const std::string& DateFormat(sqlite3_context* ctx) {
  return Conn(ctx).Session().DateFormat;
}

std::string Text(sqlite3_context* ctx, sqlite3_value* v) {
  if (IsDate(v)) return FormatDatePicture(TDateTime(sqlite3_value_double(v)), DateFormat(ctx));
  if (sqlite3_value_type(v) == SQLITE_INTEGER) return std::to_string(sqlite3_value_int64(v));
  if (sqlite3_value_type(v) == SQLITE_FLOAT) return NumberToText(sqlite3_value_double(v));
  return RawText(v);
}

// The text of a value as Text gives it, viewing the stored bytes of a text (`owned` keeps the
// text of a number or a date).
std::string_view TextOf(sqlite3_context* ctx, sqlite3_value* v, std::string& owned) {
  if (sqlite3_value_type(v) == SQLITE_TEXT) return StoredBytes(v);
  owned = Text(ctx, v);
  return owned;
}

double Number(sqlite3_value* v) {
  if (IsNumber(v)) return sqlite3_value_double(v);
  return TextToNumber(TextView(v));
}

TDateTime DateValue(sqlite3_context* ctx, sqlite3_value* v) {
  if (IsNumber(v)) return TDateTime(sqlite3_value_double(v));
  const std::string_view text = TextView(v);
  const std::string& format = DateFormat(ctx);
  return ParseDatePicture(
      text, text.find(':') == std::string_view::npos ? format : format + " HH24:MI:SS",
      Conn(ctx).SysDate());
}

void ResultText(sqlite3_context* ctx, const std::string& text) {
  if (text.empty())
    sqlite3_result_null(ctx);
  else
    sqlite3_result_text(ctx, text.c_str(), TerminatedLength(text), SQLITE_TRANSIENT);
}

void ResultDate(sqlite3_context* ctx, TDateTime value) {
  sqlite3_result_double(ctx, value.Value);
  sqlite3_result_subtype(ctx, kDateSubtype);
}

// Numbers come back as integers when they are whole and `integral` allows it.
void ResultNumber(sqlite3_context* ctx, double value, bool integral) {
  if (integral && std::trunc(value) == value && std::fabs(value) < 9e15)
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
  else
    sqlite3_result_double(ctx, value);
}

bool AnyNull(int argc, Args argv) {
  for (int k = 0; k < argc; ++k)
    if (IsNull(argv[k])) return true;
  return false;
}

// Ordering used by DECODE, GREATEST and LEAST: numbers as numbers, otherwise as texts.
int Compare(sqlite3_value* a, sqlite3_value* b) {
  if (IsNumber(a) || IsNumber(b)) {
    char* end = nullptr;
    const double x = IsNumber(a) ? sqlite3_value_double(a) : std::strtod(RawText(a).c_str(), &end);
    const double y = IsNumber(b) ? sqlite3_value_double(b) : std::strtod(RawText(b).c_str(), &end);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  const std::string_view x = TextView(a), y = TextView(b);
  return x.compare(y) < 0 ? -1 : x.compare(y) > 0 ? 1 : 0;
}

// One of the arguments as the result. A plain text is copied into the result's own buffer,
// which the statement keeps from row to row (sqlite3_result_value would allocate it anew each
// time); other values keep their subtype.
void ResultArgument(sqlite3_context* ctx, sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_bytes(v) > 0 &&
      sqlite3_value_subtype(v) == 0) {
    const std::string_view text = StoredBytes(v);
    sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return;
  }
  sqlite3_result_value(ctx, v);
}

void Nvl(sqlite3_context* ctx, int, Args argv) {
  ResultArgument(ctx, IsNull(argv[0]) ? argv[1] : argv[0]);
}

void Nvl2(sqlite3_context* ctx, int, Args argv) {
  ResultArgument(ctx, IsNull(argv[0]) ? argv[2] : argv[1]);
}

void Decode(sqlite3_context* ctx, int argc, Args argv) {
  int k = 1;
  for (; k + 1 < argc; k += 2) {
    const bool bothNull = IsNull(argv[0]) && IsNull(argv[k]);
    if (bothNull || (!IsNull(argv[0]) && !IsNull(argv[k]) && Compare(argv[0], argv[k]) == 0)) {
      ResultArgument(ctx, argv[k + 1]);
      return;
    }
  }
  if (k < argc)
    ResultArgument(ctx, argv[k]);
  else
    sqlite3_result_null(ctx);
}

void ToChar(sqlite3_context* ctx, int argc, Args argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  if (argc < 2 || IsNull(argv[1])) return ResultText(ctx, Text(ctx, argv[0]));
  const std::string_view picture = TextView(argv[1]);
  if (IsNumberPicture(picture) && !IsDate(argv[0]))
    return ResultText(ctx, FormatNumberPicture(Number(argv[0]), picture));
  ResultText(ctx, FormatDatePicture(DateValue(ctx, argv[0]), picture));
}

void ToDate(sqlite3_context* ctx, int argc, Args argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  if (IsNumber(argv[0]) || argc < 2 || IsNull(argv[1]))
    return ResultDate(ctx, DateValue(ctx, argv[0]));
  ResultDate(ctx, ParseDatePicture(TextView(argv[0]), TextView(argv[1]), Conn(ctx).SysDate()));
}

void ToNumber(sqlite3_context* ctx, int argc, Args argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  if (IsNumber(argv[0])) return sqlite3_result_value(ctx, argv[0]);
  const std::string text = RawText(argv[0]);
  const double value = TextToNumber(text, argc > 1 && !IsNull(argv[1]) ? RawText(argv[1]) : "");
  ResultNumber(ctx, value, text.find_first_of(",.") == std::string::npos);
}

int Places(int argc, Args argv) {
  return argc > 1 ? static_cast<int>(sqlite3_value_int64(argv[1])) : 0;
}

void Trunc(sqlite3_context* ctx, int argc, Args argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const bool unit = argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT;
  if (IsDate(argv[0]) || unit || sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
    if (!IsDate(argv[0]) && !unit && sqlite3_value_type(argv[0]) == SQLITE_TEXT)
      return ResultNumber(ctx, TruncPlaces(Number(argv[0]), 0), true);
    return ResultDate(ctx, TruncDate(DateValue(ctx, argv[0]), unit ? RawText(argv[1]) : ""));
  }
  const int places = Places(argc, argv);
  ResultNumber(ctx, TruncPlaces(Number(argv[0]), places), places <= 0);
}

void Round(sqlite3_context* ctx, int argc, Args argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  if (IsDate(argv[0]))
    return ResultDate(ctx, TDateTime(std::floor(sqlite3_value_double(argv[0]) + 0.5)));
  const int places = Places(argc, argv);
  ResultNumber(ctx, RoundHalfAway(Number(argv[0]), places), places <= 0);
}

// FLOOR, CEIL and MOD on the decimal a number stands for (SQLite's own work on the double).
void Floor(sqlite3_context* ctx, int argc, Args argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
  ResultNumber(ctx, FloorDecimal(Number(argv[0])), true);
}

void Ceil(sqlite3_context* ctx, int argc, Args argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
  ResultNumber(ctx, CeilDecimal(Number(argv[0])), true);
}

void Mod(sqlite3_context* ctx, int argc, Args argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
      sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
    const sqlite3_int64 m = sqlite3_value_int64(argv[0]), n = sqlite3_value_int64(argv[1]);
    return sqlite3_result_int64(ctx, n == 0 ? m : n == -1 ? 0 : m % n);
  }
  ResultNumber(ctx, ModDecimal(Number(argv[0]), Number(argv[1])), true);
}

// KAPRO_DIVISOR(x): the right operand of every "/", which raises on a zero as the database the
// system was written for does (SQLite's division gives Null).
void Divisor(sqlite3_context* ctx, int, Args argv) {
  const int type = sqlite3_value_type(argv[0]);
  const bool zero = (type == SQLITE_INTEGER && sqlite3_value_int64(argv[0]) == 0) ||
                    ((type == SQLITE_FLOAT || type == SQLITE_TEXT) &&
                     sqlite3_value_double(argv[0]) == 0 && !IsNull(argv[0]));
  if (zero) throw EDatabaseError("O divisor é igual a zero", -1476);
  ResultArgument(ctx, argv[0]);
}

// KAPRO_NUMBER(x, s): a value written to a NUMBER(p, s) column, rounded half away from zero to
// the column's scale as that column keeps it. Whole numbers and values that are no number
// pass unchanged.
void StoredNumber(sqlite3_context* ctx, int, Args argv) {
  sqlite3_value* v = argv[0];
  if (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_bytes(v) > 0) {
    std::string owned;
    const std::string_view text = TextOf(ctx, v, owned);
    double number = 0;
    if (!ReadStoredNumber(text, number)) return ResultArgument(ctx, v);
    return ResultNumber(ctx, RoundHalfAway(number, Places(2, argv)), true);
  }
  if (sqlite3_value_type(v) != SQLITE_FLOAT || IsDate(v)) return ResultArgument(ctx, v);
  ResultNumber(ctx, RoundHalfAway(sqlite3_value_double(v), Places(2, argv)), true);
}

// Pads or cuts `text` to n characters (code units of the string type).
template <class String>
String Padded(const String& text, const String& pad, size_t n, bool left) {
  if (text.size() >= n) return text.substr(0, n);
  String fill;
  while (fill.size() < n - text.size()) fill += pad;
  fill.resize(n - text.size());
  return left ? fill + text : text + fill;
}

void Pad(sqlite3_context* ctx, int argc, Args argv, bool left) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  std::string textOwned, padOwned = " ";
  const std::string_view text = TextOf(ctx, argv[0], textOwned);
  const int64_t width = static_cast<int64_t>(Number(argv[1]));
  const std::string_view pad =
      argc > 2 ? TextOf(ctx, argv[2], padOwned) : std::string_view(padOwned);
  if (width <= 0 || pad.empty()) return sqlite3_result_null(ctx);
  const size_t n = static_cast<size_t>(width);
  if (IsAscii(text) && IsAscii(pad))  // characters are bytes
    return ResultText(ctx, Padded(std::string(text), std::string(pad), n, left));
  ResultText(ctx, U32ToUtf8(Padded(Utf8ToU32(text), Utf8ToU32(pad), n, left)));
}

void Lpad(sqlite3_context* ctx, int argc, Args argv) {
  Pad(ctx, argc, argv, true);
}
void Rpad(sqlite3_context* ctx, int argc, Args argv) {
  Pad(ctx, argc, argv, false);
}

// The 1-based character position of the occurrence-th `sub` in `s`, searching forward from
// pos or, for a negative pos, backward from that far from the end; 0 when absent.
template <class View>
int64_t Position(View s, View sub, int64_t pos, int64_t occurrence) {
  if (pos == 0 || occurrence <= 0 || sub.empty()) return 0;
  const auto len = static_cast<int64_t>(s.size()), sublen = static_cast<int64_t>(sub.size());
  if (pos > 0) {
    for (int64_t k = pos - 1; k + sublen <= len; ++k)
      if (s.compare(static_cast<size_t>(k), sub.size(), sub) == 0 && --occurrence == 0)
        return k + 1;
  } else {
    for (int64_t k = std::min(len + pos, len - sublen); k >= 0; --k)
      if (s.compare(static_cast<size_t>(k), sub.size(), sub) == 0 && --occurrence == 0)
        return k + 1;
  }
  return 0;
}

void Instr(sqlite3_context* ctx, int argc, Args argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  std::string textOwned, subOwned;
  const std::string_view s = TextOf(ctx, argv[0], textOwned), sub = TextOf(ctx, argv[1], subOwned);
  const int64_t pos = argc > 2 ? static_cast<int64_t>(Number(argv[2])) : 1;
  const int64_t occurrence = argc > 3 ? static_cast<int64_t>(Number(argv[3])) : 1;
  if (IsAscii(s) && IsAscii(sub))  // characters are bytes
    return sqlite3_result_int64(ctx, Position(s, sub, pos, occurrence));
  const std::u32string s32 = Utf8ToU32(s), sub32 = Utf8ToU32(sub);
  sqlite3_result_int64(
      ctx, Position(std::u32string_view(s32), std::u32string_view(sub32), pos, occurrence));
}

void Substr(sqlite3_context* ctx, int argc, Args argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  std::string owned;
  const std::string_view text = TextOf(ctx, argv[0], owned);
  const bool ascii = IsAscii(text);  // characters are bytes
  const std::u32string s = ascii ? std::u32string() : Utf8ToU32(text);
  const auto len = static_cast<int64_t>(ascii ? text.size() : s.size());
  int64_t pos = static_cast<int64_t>(Number(argv[1]));
  if (pos == 0) pos = 1;
  if (pos < 0) pos = len + pos + 1;
  if (pos < 1 || pos > len) return sqlite3_result_null(ctx);
  int64_t count = len - pos + 1;
  if (argc > 2) count = std::min(count, static_cast<int64_t>(Number(argv[2])));
  if (count < 1) return sqlite3_result_null(ctx);
  const auto from = static_cast<size_t>(pos - 1), size = static_cast<size_t>(count);
  if (ascii) return ResultText(ctx, std::string(text.substr(from, size)));
  ResultText(ctx, U32ToUtf8(s.substr(from, size)));
}

void Length(sqlite3_context* ctx, int, Args argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
    return sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
  std::string owned;
  const std::string_view text = TextOf(ctx, argv[0], owned);
  if (text.empty()) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(Utf8Length(text)));
}

void AddMonthsFn(sqlite3_context* ctx, int argc, Args argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  ResultDate(ctx, AddMonths(DateValue(ctx, argv[0]), static_cast<int>(Number(argv[1]))));
}

void LastDayFn(sqlite3_context* ctx, int argc, Args argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  ResultDate(ctx, LastDay(DateValue(ctx, argv[0])));
}

void MonthsBetweenFn(sqlite3_context* ctx, int argc, Args argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  sqlite3_result_double(ctx, MonthsBetween(DateValue(ctx, argv[0]), DateValue(ctx, argv[1])));
}

void Extreme(sqlite3_context* ctx, int argc, Args argv, int sign) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  int best = 0;
  for (int k = 1; k < argc; ++k)
    if (Compare(argv[k], argv[best]) * sign > 0) best = k;
  ResultArgument(ctx, argv[best]);
}

void Greatest(sqlite3_context* ctx, int argc, Args argv) {
  Extreme(ctx, argc, argv, 1);
}
void Least(sqlite3_context* ctx, int argc, Args argv) {
  Extreme(ctx, argc, argv, -1);
}

void Upper(sqlite3_context* ctx, int, Args argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  ResultText(ctx, UnicodeUpper(Text(ctx, argv[0])));
}

void Lower(sqlite3_context* ctx, int, Args argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  ResultText(ctx, UnicodeLower(Text(ctx, argv[0])));
}

// REPLACE(x, from, to) as the database the system was written for has it: a Null (or empty)
// `from` gives x as it is, a Null `to` removes every `from`, and an empty result is Null. The
// text is built where the statement keeps it instead of in a new allocation per call, and the
// texts are read as stored (TextView), never made into C strings.
void Replace(sqlite3_context* ctx, int argc, Args argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  if (IsNull(argv[1])) return ResultArgument(ctx, argv[0]);
  std::string xOwned, patternOwned, replacementOwned;
  const std::string_view x = TextOf(ctx, argv[0], xOwned),
                         pattern = TextOf(ctx, argv[1], patternOwned);
  const std::string_view replacement =
      argc > 2 && !IsNull(argv[2]) ? TextOf(ctx, argv[2], replacementOwned) : std::string_view();
  std::string out;
  out.reserve(x.size());
  size_t i = 0;
  for (size_t at; (at = x.find(pattern, i)) != std::string_view::npos; i = at + pattern.size())
    out.append(x, i, at - i).append(replacement);
  out.append(x, i);
  ResultText(ctx, out);
}

// TRIM, LTRIM and RTRIM: the characters of the set (a space by default) cut from the chosen
// ends; a text left empty is Null.
void Trimmed(sqlite3_context* ctx, int argc, Args argv, bool left, bool right) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  std::string owned, setOwned = " ";
  const std::string_view text = TextOf(ctx, argv[0], owned);
  const std::string_view set =
      argc > 1 ? TextOf(ctx, argv[1], setOwned) : std::string_view(setOwned);
  if (!IsAscii(set)) {  // a set of characters beyond ASCII is cut character by character
    std::u32string s = Utf8ToU32(text);
    const std::u32string chars = Utf8ToU32(set);
    const size_t from = left ? std::min(s.find_first_not_of(chars), s.size()) : 0;
    const size_t to = right ? s.find_last_not_of(chars) + 1 : s.size();
    return ResultText(ctx, from < to ? U32ToUtf8(s.substr(from, to - from)) : std::string());
  }
  const auto inSet = [set](char c) {
    return set.size() == 1 ? c == set[0] : set.find(c) != std::string_view::npos;
  };
  size_t from = 0, to = text.size();
  while (left && from < to && inSet(text[from])) ++from;
  while (right && to > from && inSet(text[to - 1])) --to;
  if (from == to) return sqlite3_result_null(ctx);
  sqlite3_result_text(ctx, text.data() + from, static_cast<int>(to - from), SQLITE_TRANSIENT);
}

void Trim(sqlite3_context* ctx, int argc, Args argv) {
  Trimmed(ctx, argc, argv, true, true);
}
void Ltrim(sqlite3_context* ctx, int argc, Args argv) {
  Trimmed(ctx, argc, argv, true, false);
}
void Rtrim(sqlite3_context* ctx, int argc, Args argv) {
  Trimmed(ctx, argc, argv, false, true);
}

// a || b: Null counts as an empty text; numbers and dates are written as texts.
void Concat(sqlite3_context* ctx, int argc, Args argv) {
  std::string text, owned;
  for (int k = 0; k < argc; ++k)
    if (!IsNull(argv[k])) text += TextOf(ctx, argv[k], owned);
  ResultText(ctx, text);
}

// CHR(n): the character of code n (bytes below 128, else the Unicode character).
void Chr(sqlite3_context* ctx, int argc, Args argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const auto code = static_cast<char32_t>(Number(argv[0]));
  ResultText(ctx, U32ToUtf8(std::u32string(1, code)));
}

// KAPRO_DATE(x): a number marked as a date, for the dates that SQLite reads as numbers.
void AsDate(sqlite3_context* ctx, int, Args argv) {
  if (IsNumber(argv[0])) return ResultDate(ctx, TDateTime(sqlite3_value_double(argv[0])));
  ResultArgument(ctx, argv[0]);
}

void SysDate(sqlite3_context* ctx, int, Args) {
  ResultDate(ctx, Conn(ctx).SysDate());
}
void User(sqlite3_context* ctx, int, Args) {
  ResultText(ctx, Conn(ctx).Session().User);
}
void Uid(sqlite3_context* ctx, int, Args) {
  sqlite3_result_int64(ctx, Conn(ctx).Session().UserId);
}

void NextVal(sqlite3_context* ctx, int, Args argv) {
  sqlite3_result_int64(ctx, Conn(ctx).NextVal(TextView(argv[0])));
}
void CurrVal(sqlite3_context* ctx, int, Args argv) {
  sqlite3_result_int64(ctx, Conn(ctx).CurrVal(RawText(argv[0])));
}

// KAPRO_LISTAGG(value, separator, distinct): the aggregate LISTAGG is mapped to. The values
// of the group (Nulls left out) in their own order, numbers as numbers and texts as texts,
// each written as the database writes it, joined by the separator; Null without values.
struct ListaAgregada {
  struct Item {
    bool number;
    double n;
    std::string key, text;  // the text's bytes, and the value as written
  };
  std::vector<Item> items;
  std::string separator;
  bool distinct = false;
};

bool ItemBefore(const ListaAgregada::Item& a, const ListaAgregada::Item& b) {
  if (a.number != b.number) return a.number;
  return a.number ? a.n < b.n : a.key < b.key;
}

ListaAgregada** ListaDe(sqlite3_context* ctx, bool create) {
  return static_cast<ListaAgregada**>(
      sqlite3_aggregate_context(ctx, create ? static_cast<int>(sizeof(ListaAgregada*)) : 0));
}

void ListaPasso(sqlite3_context* ctx, int, Args argv) {
  try {
    ListaAgregada** slot = ListaDe(ctx, true);
    if (!slot) return sqlite3_result_error_nomem(ctx);
    if (!*slot) {
      *slot = new ListaAgregada;
      if (!IsNull(argv[1])) (*slot)->separator = Text(ctx, argv[1]);
      (*slot)->distinct = Number(argv[2]) != 0;
    }
    if (IsNull(argv[0])) return;
    ListaAgregada::Item item{IsNumber(argv[0]), 0, {}, Text(ctx, argv[0])};
    if (item.number)
      item.n = sqlite3_value_double(argv[0]);
    else
      item.key = RawText(argv[0]);
    (*slot)->items.push_back(std::move(item));
  } catch (const std::exception&) {
    ResultCurrentError(ctx);
  }
}

void ListaFim(sqlite3_context* ctx) {
  ListaAgregada** slot = ListaDe(ctx, false);
  std::unique_ptr<ListaAgregada> lista(slot ? *slot : nullptr);
  if (!lista || lista->items.empty()) return sqlite3_result_null(ctx);
  std::stable_sort(lista->items.begin(), lista->items.end(), ItemBefore);
  std::string text;
  const ListaAgregada::Item* previous = nullptr;
  for (const ListaAgregada::Item& item : lista->items) {
    if (lista->distinct && previous && !ItemBefore(*previous, item)) continue;
    if (previous) text += lista->separator;
    text += item.text;
    previous = &item;
  }
  ResultText(ctx, text);
}

// Turns an exception of a function into the statement's error, keeping it for the caller.
template <void (*Body)(sqlite3_context*, int, Args)>
void Guarded(sqlite3_context* ctx, int argc, Args argv) {
  try {
    Body(ctx, argc, argv);
  } catch (const std::exception&) {
    ResultCurrentError(ctx);
  }
}

struct Function {
  const char* name;
  int minArgs, maxArgs;
  bool deterministic;
  void (*fn)(sqlite3_context*, int, Args);
};

#ifdef SQLITE_RESULT_SUBTYPE
constexpr int kSubtypeFlags = SQLITE_SUBTYPE | SQLITE_RESULT_SUBTYPE;
#else
constexpr int kSubtypeFlags = SQLITE_SUBTYPE;
#endif

const Function kFunctions[] = {
    {"NVL", 2, 2, true, Guarded<Nvl>},
    {"NVL2", 3, 3, true, Guarded<Nvl2>},
    {"DECODE", 3, 255, true, Guarded<Decode>},
    {"TO_CHAR", 1, 2, true, Guarded<ToChar>},
    {"TO_DATE", 1, 2, false, Guarded<ToDate>},
    {"TO_NUMBER", 1, 2, true, Guarded<ToNumber>},
    {"TRUNC", 1, 2, false, Guarded<Trunc>},
    {"ROUND", 1, 2, true, Guarded<Round>},
    {"FLOOR", 1, 1, true, Guarded<Floor>},
    {"CEIL", 1, 1, true, Guarded<Ceil>},
    {"MOD", 2, 2, true, Guarded<Mod>},
    {"KAPRO_DIVISOR", 1, 1, true, Guarded<Divisor>},
    {"KAPRO_NUMBER", 2, 2, true, Guarded<StoredNumber>},
    {"LPAD", 2, 3, true, Guarded<Lpad>},
    {"RPAD", 2, 3, true, Guarded<Rpad>},
    {"INSTR", 2, 4, true, Guarded<Instr>},
    {"SUBSTR", 2, 3, true, Guarded<Substr>},
    {"LENGTH", 1, 1, true, Guarded<Length>},
    {"ADD_MONTHS", 2, 2, false, Guarded<AddMonthsFn>},
    {"LAST_DAY", 1, 1, false, Guarded<LastDayFn>},
    {"MONTHS_BETWEEN", 2, 2, false, Guarded<MonthsBetweenFn>},
    {"GREATEST", 1, 255, true, Guarded<Greatest>},
    {"LEAST", 1, 255, true, Guarded<Least>},
    {"UPPER", 1, 1, true, Guarded<Upper>},
    {"LOWER", 1, 1, true, Guarded<Lower>},
    {"KAPRO_CONCAT", 1, 255, true, Guarded<Concat>},
    {"REPLACE", 2, 3, true, Guarded<Replace>},
    {"TRIM", 1, 2, true, Guarded<Trim>},
    {"LTRIM", 1, 2, true, Guarded<Ltrim>},
    {"RTRIM", 1, 2, true, Guarded<Rtrim>},
    {"CHR", 1, 1, true, Guarded<Chr>},
    {"KAPRO_DATE", 1, 1, true, Guarded<AsDate>},
    {"SYSDATE", 0, 0, false, Guarded<SysDate>},
    {"USER", 0, 0, false, Guarded<User>},
    {"UID", 0, 0, false, Guarded<Uid>},
};

}  // namespace

void RegisterSequenceFunctions(SqliteConnection& conn) {
  using Body = void (*)(sqlite3_context*, int, Args);
  const std::pair<const char*, Body> functions[] = {{"NEXTVAL", Guarded<NextVal>},
                                                    {"CURRVAL", Guarded<CurrVal>}};
  for (const auto& [name, fn] : functions) {
    const std::string own = conn.FunctionName(name);
    conn.Check(
        sqlite3_create_function_v2(conn.Handle(), own.c_str(), 1, SQLITE_UTF8 | kSubtypeFlags,
                                   &conn, fn, nullptr, nullptr, nullptr),
        own);
  }
}

void RegisterOracleFunctions(SqliteConnection& conn) {
  RegisterSequenceFunctions(conn);
  conn.Check(sqlite3_create_function_v2(conn.Handle(), "KAPRO_LISTAGG", 3,
                                        SQLITE_UTF8 | SQLITE_DETERMINISTIC, &conn, nullptr,
                                        ListaPasso, ListaFim, nullptr),
             "KAPRO_LISTAGG");
  for (const Function& f : kFunctions) {
    const int flags = SQLITE_UTF8 | kSubtypeFlags | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    for (int n = f.minArgs; n <= f.maxArgs; ++n) {
      if (f.maxArgs == 255 && n > f.minArgs) {
        conn.Check(sqlite3_create_function_v2(conn.Handle(), f.name, -1, flags, &conn, f.fn,
                                              nullptr, nullptr, nullptr),
                   f.name);
        break;
      }
      conn.Check(sqlite3_create_function_v2(conn.Handle(), f.name, n, flags, &conn, f.fn, nullptr,
                                            nullptr, nullptr),
                 f.name);
    }
  }
}

}  // namespace kapro::db
