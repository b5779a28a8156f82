#pragma once
// A clerk's typing in a form's edit: the edit opened (shown on its page, enabled, writable)
// whatever the form's state closes, its text replaced by `texto`, then Tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/ui/db_controls.h"

namespace kapro::teste {

inline void DigitaESai(QWidget* janela, ui::DBEdit* edit, const char* texto) {
  for (QWidget* w = edit; w != nullptr && w != janela; w = w->parentWidget()) w->show();
  edit->setEnabled(true);
  edit->SetReadOnly(false);
  janela->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
  edit->setFocus();
  QApplication::processEvents();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, texto);
  QTest::keyClick(edit, Qt::Key_Tab);
  QApplication::processEvents();
}

}  // namespace kapro::teste
