/*
 * Holds named parameter values and tracks whether each was given one, which is separate from being
 * null. `Params` owns each `Param` through a pointer, so a surviving parameter keeps its address
 * when the list is rebuilt, and the version number tells holders of such pointers to look them up
 * again.
 */
#include "platform/data/params.h"

#include "core/exceptions.h"
#include "platform/data/text.h"

namespace kapro::data {

Variant Param::Value() const {
  if (DataType == FieldType::Unknown || value_.IsNullOrEmpty()) return value_;
  // An empty string is handed back as it is, whatever the `DataType`, with no attempt at
  // conversion.
  if (value_.Type() == VarType::String && value_.AsString().empty()) return value_;
  return ConvertToFieldType(DataType, value_);
}

void Param::SetValue(const Variant& value) {
  value_ = value.IsEmpty() ? Variant::Null() : value;
  bound_ = true;
}

void Param::Set(FieldType type, Variant value) {
  DataType = type;
  value_ = std::move(value);
  bound_ = true;
}

// The parameter counts as bound to Null afterwards and keeps its type.
void Param::Clear() {
  value_ = Variant::Null();
  bound_ = true;
}

Param* Params::FindParam(std::string_view name) const {
  for (const auto& item : items_)
    if (SameTextCI(item->Name(), name)) return item.get();
  return nullptr;
}

Param& Params::ParamByName(std::string_view name) const {
  Param* param = FindParam(name);
  if (!param) throw EDatabaseError("Parâmetro '" + std::string(name) + "' não encontrado");
  return *param;
}

Param& Params::Add(std::string name, ParamDirection type) {
  items_.push_back(std::make_unique<Param>(std::move(name), type));
  ++version_;
  return *items_.back();
}

void Params::Rebuild(const std::vector<std::string>& names) {
  std::vector<std::unique_ptr<Param>> rebuilt;
  for (const std::string& name : names) {
    bool kept = false;
    // From A, B to the names B, C: B's object is moved over, C is new and A is destroyed with the
    // old list. A moved entry is null, hence the test of `old`; a repeated name therefore gets a
    // new parameter the second time.
    for (auto& old : items_) {
      if (old && SameTextCI(old->Name(), name)) {
        rebuilt.push_back(std::move(old));
        kept = true;
        break;
      }
    }
    if (!kept) rebuilt.push_back(std::make_unique<Param>(name));
  }
  items_ = std::move(rebuilt);
  ++version_;
}

}  // namespace kapro::data
