// The load list's freight: automatic and manual freight with their apportionment, the ICMS
// retention, the price-table panel and items, and the freight payment by instalments.
#include <gtest/gtest.h>

#include "tests/billing/romaneio_banco_fixture.h"

namespace kapro::romaneio {
namespace banco_teste {
namespace {

// The automatic freight of the demo's load list 3601: the table's closed value and the charges,
// shared by gross weight (the last order takes what rounding leaves).
TEST_F(RomaneioBanco, FreteAutomaticoRateadoPeloPeso) {
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_AUTOMATICO(:R); END;",
                {Variant(3601)});
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_FRETE FROM KAPRO_VEN.ROMANEIO WHERE "
                          "SEQUENCIAL_ROMANEIO = 3601"),
                   1780 + 600 + 150 + 80);
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_FRETE_PAGAR FROM KAPRO_VEN.PEDIDO WHERE "
                          "SEQUENCIAL_PEDIDO = 360101"),
                   1451.10);
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_FRETE_PAGAR FROM KAPRO_VEN.PEDIDO WHERE "
                          "SEQUENCIAL_PEDIDO = 360102"),
                   1158.90);
  // An order out of the apportionment pays none; the other takes it all.
  Exec("UPDATE KAPRO_VEN.PEDIDO SET RATEIO_FRETE = 0 WHERE SEQUENCIAL_PEDIDO = 360102");
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_AUTOMATICO(:R); END;",
                {Variant(3601)});
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_FRETE_PAGAR FROM KAPRO_VEN.PEDIDO WHERE "
                          "SEQUENCIAL_PEDIDO = 360101"),
                   2610);
  EXPECT_EQ(Numero("SELECT VALOR_FRETE_PAGAR FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                   "360102"),
            0);
  // The gross weight rule: as weighed, else billed quantity plus the product's tare per unit.
  EXPECT_DOUBLE_EQ(Numero("SELECT KAPRO_VEN.PESO_BRUTO_ITEM(3601011)"), 63.48);
}

// The retention pass: the interstate order's base is its freight share (here the load is over
// the vehicle's capacity: price x weight), at the company's rate unless it has its own.
TEST_F(RomaneioBanco, RetencaoIcmsDoFreteInterestadual) {
  Exec("UPDATE KAPRO_FIN.CLIENTE SET UF = 'MG' WHERE CODIGO_CLIENTE = 97001");
  Exec(
      "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES (97002, "
      "'ACOUGUE LOCAL', 'SP')");
  Exec("UPDATE KAPRO_VEN.PEDIDO SET CODIGO_CLIENTE = 97002 WHERE SEQUENCIAL_PEDIDO = 1235");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO_BRUTO = 4938.24 WHERE SEQUENCIAL_ITEM = "
      "12341");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO_BRUTO = 0 WHERE SEQUENCIAL_ITEM IN "
      "(12342, 12351)");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET VALOR_FRETE_TABELA = 0.25 WHERE SEQUENCIAL_ROMANEIO = "
      "97100");
  RecalculaRetencaoIcmsFrete(*conn, 97100, 12, 6352);
  auto retencao = [&](int pedido) {
    std::vector<double> v;
    for (const char* c : {"FRETE_BASE_ICMS_RETENCAO", "FRETE_ALIQUOTA_ICMS_RETENCAO",
                          "FRETE_VALOR_ICMS_RETENCAO", "FRETE_CFOP_RETENCAO"})
      v.push_back(
          Numero(std::string("SELECT ") + c + " FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                 {Variant(pedido)}));
    return v;
  };
  EXPECT_EQ(retencao(1234), (std::vector<double>{1234.56, 12, 148.15, 6352}));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1235 AND "
                   "FRETE_BASE_ICMS_RETENCAO IS NULL AND FRETE_VALOR_ICMS_RETENCAO IS NULL"),
            1);
  // Its own rate stays; the base is taken again each time.
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET FRETE_ALIQUOTA_ICMS_RETENCAO = 17, FRETE_BASE_ICMS_RETENCAO "
      "= 1 WHERE SEQUENCIAL_PEDIDO = 1234");
  RecalculaRetencaoIcmsFrete(*conn, 97100, 12, 6352);
  EXPECT_EQ(retencao(1234), (std::vector<double>{1234.56, 17, 209.88, 6352}));
}

