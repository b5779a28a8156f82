/*
 * Keeps rows in records_ and shows them through view_, a list of indexes of the records that pass
 * the filter, sorted when an order is set; current_ is a position in view_, not in records_.
 * Opening calls the cursor hooks, and rows are then fetched as positions are asked for. Edits
 * happen in edit_buffer_ and reach the record in Post, which either writes through the update
 * object or keeps a status and the original row until ApplyUpdates and then CommitUpdates are
 * called. Changes and moves are told to the linked data sources and the program's event handlers.
 */
#include "platform/data/dataset.h"

#include <algorithm>
#include <numeric>

#include "core/exceptions.h"
#include "platform/data/data_source.h"
#include "platform/data/filter.h"
#include "platform/data/text.h"
#include "platform/db/oracle_format.h"

namespace kapro::data {

namespace {
// OtherFieldValue returns a reference, so its Null needs an object that outlives the call.
const Variant kNull = Variant::Null();
}

DataSet::DataSet() = default;

DataSet::~DataSet() {
  // Sources can outlive the data set; their pointer is cleared so that their own destructor does
  // not reach into it.
  for (DataSource* source : sources_) source->dataset_ = nullptr;
}

void DataSet::Error(const std::string& message) const {
  throw EDatabaseError(Name.empty() ? message : Name + ": " + message);
}

void DataSet::CheckActive() const {
  if (!Active()) Error("Operação não permitida com o conjunto de dados fechado");
}

// ---- fields ----

Field& DataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount())
    throw Exception("Índice da lista fora dos limites (" + std::to_string(index) + ")");
  return *fields_[index];
}

Field* DataSet::FindField(std::string_view name) const {
  for (const auto& field : fields_)
    if (SameTextCI(field->FieldName(), name)) return field.get();
  return nullptr;
}

Field& DataSet::FieldByName(std::string_view name) const {
  Field* field = FindField(name);
  if (!field) Error("Campo '" + std::string(name) + "' não encontrado");
  return *field;
}

std::vector<std::string> DataSet::FieldNames() const {
  std::vector<std::string> names;
  for (const auto& field : fields_) names.push_back(field->FieldName());
  return names;
}

void DataSet::BeginFields() {
  // The old fields are set aside, not destroyed: AddField takes back those of the same name, so
  // pointers to them and settings such as handlers survive a reopening. The calls go BeginFields,
  // AddField for each column, EndFields.
  previous_fields_ = std::move(fields_);
  fields_.clear();
}

Field& DataSet::AddField(std::string name, FieldType type, int size, int scale) {
  int index = FieldCount();
  for (auto& old : previous_fields_) {
    if (old && SameTextCI(old->FieldName(), name)) {
      old->type_ = type;
      old->size_ = size;
      old->index_ = index;
      old->scale_ = scale;
      fields_.push_back(std::move(old));
      return *fields_.back();
    }
  }
  fields_.push_back(std::make_unique<Field>(*this, std::move(name), type, size, index));
  fields_.back()->scale_ = scale;
  return *fields_.back();
}

void DataSet::EndFields() {
  for (const FieldDef& def : CalculatedFields) {
    Field& field = AddField(def.Name, def.Type, def.Size, def.Scale);
    field.kind_ = FieldKind::Calculated;
    field.ProviderFlags = 0;
  }
  for (const LookupFieldDef& def : LookupFields) {
    Field& field = AddField(def.Name, def.Type, def.Size);
    field.kind_ = FieldKind::Lookup;
    field.ProviderFlags = 0;
    field.KeyFields = def.KeyFields;
    field.LookupDataSet = def.LookupDataSet;
    field.LookupKeyFields = def.LookupKeyFields;
    field.LookupResultField = def.LookupResultField;
  }
  // Fields that were not taken back are destroyed here, and pointers to them are no longer valid.
  previous_fields_.clear();
  LinkLookupFields();
}

void DataSet::LinkLookupFields() {
  lookups_.clear();
  for (const auto& field : fields_) {
    if (field->Kind() != FieldKind::Lookup) continue;
    if (!field->LookupDataSet || field->KeyFields.empty() || field->LookupKeyFields.empty() ||
        field->LookupResultField.empty())
      Error("Informações de pesquisa do campo '" + field->FieldName() + "' incompletas");
    LookupLink link{field->Index(), {}};
    for (Field* key : KeyFields(field->KeyFields)) {
      // A key has to be a data field, because a computed one may not have its value yet when
      // CalculateFields runs the lookups.
      if (key->Kind() != FieldKind::Data)
        Error("Campo '" + key->FieldName() + "' de tipo incorreto");
      link.keys.push_back(key->Index());
    }
    lookups_.push_back(std::move(link));
  }
}

