// The item form as the inbound invoice form opens it on demo invoice 95001: a changed unit
// price recomputes values and taxes, the trip expenses of the supplier become distribution
// lines once, and the line dialog refuses more than the item's balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/exceptions.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/search_dialog.h"
#include "inbound/forms/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Processos.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/item_entrada.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/db/fixture.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/inbound/item_entrada_form_fixture.h"

namespace kapro {
namespace {

// The item's own formats reach the edits already showing it: the unit price of 3,20 with its
// six places.
TEST_F(ItemEntradaForm, OsFormatosDoItemChegamAosCamposJaMostrados) {
  std::string preco;
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet&) {
    preco = f.DBEdit3->text().toStdString();
  });
  EXPECT_EQ(preco, "3,200000");
}

// A merchandise value typed over the quantity's (2,000 x 3.20) stays through its own exit and
// the freight's; with no unit price it gives one; the unit price's exit computes it again.
TEST_F(ItemEntradaForm, ValorMercadoriaDigitadoFica) {
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    auto valor = [&](const char* c) { return item.FieldByName(c).AsFloat(); };
    item.FieldByName("VALOR_MERCADORIA").SetAsFloat(6400.5);
    f.DBEdit14->OnExit();
    EXPECT_DOUBLE_EQ(valor("VALOR_MERCADORIA"), 6400.5);
    EXPECT_DOUBLE_EQ(valor("VALOR_UNITARIO_ITEM"), 3.2);
    EXPECT_DOUBLE_EQ(valor("VALOR_TOTAL"), 6400.5 + valor("VALOR_IPI") + valor("VALOR_ICMS_ST"));
    item.FieldByName("VALOR_FRETE").SetAsFloat(10);
    f.DBEdit46->OnExit();
    EXPECT_DOUBLE_EQ(valor("VALOR_MERCADORIA"), 6400.5);
    item.FieldByName("VALOR_UNITARIO_ITEM").SetAsFloat(0);
    item.FieldByName("VALOR_MERCADORIA").SetAsFloat(5000);
    f.DBEdit14->OnExit();
    EXPECT_DOUBLE_EQ(valor("VALOR_UNITARIO_ITEM"), 2.5);
    item.FieldByName("VALOR_UNITARIO_ITEM").SetAsFloat(3);
    f.DBEdit3->OnExit();
    EXPECT_DOUBLE_EQ(valor("VALOR_MERCADORIA"), 6000);
  });
}

// "ICMS (-)" ticked takes the ICMS booked out of the average cost at once; "Grava" refuses an
// item with withholding but no tax type, and stays open with the item in edit.
TEST_F(ItemEntradaForm, CreditoDoCustoEPrevidenciaNaGravacao) {
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    auto valor = [&](const char* c) { return item.FieldByName(c).AsFloat(); };
    item.FieldByName("CREDITA_ICMS").SetAsFloat(0);
    f.RecalculaTudo(false);
    const double semCredito = valor("VALOR_UNITARIO");
    auto* icms = f.findChild<ui::DBCheckBox*>("cbIcms");
    ASSERT_NE(icms, nullptr);
    icms->click();
    EXPECT_DOUBLE_EQ(valor("CREDITA_ICMS"), 1);
    EXPECT_NEAR(valor("VALOR_UNITARIO"),
                semCredito - valor("VALOR_ICMS_NFE") / valor("QUANTIDADE_UND"), 1e-9);
    item.FieldByName("PREV_POSSUI_CONTRIBUICAO").SetAsFloat(1);
    item.FieldByName("CODIGO_TIPO_IMPOSTO").Clear();
    f.B_GravaClick();
    EXPECT_EQ(UltimaMensagem(),
              "Atenção! Esta Nota exige que seja informado o Tipo Imposto e Tipo Serviço do item "
              "da Nota de Entrada!");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(item.State(), data::DataSetState::Edit);
    EXPECT_DOUBLE_EQ(Numero("SELECT NVL(PREV_POSSUI_CONTRIBUICAO, 0) FROM KAPRO_MAT.ITEM_ENTRADA "
                            "WHERE SEQUENCIAL_ITEM_ENTRADA = 95001"),
                     0);
  });
}

// A closed invoice's item is only shown: its areas read only, "Novo" and "Grava" off, and
// "Sair" drops a typed price without asking; an open invoice's item is editable again.
TEST_F(ItemEntradaForm, ItemDeNotaFechadaSoMostrado) {
  data::DataSet& item = detalhe_->Q_Item_Entrada;
  for (const char* situacao : {"F", "O", "A"}) {
    SCOPED_TRACE(situacao);
    lista_->Q_Nota_Entrada.FieldByName("SITUACAO").SetAsString(situacao);
    const bool livre = std::string(situacao) == "A";
    ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
    const size_t mensagens = dialogs_.Messages().size();
    ui::ModalRunner aberto;
    aberto.Then([&](QWidget* w) {
      auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->B_Grava->isEnabled(), livre);
      EXPECT_EQ(f->B_Novo->isEnabled(), livre);
      EXPECT_EQ(f->DBEdit3->isEnabled(), livre);
      EXPECT_EQ(f->PageControl4->currentWidget()->isEnabled(), livre);
      if (livre) {
        item.Cancel();
        f->Close();
        return;
      }
      item.FieldByName("VALOR_UNITARIO_ITEM").SetAsFloat(9);
      f->B_Sair->Click();
    });
    detalhe_->b_modifica_itemClick();
    EXPECT_TRUE(aberto.Done());
    EXPECT_EQ(dialogs_.Messages().size(), mensagens);
    EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_UNITARIO_ITEM FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                            "SEQUENCIAL_ITEM_ENTRADA = 95001"),
                     3.2);
  }
}

// An existing item keeps its warehouse, a new one chooses it; a discount in the header closes
// the items' discount edits while no item carries one.
TEST_F(ItemEntradaForm, AlmoxarifadoEDescontosAoAbrir) {
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_DESCONTO_ITEM = 0 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  for (double desconto : {10.0, 0.0}) {
    lista_->Q_Nota_Entrada.FieldByName("DESCONTOS").SetAsFloat(desconto);
    NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet&) {
      EXPECT_FALSE(f.findChild<QWidget*>("DBEdit11")->isEnabled());
      EXPECT_FALSE(f.b_almoxarifado->isEnabled());
      EXPECT_EQ(f.DBEdit12->isEnabled(), desconto == 0) << desconto;
      EXPECT_EQ(f.DBEdit17->isEnabled(), desconto == 0) << desconto;
    });
  }
  ui::ModalRunner novo;
  novo.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->findChild<QWidget*>("DBEdit11")->isEnabled());
    EXPECT_TRUE(f->b_almoxarifado->isEnabled());
    detalhe_->Q_Item_Entrada.Cancel();
    f->Close();
  });
  detalhe_->b_add_itemClick();
  EXPECT_TRUE(novo.Done());
}

// The item knows its product's fuel code and blend index, opened and on material entry (the
// monophasic ICMS of a blended diesel reads them), and whether its material takes lots.
TEST_F(ItemEntradaForm, DadosDoMaterialNaEntrada) {
  conn().ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET CODIGO_PRODUTO_ANP = '420102004', INDICE_MISTURA = "
      "14 WHERE SEQUENCIAL_PRODUTO = 95101");
  detalhe_->Q_Item_Entrada.Close();
  detalhe_->Q_Item_Entrada.Open();
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    EXPECT_EQ(item.FieldByName("CODIGO_PRODUTO_ANP").AsString(), "420102004");
    item.FieldByName("CODIGO_PRODUTO_ANP").Clear();
    item.FieldByName("PERCENTUAL_INDICE_MISTURA").SetAsFloat(0);
    f.DBEdit1Exit();
    EXPECT_EQ(item.FieldByName("CODIGO_PRODUTO_ANP").AsString(), "420102004");
    EXPECT_DOUBLE_EQ(item.FieldByName("PERCENTUAL_INDICE_MISTURA").AsFloat(), 14);
    // The material's lots: a material that takes them gives the item its lot page.
    item.FieldByName("UTILIZA_LOTE_VALIDADE").SetAsString("N");
    f.PageControl1->setTabVisible(f.PageControl1->indexOf(f.TabLoteValidade), false);
    f.DBEdit1Exit();
    EXPECT_EQ(item.FieldByName("UTILIZA_LOTE_VALIDADE").AsString(), "S");
    EXPECT_TRUE(f.PageControl1->isTabVisible(f.PageControl1->indexOf(f.TabLoteValidade)));
  });
}

