/*
 * Shows a data set as a table that can be sorted, grouped, filtered and edited. The model keeps
 * pointers to the visible records and a list, order_, that maps grid rows to record positions;
 * data changes rebuild both inside a model reset. The grid keeps its current row and the data
 * set's current record together in both directions, with a flag that stops one move from answering
 * the other. A typed cell is held back until its editor has closed and only then written and
 * posted. CxGrid adds a line of column summaries, renewed at each reset.
 */
#include "platform/ui/grid.h"

#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <utility>

#include "core/format.h"
#include "platform/ui/form.h"
#include "platform/ui/rows.h"

namespace kapro::ui {

namespace {

bool IsNumeric(data::FieldType t) {
  using data::FieldType;
  return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt ||
         t == FieldType::Float || t == FieldType::Currency || t == FieldType::BCD ||
         t == FieldType::FMTBcd;
}

// Nulls first, then ascending values.
bool Less(const Variant& a, const Variant& b) {
  // Two empty values are equal, neither being less, which keeps the ordering valid for the sort:
  // empty against 5 gives true, 5 against empty false, empty against empty false.
  if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return a.IsNullOrEmpty() && !b.IsNullOrEmpty();
  return a < b;
}

}  // namespace

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

DataSetModel::~DataSetModel() {
  if (source_ != nullptr) source_->RemoveObserver(observer_);
}

void DataSetModel::SetDataSource(data::DataSource* source) {
  if (source_ != nullptr) source_->RemoveObserver(observer_);
  source_ = source;
  observer_ = 0;
  if (source_ != nullptr) {
    observer_ = source_->AddObserver([this](data::DataEvent event, data::Field*) {
      // A scroll moves the current record without changing the rows, so no rebuild is needed;
      // DBGrid follows it with an observer of its own.
      if (event != data::DataEvent::Scroll) Reload();
    });
  }
  Reload();
}

void DataSetModel::SetColumns(std::vector<GridColumn> columns) {
  columns_ = std::move(columns);
  Reload();
}

const std::vector<GridColumn>& DataSetModel::Columns() const {
  return columns_.empty() ? autoColumns_ : columns_;
}

int DataSetModel::ColumnIndex(const std::string& name) const {
  const std::vector<GridColumn>& cols = Columns();
  for (size_t i = 0; i < cols.size(); ++i) {
    // A column answers to its own name or to its field's; the first match from the left wins.
    if (cols[i].Name == name || cols[i].FieldName == name) return static_cast<int>(i);
  }
  return -1;
}

// Takes the record pointers afresh from the data set, because the old ones may not survive a
// change of its rows. Automatic columns are rebuilt before Reorder, which finds its sort and group
// fields through the column list.
void DataSetModel::Reload() {
  beginResetModel();
  data::DataSet* ds = DataSet();
  records_ = ds != nullptr ? VisibleRecords(*ds) : std::vector<const data::Record*>();
  autoColumns_.clear();
  if (columns_.empty() && ds != nullptr && ds->Active()) {
    for (int i = 0; i < ds->FieldCount(); ++i) {
      GridColumn c;
      c.FieldName = c.Name = ds->Fields(i).FieldName();
      c.Visible = ds->Fields(i).Visible;
      autoColumns_.push_back(c);
    }
  }
  Reorder();
  endResetModel();
}

// Rebuilds order_, where the index is the grid row and the value the record position. With values
// 30, empty and 10 sorted ascending, order_ becomes 1, 2, 0. Rows the filter rejects are left out
// before sorting.
void DataSetModel::Reorder() {
  order_.resize(records_.size());
  std::iota(order_.begin(), order_.end(), 0);
  if (rowFilter_) std::erase_if(order_, [this](int position) { return !rowFilter_(position); });
  auto valueAt = [this](int record, int column) {
    data::Field* f = FieldOf(column);
    return f != nullptr ? records_[record]->values[f->Index()] : Variant();
  };
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    // The group column comes first and is always ascending, so rows of one group lie together; the
    // sort column decides only within a group.
    if (groupColumn_ >= 0) {
      const Variant ga = valueAt(a, groupColumn_), gb = valueAt(b, groupColumn_);
      if (Less(ga, gb)) return true;
      if (Less(gb, ga)) return false;
    }
    if (sortColumn_ < 0) return false;
    const Variant sa = valueAt(a, sortColumn_), sb = valueAt(b, sortColumn_);
    // Descending swaps the arguments instead of reversing the result, so records with equal values
    // keep the data set's order in both directions.
    return ascending_ ? Less(sa, sb) : Less(sb, sa);
  });
}

