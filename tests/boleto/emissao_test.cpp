/*
 * Runs the issuing of boletos end to end against a demo database made anew for each test: drawing
 * the bank number, building the code, storing and reprinting the boleto, queuing mail, PIX
 * charges, merged printing and the reports. Most tests change rows with SQL, list titles under a
 * key through InsereClausulaIn, run TF_eDocImpressaoBoleto, then compare Resultados with what the
 * tables hold. The key lists are the input of a run, so they are cleared before they are filled.
 * The results describe the latest run of a form, while the form's settings stay for its next run.
 * Windows and dialogs are answered or recorded, so no test waits for a user.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <QApplication>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/U_MensagemNossoNumero.h"
#include "boleto/issuing/boletos_armazenados.h"
#include "boleto/issuing/duplicata_padrao.h"
#include "boleto/issuing/nosso_numero.h"
#include "boleto/issuing/observacao_boleto.h"
#include "boleto/issuing/relatorio_divergencia_boleto.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "framework/db/clausula_in.h"
#include "framework/reports/U_Preview.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/boleto/provedor_pix_falso.h"
#include "tests/database/create_test_database.h"
#include "tests/database/parametros_vendas.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

// A demo database (titles 9101-9106 of database/demo/demo_issuing.sql) in a folder of its own
// (with KAPRO_TEST_ON_SERVER=1 a database of its own on the server).
class Emissao : public ::testing::Test {
 protected:
  // QApplication keeps references to argc and argv for its whole life, hence the static storage.
  // The test for an existing instance matters because this runs once per test suite, and
  // EmissaoAvulsa inherits it: Qt allows only one application object in a process.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "emissao_test";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    // The process id keeps parallel processes apart, and the counter keeps the tests of one
    // process apart, so no two of them share a database folder.
    static std::atomic<int> n{0};
    pasta = std::filesystem::temp_directory_path() /
            ("kapro-emissao-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    // The target may be the file in the folder or a database on the server, which servidor then
    // holds. Whatever comes back in arquivo is what Abre opens later, so code that needs another
    // connection must go through arquivo and not through the folder.
    arquivo = db::testing::LoaderTarget((pasta / "base.db").string(), servidor);
    database::CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    database::testing::CreateTestDatabase(arquivo, opcoes);
    conn = Abre();
  }
  void TearDown() override {
    // The order matters: the connection closes first, then the server database it used is
    // released, and the folder goes last, when its file is no longer open. The error_code overload
    // keeps a failed removal from throwing out of the teardown.
    conn.reset();
    servidor.reset();
    std::error_code e;
    std::filesystem::remove_all(pasta, e);
  }
  // Opens a further, independent connection to the same database. The tests with two desks rely on
  // this, since each desk needs a session and transactions of its own.
  std::unique_ptr<db::Connection> Abre() const {
    db::ConnectParams p;
    p.Database = arquivo;
    return database::OpenDatabase(p);
  }
  Variant Valor(const std::string& sql) { return conn->SelectValue(sql); }
  // NULL and empty text both come back as "", so a test that must tell them apart has to use
  // Valor.
  std::string Texto(const std::string& sql) {
    const Variant v = Valor(sql);
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }
  int64_t Conta(const std::string& sql) { return Valor(sql).AsInteger(); }
  // The title has no stored boleto and no digitable line.
  bool NadaGravadoNoTitulo(double titulo) {
    const Variant t(titulo);
    return conn->SelectValue(
                   "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                   "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                   {t})
                   .AsInteger() == 0 &&
           conn->SelectValue(
                   "SELECT LINHA_DIGITAVEL_BOLETO FROM KAPRO_FIN.TITULO_RECEBER "
                   "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                   {t})
               .IsNullOrEmpty();
  }

  // Runs the worker over titles (key 10, origin "M").
  bool Emite(TF_eDocImpressaoBoleto& f, std::initializer_list<double> titulos, bool regerar = false,
             bool enviar = false) {
    // The list is emptied first so that the run covers exactly the titles passed here, without
    // those left by an earlier call on the same connection. The result is that of GerarBoleto: one
    // refused title is enough for false, even when the others of the run were issued.
    LimpaClausulaIn(*conn, 10);
    for (double t : titulos) InsereClausulaIn(*conn, 10, Variant(t));
    return f.GerarBoleto("M", "I", 0, TDateTime{46000}, "", regerar, enviar, false);
  }

  std::filesystem::path pasta;
  std::string arquivo;
  std::unique_ptr<db::testing::TestDatabase> servidor;  // the database on the server
  std::unique_ptr<db::Connection> conn;
  // Declared before escopo on purpose: members are destroyed in reverse order, so the scope that
  // installs the recorder ends while the recorder still exists.
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
};

TEST_F(Emissao, ReservationTakesTheNextNumberOfTheRangeAndKeepsAGivenOne) {
  // Type C makes the account's counter and range count instead of the bank's. The first number is
  // the start of the range, 500, padded to the ten digits of the range end 9999999999 and put
  // after the prefix: 1234567 and 0000000500.
  conn->ExecSQL("UPDATE KAPRO_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = 'C' WHERE CODIGO_BANCO = 1");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NOSSO_NUMERO_INI = 500, NOSSO_NUMERO_FIM = 9999999999, "
      "PREFIXO_BOLETO = '1234567' WHERE SEQUENCIAL_CONTA_CORRENTE = 3001");
  EXPECT_EQ(GeraNossoNumero(*conn, 9101), "12345670000000500");
  EXPECT_EQ(GeraNossoNumero(*conn, 9106), "12345670000000501");
  EXPECT_EQ(GeraNossoNumero(*conn, 9101), "12345670000000500");  // a title keeps its number
  // Two numbers were drawn by three calls, so the counter stands at 501: asking again for a title
  // that already has a number does not move it.
  EXPECT_EQ(Conta("SELECT NOSSO_NUMERO_ATUAL FROM KAPRO_FIN.CONTA_CORRENTE "
                  "WHERE SEQUENCIAL_CONTA_CORRENTE = 3001"),
            501);
  // Per bank (the default): the bank's counter, no range, no padding.
  EXPECT_EQ(GeraNossoNumero(*conn, 9102), "1");
  EXPECT_EQ(Conta("SELECT NOSSO_NUMERO_ATUAL FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = 237"), 1);
}

// Numbers the counter reaches that other titles of the bank already hold (given by hand or
// by an earlier counter) are passed over, and the counter moves past them.
TEST_F(Emissao, ReservationPassesOverNumbersOtherTitlesOfTheBankHold) {
  // Number 1 is given to title 9106 here and its bank is changed to 237 further down; number 2
  // goes to title 9101 along with the bank. Both must be titles of bank 237 to block its counter.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '1' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9106");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 237, NUMERO_TITULO_BANCO = '2' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9101");
  // Precondition of the test: title 9102 must draw from the counter of bank 237, or the numbers
  // held above would not stand in its way.
  const Variant banco = conn->SelectValue(
      "SELECT CODIGO_BANCO FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 9102");
  ASSERT_EQ(banco.AsInteger(), 237);
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 237 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9106");
  // The counter starts empty, meets 1 and 2 on other titles and stops at 3. It is stored as 3 and
  // not as 1, so the next draw does not have to step over the same numbers again.
  EXPECT_EQ(GeraNossoNumero(*conn, 9102), "3");
  EXPECT_EQ(Conta("SELECT NOSSO_NUMERO_ATUAL FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = 237"), 3);
}

// A number is held as a return matches it: by its digits without leading zeros, on a title of
// the bank or of which the bank is the correspondent.
TEST_F(Emissao, ReservationPassesOverNumbersHeldWithLeadingZerosOrByACorrespondent) {
  // As text '0000001' differs from the '1' the counter would give, so a plain comparison of the
  // column would let the number out twice. Without its leading zeros it is the same number.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 237, NUMERO_TITULO_BANCO = '0000001' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9106");
  // This title belongs to bank 1 and blocks number 2 only through BANCO_CORRESPONDENTE.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 1, BANCO_CORRESPONDENTE = 237, "
      "NUMERO_TITULO_BANCO = '0002' WHERE SEQUENCIAL_TITULO_RECEBER = 9101");
  EXPECT_EQ(GeraNossoNumero(*conn, 9102), "3");
  EXPECT_EQ(Conta("SELECT NOSSO_NUMERO_ATUAL FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = 237"), 3);
}

// The range check's result and texts around the range end, per account and per bank.
TEST_F(Emissao, RangeCheckAtTheEndOfTheRange) {
  conn->ExecSQL("UPDATE KAPRO_FIN.BANCO SET NOME = 'BANCO DO BRASIL' WHERE CODIGO_BANCO = 1");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NUMERO_CONTA = '12345', DIGITO = '6', "
      "NOME_CONTA_CORRENTE = 'Conta BB' WHERE SEQUENCIAL_CONTA_CORRENTE = 3001");
  // The tail shared by the per-account and per-bank texts. "Atual" is the next number to be given,
  // one above the stored NOSSO_NUMERO_ATUAL: the rows with 9 stored show 10. Lines are separated
  // by a bare carriage return.
  const std::string resto =
      "\rNosso-Número: \r Atual  -> 10\r Limite -> 10\r\rEntre em contato com o Banco BANCO DO "
      "BRASIL, para obter uma nova faixa.";
  const std::string acabouConta =
      "A faixa de nosso-número da conta corrente 12345-6(Conta BB) acabou!" + resto;
  // The figures are text because they are spliced into the UPDATE, which lets a row say NULL. With
  // end 11 and margin 3, a stored 8 leaves 11 - 8 = 3 numbers and warns, while 7 leaves four and
  // says nothing. acabou turns true only when the next number lies beyond the end, so 9 of 10
  // carries the text "acabou!" but is still usable.
  struct Caso {
    const char* tipo;
    const char* atual;
    const char* fim;
    const char* flag;
    const char* resta;
    bool acabou;
    std::string mensagem;
  } casos[] = {
      {"C", "9", "10", "0", "3", false, acabouConta},  // the next number is the last
      {"C", "10", "10", "0", "3", true,
       "A faixa de nosso-número da conta corrente 12345-6(Conta BB) acabou!\rNosso-Número: \r "
       "Atual  -> 11\r Limite -> 10\r\rEntre em contato com o Banco BANCO DO BRASIL, para obter "
       "uma nova faixa."},
      {"C", "8", "11", "1", "3", false,
       "A faixa de nosso-número atual da conta corrente 12345-6(Conta BB) está acabando!!" +
           std::string("\rNosso-Número: \r Atual  -> 9\r Limite -> 11\r\rEntre em contato com "
                       "o Banco BANCO DO BRASIL, para obter uma nova faixa.")},
      {"C", "7", "11", "1", "3", false, ""},     // four numbers left
      {"C", "8", "11", "0", "3", false, ""},     // no early warning asked
      {"C", "8", "11", "1", "NULL", false, ""},  // no warning margin
      {"C", "8", "NULL", "1", "3", false, ""},   // no range
      {"B", "9", "10", "0", "3", false, "A faixa de nosso-número acabou!" + resto},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.atual + "/" + c.fim);
    // The same range is written to the bank and to the account, so the wording of the message
    // shows which of the two the numbering type selected.
    const std::string faixa = std::string("NOSSO_NUMERO_ATUAL = ") + c.atual +
                              ", NOSSO_NUMERO_FIM = " + c.fim + ", FLAG_MENSAGEM = " + c.flag +
                              ", QUANTIDADE_RESTA_MSG = " + c.resta;
    conn->ExecSQL(std::string("UPDATE KAPRO_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = '") + c.tipo +
                  "', " + faixa + " WHERE CODIGO_BANCO = 1");
    conn->ExecSQL("UPDATE KAPRO_FIN.CONTA_CORRENTE SET " + faixa +
                  " WHERE SEQUENCIAL_CONTA_CORRENTE = 3001");
    const FaixaNossoNumero f = VerificaFaixaNossoNumero(*conn, 1, 3001);
    EXPECT_EQ(f.Acabou, c.acabou);
    EXPECT_EQ(f.Mensagem, c.mensagem);
  }
  // An account that is not of an agency of the bank: nothing to say.
  const FaixaNossoNumero outro = VerificaFaixaNossoNumero(*conn, 237, 3001);
  // Account 3001 belongs to bank 1, so asking for it under bank 237 finds no range, although the
  // account itself was left with one by the last row of the table.
  EXPECT_FALSE(outro.Acabou);
  EXPECT_EQ(outro.Mensagem, "");
}

// AcabouFaixaNN shows the text in its warning form and answers whether the range is used up.
TEST_F(Emissao, RangeCheckShowsItsWarningForm) {
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = 'B', NOSSO_NUMERO_ATUAL = 10, "
      "NOSSO_NUMERO_FIM = 10 WHERE CODIGO_BANCO = 1");
  std::string legenda, mensagem;
  {
    // The runner lives in its own block so that it is finished before the second runner further
    // down takes over. Its step runs while the form is open: it reads the caption and text and
    // then clicks the exit button, which lets the call to AcabouFaixaNN return.
    ui::ModalRunner r;
    r.Then([&](QWidget* w) {
      auto* f = dynamic_cast<TF_MensagemNossoNumero*>(w);
      ASSERT_NE(f, nullptr);
      legenda = f->windowTitle().toStdString();
      mensagem = f->lblMensagem->text().toStdString();
      f->B_Sair->Click();
    });
    EXPECT_TRUE(AcabouFaixaNN(*conn, Variant(1), Variant(3001)));
    EXPECT_TRUE(r.Done());
    // Zero means that no window opened besides the one the script expected.
    EXPECT_EQ(r.Unscripted(), 0);
  }
  EXPECT_EQ(legenda, "Limite da Faixa de Nosso Número atingido ...");
  // rfind with position 0 is a test for "starts with". The label shows line feeds where the
  // message text has carriage returns, so the form converts them before showing the text.
  EXPECT_EQ(mensagem.rfind("A faixa de nosso-número acabou!\nNosso-Número: \n Atual  -> 11", 0),
            0u);
  // Without a range end nothing is shown.
  conn->ExecSQL("UPDATE KAPRO_FIN.BANCO SET NOSSO_NUMERO_FIM = NULL WHERE CODIGO_BANCO = 1");
  // This runner has no script, so a window opened by the call would be counted as unscripted.
  ui::ModalRunner nada;
  EXPECT_FALSE(AcabouFaixaNN(*conn, Variant(1), Variant(3001)));
  EXPECT_EQ(nada.Unscripted(), 0);
}

// The range of account 3001 ends at 10 and warns 3 numbers early: the last number given out
// (NOSSO_NUMERO_ATUAL) decides. The next number equal to the end is "acabou!" yet still usable.
TEST_F(Emissao, RangeEndAndEarlyWarningBoundaries) {
  conn->ExecSQL("UPDATE KAPRO_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = 'C' WHERE CODIGO_BANCO = 1");
  // resta is a Variant so that an empty one is bound as NULL, meaning no margin. With end 10 and
  // margin 3, a stored 6 leaves four numbers and stays silent, while 7 leaves three and warns if
  // the flag is 1. The flag governs only the early warning: the row with 9 and flag 0 still gets
  // "acabou!".
  const struct {
    int atual, flag;
    Variant resta;
    bool acabou;
    const char* mensagem;  // its start and its figures; "" none
  } casos[] = {
      {6, 1, Variant(3), false, ""},
      {7, 1, Variant(3), false, " está acabando!!\rNosso-Número: \r Atual  -> 8\r Limite -> 10"},
      {7, 0, Variant(3), false, ""},
      {8, 1, Variant(), false, ""},
      {9, 0, Variant(3), false, " acabou!\rNosso-Número: \r Atual  -> 10\r Limite -> 10"},
      {10, 1, Variant(3), true, " acabou!\rNosso-Número: \r Atual  -> 11\r Limite -> 10"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.atual);
    conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NOSSO_NUMERO_INI = 1, NOSSO_NUMERO_FIM = 10, "
        "NOSSO_NUMERO_ATUAL = :A, FLAG_MENSAGEM = :F, QUANTIDADE_RESTA_MSG = :R WHERE "
        "SEQUENCIAL_CONTA_CORRENTE = 3001",
        {Variant(c.atual), Variant(c.flag), c.resta});
    const FaixaNossoNumero f = VerificaFaixaNossoNumero(*conn, 1, 3001);
    EXPECT_EQ(f.Acabou, c.acabou);
    // An empty expectation needs its own exact comparison, because searching for an empty string
    // succeeds in whatever text comes back.
    if (std::string(c.mensagem).empty()) {
      EXPECT_EQ(f.Mensagem, "");
      continue;
    }
    // The text is checked in three pieces, which leaves out the account's number and name and the
    // bank's name, taken from the demo data.
    EXPECT_EQ(f.Mensagem.rfind("A faixa de nosso-número ", 0), 0u) << f.Mensagem;
    EXPECT_NE(f.Mensagem.find("da conta corrente "), std::string::npos) << f.Mensagem;
    EXPECT_NE(f.Mensagem.find(c.mensagem), std::string::npos) << f.Mensagem;
  }
}

TEST_F(Emissao, AnExhaustedRangeRefusesAndWarnsBeforeItRunsOut) {
  conn->ExecSQL("UPDATE KAPRO_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = 'C' WHERE CODIGO_BANCO = 1");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NOSSO_NUMERO_INI = 1, NOSSO_NUMERO_FIM = 10, "
      "NOSSO_NUMERO_ATUAL = 8, FLAG_MENSAGEM = 1, QUANTIDADE_RESTA_MSG = 3 "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = 3001");
  // With 8 given out and the end at 10, two numbers are left, inside the margin of 3, so the check
  // already has a text although both numbers can still be drawn.
  EXPECT_FALSE(VerificaFaixaNossoNumero(*conn, 1, 3001).Mensagem.empty());
  // The number is padded to the width of the range end: 10 has two digits, so 9 becomes 09.
  EXPECT_EQ(GeraNossoNumero(*conn, 9101), "09");
  EXPECT_EQ(GeraNossoNumero(*conn, 9106), "10");
  // A stored number without digits does not count as a number. Title 9101 therefore asks for a new
  // one instead of keeping 09, and finds the range used up.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '.' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9101");
  // A try block and not EXPECT_THROW, because the text matters too: the refusal must say the same
  // as the range check does for the same state.
  try {
    GeraNossoNumero(*conn, 9101);
    ADD_FAILURE() << "an exhausted range gave a number";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), VerificaFaixaNossoNumero(*conn, 1, 3001).Mensagem);
  }
  // The refused draw leaves the title's column as it was, so no half-made reservation stays
  // behind.
  EXPECT_EQ(Texto("SELECT NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
            ".");
  EXPECT_TRUE(VerificaFaixaNossoNumero(*conn, 1, 3001).Acabou);
  // Never inside a caller's transaction: it would commit the caller's work.
  conn->StartTransaction();
  // Title 9102 draws from bank 237, which has no range here, so this refusal comes from the open
  // transaction and not from the exhausted range above.
  EXPECT_THROW(GeraNossoNumero(*conn, 9102), std::exception);
  conn->Rollback();
}

// The run's range warnings go to AvisoFaixa when the caller sets it, its other warnings to Aviso.
TEST_F(Emissao, RangeWarningsOfTheRunGoToTheirOwnCallback) {
  conn->ExecSQL("UPDATE KAPRO_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = 'C' WHERE CODIGO_BANCO = 1");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NOSSO_NUMERO_INI = 1, NOSSO_NUMERO_FIM = 10, "
      "NOSSO_NUMERO_ATUAL = 8 WHERE SEQUENCIAL_CONTA_CORRENTE = 3001");
  TF_eDocImpressaoBoleto f(*conn);
  // Without a file the run stores the boleto data and digitable line but no document, which is
  // enough for tests that do not look at a PDF.
  f.GerarArquivo = false;
  std::vector<std::string> avisos, faixa;
  f.Aviso = [&](const std::string& s) { avisos.push_back(s); };
  f.AvisoFaixa = [&](const std::string& s) { faixa.push_back(s); };
  EXPECT_TRUE(Emite(f, {9101}));
  ASSERT_EQ(faixa.size(), 1u);
  // The run draws 9, so the next number is 10, the end of the range. The check repeated after the
  // run reads that same state and must give the very text the callback received.
  EXPECT_EQ(faixa[0], VerificaFaixaNossoNumero(*conn, 1, 3001).Mensagem);
  EXPECT_NE(faixa[0].find("acabou!\rNosso-Número: \r Atual  -> 10"), std::string::npos);
  for (const std::string& a : avisos)
    EXPECT_EQ(a.find("A faixa de nosso-número"), std::string::npos);
}

// Fault injection: a reservation that fails leaves the counter as it was; a boleto that fails
// after its reservation keeps its number, which no other title gets; two desks drawing at once
// never get the same number.
TEST_F(Emissao, NoNossoNumeroIsGivenTwice) {
  // The trigger makes the write of the number on the title fail after the draw has begun. The
  // counter must then still be NULL, which shows that moving the counter and writing the title
  // succeed or fail together.
  conn->ExecSQL(
      "CREATE TEMP TRIGGER falha_reserva BEFORE UPDATE OF NUMERO_TITULO_BANCO ON "
      "KAPRO_FIN.TITULO_RECEBER WHEN NEW.SEQUENCIAL_TITULO_RECEBER = 9102 "
      "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END");
  EXPECT_THROW(GeraNossoNumero(*conn, 9102), std::exception);
  EXPECT_TRUE(Valor("SELECT NOSSO_NUMERO_ATUAL FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = 237")
                  .IsNullOrEmpty());
  conn->ExecSQL("DROP TRIGGER falha_reserva");

  // This trigger fails later, when the boleto row is inserted and the number is already reserved.
  // The reservation must outlive the failure, because a number taken back could be given to
  // another title while the first one had already shown it.
  conn->ExecSQL(
      "CREATE TEMP TRIGGER falha_boleto BEFORE INSERT ON KAPRO_FIN.TITULO_RECEBER_BOLETO "
      "WHEN NEW.SEQUENCIAL_TITULO_RECEBER = 9101 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
  TF_eDocImpressaoBoleto f(*conn);
  f.GerarArquivo = false;
  // The result is false because of title 9101, yet title 9105 after it is issued: a failure in one
  // title does not end the run.
  EXPECT_FALSE(Emite(f, {9101, 9105}));
  ASSERT_EQ(f.Resultados().size(), 2u);
  EXPECT_EQ(f.Resultados()[0].Recusa, "Título 9101/01: disco cheio");
  const std::string dado = f.Resultados()[0].NossoNumero;
  EXPECT_FALSE(dado.empty());
  EXPECT_TRUE(f.Resultados()[1].Emitido);
  EXPECT_TRUE(NadaGravadoNoTitulo(9101));
  conn->ExecSQL("DROP TRIGGER falha_boleto");
  // Title 9106 draws from the same counter of bank 1, so it is the one that would receive the
  // number if the failed title had lost it.
  EXPECT_TRUE(Emite(f, {9101, 9106}, true));
  EXPECT_EQ(f.Resultados()[0].NossoNumero, dado);  // the failed title keeps its number
  EXPECT_NE(f.Resultados()[1].NossoNumero, dado);  // and nobody else gets it

  // Two desks, 150 titles each, drawing at the same time from bank 237's counter.
  for (int i = 0; i < 300; ++i)
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES (:S, 1, 3002, "
        "'X', 'DM', 3002, 237, 3002, SYSDATE, SYSDATE, 10)",
        {Variant(9200 + i)});
  // Each thread fills its own vector, so no lock is needed, and the vectors are read only after
  // both joins.
  std::vector<std::string> numeros[2];
  std::thread desks[2];
  for (int d = 0; d < 2; ++d)
    desks[d] = std::thread([&, d] {
      // Each desk opens its own connection inside its thread. Sharing conn would put both desks in
      // one session, and the test would no longer show how two sessions compete for the counter.
      auto c = Abre();
      // Desk 0 takes titles 9200, 9202 and so on, desk 1 takes 9201, 9203 and so on. No title is
      // asked for twice, so a repeated number could only come from the counter.
      for (int i = d; i < 300; i += 2) numeros[d].push_back(GeraNossoNumero(*c, 9200 + i));
    });
  for (auto& t : desks) t.join();
  // A set drops duplicates, so 300 entries from 300 draws mean that no number came out twice,
  // within a desk or between the two.
  std::set<std::string> todos(numeros[0].begin(), numeros[0].end());
  todos.insert(numeros[1].begin(), numeros[1].end());
  EXPECT_EQ(todos.size(), 300u);
}

TEST_F(Emissao, ARunOverSeveralBanksStoresEachBoletoAndReportsTheRefusedTitle) {
  TF_eDocImpressaoBoleto f(*conn);
  f.ImpressaoBoletoPelaTelaTituloReceber = true;
  std::vector<std::string> avisos;
  f.Aviso = [&](const std::string& s) { avisos.push_back(s); };
  EXPECT_TRUE(Emite(f, {9101, 9102, 9103, 9104, 9105, 9106}));
  ASSERT_EQ(f.Resultados().size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const ResultadoTituloBoleto& r = f.Resultados()[i];
    SCOPED_TRACE(r.NumeroTitulo);
    EXPECT_TRUE(r.Emitido) << r.Recusa;
    EXPECT_EQ(r.CodigoBarras.size(), 44u);
    EXPECT_EQ(r.LinhaDigitavel.size(), 54u);
    // Results come in the order of the titles listed, so result i belongs to title 9101 + i. What
    // the run reports is compared with what the title row holds, so that a screen showing the
    // results and a later reprint agree.
    const std::string chave = std::to_string(9101 + i);
    EXPECT_EQ(Texto("SELECT LINHA_DIGITAVEL_BOLETO FROM KAPRO_FIN.TITULO_RECEBER "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = " +
                    chave),
              r.LinhaDigitavel);
    EXPECT_EQ(Texto("SELECT NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = " +
                    chave),
              r.NossoNumero);
    // One row per title with origin M and a document: both a missing row and a second one would
    // fail here.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE ORIGEM = 'M' "
                    "AND BOLETO_IMPRESSO IS NOT NULL AND SEQUENCIAL_TITULO_RECEBER = " +
                    chave),
              1);
    EXPECT_TRUE(std::filesystem::is_regular_file(r.Arquivo));
  }
  // The bank's own codes: 237 prints its code in the line, 104 and 756 theirs.
  EXPECT_EQ(f.Resultados()[1].CodigoBarras.substr(0, 3), "237");
  EXPECT_EQ(f.Resultados()[4].CodigoBarras.substr(0, 3), "104");
  // A value below the species' minimum boleto value is issued as it is.
  EXPECT_EQ(f.Resultados()[5].CodigoBarras.substr(9, 10), "0000002000");
  // The three counts cover the whole run, so issued, reused and refused titles add up to the six
  // listed.
  EXPECT_EQ(f.MensagemFinal(),
            "6 boleto(s) gerado(s), 0 reaproveitado(s), 0 título(s) recusado(s).");
  EXPECT_EQ(f.Boletos().size(), 6u);
  // Itaú's pair is in homologation: the key and its history row are recorded, with one warning
  // for the run.
  EXPECT_EQ(std::count(avisos.begin(), avisos.end(), "ATENÇÃO! Conta Corrente em Homologação!"), 1);
  EXPECT_FALSE(Texto("SELECT CHAVE_BOLETO FROM KAPRO_FIN.HOMOLOGACAO_BOLETO "
                     "WHERE ID_HOMOLOGACAO_BOLETO = 9001")
                   .empty());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.HISTORICO_HOMOLOGACAO WHERE TIPO = 'B' "
                  "AND SEQUENCIAL_TITULO_RECEBER = 9103"),
            1);
}

TEST_F(Emissao, AHomologatedAccountWhoseSetUpChangedGetsNoBoletoAndItsDivergenceRows) {
  TF_eDocImpressaoBoleto f(*conn);
  f.ImpressaoBoletoPelaTelaTituloReceber = true;
  f.GerarArquivo = false;
  // This first run records the set-up of the account, while it is still in homologation, as the
  // key that later runs are compared with. Marking it as homologated before this run would leave
  // nothing to compare.
  EXPECT_TRUE(Emite(f, {9103}));
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = '1' "
      "WHERE ID_HOMOLOGACAO_BOLETO = 9001");
  EXPECT_TRUE(Emite(f, {9103}, true));  // unchanged: no divergence
  EXPECT_FALSE(f.VDivergenciaHomologacao);
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET POSTO_AGENCIA = '12' "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = 9001");
  // The boleto is asked for again, so the stored one is not simply reused and the comparison with
  // the recorded key takes place. It finds the agency post changed from 01 to 12.
  EXPECT_FALSE(Emite(f, {9103}, true));
  EXPECT_TRUE(f.VDivergenciaHomologacao);
  ASSERT_EQ(f.Resultados().size(), 1u);
  EXPECT_FALSE(f.Resultados()[0].Emitido);
  EXPECT_EQ(f.Resultados()[0].Divergencias, std::vector<std::string>{"Posto Agência: 01 -> 12"});
  // Two rows come from the two runs that issued; issuing again adds a row and does not replace the
  // old one. The third run, stopped by the divergence, adds none.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9103"),
            2);
}

// Bradesco's free field holds an agency of 4 and an account of 7 digits: a longer one refuses the
// title instead of being cut; leading zeros do not count.
TEST_F(Emissao, ANumberLongerThanItsPlaceInTheBarCodeRefusesTheTitle) {
  // The agency is looked up through the account, so the last case changes the very agency that
  // title 9102 prints.
  const std::string agencia =
      "(SELECT SEQUENCIAL_AGENCIA FROM KAPRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = "
      "3002)";
  struct Caso {
    std::string sql;
    std::string recusa;  // empty: issued
  };
  const Caso casos[] = {
      {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET NUMERO_CONTA = '12345678' "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 3002",
       "conta 12345678 maior que as 7 posições do código de barras do banco 237."},
      {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET NUMERO_CONTA = '000123456' "
       "WHERE SEQUENCIAL_CONTA_CORRENTE = 3002",
       ""},
      {"UPDATE KAPRO_FIN.AGENCIA SET CODIGO_AGENCIA = '12345' WHERE SEQUENCIAL_AGENCIA = " +
           agencia,
       "agência 12345 maior que as 4 posições do código de barras do banco 237."},
  };
  // The cases run in order on one database and build on each other. The second account number has
  // nine characters but only six digits without its zeros, so it fits the seven places and also
  // undoes the first case. Only then can the third case fail because of the agency alone.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    conn->ExecSQL(c.sql);
    TF_eDocImpressaoBoleto f(*conn);
    f.GerarArquivo = false;
    EXPECT_EQ(Emite(f, {9102}, true), c.recusa.empty());
    ASSERT_EQ(f.Resultados().size(), 1u);
    const ResultadoTituloBoleto& r = f.Resultados()[0];
    EXPECT_EQ(r.Emitido, c.recusa.empty());
    // The run puts the title's number before the reason, so the expected text is built from both
    // parts.
    EXPECT_EQ(r.Recusa, c.recusa.empty() ? "" : "Título " + r.NumeroTitulo + ": " + c.recusa);
  }
}

TEST_F(Emissao, AStoredBoletoIsReprintedWithoutANewNumber) {
  TF_eDocImpressaoBoleto f(*conn);
  EXPECT_TRUE(Emite(f, {9101}));
  // Number, document and counter are kept from the first run. The second must return the same
  // number and the same bytes and leave the counter where it was, which shows that it read the
  // stored boleto and did not build an equal one.
  const std::string numero = f.Resultados()[0].NossoNumero;
  const std::string pdf = ReadFileBytes(f.Resultados()[0].Arquivo);
  const int64_t contador =
      Conta("SELECT NOSSO_NUMERO_ATUAL FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = 1");
  EXPECT_TRUE(Emite(f, {9101}));
  EXPECT_TRUE(f.Resultados()[0].Reaproveitado);
  EXPECT_EQ(f.Resultados()[0].NossoNumero, numero);
  EXPECT_EQ(ReadFileBytes(f.Resultados()[0].Arquivo), pdf);
  EXPECT_EQ(Conta("SELECT NOSSO_NUMERO_ATUAL FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = 1"),
            contador);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
            1);
  EXPECT_EQ(f.MensagemFinal(),
            "0 boleto(s) gerado(s), 1 reaproveitado(s), 0 título(s) recusado(s).");
  // Title 9102 has not been issued in this test, so loading gives nothing and printing it answers
  // false.
  EXPECT_TRUE(carregarBoleto(*conn, 9102).empty());
  EXPECT_FALSE(f.ImprimeBoletoGerado(9102, true));
  EXPECT_TRUE(f.ImprimeBoletoGerado(9101, true));
  // The file opened for the user has the bytes of the first issue, so this way of reprinting also
  // works from the stored document.
  EXPECT_EQ(ReadFileBytes(dialogos.opened.back()), pdf);

  // A supplier's authorization keeps the stored boleto even when asked to issue again, and so
  // does every later title of the run.
  EXPECT_TRUE(Emite(f, {9105}));
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SUPPLIER_CODIGO_AUTORIZACAO = 'AUT-1' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9101");
  // Issuing again is asked for, but the authorization on title 9101 cancels that from there on.
  // Title 9105 carries no authorization itself and is reused only because it comes later in the
  // list.
  EXPECT_TRUE(Emite(f, {9101, 9105}, true));
  EXPECT_TRUE(f.Resultados()[0].Reaproveitado);
  EXPECT_TRUE(f.Resultados()[1].Reaproveitado);

  // A stored boleto without a document (the digitable line only) is issued again.
  f.GerarArquivo = false;
  EXPECT_TRUE(Emite(f, {9102}));
  f.GerarArquivo = true;
  EXPECT_TRUE(Emite(f, {9102}));
  EXPECT_TRUE(f.Resultados()[0].Emitido);
}

// Two desks issue the same title at once: the run that stores second finds the other's boleto
// and reprints it, so the title keeps one stored boleto and its e-mail is queued once.
TEST_F(Emissao, TwoRunsOverOneTitleStoreOneBoletoAndMailItOnce) {
  // Drawing the number warns that bank 1's range runs out: the moment the other desk issues.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.BANCO SET NOSSO_NUMERO_FIM = 99999999, FLAG_MENSAGEM = 1, "
      "QUANTIDADE_RESTA_MSG = 99999999 WHERE CODIGO_BANCO = 1");
  // The second desk gets its own connection, so its writes are committed separately from those of
  // the run they interrupt.
  auto outra = Abre();
  TF_eDocImpressaoBoleto primeira(*outra), segunda(*conn);
  // The callback runs in the middle of segunda's run, after its number was drawn and before its
  // boleto is stored. This makes the overlap of the two desks repeatable without threads.
  // AvisoFaixa is not set, so range warnings arrive here. The first line lets primeira run only
  // once, because more warnings may follow.
  segunda.Aviso = [&](const std::string&) {
    if (!primeira.Resultados().empty()) return;
    // The list is filled through the connection of the run that reads it, since primeira works on
    // outra and not on conn.
    LimpaClausulaIn(*outra, 10);
    InsereClausulaIn(*outra, 10, Variant(9101));
    EXPECT_TRUE(primeira.GerarBoleto("M", "I", 0, TDateTime{46000}, "", false, true, false));
  };
  EXPECT_TRUE(Emite(segunda, {9101}, false, true));
  ASSERT_EQ(primeira.Resultados().size(), 1u);
  EXPECT_TRUE(primeira.Resultados()[0].Emitido);
  // segunda had started to issue, yet it ends as a reuse: number, digitable line and document are
  // those of the other desk, and nothing of its own attempt is reported.
  const ResultadoTituloBoleto& r = segunda.Resultados()[0];
  EXPECT_FALSE(r.Emitido);
  EXPECT_TRUE(r.Reaproveitado);
  EXPECT_EQ(r.NossoNumero, primeira.Resultados()[0].NossoNumero);
  EXPECT_EQ(r.LinhaDigitavel, primeira.Resultados()[0].LinhaDigitavel);
  EXPECT_EQ(ReadFileBytes(r.Arquivo), ReadFileBytes(primeira.Resultados()[0].Arquivo));
  // Its list of files to print holds only the reused document, so the boleto it had been building
  // does not reach the printer.
  EXPECT_EQ(segunda.Boletos(), std::vector<std::string>{r.Arquivo});
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
            1);
  // Both runs asked for mail, but only the one that stored the boleto queues it.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO WHERE CHAVE = 9101"), 1);
  EXPECT_EQ(segunda.MensagemFinal(),
            "0 boleto(s) gerado(s), 1 reaproveitado(s), 0 título(s) recusado(s).");
}

// The same with a title whose stored boleto has no document to reprint: each run issues it
// again, and the one that stores second keeps the other's, so the title gets one new boleto.
TEST_F(Emissao, TwoRunsOverATitleWhoseStoredBoletoHasNoDocumentStoreOne) {
  // With the margin as wide as the range, the first number drawn already warns. That warning is
  // the point at which the other desk is let in.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.BANCO SET NOSSO_NUMERO_FIM = 99999999, FLAG_MENSAGEM = 1, "
      "QUANTIDADE_RESTA_MSG = 99999999 WHERE CODIGO_BANCO = 1");
  // The row has no BOLETO_IMPRESSO and is dated a day back. It is thus a stored boleto that cannot
  // be reprinted, older than whatever the two runs store, and its mere presence must not be taken
  // for the other desk's work.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
      "SEQUENCIAL_TITULO_RECEBER, DATA_CRIACAO, ORIGEM) VALUES (72001, 9101, SYSDATE - 1, 'M')");
  auto outra = Abre();
  TF_eDocImpressaoBoleto primeira(*outra), segunda(*conn);
  segunda.Aviso = [&](const std::string&) {
    if (!primeira.Resultados().empty()) return;
    LimpaClausulaIn(*outra, 10);
    InsereClausulaIn(*outra, 10, Variant(9101));
    EXPECT_TRUE(primeira.GerarBoleto("M", "I", 0, TDateTime{46000}, "", false, false, false));
  };
  EXPECT_TRUE(Emite(segunda, {9101}));
  ASSERT_EQ(primeira.Resultados().size(), 1u);
  EXPECT_TRUE(primeira.Resultados()[0].Emitido);
  EXPECT_FALSE(segunda.Resultados()[0].Emitido);
  EXPECT_TRUE(segunda.Resultados()[0].Reaproveitado);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9101 AND BOLETO_IMPRESSO IS NOT NULL"),
            1);
  // The old row without a document stays, and one new row joins it: two in all, of which one can
  // be printed.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
            2);
}

// Bank 229 issues with bank 237's rules: its code reads 237 in the bar code and on the page.
TEST_F(Emissao, ABank229TitleIsIssuedAndPrintedAsBank237) {
  // The rows are inserted in the order agency, account, species, title, since each one names keys
  // of those before it.
  for (const char* sql : {
           "INSERT INTO KAPRO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, "
           "DIGITO, NOME) VALUES (9229, 229, '0452', '9', 'Cruzeiro do Sul Chapecó')",
           "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
           "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME_CONTA_CORRENTE, "
           "CODIGO_CEDENTE, DIGITO_CEDENTE, ACEITE_COBRANCA, UTILIZA_COBREBEMX) VALUES (9229, 1, "
           "229, 9229, '0123456', '7', 'Cruzeiro Boletos', '0123456', '7', 'N', 0)",
           "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, CODIGO_BANCO, "
           "SEQUENCIAL_CONTA_CORRENTE, CODIGO_CARTEIRA) VALUES (9229, 'Boleto 229', 229, 9229, "
           "'09')",
           "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
           "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES (9229, 1, "
           "3001, '9229/01', 'DM', 9229, 229, 9229, TO_DATE('01/03/2027', 'DD/MM/YYYY'), "
           "TO_DATE('30/04/2027', 'DD/MM/YYYY'), 1530.40)",
       })
    conn->ExecSQL(sql);
  TF_eDocImpressaoBoleto f(*conn);
  EXPECT_TRUE(Emite(f, {9229}));
  const ResultadoTituloBoleto& r = f.Resultados()[0];
  ASSERT_TRUE(r.Emitido) << r.Recusa;
  // The bank's three digits followed by the currency digit 9; the digitable line starts with the
  // same four.
  EXPECT_EQ(r.CodigoBarras.substr(0, 4), "2379");
  EXPECT_EQ(r.LinhaDigitavel.substr(0, 4), "2379");
  std::string texto;
  // pdftotext writes the page text to standard output, so the check is made on the finished PDF
  // and not on the data it was built from. The quotes keep a path with spaces in one piece.
  FILE* p = ::popen(("pdftotext -layout '" + r.Arquivo + "' -").c_str(), "r");
  char buf[4096];
  // Reads blocks until one comes back empty, so a text longer than the buffer is collected whole.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) texto.append(buf, n);
  ::pclose(p);
  // The page shows the code of bank 237 with its digit, although the title, the account and the
  // agency all carry 229.
  EXPECT_NE(texto.find("237-2"), std::string::npos) << texto;
  EXPECT_NE(texto.find(r.LinhaDigitavel), std::string::npos) << texto;
}

TEST_F(Emissao, TheBoletoIsQueuedByEMailToTheFinancialAddresses) {
  TF_eDocImpressaoBoleto f(*conn);
  EXPECT_TRUE(Emite(f, {9101}, false, true));
  // The client has two financial addresses, joined by a semicolon in one notification, so there is
  // one mail with one attachment and not one for each address.
  EXPECT_EQ(Texto("SELECT DESTINATARIO FROM KAPRO.NOTIFICACAO WHERE CHAVE = 9101"),
            "financeiro@boigordo.com.br;contas@boigordo.com.br");
  EXPECT_EQ(Texto("SELECT ASSUNTO FROM KAPRO.NOTIFICACAO WHERE CHAVE = 9101"),
            "Boleto Casa de Carnes Boi Gordo Ltda");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO_ANEXO A JOIN KAPRO.NOTIFICACAO N "
                  "ON N.ID_NOTIFICACAO = A.ID_NOTIFICACAO WHERE N.CHAVE = 9101"),
            1);
}

// Billing's call: the titles of the invoices listed under key 9, by invoice number; the
// digitable line is stored and the observation placeholders of the account are filled.
TEST_F(Emissao, ManagingTheRunIssuesTheTitlesOfTheListedInvoices) {
  // The invoice numbers run against the keys: invoice 9001 is number 77 and invoice 9002 is number
  // 76. If the run sorted by key or by title, 9101 would come first and the check on the order
  // would fail.
  for (const char* sql : {
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA) VALUES (9001, "
           "'77')",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA) VALUES (9002, "
           "'76')",
           "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
           "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9001, 9101, 9001)",
           "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
           "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9002, 9105, 9002)",
           "UPDATE KAPRO_FIN.CONTA_CORRENTE SET UTILIZA_OBSERVACAO_BOLETO = 1, "
           "GERAR_OBS_PADRAO_VARIAVEIS = 1, OBSERVACAO_BOLETO = 'Referente a NF <numero nota>. "
           "Multa de <multa> por cento.' WHERE SEQUENCIAL_CONTA_CORRENTE = 3001",
       })
    conn->ExecSQL(sql);
  LimpaClausulaIn(*conn, 9);
  InsereClausulaIn(*conn, 9, Variant(9001));
  InsereClausulaIn(*conn, 9, Variant(9002));
  TF_eDocImpressaoBoleto f(*conn);
  f.GerarArquivo = false;
  // No title is listed here: the run finds them through the invoices under key 9.
  EXPECT_TRUE(f.GerenciarGeracaoBoleto(opVisualizar, false, false));
  ASSERT_EQ(f.Resultados().size(), 2u);
  EXPECT_EQ(f.Resultados()[0].SequencialTitulo, 9105);  // invoice 76 first
  EXPECT_EQ(f.Resultados()[1].SequencialTitulo, 9101);
  // The observation is cut into one line per sentence after its placeholders are filled. The title
  // has no fine, so <multa> becomes 0,00 and does not vanish.
  EXPECT_EQ(Texto("SELECT LINHA_INSTRUCAO_1 || '|' || LINHA_INSTRUCAO_2 FROM "
                  "KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
            "Referente a NF 77.|Multa de 0,00 por cento.");
}

// Billing method B of company 1 writes the protest and CNPJ lines: protest after 5 days above
// R$ 300,00, after 20 up to it.
TEST_F(Emissao, MethodBWritesItsLinesIntoTheStoredBoleto) {
  // The table may be empty in the demo data. An UPDATE alone would then change nothing and leave
  // the run on another billing method, so a row is inserted first if there is none.
  if (Conta("SELECT COUNT(*) FROM KAPRO.CONFIG_KAPRO") == 0)
    conn->ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (CALCULO_FATURAMENTO) VALUES ('METODO_B')");
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_B'");
  // Exactly 300 is the boundary and still belongs to the 20 days. Title 9101, worth 1.530,40, is
  // above it and gets 5.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 300 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9104");
  TF_eDocImpressaoBoleto f(*conn);
  f.GerarArquivo = false;
  EXPECT_TRUE(Emite(f, {9101, 9104}));
  EXPECT_EQ(Texto("SELECT LINHA_INSTRUCAO_2 FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
            "PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO");
  // The title has neither representative nor invoice here, so those places stay empty while the
  // brackets and labels remain.
  EXPECT_EQ(Texto("SELECT LINHA_INSTRUCAO_8 FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
            "(3001/) (NF: )");
  EXPECT_EQ(Texto("SELECT LINHA_INSTRUCAO_2 FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9104"),
            "PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO");
}

// An Itaú title of the demo's boleto account whose account and species charge by PIX: the
// charge goes to the provider (production), its QR code onto the boleto and into the stored row
// and the title; a provider that refuses the login refuses the title, stores nothing and does
// not stop the run.
TEST_F(Emissao, ThePixChargeOfTheAccountGoesOnTheStoredBoleto) {
  // Due today and worth 1050, so that the lifetime and the amount of the charge can be predicted
  // below.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
      "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES (9300, 1, 3001, "
      "'9300/01', 'DM', 3003, 341, 3003, SYSDATE, TRUNC(SYSDATE), 1050)");
  // This row, for the account and species of title 9300, is what turns the PIX charge on.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.PARAMETROS_COBRANCA (ID_PARAMETRO_COBRANCA, CODIGO_EMPRESA, "
      "SEQUENCIAL_CONTA, ID_ESPECIE_COBRANCA, QR_CODE_GERAR, QR_CODE_CHAVE_PIX, "
      "QR_CODE_CLIENT_ID, QR_CODE_CLIENT_SECRET) VALUES (9300, 1, 3003, 3003, 1, "
      "'pix@frigodemo.com.br', 'cliente-id', 'segredo-muito-secreto')");
  teste::ProvedorFalso provedor;
  TF_eDocImpressaoBoleto f(*conn);
  f.EnderecosProvedorPix.Producao = provedor.Enderecos().Teste;
  EXPECT_TRUE(Emite(f, {9101, 9300}));
  ASSERT_TRUE(f.Resultados()[1].Emitido) << f.Resultados()[1].Recusa;
  const auto cobrancas = provedor.Cobrancas();
  ASSERT_EQ(cobrancas.size(), 1u);  // the Banco do Brasil title has no PIX settings
  EXPECT_EQ(cobrancas[0].metodo, "PUT");
  const nlohmann::json corpo = nlohmann::json::parse(cobrancas[0].corpo);
  // The lifetime is in seconds: 2 x 86400 = 172800.
  EXPECT_EQ(corpo["calendario"]["expiracao"], 172800);  // due today: two days
  EXPECT_EQ(corpo["valor"]["original"], "1050.00");
  EXPECT_EQ(corpo["chave"], "pix@frigodemo.com.br");
  EXPECT_EQ(corpo["devedor"]["nome"], "Casa de Carnes Boi Gordo Ltda");
  // The transaction id is made by the program and sent as the end of the request path, so it is
  // read from there and then looked for in the stored row.
  const std::string txid = cobrancas[0].caminho.substr(std::string("/api/cob/").size());
  EXPECT_EQ(Texto("SELECT QR_CODE_COPIA_COLA || '|' || QR_CODE_ID_LOCATION || '|' || "
                  "QR_CODE_ID_TX || '|' || QR_CODE_CHAVE_PIX FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9300"),
            "COPIA-E-COLA|pix.exemplo.com/qr/v2/abc|" + txid + "|pix@frigodemo.com.br");
  EXPECT_EQ(Texto("SELECT QR_CODE_COPIA_COLA FROM KAPRO_FIN.TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9300"),
            "COPIA-E-COLA");
  EXPECT_EQ(Texto("SELECT QR_CODE_COPIA_COLA FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
            "");

  // From here on the login is refused. Both titles are asked for again, since otherwise the stored
  // boleto of title 9300 would be reused and the provider not called at all.
  provedor.statusToken = 401;
  EXPECT_FALSE(Emite(f, {9105, 9300}, true));
  EXPECT_TRUE(f.Resultados()[0].Emitido);
  EXPECT_EQ(f.Resultados()[1].Recusa,
            "Título 9300/01: O provedor PIX recusou a autenticação (HTTP 401)");
  // The one row is from the first run: the refused attempt neither adds one nor removes the old
  // one.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9300"),
            1);
}

// The boleto of a credit-bureau item is stored on the item: no stored boleto of the title, the
// title's digitable line untouched; an item that does not exist refuses the title.
TEST_F(Emissao, APefinItemsBoletoIsStoredOnTheItem) {
  // The item is created with only its type and client, so what the checks below find in its boleto
  // columns was written by the run.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.SERASA_PEFIN_ITEM (ID_SERASA_PEFIN_ITEM, INDICADOR_TIPO_COMUNICADO, "
      "CODIGO_CLIENTE) VALUES (9300, 'B', 3001)");
  TF_eDocImpressaoBoleto f(*conn);
  // A value here redirects the storing from the title to the item. It stays set on the form, so
  // the next run would also write to this item unless it is changed.
  f.ID_SERASA_PEFIN_ITEM = 9300;
  f.Imprimir = 0;
  EXPECT_TRUE(Emite(f, {9101}, true));
  ASSERT_TRUE(f.Resultados()[0].Emitido) << f.Resultados()[0].Recusa;
  EXPECT_EQ(Texto("SELECT LINHA_DIGITAVEL FROM KAPRO_FIN.SERASA_PEFIN_ITEM "
                  "WHERE ID_SERASA_PEFIN_ITEM = 9300"),
            f.Resultados()[0].LinhaDigitavel);
  // The item keeps the bare file name without its folder.
  EXPECT_EQ(Texto("SELECT NOME_ARQUIVO FROM KAPRO_FIN.SERASA_PEFIN_ITEM "
                  "WHERE ID_SERASA_PEFIN_ITEM = 9300"),
            std::filesystem::path(f.Resultados()[0].Arquivo).filename().string());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.SERASA_PEFIN_ITEM "
                  "WHERE ID_SERASA_PEFIN_ITEM = 9300 AND BOLETO_IMPRESSO IS NOT NULL"),
            1);
  EXPECT_EQ(Texto("SELECT LOCAL_PAGAMENTO FROM KAPRO_FIN.SERASA_PEFIN_ITEM "
                  "WHERE ID_SERASA_PEFIN_ITEM = 9300"),
            "Chapecó");  // the payer's city: bank 001 has no payment place of its own
  EXPECT_TRUE(NadaGravadoNoTitulo(9101));
  // No item has this key. The run builds the boleto but has nowhere to store it, so the title is
  // refused instead of being reported as issued.
  f.ID_SERASA_PEFIN_ITEM = 9301;
  EXPECT_FALSE(Emite(f, {9101}, true));
  EXPECT_EQ(f.Resultados()[0].Recusa,
            "Título 9101/01: o item PEFIN 9301 não existe; o boleto não foi gravado");
}

// The run's boletos end in one merged PDF: shown when the form shows (Imprimir 0) or the user
// prefers to view, else printed; a billing run prints nothing; an empty list says so, except
// from the title screens.
TEST_F(Emissao, TheRunsBoletosAreMergedIntoOneFinalPrint) {
  TF_eDocImpressaoBoleto f(*conn);
  // Three titles at one page each give the three pages counted below, and the three boletos reach
  // the printer as one job.
  EXPECT_TRUE(Emite(f, {9101, 9102, 9105}));
  ASSERT_EQ(dialogos.printed.size(), 1u);
  EXPECT_TRUE(dialogos.opened.empty());
  EXPECT_EQ(dialogos.printed[0], f.ArquivoJuntado());
  const std::string pdf = ReadFileBytes(f.ArquivoJuntado());
  size_t paginas = 0;
  // Searching for "/Type /Page" also finds "/Type /Pages", the node that groups the pages. The
  // comparison over twelve characters leaves that node out, so only real pages are counted.
  for (size_t i = pdf.find("/Type /Page"); i != std::string::npos;
       i = pdf.find("/Type /Page", i + 1))
    paginas += pdf.compare(i, 12, "/Type /Pages") != 0;
  EXPECT_EQ(paginas, 3u);

  conn->Session().User = "CAIXA";
  // The user name is stored with blanks around it and still has to match the session's CAIXA. Mode
  // V means that this user prefers viewing, so the next run opens the PDF and does not print it.
  conn->ExecSQL(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, "
      "MODO_EMISSAO_DOCUMENTO_EDOC) VALUES (9300, 'Caixa', ' CAIXA ', 'V')");
  EXPECT_TRUE(Emite(f, {9101}));
  ASSERT_EQ(dialogos.opened.size(), 1u);
  // Each run merges into a file of its own, so a document still open from an earlier run is not
  // overwritten.
  EXPECT_NE(dialogos.opened[0], dialogos.printed[0]);

  f.Faturamento = 1;
  EXPECT_TRUE(Emite(f, {9101}));
  // One print and one opening came from the earlier runs; a billing run adds to neither.
  EXPECT_EQ(dialogos.opened.size() + dialogos.printed.size(), 2u);

  f.Faturamento = 0;
  // With nothing to print the call still answers true and shows a message. From the title screens
  // it answers false and stays silent, which the unchanged message count shows.
  EXPECT_TRUE(f.ImprimeBoletosGerados({}));
  EXPECT_EQ(dialogos.Messages().back().text, "Nenhum Boleto a Ser Impresso!");
  const size_t mensagens = dialogos.Messages().size();
  f.ImpressaoBoletoPelaTelaTituloReceber = true;
  EXPECT_FALSE(f.ImprimeBoletosGerados({}));
  EXPECT_EQ(dialogos.Messages().size(), mensagens);
}

// What the query reads of the account, bank and species reaches the model.
TEST_F(Emissao, TheAccountsBankAndSpeciesSetUpReachesTheModel) {
  // The values are picked to be told apart in the model: order 4521 as document number through
  // type P, and bank company code 4455 with digit 7 in place of the account's own cedente code.
  for (const char* sql : {
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, DATA_EMISSAO) VALUES (9300, 4521, 1, 3001, 12, "
           "SYSDATE)",
           "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
           "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) VALUES (9300, 9101, 9300)",
           "UPDATE KAPRO_FIN.BANCO SET NUMERO_DOCUMENTO_BOLETO = 'P', CODIGO_EMPRESA_BANCO = "
           "'4455', DIGITO_EMPRESA_BANCO = '7' WHERE CODIGO_BANCO = 1",
           "UPDATE KAPRO_FIN.CONTA_CORRENTE SET IMPRIME_ENDERECO_CEDENTE = 1, ENDERECO = 'Rua A', "
           "NUMERO = '10', BAIRRO = 'Centro', CIDADE = 'Chapecó', UF = 'SC', CEP = '89801000', "
           "ID_TIPO_CONTA = 'CC' WHERE SEQUENCIAL_CONTA_CORRENTE = 3001",
           "UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO_IDENTIFICADOR_BOLETO = 2 "
           "WHERE ID_ESPECIE_COBRANCA = 3001",
           "UPDATE KAPRO_FIN.PARAMETROS SET IMPRIME_COMPROVANTE_ENTREGA = 1 "
           "WHERE CODIGO_EMPRESA = 1",
       })
    conn->ExecSQL(sql);
  database::testing::ParametrosVendas(*conn, 1, "DESCONTO_ABATIMENTO_BOLETO", "1");
  LimpaClausulaIn(*conn, 10);
  InsereClausulaIn(*conn, 10, Variant(9101));
  TF_eDocImpressaoBoleto f(*conn);
  // The query is prepared as a run would do it, so the test covers both the column in the SQL and
  // the field it fills. Both parameters must be set before Open.
  data::Query q(conn.get());
  q.SQL.SetText(TF_eDocImpressaoBoleto::SqlTitulos(f.sql_boleto_laser, "M"));
  q.ParamByName("OPCAO_VALOR").SetValue(Variant(0));
  q.ParamByName("DATA_BASE").SetValue(Variant(TDateTime{46000}));
  q.Open();
  ASSERT_FALSE(q.IsEmpty());
  // Reads the row the query stands on, so the query must be open and not empty at this point.
  const ModeloPreenchido m = f.PreencheModelo(q, "1", 0);
  EXPECT_EQ(m.Titulo.NumeroDocumento, "4521");
  EXPECT_EQ(m.Titulo.Cedente.EnderecoCedente, "Rua A,10 - Centro - Chapecó - SC - CEP: 89801000");
  EXPECT_EQ(m.Titulo.Cedente.ContaBancaria.TipoConta, "CC");
  // The bank's company code is filled with zeros to nine digits: 4455 becomes 000004455.
  EXPECT_EQ(m.Titulo.Cedente.CodigoCedente, "000004455");
  EXPECT_EQ(m.Titulo.Cedente.DigitoCodigoCedente, "7");
  EXPECT_EQ(m.Titulo.TipoIdentificadorBoleto, 2);
  EXPECT_EQ(m.Titulo.ImprimeComprovanteEntrega, aSim);
  EXPECT_EQ(m.Pecas.ImprimeComprovanteEntrega, "1");
  EXPECT_EQ(m.Pecas.DescontoAbatimentoBoleto, "1");
  EXPECT_EQ(m.Titulo.Cedente.Nome, "FRIGORIFICO DEMONSTRACAO LTDA");
  // Representative 12 comes from the order related to the title.
  EXPECT_EQ(q.FieldByName("CODIGO_CLIENTE_REPRESENTANTE").AsString(), "3001/12");
}

// The value option: the title's value, its open value, or the open value with the late charges
// up to the base date (fine once, daily interest per day past due).
TEST_F(Emissao, TheValueOptionChoosesValueOpenValueOrUpdatedValue) {
  // The open value is 1000 - 50 - 150 = 800. The fine is 2 percent of that open value, 16, and the
  // interest is an amount of 1,50 per day, 15 after ten days, giving 831 with option 2.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 1000, ABATIMENTO = 50, VALOR_RECEBIDO = 150, "
      "MULTA = 2, MORA_DIARIA = 1.5, DATA_VENCIMENTO = :D WHERE SEQUENCIAL_TITULO_RECEBER = "
      "9101",
      {Variant(TDateTime{46000})});
  LimpaClausulaIn(*conn, 10);
  InsereClausulaIn(*conn, 10, Variant(9101));
  const struct {
    int opcao;
    double base;
    double valor;
  } casos[] = {
      {0, 46010, 1000},
      {1, 46010, 800},
      {2, 46000, 800},               // on the due date: nothing late
      {2, 46010, 800 + 16 + 15},     // ten days late
      {2, 46010.75, 800 + 16 + 15},  // the hour of the base date does not count
  };
  const TF_eDocImpressaoBoleto f(*conn);
  for (const auto& c : casos) {
    // A new query for each case, so no parameter or open row is carried over from the case before.
    data::Query q(conn.get());
    q.SQL.SetText(TF_eDocImpressaoBoleto::SqlTitulos(f.sql_boleto_laser, "M"));
    q.ParamByName("OPCAO_VALOR").SetValue(Variant(c.opcao));
    q.ParamByName("DATA_BASE").SetValue(Variant(TDateTime{c.base}));
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR").AsFloat(), c.valor)
        << "option " << c.opcao << " at " << c.base;
  }
}

// The open value (option 1) at a date: receipts dated after it are not received yet. Titles
// without a price index, or in index 1, are valued at the database date, the others at the
// base date.
TEST_F(Emissao, TheOpenValueIsReadAtTheDateOfTheTitlesIndex) {
  // VALOR_RECEBIDO is the sum of the three receipts inserted below, discounts included: 90 + 10,
  // then 50, then 45 + 5. The open value today, 1000 - 50 - 200 = 750, thus agrees with the one
  // built up from the dated receipts.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 1000, ABATIMENTO = 50, "
      "VALOR_RECEBIDO = 200 WHERE SEQUENCIAL_TITULO_RECEBER = 9101");
  const struct {
    const char* sql;
    double data;
  } recebimentos[] = {
      {"INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, "
       "SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, DESCONTO1) VALUES (9450, 9101, :D, 90, 10)",
       46005},
      {"INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
       "SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO) VALUES (9450, 9101, :D, 50)",
       46020.6},
      {"INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE, "
       "SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, DESCONTO2) VALUES (9450, 9101, :D, 45, 5)",
       46030},
  };
  // One receipt of each kind, on three different days. The second is dated 46020.6, after the
  // start of its day, and still counts for base date 46020: days are compared, not hours.
  for (const auto& r : recebimentos) conn->ExecSQL(r.sql, {Variant(TDateTime{r.data})});
  EXPECT_DOUBLE_EQ(
      Valor("SELECT KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(9101) FROM DUAL").AsFloat(), 750);
  LimpaClausulaIn(*conn, 10);
  InsereClausulaIn(*conn, 10, Variant(9101));
  const TF_eDocImpressaoBoleto f(*conn);
  const struct {
    const char* indice;
    double base;
    double valor;
  } casos[] = {
      {"NULL", 46010, 750},  // today: every receipt is in
      {"1", 46010, 750},     // index 1 is today too
      {"2", 46004, 950},     // before either receipt
      {"2", 46005.9, 850},   // the bank receipt's day, whatever the hour
      {"2", 46019, 850},     // the day before the invoice receipt
      {"2", 46020, 800},     // the invoice receipt's day
      {"2", 46029, 800},     // the day before the cheque receipt
      {"2", 46030, 750},     // the cheque receipt's day
  };
  for (const auto& c : casos) {
    // The index is spliced into the text because one case needs the word NULL.
    conn->ExecSQL(std::string("UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_INDICE = ") + c.indice +
                  " WHERE SEQUENCIAL_TITULO_RECEBER = 9101");
    data::Query q(conn.get());
    q.SQL.SetText(TF_eDocImpressaoBoleto::SqlTitulos(f.sql_boleto_laser, "M"));
    q.ParamByName("OPCAO_VALOR").SetValue(Variant(1));
    q.ParamByName("DATA_BASE").SetValue(Variant(TDateTime{c.base}));
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR").AsFloat(), c.valor)
        << "index " << c.indice << " at " << c.base;
  }
}

// Invoice 9450 (order 9450) bills titles 9101 and 9105, title 9103 is related to the order only,
// 9102 to nothing; 9105's bank does not exist.
class EmissaoAvulsa : public Emissao {
 protected:
  void SetUp() override {
    // The base class creates the database and opens conn, so it must run before the rows are
    // added.
    Emissao::SetUp();
    for (const char* sql : {
             "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, DATA_EMISSAO) VALUES (9450, 5500, 1, 3001, 12, "
             "SYSDATE)",
             "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, "
             "SEQUENCIAL_PEDIDO) VALUES (9450, '88', 9450)",
             "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
             "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (9450, "
             "9101, 9450, 9450)",
             "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
             "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9451, 9105, 9450)",
             "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
             "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) VALUES (9452, 9103, 9450)",
             "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 999 "
             "WHERE SEQUENCIAL_TITULO_RECEBER = 9105",
         })
      conn->ExecSQL(sql);
  }
  // The titles the query returns, in order, with the invoices (key 9) or titles (key 10) listed.
  std::vector<double> Titulos(const std::string& texto, const std::string& Origem,
                              std::initializer_list<double> chaves) {
    // Origin A lists invoices under key 9; the other origin used here lists titles under key 10.
    // Both lists are emptied first, so a call cannot see the keys of the one before.
    const int chave = Origem == "A" ? 9 : 10;
    LimpaClausulaIn(*conn, 9);
    LimpaClausulaIn(*conn, 10);
    for (double c : chaves) InsereClausulaIn(*conn, chave, Variant(c));
    data::Query q(conn.get());
    q.SQL.SetText(TF_eDocImpressaoBoleto::SqlTitulos(texto, Origem));
    q.ParamByName("OPCAO_VALOR").SetValue(Variant(0));
    q.ParamByName("DATA_BASE").SetValue(Variant(TDateTime{46000}));
    // OPCAO_VALOR is 0, so the title's plain value is read; only which titles come back, and in
    // what order, matters here.
    q.Open();
    std::vector<double> titulos;
    for (q.First(); !q.Eof(); q.Next())
      titulos.push_back(q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat());
    return titulos;
  }
};

// The avulsa query reads only titles related to an invoice and of an existing bank; the laser
// query reads every listed title.
TEST_F(EmissaoAvulsa, TheAvulsaQueryReadsOnlyTitlesOfAnInvoice) {
  const TF_eDocImpressaoBoleto f(*conn);
  using V = std::vector<double>;
  EXPECT_EQ(Titulos(f.sql_boleto_laser, "M", {9101, 9102, 9103, 9105}),
            (V{9101, 9102, 9103, 9105}));
  // Of the four titles, 9102 has no relation, 9103 is related to an order only and 9105 points to
  // bank 999, which does not exist. That leaves 9101.
  EXPECT_EQ(Titulos(f.sql_boleto_avulso, "M", {9101, 9102, 9103, 9105}), V{9101});
  EXPECT_EQ(Titulos(f.sql_boleto_laser, "A", {9450}), (V{9101, 9105}));
  EXPECT_EQ(Titulos(f.sql_boleto_avulso, "A", {9450}), V{9101});
  // 9451 is the key of a relation row and of no invoice, so nothing may come back.
  EXPECT_TRUE(Titulos(f.sql_boleto_avulso, "A", {9451}).empty());
  // Both texts keep the program's mark and both criterion blocks, switched off.
  for (const std::string* texto : {&f.sql_boleto_laser, &f.sql_boleto_avulso}) {
    // The mark must be the very first text of the query, hence the search at position 0.
    EXPECT_EQ(texto->rfind("/*PRG# 9070*/", 0), 0u);
    const std::string sql = TF_eDocImpressaoBoleto::SqlTitulos(*texto, "M");
    EXPECT_NE(sql.find("/*CRITERIO-00(I)*/"), std::string::npos);
    EXPECT_NE(sql.find("/*CRITERIO-01(R)"), std::string::npos);
  }
}