// Automatic freight changed by hand: refused for a confirmed user without the freight
// permission; with it, the change dialog keeps the charges the calculation does not let change
// read-only and stores the change only with a justification of 15 characters.
TEST_F(RomaneioBanco, AlteracaoManualDoFreteAutomatico) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  // The session's own user may work the freight.
  FreteAutomaticoDaExpedicao();
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, "
      "PERMITE_FECHAMENTO_FRETE_VENDA) VALUES (97901, 'FRETISTA', 'FRETISTA', 0)");
  // The modality is the issuer's.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MODALIDADE_FRETE = 0 WHERE SEQUENCIAL_ROMANEIO = "
      "97100");
  auto confirma = [](QWidget* w) {
    auto& login = dynamic_cast<TF_Login_Confirmacao&>(*w);
    login.conectou = true;
    login.current_user = "FRETISTA";
    w->close();
  };
  bool alterou = false;
  ui::ModalRunner runner;
  runner
      .Then([&](QWidget* w) {
        auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
        EXPECT_TRUE(f->b_AlterarFrete->isVisibleTo(f));
        EXPECT_TRUE(f->b_AlterarFrete->isEnabled());
        EXPECT_TRUE(f->b_CalcularFrete->isEnabled());
        f->b_AlterarFrete->Click();
        EXPECT_EQ(dialogos.Messages().back().text, "Usuário sem permissão para alterar o frete !");
        Exec(
            "UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_FECHAMENTO_FRETE_VENDA = 1 WHERE "
            "CODIGO_FUNCIONARIO = 97901");
        f->b_AlterarFrete->Click();
        EXPECT_FALSE(f->GravandoFreteRomaneio);
        EXPECT_EQ(f->Q_Romaneio.State(), data::DataSetState::Edit);
        dialogos.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      })
      .Then(confirma)
      .Then(confirma)
      .Then([&](QWidget* w) {
        auto* d = static_cast<TF_Faturamento_Detalhe_Romaneio_Frete*>(w);
        EXPECT_TRUE(d->edtValorPedagio->ReadOnly());
        data::DataSet& r = *d->MainTable;
        r.FieldByName("VALOR_FRETE_TABELA").SetValue(Variant(1234.5));
        r.FieldByName("JUSTIFICATIVA_ALTERACAO_FRETE").SetValue(Variant("MUDOU A ROTA 1"));
        d->B_Grava->Click();
        EXPECT_EQ(dialogos.Messages().back().text,
                  "É Necessário informar uma Justificativa maior que 15 caracteres");
        EXPECT_TRUE(d->isVisible());
        r.FieldByName("JUSTIFICATIVA_ALTERACAO_FRETE").SetValue(Variant("MUDOU A ROTA 12"));
        d->B_Grava->Click();
        alterou = true;
      });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(alterou);
  EXPECT_EQ(Numero("SELECT VALOR_FRETE_TABELA FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO "
                   "= 97100 AND JUSTIFICATIVA_ALTERACAO_FRETE = 'MUDOU A ROTA 12'"),
            1234.5);
}

