/*
 * Works out the types of SQL expressions from the tokens alone, so that select columns get a type
 * and dates are marked before they become text. A Typer first registers the tables, subqueries and
 * WITH queries of the whole statement under their names. TypeOf then splits an expression into
 * operands and recurses through parentheses, CASE, calls and column lookups, and whatever cannot
 * be settled comes out as Unknown. TypeExpressions returns the item types together with the marked
 * SQL, and ColumnTypes later fits those items to the real column count. The lookups expect the
 * SQLite form of names, where a schema and its table are already one word.
 */
#include "platform/db/expression_types.h"

#include <algorithm>
#include <deque>

#include "platform/db/sql_lexer.h"

namespace kapro::db {

namespace {

using Range = std::pair<size_t, size_t>;  // first and last code token

// Words that never name an alias after a table or a subquery.
bool IsClauseWord(const Token& t) {
  for (const char* word :
       {"WHERE",     "ON",      "JOIN",   "INNER",   "LEFT",   "RIGHT",  "FULL",      "CROSS",
        "OUTER",     "NATURAL", "GROUP",  "ORDER",   "HAVING", "LIMIT",  "UNION",     "EXCEPT",
        "INTERSECT", "SET",     "VALUES", "USING",   "WINDOW", "AS",     "RETURNING", "DEFAULT",
        "SELECT",    "FROM",    "END",    "INDEXED", "NOT",    "WHEN",   "THEN",      "ELSE",
        "AND",       "OR",      "IS",     "IN",      "LIKE",   "BETWEEN"})
    if (IsWord(t, word)) return true;
  return false;
}

// A quoted name loses its quotes and keeps its case, any other is upper-cased: abc and "ABC" are
// the same name here, "abc" is a different one.
std::string NameOf(const Token& t) {
  return t.Kind == TokenKind::QuotedIdent ? std::string(t.Text.substr(1, t.Text.size() - 2))
                                          : UpperAscii(t.Text);
}

// A table, a view, or a subquery whose select list gives the columns.
struct Source {
  // Set for a table or view and null for a subquery; it points at the lookup's own columns, which
  // must outlive the Typer.
  const TableColumns* table = nullptr;
  Range select{0, 0};  // the subquery's tokens
  TableColumns derived;
  // typed says that derived is complete; typing says that Columns is filling it right now, which
  // stops a query that reads itself from recursing without end.
  bool typed = false, typing = false;
};

// Ranges are inclusive at both ends and index into the token vector, which the Typer only refers
// to, so the vector must outlive it. The table lookup is also held by reference and is called only
// during construction; WrittenNames passes a temporary there, so later methods must not call it.
class Typer {
 public:
  Typer(const std::vector<Token>& tokens, const TableLookup& tables, const RoutineLookup& routines)
      : t_(tokens), tables_(tables), routines_(routines) {
    CollectSources();
  }

  // The items of the select list of the query in r: their expressions and names.
  struct Item {
    // The expression without its alias: for "A + 1 AS B" it covers "A + 1".
    Range expr{0, 0};
    std::string name;
    bool star = false;
    std::string qualifier;  // of "t.*"
    bool aliased = false;   // the name is an alias the statement gives
  };
  // For a WITH statement the queries in parentheses are passed over, so the list found is that of
  // the main SELECT. Reading stops at the first FROM outside parentheses, so in a UNION of queries
  // with a FROM the first branch gives the items.
  std::vector<Item> SelectItems(Range r) const {
    std::vector<Item> items;
    size_t k = r.first;
    for (int depth = 0; k <= r.second; k = NextCode(t_, k)) {  // the first SELECT at depth 0
      if (IsSymbol(t_, k, "(")) ++depth;
      if (IsSymbol(t_, k, ")")) --depth;
      if (depth == 0 && IsWord(t_[k], "SELECT")) break;
    }
    if (k > r.second) return items;
    k = NextCode(t_, k);
    if (k <= r.second && (IsWord(t_[k], "DISTINCT") || IsWord(t_[k], "ALL"))) k = NextCode(t_, k);
    size_t start = k;
    int depth = 0;
    for (;; k = NextCode(t_, k)) {
      // Only a FROM at depth 0 ends the list; one inside a scalar subquery or a call like
      // EXTRACT(YEAR FROM D) belongs to its item.
      const bool end = k > r.second || (depth == 0 && IsWord(t_[k], "FROM"));
      if (!end && IsSymbol(t_, k, "(")) ++depth;
      if (!end && IsSymbol(t_, k, ")")) --depth;
      if (end || (depth == 0 && IsSymbol(t_, k, ","))) {
        if (start < k) items.push_back(MakeItem({start, PrevCode(t_, k)}));
        if (end) break;
        start = NextCode(t_, k);
      }
    }
    return items;
  }

