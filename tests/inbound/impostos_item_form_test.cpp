// The item form's DIFAL shares ("Calcular"), difference of rates and PIS/COFINS rate and base
// exits on demo invoice 95001's first line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/db/fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

class ImpostosItemForm : public DatabaseTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    DatabaseTest::SetUp();
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '000' WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = 95001");
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
  }
  void TearDown() override {
    lista_.reset();
    dialogos_.reset();
    DatabaseTest::TearDown();
  }
  // Opens invoice 95001 in `situacao` and its first line in the item form, runs `passos` on it
  // and drops the change.
  void NaPrimeiraLinha(
      const std::string& situacao,
      const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&, data::DataSet&)>& passos) {
    lista_ = std::make_unique<TF_Nota_Entrada_Novo>(conn());
    lista_->AtualizaConsulta(95001);
    ASSERT_FALSE(lista_->Q_Nota_Entrada.IsEmpty());
    TF_Nota_Entrada_Detalhe_Novo* detalhe = lista_->F_Nota_Entrada_Detalhe_Novo;
    detalhe->MainTable = &lista_->Q_Nota_Entrada;
    lista_->Q_Nota_Entrada.Edit();
    lista_->Q_Nota_Entrada.FieldByName("SITUACAO").SetAsString(situacao);
    detalhe->FormShow();
    ui::ModalRunner aberto;
    data::DataSet& item = detalhe->Q_Item_Entrada;
    ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
    aberto.Then([&](QWidget* w) {
      auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
      ASSERT_NE(f, nullptr);
      if (item.FieldByName("ID_CLASSIFICACAO_FISCAL").IsNull())
        item.FieldByName("ID_CLASSIFICACAO_FISCAL").SetAsFloat(4590);
      passos(*f, item);
      item.Cancel();
      f->Close();
    });
    detalhe->b_modifica_itemClick();
    EXPECT_TRUE(aberto.Done());
  }
  static void Poe(data::DataSet& item, std::initializer_list<std::pair<const char*, double>> v) {
    for (const auto& [campo, valor] : v) item.FieldByName(campo).SetAsFloat(valor);
  }
  // "Calcular" on 1,000.00 of merchandise and ICMS base from 12 % into 18 % with a 2 % fund,
  // the supplier's form `fornecedor` and the item's stored `guardada`: the form and the
  // destination base, destination, origin and fund amounts it leaves.
  struct Partilha {
    std::string Forma;
    double Base = 0, Destino = 0, Inicio = 0, Pobreza = 0;
  };
  Partilha Calcula(const char* fornecedor, const char* guardada, double reducao, double partilha) {
    conn().ExecSQL("UPDATE KAPRO_MAT.FORNECEDOR SET FORMA_CALCULO_DIFAL = :F",
                   {Variant(std::string(fornecedor))});
    Partilha r;
    NaPrimeiraLinha("A", [&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
      item.FieldByName("FORMA_CALCULO_DIFAL").SetAsString(guardada);
      Poe(item, {{"BASE_CALCULO_ICMS", 1000},
                 {"VALOR_MERCADORIA", 1000},
                 {"DIFAL_ALIQUOTA_ICMS_DESTINO", 18},
                 {"DIFAL_ALIQUOTA_INTERESTADUAL", 12},
                 {"DIFAL_ALIQUOTA_REDUCAO_DESTINO", reducao},
                 {"DIFAL_PERCENTUAL_PARTILHA", partilha},
                 {"DIFAL_PERCENTUAL_POBREZA", 2}});
      f.btnCalculoDifalClick();
      r = {item.FieldByName("FORMA_CALCULO_DIFAL").AsString(), F(item, "DIFAL_BASE_ICMS_DESTINO"),
           F(item, "DIFAL_VALOR_ICMS_DESTINO"), F(item, "DIFAL_VALOR_ICMS_INICIO"),
           F(item, "DIFAL_VALOR_COMBATE_POBREZA")};
    });
    return r;
  }
  static void Espera(const Partilha& visto, const Partilha& esperado) {
    EXPECT_EQ(visto.Forma, esperado.Forma);
    EXPECT_DOUBLE_EQ(visto.Base, esperado.Base);
    EXPECT_DOUBLE_EQ(visto.Destino, esperado.Destino);
    EXPECT_DOUBLE_EQ(visto.Inicio, esperado.Inicio);
    EXPECT_DOUBLE_EQ(visto.Pobreza, esperado.Pobreza);
  }
  static double F(data::DataSet& item, const char* campo) {
    return item.FieldByName(campo).AsFloat();
  }

  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
  std::unique_ptr<TF_Nota_Entrada_Novo> lista_;
};

// Single base with a 10 % destination reduction, half the difference to the destination and a
// 2 % fund: b' = 900, A = 0.18 x 900 - 120 = 42, each state 21.00, fund 18.00; the stored
// destination base stays the database's 1,000.
TEST_F(ImpostosItemForm, BaseUnicaComReducaoEPartilha) {
  Espera(Calcula("U", "U", 10, 50), {"U", 1000, 21, 21, 18});
}

// "Calcular" chooses the form again: the supplier's double base replaces the item's stored
// single base. w = 120, C = 880, F = 0.20, H = 1,100, A = 100, fund 20, destination 80.
TEST_F(ImpostosItemForm, CalcularEscolheAFormaDoFornecedor) {
  Espera(Calcula("D", "U", 0, 100), {"D", 1100, 80, 0, 20});
}

