// The checks and after-save steps of a receivable title's save, run on the list's title data
// set as every caller drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/notas_titulo.h"
#include "receivables/titles/relatorio_titulo_manual.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/receivables/base_receber.h"
#include "tests/receivables/tela_receber.h"

namespace kapro {
namespace {

// A title's save is exercised on the list's one title data set, reached through Q(). Several tests
// start a row with Novo, change fields, and then either post it and expect EAbort with one
// message, or write it with Grava and read the stored row back. Others call the detail form's exit
// steps, or type into its fields, from a runner step queued before the form opens. Since the data
// set is shared, a row left in insert or edit has to be cancelled before the next case. Cases that
// alter set-up data run in a transaction that is left to roll back.
const TDateTime kHoje = teste::kHojeReceber;

// Accounting accounts, cost objects, an advance and an inactive entity.
const char* const kBase[] = {
    "INSERT INTO KAPRO.CONFIG_KAPRO (MOEDA_NACIONAL) VALUES (1)",
    "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) "
    "VALUES (5401, 'Abate', 1)",
    "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) "
    "VALUES (5402, 'Desossa', 1)",
    "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) "
    "VALUES (5403, 'Expedição', 1)",
    // 5001 has two cost objects; 5002 one; 5400 is a parent account.
    "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
    "POSSUI_CENTRO_CUSTO) VALUES (5401, 1, 5001, 1)",
    "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
    "POSSUI_CENTRO_CUSTO) VALUES (5402, 1, 5002, 1)",
    "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
    "POSSUI_CENTRO_CUSTO, CODIGO_CONTA_PAI) VALUES (5403, 1, NULL, 0, 5402)",
    "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (5401, 5401)",
    "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (5401, 5402)",
    "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO VALUES (5402, 5403)",
    "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (5400, 'INATIVA', 0)",
    "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
    "SEQUENCIAL_TITULO_PAGAR, DATA_CRIACAO, VALOR_ADIANTAMENTO) VALUES (5400, 5400, "
    "TO_DATE('01/03/2025', 'DD/MM/YYYY'), 1500)",
    "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
    "VALOR_PAGO) VALUES (5400, 5400, 300)",
    // 5101 (12,500.00) already reimburses part of another advance.
    "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
    "SEQUENCIAL_TITULO_PAGAR, DATA_CRIACAO, VALOR_ADIANTAMENTO) VALUES (5401, NULL, "
    "TO_DATE('02/03/2025', 'DD/MM/YYYY'), 13000)",
    "INSERT INTO KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO VALUES (5400, 5401, 5101)",
};

// The billed-invoice form on one invoice, billing's invoice detail living beside it.
class NotaFaturadaAberta : public TNotaFaturadaTitulos {
 public:
  // Puts new SQL in the inherited query, so that the form stands on one invoice, or on no row when
  // the number is not stored. The parameter is set after the text because it comes from the :NOTA
  // in it.
  NotaFaturadaAberta(db::Connection& conn, double nota) : TNotaFaturadaTitulos(conn) {
    Q_Nota_Fiscal.SQL.SetText(
        "SELECT SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA "
        "WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA");
    Q_Nota_Fiscal.ParamByName("NOTA").SetAsFloat(nota);
    Q_Nota_Fiscal.Open();
    // A plain widget will do here: the tests need the pointer to be set, as it is while billing's
    // invoice detail is open, and use nothing of the widget itself.
    F_Faturamento_Nota_Saida = &detalhe_;
  }
  // The body runs before the members are destroyed, so the global is cleared while detalhe_ still
  // exists and no pointer to a dead widget stays behind. It clears the pointer whoever set it, so
  // keep one instance alive at a time.
  ~NotaFaturadaAberta() override { F_Faturamento_Nota_Saida = nullptr; }