// Automatic freight over the demo's load list: the carrier's settings fill the price and the
// charges (unloading by the vehicle's capacity), the per-order page lets the customer's freight
// be typed only where the order charges it, a freight changed by hand keeps its values, and a
// closed freight locks the page.
TEST_F(RomaneioBanco, FreteAutomaticoValoresDaTelaEPedidos) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  FreteAutomaticoDaExpedicao();
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET VALOR_FRETE_TABELA = NULL WHERE SEQUENCIAL_ROMANEIO = 3601");
  bool visto = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    const data::Query& r = f->Q_Romaneio;
    EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabFreteAutomatico)));
    EXPECT_FALSE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet2)));
    EXPECT_TRUE(f->edtValorFrete->ReadOnly());
    EXPECT_EQ(f->LbValorFrete->text().toStdString(), "Valor Frete");
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_FRETE_TABELA").AsFloat(), 1500);
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_PEDAGIO").AsFloat(), 150);
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_SEGURO").AsFloat(), 80);
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_DESCARGA").AsFloat(), 600);  // 30.00 x 20 t
    data::Query& p = f->Q_FretePedidoAutomatico;
    ASSERT_EQ(p.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(p.FieldByName("PESO_BRUTO_TOTAL").AsFloat(), 190.08);
    EXPECT_FALSE(p.FieldByName("VALOR_FRETE").ReadOnly);
    p.Edit();
    p.FieldByName("VALOR_FRETE").SetValue(Variant(321.5));
    p.Post();
    p.Next();
    EXPECT_TRUE(p.FieldByName("VALOR_FRETE").ReadOnly);  // the order charges no freight
    EXPECT_FALSE(p.FieldByName("RATEIO_FRETE").ReadOnly);
    // Changed by hand: the screen values leave the typed toll alone.
    f->Q_Romaneio.FieldByName("VALOR_PEDAGIO").SetValue(Variant(99.0));
    f->Q_Romaneio.FieldByName("JUSTIFICATIVA_ALTERACAO_FRETE")
        .SetValue(Variant("PEDAGIO NEGOCIADO"));
    f->AtualizaValoresTela();
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_PEDAGIO").AsFloat(), 99);
    // A container's freight other than the load list's is offered; declined it stays.
    f->Q_Romaneio.FieldByName("VALOR_FRETE").SetValue(Variant(1500.0));
    f->validarFreteContainer(false);
    const size_t perguntas = dialogos.Messages().size();
    Exec(
        "INSERT INTO KAPRO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO, VALOR_FRETE) VALUES "
        "(97001, 360101, 2000)");
    dialogos.Answer(ui::ModalResult::No);
    f->validarFreteContainer(false);
    ASSERT_EQ(dialogos.Messages().size(), perguntas + 1);
    EXPECT_EQ(dialogos.Messages().back().caption, ".:: Atenção ::.");
    EXPECT_EQ(dialogos.Messages().back().text,
              "O Valor do Frete informado no Container(2.000,0000) está diferente do valor "
              "informado no Fechamento dessa tela(1.500,0000).\rDeseja usar o valor informado no "
              "Container?");
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_FRETE").AsFloat(), 1500);
    dialogos.Answer(ui::ModalResult::Yes);
    f->validarFreteContainer(false);
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_FRETE").AsFloat(), 2000);
    f->validarFreteContainer(false);  // equal now: nothing asked
    EXPECT_EQ(dialogos.Messages().size(), perguntas + 2);
    dialogos.Answer(ui::ModalResult::Yes);
    f->b_FecharFrete->Click();
    EXPECT_EQ(f->b_FecharFrete->text().toStdString(), "Reabrir Frete");
    EXPECT_FALSE(f->b_CalcularFrete->isEnabled());
    EXPECT_TRUE(p.FieldByName("VALOR_FRETE").ReadOnly);
    EXPECT_TRUE(p.FieldByName("RATEIO_FRETE").ReadOnly);
    visto = true;
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 3601, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(visto);
  EXPECT_DOUBLE_EQ(
      Numero("SELECT VALOR_FRETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 360101"), 321.5);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 3601 AND "
                   "DATA_FECHAMENTO_FRETE IS NOT NULL AND VALOR_PEDAGIO = 99"),
            1);
}

