#pragma once
// The toolbar skeleton every form of the system starts from: a white strip at the top with
// the tool bar, and the client area below it where a form puts its own controls.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace kapro {

class TF_Global_Form : public ui::Form {
 public:
  explicit TF_Global_Form(QWidget* owner = nullptr);

  ui::Panel* Panel_ToolBar;
  ui::Bevel* Bevel_Panel;
  ui::Panel* Panel_TopToolBar;
  ui::ToolBar* ToolBar1;

  // Where descendants add their controls (below the toolbar strip).
  QWidget* Client() const { return client_; }

  virtual void B_SairClick();

 protected:
  // The client area scrolls below the tool bar when it does not fit the screen.
  QWidget* ScrolledPart() const override { return client_; }

 private:
  QWidget* client_;
};

}  // namespace kapro