 private:
  QWidget detalhe_;
};

// The standalone-invoice list as the titles see it, on one invoice.
class NotaAvulsaAberta : public TNotaAvulsaTitulos {
 public:
  // Selects no order, unlike the billed-invoice form above: a link made from here is expected with
  // an empty one, "5710|".
  NotaAvulsaAberta(db::Connection& conn, double nota) : TNotaAvulsaTitulos(conn) {
    Q_Nota_Saida.SQL.SetText(
        "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = "
        ":NOTA");
    Q_Nota_Saida.ParamByName("NOTA").SetAsFloat(nota);
    Q_Nota_Saida.Open();
  }
};

// Adds the accounts, cost objects and advances of kBase to the receivables screen and gives the
// tests two halves of a save: Novo starts a valid row, Grava writes it. Between the two a test
// changes just what it is about.
class GravacaoTitulo : public teste::TelaReceber {
 protected:
  // The rows go in before the list opens, so the list and its detail form start on complete
  // settings. A test that changes a setting the list reads on opening has to call AbreLista again,
  // as the currency symbol test does.
  GravacaoTitulo() {
    for (const char* sql : kBase) base.Conn->ExecSQL(sql);
    AbreLista();
  }
  // Starts a title that passes the save's checks under the settings of kBase, so that a refusal
  // can be put down to the one thing a case changes. Nothing is posted here: the row stays in
  // insert until the caller posts or cancels it.
  void Novo(const std::string& numero) {
    Q().Insert();
    Q().FieldByName("NUMERO_TITULO").SetAsString(numero);
    Q().FieldByName("CODIGO_CLIENTE").SetAsFloat(5001);
    Q().FieldByName("RAZAO_SOCIAL_CLIENTE").SetAsString("SUPERMERCADOS BOA COMPRA LTDA");
    Q().FieldByName("CODIGO_EMPENHO").SetAsFloat(5001);
    Q().FieldByName("CODIGO_ESPECIE").SetAsString("DM");
    Q().FieldByName("VALOR").SetAsFloat(1000);
    // Both due dates get the same day. With kHoje at 10/03/2025, thirty days on is 09/04/2025, the
    // date the holiday case below builds on.
    Q().FieldByName("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(kHoje + 30);
    Q().FieldByName("DATA_VENCIMENTO").SetAsDateTime(kHoje + 30);
  }
  // Posts and writes the row in one transaction, as the detail form's save does.
  void Grava() {
    // The checks run inside Post, so a refused row never reaches ApplyUpdates. An exception from
    // either call leaves the block without Commit, and the transaction rolls back.
    db::Transaction tx(*base.Conn);
    Q().Post();
    Q().ApplyUpdates();
    tx.Commit();
    // Comes after the database commit on purpose: it lets go of the cached changes, which must
    // still be pending if the write or the commit fails.
    Q().CommitUpdates();
  }
  // Gives an empty text when nothing was recorded, so a missing message shows as a failed
  // comparison and not as a read from an empty list.
  std::string UltimaMensagem() {
    return dialogs.Messages().empty() ? std::string() : dialogs.Messages().back().text;
  }
};

// Each case is one reason for refusal. The save must throw EAbort, show exactly one message and
// leave the row in insert so that the user can correct it. Where two reasons apply, the expected
// message also fixes the order of the checks: with the unified chart on and a cost object
// required, a title without one gets the "Obrigatório" text, not the one about the account.
TEST_F(GravacaoTitulo, RefusalsLeaveTheRowUnsavedWithTheirMessage) {
  struct Caso {
    const char* nome;
    std::vector<std::string> preparo;  // SQL run first
    // Null when the row made by Novo is already the one to refuse, because the SQL alone causes
    // the refusal.
    std::function<void(data::Query&)> altera;
    std::string mensagem;
  };
  // Value 1 turns on the checks of accounting account against cost object. The case with value 2
  // expects the same refusal of an expense account as without it, but in the accounting wording.
  const std::string unificado = "UPDATE KAPRO.CONFIG_KAPRO SET PLANO_CONTAS_UNIFICADO = 1";
  const std::string obrigatorio = "UPDATE KAPRO_FIN.PARAMETROS SET OBRIGATORIO_OBJETO_CUSTO = 1";
  const Caso casos[] = {
      {"expense account",
       {},
       [](data::Query& q) { q.FieldByName("CODIGO_EMPENHO").SetAsFloat(5003); },
       "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não "
       "Operacionais' !"},
      {"expense account, accounting wording",
       {"UPDATE KAPRO.CONFIG_KAPRO SET PLANO_CONTAS_UNIFICADO = 2"},
       [](data::Query& q) { q.FieldByName("CODIGO_EMPENHO").SetAsFloat(5003); },
       "A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !"},
      {"cost object required first",
       {unificado, obrigatorio},
       nullptr,
       "Objeto de Custo Obrigatório"},
      {"no cost object for an account that has them",
       {unificado},
       nullptr,
       "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "},
      {"cost object of another account",
       {unificado},
       [](data::Query& q) { q.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(5403); },
       "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "},
      {"inactive cost object",
       {unificado, "UPDATE KAPRO_GER.OBJETO_CUSTO SET ATIVO = 0 WHERE CODIGO_OBJETO_CUSTO = 5401"},
       [](data::Query& q) { q.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(5401); },
       "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "},
      {"account with children",
       {unificado},
       [](data::Query& q) { q.FieldByName("CODIGO_EMPENHO").SetAsFloat(5002); },
       "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
       "É necessário configurá-la no cadastro de Plano de Contas! "},
      {"account of another company",
       {unificado,
        "UPDATE KAPRO_FIS.CONTA_CONTABIL SET CODIGO_EMPRESA = 2, "
        "POSSUI_CENTRO_CUSTO = 0 WHERE CODIGO_CONTA_CONTABIL = 5401"},
       nullptr,
       "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
       "É necessário configurá-la no cadastro de Plano de Contas! "},
      {"cost object required without the unified chart",
       {obrigatorio},
       nullptr,
       "Objeto de Custo Obrigatório"},
      {"inactive client",
       {"UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = 5400 WHERE CODIGO_CLIENTE = 5001"},
       nullptr,
       "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
       "Entidades! "},
      {"inactive agent",
       {"UPDATE KAPRO_FIN.REPRESENTANTE SET ID_ENTIDADE = 5400"},
       [](data::Query& q) {
         // The code goes in with its name, as a looked-up agent would have it; the case of an
         // agent that does not exist sets the code alone.
         q.FieldByName("CODIGO_REPRESENTANTE").SetAsFloat(5000);
         q.FieldByName("RAZAO_SOCIAL_REPRESENTANTE").SetAsString("REPRESENTACOES PAULISTA LTDA");
       },
       "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de "
       "Entidades! "},
      {"inactive issuer",
       {"UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = 5400 WHERE CODIGO_CLIENTE = 5002"},
       [](data::Query& q) {
         // The issuer is client 5002, whose entity the set-up makes inactive. The title's own
         // client stays 5001, so the client check passes and the issuer's refusal is reached.
         q.FieldByName("CODIGO_CLIENTE_EMITENTE").SetAsFloat(5002);
         q.FieldByName("EMITENTE").SetAsString("CASA DE CARNES SAO JORGE EIRELI");
       },
       "Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de "
       "Entidades! "},
      // A code with no row is refused as not registered, the field named.
      {"client that does not exist",
       {},
       [](data::Query& q) {
         // Novo filled in the name of 5001. It is cleared because a code without a row has no
         // name, which is also how leaving the client field leaves it.
         q.FieldByName("CODIGO_CLIENTE").SetAsFloat(99999);
         q.FieldByName("RAZAO_SOCIAL_CLIENTE").Clear();
       },
       "Cliente: código 99999 não cadastrado!"},
      {"agent that does not exist",
       {},
       [](data::Query& q) { q.FieldByName("CODIGO_REPRESENTANTE").SetAsFloat(99999); },
       "Agente: código 99999 não cadastrado!"},
      {"issuer that does not exist",
       {},
       [](data::Query& q) { q.FieldByName("CODIGO_CLIENTE_EMITENTE").SetAsFloat(99999); },
       "Emitente: código 99999 não cadastrado!"},
      {"invoice origin outside billing",
       {},
       [](data::Query& q) { q.FieldByName("ORIGEM").SetAsString("F"); },
       "Não é possível incluir títulos com a Origem Faturamento!"},
      {"emission date before the window",
       {"INSERT INTO KAPRO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES "
        "('p$dias_emissao_titulo_avulso', 5)"},
       [](data::Query& q) { q.FieldByName("DATA_EMISSAO").SetAsDateTime(kHoje - 6); },
       "Data de Emissão não permitida!\r Informe uma data entre 05/03/2025 e 10/03/2025"},
      {"emission date after the window",
       {"INSERT INTO KAPRO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES "
        "('p$dias_emissao_titulo_avulso', 5)"},
       [](data::Query& q) { q.FieldByName("DATA_EMISSAO").SetAsDateTime(kHoje + 1); },
       "Data de Emissão não permitida!\r Informe uma data entre 05/03/2025 e 10/03/2025"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    db::Transaction tx(*base.Conn);  // each case's set-up is undone afterwards
    for (const std::string& sql : c.preparo) base.Conn->ExecSQL(sql);
    Novo("5400/1");
    if (c.altera) c.altera(Q());
    // Taken after Novo and just before the post, so that only messages of the save are counted.
    const size_t mensagens = dialogs.Messages().size();
    // For the emission dates the window is five days back from 10/03/2025, both ends included:
    // kHoje - 6 is 04/03 and kHoje + 1 is 11/03, the nearest days outside it on either side.
    EXPECT_THROW(Q().Post(), EAbort);
    EXPECT_EQ(dialogs.Messages().size(), mensagens + 1);
    EXPECT_EQ(UltimaMensagem(), c.mensagem);
    EXPECT_EQ(Q().State(), data::DataSetState::Insert);
    // The refused row is still open; without this the next case would start its insert on top of
    // it.
    Q().Cancel();
    // the transaction rolls back as it ends
  }
  // Looks outside the cases' transactions, once they have ended, for the number they all share.
  EXPECT_TRUE(Valor("SELECT 1 FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '5400/1'")
                  .IsNullOrEmpty());
}

// Checks what an accepted save changes by itself: a due date on a holiday moves on, and a cost
// object is dropped when the account has no cost centre.
TEST_F(GravacaoTitulo, AcceptedSavesTakeTheirDerivedValues) {
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET PLANO_CONTAS_UNIFICADO = 1");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES "
      "('p$dias_emissao_titulo_avulso', 5)");
  // One holiday belongs to company 1 and the next has no company, so both kinds must count. The
  // title falls due on 09/04/2025, a holiday; 10/04 is one too; the save therefore settles on
  // 11/04.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.FERIADO (DATA, CODIGO_EMPRESA, DESCRICAO) VALUES "
      "(TO_DATE('09/04/2025', 'DD/MM/YYYY'), 1, 'Feriado municipal')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.FERIADO (DATA, CODIGO_EMPRESA, DESCRICAO) VALUES "
      "(TO_DATE('10/04/2025', 'DD/MM/YYYY'), NULL, 'Feriado nacional')");
  // Inside the window's first day, with an allowed cost object; due on two holidays in a row.
  Novo("5401/1");
  // 05/03/2025, the first day of the five-day window, which is still accepted.
  Q().FieldByName("DATA_EMISSAO").SetAsDateTime(kHoje - 5);
  // Accounting account 5401, whose CONTA is 5001, allows cost objects 5401 and 5402, so this one
  // passes where 5403 is refused in the test above.
  Q().FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(5402);
  Grava();
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", Q().FieldByName("DATA_VENCIMENTO").AsDateTime()),
            "11/04/2025");
  EXPECT_EQ(Valor("SELECT TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') || '|' || CODIGO_OBJETO_CUSTO "
                  "FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '5401/1'")
                .AsString(),
            "11/04/2025|5402");
  EXPECT_TRUE(lista->F_Detalhe->Edits["RadiveDBDateTimeEdit1"]->ReadOnly());

