// Invoices printed on paper forms by the manager's print panel: the invoice on its category's
// layout compared with a page written by hand, the layout's page or the printer's paper form,
// the marks, the refused selections, a category without layout, the cancellation of a printed
// invoice, and the withholding receipt's data set a layout reads.
#include <gtest/gtest.h>

#include <QString>

#include "core/format.h"
#include "core/textfile.h"
#include "edoc/U_LayoutNotaFiscal.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/impressao_formulario.h"
#include "edoc/prompts_edoc.h"
#include "framework/db/clausula_in.h"
#include "platform/db/sql_lexer.h"
#include "platform/print/paper_forms.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"
#include "tests/framework/reports/xlsx_reader.h"

namespace kapro::teste {
namespace {

namespace fs = std::filesystem;

// The machine's environment but for the settings folder, which is the test's own.
class PastaDeConfiguracao : public ui::Environment {
 public:
  explicit PastaDeConfiguracao(std::string pasta) : pasta_(std::move(pasta)) {}
  TDateTime Now() const override { return maquina_.Now(); }
  std::string HostFolder() const override { return maquina_.HostFolder(); }
  std::string TempFolder() const override { return maquina_.TempFolder(); }
  std::string ConfigFolder() const override { return pasta_; }

 private:
  const ui::Environment& maquina_ = ui::Env();
  std::string pasta_;
};

class Formulario : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  Formulario() {
    const fs::path raiz(KAPRO_SOURCE_DIR);
    for (const std::string& c :
         db::SplitStatements(ReadFileBytes(raiz / "database/demo/demo_layouts.sql")))
      base.Conn->ExecSQL(c);
    database::testing::ParametrosVendas(*base.Conn, 1, "UTILIZA_NFE", "0");
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET CATEGORIA = 7801");
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.ITEM_NOTA SET ALIQUOTA_ICMS = 10 WHERE ID_ITEM_NOTA = 420101");
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.ITEM_NOTA SET ALIQUOTA_ICMS = 5 WHERE ID_ITEM_NOTA = 420102");
    LimpaClausulaIn(*base.Conn, 14);
    InsereClausulaIn(*base.Conn, 14, Variant(4200));
    tela = std::make_unique<TF_eDoc>(*base.Conn);
    EXPECT_TRUE(tela->PreparaRomaneio());
  }
  void Marca(const std::vector<int>& ids) { MarcaNotas(tela->Q_Romaneio, ids); }
  std::string Situacao(int id) {
    return base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                      std::to_string(id));
  }
  // "Imprime" with `numero` typed in the confirmation.
  void Imprime(const std::string& numero) {
    ui::ModalRunner modal;
    modal.Then([numero](QWidget* w) {
      auto* confirmacao = dynamic_cast<TF_eDocValidaNumeroNota*>(w);
      ASSERT_NE(confirmacao, nullptr);
      confirmacao->Edit1->setText(QString::fromStdString(numero));
      confirmacao->SpeedButton2Click();
      if (confirmacao->isVisible()) ui::CloseWindow(confirmacao);
    });
    tela->btnImprimeNota->click();
  }
  std::string Pdf(const std::string& nome) { return (base.Pasta / nome).string(); }
  std::vector<std::string> Mensagens() {
    std::vector<std::string> textos;
    for (const auto& m : dialogs.Messages()) textos.push_back(m.text);
    return textos;
  }

  BaseEdoc base;
  PastaDeConfiguracao ambiente{(base.Pasta / "config").string() + "/"};
  ui::ScopedEnvironment escopo{ambiente};
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc> tela;
};

TEST_F(Formulario, NotaImpressaNoLayoutDaCategoriaEMarcada) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CONDICAO_PAGAMENTO (CODIGO_CONDICAO_PAGAMENTO, DESCRICAO, "
      "TIPO_CONDICAO) VALUES (7801, '30 DIAS', 1)");
  Marca({4201});
  dialogs.AnswerPrint(ui::PrintSettings{Pdf("4201.pdf")});
  Imprime("4201");
  EXPECT_EQ(Situacao(4201), "A");
  EXPECT_EQ(Situacao(4202), "D");
  ASSERT_TRUE(dialogs.ScriptDone());
  const std::string texto = Shell("pdftotext -raw '" + Pdf("4201.pdf") + "' -");
  std::vector<std::string> linhas;
  for (const QString& l : QString::fromStdString(texto).split('\n', Qt::SkipEmptyParts))
    if (!l.trimmed().isEmpty()) linhas.push_back(l.trimmed().toStdString());  // not the \f
  EXPECT_EQ(linhas, LinhasGolden("formulario_4201.txt"));
  EXPECT_NE(Shell("pdfinfo '" + Pdf("4201.pdf") + "'").find("Page size:       510 x 510 pts"),
            std::string::npos);
  // The selection stays marked after the run.
  tela->Q_Romaneio.Locate("ID_NOTA_FISCAL", {Variant(4201)}, {});
  EXPECT_EQ(tela->Q_Romaneio.FieldByName("SEL").AsInteger(), 1);
}