  // The type of the expression r: Date where it gives a date, else what its operand says
  // (Unknown when nothing does).
  FieldType TypeOf(Range r) const {
    // dates is the signed count of date terms. "D + 30" gives 1, a date; "D1 - D2" gives 1 - 1 =
    // 0, a number of days; "D1 - D2 + D3" gives 1 again, a date.
    int dates = 0, terms = 0;
    FieldType single = FieldType::Unknown;
    for (size_t k = r.first;;) {
      int sign = 1;
      // The + or - between two terms is also read here, since the loop comes back with k on it; "A
      // - -B" therefore counts B with a plus.
      while (k < r.second && IsSign(t_, k)) {
        if (t_[k].Text == "-") sign = -sign;
        k = NextCode(t_, k);
      }
      size_t end = OperandEnd(t_, k);
      if (end > r.second) return FieldType::Unknown;
      FieldType type = Operand({k, end});
      size_t next = NextCode(t_, end);
      // The factors' own types do not matter, and taking them in here keeps a date inside a
      // product out of the count of dates.
      while (next <= r.second && IsFactor(t_, next)) {  // a product is a number
        type = FieldType::Float;
        size_t factor = NextCode(t_, next);
        while (factor < r.second && IsSign(t_, factor)) factor = NextCode(t_, factor);
        if (factor > r.second) return FieldType::Unknown;
        end = OperandEnd(t_, factor);
        next = NextCode(t_, end);
      }
      ++terms;
      single = type;
      if (type == FieldType::Date) dates += sign;
      if (next > r.second) break;
      if (!IsSign(t_, next)) return FieldType::Unknown;  // a comparison, IS NULL, ...
      k = next;
    }
    // A single term keeps its type, while a sum of numbers stays Unknown: "QTD + 1" has two terms
    // and no date.
    if (terms == 1) return single;
    return dates == 1 ? FieldType::Date : FieldType::Unknown;  // date ± days; date - date
  }

  // The types of the columns of "q.*" where q is a subquery or a WITH query; Null when they
  // are not known (a table's come from its declaration).
  std::optional<std::vector<FieldType>> StarTypes(const std::string& qualifier) const {
    // A bare "*" has an empty qualifier, which no source is registered under, so it ends here as
    // not known. A star inside the subquery's own list does the same, as the number of its columns
    // is open.
    const auto it = names_.find(qualifier);
    if (it == names_.end() || !it->second || it->second->table) return std::nullopt;
    std::vector<FieldType> types;
    for (const Item& item : SelectItems(it->second->select)) {
      if (item.star) return std::nullopt;
      types.push_back(TypeOf(item.expr));
    }
    return types;
  }

  // The arguments of the call whose "(" is at `open`.
  std::vector<Range> Arguments(size_t open) const {
    // Commas count only outside nested parentheses and CASE ... END: NVL(A, F(B, C)) gives the two
    // ranges A and F(B, C). Empty parentheses give no range, because start is then the closing
    // one.
    std::vector<Range> args;
    const size_t close = Match(t_, open, true);
    size_t start = NextCode(t_, open);
    int depth = 0;
    for (size_t k = start; k <= close && k < t_.size(); k = NextCode(t_, k)) {
      if (k < close && (IsSymbol(t_, k, "(") || IsWord(t_[k], "CASE"))) ++depth;
      if (k < close && (IsSymbol(t_, k, ")") || IsWord(t_[k], "END"))) --depth;
      if (k == close || (depth == 0 && IsSymbol(t_, k, ","))) {
        if (start < k) args.push_back({start, PrevCode(t_, k)});
        start = NextCode(t_, k);
      }
    }
    return args;
  }