// Lookup fields first, so that OnCalcFields may read them.
void DataSet::CalculateFields(Row& values) {
  // A reader may fill the data columns alone; the row grows here to make room for the computed
  // ones.
  if (values.size() != fields_.size()) values.resize(fields_.size());
  for (const LookupLink& link : lookups_) {
    const Field& field = *fields_[link.field];
    std::vector<Variant> keys;
    for (int key : link.keys) keys.push_back(values[key]);
    DataSet* source = field.LookupDataSet;
    values[link.field] = source && source->Active()
                             ? source->Lookup(field.LookupKeyFields, keys, field.LookupResultField)
                             : Variant::Null();
  }
  if (!OnCalcFields || CalculatedFields.empty()) return;
  // Cleared first because row storage is reused: a field the handler does not set would otherwise
  // show the value of an earlier row.
  for (const auto& field : fields_)
    if (field->Kind() == FieldKind::Calculated) values[field->Index()] = Variant::Null();
  // The state and target are put back on every way out, exceptions included, so a calculation
  // started inside another one or during an edit returns to where it was.
  Row* target = calc_target_;
  calc_target_ = &values;
  struct Restore {
    DataSet& dataset;
    DataSetState state;
    Row* target;
    ~Restore() {
      dataset.state_ = state;
      dataset.calc_target_ = target;
    }
  } restore{*this, state_, target};
  state_ = DataSetState::CalcFields;
  Fire(OnCalcFields);
}

// Lets field reads see the given row for the length of one call, without moving the current
// record. The destructor restores the state and row even if read raises.
template <typename Read>
auto DataSet::WithShownRow(DataSetState state, const Row& row, Read&& read) {
  struct Restore {
    DataSet& dataset;
    DataSetState state;
    const Row* row;
    ~Restore() {
      dataset.state_ = state;
      dataset.shown_row_ = row;
    }
  } restore{*this, state_, shown_row_};
  state_ = state;
  shown_row_ = &row;
  return read();
}

std::string DataSet::DisplayTextOf(const Field& field, const Record& record) {
  return WithShownRow(state_, record.values, [&] { return field.DisplayText(); });
}

// ---- opening ----

void DataSet::Open() {
  if (Active()) return;
  Fire(BeforeOpen);
  filter_expression_.reset();
  // Runs before the state changes, so a cursor that fails to open leaves the data set inactive.
  ReadCursor();
  state_ = DataSetState::Browse;
  RebuildView();
  // Asks for one row; the rest are fetched as they are needed, unless a sort order makes the view
  // read them all. An empty result is at both ends at once.
  current_ = EnsureVisible(0) ? 0 : -1;
  bof_ = true;
  eof_ = current_ < 0;
  Notify(DataEvent::StateChange);
  Notify(DataEvent::DataSetChange);
  Fire(AfterOpen);
  if (Active() && current_ >= 0) Fire(AfterScroll);
}

void DataSet::ReadCursor() {
  ClearRecords();
  fetched_all_ = false;
  try {
    OpenCursor();
  } catch (...) {
    ClearRecords();
    // Marks the reading as finished, so that no later Fetch asks for rows from a cursor that did
    // not open.
    fetched_all_ = true;
    throw;
  }
}

void DataSet::Close() {
  if (!Active()) return;
  Fire(BeforeClose);
  // An edit in progress and cached updates not yet applied are dropped here without being posted.
  edit_buffer_.clear();
  modified_ = false;
  CloseCursor();
  ClearRecords();
  fetched_all_ = true;
  state_ = DataSetState::Inactive;
  Notify(DataEvent::StateChange);
  Notify(DataEvent::DataSetChange);
  Fire(AfterClose);
}

void DataSet::Refresh() {
  CheckBrowseMode();
  if (UniDirectional) Error("Operação não permitida num conjunto de dados unidirecional");
  if (UpdatesPending())
    Error("Não é possível atualizar um conjunto de dados com alterações pendentes");
  std::vector<Field*> keys;
  for (const auto& field : fields_)
    if ((field->ProviderFlags & pfInKey) && field->Kind() == FieldKind::Data)
      keys.push_back(field.get());
  // The key values are copied before the records go, to find the same row again afterwards.
  std::vector<Variant> values;
  for (Field* key : keys) values.push_back(key->Value());
  const int position = current_;
  if (RereadsOnRefresh()) {
    CloseCursor();
    try {
      ReadCursor();
    } catch (...) {
      state_ = DataSetState::Inactive;
      Notify(DataEvent::StateChange);
      Notify(DataEvent::DataSetChange);
      throw;
    }
  } else {
    for (Record& record : records_) CalculateFields(record.values);
  }
  filter_expression_.reset();
  RebuildView();
  int found = -1;
  for (int pos = 0; !keys.empty() && position >= 0 && EnsureVisible(pos); ++pos) {
    if (MatchesKeys(records_[view_[pos]], keys, values, {})) {
      found = pos;
      break;
    }
  }
  // If the row is gone, the same position is kept, or the last row when there are fewer: position
  // 7 in a view of 5 rows becomes 4.
  if (found < 0 && position >= 0)
    found = EnsureVisible(position) ? position : static_cast<int>(view_.size()) - 1;
  current_ = found >= 0 ? found : (EnsureVisible(0) ? 0 : -1);
  bof_ = current_ <= 0;
  eof_ = current_ < 0;
  Notify(DataEvent::DataSetChange);
}