  // Without cost centre the cost object is dropped.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.CONTA_CONTABIL SET POSSUI_CENTRO_CUSTO = 0 "
      "WHERE CODIGO_CONTA_CONTABIL = 5401");
  // With the links gone too, nothing ties 5402 to the account any more. The save is expected to
  // empty the field and go through, not to refuse the code.
  base.Conn->ExecSQL("DELETE FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO");
  Novo("5402/1");
  Q().FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(5402);
  Grava();
  EXPECT_TRUE(Valor("SELECT CODIGO_OBJETO_CUSTO FROM KAPRO_FIN.TITULO_RECEBER "
                    "WHERE NUMERO_TITULO = '5402/1'")
                  .IsNullOrEmpty());
}

// A title saved while an invoice's form is open belongs to that invoice: billed invoice 5700
// (order 5701) unless the title is a standalone one, standalone invoice 5710 (no order) only
// for a standalone title. Billing's invoice detail lives with the billed-invoice form, so an
// invoice-origin title is accepted there.
TEST_F(GravacaoTitulo, SavedTitleIsLinkedToTheOpenInvoiceForm) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
      "SEQUENCIAL_PEDIDO) VALUES (5700, 1, '5700', '1', 5701)");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE) "
      "VALUES (5710, 1, '5710', '2')");
  // Returns one "invoice|order" line for each link of the title. A missing link gives an empty
  // text and a second one an extra line, so a single comparison checks both the number of links
  // and what they hold. An order that is null reads as empty.
  auto ligacoes = [&](const Variant& chave) {
    std::string r;
    auto st = base.Conn->Prepare(
        "SELECT SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO FROM "
        "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T");
    st->SetParam("T", chave);
    st->Execute();
    while (st->Next()) r += st->Value(0).AsString() + "|" + st->Value(1).AsString() + "\n";
    return r;
  };
  // The first two flags say which invoice forms are open, the third whether the list is working on
  // a standalone title. When both forms are open, it is the third that decides which invoice gets
  // the link.
  struct Caso {
    const char* nome;
    bool faturada, avulsaAberta, avulsa;
    std::string ligacao;
  } const casos[] = {
      {"billed invoice", true, false, false, "5700|5701\n"},
      {"billed invoice, standalone title", true, false, true, ""},
      {"standalone invoice", false, true, true, "5710|\n"},
      {"standalone invoice, title of another caller", false, true, false, ""},
      {"both forms, standalone title", true, true, true, "5710|\n"},
      {"no invoice form", false, false, false, ""},
  };
  // A billed-invoice form on an invoice that is not stored links nothing.
  {
    // Invoice 5799 was never inserted, so the form's query is open but has no row. The block ends
    // the form's life, and with it the global pointers, before the cases start.
    NotaFaturadaAberta semNota(*base.Conn, 5799);
    lista->avulsa = false;
    Novo("5799/1");
    Grava();
    EXPECT_EQ(ligacoes(Q().FieldByName("CHAVE").Value()), "");
  }
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Declared inside the loop so that the forms are destroyed at the end of each case and the
    // next one sees only those it opens itself.
    std::unique_ptr<NotaFaturadaAberta> faturada;
    std::unique_ptr<NotaAvulsaAberta> avulsa;
    if (c.faturada) faturada = std::make_unique<NotaFaturadaAberta>(*base.Conn, 5700);
    if (c.avulsaAberta) avulsa = std::make_unique<NotaAvulsaAberta>(*base.Conn, 5710);
    lista->avulsa = c.avulsa;
    // Must come after the forms are open: starting the row already depends on them, as the local
    // company, left empty under the billed-invoice form, shows. The counter gives each title its
    // own number.
    Novo("5700/" + std::to_string(++n));
    // Billing fills the local company itself; its invoice detail opens the value.
    EXPECT_EQ(Q().FieldByName("RAZAO_SOCIAL_EMPRESA_ORIGEM").IsNull(), c.faturada);
    EXPECT_EQ(lista->F_Detalhe->EntradaAtual().NotaSaidaAberta, c.faturada);
    // Set only with the billed-invoice form open; without billing's detail the save refuses this
    // origin.
    if (c.faturada) Q().FieldByName("ORIGEM").SetAsString("F");
    Grava();
    EXPECT_EQ(ligacoes(Q().FieldByName("CHAVE").Value()), c.ligacao);
  }
  // The last case's forms are gone, so a pointer still set here would lead to a destroyed object.
  EXPECT_EQ(F_Nota_Faturada, nullptr);
  EXPECT_EQ(F_Faturamento_Nota_Saida, nullptr);
  EXPECT_EQ(F_Nota_Avulsa, nullptr);

  // Saved again from the billed invoice, the title keeps its one link and the invoice's order.
  NotaFaturadaAberta faturada(*base.Conn, 5700);
  lista->avulsa = false;
  Novo("5700/9");
  Grava();
  const Variant chave = Q().FieldByName("CHAVE").Value();
  // Puts a wrong order in the stored link. Getting 5701 back after the second save proves that the
  // link is written again; an untouched one would still show 1, and a second one would add a line.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER SET SEQUENCIAL_PEDIDO = 1 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {chave});
  Q().Edit();
  Q().FieldByName("VALOR").SetAsFloat(1200);
  Grava();
  EXPECT_EQ(ligacoes(chave), "5700|5701\n");
}