// A negative column switches sorting off and leaves the data set's order, within the groups if
// there are any.
void DataSetModel::SortBy(int column, bool ascending) {
  beginResetModel();
  sortColumn_ = column;
  ascending_ = ascending;
  Reorder();
  endResetModel();
}

// The filter gets record positions, not grid rows, and is asked only while the order is rebuilt.
// When its own criterion changes, it must be set again or the model reloaded. An empty function
// shows all records.
void DataSetModel::SetRowFilter(std::function<bool(int position)> filter) {
  beginResetModel();
  rowFilter_ = std::move(filter);
  Reorder();
  endResetModel();
}

void DataSetModel::GroupBy(int column) {
  beginResetModel();
  groupColumn_ = column;
  Reorder();
  endResetModel();
}

// Null when there is no open data set, the column is out of range, or the column names no field or
// an unknown one; callers treat such a column as empty.
data::Field* DataSetModel::FieldOf(int column) const {
  data::DataSet* ds = DataSet();
  const std::vector<GridColumn>& cols = Columns();
  if (ds == nullptr || !ds->Active() || column < 0 || column >= static_cast<int>(cols.size())) {
    return nullptr;
  }
  return cols[column].FieldName.empty() ? nullptr : ds->FindField(cols[column].FieldName);
}

// A record being inserted has no place in order_ yet and is shown as one extra row after the last.
// With 5 ordered rows it is row 5, and rowCount gives 6.
bool DataSetModel::InsertRow(int row) const {
  data::DataSet* ds = DataSet();
  return ds != nullptr && ds->State() == data::DataSetState::Insert &&
         row == static_cast<int>(order_.size());
}

// Gives -1 for the row of a record being inserted as well as for a row out of range, so callers
// must test it before using it as an index.
int DataSetModel::RecordPosition(int row) const {
  if (row < 0 || row >= static_cast<int>(order_.size())) return -1;
  return order_[row];
}