// The price-table panel over the demo's load list (180 km): a closed value with its price, a
// closed value with bonus in its bonus panel, a km-range price with its factor, and another
// carrier's km-range tariff of the load list's distance with its km line.
TEST_F(RomaneioBanco, PainelDaTabelaFretePorTipo) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  FreteAutomaticoDaExpedicao();
  bool visto = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    // Closed whatever fails; the changed load list is not saved.
    struct Fecha {
      QWidget* w;
      ui::RecordingDialogs& d;
      ~Fecha() {
        d.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      }
    } fecha{w, dialogos};
    auto item = [&](const char* tipoValor) {
      Exec(
          "UPDATE KAPRO_VEN.PRECO_FRETE_DESTINO_ITEM SET TIPO_VALOR = :T WHERE "
          "ID_PRECO_FRETE_DESTINO_ITEM = 3601",
          {Variant(tipoValor)});
      f->pgc_dados_geraisChange();
    };
    // Shown with the freight open: the closed value and its type, no km line nor bonuses.
    EXPECT_FALSE(f->DBT_descricao->isHidden());
    EXPECT_EQ(f->DBText26->text().toStdString(), "Valor Fechado");
    EXPECT_TRUE(f->pnFaixaKm->isHidden());
    EXPECT_TRUE(f->pnBonusKm->isHidden());
    EXPECT_TRUE(f->L_PorKm->isHidden());
    item("FB");
    EXPECT_FALSE(f->pnBonusKm->isHidden());
    EXPECT_TRUE(f->DBT_descricao->isHidden());
    EXPECT_EQ(f->lblBonusKm->text().toStdString(), "200,00");  // 2.50 x (180 - 100)
    EXPECT_EQ(f->lblTotalFreteTabela->text().toStdString(), "1.700,00");
    item("M");
    EXPECT_TRUE(f->pnBonusKm->isHidden());
    EXPECT_FALSE(f->L_PorKm->isHidden());
    EXPECT_EQ(f->L_PorKm->text().toStdString(), "- Fator:1 Capacidade Frota");
    // The km-range tariff holding 180 km: 150 to 400 km at 1 400,00, 5,50 per km.
    f->Q_Romaneio.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetValue(Variant(3602));
    f->pgc_dados_geraisChange();
    data::Query& t = f->Q_TabelaPreco;
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("TIPO_VALOR").AsString(), "V");
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR").AsFloat(), 1400);
    EXPECT_FALSE(f->pnFaixaKm->isHidden());
    EXPECT_FALSE(f->DBT_descricao->isHidden());
    EXPECT_EQ(f->DBTDistanciaFaixa->text().toStdString(), "400,00");
    EXPECT_EQ(f->DBTValorKm->text().toStdString(), "5,50");
    EXPECT_EQ(f->DBText26->text().toStdString(), "Tarifa");
    visto = true;
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 3601, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(visto);
}

// The price items of the demo's load list: those of the sectors of its orders and of the load
// lists it is master of; with transhipment load lists only its own sector's.
TEST_F(RomaneioBanco, ItensDaTabelaFretePorSetor) {
  Exec(
      "INSERT INTO KAPRO_VEN.PRECO_FRETE_DESTINO_ITEM (ID_PRECO_FRETE_DESTINO_ITEM, "
      "ID_PRECO_FRETE_DESTINO, ID_SETOR_ENTREGA, TIPO_VALOR) VALUES (97301, 3601, 3602, 'F')");
  Exec(
      "INSERT INTO KAPRO_VEN.PRECO_FRETE_DESTINO_ITEM (ID_PRECO_FRETE_DESTINO_ITEM, "
      "ID_PRECO_FRETE_DESTINO, ID_SETOR_ENTREGA, TIPO_VALOR) VALUES (97302, 3601, NULL, 'F')");
  auto itens = [&] {
    data::Query q(conn.get());
    q.SQL.SetText(kSqlTabelaPreco);
    q.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(3601);
    q.ParamByName("DISTANCIA_KM").SetAsFloat(180);
    q.Open();
    return q.RecordCount();
  };
  EXPECT_EQ(itens(), 1);
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO_MESTRE = 3601, ID_SETOR_ENTREGA = 3602 "
      "WHERE SEQUENCIAL_ROMANEIO = 97100");
  EXPECT_EQ(itens(), 2);
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET POSSUI_ROMANEIO_TRANSBORDO = 1 WHERE SEQUENCIAL_ROMANEIO = "
      "3601");
  EXPECT_EQ(itens(), 1);
}

