#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/recording_dialogs.h"
#include "prints/outgoing/layouts.h"
#include "tests/database/parametros_vendas.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// Company 1's freight parameters, a price-list price above the picanha's unit price and the load
// list's driver.
class Olmadi : public BaseNotasSaida {
 protected:
  Olmadi() {
    for (const char* sql : {
             "UPDATE KAPRO.CONFIG_KAPRO SET TABELA_PAUTA = 9",
             "INSERT INTO KAPRO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
             "PRECO_TABELA) VALUES (9, 5101, 45)",
             "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE, "
             "CODIGO_ENTIDADE) VALUES (5020, 'JOSÉ APARECIDO DOS SANTOS', '98765432100', 'F', "
             "5020)",
             "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) "
             "VALUES (5020, 'JOSÉ APARECIDO DOS SANTOS', 5020)",
             "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 5020 WHERE SEQUENCIAL_ROMANEIO = "
             "5001",
         })
      conn->ExecSQL(sql);
    database::testing::ParametrosVendas(*conn, 1, "IMPRIME_FRETE_NOTA, PERCENTUAL_BASE", "0, 0");
  }
};

// The company's next form number, the titles renumbered with it in the installments, the body
// rows and the tax remark, the totals, the ICMS summary beside the price list, the
// classifications; the invoice marked with the number. Pessel: the same on its own lines; Ombrel
// with the substitution tax, the driver and the price list alone.
TEST_F(Olmadi, GoldenPages) {
  struct Caso {
    Rotina rotina;
    const char* golden;
  };
  for (const Caso& c : {Caso{ImprimeNotaSaidaOlmadi, "olmadi_5001.txt"},
                        Caso{ImprimeNotaSaidaPessel, "pessel_5001.txt"},
                        Caso{ImprimeNotaSaidaOmbrel, "ombrel_5001.txt"}}) {
    SCOPED_TRACE(c.golden);
    conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'N'");
    conn->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = '5001' WHERE SEQUENCIAL_NOTA_SAIDA = 5001");
    conn->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 7000 WHERE CODIGO_EMPRESA = 1");
    ASSERT_TRUE(Escolhe({5001}));
    c.rotina(*conn, *form);
    ASSERT_EQ(servicos->printed.size(), 1u);
    EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida(c.golden)));
    EXPECT_EQ(Nota(5001), "I/7001");
    EXPECT_EQ(Sql("SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 500101"),
              "7001-1");
  }
}

// A preview prints the number and renumbers nothing; more than 20 body lines refuse the invoice.
TEST_F(Olmadi, PreviewAndBodyLimit) {
  ASSERT_TRUE(Escolhe({5001}));
  servicos->setupAnswers.push_back(print::SetupChoice{"LPT1", 1, true});
  ImprimeNotaSaidaOlmadi(*conn, *form);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  EXPECT_EQ(Nota(5001), "N/5001");
  EXPECT_EQ(Sql("SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER "
                "WHERE SEQUENCIAL_TITULO_RECEBER = 500101"),
            "5001-1");

  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.Answer(ui::ModalResult::Ok);
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA, "
      "TIPO_UNIDADE_MEDIDA) SELECT SEQUENCIAL_ITEM_SAIDA + 1000, 5001, 5101, 1, 10, 42.9, 'KG', "
      "'P' FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA BETWEEN 500301 AND "
      "500314");
  ASSERT_TRUE(Escolhe({5001}));
  EXPECT_THROW(ImprimeNotaSaidaOlmadi(*conn, *form), EAbort);
  EXPECT_TRUE(servicos->printed.empty());
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text, "A nota possui mais itens que o permitido!");
  EXPECT_EQ(Nota(5001), "N/5001");
}

}  // namespace
}  // namespace kapro::teste