 private:
  Item MakeItem(Range r) const {
    Item item{r, "", false, "", false};
    const Token& last = t_[r.second];
    if (IsSymbol(t_, r.second, "*")) {
      item.star = true;
      if (r.second > r.first) item.qualifier = NameOf(t_[r.first]);
      return item;
    }
    // The clause word test keeps the END of a CASE from being taken as an alias, which would cut
    // it off the expression.
    if (r.second > r.first && IsWordToken(last) && !IsClauseWord(last)) {
      const size_t before = PrevCode(t_, r.second);
      if (IsWord(t_[before], "AS") && before > r.first) {
        item.expr = {r.first, PrevCode(t_, before)};
        item.name = NameOf(last);
        item.aliased = true;
        return item;
      }
      // An alias without AS must follow a finished operand. In "T.VALOR" the token before is a
      // dot, so VALOR stays part of the expression and only names the item.
      if (EndsOperand(t_[before]) && !IsSymbol(t_, before, ".")) {
        item.expr = {r.first, before};
        item.name = NameOf(last);
        item.aliased = true;
        return item;
      }
    }
    if (IsWordToken(last)) item.name = NameOf(last);  // a column: its own name
    return item;
  }

  // Tables and views named in the statement, with their aliases, and subqueries and WITH
  // queries by their names.
  void CollectSources() {
    for (size_t i = 0; i < t_.size(); i = NextCode(t_, i)) {
      if (!IsCode(t_[i])) continue;
      if (IsSymbol(t_, i, "(")) {
        // The scan then goes on inside the parentheses, so nested subqueries and their tables are
        // registered too. Scopes are not kept apart: all sources of the statement share one list.
        Subquery(i);
        continue;
      }
      // Parts of a dotted name and names of calls are not tables. Any other word the lookup knows
      // is taken as one, wherever it stands in the statement.
      if (!IsWordToken(t_[i]) || IsSymbol(t_, PrevCode(t_, i), ".")) continue;
      const size_t next = NextCode(t_, i);
      if (IsSymbol(t_, next, ".") || IsSymbol(t_, next, "(")) continue;
      const TableColumns* table = tables_(NameOf(t_[i]));
      if (!table) continue;
      sources_.push_back(Source{table, {0, 0}, {}, false, false});
      Name(NameOf(t_[i]), &sources_.back());
      const size_t alias = next < t_.size() && IsWord(t_[next], "AS") ? NextCode(t_, next) : next;
      if (alias < t_.size() && IsWordToken(t_[alias]) && !IsClauseWord(t_[alias]))
        Name(NameOf(t_[alias]), &sources_.back());
    }
  }

  // "(SELECT ...) alias" and "name AS [NOT] [MATERIALIZED] (SELECT ...)".
  void Subquery(size_t open) {
    const size_t first = NextCode(t_, open);
    if (first >= t_.size() || !(IsWord(t_[first], "SELECT") || IsWord(t_[first], "WITH"))) return;
    const size_t close = Match(t_, open, true);
    // Match gives back the opening position when nothing closes it, and there is then no range to
    // read.
    if (close == open) return;
    std::string name;
    size_t after = NextCode(t_, close);
    if (after < t_.size() && IsWord(t_[after], "AS")) after = NextCode(t_, after);
    if (after < t_.size() && IsWordToken(t_[after]) && !IsClauseWord(t_[after])) {
      name = NameOf(t_[after]);
    } else {
      // No alias follows, as in "WITH X AS (SELECT ...) SELECT", where the next word is a clause
      // word; the name is then looked for backwards, over [NOT] MATERIALIZED and AS. A subquery
      // without a name, such as the one in an IN, is not registered.
      size_t k = PrevCode(t_, open);
      while (k < t_.size() && (IsWord(t_[k], "MATERIALIZED") || IsWord(t_[k], "NOT")))
        k = PrevCode(t_, k);
      if (k < t_.size() && IsWord(t_[k], "AS")) {
        const size_t cte = PrevCode(t_, k);
        if (cte < t_.size() && IsWordToken(t_[cte])) name = NameOf(t_[cte]);
      }
    }
    if (name.empty()) return;
    sources_.push_back(Source{nullptr, {first, PrevCode(t_, close)}, {}, false, false});
    Name(name, &sources_.back());
  }

