#pragma once
// Runs a handler when a control takes the focus (the enter handlers of the inbound forms).
#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

namespace kapro {

class AoEntrar : public QObject {
 public:
  AoEntrar(QObject* dono, std::function<void()> entrada)
      : QObject(dono), entrada_(std::move(entrada)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) entrada_();
    return false;
  }

 private:
  std::function<void()> entrada_;
};

}  // namespace kapro
