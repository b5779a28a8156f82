#pragma once
// Variant: the dynamically typed value of fields, parameters and routine arguments.
// Null read as text is ""; Null converted to a number or a date raises EVariantError;
// Null equals only Null, and ordering comparisons with Null are false.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/currency.h"
#include "core/datetime.h"
#include "core/format_settings.h"

namespace kapro {

enum class VarType { Empty, Null, Boolean, Integer, Double, Currency, Date, String };

class Variant {
 public:
  Variant() = default;  // Empty
  static Variant Null();
  Variant(bool value) : value_(value) {}
  Variant(int value) : value_(static_cast<int64_t>(value)) {}
  Variant(long value) : value_(static_cast<int64_t>(value)) {}
  Variant(long long value) : value_(static_cast<int64_t>(value)) {}
  Variant(double value) : value_(value) {}
  Variant(Currency value) : value_(value) {}
  Variant(TDateTime value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(std::string_view value) : value_(std::in_place_type<std::string>, value) {}
  Variant(const char* value) : value_(std::string(value)) {}

  // The alternatives of the storage are in the order of VarType.
  VarType Type() const { return static_cast<VarType>(value_.index()); }
  bool IsNull() const { return Type() == VarType::Null; }
  bool IsEmpty() const { return Type() == VarType::Empty; }
  // Null or Empty: the value a field or parameter has when nothing was given.
  bool IsNullOrEmpty() const { return IsNull() || IsEmpty(); }
  bool IsNumeric() const;
  // The text of a String, read in place; null for any other type.
  const std::string* StringIf() const { return std::get_if<std::string>(&value_); }
  // The value when its type is T (bool, int64_t, double, Currency, TDateTime), read in place
  // without a conversion; null for any other type.
  template <class T>
  const T* ValueIf() const {
    return std::get_if<T>(&value_);
  }

  // Null and Empty give ""; numbers and dates are written with the settings.
  std::string AsString(const FormatSettings& fs = DefaultFormatSettings()) const;
  // Empty gives 0; Null raises. Doubles are rounded (ties to even); texts are parsed.
  int64_t AsInteger() const;
  double AsFloat(const FormatSettings& fs = DefaultFormatSettings()) const;
  Currency AsCurrency(const FormatSettings& fs = DefaultFormatSettings()) const;
  TDateTime AsDateTime(const FormatSettings& fs = DefaultFormatSettings()) const;
  bool AsBoolean() const;

  // Texts compare as texts; numbers, dates and texts holding numbers compare as numbers.
  bool operator==(const Variant& other) const;
  std::partial_ordering operator<=>(const Variant& other) const;

  std::string TypeName() const;

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  using Storage = std::variant<std::monostate, NullTag, bool, int64_t, double, Currency, TDateTime,
                               std::string>;
  static_assert(std::is_same_v<std::variant_alternative_t<7, Storage>, std::string>);
  explicit Variant(Storage s) : value_(std::move(s)) {}
  [[noreturn]] void CastError(const char* target) const;

  Storage value_;
};

}  // namespace kapro
