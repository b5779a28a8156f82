// The order form over the demo orders: items posted through the posting rules (price table,
// minimum and ceiling, credit), the order's total, closing and reopening from the button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Solicita_Alteracao_Limite_Credito.h"
#include "platform/ui/form.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/U_DigitacaoPedidoCorteProduto.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "sales/U_DigitacaoPedidoListaCortesProdutos.h"
#include "sales/U_LiberacaoPreco.h"
#include "sales/U_LiberacaoPrecoDetalhe.h"
#include "sales/U_MotivoSintegra.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/pedido_cabecalho.h"
#include "sales/pedido_distribuicao.h"
#include "sales/pedido_entrega.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

class DigitacaoPedidoTest : public teste::BaseDigitacao {
 protected:
  DigitacaoPedidoTest() {
    static int argc = 1;
    static char nome[] = "test_sales";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    UsuarioDaEmpresa();
  }
  // The order list as it stands when it opens the order form, and the form over it.
  void AbreLista() {
    form.reset();
    lista = std::make_unique<lista::TF_DigitacaoPedido>(*conn);
    lista->FormShow();
    form.reset(ui::CreateForm<TF_DigitacaoPedidoDetalhe>(*conn, *lista));
  }
  // Opens the order as the list's change command does, without the modal loop.
  void Abre(double pedido) {
    form.reset();
    AbreLista();
    form->AbrePedido(pedido);
    form->Q_Pedido.Edit();
    form->FormShow();
  }
  // Posts a new item through the item dialog; the message of a refusal, or "".
  std::string Posta(const char* produto, double quantidade, const char* unidade, double unitario) {
    TF_DigitacaoPedidoDetalheProduto dialogo(*form);
    data::Query& it = form->Q_Item_Pedido;
    const size_t antes = dialogos.Messages().size();
    it.Insert();
    it.FieldByName("CODIGO_PRODUTO").SetAsString(produto);
    it.FieldByName("QUANTIDADE").SetAsFloat(quantidade);
    it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString(unidade);
    it.FieldByName("VALOR_UNITARIO").SetAsFloat(unitario);
    try {
      it.Post();
    } catch (const EAbort&) {
      it.Cancel();
      const auto mensagens = dialogos.Messages();
      return mensagens.size() > antes ? mensagens.back().text : "(abort without message)";
    }
    return "";
  }
  // Opens a new order as the list's new command does, without the modal loop.
  void AbreNovo() {
    form.reset();
    AbreLista();
    form->AbrePedido(0);
    form->Q_Pedido.Insert();
    form->FormShow();
  }
  // Types a header field and leaves it; the message of a refusal, or "".
  std::string Digita(const char* campo, const Variant& valor,
                     void (TF_DigitacaoPedidoDetalhe::*saida)()) {
    const size_t antes = dialogos.Messages().size();
    form->Q_Pedido.FieldByName(campo).SetValue(valor);
    try {
      (form.get()->*saida)();
    } catch (const EAbort&) {
      const auto mensagens = dialogos.Messages();
      return mensagens.size() > antes ? mensagens.back().text : "(abort without message)";
    }
    return "";
  }
  std::string Campo(const char* campo) {
    const Variant v = form->Q_Pedido.FieldByName(campo).Value();
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
  }
  double ValorPedido(double pedido) {
    return Valor("SELECT VALOR_TOTAL FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                 std::to_string(static_cast<int>(pedido)))
        .AsFloat();
  }

  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
  std::unique_ptr<lista::TF_DigitacaoPedido> lista;
  std::unique_ptr<TF_DigitacaoPedidoDetalhe> form;
};

TEST_F(DigitacaoPedidoTest, ShowsTheOrderItsSituationAndCredit) {
  Abre(39001);
  EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), "Incompleto");
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Fechar");
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), 2);
  EXPECT_EQ(form->Credito["dbLimiteCreditoC"]->text().toStdString(), "150.000,00");
  EXPECT_EQ(form->Credito["dbSaldoC"]->text().toStdString(), "155.612,25");
  EXPECT_EQ(form->Credito["dbSitVencimento"]->text().toStdString(),
            "18/01/2027 - 25/01/2027 - 01/02/2027");
  EXPECT_FALSE(form->gbQtdeNegociadaMixProduto->isVisibleTo(form.get()));
  Abre(39005);  // mix table
  EXPECT_TRUE(form->gbQtdeNegociadaMixProduto->isVisibleTo(form.get()));
  Abre(39002);
  EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), "Pendente");
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Reabrir");
  EXPECT_FALSE(form->B_Adiciona->isEnabled());
}

// Approved and billed orders as the clerk sees them: each code beside its name, the
// situation of the stored state, and the credit figures inside a 1366 px screen.
TEST_F(DigitacaoPedidoTest, TheHeaderOfApprovedAndBilledOrdersFitsTheScreen) {
  struct Caso {
    double pedido;
    const char* situacao;
    std::vector<std::pair<const char*, const char*>> codigos;  // edit, code and name
  } casos[] = {
      {39003,
       "Aprovado",
       {{"DBEdit1", "392 VALE VENDAS"},
        {"DBEdit4", "3902 ACOUGUE BOI NOBRE ME"},
        {"DBEdit3", "391 VENDA MERCADO INTERNO"}}},
      {39004,
       "Faturado",
       {{"DBEdit1", "391 CARLOS"},
        {"DBEdit4", "3901 SUPERMERCADO PAULISTA LTDA"},
        {"DBEdit3", "391 VENDA MERCADO INTERNO"}}},
  };
  for (const Caso& c : casos) {
    Abre(c.pedido);
    EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), c.situacao) << c.pedido;
    for (const auto& [edit, esperado] : c.codigos) {
      const auto* nome = form->findChild<QLabel*>(QString("DBText") + edit);
      ASSERT_NE(nome, nullptr) << edit;
      EXPECT_EQ((form->Edits.at(edit)->text() + " " + nome->text()).toStdString(), esperado)
          << c.pedido;
    }
    form->resize(1366, 720);
    form->grab();  // lays the hidden form out
    EXPECT_LE(form->minimumSizeHint().width(), 1366) << c.pedido;
    for (const char* figura : {"dbLimiteCreditoC", "dbLimiteCreditoR", "dbSaldoC", "dbSaldoR"}) {
      const QWidget* w = form->Credito.at(figura);
      const QRect onde(w->mapTo(form.get(), QPoint(0, 0)), w->size());
      EXPECT_LE(onde.right(), 1366) << c.pedido << " " << figura;
      EXPECT_GT(onde.width(), 0) << figura;
    }
  }
  // A customer's name of the column's full length wraps beside its code.
  const std::string longo =
      "FRIGORIFICO E DISTRIBUIDORA DE CARNES DO VALE DO PARAIBA E DO LITORAL NORTE COMERCIO LTDA";
  conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET RAZAO_SOCIAL = '" + longo +
                "' WHERE CODIGO_CLIENTE = 3902");
  Abre(39003);
  EXPECT_EQ(form->findChild<QLabel*>("DBTextDBEdit4")->text().toStdString(), longo);
  EXPECT_LE(form->minimumSizeHint().width(), 1366);
  // Billed is final, even left open and short of the minimum after shipping.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 0, SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = "
      "39004");
  Abre(39004);
  EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), "Faturado");
}

TEST_F(DigitacaoPedidoTest, ItemPostingRules) {
  Abre(39001);
  struct Caso {
    const char* nome;
    const char* produto;
    double quantidade;
    const char* unidade;
    double unitario;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"quantidade zero", "3902", 0, "KG", 50,
       "Valor inválido para o campo quantidade.\rValor informado: 0"},
      {"nao liberado na tabela", "3904", 2, "KG", 22,
       "Este produto não está liberado na tabela de preço ! "},
      {"abaixo do minimo", "3902", 10, "KG", 47.99,
       "Valor unitário não pode ser menor que 48,0000 !"},
      {"acima do teto", "3902", 10, "KG", 60, "O valor máximo permitido é de R$ 59,9000"},
      {"linha do agente", "9999", 1, "UN", 10,
       "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as "
       "preferências do cadastro do agente."},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Posta(c.produto, c.quantidade, c.unidade, c.unitario), c.mensagem) << c.nome;
  EXPECT_DOUBLE_EQ(ValorPedido(39001), 8339.75);  // nothing refused reached the order

  // Accepted: the price is stored truncated to 4 decimals and the total grows by the item.
  EXPECT_EQ(Posta("3902", 10.5, "KG", 52.123456), "");
  EXPECT_DOUBLE_EQ(
      Valor("SELECT VALOR_UNITARIO FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001 "
            "AND CODIGO_PRODUTO = 3902")
          .AsFloat(),
      52.1234);
  EXPECT_EQ(Valor("SELECT TIPO_UNIDADE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001 "
                  "AND CODIGO_PRODUTO = 3902")
                .AsString(),
            "P");
  EXPECT_DOUBLE_EQ(ValorPedido(39001), 8339.75 + 547.30);  // 10,5 x 52,1234 = 547,2957
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR_UNITARIO_MINIMO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                         "SEQUENCIAL_PEDIDO = 39001 AND CODIGO_PRODUTO = 3902")
                       .AsFloat(),
                   48);
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), 3);
}

TEST_F(DigitacaoPedidoTest, CreditLimitsRefuseTheItem) {
  Abre(39003);  // 3902: credit 2000 that blocks, limited per day; the order holds 1572
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 39003");
  Abre(39003);
  // Available: 2000 + 10 % - 1572 pending = 628.
  EXPECT_EQ(Posta("3902", 12, "KG", 52.4),
            "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
  EXPECT_EQ(dialogos.Messages().back().caption, ".:: Advertência ::.");
  EXPECT_EQ(Posta("3902", 11, "KG", 52.4), "");  // 576,40 passes
  EXPECT_DOUBLE_EQ(ValorPedido(39003), 1572 + 576.40);

  // Per order: the chain's parent 3904 has a limit of 25 000 on order 39005 (6 952).
  Abre(39005);
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 100 WHERE SEQUENCIAL_PEDIDO = 39005");
  EXPECT_EQ(Posta("3903", 200, "UN", 94),
            "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
  EXPECT_EQ(Posta("3903", 191, "UN", 94), "");  // 17 954 + 6 952 = 24 906
}

TEST_F(DigitacaoPedidoTest, CloseAndReopenFromTheButton) {
  Abre(39001);
  form->B_FecharPedidoClick();
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            1);
  Abre(39001);
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Reabrir");
  EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), "Aprovado");
  form->B_FecharPedidoClick();
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            0);
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Fechar");
  EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), "Incompleto");
  EXPECT_TRUE(form->B_Novo->isEnabled());
  // Opened from the load list's order editing, the reopened order leaves no new order to type.
  form->B_FecharPedidoClick();
  Abre(39001);
  form->FEdicaoDoRomaneio = true;
  form->B_FecharPedidoClick();
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Fechar");
  EXPECT_FALSE(form->B_Novo->isEnabled());

  // Without the right to reopen.
  form->B_FecharPedidoClick();
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 0");
  Abre(39001);
  EXPECT_THROW(form->B_FecharPedidoClick(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! Usuário sem permissão para Reabrir pedido. Verifique!");
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            1);
}

TEST_F(DigitacaoPedidoTest, ACardOrderAsksForItsPaymentLinkBeforeItCloses) {
  // A card species served by the payment-link service, whose API has no link resource.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO = 'CT', TIPO_INTEGRACAO_API = 1 WHERE "
      "ID_ESPECIE_COBRANCA = (SELECT ID_ESPECIE_COBRANCA FROM KAPRO_VEN.PEDIDO WHERE "
      "SEQUENCIAL_PEDIDO = 39001)");
  Abre(39001);
  form->Q_Pedido.FieldByName("PEDIDO_CLIENTE").SetAsString("OC-CARTAO");
  try {
    form->B_FecharPedidoClick();
    FAIL() << "the failed link request did not stop the closing";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro ao comunicar com a Cielo \rRetorno da API vazio. Por favor verifique.");
  }
  // Saved first, and left open.
  EXPECT_EQ(Valor("SELECT PEDIDO_CLIENTE || ' ' || FECHADO FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = 39001")
                .AsString(),
            "OC-CARTAO 0");
  // Not served by the service: closed without a request.
  conn->ExecSQL("UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = 2");
  Abre(39001);
  form->B_FecharPedidoClick();
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            1);
}

