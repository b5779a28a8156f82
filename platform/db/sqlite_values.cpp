/*
 * Moves values between Variant and SQLite in both directions, and carries value lists and
 * exceptions through a handle as text. Statement values go in through the bind functions, a
 * function's answer leaves through ResultVariant, and stored values come back through WithValue,
 * with the date subtype or a hint telling a day count from a plain number. EncodeValues and
 * DecodeValues are two halves of one format and must change together. The same holds for
 * CurrentErrorText, which writes a marked error, and ErrorFromSqlite, which looks for that mark
 * before it reads SQLite's own code and text.
 */
#include "platform/db/sqlite_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/db/oracle_format.h"
#include "platform/db/sql_lexer.h"
#include "platform/db/stored_numbers.h"

namespace kapro::db {

// A text with a NUL inside, such as A, NUL, B, gives 3: measured up to its NUL it would reach
// SQLite as just "A".
int TerminatedLength(const std::string& text) {
  return text.find('\0') == std::string::npos ? -1 : static_cast<int>(text.size());
}

int BindVariant(sqlite3_stmt* stmt, int index, const Variant& value,
                sqlite3_destructor_type texts) {
  switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
      return sqlite3_bind_null(stmt, index);
    // Read in place: a statement binds every value of every row.
    case VarType::Boolean:
      return sqlite3_bind_int64(stmt, index, *value.ValueIf<bool>() ? 1 : 0);
    case VarType::Integer:
      return sqlite3_bind_int64(stmt, index, *value.ValueIf<int64_t>());
    case VarType::Double:
      return sqlite3_bind_double(stmt, index, *value.ValueIf<double>());
    case VarType::Currency:
      return sqlite3_bind_double(stmt, index, value.ValueIf<Currency>()->ToDouble());
    case VarType::Date:
      return sqlite3_bind_double(stmt, index, value.ValueIf<TDateTime>()->Value);
    case VarType::String: {
      const std::string& text = *value.StringIf();
      if (text.empty()) return sqlite3_bind_null(stmt, index);
      return sqlite3_bind_text(stmt, index, text.c_str(), TerminatedLength(text), texts);
    }
  }
  // Reached only by a type outside the cases above; nothing was bound, and the caller learns it
  // from the code.
  return SQLITE_MISUSE;
}

// Only a Double, a Currency or a numeric text is rounded, and it is bound as REAL: "1.25" at scale
// 1 goes in as 1.3. Other types fall through to BindVariant unchanged.
int BindStoredNumber(sqlite3_stmt* stmt, int index, const Variant& value, int scale,
                     sqlite3_destructor_type texts) {
  double number = 0;
  switch (value.Type()) {
    case VarType::Double:
      number = *value.ValueIf<double>();
      break;
    case VarType::Currency:
      number = value.ValueIf<Currency>()->ToDouble();
      break;
    case VarType::String:
      // The whole text must be a number: "12,5" stops at the comma and is bound as text, and ""
      // ends up as NULL through BindVariant.
      if (!ReadStoredNumber(*value.StringIf(), number))
        return BindVariant(stmt, index, value, texts);
      break;
    default:
      return BindVariant(stmt, index, value, texts);
  }
  // Only a Double or Currency can still be infinite or NaN here, since ReadStoredNumber refuses
  // such texts; rounding has no meaning for them.
  if (!std::isfinite(number)) return BindVariant(stmt, index, value, texts);
  return sqlite3_bind_double(stmt, index, RoundHalfAway(number, scale));
}

void ResultVariant(sqlite3_context* ctx, const Variant& value) {
  switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
      sqlite3_result_null(ctx);
      return;
    case VarType::Boolean:
      sqlite3_result_int64(ctx, value.AsBoolean() ? 1 : 0);
      return;
    case VarType::Integer:
      sqlite3_result_int64(ctx, value.AsInteger());
      return;
    case VarType::Double:
      sqlite3_result_double(ctx, value.AsFloat());
      return;
    case VarType::Currency:
      sqlite3_result_double(ctx, value.AsCurrency().ToDouble());
      return;
    case VarType::Date:
      sqlite3_result_double(ctx, value.AsDateTime().Value);
      // Set after the double because the subtype belongs to the result already in place. WithValue
      // reads it to make a TDateTime; without it the date would come back as a bare day count.
      sqlite3_result_subtype(ctx, kDateSubtype);
      return;
    case VarType::String: {
      // A local copy that dies on return, hence SQLITE_TRANSIENT below, which makes SQLite take
      // its own copy.
      const std::string text = value.AsString();
      if (text.empty())
        sqlite3_result_null(ctx);
      else
        sqlite3_result_text(ctx, text.c_str(), TerminatedLength(text), SQLITE_TRANSIENT);
      return;
    }
  }
}

