/*
 * Shows the orders of one load list in a read-only grid and lets the user bill that load list from
 * the same window. The constructor prepares the query text but neither binds :sequencial_romaneio
 * nor opens the query, so the creator has to do both before showing the form. Billing itself is
 * the callback received as faturar; the form runs it, reads the orders again and leaves through
 * its exit button.
 */
#include "billing/faturamento/U_Faturamento_Consulta_Pedidos.h"

#include "platform/ui/layout.h"

namespace kapro {

namespace {

ui::GridColumn Col(const char* nome, const char* campo, const char* titulo, int largura,
                   const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

}  // namespace

TF_Faturamento_Consulta_Pedidos::TF_Faturamento_Consulta_Pedidos(db::Connection& conn,
                                                                 std::function<void()> faturar,
                                                                 QWidget* owner)
    : TF_Single_Form(owner), Q_Pedidos(&conn), faturar_(std::move(faturar)) {
  setObjectName("F_Faturamento_Consulta_Pedidos");
  SetCaption("Pedidos");
  // NVL takes the master's number when there is one: for 50, a load list 12 whose master is 50
  // matches, and so does 50 itself when it has no master. The outer joins keep orders without a
  // matching client or agent.
  Q_Pedidos.SQL.SetText(
      "SELECT PE.SEQUENCIAL_PEDIDO, PE.SEQUENCIAL_CATEGORIA_PEDIDO, PE.CODIGO_CLIENTE, "
      "CL.RAZAO_SOCIAL, PE.DATA_EMISSAO, RP.RAZAO_SOCIAL AGENTE, CASE PE.SITUACAO WHEN 'P' THEN "
      "'Pendente' WHEN 'A' THEN 'Aprovado' WHEN 'F' THEN 'Faturado' WHEN 'C' THEN 'Cancelado' "
      "WHEN 'R' THEN 'Reprovado' END SITUACAO FROM KAPRO_VEN.PEDIDO PE JOIN KAPRO_VEN.ROMANEIO "
      "RO ON RO.SEQUENCIAL_ROMANEIO = PE.SEQUENCIAL_ROMANEIO LEFT JOIN KAPRO_FIN.CLIENTE CL ON "
      "CL.CODIGO_CLIENTE = PE.CODIGO_CLIENTE LEFT JOIN KAPRO_FIN.REPRESENTANTE RP ON "
      "RP.CODIGO_REPRESENTANTE = PE.CODIGO_REPRESENTANTE WHERE "
      "NVL(RO.SEQUENCIAL_ROMANEIO_MESTRE, RO.SEQUENCIAL_ROMANEIO) = :sequencial_romaneio "
      "ORDER BY PE.SEQUENCIAL_PEDIDO");
  B_Faturar =
      ToolBar1->AddButton("B_Faturar", "&Faturar", "Faturar Romaneio e gerar as Notas Fiscais", 80);
  B_Faturar->OnClick = [this] { RunAction([this] { B_FaturarClick(); }); };
  cxGridPedidos = new ui::DBGrid("cxGridPedidos", Client());
  cxGridPedidos->SetDataSource(&DS_Pedidos);
  cxGridPedidos->SetReadOnly(true);
  cxGridPedidos->SetColumns({Col("colPedido", "SEQUENCIAL_PEDIDO", "Pedidos", 80),
                             Col("colCategoria", "SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria", 70),
                             Col("colCliente", "CODIGO_CLIENTE", "Cliente", 70),
                             Col("colRazaoSocial", "RAZAO_SOCIAL", "Razão Social", 260),
                             Col("colEmissao", "DATA_EMISSAO", "Emissão", 90, "dd/mm/yyyy"),
                             Col("colAgente", "AGENTE", "Agente", 200),
                             Col("colSituacao", "SITUACAO", "Situação", 90)});
  ui::Lay(Client(), ui::Column({ui::Grow(cxGridPedidos)}));
  resize(920, 420);
}

// Members are destroyed after this body, so the grid goes while DS_Pedidos, which it points to,
// still exists.
TF_Faturamento_Consulta_Pedidos::~TF_Faturamento_Consulta_Pedidos() {
  DestroyControls();
}

void TF_Faturamento_Consulta_Pedidos::B_FaturarClick() {
  // An exception here skips the rest, so the window stays open with the orders as last read.
  faturar_();
  Q_Pedidos.Close();
  Q_Pedidos.Open();
  B_Sair->Click();
}

}  // namespace kapro
