#pragma once
// The filter panel above a list grid: its search button asks the form for the query's
// parameters (OnParam) and reloads the list; its clear button empties the filter's editors.
#include <functional>
#include <string>

class QBoxLayout;
class QLayout;

#include "platform/data/dataset.h"
#include "platform/ui/controls.h"

namespace kapro {

class TkqFiltro : public ui::Panel {
 public:
  TkqFiltro(const std::string& name, QWidget* parent);
  const ui::ComponentClass& Class() const override;

  struct TQuorvane {
    std::string HintButton;
    data::DataSet* MainTable = nullptr;
    bool SearchChace = false;
    std::string MsgNotFound = "<...>";
    bool ShowMessage = false;
  } QuorvaneOptions;
  std::function<void(QObject* sender)> OnParam;

  // The filter's fields, right of its search and clear buttons; they stay children of the
  // panel, so clearing finds them.
  void Lay(QLayout* fields);
  void SetHintButton(const std::string& hint);
  virtual void Param(QObject* sender);
  void Clear(QObject* sender);

 private:
  ui::Panel* Panel;
  ui::SpeedButton* Button;
  ui::SpeedButton* BtnClear;
  QBoxLayout* box_;
};

}  // namespace kapro
