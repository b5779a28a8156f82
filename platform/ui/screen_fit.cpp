/*
 * Sizes and places windows by measuring them against the free area of their screen. Fitting first
 * compares the least size of the content with the room and, if it is too large, moves a part or
 * the whole content into a scroll area; only then is the window itself shrunk. Because the frame
 * is unknown before the window shows, a helper object waits on the window's events and repeats the
 * fit once. The scroll area's object name is the shared state that tells later fits the content
 * already scrolls.
 */
#include "platform/ui/screen_fit.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace kapro::ui {

namespace {

constexpr const char* kScroll = "FormScroll";

QScrollArea* NewScroll(QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(kScroll);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  return scroll;
}

// The window's own layout and its loose controls move to an inner widget that scrolls.
void ScrollWholeContent(QWidget* window, const char* scrollName = kScroll,
                        const char* contentName = "FormContent") {
  auto* inner = new QWidget;
  inner->setObjectName(contentName);
  // The content keeps the window's old minimum, so it scrolls rather than being squeezed once the
  // window's own minimum is cleared below.
  inner->setMinimumSize(window->minimumSize());
  // Listed before the layout moves. Handing the layout to the inner widget reparents the widgets
  // it manages, so the loop's parent test skips them and moves just the loose controls by hand.
  const QList<QWidget*> loose = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  if (QLayout* own = window->layout()) inner->setLayout(own);
  for (QWidget* child : loose) {
    if (child->isWindow() || child->parentWidget() != window) continue;
    const QRect where = child->geometry();
    // Reparenting hides a widget and resets its position, so both are saved and put back. isHidden
    // is asked because isVisible is false for every child of a window not yet shown.
    const bool shown = !child->isHidden();
    child->setParent(inner);
    child->setGeometry(where);
    child->setVisible(shown);
  }
  window->setMinimumSize(0, 0);
  // Works only because the old layout has left the window: Qt refuses a second layout on a widget
  // that still has one.
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  QScrollArea* scroll = NewScroll(window);
  scroll->setObjectName(scrollName);
  scroll->setWidget(inner);
  layout->addWidget(scroll);
}

// A part laid out in its parent's layout takes a scroll area in its place.
bool ScrollPart(QWidget* part) {
  QWidget* parent = part->parentWidget();
  QLayout* layout = parent != nullptr ? parent->layout() : nullptr;
  if (layout == nullptr) return false;
  QScrollArea* scroll = NewScroll(parent);
  // The layout gives up the part's old item: it is ours to delete.
  QLayoutItem* antigo = layout->replaceWidget(part, scroll);
  // The layout does not hold the part; the caller then falls back to scrolling the whole content.
  if (antigo == nullptr) {
    delete scroll;
    return false;
  }
  delete antigo;
  scroll->setWidget(part);
  return true;
}

bool Fits(QSize size, QSize room) {
  return size.width() <= room.width() && size.height() <= room.height();
}

// The place nearest `at` where a frame of `size` lies within `area`.
QPoint WithinArea(QPoint at, QSize size, const QRect& area) {
  // QRect's right is left + width - 1, hence the + 1. In an area from 0 to 1919 a frame 400 wide
  // asked for at 1700 goes to 1520. One 2000 wide would give -80, and the outer max puts it at 0,
  // so the left and top edges win when the frame is too large.
  return {std::max(area.left(), std::min(at.x(), area.right() - size.width() + 1)),
          std::max(area.top(), std::min(at.y(), area.bottom() - size.height() + 1))};
}

}  // namespace

void CentreOnOwner(QWidget* window) {
  QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
  // A modal window made without an owner belongs to the window it opened over.
  if (owner == nullptr && window->windowModality() != Qt::NonModal)
    owner = QApplication::activeWindow();
  if (owner == nullptr || owner == window || !owner->isVisible()) return;
  constexpr const char* kCentred = "CentredOnOwner";
  // Qt sets WA_Moved for the move made below too; the property marks that move as ours, so a later
  // call may centre the window again.
  if (window->testAttribute(Qt::WA_Moved) && !window->property(kCentred).toBool()) return;
  QScreen* screen = owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QSize size = window->frameGeometry().size();
  const QPoint centre = owner->frameGeometry().center() - QPoint(size.width(), size.height()) / 2;
  window->move(WithinArea(centre, size, screen->availableGeometry()));
  window->setProperty(kCentred, true);
}

