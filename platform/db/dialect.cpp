#include "platform/db/dialect.h"

#include <algorithm>
#include <map>

#include "platform/db/connection.h"

namespace kapro::db {

namespace {

// Words that end the terms of an ORDER BY at its own depth.
bool EndsOrderBy(const Token& t) {
  for (const char* word : {"LIMIT", "OFFSET", "ROWS", "RANGE", "GROUPS", "FETCH", "FOR", "UNION",
                           "INTERSECT", "EXCEPT", "MINUS"})
    if (IsWord(t, word)) return true;
  return t.Kind == TokenKind::Symbol && t.Text == ";";
}

struct Mapper {
  const std::vector<Token>& tokens;
  const RoutineResolver& resolve;
  bool pg;  // PostgreSQL: real schemas and sequences, $N parameters, the server's types
  const std::vector<std::string>& temporaries;  // the server's global temporary tables
  MappedSql out;
  int depth = 0;
  std::vector<int> dropClose;      // depths whose closing ")" belongs to a removed TABLE(
  std::vector<int> aliasClose;     // depths whose ")" closes a subquery in FROM (the server's)
  std::vector<std::string> drawn;  // sequences whose NEXTVAL the statement already named
  int subqueries = 0;              // names given to subqueries in FROM
  std::vector<size_t> divisors;    // last tokens of the open KAPRO_DIVISOR( arguments

  // An ORDER BY being copied (one per query level or window): its depth, and of the current
  // term whether it sorts descending, names its Nulls' place, and where its text ends.
  struct OrderBy {
    int depth = 0;
    bool desc = false;
    bool nulls = false;
    size_t end = 0;
  };
  std::vector<OrderBy> orderBy;

  // Nulls sort last ascending and first descending, as on the database the system was
  // written for (SQLite sorts them first ascending).
  void EndTerm() {
    OrderBy& o = orderBy.back();
    if (!o.nulls) out.Text.insert(o.end, o.desc ? " NULLS FIRST" : " NULLS LAST");
    o.desc = o.nulls = false;
  }

  // Before the token at i: ends the terms and ORDER BYs that it closes.
  void CloseOrderBy(size_t i) {
    const Token& t = tokens[i];
    while (!orderBy.empty() && orderBy.back().depth == depth) {
      if (IsSymbol(tokens, i, ",")) {
        EndTerm();
        return;
      }
      if (!IsSymbol(tokens, i, ")") && !EndsOrderBy(t)) {
        if (IsWord(t, "DESC")) orderBy.back().desc = true;
        if (IsWord(t, "NULLS")) orderBy.back().nulls = true;
        return;
      }
      EndTerm();
      orderBy.pop_back();
    }
  }

  // Closes the divisors that end before the token at i.
  void CloseDivisors(size_t i) {
    while (!divisors.empty() && divisors.back() < i) {
      out.Text += ")";
      divisors.pop_back();
    }
  }

  void AddParam(std::string name, size_t at) {
    int index = FindName(out.Params, name);
    if (index < 0) {
      out.Params.push_back(std::move(name));
      index = static_cast<int>(out.Params.size()) - 1;
    }
    out.Text += (pg ? '$' : '?') + std::to_string(index + 1);
    MarkDate(static_cast<size_t>(index), at);
  }

  // TRUNC(:p) and TO_CHAR(:p, ...) on the server: a Null there is a date's.
  void MarkDate(size_t index, size_t at) {
    if (!pg) return;
    out.DateWhenNull.resize(out.Params.size());
    const size_t open = PrevCode(tokens, at);
    const size_t call = PrevCode(tokens, open);
    const size_t next = NextCode(tokens, at);
    if (!IsSymbol(tokens, open, "(") || call >= tokens.size() ||
        IsSymbol(tokens, PrevCode(tokens, call), "."))
      return;
    if ((IsWord(tokens[call], "TRUNC") && IsSymbol(tokens, next, ")")) ||
        (IsWord(tokens[call], "TO_CHAR") &&
         (IsSymbol(tokens, next, ")") || IsSymbol(tokens, next, ","))))
      out.DateWhenNull[index] = true;
  }

  // A quoted name without lower-case letters is the unquoted name ("NOME" is NOME), which the
  // server keeps in lower case.
  static std::string ServerQuoted(std::string_view quoted) {
    return std::any_of(quoted.begin(), quoted.end(), [](char c) { return c >= 'a' && c <= 'z'; })
               ? std::string(quoted)
               : LowerAscii(quoted);
  }

  // A dotted chain of words starting at i; returns the index after it.
  size_t Chain(size_t i, std::vector<std::string>& parts, std::vector<bool>& quoted) {
    for (;;) {
      parts.push_back(tokens[i].Kind != TokenKind::QuotedIdent ? UpperAscii(tokens[i].Text)
                      : pg                                     ? ServerQuoted(tokens[i].Text)
                                                               : std::string(tokens[i].Text));
      quoted.push_back(tokens[i].Kind == TokenKind::QuotedIdent);
      if (i + 2 < tokens.size() && tokens[i + 1].Kind == TokenKind::Symbol &&
          tokens[i + 1].Text == "." &&
          (tokens[i + 2].Kind == TokenKind::Ident || tokens[i + 2].Kind == TokenKind::QuotedIdent))
        i += 2;
      else
        return i + 1;
    }
  }

  static std::string Join(const std::vector<std::string>& parts, size_t from, size_t to,
                          std::string_view sep) {
    std::string s;
    for (size_t k = from; k < to; ++k) {
      if (k > from) s += sep;
      s += parts[k];
    }
    return s;
  }

  // True when the "(" at i opens "(+)".
  bool OuterJoinMark(size_t i) const {
    const size_t plus = NextCode(tokens, i);
    return IsSymbol(tokens, plus, "+") && IsSymbol(tokens, NextCode(tokens, plus), ")");
  }