// Manual freight over the demo's load list: the typed price per kg of the vehicle's capacity
// plus the orders' expenses apportioned by weight at show; an order taken out of the
// apportionment recalculates, a post changing neither the apportionment nor the expenses does
// not, a changed expense becomes the load list's and recalculates.
TEST_F(RomaneioBanco, FreteManualRateadoPorPedido) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  database::testing::ParametrosVendas(*conn, 1, "CALCULA_FRETE_AUTOMATICO", "0");
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET VALOR_FRETE_TABELA = 0.25 WHERE SEQUENCIAL_ROMANEIO = 3601");
  auto pagar = [&](int pedido) {
    return Numero("SELECT VALOR_FRETE_PAGAR FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                  {Variant(pedido)});
  };
  bool visto = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet2)));
    EXPECT_FALSE(f->edtValorFrete->ReadOnly());
    // 0.25 x 20 000 kg + 25.00 shared by 105.68 and 84.40 kg.
    EXPECT_DOUBLE_EQ(pagar(360101), 2793.78);
    EXPECT_DOUBLE_EQ(pagar(360102), 2231.22);
    EXPECT_DOUBLE_EQ(f->Q_Romaneio.FieldByName("VALOR_FRETE").AsFloat(), 5025);
    data::Query& q = f->Q_PedidoFrete;
    auto posta = [&](int pedido, const char* campo, const Variant& v) {
      for (q.First(); !q.Eof(); q.Next())
        if (q.FieldByName("SEQUENCIAL_PEDIDO").AsFloat() == pedido) break;
      q.Edit();
      q.FieldByName(campo).SetValue(v);
      q.Post();
    };
    posta(360102, "RATEIO_FRETE", Variant(0));
    EXPECT_DOUBLE_EQ(pagar(360101), 5025);
    EXPECT_EQ(pagar(360102), 0);
    Exec("UPDATE KAPRO_VEN.PEDIDO SET VALOR_FRETE_PAGAR = 1 WHERE SEQUENCIAL_PEDIDO = 360101");
    posta(360101, "VALOR_FRETE", Variant(10.0));
    EXPECT_EQ(pagar(360101), 1);
    posta(360101, "DESPESA_ADICIONAL", Variant(45.0));
    EXPECT_DOUBLE_EQ(pagar(360101), 5045);
    EXPECT_DOUBLE_EQ(f->Q_Romaneio.FieldByName("DESPESA_ADICIONAL_FRETE").AsFloat(), 45);
    visto = true;
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 3601, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(visto);
  EXPECT_DOUBLE_EQ(Numero("SELECT DESPESA_ADICIONAL_FRETE FROM KAPRO_VEN.ROMANEIO WHERE "
                          "SEQUENCIAL_ROMANEIO = 3601"),
                   45);
}