// The form's save runs the order list's checks on the form's own order: a refusal stops it with
// the form's controls set as the check asks, what the checks derive is stored with the order, and
// the list's step after the post limits the delivery date.
TEST_F(DigitacaoPedidoTest, TheSaveRunsTheOrderListsChecks) {
  const std::string pedido =
      "SELECT NVL(TIPO_FRETE, '-') || '/' || NVL(SEQUENCIAL_SETOR_VENDA, 0) || '/' || "
      "NVL(CONDICAO_DESCONTO_VALOR, 0) * 100 || '/' || NVL(OBSERVACAO_NOTA, '-') FROM "
      "KAPRO_VEN.PEDIDO "
      "WHERE SEQUENCIAL_PEDIDO = 39001";
  struct Caso {
    const char* nome;
    std::vector<std::string> preparo, desfaz;
    std::string mensagem;
  } casos[] = {
      {"blocked customer",
       {"INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
        "CODIGO_CLIENTE, TIPO_MOTIVO, TIPO, DATA, USUARIO) VALUES (3911, 3901, 1, 'B', SYSDATE, "
        "'DEMO')"},
       {"DELETE FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE ID_HISTORICO_BLOQUEIO_CLIENTE = "
        "3911"},
       "Não é possível realizar esta operação com um Cliente Bloqueado!"},
      {"customer of another agent",
       {"DELETE FROM KAPRO_FIN.CLIENTE_REPRESENTANTE WHERE CODIGO_CLIENTE = 3901 AND "
        "CODIGO_REPRESENTANTE = 391"},
       {"INSERT INTO KAPRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) "
        "VALUES (3901, 391)"},
       "Esse Cliente não é deste Representante!"},
      {"category outside the agent's",
       {"DELETE FROM KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE WHERE SEQUENCIAL_CATEGORIA_PEDIDO "
        "= 391 AND CODIGO_REPRESENTANTE = 391"},
       {"INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
        "CODIGO_REPRESENTANTE, PADRAO) VALUES (391, 391, 1)"},
       "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!"},
      {"region outside the user's",
       {"UPDATE KAPRO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 0 WHERE USERNAME = 'DEMO'",
        "DELETE FROM KAPRO_FIN.REGIAO_USUARIO WHERE USERNAME = 'DEMO'"},
       {"INSERT INTO KAPRO_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USERNAME) VALUES (391, "
        "'DEMO')"},
       "Região de Venda não permitida para o usuário! "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    for (const std::string& sql : c.preparo) conn->ExecSQL(sql);
    Abre(39001);
    form->Q_Pedido.FieldByName("OBSERVACAO_NOTA").SetAsString("MUDOU");
    EXPECT_THROW(form->Grava(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text, c.mensagem);
    EXPECT_EQ(Valor(pedido).AsString(), "-/0/0/-");
    for (const std::string& sql : c.desfaz) conn->ExecSQL(sql);
  }

  // Working with the customer's charge kinds, one that is not the customer's is typed again:
  // its field is opened for it.
  const std::string especie =
      "ESPECIE_COBRANCA_CLIENTE (ID_ESPECIE_COBRANCA, CODIGO_CLIENTE, PADRAO) VALUES (391, 3901, "
      "1)";
  conn->ExecSQL("DELETE FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE ID_ESPECIE_COBRANCA = 391");
  Abre(39001);
  EXPECT_EQ(form->especie_pagamento_cliente, 1);  // 392 is left
  form->Edits.at("DBEdit11")->setEnabled(false);
  EXPECT_THROW(form->Grava(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Essa Espécie Cobrança não é autorizada para este Cliente ou não permitida para a "
            "Condição de Pagamento!");
  EXPECT_TRUE(form->Edits.at("DBEdit11")->isEnabled());
  EXPECT_FALSE(form->Edits.at("DBEdit11")->ReadOnly());
  conn->ExecSQL("INSERT INTO KAPRO_FIN." + especie);

  // Saved: the freight paid by the receiver in mode 1, the region's sector and the customer's
  // commercial agreement go with the order; the price table is fixed afterwards.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.REGIAO_VENDA SET SEQUENCIAL_SETOR_VENDA = 7 WHERE "
      "SEQUENCIAL_REGIAO_VENDA = 391");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, DESCRICAO, CODIGO_CLIENTE, "
      "DESCONTO_FINANCEIRO) VALUES (3911, 'PONTUALIDADE SUPERMERCADO', 3901, 1.25)");
  Abre(39001);
  form->Q_Pedido.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(1);
  form->Q_Pedido.FieldByName("COBRAR_FRETE_VENDA").SetAsFloat(0);
  form->Q_Pedido.FieldByName("OBSERVACAO_NOTA").SetAsString("MUDOU");
  // Another charge kind of the customer's: the agreement is looked up again.
  form->Q_Pedido.FieldByName("ID_ESPECIE_COBRANCA").SetAsFloat(392);
  form->Grava();
  EXPECT_EQ(Valor(pedido).AsString(), "F/7/125/MUDOU");
  EXPECT_EQ(Valor("SELECT USUARIO_ALTERACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001 "
                  "AND DATA_ALTERACAO IS NOT NULL")
                .AsString(),
            "DEMO");
  EXPECT_FALSE(form->Edits.at("DBEdit5")->isEnabled());
  EXPECT_FALSE(form->Botoes.at("B_TabelaPreco")->isEnabled());

  // With "Data Entrega" ticked, a delivery date past the company's 30 days is refused after the
  // post, and the order is not stored.
  Abre(39001);
  ASSERT_TRUE(form->CheckBox1->isChecked());
  form->Q_Pedido.FieldByName("DATA_ENTREGA").SetAsDateTime(EncodeDate(2027, 1, 17));
  EXPECT_THROW(form->Grava(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Data de Entrega ultrapassou o limite permitido de 30 dias! Verificar o Parametro "
            "\"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!");
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", Valor("SELECT DATA_ENTREGA FROM KAPRO_VEN.PEDIDO WHERE "
                                               "SEQUENCIAL_PEDIDO = 39001")
                                             .AsDateTime()),
            "21/12/2026");
  form->Q_Pedido.FieldByName("DATA_ENTREGA").SetAsDateTime(EncodeDate(2027, 1, 16));
  form->Grava();
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", Valor("SELECT DATA_ENTREGA FROM KAPRO_VEN.PEDIDO WHERE "
                                               "SEQUENCIAL_PEDIDO = 39001")
                                             .AsDateTime()),
            "16/01/2027");
}

TEST_F(DigitacaoPedidoTest, ClosingRefusesBelowTheMinimumAndWithoutItems) {
  const std::string minimo =
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA_REPRES SET PEDIDO_MINIMO = :M WHERE "
      "ID_ESPECIE_COBRANCA = 391 AND CODIGO_REPRESENTANTE = 391";
  conn->ExecSQL(minimo, {Variant(9000.0)});
  // The minimum is the representative's: the customer has no charge kind of its own.
  conn->ExecSQL("DELETE FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = 3901");
  Abre(39001);
  EXPECT_THROW(form->B_FecharPedidoClick(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "O Valor do pedido está abaixo do valor mínimo ( 9.000,00 ) para a Espécie Pagamento ( "
            "391 )!");
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            0);
  // A validation reason from the database (a customer blocked at the tax registry, which the
  // save's checks leave to it) leaves the order open.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'B' WHERE SEQUENCIAL_PEDIDO = 39001");
  conn->ExecSQL(minimo, {Variant(0.0)});
  Abre(39001);
  EXPECT_THROW(form->B_FecharPedidoClick(), EDatabaseError);
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            0);
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Fechar");
}

TEST_F(DigitacaoPedidoTest, EntersANewOrderThroughItsHeaderAndItems) {
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_NUMERACAO_PEDIDO = 1");
  AbreNovo();
  using F = TF_DigitacaoPedidoDetalhe;
  EXPECT_EQ(Campo("SITUACAO"), "A");
  EXPECT_EQ(Campo("FECHADO"), "0");
  EXPECT_FALSE(form->Edits.at("DBEdit4")->ReadOnly());
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_REPRESENTANTE", Variant(391.0), &F::DBEdit1Exit), "");
  EXPECT_EQ(Campo("NOME_FANTASIA_REPRESENTANTE"), "CARLOS");
  EXPECT_TRUE(form->Agente_OK);
  // The customer brings its region, the representative's default category and its default
  // charge kind; the representative has three tables, so the table stays to be chosen.
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_CLIENTE", Variant(3901.0), &F::DBEdit4Exit), "");
  EXPECT_EQ(Campo("CODIGO_CLIENTE"), "3901");
  EXPECT_EQ(Campo("NOME_CLIENTE"), "SUPERMERCADO PAULISTA LTDA");
  EXPECT_EQ(Campo("REGIAO_VENDA"), "GRANDE CAMPINAS");
  EXPECT_EQ(Campo("SEQUENCIAL_CATEGORIA_PEDIDO"), "391");
  EXPECT_EQ(Campo("DESCRICAO_CATEGORIA"), "VENDA MERCADO INTERNO");
  EXPECT_EQ(Campo("ID_ESPECIE_COBRANCA"), "391");
  EXPECT_EQ(Campo("DESCR_VALOR_MIN_PARCELA"), "1.234,50");
  EXPECT_TRUE(form->Cliente_OK && form->Categoria_OK && form->Secao_OK);
  EXPECT_FALSE(form->TabelaPreco_OK);
  EXPECT_EQ(form->Credito["dbLimiteCreditoC"]->text().toStdString(), "150.000,00");
  EXPECT_EQ(Digita("NUMERO_TABELA", Variant("555"), &F::DBEdit5Exit),
            "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
  EXPECT_EQ(Digita("NUMERO_TABELA", Variant("101"), &F::DBEdit5Exit), "");
  EXPECT_EQ(Campo("SEQUENCIAL_TABELA_PRECO"), "391");
  EXPECT_EQ(Campo("DESCRICAO_TABELA_PRECO"), "TABELA VAREJO SP");
  EXPECT_TRUE(form->TabelaPreco_OK);

  // Payment condition and charge kind refusals, then the accepted ones.
  struct Caso {
    const char* campo;
    Variant valor;
    void (F::*saida)();
    std::string mensagem;
  } casos[] = {
      {"CODIGO_CONDICAO_PAGAMENTO", Variant("999"), &F::DBEdit6Exit,
       "Esta Condição de Pagamento não é autorizada para este Cliente!"},
      {"CODIGO_CONDICAO_PAGAMENTO", Variant("393"), &F::DBEdit6Exit,
       "Esta Condição de Pagamento não possui parcelas cadastradas !"},
      {"CODIGO_CONDICAO_PAGAMENTO", Variant("392"), &F::DBEdit6Exit, ""},
      {"ID_ESPECIE_COBRANCA", Variant(393.0), &F::DBEdit11Exit,
       "Essa Espécie Cobrança não é autorizada para este Cliente!"},
      {"CODIGO_CONDICAO_PAGAMENTO", Variant("391"), &F::DBEdit6Exit, ""},
      {"ID_ESPECIE_COBRANCA", Variant(393.0), &F::DBEdit11Exit,
       "Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!"},
      {"ID_ESPECIE_COBRANCA", Variant(392.0), &F::DBEdit11Exit, ""},
      {"SEQUENCIAL_CATEGORIA_PEDIDO", Variant(393.0), &F::DBEdit3Exit, ""},
      {"SEQUENCIAL_CATEGORIA_PEDIDO", Variant(999.0), &F::DBEdit3Exit,
       "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou "
       "Representante, ou se está ativa!"},
      {"SEQUENCIAL_CATEGORIA_PEDIDO", Variant(391.0), &F::DBEdit3Exit, ""},
  };
  // Once the header is complete (the charge kind 392), item entry opens by itself.
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_NE(dynamic_cast<TF_DigitacaoPedidoDetalheProduto*>(w), nullptr);
    form->Q_Item_Pedido.Cancel();
    w->close();
  });
  for (const Caso& c : casos)
    EXPECT_EQ(Digita(c.campo, c.valor, c.saida), c.mensagem)
        << c.campo << " " << c.valor.AsString();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"), "391");
  EXPECT_EQ(Campo("DESCRICAO_ESPECIE_COBRANCA"), "CARTEIRA");
  EXPECT_EQ(Campo("DESCR_VALOR_MIN_PARCELA"), "Não há");
  // The due dates of the three instalments of 28/35/42 days.
  const std::string vencimentos = form->Credito["dbSitVencimento"]->text().toStdString();
  EXPECT_EQ(vencimentos.size(), 3 * 10 + 2 * 3u) << vencimentos;

  // The save refuses a freight charged to the customer in mode 1; saved, the order exists
  // with the list's defaults and its items raise the total.
  form->Q_Pedido.FieldByName("COBRAR_FRETE_VENDA").SetAsFloat(1);
  form->Q_Pedido.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(1);
  EXPECT_THROW(form->Grava(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ");
  form->Q_Pedido.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(0);
  form->Grava();
  form->Q_Pedido.Edit();
  const double pedido = form->Q_Pedido.FieldByName("SEQUENCIAL_PEDIDO").AsFloat();
  const std::string chave = std::to_string(static_cast<int>(pedido));
  EXPECT_EQ(Valor("SELECT CODIGO_CLIENTE || '/' || SITUACAO || '/' || FECHADO || '/' || "
                  "PEDIDO_CLIENTE || '/' || ID_ESPECIE_COBRANCA FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = " +
                  chave)
                .AsString(),
            "3901/A/0/S/N/392");
  // With the list's defaults: the market, the arrival date and the numbering row.
  EXPECT_EQ(Valor("SELECT MERCADO || '/' || CASE WHEN DATA_CHEGADA IS NULL THEN 0 ELSE 1 END || "
                  "'/' || (SELECT COUNT(*) FROM KAPRO_VEN.OCORRENCIA_PEDIDO O WHERE "
                  "O.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) FROM KAPRO_VEN.PEDIDO P WHERE "
                  "P.SEQUENCIAL_PEDIDO = " +
                  chave)
                .AsString(),
            "I/1/1");
  form->AbreItens();
  EXPECT_EQ(Posta("3901", 10.125, "KG", 69.9), "");  // 707,7375 to the cent: 707,74
  EXPECT_EQ(Posta("3903", 5, "UN", 98.00005), "");   // stored as 98,0000: 490,00
  EXPECT_DOUBLE_EQ(ValorPedido(pedido), 707.74 + 490);
  EXPECT_TRUE(form->Edits.at("DBEdit6")->ReadOnly());  // the condition is fixed by the items

  // Closed.
  form->B_FecharPedidoClick();
  EXPECT_EQ(
      Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + chave).AsFloat(),
      1);
}

TEST_F(DigitacaoPedidoTest, TheCustomerExitRefusesAndTheCreditRequestOpens) {
  AbreNovo();
  using F = TF_DigitacaoPedidoDetalhe;
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_REPRESENTANTE", Variant(392.0), &F::DBEdit1Exit), "");
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_CLIENTE", Variant(3901.0), &F::DBEdit4Exit),
            "Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda "
            "informada!");
  EXPECT_EQ(Campo("CODIGO_ENTIDADE_CLIENTE"), "");  // cleared, by region
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_REPRESENTANTE", Variant(9999.0), &F::DBEdit1Exit),
            "Este representante não está relacionado com pelo menos uma região de venda ou "
            "\rnão há permissões nas regiões de venda para o usuário ! ");
  // Without a representative, the customer brings its region's only one.
  form->Q_Pedido.FieldByName("CODIGO_ENTIDADE_REPRESENTANTE").Clear();
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_CLIENTE", Variant(3902.0), &F::DBEdit4Exit), "");
  EXPECT_EQ(Campo("CODIGO_ENTIDADE_REPRESENTANTE"), "392");
  EXPECT_EQ(Campo("REGIAO_VENDA"), "VALE DO PARAIBA");
  EXPECT_EQ(form->Label20->text().toStdString(), "Limite p/ Dia");
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 3902");
  form->Q_Pedido.FieldByName("CODIGO_ENTIDADE_CLIENTE").Clear();
  form->DBEdit4Exit();
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_CLIENTE", Variant(3902.0), &F::DBEdit4Exit),
            "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
            "Entidades! ");

  // The credit request opens main's request detail for the order's customer, origin "PD".
  Abre(39003);
  ASSERT_TRUE(form->B_SolicitaCredito->isVisibleTo(form.get()));
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_Solicita_Alteracao_Limite_Credito_Detalhe&>(*w);
    ASSERT_NE(d.MainTable, nullptr);
    EXPECT_EQ(d.MainTable->FieldByName("CODIGO_CLIENTE").AsFloat(), 3902);
    EXPECT_EQ(d.MainTable->FieldByName("ORIGEM").AsString(), "PD");
    EXPECT_FALSE(d.DBE_Codigo->isEnabled());
    w->close();
  });
  dialogos.Answer(ui::ModalResult::No);
  form->B_SolicitaCreditoClick();
  EXPECT_TRUE(runner.Done());
}

// The tabs each demo order shows; with KAPRO_CAPTURAS naming a folder, a picture of each.
TEST_F(DigitacaoPedidoTest, TheTabsOfTheDemoOrders) {
  const char* const pasta = std::getenv("KAPRO_CAPTURAS");
  struct Caso {
    double pedido;
    std::vector<std::string> abas;
  } casos[] = {
      {39001, {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "Comissão"}},
      {39006, {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "E&xportação", "Comissão"}},
      // The butcher's commercial condition grants a financial discount.
      {39003, {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "Comissão"}},
      {39007, {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "Distribuição Rede", "Comissão"}},
      {39011,
       {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "Remessa por Conta e Ordem", "Comissão"}},
      {39010, {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "Comissão"}},  // Suframa
  };
  for (const Caso& c : casos) {
    Abre(c.pedido);
    form->resize(1100, 720);
    std::vector<std::string> visiveis;
    for (int i = 0; i < form->PageControl1->count(); ++i) {
      if (!form->PageControl1->isTabVisible(i)) continue;
      visiveis.push_back(form->PageControl1->tabText(i).toStdString());
      if (pasta == nullptr) continue;
      form->PageControl1->setCurrentIndex(i);
      form->grab().save(
          QString("%1/pedido-%2-aba-%3.png").arg(pasta).arg(static_cast<int>(c.pedido)).arg(i + 1));
    }
    EXPECT_EQ(visiveis, c.abas) << c.pedido;
  }
  // The representative of 39001 grants the promotional and the financial discounts only.
  Abre(39001);
  EXPECT_TRUE(form->Edits.at("DBEdit2")->isVisibleTo(form->TabSheet1));
  EXPECT_TRUE(form->Edits.at("DBEdit8")->isVisibleTo(form->TabSheet1));
  EXPECT_FALSE(form->Edits.at("DBEdit7")->isVisibleTo(form->TabSheet1));
  EXPECT_FALSE(form->TabSheet1->findChild<QWidget*>("Label15")->isVisibleTo(form->TabSheet1));
}

