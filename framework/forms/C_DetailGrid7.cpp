/*
 * Builds the tool bar and two pop-up menus of a record form. The shortcuts for new and save go
 * through the buttons' Click, so a handler that a derived form puts on a button serves the menu as
 * well.
 */
#include "framework/forms/C_DetailGrid7.h"

namespace kapro {

TCF_DetailGrid7::TCF_DetailGrid7(QWidget* owner) : TCF_Global_Form7(owner) {
  setObjectName("CF_DetailGrid7");
  B_Novo = ToolBar1->AddButton("B_Novo", "&Novo", "Gravar e inserir um registro");
  B_Grava = ToolBar1->AddButton("B_Grava", "&Grava", "Gravar e fechar a tela");
  ToolBar1->AddSeparator("ToolButton1", 4);
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  // The lambda calls the virtual method at click time, so a derived form's override is used.
  B_Novo->OnClick = [this] { B_NovoClick(); };
  B_Sair->OnClick = [this] { B_SairClick(); };
  Detail_PopupMenu = new ui::PopupMenu("Detail_PopupMenu", this);
  Novo1 = Detail_PopupMenu->Add("Novo1", "&Novo", QKeySequence(Qt::Key_Insert),
                                [this] { B_Novo2Click(); });
  Grava1 = Detail_PopupMenu->Add("Grava1", "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S),
                                 [this] { B_Grava2Click(); });
  Sair1 = Detail_PopupMenu->Add("Sair1", "&Sair", QKeySequence(Qt::CTRL | Qt::Key_F4));
  Popup = Detail_PopupMenu;
  // This second menu is built but not assigned to Popup, which stays Detail_PopupMenu.
  Child_PopupMenu = new ui::PopupMenu("Child_PopupMenu", this);
  Child_PopupMenu->Add("Adiciona1", "&Adiciona", QKeySequence(Qt::CTRL | Qt::Key_Insert));
  Child_PopupMenu->Add("Modifica1", "&Modifica", QKeySequence(Qt::CTRL | Qt::Key_Return));
  Child_PopupMenu->Add("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

}  // namespace kapro
