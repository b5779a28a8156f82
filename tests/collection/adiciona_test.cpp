#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"
#include "collection/remittance/acoes_remessa.h"
#include "core/datetime.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/base_cobranca.h"

namespace kapro {
namespace {

// Remittance 20 (Sicoob, account 10, 20/12/2026) starts empty. Pending instructions:
// 101 abatement of 1001 (19/12), 102 due-date change of 1002 (18/12), 103 write-off of the
// Banco do Brasil title 2001, 104 registration of 1003, whose local company is 2. Title 1001
// has an invoice with an authorised NF-e; 1002 has no invoice.
class Adiciona : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "adiciona_test";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    for (const char* sql : {
             "UPDATE KAPRO_FIN.ESPECIE_TITULO SET REMESSA_BANCARIA = 1",
             "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_INDICE = 1, CODIGO_EMPRESA_LOCAL = 1",
             "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_EMPRESA_LOCAL = 2 "
             "WHERE SEQUENCIAL_TITULO_RECEBER = 1003",
             "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
             "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) "
             "VALUES (20, 1, 756, 10, TO_DATE('20/12/2026', 'DD/MM/YYYY'), 30)",
         }) {
      base.Conn->ExecSQL(sql);
    }
    Pendente(101, 4, 1001, "19/12/2026");
    Pendente(102, 6, 1002, "18/12/2026");
    Pendente(103, 2, 2001, "19/12/2026");
    Pendente(104, 1, 1003, "19/12/2026");
    // Title 1001 bills two invoices; the first has an authorised NF-e, the second none.
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO) "
        "VALUES (80, 'A', 1)");
    base.Conn->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = 80 WHERE SEQUENCIAL_NOTA_SAIDA = 1");
  }
  void Pendente(int seq, int instrucao, int titulo, const std::string& data) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
        "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) "
        "VALUES (:S, :I, :T, TO_DATE(:D, 'DD/MM/YYYY'))",
        {Variant(seq), Variant(instrucao), Variant(titulo), Variant(data)});
  }
  // A later abatement change on title 1001, itself never sent.
  void AbatimentoPosterior() {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
        "GERA_REMESSA, ATUALIZA_TITULO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO) "
        "VALUES (7, 'Alteração de Abatimento', 0, 1, 'A', 'A')");
    Pendente(105, 7, 1001, "20/12/2026");
  }
  // The instructions now in the remittance, by key.
  std::vector<int> Na(double remessa) {
    auto st = base.Conn->Prepare(
        "SELECT SEQUENCIAL_INSTRUCAO_RECEBER FROM KAPRO_FIN.INSTRUCAO_TITULO "
        "WHERE SEQUENCIAL_REMESSA = :R ORDER BY 1");
    st->SetParam("R", Variant(remessa));
    st->Execute();
    std::vector<int> r;
    while (st->Next()) r.push_back(static_cast<int>(st->AsFloat(0)));
    return r;
  }

  teste::BaseCobranca base;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
};

// The insert command of the detail form opens the dialog, which fills the bank and company
// keys; OK takes the pending instructions of the bank and company, and the grid reloads.
TEST_F(Adiciona, DetailInsertCommandAddsAllPendingOfTheBankAndCompany) {
  AbatimentoPosterior();
  TF_ArquivoRemessaDetalhe detalhe(*base.Conn, 20);
  ASSERT_TRUE(detalhe.b_Adiciona->isEnabled());
  ui::ModalRunner runner;
  std::string legenda;
  runner.Then([&](QWidget* w) {
    legenda = w->windowTitle().toStdString();
    auto* dialogo = dynamic_cast<TF_ArquivoRemessaDetalheAdiciona*>(w);
    ASSERT_NE(dialogo, nullptr);
    EXPECT_TRUE(dialogo->cxRadioButton1->isChecked());
    EXPECT_FALSE(dialogo->Edit2->isEnabled());
    dialogo->B_OK->Click();
  });
  detalhe.b_Adiciona->Click();
  EXPECT_EQ(legenda, "Adicionar Instruções na Remessa");
  EXPECT_EQ(runner.Unscripted(), 0);
  // 101 is superseded by the later abatement change; 103 and 104 belong elsewhere.
  EXPECT_EQ(Na(20), std::vector<int>{102});
  EXPECT_EQ(Na(1), std::vector<int>{1});
  EXPECT_EQ(detalhe.Q_InstrucaoTitulo.RecordCount(), 1);
  EXPECT_EQ(
      base.Conn->SelectValue("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1").AsFloat(),
      756);
  EXPECT_EQ(
      base.Conn->SelectValue("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2").AsFloat(), 1);
}