void DataSet::ClearRecords() {
  passed_ = 0;
  deletions_cached_ = false;
  records_.clear();
  // The records and the spare row let go of their storage before the arena that it comes from is
  // released; the other order would leave them pointing at freed memory.
  NewRow().swap(spare_.values);
  arena_.Release();
  view_.clear();
  current_ = -1;
  bof_ = eof_ = true;
}

bool DataSet::FetchRow(Row&) {
  return false;
}

void DataSet::AppendRecord(std::vector<Variant> values) {
  AppendRecord(
      Row(std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()), &arena_));
}

void DataSet::AppendRecord(Row&& values) {
  if (values.size() != fields_.size() || ComputesFields()) CalculateFields(values);
  // Ids are not restarted when the records are cleared, so a bookmark from before a Refresh does
  // not match another row by its id.
  records_.emplace_back(std::move(values), nullptr, UpdateStatus::Unmodified, next_id_++);
}

// True means a row was read, not that it shows: the filter may have left it out, so callers look
// at view_ and go on. With a sort order the view waits for the rebuild in FetchAll.
bool DataSet::Fetch() {
  if (fetched_all_) return false;
  Row row = NewRow();
  if (!FetchRow(row)) {
    fetched_all_ = true;
    return false;
  }
  AppendRecord(std::move(row));
  if (!view_order_ && Accepts(records_.back()))
    view_.push_back(static_cast<int>(records_.size()) - 1);
  return true;
}

void DataSet::FetchAll() {
  if (fetched_all_) return;
  while (Fetch()) {
  }
  if (view_order_) RebuildView();
}

void DataSet::ForEachVisible(const std::function<void(const Record&)>& visit) {
  FetchAll();
  for (int index : view_) visit(records_[index]);
}

bool DataSet::EnsureVisible(int position) {
  if (position < 0) return false;
  // With a sort order the last row read may belong first, so no position is known before all rows
  // are in.
  if (view_order_) FetchAll();
  while (static_cast<int>(view_.size()) <= position)
    if (!Fetch()) return false;
  return true;
}

bool DataSet::Accepts(const Record& record) {
  if (record.status == UpdateStatus::Deleted) return false;
  if (filter_expression_ && !filter_expression_->Accepts(record)) return false;
  if (!filtered_ || !OnFilterRecord) return true;
  bool accept = true;
  auto handler = OnFilterRecord;
  WithShownRow(DataSetState::Filter, record.values, [&] { handler(*this, accept); });
  return accept;
}

void DataSet::RebuildView() {
  // Parsed once and kept; SetFilter, SetFiltered, Open and Refresh reset the expression to have it
  // parsed again.
  if (filtered_ && !filter_.empty() && !filter_expression_ && state_ != DataSetState::Inactive)
    filter_expression_ =
        FilterExpression::Parse(filter_, *this, {FilterCaseInsensitive, FilterNoPartialCompare});
  if (!filtered_ || filter_.empty()) filter_expression_.reset();
  if (view_order_) FetchAll();
  // Built aside: a filter handler that raises leaves the view as it was.
  std::vector<int> view;
  view.reserve(records_.size());
  const int count = static_cast<int>(records_.size());
  // Cached deletions stay in records_ and have to be hidden one by one; without them or a filter
  // the view is simply 0, 1, 2 and so on.
  if (Filtering() || deletions_cached_) {
    for (int i = 0; i < count; ++i)
      if (Accepts(records_[i])) view.push_back(i);
  } else {
    view.resize(records_.size());
    std::iota(view.begin(), view.end(), 0);
  }
  view_.swap(view);
  if (view_order_)
    std::stable_sort(view_.begin(), view_.end(),
                     [this](int a, int b) { return view_order_(records_[a], records_[b]); });
}

// ---- navigation ----

template <typename Move>
void DataSet::DoScroll(Move&& move) {
  Fire(BeforeScroll);
  move();
  Notify(DataEvent::Scroll);
  Fire(AfterScroll);
}

void DataSet::First() {
  CheckActive();
  CheckBrowseMode();
  DoScroll([this] {
    current_ = EnsureVisible(0) ? 0 : -1;
    bof_ = true;
    eof_ = current_ < 0;
  });
}

void DataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  DoScroll([this] {
    FetchAll();
    current_ = static_cast<int>(view_.size()) - 1;
    // The end is flagged at once, so a Next after Last does nothing.
    eof_ = true;
    bof_ = current_ < 0;
  });
}

void DataSet::Next() {
  MoveBy(1);
}
void DataSet::Prior() {
  MoveBy(-1);
}

