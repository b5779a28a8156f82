// The native manager's trip-monitoring integration at the end of a load-list send: only a
// company that monitors with layout "T" integrates; of its load lists, the one billed and not
// yet sent goes to the integration form (a transshipment as its master), with the form's memo
// in the log; one with an invoice still pending or already sent is passed over.
#include <gtest/gtest.h>

#include "edoc/U_eDoc_Nativo.h"
#include "framework/db/clausula_in.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

class MonitoramentoNativo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  MonitoramentoNativo() {
    db::Connection& c = *base.Conn;
    c.ExecSQL("DELETE FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1");
    database::testing::ParametrosVendas(c, 1, "UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO",
                                        "1, 'T'");
    // 7601 billed and not sent (7604 is its transshipment), 7602 with an invoice pending,
    // 7603 already sent.
    for (const auto& [romaneio, status, mestre] :
         {std::tuple{7601, "P", 0}, std::tuple{7602, "P", 0}, std::tuple{7603, "A", 0},
          std::tuple{7604, "P", 7601}})
      c.ExecSQL(
          "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, "
          "STATUS_MONITORAMENTO, TRANSBORDO_CARGA, SEQUENCIAL_ROMANEIO_MESTRE) VALUES (:R, 1, "
          ":S, :T, :M)",
          {Variant(romaneio), Variant(std::string(status)), Variant(mestre ? 1 : 0),
           mestre ? Variant(mestre) : Variant::Null()});
    for (const auto& [nota, romaneio, situacao] :
         {std::tuple{7601, 7601, "I"}, std::tuple{7602, 7602, "I"}, std::tuple{7603, 7602, "G"},
          std::tuple{7604, 7603, "I"}})
      c.ExecSQL(
          "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
          "SEQUENCIAL_ROMANEIO, SITUACAO) VALUES (:N, 1, :N, :R, :S)",
          {Variant(nota), Variant(romaneio), Variant(std::string(situacao))});
    LimpaClausulaIn(c, 14);
    for (int r : {7602, 7603, 7604}) InsereClausulaIn(c, 14, Variant(r));
    c.Commit();
  }
  std::string Log(const TF_eDoc_Nativo& tela) {
    std::string texto;
    for (const auto& l : tela.Log()) texto += std::to_string(l.Cor) + ":" + l.Texto + "\n";
    return texto;
  }
  BaseEdoc base;
};

TEST_F(MonitoramentoNativo, TheDueLoadListGoesToTheIntegrationWithItsLog) {
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  TF_eDoc_Nativo tela(*base.Conn);
  tela.validarIntegracaoMonitoramento();
  // One load list only; the partner is not set up, so the form's memo is logged as the error.
  const std::string log = Log(tela);
  EXPECT_EQ(log,
            "0:Iniciando Integração\n0: \n255:Erro: Atenção, API para comunicação com sistema de "
            "monitoramento não parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema "
            "Monitoramento\n\n");

  // Another layout, or no monitoring: nothing is integrated.
  for (const char* sql : {"UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'A'",
                          "UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'T', "
                          "UTILIZA_MONITORAMENTO_VIAGEM = 0"}) {
    base.Conn->ExecSQL(sql);
    base.Conn->Commit();
    tela.LimpaLog();
    tela.validarIntegracaoMonitoramento();
    EXPECT_TRUE(tela.Log().empty()) << sql;
  }
}

}  // namespace
}  // namespace kapro::teste
