// An order row of the list before it is posted: the defaults of a new order and its warnings,
// the first stage of the checks over the demo orders, the duplicate-order question and the
// reserved invoice number.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "core/exceptions.h"
#include "core/format.h"
#include "platform/data/query.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/lista/gravacao_pedido.h"
#include "sales/pedido_regras.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

using gravacao_pedido::Dialogo;

// Each test edits one order row held in q, runs a check over it and reads back three things: the
// returned refusal, the columns the check rewrote and the entries it left in contexto. The
// database content, conn and the Valor helper come from the base class, and order 39001 is the row
// most tests start from.
class GravacaoPedidoTest : public teste::BaseDigitacao {
 protected:
  GravacaoPedidoTest() {
    // Freezes the clock at 19/12/2026, 10:00 (10.0 / 24 of a day). The expected results depend on
    // this day: a registration valid until 18/12 has expired, a period from 20/12 lies ahead, and
    // the days left before a cancellation are counted from it.
    conn->SetClock([] { return TDateTime(EncodeDate(2026, 12, 19).Value + 10.0 / 24); });
    contexto.Empresa = 1;
    q.SetConnection(conn.get());
    q.SetCachedUpdates(true);  // the list's cached order row
  }
  // Order `sequencial` in edit (or a new row for 0), as the order form leaves it.
  void Abre(int sequencial) {
    // For 0 the query is opened all the same, because its result supplies the columns that the
    // inserted row needs.
    q.SQL.SetText("SELECT P.* FROM KAPRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = " +
                  std::to_string(sequencial));
    q.Open();
    // Either branch leaves the row open for writing, which Poe relies on. Tests that call Abre
    // again first cancel and close q, so that no edit of the earlier order is carried along.
    if (sequencial == 0)
      q.Insert();
    else
      q.Edit();
  }
  // Needs the row that Abre put in edit or insert state. An empty Variant() clears the column,
  // which is how the cases express "not informed".
  void Poe(const char* campo, const Variant& valor) { q.FieldByName(campo).SetValue(valor); }
  std::string Campo(const char* campo) { return q.FieldByName(campo).AsString(); }
  // An empty optional means that the order passes; otherwise it holds the refusal. The check is
  // not read-only: it may change columns of q, note answers in contexto and write to the database.
  std::optional<gravacao_pedido::Recusa> Verifica() {
    return gravacao_pedido::PrimeiraEtapa(*conn, q, contexto);
  }
  // Null and the empty string both come back as "", so an expectation of "" cannot tell them
  // apart.
  std::string Texto(const std::string& sql) {
    const Variant v = Valor(sql);
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }

  data::Query q{nullptr};
  // Carries input such as the company, the screen flags and the callbacks, and also what a check
  // remembers, such as ValidouDuplicidade and SituacaoSefaz. Calling a check twice with the same
  // object therefore differs from calling it with a fresh one.
  gravacao_pedido::Contexto contexto;
  ui::RecordingDialogs dialogos;
  // Must stay declared after dialogos: members are built in declaration order and destroyed in
  // reverse, so the recorder exists for as long as it is installed.
  ui::ScopedDialogs instala{dialogos};
};

TEST_F(GravacaoPedidoTest, AValidOrderPassesAndTakesItsFreightTypeFromTheModality) {
  // Modalities 0, 3 and 9 must give "C", and 1, 2 and 4 must give "F".
  for (const auto& [modalidade, tipo] : std::vector<std::pair<double, const char*>>{
           {0, "C"}, {1, "F"}, {2, "F"}, {3, "C"}, {4, "F"}, {9, "C"}}) {
    Abre(39001);
    Poe("CODIGO_MODALIDADE_FRETE", Variant(modalidade));
    // "X" is neither expected value, so finding "C" or "F" afterwards proves that the check wrote
    // the column and did not just leave the stored one.
    Poe("TIPO_FRETE", Variant(std::string("X")));
    Poe("SITUACAO_SINTEGRA", Variant());
    const auto r = Verifica();
    EXPECT_FALSE(r) << modalidade << ": " << (r ? r->Mensagem : "");
    EXPECT_EQ(Campo("TIPO_FRETE"), tipo) << modalidade;
    // Without the consult, an unknown state counts as enabled.
    EXPECT_EQ(Campo("SITUACAO_SINTEGRA"), "H");
    // Drops the edits of this round, so the next modality starts again from the stored order.
    q.Cancel();
    q.Close();
  }
  // The checks hand their message back to the caller; with orders that pass, nothing may have
  // reached the dialogs.
  EXPECT_TRUE(dialogos.All().empty());
}

