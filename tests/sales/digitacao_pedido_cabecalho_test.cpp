// The order form's header: its searches, freight, port and remittance, discounts, delivery
// place and the redelivery history.
#include <gtest/gtest.h>

#include "tests/sales/digitacao_pedido_fixture.h"

namespace kapro {
namespace digitacao_teste {
namespace {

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
  // Without the returned invoice an item is read by the line, unless the company ships by hand
  // (simplified manual shipping): then the load list's detail takes its shipped quantity.
  form->pnlNotaDevolucao->setVisible(false);
  for (const auto& [simplificada, modo] : {std::pair{0, "L"}, std::pair{1, "B"}}) {
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PARAMETROS SET EXPEDICAO_MANUAL_SIMPLIFICADA = :S WHERE "
        "CODIGO_EMPRESA = 1",
        {Variant(simplificada)});
    lista->Q_Parametros.Close();
    lista->Q_Parametros.Open();
    form->Q_Item_Pedido.Insert();
    EXPECT_EQ(form->Q_Item_Pedido.FieldByName("MODO_EMBARQUE").AsString(), modo) << simplificada;
    form->Q_Item_Pedido.Cancel();
  }
  form->pnlNotaDevolucao->setVisible(true);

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

// The mix table 102 the customer 3904 brings shows the negotiated quantity per order as a
// typed table does, so its forecast can be typed.
TEST_F(DigitacaoPedidoTest, TheCustomersMixTableShowsTheNegotiatedQuantity) {
  using F = TF_DigitacaoPedidoDetalhe;
  AbreNovo();
  ASSERT_EQ(Digita("CODIGO_ENTIDADE_REPRESENTANTE", Variant(391.0), &F::DBEdit1Exit), "");
  ASSERT_FALSE(form->gbQtdeNegociadaMixProduto->isVisibleTo(form.get()));
  ASSERT_EQ(Digita("CODIGO_ENTIDADE_CLIENTE", Variant(3904.0), &F::DBEdit4Exit), "");
  EXPECT_EQ(Campo("NUMERO_TABELA"), "102");
  EXPECT_EQ(Campo("TIPO_QTDE_NEGOCIADA"), "P");
  EXPECT_TRUE(form->gbQtdeNegociadaMixProduto->isVisibleTo(form.get()));
  EXPECT_TRUE(form->Edits.at("edtQuantidadePrevista")->isVisibleTo(form.get()));
}

}  // namespace
}  // namespace digitacao_teste
}  // namespace kapro
