#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "platform/print/testing/golden.h"
#include "prints/outgoing/layouts.h"
#include "tests/database/parametros_vendas.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// Company 1 prints the fiscal seal and leaves the freight to the destination's price.
class Polvane : public BaseNotasSaida {
 protected:
  Polvane() {
    database::testing::ParametrosVendas(*conn, 1, "UTILIZA_SELO_FISCAL, IMPRIME_FRETE_NOTA",
                                        "1, 0");
  }
  // The lines of the last document printed.
  std::vector<std::string> Linhas() const { return print::Linhas(Impresso()); }
};

TEST_F(Polvane, GoldenPage) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaPolvane(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("polvane_5001.txt")));
  EXPECT_EQ(Nota(5001), "I/7001");
  EXPECT_EQ(Sql("SELECT SERIE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 5001"), "1");
  EXPECT_EQ(Sql("SELECT MIN(T.NUMERO_TITULO) FROM KAPRO_FIN.TITULO_RECEBER T "
                "WHERE T.SEQUENCIAL_TITULO_RECEBER = 500101"),
            "7001-1");
}

// The ESC/P stream up to the form number: 6 lines per inch, the 66-line form in 12 cpi, the
// header's normal set in 10 cpi, the head set back to the 12 cpi grid after the mark.
TEST_F(Polvane, EscP) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaPolvane(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const std::string esc = "\x1B";
  const std::string esperado = esc + "@" + esc + "2" + esc + "C" + "\x42" + "\r\n\r\n" + esc + "M" +
                               std::string(59, ' ') + esc + "P" + "XX" + esc + "$\x31\x01" + esc +
                               "M" + std::string(24, ' ') + esc + "P" + "007001\r\n";
  EXPECT_EQ(servicos->printed[0].EscP().substr(0, esperado.size()), esperado);
}

// The norte form, its due dates for an order collected in portfolio.
TEST_F(Polvane, NorteGoldenPage) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) "
      "VALUES (5001, 'CARTEIRA', 'CO')");
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 5001");
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaPolvaneNorte(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(servicos->setupCalls, 1);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("polvanenorte_5001.txt")));
  EXPECT_EQ(Nota(5001), "I/7001");
}

// One document for the run, a page per invoice; every invoice takes a number, a reprint too,
// and a number never ends in six zeros.
TEST_F(Polvane, OneDocumentAndEveryInvoiceNumbered) {
  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 999999");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 5002");
  ASSERT_TRUE(Escolhe({5002, 5001}));
  ImprimeNotaSaidaPolvane(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  ASSERT_EQ(servicos->printed[0].document.pages.size(), 2u);
  EXPECT_EQ(Nota(5001), "I/1000001");
  EXPECT_EQ(Nota(5002), "I/1000002");
  const auto linhas = Linhas();
  EXPECT_EQ(linhas.at(2).substr(85), "000001");
  EXPECT_EQ(linhas.at(61).substr(85), "000001");
  EXPECT_EQ(
      Sql("SELECT SEQUENCIA_NOTA FROM KAPRO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1"),
      "1000002");

  // A typed number advances per invoice.
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1");
  ASSERT_TRUE(Escolhe({5001, 5002}, 300));
  ImprimeNotaSaidaPolvane(*conn, *form);
  EXPECT_EQ(Nota(5001), "I/300");
  EXPECT_EQ(Nota(5002), "I/301");
  EXPECT_EQ(form->numero_nota_inicial, 302);
}

// The body observation's line by the number of item lines (exactly ten takes the rule of
// fewer); the kind of volumes when the last item's quantity is above 1.
TEST_F(Polvane, BodyLineByItemCount) {
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = 'Corpo', ESPECIE_VOLUMES = 'CAIXA' "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 5003");
  struct Caso {
    int itens, linha;
  };
  for (const Caso c : {Caso{14, 37}, Caso{12, 36}, Caso{11, 36}, Caso{10, 35}, Caso{9, 35}}) {
    SCOPED_TRACE(c.itens);
    conn->ExecSQL("DELETE FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA > " +
                  std::to_string(500300 + c.itens));
    conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'N'");
    ASSERT_TRUE(Escolhe({5003}));
    ImprimeNotaSaidaPolvane(*conn, *form);
    const auto linhas = Linhas();
    EXPECT_EQ(linhas.at(static_cast<size_t>(c.linha - 1)), std::string(10, ' ') + "Corpo");
    EXPECT_EQ(linhas.at(18 + static_cast<size_t>(c.itens) - 1).substr(0, 5), " 5101");
    EXPECT_EQ(linhas.at(49).substr(19, 5), "CAIXA");
  }
}

// A cancelled print dialog prints and writes nothing; the norte form's cancelled set-up ends
// with the silent abort, its document closed.
TEST_F(Polvane, CancelledDialogWritesNothing) {
  ASSERT_TRUE(Escolhe({5001}));
  form->confirmaDialogo = false;
  ImprimeNotaSaidaPolvane(*conn, *form);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_FALSE(form->Componente(4).Aberto());
  ASSERT_TRUE(Escolhe({5001}));
  servicos->setupAnswers.push_back(std::nullopt);
  EXPECT_THROW(ImprimeNotaSaidaPolvaneNorte(*conn, *form), EAbort);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_FALSE(form->Componente(0).Aberto());
  EXPECT_EQ(Nota(5001), "N/5001");
}

// An error on the second invoice: the first one's page prints and it stays numbered; the second
// and the third are untouched.
TEST_F(Polvane, InterruptedRunPrintsAndKeepsEarlierInvoices) {
  conn->ExecSQL(
      "CREATE TRIGGER FALHA_5002 BEFORE UPDATE ON KAPRO_MAT.NOTA_SAIDA "
      "WHEN NEW.SEQUENCIAL_NOTA_SAIDA = 5002 BEGIN SELECT RAISE(ABORT, 'falha'); END");
  ASSERT_TRUE(Escolhe({5001, 5002, 5006}));
  EXPECT_THROW(ImprimeNotaSaidaPolvane(*conn, *form), EDatabaseError);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(servicos->printed[0].document.pages.size(), 1u);
  EXPECT_EQ(Nota(5001), "I/7001");
  EXPECT_EQ(Nota(5002), "N/5002");
  EXPECT_EQ(Nota(5006), "N/5006");
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_FALSE(form->Componente(4).Aberto());
}

}  // namespace
}  // namespace kapro::teste
