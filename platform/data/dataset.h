#pragma once
// The data set: fields over a list of records, states, navigation, editing with the run
// time's events, filters, bookmarks and cached updates. Queries and in-memory data sets derive
// from it and supply the records.
#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "core/exceptions.h"
#include "core/variant.h"
#include "platform/data/field.h"
#include "platform/data/records.h"
#include "platform/data/row_arena.h"

namespace kapro::data {

class DataSource;
class FilterExpression;

// CalcFields: while OnCalcFields runs for a record; Filter: while OnFilterRecord runs.
enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };
enum class UpdateKind { Modify, Insert, Delete };
// What OnUpdateError decides for a change that failed: raise the error (Fail), end silently
// with EAbort (Abort), leave the change pending and go on (Skip), try it again (Retry), or
// take it as written by the handler (Applied).
enum class UpdateAction { Fail, Abort, Skip, Retry, Applied };
// What a data set tells its data sources.
enum class DataEvent { DataSetChange, RecordChange, FieldChange, StateChange, Scroll };

// Identifies a record; after a reopen it still finds the record at the same position.
struct Bookmark {
  uint64_t id = 0;
  int position = -1;
  bool Empty() const { return position < 0; }
};

// A lookup field: for each record, LookupResultField of the record of LookupDataSet whose
// LookupKeyFields equal the record's KeyFields (lists separated by ";", one name each).
struct LookupFieldDef {
  std::string Name;
  FieldType Type = FieldType::String;
  int Size = 0;
  std::string KeyFields;
  DataSet* LookupDataSet = nullptr;
  std::string LookupKeyFields;
  std::string LookupResultField;
};

struct LocateOptions {
  bool CaseInsensitive = false;
  bool PartialKey = false;
};

// Writes one cached change to the database (the update object of a query).
class UpdateObject {
 public:
  virtual ~UpdateObject() = default;
  virtual void Apply(UpdateKind kind, DataSet& dataset, const Record& record) = 0;
};

class DataSet {
 public:
  using Event = std::function<void(DataSet&)>;

  DataSet();
  virtual ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  std::string Name;

  // Fields.
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  Field& Fields(int index) const;
  Field* FindField(std::string_view name) const;    // case-insensitive
  Field& FieldByName(std::string_view name) const;  // "Field 'X' not found"
  std::vector<std::string> FieldNames() const;
  // Calculated fields, added after the data fields when the data set opens; OnCalcFields
  // sets their values for each record (when it is read, and as its data fields change in
  // edit or insert).
  std::vector<FieldDef> CalculatedFields;
  Event OnCalcFields;
  // Lookup fields, added after the calculated ones; their values are found before OnCalcFields
  // runs. Null while the lookup data set is closed or has no matching record.
  std::vector<LookupFieldDef> LookupFields;

  // Opening and states.
  DataSetState State() const { return state_; }
  bool Active() const { return state_ != DataSetState::Inactive; }
  void Open();
  void Close();
  void SetActive(bool active) { active ? Open() : Close(); }
  // Reads the records again (a query runs its statement again; an in-memory data set computes
  // its calculated and lookup fields and filters again) and stands on the record whose key
  // fields (pfInKey) hold the current record's values, else on the same position. Refused
  // while cached updates are pending, which a new read would lose.
  void Refresh();
  // Tells the controls the fields' display formats changed: they show their values again.
  void DisplayFormatsChanged() { Notify(DataEvent::DataSetChange); }

  // Navigation over the visible records (filtered, cached deletions hidden).
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  int RecNo() const;  // 1-based; 0 when empty or inserting a record not yet posted
  void SetRecNo(int recno);
  int RecordCount();
  bool IsEmpty();
  // The visible record at a 0-based position (fetching as needed), without moving the cursor;
  // null past the end.
  const Record* VisibleRecord(int position);
  // 0-based position of the current record among the visible records, -1 when none.
  int CurrentPosition() const;
  Bookmark GetBookmark() const;
  bool BookmarkValid(const Bookmark& bookmark);
  void GotoBookmark(const Bookmark& bookmark);
  // Key fields separated by ";", one value per field.
  bool Locate(std::string_view key_fields, const std::vector<Variant>& values,
              LocateOptions options = {});
  Variant Lookup(std::string_view key_fields, const std::vector<Variant>& values,
                 std::string_view result_field);

