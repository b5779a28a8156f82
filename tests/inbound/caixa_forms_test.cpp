// The inbox's XML page and the import form, offscreen over the demo data: the received
// documents listed with their legend colours, one ticked and imported through the import form
// (the category's DE-PARA and the supplier's learned code, one line completed by hand), the
// invoice stored, and the same document no longer offered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <zlib.h>
#include <QColor>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "inbound/caixa/exporta_xml.h"
#include "inbound/caixa/forms/U_Caixa_Entrada_XML.h"
#include "inbound/caixa/forms/U_Dados_XML_Novo.h"
#include "inbound/caixa/forms/U_HistoricoManifesto.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "inbound/caixa/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "inbound/caixa/forms/U_Nota_Entrada_ExportarXml.h"
#include "inbound/caixa/forms/U_Notas_Destinadas_Mde.h"
#include "inbound/caixa/forms/danfe_servidor.h"
#include "inbound/importacao/pesquisas_importacao.h"
#include "platform/net/servidor_roteiro.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/create_test_database.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/inbound/caixa_forms_fixture.h"
#include "tests/inbound/linhas_gravadas.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// The steps build on one another: importing 4567 takes its row out of the list, which is why the
// manifestation at the end finds 4568 on the last row. A step put between them that changes the
// order or the number of rows moves what Last() lands on.
TEST_F(CaixaForms, ListaColoreEImportaUmDocumentoPeloFormulario) {
  // Declared before the page, so it is destroyed after it. The page lives on the stack with this
  // window as its Qt parent; destroyed first, the window would delete a child that was never
  // allocated on the heap.
  QWidget janela;
  TF_Caixa_Entrada_XML pagina(*conn_, &janela, [] { return 1.0; });
  // Held by the test as well as handed to the page, so that Chamadas, the log of what was asked of
  // the simulated component, can be read and cleared after the page has used it.
  auto componente = std::make_shared<entrada::ComponenteFiscalSimulado>();
  pagina.Componentes = entrada::ComponentesSimulados(componente);
  pagina.cxDataInicial->SetText("01/12/2026");
  pagina.cxDataFinal->SetText("31/12/2026");
  pagina.btnLocalizarClick();
  // ASSERT rather than EXPECT, because the loop below indexes five expected colours by row; with
  // fewer rows the later steps would also tick the wrong documents.
  ASSERT_EQ(pagina.RxImportaXML.RecordCount(), 5);
  // Newest first: registered by hand, a CT-e never manifested, cancelled, known, downloaded.
  const QColor esperadas[] = {QColor(162, 48, 222), QColor(0xFF, 0, 0), QColor(0x80, 0x80, 0x80),
                              QColor(0xFF, 0, 0xFF), QColor(0, 0, 0xFF)};
  ui::DataSetModel* m = pagina.view_ImportacaoXml->Model();
  // OnCellColor returns the text colour through its reference arguments. Both start as invalid
  // QColors, so a row the hook leaves uncoloured fails the comparison instead of passing by
  // chance.
  for (int i = 0; i < 5; ++i) {
    QColor texto, fundo;
    m->OnCellColor(i, 1, texto, fundo);
    EXPECT_EQ(texto, esperadas[i]) << i;
  }

  // The CT-e (second row) ticked after an NF-e is taken back.
  pagina.RxImportaXML.First();
  // A tick is written through the dataset: Edit opens the row, the field is set and Post stores
  // it. The test does the same wherever it needs a row ticked, with the cursor on that row.
  pagina.RxImportaXML.Edit();
  pagina.RxImportaXML.FieldByName("CHECK_").SetAsInteger(1);
  pagina.RxImportaXML.Post();
  pagina.RxImportaXML.Next();
  pagina.RxImportaXML.Edit();
  pagina.RxImportaXML.FieldByName("CHECK_").SetAsInteger(1);
  pagina.RxImportaXML.Post();
  // Judges the row under the cursor, so it has to be called while the CT-e is current. Afterwards
  // the cursor is still on that row, its CHECK_ is back to 0 and the reason stands in the result
  // text.
  pagina.ValidaEspecieSelecionada();
  EXPECT_EQ(pagina.RxImportaXML.FieldByName("ESPECIE").AsString(), "CTE");
  EXPECT_EQ(pagina.RxImportaXML.FieldByName("CHECK_").AsFloat(), 0);
  EXPECT_EQ(pagina.redtResultado->toPlainText().toStdString(),
            "Não é permitido selecionar NF-e e CTe simultaneamente!");
  // The NF-e ticked first is cleared here, and the result text with it. The next step needs a list
  // without ticks, and it compares the whole text, so a message left over would break it.
  pagina.MarcaTodos(0);
  pagina.redtResultado->clear();

  // Nothing ticked, then the downloaded NF-e 4567 (the last row) ticked and imported.
  pagina.b_importa_notaClick();
  EXPECT_EQ(pagina.redtResultado->toPlainText().toStdString(),
            "Nenhuma nota foi selecionada para gerar a entrada!");
  // The list runs from newest to oldest, so the downloaded 4567, fifth in the colour table above,
  // is the last row.
  pagina.RxImportaXML.Last();
  pagina.RxImportaXML.Edit();
  pagina.RxImportaXML.FieldByName("CHECK_").SetAsInteger(1);
  pagina.RxImportaXML.Post();
  // These three are filled in while the import form is open and checked or used around it. The
  // pointer importacao is good only while that form lives: it is set by the form's script and read
  // by the refresh callback, which runs during the save.
  bool gravou = false;
  double atualizada = 0;  // the inbox's refresh after saving, under the waiting panel
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* importacao = nullptr;
  // The page calls this with the new invoice's number while the form is still saving. That the
  // waiting panel is up at this moment shows that the refresh happens inside the save and not
  // after the form has closed; the script below checks that the panel is gone once the save
  // returns.
  pagina.AtualizaAposGravar = [&](double nota) {
    atualizada = nota;
    EXPECT_TRUE(importacao->pnlGerandoNota->isVisibleTo(importacao));
  };
  ui::ModalRunner roteiro;
  // The step must be registered before the button is pressed: b_importa_notaClick opens the form
  // modally and does not return until it closes, so whatever is to be done with the form has to be
  // waiting already.
  roteiro.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo*>(w);
    // An ASSERT inside the lambda leaves the lambda alone, not the test. If another window opened,
    // gravou stays false and the expectation after the click reports it together with the page's
    // result text.
    ASSERT_NE(f, nullptr);
    importacao = f;
    EXPECT_EQ(f->L_Remetente->text().toStdString(), "EMBALAGENS PAULISTA S.A.");
    EXPECT_EQ(f->L_Valor->text().toStdString(), "2.000,00");  // vNF 2000.00
    f->edt_Data->setText("18/12/2026");
    f->edt_CategoriaEntrada->setText("9501");
    // Writing the code into the box does not by itself stand for the user leaving it, so the exit
    // handler is called by hand. It loads the category, and the two lines checked next are filled
    // from its mapping.
    f->edt_CategoriaEntradaExit();
    ASSERT_EQ(f->RxMemoryData.RecordCount(), 2);
    // The film has no learned code: the user maps it and its CFOP and taxes.
    for (f->RxMemoryData.First(); !f->RxMemoryData.Eof(); f->RxMemoryData.Next()) {
      // One pass over both lines: the one that is not the film must have arrived mapped to
      // material 95001 with entry CFOP 1101, which proves the mapping ran; the film falls through
      // and is completed by hand.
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
    // The answer is queued before the action that asks for it. A question that finds no answer
    // queued counts as No, and the save would then not go through.
    dialogs_.Answer(ui::ModalResult::Ok);
    // RunAction runs the handler the way a click in the window would: a refusal raised by the
    // handler ends up among the recorded messages. Called directly, as in the test of the category
    // left at 0, the same handler throws at the caller.
    f->RunAction([f] { f->B_GravaClick(); });
    // The sequence is above 0 once the invoice has been stored, so it serves as the sign of
    // success here and in the later tests. The page's refresh must have received this same number.
    gravou = f->SequenceNotaEntradaImportacao > 0;
    EXPECT_EQ(atualizada, f->SequenceNotaEntradaImportacao);
    EXPECT_FALSE(f->pnlGerandoNota->isVisibleTo(f));
    // Closing the form ends its modal loop; b_importa_notaClick below returns only after this.
    ui::CloseWindow(f);
  });
  pagina.b_importa_notaClick();
  EXPECT_TRUE(gravou) << pagina.redtResultado->toPlainText().toStdString();
  ASSERT_FALSE(dialogs_.Messages().empty());
  EXPECT_EQ(dialogs_.Messages().back().text, "Documento 4567 - Dados Importados com sucesso.");
  // The join reaches the items through the invoice header found by access key, so a single count
  // proves that the header was stored with the document's key and that both lines hang from it.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA I JOIN "
                              "KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = "
                              "I.SEQUENCIAL_NOTA_ENTRADA WHERE N.CHAVE_ACESSO_NFE = "
                              "'35261223456789000104550010000045671381502742'")
                .AsInteger(),
            2);
  // The film's code is learned for the supplier as the document sends it; the document leaves
  // the list.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT CODIGO_MATERIAL_FORNECEDOR FROM "
                              "KAPRO_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_FORNECEDOR = 9002 AND "
                              "CODIGO_MATERIAL = 95002")
                .AsString(),
            "FT-77");
  // Five rows less the imported one. No new search is made here: the page itself brought its list
  // up to date after the import.
  EXPECT_EQ(pagina.RxImportaXML.RecordCount(), 4);
  // The situation was consulted first; the key had its confirmation already (demo history), so
  // none is sent.
  EXPECT_EQ(componente->Chamadas,
            std::vector<std::string>{"consulta 35261223456789000104550010000045671381502742"});
  // Emptied so that the manifestation can be compared with the complete list of calls instead of
  // with its tail.
  componente->Chamadas.clear();

  // Manifestation of the known NF-e 4568 (now the last row): "Desconhecimento da Operação".
  pagina.RxImportaXML.Last();
  // With 4567 gone the next oldest document has become the last row, and it is the one ticked
  // here.
  pagina.RxImportaXML.Edit();
  pagina.RxImportaXML.FieldByName("CHECK_").SetAsInteger(1);
  pagina.RxImportaXML.Post();
  ui::ModalRunner manifesto;
  manifesto.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_Notas_Destinadas_Mde*>(w);
    ASSERT_NE(d, nullptr);
    // The dialog receives the ticked keys as text, one per line, and the line break follows the
    // last key too; hence the trailing newline in the expected value.
    EXPECT_EQ(d->Memo1->Text(), "35261223456789000104550010000045681629470153\n");
    // The position in the combo is not the stored code: item 2 is saved as event '3', as the query
    // at the end of the test confirms.
    d->ComboBox1->SetItemIndex(2);
    d->Memo2->SetText("Mercadoria nao encomendada");
    d->btnEnvia->Click();
  });
  pagina.b_mdeClick();
  EXPECT_EQ(componente->Chamadas,
            std::vector<std::string>{"manifesto 35261223456789000104550010000045681629470153"});
  // SelectValue yields one value, so the descending order makes it the newest event of the key,
  // even if the demo data already held older ones.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT EVENTO FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE "
                              "CHAVE_ACESSO = '35261223456789000104550010000045681629470153' "
                              "ORDER BY ID_HISTORICO_MANIFESTO DESC")
                .AsString(),
            "3");
}