// A choice that no pending instruction meets says so, and the dialog stays open for another
// choice; OK then takes what the other choice finds.
TEST_F(Adiciona, AChoiceNothingMeetsIsToldAndTheDialogStaysOpen) {
  TF_ArquivoRemessaDetalhe detalhe(*base.Conn, 20);
  ui::ModalRunner runner;
  bool aberto = false;
  runner.Then([&](QWidget* w) {
    auto* dialogo = dynamic_cast<TF_ArquivoRemessaDetalheAdiciona*>(w);
    ASSERT_NE(dialogo, nullptr);
    dialogo->cxRadioButton3->click();
    dialogo->Edit2->setFocus();
    dialogo->Edit2->SetText("999999");
    dialogo->B_OK->Click();
    aberto = dialogo->isVisible();
    dialogo->cxRadioButton1->click();
    dialogo->B_OK->Click();
  });
  detalhe.b_Adiciona->Click();
  EXPECT_EQ(runner.Unscripted(), 0);
  ASSERT_FALSE(dialogos.Messages().empty());
  EXPECT_EQ(dialogos.Messages().front().text,
            "Nenhuma instrução pendente atende à seleção; nada foi incluído na remessa.\n"
            "Entram na remessa as instruções ainda não enviadas de títulos do banco, da empresa e "
            "da conta da remessa, com boleto emitido (quando a carteira imprime boleto) e NF-e "
            "autorizada.");
  EXPECT_TRUE(aberto);
  EXPECT_EQ(Na(20), (std::vector<int>{101, 102}));
  EXPECT_EQ(detalhe.Q_InstrucaoTitulo.RecordCount(), 2);
}

// Only instructions generated between the two days (from midnight to midnight) qualify; a
// later abatement change does not hold them back here.
TEST_F(Adiciona, DateRangeTakesTheInstructionsOfThoseDays) {
  AbatimentoPosterior();
  Pendente(106, 1, 1002, "19/12/2026");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET DATA = :D WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 106",
      {Variant(EncodeDate(2026, 12, 19) + 0.5)});
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  dialogo.cxRadioButton2->setChecked(true);
  EXPECT_TRUE(dialogo.cxDateEdit1->isEnabled());
  dialogo.cxDateEdit1->SetText("19/12/2026");
  dialogo.cxDateEdit2->SetText("19/12/2026");
  dialogo.B_OK->Click();
  // 106 was generated at noon, 102 the day before.
  EXPECT_EQ(Na(20), std::vector<int>{101});
}

