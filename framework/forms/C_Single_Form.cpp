/*
 * Gives a form its close button and menu, and ties two menu items to the first filter panel found.
 * The binding runs from OnCreate through FormCreate, and without a panel both items are hidden.
 */
#include "framework/forms/C_Single_Form.h"

namespace kapro {

TkqFiltro* PrimeiroFiltro(QObject* form) {
  for (QObject* o : form->findChildren<QObject*>()) {
    if (auto* filtro = dynamic_cast<TkqFiltro*>(o)) return filtro;
  }
  return nullptr;
}

TCF_Single_Form7::TCF_Single_Form7(QWidget* owner) : TCF_Global_Form7(owner) {
  setObjectName("CF_Single_Form7");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  B_Sair->OnClick = [this] { B_SairClick(); };
  Main_PopupMenu = new ui::PopupMenu("Main_PopupMenu", this);
  Localizar = Main_PopupMenu->Add("Localizar", "Localizar", QKeySequence(Qt::Key_F9));
  LimparFiltro = Main_PopupMenu->Add("LimparFiltro", "Limpar Filtro", QKeySequence(Qt::Key_F10));
  Sair1 = Main_PopupMenu->Add("Sair1", "&Sair", QKeySequence(Qt::CTRL | Qt::Key_F4),
                              [this] { B_Sair->Click(); });
  Popup = Main_PopupMenu;
  // A panel created by a descendant's constructor does not exist yet at this point, so the search
  // for it waits for OnCreate.
  OnCreate = [this] { FormCreate(); };
}

bool TCF_Single_Form7::LocalizaFiltro() {
  TkqFiltro* filtro = PrimeiroFiltro(this);
  if (filtro == nullptr) return false;
  // The handlers keep a plain pointer, so the panel must live as long as the menu items can be
  // clicked.
  Localizar->OnClick = [filtro] { filtro->Param(filtro); };
  LimparFiltro->OnClick = [filtro] { filtro->Clear(filtro); };
  return true;
}

void TCF_Single_Form7::FormCreate() {
  Localizar->setVisible(LocalizaFiltro());
  LimparFiltro->setVisible(Localizar->isVisible());
}

}  // namespace kapro