// Order 39001 passes as it stands, so each case breaks one condition and the refusal must be the
// one for that condition. A new check needs a case that still satisfies the checks placed before
// it, or their message would appear instead.
TEST_F(GravacaoPedidoTest, EachFirstStageCheckRefusesWithItsMessage) {
  struct Caso {
    const char* nome;
    // Runs after the order has been opened, inside the case's transaction, so it can change stored
    // data with SQL as well as the row being edited.
    std::function<void()> prepara;
    const char* mensagem;
    Dialogo tipo;
  };
  const std::vector<Caso> casos = {
      {"customer without region",
       [this] {
         // The region is taken away in both places, from the customer's record and from the order,
         // where 0 counts as no region.
         conn->ExecSQL(
             "UPDATE KAPRO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL WHERE CODIGO_CLIENTE = "
             "3901");
         Poe("SEQUENCIAL_REGIAO_VENDA", Variant(0.0));
       },
       " Este cliente não tem uma região de venda cadastrada.\n Cadastre uma região para o "
       "cliente ou informe uma região \n na tela de seleção de pedidos.",
       Dialogo::Informacao},
      {"region not the user's",
       [this] {
         // The case both clears the user's VISUALIZAR_PEDIDOS flag and removes the user links of
         // region 391, the region of the order.
         conn->ExecSQL(
             "UPDATE KAPRO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 0 WHERE USERNAME = 'DEMO'");
         conn->ExecSQL("DELETE FROM KAPRO_FIN.REGIAO_USUARIO WHERE SEQUENCIAL_REGIAO_VENDA = 391");
       },
       "Região de Venda não permitida para o usuário! ", Dialogo::Erro},
      {"team required when typing by team",
       [this] {
         // With the filter "E" an empty team is refused here, and in the next case a team that is
         // filled in but not permitted to the user gets a different message.
         contexto.Filtro = "E";
         Poe("CODIGO_EQUIPE_VENDA", Variant());
       },
       "Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique.",
       Dialogo::Informacao},
      {"team not the user's",
       [this] {
         contexto.Filtro = "E";
         Poe("CODIGO_EQUIPE_VENDA", Variant(391.0));
       },
       "O usuário \"DEMO\" não possui permissão de cadastro de pedidos\nna Equipe de Venda "
       "informada ou a equipe de venda não existe.\n\nInforme uma Equipe de Venda válida!",
       Dialogo::Informacao},
      {"blocked customer, latest row",
       [this] {
         // Both rows have the same date, so the date alone cannot decide between them. The refusal
         // shows that row 2, of type 'B', counts and not row 1, of type 'D'.
         conn->ExecSQL(
             "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
             "CODIGO_CLIENTE, TIPO, TIPO_MOTIVO, DATA) VALUES (1, 3901, 'D', 1, "
             "TO_DATE('10/12/2026', "
             "'DD/MM/YYYY'))");
         conn->ExecSQL(
             "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
             "CODIGO_CLIENTE, TIPO, TIPO_MOTIVO, DATA) VALUES (2, 3901, 'B', 1, "
             "TO_DATE('10/12/2026', "
             "'DD/MM/YYYY'))");
       },
       "Não é possível realizar esta operação com um Cliente Bloqueado!", Dialogo::Erro},
      {"remittance customer inactive at the tax authority",
       [this] {
         // An UPDATE and not an INSERT: the case depends on customer 3903 already having a history
         // row. The order's own customer, 3901, stays unblocked, so the message must be the one
         // about the remittance note.
         conn->ExecSQL(
             "UPDATE KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE SET TIPO = 'B' WHERE CODIGO_CLIENTE = "
             "3903");
         Poe("CODIGO_CLIENTE_REMESSA", Variant(3903.0));
       },
       "Não é possível gravar o Pedido porque o Cliente da Nota de Remessa está \"NEGATIVADO - "
       "INATIVO NA SEFAZ\"!",
       Dialogo::Erro},
      {"customer of another representative",
       [this] {
         // The representative's code and its entity are changed together, so that the order stays
         // consistent and only the link to the customer is wrong.
         Poe("CODIGO_REPRESENTANTE", Variant(392.0));
         Poe("CODIGO_ENTIDADE_REPRESENTANTE", Variant(392.0));
       },
       "Esse Cliente não é deste Representante!", Dialogo::Erro},
      {"blocked price table",
       [this] {
         // The occurrence is dated 15/12, before the frozen day, so the block is already in force
         // when the check runs.
         conn->ExecSQL(
             "INSERT INTO KAPRO_VEN.OCORRENCIA_TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, "
             "NUMERO_TABELA, DATA, SITUACAO) VALUES (391, '101', TO_DATE('15/12/2026', "
             "'DD/MM/YYYY'), 'B')");
       },
       "Não é possível realizar esta operação com uma Tabela Bloqueada!", Dialogo::Erro},
      {"price table neither the representative's nor the customer's",
       [this] {
         // The flag belongs to contexto, which the loop recreates for each case, so it does not
         // reach the cases that follow.
         contexto.TabelaPrecoHabilitada = true;
         conn->ExecSQL(
             "DELETE FROM KAPRO_VEN.TABELA_PRECO_REPRESENTANTE WHERE SEQUENCIAL_TABELA_PRECO = "
             "391 AND CODIGO_REPRESENTANTE = 391");
       },
       "Essa Tabela de Preço não pertence a este Representante!", Dialogo::Aviso},
      {"condition without instalments",
       [this] { Poe("CODIGO_CONDICAO_PAGAMENTO", Variant(393.0)); },
       "Esta Condição de Pagamento não possui parcelas cadastradas !", Dialogo::Erro},
      {"condition not of the customer's situation",
       [this] {
         conn->ExecSQL(
             "DELETE FROM KAPRO_FIN.CONDICAO_SITUACAO WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = 391");
       },
       "Esta Condição de Pagamento não é autorizada para este Cliente!", Dialogo::Erro},
      {"charge kind not the representative's",
       [this] { Poe("ID_ESPECIE_COBRANCA", Variant(392.0)); },
       "Essa Espécie Cobrança não é desse Representante ou não permitida para a Condição de "
       "Pagamento!",
       Dialogo::Erro},
      {"charge kind not of the region",
       [this] {
         // Here adding a row causes the refusal. Once region 391 has a list of charge kinds, a
         // kind outside it is refused; the new row names kind 392, and the order keeps its own.
         conn->ExecSQL(
             "INSERT INTO KAPRO_FIN.REGIAO_ESPECIE_COBRANCA (SEQUENCIAL_REGIAO_VENDA, "
             "ID_ESPECIE_COBRANCA) VALUES (391, 392)");
       },
       "Espécie de Cobrança não permitida para esta Região de Venda! ", Dialogo::Erro},
      {"agent not of the region",
       [this] {
         conn->ExecSQL(
             "DELETE FROM KAPRO_FIN.REGIAO_REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 391");
       },
       "Este agente não é permitido para a região do cliente!", Dialogo::Informacao},
      {"reserved number without its series",
       [this] {
         // The reserved number is filled in while the series stays empty, on a screen where the
         // field is visible.
         contexto.NumeroReservadoVisivel = true;
         Poe("NUMERO_RESERVADO_NOTA", Variant(5120.0));
       },
       "O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por "
       "Favor Verifique!",
       Dialogo::Aviso},
  };
  for (const Caso& c : casos) {
    // Every case gets its own transaction, undone at the end of the round. Without this the
    // deletions and blocks would pile up, and a later case could be refused for the reason of an
    // earlier one.
    conn->StartTransaction();
    // A fresh context forgets the flags of the previous case, and with them the company, which
    // therefore has to be set again.
    contexto = gravacao_pedido::Contexto{};
    contexto.Empresa = 1;
    Abre(39001);
    c.prepara();
    const auto r = Verifica();
    // ASSERT and not EXPECT, because the following lines dereference r.
    ASSERT_TRUE(r) << c.nome;
    EXPECT_EQ(r->Mensagem, c.mensagem) << c.nome;
    EXPECT_EQ(r->Tipo, c.tipo) << c.nome;
    // The cached edit is dropped and the query closed before the rollback, so q holds no row read
    // from data that is about to be undone.
    q.Cancel();
    q.Close();
    conn->Rollback();
  }
}

