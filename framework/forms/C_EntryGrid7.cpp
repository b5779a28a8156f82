/*
 * Runs a list form: the constructor builds buttons, menu and event links, FormCreate connects the
 * filter, and FormShow reads the user's restrictions and loads the rows. Main_QRY only fetches;
 * the list lives in Main_CDS, whose events call AtualizaBotoes so that buttons and menu items
 * follow the data.
 */
#include "framework/forms/C_EntryGrid7.h"

#include <QCoreApplication>

#include "framework/forms/C_Single_Form.h"
#include "framework/forms/restricoes.h"

namespace kapro {

TCF_EntryGrid7::TCF_EntryGrid7(db::Connection* connection, QWidget* owner)
    : TCF_Global_Form7(owner), Main_QRY(connection), Main_CDS(connection) {
  setObjectName("CF_EntryGrid7");
  B_Novo = ToolBar1->AddButton("B_Novo", "&Novo", "Cria um novo registro");
  B_Altera = ToolBar1->AddButton("B_Altera", "&Altera", "Altera o registro corrente");
  btnIgnorado = ToolBar1->AddButton("btnIgnorado", "&Ignorado", "Exclui o registro corrente");
  btnIgnorado->hide();
  B_Exclui = ToolBar1->AddButton("B_Exclui", "&Exclui", "Exclui o registro corrente");
  B_Localiza = ToolBar1->AddButton("B_Localiza", "&Localiza", "Localiza um registro");
  B_Print = ToolBar1->AddButton("B_Print", "&Imprime", "Imprime relatório de conferência");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  B_Print->OnClick = [this] { B_PrintClick(); };
  B_Sair->OnClick = [this] { B_SairClick(); };

  // The menu items click their button only while it is enabled.
  auto clicks = [](ui::SpeedButton* b) {
    return [b] {
      if (b->isEnabled()) b->Click();
    };
  };
  Main_PopupMenu = new ui::PopupMenu("Main_PopupMenu", this);
  Novo1 = Main_PopupMenu->Add("Novo1", "&Novo", QKeySequence(Qt::Key_Insert), clicks(B_Novo));
  Altera1 = Main_PopupMenu->Add("Altera1", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return),
                                clicks(B_Altera));
  Exclui1 = Main_PopupMenu->Add("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                clicks(B_Exclui));
  Localizar = Main_PopupMenu->Add("Localizar", "Localizar", QKeySequence(Qt::Key_F9));
  LimparFiltro = Main_PopupMenu->Add("LimparFiltro", "Limpar Filtro", QKeySequence(Qt::Key_F10));
  Imprime1 = Main_PopupMenu->Add("Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P),
                                 clicks(B_Print));
  Sair1 =
      Main_PopupMenu->Add("Sair1", "&Sair", QKeySequence(Qt::CTRL | Qt::Key_F4), clicks(B_Sair));
  Popup = Main_PopupMenu;

  Main_CDS.Mode = data::UpdateMode::WhereKeyOnly;
  // Recomputes the buttons after each of these events; deleting the last row, for example,
  // disables change, delete and print.
  for (data::DataSet::Event* e :
       {&Main_CDS.AfterOpen, &Main_CDS.AfterPost, &Main_CDS.AfterDelete}) {
    *e = [this](data::DataSet&) { AtualizaBotoes(); };
  }
  // The lambdas call virtual methods when the events fire, so a descendant's overrides run, which
  // direct calls from this constructor would not do.
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
}

// The handlers keep the raw filter pointer, so the filter must live as long as the menu items can
// be clicked. Without a filter both items are hidden.
void TCF_EntryGrid7::FormCreate() {
  TkqFiltro* filtro = PrimeiroFiltro(this);
  if (filtro != nullptr) {
    Localizar->OnClick = [filtro] { filtro->Param(filtro); };
    LimparFiltro->OnClick = [filtro] { filtro->Clear(filtro); };
  }
  Localizar->setVisible(filtro != nullptr);
  LimparFiltro->setVisible(filtro != nullptr);
}

// Pending events are handled first, before the load. The restrictions must be read before
// OpenDataSet, because opening Main_CDS can trigger AtualizaBotoes, which uses them.
void TCF_EntryGrid7::FormShow() {
  QCoreApplication::processEvents();
  const Restricoes r = LeRestricoes(Main_QRY.Connection());
  NO_Insert = r.NO_Insert;
  NO_Update = r.NO_Update;
  NO_Delete = r.NO_Delete;
  OpenDataSet();
  AtualizaBotoes();
}

// Closing first makes the query run afresh; it is closed again once Main_CDS has its rows.
void TCF_EntryGrid7::OpenDataSet() {
  Main_QRY.Close();
  Main_CDS.LoadFrom(Main_QRY);
  Main_QRY.Close();
}

// New depends only on the right to insert, while the other three also need a row: an empty list
// without restrictions leaves just New enabled. The menu items are copied from the buttons last,
// so both agree.
void TCF_EntryGrid7::AtualizaBotoes() {
  B_Novo->setEnabled(!NO_Insert);
  const bool row = Main_CDS.Active() && !Main_CDS.IsEmpty();
  B_Altera->setEnabled(row && !NO_Update);
  B_Exclui->setEnabled(row && !NO_Delete);
  B_Print->setEnabled(row);
  Novo1->setEnabled(B_Novo->isEnabled());
  Altera1->setEnabled(B_Altera->isEnabled());
  Exclui1->setEnabled(B_Exclui->isEnabled());
  Imprime1->setEnabled(B_Print->isEnabled());
}

}  // namespace kapro
