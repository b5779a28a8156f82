/*
 * Converts a tagged value to text, numbers, dates and booleans, and compares two such values. Each
 * conversion chooses by the stored type: Empty gives the target's zero, false or empty text, while
 * Null raises EVariantError everywhere but in AsString. AsFloat is the common route: integers,
 * currency, dates, booleans and both comparison operators fall back on it when no more direct
 * reading applies.
 */
#include "core/variant.h"

#include <cmath>

#include "core/exceptions.h"
#include "core/format.h"

namespace kapro {

Variant Variant::Null() {
  return Variant(Storage(NullTag{}));
}

// Booleans count as numeric; dates and texts do not, although AsFloat accepts them too.
bool Variant::IsNumeric() const {
  const VarType t = Type();
  return t == VarType::Integer || t == VarType::Double || t == VarType::Currency ||
         t == VarType::Boolean;
}

std::string Variant::TypeName() const {
  // Indexed by the position of the stored alternative, so the names must keep the order of
  // Storage's types.
  static constexpr const char* kNames[] = {"Empty",  "Null",     "Boolean", "Int64",
                                           "Double", "Currency", "Date",    "String"};
  return kNames[value_.index()];
}

// Must not return: the Null cases that call it have no break and would run on into the next case.
void Variant::CastError(const char* target) const {
  throw EVariantError("Could not convert variant of type (" + TypeName() + ") into type (" +
                      target + ")");
}

std::string Variant::AsString(const FormatSettings& fs) const {
  switch (Type()) {
    case VarType::Empty:
    case VarType::Null:
      return {};
    case VarType::Boolean:
      return std::get<bool>(value_) ? "True" : "False";
    case VarType::Integer:
      return std::to_string(std::get<int64_t>(value_));
    case VarType::Double:
      return FloatToStr(std::get<double>(value_), fs);
    case VarType::Currency:
      return CurrToStr(std::get<Currency>(value_), fs);
    case VarType::Date:
      return DateTimeToStr(std::get<TDateTime>(value_), fs);
    case VarType::String:
      return std::get<std::string>(value_);
  }
  return {};
}

double Variant::AsFloat(const FormatSettings& fs) const {
  switch (Type()) {
    case VarType::Empty:
      return 0.0;
    case VarType::Null:
      CastError("Double");
    case VarType::Boolean:
      // True is -1, so AsInteger gives -1 as well, and True compares equal to the integer -1, not
      // to 1.
      return std::get<bool>(value_) ? -1.0 : 0.0;
    case VarType::Integer:
      return static_cast<double>(std::get<int64_t>(value_));
    case VarType::Double:
      return std::get<double>(value_);
    case VarType::Currency:
      return std::get<Currency>(value_).ToDouble();
    case VarType::Date:
      return std::get<TDateTime>(value_).Value;
    case VarType::String: {
      double d = 0.0;
      if (!TryStrToFloat(std::get<std::string>(value_), d, fs)) CastError("Double");
      return d;
    }
  }
  return 0.0;
}

int64_t Variant::AsInteger() const {
  switch (Type()) {
    case VarType::Integer:
      return std::get<int64_t>(value_);
    case VarType::Null:
      CastError("Int64");
    case VarType::String: {
      int64_t i = 0;
      // Tried before AsFloat because a double is exact only up to 2^53: "9007199254740993" would
      // come back ending in 992.
      if (TryStrToInt(std::get<std::string>(value_), i)) return i;
      break;
    }
    default:
      break;
  }
  const double d = AsFloat();
  // The bound lies just below 2^63 (about 9.223e18); casting a NaN or a value outside int64_t's
  // range is undefined.
  if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) CastError("Int64");
  // 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int64_t>(std::nearbyint(d));  // default rounding: ties to even
}

Currency Variant::AsCurrency(const FormatSettings& fs) const {
  if (Type() == VarType::Currency) return std::get<Currency>(value_);
  // Checked here so that the error names Currency; AsFloat would name Double.
  if (Type() == VarType::Null) CastError("Currency");
  return Currency::FromDouble(AsFloat(fs));
}

TDateTime Variant::AsDateTime(const FormatSettings& fs) const {
  switch (Type()) {
    case VarType::Date:
      return std::get<TDateTime>(value_);
    case VarType::Null:
      CastError("Date");
    case VarType::String: {
      TDateTime d;
      if (!TryStrToDateTime(std::get<std::string>(value_), d, fs)) CastError("Date");
      return d;
    }
    default:
      // A number becomes the date's raw Value, the reverse of what AsFloat does with a date; Empty
      // gives 0.
      return TDateTime(AsFloat(fs));
  }
}

bool Variant::AsBoolean() const {
  switch (Type()) {
    case VarType::Empty:
      return false;
    case VarType::Null:
      CastError("Boolean");
    case VarType::Boolean:
      return std::get<bool>(value_);
    case VarType::String: {
      const std::string& s = std::get<std::string>(value_);
      // Only these spellings are taken as words; other text must parse as a number, where nonzero
      // means true.
      if (s == "True" || s == "true" || s == "TRUE") return true;
      if (s == "False" || s == "false" || s == "FALSE") return false;
      double d = 0.0;
      if (!TryStrToFloat(s, d)) CastError("Boolean");
      return d != 0.0;
    }
    default:
      return AsFloat() != 0.0;
  }
}

std::partial_ordering Variant::operator<=>(const Variant& other) const {
  const bool nullA = IsNull(), nullB = other.IsNull();
  // With a Null on either side <, >, <= and >= are all false.
  if (nullA || nullB) return std::partial_ordering::unordered;
  if (Type() == VarType::String && other.Type() == VarType::String)
    return std::get<std::string>(value_) <=> std::get<std::string>(other.value_);
  if (Type() == VarType::String || other.Type() == VarType::String) {
    // A text meets a number or a date: compare as numbers when the text holds one.
    const Variant& text = Type() == VarType::String ? *this : other;
    double d = 0.0;
    // Otherwise both sides compare as text, character by character: the integer 10 against "9x" is
    // less, since "1" precedes "9".
    if (!TryStrToFloat(text.AsString(), d)) return AsString() <=> other.AsString();
  }
  return AsFloat() <=> other.AsFloat();
}

bool Variant::operator==(const Variant& other) const {
  // Nulls are settled before <=>, whose unordered result would make two Nulls unequal.
  if (IsNull() || other.IsNull()) return IsNull() && other.IsNull();
  return (*this <=> other) == std::partial_ordering::equivalent;
}

}  // namespace kapro
