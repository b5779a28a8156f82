/*
 * Builds pop-up menus whose items run their action through the form. Choosing an item looks up the
 * form from the item's parent and hands Click to its RunAction; where no form is found, nothing
 * runs. A menu keeps its items in the order added, and FindShortCut searches them by key.
 */
#include "platform/ui/menu.h"

#include "platform/ui/form.h"

namespace kapro::ui {

MenuItem::MenuItem(const std::string& name, const std::string& caption, QObject* parent)
    : QAction(QString::fromStdString(caption), parent) {
  setObjectName(QString::fromStdString(name));
  connect(this, &QAction::triggered, this, [this] {
    if (Form* f = FormOf(QAction::parent())) {
      f->RunAction([this] { Click(); });
    }
  });
}

void MenuItem::SetShortCut(const QKeySequence& shortCut) {
  shortCut_ = shortCut;
  // Shown in the menu only; the form dispatches the key itself.
  setShortcut(shortCut);
  setShortcutContext(Qt::WidgetShortcut);
}

void MenuItem::Click() {
  if (isEnabled() && OnClick) OnClick();
}

PopupMenu::PopupMenu(const std::string& name, QWidget* parent) : QMenu(parent) {
  setObjectName(QString::fromStdString(name));
}

MenuItem* PopupMenu::Add(const std::string& name, const std::string& caption,
                         const QKeySequence& shortCut, std::function<void()> onClick) {
  // The menu is the item's parent: it owns the item and is where the form lookup starts.
  auto* item = new MenuItem(name, caption, this);
  item->SetShortCut(shortCut);
  item->OnClick = std::move(onClick);
  addAction(item);
  items_.push_back(item);
  return item;
}

void PopupMenu::AddSeparator(const std::string& name) {
  QAction* separator = addSeparator();
  separator->setObjectName(QString::fromStdString(name));
}

MenuItem* PopupMenu::FindShortCut(const QKeySequence& pressed) const {
  for (MenuItem* item : items_) {
    // A disabled item is passed over, so a later enabled one with the same keys can still answer;
    // an item without keys never matches.
    if (!item->ShortCut().isEmpty() && item->ShortCut() == pressed && item->isEnabled()) {
      return item;
    }
  }
  return nullptr;
}

}  // namespace kapro::ui