// The columns in which the avulsa query differs, on title 9104 (Sicoob, a person as payer),
// billed by invoice 9450.
TEST_F(EmissaoAvulsa, TheAvulsaColumnsFollowTheirOwnRules) {
  // Each statement makes one or more columns differ between the two queries: a billing address
  // with a number but no street, a representative on the title itself, an account owned by another
  // company, and operation and cedente codes in both the account and the billing parameters.
  // Without them both queries could give equal values and the test would prove little.
  for (const char* sql : {
           "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
           "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (9453, "
           "9104, 9450, 9450)",
           "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_REPRESENTANTE = 7 "
           "WHERE SEQUENCIAL_TITULO_RECEBER = 9104",
           "UPDATE KAPRO_FIN.CLIENTE SET ENDERECO_COBRANCA = NULL, NUMERO_COBRANCA = '99', "
           "BAIRRO_COBRANCA = 'Cobrança' WHERE CODIGO_CLIENTE = 3002",
           "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO) "
           "VALUES (9450, 'FILIAL', 'Rua da Filial', '5', 'Efapi')",
           "UPDATE KAPRO_FIS.EMPRESA SET NUMERO = '100' WHERE CODIGO_EMPRESA = 1",
           "UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA = 9450, CODIGO_OPERACAO = 'OPC' "
           "WHERE SEQUENCIAL_CONTA_CORRENTE = 3004",
           "INSERT INTO KAPRO_FIN.PARAMETROS_COBRANCA (ID_PARAMETRO_COBRANCA, CODIGO_EMPRESA, "
           "SEQUENCIAL_CONTA, ID_ESPECIE_COBRANCA, CODIGO_OPERACAO, CODIGO_CEDENTE, "
           "DIGITO_CEDENTE) VALUES (9450, 1, 3004, 3004, 'OPP', '555', '9')",
           "UPDATE KAPRO_FIN.INSTRUCAO_COBRANCA SET CAMPO_MODIFICACAO = 'A' "
           "WHERE CODIGO_INSTRUCAO_COBRANCA = 4",
           "UPDATE KAPRO_FIN.INSTRUCAO_BANCO SET NAO_ENVIAR = 1 "
           "WHERE CODIGO_BANCO = 756 AND CODIGO_INSTRUCAO_COBRANCA = 4",
           "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
           "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) VALUES (9450, "
           "4, 9104, SYSDATE, '25.50')",
       })
    conn->ExecSQL(sql);
  const TF_eDocImpressaoBoleto f(*conn);
  // The order of these names is the order of the values in both lists below; a column added here
  // needs a value at the same place in each of them.
  const char* colunas[] = {"ENDERECO",
                           "BAIRRO",
                           "CNPJ_CLIENTE",
                           "CODIGO_CLIENTE_REPRESENTANTE",
                           "ENDERECO_CEDENTE",
                           "OPERACAO_DAYCOVAL",
                           "CODIGO_CEDENTE_DAYCOVAL",
                           "DIGITO_CEDENTE_DAYCOVAL",
                           "DESCONTO_ABATIMENTO",
                           "PARCELA",
                           "NOTA_SAIDA"};
  // The laser query joins the billing street and number even when the street is missing, hence "
  // 99", and takes the address of the account's company and the codes of the account.
  const std::vector<std::string> laser = {
      " 99", "Cobrança", "52998224725", "3002/12", "Rua da Filial, 5 Efapi", "OPC", "98765",
      "4",   "0",        "001",         "88"};
  // The avulsa query falls back to the client's main address, formats the CPF, prefers the title's
  // representative 7 to the order's 12, uses the address of the title's company and takes the
  // codes from the billing parameters.
  const std::vector<std::string> avulsa = {
      "Avenida Getúlio Vargas 1200",
      "Jardim Itália",
      "529.982.247-25",
      "3002/7",
      "RODOVIA DOS FRIGORIFICOS, KM 10, 100 DISTRITO INDUSTRIAL",
      "OPP",
      "555",
      "9",
      "25,5",
      "01",
      "88"};
  for (const auto& [texto, esperado] :
       {std::pair{&f.sql_boleto_laser, &laser}, std::pair{&f.sql_boleto_avulso, &avulsa}}) {
    LimpaClausulaIn(*conn, 10);
    InsereClausulaIn(*conn, 10, Variant(9104));
    data::Query q(conn.get());
    q.SQL.SetText(TF_eDocImpressaoBoleto::SqlTitulos(*texto, "M"));
    q.ParamByName("OPCAO_VALOR").SetValue(Variant(0));
    q.ParamByName("DATA_BASE").SetValue(Variant(TDateTime{46000}));
    q.Open();
    // Exactly one row: the joins to order, invoice, parameters and instruction must not multiply
    // the title, or it would be issued more than once.
    ASSERT_EQ(q.RecordCount(), 1);
    for (size_t i = 0; i < std::size(colunas); ++i)
      EXPECT_EQ(q.FieldByName(colunas[i]).AsString(), (*esperado)[i])
          << colunas[i] << (texto == &f.sql_boleto_laser ? " (laser)" : " (avulsa)");
  }
}

