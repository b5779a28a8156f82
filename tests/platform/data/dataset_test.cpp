/*
 * Drives an in-memory table through its public interface and checks states, event order, field
 * conversion, navigation, filters, aggregates, cached updates, lookups and observer notices. Tests
 * built on the fixture begin on the first of four known rows with an empty event log; the others
 * build their own tables. The fixture's hooks write each event's name to a shared log and can
 * abort one chosen event, so a test sets that choice or clears the log just before the step it
 * examines. For cached updates, a small update object records what it is handed and can refuse one
 * ID.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/format.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"

namespace kapro::data {
namespace {

// Expected values throughout the tests depend on these four rows: their order, the lower-case
// "bruno", the empty fourth name and the VALOR total of 100.5. Changing a row means recomputing
// the filter, index and aggregate results.
class DataSetTest : public testing::Test {
 protected:
  void SetUp() override {
    t.Name = "T";
    // The last argument makes ID required, which the failed post in FieldsConvertAndValidate
    // relies on.
    t.AddFieldDef("ID", FieldType::Integer, 0, true);
    t.AddFieldDef("NOME", FieldType::String, 30);
    t.AddFieldDef("VALOR", FieldType::Float);
    t.CreateDataSet();
    for (auto [id, nome, valor] : std::vector<std::tuple<int, const char*, double>>{
             {1, "Ana", 10.5}, {2, "bruno", 20}, {3, "Carla", 30}, {4, "", 40}}) {
      t.Append();
      // The lower-case name finds the field defined as "ID": field names match without regard to
      // case.
      t.FieldByName("id").SetAsInteger(id);
      t.FieldByName("NOME").SetAsString(nome);
      t.FieldByName("VALOR").SetAsFloat(valor);
      t.Post();
    }
    t.First();
    // The hooks go in after the rows are loaded and First has run. Hooked earlier, those events
    // would stand in front of the exact sequences the tests compare.
    Hook("BeforeOpen", t.BeforeOpen);
    Hook("AfterOpen", t.AfterOpen);
    Hook("BeforeInsert", t.BeforeInsert);
    Hook("OnNewRecord", t.OnNewRecord);
    Hook("AfterInsert", t.AfterInsert);
    Hook("BeforeEdit", t.BeforeEdit);
    Hook("AfterEdit", t.AfterEdit);
    Hook("BeforePost", t.BeforePost);
    Hook("AfterPost", t.AfterPost);
    Hook("BeforeCancel", t.BeforeCancel);
    Hook("AfterCancel", t.AfterCancel);
    Hook("BeforeDelete", t.BeforeDelete);
    Hook("AfterDelete", t.AfterDelete);
    Hook("BeforeScroll", t.BeforeScroll);
    Hook("AfterScroll", t.AfterScroll);
  }
  // Takes the event by reference and assigns it a handler. The lambda copies the name, since the
  // parameter is gone by the time the event fires.
  void Hook(std::string name, DataSet::Event& event) {
    event = [this, name](DataSet&) {
      // The name is logged before the abort check, so an aborted event still appears in the log.
      log.push_back(name);
      if (name == abort_in) Abort();
    };
  }
  // Walks the visible rows in their current order. It moves the table and leaves it at the end, so
  // a caller that needs a certain record must go to it again afterwards.
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (t.First(); !t.Eof(); t.Next())
      ids.push_back(static_cast<int>(t.FieldByName("ID").AsInteger()));
    return ids;
  }

  MemTable t;
  std::vector<std::string> log;
  // Name of the event that is to abort; empty matches no hook, so nothing aborts.
  std::string abort_in;
};

TEST_F(DataSetTest, EventsFollowTheRunTimeOrder) {
  using V = std::vector<std::string>;
  t.Append();
  EXPECT_EQ(log, (V{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
  log.clear();
  t.FieldByName("ID").SetAsInteger(5);
  // Only ID is filled in, which is enough because the other two fields are not required. Posting
  // does not scroll, so just the post pair is logged.
  t.Post();
  EXPECT_EQ(log, (V{"BeforePost", "AfterPost"}));
  log.clear();
  t.Edit();
  t.Cancel();
  EXPECT_EQ(log, (V{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));
  log.clear();
  // The deleted record is the last one, so the table must move to another: the scroll pair is
  // interleaved with the delete pair, not placed after it.
  t.Delete();
  EXPECT_EQ(log, (V{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
  log.clear();
  t.Close();
  t.Open();  // an in-memory data set opens empty: no record to scroll to
  EXPECT_EQ(log, (V{"BeforeOpen", "AfterOpen"}));
}

// Aborts one Before event per case and checks that the action had no effect: same record, same
// state, same typed value.
TEST_F(DataSetTest, AbortInABeforeEventLeavesStateAndValues) {
  struct Case {
    const char* event;
    std::function<void(MemTable&)> action;
    DataSetState state;
    int records;
  };
  // Leaves an unposted "Novo" in the record. An aborted post or cancel must keep that text and the
  // Edit state, while the final Cancel in the loop must bring back "Ana".
  auto edit = [](MemTable& m) {
    m.Edit();
    m.FieldByName("NOME").SetAsString("Novo");
  };
  std::vector<Case> cases = {
      {"BeforeInsert", [](MemTable& m) { m.Insert(); }, DataSetState::Browse, 4},
      {"BeforeEdit", [](MemTable& m) { m.Edit(); }, DataSetState::Browse, 4},
      {"BeforePost", [&](MemTable& m) { edit(m), m.Post(); }, DataSetState::Edit, 4},
      {"BeforeCancel", [&](MemTable& m) { edit(m), m.Cancel(); }, DataSetState::Edit, 4},
      {"BeforeDelete", [](MemTable& m) { m.Delete(); }, DataSetState::Browse, 4},
      {"BeforeScroll", [](MemTable& m) { m.Next(); }, DataSetState::Browse, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    if (t.State() != DataSetState::Browse) t.Cancel();
    abort_in = "";
    t.First();
    // Armed only after First, because First scrolls too: in the BeforeScroll case it would throw
    // outside the EXPECT_THROW.
    abort_in = c.event;
    EXPECT_THROW(c.action(t), EAbort);
    EXPECT_EQ(t.State(), c.state);
    EXPECT_EQ(t.FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("NOME").AsString(), c.state == DataSetState::Edit ? "Novo" : "Ana");
    // Disarmed before Cancel, or the BeforeCancel case would abort this clean-up as well. In the
    // cases already back in Browse, Cancel changes nothing.
    abort_in = "";
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), c.records);
    EXPECT_EQ(t.FieldByName("NOME").AsString(), "Ana");
  }
}

// A scroll handler edits and posts the record it has just landed on, while the navigation call
// that fired it is still running.
TEST_F(DataSetTest, EventsMayReenter) {
  int visits = 0;
  t.AfterScroll = [&](DataSet& ds) {
    ++visits;
    // The Next that runs off the end also fires AfterScroll, with the fourth row still current.
    // Without this return that row would be raised twice, to 42 instead of 41.
    if (ds.Eof()) return;
    ds.Edit();
    ds.FieldByName("VALOR").SetAsFloat(ds.FieldByName("VALOR").AsFloat() + 1);
    ds.Post();
  };
  t.First();
  while (!t.Eof()) t.Next();
  // Removed before the values are read, since the next First would otherwise raise row one again,
  // from 11.5 to 12.5.
  t.AfterScroll = nullptr;
  t.First();
  EXPECT_DOUBLE_EQ(t.FieldByName("VALOR").AsFloat(), 11.5);
  t.Last();
  EXPECT_DOUBLE_EQ(t.FieldByName("VALOR").AsFloat(), 41);
  // One visit for First, three for the moves to rows two to four, and one for the Next that meets
  // the end.
  EXPECT_EQ(visits, 5);
}

TEST_F(DataSetTest, FieldsConvertAndValidate) {
  // The reference stays usable while the table moves and changes state; it reads whichever record
  // is current.
  Field& valor = t.FieldByName("valor");
  EXPECT_EQ(valor.ClassName(), "TFloatField");
  EXPECT_EQ(t.FieldByName("NOME").ClassName(), "TStringField");
  EXPECT_THROW(t.FieldByName("NADA"), EDatabaseError);
  t.Last();
  EXPECT_TRUE(t.FieldByName("NOME").IsNull());  // an empty text is stored as Null
  t.Edit();
  valor.Clear();
  EXPECT_EQ(valor.AsString(), "");
  EXPECT_EQ(valor.AsFloat(), 0);
  EXPECT_EQ(valor.AsInteger(), 0);
  // Text is read with a decimal comma. The display mask below is written with a comma for
  // thousands and a point for decimals, yet its output swaps them: 1234.5 gives "1.234,50".
  valor.SetAsString("1234,5");
  EXPECT_DOUBLE_EQ(valor.AsFloat(), 1234.5);
  valor.DisplayFormat = "#,##0.00";
  EXPECT_EQ(valor.DisplayText(), "1.234,50");
  EXPECT_DOUBLE_EQ(valor.OldValue().AsFloat(), 40);
  // The handler sees the new value through the field itself. When it throws, the field goes back
  // to what it held, so after the refused -1 it still reads 1234.5.
  valor.OnValidate = [](Field& f) {
    if (f.AsFloat() < 0) throw Exception("negativo");
  };
  EXPECT_THROW(valor.SetAsFloat(-1), Exception);
  EXPECT_DOUBLE_EQ(valor.AsFloat(), 1234.5);
  t.Post();
  EXPECT_THROW(valor.SetAsFloat(1), EDatabaseError);  // not in edit mode

  t.Append();
  // A try block instead of EXPECT_THROW, because the message text is checked too.
  try {
    t.Post();
    FAIL() << "posted a record without its required field";
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "O campo 'ID' precisa ter um valor");
  }
  EXPECT_EQ(t.State(), DataSetState::Insert);
  // The table is still in Insert after the failed post, so the refusal below comes from the
  // field's ReadOnly flag and not from the state.
  t.FieldByName("ID").ReadOnly = true;
  EXPECT_THROW(t.FieldByName("ID").SetAsInteger(9), EDatabaseError);
}

TEST_F(DataSetTest, NavigationBookmarksAndLocate) {
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.RecNo(), 1);
  // Moving before the first or past the last record leaves the position where it was and raises
  // nothing.
  t.Prior();
  EXPECT_EQ(t.RecNo(), 1);
  t.MoveBy(2);
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 3);
  Bookmark mark = t.GetBookmark();
  t.Last();
  EXPECT_TRUE(t.Eof());
  t.Next();
  EXPECT_EQ(t.RecNo(), 4);
  EXPECT_TRUE(t.BookmarkValid(mark));
  t.GotoBookmark(mark);
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 3);

  EXPECT_FALSE(t.Locate("NOME", {"BRUNO"}));
  EXPECT_EQ(t.RecNo(), 3);  // no match leaves the position
  EXPECT_TRUE(t.Locate("NOME", {"BRUNO"}, {.CaseInsensitive = true}));
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 2);
  // "Car" matches the start of "Carla", and the integer 30 equals the stored float. Each value
  // pairs by position with a name in the semicolon list.
  EXPECT_TRUE(t.Locate("NOME;VALOR", {"Car", 30}, {.PartialKey = true}));
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 3);
  // Finds row four, whose empty name was stored as Null.
  EXPECT_TRUE(t.Locate("NOME", {Variant::Null()}));
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 4);
  // The key is given as text and still matches the integer field.
  EXPECT_EQ(t.Lookup("ID", {"2"}, "NOME").AsString(), "bruno");
  log.clear();
  ASSERT_NE(t.VisibleRecord(1), nullptr);  // a grid reads rows without scrolling
  // Rows and values count from zero here: row 1 is the second record and value 1 is NOME. Row 4 is
  // past the end and gives null. CurrentPosition counts the same way, so record four is position
  // 3.
  EXPECT_EQ(t.VisibleRecord(1)->values[1].AsString(), "bruno");
  EXPECT_EQ(t.VisibleRecord(4), nullptr);
  EXPECT_EQ(t.CurrentPosition(), 3);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(t.Lookup("ID", {7}, "NOME").IsNull());
}

TEST_F(DataSetTest, FilterExpressions) {
  struct Case {
    const char* filter;
    bool case_insensitive;
    std::vector<int> ids;
  };
  // A Null name fails an ordinary comparison, so NOME <> 'Ana' leaves out row four, yet = NULL
  // does find it, just as IS NULL does. NOT covers the whole comparison after it: the parentheses
  // accept rows 1 and 4, then NOT VALOR = 40 drops 4. A trailing star matches by prefix.
  std::vector<Case> cases = {
      {"VALOR > 15", false, {2, 3, 4}},
      {"VALOR >= 20 AND VALOR < 40", false, {2, 3}},
      {"(ID = 1 OR ID = 4) AND NOT VALOR = 40", false, {1}},
      {"NOME = 'C*'", false, {3}},
      {"NOME = 'b*'", false, {2}},
      {"NOME = 'B*'", true, {2}},
      {"NOME <> 'Ana'", false, {2, 3}},
      {"NOME IS NULL", false, {4}},
      {"[NOME] = NULL OR ID = 2", false, {2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    t.FilterCaseInsensitive = c.case_insensitive;
    t.SetFilter(c.filter);
    t.SetFiltered(true);
    EXPECT_EQ(Ids(), c.ids);
    EXPECT_EQ(t.RecordCount(), static_cast<int>(c.ids.size()));
    t.SetFiltered(false);
  }
  // SetFilter accepts the incomplete text because filtering is off at this point; the error comes
  // when filtering is switched on.
  t.SetFilter("VALOR >");
  EXPECT_THROW(t.SetFiltered(true), EDatabaseError);
}

TEST_F(DataSetTest, IndexAndAggregates) {
  t.SetIndexFieldNames("NOME");
  // Upper-case letters sort below lower-case ones, so "Carla" comes before "bruno". MAX(NOME)
  // below follows the same order.
  EXPECT_EQ(Ids(), (std::vector<int>{4, 1, 3, 2}));  // Null first, then by byte order
  t.SetIndexFieldNames("");
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_DOUBLE_EQ(t.Aggregate("SUM(VALOR)").AsFloat(), 100.5);
  // COUNT of a field skips Nulls, so row four is left out; count(*) takes every row.
  EXPECT_EQ(t.Aggregate("COUNT(NOME)").AsInteger(), 3);
  EXPECT_EQ(t.Aggregate("count(*)").AsInteger(), 4);
  EXPECT_EQ(t.Aggregate("MIN(VALOR)").AsFloat(), 10.5);
  EXPECT_EQ(t.Aggregate("MAX(NOME)").AsString(), "bruno");
  t.SetFilter("ID > 9");
  t.SetFiltered(true);
  // Aggregates cover the visible rows only. With none visible, SUM is Null and not zero.
  EXPECT_TRUE(t.Aggregate("SUM(VALOR)").IsNull());
}

TEST(CalculatedFields, FollowTheDataFields) {
  MemTable itens;
  itens.AddFieldDef("QTD", FieldType::Integer);
  itens.AddFieldDef("PRECO", FieldType::Float);
  // Calculated fields are listed before CreateDataSet, which creates them along with the data
  // fields.
  itens.CalculatedFields.push_back({"TOTAL", FieldType::Float});
  int calls = 0;
  itens.OnCalcFields = [&](DataSet& ds) {
    ++calls;
    ds.FieldByName("TOTAL").SetAsFloat(ds.FieldByName("QTD").AsFloat() *
                                       ds.FieldByName("PRECO").AsFloat());
  };
  itens.CreateDataSet();
  EXPECT_EQ(itens.FieldByName("TOTAL").Kind(), FieldKind::Calculated);
  itens.Append();
  itens.FieldByName("QTD").SetAsInteger(3);
  itens.FieldByName("PRECO").SetAsFloat(2.5);
  EXPECT_DOUBLE_EQ(itens.FieldByName("TOTAL").AsFloat(), 7.5);  // recalculated while typing
  // The same write that works inside OnCalcFields is refused outside it.
  EXPECT_THROW(itens.FieldByName("TOTAL").SetAsFloat(1), EDatabaseError);
  itens.Post();
  EXPECT_DOUBLE_EQ(itens.FieldByName("TOTAL").AsFloat(), 7.5);
  EXPECT_EQ(itens.State(), DataSetState::Browse);
  // This handler writes a data field. Setting PRECO triggers the recalculation, so the handler's
  // error comes out of that assignment, and the table must return to Edit afterwards.
  itens.OnCalcFields = [](DataSet& ds) { ds.FieldByName("QTD").SetAsInteger(0); };
  itens.Edit();
  EXPECT_THROW(itens.FieldByName("PRECO").SetAsFloat(1),
               EDatabaseError);  // data fields are read-only there
  EXPECT_EQ(itens.State(), DataSetState::Edit);
  EXPECT_GT(calls, 0);
}

// Records each change it is given as its kind and "old>new" ID, and refuses the record whose
// current ID equals fail_on.
class RecordingUpdates : public UpdateObject {
 public:
  void Apply(UpdateKind kind, DataSet& ds, const kapro::data::Record& r) override {
    int id = ds.FieldByName("ID").Index();
    // Throws before recording, so a refused record is missing from applied unless a later retry
    // succeeds.
    if (fail_on == r.values[id].AsInteger()) throw EDatabaseError("violação");
    applied.push_back({kind, r.Old(id).AsString() + ">" + r.values[id].AsString()});
  }
  std::vector<std::pair<UpdateKind, std::string>> applied;
  // No test record has the ID -1, so nothing is refused by default.
  int64_t fail_on = -1;
};

// Follows a modify, a delete and an insert through a failed apply, a good one, a commit and a
// cancel.
TEST_F(DataSetTest, CachedUpdatesKeepOldValuesUntilCommitted) {
  RecordingUpdates updates;
  t.SetCachedUpdates(true);
  t.SetUpdateObject(&updates);
  t.Locate("ID", {2});
  t.Edit();
  t.FieldByName("ID").SetAsInteger(20);
  t.Post();
  t.Edit();  // a second edit keeps the values as read
  t.FieldByName("ID").SetAsInteger(21);
  t.Post();
  EXPECT_EQ(t.FieldByName("ID").OldValue().AsInteger(), 2);
  t.Locate("ID", {3});
  t.Delete();
  t.Append();
  t.FieldByName("ID").SetAsInteger(9);
  t.Post();
  EXPECT_TRUE(t.UpdatesPending());
  EXPECT_EQ(t.RecordCount(), 4);

  // ID 9 is the last change handed over, so the modify and the delete have already reached the
  // update object when the apply fails.
  updates.fail_on = 9;
  EXPECT_THROW(t.ApplyUpdates(), EDatabaseError);
  EXPECT_TRUE(t.UpdatesPending());  // a failed apply keeps the whole cache
  // Emptied because the second apply hands over all three changes again, not just the one that
  // failed.
  updates.applied.clear();
  updates.fail_on = -1;
  t.ApplyUpdates();
  using A = std::vector<std::pair<UpdateKind, std::string>>;
  // The modify shows 2>21 without the intermediate 20. The delete and the insert report the same
  // ID as old and new.
  EXPECT_EQ(
      updates.applied,
      (A{{UpdateKind::Modify, "2>21"}, {UpdateKind::Delete, "3>3"}, {UpdateKind::Insert, "9>9"}}));
  // Applying does not empty the cache; committing does, and it makes the current values the new
  // baseline. The CancelUpdates further down therefore returns to 21, not to 2.
  t.CommitUpdates();
  EXPECT_FALSE(t.UpdatesPending());
  EXPECT_EQ(Ids(), (std::vector<int>{1, 21, 4, 9}));

  t.First();
  t.Edit();
  t.FieldByName("ID").SetAsInteger(100);
  t.Post();
  t.Last();
  t.Delete();
  t.CancelUpdates();
  EXPECT_FALSE(t.UpdatesPending());
  EXPECT_EQ(Ids(), (std::vector<int>{1, 21, 4, 9}));
}

// A value set as read joins the row being edited: the record is not changed (no pending update,
// the old value is the new one, a post writes nothing), a cancel keeps it, and a later typed
// change still counts.
TEST_F(DataSetTest, AValueSetAsReadLeavesTheRecordUnchanged) {
  RecordingUpdates updates;
  t.SetCachedUpdates(true);
  t.SetUpdateObject(&updates);
  t.Locate("ID", {2});
  t.Edit();
  t.FieldByName("VALOR").SetAsRead(Variant(25.0));
  EXPECT_FALSE(t.Modified());
  EXPECT_EQ(t.FieldByName("VALOR").AsFloat(), 25.0);
  EXPECT_EQ(t.FieldByName("VALOR").OldValue().AsFloat(), 25.0);
  t.Cancel();
  EXPECT_EQ(t.FieldByName("VALOR").AsFloat(), 25.0);
  t.Edit();
  t.FieldByName("VALOR").SetAsRead(Variant(26.0));
  // Leaves the edit. With nothing typed, no update is logged, but 26 stays in the record and is
  // its old value once NOME is changed below.
  t.CheckBrowseMode();
  EXPECT_FALSE(t.UpdatesPending());

  t.Edit();
  t.FieldByName("NOME").SetAsString("Bruno");
  EXPECT_TRUE(t.Modified());
  t.Post();
  EXPECT_TRUE(t.UpdatesPending());
  EXPECT_EQ(t.FieldByName("VALOR").OldValue().AsFloat(), 26.0);
  t.Edit();  // a record already changed keeps its old values
  t.FieldByName("VALOR").SetAsRead(Variant(27.0));
  EXPECT_EQ(t.FieldByName("VALOR").OldValue().AsFloat(), 26.0);
  t.Cancel();
  EXPECT_THROW(t.FieldByName("VALOR").SetAsRead(Variant(1.0)), EDatabaseError);  // browsing
}

TEST_F(DataSetTest, ReadOnlyWithoutCacheOrUpdateObjectRefusesChanges) {
  // The same table accepts edits in the other tests, so this flag alone causes the refusals.
  t.ReadOnly = true;
  EXPECT_THROW(t.Edit(), EDatabaseError);
  EXPECT_THROW(t.Delete(), EDatabaseError);
  EXPECT_EQ(t.State(), DataSetState::Browse);
}

TEST_F(DataSetTest, DataSourceTellsObserversUnlessControlsAreDisabled) {
  DataSource source(&t);
  std::vector<DataEvent> events;
  source.AddObserver([&](DataEvent e, Field*) { events.push_back(e); });
  // Next gives the Scroll, Edit gives both StateChange and RecordChange, and the assignment gives
  // FieldChange.
  t.Next();
  t.Edit();
  t.FieldByName("NOME").SetAsString("X");
  EXPECT_EQ(events, (std::vector<DataEvent>{DataEvent::Scroll, DataEvent::StateChange,
                                            DataEvent::RecordChange, DataEvent::FieldChange}));
  t.Cancel();
  events.clear();
  t.DisableControls();
  for (t.First(); !t.Eof(); t.Next()) {
  }
  EXPECT_TRUE(events.empty());
  t.EnableControls();
  // The moves made while controls were disabled are not replayed; observers get one DataSetChange
  // in their place.
  EXPECT_EQ(events, (std::vector<DataEvent>{DataEvent::DataSetChange}));
  events.clear();
  t.EmptyDataSet();  // a grid over the rows must drop them
  EXPECT_EQ(events.back(), DataEvent::DataSetChange);
  EXPECT_EQ(t.RecordCount(), 0);
  {
    // The table is destroyed at the end of this block while the source still points to it, so the
    // source must let go of it by itself.
    MemTable other;
    source.SetDataSet(&other);
  }
  EXPECT_EQ(source.GetDataSet(), nullptr);
}

// A record is visible only if both the filter text and the handler accept it: VALOR < 35 with
// VALOR above 15 leaves 20 and 30, rows 2 and 3.
TEST_F(DataSetTest, FilterRecordHandlerJoinsTheFilterText) {
  struct Case {
    const char* filter;
    std::function<bool(DataSet&)> accept;
    std::vector<int> ids;
  };
  auto valor_above_15 = [](DataSet& ds) { return ds.FieldByName("VALOR").AsFloat() > 15; };
  auto odd_id = [](DataSet& ds) { return ds.FieldByName("ID").AsInteger() % 2 == 1; };
  const std::vector<Case> cases = {
      {"", valor_above_15, {2, 3, 4}}, {"VALOR < 35", valor_above_15, {2, 3}},
      {"NOME = 'Ana'", odd_id, {1}},   {"VALOR > 100", odd_id, {}},
      {"", nullptr, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    // Filtering is switched off before the handler and text change, so that switching it on again
    // evaluates both afresh.
    t.SetFiltered(false);
    std::vector<DataSetState> states;
    if (c.accept)
      t.OnFilterRecord = [&](DataSet& ds, bool& accept) {
        states.push_back(ds.State());
        accept = c.accept(ds);
      };
    else
      t.OnFilterRecord = nullptr;
    t.SetFilter(c.filter);
    t.SetFiltered(true);
    EXPECT_EQ(Ids(), c.ids);
    EXPECT_EQ(t.RecordCount(), static_cast<int>(c.ids.size()));
    // The handler runs with the table in Filter state. In the case without a handler the list is
    // empty and this loop checks nothing.
    for (DataSetState state : states) EXPECT_EQ(state, DataSetState::Filter);
    EXPECT_EQ(t.State(), DataSetState::Browse);
  }
  t.SetFilter("");
  t.OnFilterRecord = [](DataSet& ds, bool& accept) {
    accept = ds.FieldByName("ID").AsInteger() != 2;
    ds.FieldByName("NOME").SetAsString("x");  // no record may change while filtering
  };
  // Filtering is still on from the last case, so Refresh runs the new handler and lets its error
  // through. The Refresh after the next handler is set shows that the table recovers.
  EXPECT_THROW(t.Refresh(), EDatabaseError);
  t.OnFilterRecord = [](DataSet& ds, bool& accept) {
    accept = ds.FieldByName("ID").AsInteger() != 2;
  };
  t.Refresh();
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 4}));
  EXPECT_FALSE(t.Locate("ID", {2}));  // hidden records are not found
  t.SetFiltered(false);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(FieldText, AsStringIgnoresTheDisplayFormatAndDisplayTextAppliesIt) {
  struct Case {
    FieldType type;
    Variant value;
    const char* format;
    const char* as_string;
    const char* display;
    const char* text;  // what an edit shows: a currency with its two places
  };
  // The format affects only the display text. It does nothing to a string and leaves a Null blank,
  // and an empty format shows the same as AsString.
  const std::vector<Case> cases = {
      {FieldType::Float, 1234.5, "#,##0.00", "1234,5", "1.234,50", "1234,5"},
      {FieldType::Float, 0.125, "", "0,125", "0,125", "0,125"},
      {FieldType::Integer, 7, "000", "7", "007", "7"},
      {FieldType::Currency, Currency::FromDouble(12.5), "0.00", "12,5", "12,50", "12,50"},
      {FieldType::DateTime, TDateTime(45000), "mm/yyyy", "15/03/2023", "03/2023", "15/03/2023"},
      {FieldType::String, "abc", "0.00", "abc", "abc", "abc"},
      {FieldType::Float, Variant::Null(), "0.00", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.as_string);
    MemTable m;
    m.AddFieldDef("F", c.type);
    m.CreateDataSet();
    m.Append();
    m.Fields(0).SetValue(c.value);
    m.Post();
    m.Fields(0).DisplayFormat = c.format;
    EXPECT_EQ(m.Fields(0).AsString(), c.as_string);
    EXPECT_EQ(m.Fields(0).Text(), c.text);
    EXPECT_EQ(m.Fields(0).DisplayText(), c.display);
  }
}

TEST(FieldText, GetTextAndSetTextHandlers) {
  MemTable titulos;
  titulos.AddFieldDef("VALOR", FieldType::Float);
  titulos.AddFieldDef("MASCARA", FieldType::String, 20);
  titulos.CreateDataSet();
  for (auto [valor, mascara] : {std::pair{1234.5, "#,##0.00"}, std::pair{7.0, "000"}}) {
    titulos.Append();
    titulos.FieldByName("VALOR").SetAsFloat(valor);
    titulos.FieldByName("MASCARA").SetAsString(mascara);
    titulos.Post();
  }
  Field& valor = titulos.FieldByName("VALOR");
  // Has no effect while OnGetText is set: the first row shows "1.234,50" from its own mask, not
  // "1234,5".
  valor.DisplayFormat = "0.0";
  std::vector<bool> asked;
  // Each title's value shown with its own mask, as a display handler reads another field.
  valor.OnGetText = [&](const Field& sender, std::string& text, bool display) {
    // DisplayText asks with true and Text with false; AsString does not call the handler, so two
    // entries are expected.
    asked.push_back(display);
    text = display ? FormatFloat(sender.Owner().FieldByName("MASCARA").AsString(), sender.AsFloat())
                   : sender.AsString() + "?";
  };
  titulos.First();
  EXPECT_EQ(valor.DisplayText(), "1.234,50");
  EXPECT_EQ(valor.Text(), "1234,5?");
  EXPECT_EQ(valor.AsString(), "1234,5");
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
  // Another record's text without moving to it, as a grid draws its rows.
  const Record* segundo = titulos.VisibleRecord(1);
  ASSERT_NE(segundo, nullptr);
  // While the handler runs, both the sender and the MASCARA field it looks up read from the given
  // record: 7 with mask "000" gives "007". The current record is unchanged.
  EXPECT_EQ(titulos.DisplayTextOf(valor, *segundo), "007");
  EXPECT_EQ(titulos.RecNo(), 1);
  EXPECT_EQ(valor.DisplayText(), "1.234,50");

  std::vector<std::string> typed;
  valor.OnSetText = [&](Field& sender, const std::string& text) {
    typed.push_back(text);
    // Assigning a typed value does not call OnSetText again, so the handler can store its result
    // without recursing: "10" becomes 20.
    sender.SetAsFloat(StrToFloat(text) * 2);
  };
  titulos.Edit();
  valor.SetText("10");
  EXPECT_EQ(valor.AsFloat(), 20);
  valor.SetAsString("10");  // typed access goes around the handler
  EXPECT_EQ(valor.AsFloat(), 10);
  EXPECT_EQ(typed, (std::vector<std::string>{"10"}));
  titulos.Cancel();
}

TEST_F(DataSetTest, UpdateErrorActions) {
  struct Case {
    UpdateAction action;
    bool raises_abort;
    bool raises_error;
    std::vector<std::string> applied;
    bool pending_after_commit;
  };
  // ID 2 is refused in every case. Fail and Abort stop there, with only 1 applied; Skip goes on to
  // 3 and leaves 2 pending; Retry hands 2 over again; Applied counts 2 as written although the
  // update object never recorded it.
  const std::vector<Case> cases = {
      {UpdateAction::Fail, false, true, {"1>1"}, true},
      {UpdateAction::Abort, true, false, {"1>1"}, true},
      {UpdateAction::Skip, false, false, {"1>1", "3>3"}, true},
      {UpdateAction::Retry, false, false, {"1>1", "2>2", "3>3"}, false},
      {UpdateAction::Applied, false, false, {"1>1", "3>3"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    t.SetCachedUpdates(false);
    t.SetCachedUpdates(true);
    RecordingUpdates updates;
    updates.fail_on = 2;
    t.SetUpdateObject(&updates);
    for (int id : {1, 2, 3}) {
      t.Locate("ID", {id});
      t.Edit();
      // After a committed round some rows already hold "novo", yet assigning it again still counts
      // as a change, so later rounds expect the same list.
      t.FieldByName("NOME").SetAsString("novo");
      t.Post();
    }
    std::vector<std::string> errors;
    t.OnUpdateError = [&](DataSet&, const EDatabaseError& error, UpdateKind kind,
                          UpdateAction& action) {
      errors.push_back(error.what());
      EXPECT_EQ(kind, UpdateKind::Modify);
      // The action arrives as Fail, so a handler that leaves it alone makes the apply fail.
      EXPECT_EQ(action, UpdateAction::Fail);
      action = c.action;
      if (c.action == UpdateAction::Retry) updates.fail_on = -1;  // the handler mended it
    };
    if (c.raises_abort)
      EXPECT_THROW(t.ApplyUpdates(), EAbort);
    else if (c.raises_error)
      EXPECT_THROW(t.ApplyUpdates(), EDatabaseError);
    else
      t.ApplyUpdates();
    EXPECT_EQ(errors, std::vector<std::string>{"violação"});
    std::vector<std::string> applied;
    for (const auto& [kind, text] : updates.applied) applied.push_back(text);
    EXPECT_EQ(applied, c.applied);
    if (!c.raises_abort && !c.raises_error) {
      t.CommitUpdates();
      EXPECT_EQ(t.UpdatesPending(), c.pending_after_commit);
      t.Locate("ID", {2});
      EXPECT_EQ(t.GetUpdateStatus(),
                c.pending_after_commit ? UpdateStatus::Modified : UpdateStatus::Unmodified);
      t.Locate("ID", {1});
      EXPECT_EQ(t.GetUpdateStatus(), UpdateStatus::Unmodified);
    }
    // Drops what Fail, Abort and Skip left pending, so the next round starts with no earlier
    // changes.
    t.CancelUpdates();
  }
}

TEST(LookupFields, FollowTheirKeysAndFeedCalculatedFields) {
  MemTable clientes;
  clientes.AddFieldDef("CODIGO", FieldType::Integer);
  clientes.AddFieldDef("FILIAL", FieldType::Integer);
  clientes.AddFieldDef("NOME", FieldType::String, 30);
  clientes.CreateDataSet();
  for (auto [codigo, filial, nome] :
       {std::tuple{1, 1, "Ana"}, std::tuple{1, 2, "Ana Sul"}, std::tuple{2, 1, "Bruno"}}) {
    clientes.Append();
    clientes.FieldByName("CODIGO").SetAsInteger(codigo);
    clientes.FieldByName("FILIAL").SetAsInteger(filial);
    clientes.FieldByName("NOME").SetAsString(nome);
    clientes.Post();
  }
  clientes.First();
  MemTable pedidos;
  pedidos.AddFieldDef("CLIENTE", FieldType::Integer);
  pedidos.AddFieldDef("FILIAL", FieldType::Integer);
  // The two key lists pair up by position: CLIENTE with CODIGO, FILIAL with FILIAL. NOME is the
  // field whose value is taken.
  pedidos.LookupFields.push_back({"NOME_CLIENTE", FieldType::String, 30, "CLIENTE;FILIAL",
                                  &clientes, "CODIGO;FILIAL", "NOME"});
  pedidos.CalculatedFields.push_back({"ROTULO", FieldType::String, 40});
  pedidos.OnCalcFields = [](DataSet& ds) {
    // Reads the lookup field, so lookups must be resolved before OnCalcFields runs.
    ds.FieldByName("ROTULO").SetAsString("[" + ds.FieldByName("NOME_CLIENTE").AsString() + "]");
  };
  pedidos.CreateDataSet();
  Field& nome = pedidos.FieldByName("NOME_CLIENTE");
  EXPECT_EQ(nome.Kind(), FieldKind::Lookup);
  EXPECT_EQ(nome.LookupDataSet, &clientes);
  EXPECT_EQ(nome.ProviderFlags, 0u);

  struct Case {
    Variant cliente, filial;
    const char* nome;
  };
  // Customer 1 exists in two branches, so only the full pair of keys finds "Ana Sul". A pair with
  // no match, or with a Null key, gives an empty name and the label "[]".
  for (const Case& c : std::vector<Case>{{1, 2, "Ana Sul"},
                                         {2, 1, "Bruno"},
                                         {2, 2, ""},  // no such customer
                                         {Variant::Null(), 1, ""}}) {
    pedidos.Append();
    pedidos.FieldByName("CLIENTE").SetValue(c.cliente);
    pedidos.FieldByName("FILIAL").SetValue(c.filial);
    EXPECT_EQ(nome.AsString(), c.nome);  // found again as the keys are typed
    pedidos.Post();
    EXPECT_EQ(nome.AsString(), c.nome);
    EXPECT_EQ(pedidos.FieldByName("ROTULO").AsString(), std::string("[") + c.nome + "]");
  }
  EXPECT_EQ(clientes.RecNo(), 1);  // the lookup data set does not move
  pedidos.First();
  pedidos.Edit();
  EXPECT_THROW(nome.SetAsString("Outro"), EDatabaseError);
  pedidos.Cancel();

  // Renames the customer of branch 1, which the first order does not use. The rename of branch 2
  // below is the one that must appear after Refresh.
  clientes.Edit();
  clientes.FieldByName("NOME").SetAsString("Ana Norte");
  clientes.Post();
  clientes.Locate("CODIGO;FILIAL", {1, 2});
  clientes.Edit();
  clientes.FieldByName("NOME").SetAsString("Ana Leste");
  clientes.Post();
  EXPECT_EQ(nome.AsString(), "Ana Sul");  // kept until the records are read again
  pedidos.Refresh();
  EXPECT_EQ(nome.AsString(), "Ana Leste");
  clientes.Close();
  pedidos.Refresh();
  EXPECT_TRUE(nome.IsNull());  // a closed lookup data set finds nothing

  MemTable incompleto;
  incompleto.AddFieldDef("CLIENTE", FieldType::Integer);
  // The missing lookup data set is accepted here and reported by CreateDataSet.
  incompleto.LookupFields.push_back(
      {"NOME", FieldType::String, 30, "CLIENTE", nullptr, "CODIGO", "NOME"});
  try {
    incompleto.CreateDataSet();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Informações de pesquisa do campo 'NOME' incompletas");
  }
}

}  // namespace
}  // namespace kapro::data
