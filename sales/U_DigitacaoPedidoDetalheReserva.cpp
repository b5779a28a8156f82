/*
 * Offers the pallets or boxes that can be reserved for one order item and passes the ticked ones
 * on for reservation. Abre stores the product and runs Pesquisar, which reopens Q_Selecao with the
 * SQL for the form's mode. The ticks live in the SELECIONADO field of that query, set in the grid
 * or by MarcaTodos. B_GravaClick reads them back, reserves for the current row of the owner's
 * Q_Item_Pedido, refreshes the item form and closes. Abre has to come first, since a search binds
 * the stored product.
 */
#include "sales/U_DigitacaoPedidoDetalheReserva.h"

#include "core/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/itens/reserva_item.h"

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

// The pallets flag is fixed here and decides the columns, the SQL and which key B_GravaClick
// collects. The item form is kept by reference and must outlive this one.
TF_DigitacaoPedidoDetalheReserva::TF_DigitacaoPedidoDetalheReserva(
    db::Connection& conn, TF_DigitacaoPedidoDetalheProduto& item, bool pallets)
    : TF_DetailGrid5(&item), Q_Selecao(&conn), conn_(conn), item_(item), pallets_(pallets) {
  setObjectName(pallets ? "F_DigitacaoPedidoDetalheReservaPallet"
                        : "F_DigitacaoPedidoDetalheReservaCaixa");
  SetCaption(pallets ? "Detalhe - Seleção de Pallet" : "Detalhe - Seleção de Caixas");
  B_Novo->hide();
  B_Grava->setText("&Reservar");
  // Ticks posted to the rows stay in the data set's cache. Nothing in this form applies them to
  // the database; B_GravaClick only reads them.
  Q_Selecao.SetCachedUpdates(true);
  ui::GridColumn marca = ui::GridColumn::Of("colSelecionado", "SELECIONADO", "");
  marca.CheckBox = true;
  marca.Width = 30;
  cxGridSelecao = new ui::DBGrid("cxGridSelecao", Client());
  cxGridSelecao->SetDataSource(&DS_Selecao);
  if (pallets)
    cxGridSelecao->SetColumns(
        {marca, Col("colPallet", "ID_PALLET", "Pallet", 70),
         Col("colCamara", "CAMARA", "Câmara", 160), Col("colEndereco", "ENDERECO", "Endereço", 130),
         Col("colMenorProducao", "MENOR_DATA_PRODUCAO", "Menor Data Produção", 130, "dd/mm/yyyy"),
         Col("colMenorValidade", "MENOR_DATA_VALIDADE", "Menor Data Validade", 130, "dd/mm/yyyy"),
         Col("colDisponivel", "DISPONIVEL", "Disponível", 80, ",0.000")});
  else
    cxGridSelecao->SetColumns(
        {marca, Col("colCaixa", "NUMERO_CAIXA", "Caixa", 90),
         Col("colPallet", "ID_PALLET", "Pallet", 70), Col("colCamara", "CAMARA", "Câmara", 160),
         Col("colEndereco", "ENDERECO", "Endereço", 130),
         Col("colProducao", "DATA_PRODUCAO", "Data Produção", 100, "dd/mm/yyyy"),
         Col("colValidade", "DATA_VALIDADE", " Data Validade", 100, "dd/mm/yyyy")});
  Word_Search = new ui::Edit("Word_Search", Client());
  btnPesquisar = new ui::SpeedButton("btnPesquisar",
                                     pallets ? "&Pesquisar Pallet" : "&Pesquisar Caixa", Client());
  btnSelecionarTodos = new ui::SpeedButton("btnSelecionarTodos", "Todos", Client());
  btnSelecionarTodos->setToolTip("Selecionar Todos");
  btnDesmarcarTodos = new ui::SpeedButton("btnDesmarcarTodos", "Nenhum", Client());
  btnDesmarcarTodos->setToolTip("Desmarcar Todos");
  ui::Lay(Client(), ui::Column({ui::Row({ui::Chars(Word_Search, 16), btnPesquisar, ui::Stretch(),
                                         btnSelecionarTodos, btnDesmarcarTodos}),
                                ui::Grow(cxGridSelecao)}));
  btnPesquisar->OnClick = [this] { RunAction([this] { Pesquisar(); }); };
  Word_Search->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The key is passed by reference, so clearing it leaves no Enter for the code that raised
      // the event to handle.
      key = 0;
      RunAction([this] { Pesquisar(); });
    }
  };
  btnSelecionarTodos->OnClick = [this] { MarcaTodos(1); };
  btnDesmarcarTodos->OnClick = [this] { MarcaTodos(0); };
  resize(760, 420);
}