// Puts the products into one ICMS group that has a treatment for category 391 only, then switches
// the order between two categories.
TEST_F(GravacaoPedidoTest, AChangedCategoryListsTheItemsWithoutAnIcmsTreatment) {
  // Without a WHERE clause, every product falls into group 77, so the message has a single group
  // heading with the order's products under it.
  conn->ExecSQL("UPDATE KAPRO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 77");
  // Adds the state only if it is absent. An existing row keeps its own region code, which need not
  // be 2, so the code is read back below and used both in the treatment row and in the expected
  // message.
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) SELECT 'SP', 'SAO PAULO', 2 "
      "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KAPRO_MAT.ESTADO WHERE UF = 'SP')");
  const std::string destino =
      Texto("SELECT CODIGO_REGIAO_UF FROM KAPRO_MAT.ESTADO WHERE UF = 'SP'");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (7701, 77, " +
      destino + ", 391)");
  // The category the items have passes; the export category lacks them.
  Abre(39001);
  Poe("SEQUENCIAL_CATEGORIA_PEDIDO", Variant(391.0));
  EXPECT_FALSE(Verifica());
  // Group 77 has no treatment for category 392 and this destination, so both products of the order
  // are listed. The same open row is checked again, with only the category changed.
  Poe("SEQUENCIAL_CATEGORIA_PEDIDO", Variant(392.0));
  const auto r = Verifica();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Tipo, Dialogo::CaixaAviso);
  EXPECT_EQ(r->Mensagem,
            "Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a "
            "categoria 392 e destino " +
                destino +
                "\nGrupo ICMS: 77\nProdutos: \n3901 PICANHA BOVINA RESFR\n3903 HAMBURGUER "
                "BOVINO CA");
}

// Follows the question through three saves: answered No, saved again without being asked, and
// asked again with the answer Yes.
TEST_F(GravacaoPedidoTest, ADuplicateOrderAsksOnceAndIsThenRefusedSilently) {
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET VALIDAR_DUPLICIDADE_PEDIDO = 1");
  // Order 39002 of the same customer, open and without load list, for the same day.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET DATA_ENTREGA = TO_DATE('21/12/2026', 'DD/MM/YYYY') WHERE "
      "SEQUENCIAL_PEDIDO = 39002");
  std::vector<std::string> perguntas;
  bool resposta = false;
  // Captures by reference, so the test can change the answer later without replacing the callback,
  // and perguntas counts how often the user was really asked.
  contexto.Pergunta = [&](const std::string& texto) {
    perguntas.push_back(texto);
    return resposta;
  };
  Abre(39001);
  auto r = Verifica();
  ASSERT_TRUE(r);
  // Nenhum is a refusal with nothing to show: the user has just answered the question, so a
  // further message would be noise.
  EXPECT_EQ(r->Tipo, Dialogo::Nenhum);
  EXPECT_FALSE(r->FechaDetalhe);
  ASSERT_EQ(perguntas.size(), 1u);
  EXPECT_EQ(perguntas[0],
            "Esse cliente já possui pedido para a entrega no dia 21/12/2026. Este pedido foi "
            "digitado em 16/12/2026! Deseja continuar?");
  // The check itself sets this flag, even though the answer was No. It is what suppresses the
  // question on the next save.
  EXPECT_TRUE(contexto.ValidouDuplicidade);
  // Saving again: no second question, and the order form closes.
  contexto.GravandoPedido = true;
  r = Verifica();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Tipo, Dialogo::Nenhum);
  EXPECT_TRUE(r->FechaDetalhe);
  EXPECT_EQ(perguntas.size(), 1u);
  // Answering Yes continues.
  contexto.ValidouDuplicidade = false;
  resposta = true;
  EXPECT_FALSE(Verifica());
  EXPECT_EQ(perguntas.size(), 2u);
}

// The first stage does more than check: when it passes, it writes the reservation to the database,
// even though the order row itself is still only cached in q.
TEST_F(GravacaoPedidoTest, TheReservedNumberIsRecordedForTheOrderAndNotReservedTwice) {
  contexto.NumeroReservadoVisivel = true;
  Abre(39001);
  Poe("NUMERO_RESERVADO_NOTA", Variant(5120.0));
  Poe("SERIE_RESERVADO_NOTA", Variant(std::string("1")));
  ASSERT_FALSE(Verifica());
  // One reserved number is stored as a range whose first and last numbers are equal, here 5120 to
  // 5120.
  EXPECT_EQ(Texto("SELECT SERIE || '/' || NUMERO_INICIAL || '/' || NUMERO_FINAL || '/' || MOTIVO "
                  "|| '/' || USUARIO_CRIACAO || '/' || CODIGO_EMPRESA FROM "
                  "KAPRO_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = 39001"),
            "1/5120/5120/Numeração Reservada para o Pedido 39001/DEMO/1");
  // Posting again rewrites the row instead of adding one.
  ASSERT_FALSE(Verifica());
  // Counts the whole table, so it holds only while the test data brings no reservations of its
  // own.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_MAT.INUTILIZACAO_NFE"), "1");
  // Cancelling the edit does not take the reservation back, and the conflict with order 39003
  // below depends on that.
  q.Cancel();
  q.Close();
  // Another order cannot reserve the same number of the series.
  Abre(39003);
  Poe("NUMERO_RESERVADO_NOTA", Variant(5120.0));
  Poe("SERIE_RESERVADO_NOTA", Variant(std::string("1")));
  // Called directly and not through Verifica, so no other first-stage check on order 39003 can
  // answer first.
  const auto r = gravacao_pedido::GeraRegistroNumeroReservado(*conn, q);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Mensagem,
            "Numeração de Nota Fiscal Reservada não permitida! Numeração Reservada para o Pedido "
            "39001! Verifique!");
  q.Cancel();
  // The reservation is removed by the number of the order that owns it, not by invoice number or
  // series.
  gravacao_pedido::ExcluiNumeroReservado(*conn, Variant(39001.0));
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_MAT.INUTILIZACAO_NFE"), "0");
}

