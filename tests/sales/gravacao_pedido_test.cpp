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
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

using gravacao_pedido::Dialogo;

class GravacaoPedidoTest : public teste::BaseDigitacao {
 protected:
  GravacaoPedidoTest() {
    conn->SetClock([] { return TDateTime(EncodeDate(2026, 12, 19).Value + 10.0 / 24); });
    contexto.Empresa = 1;
    q.SetConnection(conn.get());
    q.SetCachedUpdates(true);  // the list's cached order row
  }
  // Order `sequencial` in edit (or a new row for 0), as the order form leaves it.
  void Abre(int sequencial) {
    q.SQL.SetText("SELECT P.* FROM KAPRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = " +
                  std::to_string(sequencial));
    q.Open();
    if (sequencial == 0)
      q.Insert();
    else
      q.Edit();
  }
  void Poe(const char* campo, const Variant& valor) { q.FieldByName(campo).SetValue(valor); }
  std::string Campo(const char* campo) { return q.FieldByName(campo).AsString(); }
  std::optional<gravacao_pedido::Recusa> Verifica() {
    return gravacao_pedido::PrimeiraEtapa(*conn, q, contexto);
  }
  std::string Texto(const std::string& sql) {
    const Variant v = Valor(sql);
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }

  data::Query q{nullptr};
  gravacao_pedido::Contexto contexto;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
};

TEST_F(GravacaoPedidoTest, AValidOrderPassesAndTakesItsFreightTypeFromTheModality) {
  for (const auto& [modalidade, tipo] : std::vector<std::pair<double, const char*>>{
           {0, "C"}, {1, "F"}, {2, "F"}, {3, "C"}, {4, "F"}, {9, "C"}}) {
    Abre(39001);
    Poe("CODIGO_MODALIDADE_FRETE", Variant(modalidade));
    Poe("TIPO_FRETE", Variant(std::string("X")));
    Poe("SITUACAO_SINTEGRA", Variant());
    const auto r = Verifica();
    EXPECT_FALSE(r) << modalidade << ": " << (r ? r->Mensagem : "");
    EXPECT_EQ(Campo("TIPO_FRETE"), tipo) << modalidade;
    // Without the consult, an unknown state counts as enabled.
    EXPECT_EQ(Campo("SITUACAO_SINTEGRA"), "H");
    q.Cancel();
    q.Close();
  }
  EXPECT_TRUE(dialogos.All().empty());
}

TEST_F(GravacaoPedidoTest, EachFirstStageCheckRefusesWithItsMessage) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    const char* mensagem;
    Dialogo tipo;
  };
  const std::vector<Caso> casos = {
      {"customer without region",
       [this] {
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
         conn->ExecSQL(
             "UPDATE KAPRO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 0 WHERE USERNAME = 'DEMO'");
         conn->ExecSQL("DELETE FROM KAPRO_FIN.REGIAO_USUARIO WHERE SEQUENCIAL_REGIAO_VENDA = 391");
       },
       "Região de Venda não permitida para o usuário! ", Dialogo::Erro},
      {"team required when typing by team",
       [this] {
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
         Poe("CODIGO_REPRESENTANTE", Variant(392.0));
         Poe("CODIGO_ENTIDADE_REPRESENTANTE", Variant(392.0));
       },
       "Esse Cliente não é deste Representante!", Dialogo::Erro},
      {"blocked price table",
       [this] {
         conn->ExecSQL(
             "INSERT INTO KAPRO_VEN.OCORRENCIA_TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, "
             "NUMERO_TABELA, DATA, SITUACAO) VALUES (391, '101', TO_DATE('15/12/2026', "
             "'DD/MM/YYYY'), 'B')");
       },
       "Não é possível realizar esta operação com uma Tabela Bloqueada!", Dialogo::Erro},
      {"price table neither the representative's nor the customer's",
       [this] {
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
         contexto.NumeroReservadoVisivel = true;
         Poe("NUMERO_RESERVADO_NOTA", Variant(5120.0));
       },
       "O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por "
       "Favor Verifique!",
       Dialogo::Aviso},
  };
  for (const Caso& c : casos) {
    conn->StartTransaction();
    contexto = gravacao_pedido::Contexto{};
    contexto.Empresa = 1;
    Abre(39001);
    c.prepara();
    const auto r = Verifica();
    ASSERT_TRUE(r) << c.nome;
    EXPECT_EQ(r->Mensagem, c.mensagem) << c.nome;
    EXPECT_EQ(r->Tipo, c.tipo) << c.nome;
    q.Cancel();
    q.Close();
    conn->Rollback();
  }
}

TEST_F(GravacaoPedidoTest, AChangedCategoryListsTheItemsWithoutAnIcmsTreatment) {
  conn->ExecSQL("UPDATE KAPRO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 77");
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

TEST_F(GravacaoPedidoTest, ADuplicateOrderAsksOnceAndIsThenRefusedSilently) {
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET VALIDAR_DUPLICIDADE_PEDIDO = 1");
  // Order 39002 of the same customer, open and without load list, for the same day.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET DATA_ENTREGA = TO_DATE('21/12/2026', 'DD/MM/YYYY') WHERE "
      "SEQUENCIAL_PEDIDO = 39002");
  std::vector<std::string> perguntas;
  bool resposta = false;
  contexto.Pergunta = [&](const std::string& texto) {
    perguntas.push_back(texto);
    return resposta;
  };
  Abre(39001);
  auto r = Verifica();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Tipo, Dialogo::Nenhum);
  EXPECT_FALSE(r->FechaDetalhe);
  ASSERT_EQ(perguntas.size(), 1u);
  EXPECT_EQ(perguntas[0],
            "Esse cliente já possui pedido para a entrega no dia 21/12/2026. Este pedido foi "
            "digitado em 16/12/2026! Deseja continuar?");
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

