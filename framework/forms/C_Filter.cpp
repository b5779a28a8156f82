#include "framework/forms/C_Filter.h"

namespace kapro {

TFilter::TFilter(QWidget* owner) : TF_Global_Form(owner) {
  setObjectName("Filter");
  SetCaption("Filter");
  B_OK = ToolBar1->AddButton("B_OK", "&OK");
  B_Cancela = ToolBar1->AddButton("B_Cancela", "&Cancela");
  B_OK->OnClick = [this] { B_OKClick(); };
  B_Cancela->OnClick = [this] { B_CancelaClick(); };
  KeyPreview = true;
  OnKeyPress = [this](QWidget* sender, QChar& key) { FormKeyPress(sender, key); };
}

void TFilter::FormKeyPress(QWidget* sender, QChar& key) {
  ApplyEnterRule(*this, sender, key, kEnterGridsMemos);
}

TFilter5::TFilter5(QWidget* owner) : TF_Global_Form(owner) {
  setObjectName("Filter5");
  SetCaption("Filter5");
  SpeedButton2 = ToolBar1->AddButton("SpeedButton2", "&OK");
  SpeedButton1 = ToolBar1->AddButton("SpeedButton1", "&Cancela");
  SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
  SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
  KeyPreview = true;
  OnKeyPress = [this](QWidget* sender, QChar& key) { FormKeyPress(sender, key); };
}

void TFilter5::SpeedButton2Click() {
  SetActiveControl(nullptr);
  SetModalResult(ui::ModalResult::Ok);
}

void TFilter5::SpeedButton1Click() {
  SetActiveControl(nullptr);
  SetModalResult(ui::ModalResult::Cancel);
}

void TFilter5::FormKeyPress(QWidget* sender, QChar& key) {
  if (key != QChar(13) || ActiveControl() == nullptr) return;
  try {
    ApplyEnterRule(*this, sender, key, kEnterGrids);
  } catch (const std::exception&) {
    // An error raised while the focus moves is ignored.
  }
}

}  // namespace kapro