// Fills two new rows: one with every source of defaults supplied, one with little more than the
// company. Comparing them shows which values come from Novo and which from the parameters.
TEST_F(GravacaoPedidoTest, ANewOrderTakesTheListsDefaults) {
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_NUMERACAO_PEDIDO = 1");
  // The default freight 3 becomes the modality, and the freight type follows from it: 3 gives "C",
  // the same pairing as in the first test.
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET FRETE_PADRAO = 3");
  Abre(0);
  gravacao_pedido::Novo novo;
  novo.Empresa = 1;
  novo.Filtro = "E";
  novo.EqpVenda = "391";
  novo.RegVenda = "392";
  novo.Origem = "BO";
  // A customer to bill again becomes the order's customer and also decides the origin: "R" is
  // expected below although Origem says "BO".
  novo.ClienteRefaturamento = 3904;
  novo.InicioPeriodo = EncodeDate(2026, 12, 20);  // the period starts tomorrow
  gravacao_pedido::PadroesNovoPedido(*conn, q, novo);
  const std::string numero = Campo("SEQUENCIAL_PEDIDO");
  EXPECT_FALSE(numero.empty());
  EXPECT_EQ(Campo("NUMERO_PEDIDO"), numero);
  EXPECT_EQ(Campo("CODIGO_EMPRESA"), "1");
  EXPECT_EQ(Campo("USUARIO_DIGITACAO"), "DEMO");
  EXPECT_EQ(Campo("SEQUENCIAL_REGIAO_VENDA"), "392");
  EXPECT_EQ(Campo("CODIGO_EQUIPE_VENDA"), "391");
  EXPECT_EQ(Campo("ID_EQUIPE_VENDA"), "391");
  EXPECT_EQ(Campo("SITUACAO"), "A");
  EXPECT_EQ(Campo("MERCADO"), "I");
  EXPECT_EQ(Campo("TIPO_FRETE"), "C");
  EXPECT_EQ(Campo("CODIGO_MODALIDADE_FRETE"), "3");
  EXPECT_EQ(Campo("FECHADO"), "0");
  // The issue date takes the later of today and the start of the period: 20/12 against 19/12 gives
  // 20/12. The arrival date stays at today, 19/12.
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", q.FieldByName("DATA_EMISSAO").AsDateTime()), "20/12/2026");
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", q.FieldByName("DATA_CHEGADA").AsDateTime()), "19/12/2026");
  EXPECT_EQ(Campo("CODIGO_ENTIDADE_CLIENTE"), "3904");
  EXPECT_EQ(Campo("ORIGEM"), "R");
  // This occurrence is already in the database while the order is still an unposted row, so it is
  // read with SQL and not from q.
  EXPECT_EQ(Texto("SELECT CODIGO_EMPRESA || '/' || STATUS_PEDIDO || '/' || "
                  "USUARIO_ULT_ALT_PEDIDO FROM KAPRO_VEN.OCORRENCIA_PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = " +
                  numero),
            "1/0/DEMO");
  q.Cancel();
  q.Close();
  // A period that started already gives today; the company's own order sequence numbers it.
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_NUMERACAO_PEDIDO = 0");
  // The parameter holds the name of the sequence to draw from. The test points it at a sequence
  // that exists, so that the next number can be predicted.
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET SQ_PEDIDO = 'KAPRO_VEN.SQ_OCORRENCIA_PEDIDO'");
  // Reading NEXTVAL uses up a value, so the order receives the one after it: if this query returns
  // 12, the order must be numbered 13.
  const double proximo =
      Valor("SELECT KAPRO_VEN.SQ_OCORRENCIA_PEDIDO.NEXTVAL FROM DUAL").AsFloat() + 1;
  Abre(0);
  // A new object drops the filter, team, region, origin and customer of the first order; without
  // it ORIGEM could not be null below.
  novo = gravacao_pedido::Novo{};
  novo.Empresa = 1;
  novo.InicioPeriodo = EncodeDate(2026, 12, 1);
  gravacao_pedido::PadroesNovoPedido(*conn, q, novo);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_PEDIDO").AsFloat(), proximo);
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", q.FieldByName("DATA_EMISSAO").AsDateTime()), "19/12/2026");
  EXPECT_TRUE(q.FieldByName("ORIGEM").IsNull());
  // The one row is that of the first order, so the second order, created with the numbering
  // control off, recorded no occurrence.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_VEN.OCORRENCIA_PEDIDO"), "1");
}