// The run reads through the avulsa query while a manager shows its NF-e or NFS-e page; on the
// NFS-e page a "Visualizar" run is by title.
TEST_F(EmissaoAvulsa, TheRunChoosesTheQueryByTheManagersPage) {
  TF_eDocImpressaoBoleto f(*conn);
  f.GerarArquivo = false;
  // On this page the avulsa query is used, and title 9102 has no invoice. A run that reads no
  // title at all raises an error and does not just answer false.
  f.PaginaGerenciadorEDoc = PaginaEDoc::NFe;
  try {
    Emite(f, {9102});
    ADD_FAILURE() << "a title without invoice was read";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Não há boletos a serem impressos!");
  }
  f.PaginaGerenciadorEDoc = PaginaEDoc::NFSe;
  // The invoice list is emptied and only titles are listed, so a result can only come from reading
  // by title. Title 9102 is listed too and drops out, which shows that the avulsa query is still
  // the one in use.
  LimpaClausulaIn(*conn, 9);
  LimpaClausulaIn(*conn, 10);
  for (double t : {9101, 9102}) InsereClausulaIn(*conn, 10, Variant(t));
  EXPECT_TRUE(f.GerenciarGeracaoBoleto(opVisualizar, false, false));
  ASSERT_EQ(f.Resultados().size(), 1u);
  EXPECT_EQ(f.Resultados()[0].SequencialTitulo, 9101);
  // Without a manager page the laser query is back, and the title that raised the error above is
  // issued.
  f.PaginaGerenciadorEDoc = PaginaEDoc::Nenhuma;
  EXPECT_TRUE(Emite(f, {9102}));
  ASSERT_EQ(f.Resultados().size(), 1u);
  EXPECT_TRUE(f.Resultados()[0].Emitido);
}

