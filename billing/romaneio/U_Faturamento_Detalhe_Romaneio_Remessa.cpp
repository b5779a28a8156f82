/*
 * Lists the boxes of a load list's orders in a read-only grid. The constructor prepares the query,
 * the display formats and the columns but reads nothing; Abre supplies the load list's number,
 * runs the query and groups the rows, and can be called again for another load list. The query
 * repeats the load list's totals on every row, while the grid's footers add up the rows
 * themselves.
 */
#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio_Remessa.h"

#include "platform/ui/layout.h"

namespace kapro {

namespace {

// Every box of the load list's orders (one unit each), with the totals over all of them.
constexpr const char* kSqlCaixas =
    "SELECT I.SEQUENCIAL_PEDIDO, L.ID_ITEM_PEDIDO_LOTE, L.ID_LOTE, L.PESO, L.NUMERO_CAIXA, "
    "L.DATA_PRODUCAO, 1 QUANTIDADE, I.CODIGO_PRODUTO, I.CODIGO_PRODUTO || ' - ' || PR.NOME "
    "DESC_PRODUTO, (SELECT NVL(SUM(L2.PESO), 0) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L2 JOIN "
    "KAPRO_VEN.ITEM_PEDIDO I2 ON I2.SEQUENCIAL_ITEM = L2.SEQUENCIAL_ITEM_PEDIDO JOIN "
    "KAPRO_VEN.PEDIDO P2 ON P2.SEQUENCIAL_PEDIDO = I2.SEQUENCIAL_PEDIDO WHERE "
    "P2.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) PESO_TOTAL, (SELECT COUNT(*) FROM "
    "KAPRO_VEN.ITEM_PEDIDO_LOTE L2 JOIN KAPRO_VEN.ITEM_PEDIDO I2 ON I2.SEQUENCIAL_ITEM = "
    "L2.SEQUENCIAL_ITEM_PEDIDO JOIN KAPRO_VEN.PEDIDO P2 ON P2.SEQUENCIAL_PEDIDO = "
    "I2.SEQUENCIAL_PEDIDO WHERE P2.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) "
    "QUANTIDADE_UNIDADE FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L JOIN KAPRO_VEN.ITEM_PEDIDO I ON "
    "I.SEQUENCIAL_ITEM = L.SEQUENCIAL_ITEM_PEDIDO JOIN KAPRO_VEN.PEDIDO P ON "
    "P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO LEFT JOIN KAPRO_VEN.PRODUTO PR ON "
    "PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "
    "ORDER BY I.SEQUENCIAL_PEDIDO, I.CODIGO_PRODUTO, L.ID_ITEM_PEDIDO_LOTE DESC";

// The column's name is derived from its field, so "PESO" gives "colPESO"; a field used twice would
// give two columns of the same name.
ui::GridColumn Coluna(const char* campo, const char* legenda, int largura) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  return c;
}

}  // namespace

TF_Faturamento_Detalhe_Romaneio_Remessa::TF_Faturamento_Detalhe_Romaneio_Remessa(
    db::Connection& conn, QWidget* owner)
    : TF_Single_Form5(owner), Q_Item_Pedido_Lote(&conn) {
  setObjectName("F_Faturamento_Detalhe_Romaneio_Remessa");
  SetCaption("Detalhes Pedidos Remessa Armazenagem");
  resize(820, 460);
  Q_Item_Pedido_Lote.SQL.SetText(kSqlCaixas);
  // Formats are set after opening because the fields are looked up in the opened result, and they
  // are applied again at each reopening. A weight of 12.5 is shown with three decimals; in the
  // date format "nn" stands for minutes, since "mm" is the month.
  Q_Item_Pedido_Lote.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("PESO").DisplayFormat = "0.000";
    q.FieldByName("PESO_TOTAL").DisplayFormat = ",0.000";
    q.FieldByName("QUANTIDADE_UNIDADE").DisplayFormat = "0";
    q.FieldByName("DATA_PRODUCAO").DisplayFormat = "dd/mm/yyyy hh:nn";
  };
  cxGridDBTableView3 = new ui::DBGrid("cxGridDBTableView3", Client());
  cxGridDBTableView3->SetDataSource(&DS_Item_Pedido_Lote);
  cxGridDBTableView3->SetReadOnly(true);
  ui::GridColumn quantidade = Coluna("QUANTIDADE", "Quantidade", 80);
  // The query returns 1 as the quantity of each box, so this sum is a count: three boxes give 3.
  quantidade.Footer = ui::Summary::Sum;
  quantidade.FooterFormat = "0";
  ui::GridColumn peso = Coluna("PESO", "Peso", 90);
  peso.Footer = ui::Summary::Sum;
  peso.FooterFormat = ",0.000";
  cxGridDBTableView3->SetColumns(
      {Coluna("SEQUENCIAL_PEDIDO", "Pedido", 70), Coluna("DESC_PRODUTO", "Produto", 220),
       quantidade, peso, Coluna("NUMERO_CAIXA", "Número Caixa", 100),
       Coluna("DATA_PRODUCAO", "Data Produção", 120), Coluna("ID_LOTE", "Código Barra", 280)});
  ui::Lay(Client(), ui::Column({ui::Grow(cxGridDBTableView3)}));
}

TF_Faturamento_Detalhe_Romaneio_Remessa::~TF_Faturamento_Detalhe_Romaneio_Remessa() {
  // The body of a destructor runs before the members are destroyed, so the controls are released
  // while the query and data source they are bound to still exist.
  DestroyControls();
}

void TF_Faturamento_Detalhe_Romaneio_Remessa::Abre(double romaneio) {
  // Closing first makes the new number take effect in a fresh run. The parameter is set once by
  // name and serves both subqueries and the outer filter.
  Q_Item_Pedido_Lote.Close();
  Q_Item_Pedido_Lote.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(romaneio);
  Q_Item_Pedido_Lote.Open();
  // Index 0 is the order's column, the first one given to SetColumns, so moving the columns there
  // would change the grouping.
  cxGridDBTableView3->Model()->GroupBy(0);
}

}  // namespace kapro
