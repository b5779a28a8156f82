#include "platform/db/dialect.h"

#include <algorithm>

#include "platform/db/connection.h"

namespace kapro::db {

namespace {

bool IsCode(const Token& t) {
  return t.Kind != TokenKind::Space && t.Kind != TokenKind::Comment;
}

// Index of the next code token after i, or tokens.size().
size_t NextCode(const std::vector<Token>& tokens, size_t i) {
  for (++i; i < tokens.size(); ++i)
    if (IsCode(tokens[i])) return i;
  return tokens.size();
}

bool IsSymbol(const std::vector<Token>& tokens, size_t i, std::string_view text) {
  return i < tokens.size() && tokens[i].Kind == TokenKind::Symbol && tokens[i].Text == text;
}

struct Mapper {
  const std::vector<Token>& tokens;
  const RoutineResolver& resolve;
  MappedSql out;
  int depth = 0;
  std::vector<int> dropClose;  // depths whose closing ")" belongs to a removed TABLE(

  void AddParam(std::string name) {
    int index = FindName(out.Params, name);
    if (index < 0) {
      out.Params.push_back(std::move(name));
      index = static_cast<int>(out.Params.size()) - 1;
    }
    out.Text += '?' + std::to_string(index + 1);
  }

  // A dotted chain of words starting at i; returns the index after it.
  size_t Chain(size_t i, std::vector<std::string>& parts, std::vector<bool>& quoted) {
    for (;;) {
      parts.push_back(tokens[i].Kind == TokenKind::QuotedIdent ? std::string(tokens[i].Text)
                                                               : UpperAscii(tokens[i].Text));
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

  void Word(size_t& i) {
    std::vector<std::string> parts;
    std::vector<bool> quoted;
    const size_t end = Chain(i, parts, quoted);
    const size_t after = NextCode(tokens, end - 1);
    const bool call = IsSymbol(tokens, after, "(");
    i = end;
    const std::string& last = parts.back();
    if (parts.size() >= 2 && !quoted.back() && (last == "NEXTVAL" || last == "CURRVAL")) {
      out.Text += last + "('" + Join(parts, 0, parts.size() - 1, ".") + "')";
      return;
    }
    if (!quoted.front()) {
      std::string canonical;
      const RoutineKind kind = resolve(Join(parts, 0, parts.size(), "."), canonical);
      if (kind != RoutineKind::None) {
        out.Text += SqliteName(canonical);
        if (!call) out.Text += "()";
        return;
      }
    }
    if (parts.size() == 1 && !quoted.front() && !call &&
        (last == "SYSDATE" || last == "USER" || last == "UID")) {
      out.Text += last + "()";
      return;
    }
    if (parts.size() == 2 && !quoted.front() && IsSchemaName(parts[0]) && parts[1] == "DUAL") {
      out.Text += "DUAL";
      return;
    }
    if (parts.size() >= 2 && !quoted.front() && IsSchemaName(parts[0])) {
      out.Text += parts[0] + "__" + parts[1];
      for (size_t k = 2; k < parts.size(); ++k) out.Text += "." + parts[k];
      return;
    }
    out.Text += Join(parts, 0, parts.size(), ".");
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
    for (size_t i = 0; i < tokens.size();) {
      const Token& t = tokens[i];
      // A whole-number key column becomes the table's row id: one search instead of its
      // index and then the row.
      if (createTable && depth == 1 && IsWord(t, "NUMBER")) {
        if (const size_t after = IntegerKey(i)) {
          out.Text += "INTEGER";
          i = after;
          continue;
        }
      }
      if (globalTemp && i == second) {
        out.Text += "TEMP TABLE IF NOT EXISTS ";
        i = NextCode(tokens, NextCode(tokens, third));  // past TEMPORARY TABLE
        continue;
      }
      if (globalTemp && IsWord(t, "ON") && depth == 0) {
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
          AddParam(std::string(t.Text.substr(1)));
          ++i;
          break;
        case TokenKind::Question:
          out.Params.push_back(std::to_string(out.Params.size() + 1));
          out.Text += '?' + std::to_string(out.Params.size());
          ++i;
          break;
        case TokenKind::Ident:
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
          }
          out.Text += t.Text;
          ++i;
          break;
        default:
          out.Text += t.Text;
          ++i;
      }
    }
  }
};

bool IsConcat(const Token& t) {
  return t.Kind == TokenKind::Symbol && t.Text == "||";
}

// Index of the bracket matching tokens[i] ("(" forward, ")" backward; CASE and END likewise);
// i itself when there is none.
size_t Match(const std::vector<Token>& tokens, size_t i, bool forward) {
  const bool words = tokens[i].Kind == TokenKind::Ident;
  auto opens = [&](size_t k) {
    return words ? IsWord(tokens[k], "CASE") : IsSymbol(tokens, k, "(");
  };
  auto closes = [&](size_t k) {
    return words ? IsWord(tokens[k], "END") : IsSymbol(tokens, k, ")");
  };
  int depth = 0;
  for (size_t k = i;;) {
    if (forward ? opens(k) : closes(k)) ++depth;
    if (forward ? closes(k) : opens(k)) --depth;
    if (depth == 0) return k;
    if (forward ? k + 1 >= tokens.size() : k == 0) return i;
    k = forward ? k + 1 : k - 1;
  }
}

bool IsWordToken(const Token& t) {
  return t.Kind == TokenKind::Ident || t.Kind == TokenKind::QuotedIdent;
}

// First token of the operand that ends at `end` (a code token).
size_t OperandStart(const std::vector<Token>& tokens, size_t end) {
  size_t k = end;
  if (IsSymbol(tokens, k, ")") || IsWord(tokens[k], "END")) k = Match(tokens, k, false);
  // A call or a dotted name: walk back over "name." pieces.
  for (;;) {
    size_t prev = k;
    while (prev > 0 && !IsCode(tokens[prev - 1])) --prev;
    if (prev == 0) return k;
    const Token& before = tokens[prev - 1];
    const bool call = IsSymbol(tokens, k, "(") && IsWordToken(before) && !IsWord(before, "IN") &&
                      !IsWord(before, "AND") && !IsWord(before, "OR") && !IsWord(before, "SELECT");
    const bool dotted = (IsWordToken(tokens[k]) && IsSymbol(tokens, prev - 1, ".")) ||
                        (IsSymbol(tokens, k, ".") && IsWordToken(before));
    if (!call && !dotted) return k;
    k = prev - 1;
  }
}

// Last token of the operand that starts at `start` (a code token).
size_t OperandEnd(const std::vector<Token>& tokens, size_t start) {
  size_t k = start;
  if (IsWord(tokens[k], "CASE")) return Match(tokens, k, true);
  if (IsSymbol(tokens, k, "(")) return Match(tokens, k, true);
  if (!IsWordToken(tokens[k])) return k;
  while (k + 2 < tokens.size() && IsSymbol(tokens, k + 1, ".") && IsWordToken(tokens[k + 2]))
    k += 2;
  const size_t next = NextCode(tokens, k);
  return IsSymbol(tokens, next, "(") ? Match(tokens, next, true) : k;
}

// a || b || c -> KAPRO_CONCAT(a, b, c): the database the system was written for treats Null
// as an empty text in a concatenation and writes numbers and dates as texts.
std::string RewriteConcat(const std::vector<Token>& tokens) {
  std::string out;
  size_t done = 0;  // tokens before this index are in `out`
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!IsConcat(tokens[i])) continue;
    size_t left = i;
    while (left > 0 && !IsCode(tokens[left - 1])) --left;
    if (left == 0) continue;
    const size_t first = OperandStart(tokens, left - 1);
    if (first < done) continue;
    std::vector<std::pair<size_t, size_t>> operands{{first, left - 1}};
    size_t k = i;
    while (k < tokens.size() && IsConcat(tokens[k])) {
      const size_t start = NextCode(tokens, k);
      if (start >= tokens.size()) break;
      const size_t end = OperandEnd(tokens, start);
      operands.emplace_back(k + 1, end);  // comments after "||" stay with the operand
      k = NextCode(tokens, end);
    }
    for (size_t t = done; t < first; ++t) out += tokens[t].Text;
    out += "KAPRO_CONCAT(";
    for (size_t n = 0; n < operands.size(); ++n) {
      if (n) out += ",";
      for (size_t t = operands[n].first; t <= operands[n].second; ++t) out += tokens[t].Text;
    }
    out += ")";
    done = operands.back().second + 1;
    i = done - 1;
  }
  for (size_t t = done; t < tokens.size(); ++t) out += tokens[t].Text;
  return out;
}

}  // namespace

MappedSql MapToSqlite(const std::vector<Token>& tokens, const RoutineResolver& resolve) {
  if (std::any_of(tokens.begin(), tokens.end(), IsConcat)) {
    const std::string rewritten = RewriteConcat(tokens);
    const std::vector<Token> again = Tokenize(rewritten);
    if (std::none_of(again.begin(), again.end(), IsConcat)) return MapToSqlite(again, resolve);
  }
  Mapper m{tokens, resolve, {}, 0, {}};
  m.Run();
  return std::move(m.out);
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
