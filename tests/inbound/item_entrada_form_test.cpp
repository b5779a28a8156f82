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

namespace kapro {
namespace {

class ItemEntradaForm : public DatabaseTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    DatabaseTest::SetUp();
    // The demo's lines carry the codes a line is posted with: an entry CFOP, ICMS, IPI and
    // PIS/COFINS taxed at their rates.
    for (const char* cfop : {"1201", "2101", "3101"})
      if (conn()
              .SelectValue(std::string("SELECT COUNT(*) FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE "
                                       "CODIGO_NATUREZA_OPERACAO = ") +
                           cfop)
              .AsInteger() == 0)
        conn().ExecSQL(std::string("INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO "
                                   "(CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, OPERACAO) "
                                   "VALUES (") +
                       cfop + ", 'ENTRADA', 'FE', 'E')");
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '000', ICMS = "
        "ALIQUOTA_ICMS, VALOR_ICMS_NFE = VALOR_ICMS, SITUACAO_TRIBUTARIA_IPI = '00', IPI = 5, "
        "VALOR_IPI_NFE = ROUND(VALOR_TOTAL * 5 / 100, 2), SITUACAO_TRIBUTARIA_PIS = '50', "
        "ALIQUOTA_PERCENTUAL_PIS = 1.65, VALOR_PIS_NFE = ROUND(VALOR_TOTAL * 1.65 / 100, 2), "
        "ALIQUOTA_PERCENTUAL_COFINS = 7.6, VALOR_COFINS_NFE = ROUND(VALOR_TOTAL * 7.6 / 100, 2)");
    // The import's line has its whole import document.
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET TIPO_DI = NVL(TIPO_DI, 0), NUMERO_DI = NVL(NUMERO_DI, "
        "'2612345678'), DATA_REGISTRO_DI = NVL(DATA_REGISTRO_DI, TRUNC(SYSDATE) - 7), "
        "UF_DESEMBARACO = NVL(UF_DESEMBARACO, 'SP'), LOCAL_DESEMBARACO = NVL(LOCAL_DESEMBARACO, "
        "'PORTO DE SANTOS'), DATA_DESEMBARACO = NVL(DATA_DESEMBARACO, TRUNC(SYSDATE) - 6), "
        "BASE_CALCULO_IMPORTACAO = NVL(BASE_CALCULO_IMPORTACAO, 27350), DESPESAS_ADUANEIRAS = "
        "NVL(DESPESAS_ADUANEIRAS, 0), IOF = NVL(IOF, 0) WHERE SEQUENCIAL_ITEM_ENTRADA = 95006");
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
    lista_ = std::make_unique<TF_Nota_Entrada_Novo>(conn());
    lista_->AtualizaConsulta(95001);
    ASSERT_FALSE(lista_->Q_Nota_Entrada.IsEmpty());
    detalhe_ = lista_->F_Nota_Entrada_Detalhe_Novo;
    detalhe_->MainTable = &lista_->Q_Nota_Entrada;
    lista_->Q_Nota_Entrada.Edit();
    detalhe_->FormShow();
  }
  void TearDown() override {
    lista_.reset();
    dialogos_.reset();
    DatabaseTest::TearDown();
  }
  double Numero(const std::string& sql) {
    const Variant v = conn().SelectValue(sql);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  std::string UltimaMensagem() {
    const auto m = dialogs_.Messages();
    return m.empty() ? "" : m.back().text;
  }
  // Changes the invoice's first line in the item form, running `passos` on it, then drops the
  // change.
  // Asset control (operation A) on invoice 95001's category.
  void PatrimonioNaCategoria() {
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, "
        "OPERACAO_CONTROLE_PATRIMONIAL = 'A' WHERE SEQUENCIAL_CATEGORIA_ENTRADA = (SELECT "
        "SEQUENCIAL_CATEGORIA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA "
        "= 95001)");
  }
  // Invoice 95001 read again, as the list's change command leaves it.
  void ReabreNota() {
    lista_->AtualizaConsulta(95001);
    detalhe_->MainTable = &lista_->Q_Nota_Entrada;
    lista_->Q_Nota_Entrada.Edit();
    detalhe_->FormShow();
  }
  void NaPrimeiraLinha(
      const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&, data::DataSet&)>& passos) {
    data::DataSet& item = detalhe_->Q_Item_Entrada;
    ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
    ui::ModalRunner aberto;
    aberto.Then([&](QWidget* w) {
      if (auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w)) {
        passos(*f, item);
        item.Cancel();
        f->Close();
      } else {
        ADD_FAILURE() << "the item form did not open";
      }
    });
    detalhe_->b_modifica_itemClick();
    EXPECT_TRUE(aberto.Done());
  }

  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
  std::unique_ptr<TF_Nota_Entrada_Novo> lista_;
  TF_Nota_Entrada_Detalhe_Novo* detalhe_ = nullptr;
};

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