TEST_F(GravacaoPedidoTest, ANewOrderWarnsOfTheUsersPendingAndFutureOrders) {
  // The demo user is representative 391's entity; his open orders 39001 (delivery 21/12) and
  // 39002 (issued 16/12, no delivery date) are from earlier days.
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = 3911 WHERE USERNAME = 'DEMO'");
  // The warnings look for orders from earlier days. Copying the issue dates, 17/12 and 16/12, puts
  // both orders before the frozen 19/12.
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET DATA_CRIACAO = DATA_EMISSAO");
  // With the alert parameters still off, the same orders give no text, so an empty string means
  // "no warning".
  EXPECT_EQ(gravacao_pedido::AvisoPedidosPendentes(*conn, 1), "");
  EXPECT_EQ(gravacao_pedido::AvisoEntregaFutura(*conn, 1), "");
  // The 5 days are set already, but without automatic cancellation they must not show: the first
  // expected text has no sentence about days.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PARAMETROS SET EMITIR_ALERTA_PEDIDO_PENDENTE = 1, "
      "EMITIR_ALERT_PEDIDO_DT_FUTURA = 1, DIAS_CANCELAMENTO_PEDIDO = 5");
  const std::string pendentes =
      "Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para atualizar "
      "as infromações.";
  EXPECT_EQ(gravacao_pedido::AvisoPedidosPendentes(*conn, 1), pendentes);
  EXPECT_EQ(gravacao_pedido::AvisoEntregaFutura(*conn, 1),
            "Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, "
            "verifique os pedidos para evitar futuros problemas!");
  // With automatic cancellation: 21/12 + 5 days - 19/12; the agent's own days replace the
  // company's, and the days never go below 0.
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET CANCELAR_AUT_PEDIDOS = 1");
  EXPECT_EQ(gravacao_pedido::AvisoPedidosPendentes(*conn, 1),
            pendentes + " Não havendo atualizações o pedido será cancelado em 7 dias!");
  // The agent's 1 day replaces the company's 5: 21/12 plus 1 is 22/12, which is 3 days after
  // 19/12.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN (CODIGO_EMPRESA, "
      "CODIGO_REPRESENTANTE, DIAS_CANCELAMENTO) VALUES (1, 391, 1)");
  EXPECT_EQ(gravacao_pedido::AvisoPedidosPendentes(*conn, 1),
            pendentes + " Não havendo atualizações o pedido será cancelado em 3 dias!");
  // 10/12 plus 1 day is 11/12, already 8 days past, so the count is held at 0 and does not turn
  // negative.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET DATA_ENTREGA = TO_DATE('10/12/2026', 'DD/MM/YYYY') WHERE "
      "SEQUENCIAL_PEDIDO = 39001");
  EXPECT_EQ(gravacao_pedido::AvisoPedidosPendentes(*conn, 1),
            pendentes + " Não havendo atualizações o pedido será cancelado em 0 dias!");
  // Orders on a load list are not pending.
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 1");
  EXPECT_EQ(gravacao_pedido::AvisoPedidosPendentes(*conn, 1), "");
  EXPECT_EQ(gravacao_pedido::AvisoEntregaFutura(*conn, 1), "");
}

// The context goes in by reference, so whatever the checks note in it remains for the caller's
// next call.
std::optional<gravacao_pedido::Recusa> Ambas(db::Connection& conn, data::DataSet& q,
                                             gravacao_pedido::Contexto& c) {
  return gravacao_pedido::VerificaPedido(conn, q, c);
}