// With the installation's fiscal components simulated (the demo's configuration), "Gerar Nota
// Entrada" consults the key through them and opens the import of the ticked NF-e.
TEST_F(CaixaForms, GerarNotaEntradaUsaOsComponentesSimuladosDaInstalacao) {
  // The process id in the name keeps test processes running side by side from sharing the folder,
  // and from deleting it under one another at the end.
  const fs::path pasta =
      fs::temp_directory_path() / ("kapro-componentes-caixa-" + std::to_string(::getpid()));
  fs::create_directories(pasta);
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the page first looks for its configuration.
  std::ofstream(pasta / "nfeConfig.ini") << "[Componente]\nImplementacao=Simulado\nAmbiente=2\n";
  ::setenv("KAPRO_EDOC_PASTA_CONFIG", pasta.c_str(), 1);
  // Cleans up from a destructor because a failing ASSERT returns from the test early. It is
  // declared before the page and so runs after the page is gone. Without it the environment
  // variable would stay set for the tests that follow in the same process.
  struct Limpa {
    fs::path p;
    ~Limpa() {
      ::unsetenv("KAPRO_EDOC_PASTA_CONFIG");
      // The overload taking an error_code reports a failure there instead of throwing; an
      // exception leaving a destructor would end the whole test program.
      std::error_code e;
      fs::remove_all(p, e);
    }
  } limpa{pasta};
  QWidget janela;
  TF_Caixa_Entrada_XML pagina(*conn_, &janela, [] { return 1.0; });
  pagina.cxDataInicial->SetText("01/12/2026");
  pagina.cxDataFinal->SetText("31/12/2026");
  // A real click on the button, where the first test calls the handler directly, so this also
  // covers the connection between button and handler. The import button below is clicked in the
  // same way.
  pagina.btnLocalizar->click();
  ASSERT_EQ(pagina.RxImportaXML.RecordCount(), 5);
  // The same NF-e 4567 as in the first test: each test starts from the demo data again, and it is
  // the oldest document of the period.
  pagina.RxImportaXML.Last();
  pagina.RxImportaXML.Edit();
  pagina.RxImportaXML.FieldByName("CHECK_").SetAsInteger(1);
  pagina.RxImportaXML.Post();
  std::string remetente;
  ui::ModalRunner roteiro;
  roteiro.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo*>(w);
    ASSERT_NE(f, nullptr);
    // Copied into a plain string of the test, since the form and its labels are out of reach once
    // the modal call has returned.
    remetente = f->L_Remetente->text().toStdString();
    ui::CloseWindow(f);
  });
  pagina.b_importa_nota->click();
  // Done tells that the scripted step was reached, in other words that the import form did open.
  // If it did not, the page's result text is printed as the reason.
  EXPECT_TRUE(roteiro.Done()) << pagina.redtResultado->toPlainText().toStdString();
  EXPECT_EQ(remetente, "EMBALAGENS PAULISTA S.A.");
  // Without the configuration the components are refused, as before.
  ::unsetenv("KAPRO_EDOC_PASTA_CONFIG");
  // The variable is read when the components are asked for, not once at start-up, so removing it
  // in the middle of the process is enough to change the outcome. The expectation covers both
  // calls, obtaining the factory and invoking it.
  EXPECT_THROW(entrada::ComponentesDaInstalacao()(1, "NFE"), Exception);
}

// Follows the export from the picked rows to the files on disk, then the company combo and the
// function that writes the files. The order matters: the second export depends on the file left by
// the first and on the marks having been cleared.
TEST_F(CaixaForms, ExportaOXmlDasNotasEscolhidasNaPastaDaEmpresa) {
  const std::string base = (pasta_ / "xml").string();
  const std::string k1 = "35240311222333000181550010000010011000010010";
  const std::string k2 = "35240311222333000181550010000010021000010025";
  // A braced list in a range-for needs elements of one type. The statements joined with base or a
  // key are std::string already; the plain literals are wrapped in std::string to match them.
  for (const std::string& sql : {
           "UPDATE KAPRO_FIS.PARAMETRO_LIVROS SET CAMINHO_BASE = '" + base +
               "' WHERE CODIGO_EMPRESA = 1",
           std::string("INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES "
                       "(2, 'FILIAL DEMONSTRACAO', '11222333000262')"),
           std::string("INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES "
                       "('DEMO', 2)"),
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
           "NOTA_ENTRADA, CHAVE_ACESSO_NFE, SITUACAO, ORIGEM, DATA_ENTRADA) VALUES (9901, 1, "
           "'1001', '" +
               k1 + "', 'D', 'M', TO_DATE('05/03/2024', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
           "NOTA_ENTRADA, CHAVE_ACESSO_NFE, SITUACAO, ORIGEM, DATA_ENTRADA) VALUES (9902, 1, "
           "'1002', '" +
               k2 + "', 'F', 'M', TO_DATE('06/03/2024', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, TIPO_CONSULTA, ARQUIVO_XML) "
           "VALUES (9901, '" +
               k1 + "', 'NFE', '<nfeProc>1001</nfeProc>')",
           "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, TIPO_CONSULTA, ARQUIVO_XML) "
           "VALUES (9902, '" +
               k2 + "', 'NFE', '<nfeProc>1002</nfeProc>')",
           "INSERT INTO KAPRO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, "
           "EVENTO, USUARIO) VALUES (9901, '" +
               k1 + "', '2', 'DEMO')",
           "INSERT INTO KAPRO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, "
           "EVENTO, USUARIO) VALUES (9902, '" +
               k1 + "', '1', 'DEMO')",
       })
    conn_->ExecSQL(sql);
  // The second argument is the company the list form works with. It is the combo's first choice,
  // and AtualizaDados goes back to it, as the end of the test shows.
  TF_Nota_Entrada_ExportarXml f(*conn_, 1);
  // The two invoices entered on 05/03/2024 and 06/03/2024, so a period covering March holds both.
  f.DataInicialEd->SetText("01/03/2024");
  f.DataFinalEd->SetText("31/03/2024");
  f.AtualizaDados();
  std::vector<std::string> legendas;
  // Hidden columns are skipped and the rest is compared as one vector, so a caption changed, a
  // column moved or one shown by mistake all fail the same expectation.
  for (const ui::GridColumn& c : f.view_NotasEntrada->Model()->Columns())
    if (c.Visible) legendas.push_back(c.Caption);
  EXPECT_EQ(legendas, (std::vector<std::string>{" ", "Emp.", "Mod.", "Esp.", "Série", "Documento",
                                                "Situação", "Modo", "Categoria", "Remetente",
                                                "Razão Social", "Emissão", "Entrada", "Valor Total",
                                                "Chave de Acesso", "Importada", "Criação", "MDe"}));
  // The last manifestation event of the key, in words.
  f.RxNotas.First();
  // The first row is key k1, which has two events: '2' with id 9901 and '1' with id 9902. The
  // higher id wins, and '1' reads as the confirmation.
  EXPECT_EQ(f.RxNotas.FieldByName("ULTIMO_EVENTO").AsString(), "Confirmação da Operação");
  EXPECT_EQ(f.Combo_Empresa->Text(), "(01) FRIGORIFICO DEMONSTRACAO LTDA");
  EXPECT_EQ(f.lbCaminho->text().toStdString(), base);
  ASSERT_EQ(f.RxNotas.RecordCount(), 2);
  // Three situations have a colour of their own (D red, F blue, R grey); the unknown 'X' stands
  // for the remaining ones, which stay black.
  EXPECT_EQ(f.CorSituacao("D"), QColor(0xFF, 0, 0));
  EXPECT_EQ(f.CorSituacao("F"), QColor(0, 0, 0xFF));
  EXPECT_EQ(f.CorSituacao("R"), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(f.CorSituacao("X"), QColor(0, 0, 0));

  // Nothing picked.
  f.B_GravaClick();
  // Exactly one message also means that building the form and loading the list raised no dialog of
  // their own.
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages().back().text, "Não há notas fiscais selecionadas.");

  // The first picked: its file in base/CNPJ/2024-03, the marks cleared.
  const fs::path arquivo1 = fs::path(base) / "11222333000181" / "2024-03" / ("NF" + k1 + ".xml");
  // Both entry dates fall in March 2024, so the two files share a folder and differ by their key
  // alone. The folder comes from the entry date and from the digits of the company's CNPJ.
  const fs::path arquivo2 = fs::path(base) / "11222333000181" / "2024-03" / ("NF" + k2 + ".xml");
  f.RxNotas.First();
  f.RxNotas.Edit();
  f.RxNotas.FieldByName("CHECK_").SetAsInteger(1);
  f.RxNotas.Post();
  EXPECT_EQ(f.QtdeSelecionadas(), 1);
  // The export asks for confirmation before it writes, so the Yes is queued first.
  dialogs_.Answer(ui::ModalResult::Yes);
  f.B_GravaClick();
  EXPECT_EQ(dialogs_.Messages().back().text,
            "Arquivos exportados com sucesso no caminho \"" + base + "\"!");
  // Compared byte by byte: the stored XML reaches the file as it is, without being reformatted or
  // given a header.
  EXPECT_EQ(ReadFileBytes(arquivo1.string()), "<nfeProc>1001</nfeProc>");
  EXPECT_FALSE(fs::exists(arquivo2));
  // The cleared marks matter for the next step, where inverting the selection must turn none into
  // both.
  EXPECT_EQ(f.QtdeSelecionadas(), 0);

  // Both picked again: the file written before is left as it is.
  {
    // The inner block closes the stream, so the changed contents are on disk before the export
    // looks at the file.
    std::ofstream mudado(arquivo1, std::ios::binary);
    mudado << "editado";
  }
  f.InverteSelecao();
  EXPECT_EQ(f.QtdeSelecionadas(), 2);
  dialogs_.Answer(ui::ModalResult::Yes);
  f.B_GravaClick();
  // An existing file is not rewritten: the first keeps the text put there by hand, while the
  // second, missing until now, is created. Exporting the same notes again therefore adds what is
  // not there yet.
  EXPECT_EQ(ReadFileBytes(arquivo1.string()), "editado");
  EXPECT_EQ(ReadFileBytes(arquivo2.string()), "<nfeProc>1002</nfeProc>");

  // "<Todas>" has no base folder; a new period brings back the list form's company.
  f.Combo_Empresa->SetItemIndex(1);
  EXPECT_EQ(f.Combo_Empresa->Text(), "(02) FILIAL DEMONSTRACAO");
  // Setting the index from code only moves the selection; the close-up handler is what reloads the
  // list. Company 2 was created without invoices, so its list is empty.
  f.Combo_EmpresaCloseUp();
  EXPECT_EQ(f.RxNotas.RecordCount(), 0);
  f.Combo_Empresa->SetItemIndex(2);
  EXPECT_EQ(f.Combo_Empresa->Text(), "<Todas>");
  f.Combo_EmpresaCloseUp();
  // The rows have to be marked first, or the export would stop at the message about nothing being
  // selected and never come to look at the base folder.
  f.MarcaTodos(1);
  f.B_GravaClick();
  EXPECT_EQ(dialogs_.Messages().back().text,
            "É necessário configurar o Caminho Base na aba \"Importação XML\" dos Parâmetros "
            "Fiscais.");
  f.DataFinalEd->SetText("30/04/2024");
  // Reloading for the new period also puts the combo back from "<Todas>" to the company given to
  // the constructor.
  f.AtualizaDados();
  EXPECT_EQ(f.Combo_Empresa->Text(), "(01) FRIGORIFICO DEMONSTRACAO LTDA");

  // A stored key that is not a key never names a file.
  EXPECT_EQ(entrada::caixa::ExportaXmlPasta(base, "11.222.333/0001-81",
                                            {{"../../fora", EncodeDate(2024, 3, 5), "x"},
                                             {k1 + "9", EncodeDate(2024, 4, 1), "y"}}),
            1);
  // The return value 1 counts the files written: of the two entries the one made of digits is
  // stored and the other skipped without an error. The punctuated CNPJ loses its punctuation in
  // the folder name, and the entry date 01/04/2024 opens a folder of its own, 2024-04.
  EXPECT_TRUE(fs::exists(fs::path(base) / "11222333000181" / "2024-04" / ("NF" + k1 + "9.xml")));
  EXPECT_FALSE(fs::exists(pasta_ / "fora.xml"));
}

// Prints every document as a one-page PDF and records the calls; a key in `Falha` fails.
class ImpressaoDeTeste : public entrada::caixa::IImpressaoFiscal {
 public:
  // One line for each call with its arguments in a set order, for example "danfe 1 1 N key-NFE.pdf
  // template": batch, format, S or N for another CNPJ, file and template. The PDF goes in without
  // its folder, which changes with every run.
  std::vector<std::string> Chamadas;
  // Looked for inside the document's XML, not compared with its key; left empty, no document
  // fails.
  std::string Falha;
  // Ends in a slash because the export appends the template's relative path to it, giving
  // "/modelos/Danfe/retrato.rtm" in the calls checked below.
  std::string DiretorioTemplates() override { return "/modelos/"; }
  void ExportarDanfe(const std::string& lote, const std::string& xml, bool outroCnpj,
                     const std::string& pdf, int formato, const std::string& modelo) override {
    // Recorded before the page is drawn, so a document that fails is in the list of calls as well.
    Chamadas.push_back("danfe " + lote + " " + std::to_string(formato) + " " +
                       (outroCnpj ? "S " : "N ") + fs::path(pdf).filename().string() + " " +
                       modelo);
    Pagina(xml, pdf);
  }
  void ExportarDACTEParaPDF(const std::string& xml, const std::string& modelo, bool formatado,
                            const std::string& pdf) override {
    Chamadas.push_back("dacte [" + modelo + "] " + (formatado ? "S " : "N ") +
                       fs::path(pdf).filename().string());
    Pagina(xml, pdf);
  }

