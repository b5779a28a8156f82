#pragma once
// The nosso-número range warning ("Limite da Faixa de Nosso Número atingido ...") and the range
// check that shows it (AcabouFaixaNN).
#include <string>

#include "core/variant.h"
#include "framework/forms/C_Form.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_MensagemNossoNumero : public TF_Single_Form5 {
 public:
  explicit TF_MensagemNossoNumero(QWidget* owner = nullptr);
  ui::Label* lblMensagem;
  ui::Label* Label1;
};

// Shows the message in the warning form, modally, and releases the form.
void ExibeMensagemNossoNumero(const std::string& Mensagem);

// True when the account's range of nosso números is used up (the next number lies beyond the
// range end); the range-ended or range-ending text goes to the warning form first. A check that
// fails shows its error and counts as used up, so the caller stops that title.
bool AcabouFaixaNN(db::Connection& conn, const Variant& CodigoBanco,
                   const Variant& SeqContaCorrente);

}  // namespace kapro
