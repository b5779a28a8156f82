/*
 * Keeps the part of the order item dialog that deals with shipping: the sales order link, the
 * slaughter destination, the shipping criteria and the pallet and box reservations. Handlers read
 * and write the item record through Item and PoeItem, and the exit handlers turn a code into its
 * description. Criterion buttons first save the item, then set situacao_alteracao,
 * quantidade_pedido and, for a change, peso_anterior; Q_CriterioExpedicaoBeforePost reads these to
 * limit the quantity, so they must be set before the dialog opens. Deleting a reservation ends in
 * AtualizaDadosReserva, which rereads both lists and the balance labels.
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

// --- Shipping criteria and reservations --------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::edtOrdemVendaExit() {
  // Pushes the typed code into the record first, because the lookup below takes it from the record
  // and not from the control.
  edtOrdemVenda->UpdateRecord();
  PoeItem("DESC_ORDEM_VENDA", BuscaValorCampo(conn_, "KAPRO_VEN.ORDEM_VENDA", "DESCRICAO",
                                              "ID_ORDEM_VENDA", "", Item("ID_ORDEM_VENDA")));
}

// Once EXPEDIDO is non-zero the click changes neither controls nor fields. Ticking the box clears
// the code and its description together, so no description is left without a code; unticking just
// enables the controls again and does not bring the earlier code back.
void TF_DigitacaoPedidoDetalheProduto::chkDesativarContratoClick() {
  if (Num(Item("EXPEDIDO")) != 0) return;
  const bool desativa = chkDesativarContrato->isChecked();
  edtOrdemVenda->setEnabled(!desativa);
  B_OrdemVenda->setEnabled(!desativa);
  if (desativa) {
    PoeItem("ID_ORDEM_VENDA", Variant::Null());
    PoeItem("DESC_ORDEM_VENDA", Variant::Null());
  }
}

// Offers the sales orders that have at least one line for the current product. The product number
// is written into the text with format "0", so it carries no decimals or separators into the SQL.
void TF_DigitacaoPedidoDetalheProduto::B_OrdemVendaClick() {
  edtOrdemVenda->setFocus();
  const Variant escolhida = Pesquisa(
      "SELECT OV.ID_ORDEM_VENDA \"Código\", OV.DESCRICAO \"Descrição\" FROM "
      "KAPRO_VEN.ORDEM_VENDA OV WHERE EXISTS (SELECT 1 FROM KAPRO_VEN.ORDEM_VENDA_ITEM OI WHERE "
      "OI.ID_ORDEM_VENDA = OV.ID_ORDEM_VENDA AND OI.SEQUENCIAL_PRODUTO = " +
          FormatFloat("0", sequencial_produto) + ") ORDER BY OV.ID_ORDEM_VENDA",
      1, 2, 3);
  // A search closed without a choice leaves the item as it was.
  if (escolhida.IsNullOrEmpty()) return;
  PoeItem("ID_ORDEM_VENDA", escolhida);
  edtOrdemVendaExit();
}

// The filter treats a null ATIVO as active, the same condition edtDestinoAbateExit applies, so a
// destination picked here is not refused by that check. Keep the two conditions equal.
void TF_DigitacaoPedidoDetalheProduto::B_DestinoAbateClick() {
  edtDestinoAbate->setFocus();
  const Variant escolhido = Pesquisa(
      "SELECT ID_DESTINO_ABATE \"Código\", DESCRICAO \"Descrição\", SIGLA \"Sigla\" FROM "
      "KAPRO_PEC.DESTINO_ABATE WHERE NVL(ATIVO, 1) = 1 ORDER BY ID_DESTINO_ABATE",
      1, 2, 3);
  if (escolhido.IsNullOrEmpty()) return;
  PoeItem("ID_DESTINO_ABATE", escolhido);
  edtDestinoAbateExit();
}

// The query is closed and reopened so that it runs again with the current item. The radio buttons
// and the grid columns follow from the rows it brings, so they are adjusted last.
void TF_DigitacaoPedidoDetalheProduto::AtualizaCriteriosExpedicao() {
  Q_CriterioExpedicao.Close();
  Q_CriterioExpedicao.ParamByName("SEQUENCIAL_ITEM_PEDIDO")
      .SetValue(Item("SEQUENCIAL_ITEM_PEDIDO"));
  Q_CriterioExpedicao.Open();
  AjustaCriterioFIFO();
}

// The date basis can be chosen only while the item has no criterion. From the first row on, both
// buttons are locked and mirror the CRITERIO of the current row: "P" checks production, "V" checks
// validity, and another value such as "L" leaves both unchecked. With an empty list the user's
// choice stays.
void TF_DigitacaoPedidoDetalheProduto::AjustaCriterioFIFO() {
  const bool vazio = !Q_CriterioExpedicao.Active() || Q_CriterioExpedicao.IsEmpty();
  rbDataProducao->setEnabled(vazio);
  rbDataValidade->setEnabled(vazio);
  if (!vazio) {
    const std::string criterio = Txt(Q_CriterioExpedicao.FieldByName("CRITERIO").Value());
    // Unchecking both takes the group out of auto-exclusive mode for a moment.
    rbDataProducao->setAutoExclusive(false);
    rbDataValidade->setAutoExclusive(false);
    rbDataProducao->setChecked(criterio == "P");
    rbDataValidade->setChecked(criterio == "V");
    rbDataProducao->setAutoExclusive(true);
    rbDataValidade->setAutoExclusive(true);
  }
  AjustaColunasCriterio();
}

void TF_DigitacaoPedidoDetalheProduto::AjustaColunasCriterio() {
  const bool datas = rbDataProducao->isChecked() || rbDataValidade->isChecked();
  std::vector<ui::GridColumn> colunas = DBGrid1->Model()->Columns();
  // With a date basis colQuantidade is hidden and the other columns show; without one,
  // colQuantidade is the single visible column.
  for (ui::GridColumn& c : colunas) c.Visible = c.Name == "colQuantidade" ? !datas : datas;
  DBGrid1->SetColumns(std::move(colunas));
}

// Computes the item's quantity in units from the saved row, so edits not yet posted do not count.
// With TIPO_UNIDADE 'U', QUANTIDADE 10 and components of 2 and 3, the result is 10 * 5 = 50. A
// product with no composition uses the factor 1 and gives 10, and another unit type gives 0.
double TF_DigitacaoPedidoDetalheProduto::QuantidadeUnidadesItem() {
  return Num(conn_.SelectValue(
      "SELECT CASE WHEN IP.TIPO_UNIDADE = 'U' THEN IP.QUANTIDADE ELSE 0 END * NVL((SELECT "
      "SUM(C.QUANTIDADE) FROM KAPRO_VEN.COMPOSICAO C JOIN KAPRO_VEN.PRODUTO PR ON "
      "PR.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO WHERE PR.CODIGO_PRODUTO = IP.CODIGO_PRODUTO), "
      "1) FROM KAPRO_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_ITEM = :I",
      {Item("SEQUENCIAL_ITEM_PEDIDO")}));
}

// Criteria refer to the item by its key and QuantidadeUnidadesItem reads the stored row, so a
// pending insert or edit is saved first. Edit then puts the item back into editing, letting the
// user carry on. An item that is not being edited is left alone.
void TF_DigitacaoPedidoDetalheProduto::SalvaItemParaCriterio() {
  const data::DataSetState estado = pedido_.Q_Item_Pedido.State();
  if (estado != data::DataSetState::Insert && estado != data::DataSetState::Edit) return;
  Grava();
  pedido_.Q_Item_Pedido.Edit();
}

void TF_DigitacaoPedidoDetalheProduto::btnIncluiCriterioClick() {
  if (Num(Item("ID_CAMPANHA_FIFO")) != 0) {
    ui::MessageDlg("Para a campanha FIFO o critério de Expedição será incluido automaticamente!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  std::unique_ptr<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
      ui::CreateForm<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(*this));
  SalvaItemParaCriterio();
  // 0 marks a new criterion, for which the before-post check has no earlier quantity to take off.
  situacao_alteracao = 0;
  // Has to follow the save, since the limit comes from the stored item.
  quantidade_pedido = QuantidadeUnidadesItem();
  dialogo->NovoRegistro(Q_CriterioExpedicao);
  AtualizaCriteriosExpedicao();
}

// Has three outcomes: false when there is no row to act on, a warning and Abort when the row was
// created automatically, and true for a row the user may handle. The text in acao goes into the
// message as it is.
bool TF_DigitacaoPedidoDetalheProduto::CriterioManual(const char* acao) {
  if (!Q_CriterioExpedicao.Active() || Q_CriterioExpedicao.IsEmpty()) return false;
  if (Num(Q_CriterioExpedicao.FieldByName("AUTOMATICO").Value()) == 1) {
    ui::MessageDlg(
        std::string("Critério de Expedição incluido automaticamente, não será possível ") + acao +
            " !",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  return true;
}

void TF_DigitacaoPedidoDetalheProduto::btnAlteraCriterioClick() {
  if (!CriterioManual("Alterar")) return;
  std::unique_ptr<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
      ui::CreateForm<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(*this));
  // The key is read before the save so that the same row can be found again afterwards.
  const Variant criterio = Q_CriterioExpedicao.FieldByName("ID_CRITERIO_EXPEDICAO").Value();
  SalvaItemParaCriterio();
  // Saving the item may have reread the criteria.
  if (!Q_CriterioExpedicao.Locate("ID_CRITERIO_EXPEDICAO", {criterio})) return;
  // Remembers the quantity already stored for this row, because the sum in
  // Q_CriterioExpedicaoBeforePost still includes it while the change is being posted.
  peso_anterior =
      static_cast<int>(std::trunc(Num(Q_CriterioExpedicao.FieldByName("QUANTIDADE").Value())));
  situacao_alteracao = 1;
  quantidade_pedido = QuantidadeUnidadesItem();
  dialogo->AlteraRegistro(Q_CriterioExpedicao);
}

void TF_DigitacaoPedidoDetalheProduto::btnExcluiCriterioClick() {
  if (!CriterioManual("Excluir")) return;
  std::unique_ptr<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
      ui::CreateForm<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(*this));
  // The destructor rereads the criteria when the scope ends, whether the deletion finishes, is
  // given up or throws. It is declared after the dialog and therefore runs before the dialog is
  // destroyed.
  struct Rele {
    TF_DigitacaoPedidoDetalheProduto* f;
    ~Rele() { f->AtualizaCriteriosExpedicao(); }
  } rele{this};
  dialogo->ExcluiRegistro(Q_CriterioExpedicao, true, 0);
}

// Completes each criterion just before it is written and refuses it if the item's quantity would
// be exceeded. A date criterion drops its lot number and a lot criterion drops its dates, so a row
// never carries both kinds.
void TF_DigitacaoPedidoDetalheProduto::Q_CriterioExpedicaoBeforePost() {
  data::Query& q = Q_CriterioExpedicao;
  q.FieldByName("USUARIO_CRIACAO").SetAsString(UsuarioBanco(conn_));
  const bool producao = rbDataProducao->isChecked(), validade = rbDataValidade->isChecked();
  if (producao || validade) {
    q.FieldByName("NUMERO_LOTE").SetValue(Variant::Null());
  } else {
    q.FieldByName("DATA_INICIAL").SetValue(Variant::Null());
    q.FieldByName("DATA_FINAL").SetValue(Variant::Null());
  }
  // AjustaCriterioFIFO reads this letter back to set the radio buttons, so the two must agree.
  q.FieldByName("CRITERIO").SetAsString(producao ? "P" : validade ? "V" : "L");
  // The quantity limit below applies only when Unidade() holds.
  if (!Unidade()) return;
  // Adds the row being posted to what is stored. With a limit of 50 and rows of 20 and 15, a new
  // 10 gives 45 and passes, while a new 20 gives 55 and is refused.
  double total = Num(conn_.SelectValue(
                     "SELECT SUM(NVL(QUANTIDADE, 0)) FROM KAPRO_VEN.CRITERIO_EXPEDICAO WHERE "
                     "SEQUENCIAL_ITEM_PEDIDO = :I",
                     {Item("SEQUENCIAL_ITEM_PEDIDO")})) +
                 Num(q.FieldByName("QUANTIDADE").Value());
  // A changed row is still in the stored sum with its old value. Changing 15 to 25 when 35 is
  // stored gives 35 + 25 - 15 = 45.
  if (situacao_alteracao == 1) total -= peso_anterior;
  if (total > quantidade_pedido) {
    ui::MessageDlg("Quantidade do critério(" + FormatFloat("0.###", total) +
                       ") deve ser menor ou igual a quantidade do Pedido(" +
                       FormatFloat("0.###", quantidade_pedido) +
                       ")!!\r\rObs: Aqui é considerado a quantidade da composição do produto.",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
}

// A blank code is allowed and just clears the description. A code with no active match is removed
// from the item before Abort, so it cannot be saved by accident.
void TF_DigitacaoPedidoDetalheProduto::edtDestinoAbateExit() {
  edtDestinoAbate->UpdateRecord();
  if (Item("ID_DESTINO_ABATE").IsNullOrEmpty()) {
    PoeItem("DESCRICAO_DESTINO_ABATE", Variant::Null());
    return;
  }
  const Variant d =
      BuscaValorCampo(conn_, "KAPRO_PEC.DESTINO_ABATE", "DESCRICAO", "ID_DESTINO_ABATE",
                      "NVL(ATIVO,1) = 1 ", Item("ID_DESTINO_ABATE"));
  if (d.IsNull()) {
    ui::MessageDlg("Destino Abate não cadastrado ou inativo!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    PoeItem("ID_DESTINO_ABATE", Variant::Null());
    Abort();
  }
  PoeItem("DESCRICAO_DESTINO_ABATE", d);
}

// Rereads both reservation lists for the item and then the balance shown in the labels. Call it
// after each change to the reservations, or the grids and the labels disagree.
void TF_DigitacaoPedidoDetalheProduto::AtualizaDadosReserva() {
  const Variant item = Item("SEQUENCIAL_ITEM_PEDIDO");
  for (data::Query* q : {&Q_ReservaPallet, &Q_ReservaCaixa}) {
    q->Close();
    q->ParamByName("SEQUENCIAL_ITEM_PEDIDO").SetValue(item);
    // Only the pallet query has a product parameter.
    if (q == &Q_ReservaPallet)
      q->ParamByName("SEQUENCIAL_PRODUTO").SetValue(Variant(sequencial_produto));
    q->Open();
  }
  // The quantity comes from the item record and the reserved total from the database.
  const item::Saldo s =
      item::SaldoReserva(Num(Item("QUANTIDADE")), item::TotalReserva(conn_, item));
  lblFaltam->setText(QString::fromStdString(s.Faltam));
  lblTotalItem->setText(QString::fromStdString(s.Total));
}

// The dialog lives on the stack and receives this form; ShowModal holds the handler until it
// closes, so the reference stays valid. btnIncluiCaixaClick follows the same steps for boxes.
void TF_DigitacaoPedidoDetalheProduto::btnIncluiPalletClick() {
  TF_DigitacaoPedidoDetalheReservaPallet dialogo(conn_, *this);
  dialogo.Abre(Variant(sequencial_produto));
  dialogo.ShowModal();
}

void TF_DigitacaoPedidoDetalheProduto::btnIncluiCaixaClick() {
  TF_DigitacaoPedidoDetalheReservaCaixa dialogo(conn_, *this);
  dialogo.Abre(Variant(sequencial_produto));
  dialogo.ShowModal();
}

// Deletes the pallet on the current row once the user confirms; an empty list ends the action
// before the question. The refresh comes after the deletion so that the balance no longer counts
// it. btnExcluiCaixaClick mirrors this for boxes.
void TF_DigitacaoPedidoDetalheProduto::btnExcluiPalletClick() {
  if (Q_ReservaPallet.IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir o Pallet da reserva?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  item::ExcluiReservaPallet(conn_, Q_ReservaPallet.FieldByName("ID_ITEM_RESERVA_PALLET").Value());
  AtualizaDadosReserva();
}

void TF_DigitacaoPedidoDetalheProduto::btnExcluiCaixaClick() {
  if (Q_ReservaCaixa.IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir a Caixa da reserva?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  item::ExcluiReservaCaixa(conn_, Q_ReservaCaixa.FieldByName("ID_ITEM_RESERVA_CAIXA").Value());
  AtualizaDadosReserva();
}

}  // namespace kapro