  // True when the name starting at i follows a word after which "name (" is a table and its
  // columns (INSERT INTO t (a, b), REFERENCES t (a), CREATE TABLE t (...), ON t (a)).
  bool NamesTable(size_t i) const {
    size_t k = i;
    while (k > 0 && !IsCode(tokens[k - 1])) --k;
    if (k == 0) return false;
    for (const char* word : {"INTO", "TABLE", "REFERENCES", "ON", "EXISTS", "VIEW"})
      if (IsWord(tokens[k - 1], word)) return true;
    return false;
  }

  void Word(size_t& i) {
    const size_t start = i;
    std::vector<std::string> parts;
    std::vector<bool> quoted;
    const size_t end = Chain(i, parts, quoted);
    const size_t after = NextCode(tokens, end - 1);
    const bool call = IsSymbol(tokens, after, "(") && !OuterJoinMark(after);
    i = end;
    const std::string& last = parts.back();
    if (parts.size() >= 2 && !quoted.back() && (last == "NEXTVAL" || last == "CURRVAL")) {
      // A sequence's NEXTVAL gives one number per row however often the row names it.
      const std::string seq = Join(parts, 0, parts.size() - 1, ".");
      const std::string key = seq.find('.') == std::string::npos ? "KAPRO." + seq : seq;
      const bool again = std::find(drawn.begin(), drawn.end(), key) != drawn.end();
      if (last == "NEXTVAL" && !again) drawn.push_back(key);
      out.Text += (again ? "CURRVAL" : last) + "('" + (pg ? key : seq) + "')";
      return;
    }
    if (!quoted.front() && !(parts.size() == 1 && !call && Alias(start))) {
      std::string canonical;
      const RoutineKind kind = resolve(Join(parts, 0, parts.size(), "."), canonical);
      if (kind != RoutineKind::None) {
        out.Text += pg ? ServerName(canonical) : SqliteName(canonical);
        if (!call) out.Text += "()";
        return;
      }
    }
    if (parts.size() == 1 && !quoted.front() && !call &&
        (last == "SYSDATE" || last == "USER" || last == "UID")) {
      // On the server they are values of the session, bound with each execution.
      out.Text += pg ? kSessionValueMark + last + kSessionValueMark : last + "()";
      return;
    }
    if (parts.size() == 2 && !quoted.front() && IsSchemaName(parts[0]) && parts[1] == "DUAL") {
      out.Text += pg ? "KAPRO_SYS.DUAL" : "DUAL";
      return;
    }
    if (pg && !quoted.front() && PgWord(parts, call, start)) return;
    if (pg && parts.size() == 2 && !quoted.front() &&
        std::find(temporaries.begin(), temporaries.end(), parts[0] + "." + parts[1]) !=
            temporaries.end()) {
      out.Text += "PG_TEMP." + parts[1];
      return;
    }
    // A dotted name called is a routine (a package's, or one of a schema): none is registered.
    if (!pg && call && parts.size() >= 2 && !quoted.front() &&
        (parts.size() > 2 || !IsSchemaName(parts[0]) || !NamesTable(start)))
      throw EDatabaseError("A rotina " + Join(parts, 0, parts.size(), ".") + " não está disponível",
                           -6550);
    if (!pg && parts.size() >= 2 && !quoted.front() && IsSchemaName(parts[0])) {
      out.Text += parts[0] + "__" + parts[1];
      for (size_t k = 2; k < parts.size(); ++k) out.Text += "." + parts[k];
      return;
    }
    out.Text += Join(parts, 0, parts.size(), ".");
  }

  // True when the word at i names what comes before it: it follows AS, a closing ")" or a name
  // that is no keyword ("FROM T POS"). Such a word is never a routine called without "()".
  bool Alias(size_t i) const {
    const size_t before = PrevCode(tokens, i);
    if (before >= tokens.size()) return false;
    const Token& t = tokens[before];
    if (IsSymbol(tokens, before, ")") || t.Kind == TokenKind::QuotedIdent) return true;
    if (t.Kind != TokenKind::Ident) return false;
    for (const char* word : {"SELECT", "WHERE",   "AND",      "OR",    "NOT",    "THEN",  "ELSE",
                             "WHEN",   "CASE",    "BY",       "ON",    "SET",    "IN",    "IS",
                             "LIKE",   "BETWEEN", "DISTINCT", "ALL",   "ANY",    "SOME",  "HAVING",
                             "RETURN", "VALUES",  "DEFAULT",  "PRIOR", "ESCAPE", "EXISTS"})
      if (IsWord(t, word)) return false;
    return true;
  }

  // The server's names for the system's types and functions: the types of the columns, a
  // package's routine (KAPRO.PKG.F -> KAPRO.PKG__F, the server has no packages), NVL and
  // TRIM(x), whose '' the server would keep.
  bool PgWord(const std::vector<std::string>& parts, bool call, size_t start) {
    const std::string& word = parts.back();
    if (parts.size() == 1) {
      static const std::pair<const char*, const char*> kTypes[] = {{"NUMBER", "NUMERIC"},
                                                                   {"VARCHAR2", "VARCHAR"},
                                                                   {"NVARCHAR2", "VARCHAR"},
                                                                   {"CLOB", "TEXT"},
                                                                   {"BLOB", "BYTEA"},
                                                                   {"DATE", "TIMESTAMP(0)"},
                                                                   {"NVL", "COALESCE"},
                                                                   {"NOCACHE", ""},
                                                                   {"NOORDER", ""},
                                                                   {"NOCYCLE", "NO CYCLE"},
                                                                   {"NOMAXVALUE", "NO MAXVALUE"},
                                                                   {"NOMINVALUE", "NO MINVALUE"}};
      for (const auto& [from, to] : kTypes) {
        if (word != from || (word == "NVL" && !call)) continue;
        out.Text += to;
        return true;
      }
      if (word == "TRIM" && call) {
        out.Text += "KAPRO_SYS.KTRIM";
        return true;
      }
      return false;
    }
    if (call && parts.size() >= 3) {
      out.Text += parts[0] + "." + Join(parts, 1, parts.size(), "__");
      return true;
    }
    if (call && !IsSchemaName(parts[0])) {  // a package of the schema KAPRO
      out.Text += "KAPRO." + Join(parts, 0, parts.size(), "__");
      return true;
    }
    // CREATE INDEX S.I ON S.T (...): the server keeps an index in its table's schema.
    const size_t before = PrevCode(tokens, start);
    if (before < tokens.size() && IsWord(tokens[before], "INDEX") && IsSchemaName(parts[0])) {
      out.Text += Join(parts, 1, parts.size(), ".");
      return true;
    }
    return false;
  }