// Installments made from a standalone invoice's title are linked to the invoice when the list
// goes; a number under the list key that is no title is passed over.
TEST_F(GravacaoTitulo, InstallmentsAreLinkedToTheInvoiceWhenTheListGoes) {
  // Title 5102 is already linked to the invoice, with an order, so the run below has to update
  // that link and not add another.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) "
      "VALUES (5700, 5102, 5710, 5701)");
  // Three kinds of number under the list key 33: 5101 is a title without a link, 5102 one that has
  // a link, and 5799 no title at all.
  for (const char* numero : {"5101", "5102", "5799"})
    base.Conn->ExecSQL(std::string("INSERT INTO KAPRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (33, ") +
                       numero + ")");
  lista->vSeqNotaSaida = 5710;
  // The linking happens as the list is destroyed. From here on Q() and anything else that goes
  // through lista must not be used; the checks read the tables directly.
  lista.reset();
  // Two links: the new one of 5101 and the kept one of 5102. A third would mean that 5102 was
  // linked twice or that 5799 was taken for a title.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                  "WHERE SEQUENCIAL_NOTA_SAIDA = 5710")
                .AsInteger(),
            2);
  // The link that was there loses its order; the new one has none.
  EXPECT_TRUE(Valor("SELECT MAX(SEQUENCIAL_PEDIDO) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                    "WHERE SEQUENCIAL_NOTA_SAIDA = 5710")
                  .IsNullOrEmpty());
  EXPECT_EQ(Valor("SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 5101")
                .AsInteger(),
            5710);
}

// The national currency's symbol on every row and on a new title; none without its index.
TEST_F(GravacaoTitulo, NationalCurrencySymbolOnRowsAndNewTitles) {
  Q().First();
  EXPECT_EQ(Q().FieldByName("CIFRA_MOEDA_NACIONAL").AsString(), "R$");
  Novo("5700/9");
  EXPECT_EQ(Q().FieldByName("CIFRA_MOEDA_NACIONAL").AsString(), "R$");
  Q().Cancel();
  // No index has this number, so the symbol cannot be found. The list is opened again to read its
  // rows under the new setting, and the field must then be null rather than keep "R$".
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET MOEDA_NACIONAL = 9999");
  AbreLista();
  Q().First();
  EXPECT_TRUE(Q().FieldByName("CIFRA_MOEDA_NACIONAL").IsNull());
  Q().Insert();
  EXPECT_TRUE(Q().FieldByName("CIFRA_MOEDA_NACIONAL").IsNull());
  Q().Cancel();
}

// The contract and the load list are written when the title is created only; an empty
// exchange-closing value is stored as 0.
TEST_F(GravacaoTitulo, RecordColumnsFollowTheirWriteRules) {
  Novo("5700/1");
  EXPECT_EQ(Q().FieldByName("VALOR_FECHAMENTO_CAMBIO").AsFloat(), 0);
  // A new title starts with 0 here, so the field is cleared to make sure that the 0 found in the
  // table comes from the save and not from that default.
  Q().FieldByName("VALOR_FECHAMENTO_CAMBIO").Clear();
  Q().FieldByName("ID_CONTRATO").SetAsFloat(9);
  Q().FieldByName("SEQUENCIAL_ROMANEIO").SetAsFloat(7);
  // A TDateTime counts in days, so adding 0.5 means noon; the stored "12:00" shows that the time
  // is kept along with the date.
  Q().FieldByName("DATA_FECHAMENTO_CAMBIO").SetAsDateTime(kHoje + 0.5);
  Grava();
  const std::string registro =
      "SELECT ID_CONTRATO || '|' || SEQUENCIAL_ROMANEIO || '|' || VALOR_FECHAMENTO_CAMBIO || "
      "'|' || TO_CHAR(DATA_FECHAMENTO_CAMBIO, 'DD/MM/YYYY HH24:MI') FROM "
      "KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '5700/1'";
  EXPECT_EQ(Valor(registro).AsString(), "9|7|0|10/03/2025 12:00");
  Q().Edit();
  Q().FieldByName("ID_CONTRATO").SetAsFloat(10);
  Q().FieldByName("SEQUENCIAL_ROMANEIO").SetAsFloat(8);
  // Unlike the contract and the load list changed just above, this value may change later. The
  // second read therefore expects 9 and 7 still in place beside the new 5,4321.
  Q().FieldByName("VALOR_FECHAMENTO_CAMBIO").SetAsFloat(5.4321);
  Grava();
  EXPECT_EQ(Valor(registro).AsString(), "9|7|5,4321|10/03/2025 12:00");
}

// Checks the limit on both sides of the cent and then on a stored title. What a title may
// reimburse is the advance less what was paid, less the advance's other reimbursements.
TEST_F(GravacaoTitulo, SupplierAdvanceCapsTheReimbursements) {
  // Advance 5400 of 1,500.00 with 300.00 paid: a reimbursing title of 1,200.00 fits, one of
  // 1,200.01 goes above; 1,200.004 rounds to the limit and is accepted.
  struct Caso {
    double valor;
    bool aceito;
  };
  for (const Caso& c : {Caso{1200.01, false}, Caso{1200.004, true}, Caso{1200.00, true}}) {
    SCOPED_TRACE(c.valor);
    // Undoes the reimbursement row inserted below, which would otherwise count against the advance
    // in the next case.
    db::Transaction tx(*base.Conn);
    Novo("5403/1");
    // The title's key is already there, given as the row was started, so the link to advance 5400
    // can be stored before the title itself is posted. The save's check needs to find it.
    base.Conn->ExecSQL("INSERT INTO KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO VALUES (5401, 5400, :T)",
                       {Q().FieldByName("CHAVE").Value()});
    Q().FieldByName("VALOR").SetAsFloat(c.valor);
    if (c.aceito) {
      EXPECT_NO_THROW(Q().Post());
      EXPECT_EQ(lista->id_adiantamento_fornecedor, 0);  // cleared after the save
    } else {
      EXPECT_THROW(Q().Post(), EAbort);
      EXPECT_EQ(UltimaMensagem(),
                "Este título pertence a um Adiantamento de Fornecedores do dia 01/03/2025.A "
                "somatória dos ressarcimentos: 1200,01 com valor compensado :300,00, ultrapassa "
                "o valor do adiantamento:1500,00. Por Favor, verifique!");
      // A refused save keeps the advance's number, while an accepted one sets it back to 0.
      EXPECT_EQ(lista->id_adiantamento_fornecedor, 5400);
      Q().Cancel();
    }
    // An accepted row was posted but not applied, so it still waits in the cache. Dropping it
    // keeps it from being written by, or counted in, a later case.
    Q().CancelUpdates();
    // the transaction rolls back as it ends
  }
  // Changing 5101: the other reimbursement titles of its advance count, not itself.
  lista->Filtro.Chave = 5101;
  // Loads just title 5101, stored at 12,500.00 as a reimbursement of advance 5401, which is
  // 13,000.00. If its own stored value counted, 13,000.00 would add up to 25,500.00 and be
  // refused.
  lista->AbreTitulos();
  Q().Edit();
  Q().FieldByName("VALOR").SetAsFloat(13000.01);
  EXPECT_THROW(Q().Post(), EAbort);
  // The refusal left the row in edit, so the value can be corrected and posted without another
  // Edit.
  Q().FieldByName("VALOR").SetAsFloat(13000);
  EXPECT_NO_THROW(Q().Post());
}

