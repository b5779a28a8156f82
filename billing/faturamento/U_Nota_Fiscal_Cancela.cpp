/*
 * Cancels the billed-invoice list's current invoice inside one database transaction, then
 * refreshes that list. FormShow reads the billing method into calculo_faturamento_, which
 * B_OKClick uses again, so the form must be shown before OK is handled. B_OKClick takes the
 * invoice and order keys from the list's query, runs its statements in order and decides last
 * whether the order itself is cancelled. FormClose reloads the query it shares with lista_.
 */
#include "billing/faturamento/U_Nota_Fiscal_Cancela.h"

#include "framework/db/auditoria.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/layout.h"

namespace kapro::faturamento {

namespace {

// An empty result means the order has no live note left. Without NVL, a null situacao compared
// with 'C' would be neither true nor false, and that row would drop out.
const char* const kSqlNota =
    "SELECT /*PRG# 4497*/ SEQUENCIAL_NOTA_SAIDA FROM KAPRO_mat.nota_saida WHERE "
    "SEQUENCIAL_PEDIDO = :sequencial_pedido AND NVL(situacao, 'N') <> 'C'";

}  // namespace

TF_Nota_Fiscal_Cancela::TF_Nota_Fiscal_Cancela(db::Connection& conn, TF_Nota_Faturada& lista,
                                               QWidget* owner)
    : TFilter(owner), Q_Nota(&conn), conn_(conn), lista_(lista) {
  setObjectName("F_Nota_Fiscal_Cancela");
  SetCaption("Cancelamento de Nota Fiscal de Saída");
  Edit1 = new ui::Edit("Edit1", Client());
  Edit1->setMaxLength(40);
  CheckBox1 = new ui::CheckBox("CheckBox1", "Gerar uma nova nota para re-impressão", Client());
  CheckBox1->setChecked(false);
  ui::Lay(Client(), ui::Column({ui::Caption("Label1", "Motivo do Cancelamento"),
                                ui::Chars(Edit1, 40), CheckBox1, ui::Stretch()}));
  Q_Nota.SQL.SetText(kSqlNota);
  OnShow = [this] { FormShow(); };
  OnClose = [this](ui::CloseAction&) { FormClose(); };
  resize(420, 150);
}

TF_Nota_Fiscal_Cancela::~TF_Nota_Fiscal_Cancela() {
  DestroyControls();
}

void TF_Nota_Fiscal_Cancela::FormShow() {
  calculo_faturamento_ = LeConfiguracao(conn_, "calculo_faturamento").AsString();
  // The box is enabled only for a note in state 'I' under a method other than METODO_B and
  // METODO_H; state 'I' with METODO_B leaves it disabled.
  CheckBox1->setEnabled(lista_.Q_Nota_Fiscal.FieldByName("SITUACAO").AsString() == "I" &&
                        calculo_faturamento_ != "METODO_B" && calculo_faturamento_ != "METODO_H");
}

void TF_Nota_Fiscal_Cancela::B_OKClick() {
  SetModalResult(ui::ModalResult::Ok);
  if (ui::MessageBox("Confirma o cancelamento da Nota de Saida!", "", ui::MsgIcon::Information,
                     ui::MsgBoxButtons::YesNo) != ui::ModalResult::Yes)
    return;
  GravaLogAuditoria(conn_, lista_.Log_Kapro, "update", "F_Nota_Faturada");
  data::DataSet& nota = lista_.Q_Nota_Fiscal;
  const Variant sequencial = nota.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  const Variant pedido = nota.FieldByName("SEQUENCIAL_PEDIDO").Value();
  const double reimprimir = CheckBox1->isChecked() ? 1 : 0;
  const std::string ramo =
      RamoAtividadeEmpresa(conn_, nota.FieldByName("CODIGO_EMPRESA").AsFloat());
  const RomaneioNotaFaturada romaneio = lista_.Romaneio();
  // A transaction already open is joined, so the Commit or Rollback below also ends the work it
  // held before.
  if (!conn_.InTransaction()) conn_.StartTransaction();
  try {
    conn_.ExecSQL(
        "BEGIN /*PRG# 4497*/ UPDATE KAPRO_mat.nota_saida SET Observacoes_Livros_Fiscais = "
        ":mensagem WHERE sequencial_nota_saida = :sequencial; END;",
        {Variant(Edit1->Text()), sequencial});
    const bool cancela =
        ramo == "FRIG" || ramo == "SOAP" || ramo == "AGRI" || calculo_faturamento_ == "METODO_B";
    if (cancela) {
      conn_.ExecSQL(
          "BEGIN /*PRG# 4497*/ KAPRO_VEN.PKG_PEDIDO.CANCELAR_NOTA_SAIDA(:SEQUENCIAL_PEDIDO, "
          ":SEQUENCIAL_NOTA_SAIDA, :REIMPRIMIR_NOTA); END;",
          {pedido, sequencial, Variant(reimprimir)});
      // With a new note requested, the items keep their DISTRIBUIDO mark and their link to the old
      // note's items.
      if (reimprimir == 0 && romaneio.Distribuicao())
        conn_.ExecSQL(
            "BEGIN UPDATE KAPRO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 0, ID_ITEM_SAIDA_PRODUTO "
            "= NULL WHERE DISTRIBUIDO = 1 AND ID_ITEM_SAIDA_PRODUTO IN (SELECT "
            "SEQUENCIAL_ITEM_SAIDA FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
            "SEQUENCIAL_NOTA_SAIDA = :sequencial); END;",
            {sequencial});
    }
    // Stays true without a query when there is no distribution and cancela is false, so the order
    // is then cancelled outright.
    bool situacaoPedido = true;
    if (romaneio.Distribuicao() || cancela) {
      // Q_Nota runs on the same connection, so it sees the uncommitted changes above. If the order
      // had two notes and one is now 'C', one row remains, IsEmpty gives false and the order keeps
      // its state.
      Q_Nota.Close();
      Q_Nota.ParamByName("sequencial_pedido").SetValue(pedido);
      Q_Nota.Open();
      situacaoPedido = Q_Nota.IsEmpty();
    }
    if (situacaoPedido)
      conn_.ExecSQL(
          "BEGIN /*PRG# 4497*/ UPDATE KAPRO_ven.pedido SET situacao = 'C', reimprimir_nota = "
          ":parametro WHERE sequencial_pedido = :sequencial; END;",
          {Variant(reimprimir), pedido});
    conn_.Commit();
  } catch (...) {
    // Rolled back whole and shown as any error; the dialog still ends with OK.
    if (conn_.InTransaction()) conn_.Rollback();
    ui::HandleException(std::current_exception());
    return;
  }
  ui::MessageDlg("Cancelamento Concluído!", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}

void TF_Nota_Fiscal_Cancela::FormClose() {
  // Reopening runs the list's query again, so the list picks up the state the cancellation left.
  lista_.Q_Nota_Fiscal.Close();
  lista_.Q_Nota_Fiscal.Open();
}

}  // namespace kapro::faturamento
