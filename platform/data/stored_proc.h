#pragma once
// A call of a stored routine of the database with IN, OUT and IN OUT parameters and, for a
// function, a Result parameter.
#include <string>

#include "platform/data/params.h"
#include "platform/db/connection.h"

namespace kapro::data {

class StoredProc {
 public:
  explicit StoredProc(db::Connection* connection = nullptr) : connection_(connection) {}

  std::string StoredProcName;  // full name, such as "KAPRO.PKG_KAPRO.SET_EMPRESA"
  Params& GetParams() { return params_; }
  Param& ParamByName(std::string_view name) const { return params_.ParamByName(name); }
  // Calls the routine with the non-Result parameters in order; OUT and IN OUT parameters
  // and the Result parameter receive what the routine gave back.
  void ExecProc();

 private:
  db::Connection* connection_;
  Params params_;
};

}  // namespace kapro::data