  // TABLE( name(args) ) with a registered table function: drop "TABLE(" and its ")".
  bool TableCall(size_t& i) {
    const size_t open = NextCode(tokens, i);
    if (!IsSymbol(tokens, open, "(")) return false;
    const size_t name = NextCode(tokens, open);
    if (name >= tokens.size() || tokens[name].Kind != TokenKind::Ident) return false;
    std::vector<std::string> parts;
    std::vector<bool> quoted;
    Chain(name, parts, quoted);
    std::string canonical;
    if (resolve(Join(parts, 0, parts.size(), "."), canonical) != RoutineKind::Table) return false;
    dropClose.push_back(depth);
    ++depth;
    i = name;
    return true;
  }

  // True when the token at i names what comes before it (an alias, AS).
  bool Named(size_t i) const {
    if (i >= tokens.size()) return false;
    if (tokens[i].Kind == TokenKind::QuotedIdent) return true;
    if (tokens[i].Kind != TokenKind::Ident) return false;
    for (const char* word : {"WHERE", "GROUP",  "ORDER", "UNION",  "INTERSECT", "EXCEPT", "MINUS",
                             "JOIN",  "LEFT",   "RIGHT", "INNER",  "FULL",      "CROSS",  "NATURAL",
                             "ON",    "HAVING", "LIMIT", "OFFSET", "FETCH",     "FOR",    "WINDOW"})
      if (IsWord(tokens[i], word)) return false;
    return true;
  }

  bool WordAt(size_t i, std::string_view word) const {
    return i < tokens.size() && IsWord(tokens[i], word);
  }

  // In a column list, "NUMBER(p) [NOT NULL] PRIMARY KEY" or "NUMBER(p, 0) ...": a whole-number
  // key of up to 18 digits. Returns the index after its ")", or 0.
  size_t IntegerKey(size_t i) const {
    size_t k = NextCode(tokens, i);
    if (!IsSymbol(tokens, k, "(")) return 0;
    k = NextCode(tokens, k);
    if (k >= tokens.size() || tokens[k].Kind != TokenKind::Number) return 0;
    const std::string_view digits = tokens[k].Text;
    if (digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoi(std::string(digits)) > 18)
      return 0;
    k = NextCode(tokens, k);
    if (IsSymbol(tokens, k, ",")) {
      k = NextCode(tokens, k);
      if (k >= tokens.size() || tokens[k].Text != "0") return 0;
      k = NextCode(tokens, k);
    }
    if (!IsSymbol(tokens, k, ")")) return 0;
    const size_t after = k + 1;
    k = NextCode(tokens, k);
    if (WordAt(k, "NOT") && WordAt(NextCode(tokens, k), "NULL"))
      k = NextCode(tokens, NextCode(tokens, k));
    return WordAt(k, "PRIMARY") && WordAt(NextCode(tokens, k), "KEY") ? after : 0;
  }

