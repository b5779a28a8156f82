/*
 * Shows the orders of one load list with a pallet count each, checks every typed count against the
 * kinds of product in the order, and saves the counts with their sum. Abre has to fill the query
 * before there is anything to edit. Edits stay in the cached rows of q_pedidos until
 * SpeedButton1Click walks them and runs its own updates. The opener learns the new total through
 * vAtualizaQtde, after the commit.
 */
#include "billing/romaneio/U_ControlePallet.h"

#include "billing/romaneio/regras_romaneio.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// A stored count other than zero wins; otherwise the count is worked out from the distinct
// expedition pallets of the order's 'CSO' lots. With nothing stored and lots on pallets 7, 7 and
// 9, the order shows 2. An order without such lots shows 0.
constexpr const char* kSqlPedidos =
    "SELECT P.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_PEDIDO, P.CODIGO_CLIENTE, SUBSTR(C.RAZAO_SOCIAL, "
    "1, 60) RAZAO_SOCIAL, SUBSTR(C.CIDADE, 1, 30) CIDADE, CASE WHEN NVL(P.QUANTIDADE_PALLET, 0) "
    "<> 0 THEN P.QUANTIDADE_PALLET ELSE (SELECT COUNT(DISTINCT LE.ID_PALLET_EXPEDICAO) FROM "
    "KAPRO_VEN.ITEM_PEDIDO I JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
    "JOIN KAPRO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM JOIN "
    "KAPRO_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = L.ID_ITEM_PEDIDO_LOTE WHERE "
    "I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.TIPO_CLASSIFICACAO = 'CSO') END "
    "QUANTIDADE_PALLET FROM KAPRO_VEN.PEDIDO P JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
    "P.CODIGO_CLIENTE WHERE P.SEQUENCIAL_ROMANEIO = :p_romaneio ORDER BY P.SEQUENCIAL_PEDIDO";

// Items of boneless and of bone-in products of an order.
constexpr const char* kSqlClassificacao =
    "SELECT NVL(SUM(CASE WHEN PR.TIPO_CLASSIFICACAO = 'CSO' THEN 1 ELSE 0 END), 0), "
    "NVL(SUM(CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN 1 ELSE 0 END), 0) FROM "
    "KAPRO_VEN.ITEM_PEDIDO I LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = "
    "I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = :p_sequencial_pedido";

// Columns are read-only unless asked otherwise, so only the pallet count can be typed.
ui::GridColumn Coluna(const char* campo, const char* legenda, int largura, bool editavel = false) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.Editable = editavel;
  return c;
}

}  // namespace

TF_ControlePallet::TF_ControlePallet(db::Connection& conn, QWidget* owner)
    : TF_Single_Form5(owner), q_pedidos(&conn), conn_(conn) {
  setObjectName("F_ControlePallet");
  SetCaption("Controle Pallet's");
  resize(720, 380);
  SpeedButton1 = ToolBar1->AddButton("SpeedButton1", "&Grava", "Gravar");
  q_pedidos.SQL.SetText(kSqlPedidos);
  // With cached updates a post in the grid changes only the rows in memory, which lets a column
  // computed by the statement be edited.
  q_pedidos.SetCachedUpdates(true);
  q_pedidos.SetUpdateObject(&upd_pedidos);
  grdPedidos = new ui::DBGrid("grdPedidos", Client());
  grdPedidos->SetDataSource(&ds_pedidos);
  ui::GridColumn qtde = Coluna("QUANTIDADE_PALLET", "Qtde. Pallet", 90, true);
  qtde.Footer = ui::Summary::Sum;
  qtde.FooterFormat = "##,##00";
  grdPedidos->SetColumns(
      {Coluna("SEQUENCIAL_PEDIDO", "Pedido", 80), Coluna("CODIGO_CLIENTE", "Cliente", 70),
       Coluna("RAZAO_SOCIAL", "Razão Social", 260), Coluna("CIDADE", "Cidade", 150), qtde});
  // The edited column is recognised by its field name, so changing the order of the columns does
  // not break the check.
  grdPedidos->OnCellEdited = [this](int coluna, const Variant&) {
    if (grdPedidos->Model()->Columns().at(static_cast<size_t>(coluna)).FieldName ==
        "QUANTIDADE_PALLET")
      RunAction([this] { grdPedidosQtdePalletPropertiesValidate(); });
  };
  ui::Lay(Client(), ui::Column({ui::Grow(grdPedidos)}));
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };
}