TEST_F(DigitacaoPedidoTest, NegotiatedQuantityPerOrderAndTheRepricing) {
  Abre(39005);  // mix table 102: items of 60 and 64, forecast 100
  ASSERT_TRUE(form->gbQtdeNegociadaMixProduto->isVisibleTo(form.get()));
  ASSERT_TRUE(form->btnCalcular->isEnabled());
  form->Q_Pedido.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(150);
  form->edtQuantidadePrevistaExit();
  EXPECT_EQ(Campo("RESTANTE_MIX_PRODUTO"), "26");
  form->Q_Pedido.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(90);
  form->edtQuantidadePrevistaExit();
  EXPECT_EQ(Campo("RESTANTE_MIX_PRODUTO"), "0");  // never below zero
  form->Q_Pedido.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(150);
  form->edtQuantidadePrevistaExit();

  // Short of the forecast: No leaves everything; Yes takes the quantity reached and reprices.
  const std::string unitarios =
      "SELECT SUM(VALOR_UNITARIO) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39005";
  dialogos.Answer(ui::ModalResult::No);
  EXPECT_THROW(form->btnCalcularClick(), EAbort);
  EXPECT_DOUBLE_EQ(Valor(unitarios).AsFloat(), 94 + 20.5);
  dialogos.Answer(ui::ModalResult::Yes);
  form->btnCalcularClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a "
            "quantidade prevista e prosseguir?\r\n(Obs: O Valor Unitário Mínimo será calculado "
            "com base na nova quantidade prevista).");
  EXPECT_EQ(Valor("SELECT QUANTIDADE_PREVISTA || '/' || RESTANTE_MIX_PRODUTO FROM "
                  "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39005")
                .AsString(),
            "124/0");
  EXPECT_DOUBLE_EQ(Valor(unitarios).AsFloat(), 86 + 18.9);  // the table's minimums
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR_UNITARIO_MINIMO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                         "SEQUENCIAL_ITEM = 39052")
                       .AsFloat(),
                   18.9);
}

TEST_F(DigitacaoPedidoTest, AnOrderOfATransferOrderIsOnlyLookedAt) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, "
      "TRANSF_SEQUENCIAL_PEDIDO) VALUES (1, 39001)");
  Abre(39001);
  EXPECT_TRUE(form->v_gerado_automatico_ordem_transferencia);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Pedido Gerado Automaticamente através do processo de Ordem de Transferência. "
            "Somente é permitido visualizar os dados");
  for (QWidget* w : std::initializer_list<QWidget*>{form->B_Adiciona, form->B_Grava,
                                                    form->B_FecharPedido, form->DBMemo5})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(form->Edits.at("DBEdit12")->ReadOnly());
  EXPECT_TRUE(form->B_Sair->isEnabled());
  conn->ExecSQL("DELETE FROM KAPRO_PCP.ORDEM_TRANSFERENCIA");
  Abre(39001);  // without it the order opens as usual
  EXPECT_FALSE(form->v_gerado_automatico_ordem_transferencia);
  EXPECT_TRUE(form->B_Adiciona->isEnabled());
}

TEST_F(DigitacaoPedidoTest, TheChargeKindOfAStoredOrderOnActivation) {
  // Customer 3901 has the kinds 391 and 392; representative 391 only 391.
  const std::string recusa = "Essa Espécie Cobrança não é autorizada para este Cliente!";
  struct Caso {
    const char* nome;
    const char* preparo;
    double especie;
    bool recusado;
  } casos[] = {
      {"do cliente", "", 392, false},
      {"fora do cliente", "", 399, true},
      {"cliente sem especies, do representante",
       "DELETE FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = 3901", 391, false},
      {"cliente sem especies, fora do representante", "", 392, true},
      {"especie buscada pelo sistema",
       "UPDATE KAPRO_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 1 WHERE CODIGO_EMPRESA = 1",
       392, false},
  };
  for (const Caso& c : casos) {
    if (*c.preparo) conn->ExecSQL(c.preparo);
    conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = " +
                  std::to_string(static_cast<int>(c.especie)) + " WHERE SEQUENCIAL_PEDIDO = 39001");
    Abre(39001);
    const size_t antes = dialogos.Messages().size();
    form->FormActivate();
    const auto mensagens = dialogos.Messages();
    const bool recusado = mensagens.size() > antes && mensagens.back().text == recusa;
    EXPECT_EQ(recusado, c.recusado) << c.nome;
    if (recusado) {
      EXPECT_FALSE(form->Edits.at("DBEdit11")->ReadOnly()) << c.nome;
    }
  }
  AbreNovo();  // a new order is not checked
  const size_t antes = dialogos.Messages().size();
  form->FormActivate();
  EXPECT_EQ(dialogos.Messages().size(), antes);
}

TEST_F(DigitacaoPedidoTest, SavingOffersToCloseTheOrder) {
  const std::string fechado =
      "SELECT NVL(FECHADO, 0) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001";
  Abre(39001);
  form->Q_Pedido.FieldByName("OBSERVACAO_NOTA").SetAsString("NOTA COM PEDIDO");
  form->B_GravaClick();  // unanswered: No
  EXPECT_EQ(dialogos.Messages().back().text, "Fechar o pedido?");
  EXPECT_EQ(Valor(fechado).AsFloat(), 0);
  EXPECT_EQ(Valor("SELECT OBSERVACAO_NOTA FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001")
                .AsString(),
            "NOTA COM PEDIDO");

  // A customer that wants its purchase order on the invoice stops the save without one.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 1 WHERE CODIGO_CLIENTE = 3901");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET PEDIDO_CLIENTE = 'S/N' WHERE SEQUENCIAL_PEDIDO = 39001");
  Abre(39001);
  EXPECT_THROW(form->B_GravaClick(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor "
            "verifique!");
  EXPECT_FALSE(form->GravandoPedido);
  form->Q_Pedido.FieldByName("PEDIDO_CLIENTE").SetAsString("OC-77");

  // Yes closes it.
  dialogos.Answer(ui::ModalResult::Yes);
  form->B_GravaClick();
  EXPECT_EQ(Valor(fechado).AsFloat(), 1);

  // An open order already on a load list is closed without asking.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 0, SEQUENCIAL_ROMANEIO = 3991 WHERE "
      "SEQUENCIAL_PEDIDO = 39001");
  Abre(39001);
  const size_t antes = dialogos.Messages().size();
  form->B_GravaClick();
  EXPECT_EQ(Valor(fechado).AsFloat(), 1);
  for (size_t i = antes; i < dialogos.Messages().size(); ++i)
    EXPECT_NE(dialogos.Messages()[i].text, "Fechar o pedido?");
}

// The order's quota, redispatch carrier, billing preference and remittance operation, and an
// item's least shipping weight and hide flag, are stored by the save and read back on opening.
TEST_F(DigitacaoPedidoTest, TheSaveKeepsTheRedispatchPreferenceAndShippingColumns) {
  Abre(39001);
  form->Q_Pedido.FieldByName("SEQUENCIAL_COTA").SetAsFloat(71);
  form->Q_Pedido.FieldByName("SEQUENCIAL_REDESPACHO").SetAsFloat(72);
  form->Q_Pedido.FieldByName("PREFERENCIA_FATURAMENTO").SetAsString("P");
  form->Q_Pedido.FieldByName("CODIGO_NATUREZA_REMESSA").SetAsFloat(5949);
  form->B_GravaClick();  // unanswered: the order stays open
  EXPECT_EQ(Valor("SELECT SEQUENCIAL_COTA || '/' || SEQUENCIAL_REDESPACHO || '/' || "
                  "PREFERENCIA_FATURAMENTO || '/' || CODIGO_NATUREZA_REMESSA FROM KAPRO_VEN.PEDIDO "
                  "WHERE SEQUENCIAL_PEDIDO = 39001")
                .AsString(),
            "71/72/P/5949");
  form->AbreItens();
  data::Query& it = form->Q_Item_Pedido;
  it.First();
  const double item = it.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat();
  it.Edit();
  it.FieldByName("PESO_MINIMO_EXPEDICAO").SetAsFloat(12.5);
  it.FieldByName("CAPOTE").SetAsFloat(1);
  it.Post();
  Abre(39001);
  EXPECT_EQ(form->Q_Pedido.FieldByName("SEQUENCIAL_REDESPACHO").AsFloat(), 72);
  EXPECT_EQ(form->Q_Pedido.FieldByName("PREFERENCIA_FATURAMENTO").AsString(), "P");
  ASSERT_TRUE(form->Q_Item_Pedido.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(item)}));
  EXPECT_DOUBLE_EQ(form->Q_Item_Pedido.FieldByName("PESO_MINIMO_EXPEDICAO").AsFloat(), 12.5);
  EXPECT_EQ(form->Q_Item_Pedido.FieldByName("CAPOTE").AsFloat(), 1);
}

TEST_F(DigitacaoPedidoTest, ObservationsCommissionAndDistribution) {
  auto visivel = [&](QWidget* w) { return w->isVisibleTo(form.get()); };
  Abre(39001);
  EXPECT_FALSE(visivel(form->gbObservacaoCorpoNota));
  EXPECT_FALSE(visivel(form->gbObservacaoFaturamento));
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PARAMETROS SET PED_EXIBIR_OBS_CORPO = 1, PED_EXIBIR_OBS_FATURAMENTO = 1 "
      "WHERE CODIGO_EMPRESA = 1");
  Abre(39001);
  EXPECT_TRUE(visivel(form->gbObservacaoCorpoNota));
  EXPECT_TRUE(visivel(form->gbObservacaoFaturamento));
  EXPECT_FALSE(form->DBMemo3->ReadOnly());
  Abre(39002);  // closed: the observations are read-only
  EXPECT_TRUE(form->DBMemo3->ReadOnly());
  EXPECT_TRUE(form->DBMemo5->ReadOnly());

  // The commission tab: the order's entries, credits less debits.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_EMPRESA, "
      "CODIGO_REPRESENTANTE, DATA_CRIACAO, DESCRICAO_ESPECIE_COMISSAO, OPERACAO, VALOR_BASE, "
      "ALIQUOTA, VALOR_COMISSAO, SEQUENCIAL_PEDIDO) VALUES "
      "(1, 1, 391, SYSDATE, 'VENDA', 'C', 8339.75, 3, 250.19, 39001)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_EMPRESA, "
      "CODIGO_REPRESENTANTE, DATA_CRIACAO, DESCRICAO_ESPECIE_COMISSAO, OPERACAO, VALOR_BASE, "
      "ALIQUOTA, VALOR_COMISSAO, SEQUENCIAL_PEDIDO) VALUES "
      "(2, 1, 391, SYSDATE, 'DEVOLUCAO', 'D', 1000, 3, 30, 39001)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_EMPRESA, "
      "CODIGO_REPRESENTANTE, DATA_CRIACAO, OPERACAO, VALOR_COMISSAO, SEQUENCIAL_PEDIDO) VALUES "
      "(3, 1, 391, SYSDATE, 'C', 99, 39002)");
  Abre(39001);
  form->PageControl1->setCurrentWidget(form->tabComissao);
  EXPECT_EQ(form->Q_ItemComissao.RecordCount(), 2);
  EXPECT_EQ(form->lblTotalComissao->text().toStdString(), "Total Comissão: 220,19");

  // Distribution: its tab follows the order's flag and the check box.
  EXPECT_FALSE(
      form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->tabDistribuicaoRede)));
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 39001");
  Abre(39001);
  EXPECT_TRUE(form->ckbDistribuicaoRede->isChecked());
  EXPECT_TRUE(
      form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->tabDistribuicaoRede)));
}

// The codes of the first column of a statement's rows, in order.
std::vector<int> Codigos(db::Connection& conn, const std::string& sql) {
  std::vector<int> codigos;
  auto st = conn.Prepare(sql);
  st->Execute();
  while (st->Next()) codigos.push_back(static_cast<int>(st->AsFloat(0)));
  return codigos;
}

TEST_F(DigitacaoPedidoTest, TheHeaderSearches) {
  using V = std::vector<int>;
  auto ordenados = [](V v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // Representative 391 serves 3901, 3903, 3904 and 3905 (region 391); 392 serves 3902 and 3906
  // (392).
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE_REPRESENTANTE SET DATA_EXCLUSAO = SYSDATE WHERE CODIGO_CLIENTE = "
      "3905");
  struct Caso {
    const char* nome;
    bool porEquipe;
    double representante, regiao;
    V clientes;
  } casos[] = {
      {"equipe, do representante", true, 391, 0, {3901, 3903, 3904}},
      {"equipe, sem representante: todo vinculo", true, 0, 0, {3901, 3902, 3903, 3904, 3905, 3906}},
      {"regiao, sem representante", false, 0, 391, {3901, 3902, 3903, 3904, 3905, 3906}},
      {"regiao informada", false, 391, 391, {3901, 3903, 3904}},
      {"regiao de outro", false, 391, 392, {}},
      {"regioes do representante", false, 392, 0, {3902, 3906}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ordenados(Codigos(
                  *conn, pedido::SqlPesquisaCliente(c.porEquipe, c.representante, c.regiao))),
              c.clientes)
        << c.nome;

  // Categories: active ones of the filter permitted to the company, the default first.
  auto categorias = [&](int filtro) {
    return Codigos(*conn, pedido::SqlPesquisaCategoria(filtro, 391, 3901, 1));
  };
  V r = categorias(0);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.front(), 391);
  EXPECT_EQ(ordenados(r), (V{391, 392, 393}));
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET PERMISSAO_EMPRESA = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 393");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET ATIVA = 0 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 392");
  EXPECT_EQ(categorias(0), (V{391}));
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO_EMPRESA (SEQUENCIAL_CATEGORIA_PEDIDO, "
      "CODIGO_EMPRESA) VALUES (393, 1)");
  EXPECT_EQ(ordenados(categorias(0)), (V{391, 393}));
  EXPECT_EQ(Codigos(*conn, pedido::SqlPesquisaCategoria(0, 391, 3901, 2)), (V{391}));
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO_CLIENTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
      "CODIGO_CLIENTE, PADRAO) VALUES (393, 3901, 1)");
  EXPECT_EQ(categorias(1), (V{393}));
  EXPECT_EQ(categorias(2), (V{391, 393, 393}));  // representative's rows first
  EXPECT_EQ(categorias(3), (V{393, 391, 393}));  // customer's rows first

  // The category button: the chosen category goes in and its exit runs.
  Abre(39001);
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<SearchDialogBase&>(*w);
    EXPECT_EQ(d.Query.FieldByName("Código").AsFloat(), 391);
    d.Query.Next();
    d.B_OK->Click();
  });
  form->B_CategoriaClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Campo("SEQUENCIAL_CATEGORIA_PEDIDO"), "393");
  EXPECT_EQ(Campo("DESCRICAO_CATEGORIA"), "VENDA CONTA E ORDEM");
}