// A remittance generated after the dialog opened (by another workstation) takes nothing: the
// instructions stay pending, to be sent in another remittance.
TEST_F(Adiciona, AGeneratedRemittanceTakesNoInstructions) {
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = TO_DATE('21/12/2026', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_REMESSA = 20");
  dialogo.B_OK->Click();
  EXPECT_TRUE(Na(20).empty());
  ASSERT_FALSE(dialogos.Messages().empty());
  EXPECT_EQ(dialogos.Messages().back().text,
            "Esta remessa já foi gerada em 21/12/2026. As instruções não foram incluídas.");
  EXPECT_TRUE(
      base.Conn
          ->SelectValue("SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA IS NOT "
                        "NULL AND SEQUENCIAL_INSTRUCAO_RECEBER = 102")
          .IsNull());
}

// One title by number; a title of another account than the remittance's is refused, and a
// species that does not exist stops before anything changes.
TEST_F(Adiciona, SingleTitleChecksTheAccountOfTheRemittance) {
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  dialogo.CheckBox1->setChecked(true);
  dialogo.Edit1->SetText("XX");
  dialogo.B_OK->Click();
  EXPECT_EQ(dialogos.Messages().back().text, "Espécie inexistente !");
  EXPECT_TRUE(Na(20).empty());

  dialogo.cxRadioButton3->setChecked(true);
  EXPECT_FALSE(dialogo.CheckBox1->isChecked());
  EXPECT_FALSE(dialogo.CheckBox1->isEnabled());
  EXPECT_TRUE(dialogo.kqPesquisa1->isEnabled());
  // In the empty remittance no account check runs: the title of account 30 is left out, told
  // as nothing added rather than as another account.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQ_CONTA_CORRESPONDENTE = 30 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
  const size_t mensagens = dialogos.Messages().size();
  dialogo.Edit2->SetText("12345/01");
  dialogo.B_OK->Click();
  ASSERT_EQ(dialogos.Messages().size(), mensagens + 1);
  EXPECT_EQ(dialogos.Messages().back().text, kNenhumaInstrucaoIncluida);
  EXPECT_TRUE(Na(20).empty());

  dialogo.Edit2->SetText("12346/01");
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), std::vector<int>{102});

  dialogo.Edit2->SetText("12345/01");
  dialogo.B_OK->Click();
  EXPECT_EQ(dialogos.Messages().back().text,
            "A conta da instrução a ser inserida é diferente das que já foram inseridas !");
  EXPECT_EQ(Na(20), std::vector<int>{102});
}

// A batch takes the instructions of its titles and stamps them with its number; a batch box
// left blank or not a number changes nothing.
TEST_F(Adiciona, BatchTakesTheInstructionsOfItsTitles) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 5 "
      "WHERE SEQUENCIAL_TITULO_RECEBER IN (1002, 2001)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 6 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  dialogo.CheckBox1->setChecked(true);
  dialogo.cxRadioButton5->setChecked(true);
  EXPECT_FALSE(dialogo.CheckBox1->isChecked());
  EXPECT_TRUE(dialogo.Edit3->isEnabled());
  dialogo.Edit3->SetText("  ");
  dialogo.B_OK->Click();
  ASSERT_FALSE(dialogos.Messages().empty());
  EXPECT_EQ(dialogos.Messages().back().text, "Borderô não informado!");
  EXPECT_EQ(dialogos.Messages().back().caption, "Atenção");
  dialogo.Edit3->SetText("5a");
  EXPECT_ANY_THROW(dialogo.B_OKClick());
  EXPECT_TRUE(Na(20).empty());

  dialogo.Edit3->SetText(" 5 ");
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), std::vector<int>{102});
  EXPECT_EQ(base.Conn
                ->SelectValue("SELECT SEQUENCIAL_BORDERO FROM KAPRO_FIN.INSTRUCAO_TITULO "
                              "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 102")
                .AsFloat(),
            5);
}

// A web-service remittance that already holds instructions takes only more of the kind of the
// detail form's current instruction.
TEST_F(Adiciona, WebServiceRemittanceKeepsToOneKind) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE = "
      "10");
  Pendente(106, 1, 1004, "19/12/2026");
  Pendente(107, 1, 1002, "19/12/2026");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = 20 "
      "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 106");
  TF_ArquivoRemessaDetalhe detalhe(*base.Conn, 20);
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20, &detalhe);
  dialogo.FormShow();
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), (std::vector<int>{106, 107}));
}

// A kind the bank must not receive, and a title written off before the remittance date,
// stay pending unless the instruction is the company's bank write-off.
TEST_F(Adiciona, NotSentKindsAndWrittenOffTitlesStayPending) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_BANCO SET NAO_ENVIAR = 1 WHERE CODIGO_BANCO = 756 "
      "AND CODIGO_INSTRUCAO_COBRANCA = 6");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('19/12/2026', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  dialogo.B_OK->Click();
  EXPECT_TRUE(Na(20).empty());

  base.Conn->ExecSQL("UPDATE KAPRO_FIN.PARAMETROS SET CODIGO_INSTRUCAO_BAIXA_BANCO = 4");
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), std::vector<int>{101});
}