 private:
  void Pagina(const std::string& xml, const std::string& pdf) {
    // The test for an empty Falha is needed: searching for an empty string succeeds at position 0,
    // so without it every document would be refused.
    if (!Falha.empty() && xml.find(Falha) != std::string::npos)
      throw Exception("documento ilegível");
    // A genuine PDF is written, since the callers check that the file exists and that the archived
    // copy begins like a PDF. The painter is declared after the writer, so it finishes first and
    // the writer can complete the file.
    QPdfWriter w(QString::fromStdString(pdf));
    QPainter p(&w);
    p.drawText(100, 100, QString::fromStdString(xml.substr(0, 40)));
  }
};

// The names in an archive's directory, and the first entry's contents inflated.
std::vector<std::string> NomesDoZip(const std::string& zip, std::string& primeiro) {
  // Reads the archive from its end, as the zip format intends: the closing record gives the number
  // of entries and where the directory starts, and the directory gives the names. It handles what
  // the export produces, an archive without a comment whose first file begins at offset 0, and is
  // no general reader.
  const std::string b = ReadFileBytes(zip);
  // Zip numbers are little-endian. Each char passes through uint8_t first, because where char is
  // signed a byte above 127 would otherwise be widened with its sign and spoil the upper bits.
  auto u16 = [&](size_t p) { return uint32_t(uint8_t(b[p])) | uint32_t(uint8_t(b[p + 1])) << 8; };
  auto u32 = [&](size_t p) { return u16(p) | u16(p + 2) << 16; };
  std::vector<std::string> nomes;
  // The closing record takes 22 bytes when the archive has no comment. For a shorter file this
  // subtraction wraps round, so the next line must test the size before it reads the signature; it
  // then returns no names and leaves primeiro untouched.
  const size_t fim = b.size() - 22;
  if (b.size() < 22 || u32(fim) != 0x06054b50) return nomes;
  // The directory's offset is 16 bytes into the closing record and the number of entries 10 bytes
  // into it. The loop goes by that number, not by the signatures of the entries.
  for (size_t p = u32(fim + 16), n = 0; n < u16(fim + 10); ++n) {
    nomes.push_back(b.substr(p + 46, u16(p + 28)));
    // A directory entry is 46 bytes followed by its name, extra field and comment, with the three
    // lengths at 28, 30 and 32. For a 44-digit key plus "-NFE.pdf" the name has 52 characters, so
    // without the other two the next entry starts 98 bytes further on.
    p += 46 + u16(p + 28) + u16(p + 30) + u16(p + 32);
  }
  // The first file's own header is 30 bytes plus a name and an extra field, whose lengths are read
  // from this header and not from the directory, since the extra field may differ between the two.
  const size_t dados = 30 + u16(26) + u16(28);
  // The uncompressed size at offset 22 sizes the buffer beforehand, so that inflate can finish in
  // a single call; the compressed size, at offset 18, limits the input below.
  primeiro.assign(u32(22), '\0');
  z_stream z{};
  // Negative window bits tell zlib to expect bare deflate data. Zip entries carry no zlib header,
  // so the plain inflateInit would reject them at the first bytes.
  inflateInit2(&z, -15);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + dados));
  z.avail_in = u32(18);
  z.next_out = reinterpret_cast<Bytef*>(primeiro.data());
  z.avail_out = static_cast<uInt>(primeiro.size());
  // Anything but a complete stream empties the result, so the caller's comparison with "%PDF-"
  // fails instead of passing on a partly inflated file. inflateEnd runs in either case and frees
  // zlib's state.
  if (inflate(&z, Z_FINISH) != Z_STREAM_END) primeiro.clear();
  inflateEnd(&z);
  return nomes;
}

// Three documents take part: 4567 and 4568, which are authorised, and 4569, which is cancelled.
// The test goes through a refusal, an export as loose files, an export into an archive and one
// that fails; template, marks and recorder carry over from one stage to the next.
TEST_F(CaixaForms, DanfeEDacteDosDocumentosMarcadosEmPdfOuArquivoCompactado) {
  const std::string k1 = "35261223456789000104550010000045671381502742";
  const std::string k2 = "35261223456789000104550010000045681629470153";
  const std::string k3 = "35261223456789000104550010000045691175903626";
  for (const std::string& sql : {
           "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, TIPO_CONSULTA, ARQUIVO_XML) "
           "VALUES (99102, '" +
               k2 + "', 'NFE', '<nfeProc>4568</nfeProc>')",
           "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, TIPO_CONSULTA, ARQUIVO_XML) "
           "VALUES (99103, '" +
               k3 + "', 'NFE', '<nfeProc>4569</nfeProc>')",
           // A stored kind that would lead the PDF's name out of the folder: left out.
           "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, TIPO_CONSULTA, ARQUIVO_XML) "
           "VALUES (99104, '" +
               k1 + "', '../NF', '<nfeProc>4567</nfeProc>')",
       })
    conn_->ExecSQL(sql);
  QWidget janela;
  TF_Caixa_Entrada_XML pagina(*conn_, &janela, [] { return 1.0; });
  // Shared by the test and the printers handed to the page, so the calls can still be read, and
  // Falha set, after the page has let go of its own printer.
  auto impressao = std::make_shared<ImpressaoDeTeste>();
  pagina.Impressao = [impressao](double) {
    // The page expects to own the printer it is given, while the test wants one recorder for the
    // whole run. This bridge settles both: a new one is made on each request, and it passes its
    // calls on to the same recorder.
    struct Ponte : entrada::caixa::IImpressaoFiscal {
      std::shared_ptr<ImpressaoDeTeste> i;
      std::string DiretorioTemplates() override { return i->DiretorioTemplates(); }
      void ExportarDanfe(const std::string& l, const std::string& x, bool o, const std::string& p,
                         int f, const std::string& m) override {
        i->ExportarDanfe(l, x, o, p, f, m);
      }
      void ExportarDACTEParaPDF(const std::string& x, const std::string& m, bool f,
                                const std::string& p) override {
        i->ExportarDACTEParaPDF(x, m, f, p);
      }
    };
    auto p = std::make_unique<Ponte>();
    p->i = impressao;
    return std::unique_ptr<entrada::caixa::IImpressaoFiscal>(std::move(p));
  };
  pagina.cxDataInicial->SetText("01/12/2026");
  pagina.cxDataFinal->SetText("31/12/2026");
  pagina.btnLocalizarClick();
  // Clears the earlier marks and then ticks the rows whose key is asked for, so each stage starts
  // from exactly its own choice. A key that is not in the list is simply not ticked.
  auto marca = [&](const std::vector<std::string>& chaves) {
    pagina.MarcaTodos(0);
    for (pagina.RxImportaXML.First(); !pagina.RxImportaXML.Eof(); pagina.RxImportaXML.Next())
      if (std::find(chaves.begin(), chaves.end(),
                    pagina.RxImportaXML.FieldByName("CHAVE").AsString()) != chaves.end()) {
        pagina.RxImportaXML.Edit();
        pagina.RxImportaXML.FieldByName("CHECK_").SetAsInteger(1);
        pagina.RxImportaXML.Post();
      }
  };
  // The export notes its chosen documents in a shared table under key 25. The rows must be gone
  // after a successful export and after a failed one, or they would mix with the choice of the
  // next.
  auto lista25 = [&] {
    return conn_->SelectValue("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 25")
        .AsInteger();
  };

  // Only the cancelled one: nothing is made.
  marca({k3});
  // On its own the cancelled document is refused with the same text as an empty choice; the next
  // stage shows that together with an authorised one it is printed too.
  pagina.ExportaDanfeDacte();
  EXPECT_EQ(pagina.redtResultado->toPlainText().toStdString(),
            "Nenhuma nota foi selecionada para gerar a entrada!");

  // One authorised and one cancelled: both PDFs in the folder, merged and opened after each.
  const fs::path um = pasta_ / "um", dois = pasta_ / "dois";
  // A folder for each way of exporting, so the loose PDFs of the first cannot be mistaken for
  // leftovers of the second.
  fs::create_directories(um);
  fs::create_directories(dois);
  marca({k1, k3});
  // Answers the folder question in advance. The export that was refused above needed no such
  // answer.
  dialogs_.AnswerFile(um.string());
  pagina.ExportaDanfeDacte();
  // Both use the standard portrait template, because no template has been configured for the
  // company at this point. The whole vector is compared, so a third call, for instance for the
  // extra stored row with the odd kind, would fail here.
  EXPECT_EQ(impressao->Chamadas, (std::vector<std::string>{
                                     "danfe 1 1 N " + k1 + "-NFE.pdf /modelos/Danfe/retrato.rtm",
                                     "danfe 1 1 N " + k3 + "-NFE.pdf /modelos/Danfe/retrato.rtm"}));
  EXPECT_TRUE(fs::exists(um / (k1 + "-NFE.pdf")));
  EXPECT_TRUE(fs::exists(um / (k3 + "-NFE.pdf")));
  EXPECT_EQ(dialogs_.opened.size(), 2u);
  EXPECT_EQ(lista25(), 0);

  // Two authorised, the configured template: the PDFs packed into the archive of the folder.
  conn_->ExecSQL(
      "UPDATE KAPRO_NFE.PARAMETROS SET ARQUIVO_RTM = '/rtm/paisagem.rtm' WHERE "
      "CODIGO_EMPRESA = 1");
  impressao->Chamadas.clear();
  marca({k1, k2});
  dialogs_.AnswerFile(dois.string());
  pagina.ExportaDanfeDacte();
  // ASSERT guards the access to element 0 on the next line.
  ASSERT_EQ(impressao->Chamadas.size(), 2u);
  // The configured path is used as it stands, without the printer's template folder in front of
  // it.
  EXPECT_EQ(impressao->Chamadas[0], "danfe 1 1 N " + k1 + "-NFE.pdf /rtm/paisagem.rtm");
  std::string primeiro;
  // Named by the database's time (19/12/2026 12:00:00), so the next export keeps this one.
  EXPECT_EQ(NomesDoZip((dois / "ArquivosCompactados - 20261219_120000.zip").string(), primeiro),
            (std::vector<std::string>{k1 + "-NFE.pdf", k2 + "-NFE.pdf"}));
  // The name alone does not show that the entry is intact; this checks that it inflates completely
  // and that a PDF comes out.
  EXPECT_EQ(primeiro.substr(0, 5), "%PDF-");
  // The loose copy is removed once it has been packed, so the archive is what stays in the folder.
  EXPECT_FALSE(fs::exists(dois / (k1 + "-NFE.pdf")));
  EXPECT_EQ(dialogs_.Messages().back().text, "Danfe/Dactes(s) exportado(s) com sucesso!");

  // A document that cannot be printed ends the export and names the cause; the list is cleared.
  impressao->Falha = "4568";
  // The marks are not set again: 4567 and 4568 are still ticked from the archive export, which
  // does not clear them. Falha matches the XML of 4568, so the second of the two documents is the
  // one that fails.
  const size_t mensagens = dialogs_.Messages().size();
  dialogs_.AnswerFile(dois.string());
  // Written out with try and catch because the text matters too, and EXPECT_THROW would check the
  // type alone. ADD_FAILURE covers an export that ends without throwing.
  try {
    pagina.ExportaDanfeDacte();
    ADD_FAILURE();
  } catch (const Exception& e) {
    // A set opening, a carriage return and then the printer's own message, so the user can see
    // what went wrong with the document.
    EXPECT_STREQ(e.what(), " Falha ao obter a DANFE/DACTE da NFe/CTe!\rdocumento ilegível");
  }
  // No message was added, so the success text did not appear for an export that broke off half
  // way.
  EXPECT_EQ(dialogs_.Messages().size(), mensagens);
  EXPECT_EQ(lista25(), 0);
}