// Gives -1 for a record that the row filter hides.
int DataSetModel::RowOfPosition(int position) const {
  auto it = std::find(order_.begin(), order_.end(), position);
  return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

Variant DataSetModel::Value(int row, int column) const {
  data::Field* field = FieldOf(column);
  if (field == nullptr) return Variant();
  data::DataSet& ds = field->Owner();
  const int position = RecordPosition(row);
  // The record being edited or inserted is read through the data set, so that values not yet
  // posted show; other rows come from the stored records.
  const bool current = InsertRow(row) || (ds.State() == data::DataSetState::Edit && position >= 0 &&
                                          position == CurrentPosition(ds));
  if (current) return ds.FieldValue(field->Index());
  if (position < 0) return Variant();
  return records_[position]->values[field->Index()];
}

std::string DataSetModel::Text(int row, int column) const {
  data::Field* field = FieldOf(column);
  if (field == nullptr) return "";
  // A field with its own text handler formats its text itself, so the masks are passed over. The
  // current record goes through the field, another one through the data set with that record
  // handed in.
  if (field->OnGetText) {
    data::DataSet& ds = field->Owner();
    const int position = RecordPosition(row);
    if (InsertRow(row) || (position >= 0 && position == CurrentPosition(ds)))
      return field->DisplayText();
    return position < 0 ? "" : ds.DisplayTextOf(*field, *records_[position]);
  }
  const GridColumn& c = Columns()[column];
  const std::string& mask = c.DisplayFormat.empty() ? field->DisplayFormat : c.DisplayFormat;
  return data::ShownText(*field, mask, Value(row, column));
}

// Relies on Reorder having put equal keys together: it only compares neighbouring rows. Keys A, A,
// B give A from row 0 with 2 rows and B from row 2 with 1. A record being inserted stays last
// whatever its key, so an inserted A would form a third group there.
std::vector<DataSetModel::Group> DataSetModel::Groups() const {
  std::vector<Group> groups;
  if (groupColumn_ < 0) return groups;
  for (int row = 0; row < rowCount(); ++row) {
    const Variant key = Value(row, groupColumn_);
    if (groups.empty() || Less(groups.back().Key, key) || Less(key, groups.back().Key)) {
      groups.push_back(Group{key, row, 0});
    }
    ++groups.back().RowCount;
  }
  return groups;
}

// Empty values are left out of every kind of summary. For 10, empty and 20, Count is 2, Sum 30,
// Avg 15, Min 10 and Max 20. With no values at all Count is 0 and the other kinds give null.
// Values are turned into numbers only for Sum and Avg, so text columns can be counted or compared.
Variant DataSetModel::SummaryOf(int column, Summary kind, int firstRow, int rowCount) const {
  int count = 0;
  double sum = 0;
  Variant low, high;
  for (int row = firstRow; row < firstRow + rowCount; ++row) {
    const Variant v = Value(row, column);
    if (v.IsNullOrEmpty()) continue;
    if (count == 0 || Less(v, low)) low = v;
    if (count == 0 || Less(high, v)) high = v;
    ++count;
    if (kind == Summary::Sum || kind == Summary::Avg) sum += v.AsFloat();
  }
  switch (kind) {
    case Summary::Count:
      return Variant(count);
    case Summary::None:
      return Variant();
    default:
      break;
  }
  if (count == 0) return Variant::Null();
  if (kind == Summary::Sum) return Variant(sum);
  if (kind == Summary::Avg) return Variant(sum / count);
  return kind == Summary::Min ? low : high;
}

// Covers the rows shown: filtered records do not count, a record being inserted does.
Variant DataSetModel::FooterValue(int column) const {
  return SummaryOf(column, Columns()[column].Footer, 0, rowCount());
}

std::string DataSetModel::SummaryText(int column, const Variant& value) const {
  if (value.IsNullOrEmpty()) return "";
  const std::string& mask = Columns()[column].FooterFormat;
  if (!mask.empty()) return FormatFloat(mask, value.AsFloat());
  // A sum or an average of fractional numbers shows as the column's numbers do; a count as it is.
  data::Field* field = FieldOf(column);
  return field != nullptr && value.Type() == VarType::Double ? data::ShownText(*field, "", value)
                                                             : value.AsString();
}

std::string DataSetModel::FooterText(int column) const {
  return SummaryText(column, FooterValue(column));
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(order_.size()) + (InsertRow(static_cast<int>(order_.size())));
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Columns().size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const GridColumn& c = Columns()[index.column()];
  switch (role) {
    case Qt::DisplayRole:
      // A check box column shows no text beside its box; CheckStateRole supplies the state.
      if (c.CheckBox) return {};
      return QString::fromStdString(Text(index.row(), index.column()));
    case Qt::EditRole: {
      if (!c.Editable) return {};
      // Without a mask a number is typed as an edit shows it (no thousands points).
      data::Field* f = FieldOf(index.column());
      if (f != nullptr && !f->OnGetText && c.DisplayFormat.empty() && f->DisplayFormat.empty())
        return QString::fromStdString(data::EditedText(*f, Value(index.row(), index.column())));
      return QString::fromStdString(Text(index.row(), index.column()));
    }
    case Qt::CheckStateRole:
      if (!c.CheckBox) return {};
      // Only an exact match with the checked value ticks the box; any other value shows as
      // unticked.
      return Value(index.row(), index.column()).AsString() == c.ValueChecked ? Qt::Checked
                                                                             : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
      data::Field* f = FieldOf(index.column());
      if (f != nullptr && IsNumeric(f->DataType())) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      }
      return {};
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
      if (!OnCellColor) return {};
      QColor text, background;
      // Asked once for each of the two colour roles, with position -1 for a record being inserted.
      // A colour left invalid keeps the view's default.
      OnCellColor(RecordPosition(index.row()), index.column(), text, background);
      const QColor& chosen = role == Qt::ForegroundRole ? text : background;
      return chosen.isValid() ? QVariant(QBrush(chosen)) : QVariant();
    }
    default:
      return {};
  }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (section < 0 || section >= columnCount()) return {};
  const GridColumn& c = Columns()[section];
  std::string caption = c.Caption;
  // Without a caption of its own the column takes the field's display name, or the bare field name
  // while the field cannot be found, as with a closed data set.
  if (caption.empty()) {
    data::Field* f = FieldOf(section);
    caption = f != nullptr ? f->DisplayName() : c.FieldName;
  }
  return QString::fromStdString(caption);
}

