/*
 * Decides what a press of Enter does to the focused widget. ApplyEnterRule first moves the grid's
 * current cell, then tests the exempt classes; a key that is not exempt is blanked and becomes a
 * focus move.
 */
#include "framework/forms/enter_rule.h"

#include <QAbstractItemView>
#include <algorithm>

#include "platform/ui/form.h"

namespace kapro {

const EnterRule kEnterGrids{true, {"TCustomDBGrid"}};
const EnterRule kEnterGridsMemos{true, {"TCustomDBGrid", "TCustomMemo", "TcxDBMemo"}};
const EnterRule kEnterGridsMemosCxGrid{
    true, {"TCustomDBGrid", "TCustomMemo", "TcxDBMemo", "TcxGridSite"}};
const EnterRule kEnterAlwaysNext{false, {}};

namespace {
void StepColumn(QAbstractItemView* grid) {
  QAbstractItemModel* model = grid->model();
  if (model == nullptr || model->columnCount() == 0) return;
  const QModelIndex current = grid->currentIndex();
  const int row = current.isValid() ? current.row() : 0;
  // With three columns, column 1 leads to 2 and column 2 back to 0, in the same row; without a
  // current cell the step lands on row 0, column 0.
  const int next =
      current.isValid() && current.column() + 1 < model->columnCount() ? current.column() + 1 : 0;
  grid->setCurrentIndex(model->index(row, next));
}
}  // namespace

void ApplyEnterRule(ui::Form& form, QWidget* focused, QChar& key, const EnterRule& rule) {
  if (key != QChar(13)) return;
  // The step comes before the exemption test, so a grid that is also exempt moves its cell and
  // still receives the key.
  if (rule.gridStep && ui::IsA(focused, "TCustomDBGrid")) {
    if (auto* grid = dynamic_cast<QAbstractItemView*>(focused)) StepColumn(grid);
  }
  const bool exempt = std::any_of(rule.exempt.begin(), rule.exempt.end(),
                                  [focused](std::string_view c) { return ui::IsA(focused, c); });
  if (exempt) return;
  key = QChar();
  form.SelectNext();
}

}  // namespace kapro
