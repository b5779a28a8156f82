#include "platform/db/stored_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/db/sql_lexer.h"

namespace kapro::db {

namespace {

std::string NameOf(const Token& t) {
  if (t.Kind == TokenKind::QuotedIdent && t.Text.size() >= 2)
    return UpperAscii(t.Text.substr(1, t.Text.size() - 2));
  return UpperAscii(t.Text);
}

struct Rewriter {
  const std::vector<Token>& tokens;
  const StoredColumns& table;
  std::vector<std::string> before, after;  // text put before / after each token

  explicit Rewriter(const std::vector<Token>& t, const StoredColumns& columns)
      : tokens(t), table(columns), before(t.size()), after(t.size()) {}

  std::optional<int> ScaleOf(const std::string& name) const {
    for (const StoredColumn& c : table)
      if (c.Name == name) return c.Scale;
    return std::nullopt;
  }

  std::vector<ParamScale> params;  // parameters rounded where they are bound

  // The number of "?N" at [first, last], or 0.
  int ParameterAt(size_t first, size_t last) const {
    if (last != first + 1 || tokens[first].Kind != TokenKind::Question ||
        tokens[last].Kind != TokenKind::Number)
      return 0;
    int number = 0;
    std::from_chars(tokens[last].Text.data(), tokens[last].Text.data() + tokens[last].Text.size(),
                    number);
    return number;
  }

  // Wraps the expression of code tokens [first, last] for a column of scale `scale`; a lone
  // parameter waits for Settle.
  bool Wrap(size_t first, size_t last, const std::optional<int>& scale) {
    if (!scale || first > last || last >= tokens.size()) return false;
    if (const int number = ParameterAt(first, last)) {
      alone[number].push_back({first, last, *scale});
      return true;
    }
    WrapText(first, last, *scale);
    return true;
  }

  void WrapText(size_t first, size_t last, int scale) {
    before[first].insert(0, "KAPRO_NUMBER(");
    after[last] += ", " + std::to_string(scale) + ")";
  }

  // A parameter the statement names only alone for columns of one scale (a value shared by the
  // rows of a many-row insert too) is rounded where it is bound, without a call per row; any
  // other is wrapped where it stands alone.
  void Settle() {
    if (alone.empty()) return;
    std::unordered_map<int, size_t> uses;
    for (size_t k = 0; k + 1 < tokens.size(); ++k)
      if (const int number = ParameterAt(k, k + 1)) ++uses[number];
    for (const auto& [number, places] : alone) {
      const bool oneScale = std::all_of(places.begin(), places.end(), [&](const Place& p) {
        return p.scale == places.front().scale;
      });
      if (oneScale && places.size() == uses[number]) {
        params.push_back({number, places.front().scale});
        continue;
      }
      for (const Place& p : places) WrapText(p.first, p.last, p.scale);
    }
  }
  struct Place {
    size_t first, last;
    int scale;
  };
  std::map<int, std::vector<Place>> alone;  // where each lone parameter stands, by number

  // The expressions separated by commas from `from` up to (not including) the first code token
  // at the same depth for which `stop` holds; returns the index where it stopped.
  template <class Stop>
  size_t Items(size_t from, std::vector<std::pair<size_t, size_t>>& items, Stop stop) const {
    int depth = 0;
    size_t first = from, last = tokens.size();
    size_t k = from;
    for (; k < tokens.size(); k = NextCode(tokens, k)) {
      if (depth == 0 && (stop(k) || IsSymbol(tokens, k, ","))) {
        items.emplace_back(first, last);
        if (!IsSymbol(tokens, k, ",")) return k;
        first = NextCode(tokens, k);
        last = tokens.size();
        continue;
      }
      if (IsSymbol(tokens, k, "(") || IsWord(tokens[k], "CASE")) ++depth;
      if (IsSymbol(tokens, k, ")") || IsWord(tokens[k], "END")) --depth;
      last = k;
    }
    items.emplace_back(first, last);
    return k;
  }