// With approval required by the configuration, an instruction not yet approved stays pending.
TEST_F(Adiciona, UnapprovedInstructionsWaitWhenApprovalIsRequired) {
  base.Conn->ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (APROVACAO_PAGAMENTO) VALUES (1)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET SITUACAO_APROVACAO = 'P' "
      "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 102");
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), std::vector<int>{101});

  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET APROVACAO_PAGAMENTO = 0");
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), (std::vector<int>{101, 102}));
}

// Rows the rule cases build on: invoice 3 of title 1002 (order 50), its NF-e 81, a load list
// of that order, and a goods return of title 1001 (inbound return invoice 70, NF-e 90).
const char* const kNota3 =
    "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
    "SEQUENCIAL_PEDIDO, ID_NOTA_FISCAL) VALUES (3, 1, '4713', 50, 81)";
const char* const kNota3De1002 =
    "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
    "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (10, 1002, 3, "
    "50)";
const char* const kNFeAutorizada =
    "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO) "
    "VALUES (81, 'A', 1)";
const char* const kNFePendente =
    "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO) "
    "VALUES (81, 'P', 1)";
const char* const kNFeContingencia =
    "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO) "
    "VALUES (81, 'P', 2)";
const char* const kRomaneioAberto =
    "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO) VALUES (7, 700)";
const char* const kRomaneioFechado =
    "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, DATA_BAIXA) "
    "VALUES (7, 700, TO_DATE('19/12/2026', 'DD/MM/YYYY'))";
const char* const kPedido50NoRomaneio =
    "INSERT INTO KAPRO_VEN.ITEM_ROMANEIO (SEQUENCIAL_ITEM_ROMANEIO, SEQUENCIAL_ROMANEIO, "
    "SEQUENCIAL_PEDIDO, TIPO_ITEM) VALUES (1, 7, 50, 'GE')";
const char* const kAbatimentoPosterior1001[] = {
    "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
    "GERA_REMESSA, ATUALIZA_TITULO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO) "
    "VALUES (7, 'Alteração de Abatimento', 0, 1, 'A', 'S')",
    "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
    "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) "
    "VALUES (105, 7, 1001, TO_DATE('20/12/2026', 'DD/MM/YYYY'))"};
const char* const kBaixado1001 =
    "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('19/12/2026', 'DD/MM/YYYY') "
    "WHERE SEQUENCIAL_TITULO_RECEBER = 1001";
const char* const kEntradaDevolucao[] = {
    "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO) "
    "VALUES (90, 'A', 1)",
    "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, ORIGEM, "
    "ID_NOTA_FISCAL) VALUES (70, 1, 'D', 90)"};
const char* const kBoletimDoPedido60[] = {
    "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 60 WHERE SEQUENCIAL_NOTA_SAIDA = 1",
    "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, "
    "OPERACAO, SEQUENCIAL_NOTA_ENTRADA) VALUES (1, 60, 'I', 70)"};

enum class ModoTeste { Todas, Periodo, PastasFechadas };

struct Caso {
  const char* nome;
  std::vector<const char*> preparo;
  ModoTeste modo;
  std::vector<int> esperado;
};

void PrintTo(const Caso& caso, std::ostream* os) {
  *os << caso.nome;
}

std::vector<const char*> Junta(std::initializer_list<std::vector<const char*>> partes) {
  std::vector<const char*> r;
  for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}
template <size_t N>
std::vector<const char*> V(const char* const (&a)[N]) {
  return {a, a + N};
}

// One selection rule at a time: the rows a case adds, the mode it runs, the instructions that
// end in the remittance.
class Regra : public Adiciona, public ::testing::WithParamInterface<Caso> {};

