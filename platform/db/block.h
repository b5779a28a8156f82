#pragma once
// Anonymous blocks "BEGIN ... END;": calls of stored routines (with IN and OUT arguments),
// ":x := expression", DML statements, NULL, COMMIT, ROLLBACK and raise_application_error.
// The system's own logic (loops, conditions) is written in C++, never in a block.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/sql_lexer.h"

namespace kapro::db {

struct BlockArg {
  std::string Expr;  // expression text, empty for a bare parameter
  int Param = -1;    // index into the block's parameters for a bare ":x"
};

struct BlockStep {
  enum class Kind { Null, Commit, Rollback, Sql, Call, Assign, Raise };
  Kind kind = Kind::Null;
  std::string Text;     // Sql: the statement; Assign: the expression
  std::string Routine;  // Call: the name as written, upper-cased
  std::vector<BlockArg> Args;
  int Target = -1;  // Assign: the parameter receiving the value
};

struct Block {
  std::vector<BlockStep> Steps;
};

// True when the tokens are an anonymous block; fills `block`. `params` are the block's
// parameter names (ParamNames order). Raises EDatabaseError for a statement it cannot run.
bool ParseBlock(const std::vector<Token>& tokens, const std::vector<std::string>& params,
                const std::string& sql, Block& block);

using ModesOf = std::function<std::vector<ParamMode>(const std::string& routine)>;

// Runs the steps; OUT arguments of calls are written into `values`.
void RunBlock(Connection& conn, const Block& block, const std::vector<std::string>& params,
              std::vector<Variant>& values, const ModesOf& modesOf);

}  // namespace kapro::db
