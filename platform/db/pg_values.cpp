/*
 * Translates between PostgreSQL's text protocol and the system's own values, errors and
 * statements. On the way out, BindValue gives a Variant a server type and a text, and
 * PlaceSessionValues numbers the session's values after the statement's own parameters. On the way
 * back, ColumnType picks a field type from the server's type and modifier, and ValueFromText reads
 * each text by both of them. ServerError turns a SQLSTATE and its message into an Oracle-style
 * code with Portuguese words. The free functions keep no state; RoutineRegistry holds two maps
 * keyed by upper-case full name, filled by its Register methods and read by its lookups.
 */
#include "platform/db/pg_values.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/db/oracle_format.h"

namespace kapro::db::pg {

namespace {

// "YYYY-MM-DD[ HH:MM:SS[.ffffff]]" (DateStyle ISO) as a day count.
TDateTime ParseTimestamp(const char* text) {
  // Fields the text lacks keep their zeros, so a bare date such as "2024-03-05" becomes midnight
  // of that day.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  std::sscanf(text, "%d-%d-%d %d:%d:%lf", &year, &month, &day, &hour, &minute, &second);
  const int whole = static_cast<int>(second);
  // Rounds the fraction to milliseconds: 5.1234 gives 123. 59.9997 would round to 1000, which is
  // no valid millisecond, so the result is capped at 999 instead of carrying into the next second.
  const int ms = static_cast<int>((second - whole) * 1000 + 0.5);
  return EncodeDateTime({year, month, day}, {hour, minute, whole, std::min(ms, 999)});
}

// The first name in double quotes of a server message; empty when there is none.
std::string Aspas(const std::string& message) {
  // An opening quote without a closing one also gives the empty string, which callers take as "no
  // name found".
  const size_t a = message.find('"');
  const size_t b = a == std::string::npos ? a : message.find('"', a + 1);
  return b == std::string::npos ? std::string() : message.substr(a + 1, b - a - 1);
}

// The refusals worded alike whatever the server's text: the state, the code and the words.
struct Fixa {
  std::string_view state;
  int code;
  const char* texto;
};
constexpr const char* kLogonNegado = "usuário/senha inválidos; logon negado";
// ServerError searches this table before its other branches, so a state listed here never reaches
// them and the server's own text is dropped from the error.
constexpr Fixa kFixas[] = {
    {"23503", -2291,
     "O registro referencia outro que não existe, ou é referenciado por outro registro"},
    {"40P01", -60, "A transação entrou em impasse com outra conexão; o comando não foi executado"},
    {"40001", -8177, "A transação conflitou com outra conexão; o comando não foi executado"},
    {"22012", -1476, "O divisor é igual a zero"},
    {"28P01", -1017, kLogonNegado},
    {"28000", -1017, kLogonNegado},
};

// A refusal worded by the system: its own sentence, the server's text after it.
std::string Detalhe(const std::string& frase, const std::string& message) {
  return frase + ".\nDetalhe: " + message;
}

// The sentence of a refusal the system has no words of its own for, by its SQLSTATE class.
std::string Frase(const std::string& state) {
  // These two states are tested whole before their class is: 42501 belongs to class 42 and would
  // otherwise be reported as invalid SQL.
  if (state == "42501") return "Sem permissão para o comando";
  if (state == "25P02")
    return "A transação foi interrompida por um erro anterior e precisa ser desfeita";
  const std::string classe = state.substr(0, 2);
  // An error that carries no SQLSTATE at all is worded as a failed connection, like class 08.
  if (classe.empty() || classe == "08") return "A conexão com o servidor do banco de dados falhou";
  if (classe == "42") return "O comando SQL não é válido";
  if (classe == "22") return "Valor inválido no comando";
  if (classe == "23") return "O comando fere uma regra de integridade dos dados";
  if (classe == "53") return "O servidor do banco de dados está sem recursos para o comando";
  return "O servidor do banco de dados recusou o comando";
}

// The server's "invalid input syntax for type numeric: "x"" as the embedded back end words it;
// a text of another type named by its type.
std::string ValorInvalido(const std::string& message) {
  constexpr std::string_view kPrefixo = "invalid input syntax for type ";
  const size_t quote = message.find(": \"");
  // A message of any other shape goes back unchanged, and ServerError then sees that it was not
  // reworded and adds the general sentence.
  if (!message.starts_with(kPrefixo) || quote == std::string::npos || !message.ends_with('"'))
    return message;
  const std::string tipo = message.substr(kPrefixo.size(), quote - kPrefixo.size());
  // Skips the three characters of the separator (colon, space, quote) and leaves out the closing
  // quote, four in all: for type numeric: "12x" the value is 12x.
  const std::string valor = message.substr(quote + 3, message.size() - quote - 4);
  for (const char* numerico :
       {"numeric", "integer", "bigint", "smallint", "double precision", "real"})
    if (tipo == numerico) return "Número inválido: " + valor;
  return "Valor inválido para o tipo " + tipo + ": " + valor;
}

}  // namespace

// Picks a code and a wording by state, first from kFixas and then down the chain, where order
// matters: narrower conditions on a state stand before its general branch. Names are cut out of
// the server's English wording. A branch that cannot find what it needs may leave the message as
// it came, and the last step then puts a general sentence before it. A state no branch knows keeps
// code 0.
EDatabaseError ServerError(std::string_view state, std::string message, const std::string& sql,
                           bool sequences, std::string_view schema, std::string_view constraint) {
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  // The trimmed text is kept so that the end of the function can tell whether a branch reworded
  // it.
  const std::string s(state), servidor = message;
  int code = 0;
  const Fixa* fixa = std::find_if(std::begin(kFixas), std::end(kFixas),
                                  [&](const Fixa& f) { return f.state == s; });
  if (fixa != std::end(kFixas)) {
    code = fixa->code;
    message = fixa->texto;
  } else if (s == "P0001" && message.starts_with("ORA-")) {
    // raise_application_error of a routine in the server: "ORA-20001: text".
    code = -std::atoi(message.c_str() + 4);
    const size_t colon = message.find(": ");
    if (colon != std::string::npos) message = message.substr(colon + 2);
  } else if (s == "42P01" && sequences && message.find("relation") != std::string::npos) {
    // Must come before the plain 42P01 branch below, which would call the missing sequence a
    // table. The name is the first quoted one, in upper case.
    code = -2289;
    const size_t quote = message.find('"');
    message =
        "A sequência " +
        (quote == std::string::npos
             ? std::string()
             : UpperAscii(message.substr(quote + 1, message.find('"', quote + 1) - quote - 1))) +
        " não existe";
  } else if (s == "22P02" || s == "22018") {
    code = -1722;
    message = ValorInvalido(message);
  } else if (s == "22003") {
    code = -1722;
    // "value "x" is out of range for type integer", "numeric field overflow".
    const std::string valor = Aspas(message);
    message = valor.empty() ? "Número maior que o permitido pela coluna"
                            : "Número fora do intervalo permitido: " + valor;
  } else if (s == "23505") {
    // The constraint reported with the failure is preferred, qualified by its schema if there is
    // one: kapro and pk_x give KAPRO.PK_X. Without it the quoted name in the message serves.
    code = kUniqueKeyCode;
    message =
        UniqueKeyMessage(constraint.empty() ? UpperAscii(Aspas(message))
                                            : UpperAscii(schema) + (schema.empty() ? "" : ".") +
                                                  UpperAscii(constraint));
  } else if (s == "23502") {
    code = -1400;
    // "null value in column "c" of relation "t" violates ..." as the embedded back end words it.
    const size_t coluna = message.find("column \""), tabela = message.find("relation \"");
    if (coluna != std::string::npos && tabela != std::string::npos) {
      // Aspas returns the first quoted name, so each search starts at its own keyword. Column "c"
      // of relation "t" in schema s becomes S.T.C.
      const std::string nome = Aspas(message.substr(tabela)) + "." + Aspas(message.substr(coluna));
      message = "Campo obrigatório não informado: " +
                UpperAscii(schema.empty() ? nome : std::string(schema) + "." + nome);
    } else {
      message = "Campo obrigatório não informado";
    }
  } else if (s == "23514") {
    code = -2290;
    message = constraint.empty() ? std::string("Valor não permitido por uma regra da tabela")
                                 : "Valor não permitido pela regra " + UpperAscii(schema) +
                                       (schema.empty() ? "" : ".") + UpperAscii(constraint);
  } else if (s == "42803") {
    code = -979;
    // "column "t.c" must appear in the GROUP BY clause or be used in an aggregate function".
    const std::string coluna = Aspas(message);
    message = message.find("GROUP BY") != std::string::npos && !coluna.empty()
                  ? "A coluna " + UpperAscii(coluna) +
                        " precisa estar no GROUP BY ou numa função de agregação"
                  : Detalhe("Uso inválido de agrupamento ou de função de agregação", message);
  } else if (s == "55P03") {
    code = -54;
    // The embedded back end's wording of a busy database.
    message =
        "Outra conexão ocupou os registros por mais tempo que a espera permitida; o comando não "
        "foi executado";
  } else if (s == "57014") {
    code = -1013;
    // Both a time limit and a cancel request arrive as 57014; only the wording tells them apart.
    message = message.find("timeout") != std::string::npos
                  ? "O comando foi cancelado: passou do tempo limite"
                  : "O comando foi cancelado";
  } else if (s == "55000" && message.find("currval") != std::string::npos) {
    // Other errors of state 55000 fall through with code 0 and the general sentence.
    code = -8002;
    message = "A sequência " + UpperAscii(Aspas(message)) + " ainda não tem valor nesta sessão";
  } else if (s == "42P01") {
    code = -942;
    // With no quoted name the message stays as it is, so the server's text still reaches the user
    // as the detail.
    if (const std::string nome = Aspas(message); !nome.empty())
      message = "Tabela não encontrada: " + UpperAscii(nome);
  } else if (s == "42703") {
    code = -904;
    if (const std::string nome = Aspas(message); !nome.empty())
      message = "Coluna não encontrada: " + UpperAscii(nome);
  } else if (s == "42883" && message.starts_with("function ")) {
    // A routine the server lacks, named as the system writes it (KAPRO.PKG__F is KAPRO.PKG.F).
    code = -6550;
    // Nine is the length of "function ", and the name ends before the argument list: function
    // kapro.pkg__f(integer) gives KAPRO.PKG__F, then KAPRO.PKG.F after the loop.
    std::string name = UpperAscii(message.substr(9, message.find('(') - 9));
    for (size_t at; (at = name.find("__")) != std::string::npos;) name.replace(at, 2, ".");
    // The schema is shown only if the statement itself contains the qualified name, compared in
    // upper case, so the user sees the routine as it was written.
    if (name.starts_with("KAPRO.") && UpperAscii(sql).find(name) == std::string::npos)
      name.erase(0, 6);  // written without its schema
    message = "A rotina " + name + " não está disponível";
  } else if (s == "42883") {
    // What is left of 42883, such as a missing operator, gets the code only and keeps the server's
    // text as detail.
    code = -6550;
  } else if (s == "42601") {
    // Position 24 in the first case is the opening quote itself, so the offending word stays in
    // quotes.
    code = -900;
    // Worded as the embedded back end words its syntax errors.
    if (message.starts_with("syntax error at or near \""))
      message = "Erro de sintaxe no comando SQL perto de " + message.substr(24);
    else if (message == "syntax error at end of input")
      message = "Comando SQL incompleto";
  } else if (s == "42804" && message.find("cannot be matched") != std::string::npos) {
    code = -932;  // inconsistent datatypes
  }
  // A routine's own refusal (P0001) is the system's text already.
  if (message == servidor && s != "P0001") message = Detalhe(Frase(s), message);
  return EDatabaseError(message, code, sql);
}

size_t InconsistentParameter(std::string_view state, std::string_view message) {
  const size_t dollar = message.rfind('$');
  if (state != "42P08" || dollar == std::string_view::npos) return std::string_view::npos;
  // The number in the message counts from 1 and the result from 0: "parameter $3" gives 2. strtoul
  // stops at the first character that is no digit, and a '$' without a number gives 0, hence npos.
  const size_t number = std::strtoul(std::string(message.substr(dollar + 1)).c_str(), nullptr, 10);
  return number > 0 ? number - 1 : std::string_view::npos;
}

std::string StatementKey(const std::string& text, const std::vector<unsigned>& types) {
  // The types follow the text in parameter order: "SELECT $1" with an int8 gives "SELECT $1,20". A
  // statement without parameters has its text as key.
  std::string key = text;
  for (const unsigned type : types) key += ',' + std::to_string(type);
  return key;
}

// A number as the server reads it back exactly (the shortest text of the double).
std::string TimestampText(TDateTime value) {
  // Writes fixed-width fields down to the millisecond, such as 2024-03-05 07:08:09.040, a form
  // ParseTimestamp can read back.
  const DateParts d = DecodeDate(value);
  const TimeParts t = DecodeTime(value);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.Year, d.Month, d.Day,
                t.Hour, t.Minute, t.Second, t.MilliSecond);
  return buffer;
}