TEST_F(CaixaForms, DanfeDoServidorSoEmPdfDoProprioServidor) {
  const std::string chave = "35261223456789000104550010000045671381502742";
  // One row for each answer the server may give. An empty erro means that the download must
  // succeed; otherwise it is the exact text of the refusal.
  struct Caso {
    std::string endereco;  // after the server's address, or whole when it names a scheme
    std::string corpo;
    std::string erro;
  } casos[] = {
      {"/danfe.pdf", "%PDF-1.4 danfe", ""},
      // Another host name (the same machine), a local file, a page that is no PDF.
      {"http://localhost:@PORTA@/danfe.pdf", "%PDF-1.4 danfe",
       "Endereço do DANFE inválido: http://localhost:@PORTA@/danfe.pdf"},
      {"file:///etc/passwd", "", "Endereço do DANFE inválido: file:///etc/passwd"},
      {"/pagina.html", "<html>", "O DANFE recebido não é um arquivo PDF."},
  };
  for (const Caso& c : casos) {
    // A new scripted server for each case, listening on a port of its own, so no answer is carried
    // over from the case before.
    net::ServidorRoteiro servidor;
    const std::string porta = servidor.Endereco().substr(servidor.Endereco().rfind(':') + 1);
    // The company's settings are replaced on every pass because they have to name the port of the
    // current server.
    conn_->ExecSQL("DELETE FROM KAPRO_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1");
    conn_->ExecSQL(
        "INSERT INTO KAPRO_NFE.PARAMETROS (CODIGO_EMPRESA, XML_HOST, XML_PORTA, XML_GRUPO, "
        "XML_USUARIO, XML_SENHA, EDOC_DELIMITADOR) VALUES (1, '127.0.0.1', :P, 'G', 'U', 'S', "
        "'|')",
        {Variant(porta)});
    // The marker is replaced by the port, and a path that begins with "/" is then put behind the
    // server's address. The cases that name a scheme stay as they are, so they reach the check
    // unaltered.
    std::string endereco = SubstituiTexto(c.endereco, "@PORTA@", porta);
    if (endereco.starts_with("/")) endereco = servidor.Endereco() + endereco;
    // Two steps: the print request returns an address as its body, and the download then follows
    // that address. What varies between the cases is that address and the contents found there.
    servidor.Responde("GET", "/ManagerAPIWeb/nfe/imprime", {200, endereco});
    servidor.Responde("GET", "/danfe.pdf", {200, c.corpo});
    servidor.Responde("GET", "/pagina.html", {200, c.corpo});
    try {
      const std::string arquivo = entrada::caixa::BaixaDanfeDoServidor(*conn_, 1, chave);
      // Getting this far is right only for the case without an error text; a case that should have
      // been refused but returned a file fails here.
      EXPECT_EQ(c.erro, "");
      EXPECT_EQ(fs::path(arquivo).filename().string(), chave + ".pdf");
      // The file is placed in a directory with full rights for its owner and none for group or
      // others, so other accounts of the machine cannot open the document.
      EXPECT_EQ(fs::status(fs::path(arquivo).parent_path()).permissions() & fs::perms::all,
                fs::perms::owner_all);
      EXPECT_EQ(ReadFileBytes(arquivo), c.corpo);
    } catch (const Exception& e) {
      // For the case that should succeed the expected text is empty, so an unexpected exception
      // shows up here along with its message.
      EXPECT_EQ(e.what(), SubstituiTexto(c.erro, "@PORTA@", porta));
    }
  }
}

TEST_F(CaixaForms, DistribuicaoFinanceiraDoItemDeAplicacaoDiretaNoFormulario) {
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  AbreComItemDeAplicacaoDireta(f);

  // A row: an unknown account is taken back, a known one gets its description.
  f.BIncluirDistribuicaoClick();
  ASSERT_EQ(f.RxMDistribuicaoCusto.RecordCount(), 1);
  // Does what the grid does when a cell is typed: remembers the old value, posts the new one and
  // reports the change with the old value. The form uses the latter to put the cell back, which is
  // why the unknown account ends up null, as it was before.
  auto digita = [&](int coluna, const char* campo, const Variant& valor) {
    const Variant antes = f.RxMDistribuicaoCusto.FieldByName(campo).Value();
    f.RxMDistribuicaoCusto.Edit();
    f.RxMDistribuicaoCusto.FieldByName(campo).SetValue(valor);
    f.RxMDistribuicaoCusto.Post();
    f.cxGridDBDistribuicaoFinanceira->OnCellEdited(coluna, antes);
  };
  digita(0, "CodigoContaContabil", Variant(99399.0));
  EXPECT_EQ(dialogs_.Messages().back().text, "Conta Contábil não existe!");
  EXPECT_EQ(dialogs_.Messages().back().caption, ".:: Informação ::.");
  EXPECT_TRUE(f.RxMDistribuicaoCusto.FieldByName("CodigoContaContabil").IsNull());
  digita(0, "CodigoContaContabil", Variant(99311.0));
  EXPECT_EQ(f.RxMDistribuicaoCusto.FieldByName("ContaContabil").AsString(),
            "MATERIAL DE EMBALAGEM CONSUMIDO");
  f.RxMDistribuicaoCusto.Edit();
  // Posted without telling the grid, as this column's check is not under test. The amount is
  // needed all the same: a cost row with an account and no value would hold back the move to the
  // other item below.
  f.RxMDistribuicaoCusto.FieldByName("Valor").SetAsFloat(800);
  f.RxMDistribuicaoCusto.Post();

  // The other item shows no box; the save writes the row.
  f.RxMemoryData.First();
  // The order of the items is not assumed: if the film comes first, one step leads to the other
  // line.
  if (f.RxMemoryData.FieldByName("ProdutoDe").AsString() == "FT-77") f.RxMemoryData.Next();
  EXPECT_EQ(f.RxMemoryData.FieldByName("ProdutoDe").AsString(), "6040");
  EXPECT_TRUE(f.GBDistribuicao->isHidden());
  dialogs_.Answer(ui::ModalResult::Ok);
  f.RunAction([&f] { f.B_GravaClick(); });
  ASSERT_GT(f.SequenceNotaEntradaImportacao, 0) << dialogs_.Messages().back().text;
  // Material, account and value in one string: the cost row is stored under the film's material
  // 95002, although the other item was current when the save ran.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT CODIGO_MATERIAL || '/' || CODIGO_EMPENHO || '/' || VALOR "
                              "FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                              "SEQUENCIAL_NOTA_ENTRADA = :N",
                              {Variant(f.SequenceNotaEntradaImportacao)})
                .AsString(),
            "95002/99311/800");
  // The closing check ran on the new invoice.
  EXPECT_NE(conn_
                ->SelectValue("SELECT SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                              "SEQUENCIAL_NOTA_ENTRADA = :N",
                              {Variant(f.SequenceNotaEntradaImportacao)})
                .AsString(),
            "A");
}

// A typed cost row with an account and no value is refused when it is left (a new row, another
// item), in both generations: the current one raises, the previous one shows an error dialog;
// deleting the row is not refused.
TEST_F(CaixaForms, LinhaDeCustoSemValorRecusadaAoSairDaLinha) {
  // Runs the same steps on both generations. It takes the current form by reference and is also
  // given the previous one, which derives from it, and it returns the refusal so that the caller
  // can check how it was shown.
  const auto confere = [&](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) -> ui::MessageRequest {
    AbreComItemDeAplicacaoDireta(f);
    f.BIncluirDistribuicaoClick();
    f.RxMDistribuicaoCusto.Edit();
    f.RxMDistribuicaoCusto.FieldByName("CodigoContaContabil").SetAsFloat(99311);
    f.RxMDistribuicaoCusto.Post();
    f.cxGridDBDistribuicaoFinanceira->OnCellEdited(0, Variant());
    const size_t mensagens = dialogs_.Messages().size();
    f.RunAction([&f] { f.BIncluirDistribuicaoClick(); });
    // Exactly one message more: the refusal appears once, and the handler does not go on to a
    // second complaint.
    EXPECT_EQ(dialogs_.Messages().size(), mensagens + 1);
    const ui::MessageRequest recusa = dialogs_.Messages().back();
    EXPECT_EQ(recusa.text, "É necessário informar o Valor! ");
    EXPECT_EQ(f.RxMDistribuicaoCusto.RecordCount(), 1);
    const int item = f.RxMemoryData.RecNo();
    f.RunAction([&f] { f.RxMemoryData.Next(); });
    // The item grid stays where it was. Were it to move on, the incomplete cost row would be left
    // behind out of sight, with the box showing another item's distribution.
    EXPECT_EQ(f.RxMemoryData.RecNo(), item);
    f.RxMDistribuicaoCusto.Edit();
    // With the value filled in, the same request for a new row goes through; this shows that the
    // missing value was the cause of the refusal.
    f.RxMDistribuicaoCusto.FieldByName("Valor").SetAsFloat(800);
    f.RxMDistribuicaoCusto.Post();
    f.RunAction([&f] { f.BIncluirDistribuicaoClick(); });
    EXPECT_EQ(f.RxMDistribuicaoCusto.RecordCount(), 2);
    f.RxMDistribuicaoCusto.Edit();
    f.RxMDistribuicaoCusto.FieldByName("CodigoContaContabil").SetAsFloat(99311);
    f.RxMDistribuicaoCusto.Post();
    f.cxGridDBDistribuicaoFinanceira->OnCellEdited(0, Variant());
    // The new row has an account and no value, the very state refused above, but deleting it is
    // the way out of it and so must not be stopped.
    f.RunAction([&f] { f.BExcluirDistribuicaoClick(); });
    EXPECT_EQ(f.RxMDistribuicaoCusto.RecordCount(), 1);
    return recusa;
  };
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo atual(*conn_);
  confere(atual);
  TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo anterior(*conn_);
  const ui::MessageRequest dialogo = confere(anterior);
  // The previous generation shows a dialog with a lone Ok button. For the current one the text
  // alone is compared, since its refusal is an exception that RunAction turns into a message.
  EXPECT_EQ(dialogo.kind, ui::MessageRequest::Kind::Dialog);
  EXPECT_EQ(dialogo.buttons, std::vector<ui::ModalResult>{ui::ModalResult::Ok});
}

// F3 on the distribution's columns: the accounts the material's group allows (its own, its
// family's when the group has none, every active expense account when it allows all) and the
// user's active cost objects, only the account's own when it is tied to more than one.
TEST_F(CaixaForms, PesquisasDeContaEObjetoDeCustoDaDistribuicao) {
  for (const char* sql : {
           "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, "
           "ATIVO) VALUES (99311, 'EMBALAGENS', 5001, 1)",
           "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, "
           "ATIVO) VALUES (99312, 'MANUTENCAO', 5001, 1)",
           "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, "
           "ATIVO) VALUES (99313, 'INATIVA', 5001, 0)",
           "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, "
           "ATIVO) VALUES (99314, 'RECEITA', 5000, 1)",
           "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
           "DESCRICAO) VALUES (99312, 1, 99312, 'MANUTENCAO DE MAQUINAS')",
           "INSERT INTO KAPRO_MAT.GRUPO (CODIGO_GRUPO, DESCRICAO, CODIGO_EMPENHO) VALUES (951, "
           "'EMBALAGENS', 99311)",
           "INSERT INTO KAPRO_MAT.GRUPO_OBJETO_EMPENHO (CODIGO_GRUPO, CODIGO_FAMILIA, "
           "CODIGO_EMPENHO) VALUES (951, 7, 99312)",
           "INSERT INTO KAPRO_MAT.GRUPO_OBJETO_EMPENHO (CODIGO_GRUPO, CODIGO_FAMILIA, "
           "CODIGO_EMPENHO) VALUES (951, 8, 99311)",
           "UPDATE KAPRO_MAT.MATERIAL SET CODIGO_GRUPO = 951, CODIGO_FAMILIA = 7 WHERE "
           "CODIGO_MATERIAL = 95002",
           "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES "
           "(9103, 'Inativo', 0)",
           "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES "
           "(9104, 'De outro usuario', 1)",
           // The demo user may already charge 9101 and 9102.
           "INSERT INTO KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_FUNCIONARIO, "
           "CODIGO_OBJETO_CUSTO) SELECT CODIGO_FUNCIONARIO, 9103 FROM KAPRO_RH.FUNCIONARIO WHERE "
           "USERNAME = 'DEMO'",
       })
    conn_->ExecSQL(sql);
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  AbreComItemDeAplicacaoDireta(f);
  f.BIncluirDistribuicaoClick();

  // Selects the column, presses F3 and returns the codes the search offered, choosing escolha from
  // them. The calls with 0, a code not in the lists, are there to look at what is offered.
  const auto pesquisa = [&](int coluna, double escolha) {
    return Pesquisa(
        [&] {
          f.cxGridDBDistribuicaoFinanceira->SetSelectedIndex(coluna);
          int tecla = Qt::Key_F3;
          f.cxGridDBDistribuicaoFinanceira->OnKeyDown(tecla, 0);
        },
        escolha);
  };
  using Codigos = std::vector<double>;
  // The group's own account, 99311, hides the family's: the rows for families 7 and 8 exist
  // already and do not count yet.
  EXPECT_EQ(pesquisa(0, 0), (Codigos{99311}));
  conn_->ExecSQL("UPDATE KAPRO_MAT.GRUPO SET CODIGO_EMPENHO = NULL WHERE CODIGO_GRUPO = 951");
  // Without an account on the group the material's family decides. The film belongs to family 7,
  // so 99312 is offered and the 99311 of family 8 is not.
  EXPECT_EQ(pesquisa(0, 99312), (Codigos{99312}));
  EXPECT_EQ(f.RxMDistribuicaoCusto.FieldByName("CodigoContaContabil").AsFloat(), 99312);
  EXPECT_EQ(f.RxMDistribuicaoCusto.FieldByName("ContaContabil").AsString(),
            "MANUTENCAO DE MAQUINAS");
  // Allowing every account widens the search although the family rows are still there. The result
  // is checked by membership and not as a whole, as the demo data has accounts of its own.
  conn_->ExecSQL("UPDATE KAPRO_MAT.GRUPO SET PERMITE_TODAS_CONTAS_CONSUMO = 1");
  const Codigos todas = pesquisa(0, 0);
  for (double conta : {5003.0, 99311.0, 99312.0})
    EXPECT_NE(std::find(todas.begin(), todas.end(), conta), todas.end()) << conta;
  // One account is inactive and the other belongs to a group that is not one of expenses; they
  // stay out even when everything is allowed.
  for (double conta : {99313.0, 99314.0})
    EXPECT_EQ(std::find(todas.begin(), todas.end(), conta), todas.end()) << conta;

  // The account tied to one cost object offers all of the user's; tied to two, only those.
  conn_->ExecSQL("INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (99312, 9101)");
  // The row still holds account 99312, chosen two searches earlier, and the cost objects depend on
  // it. 9103 is missing because it is inactive, 9104 because it is not the user's.
  EXPECT_EQ(pesquisa(2, 0), (Codigos{9101, 9102}));
  conn_->ExecSQL("INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (99312, 9104)");
  // The account is now tied to 9101 and 9104, and the user may not charge the latter, so one is
  // left: the tie narrows the user's own list and adds nothing to it.
  EXPECT_EQ(pesquisa(2, 9101), (Codigos{9101}));
  EXPECT_EQ(f.RxMDistribuicaoCusto.FieldByName("CodigoObjetoCusto").AsString(), "9101");
  EXPECT_EQ(f.RxMDistribuicaoCusto.FieldByName("ObjetoCusto").AsString(), "Compra de Gado");
}

