// The CT-e documents screen on the demo freight letters and fuel orders: which documents each
// CT-e lists, the refusals, and the contract templates printed one CT-e at a time.
#include <gtest/gtest.h>

#include "core/textfile.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocImpressaoDocumentos.h"
#include "framework/db/clausula_in.h"
#include "platform/db/sql_lexer.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

constexpr const char* kContrato = R"({"titulo": {"altura": 10, "itens": [{"tipo": "texto",
  "texto": "CONTRATO", "x": 0, "y": 0, "largura": 100, "altura": 6}]}})";

class DocumentosCTe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  DocumentosCTe() {
    db::Connection& conn = *base.Conn;
    for (const char* demo : {"demo_carta_frete.sql", "demo_ordem_abastecimento.sql"})
      for (const std::string& c : db::SplitStatements(
               ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo" / demo)))
        conn.ExecSQL(c);
    // A contract for the company's subcontracted CT-e, a declaration the sender's carrier asks
    // for (7432 is in a group without the user), and CT-e 7402 substituted by 7403.
    for (const char* c : {
             "INSERT INTO KAPRO.GRUPO_DOCUMENTO (ID_GRUPO_DOCUMENTO) VALUES (7430)",
             "INSERT INTO KAPRO.GRUPO_DOCUMENTO (ID_GRUPO_DOCUMENTO) VALUES (7431)",
             "INSERT INTO KAPRO.GRUPO_DOCUMENTO_USUARIO (ID_GRUPO_DOCUMENTO, USUARIO) VALUES "
             "(7430, 'DEMO')",
             "INSERT INTO KAPRO.GRUPO_DOCUMENTO_PASTA (ID_GRUPO_DOCUMENTO_PASTA, "
             "ID_GRUPO_DOCUMENTO) VALUES (7430, 7430)",
             "INSERT INTO KAPRO.GRUPO_DOCUMENTO_PASTA (ID_GRUPO_DOCUMENTO_PASTA, "
             "ID_GRUPO_DOCUMENTO) VALUES (7431, 7431)",
             "INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, TIPO, NOME_ARQUIVO, "
             "ID_GRUPO_DOCUMENTO_PASTA) VALUES (7430, 'R', 'contrato', 7430)",
             "INSERT INTO KAPRO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, "
             "ID_MODELO_DOCUMENTO, NOME, COMANDO_SQL) VALUES (7430, 7430, 'CTE', 'SELECT "
             "NUMERO_DOCUMENTO FROM KAPRO_FIS.CTE WHERE ID_CTE IN (SELECT NUMERO FROM "
             "KAPRO.CLAUSULA_IN WHERE CHAVE = 17)')",
             "INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, TIPO, NOME_ARQUIVO, "
             "ID_GRUPO_DOCUMENTO_PASTA) VALUES (7431, 'R', 'declaracao', 7430)",
             "INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, TIPO, NOME_ARQUIVO, "
             "ID_GRUPO_DOCUMENTO_PASTA) VALUES (7432, 'R', 'outra', 7431)",
             "INSERT INTO KAPRO_VEN.DOCUMENTOS_TRANSPORTADORA (ID_DOCUMENTOS_TRANSPORTADORA, "
             "CODIGO_EMPRESA, ID_ENTIDADE, ID_MODELO_DOCUMENTO) VALUES (7431, 1, 7403, 7431)",
             "INSERT INTO KAPRO_VEN.DOCUMENTOS_TRANSPORTADORA (ID_DOCUMENTOS_TRANSPORTADORA, "
             "CODIGO_EMPRESA, ID_ENTIDADE, ID_MODELO_DOCUMENTO) VALUES (7432, 1, 7403, 7432)",
             "UPDATE KAPRO_FIS.CTE SET ID_CTE_SUBSTITUIDO = 7402 WHERE ID_CTE = 7403",
         })
      conn.ExecSQL(c);
    database::testing::ParametrosVendas(conn, 1, "ID_MODELO_DOCUMENTO_CONTRATO", "7430");
    conn.ExecSQL("UPDATE KAPRO.MODELO_DOCUMENTO SET MODELO = :m WHERE ID_MODELO_DOCUMENTO = 7430",
                 {Variant(std::string(kContrato))});
    gerenciador = std::make_unique<TF_eDoc>(conn);
  }
  // The screen shown over these CT-e (list key 16).
  TF_eDocImpressaoDocumentos& Mostra(const std::vector<int>& ctes) {
    LimpaClausulaIn(*base.Conn, 16);
    for (int id : ctes) InsereClausulaIn(*base.Conn, 16, Variant(id));
    tela = std::make_unique<TF_eDocImpressaoDocumentos>(*base.Conn, *gerenciador);
    tela->FormShow();
    return *tela;
  }
  std::vector<std::string> Documentos() {
    std::vector<std::string> r;
    data::Query& q = tela->ppQ_Reports;
    for (q.First(); !q.Eof(); q.Next())
      r.push_back(q.FieldByName("ID_CTE").AsString() + " " + q.FieldByName("TIPO").AsString() +
                  " " + q.FieldByName("ID_MODELO_DOCUMENTO").AsString());
    return r;
  }

  BaseEdoc base;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc> gerenciador;
  std::unique_ptr<TF_eDocImpressaoDocumentos> tela;
};

// Per CT-e: the contract when subcontracted outside the companies, the declarations of the
// payer's carrier in the user's groups unless substituted, the letter, the fuel orders; the boxes
// follow the kinds listed.
TEST_F(DocumentosCTe, DocumentosPorCTe) {
  TF_eDocImpressaoDocumentos& t = Mostra({7401, 7402, 7404, 7420});
  EXPECT_EQ(Documentos(), (std::vector<std::string>{"7401 CA 0", "7401 CO 7430", "7401 DE 7431",
                                                    "7402 CA 0", "7402 CO 7430", "7420 AB 0"}));
  for (ui::CheckBox* c : {t.chkContrato, t.chkDeclaracao, t.chkCartaFrete, t.chkAbastecimento})
    EXPECT_TRUE(c->isEnabled() && c->isChecked()) << c->text().toStdString();

  Mostra({7404, 7420});
  EXPECT_FALSE(tela->chkCartaFrete->isEnabled());
  EXPECT_FALSE(tela->chkContrato->isEnabled());
  EXPECT_TRUE(tela->chkAbastecimento->isChecked());
}

// No box ticked, or a listed CT-e of the normal form not authorised: the warning, nothing
// printed. A CT-e in contingency passes and prints.
TEST_F(DocumentosCTe, Recusas) {
  Mostra({7401});
  for (ui::CheckBox* c : {tela->chkContrato, tela->chkDeclaracao, tela->chkCartaFrete})
    c->setChecked(false);
  tela->B_VisualizaClick(tela->B_Visualiza);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "É Necessário Informar um Tipo de Documento!");

