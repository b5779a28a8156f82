#pragma once
// Enter acts as Tab in every base form: in a data grid it steps to the next column (back to
// the first after the last); in the classes a form exempts it is left to the control;
// elsewhere it is discarded and the focus moves on.
#include <QChar>
#include <string_view>
#include <vector>

class QWidget;

namespace kapro {
namespace ui {
class Form;
}

struct EnterRule {
  bool gridStep = true;
  // Classes (is-a) that receive the Enter key themselves.
  std::vector<std::string_view> exempt;
};

// The rules of the base forms.
extern const EnterRule kEnterGrids;             // data grids keep Enter
extern const EnterRule kEnterGridsMemos;        // data grids and memos
extern const EnterRule kEnterGridsMemosCxGrid;  // also the inner control of the grid pack
extern const EnterRule kEnterAlwaysNext;        // no grid step, nothing exempt

void ApplyEnterRule(ui::Form& form, QWidget* focused, QChar& key, const EnterRule& rule);

}  // namespace kapro