// The detail form's field steps, on a new title.
TEST_F(GravacaoTitulo, LeavingFieldsLooksUpFillsAndRefuses) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET PERCENTUAL_MORA_DIARIA = 0.033, "
      "PERCENTUAL_MULTA = 2 WHERE ID_ESPECIE_COBRANCA = 5000");
  // Runs a step that must be refused: EAbort and exactly one new message with the given text.
  // ASSERT_EQ ends only this lambda, so the steps after a failed one still run.
  auto recusa = [&](const std::function<void()>& passo, const std::string& mensagem) {
    const size_t antes = dialogs.Messages().size();
    EXPECT_THROW(passo(), EAbort) << mensagem;
    ASSERT_EQ(dialogs.Messages().size(), antes + 1) << mensagem;
    EXPECT_EQ(UltimaMensagem(), mensagem);
  };
  ui::ModalRunner runner;
  // Queued here but run by B_NovoClick at the end of the test, which opens the detail form on the
  // new title.
  runner.Then([&](QWidget* w) {
    // Only "Diversos" and "Previsões" can be chosen for a new title.
    std::vector<bool> itens;
    for (QRadioButton* b : d.RadiveDBRadioGroup1->findChildren<QRadioButton*>())
      itens.push_back(b->isEnabled());
    EXPECT_EQ(itens, (std::vector<bool>{true, true, false, false, false, false}));
    // Client: name, CNPJ, and the beneficiary when there is none.
    Q().FieldByName("CODIGO_CLIENTE").SetAsFloat(5002);
    d.DBEdit2Exit();
    EXPECT_EQ(Q().FieldByName("RAZAO_SOCIAL_CLIENTE").AsString(),
              "CASA DE CARNES SAO JORGE EIRELI");
    EXPECT_EQ(d.Label32->text().toStdString(), "55666777000181");
    EXPECT_EQ(Q().FieldByName("CODIGO_CEDENTE").AsInteger(), 5002);
    EXPECT_EQ(Q().FieldByName("RAZAO_SOCIAL_CEDENTE").AsString(),
              "CASA DE CARNES SAO JORGE EIRELI");
    // Only 5003 is moved to the inactive entity, so 5002, just accepted, is not affected. The
    // issuer check further down relies on 5003 still being inactive.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = 5400 WHERE CODIGO_CLIENTE = 5003");
    Q().FieldByName("CODIGO_CLIENTE").SetAsFloat(5003);
    recusa([&] { d.DBEdit2Exit(); },
           "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
           "Entidades! ");
    EXPECT_EQ(Q().FieldByName("CODIGO_CEDENTE").AsInteger(), 5002);  // kept
    Q().FieldByName("CODIGO_CLIENTE").SetAsFloat(99999);
    recusa([&] { d.DBEdit2Exit(); }, "Cliente: código 99999 não cadastrado!");
    EXPECT_EQ(Q().FieldByName("RAZAO_SOCIAL_CLIENTE").AsString(), "");

    // Account: inactive, unknown, not financial; with the unified chart, not the last level.
    struct Conta {
      double codigo;
      std::string sql;
      std::string mensagem;
    };
    // The order counts: the last case takes the financial mark from every account, which would get
    // in the way of the others, and so it is put back right after the loop.
    for (const Conta& c : {
             Conta{5003, "UPDATE KAPRO_GER.EMPENHO SET ATIVO = 0 WHERE CODIGO_EMPENHO = 5003",
                   "Empenho Desativado!!"},
             Conta{9999, "", "Empenho: código 9999 não cadastrado!"},
             Conta{5002, "UPDATE KAPRO_GER.EMPENHO SET TIPO_EMPENHO_FINANCEIRO = 0",
                   "Empenho não ativado para Financeiro!!"},
         }) {
      if (!c.sql.empty()) base.Conn->ExecSQL(c.sql);
      Q().FieldByName("CODIGO_EMPENHO").SetAsFloat(c.codigo);
      recusa([&] { d.DBEdit3Exit(); }, c.mensagem);
    }
    base.Conn->ExecSQL("UPDATE KAPRO_GER.EMPENHO SET TIPO_EMPENHO_FINANCEIRO = 1");
    // Set on the form itself, not in the settings table, so the exit step must go by this member.
    // Account 5002 is a parent, as accounting account 5403 sits under it, and is refused; 5001 has
    // nothing below it and passes.
    d.plano_contas_unificado = 1;
    Q().FieldByName("CODIGO_EMPENHO").SetAsFloat(5002);
    recusa([&] { d.DBEdit3Exit(); },
           "Não pode haver lançamentos para conta 5002 porque ela não é do Ultimo Nível");
    Q().FieldByName("CODIGO_EMPENHO").SetAsFloat(5001);
    EXPECT_NO_THROW(d.DBEdit3Exit());
    EXPECT_EQ(Q().FieldByName("DESCRICAO_EMPENHO").AsString(), "Vendas de Mercadorias");
    d.plano_contas_unificado = 0;

    // A "CO" kind on a "Diversos" title: its bank, locked; interest and fine from the kind.
    Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").SetAsFloat(10);
    Q().FieldByName("ID_ESPECIE_COBRANCA").SetAsFloat(5000);
    d.DBEdit8Exit();
    EXPECT_EQ(Q().FieldByName("CODIGO_BANCO").AsInteger(), 756);
    EXPECT_EQ(Q().FieldByName("NOME_BANCO").AsString(), "SICOOB");
    EXPECT_TRUE(Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").IsNull());
    EXPECT_FALSE(d.Edits["DBEdit27"]->isEnabled());
    // The kind's rates are 0.033 and 2 percent. By default interest becomes an amount, 2000 x
    // 0.033 / 100 = 0.66 a day, while the fine stays a percentage, 2.
    Q().FieldByName("VALOR").SetAsFloat(2000);
    d.DBEdit4Exit();
    EXPECT_NEAR(Q().FieldByName("MORA_DIARIA").AsFloat(), 0.66, 1e-9);  // 0.033 % a day
    EXPECT_NEAR(Q().FieldByName("MULTA").AsFloat(), 2, 1e-9);
    EXPECT_FALSE(d.Edits["DBEdit6"]->isEnabled());
    // Under this method the two change places: interest stays the rate, 0.033, and the fine
    // becomes an amount, 2000 x 2 / 100 = 40. One name is in small letters and the other in
    // capitals, so the comparison must not depend on case.
    base.Conn->ExecSQL(
        "UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MORA = 'metodo_c', CALCULO_MULTA = 'METODO_C'");
    d.DBEdit4Exit();
    EXPECT_NEAR(Q().FieldByName("MORA_DIARIA").AsFloat(), 0.033, 1e-9);
    EXPECT_NEAR(Q().FieldByName("MULTA").AsFloat(), 40, 1e-9);
    // Another kind frees the bank and drops the kind's rates.
    Q().FieldByName("ID_ESPECIE_COBRANCA").SetAsFloat(5001);
    d.DBEdit8Exit();
    EXPECT_TRUE(d.Edits["DBEdit27"]->isEnabled());
    EXPECT_EQ(d.mora, 0);
    EXPECT_TRUE(d.Edits["DBEdit6"]->isEnabled());
    Q().FieldByName("ID_ESPECIE_COBRANCA").Clear();
    d.DBEdit8Exit();
    EXPECT_EQ(Q().FieldByName("DESCRICAO_ESPECIE_COBRANCA").AsString(), "< Todos >");

    // An empty discount becomes 0 and takes the discount date away.
    Q().FieldByName("DATA_DESCONTO").SetAsDateTime(kHoje + 5);
    Q().FieldByName("DESCONTO").Clear();
    d.DBEdit7Exit();
    EXPECT_EQ(Q().FieldByName("DESCONTO").AsFloat(), 0);
    EXPECT_TRUE(Q().FieldByName("DATA_DESCONTO").IsNull());
    EXPECT_TRUE(d.Edits["DBDateEdit4"]->ReadOnly());
    d.DBEdit7Enter();
    EXPECT_FALSE(d.Edits["DBDateEdit4"]->ReadOnly());
    // Leaving the exchange-closing value runs the same step.
    EXPECT_EQ(d.Edits["DBEdit20"]->Link.FieldName(), "VALOR_FECHAMENTO_CAMBIO");
    Q().FieldByName("DESCONTO").Clear();
    // Calls the handler tied to the control, not a method by name, so the test fails if the
    // control loses its link to the discount step.
    d.Edits["DBEdit20"]->OnExit();
    EXPECT_EQ(Q().FieldByName("DESCONTO").AsFloat(), 0);
    EXPECT_TRUE(d.Edits["DBDateEdit4"]->ReadOnly());
    d.DBEdit7Enter();

    // The first due date of a new title is its due date too.
    Q().FieldByName("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(kHoje + 45);
    d.RadiveDBDateTimeEdit2Exit();
    EXPECT_EQ(Q().FieldByName("DATA_VENCIMENTO").AsDateTime().Value, (kHoje + 45).Value);
    EXPECT_FALSE(d.Edits["RadiveDBDateTimeEdit3"]->isEnabled());

    // Cost object and issuer.
    Q().FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(5401);
    // No key is typed here, so the field and the text on the control are both set to the state
    // that typing would have left.
    d.Edits["DBEdit15"]->SetText("5401");
    EXPECT_NO_THROW(d.DBEdit15Exit());
    EXPECT_EQ(Q().FieldByName("DESCRICAO_OBJETO_CUSTO").AsString(), "Abate");
    // Makes all cost objects inactive; 5401, accepted a moment ago, is now refused by the same
    // step.
    base.Conn->ExecSQL("UPDATE KAPRO_GER.OBJETO_CUSTO SET ATIVO = 0");
    recusa([&] { d.DBEdit15Exit(); }, "Objeto de Custo Desativado!!");
    Q().FieldByName("CODIGO_CLIENTE_EMITENTE").SetAsFloat(5003);
    recusa([&] { d.DBEdit14Exit(); },
           "Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de "
           "Entidades! ");
    // This step lets a code without a name pass; it is the save that refuses it, as the case of an
    // issuer that does not exist shows.
    Q().FieldByName("CODIGO_CLIENTE_EMITENTE").SetAsFloat(9999);  // no name: not checked
    EXPECT_NO_THROW(d.DBEdit14Exit());

    // Choosing "Previsões" clears the client and opens client, account, bank and issuer; the
    // current account follows the bank.
    d.Edits["DBEdit27"]->setEnabled(false);
    d.Edits["DBEdit14"]->setEnabled(false);
    d.RadiveDBRadioGroup1->SetItemIndex(1);
    // The handler is called explicitly after the index is set, and the checks below rest on what
    // it does.
    d.RadiveDBRadioGroup1->OnClick();
    EXPECT_EQ(Q().FieldByName("ORIGEM").AsString(), "P");
    EXPECT_TRUE(Q().FieldByName("CODIGO_CLIENTE").IsNull());
    for (const char* c : {"DBEdit2", "DBEdit3", "DBEdit27", "DBEdit14", "DBEdit17"})
      EXPECT_TRUE(d.Edits[c]->isEnabled()) << c;
    EXPECT_FALSE(d.B_EnviarAprovacao->isVisible());

    // The approval banner of a rejected title.
    Q().FieldByName("SITUACAO_APROVACAO").SetAsString("R");
    Q().FieldByName("DESCRICAO_SITUACAO_APROVACAO").SetAsString("Reprovado");
    d.ExibeSituacaoAprovacao();
    EXPECT_EQ(d.Label36->text().toStdString(), "Reprovação");
    EXPECT_EQ(d.pnlSituacaoAprovacao->text().toStdString(), "Reprovado");
    EXPECT_NE(d.pnlSituacaoAprovacao->styleSheet().indexOf("rgb(255, 0, 0)"), -1);
    // The new title is dropped before the form is hidden, so no open row is left on the list's
    // data set.
    Q().Cancel();
    w->hide();
  });
  lista->B_NovoClick();
  EXPECT_TRUE(runner.Done());
}

// After an instruction changes a title in the database, the form has to show the stored row. The
// refresh replaces the row's values, also in the middle of an edit, without making them look like
// changes still to be saved.
TEST_F(GravacaoTitulo, TitleRefreshTakesTheStoredRowWithoutPendingChanges) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  lista->Filtro.Chave = 5101;
  lista->AbreTitulos();
  Q().Edit();
  Q().FieldByName("VALOR").SetAsFloat(1);  // an unsaved change, replaced by the stored value
  {
    db::Transaction tx(*base.Conn);  // the instruction's transaction
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET ABATIMENTO = 500, CODIGO_BANCO = 341 "
        "WHERE SEQUENCIAL_TITULO_RECEBER = 5101");
    // Called before the commit, on the connection that made the update, and so it already sees the
    // new values. Reading through another connection would give the old ones.
    d.RecarregaTituloReceber(false);
    tx.Commit();
  }
  EXPECT_EQ(Q().State(), data::DataSetState::Edit);
  EXPECT_DOUBLE_EQ(Q().FieldByName("VALOR").AsFloat(), 12500);
  // The value due is worked out anew: 12,500.00 less the rebate of 500.00.
  EXPECT_DOUBLE_EQ(Q().FieldByName("VALOR_ATUALIZADO").AsFloat(), 12000);
  EXPECT_EQ(Q().FieldByName("NOME_BANCO").AsString(), "ITAU");
  Q().Cancel();
  EXPECT_FALSE(Q().UpdatesPending());
  // The cancel does not bring the old rebate back: the refreshed values have become the row's
  // base, which is why no update is pending either.
  EXPECT_DOUBLE_EQ(Q().FieldByName("ABATIMENTO").AsFloat(), 500);
  // The refresh must leave nothing behind under the list key 43, or a later use of that key would
  // pick up the old number.
  EXPECT_TRUE(Valor("SELECT 1 FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 43").IsNullOrEmpty());

  // A title no longer stored leaves the row as it was, in edit.
  base.Conn->ExecSQL("DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5101");
  // The cancel above ended the edit, so it is this call that puts the row in edit again, even
  // though it finds nothing to load.
  d.RecarregaTituloReceber(false);
  EXPECT_EQ(Q().State(), data::DataSetState::Edit);
  EXPECT_EQ(Q().FieldByName("NOME_BANCO").AsString(), "ITAU");
}

