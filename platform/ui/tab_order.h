#pragma once
// The order Tab moves through a form's controls.
#include <QWidget>
#include <initializer_list>

namespace kapro::ui {

// Tab moves through `campos` in this order (the order they read on the screen).
inline void TabOrder(std::initializer_list<QWidget*> campos) {
  QWidget* anterior = nullptr;
  for (QWidget* campo : campos) {
    if (anterior != nullptr) QWidget::setTabOrder(anterior, campo);
    anterior = campo;
  }
}

}  // namespace kapro::ui
