/*
 * Parses a BEGIN ... END block from its tokens into a flat list of steps, and runs those steps in
 * order on a connection. ParseBlock splits the body at semicolons and ParseStep sorts out each
 * statement. RunBlock works on one array of values, indexed like params, which assignments and
 * calls write, so a later step sees what an earlier one stored. The parsed steps hold indexes into
 * params, so both halves need the same list in the same order.
 */
#include "platform/db/block.h"

#include "platform/db/dialect.h"

namespace kapro::db {

namespace {

// Leaves only the code tokens, so the parser can test them by position; Text keeps every token,
// for SQL that is to be run.
std::vector<Token> Code(const std::vector<Token>& tokens, size_t from, size_t to) {
  std::vector<Token> out;
  for (size_t i = from; i < to; ++i)
    if (IsCode(tokens[i])) out.push_back(tokens[i]);
  return out;
}

std::string Text(const std::vector<Token>& tokens, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) s += tokens[i].Text;
  return s;
}

bool Sym(const Token& t, std::string_view s) {
  return t.Kind == TokenKind::Symbol && t.Text == s;
}

// Splits [from, to) at top-level occurrences of `sep`.
std::vector<std::pair<size_t, size_t>> Split(const std::vector<Token>& tokens, size_t from,
                                             size_t to, std::string_view sep) {
  // Split at ",", "F(1, 2), 3" gives the ranges "F(1, 2)" and " 3", as the inner comma is at depth
  // 1. The last range is added even when empty, so there is at least one.
  std::vector<std::pair<size_t, size_t>> parts;
  int depth = 0;
  size_t start = from;
  for (size_t i = from; i < to; ++i) {
    if (Sym(tokens[i], "(")) ++depth;
    if (Sym(tokens[i], ")")) --depth;
    if (depth == 0 && Sym(tokens[i], sep)) {
      parts.emplace_back(start, i);
      start = i + 1;
    }
  }
  parts.emplace_back(start, to);
  return parts;
}

[[noreturn]] void Unsupported(const std::string& what, const std::string& sql) {
  throw EDatabaseError("Comando não suportado num bloco: " + what, 0, sql);
}

BlockArg Arg(const std::vector<Token>& tokens, size_t from, size_t to,
             const std::vector<std::string>& params) {
  const std::vector<Token> code = Code(tokens, from, to);
  // A lone parameter keeps its index, so that a call can write an OUT value back into it. Anything
  // else stays as SQL text with -1.
  if (code.size() == 1 && code[0].Kind == TokenKind::Param)
    return {"", FindName(params, code[0].Text.substr(1))};
  return {Text(tokens, from, to), -1};
}

BlockStep ParseStep(const std::vector<Token>& tokens, size_t from, size_t to,
                    const std::vector<std::string>& params, const std::string& sql) {
  const std::vector<Token> code = Code(tokens, from, to);
  BlockStep step;
  // There is a first token, because ParseBlock skips ranges without code.
  const Token& first = code[0];
  if (code.size() == 1 && IsWord(first, "NULL")) return step;
  if (IsWord(first, "COMMIT")) {
    step.kind = BlockStep::Kind::Commit;
    return step;
  }
  if (IsWord(first, "ROLLBACK")) {
    step.kind = BlockStep::Kind::Rollback;
    return step;
  }
  for (const char* dml : {"INSERT", "UPDATE", "DELETE", "MERGE", "SELECT"}) {
    if (IsWord(first, dml)) {
      step.kind = BlockStep::Kind::Sql;
      step.Text = Text(tokens, from, to);
      return step;
    }
  }
  // More than two code tokens means a target, the sign and some expression. The loop below finds
  // the sign again among all the tokens, where blanks and comments shift the positions.
  if (first.Kind == TokenKind::Param && code.size() > 2 && Sym(code[1], ":=")) {
    step.kind = BlockStep::Kind::Assign;
    step.Target = FindName(params, first.Text.substr(1));
    size_t i = from;
    while (!Sym(tokens[i], ":=")) ++i;
    step.Text = Text(tokens, i + 1, to);
    return step;
  }
  // A call: name(.name)* [ ( args ) ]
  size_t i = from;
  while (!IsCode(tokens[i])) ++i;
  std::string name;
  while (i < to && (tokens[i].Kind == TokenKind::Ident || Sym(tokens[i], "."))) {
    name += UpperAscii(tokens[i].Text);
    ++i;
  }
  if (name.empty()) Unsupported(Text(tokens, from, to), sql);
  while (i < to && !IsCode(tokens[i])) ++i;
  if (i < to) {
    // Ends one past the last ")" of the step, or at i when there is none, which the next test
    // refuses. For "P()" it is i + 2, which passes.
    size_t close = to;
    while (close > i && !Sym(tokens[close - 1], ")")) --close;
    if (!Sym(tokens[i], "(") || close <= i + 1) Unsupported(Text(tokens, from, to), sql);
    // Split would return one empty range for "()", and that must not become an argument.
    if (!Code(tokens, i + 1, close - 1).empty())
      for (auto [a, b] : Split(tokens, i + 1, close - 1, ","))
        step.Args.push_back(Arg(tokens, a, b, params));
  }
  step.kind = name == "RAISE_APPLICATION_ERROR" ? BlockStep::Kind::Raise : BlockStep::Kind::Call;
  step.Routine = std::move(name);
  return step;
}

// The values of expression arguments, evaluated in one SELECT with the block's parameters.
std::vector<Variant> Evaluate(Connection& conn, const std::vector<BlockArg>& args,
                              const std::vector<std::string>& params,
                              const std::vector<Variant>& values) {
  std::vector<Variant> out(args.size());
  std::string select;
  // For (:A, 1 + 2, :B, 5) slots 0 and 2 come straight from values, and one SELECT of "1 + 2" and
  // "5" has its columns 0 and 1 put into slots 1 and 3 by the last loop.
  for (size_t k = 0; k < args.size(); ++k) {
    if (args[k].Param >= 0) {
      out[k] = values[args[k].Param];
    } else {
      select += select.empty() ? "SELECT " : ", ";
      select += args[k].Expr;
    }
  }
  if (select.empty()) return out;
  auto st = conn.Prepare(select + " FROM DUAL");
  for (int p = 0; p < st->ParamCount(); ++p)
    st->SetParam(p, values[FindName(params, st->ParamName(p))]);
  st->Execute();
  st->Next();
  int column = 0;
  for (size_t k = 0; k < args.size(); ++k)
    if (args[k].Param < 0) out[k] = st->Value(column++);
  return out;
}

}  // namespace

