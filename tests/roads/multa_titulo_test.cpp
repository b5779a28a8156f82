// One title's fine read by everyone who reads it: the boleto printed from the title, the
// remittance that registers it with the bank and the title's updated value, under each fine
// setting. The title form stores the fine as an amount under "METODO_C" (in any case) and as a
// percentage of the value otherwise; the readers agree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "collection/remittance/sql_remessa.h"
#include "core/datetime.h"
#include "framework/db/clausula_in.h"
#include "platform/data/query.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

// The demo database; title 9101 (Banco do Brasil, account 3001) made worth 349,79 with a fine
// of 7 typed on it, its account printing the observation "MULTA <valor_multa>", and a
// remittance (9901) that registers it.
class MultaTitulo : public database::testing::DatabaseTest {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  void SetUp() override {
    DatabaseTest::SetUp();
    conn = Open();
    for (const char* sql : {
             "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 349.79, MULTA = 7, MORA_DIARIA = 0 "
             "WHERE SEQUENCIAL_TITULO_RECEBER = 9101",
             "UPDATE KAPRO_FIN.CONTA_CORRENTE SET UTILIZA_OBSERVACAO_BOLETO = 1, "
             "GERAR_OBS_PADRAO_VARIAVEIS = 1, OBSERVACAO_BOLETO = 'MULTA <valor_multa>' "
             "WHERE SEQUENCIAL_CONTA_CORRENTE = 3001",
             "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
             "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) "
             "VALUES (9901, 1, 1, 3001, TO_DATE('02/03/2027', 'DD/MM/YYYY'), 9901)",
             "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
             "SEQUENCIAL_REMESSA, CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, "
             "SITUACAO_APROVACAO) VALUES (99011, 9901, 1, 9101, "
             "TO_DATE('02/03/2027', 'DD/MM/YYYY'), 'A')",
         })
      conn->ExecSQL(sql);
    if (conn->SelectValue("SELECT COUNT(*) FROM KAPRO.CONFIG_KAPRO").AsInteger() == 0)
      conn->ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (ATIVA_LOG_AUDITORIA) VALUES (0)");
    if (conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_BANCO WHERE CODIGO_BANCO = 1 "
                          "AND CODIGO_INSTRUCAO_COBRANCA = 1")
            .AsInteger() == 0)
      conn->ExecSQL(
          "INSERT INTO KAPRO_FIN.INSTRUCAO_BANCO (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
          "CODIGO_INSTRUCAO_BANCO) VALUES (1, 1, '01')");
  }
  void TearDown() override {
    conn.reset();
    DatabaseTest::TearDown();
  }

  // The observation line of the title's stored boleto, issued afresh.
  std::string LinhaMultaDoBoleto() {
    conn->ExecSQL(
        "DELETE FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 9101");
    TF_eDocImpressaoBoleto f(*conn);
    f.GerarArquivo = false;
    LimpaClausulaIn(*conn, 10);
    InsereClausulaIn(*conn, 10, Variant(9101));
    EXPECT_TRUE(f.GerarBoleto("M", "I", 0, TDateTime{46000}, "", false, false, false));
    for (int i = 1; i <= 10; ++i) {
      const Variant v = conn->SelectValue("SELECT LINHA_INSTRUCAO_" + std::to_string(i) +
                                          " FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                                          "WHERE SEQUENCIAL_TITULO_RECEBER = 9101");
      if (!v.IsNullOrEmpty() && v.AsString().starts_with("MULTA")) return v.AsString();
    }
    return "<sem linha da multa>";
  }

  std::unique_ptr<db::Connection> conn;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
};

TEST_F(MultaTitulo, BoletoRemittanceAndUpdatedValueReadTheFineAlike) {
  const struct {
    const char* calculo;  // CALCULO_MULTA; null when empty
    const char* boleto;   // the boleto's observation
    const char* valor;    // the remittance's fine amount, formatted
    double porcentagem;   // the remittance's fine rate
    double atualizada;    // the fine in the updated value a month past due
  } casos[] = {
      // 7 % of 349,79 = 24,4853.
      {nullptr, "MULTA 24,49", "0000002449", 7, 24.49},
      {"METODO_A", "MULTA 24,49", "0000002449", 7, 24.49},
      // R$ 7,00: 7 / 349,79 = 2,0012 %.
      {"METODO_C", "MULTA 7,00", "0000000700", 2, 7},
      {"metodo_c", "MULTA 7,00", "0000000700", 2, 7},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.calculo ? caso.calculo : "(vazio)");
    conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MULTA = :C",
                  {caso.calculo ? Variant(caso.calculo) : Variant::Null()});
    EXPECT_EQ(LinhaMultaDoBoleto(), caso.boleto);

    data::Query q(conn.get());
    const std::vector<std::string> colunas = {"VALOR_MULTA", "VALOR_MULTA_FORMATADO",
                                              "PORCENTAGEM_MULTA"};
    q.SQL.SetText(SqlRemessaCNAB400(colunas));
    q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(9901));
    q.ParamByName("CODIGO_BANCO").SetValue(Variant(1));
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.FieldByName("VALOR_MULTA_FORMATADO").AsString(), caso.valor);
    EXPECT_DOUBLE_EQ(q.FieldByName("PORCENTAGEM_MULTA").AsFloat(), caso.porcentagem);
    q.Close();

    const Variant multa = conn->SelectValue(
        "SELECT KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA(9101, TO_DATE('30/05/2027', "
        "'DD/MM/YYYY')) FROM DUAL");
    EXPECT_DOUBLE_EQ(multa.AsFloat(), caso.atualizada);
  }
}

}  // namespace
}  // namespace kapro
