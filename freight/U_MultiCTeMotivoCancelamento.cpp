/*
 * Asks for the reason of a load's cancellation and closes with OK only when
 * multicte::MotivoCancelamentoValido accepts the text. The caller shows the form modally, checks
 * the result and then reads Motivo(), the same text that was validated. FormShow empties the memo,
 * so a reason has to be typed at each showing.
 */
#include "freight/U_MultiCTeMotivoCancelamento.h"

#include "core/exceptions.h"
#include "framework/forms/U_KAPRO.h"
#include "freight/multicte.h"
#include "platform/ui/layout.h"

namespace kapro::frete {

TF_MultiCTeMotivoCancelamento::TF_MultiCTeMotivoCancelamento(QWidget* owner)
    : TF_Single_Form5(owner) {
  setObjectName("F_MultiCTeMotivoCancelamento");
  SetCaption("Motivo Cancelamento Carga MultiCTe");
  btnConfirmar = ToolBar1->AddButton("btnConfirmar", "&Confirmar", "Fechar a tela");
  btnConfirmar->OnClick = [this] { RunAction([this] { btnConfirmarClick(); }); };
  edtMotivo = new ui::Memo("edtMotivo", Client());
  ui::Lay(Client(), ui::Column({new ui::Label("lblMotivo", "Motivo Cancelamento", Client()),
                                ui::Grow(edtMotivo)}));
  for (QWidget* c : ToolBar1->Controls())
    if (ui::Component* k = ui::AsComponent(c))
      k->Tag = c == btnConfirmar ? 0 : (c == B_Sair ? 1 : 9);
  OrganizaToolBar(ToolBar1);
  resize(460, 220);
  BindSingleFormEvents(this);
}

TF_MultiCTeMotivoCancelamento::~TF_MultiCTeMotivoCancelamento() {
  DestroyControls();
}

void TF_MultiCTeMotivoCancelamento::FormShow() {
  edtMotivo->SetText("");
}

// Splitting an empty text still yields one empty line, so that case returns early instead of
// giving a lone line break. Line breaks count towards the length: two lines of 8 characters give
// 20.
std::string TF_MultiCTeMotivoCancelamento::Motivo() const {
  std::string motivo;
  const QStringList linhas = edtMotivo->toPlainText().split('\n');
  if (edtMotivo->toPlainText().isEmpty()) return motivo;
  for (const QString& linha : linhas) motivo += linha.toStdString() + "\r\n";
  return motivo;
}

void TF_MultiCTeMotivoCancelamento::btnConfirmarClick() {
  if (!multicte::MotivoCancelamentoValido(Motivo()))
    throw Exception(
        "O Motivo cancelamento da Carga MultiCTe deverá possir ao menos 20 caracteres.");
  SetModalResult(ui::ModalResult::Ok);
}

}  // namespace kapro::frete
