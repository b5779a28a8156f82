/*
 * Holds NAME=VALUE parameter lines and at most one live connection, either attached to a host
 * handle or opened through the library's opener. Calls that need a connection go through Current,
 * which opens one on first use. Open and Adopt both run inside Connect, which keeps connection_,
 * attached_ and failed_ consistent when a step throws. A failed attempt sets failed_, and later
 * uses end with EAbort until a parameter change, Attach, Close or a successful Open clears it.
 */
#include "framework/app/library_database.h"

#include <strings.h>

#include <algorithm>

#include "core/exceptions.h"
#include "platform/db/sql_lexer.h"

namespace kapro {

namespace {

// One opener serves every LibraryDatabase of the library; the local static is built on the first
// call.
LibraryDatabase::Opener& CurrentOpener() {
  static LibraryDatabase::Opener opener;
  return opener;
}

// For the line "USER NAME=ana" and the name "user name", line[9] is '=' and the nine characters
// before it match without regard to case. The size test comes first so that the index stays inside
// the line.
bool IsParam(const std::string& line, std::string_view name) {
  return line.size() > name.size() && line[name.size()] == '=' &&
         strncasecmp(line.data(), name.data(), name.size()) == 0;
}

}  // namespace

void LibraryDatabase::SetOpener(Opener opener) {
  CurrentOpener() = std::move(opener);
}

void LibraryDatabase::SetParamsText(std::string_view text) {
  failed_ = false;
  params_.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // With "A=1\r\nB=2" the step past CR lands on LF and gives an empty piece, which is skipped,
    // so CR LF adds no blank line.
    if (end > start) params_.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string LibraryDatabase::ParamsText() const {
  std::string text;
  for (const std::string& line : params_) text += line + "\r\n";
  return text;
}

std::string LibraryDatabase::Param(std::string_view name) const {
  for (const std::string& line : params_)
    if (IsParam(line, name)) return line.substr(name.size() + 1);
  return {};
}

void LibraryDatabase::SetParam(std::string_view name, std::string_view value) {
  failed_ = false;
  const std::string line = std::string(name) + "=" + std::string(value);
  for (std::string& existing : params_)
    if (IsParam(existing, name)) {
      existing = line;
      return;
    }
  params_.push_back(line);
}

void LibraryDatabase::RemoveParam(std::string_view name) {
  failed_ = false;
  std::erase_if(params_, [&](const std::string& line) { return IsParam(line, name); });
}

void LibraryDatabase::Attach(void* nativeHandle) {
  // A connection opened here or adopted has a null attached_, so attaching a real handle replaces
  // it.
  if (connection_ && attached_ == nativeHandle) return;
  Close();
  connection_ = db::Connection::Attach(nativeHandle);
  attached_ = nativeHandle;
}

void LibraryDatabase::Connect(const std::function<void()>& connect) {
  try {
    connect();
    attached_ = nullptr;
    // AfterConnect runs with connection_ already set, so it can query through the sender; if it
    // throws, that connection is dropped too.
    if (AfterConnect) AfterConnect(*this);
  } catch (...) {
    connection_.reset();
    attached_ = nullptr;
    failed_ = true;
    throw;
  }
  failed_ = false;
}

void LibraryDatabase::Open() {
  if (Connected()) return;
  Connect([this] {
    if (BeforeConnect) BeforeConnect(*this);
    if (!CurrentOpener())
      throw Exception("A biblioteca não definiu como abrir seu banco de dados.");
    // The text is built after BeforeConnect, which may still change the parameters.
    connection_ = CurrentOpener()(db::ParseConnectionText(ParamsText()));
  });
}

std::unique_ptr<LibraryDatabase> LibraryDatabase::OpenSecond() const {
  if (!db::IsServerDatabase(Param("SERVER NAME"))) return nullptr;
  auto second = std::make_unique<LibraryDatabase>(name_);
  // Only the name and parameters carry over: this object's BeforeConnect and AfterConnect do not
  // run for the second connection.
  second->SetParams(params_);
  second->Open();
  return second;
}

void LibraryDatabase::Adopt(void* nativeHandle) {
  Close();
  Connect([this, nativeHandle] {
    const std::string user = db::UpperAscii(Param("USER NAME"));
    const auto refuse = [&user] {
      throw EDatabaseError(
          "logon negado: a sessão recebida não é o logon do usuário informado (" + user + ")",
          -1017);
    };
    connection_ = db::Connection::Attach(nativeHandle);
    std::string logon;
    try {
      logon = connection_->Session().User;
    } catch (const EDatabaseError&) {
      refuse();  // not a session the system opened
    }
    // The throw happens inside Connect, so a refused session is let go and failed_ is set.
    if (logon != user) refuse();
  });
}

void LibraryDatabase::Close() {
  failed_ = false;
  connection_.reset();
  attached_ = nullptr;
}

db::Connection& LibraryDatabase::Current() {
  if (!Connected()) {
    if (failed_) throw EAbort();
    Open();
  }
  return *connection_;
}

std::unique_ptr<db::Statement> LibraryDatabase::Prepare(std::string_view sql) {
  return Current().Prepare(sql);
}
std::unique_ptr<db::Statement> LibraryDatabase::PrepareReadOnly(std::string_view sql) {
  return Current().PrepareReadOnly(sql);
}
void LibraryDatabase::RegisterRoutine(std::string_view fullName, db::RoutineSpec spec) {
  Current().RegisterRoutine(fullName, std::move(spec));
}
void LibraryDatabase::RegisterTableFunction(std::string_view fullName, db::TableFunctionSpec spec) {
  Current().RegisterTableFunction(fullName, std::move(spec));
}
bool LibraryDatabase::HasRoutine(std::string_view fullName) const {
  // Asks only a connection in use; the question never opens one.
  return connection_ && connection_->HasRoutine(fullName);
}
Variant LibraryDatabase::CallRoutine(std::string_view fullName, std::vector<Variant>& args) {
  return Current().CallRoutine(fullName, args);
}

}  // namespace kapro