  // Code fields: `field` holds codes some table must hold, and `check` raises (naming the
  // field) for a value that is not one of them. Only a code the record being edited changed
  // (any code of a new record) is checked, never a null one: the code the record was read
  // with is its own. An edit of the field checks as it is left (unless `on_leaving` is false: a
  // field whose exit step checks the code in its own words); Post checks every code field
  // before it writes.
  void SetCodeCheck(const std::string& field, std::function<void(const Field&)> check,
                    bool on_leaving = true);
  // Whether the edit of `field` checks its code as it is left.
  bool HasCodeCheck(const Field& field) const;
  void CheckCode(const Field& field) const;
  // Checks every code field as Post does first (for a save whose own checks run before Post).
  void CheckChangedCodes() const;

  // Editing.
  void Insert();
  void Append();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Posts a changed record, cancels an unchanged one.
  void CheckBrowseMode();
  bool Modified() const { return modified_; }
  bool CanModify() const;
  bool ReadOnly = false;
  // Forward only: rows already passed are not kept (for reading large results once).
  bool UniDirectional = false;

  // Filter: "FIELD op value" terms with AND, OR, NOT and parentheses; a text ending in "*"
  // matches by prefix unless NoPartialCompare. While Filtered, a record is visible when the
  // filter text and OnFilterRecord both accept it; the handler reads the record tested through
  // the fields and clears Accept to hide it. A handler set while filtered takes effect when
  // Filtered is set again or on Refresh.
  void SetFilter(std::string filter);
  const std::string& Filter() const { return filter_; }
  void SetFiltered(bool filtered);
  bool Filtered() const { return filtered_; }
  bool FilterCaseInsensitive = false;
  bool FilterNoPartialCompare = false;
  std::function<void(DataSet& DataSet, bool& Accept)> OnFilterRecord;

  // Observers (data sources) are not told of changes between these calls.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disable_count_ > 0; }

  // Cached updates: posts and deletions are kept until ApplyUpdates writes them through the
  // update object; CommitUpdates makes them the data set's state (changes skipped by
  // OnUpdateError stay pending), CancelUpdates drops them. A change whose write raises
  // EDatabaseError goes to OnUpdateError, whose action starts as Fail.
  bool CachedUpdates() const { return cached_updates_; }
  void SetCachedUpdates(bool cached);
  UpdateObject* GetUpdateObject() const { return update_object_; }
  void SetUpdateObject(UpdateObject* update_object) { update_object_ = update_object; }
  virtual void ApplyUpdates();
  void CommitUpdates();
  void CancelUpdates();
  std::function<void(DataSet& DataSet, const EDatabaseError& E, UpdateKind Kind,
                     UpdateAction& Action)>
      OnUpdateError;
  bool UpdatesPending() const;
  UpdateStatus GetUpdateStatus() const;

  Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  Event BeforeInsert, OnNewRecord, AfterInsert;
  Event BeforeEdit, AfterEdit, BeforePost, AfterPost;
  Event BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
  Event BeforeScroll, AfterScroll;

  // The text `field` displays for a visible record that need not be the current one (a grid
  // draws its rows through it): OnGetText reads that record through the fields.
  std::string DisplayTextOf(const Field& field, const Record& record);

  // Used by fields.
  const Variant& FieldValue(int index) const {
    if (shown_row_) return (*shown_row_)[index];
    if (state_ == DataSetState::Browse && current_ >= 0 &&
        current_ < static_cast<int>(view_.size()))
      return records_[view_[current_]].values[index];
    return OtherFieldValue(index);
  }
  Variant FieldOldValue(int index) const;
  void SetFieldValue(Field& field, const Variant& value);
  void SetFieldAsRead(Field& field, const Variant& value);
  // The run time's error text prefixed with the data set's name when it has one.
  [[noreturn]] void Error(const std::string& message) const;

 protected:
  // Called by Open: define the fields (AddField/BeginFields/EndFields) and prepare the rows.
  virtual void OpenCursor() = 0;
  virtual void CloseCursor() {}
  // Next row of a cursor that is read on demand, written over `row`; false at its end.
  virtual bool FetchRow(Row& row);
  // Whether records may be changed at all (queries: cached updates or an update object).
  virtual bool CanModifyRecords() const { return true; }
  // Whether Refresh reads the records from the source again (else they are kept).
  virtual bool RereadsOnRefresh() const { return false; }
  // Writes a posted change at once when updates are not cached.
  virtual void WriteThrough(UpdateKind kind, const Record& record);