  void Run() {
    // CREATE GLOBAL TEMPORARY TABLE ... [ON COMMIT ... ROWS] -> CREATE TEMP TABLE ...
    size_t first = NextCode(tokens, static_cast<size_t>(-1));
    size_t second = NextCode(tokens, first);
    size_t third = NextCode(tokens, second);
    const bool globalTemp = first < tokens.size() && IsWord(tokens[first], "CREATE") &&
                            second < tokens.size() && IsWord(tokens[second], "GLOBAL") &&
                            third < tokens.size() && IsWord(tokens[third], "TEMPORARY");
    const bool createTable = WordAt(first, "CREATE") && (globalTemp || WordAt(second, "TABLE"));
    bool code = false;  // the token before i was code
    for (size_t i = 0; i < tokens.size();) {
      const Token& t = tokens[i];
      CloseDivisors(i);
      if (code && !orderBy.empty()) orderBy.back().end = out.Text.size();
      code = IsCode(t);
      if (code) {
        CloseOrderBy(i);
        if (IsWord(t, "ORDER") && WordAt(NextCode(tokens, i), "BY")) {
          out.Text += "ORDER BY";
          i = NextCode(tokens, i) + 1;
          orderBy.push_back({depth, false, false, out.Text.size()});
          continue;
        }
      }
      // A whole-number key column becomes the table's row id: one search instead of its
      // index and then the row.
      if (!pg && createTable && depth == 1 && IsWord(t, "NUMBER")) {
        if (const size_t after = IntegerKey(i)) {
          out.Text += "INTEGER";
          i = after;
          continue;
        }
      }
      if (globalTemp && i == second) {
        out.Text += "TEMP TABLE IF NOT EXISTS ";
        i = NextCode(tokens, NextCode(tokens, third));  // past TEMPORARY TABLE
        if (pg) {  // the server's temporary tables live in the session's own schema
          std::vector<std::string> parts;
          std::vector<bool> quoted;
          i = Chain(i, parts, quoted);
          out.Text += parts.back();
        }
        continue;
      }
      // CREATE TABLE ... PCTFREE n: the part of each page kept for the rows' updates; the
      // server's fill factor, nothing on SQLite.
      if (createTable && !globalTemp && depth == 0 && IsWord(t, "PCTFREE")) {
        const size_t k = NextCode(tokens, i);
        if (k < tokens.size() && tokens[k].Kind == TokenKind::Number) {
          const int free = std::stoi(std::string(tokens[k].Text));
          if (free < 0 || free > 90)
            throw EDatabaseError("PCTFREE fora do intervalo de 0 a 90", -2211);
          if (pg) out.Text += "WITH (fillfactor = " + std::to_string(100 - free) + ")";
          i = k + 1;
          continue;
        }
      }
      if (!pg && globalTemp && IsWord(t, "ON") && depth == 0) {
        size_t k = NextCode(tokens, i);
        if (k < tokens.size() && IsWord(tokens[k], "COMMIT")) {
          k = NextCode(tokens, NextCode(tokens, k));  // PRESERVE | DELETE
          i = NextCode(tokens, k);                    // ROWS
          i = i < tokens.size() ? i + 1 : i;
          continue;
        }
      }
      switch (t.Kind) {
        case TokenKind::Param:
          AddParam(std::string(t.Text.substr(1)), i);
          ++i;
          break;
        case TokenKind::Question:
          out.Params.push_back(std::to_string(out.Params.size() + 1));
          out.Text += (pg ? '$' : '?') + std::to_string(out.Params.size());
          MarkDate(out.Params.size() - 1, i);
          ++i;
          break;
        case TokenKind::Ident:
          if (IsWord(t, "ROWNUM"))
            throw EDatabaseError(
                "ROWNUM não é suportado: escreva LIMIT, ou ROW_NUMBER() OVER (...) numa "
                "subconsulta",
                -904);
          if (IsWord(t, "TABLE") && TableCall(i)) break;
          if (IsWord(t, "MINUS")) {
            out.Text += "EXCEPT";
            ++i;
            break;
          }
          if (IsWord(t, "DELETE") && i == first) {
            const size_t k = NextCode(tokens, i);
            out.Text += "DELETE";
            ++i;
            if (k < tokens.size() && tokens[k].Kind == TokenKind::Ident &&
                !IsWord(tokens[k], "FROM"))
              out.Text += " FROM";
            break;
          }
          Word(i);
          break;
        case TokenKind::QuotedIdent:
          Word(i);
          break;
        case TokenKind::Symbol:
          if (t.Text == "(") ++depth;
          if (t.Text == ")") {
            --depth;
            if (!dropClose.empty() && dropClose.back() == depth) {
              dropClose.pop_back();
              ++i;
              break;
            }
            if (!aliasClose.empty() && aliasClose.back() == depth) {
              // The server (before version 16) wants a name for a subquery in FROM.
              aliasClose.pop_back();
              out.Text += ")";
              if (!Named(NextCode(tokens, i)))
                out.Text += " KAPRO_Q" + std::to_string(++subqueries);
              ++i;
              break;
            }
          }
          if (pg && t.Text == "(" && i > 0) {
            const size_t before = PrevCode(tokens, i);
            const size_t after = NextCode(tokens, i);
            if (before < tokens.size() &&
                (IsWord(tokens[before], "FROM") || IsWord(tokens[before], "JOIN")) &&
                (WordAt(after, "SELECT") || WordAt(after, "WITH")))
              aliasClose.push_back(depth - 1);
          }
          if (t.Text == "(" && OuterJoinMark(i))
            throw EDatabaseError(
                "junções externas com (+) não são suportadas: escreva LEFT JOIN ... ON", -1416);
          // Division is exact, as on the database the system was written for: the left
          // operand turns real, so two whole numbers no longer divide as integers. On SQLite
          // a zero divisor raises there too, instead of giving Null.
          if (t.Text == "/") {
            out.Text += "*1.0/";
            size_t start = NextCode(tokens, i);
            while (IsSign(tokens, start)) start = NextCode(tokens, start);
            if (!pg && start < tokens.size()) {
              out.Text += "KAPRO_DIVISOR(";
              divisors.push_back(OperandEnd(tokens, start));
            }
          } else {
            out.Text += t.Text;
          }
          ++i;
          break;
        case TokenKind::String:  // '' is Null
          out.Text += t.Text == "''" ? "NULL" : t.Text;
          ++i;
          break;
        default:
          out.Text += t.Text;
          ++i;
      }
    }
    CloseDivisors(tokens.size());
    if (code && !orderBy.empty()) orderBy.back().end = out.Text.size();
    while (!orderBy.empty()) {
      EndTerm();
      orderBy.pop_back();
    }
  }
};

bool IsConcat(const Token& t) {
  return t.Kind == TokenKind::Symbol && t.Text == "||";
}

// First token of the left operand of a "||" whose last token is `end`: "||" binds as loosely
// as "+" and "-" (and from the left), so the sums and products before it belong to it.
size_t LeftOperandStart(const std::vector<Token>& tokens, size_t end) {
  size_t k = OperandStart(tokens, end);
  for (;;) {
    const size_t op = PrevCode(tokens, k);
    if (!IsSign(tokens, op) && !IsFactor(tokens, op)) return k;
    const size_t before = PrevCode(tokens, op);
    if (before < tokens.size() && EndsOperand(tokens[before]))
      k = OperandStart(tokens, before);  // a binary operator and its left operand
    else if (IsSign(tokens, op))
      k = op;  // a sign
    else
      return k;
  }
}

// Last token of the right operand of a "||" starting at `start`: a product binds tighter, a
// sum after it applies to the concatenation.
size_t RightOperandEnd(const std::vector<Token>& tokens, size_t start) {
  for (size_t k = start;;) {
    while (IsSign(tokens, k)) k = NextCode(tokens, k);
    if (k >= tokens.size()) return tokens.size();
    k = OperandEnd(tokens, k);
    const size_t next = NextCode(tokens, k);
    if (!IsFactor(tokens, next)) return k;
    k = NextCode(tokens, next);
  }
}

// The first "a || b || c" of the tokens as KAPRO_CONCAT(a, b, c); empty when it has no
// operands to take.
std::string RewriteFirstConcat(const std::vector<Token>& tokens, size_t at, bool pg) {
  const size_t left = PrevCode(tokens, at);
  if (left >= tokens.size()) return {};
  const size_t first = LeftOperandStart(tokens, left);
  std::vector<std::pair<size_t, size_t>> operands{{first, left}};
  for (size_t k = at; k < tokens.size() && IsConcat(tokens[k]);) {
    const size_t end = RightOperandEnd(tokens, NextCode(tokens, k));
    if (end >= tokens.size()) return {};
    operands.emplace_back(k + 1, end);  // comments after "||" stay with the operand
    k = NextCode(tokens, end);
  }
  std::string out;
  for (size_t t = 0; t < first; ++t) out += tokens[t].Text;
  // A sum after it reads the text as a number ('1' || '2' + 1 is 13), raising as that
  // database does when it is none ('x' || 1 + 2); the server's operators do it themselves.
  const bool summed = !pg && IsSign(tokens, NextCode(tokens, operands.back().second));
  if (summed) out += "TO_NUMBER(";
  // The server's concatenation takes texts: each operand is written as the system writes it.
  out += pg ? "KAPRO_SYS.KCAT(" : "KAPRO_CONCAT(";
  for (size_t n = 0; n < operands.size(); ++n) {
    if (n) out += ",";
    if (pg) out += "KAPRO_SYS.KTEXT(";
    for (size_t t = operands[n].first; t <= operands[n].second; ++t) out += tokens[t].Text;
    if (pg) out += ")";
  }
  out += summed ? "))" : ")";
  for (size_t t = operands.back().second + 1; t < tokens.size(); ++t) out += tokens[t].Text;
  return out;
}

// a || b || c -> KAPRO_CONCAT(a, b, c), one chain at a time from the left: the database the
// system was written for treats Null as an empty text in a concatenation and writes numbers
// and dates as texts. A "||" without operands is left to SQLite to refuse.
std::string RewriteConcat(const std::vector<Token>& tokens, bool pg) {
  std::string text;
  for (const Token& t : tokens) text += t.Text;
  for (;;) {
    const std::vector<Token> current = Tokenize(text);
    const auto it = std::find_if(current.begin(), current.end(), IsConcat);
    if (it == current.end()) return text;
    std::string next = RewriteFirstConcat(current, static_cast<size_t>(it - current.begin()), pg);
    if (next.empty()) return text;
    text = std::move(next);
  }
}

bool IsCall(const std::vector<Token>& tokens, size_t i, std::string_view word) {
  return tokens[i].Kind == TokenKind::Ident && IsWord(tokens[i], word) &&
         IsSymbol(tokens, NextCode(tokens, i), "(") &&
         (i == 0 || !IsSymbol(tokens, PrevCode(tokens, i), "."));
}

// `value` given the type of `anchor`, as DECODE and NVL give their results the type of the
// first (the server would refuse texts and numbers in one CASE); a Null anchor types nothing.
// Only the anchor's type is read, never its value: a first result that would fail on this row
// (TO_DATE of a complement that is no date) raises nothing in the branch that is taken.
std::string AsAnchor(const std::string& anchor, const std::string& value) {
  const std::string word = UpperAscii(anchor);
  const size_t first = word.find_first_not_of(" \t\r\n");
  const size_t last = word.find_last_not_of(" \t\r\n");
  const std::string bare = first == std::string::npos ? "" : word.substr(first, last - first + 1);
  if (bare == "NULL" || bare == "''") return value;
  // A literal has no type of its own to the server: a text or a number.
  const bool text = bare.starts_with("'");
  const bool number =
      !bare.empty() && bare.find_first_not_of("0123456789.-+ ") == std::string::npos;
  const std::string typed = text     ? "CAST((" + anchor + ") AS TEXT)"
                            : number ? "CAST((" + anchor + ") AS NUMERIC)"
                                     : "(" + anchor + ")";
  return "KAPRO_SYS.KAS((CASE WHEN FALSE THEN " + typed + " END), " + value + ")";
}

// DECODE(x, s1, r1, ..., default) as CASE for the server, which has no function taking
// values of any type: a search value matches x when both are Null, as DECODE compares. With
// `cast`, the results after the first take its type, and NVL(a, b) is COALESCE(a, b as a).
std::string RewriteDecode(const std::vector<Token>& tokens, bool cast) {
  std::string text;
  for (const Token& t : tokens) text += t.Text;
  for (;;) {
    const std::vector<Token> current = Tokenize(text);
    size_t at = 0;
    while (at < current.size() && !IsCall(current, at, "DECODE") &&
           !(cast && IsCall(current, at, "NVL")))
      ++at;
    if (at == current.size()) return text;
    const bool nvl = IsWord(current[at], "NVL");
    const size_t open = NextCode(current, at);
    const size_t close = Match(current, open, true);
    if (close == open) return text;
    std::vector<std::string> args(1);
    int depth = 0;
    for (size_t k = open + 1; k < close; ++k) {
      const Token& t = current[k];
      if (IsSymbol(current, k, "(")) ++depth;
      if (IsSymbol(current, k, ")")) --depth;
      if (depth == 0 && IsSymbol(current, k, ","))
        args.emplace_back();
      else
        args.back() += t.Text;
    }
    if (args.size() < (nvl ? 2u : 3u)) return text;  // the server names the fault
    std::string out;
    for (size_t k = 0; k < at; ++k) out += current[k].Text;
    if (nvl) {
      out += "COALESCE(" + args[0] + ", " + AsAnchor(args[0], args[1]) + ")";
    } else {
      out += "(CASE";
      for (size_t k = 1; k + 1 < args.size(); k += 2)
        out += " WHEN (" + args[0] + ") IS NOT DISTINCT FROM (" + args[k] + ") THEN " +
               (cast && k > 1 ? AsAnchor(args[2], args[k + 1]) : args[k + 1]);
      if (args.size() % 2 == 0)
        out += " ELSE " + (cast ? AsAnchor(args[2], args.back()) : args.back());
      out += " END)";
    }
    for (size_t k = close + 1; k < current.size(); ++k) out += current[k].Text;
    text = std::move(out);
  }
}

// CASE results after the first take its type (the server would refuse texts and numbers in
// one CASE, which the system's SQL mixes); nested CASEs likewise.
std::string TypeCaseResults(const std::string& sql) {
  const std::vector<Token> tokens = Tokenize(sql);
  std::string out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const size_t end = IsWord(tokens[i], "CASE") ? Match(tokens, i, true) : i;
    if (end == i) {
      out += tokens[i].Text;
      continue;
    }
    std::string result, anchor;
    bool collecting = false, first = true;
    int depth = 0;
    for (size_t k = i; k <= end; ++k) {
      const Token& t = tokens[k];
      const bool boundary =
          k > i && depth == 0 && (IsWord(t, "WHEN") || IsWord(t, "ELSE") || k == end);
      if (collecting && boundary) {
        const std::string typed = TypeCaseResults(result);
        out += first ? typed : " " + AsAnchor(anchor, typed) + " ";
        if (first) anchor = typed;
        first = false;
        collecting = false;
        result.clear();
      }
      if (k > i && (IsWord(t, "CASE") || IsSymbol(tokens, k, "("))) ++depth;
      if (k < end && (IsWord(t, "END") || IsSymbol(tokens, k, ")"))) --depth;
      if (collecting) {
        result += t.Text;
      } else {
        out += t.Text;
        if (depth == 0 && (IsWord(t, "THEN") || IsWord(t, "ELSE"))) collecting = true;
      }
    }
    i = end;
  }
  return out;
}

bool IsSetOperator(const Token& t) {
  return IsWord(t, "UNION") || IsWord(t, "INTERSECT") || IsWord(t, "EXCEPT") || IsWord(t, "MINUS");
}

// A branch of a set operation: its select list's items (first and last code token of each)
// and where its FROM ... begins and the branch ends.
struct Branch {
  std::vector<std::pair<size_t, size_t>> items;
  size_t from = 0, end = 0;
};

// The text of tokens [from, to).
std::string Slice(const std::vector<Token>& tokens, size_t from, size_t to) {
  std::string s;
  for (size_t k = from; k < to && k < tokens.size(); ++k) s += tokens[k].Text;
  return s;
}

// "NULL" or "''", alone or with its alias.
bool IsBareNull(const std::vector<Token>& tokens, std::pair<size_t, size_t> item) {
  const Token& first = tokens[item.first];
  if (!IsWord(first, "NULL") && !(first.Kind == TokenKind::String && first.Text == "''"))
    return false;
  if (item.first == item.second) return true;
  size_t k = NextCode(tokens, item.first);
  if (IsWord(tokens[k], "AS")) k = NextCode(tokens, k);
  return k == item.second && IsWordToken(tokens[k]);
}

// The select list of the SELECT at `select` up to `end`; false when it is not one to line up
// with other branches (a "*").
bool ReadBranch(const std::vector<Token>& tokens, const std::vector<int>& depth, size_t select,
                size_t end, Branch& b) {
  size_t k = NextCode(tokens, select);
  while (k < end && (IsWord(tokens[k], "DISTINCT") || IsWord(tokens[k], "ALL")))
    k = NextCode(tokens, k);
  b.end = end;
  b.from = end;
  size_t first = k, last = k;
  for (; k < end; k = NextCode(tokens, k)) {
    const bool here = depth[k] == depth[select];
    if (here && (IsSymbol(tokens, k, ",") || IsWord(tokens[k], "FROM"))) {
      b.items.emplace_back(first, last);
      first = NextCode(tokens, k);
      if (IsWord(tokens[k], "FROM")) {
        b.from = k;
        break;
      }
      continue;
    }
    last = k;
  }
  if (b.from == end && first < end) b.items.emplace_back(first, last);
  for (const auto& [f, l] : b.items)
    if (f >= end || IsSymbol(tokens, l, "*")) return false;
  return true;
}

// A NULL of the type a later branch gives the column: a number literal's, or its expression's
// through the branch's FROM without reading a row. Empty when the branch types nothing.
std::string TypedNull(const std::vector<Token>& tokens, const Branch& b, size_t column) {
  const auto [first, last] = b.items[column];
  if (IsBareNull(tokens, b.items[column])) return {};
  if (first == last) {
    if (tokens[first].Kind == TokenKind::Number) return "CAST(NULL AS NUMERIC)";
    if (tokens[first].Kind != TokenKind::Ident && tokens[first].Kind != TokenKind::QuotedIdent)
      return {};  // a text literal or a parameter: no type of its own either
  }
  const std::string rest = b.from < b.end ? Slice(tokens, b.from, b.end) : "";
  // A copied "?" would be a parameter more.
  for (size_t k = b.from; k < b.end; ++k)
    if (tokens[k].Kind == TokenKind::Question) return {};
  for (size_t k = first; k <= last; ++k)
    if (tokens[k].Kind == TokenKind::Question) return {};
  return "(SELECT " + Slice(tokens, first, last + 1) + " " + rest + "\n LIMIT 0)";
}

// The server types a set operation's columns two branches at a time, from the left: two
// untyped NULLs first make a text, which a later date or number then cannot join (the
// database the system was written for takes the type of the branches that give one). Such a
// column's first NULL is given the type of the first later branch that has one. Empty when
// nothing changes.
std::string TypeSetOperationNulls(const std::vector<Token>& tokens) {
  std::vector<int> depth(tokens.size());
  std::vector<size_t> enclosing(tokens.size());  // the "(" around each token, or npos
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (IsSymbol(tokens, i, ")") && !open.empty()) open.pop_back();
    depth[i] = static_cast<int>(open.size());
    enclosing[i] = open.empty() ? std::string::npos : open.back();
    if (IsSymbol(tokens, i, "(")) open.push_back(i);
  }
  // The set operators of each bracket, in order.
  std::map<size_t, std::vector<size_t>> operators;
  for (size_t i = 0; i < tokens.size(); ++i)
    if (IsSetOperator(tokens[i])) operators[enclosing[i]].push_back(i);
  std::map<size_t, std::string> replace;
  for (const auto& [bracket, ops] : operators) {
    const size_t start = bracket == std::string::npos ? 0 : bracket + 1;
    const size_t stop = bracket == std::string::npos ? tokens.size() : Match(tokens, bracket, true);
    const int level = depth[ops.front()];
    // The branches' SELECTs: the last one before the first operator, then one after each.
    std::vector<size_t> selects;
    for (size_t k = start; k < ops.front(); ++k)
      if (depth[k] == level && IsWord(tokens[k], "SELECT")) selects.assign(1, k);
    for (const size_t op : ops) {
      size_t k = NextCode(tokens, op);
      if (k < stop && (IsWord(tokens[k], "ALL") || IsWord(tokens[k], "DISTINCT")))
        k = NextCode(tokens, k);
      if (k < stop && IsWord(tokens[k], "SELECT")) selects.push_back(k);
    }
    if (selects.size() != ops.size() + 1) continue;  // a branch in brackets
    std::vector<Branch> branches(selects.size());
    bool lined = true;
    for (size_t b = 0; b < selects.size() && lined; ++b) {
      size_t end = b < ops.size() ? ops[b] : stop;
      for (size_t k = selects[b]; b == ops.size() && k < end; ++k) {
        const bool tail = IsWord(tokens[k], "ORDER") || IsWord(tokens[k], "LIMIT") ||
                          IsWord(tokens[k], "OFFSET") || IsWord(tokens[k], "FETCH") ||
                          IsWord(tokens[k], "FOR") || IsSymbol(tokens, k, ";");
        if (depth[k] == level && tail) end = k;
      }
      lined = ReadBranch(tokens, depth, selects[b], end, branches[b]) &&
              branches[b].items.size() == branches[0].items.size();
    }
    if (!lined || branches.size() < 3) continue;
    for (size_t column = 0; column < branches[0].items.size(); ++column) {
      if (!IsBareNull(tokens, branches[0].items[column]) ||
          !IsBareNull(tokens, branches[1].items[column]))
        continue;
      for (size_t b = 2; b < branches.size(); ++b) {
        std::string typed = TypedNull(tokens, branches[b], column);
        if (typed.empty()) continue;
        replace[branches[0].items[column].first] = std::move(typed);
        break;
      }
    }
  }
  if (replace.empty()) return {};
  std::string out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const auto it = replace.find(i);
    out += it == replace.end() ? std::string(tokens[i].Text) : it->second;
  }
  return out;
}