// A homologated account whose agency post, acceptance and observation changed: the title gets
// no boleto and the report lists the three items by label, under the account's header; another
// title's divergences stay out of it.
TEST_F(Emissao, TheDivergenceReportListsTheChangedItemsOfTheTitle) {
  conn->Session().User = "CAIXA";
  // The observation has to be in place before the first run, because that run records the set-up
  // from which the later change is measured.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET UTILIZA_OBSERVACAO_BOLETO = 1, "
      "OBSERVACAO_BOLETO = 'Pague em qualquer banco.' WHERE SEQUENCIAL_CONTA_CORRENTE = 9001");
  TF_eDocImpressaoBoleto f(*conn);
  f.ImpressaoBoletoPelaTelaTituloReceber = true;
  f.GerarArquivo = false;
  EXPECT_TRUE(Emite(f, {9103}));
  // Marks the account as homologated, changes three of its items and adds a divergence of title
  // 9101, which the report for title 9103 must leave out.
  for (const char* sql : {
           "UPDATE KAPRO_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = '1' "
           "WHERE ID_HOMOLOGACAO_BOLETO = 9001",
           "UPDATE KAPRO_FIN.CONTA_CORRENTE SET POSTO_AGENCIA = '12', ACEITE_COBRANCA = 'S', "
           "OBSERVACAO_BOLETO = 'Pague em qualquer banco. Após o vencimento, multa de 2%.' "
           "WHERE SEQUENCIAL_CONTA_CORRENTE = 9001",
           "INSERT INTO KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO (SEQUENCIAL_CONTA_CORRENTE, "
           "ID_ESPECIE_COBRANCA, SEQUENCIAL_TITULO_RECEBER, CAMPO_ALTERADO, VALOR_ANTIGO, "
           "VALOR_NOVO) VALUES (3001, 3001, 9101, 'Carteira', '17', '18')",
       })
    conn->ExecSQL(sql);
  EXPECT_FALSE(Emite(f, {9103}, true));
  EXPECT_TRUE(f.VDivergenciaHomologacao);

  // Clock and temporary folder are fixed for the rest of the test, so the page compared with the
  // golden file does not depend on when or where the test runs.
  ui::FixedEnvironment ambiente;
  ambiente.now = EncodeDateTime({2026, 12, 18}, {9, 5});
  ambiente.tempFolder = pasta.string() + "/";
  ui::ScopedEnvironment escopoAmbiente(ambiente);
  TF_Rel_DivergenciaHomologacao relatorio(*conn);
  std::string pagina;
  ui::ModalRunner runner;
  // The fallback answers the preview window. The pages are copied while the preview is open, and
  // closing it lets the print call return.
  runner.SetFallback([&](QWidget* w) {
    EXPECT_NE(dynamic_cast<TF_Preview*>(w), nullptr);
    const auto& paginas = relatorio.ppR_DivergenciaHomologacao.Pages();
    EXPECT_EQ(paginas.size(), 1u);
    if (!paginas.empty()) pagina = paginas[0].Text();
    ui::CloseWindow(w);
  });
  relatorio.Pr_ImprimeDivergenciaHomologacao({9103});
  EXPECT_TRUE(print::MatchesGolden(pagina, std::filesystem::path(KAPRO_SOURCE_DIR) /
                                               "tests/boleto/golden/"
                                               "divergencias_homologacao_boleto.txt"));
  // The report closes its query when it is done.
  EXPECT_FALSE(relatorio.Q_DivergenciaHomologacaoBoleto.Active());
}

