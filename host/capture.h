#pragma once
// Saves a picture of each form an export shows and then closes it, so forms can be looked
// at on a machine without a display.
#include <QString>
#include <QStringList>

class QWidget;

namespace kapro::host {

class FormCapture {
 public:
  // The first form goes to `file`, the next ones to "<file>-2.png", "<file>-3.png", ...
  explicit FormCapture(QString file) : file_(std::move(file)) {}
  // Saves the window as PNG and closes it; a window that refuses to close is hidden.
  void operator()(QWidget* window);
  const QStringList& Saved() const { return saved_; }
  // The pictures that could not be written.
  const QStringList& Failed() const { return failed_; }

 private:
  QString NextName() const;
  QString file_;
  QStringList saved_;
  QStringList failed_;
};

}  // namespace kapro::host