TEST_P(Regra, MovesExactlyTheQualifyingInstructions) {
  for (const char* sql : GetParam().preparo) base.Conn->ExecSQL(sql);
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  switch (GetParam().modo) {
    case ModoTeste::Todas:
      break;
    case ModoTeste::Periodo:
      dialogo.cxRadioButton2->setChecked(true);
      dialogo.cxDateEdit1->SetText("18/12/2026");
      dialogo.cxDateEdit2->SetText("20/12/2026");
      break;
    case ModoTeste::PastasFechadas:
      dialogo.cxRadioButton4->setChecked(true);
      break;
  }
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), GetParam().esperado);
}

std::string NomeDoCaso(const ::testing::TestParamInfo<Caso>& info) {
  return info.param.nome;
}

// An invoice of the title needs an authorised NF-e or one issued in contingency; a title
// without invoices passes.
INSTANTIATE_TEST_SUITE_P(
    NFe, Regra,
    ::testing::Values(
        Caso{"NoInvoice", {}, ModoTeste::Todas, {101, 102}},
        Caso{"Authorised", {kNota3, kNota3De1002, kNFeAutorizada}, ModoTeste::Todas, {101, 102}},
        Caso{"Pending", {kNota3, kNota3De1002, kNFePendente}, ModoTeste::Todas, {101}},
        Caso{"Contingency", {kNota3, kNota3De1002, kNFeContingencia}, ModoTeste::Todas, {101, 102}},
        Caso{"InvoiceWithoutNFe",
             {kNota3, kNota3De1002,
              "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = NULL WHERE SEQUENCIAL_NOTA_SAIDA = "
              "3"},
             ModoTeste::Todas,
             {101}},
        Caso{
            "PendingInDateRange", {kNota3, kNota3De1002, kNFePendente}, ModoTeste::Periodo, {101}}),
    NomeDoCaso);