// The category's boxes: leaving the category again shows the new category's box with what the
// earlier one held emptied and the items kept; the contract and its instalment through their
// searches (an instalment asks for its contract first; a due date before the entry is
// refused); the occurrence reports of the emitter's customer and of its branches.
TEST_F(CaixaForms, ContratoEBoletinsDaCategoriaNoFormulario) {
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  AbreComItemDeAplicacaoDireta(f);
  // The supplier the form found for the document's emitter. The contract and its instalments are
  // created for this code, since the searches offer those of the sender.
  const double fornecedor = f.Importacao().codFornec;
  ASSERT_GT(fornecedor, 0);
  const int itens = f.RxMemoryData.RecordCount();
  EXPECT_FALSE(f.gbOrdemCompra->isHidden());
  f.Memo_OrdemCompra->SetText("2026/15");
  // Changes the settings of category 9501 in the database and leaves the box again with the same
  // code. This works because the form reads the category afresh on each exit, even when the number
  // has not changed.
  const auto categoria = [&](const std::string& ajuste) {
    conn_->ExecSQL("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET " + ajuste +
                   " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
    f.RunAction([&] { f.edt_CategoriaEntradaExit(); });
  };
  const auto ultima = [&] { return dialogs_.Messages().back().text; };

  categoria("CONTRATO_DESPESA = 1");
  EXPECT_FALSE(f.gbContratoDespesas->isHidden());
  EXPECT_TRUE(f.gbOrdemCompra->isHidden());
  EXPECT_EQ(f.Memo_OrdemCompra->Text(), "");
  // Leaving the category again must not load the items anew: their number is the same, and the
  // film keeps the material it was mapped to by hand.
  EXPECT_EQ(f.RxMemoryData.RecordCount(), itens);
  EXPECT_EQ(f.RxMemoryData.FieldByName("ProdutoPara").AsString(), "95002");

  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR, "
      "DESCRICAO) VALUES (9611, 9101, " +
      FormatFloat("0", fornecedor) + ", 'LOCACAO DE EMPILHADEIRA')");
  // Each text supplies the id, the number and the due date; the other columns are shared. One
  // instalment falls before the entry date and one after it.
  for (const char* t : {"96111, 'EP-01', TO_DATE('10/12/2026', 'DD/MM/YYYY')",
                        "96112, 'EP-02', TO_DATE('10/01/2027', 'DD/MM/YYYY')"})
    conn_->ExecSQL(std::string("INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, "
                               "NUMERO_TITULO, DATA_VENCIMENTO, CODIGO_EMPRESA, ORIGEM, "
                               "ID_CONTRATO, VALOR, CODIGO_FORNECEDOR) VALUES (") +
                   t + ", 1, 'C', 9611, 1250.5, " + FormatFloat("0", fornecedor) + ")");
  f.RunAction([&] { f.btnParcelaClick(); });
  EXPECT_EQ(ultima(), "É necessário informar o contrato antes de pesquisar a parcela!");
  // Nothing was chosen, so the title's id is still 0, the form's value for no instalment.
  EXPECT_EQ(f.SeqTituloPagar, 0);
  EXPECT_EQ(Pesquisa([&] { f.RunAction([&] { f.btnContratoClick(); }); }, 9611),
            (std::vector<double>{9101, 9611}));  // 9101: the demo's contract
  EXPECT_EQ(f.txtContrato->text().toStdString(), "LOCACAO DE EMPILHADEIRA");
  EXPECT_EQ(Pesquisa([&] { f.RunAction([&] { f.btnParcelaClick(); }); }, 96111),
            (std::vector<double>{96111, 96112}));
  EXPECT_EQ(f.SeqTituloPagar, 96111);
  EXPECT_EQ(f.NumeroTitulo, "EP-01");
  EXPECT_EQ(f.edtParcela->Text(), "EP-01");
  EXPECT_EQ(f.txtValor->text().toStdString(), "1.250,50");
  // The instalment fell due before the entry on 18/12/2026.
  EXPECT_EQ(f.edtDataVencimento->Text(), "10/12/2026");
  const size_t mensagens = dialogs_.Messages().size();
  // The due date 10/12/2026 lies before the entry date 18/12/2026. Choosing the instalment was
  // allowed; the check comes when the due date is left.
  f.RunAction([&] { f.edtDataVencimentoExit(); });
  ASSERT_EQ(dialogs_.Messages().size(), mensagens + 1);
  EXPECT_EQ(ultima(),
            "Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da "
            "parcela do título do contrato!");

  // Reports: 9701 of the customer, 9702 of its branch (no item), the others not offered (held
  // by an invoice, an 'R' operation, another customer, another company).
  categoria("CONTRATO_DESPESA = 0, SOLICITAR_BOLETIM_OCORRENCIA = 1");
  EXPECT_FALSE(f.gbBoletimOcorrencia->isHidden());
  // Switching the category also empties the contract box and sets the instalment's id back to 0,
  // so the invoice cannot be saved with a contract its category no longer asks for.
  EXPECT_EQ(f.edtContrato->Text(), "");
  EXPECT_EQ(f.SeqTituloPagar, 0);
  f.RunAction([&] { f.btnAdicionaBOClick(); });
  // The emitter is known as a supplier but not yet as a customer, and the reports belong to
  // customers. The rows inserted next supply it, together with a branch that names the emitter's
  // CNPJ as its head office.
  EXPECT_EQ(ultima(), "Cliente não encontrado! ");
  for (const char* sql : {
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, ID_ENTIDADE) "
           "VALUES (9391, 'EMBALAGENS PAULISTA S.A.', '23456789000104', 9302)",
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, CGC_MATRIZ) VALUES "
           "(9392, 'EMBALAGENS PAULISTA FILIAL', '23456789000295', '23456789000104')",
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC) VALUES (9393, "
           "'OUTRO', '99888777000166')",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, DATA, "
           "CODIGO_EMPRESA, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, OPERACAO, GERA_RECEPCAO_FISICA, "
           "NOTA_ENTRADA) VALUES (9701, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 1, 9391, 9801, 'I', "
           "1, 0)",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
           "CODIGO_EMPRESA, CODIGO_CLIENTE, OPERACAO, NOTA_ENTRADA) VALUES (9702, 1, 9392, 'P', "
           "0)",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
           "CODIGO_EMPRESA, CODIGO_CLIENTE, OPERACAO, NOTA_ENTRADA) VALUES (9703, 1, 9391, 'I', "
           "1)",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
           "CODIGO_EMPRESA, CODIGO_CLIENTE, OPERACAO, NOTA_ENTRADA) VALUES (9704, 1, 9391, 'R', "
           "0)",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
           "CODIGO_EMPRESA, CODIGO_CLIENTE, OPERACAO, NOTA_ENTRADA) VALUES (9705, 1, 9393, 'I', "
           "0)",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
           "CODIGO_EMPRESA, CODIGO_CLIENTE, OPERACAO, NOTA_ENTRADA) VALUES (9706, 2, 9391, 'I', "
           "0)",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
           "ID_BOLETIM_OCORRENCIA_DEV, CODIGO_PRODUTO, QUANTIDADE) VALUES (97011, 9701, 1, 2)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SEQUENCIAL_PEDIDO) VALUES (98011, 1, '4455', 9801)",
       })
    conn_->ExecSQL(sql);
  const auto adiciona = [&](double bo) {
    return Pesquisa([&] { f.RunAction([&] { f.btnAdicionaBOClick(); }); }, bo);
  };
  // The branch's report is offered but has no item line, so choosing it brings the message and
  // adds nothing to the grid. 9701 has one item and is accepted below.
  EXPECT_EQ(adiciona(9702), (std::vector<double>{9701, 9702}));
  EXPECT_EQ(ultima(),
            "Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ");
  EXPECT_EQ(f.RxMemoryBO.RecordCount(), 0);
  adiciona(9701);
  ASSERT_EQ(f.RxMemoryBO.RecordCount(), 1);
  EXPECT_EQ(f.ClienteBOCodigo, 9391);
  // The report itself has no invoice number. 4455 is the outgoing invoice of the same order, 9801,
  // found through it.
  EXPECT_EQ(f.RxMemoryBO.FieldByName("NF").AsString(), "4455");
  EXPECT_EQ(f.RxMemoryBO.FieldByName("TIPO_DEVOLUCAO").AsString(), "Integral");
  EXPECT_EQ(f.RxMemoryBO.FieldByName("DESC_RECEPCAO_FISICA").AsString(), "Sim");
  EXPECT_EQ(f.RxMemoryBO.FieldByName("SEQUENCIAL_PEDIDO").AsFloat(), 9801);
  f.RunAction([&] { f.btnExcluiBOClick(); });  // unanswered: No
  EXPECT_EQ(f.RxMemoryBO.RecordCount(), 1);
  dialogs_.Answer(ui::ModalResult::Yes);
  f.RunAction([&] { f.btnExcluiBOClick(); });
  EXPECT_EQ(f.RxMemoryBO.RecordCount(), 0);

  // Cattle orders: those of a total above 0 are offered; the chosen one with its farmer and
  // property goes with the save.
  categoria("SOLICITAR_BOLETIM_OCORRENCIA = 0, EXIGE_ORDEM_COMPRA_ANIMAIS = 1");
  EXPECT_FALSE(f.gbOrdemCompraAnimais->isHidden());
  EXPECT_TRUE(f.gbBoletimOcorrencia->isHidden());
  for (const char* sql : {
           "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (9361, 'JOAO "
           "PECUARISTA', 1)",
           "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME) VALUES (9362, "
           "'FAZENDA BOA VISTA')",
           "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_ENTIDADE, "
           "ID_PROPRIEDADE_RURAL, VALOR_TOTAL) VALUES (9901, 9361, 9362, 15200.5)",
           "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, VALOR_TOTAL) VALUES "
           "(9902, 0)",
       })
    conn_->ExecSQL(sql);
  // Checked by counting instead of comparing the whole list, since the demo may hold cattle orders
  // of its own. The order with a total of 0 must be absent.
  const std::vector<double> ofertadas =
      Pesquisa([&] { f.RunAction([&] { f.btnAdicionaOcAnimaisClick(); }); }, 9901);
  EXPECT_EQ(std::count(ofertadas.begin(), ofertadas.end(), 9902.0), 0);
  EXPECT_EQ(std::count(ofertadas.begin(), ofertadas.end(), 9901.0), 1);
  ASSERT_EQ(f.RxMemoryOcAnimais.RecordCount(), 1);
  EXPECT_EQ(f.RxMemoryOcAnimais.FieldByName("PECUARISTA").AsString(), "JOAO PECUARISTA");
  EXPECT_EQ(f.RxMemoryOcAnimais.FieldByName("PROPRIEDADE").AsString(), "FAZENDA BOA VISTA");
  EXPECT_EQ(f.RxMemoryOcAnimais.FieldByName("VALOR_TOTAL").AsFloat(), 15200.5);
  dialogs_.Answer(ui::ModalResult::Yes);
  f.RunAction([&] { f.btnExcluiOcAnimaisClick(); });
  EXPECT_EQ(f.RxMemoryOcAnimais.RecordCount(), 0);

  // The quantities are typed only on a return or a complement; "% Redução" shows for a taxed
  // ICMS situation with a reduction, and a taxed one without clears the item's reduction.
  const auto coluna = [&](const char* campo) {
    for (const ui::GridColumn& c : f.cxGrid1->Model()->Columns())
      if (c.FieldName == campo) return c;
    return ui::GridColumn();
  };
  f.RxMemoryData.First();
  std::string icms = f.RxMemoryData.FieldByName("IcmsDe").AsString();
  // Pads the document's code to three digits, "20" becoming "020"; a code of three or more is left
  // alone. Taking the minimum with 3 keeps the unsigned subtraction from wrapping for longer
  // codes.
  icms.insert(0, 3 - std::min<size_t>(3, icms.size()), '0');
  // Inserts the tax situation if it is not there yet, so the updates that follow have a row to
  // change whether or not the demo data holds it.
  conn_->ExecSQL("INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA) SELECT '" +
                 icms +
                 "' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE "
                 "CODIGO_SITUACAO_TRIBUTARIA = '" +
                 icms + "')");
  // Sets the two properties that decide on the reduction column, the type of taxation and the type
  // of reduction. It must run before categoria, which makes the form evaluate them again.
  const auto situacao = [&](int tipo, int reducao) {
    conn_->ExecSQL("UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA SET CODIGO_TIPO_TRIBUTACAO = " +
                   std::to_string(tipo) + ", CODIGO_TIPO_REDUCAO = " + std::to_string(reducao) +
                   " WHERE CODIGO_SITUACAO_TRIBUTARIA = '" + icms + "'");
  };
  situacao(1, 1);
  categoria("EXIGE_ORDEM_COMPRA_ANIMAIS = 0, DEVOLUCAO = 1");
  EXPECT_TRUE(coluna("QuantidadeCompra").Editable);
  EXPECT_TRUE(coluna("QuantidadeConvertida").Editable);
  EXPECT_TRUE(coluna("ReducaoIcms").Visible);
  f.RxMemoryData.Edit();
  // The 20 is there to be lost: after the next change, to a taxed situation without reduction, the
  // item must read 0 again.
  f.RxMemoryData.FieldByName("ReducaoIcms").SetAsFloat(20);
  f.RxMemoryData.Post();
  situacao(1, 0);
  categoria("DEVOLUCAO = 0, NOTA_COMPLEMENTO = 1");
  EXPECT_TRUE(coluna("QuantidadeConvertida").Editable);
  EXPECT_FALSE(coluna("ReducaoIcms").Visible);
  EXPECT_EQ(f.RxMemoryData.FieldByName("ReducaoIcms").AsFloat(), 0);
  EXPECT_FALSE(coluna("QtdeCxPc").Visible);
  // A reduction alone is not enough: with taxation type 2 the column stays hidden although the
  // reduction type is 1.
  situacao(2, 1);
  categoria("NOTA_COMPLEMENTO = 0, UTILIZA_QUANTIDADE_CAIXA = 1");
  EXPECT_FALSE(coluna("QuantidadeCompra").Editable);
  EXPECT_FALSE(coluna("ReducaoIcms").Visible);
  EXPECT_TRUE(coluna("QtdeCxPc").Visible);

  // The previous generation shows its orders whatever the category asks.
  TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo anterior(*conn_);
  CarregaNFeDemo(anterior);
  anterior.edt_CategoriaEntradaExit();
  EXPECT_FALSE(anterior.gbOrdemCompra->isHidden());
  EXPECT_TRUE(anterior.gbBoletimOcorrencia->isHidden());
  // A material it does not know is said in its own box and cleared.
  anterior.RxMemoryData.First();
  anterior.RxMemoryData.Edit();
  anterior.RxMemoryData.FieldByName("ProdutoPara").SetAsString("987654");
  anterior.RxMemoryData.Post();
  // Posting the row does not run the form's checks; the grid's edit event does, so the test raises
  // it for the material column.
  anterior.cxGrid1->OnCellEdited(6, Variant());
  EXPECT_EQ(dialogs_.Messages().back().text, " - Material não existe ou está bloqueado!");
  EXPECT_EQ(dialogs_.Messages().back().caption, "Material");
  EXPECT_TRUE(anterior.RxMemoryData.FieldByName("ProdutoPara").AsString().empty());
  EXPECT_TRUE(anterior.RxMemoryData.FieldByName("DescricaoProdutoPara").AsString().empty());
}