std::string BytesFromText(const char* text) {
  std::string out;
  // A text without the \x prefix is returned unchanged.
  if (std::strncmp(text, "\\x", 2) != 0) return text;
  // Or-ing 0x20 folds upper-case letters to lower case, so "4A" and "4a" both give 4 * 16 + 10 =
  // 74, the letter J.
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (const char* p = text + 2; p[0] && p[1]; p += 2)
    out += static_cast<char>(nibble(p[0]) * 16 + nibble(p[1]));
  return out;
}

FieldType ColumnType(unsigned type, int mod, Column& column) {
  int& precision = column.Precision;
  int& scale = column.Scale;
  int& size = column.Size;
  // Cleared first so that a Column used before keeps no sizes from its earlier type.
  precision = scale = size = 0;
  switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kBool:
      return FieldType::Integer;
    case kNumeric:
      // A NUMBER without a scale, as the embedded back end types a number an expression gives.
      if (mod < 0) return FieldType::Float;
      // The modifier packs precision in the high 16 bits and scale in the low ones, plus 4. For
      // numeric(12,2) it is 12 * 65536 + 2 + 4 = 786438, which gives back 12 and 2. A scale of 0
      // makes the column an Integer.
      precision = ((mod - 4) >> 16) & 0xffff;
      scale = (mod - 4) & 0xffff;
      return scale == 0 ? FieldType::Integer : FieldType::Float;
    case kFloat4:
    case kFloat8:
      return FieldType::Float;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
      return FieldType::Date;
    case kBytea:
      return FieldType::Blob;
    default:
      // A character type's modifier is its length plus 4, so varchar(30) arrives as 34. Types
      // without a modifier get size 0.
      size = mod > 4 ? mod - 4 : 0;
      return FieldType::String;
  }
}

