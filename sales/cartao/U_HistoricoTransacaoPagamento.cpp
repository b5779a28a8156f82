/*
 * Shows the card transaction log of one order in a read-only grid on a modal form. A static
 * registration object ties the form's name to a callback that builds the form, hands it the
 * order's number and runs it. The constructor sets the SQL and the columns once, while FormShow
 * binds the number and opens the query, so SetSequencialPedido has to come before ShowModal.
 */
#include "sales/cartao/U_HistoricoTransacaoPagamento.h"

#include "framework/app/form_registry.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_HistoricoTransacaoPagamento::TF_HistoricoTransacaoPagamento(db::Connection& conn, QWidget* owner)
    : TF_Single_Form5(owner), Q_HistoricoTransacaoPagamento(&conn) {
  setObjectName("F_HistoricoTransacaoPagamento");
  SetCaption("Histórico Transação Pagamento");
  // An operation letter outside this list yields a null label, while a status outside 1 to 7 reads
  // as 'Chargeback'. The LEFT JOIN keeps rows that have no matching reason code.
  Q_HistoricoTransacaoPagamento.SQL.SetText(
      "SELECT CASE H.OPERACAO WHEN 'A' THEN 'Pré-Autorização Crédito' WHEN 'C' THEN "
      "'Cancelamento' WHEN 'P' THEN 'Consulta Pré-Autorização' WHEN 'F' THEN 'Consulta "
      "Faturamento' WHEN 'V' THEN 'Captura de Valor' END OPERACAO, H.DATA, H.DATA_EVENTO, "
      "H.VIGENCIA_AUTORIZACAO, H.VALOR, CASE H.STATUS WHEN 1 THEN 'Pendente' WHEN 2 THEN 'Pago' "
      "WHEN 3 THEN 'Negado' WHEN 4 THEN 'Expirado' WHEN 5 THEN 'Cancelado' WHEN 6 THEN 'Não "
      "Finalizado' WHEN 7 THEN 'Autorizado' ELSE 'Chargeback' END STATUS, M.SIGNIFICADO MOTIVO "
      "FROM KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO H LEFT JOIN "
      "KAPRO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO M ON M.CODIGO_RESPOSTA = H.MOTIVO WHERE "
      "H.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ORDER BY H.DATA, H.DATA_EVENTO");
  cxGridTransacao = new ui::CxGrid("cxGridTransacao", "cxGridTransacaoDBTableView1", Client());
  cxGridTransacao->View->SetDataSource(&DS_HistoricoTransacaoPagamento);
  cxGridTransacao->View->SetReadOnly(true);
  // The field name must equal a column alias of the query above; it also forms the column's own
  // name, so "VALOR" gives "colVALOR".
  const auto coluna = [](const char* campo, const char* titulo, int largura,
                         const char* formato = "") {
    ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, titulo);
    c.Width = largura;
    c.DisplayFormat = formato;
    return c;
  };
  cxGridTransacao->View->SetColumns(
      {coluna("OPERACAO", "Operação", 170), coluna("DATA", "Data", 150, "dd/mm/yyyy hh:nn:ss"),
       coluna("DATA_EVENTO", "Data Evento", 150, "dd/mm/yyyy hh:nn:ss"),
       coluna("VIGENCIA_AUTORIZACAO", "Vigência", 150, "dd/mm/yyyy hh:nn:ss"),
       coluna("VALOR", "Valor", 90, ",0.00"), coluna("STATUS", "Status", 110),
       coluna("MOTIVO", "Motivo", 240)});
  ui::Lay(Client(), ui::Column({ui::Grow(cxGridTransacao)}));
  resize(1120, 420);
  BindSingleFormEvents(this);
}

TF_HistoricoTransacaoPagamento::~TF_HistoricoTransacaoPagamento() {
  DestroyControls();
}

// Closing first makes a repeated show run the query again with the current number.
void TF_HistoricoTransacaoPagamento::FormShow() {
  TF_Single_Form5::FormShow();
  Q_HistoricoTransacaoPagamento.Close();
  Q_HistoricoTransacaoPagamento.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(VSequencialPedido);
  Q_HistoricoTransacaoPagamento.Open();
}

// Empty on purpose: a call from outside makes the linker keep this object file, and with it the
// static kRegistro.
void VinculaFormsHistoricoTransacao() {}

namespace {

// The form lives on the callback's stack, so it is destroyed as soon as ShowModal returns.
const RegistraForm kRegistro("TF_HistoricoTransacaoPagamento", {"SEQUENCIAL_PEDIDO"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               TF_HistoricoTransacaoPagamento form(conn);
                               form.SetSequencialPedido(
                                   ArgumentoNumero(argumentos, "SEQUENCIAL_PEDIDO"));
                               form.ShowModal();
                             });

}  // namespace

}  // namespace kapro