// False means that this is no block (no code, or a first word other than BEGIN) and leaves block
// as it was. A block that starts but cannot be parsed throws.
bool ParseBlock(const std::vector<Token>& tokens, const std::vector<std::string>& params,
                const std::string& sql, Block& block) {
  size_t begin = 0;
  while (begin < tokens.size() && !IsCode(tokens[begin])) ++begin;
  if (begin == tokens.size()) return false;
  if (IsWord(tokens[begin], "DECLARE")) Unsupported("DECLARE", sql);
  if (!IsWord(tokens[begin], "BEGIN")) return false;
  // The last code tokens are END and an optional ";".
  size_t end = tokens.size();
  while (end > begin && (!IsCode(tokens[end - 1]) || Sym(tokens[end - 1], ";"))) --end;
  if (end <= begin + 1 || !IsWord(tokens[end - 1], "END")) Unsupported("block without END", sql);
  for (auto [a, b] : Split(tokens, begin + 1, end - 1, ";")) {
    // The ";" before END leaves a blank range behind it, which Split returns too.
    if (Code(tokens, a, b).empty()) continue;
    block.Steps.push_back(ParseStep(tokens, a, b, params, sql));
  }
  return true;
}

void RunBlock(Connection& conn, const Block& block, const std::vector<std::string>& params,
              std::vector<Variant>& values, const ModesOf& modesOf) {
  for (const BlockStep& step : block.Steps) {
    switch (step.kind) {
      case BlockStep::Kind::Null:
        break;
      case BlockStep::Kind::Commit:
        conn.Commit();
        break;
      case BlockStep::Kind::Rollback:
        conn.Rollback();
        break;
      case BlockStep::Kind::Sql: {
        auto st = conn.Prepare(step.Text);
        for (int p = 0; p < st->ParamCount(); ++p)
          st->SetParam(p, values[FindName(params, st->ParamName(p))]);
        st->Execute();
        break;
      }
      case BlockStep::Kind::Assign:
        // The expression is evaluated before the target is written, so :A := :A + 1 with 4 in A
        // stores 5.
        values[step.Target] = Evaluate(conn, {BlockArg{step.Text, -1}}, params, values)[0];
        break;
      case BlockStep::Kind::Raise: {
        const std::vector<Variant> args = Evaluate(conn, step.Args, params, values);
        if (args.size() < 2)
          throw EDatabaseError("raise_application_error precisa de um código e de um texto");
        RaiseApplicationError(static_cast<int>(args[0].AsInteger()), args[1].AsString());
      }
      case BlockStep::Kind::Call: {
        std::vector<Variant> args = Evaluate(conn, step.Args, params, values);
        conn.CallRoutine(step.Routine, args);
        const std::vector<ParamMode> modes = modesOf(step.Routine);
        // Only an argument that is a lone parameter has a place for its OUT value; an expression
        // has Param -1 and its result is dropped. Arguments beyond the known modes are not copied
        // back.
        for (size_t k = 0; k < step.Args.size() && k < modes.size(); ++k)
          if (modes[k] != ParamMode::In && step.Args[k].Param >= 0)
            values[step.Args[k].Param] = args[k];
        break;
      }
    }
  }
}

}  // namespace kapro::db
