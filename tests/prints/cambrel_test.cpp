#include <gtest/gtest.h>

#include "framework/db/clausula_in.h"
#include "platform/print/testing/golden.h"
#include "prints/outgoing/layouts.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// A standalone service invoice of the first customer: a long service line and a line without
// quantity, its body remark, its ISS row and its electronic-document record; listed under key 3.
class Cambrel : public BaseNotasSaida {
 protected:
  Cambrel() : rd(servicos) {
    for (const char* sql :
         {"UPDATE KAPRO_VEN.ENTIDADE SET ENDERECO = 'AVENIDA BRASÍLIA', NUMERO = '1500', "
          "CIDADE = 'UBERLÂNDIA', RG_INSCRICAO = '7021234560011' WHERE ID_ENTIDADE = 5001",
          "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) "
          "VALUES (5933, 'PRESTAÇÃO DE SERVIÇO')",
          "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
          "DATA_EMISSAO, CODIGO_CLIENTE, ORIGEM, SITUACAO, VALOR_TOTAL, ID_NOTA_FISCAL, "
          "OBSERVACOES_CORPO) VALUES (5101, 1, '5101', TO_DATE('18/12/2026', 'DD/MM/YYYY'), "
          "5101, 'M', 'N', 500, 5101, 'Serviço prestado conforme contrato de "
          "industrialização.')",
          "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
          "SEQUENCIAL_NOTA_SAIDA, TIPO, CODIGO_PRODUTO, DESCRICAO, QUANTIDADE, PESO, "
          "VALOR_UNITARIO, VALOR_TOTAL, CODIGO_UNIDADE_MEDIDA, CODIGO_NATUREZA_OPERACAO) "
          "VALUES (510101, 5101, 'S', 901, 'DESOSSA E EMBALAGEM A VÁCUO DE CORTES BOVINOS "
          "RESFRIADOS EM BANDEJAS DE UM QUILO PARA O VAREJO DA RE', 2, 0, 150, 300, 'UN', 5933)",
          "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
          "SEQUENCIAL_NOTA_SAIDA, TIPO, CODIGO_PRODUTO, DESCRICAO, QUANTIDADE, PESO, "
          "VALOR_UNITARIO, VALOR_TOTAL, CODIGO_UNIDADE_MEDIDA, CODIGO_NATUREZA_OPERACAO) "
          "VALUES (510102, 5101, 'S', 902, 'FRETE REFRIGERADO', 0, 0, 0, 200, '0', 5933)",
          "INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, "
          "SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
          "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO, OBSERVACOES) "
          "VALUES (5101, 5101, 11, 1, 5933, 500, 5, 25, 'ISS')",
          "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO) VALUES (5101, 'D')"})
      conn->ExecSQL(sql);
    InsereClausulaIn(*conn, 3, Variant(5101));
  }
  std::string Situacao() {
    return Sql("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 5101");
  }
  print::TRDprint rd;
};

// The header, the service lines (the long one over two lines, its values on the second), the
// remark from line 47, the ISS line on 54; the electronic-document record set to "A".
TEST_F(Cambrel, GoldenPage) {
  ImprimeNotaSaidaAvulsaServicoCambrels(*conn, rd);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(servicos->printed[0].Text(), GoldenSaida("cambrel_5101.txt")));
  EXPECT_EQ(Situacao(), "A");
  EXPECT_EQ(Nota(5101), "N/5101");
}

// A line by the kilo (its unit in any case) shows its weight, not its boxes.
TEST_F(Cambrel, ALineByTheKiloShowsItsWeight) {
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_UNIDADE_MEDIDA = 'kg', QUANTIDADE = 3, "
      "PESO = 12.5 WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 510101");
  ImprimeNotaSaidaAvulsaServicoCambrels(*conn, rd);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const std::string pagina = servicos->printed[0].Text();
  EXPECT_NE(pagina.find(" 000901              012,5    DESOSSA"), std::string::npos) << pagina;
}

// A preview or a cancelled set-up leaves the record as it was; a cancel prints nothing.
TEST_F(Cambrel, PreviewAndCancelWriteNothing) {
  print::SetupChoice previa;
  previa.preview = true;
  servicos->setupAnswers.push_back(previa);
  ImprimeNotaSaidaAvulsaServicoCambrels(*conn, rd);
  EXPECT_EQ(servicos->previewed.size(), 1u);
  EXPECT_EQ(Situacao(), "D");
  servicos->setupAnswers.push_back(std::nullopt);
  ImprimeNotaSaidaAvulsaServicoCambrels(*conn, rd);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_FALSE(rd.Aberto());
  EXPECT_EQ(Situacao(), "D");
}

}  // namespace
}  // namespace kapro::teste
