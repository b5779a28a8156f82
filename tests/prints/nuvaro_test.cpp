#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "platform/print/testing/golden.h"
#include "prints/outgoing/layouts.h"
#include "tests/database/parametros_vendas.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// Company 1 prints the fiscal seal and its ICMS summary.
class Nuvaro : public BaseNotasSaida {
 protected:
  Nuvaro() {
    database::testing::ParametrosVendas(*conn, 1, "UTILIZA_SELO_FISCAL, IMPRIME_FRETE_NOTA, SERIE",
                                        "1, 0, 'U'");
  }
  std::string Serie(int id) {
    return Sql("SELECT SERIE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = " +
               std::to_string(id));
  }
};

// The stored number, the products by code, the discount and the body remark after them, the
// tax remark, the ICMS summary and the classifications; the invoice marked with serie "1".
TEST_F(Nuvaro, GoldenPage) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaNuvaro(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("nuvaro_5001.txt")));
  EXPECT_EQ(Nota(5001), "I/5001");
  EXPECT_EQ(Serie(5001), "1");
  EXPECT_EQ(Sql("SELECT SEQUENCIA_NOTA FROM KAPRO_MAT.NOTA_SAIDA_SEQUENCIA "
                "WHERE CODIGO_EMPRESA = 1"),
            "7000");
  EXPECT_EQ(Sql("SELECT MIN(NUMERO_TITULO) FROM KAPRO_FIN.TITULO_RECEBER"), "5001-1");
}

// Eighteen rows: seventeen on the first page, the amount carried to the second page, the
// sheet lines on both.
TEST_F(Nuvaro, ContinuedInvoiceGoldenPages) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA, "
      "TIPO_UNIDADE_MEDIDA) SELECT SEQUENCIAL_ITEM_SAIDA + 4, 5003, 5101, 1, 10, 42.9, 'KG', 'P' "
      "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA BETWEEN 500311 AND 500314");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET PESO_BRUTO = 190, PESO_LIQUIDO = 180 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 5003");
  ASSERT_TRUE(Escolhe({5003}));
  ImprimeNotaSaidaNuvaro(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("nuvaro_5003.txt")));
}

// A customer abroad: zeros and ISENTO, the order's remark in pieces of 79 where the summary
// would be; the company's serie when it numbers its forms; each invoice its own document.
TEST_F(Nuvaro, ForeignCustomerAndCompanySerie) {
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET CONTROLA_NUMERACAO_NOTA = 1");
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET OBSERVACAO_NOTA = '" + std::string(79, 'a') +
                std::string(10, 'b') + "' WHERE SEQUENCIAL_PEDIDO = 5006");
  ASSERT_TRUE(Escolhe({5006, 5002}));
  ImprimeNotaSaidaNuvaro(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 2u);
  EXPECT_EQ(Serie(5002), "U");
  EXPECT_EQ(Serie(5006), "U");
  const auto linhas = print::Linhas(servicos->printed[1].Text());
  EXPECT_EQ(linhas.at(10).substr(103, 18), "00.000.000/0000-00");
  EXPECT_EQ(linhas.at(14).substr(105), "ISENTO");
  EXPECT_EQ(linhas.at(53), std::string(79, 'a'));
  EXPECT_EQ(linhas.at(54), std::string(10, 'b'));
}

// The ESC/P stream up to the form number: the mark in 12 cpi on the 20 cpi page, the head set
// back to the page's grid after it, the stored number expanded.
TEST_F(Nuvaro, EscP) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaNuvaro(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const std::string esc = "\x1B";
  const std::string esperado = esc + "@" + esc + "2" + esc + "C" + "\x42" + "\r\n\r\n" + esc +
                               "M\x0F" + std::string(102, ' ') + "\x12" + "XX" + esc + "$\x38\x01" +
                               "\x0F" + std::string(39, ' ') + esc + "W\x01" + "005001\r\n";
  EXPECT_EQ(servicos->printed[0].EscP().substr(0, esperado.size()), esperado);
}

// A cancelled dialog prints and writes nothing; a preview writes nothing either.
TEST_F(Nuvaro, CancelAndPreviewWriteNothing) {
  ASSERT_TRUE(Escolhe({5001}));
  form->confirmaDialogo = false;
  ImprimeNotaSaidaNuvaro(*conn, *form);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_TRUE(servicos->previewed.empty());

  ASSERT_TRUE(Escolhe({5001}));
  form->Componente(0).OpcoesPreview.Preview = true;
  ImprimeNotaSaidaNuvaro(*conn, *form);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  EXPECT_EQ(Nota(5001), "N/5001");
}

// An error on the second invoice leaves the first printed and marked, the rest untouched.
TEST_F(Nuvaro, InterruptedRunKeepsEarlierInvoices) {
  conn->ExecSQL(
      "CREATE TRIGGER FALHA_5002 BEFORE UPDATE ON KAPRO_MAT.NOTA_SAIDA "
      "WHEN NEW.SEQUENCIAL_NOTA_SAIDA = 5002 BEGIN SELECT RAISE(ABORT, 'falha'); END");
  ASSERT_TRUE(Escolhe({5001, 5002, 5006}));
  EXPECT_THROW(ImprimeNotaSaidaNuvaro(*conn, *form), EDatabaseError);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(Nota(5001), "I/5001");
  EXPECT_EQ(Nota(5002), "N/5002");
  EXPECT_EQ(Nota(5006), "N/5006");
  EXPECT_FALSE(form->Componente(0).Aberto());
}

}  // namespace
}  // namespace kapro::teste