// The retention on freight typed in the manual per-order grid: its columns shown (and the base,
// rate and CFOP typed) only where it applies; base 1.234,56 at 12 % retains 148,15
// (148,1472); a CFOP of no operation is cleared with its error, one of an operation stays.
TEST_F(RomaneioBanco, RetencaoDoFreteDigitadaNaGrade) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  database::testing::ParametrosVendas(*conn, 1, "CALCULA_FRETE_AUTOMATICO", "0");
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET FRETE = 'E' WHERE SEQUENCIAL_ROMANEIO = 3601");
  Exec(
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, OPERACAO) "
      "VALUES (6352, 'PRESTACAO DE SERVICO DE TRANSPORTE', 'S')");
  const auto colunas = [](TF_Faturamento_Detalhe_Romaneio* f) {
    std::string vistas;
    for (const ui::GridColumn& c : f->cxGrid1DBTableView1->Model()->Columns())
      if (c.FieldName.find("RETENCAO") != std::string::npos)
        vistas += std::string(c.Visible ? "V" : "-") + (c.Editable ? "E" : "-") + " ";
    return vistas;
  };
  Variant interestadual;  // the order to another state
  const auto retencao = [&](const char* coluna) {
    return conn->SelectValue(
        std::string("SELECT ") + coluna + " FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
        {interestadual});
  };
  for (const bool aplica : {false, true}) {
    SCOPED_TRACE(aplica);
    database::testing::ParametrosVendas(*conn, 1, "RETENCAO_ICMS_FRETE", aplica ? "1" : "0");
    std::string vistas;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
      vistas = colunas(f);
      if (aplica) {
        data::Query& q = f->Q_PedidoFrete;
        for (q.First(); !q.Eof(); q.Next())
          if (q.FieldByName("PEDIDO_INTERESTADUAL").AsFloat() == 1) break;
        ASSERT_FALSE(q.Eof());
        interestadual = q.FieldByName("SEQUENCIAL_PEDIDO").Value();
        const auto posta = [&](const char* campo, const Variant& v) {
          for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName("SEQUENCIAL_PEDIDO").Value() == interestadual) break;
          q.Edit();
          q.FieldByName(campo).SetValue(v);
          q.Post();
        };
        posta("FRETE_ALIQUOTA_ICMS_RETENCAO", Variant(12.0));
        posta("FRETE_BASE_ICMS_RETENCAO", Variant(1234.56));
        posta("FRETE_CFOP_RETENCAO", Variant("9999"));
        EXPECT_EQ(dialogos.Messages().back().text,
                  "O cfop informado não foi encontrado, por favor verifique!");
        EXPECT_TRUE(retencao("FRETE_CFOP_RETENCAO").IsNull());
        posta("FRETE_CFOP_RETENCAO", Variant("6352"));
      }
      dialogos.Answer(ui::ModalResult::No);
      ui::CloseWindow(w);
    });
    TF_Faturamento_Detalhe_Romaneio form;
    form.Abre(*conn, 3601, true);
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(vistas, aplica ? "VE VE V- VE " : "-- -- -- -- ");
  }
  EXPECT_DOUBLE_EQ(retencao("FRETE_VALOR_ICMS_RETENCAO").AsFloat(), 148.15);
  EXPECT_DOUBLE_EQ(retencao("FRETE_BASE_ICMS_RETENCAO").AsFloat(), 1234.56);
  EXPECT_EQ(retencao("FRETE_CFOP_RETENCAO").AsString(), "6352");
}

// With the pallet control on, a key typed in the pallets edit is refused with the way to the
// pallet form; without it the key goes through.
TEST_F(RomaneioBanco, PalletsDigitadosComOControleAtivoSaoRecusados) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  for (const bool controle : {false, true}) {
    SCOPED_TRACE(controle);
    database::testing::ParametrosVendas(*conn, 1, "ATIVAR_CONTROLE_PALLET", controle ? "1" : "0");
    int tecla = -1;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
      tecla = Qt::Key_5;
      f->DBEdit5->OnKeyDown(tecla, 0);
      dialogos.Answer(ui::ModalResult::No);
      ui::CloseWindow(w);
    });
    TF_Faturamento_Detalhe_Romaneio form;
    form.Abre(*conn, 3601, true);
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(tecla, controle ? 0 : Qt::Key_5);
    const bool avisou = !dialogos.Messages().empty() &&
                        dialogos.Messages().back().text ==
                            "Atenção! O controle de pallet está ativo, informe a quantidade de "
                            "pallets clicando no botão Controle Pallet! ";
    EXPECT_EQ(avisou, controle);
  }
}