// The lambda gives a Variant for whatever type it receives, which WithValue needs: all its returns
// must deduce one type.
Variant VariantFromValue(sqlite3_value* value, FieldType hint) {
  return WithValue(value, hint, [](auto&& made) { return Variant(made); });
}

// The blob is asked for before its size, so the size is that of the bytes returned. The view
// points into SQLite's memory and must not outlive the value or a conversion of it. A null
// pointer, as for a zero-length blob, gives an empty view.
std::string_view StoredBytes(sqlite3_value* value) {
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
  return bytes ? std::string_view(bytes, static_cast<size_t>(sqlite3_value_bytes(value)))
               : std::string_view();
}

Column ColumnFromDecl(const char* declType) {
  Column c;
  // SQLite gives a null declared type for a column that is an expression.
  if (!declType || !*declType) return c;
  const std::string decl = UpperAscii(declType);
  const size_t open = decl.find('(');
  // The words are looked for only before the parenthesis, so the CHAR in "VARCHAR2(30 CHAR)" is
  // not part of the search.
  const std::string base = decl.substr(0, open);
  std::vector<int> args;
  if (open != std::string::npos) {
    const char* p = decl.c_str() + open + 1;
    while (*p) {
      char* end = nullptr;
      const long v = std::strtol(p, &end, 10);
      // strtol leaves end at p when no number starts there, which ends the loop at ")" or at a
      // word: "(10, 2)" gives 10 and 2, "(30 CHAR)" gives 30.
      if (end == p) break;
      args.push_back(static_cast<int>(v));
      p = end;
      while (*p == ' ' || *p == ',') ++p;
    }
  }
  auto has = [&](const char* word) { return base.find(word) != std::string::npos; };
  if (has("DATE") || has("TIMESTAMP")) {
    c.Type = FieldType::Date;
  } else if (has("BLOB") || has("RAW")) {
    c.Type = FieldType::Blob;
  } else if (has("CHAR") || has("CLOB") || has("TEXT")) {
    c.Type = FieldType::String;
    c.Size = args.empty() ? 0 : args[0];
  } else if (has("INT")) {
    c.Type = FieldType::Integer;
  } else if (has("NUMBER") || has("NUMERIC") || has("DECIMAL")) {
    c.Precision = args.empty() ? 0 : args[0];
    c.Scale = args.size() > 1 ? args[1] : 0;
    // NUMBER(10) is Integer and NUMBER(10,2) is Float. A bare NUMBER has scale 0 here too, but it
    // may hold fractions, so the missing arguments make it Float.
    c.Type = (!args.empty() && c.Scale == 0) ? FieldType::Integer : FieldType::Float;
  } else if (has("REAL") || has("FLOA") || has("DOUB")) {
    c.Type = FieldType::Float;
  }
  return c;
}

namespace {

// The code, a "]" and the message follow this mark. Connections that share a handle must agree on
// its spelling, or the code is lost.
constexpr std::string_view kErrorMark = "KAPRO-ERROR[";

// to_chars writes the shortest text that reads back as the same double, whatever the locale; 64
// bytes are ample for it.
std::string Number(double value) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

}  // namespace

// Each value is a tag, the byte count of its body, ":" and the body: the integer 42 and the text
// "a:b" become "I2:42S3:a:b". The count lets a text hold colons, digits or NULs with no escaping.
std::string EncodeValues(const std::vector<Variant>& values) {
  std::string out;
  for (const Variant& v : values) {
    std::string body;
    char tag = 'N';
    switch (v.Type()) {
      case VarType::Empty:
        tag = 'E';
        break;
      case VarType::Null:
        break;
      case VarType::Boolean:
        tag = 'B';
        body = v.AsBoolean() ? "1" : "0";
        break;
      case VarType::Integer:
        tag = 'I';
        body = std::to_string(v.AsInteger());
        break;
      case VarType::Double:
        tag = 'F';
        body = Number(v.AsFloat());
        break;
      case VarType::Currency:
        tag = 'C';
        // The scaled integer keeps the amount exact, with no trip through a double.
        body = std::to_string(v.AsCurrency().Scaled());
        break;
      case VarType::Date:
        tag = 'D';
        body = Number(v.AsDateTime().Value);
        break;
      case VarType::String:
        tag = 'S';
        body = v.AsString();
        break;
    }
    out += tag + std::to_string(body.size()) + ':' + body;
  }
  return out;
}