// The item knows its product's fuel code and blend index, opened and on material entry: the
// monophasic ICMS of a blended diesel reads them.
TEST_F(ItemEntradaForm, CodigoAnpEMisturaDoProduto) {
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
  });
}

// While the entry-tax rules apply, the fields they fill and the credit boxes are theirs; a
// field a rule left empty is typed after all; an invoice before the rules' start is free.
TEST_F(ItemEntradaForm, CamposDasRegrasDeImposto) {
  for (const char* inicio : {"01/01/2000", "01/01/2999"}) {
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

// The casings line's destination: "Aplicação Direta" by the material's kind and default, the
// warehouse search over the company's warehouses stocking it actively (951; 952's stock row is
// inactive), and a remittance note that is none of the supplier's storage remittances.
TEST_F(ItemEntradaForm, DestinoDoItem) {
  data::DataSet& item = detalhe_->Q_Item_Entrada;
  ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
  const struct {
    const char* tipo;
    int padrao, marcado;
    const char* recusa;
    int aplicacao;
    bool habilitada;
  } casos[] = {
      {"P", 0, 1,
       "ATENÇÃO! Não é possível selecionar a opção Aplicação Direta pois se trata de um produto "
       "e Aplicação Direta somente é permitido para Material e Serviço. Por favor verifique.",
       0, true},
      {"S", 0, 0, "", 1, false},
      {"M", 1, 0, "", 1, false},
      {"M", 0, 1, "", 1, true},
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.tipo) + std::to_string(c.padrao) + std::to_string(c.marcado));
      conn().ExecSQL(
          "UPDATE KAPRO_MAT.MATERIAL SET TIPO_MATERIAL = :T, APLICACAO_DIRETA = :A WHERE "
          "CODIGO_MATERIAL = 95001",
          {Variant(std::string(c.tipo)), Variant(c.padrao)});
      f->cbTipoAplicacao->setEnabled(true);
      item.FieldByName("APLICACAO_DIRETA").SetAsFloat(c.marcado);
      if (*c.recusa) {
        EXPECT_THROW(f->verificaAplicacaoDireta(), EAbort);
        EXPECT_EQ(UltimaMensagem(), c.recusa);
      } else {
        f->verificaAplicacaoDireta();
      }
      EXPECT_EQ(item.FieldByName("APLICACAO_DIRETA").AsFloat(), c.aplicacao);
      EXPECT_EQ(f->cbTipoAplicacao->isEnabled(), c.habilitada);
    }
    auto st = conn().Prepare(entrada::SqlPesquisaAlmoxarifado(1, 95001));
    st->Execute();
    ASSERT_TRUE(st->Next());
    EXPECT_EQ(st->AsString(0), "ALMOXARIFADO CENTRAL");
    EXPECT_EQ(st->AsFloat(1), 951);
    EXPECT_FALSE(st->Next());
    st->Close();
    // A number the supplier has no storage remittance under is refused; an empty one clears.
    item.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(1);
    item.FieldByName("NOTA_REMESSA").SetAsString("424242");
    EXPECT_THROW(f->edtNotaRemessaExit(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Atenção! Nota Remessa não localizada. Por favor verifique.");
    EXPECT_TRUE(item.FieldByName("SEQUENCIAL_NOTA_SAIDA").IsNull());
    item.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(1);
    item.FieldByName("NOTA_REMESSA").Clear();
    f->edtNotaRemessaExit();
    EXPECT_TRUE(item.FieldByName("SEQUENCIAL_NOTA_SAIDA").IsNull());
    f->Close();
  });
  dialogs_.Answer(ui::ModalResult::No);
  detalhe_->b_modifica_itemClick();
  EXPECT_TRUE(runner.Done());
}