Bound BindValue(const Variant& v) {
  Bound b;
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null:
      // A default Bound is already a Null with type 0, so the server settles the type from the
      // statement.
      return b;
    case VarType::Boolean:
    case VarType::Integer:
      b.Type = kInt8;
      b.Text = std::to_string(v.AsInteger());
      break;
    case VarType::Double:
    case VarType::Currency:
      b.Type = kNumeric;
      b.Text = NumberLiteral(v.AsFloat());
      break;
    case VarType::Date:
      b.Type = kTimestamp;
      b.Text = TimestampText(v.AsDateTime());
      break;
    case VarType::String:
      b.Text = v.AsString();
      if (b.Text.empty()) return b;  // '' is Null
      // A text parameter ends at its first NUL, so a string containing one has to travel as binary
      // bytea. Other strings keep type 0 and let the server choose.
      if (b.Text.find('\0') != std::string::npos) {
        b.Type = kBytea;
        b.Binary = true;
      }
      break;
  }
  // Reached only by cases that filled in a text; the Null cases have returned before.
  b.Null = false;
  return b;
}

FieldType SettleNumeric(const char* text) {
  // A point, an exponent or the N of NaN marks a Float: "12.50" is Float, "12" is Integer.
  return std::strpbrk(text, ".eEN") ? FieldType::Float : FieldType::Integer;
}