// While the entry-tax rules apply, the fields they fill and the credit boxes are theirs; a
// field a rule left empty is typed after all; an invoice before the rules' start is free.
TEST_F(ItemEntradaForm, CamposDasRegrasDeImposto) {
  for (const char* inicio : {"01/01/2999", "01/01/2000"}) {
    SCOPED_TRACE(inicio);
    const bool regras = std::string(inicio) == "01/01/2000";
    conn().ExecSQL(
        "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE(:D, "
        "'DD/MM/YYYY')",
        {Variant(std::string(inicio))});
    NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
      auto aberto = [&](const char* nome) { return f.findChild<QWidget*>(nome)->isEnabled(); };
      for (const char* nome : {"DBEdit18", "DB_ICMS", "DB_REDUCAO_ICMS", "DB_IPI", "cbIcms"})
        EXPECT_EQ(aberto(nome), !regras) << nome;
      if (!regras) return;
      item.FieldByName("ICMS").SetAsFloat(12);
      item.FieldByName("REDUCAO_ICMS").SetAsFloat(0);
      f.AbreCamposDaRegra();
      EXPECT_FALSE(aberto("DB_ICMS"));
      EXPECT_TRUE(aberto("DB_REDUCAO_ICMS"));
      EXPECT_FALSE(aberto("cbIcms"));
    });
  }
}

TEST_F(ItemEntradaForm, PrecoImpostosEDespesasDeViagem) {
  data::DataSet& item = detalhe_->Q_Item_Entrada;
  ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle().toStdString(), "Detalhes Item Entrada");
    EXPECT_FALSE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tbImportacao)));
    EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet2)));
    EXPECT_EQ(f->Q_Objeto_Custo_Empenho.RecordCount(), 1);
    item.FieldByName("VALOR_UNITARIO_ITEM").SetAsFloat(3.5);
    f->RecalculaTudo();
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_MERCADORIA").AsFloat(), 7000);
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_CALCULO_ICMS").AsFloat(), 7000);
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_ICMS_NFE").AsFloat(), 840);
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_IPI_NFE").AsFloat(), 350);
    EXPECT_NEAR(item.FieldByName("VALOR_PIS_NFE").AsFloat(), 115.5, 1e-9);

    // A typed IPI base stays, its change clears the IPI's release: 5 % of 6,000.00.
    auto sai = [&](const char* campo, double valor) {
      f->RecalculaImpostos();
      item.FieldByName(campo).SetAsFloat(valor);
      f->RecalculaImpostos(campo);
    };
    item.FieldByName("LIBERADO_VALOR_IPI_NFE").SetAsFloat(1);
    item.FieldByName("VALOR_IPI_NFE").SetAsFloat(333);
    sai("BASE_CALCULO_IPI", 6000);
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_CALCULO_IPI").AsFloat(), 6000);
    EXPECT_DOUBLE_EQ(item.FieldByName("LIBERADO_VALOR_IPI_NFE").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_IPI_NFE").AsFloat(), 300);
    // A new PIS rate clears the PIS release only: 2 % of 7,000.00; the released COFINS stays.
    for (const char* c : {"LIBERADO_VALOR_PIS_NFE", "LIBERADO_VALOR_COFINS_NFE"})
      item.FieldByName(c).SetAsFloat(1);
    item.FieldByName("VALOR_PIS_NFE").SetAsFloat(100);
    item.FieldByName("VALOR_COFINS_NFE").SetAsFloat(200);
    sai("ALIQUOTA_PERCENTUAL_PIS", 2);
    EXPECT_DOUBLE_EQ(item.FieldByName("LIBERADO_VALOR_PIS_NFE").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(item.FieldByName("LIBERADO_VALOR_COFINS_NFE").AsFloat(), 1);
    EXPECT_NEAR(item.FieldByName("VALOR_PIS_NFE").AsFloat(), 140, 1e-9);
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_COFINS_NFE").AsFloat(), 200);
    // The same rate typed again clears nothing.
    item.FieldByName("LIBERADO_VALOR_PIS_NFE").SetAsFloat(1);
    item.FieldByName("VALOR_PIS_NFE").SetAsFloat(100);
    sai("ALIQUOTA_PERCENTUAL_PIS", 2);
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_PIS_NFE").AsFloat(), 100);
    for (const char* c : {"LIBERADO_VALOR_PIS_NFE", "LIBERADO_VALOR_COFINS_NFE"})
      item.FieldByName(c).SetAsFloat(0);
    item.FieldByName("ALIQUOTA_PERCENTUAL_PIS").SetAsFloat(1.65);
    f->RecalculaTudo();
    // "Não Considerar Desconto nos Impostos" clears the releases and computes again.
    item.FieldByName("LIBERADO_VALOR_ICMS_NFE").SetAsFloat(1);
    item.FieldByName("VALOR_ICMS_NFE").SetAsFloat(500);
    auto* semDesconto = f->findChild<ui::DBCheckBox*>("cbNaoConsideraDesconto");
    ASSERT_NE(semDesconto, nullptr);
    semDesconto->click();
    EXPECT_DOUBLE_EQ(item.FieldByName("LIBERADO_VALOR_ICMS_NFE").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_ICMS_NFE").AsFloat(), 840);
    semDesconto->click();

    // The first expense becomes a line, saved with the item.
    ui::ModalRunner despesas;
    despesas.Then([&](QWidget* d) {
      auto* dlg = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo*>(d);
      ASSERT_NE(dlg, nullptr);
      ASSERT_EQ(dlg->Q_ViagemDespesa.RecordCount(), 2);
      dlg->Q_ViagemDespesa.First();
      dlg->Q_ViagemDespesa.Edit();
      dlg->Q_ViagemDespesa.FieldByName("SELECIONADO").SetAsFloat(1);
      dlg->Q_ViagemDespesa.Post();
      EXPECT_EQ(dlg->lblTotal->text().toStdString(), "00.000.870,50");
      dlg->btnGravar->Click();
    });
    f->btnDespesaClick();
    EXPECT_TRUE(despesas.Done());
    EXPECT_EQ(f->Q_Objeto_Custo_Empenho.RecordCount(), 2);
    // Opened again, the dialog offers only the other expense.
    ui::ModalRunner segunda;
    segunda.Then([&](QWidget* d) {
      auto* dlg = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo*>(d);
      ASSERT_NE(dlg, nullptr);
      EXPECT_EQ(dlg->Q_ViagemDespesa.RecordCount(), 1);
      dlg->Close();
    });
    f->btnDespesaClick();
    EXPECT_TRUE(segunda.Done());
    // The line made from the expense opens with its destination and value closed.
    ASSERT_TRUE(f->Q_Objeto_Custo_Empenho.Locate("VALOR", {Variant(870.5)}));
    ui::ModalRunner daDespesa;
    daDespesa.Then([&](QWidget* d) {
      auto* dlg = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo*>(d);
      ASSERT_NE(dlg, nullptr);
      EXPECT_FALSE(dlg->DBEdit3->isEnabled());
      EXPECT_FALSE(dlg->DBEdit2->isEnabled());
      EXPECT_FALSE(dlg->b_empenho->isEnabled() || dlg->b_objeto_custo->isEnabled());
      dlg->Cancela();
      dlg->Close();
    });
    f->b_modify_obj_custo_empenhoClick();
    EXPECT_TRUE(daDespesa.Done());

    // A line above the item's balance is refused in its dialog.
    ui::ModalRunner linha;
    linha.Then([&](QWidget* d) {
      auto* dlg = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo*>(d);
      ASSERT_NE(dlg, nullptr);
      data::DataSet& l = f->Q_Objeto_Custo_Empenho;
      // A destination code the tables lack is refused at the save, the field named.
      for (const auto& [coluna, mensagem] :
           {std::pair{"CODIGO_EMPENHO", "Conta Contábil: código 99999 não cadastrado!"},
            std::pair{"CODIGO_OBJETO_CUSTO", "Objeto Custo: código 99999 não cadastrado!"},
            std::pair{"CODIGO_BEM", "Bem: código 99999 não cadastrado!"}}) {
        l.FieldByName(coluna).SetAsFloat(99999);
        EXPECT_THROW(l.Post(), EAbort) << coluna;
        EXPECT_EQ(UltimaMensagem(), mensagem);
        l.FieldByName(coluna).Clear();
      }
      l.FieldByName("CODIGO_EMPENHO").SetAsFloat(9510);
      dlg->DBEdit2Exit();
      EXPECT_EQ(l.FieldByName("DESCRICAO_EMPENHO").AsString(), "Material de Embalagem");
      l.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(9102);
      l.FieldByName("VALOR").SetAsFloat(99999);
      EXPECT_THROW(dlg->Grava(), EAbort);
      EXPECT_EQ(UltimaMensagem(), "Valor maior que saldo a ser Distribuído!!!");
      dlg->Cancela();
      dlg->Close();
    });
    f->b_add_obj_custo_empenhoClick();
    EXPECT_TRUE(linha.Done());
    // The item has lines: neither its material code nor the material search is open.
    EXPECT_FALSE(f->DBEdit1->isEnabled());
    EXPECT_FALSE(f->b_fornecedor->isEnabled());
    f->Close();
  });
  detalhe_->b_modifica_itemClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_DOUBLE_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = 95001 AND CODIGO_EMPENHO IS NOT NULL"),
                   2);
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_MERCADORIA FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_ITEM_ENTRADA = 95001"),
                   7000);
  EXPECT_DOUBLE_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIS.CTE_VIAGEM_DESPESA WHERE "
                          "ID_OBJETO_CUSTO_ITEM_ENTRADA IS NULL"),
                   1);
}

