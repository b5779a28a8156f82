#include <gtest/gtest.h>

#include "platform/print/testing/golden.h"
#include "prints/outgoing/layouts.h"
#include "tests/database/parametros_vendas.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// Company 1 numbering its invoices with serie G, its fiscal seal, a reduced ICMS base on the
// products' treatment and the order's representative.
class Gelvaro : public BaseNotasSaida {
 protected:
  Gelvaro() {
    for (const char* sql : {
             "UPDATE KAPRO_VEN.ITEM_GRUPO_ICMS SET REDUCAO = 20",
             "UPDATE KAPRO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 5101 WHERE SEQUENCIAL_PEDIDO = "
             "5001",
             "UPDATE KAPRO_FIN.CLIENTE SET NOME_FANTAZIA = 'CARNES SAO JOSE' WHERE CODIGO_CLIENTE "
             "= 5101",
         })
      conn->ExecSQL(sql);
    database::testing::ParametrosVendas(
        *conn, 1, "IMPRIME_FRETE_NOTA, SERIE, CONTROLA_NUMERACAO_NOTA, UTILIZA_SELO_FISCAL",
        "0, 'G', 1, 1");
  }
  std::string Serie(int id) {
    return Sql("SELECT SERIE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = " +
               std::to_string(id));
  }
};

// The stored number on the billing type's queue, the preview the layout switches on: the header
// with the time and the seal, three installments a line, the product, discount and remark rows,
// the reduced base, the tax remark in pieces, the totals and seller, the classifications, the
// foot line; a preview marks nothing, a print marks the invoice with the company's serie.
TEST_F(Gelvaro, GoldenPageAndMark) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaGelvaro(*conn, *form);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("gelvaro_5001.txt")));
  EXPECT_EQ(form->Componente(0).PortaComunicacao, "notas_vendas");
  EXPECT_EQ(Nota(5001), "N/5001");

  ASSERT_TRUE(Escolhe({5001}));
  servicos->setupAnswers.push_back(print::SetupChoice{"notas_vendas", 1, false});
  ImprimeNotaSaidaGelvaro(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(Nota(5001), "I/5001");
  EXPECT_EQ(Serie(5001), "G");
}

// Pranol: the header with the time, two installments a line, the rows of the general statement
// (the ICMS group's remark among them), the totals, the classifications and the foot line.
TEST_F(Gelvaro, PranolGoldenPage) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaPranol(*conn, *form);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("pranol_5001.txt")));
}

// Pranol's header repeats on a continued page with the server's time of that page.
TEST_F(Gelvaro, PranolContinuedPageTakesItsOwnTime) {
  auto segundos = std::make_shared<int>(0);
  conn->SetClock([segundos] { return EncodeDateTime({2026, 12, 18}, {14, 30, (*segundos)++, 0}); });
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA, "
      "TIPO_UNIDADE_MEDIDA) SELECT SEQUENCIAL_ITEM_SAIDA * 10 + K.N, 5001, SEQUENCIAL_PRODUTO, 1, "
      "10, 10, 'KG', 'P' FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO, (SELECT 1 AS N FROM DUAL UNION ALL "
      "SELECT 2 FROM DUAL UNION ALL SELECT 3 FROM DUAL UNION ALL SELECT 4 FROM DUAL UNION "
      "ALL SELECT 5 FROM DUAL UNION ALL SELECT 6 FROM DUAL) K "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 5001");
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaPranol(*conn, *form);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  ASSERT_EQ(servicos->previewed[0].document.pages.size(), 2u);
  const auto linhas = print::Linhas(Impresso());
  const size_t pagina = 97;  // 96 lines and the form feed
  const std::string primeira = linhas.at(19).substr(151, 8);
  const std::string segunda = linhas.at(pagina + 19).substr(151, 8);
  EXPECT_EQ(primeira.substr(0, 6), "14:30:");
  EXPECT_EQ(segunda.substr(0, 6), "14:30:");
  EXPECT_GT(segunda, primeira);
}

// Twelve rows on the Gelvaro form: eleven on the first page, the carried amount, the asterisks
// and "Folha 01 / 02 - Continua..."; the carry line on the second page and the twelfth row below
// it, the legal text and "Folha 02 / 02". Without a serie the invoice is marked with serie 1.
TEST_F(Gelvaro, ContinuedPages) {
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET CONTROLA_NUMERACAO_NOTA = 0");
  ASSERT_TRUE(Escolhe({5003}));
  servicos->setupAnswers.push_back(print::SetupChoice{"notas_vendas", 1, false});
  ImprimeNotaSaidaGelvaro(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  ASSERT_EQ(servicos->printed[0].document.pages.size(), 2u);
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas.at(35).substr(7, 13), "A TRANSPORTAR");
  EXPECT_EQ(linhas.at(35).substr(66), "4.719,00");
  EXPECT_EQ(linhas.at(46).substr(1, 10), std::string(10, '*'));
  EXPECT_EQ(linhas.at(64).substr(12), "Folha 01 / 02 - Continua...");
  const size_t p2 = 73;
  EXPECT_EQ(linhas.at(p2 + 24).substr(7, 13), "DE TRANSPORTE");
  EXPECT_EQ(linhas.at(p2 + 24).substr(66), "4.719,00");
  EXPECT_EQ(linhas.at(p2 + 25).substr(2, 4), "5101");
  EXPECT_EQ(linhas.at(p2 + 17).find("14:30:05"), std::string::npos);
  EXPECT_EQ(linhas.at(p2 + 36).substr(7),
            "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32");
  EXPECT_EQ(linhas.at(p2 + 64).substr(12), "Folha 02 / 02");
  EXPECT_EQ(Nota(5003), "I/5003");
  EXPECT_EQ(Serie(5003), "1");
}

}  // namespace
}  // namespace kapro::teste