int DataSet::MoveBy(int distance) {
  CheckBrowseMode();
  if ((distance > 0 && eof_) || (distance < 0 && bof_) || distance == 0) return 0;
  int moved = 0;
  if (distance < 0 && UniDirectional)
    Error("Operação não permitida num conjunto de dados unidirecional");
  DoScroll([&] {
    // The flags go up on the attempt to pass an end, not on reaching the last row, so a loop until
    // the end still sees that row. From the first of three rows, MoveBy(5) moves 2, stops on the
    // third and sets eof_.
    bof_ = eof_ = false;
    while (distance > 0) {
      bool next = UniDirectional ? FetchForward()
                                 : current_ + 1 < static_cast<int>(view_.size()) ||
                                       EnsureVisible(current_ + 1);
      if (!next) {
        eof_ = true;
        break;
      }
      ++current_;
      ++moved;
      --distance;
    }
    while (distance < 0) {
      if (current_ <= 0) {
        bof_ = true;
        break;
      }
      --current_;
      --moved;
      ++distance;
    }
  });
  return moved;
}

// Only the new row is kept; the caller's ++current_ moves onto it.
bool DataSet::FetchForward() {
  // (A record posted by the program holds its own storage, which cannot change owner.)
  if (records_.size() != 1 || view_.size() != 1 ||
      records_.front().values.get_allocator() != spare_.values.get_allocator()) {
    size_t visible = view_.size();
    while (Fetch()) {
      if (view_.size() > visible) {
        // Keeps the newest record alone. RecNo adds passed_ to the position: on leaving row 1,
        // passed_ becomes 1 and current_ -1, the caller's step makes it 0, and RecNo gives 2.
        records_.erase(0, records_.size() - 1);
        view_.assign(1, 0);
        passed_ += current_ + 1;
        current_ = -1;
        return true;
      }
    }
    return false;
  }
  // The usual case: the row is read into the spare record, which then changes place with the
  // current one, so the storage of both is reused.
  while (!fetched_all_) {
    // The spare row can still hold values of an earlier row, so FetchRow has to replace them and
    // not add to them.
    if (!FetchRow(spare_.values)) {
      fetched_all_ = true;
      return false;
    }
    CalculateFields(spare_.values);
    spare_.status = UpdateStatus::Unmodified;
    spare_.id = next_id_++;
    if (Accepts(spare_)) {
      Record& current = records_.front();
      current.values.swap(spare_.values);
      std::swap(current.id, spare_.id);
      std::swap(current.status, spare_.status);
      current.original.reset();
      passed_ += current_ + 1;
      current_ = -1;
      return true;
    }
  }
  return false;
}

int DataSet::RecNo() const {
  if (state_ == DataSetState::Insert || current_ < 0) return 0;
  return passed_ + current_ + 1;
}

void DataSet::SetRecNo(int recno) {
  CheckActive();
  CheckBrowseMode();
  if (!EnsureVisible(recno - 1)) return;
  DoScroll([&] {
    current_ = recno - 1;
    bof_ = eof_ = false;
  });
}

int DataSet::RecordCount() {
  CheckActive();
  FetchAll();
  return static_cast<int>(view_.size());
}

bool DataSet::IsEmpty() {
  CheckActive();
  return state_ != DataSetState::Insert && !EnsureVisible(0);
}

const Record* DataSet::VisibleRecord(int position) {
  if (!Active() || !EnsureVisible(position)) return nullptr;
  return &records_[view_[position]];
}

int DataSet::CurrentPosition() const {
  return current_ >= 0 && current_ < static_cast<int>(view_.size()) ? current_ : -1;
}

Bookmark DataSet::GetBookmark() const {
  if (current_ < 0 || current_ >= static_cast<int>(view_.size())) return {};
  return {records_[view_[current_]].id, current_};
}

int DataSet::FindViewPosition(uint64_t id) const {
  for (size_t i = 0; i < view_.size(); ++i)
    if (records_[view_[i]].id == id) return static_cast<int>(i);
  return -1;
}

int DataSet::FindRecordIndex(uint64_t id) const {
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i].id == id) return static_cast<int>(i);
  return -1;
}

bool DataSet::BookmarkValid(const Bookmark& bookmark) {
  if (!Active() || bookmark.Empty()) return false;
  // A bookmark whose row is gone still counts as valid when its position exists; GotoBookmark then
  // goes to that position.
  return FindViewPosition(bookmark.id) >= 0 || EnsureVisible(bookmark.position);
}

void DataSet::GotoBookmark(const Bookmark& bookmark) {
  CheckActive();
  CheckBrowseMode();
  int position = bookmark.Empty() ? -1 : FindViewPosition(bookmark.id);
  if (position < 0 && EnsureVisible(bookmark.position)) position = bookmark.position;
  if (position < 0) Error("Registro não encontrado");
  DoScroll([&] {
    current_ = position;
    bof_ = eof_ = false;
  });
}

std::vector<Field*> DataSet::KeyFields(std::string_view key_fields) const {
  std::vector<Field*> fields;
  size_t start = 0;
  // Empty parts are passed over and spaces around a name are cut: "A; B;" gives A and B. A name
  // that is no field raises in FieldByName.
  while (start <= key_fields.size()) {
    size_t end = key_fields.find(';', start);
    if (end == std::string_view::npos) end = key_fields.size();
    std::string_view name = key_fields.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) fields.push_back(&FieldByName(name));
    start = end + 1;
  }
  return fields;
}

