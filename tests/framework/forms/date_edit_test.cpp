#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/format.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::ui {
namespace {

using data::FieldType;

// The kinds of date field the forms build: a plain date edit, whose text the form reads, and
// data-aware edits over a date column (the date-edit classes and a plain data-aware edit).
enum class Kind { Plain, DBDateEdit, DBDateEditClassic, DBEditOverDate, DBEditOverDateTime };

struct DateField {
  data::MemTable table;
  data::DataSource source{&table};
  Form form;
  Edit* edit = nullptr;
  Edit* next = nullptr;

  DateField(Kind kind, const char* start) {
    table.AddFieldDef("DATA", kind == Kind::DBEditOverDate ? FieldType::Date : FieldType::DateTime);
    table.CreateDataSet();
    table.FieldByName("DATA").DisplayFormat = "dd/mm/yyyy";
    table.Append();
    if (*start != '\0') table.FieldByName("DATA").SetAsString(start);
    table.Post();
    switch (kind) {
      case Kind::Plain:
        edit = new Edit("DataInicial", &form, cls::TcxDateEdit);
        edit->SetText(start);
        break;
      case Kind::DBDateEdit:
        edit = Bound(new DBEdit("cxDBDateEdit1", &form, cls::TcxDBDateEdit), &source, "DATA");
        break;
      case Kind::DBDateEditClassic:
        edit = Bound(new DBEdit("DBDateEdit1", &form, cls::TDBDateEdit), &source, "DATA");
        break;
      case Kind::DBEditOverDate:
      case Kind::DBEditOverDateTime:
        edit = Bound(new DBEdit("DBEdit1", &form), &source, "DATA");
        break;
    }
    next = new Edit("Edit2", &form);
    next->move(0, 40);
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
  }

  bool DataAware() const { return dynamic_cast<DBEdit*>(edit) != nullptr; }
  // What the form reads: the field, or the plain edit's text.
  std::string Value() const {
    if (!DataAware()) return edit->Text();
    const data::Field& f = table.FieldByName("DATA");
    return f.IsNull() ? "" : FormatDateTime("dd/mm/yyyy", f.AsDateTime());
  }
  void Leave() {
    next->setFocus();
    QApplication::processEvents();
  }
};

class DateEdit : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override { EnsureQtApp(); }
};

TEST_P(DateEdit, TypedDatesReachTheFieldAndAnInvalidOneIsRefusedWithItsMessage) {
  const struct {
    const char* start;
    bool selectAll;
    const char* typed;
    const char* value;  // the field's value after leaving the edit
    const char* refusal;
    bool whileTyping = true;  // a whole date goes to the field before the edit is left
  } cases[] = {
      {"10/01/2027", true, "15/03/2027", "15/03/2027", nullptr},
      // Typed as clerks type them: run together (four- or two-digit year) or with slashes.
      {"", false, "20022027", "20/02/2027", nullptr},
      // Six digits may begin eight: they go when the edit is left.
      {"", false, "200227", "20/02/2027", nullptr, false},
      {"", false, "20/02/2027", "20/02/2027", nullptr},
      {"", false, "2002202", "", "'2002202' não é uma data válida."},
      {"", false, "5/8/2027", "05/08/2027", nullptr},
      {"10/01/2027", true, "31/02/2027", "10/01/2027", "'31/02/2027' não é uma data válida."},
      // Clearing the date empties the field.
      {"10/01/2027", true, "", "", nullptr},
  };
  // A library hands failures to its error form; the refusal is a message box all the same.
  std::vector<std::string> falhas;
  SetExceptionHandler([&falhas](const std::exception& e) { falhas.push_back(e.what()); });
  struct Restaura {
    ~Restaura() { SetExceptionHandler(nullptr); }
  } restaura;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " <- " + c.typed);
    RecordingDialogs dialogs;
    ScopedDialogs scoped{dialogs};
    DateField f(GetParam(), c.start);
    if (c.selectAll) QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
    if (*c.typed == '\0') {
      QTest::keyClick(f.edit, Qt::Key_Delete);
    } else {
      QTest::keyClicks(f.edit, c.typed);
    }
    EXPECT_EQ(f.edit->Text(), c.typed);
    // A whole date is in the field before the edit is left (a save button takes no focus).
    if (c.refusal == nullptr && c.whileTyping && f.DataAware()) {
      EXPECT_EQ(f.Value(), c.value);
    }
    f.Leave();
    if (c.refusal == nullptr) {
      // Every kind shows the day the text names.
      EXPECT_TRUE(dialogs.Messages().empty());
      EXPECT_EQ(f.Value(), c.value);
      EXPECT_EQ(f.edit->Text(), c.value);
      EXPECT_TRUE(f.next->hasFocus());
      continue;
    }
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, c.refusal);
    EXPECT_EQ(falhas, std::vector<std::string>{});
    // The refused text stays for correcting, the field keeps its value, the edit the focus.
    EXPECT_EQ(f.edit->Text(), c.typed);
    if (f.DataAware()) {
      EXPECT_EQ(f.Value(), c.value);
    }
    EXPECT_TRUE(f.edit->hasFocus());
    // Corrected, it goes.
    QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.edit, "28/02/2027");
    f.Leave();
    EXPECT_EQ(f.Value(), "28/02/2027");
    EXPECT_EQ(dialogs.Messages().size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DateEdit,
                         ::testing::Values(Kind::Plain, Kind::DBDateEdit, Kind::DBDateEditClassic,
                                           Kind::DBEditOverDate, Kind::DBEditOverDateTime));

}  // namespace
}  // namespace kapro::ui