void ScrollPage(QWidget* page) {
  // These names differ from the one Fit looks for, so a scrolling page does not make Fit take the
  // whole window as scrolling.
  ScrollWholeContent(page, "PageScroll", "PageContent");
}

QSize ScreenRoom(const QWidget* window) {
  QScreen* screen =
      window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  // Without a screen the room is Qt's largest widget size, so nothing is shrunk.
  if (screen == nullptr) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  QSize frame = window->frameGeometry().size() - window->geometry().size();
  if (frame.isEmpty()) frame = QSize(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  return screen->availableGeometry().size() - frame;
}

namespace {

void Fit(QWidget* window, QWidget* scrolled);

constexpr const char* kRefit = "RefitOnFrame";

// Fits the window once more when the window manager has framed it (the frame guessed before
// it showed may be smaller), and keeps the framed window within the screen's free area.
class RefitOnFrame : public QObject {
 public:
  // The window is the parent, so the watcher dies with it and FitScreen can find it by name among
  // the direct children.
  RefitOnFrame(QWidget* window, QWidget* scrolled)
      : QObject(window), window_(window), scrolled_(scrolled) {
    setObjectName(kRefit);
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A frame larger than the client area shows that the window manager has framed the window;
    // earlier events are passed over.
    if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        window_->frameGeometry().size() != window_->geometry().size()) {
      // Removed first, because Fit and KeepOnScreen resize and move the window and would enter
      // this filter again.
      window_->removeEventFilter(this);
      Fit(window_, scrolled_);
      KeepOnScreen();
      // Deferred, since this object's own method is still running.
      deleteLater();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void KeepOnScreen() {
    QScreen* screen = window_->screen();
    if (screen == nullptr) return;
    const QRect frame = window_->frameGeometry();
    const QPoint at = WithinArea(frame.topLeft(), frame.size(), screen->availableGeometry());
    if (at != frame.topLeft()) window_->move(at);
  }
  QWidget* window_;
  // The part may be destroyed before the frame arrives; it then reads as null and the whole
  // content scrolls if needed.
  QPointer<QWidget> scrolled_;
};

}  // namespace

void FitScreen(QWidget* window, QWidget* scrolled) {
  Fit(window, scrolled);
  const bool framed = window->frameGeometry().size() != window->geometry().size();
  // At most one watcher waits per window, however often the fit is called before it is framed.
  if (!framed && window->findChild<QObject*>(kRefit, Qt::FindDirectChildrenOnly) == nullptr)
    new RefitOnFrame(window, scrolled);
}

namespace {

void Fit(QWidget* window, QWidget* scrolled) {
  const QSize room = ScreenRoom(window);
  // Brings the layout up to date so that the size hints read next are current; repeated below
  // after the content has moved.
  if (QLayout* layout = window->layout()) layout->activate();
  const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
  const bool scrolling = window->findChild<QScrollArea*>(kScroll) != nullptr;
  if (!scrolling && !Fits(least, room)) {
    if (scrolled == nullptr || !ScrollPart(scrolled)) ScrollWholeContent(window);
    if (QLayout* layout = window->layout()) layout->activate();
  }
  // A window never resized takes its size hint as it shows.
  const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
  if (Fits(size, room)) return;
  // The minimum is lowered first, or Qt would hold the resize to it. With a room of 1024 x 700, a
  // window of 800 x 900 with that same minimum ends at 800 x 700 for both.
  window->setMinimumSize(window->minimumSize().boundedTo(room));
  window->setMaximumSize(window->maximumSize().expandedTo(window->minimumSize()));
  window->resize(size.boundedTo(room));
}

}  // namespace

}  // namespace kapro::ui