  // The same table may come twice under one name, as its columns are the same. Once a name is set
  // to null it stays null, whatever is added later.
  void Name(const std::string& name, Source* source) {
    const auto [it, added] = names_.emplace(name, source);
    if (!added && it->second != source &&
        !(it->second && it->second->table && it->second->table == source->table))
      it->second = nullptr;  // two different sources: the name types nothing
  }

  // Subqueries are typed at first use. While one is being typed, a lookup that comes back to it
  // sees only the columns found so far; in "(SELECT VENC FROM T) Q" the bare VENC thus gets its
  // type from T and not from the unfinished Q.
  const TableColumns* Columns(Source& s) const {
    if (s.table) return s.table;
    if (!s.typed && !s.typing) {
      s.typing = true;
      for (const Item& item : SelectItems(s.select))
        if (!item.star && !item.name.empty()) s.derived.emplace(item.name, TypeOf(item.expr));
      s.typing = false;
      s.typed = true;
    }
    return &s.derived;
  }

  FieldType Column(const std::string& qualifier, const std::string& column) const {
    if (!qualifier.empty()) {
      const auto it = names_.find(qualifier);
      if (it == names_.end() || !it->second) return FieldType::Unknown;
      const TableColumns* columns = Columns(*it->second);
      const auto c = columns->find(column);
      return c == columns->end() ? FieldType::Unknown : c->second;
    }
    std::optional<FieldType> found;  // a bare name: the sources that have it must agree
    for (Source& s : sources_) {
      const TableColumns* columns = Columns(s);
      const auto c = columns->find(column);
      if (c == columns->end()) continue;
      // An Unknown in one source also disagrees with a known type in another, so a bare name gets
      // a type only when every source that has it gives the same.
      if (found && *found != c->second) return FieldType::Unknown;
      found = c->second;
    }
    return found.value_or(FieldType::Unknown);
  }

  FieldType Operand(Range r) const {
    const Token& first = t_[r.first];
    if (IsSymbol(t_, r.first, "(")) {
      const size_t inner = NextCode(t_, r.first);
      // A scalar subquery is not typed; other parentheses take the type of what they hold.
      if (inner >= r.second || IsWord(t_[inner], "SELECT")) return FieldType::Unknown;
      return TypeOf({inner, PrevCode(t_, r.second)});
    }
    if (IsWord(first, "CASE")) return Case(r);
    if (!IsWordToken(first)) return FieldType::Unknown;
    // A name, a dotted name, or a call.
    std::vector<std::string> parts{NameOf(first)};
    size_t k = r.first;
    while (k + 2 <= r.second && IsSymbol(t_, k + 1, ".") && IsWordToken(t_[k + 2])) {
      k += 2;
      parts.push_back(NameOf(t_[k]));
    }
    const size_t open = NextCode(t_, k);
    // Only the last part of a dotted name decides how a call is typed.
    if (open <= r.second && IsSymbol(t_, open, "(")) return Call(parts.back(), Arguments(open));
    if (k != r.second || IsWord(first, "NULL")) return FieldType::Unknown;
    // Only the last two parts matter: S.T.C looks for column C in the source named T.
    return Column(parts.size() > 1 ? parts[parts.size() - 2] : "", parts.back());
  }

  // The first result of THEN / ELSE that has a type.
  FieldType Case(Range r) const {
    // THEN and ELSE count only at depth 0, so those of a nested CASE are left to its own call. In
    // "CASE WHEN X = 1 THEN NULL ELSE VENC END" the NULL gives Unknown and the type comes from
    // VENC.
    int depth = 0;
    for (size_t k = NextCode(t_, r.first); k < r.second; k = NextCode(t_, k)) {
      if (IsSymbol(t_, k, "(") || IsWord(t_[k], "CASE")) ++depth;
      if (IsSymbol(t_, k, ")") || IsWord(t_[k], "END")) --depth;
      if (depth != 0 || !(IsWord(t_[k], "THEN") || IsWord(t_[k], "ELSE"))) continue;
      const size_t start = NextCode(t_, k);
      size_t end = start;
      for (int inner = 0; end < r.second; end = NextCode(t_, end)) {
        if (IsSymbol(t_, end, "(") || IsWord(t_[end], "CASE")) ++inner;
        // The END that closes this CASE must not lower inner below 0, or the test that stops on it
        // would fail.
        if (IsSymbol(t_, end, ")") || (IsWord(t_[end], "END") && inner > 0)) --inner;
        if (inner == 0 && (IsWord(t_[end], "WHEN") || IsWord(t_[end], "ELSE") ||
                           (IsWord(t_[end], "END") && end == r.second)))
          break;
      }
      if (start >= end) continue;
      const FieldType type = TypeOf({start, PrevCode(t_, end)});
      if (type != FieldType::Unknown) return type;
    }
    return FieldType::Unknown;
  }

