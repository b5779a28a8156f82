#pragma once
// Exceptions the system names. Every failure is reported with one of these.
#include <stdexcept>
#include <string>

namespace kapro {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// The silent abort: ends an action without any message.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};
[[noreturn]] void Abort();

// A text, number or date that cannot be converted.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A variant that cannot be read as the type asked for (Null as an integer, for example).
class EVariantError : public Exception {
 public:
  using Exception::Exception;
};

// An error reported by the database: its code (an application error is -20001..-20999),
// the database's message and the statement that failed.
class EDatabaseError : public Exception {
 public:
  EDatabaseError(const std::string& message, int code = 0, std::string statement = {})
      : Exception(message), code_(code), statement_(std::move(statement)) {}
  int Code() const { return code_; }
  const std::string& Statement() const { return statement_; }

 private:
  int code_;
  std::string statement_;
};

// A configured routine name that is empty or not in the library's export table.
class ErroCarregandoDll : public Exception {
 public:
  ErroCarregandoDll() : Exception("erro tratado") {}
};

}  // namespace kapro