Variant ValueFromText(unsigned type, FieldType column, const char* raw) {
  // The server type decides first, and the column type matters only for what this switch passes
  // on. The text must not be null, as it is read straight away; a Null has to be handled by the
  // caller.
  switch (type) {
    case kBool:
      return Variant(static_cast<long long>(raw[0] == 't'));
    case kBytea:
      return Variant(BytesFromText(raw));
    case kDate:
    case kTimestamp:
    case kTimestampTz:
      return Variant(ParseTimestamp(raw));
    default:
      break;
  }
  switch (column) {
    case FieldType::Integer: {
      long long value = 0;
      const auto r = std::from_chars(raw, raw + std::strlen(raw), value);
      // The whole text must be consumed. "12.5" stops at the point and a number beyond 64 bits
      // fails, and both are then read as a double, so a column settled as Integer by its first
      // value can still carry a later fraction.
      if (r.ec == std::errc() && *r.ptr == '\0') return Variant(value);
      return Variant(std::strtod(raw, nullptr));
    }
    case FieldType::Float:
    case FieldType::Unknown: {
      double value = 0;
      std::from_chars(raw, raw + std::strlen(raw), value);
      return Variant(value);
    }
    default:
      return Variant(std::string(raw));
  }
}

std::string PlaceSessionValues(const MappedSql& mapped, bool inline_,
                               std::vector<std::string>& session) {
  std::string text;
  for (size_t at = 0;;) {
    // Marks come in pairs around a word, so each opening mark needs its closing one. Text outside
    // the pairs is copied unchanged.
    const size_t mark = mapped.Text.find(kSessionValueMark, at);
    if (mark == std::string::npos) return text + mapped.Text.substr(at);
    const size_t end = mapped.Text.find(kSessionValueMark, mark + kSessionValueMark.size());
    const std::string word =
        mapped.Text.substr(mark + kSessionValueMark.size(), end - mark - kSessionValueMark.size());
    text += mapped.Text.substr(at, mark - at);
    if (inline_) {
      // Any word other than SYSDATE and USER is taken as UID. `session` is left alone in this
      // mode.
      text += word == "SYSDATE" ? "KAPRO_SYS.KSYSDATE()"
              : word == "USER"  ? "KAPRO_SYS.KUSER()"
                                : "KAPRO_SYS.KUID()";
    } else {
      // A word already in the list reuses its number. With two parameters and an empty list,
      // SYSDATE, USER, SYSDATE become $3, $4, $3. The caller must therefore bind the values in the
      // order of `session`, right after the statement's own.
      auto it = std::find(session.begin(), session.end(), word);
      if (it == session.end()) it = session.insert(session.end(), word);
      text += "$" +
              std::to_string(mapped.Params.size() + static_cast<size_t>(it - session.begin()) + 1);
    }
    at = end + kSessionValueMark.size();
  }
}