// A CT-e's referenced documents under the items: a document not found drawn red with its panel,
// an outgoing invoice whose NF-e is not authorised blue with the other panel.
TEST_F(CaixaForms, DocumentosReferenciadosDoCTeMarcadosNoFormulario) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA, CPF_CNPJ, UF) VALUES (9398, "
      "'TRANSPORTADORA DEMONSTRACAO', 1, '11222333000181', 'MS')");
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  // Company and kind are set before the XML is loaded. The same fixture text is kept in a variable
  // because it is loaded twice, before and after the outgoing invoice exists.
  f.CodigoEmpresa = 1;
  f.nEspecie = "CTE";
  const std::string xml = entrada::testing::Fixture("cte_300.xml");
  // Asks the grid for the colour of the first document instead of reading pixels. Called anew
  // after each loading, because the colour depends on what the database held at that moment.
  const auto cor = [&] {
    QColor texto, fundo;
    f.cxGridDocumentos->Model()->OnCellColor(0, 0, texto, fundo);
    return texto;
  };
  f.ExecutaWS(xml);
  EXPECT_FALSE(f.gbDocumentos->isHidden());
  ASSERT_EQ(f.RxMemoryDocRelacionados.RecordCount(), 1);
  EXPECT_EQ(f.RxMemoryDocRelacionados.FieldByName("Nota").AsString(), "000001234");
  EXPECT_EQ(cor(), QColor(Qt::red));
  EXPECT_FALSE(f.pnlDocRefNaoEncontrado->isHidden());
  EXPECT_EQ(f.lbDocRefNaoEncontrado->text().toStdString(), "Documento Referenciado não encontrado");
  EXPECT_TRUE(f.pnlDocRefNaoEncontradoSaida->isHidden());

  conn_->ExecSQL(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, MODELO_NF) VALUES "
      "(9901, 'D', '55')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "CHAVE_ACESSO_NFE, ID_NOTA_FISCAL) VALUES (9901, 1, '1234', "
      "'35261212345678000195550010000012341000012345', 9901)");
  // The XML is loaded again into the same form, so the state of the first loading has to be
  // undone: the red panel goes and the other appears. The invoice now exists, but its NF-e has
  // situation 'D'.
  f.ExecutaWS(xml);
  EXPECT_EQ(cor(), QColor(Qt::blue));
  EXPECT_TRUE(f.pnlDocRefNaoEncontrado->isHidden());
  EXPECT_FALSE(f.pnlDocRefNaoEncontradoSaida->isHidden());

  // An NF-e has no referenced documents.
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo n(*conn_);
  AbreComItemDeAplicacaoDireta(n);
  EXPECT_TRUE(n.gbDocumentos->isHidden());
}

// A single settled advance of the sender is offered on loading; taken, it pays the invoice
// before the document's duplicates.
TEST_F(CaixaForms, AdiantamentoUnicoDoFornecedorOferecidoAoCarregar) {
  // The demo's own advances and contract titles set aside: this one is the only one.
  conn_->ExecSQL("UPDATE KAPRO_FIN.TITULO_PAGAR SET ORIGEM = 'M' WHERE ORIGEM IN ('A', 'T')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO, DATA_BAIXA) "
      "VALUES (95201, 1, 9002, 'ADT-9', 'A', TRUNC(SYSDATE), 100, 100, TRUNC(SYSDATE))");
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  // Queued before the form is filled, because the offer comes up while the document is loading.
  dialogs_.Answer(ui::ModalResult::Yes);
  AbreComItemDeAplicacaoDireta(f);
  bool perguntou = false;
  // Loading may show other messages, so the offer is searched for by the beginning of its text and
  // not expected at a given position.
  for (const auto& m : dialogs_.Messages())
    perguntou |= m.text.rfind("Foi localizado um título de adiantamento", 0) == 0;
  EXPECT_TRUE(perguntou);
  // The advance is the first title, so it is used before the duplicates of the document.
  f.RxMTitulos.First();
  EXPECT_EQ(f.RxMTitulos.FieldByName("NumeroDuplicata").AsString(), "ADT-9");
  EXPECT_EQ(f.RxMTitulos.FieldByName("Valor").AsFloat(), 100);
}