// Works like the first-stage table: one broken condition per case, each in its own transaction,
// with the refusal compared by text and dialog kind.
TEST_F(GravacaoPedidoTest, EachSecondStageCheckRefusesWithItsMessage) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    const char* mensagem;
    Dialogo tipo;
  };
  const std::vector<Caso> casos = {
      {"category not the agent's",
       [this] {
         conn->ExecSQL(
             "DELETE FROM KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE WHERE "
             "SEQUENCIAL_CATEGORIA_PEDIDO = 391 AND CODIGO_REPRESENTANTE = 391");
       },
       "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!",
       Dialogo::Informacao},
      {"category not permitted to the company",
       [this] {
         // The text is the same as in the case before, since one message covers both reasons; in a
         // failure only nome tells the two apart.
         conn->ExecSQL(
             "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET PERMISSAO_EMPRESA = 1 WHERE "
             "SEQUENCIAL_CATEGORIA_PEDIDO = 391");
       },
       "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!",
       Dialogo::Informacao},
      {"filter 3 looks among the customer's too",
       [this] {
         // Filter 3 changes the wording to "Agente/Cliente". The deletion has no representative in
         // its WHERE, so the category is taken from all of them.
         conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = 3");
         conn->ExecSQL(
             "DELETE FROM KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE WHERE "
             "SEQUENCIAL_CATEGORIA_PEDIDO = 391");
       },
       "Categoria de Pedido inválida para o Agente/Cliente! ou não permitida para a empresa do  "
       "Pedido!",
       Dialogo::Informacao},
      {"processing return without a third-party stock",
       [this] {
         conn->ExecSQL(
             "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET RETORNO_BENEF_TERCEIRO = 1 WHERE "
             "SEQUENCIAL_CATEGORIA_PEDIDO = 391");
       },
       "Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro 3901 "
       "- SUPERMERCADO PAULISTA LTDA",
       Dialogo::Erro},
      {"discount above its ceiling",
       [this] {
         // The promotional ceiling of 3 leaves room above the order's discount of 2, so the
         // financial ceiling of 1 is the one that refuses.
         contexto.PromocionalAte = 3;
         contexto.FinanceiroAte = 1;
       },
       "O desconto financeiro informado é maior que o desconto financeiro máximo permitido.",
       Dialogo::Erro},
      {"section not the customer's",
       [this] {
         // Giving the customer one section, 391, makes section 392 a wrong choice. A customer with
         // no sections is not refused; the field is simply cleared, as the end of this test shows.
         conn->ExecSQL(
             "INSERT INTO KAPRO_VEN.SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE, "
             "SEQUENCIAL_TABELA_PRECO) VALUES (391, 3901, 391)");
         Poe("ID_SECAO_COMERCIAL", Variant(392.0));
       },
       "Seção inválida para o cliente informado !", Dialogo::Erro},
      {"Suframa customer without a validity date",
       [this] {
         conn->ExecSQL(
             "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET VALIDA_SUFRAMA = 1 WHERE "
             "SEQUENCIAL_CATEGORIA_PEDIDO = 391");
         // The registration number is set and the validity date left empty, which counts as
         // expired. The message then has nothing to print after "venceu dia".
         conn->ExecSQL(
             "UPDATE KAPRO_FIN.CLIENTE SET SUFRAMA = '200100300' WHERE CODIGO_CLIENTE "
             "= 3901");
       },
       "A data de validade SUFRAMA deste cliente venceu dia !\r\nAtualize o cadastro do Cliente "
       "ou escolha outra Categoria de Pedido que não valide clientes suframa.",
       Dialogo::Erro},
      {"Suframa registration expired yesterday",
       [this] {
         conn->ExecSQL(
             "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET VALIDA_SUFRAMA = 1 WHERE "
             "SEQUENCIAL_CATEGORIA_PEDIDO = 391");
         // The date is one day before the frozen 19/12, and this time it appears in the message.
         conn->ExecSQL(
             "UPDATE KAPRO_FIN.CLIENTE SET SUFRAMA = '200100300', DATA_VALIDADE_SUFRAMA = "
             "TO_DATE('18/12/2026', 'DD/MM/YYYY') WHERE CODIGO_CLIENTE = 3901");
       },
       "A data de validade SUFRAMA deste cliente venceu dia 18/12/2026!\r\nAtualize o cadastro "
       "do Cliente ou escolha outra Categoria de Pedido que não valide clientes suframa.",
       Dialogo::Erro},
      {"billed with its invoice transmitted",
       [this] {
         conn->ExecSQL(
             "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = "
             "39001");
         conn->ExecSQL(
             "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, "
             "SEQUENCIAL_PEDIDO, ID_NOTA_FISCAL) VALUES (88001, '8801', 1, 39001, 88001)");
         conn->ExecSQL(
             "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, SITUACAO) "
             "VALUES (88001, 88001, 'A')");
         // q was opened before the UPDATE and still holds the old situation, so the order is read
         // again. The row then says 'A' while the stored order says 'F', and it must still be
         // refused: typing a new situation does not hide the billing.
         q.Cancel();
         q.Close();
         Abre(39001);
         Poe("SITUACAO", Variant(std::string("A")));
       },
       "Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!",
       Dialogo::Erro},
      {"platform order grouped",
       [this] {
         conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_PEDIDO_PLATAFORMA = '1'");
         conn->ExecSQL(
             "INSERT INTO KAPRO_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, "
             "SEQUENCIAL_PEDIDO) VALUES (1, 39005)");
         // The distribution belongs to order 39005 and contains 39001 only as an item, so the
         // check has to look among the items and not just at the header.
         conn->ExecSQL(
             "INSERT INTO KAPRO_VEN.ITEM_DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, "
             "SEQUENCIAL_PEDIDO) VALUES (1, 39001)");
         Poe("PEDIDO_PLATAFORMA", Variant(1.0));
       },
       "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de "
       "Pedidos!",
       Dialogo::Erro},
      {"indirect export with an unknown port",
       [this] {
         // Three things meet here: the export tab has items, the category is an indirect export,
         // and the port is filled in with a code that does not exist. A filled field alone is not
         // enough.
         contexto.AbaExportacaoComItens = true;
         conn->ExecSQL(
             "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_INDIRETA = 1 WHERE "
             "SEQUENCIAL_CATEGORIA_PEDIDO = 391");
         Poe("SEQUENCIAL_PORTO", Variant(999.0));
       },
       "ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido com um valor "
       "válido! Por favor verifique.",
       Dialogo::Aviso},
      {"return invoice the category asks for", [this] { contexto.NotaDevolucaoVisivel = true; },
       "Atenção! Categoria utilizada exige que a nota de devolução seja informada! Por Favor "
       "verifique!",
       Dialogo::Erro},
      {"delivery date the export layout needs",
       [this] {
         // The export layout is what makes the delivery date mandatory here; the date is emptied
         // in the same case.
         conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 5");
         Poe("DATA_ENTREGA", Variant());
       },
       "É necessário informar a data de entrega!", Dialogo::Informacao},
      {"inactive customer",
       [this] {
         conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 3901");
       },
       "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
       "Entidades! ",
       Dialogo::Erro},
      {"inactive agent",
       [this] {
         // Agents and customers share the entity table. 3911 is the entity of representative 391,
         // while the case before switches off the customer's entity, 3901.
         conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 3911");
       },
       "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de "
       "Entidades! ",
       Dialogo::Erro},
      {"freight charged with modality 1", [this] { Poe("CODIGO_MODALIDADE_FRETE", Variant(1.0)); },
       "Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ",
       Dialogo::Erro},
  };
  for (const Caso& c : casos) {
    conn->StartTransaction();
    contexto = gravacao_pedido::Contexto{};
    contexto.Empresa = 1;
    Abre(39001);
    c.prepara();
    const auto r = Ambas(*conn, q, contexto);
    ASSERT_TRUE(r) << c.nome;
    EXPECT_EQ(r->Mensagem, c.mensagem) << c.nome;
    EXPECT_EQ(r->Tipo, c.tipo) << c.nome;
    q.Cancel();
    q.Close();
    conn->Rollback();
  }
  // Without any of those, the order passes; a customer without sections loses the order's.
  Abre(39001);
  contexto = gravacao_pedido::Contexto{};
  contexto.Empresa = 1;
  // Shows that the ceiling is inclusive: a discount of 2 against a ceiling of 2 passes.
  contexto.PromocionalAte = 2;  // equal to the order's discount
  Poe("ID_SECAO_COMERCIAL", Variant(391.0));
  const auto r = Ambas(*conn, q, contexto);
  // Dereferencing r here is sound because the streamed text is evaluated only when the expectation
  // fails, that is, when r holds a refusal.
  EXPECT_FALSE(r) << r->Mensagem;
  // The check has rewritten the row: section 391 was set above, and the customer has none.
  EXPECT_TRUE(q.FieldByName("ID_SECAO_COMERCIAL").IsNull());
  EXPECT_EQ(Campo("SEQUENCIAL_SETOR_VENDA"), "");
}

