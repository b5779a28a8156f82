// "Detalhe Nota Faturada" over the demo's load list 3407 (invoice 340701 with boleto titles of
// the banks 001, 237 and 104): the pre-printed run through each bank's own routine, the plain
// paper run with its ranges, the outside component's account and document, and the refusals.
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "billing/faturamento/U_Nota_Faturada_Detalhe_Impressao.h"
#include "boleto/issuing/U_MensagemNossoNumero.h"
#include "framework/app/exports.h"
#include "framework/app/rotinas_configuradas.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/db/fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

using faturamento::TF_Nota_Faturada_Detalhe_Impressao;

// What the pre-printed test routine received: per call, the titles of its data set.
std::vector<std::vector<double>> chamadas;
// Opens the data set itself and walks it from the first row to the last, so the order of the
// recorded titles is the order of the rows.
void BoletoTeste(data::DataSet** boletos, print::TRDprint** rd) {
  ASSERT_NE(*rd, nullptr);
  data::DataSet& q = **boletos;
  q.Open();
  std::vector<double> titulos;
  for (q.First(); !q.Eof(); q.Next())
    titulos.push_back(q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat());
  // Pushed even when the data set has no rows, so an empty call still shows up as an empty list.
  chamadas.push_back(titulos);
}
// The cast to void* drops the signature, so the compiler no longer checks BoletoTeste's parameters
// against those the caller uses; a change there must be made by hand here too.
const ExportEntry kRotinas[] = {{"ex_boleto_teste", reinterpret_cast<void*>(&BoletoTeste)}};
// Registers the name during static initialisation, before a test runs. The tests write the same
// name into BANCO.PROCEDURE_IMPRIME_BOLETO, so the spellings must agree.
const RegistraRotinaConfigurada kRotina(TipoRotina::BoletoBanco, "ex_boleto_teste");

// The simulated outside component: the accounts it was asked to print.
std::vector<ContaCorrenteExterna> contas;
class ComponenteSimulado : public IComponenteBoletoExterno {
 public:
  // Length of the number mask. The tests' 9941 has 4 characters, fewer than 10, which is what
  // makes CalculaDacNossoNumero true in the document.
  int MascaraNossoNumero(const ContaCorrenteExterna&) override { return 10; }
  // Stores a copy in a file-level list, so the account can be checked after the component and the
  // caller's object are gone.
  void ImprimeBoletosSemPreview(const ContaCorrenteExterna& c) override { contas.push_back(c); }
};
// A plain function without captures, as the factory is installed by its address; that is also why
// the accounts go to a file-level list and not to the fixture.
std::unique_ptr<IComponenteBoletoExterno> CriaSimulado() {
  return std::make_unique<ComponenteSimulado>();
}

