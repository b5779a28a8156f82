#include "framework/forms/C_Global_Form.h"

#include <QVBoxLayout>

namespace kapro {

TF_Global_Form::TF_Global_Form(QWidget* owner) : ui::Form(owner) {
  setObjectName("F_Global_Form");
  SetCaption("<Inserir um Título>");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel_ToolBar = new ui::Panel("Panel_ToolBar", this);
  Panel_ToolBar->setFixedHeight(37);
  Panel_ToolBar->setAutoFillBackground(true);
  ui::SetColor(Panel_ToolBar, Qt::white);
  auto* strip = new QVBoxLayout(Panel_ToolBar);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setSpacing(0);
  Panel_TopToolBar = new ui::Panel("Panel_TopToolBar", Panel_ToolBar);
  Panel_TopToolBar->setFixedHeight(5);
  ToolBar1 = new ui::ToolBar("ToolBar1", Panel_ToolBar);
  Bevel_Panel = new ui::Bevel("Bevel_Panel", Panel_ToolBar);
  Bevel_Panel->setFixedHeight(3);
  strip->addWidget(Panel_TopToolBar);
  strip->addWidget(ToolBar1);
  strip->addWidget(Bevel_Panel);
  layout->addWidget(Panel_ToolBar);

  client_ = new QWidget(this);
  client_->setObjectName("Client");
  layout->addWidget(client_, 1);
}

void TF_Global_Form::B_SairClick() {
  Close();
}

}  // namespace kapro