TEST_F(DigitacaoPedidoTest, EnablingAnOrderByHandWithoutTheTaxRegistry) {
  const std::string ocorrencias =
      "SELECT COUNT(*) FROM KAPRO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 3901 AND "
      "TIPO_CONSULTA = 'O' AND TIPO_OCORRENCIA = 0 AND HISTORICO = 'SEFAZ FORA DO AR'";
  Abre(39001);  // "H": nothing to enable
  EXPECT_FALSE(form->btnHabilitaPedido->isEnabled());
  EXPECT_EQ(form->txtSituacaoConsultaSefaz->text().toStdString(), "HABILITADO");
  EXPECT_THROW(form->btnHabilitaPedidoClick(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Não é possivel Habilitar o pedido por que o pedido esta com a situação: HABILITADO");

  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = 39001");
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 0");
  Abre(39001);
  EXPECT_TRUE(form->btnHabilitaPedido->isEnabled());
  EXPECT_EQ(form->txtSituacaoConsultaSefaz->text().toStdString(), "Não foi possível consultar...");
  EXPECT_THROW(form->btnHabilitaPedidoClick(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text, "Usuário sem permissão para Habilitar o Pedido");

  // Confirmed login and a reason: the order is enabled by the user and the occurrence kept; an
  // empty reason is refused first.
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    dynamic_cast<TF_Login_Confirmacao&>(*w).conectou = true;
    w->close();
  });
  runner.Then([&](QWidget* w) {
    auto& motivo = dynamic_cast<TF_MotivoSintegra&>(*w);
    motivo.B_OK->Click();
    EXPECT_EQ(dialogos.Messages().back().text, "Informe um Motivo!");
    EXPECT_TRUE(motivo.isVisible());
    motivo.Memo1->SetText("SEFAZ FORA DO AR");
    motivo.B_OK->Click();
  });
  form->btnHabilitaPedidoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor(ocorrencias).AsFloat(), 1);
  EXPECT_EQ(Valor("SELECT SITUACAO_SINTEGRA FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001")
                .AsString(),
            "F");
  EXPECT_EQ(form->txtSituacaoConsultaSefaz->text().toStdString(), "HABILITADO PELO USUÁRIO");
  EXPECT_FALSE(form->btnHabilitaPedido->isEnabled());

  // A login not confirmed changes nothing.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = 39001");
  Abre(39001);
  ui::ModalRunner recusa;
  recusa.Then([&](QWidget* w) { w->close(); });
  form->btnHabilitaPedidoClick();
  EXPECT_TRUE(recusa.Done());
  EXPECT_EQ(Valor(ocorrencias).AsFloat(), 1);
  EXPECT_EQ(Campo("SITUACAO_SINTEGRA"), "N");
}

TEST_F(DigitacaoPedidoTest, TheItemGridsPopUpMenu) {
  Abre(39001);
  ASSERT_EQ(form->cxGridItensDBTV->Popup, form->PopupMenu5);
  std::vector<std::string> visiveis;
  for (QAction* a : form->PopupMenu5->actions())
    if (a->isVisible() && !a->isSeparator()) visiveis.push_back(a->text().toStdString());
  EXPECT_EQ(visiveis, (std::vector<std::string>{"&Adiciona", "&Modifica", "Exclui"}));
  EXPECT_EQ(form->Adiciona2->ShortCut(), QKeySequence(Qt::Key_Insert));
  EXPECT_EQ(form->Exclui2->ShortCut(), QKeySequence("Ctrl+Del"));

  // Add opens the item dialog; delete asks first (No keeps the item).
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_NE(dynamic_cast<TF_DigitacaoPedidoDetalheProduto*>(w), nullptr);
    form->Q_Item_Pedido.Cancel();
    w->close();
  });
  form->Adiciona2->Click();
  EXPECT_TRUE(runner.Done());
  form->Exclui2->Click();
  EXPECT_EQ(dialogos.Messages().back().text, "Deseja excluir registro?");
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), 2);
  dialogos.Answer(ui::ModalResult::Yes);
  form->Exclui2->Click();
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(ValorPedido(39001), 8339.75 - 5856.75);

  // On a closed order the menu does what the disabled buttons would: nothing.
  Abre(39002);
  const size_t antes = dialogos.Messages().size();
  const int itens = form->Q_Item_Pedido.RecordCount();
  form->Adiciona2->Click();
  form->Exclui2->Click();
  EXPECT_EQ(dialogos.Messages().size(), antes);
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), itens);
}

TEST_F(DigitacaoPedidoTest, FreightModesOfferedAndCharged) {
  auto modos = [&](double cliente) {
    std::vector<std::string> v;
    for (const auto& m : pedido::ModalidadesFrete(*conn, Variant(1.0), Variant(cliente)))
      v.push_back(FormatFloat("0", m.Codigo) + "/" + std::to_string(m.Padrao) + "/" +
                  std::to_string(m.CobrarFrete));
    return v;
  };
  using V = std::vector<std::string>;
  // Company default 0; 3901's own mode is 0 with the freight charged.
  EXPECT_EQ(modos(3901), (V{"0/1/1", "1/0/0", "2/0/0", "3/0/0", "4/0/0", "9/0/0"}));
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET CODIGO_MODALIDADE_FRETE = 2 WHERE CODIGO_CLIENTE = 3901");
  EXPECT_EQ(modos(3901), (V{"0/1/0", "2/1/1", "1/0/0", "3/0/0", "4/0/0", "9/0/0"}));
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET VERSAO_XML_NFE = '3.10' WHERE CODIGO_EMPRESA = 1");
  EXPECT_EQ(modos(3901), (V{"0/1/0", "2/1/1", "1/0/0", "9/0/0"}));
  EXPECT_EQ(pedido::ModalidadesFrete(*conn, Variant(1.0), Variant(3902.0)).front().CobrarFrete, 0);

  // Mode 1 takes the charged freight away and zeroes its value.
  Abre(39001);
  EXPECT_TRUE(form->chkCobrarFrete->isEnabled());
  EXPECT_FALSE(form->Edits.at("edtValorFrete")->ReadOnly());
  form->Q_Pedido.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(1);
  form->dblkModalidadeFreteCloseUp();
  EXPECT_FALSE(form->chkCobrarFrete->isEnabled());
  EXPECT_EQ(Campo("COBRAR_FRETE_VENDA"), "0");
  EXPECT_EQ(Campo("VALOR_FRETE"), "0");
  EXPECT_TRUE(form->Edits.at("edtValorFrete")->ReadOnly());
  form->Q_Pedido.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(3);
  form->dblkModalidadeFreteCloseUp();
  EXPECT_TRUE(form->chkCobrarFrete->isEnabled());
  Abre(39002);  // closed: nothing to charge
  EXPECT_FALSE(form->chkCobrarFrete->isEnabled());
  EXPECT_TRUE(form->Edits.at("edtValorFrete")->ReadOnly());
}

TEST_F(DigitacaoPedidoTest, PortAndRemittanceFollowTheCategory) {
  auto visivel = [&](QWidget* aba) {
    return form->PageControl1->isTabVisible(form->PageControl1->indexOf(aba));
  };
  Abre(39006);  // a foreign customer's export order
  EXPECT_TRUE(visivel(form->Tab_Exp));
  Abre(39001);
  EXPECT_FALSE(visivel(form->Tab_Exp));
  form->Q_Pedido.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(392);  // export
  form->ConfiguraAbasCategoria();
  ASSERT_TRUE(visivel(form->Tab_Exp));
  form->Q_Pedido.FieldByName("SEQUENCIAL_PORTO").SetAsFloat(392);
  form->DBEdit14Exit();
  EXPECT_EQ(Campo("DESCRICAO_PORTO"), "PORTO DE PARANAGUA");
  form->Q_Pedido.FieldByName("SEQUENCIAL_PORTO").SetAsFloat(999);
  form->DBEdit14Exit();
  EXPECT_EQ(Campo("DESCRICAO_PORTO"), "");
  form->Q_Pedido.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(391);
  form->ConfiguraAbasCategoria();
  EXPECT_FALSE(visivel(form->Tab_Exp));
  EXPECT_EQ(Campo("SEQUENCIAL_PORTO"), "");

  // The remittance customer must be one of the order's representative (391 serves 3903, not
  // 3902); leaving the remittance category clears it with its remark.
  Abre(39001);
  EXPECT_FALSE(visivel(form->tabRemessaContaOrdem));
  form->Q_Pedido.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(393);
  form->ConfiguraAbasCategoria();
  ASSERT_TRUE(visivel(form->tabRemessaContaOrdem));
  form->Q_Pedido.FieldByName("CODIGO_CLIENTE_REMESSA").SetAsFloat(3902);
  form->DBEdit15Exit();
  EXPECT_EQ(dialogos.Messages().back().text, "Cliente não Encontrado");
  EXPECT_EQ(Campo("CODIGO_CLIENTE_REMESSA"), "");
  form->Q_Pedido.FieldByName("CODIGO_CLIENTE_REMESSA").SetAsFloat(3903);
  form->DBEdit15Exit();
  EXPECT_EQ(Campo("CODIGO_CLIENTE_REMESSA"), "3903");
  EXPECT_FALSE(Campo("RAZAO_CLIENTE_REMESSA").empty());
  EXPECT_EQ(Campo("SITUACAO_SEFAZ_REMESSA"), "");  // the company consults no customer
  // The chain's store is inactive at the tax registry: its tab says so.
  EXPECT_TRUE(
      form->tabRemessaContaOrdemPanelSituacaoSEFAZ->isVisibleTo(form->tabRemessaContaOrdem));
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<SearchDialogBase&>(*w);
    while (!d.Query.Eof() && d.Query.FieldByName("Código").AsFloat() != 3901) d.Query.Next();
    d.B_OK->Click();
  });
  form->SpeedButton4Click();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Campo("CODIGO_CLIENTE_REMESSA"), "3901");
  EXPECT_FALSE(
      form->tabRemessaContaOrdemPanelSituacaoSEFAZ->isVisibleTo(form->tabRemessaContaOrdem));
  // An order whose remittance customer is blocked at the tax registry is not saved.
  Abre(39011);
  form->Q_Pedido.FieldByName("OBSERVACAO_NOTA_REMESSA").SetAsString("OUTRA");
  EXPECT_THROW(form->Q_Pedido.Post(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Não é possível gravar o Pedido porque o Cliente da Nota de Remessa está \"NEGATIVADO "
            "- INATIVO NA SEFAZ\"!");
  // The remittance customers offered are the representative's (3902 is not).
  EXPECT_EQ(Codigos(*conn, pedido::SqlPesquisaClienteRemessa(391)),
            (std::vector<int>{3901, 3903, 3904, 3905}));
  form->Q_Pedido.FieldByName("OBSERVACAO_NOTA_REMESSA").SetAsString("REMESSA POR CONTA E ORDEM");
  form->Q_Pedido.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(391);
  form->ConfiguraAbasCategoria();
  EXPECT_FALSE(visivel(form->tabRemessaContaOrdem));
  EXPECT_EQ(Campo("CODIGO_CLIENTE_REMESSA"), "");
  EXPECT_EQ(Campo("OBSERVACAO_NOTA_REMESSA"), "");
}

TEST_F(DigitacaoPedidoTest, TheRedeliveryHistory) {
  auto historico = [&] {
    return form->PgC_LocalEntrega->isTabVisible(
        form->PgC_LocalEntrega->indexOf(form->TbS_HistoricoReentrega));
  };
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA (ID_MOTIVO_DEVOLUCAO_VENDA, CODIGO, DESCRICAO) "
      "VALUES (1, 12, 'CLIENTE FECHADO')");
  for (const char* sql :
       {"INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, DATA, "
        "SEQUENCIAL_PEDIDO, OPERACAO, ID_MOTIVO_DEVOLUCAO_VENDA, OBSERVACAO, USUARIO) VALUES "
        "(71, TO_DATE('18/12/2026', 'DD/MM/YYYY'), 39001, 'R', 1, 'PORTAO FECHADO', 'DEMO')",
        "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, DATA, "
        "SEQUENCIAL_PEDIDO, OPERACAO, ID_MOTIVO_DEVOLUCAO_VENDA, USUARIO) VALUES "
        "(72, TO_DATE('19/12/2026', 'DD/MM/YYYY'), 39001, 'R', 1, 'DEMO')",
        "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, DATA, "
        "SEQUENCIAL_PEDIDO, OPERACAO, ID_MOTIVO_DEVOLUCAO_VENDA) VALUES "
        "(73, TO_DATE('19/12/2026', 'DD/MM/YYYY'), 39001, 'P', 1)",
        "INSERT INTO KAPRO_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, "
        "SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO_REENTREGA, ID_BOLETIM_OCORRENCIA_DEV) VALUES "
        "(1, 39001, 3981, 71)",
        "INSERT INTO KAPRO_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, "
        "SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO_REENTREGA, ID_BOLETIM_OCORRENCIA_DEV) VALUES "
        "(2, 39001, 3982, 72)",
        "INSERT INTO KAPRO_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, "
        "SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO_REENTREGA, ID_BOLETIM_OCORRENCIA_DEV) VALUES "
        "(3, 39001, 3983, 73)"})
    conn->ExecSQL(sql);
  Abre(39001);  // not a redelivery: no history
  EXPECT_FALSE(historico());
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = 39001");
  Abre(39001);
  ASSERT_TRUE(historico());
  data::Query& h = form->Q_HistoricoReentrega;
  ASSERT_EQ(h.RecordCount(), 2);  // the partial return is no redelivery
  h.First();
  EXPECT_EQ(h.FieldByName("SEQUENCIAL_ROMANEIO_REENTREGA").AsFloat(), 3982);  // newest first
  EXPECT_EQ(h.FieldByName("MOTIVO_OCORRENCIA").AsString(), "12 - CLIENTE FECHADO");
  h.Next();
  EXPECT_EQ(h.FieldByName("OBSERVACAO").AsString(), "PORTAO FECHADO");
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = 39003");
  Abre(39003);  // a redelivery without reports
  EXPECT_FALSE(historico());
}