TEST_F(Formulario, SelecoesRecusadasNaoImprimemNada) {
  struct Caso {
    std::vector<int> marcadas;
    std::string aviso;
  };
  std::vector<int> muitas = NotasNoRomaneio(base, 78100, 50, "D");
  tela->PreparaRomaneio();
  muitas.push_back(4201);
  const Caso casos[] = {
      {{}, "Atenção! Selecione uma nota para prosseguir! "},
      {muitas, "Atenção! Envio não permitido, selecione no máximo 50 Notas"},
      {{4201, 4204}, "Atenção! Somente é permitido imprimir Notas em Digitação!"},
  };
  for (const Caso& c : casos) {
    Marca(c.marcadas);
    const size_t antes = dialogs.Messages().size();
    tela->btnImprimeNota->click();
    ASSERT_EQ(dialogs.Messages().size(), antes + 1);
    EXPECT_EQ(dialogs.Messages().back().text, c.aviso);
    EXPECT_EQ(Situacao(4201), "D");
  }
  // A number that is not the first invoice's, then the dialog closed: nothing printed.
  Marca({4201});
  Imprime("4202");
  EXPECT_EQ(Situacao(4201), "D");
  EXPECT_EQ(dialogs.All().back().kind, ui::RecordingDialogs::Shown::Kind::Message);
}

// The panel's "Comprovante" asks which receipts to print and "Documentos" takes the marked
// invoices to their documents, as the manager's own buttons do.
TEST_F(Formulario, ComprovanteEDocumentosDoPainel) {
  struct Caso {
    ui::Button* botao;
    std::vector<int> marcadas;
    std::string aviso;
  };
  const Caso casos[] = {
      {tela->btnComprovantePy, {}, "Nenhum Documento Selecionado para Impressão do Comprovante!"},
      {tela->btnComprovantePy,
       {4201},
       "Os Documentos 4201 não serão impressos pois não se encontram Autorizados, Cancelados ou "
       "Denegados!"},
      {tela->btnDocumentosPy, {}, "Atenção! Selecione uma nota para prosseguir! "},
      {tela->btnDocumentosPy,
       {4201},
       "Não é permitido a impressão dos Documentos da(s) nota(s) 4201 pois somente é permitido a "
       "impressão de Documentos de notas fiscais Autorizadas ou Emitidas em Contingência! "},
  };
  for (const Caso& c : casos) {
    Marca(c.marcadas);
    const size_t antes = dialogs.Messages().size();
    c.botao->click();
    ASSERT_GT(dialogs.Messages().size(), antes) << c.aviso;
    EXPECT_EQ(dialogs.Messages().back().text, c.aviso);
    EXPECT_TRUE(tela->btnDocumentosPy->isEnabled());
  }
  // A printed invoice: the receipt options, closed without choosing.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201");
  tela->PreparaRomaneio();
  Marca({4201});
  ui::ModalRunner modal;
  modal.Then([](QWidget* w) {
    ASSERT_NE(dynamic_cast<TF_eDoc_Impressao_Comprovantes*>(w), nullptr);
    ui::CloseWindow(w);
  });
  tela->btnComprovantePy->click();
  EXPECT_TRUE(modal.Done());
}

TEST_F(Formulario, CategoriaSemLayoutParaARodadaNaquelaNota) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET CATEGORIA = 7802 WHERE ID_NOTA_FISCAL = 4202");
  Marca({4201, 4202});
  dialogs.AnswerPrint(ui::PrintSettings{Pdf("4201.pdf")});
  Imprime("4201");
  EXPECT_EQ(Situacao(4201), "A");  // printed before the refusal: stays marked
  EXPECT_EQ(Situacao(4202), "D");
  EXPECT_EQ(Mensagens().back(),
            "Layout não cadastrado na Categoria VENDA SEM LAYOUT! Por favor, verifique!");
  // A print cancelled in its dialog leaves the invoice in typing.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 4201");
  Marca({4201});
  dialogs.AnswerPrint(std::nullopt);
  Imprime("4201");
  EXPECT_EQ(Situacao(4201), "D");
}

