/*
 * Three independent checks that read one value from the database and then either let the caller go
 * on or stop it. The category check answers with a Boolean, the CT-e check returns normally only
 * when the right exists, and the deferral check answers through the state of the control it is
 * given.
 */
#include "framework/forms/regras_avisos.h"

#include "core/exceptions.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogs.h"

namespace kapro {

bool CategoriaPedidoAtiva(db::Connection& conn, double SequencialCategoriaPedido) {
  // Key 0 stands for no category chosen, so there is nothing to refuse.
  if (SequencialCategoriaPedido == 0) return true;
  auto query =
      AbreConsulta(conn,
                   {"SELECT ATIVA FROM KAPRO_VEN.CATEGORIA_PEDIDO",
                    " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO"},
                   {{"SEQUENCIAL_CATEGORIA_PEDIDO", ValorChave(SequencialCategoriaPedido)}});
  if (query->IsEmpty()) {
    ui::MessageBox("Categoria não cadastrada!", "Atenção", ui::MsgIcon::Warning);
    return false;
  }
  if (query->FieldByName("ATIVA").AsInteger() == 0) {
    ui::MessageBox("Atenção! Esta categoria está desativada!", "Atenção", ui::MsgIcon::Error);
    return false;
  }
  return true;
}

void VerificaPermissaoManifestarCTe(db::Connection& conn) {
  auto query =
      AbreConsulta(conn,
                   {"SELECT NVL(F.CTE_PERMITIR_FATURAR, 1) PERMITE FROM KAPRO_RH.FUNCIONARIO F",
                    " WHERE F.USERNAME = TRIM(USER)"},
                   {});
  // An employee row with an unset right counts as allowed, because NVL gives 1. A user with no
  // employee row at all is refused.
  if (!query->IsEmpty() && query->FieldByName("PERMITE").AsInteger() != 0) return;
  ui::MessageDlg(
      "O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de Funcionário aba "
      "\"Permissões\" sub-aba \"CTe\". Por Favor Verifique!",
      ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  Abort();
}

void HabilitaCampoDiferimento(db::Connection& conn, std::string_view CodigoSituacaoTributaria,
                              ui::DBEdit& Edit, int Diferimento) {
  // With -1 and an empty code nothing is looked up; the -1 stays and ends in the disabling branch,
  // as does a null read from the table.
  if (Diferimento == -1 && !CodigoSituacaoTributaria.empty()) {
    Variant lido =
        BuscaValorCampo(conn, "Kapro_fis.Situacao_Tributaria", "diferimento",
                        "codigo_situacao_tributaria", "", Variant(CodigoSituacaoTributaria));
    Diferimento = lido.IsNull() ? 0 : static_cast<int>(lido.AsInteger());
  }
  if (Diferimento == 1) {
    Edit.setEnabled(true);
    ui::SetColor(&Edit, Qt::white);
    return;
  }
  Edit.setEnabled(false);
  ui::SetColor(&Edit, ui::MenuColor());
  // An edit that is bound to no field is only disabled; there is no value to reset.
  if (data::Field* field = Edit.Link.GetField()) field->SetAsInteger(0);
}

}  // namespace kapro
