/*
 * Asks for the first and last load list of a range to print. Accepting closes the dialog only if
 * the range passes the shared rule; the numbers stay in the two edits for the caller to read.
 */
#include "billing/romaneio/U_Faturamento_Impressao_Parametros.h"

#include "billing/romaneio/regras_romaneio.h"
#include "core/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_Faturamento_Impressao_Parametros::TF_Faturamento_Impressao_Parametros(QWidget* owner)
    : TFilter(owner) {
  setObjectName("F_Faturamento_Impressao_Parametros");
  SetCaption("Impressão");
  Romaneio_Inicial = new ui::Edit("Romaneio_Inicial", Client());
  Romaneio_Final = new ui::Edit("Romaneio_Final", Client());
  for (ui::Edit* e : {Romaneio_Inicial, Romaneio_Final}) {
    // Limits typing to whole numbers of up to nine digits, which fit in the validator's int; the
    // edit owns its validator.
    e->setValidator(new QIntValidator(0, 999999999, e));
    e->setAlignment(Qt::AlignRight);
  }
  ui::Lay(Client(), ui::Fields({{"Label1", "Romaneio Inicial", {ui::Chars(Romaneio_Inicial, 10)}},
                                {"Label2", "Romaneio Final", {ui::Chars(Romaneio_Final, 10)}}}));
  OnShow = [this] { RunAction([this] { FormShow(); }); };
}

// Each showing starts blank, so a range from an earlier use is not carried over.
void TF_Faturamento_Impressao_Parametros::FormShow() {
  Romaneio_Inicial->clear();
  Romaneio_Final->clear();
  Romaneio_Inicial->setFocus();
}

void TF_Faturamento_Impressao_Parametros::B_OKClick() {
  double inicial = 0, final = 0;
  // The conversion results are not examined: an empty edit reaches the range check as 0, and the
  // check decides whether to refuse it.
  TryStrToFloat(Romaneio_Inicial->Text(), inicial);
  TryStrToFloat(Romaneio_Final->Text(), final);
  const std::string recusa = romaneio::ConfereFaixaRomaneios(inicial, final);
  if (!recusa.empty()) {
    ui::MessageDlg(recusa, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Romaneio_Inicial->setFocus();
    // Leaves without a modal result, so the dialog stays open for correction.
    return;
  }
  SetModalResult(ui::ModalResult::Ok);
}

void TF_Faturamento_Impressao_Parametros::B_CancelaClick() {
  SetModalResult(ui::ModalResult::Cancel);
}

}  // namespace kapro