TEST_F(Formulario, CancelamentoDeNotaImpressa) {
  const size_t antes = dialogs.Messages().size();
  tela->dadosCancelamento("Cliente desistiu", "D", 0, 0, 0, true);
  tela->cancelarNotaImpressa(4201);  // in typing: only the warning
  ASSERT_EQ(dialogs.Messages().size(), antes + 1);
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação "
            "\"Impressa\"!");
  EXPECT_EQ(Situacao(4201), "D");
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201");
  tela->cancelarNotaImpressa(4201);
  EXPECT_EQ(Situacao(4201), "C");
  EXPECT_EQ(base.Valor("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                       "ID_NOTA_FISCAL = 4201"),
            "Cliente desistiu");

  // "Integral": the question, the cancellation dialog, the database's cancellation.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4202");
  Marca({4202});
  dialogs.Answer(ui::ModalResult::Yes);
  ui::ModalRunner modal;
  modal.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_eDocCancelamento*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->imprime, 0);
    d->MemoJustificativaCancelamento->SetText("Formulário rasgado na impressora");
    d->B_OKClick();
  });
  tela->BtnCancelaIntegral->click();
  EXPECT_TRUE(modal.Done());
  EXPECT_EQ(Situacao(4202), "C");
  EXPECT_EQ(base.Valor("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                       "ID_NOTA_FISCAL = 4202"),
            "Formulário rasgado na impressora");
  EXPECT_TRUE(tela->BtnCancelaIntegral->isEnabled());

  // "Formulário" only while the load-list tab is the active page.
  tela->habilitaControlesImpressao(true, false);
  EXPECT_TRUE(tela->BtnCancelaIntegral->isEnabled());
  EXPECT_EQ(tela->BtnCancelaFormulario->isEnabled(),
            tela->PageControl1->ActivePage() == tela->TabSheetRomaneio);
  tela->habilitaControlesImpressao(false, true);
  EXPECT_FALSE(tela->BtnCancelaFormulario->isEnabled());
  EXPECT_TRUE(tela->btnDocumentosPy->isEnabled());

  // A cancellation the database refuses leaves the invoice printed; the error box is left out
  // for country 5860, the message reaches the caller either way.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201");
  base.Conn->ExecSQL("ALTER TABLE KAPRO_MAT.NOTA_SAIDA RENAME TO NOTA_SAIDA_FORA");
  for (const auto& [pais, caixa] : {std::pair{1058, true}, std::pair{5860, false}}) {
    base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = :P", {Variant(pais)});
    const size_t mensagens = dialogs.Messages().size();
    EXPECT_THROW(tela->cancelarNotaImpressa(4201), Exception) << pais;
    EXPECT_EQ(dialogs.Messages().size(), mensagens + (caixa ? 1 : 0)) << pais;
    EXPECT_EQ(Situacao(4201), "A");
    EXPECT_FALSE(base.Conn->InTransaction());
  }
}

