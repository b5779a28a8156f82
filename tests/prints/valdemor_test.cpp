#include <gtest/gtest.h>

#include "platform/print/testing/golden.h"
#include "prints/outgoing/layouts.h"
#include "tests/database/parametros_vendas.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// Company 1's fiscal seal and ICMS summary.
class Valdemor : public BaseNotasSaida {
 protected:
  Valdemor() {
    database::testing::ParametrosVendas(
        *conn, 1, "IMPRIME_FRETE_NOTA, PERCENTUAL_BASE, UTILIZA_SELO_FISCAL", "0, 0, 1");
  }
};

// The company's next number, the state registration in its state's mask, the items in entry
// order, the remarks wrapped from line 34, the totals, the kind of volumes "DIVERSOS" after an
// item of several units, the ICMS summary and the foot; the invoice numbered through
// Q_Atualiza_Nota.
TEST_F(Valdemor, GoldenPage) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaValdemor(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("valdemor_5001.txt")));
  EXPECT_EQ(Nota(5001), "I/7001");
}

// Every invoice takes a number, a reprint too; a typed number advances per invoice; the rows'
// count places the remarks (ten rows: the line after the last); a cancelled dialog writes nothing.
TEST_F(Valdemor, NumbersAndRemarkLine) {
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 5002");
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1");
  ASSERT_TRUE(Escolhe({5001, 5002}, 300));
  ImprimeNotaSaidaValdemor(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  ASSERT_EQ(servicos->printed[0].document.pages.size(), 2u);
  EXPECT_EQ(Nota(5001), "I/300");
  EXPECT_EQ(Nota(5002), "I/301");
  EXPECT_EQ(form->numero_nota_inicial, 302);

  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = 'Corpo' WHERE SEQUENCIAL_NOTA_SAIDA = "
      "5003");
  conn->ExecSQL("DELETE FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA > 500310");
  ASSERT_TRUE(Escolhe({5003}, 400));
  ImprimeNotaSaidaValdemor(*conn, *form);
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas.at(32), std::string(10, ' ') + "Corpo");

  ASSERT_TRUE(Escolhe({5001}, 500));
  form->confirmaDialogo = false;
  ImprimeNotaSaidaValdemor(*conn, *form);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_EQ(Nota(5001), "I/300");
}

// The body remark is wrapped at its blanks into lines of 61 from line 34, column 11; a word
// longer than a line stays whole on a line of its own.
TEST_F(Valdemor, ALongWordOfTheRemarkStaysWhole) {
  const std::string palavra = "REF:" + std::string(66, '9');
  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = 'CONFORME PEDIDO " + palavra +
                " ENTREGA IMEDIATA' WHERE SEQUENCIAL_NOTA_SAIDA = 5001");
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaValdemor(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas.at(33), std::string(10, ' ') + "CONFORME PEDIDO");
  EXPECT_EQ(linhas.at(34), std::string(10, ' ') + palavra);
  EXPECT_EQ(linhas.at(35).substr(0, 26), std::string(10, ' ') + "ENTREGA IMEDIATA");
}

}  // namespace
}  // namespace kapro::teste
