#include "framework/forms/codigos_campo.h"

#include "core/exceptions.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"

namespace kapro {

std::string MensagemCodigoNaoCadastrado(const std::string& legenda, const std::string& codigo) {
  return legenda + ": código " + codigo + " não cadastrado!";
}

void RecusaCodigoNaoCadastrado(db::Connection& conn, const data::Field& field,
                               const std::string& legenda, const std::string& tabela,
                               const std::string& chave) {
  // Code 0 is the desks' "none", as an empty code is.
  if (field.IsNull() || field.AsString() == "0") return;
  if (!BuscaValorCampo(conn, tabela, chave, chave, "", field.Value()).IsNullOrEmpty()) return;
  ui::MessageDlg(MensagemCodigoNaoCadastrado(legenda, field.AsString()), ui::MsgDlgType::Error,
                 {ui::ModalResult::Ok});
  Abort();
}

namespace {

void Declara(db::Connection& conn, data::DataSet& dados, const std::string& campo,
             const std::string& legenda, const std::string& tabela, const std::string& chave,
             bool aoSair) {
  dados.SetCodeCheck(
      campo,
      [&conn, legenda, tabela, chave](const data::Field& field) {
        RecusaCodigoNaoCadastrado(conn, field, legenda, tabela, chave);
      },
      aoSair);
}

}  // namespace

void DeclaraCodigo(db::Connection& conn, data::DataSet& dados, const std::string& campo,
                   const std::string& legenda, const std::string& tabela,
                   const std::string& chave) {
  Declara(conn, dados, campo, legenda, tabela, chave, true);
}

void DeclaraCodigoNaGravacao(db::Connection& conn, data::DataSet& dados, const std::string& campo,
                             const std::string& legenda, const std::string& tabela,
                             const std::string& chave) {
  Declara(conn, dados, campo, legenda, tabela, chave, false);
}

}  // namespace kapro