std::vector<Variant> DecodeValues(std::string_view text) {
  std::vector<Variant> values;
  size_t i = 0;
  while (i < text.size()) {
    const char tag = text[i++];
    // Only digits stand between tag and colon, so the first colon ends the count. In "I2:42S3:a:b"
    // it is at 2, the body is at 3 and 4, and the next tag is read at 5.
    const size_t colon = text.find(':', i);
    if (colon == std::string_view::npos) throw EDatabaseError("lista de valores malformada");
    size_t size = 0;
    std::from_chars(text.data() + i, text.data() + colon, size);
    const std::string_view body = text.substr(colon + 1, size);
    i = colon + 1 + size;
    double real = 0;
    long long whole = 0;
    switch (tag) {
      case 'E':
        values.emplace_back();
        break;
      case 'B':
        values.emplace_back(body == "1");
        break;
      case 'I':
        std::from_chars(body.data(), body.data() + body.size(), whole);
        values.emplace_back(whole);
        break;
      case 'C':
        std::from_chars(body.data(), body.data() + body.size(), whole);
        values.emplace_back(Currency::FromScaled(whole));
        break;
      case 'F':
      case 'D':
        std::from_chars(body.data(), body.data() + body.size(), real);
        if (tag == 'F')
          values.emplace_back(real);
        else
          values.emplace_back(TDateTime(real));
        break;
      case 'S':
        values.emplace_back(body);
        break;
      default:
        // The tag 'N' has no case of its own and lands here.
        values.push_back(Variant::Null());
    }
  }
  return values;
}

std::string CurrentErrorText() {
  int code = 0;
  std::string message;
  try {
    // Rethrows the exception being handled to find its type; with none in flight this ends the
    // program. EDatabaseError is caught first to keep its code, while other standard exceptions
    // travel with code 0.
    throw;
  } catch (const EDatabaseError& e) {
    code = e.Code();
    message = e.what();
  } catch (const std::exception& e) {
    message = e.what();
  }
  return std::string(kErrorMark) + std::to_string(code) + "]" + message;
}

void ResultCurrentError(sqlite3_context* ctx) {
  const std::string text = CurrentErrorText();
  // SQLite copies the message, so the local text may go.
  sqlite3_result_error(ctx, text.c_str(), static_cast<int>(text.size()));
}

namespace {

// The columns of one of the table's unique indexes, by name (an attached file's tables too).
std::vector<std::pair<std::string, std::vector<std::string>>> UniqueIndexes(
    sqlite3* db, const std::string& table) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  sqlite3_stmt* list = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT NAME, ORIGIN FROM PRAGMA_INDEX_LIST(?1) WHERE \"UNIQUE\" = 1",
                         -1, &list, nullptr) != SQLITE_OK)
    return out;
  sqlite3_bind_text(list, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(list) == SQLITE_ROW) {
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
    const std::string origin = reinterpret_cast<const char*>(sqlite3_column_text(list, 1));
    // A primary key is named as the server names it: TABLE_PKEY.
    out.push_back({origin == "pk" ? table + "_PKEY" : name, {}});
    sqlite3_stmt* info = nullptr;
    // On failure the entry stays with no columns and can't match, since BrokenKey always looks for
    // at least one.
    if (sqlite3_prepare_v2(db, "SELECT NAME FROM PRAGMA_INDEX_INFO(?1) ORDER BY SEQNO", -1, &info,
                           nullptr) != SQLITE_OK)
      continue;
    sqlite3_bind_text(info, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(info) == SQLITE_ROW)
      if (const unsigned char* column = sqlite3_column_text(info, 0))
        out.back().second.push_back(UpperAscii(reinterpret_cast<const char*>(column)));
    sqlite3_finalize(info);
  }
  sqlite3_finalize(list);
  return out;
}

// SQLite's "UNIQUE constraint failed: T.A, T.B" as the key's name: the unique index of T on
// exactly those columns, in the system's writing (KAPRO_MAT__UX_X is KAPRO_MAT.UX_X).
std::string BrokenKey(sqlite3* db, std::string_view message) {
  const size_t colon = message.find(": ");
  if (colon == std::string_view::npos) return {};
  std::string table;
  std::vector<std::string> columns;
  for (std::string_view rest = message.substr(colon + 2); !rest.empty();) {
    const size_t comma = rest.find(", ");
    const std::string_view item = rest.substr(0, comma);
    // The last dot parts table from column; a message with no dot in an item names no key and
    // gives "".
    const size_t dot = item.rfind('.');
    if (dot == std::string_view::npos) return {};
    table = std::string(item.substr(0, dot));
    columns.push_back(UpperAscii(item.substr(dot + 1)));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
  }
  // An INTEGER PRIMARY KEY is the row id and has no index to find, so this name stands when none
  // matches: KAPRO_MAT__ITEM.ID gives KAPRO_MAT.ITEM_PKEY.
  std::string key = table + "_PKEY";  // the row id
  for (auto& [name, indexed] : UniqueIndexes(db, table))
    if (indexed == columns) key = name;
  key = UpperAscii(key);
  // Only the first "__" parts schema from name; a later one stays in the key's name.
  if (const size_t schema = key.find("__"); schema != std::string::npos)
    key.replace(schema, 2, ".");
  return key;
}

