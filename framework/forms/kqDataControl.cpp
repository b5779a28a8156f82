/*
 * Connects the buttons of a list form and its detail form to one client data set. Each button
 * keeps the handler it had, which runs before or after the data operation depending on the button.
 * CreateFormDetail builds and wires the detail form once, then shows it modally, so Insert(true)
 * and Edit return only after it has closed. MainTable must be set before the operations are used,
 * and FormDetail before the form is first shown.
 */
#include "framework/forms/kqDataControl.h"

#include "core/exceptions.h"

namespace kapro {

namespace {
const ui::ComponentClass kTkqDataControl{"TkqDataControl", &ui::cls::TComponent};
}

TkqDataControl::TkqDataControl(const std::string& name, ui::Form* listForm)
    : QObject(listForm), listForm_(listForm) {
  setObjectName(QString::fromStdString(name));
}

// The QPointer reads null once the list form has destroyed the detail form, and deleting null does
// nothing.
TkqDataControl::~TkqDataControl() {
  delete detail_;
}

const ui::ComponentClass& TkqDataControl::Class() const {
  return kTkqDataControl;
}

bool TkqDataControl::Editing() const {
  return MainTable != nullptr && (MainTable->State() == data::DataSetState::Insert ||
                                  MainTable->State() == data::DataSetState::Edit);
}

void TkqDataControl::Bind(ui::SpeedButton* button,
                          std::function<void(const std::function<void()>&)> bound) {
  // Copies the handler present at this moment: one assigned to the button later replaces the
  // binding, and a second Bind wraps the first.
  std::function<void()> kept = button->OnClick;
  button->OnClick = [kept, bound] { bound(kept); };
}

void TkqDataControl::SetButtonInsert(ui::SpeedButton* button) {
  Bind(button, [this](const std::function<void()>& kept) {
    // The kept handler comes first here because Insert blocks while the detail form is open; for
    // edit and delete it follows the operation, even when the user declined the deletion.
    if (kept) kept();
    Insert(true);
  });
}

void TkqDataControl::SetButtonEdit(ui::SpeedButton* button) {
  Bind(button, [this](const std::function<void()>& kept) {
    Edit();
    if (kept) kept();
  });
}

void TkqDataControl::SetButtonDelete(ui::SpeedButton* button) {
  Bind(button, [this](const std::function<void()>& kept) {
    Delete();
    if (kept) kept();
  });
}

void TkqDataControl::OpenDataSet() {
  if (!MainTable->Active()) MainTable->Open();
}

void TkqDataControl::Insert(bool ShowFormDetail) {
  OpenDataSet();
  MainTable->Insert();
  if (ShowFormDetail) CreateFormDetail();
  FirstFucus();
}

void TkqDataControl::Edit() {
  // Shows the form without starting an edit itself; Post and the closing question later rely on
  // Editing() to see whether there is something to save.
  if (MainTable->Active() && !MainTable->IsEmpty()) CreateFormDetail();
}

void TkqDataControl::Delete() {
  if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes) {
    return;
  }
  // DBXConnection must be set by the time a deletion is confirmed.
  db::Connection& conn = *DBXConnection;
  conn.StartTransaction();
  try {
    MainTable->Delete();
    MainTable->ApplyUpdates(-1);
    conn.Commit();
  } catch (...) {
    // The rollback undoes the database side and CancelUpdates the data set's pending changes, so
    // both agree again before the exception travels on.
    conn.Rollback();
    MainTable->CancelUpdates();
    throw;
  }
}

void TkqDataControl::Post() {
  // Outside insert and edit state this does nothing, so callers may post without checking first.
  if (!Editing()) return;
  MainTable->Post();
  MainTable->ApplyUpdates(-1);
}

void TkqDataControl::FirstFucus() {
  if (FirstTabField.empty() || detail_ == nullptr || detail_->ActiveControl() == nullptr) return;
  if (auto* w = detail_->findChild<QWidget*>(QString::fromStdString(FirstTabField))) {
    detail_->SetActiveControl(w);
  }
}

void TkqDataControl::CreateFormDetail() {
  if (detail_ == nullptr) {
    if (!FormDetail) throw Exception("FormDetail não informado");
    detail_ = FormDetail(listForm_);
    if (auto* post = detail_->findChild<ui::SpeedButton*>(QString::fromStdString(ButtonPost))) {
      Bind(post, [this](const std::function<void()>& kept) {
        if (kept) kept();
        // Posting before closing ends the edit state, so the close handler finds nothing to ask
        // about.
        Post();
        detail_->Close();
      });
    }
    if (auto* postInsert =
            detail_->findChild<ui::SpeedButton*>(QString::fromStdString(ButtonPostInsert))) {
      Bind(postInsert, [this](const std::function<void()>& kept) {
        if (Editing()) Post();
        // False keeps the form already on screen and merely starts the next record; the kept
        // handler then runs with that new record current.
        Insert(false);
        if (kept) kept();
      });
    }
    FirstFucus();
    // Saved before being replaced; it runs after the question and receives the action, which is
    // caNone if the user chose to cancel.
    detailClose_ = detail_->OnClose;
    detail_->OnClose = [this](ui::CloseAction& action) {
      if (Editing()) {
        switch (
            ui::MessageDlg("Deseja gravar os dados alterados ?", ui::MsgDlgType::Confirmation,
                           {ui::ModalResult::Yes, ui::ModalResult::No, ui::ModalResult::Cancel})) {
          case ui::ModalResult::Yes:
            Post();
            break;
          case ui::ModalResult::No:
            MainTable->Cancel();
            break;
          default:
            action = ui::CloseAction::caNone;
        }
      }
      if (detailClose_) detailClose_(action);
    };
  } else {
    // A reused form is already wired; binding its buttons again would run the operations twice.
    FirstFucus();
  }
  detail_->ShowModal();
  detail_->Close();
}

}  // namespace kapro