// A category that distributes every item without asking for an asset takes lines without one;
// asking for an asset on a fuel material, it shows the fleet group and asks for its figures.
TEST_F(ItemEntradaForm, GruposDaLinhaDeDistribuicao) {
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET INFORMAR_EQUIPAMENTO_ITEM = 0, "
      "OBJETO_CUSTO_ITEM_NOTA_ENTRADA = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  data::DataSet& item = detalhe_->Q_Item_Entrada;
  ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
  // Opens the item and a new line of 100.00 for commitment 9510 and cost object 9102, with
  // `depois` run on the dialog.
  auto linhaNova = [&](const std::function<void(
                           TF_Nota_Entrada_Detalhe_Item_Novo*,
                           TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo*)>& depois) {
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
      ASSERT_NE(f, nullptr);
      ui::ModalRunner linha;
      linha.Then([&](QWidget* d) {
        auto* dlg = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo*>(d);
        ASSERT_NE(dlg, nullptr);
        data::DataSet& l = f->Q_Objeto_Custo_Empenho;
        l.FieldByName("CODIGO_EMPENHO").SetAsFloat(9510);
        l.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(9102);
        l.FieldByName("VALOR").SetAsFloat(100);
        depois(f, dlg);
        // A refused line is dropped so that the dialog closes without asking.
        if (l.State() != data::DataSetState::Browse) dlg->Cancela();
        dlg->Close();
      });
      f->b_add_obj_custo_empenhoClick();
      EXPECT_TRUE(linha.Done());
      f->Close();
    });
    detalhe_->b_modifica_itemClick();
    EXPECT_TRUE(runner.Done());
  };
  // Classic accounts: a financial expense item of an expense group, split by the company over a
  // cost object of the user's (the demo user has 9101 and 9102), and one of those cost objects.
  linhaNova([&](TF_Nota_Entrada_Detalhe_Item_Novo* f, auto* dlg) {
    dlg->AplicacaoDireta = false;
    data::DataSet& l = f->Q_Objeto_Custo_Empenho;
    for (const char* sql :
         {"INSERT INTO KAPRO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES "
          "(9502, 'CONSUMO', 'D')",
          "UPDATE KAPRO_GER.EMPENHO SET CODIGO_GRUPO_EMPENHO = 9502 WHERE CODIGO_EMPENHO = 9510"})
      conn().ExecSQL(sql);
    EXPECT_THROW(dlg->DBEdit2Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Este empenho pode não estar cadastrado ou então não permitido para o usuário, "
              "pode não estar ativo ou não ser um empenho financeiro! Verifique no cadastro de "
              "empenho!");
    conn().ExecSQL(
        "INSERT INTO KAPRO_GER.EMPENHO_CONTA (CODIGO_EMPRESA, CODIGO_EMPENHO, "
        "CODIGO_OBJETO_CUSTO) VALUES (1, 9510, 9102)");
    // The searches offer what the exits take: the account, then its cost object 9102 only.
    const auto escolhe = [](const char* coluna, double codigo, std::vector<double>& vistos) {
      return [coluna, codigo, &vistos](QWidget* w) {
        auto* p = dynamic_cast<TF_PesquisaGlobal*>(w);
        ASSERT_NE(p, nullptr);
        data::Query& q = p->Query;
        for (q.First(); !q.Eof(); q.Next()) vistos.push_back(q.FieldByName(coluna).AsFloat());
        ASSERT_TRUE(q.Locate(coluna, {Variant(codigo)}));
        p->B_OK->Click();
      };
    };
    std::vector<double> contas, objetos;
    ui::ModalRunner pesquisaConta;
    pesquisaConta.Then(escolhe("Código Empenho", 9510, contas));
    dlg->b_empenhoClick();
    EXPECT_TRUE(pesquisaConta.Done());
    EXPECT_NE(std::find(contas.begin(), contas.end(), 9510), contas.end());
    ui::ModalRunner pesquisaObjeto;
    pesquisaObjeto.Then(escolhe("Código", 9102, objetos));
    dlg->b_objeto_custoClick();
    EXPECT_TRUE(pesquisaObjeto.Done());
    EXPECT_EQ(objetos, std::vector<double>{9102});
    EXPECT_NO_THROW(dlg->DBEdit2Exit());
    EXPECT_EQ(l.FieldByName("DESCRICAO_EMPENHO").AsString(), "Material de Embalagem");
    l.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(9101);
    EXPECT_THROW(dlg->DBEdit1Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Objeto Custo não cadastrado ou não permitido para o usuário ou não está Ativo!");
    l.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(9102);
    EXPECT_NO_THROW(dlg->DBEdit1Exit());
    // An asset without a cost object gives the open cost object 0, which its check refuses.
    l.FieldByName("CODIGO_BEM").SetAsFloat(9501);
    EXPECT_THROW(dlg->DBEdit4Exit(), EAbort);
    EXPECT_EQ(l.FieldByName("CODIGO_OBJETO_CUSTO").AsFloat(), 0);
    EXPECT_EQ(UltimaMensagem(),
              "Objeto Custo não cadastrado ou não permitido para o usuário ou não está Ativo!");
    l.FieldByName("CODIGO_BEM").Clear();
    conn().ExecSQL(
        "UPDATE KAPRO_GER.EMPENHO SET CODIGO_GRUPO_EMPENHO = NULL WHERE CODIGO_EMPENHO = 9510");
  });
  linhaNova([&](TF_Nota_Entrada_Detalhe_Item_Novo* f, auto* dlg) {
    EXPECT_EQ(f->cxGridDistribuicao->Model()->Columns()[2].Caption, "Empenho");
    EXPECT_FALSE(dlg->Grupos.Bem);
    EXPECT_EQ(dlg->DBEdit2->nextInFocusChain(), dlg->DBEdit1);
    EXPECT_FALSE(dlg->gpbFrotas->isVisibleTo(dlg));
    EXPECT_NO_THROW(dlg->Grava());
  });
  EXPECT_DOUBLE_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = 95001 AND CODIGO_MATERIAL = 95001 AND "
                          "VALOR = 100 AND ID_BEM IS NULL"),
                   1);

  // Of direct application, the line takes only an account of the material's group: 9511 is
  // refused until the group allows every consumption account.
  for (const char* sql :
       {"UPDATE KAPRO_MAT.ITEM_ENTRADA SET APLICACAO_DIRETA = 1 WHERE SEQUENCIAL_ITEM_ENTRADA = "
        "95001",
        "INSERT INTO KAPRO_MAT.GRUPO (CODIGO_GRUPO, DESCRICAO, CODIGO_EMPENHO) VALUES (12, "
        "'EMBALAGENS', 9510)",
        "UPDATE KAPRO_MAT.MATERIAL SET CODIGO_FAMILIA = 4, CODIGO_GRUPO = 12 WHERE "
        "CODIGO_MATERIAL = 95001"})
    conn().ExecSQL(sql);
  detalhe_->Q_Item_Entrada.Close();
  detalhe_->Q_Item_Entrada.Open();
  ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
  linhaNova([&](TF_Nota_Entrada_Detalhe_Item_Novo* f, auto* dlg) {
    data::DataSet& l = f->Q_Objeto_Custo_Empenho;
    EXPECT_NO_THROW(dlg->DBEdit2Exit());
    l.FieldByName("CODIGO_EMPENHO").SetAsFloat(9511);
    EXPECT_THROW(dlg->DBEdit2Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não "
              "estar no grupo famila deste material! Verifique o cadastro de Conta Contábil!");
    conn().ExecSQL("UPDATE KAPRO_MAT.GRUPO SET PERMITE_TODAS_CONTAS_CONSUMO = 1");
    EXPECT_NO_THROW(dlg->DBEdit2Exit());
    conn().ExecSQL("UPDATE KAPRO_MAT.GRUPO SET PERMITE_TODAS_CONTAS_CONSUMO = 0");
  });

  // A warehouse deactivated for the material opens no line and clears "Aplicação Direta".
  ui::ModalRunner desativado;
  desativado.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    item.FieldByName("APLICACAO_DIRETA").SetAsFloat(1);
    item.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(952);
    EXPECT_THROW(f->b_add_obj_custo_empenhoClick(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Operação não permitida! Almoxarifado 952 desativado para o Material 95001! "
              "Verifique o cadastro de Materiais!");
    EXPECT_DOUBLE_EQ(item.FieldByName("APLICACAO_DIRETA").AsFloat(), 0);
    f->Cancela();
    f->Close();
  });
  detalhe_->b_modifica_itemClick();
  EXPECT_TRUE(desativado.Done());

  for (const char* sql :
       {"UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET INFORMAR_EQUIPAMENTO_ITEM = 1 WHERE "
        "SEQUENCIAL_CATEGORIA_ENTRADA = 9501",
        "INSERT INTO KAPRO_FRO.PARAMETRO_EMPRESA (CODIGO_EMPRESA, CODIGO_FAMILIA_COMBUSTIVEL, "
        "CODIGO_GRUPO_COMBUSTIVEL) VALUES (1, 4, 12)",
        "UPDATE KAPRO_MAT.MATERIAL SET CODIGO_FAMILIA = 4, CODIGO_GRUPO = 12 WHERE "
        "CODIGO_MATERIAL = 95001",
        "UPDATE KAPRO.CONFIG_KAPRO SET PLANO_CONTAS_UNIFICADO = 1",
        "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES "
        "(9103, 'Manutenção', 1)",
        "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, "
        "CODIGO_OBJETO_CUSTO) VALUES (9510, 9101)",
        "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, "
        "CODIGO_OBJETO_CUSTO) VALUES (9510, 9103)"})
    conn().ExecSQL(sql);
  // Under the unified chart the line's account decides: an account the financial module does
  // not see (its expense item in no expense group) is refused, then a cost object the account
  // does not take.
  linhaNova([&](TF_Nota_Entrada_Detalhe_Item_Novo* f, auto* dlg) {
    EXPECT_EQ(f->cxGridDistribuicao->Model()->Columns()[2].Caption, "Conta Contábil");
    data::DataSet& l = f->Q_Objeto_Custo_Empenho;
    l.FieldByName("CODIGO_BEM").SetAsFloat(9501);
    l.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(9101);
    EXPECT_THROW(dlg->Grava(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
              "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ");
    conn().ExecSQL(
        "INSERT INTO KAPRO_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES "
        "(9501, 'DESPESAS', 'D')");
    conn().ExecSQL(
        "UPDATE KAPRO_GER.EMPENHO SET CODIGO_GRUPO_EMPENHO = 9501 WHERE CODIGO_EMPENHO = 9510");
    // The account must also be filed under the commitment's group, in the line's check, the
    // account's exit and its search (these two outside direct application).
    l.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(9101);
    EXPECT_THROW(dlg->Grava(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
              "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ");
    dlg->AplicacaoDireta = false;
    EXPECT_THROW(dlg->DBEdit2Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
              "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta "
              "Contábil!");
    const auto contasDaPesquisa = [&] {
      std::vector<double> contas;
      ui::ModalRunner pesquisa;
      pesquisa.Then([&](QWidget* w) {
        auto* p = dynamic_cast<TF_PesquisaGlobal*>(w);
        ASSERT_NE(p, nullptr);
        for (p->Query.First(); !p->Query.Eof(); p->Query.Next())
          contas.push_back(p->Query.FieldByName("Conta Contábil").AsFloat());
        p->Close();
      });
      dlg->b_empenhoClick();
      EXPECT_TRUE(pesquisa.Done());
      return std::find(contas.begin(), contas.end(), 9510) != contas.end();
    };
    EXPECT_FALSE(contasDaPesquisa());
    conn().ExecSQL(
        "UPDATE KAPRO_FIS.CONTA_CONTABIL SET CODIGO_GRUPO_EMPENHO = 9501 WHERE "
        "CODIGO_CONTA_CONTABIL = 9510");
    EXPECT_TRUE(contasDaPesquisa());
    dlg->AplicacaoDireta = true;
    l.FieldByName("CODIGO_EMPENHO").SetAsFloat(9510);
    l.FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(9102);
    EXPECT_THROW(dlg->Grava(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de "
              "Rateio! ");
    conn().ExecSQL(
        "INSERT INTO KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, "
        "CODIGO_OBJETO_CUSTO) VALUES (9510, 9102)");
  });
  linhaNova([&](TF_Nota_Entrada_Detalhe_Item_Novo* f, auto* dlg) {
    EXPECT_TRUE(dlg->gpbFrotas->isVisibleTo(dlg));
    // The asset the category asks for comes between the account and the cost object.
    EXPECT_EQ(dlg->DBEdit2->nextInFocusChain(), dlg->DBEdit4);
    EXPECT_EQ(dlg->DBEdit4->nextInFocusChain(), dlg->DBEdit1);
    EXPECT_FALSE(f->cxGridDistribuicao->isColumnHidden(
        f->cxGridDistribuicao->Model()->ColumnIndex("KM_ATUAL")));
    data::DataSet& l = f->Q_Objeto_Custo_Empenho;
    l.FieldByName("CODIGO_BEM").SetAsFloat(9501);
    EXPECT_THROW(dlg->Grava(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "O Material pertence a um Grupo da Família combustível. \rOs campos Quantidade e "
              "KM Atual são obrigatórios!");
    l.FieldByName("QUANTIDADE_COMBUSTIVEL").SetAsFloat(40);
    l.FieldByName("KM_ATUAL").SetAsFloat(125300);
    EXPECT_NO_THROW(dlg->Grava());
  });
  EXPECT_DOUBLE_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ID_BEM = 9501 AND KM_ATUAL = "
                          "125300"),
                   1);
}

// A new ICMS rate gives up the typed ICMS value: the release is cleared and the value is 18 %
// of the base (6,400.00 x 18 % = 1,152.00).
TEST_F(ItemEntradaForm, AliquotaNovaLimpaOIcmsLiberado) {
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& tela, data::DataSet& item) {
    auto* f = &tela;
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_CALCULO_ICMS").AsFloat(), 6400);
    item.FieldByName("LIBERADO_VALOR_ICMS_NFE").SetAsFloat(1);
    item.FieldByName("VALOR_ICMS_NFE").SetAsFloat(1);
    f->RecalculaImpostos("ICMS");
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_ICMS_NFE").AsFloat(), 1);  // the rate is the same
    item.FieldByName("ICMS").SetAsFloat(18);
    f->RecalculaImpostos("ICMS");
    EXPECT_DOUBLE_EQ(item.FieldByName("LIBERADO_VALOR_ICMS_NFE").AsFloat(), 0);
    EXPECT_NEAR(item.FieldByName("VALOR_ICMS_NFE").AsFloat(), 1152, 1e-9);
  });
}