// The code tokens of [from, to] as one text to compare: words in upper case, no spaces.
std::string CodeText(const std::vector<Token>& tokens, size_t from, size_t to) {
  std::string s;
  for (size_t k = from; k <= to && k < tokens.size(); ++k)
    if (IsCode(tokens[k]))
      s += (tokens[k].Kind == TokenKind::Ident ? UpperAscii(tokens[k].Text)
                                               : std::string(tokens[k].Text)) +
           " ";
  return s;
}

// LISTAGG([DISTINCT] value[, separator]) WITHIN GROUP (ORDER BY value): the values of the
// group, Nulls left out, in the value's own order, joined by the separator. Neither back end
// has it: SQLite gets the aggregate KAPRO_LISTAGG(value, separator, distinct), the server its
// array of the values handed to KAPRO_SYS.LISTAGG (or LISTAGG_DISTINCT). Only the order of
// the value itself is written: another order, or the analytic form, is refused.
std::string RewriteListagg(const std::vector<Token>& tokens, bool pg) {
  std::string text;
  for (const Token& t : tokens) text += t.Text;
  for (;;) {
    const std::vector<Token> current = Tokenize(text);
    size_t at = 0;
    while (at < current.size() && !IsCall(current, at, "LISTAGG")) ++at;
    if (at == current.size()) return text;
    const auto refuse = [] {
      return EDatabaseError(
          "LISTAGG is supported as LISTAGG([DISTINCT] value[, separator]) WITHIN GROUP "
          "(ORDER BY value)",
          -923);
    };
    const size_t open = NextCode(current, at);
    const size_t close = Match(current, open, true);
    if (close == open) throw refuse();
    size_t first = NextCode(current, open);
    const bool distinct = first < close && IsWord(current[first], "DISTINCT");
    if (distinct || (first < close && IsWord(current[first], "ALL")))
      first = NextCode(current, first);
    size_t comma = close;
    int depth = 0;
    for (size_t k = first; k < close; ++k) {
      if (IsSymbol(current, k, "(")) ++depth;
      if (IsSymbol(current, k, ")")) --depth;
      if (depth == 0 && IsSymbol(current, k, ",")) {
        comma = k;
        break;
      }
    }
    if (first >= comma) throw refuse();
    const size_t last = PrevCode(current, comma);
    const std::string value = Slice(current, first, last + 1);
    const std::string separator =
        comma < close ? Slice(current, comma + 1, close) : std::string("NULL");
    // WITHIN GROUP (ORDER BY value [ASC])
    const size_t within = NextCode(current, close);
    const size_t group = NextCode(current, within);
    const size_t order = NextCode(current, group);
    if (within >= current.size() || !IsWord(current[within], "WITHIN") || group >= current.size() ||
        !IsWord(current[group], "GROUP") || !IsSymbol(current, order, "("))
      throw refuse();
    const size_t end = Match(current, order, true);
    const size_t by = NextCode(current, NextCode(current, order));
    if (end == order || !IsWord(current[NextCode(current, order)], "ORDER") || by >= end ||
        !IsWord(current[by], "BY"))
      throw refuse();
    size_t key = PrevCode(current, end);
    if (IsWord(current[key], "ASC")) key = PrevCode(current, key);
    const size_t over = NextCode(current, end);
    if (CodeText(current, NextCode(current, by), key) != CodeText(current, first, last) ||
        (over < current.size() && IsWord(current[over], "OVER")))
      throw refuse();
    std::string out = Slice(current, 0, at);
    if (pg)
      out += std::string(distinct ? "KAPRO_SYS.LISTAGG_DISTINCT" : "KAPRO_SYS.LISTAGG") +
             "(ARRAY_AGG(" + value + "), CAST((" + separator + ") AS TEXT))";
    else
      out += "KAPRO_LISTAGG(" + value + ", " + separator + ", " + (distinct ? "1" : "0") + ")";
    out += Slice(current, end + 1, current.size());
    text = std::move(out);
  }
}

