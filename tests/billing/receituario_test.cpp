// Agronomic prescriptions from the billed-invoice list over the demo's load list 3490: the run
// that generates the missing ones (one agronomist asked once), the list and the pre-printed
// page, compared with its golden page field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "billing/faturamento/U_Receituarios.h"
#include "billing/faturamento/U_nota_faturada.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "framework/db/clausula_in.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "platform/print/testing/golden.h"
#include "platform/print/testing/recording_services.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/billing/mesa_demo.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;
using faturamento::TF_Nota_Faturada;
using faturamento::TF_Receituarios;

// Each page's texts by line and column: "LL CCC PP |text|", PP the pitch (12 or 17 cpi).
std::string Campos(const print::TextDocument& documento) {
  // The stored golden page is this text, so any change to the format changes every expected line.
  std::string saida;
  for (size_t p = 0; p < documento.pages.size(); ++p) {
    saida += "-- pagina " + std::to_string(p + 1) + "\n";
    std::vector<print::TextWrite> escritos = documento.pages[p].Writes();
    // Pages are compared in reading order, whatever order the writes were made in. The stable sort
    // keeps two writes at the same line and column in the order they were made, so the text comes
    // out the same on each run.
    std::stable_sort(escritos.begin(), escritos.end(), [](const auto& a, const auto& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    for (const print::TextWrite& w : escritos) {
      char posicao[32];
      std::snprintf(posicao, sizeof posicao, "%02d %03d %s |", w.line, w.column,
                    w.style.pitch == print::Pitch::Cpi17 ? "17" : "12");
      // The closing bar makes trailing blanks and the exact end of a text visible to the
      // comparison.
      saida += posicao + U32ToUtf8(w.text) + "|\n";
    }
  }
  return saida;
}

// Runs the billed-invoice form over the demo database with a recording printer in place of the
// default one, so a test can read the printed documents back from impressora_.
class Receituario : public testing::MesaDemo {
 protected:
  Receituario() : MesaDemo("kapro-receituario") {}
  void SetUp() override {
    MesaDemo::SetUp();
    // The default services outlive a single test, so the previous ones are kept here and put back
    // in TearDown.
    anteriores_ = print::DefaultTextPrinterServices();
    print::SetDefaultTextPrinterServices(impressora_);
    database::testing::ParametrosVendas(*conn_, 1, "SERIE", "'1'");
    Exec("UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'AGRI' WHERE CODIGO_EMPRESA = 1");
    // A fixed issue date: one that moved with the day of the run could not be compared with a
    // stored page.
    Exec(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET DATA_EMISSAO = TO_DATE('15/03/2026', 'DD/MM/YYYY') "
        "WHERE SEQUENCIAL_NOTA_SAIDA = 349001");
  }
  void TearDown() override {
    // The form works on the base fixture's connection, so it goes before MesaDemo tears down.
    form_.reset();
    print::SetDefaultTextPrinterServices(anteriores_);
    MesaDemo::TearDown();
  }
  // Opens the list for load list 3490 of company 1. The callback holds its own copy of r and so
  // stays valid after this returns. The form belongs to form_, and the reference is good until
  // TearDown or another call to Abre.
  TF_Nota_Faturada& Abre() {
    RomaneioNotaFaturada r;
    r.romaneio = 3490;
    r.empresa = r.empresaCombo = 1;
    form_ = std::make_unique<TF_Nota_Faturada>(*conn_, [r] { return r; });
    form_->Show();
    return *form_;
  }
  // Moves the dataset to the invoice and selects the same row in the grid, as the two are
  // separate. A failed ASSERT leaves only this helper; the calling test goes on.
  void Seleciona(TF_Nota_Faturada& f, const char* nota) {
    ASSERT_TRUE(f.Q_Nota_Fiscal.Locate("NOTA_SAIDA", {Variant(std::string(nota))})) << nota;
    // RecNo counts from 1 and positions from 0, so the first record is position 0, which the model
    // then turns into a grid row.
    f.DBGrid1->selectRow(f.DBGrid1->Model()->RowOfPosition(f.Q_Nota_Fiscal.RecNo() - 1));
  }
  // Prints every prescription the list shows.
  void ImprimeTodas(TF_Nota_Faturada& f) {
    // The handler is queued before the click because the list opens as a modal: the click returns
    // only once the handler has closed it. An ASSERT inside the handler leaves the handler alone.
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* lista = dynamic_cast<TF_Receituarios*>(w);
      ASSERT_NE(lista, nullptr);
      lista->btSelecionaTodosClick();
      lista->b_imprimirClick();
      lista->Close();
    });
    f.b_receituarioClick();
  }

  // Shared with the installed default, so the test sees what the form prints through it.
  std::shared_ptr<print::RecordingTextPrinterServices> impressora_ =
      std::make_shared<print::RecordingTextPrinterServices>();
  std::shared_ptr<print::TextPrinterServices> anteriores_;
  std::unique_ptr<TF_Nota_Faturada> form_;
};