bool DataSet::MatchesKeys(const Record& record, const std::vector<Field*>& fields,
                          const std::vector<Variant>& values, LocateOptions options) const {
  for (size_t k = 0; k < fields.size(); ++k) {
    const Variant& value = record.values[fields[k]->Index()];
    const Variant& key = values[k];
    // Null and empty match each other and nothing else.
    if (key.IsNullOrEmpty() || value.IsNullOrEmpty()) {
      if (key.IsNullOrEmpty() != value.IsNullOrEmpty()) return false;
      continue;
    }
    FieldType type = fields[k]->DataType();
    if (type == FieldType::String || type == FieldType::Memo || key.Type() == VarType::String) {
      std::string a = value.AsString(), b = key.AsString();
      if (options.CaseInsensitive) {
        a = db::UnicodeUpper(a);
        b = db::UnicodeUpper(b);
      }
      // With PartialKey the key has to be the beginning of the value: "AB" finds "ABC", not "CAB".
      bool match = options.PartialKey ? a.compare(0, b.size(), b) == 0 : a == b;
      if (!match) return false;
    } else if (!(value == ConvertToFieldType(type, key))) {
      return false;
    }
  }
  return true;
}

bool DataSet::Locate(std::string_view key_fields, const std::vector<Variant>& values,
                     LocateOptions options) {
  CheckActive();
  CheckBrowseMode();
  std::vector<Field*> fields = KeyFields(key_fields);
  if (fields.size() != values.size()) Error("A localização precisa de um valor por campo chave");
  // Searches from the first row and fetches as it goes; when nothing matches, the current row
  // stays, but the remaining rows have been read.
  for (int pos = 0; EnsureVisible(pos); ++pos) {
    if (MatchesKeys(records_[view_[pos]], fields, values, options)) {
      DoScroll([&] {
        current_ = pos;
        bof_ = eof_ = false;
      });
      return true;
    }
  }
  return false;
}

// Unlike Locate it does not end an edit or move the current row, which lets CalculateFields call
// it on the lookup data set. It reads stored records, so an edit not yet posted is not seen.
Variant DataSet::Lookup(std::string_view key_fields, const std::vector<Variant>& values,
                        std::string_view result_field) {
  CheckActive();
  std::vector<Field*> fields = KeyFields(key_fields);
  const Field& result = FieldByName(result_field);
  if (fields.size() != values.size()) Error("A pesquisa precisa de um valor por campo chave");
  for (int pos = 0; EnsureVisible(pos); ++pos) {
    const Record& record = records_[view_[pos]];
    if (MatchesKeys(record, fields, values, {})) return record.values[result.Index()];
  }
  return Variant::Null();
}

// ---- editing ----

bool DataSet::CanModify() const {
  return Active() && !ReadOnly && CanModifyRecords();
}

void DataSet::CheckCanModify() const {
  if (!CanModify()) Error("Não é possível alterar um conjunto de dados somente leitura");
}

void DataSet::CheckBrowseMode() {
  CheckActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
    // An edit with changes is posted, one without is dropped. Navigation calls this first, so an
    // error in Post keeps the data set on the row being edited.
    if (modified_)
      Post();
    else
      Cancel();
  }
}

void DataSet::Insert() {
  BeginInsert(false);
}
void DataSet::Append() {
  BeginInsert(true);
}

void DataSet::BeginInsert(bool append) {
  CheckActive();
  CheckBrowseMode();
  CheckCanModify();
  Fire(BeforeInsert);
  Fire(BeforeScroll);
  if (append) FetchAll();
  // An index into records_, not a view position; -1 puts the new row at the end.
  insert_position_ = (append || current_ < 0) ? -1 : view_[current_];
  edit_buffer_.assign(fields_.size(), Variant::Null());
  modified_ = false;
  SetState(DataSetState::Insert);
  try {
    Fire(OnNewRecord);
    CalculateFields(edit_buffer_);
  } catch (...) {
    edit_buffer_.clear();
    SetState(DataSetState::Browse);
    throw;
  }
  // Values set by OnNewRecord do not count as changes, so an insertion left untouched is cancelled
  // by CheckBrowseMode instead of posted.
  modified_ = false;
  Notify(DataEvent::DataSetChange);
  Fire(AfterInsert);
  Fire(AfterScroll);
}

void DataSet::Edit() {
  CheckActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  if (IsEmpty()) {
    Insert();
    return;
  }
  CheckCanModify();
  Fire(BeforeEdit);
  edit_buffer_ = records_[view_[current_]].values;
  modified_ = false;
  SetState(DataSetState::Edit);
  Notify(DataEvent::RecordChange);
  Fire(AfterEdit);
}

void DataSet::CheckRequiredFields() const {
  for (const auto& field : fields_)
    if (field->Required && !field->ReadOnly && field->Kind() == FieldKind::Data && field->IsNull())
      throw EDatabaseError("O campo '" + field->DisplayName() + "' precisa ter um valor");
}