// Title 1001 is written off on 19/12, before the remittance date: its abatement stays out
// unless the write-off comes later, the instruction is the company's bank write-off, an
// invoice of the title is cancelled, the instruction comes from a goods-return report, or (in
// "all pending" only) the goods came back after the title had been sent.
INSTANTIATE_TEST_SUITE_P(
    TituloAberto, Regra,
    ::testing::Values(
        Caso{"WrittenOffBefore", {kBaixado1001}, ModoTeste::Todas, {102}},
        Caso{"WrittenOffOnTheDay",
             {"UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('20/12/2026', "
              "'DD/MM/YYYY') WHERE SEQUENCIAL_TITULO_RECEBER = 1001"},
             ModoTeste::Todas,
             {102}},
        Caso{"WrittenOffAfter",
             {"UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('21/12/2026', "
              "'DD/MM/YYYY') WHERE SEQUENCIAL_TITULO_RECEBER = 1001"},
             ModoTeste::Todas,
             {101, 102}},
        Caso{"BankWriteOffInstruction",
             {kBaixado1001, "UPDATE KAPRO_FIN.PARAMETROS SET CODIGO_INSTRUCAO_BAIXA_BANCO = 4"},
             ModoTeste::Todas,
             {101, 102}},
        Caso{"CancelledInvoice",
             {kBaixado1001,
              "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 2"},
             ModoTeste::Todas,
             {101, 102}},
        Caso{"FromGoodsReturnReport",
             {kBaixado1001,
              "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET ID_BOLETIM_OCORRENCIA_DEV = 1 "
              "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 101"},
             ModoTeste::Periodo,
             {101, 102}},
        Caso{"ReturnReportOfTheOrder",
             Junta({{kBaixado1001}, V(kEntradaDevolucao), V(kBoletimDoPedido60)}),
             ModoTeste::Todas,
             {101, 102}},
        Caso{"ReturnReportOfTheOrderInDateRange",
             Junta({{kBaixado1001}, V(kEntradaDevolucao), V(kBoletimDoPedido60)}),
             ModoTeste::Periodo,
             {102}},
        Caso{"ReturnWithoutAuthorisedNFe",
             Junta({{kBaixado1001},
                    V(kEntradaDevolucao),
                    V(kBoletimDoPedido60),
                    {"UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 90"}}),
             ModoTeste::Todas,
             {102}},
        Caso{"InboundInvoiceNotAReturn",
             Junta({{kBaixado1001},
                    V(kEntradaDevolucao),
                    V(kBoletimDoPedido60),
                    {"UPDATE KAPRO_MAT.NOTA_ENTRADA SET ORIGEM = 'N'"}}),
             ModoTeste::Todas,
             {102}},
        Caso{"ReturnOfATitleNeverSent",
             Junta({{kBaixado1001},
                    V(kEntradaDevolucao),
                    V(kBoletimDoPedido60),
                    {"UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_TITULO_RECEBER = 1004 "
                     "WHERE SEQUENCIAL_TITULO_RECEBER = 1001 AND SEQUENCIAL_REMESSA IS NOT "
                     "NULL"}}),
             ModoTeste::Todas,
             {102}},
        Caso{"ReturnInvoiceListsTheInvoice",
             Junta({{kBaixado1001},
                    V(kEntradaDevolucao),
                    {"INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
                     "SEQUENCIAL_NOTA_ENTRADA, TIPO, NOTA_SAIDA_RELACIONADA) VALUES (1, 70, 'S', "
                     "2)"}}),
             ModoTeste::Todas,
             {101, 102}},
        Caso{"ReturnOfAConvertedTitle",
             Junta({{kBaixado1001},
                    V(kEntradaDevolucao),
                    {kNota3,
                     "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                     "(SEQUENCIAL_RELACIONAMENTO, SEQUENCIAL_TITULO_RECEBER, "
                     "SEQUENCIAL_NOTA_SAIDA) VALUES (11, 1004, 3)",
                     "INSERT INTO KAPRO_FIN.CONVERSAO_TITULO_RECEBER (SEQUENCIAL_CONVERSAO, "
                     "CODIGO_CLIENTE) VALUES (1, 100)",
                     "INSERT INTO KAPRO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, "
                     "SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_DESTINO) VALUES (1, 1, 1001)",
                     "INSERT INTO KAPRO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, "
                     "SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_ORIGEM) VALUES (2, 1, 1004)",
                     "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
                     "SEQUENCIAL_NOTA_ENTRADA, TIPO, NOTA_SAIDA_RELACIONADA) VALUES (1, 70, 'S', "
                     "3)"}}),
             ModoTeste::Todas,
             {101, 102}}),
    NomeDoCaso);

// Closed folders: titles of orders on a closed load list with a valid NF-e, and titles of
// orders on no load list whatever their NF-e; never an instruction a later abatement change
// replaces. Title 1001 is on no load list.
INSTANTIATE_TEST_SUITE_P(
    PastasFechadas, Regra,
    ::testing::Values(
        Caso{"NoLoadListSkipsTheNFeCheck",
             {kNota3, kNota3De1002, kNFePendente},
             ModoTeste::PastasFechadas,
             {101, 102}},
        Caso{"OpenLoadList",
             {kNota3, kNota3De1002, kNFeAutorizada, kRomaneioAberto, kPedido50NoRomaneio},
             ModoTeste::PastasFechadas,
             {101}},
        Caso{"ClosedLoadList",
             {kNota3, kNota3De1002, kNFeAutorizada, kRomaneioFechado, kPedido50NoRomaneio},
             ModoTeste::PastasFechadas,
             {101, 102}},
        Caso{"ClosedLoadListPendingNFe",
             {kNota3, kNota3De1002, kNFePendente, kRomaneioFechado, kPedido50NoRomaneio},
             ModoTeste::PastasFechadas,
             {101}},
        Caso{"Superseded", V(kAbatimentoPosterior1001), ModoTeste::PastasFechadas, {102}},
        Caso{"SupersededInDateRange", V(kAbatimentoPosterior1001), ModoTeste::Periodo, {101, 102}}),
    NomeDoCaso);

// With "Espécie" checked only titles of that species go; its lookup shows the description.
TEST_F(Adiciona, SpeciesFilterTakesOnlyThatSpecies) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_TITULO (CODIGO_ESPECIE, DESCRICAO, REMESSA_BANCARIA) "
      "VALUES ('DS', 'Duplicata de Serviço', 1)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_ESPECIE = 'DS' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1002");
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  EXPECT_FALSE(dialogo.Edit1->isEnabled());
  EXPECT_FALSE(dialogo.kqPesquisa2->isEnabled());
  dialogo.cxRadioButton4->setChecked(true);
  ASSERT_TRUE(dialogo.CheckBox1->isEnabled());
  dialogo.CheckBox1->setChecked(true);
  EXPECT_TRUE(dialogo.kqPesquisa2->isEnabled());
  dialogo.Edit1->SetText("DS");
  dialogo.Edit1->OnExit();
  EXPECT_EQ(dialogo.Label1->text(), "Duplicata de Serviço");
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), std::vector<int>{102});

  dialogo.cxRadioButton1->setChecked(true);
  dialogo.Edit1->SetText("DM");
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), (std::vector<int>{101, 102}));
}

