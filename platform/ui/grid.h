#pragma once
// Grids over data sets: a Qt table model over the visible records of a data source, with
// columns, display formats, check-box columns, per-cell colours, sorting and grouping by
// column, footer and group summaries; the data grid view that keeps the data set's cursor
// and the grid's current row together; and the grid-pack container with its footer.
#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/data/data_source.h"
#include "platform/ui/component.h"

class QLabel;

namespace kapro::ui {

enum class Summary { None, Sum, Count, Min, Max, Avg };

struct GridColumn {
  std::string Name;       // the column's component name
  std::string FieldName;  // empty: an unbound column
  std::string Caption;    // empty: the field's display name
  bool Visible = true;
  int Width = 0;
  std::string DisplayFormat;  // overrides the field's
  bool CheckBox = false;
  // The cell's text may be typed over (Enter stores it in the field and posts the row).
  bool Editable = false;
  std::string ValueChecked = "1", ValueUnchecked = "0";
  std::string Band;  // caption of the band over the column (banded views)
  Summary Footer = Summary::None;
  std::string FooterFormat;  // FormatFloat mask of the footer and group summaries

  static GridColumn Of(std::string name, std::string fieldName, std::string caption = {}) {
    GridColumn c;
    c.Name = std::move(name);
    c.FieldName = std::move(fieldName);
    c.Caption = std::move(caption);
    return c;
  }
};

class DataSetModel : public QAbstractTableModel {
 public:
  explicit DataSetModel(QObject* parent = nullptr);
  ~DataSetModel() override;

  void SetDataSource(data::DataSource* source);
  data::DataSource* DataSource() const { return source_; }
  data::DataSet* DataSet() const { return source_ ? source_->GetDataSet() : nullptr; }

  // Without columns the model shows every visible field.
  void SetColumns(std::vector<GridColumn> columns);
  const std::vector<GridColumn>& Columns() const;
  int ColumnIndex(const std::string& name) const;

  // Colours of a cell: (record position, column, text colour, background); invalid colours
  // keep the view's own.
  std::function<void(int position, int column, QColor& text, QColor& background)> OnCellColor;

  // Display order: grouped rows first by the group column, then by the sort column.
  void SortBy(int column, bool ascending = true);
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return ascending_; }
  void GroupBy(int column);
  int GroupColumn() const { return groupColumn_; }
  // Shows only the records (by position) the filter accepts; an empty filter shows all.
  void SetRowFilter(std::function<bool(int position)> filter);

  // Rows as shown: the record position of a row and back; the row of a record being inserted
  // is the last one and has no position (-1).
  int RecordPosition(int row) const;
  int RowOfPosition(int position) const;
  Variant Value(int row, int column) const;
  std::string Text(int row, int column) const;

  // The bands over the columns: each run of neighbouring columns with the same band caption.
  struct BandSpan {
    std::string Caption;
    int First = 0, Last = 0;
    bool operator==(const BandSpan&) const = default;
  };
  std::vector<BandSpan> Bands() const;

  struct Group {
    Variant Key;
    int FirstRow = 0;
    int RowCount = 0;
  };
  std::vector<Group> Groups() const;
  Variant SummaryOf(int column, Summary kind, int firstRow, int rowCount) const;
  Variant FooterValue(int column) const;
  std::string FooterText(int column) const;
  std::string SummaryText(int column, const Variant& value) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  bool ReadOnly = false;

  // A typed cell (Editable columns) is kept by setData and stored in its field, with the row
  // posted, by StoreTypedCell, which answers the column and the field's value before.
  struct CellEdit {
    int Column = -1;
    Variant Before;
  };
  std::optional<CellEdit> StoreTypedCell();

 private:
  void Reload();
  void Reorder();
  data::Field* FieldOf(int column) const;
  bool InsertRow(int row) const;
  // Puts the record in edit, stores the field through `store` and posts; the value before.
  Variant WriteCell(int position, const std::string& fieldName,
                    const std::function<void(data::Field&)>& store);

  data::DataSource* source_ = nullptr;
  int observer_ = 0;
  std::vector<GridColumn> columns_;
  mutable std::vector<GridColumn> autoColumns_;
  std::vector<const data::Record*> records_;
  std::vector<int> order_;  // row -> index into records_
  int sortColumn_ = -1;
  bool ascending_ = true;
  int groupColumn_ = -1;
  std::function<bool(int position)> rowFilter_;
  struct TypedCell {
    int Position = -1;
    int Column = -1;
    std::string Text;
  };
  std::optional<TypedCell> typed_;
};

// The data grid: a read-only table by default, its current row following the data set; with
// banded columns its title row is two lines high, each band's caption over its columns.
class DBGrid : public QTableView, public Component {
 public:
  DBGrid(const std::string& name, QWidget* parent, const ComponentClass& kind = cls::TDBGrid);
  ~DBGrid() override;
  const ComponentClass& Class() const override { return kind_; }
  bool ReadOnly() const override { return model_->ReadOnly; }
  void SetReadOnly(bool readOnly) override { model_->ReadOnly = readOnly; }

  DataSetModel* Model() const { return model_; }
  void SetDataSource(data::DataSource* source);
  void SetColumns(std::vector<GridColumn> columns);

  // Title click: the handler when set, else the grid sorts by the column itself (toggling
  // the direction on a second click) when SortOnTitleClick.
  std::function<void(int column)> OnTitleClick;
  bool SortOnTitleClick = false;
  std::function<void()> OnDblClick;
  // A typed cell stored, once its editor has closed: the column and the value it held before.
  std::function<void(int column, const Variant& before)> OnCellEdited;
  // Closes the open cell editor, storing its text (and running OnCellEdited); false when no
  // cell is being typed. For key handlers that take Enter before the editor sees it.
  bool CommitEdit();

  int SelectedIndex() const;  // current column
  void SetSelectedIndex(int column);
  // Record positions of the selected rows, in display order.
  std::vector<int> SelectedPositions() const;

 protected:
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  // Columns without a width of their own fit their title and the rows read.
  void FitColumns();
  void FollowDataSet();
  void MoveDataSet(const QModelIndex& current);

  const ComponentClass& kind_;
  DataSetModel* model_;
  QPointer<QWidget> editor_;  // the cell editor last opened
  int observer_ = 0;
  bool following_ = false;
  // The current column and horizontal scroll while the model reloads.
  int keptColumn_ = -1;
  int keptScroll_ = 0;
};

// The grid pack's grid: the table view (its inner control) and a footer line with the
// columns' summaries.
class CxGrid : public QWidget, public Component {
 public:
  CxGrid(const std::string& name, const std::string& viewName, QWidget* parent);
  const ComponentClass& Class() const override { return cls::TcxGrid; }

  DBGrid* View;
  bool ShowFooter = false;
  void RefreshFooter();
  std::string FooterCaption() const;

 private:
  QLabel* footer_;
};

}  // namespace kapro::ui
