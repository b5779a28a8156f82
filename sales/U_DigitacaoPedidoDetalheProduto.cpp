/*
 * Builds and runs the dialog in which one item of a sales order is entered or changed. The fields
 * are bound to the item data set of the order form, so typing writes straight into the order's
 * current item row, while shipping criteria, reservations, stock figures and export references
 * come from queries this form keeps itself. The constructor lays out the pages, gives the queries
 * their SQL and wires the handlers; FormShow then loads rights, parameters and figures and decides
 * what is visible and enabled. FormShow runs again after "B_Novo" moves on to a fresh item, so
 * whatever it sets must be reset there. Gravou and GravouPeloNovo carry the outcome of one save to
 * the next command. The registrations at the end open the form, or one of its two sub-dialogs,
 * from a set of numeric arguments.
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
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/tab_order.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/U_DigitacaoPedidoDetalheReserva.h"
#include "sales/itens/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "sales/itens/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "sales/itens/reserva_item.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/tela_pedido.h"

namespace kapro {

using namespace tela_pedido;

// The current instance of the form. The constructor sets it and the destructor clears it only
// while it still points to the instance being destroyed, so a newer instance keeps its place.
TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto = nullptr;

namespace {

// Creates an edit under `pai` and ties it to one column of `ds`. With ds_ as source, the edit
// shows and changes the order's current item row, with no copying code in this form.
ui::DBEdit* Campo(data::DataSource* ds, const char* nome, const char* coluna, QWidget* pai) {
  return ui::Bound(new ui::DBEdit(nome, pai), ds, coluna);
}

// The same binding as Campo for a display text; the layouts put it next to a code field to show
// the name or description that belongs to the code.
ui::DBText* Texto(data::DataSource* ds, const char* nome, const char* coluna, QWidget* pai) {
  return ui::Bound(new ui::DBText(nome, pai), ds, coluna);
}

// The small search button beside a code field. It has a glyph instead of a caption, and does
// nothing until the constructor assigns its OnClick.
ui::SpeedButton* Lupa(const char* nome, QWidget* pai) {
  auto* b = new ui::SpeedButton(nome, "", pai);
  ui::SetGlyph(b, ui::Glyph::Ellipsis);
  return b;
}

// Lets a grid column be written in one expression inside SetColumns. Col("colQuantidade",
// "QUANTIDADE", "Quantidade", 90, ",0.000") gives a column 90 wide with that display format; a
// column that needs more, such as a footer, is first kept in a variable and completed there.
ui::GridColumn Col(const char* nome, const char* campo, const char* titulo, int largura = 0,
                   const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

// Runs `acao` when the control takes the focus (the entry handlers of the design).
class AoEntrar : public QObject {
 public:
  // The control is also the QObject parent, so the filter is deleted together with it. That is why
  // callers write a bare `new AoEntrar(...)` and keep no pointer.
  AoEntrar(QWidget* controle, std::function<void()> acao)
      : QObject(controle), acao_(std::move(acao)) {
    controle->installEventFilter(this);
  }
  // The action runs before the control itself handles the focus event, and the event is then
  // passed on. Returning true here would swallow it and the control would miss its own focus
  // handling. Qt also sends FocusIn when the window becomes active again, so the action can run
  // more than once during one visit to the field and must tolerate that.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) acao_();
    return QObject::eventFilter(watched, event);
  }

 private:
  // Holds the callback for as long as the control lives; the callbacks passed in this form capture
  // the form's `this`.
  std::function<void()> acao_;
};

// Pallet reservations of one item. The outer joins keep a reservation in the list even when its
// pallet has no address or chamber. QUANTIDADE counts the lots of the item's product on the
// pallet, while QUANTIDADE_RESERVADA is the amount stored in the reservation: a pallet with 40
// such lots and 10 reserved shows 40 and 10. Both :SEQUENCIAL_PRODUTO and :SEQUENCIAL_ITEM_PEDIDO
// must be filled before opening.
const char* const kSqlReservaPallet =
    "SELECT RP.ID_ITEM_RESERVA_PALLET, RP.ID_PALLET, CA.DESCRICAO CAMARA, EA.DESCRICAO ENDERECO, "
    "(SELECT COUNT(*) FROM KAPRO_PCP.LOTE_ENTRADA L WHERE L.ID_PALLET = RP.ID_PALLET AND "
    "L.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) QUANTIDADE, RP.QUANTIDADE_RESERVADA "
    "FROM KAPRO_VEN.ITEM_RESERVA_PALLET RP LEFT JOIN KAPRO_PCP.PALLET PA ON PA.ID_PALLET = "
    "RP.ID_PALLET LEFT JOIN KAPRO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = "
    "PA.ID_ENDERECO_ALMOXARIFADO LEFT JOIN KAPRO_MAT.CAMARA CA ON CA.ID_CAMARA = EA.ID_CAMARA "
    "WHERE RP.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO ORDER BY RP.ID_ITEM_RESERVA_PALLET";

// Box reservations of one item. The address is taken from the pallet the box stands on, and from
// the box's own lot when there is no pallet or the pallet has no address; the NVL in the join
// makes that choice. The outer joins keep a reservation listed when no address is found at all.
const char* const kSqlReservaCaixa =
    "SELECT RC.ID_ITEM_RESERVA_CAIXA, RC.ID_LOTE_ENTRADA, L.ID_PALLET, CA.DESCRICAO CAMARA, "
    "EA.DESCRICAO ENDERECO FROM KAPRO_VEN.ITEM_RESERVA_CAIXA RC LEFT JOIN KAPRO_PCP.LOTE_ENTRADA "
    "L ON L.ID_LOTE_ENTRADA = RC.ID_LOTE_ENTRADA LEFT JOIN KAPRO_PCP.PALLET PA ON PA.ID_PALLET = "
    "L.ID_PALLET LEFT JOIN KAPRO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = "
    "NVL(PA.ID_ENDERECO_ALMOXARIFADO, L.ID_ENDERECO_ALMOXARIFADO) LEFT JOIN KAPRO_MAT.CAMARA CA "
    "ON CA.ID_CAMARA = EA.ID_CAMARA WHERE RC.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO "
    "ORDER BY RC.ID_ITEM_RESERVA_CAIXA";

// The commercial stock of the product: version 1 or 2 of the configuration (only one branch
// gives rows).
const char* const kSqlEstoque =
    "SELECT S.QTDE_DISPONIVEL_PRODUCAO DISPONIVEL_CAIXA, S.PESO_DISPONIVEL_PRODUCAO "
    "DISPONIVEL_PESO, NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA "
    "FROM KAPRO_VEN.PRODUTO P JOIN TABLE(KAPRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL("
    ":CODIGO_EMPRESA, :CODIGO_ALMOXARIFADO, P.CODIGO_MATERIAL, :HOJE)) S ON "
    "S.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO AND "
    "NVL((SELECT MAX(VERSAO_ESTOQUE_COMERCIAL) FROM KAPRO.CONFIG_KAPRO), 1) <> 2 "
    "UNION ALL SELECT S.QUANTIDADE_DISPONIVEL, S.PESO_DISPONIVEL, NVL(P.CODIGO_UNIDADE_PESO, "
    "P.CODIGO_UNIDADE_MEDIDA) FROM KAPRO_VEN.PRODUTO P JOIN "
    "TABLE(KAPRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL(:CODIGO_ALMOXARIFADO, "
    "P.CODIGO_MATERIAL, :HOJE, :DATA_EMBARQUE)) S ON S.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO "
    "WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO AND NVL((SELECT MAX(VERSAO_ESTOQUE_COMERCIAL) FROM "
    "KAPRO.CONFIG_KAPRO), 1) = 2";

// The volumes left of the product's sales quota, and their weight.
const char* const kSqlDisponibilidade =
    "SELECT T.DISPONIVEL, T.DISPONIVEL * NVL(T.PESO_LIQUIDO, 0) DISPONIVEL_PESO, T.UNIDADE_MEDIDA "
    "FROM (SELECT KAPRO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(:P_CODIGO_EMPRESA, "
    ":P_SEQUENCIAL_PRODUTO, :P_SEQUENCIAL_REGIAO_VENDA, :P_SEQUENCIAL_SETOR_VENDA, :P_DATA, "
    ":P_ID_CAMPANHA_FIFO) DISPONIVEL, P.PESO_LIQUIDO, NVL(P.CODIGO_UNIDADE_PESO, "
    "P.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA FROM KAPRO_VEN.PRODUTO P WHERE P.SEQUENCIAL_PRODUTO = "
    ":P_SEQUENCIAL_PRODUTO) T";

}  // namespace

// The queries take the connection of the order form, and ds_ takes the address of its item data
// source, so `p` must outlive this form. ds_ has to be set before the body runs, because nearly
// all the controls created there are bound through it.
TF_DigitacaoPedidoDetalheProduto::TF_DigitacaoPedidoDetalheProduto(TF_DigitacaoPedidoDetalhe& p)
    : TF_DetailGrid5(&p),
      Q_Disponibilidade(&p.Conexao()),
      Q_Estoque_venda(&p.Conexao()),
      Q_CriterioExpedicao(&p.Conexao()),
      Q_ReservaPallet(&p.Conexao()),
      Q_ReservaCaixa(&p.Conexao()),
      Q_ItemPedidoExportacao(&p.Conexao()),
      Q_TabelaPreco(&p.Conexao()),
      pedido_(p),
      conn_(p.Conexao()),
      ds_(&p.DSQ_Item_Pedido) {
  setObjectName("F_DigitacaoPedidoDetalheProduto");
  SetCaption("Detalhe Itens");
  F_DigitacaoPedidoDetalheProduto = this;
  PageControl1 = new ui::PageControl("PageControl1", Client());
  TabGeral = PageControl1->AddPage("TabGeral", "Geral");
  TabCriterioExpedicao = PageControl1->AddPage("TabCriterioExpedicao", "Critério Expedição");
  TabCriterioFaturamento = PageControl1->AddPage("TabCriterioFaturamento", "Critério Faturamento");
  TabObservacao = PageControl1->AddPage("TabObservacao", "Observação");
  TabExportacao = PageControl1->AddPage("TabExportacao", "Exportação");

  // --- Geral ---
  QWidget* g = TabGeral;
  Codigo_Produto = Campo(ds_, "Codigo_Produto", "CODIGO_PRODUTO", g);
  B_Produto = Lupa("B_Produto", g);
  lblNomeProduto = Texto(ds_, "lblNomeProduto", "NOME", g);
  rgModoEmbarque = new ui::DBRadioGroup("rgModoEmbarque", "Forma Expedição", g);
  rgModoEmbarque->SetItems({"Leitor", "Manual"});
  // Values pairs with the items by position: "Leitor" stores "L" and "Manual" stores "B". FormShow
  // tests these letters to choose the stock box ("L") and the auxiliary quantity ("B"), so a
  // change here must be made there too.
  rgModoEmbarque->Values = {"L", "B"};
  rgModoEmbarque->SetDataSource(ds_);
  rgModoEmbarque->SetDataField("MODO_EMBARQUE");
  dbRgTipoUnidadeMedida = new ui::DBRadioGroup("dbRgTipoUnidadeMedida", "Tipo Medida", g);
  dbRgTipoUnidadeMedida->SetItems({"Unidade", "Quilos"});
  // Only these two codes select a button. Stored items may still hold "UN" or "KG", which FormShow
  // turns into "U" and "P" so that the group can show them.
  dbRgTipoUnidadeMedida->Values = {"U", "P"};
  dbRgTipoUnidadeMedida->SetDataSource(ds_);
  dbRgTipoUnidadeMedida->SetDataField("TIPO_UNIDADE_MEDIDA");
  rgTipoVenda = new ui::DBRadioGroup("rgTipoVenda", "Tipo Venda", g);
  rgTipoVenda->SetItems({"Estoque", "Por Encomenda"});
  // PRODUTO_ENCOMENDA receives "0" or "1". FormShow hides the group unless the parameter
  // UTILIZA_PRODUCAO_ENCOMENDA is 1.
  rgTipoVenda->Values = {"0", "1"};
  rgTipoVenda->SetDataSource(ds_);
  rgTipoVenda->SetDataField("PRODUTO_ENCOMENDA");
  DBEdit2 = Campo(ds_, "DBEdit2", "QUANTIDADE", g);
  // The caption and the edit share a panel so that FormShow can show or hide them with one call.
  // The other small panels on this page exist for the same reason.
  pnlRefaturamento = new ui::Panel("pnlRefaturamento", g);
  edtQtdeExpedido = Campo(ds_, "edtQtdeExpedido", "QUANTIDADE_EXPEDIDO", pnlRefaturamento);
  ui::Lay(pnlRefaturamento,
          ui::Row({ui::Caption("lblQtdeExpedido", "Unidade"), ui::Chars(edtQtdeExpedido, 10)}));
  lbDescMedia = new ui::Label("lbDescMedia", "Peso Médio :", g);
  lbMedia = new ui::Label("lbMedia", "0,000", g);
  DBEdit3 = Campo(ds_, "DBEdit3", "VALOR_UNITARIO", g);
  lb_descricao_preco = new ui::Label("lb_descricao_preco", "", g);
  // Works on a copy of the label's palette and changes the text colour alone, so the remaining
  // colours stay those of the style.
  QPalette vermelho = lb_descricao_preco->palette();
  vermelho.setColor(QPalette::WindowText, Qt::red);
  lb_descricao_preco->setPalette(vermelho);
  DBEditDesconto = Campo(ds_, "DBEditDesconto", "DESCONTO", g);
  DBTextTotal = Texto(ds_, "DBTextTotal", "VALOR_TOTAL", g);
  pnlComissao = new ui::Panel("pnlComissao", g);
  DBEdit1 = Campo(ds_, "DBEdit1", "COMISSAO", pnlComissao);
  ui::Lay(pnlComissao, ui::Row({ui::Caption("lblComissao", "Comissão"), ui::Chars(DBEdit1, 6),
                                ui::Caption("lblComissaoPerc", "%")}));
  pnlItemPedidoQtdeAuxiliar = new ui::Panel("pnlItemPedidoQtdeAuxiliar", g);
  DBEdit10 = Campo(ds_, "DBEdit10", "QUANTIDADE_AUXILIAR", pnlItemPedidoQtdeAuxiliar);
  ui::Lay(pnlItemPedidoQtdeAuxiliar,
          ui::Row({ui::Caption("lblQtdeAuxiliar", "Qtde. Auxiliar"), ui::Chars(DBEdit10, 10)}));
  // Holds the campaign code, its search button and its description. The panel is hidden at the end
  // of the constructor, and FormShow shows it when the item has a campaign.
  PnlItemPedidoCampanhaFIFO = new ui::Panel("PnlItemPedidoCampanhaFIFO", g);
  edtI_CamanhaFIFO = Campo(ds_, "edtI_CamanhaFIFO", "ID_CAMPANHA_FIFO", PnlItemPedidoCampanhaFIFO);
  B_Campanha = Lupa("B_Campanha", PnlItemPedidoCampanhaFIFO);
  ui::Lay(
      PnlItemPedidoCampanhaFIFO,
      ui::Row({ui::Caption("lblCampanha", "Campanha"), ui::Chars(edtI_CamanhaFIFO, 8), B_Campanha,
               ui::Grow(Texto(ds_, "lblDescricaoCampanha", "DESCRICAO_CAMPANHA",
                              PnlItemPedidoCampanhaFIFO))}));
  pnlProdutoCliente = new ui::Panel("pnlProdutoCliente", g);
  edtCodigoProdutoCliente =
      Campo(ds_, "edtCodigoProdutoCliente", "CODIGO_PRODUTO_CLIENTE", pnlProdutoCliente);
  edtItemPedidoCliente =
      Campo(ds_, "edtItemPedidoCliente", "CODIGO_ITEM_PEDIDO_CLIENTE", pnlProdutoCliente);
  ui::Lay(pnlProdutoCliente, ui::Row({ui::Caption("lblProdutoCliente", "Cód. Produto Cliente"),
                                      ui::Chars(edtCodigoProdutoCliente, 14),
                                      ui::Caption("lblItemPedidoCliente", "Item Pedido Cliente"),
                                      ui::Chars(edtItemPedidoCliente, 8)}));
  pnlTabelaPreco = new ui::Panel("pnlTabelaPreco", g);
  // This combo box is not bound to ds_, unlike the entry fields around it: a choice made here does
  // not reach the item row by data binding.
  cmbTabelaPreco = new ui::ComboBox("cmbTabelaPreco", pnlTabelaPreco);
  ui::Lay(pnlTabelaPreco, ui::Row({ui::Caption("lblTabelaPreco", "Tabela Preço"),
                                   ui::Grow(ui::Chars(cmbTabelaPreco, 30))}));
  // This box and the quota box below it stand in the same column of the layout. FormShow shows at
  // most one of them, depending on whether the order's category uses the sales quota.
  gbEstoqueVirtual = new ui::GroupBox("gbEstoqueVirtual", "Estoque Comercial", g);
  lblDisponivelCaixa = new ui::Label("lblDisponivelCaixa", "0,000", gbEstoqueVirtual);
  lblDisponivelPeso = new ui::Label("lblDisponivelPeso", "0,000", gbEstoqueVirtual);
  btnAtualizaEstoque = new ui::SpeedButton("btnAtualizaEstoque", "Atualizar", gbEstoqueVirtual);
  btnAtualizaEstoque->setToolTip("Atualizar Situação do Cliente");
  ui::Lay(
      gbEstoqueVirtual,
      ui::Column(
          {ui::Fields({{"lblVolumes", "Volumes", {ui::Chars(lblDisponivelCaixa, 12)}},
                       {"lblQuantidadeEstoque", "Quantidade", {ui::Chars(lblDisponivelPeso, 12)}}}),
           btnAtualizaEstoque}));
  gbEstoqueDisponibilidade =
      new ui::GroupBox("gbEstoqueDisponibilidade", "Estoque Vendas (Cota)", g);
  lblCotaCaixa = new ui::Label("lblCotaCaixa", "0,000", gbEstoqueDisponibilidade);
  lblCotaPeso = new ui::Label("lblCotaPeso", "0,000", gbEstoqueDisponibilidade);
  btnAtualizaCota = new ui::SpeedButton("btnAtualizaCota", "Atualizar", gbEstoqueDisponibilidade);
  btnAtualizaCota->setToolTip("Atualizar Situação do Cliente");
  ui::Lay(
      gbEstoqueDisponibilidade,
      ui::Column({ui::Fields({{"lblVolumesCota", "Volumes", {ui::Chars(lblCotaCaixa, 12)}},
                              {"lblQuantidadeCota", "Quantidade", {ui::Chars(lblCotaPeso, 12)}}}),
                  btnAtualizaCota}));
  // Stays hidden until FormShow has read the order's category and knows whether the quota applies.
  gbEstoqueDisponibilidade->hide();
  auto* esquerda = new QWidget(g);
  ui::Lay(esquerda,
          ui::Column(
              {ui::Fields({{"lblProduto",
                            "Produto",
                            {ui::Chars(Codigo_Produto, 10), B_Produto, ui::Grow(lblNomeProduto)}},
                           {"lblQuantidade",
                            "Quantidade",
                            {ui::Chars(DBEdit2, 12), pnlRefaturamento, lbDescMedia, lbMedia,
                             ui::Stretch()}},
                           {"lblValorUnitario",
                            "Valor Unitário",
                            {ui::Chars(DBEdit3, 12), ui::Grow(lb_descricao_preco)}},
                           {"lblDesconto",
                            "Desconto %",
                            {ui::Chars(DBEditDesconto, 6), pnlComissao, ui::Stretch()}},
                           {"lblValorTotal", "Valor Total", {ui::Chars(DBTextTotal, 14)}}}),
               pnlItemPedidoQtdeAuxiliar, PnlItemPedidoCampanhaFIFO, pnlProdutoCliente,
               pnlTabelaPreco, ui::Stretch()}));
  ui::Lay(
      g, ui::Column(
             {ui::Row({rgModoEmbarque, dbRgTipoUnidadeMedida, rgTipoVenda, ui::Stretch()}),
              ui::Row({ui::Grow(esquerda),
                       ui::Column({gbEstoqueVirtual, gbEstoqueDisponibilidade, ui::Stretch()})})}));

  // Tab goes from the product to its quantity and price; the shipping choices come after.
  ui::TabOrder({Codigo_Produto, DBEdit2, DBEdit3, DBEditDesconto});

  // --- Critério Expedição ---
  QWidget* c = TabCriterioExpedicao;
  chkPermiteCarregarProducaoDia =
      new ui::DBCheckBox("chkPermiteCarregarProducaoDia", "Permite Carregar Produção Dia", c);
  chkPermiteCarregarProducaoDia->SetDataSource(ds_);
  chkPermiteCarregarProducaoDia->SetDataField("PERMITE_CARREGAR_PRODUCAO_DIA");
  // Shown only to users whose FUNCIONARIO row has PERMITE_DESATIVAR_VALIDACAO equal to 1; FormShow
  // decides it.
  pnlDesativarContrato = new ui::Panel("pnlDesativarContrato", c);
  chkDesativarContrato = new ui::DBCheckBox(
      "chkDesativarContrato", "Desativar Validação da Ordem de Venda", pnlDesativarContrato);
  chkDesativarContrato->SetDataSource(ds_);
  chkDesativarContrato->SetDataField("DESATIVAR_CONTRATO");
  ui::Lay(pnlDesativarContrato, ui::Row({chkDesativarContrato}));
  edtOrdemVenda = Campo(ds_, "edtOrdemVenda", "ID_ORDEM_VENDA", c);
  B_OrdemVenda = Lupa("B_OrdemVenda", c);
  pnlDestinoAbate = new ui::Panel("pnlDestinoAbate", c);
  edtDestinoAbate = Campo(ds_, "edtDestinoAbate", "ID_DESTINO_ABATE", pnlDestinoAbate);
  B_DestinoAbate = Lupa("B_DestinoAbate", pnlDestinoAbate);
  ui::Lay(pnlDestinoAbate, ui::Row({ui::Caption("lblDestinoAbate", "Mercado Destino"),
                                    ui::Chars(edtDestinoAbate, 8), B_DestinoAbate,
                                    ui::Grow(Texto(ds_, "lblDescDestinoAbate",
                                                   "DESCRICAO_DESTINO_ABATE", pnlDestinoAbate))}));
  auto* gbFifo = new ui::GroupBox("gbFifoFefo", " FIFO / FEFO ", c);
  rbDataProducao = new ui::RadioButton("rbDataProducao", "Data de Produção", gbFifo);
  rbDataValidade = new ui::RadioButton("rbDataValidade", "Data de Validade", gbFifo);
  // Production date is the starting choice. setChecked does not emit `clicked`, and the handlers
  // are connected later anyway, so this does not trigger AjustaColunasCriterio.
  rbDataProducao->setChecked(true);
  ui::Lay(gbFifo, ui::Row({rbDataProducao, rbDataValidade}));
  DBGrid1 = new ui::DBGrid("DBGrid1", c);
  // This grid and those of the reservations and the export notes use data sources of this form,
  // not ds_: they list rows that belong to the item, whereas ds_ stands on the item itself.
  DBGrid1->SetDataSource(&DS_CriterioExpedicao);
  DBGrid1->SetColumns({Col("colDataInicial", "DATA_INICIAL", "Data Inicial", 90),
                       Col("colDataFinal", "DATA_FINAL", "Data Final", 90),
                       Col("colQuantidade", "QUANTIDADE", "Quantidade", 90, ",0.000")});
  auto criterio = [c](const char* nome, const char* texto, const char* dica) {
    auto* b = new ui::SpeedButton(nome, texto, c);
    b->setToolTip(QString::fromUtf8(dica));
    return b;
  };
  btnIncluiCriterio = criterio("btnIncluiCriterio", "+", "Inclui Itens Pedido");
  btnAlteraCriterio = criterio("btnAlteraCriterio", "...", "Altera Itens Pedido");
  btnExcluiCriterio = criterio("btnExcluiCriterio", "-", "Exclui Itens Pedido");
  gbReservas = new ui::GroupBox("gbReservas", " Reservas ", c);
  grdReservaPallet = new ui::DBGrid("grdReservaPallet", gbReservas);
  grdReservaPallet->SetDataSource(&DS_ReservaPallet);
  grdReservaPallet->SetColumns({Col("colPallet", "ID_PALLET", "Pallet", 60),
                                Col("colCamaraPallet", "CAMARA", "Câmara", 180),
                                Col("colEnderecoPallet", "ENDERECO", "Endereço", 110),
                                Col("colQtdePallet", "QUANTIDADE", "Qtde.", 50),
                                Col("colReserva", "QUANTIDADE_RESERVADA", "Reserva", 55)});
  grdReservaCaixa = new ui::DBGrid("grdReservaCaixa", gbReservas);
  grdReservaCaixa->SetDataSource(&DS_ReservaCaixa);
  grdReservaCaixa->SetColumns({Col("colCaixa", "ID_LOTE_ENTRADA", "Número Caixa", 100),
                               Col("colPalletCaixa", "ID_PALLET", "Pallet", 60),
                               Col("colCamaraCaixa", "CAMARA", "Câmara", 180),
                               Col("colEnderecoCaixa", "ENDERECO", "Endereço", 110)});
  // Differs from the lambda above in taking the parent, because these buttons go into two
  // different group boxes. The hints are UTF-8 literals with accents, hence fromUtf8.
  auto botao = [](const char* nome, const char* texto, const char* dica, QWidget* pai) {
    auto* b = new ui::SpeedButton(nome, texto, pai);
    b->setToolTip(QString::fromUtf8(dica));
    return b;
  };
  btnIncluiPallet = botao("btnIncluiPallet", "+ Pallet", "Inclui Itens Pedido", gbReservas);
  btnExcluiPallet = botao("btnExcluiPallet", "- Pallet", "Exclui Itens Pedido", gbReservas);
  btnIncluiCaixa = botao("btnIncluiCaixa", "+ Caixa", "Inclui Itens Pedido", gbReservas);
  btnExcluiCaixa = botao("btnExcluiCaixa", "- Caixa", "Exclui Itens Pedido", gbReservas);
  lblTotalItem = new ui::Label("lblTotalItem", "00", gbReservas);
  lblFaltam = new ui::Label("lblFaltam", "00", gbReservas);
  ui::Lay(gbReservas,
          ui::Column(
              {ui::Row({ui::Grow(grdReservaPallet),
                        ui::Column({btnIncluiPallet, btnExcluiPallet, ui::Stretch()})}),
               ui::Row({ui::Grow(grdReservaCaixa),
                        ui::Column({btnIncluiCaixa, btnExcluiCaixa, ui::Stretch()})}),
               ui::Row({ui::Caption("lblTotalItemLegenda", "Total do Ítem:"), lblTotalItem,
                        ui::Caption("lblFaltamLegenda", "Faltam:"), lblFaltam, ui::Stretch()})}));
  ui::Lay(
      c,
      ui::Column(
          {ui::Row({chkPermiteCarregarProducaoDia, pnlDesativarContrato, ui::Stretch()}),
           ui::Row({ui::Caption("lblOrdemVenda", "Ordem de Venda"), ui::Chars(edtOrdemVenda, 8),
                    B_OrdemVenda, ui::Grow(Texto(ds_, "lblDescOrdemVenda", "DESC_ORDEM_VENDA", c)),
                    pnlDestinoAbate}),
           ui::Row({ui::Column({gbFifo, ui::Grow(ui::Row(
                                            {ui::Grow(DBGrid1),
                                             ui::Column({btnIncluiCriterio, btnAlteraCriterio,
                                                         btnExcluiCriterio, ui::Stretch()})}))}),
                    ui::Grow(gbReservas)})}));

  // --- Critério Faturamento ---
  QWidget* f = TabCriterioFaturamento;
  edtProdutoFaturamento = Campo(ds_, "edtProdutoFaturamento", "CODIGO_PRODUTO_FATURAMENTO", f);
  B_ProdutoFaturamento = Lupa("B_ProdutoFaturamento", f);
  DBEdit6 = Campo(ds_, "DBEdit6", "UNIDADE_MEDIDA_FATURAMENTO", f);
  // Unit codes are entered in capitals: typing "kg" gives "KG", which is the value looked up in
  // the unit table.
  DBEdit6->SetCharCase(ui::CharCase::ecUpperCase);
  B_UnidadeFaturamento = Lupa("B_UnidadeFaturamento", f);
  edtQuantidadeFaturamento = Campo(ds_, "edtQuantidadeFaturamento", "QUANTIDADE_FATURAMENTO", f);
  edtValorUnitarioFaturamento =
      Campo(ds_, "edtValorUnitarioFaturamento", "VALOR_UNITARIO_FATURAMENTO", f);
  ui::Lay(
      f,
      ui::Column(
          {ui::Fields(
               {{"lblProdutoFaturamento",
                 "Produto Faturamento",
                 {ui::Chars(edtProdutoFaturamento, 10), B_ProdutoFaturamento,
                  ui::Grow(
                      Texto(ds_, "lblNomeProdutoFaturamento", "NOME_PRODUTO_FATURAMENTO", f))}},
                {"lblUnidadeFaturamento",
                 "Código Unidade Medida",
                 {ui::Chars(DBEdit6, 5), B_UnidadeFaturamento,
                  ui::Grow(Texto(ds_, "lblDescUnidadeFaturamento", "DESC_UNIDADE_MEDIDA_FAT", f))}},
                {"lblQuantidadeFaturamento",
                 "Quantidade Faturamento",
                 {ui::Chars(edtQuantidadeFaturamento, 12)}},
                {"lblValorUnitarioFaturamento",
                 "Valor Unitário Faturamento",
                 {ui::Chars(edtValorUnitarioFaturamento, 12)}},
                {"lblTotalFaturamento",
                 "Total Pedido",
                 {ui::Chars(Texto(ds_, "DBTextTotalFaturamento", "VALOR_TOTAL_FATURAMENTO", f),
                            14)}}}),
           ui::Stretch()}));

  // --- Observação, Exportação ---
  DBMemoObservacao = new ui::DBMemo("DBMemoObservacao", TabObservacao);
  DBMemoObservacao->SetDataSource(ds_);
  DBMemoObservacao->SetDataField("OBSERVACAO");
  ui::Lay(TabObservacao, ui::Column({ui::Grow(DBMemoObservacao)}));
  edtDrawnback = Campo(ds_, "edtDrawnback", "NUMERO_DRAWNBACK", TabExportacao);
  gbExportacaoIndireta = new ui::GroupBox(
      "gbExportacaoIndireta", "Nota Entrada Referenciada (Exportação Indireta)", TabExportacao);
  grdExportacao = new ui::DBGrid("grdExportacao", gbExportacaoIndireta);
  grdExportacao->SetDataSource(&DS_ItemPedidoExportacao);
  // Kept in a variable because Col has no parameters for a footer; the footer must be set before
  // the column is handed to SetColumns below. The footer adds up the exported quantity over the
  // listed notes.
  ui::GridColumn exportada =
      Col("colQtdExportada", "QUANTIDADE_EXPORTADA", "Qtd. Exportada", 110, "###,###0.000");
  exportada.Footer = ui::Summary::Sum;
  exportada.FooterFormat = " ,0.000;- ,0.000";
  grdExportacao->SetColumns({Col("colEspecie", "ESPECIE", "Espécie", 65),
                             Col("colSerie", "SERIE", "Série", 50),
                             Col("colDocumento", "NOTA_ENTRADA", "Documento", 90),
                             Col("colFornecedor", "FORNECEDOR", "Fornecedor", 260),
                             Col("colEmissao", "DATA_ENTRADA", "Emissão", 80),
                             Col("colQtdCompra", "QUANTIDADE", "Qtd. Compra", 100, "###,###0.000"),
                             exportada, Col("colNumeroRe", "NUMERO_RE", "Nro. RE", 120)});
  btnIncluiExportacao =
      botao("btnIncluiExportacao", "+", "Inclui Nota Referenciada", gbExportacaoIndireta);
  btnAlteraExportacao = botao("btnAlteraExportacao", "...", "Altera Nota Relacionada de exportação",
                              gbExportacaoIndireta);
  btnExcluiExportacao = botao("btnExcluiExportacao", "-", "Exclui Nota Relacionada de Exportação",
                              gbExportacaoIndireta);
  ui::Lay(gbExportacaoIndireta,
          ui::Row({ui::Grow(grdExportacao), ui::Column({btnIncluiExportacao, btnAlteraExportacao,
                                                        btnExcluiExportacao, ui::Stretch()})}));
  lblUnidadeExportacao = new ui::Label("lblUnidadeExportacao", "Quilos", TabExportacao);
  lblQuantidadeExportacao = new ui::Label("lblQuantidadeExportacao", "0", TabExportacao);
  ui::Lay(
      TabExportacao,
      ui::Column(
          {ui::Row({ui::Fields({{"lblDrawnback", "Drawnback", {ui::Chars(edtDrawnback, 20)}}}),
                    ui::Stretch(), lblUnidadeExportacao, ui::Chars(lblQuantidadeExportacao, 14)}),
           ui::Grow(gbExportacaoIndireta)}));
  ui::Lay(Client(), ui::Column({ui::Grow(PageControl1)}));

  // Data sets of the form.
  Q_CriterioExpedicao.SQL.SetText(
      "SELECT ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL, DATA_FINAL, "
      "QUANTIDADE, USUARIO_CRIACAO, AUTOMATICO, NUMERO_LOTE, CRITERIO FROM "
      "KAPRO_VEN.CRITERIO_EXPEDICAO WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO ORDER "
      "BY ID_CRITERIO_EXPEDICAO");
  // Posting a criterion only changes the cached rows; the database is changed through the three
  // statements of the update object when the updates are applied. The statements below must
  // therefore follow the column names of the SELECT, since their parameters are filled from the
  // row's fields.
  Q_CriterioExpedicao.SetCachedUpdates(true);
  Q_CriterioExpedicao.SetUpdateObject(&UPD_CriterioExpedicao);
  // AUTOMATICO is read by the SELECT but left out here and in the UPDATE, so editing a criterion
  // in this form does not write that column.
  UPD_CriterioExpedicao.InsertSQL.SetText(
      "INSERT INTO KAPRO_VEN.CRITERIO_EXPEDICAO (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, "
      "DATA_INICIAL, DATA_FINAL, QUANTIDADE, USUARIO_CRIACAO, NUMERO_LOTE, CRITERIO) VALUES "
      "(:ID_CRITERIO_EXPEDICAO, :SEQUENCIAL_ITEM_PEDIDO, :DATA_INICIAL, :DATA_FINAL, :QUANTIDADE, "
      ":USUARIO_CRIACAO, :NUMERO_LOTE, :CRITERIO)");
  // The :OLD_ parameter carries the key as it was read, so the row is found by its stored
  // identity. The link to the item is not among the updated columns.
  UPD_CriterioExpedicao.ModifySQL.SetText(
      "UPDATE KAPRO_VEN.CRITERIO_EXPEDICAO SET DATA_INICIAL = :DATA_INICIAL, DATA_FINAL = "
      ":DATA_FINAL, QUANTIDADE = :QUANTIDADE, USUARIO_CRIACAO = :USUARIO_CRIACAO, NUMERO_LOTE = "
      ":NUMERO_LOTE, CRITERIO = :CRITERIO WHERE ID_CRITERIO_EXPEDICAO = "
      ":OLD_ID_CRITERIO_EXPEDICAO");
  UPD_CriterioExpedicao.DeleteSQL.SetText(
      "DELETE FROM KAPRO_VEN.CRITERIO_EXPEDICAO WHERE ID_CRITERIO_EXPEDICAO = "
      ":OLD_ID_CRITERIO_EXPEDICAO");
  // Runs as soon as a criterion is inserted, before the user fills it in. The key comes from the
  // sequence at this moment, so a cancelled insert leaves a gap in the numbers, which does no
  // harm. The item's key is copied in because the SELECT filters on it; without it the row would
  // not be found again for this item.
  Q_CriterioExpedicao.AfterInsert = [this](data::DataSet&) {
    Q_CriterioExpedicao.FieldByName("ID_CRITERIO_EXPEDICAO")
        .SetValue(Variant(ProximoSequencial(conn_, "KAPRO_VEN.SQ_CRITERIO_EXPEDICAO")));
    Q_CriterioExpedicao.FieldByName("SEQUENCIAL_ITEM_PEDIDO")
        .SetValue(Item("SEQUENCIAL_ITEM_PEDIDO"));
  };
  // The checks run before the row is accepted into the cache, so a refusal raised there stops the
  // post.
  Q_CriterioExpedicao.BeforePost = [this](data::DataSet&) { Q_CriterioExpedicaoBeforePost(); };
  // Adjusted after a post and, on the next line, after a delete as well, because both change the
  // set of criteria the adjustment depends on.
  Q_CriterioExpedicao.AfterPost = [this](data::DataSet&) { AjustaCriterioFIFO(); };
  Q_CriterioExpedicao.AfterDelete = [this](data::DataSet&) { AjustaCriterioFIFO(); };
  Q_ItemPedidoExportacao.SetCachedUpdates(true);
  Q_ItemPedidoExportacao.SetUpdateObject(&UPD_ItemPedidoExportacao);
  // Writes just the columns of the reference's own table. The note number, series, date, supplier
  // and purchased quantity in the grid come from joins in the SELECT and are there for display.
  UPD_ItemPedidoExportacao.InsertSQL.SetText(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES "
      "(:ID_ITEM_PEDIDO_EXPORTACAO, :SEQUENCIAL_ITEM, :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL, "
      ":QUANTIDADE_EXPORTADA, :NUMERO_RE)");
  // Another note, quantity or RE number may be given to a reference, but its item and its material
  // stay as they were inserted.
  UPD_ItemPedidoExportacao.ModifySQL.SetText(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO SET SEQUENCIAL_NOTA_ENTRADA = "
      ":SEQUENCIAL_NOTA_ENTRADA, QUANTIDADE_EXPORTADA = :QUANTIDADE_EXPORTADA, NUMERO_RE = "
      ":NUMERO_RE WHERE ID_ITEM_PEDIDO_EXPORTACAO = :OLD_ID_ITEM_PEDIDO_EXPORTACAO");
  UPD_ItemPedidoExportacao.DeleteSQL.SetText(
      "DELETE FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE ID_ITEM_PEDIDO_EXPORTACAO = "
      ":OLD_ID_ITEM_PEDIDO_EXPORTACAO");
  // Fills the key, the item and the material as soon as a reference is inserted. The material has
  // to be there because the SELECT matches it against the lines of the entry note to find the
  // purchased quantity.
  Q_ItemPedidoExportacao.AfterInsert = [this](data::DataSet&) {
    data::Query& q = Q_ItemPedidoExportacao;
    q.FieldByName("ID_ITEM_PEDIDO_EXPORTACAO")
        .SetValue(Variant(ProximoSequencial(conn_, "KAPRO_VEN.SQ_ITEM_PEDIDO_EXPORTACAO")));
    q.FieldByName("SEQUENCIAL_ITEM").SetValue(Item("SEQUENCIAL_ITEM_PEDIDO"));
    // Looks the material up through the item's product code, so the item needs its product before
    // a reference is added. With an empty code the condition `= NULL` matches no row and no
    // material is found.
    q.FieldByName("CODIGO_MATERIAL")
        .SetValue(conn_.SelectValue(
            "SELECT CODIGO_MATERIAL FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :C",
            {Item("CODIGO_PRODUTO")}));
  };
  Q_ItemPedidoExportacao.BeforePost = [this](data::DataSet&) {
    Q_ItemPedidoExportacaoBeforePost();
  };
  // Only the text is assigned here. The queries are opened once there is an item to give their
  // parameters a value.
  Q_ReservaPallet.SQL.SetText(kSqlReservaPallet);
  Q_ReservaCaixa.SQL.SetText(kSqlReservaCaixa);
  // How the version test in this SQL works out: with no configuration row MAX gives null, NVL
  // turns it into 1 and the first branch answers. Version 2 empties the first branch and lets the
  // second answer. A new version number, say 3, would fall into the first branch because it tests
  // `<> 2`. :DATA_EMBARQUE is used by the second branch alone.
  Q_Estoque_venda.SQL.SetText(kSqlEstoque);
  // The quota function returns volumes; the weight is those volumes times the product's net
  // weight. With 12 volumes of 2.5 the box shows 12 and 30, and a product without a net weight
  // shows 0 as its weight.
  Q_Disponibilidade.SQL.SetText(kSqlDisponibilidade);
  // The purchased quantity is the sum over the note's lines of the same material: lines of 100 and
  // 50 give 150. As the note and supplier are outer-joined, a reference whose note is not found is
  // still listed; its supplier text is then just "-", since Oracle treats null as empty when
  // joining strings.
  Q_ItemPedidoExportacao.SQL.SetText(
      "SELECT E.ID_ITEM_PEDIDO_EXPORTACAO, E.SEQUENCIAL_ITEM, E.SEQUENCIAL_NOTA_ENTRADA, "
      "E.CODIGO_MATERIAL, E.QUANTIDADE_EXPORTADA, E.NUMERO_RE, NE.NOTA_ENTRADA, NE.ESPECIE, "
      "NE.SERIE, NE.DATA_ENTRADA, NE.CODIGO_FORNECEDOR || '-' || FO.RAZAO_SOCIAL FORNECEDOR, "
      "(SELECT SUM(IE.QUANTIDADE) FROM KAPRO_MAT.ITEM_ENTRADA IE WHERE "
      "IE.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA AND IE.CODIGO_MATERIAL = "
      "E.CODIGO_MATERIAL) QUANTIDADE FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO E LEFT JOIN "
      "KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA LEFT "
      "JOIN KAPRO_MAT.FORNECEDOR FO ON FO.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR WHERE "
      "E.SEQUENCIAL_ITEM = :SEQUENCIAL_ITEM ORDER BY E.ID_ITEM_PEDIDO_EXPORTACAO");

  // The item's code fields and the tables that hold their codes: each exit refuses an unknown
  // code in its own words, and the save refuses it as well (the item's own rules refuse a
  // product no line of the agent holds).
  const char* const codigos[][4] = {
      {"ID_CAMPANHA_FIFO", "Campanha", "KAPRO_VEN.CAMPANHA_FIFO", "ID_CAMPANHA_FIFO"},
      {"ID_DESTINO_ABATE", "Mercado Destino", "KAPRO_PEC.DESTINO_ABATE", "ID_DESTINO_ABATE"},
      {"ID_ORDEM_VENDA", "Ordem de Venda", "KAPRO_VEN.ORDEM_VENDA", "ID_ORDEM_VENDA"},
      {"CODIGO_PRODUTO_FATURAMENTO", "Produto Faturamento", "KAPRO_VEN.PRODUTO", "CODIGO_PRODUTO"},
      {"UNIDADE_MEDIDA_FATURAMENTO", "Código Unidade Medida", "KAPRO_MAT.UNIDADE_MEDIDA",
       "CODIGO_UNIDADE_MEDIDA"},
  };
  // In each row of the table, the first name is the item's column, the second the wording for the
  // user, and the last two the table and key column searched. The billing product shows why both
  // columns are needed: CODIGO_PRODUTO_FATURAMENTO of the item is looked up as CODIGO_PRODUTO.
  for (const auto& c : codigos)
    DeclaraCodigoNaGravacao(conn_, *ds_->GetDataSet(), c[0], c[1], c[2], c[3]);

  // Handlers.
  new AoEntrar(Codigo_Produto, [this] {
    // Remembers the product as it was before the user types over it. It is read again on each
    // entry, since the item may have received another product since FormShow first set it.
    Old_produto = Txt(Item("CODIGO_PRODUTO"));
    DBEdit3->setEnabled(true);
  });
  Codigo_Produto->OnExit = [this] { RunAction([this] { Codigo_ProdutoExit(); }); };
  // Setting `key` to 0 marks the key as used, so the edit does not handle it as well. F3 opens the
  // product search. Enter on an empty product means there is nothing more to add and leaves
  // through B_SairClick, which also drops the pending changes of the item.
  Codigo_Produto->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) {
      key = 0;
      RunAction([this] { B_ProdutoClick(); });
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Codigo_Produto->Text().empty()) {
      key = 0;
      B_SairClick();
    }
  };
  B_Produto->OnClick = [this] { RunAction([this] { B_ProdutoClick(); }); };
  // The quantity, the shipped units and the auxiliary quantity share one entry and one exit
  // handler. A change in DBEdit2Enter or DBEdit2Exit affects all three, so neither may assume
  // which of them has the focus.
  new AoEntrar(DBEdit2, [this] { DBEdit2Enter(); });
  DBEdit2->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  new AoEntrar(edtQtdeExpedido, [this] { DBEdit2Enter(); });
  edtQtdeExpedido->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  new AoEntrar(DBEdit10, [this] { DBEdit2Enter(); });
  DBEdit10->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  DBEdit3->OnExit = [this] { RunAction([this] { DBEdit3Exit(); }); };
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  // A discount needs no lookup or check of its own here; leaving the field simply recomputes the
  // total.
  DBEditDesconto->OnExit = [this] { RunAction([this] { Valor_Total(); }); };
  dbRgTipoUnidadeMedida->OnClick = [this] { dbRgTipoUnidadeMedidaClick(); };
  rgModoEmbarque->OnClick = [this] { rgModoEmbarqueClick(); };
  edtI_CamanhaFIFO->OnExit = [this] { RunAction([this] { edtI_CamanhaFIFOExit(); }); };
  B_Campanha->OnClick = [this] { RunAction([this] { B_CampanhaClick(); }); };
  btnAtualizaEstoque->OnClick = [this] { RunAction([this] { btnAtualizaEstoqueClick(); }); };
  btnAtualizaCota->OnClick = [this] { RunAction([this] { btnAtualizaCotaClick(); }); };
  edtProdutoFaturamento->OnExit = [this] { RunAction([this] { edtProdutoFaturamentoExit(); }); };
  DBEdit6->OnExit = [this] { RunAction([this] { DBEdit6Exit(); }); };
  B_UnidadeFaturamento->OnClick = [this] { RunAction([this] { B_UnidadeFaturamentoClick(); }); };
  B_ProdutoFaturamento->OnClick = [this] { RunAction([this] { B_ProdutoFaturamentoClick(); }); };
  // The billing value depends on quantity and unit price, so leaving either field recomputes it.
  edtQuantidadeFaturamento->OnExit = [this] { CalculaValorFaturamento(); };
  edtValorUnitarioFaturamento->OnExit = [this] { CalculaValorFaturamento(); };
  edtDestinoAbate->OnExit = [this] { RunAction([this] { edtDestinoAbateExit(); }); };
  edtOrdemVenda->OnExit = [this] { RunAction([this] { edtOrdemVendaExit(); }); };
  B_OrdemVenda->OnClick = [this] { RunAction([this] { B_OrdemVendaClick(); }); };
  B_DestinoAbate->OnClick = [this] { RunAction([this] { B_DestinoAbateClick(); }); };
  // F3 opens the search while its button is enabled.
  for (auto [edit, botao] :
       {std::pair{edtOrdemVenda, B_OrdemVenda}, std::pair{edtDestinoAbate, B_DestinoAbate},
        std::pair{edtProdutoFaturamento, B_ProdutoFaturamento},
        std::pair{DBEdit6, B_UnidadeFaturamento}, std::pair{edtI_CamanhaFIFO, B_Campanha}})
    edit->OnKeyDown = [botao](int& key, int) {
      // The button's state is tested when the key is pressed, not when the handler is wired,
      // because FormShow enables and disables these buttons item by item. Going through Click
      // gives the key and the mouse the same path. The product field is not in this list because
      // it also has the rule for Enter.
      if (key == Qt::Key_F3 && botao->isEnabled()) {
        key = 0;
        botao->Click();
      }
    };
  btnIncluiCriterio->OnClick = [this] { RunAction([this] { btnIncluiCriterioClick(); }); };
  btnAlteraCriterio->OnClick = [this] { RunAction([this] { btnAlteraCriterioClick(); }); };
  btnExcluiCriterio->OnClick = [this] { RunAction([this] { btnExcluiCriterioClick(); }); };
  // A double click on a criterion is the same as the change button. FormShow disables the grid
  // together with that button, so a shipped item cannot be changed this way either.
  DBGrid1->OnDblClick = [this] { RunAction([this] { btnAlteraCriterioClick(); }); };
  for (ui::RadioButton* r : {rbDataProducao, rbDataValidade})
    QObject::connect(r, &QRadioButton::clicked, this, [this] { AjustaColunasCriterio(); });
  // `clicked` is emitted for the user's own clicks and not when the data binding or code changes
  // the box, so moving to another item does not run this handler.
  QObject::connect(chkDesativarContrato, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { chkDesativarContratoClick(); }); });
  btnIncluiPallet->OnClick = [this] { RunAction([this] { btnIncluiPalletClick(); }); };
  btnIncluiCaixa->OnClick = [this] { RunAction([this] { btnIncluiCaixaClick(); }); };
  btnExcluiPallet->OnClick = [this] { RunAction([this] { btnExcluiPalletClick(); }); };
  btnExcluiCaixa->OnClick = [this] { RunAction([this] { btnExcluiCaixaClick(); }); };
  btnIncluiExportacao->OnClick = [this] { RunAction([this] { btnIncluiExportacaoClick(); }); };
  btnAlteraExportacao->OnClick = [this] { RunAction([this] { btnAlteraExportacaoClick(); }); };
  btnExcluiExportacao->OnClick = [this] { RunAction([this] { btnExcluiExportacaoClick(); }); };
  // Runs on each change of page, not just when "Exportação" is opened, so the method must be cheap
  // and must cope with an item that has no export data. It can also run from inside FormShow, when
  // that brings "Geral" back to the front.
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this,
                   [this] { RunAction([this] { AtualizaQuantidadeExportacao(); }); });
  // The export dialog is created once and kept for the life of the form, after the query it edits
  // has been set up. The criterion dialog, by contrast, is created by whoever opens it.
  F_DigitacaoPedidoDetalheProdutoExportacao.reset(
      ui::CreateForm<TF_DigitacaoPedidoDetalheProdutoExportacao>(*this));
  PnlItemPedidoCampanhaFIFO->hide();
  resize(940, 560);
}

// The order matters: the global pointer is withdrawn first, then the export dialog goes, and the
// form's own controls are destroyed last. Doing this here, in the destructor body, ends the
// controls while the queries and data sources they observe still exist, since members are
// destroyed after the body.
TF_DigitacaoPedidoDetalheProduto::~TF_DigitacaoPedidoDetalheProduto() {
  if (F_DigitacaoPedidoDetalheProduto == this) F_DigitacaoPedidoDetalheProduto = nullptr;
  // Its controls observe this form's references.
  F_DigitacaoPedidoDetalheProdutoExportacao.reset();
  DestroyControls();
}

// --- Access to the order and the item -------------------------------------------------------

Variant TF_DigitacaoPedidoDetalheProduto::Pedido(const char* campo) {
  // Columns the order's query does not carry (shipping date, shipping-mode lock) count as
  // empty.
  data::Field* f = pedido_.Q_Pedido.FindField(campo);
  return f == nullptr ? Variant::Null() : f->Value();
}

// Reads the current row of the order's items, including values typed but not yet saved. A column
// that is not in the query gives Null instead of an error, so a misspelt name shows up as an empty
// value and nothing else.
Variant TF_DigitacaoPedidoDetalheProduto::Item(const char* campo) {
  data::Field* f = pedido_.Q_Item_Pedido.FindField(campo);
  return f == nullptr ? Variant::Null() : f->Value();
}

// Writes one column of the item and first puts the row into Edit if it is only being browsed. A
// row in Insert must be left as it is, because it is already open for writing. Unlike Item, this
// uses FieldByName, so the column has to exist in the query.
void TF_DigitacaoPedidoDetalheProduto::PoeItem(const char* campo, const Variant& valor) {
  data::Query& it = pedido_.Q_Item_Pedido;
  if (it.State() != data::DataSetState::Insert && it.State() != data::DataSetState::Edit) it.Edit();
  it.FieldByName(campo).SetValue(valor);
}

// New or stored item is told from the state of the data set, so the answer changes once the row is
// posted. FormShow therefore takes it once at the start and uses that copy throughout.
bool TF_DigitacaoPedidoDetalheProduto::Inserindo() {
  return pedido_.Q_Item_Pedido.State() == data::DataSetState::Insert;
}

// Accepts the current code and the older one: "U" and "UN" mean units. Anything else, including an
// item whose measure is still empty, counts as not in units, which is why FormShow asks for a new
// item separately where it must be treated as units.
bool TF_DigitacaoPedidoDetalheProduto::Unidade() {
  const std::string t = Txt(Item("TIPO_UNIDADE_MEDIDA"));
  return t == "U" || t == "UN";
}

double TF_DigitacaoPedidoDetalheProduto::Parametro(const char* campo) {
  return pedido_.Parametro(campo);
}

// The order was reached from the list whose origin is "BO". FormShow and AplicaPermissaoAlteracao
// use this for the rules on rebilled orders.
bool TF_DigitacaoPedidoDetalheProduto::Refaturamento() {
  return pedido_.Lista().origem == "BO";
}

// Adds the connection and this form as the owner to the shared search, so the click handlers pass
// only what differs: the SQL, the columns, the operator and the title.
Variant TF_DigitacaoPedidoDetalheProduto::Pesquisa(const std::string& sql, int resultado,
                                                   int coluna, int operador, bool barra,
                                                   const std::string& titulo) {
  return tela_pedido::Pesquisa(conn_, this, sql, resultado, coluna, operador, barra, titulo);
}

// Users type CODIGO_PRODUTO, while the reservation and quota queries work with SEQUENCIAL_PRODUTO;
// this turns the first into the second with a query on each call.
double TF_DigitacaoPedidoDetalheProduto::RetornaSequencialProduto(double ACod) {
  return Num(conn_.SelectValue(
      "SELECT SEQUENCIAL_PRODUTO FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :C",
      {Variant(ACod)}));
}

// --- Show ------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::FormShow() {
  // The base class goes first, and the steps below adjust what it prepared. This method runs for
  // the first item and again after each successful "B_Novo", so a value left from the previous
  // item must be overwritten here. Several steps set the same control; the later one wins, so
  // their order is part of the rules.
  TF_DetailGrid5::FormShow();
  const bool novo = Inserindo();
  // The format is set only if the column is in the query; FindField gives null otherwise.
  if (data::Field* f = pedido_.Q_Item_Pedido.FindField("QUANTIDADE"))
    f->DisplayFormat = "###,###,##0.000";
  simplificada_ = Parametro("EXPEDICAO_MANUAL_SIMPLIFICADA") == 1;
  // 1. Sale type only where production to order is used.
  const bool encomenda = Parametro("UTILIZA_PRODUCAO_ENCOMENDA") == 1;
  rgTipoVenda->setVisible(encomenda);
  // 2-3. The item's own price table.
  vMultiTabelaAppPedido = Num(LeConfiguracao(conn_, "MULTI_TABELA_APP_PEDIDO")) == 1;
  pnlTabelaPreco->setVisible(vMultiTabelaAppPedido);
  // The order's price table is the default, and the item's own table replaces it only with the
  // multi-table setting on. With order table 10 and item table 25 the result is 25; with the
  // setting off, or with no table on the item, it is 10. AlteraPreco below is worked out from this
  // result, so it must come later.
  vSequencialTabelaPreco = Num(Pedido("SEQUENCIAL_TABELA_PRECO"));
  if (vMultiTabelaAppPedido && !Item("SEQUENCIAL_TABELA_PRECO").IsNullOrEmpty())
    vSequencialTabelaPreco = Num(Item("SEQUENCIAL_TABELA_PRECO"));
  // 4. Default warehouse.
  Codigo_Almoxarifado = Num(conn_.SelectValue(
      "SELECT P.ALMOXARIFADO_PADRAO FROM KAPRO_VEN.PARAMETROS P JOIN KAPRO_MAT.ALMOXARIFADO A "
      "ON A.CODIGO_ALMOXARIFADO = P.ALMOXARIFADO_PADRAO WHERE P.CODIGO_EMPRESA = :E",
      {Pedido("CODIGO_EMPRESA")}));
  // 5-7.
  Old_produto = Txt(Item("CODIGO_PRODUTO"));
  sequencial_produto = Num(Item("SEQUENCIAL_PRODUTO"));
  // Brings the first page back, which matters after "B_Novo" was used from another page, and sets
  // the starting point for callers that then pick a page themselves.
  PageControl1->SetActivePage(TabGeral);
  AlteraPreco = item::PermiteAlterarPreco(conn_, Variant(vSequencialTabelaPreco));
  // 8. Legacy measures, the same measure in its stored code: not a change of the item.
  const std::string medida = Txt(Item("TIPO_UNIDADE_MEDIDA"));
  // The radio group knows only "U" and "P", so an old "UN" or "KG" would select neither button.
  // "UN" becomes "U" and "KG" becomes "P". The row must be in Edit before the field can be
  // written.
  if (!novo && (medida == "UN" || medida == "KG")) {
    data::Query& it = pedido_.Q_Item_Pedido;
    if (it.State() != data::DataSetState::Edit) it.Edit();
    it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsRead(Variant(medida == "UN" ? "U" : "P"));
  }
  // 9.
  AtualizaPesoMedio();
  // 10. Rights from the order's state.
  const bool fechado =
      Num(Pedido("FECHADO")) == 1 || !Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty();
  // An order counts as rebilled if it was opened from the rebilling list or if it appears in the
  // returns table as a rebilled order. The query is not run when the first test already says yes.
  const bool refaturado =
      Refaturamento() ||
      !conn_
           .SelectValue(
               "SELECT 1 FROM KAPRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO R JOIN "
               "KAPRO_VEN.DEVOLUCAO_PEDIDO D ON D.ID_DEVOLUCAO_PEDIDO = R.ID_DEVOLUCAO_PEDIDO "
               "WHERE R.SEQUENCIAL_PEDIDO = :P",
               {Pedido("SEQUENCIAL_PEDIDO")})
           .IsNullOrEmpty();
  // A closed order is tested first, so an order that is both closed and rebilled gets the stricter
  // treatment, with quantity and price locked. In a rebilled order the quantity can still change,
  // unless the item itself locks it.
  if (fechado) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             Codigo_Produto, B_Produto, dbRgTipoUnidadeMedida, rgModoEmbarque, DBEdit2, DBEdit3})
      w->setEnabled(false);
    pnlRefaturamento->hide();
  } else if (refaturado) {
    for (QWidget* w : std::initializer_list<QWidget*>{Codigo_Produto, B_Produto,
                                                      dbRgTipoUnidadeMedida, rgModoEmbarque})
      w->setEnabled(false);
    // For an item measured in weight the main quantity is in quilos, so the units shipped need
    // their own field beside it. An item measured in units has that number in the main quantity
    // already.
    pnlRefaturamento->setVisible(!Unidade());
    const bool trava = Num(Item("TRAVA_QTDE_ITEM_REFATURADO")) == 1;
    DBEdit2->setEnabled(!trava);
    edtQtdeExpedido->setEnabled(!trava);
  } else {
    for (QWidget* w :
         std::initializer_list<QWidget*>{Codigo_Produto, B_Produto, dbRgTipoUnidadeMedida, DBEdit2})
      w->setEnabled(true);
    rgModoEmbarque->setEnabled(!simplificada_);
    pnlRefaturamento->hide();
  }
  // 11-12. Commission.
  if (!novo) Quantidade = Num(Item("QUANTIDADE"));
  // Hidden first and shown again further down only if the conditions hold, so that a panel shown
  // for the previous item does not stay.
  pnlComissao->hide();
  auto usuario = conn_.Prepare(
      "SELECT NVL(PERMITE_VISUALIZAR_COMISSAO, 0), MODO_ALTERACAO_COMISSAO, "
      "NVL(PERMITE_DESATIVAR_VALIDACAO, 0), NVL(VISUALIZA_CRITERIO_EXPEDICAO, 0) FROM "
      "KAPRO_RH.FUNCIONARIO WHERE UPPER(USERNAME) = UPPER(USER)");
  // Finds the employee by the database login, ignoring case. No matching row is a valid case: the
  // rights were set to false just above and stay so. The first, third and fourth columns have NVL
  // and can be read as numbers, whereas the commission mode may be null and is kept as a Variant
  // for that reason.
  usuario->Execute();
  bool desativa = false, criterio = false;
  visualizaComissao_ = false;
  modoComissao_ = Variant::Null();
  if (usuario->Next()) {
    visualizaComissao_ = usuario->AsFloat(0) == 1;
    modoComissao_ = usuario->Value(1);
    desativa = usuario->AsFloat(2) == 1;
    criterio = usuario->AsFloat(3) == 1;
  }
  usuario->Close();
  // The reference commission of a stored item is its own.
  OldComissao = Num(Item("COMISSAO"));
  // The commission needs three things together: a stored item, the user's right to see it, and the
  // company parameter that allows it to be changed on the item.
  if (!novo && visualizaComissao_ && Parametro("ALTERA_COMISSAO_ITEM_PEDIDO") == 1)
    pnlComissao->show();
  // 13-15. Panels and tabs by the user's rights and the company.
  pnlDesativarContrato->setVisible(desativa);
  // Hiding a tab does not renumber the others, so page numbers stay valid for callers that select
  // a page by index.
  PageControl1->setTabVisible(PageControl1->indexOf(TabCriterioExpedicao), criterio);
  AtualizaCriteriosExpedicao();
  AtualizaDadosReserva();
  situacao_alteracao = 0;
  vVisualizaCriterioFat = static_cast<int>(Parametro("HABILITA_CRITERIO_FATURAMENTO"));
  PageControl1->setTabVisible(PageControl1->indexOf(TabCriterioFaturamento),
                              vVisualizaCriterioFat == 1);
  // 16.
  lb_descricao_preco->clear();
  // The condition reads as (novo || Unidade()): a new item starts in "UN" even though its measure
  // may be empty, a stored "U" also gives "UN", and a stored "P" gives "KG".
  vUnidadeMedida = novo || Unidade() ? "UN" : "KG";
  // 17. Stock box.
  const bool caixas = novo || Txt(Item("MODO_EMBARQUE")) == "L";
  usaCota_ = Num(conn_.SelectValue("SELECT UTILIZA_COTA_ESTOQUE FROM KAPRO_VEN.CATEGORIA_PEDIDO "
                                   "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                                   {Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")})) == 1;
  // The two conditions exclude each other, so the sales stock and the quota are not shown at the
  // same time.
  gbEstoqueVirtual->setVisible(caixas && !usaCota_);
  gbEstoqueDisponibilidade->setVisible(caixas && usaCota_);
  // 6. The sales quota.
  Q_Disponibilidade.Close();
  // Zeroed before the quota is read, so that a new item does not keep the figures of the item
  // saved just before it.
  lblCotaCaixa->setText("0,000");
  lblCotaPeso->setText("0,000");
  if (!novo) AbreCota();
  // A stored item gets its stock figures at once; a new one has no product to ask about yet and
  // shows zeros until one is entered.
  Q_Estoque_venda.Close();
  if (!novo)
    Estoque_Vendas(Item("CODIGO_PRODUTO"));
  else {
    lblDisponivelCaixa->setText("0,000");
    lblDisponivelPeso->setText("0,000");
  }
  // 18-20.
  pnlDestinoAbate->setVisible(Txt(Item("TIPO_CLASSIFICACAO")) == "CCO");
  // Product and measure can be chosen only while the item is new. This comes after the branches on
  // the order's state and decides for these controls whatever those branches set.
  for (QWidget* w : std::initializer_list<QWidget*>{rgModoEmbarque, dbRgTipoUnidadeMedida,
                                                    Codigo_Produto, B_Produto})
    w->setEnabled(novo);
  if (novo && simplificada_) rgModoEmbarque->setEnabled(false);
  // Once part of the item has been shipped, the criteria and the sales order link that governed
  // the shipping are locked. For an item with nothing shipped the controls are enabled again,
  // which undoes a lock left by a previous item.
  const bool expedido = Num(Item("EXPEDIDO")) > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{
           chkPermiteCarregarProducaoDia, chkDesativarContrato, edtOrdemVenda, B_OrdemVenda,
           edtDestinoAbate, B_DestinoAbate, DBGrid1, btnIncluiCriterio, btnAlteraCriterio,
           btnExcluiCriterio})
    w->setEnabled(!expedido);
  // 21.
  Gravou = false;
  // The customer's item codes and the auxiliary quantity where the order's saving asks them.
  pnlProdutoCliente->setVisible(ExigePedidoCompraXML(conn_, Pedido("CODIGO_CLIENTE")));
  // The auxiliary quantity is asked for only with manual shipping ("B") and only where the order's
  // billing calculation and category demand it. The second test is skipped when the first fails.
  pnlItemPedidoQtdeAuxiliar->setVisible(
      Txt(Item("MODO_EMBARQUE")) == "B" &&
      ExigeQuantidadeAuxiliar(conn_, pedido_.vCalculoFaturamento,
                              Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")));
  // 22.
  AplicaPermissaoAlteracao();
  ConfiguraExportacao();
  // 23. A FIFO campaign fixes the price.
  if (Num(Item("ID_CAMPANHA_FIFO")) > 0) {
    edtI_CamanhaFIFO->setEnabled(false);
    B_Campanha->setEnabled(false);
    DBEdit3->setEnabled(false);
    if (Num(Pedido("FECHADO")) == 1) DBEdit2->setEnabled(false);
    PnlItemPedidoCampanhaFIFO->show();
  } else {
    PnlItemPedidoCampanhaFIFO->hide();
  }
  // 24.
  AjustaFormaExpedicao();
  // A stored item starts at its quantity, since the product cannot be changed, and a new item
  // starts at the product. If the wanted field is disabled the focus is left where it is, as a
  // disabled control would not take it.
  if (!novo && DBEdit2->isEnabled())
    DBEdit2->setFocus();
  else if (novo && Codigo_Produto->isEnabled())
    Codigo_Produto->setFocus();
}

// In a rebilling that is not yet billed, the items may be saved but no new one added, whatever
// alterarPedido says. In the other cases both commands and the three listed pages follow
// alterarPedido. "Geral" and "Exportação" are not in that list; their controls are governed one by
// one.
void TF_DigitacaoPedidoDetalheProduto::AplicaPermissaoAlteracao() {
  if (Refaturamento() && Txt(Pedido("SITUACAO_PED")) != "Faturado") {
    B_Novo->setEnabled(false);
    B_Grava->setEnabled(true);
  } else {
    const bool altera = pedido_.alterarPedido();
    for (QWidget* w : std::initializer_list<QWidget*>{TabCriterioExpedicao, TabCriterioFaturamento,
                                                      TabObservacao})
      w->setEnabled(altera);
    B_Novo->setEnabled(altera);
    B_Grava->setEnabled(altera);
  }
  // Leaving stays possible even when the order cannot be changed.
  B_Sair->setEnabled(true);
  // isVisibleTo asks whether the panel would be seen if the order form were on screen. Plain
  // isVisible would answer false when that form itself is not shown, as happens when it is only
  // prepared by calling its FormShow.
  if (pedido_.pnlNotaDevolucao->isVisibleTo(&pedido_)) rgModoEmbarque->setEnabled(false);
}

// The company parameter decides which rule applies. At 1, the user needs a row in
// USUARIO_FORMA_EXPEDICAO for the order's company; the order's own lock is then not looked at.
// Otherwise that lock alone decides, with 0 meaning free.
bool TF_DigitacaoPedidoDetalheProduto::PermiteAlterarFormaExpedicao() {
  if (Parametro("BLOQUEIA_FORMA_EXPEDICAO") == 1)
    return !conn_
                .SelectValue(
                    "SELECT 1 FROM KAPRO_VEN.USUARIO_FORMA_EXPEDICAO WHERE CODIGO_EMPRESA = :E "
                    "AND UPPER(USUARIO) = UPPER(USER)",
                    {Pedido("CODIGO_EMPRESA")})
                .IsNullOrEmpty();
  return Num(Pedido("BLOQUEIA_FORMA_EXPEDICAO")) == 0;
}

// The shipping mode may be changed only if three things hold: no simplified manual shipping,
// permission from the rule above, and no indirect export. One failing condition is enough to lock
// the group.
void TF_DigitacaoPedidoDetalheProduto::AjustaFormaExpedicao() {
  rgModoEmbarque->setEnabled(!simplificada_ && PermiteAlterarFormaExpedicao() &&
                             !exportacaoIndireta_);
}

// --- Commands --------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::B_NovoClick() {
  // Without a product there is nothing to save, so the command only returns the user to the
  // product field.
  if (Codigo_Produto->Text().empty()) {
    Codigo_Produto->setFocus();
    return;
  }
  // Checked outside the try block: if it refuses, the save has not begun and Gravou is left as it
  // was.
  validaQuantidadeExpIndireta();
  Codigo_Produto->setEnabled(true);
  Valor_Total();
  if (Num(Item("ID_CAMPANHA_FIFO")) == 0) PnlItemPedidoCampanhaFIFO->hide();
  try {
    ExecutaOnExit();
    // The sequence matters: the item is saved, then Novo starts the next one, and only then may
    // FormShow run, because it looks at the data set's state to know that the item is new.
    Grava();
    Novo();
    Gravou = true;
    FormShow();
    // Set after the next item is ready and read by B_GravaClick, which then accepts an untouched
    // new item as the end of the entry.
    GravouPeloNovo = true;
  } catch (...) {
    Estoque_Vendas(Item("CODIGO_PRODUTO"));
    Gravou = false;
  }
}

void TF_DigitacaoPedidoDetalheProduto::B_GravaClick() {
  // Moves the focus away from the field being edited, so that its exit handler runs and its value
  // is taken over before the item is saved. On a stored item the product is disabled and this step
  // is skipped.
  if (Codigo_Produto->isEnabled()) Codigo_Produto->setFocus();
  // The item shown is already saved or is being saved, so a second call has nothing to do.
  if (Gravou) return;
  // Both the text and the field must be empty. A product typed but not yet passed to the row still
  // counts as filled in, and so does a stored item.
  const bool vazio = Codigo_Produto->Text().empty() && Item("CODIGO_PRODUTO").IsNullOrEmpty();
  // Saving the untouched item that follows an item saved by "&Novo" just closes the form.
  if (vazio && GravouPeloNovo && Inserindo()) {
    B_SairClick();
    return;
  }
  if (vazio) {
    ui::MessageDlg("Informe os dados antes de gravar !", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    FocaEditAposMensagem();
    // Ends the command here, so neither the checks nor the save below run for an item without a
    // product.
    Abort();
  }
  validaQuantidadeExpIndireta();
  Valor_Total();
  // Set before the save starts, so that a second click arriving while it runs returns at the top.
  // If the save fails, the flag is cleared again and the user can correct the item and retry.
  Gravou = true;
  try {
    TF_DetailGrid5::B_GravaClick();
  } catch (...) {
    Estoque_Vendas(Item("CODIGO_PRODUTO"));
    Gravou = false;
    // Passed on so that the caller learns of the failure; the block above only refreshes the stock
    // figures and clears the flag.
    throw;
  }
}

// Drops the item's pending changes before closing, so an item left half filled does not stay in
// the order. It also serves Enter on an empty product and the save of an untouched new item.
void TF_DigitacaoPedidoDetalheProduto::B_SairClick() {
  pedido_.Q_Item_Pedido.CancelUpdates();
  Close();
}

void TF_DigitacaoPedidoDetalheProduto::FormClose(ui::CloseAction& action) {
  // Runs before the base class closes the form; if it raises an error, the base FormClose is not
  // reached.
  validaQuantidadeExpIndireta();
  TF_DetailGrid5::FormClose(action);
}

}  // namespace kapro

namespace kapro {

namespace {

// Opened as the order form's add (SEQUENCIAL_ITEM_PEDIDO 0) or change command opens it, on the
// order's form; ABA brings a page to the front (0 "Geral", 1 "Critério Expedição", ...).
// Opens the order's item form as the order form does: on a new item (item 0) or on item `item`;
// with `dialogo`, the form is prepared on the item without its modal loop and the dialog runs.
void AbreItem(db::Connection& conn, const ArgumentosForm& argumentos, int aba,
              const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& dialogo) {
  const double pedido = ArgumentoNumero(argumentos, "SEQUENCIAL_PEDIDO");
  const double item = ArgumentoNumero(argumentos, "SEQUENCIAL_ITEM_PEDIDO");
  // The three forms are local and each depends on the one before, so they are destroyed in the
  // opposite order: item form, order form, list. The list and the order are prepared by calling
  // FormShow directly.
  lista::TF_DigitacaoPedido lista(conn);
  lista.FormShow();
  TF_DigitacaoPedidoDetalhe detalhe(conn, lista);
  detalhe.AbrePedido(pedido);
  // An unknown order is refused here, before the item form is built on an empty row.
  if (detalhe.Q_Pedido.IsEmpty())
    throw Exception("não há pedido de venda " + FormatFloat("0", pedido));
  detalhe.Q_Pedido.Edit();
  detalhe.FormShow();
  TF_DigitacaoPedidoDetalheProduto d(detalhe);
  // Replaces the show handler so that the page is chosen after FormShow, which itself brings
  // "Geral" to the front. Selecting the page any earlier would be undone.
  d.OnShow = [&d, aba] {
    d.FormShow();
    // Nothing to do for 0, since FormShow has just shown that page. The numbers follow the order
    // in which the constructor adds the pages, so 4 is "Exportação".
    if (aba > 0) d.PageControl1->setCurrentIndex(aba);
  };
  data::Query& itens = detalhe.Q_Item_Pedido;
  // Item 0 means a new item, but only for the form itself. With a dialog the code goes on to the
  // search below, and 0 is refused there like any item the order does not have, because the
  // dialogs need a stored item to work on.
  if (item == 0 && !dialogo) return d.NovoRegistro(itens);
  if (!itens.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(item)}))
    throw Exception("não há item de pedido " + FormatFloat("0", item));
  if (!dialogo) return d.AlteraRegistro(itens);
  // Stands in for what AlteraRegistro would do around its modal loop: name the table, put the
  // located item into Edit and fill the form. FormShow must have run before the dialog, because
  // the dialog works on the queries of this form.
  d.MainTable = &itens;
  itens.Edit();
  d.FormShow();
  dialogo(d);
}

// Constructing this object is what registers the form, at program start, under the given name and
// argument names. Nothing refers to the variable afterwards.
const RegistraForm kRegistro("TF_DigitacaoPedidoDetalheProduto",
                             {"SEQUENCIAL_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", "ABA"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               // The empty braces give an empty function, which AbreItem reads as
                               // "run the form itself". ABA is converted to int because arguments
                               // arrive as floating-point numbers.
                               AbreItem(conn, argumentos,
                                        static_cast<int>(ArgumentoNumero(argumentos, "ABA")), {});
                             });

// The item's first shipping criterion, or a new one when it has none.
const RegistraForm kCriterio(
    "TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao",
    {"SEQUENCIAL_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      // The page is 0 because it plays no part here: the item form is prepared but its show
      // handler is not run.
      AbreItem(conn, argumentos, 0, [](TF_DigitacaoPedidoDetalheProduto& d) {
        // The dialog is owned by this local pointer and is gone before the item form it works on
        // is destroyed.
        std::unique_ptr<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> c(
            ui::CreateForm<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(d));
        // An empty list opens the dialog on a new criterion, whose key and item are filled by the
        // AfterInsert handler; otherwise the row the query stands on is changed.
        if (d.Q_CriterioExpedicao.IsEmpty())
          c->NovoRegistro(d.Q_CriterioExpedicao);
        else
          c->AlteraRegistro(d.Q_CriterioExpedicao);
      });
    });

// The item's first export reference, or a new one when it has none.
const RegistraForm kExportacao(
    "TF_DigitacaoPedidoDetalheProdutoExportacao", {"SEQUENCIAL_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      AbreItem(conn, argumentos, 0, [](TF_DigitacaoPedidoDetalheProduto& d) {
        // Uses the dialog the item form already owns instead of creating another one.
        TF_DigitacaoPedidoDetalheProdutoExportacao& e =
            *d.F_DigitacaoPedidoDetalheProdutoExportacao;
        // The item form lists the export references of an indirect export's items only.
        if (!d.Q_ItemPedidoExportacao.Active())
          throw Exception("o item do pedido não é de uma exportação indireta");
        if (d.Q_ItemPedidoExportacao.IsEmpty())
          e.NovoRegistro(d.Q_ItemPedidoExportacao);
        else
          e.AlteraRegistro(d.Q_ItemPedidoExportacao);
      });
    });

}  // namespace

}  // namespace kapro
