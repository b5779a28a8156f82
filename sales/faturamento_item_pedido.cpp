/*
 * Handles the billing fields and the export references of an order item on the item form. Exit
 * handlers push the typed text into the current item record, look up the matching description and
 * write it back; the search buttons store the chosen code and then run the same exit handler, so
 * typed and picked values go through one path. For indirect export, the item is saved before its
 * reference rows are added, changed or deleted, because those rows are fetched by the item's key.
 * The total of the references is then compared with the item's weight.
 */
#include "sales/U_DigitacaoPedidoDetalheProduto.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <cmath>
#include <functional>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/U_DigitacaoPedidoDetalheReserva.h"
#include "sales/itens/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "sales/itens/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "sales/itens/reserva_item.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/tela_pedido.h"

namespace kapro {

using namespace tela_pedido;

// --- Billing criteria ------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::edtProdutoFaturamentoExit() {
  // Moves the typed text into the record first, because the lookup below reads the code through
  // Item and would otherwise use the previous one. A code that finds no name clears the name
  // field.
  edtProdutoFaturamento->UpdateRecord();
  const Variant nome = BuscaValorCampo(conn_, "KAPRO_VEN.PRODUTO", "NOME", "CODIGO_PRODUTO", "",
                                       Item("CODIGO_PRODUTO_FATURAMENTO"));
  PoeItem("NOME_PRODUTO_FATURAMENTO", nome.IsNull() ? Variant::Null() : nome);
}

void TF_DigitacaoPedidoDetalheProduto::B_ProdutoFaturamentoClick() {
  edtProdutoFaturamento->setFocus();
  const Variant codigo = Pesquisa(
      "SELECT P.NOME \"Descrição\", P.CODIGO_PRODUTO \"Cod. Produto\" FROM KAPRO_VEN.PRODUTO P "
      "ORDER BY P.NOME",
      2, 2, 3);
  // A cancelled search leaves both the code and its name as they were.
  if (codigo.IsNullOrEmpty()) return;
  PoeItem("CODIGO_PRODUTO_FATURAMENTO", codigo);
  edtProdutoFaturamentoExit();
}