// Several open advances of the sender go through the picker: an unsettled one stops the pass,
// each advance is taken once, the advance rows are blue and not edited, and the save settles
// them with the document's titles as the grid holds them.
TEST_F(CaixaForms, AdiantamentosDoFornecedorEscolhidosNoSeletor) {
  conn_->ExecSQL("UPDATE KAPRO_FIN.TITULO_PAGAR SET ORIGEM = 'M' WHERE ORIGEM IN ('A', 'T')");
  // Three advances of the same supplier, the second without a settlement date. Its place in the
  // middle matters: it shows what happens to the rows before and after the one that stops the
  // pass.
  struct Adiantamento {
    int Titulo, Dia;
    const char* Numero;
    double Valor;
    bool Liquidado;
  };
  for (const Adiantamento& a :
       {Adiantamento{95301, 1, "ADT-A", 300, true}, Adiantamento{95302, 2, "ADT-B", 100, false},
        Adiantamento{95303, 3, "ADT-C", 500, true}})
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
        "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO, "
        "DATA_BAIXA) VALUES (:T, 1, 9002, :N, 'A', :V, :VAL, :VAL, :B)",
        {Variant(a.Titulo), Variant(a.Numero), Variant(EncodeDate(2026, 12, a.Dia)),
         Variant(a.Valor), a.Liquidado ? Variant(EncodeDate(2026, 12, 10)) : Variant::Null()});
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  dialogs_.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  // The picker opens during the loading of the document, so its script is registered before
  // AbreComItemDeAplicacaoDireta is called.
  runner.Then([&](QWidget* w) {
    // The cast to a reference throws if some other window opens, so no null check is needed.
    auto& p = dynamic_cast<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3&>(*w);
    data::Query& q = p.Q_Titulo_Adiantamento;
    // Walks through the query and returns to the first row, so that reading the list leaves the
    // picker on a real record and not at the end.
    const auto listados = [&] {
      std::string r;
      for (q.First(); !q.Eof(); q.Next()) r += q.FieldByName("NUMERO_TITULO").AsString() + " ";
      q.First();
      return r;
    };
    const auto seleciona = [&](int linhas) {
      p.DBGrid1->clearSelection();
      for (int l = 0; l < linhas; ++l)
        p.DBGrid1->selectionModel()->select(
            p.DBGrid1->model()->index(l, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    EXPECT_EQ(listados(), "ADT-A ADT-B ADT-C ");
    seleciona(0);
    EXPECT_THROW(p.btnAdicionaVencimentoClick(), EAbort);
    EXPECT_EQ(dialogs_.Messages().back().text, "ATENÇÃO: É necessário selecionar o(s) Titulo(s) !");
    // All three: A is taken, B stops the pass before C.
    seleciona(3);
    // The abort does not undo what came before it: ADT-A has been taken and has left the list,
    // ADT-B gave the message and ADT-C was not reached.
    EXPECT_THROW(p.btnAdicionaVencimentoClick(), EAbort);
    EXPECT_EQ(dialogs_.Messages().back().text,
              "O adiantamento não está liquidado! Efetue a liquidação deste título (ADT-B) para "
              "poder inclui-lo nos Vencimentos desta Nota!");
    EXPECT_EQ(listados(), "ADT-B ADT-C ");
    p.DBGrid1->clearSelection();
    // Row 1 is ADT-C now that ADT-A is gone. Chosen without ADT-B it goes through, and the
    // unsettled one remains alone in the list.
    p.DBGrid1->selectionModel()->select(p.DBGrid1->model()->index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    p.btnAdicionaVencimentoClick();
    EXPECT_EQ(listados(), "ADT-B ");
    // The picker stays open after taking titles, so the script closes it to let the loading carry
    // on.
    p.close();
  });
  AbreComItemDeAplicacaoDireta(f);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(dialogs_.Messages().front().text,
            "Foram localizados adiantamentos lançados para esse fornecedor. Deseja selecionar os "
            "títulos para adicionar na Nota Entrada?");

  // The invoice of 2 000: the advances (800) taken from its duplicates.
  std::string linhas;
  double proprios = 0;
  int posicao = 0;
  // The dataset and the grid rows are walked together, with posicao as the row number, because the
  // colour is asked for by row and the title's data comes from the dataset.
  for (f.RxMTitulos.First(); !f.RxMTitulos.Eof(); f.RxMTitulos.Next(), ++posicao) {
    QColor texto, fundo;
    f.cxGrid2->Model()->OnCellColor(posicao, 0, texto, fundo);
    const bool adiantamento = f.RxMTitulos.FieldByName("Adiantamento").AsInteger() == 1;
    EXPECT_EQ(texto, adiantamento ? QColor(Qt::blue) : f.palette().color(QPalette::WindowText));
    // The document's own titles are summed and not listed, since what matters is their total once
    // the advances have been deducted.
    if (!adiantamento) {
      proprios += f.RxMTitulos.FieldByName("Valor").AsFloat();
      continue;
    }
    linhas += f.RxMTitulos.FieldByName("NumeroDuplicata").AsString() + "|" +
              FormatFloat("0", f.RxMTitulos.FieldByName("Valor").AsFloat()) + "|" +
              FormatFloat("0", f.RxMTitulos.FieldByName("Sequencial").AsFloat()) + "|" +
              f.RxMTitulos.FieldByName("AdiantamentoDescricao").AsString() + "\n";
  }
  EXPECT_EQ(linhas, "ADT-A|300|95301|Adiantamento\nADT-C|500|95303|Adiantamento\n");
  // 2000 less the advances of 300 and 500 leaves 1200 for the document's duplicates.
  EXPECT_EQ(proprios, 1200);

  // An advance row is not edited; a document title's due date typed over is saved as typed.
  ASSERT_TRUE(f.RxMTitulos.Locate("NumeroDuplicata", {Variant("ADT-A")}));
  // The refusal comes as the row is opened, before a value can change, and the dataset stays in
  // browse. The row can therefore be left without cancelling anything.
  EXPECT_THROW(f.RxMTitulos.Edit(), EAbort);
  EXPECT_EQ(f.RxMTitulos.State(), data::DataSetState::Browse);
  ASSERT_TRUE(f.RxMTitulos.Locate("Adiantamento", {Variant(0)}));
  // Remembered for the query after the save, which looks for a title of this amount under the
  // typed due date.
  const double valor = f.RxMTitulos.FieldByName("Valor").AsFloat();
  f.RxMTitulos.Edit();
  f.RxMTitulos.FieldByName("DataVencimento").SetAsDateTime(EncodeDate(2027, 1, 20));
  f.RxMTitulos.Post();
  // The directly applied item gets its cost row of 800 before the save, as in the test of the
  // distribution.
  f.BIncluirDistribuicaoClick();
  f.RxMDistribuicaoCusto.Edit();
  f.RxMDistribuicaoCusto.FieldByName("CodigoContaContabil").SetAsFloat(99311);
  f.RxMDistribuicaoCusto.FieldByName("Valor").SetAsFloat(800);
  f.RxMDistribuicaoCusto.Post();
  dialogs_.Answer(ui::ModalResult::Ok);
  f.RunAction([&f] { f.B_GravaClick(); });
  const double nota = f.SequenceNotaEntradaImportacao;
  ASSERT_GT(nota, 0) << dialogs_.Messages().back().text;
  // The sum over due date 20/01/2027 equals that one title, so the typed date reached the database
  // and no other title of the invoice was given it.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SUM(VALOR) FROM KAPRO_FIN.TITULO_PAGAR WHERE ORIGEM = 'M' "
                              "AND SEQUENCIAL_NOTA_ENTRADA = :N AND DATA_VENCIMENTO = :D",
                              {Variant(nota), Variant(EncodeDate(2027, 1, 20))})
                .AsFloat(),
            valor);
  // 300 and 500 paid against the new invoice: both advances are linked to it, and the unsettled
  // 95302 is not part of the query.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SUM(VALOR_PAGO) FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE "
                              "SEQUENCIAL_NOTA_ENTRADA = :N AND SEQUENCIAL_TITULO_PAGAR IN "
                              "(95301, 95303)",
                              {Variant(nota)})
                .AsFloat(),
            800);
}

// A CT-e's titles by hand: "Inclui Titulo" adds one of the sender, the supplier searched or
// typed (an unknown one refused), "Exclui Titulo" deletes the current row; an NF-e's buttons
// do nothing, and the carrier's parcel plan locks the titles it makes.
TEST_F(CaixaForms, TitulosDoCTeIncluidosEExcluidosAMao) {
  // The CT-e's carrier as a supplier.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, UF, ID_ENTIDADE) "
      "VALUES (9398, 'TRANSPORTES RAPIDO FORNECEDOR', '11222333000181', 'SP', 4002)");
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  f.CodigoEmpresa = 1;
  f.nEspecie = "CTE";
  f.ExecutaWS(entrada::testing::Fixture("cte_300.xml"));
  EXPECT_TRUE(f.sbInserirTitulo->isEnabled());
  // The titles are counted relative to what the document brought, so the test does not depend on
  // how many there are.
  const int antes = f.RxMTitulos.RecordCount();
  f.sbInserirTituloClick();
  ASSERT_EQ(f.RxMTitulos.RecordCount(), antes + 1);
  EXPECT_EQ(f.RxMTitulos.RecNo(), antes + 1);
  // Joins what identifies a title into one string, so a row is compared at a glance: supplier,
  // name, number, value and due date.
  const auto linha = [&] {
    return FormatFloat("0", f.RxMTitulos.FieldByName("Fornecedor").AsFloat()) + "|" +
           f.RxMTitulos.FieldByName("RazaoSocial").AsString() + "|" +
           f.RxMTitulos.FieldByName("NumeroDuplicata").AsString() + "|" +
           FormatFloat("0.00", f.RxMTitulos.FieldByName("Valor").AsFloat()) + "|" +
           FormatDateTime("dd/mm/yyyy", f.RxMTitulos.FieldByName("DataVencimento").AsDateTime());
  };
  // A title added by hand starts with the sender's code and the name from the document, not the
  // one in the supplier's record, with number 0 and no value.
  EXPECT_EQ(linha(), "9398|TRANSPORTES RÁPIDO LTDA|0|0,00|16/12/2026");
  // The search lists suppliers in general, the carrier and the sender of the NF-e among them;
  // choosing 9002 must bring that supplier's name into the row.
  const std::vector<double> fornecedores =
      Pesquisa([&] { f.cxGrid2DBTableView1FornedeorPropertiesButtonClick(); }, 9002);
  EXPECT_TRUE(std::count(fornecedores.begin(), fornecedores.end(), 9398) == 1 &&
              std::count(fornecedores.begin(), fornecedores.end(), 9002) == 1);
  EXPECT_EQ(f.RxMTitulos.FieldByName("RazaoSocial").AsString(),
            conn_
                ->SelectValue("SELECT RAZAO_SOCIAL FROM KAPRO_MAT.FORNECEDOR WHERE "
                              "CODIGO_FORNECEDOR = 9002")
                .AsString());
  // An unknown code stays, and says so.
  f.RxMTitulos.Edit();
  f.RxMTitulos.FieldByName("Fornecedor").SetAsFloat(987654);
  f.RxMTitulos.Post();
  f.cxGrid2->OnCellEdited(0, Variant());
  EXPECT_EQ(dialogs_.Messages().back().text, "Fornecedor não existe!");
  // Unlike an unknown cost account or material, which is cleared, the code typed here is kept and
  // the message is all that happens.
  EXPECT_EQ(f.RxMTitulos.FieldByName("Fornecedor").AsFloat(), 987654);
  f.sbExcluirTituloClick();
  EXPECT_EQ(f.RxMTitulos.RecordCount(), antes);

  // The previous generation says it in its own box.
  TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo v2(*conn_);
  v2.CodigoEmpresa = 1;
  v2.nEspecie = "CTE";
  v2.ExecutaWS(entrada::testing::Fixture("cte_400.xml"));
  v2.sbInserirTituloClick();
  v2.RxMTitulos.Edit();
  v2.RxMTitulos.FieldByName("Fornecedor").SetAsFloat(987654);
  v2.RxMTitulos.Post();
  v2.cxGrid2->OnCellEdited(0, Variant());
  EXPECT_EQ(dialogs_.Messages().back().text, " - Fornecedor não existe!");
  EXPECT_EQ(dialogs_.Messages().back().caption, "Títulos");

  // An NF-e's titles are not added by hand.
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo n(*conn_);
  AbreComItemDeAplicacaoDireta(n);
  const int nfe = n.RxMTitulos.RecordCount();
  // The call must simply return: no row is added and none is changed.
  n.sbInserirTituloClick();
  EXPECT_EQ(n.RxMTitulos.RecordCount(), nfe);

  // The carrier's plan of a freight category: its single parcel, of the carrier's name, not
  // approved; the buttons and the grid locked.
  for (const char* sql : {
           "UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_FECHAMENTO_FIN_FRETE = 1",
           "UPDATE KAPRO_VEN.TRANSPORTADORA SET RAZAO_SOCIAL = 'TRANSPORTES DEMONSTRACAO', "
           "ID_TRANSP_PARAMETROS_REGRAS = 97 WHERE ID_ENTIDADE = 4002",
           "INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (9701, 97, 1, 100, 10)",
           "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, "
           "DESCRICAO, FRETE) VALUES (9598, 'FRETE DE COMPRAS', 1)",
       })
    conn_->ExecSQL(sql);
  // The entry date and the category come after the CT-e is loaded; leaving the category is what
  // applies the carrier's plan and replaces the titles with its single parcel.
  f.edt_Data->setText("18/12/2026");
  f.edt_CategoriaEntrada->setText("9598");
  f.edt_CategoriaEntradaExit();
  ASSERT_EQ(f.RxMTitulos.RecordCount(), 1);
  f.RxMTitulos.First();
  // The name now comes from the carrier's record, the number and the total from the document. The
  // due date lies ten days after 16/12/2026, the date a title added by hand received, and not
  // after the entry date typed above.
  EXPECT_EQ(linha(),
            "9398|TRANSPORTES DEMONSTRACAO|" + f.Importacao().Documento.NumeroNota + "|" +
                FormatFloat("0.00", entrada::importacao::ValorTotalDocumento(f.Importacao())) +
                "|26/12/2026");
  EXPECT_EQ(f.RxMTitulos.FieldByName("Aprovado").AsInteger(), 0);
  EXPECT_FALSE(f.sbInserirTitulo->isEnabled());
  EXPECT_FALSE(f.sbExcluirTitulo->isEnabled());
  EXPECT_TRUE(f.cxGrid2->ReadOnly());
  // The grid's menu is a second way to the same commands. Triggering its first entry must leave
  // the single parcel as it is.
  f.cxGrid2->Popup->Items()[0]->trigger();
  EXPECT_EQ(f.RxMTitulos.RecordCount(), 1);
}

// A category left at 0 is no unknown category: leaving it does nothing, and the save asks for
// one; an unknown number is refused on leaving it.
TEST_F(CaixaForms, CategoriaZeroPedidaNaGravacao) {
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  CarregaNfe4567(f);
  f.edt_CategoriaEntrada->setText("0");
  // 0 is treated like a box not filled in, so that leaving it does not hold the user back; the
  // question is put off until the save.
  EXPECT_NO_THROW(f.edt_CategoriaEntradaExit());
  try {
    // Called without RunAction, so the exception reaches the test and its text can be compared.
    // This also shows that the category is checked before the save asks for any answer.
    f.B_GravaClick();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Operação não realizada! Categoria de Entrada deve ser informada.");
  }
  f.edt_CategoriaEntrada->setText("999999");
  try {
    f.edt_CategoriaEntradaExit();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Categoria de entrada não cadastrada");
  }
}

