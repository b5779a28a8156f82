#include "host/capture.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "platform/ui/modal.h"

namespace kapro::host {

QString FormCapture::NextName() const {
  const qsizetype taken = saved_.size() + failed_.size();
  if (taken == 0) return file_;
  QString base = file_;
  if (base.endsWith(".png", Qt::CaseInsensitive)) base.chop(4);
  return base + "-" + QString::number(taken + 1) + ".png";
}

void FormCapture::operator()(QWidget* window) {
  const QString name = NextName();
  if (window->grab().save(name, "PNG"))
    saved_ << name;
  else
    failed_ << name;
  QPointer<QWidget> alive(window);
  ui::CloseWindow(window);
  // A form whose close question answered "No" (as the offscreen answer is) still goes: hiding
  // it ends its modal loop, so the run ends.
  if (alive && alive->isVisible()) alive->hide();
}

}  // namespace kapro::host
