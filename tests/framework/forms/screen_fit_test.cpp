#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "framework/forms/C_Global_Form.h"
#include "platform/ui/screen_fit.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

// A toolbar form whose client holds one control of the given least size, designed at `design`.
struct FormDe {
  TF_Global_Form form;
  QWidget* conteudo;
  FormDe(QSize minimo, QSize design) {
    conteudo = new QWidget(form.Client());
    conteudo->setMinimumSize(minimo);
    (new QVBoxLayout(form.Client()))->addWidget(conteudo);
    form.ToolBar1->AddButton("B_Sair", "&Sair");
    form.resize(design);
  }
};

// The tests' offscreen screen is 1366 x 768 (tests/test_environment.cpp); the title bar takes
// its height off the room.
TEST(ScreenFit, AFormLargerThanTheScreenTakesItsSizeAndScrollsBelowTheToolBar) {
  EnsureQtApp();
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1366, 768));
  QWidget sonda;
  const QSize room = ui::ScreenRoom(&sonda);
  const struct {
    QSize minimo, design;
    bool rola;
  } casos[] = {
      {{600, 400}, {900, 600}, false},   // fits at its design
      {{600, 400}, {1650, 700}, false},  // too wide a design, content that fits: narrowed
      {{1440, 300}, {1440, 500}, true},  // content wider than the screen
      {{800, 818}, {900, 818}, true},    // content taller than the screen
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.minimo.width()) + "x" + std::to_string(c.minimo.height()));
    FormDe f(c.minimo, c.design);
    f.form.Show();
    EXPECT_LE(f.form.width(), room.width());
    EXPECT_LE(f.form.height(), room.height());
    auto* rolagem = f.form.findChild<QScrollArea*>("FormScroll");
    EXPECT_EQ(rolagem != nullptr, c.rola);
    if (rolagem != nullptr) {
      EXPECT_EQ(rolagem->widget(), f.form.Client());
      // The content keeps its size; the tool bar stays in view above it.
      EXPECT_GE(f.conteudo->width(), c.minimo.width());
      EXPECT_GE(f.conteudo->height(), c.minimo.height());
      EXPECT_FALSE(rolagem->isAncestorOf(f.form.ToolBar1));
    } else {
      // Shown, the room is less the window's own frame.
      EXPECT_EQ(f.form.size(), c.design.boundedTo(ui::ScreenRoom(&f.form)));
    }
    f.form.close();
  }
}

// Under a window manager the frame is the manager's: a window too tall for the screen keeps its
// frame on the screen too. Run on an X server with a manager, e.g. Xvfb at 1366x768 and
// openbox, with QT_QPA_PLATFORM=xcb; skipped offscreen.
TEST(ScreenFit, AFramedWindowStaysOnTheScreen) {
  EnsureQtApp();
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (const QSize design : {QSize(900, 900), QSize(900, 760)}) {
    SCOPED_TRACE(design.height());
    FormDe f({800, 400}, design);
    f.form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.form));
    QTest::qWait(300);
    EXPECT_TRUE(area.contains(f.form.frameGeometry()))
        << f.form.frameGeometry().y() << "+" << f.form.frameGeometry().height() << " in "
        << area.height();
    f.form.close();
  }
}

// A window of a shown owner opens centred on it, nearer the middle where the owner's edge would
// push it off the screen; a window that placed itself keeps its place.
TEST(ScreenFit, AnOwnedWindowOpensCentredOnItsOwner) {
  EnsureQtApp();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TF_Global_Form dono;
  dono.resize(600, 400);
  for (const QPoint onde : {QPoint(100, 50), QPoint(1200, 600)}) {
    SCOPED_TRACE(onde.x());
    dono.move(onde);
    dono.Show();
    TF_Global_Form janela(&dono);
    janela.resize(200, 150);
    janela.Show();
    const QRect frame = janela.frameGeometry();
    if (onde.x() == 100) {
      EXPECT_LE((frame.center() - dono.frameGeometry().center()).manhattanLength(), 2);
    } else {  // the owner's middle is 100 from the corner: the window stops at the corner
      EXPECT_EQ(frame.bottomRight(), area.bottomRight());
    }
    janela.close();
    dono.close();
  }
  dono.move(100, 50);
  dono.Show();
  // A modal window made without an owner opens over the window it was opened from.
  QApplication::setActiveWindow(&dono);
  TF_Global_Form solta;
  solta.resize(200, 150);
  solta.setWindowModality(Qt::ApplicationModal);
  solta.Show();
  EXPECT_LE((solta.frameGeometry().center() - dono.frameGeometry().center()).manhattanLength(), 2);
  solta.close();
  TF_Global_Form posta(&dono);
  posta.resize(200, 150);
  posta.move(5, 6);
  posta.Show();
  EXPECT_EQ(posta.pos(), QPoint(5, 6));
}

}  // namespace
}  // namespace kapro