TEST_F(GravacaoTitulo, ApprovalReportPageAndItsStoredPdf) {
  // Fills the optional amounts, the discount date, the issuer and the note, so that the page
  // compared below has something to print for them.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET MULTA = 250, MORA_DIARIA = 4.13, DESCONTO = 10, "
      "DATA_DESCONTO = TO_DATE('20/03/2025', 'DD/MM/YYYY'), ABATIMENTO = 500, "
      "CODIGO_CLIENTE_EMITENTE = 5002, OBSERVACAO = 'Vendido com prazo especial.' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 5101");
  data::Query q(base.Conn.get());
  q.SQL.SetText(kSqlRelatorioTituloReceber);
  q.ParamByName("CHAVE").SetAsFloat(5101);
  q.Open();
  TRelatorioTituloManual relatorio(q, "DEMO");
  ASSERT_EQ(relatorio.Prepare(), 1);
  // Compares the page's text with the stored one. A wanted change in the layout or the wording
  // means updating the golden file as well.
  EXPECT_TRUE(print::MatchesGolden(
      relatorio.Pages()[0].Text(),
      std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/receivables/golden/titulo_manual_5101.txt"));

  // Stored twice: one row holding the second PDF, and no file left behind.
  lista->GeraRelatorio(5101, kHoje, 1);
  // The file name carries the moment of creation. kHoje plus 0.75 is 18:00:00 on 10/03/2025, hence
  // TR5101_10032025_180000.PDF. Fixing the clock makes the name predictable and shows that the
  // second report took the place of the first.
  base.Conn->SetClock([] { return TDateTime(kHoje.Value + 0.75); });
  lista->GeraRelatorio(5101, kHoje, 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) || '|' || MAX(NOME_RELATORIO) FROM "
                  "KAPRO_FIN.TITULO_RECEBER_ANEXO WHERE SEQUENCIAL_TITULO_RECEBER = 5101")
                .AsString(),
            "1|TR5101_10032025_180000.PDF");
  auto pdf = base.Conn->Prepare("SELECT RELATORIO_APROVACAO FROM KAPRO_FIN.TITULO_RECEBER_ANEXO");
  pdf->Execute();
  ASSERT_TRUE(pdf->Next());
  // A PDF file starts with this mark, so the column holds the document itself and not its name or
  // an empty value.
  EXPECT_TRUE(pdf->AsBlob(0).starts_with("%PDF"));
  pdf->Close();
  // The report passes through a file in the temporary folder, which must be removed once it is
  // stored.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() /
                                       "TR5101_10032025_180000.PDF"));
  // A title of no permitted company gives no report.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_EMPRESA = 7 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 5102");
  // Company 7 is not one the user may see. The call returns quietly, and the count of 1 is still
  // the row of title 5101.
  lista->GeraRelatorio(5102, kHoje, 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_ANEXO").AsInteger(), 1);
}

