#pragma once
// The managers' message boxes and a field's text, shared by the edoc files.
#include <cstdint>
#include <string>

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/ui/dialogs.h"

namespace kapro::edoc {

inline void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

inline void Erro(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
}

inline bool Confirma(const std::string& texto) {
  return ui::MessageDlg(texto, ui::MsgDlgType::Confirmation,
                        {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
}

// Empty for a null field.
inline std::string Texto(const data::Field& f) {
  return f.IsNull() ? std::string() : f.AsString();
}

inline int64_t IdNotaFiscal(data::DataSet& q) {
  return static_cast<int64_t>(q.FieldByName("ID_NOTA_FISCAL").AsFloat());
}

}  // namespace kapro::edoc