// The import page of the casings invoice's line: the names of what the demo typed, the two
// choices of the intermediary page, exporters and manufacturers looked up among the active
// suppliers, and an addition refused until it has its number and manufacturer, the item saved
// before it.
TEST_F(ItemEntradaForm, DadosDeImportacaoEAdicoes) {
  TF_Nota_Entrada_Novo lista(conn());
  lista.AtualizaConsulta(95006);
  ASSERT_FALSE(lista.Q_Nota_Entrada.IsEmpty());
  TF_Nota_Entrada_Detalhe_Novo& detalhe = *lista.F_Nota_Entrada_Detalhe_Novo;
  detalhe.MainTable = &lista.Q_Nota_Entrada;
  lista.Q_Nota_Entrada.Edit();
  detalhe.FormShow();
  data::DataSet& item = detalhe.Q_Item_Entrada;
  ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95006.0)}));
  const auto texto = [&](const char* campo) {
    const data::Field& f = item.FieldByName(campo);
    return f.IsNull() ? std::string("<null>") : f.AsString();
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    struct Fecha {
      TF_Nota_Entrada_Detalhe_Item_Novo* f;
      ~Fecha() { f->Close(); }
    } fecha{f};
    EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tbImportacao)));
    EXPECT_EQ(texto("UF_DESEMBARACO_DESCRICAO"), "SAO PAULO");
    EXPECT_EQ(texto("CODIGO_FORNECEDOR_EXPORTADOR"), "95510");
    EXPECT_EQ(texto("RAZAO_FORNECEDOR_EXPORTADOR"), "TRIPAS DEL PLATA S.A.");
    EXPECT_EQ(texto("NOME_INTERMEDIADOR"), "COMEXPORT TRADING LTDA");
    EXPECT_FALSE(f->DBEValorAdicionalRenovacao->isHidden());
    EXPECT_FALSE(f->DBIntermediador->isHidden());

    // By river the surcharge goes to 0 and hides; by sea again it shows with 0.
    item.FieldByName("TPVIA_TRANSPORTE_INTERMEDIARIO").SetAsFloat(2);
    f->rgViaTransporteIntermediadorClick();
    EXPECT_TRUE(f->DBEValorAdicionalRenovacao->isHidden());
    EXPECT_EQ(texto("IMPORT_VALOR_ADICIONAL_RENOV"), "0");
    item.FieldByName("TPVIA_TRANSPORTE_INTERMEDIARIO").SetAsFloat(1);
    f->rgViaTransporteIntermediadorClick();
    EXPECT_FALSE(f->DBEValorAdicionalRenovacao->isHidden());
    EXPECT_EQ(texto("IMPORT_VALOR_ADICIONAL_RENOV"), "0");
    // By order keeps the intermediary; on the company's own account it is cleared.
    item.FieldByName("IMPORT_TIPO_INTERMEDIADOR").SetAsFloat(3);
    f->rgTipoIntermediadorClick();
    EXPECT_EQ(texto("IMPORT_ID_ENTIDADE_INTER"), "95511");
    item.FieldByName("IMPORT_TIPO_INTERMEDIADOR").SetAsFloat(1);
    f->rgTipoIntermediadorClick();
    EXPECT_TRUE(f->DBIntermediador->isHidden());
    EXPECT_EQ(texto("IMPORT_ID_ENTIDADE_INTER") + "/" + texto("NOME_INTERMEDIADOR"),
              "<null>/<null>");
    // Typed codes: what exists is named, anything else is cleared without a message.
    struct Caso {
      const char* campo;
      const char* valor;
      std::function<void()> sai;
      const char* resultado;
      const char* nome;
    } casos[] = {
        {"UF_DESEMBARACO", "EX", [&] { f->DBEdit66Exit(); }, "UF_DESEMBARACO_DESCRICAO", "<null>"},
        {"UF_DESEMBARACO", "MG", [&] { f->DBEdit66Exit(); }, "UF_DESEMBARACO_DESCRICAO",
         "MINAS GERAIS"},
        {"IMPORT_ID_ENTIDADE_INTER", "95511", [&] { f->DBIntermediador->OnExit(); },
         "NOME_INTERMEDIADOR", "COMEXPORT TRADING LTDA"},
        {"IMPORT_ID_ENTIDADE_INTER", "99999", [&] { f->DBIntermediador->OnExit(); },
         "NOME_INTERMEDIADOR", "<null>"},
        {"CODIGO_FORNECEDOR_EXPORTADOR", "99999", [&] { f->DBEdtExportador->OnExit(); },
         "ID_ENTIDADE_EXPORTADOR", "<null>"},
        {"CODIGO_FORNECEDOR_EXPORTADOR", "95510", [&] { f->DBEdtExportador->OnExit(); },
         "ID_ENTIDADE_EXPORTADOR", "95510"},
    };
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.campo) + "=" + c.valor);
      item.FieldByName(c.campo).SetAsString(c.valor);
      c.sai();
      EXPECT_EQ(texto(c.resultado), c.nome);
    }
    item.FieldByName("UF_DESEMBARACO").SetValue(Variant::Null());
    f->DBEdit66Exit();
    EXPECT_EQ(item.FieldByName("UF_DESEMBARACO_DESCRICAO").AsString(), "");
    EXPECT_EQ(f->Q_Adicao.RecordCount(), 1);
    // An import's line is stored only with its customs state.
    item.FieldByName("UF_DESEMBARACO").SetAsString("SP");

    // An addition: the item is stored first; number and an active manufacturer are required.
    item.FieldByName("LOCAL_DESEMBARACO").SetAsString("PORTO DE PARANAGUA");
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.FORNECEDOR SET SITUACAO = 'I' WHERE CODIGO_FORNECEDOR = 95510");
    ui::ModalRunner dialogo;
    dialogo.Then([&](QWidget* d) {
      auto* a = dynamic_cast<TF_NotaEntradaDetalheItemAdicao_Novo*>(d);
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->DBEdtNumeroAdicao->maxLength(), 3);
      EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA "
                       "= 95006 AND LOCAL_DESEMBARACO = 'PORTO DE PARANAGUA'"),
                1);
      data::DataSet& q = f->Q_Adicao;
      EXPECT_THROW(a->Grava(), EAbort);
      EXPECT_EQ(UltimaMensagem(), "O campo número adição deve ser informado!");
      q.FieldByName("NUMERO_ADICAO").SetAsString("002");
      // A manufacturer the suppliers lack is refused as the field is left and at the save.
      q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(99999);
      EXPECT_THROW(a->DBEdtCodFabricante->CheckTypedCode(), EAbort);
      EXPECT_EQ(UltimaMensagem(), "Código Fabricante: código 99999 não cadastrado!");
      EXPECT_THROW(a->Grava(), EAbort);
      EXPECT_EQ(UltimaMensagem(), "Código Fabricante: código 99999 não cadastrado!");
      q.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(95510);
      a->DBEdtCodFabricanteExit();
      EXPECT_TRUE(q.FieldByName("RAZAO_SOCIAL_FABRICANTE").IsNull());
      EXPECT_THROW(a->Grava(), EAbort);
      EXPECT_EQ(UltimaMensagem(), "Código do Fabricante inválido ou não informado!");
      conn().ExecSQL(
          "UPDATE KAPRO_MAT.FORNECEDOR SET SITUACAO = 'A' WHERE CODIGO_FORNECEDOR = 95510");
      a->DBEdtCodFabricanteExit();
      EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL_FABRICANTE").AsString(), "TRIPAS DEL PLATA S.A.");
      q.FieldByName("DESCONTO").SetAsFloat(120.5);
      a->Grava();
      a->Close();
    });
    f->b_AdicionaAdicaoClick();
    EXPECT_TRUE(dialogo.Done());
    EXPECT_EQ(f->Q_Adicao.RecordCount(), 2);
    dialogs_.Answer(ui::ModalResult::No);
  });
  try {
    detalhe.b_modifica_itemClick();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(conn()
                .SelectValue("SELECT CODIGO_FABRICANTE * 1000 + DESCONTO FROM "
                             "KAPRO_MAT.ITEM_ENTRADA_ADICAO WHERE SEQUENCIAL_ITEM_ENTRADA = 95006 "
                             "AND NUMERO_ADICAO = '002'")
                .AsFloat(),
            95510120.5);
}

