/*
 * Keeps a control in step with one field of a data source. An observer on the source reports
 * changes through the stored callback, and the three write methods share one helper that starts
 * editing, stores, and silences the observer meanwhile. The field is looked up again at each use,
 * so no field pointer is kept here.
 */
#include "platform/ui/field_link.h"

#include <utility>

namespace kapro::ui {

FieldLink::FieldLink(std::function<void()> onDataChange) : onDataChange_(std::move(onDataChange)) {}

FieldLink::~FieldLink() {
  Detach();
}

void FieldLink::SetDataSource(data::DataSource* source) {
  Detach();
  source_ = source;
  Attach();
  onDataChange_();
}

void FieldLink::SetFieldName(std::string name) {
  fieldName_ = std::move(name);
  onDataChange_();
}

void FieldLink::Attach() {
  if (source_ == nullptr) return;
  observer_ = source_->AddObserver([this](data::DataEvent event, data::Field* field) {
    if (writing_) return;
    // A change of another field is skipped; a null field names none in particular, so the control
    // refreshes.
    if (event == data::DataEvent::FieldChange && field != nullptr && field != GetField()) return;
    onDataChange_();
  });
}

void FieldLink::Detach() {
  if (source_ != nullptr && observer_ != 0) source_->RemoveObserver(observer_);
  observer_ = 0;
}

data::Field* FieldLink::GetField() const {
  if (source_ == nullptr || fieldName_.empty()) return nullptr;
  data::DataSet* ds = source_->GetDataSet();
  if (ds == nullptr || !ds->Active()) return nullptr;
  return ds->FindField(fieldName_);
}

bool FieldLink::CanModify() const {
  data::Field* field = GetField();
  return field != nullptr && !field->ReadOnly && field->Owner().CanModify();
}

template <typename Store>
void FieldLink::WriteWith(Store&& store) {
  data::Field* field = GetField();
  if (field == nullptr) return;
  data::DataSet& ds = field->Owner();
  writing_ = true;
  try {
    if (ds.State() == data::DataSetState::Browse) ds.Edit();
    store(*field);
  } catch (...) {
    writing_ = false;
    // The observer was muted during the write, so the control is told here to show the field's
    // value again before the error travels on.
    onDataChange_();
    throw;
  }
  writing_ = false;
}

void FieldLink::Write(const Variant& value) {
  WriteWith([&](data::Field& field) { field.SetValue(value); });
}

void FieldLink::WriteText(const std::string& text) {
  WriteWith([&](data::Field& field) { field.SetText(text); });
}

void FieldLink::BeginEdit() {
  WriteWith([](data::Field&) {});
}

}  // namespace kapro::ui