TEST_F(GravacaoPedidoTest, TheReservedNumberIsRecordedForTheOrderAndNotReservedTwice) {
  contexto.NumeroReservadoVisivel = true;
  Abre(39001);
  Poe("NUMERO_RESERVADO_NOTA", Variant(5120.0));
  Poe("SERIE_RESERVADO_NOTA", Variant(std::string("1")));
  ASSERT_FALSE(Verifica());
  EXPECT_EQ(Texto("SELECT SERIE || '/' || NUMERO_INICIAL || '/' || NUMERO_FINAL || '/' || MOTIVO "
                  "|| '/' || USUARIO_CRIACAO || '/' || CODIGO_EMPRESA FROM "
                  "KAPRO_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = 39001"),
            "1/5120/5120/Numeração Reservada para o Pedido 39001/DEMO/1");
  // Posting again rewrites the row instead of adding one.
  ASSERT_FALSE(Verifica());
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_MAT.INUTILIZACAO_NFE"), "1");
  q.Cancel();
  q.Close();
  // Another order cannot reserve the same number of the series.
  Abre(39003);
  Poe("NUMERO_RESERVADO_NOTA", Variant(5120.0));
  Poe("SERIE_RESERVADO_NOTA", Variant(std::string("1")));
  const auto r = gravacao_pedido::GeraRegistroNumeroReservado(*conn, q);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Mensagem,
            "Numeração de Nota Fiscal Reservada não permitida! Numeração Reservada para o Pedido "
            "39001! Verifique!");
  q.Cancel();
  gravacao_pedido::ExcluiNumeroReservado(*conn, Variant(39001.0));
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_MAT.INUTILIZACAO_NFE"), "0");
}

TEST_F(GravacaoPedidoTest, ANewOrderTakesTheListsDefaults) {
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_NUMERACAO_PEDIDO = 1");
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET FRETE_PADRAO = 3");
  Abre(0);
  gravacao_pedido::Novo novo;
  novo.Empresa = 1;
  novo.Filtro = "E";
  novo.EqpVenda = "391";
  novo.RegVenda = "392";
  novo.Origem = "BO";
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
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", q.FieldByName("DATA_EMISSAO").AsDateTime()), "20/12/2026");
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", q.FieldByName("DATA_CHEGADA").AsDateTime()), "19/12/2026");
  EXPECT_EQ(Campo("CODIGO_ENTIDADE_CLIENTE"), "3904");
  EXPECT_EQ(Campo("ORIGEM"), "R");
  EXPECT_EQ(Texto("SELECT CODIGO_EMPRESA || '/' || STATUS_PEDIDO || '/' || "
                  "USUARIO_ULT_ALT_PEDIDO FROM KAPRO_VEN.OCORRENCIA_PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = " +
                  numero),
            "1/0/DEMO");
  q.Cancel();
  q.Close();
  // A period that started already gives today; the company's own order sequence numbers it.
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_NUMERACAO_PEDIDO = 0");
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET SQ_PEDIDO = 'KAPRO_VEN.SQ_OCORRENCIA_PEDIDO'");
  const double proximo =
      Valor("SELECT KAPRO_VEN.SQ_OCORRENCIA_PEDIDO.NEXTVAL FROM DUAL").AsFloat() + 1;
  Abre(0);
  novo = gravacao_pedido::Novo{};
  novo.Empresa = 1;
  novo.InicioPeriodo = EncodeDate(2026, 12, 1);
  gravacao_pedido::PadroesNovoPedido(*conn, q, novo);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_PEDIDO").AsFloat(), proximo);
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", q.FieldByName("DATA_EMISSAO").AsDateTime()), "19/12/2026");
  EXPECT_TRUE(q.FieldByName("ORIGEM").IsNull());
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_VEN.OCORRENCIA_PEDIDO"), "1");
}

TEST_F(GravacaoPedidoTest, ANewOrderWarnsOfTheUsersPendingAndFutureOrders) {
  // The demo user is representative 391's entity; his open orders 39001 (delivery 21/12) and
  // 39002 (issued 16/12, no delivery date) are from earlier days.
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = 3911 WHERE USERNAME = 'DEMO'");
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET DATA_CRIACAO = DATA_EMISSAO");
  EXPECT_EQ(gravacao_pedido::AvisoPedidosPendentes(*conn, 1), "");
  EXPECT_EQ(gravacao_pedido::AvisoEntregaFutura(*conn, 1), "");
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
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN (CODIGO_EMPRESA, "
      "CODIGO_REPRESENTANTE, DIAS_CANCELAMENTO) VALUES (1, 391, 1)");
  EXPECT_EQ(gravacao_pedido::AvisoPedidosPendentes(*conn, 1),
            pendentes + " Não havendo atualizações o pedido será cancelado em 3 dias!");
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

}  // namespace
}  // namespace kapro
