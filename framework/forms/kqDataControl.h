#pragma once
// Turns a list form's New, Change and Delete buttons and its detail form's Save and
// Save-and-new buttons into insert, edit, delete and post operations on the list's client
// data set, with one modal detail form created on first use and reused afterwards.
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "platform/data/client_dataset.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace kapro {

class TkqDataControl : public QObject, public ui::Component {
 public:
  TkqDataControl(const std::string& name, ui::Form* listForm);
  ~TkqDataControl() override;
  const ui::ComponentClass& Class() const override;

  data::ClientDataSet* MainTable = nullptr;
  // The connection the deletions run their transaction on.
  db::Connection* DBXConnection = nullptr;
  // Creates the detail form (with the given parent).
  std::function<ui::Form*(QWidget* parent)> FormDetail;
  void SetButtonInsert(ui::SpeedButton* button);
  void SetButtonEdit(ui::SpeedButton* button);
  void SetButtonDelete(ui::SpeedButton* button);
  // Controls of the detail form, by component name; bound when the form is created.
  std::string ButtonPost, ButtonPostInsert, FirstTabField;

  void Insert(bool ShowFormDetail);
  void Edit();
  void Delete();
  void Post();
  void CreateFormDetail();
  void OpenDataSet();
  void FirstFucus();
  ui::Form* Detail() const { return detail_; }

 private:
  // Keeps the button's handler and installs `bound`, which receives the kept one.
  void Bind(ui::SpeedButton* button, std::function<void(const std::function<void()>&)> bound);
  bool Editing() const;
  ui::Form* listForm_;
  QPointer<ui::Form> detail_;  // a child of the list form: it may go first
  std::function<void(ui::CloseAction&)> detailClose_;
};

}  // namespace kapro