TEST_F(DigitacaoPedidoTest, ThePriceReleaseOfTheCurrentItem) {
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 0");
  Abre(39001);
  EXPECT_FALSE(form->btnLiberarPrecoVenda->isVisibleTo(form.get()));
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1");
  Abre(39002);  // closed
  EXPECT_TRUE(form->btnLiberarPrecoVenda->isVisibleTo(form.get()));
  EXPECT_FALSE(form->btnLiberarPrecoVenda->isEnabled());
  Abre(39001);
  ASSERT_TRUE(form->btnLiberarPrecoVenda->isEnabled());

  // No release for the item: a new one made from the order and the item, through the checks.
  auto liberacoes = [&](const std::string& onde) {
    return Valor("SELECT COUNT(*) FROM KAPRO_VEN.LIBERACAO_PRECO WHERE " + onde).AsFloat();
  };
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 3901");
  form->Q_Item_Pedido.First();
  form->btnLiberarPrecoVendaClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
            "Entidades! ");
  EXPECT_EQ(liberacoes("1 = 1"), 0);
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 1 WHERE CODIGO_ENTIDADE = 3901");
  // The new release reads the table price, above the item's: the user may release beyond
  // the ranges and the release is flagged.
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1");
  // The detail form shows the request loaded and locked but for the price and the flags.
  auto grava = [&](data::DataSetState estado) {
    return [this, estado](QWidget* w) {
      auto& d = dynamic_cast<TF_LiberacaoPrecoDetalhe&>(*w);
      EXPECT_EQ(form->F_LiberacaoPreco->Q_MainTable.State(), estado);
      EXPECT_FALSE(d.DBEdit3->isEnabled());
      EXPECT_FALSE(d.SpeedButton3->isEnabled());
      EXPECT_TRUE(d.DBEdit4->isEnabled());
      EXPECT_TRUE(d.DBChk_VendaLiberada->isEnabled());
      d.B_GravaClick();
    };
  };
  ui::ModalRunner nova;
  nova.Then(grava(data::DataSetState::Insert));
  form->Q_Item_Pedido.First();
  form->btnLiberarPrecoVendaClick();
  EXPECT_TRUE(nova.Done());
  EXPECT_FALSE(form->F_LiberacaoPreco->vLiberacaoTelaPedido.has_value());
  const std::string sequencial =
      Valor("SELECT SEQUENCIAL_PRODUTO FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = '3901'")
          .AsString();
  EXPECT_EQ(liberacoes("SEQUENCIAL_ITEM_PEDIDO = 39011 AND CODIGO_CLIENTE = 3901 AND "
                       "CODIGO_EMPRESA = 1 AND PRECO_LIBERADO = 68.5 AND PRECO_ANTERIOR > 68.5 "
                       "AND LIBERADO_PRECO_FORA_ALCADA = 1 AND SEQUENCIAL_PRODUTO = " +
                       sequencial),
            1)
      << dialogos.Messages().back().text;

  // A release of this item comes before a general one; only its released price changes.
  conn->ExecSQL("DELETE FROM KAPRO_VEN.LIBERACAO_PRECO");
  for (const auto& [id, item] : {std::pair{"81", "NULL"}, std::pair{"82", "39011"}})
    conn->ExecSQL(
        std::string("INSERT INTO KAPRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, "
                    "SEQUENCIAL_ITEM_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, "
                    "SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, "
                    "PESO_MINIMO_LIBERACAO, PRECO_ANTERIOR, PRECO_LIBERADO, "
                    "SEQUENCIAL_CONDICAO_PAGAMENTO) SELECT ") +
        id + ", " + item + ", 1, 3901, 391, SEQUENCIAL_TABELA_PRECO, " + sequencial +
        ", DATA_EMISSAO, 0, 60, 60, SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAPRO_VEN.PEDIDO WHERE "
        "SEQUENCIAL_PEDIDO = 39001");
  form->F_LiberacaoPreco->B_LocalizaClick();
  ui::ModalRunner altera;
  altera.Then(grava(data::DataSetState::Edit));
  form->Q_Item_Pedido.First();
  form->btnLiberarPrecoVendaClick();
  EXPECT_TRUE(altera.Done());
  EXPECT_EQ(liberacoes("ID_LIBERACAO_PRECO = 82 AND PRECO_LIBERADO = 68.5 AND "
                       "PRECO_ANTERIOR = 60"),
            1)
      << dialogos.Messages().back().text;
  EXPECT_EQ(liberacoes("ID_LIBERACAO_PRECO = 81 AND PRECO_LIBERADO = 60"), 1);
  EXPECT_EQ(liberacoes("1 = 1"), 2);

  // Not while the mix's remainder is open.
  form->Q_Pedido.FieldByName("RESTANTE_MIX_PRODUTO").SetAsFloat(5);
  form->btnLiberarPrecoVendaClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior "
            "que zero");
}

// The discounts tab follows the commercial condition in force and the customer's Suframa rate.
TEST_F(DigitacaoPedidoTest, DiscountsOfTheCommercialConditionAndSuframa) {
  auto visivel = [&](const char* edit) {
    return form->Edits.at(edit)->isVisibleTo(form->TabSheet1);
  };
  auto aba = [&] {
    return form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabSheet1));
  };
  // Representative 392 grants nothing: the butcher's condition brings the financial discount,
  // which cannot be typed.
  Abre(39003);
  ASSERT_TRUE(aba());
  EXPECT_TRUE(visivel("DBEdit8"));
  EXPECT_FALSE(form->Edits.at("DBEdit8")->isEnabled());
  EXPECT_FALSE(visivel("DBEdit2"));
  EXPECT_EQ(form->Q_Pedido.FieldByName("DESCONTO_DUPLICATA").AsFloat(), 2.5);
  // Manaus: the category's Suframa rate for the region as the promotional discount.
  Abre(39010);
  ASSERT_TRUE(aba());
  EXPECT_TRUE(visivel("DBEdit2"));
  EXPECT_FALSE(form->Edits.at("DBEdit2")->isEnabled());
  EXPECT_TRUE(form->Label34->isVisibleTo(form->TabSheet1));
  EXPECT_EQ(form->Q_Pedido.FieldByName("DESCONTO_PROMOCIONAL").AsFloat(), 7);
  // A registration valid only before the issue date, or a condition already over: nothing.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET DATA_VALIDADE_SUFRAMA = TO_DATE('17/12/2026', 'DD/MM/YYYY') "
      "WHERE CODIGO_CLIENTE = 3906");
  Abre(39010);
  EXPECT_FALSE(aba());
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.CONDICAO_DESCONTO SET DATA_FIM = TO_DATE('02/12/2026', 'DD/MM/YYYY')");
  Abre(39003);
  EXPECT_FALSE(aba());

  // The condition naming more of the order wins; one of another customer does not apply.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_REPRESENTANTE, "
      "DESCONTO_PROMOCIONAL, DESCONTO_ESPECIAL) VALUES (392, 391, 3, 1)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_REPRESENTANTE, "
      "CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, DESCONTO_PROMOCIONAL) VALUES (393, 391, 3901, 391, 5)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_CLIENTE, "
      "DESCONTO_PROMOCIONAL) VALUES (394, 3903, 9)");
  const struct {
    double cliente, especie, promocional;
  } casos[] = {{3901, 391, 5}, {3901, 392, 3}, {3905, 391, 3}};
  for (const auto& c : casos)
    EXPECT_EQ(
        Valor("SELECT KAPRO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_PROMOCIONAL(1, 391, " +
              FormatFloat("0", c.cliente) + ", " + FormatFloat("0", c.especie) + ", 391) FROM DUAL")
            .AsFloat(),
        c.promocional)
        << c.cliente << " " << c.especie;
  EXPECT_TRUE(Valor("SELECT KAPRO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_PROMOCIONAL_ATE(1, 391, 3901, "
                    "391, 391) FROM DUAL")
                  .IsNullOrEmpty());
  // An open order takes the condition's value; a billed one keeps its stored discounts.
  Abre(39001);
  EXPECT_EQ(form->Q_Pedido.FieldByName("DESCONTO_PROMOCIONAL").AsFloat(), 5);
  EXPECT_FALSE(form->Edits.at("DBEdit2")->isEnabled());
  Abre(39004);
  EXPECT_EQ(form->Q_Pedido.FieldByName("DESCONTO_PROMOCIONAL").AsFloat(), 0);
}

// The delivery place: the customer's address or one of its places; the returned invoice of a
// replacement order; a child order's purchase order number.
TEST_F(DigitacaoPedidoTest, DeliveryPlaceReturnedInvoiceAndChildOrders) {
  auto texto = [&](const char* nome) { return form->LocalEntrega.at(nome)->text().toStdString(); };
  Abre(39001);  // delivered at place 392
  EXPECT_TRUE(form->check_outro->isChecked());
  EXPECT_EQ(texto("DBText25"), "Endereço: AV JOSE DE SOUZA CAMPOS 900");
  EXPECT_EQ(texto("lb_local_entrega"), "Endereço: AV DAS AMOREIRAS 3200");
  EXPECT_EQ(texto("lb_bairro_local_entrega"), "Bairro: PARQUE ITALIA");
  EXPECT_EQ(texto("lb_uf_local_entrega"), "UF: SP");
  // Back to the main address: the place goes; "Outro" waits until it is unticked.
  form->check_outro->setChecked(false);
  form->check_outroClick();
  EXPECT_TRUE(form->check_enderecoprincipal->isChecked());
  EXPECT_EQ(Campo("SEQUENCIAL_LOCAL_ENTREGA"), "");
  EXPECT_EQ(texto("lb_local_entrega"), "");
  EXPECT_FALSE(form->check_outro->isEnabled());
  EXPECT_FALSE(form->B_Local_Entrega->isEnabled());
  form->check_enderecoprincipal->setChecked(false);
  form->check_enderecoprincipalClick();
  ASSERT_TRUE(form->B_Local_Entrega->isEnabled());
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<SearchDialogBase&>(*w);
    EXPECT_EQ(d.Query.RecordCount(), 2);
    d.B_OK->Click();  // the first place, 391
  });
  form->B_Local_EntregaClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Campo("SEQUENCIAL_LOCAL_ENTREGA"), "391");
  EXPECT_EQ(texto("lb_cidade_local_entrega"), "Cidade: CAMPINAS");
  EXPECT_EQ(texto("lb_cep_local_entrega"), "Cep: 13040000");

  // The replacement category asks for the returned invoice: an open one of the customer.
  EXPECT_TRUE(form->pnlNotaDevolucao->isHidden());
  form->Q_Pedido.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(394);
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
      "CODIGO_REPRESENTANTE, PADRAO) VALUES (394, 391, 0)");
  form->DBEdit3Exit();
  EXPECT_FALSE(form->pnlNotaDevolucao->isHidden());
  EXPECT_FALSE(form->NotaDevolucao_Ok);
  EXPECT_EQ(Codigos(*conn, pedido::SqlPesquisaNotaDevolucao(1)),
            (std::vector<int>{39101, 39103}));  // newest entry first, the billed one out
  for (const char* nota : {"39102", "39103", "99999"})
    EXPECT_EQ(Digita("NOTA_DEVOLUCAO", Variant(std::string(nota)),
                     &TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit),
              pedido::kNotaDevolucaoRecusada)
        << nota;
  EXPECT_EQ(Digita("NOTA_DEVOLUCAO", Variant(std::string("39101")),
                   &TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit),
            "");
  EXPECT_TRUE(form->NotaDevolucao_Ok);
  EXPECT_EQ(Campo("DESC_ENTRADA_DEV"), "Nota: 88412 Série: 1");
  // Its items are shipped by hand.
  form->Q_Item_Pedido.Insert();
  EXPECT_EQ(form->Q_Item_Pedido.FieldByName("MODO_EMBARQUE").AsString(), "B");
  form->Q_Item_Pedido.Cancel();

  // A generated store order: read-only but for its purchase order number, written at once
  // until its invoice is an authorised NF-e.
  Abre(39008);
  ui::DBEdit* pedidoCliente = form->Edits.at("DBEdit12");
  EXPECT_FALSE(pedidoCliente->ReadOnly());
  EXPECT_TRUE(form->Edits.at("DBEdit1")->ReadOnly());
  form->Q_Pedido.FieldByName("PEDIDO_CLIENTE").SetAsString("OC-LOJA-9");
  form->DBEdit12Exit();
  EXPECT_EQ(Valor("SELECT PEDIDO_CLIENTE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39008")
                .AsString(),
            "OC-LOJA-9");
  // Its delivery date, until it is billed, is typed and saved at once.
  ASSERT_TRUE(form->CheckBox1->isEnabled());
  form->CheckBox1->setChecked(true);
  form->HabilitaDataEntrega();
  form->Q_Pedido.FieldByName("DATA_ENTREGA").SetAsDateTime(EncodeDate(2026, 12, 28));
  form->RadiveDBDateTimeEdit1Exit();
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", Valor("SELECT DATA_ENTREGA FROM KAPRO_VEN.PEDIDO WHERE "
                                               "SEQUENCIAL_PEDIDO = 39008")
                                             .AsDateTime()),
            "28/12/2026");
  conn->ExecSQL(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, TIPO_DOCUMENTO, "
      "SITUACAO) VALUES (39081, 1, 1, 'A')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SEQUENCIAL_PEDIDO, ID_NOTA_FISCAL) VALUES (39081, 1, '5081', 39008, 39081)");
  Abre(39008);
  EXPECT_TRUE(form->Edits.at("DBEdit12")->ReadOnly());
  form->Q_Pedido.FieldByName("PEDIDO_CLIENTE").SetAsString("OC-OUTRO");
  form->DBEdit12Exit();
  EXPECT_EQ(Valor("SELECT PEDIDO_CLIENTE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39008")
                .AsString(),
            "OC-LOJA-9");
}

// The store-chain distribution: a quantity column per store of the order, the distributed total
// never above the item's quantity, the items' rows kept in step.
TEST_F(DigitacaoPedidoTest, StoreChainDistributionOfTheItems) {
  auto loja = [&](double item, int slot) {
    return Valor("SELECT CODIGO_CLIENTE_" + std::to_string(slot) +
                 " FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = " +
                 FormatFloat("0", item));
  };
  // The chain's store, blocked at the tax registry in the demo, is released for this sale.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, TIPO, DATA, USUARIO) VALUES (3902, 3903, 7, 'D', SYSDATE, "
      "'DEMO')");
  Abre(39007);  // the chain's store distributes over itself (slot 1) and its parent (slot 2)
  ASSERT_TRUE(
      form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->tabDistribuicaoRede)));
  form->PageControl1->setCurrentWidget(form->tabDistribuicaoRede);
  std::vector<std::string> lojas;
  for (const ui::GridColumn& c : form->cxGridDistribuicaoRede->Model()->Columns())
    if (c.Band == "Distribuição") lojas.push_back(c.FieldName + " " + c.Caption);
  EXPECT_EQ(lojas, (std::vector<std::string>{"QUANTIDADE_1 3903\nREDE BOM PR",
                                             "QUANTIDADE_2 3904\nREDE BOM PR"}));
  // Item 39071 has 40 kg: 25 + 15. A store's 16 goes past it; 20 and 20 are taken and written.
  data::Query& d = form->Q_ItemDistribuicaoRede;
  ASSERT_EQ(d.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat(), 39071);
  d.Edit();
  EXPECT_THROW(d.FieldByName("QUANTIDADE_2").SetAsFloat(16), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text, pedido::kDistribuicaoExcedida);
  EXPECT_EQ(d.FieldByName("QUANTIDADE_2").AsFloat(), 15);
  d.FieldByName("QUANTIDADE_1").SetAsFloat(20);
  d.FieldByName("QUANTIDADE_2").SetAsFloat(20);
  d.Post();
  EXPECT_EQ(Valor("SELECT QUANTIDADE_1 + QUANTIDADE_2 FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE "
                  "WHERE SEQUENCIAL_ITEM_PEDIDO = 39071")
                .AsFloat(),
            40);
  EXPECT_EQ(d.FieldByName("TOTAL_DISTRIBUIDO").AsFloat(), 40);
  d.Edit();
  d.FieldByName("QUANTIDADE_1").SetText("");  // an emptied cell counts 0
  EXPECT_EQ(form->calculaTotalDistribuido(Variant(), 0), 20);
  d.Cancel();

  // A new item gets the order's stores; one written without a row gets it with the grid, and a
  // store set on one row reaches them all.
  EXPECT_EQ(Posta("3902", 5, "KG", 52.4), "");
  const double novo = Valor(
                          "SELECT MAX(SEQUENCIAL_ITEM) FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                          "SEQUENCIAL_PEDIDO = 39007")
                          .AsFloat();
  EXPECT_EQ(loja(novo, 1).AsFloat(), 3903);
  EXPECT_EQ(loja(novo, 2).AsFloat(), 3904);
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (39079, 39007, 3902, 2, "
      "'P', 52.4, 104.8)");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_5 = 3906 WHERE "
      "SEQUENCIAL_ITEM_PEDIDO = 39072");
  form->MontaGradeDistribuicaoRede();
  EXPECT_EQ(d.RecordCount(), 4);
  for (double item : {39071.0, 39072.0, novo, 39079.0}) {
    EXPECT_EQ(loja(item, 1).AsFloat(), 3903) << item;
    EXPECT_EQ(loja(item, 5).AsFloat(), 3906) << item;
  }
  int colunas = 0;
  for (const ui::GridColumn& c : form->cxGridDistribuicaoRede->Model()->Columns())
    colunas += c.Band == "Distribuição";
  EXPECT_EQ(colunas, 3);

  // Deleting an item takes its distribution row with it.
  form->AbreItens();
  ASSERT_TRUE(form->Q_Item_Pedido.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(39079.0)}));
  dialogos.Answer(ui::ModalResult::Yes);
  form->B_ExcluiClick();
  EXPECT_TRUE(loja(39079, 1).IsNullOrEmpty());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE "
                  "SEQUENCIAL_ITEM_PEDIDO = 39079")
                .AsFloat(),
            0);

  // Switched off and saved, the order loses its distribution rows.
  form->ckbDistribuicaoRede->setChecked(false);
  form->ckbDistribuicaoRedeClick();
  form->Grava();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE D INNER JOIN "
                  "KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM = D.SEQUENCIAL_ITEM_PEDIDO WHERE "
                  "I.SEQUENCIAL_PEDIDO = 39007")
                .AsFloat(),
            0);

  // A generated store order is not distributed again; its quantities are only looked at.
  Abre(39008);
  EXPECT_TRUE(form->PedidoFilhoDistribuicao());
  EXPECT_FALSE(form->ckbDistribuicaoRede->isEnabled());
  Abre(39001);
  EXPECT_FALSE(form->PedidoFilhoDistribuicao());
}