// The item form's searches: a blocked material painted red among the materials, and the asset
// location row's cost object picked among the active ones with its description.
TEST_F(ItemEntradaForm, PesquisasDoMaterialEDaLocalizacao) {
  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_MATERIAL_FORNECEDOR = 1");
  conn().ExecSQL("UPDATE KAPRO_MAT.MATERIAL SET SITUACAO = 'B' WHERE CODIGO_MATERIAL = 95003");
  conn().ExecSQL(
      "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (9109, "
      "'Obra encerrada', 0)");
  data::DataSet& item = detalhe_->Q_Item_Entrada;
  ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
  std::map<double, bool> vermelhos;
  std::vector<double> objetos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    struct Fecha {
      TF_Nota_Entrada_Detalhe_Item_Novo* f;
      ~Fecha() { f->Close(); }
    } fecha{f};
    {
      ui::ModalRunner pesquisa;
      pesquisa.Then([&](QWidget* d) {
        auto& p = dynamic_cast<SearchDialogBase&>(*d);
        ui::DataSetModel* m = p.DBGrid1->Model();
        const int codigo = m->ColumnIndex("Código");
        for (int linha = 0; linha < m->rowCount(); ++linha)
          if (const double c = m->Value(linha, codigo).AsFloat(); c >= 95001 && c <= 95003)
            vermelhos[c] = m->data(m->index(linha, 0), Qt::ForegroundRole).value<QColor>() ==
                           QColor(255, 0, 0);
        p.B_Cancela->Click();
      });
      f->b_fornecedorClick();
      EXPECT_TRUE(pesquisa.Done());
    }
    // The material says whether its IPI enters the line's ICMS base.
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.MATERIAL SET DESTACA_IPI_BASE_CALCULO_ICMS = 1 WHERE CODIGO_MATERIAL = "
        "95001");
    f->DBEdit1Exit();
    EXPECT_EQ(item.FieldByName("DESTACA_IPI_BASE_CALCULO_ICMS").AsFloat(), 1);
    data::Query& local = f->Q_Localizacao_Bem;
    local.Close();
    local.ParamByName("SEQUENCIAL_ITEM_ENTRADA").SetAsFloat(95001);
    local.Open();
    local.Append();
    {
      ui::ModalRunner pesquisa;
      pesquisa.Then([&](QWidget* d) {
        auto& p = dynamic_cast<SearchDialogBase&>(*d);
        for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
          objetos.push_back(p.Query.FieldByName("Código").AsFloat());
        ASSERT_TRUE(p.Query.Locate("Código", {Variant(9102.0)}));
        p.B_OK->Click();
      });
      f->b_ObjetoCustoLocalizacao->Click();
      EXPECT_TRUE(pesquisa.Done());
    }
    EXPECT_EQ(local.FieldByName("CODIGO_OBJETO_CUSTO").AsFloat(), 9102);
    EXPECT_EQ(local.FieldByName("DESCRICAO").AsString(), "Embalagens");
    local.Cancel();
    item.Cancel();
  });
  detalhe_->b_modifica_itemClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(vermelhos, (std::map<double, bool>{{95001, false}, {95002, false}, {95003, true}}));
  EXPECT_NE(std::find(objetos.begin(), objetos.end(), 9101), objetos.end());
  EXPECT_EQ(std::find(objetos.begin(), objetos.end(), 9109), objetos.end());
}