// Leaving the IPI situation computes the IPI alone: typed IPI and PIS bases stay while the code
// is the same; a new code gives up the typed IPI value. An IPI or PIS/COFINS code of no entry,
// or none, is refused in the situation's own words and its tab comes to the front.
TEST_F(ItemEntradaForm, SituacaoIpiRecalculaSoOIpi) {
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    item.FieldByName("BASE_CALCULO_IPI").SetAsFloat(4000);
    f.RecalculaImpostos("BASE_CALCULO_IPI");
    item.FieldByName("BASE_CALCULO_PIS").SetAsFloat(5000);
    f.RecalculaImpostos("BASE_CALCULO_PIS");
    f.RecalculaImpostos("SITUACAO_TRIBUTARIA_IPI");
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_CALCULO_IPI").AsFloat(), 4000);
    EXPECT_NEAR(item.FieldByName("VALOR_IPI_NFE").AsFloat(), 200, 1e-9);  // 4,000.00 x 5 %
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_CALCULO_PIS").AsFloat(), 5000);
    EXPECT_NEAR(item.FieldByName("VALOR_PIS_NFE").AsFloat(), 82.5, 1e-9);  // 5,000.00 x 1.65 %
    // Untaxed: the release goes, rate and value are 0, the PIS keeps its typed base.
    item.FieldByName("LIBERADO_VALOR_IPI_NFE").SetAsFloat(1);
    item.FieldByName("VALOR_IPI_NFE").SetAsFloat(150);
    item.FieldByName("SITUACAO_TRIBUTARIA_IPI").SetAsString("03");
    f.RecalculaImpostos("SITUACAO_TRIBUTARIA_IPI");
    EXPECT_DOUBLE_EQ(item.FieldByName("LIBERADO_VALOR_IPI_NFE").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(item.FieldByName("IPI").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_IPI_NFE").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_CALCULO_PIS").AsFloat(), 5000);
    EXPECT_TRUE(dialogs_.Messages().empty());
    const struct {
      const char *campo, *codigo, *mensagem;
      ui::TabSheet* aba;
    } recusas[] = {
        {"SITUACAO_TRIBUTARIA_IPI", "50",
         "Código Situação Tributária de IPI informado não é de operações de entrada. Por Favor "
         "verifique!",
         f.tbIPI},
        {"SITUACAO_TRIBUTARIA_IPI", "77",
         "Código Situação Tributária de IPI não cadastrado. Por Favor verifique!", f.tbIPI},
        {"SITUACAO_TRIBUTARIA_PIS", "01",
         "Código Situação Tributária de PIS/Cofins informado não é de operações de entrada. Por "
         "Favor verifique!",
         f.tbPisCofins},
        {"SITUACAO_TRIBUTARIA_PIS", "77",
         "Código Situação Tributária de PIS/Cofins não cadastrado. Por Favor verifique!",
         f.tbPisCofins},
    };
    f.PageControl4->SetActivePage(f.tbICMS);
    // The IPI edit keeps its refused code and the focus: the PIS/COFINS refusals take the focus
    // from it without the two passing it back and forth.
    for (const auto& r : recusas) {
      const size_t antes = dialogs_.Messages().size();
      item.FieldByName(r.campo).SetAsString(r.codigo);
      f.RecalculaImpostos(r.campo);
      ASSERT_GT(dialogs_.Messages().size(), antes);
      EXPECT_EQ(dialogs_.Messages()[antes].text, r.mensagem);
      EXPECT_EQ(f.PageControl4->ActivePage(), r.aba) << r.campo << " " << r.codigo;
    }
  });
}