// The cut commands: offered when the company cuts orders, refused for an item in expedition.
// Closing a store-chain order: awaiting approval it waits; approved, it becomes one closed order
// per store of its slots with the store's quantities (values in proportion), and is cancelled.
TEST_F(DigitacaoPedidoTest, ClosingAStoreChainOrderGeneratesTheStoreOrders) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, TIPO, DATA, USUARIO) VALUES (3902, 3903, 7, 'D', SYSDATE, "
      "'DEMO')");
  const std::string filhos =
      "SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 39007";
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_PEDIDO = 39007");
  Abre(39007);
  form->B_FecharPedidoClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo que "
            "no momento da aprovação a distribuição será gerada automativamente!");
  EXPECT_EQ(Valor(filhos).AsFloat(), 0);

  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'A', FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 39007");
  Abre(39007);
  form->B_FecharPedidoClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado.");
  EXPECT_EQ(
      Valor("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39007").AsString(),
      "C");
  // Store 3903: 25 of the 40 kg (2796,00) and 12 of the 20 boxes (1960,00); store 3904: 15 kg.
  auto st = conn->Prepare(
      "SELECT P.CODIGO_CLIENTE, P.FECHADO, P.SITUACAO, P.VALOR_TOTAL, I.CODIGO_PRODUTO, "
      "I.QUANTIDADE, I.VALOR_TOTAL, I.VALOR_UNITARIO FROM KAPRO_VEN.PEDIDO P INNER JOIN "
      "KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO WHERE "
      "P.SEQUENCIAL_PEDIDO_ORIGEM = 39007 ORDER BY P.CODIGO_CLIENTE, I.CODIGO_PRODUTO");
  st->Execute();
  std::vector<std::string> linhas;
  while (st->Next()) {
    std::string l = st->AsString(2);
    for (int i : {0, 1, 3, 4, 5, 6, 7}) l += " " + FormatFloat("0.##", st->AsFloat(i));
    linhas.push_back(l);
  }
  EXPECT_EQ(linhas, (std::vector<std::string>{"A 3903 1 2923,5 3901 25 1747,5 69,9",
                                              "A 3903 1 2923,5 3903 12 1176 98",
                                              "A 3904 1 1048,5 3901 15 1048,5 69,9"}));
  // Closing again distributes nothing more.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'A', FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 39007");
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(39007); END;");
  EXPECT_EQ(Valor(filhos).AsFloat(), 2);
}

TEST_F(DigitacaoPedidoTest, ProductCutsFromTheOrder) {
  Abre(39001);
  EXPECT_FALSE(form->btnCortarProdutoPedido->isVisibleTo(form.get()));
  EXPECT_FALSE(form->CortarProduto1->isVisible());
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
      "CODIGO_ETIQUETA, PESO) VALUES (39011, 39011, 'ETQ-1', 12.5)");
  Abre(39001);
  ASSERT_TRUE(form->btnCortarProdutoPedido->isVisibleTo(form.get()));
  form->Q_Item_Pedido.First();  // 39011, with a box picked
  EXPECT_FALSE(form->btnCortarProdutoPedido->isEnabled());
  EXPECT_FALSE(form->ValidaItemSemExpedicao(Variant(39011.0)));
  EXPECT_EQ(dialogos.Messages().back().text,
            "ATENÇÃO: O produto 3901 - PICANHA BOVINA RESFRIADA encontra-se em expedição! Não "
            "será possível realizar o corte de produtos.");
  form->Q_Item_Pedido.Next();  // 39012
  ASSERT_TRUE(form->btnCortarProdutoPedido->isEnabled());
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* corte = dynamic_cast<TF_DigitacaoPedidoCorteProduto*>(w);
    ASSERT_NE(corte, nullptr);
    EXPECT_EQ(corte->LBL_CodigoProduto->text().toStdString(), "3903");
    w->close();
  });
  form->CortarProduto1->Click();
  EXPECT_TRUE(runner.Done());
  form->Q_Item_Pedido.Last();  // the items were read again
  runner.Then([&](QWidget* w) {
    EXPECT_NE(dynamic_cast<TF_DigitacaoPedidoListaCortesProdutos*>(w), nullptr);
    w->close();
  });
  form->btnListaCortesProdutos->Click();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), 2);  // read again
  // A closed order is not cut.
  Abre(39002);
  EXPECT_FALSE(form->btnListaCortesProdutos->isEnabled());
}

// The cut of an item: its refusals, a cut within the quantity left, a second cut adding up,
// and a cut above the current quantity but within the original one leaving nothing to ship.
TEST_F(DigitacaoPedidoTest, CutsAnOrderItem) {
  const auto item = [&](const char* coluna) {
    return Valor(std::string("SELECT ") + coluna +
                 " FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39012");
  };
  const auto corta = [&](const char* quantidade, const char* justificativa, bool tecla) {
    TF_DigitacaoPedidoCorteProduto corte(*conn, Variant(39012.0), nullptr);
    corte.FormShow();
    corte.nedtQtdeCortar->SetText(quantidade);
    corte.mmJustificativa->SetText(justificativa);
    const size_t antes = dialogos.Messages().size();
    if (tecla) {
      QChar enter('\r');
      corte.OnKeyPress(corte.nedtQtdeCortar, enter);
    } else {
      corte.btnCortarProduto->Click();
    }
    return dialogos.Messages().size() > antes ? dialogos.Messages().back().text : "";
  };
  struct Caso {
    const char* quantidade;
    const char* justificativa;
    const char* mensagem;
  };
  for (const Caso& c : {Caso{"", "SEM ESTOQUE", "A quantidade à cortar deve ser maior que zero!"},
                        Caso{"0", "SEM ESTOQUE", "A quantidade à cortar deve ser maior que zero!"},
                        Caso{"5", "  ", "A Justificativa deve ser preenchida!"},
                        Caso{"26", "SEM ESTOQUE",
                             "Operação não permitida! A Quantidade de Corte não pode ser maior "
                             "que a Quantidade Original do item do pedido!"}}) {
    EXPECT_EQ(corta(c.quantidade, c.justificativa, false), c.mensagem) << c.quantidade;
  }
  EXPECT_EQ(item("QUANTIDADE").AsFloat(), 25);
  // Enter on a quantity without a justification does nothing.
  EXPECT_EQ(corta("5", "", true), "");
  EXPECT_TRUE(item("DATA_CORTE").IsNullOrEmpty());

  EXPECT_EQ(corta("10", "FALTA DE ESTOQUE", false), "");
  EXPECT_EQ(item("QUANTIDADE").AsFloat(), 15);
  EXPECT_EQ(item("QUANTIDADE_CORTE").AsFloat(), 10);
  EXPECT_EQ(item("EXPEDIDO").AsFloat(), 0);
  EXPECT_EQ(item("JUSTIFICATIVA_CORTE").AsString(), "FALTA DE ESTOQUE");
  EXPECT_FALSE(item("USUARIO_CORTE").IsNullOrEmpty());
  EXPECT_FALSE(item("DATA_CORTE").IsNullOrEmpty());
  {
    TF_DigitacaoPedidoCorteProduto corte(*conn, Variant(39012.0), nullptr);
    corte.FormShow();
    EXPECT_EQ(corte.LBL_QuantidadeCorte->text().toStdString(), "10 UN");
    EXPECT_EQ(corte.LBL_QuantidadeOriginal->text().toStdString(), "25 UN");
  }
  // 15 are left to cut, 16 are refused; a recovery in between is reset by the next cut.
  EXPECT_NE(corta("16", "MAIS", false), "");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 12, QUANTIDADE_RESGATADA = 4 WHERE "
      "SEQUENCIAL_ITEM = 39012");
  EXPECT_EQ(corta("15", "CLIENTE DESISTIU", true), "");
  EXPECT_EQ(item("QUANTIDADE").AsFloat(), 0);
  EXPECT_EQ(item("QUANTIDADE_CORTE").AsFloat(), 25);
  EXPECT_EQ(item("QUANTIDADE_RESGATADA").AsFloat(), 0);
  EXPECT_EQ(item("EXPEDIDO").AsFloat(), 1);
  EXPECT_EQ(item("JUSTIFICATIVA_CORTE").AsString(), "CLIENTE DESISTIU");
}

// The customer's cut list: pending cuts with the stock of their products, the order filter,
// the selection buttons, discard and recovery through the credit gate.
TEST_F(DigitacaoPedidoTest, ListsRecoversAndDiscardsTheCustomersCuts) {
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = CODIGO_PRODUTO WHERE CODIGO_PRODUTO IN "
      "(3901, 3902, 3903)");
  // 8 kg of contra file on the closed order (2 kg a unit), 5 boxes of hamburger on the open
  // one, and a discarded cut of picanha; picanha has no stock row.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_CORTE = 8, PESO_MEDIO_ESTOQUE = 2, "
      "DATA_CORTE = TO_DATE('10/12/2026', 'DD/MM/YYYY'), USUARIO_CORTE = 'ANA', "
      "JUSTIFICATIVA_CORTE = 'SEM ESTOQUE' WHERE SEQUENCIAL_ITEM = 39021");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_CORTE = 5, PESO_MEDIO_ESTOQUE = 2.16, "
      "DATA_CORTE = TO_DATE('11/12/2026', 'DD/MM/YYYY') WHERE SEQUENCIAL_ITEM = 39012");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_CORTE = 3, DATA_DESCARTE = "
      "TO_DATE('12/12/2026', 'DD/MM/YYYY'), USUARIO_DESCARTE = 'ANA' WHERE SEQUENCIAL_ITEM = "
      "39011");
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.SALDO_ESTOQUE_PRODUCAO (CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, "
      "CODIGO_MATERIAL, QTDE_DISPONIVEL_PRODUCAO, PESO_DISPONIVEL_PRODUCAO) VALUES (1, 3902, "
      "3902, 10, 20)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.SALDO_ESTOQUE_PRODUCAO (CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, "
      "CODIGO_MATERIAL, QTDE_DISPONIVEL_PRODUCAO, PESO_DISPONIVEL_PRODUCAO) VALUES (1, 3903, "
      "3903, 2, 4.32)");
  std::vector<double> gate;
  std::optional<std::string> recusa;
  TF_DigitacaoPedidoListaCortesProdutos lista(
      *conn, Variant(3901.0), Variant(39001.0),
      [&](double v) {
        gate.push_back(v);
        return recusa;
      },
      nullptr);
  lista.FormShow();
  data::MemTable& p = lista.Q_Pendentes;
  ASSERT_EQ(p.RecordCount(), 2);
  ASSERT_TRUE(lista.btnRecuperar->isEnabled());
  const auto campo = [&](const char* c) { return p.FieldByName(c).AsFloat(); };
  p.First();  // ordered by product: contra file first
  EXPECT_EQ(campo("SEQUENCIAL_ITEM_PEDIDO"), 39021);
  EXPECT_EQ(campo("PESO_CORTE"), 8);
  EXPECT_EQ(campo("QTDE_CORTE"), 4);
  EXPECT_EQ(p.FieldByName("CODIGO_UNIDADE_MEDIDO").AsString(), "KG");
  EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL_ITEM"), 419.2);  // by weight: the product is sold in KG
  EXPECT_EQ(campo("DISPONIVEL_CAIXA"), 10);
  p.Next();
  EXPECT_EQ(campo("QTDE_CORTE"), 5);
  EXPECT_DOUBLE_EQ(campo("PESO_CORTE"), 10.8);
  EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL_ITEM"), 496.6);  // by units
  EXPECT_EQ(lista.Q_Descartados.RecordCount(), 1);
  EXPECT_EQ(lista.grdPendentes->View->Model()->FooterText(4), "9");
  lista.rdgTipoFiltro->SetItemIndex(1);  // "Meu Pedido"
  lista.AbreListas();
  EXPECT_EQ(p.RecordCount(), 1);
  lista.rdgTipoFiltro->SetItemIndex(0);
  lista.AbreListas();

  // Nothing selected: the gate still runs (with 0), then the warnings.
  lista.btnRecuperar->Click();
  EXPECT_EQ(gate, std::vector<double>{0});
  EXPECT_EQ(dialogos.Messages().back().text, "Não há itens selecionados para recuperar!");
  lista.btnDescartar->Click();
  EXPECT_EQ(dialogos.Messages().back().text, "Não há itens selecionados para realizar o descarte!");
  // The selection buttons.
  const auto marcados = [&] {
    int n = 0;
    for (p.First(); !p.Eof(); p.Next()) n += campo("FLAG") == 1 ? 1 : 0;
    return n;
  };
  lista.btnSelecionarTodos->Click();
  EXPECT_EQ(marcados(), 2);
  lista.btnInverterSelecao->Click();
  EXPECT_EQ(marcados(), 0);
  lista.btnSelecionarTodos->Click();
  // A refused credit cancels the recovery.
  recusa = "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !";
  lista.btnRecuperar->Click();
  EXPECT_DOUBLE_EQ(gate.back(), 915.8);
  EXPECT_EQ(dialogos.Messages().back().text, *recusa);
  EXPECT_TRUE(Valor("SELECT QUANTIDADE_RESGATADA FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                    "SEQUENCIAL_ITEM = 39021")
                  .IsNullOrEmpty());
  recusa.reset();
  lista.btnRecuperar->Click();
  // Contra file is new on the order (the whole cut, by weight: the stock covers it); the
  // hamburger adds to the order's item only the 2 units the stock covers (25 + 2); the origins
  // record what the stock covers.
  EXPECT_EQ(Valor("SELECT QUANTIDADE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001 "
                  "AND CODIGO_PRODUTO = 3902 AND TIPO_UNIDADE = 'P'")
                .AsFloat(),
            8);
  EXPECT_EQ(
      Valor("SELECT QUANTIDADE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39012").AsFloat(),
      27);
  EXPECT_EQ(Valor("SELECT QUANTIDADE_RESGATADA FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                  "SEQUENCIAL_ITEM = 39021")
                .AsFloat(),
            4);
  EXPECT_EQ(Valor("SELECT QUANTIDADE_RESGATADA FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                  "SEQUENCIAL_ITEM = 39012")
                .AsFloat(),
            2);

  // Discarding the hamburger's cut, still pending, after the confirmation.
  lista.AbreListas();
  for (p.First(); !p.Eof(); p.Next()) {
    if (campo("SEQUENCIAL_ITEM_PEDIDO") != 39012) continue;
    p.Edit();
    p.FieldByName("FLAG").SetAsFloat(1);
    p.Post();
  }
  dialogos.Answer(ui::ModalResult::No);
  lista.btnDescartar->Click();
  EXPECT_TRUE(Valor("SELECT DATA_DESCARTE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39012")
                  .IsNullOrEmpty());
  dialogos.Answer(ui::ModalResult::Yes);
  lista.btnDescartar->Click();
  EXPECT_FALSE(
      Valor("SELECT USUARIO_DESCARTE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39012")
          .IsNullOrEmpty());
  EXPECT_EQ(lista.Q_Descartados.RecordCount(), 2);
  for (p.First(); !p.Eof(); p.Next()) EXPECT_NE(campo("SEQUENCIAL_ITEM_PEDIDO"), 39012);
}

// The store-chain dialog: the chain's stores with their slots, blocked stores and the limit of
// 50 refused, a cleared store leaving its slot to a new one, and nothing ticked removing the
// whole distribution.
TEST_F(DigitacaoPedidoTest, ChoosesTheStoresOfTheChain) {
  for (const char* c : {"3907, 'LOJA CENTRO'", "3908, 'LOJA NORTE'"})
    conn->ExecSQL(std::string("INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, "
                              "TIPO_PESSOA, CGC_MATRIZ) VALUES (") +
                  c + ", 'J', '61777888000108')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) VALUES (39081, 3908, 1, TO_DATE('01/12/2026', "
      "'DD/MM/YYYY'), 'D')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) VALUES (39082, 3908, 1, TO_DATE('10/12/2026', "
      "'DD/MM/YYYY'), 'B')");
  const auto slot = [&](int n) {
    return Valor("SELECT CODIGO_CLIENTE_" + std::to_string(n) +
                 " FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = 39072");
  };
  TF_DigitacaoPedidoDetalhesRedeLojas lojas(*conn, Variant(39007.0), nullptr);
  lojas.FormShow();
  data::MemTable& q = lojas.Q_RedesLojas;
  ASSERT_EQ(q.RecordCount(), 3);
  q.First();  // the store with a slot first
  EXPECT_EQ(q.FieldByName("CODIGO_CLIENTE").AsFloat(), 3903);
  EXPECT_EQ(q.FieldByName("COLUNA").AsFloat(), 1);
  EXPECT_EQ(lojas.qtdeAdicionada, 1);
  const auto marca = [&](double cliente, double valor) {
    for (q.First(); !q.Eof(); q.Next()) {
      if (q.FieldByName("CODIGO_CLIENTE").AsFloat() != cliente) continue;
      q.Edit();
      q.FieldByName("SELECIONADO").SetAsFloat(valor);
      q.Post();
      return q.FieldByName("SELECIONADO").AsFloat();
    }
    return -1.0;
  };
  EXPECT_EQ(marca(3908, 1), 0);  // blocked at its latest entry
  EXPECT_EQ(dialogos.Messages().back().text,
            "ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.");
  EXPECT_EQ(q.FieldByName("DESCRICAO_SIT_CLIENTE").AsString(), "Bloqueado");
  lojas.qtdeAdicionada = 50;
  EXPECT_EQ(marca(3907, 1), 0);
  EXPECT_EQ(dialogos.Messages().back().text,
            "ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor "
            "verifique.");
  lojas.qtdeAdicionada = 1;
  EXPECT_EQ(marca(3907, 1), 1);
  EXPECT_EQ(marca(3903, 0), 0);
  EXPECT_EQ(lojas.qtdeAdicionada, 1);
  lojas.B_Adicionar->Click();
  // 3903 left slot 1 and 3907 took it; the slot of 3904, outside the chain's list, stays.
  EXPECT_EQ(slot(1).AsFloat(), 3907);
  EXPECT_EQ(slot(2).AsFloat(), 3904);
  // Two new stores at once take two free slots.
  conn->ExecSQL("UPDATE KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE SET TIPO = 'D'");
  TF_DigitacaoPedidoDetalhesRedeLojas outra(*conn, Variant(39007.0), nullptr);
  outra.FormShow();
  data::MemTable& q2 = outra.Q_RedesLojas;
  for (q2.First(); !q2.Eof(); q2.Next()) {
    if (q2.FieldByName("SELECIONADO").AsFloat() == 1) continue;
    q2.Edit();
    q2.FieldByName("SELECIONADO").SetAsFloat(1);
    q2.Post();
  }
  EXPECT_EQ(outra.qtdeAdicionada, 3);
  outra.B_Adicionar->Click();
  EXPECT_EQ(slot(1).AsFloat(), 3907);
  std::vector<double> novos = {slot(3).AsFloat(), slot(4).AsFloat()};
  std::sort(novos.begin(), novos.end());
  EXPECT_EQ(novos, (std::vector<double>{3903, 3908}));
  // Nothing ticked: the order's distribution goes.
  TF_DigitacaoPedidoDetalhesRedeLojas vazia(*conn, Variant(39007.0), nullptr);
  vazia.FormShow();
  data::MemTable& q3 = vazia.Q_RedesLojas;
  for (q3.First(); !q3.Eof(); q3.Next()) {
    if (q3.FieldByName("SELECIONADO").AsFloat() == 0) continue;
    q3.Edit();
    q3.FieldByName("SELECIONADO").SetAsFloat(0);
    q3.Post();
  }
  EXPECT_EQ(vazia.qtdeAdicionada, 0);
  vazia.B_Adicionar->Click();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE "
                  "SEQUENCIAL_ITEM_PEDIDO IN (39071, 39072)")
                .AsFloat(),
            0);
}

