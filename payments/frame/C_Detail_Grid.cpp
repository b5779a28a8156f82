/*
 * Runs one editing session on a data set that belongs to the caller, inside a modal dialog. An
 * opening stores the mode letter and the table before ShowModal; activation then puts the table in
 * edit or insert state, or disables the controls for consulting. OK reads the same letter to
 * decide between posting and just closing, and a close with no OK before it cancels the pending
 * record.
 */
#include "payments/frame/C_Detail_Grid.h"

#include <QCoreApplication>
#include <algorithm>

#include "framework/forms/enter_rule.h"
#include "platform/ui/dialogs.h"

namespace kapro {

const char* const TF_Detail_Grid::kAtivacaoInvalida =
    "Procedimento inválido de ativação do formulário.";

TF_Detail_Grid::TF_Detail_Grid(QWidget* owner) : TF_Global_Form(owner) {
  setObjectName("F_Detail_Grid");
  SetCaption("Inserir o nome");
  resize(461, 252);
  B_OK = ToolBar1->AddButton("B_OK", "&OK");
  B_Cancela = ToolBar1->AddButton("B_Cancela", "&Cancela");
  B_OK->OnClick = [this] { B_OKClick(); };
  B_Cancela->OnClick = [this] { B_CancelaClick(); };
  KeyPreview = true;
  OnActivate = [this] { FormActivate(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  OnKeyPress = [this](QWidget* sender, QChar& key) { FormKeyPress(sender, key); };
}

void TF_Detail_Grid::Abre(char modo, data::DataSet& tabela) {
  operation = modo;
  MainTable = &tabela;
  ShowModal();
}

void TF_Detail_Grid::FormActivate() {
  // Cleared at activation, so that a close with no OK after it reaches the Cancel in FormClose.
  press_ok = false;
  if (MainTable == nullptr) {
    ui::MessageDlg(kAtivacaoInvalida, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    QCoreApplication::quit();
    return;
  }
  switch (operation) {
    case 'A':
      MainTable->Edit();
      if (FirstTabField) FirstTabField->setFocus();
      break;
    case 'N':
      MainTable->Insert();
      if (FirstTabField) FirstTabField->setFocus();
      break;
    case 'C':
      // The search also descends into nested containers; B_OK is enabled afterwards so that the
      // consultation can be ended with it.
      for (QWidget* controle : Client()->findChildren<QWidget*>()) {
        ObjectField = controle;
        ObjectFieldClass = controle->metaObject()->className();
        controle->setEnabled(false);
      }
      B_OK->setEnabled(true);
      break;
    default:
      break;
  }
}

void AtualizaDataSet(data::DataSet& tabela) {
  // Read before Close, while the cursor still has a position. It is a row number, not a key: row 7
  // of a set that comes back with 5 rows becomes row 5.
  const int posicao = tabela.RecNo();
  tabela.Close();
  tabela.Open();
  if (posicao > 0 && !tabela.IsEmpty()) tabela.SetRecNo(std::min(posicao, tabela.RecordCount()));
}

void TF_Detail_Grid::GravaEAtualiza() {
  MainTable->Post();
  AtualizaDataSet(*MainTable);
}

void TF_Detail_Grid::B_OKClick() {
  press_ok = true;
  switch (operation) {
    case 'A':
      GravaEAtualiza();
      Close();
      break;
    case 'C':
      Close();
      break;
    case 'N':
      GravaEAtualiza();
      // New records are entered in series: the dialog stays open on the next blank one.
      MainTable->Insert();
      if (FirstTabField) FirstTabField->setFocus();
      break;
    default:
      break;
  }
}

void TF_Detail_Grid::B_CancelaClick() {
  if (MainTable) MainTable->Cancel();
  Close();
}

void TF_Detail_Grid::FormClose(ui::CloseAction& /*action*/) {
  if (!press_ok && MainTable) MainTable->Cancel();
}

void TF_Detail_Grid::FormKeyPress(QWidget* sender, QChar& key) {
  ApplyEnterRule(*this, sender, key, kEnterGridsMemos);
}

}  // namespace kapro