bool HasListagg(const std::vector<Token>& tokens) {
  for (size_t i = 0; i < tokens.size(); ++i)
    if (IsCall(tokens, i, "LISTAGG")) return true;
  return false;
}

MappedSql Map(const std::vector<Token>& tokens, const RoutineResolver& resolve, bool pg,
              const std::vector<std::string>& temporaries) {
  if (HasListagg(tokens))
    return Map(Tokenize(RewriteListagg(tokens, pg)), resolve, pg, temporaries);
  if (std::any_of(tokens.begin(), tokens.end(), IsConcat)) {
    const std::string rewritten = RewriteConcat(tokens, pg);
    const std::vector<Token> again = Tokenize(rewritten);
    if (std::none_of(again.begin(), again.end(), IsConcat))
      return Map(again, resolve, pg, temporaries);
  }
  Mapper m{tokens, resolve, pg, temporaries, {}, 0, {}, {}, {}, 0, {}, {}};
  m.Run();
  if (pg) m.out.DateWhenNull.resize(m.out.Params.size());
  return std::move(m.out);
}

}  // namespace

const std::string kSessionValueMark = "\x01";

MappedSql MapToSqlite(const std::vector<Token>& tokens, const RoutineResolver& resolve) {
  return Map(tokens, resolve, false, {});
}