// The header's other searches: representatives, teams, price tables, sections, payment
// conditions and charge kinds the order may take, and a pick running the field's exit.
TEST_F(DigitacaoPedidoTest, TheOtherHeaderSearchesOfferWhatTheOrderMayTake) {
  auto coluna = [&](const std::string& sql, int c) {
    std::vector<std::string> v;
    auto st = conn->Prepare(sql);
    st->Execute();
    while (st->Next()) v.push_back(st->AsString(c));
    return v;
  };
  using V = std::vector<std::string>;
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA_REPRES (ID_ESPECIE_COBRANCA, CODIGO_REPRESENTANTE, "
      "PEDIDO_MINIMO) VALUES (393, 391, 0)");
  const struct {
    const char* nome;
    std::string sql;
    int coluna;
    V esperado;
  } casos[] = {
      {"representantes da regiao do usuario",
       pedido::SqlPesquisaRepresentante(false, 0, 0, 0),
       0,
       {"391", "392"}},
      {"da regiao do pedido", pedido::SqlPesquisaRepresentante(false, 392, 0, 0), 0, {"392"}},
      {"do cliente", pedido::SqlPesquisaRepresentante(false, 0, 3901, 0), 0, {"391"}},
      {"da equipe do usuario", pedido::SqlPesquisaRepresentante(true, 0, 0, 0), 0, {"391"}},
      {"de outra equipe", pedido::SqlPesquisaRepresentante(true, 0, 0, 999), 0, {}},
      {"equipes do usuario", pedido::SqlPesquisaEquipeVenda(), 0, {"391"}},
      // 3904 has a table of its own; 3901 takes the representative's.
      {"tabelas do cliente", pedido::SqlPesquisaTabelaPreco(3904, 391, 1, false), 1, {"102"}},
      {"tabelas do representante",
       pedido::SqlPesquisaTabelaPreco(3901, 391, 1, false),
       1,
       {"101", "102", "103"}},
      {"secoes do cliente", pedido::SqlPesquisaSecao(3903), 1, {"391", "392"}},
      // 393 has no instalments; table 101 (type CA) lists 391 and 392.
      {"condicoes da tabela", pedido::SqlPesquisaCondicao(3901, 1, 391), 1, {"391", "392"}},
      {"condicoes de outra empresa", pedido::SqlPesquisaCondicao(3901, 2, 391), 1, {"391"}},
      {"especies do cliente",
       pedido::SqlPesquisaEspecie(391, true, 3901),
       2,
       {"Cobrança", "Carteira"}},
      // The card kind is allowed with condition 392 only.
      {"especies do representante", pedido::SqlPesquisaEspecie(391, false, 391), 1, {"391"}},
      {"cartao a vista",
       pedido::SqlPesquisaEspecie(392, false, 391),
       2,
       {"Cobrança", "Cartão de Crédito"}},
  };
  for (const auto& c : casos) EXPECT_EQ(coluna(c.sql, c.coluna), c.esperado) << c.nome;

  // F3 in the section's edit opens its search; the section picked sets the order's table. The
  // section's field shows once a customer that buys by section is typed.
  Abre(39001);
  EXPECT_TRUE(form->Edits.at("DBEdit9")->isHidden());
  form->Q_Pedido.FieldByName("CODIGO_CLIENTE").SetAsFloat(3903);
  ui::ModalRunner secao;
  secao.Then([&](QWidget* w) {
    auto& d = dynamic_cast<SearchDialogBase&>(*w);
    EXPECT_EQ(d.Query.FieldByName("Descrição").AsString(), "ACOUGUE");
    d.B_OK->Click();
  });
  int tecla = Qt::Key_F3;
  form->Botoes.at("b_secao")->setEnabled(true);
  form->Edits.at("DBEdit9")->OnKeyDown(tecla, 0);
  EXPECT_TRUE(secao.Done());
  EXPECT_EQ(Campo("ID_SECAO_COMERCIAL"), "391");
  EXPECT_EQ(Campo("NUMERO_TABELA"), "101");

  // A charge kind list that comes out empty is refused before the dialog opens.
  Abre(39003);  // representative 392, whose kinds are 391 and 392
  conn->ExecSQL("DELETE FROM KAPRO_FIN.ESPECIE_COBRANCA_REPRES WHERE CODIGO_REPRESENTANTE = 392");
  form->especie_pagamento_cliente = 0;
  EXPECT_THROW(form->B_EspeciePagamentoClick(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "As Espécies de Cobrança permitidas neste Representante não estão cadastradas na "
            "Condição, verifique!");

  // A representative typing an order of his own: it is his, and by team he keeps it.
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = 3911 WHERE USERNAME = 'DEMO'");
  AbreNovo();
  EXPECT_EQ(Campo("CODIGO_ENTIDADE_REPRESENTANTE"), "391");
  EXPECT_EQ(Campo("NOME_FANTASIA_REPRESENTANTE"), "CARLOS");
  EXPECT_FALSE(form->Edits.at("DBEdit1")->ReadOnly());
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'");
  AbreNovo();
  EXPECT_EQ(Campo("CODIGO_EQUIPE_VENDA"), "391");  // his one team
  EXPECT_TRUE(form->Edits.at("DBEdit1")->ReadOnly());
  EXPECT_FALSE(form->Botoes.at("b_representante")->isEnabled());
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = NULL WHERE USERNAME = 'DEMO'");

  // Orders typed by team: the team panel shows, and a team picked fills its description.
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'");
  AbreNovo();
  ASSERT_TRUE(form->Panel_EquipeVenda->isVisibleTo(form.get()));
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) { dynamic_cast<SearchDialogBase&>(*w).B_OK->Click(); });
  form->b_EquipeVendaClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Campo("CODIGO_EQUIPE_VENDA"), "391");
  EXPECT_EQ(Campo("DESCRICAO_EQUIPE_VENDA"), "EQUIPE VAREJO INTERIOR");
  EXPECT_EQ(Digita("CODIGO_EQUIPE_VENDA", Variant(std::string("999")),
                   &TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit),
            "");
  EXPECT_EQ(Campo("DESCRICAO_EQUIPE_VENDA"), "");
  EXPECT_EQ(Campo("ID_EQUIPE_VENDA"), "");
}

// Leaving an order below its minimum value: go on typing, or leave it without its items; the
// card payment's situation; the delivery date and the freight the user may see.
TEST_F(DigitacaoPedidoTest, LeavingBelowTheMinimumCardSituationAndDeliveryDate) {
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA_REPRES SET PEDIDO_MINIMO = 10000 WHERE "
      "ID_ESPECIE_COBRANCA = 391 AND CODIGO_REPRESENTANTE = 391");
  auto itens = [&] {
    return Valor("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39005")
        .AsFloat();
  };
  Abre(39005);  // 6 952 for a customer without charge kinds of its own
  ASSERT_EQ(form->especie_pagamento_cliente, 0);
  bool pode = true;
  dialogos.Answer(ui::ModalResult::Ok);
  form->OnCloseQuery(pode);
  EXPECT_FALSE(pode);
  EXPECT_EQ(dialogos.Messages().back().text,
            "O Valor do pedido está abaixo do valor mínimo ( 10.000,00 ) para a Espécie Pagamento "
            "( 391 )!\rDeseja continuar digitando o pedido?");
  EXPECT_EQ(itens(), 2);
  EXPECT_FALSE(form->sair);
  dialogos.Answer(ui::ModalResult::Cancel);
  pode = true;
  form->OnCloseQuery(pode);
  EXPECT_TRUE(pode);
  EXPECT_EQ(itens(), 0);
  EXPECT_FALSE(form->exibeMensagem);

  // A card order shows its payment's situation; a card kind chosen waits for its link.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 393, CARTAO_SITUACAO = 'A', "
      "SEQUENCIAL_CONDICAO_PAGAMENTO = 392, CODIGO_CONDICAO_PAGAMENTO = 392 WHERE "
      "SEQUENCIAL_PEDIDO = 39006");
  Abre(39006);
  EXPECT_TRUE(form->pnlSituacaoPagamento->isVisibleTo(form.get()));
  EXPECT_EQ(Campo("DESCRICAO_CARTAO_SITUACAO"), "Financeiro Aprovado");
  Abre(39001);
  EXPECT_FALSE(form->pnlSituacaoPagamento->isVisibleTo(form.get()));
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 1");
  Abre(39003);
  form->Q_Pedido.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").SetAsFloat(392);
  EXPECT_EQ(Digita("ID_ESPECIE_COBRANCA", Variant(393.0), &TF_DigitacaoPedidoDetalhe::DBEdit11Exit),
            "");
  EXPECT_TRUE(form->pnlSituacaoPagamento->isVisibleTo(form.get()));
  EXPECT_EQ(Campo("DESCRICAO_CARTAO_SITUACAO"), "Aguardando geração do link.");

  // Unticking "Data Entrega" clears the date.
  Abre(39001);
  ASSERT_TRUE(form->CheckBox1->isChecked());
  form->CheckBox1->setChecked(false);
  form->HabilitaDataEntrega();
  EXPECT_EQ(Campo("DATA_ENTREGA"), "");
  EXPECT_TRUE(form->Edits.at("RadiveDBDateTimeEdit1")->ReadOnly());
  // A user who does not see the order's freight does not get its charge.
  EXPECT_FALSE(form->chkCobrarFrete->isHidden());
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET VISUALIZA_FRETE_PEDIDO = 0");
  Abre(39001);
  EXPECT_TRUE(form->chkCobrarFrete->isHidden());
  EXPECT_TRUE(form->Edits.at("edtValorFrete")->isHidden());
}

