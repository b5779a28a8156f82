/*
 * Checks a code against its table and, when the table lacks it, shows an error and ends the
 * current step with Abort. Recusa holds the rule; the RecusaCodigoNaoCadastrado overloads apply it
 * at once, while Declara registers it as a data set's code check to run later. Registered checks
 * refer to the connection, and the description clearer to the data set, so both must still exist
 * when a check runs.
 */
#include "framework/forms/codigos_campo.h"

#include <functional>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"

namespace kapro {

std::string MensagemCodigoNaoCadastrado(const std::string& legenda, const std::string& codigo) {
  return legenda + ": código " + codigo + " não cadastrado!";
}

namespace {

// Refuses `texto` (`valor` as typed) when `tabela` lacks it, running `antes` before the refusal
// is shown.
void Recusa(db::Connection& conn, const std::string& texto, const Variant& valor,
            const std::string& legenda, const std::string& tabela, const std::string& chave,
            ChaveCodigo tipo, const std::function<void()>& antes = nullptr) {
  // Code 0 is the desks' "none", as an empty code is.
  if (texto.empty() || texto == "0") return;
  Variant codigo = valor;
  // For a numeric key "021" is looked up as 21 and "000" counts as none. Text such as "12A"
  // becomes null, which skips the lookup and leads straight to the refusal.
  if (tipo == ChaveCodigo::Numero) {
    double numero = 0;
    if (TryStrToFloat(texto, numero)) {
      if (numero == 0) return;
      codigo = Variant(numero);
    } else {
      codigo = Variant::Null();
    }
  }
  // The key column is both searched and returned, so a non-empty answer proves that the code
  // exists.
  if (!codigo.IsNull() && !BuscaValorCampo(conn, tabela, chave, chave, "", codigo).IsNullOrEmpty())
    return;
  // Clearing first keeps the previous code's description from standing beside the refused one
  // while the dialog is open.
  if (antes) antes();
  ui::MessageDlg(MensagemCodigoNaoCadastrado(legenda, texto), ui::MsgDlgType::Error,
                 {ui::ModalResult::Ok});
  // Abort leaves by exception, so whatever follows a Recusa call runs only for an accepted code.
  Abort();
}

}  // namespace

void RecusaCodigoNaoCadastrado(db::Connection& conn, const data::Field& field,
                               const std::string& legenda, const std::string& tabela,
                               const std::string& chave, ChaveCodigo tipo) {
  if (!field.IsNull()) Recusa(conn, field.AsString(), field.Value(), legenda, tabela, chave, tipo);
}

void RecusaCodigoNaoCadastrado(db::Connection& conn, const std::string& codigo,
                               const std::string& legenda, const std::string& tabela,
                               const std::string& chave, ChaveCodigo tipo) {
  // There is no field to supply a typed value, so the text itself is searched: with
  // ChaveCodigo::Campo "021" stays "021".
  Recusa(conn, codigo, Variant(codigo), legenda, tabela, chave, tipo);
}

namespace {

// With aoSair true the check also runs when the field is left; with false it waits for the save.
void Declara(db::Connection& conn, data::DataSet& dados, const std::string& campo,
             const std::string& legenda, const std::string& tabela, const std::string& chave,
             bool aoSair, ChaveCodigo tipo, const std::function<void()>& limpa) {
  // The texts and `limpa` are captured by copy because the check outlives this call.
  dados.SetCodeCheck(
      campo,
      [&conn, legenda, tabela, chave, tipo, limpa](const data::Field& field) {
        if (field.IsNull()) return;
        Recusa(conn, field.AsString(), field.Value(), legenda, tabela, chave, tipo, limpa);
      },
      aoSair);
}

// Clears the fields `descricoes` of `dados`.
std::function<void()> Limpa(data::DataSet& dados, const std::vector<std::string>& descricoes) {
  // The list of names is copied, but the data set is held by reference. An empty list makes a
  // clearer that does nothing.
  return [&dados, descricoes] {
    for (const std::string& d : descricoes) dados.FieldByName(d).Clear();
  };
}

}  // namespace

void DeclaraCodigo(db::Connection& conn, data::DataSet& dados, const std::string& campo,
                   const std::string& legenda, const std::string& tabela, const std::string& chave,
                   ChaveCodigo tipo, const std::vector<std::string>& descricoes) {
  Declara(conn, dados, campo, legenda, tabela, chave, true, tipo, Limpa(dados, descricoes));
}

void DeclaraCodigoComRotulos(db::Connection& conn, data::DataSet& dados, const std::string& campo,
                             const std::string& legenda, const std::string& tabela,
                             const std::string& chave, const std::function<void()>& limpa) {
  // The key type is fixed to Campo, so the lookup uses the value as the field holds it.
  Declara(conn, dados, campo, legenda, tabela, chave, true, ChaveCodigo::Campo, limpa);
}

void DeclaraCodigoNaGravacao(db::Connection& conn, data::DataSet& dados, const std::string& campo,
                             const std::string& legenda, const std::string& tabela,
                             const std::string& chave, ChaveCodigo tipo,
                             const std::vector<std::string>& descricoes) {
  Declara(conn, dados, campo, legenda, tabela, chave, false, tipo, Limpa(dados, descricoes));
}

}  // namespace kapro