void DataSet::SetCodeCheck(const std::string& field, std::function<void(const Field&)> check,
                           bool on_leaving) {
  for (CodeCheck& c : code_checks_) {
    if (SameTextCI(c.field, field)) {
      c.check = std::move(check);
      c.on_leaving = on_leaving;
      return;
    }
  }
  code_checks_.push_back({field, std::move(check), on_leaving});
}

const DataSet::CodeCheck* DataSet::FindCodeCheck(std::string_view field) const {
  for (const CodeCheck& c : code_checks_)
    if (SameTextCI(c.field, field)) return &c;
  return nullptr;
}

bool DataSet::HasCodeCheck(const Field& field) const {
  const CodeCheck* c = FindCodeCheck(field.FieldName());
  return c != nullptr && c->on_leaving;
}

void DataSet::CheckCode(const Field& field) const {
  const CodeCheck* c = FindCodeCheck(field.FieldName());
  if (c == nullptr || field.IsNull()) return;
  // In an edit a code is checked when its text differs from the old one, so a row can be posted
  // with an unchanged code that would fail the check today.
  const bool changed =
      state_ == DataSetState::Insert ||
      (state_ == DataSetState::Edit && field.OldValue().AsString() != field.AsString());
  if (changed) c->check(field);
}

void DataSet::CheckChangedCodes() const {
  for (const CodeCheck& c : code_checks_)
    if (const Field* field = FindField(c.field)) CheckCode(*field);
}

void DataSet::Post() {
  CheckActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  // The codes typed go first, so no rule of the record runs on a code its table lacks; those
  // the rules set are checked after them.
  CheckChangedCodes();
  Fire(BeforePost);
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  CheckRequiredFields();
  CheckChangedCodes();
  PostRecord();
  // If PostRecord raises, these lines are not reached and the edit stays open with its values.
  edit_buffer_.clear();
  modified_ = false;
  SetState(DataSetState::Browse);
  Notify(DataEvent::DataSetChange);
  Fire(AfterPost);
}

void DataSet::WriteThrough(UpdateKind kind, const Record& record) {
  if (update_object_) update_object_->Apply(kind, *this, record);
}

void DataSet::PostRecord() {
  if (state_ == DataSetState::Insert) {
    Record record;
    record.values = edit_buffer_;
    record.id = next_id_++;
    // Without cached updates the database is written first; if that raises, records_ has not
    // changed.
    if (cached_updates_)
      record.status = UpdateStatus::Inserted;
    else
      WriteThrough(UpdateKind::Insert, record);
    uint64_t id = record.id;
    records_.insert(insert_position_ < 0 ? records_.size() : static_cast<size_t>(insert_position_),
                    std::move(record));
    RebuildView();
    current_ = FindViewPosition(id);
    if (current_ < 0) current_ = std::min<int>(view_.size(), std::max(insert_position_, 0)) - 1;
    bof_ = eof_ = false;
    return;
  }
  Record& record = records_[view_[current_]];
  if (cached_updates_) {
    // The first change keeps the values as read; later ones must not replace them, and an inserted
    // record stays Inserted, so it is still written as one INSERT.
    if (record.status == UpdateStatus::Unmodified) {
      record.KeepOriginal();
      record.status = UpdateStatus::Modified;
    }
  } else {
    // The record itself changes after the write succeeds, so the update object gets a temporary
    // one with the new values and the row it replaces.
    Record change;
    change.values = edit_buffer_;
    change.original = std::make_unique<Row>(record.values);
    change.id = record.id;
    WriteThrough(UpdateKind::Modify, change);
  }
  // The view is not rebuilt after an edit, so the row stays visible in its place even if it no
  // longer fits the filter or the order.
  record.values = edit_buffer_;
}

void DataSet::Cancel() {
  CheckActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  Fire(BeforeCancel);
  edit_buffer_.clear();
  modified_ = false;
  SetState(DataSetState::Browse);
  Notify(DataEvent::DataSetChange);
  Fire(AfterCancel);
}

void DataSet::Delete() {
  CheckActive();
  if (state_ == DataSetState::Insert) {
    Cancel();
    return;
  }
  if (current_ < 0 || !EnsureVisible(current_))
    Error("Operação não permitida com o conjunto de dados vazio");
  CheckCanModify();
  Fire(BeforeDelete);
  Fire(BeforeScroll);
  DeleteRecord();
  edit_buffer_.clear();
  modified_ = false;
  SetState(DataSetState::Browse);
  Notify(DataEvent::DataSetChange);
  Fire(AfterDelete);
  Fire(AfterScroll);
}