void RoutineRegistry::Register(std::string_view fullName, RoutineSpec spec) {
  // Registering a name again, in whatever letter case, replaces the earlier entry.
  routines_[UpperAscii(fullName)] = std::move(spec);
}

void RoutineRegistry::RegisterTable(std::string_view fullName, TableFunctionSpec spec) {
  tables_[UpperAscii(fullName)] = std::move(spec);
}

namespace {

// Tries the upper-case name as given, then under KAPRO: "pkg.f" looks for PKG.F and then
// KAPRO.PKG.F. The pointer leads into the map and stays valid while further names are registered,
// since map nodes do not move.
template <typename Spec>
const Spec* FindIn(const std::map<std::string, Spec>& specs, std::string_view name) {
  const std::string key = UpperAscii(name);
  auto it = specs.find(key);
  if (it == specs.end()) it = specs.find("KAPRO." + key);
  return it == specs.end() ? nullptr : &it->second;
}

}  // namespace

const RoutineSpec* RoutineRegistry::Find(std::string_view name) const {
  return FindIn(routines_, name);
}

const TableFunctionSpec* RoutineRegistry::FindTable(std::string_view name) const {
  return FindIn(tables_, name);
}

RoutineKind RoutineRegistry::Resolve(const std::string& name, std::string& canonical) const {
  // Unlike Find, this compares the name as it comes, so it must already be in upper case. The name
  // as given wins over the KAPRO one, and a scalar routine over a table function of the same key.
  // `canonical` is written only on a match.
  for (const std::string& key : {name, "KAPRO." + name}) {
    const RoutineKind kind = routines_.count(key) ? RoutineKind::Scalar
                             : tables_.count(key) ? RoutineKind::Table
                                                  : RoutineKind::None;
    if (kind == RoutineKind::None) continue;
    canonical = key;
    return kind;
  }
  return RoutineKind::None;
}

Variant RoutineRegistry::Call(Connection& conn, std::string_view fullName,
                              std::vector<Variant>& args) const {
  const RoutineSpec* spec = Find(fullName);
  if (!spec)
    throw EDatabaseError("A rotina " + UpperAscii(fullName) + " não está disponível", -6550);
  const int n = static_cast<int>(args.size());
  // A negative MaxArgs means no upper limit. The count is checked here, before the body runs, so a
  // body can rely on having at least MinArgs arguments.
  if (n < spec->MinArgs || (spec->MaxArgs >= 0 && n > spec->MaxArgs))
    throw EDatabaseError(
        "Número ou tipos de argumentos errados na chamada de '" + std::string(fullName) + "'",
        -6550);
  RoutineCall call{conn, args};
  return spec->Body(call);
}

std::vector<ParamMode> RoutineRegistry::ModesOf(const std::string& routine) const {
  const RoutineSpec* spec = Find(routine);
  // An unknown routine gives an empty list, the same as one registered without modes.
  return spec ? spec->Modes : std::vector<ParamMode>{};
}

}  // namespace kapro::db::pg