// A name as SQLite writes it ("KAPRO_FIN__TITULO.VALOR") in the system's writing
// ("KAPRO_FIN.TITULO.VALOR").
std::string SystemName(std::string_view name) {
  std::string out(name);
  for (size_t at; (at = out.find("__")) != std::string::npos;) out.replace(at, 2, ".");
  return out;
}

// What follows "prefix" in `message`, when the message begins with it.
bool After(std::string_view message, std::string_view prefix, std::string& rest) {
  // On false, `rest` is left as it was.
  if (!message.starts_with(prefix)) return false;
  rest = SystemName(message.substr(prefix.size()));
  return true;
}

}  // namespace

std::string SqliteMessageText(int code, const std::string& message) {
  std::string rest;
  // The constraint cases need the extended code, because they all share one primary code and the
  // switch below could not tell them apart.
  switch (code) {
    case SQLITE_CONSTRAINT_NOTNULL:
      return After(message, "NOT NULL constraint failed: ", rest)
                 ? "Campo obrigatório não informado: " + rest
                 : "Campo obrigatório não informado";
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return "O registro referencia outro que não existe, ou é referenciado por outro registro";
    case SQLITE_CONSTRAINT_CHECK:
      return After(message, "CHECK constraint failed: ", rest)
                 ? "Valor não permitido pela regra " + rest
                 : "Valor não permitido por uma regra da tabela";
    default:
      break;
  }
  // The low byte is the primary code, so variants share a text: SQLITE_IOERR_READ is 266, and 266
  // & 0xff is 10, SQLITE_IOERR.
  switch (code & 0xff) {
    case SQLITE_READONLY:
      return "O banco de dados está aberto somente para leitura: nada foi gravado";
    case SQLITE_FULL:
      return "O disco do banco de dados está cheio: nada foi gravado";
    case SQLITE_IOERR:
      return "Falha de leitura ou gravação no arquivo do banco de dados";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "O arquivo não é um banco de dados válido ou está danificado";
    case SQLITE_CANTOPEN:
      return "Não foi possível abrir o arquivo do banco de dados";
    default:
      break;
  }
  // These failures share SQLite's generic error code, so only the wording tells them apart.
  if (After(message, "no such table: ", rest)) return "Tabela não encontrada: " + rest;
  if (After(message, "no such column: ", rest)) return "Coluna não encontrada: " + rest;
  if (After(message, "no such function: ", rest)) return "Função não encontrada: " + rest;
  if (message.ends_with("syntax error")) {
    // The quotes are kept: near "FORM": syntax error yields "FORM" with them.
    const size_t open = message.find('"'), close = message.rfind('"');
    return open != std::string::npos && close > open
               ? "Erro de sintaxe no comando SQL perto de " + message.substr(open, close - open + 1)
               : std::string("Erro de sintaxe no comando SQL");
  }
  if (message == "incomplete input") return "Comando SQL incompleto";
  return message;
}

EDatabaseError ErrorFromSqlite(sqlite3* db, const std::string& sql) {
  // Copied at once, and the code below read before BrokenKey runs: its queries use the same handle
  // and replace its last error.
  const std::string message = sqlite3_errmsg(db);
  // Searched for anywhere, not just at the start. When found, the function's own code wins over
  // the one SQLite holds.
  const size_t mark = message.find(kErrorMark);
  if (mark != std::string::npos) {
    const size_t start = mark + kErrorMark.size();
    const size_t close = message.find(']', start);
    int code = 0;
    std::from_chars(message.data() + start, message.data() + close, code);
    return EDatabaseError(message.substr(close + 1), code, sql);
  }
  const int code = sqlite3_extended_errcode(db);
  if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
    return EDatabaseError(UniqueKeyMessage(BrokenKey(db, message)), kUniqueKeyCode, sql);
  // Compared by primary code, so SQLITE_BUSY_SNAPSHOT (517, low byte 5) counts as busy too.
  if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) return BusyError(sql);
  const std::string text = SqliteMessageText(code, message);
  return EDatabaseError(text, code, sql);
}

// A locked table is reported with SQLITE_BUSY as well, so callers have one code to test.
EDatabaseError BusyError(const std::string& sql) {
  return EDatabaseError(
      "Outra conexão ocupou o banco de dados por mais tempo que a espera permitida; o comando "
      "não foi executado",
      SQLITE_BUSY, sql);
}

}  // namespace kapro::db
