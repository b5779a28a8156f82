#pragma once
// Fields of a data set: typed access to one column of the current record.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/currency.h"
#include "core/datetime.h"
#include "core/variant.h"

namespace kapro::data {

class DataSet;

enum class FieldType {
  Unknown,
  String,
  SmallInt,
  Integer,
  LargeInt,
  Boolean,
  Float,
  Currency,
  BCD,
  FMTBcd,
  Date,
  Time,
  DateTime,
  Memo,
  Blob
};

// A data field holds a column of the records; a calculated one is filled by OnCalcFields; a
// lookup one is found in another data set.
enum class FieldKind { Data, Calculated, Lookup };

struct FieldDef {
  std::string Name;
  FieldType Type = FieldType::String;
  int Size = 0;
  bool Required = false;
  int Scale = -1;  // see Field::Scale
};

// Update roles of a field when updates are generated from the fields.
enum ProviderFlag : unsigned { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4, pfHidden = 8 };

// The class name the run time gives a field of this type ("TStringField", "TFloatField" ...).
std::string FieldClassName(FieldType type);
bool IsBlobType(FieldType type);
// `value` converted to what a field of `type` stores; an empty text becomes Null.
Variant ConvertToFieldType(FieldType type, const Variant& value);

class Field;
// What `value` of `field` shows under the FormatFloat / FormatDateTime `mask`. Without a mask a
// fractional number shows in the Brazilian form ("7.000,00") with the places of ShownScale
// (beyond three: two, and more as the value needs); anything else, codes too, as AsString.
std::string ShownText(const Field& field, const std::string& mask, const Variant& value);
// What an edit shows of `value` of `field` while it is typed (no OnGetText): a fractional number
// as ShownText gives it without the thousands points ("7000,00"), else AsString.
std::string EditedText(const Field& field, const Variant& value);
// The decimal places of a fractional number of `field` without a mask: its column's scale, else
// 2 for a currency or a name beginning "VALOR", 3 for one beginning "PESO"; -1 for the name of
// a code or key (CODIGO, SEQUENCIAL, NUMERO, ID, CFOP...) and when nothing tells.
int ShownScale(const Field& field);
// Whether the name of `field` says it holds a code or a key, a number shown plain.
bool IsCodeField(const Field& field);

class Field {
 public:
  Field(DataSet& dataset, std::string name, FieldType type, int size, int index);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  DataSet& Owner() const { return dataset_; }
  const std::string& FieldName() const { return name_; }
  FieldType DataType() const { return type_; }
  std::string ClassName() const { return FieldClassName(type_); }
  int Size() const { return size_; }
  int Index() const { return index_; }
  // The decimal places of a number column declared NUMBER(p,s); -1 when the column declares
  // none (an expression, a FLOAT, a field defined in code).
  int Scale() const { return scale_; }
  FieldKind Kind() const { return kind_; }
  // Whether `c` may be typed into the field: a number's fields take digits, signs and (but for
  // integers) the decimal separator, a float's also an exponent; any other field takes anything.
  bool IsValidChar(char c) const;
  // DisplayLabel when set, else the field name.
  const std::string& DisplayName() const { return DisplayLabel.empty() ? name_ : DisplayLabel; }

  const Variant& Value() const;
  Variant AsVariant() const { return Value(); }
  bool IsNull() const { return Value().IsNullOrEmpty(); }
  std::string AsString() const;  // Null gives ""
  int64_t AsInteger() const;     // Null gives 0
  double AsFloat() const;        // Null gives 0
  Currency AsCurrency() const;   // Null gives 0
  TDateTime AsDateTime() const;  // Null gives 0
  bool AsBoolean() const;        // Null gives false
  // The value before the current edit (or before the first cached change), and the new one.
  Variant OldValue() const;
  Variant NewValue() const { return Value(); }
  // What the field shows: OnGetText's text when set, else ShownText under DisplayFormat.
  // AsString never applies either.
  std::string DisplayText() const;
  // What an edit shows while the value is typed: OnGetText's text (asked with DisplayText
  // false) when set, else EditedText.
  std::string Text() const;
  // A typed text: given to OnSetText when set, else stored as SetAsString does.
  void SetText(std::string_view text);

  void SetValue(const Variant& value);
  void SetAsString(std::string_view text) { SetValue(Variant(text)); }
  void SetAsInteger(int64_t value) { SetValue(Variant(static_cast<long long>(value))); }
  void SetAsFloat(double value) { SetValue(Variant(value)); }
  void SetAsCurrency(Currency value) { SetValue(Variant(value)); }
  void SetAsDateTime(TDateTime value) { SetValue(Variant(value)); }
  void SetAsBoolean(bool value) { SetValue(Variant(value)); }
  void Clear() { SetValue(Variant::Null()); }
  // A value derived from the record being edited, taken as if the row had been read with it:
  // the record is not marked changed, and a cancel keeps the value.
  void SetAsRead(const Variant& value);

  std::string DisplayFormat;
  std::string DisplayLabel;
  bool Required = false;
  bool ReadOnly = false;
  bool Visible = true;
  unsigned ProviderFlags = pfInUpdate | pfInWhere;
  // Validation runs with the new value in place; an exception refuses the value.
  std::function<void(Field&)> OnValidate;
  std::function<void(Field&)> OnChange;
  std::function<void(const Field& Sender, std::string& Text, bool DisplayText)> OnGetText;
  std::function<void(Field& Sender, const std::string& Text)> OnSetText;

  // Of a lookup field (see LookupFieldDef); empty otherwise.
  std::string KeyFields;
  DataSet* LookupDataSet = nullptr;
  std::string LookupKeyFields;
  std::string LookupResultField;

 private:
  friend class DataSet;
  DataSet& dataset_;
  std::string name_;
  FieldType type_;
  int size_;
  int index_;
  int scale_ = -1;
  FieldKind kind_ = FieldKind::Data;
};

}  // namespace kapro::data
