/*
 * Checks cheque printing at two levels. The layout tests pass values in memory to the printing
 * functions and compare the lines of the resulting text, with no database. The form tests build a
 * new database and form for every test, call the form's handlers directly and then look at the
 * database, the recorded printer documents, the captured reports and the messages shown. Dialogs
 * block the handler that opens them, so scripted answers and ModalRunner steps must be queued
 * before that handler is called. The last test drives a small detail dialog over the same
 * database.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/datetime.h"
#include "core/pasta_privada.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "payments/cheques/U_Impressao_Cheque_Dialogos.h"
#include "payments/cheques/U_Impressao_Cheque_Zamtro.h"
#include "payments/cheques/impressao_cheque.h"
#include "payments/cheques/relatorios_cheque.h"
#include "payments/frame/C_Detail_Grid.h"
#include "platform/data/update_sql.h"
#include "platform/db/sql_lexer.h"
#include "platform/print/plain_text.h"
#include "platform/print/report_output.h"
#include "platform/print/testing/golden.h"
#include "platform/print/testing/recording_services.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/create_test_database.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

fs::path Golden(const char* nome) {
  return fs::path(KAPRO_SOURCE_DIR) / "tests/payments/golden" / nome;
}

using print::Linhas;

// ---- The printed layouts ----

TEST(ChequeLayout, AmountInWordsFillsItsTwoLines) {
  // The expected lines include padding and brackets. When the words end and close on the first
  // line (1,00 and 999,90), the second line is a bracketed row of asterisks of its own. When the
  // first line has no room for its closing bracket (18.430,10), that bracket is still open and the
  // second line starts straight with asterisks.
  struct Caso {
    double valor;
    bool comValor;
    const char *linha1, *linha2;
  };
  const Caso casos[] = {
      // 64 characters of words: 55 on the first line, 9 and 44 asterisks on the second.
      {1234.56, false, "(MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS",
       " CENTAVOS********************************************)"},
      // With the amount in figures first: F has 8 characters, 44 characters of words.
      {1234.56, true, "(1.234,56)(MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQU",
       "ENTA E SEIS CENTAVOS*********************************)"},
      {1.0, false, "(UM REAL**********************************************)",
       "(******************************************************)"},
      // 52 characters: the first line closes with one asterisk.
      {999.90, false, "(NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA CENTAVOS*)",
       "(******************************************************)"},
      // 54 characters (C - 1): no closing bracket on the first line.
      {18430.10, false, "(DEZOITO MIL QUATROCENTOS E TRINTA REAIS E DEZ CENTAVOS",
       "*****************************************************)"},
      // 163 characters: the second line stops at character 110, without a bracket.
      {777777777777.77, false, "(SETECENTOS E SETENTA E SETE BILHÕES SETECENTOS E SETENT",
       "A E SETE MILHÕES SETECENTOS E SETENTA E SETE MIL SETECE"},
  };
  for (const Caso& c : casos) {
    // Names the amount in a failure. 1234.56 occurs twice, so those two cases are told apart by
    // their expected text, with or without the figures in front.
    SCOPED_TRACE(c.valor);
    const auto [linha1, linha2] = LinhasExtenso(c.valor, c.comValor);
    EXPECT_EQ(linha1, c.linha1);
    EXPECT_EQ(linha2, c.linha2);
  }
}

TEST(ChequeLayout, ChequesSideBySideShiftByTheirWidthAndBreakTheSheet) {
  // Lines and columns in the layout count from 1, while the rendered text is indexed from 0:
  // linhaValor 1 and colunaValor 20 mean folha1[0] after 19 spaces.
  LayoutCheque l;
  l.largura = 40;
  l.quantidade = 2;
  l.linhas = 6;
  l.linhaValor = 1, l.colunaValor = 20;
  l.linhaExtenso1 = 2, l.colunaExtenso1 = 1;
  l.linhaExtenso2 = 3, l.colunaExtenso2 = 1;
  l.linhaNominal = 4, l.colunaNominal = 1;
  l.linhaData = 5, l.colunaData = 1;
  l.linhaAno = 6, l.colunaAno = 30;
  // The test keeps its own shared handle to the services, because the finished document is read
  // from them after the printer is closed.
  auto servicos = std::make_shared<print::RecordingTextPrinterServices>();
  print::TextPrinter rd(servicos);
  // The last argument is true for a run of fronts and false in the test of the backs. The sheet
  // becomes 2 cheques x 40 columns = 80 wide.
  GeometriaCheque(rd, l, true);
  rd.Abrir();
  const TDateTime data = EncodeDate(2024, 3, 5);
  ImprimeFrentes(rd, l, "Campinas",
                 {{1, "A", data, false}, {2, "B", data, false}, {3, "C", data, false}});
  rd.Fechar();
  // at(0) throws if no document was recorded, so a run that prints nothing fails the test instead
  // of reading past the end.
  const print::TextDocument& doc = servicos->printed.at(0).document;
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(doc.pages[0].columns, 80);
  // The second cheque of the sheet starts 40 columns right; the third opens a new sheet.
  const std::vector<std::string> folha1 = Linhas(print::RenderPlainText(doc.pages[0]));
  // The second amount begins at index 19 + 6 + 34 = 59, which is the first one's 19 plus the
  // cheque width of 40.
  EXPECT_EQ(folha1[0], std::string(19, ' ') + "(1,00)" + std::string(34, ' ') + "(2,00)");
  EXPECT_EQ(folha1[4].substr(0, 21), "Campinas, 05    Marco");
  EXPECT_EQ(folha1[4].substr(40, 21), "Campinas, 05    Marco");
  // The year has a line and column of its own in the layout, apart from day and month: 29 + 4 + 36
  // = 69, again 40 to the right of the first.
  EXPECT_EQ(folha1[5], std::string(29, ' ') + "2024" + std::string(36, ' ') + "2024");
  EXPECT_EQ(Linhas(print::RenderPlainText(doc.pages[1]))[0], std::string(19, ' ') + "(3,00)");
}

TEST(ChequeLayout, BackCarriesTheTitlesOverSixLines) {
  // The third value of a title replaces its number when it holds a real one: the DM prints
  // 0077188, not 77188. A lone "." or "-" there counts as no number, so the two NF titles keep
  // 3301 and 9.
  EXPECT_EQ(
      TextoVerso(
          {{"NF", "3301", ".", {}, 0}, {"DM", "77188", "0077188", {}, 0}, {"NF", "9", "-", {}, 0}}),
      "NF-3301, DM-0077188, NF-9");
  LayoutCheque l;
  l.largura = 80;
  l.quantidade = 1;
  l.linhas = 12;
  l.linhaExtenso1 = 3;
  auto servicos = std::make_shared<print::RecordingTextPrinterServices>();
  print::TextPrinter rd(servicos);
  GeometriaCheque(rd, l, false);
  rd.Abrir();
  // Forty titles of 7 characters and 39 separators of 2 make 358 characters, more than the 320 the
  // back can hold, so the cut at the end is exercised too.
  std::string longo;
  for (int i = 0; i < 40; ++i)
    longo += std::string(i ? ", " : "") + "DM-" + std::to_string(1000 + i);
  // A cheque without titles takes no sheet.
  ImprimeVersos(rd, l, {"", longo});
  rd.Fechar();
  const print::TextDocument& doc = servicos->printed.at(0).document;
  ASSERT_EQ(doc.pages.size(), 1u);
  const std::vector<std::string> folha = Linhas(print::RenderPlainText(doc.pages[0]));
  // linhaExtenso1 is 3, so the text starts at index 2. The introduction leaves room for 20
  // characters of titles on this line.
  EXPECT_EQ(folha[2], "    Este cheque destina-se ao pagamento de:  " + longo.substr(0, 20));
  // Five more lines take 60 characters each, from offsets 20, 80, 140, 200 and 260, which ends at
  // 20 + 5 x 60 = 320. Words are cut where the line ends, not at a separator.
  for (int parte = 0; parte < 5; ++parte)
    EXPECT_EQ(folha[3 + parte], "    " + longo.substr(20 + 60 * parte, 60)) << parte;
  // Characters past 320 are not printed.
  EXPECT_EQ(folha[8], "");
}

// Pins the paging of the copy: 30 titles at 14 to a page give 14 + 14 + 2. The assertions use
// absolute line indexes, so a line added to a heading or to the continuation block moves all that
// follows.
TEST(ChequeLayout, CopyWithThirtyTitlesRunsOverThreePages) {
  CopiaCheque c;
  c.numero = 4;
  c.nomeBanco = "Itaú Unibanco S.A.";
  c.agencia = "0912";
  c.data = EncodeDate(2024, 3, 5);
  c.documento = "77";
  c.valor = 10;
  c.nominal = "Fornecedor";
  // The 40-character description must come out whole in its column, as the check of row 15 shows.
  for (int i = 0; i < 30; ++i)
    c.titulos.push_back({"NF", std::to_string(i + 1), {}, std::string(40, 'x'), 1});
  const std::vector<std::string> l = LinhasCopia(c);
  // 12 heading lines, 14 rows, 8 continuation lines, 13 heading lines, 14 rows, 8, 13, the
  // last 2 rows and 19 empty lines.
  ASSERT_EQ(l.size(), 12u + 14 + 8 + 13 + 14 + 8 + 13 + 2 + 19);
  EXPECT_EQ(l[0], std::string(46, ' ') + "Copia: 4/1");
  // Rows take indexes 12 to 25 and the continuation block 26 to 33, so the notice is the fifth
  // line of that block and the next page starts at 34.
  EXPECT_EQ(l[30], "       CONTINUA NA PROXIMA COPIA");
  EXPECT_EQ(l[34], "       CONTINUACAO DA COPIA ANTERIOR         Copia: 4/2");
  EXPECT_EQ(l[34 + 13], "      NF       15 " + std::string(40, 'x') + "         1,00");
  EXPECT_EQ(l[34 + 13 + 14 + 8], "       CONTINUACAO DA COPIA ANTERIOR         Copia: 4/3");
  // The third page starts at 34 + 13 + 14 + 8 = 69 and its rows at 82. Title 29 is there and title
  // 30 one line below.
  EXPECT_EQ(l[34 + 13 + 14 + 8 + 13 + 1].substr(0, 17), "      NF       30");
  EXPECT_EQ(l.back(), "");
}

// ---- The form ----

class Cheques : public ::testing::Test {
 protected:
  // Widgets need a QApplication, and a process may hold just one, hence the check of instance().
  // It keeps referring to argc and argv, so these are static and outlive this call.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "cheques_test";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  // The order matters: the form takes the open connection, so the database, the script rows, the
  // session's user and company and the recording printer are all in place before it is created.
  Cheques() {
    static int contador = 0;
    pasta = fs::temp_directory_path() /
            ("kapro-cheques-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    arquivo = db::testing::LoaderTarget((pasta / "base.db").string(), servidor);
    database::testing::CreateTestDatabase(arquivo, {});
    db::ConnectParams params;
    params.Database = arquivo;
    conn = database::OpenDatabase(params);
    for (const char* script :
         {"tests/payments/fixtures/cheques.sql", "database/demo/demo_cheques.sql"}) {
      const std::string sql = ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / script);
      for (const std::string& comando : db::SplitStatements(sql)) conn->ExecSQL(comando);
    }
    conn->Session().User = "DEMO";
    conn->Session().Company = 1;
    // This default belongs to the process, not to the fixture. While it is set, what the form
    // prints lands in impressora, and the destructor clears it for whatever runs next.
    print::SetDefaultTextPrinterServices(impressora);
    form.reset(ui::CreateForm<TF_Impressao_Cheque_Zamtro>(*conn));
    // Stands in for the form's report preview. Prepare has to run before the pages exist; their
    // text is then joined into one entry of relatorios per report, so page limits are lost there.
    // A PDF is written as well when the test has set pdf.
    form->VisualizaRelatorio = [this](print::BandReport& r) {
      r.Prepare();
      std::string texto;
      for (const print::ReportPage& p : r.Pages()) texto += p.Text();
      relatorios.push_back(texto);
      if (!pdf.empty()) print::WritePdf(r, pdf);
    };
  }
  ~Cheques() override {
    // The form works on the connection, and the connection on the database, so they go in that
    // order and the folder goes last.
    form.reset();
    print::SetDefaultTextPrinterServices(nullptr);
    conn.reset();
    servidor.reset();
    std::error_code erro;
    fs::remove_all(pasta, erro);
  }

  // Reads through the form's own connection. That matters for WORK_CHEQUE, whose rows belong to
  // one database session: another connection would find its list empty.
  Variant Valor(const std::string& sql, const std::vector<Variant>& params = {}) {
    return conn->SelectValue(sql, params);
  }
  // Gives the number stored in the bank movement itself, not in the work list. "-" marks a cheque
  // that has no number yet.
  std::string Documento(int movimento) {
    return Valor(
               "SELECT DOCUMENTO FROM KAPRO_FIN.MOVIMENTO_BANCARIO "
               "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :S",
               {Variant(movimento)})
        .AsString();
  }
  // Bank 41, agency 0912, account 45678, and the list loaded.
  void EscolheConta() {
    // Setting the text moves no focus, so the exit handlers are called by hand, from bank to
    // agency to account, since an agency is looked up within its bank and an account within its
    // agency.
    form->RadiveSpinEdit1->SetText("41");
    form->BancoExit();
    form->Edit1->SetText("0912");
    form->AgenciaExit();
    form->RadiveSpinEdit2->SetText("45678");
    form->ContaExit();
    form->b_executaClick();
  }
  std::vector<std::string> Lista() {
    std::vector<std::string> linhas;
    data::Query& t = form->TB_Work_Cheque;
    // Walks the form's own dataset and leaves it at the end. A test that then needs a current row
    // has to call First() itself.
    for (t.First(); !t.Eof(); t.Next())
      linhas.push_back(t.FieldByName("DOCUMENTO").AsString() + " " +
                       t.FieldByName("NOMINAL").AsString());
    return linhas;
  }
  std::string Ultima() {
    // An empty string means that no message has been shown; otherwise this is the latest one, and
    // earlier ones stay in Messages().
    return dialogos.Messages().empty() ? "" : dialogos.Messages().back().text;
  }

  fs::path pasta;
  std::string arquivo;
  std::unique_ptr<db::testing::TestDatabase> servidor;  // the database on the server
  std::unique_ptr<db::Connection> conn;
  std::shared_ptr<print::RecordingTextPrinterServices> impressora =
      std::make_shared<print::RecordingTextPrinterServices>();
  // escopo holds a reference to dialogos, so it must be declared after it: members are destroyed
  // in reverse order, and the scope ends while the dialogs still exist.
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
  std::unique_ptr<TF_Impressao_Cheque_Zamtro> form;
  std::vector<std::string> relatorios;
  std::string pdf;
};

TEST_F(Cheques, ChoosingTheAccountListsItsUnnumberedChequesAndProposesTheNextNumber) {
  // The button is checked before and after the account is chosen, to show that loading the list is
  // what enables it.
  EXPECT_FALSE(form->B_Print->isEnabled());
  // Every unnumbered cheque of every account is in the session's list.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM WORK_CHEQUE").AsInteger(), 4);
  EscolheConta();
  EXPECT_EQ(form->Edit2->Text(), "Banrisul S.A.");
  EXPECT_EQ(form->Edit3->Text(), "Banrisul Campinas Centro");
  EXPECT_EQ(form->Edit4->Text(), "Banrisul Movimento");
  EXPECT_EQ(form->seq_conta, 8000);
  EXPECT_EQ(form->RadiveSpinEdit3->Text(), "122");
  EXPECT_EQ(Lista(), (std::vector<std::string>{
                         "- Agropecuária Santa Luzia", "- Embalagens Vale do Paraíba Ltda",
                         "- Refrigeração Polar Serviços", "- Transportadora Rota Sul Ltda"}));
  EXPECT_TRUE(form->B_Print->isEnabled());
  EXPECT_EQ(form->DBEdit1->Text(), "23.939,56");
  // A typed first number stays when the account is left again.
  form->RadiveSpinEdit3->SetText("500");
  form->ContaExit();
  EXPECT_EQ(form->RadiveSpinEdit3->Text(), "500");
  EXPECT_TRUE(dialogos.Messages().empty());

  // Another database session has a list of its own.
  db::ConnectParams params;
  params.Database = arquivo;
  // Opens the same database, so the count of 0 shows that the rows are private to the session and
  // not that the data is missing.
  auto outra = database::OpenDatabase(params);
  EXPECT_EQ(outra->SelectValue("SELECT COUNT(*) FROM WORK_CHEQUE", {}).AsInteger(), 0);
}

TEST_F(Cheques, UnknownBankAgencyOrAccountIsRefused) {
  form->RadiveSpinEdit1->SetText("999");
  form->BancoExit();
  EXPECT_EQ(Ultima(), "Banco Inexistente !");
  // A valid bank is put back so that the next failure can come from the agency alone; the account
  // step below does the same with the agency.
  form->RadiveSpinEdit1->SetText("41");
  form->BancoExit();
  form->Edit1->SetText("7777");
  form->AgenciaExit();
  EXPECT_EQ(Ultima(), "Agência Inexistente !");
  // Zero is the value for "none found", here and in seq_conta. A refused entry must not leave the
  // key of an earlier match behind.
  EXPECT_EQ(form->SequencialAgencia(), 0);
  form->Edit1->SetText("0912");
  form->AgenciaExit();
  form->RadiveSpinEdit2->SetText("1");
  form->ContaExit();
  EXPECT_EQ(Ultima(), "Conta Inexistente !");
  EXPECT_EQ(form->seq_conta, 0);
}

TEST_F(Cheques, PrintRunNumbersPrintsFrontsBacksCopiesAndTheList) {
  EscolheConta();
  // The proposed first number is 122, so a last number of 123 limits the run to two of the four
  // listed cheques.
  form->RadiveSpinEdit4->SetText("123");
  // Cheques, backs, copies, list: all Yes.
  for (int i = 0; i < 4; ++i) dialogos.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  // B_PrintClick does not return while the copy number dialog is open. This step runs inside it,
  // types the first copy number and closes it with OK.
  runner.Then([](QWidget* w) {
    auto* numero = dynamic_cast<TF_Impressao_Cheque_Zamtro_Numero*>(w);
    ASSERT_NE(numero, nullptr);
    numero->RadiveSpinEdit1->SetText("7");
    numero->B_OK->Click();
  });
  form->B_PrintClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(dialogos.ScriptDone());

  // One text document each for fronts, backs and copies. The fourth part, the list, is a band
  // report and arrives in relatorios instead.
  ASSERT_EQ(impressora->printed.size(), 3u);
  EXPECT_TRUE(print::MatchesGolden(impressora->printed[0].Text(), Golden("cheque_frente.txt")));
  EXPECT_TRUE(print::MatchesGolden(impressora->printed[1].Text(), Golden("cheque_verso.txt")));
  EXPECT_TRUE(print::MatchesGolden(impressora->printed[2].Text(), Golden("cheque_copia.txt")));
  EXPECT_EQ(impressora->printed[0].document.pages[0].linesPerInch, print::TLinha::Seis);
  EXPECT_EQ(form->inicial_copia, 7);

  // The movements carry their numbers; the run's cheques left the list.
  EXPECT_EQ(Documento(8005), "122");
  EXPECT_EQ(Documento(8003), "123");
  EXPECT_EQ(Documento(8002), "-");
  EXPECT_EQ(Lista(), (std::vector<std::string>{"- Refrigeração Polar Serviços",
                                               "- Transportadora Rota Sul Ltda"}));
  // The list of issued cheques: the run's cheques under their suppliers.
  ASSERT_EQ(relatorios.size(), 1u);
  const std::string& relacao = relatorios[0];
  EXPECT_NE(relacao.find("Relação Cheques Emitidos"), std::string::npos);
  EXPECT_NE(relacao.find("Banco: Banrisul S.A."), std::string::npos);
  // Looks for the texts anywhere in the report, without checking their position. 19.430,00 is the
  // sum 652,80 + 347,10 + 18.430,10.
  for (const char* texto : {"Agropecuária Santa Luzia", "Embalagens Vale do Paraíba Ltda", "3301",
                            "77188", "77120", "652,80", "347,10", "18.430,10", "19.430,00"})
    EXPECT_NE(relacao.find(texto), std::string::npos) << texto;
}

TEST_F(Cheques, CancelledOrDeclinedPrintLeavesTheNumbersUnassigned) {
  EscolheConta();
  // "No" to printing changes nothing.
  dialogos.Answer(ui::ModalResult::No);
  form->B_PrintClick();
  // The printer dialog cancelled: nothing numbered, printed or asked further.
  dialogos.Answer(ui::ModalResult::Yes);
  // An empty optional is the recorder's way to say that the printer setup was cancelled.
  impressora->setupAnswers.push_back(std::nullopt);
  form->B_PrintClick();
  // Two clicks, two questions: a cancelled setup must end the run before it asks about backs,
  // copies or the list.
  EXPECT_EQ(dialogos.Messages().size(), 2u);
  EXPECT_TRUE(impressora->printed.empty());
  // Both places are checked, the movements here and the work list below, because a run writes
  // numbers to each of them.
  for (int m : {8002, 8003, 8004, 8005}) EXPECT_EQ(Documento(m), "-") << m;
  EXPECT_EQ(Lista().size(), 4u);
  EXPECT_EQ(Lista()[0], "- Agropecuária Santa Luzia");
}

TEST_F(Cheques, NumberTakenByAnotherWorkstationStopsTheRun) {
  EscolheConta();
  // Meanwhile another workstation printed cheque 123 on this account.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.MOVIMENTO_BANCARIO SET DOCUMENTO = '000123' "
      "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 8002");
  dialogos.Answer(ui::ModalResult::Yes);
  // Written as try and catch because the message is checked too. Without ADD_FAILURE a run that
  // threw nothing would pass.
  try {
    form->B_PrintClick();
    ADD_FAILURE() << "the run went on";
  } catch (const Exception& e) {
    // The stored '000123' clashes with 123, so leading zeros do not hide a number already in use.
    EXPECT_STREQ(e.what(),
                 "O cheque número 123 já foi emitido nesta conta. Informe outra numeração.");
  }
  EXPECT_TRUE(impressora->printed.empty());
  // 8005 would have received 122, which is free. It must stay unnumbered, since a clash further on
  // stops the whole run and not just the cheque it hits.
  EXPECT_EQ(Documento(8005), "-");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM WORK_CHEQUE WHERE DOCUMENTO <> '-'").AsInteger(), 0);
}

TEST_F(Cheques, NumberingErrorsAreRefused) {
  EscolheConta();
  form->RadiveSpinEdit3->SetText("0");
  form->B_PrintClick();
  EXPECT_EQ(Ultima(), TF_Impressao_Cheque_Zamtro::kInicialZero);
  form->RadiveSpinEdit3->SetText("200");
  form->RadiveSpinEdit4->SetText("100");
  form->B_PrintClick();
  EXPECT_EQ(Ultima(), TF_Impressao_Cheque_Zamtro::kInicialMaior);
  // The two refusals are the only messages, so neither attempt got as far as the question whether
  // to print.
  EXPECT_EQ(dialogos.Messages().size(), 2u);
}

TEST_F(Cheques, AddAndModifyCheques) {
  EscolheConta();
  // Deleting a row takes it out of the list; the add dialog brings it back.
  dialogos.Answer(ui::ModalResult::Yes);
  // Acts on the current row, the first after loading, which is Agropecuária. The Yes queued above
  // answers the confirmation.
  form->b_excluiClick();
  EXPECT_EQ(Lista().size(), 3u);
  ui::ModalRunner runner;
  runner.Then([this](QWidget* w) {
    auto* d = dynamic_cast<TF_Impressao_Cheque_Adiciona_Zamtro*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "Adicionar Cheques");
    EXPECT_FALSE(d->RadiveDateTimeEdit1->isEnabled());
    d->b_executaClick();
    // Just the deleted cheque is offered: those still in the list are left out of the dialog's
    // query.
    ASSERT_EQ(d->Q_Nao_Impresso.RecordCount(), 1);
    EXPECT_EQ(d->Q_Nao_Impresso.FieldByName("NOMINAL").AsString(), "Agropecuária Santa Luzia");
    // In this dialog B_Sair adds the current row to the form's list and keeps the dialog open. The
    // row leaves the grid, so the count falls to 0.
    d->B_Sair->Click();
    EXPECT_EQ(d->Q_Nao_Impresso.RecordCount(), 0);
    d->B_Sair->Click();  // an empty grid adds nothing
    // Printed cheques of a period.
    d->RadiveRadioGroup1->SetItemIndex(1);
    // Changing the index in code is followed by a direct call of the click handler, which switches
    // the dialog to printed cheques and their period.
    d->RadiveRadioGroup1Click();
    d->b_executaClick();
    EXPECT_EQ(Ultima(), "Período inicial e/ou final não pode ficar em branco !");
    d->RadiveDateTimeEdit1->SetText("02/12/2025");
    d->RadiveDateTimeEdit2->SetText("01/12/2025");
    d->b_executaClick();
    EXPECT_EQ(Ultima(), "Período inicial não pode ser maior que o final !");
    d->RadiveDateTimeEdit1->SetText("01/12/2025");
    d->RadiveDateTimeEdit2->SetText("02/12/2025");
    d->b_executaClick();
    ASSERT_EQ(d->Q_Impresso.RecordCount(), 2);
    EXPECT_EQ(d->Q_Impresso.FieldByName("DOCUMENTO").AsString(), "000120");
    d->B_Sair->Click();
    EXPECT_EQ(d->Q_Impresso.RecordCount(), 1);
    // Back to unprinted cheques: the dates are cleared.
    d->RadiveRadioGroup1->SetItemIndex(0);
    d->RadiveRadioGroup1Click();
    // "//" is how an empty date edit reads: the separators of its mask without digits.
    EXPECT_EQ(d->RadiveDateTimeEdit1->Text(), "//");
    // Cancel closes the dialog but undoes nothing: the two cheques added before it are in the list
    // checked next.
    d->b_cancela->Click();
  });
  form->b_adicionaClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Lista(), (std::vector<std::string>{
                         "- Agropecuária Santa Luzia", "- Embalagens Vale do Paraíba Ltda",
                         "- Refrigeração Polar Serviços", "- Transportadora Rota Sul Ltda",
                         "000120 Agropecuária Santa Luzia"}));
  // A cheque taken out by a print run comes back by an update, not a second row.
  conn->ExecSQL("UPDATE WORK_CHEQUE SET IMPRIME = 0 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 8000");
  // The same runner takes a new step once the previous one is done. The period is a single day, so
  // one cheque is found.
  runner.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_Impressao_Cheque_Adiciona_Zamtro*>(w);
    d->RadiveRadioGroup1->SetItemIndex(1);
    d->RadiveRadioGroup1Click();
    d->RadiveDateTimeEdit1->SetText("01/12/2025");
    d->RadiveDateTimeEdit2->SetText("01/12/2025");
    d->b_executaClick();
    ASSERT_EQ(d->Q_Impresso.RecordCount(), 1);
    d->B_Sair->Click();
    d->b_cancela->Click();
  });
  form->b_adicionaClick();
  // The count shows that there is no second row, and the list size that the cheque is visible
  // again. Either check alone would miss one of the two failures.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM WORK_CHEQUE WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 8000")
                .AsInteger(),
            1);
  EXPECT_EQ(Lista().size(), 5u);

  // The modify dialog changes the payee, which the front writes into the movement.
  form->TB_Work_Cheque.First();
  runner.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_Impressao_Cheque_Modifica_Zamtro*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->DBEdit1->isEnabled());
    EXPECT_FALSE(d->DBEdit3->isEnabled());
    d->DBEdit2->setText("Agropecuária Santa Luzia S.A.");
    // In Qt setText does not emit textEdited, which is sent only for user input. Emitting it by
    // hand makes the bound edit treat the text as typed.
    emit d->DBEdit2->textEdited(d->DBEdit2->text());
    d->B_OK->Click();
  });
  form->b_modificaClick();
  EXPECT_EQ(Valor("SELECT NOMINAL FROM WORK_CHEQUE WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 8005")
                .AsString(),
            "Agropecuária Santa Luzia S.A.");
  // Cancel leaves the row as it was.
  runner.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_Impressao_Cheque_Modifica_Zamtro*>(w);
    d->DBEdit2->setText("Outro");
    emit d->DBEdit2->textEdited(d->DBEdit2->text());
    d->B_Cancela->Click();
  });
  form->b_modificaClick();
  // First and last number are both 122, so the run covers one cheque, the one whose payee was
  // changed.
  form->RadiveSpinEdit4->SetText("122");
  dialogos.Answer(ui::ModalResult::Yes);
  form->B_PrintClick();
  // Also covers the cancelled dialog: had "Outro" been kept in the work row, the run would have
  // carried it into the movement.
  EXPECT_EQ(Valor("SELECT NOMINAL FROM KAPRO_FIN.MOVIMENTO_BANCARIO "
                  "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 8005")
                .AsString(),
            "Agropecuária Santa Luzia S.A.");
  EXPECT_EQ(Documento(8005), "122");
}

TEST_F(Cheques, CopyNumberDialogCancelledPrintsNothing) {
  EscolheConta();
  ui::ModalRunner runner;
  runner.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_Impressao_Cheque_Zamtro_Numero*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "Informe o número da cópia cheque...");
    EXPECT_EQ(ui::CutControls(d), std::vector<std::string>{});
    const auto png =
        std::filesystem::path(PastaTemporariaPrivada()) / "kapro_cheque_copia_numero.png";
    // Saving the picture is a check in itself: a failed grab or a folder that cannot be written
    // fails the test.
    EXPECT_TRUE(d->grab().save(QString::fromStdString(png.string())));
    d->RadiveSpinEdit1->SetText("31");
    d->B_Cancela->Click();
  });
  form->SpeedButton1Click();
  EXPECT_TRUE(impressora->printed.empty());
  // Cancel stops the printing but the typed number is still taken over by the form, so 31 remains
  // as the next one proposed.
  EXPECT_EQ(form->inicial_copia, 31);
}

TEST_F(Cheques, ReceiptsOfTheSelectedCheques) {
  EscolheConta();
  // Nothing selected: a message and nothing else.
  EXPECT_THROW(form->SpeedButton2Click(), EAbort);
  EXPECT_EQ(Ultima(), "ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !");

  form->B_selecionarClick();
  EXPECT_EQ(form->ChavesSelecionadas().size(), 4u);
  // Must be set before the dialog runs, as the preview hook looks at it when the report arrives.
  pdf = (pasta / "recibos.pdf").string();
  dialogos.AnswerPrint(ui::PrintSettings{});
  ui::ModalRunner runner;
  runner.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_Relatorio_Recibo*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "Impressão de Recibos");
    d->B_Visualiza->Click();
    d->B_Sair->Click();
  });
  form->SpeedButton2Click();
  EXPECT_TRUE(runner.Done());
  ASSERT_EQ(relatorios.size(), 1u);
  const std::string& r = relatorios[0];
  // Four cheques; the one paying titles of two suppliers has a receipt for each.
  size_t recibos = 0;
  // Each hit is stepped over by the ++p of the loop header; without it find would return the same
  // position for ever.
  for (size_t p = 0; (p = r.find("R E C I B O", p)) != std::string::npos; ++p) ++recibos;
  // Three cheques with one receipt each and one cheque with two make 3 + 2 = 5.
  EXPECT_EQ(recibos, 5u);
  for (const char* texto :
       {"Recebemos de FRIGORIFICO DEMONSTRACAO LTDA", "CAMPINAS, 15 de DEZEMBRO de 2025",
        "NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA CENTAVOS", "NF-3301, DM-77188",
        "Refrigeração Polar Serviços", "Rua Sete de Setembro 88", "41 - Banrisul S.A."})
    EXPECT_NE(r.find(texto), std::string::npos) << texto;
  EXPECT_GT(fs::file_size(pdf), 1000u);
}

TEST_F(Cheques, DeletingTheLastRowDisablesTheActions) {
  form->RadiveSpinEdit1->SetText("41");
  form->BancoExit();
  form->Edit1->SetText("0912");
  form->AgenciaExit();
  form->RadiveSpinEdit2->SetText("45678");
  // Leaves one row of the session's list before it is loaded, so that a single delete empties it.
  // This is why EscolheConta(), which loads all four, is not used.
  conn->ExecSQL("DELETE FROM WORK_CHEQUE WHERE SEQUENCIAL_MOVIMENTO_BANCARIO <> 8002");
  form->b_executaClick();
  // Shows that the button was enabled with one row left, so the disabled state below is the effect
  // of the delete.
  EXPECT_TRUE(form->b_exclui->isEnabled());
  dialogos.Answer(ui::ModalResult::Yes);
  form->b_excluiClick();
  for (ui::SpeedButton* b :
       {form->B_Print, form->SpeedButton1, form->b_modifica, form->b_exclui, form->SpeedButton2,
        form->b_verso, form->b_relacao, form->B_selecionar})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(form->DBEdit1->Text(), "");
}

// A detail dialog over the commitments: code and description.
class DialogoEmpenho : public TF_Detail_Grid {
 public:
  explicit DialogoEmpenho(data::DataSource& fonte) {
    // The binder ties each edit to a field of the data source; the edits are then moved into the
    // dialog's client area, where they are shown.
    Codigo = ui::Binder{&fonte}.Edit("Codigo", "CODIGO_EMPENHO");
    Descricao = ui::Binder{&fonte}.Edit("Descricao", "DESCRICAO");
    Codigo->setParent(Client());
    Descricao->setParent(Client());
    FirstTabField = Codigo;
  }
  // Done in this destructor because it runs before that of the base class, while the dialog is
  // still whole.
  ~DialogoEmpenho() override { DestroyControls(); }
  // Puts in text as a user would: SetText alone is a change made by code, and the signal marks it
  // as an edit for the bound field.
  static void Digita(ui::DBEdit* edit, const std::string& texto) {
    edit->SetText(texto);
    emit edit->textEdited(edit->text());
  }
  ui::DBEdit *Codigo, *Descricao;
};

TEST_F(Cheques, DetailDialogInsertsAltersAndShows) {
  data::Query q(conn.get());
  q.SQL.SetText("SELECT CODIGO_EMPENHO, DESCRICAO FROM KAPRO_GER.EMPENHO ORDER BY 1");
  // The query only reads; posted changes go through these statements. Parameters carry the names
  // of the fields, and the OLD_ prefix gives the value before the edit, so the row is found by its
  // original key.
  data::UpdateSQL escrita(conn.get());
  escrita.InsertSQL.SetText(
      "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO) VALUES (:CODIGO_EMPENHO, "
      ":DESCRICAO)");
  escrita.ModifySQL.SetText(
      "UPDATE KAPRO_GER.EMPENHO SET DESCRICAO = :DESCRICAO "
      "WHERE CODIGO_EMPENHO = :OLD_CODIGO_EMPENHO");
  q.SetUpdateObject(&escrita);
  q.Open();
  data::DataSource fonte(&q);
  // Counts with a query of its own, so the result is what was really written and not what the open
  // dataset holds.
  auto contagem = [this] { return Valor("SELECT COUNT(*) FROM KAPRO_GER.EMPENHO").AsInteger(); };
  {
    // New: OK twice posts two records and leaves a third one inserting; Cancel drops it.
    DialogoEmpenho d(fonte);
    EXPECT_EQ(d.Caption(), "Inserir o nome");
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      // NovoRegistro puts the dataset into insert before it shows the dialog, so the fields can be
      // typed into at once.
      EXPECT_EQ(q.State(), data::DataSetState::Insert);
      DialogoEmpenho::Digita(d.Codigo, "1");
      DialogoEmpenho::Digita(d.Descricao, "Frota");
      d.B_OK->Click();
      DialogoEmpenho::Digita(d.Codigo, "2");
      DialogoEmpenho::Digita(d.Descricao, "Obras");
      d.B_OK->Click();
      EXPECT_EQ(q.State(), data::DataSetState::Insert);
      d.B_Cancela->Click();
    });
    d.NovoRegistro(q);
    EXPECT_TRUE(runner.Done());
    // One record from the scripts plus the two posted. The third insert, dropped by Cancel, would
    // have made it 4.
    EXPECT_EQ(contagem(), 3);
    EXPECT_EQ(q.State(), data::DataSetState::Browse);
  }
  {
    // Alter, closed by the window without OK: the change is cancelled.
    DialogoEmpenho d(fonte);
    q.First();
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      EXPECT_EQ(q.State(), data::DataSetState::Edit);
      DialogoEmpenho::Digita(d.Descricao, "Outra");
      ui::CloseWindow(w);
    });
    d.AlteraRegistro(q);
    EXPECT_EQ(q.State(), data::DataSetState::Browse);
    // Read from the table, not from the dataset, to show that the abandoned "Outra" was not
    // written.
    EXPECT_EQ(Valor("SELECT DESCRICAO FROM KAPRO_GER.EMPENHO WHERE CODIGO_EMPENHO = 1").AsString(),
              "Frota");
  }
  {
    // Consult: every edit disabled, OK still closes and posts nothing.
    DialogoEmpenho d(fonte);
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      EXPECT_FALSE(d.Codigo->isEnabled());
      EXPECT_FALSE(d.Descricao->isEnabled());
      // OK stays enabled although the fields are not, as it is a way to close the dialog when
      // there is nothing to post.
      EXPECT_TRUE(d.B_OK->isEnabled());
      d.B_OK->Click();
    });
    d.ConsultaRegistro(q);
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(q.State(), data::DataSetState::Browse);
  }
}

}  // namespace
}  // namespace kapro