// "Visualizar Regras de Impostos" shows only under automatic entry taxes, and opens the one rules
// view of the form with the ids the item carries at each click.
TEST_F(ItemEntradaForm, RegrasDoItemPeloBotao) {
  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = NULL");
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet&) {
    EXPECT_TRUE(f.btnVisualizaRegrasImpostos->isHidden());
  });
  conn().ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('01/01/2000', "
      "'DD/MM/YYYY')");
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    EXPECT_FALSE(f.btnVisualizaRegrasImpostos->isHidden());
    for (const double icms : {2.0, 7.0}) {
      item.FieldByName("ID_PARAMETRO_IMP_ENT_ICMS").SetAsFloat(icms);
      item.FieldByName("ID_PARAMETRO_IMP_ENT_IPI").SetAsFloat(11);
      item.FieldByName("ID_PARAMETRO_IMP_ENT_PISCOFINS").Clear();
      ui::ModalRunner regras;
      regras.Then([&](QWidget* w) {
        auto* r = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_RegrasImposto*>(w);
        ASSERT_EQ(r, f.F_Nota_Entrada_Detalhe_Item_RegrasImposto.get());
        EXPECT_DOUBLE_EQ(r->vID_ParametroICMS, icms);
        EXPECT_DOUBLE_EQ(r->vID_ParametroIPI, 11);
        EXPECT_DOUBLE_EQ(r->vID_ParametroPISCOFINS, 0);
        r->Close();
      });
      f.btnVisualizaRegrasImpostos->Click();
      EXPECT_TRUE(regras.Done());
    }
  });
}

// The internal and origin rates give the difference of rates (18 % - 12 % = 6 %) and, over the
// ICMS base of 6,400.00, its base and value by the supplier's form: single base 6,400.00 x 6 % =
// 384.00; double base (6,400.00 - 12 %) / 0.82 = 6,868.29 and 6,868.29 x 18 % - 6,400.00 x 12 %
// = 468.29. A released base stays as typed: 5,000.00 x 18 % - 768.00 = 132.00; released no more,
// it is the database's again.
TEST_F(ItemEntradaForm, DiferencialDeAliquotaPelasAliquotas) {
  conn().ExecSQL("UPDATE KAPRO_MAT.FORNECEDOR SET FORMA_CALCULO_DIFAL = 'U'");
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    if (item.FieldByName("ID_CLASSIFICACAO_FISCAL").IsNull())
      item.FieldByName("ID_CLASSIFICACAO_FISCAL").SetAsFloat(4590);
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_CALCULO_ICMS").AsFloat(), 6400);
    item.FieldByName("ALIQUOTA_ICMS_INTERNO").SetAsFloat(18);
    f.RecalculaImpostos("ALIQUOTA_ICMS_INTERNO");
    item.FieldByName("ALIQUOTA_ESTADO_ORIGEM").SetAsFloat(12);
    f.RecalculaImpostos("ALIQUOTA_ESTADO_ORIGEM");
    EXPECT_DOUBLE_EQ(item.FieldByName("DIFERENCIAL_ALIQUOTA").AsFloat(), 6);
    EXPECT_EQ(item.FieldByName("FORMA_CALCULO_DIFAL").AsString(), "U");
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_DIFERENCIAL_ALIQUOTA").AsFloat(), 6400);
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_DIFERENCIAL_ALIQUOTA").AsFloat(), 384);
    conn().ExecSQL("UPDATE KAPRO_MAT.FORNECEDOR SET FORMA_CALCULO_DIFAL = 'D'");
    f.RecalculaImpostos("BASE_DIFERENCIAL_ALIQUOTA");
    EXPECT_EQ(item.FieldByName("FORMA_CALCULO_DIFAL").AsString(), "D");
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_DIFERENCIAL_ALIQUOTA").AsFloat(), 6868.29);
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_DIFERENCIAL_ALIQUOTA").AsFloat(), 468.29);
    item.FieldByName("LIBERA_BASE_DIF_ALIQUOTA").SetAsFloat(1);
    item.FieldByName("BASE_DIFERENCIAL_ALIQUOTA").SetAsFloat(5000);
    f.RecalculaImpostos("BASE_DIFERENCIAL_ALIQUOTA");
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_DIFERENCIAL_ALIQUOTA").AsFloat(), 5000);
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_DIFERENCIAL_ALIQUOTA").AsFloat(), 132);
    // Unchecking the release gives the base back to the database and locks its edit.
    f.findChild<ui::DBCheckBox*>("CKLIBERABASEDIF")->click();
    EXPECT_DOUBLE_EQ(item.FieldByName("LIBERA_BASE_DIF_ALIQUOTA").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_DIFERENCIAL_ALIQUOTA").AsFloat(), 6868.29);
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_DIFERENCIAL_ALIQUOTA").AsFloat(), 468.29);
    EXPECT_TRUE(f.findChild<ui::DBEdit*>("DB_BASE_DIFERENCIAL_ALIQUOTA")->isReadOnly());
  });
}

// A monophasic item shows its fuel tab, and the ICMS tab names the ad rem rate, the quantity
// and the ICMS; any other keeps the rate, base and tax.
TEST_F(ItemEntradaForm, RotulosDoItemMonofasico) {
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    const auto rotulos = [&f] {
      std::string t;
      for (const char* c : {"lblICMS", "lblBASE_CALCULO_ICMS", "lblVALOR_ICMS_NFE"})
        t += f.tbICMS->findChild<ui::Label*>(c)->text().toStdString() + "|";
      return t;
    };
    EXPECT_EQ(rotulos(), "Alíquota|Base Cálculo|Valor Imposto|");
    item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("002");
    f.FormShow();
    EXPECT_EQ(rotulos(), "Valor ad rem|Base ICMS Monofásico|Valor ICMS|");
    EXPECT_TRUE(f.PageControl4->isTabVisible(f.PageControl4->indexOf(f.tbMonofasico)));
    item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    f.FormShow();
    EXPECT_EQ(rotulos(), "Alíquota|Base Cálculo|Valor Imposto|");
  });
}

// A credit base or type the CFOP does not allow is refused on leaving it; an allowed one, like
// the refused one, leaves the typed PIS base alone.
TEST_F(ItemEntradaForm, CreditoPisCofinsPeloCfop) {
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    item.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(2101);
    f.findChild<ui::DBEdit*>("DB_CODIGO_BASE_CREDITO")->setFocus();
    item.FieldByName("BASE_CALCULO_PIS").SetAsFloat(5000);
    f.RecalculaImpostos("BASE_CALCULO_PIS");
    const struct {
      const char *campo, *codigo, *recusa;
    } casos[] = {
        {"CODIGO_BASE_CREDITO", "05", "Base de Crédito não permitido para o CFOP 2101! "},
        {"CODIGO_BASE_CREDITO", "02", nullptr},
        {"CODIGO_TIPO_CREDITO", "108", "Tipo de Crédito não permitido para o CFOP 2101! "},
        {"CODIGO_TIPO_CREDITO", "101", nullptr},
    };
    for (const auto& c : casos) {
      const size_t antes = dialogs_.Messages().size();
      item.FieldByName(c.campo).SetAsString(c.codigo);
      if (c.recusa != nullptr) {
        EXPECT_THROW(f.RecalculaImpostos(c.campo), EAbort) << c.codigo;
        EXPECT_EQ(UltimaMensagem(), c.recusa);
      } else {
        f.RecalculaImpostos(c.campo);
        EXPECT_EQ(dialogs_.Messages().size(), antes) << c.codigo;
      }
      EXPECT_DOUBLE_EQ(item.FieldByName("BASE_CALCULO_PIS").AsFloat(), 5000) << c.codigo;
    }
  });
}