  // Tries up to count arguments, starting at from and moving by step; a from beyond the last
  // argument gives Unknown, so calls with too few arguments need no check of their own.
  FieldType FirstTyped(const std::vector<Range>& args, size_t from, size_t step,
                       size_t count) const {
    for (size_t k = from; k < args.size() && count > 0; k += step, --count) {
      const FieldType type = TypeOf(args[k]);
      if (type != FieldType::Unknown) return type;
    }
    return FieldType::Unknown;
  }

  FieldType Call(const std::string& name, const std::vector<Range>& args) const {
    constexpr size_t kAll = static_cast<size_t>(-1);
    for (const char* date : {"ADD_MONTHS", "LAST_DAY", "TO_DATE", "SYSDATE", "KAPRO_DATE"})
      if (name == date) return FieldType::Date;
    if (name == "NVL" || name == "COALESCE" || name == "IFNULL")
      return FirstTyped(args, 0, 1, kAll);
    for (const char* first : {"MAX", "MIN", "GREATEST", "LEAST", "NULLIF"})
      if (name == first) return FirstTyped(args, 0, 1, 1);
    // The first argument is only tested for Null; the second and third are the results.
    if (name == "NVL2") return FirstTyped(args, 1, 1, 2);
    if (name == "DECODE") {  // the results: every second argument from the third, the default
      // With six arguments the results are at 2 and 4 and the default at 5; with five there is no
      // default, as an odd count ends in a result.
      const FieldType type = FirstTyped(args, 2, 2, kAll);
      if (type != FieldType::Unknown || args.size() % 2 != 0) return type;
      return FirstTyped(args, args.size() - 1, 1, 1);
    }
    if (name == "TRUNC" || name == "ROUND") {
      const FieldType first = FirstTyped(args, 0, 1, 1);
      if (first == FieldType::Date) return FieldType::Date;
      if (IsNumber(first)) return FieldType::Float;
    }
    // A registered function that gives a number.
    if (routines_ && IsNumber(routines_(name))) return FieldType::Float;
    // A registered function that gives a date or a text also ends here, as only numbers are taken
    // from the lookup.
    return FieldType::Unknown;
  }

  static bool IsNumber(FieldType type) {
    return type == FieldType::Float || type == FieldType::Integer;
  }

