#include <gtest/gtest.h>

#include "platform/print/testing/golden.h"
#include "prints/outgoing/layouts.h"
#include "tests/database/parametros_vendas.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// The METODO_C calculation (the recipient from the entity, the items with their NCM code),
// company 1's options (the exit mark, the fiscal seal, no IPI columns, the ICMS summary) and a
// promotional discount on the order.
class Ferlux : public BaseNotasSaida {
 protected:
  Ferlux() {
    for (const char* sql : {
             "UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_C'",
             "UPDATE KAPRO_VEN.ENTIDADE SET ENDERECO = 'AVENIDA BRASÍLIA', NUMERO = '1500', "
             "BAIRRO = 'JARDIM AMÉRICA', CEP = '38400100', RG_INSCRICAO = '7021234560011' "
             "WHERE ID_ENTIDADE = 5001",
             "UPDATE KAPRO_VEN.PEDIDO SET DESCONTO_PROMOCIONAL = 2.31 WHERE SEQUENCIAL_PEDIDO = "
             "5001",
         })
      conn->ExecSQL(sql);
    database::testing::ParametrosVendas(*conn, 1,
                                        "IMPRIME_FRETE_NOTA, PERCENTUAL_BASE, UTILIZA_SELO_FISCAL, "
                                        "IMPRIME_TIPO_NOTA, IMPRIME_IPI_NOTA",
                                        "0, 0, 1, 1, 0");
  }
};

// The company's next number, the items with the NCM code, the discount's subtotal below three
// items, the remarks from line 39, the ICMS boxes zeroed under substitution tax, the ICMS summary,
// the bottom lines; the invoice marked with the number.
TEST_F(Ferlux, GoldenPage) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaFerlux(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("ferlux_5001.txt")));
  EXPECT_EQ(Nota(5001), "I/7001");
  EXPECT_EQ(Sql("SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER "
                "WHERE SEQUENCIAL_TITULO_RECEBER = 500101"),
            "7001-1");
}

// One document for the run, a page per invoice; a typed number advances per invoice, a reprint
// too; a preview and a cancelled print dialog write nothing.
TEST_F(Ferlux, OneDocumentTypedNumbersAndPreview) {
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 5002");
  ASSERT_TRUE(Escolhe({5001, 5002}, 500));
  ImprimeNotaSaidaFerlux(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  ASSERT_EQ(servicos->printed[0].document.pages.size(), 2u);
  EXPECT_EQ(Nota(5001), "I/500");
  EXPECT_EQ(Nota(5002), "I/501");
  EXPECT_EQ(form->numero_nota_inicial, 502);
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas.at(6).substr(147), "000500");
  EXPECT_EQ(linhas.at(73 + 6).substr(147), "000501");

  ASSERT_TRUE(Escolhe({5001}, 700));
  form->Componente(0).OpcoesPreview.Preview = true;
  ImprimeNotaSaidaFerlux(*conn, *form);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  EXPECT_EQ(Nota(5001), "I/500");
  EXPECT_EQ(form->numero_nota_inicial, 700);

  ASSERT_TRUE(Escolhe({5001}, 800));
  form->confirmaDialogo = false;
  ImprimeNotaSaidaFerlux(*conn, *form);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_TRUE(servicos->previewed.empty());
  EXPECT_EQ(Nota(5001), "I/500");
}

}  // namespace
}  // namespace kapro::teste
