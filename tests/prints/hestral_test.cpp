#include <gtest/gtest.h>

#include "platform/print/testing/golden.h"
#include "prints/outgoing/layouts.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// Order 5001 moved to the wholesaler (company 2, another line of business: clausula_in), with
// its representative, collection kind, customer reference and remark.
class Hestral : public BaseNotasSaida {
 protected:
  Hestral() {
    for (const char* sql :
         {"INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, NOME_FANTASIA) "
          "VALUES (51, 'REPRESENTAÇÕES TRIÂNGULO LTDA', 'TRIANGULO')",
          "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO) "
          "VALUES (51, 'CARTEIRA')",
          "UPDATE KAPRO_VEN.PEDIDO SET CODIGO_EMPRESA = 2, CODIGO_REPRESENTANTE = 51, "
          "ID_ESPECIE_COBRANCA = 51, PEDIDO_CLIENTE = 'PC-4471', "
          "OBSERVACAO_NOTA = 'Entregar pela manhã'"})
      conn->ExecSQL(sql);
  }
};

TEST_F(Hestral, GoldenPages) {
  struct Caso {
    Rotina rotina;
    const char* golden;
  };
  for (const Caso& c : {Caso{ImprimeNotaSaidaHestralNovo, "hestral_novo_5001.txt"},
                        Caso{ImprimeNotaSaidaHestral, "hestral_5001.txt"}}) {
    SCOPED_TRACE(c.golden);
    conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'N'");
    conn->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = '5001' WHERE SEQUENCIAL_NOTA_SAIDA = 5001");
    conn->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 100 "
        "WHERE CODIGO_EMPRESA = 2");
    ASSERT_TRUE(Escolhe({5001}));
    EXPECT_EQ(form->clausula_in, "5001");
    c.rotina(*conn, *form);
    ASSERT_EQ(servicos->printed.size(), 1u);
    EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida(c.golden)));
    EXPECT_EQ(Nota(5001), "I/101");
    EXPECT_EQ(Sql("SELECT SERIE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 5001"),
              "1");
  }
}

// The ESC/P stream up to the form number: 8 lines per inch, 68 lines, 17 cpi condensed, the
// mark and the number past the form's 80 declared columns.
TEST_F(Hestral, EscP) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaHestralNovo(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const std::string esc = "\x1B";
  const std::string esperado = esc + "@" + esc + "0" + esc + "C" + "\x44" + "\r\n\r\n" + "\x0F" +
                               std::string(103, ' ') + "X" + std::string(25, ' ') + "101\r\n";
  EXPECT_EQ(servicos->printed[0].EscP().substr(0, esperado.size()), esperado);
}

// One document for the invoices of the list, in number order; a reprint carries its own number
// and writes nothing; an invoice without a representative is not selected; a typed number
// advances per invoice numbered.
TEST_F(Hestral, ListNumbersAndReprints) {
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = 5001, SITUACAO = 'I', "
      "NOTA_SAIDA = '90' WHERE SEQUENCIAL_NOTA_SAIDA = 5002");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = NULL "
      "WHERE SEQUENCIAL_PEDIDO = 5006");
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1");
  ASSERT_TRUE(Escolhe({5006, 5001, 5002}, 300));
  EXPECT_EQ(form->clausula_in, "5006,5001,5002");
  ImprimeNotaSaidaHestralNovo(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const auto& paginas = servicos->printed[0].document.pages;
  ASSERT_EQ(paginas.size(), 2u);
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas.at(2).substr(129), "300");      // 5001
  EXPECT_EQ(linhas.at(69 + 2).substr(129), "90");  // 5002, reprinted as "90"
  EXPECT_EQ(Nota(5001), "I/300");
  EXPECT_EQ(Nota(5002), "I/90");
  EXPECT_EQ(Nota(5006), "N/5006");
  EXPECT_EQ(form->numero_nota_inicial, 90);
}

// Eighteen products and the discount (two rows) fill the first page: the amount carried on
// line 38 with the continued page's asterisks; the second page opens with "DE TRANSPORTE" on
// line 19 before the ICMS-group remark.
TEST_F(Hestral, CarriesToTheNextPage) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA, "
      "TIPO_UNIDADE_MEDIDA) SELECT SEQUENCIAL_ITEM_SAIDA - 500300 + 500110, 5001, 5101, 1, 10, 10, "
      "'KG', 'P' FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA = 5003 "
      "UNION ALL SELECT 500130, 5001, 5101, 1, 10, 10, 'KG', 'P' FROM DUAL");
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaHestralNovo(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  ASSERT_EQ(servicos->printed[0].document.pages.size(), 2u);
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas.at(37).substr(31), "A TRANSPORTAR....    7.863,95");
  EXPECT_EQ(linhas.at(40).substr(23, 6), "******");
  EXPECT_EQ(linhas.at(69 + 18).substr(31), "DE TRANSPORTE .....  7.863,95");
  EXPECT_EQ(linhas.at(69 + 19).substr(23, 6), "(5101)");
}

}  // namespace
}  // namespace kapro::teste
