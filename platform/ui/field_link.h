#pragma once
// Binds a control to one field of the data set of a data source: the control hears of every
// change of the record and writes what the user enters into the field, putting the data set
// into edit state first.
#include <functional>
#include <string>

#include "core/variant.h"
#include "platform/data/data_source.h"

namespace kapro::ui {

class FieldLink {
 public:
  explicit FieldLink(std::function<void()> onDataChange);
  ~FieldLink();
  FieldLink(const FieldLink&) = delete;
  FieldLink& operator=(const FieldLink&) = delete;

  void SetDataSource(data::DataSource* source);
  data::DataSource* DataSource() const { return source_; }
  void SetFieldName(std::string name);
  const std::string& FieldName() const { return fieldName_; }

  // The bound field of the open data set, or null.
  data::Field* GetField() const;
  // Whether the user may change the value (data set modifiable, field writable).
  bool CanModify() const;
  // Puts the data set into edit state when it is browsing, then writes the value.
  void Write(const Variant& value);
  // The same with a typed text, through the field's SetText (its OnSetText when set).
  void WriteText(const std::string& text);
  // Puts the data set into edit state when it is browsing, writing nothing yet.
  void BeginEdit();
  // True while Write runs, so a control ignores the echo of its own change.
  bool Writing() const { return writing_; }

 private:
  void Attach();
  void Detach();
  template <typename Store>
  void WriteWith(Store&& store);

  std::function<void()> onDataChange_;
  data::DataSource* source_ = nullptr;
  std::string fieldName_;
  int observer_ = 0;
  bool writing_ = false;
};

}  // namespace kapro::ui
