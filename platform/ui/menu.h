#pragma once
// Pop-up menus and their items. An item's shortcut acts while its menu is the pop-up menu
// of the focused control, of one of its parents or of the form.
#include <QAction>
#include <QMenu>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/component.h"

namespace kapro::ui {

class MenuItem : public QAction, public Component {
 public:
  MenuItem(const std::string& name, const std::string& caption, QObject* parent);
  const ComponentClass& Class() const override { return cls::TMenuItem; }

  std::function<void()> OnClick;
  void SetShortCut(const QKeySequence& shortCut);
  QKeySequence ShortCut() const { return shortCut_; }
  // Runs OnClick while the item is enabled.
  void Click();

 private:
  QKeySequence shortCut_;
};

class PopupMenu : public QMenu, public Component {
 public:
  PopupMenu(const std::string& name, QWidget* parent);
  const ComponentClass& Class() const override { return cls::TPopupMenu; }

  MenuItem* Add(const std::string& name, const std::string& caption,
                const QKeySequence& shortCut = {}, std::function<void()> onClick = {});
  void AddSeparator(const std::string& name);
  const std::vector<MenuItem*>& Items() const { return items_; }
  // The enabled item with this shortcut, or null.
  MenuItem* FindShortCut(const QKeySequence& pressed) const;

 private:
  std::vector<MenuItem*> items_;
};

}  // namespace kapro::ui