  // Field definition while opening: existing fields of the same name are kept with their
  // settings (display format, events, flags) and get the new type and position.
  void BeginFields();
  Field& AddField(std::string name, FieldType type, int size = 0, int scale = -1);
  void EndFields();
  // A row read from the source; one from the data set's arena (NewRow) is taken as it is.
  void AppendRecord(std::vector<Variant> values);
  void AppendRecord(Row&& values);
  Row NewRow() { return Row(&arena_); }
  RecordList& Records() { return records_; }
  void FetchAll();
  // Settles each cached change: `decide` answers Keep, Accept (the change becomes the
  // record's state) or Revert (the record goes back to its values as read).
  enum class Resolution { Keep, Accept, Revert };
  void ResolveUpdates(const std::function<Resolution(const Record&)>& decide);
  void ForEachVisible(const std::function<void(const Record&)>& visit);
  void RebuildView();  // after the records, the filter or the order changed
  // Tells the controls the records were replaced (a grid drops the rows it holds).
  void NotifyRecordsReplaced() { Notify(DataEvent::DataSetChange); }
  // Order of the visible records (in-memory index); empty keeps the records' order.
  std::function<bool(const Record&, const Record&)> view_order_;

  void CheckActive() const;

 private:
  void CalculateFields(Row& values);
  bool ComputesFields() const { return OnCalcFields || !lookups_.empty(); }
  void LinkLookupFields();
  template <typename Read>
  auto WithShownRow(DataSetState state, const Row& row, Read&& read);
  void ApplyRecord(UpdateKind kind, const Record& record);
  const Variant& OtherFieldValue(int index) const;  // outside a browsed record
  friend class DataSource;

  void SetState(DataSetState state);
  void Fire(const Event& event);
  template <typename Move>
  void DoScroll(Move&& move);
  bool FetchForward();               // unidirectional: the next row replaces the current one
  bool EnsureVisible(int position);  // fetches rows until the view has that position
  bool Fetch();
  void BeginInsert(bool append);
  void CheckCanModify() const;
  void CheckRequiredFields() const;
  void PostRecord();
  void DeleteRecord();
  int FindRecordIndex(uint64_t id) const;
  int FindViewPosition(uint64_t id) const;
  bool Accepts(const Record& record);
  bool Filtering() const { return filtered_ && (filter_expression_ || OnFilterRecord); }
  bool MatchesKeys(const Record& record, const std::vector<Field*>& fields,
                   const std::vector<Variant>& values, LocateOptions options) const;
  std::vector<Field*> KeyFields(std::string_view key_fields) const;
  void Notify(DataEvent event, Field* field = nullptr) {
    if (!sources_.empty()) NotifySources(event, field);
  }
  void NotifySources(DataEvent event, Field* field);
  void ClearRecords();
  void ReadCursor();  // the records from a new cursor; none when it fails

  // Storage of the rows read from the source: released when the records are cleared. It is
  // declared before everything that may hold its rows.
  RowArena arena_;
  std::vector<std::unique_ptr<Field>> fields_;
  std::vector<std::unique_ptr<Field>> previous_fields_;
  RecordList records_{arena_};
  std::vector<int> view_;            // indices into records_ of the visible records
  int current_ = -1;                 // position in view_
  int passed_ = 0;                   // rows a unidirectional data set has left behind
  Record spare_{NewRow(), nullptr};  // the next row of a unidirectional data set is read into it
  Row* calc_target_ = nullptr;       // the record OnCalcFields fills
  const Row* shown_row_ = nullptr;   // the record the fields read instead of the current one
  // Lookup fields by index, with the indexes of their key fields.
  struct LookupLink {
    int field;
    std::vector<int> keys;
  };
  std::vector<LookupLink> lookups_;
  std::vector<uint64_t> skipped_;  // ids of changes OnUpdateError skipped
  bool bof_ = true, eof_ = true;
  bool fetched_all_ = true;
  bool deletions_cached_ = false;  // a record may be marked Deleted (hidden from the view)
  uint64_t next_id_ = 1;
  DataSetState state_ = DataSetState::Inactive;
  Row edit_buffer_;
  int insert_position_ = -1;  // record index a new record goes before (-1: at the end)
  bool modified_ = false;
  std::string filter_;
  bool filtered_ = false;
  std::unique_ptr<FilterExpression> filter_expression_;
  int disable_count_ = 0;
  bool changed_while_disabled_ = false;
  bool state_changed_while_disabled_ = false;
  bool cached_updates_ = false;
  UpdateObject* update_object_ = nullptr;
  std::vector<DataSource*> sources_;
  struct CodeCheck {
    std::string field;
    std::function<void(const Field&)> check;
    bool on_leaving = true;
  };
  std::vector<CodeCheck> code_checks_;
  const CodeCheck* FindCodeCheck(std::string_view field) const;
};

}  // namespace kapro::data