// The searches of the IPI and PIS/COFINS tabs offer entry situations only, and the credit codes
// of the item's CFOP; a chosen PIS/COFINS situation is the COFINS one too. The IVA code's search
// lists the ICMS situations.
TEST_F(ItemEntradaForm, PesquisasDosCodigosDeImposto) {
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    item.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(2101);
    const auto escolhe = [&f](const char* campo, const char* codigo) {
      std::vector<std::string> vistos;
      ui::ModalRunner pesquisa;
      pesquisa.Then([&](QWidget* w) {
        auto* p = dynamic_cast<SearchDialogBase*>(w);
        ASSERT_NE(p, nullptr);
        data::Query& q = p->Query;
        for (q.First(); !q.Eof(); q.Next()) vistos.push_back(q.FieldByName("Código").AsString());
        ASSERT_TRUE(q.Locate("Código", {Variant(codigo)}));
        p->B_OK->Click();
      });
      f.PesquisaCodigoImposto(campo);
      EXPECT_TRUE(pesquisa.Done());
      std::sort(vistos.begin(), vistos.end());
      return vistos;
    };
    EXPECT_EQ(escolhe("SITUACAO_TRIBUTARIA_IPI", "03"),
              (std::vector<std::string>{"00", "03", "053", "49"}));
    EXPECT_EQ(item.FieldByName("SITUACAO_TRIBUTARIA_IPI").AsString(), "03");
    EXPECT_DOUBLE_EQ(item.FieldByName("IPI").AsFloat(), 0);
    EXPECT_EQ(escolhe("SITUACAO_TRIBUTARIA_PIS", "70"),
              (std::vector<std::string>{"50", "70", "72"}));
    EXPECT_EQ(item.FieldByName("SITUACAO_TRIBUTARIA_PIS").AsString(), "70");
    EXPECT_EQ(item.FieldByName("SITUACAO_TRIBUTARIA_COFINS").AsString(), "70");
    EXPECT_EQ(escolhe("CODIGO_BASE_CREDITO", "02"), (std::vector<std::string>{"01", "02"}));
    EXPECT_EQ(item.FieldByName("CODIGO_BASE_CREDITO").AsString(), "02");
    EXPECT_EQ(escolhe("CODIGO_TIPO_CREDITO", "101"), std::vector<std::string>{"101"});
    EXPECT_EQ(item.FieldByName("CODIGO_TIPO_CREDITO").AsString(), "101");
    // The IVA code lists every situation.
    const std::vector<std::string> rubros = escolhe("CODIGO_SITUACAO_TRIBUTARIA", "000");
    EXPECT_NE(std::find(rubros.begin(), rubros.end(), "000"), rubros.end());
    EXPECT_EQ(item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString(), "000");
  });
}

// Locking the ICMS base again locks the typed ICMS value too: both follow the computed base
// (6,400.00 x 12 % = 768.00). A box whose tax has nothing to release goes back unchecked.
TEST_F(ItemEntradaForm, CaixasDeLiberacao) {
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    auto clica = [&](const char* caixa) {
      auto* c = f.findChild<ui::DBCheckBox*>(caixa);
      ASSERT_NE(c, nullptr) << caixa;
      c->click();
    };
    item.FieldByName("ICMS").SetAsFloat(12);
    item.FieldByName("TRIBUTACAO_ALTERADA_MANUAL").SetAsFloat(1);
    item.FieldByName("BASE_CALCULO_ICMS").SetAsFloat(5000);
    item.FieldByName("LIBERADO_VALOR_ICMS_NFE").SetAsFloat(1);
    item.FieldByName("VALOR_ICMS_NFE").SetAsFloat(77);
    clica("chkLiberadaBaseICMS");
    EXPECT_DOUBLE_EQ(item.FieldByName("TRIBUTACAO_ALTERADA_MANUAL").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(item.FieldByName("LIBERADO_VALOR_ICMS_NFE").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_CALCULO_ICMS").AsFloat(), 6400);
    EXPECT_NEAR(item.FieldByName("VALOR_ICMS_NFE").AsFloat(), 768, 1e-9);
    // Released while the base stays released: the value is the user's.
    clica("chkLiberadoICMS");
    EXPECT_DOUBLE_EQ(item.FieldByName("LIBERADO_VALOR_ICMS_NFE").AsFloat(), 1);
    clica("chkLiberadaBaseICMS");
    EXPECT_DOUBLE_EQ(item.FieldByName("TRIBUTACAO_ALTERADA_MANUAL").AsFloat(), 1);
    EXPECT_DOUBLE_EQ(item.FieldByName("LIBERADO_VALOR_ICMS_NFE").AsFloat(), 1);
    item.FieldByName("LIBERADO_VALOR_PIS_NFE").SetAsFloat(1);
    struct Caso {
      const char *Caixa, *Vazio, *Coluna;
    };
    for (const Caso& c :
         {Caso{"chkLiberadoIPI", "SITUACAO_TRIBUTARIA_IPI", "LIBERADO_VALOR_IPI_NFE"},
          Caso{"chkLiberadoCOFINS", "SITUACAO_TRIBUTARIA_PIS", "LIBERADO_VALOR_COFINS_NFE"},
          Caso{"chkLiberadoISS", "ALIQUOTA_ISS", "LIBERADO_VALOR_ISS"},
          Caso{"chkLiberadoICMS", "CODIGO_SITUACAO_TRIBUTARIA", "LIBERADO_VALOR_ICMS_NFE"}}) {
      item.FieldByName(c.Coluna).SetAsFloat(0);
      item.FieldByName(c.Vazio).Clear();
      clica(c.Caixa);
      EXPECT_DOUBLE_EQ(item.FieldByName(c.Coluna).AsFloat(), 0) << c.Caixa;
    }
    // Without a PIS/COFINS situation the PIS box goes back too.
    EXPECT_DOUBLE_EQ(item.FieldByName("LIBERADO_VALOR_PIS_NFE").AsFloat(), 0);
  });
}

// On the IVA tab a typed tax or base is the user's: kept, and the line marked as changed by hand.
TEST_F(ItemEntradaForm, IvaDigitadoFicaComoOUsuarioDigitou) {
  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = 5860");
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    item.FieldByName("VALOR_ICMS_NFE").SetAsFloat(500);
    f.RecalculaImpostos("VALOR_ICMS_NFE");
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_ICMS_NFE").AsFloat(), 500);
    EXPECT_DOUBLE_EQ(item.FieldByName("TRIBUTACAO_ALTERADA_MANUAL").AsFloat(), 1);
    item.FieldByName("BASE_CALCULO_ICMS").SetAsFloat(4000);
    f.RecalculaImpostos("BASE_CALCULO_ICMS");
    EXPECT_DOUBLE_EQ(item.FieldByName("BASE_CALCULO_ICMS").AsFloat(), 4000);
  });
}

// "Novo" on a wholly distributed item starts no line.
TEST_F(ItemEntradaForm, NovaLinhaSemSaldoRecusada) {
  data::Query linhas(&conn());
  data::DataSource ds(&linhas);
  TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo dlg(conn(), ds, [] {
    return std::pair<double, double>{1040, 0};
  });
  dlg.Atualiza_Valores();
  dlg.B_NovoClick();
  EXPECT_EQ(UltimaMensagem(), "Não há mais Saldo a ser Distribuído!!!");
  EXPECT_EQ(dlg.DBText4->text().toStdString(), "0,00");
}