// With asset control, the depreciation base follows the CIAP credit typed or removed: the unit
// cost less the credit; without a change it keeps what was stored.
TEST_F(ItemEntradaForm, BaseDepreciacaoSegueOCreditoCiap) {
  PatrimonioNaCategoria();
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = 100, VALOR_BASE_DEPRECIACAO_BEM = 90, "
      "VALOR_BASE_CIAP_BEM = 10 WHERE SEQUENCIAL_ITEM_ENTRADA = 95001");
  ReabreNota();
  NaPrimeiraLinha([](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    f.DBValorCreditoExit();  // nothing changed: the stored base stays
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_BASE_DEPRECIACAO_BEM").AsFloat(), 90);
    item.FieldByName("VALOR_BASE_CIAP_BEM").SetAsFloat(12.5);
    f.DBValorCreditoExit();
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_BASE_DEPRECIACAO_BEM").AsFloat(), 87.5);
  });
}

// Operation T: a count other than 48 has "Valor Original CIAP" typed (cleared while it still
// held the credit); 48 makes it the credit again.
TEST_F(ItemEntradaForm, ValorOriginalCiapPeloNumeroDeParcelas) {
  NaPrimeiraLinha([](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    item.FieldByName("VALOR_BASE_CIAP_BEM").SetAsFloat(1000);
    item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").SetAsFloat(1000);
    item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(20);
    f.cbNumeroParcelaExit();
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").AsFloat(), 0);
    item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").SetAsFloat(1250);
    f.cbNumeroParcelaExit();  // typed by the user: kept
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").AsFloat(), 1250);
    item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(48);
    f.cbNumeroParcelaExit();
    EXPECT_DOUBLE_EQ(item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").AsFloat(), 1000);
  });
}

// Each CIAP instalment is booked in its month: the first in the entry's (31/01/2027), the n-th
// n − 1 months later, February of the second whatever the day, the 48th in 12/2030.
TEST_F(ItemEntradaForm, ParcelasCiapNosMesesDesdeAEntrada) {
  PatrimonioNaCategoria();
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DATA_ENTRADA = TO_DATE('31/01/2027', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET GERAR_CIAP_BEM = 1, VALOR_BASE_CIAP_BEM = 480, "
      "NUMERO_PARCELA_CIAP_BEM = 48 WHERE SEQUENCIAL_ITEM_ENTRADA = 95001");
  conn().ExecSQL(
      "BEGIN KAPRO_MAT.PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA(95001, 48, 480, 10); "
      "END;");
  ReabreNota();
  std::map<int, std::string> meses;
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet&) {
    f.AbreCiap();
    for (data::Query& q = f.Q_CiapBem; !q.Eof(); q.Next())
      meses[q.FieldByName("NUMERO_PARCELA").AsInteger()] =
          q.FieldByName("MES").AsString() + "/" + q.FieldByName("ANO").AsString();
  });
  ASSERT_EQ(meses.size(), 48u);
  EXPECT_EQ(meses[1], "01/2027");
  EXPECT_EQ(meses[2], "02/2027");
  EXPECT_EQ(meses[3], "03/2027");
  EXPECT_EQ(meses[12], "12/2027");
  EXPECT_EQ(meses[13], "01/2028");
  EXPECT_EQ(meses[48], "12/2030");
}