// Follows the whole path from the selected invoice through the list to the printed document.
TEST_F(Receituario, PrintsTheInvoicesPrescriptionsOnThePrePrintedPage) {
  TF_Nota_Faturada& f = Abre();
  Seleciona(f, "9401");
  ASSERT_TRUE(f.b_receituario->isVisible());
  ImprimeTodas(f);
  // The prescriptions chosen for printing are passed as rows under key 0, here the invoice's two.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0"), 2);
  // Two prescriptions make one print job with a page for each, not two jobs.
  ASSERT_EQ(impressora_->printed.size(), 1u);
  const print::TextDocument& documento = impressora_->printed[0].document;
  ASSERT_EQ(documento.pages.size(), 2u);
  EXPECT_EQ(documento.pages[0].lines, 66);
  EXPECT_EQ(documento.pages[0].columns, 166);
  EXPECT_TRUE(print::MatchesGolden(
      Campos(documento), fs::path(KAPRO_SOURCE_DIR) / "tests/billing/golden/receituario_9401.txt"));
}

// A prescription whose area is no number (a dose of 0, a box of 0 units divided by) stops the
// print before any page, naming the prescription, instead of a division by zero.
TEST_F(Receituario, AnAreaThatCannotBeWorkedOutStopsThePrint) {
  // One form serves both cases, so each case has to undo its change to the data.
  TF_Nota_Faturada& f = Abre();
  const struct {
    // sql makes one prescription impossible to work out, desfaz puts the demo's value back, and
    // mensagem is the whole expected text.
    const char *sql, *desfaz, *mensagem;
  } casos[] = {
      {"UPDATE KAPRO_AGR.EMISSAO_RECEITUARIO SET DOSE = 0 WHERE NUMERO_RECEITA = 342",
       "UPDATE KAPRO_AGR.EMISSAO_RECEITUARIO SET DOSE = 2.5 WHERE NUMERO_RECEITA = 342",
       "Receita 342: a dose é zero, a área não pode ser calculada."},
      {"UPDATE KAPRO_VEN.PRODUTO SET METODO_CONVERSAO_UNIDADE = 'E', QUANTIDADE_CAIXA = 0 "
       "WHERE SEQUENCIAL_PRODUTO = 4801",
       "UPDATE KAPRO_VEN.PRODUTO SET METODO_CONVERSAO_UNIDADE = NULL, QUANTIDADE_CAIXA = 20 "
       "WHERE SEQUENCIAL_PRODUTO = 4801",
       "Receita 341: o produto GLIFOSATO 480 SL CX 4X5 L tem quantidade por caixa zero, a área "
       "não pode ser calculada."}};
  for (const auto& caso : casos) {
    Exec(caso.sql);
    // Imprime_Receituario is called without going through the list, so the test fills key 0
    // itself. Clearing it first keeps the previous case's rows out.
    LimpaClausulaIn(*conn_, 0);
    // Both prescriptions go in, though only one is faulty: the other could be printed, so an empty
    // printer shows that the whole job was stopped.
    for (int receita : {341, 342}) {
      InsereClausulaIn(*conn_, 0,
                       Variant(Numero("SELECT ID_EMISSAO_RECEITUARIO FROM "
                                      "KAPRO_AGR.EMISSAO_RECEITUARIO WHERE NUMERO_RECEITA = :R",
                                      {Variant(receita)})));
    }
    try {
      f.Imprime_Receituario();
      // Records the failure without leaving the test, so desfaz still runs.
      ADD_FAILURE() << caso.sql;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), caso.mensagem);
    }
    EXPECT_TRUE(impressora_->printed.empty());
    Exec(caso.desfaz);
  }
}