// A freight payment by instalments through its three dialogs: the bank code looked up, the
// component of type "other" needing a description, the dialog kept open until the
// instalments and the advance make up the contract, an instalment due before another refused,
// and the payment removed with its children.
TEST_F(RomaneioBanco, PagamentoFreteComComponentesEParcelas) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, FANTASIA, ATIVA) VALUES (9796, "
      "'TRANSPORTES PAGADORA LTDA', 'PAGADORA', 1)");
  Exec("INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (977, 'BANCO DO FRETE')");
  TransportadoraMdfe();
  auto ultima = [&] { return dialogos.Messages().back().text; };
  const TDateTime hoje = DateOf(Now());
  TF_Faturamento_Detalhe_Romaneio form;
  TF_Faturamento_Detalhe_RomaneioPagamentoFrete* pagamento = nullptr;
  auto parcela = [&](QWidget* w, double dias, double valor) {
    auto* d = static_cast<TF_Faturamento_Detalhe_RomaneioInfoPagPrazo*>(w);
    data::DataSet& z = pagamento->Q_InformacoesPagPrazo;
    z.FieldByName("DATA_VENCIMENTO").SetValue(Variant(hoje + dias));
    z.FieldByName("VALOR_PARCELA").SetValue(Variant(valor));
    d->B_Grava->Click();
  };
  ui::ModalRunner runner;
  runner
      .Then([&](QWidget* w) {
        auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
        EXPECT_FALSE(f->B_ModPagFrete->isEnabled());
        f->B_AddPagFrete->Click();
        ASSERT_EQ(f->Q_PagamentoFrete.RecordCount(), 1);
        EXPECT_EQ(f->Q_PagamentoFrete.FieldByName("FANTASIA").AsString(), "PAGADORA");
        // Removing the payment takes its components and instalments.
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_FRETE P WHERE "
                         "SEQUENCIAL_ROMANEIO = 97100 AND CODIGO_BANCO = '977' AND CNPJ_EPEF IS "
                         "NULL AND (SELECT COUNT(*) FROM KAPRO_FIS.ROM_COMPONENTES_PAG_FRETE C "
                         "WHERE C.ID_ROMANEIO_PAGAMENTO_FRETE = P.ID_ROMANEIO_PAGAMENTO_FRETE "
                         "AND C.DESCRICAO = 'ESCOLTA') = 1 AND (SELECT COUNT(*) FROM "
                         "KAPRO_FIS.ROMANEIO_PAGAMENTO_PRAZO Z WHERE "
                         "Z.ID_ROMANEIO_PAGAMENTO_FRETE = P.ID_ROMANEIO_PAGAMENTO_FRETE) = 2"),
                  1);
        dialogos.Answer(ui::ModalResult::Yes);
        f->B_ExcluiPagFrete->Click();
        EXPECT_TRUE(f->Q_PagamentoFrete.IsEmpty());
        dialogos.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      })
      .Then([&](QWidget* w) {
        pagamento = static_cast<TF_Faturamento_Detalhe_RomaneioPagamentoFrete*>(w);
        auto* d = pagamento;
        data::DataSet& p = form.Q_PagamentoFrete;
        p.FieldByName("ID_RESPONSAVEL_PAGAMENTO").SetValue(Variant(9796));
        d->DBEResponsavelExit();
        EXPECT_EQ(p.FieldByName("FANTASIA").AsString(), "PAGADORA");
        p.FieldByName("CODIGO_BANCO").SetValue(Variant("988"));
        EXPECT_THROW(d->DBEBancoExit(), EAbort);
        EXPECT_EQ(ultima(), "Banco não encontrado. Por favor, verifique!");
        EXPECT_TRUE(p.FieldByName("CODIGO_BANCO").IsNull());
        p.FieldByName("CODIGO_BANCO").SetValue(Variant("977"));
        d->DBEBancoExit();
        EXPECT_EQ(p.FieldByName("NOME_BANCO").AsString(), "BANCO DO FRETE");
        EXPECT_FALSE(d->DBECNPJ->isEnabled());
        p.FieldByName("AGENCIA").SetValue(Variant("1234"));
        p.FieldByName("TIPO_PAGAMENTO").SetValue(Variant(1));
        d->DBLK_TipoPagamentoCloseUp();
        EXPECT_TRUE(d->PGC_Informacoes->isTabVisible(1));
        p.FieldByName("VALOR_TOTAL_FRETE").SetValue(Variant(600.0));
        p.FieldByName("VALOR_CONTRATO").SetValue(Variant(600.0));
        p.FieldByName("VALOR_ADIANTAMENTO").SetValue(Variant(100.0));
        d->DBEVALORADIANTAMENTOExit();
        EXPECT_TRUE(d->DBCKAntecipaAdiantamento->isEnabled());
        d->B_AddCompPag->Click();
        EXPECT_EQ(d->Q_ComponentesPagFrete.RecordCount(), 1);
        // No instalment yet: the dialog stays open.
        d->B_Grava->Click();
        EXPECT_EQ(ultima(),
                  "Quando o Tipo Pagamento for a Prazo é Necessário ter Pelo Menos uma Parcela. "
                  "Por favor, verifique!");
        EXPECT_TRUE(d->isVisible());
        d->B_AddInfoPrazo->Click();
        d->B_AddInfoPrazo->Click();
        EXPECT_EQ(d->Q_InformacoesPagPrazo.RecordCount(), 2);
        // Back to cash, answering No: the instalments stay.
        p.FieldByName("TIPO_PAGAMENTO").SetValue(Variant(0));
        dialogos.Answer(ui::ModalResult::No);
        d->DBLK_TipoPagamentoCloseUp();
        EXPECT_EQ(p.FieldByName("TIPO_PAGAMENTO").AsFloat(), 1);
        d->B_Grava->Click();
      })
      .Then([&](QWidget* w) {
        auto* c = static_cast<TF_Faturamento_Detalhe_RomaneioCompPagFrete*>(w);
        data::DataSet& q = pagamento->Q_ComponentesPagFrete;
        q.FieldByName("TIPO_COMPONENTE").SetValue(Variant("99"));
        c->DBLK_TipoCloseUp();
        EXPECT_TRUE(c->DBEDescricao->isEnabled());
        q.FieldByName("VALOR_COMPONENTE").SetValue(Variant(600.0));
        c->B_Grava->Click();
        EXPECT_EQ(ultima(), "É necessário informar a Descrição. Por favor, verifique!");
        q.FieldByName("DESCRICAO").SetValue(Variant("ESCOLTA"));
        c->B_Grava->Click();
      })
      .Then([&](QWidget* w) { parcela(w, 30, 250); })
      .Then([&](QWidget* w) {
        // Due before the first one: refused; on the same day: accepted.
        parcela(w, 10, 250);
        EXPECT_EQ(ultima(),
                  "A Data de Vencimento da Parcela precisa ser Maior que o Vencimento Anterior. "
                  "Por favor, verifique!");
        parcela(w, 30, 250);
      });
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_FRETE WHERE "
                   "SEQUENCIAL_ROMANEIO = 97100"),
            0);
  for (const char* filhos : {"ROM_COMPONENTES_PAG_FRETE", "ROMANEIO_PAGAMENTO_PRAZO"})
    EXPECT_EQ(Numero(std::string("SELECT COUNT(*) FROM KAPRO_FIS.") + filhos +
                     " F WHERE NOT EXISTS (SELECT 1 FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_FRETE P "
                     "WHERE P.ID_ROMANEIO_PAGAMENTO_FRETE = F.ID_ROMANEIO_PAGAMENTO_FRETE)"),
              0)
        << filhos;
}

}  // namespace
}  // namespace banco_teste
}  // namespace kapro::romaneio