TF_DigitacaoPedidoDetalheReserva::~TF_DigitacaoPedidoDetalheReserva() {
  // The grid is bound to DS_Selecao, a member that C++ destroys before the base class part. The
  // controls go first, while their data source still exists.
  DestroyControls();
}

// The product is stored and the old search text cleared before searching, so each opening starts
// with the unfiltered list.
void TF_DigitacaoPedidoDetalheReserva::Abre(const Variant& produto) {
  produto_ = produto;
  Word_Search->clear();
  Pesquisar();
}

// The search text is trimmed, so "   " counts as no filter and " 12 " searches for "12". The SQL
// is chosen by whether there is a filter, and PESQUISA is bound under the same condition; the two
// must stay in step. Reopening replaces the rows, so earlier ticks do not carry over to the new
// result.
void TF_DigitacaoPedidoDetalheReserva::Pesquisar() {
  const std::string texto = QString::fromStdString(Word_Search->Text()).trimmed().toStdString();
  Q_Selecao.Close();
  Q_Selecao.SQL.SetText(pallets_ ? item::SqlPalletsCandidatos(!texto.empty())
                                 : item::SqlCaixasCandidatas(!texto.empty()));
  Q_Selecao.ParamByName("SEQUENCIAL_PRODUTO").SetValue(produto_);
  if (!texto.empty()) Q_Selecao.ParamByName("PESQUISA").SetValue(Variant(texto));
  Q_Selecao.Open();
}

void TF_DigitacaoPedidoDetalheReserva::MarcaTodos(int Valor) {
  for (Q_Selecao.First(); !Q_Selecao.Eof(); Q_Selecao.Next()) {
    Q_Selecao.Edit();
    Q_Selecao.FieldByName("SELECIONADO").SetAsFloat(Valor);
    Q_Selecao.Post();
  }
  // The loop ends past the last row, so the cursor is put back on the first one.
  Q_Selecao.First();
}

void TF_DigitacaoPedidoDetalheReserva::B_GravaClick() {
  if (ui::MessageDlg(pallets_ ? "Deseja incluir os Pallet's selecionados na reserva?"
                              : "Deseja incluir as Caixas selecionados na reserva?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  data::Query& it = item_.Dono().Q_Item_Pedido;
  const Variant chave = it.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value();
  // A null quantity is taken as 0.
  const double quantidade =
      it.FieldByName("QUANTIDADE").IsNull() ? 0 : it.FieldByName("QUANTIDADE").AsFloat();
  std::vector<Variant> caixas;
  std::vector<std::pair<Variant, double>> pallets;
  for (Q_Selecao.First(); !Q_Selecao.Eof(); Q_Selecao.Next()) {
    // Only a value of exactly 1 counts as ticked, the value MarcaTodos(1) writes.
    if (Q_Selecao.FieldByName("SELECIONADO").AsFloat() != 1) continue;
    // A pallet goes with its available amount, while a box is identified by ID_LOTE_ENTRADA and
    // not by the box number on screen.
    if (pallets_)
      pallets.emplace_back(Q_Selecao.FieldByName("ID_PALLET").Value(),
                           Q_Selecao.FieldByName("DISPONIVEL").AsFloat());
    else
      caixas.push_back(Q_Selecao.FieldByName("ID_LOTE_ENTRADA").Value());
  }
  if (pallets_) {
    item::ReservaPallets(conn_, chave, pallets, quantidade);
  } else {
    // The last argument is false for the units "U" and "UN" and true for the rest, so "KG" gives
    // true. The comparison is exact, including case.
    const std::string t = it.FieldByName("TIPO_UNIDADE_MEDIDA").AsString();
    // A returned message is only shown as a warning; the refresh and the closing below still
    // follow.
    if (auto aviso = item::ReservaCaixas(conn_, chave, caixas, quantidade, t != "U" && t != "UN"))
      ui::MessageDlg(*aviso, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  }
  item_.AtualizaDadosReserva();
  Close();
}

}  // namespace kapro