// The recommendation's first 13 lines and a line of 300 characters cut at 125 and 250.
TEST_F(Receituario, LongTextsAreCutToTheirLinesAndWidth) {
  std::string recomendacao;
  for (int i = 1; i <= 20; ++i) recomendacao += "LINHA " + std::to_string(i) + "\n";
  // The letter tells the pieces apart: the A's belong on the first line, the B's on the second,
  // and the 50 C's must not be printed.
  const std::string longa = std::string(125, 'A') + std::string(125, 'B') + std::string(50, 'C');
  conn_->ExecSQL(
      "UPDATE KAPRO_AGR.EMISSAO_RECEITUARIO SET MANEJO = :M, RECOMENDACAO = :R WHERE "
      "NUMERO_RECEITA = 341",
      {Variant(longa), Variant(recomendacao)});
  // With 342 gone a single page is printed, so each expected line can occur once only.
  Exec("DELETE FROM KAPRO_AGR.EMISSAO_RECEITUARIO WHERE NUMERO_RECEITA = 342");
  TF_Nota_Faturada& f = Abre();
  Seleciona(f, "9401");
  ImprimeTodas(f);
  ASSERT_EQ(impressora_->printed.size(), 1u);
  const auto linhas = print::Linhas(Campos(impressora_->printed[0].document));
  // Counts the lines that begin with inicio; rfind with position 0 matches at the very start or
  // not at all.
  auto na = [&](const std::string& inicio) {
    return std::count_if(linhas.begin(), linhas.end(),
                         [&](const std::string& l) { return l.rfind(inicio, 0) == 0; });
  };
  // The bar right after the 125th letter proves the cut: a longer piece would not match.
  EXPECT_EQ(na("26 005 17 |" + std::string(125, 'A') + "|"), 1);
  EXPECT_EQ(na("27 005 17 |" + std::string(125, 'B') + "|"), 1);
  EXPECT_EQ(na("28 005"), 0);
  EXPECT_EQ(na("37 005 17 |LINHA 1|"), 1);
  EXPECT_EQ(na("49 005 17 |LINHA 13|"), 1);
  EXPECT_EQ(na("50 005"), 0);
}