// Joins neighbouring columns with the same band caption. Captions X, X, none, X give one band over
// columns 0 to 1 and another over column 3 alone.
std::vector<DataSetModel::BandSpan> DataSetModel::Bands() const {
  std::vector<BandSpan> bands;
  const std::vector<GridColumn>& cols = Columns();
  for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
    const std::string& band = cols[i].Band;
    if (band.empty()) continue;
    if (!bands.empty() && bands.back().Last == i - 1 && bands.back().Caption == band)
      bands.back().Last = i;
    else
      bands.push_back({band, i, i});
  }
  return bands;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  data::Field* field = FieldOf(index.column());
  const GridColumn& c = Columns()[index.column()];
  if ((c.CheckBox || c.Editable) && !ReadOnly && field != nullptr && field->Owner().CanModify() &&
      !field->ReadOnly) {
    // A column that is both a check box and editable can be ticked but opens no editor.
    f |= c.CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  }
  return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role == Qt::EditRole && (flags(index) & Qt::ItemIsEditable)) {
    // Stored once the editor has closed: writing resets the model, which would take the open
    // editor away while it commits.
    typed_ = TypedCell{RecordPosition(index.row()), index.column(), value.toString().toStdString()};
    return true;
  }
  if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) return false;
  // A copy, because writing the cell reloads the model and may rebuild the automatic columns that
  // a reference would point into.
  const GridColumn c = Columns()[index.column()];
  const int position = RecordPosition(index.row());
  const bool checked = value.toInt() == Qt::Checked;
  bool done = false;
  RunUserAction(this, [&] {
    WriteCell(position, c.FieldName, [&](data::Field& field) {
      field.SetValue(Variant(checked ? c.ValueChecked : c.ValueUnchecked));
    });
    // Not reached when the write fails; if the guard has taken the error, the view then hears
    // false.
    done = true;
  });
  return done;
}

// Moves to the record, changes one field and posts, returning the value from before the change.
// Position -1 skips the move and so writes into the record being inserted. The caller must make
// sure there is a data set.
Variant DataSetModel::WriteCell(int position, const std::string& fieldName,
                                const std::function<void(data::Field&)>& store) {
  data::DataSet& ds = *DataSet();
  if (position >= 0) ds.SetRecNo(position + 1);
  if (ds.State() == data::DataSetState::Browse) ds.Edit();
  data::Field& field = ds.FieldByName(fieldName);
  const Variant before = field.Value();
  store(field);
  ds.Post();
  return before;
}

std::optional<DataSetModel::CellEdit> DataSetModel::StoreTypedCell() {
  // Emptied before writing, so a second editor close set off by the write finds nothing to store.
  // It is also empty after a cancelled edit.
  const std::optional<TypedCell> typed = std::exchange(typed_, std::nullopt);
  if (!typed || DataSet() == nullptr) return std::nullopt;
  const Variant before = WriteCell(typed->Position, Columns()[typed->Column].FieldName,
                                   [&](data::Field& field) { field.SetText(typed->Text); });
  return CellEdit{typed->Column, before};
}

namespace {
// Keeps the editor it opens, so the grid can close it from a key handler.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(QObject* parent, QPointer<QWidget>& editor)
      : QStyledItemDelegate(parent), editor_(editor) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    editor_ = QStyledItemDelegate::createEditor(parent, option, index);
    return editor_;
  }

 private:
  // Refers to the grid's own pointer, which turns null by itself when Qt deletes the editor.
  QPointer<QWidget>& editor_;
};
}  // namespace

namespace {

// The title row of a banded grid: the columns' titles in its lower half and, over each band's
// columns, the band's caption; a column without a band keeps the whole height.
class BandHeader : public QHeaderView {
 public:
  BandHeader(const DataSetModel& model, QWidget* parent)
      : QHeaderView(Qt::Horizontal, parent), model_(model) {
    setSectionsClickable(true);
    setHighlightSections(true);
  }

  QSize sizeHint() const override {
    QSize size = QHeaderView::sizeHint();
    // Room for two lines, the band captions above and the column titles below; without bands the
    // height stays as it is.
    if (!model_.Bands().empty()) size.setHeight(size.height() * 2);
    return size;
  }

