/*
 * Edits the freight price, four charges and the justification directly on the load list's row. The
 * caller's permissions are copied at construction and turned into read-only flags each time the
 * form is shown. Saving goes through a check of the justification before the inherited save runs.
 */
#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio_Frete.h"

#include "billing/romaneio/regras_romaneio.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_Faturamento_Detalhe_Romaneio_Frete::TF_Faturamento_Detalhe_Romaneio_Frete(
    data::DataSource& romaneio, const std::string& legendaValor, const Permissoes& permite,
    QWidget* owner)
    : TF_DetailGrid5(owner), permite_(permite) {
  setObjectName("F_Faturamento_Detalhe_Romaneio_Frete");
  SetCaption("Valor Frete");
  B_Novo->setVisible(false);
  Novo1->setVisible(false);
  auto edita = [&](const char* nome, const char* campo) {
    auto* e = new ui::DBEdit(nome, Client());
    e->SetDataSource(&romaneio);
    e->SetDataField(campo);
    return e;
  };
  edtValorFrete = edita("edtValorFrete", "VALOR_FRETE_TABELA");
  edtValorDescarga = edita("edtValorDescarga", "VALOR_DESCARGA");
  edtValorPedagio = edita("edtValorPedagio", "VALOR_PEDAGIO");
  edtValorSeguro = edita("edtValorSeguro", "VALOR_SEGURO");
  edtDespesaAdicional = edita("edtDespesaAdicional", "DESPESA_ADICIONAL_FRETE");
  edtJustificativa = edita("edtJustificativa", "JUSTIFICATIVA_ALTERACAO_FRETE");
  auto* LbValorFrete = new ui::Label("LbValorFrete", legendaValor, Client());
  ui::Lay(
      Client(),
      ui::Fields({{LbValorFrete, {ui::Chars(edtValorFrete, 14)}},
                  {"lblValorDescarga", "Valor Descarga", {ui::Chars(edtValorDescarga, 14)}},
                  {"lblValorPedagio", "Valor Pedágio", {ui::Chars(edtValorPedagio, 14)}},
                  {"lblValorSeguro", "Valor Seguro", {ui::Chars(edtValorSeguro, 14)}},
                  {"lblDespAdicional", "Despesa Adicional", {ui::Chars(edtDespesaAdicional, 14)}},
                  {"lblJustificativa", "Justificativa", {ui::Chars(edtJustificativa, 50)}}}));
  FirstTabField = edtValorFrete;
  // The callback is looked up when the edit is left, not here, so the caller may assign it after
  // construction; while it is empty, leaving the edit does nothing.
  edtValorFrete->OnExit = [this] {
    if (edtValorFreteExit) RunAction(edtValorFreteExit);
  };
}

void TF_Faturamento_Detalhe_Romaneio_Frete::FormShow() {
  TF_DetailGrid5::FormShow();
  // Each permission is inverted into a read-only flag. With only `pedagio` true, the toll stays
  // editable and the other three charges are locked; price and justification are not restricted
  // here.
  edtValorDescarga->SetReadOnly(!permite_.descarga);
  edtValorPedagio->SetReadOnly(!permite_.pedagio);
  edtValorSeguro->SetReadOnly(!permite_.seguro);
  edtDespesaAdicional->SetReadOnly(!permite_.despesaAdicional);
}

void TF_Faturamento_Detalhe_Romaneio_Frete::Grava() {
  // The text is read from the dataset field, not from the edit. Without a main table the check is
  // skipped and the inherited save decides.
  if (MainTable && !romaneio::JustificativaFreteValida(
                       MainTable->FieldByName("JUSTIFICATIVA_ALTERACAO_FRETE").AsString())) {
    ui::MessageDlg("É Necessário informar uma Justificativa maior que 15 caracteres",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    edtJustificativa->setFocus();
    // No return follows, so Abort itself has to break out of the method; otherwise the inherited
    // save would still run with the refused text.
    Abort();
  }
  TF_DetailGrid5::Grava();
}

}  // namespace kapro