// The difference of rates is the absolute one (7 against 12 gives 5, 320.00 on 6,400.00); an
// invoice that was denied keeps the stored difference; a monophasic item ("002") gets the
// difference but no value, while "102" (origin digit 1) is not monophasic.
TEST_F(ImpostosItemForm, DiferencialAbsolutoNotaRecusadaEMonofasico) {
  conn().ExecSQL("UPDATE KAPRO_MAT.FORNECEDOR SET FORMA_CALCULO_DIFAL = 'U'");
  const struct {
    const char *Nota, *Cst;
    double Diferencial, Valor;
  } casos[] = {{"A", "000", 5, 320}, {"R", "000", 1, 1}, {"A", "002", 5, 1}, {"A", "102", 5, 320}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Nota) + c.Cst);
    NaPrimeiraLinha(c.Nota, [&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
      item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(c.Cst);
      Poe(item, {{"DIFERENCIAL_ALIQUOTA", 1}, {"VALOR_DIFERENCIAL_ALIQUOTA", 1}});
      item.FieldByName("ALIQUOTA_ICMS_INTERNO").SetAsFloat(7);
      f.RecalculaImpostos("ALIQUOTA_ICMS_INTERNO");
      item.FieldByName("ALIQUOTA_ESTADO_ORIGEM").SetAsFloat(12);
      f.RecalculaImpostos("ALIQUOTA_ESTADO_ORIGEM");
      EXPECT_DOUBLE_EQ(F(item, "DIFERENCIAL_ALIQUOTA"), c.Diferencial);
      EXPECT_DOUBLE_EQ(F(item, "VALOR_DIFERENCIAL_ALIQUOTA"), c.Valor);
    });
  }
}

// Leaving the COFINS rate computes only the COFINS, over the PIS base (no ICMS stated): 3 % of
// 1,000.00 = 30.00, the PIS value as it was. Leaving a changed PIS base clears both releases and
// computes both over 1,000.00: 16.50 at 1.65 % and 30.00 at 3 %.
TEST_F(ImpostosItemForm, AliquotaEBasePisCofinsNaSaida) {
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET SITUACAO_TRIBUTARIA_PIS = '50', "
      "SITUACAO_TRIBUTARIA_COFINS = '50', ALIQUOTA_PERCENTUAL_PIS = 1.65, "
      "ALIQUOTA_PERCENTUAL_COFINS = 7.6, BASE_CALCULO_PIS = 6400, BASE_CALCULO_COFINS = 6400, "
      "VALOR_PIS_NFE = 105.6, VALOR_COFINS_NFE = 486.4, VALOR_ICMS_DESTACADO_NFE = 0, "
      "LIBERADO_VALOR_PIS_NFE = 0, LIBERADO_VALOR_COFINS_NFE = 1 WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "95001");
  NaPrimeiraLinha("A", [&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet& item) {
    item.FieldByName("BASE_CALCULO_PIS").SetAsFloat(1000);
    item.FieldByName("ALIQUOTA_PERCENTUAL_COFINS").SetAsFloat(3);
    f.RecalculaImpostos("ALIQUOTA_PERCENTUAL_COFINS");
    EXPECT_DOUBLE_EQ(F(item, "LIBERADO_VALOR_COFINS_NFE"), 0);
    EXPECT_DOUBLE_EQ(F(item, "BASE_CALCULO_COFINS"), 1000);
    EXPECT_DOUBLE_EQ(F(item, "VALOR_COFINS_NFE"), 30);
    EXPECT_DOUBLE_EQ(F(item, "VALOR_PIS_NFE"), 105.6);
    f.RecalculaImpostos("BASE_CALCULO_PIS");
    EXPECT_DOUBLE_EQ(F(item, "VALOR_PIS_NFE"), 16.5);
    EXPECT_DOUBLE_EQ(F(item, "VALOR_COFINS_NFE"), 30);
  });
}

// Under asset operation 'A' a credit that 48 does not divide (1,000.00) still gives 48
// instalments adding up to it, so the item can be saved.
TEST_F(ImpostosItemForm, CiapEm48ParcelasIguais) {
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, "
      "OPERACAO_CONTROLE_PATRIMONIAL = 'A' WHERE SEQUENCIAL_CATEGORIA_ENTRADA = (SELECT "
      "SEQUENCIAL_CATEGORIA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA "
      "= 95001)");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO_ITEM = 5000, GERAR_CIAP_BEM = 1, "
      "VALOR_BASE_CIAP_BEM = 1000, VALOR_ORIGINAL_CIAP_BEM = 1000, NUMERO_PARCELA_CIAP_BEM = 48 "
      "WHERE SEQUENCIAL_ITEM_ENTRADA = 95001");
  NaPrimeiraLinha(
      "A", [&](TF_Nota_Entrada_Detalhe_Item_Novo& f, data::DataSet&) { f.bGerarParcelasClick(); });
  const auto valor = [&](const char* sql) {
    return conn()
        .SelectValue(std::string("SELECT ") + sql +
                     " FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE SEQUENCIAL_ITEM_ENTRADA = 95001")
        .AsFloat();
  };
  EXPECT_DOUBLE_EQ(valor("COUNT(*)"), 48);
  EXPECT_DOUBLE_EQ(valor("ROUND(SUM(VALOR), 4)"), 1000);
}

}  // namespace
}  // namespace kapro
