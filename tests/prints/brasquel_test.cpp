#include <gtest/gtest.h>

#include <regex>

#include "platform/print/testing/golden.h"
#include "prints/outgoing/layouts.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// Invoice 5004 of the wholesaler (listed in `clausula_in`) with three titles numbered after it.
class Brasquel : public BaseNotasSaida {
 protected:
  Brasquel() {
    for (int k = 1; k <= 3; ++k) {
      const std::string id = std::to_string(500400 + k);
      conn->ExecSQL(
          "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
          "VALUES (" +
          id + ", 2, 5101, '5004-" + std::to_string(k) +
          "', 'DP', TO_DATE('18/12/2026', 'DD/MM/YYYY'), TO_DATE('18/0" + std::to_string(k) +
          "/2027', 'DD/MM/YYYY'), 143)");
      conn->ExecSQL(
          "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
          "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (" +
          id + ", " + id + ", 5004, 5004)");
    }
  }
  // The page with the local time of printing as zeros.
  std::string SemHora() {
    std::string texto = Impresso();
    const std::regex hora(R"(\d\d:\d\d:\d\d)");
    return std::regex_replace(texto, hora, "00:00:00");
  }
};

// The invoice's own number, the titles two to a line, the product row and the ICMS group's remark
// below it, the totals without a carrier, the stub; the invoice marked printed.
TEST_F(Brasquel, GoldenPage) {
  ASSERT_TRUE(Escolhe({5004}));
  ImprimeNotaSaidaBrasquel(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(SemHora(), GoldenSaida("brasquel_5004.txt")));
  EXPECT_EQ(Nota(5004), "I/5004");
}

// Eighteen rows and the remark: eighteen on the first page, the carried amount on line 39, the
// asterisks and the stub; the second page carries the amount and the remark. With forms numbered
// by hand the typed number prints and advances twice, and the invoice takes serie U.
TEST_F(Brasquel, ContinuedPagesAndTypedNumbers) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA, "
      "TIPO_UNIDADE_MEDIDA) SELECT SEQUENCIAL_ITEM_SAIDA + 1000, 5004, 5101, 1, 10, 42.9, 'KG', "
      "'P' FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA BETWEEN 500301 AND "
      "500314");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA, "
      "TIPO_UNIDADE_MEDIDA) SELECT SEQUENCIAL_ITEM_SAIDA + 2000, 5004, 5101, 1, 10, 42.9, 'KG', "
      "'P' FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA BETWEEN 500301 AND "
      "500303");
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1");
  ASSERT_TRUE(Escolhe({5004}, 700));
  ImprimeNotaSaidaBrasquel(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  ASSERT_EQ(servicos->printed[0].document.pages.size(), 2u);
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas.at(2).substr(123), "700");
  EXPECT_EQ(linhas.at(37).substr(4, 4), "5101");
  EXPECT_EQ(linhas.at(38).substr(27), "A TRANSPORTAR....    772,20");
  EXPECT_EQ(linhas.at(41).substr(13, 6), "******");
  EXPECT_EQ(linhas.at(62).substr(123), "700");
  const size_t p2 = 67;
  EXPECT_EQ(linhas.at(p2 + 20).substr(9), "DE TRANSPORTE .....  772,20");
  EXPECT_EQ(linhas.at(p2 + 22).substr(14, 16), "Base de calculo ");
  EXPECT_EQ(Nota(5004), "I/5004");
  EXPECT_EQ(Sql("SELECT SERIE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 5004"), "U");
  EXPECT_EQ(form->numero_nota_inicial, 702);
}

}  // namespace
}  // namespace kapro::teste