MappedSql MapToPostgres(const std::vector<Token>& tokens,
                        const std::vector<std::string>& temporaries, const RoutineResolver& resolve,
                        bool cast) {
  const std::string typed = TypeSetOperationNulls(tokens);
  if (!typed.empty()) return MapToPostgres(Tokenize(typed), temporaries, resolve, cast);
  const RoutineResolver none =
      resolve ? resolve : [](const std::string&, std::string&) { return RoutineKind::None; };
  if (std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) {
        return IsWord(t, "DECODE") || (cast && IsWord(t, "NVL"));
      })) {
    const std::string rewritten = RewriteDecode(tokens, cast);
    if (cast) return Map(Tokenize(TypeCaseResults(rewritten)), none, true, temporaries);
    return Map(Tokenize(rewritten), none, true, temporaries);
  }
  if (cast) {
    std::string text;
    for (const Token& t : tokens) text += t.Text;
    return Map(Tokenize(TypeCaseResults(text)), none, true, temporaries);
  }
  return Map(tokens, none, true, temporaries);
}

std::string SqliteName(std::string_view fullName) {
  std::string s;
  for (char c : UpperAscii(fullName)) {
    if (c == '.')
      s += "__";
    else
      s += c;
  }
  return s;
}

std::string ServerName(std::string_view fullName) {
  const std::string upper = UpperAscii(fullName);
  const size_t dot = upper.find('.');
  if (dot == std::string::npos) return upper;
  std::string s = upper.substr(0, dot + 1);
  for (size_t k = dot + 1; k < upper.size(); ++k) {
    if (upper[k] == '.')
      s += "__";
    else
      s += upper[k];
  }
  return s;
}

bool IsSchemaName(std::string_view upperName) {
  return upperName == "KAPRO" || upperName.starts_with("KAPRO_");
}

int FindName(const std::vector<std::string>& params, std::string_view name) {
  for (size_t k = 0; k < params.size(); ++k)
    if (EqualsNoCase(params[k], name)) return static_cast<int>(k);
  return -1;
}

std::vector<std::string> ParamNames(std::string_view sql) {
  std::vector<std::string> names;
  int positional = 0;
  for (const Token& t : Tokenize(sql)) {
    if (t.Kind == TokenKind::Param) {
      if (FindName(names, t.Text.substr(1)) < 0) names.emplace_back(t.Text.substr(1));
    } else if (t.Kind == TokenKind::Question) {
      names.push_back(std::to_string(++positional));
    }
  }
  return names;
}

}  // namespace kapro::db