// Prepares a database in which bank 001 is close to its range end, and collects what the run
// produces in three places: message boxes in dialogs_, range warnings in faixa_ and laser boletos
// in impressos_.
class NotaFaturadaImpressao : public DatabaseTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    DatabaseTest::SetUp();
    // SetUp runs for each test, but the static local makes the registration happen once per
    // process. The comma expression only supplies a value to initialise it with.
    static const bool registrado = (RegisterExports(kRotinas), true);
    (void)registrado;
    // Both lists outlive the fixture, so entries of an earlier test would otherwise be counted in
    // this one.
    chamadas.clear();
    contas.clear();
    // Takes the clock from the database, so the forms' current time agrees with the SYSDATE used
    // in the inserted rows.
    ambiente_.now = conn().SysDate();
    env_ = std::make_unique<ui::ScopedEnvironment>(ambiente_);
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
    // The range warnings, read and closed.
    runner_ = std::make_unique<ui::ModalRunner>();
    // Answers the windows that no test step was queued for. A window of another type is recorded
    // as "?", which fails the comparison of texts, and is still closed so that the run can go on.
    runner_->SetFallback([this](QWidget* w) {
      auto* f = dynamic_cast<TF_MensagemNossoNumero*>(w);
      faixa_.push_back(f ? f->lblMensagem->text().toStdString() : "?");
      ui::CloseWindow(w);
    });
    // Bank 001 numbers per account: 3001 is two numbers from its range end.
    Exec(
        "UPDATE KAPRO_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = 'C', NOME = 'BANCO DO BRASIL' "
        "WHERE CODIGO_BANCO = 1");
    Exec(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NUMERO_CONTA = '12345', DIGITO = '6', "
        "NOME_CONTA_CORRENTE = 'Conta BB', NOSSO_NUMERO_INI = 1, NOSSO_NUMERO_FIM = 10, "
        "NOSSO_NUMERO_ATUAL = 8, PREFIXO_BOLETO = '1234567', FLAG_MENSAGEM = 0 "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = 3001");
    // The accounts' boletos homologated for their species.
    int h = 9390;
    // The rows get the ids 9391 to 9394, as h is raised before use. The last pair belongs to
    // account 9390, which exists only in tests that call TituloComponente, so this row is written
    // ahead of its account.
    for (auto [conta, especie] : {std::pair{3001, 3001}, {3002, 3002}, {3005, 3005}, {9390, 9001}})
      conn().ExecSQL(
          "INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
          "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, HOMOLOGADO) VALUES (:H, :C, :E, '1')",
          {Variant(++h), Variant(conta), Variant(especie)});
    // Makes sure company 1 has a parameter row, without touching one that is there. The tests
    // change it with UPDATE, which would silently change nothing if the row were missing.
    Exec(
        "INSERT INTO KAPRO_FIN.PARAMETROS (CODIGO_EMPRESA) SELECT 1 FROM DUAL WHERE NOT EXISTS "
        "(SELECT 1 FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1)");
  }
  void TearDown() override {
    // The factory is global to the process. Left installed, it would send titles of the next test
    // to the simulated component, and the run without a component depends on there being none.
    DefineFabricaComponenteBoletoExterno(nullptr);
    // Released in the reverse order of SetUp, and before the database goes.
    runner_.reset();
    dialogos_.reset();
    env_.reset();
    DatabaseTest::TearDown();
  }
  void Exec(const std::string& sql) { conn().ExecSQL(sql); }
  // Null and empty both come back as "", so a title without a bank number is checked by comparing
  // with "".
  std::string Texto(const std::string& sql) {
    const Variant v = conn().SelectValue(sql);
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }
  // The dialog as the billed-invoice list opens it for load list 3407, shown.
  std::unique_ptr<TF_Nota_Faturada_Detalhe_Impressao> Dialogo() {
    std::unique_ptr<TF_Nota_Faturada_Detalhe_Impressao> d(
        ui::CreateForm<TF_Nota_Faturada_Detalhe_Impressao>(conn()));
    d->Empresa = 1;
    d->Prepara(3407, false);
    d->FormShow();
    // Takes the place of the laser output: each boleto lands in impressos_. The lambda captures
    // the fixture, so the dialog must not outlive the test.
    d->Laser.Saida = [this](TbkTitulo& t) { impressos_.push_back(t); };
    return d;
  }
  std::vector<std::string> Textos() const {
    std::vector<std::string> t;
    for (const ui::MessageRequest& m : dialogs_.Messages()) t.push_back(m.text);
    return t;
  }
  // A second bank-001 title of the invoice, on an account flagged for the outside component.
  void TituloComponente() {
    // The account's counter stands at 40 with prefix 99, so its next title gets 41 and the number
    // 9941. The observation repeats one placeholder and ends with the rebate one, to exercise the
    // replacement of both.
    Exec(
        "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
        "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME_CONTA_CORRENTE, "
        "CODIGO_CEDENTE, DIGITO_CEDENTE, UTILIZA_COBREBEMX, NOSSO_NUMERO_ATUAL, PREFIXO_BOLETO, "
        "OBSERVACAO_BOLETO) VALUES (9390, 1, 1, 3001, '777', '1', 'BB Componente', '4455', '6', "
        "1, 40, '99', 'NF <numero nota> <numero nota><valor abatimento>')");
    // Species 9001 on account 9390 matches the last homologation row of SetUp; both have to change
    // together.
    Exec(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, MORA_DIARIA, MULTA) "
        "VALUES (340714, 1, 5003, '9005/04', 'DM', 9001, 1, 9390, TRUNC(SYSDATE), "
        "TO_DATE('31/05/2027', 'DD/MM/YYYY'), 50.00, 0.02, 2)");
    // Ties the title to invoice 340701, since the dialog starts from invoices and not from titles.
    Exec(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) "
        "VALUES (340714, 340714, 340701, 340701)");
  }

  // ambiente_ and dialogs_ are declared before the scoped objects that are given them, so they are
  // destroyed after them.
  ui::FixedEnvironment ambiente_;
  std::unique_ptr<ui::ScopedEnvironment> env_;
  // A test may assign a fresh RecordingDialogs here to forget earlier messages; the object stays
  // the same one, so dialogos_ needs no renewal.
  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
  std::unique_ptr<ui::ModalRunner> runner_;
  std::vector<std::string> faixa_;
  std::vector<TbkTitulo> impressos_;
};

