#include "framework/forms/C_Form.h"

#include <QCoreApplication>

namespace kapro {

TF_Single_Form::TF_Single_Form(QWidget* owner) : TF_Global_Form(owner) {
  setObjectName("F_Single_Form");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Cerra la pantalla", 80);
  B_Sair->OnClick = [this] { B_SairClick(); };
  PopupMenu3 = new ui::PopupMenu("PopupMenu3", this);
  Sair1 =
      PopupMenu3->Add("Sair1", "&Salir", QKeySequence(Qt::Key_Escape), [this] { Sair1Click(); });
  Popup = PopupMenu3;
  BindSingleFormEvents(this);
}

void TF_Single_Form::B_SairClick() {
  TF_Global_Form::B_SairClick();
  Close();
}

void TF_Single_Form::Sair1Click() {
  B_Sair->Click();
}

void TF_Single_Form::FormCreate() {
  QCoreApplication::processEvents();
}

void TF_Single_Form::FormKeyPress(QWidget* sender, QChar& key) {
  ApplyEnterRule(*this, sender, key, kEnterGrids);
}

TF_Single_Form5::TF_Single_Form5(QWidget* owner) : TF_Global_Form5(owner) {
  setObjectName("F_Single_Form5");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a tela", 65);
  B_Sair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  B_Sair->OnClick = [this] { B_SairClick(); };
  PopupMenu3 = new ui::PopupMenu("PopupMenu3", this);
  Sair1 = PopupMenu3->Add("Sair1", "&Sair", QKeySequence(Qt::Key_Escape), [this] { Sair1Click(); });
  Popup = PopupMenu3;
  BindSingleFormEvents(this);
}

void TF_Single_Form5::FormCreate() {
  QCoreApplication::processEvents();
}

void TF_Single_Form5::FormKeyPress(QWidget* sender, QChar& key) {
  ApplyEnterRule(*this, sender, key, kEnterGridsMemosCxGrid);
}

}  // namespace kapro
