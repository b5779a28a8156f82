#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "core/exceptions.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/recording_dialogs.h"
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

// Calvento's settings, the order's box on the product current account and the dollar index.
class Calvento : public Brasquel {
 protected:
  Calvento() {
    setenv("KAPRO_CALVENTO_REGISTRO", "Reg. MAPA SP-001234", 1);
    setenv("KAPRO_CALVENTO_DEVOLUCAO",
           "RUA DAS EMBALAGENS 100 CAMPINAS SP TELEFONE PARA AGENDAMENTO (19) 3333-4444", 1);
    for (const char* sql : {
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
             "CODIGO_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (500401, 5004, "
             "5101, 1, 'P', 42.9)",
             "INSERT INTO KAPRO_VEN.CONTA_CORRENTE_PRODUTO (SEQUENCIAL_CONTA_CORRENTE, "
             "SEQUENCIAL_PRODUTO, NUMERO_LOTE) VALUES (500401, 5101, 'L1')",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
             "SEQUENCIAL_CONTA_CORRENTE) VALUES (500401, 500401, 500401)",
             "INSERT INTO KAPRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (2, 'DOLAR')",
         })
      conn->ExecSQL(sql);
  }
  ~Calvento() override {
    unsetenv("KAPRO_CALVENTO_REGISTRO");
    unsetenv("KAPRO_CALVENTO_DEVOLUCAO");
  }
};

// The company's next number drawn and stored, never printed; the titles' positions, the item
// row, the ICMS group's remark from line 34, the totals with the carrier and driver, the issuer's
// registration and the packaging declaration; the number on the product current account.
TEST_F(Calvento, GoldenPage) {
  ASSERT_TRUE(Escolhe({5004}));
  ImprimeNotaSaidaCalvento(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("calvento_5004.txt")));
  EXPECT_EQ(Nota(5004), "I/101");
  EXPECT_EQ(Sql("SELECT DOCUMENTO FROM KAPRO_VEN.CONTA_CORRENTE_PRODUTO "
                "WHERE SEQUENCIAL_CONTA_CORRENTE = 500401"),
            "101");
}

// Titles in dollars print their value at the issue date's rate; a rate missing on that date
// refuses the invoice with the warning, and nothing is written; a preview writes nothing.
TEST_F(Calvento, IndexAndRefusal) {
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_INDICE = 2 "
      "WHERE SEQUENCIAL_TITULO_RECEBER BETWEEN 500401 AND 500403");
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.Answer(ui::ModalResult::Ok);
  ASSERT_TRUE(Escolhe({5004}));
  EXPECT_THROW(ImprimeNotaSaidaCalvento(*conn, *form), EAbort);
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text,
            "O índice DOLAR não tem valor na data de emissão da nota 5004.");
  EXPECT_EQ(Nota(5004), "N/5004");

  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) "
      "VALUES (2, TO_DATE('17/12/2026', 'DD/MM/YYYY'), 5.5)");
  ASSERT_TRUE(Escolhe({5004}));
  servicos->setupAnswers.push_back(print::SetupChoice{"LPT1", 1, true});
  ImprimeNotaSaidaCalvento(*conn, *form);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  const auto linhas = print::Linhas(Impresso());
  // The titles took the number drawn for the invoice.
  EXPECT_EQ(linhas.at(16).substr(30), std::string(9, ' ') + "786,50" + std::string(4, ' ') +
                                          "101-3" + std::string(10, ' ') + "18/03/2027" +
                                          std::string(18, ' ') + "786,50");
  EXPECT_EQ(Nota(5004), "N/5004");
}

}  // namespace
}  // namespace kapro::teste
