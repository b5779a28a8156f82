#pragma once
// A clerk's typing in a form's edit: the edit opened (shown on its page, enabled, writable)
// whatever the form's state closes, its text replaced by `texto`, then Tab; the refusal of a
// code the field's table lacks; and where Tab goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>

#include "core/exceptions.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/recording_dialogs.h"

namespace kapro::teste {

inline void DigitaESai(QWidget* janela, ui::Edit* edit, const char* texto) {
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

// A code its table lacks typed into `edit` and left, then `grava` (the save): refused with
// `mensagem` each time, the code kept in the edit for correcting and the focus on it.
inline void RecusadoAoSairEAoGravar(QWidget* janela, ui::DBEdit* edit, const char* codigo,
                                    const std::string& mensagem,
                                    const ui::RecordingDialogs& dialogs,
                                    const std::function<void()>& grava) {
  const size_t base = dialogs.Messages().size();
  DigitaESai(janela, edit, codigo);
  ASSERT_EQ(dialogs.Messages().size(), base + 1);
  EXPECT_EQ(dialogs.Messages()[base].text, mensagem);
  EXPECT_EQ(edit->Text(), codigo);
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_THROW(grava(), EAbort);
  ASSERT_EQ(dialogs.Messages().size(), base + 2);
  EXPECT_EQ(dialogs.Messages()[base + 1].text, mensagem);
}

// As RecusadoAoSairEAoGravar for a field whose own exit step refuses the code in its own words
// (`propria`, "" when not checked): that refusal on leaving, the shared `mensagem` at the save.
inline void RecusadoNaGravacao(QWidget* janela, ui::DBEdit* edit, const char* codigo,
                               const std::string& propria, const std::string& mensagem,
                               const ui::RecordingDialogs& dialogs,
                               const std::function<void()>& grava) {
  const size_t base = dialogs.Messages().size();
  DigitaESai(janela, edit, codigo);
  ASSERT_GT(dialogs.Messages().size(), base);
  if (!propria.empty()) {
    EXPECT_EQ(dialogs.Messages().back().text, propria);
  }
  const size_t saida = dialogs.Messages().size();
  EXPECT_THROW(grava(), EAbort);
  ASSERT_GT(dialogs.Messages().size(), saida);
  EXPECT_EQ(dialogs.Messages().back().text, mensagem);
}

// The data edit Tab goes to after `campo`; with `janela`, the next one it shows.
inline QWidget* ProximaEdicao(QWidget* campo, const QWidget* janela = nullptr) {
  QWidget* proximo = campo->nextInFocusChain();
  while (proximo != nullptr && proximo != campo &&
         (dynamic_cast<ui::DBEdit*>(proximo) == nullptr ||
          (janela != nullptr && !proximo->isVisibleTo(janela))))
    proximo = proximo->nextInFocusChain();
  return proximo;
}

}  // namespace kapro::teste
