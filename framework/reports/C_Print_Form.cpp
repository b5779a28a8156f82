/*
 * Builds a print dialog's buttons and shortcuts, and the guard that keeps a second click out while
 * a handler runs. FormCreate hands both buttons to one guard, which wraps the OnClick each holds
 * at that moment. Handlers must therefore be bound before FormCreate runs; a later assignment
 * would replace the wrapper.
 */
#include "framework/reports/C_Print_Form.h"

#include <QCoreApplication>

namespace kapro {

void GuardaCliques::Protege(ui::Form& form, std::initializer_list<ui::SpeedButton*> botoes) {
  QCoreApplication::processEvents();
  clicado_ = false;
  for (ui::SpeedButton* botao : botoes) {
    // The capture copies the old handler before the assignment replaces it. It also keeps this and
    // a reference to form, so both must outlive the buttons' clicks.
    botao->OnClick = [this, &form, filho = botao->OnClick] {
      form.SetActiveControl(nullptr);
      if (clicado_) return;
      clicado_ = true;
      // The destructor also clears the flag when the handler throws; otherwise both buttons would
      // stay dead.
      struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
      } reset{clicado_};
      if (filho) filho();
    };
  }
}

TF_Print_Form::TF_Print_Form(QWidget* owner) : TF_Global_Form(owner) {
  setObjectName("F_Print_Form");
  SetCaption("Relatorio");
  KeyPreview = true;
  B_Visualiza = ToolBar1->AddButton("B_Visualiza", "&Visualiza", "Exibe o relatório no vídeo");
  B_Imprime = ToolBar1->AddButton("B_Imprime", "&Imprime", "Imprime o relatório");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fecha a tela");
  B_Sair->OnClick = [this] { B_SairClick(); };
  PopupMenu1 = new ui::PopupMenu("PopupMenu1", this);
  Visualiza1 = PopupMenu1->Add("Visualiza1", "&Visualiza", QKeySequence(Qt::CTRL | Qt::Key_L));
  Imprime1 = PopupMenu1->Add("Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P));
  Sair1 = PopupMenu1->Add("Sair1", "&Sair", QKeySequence(Qt::Key_Escape));
  Popup = PopupMenu1;
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
}

void TF_Print_Form::FormCreate() {
  guarda_.Protege(*this, {B_Visualiza, B_Imprime});
}

void TF_Print_Form::FormShow() {
  B_Imprime->setEnabled(true);
  B_Visualiza->setEnabled(true);
}

void TF_Print_Form::B_ConfiguraClick() {
  ui::Dialogs().Print(ui::PrintSettings{});
}

}  // namespace kapro