// The trip expenses' search: a numeric column takes a number, a text column its words in any
// case; the same search keeps the ticks, another reloads and clears them.
TEST_F(ItemEntradaForm, PesquisaDasDespesasDeViagem) {
  TF_Nota_Entrada_Detalhe_Item_Despesa_Novo dlg(conn());
  dlg.Abre(1, 9002);
  ASSERT_EQ(dlg.Q_ViagemDespesa.RecordCount(), 2);
  EXPECT_EQ(dlg.ComboCampo->currentText().toStdString(), "Cód. Veiculo");
  EXPECT_EQ(dlg.ComboBox2->currentText().toStdString(), "Contendo");
  auto procura = [&](const char* campo, const char* operador, const char* texto) {
    dlg.ComboCampo->setCurrentText(campo);
    dlg.ComboBox2->setCurrentText(operador);
    dlg.edPesquisa->SetText(texto);
    dlg.btnLocalizarClick();
    return dlg.Q_ViagemDespesa.RecordCount();
  };
  EXPECT_EQ(procura("Valor Despesa", ">", "500"), 1);
  EXPECT_DOUBLE_EQ(dlg.Q_ViagemDespesa.FieldByName("DESPESA_VALOR").AsFloat(), 870.5);
  EXPECT_EQ(procura("Valor Despesa", "<=", "348,2"), 1);
  EXPECT_DOUBLE_EQ(dlg.Q_ViagemDespesa.FieldByName("ID_CTE_VIAGEM_DESPESA").AsFloat(), 95202);
  EXPECT_EQ(procura("Viagem", "Iniciado", "952"), 2);
  EXPECT_EQ(procura("Descrição Conta", "Contendo", "lubri"), 2);
  // Another value of the same comparison reads the rows again.
  EXPECT_EQ(procura("Descrição Conta", "Contendo", "embal"), 0);
  EXPECT_EQ(procura("Descrição Conta", "Finalizado", "combust"), 0);
  // A text that is no number for a numeric column changes nothing.
  EXPECT_EQ(procura("Descrição Conta", "Iniciado", "combust"), 2);
  EXPECT_EQ(procura("Cód. Veiculo", "=", "abc"), 2);
  EXPECT_EQ(UltimaMensagem(), "Valor Inválido!");
  dlg.Q_ViagemDespesa.First();
  dlg.Q_ViagemDespesa.Edit();
  dlg.Q_ViagemDespesa.FieldByName("SELECIONADO").SetAsFloat(1);
  dlg.Q_ViagemDespesa.Post();
  EXPECT_EQ(procura("Descrição Conta", "Iniciado", "combust"), 2);
  dlg.Q_ViagemDespesa.First();
  EXPECT_DOUBLE_EQ(dlg.Q_ViagemDespesa.FieldByName("SELECIONADO").AsFloat(), 1);
  EXPECT_EQ(procura("Cód. Veiculo", "=", "9501"), 2);
  dlg.Q_ViagemDespesa.First();
  EXPECT_DOUBLE_EQ(dlg.Q_ViagemDespesa.FieldByName("SELECIONADO").AsFloat(), 0);
  EXPECT_EQ(procura("Cód. Veiculo", "=", " "), 2);
}

// The contribution box opens the withholding tab and its release boxes; checked with no base it
// takes the merchandise plus expenses less the discount share (6,400.00 + 100.00 - 40.00), the
// discount not when the item leaves it out of its taxes; a base of its own stays.
TEST_F(ItemEntradaForm, ContribuicaoPrevidenciaAbreAAbaEDaABase) {
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    auto* caixa = f.findChild<ui::DBCheckBox*>("chkPossuiContribuicao");
    auto* base = f.findChild<ui::DBEdit*>("DB_PREV_BASE_CALCULO");
    auto* liberaPrincipal = f.findChild<ui::DBCheckBox*>("chkLiberaRetencaoPrincipal");
    ASSERT_TRUE(caixa && base && liberaPrincipal);
    EXPECT_FALSE(base->isEnabled());
    EXPECT_FALSE(liberaPrincipal->isEnabled());
    EXPECT_FALSE(f.lblPrevProcessoPrincipal->isEnabled());
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_MERCADORIA").AsFloat(), 6400);
    item.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(100);
    item.FieldByName("DESCONTO_NOTA").SetAsFloat(40);
    item.FieldByName("PREV_BASE_CALCULO").SetAsFloat(0);
    caixa->click();
    EXPECT_DOUBLE_EQ(item.FieldByName("PREV_POSSUI_CONTRIBUICAO").AsFloat(), 1);
    EXPECT_DOUBLE_EQ(item.FieldByName("PREV_BASE_CALCULO").AsFloat(), 6460);
    EXPECT_TRUE(base->isEnabled());
    EXPECT_TRUE(liberaPrincipal->isEnabled());
    EXPECT_TRUE(f.lblPrevProcessoPrincipal->isEnabled());
    caixa->click();
    EXPECT_FALSE(base->isEnabled());
    EXPECT_FALSE(liberaPrincipal->isEnabled());
    EXPECT_DOUBLE_EQ(item.FieldByName("PREV_BASE_CALCULO").AsFloat(), 6460);
    item.FieldByName("PREV_BASE_CALCULO").SetAsFloat(0);
    item.FieldByName("NAO_CONSIDERA_DESCONTO").SetAsFloat(1);
    caixa->click();
    EXPECT_DOUBLE_EQ(item.FieldByName("PREV_BASE_CALCULO").AsFloat(), 6500);
    caixa->click();
    item.FieldByName("PREV_BASE_CALCULO").SetAsFloat(1000);
    caixa->click();
    EXPECT_DOUBLE_EQ(item.FieldByName("PREV_BASE_CALCULO").AsFloat(), 1000);
  });
}

// The principal amounts not withheld by processes: a chosen suspension without an amount is
// refused, a cancelled search drops the new row, and a process outside the company's
// establishment set counts until the dialog is opened again.
TEST_F(ItemEntradaForm, ProcessosNaoRetidosDaPrevidencia) {
  data::DataSet& item = detalhe_->Q_Item_Entrada;
  ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
  const auto escolhe = [](ui::ModalRunner& r, double id) {
    r.Then([id](QWidget* w) {
      auto& pesquisa = dynamic_cast<SearchDialogBase&>(*w);
      if (id == 0) {
        pesquisa.B_Cancela->Click();
        return;
      }
      ASSERT_TRUE(pesquisa.Query.Locate("ID", {Variant(id)}));
      pesquisa.B_OK->Click();
    });
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    // The form closes whatever the steps below find.
    struct Fecha {
      TF_Nota_Entrada_Detalhe_Item_Novo* f;
      ~Fecha() { f->Close(); }
    } fecha{f};
    for (auto [campo, valor] : {std::pair{"PREV_POSSUI_CONTRIBUICAO", 1.0},
                                {"LIBERA_RETENCAO_PRINCIPAL", 1.0},
                                {"PREV_RETENCAO_PRINCIPAL", 110.0},
                                {"PREV_RETENCAO_SUBCONTRATADO", 0.0}})
      item.FieldByName(campo).SetAsFloat(valor);
    ui::ModalRunner dialogo;
    dialogo.Then([&](QWidget* d) {
      auto* p = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Processos*>(d);
      ASSERT_NE(p, nullptr);
      data::Query& q = p->qryItemProcesso;
      EXPECT_TRUE(q.IsEmpty());
      {
        ui::ModalRunner pesquisa;
        escolhe(pesquisa, 9501);
        p->b_add_obj_custo_empenhoClick();
        EXPECT_TRUE(pesquisa.Done());
      }
      EXPECT_EQ(q.FieldByName("NUMERO_PROCESSO").DisplayText(), "5001234.56.2026.4.03.6100");
      EXPECT_EQ(q.FieldByName("DESCRICAO_TIPO_PROCESSO").AsString(), "Judicial");
      EXPECT_EQ(q.FieldByName("DESCRICAO_INDICATIVO_SUSPENSAO").AsString(),
                "Liminar em Mandado de Segurança");
      EXPECT_THROW(q.Post(), EAbort);
      EXPECT_EQ(UltimaMensagem(), "O valor retido não foi informado");
      q.FieldByName("VALOR").SetAsFloat(40);
      q.Post();
      {
        ui::ModalRunner pesquisa;
        escolhe(pesquisa, 0);
        p->b_add_obj_custo_empenhoClick();
        EXPECT_TRUE(pesquisa.Done());
      }
      EXPECT_EQ(q.RecordCount(), 1);
      {
        ui::ModalRunner pesquisa;
        escolhe(pesquisa, 9502);
        p->b_add_obj_custo_empenhoClick();
        EXPECT_TRUE(pesquisa.Done());
      }
      q.FieldByName("VALOR").SetAsFloat(15);
      p->B_SairClick();
    });
    f->AbreProcessosPrevidencia(0, "PREV_VALOR_PROCESSO_PRINCIPAL");
    EXPECT_TRUE(dialogo.Done());
    EXPECT_DOUBLE_EQ(item.FieldByName("PREV_VALOR_PROCESSO_PRINCIPAL").AsFloat(), 55);
    EXPECT_DOUBLE_EQ(item.FieldByName("PREV_TOTAL_PRINCIPAL").AsFloat(), 55);
    // Opened again: only the company's own process is listed and counted.
    ui::ModalRunner outra;
    outra.Then([&](QWidget* d) {
      auto* p = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Processos*>(d);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->qryItemProcesso.RecordCount(), 1);
      p->B_SairClick();
    });
    f->AbreProcessosPrevidencia(0, "PREV_VALOR_PROCESSO_PRINCIPAL");
    EXPECT_TRUE(outra.Done());
    EXPECT_DOUBLE_EQ(item.FieldByName("PREV_VALOR_PROCESSO_PRINCIPAL").AsFloat(), 40);
    EXPECT_DOUBLE_EQ(item.FieldByName("PREV_TOTAL_PRINCIPAL").AsFloat(), 70);
    // Leaving stores the item with the new amount.
    dialogs_.Answer(ui::ModalResult::Yes);
  });
  try {
    detalhe_->b_modifica_itemClick();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  EXPECT_TRUE(runner.Done());
  EXPECT_DOUBLE_EQ(Numero("SELECT SUM(VALOR) FROM KAPRO_MAT.ITEM_ENTRADA_PROCESSO WHERE "
                          "SEQUENCIAL_ITEM_ENTRADA = 95001 AND TIPO = 'P'"),
                   55);
  EXPECT_DOUBLE_EQ(Numero("SELECT PREV_VALOR_PROCESSO_PRINCIPAL FROM KAPRO_MAT.ITEM_ENTRADA "
                          "WHERE SEQUENCIAL_ITEM_ENTRADA = 95001"),
                   40);
  // The head office's processes serve a branch that is not an affiliated company.
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, COLIGADA) VALUES (2, "
      "1, 0)");
  TF_Nota_Entrada_Detalhe_Item_Processos filial(conn(), 95001, "P", 1);
  filial.FormShow();
  EXPECT_DOUBLE_EQ(filial.valorTotalDosProcessos(), 15);
}