// The suggestion is the company's last number for the bank plus one: 41 on title 340711 gives 42.
// Had the other company's 9000 counted, it would have been 9001.
TEST_F(NotaFaturadaImpressao, ListsTheInvoicePerTitleBankAndSuggestsTheFirstNumber) {
  Exec(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '00000000041' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 340711");
  // Another company's later 11-digit number of the same bank is not the series.
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, CODIGO_BANCO, NUMERO_TITULO_BANCO, VALOR, "
      "DATA_EMISSAO, DATA_VENCIMENTO) VALUES (9399, 2, 5003, 'X', 'DM', 1, '00000009000', 1, "
      "SYSDATE, SYSDATE)");
  auto d = Dialogo();
  EXPECT_EQ(d->Q_Nota.RecordCount(), 3);  // one row per bank of its titles
  // All three rows start out selected, which the runs in the other tests build on.
  EXPECT_EQ(d->DBGrid1->SelectedPositions().size(), 3u);
  EXPECT_EQ(d->CurrencyEdit1->Text(), "1");
  EXPECT_TRUE(d->b_imprime->isEnabled());
  EXPECT_FALSE(d->B_ImpressaoLaser->isVisible());
  EXPECT_EQ(d->boleto_1->Text(), "42");
  EXPECT_EQ(d->boleto_2->Text(), "42");
  EXPECT_FALSE(d->RadiveDateTimeEdit1->isEnabled());

  // Opens a second dialog after the change, because the choice between the two print buttons is
  // checked as it stands on opening.
  Exec("UPDATE KAPRO_FIN.PARAMETROS SET IMPRIME_BOLETO_LASER = 1 WHERE CODIGO_EMPRESA = 1");
  auto laser = Dialogo();
  EXPECT_FALSE(laser->b_imprime->isEnabled());
  // isHidden looks at the button's own flag, whereas isVisible would also need its parent windows
  // to be shown.
  EXPECT_FALSE(laser->B_ImpressaoLaser->isHidden());
  EXPECT_EQ(laser->boleto_1->Text(), "0");
  EXPECT_FALSE(laser->boleto_1->isEnabled());
}

// Two banks share the test routine and the third names one that is not exported, so a single run
// shows both the split by bank and the failure.
TEST_F(NotaFaturadaImpressao, PrePrintedRunCallsEachInvoicesOwnBanksRoutine) {
  Exec(
      "UPDATE KAPRO_FIN.BANCO SET PROCEDURE_IMPRIME_BOLETO = 'ex_boleto_teste' "
      "WHERE CODIGO_BANCO IN (1, 237)");
  Exec(
      "UPDATE KAPRO_FIN.BANCO SET PROCEDURE_IMPRIME_BOLETO = 'ex_nao_exportado' "
      "WHERE CODIGO_BANCO = 104");
  auto d = Dialogo();
  // With 0 as the bank the run goes through the banks of the selected invoices instead of a single
  // one.
  d->CurrencyEdit1->SetText("0");
  // The first number is typed twice, and the run goes ahead only if both entries agree; the value
  // 500 itself is not checked.
  d->boleto_1->SetText("500");
  d->boleto_2->SetText("500");
  ASSERT_EQ(d->DBGrid1->SelectedPositions().size(), 3u);
  d->b_imprimeClick();
  // Bank 1, then 237 with their own titles; 104's routine is missing: its message, the run ends.
  EXPECT_EQ(chamadas, (std::vector<std::vector<double>>{{340711}, {340712}}));
  // One message in all: the two banks that printed say nothing.
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text,
            "Não foi possível executar a impressão de boletos do banco");
  EXPECT_EQ(dialogs_.Messages()[0].caption, "Erro na impressão");
  EXPECT_EQ(dialogs_.Messages()[0].icon, ui::MsgIcon::Warning);
  // A typed bank prints only its titles.
  chamadas.clear();
  // Called here and in the later tests before a dialog is run a second time.
  d->CheckBox1Click();
  d->CurrencyEdit1->SetText("237");
  d->b_imprimeClick();
  EXPECT_EQ(chamadas, (std::vector<std::vector<double>>{{340712}}));
}