// Checks the billing unit against the product it will be billed as and fills in its description. A
// blank unit is allowed and just clears the description; a unit the lookup doesn't know gives a
// warning, and Abort keeps the rest of the exit from running.
void TF_DigitacaoPedidoDetalheProduto::DBEdit6Exit() {
  DBEdit6->UpdateRecord();
  const std::string unidade =
      QString::fromStdString(Txt(Item("UNIDADE_MEDIDA_FATURAMENTO"))).trimmed().toStdString();
  if (unidade.empty()) {
    PoeItem("DESC_UNIDADE_MEDIDA_FAT", Variant::Null());
    return;
  }
  const std::string produto =
      QString::fromStdString(Txt(Item("CODIGO_PRODUTO_FATURAMENTO"))).trimmed().toStdString();
  // The billing product is optional. Without one, the unit is looked up for the item's own
  // product, the same fallback B_UnidadeFaturamentoClick uses for its list.
  const auto d = item::UnidadeFaturamento(
      conn_, produto.empty() ? Item("CODIGO_PRODUTO") : Variant(produto), unidade);
  if (!d) {
    ui::MessageDlg(
        "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas "
        "conversões de unidade do cadastro de produto.",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    PoeItem("DESC_UNIDADE_MEDIDA_FAT", Variant::Null());
    Abort();
  }
  PoeItem("DESC_UNIDADE_MEDIDA_FAT", Variant(*d));
}

void TF_DigitacaoPedidoDetalheProduto::B_UnidadeFaturamentoClick() {
  const std::string trimmed =
      QString::fromStdString(Txt(Item("CODIGO_PRODUTO_FATURAMENTO"))).trimmed().toStdString();
  const double produto = trimmed.empty() ? Num(Item("CODIGO_PRODUTO")) : Num(Variant(trimmed));
  DBEdit6->setFocus();
  // Offers just the units that have a conversion registered for the product's material. The
  // product code is formatted without decimals, so 1234 enters the SQL text as plain digits.
  const Variant u = Pesquisa(
      "SELECT U.DESCRICAO \"Descrição\", U.CODIGO_UNIDADE_MEDIDA \"Código\" FROM "
      "KAPRO_MAT.UNIDADE_MEDIDA U JOIN KAPRO_MAT.CONVERSAO_UNIDADE C ON "
      "C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA JOIN KAPRO_VEN.PRODUTO P ON "
      "P.CODIGO_MATERIAL = C.CODIGO_MATERIAL WHERE P.CODIGO_PRODUTO = " +
          FormatFloat("0", produto),
      2, 1, 1, false);
  if (u.IsNullOrEmpty()) return;
  PoeItem("UNIDADE_MEDIDA_FATURAMENTO", u);
  // Setting the field from code doesn't replace the exit handler's work, so it is called here to
  // check the unit and load its description.
  DBEdit6Exit();
}

void TF_DigitacaoPedidoDetalheProduto::CalculaValorFaturamento() {
  // Without an open data set holding an item there is no record to write the total to. Otherwise a
  // quantity of 10 at 2.50 stores 25.
  if (!pedido_.Q_Item_Pedido.Active() || pedido_.Q_Item_Pedido.IsEmpty()) return;
  PoeItem("VALOR_TOTAL_FATURAMENTO",
          Variant(Num(Item("QUANTIDADE_FATURAMENTO")) * Num(Item("VALOR_UNITARIO_FATURAMENTO"))));
}

// --- Export references -----------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::ConfiguraExportacao() {
  // The tab and the indirect group are hidden and the flag cleared before any test, so each early
  // return below leaves a consistent non-export state, even if the form showed an export order
  // before.
  const int aba = PageControl1->indexOf(TabExportacao);
  gbExportacaoIndireta->hide();
  PageControl1->setTabVisible(aba, false);
  exportacaoIndireta_ = false;
  if (Num(LeConfiguracao(conn_, "UTILIZA_EXPORTACAO")) != 0) return;
  auto cat = conn_.Prepare(
      "SELECT SUB_OPERACAO, NVL(VENDA_EXPORTACAO_INDIRETA, 0) FROM KAPRO_VEN.CATEGORIA_PEDIDO "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C");
  cat->SetParam("C", Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"));
  cat->Execute();
  if (!cat->Next() || cat->IsNull(0) || cat->AsString(0) != "EXP") return;
  // Read before the Close below, while the statement is still on its row.
  const bool indireta = cat->AsFloat(1) == 1;
  cat->Close();
  PageControl1->setTabVisible(aba, true);
  if (!indireta) return;
  exportacaoIndireta_ = true;
  gbExportacaoIndireta->show();
  AtualizaReferencias();
  // Indirect export fixes the shipping mode at B and locks the choice. The comparison avoids
  // writing to a record that already holds it.
  if (Txt(Item("MODO_EMBARQUE")) != "B") PoeItem("MODO_EMBARQUE", Variant("B"));
  rgModoEmbarque->setEnabled(false);
}

// Weight of the item for comparison with the export references. An item not sold by unit already
// has its quantity in the right measure and returns it unchanged; otherwise 20 units at an average
// weight of 1.5 return 30. With no average weight in the record, it is read from the saved item
// row, or from the product's net weight when that column is null.
double TF_DigitacaoPedidoDetalheProduto::QuilosItem() {
  if (!Unidade()) return Num(Item("QUANTIDADE"));
  double peso = Num(Item("PESO_MEDIO_ESTOQUE"));
  if (peso == 0)
    peso = Num(conn_.SelectValue(
        "SELECT NVL(I.PESO_MEDIO_ESTOQUE, P.PESO_LIQUIDO) FROM KAPRO_VEN.ITEM_PEDIDO I JOIN "
        "KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_ITEM = :I",
        {Item("SEQUENCIAL_ITEM_PEDIDO")}));
  return Num(Item("QUANTIDADE")) * peso;
}

void TF_DigitacaoPedidoDetalheProduto::validaQuantidadeExpIndireta() {
  // Applies to indirect export while the order is still open; a closed order is not checked again.
  if (!exportacaoIndireta_ || Num(Pedido("FECHADO")) != 0) return;
  const double total = item::TotalReferencias(conn_, Item("SEQUENCIAL_ITEM_PEDIDO"));
  if (auto r = item::RecusaExportacao(total, QuilosItem())) {
    ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    FocaEditAposMensagem();
    Abort();
  }
}

// The query has to be closed and reopened for the new key to take effect. It also loses its
// current row, which is why ReferenciaAposGravar remembers the key.
void TF_DigitacaoPedidoDetalheProduto::AtualizaReferencias() {
  Q_ItemPedidoExportacao.Close();
  Q_ItemPedidoExportacao.ParamByName("SEQUENCIAL_ITEM").SetValue(Item("SEQUENCIAL_ITEM_PEDIDO"));
  Q_ItemPedidoExportacao.Open();
}

void TF_DigitacaoPedidoDetalheProduto::btnIncluiExportacaoClick() {
  // Saving comes first so that the new reference has an item row to belong to; the query is then
  // reopened with that item's key before the dialog inserts into it.
  SalvaItemParaCriterio();
  AtualizaReferencias();
  F_DigitacaoPedidoDetalheProdutoExportacao->NovoRegistro(Q_ItemPedidoExportacao);
  AtualizaReferencias();
}

// Saves the item and puts the cursor back on the reference the user had selected, since the
// callers change or delete whatever row is current. Returns false when nothing is selected or the
// row is no longer found after the reload, and the callers then do nothing.
bool TF_DigitacaoPedidoDetalheProduto::ReferenciaAposGravar() {
  if (!Q_ItemPedidoExportacao.Active() || Q_ItemPedidoExportacao.IsEmpty()) return false;
  const Variant referencia =
      Q_ItemPedidoExportacao.FieldByName("ID_ITEM_PEDIDO_EXPORTACAO").Value();
  SalvaItemParaCriterio();
  AtualizaReferencias();
  return Q_ItemPedidoExportacao.Locate("ID_ITEM_PEDIDO_EXPORTACAO", {referencia});
}

void TF_DigitacaoPedidoDetalheProduto::btnAlteraExportacaoClick() {
  if (!ReferenciaAposGravar()) return;
  F_DigitacaoPedidoDetalheProdutoExportacao->AlteraRegistro(Q_ItemPedidoExportacao);
  AtualizaReferencias();
}

void TF_DigitacaoPedidoDetalheProduto::btnExcluiExportacaoClick() {
  if (!ReferenciaAposGravar()) return;
  F_DigitacaoPedidoDetalheProdutoExportacao->ExcluiRegistro(Q_ItemPedidoExportacao, true, 0);
  AtualizaReferencias();
}

// Last check before a reference is stored: a blank or all-space registration number, or a quantity
// of zero or less, stops the post through Abort. The focus goes to the field in the reference
// dialog, whose edits are bound to this data set.
void TF_DigitacaoPedidoDetalheProduto::Q_ItemPedidoExportacaoBeforePost() {
  data::Query& q = Q_ItemPedidoExportacao;
  TF_DigitacaoPedidoDetalheProdutoExportacao& d = *F_DigitacaoPedidoDetalheProdutoExportacao;
  if (QString::fromStdString(Txt(q.FieldByName("NUMERO_RE").Value())).trimmed().isEmpty()) {
    ui::MessageDlg(
        "Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor "
        "verifique!",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    d.edtNumeroRE->setFocus();
    Abort();
  }
  if (Num(q.FieldByName("QUANTIDADE_EXPORTADA").Value()) <= 0) {
    ui::MessageDlg("Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    d.edtQuantidadeExportada->setFocus();
    Abort();
  }
}

void TF_DigitacaoPedidoDetalheProduto::AtualizaQuantidadeExportacao() {
  // The figure lives on the export tab.
  if (!PageControl1->isTabVisible(PageControl1->indexOf(TabExportacao))) return;
  if (!Unidade()) {
    lblUnidadeExportacao->setText("Quilos");
    lblQuantidadeExportacao->setText(QString::fromStdString(Txt(Item("QUANTIDADE"))));
    return;
  }
  double peso = Num(Item("PESO_MEDIO"));
  if (peso == 0) {
    // Without a weight in the record the query below reads the saved item row, so the item has to
    // be saved before it runs.
    SalvaItemParaCriterio();
    if (Txt(Item("TIPO_UNIDADE_MEDIDA")) != "U") PoeItem("TIPO_UNIDADE_MEDIDA", Variant("U"));
    peso = Num(conn_.SelectValue(
        "SELECT NVL(I.PESO_MEDIO_ESTOQUE, P.PESO_LIQUIDO) FROM KAPRO_VEN.ITEM_PEDIDO I JOIN "
        "KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_ITEM = :I",
        {Item("SEQUENCIAL_ITEM_PEDIDO")}));
  }
  lblUnidadeExportacao->setText("Unidade");
  // Shows at most three decimals and none for a whole result: 12 units at 2.5 appear as 30.
  lblQuantidadeExportacao->setText(
      QString::fromStdString(FormatFloat("0.###", Num(Item("QUANTIDADE_ITEM")) * peso)));
}

}  // namespace kapro
