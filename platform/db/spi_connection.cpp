/*
 * Runs the SQL of routines inside the PostgreSQL process, through SPI, and hands the rows back as
 * Variants. Prepare maps a text once into mapped_ and gives a SpiStatement that shares the mapping
 * but has its own values and result; its Execute sends a plain statement to SpiConnection::Run and
 * a block to RunBlock. Run keeps the server's plans in plans_ and turns server errors into C++
 * exceptions. Session and WriteSession carry the session's values from and to the server's
 * settings. Nothing here calls SPI_connect, so the calling code must already be connected to SPI.
 */
#include "platform/db/spi_connection.h"

extern "C" {
#include <postgres.h>
// postgres.h first
#include <access/xact.h>
#include <catalog/pg_type.h>
#include <executor/spi.h>
#include <nodes/params.h>
#include <parser/parse_param.h>
#include <utils/builtins.h>
#include <utils/datetime.h>
#include <utils/elog.h>
#include <utils/guc.h>
#include <utils/lsyscache.h>
#include <utils/memutils.h>
#include <utils/resowner.h>
}

#include <optional>

#include "platform/db/block.h"
#include "platform/db/oracle_format.h"
#include "platform/db/sql_lexer.h"

namespace kapro::db {

namespace {

// A statement of a routine in the server: its rows are read whole when it runs.
class SpiStatement final : public Statement {
 public:
  // The values are sized from m_, since `mapped` is already moved from by then; this needs m_
  // declared before values_.
  SpiStatement(SpiConnection& conn, std::shared_ptr<const SpiConnection::Mapped> mapped)
      : conn_(conn), m_(std::move(mapped)), values_(m_->Params.size()) {}

  const std::string& Sql() const override { return m_->Sql; }
  int ParamCount() const override { return static_cast<int>(m_->Params.size()); }
  const std::string& ParamName(int index) const override {
    Check(index, ParamCount(), "parameter");
    return m_->Params[static_cast<size_t>(index)];
  }
  int FindParam(std::string_view name) const override { return FindName(m_->Params, name); }
  using Statement::Param;
  using Statement::SetParam;
  // A value stays set from one Execute to the next, until it is set again or ClearParams runs.
  void SetParam(int index, const Variant& value) override {
    Check(index, ParamCount(), "parameter");
    values_[static_cast<size_t>(index)] = value;
  }
  const Variant& Param(int index) const override {
    Check(index, ParamCount(), "parameter");
    return values_[static_cast<size_t>(index)];
  }
  void ClearParams() override {
    for (Variant& v : values_) v = Variant();
  }

  void Execute() override {
    // The rows of the run before go first, so a run that throws or does nothing leaves no old rows
    // to read.
    Close();
    if (m_->NoOp) return;
    if (!m_->Plain) {
      // A block has no server text of its own: RunBlock carries it out over this connection, and
      // asks the registry for the parameter modes of the routines it calls.
      RunBlock(conn_, m_->Body, m_->Params, values_,
               [this](const std::string& r) { return conn_.Routines().ModesOf(r); });
      return;
    }
    result_ = conn_.Run(m_->Text, values_, m_->Sql, m_->Sequences, m_->DateWhenNull);
  }
  // The row index starts at -1, before the first row. With two rows it goes to 0, then 1; the
  // third call finds 2 >= 2, closes and answers false, as do further calls until Execute runs
  // again.
  bool Next() override {
    if (row_ + 1 >= static_cast<int>(result_.Rows.size())) {
      Close();
      return false;
    }
    ++row_;
    return true;
  }
  int64_t RowsAffected() const override { return result_.Processed; }
  // Only the rows are dropped: the columns and the count of rows affected can still be read after
  // the last row.
  void Close() override {
    row_ = -1;
    result_.Rows.clear();
  }
  int ColumnCount() const override { return static_cast<int>(result_.Columns.size()); }
  const Column& ColumnAt(int index) const override {
    Check(index, ColumnCount(), "column");
    return result_.Columns[static_cast<size_t>(index)];
  }
  // The first column of that name wins where a query gives two the same; -1 when there is none.
  int FindColumn(std::string_view name) const override {
    for (size_t i = 0; i < result_.Columns.size(); ++i)
      if (EqualsNoCase(result_.Columns[i].Name, name)) return static_cast<int>(i);
    return -1;
  }
  bool IsNull(int index) const override { return Value(index).IsNull(); }
  // A Null reads as 0 here, and as 0, an empty text or date zero in the readers below; IsNull
  // tells it from a real one. The reference keeps alive the copy that Value returns.
  int64_t AsInteger(int index) const override {
    const Variant& v = Value(index);
    return v.IsNull() ? 0 : v.AsInteger();
  }
  double AsFloat(int index) const override {
    const Variant& v = Value(index);
    return v.IsNull() ? 0 : v.AsFloat();
  }
  std::string AsString(int index) const override {
    const Variant& v = Value(index);
    return v.IsNull() ? std::string() : v.AsString();
  }
  TDateTime AsDateTime(int index) const override {
    const Variant& v = Value(index);
    return v.IsNull() ? TDateTime(0) : v.AsDateTime();
  }
  std::string AsBlob(int index) const override { return AsString(index); }
  Variant Value(int index) const override {
    // Reading before the first Next, or after the Next that answered false, throws instead of
    // indexing with -1.
    if (row_ < 0) throw EDatabaseError("nenhum registro corrente", 0, m_->Sql);
    Check(index, ColumnCount(), "column");
    return result_.Rows[static_cast<size_t>(row_)][static_cast<size_t>(index)];
  }
  void ReadValues(std::pmr::vector<Variant>& out) const override {
    // The row is appended; what `out` already holds stays.
    for (int i = 0; i < ColumnCount(); ++i) out.push_back(Value(i));
  }

