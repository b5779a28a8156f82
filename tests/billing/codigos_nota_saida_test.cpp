// The code fields of a billed invoice's detail (the demo's invoice 5001 of load list 5001): a
// code its table does not hold is refused, the field named, as the field is left and again at
// the save, and nothing of it is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "billing/faturamento/U_Faturamento_Nota_Saida.h"
#include "core/exceptions.h"
#include "framework/app/form_registry.h"
#include "platform/ui/modal.h"
#include "tests/billing/mesa_demo.h"
#include "tests/framework/forms/codigo_recusado.h"
#include "tests/framework/forms/digita_campo.h"

namespace kapro {
namespace {

class CodigosNotaSaida : public testing::MesaDemo {
 protected:
  CodigosNotaSaida() : MesaDemo("kapro-codigos-nota-saida") {}
  std::string Guardado(const std::string& coluna) {
    const Variant v =
        Valor("SELECT " + coluna + " FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 5001");
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
  }
  // Opens the detail of invoice 5001 as the billed-invoice list does, `runner` walking it.
  void AbreNota5001(const ui::ModalRunner& runner) {
    dialogs_.Answer(ui::ModalResult::No);
    teste::AbrePeloRegistro(*conn_, "TF_Faturamento_Nota_Saida",
                            {"SEQUENCIAL_ROMANEIO=5001", "NOTA_SAIDA=5001"}, runner);
  }
};

TEST_F(CodigosNotaSaida, UnknownCodesAreRefusedOnLeavingAndAtTheSaveAndNothingIsStored) {
  using D = faturamento::TF_Faturamento_Nota_Saida;
  const teste::CodigoSemCadastro<D> casos[] = {
      {&D::DBEdit5, "CODIGO_CLIENTE", "Cliente: código 99999 não cadastrado!", "RAZAO_SOCIAL"},
      {&D::DBEdit11, "SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria: código 99999 não cadastrado!",
       "DESCRICAO_CATEGORIA"},
      {&D::DBEdit12, "SEQUENCIAL_TRANSPORTADORA", "Transportadora: código 99999 não cadastrado!",
       "RAZAO_SOCIAL_TRANSPORTADORA"},
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<D&>(*w);
    teste::RecusaCodigosSemCadastro(
        w, d, casos, dialogs_, [&d] { d.Grava(); },
        [this](const char* coluna) { return Guardado(coluna); },
        [&](const char* coluna) {
          d.MainTable->FieldByName(coluna).SetAsString(Guardado(coluna));
        });
    d.MainTable->Cancel();
    w->hide();
  });
  AbreNota5001(runner);
}

// Tab follows the screen: the first row, number to exit date, then the customer's row.
TEST_F(CodigosNotaSaida, TabFollowsTheOrderOnTheScreen) {
  using D = faturamento::TF_Faturamento_Nota_Saida;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<D&>(*w);
    const std::vector<ui::DBEdit*> ordem = {d.DBEdit1,
                                            d.DBEdit2,
                                            d.DBEdit3,
                                            d.DBEdit4,
                                            d.RadiveDBDateTimeEdit1,
                                            d.RadiveDBDateTimeEdit2,
                                            d.DBEdit5,
                                            d.DBEdit11};
    for (size_t i = 0; i + 1 < ordem.size(); ++i) {
      EXPECT_EQ(teste::ProximaEdicao(ordem[i]), ordem[i + 1])
          << "after " << ordem[i]->objectName().toStdString();
    }
    d.MainTable->Cancel();
    w->hide();
  });
  AbreNota5001(runner);
}

}  // namespace
}  // namespace kapro
