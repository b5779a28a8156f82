// The promissory note: its texts, due date, amount in words over its two lines and the titles
// it stands for, compared in the report's text output with a page written from its layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/db/clausula_in.h"
#include "platform/print/testing/golden.h"
#include "receivables/settlement/U_RRelatorioNotaPromissoria.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/receivables/base_liquidacao.h"

namespace kapro::teste {
namespace {

TEST(NotaPromissoria, TextosDataValorPorExtensoETitulosLigados) {
  EnsureQtApp();
  BaseLiquidacao base;
  db::Connection& c = *base.Conn;
  // Two notes: 6201 stands for two settled titles, 6202 for none.
  for (auto [chave, numero, valor] :
       {std::tuple{6201, "NP-1", 1250.50}, std::tuple{6202, "NP-2", 80.0}})
    c.ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, ORIGEM) VALUES (:K, 1, 1, 6001, :N, 'NPR', TO_DATE('10/03/2025', "
        "'DD/MM/YYYY'), TO_DATE('05/03/2026', 'DD/MM/YYYY'), :V, 'D')",
        {Variant(chave), Variant(numero), Variant(valor)});
  for (auto [id, titulo, liquido] : {std::tuple{71, 6101, 107.0}, std::tuple{72, 6102, 49.0}}) {
    c.ExecSQL(
        "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, "
        "SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_LIQUIDO) VALUES (:I, :T, SYSDATE, :L)",
        {Variant(id), Variant(titulo), Variant(liquido)});
    c.ExecSQL(
        "INSERT INTO KAPRO_FIN.LINK_RECEBIMENTO_NOTA (SEQUENCIAL_TITULO_RECEBER, "
        "ID_RECEBIMENTO_TITULO) VALUES (6201, :I)",
        {Variant(id)});
  }
  LimpaClausulaIn(c, 0);
  InsereClausulaIn(c, 0, Variant(6201.0));
  InsereClausulaIn(c, 0, Variant(6202.0));
  TF_RRelatorioNotaPromissoria relatorio(c);
  relatorio.AbreRelatorio();
  ASSERT_EQ(relatorio.Prepare(), 2);
  EXPECT_TRUE(print::MatchesGolden(
      relatorio.Pages()[0].Text() + "--\n" + relatorio.Pages()[1].Text(),
      std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/receivables/golden/nota_promissoria.txt"));
}

TEST(NotaPromissoria, DuasLinhasPorExtenso) {
  EnsureQtApp();
  const print::ReportFont f{"DejaVu Sans", 10};
  // A short text stays on the first line; each line ends in " *" to the edge.
  auto [a, b] = TF_RRelatorioNotaPromissoria::DuasLinhas("oitenta reais", 100, f);
  EXPECT_EQ(a.substr(0, 15), "oitenta reais *");
  EXPECT_EQ(b.substr(0, 3), " * ");
  // A long one breaks between words.
  auto [c, d] = TF_RRelatorioNotaPromissoria::DuasLinhas(
      "novecentos e noventa e nove mil novecentos e noventa e nove reais e noventa e nove "
      "centavos",
      60, f);
  EXPECT_LE(print::TextWidth(c.substr(0, c.find(" *")), f), 60);
  EXPECT_NE(d.substr(0, 2), " *");
}

}  // namespace
}  // namespace kapro::teste
