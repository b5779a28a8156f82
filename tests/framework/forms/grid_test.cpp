/*
 * Tests the grid, its model and the data-aware edits over a table held in memory, without a
 * database. The data source links them in both directions: a change or a move in the table shows
 * in the controls, and a selection or typing in a control moves or changes the table. The model
 * may show the rows in another order than the table holds them, so the tests speak of shown rows
 * and reach the values through the model. The tests that type need the form shown first.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <tuple>

#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::ui {
namespace {

using data::FieldType;

// Five rows: (CODIGO, NOME, UF, VALOR, SEL).
struct Rows {
  // The table is declared before the source because the source is built with its address.
  data::MemTable table;
  data::DataSource source{&table};
  Rows() {
    table.AddFieldDef("CODIGO", FieldType::Integer);
    table.AddFieldDef("NOME", FieldType::String, 40);
    table.AddFieldDef("UF", FieldType::String, 2);
    table.AddFieldDef("VALOR", FieldType::Float);
    table.AddFieldDef("SEL", FieldType::Integer);
    // Field definitions come first: CreateDataSet makes the fields that FieldByName looks up
    // below.
    table.CreateDataSet();
    const struct {
      int codigo;
      const char* nome;
      const char* uf;
      double valor;
    } rows[] = {{1, "Ana", "SP", 10.5},
                {2, "Bruno", "RS", 20},
                {3, "Carla", "SP", 5},
                {4, "Davi", "MG", 1000},
                {5, "Eva", "RS", 2.25}};
    for (const auto& r : rows) {
      table.Append();
      table.FieldByName("CODIGO").SetAsInteger(r.codigo);
      table.FieldByName("NOME").SetAsString(r.nome);
      table.FieldByName("UF").SetAsString(r.uf);
      table.FieldByName("VALOR").SetAsFloat(r.valor);
      table.FieldByName("SEL").SetAsInteger(0);
      table.Post();
    }
    // Appending leaves the table on the last record, Eva. The tests count on starting at Ana.
    table.First();
  }
};

class Grid : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }
};

// Reads the column in the order shown, so comparing whole lists also checks sorting and grouping.
std::vector<std::string> ColumnTexts(const DataSetModel& m, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < m.rowCount(); ++row) texts.push_back(m.Text(row, column));
  return texts;
}

TEST_F(Grid, ModelShowsRowsFormatsAndFollowsTheDataSet) {
  // The rows are declared before the form, so the form and the grid it owns are destroyed while
  // the table and its source still exist.
  Rows rows;
  Form form;
  auto* grid = new DBGrid("DBGrid1", &form);
  // Attached before the grid has any data, so the loading and the later inserts and removals are
  // checked too. In Fatal mode a breach of Qt's model rules ends the program.
  QAbstractItemModelTester tester(grid->Model(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  grid->SetDataSource(&rows.source);
  rows.table.FieldByName("VALOR").DisplayFormat = "###,##0.00";
  GridColumn valorColumn = GridColumn::Of("ColValor", "VALOR");
  // The footer adds the five values: 10.5 + 20 + 5 + 1000 + 2.25 = 1037.75, shown as "1.037,75".
  valorColumn.Footer = Summary::Sum;
  valorColumn.FooterFormat = "###,##0.00";
  grid->SetColumns({GridColumn::Of("ColNome", "NOME", "Nome"), valorColumn});
  const DataSetModel& m = *grid->Model();
  ASSERT_EQ(m.rowCount(), 5);
  EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Nome");
  // This column was given no title, so the field's name is shown.
  EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "VALOR");
  // The mask is written with a comma for thousands and a point for decimals, while the text shown
  // uses them the other way round.
  EXPECT_EQ(m.Text(3, 1), "1.000,00");
  EXPECT_EQ(m.FooterText(1), "1.037,75");

  // Editing the current record shows at once; moving the grid moves the data set.
  rows.table.Edit();
  rows.table.FieldByName("NOME").SetAsString("Ana Paula");
  // The new name is visible before Post: the model reads the record being edited and not its last
  // posted state.
  EXPECT_EQ(m.Text(0, 0), "Ana Paula");
  rows.table.Post();
  grid->setCurrentIndex(m.index(2, 0));
  EXPECT_EQ(rows.table.FieldByName("NOME").AsString(), "Carla");
  rows.table.Last();
  EXPECT_EQ(grid->currentIndex().row(), 4);

  // An insert shows as the last row until it is posted.
  rows.table.Append();
  EXPECT_EQ(m.rowCount(), 6);
  rows.table.Cancel();
  // Cancelling the insert must take the extra row away again, not leave an empty line at the end.
  EXPECT_EQ(m.rowCount(), 5);
}

// A move the data set refuses (its BeforeScroll aborts) takes the grid back to the data set's row.
TEST_F(Grid, ARefusedMoveKeepsTheGridOnTheDataSetsRow) {
  Rows rows;
  Form form;
  auto* grid = new DBGrid("DBGrid1", &form);
  grid->SetDataSource(&rows.source);
  grid->SetColumns({GridColumn::Of("ColNome", "NOME", "Nome")});
  // Records whatever dialogs may come up, so none of them waits for a user during the test.
  RecordingDialogs dialogs;
  ScopedDialogs scoped{dialogs};
  // Set after the grid is linked, so the linking itself is not held up by it. Abort throws, which
  // stops the move before it happens.
  rows.table.BeforeScroll = [](data::DataSet&) { Abort(); };
  // Tries to go from Ana, row 0, to Davi, row 3. Both the table and the grid's current cell must
  // end on row 0; otherwise the user would see one record selected and edit another.
  grid->setCurrentIndex(grid->Model()->index(3, 0));
  EXPECT_EQ(rows.table.FieldByName("NOME").AsString(), "Ana");
  EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(Grid, TitleClickSortingGroupingAndRowsWalkedInTheOrderShown) {
  Rows rows;
  Form form;
  auto* grid = new DBGrid("cxGrid1DBTableView1", &form, cls::TcxGridSite);
  grid->SetDataSource(&rows.source);
  grid->SortOnTitleClick = true;
  DataSetModel& m = *grid->Model();
  // No columns were set, so the model shows the fields of the table, and their positions are
  // looked up by name.
  const int nome = m.ColumnIndex("NOME"), uf = m.ColumnIndex("UF"), valor = m.ColumnIndex("VALOR");

  // Emits the header's click signal directly. The first click sorts upwards, from Eva's 2.25 to
  // Davi's 1000; the same title clicked again turns the order round.
  grid->horizontalHeader()->sectionClicked(valor);
  EXPECT_EQ(ColumnTexts(m, nome),
            (std::vector<std::string>{"Eva", "Carla", "Ana", "Bruno", "Davi"}));
  grid->horizontalHeader()->sectionClicked(valor);
  EXPECT_EQ(ColumnTexts(m, nome),
            (std::vector<std::string>{"Davi", "Bruno", "Ana", "Carla", "Eva"}));

  // Selecting a shown row moves the data set to that record.
  grid->setCurrentIndex(m.index(1, nome));
  EXPECT_EQ(rows.table.FieldByName("NOME").AsString(), "Bruno");

  // Grouping comes before sorting: the states go MG, RS, SP, and the names are ordered inside each
  // state, so Davi comes first though his name is not.
  m.GroupBy(uf);
  m.SortBy(nome);
  EXPECT_EQ(ColumnTexts(m, nome),
            (std::vector<std::string>{"Davi", "Bruno", "Eva", "Ana", "Carla"}));
  std::vector<DataSetModel::Group> groups = m.Groups();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[1].Key.AsString(), "RS");
  // A group is a range of shown rows. RS starts at row 1 and has two, Bruno and Eva: 20 + 2.25 =
  // 22.25.
  EXPECT_EQ(m.SummaryOf(valor, Summary::Sum, groups[1].FirstRow, groups[1].RowCount).AsFloat(),
            22.25);
  EXPECT_EQ(m.SummaryOf(valor, Summary::Count, groups[2].FirstRow, groups[2].RowCount).AsInteger(),
            2);
}

TEST_F(Grid, CheckBoxColumnsColoursAndBands) {
  Rows rows;
  Form form;
  auto* grid = new DBGrid("DBGrid1", &form);
  grid->SetDataSource(&rows.source);
  GridColumn sel = GridColumn::Of("grdSel", "SEL");
  sel.CheckBox = true;
  GridColumn nome = GridColumn::Of("grdNome", "NOME", "Nome");
  nome.Band = "Cliente";
  grid->SetColumns({sel, nome});
  DataSetModel& m = *grid->Model();
  // The handler sets a text colour for row 1 alone. For the other rows the model must give no
  // colour, so that the view uses its default.
  m.OnCellColor = [&](int position, int, QColor& text, QColor&) {
    if (position == 1) text = Qt::red;
  };
  EXPECT_TRUE(m.flags(m.index(2, 0)) & Qt::ItemIsUserCheckable);
  // Ticking the box stores 1 in SEL and posts at once. The table is back in Browse and stands on
  // the ticked record, as the unqualified field read shows.
  EXPECT_TRUE(m.setData(m.index(2, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(m.data(m.index(2, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(rows.table.FieldByName("SEL").AsInteger(), 1);
  EXPECT_EQ(rows.table.State(), data::DataSetState::Browse);
  EXPECT_EQ(m.data(m.index(1, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
  EXPECT_FALSE(m.data(m.index(0, 1), Qt::ForegroundRole).isValid());
  // A band does not replace the title of the column under it.
  EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Nome");
  grid->SetReadOnly(true);
  EXPECT_FALSE(m.flags(m.index(2, 0)) & Qt::ItemIsUserCheckable);
}

// A band spans its neighbouring columns (a hidden one included) and doubles the title row; the
// same caption further on is a band of its own.
TEST_F(Grid, BandsSpanTheirNeighbouringColumns) {
  Rows rows;
  Form form;
  auto* grid = new DBGrid("DBGrid1", &form);
  grid->SetDataSource(&rows.source);
  // Measured before there are bands, as the single height that the later header must double.
  const int simples = grid->horizontalHeader()->sizeHint().height();
  EXPECT_TRUE(grid->Model()->Bands().empty());
  std::vector<GridColumn> cols;
  for (const auto& [nome, banda, visivel] : {std::tuple{"NOME", "", true},
                                             {"NOME", "Cliente", true},
                                             {"VALOR", "Cliente", false},
                                             {"VALOR", "Cliente", true},
                                             {"NOME", "Conta", true},
                                             {"VALOR", "Cliente", true}}) {
    // The columns are named by position, grd0 to grd5, because the field names repeat.
    GridColumn c = GridColumn::Of(std::string("grd") + std::to_string(cols.size()), nome);
    c.Band = banda;
    c.Visible = visivel;
    cols.push_back(c);
  }
  grid->SetColumns(cols);
  using B = DataSetModel::BandSpan;
  // A span holds the caption with its first and last column, both included. Column 2 is hidden but
  // still counts inside 1 to 3, and the last Cliente stays apart because Conta lies between.
  EXPECT_EQ(grid->Model()->Bands(),
            (std::vector<B>{{"Cliente", 1, 3}, {"Conta", 4, 4}, {"Cliente", 5, 5}}));
  EXPECT_EQ(grid->horizontalHeader()->sizeHint().height(), 2 * simples);
  grid->resize(600, 200);
  // Grabbing paints the widget, so the drawing of the banded header is run as well.
  EXPECT_FALSE(grid->grab().isNull());
}

// Without a mask, cells and footers show numbers as a clerk reads them: the column's places,
// the thousands point and the decimal comma; a code, a count and an undeclared number as they are.
TEST_F(Grid, NumbersWithoutAMaskShowInTheBrazilianForm) {
  data::MemTable itens;
  data::DataSource source{&itens};
  itens.FieldDefs.push_back({"SEQUENCIAL_ITEM", FieldType::Integer});
  // QUANTIDADE declares its three decimal places. PESO and FATOR below have the same definition
  // without places, yet PESO shows three and FATOR shows the number as it is, so the field's name
  // makes the difference.
  itens.FieldDefs.push_back({"QUANTIDADE", FieldType::Float, 0, false, 3});
  itens.FieldDefs.push_back({"PESO", FieldType::Float});
  itens.FieldDefs.push_back({"FATOR", FieldType::Float});
  itens.CreateDataSet();
  for (const auto& [item, quantidade, peso, fator] :
       {std::tuple{250101, 1234.5, 6400.0, 2.5}, std::tuple{250102, 10.0, 0.25, 1500.0}}) {
    itens.Append();
    itens.FieldByName("SEQUENCIAL_ITEM").SetAsInteger(item);
    itens.FieldByName("QUANTIDADE").SetAsFloat(quantidade);
    itens.FieldByName("PESO").SetAsFloat(peso);
    itens.FieldByName("FATOR").SetAsFloat(fator);
    itens.Post();
  }
  Form form;
  auto* grid = new DBGrid("DBGrid1", &form);
  grid->SetDataSource(&source);
  std::vector<GridColumn> columns;
  for (const char* campo : {"SEQUENCIAL_ITEM", "QUANTIDADE", "PESO", "FATOR"}) {
    GridColumn c = GridColumn::Of(std::string("col") + campo, campo);
    // The code column counts its rows, since a sum of codes has no meaning; the others add up
    // their values.
    c.Footer = std::string(campo) == "SEQUENCIAL_ITEM" ? Summary::Count : Summary::Sum;
    columns.push_back(c);
  }
  grid->SetColumns(columns);
  const DataSetModel& m = *grid->Model();
  // A code gets no thousands point: 250101 is shown as it is and not as 250.101.
  EXPECT_EQ(ColumnTexts(m, 0), (std::vector<std::string>{"250101", "250102"}));
  EXPECT_EQ(ColumnTexts(m, 1), (std::vector<std::string>{"1.234,500", "10,000"}));
  EXPECT_EQ(ColumnTexts(m, 2), (std::vector<std::string>{"6.400,000", "0,250"}));
  EXPECT_EQ(ColumnTexts(m, 3), (std::vector<std::string>{"2,5", "1500"}));
  EXPECT_EQ(m.FooterText(0), "2");
  EXPECT_EQ(m.FooterText(1), "1.244,500");
  EXPECT_EQ(m.FooterText(2), "6.400,250");
  // 2.5 + 1500 = 1502.5. The footer follows its column, so a number without declared places gets
  // no thousands point here either.
  EXPECT_EQ(m.FooterText(3), "1502,5");
}

TEST_F(Grid, EditableColumnsStoreTheTypedTextWhenEnterClosesTheEditor) {
  RecordingDialogs dialogs;
  ScopedDialogs scoped{dialogs};
  Rows rows;
  Form form;
  auto* grid = new DBGrid("DBGrid1", &form);
  grid->SetDataSource(&rows.source);
  GridColumn valor = GridColumn::Of("grdValor", "VALOR");
  valor.Editable = true;
  grid->SetColumns({GridColumn::Of("grdNome", "NOME"), valor});
  DataSetModel& m = *grid->Model();
  EXPECT_FALSE(m.flags(m.index(1, 0)) & Qt::ItemIsEditable);
  ASSERT_TRUE(m.flags(m.index(1, 1)) & Qt::ItemIsEditable);
  std::vector<std::pair<int, Variant>> edited;
  // The handler receives the column and the value the cell had before the edit, not the new one.
  grid->OnCellEdited = [&](int column, const Variant& before) {
    edited.emplace_back(column, before);
  };
  form.show();
  // Types into the cell's editor and confirms with Enter; the editor's text is the cell's.
  const auto type = [&](int row, const QString& text) {
    // Selecting the cell first moves the table to that record, so the typed text is stored in the
    // right row: shown row 1 is record 2.
    grid->setCurrentIndex(m.index(row, 1));
    grid->edit(m.index(row, 1));
    // The view keeps its open editor as a child of the viewport. There is none when the cell
    // cannot be edited, and the text returned then makes the comparison fail.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    if (editor == nullptr) return QString("no editor");
    const QString shown = editor->text();
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits on a queued call
    // Closed editors are deleted later, by an event. Without this flush the next call could find
    // the old editor instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
  };
  // The editor opens with the value in the form shown, "20,00", and accepts a decimal comma, so
  // "42,5" is stored as 42.5.
  EXPECT_EQ(type(1, "42,5"), "20,00");
  EXPECT_EQ(rows.table.RecNo(), 2);
  EXPECT_EQ(rows.table.State(), data::DataSetState::Browse);
  EXPECT_DOUBLE_EQ(rows.table.FieldByName("VALOR").AsFloat(), 42.5);
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0].first, 1);
  EXPECT_DOUBLE_EQ(edited[0].second.AsFloat(), 20);
  // An emptied cell stores null; a read-only grid or field opens no editor.
  type(3, "");
  EXPECT_TRUE(rows.table.FieldByName("VALOR").IsNull());
  EXPECT_EQ(edited.size(), 2u);
  rows.table.FieldByName("VALOR").ReadOnly = true;
  EXPECT_FALSE(m.flags(m.index(1, 1)) & Qt::ItemIsEditable);
  rows.table.FieldByName("VALOR").ReadOnly = false;
  grid->SetReadOnly(true);
  EXPECT_FALSE(m.flags(m.index(1, 1)) & Qt::ItemIsEditable);
  // Flags alone do not guard the data, so a direct write must be refused as well. The edit count
  // stays at 2, as no handler may run for a refused write.
  EXPECT_FALSE(m.setData(m.index(1, 1), "7", Qt::EditRole));
  EXPECT_FALSE(m.StoreTypedCell());
  EXPECT_EQ(edited.size(), 2u);
  // Any dialog raised along the way is a failure, and its text is reported. The loop's m is a
  // message and hides the model of the same name.
  for (const auto& m : dialogs.Messages()) ADD_FAILURE() << m.text;
}

// An edit whose handler rewrites the row reloads the grid: the clerk stays on the cell, scrolled
// as he was, on a grid narrower than its columns.
TEST_F(Grid, AnEditedCellKeepsItsRowColumnAndScroll) {
  Rows rows;
  Form form;
  auto* grid = new DBGrid("DBGrid1", &form);
  grid->SetDataSource(&rows.source);
  std::vector<GridColumn> columns;
  for (const char* field : {"CODIGO", "NOME", "UF", "VALOR", "SEL"}) {
    GridColumn c = GridColumn::Of(std::string("grd") + field, field);
    // Five columns of 150 make 750, far wider than the 300 of the form, so the grid has to scroll
    // to show VALOR.
    c.Width = 150;
    c.Editable = std::string(field) == "VALOR";
    columns.push_back(c);
  }
  grid->SetColumns(columns);
  // Edits and posts the same record again from inside the handler, which makes the grid reload
  // while the first edit is still being finished.
  grid->OnCellEdited = [&](int, const Variant&) {
    rows.table.Edit();
    rows.table.FieldByName("SEL").SetAsInteger(1);
    rows.table.Post();
  };
  form.resize(300, 200);
  form.show();
  // The scroll range depends on the real size of the window, so the test waits until it is on the
  // screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  DataSetModel& m = *grid->Model();
  grid->setCurrentIndex(m.index(2, 3));
  grid->scrollTo(m.index(2, 3));
  QCoreApplication::processEvents();
  const int scroll = grid->horizontalScrollBar()->value();
  // If the grid had not scrolled, the last check would compare 0 with 0 and prove nothing.
  ASSERT_GT(scroll, 0);
  grid->edit(m.index(2, 3));
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("7");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(rows.table.FieldByName("VALOR").AsFloat(), 7);
  EXPECT_EQ(rows.table.FieldByName("SEL").AsInteger(), 1);
  // A reload that lost the place would move the current cell or the scroll bar; row, column and
  // scroll must be as they were before Enter.
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_EQ(grid->currentIndex().column(), 3);
  EXPECT_EQ(grid->horizontalScrollBar()->value(), scroll);
}

TEST_F(Grid, DataAwareControlsShowAndWriteTheirField) {
  Rows rows;
  Form form;
  auto* nome = new DBEdit("DBEdit1", &form);
  auto* valor = new DBEdit("cxDBCalcEdit1", &form, cls::TcxDBCalcEdit);
  auto* sel = new DBCheckBox("DBCheckBox1", "Sel", &form);
  auto* uf = new DBComboBox("DBComboBox1", &form);
  uf->SetItems({"MG", "RS", "SP"});
  rows.table.FieldByName("VALOR").DisplayFormat = "#,##0.00";
  for (auto* e : {nome, valor}) e->SetDataSource(&rows.source);
  nome->SetDataField("NOME");
  valor->SetDataField("VALOR");
  sel->SetDataSource(&rows.source);
  sel->SetDataField("SEL");
  uf->SetDataSource(&rows.source);
  uf->SetDataField("UF");
  EXPECT_EQ(nome->Text(), "Ana");
  EXPECT_EQ(valor->Text(), "10,50");
  // The combo shows the text of the field, which is also one of its items; below, choosing another
  // item writes that item's text back.
  EXPECT_EQ(uf->Text(), "SP");
  EXPECT_TRUE(IsA(valor, "TcxDBCalcEdit"));

  rows.table.Next();
  EXPECT_EQ(nome->Text(), "Bruno");
  form.show();
  nome->setFocus();
  // Typing alone puts the table into Edit, and the text reaches the field while the focus is still
  // in the edit, without waiting for it to leave.
  QTest::keyClicks(nome, "X");
  EXPECT_EQ(rows.table.State(), data::DataSetState::Edit);
  EXPECT_EQ(rows.table.FieldByName("NOME").AsString(), "BrunoX");
  sel->click();
  // Index 0 is "MG" in the items set above. The choice goes to UF, and the Post below keeps it
  // together with the name and the tick.
  uf->setCurrentIndex(0);
  rows.table.Post();
  EXPECT_EQ(rows.table.FieldByName("SEL").AsInteger(), 1);
  EXPECT_EQ(rows.table.FieldByName("UF").AsString(), "MG");
  rows.table.Close();
  // With the table closed there is no record, and the edit must be empty instead of keeping the
  // last name.
  EXPECT_EQ(nome->Text(), "");
}

TEST_F(Grid, TextHandlersOfAFieldReachGridsAndEdits) {
  Rows rows;
  Form form;
  auto* grid = new DBGrid("DBGrid1", &form);
  grid->SetDataSource(&rows.source);
  grid->SetColumns({GridColumn::Of("ColValor", "VALOR")});
  auto* valor = new DBEdit("DBEdit1", &form);
  valor->SetDataSource(&rows.source);
  valor->SetDataField("VALOR");
  data::Field& field = rows.table.FieldByName("VALOR");
  // Each row's value with its own state, as a display handler reads another field.
  field.OnGetText = [](const data::Field& sender, std::string& text, bool display) {
    // Owner() gives the record being shown, so each row gets its own UF. The suffix is added for
    // display only, not to the text offered for editing.
    text = sender.AsString() + (display ? " " + sender.Owner().FieldByName("UF").AsString() : "");
  };
  std::vector<std::string> typed;
  // Once set, this handler does the storing in place of the usual conversion. It stores 7 whatever
  // is typed, so the test can tell that the handler wrote the value.
  field.OnSetText = [&](data::Field& sender, const std::string& text) {
    typed.push_back(text);
    sender.SetAsFloat(7);
  };
  // The table stands on Bruno while the whole column is read. A handler that saw the current
  // record alone would show RS in all five rows.
  rows.table.Next();
  EXPECT_EQ(ColumnTexts(*grid->Model(), 0),
            (std::vector<std::string>{"10,5 SP", "20 RS", "5 SP", "1000 MG", "2,25 RS"}));
  EXPECT_EQ(valor->Text(), "20 RS");
  form.show();
  form.activateWindow();
  // A window that is not active gives no keyboard focus, and the edit changes its text when it is
  // focused.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  rows.table.Edit();
  valor->setFocus();
  EXPECT_EQ(valor->Text(), "20");  // the edit text while editing
  QTest::keyClicks(valor, "1");
  // "1" typed after "20" gives "201", and one key makes one call of the handler.
  EXPECT_EQ(typed, std::vector<std::string>{"201"});
  EXPECT_EQ(field.AsFloat(), 7);
  rows.table.Cancel();
}

}  // namespace
}  // namespace kapro::ui
