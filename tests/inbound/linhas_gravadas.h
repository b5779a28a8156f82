#pragma once
// What the import tests share: the hand-written documents and golden tables of the source
// tree, and the rows a test wrote as text lines to compare with them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/format.h"
#include "platform/db/connection.h"

namespace kapro::entrada::testing {

// The rows both import fixtures load first: the company that receives the documents, their
// supplier 100 and their carrier 200 (whose entities' ids differ from their supplier codes),
// and the units of measure KG, CX and UN.
inline const char* const kCadastrosComuns[] = {
    "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF) VALUES (1, "
    "'COMPANHIA DEMO', '98765432000110', 'MS')",
    "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA, CPF_CNPJ, UF) VALUES (10, "
    "'FRIGORIFICO PAULISTA LTDA', 1, '12345678000195', 'SP')",
    "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, UF, ID_ENTIDADE) "
    "VALUES (100, 'FRIGORIFICO PAULISTA LTDA', '12345678000195', 'SP', 10)",
    "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA, CPF_CNPJ, UF) VALUES (20, "
    "'TRANSPORTES RAPIDO LTDA', 1, '11222333000181', 'SP')",
    "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, UF, ID_ENTIDADE) "
    "VALUES (200, 'TRANSPORTES RAPIDO LTDA', '11222333000181', 'SP', 20)",
    "INSERT INTO KAPRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', "
    "'QUILO')",
    "INSERT INTO KAPRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', "
    "'CAIXA')",
    "INSERT INTO KAPRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', "
    "'UNIDADE')",
};

// A file of tests/inbound/fixtures/importacao, or of tests/inbound/golden with "golden/".
inline std::string Fixture(const std::string& nome) {
  const std::string pasta =
      nome.starts_with("golden/") ? "/tests/inbound/" : "/tests/inbound/fixtures/importacao/";
  std::ifstream f(std::string(KAPRO_SOURCE_DIR) + pasta + nome, std::ios::binary);
  EXPECT_TRUE(f.good()) << nome;
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Rows of a table ("SCHEMA.TABLE") as "TABLE|COL=value|..." lines: numbers without trailing
// zeros, dates dd/mm/yyyy, NULL for null.
inline std::string LinhasGravadas(db::Connection& conn, const std::string& tabela,
                                  const std::string& colunas, const std::string& ordem,
                                  const std::string& condicao = "1 = 1") {
  auto st = conn.Prepare("SELECT " + colunas + " FROM " + tabela + " WHERE " + condicao +
                         " ORDER BY " + ordem);
  st->Execute();
  const std::string nome = tabela.substr(tabela.find('.') + 1);
  std::string r;
  while (st->Next()) {
    r += nome;
    for (int c = 0; c < st->ColumnCount(); ++c) {
      r += "|" + st->ColumnAt(c).Name + "=";
      const Variant v = st->Value(c);
      if (v.IsNull()) {
        r += "NULL";
      } else if (st->ColumnAt(c).Type == db::FieldType::Date) {
        r += FormatDateTime("dd/mm/yyyy", v.AsDateTime());
      } else if (st->ColumnAt(c).Type == db::FieldType::Integer ||
                 st->ColumnAt(c).Type == db::FieldType::Float) {
        char b[64];
        std::snprintf(b, sizeof b, "%.6f", v.AsFloat());
        std::string n = b;
        while (n.back() == '0') n.pop_back();
        if (n.back() == '.') n.pop_back();
        r += n;
      } else {
        r += v.AsString();
      }
    }
    r += "\n";
  }
  st->Close();
  return r;
}

}  // namespace kapro::entrada::testing
