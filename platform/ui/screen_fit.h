#pragma once
// Fitting a window into the free area of its screen: a window larger than the area takes the
// area's size, and content whose least size does not fit there scrolls inside the window at
// its own size, so every control stays within reach.
#include <QSize>

class QWidget;

namespace kapro::ui {

// The room a window's content has on its screen: the screen's free area less the window's
// frame (its title bar's height when the window has no frame yet).
QSize ScreenRoom(const QWidget* window);

// Fits `window` into ScreenRoom. `scrolled` is the part that scrolls when the content does not
// fit (a part laid out in the window's layout, e.g. the area below a tool bar that stays in
// view); null scrolls the whole content. A part is put into its scroll area once. A window not
// framed yet is fitted again once its frame is known, and kept within the free area.
void FitScreen(QWidget* window, QWidget* scrolled);

// Centres `window` on its owner's window when the owner shows and the window has not placed
// itself (a window that moved itself keeps its place), within the owner's screen's free area.
// A modal window without an owner is centred on the active window.
void CentreOnOwner(QWidget* window);

// Puts the content of `page` (a tab's page, laid out) into a scroll area of its own, so the
// page asks no more height of its tabs than the other pages do and scrolls when it needs more.
void ScrollPage(QWidget* page);

}  // namespace kapro::ui