// The demo's item, not shipped by sea and with no renewal value, left untouched closes with no
// question; a changed quantity still asks whether to save it.
TEST_F(ItemEntradaForm, ItemIntocadoFechaSemPerguntar) {
  data::DataSet& item = detalhe_->Q_Item_Entrada;
  for (const bool altera : {false, true}) {
    SCOPED_TRACE(altera);
    ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
    const size_t antes = dialogs_.Messages().size();
    dialogs_.Answer(ui::ModalResult::No);
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      EXPECT_EQ(item.FieldByName("IMPORT_VALOR_ADICIONAL_RENOV").AsFloat(), 0);
      if (altera)
        item.FieldByName("QUANTIDADE").SetAsFloat(item.FieldByName("QUANTIDADE").AsFloat() + 1);
      w->close();
    });
    detalhe_->b_modifica_itemClick();
    EXPECT_TRUE(runner.Done());
    ASSERT_EQ(dialogs_.Messages().size(), antes + (altera ? 1 : 0));
    if (altera) {
      EXPECT_EQ(UltimaMensagem(), "Dados alterados. Deseja gravar o registro?");
    }
  }
}

// A relief rate typed on the 6,400.00 line (ICMS 12 % of 6,400.00 = 768.00, situation "000":
// taxed, no deferral, no reduction type): the relief by the billing method, the company's
// benefit and the item's resolution flag; only a special-regime category takes it off the ICMS.
TEST_F(ItemEntradaForm, DesoneracaoDigitadaNoItem) {
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA_BENEFICIO_ICMS (CODIGO_EMPRESA, CODIGO_SITUACAO_TRIBUTARIA) "
      "SELECT 1, '000' FROM DUAL UNION ALL SELECT 1, '060' FROM DUAL");
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.CATEGORIA_AJUSTES_EFD (SEQUENCIAL_CATEGORIA_ENTRADA, UF, "
      "FINALIDADE, CODIGO_AJUSTE) SELECT 9501, UF, 'ID', 'XX10000001' FROM KAPRO_FIS.EMPRESA "
      "WHERE CODIGO_EMPRESA = 1");
  data::DataSet& item = detalhe_->Q_Item_Entrada;
  ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
  const struct {
    const char* metodo;
    int exige, regime, resolucao;
    const char* cst;
    double icms, desoneracao;
    const char *motivo, *ajuste;
  } casos[] = {
      // Not one of the Part's methods: the relief is left as it is, the credit too.
      {"METODO_A", 0, 0, 0, "000", 768, 0, "", ""},
      // The special regime: ICMS of the base less 12 % (5,632.00 x 12 % = 675.84), the relief
      // the rest (92.16), no reason.
      {"METODO_A", 0, 1, 0, "000", 675.84, 92.16, "", ""},
      // Benefit held, no resolution: 12 % of the base, reason 9, no code.
      {"METODO_M", 1, 0, 0, "000", 768, 768, "9", ""},
      // With the resolution a taxed situation without deferral or reduction type clears it.
      {"METODO_M", 1, 0, 1, "000", 768, 0, "", ""},
      // Type 2 (not taxed, no ICMS): 6,400.00 / 0.88 x 0.12, reason 9, the category's code.
      {"METODO_M", 1, 0, 1, "060", 0, 6400.0 / 0.88 * 0.12, "9", "XX10000001"},
      // METODO_E without the resolution changes nothing (what the reset left: no relief).
      {"METODO_E", 1, 0, 0, "000", 768, 0, "", ""},
      // The company requires no benefit: cleared.
      {"METODO_M", 0, 0, 0, "000", 768, 0, "", ""},
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.metodo) + " " + c.cst + " " + std::to_string(c.resolucao) +
                   std::to_string(c.regime) + std::to_string(c.exige));
      conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = :M",
                     {Variant(std::string(c.metodo))});
      conn().ExecSQL(
          "UPDATE KAPRO_FIS.EMPRESA SET EXIGE_BENEFICIO_FISCAL_ICMS = :E WHERE "
          "CODIGO_EMPRESA = 1",
          {Variant(c.exige)});
      conn().ExecSQL(
          "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET POSSUI_REGIME_ESPECIAL = :R "
          "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9501",
          {Variant(c.regime)});
      item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(c.cst);
      item.FieldByName("POSSUI_RESOLUCAO_ICMS_SEFAZ").SetAsFloat(c.resolucao);
      item.FieldByName("VALOR_UNITARIO_ITEM").SetAsFloat(3.2);
      item.FieldByName("ICMS").SetAsFloat(12);
      f->RecalculaTudo();
      for (const double aliquota : {0.0, 12.0}) {
        item.FieldByName("ALIQUOTA_DESONERACAO").SetAsFloat(aliquota);
        f->RecalculaImpostos("ALIQUOTA_DESONERACAO");
      }
      EXPECT_NEAR(item.FieldByName("VALOR_ICMS_NFE").AsFloat(), c.icms, 1e-9);
      // A taxed line highlights the ICMS it books.
      if (std::string(c.cst) == "000") {
        EXPECT_NEAR(item.FieldByName("VALOR_ICMS_DESTACADO_NFE").AsFloat(), c.icms, 1e-9);
      }
      EXPECT_NEAR(item.FieldByName("VALOR_DESONERACAO").AsFloat(), c.desoneracao, 1e-6);
      EXPECT_EQ(item.FieldByName("MOTIVO_DESONERACAO_ICMS").AsString(), c.motivo);
      EXPECT_EQ(item.FieldByName("COD_AJUSTE_ICMS_DESONERADO").AsString(), c.ajuste);
    }
    // A new situation computes the relief again. An ordinary purchase (no return, no reason, no
    // special regime) may bear none: the situation's exit zeroes the rate and closes it.
    conn().ExecSQL(
        "UPDATE KAPRO_FIS.EMPRESA SET EXIGE_BENEFICIO_FISCAL_ICMS = 1 WHERE "
        "CODIGO_EMPRESA = 1");
    item.FieldByName("POSSUI_RESOLUCAO_ICMS_SEFAZ").SetAsFloat(1);
    item.FieldByName("ALIQUOTA_DESONERACAO").SetAsFloat(12);
    item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("060");
    f->RecalculaImpostos("CODIGO_SITUACAO_TRIBUTARIA");
    EXPECT_EQ(item.FieldByName("ALIQUOTA_DESONERACAO").AsFloat(), 0);
    EXPECT_EQ(item.FieldByName("VALOR_DESONERACAO").AsFloat(), 0);
    auto* aliquota = f->findChild<ui::DBEdit*>("DB_ALIQUOTA_DESONERACAO");
    ASSERT_NE(aliquota, nullptr);
    EXPECT_FALSE(aliquota->isEnabled());
    // A customer return of a company that requires its benefit types the rate: "060" with the
    // resolution gives 6,400.00 / 0.88 x 0.12 with reason 9; the same situation left again
    // changes nothing.
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 1 WHERE "
        "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
    item.FieldByName("ALIQUOTA_DESONERACAO").SetAsFloat(12);
    item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
    f->RecalculaImpostos("CODIGO_SITUACAO_TRIBUTARIA");
    EXPECT_TRUE(aliquota->isEnabled());
    item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("060");
    f->RecalculaImpostos("CODIGO_SITUACAO_TRIBUTARIA");
    EXPECT_NEAR(item.FieldByName("VALOR_DESONERACAO").AsFloat(), 6400.0 / 0.88 * 0.12, 1e-6);
    EXPECT_EQ(item.FieldByName("MOTIVO_DESONERACAO_ICMS").AsString(), "9");
    item.FieldByName("VALOR_DESONERACAO").SetAsFloat(1);
    f->RecalculaImpostos("CODIGO_SITUACAO_TRIBUTARIA");
    EXPECT_EQ(item.FieldByName("VALOR_DESONERACAO").AsFloat(), 1);
    f->Close();
  });
  dialogs_.Answer(ui::ModalResult::No);
  detalhe_->b_modifica_itemClick();
  EXPECT_TRUE(runner.Done());
}

}  // namespace
}  // namespace kapro
