#include "platform/data/field.h"

#include <cctype>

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
bool IsFractionalType(FieldType type) {
  return type == FieldType::Float || type == FieldType::Currency || type == FieldType::BCD ||
         type == FieldType::FMTBcd;
}
bool NameBegins(const std::string& name, std::string_view word) {
  if (name.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(name[i])) != word[i]) return false;
  return true;
}

// A name that says the number is a code or a key ("CODIGO_NATUREZA_OPERACAO" is NUMBER(6,1)).
bool CodeName(const std::string& name) {
  for (std::string_view word : {"CODIGO", "SEQUENCIAL", "NUMERO", "ID_", "CFOP"})
    if (NameBegins(name, word)) return true;
  return name.size() == 2 && NameBegins(name, "ID");
}

// The FormatFloat mask of `places` decimals (beyond three: two, and the others as the value
// needs); empty for none.
std::string Mask(int places, bool thousands) {
  if (places < 0) return {};
  std::string mask = thousands ? ",0" : "0";
  if (places > 3) return mask + ".00" + std::string(static_cast<size_t>(places - 2), '#');
  return places == 0 ? mask : mask + "." + std::string(static_cast<size_t>(places), '0');
}

// A FormatDateTime mask ("dd/mm/yyyy hh:nn"): a number mask holds none of these letters.
bool IsDateMask(const std::string& mask) {
  for (std::string_view part : {"dd", "mm", "yy", "hh", "nn"})
    if (mask.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

bool IsCodeField(const Field& field) {
  return CodeName(field.FieldName());
}

int ShownScale(const Field& field) {
  if (!IsFractionalType(field.DataType()) || IsCodeField(field)) return -1;
  if (field.Scale() >= 0) return field.Scale();
  if (field.DataType() == FieldType::Currency || NameBegins(field.FieldName(), "VALOR")) return 2;
  if (NameBegins(field.FieldName(), "PESO")) return 3;
  return -1;
}

std::string ShownText(const Field& field, const std::string& mask, const Variant& value) {
  if (value.IsNullOrEmpty()) return "";
  // A date an expression hands over as a number (the embedded back end's NVL of two dates).
  if (!mask.empty() && IsNumericType(field.DataType()))
    return IsDateMask(mask) ? FormatDateTime(mask, TDateTime(value.AsFloat()))
                            : FormatFloat(mask, value.AsFloat());
  if (!mask.empty() && IsDateType(field.DataType()))
    return FormatDateTime(mask, value.AsDateTime());
  const std::string own = Mask(ShownScale(field), true);
  return own.empty() ? value.AsString() : FormatFloat(own, value.AsFloat());
}

std::string EditedText(const Field& field, const Variant& value) {
  const std::string own = Mask(ShownScale(field), false);
  if (own.empty() || value.IsNullOrEmpty()) return value.AsString();
  return FormatFloat(own, value.AsFloat());
}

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
  return ShownText(*this, DisplayFormat, Value());
}

std::string Field::Text() const {
  if (!OnGetText) return EditedText(*this, Value());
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
