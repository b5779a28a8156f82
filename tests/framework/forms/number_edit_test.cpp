#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::ui {
namespace {

using data::FieldType;

// A clerk types a number as it is printed: the thousands point is refused as it is typed, so
// the field holds the value meant, never the part before the point.
TEST(NumberEdit, TypedNumbersReachTheFieldWithoutTheirThousandsPoints) {
  EnsureQtApp();
  const struct {
    FieldType type;
    const char* typed;
    const char* text;  // the field's text after leaving the edit
  } cases[] = {
      {FieldType::Float, "1.234,56", "1234,56"},
      {FieldType::Currency, "1.234.567,8", "1234567,8"},
      {FieldType::BCD, "-0,05", "-0,05"},
      {FieldType::Integer, "1.000", "1000"},
      {FieldType::Integer, "12a3", "123"},
      {FieldType::String, "A.B,C", "A.B,C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    data::MemTable table;
    data::DataSource source{&table};
    table.AddFieldDef("CAMPO", c.type, c.type == FieldType::String ? 20 : 0);
    table.CreateDataSet();
    table.Append();
    Form form;
    auto* edit = Bound(new DBEdit("DBEdit1", &form), &source, "CAMPO");
    auto* next = new Edit("Edit2", &form);
    next->move(0, 40);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    // A command key is no character: select-all and the typing replace what was there.
    edit->SetText("9");
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, c.typed);
    next->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(table.FieldByName("CAMPO").AsString(), c.text);
  }
}

}  // namespace
}  // namespace kapro::ui