  std::string Text() const {
    std::string out;
    for (size_t k = 0; k < tokens.size(); ++k)
      out += before[k] + std::string(tokens[k].Text) + after[k];
    return out;
  }
};

// Index after a table name (a dotted chain) at i; its last part in `name`.
size_t TableName(const std::vector<Token>& tokens, size_t i, std::string& name) {
  while (i < tokens.size() && IsWordToken(tokens[i])) {
    name = NameOf(tokens[i]);
    const size_t dot = NextCode(tokens, i);
    if (!IsSymbol(tokens, dot, ".")) return dot;
    i = NextCode(tokens, dot);
  }
  return i;
}

// True when the statement goes on with ON CONFLICT or RETURNING after `from`.
bool RefusedTail(const std::vector<Token>& tokens, size_t from) {
  int depth = 0;
  for (size_t k = from; k < tokens.size(); k = NextCode(tokens, k)) {
    if (IsSymbol(tokens, k, "(")) ++depth;
    if (IsSymbol(tokens, k, ")")) --depth;
    const size_t next = NextCode(tokens, k);
    if (depth == 0 &&
        (IsWord(tokens[k], "RETURNING") ||
         (IsWord(tokens[k], "ON") && next < tokens.size() && IsWord(tokens[next], "CONFLICT"))))
      return true;
  }
  return false;
}

// The row value "(a, b) = (x, y)" or "(a, b) = (SELECT x, y ...)" at [first, last]: each value
// wrapped for its column. False when it is neither form or its values do not match the columns.
bool WrapRowValue(Rewriter& r, size_t first, size_t last) {
  const std::vector<Token>& tokens = r.tokens;
  const size_t close = Match(tokens, first, true);
  if (close >= last) return false;
  std::vector<std::optional<int>> scales;
  for (size_t c = NextCode(tokens, first); c < close; c = NextCode(tokens, c))
    if (IsWordToken(tokens[c])) scales.push_back(r.ScaleOf(NameOf(tokens[c])));
  const size_t eq = NextCode(tokens, close);
  const size_t open = NextCode(tokens, eq);
  if (!IsSymbol(tokens, eq, "=") || !IsSymbol(tokens, open, "(") ||
      Match(tokens, open, true) != last)
    return false;
  size_t from = NextCode(tokens, open);
  const bool query = from < last && IsWord(tokens[from], "SELECT");
  if (query) from = NextCode(tokens, from);
  if (query && from < last && (IsWord(tokens[from], "DISTINCT") || IsWord(tokens[from], "ALL")))
    return false;
  std::vector<std::pair<size_t, size_t>> items;
  const size_t end = r.Items(from, items, [&](size_t at) {
    return at == last || (query && (IsWord(tokens[at], "FROM") || IsWord(tokens[at], "WHERE") ||
                                    IsWord(tokens[at], "UNION")));
  });
  if (items.size() != scales.size() || (query && end < last && IsWord(tokens[end], "UNION")))
    return false;
  // A query's column named by an alias ("SUM(X) S", "X AS S") leaves the row value as written.
  for (const auto& [itemFirst, itemLast] : items) {
    if (itemLast >= tokens.size() || itemLast == itemFirst || !IsWordToken(tokens[itemLast]) ||
        IsWord(tokens[itemLast], "END"))
      continue;
    const size_t before = PrevCode(tokens, itemLast);
    if (before < tokens.size() && !IsSymbol(tokens, before, ".") &&
        !IsSymbol(tokens, before, "||") &&
        (IsSymbol(tokens, before, ")") || IsWordToken(tokens[before]) ||
         tokens[before].Kind == TokenKind::Number || tokens[before].Kind == TokenKind::String))
      return false;
  }
  bool changed = false;
  for (size_t n = 0; n < items.size(); ++n)
    if (scales[n]) {
      r.WrapText(items[n].first, items[n].second, *scales[n]);
      changed = true;
    }
  return changed;
}

}  // namespace

std::string RoundStoredNumbers(const std::string& sql, const StoredColumnLookup& columns,
                               std::vector<ParamScale>& params) {
  const std::vector<Token> tokens = Tokenize(sql);
  // The statement's INSERT or UPDATE, after a WITH clause.
  size_t k = NextCode(tokens, static_cast<size_t>(-1));
  int depth = 0;
  for (; k < tokens.size(); k = NextCode(tokens, k)) {
    if (IsSymbol(tokens, k, "(")) ++depth;
    if (IsSymbol(tokens, k, ")")) --depth;
    if (depth == 0 && (IsWord(tokens[k], "INSERT") || IsWord(tokens[k], "UPDATE"))) break;
    if (depth == 0 && (IsWord(tokens[k], "SELECT") || IsWord(tokens[k], "DELETE"))) return sql;
  }
  if (k >= tokens.size()) return sql;
  const bool insert = IsWord(tokens[k], "INSERT");
  const auto at = [&](size_t i, std::string_view word) {
    return i < tokens.size() && IsWord(tokens[i], word);
  };
  k = NextCode(tokens, k);
  if (at(k, "OR")) k = NextCode(tokens, NextCode(tokens, k));
  if (insert) {
    if (!at(k, "INTO")) return sql;
    k = NextCode(tokens, k);
  }
  std::string name;
  k = TableName(tokens, k, name);
  const StoredColumns* table = name.empty() ? nullptr : columns(name);
  if (!table) return sql;
  Rewriter r(tokens, *table);
  if (at(k, "AS")) k = NextCode(tokens, NextCode(tokens, k));
  bool changed = false;

  if (!insert) {
    while (k < tokens.size() && !at(k, "SET")) k = NextCode(tokens, k);
    if (k >= tokens.size() || RefusedTail(tokens, k)) return sql;
    // Each "col = expr" of the SET list, and each column of a row value "(a, b) = (x, y)" or
    // "(a, b) = (SELECT x, y ...)".
    std::vector<std::pair<size_t, size_t>> assignments;
    r.Items(NextCode(tokens, k), assignments, [&](size_t i) {
      return IsSymbol(tokens, i, ";") || at(i, "FROM") || at(i, "WHERE") || at(i, "ORDER") ||
             at(i, "LIMIT");
    });
    for (const auto& [first, last] : assignments) {
      if (first >= tokens.size()) continue;
      if (IsSymbol(tokens, first, "(")) {
        changed = WrapRowValue(r, first, last) || changed;
        continue;
      }
      const size_t eq = NextCode(tokens, first);
      if (!IsWordToken(tokens[first]) || !IsSymbol(tokens, eq, "=")) continue;
      changed = r.Wrap(NextCode(tokens, eq), last, r.ScaleOf(NameOf(tokens[first]))) || changed;
    }
    r.Settle();
    params = std::move(r.params);
    return changed ? r.Text() : sql;
  }

  // The target columns: a list, else all the table's in order.
  std::vector<std::optional<int>> scales;
  if (IsSymbol(tokens, k, "(")) {
    const size_t close = Match(tokens, k, true);
    for (size_t c = NextCode(tokens, k); c < close; c = NextCode(tokens, c))
      if (IsWordToken(tokens[c])) scales.push_back(r.ScaleOf(NameOf(tokens[c])));
    k = NextCode(tokens, close);
  } else {
    for (const StoredColumn& c : *table) scales.push_back(c.Scale);
  }
  bool any = false;
  for (const auto& s : scales) any = any || s.has_value();
  if (!any || k >= tokens.size() || RefusedTail(tokens, k)) return sql;

  if (IsWord(tokens[k], "VALUES")) {
    for (k = NextCode(tokens, k); IsSymbol(tokens, k, "(");) {
      const size_t close = Match(tokens, k, true);
      std::vector<std::pair<size_t, size_t>> items;
      r.Items(NextCode(tokens, k), items, [&](size_t at) { return at == close; });
      for (size_t n = 0; n < items.size() && n < scales.size(); ++n)
        changed = r.Wrap(items[n].first, items[n].second, scales[n]) || changed;
      const size_t next = NextCode(tokens, close);
      if (!IsSymbol(tokens, next, ",")) break;
      k = NextCode(tokens, next);
    }
    r.Settle();
    params = std::move(r.params);
    return changed ? r.Text() : sql;
  }
  if (!IsWord(tokens[k], "SELECT") && !IsWord(tokens[k], "WITH")) return sql;
  // INSERT ... SELECT: the query's rows are read through a WITH that rounds its columns.
  size_t last = tokens.size();
  for (size_t c = k; c < tokens.size(); c = NextCode(tokens, c))
    if (!IsSymbol(tokens, c, ";")) last = c;
  std::string names, select;
  for (size_t n = 0; n < scales.size(); ++n) {
    const std::string column = "KAPRO_C" + std::to_string(n + 1);
    names += (n ? ", " : "") + column;
    select += n ? ", " : "";
    select +=
        scales[n] ? "KAPRO_NUMBER(" + column + ", " + std::to_string(*scales[n]) + ")" : column;
  }
  r.before[k] = "WITH KAPRO_ROW(" + names + ") AS (";
  r.after[last] = ") SELECT " + select + " FROM KAPRO_ROW";
  return r.Text();
}

bool ReadStoredNumber(std::string_view text, double& value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(value);
}

}  // namespace kapro::db