// Clients without a financial address: no mail is queued, and the address warning is written
// once per form, naming the first title's authorised NF-e.
TEST_F(Emissao, AMissingAddressIsWarnedOnceWithTheTitlesNfe) {
  // Only title 9102 gets an invoice with an NF-e. It is the first of the run, so its document is
  // the one the address warning names.
  for (const char* sql : {
           "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, NUMERO_DOCUMENTO, SERIE, SITUACAO) "
           "VALUES (9300, 1234, '1', 'A')",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, ID_NOTA_FISCAL) "
           "VALUES (9300, '1234', 9300)",
           "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
           "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9300, 9102, 9300)",
       })
    conn->ExecSQL(sql);
  TF_eDocImpressaoBoleto f(*conn);
  f.GerarArquivo = false;
  std::vector<std::string> avisos;
  f.Aviso = [&](const std::string& s) { avisos.push_back(s); };
  // The result is true: both boletos are issued, and mail that cannot be queued gives a warning
  // but refuses no title.
  EXPECT_TRUE(Emite(f, {9102, 9104}, false, true));
  // The order counts too: the address warning comes once, before the first title's own line, while
  // the line about the queue is written for each title.
  EXPECT_EQ(avisos, (std::vector<std::string>{
                        "É necessário informar o email do destinatário(Grupo Financeiro dos "
                        "emails da Entidade) para a NFe 1234 série 1",
                        "Título 9102/01: o e-mail do boleto não foi enviado para a fila.",
                        "Título 9104/01: o e-mail do boleto não foi enviado para a fila."}));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO"), 0);
}

