/*
 * Runs one more SQL script over the base fixture's database, at a fixed date, and adds a query
 * that returns a single value as text.
 */
#pragma once
// The receivables database of 10/03/2025 with the settlement rows of
// tests/receivables/fixtures/liquidacao.sql.
#include <filesystem>
#include <string>
#include <vector>

#include "core/textfile.h"
#include "platform/db/sql_lexer.h"
#include "tests/receivables/base_receber.h"

namespace kapro::teste {

inline const TDateTime kHojeLiquidacao = EncodeDate(2025, 3, 10);

struct BaseLiquidacao : BaseReceber {
  BaseLiquidacao() : BaseReceber(kHojeLiquidacao) {
    const std::filesystem::path p =
        std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/receivables/fixtures/liquidacao.sql";
    for (const std::string& c : db::SplitStatements(ReadFileBytes(p))) Conn->ExecSQL(c);
  }
  // NULL and empty values both come back as "", so a test cannot tell the two apart here.
  std::string Texto(const std::string& sql, const std::vector<Variant>& p = {}) {
    const Variant v = Conn->SelectValue(sql, p);
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }
};

}  // namespace kapro::teste