 protected:
  // Qt paints one section at a time, so each section draws the caption of the whole band clipped
  // to its own width; the pieces join into one centred caption. With a height of 40, the band
  // takes the upper 20 pixels and the title the lower 20.
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    const std::vector<DataSetModel::BandSpan> bands = model_.Bands();
    const auto band = std::find_if(bands.begin(), bands.end(), [logical](const auto& b) {
      return b.First <= logical && logical <= b.Last;
    });
    if (band == bands.end()) {
      QHeaderView::paintSection(painter, rect, logical);
      return;
    }
    const int top = rect.height() / 2;
    painter->save();
    QHeaderView::paintSection(painter, rect.adjusted(0, top, 0, 0), logical);
    painter->restore();
    int left = rect.left(), right = rect.right();
    for (int c = band->First; c <= band->Last; ++c) {
      // Hidden columns do not widen the band. Two visible columns of width 100 starting at 0 and
      // 100 give a band from 0 to 199.
      if (isSectionHidden(c)) continue;
      left = std::min(left, sectionViewportPosition(c));
      right = std::max(right, sectionViewportPosition(c) + sectionSize(c) - 1);
    }
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(left, rect.top()), QPoint(right, rect.top() + top - 1));
    option.section = logical;
    option.text = QString::fromStdString(band->Caption);
    option.textAlignment = Qt::AlignCenter;
    painter->save();
    painter->setClipRect(rect.adjusted(0, 0, 0, top - rect.height()));
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
  }

 private:
  const DataSetModel& model_;
};

}  // namespace

// The order of the steps matters: the header is replaced before its click signal is connected, and
// the model is set before the selection model is used, because setModel creates a new one. The
// reset handlers are connected after setModel, so the view's own reset has run when they restore
// the column and scroll.
DBGrid::DBGrid(const std::string& name, QWidget* parent, const ComponentClass& kind)
    : QTableView(parent), kind_(kind), model_(new DataSetModel(this)) {
  setObjectName(QString::fromStdString(name));
  setHorizontalHeader(new BandHeader(*model_, this));
  setModel(model_);
  setItemDelegate(new CellDelegate(this, editor_));
  setEditTriggers(NoEditTriggers);
  setSelectionMode(ExtendedSelection);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    RunUserAction(this, [this, column] {
      if (OnTitleClick) {
        OnTitleClick(column);
      } else if (SortOnTitleClick) {
        // The first click on a title sorts ascending, and another click on the same title turns
        // the direction round.
        const bool again = model_->SortColumn() == column;
        model_->SortBy(column, again ? !model_->SortAscending() : true);
      }
    });
  });
  connect(this, &QTableView::doubleClicked, this, [this] {
    if (OnDblClick) RunUserAction(this, OnDblClick);
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { MoveDataSet(current); });
  // A reload (each change of the data set's rows) keeps the clerk's column and scroll.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    keptColumn_ = currentIndex().column();
    keptScroll_ = horizontalScrollBar()->value();
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    FitColumns();
    FollowDataSet();
    // Comes after FollowDataSet, which sets the current cell and may scroll the grid sideways.
    horizontalScrollBar()->setValue(keptScroll_);
    keptColumn_ = -1;
  });
  // One line per row: a text wider than its column is elided, never wrapped.
  setWordWrap(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
}

DBGrid::~DBGrid() {
  // The model is a child object and still exists here; it takes its own observer off later, in its
  // own destructor.
  if (model_->DataSource() != nullptr) model_->DataSource()->RemoveObserver(observer_);
}

void DBGrid::SetDataSource(data::DataSource* source) {
  // The grid's observer leaves the old source before the model forgets which source that was.
  if (model_->DataSource() != nullptr) model_->DataSource()->RemoveObserver(observer_);
  model_->SetDataSource(source);
  observer_ = 0;
  if (source != nullptr) {
    observer_ = source->AddObserver([this](data::DataEvent event, data::Field*) {
      if (event == data::DataEvent::Scroll) FollowDataSet();
    });
  }
}

void DBGrid::SetColumns(std::vector<GridColumn> columns) {
  const bool editable =
      std::any_of(columns.begin(), columns.end(), [](const GridColumn& c) { return c.Editable; });
  setEditTriggers(editable ? DoubleClicked | EditKeyPressed | AnyKeyPressed : NoEditTriggers);
  model_->SetColumns(std::move(columns));
}

bool DBGrid::CommitEdit() {
  // Returns false when no editor is open, so a key handler can tell whether there was something to
  // commit.
  if (state() != EditingState || editor_ == nullptr) return false;
  QWidget* editor = editor_;
  // This only places the text in the model through setData; closeEditor then writes it to the data
  // set.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The editor is closed first, because storing the cell resets the model. After a cancelled edit
  // nothing was typed, so nothing is stored and OnCellEdited stays silent.
  QTableView::closeEditor(editor, hint);
  RunUserAction(this, [this] {
    const std::optional<DataSetModel::CellEdit> edit = model_->StoreTypedCell();
    if (edit && OnCellEdited) OnCellEdited(edit->Column, edit->Before);
  });
}