// The standard duplicata of an invoice: its own title with the title's value and the order's
// title with the invoice's total, each in two copies with the value in words; nothing is shown
// for an empty list.
TEST_F(Emissao, TheStandardDuplicataOfTheListedInvoices) {
  conn->Session().User = "DEMO";
  // Invoice 9300 reaches title 9101 directly and title 9102 only through order 9300, which both
  // name. The first is therefore printed with its own value and the second with the invoice's
  // total of 2000.
  for (const char* sql : {
           "UPDATE KAPRO_FIS.EMPRESA SET FONE = '49 3322-1100', INSCRICAO_ESTADUAL = "
           "'254.111.222' WHERE CODIGO_EMPRESA = 1",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, VALOR_TOTAL, "
           "SEQUENCIAL_PEDIDO) VALUES (9300, '5501', 2000, 9300)",
           "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
           "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9300, 9101, 9300)",
           "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
           "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) VALUES (9301, 9102, 9300)",
       })
    conn->ExecSQL(sql);
  DuplicataPadrao duplicata(*conn);
  std::vector<std::string> paginas;
  ui::ModalRunner runner;
  // The pages are gathered from the open report, and the vector keeps growing over the calls; it
  // is still empty after the first call because no window opened.
  runner.SetFallback([&](QWidget* w) {
    for (const print::ReportPage& p : duplicata.ppRpDuplicata.Pages()) paginas.push_back(p.Text());
    ui::CloseWindow(w);
  });
  // The invoices are listed under key 8. With that list empty the call answers false before
  // anything is shown.
  LimpaClausulaIn(*conn, 8);
  EXPECT_FALSE(duplicata.Imprime());
  EXPECT_TRUE(paginas.empty());
  InsereClausulaIn(*conn, 8, Variant(9300));
  EXPECT_TRUE(duplicata.Imprime());
  ASSERT_EQ(paginas.size(), 2u);  // by payer: Boi Gordo (9101), then the order's client (9102)
  const std::string& p = paginas[0];
  EXPECT_NE(p.find("CAMPINAS-SP             Fone 49 3322-1100\n"), std::string::npos);
  for (const char* via : {"1ª Via", "2ª Via"}) {
    SCOPED_TRACE(via);
    // The searches start at the heading of the copy, so for the second copy the figures of the
    // first one do not count.
    const size_t inicio = p.find(std::string(via) + "\n");
    ASSERT_NE(inicio, std::string::npos);
    EXPECT_NE(p.find("1.530,40\n", inicio), std::string::npos);
    EXPECT_NE(p.find("2.000,00\n", inicio), std::string::npos);
    EXPECT_NE(p.find("**mil quinhentos e trinta reais e quarenta centavos**\n", inicio),
              std::string::npos);
  }
  EXPECT_NE(paginas[1].find("**dois mil reais**\n"), std::string::npos);
  EXPECT_NE(paginas[1].find("9102/01\n"), std::string::npos);
  EXPECT_FALSE(duplicata.Q_Duplicata.Active());
}

