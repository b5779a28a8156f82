#pragma once
// Parameters of queries and stored-procedure calls.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/variant.h"
#include "platform/data/field.h"

namespace kapro::data {

enum class ParamDirection { Unknown, Input, Output, InputOutput, Result };

class Param {
 public:
  explicit Param(std::string name, ParamDirection type = ParamDirection::Input)
      : ParamType(type), name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  // The value as it is bound: converted to DataType when one is set.
  Variant Value() const;
  bool IsNull() const { return value_.IsNullOrEmpty(); }
  bool Bound() const { return bound_; }
  std::string AsString() const { return value_.AsString(); }
  int64_t AsInteger() const { return IsNull() ? 0 : value_.AsInteger(); }
  double AsFloat() const { return IsNull() ? 0.0 : value_.AsFloat(); }
  TDateTime AsDateTime() const { return IsNull() ? TDateTime() : value_.AsDateTime(); }

  void SetValue(const Variant& value);
  void SetAsString(std::string_view value) { Set(FieldType::String, Variant(value)); }
  void SetAsInteger(int64_t value) {
    Set(FieldType::Integer, Variant(static_cast<long long>(value)));
  }
  void SetAsFloat(double value) { Set(FieldType::Float, Variant(value)); }
  void SetAsCurrency(Currency value) { Set(FieldType::Currency, Variant(value)); }
  void SetAsDateTime(TDateTime value) { Set(FieldType::DateTime, Variant(value)); }
  void SetAsBoolean(bool value) { Set(FieldType::Boolean, Variant(value)); }
  void Clear();

  FieldType DataType = FieldType::Unknown;
  ParamDirection ParamType;

 private:
  void Set(FieldType type, Variant value);
  std::string name_;
  Variant value_ = Variant::Null();
  bool bound_ = false;
};

class Params {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  Param& operator[](int index) const { return *items_.at(index); }
  Param* FindParam(std::string_view name) const;    // case-insensitive
  Param& ParamByName(std::string_view name) const;  // "Parâmetro 'X' não encontrado"
  Param& Add(std::string name, ParamDirection type = ParamDirection::Input);
  void Clear() {
    items_.clear();
    ++version_;
  }
  // The parameters become `names`, in that order; those whose name survives keep their type
  // and value.
  void Rebuild(const std::vector<std::string>& names);
  // Changes whenever parameters are added or removed.
  int Version() const { return version_; }

 private:
  std::vector<std::unique_ptr<Param>> items_;
  int version_ = 0;
};

}  // namespace kapro::data