// The lookups offer what the dialog could add: open titles of the bank and company with a
// pending instruction, and the batches of such titles of the company.
TEST_F(Adiciona, LookupsListTheCandidates) {
  auto candidatos = [&](TkqPesquisa* pesquisa) {
    const TkqPesquisa::TQuorvane& o = pesquisa->QuorvaneOptions;
    auto st = base.Conn->Prepare(o.SQL);
    st->Execute();
    std::vector<std::string> r;
    while (st->Next()) r.push_back(st->AsString(o.Result - 1));
    std::sort(r.begin(), r.end());
    return r;
  };
  for (const char* sql : {
           "INSERT INTO KAPRO_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, DATA) "
           "VALUES (5, 1, TO_DATE('10/12/2026', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, DATA) "
           "VALUES (6, 1, TO_DATE('11/12/2026', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, DATA) "
           "VALUES (7, 2, TO_DATE('12/12/2026', 'DD/MM/YYYY'))",
           "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 5 "
           "WHERE SEQUENCIAL_TITULO_RECEBER = 1002",
           "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 6 "
           "WHERE SEQUENCIAL_TITULO_RECEBER = 1004",
           "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 7 "
           "WHERE SEQUENCIAL_TITULO_RECEBER IN (1001, 1003)",
       }) {
    base.Conn->ExecSQL(sql);
  }
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  EXPECT_FALSE(dialogo.kqPesquisa1->isEnabled());
  EXPECT_FALSE(dialogo.kqPesquisa3->isEnabled());
  EXPECT_EQ(dialogo.kqPesquisa1->QuorvaneOptions.MsgNotFound, "Título Não Encontrado");
  EXPECT_EQ(dialogo.kqPesquisa2->QuorvaneOptions.MsgNotFound, "Espécie Não Encontrada");
  EXPECT_EQ(dialogo.kqPesquisa3->QuorvaneOptions.MsgNotFound, "Borderô Não Encontrado");
  // 1003 belongs to company 2 and 1004 has nothing pending; batch 6 holds only 1004, and
  // batch 7 is of company 2.
  EXPECT_EQ(candidatos(dialogo.kqPesquisa1), (std::vector<std::string>{"12345/01", "12346/01"}));
  EXPECT_EQ(candidatos(dialogo.kqPesquisa3), std::vector<std::string>{"5"});
  EXPECT_EQ(candidatos(dialogo.kqPesquisa2), std::vector<std::string>{"DM"});

  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('01/12/2026', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1002");
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 80");
  EXPECT_TRUE(candidatos(dialogo.kqPesquisa1).empty());
  EXPECT_TRUE(candidatos(dialogo.kqPesquisa3).empty());

  // Every kind of the bank waits for an entry confirmation that title 1001 has not had.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 80");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_BANCO SET AGUARDA_CONFIRMACAO_ENTRADA = 1, "
      "INSTRUCAO_CONFIRMACAO_ENTRADA = 9 WHERE CODIGO_BANCO = 756");
  EXPECT_TRUE(candidatos(dialogo.kqPesquisa1).empty());
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET CODIGO_INSTRUCAO_COBRANCA = 9 "
      "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 1");
  EXPECT_EQ(candidatos(dialogo.kqPesquisa1), std::vector<std::string>{"12345/01"});
}

}  // namespace
}  // namespace kapro