TEST_F(NotaFaturadaImpressao, RefusalsOfBothRuns) {
  // One row per refusal: what is typed, which of the two buttons is pressed, the company's branch
  // and the expected text. The laser rows leave both numbers empty, as that run draws its own.
  struct Caso {
    const char* banco;
    const char* primeiro;
    const char* confirmacao;
    bool laser;
    const char* ramo;
    const char* mensagem;
  } casos[] = {
      {"1", "0", "0", false, "OUTR", "Digite o número do primeiro boleto!"},
      {"1", "12", "13", false, "OUTR", "Número do boleto não confere! Digite novamente!"},
      {"1", "123456789012", "123456789012", false, "FRIG", "Número de Boleto inválido!"},
      {"0", "", "", true, "OUTR", "Não é possível imprimir os boletos para o banco 000!!!"},
      {"341", "", "", true, "OUTR", "Não há boletos a serem impressos para este banco!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    // Written before the dialog is created, so each case opens under its own branch.
    Exec(std::string("UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = '") + c.ramo +
         "' WHERE CODIGO_EMPRESA = 1");
    dialogs_ = ui::RecordingDialogs();
    auto d = Dialogo();
    d->CurrencyEdit1->SetText(c.banco);
    d->boleto_1->SetText(c.primeiro);
    d->boleto_2->SetText(c.confirmacao);
    if (c.laser)
      d->B_ImpressaoLaserClick();
    else
      d->b_imprimeClick();
    // Compares the whole list, so a second message after the refusal would fail as well as a wrong
    // one.
    EXPECT_EQ(Textos(), std::vector<std::string>{c.mensagem});
    EXPECT_TRUE(chamadas.empty());
    EXPECT_TRUE(impressos_.empty());
  }
  // 12 digits pass for other branches.
  Exec("UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'OUTR' WHERE CODIGO_EMPRESA = 1");
  Exec(
      "UPDATE KAPRO_FIN.BANCO SET PROCEDURE_IMPRIME_BOLETO = 'ex_boleto_teste' "
      "WHERE CODIGO_BANCO = 1");
  auto d = Dialogo();
  // The same 12 digits that branch FRIG refuses. The bank is left at the suggested 1, so the
  // routine is called once.
  d->boleto_1->SetText("123456789012");
  d->boleto_2->SetText("123456789012");
  d->b_imprimeClick();
  EXPECT_EQ(chamadas.size(), 1u);
  // Nothing selected: the laser run asks for a selection.
  dialogs_ = ui::RecordingDialogs();
  d->DBGrid1->clearSelection();
  d->B_ImpressaoLaserClick();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text, "Selecione alguma Nota para poder imprimir o boleto!!!");
  EXPECT_EQ(dialogs_.Messages()[0].caption, ".:: Advertência ::.");
}