// The items grid: "Nº Itens" and "Preço Mínimo" for tables that vary by units sold, a price
// below the minimum marked for users who release prices, cancelled and wholly cut items coloured.
TEST_F(DigitacaoPedidoTest, TheItemsGridShowsMinimumPricesAndMarksItems) {
  auto oculta = [&](const char* coluna) {
    const ui::DataSetModel& m = *form->cxGridItensDBTV->Model();
    return !m.Columns()[m.ColumnIndex(coluna)].Visible;
  };
  auto cor = [&](int linha) {
    QColor texto, fundo;
    form->cxGridItensDBTV->Model()->OnCellColor(linha, 0, texto, fundo);
    return texto;
  };
  Abre(39001);  // table 101 does not vary; items take no table of their own
  EXPECT_TRUE(oculta("colPrecoMinimo"));
  EXPECT_TRUE(oculta("colNumItens"));
  EXPECT_TRUE(oculta("colTabela"));
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET MULTI_TABELA_APP_PEDIDO = 1");
  Abre(39001);
  EXPECT_FALSE(oculta("colTabela"));
  EXPECT_FALSE(oculta("colCodigoTabela"));
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 80 WHERE SEQUENCIAL_ITEM = 39051");
  Abre(39005);  // mix table 102: minimums 86 and 18,90
  ASSERT_FALSE(oculta("colPrecoMinimo"));
  EXPECT_FALSE(oculta("colNumItens"));
  ui::DataSetModel& m = *form->cxGridItensDBTV->Model();
  const int coluna = m.ColumnIndex("colPrecoMinimo");
  EXPECT_EQ(m.Text(0, coluna), "86,0000");
  EXPECT_EQ(m.Text(1, coluna), "18,9000");
  EXPECT_TRUE(form->pnlMensagemGrid->isVisibleTo(form.get()));
  EXPECT_EQ(cor(0), QColor(Qt::red));
  EXPECT_FALSE(cor(1).isValid());
  // Nothing is written by showing the minimums.
  EXPECT_EQ(Valor("SELECT VALOR_UNITARIO FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39052")
                .AsFloat(),
            20.5);
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 94, ROTULO = 'CANCELADO' WHERE "
      "SEQUENCIAL_ITEM = 39051");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 0, QUANTIDADE_CORTE = 64 WHERE "
      "SEQUENCIAL_ITEM = 39052");
  Abre(39005);
  EXPECT_EQ(cor(0), QColor(Qt::red));
  EXPECT_EQ(cor(1), QColor(0, 128, 0));
  EXPECT_FALSE(form->pnlMensagemGrid->isVisibleTo(form.get()));
}

// Snapshot mode of the credit: the customer's snapshot written once between changes, read by
// the panel and the gate, refreshed on demand.
TEST_F(DigitacaoPedidoTest, CreditSnapshotsOfTheCustomer) {
  auto instantaneos = [&] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_VEN.HISTORICO_LIMITE_CREDITO_RPL WHERE "
               "CODIGO_CLIENTE = 3901")
        .AsFloat();
  };
  // Without a snapshot the row says so.
  const pedido::LinhaCredito sem =
      pedido::LeCreditoInstantaneo(*conn, Variant(3902.0), Variant(391.0), Variant(391.0),
                                   Variant(1.0), Variant::Null(), Variant(39003.0));
  EXPECT_EQ(sem.ObservacaoAtualizacao, "LIMITE DESATUALIZADO!!!");
  EXPECT_EQ(sem.SituacaoAtualizacao, 0);
  EXPECT_EQ(sem.CreditoTotal, 0);

  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1");
  Abre(39001);
  EXPECT_EQ(instantaneos(), 1);
  ASSERT_TRUE(form->btnAtualizaLimiteCredito->isVisibleTo(form.get()));
  EXPECT_EQ(form->dbObsAtualizacaoLimiteCredito->text().toStdString().rfind("Atualizado em ", 0),
            0u);
  // The snapshot's figures: 150 000 of credit, the pending orders 8 339,75 and 1 048, and the
  // category's 10 % tolerance on the available credit.
  EXPECT_EQ(form->Credito["dbLimiteCreditoC"]->text().toStdString(), "150.000,00");
  EXPECT_EQ(form->Credito["dbSaldoC"]->text().toStdString(), "155.612,25");
  EXPECT_DOUBLE_EQ(form->CreditoCliente.DebitoTotal, 8339.75 + 1048 - 8339.75);
  form->AtualizaCreditoCliente();
  EXPECT_EQ(instantaneos(), 1);  // once until the order changes
  // On demand: asked twice, the second time because it was just written.
  dialogos.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Yes);
  form->btnAtualizaLimiteCreditoClick();
  EXPECT_EQ(instantaneos(), 2);
  EXPECT_EQ(dialogos.Messages().back().text,
            "O cliente deste pedido já atualizou os dados recentemente. Deseja realmente atualizar "
            "os dados novamente?");
  // An item posted is checked against the snapshot, which the post writes anew.
  EXPECT_EQ(Posta("3902", 2, "KG", 52.4), "");
  EXPECT_EQ(instantaneos(), 3);
}

// The list's commands open the form over the list itself: a new order of the company chosen on
// the list with that company's freight mode and filter kind, and the team or region the list is
// searched by; a change of the order the list stands on.
TEST_F(DigitacaoPedidoTest, TheListOpensTheFormOnANewOrderOfItsCompanyAndSearchOrOnItsOrder) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CGC, "
      "TIPO_PESSOA, UF) VALUES (2, 'FILIAL DEMONSTRACAO LTDA', 'FILIAL', '11222333000262', 'J', "
      "'SP')");
  conn->ExecSQL("INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 2)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FRETE_PADRAO) "
      "VALUES (2, 'E', 1)");
  lista::TF_DigitacaoPedido l(*conn);
  l.FormShow();
  const auto empresa = [&l](int codigo) {
    const int i = l.ComboEmpresa->findText(QString("(0%1)").arg(codigo), Qt::MatchStartsWith);
    ASSERT_GE(i, 0);
    l.ComboEmpresa->SetItemIndex(i);
    emit l.ComboEmpresa->activated(i);
  };
  struct Visto {
    std::string pedido, empresa, frete, regiao, equipe;
    bool novo = false, painelEquipe = false;
  } visto;
  ui::ModalRunner runner;
  const auto olha = [&](QWidget* w) {
    auto* f = dynamic_cast<TF_DigitacaoPedidoDetalhe*>(w);
    ASSERT_NE(f, nullptr);
    const auto txt = [f](const char* c) { return f->Q_Pedido.FieldByName(c).AsString(); };
    visto = {txt("SEQUENCIAL_PEDIDO"),
             txt("CODIGO_EMPRESA"),
             txt("CODIGO_MODALIDADE_FRETE"),
             txt("SEQUENCIAL_REGIAO_VENDA"),
             txt("CODIGO_EQUIPE_VENDA") + "/" + txt("ID_EQUIPE_VENDA"),
             f->Q_Pedido.State() == data::DataSetState::Insert,
             !f->Panel_EquipeVenda->isHidden()};
    f->Q_Pedido.Cancel();
    w->close();
  };

  // Company 2 types orders by team: the list searched by team 391 gives the new order that team.
  empresa(2);
  l.ComboCampo->SetItemIndex(5);  // "Equipe de Venda"
  l.Word_Search->SetText("391");
  runner.Then(olha);
  l.B_NovoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(visto.novo);
  EXPECT_EQ(visto.empresa, "2");
  EXPECT_EQ(visto.frete, "1");
  EXPECT_TRUE(visto.painelEquipe);
  EXPECT_EQ(visto.equipe, "391/391");
  EXPECT_EQ(visto.regiao, "");  // none: the customer's comes with the save
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 2").AsFloat(), 0);

  empresa(1);
  l.ComboCampo->SetItemIndex(0);  // "Número Pedido"
  l.Word_Search->SetText("7001");
  l.B_LocalizaClick();
  ASSERT_EQ(l.Q_MainTable.RecordCount(), 1);
  runner.Then(olha);
  l.B_AlteraClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_FALSE(visto.novo);
  EXPECT_EQ(visto.pedido, "39001");
  EXPECT_EQ(visto.frete, "0");
  EXPECT_FALSE(visto.painelEquipe);

  // Company 1 types orders by region: the list searched by region 392 gives it to a new order.
  l.ComboCampo->SetItemIndex(6);  // "Região de Venda"
  l.Word_Search->SetText("392");
  runner.Then(olha);
  l.B_NovoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(visto.regiao, "392");
  EXPECT_EQ(visto.equipe, "/");
}

// The billing screen's order editing: the order is changed over a list of its company, and no
// other order is typed from the form.
TEST_F(DigitacaoPedidoTest, TheBillingScreensOrderEditing) {
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_DigitacaoPedidoDetalhe*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->FEdicaoDoRomaneio);
    EXPECT_FALSE(f->B_Novo->isEnabled());
    EXPECT_EQ(f->Lista().Empresa(), 1);
    EXPECT_EQ(f->Q_Pedido.State(), data::DataSetState::Edit);
    f->Q_Pedido.FieldByName("OBSERVACAO_NOTA").SetAsString("ALTERADO NO FATURAMENTO");
    f->Grava();
    w->close();
  });
  EditaPedidoDoRomaneio(*conn, 1, 39001);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT OBSERVACAO_NOTA FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001")
                .AsString(),
            "ALTERADO NO FATURAMENTO");
  EXPECT_THROW(EditaPedidoDoRomaneio(*conn, 9, 39001), Exception);
}

// With the company consulting customers for orders, the remittance customer's tax-registry state
// is the order's (here without e-document parameters the registry cannot answer, which leaves
// the customer enabled: "H") and is saved with it; a category that issues no
// remittance invoice clears it.
TEST_F(DigitacaoPedidoTest, TheRemittanceCustomersTaxRegistryStateIsTheOrders) {
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 1");
  // The order's items have the remittance category's ICMS treatment for the customer's state.
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) VALUES ('SP', 'SAO PAULO', 1)");
  conn->ExecSQL("UPDATE KAPRO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 391");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (39193, 391, 1, 393)");
  Abre(39001);
  form->Q_Pedido.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(393);
  form->ConfiguraAbasCategoria();
  form->Q_Pedido.FieldByName("CODIGO_CLIENTE_REMESSA").SetAsFloat(3901);
  form->DBEdit15Exit();
  EXPECT_EQ(Campo("SITUACAO_SEFAZ_REMESSA"), "H");
  form->Q_Pedido.Post();
  form->Q_Pedido.ApplyUpdates();
  form->Q_Pedido.CommitUpdates();
  EXPECT_EQ(Valor("SELECT SITUACAO_SEFAZ_REMESSA FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                  "39001")
                .AsString(),
            "H");
  form->Q_Pedido.Edit();
  form->Q_Pedido.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(391);
  form->ConsultaClienteNotaRemessaSituacaoSEFAZ();
  EXPECT_EQ(Campo("SITUACAO_SEFAZ_REMESSA"), "");
}

// With the company cutting orders, an item shipped by weight above the stock available for sale
// (none in the item dialog here) is announced as going to the cuts; a change counts the item's
// quantity before it.
TEST_F(DigitacaoPedidoTest, AnItemAboveTheStockForSaleIsAnnouncedAsGoingToTheCuts) {
  const std::string aviso =
      "Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de "
      "pedidos!";
  const auto avisos = [&] {
    const auto m = dialogos.Messages();
    return std::count_if(m.begin(), m.end(), [&](const auto& x) { return x.text == aviso; });
  };
  Abre(39001);
  EXPECT_EQ(Posta("3902", 2, "KG", 52.4), "");
  EXPECT_EQ(avisos(), 0);  // the company does not cut orders
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1");
  Abre(39001);
  EXPECT_EQ(Posta("3902", 2, "KG", 52.4), "");
  EXPECT_EQ(avisos(), 1);

  // Item 39011 holds 85,5 kg: lowered it fits in what it held, raised it does not.
  TF_DigitacaoPedidoDetalheProduto dialogo(*form);
  data::Query& it = form->Q_Item_Pedido;
  ASSERT_TRUE(it.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(39011.0)}));
  dialogo.Quantidade = 85.5;
  form->modifica_item = true;
  for (const double quantidade : {80.0, 90.0}) {
    it.Edit();
    it.FieldByName("QUANTIDADE").SetAsFloat(quantidade);
    it.Post();
  }
  EXPECT_EQ(avisos(), 2);
}

// Companies of country 5860 show the invoice number reserved for a stored order whose category
// reserves one, and save it with the order; a new order does not show it.
TEST_F(DigitacaoPedidoTest, TheReservedInvoiceNumberOfACategoryThatReservesOne) {
  const auto visivel = [&] { return form->pnlNumeroReservado->isVisibleTo(form.get()); };
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET UTILIZA_NUMERACAO_NF_RESERVADA = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 391");
  Abre(39001);
  EXPECT_FALSE(visivel());  // a company of country 1058
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = 5860");
  Abre(39001);
  ASSERT_TRUE(visivel());
  form->Q_Pedido.FieldByName("NUMERO_RESERVADO_NOTA").SetAsFloat(4512);
  form->Q_Pedido.FieldByName("SERIE_RESERVADO_NOTA").SetAsString("2");
  form->Q_Pedido.Post();
  form->Q_Pedido.ApplyUpdates();
  EXPECT_EQ(Valor("SELECT NUMERO_RESERVADO_NOTA || '/' || SERIE_RESERVADO_NOTA FROM "
                  "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001")
                .AsString(),
            "4512/2");
  AbreNovo();
  EXPECT_FALSE(visivel());
  conn->ExecSQL("UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET UTILIZA_NUMERACAO_NF_RESERVADA = NULL");
  Abre(39001);
  EXPECT_FALSE(visivel());
}

// A customer whose credit an outside supplier analyses shows the supplier's logo in the credit
// panel, with neither the snapshot's refresh nor the credit request.
TEST_F(DigitacaoPedidoTest, TheCreditAnalysisSuppliersLogo) {
  const auto visivel = [&](QWidget* w) { return w->isVisibleTo(form.get()); };
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1");
  Abre(39001);
  EXPECT_FALSE(visivel(form->pnlLogoAnaliseCredito));
  EXPECT_TRUE(visivel(form->B_SolicitaCredito));
  EXPECT_TRUE(visivel(form->btnAtualizaLimiteCredito));

  QImage imagem(64, 16, QImage::Format_RGB32);
  imagem.fill(QColor(0, 90, 160));
  QByteArray jpeg;
  QBuffer saida(&jpeg);
  saida.open(QIODevice::WriteOnly);
  ASSERT_TRUE(imagem.save(&saida, "JPG"));
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TIPO_ANALISE_CREDITO (ID_TIPO_ANALISE_CREDITO, DESCRICAO, "
      "SUPPLIER_LOGOTIPO) VALUES (2, 'ANALISE EXTERNA', :L)",
      {Variant(jpeg.toStdString())});
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET FORMA_ANALISE_CREDITO = 2 WHERE CODIGO_CLIENTE = 3901");
  Abre(39001);
  ASSERT_TRUE(visivel(form->pnlLogoAnaliseCredito));
  EXPECT_FALSE(form->imgFoto->pixmap().isNull());
  EXPECT_FALSE(visivel(form->B_SolicitaCredito));
  EXPECT_FALSE(visivel(form->btnAtualizaLimiteCredito));
  EXPECT_FALSE(visivel(form->dbObsAtualizacaoLimiteCredito));
  Abre(39003);  // customer 3902
  EXPECT_FALSE(visivel(form->pnlLogoAnaliseCredito));
}

}  // namespace
}  // namespace kapro