// The inbound list's routine prints an inbound invoice's NF-e on its inbound category's layout.
TEST_F(Formulario, NotaDeEntradaNoLayoutDaSuaCategoria) {
  for (const char* sql : {
           "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
           "ID_LAYOUT_NOTA_FISCAL) VALUES (7801, 'COMPRA FORMULARIO', 7801)",
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, "
           "SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (78001, 7801)",
           "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
           "SITUACAO, TIPO_DOCUMENTO, SEQUENCIAL_NOTA, ID_ENTIDADE_DEST, NATUREZA_OPERACAO, "
           "DATA_EMISSAO, VALOR_PRODUTOS) VALUES (78001, 1, 501, 'D', 0, 78001, 4202, 'COMPRA DE "
           "GADO', TO_DATE('19/12/2025', 'DD/MM/YYYY'), 900)",
           "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
           "CODIGO_PRODUTO, DESCRICAO, UNIDADE, QUANTIDADE, QUANTIDADE_VOLUMES, VALOR_UNITARIO, "
           "VALOR_TOTAL) VALUES (780011, 78001, 1, '2001', 'BOI GORDO', 'KG', 450, 1, 2, 900)",
       })
    base.Conn->ExecSQL(sql);
  dialogs.AnswerPrint(ui::PrintSettings{Pdf("501.pdf")});
  EXPECT_TRUE(edoc::ImprimeNotaEntradaFormulario(*base.Conn, 78001, ""));
  const std::string texto = Shell("pdftotext -raw '" + Pdf("501.pdf") + "' -");
  for (const char* esperado :
       {"FACTURA X 501", "19/12/2025 COMPRA DE GADO", "JOSE CARLOS PEREIRA 5299822472-5",
        "2001 1 UNID. BOI GORDO 450,00 KG. 0,00 0,00 900,00000", "TOTAL 900,00"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  EXPECT_THROW(edoc::ImprimeNotaEntradaFormulario(*base.Conn, 78002, ""), Exception);
}

// An item's units and weight come from the line it was made from: a KG item weighs its
// quantity and counts its outgoing item's units, another counts its quantity and weighs its
// outgoing item; a standalone item's line is its typed item.
TEST_F(Formulario, UnidadesEPesoDaLinhaDeOrigem) {
  for (
      const char* sql : {
          "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
          "SITUACAO, TIPO_DOCUMENTO) VALUES (78101, 1, 601, 'D', 1)",
          "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
          "ID_NOTA_FISCAL) VALUES (78101, 1, '601', 78101)",
          "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
          "SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, PESO) VALUES (781011, 78101, 1, "
          "'P', 10, 250.5)",
          "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
          "SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, PESO) VALUES (781012, 78101, 2, "
          "'Q', 4, 48.2)",
          "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
          "SEQUENCIAL_NOTA_SAIDA, QUANTIDADE, PESO) VALUES (781013, 78101, 3, 30)",
          "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, DESCRICAO, "
          "UNIDADE, QUANTIDADE, VALOR_TOTAL) VALUES (781011, 78101, 1, 'PICANHA', 'KG', 250.5, 1)",
          "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, DESCRICAO, "
          "UNIDADE, QUANTIDADE, VALOR_TOTAL) VALUES (781012, 78101, 2, 'COSTELA', 'CX', 4, 1)",
          "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, DESCRICAO, "
          "UNIDADE, QUANTIDADE, VALOR_TOTAL, SEQUENCIAL_ITEM_NOTA_SERVICO) VALUES (781013, 78101, "
          "3, 'CUPIM', 'KG', 30, 1, 781013)",
      })
    base.Conn->ExecSQL(sql);
  edoc::DadosNotaFormulario dados(*base.Conn);
  dados.Abre(78101);
  std::vector<std::string> linhas;
  for (data::Query& q = dados.Q_ItemNota; !q.Eof(); q.Next())
    linhas.push_back(FormatFloat("0.###", q.FieldByName("QUANTIDADE").AsFloat()) + " " +
                     FormatFloat("0.###", q.FieldByName("PESO").AsFloat()) + " " +
                     q.FieldByName("DESC_ITEM").AsString() + " " +
                     FormatFloat("0.###", q.FieldByName("QUANTIDADE_TOTAL").AsFloat()) + " " +
                     FormatFloat("0.###", q.FieldByName("PESO_TOTAL").AsFloat()));
  EXPECT_EQ(linhas, (std::vector<std::string>{
                        "10 250,5 10 UNID. PICANHA 250,50 KG. 17 328,7",
                        "4 48,2 4 UNID. COSTELA 48,20 KG. 17 328,7",
                        "3 30 3 UNID. CUPIM 30,00 KG. 17 328,7",
                    }));
}

// A layout without a page size of its own prints on the form the printer holds: the print sets
// "Custom" to 18 x 18 cm (replacing the printer's earlier "Custom") and selects it, over the
// printer's default form. A layout stating A4 prints on A4 whatever the printer holds.
TEST_F(Formulario, PaginaDoLayoutOuFormularioDaImpressora) {
  print::PaperForms formularios;
  EXPECT_EQ(formularios.Path(), (base.Pasta / "config" / "formularios_papel.ini").string());
  EXPECT_FALSE(formularios.Define("", {"Custom", 100, 100}));  // no printer: nothing
  // A form that cannot be kept stops the print.
  WriteFileBytes(base.Pasta / "arquivo", "x");
  EXPECT_THROW(print::PaperForms((base.Pasta / "arquivo" / "f.ini").string())
                   .Define("MATRICIAL", {"Custom", 100, 100}),
               Exception);
  EXPECT_THROW(formularios.SetDefault("", "Custom"), Exception);
  ASSERT_TRUE(formularios.Define("MATRICIAL", {"Custom", 100, 100}));
  ASSERT_TRUE(formularios.Define("MATRICIAL", {"A5", 148, 210}));
  formularios.SetDefault("MATRICIAL", "Custom");
  ASSERT_EQ(formularios.Current("MATRICIAL")->heightMm, 100);
  formularios.SetDefault("MATRICIAL", "A5");
  ASSERT_EQ(formularios.Current("MATRICIAL")->heightMm, 210);

  // Layout 7801's text with `de` replaced by `para`.
  const auto troca = [&](const std::string& de, const std::string& para) {
    auto st = base.Conn->Prepare(
        "SELECT LAYOUT FROM KAPRO_FIS.LAYOUT_NOTA_FISCAL WHERE ID_LAYOUT_NOTA_FISCAL = 7801");
    st->Execute();
    ASSERT_TRUE(st->Next());
    std::string texto = st->AsBlob(0);
    st->Close();
    const size_t at = texto.find(de);
    ASSERT_NE(at, std::string::npos);
    texto.replace(at, de.size(), para);
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIS.LAYOUT_NOTA_FISCAL SET LAYOUT = :L WHERE ID_LAYOUT_NOTA_FISCAL = 7801",
        {Variant(texto)});
  };
  troca("\"largura\": 180, \"altura\": 180, ", "");
  const auto pagina = [&](const std::string& nome) {
    dialogs.AnswerPrint(ui::PrintSettings{Pdf(nome)});
    EXPECT_TRUE(edoc::ImprimeNotaFormulario(*base.Conn, 4201, "MATRICIAL"));
    const std::string info = Shell("pdfinfo '" + Pdf(nome) + "'");
    const size_t i = info.find("Page size:");
    return i == std::string::npos ? info : info.substr(i, info.find('\n', i) - i);
  };
  EXPECT_EQ(pagina("custom.pdf"), "Page size:       510 x 510 pts");
  const auto custom = formularios.Find("MATRICIAL", "Custom");
  ASSERT_TRUE(custom);
  EXPECT_EQ(custom->widthMm, 180);
  EXPECT_EQ(custom->heightMm, 180);
  EXPECT_EQ(formularios.Current("MATRICIAL")->name, "Custom");

  troca("\"pagina\": {", "\"pagina\": {\"largura\": 210, \"altura\": 297, ");
  EXPECT_EQ(pagina("a4.pdf"), "Page size:       595 x 842 pts (A4)");
}

// A new layout: opening the editor saves the row first; Cancel keeps the editor open, No leaves
// the stored text, Yes writes LAYOUT of that row alone; an empty description is refused.
TEST_F(Formulario, LayoutNovoSalvoPeloEditor) {
  TF_LayoutNotaFiscal lista(*base.Conn);
  lista.FormShow();
  ASSERT_EQ(lista.MainQuery.RecordCount(), 1);  // the demo's
  TF_LayoutNotaFiscalDetalhe& detalhe = *lista.F_LayoutNotaFiscalDetalhe;
  detalhe.MainTable = &lista.MainQuery;
  lista.MainQuery.Append();
  const std::string id = lista.MainQuery.FieldByName("ID_LAYOUT_NOTA_FISCAL").AsString();
  detalhe.B_AbrirArquivoClick();  // no description yet
  EXPECT_EQ(Mensagens().back(), "É necessário preencher o campo Descrição! Por favor, verifique!");
  const auto layout = [&] {
    return base.Valor(
        "SELECT NVL(LAYOUT, 'nenhum') FROM KAPRO_FIS.LAYOUT_NOTA_FISCAL WHERE "
        "ID_LAYOUT_NOTA_FISCAL = " +
        id);
  };
  lista.MainQuery.FieldByName("DESCRICAO").SetAsString("FORMULARIO NOVO");
  const auto edita = [&](const std::string& texto, std::vector<ui::ModalResult> respostas) {
    for (ui::ModalResult r : respostas) dialogs.Answer(r);
    ui::ModalRunner modal;
    modal.Then([&](QWidget* w) {
      auto* designer = dynamic_cast<TF_LayoutDesigner*>(w);
      ASSERT_NE(designer, nullptr);
      EXPECT_EQ(designer->windowTitle().toStdString(), "Gerador de Relatórios");
      designer->Texto->selectAll();
      designer->Texto->insertPlainText(QString::fromStdString(texto));
      for (ui::ModalResult r : respostas) {
        designer->close();
        EXPECT_EQ(designer->isVisible(), r == ui::ModalResult::Cancel);
      }
    });
    detalhe.B_AbrirArquivoClick();
    EXPECT_TRUE(modal.Done());
  };
  edita("{\"dados\": \"NotaFiscal\"}", {ui::ModalResult::Cancel, ui::ModalResult::Yes});
  EXPECT_EQ(lista.MainQuery.State(), data::DataSetState::Edit);  // saved, then edited again
  EXPECT_EQ(base.Valor("SELECT DESCRICAO FROM KAPRO_FIS.LAYOUT_NOTA_FISCAL WHERE "
                       "ID_LAYOUT_NOTA_FISCAL = " +
                       id),
            "FORMULARIO NOVO");
  EXPECT_EQ(layout(), "{\"dados\": \"NotaFiscal\"}");
  edita("{}", {ui::ModalResult::No});
  EXPECT_EQ(layout(), "{\"dados\": \"NotaFiscal\"}");
  EXPECT_NE(base.Valor("SELECT LAYOUT FROM KAPRO_FIS.LAYOUT_NOTA_FISCAL WHERE "
                       "ID_LAYOUT_NOTA_FISCAL = 7801"),
            "");
}

// The withholding receipt's data set over the demo receipt: its supplier, the numbers of the two
// titles it covers, its amounts, the total withheld in Spanish words in the index's currency,
// the company's rates and layout and the currency's symbol.
TEST_F(Formulario, DadosDoComprovanteDeRetencao) {
  // What the full demo holds besides: the supplier and the currency index.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, TIPO_PESSOA, CGC) "
      "VALUES (7401, 'JOAO TRANSPORTES ME', 'J', '74017401000190')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CIFRA, MASCARA) VALUES (1, "
      "'Real', 'R$', ',0.00')");
  for (const std::string& c : db::SplitStatements(ReadFileBytes(
           fs::path(KAPRO_SOURCE_DIR) / "database/demo/demo_comprovante_retencao_iva.sql")))
    base.Conn->ExecSQL(c);
  TF_LayoutNotaFiscal lista(*base.Conn);
  data::Query& q = lista.F_LayoutNotaFiscalDetalhe->Q_Imprime_Comprovante_Retencao;
  q.ParamByName("ID_RELACIONAMENTO_RETENCAO_IVA").SetValue(Variant(8761));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  const std::pair<const char*, const char*> esperados[] = {
      {"NUMERO_COMPROVANTE_RETENCAO", "001-001-0008761"},
      {"RAZAO_SOCIAL", "JOAO TRANSPORTES ME"},
      {"CGC", "74017401000190"},
      {"NUMERO_TITULOS", "FT-2026-101, FT-2026-102"},
      {"VALOR_TOTAL_EXTENSO", "treinta y seis reales"},
      {"CIFRA", "R$"},
  };
  for (const auto& [campo, valor] : esperados) EXPECT_EQ(q.FieldByName(campo).AsString(), valor);
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", q.FieldByName("DATA_COMPROVANTE").AsDateTime()),
            "16/12/2026 00:00");
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", q.FieldByName("DATA_PAGAMENTO_FATURA").AsDateTime()),
            "15/12/2026");
  const std::pair<const char*, double> valores[] = {
      {"VALOR_TRANSACAO", 1450},
      {"IVA_INCLUIDO", 120},
      {"VALOR_TOTAL_TRANSACAO", 1570},
      {"VALOR_RETENCAO5", 7.5},
      {"VALOR_RETENCAO10", 28.5},
      {"VALOR_TOTAL_RETENCAO", 36},
      {"RETENCAO_ALIQUOTA_5", 30},
      {"RETENCAO_ALIQUOTA_10", 30},
      {"ID_LAYOUT_COMPROVANTE_RETENCAO", 7801},
  };
  for (const auto& [campo, valor] : valores)
    EXPECT_DOUBLE_EQ(q.FieldByName(campo).AsFloat(), valor) << campo;
  // The pipeline reads the same row.
  lista.F_LayoutNotaFiscalDetalhe->RBpp_Imprime_Comprovante_Retencao.First();
  EXPECT_EQ(lista.F_LayoutNotaFiscalDetalhe->RBpp_Imprime_Comprovante_Retencao.Text(
                "NUMERO_COMPROVANTE_RETENCAO"),
            "001-001-0008761");
}

}  // namespace
}  // namespace kapro::teste