// Three lots of 0,1 on an item of 0,3 (product by the piece) fill it exactly, however the
// database adds them; a thousandth more is refused, and that lot stays written.
TEST_F(ItemEntradaForm, LotesQueSomamAQuantidadeDaNota) {
  conn().ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET QUANTIDADE_CAIXA = 1 WHERE SEQUENCIAL_PRODUTO = 95101");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.LOTE_VALIDADE SET QUANTIDADE = 0.1 WHERE SEQUENCIAL_ITEM_ENTRADA = 95001");
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, DATA_VALIDADE, NUMERO_LOTE_FABRICA) VALUES (95403, 95001, "
      "95101, 0, TRUNC(SYSDATE) + 700, 'CX-2612-C')");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 0.3 WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "95001");
  ReabreNota();
  const std::string recusa = "Quantidade do Lote não pode ser maior que a Quantidade da Nota !";
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet&) {
    f.AbreLotes();
    ASSERT_TRUE(f.Q_LoteValidade.Locate("ID_LOTE_VALIDADE", {Variant(95403.0)}));
    f.b_ModificaLoteClick();
    f.Q_LoteValidade.FieldByName("QUANTIDADE").SetAsFloat(0.1);
    EXPECT_NO_THROW(f.Q_LoteValidade.Post());
    EXPECT_NE(UltimaMensagem(), recusa);
    f.b_ModificaLoteClick();
    f.Q_LoteValidade.FieldByName("QUANTIDADE").SetAsFloat(0.101);
    EXPECT_THROW(f.Q_LoteValidade.Post(), EAbort);
    EXPECT_EQ(UltimaMensagem(), recusa);
    EXPECT_DOUBLE_EQ(Numero("SELECT QUANTIDADE FROM KAPRO_MAT.LOTE_VALIDADE WHERE "
                            "ID_LOTE_VALIDADE = 95403"),
                     0.101);
    // Back to the item's quantity, so that the form may close.
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.LOTE_VALIDADE SET QUANTIDADE = 0.1 WHERE ID_LOTE_VALIDADE = 95403");
  });
}

