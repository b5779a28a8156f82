#include "edoc/U_eDocCancelamento.h"

#include <QString>

#include "edoc/U_eDoc.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_eDocCancelamento::TF_eDocCancelamento(TF_eDoc& manager, data::Query& notas, QWidget* owner)
    : TCF_Global_Form7(owner), manager_(manager), notas_(notas) {
  setObjectName("F_eDocCancelamento");
  SetCaption("Cancelamento");
  B_OK = ToolBar1->AddButton("B_OK", "&OK", "Confirma os dados");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fecha a tela");
  B_OK->OnClick = [this] { B_OKClick(); };
  B_Sair->OnClick = [this] { B_SairClick(); };
  auto* grupo = new ui::GroupBox("GroupBoxJustificativa", "Justificativa", Client());
  MemoJustificativaCancelamento = new ui::Memo("MemoJustificativaCancelamento", grupo);
  ui::Lay(grupo, ui::Column({ui::Grow(MemoJustificativaCancelamento)}));
  ui::Lay(Client(), ui::Column({ui::Grow(grupo)}));
  resize(520, 240);
}

TF_eDocCancelamento::~TF_eDocCancelamento() {
  DestroyControls();
}

void TF_eDocCancelamento::validaReimpressao(const std::string&) {}

void TF_eDocCancelamento::validaJustificativa(const std::string& justificativa) {
  if (QString::fromStdString(justificativa).size() < 15) {
    ui::MessageDlg("A justificativa deve conter mais de 15 caracteres!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    Abort();
  }
}

void TF_eDocCancelamento::B_OKClick() {
  try {
    validaJustificativa(MemoJustificativaCancelamento->Text());
  } catch (const EAbort&) {
    return;
  }
  if (manager_.Q_ParametrosVendas.Active() && !manager_.Q_ParametrosVendas.IsEmpty() &&
      manager_.Q_ParametrosVendas.FieldByName("UTILIZA_NFE").AsFloat() == 1)
    imprime = 0;
  manager_.dadosCancelamento(MemoJustificativaCancelamento->Text(), vMotivoCancelamento, imprime, 0,
                             0, true);
  vConfirma = true;
  Close();
}

void TF_eDocCancelamento::B_SairClick() {
  manager_.dadosCancelamento(MemoJustificativaCancelamento->Text(), vMotivoCancelamento, 0, 0, 0,
                             false);
  Close();
}

}  // namespace kapro