void DataSet::DeleteRecord() {
  int index = view_[current_];
  Record& record = records_[index];
  // A record inserted in the cache has not reached the database, so it is removed outright. Others
  // stay, with their original values and marked Deleted, so that the deletion can be applied or
  // reverted later.
  if (cached_updates_ && record.status != UpdateStatus::Inserted) {
    record.KeepOriginal();
    record.values = *record.original;
    record.status = UpdateStatus::Deleted;
    deletions_cached_ = true;
  } else {
    if (!cached_updates_) WriteThrough(UpdateKind::Delete, record);
    records_.erase(index, index + 1);
  }
  RebuildView();
  // After the last of 5 rows is deleted, position 4 no longer exists and 3 becomes current;
  // elsewhere the next row moves up into the position.
  if (current_ >= static_cast<int>(view_.size()) && !EnsureVisible(current_))
    current_ = static_cast<int>(view_.size()) - 1;
  bof_ = eof_ = view_.empty();
}

// ---- field values ----

const Variant& DataSet::OtherFieldValue(int index) const {
  if (state_ == DataSetState::CalcFields) return (*calc_target_)[index];
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return edit_buffer_[index];
  return kNull;
}

Variant DataSet::FieldOldValue(int index) const {
  if (state_ == DataSetState::Insert || current_ < 0 || current_ >= static_cast<int>(view_.size()))
    return Variant::Null();
  return records_[view_[current_]].Old(index);
}

void DataSet::SetFieldValue(Field& field, const Variant& value) {
  bool calculated = field.Kind() != FieldKind::Data;
  // In OnCalcFields the rule turns round: only computed fields may be set, and the value goes into
  // the row being calculated.
  if (state_ == DataSetState::CalcFields) {
    if (!calculated) Error("O campo '" + field.DisplayName() + "' não pode ser alterado");
    (*calc_target_)[field.Index()] = ConvertToFieldType(field.DataType(), value);
    return;
  }
  // A row shown for a filter or a display text is not the one being edited, so writing is refused
  // while shown_row_ is set.
  if ((state_ != DataSetState::Edit && state_ != DataSetState::Insert) || shown_row_)
    Error("O conjunto de dados não está em edição ou inclusão");
  if (field.ReadOnly || calculated)
    Error("O campo '" + field.DisplayName() + "' não pode ser alterado");
  int index = field.Index();
  // The validator can read the new value through the field, so it is put in the buffer first, and
  // the previous one comes back if the validator raises.
  Variant previous = std::move(edit_buffer_[index]);
  edit_buffer_[index] = ConvertToFieldType(field.DataType(), value);
  if (field.OnValidate) {
    auto validate = field.OnValidate;
    try {
      validate(field);
    } catch (...) {
      // The handler may have ended the edit, which empties the buffer.
      if (index < static_cast<int>(edit_buffer_.size())) edit_buffer_[index] = std::move(previous);
      throw;
    }
  }
  modified_ = true;
  // Computed fields are brought up to date before anyone is told, so observers and OnChange read
  // values that agree.
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) CalculateFields(edit_buffer_);
  Notify(DataEvent::FieldChange, &field);
  if (field.OnChange) {
    auto change = field.OnChange;
    change(field);
  }
}

void DataSet::SetFieldAsRead(Field& field, const Variant& value) {
  if (state_ != DataSetState::Edit || shown_row_) Error("O conjunto de dados não está em edição");
  if (field.ReadOnly || field.Kind() != FieldKind::Data)
    Error("O campo '" + field.DisplayName() + "' não pode ser alterado");
  const int index = field.Index();
  // Writes the record and the buffer and leaves modified_ alone, so the value passes for one that
  // was read and does not by itself cause a post.
  Variant& read = records_[view_[current_]].values[index];
  read = ConvertToFieldType(field.DataType(), value);
  edit_buffer_[index] = read;
  CalculateFields(edit_buffer_);
  Notify(DataEvent::FieldChange, &field);
}

// ---- filter ----

void DataSet::SetFilter(std::string filter) {
  filter_ = std::move(filter);
  filter_expression_.reset();
  if (Active() && filtered_) {
    CheckBrowseMode();
    RebuildView();
    First();
  }
}

void DataSet::SetFiltered(bool filtered) {
  if (filtered_ == filtered) return;
  filtered_ = filtered;
  filter_expression_.reset();
  if (Active()) {
    CheckBrowseMode();
    RebuildView();
    First();
  }
}

// ---- controls ----

void DataSet::DisableControls() {
  ++disable_count_;
}

void DataSet::EnableControls() {
  if (disable_count_ == 0) return;
  // Pairs nest, and the outermost one reports: however many events were held back, at most one
  // StateChange and one DataSetChange go out.
  if (--disable_count_ > 0) return;
  if (state_changed_while_disabled_) Notify(DataEvent::StateChange);
  if (changed_while_disabled_) Notify(DataEvent::DataSetChange);
  changed_while_disabled_ = state_changed_while_disabled_ = false;
}

void DataSet::NotifySources(DataEvent event, Field* field) {
  if (disable_count_ > 0) {
    (event == DataEvent::StateChange ? state_changed_while_disabled_ : changed_while_disabled_) =
        true;
    return;
  }
  // An observer may detach or destroy a source during delivery, so the loop runs over a copy and
  // checks that each source is still linked before using it.
  std::vector<DataSource*> sources = sources_;
  for (DataSource* source : sources)
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end())
      source->Deliver(event, field);
}

