/*
 * Turns declared rows, columns and caption lines into nested Qt layouts, sizes controls and finds
 * those whose text does not fit. Row, Column and Fields pass their items through Add, which puts
 * each control, nested layout or stretch into a box; SetLayout then hangs the outermost layout on
 * its host. Controls made here have no parent until that call. SetChars, SetPixels and SetGlyph
 * set minimum sizes, and CutControls checks the laid-out window against the sizes the controls
 * really got.
 */
#include "platform/ui/layout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>

namespace kapro::ui {

namespace {

void Add(QBoxLayout* box, const Item& item) {
  if (item.space) {
    // Stretch leaves the factor at 0, so spare space counts as 1 unless Grow raised it:
    // Grow(Stretch(), 3) gives 3.
    box->addStretch(std::max(item.stretch, 1));
  } else if (item.widget != nullptr) {
    box->addWidget(item.widget, item.stretch);
  } else if (item.layout != nullptr) {
    box->addLayout(item.layout, item.stretch);
  }
}

QLayout* Box(QBoxLayout* box, std::initializer_list<Item> items) {
  // Nested boxes have no margins of their own, so they line up with their neighbours; SetLayout
  // gives the outermost one its 6 pixels afterwards.
  box->setContentsMargins(0, 0, 0, 0);
  for (const Item& item : items) Add(box, item);
  return box;
}

// Room a control's frame, margins and buttons take beside its text.
int Chrome(const QWidget* control) {
  if (qobject_cast<const QComboBox*>(control) != nullptr) return 34;
  if (qobject_cast<const QLineEdit*>(control) != nullptr) return 12;
  return 0;
}

QIcon Painted(Glyph glyph) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 2, Qt::SolidLine, Qt::RoundCap));
  if (glyph == Glyph::Search) {
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
  } else {
    p.setPen(QPen(QColor(160, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
  }
  return QIcon(pixmap);
}

// Whether the control, at its present size, cuts what it shows.
bool Cut(QWidget* w) {
  const QFontMetrics fm = w->fontMetrics();
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->text().isEmpty()) return false;
    // A wrapped label runs out of height, not width, so it is measured by the height its text
    // takes at the present width.
    if (label->wordWrap()) return label->heightForWidth(label->width()) > label->height();
    return label->sizeHint().width() > label->width();
  }
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    // A button with neither text nor icon counts as cut, as its face shows nothing.
    if (button->text().isEmpty() && button->icon().isNull()) return true;
    return button->sizeHint().width() > button->width() ||
           button->minimumSizeHint().height() > button->height();
  }
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    // The text's room as the edit paints it: inside the frame and the text margins, less
    // the two-pixel margin each side.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    const QRect room = edit->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                           .marginsRemoved(edit->textMargins());
    return fm.horizontalAdvance(edit->text()) > room.width() - 4 ||
           edit->minimumSizeHint().height() > edit->height();
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    return fm.horizontalAdvance(combo->currentText()) > field.width();
  }
  return false;
}

}  // namespace

Item Grow(Item item, int factor) {
  item.stretch = factor;
  return item;
}

Item Stretch() {
  // The cast picks the control constructor; a bare nullptr would fit both constructors of Item.
  Item item(static_cast<QWidget*>(nullptr));
  item.space = true;
  return item;
}

QLayout* Row(std::initializer_list<Item> items) {
  return Box(new QHBoxLayout, items);
}

QLayout* Column(std::initializer_list<Item> items) {
  return Box(new QVBoxLayout, items);
}

QLayout* Fields(std::initializer_list<Field> lines) {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnStretch(1, 1);
  int row = 0;
  for (const Field& line : lines) {
    QWidget* head = line.head;
    if (head == nullptr && !line.labelName.empty()) head = Caption(line.labelName, line.caption);
    if (head != nullptr) grid->addWidget(head, row, 0);
    auto* controls = new QHBoxLayout;
    bool grows = false;
    for (const Item& item : line.controls) {
      Add(controls, item);
      grows = grows || item.stretch > 0 || item.space;
    }
    // Without a growing item the spare width goes behind the controls, which stay at the left: a
    // line with one fixed edit gets this stretch, an edit followed by a Grow item does not.
    if (!grows) controls->addStretch(1);
    grid->addLayout(controls, row++, 1);
    // Null for a head that is no QLabel, such as a radio button, and for a line without a head;
    // neither gets a buddy.
    auto* label = qobject_cast<QLabel*>(head);
    if (label != nullptr && !line.controls.empty() && line.controls.front().widget != nullptr)
      label->setBuddy(line.controls.front().widget);
  }
  return grid;
}

void SetLayout(QWidget* host, QLayout* layout) {
  layout->setContentsMargins(6, 6, 6, 6);
  // Makes the host the parent, and so the owner, of the controls in the layout. Qt refuses a
  // second layout on a host that already has one.
  host->setLayout(layout);
}

Label* Caption(const std::string& name, const std::string& caption) {
  return new Label(name, caption, nullptr);
}

void SetChars(QWidget* control, int characters) {
  // With digits 7 pixels wide, 10 characters ask for 70 + 12 = 82 pixels in a line edit and 70 +
  // 34 = 104 in a combo box.
  const int width =
      control->fontMetrics().horizontalAdvance(QString(characters, QChar('0'))) + Chrome(control);
  // A label keeps room for a longer text; an editor scrolls its text.
  if (auto* label = dynamic_cast<Label*>(control)) {
    label->SetMinimumTextWidth(width);
  } else {
    control->setMinimumWidth(width);
  }
}

void SetPixels(QWidget* control, int width, int height) {
  // A design width below the control's own minimum is raised to it: 40 against a hint of 55 gives
  // 55. Zero or less leaves the width alone.
  if (width > 0) control->setMinimumWidth(std::max(width, control->minimumSizeHint().width()));
  if (height > 0) control->setMinimumHeight(height);
}

DBEdit* Binder::Edit(const std::string& name, const std::string& field,
                     const ComponentClass& kind) const {
  auto* edit = new DBEdit(name, nullptr, kind);
  edit->SetDataSource(source);
  edit->SetDataField(field);
  return edit;
}

DBText* Binder::Text(const std::string& name, const std::string& field) const {
  auto* text = new DBText(name, nullptr);
  text->SetDataSource(source);
  text->SetDataField(field);
  return text;
}

void SetGlyph(QAbstractButton* button, Glyph glyph) {
  if (glyph == Glyph::Ellipsis) {
    button->setText("...");
  } else {
    button->setIcon(Painted(glyph));
  }
  // Measured after the face is set, since the hint depends on it.
  button->setMinimumWidth(std::max(button->sizeHint().width(), 24));
}

std::vector<std::string> CutControls(QWidget* window) {
  // A change of a text lays its box out again, and that box its parent's: settle them all.
  for (int pass = 0; pass < 8; ++pass)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  std::vector<std::string> cut;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // Widgets that are no components, such as the inner parts of Qt's own controls, are passed
    // over, and so are controls on a hidden page.
    if (AsComponent(w) != nullptr && w->isVisibleTo(window) && Cut(w))
      cut.push_back(w->objectName().toStdString());
  }
  return cut;
}

}  // namespace kapro::ui
