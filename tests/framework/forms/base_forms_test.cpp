/*
 * Sends real key presses and button clicks to the base forms and helpers, then checks focus, modal
 * results and table state. EnterForm builds the same four controls on whichever form class it is
 * given, so the Enter rule can be compared class by class, with Table supplying the data under the
 * grid. For a modal form, the closing step is queued on a ModalRunner before ShowModal, because
 * that call returns only once the form has closed. The document test at the end has no fixture, so
 * it prepares Qt itself.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "core/exceptions.h"

#include "framework/forms/C_DetailGrid7.h"
#include "framework/forms/C_Dialog_Form7.h"
#include "framework/forms/C_Filter.h"
#include "framework/forms/C_Form.h"
#include "framework/forms/C_Global_Form7.h"
#include "framework/forms/C_Single_Form.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/kqDBEdit.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/ui/grid.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

using data::FieldType;

// One posted row with A = "1" and B and C left unset. source holds the address of table, so table
// is declared first, and a copied Table would still point at the old one.
struct Table {
  data::MemTable table;
  data::DataSource source{&table};
  Table() {
    for (const char* f : {"A", "B", "C"}) table.AddFieldDef(f, FieldType::String, 10);
    table.CreateDataSet();
    table.Append();
    table.FieldByName("A").SetAsString("1");
    table.Post();
  }
};

// A form with an edit, a memo, a grid and a last edit, in that tab order.
template <class F>
struct EnterForm {
  Table data;  // outlives the form and its grid
  std::unique_ptr<F> form{ui::CreateForm<F>()};
  // Members are initialised in declaration order: form has to come before the four controls that
  // take its Client(), and the order of the controls is the tab order Enter follows.
  ui::Edit* first = new ui::Edit("Edit1", form->Client());
  ui::Memo* memo = new ui::Memo("Memo1", form->Client());
  ui::DBGrid* grid = new ui::DBGrid("DBGrid1", form->Client());
  ui::Edit* last = new ui::Edit("Edit2", form->Client());
  EnterForm() {
    grid->SetDataSource(&data.source);
    grid->setGeometry(0, 60, 300, 100);
    memo->move(0, 30);
    last->move(0, 170);
    form->show();
  }
  QWidget* Enter(QWidget* w) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
    // Asked of the form and not of the application, so the answer does not depend on the window
    // being active.
    return form->focusWidget();
  }
};

class BaseForms : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
};

TEST_F(BaseForms, EnterRulePerBaseForm) {
  {
    EnterForm<TF_Single_Form> f;  // grids keep Enter; memos do not
    EXPECT_EQ(f.Enter(f.first), f.memo);
    EXPECT_EQ(f.Enter(f.memo), f.grid);
    EXPECT_TRUE(f.memo->Text().empty());
    // Index 2 is column C, the last of three, so the next two Enters go to 0 and then 1 without
    // leaving the grid.
    f.grid->SetSelectedIndex(2);
    EXPECT_EQ(f.Enter(f.grid), f.grid);
    EXPECT_EQ(f.grid->SelectedIndex(), 0);  // last column wraps to the first
    EXPECT_EQ(f.Enter(f.grid), f.grid);
    EXPECT_EQ(f.grid->SelectedIndex(), 1);
  }
  {
    EnterForm<TF_Single_Form5> f;  // memos keep Enter too
    EXPECT_EQ(f.Enter(f.memo), f.memo);
    EXPECT_EQ(f.memo->Text(), "\n");
  }
  {
    EnterForm<TFilter> f;
    EXPECT_EQ(f.Enter(f.memo), f.memo);
    EXPECT_EQ(f.Enter(f.grid), f.grid);
  }
  {
    EnterForm<TCF_Global_Form7> f;
    EXPECT_EQ(f.Enter(f.memo), f.grid);
    EXPECT_EQ(f.Enter(f.grid), f.grid);
  }
}

TEST_F(BaseForms, EscClosesASingleFormThroughItsMenu) {
  std::unique_ptr<TF_Single_Form5> form(ui::CreateForm<TF_Single_Form5>());
  auto* edit = new ui::Edit("Edit1", form->Client());
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
  });
  EXPECT_EQ(form->ShowModal(), ui::ModalResult::Cancel);
}

TEST_F(BaseForms, FilterButtonsCloseWithCancelUnlessTheDescendantSetsOk) {
  std::unique_ptr<TFilter> filter(ui::CreateForm<TFilter>());
  {
    ui::ModalRunner runner;
    // B_OK closes the form but leaves the result at Cancel; TFilter5 below is the case where a
    // button reports Ok.
    runner.Then([&](QWidget*) { filter->B_OK->Click(); });
    EXPECT_EQ(filter->ShowModal(), ui::ModalResult::Cancel);
  }
  std::unique_ptr<TFilter5> filter5(ui::CreateForm<TFilter5>());
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) { filter5->SpeedButton2->Click(); });
  EXPECT_EQ(filter5->ShowModal(), ui::ModalResult::Ok);
}

// A list form of the seventh generation with a filter panel over a table.
struct ListaComFiltro : TCF_Single_Form7 {
  explicit ListaComFiltro(bool withFilter) {
    if (withFilter) filtro = new TkqFiltro("kqFiltro1", Client());
  }
  TkqFiltro* filtro = nullptr;
};

TEST_F(BaseForms, SeventhGenerationSingleFormDialogAndDetail) {
  std::unique_ptr<ListaComFiltro> plain(ui::CreateForm<ListaComFiltro>(false));
  EXPECT_FALSE(plain->Localizar->isVisible());
  EXPECT_FALSE(plain->LimparFiltro->isVisible());

  // Declared before list, so the table outlives the filter panel that will point at it.
  Table t;
  std::unique_ptr<ListaComFiltro> list(ui::CreateForm<ListaComFiltro>(true));
  EXPECT_TRUE(list->Localizar->isVisible());
  auto* edit = new ui::Edit("edNome", list->filtro);
  edit->SetText("abc");
  int params = 0;
  list->filtro->OnParam = [&](QObject*) { ++params; };
  // The missing table is noticed before OnParam runs, hence the count of 0. Once MainTable is set,
  // the same click calls OnParam once and leaves the table open; LimparFiltro then closes it and
  // empties the edit.
  EXPECT_THROW(list->Localizar->Click(), Exception);  // no MainTable
  EXPECT_EQ(params, 0);
  list->filtro->QuorvaneOptions.MainTable = &t.table;
  list->Localizar->Click();
  EXPECT_EQ(params, 1);
  EXPECT_TRUE(t.table.Active());
  list->LimparFiltro->Click();
  EXPECT_FALSE(t.table.Active());
  EXPECT_EQ(edit->Text(), "");

  std::unique_ptr<TCF_Dialog_Form7> dialog(ui::CreateForm<TCF_Dialog_Form7>());
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) { dialog->B_OK->Click(); });
  EXPECT_EQ(dialog->ShowModal(), ui::ModalResult::Ok);

  std::unique_ptr<TCF_DetailGrid7> detail(ui::CreateForm<TCF_DetailGrid7>());
  int shows = 0;
  detail->B_Novo->Click();  // no show handler: nothing
  detail->OnShow = [&] { ++shows; };
  detail->Novo1->Click();
  EXPECT_EQ(shows, 1);
}

TEST_F(BaseForms, SetFlagKeyAndSetFlagField) {
  Table t;
  std::unique_ptr<TCF_Global_Form7> form(ui::CreateForm<TCF_Global_Form7>());
  form->SetFlagKey(t.table, {"A", "C"});
  const unsigned key = data::pfInUpdate | data::pfInWhere | data::pfInKey;
  EXPECT_EQ(t.table.FieldByName("A").ProviderFlags, key);
  EXPECT_EQ(t.table.FieldByName("B").ProviderFlags, static_cast<unsigned>(data::pfInUpdate));
  EXPECT_EQ(t.table.FieldByName("C").ProviderFlags, key);
  // An empty list takes pfInWhere away from A but leaves pfInKey, so a key mark from an earlier
  // call survives it.
  form->SetFlagKey(t.table, {});
  EXPECT_EQ(t.table.FieldByName("A").ProviderFlags, data::pfInUpdate | data::pfInKey);

  t.table.FieldByName("B").Required = true;
  // Fields are handled in list order with no rollback: B is already changed, its Required cleared,
  // when the unknown X throws, and C still has the pfInKey it held before.
  EXPECT_THROW(form->SetFlagField(t.table, {"B", "X", "C"}, data::pfInUpdate), std::exception);
  EXPECT_EQ(t.table.FieldByName("B").ProviderFlags, static_cast<unsigned>(data::pfInUpdate));
  EXPECT_FALSE(t.table.FieldByName("B").Required);
  EXPECT_EQ(t.table.FieldByName("C").ProviderFlags, data::pfInUpdate | data::pfInKey);
}

TEST_F(BaseForms, ControlHelpers) {
  ui::Form form;
  auto* panel = new ui::Panel("Panel1", &form);
  auto* edit = new ui::Edit("Edit1", panel);
  auto* grid = new ui::CxGrid("cxGrid1", "cxGrid1DBTableView1", panel);
  auto* button = new ui::SpeedButton("B_Novo", "&Novo", panel);
  HabilitaControles(&form, false);
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_FALSE(grid->isEnabled());
  HabilitaControles(&form, true);
  EXPECT_FALSE(edit->isReadOnly());
  EXPECT_TRUE(grid->isEnabled());

  button->setEnabled(false);
  HabilitaControlesPorTag(&form, false, 7);
  HabilitaControlesPorTag(&form, true, 7);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_TRUE(grid->isEnabled());

  // A panel with a single child is not entered.
  auto* alone = new ui::Panel("Panel2", &form);
  auto* lonely = new ui::Edit("Edit2", alone);
  auto* memo = new ui::Memo("Memo1", &form);
  // Panel1 has three children and is entered; Panel2 has one, so Edit2 stays editable. A locked
  // edit also loses its tab stop and takes the menu colour, but a locked memo can still be reached
  // by Tab.
  HabilitaEdicaoControles(&form, 0);
  EXPECT_FALSE(lonely->isReadOnly());
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_FALSE(ui::TabStop(edit));
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_TRUE(ui::TabStop(memo));
  EXPECT_EQ(ui::ColorOf(edit), ui::MenuColor());
  HabilitaCampo(edit, true);
  EXPECT_FALSE(edit->isReadOnly());
  EXPECT_TRUE(ui::TabStop(edit));

  auto* pages = new ui::PageControl("PageControl1", &form);
  pages->AddPage("TabSheet1", "Um");
  auto* inner = new ui::Edit("Edit3", pages->AddPage("TabSheet2", "Dois"));
  form.show();
  // The edit is on the second page, so giving it focus also has to bring TabSheet2 to the front.
  FocaCampo(inner);
  EXPECT_EQ(pages->ActivePage()->objectName(), "TabSheet2");
  EXPECT_EQ(form.focusWidget(), inner);
}

TEST_F(BaseForms, OrganizaToolBarPlacesVisibleControlsByTag) {
  ui::Form form;
  auto* bar = new ui::ToolBar("ToolBar1", &form);
  auto* a = bar->AddButton("A", "A", "", 10);
  auto* b = bar->AddButton("B", "B", "", 20);
  auto* c = bar->AddButton("C", "C", "", 30);
  auto* hidden = bar->AddButton("D", "D", "", 40);
  a->Tag = 2;
  b->Tag = 0;
  c->Tag = 1;
  hidden->Tag = 3;
  hidden->hide();
  // Each button starts where the previous one ends, in Tag order: B (0) at 0, C (1) at 0 + 20 =
  // 20, A (2) at 20 + 30 = 50.
  OrganizaToolBar(bar);
  EXPECT_EQ(b->x(), 0);
  EXPECT_EQ(c->x(), 20);
  EXPECT_EQ(a->x(), 50);
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

TEST(KqDBEdit, DocumentChecksAndNumberOnlyTyping) {
  // For 112223330001 the weighted sums are 102 and 120, which leave 3 and 10 when divided by 11,
  // so the check digits are 11 - 3 = 8 and 11 - 10 = 1: 81 passes and 82 fails. Eleven ones pass
  // as a CPF because their sums, 54 and 65, both leave 10 and give 1; repeated digits are not
  // turned away. Empty text passes both checks.
  const struct {
    const char* text;
    bool cnpj, cpf;
  } cases[] = {
      {"11.222.333/0001-81", true, false}, {"11.222.333/0001-82", false, false},
      {"11222333000181", true, false},     {"", true, true},
      {"112223330001", false, false},      {"11.222.333/0001-8A", false, false},
      {"111.444.777-35", false, true},     {"111.444.777/35", false, false},
      {"11111111111", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValidaCNPJ(c.text), c.cnpj);
    EXPECT_EQ(ValidaCPF(c.text), c.cpf);
  }

  EnsureQtApp();
  ui::Form form;
  auto* edit = new TkqDBEdit("kqDBEdit1", &form);
  edit->QuorvaneOptions.Number = true;
  // The letter and the second comma are dropped as they are typed; the first comma stays.
  QTest::keyClicks(edit, "12,5a,3");
  EXPECT_EQ(edit->Text(), "12,53");
  EXPECT_TRUE(ui::IsA(edit, "TDBEdit"));
}

}  // namespace
}  // namespace kapro
