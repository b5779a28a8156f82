/*
 * Runs a detail form over the opener's data set, from opening a record to saving, deleting or
 * closing. NovoRegistro, AlteraRegistro and ConsultaRegistro set MainTable, prepare the form and
 * block in ShowModal; the buttons then save through Grava and Transacao. FormActivate turns the
 * form read-only when SaveObjectsNow is set, and Restaura undoes that from SavedObjects.
 * Generation selects texts, shortcuts and the moment at which the focused field's exit step runs.
 * MainTable must be set before any record method is called.
 */
#include "framework/forms/detail_form.h"

#include <QAbstractButton>

#include "framework/db/sql_text.h"
#include "framework/forms/enter_rule.h"
#include "framework/forms/restricoes.h"
#include "framework/forms/traducao.h"
#include "platform/ui/db_controls.h"

namespace kapro {

using data::DataSetState;
using ui::ModalResult;

const char* const DetailFormBase::IDS_0 = "Deseja excluir registro?";
const char* const DetailFormBase::IDS_1 = "Dados alterados. Deseja gravar o registro?";

namespace {
// The fifth generation's translation component; the second has its texts built in.
const TextoTraduzido kIDS_0{DetailFormBase::IDS_0, "Desea borrar el registro?",
                            "Do you delete record?"};
const TextoTraduzido kIDS_1{DetailFormBase::IDS_1, "Desea gravar el registro?",
                            "Do you save record?"};
}  // namespace

std::string DetailFormBase::Mensagem(const TextoTraduzido& texto) const {
  // Entry 0 of a TextoTraduzido has to stay the Portuguese text, since the second generation reads
  // it directly.
  return generation_ == Generation::Fifth ? Traduz(texto) : texto[0];
}

DetailFormBase::DetailFormBase(QWidget* owner, Generation generation)
    : TF_Global_Form(owner), generation_(generation) {
  const bool fifth = generation == Generation::Fifth;
  setObjectName(fifth ? "F_DetailGrid5" : "F_DetailGrid2");
  SetCaption(fifth ? "F_DetailGrid5" : "F_DetailGrid2");
  if (fifth) ToolBar1->AddSeparator("Template_Separator1", 4);
  B_Novo = ToolBar1->AddButton(
      "B_Novo", "&Novo",
      fifth ? "Gravar e inserir um registro" : "Grava e insere um novo registro");
  B_Grava = ToolBar1->AddButton("B_Grava", "&Grava",
                                fifth ? "Gravar e fechar a tela" : "Grava e fecha a tela");
  if (fifth) ToolBar1->AddSeparator("Template_Separator2", 4);
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", fifth ? "Fechar a janela" : "Fechar a tela");
  // The lambdas call virtual methods, so a descendant's override is what a click runs.
  B_Novo->OnClick = [this] { B_NovoClick(); };
  B_Grava->OnClick = [this] { B_GravaClick(); };
  B_Sair->OnClick = [this] { B_SairClick(); };

  PopupMenu1 = new ui::PopupMenu("PopupMenu1", this);
  // The menu entries click the buttons instead of calling the handlers, which keeps shortcut and
  // button on one path.
  Novo1 =
      PopupMenu1->Add("Novo1", "&Novo", QKeySequence(Qt::Key_Insert), [this] { B_Novo->Click(); });
  Grava1 = PopupMenu1->Add("Grava1", "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S),
                           [this] { B_Grava->Click(); });
  PopupMenu1->AddSeparator("N1");
  Sair1 =
      PopupMenu1->Add("Sair1", "&Sair", QKeySequence(Qt::Key_Escape), [this] { B_Sair->Click(); });
  Popup = PopupMenu1;
  PopupMenu2 = new ui::PopupMenu("PopupMenu2", this);
  // The entries of PopupMenu2 get no action here; a descendant with a sub-grid supplies it.
  Adiciona1 = PopupMenu2->Add("Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert));
  Modifica1 = PopupMenu2->Add(
      "Modifica1", "&Modifica",
      fifth ? QKeySequence(Qt::Key_Return) : QKeySequence(Qt::ALT | Qt::Key_Return));
  Exclui1 = PopupMenu2->Add("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));

  KeyPreview = true;
  // The handlers are hooked here and run later because a virtual call inside the constructor would
  // not reach a descendant's override.
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnActivate = [this] { FormActivate(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  OnKeyPress = [this](QWidget* sender, QChar& key) { FormKeyPress(sender, key); };
}

void DetailFormBase::FormCreate() {
  // Both callbacks are replaced here, so one assigned before FormCreate runs is lost.
  OnCommit = [](bool) {};
  OnCancel = [] {};
  if (generation_ == Generation::Second) {
    SavedObjectsCount = 0;
  } else {
    // The control active at creation becomes the one FormShow focuses. The second generation sets
    // none here, and FormShow does nothing while it is null.
    FirstTabField = ActiveControl();
  }
}

void DetailFormBase::FormShow() {
  if (FirstTabField == nullptr || !FirstTabField->isEnabled() ||
      FirstTabField->focusPolicy() == Qt::NoFocus) {
    return;
  }
  FirstTabField->setFocus(Qt::OtherFocusReason);
}

void DetailFormBase::LeRestricoes(data::Query& MTable) {
  // The qualifier is needed because the member of the same name hides the free function.
  const Restricoes r = kapro::LeRestricoes(MTable.Connection());
  NO_Insert = r.NO_Insert;
  NO_Update = r.NO_Update;
  NO_Delete = r.NO_Delete;
}

void DetailFormBase::Restaura() {
  // Entry 0 carries the show handler and no control. Grids are tested before the general widget
  // case because their ReadOnly was saved, not their Enabled.
  for (int i = 0; i < SavedObjectsCount && i < static_cast<int>(SavedObjects.size()); ++i) {
    TSavedObject& saved = SavedObjects[i];
    if (i == 0) {
      OnShow = saved.OnShow;
    } else if (saved.SavedClass == "TDBGrid") {
      ui::AsComponent(saved.SavedObject)->SetReadOnly(saved.ReadOnly);
    } else if (auto* action = qobject_cast<QAction*>(saved.SavedObject)) {
      action->setEnabled(saved.Enabled);
    } else if (auto* widget = qobject_cast<QWidget*>(saved.SavedObject)) {
      widget->setEnabled(saved.Enabled);
    }
  }
}

void DetailFormBase::CancelaPendente() {
  if (MainTable != nullptr &&
      (MainTable->State() == DataSetState::Insert || MainTable->State() == DataSetState::Edit)) {
    MainTable->Cancel();
  }
}

void DetailFormBase::NovoRegistro(data::Query& MTable) {
  if (generation_ == Generation::Fifth) MainTable = &MTable;
  LeRestricoes(MTable);
  // The restore must come before the list is emptied, or controls disabled by an earlier read-only
  // showing would stay disabled.
  Restaura();
  SavedObjectsCount = 0;
  SavedObjects.clear();
  MainTable = &MTable;
  SaveObjectsNow = false;
  Novo();
  ShowModal();
  CancelaPendente();
}

void DetailFormBase::AlteraRegistro(data::Query& MTable) {
  MainTable = &MTable;
  LeRestricoes(MTable);
  // A read-only showing empties OnShow; the saved copy brings it back when the form is opened
  // again.
  if (!OnShow && !SavedObjects.empty()) OnShow = SavedObjects[0].OnShow;
  // This only requests read-only mode. FormActivate carries it out, so the flag must be set before
  // ShowModal.
  SaveObjectsNow = NO_Update;
  Altera();
  ShowModal();
  CancelaPendente();
}

void DetailFormBase::ConsultaRegistro(data::Query& MTable) {
  MainTable = &MTable;
  const bool before[] = {B_Grava->isEnabled(), B_Novo->isEnabled(), Grava1->isEnabled(),
                         Novo1->isEnabled()};
  B_Grava->setEnabled(false);
  B_Novo->setEnabled(false);
  Grava1->setEnabled(false);
  Novo1->setEnabled(false);
  // The destructor gives the controls back even if ShowModal throws. The fifth generation returns
  // each to its earlier state; the second enables all four, even one that was disabled before.
  struct Restore {
    DetailFormBase* f;
    const bool* before;
    ~Restore() {
      const bool fifth = f->generation_ == Generation::Fifth;
      f->B_Grava->setEnabled(!fifth || before[0]);
      f->B_Novo->setEnabled(!fifth || before[1]);
      f->Grava1->setEnabled(!fifth || before[2]);
      f->Novo1->setEnabled(!fifth || before[3]);
    }
  } restore{this, before};
  ShowModal();
}

void DetailFormBase::Exclui(data::Query& MTable, bool ask, ModalResult answer) {
  if (ask)
    answer = ui::MessageDlg(Mensagem(kIDS_0), ui::MsgDlgType::Confirmation,
                            {ModalResult::Yes, ModalResult::No});
  if (answer != ModalResult::Yes) return;
  MainTable = &MTable;
  // If the deletion fails, Cancela drops it from the cached updates.
  Transacao([this] { MainTable->Delete(); }, true, [this] { Cancela(); });
}

void DetailFormBase::Novo() {
  MainTable->Insert();
}
void DetailFormBase::Altera() {
  // Edit is called only from Browse, so a record being inserted stays an insertion. Grava also
  // uses this method as its undo step, to reopen the record after a failed save.
  if (MainTable->State() == DataSetState::Browse) MainTable->Edit();
}
void DetailFormBase::Cancela() {
  MainTable->CancelUpdates();
}

void DetailFormBase::Grava() {
  // The second generation runs the exit step here; the fifth has already done so in its button and
  // close handlers.
  if (generation_ == Generation::Second) ExecutaOnExit();
  Transacao(
      [this] {
        // A record that is already posted skips Post, and its cached updates are still applied by
        // Transacao.
        if (MainTable->State() == DataSetState::Insert ||
            MainTable->State() == DataSetState::Edit) {
          MainTable->Post();
        }
      },
      false, [this] { Altera(); });
}

void DetailFormBase::Transacao(const std::function<void()>& change, bool deleting,
                               const std::function<void()>& undo) {
  // A transaction the caller opened is joined: a save commits only its own, so the caller's action
  // stays one; a failure rolls the whole action back.
  db::Connection& db = MainTable->CheckedConnection();
  const bool own = !db.InTransaction();
  if (own) db.StartTransaction();
  try {
    change();
    if (MainTable->CachedUpdates()) MainTable->ApplyUpdates();
    // OnCommit runs after the updates are sent and before the commit, so an exception in it undoes
    // the record's changes as well.
    if (OnCommit) OnCommit(deleting);
    if (own && db.InTransaction()) db.Commit();
  } catch (...) {
    // The rollback precedes the undo step, and the rethrow stops the caller: after a failed save
    // B_GravaClick never reaches Close.
    if (db.InTransaction()) db.Rollback();
    undo();
    throw;
  }
  // The cache is cleared only after success, so a failed save keeps its updates.
  if (MainTable->CachedUpdates()) MainTable->CommitUpdates();
}

void DetailFormBase::ExecutaOnExit() {
  QWidget* focused = ActiveControl();
  auto* edit = dynamic_cast<ui::DBEdit*>(focused);
  // The second generation acts only on a DBEdit; the fifth also takes the focus off other
  // controls.
  if (generation_ == Generation::Second && edit == nullptr) return;
  std::function<void()> handler;
  if (edit != nullptr) {
    // The typed text must reach the field before the code check and the exit handler read it.
    edit->UpdateRecord();
    edit->CheckTypedCode();
    // The handler is detached so that removing the focus below cannot run it too; it is then
    // called once explicitly.
    handler = std::exchange(edit->OnExit, nullptr);
  }
  struct GiveBack {
    ui::DBEdit* edit;
    QWidget* focused;
    std::function<void()>& handler;
    // Handler and focus are returned even when the handler throws, leaving the user on the refused
    // field with its exit step intact.
    ~GiveBack() {
      if (edit != nullptr) edit->OnExit = handler;
      if (focused != nullptr && focused->isEnabled() && focused->focusPolicy() != Qt::NoFocus) {
        focused->setFocus(Qt::OtherFocusReason);
      }
    }
  } giveBack{edit, focused, handler};
  SetActiveControl(nullptr);
  if (handler) handler();
}

void DetailFormBase::FormActivate() {
  if (!SaveObjectsNow) return;
  raise();
  // A second read-only showing keeps the states saved by the first one.
  const bool alreadySaved = SavedObjectsCount > 0;
  // On a second showing the controls are already disabled; saving them again would record that as
  // their normal state, and Restaura could no longer enable them.
  if (!alreadySaved) {
    SavedObjects.assign(1, TSavedObject{});
    SavedObjects[0].OnShow = OnShow;
  }
  OnShow = nullptr;
  SavedObjectsCount = std::max(SavedObjectsCount, 1);
  for (QObject* o : findChildren<QObject*>()) {
    const std::string_view cls = ui::ClassNameOf(o);
    TSavedObject entry;
    entry.SavedObject = o;
    entry.SavedClass = std::string(cls);
    // The close button and its menu entry are left out so that the user can still leave the form.
    if ((cls == "TSpeedButton" && o != B_Sair) || (cls == "TMenuItem" && o != Sair1)) {
      auto* action = qobject_cast<QAction*>(o);
      auto* widget = qobject_cast<QWidget*>(o);
      entry.Enabled = action != nullptr ? action->isEnabled() : widget->isEnabled();
      if (action != nullptr) action->setEnabled(false);
      if (widget != nullptr) widget->setEnabled(false);
    } else if (cls == "TDBGrid") {
      entry.ReadOnly = ui::AsComponent(o)->ReadOnly();
      ui::AsComponent(o)->SetReadOnly(true);
    } else {
      continue;
    }
    if (!alreadySaved) {
      SavedObjects.push_back(entry);
      ++SavedObjectsCount;
    }
  }
  // Clearing the flag keeps later activations of the same showing from repeating the pass.
  SaveObjectsNow = false;
}

void DetailFormBase::FormClose(ui::CloseAction& action) {
  if (generation_ == Generation::Fifth && MainTable != nullptr &&
      (MainTable->State() == DataSetState::Insert || MainTable->State() == DataSetState::Edit)) {
    // Text still in the focused edit must reach the record first, or the test for changes below
    // would miss it.
    ExecutaOnExit();
  }
  // The question is asked only for cached updates and for users who may change records.
  if (MainTable == nullptr || NO_Update || !MainTable->CachedUpdates()) return;
  if (!MainTable->UpdatesPending() && !RegistroAlterado(MainTable)) return;
  switch (ui::MessageDlg(Mensagem(kIDS_1), ui::MsgDlgType::Confirmation,
                         {ModalResult::Yes, ModalResult::No, ModalResult::Cancel})) {
    case ModalResult::Yes:
      Grava();
      break;
    case ModalResult::No:
      Cancela();
      break;
    default:
      // Cancel keeps the form open with its changes untouched.
      action = ui::CloseAction::caNone;
  }
}

void DetailFormBase::FormKeyPress(QWidget* sender, QChar& key) {
  ApplyEnterRule(*this, sender, key, kEnterGridsMemos);
}

void DetailFormBase::B_NovoClick() {
  if (generation_ == Generation::Fifth) ExecutaOnExit();
  // An exception in Grava skips the lines below, so no new record is started over an unsaved one.
  Grava();
  Novo();
  // Running the show handler again prepares the form for the new record, as on opening; FormShow
  // puts the focus back on the first field.
  if (OnShow) OnShow();
}

void DetailFormBase::B_GravaClick() {
  if (generation_ == Generation::Fifth) ExecutaOnExit();
  Grava();
  Close();
}

}  // namespace kapro