TEST_F(GravacaoPedidoTest, AShippedOrderKeepsTheInboundConsistencyOfItsCategory) {
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_PESO = QUANTIDADE WHERE "
      "SEQUENCIAL_PEDIDO = 39001");
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = 39001");
  // Confirms that the two updates really put the order into the shipping state; otherwise the
  // checks below could pass for the wrong reason.
  ASSERT_EQ(pedido::SituacaoDoPedido(*conn, Variant(39001.0)).SituacaoPed, "Em Expedição");
  Abre(39001);
  Poe("SEQUENCIAL_CATEGORIA_PEDIDO", Variant(392.0));
  // Changing the category of a shipped order is allowed while both categories agree on the
  // parameter. Setting it on 392 alone, below, makes them differ and brings the refusal.
  EXPECT_FALSE(gravacao_pedido::SegundaEtapa(*conn, q, contexto));
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET GERA_CONSISTENCIA_ENTRADA = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 392");
  const auto r = gravacao_pedido::SegundaEtapa(*conn, q, contexto);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Tipo, Dialogo::Informacao);
  EXPECT_EQ(r->Mensagem,
            "Não é permitido alterar a Categoria Pedido 391 para categoria 392, pois divergem no "
            "parâmetro Gera Consistência Entrada.\nInforme uma categoria com o parâmetro Gera "
            "Consistência Entrada, parametrizado conforme a categoria anterior, ou caso \nseja "
            "necessário gere um novo pedido com a categoria desejada, e transfira as caixas "
            "expedidas pelo programa de \"Exportação Produtos Expedidos\".");
}

TEST_F(GravacaoPedidoTest, TheCreditLimitsAreAskedOfTheOrderForm) {
  int credito = 0, pedido = 0;
  bool estoura = false;
  // The comma operator counts the call and then returns estoura. Both callbacks read the same
  // variable by reference, so setting it once makes both limits report an excess.
  contexto.UltrapassouLimiteCredito = [&] { return ++credito, estoura; };
  contexto.UltrapassouLimitePedido = [&] { return ++pedido, estoura; };
  // Editing without changing value, customer or category: only the per-order limit.
  Abre(39001);
  EXPECT_FALSE(Ambas(*conn, q, contexto));
  EXPECT_EQ(credito, 0);
  EXPECT_EQ(pedido, 1);
  // A changed total is enough for the customer's credit limit to be asked as well.
  Poe("VALOR_TOTAL", Variant(9000.0));
  EXPECT_FALSE(Ambas(*conn, q, contexto));
  EXPECT_EQ(credito, 1);
  // Both limits are now exceeded, and the credit limit's message must come first.
  estoura = true;
  auto r = Ambas(*conn, q, contexto);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Mensagem, "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
  EXPECT_EQ(r->Tipo, Dialogo::CaixaAviso);
  EXPECT_EQ(r->Titulo, ".:: Advertência ::.");
  // An empty callback is skipped and not treated as a refusal, so the per-order limit gets its
  // turn and its own message.
  contexto.UltrapassouLimiteCredito = nullptr;
  r = Ambas(*conn, q, contexto);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Mensagem, "Valor do Pedido Ultrapassou o limite por pedido do Cliente !");
}

TEST_F(GravacaoPedidoTest, TheAgreementPrefersADirectRowAndIsClearedWithoutOne) {
  // The customer is passed as SQL text so that NULL can be written too. Every row adds 1 for the
  // financial discount and 0 for the instruction's, so Acrescer reveals which of the two was
  // chosen.
  auto acordo = [this](int id, const char* cliente, double financeiro, double instrucao, int rede) {
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_CLIENTE, "
        "DESCONTO_FINANCEIRO, DESCONTO_INSTRUCAO, DESCONTO_FINANCEIRO_ACRESCIDO, "
        "DESCONTO_INSTRUCAO_ACRESCIDO, INCLUIR_REDE) VALUES (:I, " +
            std::string(cliente) + ", :F, :N, 1, 0, :R)",
        {Variant(static_cast<double>(id)), Variant(financeiro), Variant(instrucao),
         Variant(static_cast<double>(rede))});
  };
  auto calcula = [this](double cliente) {
    return gravacao_pedido::AcordoComercial(*conn, Variant(1.0), Variant(cliente), Variant(391.0),
                                            Variant(391.0), Variant(391.0), Variant(0.0));
  };
  EXPECT_FALSE(calcula(3903));
  // The head office's network agreement applies to its store.
  acordo(1, "3904", 0, 1.5, 1);
  auto a = calcula(3903);
  ASSERT_TRUE(a);
  // The financial discount of this row is 0, so the instruction's 1.5 is taken, together with its
  // addition of 0.
  EXPECT_EQ(a->Valor, 1.5);
  EXPECT_EQ(a->Acrescer, 0);
  // A row for the store itself comes first; a financial discount wins over the instruction's.
  acordo(2, "3903", 2.25, 4, 0);
  a = calcula(3903);
  ASSERT_TRUE(a);
  // Row 2 has both discounts, 2.25 and 4. The financial one wins although it is smaller, and
  // brings its addition of 1.
  EXPECT_EQ(a->Valor, 2.25);
  EXPECT_EQ(a->Acrescer, 1);
  // Among direct rows, one without a customer sorts before the customer's own.
  acordo(3, "NULL", 0, 0.5, 0);
  EXPECT_EQ(calcula(3903)->Valor, 0.5);
  // A changed condition takes the agreement into the order; without one both are cleared.
  Abre(39001);
  // The changed payment condition makes the second stage look the agreement up again for the
  // order.
  Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", Variant(392.0));
  ASSERT_FALSE(gravacao_pedido::SegundaEtapa(*conn, q, contexto));
  EXPECT_EQ(q.FieldByName("CONDICAO_DESCONTO_VALOR").AsFloat(), 0.5);
  EXPECT_EQ(q.FieldByName("CONDICAO_DESCONTO_ACRESCER").AsFloat(), 0);
  // The rows left are for customers 3904 and 3903, and the order's customer is 3901, so no
  // agreement applies. Both columns must be emptied, or the 0.5 of the deleted row would stay in
  // the order.
  conn->ExecSQL("DELETE FROM KAPRO_VEN.CONDICAO_DESCONTO WHERE ID_CONDICAO_DESCONTO = 3");
  ASSERT_FALSE(gravacao_pedido::SegundaEtapa(*conn, q, contexto));
  EXPECT_TRUE(q.FieldByName("CONDICAO_DESCONTO_VALOR").IsNull());
  EXPECT_TRUE(q.FieldByName("CONDICAO_DESCONTO_ACRESCER").IsNull());
}

