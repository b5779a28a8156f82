// The order form over the demo orders: items posted through the posting rules (price table,
// minimum and ceiling, credit), the order's total, closing and reopening from the button.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "core/exceptions.h"
#include "payables/U_Solicita_Alteracao_Limite_Credito.h"
#include "platform/ui/form.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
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
  }
  // Opens the order as the list's change command does, without the modal loop.
  void Abre(double pedido) {
    form.reset();
    lista = std::make_unique<TF_DigitacaoPedido>(*conn);
    lista->AbrePedido(pedido);
    lista->MainTable.Edit();
    form.reset(ui::CreateForm<TF_DigitacaoPedidoDetalhe>(*conn, *lista));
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
    lista = std::make_unique<TF_DigitacaoPedido>(*conn);
    lista->AbrePedido(0);
    lista->MainTable.Insert();
    form.reset(ui::CreateForm<TF_DigitacaoPedidoDetalhe>(*conn, *lista));
    form->FormShow();
  }
  // Types a header field and leaves it; the message of a refusal, or "".
  std::string Digita(const char* campo, const Variant& valor,
                     void (TF_DigitacaoPedidoDetalhe::*saida)()) {
    const size_t antes = dialogos.Messages().size();
    lista->MainTable.FieldByName(campo).SetValue(valor);
    try {
      (form.get()->*saida)();
    } catch (const EAbort&) {
      const auto mensagens = dialogos.Messages();
      return mensagens.size() > antes ? mensagens.back().text : "(abort without message)";
    }
    return "";
  }
  std::string Campo(const char* campo) {
    const Variant v = lista->MainTable.FieldByName(campo).Value();
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
  }
  double ValorPedido(double pedido) {
    return Valor("SELECT VALOR_TOTAL FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                 std::to_string(static_cast<int>(pedido)))
        .AsFloat();
  }

  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
  std::unique_ptr<TF_DigitacaoPedido> lista;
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

TEST_F(DigitacaoPedidoTest, ClosingRefusesBelowTheMinimumAndWithoutItems) {
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA_REPRES SET PEDIDO_MINIMO = 9000 WHERE "
      "ID_ESPECIE_COBRANCA = 391 AND CODIGO_REPRESENTANTE = 391");
  Abre(39001);
  EXPECT_THROW(form->B_FecharPedidoClick(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "O Valor do pedido está abaixo do valor mínimo ( 9.000,00 ) para a Espécie Pagamento ( "
            "391 )!");
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            0);
  // A validation reason from the database leaves the order open.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = NULL WHERE SEQUENCIAL_PEDIDO = 39001");
  Abre(39001);
  EXPECT_THROW(form->B_FecharPedidoClick(), EDatabaseError);
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            0);
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Fechar");
}

TEST_F(DigitacaoPedidoTest, EntersANewOrderThroughItsHeaderAndItems) {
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
  lista->MainTable.FieldByName("COBRAR_FRETE_VENDA").SetAsFloat(1);
  lista->MainTable.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(1);
  EXPECT_THROW(form->Grava(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ");
  lista->MainTable.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(0);
  form->Grava();
  lista->MainTable.Edit();
  const double pedido = lista->MainTable.FieldByName("SEQUENCIAL_PEDIDO").AsFloat();
  const std::string chave = std::to_string(static_cast<int>(pedido));
  EXPECT_EQ(Valor("SELECT CODIGO_CLIENTE || '/' || SITUACAO || '/' || FECHADO || '/' || "
                  "PEDIDO_CLIENTE || '/' || ID_ESPECIE_COBRANCA FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = " +
                  chave)
                .AsString(),
            "3901/A/0/S/N/392");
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
  lista->MainTable.FieldByName("CODIGO_ENTIDADE_REPRESENTANTE").Clear();
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_CLIENTE", Variant(3902.0), &F::DBEdit4Exit), "");
  EXPECT_EQ(Campo("CODIGO_ENTIDADE_REPRESENTANTE"), "392");
  EXPECT_EQ(Campo("REGIAO_VENDA"), "VALE DO PARAIBA");
  EXPECT_EQ(form->Label20->text().toStdString(), "Limite p/ Dia");
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 3902");
  lista->MainTable.FieldByName("CODIGO_ENTIDADE_CLIENTE").Clear();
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
      {39003, {"&Produtos", "&Entrega", "&Fretes", "Comissão"}},  // no discount to grant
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
  lista->MainTable.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(150);
  form->edtQuantidadePrevistaExit();
  EXPECT_EQ(Campo("RESTANTE_MIX_PRODUTO"), "26");
  lista->MainTable.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(90);
  form->edtQuantidadePrevistaExit();
  EXPECT_EQ(Campo("RESTANTE_MIX_PRODUTO"), "0");  // never below zero
  lista->MainTable.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(150);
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

}  // namespace
}  // namespace kapro
