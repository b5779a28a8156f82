/*
 * Exercises the declared layouts against real widgets, measuring text in pixels and asking
 * ui::CutControls which controls show less than their content. One test builds a form bound to a
 * customer query and moves the record to see the controls follow. Another places controls by hand
 * at fixed sizes, some too small, so that the checker itself is proved. The last lays out a
 * toolbar and a filter holding a lookup button. EnsureQtApp comes before the first widget in each
 * test, because Qt widgets need an application object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/forms/kqFiltro.h"
#include "framework/forms/kqPesquisa.h"
#include "platform/data/data_source.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/layout.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/forms/test_db.h"

namespace kapro {
namespace {

// Pixel width of n zeros in the widget's own font, so the expected widths follow whatever font the
// platform supplies instead of a fixed number.
int Digits(QWidget* w, int n) {
  return w->fontMetrics().horizontalAdvance(QString(n, QChar('0')));
}

// A customer form declared as its design reads: caption-and-field lines bound to the
// customer, the code shown beside the state, the grid taking the rest.
struct FormCliente {
  // The bound controls and the grid are made first, the grid with no parent at all; ui::Lay then
  // brings them under the form. That is why the tests can find them with findChild on the form.
  explicit FormCliente(data::DataSource* source) {
    form.setObjectName("F_Cliente");
    form.resize(200, 100);
    const ui::Binder cliente{source};
    nome = cliente.Edit("DBEdit1", "NOME");
    uf = cliente.Edit("DBEdit2", "UF");
    codigo = cliente.Text("DBText1", "CODIGO");
    grid = new ui::DBGrid("DBGrid1", nullptr);
    grid->SetDataSource(source);
    ui::Lay(&form, ui::Column({
                       ui::Fields({{"Label1", "&Nome", {ui::Grow(ui::Chars(nome, 20))}},
                                   {"Label2", "UF", {ui::Chars(uf, 2), ui::Grow(codigo)}}}),
                       ui::Grow(grid),
                   }));
  }
  // The form is a direct member while the controls are raw pointers to its children: Qt deletes
  // them with the form, so they must not be deleted here nor used after it.
  ui::Form form;
  ui::DBEdit *nome, *uf;
  ui::DBText* codigo;
  ui::DBGrid* grid;
};

TEST(DeclaredLayout, FieldsShowTheirRecordWholeAndKeepTheirNames) {
  EnsureQtApp();
  TestDb db;
  Clientes clientes(db.conn.get());
  data::DataSource source(&clientes.query);
  FormCliente f(&source);
  f.form.show();

  auto* label1 = f.form.findChild<QLabel*>("Label1");
  ASSERT_NE(label1, nullptr);
  EXPECT_EQ(ui::ClassNameOf(label1), "TLabel");
  // The ampersand in "&Nome" makes N the shortcut, and Qt sends that shortcut's focus to the
  // label's buddy, so the buddy has to be the edit.
  EXPECT_EQ(label1->buddy(), f.nome);
  EXPECT_EQ(ui::ClassNameOf(f.codigo), "TDBText");
  EXPECT_EQ(f.form.findChild<QWidget*>("DBEdit2"), f.uf);
  EXPECT_EQ(f.nome->Text(), "Alfa Carnes");
  EXPECT_EQ(f.codigo->text(), "1");
  // Only the query moves; no control is told. The new texts prove that the change arrives through
  // the data source.
  clientes.query.Next();
  EXPECT_EQ(f.nome->Text(), "ABC Frigorifico");
  EXPECT_EQ(f.codigo->text(), "2");

  // The window opened smaller than its fields need grows to them; widths in characters hold.
  EXPECT_EQ(ui::CutControls(&f.form), std::vector<std::string>{});
  EXPECT_GE(f.nome->width(), Digits(f.nome, 20));
  EXPECT_GE(f.uf->width(), Digits(f.uf, 2));
  // A longer text widens its label, and the window with it.
  f.codigo->setText(QString(60, QChar('W')));
  EXPECT_EQ(ui::CutControls(&f.form), std::vector<std::string>{});
  EXPECT_GE(f.form.width(), f.codigo->fontMetrics().horizontalAdvance(QString(60, QChar('W'))));
}

TEST(DeclaredLayout, CutControlsNamesWhatTheWindowCuts) {
  EnsureQtApp();
  ui::Form form;
  // Forty pixels cannot hold this caption, so the button belongs in the list.
  auto* estreito = new ui::Button("B_Estreito", "Excluir Todos os Registros", &form);
  estreito->setGeometry(0, 0, 40, 24);
  auto* vazio = new ui::SpeedButton("B_Vazio", "", &form);
  vazio->setGeometry(50, 0, 24, 24);
  // Same size as B_Vazio and also without a caption; the glyph is the only difference, and it
  // keeps this button out of the list.
  auto* lupa = new ui::SpeedButton("B_Lupa", "", &form);
  ui::SetGlyph(lupa, ui::Glyph::Search);
  lupa->setGeometry(80, 0, 24, 24);
  auto* curto = new ui::Edit("EDT_Curto", &form);
  curto->SetText("FRIGORIFICO DEMONSTRACAO");
  curto->setGeometry(110, 0, 60, 24);
  // No item is chosen by the test, yet the box is still expected among the cut ones.
  auto* lista = new ui::ComboBox("CB_Curta", &form);
  lista->SetItems({"( 01) FRIGORIFICO DEMONSTRACAO LTDA"});
  lista->setGeometry(180, 0, 80, 24);
  auto* largo = new ui::Edit("EDT_Largo", &form);
  largo->SetText("12345");
  largo->setGeometry(270, 0, 120, 24);
  form.show();
  // The vectors compare in order, so the names must come in the order the controls were created,
  // which here is also left to right.
  EXPECT_EQ(ui::CutControls(&form),
            (std::vector<std::string>{"B_Estreito", "B_Vazio", "EDT_Curto", "CB_Curta"}));
}

// Buttons without a caption of their own show a face; a filter's fields stay its children, so
// clearing finds them; a bar is never cut by its window.
TEST(DeclaredLayout, LookupFilterAndBarButtonsShowWhole) {
  EnsureQtApp();
  ui::Form form;
  auto* bar = new ui::ToolBar("ToolBar1", &form);
  bar->AddButton("B_Novo", "&Novo");
  bar->AddButton("b_Enviar", "Enviar Arquivo de Remessa");
  auto* filtro = new TkqFiltro("kqFiltro1", &form);
  auto* conta = new ui::Edit("EDT_Conta", filtro);
  auto* pesquisa = new TkqPesquisa("kqPesquisa1", filtro);
  filtro->Lay(ui::Fields({{"LBL_Conta", "Conta", {ui::Chars(conta, 12), pesquisa}}}));
  ui::Lay(&form, ui::Column({bar, filtro, ui::Stretch()}));
  form.resize(100, 100);
  form.show();

  EXPECT_FALSE(pesquisa->icon().isNull());
  // The filter names its own two buttons by adding a suffix to its name, here kqFiltro1.
  for (const char* botao : {"kqFiltro1Button", "kqFiltro1BtnClear"})
    EXPECT_FALSE(form.findChild<QToolButton*>(botao)->icon().isNull()) << botao;
  EXPECT_EQ(ui::CutControls(&form), std::vector<std::string>{});
  // The form asked for 100 pixels of width; the bar's size hint must win over that request.
  EXPECT_GE(form.width(), bar->sizeHint().width());
  EXPECT_EQ(conta->parentWidget(), filtro);
  conta->SetText("12345");
  filtro->Clear(filtro);
  EXPECT_EQ(conta->Text(), "");
}

}  // namespace
}  // namespace kapro
