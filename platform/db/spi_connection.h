#pragma once
// The connection of the routines that run in the server (the module kapro_pg): statements go
// through the server's SPI inside the calling statement's transaction, each under a
// subtransaction so that its failure becomes an EDatabaseError the routine may catch. The
// session's values are the server session's settings (kapro.empresa, ...). Transactions belong
// to the caller: StartTransaction, Commit and Rollback do nothing here.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/block.h"
#include "platform/db/connection.h"
#include "platform/db/pg_values.h"

struct _SPI_plan;  // the server's SPIPlanPtr

namespace kapro::db {

class SpiConnection final : public Connection {
 public:
  SpiConnection();

  void* NativeHandle() const override { return nullptr; }
  std::unique_ptr<Statement> Prepare(std::string_view sql) override;
  std::unique_ptr<Statement> PrepareReadOnly(std::string_view sql) override;
  void StartTransaction() override {}
  void Commit() override {}
  void Rollback() override {}
  bool InTransaction() const override { return true; }
  // Read from the server session's settings; WriteSession puts back what a routine changed.
  SessionContext& Session() override;
  void WriteSession();
  uint64_t RoundTrips() const override { return 0; }  // inside the server: none
  void SetClock(std::function<TDateTime()>) override {}
  // The session's clock: the desk's own where it set one (kapro.sysdate), else now in the
  // session's time zone (the desk's), as SYSDATE in the server's SQL.
  TDateTime SysDate() const override;

  void RegisterRoutine(std::string_view fullName, RoutineSpec spec) override;
  void RegisterTableFunction(std::string_view fullName, TableFunctionSpec spec) override;
  bool HasRoutine(std::string_view fullName) const override;
  Variant CallRoutine(std::string_view fullName, std::vector<Variant>& args) override;
  const pg::RoutineRegistry& Routines() const { return routines_; }

  // Runs a statement of the server's SQL with its values; the rows and columns are copied out.
  struct Result {
    std::vector<Column> Columns;
    std::vector<std::vector<Variant>> Rows;
    int64_t Processed = 0;
  };
  // `dateWhenNull`: per value, a Null sent as a date (MappedSql::DateWhenNull).
  Result Run(const std::string& text, const std::vector<Variant>& values, const std::string& sql,
             bool sequences, const std::vector<bool>& dateWhenNull = {});

  // A statement text as the routines write it, mapped once.
  struct Mapped {
    std::string Sql;
    std::string Text;  // the server's SQL of a plain statement
    std::vector<std::string> Params;
    std::vector<bool> DateWhenNull;  // per parameter (MappedSql::DateWhenNull)
    Block Body;                      // of a block
    bool NoOp = false;
    bool Plain = false;
    bool Sequences = false;  // names NEXTVAL
  };

 private:
  pg::RoutineRegistry routines_;
  std::unordered_map<std::string, std::shared_ptr<const Mapped>> mapped_;
  // A plan of the server kept for the session (SPI_keepplan) with its parameters' types, those
  // of Nulls as the server inferred them.
  struct Plan {
    ::_SPI_plan* Kept = nullptr;
    std::vector<unsigned> Types;
  };
  // By text and parameter types as sent.
  std::unordered_map<std::string, Plan> plans_;
  SessionContext session_;
  SessionContext read_;  // as read from the settings
};

// The routines a server module runs, defined once per module (kapro_pg: the database's).
void RegisterModuleRoutines(Connection& conn);

}  // namespace kapro::db
