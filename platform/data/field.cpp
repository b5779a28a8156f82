#include "platform/data/field.h"

#include "core/format.h"
#include "platform/data/dataset.h"

namespace kapro::data {

std::string FieldClassName(FieldType type) {
  switch (type) {
    case FieldType::String:
      return "TStringField";
    case FieldType::SmallInt:
      return "TSmallintField";
    case FieldType::Integer:
      return "TIntegerField";
    case FieldType::LargeInt:
      return "TLargeintField";
    case FieldType::Boolean:
      return "TBooleanField";
    case FieldType::Float:
      return "TFloatField";
    case FieldType::Currency:
      return "TCurrencyField";
    case FieldType::BCD:
      return "TBCDField";
    case FieldType::FMTBcd:
      return "TFMTBCDField";
    case FieldType::Date:
      return "TDateField";
    case FieldType::Time:
      return "TTimeField";
    case FieldType::DateTime:
      return "TDateTimeField";
    case FieldType::Memo:
      return "TMemoField";
    case FieldType::Blob:
      return "TBlobField";
    case FieldType::Unknown:
      break;
  }
  return "TField";
}

bool IsBlobType(FieldType type) {
  return type == FieldType::Memo || type == FieldType::Blob;
}

namespace {
bool IsNumericType(FieldType type) {
  switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FMTBcd:
      return true;
    default:
      return false;
  }
}
bool IsDateType(FieldType type) {
  return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}
}  // namespace

Variant ConvertToFieldType(FieldType type, const Variant& value) {
  if (value.IsNullOrEmpty()) return Variant::Null();
  if (value.Type() == VarType::String && value.AsString().empty()) return Variant::Null();
  switch (type) {
    case FieldType::String:
    case FieldType::Memo:
      return value.Type() == VarType::String ? value : Variant(value.AsString());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
      return value.Type() == VarType::Integer ? value
                                              : Variant(static_cast<long long>(value.AsInteger()));
    case FieldType::Boolean:
      return Variant(value.AsBoolean());
    case FieldType::Float:
    case FieldType::FMTBcd:
      return value.Type() == VarType::Double ? value : Variant(value.AsFloat());
    case FieldType::Currency:
    case FieldType::BCD:
      return Variant(value.AsCurrency());
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
      return value.Type() == VarType::Date ? value : Variant(value.AsDateTime());
    case FieldType::Blob:
    case FieldType::Unknown:
      break;
  }
  return value;
}

Field::Field(DataSet& dataset, std::string name, FieldType type, int size, int index)
    : dataset_(dataset), name_(std::move(name)), type_(type), size_(size), index_(index) {}

const Variant& Field::Value() const {
  return dataset_.FieldValue(index_);
}

std::string Field::AsString() const {
  return Value().AsString();
}

// An Empty variant reads as 0 (false) by itself: only Null needs the check.
int64_t Field::AsInteger() const {
  const Variant& v = Value();
  return v.IsNull() ? 0 : v.AsInteger();
}

double Field::AsFloat() const {
  const Variant& v = Value();
  return v.IsNull() ? 0.0 : v.AsFloat();
}

Currency Field::AsCurrency() const {
  const Variant& v = Value();
  return v.IsNull() ? Currency() : v.AsCurrency();
}

TDateTime Field::AsDateTime() const {
  const Variant& v = Value();
  return v.IsNull() ? TDateTime() : v.AsDateTime();
}

bool Field::AsBoolean() const {
  const Variant& v = Value();
  return v.IsNull() ? false : v.AsBoolean();
}

Variant Field::OldValue() const {
  return dataset_.FieldOldValue(index_);
}

std::string Field::DisplayText() const {
  if (OnGetText) {
    std::string text;
    OnGetText(*this, text, true);
    return text;
  }
  if (IsNull()) return "";
  if (!DisplayFormat.empty()) {
    if (IsNumericType(type_)) return FormatFloat(DisplayFormat, AsFloat());
    if (IsDateType(type_)) return FormatDateTime(DisplayFormat, AsDateTime());
  }
  return AsString();
}

std::string Field::Text() const {
  if (!OnGetText) return AsString();
  std::string text;
  OnGetText(*this, text, false);
  return text;
}

bool Field::IsValidChar(char c) const {
  const bool sinal = (c >= '0' && c <= '9') || c == '+' || c == '-';
  switch (type_) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
      return sinal;
    case FieldType::Float:
      return sinal || c == DefaultFormatSettings().DecimalSeparator || c == 'E' || c == 'e';
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FMTBcd:
      return sinal || c == DefaultFormatSettings().DecimalSeparator;
    default:
      return true;
  }
}

void Field::SetText(std::string_view text) {
  if (OnSetText)
    OnSetText(*this, std::string(text));
  else
    SetAsString(text);
}

void Field::SetValue(const Variant& value) {
  dataset_.SetFieldValue(*this, value);
}

void Field::SetAsRead(const Variant& value) {
  dataset_.SetFieldAsRead(*this, value);
}

}  // namespace kapro::data