// A category whose items name the storage remittance they return shows "Nota Remessa": the
// sender's remittances of the item's material are searched (F3), and a number that is not one
// of them is refused.
TEST_F(CaixaForms, NotaRemessaDoItemNoFormulario) {
  for (const char* sql : {
           "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET REALIZAR_APONTAMENTO_RET_REM = 1 WHERE "
           "SEQUENCIAL_CATEGORIA_ENTRADA = 9501",
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) SELECT "
           "99610, RAZAO_SOCIAL, ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = "
           "9002",
           "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
           "REMESSA_ARMAZENAGEM) VALUES (9971, 'REMESSA PARA ARMAZENAGEM', 1)",
           "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL, "
           "SEQUENCIAL_PRODUTO) VALUES (9981, 'FILME', 95002, 9981)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SITUACAO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, DATA_SAIDA) VALUES (99601, 1, "
           "'7701', 'I', 9971, 99610, TRUNC(SYSDATE))",
           "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, "
           "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO) VALUES (99601, 99601, 9981)",
       })
    conn_->ExecSQL(sql);
  // The rows above form the chain the search follows: the customer shares the entity of supplier
  // 9002, outgoing invoice 7701 is that customer's under a category marked as storage remittance,
  // and its product points to the film's material 95002.
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  AbreComItemDeAplicacaoDireta(f);
  const auto& colunas = f.cxGrid1->Model()->Columns();
  const int coluna = f.cxGrid1->Model()->ColumnIndex("colNotaRemessa");
  // A column that is not found would give a negative index, which the cast on the next line would
  // turn into a huge one.
  ASSERT_GE(coluna, 0);
  EXPECT_TRUE(colunas[static_cast<size_t>(coluna)].Visible);
  f.cxGrid1->SetSelectedIndex(coluna);
  const std::vector<double> notas = Pesquisa(
      [&] {
        int tecla = Qt::Key_F3;
        f.cxGrid1->OnKeyDown(tecla, 0);
      },
      7701);
  EXPECT_EQ(notas, std::vector<double>{7701});
  EXPECT_EQ(f.RxMemoryData.FieldByName("NotaRemessa").AsString(), "7701");
  // The item keeps the number the user sees and also the internal id of the outgoing invoice,
  // 99601, since the number alone need not be unique.
  EXPECT_EQ(f.RxMemoryData.FieldByName("SequencialNotaSaida").AsFloat(), 99601);

  f.RxMemoryData.Edit();
  f.RxMemoryData.FieldByName("NotaRemessa").SetAsString("7702");
  f.RxMemoryData.Post();
  f.cxGrid1->OnCellEdited(coluna, Variant());
  EXPECT_EQ(dialogs_.Messages().back().text, "Nota Remessa inválido ou não localizada.");
  EXPECT_EQ(dialogs_.Messages().back().caption, "Nota Remessa");
  // When a number is refused the internal id goes back to 0, so the item does not stay tied to the
  // remittance found before.
  EXPECT_EQ(f.RxMemoryData.FieldByName("SequencialNotaSaida").AsFloat(), 0);
}

// F3 on the item grid's "Para" columns of an NF-e: the material chosen is completed, the
// warehouses are the company's that stock it; a typed ICMS situation that does not exist is
// refused and the previous one stays; a typed factor converts the quantity; with automatic
// entry taxes F3 searches nothing.
TEST_F(CaixaForms, PesquisasEChecagensDasColunasParaDosItens) {
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  AbreComItemDeAplicacaoDireta(f);
  // Columns are found by name, "col" plus the field, so the test does not depend on their position
  // in the grid.
  const auto f3 = [&](const char* coluna) {
    f.cxGrid1->SetSelectedIndex(f.cxGrid1->Model()->ColumnIndex(std::string("col") + coluna));
    int tecla = Qt::Key_F3;
    f.cxGrid1->OnKeyDown(tecla, 0);
  };
  const std::vector<double> materiais = Pesquisa([&] { f3("ProdutoPara"); }, 95001);
  EXPECT_EQ(std::count(materiais.begin(), materiais.end(), 95001), 1);
  EXPECT_EQ(f.RxMemoryData.FieldByName("ProdutoPara").AsString(), "95001");
  EXPECT_EQ(f.RxMemoryData.FieldByName("DescricaoProdutoPara").AsString(),
            conn_
                ->SelectValue("SELECT DESCRICAO FROM KAPRO_MAT.MATERIAL WHERE CODIGO_MATERIAL = "
                              "95001")
                .AsString());
  std::vector<double> estoque;
  // Builds the expected list from the tables: warehouses of company 1 with a stock record of the
  // material, each once and in ascending order. The search must give the same codes in the same
  // order.
  auto st = conn_->Prepare(
      "SELECT DISTINCT A.CODIGO_ALMOXARIFADO FROM KAPRO_MAT.ALMOXARIFADO A JOIN "
      "KAPRO_MAT.ESTOQUE S ON S.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO WHERE "
      "A.CODIGO_EMPRESA = 1 AND S.CODIGO_MATERIAL = 95001 ORDER BY 1");
  for (st->Execute(); st->Next();) estoque.push_back(st->AsFloat(0));
  ASSERT_FALSE(estoque.empty());
  EXPECT_EQ(Pesquisa([&] { f3("CodigoAlmoxarifado"); }, 951), estoque);
  EXPECT_EQ(f.RxMemoryData.FieldByName("CodigoAlmoxarifado").AsString(), "951");

  // Kept because the grid hands the old value to the check along with the column; it is what the
  // form puts back when it refuses 999.
  const std::string icms = f.RxMemoryData.FieldByName("IcmsPara").AsString();
  f.RxMemoryData.Edit();
  f.RxMemoryData.FieldByName("IcmsPara").SetAsString("999");
  f.RxMemoryData.Post();
  f.cxGrid1->OnCellEdited(f.cxGrid1->Model()->ColumnIndex("colIcmsPara"), Variant(icms));
  EXPECT_EQ(dialogs_.Messages().back().text, "ICMS inválido.");
  EXPECT_EQ(dialogs_.Messages().back().caption, "ICMS");
  EXPECT_EQ(f.RxMemoryData.FieldByName("IcmsPara").AsString(), icms);

  // A typed factor: the film's 20 rolls of 12 units.
  f.RxMemoryData.Edit();
  f.RxMemoryData.FieldByName("FatorConversao").SetAsFloat(12);
  f.RxMemoryData.Post();
  f.cxGrid1->OnCellEdited(f.cxGrid1->Model()->ColumnIndex("colFatorConversao"), Variant());
  EXPECT_EQ(f.RxMemoryData.FieldByName("QuantidadeCompra").AsFloat(), 20);
  // 20 purchased units times 12 gives 240. The purchased quantity itself stays as the document has
  // it.
  EXPECT_EQ(f.RxMemoryData.FieldByName("QuantidadeConvertida").AsFloat(), 240);

  // The previous generation's text begins with " - ".
  TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo v2(*conn_);
  AbreComItemDeAplicacaoDireta(v2);
  v2.RxMemoryData.Edit();
  v2.RxMemoryData.FieldByName("IcmsPara").SetAsString("999");
  v2.RxMemoryData.Post();
  v2.cxGrid1->OnCellEdited(v2.cxGrid1->Model()->ColumnIndex("colIcmsPara"), Variant("020"));
  EXPECT_EQ(dialogs_.Messages().back().text, " - ICMS inválido.");

  // Set directly on the loaded import, so it takes effect without loading the document again.
  f.Importacao().ImpostoEntradaAutomatico = true;
  ui::ModalRunner nenhuma;
  int abertas = 0;
  // The fallback counts the windows that open and closes them. If a search did appear, the test
  // would fail on the count instead of waiting for a window nobody answers.
  nenhuma.SetFallback([&](QWidget* w) {
    ++abertas;
    w->close();
  });
  f3("IcmsPara");
  EXPECT_EQ(abertas, 0);
}

// A typed entry CFOP is kept when the CFOP search offers it; outside it the operation's
// direction fails first, else "CFOP Inválido, ou não cadastrado!", and the previous CFOP stays.
// "% Redução" is refused for an ICMS other than 020 or 070.
TEST_F(CaixaForms, CfopEReducaoDigitadosNosItens) {
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  AbreComItemDeAplicacaoDireta(f);  // on the film, whose document CFOP is 5102
  // Whether the emitter is of the company's state decides which kind of CFOP is accepted, so the
  // CFOP registered below is given the matching kind, "DE" or "FE".
  const bool dentro =
      entrada::importacao::FornecedorDoEstado(*conn_, f.Importacao().Documento.CNPJEmitente, 1);
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, OPERACAO, "
      "TIPO_NATUREZA) VALUES ('1911', 'COMPRA DE TESTE', 'E', :T)",
      {Variant(std::string(dentro ? "DE" : "FE"))});
  const int coluna = f.cxGrid1->Model()->ColumnIndex("colCfopPara");
  const std::string antes = f.RxMemoryData.FieldByName("CfopPara").AsString();
  // An empty Mensagem means that the CFOP is accepted; Fica is what the cell must then show, with
  // null standing for the CFOP it had before.
  struct Caso {
    const char *Cfop, *Mensagem, *Fica;
  };
  // The three outcomes in turn: 2911 fails on its direction, 1999 has the right direction but is
  // not registered, and 1911 is the one inserted above. The refused ones come first, so the cell
  // still holds its earlier CFOP when each is typed.
  for (const Caso& c :
       {Caso{"2911",
             " - O CFOP informado 2911 está inválido para esta operação! Somente é permitido "
             "gravar CFOP de Entrada para utilização Dentro do Estado! Por favor, verifique!",
             nullptr},
        Caso{"1999", "CFOP Inválido, ou não cadastrado!", nullptr}, Caso{"1911", "", "1911"}}) {
    // The count is taken anew for each CFOP, so a message left from the case before cannot pass
    // for the present one.
    const size_t mensagens = dialogs_.Messages().size();
    f.RxMemoryData.Edit();
    f.RxMemoryData.FieldByName("CfopPara").SetAsString(c.Cfop);
    f.RxMemoryData.Post();
    f.cxGrid1->OnCellEdited(coluna, Variant(antes));
    if (*c.Mensagem) {
      ASSERT_GT(dialogs_.Messages().size(), mensagens) << c.Cfop;
      EXPECT_EQ(dialogs_.Messages().back().text, c.Mensagem);
    } else {
      EXPECT_EQ(dialogs_.Messages().size(), mensagens) << c.Cfop;
    }
    EXPECT_EQ(f.RxMemoryData.FieldByName("CfopPara").AsString(), c.Fica ? c.Fica : antes);
  }

  const int reducao = f.cxGrid1->Model()->ColumnIndex("colReducaoIcms");
  for (const auto& [icms, aceita] : {std::pair{"000", false}, {"020", true}, {"070", true}}) {
    // Situation and reduction are posted together and the check is raised for the reduction column
    // alone, so the outcome depends on the pair and not on the order of typing. Refused, the field
    // becomes null and not 0.
    f.RxMemoryData.Edit();
    f.RxMemoryData.FieldByName("IcmsPara").SetAsString(icms);
    f.RxMemoryData.FieldByName("ReducaoIcms").SetAsFloat(10);
    f.RxMemoryData.Post();
    f.cxGrid1->OnCellEdited(reducao, Variant());
    EXPECT_EQ(f.RxMemoryData.FieldByName("ReducaoIcms").IsNull(), !aceita) << icms;
    if (!aceita) {
      EXPECT_EQ(dialogs_.Messages().back().text,
                "Não é possível informar o % Redução para o ICMS Informado. Por Favor, Verifique!");
    }
  }
}

// A factor typed far right in the items grid: after its checks rewrite the row, the clerk is
// still on that cell of that row, the grid scrolled as he left it.
TEST_F(CaixaForms, ItensFicamNaColunaENaLinhaDigitadas) {
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  CarregaNFeDemo(f);
  f.edt_CategoriaEntradaExit();
  ui::DBGrid& grade = *f.cxGrid1;
  // Row 1 is used below. Being the second, it shows up a grid that jumps back to its first row,
  // which a test on row 0 could not.
  ASSERT_GT(grade.Model()->rowCount(), 1);
  const int coluna = grade.Model()->ColumnIndex("colFatorConversao");
  f.show();
  // The window must really be on screen: focus, scrolling and the scroll bar's range depend on a
  // finished layout.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  const QModelIndex celula = grade.Model()->index(1, coluna);
  grade.setFocus();
  grade.setCurrentIndex(celula);
  grade.scrollTo(celula);
  QCoreApplication::processEvents();
  const int rolagem = grade.horizontalScrollBar()->value();
  // Makes sure the grid did scroll. With the bar at 0 the comparison at the end would hold even if
  // the position were lost.
  ASSERT_GT(rolagem, 0);
  // Typing on the cell opens its editor, which takes the focus; the ASSERT below confirms this
  // before Return is sent to it to commit the value.
  QTest::keyClicks(&grade, "2");
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, &grade);
  QTest::keyClick(editor, Qt::Key_Return);
  // Lets events posted by the commit run, so that a late refresh of the grid cannot come after the
  // checks.
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(f.RxMemoryData.FieldByName("FatorConversao").AsFloat(), 2);
  // The position is asked of the grid again and not of the index saved earlier, since rewriting
  // the row may have invalidated that one.
  EXPECT_EQ(grade.currentIndex().row(), 1);
  EXPECT_EQ(grade.currentIndex().column(), coluna);
  EXPECT_EQ(grade.horizontalScrollBar()->value(), rolagem);
}

}  // namespace
}  // namespace kapro