// The second stage deletes the rows straight from the database, before the order itself is posted.
TEST_F(GravacaoPedidoTest, SwitchingTheNetworkDistributionOffDeletesItsRows) {
  Abre(39007);
  Poe("DISTRIBUICAO_REDE", Variant(0.0));
  ASSERT_FALSE(gravacao_pedido::SegundaEtapa(*conn, q, contexto));
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE"), "0");
}

TEST_F(GravacaoPedidoTest, TheCustomersTaxRegistryIsConsultedWhenTheCategoryAsksForIt) {
  struct Falso : ConsultaCadastroSefaz {
    int ConsultaCNPJ(double, const std::string&, const std::string&, std::string& xml) override {
      ++chamadas;
      // The reply is well formed but has no registration data in it, which the check turns into
      // the state "B".
      xml = "<retConsCad/>";
      return 1;
    }
    int chamadas = 0;
  } sefaz;
  contexto.Sefaz = &sefaz;
  // The consult is asked for by category, here 391 only, which is also the category given to the
  // new order below.
  contexto.AtivaConsultaSEFAZ = [](double categoria) { return categoria == 391; };
  // An edit that keeps customer and category does not consult.
  Abre(39001);
  ASSERT_FALSE(gravacao_pedido::SegundaEtapa(*conn, q, contexto));
  EXPECT_EQ(sefaz.chamadas, 0);
  EXPECT_FALSE(contexto.SituacaoSefaz);
  q.Cancel();
  q.Close();
  // A new order consults: the registry reports the customer not enabled.
  Abre(0);
  // The defaults routine is not called here, so the new row receives by hand the key, company,
  // customer, agent and category.
  for (const auto& [campo, valor] :
       std::vector<std::pair<const char*, double>>{{"SEQUENCIAL_PEDIDO", 39901},
                                                   {"CODIGO_EMPRESA", 1},
                                                   {"CODIGO_CLIENTE", 3901},
                                                   {"CODIGO_ENTIDADE_CLIENTE", 3901},
                                                   {"CODIGO_REPRESENTANTE", 391},
                                                   {"SEQUENCIAL_CATEGORIA_PEDIDO", 391}})
    Poe(campo, Variant(valor));
  ASSERT_FALSE(gravacao_pedido::SegundaEtapa(*conn, q, contexto));
  EXPECT_EQ(sefaz.chamadas, 1);
  ASSERT_TRUE(contexto.SituacaoSefaz);
  // The result is kept in two places, the context and the order's own column. Compare the first
  // test, where no consult is made and the column becomes "H".
  EXPECT_EQ(*contexto.SituacaoSefaz, "B");
  EXPECT_EQ(Campo("SITUACAO_SINTEGRA"), "B");
}

// The check is called directly with company 1, so only the term decides. A date before the issue
// date gets the same message as one beyond the limit.
TEST_F(GravacaoPedidoTest, TheDeliveryDateKeepsWithinTheCompanysTerm) {
  // Order 39001: issued 17/12.
  struct Caso {
    const char* tipo;
    double dias;
    const char* entrega;
    const char* mensagem;  // "" passes
  };
  // The holiday falls inside the term, so calendar days and working days give different last
  // dates: 20/12 and 21/12.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.FERIADO (DATA) VALUES (TO_DATE('19/12/2026', 'DD/MM/YYYY'))");
  const char* calendario =
      "Data de Entrega ultrapassou o limite permitido de 3 dias! Verificar o Parametro \"Dias "
      "Máximo Entrega\" nos cadastro de Parametro Comercial!";
  // Calendar days: 17/12 plus 3 is 20/12, the last date accepted. In the working-day rows
  // 20/12/2026, a Sunday, still counts as a day; if it did not, 22/12 would be the third day and
  // would pass.
  const Caso casos[] = {
      {"C", 3, "20/12/2026", ""},
      {"C", 3, "21/12/2026", calendario},
      {"C", 3, "16/12/2026", calendario},  // before the issue date
      {"", 0, "17/12/2026", ""},           // no term: the issue date only
      {"", 0, "18/12/2026",
       "Data de Entrega ultrapassou o limite permitido de 0 dias! Verificar o Parametro \"Dias "
       "Máximo Entrega\" nos cadastro de Parametro Comercial!"},
      // Working days: 18, then 20 (19 is a holiday), then 21.
      {"U", 3, "21/12/2026", ""},
      {"U", 3, "22/12/2026",
       "Data de Entrega ultrapassou o limite permitido de 3 dias úteis! Verificar o Parametro "
       "\"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!"},
  };
  for (const Caso& c : casos) {
    // An empty type and 0 days are stored as null, which is how "no term" is tested. Each row
    // overwrites both parameters, so nothing has to be undone between the rounds.
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PARAMETROS SET TIPO_DIAS_MAXIMO_ENTREGA = :T, DIAS_MAXIMO_ENTREGA = :D",
        {c.tipo[0] ? Variant(c.tipo) : Variant(), c.dias ? Variant(c.dias) : Variant()});
    Abre(39001);
    Poe("DATA_ENTREGA", Variant(StrToDate(c.entrega)));
    const auto r = gravacao_pedido::VerificaDataEntrega(*conn, q, 1);
    // A pass is mapped to "", so accepted and refused dates can share one table and one
    // comparison.
    EXPECT_EQ(r ? r->Mensagem : "", c.mensagem) << c.tipo << " " << c.entrega;
    q.Cancel();
    q.Close();
  }
}
}  // namespace
}  // namespace kapro