TF_ControlePallet::~TF_ControlePallet() {
  // The controls go first, while the query and the data source they point to still exist; members
  // are destroyed right after this body and the base class only later.
  DestroyControls();
}

void TF_ControlePallet::Abre(double romaneio) {
  q_pedidos.Close();
  q_pedidos.ParamByName("p_romaneio").SetAsInteger(static_cast<int>(romaneio));
  q_pedidos.Open();
}

void TF_ControlePallet::grdPedidosQtdePalletPropertiesValidate() {
  auto q = conn_.Prepare(kSqlClassificacao);
  q->SetParam("p_sequencial_pedido", q_pedidos.FieldByName("SEQUENCIAL_PEDIDO").Value());
  q->Execute();
  // The statement has only aggregates and no grouping, so it returns exactly one row. Its NVL
  // turns the null sum of an order without items into 0.
  q->Next();
  const int cso = static_cast<int>(q->AsInteger(0)), cco = static_cast<int>(q->AsInteger(1));
  q->Close();
  const romaneio::ValidacaoPallet v = romaneio::ValidaQuantidadePallet(
      cso, cco, q_pedidos.FieldByName("QUANTIDADE_PALLET").AsFloat());
  // The row is edited again only when the rule returned a different count, and before the message,
  // so the user sees the corrected value behind the dialog.
  if (v.valor != q_pedidos.FieldByName("QUANTIDADE_PALLET").AsFloat()) {
    q_pedidos.Edit();
    q_pedidos.FieldByName("QUANTIDADE_PALLET").SetValue(Variant(v.valor));
    q_pedidos.Post();
  }
  if (!v.mensagem.empty())
    ui::MessageDlg(v.mensagem, v.informacao ? ui::MsgDlgType::Information : ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
}

void TF_ControlePallet::SpeedButton1Click() {
  // A count still in edit is posted to the cached row first, so the walk below reads it.
  if (q_pedidos.State() == data::DataSetState::Edit) q_pedidos.Post();
  int total = 0;
  // Each row carries the same load list number. With no rows it stays 0, but then the total is 0
  // too and the load list update is skipped.
  double romaneio = 0;
  {
    db::Transaction tx(conn_);
    for (q_pedidos.First(); !q_pedidos.Eof(); q_pedidos.Next()) {
      romaneio = q_pedidos.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat();
      const int qtde = static_cast<int>(q_pedidos.FieldByName("QUANTIDADE_PALLET").AsFloat());
      // A count of zero or less is left out of both the update and the total: 3, 0 and 4 write two
      // orders and a total of 7.
      if (qtde <= 0) continue;
      total += qtde;
      conn_.ExecSQL(
          "UPDATE KAPRO_VEN.PEDIDO SET QUANTIDADE_PALLET = :quantidade WHERE "
          "SEQUENCIAL_PEDIDO = :pedido",
          {Variant(qtde), q_pedidos.FieldByName("SEQUENCIAL_PEDIDO").Value()});
    }
    if (total > 0)
      conn_.ExecSQL(
          "UPDATE KAPRO_VEN.ROMANEIO SET QUANTIDADE_PALLET = :Q WHERE "
          "SEQUENCIAL_ROMANEIO = :R",
          {Variant(total), Variant(romaneio)});
    tx.Commit();
  }
  // Outside the block, so the transaction is already finished when the opener reacts. With a total
  // of 0 nothing was written and the opener is not called.
  if (total > 0 && vAtualizaQtde) vAtualizaQtde(this, total);
  B_Sair->Click();
}

}  // namespace kapro