  Mostra({7403, 7405});
  tela->B_VisualizaClick(tela->B_Visualiza);
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_EQ(dialogs.Messages()[1].text,
            "O CT-e 503 Não esta com situação Autorizada! Por favor Verifique.");

  Mostra({7405});
  ui::ModalRunner modal;
  modal.SetFallback([](QWidget* janela) { ui::CloseWindow(janela); });
  tela->B_VisualizaClick(tela->B_Visualiza);
  EXPECT_EQ(dialogs.Messages().back().text, "Processo Concluído!");
  EXPECT_EQ(tela->cont, 1);  // its contract
}

// Two CT-e with a contract each: two previews, each with list key 17 holding its CT-e alone.
TEST_F(DocumentosCTe, ContratoPorCTe) {
  Mostra({7401, 7402});
  tela->chkDeclaracao->setChecked(false);
  tela->chkCartaFrete->setChecked(false);
  std::vector<std::string> chaves;
  ui::ModalRunner modal;
  modal.SetFallback([&](QWidget* janela) {
    chaves.push_back(
        base.Valor("SELECT MIN(NUMERO) || '/' || COUNT(*) FROM KAPRO.CLAUSULA_IN "
                   "WHERE CHAVE = 17"));
    ui::CloseWindow(janela);
  });
  tela->B_VisualizaClick(tela->B_Visualiza);
  EXPECT_EQ(chaves, (std::vector<std::string>{"7401/1", "7402/1"}));
  EXPECT_EQ(tela->cont, 2);
  EXPECT_EQ(dialogs.Messages().back().text, "Processo Concluído!");
}

}  // namespace
}  // namespace kapro::teste