 private:
  void Check(int index, int count, const char* what) const {
    if (index < 0 || index >= count)
      throw EDatabaseError(std::string(what) + " index " + std::to_string(index) + " out of range",
                           0, m_->Sql);
  }

  // Held by reference, so the connection must outlive its statements.
  SpiConnection& conn_;
  // Shared, so the mapping lives on here when RegisterRoutine empties the connection's mapped_.
  std::shared_ptr<const SpiConnection::Mapped> m_;
  std::vector<Variant> values_;
  SpiConnection::Result result_;
  int row_ = -1;
};

// The parameters' types: those given stay, the others (a Null's) the server infers from where
// the statement uses them, as it does for the client's statements.
struct VariableParams {
  // The parser may enlarge this array and so move it; Run therefore reads the inferred types back
  // through this struct.
  Oid* types;
  int count;
};

void SetupVariableParams(ParseState* state, void* arg) {
  auto* params = static_cast<VariableParams*>(arg);
  setup_parse_variable_parameters(state, &params->types, &params->count);
}

std::string Setting(const char* name, const char* fallback) {
  // An unknown setting gives null instead of an error (the `true`), and an empty one counts as not
  // set. The text is copied because the server's pointer holds only until its settings are next
  // touched.
  const char* value = GetConfigOption(name, true, false);
  return value && *value ? value : fallback;
}

}  // namespace

SpiConnection::SpiConnection() = default;

TDateTime SpiConnection::SysDate() const {
  const std::string set = Setting("kapro.sysdate", "");
  if (!set.empty())
    return pg::ValueFromText(pg::kTimestamp, FieldType::Date, set.c_str()).AsDateTime();
  // The clock is read at the call, not at the transaction's start, so two calls in one transaction
  // may differ.
  pg_tm tm{};
  fsec_t fsec = 0;
  int offset = 0;
  if (timestamp2tm(GetCurrentTimestamp(), &offset, &tm, &fsec, nullptr, nullptr) != 0)
    throw EDatabaseError("relógio do servidor fora do intervalo das datas");
  // The server counts fractions in microseconds and the date takes milliseconds: 123456 becomes
  // 123.
  return EncodeDateTime({tm.tm_year, tm.tm_mon, tm.tm_mday},
                        {tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(fsec / 1000)});
}

std::unique_ptr<Statement> SpiConnection::Prepare(std::string_view sql) {
  // The key is the exact text: a change of case or spacing makes another mapping.
  const std::string key(sql);
  auto it = mapped_.find(key);
  if (it == mapped_.end()) {
    auto m = std::make_shared<Mapped>();
    m->Sql = key;
    // The tokens are views into the text, so they are cut from m->Sql, which stays in place while
    // they are used, and not from the argument.
    const std::vector<Token> tokens = Tokenize(m->Sql);
    m->Params = ParamNames(m->Sql);
    if (OnlyComments(tokens)) {
      m->NoOp = true;
    } else if (!ParseBlock(tokens, m->Params, m->Sql, m->Body)) {
      const RoutineResolver resolve = [this](const std::string& name, std::string& canonical) {
        return routines_.Resolve(name, canonical);
      };
      const MappedSql mapped = MapToPostgres(tokens, {}, resolve);
      std::vector<std::string> none;
      m->Text = pg::PlaceSessionValues(mapped, true, none);
      // The mapping's own list replaces the one from ParamNames, because the values are bound by
      // position to the parameters of the mapped text.
      m->Params = mapped.Params;
      m->DateWhenNull = mapped.DateWhenNull;
      m->Plain = true;
      m->Sequences = m->Text.find("NEXTVAL(") != std::string::npos;
    }
    // Stored only when complete: a text that fails to map throws above and leaves no entry.
    it = mapped_.emplace(key, std::move(m)).first;
  }
  return std::make_unique<SpiStatement>(*this, it->second);
}

std::unique_ptr<Statement> SpiConnection::PrepareReadOnly(std::string_view sql) {
  return Prepare(sql);
}

SessionContext& SpiConnection::Session() {
  // Every call reads the settings again and overwrites session_ and read_. A change made through
  // the returned reference is lost unless WriteSession runs before the next call.
  SessionContext s;
  s.User = Setting("kapro.user", "");
  s.UserId = std::atoll(Setting("kapro.uid", "0").c_str());
  s.Company = std::atof(Setting("kapro.empresa", "0").c_str());
  s.Language = std::atoi(Setting("kapro.idioma", "1").c_str());
  // One character each for insert, update and delete: "010" forbids updates only. A shorter text
  // leaves the missing ones allowed.
  const std::string flags = Setting("kapro.no_dml", "000");
  s.NoInsert = flags.size() > 0 && flags[0] == '1';
  s.NoUpdate = flags.size() > 1 && flags[1] == '1';
  s.NoDelete = flags.size() > 2 && flags[2] == '1';
  s.DateFormat = Setting("kapro.date_format", "DD/MM/YYYY");
  session_ = s;
  read_ = std::move(s);
  return session_;
}

void SpiConnection::WriteSession() {
  // Compares with what Session last read and makes no server call when nothing differs. User and
  // UserId are neither compared nor written, so a change to them stays in this process's copy.
  const SessionContext& s = session_;
  if (s.Company == read_.Company && s.Language == read_.Language && s.NoInsert == read_.NoInsert &&
      s.NoUpdate == read_.NoUpdate && s.NoDelete == read_.NoDelete &&
      s.DateFormat == read_.DateFormat)
    return;
  const std::string flags =
      std::string(s.NoInsert ? "1" : "0") + (s.NoUpdate ? "1" : "0") + (s.NoDelete ? "1" : "0");
  // The `false` makes each setting last for the session and not just for the transaction, though a
  // rollback still undoes it.
  Run("SELECT set_config('kapro.empresa', $1, false), set_config('kapro.idioma', $2, false), "
      "set_config('kapro.no_dml', $3, false), set_config('kapro.date_format', $4, false)",
      {Variant(NumberLiteral(s.Company)), Variant(std::to_string(s.Language)), Variant(flags),
       Variant(s.DateFormat)},
      "SET", false);
  // Reached only when Run did not throw, so a failed write is tried again at the next call.
  read_ = s;
}

void SpiConnection::RegisterRoutine(std::string_view fullName, RoutineSpec spec) {
  routines_.Register(fullName, std::move(spec));
  // Only the mappings go; plans_ can stay, being keyed by the mapped text and not by the
  // routine's.
  mapped_.clear();  // statements naming it call the routine
}

void SpiConnection::RegisterTableFunction(std::string_view fullName, TableFunctionSpec spec) {
  routines_.RegisterTable(fullName, std::move(spec));
  mapped_.clear();  // statements naming it call the server's function
}

bool SpiConnection::HasRoutine(std::string_view fullName) const {
  return routines_.Find(fullName) != nullptr;
}

Variant SpiConnection::CallRoutine(std::string_view fullName, std::vector<Variant>& args) {
  return routines_.Call(*this, fullName, args);
}

// Each statement runs in a subtransaction of its own: the server's error is caught, the
// subtransaction rolled back, and the error raised again as an EDatabaseError once the
// server's long jump is over. Its plan is made once per text and parameter types (a Null's
// left to the server or a date's) and kept for the session (the server plans it again when a
// table it reads changes).
SpiConnection::Result SpiConnection::Run(const std::string& text,
                                         const std::vector<Variant>& values, const std::string& sql,
                                         bool sequences, const std::vector<bool>& dateWhenNull) {
  const int count = static_cast<int>(values.size());
  std::vector<pg::Bound> bound;
  for (const Variant& v : values) bound.push_back(pg::BindValue(v));
  // The types sent: a Null's is the server's to infer (a date's in TRUNC(:p)), and a text where
  // its uses gave it two.
  std::vector<Oid> types;
  // A typed value sends its own type, bytes go as bytea and the rest as text. A Null is left open,
  // or sent as a timestamp where its use wants a date.
  for (size_t k = 0; k < bound.size(); ++k) {
    const pg::Bound& b = bound[k];
    const bool date = k < dateWhenNull.size() && dateWhenNull[k];
    types.push_back(b.Null     ? (date ? TIMESTAMPOID : InvalidOid)
                    : b.Binary ? BYTEAOID
                    : b.Type   ? b.Type
                               : TEXTOID);
  }
  // Goes round again only when the server found two types for an untyped Null. That parameter then
  // becomes text, so it can cause no second retry, and the changed types give another key in
  // plans_.
  for (;;) {
    Plan& plan = plans_[pg::StatementKey(text, types)];
    plan.Types.resize(static_cast<size_t>(count), InvalidOid);
    // Declared before the protected block: a long jump out of it runs no destructors, and the code
    // after it still reads these.
    std::vector<Datum> datums(static_cast<size_t>(count), 0);
    std::string nulls(static_cast<size_t>(count), ' ');
    Result result;
    std::vector<unsigned> columnTypes;
    std::vector<std::vector<std::optional<std::string>>> texts;
    char* volatile message = nullptr;  // set after the long jump
    char* volatile schema = nullptr;
    char* volatile constraint = nullptr;
    char state[6] = {0};
    MemoryContext context = CurrentMemoryContext;
    // Both are saved because a subtransaction switches them. The memory context is put back at
    // once, so that what is allocated below outlives the subtransaction; the resource owner only
    // when it ends.
    ResourceOwner owner = CurrentResourceOwner;
    BeginInternalSubTransaction(nullptr);
    MemoryContextSwitchTo(context);
    PG_TRY();
    {
      if (!plan.Kept) {
        // The server infers the types of the Nulls' parameters from the text once; the plan
        // kept is made with those types, so planning it again needs nothing of this call.
        VariableParams params{static_cast<Oid*>(palloc0(sizeof(Oid) * (count + 1))), count};
        for (int k = 0; k < count; ++k) params.types[k] = types[static_cast<size_t>(k)];
        SPIPlanPtr inferred = SPI_prepare_params(text.c_str(), SetupVariableParams, &params, 0);
        // SPI reports some failures by its result and not by an error; elog sends them down the
        // same path to the catch below.
        if (!inferred) elog(ERROR, "SPI_prepare_params: %s", SPI_result_code_string(SPI_result));
        SPI_freeplan(inferred);
        for (int k = 0; k < count; ++k)
          plan.Types[static_cast<size_t>(k)] = k < params.count ? params.types[k] : UNKNOWNOID;
        SPIPlanPtr made = SPI_prepare(text.c_str(), count, plan.Types.data());
        if (!made) elog(ERROR, "SPI_prepare: %s", SPI_result_code_string(SPI_result));
        // Moves the plan to memory that lasts beyond this SPI connection. Kept is set last, so a
        // failure before it leaves null and the next run plans again.
        SPI_keepplan(made);
        plan.Kept = made;
      }
      for (int k = 0; k < count; ++k) {
        const pg::Bound& b = bound[static_cast<size_t>(k)];
        if (b.Null) {
          // SPI's mark for a Null; a blank means that the datum counts.
          nulls[static_cast<size_t>(k)] = 'n';
          continue;
        }
        if (b.Binary) {
          // Built by hand with its length in front, so zero bytes inside survive: 3 bytes take
          // VARHDRSZ + 3.
          bytea* bytes = static_cast<bytea*>(palloc(VARHDRSZ + b.Text.size()));
          SET_VARSIZE(bytes, VARHDRSZ + b.Text.size());
          memcpy(VARDATA(bytes), b.Text.data(), b.Text.size());
          datums[static_cast<size_t>(k)] = PointerGetDatum(bytes);
        } else {
          Oid input = InvalidOid, ioparam = InvalidOid;
          // The text is read by the input function of the type the plan settled on, so a malformed
          // value fails here as a server error and is caught like one.
          getTypeInputInfo(plan.Types[static_cast<size_t>(k)], &input, &ioparam);
          datums[static_cast<size_t>(k)] =
              OidInputFunctionCall(input, const_cast<char*>(b.Text.c_str()), ioparam, -1);
        }
      }
      // `false` lets the statement write and see the changes made before it in the transaction; 0
      // sets no limit of rows.
      const int rc = SPI_execute_plan(plan.Kept, datums.data(), nulls.data(), false, 0);
      if (rc < 0) elog(ERROR, "SPI_execute_plan: %s", SPI_result_code_string(rc));
      result.Processed = static_cast<int64_t>(SPI_processed);
      // Null for a statement that returns no rows, which then has only its count.
      if (SPI_tuptable) {
        TupleDesc desc = SPI_tuptable->tupdesc;
        for (int i = 0; i < desc->natts; ++i) {
          const Form_pg_attribute a = TupleDescAttr(desc, i);
          Column c;
          c.Name = NameStr(a->attname);
          c.Type = pg::ColumnType(a->atttypid, a->atttypmod, c);
          columnTypes.push_back(a->atttypid);
          result.Columns.push_back(std::move(c));
        }
        for (uint64 r = 0; r < SPI_processed; ++r) {
          std::vector<std::optional<std::string>>& row = texts.emplace_back();
          for (int i = 0; i < desc->natts; ++i) {
            char* value = SPI_getvalue(SPI_tuptable->vals[r], desc, i + 1);
            // Copied out as text, since the server's table is freed just below. Turning it into
            // Variants waits until after PG_END_TRY: a C++ exception leaving the block would skip
            // the restoring of the server's error handler.
            row.push_back(value ? std::optional<std::string>(value) : std::nullopt);
          }
        }
        SPI_freetuptable(SPI_tuptable);
      }
      ReleaseCurrentSubTransaction();
      MemoryContextSwitchTo(context);
      CurrentResourceOwner = owner;
    }
    PG_CATCH();
    {
      // The order matters: the error must be copied outside the server's error context, before
      // FlushErrorState clears it, and the rollback switches context and owner again, so both are
      // put back after it.
      MemoryContextSwitchTo(context);
      ErrorData* error = CopyErrorData();
      FlushErrorState();
      RollbackAndReleaseCurrentSubTransaction();
      MemoryContextSwitchTo(context);
      CurrentResourceOwner = owner;
      message = error->message ? error->message : pstrdup("error");
      schema = error->schema_name;
      constraint = error->constraint_name;
      // Five characters of SQLSTATE; the sixth byte stays zero and ends the text.
      memcpy(state, unpack_sql_state(error->sqlerrcode), 5);
    }
    PG_END_TRY();
    if (message) {
      const size_t k = pg::InconsistentParameter(state, message);
      if (k < types.size() && types[k] == InvalidOid) {
        types[k] = TEXTOID;
        continue;
      }
      // Thrown only here, with the server's long jump over and the subtransaction rolled back, so
      // the caller may catch it and go on in the same transaction.
      throw pg::ServerError(state, std::string(message), sql, sequences, schema ? schema : "",
                            constraint ? constraint : "");
    }
    for (auto& row : texts) {
      std::vector<Variant>& out = result.Rows.emplace_back();
      for (size_t i = 0; i < row.size(); ++i) {
        Column& c = result.Columns[i];
        if (!row[i]) {
          out.push_back(Variant::Null());
          continue;
        }
        out.push_back(pg::ValueFromText(columnTypes[i], c.Type, row[i]->c_str()));
      }
    }
    // The server folds unquoted names to lower case; the routines get them in upper case.
    for (Column& c : result.Columns) c.Name = UpperAscii(c.Name);
    return result;
  }
}

}  // namespace kapro::db
