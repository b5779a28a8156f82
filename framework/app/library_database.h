#pragma once
// The database component of a library (`Database1` of the data module, the connections of
// `TGlobal_Library`): a list of NAME=VALUE parameters and either the host's native handle,
// attached without owning it, or a connection it opens by itself from the parameters.
// It is itself a connection that forwards to the one in use, so the library's queries hold
// it for their whole life while what lies behind it changes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace kapro {

class LibraryDatabase : public db::Connection {
 public:
  using Event = std::function<void(LibraryDatabase& sender)>;
  using Opener = std::function<std::unique_ptr<db::Connection>(const db::ConnectParams&)>;

  explicit LibraryDatabase(std::string databaseName) : name_(std::move(databaseName)) {}
  const std::string& DatabaseName() const { return name_; }

  // NAME=VALUE lines; names are compared without regard to case.
  const std::vector<std::string>& Params() const { return params_; }
  void SetParams(std::vector<std::string> lines) {
    params_ = std::move(lines);
    failed_ = false;
  }
  // The lines of a text (CR, LF or CR LF); empty lines are dropped.
  void SetParamsText(std::string_view text);
  std::string ParamsText() const;                  // each line ended by CR LF
  std::string Param(std::string_view name) const;  // "" when absent
  void SetParam(std::string_view name, std::string_view value);
  void RemoveParam(std::string_view name);

  // Runs after a connection of its own opens (not after Attach); a failure closes it again
  // and reaches the caller.
  Event BeforeConnect;
  Event AfterConnect;

  // Works through a connection another component opened; fires no event. Attaching the
  // handle already attached keeps the connection in use.
  void Attach(void* nativeHandle);
  // Opens a connection of its own from the parameters. A failure reaches the caller once:
  // until the parameters change, the connection is attached or Open is called again, a use
  // that would open it ends silently (EAbort) instead of failing and being reported again.
  void Open();
  // Works through the host's session as through a connection of its own: attaches the handle
  // and runs AfterConnect. The session must be logged on as the user of "USER NAME", whose
  // password it proved when it opened and which is not proved again. Fails as Open does.
  void Adopt(void* nativeHandle);
  void Close();
  bool Connected() const { return connection_ != nullptr; }
  // A second connection of its own to the server database of the parameters: what it writes
  // commits apart from this one's transactions. Null on the embedded back end, whose one writer
  // is this connection.
  std::unique_ptr<LibraryDatabase> OpenSecond() const;

  // The connection in use; opens one of its own when neither attached nor open (EAbort after
  // a failed Open, above).
  db::Connection& Current();

  void* NativeHandle() const override {
    return connection_ ? connection_->NativeHandle() : nullptr;
  }
  std::unique_ptr<db::Statement> Prepare(std::string_view sql) override;
  std::unique_ptr<db::Statement> PrepareReadOnly(std::string_view sql) override;
  void StartTransaction() override { Current().StartTransaction(); }
  void StartTransactionWithoutWriteLock() override { Current().StartTransactionWithoutWriteLock(); }
  void TakeWriteLock() override { Current().TakeWriteLock(); }
  void Commit() override { Current().Commit(); }
  void Rollback() override { Current().Rollback(); }
  bool InTransaction() const override { return connection_ && connection_->InTransaction(); }
  uint64_t RoundTrips() const override { return connection_ ? connection_->RoundTrips() : 0; }
  bool HasTwoPhaseCommit() const override {
    return connection_ && connection_->HasTwoPhaseCommit();
  }
  void PrepareTransaction(const std::string& gid) override { Current().PrepareTransaction(gid); }
  void FinishPrepared(const std::string& gid, bool commit) override {
    Current().FinishPrepared(gid, commit);
  }
  std::vector<std::string> PreparedTransactions(const std::string& prefix,
                                                int olderThanSeconds) override {
    return Current().PreparedTransactions(prefix, olderThanSeconds);
  }
  std::unique_ptr<db::Connection> AttachDatabase(const db::ConnectParams& params,
                                                 const std::string& schema) override {
    return Current().AttachDatabase(params, schema);
  }
  void SetRollbackJournal(bool on) override { Current().SetRollbackJournal(on); }
  db::SessionContext& Session() override { return Current().Session(); }
  void SetClock(std::function<TDateTime()> clock) override { Current().SetClock(clock); }
  TDateTime SysDate() const override { return connection_ ? connection_->SysDate() : Now(); }
  void RegisterRoutine(std::string_view fullName, db::RoutineSpec spec) override;
  void RegisterTableFunction(std::string_view fullName, db::TableFunctionSpec spec) override;
  bool HasRoutine(std::string_view fullName) const override;
  Variant CallRoutine(std::string_view fullName, std::vector<Variant>& args) override;

  // How connections of its own are opened (the library's start sets the database's opener,
  // which registers the database's routines on them); none by default.
  static void SetOpener(Opener opener);

 private:
  // Makes the connection with `connect`, then runs AfterConnect; a failure leaves it closed.
  void Connect(const std::function<void()>& connect);

  std::string name_;
  std::vector<std::string> params_;
  std::unique_ptr<db::Connection> connection_;
  void* attached_ = nullptr;
  bool failed_ = false;
};

}  // namespace kapro