// Runs the same dialog twice: first with numbers left and no component, then with the range used
// up and a component installed. The second half relies on the number that the first half stored
// for 340714.
TEST_F(NotaFaturadaImpressao,
       LaserRunNumbersAtTheRangeEndAndPrintsComponentTitlesWithoutComponent) {
  TituloComponente();
  auto d = Dialogo();
  // A reference to the fixture's list, so clearing it below also empties what the fallback writes
  // to.
  std::vector<std::string>& faixa = faixa_;
  d->B_ImpressaoLaserClick();
  // 340711 takes 9 (the next, 10, is the range end: the range-ended text, printed all the same).
  // No component installed: 340714 is printed by the boleto model as the others, with 41 of its
  // account's range after the prefix 99.
  ASSERT_EQ(impressos_.size(), 2u);
  // Prefix 1234567 followed by the drawn number 9 written as 09.
  EXPECT_EQ(impressos_[0].NossoNumero, "123456709");
  // 14 characters is the length of a CNPJ without punctuation.
  EXPECT_EQ(impressos_[0].Sacado.NumeroCPFCGC.size(), 14u);
  EXPECT_EQ(impressos_[1].NossoNumero, "9941");
  EXPECT_EQ(impressos_[1].ValorDocumento, Currency::FromDouble(50));
  EXPECT_EQ(faixa, std::vector<std::string>{
                       "A faixa de nosso-número da conta corrente 12345-6(Conta BB) acabou!\n"
                       "Nosso-Número: \n Atual  -> 10\n Limite -> 10\n\nEntre em contato com o "
                       "Banco BANCO DO BRASIL, para obter uma nova faixa."});
  EXPECT_TRUE(Textos().empty());
  EXPECT_TRUE(d->Laser.Recusas().empty());
  // The drawn number is stored on the title, not just printed.
  EXPECT_EQ(Texto("SELECT NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 340714"),
            "9941");

  // The range is now used up: 340711 again without its number is refused; with a component
  // installed 340714 goes to it.
  Exec(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 340711");
  Exec(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NOSSO_NUMERO_ATUAL = 10 "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = 3001");
  DefineFabricaComponenteBoletoExterno(&CriaSimulado);
  // Needed along with the factory: without an image folder the component run stops before it hands
  // anything over.
  Exec(
      "UPDATE KAPRO_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = '/cbx' WHERE CODIGO_EMPRESA = "
      "1");
  impressos_.clear();
  faixa.clear();
  d->CheckBox1Click();
  d->B_ImpressaoLaserClick();
  EXPECT_TRUE(impressos_.empty());
  ASSERT_FALSE(faixa.empty());
  // The text has 67 characters, but ú takes two bytes in UTF-8, so the cut is at 68. The counter
  // values that follow are left out of the comparison.
  EXPECT_EQ(faixa.front().substr(0, 68),
            "A faixa de nosso-número da conta corrente 12345-6(Conta BB) acabou!");
  EXPECT_EQ(Texto("SELECT NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 340711"),
            "");
  // The refusal of 340711 does not stop the run: 340714 still reaches the component. It keeps the
  // 9941 of the first run and draws no 42.
  ASSERT_EQ(contas.size(), 1u);
  EXPECT_EQ(contas[0].DocumentosCobranca.at(0).NossoNumero, "9941");
}

// Follows one title from the database rows to the account and document given to the component,
// then changes the fine's method, the bank's receipt and the folder and looks at what differs.
TEST_F(NotaFaturadaImpressao, ComponentAccountAndDocumentOfATitle) {
  TituloComponente();
  DefineFabricaComponenteBoletoExterno(&CriaSimulado);
  Exec(
      "UPDATE KAPRO_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = 'C:\\cbx' "
      "WHERE CODIGO_EMPRESA = 1");
  Exec(
      "UPDATE KAPRO_FIS.EMPRESA SET EMAIL_FINANCEIRO = 'financeiro@empresa.com.br' "
      "WHERE CODIGO_EMPRESA = 1");
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MORA = 'metodo_c', CALCULO_MULTA = 'METODO_B'");
  auto d = Dialogo();
  d->B_ImpressaoLaserClick();
  ASSERT_EQ(contas.size(), 1u);
  const ContaCorrenteExterna& c = contas[0];
  EXPECT_EQ(c.CodigoAgencia, "1234-3");
  // Number and check digit are joined with a hyphen: 777 and 1.
  EXPECT_EQ(c.NumeroContaCorrente, "777-1");
  // The stored folder C:\cbx has no closing backslash; one is added, so that file names such as
  // the banner's can be appended directly.
  EXPECT_EQ(c.PadroesBoletoImpresso.CaminhoImagensCodigoBarras, "C:\\cbx\\");
  EXPECT_EQ(c.PadroesBoletoImpresso.ArquivoLogotipo, "C:\\cbx\\BannerCBX.gif");
  EXPECT_EQ(c.PadroesBoletoImpresso.LayoutBoleto, "CarnetReciboTopo");
  EXPECT_EQ(c.PadroesBoletoImpresso.MargemSuperior, 3);
  EXPECT_EQ(c.PadroesBoletoEmail.PadroesEmail.EmailFrom.Endereco, "financeiro@empresa.com.br");
  EXPECT_EQ(c.PadroesBoletoEmail.PadroesEmail.Assunto, "Boleto de Cobrança");
  // These three are not taken from the account's counter, which stood at 40; the number drawn for
  // the title travels in the document's NossoNumero.
  EXPECT_EQ(std::vector<std::string>({c.InicioNossoNumero, c.FimNossoNumero, c.ProximoNossoNumero}),
            std::vector<std::string>({"1", "4", "2"}));
  ASSERT_EQ(c.DocumentosCobranca.size(), 1u);
  const DocumentoCobrancaExterno& doc = c.DocumentosCobranca[0];
  EXPECT_EQ(doc.NumeroDocumento, "9005/04");
  // The payer's registration goes into one of two fields and the other stays empty; here it is a
  // CNPJ.
  EXPECT_TRUE(doc.CPFSacado.empty());
  EXPECT_FALSE(doc.CNPJSacado.empty());
  EXPECT_EQ(doc.DataVencimento, "31/05/2027");
  EXPECT_DOUBLE_EQ(doc.ValorDocumento, 50);
  // Interest under metodo_c: the title's 0,02 as a percentage only; the fine under METODO_B: the
  // title's 2 as a percentage only.
  EXPECT_EQ(doc.PercentualJurosDiaAtraso, 0.02);
  // Rate and amount are separate optionals, and the one that does not apply stays unset rather
  // than zero.
  EXPECT_FALSE(doc.ValorJurosDiaAtraso.has_value());
  EXPECT_EQ(doc.PercentualMultaAtraso, 2.0);
  EXPECT_FALSE(doc.valorMultaAtraso.has_value());
  EXPECT_DOUBLE_EQ(doc.ValorDesconto, 0);
  // A placeholder written twice is replaced twice; no rebate gives no rebate text.
  EXPECT_EQ(doc.PadroesBoleto.InstrucoesCaixa, "NF 9005 9005");
  // Prefix 99 and the account's next number, 41.
  EXPECT_EQ(doc.NossoNumero, "9941");
  EXPECT_TRUE(doc.CalculaDacNossoNumero);  // shorter than the mask
  ASSERT_EQ(doc.EnderecosEmailSacado.size(), 1u);
  EXPECT_EQ(doc.EnderecosEmailSacado[0].Nome, doc.NomeSacado);

  // The fine under metodo_c: the title's 2 is an amount.
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MULTA = 'metodo_c'");
  // The title is unchanged; the setting alone moves its 2 from the percentage to the amount.
  contas.clear();
  Dialogo()->B_ImpressaoLaserClick();
  ASSERT_EQ(contas.size(), 1u);
  EXPECT_EQ(contas[0].DocumentosCobranca.at(0).valorMultaAtraso, 2.0);
  EXPECT_FALSE(contas[0].DocumentosCobranca.at(0).PercentualMultaAtraso.has_value());

  // A bank with its own receipt HTML; a folder stored with its backslash keeps one.
  Exec("UPDATE KAPRO_FIN.BANCO SET HTML_BOLETO_COBREBEMX = '<html/>' WHERE CODIGO_BANCO = 1");
  Exec(
      "UPDATE KAPRO_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = 'C:\\cbx\\' "
      "WHERE CODIGO_EMPRESA = 1");
  contas.clear();
  // This dialog was opened before the bank and the folder were changed, so the checks below also
  // show that both are read at each run and not kept from opening.
  d->CheckBox1Click();
  d->B_ImpressaoLaserClick();
  ASSERT_EQ(contas.size(), 1u);
  EXPECT_EQ(contas[0].PadroesBoletoImpresso.LayoutBoleto, "PadraoReciboPersonalizado");
  EXPECT_EQ(contas[0].PadroesBoletoImpresso.HTMLReciboPersonalizado, "<html/>");
  // The stored value already ends in a backslash and gets no second one.
  EXPECT_EQ(contas[0].PadroesBoletoImpresso.CaminhoImagensCodigoBarras, "C:\\cbx\\");
}

// Both cases show a message and then end the run with EAbort, before the component receives an
// account.
TEST_F(NotaFaturadaImpressao, ComponentStopsTheRunWithoutImageFolderOrNossoNumero) {
  TituloComponente();
  DefineFabricaComponenteBoletoExterno(&CriaSimulado);
  auto d = Dialogo();
  // No image folder has been set at this point.
  EXPECT_THROW(d->B_ImpressaoLaserClick(), EAbort);
  EXPECT_EQ(Textos().back(),
            "É necessário informar o caminho das imagens nos Parâmetros Financeiro! ");
  EXPECT_TRUE(contas.empty());

  Exec(
      "UPDATE KAPRO_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = '/cbx' WHERE CODIGO_EMPRESA = "
      "1");
  // Zeros alone count as no number. The folder is set just above, so the run gets past the first
  // check and reaches this one.
  Exec(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '0000' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 340714");
  d->CheckBox1Click();
  EXPECT_THROW(d->B_ImpressaoLaserClick(), EAbort);
  EXPECT_EQ(Textos().back(), "Nosso Número em branco ou Inválido (0000)");
  EXPECT_TRUE(contas.empty());
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Here the range and its counter sit on the bank row, not on the account, so the warning names no
// account. Each bank goes through the last usable number and then the refusal.
TEST_F(NotaFaturadaImpressao, RangesOfBanksNumberedAsAWhole) {
  for (const char* banco : {"237", "104"}) {
    SCOPED_TRACE(banco);
    // Each bank has one title on the invoice: 340712 for 237 and 340713 for 104.
    const std::string titulo = std::string(banco) == "237" ? "340712" : "340713";
    Exec(std::string("UPDATE KAPRO_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = 'B', NOME = 'BANCO ") +
         banco +
         "', NOSSO_NUMERO_INI = 1, NOSSO_NUMERO_FIM = 10, NOSSO_NUMERO_ATUAL = 8, "
         "FLAG_MENSAGEM = 0 WHERE CODIGO_BANCO = " +
         banco);
    // The warning is cut around the current number, the part that differs between the two runs: 10
    // in the first, 11 in the second.
    const std::string resto = std::string("\nNosso-Número: \n Atual  -> ");
    const std::string fim = std::string("\n Limite -> 10\n\nEntre em contato com o Banco BANCO ") +
                            banco + ", para obter uma nova faixa.";
    // The title takes 9; the next, 10, is the range end: printed, with the range-ended text.
    auto d = Dialogo();
    // Limits the run to this bank; the dialog opens with bank 1 suggested, whose own range would
    // add a warning.
    d->CurrencyEdit1->SetText(banco);
    // The second bank would otherwise find the first one's entries here.
    faixa_.clear();
    impressos_.clear();
    d->B_ImpressaoLaserClick();
    EXPECT_EQ(impressos_.size(), 1u);
    EXPECT_EQ(faixa_,
              std::vector<std::string>{"A faixa de nosso-número acabou!" + resto + "10" + fim});
    // The counter keeps the number just used, 9, while the warning shows the one after it, 10.
    EXPECT_EQ(Texto("SELECT NOSSO_NUMERO_ATUAL FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = " +
                    std::string(banco)),
              "9");
    // Used up: the title is refused with the same text and keeps no number.
    Exec("UPDATE KAPRO_FIN.BANCO SET NOSSO_NUMERO_ATUAL = 10 WHERE CODIGO_BANCO = " +
         std::string(banco));
    // The title has to lose its 9, because a title that already has a number keeps it and would
    // not draw from the range.
    Exec(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL "
        "WHERE SEQUENCIAL_TITULO_RECEBER = " +
        titulo);
    faixa_.clear();
    impressos_.clear();
    d->CheckBox1Click();
    d->B_ImpressaoLaserClick();
    EXPECT_TRUE(impressos_.empty());
    // The counter at 10 gives 11 as the next number, beyond the limit of 10, so the title is
    // refused instead of printed with a warning.
    EXPECT_EQ(faixa_,
              std::vector<std::string>{"A faixa de nosso-número acabou!" + resto + "11" + fim});
    EXPECT_EQ(Texto("SELECT NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = " +
                    titulo),
              "");
  }
}

}  // namespace
}  // namespace kapro
