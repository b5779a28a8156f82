/*
 * Drives the remittance list window against a collection database, with recorded dialogs and a
 * fixed clock in place of a user and the real time. A test usually types an account number, lets
 * the exit handler resolve it and load the list, then clicks buttons and reads the form, the
 * messages and the tables. Windows that block are answered by steps queued on a ModalRunner before
 * the click that opens them. ListaXML adds the invoices and notification settings needed to send
 * the XML archive.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QApplication>
#include <filesystem>
#include <map>
#include <utility>

#include "collection/remittance/U_ArquivoRemessa.h"
#include "collection/remittance/U_RemessaPlugBoleto.h"
#include "collection/remittance/relatorio_remessa.h"
#include "core/exceptions.h"
#include "core/textfile.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/base_cobranca.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// Identifiers and the clean-up of empty remittances depend on the day, so the tests fix it at 5
// October 2024.
const TDateTime kHoje = EncodeDate(2024, 10, 5);
const char* const kContaNaoEncontrada =
    "Conta não encontrada ou não pertence a esta empresa, ou não está homologada! Por favor, "
    "verifique!";
const char* const kContaDuplicada =
    "Existe mais de uma conta com esse número, por favor, use a pesquisa.";

// The zip's entry names with their contents.
std::map<std::string, std::string> LeZip(const std::string& arquivo) {
  int erro = 0;
  zip_t* zip = zip_open(arquivo.c_str(), ZIP_RDONLY, &erro);
  EXPECT_NE(zip, nullptr) << arquivo;
  std::map<std::string, std::string> entradas;
  // The expectation above does not stop the function, so a null archive has to leave here before
  // it is read.
  if (zip == nullptr) return entradas;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t info;
    zip_stat_index(zip, i, 0, &info);
    // The buffer takes the uncompressed size of the entry, and one read fills it.
    std::string conteudo(info.size, '\0');
    zip_file_t* f = zip_fopen_index(zip, i, 0);
    zip_fread(f, conteudo.data(), info.size);
    zip_fclose(f);
    entradas[info.name] = conteudo;
  }
  // The archive was opened for reading, so it is discarded, which frees it without writing
  // anything back.
  zip_discard(zip);
  return entradas;
}

// Holds a form already shown for user DEMO in company 1, with helpers that add rows by SQL and
// read results back. Each test gets its own base and its own form.
class Lista : public ::testing::Test {
 protected:
  // QApplication keeps references to argc and argv for as long as it lives, hence the statics. One
  // instance serves the whole process and is created just when none exists yet.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "lista_test";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  // The members, the form included, are built before this body runs. The session, the clocks and
  // the company grant are therefore set first and FormShow is called last, so that it loads its
  // lists with them in place.
  Lista() {
    base.Conn->Session().User = "DEMO";
    base.Conn->Session().Company = 1;
    // The connection's clock stands at noon and the environment's at 0.6 of the day. The
    // difference tells a test which of the two a stored date came from.
    base.Conn->SetClock([] { return TDateTime(kHoje.Value + 0.5); });
    ambiente.now = TDateTime(kHoje.Value + 0.6);
    // The trailing slash is needed because paths are made by appending to this text, as Arquivo
    // does in ListaXML.
    ambiente.tempFolder = (base.Pasta / "tmp").string() + "/";
    fs::create_directories(ambiente.tempFolder);
    Exec("INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 1)");
    // Account 40 shares its number with account 10.
    Exec("UPDATE KAPRO_FIN.CONTA_CORRENTE SET ATIVA = 'N' WHERE SEQUENCIAL_CONTA_CORRENTE = 40");
    lista.FormShow();
  }
  void Exec(const std::string& sql, const std::vector<Variant>& params = {}) {
    base.Conn->ExecSQL(sql, params);
  }
  Variant Valor(const std::string& sql, const std::vector<Variant>& params = {}) {
    return base.Conn->SelectValue(sql, params);
  }
  int64_t Remessas() { return Valor("SELECT COUNT(*) FROM KAPRO_FIN.REMESSA").AsInteger(); }
  // The row has no instructions, so it counts as empty: dated today, it is deleted when a list is
  // loaded unless the test gives it something to hold.
  void Remessa(double seq, double conta, int banco, TDateTime data, int numero) {
    Exec(
        "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) VALUES (:S, 1, :B, :C, :D, :N)",
        {Variant(seq), Variant(banco), Variant(conta), Variant(data), Variant(numero)});
  }
  // A bank with an agency and one active account of company 1.
  void Conta(double seq, int banco, const std::string& numero, const std::string& tipo = "SM") {
    Exec("INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (:B, :N)",
         {Variant(banco), Variant("Banco " + std::to_string(banco))});
    Exec(
        "INSERT INTO KAPRO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) "
        "VALUES (:S, :B, '0001', 'Central')",
        {Variant(seq), Variant(banco)});
    Exec(
        "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
        "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, NOME_CONTA_CORRENTE, TIPO_REMESSA) "
        "VALUES (:S, 1, :B, :S, :N, 'Conta ' || :N, :T)",
        {Variant(seq), Variant(banco), Variant(numero), Variant(tipo)});
  }
  // No focus moves in a test, so the exit handler that looks the number up is called by hand after
  // the text is set.
  void Digita(const std::string& numero) {
    lista.EDT_ContaCorrente->setText(QString::fromStdString(numero));
    lista.EDT_ContaCorrenteExit();
  }
  std::string Ultima() {
    return dialogos.Messages().empty() ? "" : dialogos.Messages().back().text;
  }
  // The "ID" column of the account search in its order; the search is closed.
  static std::vector<std::string> IdsDaPesquisa(QWidget* w) {
    // The keys are collected before the window closes, while its query is still open. Closing
    // without a choice makes the search end as cancelled.
    std::vector<std::string> ids;
    auto* pesquisa = dynamic_cast<TF_PesquisaGlobal7*>(w);
    EXPECT_NE(pesquisa, nullptr);
    if (pesquisa != nullptr) {
      for (pesquisa->Query.First(); !pesquisa->Query.Eof(); pesquisa->Query.Next())
        ids.push_back(pesquisa->Query.FieldByName("ID").AsString());
    }
    ui::CloseWindow(w);
    return ids;
  }
  // Walks the list in its displayed order and leaves the cursor at the end, so a test must locate
  // a row before using the current one.
  std::vector<double> Chaves() {
    std::vector<double> chaves;
    for (lista.Main_CDS.First(); !lista.Main_CDS.Eof(); lista.Main_CDS.Next())
      chaves.push_back(lista.Main_CDS.FieldByName("SEQUENCIAL_REMESSA").AsFloat());
    return chaves;
  }

  // The order of these members matters: lista comes last and so is destroyed first, while the
  // connection, the dialogs and the environment it works with are still alive.
  teste::BaseCobranca base;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
  ui::FixedEnvironment ambiente;
  ui::ScopedEnvironment escopoAmbiente{ambiente};
  TF_ArquivoRemessa lista{*base.Conn};
};

// Company 3 is granted to DEMO and company 2 to OUTRO, so each user's list must leave the other's
// company out. FormShow is called again because the list is filled there.
TEST_F(Lista, CompanyListHoldsTheCompaniesGrantedToTheSessionUser) {
  Exec("INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'OUTRA')");
  Exec("INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'FILIAL')");
  Exec("INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 3)");
  Exec("INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('OUTRO', 2)");
  lista.FormShow();
  ASSERT_EQ(lista.DBKLP_Empresa->count(), 2);
  // The code takes the database's blank sign position before the two digits.
  EXPECT_EQ(lista.DBKLP_Empresa->itemText(0).toStdString(), "( 01) FRIGORIFICO DEMONSTRACAO LTDA");
  EXPECT_EQ(lista.DBKLP_Empresa->itemText(1).toStdString(), "( 03) FILIAL");
  EXPECT_EQ(lista.EmpresaSelecionada(), 1);
  base.Conn->Session().User = "OUTRO";
  lista.FormShow();
  ASSERT_EQ(lista.DBKLP_Empresa->count(), 1);
  EXPECT_EQ(lista.DBKLP_Empresa->itemText(0).toStdString(), "( 02) OUTRA");
}

// Takes the box through its states in turn: an unknown number, a known one with blanks around it,
// the same one left unchanged, and an empty box.
TEST_F(Lista, TypedAccountIsFoundOrRefused) {
  Digita("999");
  EXPECT_EQ(Ultima(), kContaNaoEncontrada);
  EXPECT_EQ(lista.Sequencial_CT_Corrente, 0);
  EXPECT_EQ(lista.EDT_ContaCorrente->text(), "");
  EXPECT_EQ(lista.LBL_NomeBanco->text(), "-");
  EXPECT_FALSE(lista.B_Novo->isEnabled());
  EXPECT_FALSE(lista.Main_CDS.Active() && !lista.Main_CDS.IsEmpty());

  // The blanks around the number are trimmed before the lookup.
  Digita(" 12345 ");
  EXPECT_EQ(lista.Sequencial_CT_Corrente, 10);
  EXPECT_EQ(lista.Codigo_Banco, 756);
  EXPECT_EQ(lista.LBL_NomeBanco->text(), "Sicoob Cobrança");
  EXPECT_EQ(lista.LBL_DescBanco->text(), "756      Banco Cooperativo do Brasil");
  EXPECT_EQ(lista.LBL_DescAgencia->text(), "3069      Sicoob Centro");
  EXPECT_EQ(lista.DescricaoContaBanco, "12345 - Sicoob Cobrança");
  EXPECT_EQ(lista.FNomeConta, "Sicoob Cobrança");
  EXPECT_EQ(Chaves(), (std::vector<double>{6, 5, 3, 2, 1}));
  // The walk in Chaves left the cursor at the end, so the row is located before its fields are
  // read.
  ASSERT_TRUE(lista.Main_CDS.Locate("SEQUENCIAL_REMESSA", {Variant(2)}));
  EXPECT_EQ(lista.Main_CDS.FieldByName("TITULOS").AsInteger(), 3);
  EXPECT_EQ(lista.Main_CDS.FieldByName("VALOR_AGREGADO").DisplayText(), "1.850,49");
  EXPECT_EQ(lista.Main_CDS.FieldByName("DESC_TIPO_REMESSA").AsString(), "Quorvane (Manual)");
  EXPECT_TRUE(lista.B_Altera->isEnabled());

  // The filter's search reads the list of the typed number again.
  lista.Main_CDS.Close();
  lista.kqFiltro1->Param(lista.kqFiltro1);
  EXPECT_EQ(Chaves(), (std::vector<double>{6, 5, 3, 2, 1}));

  // Leaving the box again without a change looks nothing up.
  const size_t mensagens = dialogos.Messages().size();
  // An unchanged count of messages stands for no new lookup.
  lista.EDT_ContaCorrenteExit();
  EXPECT_EQ(dialogos.Messages().size(), mensagens);
  // An empty box clears the account and closes the list.
  Digita("  ");
  EXPECT_EQ(lista.Sequencial_CT_Corrente, 0);
  EXPECT_FALSE(lista.Main_CDS.Active());
  // With the account cleared, the search button asks for one instead of listing.
  lista.B_LocalizaClick();
  EXPECT_EQ(Ultima(), "Informe uma conta corrente!");
}

// Accounts 10 and 40 are both active under 12345, so the number alone no longer decides. The
// search opens with just those two and the user picks 40.
TEST_F(Lista, DuplicatedNumberOpensTheSearchRestrictedToIt) {
  Exec("UPDATE KAPRO_FIN.CONTA_CORRENTE SET ATIVA = 'S' WHERE SEQUENCIAL_CONTA_CORRENTE = 40");
  ui::ModalRunner runner;
  std::vector<std::string> ids;
  runner.Then([&](QWidget* w) {
    auto* pesquisa = dynamic_cast<TF_PesquisaGlobal7*>(w);
    ASSERT_NE(pesquisa, nullptr);
    for (pesquisa->Query.First(); !pesquisa->Query.Eof(); pesquisa->Query.Next())
      ids.push_back(pesquisa->Query.FieldByName("ID").AsString());
    // The OK button takes the search's current row, so the cursor is moved to account 40 first.
    pesquisa->Query.Locate("ID", {Variant(40)});
    pesquisa->B_OK->Click();
  });
  Digita("12345");
  EXPECT_EQ(Ultima(), kContaDuplicada);
  EXPECT_EQ(ids, (std::vector<std::string>{"10", "40"}));
  EXPECT_EQ(lista.Sequencial_CT_Corrente, 40);
  // The bank follows the account picked: 341 here, where the same number gave 756 while account 10
  // was the sole active one.
  EXPECT_EQ(lista.Codigo_Banco, 341);
  EXPECT_EQ(lista.EDT_ContaCorrente->text(), "12345");
  EXPECT_EQ(lista.LBL_NomeBanco->text(), "Banco Itaú S.A.");
  // Both flags are down again once the choice is made. Left up, they would belong to a question
  // already answered.
  EXPECT_FALSE(lista.FContaDuplicada);
  EXPECT_FALSE(lista.V_PesquisarConta);

  // The account picked is the answer: the filter's search and a new remittance take it
  // without asking again.
  for (int i = 0; i < 20; ++i) Valor("SELECT KAPRO_FIN.SQ_REMESSA.NEXTVAL FROM DUAL");
  // If the number were looked up again, the warning about duplicates would add a message, so the
  // count must stay the same to the end of this part.
  const size_t mensagens = dialogos.Messages().size();
  const auto daConta = [this] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_CONTA_CORRENTE = 40 "
               "AND CODIGO_BANCO = 341")
        .AsInteger();
  };
  const int64_t antes = daConta();
  lista.kqFiltro1->Param(lista.kqFiltro1);
  EXPECT_EQ(lista.Main_QRY.ParamByName("SEQUENCIAL_CT_CORRENTE").AsFloat(), 40);
  // The new remittance opens its detail window, which would block the test if no step were there
  // to close it.
  runner.Then([](QWidget* w) { ui::CloseWindow(w); });
  lista.B_NovoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(dialogos.Messages().size(), mensagens);
  EXPECT_EQ(daConta(), antes + 1);
  EXPECT_EQ(lista.Sequencial_CT_Corrente, 40);

  // Typed again, the number is looked up again.
  runner.Then([](QWidget* w) { ui::CloseWindow(w); });
  // The box still holds 12345, and leaving it without a change looks nothing up. Clearing it first
  // makes the same number count as typed anew.
  lista.EDT_ContaCorrente->clear();
  Digita("12345");
  EXPECT_EQ(Ultima(), kContaDuplicada);
  // Cancelled search: one blank in the box, no account.
  EXPECT_EQ(lista.EDT_ContaCorrente->text(), " ");
  EXPECT_EQ(lista.LBL_DescBanco->text(), "-");
  EXPECT_FALSE(lista.B_Novo->isEnabled());
  EXPECT_TRUE(runner.Done());
}

// Accounts of one number come by key on every back end, whatever order they were stored in.
TEST_F(Lista, AccountSearchListsByNumberThenKey) {
  Exec("UPDATE KAPRO_FIN.CONTA_CORRENTE SET ATIVA = 'S' WHERE SEQUENCIAL_CONTA_CORRENTE = 40");
  // Account 5 is stored after the others but has the lowest key, so an answer in the order of
  // storing would put it last and fail.
  Exec(
      "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
      "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, NOME_CONTA_CORRENTE, TIPO_REMESSA) "
      "VALUES (5, 1, 756, 1, '12345', 'Sicoob Filial', 'SM')");
  std::vector<std::string> ids;
  ui::ModalRunner runner;
  const auto anota = [&](QWidget* w) { ids = IdsDaPesquisa(w); };
  runner.Then(anota);
  lista.B_ContaClick();
  // The number is text: "12345" < "777" < "98765".
  EXPECT_EQ(ids, (std::vector<std::string>{"5", "10", "40", "30", "20"}));
  // The search opened by a duplicated number has the same order but stays within that number, so
  // 30 and 20 drop out.
  runner.Then(anota);
  Digita("12345");
  EXPECT_EQ(Ultima(), kContaDuplicada);
  EXPECT_EQ(ids, (std::vector<std::string>{"5", "10", "40"}));
  EXPECT_TRUE(runner.Done());
}

// A branch's user also finds the accounts of the company it is a branch of.
TEST_F(Lista, AccountSearchIncludesTheHeadCompanyOfTheSessionBranch) {
  Exec("INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'FILIAL')");
  Exec("INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 3)");
  // Account 63 is created in company 1 by the helper and then moved to company 3, the branch, by
  // the update below.
  Conta(63, 748, "6301");
  Exec(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA = 3 WHERE SEQUENCIAL_CONTA_CORRENTE = "
      "63");
  base.Conn->Session().Company = 3;
  lista.FormShow();
  ASSERT_EQ(lista.EmpresaSelecionada(), 3);
  std::vector<std::string> ids;
  ui::ModalRunner runner;
  const auto anota = [&](QWidget* w) { ids = IdsDaPesquisa(w); };
  runner.Then(anota);
  lista.B_ContaClick();
  // Without the FILIAL row, company 3 stands alone and sees just its own account.
  EXPECT_EQ(ids, (std::vector<std::string>{"63"}));
  Exec("INSERT INTO KAPRO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, 3)");
  runner.Then(anota);
  lista.B_ContaClick();
  // The row made company 1 the head of branch 3, so its accounts join in. The numbers sort as
  // text: 12345, 6301, 777, 98765.
  EXPECT_EQ(ids, (std::vector<std::string>{"10", "63", "30", "20"}));
}

// Sets the account's yearly flag and the remittance's number for each case, then compares both
// identifiers on a list loaded again.
TEST_F(Lista, ListIdentifiersFollowTheBankAndTheNumbering) {
  struct Caso {
    int banco;
    int anual;
    int numero;
    const char* identificador;
    const char* semExtensao;
  };
  // The day is 5 October. Bank 237 with number 12 gives 0510 and 0012, and just 0012 with yearly
  // numbering. Bank 748 writes October as the letter O before the day. Number 12345 does not fit
  // four digits, and the database fills a number too wide for its format with #, one more than the
  // digits because of the sign position.
  const Caso casos[] = {
      {348, 0, 7, "0510", "050007"},
      {623, 0, 7, "0510.REM", "050007"},
      {237, 1, 12, "0012", "0012"},
      {237, 0, 12, "05100012", "050012"},
      {748, 0, 3, "O05", "050003"},
      {707, 0, 5, "05105", "055"},
      {237, 0, 12345, "0510#####", "05#####"},
  };
  // The remittance is dated today, so it needs the instruction inserted below: without one it
  // would be deleted as empty when the list loads.
  Remessa(50, 10, 756, kHoje, 1);
  Exec(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (50, 50, 1, 1001, "
      "SYSDATE)");
  Digita("12345");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.identificador);
    Exec(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NUMERACAO_REMESSA_ANUAL = :A "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = 10",
        {Variant(c.anual)});
    Exec("UPDATE KAPRO_FIN.REMESSA SET NUMERO_REMESSA = :N WHERE SEQUENCIAL_REMESSA = 50",
         {Variant(c.numero)});
    // The bank is set on the form alone. The account stays at its own bank, so one remittance can
    // show the identifiers of all the banks in the table.
    lista.Codigo_Banco = c.banco;
    lista.B_LocalizaClick();
    ASSERT_TRUE(lista.Main_CDS.Locate("SEQUENCIAL_REMESSA", {Variant(50)}));
    EXPECT_EQ(lista.Main_CDS.FieldByName("IDENTIFICADOR_REMESSA").AsString(), c.identificador);
    EXPECT_EQ(lista.Main_CDS.FieldByName("IDENTIFICADOR_REMESSA_SEM_EXT").AsString(),
              c.semExtensao);
  }
}

TEST_F(Lista, NewRemittanceTakesTheNextNumberAndThePostedIdentifier) {
  // Each NEXTVAL moves the sequence on, so that the key of a new remittance comes after the low
  // keys the base already uses.
  for (int i = 0; i < 20; ++i) Valor("SELECT KAPRO_FIN.SQ_REMESSA.NEXTVAL FROM DUAL");
  Conta(60, 748, "6001");
  Conta(61, 329, "6101");
  Conta(62, 707, "6201");
  // Account 62 already has number 41, so its next one is 42. The other two accounts have no
  // remittance and start at 1.
  Remessa(70, 62, 707, EncodeDate(2024, 9, 1), 41);
  Exec(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (70, 70, 1, 1001, "
      "SYSDATE)");
  struct Caso {
    const char* conta;
    double numero;
    const char* novo;
    const char* alterado;
  };
  // The suffix of a new identifier is not the remittance's number: bank 707 gets number 42 but
  // 05101, the day and month followed by 1. Bank 748 has no suffix, so its identifier stays the
  // same when posted again.
  const Caso casos[] = {{"6001", 1, "O05", "O05"},
                        {"6101", 1, "05102024001", "05102024"},
                        {"6201", 42, "05101", "0510"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.conta);
    Digita(c.conta);
    // Counted after the account is typed, since loading its list can delete today's empty
    // remittances.
    const int64_t antes = Remessas();
    ui::ModalRunner runner;
    std::string identificador;
    // Runs while the detail window is open, when the list already holds the posted row. Closing
    // the window lets the button's handler go on.
    const auto anota = [&](QWidget* w) {
      EXPECT_EQ(w->windowTitle().toStdString(), "Arquivo de Remessa Detalhe");
      identificador = lista.Main_CDS.FieldByName("IDENTIFICADOR_REMESSA").AsString();
      ui::CloseWindow(w);
    };
    runner.Then(anota);
    lista.B_NovoClick();
    EXPECT_EQ(Remessas(), antes + 1);
    EXPECT_EQ(identificador, c.novo);
    EXPECT_EQ(lista.Numero_Remessa, c.numero);
    const double seq = lista.Main_CDS.FieldByName("SEQUENCIAL_REMESSA").AsFloat();
    EXPECT_EQ(lista.Main_CDS.FieldByName("NUMERO_REMESSA").AsFloat(), c.numero);
    EXPECT_EQ(Valor("SELECT SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.REMESSA "
                    "WHERE SEQUENCIAL_REMESSA = :S",
                    {Variant(seq)})
                  .AsFloat(),
              lista.Sequencial_CT_Corrente);
    // Half past the day's start is the connection's clock. The environment's would give 0.6.
    EXPECT_EQ(
        Valor("SELECT DATA FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S", {Variant(seq)})
            .AsFloat(),
        kHoje.Value + 0.5);
    // Creating a remittance also stores its bank as the company's default bank.
    EXPECT_EQ(
        Valor("SELECT BANCO_PADRAO FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1").AsFloat(),
        lista.Codigo_Banco);
    // Posted again after a change, the identifier loses its suffix.
    runner.Then(anota);
    lista.B_AlteraClick();
    EXPECT_EQ(identificador, c.alterado);
    EXPECT_TRUE(runner.Done());
  }
}

// A new remittance takes the highest number of the account plus one; with yearly numbering only
// the remittances of this year count, so the first of a year is 1.
TEST_F(Lista, NewRemittanceNumberFollowsTheAccountsNumbering) {
  for (int i = 0; i < 20; ++i) Valor("SELECT KAPRO_FIN.SQ_REMESSA.NEXTVAL FROM DUAL");
  Conta(63, 336, "6301");
  // The highest number, 57, belongs to last year. Within 2024 the highest is 9, on an older
  // remittance than number 3, so neither the latest date nor the last row inserted gives the right
  // answer.
  Remessa(71, 63, 336, EncodeDate(2023, 12, 20), 57);
  Remessa(72, 63, 336, EncodeDate(2024, 3, 1), 3);
  Remessa(73, 63, 336, EncodeDate(2024, 2, 1), 9);
  Digita("6301");
  const auto nova = [&] {
    ui::ModalRunner runner;
    runner.Then([](QWidget* w) { ui::CloseWindow(w); });
    lista.B_NovoClick();
    EXPECT_TRUE(runner.Done());
    return lista.Main_CDS.FieldByName("NUMERO_REMESSA").AsFloat();
  };
  EXPECT_EQ(nova(), 58);  // the highest, not the latest remittance's number plus one
  Exec(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NUMERACAO_REMESSA_ANUAL = 1 "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = 63");
  EXPECT_EQ(nova(), 10);  // 58 was empty, and today's empty remittances are removed
  // What remains is number 57 of 2023, which yearly numbering leaves out, so the count starts
  // again at 1.
  Exec("DELETE FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_CONTA_CORRENTE = 63 AND DATA >= :D",
       {Variant(EncodeDate(2024, 1, 1))});
  EXPECT_EQ(nova(), 1);
}

// The number proposed when the row is made is taken again in the transaction that stores it:
// another desk that stored that number meanwhile does not get it twice.
TEST_F(Lista, ANumberAnotherDeskStoredMeanwhileIsNotStoredAgain) {
  for (int i = 0; i < 20; ++i) Valor("SELECT KAPRO_FIN.SQ_REMESSA.NEXTVAL FROM DUAL");
  Conta(63, 336, "6301");
  Remessa(71, 63, 336, EncodeDate(2024, 9, 1), 57);
  Digita("6301");
  // The form's own handler is kept and called from the replacement, so its checks and the second
  // look at the number still run.
  const auto confere = lista.Main_CDS.BeforePost;
  bool outraMesa = true;
  lista.Main_CDS.BeforePost = [&](data::DataSet& d) {
    // exchange lets the other desk's row in on the first post alone. It goes in before confere
    // runs, when 58 has already been proposed to this form.
    if (std::exchange(outraMesa, false)) Remessa(72, 63, 336, kHoje, 58);
    confere(d);
  };
  std::vector<int64_t> numeros;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    // Read from the database and not from the form, while the detail window is open and the row is
    // stored.
    auto st = base.Conn->Prepare(
        "SELECT NUMERO_REMESSA FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_CONTA_CORRENTE = 63 "
        "ORDER BY NUMERO_REMESSA");
    st->Execute();
    while (st->Next()) numeros.push_back(st->Value(0).AsInteger());
    ui::CloseWindow(w);
  });
  lista.B_NovoClick();
  EXPECT_TRUE(runner.Done());
  // 58 went to the other desk, so this form's remittance moved from 58 to 59.
  EXPECT_EQ(numeros, (std::vector<int64_t>{57, 58, 59}));
  EXPECT_EQ(lista.Numero_Remessa, 59);
}

// Four refusals in turn: no account, no right to insert, a bank that does not match the account,
// and a wizard left without finishing. The count of remittances at the end covers them all.
TEST_F(Lista, NewRemittanceIsRefusedWithoutAccountRightOrFileMode) {
  for (int i = 0; i < 20; ++i) Valor("SELECT KAPRO_FIN.SQ_REMESSA.NEXTVAL FROM DUAL");
  const int64_t antes = Remessas();
  lista.B_NovoClick();
  EXPECT_EQ(Ultima(), "É Obrigatório informar a conta corrente para gerar uma nova remessa.");
  Digita("12345");
  base.Conn->Session().NoInsert = true;
  lista.B_NovoClick();
  EXPECT_EQ(Ultima(), "Usuário sem permissão para esta operação.");
  base.Conn->Session().NoInsert = false;
  // No account of the typed number for the remittance's bank: nothing is written.
  lista.Main_CDS.Insert();
  // Inserting the row proposes a number at once, before anything is posted.
  EXPECT_EQ(lista.Main_CDS.FieldByName("NUMERO_REMESSA").AsFloat(), 12);
  lista.Main_CDS.FieldByName("CODIGO_BANCO").SetAsFloat(1);
  // EAbort stops the post after the message has been shown, and the row stays in insert state
  // until the Cancel below.
  EXPECT_THROW(lista.Main_CDS.Post(), EAbort);
  EXPECT_EQ(Ultima(), "Conta Corrente não informada ou inválida para o banco informado !");
  EXPECT_EQ(dialogos.Messages().back().caption, ".:: Advertência ::.");
  lista.Main_CDS.Cancel();
  // Accounts of the boleto web service get their remittances through the wizard; cancelling
  // it leaves none.
  Exec(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE = "
      "10");
  ui::ModalRunner runner;
  std::string conta;
  runner.Then([&](QWidget* w) {
    auto* assistente = dynamic_cast<TF_RemessaPlugBoleto*>(w);
    ASSERT_NE(assistente, nullptr);
    // Copied inside the step, because the wizard is on screen just while the step runs.
    conta = assistente->Lista().DescricaoConta;
    assistente->B_Sair->Click();
  });
  lista.B_NovoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_FALSE(conta.empty());
  EXPECT_EQ(Remessas(), antes);
}

// The day decides, not the last 24 hours: row 81 is from 21:36 of the day before and stays, though
// it is as empty as row 80. Charge parameters are enough for row 82 to count as used.
TEST_F(Lista, LoadingDeletesOnlyTodaysEmptyRemittances) {
  Remessa(80, 10, 756, TDateTime(kHoje.Value + 0.25), 20);     // today, empty: deleted
  Remessa(81, 10, 756, TDateTime(kHoje.Value - 1 + 0.9), 19);  // yesterday: stays
  Remessa(82, 10, 756, TDateTime(kHoje.Value + 0.1), 21);      // today, charge parameters
  Exec(
      "INSERT INTO KAPRO_FIN.PARAMETROS_COBRANCA (ID_PARAMETRO_COBRANCA, SEQUENCIAL_REMESSA) "
      "VALUES (1, 82)");
  Digita("12345");
  EXPECT_EQ(Chaves(), (std::vector<double>{6, 5, 3, 2, 1, 82, 81}));
  EXPECT_TRUE(Valor("SELECT 1 FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = 80").IsNull());
  // No work rows may remain under key 22 of the clause table once the list is loaded.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 22").AsInteger(), 0);
}

TEST_F(Lista, DeleteIsRefusedWhileTheRemittanceHasInstructions) {
  // Dated 30 September: an empty remittance of today would be gone after loading and could not be
  // deleted by hand.
  Remessa(90, 10, 756, EncodeDate(2024, 9, 30), 30);
  Digita("12345");
  ASSERT_TRUE(lista.Main_CDS.Locate("SEQUENCIAL_REMESSA", {Variant(2)}));
  // The answer to the confirmation is queued before the click that asks for it.
  dialogos.Answer(ui::ModalResult::Yes);
  // Confirming is not enough: the instructions of remittance 2 stop the deletion with EAbort, and
  // the row stays both in the table and in the list.
  EXPECT_THROW(lista.B_ExcluiClick(), EAbort);
  EXPECT_EQ(Ultima(),
            "Não é possível excluir esta Remessa pois existem instruções adicionadas.\r\nExclua "
            "as instruções para continuar.");
  EXPECT_FALSE(Valor("SELECT 1 FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = 2").IsNull());
  EXPECT_TRUE(lista.Main_CDS.Locate("SEQUENCIAL_REMESSA", {Variant(2)}));

  ASSERT_TRUE(lista.Main_CDS.Locate("SEQUENCIAL_REMESSA", {Variant(90)}));
  base.Conn->Session().NoUpdate = true;
  lista.B_AlteraClick();  // no detail form opens
  EXPECT_EQ(Ultima(), "Usuário sem permissão para esta operação.");
  base.Conn->Session().NoDelete = true;
  lista.B_ExcluiClick();
  EXPECT_EQ(Ultima(), "Usuário sem permissão para esta operação.");
  // NoUpdate remains set, so the deletion that follows shows that it depends on NoDelete alone.
  base.Conn->Session().NoDelete = false;
  dialogos.Answer(ui::ModalResult::Yes);
  lista.B_ExcluiClick();
  EXPECT_TRUE(Valor("SELECT 1 FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = 90").IsNull());
  EXPECT_FALSE(lista.Main_CDS.Locate("SEQUENCIAL_REMESSA", {Variant(90)}));
}

TEST_F(Lista, PrintRowsAndReport) {
  // Remittance 3: a due-date change of title 1002 and a write-off of title 1003; plus a rebate.
  Exec(
      "UPDATE KAPRO_FIN.INSTRUCAO_COBRANCA SET CAMPO_MODIFICACAO = 'A' "
      "WHERE CODIGO_INSTRUCAO_COBRANCA = 4");
  // The complement is text with a decimal comma. It comes back as 12,5 in the rebate column of the
  // rows and is printed as 12,50.
  Exec(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, COMPLEMENTO, DATA) "
      "VALUES (40, 3, 4, 1002, '12,5', SYSDATE)");
  data::Query q(base.Conn.get());
  AbreRelatorioRemessa(q, 3);
  std::vector<std::string> linhas;
  for (q.First(); !q.Eof(); q.Next()) {
    linhas.push_back(q.FieldByName("NUMERO_TITULO").AsString() + " " +
                     q.FieldByName("CODIGO_INSTRUCAO_COBRANCA").AsString() + " " +
                     q.FieldByName("VALOR_ABATIMENTO").AsString() + " " +
                     q.FieldByName("DESCRICAO_INSTRUCAO").AsString());
  }
  // Rows come by title number and then by instruction code, so the rebate, 4, precedes the
  // due-date change, 6, of the same title. Instructions other than the rebate show 0 as its value.
  EXPECT_EQ(linhas, (std::vector<std::string>{"12346/01 4 12,5 Concessão de Abatimento",
                                              "12346/01 6 0 Alteração de Vencimento",
                                              "12347/02 2 0 Pedido de Baixa"}));
  // The loop left the query past its last row, so it goes back to the first before the heading
  // fields are read.
  q.First();
  EXPECT_EQ(q.FieldByName("USUARIO_USER").AsString(), "DEMO");
  EXPECT_EQ(q.FieldByName("NOME_BANCO").AsString(), "Banco Cooperativo do Brasil");
  EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL_EMPRESA").AsString(), "FRIGORIFICO DEMONSTRACAO LTDA");

  TRelatorioRemessa relatorio(q);
  // Prepare answers the number of pages, and Pages can be read after it.
  ASSERT_EQ(relatorio.Prepare(), 1);
  const std::string texto = relatorio.Pages()[0].Text();
  for (const char* esperado :
       {"Remessa de Títulos Bancários", "Empresa:", "FRIGORIFICO DEMONSTRACAO LTDA",
        "Número Remessa: ", "No. Título", "Valor Abatimento", "maria ângela d'ávila", "Total",
        "12,50", "KAPRO - Sistemas Corporativos", "Pag.:", "Usuário:", "DEMO"}) {
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  }
  EXPECT_EQ(relatorio.Title, "Remessa Bancária");

  // From the list: the preview shows the current remittance.
  Digita("12345");
  ASSERT_TRUE(lista.Main_CDS.Locate("SEQUENCIAL_REMESSA", {Variant(3)}));
  ui::ModalRunner runner;
  int paginas = 0;
  std::string legenda;
  runner.Then([&](QWidget* w) {
    legenda = w->windowTitle().toStdString();
    // The page count is read while the preview is open. A window of another type would leave it at
    // 0 and fail the expectation below.
    if (auto* preview = dynamic_cast<TF_Preview*>(w)) paginas = preview->ppViewer1->PageCount();
    ui::CloseWindow(w);
  });
  lista.B_Print->Click();
  EXPECT_EQ(legenda, "Visualização");
  EXPECT_EQ(paginas, 1);
}

// The printed list at its designed widths: every caption, date and amount fits its column (no
// item had to grow over its neighbour), and a long customer name wraps whole in its column.
TEST_F(Lista, ReportColumnsHoldTheirCaptionsNamesAndAmounts) {
  const std::string nome =
      "FRIGORÍFICO E DISTRIBUIDORA DE CARNES NOBRES DO VALE DO PARAÍBA PAULISTA LTDA";
  Exec("UPDATE KAPRO_FIN.CLIENTE SET RAZAO_SOCIAL = '" + nome +
       "' WHERE CODIGO_CLIENTE = (SELECT CODIGO_CLIENTE FROM KAPRO_FIN.TITULO_RECEBER "
       "WHERE SEQUENCIAL_TITULO_RECEBER = 1003)");
  // Both titles of remittance 3 get the same amount, so the total is 2 x 9,876,543.21 =
  // 19,753,086.42, the widest figure the column has to hold here.
  Exec(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 9876543.21 WHERE SEQUENCIAL_TITULO_RECEBER "
      "IN (1002, 1003)");
  data::Query q(base.Conn.get());
  AbreRelatorioRemessa(q, 3);
  TRelatorioRemessa relatorio(q);
  ASSERT_EQ(relatorio.Prepare(), 1);
  // The designed width of each item, by name, taken from the bands before they are compared with
  // what was laid out on the page.
  std::map<std::string, double> larguras;
  for (const print::Band* faixa :
       {&relatorio.pageHeader, &relatorio.columnHeader, &relatorio.detail, &relatorio.summary})
    for (const print::ReportItem& item : faixa->items) larguras[item.name] = item.rect.width();
  bool nomeInteiro = false, total = false;
  for (const print::PageOp& op : relatorio.Pages()[0].ops) {
    // The whole name in a single item proves that nothing was cut, and the height that it took
    // more room by growing downwards.
    if (op.text == nome) nomeInteiro = op.wordWrap && op.rect.height() > 5;
    if (op.text == "19.753.086,42") total = true;
    // Items that wrap, empty ones and names not found in the four bands have no fixed width to be
    // held to.
    if (op.wordWrap || op.text.empty() || !larguras.count(op.name)) continue;
    EXPECT_DOUBLE_EQ(op.rect.width(), larguras[op.name]) << op.name << ": " << op.text;
  }
  EXPECT_TRUE(nomeInteiro);
  EXPECT_TRUE(total);
}

// Prepares remittance 1 so that sending succeeds as it stands. Each test then takes something away
// or changes the answer of the sender.
class ListaXML : public Lista {
 protected:
  // The base class constructor has already shown the form, so the settings written here are read
  // when the account is typed or the button is clicked.
  ListaXML() {
    Exec(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET GERAR_REMESSA_XML_NFE = 1, "
        "EMAIL_NOTIFICACAO = 'cobranca@banco.example', ID_AUTO_TEXTO = 5 "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = 10");
    Exec(
        "INSERT INTO KAPRO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, REMETENTE_DEFAULT) "
        "VALUES (3, 'financeiro@frigo.example')");
    Exec(
        "INSERT INTO KAPRO.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, ASSUNTO, MENSAGEM) "
        "VALUES (5, 3, 'Remessa de <DATA_REMESSA>', 'Conta <CONTA_REMESSA> ag. "
        "<AGENCIA_REMESSA>: <LISTA_ANEXO>')");
    // Remittance 1 holds title 1001, billed by invoices 1 and 2; a third NF-e is denied.
    Nfe(1, kChave1, 4711, "A", "<nfeProc>1</nfeProc>");
    Nfe(2, kChave2, 4712, "A", "<nfeProc>2</nfeProc>");
    // Nfe updates an existing invoice and does not create it, so invoice 3 is inserted first. Its
    // situation D must keep it out of the archive although it belongs to the same title.
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, SITUACAO) VALUES (3, 1, '4713', '1', 'N')");
    Exec(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (3, 1001, 3)");
    Nfe(3, "35241012345678000195550010000047131000047139", 4713, "D", "<nfeProc>3</nfeProc>");
    // Replaces the sender with one that records what it gets. The message text has to be resolved
    // inside the call, as the entity behind the tags is gone afterwards, and the fixture's
    // resposta decides success or failure.
    lista.NotificarXML = [this](const std::vector<TNotificacoes>& l) {
      enviadas = l;
      // The entity lives only while the sending runs.
      for (const TNotificacoes& n : l)
        mensagens.push_back(
            SubstituiVariavelMensagem(n.Entidade->ListaTags, n.mensagem.AsString()));
      return resposta;
    };
    Digita("12345");
    lista.Main_CDS.Locate("SEQUENCIAL_REMESSA", {Variant(1)});
  }
  // The document's key is the invoice's plus 100, so invoice 2 is document 102. The last update
  // links the two.
  void Nfe(double nota, const std::string& chave, int numero, const char* situacao,
           const std::string& xml) {
    Exec(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, CHAVE_ACESSO, "
        "NUMERO_DOCUMENTO, SERIE, SITUACAO, FORMA_EMISSAO, ARQUIVO_NFE) "
        "VALUES (:I, 1, :C, :N, '1', :S, 1, :X)",
        {Variant(nota + 100), Variant(chave), Variant(numero), Variant(situacao), Variant(xml)});
    Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = :I WHERE SEQUENCIAL_NOTA_SAIDA = :N",
         {Variant(nota + 100), Variant(nota)});
  }
  // The 1 in the name is the key of the remittance being sent.
  std::string Arquivo() const { return ambiente.tempFolder + "pasta_xml/XML_1.zip"; }

  static constexpr const char* kChave1 = "35241012345678000195550010000047111000047110";
  static constexpr const char* kChave2 = "35241012345678000195550010000047121000047125";
  std::vector<TNotificacoes> enviadas;
  std::vector<std::string> mensagens;
  bool resposta = true;
};

TEST_F(ListaXML, SendsOneArchiveEntryPerAuthorisedNfe) {
  lista.B_XMLClick();
  EXPECT_EQ(Ultima(), "Arquivo XML enviado com sucesso.");
  ASSERT_EQ(enviadas.size(), 1u);
  const TNotificacoes& n = enviadas[0];
  EXPECT_EQ(n.chave.AsString(), "1");
  EXPECT_EQ(n.tabela.AsString(), "KAPRO_FIN.REMESSA");
  EXPECT_EQ(n.remetente.AsString(), "financeiro@frigo.example");
  EXPECT_EQ(n.destinatario.AsString(), "cobranca@banco.example");
  EXPECT_EQ(n.idProcesso.AsInteger(), 3);
  EXPECT_EQ(n.codigoEmpresa.AsInteger(), 1);
  ASSERT_EQ(n.ListaAnexos.size(), 1u);
  EXPECT_EQ(n.ListaAnexos[0].nomeArquivo.AsString(), "XML_1.zip");
  EXPECT_EQ(n.ListaAnexos[0].caminhoArquivo.AsString(), Arquivo());
  // The tags of the stored text are replaced by the account, the agency and the attachment's name.
  EXPECT_EQ(mensagens, (std::vector<std::string>{"Conta 12345 ag. 3069: XML_1.zip"}));
  // Two entries, each named by its access key. The denied document is absent.
  EXPECT_EQ(LeZip(Arquivo()), (std::map<std::string, std::string>{
                                  {std::string(kChave1) + ".xml", "<nfeProc>1</nfeProc>"},
                                  {std::string(kChave2) + ".xml", "<nfeProc>2</nfeProc>"}}));
  // The progress panel is put away and its bar set back to zero once sending ends.
  EXPECT_TRUE(lista.pXML->isHidden());
  EXPECT_EQ(lista.ProgressBar1->value(), 0);

  // The archive is built again, but the sender now answers false, so the form must report the
  // failure.
  resposta = false;
  lista.B_XMLClick();
  EXPECT_EQ(Ultima(), "Erro ao enviar arquivo XML.");
}

// With all the invoices cancelled there is nothing to pack, yet the notification still goes out
// with a valid archive.
TEST_F(ListaXML, WithoutNfeTheArchiveIsEmpty) {
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C'");
  lista.B_XMLClick();
  ASSERT_EQ(enviadas.size(), 1u);
  // 22 bytes is the size of a zip's closing record alone, which is all an archive without entries
  // holds.
  EXPECT_EQ(fs::file_size(Arquivo()), 22u);
  EXPECT_TRUE(LeZip(Arquivo()).empty());
}

TEST_F(ListaXML, TheDefaultSenderQueuesTheNotification) {
  // Without a sender of its own the form falls back to the default one, which writes the
  // notification and its attachment to tables.
  lista.NotificarXML = nullptr;
  lista.B_XMLClick();
  EXPECT_EQ(Ultima(), "Arquivo XML enviado com sucesso.");
  // Just the first 11 characters are compared, the fixed text before the date in the subject.
  EXPECT_EQ(
      Valor("SELECT ASSUNTO FROM KAPRO.NOTIFICACAO WHERE CHAVE = '1'").AsString().substr(0, 11),
      "Remessa de ");
  EXPECT_EQ(Valor("SELECT NOME_ARQUIVO FROM KAPRO.NOTIFICACAO_ANEXO").AsString(), "XML_1.zip");
}

TEST_F(ListaXML, MissingSettingsStopBeforeArchiving) {
  struct Caso {
    const char* ajuste;
    const char* mensagem;
  };
  // The adjustments add up, as none is undone between cases. Each case therefore also shows the
  // order of the checks: with the earlier settings still missing, the newest one is reported. The
  // XML flag is tested first, then the recipient, then the text, and the sender last.
  const Caso casos[] = {
      {"UPDATE KAPRO.PROCESSO_NOTIFICACAO SET REMETENTE_DEFAULT = NULL",
       "Não foi informado o e-mail do rementente na tela de Processo de Notificação! Por Favor "
       "Verifique!"},
      {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET ID_AUTO_TEXTO = NULL",
       "Não foi informado o Auto Texto no cadastro de conta corrente! Por Favor Verifique!"},
      {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET EMAIL_NOTIFICACAO = NULL",
       "Não foi informado o e-mail do destinatário no cadastro de conta corrente! Por Favor "
       "Verifique!"},
      {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET GERAR_REMESSA_XML_NFE = NULL",
       "A conta corrente não está parametrizada para enviar e-mail! Verifique no cadastro de "
       "conta corrente, aba Impressão Boleto / Cobrança Eletrônica, sub-aba Remessa! Por Favor "
       "Verifique!"},
  };
  for (const Caso& c : casos) {
    Exec(c.ajuste);
    lista.B_XMLClick();
    EXPECT_EQ(Ultima(), c.mensagem);
    EXPECT_EQ(dialogos.Messages().back().caption, ".:: Erro ::.");
  }
  EXPECT_TRUE(enviadas.empty());
  // The checks come before any packing, so no archive may be found on disk.
  EXPECT_FALSE(fs::exists(Arquivo()));
}

TEST_F(ListaXML, StoredErrorTextOrBadAccessKeyIsRefused) {
  struct Caso {
    const char* ajuste;
    const char* mensagem;
  };
  // Both cases change document 102, invoice 4712. The second also replaces the error text left by
  // the first with plain XML, so that the access key is the one thing still wrong.
  const Caso casos[] = {
      {"UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = 'java.lang.Exception: timeout' "
       "WHERE ID_NOTA_FISCAL = 102",
       "Problemas ao exportar XML!\rErro ao recuperar xml da nota: 4712, Série: 1. Verifique se "
       "a mesma se encontra mesmo Autorizada e na base de dados do eDoc! Erro:  "
       "java.lang.Exception: timeout"},
      {"UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = '<x/>', CHAVE_ACESSO = '../../evil' "
       "WHERE ID_NOTA_FISCAL = 102",
       "Problemas ao exportar XML!\rChave de acesso inválida na nota: 4712, Série: 1. A chave "
       "deve ter 44 dígitos."},
  };
  for (const Caso& c : casos) {
    Exec(c.ajuste);
    // The message is shown and the exception goes on to the caller, so both are checked.
    EXPECT_THROW(lista.B_XMLClick(), Exception);
    EXPECT_EQ(Ultima(), c.mensagem);
    // The panel must be hidden on the way out by exception as well as after a normal end.
    EXPECT_TRUE(lista.pXML->isHidden());
  }
  EXPECT_TRUE(enviadas.empty());
  // Taken as a file name inside pasta_xml, the key ../../evil would climb two folders, past tmp,
  // to the base's own folder, so that is where the file is looked for.
  EXPECT_FALSE(fs::exists(fs::path(ambiente.tempFolder).parent_path().parent_path() / "evil.xml"));
}

}  // namespace
}  // namespace kapro