// One row of the placeholder table: the text, the mode and value option it is filled with, the
// expected result, and the two marks that tell the caller which placeholders were met.
struct CasoObservacao {
  const char* texto;
  int modo, opcao;
  const char* esperado;
  int abatimento, protesto;
};

TEST_F(Emissao, ObservationPlaceholders) {
  // Mode 1 puts a whole sentence in place of a placeholder, mode 0 only the figure. In mode 1
  // value option 1 drops the discount sentence, but the mark is still set because the placeholder
  // was in the text. Names are matched by case, so <MULTA> stays, and a title without invoice
  // leaves <numero nota> empty, hence the two blanks after NF.
  const CasoObservacao casos[] = {
      {"Sem marcas.", 1, 0, "Sem marcas.", 0, 0},
      {"A<valor abatimento>.", 1, 0, "A Conceder Abatimento de R$1.234,50 sobre o Valor do Título.",
       1, 0},
      {"A<valor abatimento>.", 1, 1, "A.", 1, 0},
      {"A <valor abatimento>", 0, 0, "A 1.234,50", 1, 0},
      {"<dias protesto>", 1, 0, "Sujeito a Protesto após 5 dias do Vencimento", 0, 1},
      {"<dias protesto>", 0, 0, "5", 0, 1},
      {"<multa>/<percentual multa>/<valor multa>/<valor_multa>", 0, 0, "2,00/2,00/30,61/30,61", 0,
       0},
      {"<valor mora diaria>-<percentual mora diaria>", 0, 0, "0,51-0,03", 0, 0},
      {"<valor desconto> <percentual desconto> <data desconto>", 0, 0, "22,95 1,50 05/05/2027", 0,
       0},
      {"NF <numero nota> cli <codigo cliente> <MULTA>", 0, 0, "NF  cli 3001 <MULTA>", 0, 0},
  };
  // The figures are set once and shared by the rows; only mode and value option change in the
  // loop. The percentages and amounts differ from each other, so a placeholder filled from the
  // wrong field shows up.
  ValoresObservacao v;
  v.Titulo = 9101;
  v.DescontoAbatimento = 1234.5;
  v.ValorMulta = 30.61;
  v.DiasProtesto = 5;
  v.Multa = 2;
  v.PercentualMoraDiaria = 0.03;
  v.MoraDiaria = 0.51;
  v.Desconto = 1.5;
  v.ValorDesconto = 22.95;
  v.DataDesconto = "05/05/2027";
  for (const CasoObservacao& c : casos) {
    SCOPED_TRACE(c.texto);
    v.Modo = c.modo;
    v.OpcaoValor = c.opcao;
    // A new set of marks for each row, so that a mark set by one text is not counted for the next.
    MarcasObservacao m;
    EXPECT_EQ(SubstituiObservacao(*conn, c.texto, v, m), c.esperado);
    EXPECT_EQ(m.ObservacaoValorAbatimento, c.abatimento);
    EXPECT_EQ(m.ObservacaoDiasProtesto, c.protesto);
  }
}

TEST(LinhasInstrucao, SentencesBecomeLinesAndTheTrailingTextIsKept) {
  // A line break inside a sentence is dropped without leaving a second blank, so "Segunda
  // \r\nfrase." reads as one line.
  const auto l = LinhasInstrucaoBoleto("Primeira frase. Segunda \r\nfrase. Terceira sem ponto", {});
  EXPECT_EQ(l[0], "Primeira frase.");
  EXPECT_EQ(l[1], "Segunda frase.");
  EXPECT_EQ(l[2], "Terceira sem ponto");
  EXPECT_EQ(l[3], "");
  // An observation of blanks counts as none, and the lines given in the list are used in its
  // place. Each keeps its position, a line of 80 characters is cut to 70, and positions beyond the
  // list are empty.
  const auto i = LinhasInstrucaoBoleto("  ", {"a", std::string(80, 'x'), "c"});
  EXPECT_EQ(i[1], std::string(70, 'x'));
  EXPECT_EQ(i[2], "c");
  EXPECT_EQ(i[3], "");
}

}  // namespace
}  // namespace kapro
