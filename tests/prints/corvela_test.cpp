#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "platform/print/testing/golden.h"
#include "prints/outgoing/layouts.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// Company 1 with its serie, the order's category (the ICMS group's remark applies), body remark
// and delivery place, a price-list price above the unit price with the group's reduction.
class CorvelaQuimica : public BaseNotasSaida {
 protected:
  CorvelaQuimica() {
    for (const char* sql : {
             "INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA, IMPRIME_FRETE_NOTA, SERIE, "
             "PERCENTUAL_BASE) VALUES (1, 0, 'U', 0)",
             "INSERT INTO KAPRO_VEN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, "
             "ENDERECO, NUMERO, CIDADE) VALUES (5001, 5101, 'RUA DO PORTO', '45', 'UBERLÂNDIA')",
             "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 51, "
             "OBSERVACAO_CORPO_NOTA = 'Entregar na doca 3' || CHR(13), SEQUENCIAL_LOCAL_ENTREGA = "
             "5001 WHERE SEQUENCIAL_PEDIDO = 5001",
             "UPDATE KAPRO.CONFIG_KAPRO SET TABELA_PAUTA = 9",
             "INSERT INTO KAPRO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
             "PRECO_TABELA) VALUES (9, 5101, 45)",
             "UPDATE KAPRO_VEN.ITEM_GRUPO_ICMS SET REDUCAO = 20",
         })
      conn->ExecSQL(sql);
  }
  std::string Serie(int id) {
    return Sql("SELECT SERIE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = " +
               std::to_string(id));
  }
};

// The stored number, the rows by product code and the texts after them, the NCM line, the tax
// and body remarks, the ICMS summary, the price list with its reduced base, the due dates and
// the classifications; the invoice marked with the company's serie.
TEST_F(CorvelaQuimica, GoldenPage) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaCorvelaQuimica(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("corvela_quimica_5001.txt")));
  EXPECT_EQ(Nota(5001), "I/5001");
  EXPECT_EQ(Serie(5001), "U");
  EXPECT_EQ(form->numero_nota_inicial, 5001);
}

}  // namespace
}  // namespace kapro::teste
