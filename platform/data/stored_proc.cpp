/*
 * Runs a stored routine through the connection: the parameters go in by position, and the values
 * the call leaves in the argument list are copied back into them.
 */
#include "platform/data/stored_proc.h"

#include <vector>

namespace kapro::data {

void StoredProc::ExecProc() {
  if (!connection_) throw EDatabaseError("Sem conexão com o banco de dados");
  std::vector<Variant> args;
  std::vector<Param*> passed;
  Param* result = nullptr;
  for (int i = 0; i < params_.Count(); ++i) {
    Param& param = params_[i];
    if (param.ParamType == ParamDirection::Result) {
      result = &param;
      continue;
    }
    // An OUT parameter still takes its place, as null, so args and passed keep the same positions
    // for the copy back.
    args.push_back(param.ParamType == ParamDirection::Output ? Variant::Null() : param.Value());
    passed.push_back(&param);
  }
  Variant value = connection_->CallRoutine(StoredProcName, args);
  for (size_t i = 0; i < passed.size(); ++i)
    if (passed[i]->ParamType == ParamDirection::Output ||
        passed[i]->ParamType == ParamDirection::InputOutput)
      passed[i]->SetValue(args[i]);
  if (result) result->SetValue(value);
}

}  // namespace kapro::data
