// The inbox's XML page and the import form, offscreen over the demo data: the received
// documents listed with their legend colours, one ticked and imported through the import form
// (the category's DE-PARA and the supplier's learned code, one line completed by hand), the
// invoice stored, and the same document no longer offered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QColor>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "database/loader.h"
#include "inbound/caixa/forms/U_Caixa_Entrada_XML.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "inbound/caixa/forms/U_Notas_Destinadas_Mde.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

class CaixaForms : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    static std::atomic<int> contador{0};
    pasta_ = fs::temp_directory_path() /
             ("kapro-caixa-forms-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    fs::create_directories(pasta_);
    const std::string arquivo = db::testing::LoaderTarget((pasta_ / "demo.db").string(), servidor_);
    database::CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    database::CreateDatabase(arquivo, opcoes);
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = database::OpenDatabase(params);
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    conn_->SetClock([] { return TDateTime(EncodeDate(2026, 12, 19).Value + 0.5); });
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
  }
  void TearDown() override {
    dialogos_.reset();
    conn_.reset();
    servidor_.reset();
    std::error_code e;
    fs::remove_all(pasta_, e);
  }

  fs::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
};

TEST_F(CaixaForms, ListaColoreEImportaUmDocumentoPeloFormulario) {
  for (const char* sql : {
           "INSERT INTO KAPRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', "
           "'UNIDADE')",
           "INSERT INTO KAPRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('RL', "
           "'ROLO')",
       })
    conn_->ExecSQL(sql);
  QWidget janela;
  TF_Caixa_Entrada_XML pagina(*conn_, &janela, [] { return 1.0; });
  auto componente = std::make_shared<entrada::ComponenteFiscalSimulado>();
  pagina.Componentes = entrada::ComponentesSimulados(componente);
  pagina.cxDataInicial->SetText("01/12/2026");
  pagina.cxDataFinal->SetText("31/12/2026");
  pagina.btnLocalizarClick();
  ASSERT_EQ(pagina.RxImportaXML.RecordCount(), 5);
  // Newest first: registered by hand, a CT-e never manifested, cancelled, known, downloaded.
  const QColor esperadas[] = {QColor(162, 48, 222), QColor(0xFF, 0, 0), QColor(0x80, 0x80, 0x80),
                              QColor(0xFF, 0, 0xFF), QColor(0, 0, 0xFF)};
  ui::DataSetModel* m = pagina.view_ImportacaoXml->Model();
  for (int i = 0; i < 5; ++i) {
    QColor texto, fundo;
    m->OnCellColor(i, 1, texto, fundo);
    EXPECT_EQ(texto, esperadas[i]) << i;
  }

  // The CT-e (second row) ticked after an NF-e is taken back.
  pagina.RxImportaXML.First();
  pagina.RxImportaXML.Edit();
  pagina.RxImportaXML.FieldByName("CHECK_").SetAsInteger(1);
  pagina.RxImportaXML.Post();
  pagina.RxImportaXML.Next();
  pagina.RxImportaXML.Edit();
  pagina.RxImportaXML.FieldByName("CHECK_").SetAsInteger(1);
  pagina.RxImportaXML.Post();
  pagina.ValidaEspecieSelecionada();
  EXPECT_EQ(pagina.RxImportaXML.FieldByName("ESPECIE").AsString(), "CTE");
  EXPECT_EQ(pagina.RxImportaXML.FieldByName("CHECK_").AsFloat(), 0);
  EXPECT_EQ(pagina.redtResultado->toPlainText().toStdString(),
            "Não é permitido selecionar NF-e e CTe simultaneamente!");
  pagina.MarcaTodos(0);
  pagina.redtResultado->clear();

  // Nothing ticked, then the downloaded NF-e 4567 (the last row) ticked and imported.
  pagina.b_importa_notaClick();
  EXPECT_EQ(pagina.redtResultado->toPlainText().toStdString(),
            "Nenhuma nota foi selecionada para gerar a entrada!");
  pagina.RxImportaXML.Last();
  pagina.RxImportaXML.Edit();
  pagina.RxImportaXML.FieldByName("CHECK_").SetAsInteger(1);
  pagina.RxImportaXML.Post();
  bool gravou = false;
  ui::ModalRunner roteiro;
  roteiro.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->L_Remetente->text().toStdString(), "EMBALAGENS PAULISTA S.A.");
    f->edt_Data->setText("18/12/2026");
    f->edt_CategoriaEntrada->setText("9501");
    f->edt_CategoriaEntradaExit();
    ASSERT_EQ(f->RxMemoryData.RecordCount(), 2);
    // The film has no learned code: the user maps it and its CFOP and taxes.
    for (f->RxMemoryData.First(); !f->RxMemoryData.Eof(); f->RxMemoryData.Next()) {
      if (f->RxMemoryData.FieldByName("ProdutoDe").AsString() != "FT-77") {
        EXPECT_EQ(f->RxMemoryData.FieldByName("ProdutoPara").AsString(), "95001");
        EXPECT_EQ(f->RxMemoryData.FieldByName("CfopPara").AsString(), "1101");
        continue;
      }
      f->RxMemoryData.Edit();
      f->RxMemoryData.FieldByName("ProdutoPara").SetAsString("95002");
      f->RxMemoryData.FieldByName("CfopPara").SetAsString("1102");
      f->RxMemoryData.FieldByName("IcmsPara").SetAsString("020");
      f->RxMemoryData.FieldByName("IpiPara").SetAsString("053");
      f->RxMemoryData.FieldByName("CofinsPara").SetAsString("70");
      f->RxMemoryData.Post();
    }
    dialogs_.Answer(ui::ModalResult::Ok);
    f->RunAction([f] { f->B_GravaClick(); });
    gravou = f->SequenceNotaEntradaImportacao > 0;
    ui::CloseWindow(f);
  });
  pagina.b_importa_notaClick();
  EXPECT_TRUE(gravou) << pagina.redtResultado->toPlainText().toStdString();
  ASSERT_FALSE(dialogs_.Messages().empty());
  EXPECT_EQ(dialogs_.Messages().back().text, "Documento 4567 - Dados Importados com sucesso.");
  EXPECT_EQ(conn_
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA I JOIN "
                              "KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = "
                              "I.SEQUENCIAL_NOTA_ENTRADA WHERE N.CHAVE_ACESSO_NFE = "
                              "'35261223456789000104550010000045671000045678'")
                .AsInteger(),
            2);
  // The film's code is learned for the supplier; the document leaves the list.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT CODIGO_MATERIAL_FORNECEDOR FROM "
                              "KAPRO_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_FORNECEDOR = 9002 AND "
                              "CODIGO_MATERIAL = 95002")
                .AsString(),
            "77");
  EXPECT_EQ(pagina.RxImportaXML.RecordCount(), 4);
  // The situation was consulted first; the key had its confirmation already (demo history), so
  // none is sent.
  EXPECT_EQ(componente->Chamadas,
            std::vector<std::string>{"consulta 35261223456789000104550010000045671000045678"});
  componente->Chamadas.clear();

  // Manifestation of the known NF-e 4568 (now the last row): "Desconhecimento da Operação".
  pagina.RxImportaXML.Last();
  pagina.RxImportaXML.Edit();
  pagina.RxImportaXML.FieldByName("CHECK_").SetAsInteger(1);
  pagina.RxImportaXML.Post();
  ui::ModalRunner manifesto;
  manifesto.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_Notas_Destinadas_Mde*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Memo1->Text(), "35261223456789000104550010000045681000045685\n");
    d->ComboBox1->SetItemIndex(2);
    d->Memo2->SetText("Mercadoria nao encomendada");
    d->btnEnvia->Click();
  });
  pagina.b_mdeClick();
  EXPECT_EQ(componente->Chamadas,
            std::vector<std::string>{"manifesto 35261223456789000104550010000045681000045685"});
  EXPECT_EQ(conn_
                ->SelectValue("SELECT EVENTO FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE "
                              "CHAVE_ACESSO = '35261223456789000104550010000045681000045685' "
                              "ORDER BY ID_HISTORICO_MANIFESTO DESC")
                .AsString(),
            "3");
}

}  // namespace
}  // namespace kapro