TEST_F(GravacaoTitulo, TypedAccountNumberOfSeveralAccountsIsChosenInASearch) {
  // Adds a second account with number 12345 to bank 756, so the number alone no longer tells which
  // account is meant.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
      "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, NOME_CONTA_CORRENTE, ATIVA) "
      "VALUES (5401, 1, 756, 1, '12345', 'Sicoob Desconto', 'S')");
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  lista->Filtro.Chave = 5101;
  lista->AbreTitulos();
  Q().Edit();
  // Puts the row in the state that typing an account number leaves. PesquisarConta is what marks
  // the number as typed, and it is set again for each lookup; the last part leaves it out and the
  // exit step then does nothing.
  auto digita = [&](const char* numero) {
    Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").Clear();
    Q().FieldByName("NUMERO_CONTA").SetAsString(numero);
    d.PesquisarConta = true;
  };
  // Chosen in the search.
  digita("12345");
  // The search opens inside DBEdit17Exit and holds it until it closes, so the step that answers it
  // must be queued beforehand.
  ui::ModalRunner escolhe;
  escolhe.Then([&](QWidget* w) {
    auto* pesquisa = dynamic_cast<SearchDialogBase*>(w);
    ASSERT_NE(pesquisa, nullptr);
    EXPECT_EQ(pesquisa->Query.RecordCount(), 2);  // only the accounts of the title's bank
    // Goes to the account just added; taking whichever row came first could pass without showing
    // that the choice counts.
    ASSERT_TRUE(pesquisa->Query.Locate("ID", {Variant(5401)}));
    pesquisa->B_OK->Click();
  });
  d.DBEdit17Exit();
  EXPECT_TRUE(escolhe.Done());
  EXPECT_EQ(UltimaMensagem(),
            "Existem várias contas correntes com o número informado..\r Informe a conta corrente "
            "desejada na pesquisa a seguir!");
  EXPECT_EQ(Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 5401);
  EXPECT_EQ(Q().FieldByName("NOME_CONTA_CORRENTE").AsString(), "Sicoob Desconto");
  // Cancelled: number and name are cleared.
  digita("12345");
  ui::ModalRunner cancela;
  // Turning the search down must not leave a number on the title that belongs to no chosen
  // account.
  cancela.Then([&](QWidget* w) { dynamic_cast<SearchDialogBase*>(w)->B_Cancela->Click(); });
  d.DBEdit17Exit();
  EXPECT_TRUE(Q().FieldByName("NUMERO_CONTA").IsNull());
  EXPECT_TRUE(Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").IsNull());
  // Not typed: nothing is looked up.
  Q().FieldByName("NUMERO_CONTA").SetAsString("99999");
  EXPECT_NO_THROW(d.DBEdit17Exit());
  Q().Cancel();
}

TEST_F(GravacaoTitulo, SearchesOfAccountAndCostObjectFollowTheUnifiedChart) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  lista->Filtro.Chave = 5101;
  lista->AbreTitulos();
  // Runs the SQL that the field's search would show and returns the codes it would hand back.
  // ResultField counts columns from 1 and Value from 0, hence the minus 1. The sort makes the
  // result comparable with a fixed list.
  auto codigos = [&](const char* controle) {
    const PesquisaArgs args = d.PesquisaDoCampo(controle);
    std::vector<int> r;
    auto st = base.Conn->Prepare("SELECT * FROM (" + args.SQL + ") ORDER BY 2");
    st->Execute();
    while (st->Next()) r.push_back(static_cast<int>(st->Value(args.ResultField - 1).AsInteger()));
    st->Close();
    return r;
  };
  // Revenue accounts only; with the unified chart, only those of an accounting account of the
  // company without children.
  EXPECT_EQ(codigos("DBEdit3"), (std::vector<int>{5001, 5002}));
  // Drops 5002 from the search, since its accounting account 5402 has 5403 below it. Account 5003
  // is missing from both lists because it is an expense account.
  d.plano_contas_unificado = 1;
  EXPECT_EQ(codigos("DBEdit3"), (std::vector<int>{5001}));
  // The title's account 5001 has two cost objects: the search lists just those.
  EXPECT_EQ(codigos("DBEdit15"), (std::vector<int>{5401, 5402}));
  d.plano_contas_unificado = 0;
  // Without the unified chart the account no longer limits the cost objects, so 5403 is listed
  // too.
  EXPECT_EQ(codigos("DBEdit15"), (std::vector<int>{5401, 5402, 5403}));
  // Agents: every one, or only the client's when the company filters them.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) "
      "VALUES (5401, 'AGENTE DO INTERIOR')");
  // Ties only the new agent to client 5001, the client of title 5101. The two lists that follow
  // differ just by the setting that turns the filter on.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES "
      "(5001, 5401)");
  EXPECT_EQ(codigos("DBEdit16"), (std::vector<int>{5000, 5401}));
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.PARAMETROS SET FILTRA_AGENTE_TITULO_RECEBER = 1");
  EXPECT_EQ(codigos("DBEdit16"), (std::vector<int>{5401}));
  // With the filter on and no client there is nobody to filter by, and the search lists no agent
  // instead of all of them.
  Q().FieldByName("CODIGO_CLIENTE").Clear();
  EXPECT_EQ(codigos("DBEdit16"), (std::vector<int>{}));
  Q().Cancel();
}

