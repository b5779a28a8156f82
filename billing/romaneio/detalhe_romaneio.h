#pragma once
// Small helpers shared by the pieces of the load-list detail form.
#include <string>

#include "core/exceptions.h"
#include "core/variant.h"
#include "platform/data/query.h"
#include "platform/ui/dialogs.h"

namespace kapro::detalhe_romaneio {

// The refusal's text as an error box, then a silent abort.
[[noreturn]] inline void Recusa(const std::string& texto,
                                ui::MsgDlgType tipo = ui::MsgDlgType::Error) {
  ui::MessageDlg(texto, tipo, {ui::ModalResult::Ok});
  Abort();
}

inline bool Confirma(const std::string& texto) {
  return ui::MessageDlg(texto, ui::MsgDlgType::Confirmation,
                        {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
}

// The chosen value into the row's column (the row kept in edit).
inline void Poe(data::Query& r, const char* campo, const Variant& v) {
  if (r.State() != data::DataSetState::Edit && r.State() != data::DataSetState::Insert) r.Edit();
  r.FieldByName(campo).SetValue(v);
}

inline double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// The load list's freight total, written only when it changes its amount (no freight counts 0).
inline void PoeFrete(data::Query& r, const Variant& v) {
  if (Numero(r.FieldByName("VALOR_FRETE").Value()) != Numero(v)) Poe(r, "VALOR_FRETE", v);
}

}  // namespace kapro::detalhe_romaneio