  const std::vector<Token>& t_;
  const TableLookup& tables_;
  const RoutineLookup routines_;
  // A deque, because names_ keeps pointers to its elements and push_back does not move them; a
  // copied Typer would still point into the first one's sources. Mutable, because Columns fills in
  // types from const methods.
  mutable std::deque<Source> sources_;
  // Null marks a name that stands for two different sources.
  std::unordered_map<std::string, Source*> names_;
};

// The outer select list's items of a statement (none when it is no query).
std::vector<Typer::Item> OuterItems(const std::vector<Token>& tokens, const Typer& typer) {
  // The index before the first token wraps round to 0 when NextCode steps on, so leading comments
  // are passed over.
  const size_t first = NextCode(tokens, static_cast<size_t>(-1));
  if (first >= tokens.size() || !(IsWord(tokens[first], "SELECT") || IsWord(tokens[first], "WITH")))
    return {};
  return typer.SelectItems({first, PrevCode(tokens, tokens.size())});
}

// A concatenation is known by its mapped name KAPRO_CONCAT, so the SQL must have been mapped
// before; a plain "||" gets no marks.
bool IsDateSink(const std::vector<Token>& tokens, size_t i) {
  return (IsWord(tokens[i], "TO_CHAR") || IsWord(tokens[i], "KAPRO_CONCAT") ||
          IsWord(tokens[i], "KAPRO_LISTAGG")) &&
         IsSymbol(tokens, NextCode(tokens, i), "(");
}

}  // namespace

TypedSql TypeExpressions(const std::string& sql, const TableLookup& tables,
                         const RoutineLookup& routines) {
  const std::vector<Token> tokens = Tokenize(sql);
  Typer typer(tokens, tables, routines);
  TypedSql out;
  for (const auto& item : OuterItems(tokens, typer)) {
    if (!item.star) {
      out.Items.emplace_back(typer.TypeOf(item.expr));
    } else if (const auto types = typer.StarTypes(item.qualifier)) {
      // A star that can be resolved is replaced by its columns, so Items may be longer than the
      // written list; the others stay as one empty entry for ColumnTypes to widen.
      out.Items.insert(out.Items.end(), types->begin(), types->end());
    } else {
      out.Items.emplace_back(std::nullopt);
    }
  }
  // Dates handed to TO_CHAR without a picture, to a concatenation or to a LISTAGG are marked
  // as dates.
  std::vector<std::pair<size_t, const char*>> marks;  // byte offset, text to insert there
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!IsDateSink(tokens, i)) continue;
    const std::vector<Range> args = typer.Arguments(NextCode(tokens, i));
    if (IsWord(tokens[i], "TO_CHAR") && args.size() != 1) continue;
    for (const Range& arg : args) {
      if (typer.TypeOf(arg) != FieldType::Date) continue;
      const Token& last = tokens[arg.second];
      // The tokens are views into sql, so the distance from its start is the byte offset.
      marks.emplace_back(static_cast<size_t>(tokens[arg.first].Text.data() - sql.data()),
                         "KAPRO_DATE(");
      marks.emplace_back(static_cast<size_t>(last.Text.data() + last.Text.size() - sql.data()),
                         ")");
    }
  }
  out.Text = sql;
  // Inserting from the back keeps the smaller offsets valid. For "TO_CHAR(VENC)" the ")" goes in
  // at 12, then "KAPRO_DATE(" at 8, giving "TO_CHAR(KAPRO_DATE(VENC))".
  std::stable_sort(marks.begin(), marks.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [at, text] : marks) out.Text.insert(at, text);
  return out;
}

// Gives the source text of each item that has neither an alias nor a column's name, and an empty
// string for the others: "SELECT A, A + 1, B AS C" gives "", "A + 1", "". With a star in the list
// the result is empty, since positions would no longer match the columns.
std::vector<std::string> WrittenNames(const std::string& sql) {
  const std::vector<Token> tokens = Tokenize(sql);
  // No tables are needed, as only the items' extents and aliases are read, not their types.
  const Typer typer(tokens, [](const std::string&) { return nullptr; }, {});
  std::vector<std::string> names;
  for (const auto& item : OuterItems(tokens, typer)) {
    if (item.star) return {};
    // A column (a name, or names joined by dots) names itself.
    bool column = true;
    for (size_t k = item.expr.first; k <= item.expr.second && column; k = NextCode(tokens, k))
      column = IsWordToken(tokens[k]) || IsSymbol(tokens, k, ".");
    const Token& first = tokens[item.expr.first];
    const Token& last = tokens[item.expr.second];
    names.push_back(item.aliased || column
                        ? std::string()
                        : std::string(first.Text.data(),
                                      static_cast<size_t>(last.Text.data() + last.Text.size() -
                                                          first.Text.data())));
  }
  return names;
}

std::vector<FieldType> ColumnTypes(const std::vector<std::optional<FieldType>>& items,
                                   size_t columnCount) {
  // One star can take up whatever the other items leave, two could share it in several ways. The
  // result is therefore either empty or exactly columnCount long.
  const auto stars = static_cast<size_t>(std::count(items.begin(), items.end(), std::nullopt));
  if (stars > 1 || items.size() - stars > columnCount ||
      (stars == 0 && items.size() != columnCount))
    return {};
  std::vector<FieldType> types;
  // With a date, a star and a number over 5 columns, the star stands for 5 - 2 = 3 Unknown columns
  // between the two; it may also stand for none. The check above keeps this subtraction from
  // wrapping.
  for (const auto& item : items) {
    if (item)
      types.push_back(*item);
    else
      types.insert(types.end(), columnCount - (items.size() - 1), FieldType::Unknown);
  }
  return types;
}

}  // namespace kapro::db