// RegrasEdicao gets all it needs in EntradaRegras and returns a state for each control it has a
// rule for, so no form or database is needed. The inputs are changed step by step and keep their
// earlier values, so each expectation holds for everything set up to that point.
TEST(RegrasEdicaoCobranca, CollectionKindImportedNumberAndIssuer) {
  using E = EstadoCampo;
  EntradaRegras d;
  d.Origem = "D";
  d.DireitoAlterar = true;
  d.RegraBancoCobranca = true;
  d.BancoDaCobranca = true;  // a "CO" kind without correspondent bank
  auto r = RegrasEdicao(d);
  EXPECT_EQ(r["DBEdit27"], E::Desabilitado);
  EXPECT_EQ(r["b_banco"], E::Desabilitado);
  EXPECT_EQ(r["DBEdit14"], E::Desabilitado);  // issuers not used
  d.BancoDaCobranca = false;
  d.UtilizaEmitente = true;
  r = RegrasEdicao(d);
  EXPECT_EQ(r["DBEdit27"], E::Habilitado);
  EXPECT_EQ(r["b_banco"], E::Habilitado);
  EXPECT_EQ(r["DBEdit14"], E::Habilitado);
  EXPECT_EQ(r["b_emitente"], E::Habilitado);

  // A title that reimburses a supplier advance keeps its client (a new one never does).
  d.Ressarcimento = true;
  r = RegrasEdicao(d);
  EXPECT_EQ(r["DBEdit2"], E::Travado);
  EXPECT_EQ(r["b_cliente"], E::Desabilitado);
  // The same input on a new title: the reimbursement no longer locks the client.
  d.Inserindo = true;
  EXPECT_NE(RegrasEdicao(d)["DBEdit2"], E::Travado);

  EntradaRegras f;
  f.Origem = "F";
  r = RegrasEdicao(f);
  EXPECT_EQ(r["DBEdit1"], E::Travado);
  // A control without a rule is absent from the result. It is asked for with count because reading
  // it with [] would add an entry.
  EXPECT_EQ(r.count("DBEdit14"), 0u);  // the issuer rule is for "Diversos" titles only
  EXPECT_EQ(r.count("DBEdit8"), 0u);
  // A number that came from an import may be corrected even on an invoice title, where it is
  // otherwise locked.
  f.NumeroImportado = true;
  EXPECT_EQ(RegrasEdicao(f)["DBEdit1"], E::Aberto);
  // Without a default collection kind the kind and the interest are locked...
  f.SemEspecieCobrancaPadrao = true;
  r = RegrasEdicao(f);
  EXPECT_EQ(r["DBEdit8"], E::Travado);
  EXPECT_EQ(r["DBEdit6"], E::Travado);
  EXPECT_EQ(r["DBEdit2"], E::Travado);
  // ... except on an integrated invoice title, where client, agent, kind and interest open.
  f.Integrado = true;
  r = RegrasEdicao(f);
  for (const char* c : {"DBEdit2", "DBEdit16", "DBEdit8", "DBEdit6"})
    EXPECT_EQ(r[c], E::Aberto) << c;
  EXPECT_EQ(r["b_Especie_Cobranca"], E::Habilitado);
}

// The desk as a clerk uses it: a new title's number, customer, kind, due date and value typed
// into the detail form's fields, then "Gravar". An unknown customer is refused as the field is
// left and again on saving, and nothing is stored; the known customer saves the typed values.
TEST_F(GravacaoTitulo, TypedTitleIsSavedAndAnUnknownCustomerRefused) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  // Ctrl+A makes the typed text replace what the field holds, and Tab leaves it, which runs its
  // exit step. The pending events are handled before returning, so the caller can check the
  // outcome at once. An unknown control name throws at at() instead of giving a null pointer.
  auto digita = [&](const char* campo, const char* texto) {
    ui::DBEdit* e = d.Edits.at(campo);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    // Keys sent before the window is on screen could miss the focused field.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    digita("DBEdit1", "5490/1");
    digita("DBEdit3", "5001");
    digita("DBEdit12", "DM");
    digita("RadiveDBDateTimeEdit2", "09/04/2025");
    digita("RadiveDBDateTimeEdit3", "09/04/2025");
    digita("DBEdit4", "1234,56");
    // The other fields are valid by now, so the customer is the only reason left for a refusal,
    // and both messages can be expected to name it.
    const size_t antes = dialogs.Messages().size();
    digita("DBEdit2", "99999");
    ASSERT_EQ(dialogs.Messages().size(), antes + 1);
    EXPECT_EQ(UltimaMensagem(), "Cliente: código 99999 não cadastrado!");
    // The refusal on leaving does not clear the code, so the save meets it again and must stop
    // with the same message.
    d.B_Grava->click();
    ASSERT_EQ(dialogs.Messages().size(), antes + 2);
    EXPECT_EQ(UltimaMensagem(), "Cliente: código 99999 não cadastrado!");
    EXPECT_TRUE(
        Valor("SELECT 1 FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '5490/1'").IsNull());
    digita("DBEdit2", "5001");
    EXPECT_EQ(Q().FieldByName("RAZAO_SOCIAL_CLIENTE").AsString(), "SUPERMERCADOS BOA COMPRA LTDA");
    d.B_Grava->click();
    // No message beyond the two refusals: the corrected title is saved without a question or a
    // warning. If there is one, its text is printed.
    EXPECT_EQ(dialogs.Messages().size(), antes + 2) << UltimaMensagem();
    // A form still open after a failed save would keep B_NovoClick from returning, so it is closed
    // here.
    if (w->isVisible()) w->close();
  });
  lista->B_NovoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT CODIGO_CLIENTE || '|' || TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM "
                  "KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '5490/1'")
                .AsString(),
            "5001|09/04/2025");
  // Typed as "1234,56" with a decimal comma, the value must arrive with its cents.
  EXPECT_DOUBLE_EQ(
      Valor("SELECT VALOR FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '5490/1'").AsFloat(),
      1234.56);
}

}  // namespace
}  // namespace kapro
