#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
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
      EXPECT_EQ(f.form.size(), c.design.boundedTo(room));
    }
    f.form.close();
  }
}

}  // namespace
}  // namespace kapro
