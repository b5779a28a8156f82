#pragma once
// Declared layouts: a form states its controls as rows, columns, caption-and-control lines,
// group boxes and tab pages, in the order they read, and the kit places them with Qt
// layouts. Controls keep their names; sizes come from the form's design (characters or
// pixels) and never go below what a control needs to show its text whole.
//
//   ui::Lay(Client(), ui::Column({
//       ui::Fields({{"Label1", "Data Remessa", {ui::Chars(dataEdit, 10)}},
//                   {"Label2", "Conta Corrente", {ui::Chars(contaEdit, 12), ui::Grow(nome)}}}),
//       ui::Grow(grid),
//   }));
#include <QLayout>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/data/data_source.h"
#include "platform/ui/db_controls.h"

class QAbstractButton;

namespace kapro::ui {

// One entry of a row or column: a control, a nested layout, or spare space.
struct Item {
  Item(QWidget* control) : widget(control) {}  // NOLINT: controls are items
  Item(QLayout* box) : layout(box) {}          // NOLINT: so are nested boxes
  QWidget* widget = nullptr;
  QLayout* layout = nullptr;
  int stretch = 0;  // share of the spare room (0: its own size)
  bool space = false;
};

// The item takes a share of the room left over.
Item Grow(Item item, int factor = 1);
// Spare room that pushes the items after it to the far end.
Item Stretch();

// Controls left to right / top to bottom.
QLayout* Row(std::initializer_list<Item> items);
QLayout* Column(std::initializer_list<Item> items);

// One line of a caption-and-controls table: the caption (a label made here with its name
// and text, or any control such as a radio button) and the controls right of it.
struct Field {
  Field(std::string labelName, std::string caption, std::vector<Item> controls)
      : labelName(std::move(labelName)),
        caption(std::move(caption)),
        controls(std::move(controls)) {}
  Field(QWidget* head, std::vector<Item> controls) : head(head), controls(std::move(controls)) {}
  std::string labelName, caption;
  QWidget* head = nullptr;
  std::vector<Item> controls;
};
// Captions in one column, their controls aligned in the next. A caption made here is the
// buddy of its first control (its "&" key focuses it).
QLayout* Fields(std::initializer_list<Field> lines);

// Gives `host` (a form's client area, a panel, a group box, a tab page) its layout, with a
// small margin inside its edges; returns the host, so a group or a page can stand as an item
// of its parent's layout.
void SetLayout(QWidget* host, QLayout* layout);
template <class W>
W* Lay(W* host, QLayout* layout) {
  SetLayout(host, layout);
  return host;
}

// A caption label as an item of a row.
Label* Caption(const std::string& name, const std::string& caption);

// Sizes. Widths in characters fit that many digits of the control's font plus its frame;
// widths in pixels come from a design. Both are minimums: a control never gets narrower
// than its own text needs.
template <class W>
W* Chars(W* control, int characters) {
  SetChars(control, characters);
  return control;
}
void SetChars(QWidget* control, int characters);
template <class W>
W* Pixels(W* control, int width, int height = 0) {
  SetPixels(control, width, height);
  return control;
}
void SetPixels(QWidget* control, int width, int height);

// Data-aware controls made for a declaration, bound to a field of `source`.
struct Binder {
  data::DataSource* source;
  DBEdit* Edit(const std::string& name, const std::string& field,
               const ComponentClass& kind = cls::TDBEdit) const;
  DBText* Text(const std::string& name, const std::string& field) const;
};

// The faces of small buttons: the lookup's ellipsis or magnifier, the clear cross.
enum class Glyph { Ellipsis, Search, Clear };
void SetGlyph(QAbstractButton* button, Glyph glyph);

// Controls of the shown `window` whose caption or text it cuts at its present size (narrower
// or lower than the control needs), by name, once pending layout changes are made; empty
// when every visible control shows whole.
std::vector<std::string> CutControls(QWidget* window);

}  // namespace kapro::ui
