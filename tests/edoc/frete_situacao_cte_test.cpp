// A freight bill follows the situation of the CT-e made of it: authorised, it can no longer be
// released for alteration (the list refuses with its text); cancelled, the bill says so.
#include <gtest/gtest.h>

#include <memory>

#include "core/format.h"
#include "edoc/situacao_cte.h"
#include "freight/U_Fretes_CTRC.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::teste {
namespace {

using FreteSituacaoCTe = database::testing::DatabaseTest;

TEST_F(FreteSituacaoCTe, AnAuthorisedBillIsRefusedOnReleaseForAlteration) {
  EnsureQtApp();
  auto conn = Open();
  conn->Session().User = "DEMO";
  conn->Session().Company = 1;
  const TDateTime dia = EncodeDate(2026, 12, 18);
  // Bill 1201 released for emission, its CT-e in process.
  conn->ExecSQL(
      "UPDATE KAPRO_PEC.FRETE_CTRC SET DATA_EMISSAO = :D, LIBERADO = 1, SITUACAO_CTE = 'D' "
      "WHERE ID_FRETE_CTRC = 9801",
      {Variant(dia)});
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE (ID_CTE, ID_FRETE_CTRC, CODIGO_EMPRESA, SITUACAO, FECHADO) "
      "VALUES (98011, 9801, 1, 'P', 1)");
  const auto situacao = [&] {
    return conn
        ->SelectValue("SELECT SITUACAO_CTE FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = 9801")
        .AsString();
  };
  TRetornoManager r;
  r.id_documento = 98011;
  r.situacao = "A";
  r.protocolo = "135260000000001";
  edoc::setarSituacaoCTeAutorizado(*conn, r);
  EXPECT_EQ(situacao(), "A");

  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  frete::TF_Fretes_CTRC lista(*conn);
  lista.FormShow();
  lista.DataInicial->SetText("18/12/2026");
  lista.FiltrarTipo();
  ASSERT_TRUE(lista.Q_Fretes.Locate("NUMERO_CTRC", {Variant(1201)}));
  lista.DBGrid1->clearSelection();
  lista.DBGrid1->selectionModel()->select(
      lista.DBGrid1->Model()->index(
          lista.DBGrid1->Model()->RowOfPosition(lista.Q_Fretes.RecNo() - 1), 0),
      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_EQ(lista.B_LiberaEmissao->text().toStdString(), "Libera&r p/ Alteração");
  dialogos.Answer(ui::ModalResult::Yes);
  lista.B_LiberaEmissaoClick();
  ASSERT_FALSE(dialogos.Messages().empty());
  EXPECT_EQ(dialogos.Messages().back().text,
            "Não é possível Alterar o CTRC, pois o CTRC já está autorizado!");
  EXPECT_EQ(conn->SelectValue("SELECT LIBERADO FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = "
                              "9801")
                .AsInteger(),
            1);

  // The CT-e cancelled: so is the bill's CT-e situation.
  edoc::registrarCancelamentoCTe(*conn, 98011, "135260000000002", "CANCELADO A PEDIDO DO CLIENTE",
                                 "");
  EXPECT_EQ(situacao(), "C");
}

}  // namespace
}  // namespace kapro::teste