void DBGrid::FitColumns() {
  const std::vector<GridColumn>& cols = model_->Columns();
  for (size_t i = 0; i < cols.size(); ++i) {
    // Width 0 means fit to the content; fixed widths are applied in FollowDataSet.
    if (cols[i].Visible && cols[i].Width == 0) resizeColumnToContents(static_cast<int>(i));
  }
}

void DBGrid::FollowDataSet() {
  const std::vector<GridColumn>& cols = model_->Columns();
  // Only what differs is set: each setting lays the header out again.
  for (size_t i = 0; i < cols.size(); ++i) {
    const int c = static_cast<int>(i);
    if (isColumnHidden(c) == cols[i].Visible) setColumnHidden(c, !cols[i].Visible);
    if (cols[i].Width > 0 && columnWidth(c) != cols[i].Width) setColumnWidth(c, cols[i].Width);
  }
  data::DataSet* ds = model_->DataSet();
  if (ds == nullptr) return;
  const int row = ds->State() == data::DataSetState::Insert
                      ? model_->rowCount() - 1
                      : model_->RowOfPosition(CurrentPosition(*ds));
  // After a reset there is no current cell, so the column remembered before it is used, or the
  // first one if that no longer exists.
  int column = currentIndex().isValid() ? currentIndex().column() : keptColumn_;
  if (column < 0 || column >= model_->columnCount()) column = 0;
  // While set, MoveDataSet ignores the change of the current cell, which would otherwise be taken
  // for a move by the user. A record hidden by the filter has row -1 and leaves the current cell
  // alone.
  following_ = true;
  if (row >= 0) setCurrentIndex(model_->index(row, column));
  following_ = false;
}

void DBGrid::MoveDataSet(const QModelIndex& current) {
  data::DataSet* ds = model_->DataSet();
  if (following_ || ds == nullptr || !current.isValid()) return;
  const int position = model_->RecordPosition(current.row());
  // The row of a record being inserted has no position to move to, and a move within the same
  // record, to another column, needs none.
  if (position < 0 || position == CurrentPosition(*ds)) return;
  // Record numbers start at 1 and positions at 0, so position 4 is record 5.
  RunUserAction(this, [ds, position] { ds->SetRecNo(position + 1); });
  // A refused move leaves the data set on its row: the grid goes back to it.
  if (CurrentPosition(*ds) != position) FollowDataSet();
}

int DBGrid::SelectedIndex() const {
  return currentIndex().column();
}

void DBGrid::SetSelectedIndex(int column) {
  // Without a current cell the row is -1, and the first row is taken instead.
  const int row = std::max(currentIndex().row(), 0);
  setCurrentIndex(model_->index(row, column));
}

// The selection lists cells, so several columns of one row are reduced to that row. Positions come
// in grid order: with order_ 2, 0, 1 and the first two rows selected, the result is 2, 0. A
// selected row of a record being inserted gives -1.
std::vector<int> DBGrid::SelectedPositions() const {
  std::vector<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<int> positions;
  for (int row : rows) positions.push_back(model_->RecordPosition(row));
  return positions;
}

CxGrid::CxGrid(const std::string& name, const std::string& viewName, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QString::fromStdString(name));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  View = new DBGrid(viewName, this, cls::TcxGridSite);
  footer_ = new QLabel(this);
  footer_->setObjectName(QString::fromStdString(name + "Footer"));
  footer_->hide();
  layout->addWidget(View, 1);
  layout->addWidget(footer_);
  // The grid connected its own reset handler earlier, so that one runs before the footer is
  // renewed.
  connect(View->Model(), &QAbstractItemModel::modelReset, this, [this] { RefreshFooter(); });
}

std::string CxGrid::FooterCaption() const {
  std::string text;
  const DataSetModel* m = View->Model();
  for (int c = 0; c < m->columnCount(); ++c) {
    // Only the summary kind decides, so a hidden column with a summary is listed too. The parts
    // read as title, colon and value, three spaces apart.
    if (m->Columns()[c].Footer == Summary::None) continue;
    if (!text.empty()) text += "   ";
    text += m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString() + ": " +
            m->FooterText(c);
  }
  return text;
}

void CxGrid::RefreshFooter() {
  // ShowFooter is read only here, so a change to it shows at the next reset or call.
  footer_->setVisible(ShowFooter);
  footer_->setText(QString::fromStdString(FooterCaption()));
}

}  // namespace kapro::ui