void DataSet::SetState(DataSetState state) {
  if (state_ == state) return;
  state_ = state;
  Notify(DataEvent::StateChange);
}

void DataSet::Fire(const Event& event) {
  if (!event) return;
  // Copied so that a handler may replace or clear its own event while it runs.
  Event handler = event;
  handler(*this);
}

// ---- cached updates ----

void DataSet::SetCachedUpdates(bool cached) {
  if (cached_updates_ == cached) return;
  if (Active() && !cached && UpdatesPending()) CancelUpdates();
  cached_updates_ = cached;
}

bool DataSet::UpdatesPending() const {
  return std::any_of(records_.begin(), records_.end(),
                     [](const Record& r) { return r.status != UpdateStatus::Unmodified; });
}

UpdateStatus DataSet::GetUpdateStatus() const {
  if (state_ == DataSetState::Insert) return UpdateStatus::Inserted;
  if (current_ < 0 || current_ >= static_cast<int>(view_.size())) return UpdateStatus::Unmodified;
  return records_[view_[current_]].status;
}

// Writes the changes but leaves their status alone: CommitUpdates has to follow once the writes
// are to stand, or a second call would write them again. After a rollback by the caller the log is
// still whole.
void DataSet::ApplyUpdates() {
  CheckActive();
  CheckBrowseMode();
  if (!cached_updates_) Error("O conjunto de dados não guarda as alterações em cache");
  skipped_.clear();
  for (size_t i = 0; i < records_.size(); ++i) {
    const Record& record = records_[i];
    if (record.status == UpdateStatus::Unmodified) continue;
    if (!update_object_) Error("Não é possível alterar um conjunto de dados somente leitura");
    UpdateKind kind = record.status == UpdateStatus::Inserted  ? UpdateKind::Insert
                      : record.status == UpdateStatus::Deleted ? UpdateKind::Delete
                                                               : UpdateKind::Modify;
    ApplyRecord(kind, record);
  }
}

void DataSet::ApplyRecord(UpdateKind kind, const Record& record) {
  for (;;) {
    // Without a handler the action stays Fail and the error goes on to the caller.
    UpdateAction action = UpdateAction::Fail;
    try {
      update_object_->Apply(kind, *this, record);
      return;
    } catch (const EDatabaseError& error) {
      if (OnUpdateError) {
        auto handler = OnUpdateError;
        handler(*this, error, kind, action);
      }
      switch (action) {
        case UpdateAction::Fail:
          throw;
        case UpdateAction::Abort:
          Abort();
        case UpdateAction::Skip:
          skipped_.push_back(record.id);
          return;
        case UpdateAction::Applied:
          return;
        case UpdateAction::Retry:
          // Leaves the switch, and the loop applies the record again; a handler that asks for
          // Retry has to choose another action in the end if the error persists.
          break;
      }
    }
  }
}

void DataSet::ResolveUpdates(const std::function<Resolution(const Record&)>& decide) {
  uint64_t id =
      current_ >= 0 && current_ < static_cast<int>(view_.size()) ? records_[view_[current_]].id : 0;
  records_.erase_if([&](Record& record) {
    Resolution resolution =
        record.status == UpdateStatus::Unmodified ? Resolution::Keep : decide(record);
    if (resolution == Resolution::Accept) {
      // An accepted deletion removes the record for good; a reverted insertion does the same
      // below.
      if (record.status == UpdateStatus::Deleted) return true;
      record.original.reset();
      record.status = UpdateStatus::Unmodified;
    } else if (resolution == Resolution::Revert) {
      if (record.status == UpdateStatus::Inserted) return true;
      if (record.original) record.values = std::move(*record.original);
      record.original.reset();
      record.status = UpdateStatus::Unmodified;
    }
    return false;
  });
  deletions_cached_ = std::any_of(records_.begin(), records_.end(), [](const Record& r) {
    return r.status == UpdateStatus::Deleted;
  });
  RebuildView();
  // The same record stays current if it is still visible; otherwise the old position is used, cut
  // to the size of the view.
  int position = FindViewPosition(id);
  current_ = position >= 0
                 ? position
                 : std::min<int>(std::max(current_, 0), static_cast<int>(view_.size()) - 1);
  bof_ = eof_ = view_.empty();
  Notify(DataEvent::DataSetChange);
}

void DataSet::CommitUpdates() {
  CheckActive();
  std::vector<uint64_t> skipped = std::move(skipped_);
  skipped_.clear();
  ResolveUpdates([&](const Record& record) {
    // Records that ApplyUpdates skipped were not written, so they stay in the log for the next
    // attempt.
    return std::find(skipped.begin(), skipped.end(), record.id) == skipped.end()
               ? Resolution::Accept
               : Resolution::Keep;
  });
}

void DataSet::CancelUpdates() {
  CheckActive();
  // The edit goes first, so that its buffer is not left over a record that is reverted or removed.
  Cancel();
  skipped_.clear();
  ResolveUpdates([](const Record&) { return Resolution::Revert; });
}

}  // namespace kapro::data