// Two invoices without prescriptions ask for the agronomist once; a cancelled one is left out;
// the current invoice's one-unit product without a crop is named; the list shows the old and
// the new prescriptions, numbered on, under the agronomist's open record.
TEST_F(Receituario, GeneratesTheMissingOnesForOneAgronomist) {
  // Order 349002 has a crop on product 4801 but none on 4802, so just the first can get
  // prescriptions.
  for (const char* sql : {
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, SITUACAO, "
           "SEQUENCIAL_ROMANEIO) VALUES (349002, 349002, 1, 5003, 3401, SYSDATE, 'F', 3490)",
           "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
           "SEQUENCIAL_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, ID_CULTURA) VALUES "
           "(3490021, 349002, 4801, 4801, 1, 'U', 890, 1)",
           "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
           "SEQUENCIAL_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES "
           "(3490022, 349002, 4802, 4802, 5, 'U', 48)",
       })
    Exec(sql);
  // One invoice to insert; situacao "C" marks the cancelled one.
  struct Nota {
    int id;
    const char* numero;
    const char* situacao;
    int pedido;
  } notas[] = {
      {349002, "9402", "I", 349002}, {349003, "9403", "C", 349001}, {349004, "9404", "I", 349001}};
  for (const Nota& n : notas) {
    const std::string id = std::to_string(n.id);
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, SITUACAO, ORIGEM, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, "
        "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, VALOR_TOTAL) VALUES (" +
        id + ", 1, '" + n.numero + "', '1', SYSDATE, '" + n.situacao + "', 'A', " +
        std::to_string(n.pedido) + ", 3490, 5003, 3401, 890)");
    // The item's key is the invoice's with a 1 appended as text: 349002 gives 3490021 and 349004
    // gives 3490041, the keys checked at the end.
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
        "SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) "
        "VALUES (" +
        id + "1, " + id + ", 4801, 'U', 1, 890, 890)");
  }
  Exec(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES "
      "(3490022, 349002, 4802, 'U', 5, 48, 240)");
  TF_Nota_Faturada& f = Abre();
  // Nothing selected: refused.
  f.DBGrid1->clearSelection();
  // The answer is queued before the click, which waits for it.
  dialogs_.Answer(ui::ModalResult::Ok);
  f.b_receituarioClick();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text, "ATENÇÃO: É necessário selecionar a(s) nota(s) !");

  // Makes 9402, the invoice holding product 4802, the current record before all rows are selected;
  // the message expected below names that product.
  ASSERT_TRUE(f.Q_Nota_Fiscal.Locate("NOTA_SAIDA", {Variant(std::string("9402"))}));
  f.DBGrid1->selectAll();
  // Starting at -1 tells a list that never opened from one that opened empty.
  int pesquisas = 0, listadas = -1;
  ui::ModalRunner runner;
  // One handler serves both dialogs and tells them apart by type. A repeated agronomist search
  // would be answered as well and show up in pesquisas.
  runner.SetFallback([&](QWidget* w) {
    if (auto* pesquisa = dynamic_cast<TF_PesquisaGlobal*>(w)) {
      ++pesquisas;
      pesquisa->Word_Search->SetText("CARLOS");
      pesquisa->B_Pesquisa->Click();
      pesquisa->B_OK->Click();
    } else if (auto* lista = dynamic_cast<TF_Receituarios*>(w)) {
      listadas = lista->Q_ReceituarioB.RecordCount();
      lista->Close();
    }
  });
  dialogs_.Answer(ui::ModalResult::Ok);
  f.b_receituarioClick();
  // The refusal from the first click is still recorded, so the last message is the one to read.
  EXPECT_EQ(dialogs_.Messages().back().text,
            "As receitas para os produtos 4802 não foram geradas porque não possuem culturas no "
            "cadastro de pedidos !");
  EXPECT_EQ(pesquisas, 1);
  // The two prescriptions already there, 341 and 342, plus four new ones.
  EXPECT_EQ(listadas, 6);
  // Key 1 holds the invoices taken into the run; the cancelled 349003 must not be among them.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1"), 3);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO = 349003"),
            0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_AGR.EMISSAO_RECEITUARIO WHERE ID_AGRONOMO_ART = 2 "
                   "AND SEQUENCIAL_ITEM_SAIDA IN (3490021, 3490041)"),
            4);
  // Numbering goes on from 342, and four new ones end at 346.
  EXPECT_EQ(Numero("SELECT MAX(NUMERO_RECEITA) FROM KAPRO_AGR.EMISSAO_RECEITUARIO"), 346);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_AGR.EMISSAO_RECEITUARIO WHERE "
                   "SEQUENCIAL_ITEM_SAIDA = 3490022"),
            0);
}

}  // namespace
}  // namespace kapro