// A transfer of a credit of 1.000,00 in 20 instalments: "Valor Parcela" is 50,000; a credit
// changed to 800,00 has it reset and recomputed (40,000), so that the instalments are 20 of 40
// and none is negative.
TEST_F(ItemEntradaForm, ValorParcelaCiapSegueOCreditoEAsParcelas) {
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, "
      "OPERACAO_CONTROLE_PATRIMONIAL = 'T' WHERE SEQUENCIAL_CATEGORIA_ENTRADA = (SELECT "
      "SEQUENCIAL_CATEGORIA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA "
      "= 95001)");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO_ITEM = 5000, GERAR_CIAP_BEM = 1, "
      "VALOR_BASE_CIAP_BEM = 1000, VALOR_ORIGINAL_CIAP_BEM = 2000, NUMERO_PARCELA_CIAP_BEM = 20 "
      "WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "95001");
  conn().ExecSQL(
      "BEGIN KAPRO_MAT.PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA(95001, 20, 1000, 50); "
      "END;");
  ReabreNota();
  NaPrimeiraLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    f.cbNumeroParcelaChange();
    EXPECT_EQ(f.edtValorParcela->Text(), "50,000");
    f.edtValorParcela->SetText("50");  // typed
    f.DBValorCreditoEnter();
    item.FieldByName("VALOR_BASE_CIAP_BEM").SetAsFloat(800);
    f.DBValorCreditoExit();
    EXPECT_EQ(f.edtValorParcela->Text(), "40,000");
    f.DBValorCreditoEnter();
    f.DBValorCreditoExit();  // unchanged: what is typed stays
    item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(16);
    f.cbNumeroParcelaChange();
    EXPECT_EQ(f.edtValorParcela->Text(), "50,000");
    item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(20);
    f.cbNumeroParcelaChange();
    f.bGerarParcelasClick();
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE "
                     "SEQUENCIAL_ITEM_ENTRADA = 95001 AND VALOR = 40"),
              20);
    // A typed value that would leave the last instalment negative generates none.
    f.edtValorParcela->SetText("50");
    EXPECT_ANY_THROW(f.bGerarParcelasClick());
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE "
                     "SEQUENCIAL_ITEM_ENTRADA = 95001 AND VALOR < 0"),
              0);
  });
}

}  // namespace
}  // namespace kapro
