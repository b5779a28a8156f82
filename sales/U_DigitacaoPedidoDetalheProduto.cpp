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

namespace kapro {

TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto = nullptr;

namespace {

double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Txt(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

ui::DBEdit* Campo(data::DataSource* ds, const char* nome, const char* coluna, QWidget* pai) {
  return ui::Bound(new ui::DBEdit(nome, pai), ds, coluna);
}

ui::DBText* Texto(data::DataSource* ds, const char* nome, const char* coluna, QWidget* pai) {
  return ui::Bound(new ui::DBText(nome, pai), ds, coluna);
}

ui::SpeedButton* Lupa(const char* nome, QWidget* pai) {
  auto* b = new ui::SpeedButton(nome, "", pai);
  ui::SetGlyph(b, ui::Glyph::Ellipsis);
  return b;
}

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
  AoEntrar(QWidget* controle, std::function<void()> acao)
      : QObject(controle), acao_(std::move(acao)) {
    controle->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) acao_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> acao_;
};

const char* const kSqlReservaPallet =
    "SELECT RP.ID_ITEM_RESERVA_PALLET, RP.ID_PALLET, CA.DESCRICAO CAMARA, EA.DESCRICAO ENDERECO, "
    "(SELECT COUNT(*) FROM KAPRO_PCP.LOTE_ENTRADA L WHERE L.ID_PALLET = RP.ID_PALLET AND "
    "L.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) QUANTIDADE, RP.QUANTIDADE_RESERVADA "
    "FROM KAPRO_VEN.ITEM_RESERVA_PALLET RP LEFT JOIN KAPRO_PCP.PALLET PA ON PA.ID_PALLET = "
    "RP.ID_PALLET LEFT JOIN KAPRO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = "
    "PA.ID_ENDERECO_ALMOXARIFADO LEFT JOIN KAPRO_MAT.CAMARA CA ON CA.ID_CAMARA = EA.ID_CAMARA "
    "WHERE RP.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO ORDER BY RP.ID_ITEM_RESERVA_PALLET";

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
  rgModoEmbarque->Values = {"L", "B"};
  rgModoEmbarque->SetDataSource(ds_);
  rgModoEmbarque->SetDataField("MODO_EMBARQUE");
  dbRgTipoUnidadeMedida = new ui::DBRadioGroup("dbRgTipoUnidadeMedida", "Tipo Medida", g);
  dbRgTipoUnidadeMedida->SetItems({"Unidade", "Quilos"});
  dbRgTipoUnidadeMedida->Values = {"U", "P"};
  dbRgTipoUnidadeMedida->SetDataSource(ds_);
  dbRgTipoUnidadeMedida->SetDataField("TIPO_UNIDADE_MEDIDA");
  rgTipoVenda = new ui::DBRadioGroup("rgTipoVenda", "Tipo Venda", g);
  rgTipoVenda->SetItems({"Estoque", "Por Encomenda"});
  rgTipoVenda->Values = {"0", "1"};
  rgTipoVenda->SetDataSource(ds_);
  rgTipoVenda->SetDataField("PRODUTO_ENCOMENDA");
  DBEdit2 = Campo(ds_, "DBEdit2", "QUANTIDADE", g);
  pnlRefaturamento = new ui::Panel("pnlRefaturamento", g);
  edtQtdeExpedido = Campo(ds_, "edtQtdeExpedido", "QUANTIDADE_EXPEDIDO", pnlRefaturamento);
  ui::Lay(pnlRefaturamento,
          ui::Row({ui::Caption("lblQtdeExpedido", "Unidade"), ui::Chars(edtQtdeExpedido, 10)}));
  lbDescMedia = new ui::Label("lbDescMedia", "Peso Médio :", g);
  lbMedia = new ui::Label("lbMedia", "0,000", g);
  DBEdit3 = Campo(ds_, "DBEdit3", "VALOR_UNITARIO", g);
  lb_descricao_preco = new ui::Label("lb_descricao_preco", "", g);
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
  cmbTabelaPreco = new ui::ComboBox("cmbTabelaPreco", pnlTabelaPreco);
  ui::Lay(pnlTabelaPreco, ui::Row({ui::Caption("lblTabelaPreco", "Tabela Preço"),
                                   ui::Grow(ui::Chars(cmbTabelaPreco, 30))}));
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

  // --- Critério Expedição ---
  QWidget* c = TabCriterioExpedicao;
  chkPermiteCarregarProducaoDia =
      new ui::DBCheckBox("chkPermiteCarregarProducaoDia", "Permite Carregar Produção Dia", c);
  chkPermiteCarregarProducaoDia->SetDataSource(ds_);
  chkPermiteCarregarProducaoDia->SetDataField("PERMITE_CARREGAR_PRODUCAO_DIA");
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
  rbDataProducao->setChecked(true);
  ui::Lay(gbFifo, ui::Row({rbDataProducao, rbDataValidade}));
  DBGrid1 = new ui::DBGrid("DBGrid1", c);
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
  Q_CriterioExpedicao.SetCachedUpdates(true);
  Q_CriterioExpedicao.SetUpdateObject(&UPD_CriterioExpedicao);
  UPD_CriterioExpedicao.InsertSQL.SetText(
      "INSERT INTO KAPRO_VEN.CRITERIO_EXPEDICAO (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, "
      "DATA_INICIAL, DATA_FINAL, QUANTIDADE, USUARIO_CRIACAO, NUMERO_LOTE, CRITERIO) VALUES "
      "(:ID_CRITERIO_EXPEDICAO, :SEQUENCIAL_ITEM_PEDIDO, :DATA_INICIAL, :DATA_FINAL, :QUANTIDADE, "
      ":USUARIO_CRIACAO, :NUMERO_LOTE, :CRITERIO)");
  UPD_CriterioExpedicao.ModifySQL.SetText(
      "UPDATE KAPRO_VEN.CRITERIO_EXPEDICAO SET DATA_INICIAL = :DATA_INICIAL, DATA_FINAL = "
      ":DATA_FINAL, QUANTIDADE = :QUANTIDADE, USUARIO_CRIACAO = :USUARIO_CRIACAO, NUMERO_LOTE = "
      ":NUMERO_LOTE, CRITERIO = :CRITERIO WHERE ID_CRITERIO_EXPEDICAO = "
      ":OLD_ID_CRITERIO_EXPEDICAO");
  UPD_CriterioExpedicao.DeleteSQL.SetText(
      "DELETE FROM KAPRO_VEN.CRITERIO_EXPEDICAO WHERE ID_CRITERIO_EXPEDICAO = "
      ":OLD_ID_CRITERIO_EXPEDICAO");
  Q_CriterioExpedicao.AfterInsert = [this](data::DataSet&) {
    Q_CriterioExpedicao.FieldByName("ID_CRITERIO_EXPEDICAO")
        .SetValue(Variant(ProximoSequencial(conn_, "KAPRO_VEN.SQ_CRITERIO_EXPEDICAO")));
    Q_CriterioExpedicao.FieldByName("SEQUENCIAL_ITEM_PEDIDO")
        .SetValue(Item("SEQUENCIAL_ITEM_PEDIDO"));
  };
  Q_CriterioExpedicao.BeforePost = [this](data::DataSet&) { Q_CriterioExpedicaoBeforePost(); };
  Q_CriterioExpedicao.AfterPost = [this](data::DataSet&) { AjustaCriterioFIFO(); };
  Q_CriterioExpedicao.AfterDelete = [this](data::DataSet&) { AjustaCriterioFIFO(); };
  Q_ItemPedidoExportacao.SetCachedUpdates(true);
  Q_ItemPedidoExportacao.SetUpdateObject(&UPD_ItemPedidoExportacao);
  UPD_ItemPedidoExportacao.InsertSQL.SetText(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES "
      "(:ID_ITEM_PEDIDO_EXPORTACAO, :SEQUENCIAL_ITEM, :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL, "
      ":QUANTIDADE_EXPORTADA, :NUMERO_RE)");
  UPD_ItemPedidoExportacao.ModifySQL.SetText(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO SET SEQUENCIAL_NOTA_ENTRADA = "
      ":SEQUENCIAL_NOTA_ENTRADA, QUANTIDADE_EXPORTADA = :QUANTIDADE_EXPORTADA, NUMERO_RE = "
      ":NUMERO_RE WHERE ID_ITEM_PEDIDO_EXPORTACAO = :OLD_ID_ITEM_PEDIDO_EXPORTACAO");
  UPD_ItemPedidoExportacao.DeleteSQL.SetText(
      "DELETE FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE ID_ITEM_PEDIDO_EXPORTACAO = "
      ":OLD_ID_ITEM_PEDIDO_EXPORTACAO");
  Q_ItemPedidoExportacao.AfterInsert = [this](data::DataSet&) {
    data::Query& q = Q_ItemPedidoExportacao;
    q.FieldByName("ID_ITEM_PEDIDO_EXPORTACAO")
        .SetValue(Variant(ProximoSequencial(conn_, "KAPRO_VEN.SQ_ITEM_PEDIDO_EXPORTACAO")));
    q.FieldByName("SEQUENCIAL_ITEM").SetValue(Item("SEQUENCIAL_ITEM_PEDIDO"));
    q.FieldByName("CODIGO_MATERIAL")
        .SetValue(conn_.SelectValue(
            "SELECT CODIGO_MATERIAL FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :C",
            {Item("CODIGO_PRODUTO")}));
  };
  Q_ItemPedidoExportacao.BeforePost = [this](data::DataSet&) {
    Q_ItemPedidoExportacaoBeforePost();
  };
  Q_ReservaPallet.SQL.SetText(kSqlReservaPallet);
  Q_ReservaCaixa.SQL.SetText(kSqlReservaCaixa);
  Q_Estoque_venda.SQL.SetText(kSqlEstoque);
  Q_Disponibilidade.SQL.SetText(kSqlDisponibilidade);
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

  // Handlers.
  new AoEntrar(Codigo_Produto, [this] {
    Old_produto = Txt(Item("CODIGO_PRODUTO"));
    DBEdit3->setEnabled(true);
  });
  Codigo_Produto->OnExit = [this] { RunAction([this] { Codigo_ProdutoExit(); }); };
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
  new AoEntrar(DBEdit2, [this] { DBEdit2Enter(); });
  DBEdit2->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  new AoEntrar(edtQtdeExpedido, [this] { DBEdit2Enter(); });
  edtQtdeExpedido->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  new AoEntrar(DBEdit10, [this] { DBEdit2Enter(); });
  DBEdit10->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  DBEdit3->OnExit = [this] { RunAction([this] { DBEdit3Exit(); }); };
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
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
  edtQuantidadeFaturamento->OnExit = [this] { CalculaValorFaturamento(); };
  edtValorUnitarioFaturamento->OnExit = [this] { CalculaValorFaturamento(); };
  edtDestinoAbate->OnExit = [this] { RunAction([this] { edtDestinoAbateExit(); }); };
  edtOrdemVenda->OnExit = [this] { RunAction([this] { edtOrdemVendaExit(); }); };
  B_OrdemVenda->OnClick = [this] { RunAction([this] { B_OrdemVendaClick(); }); };
  B_DestinoAbate->OnClick = [this] { RunAction([this] { B_DestinoAbateClick(); }); };
  // F3 opens the search while its button is enabled.
  for (auto [edit, botao] :
       {std::pair{edtOrdemVenda, B_OrdemVenda}, std::pair{edtDestinoAbate, B_DestinoAbate}})
    edit->OnKeyDown = [botao](int& key, int) {
      if (key == Qt::Key_F3 && botao->isEnabled()) {
        key = 0;
        botao->Click();
      }
    };
  btnIncluiCriterio->OnClick = [this] { RunAction([this] { btnIncluiCriterioClick(); }); };
  btnAlteraCriterio->OnClick = [this] { RunAction([this] { btnAlteraCriterioClick(); }); };
  btnExcluiCriterio->OnClick = [this] { RunAction([this] { btnExcluiCriterioClick(); }); };
  DBGrid1->OnDblClick = [this] { RunAction([this] { btnAlteraCriterioClick(); }); };
  for (ui::RadioButton* r : {rbDataProducao, rbDataValidade})
    QObject::connect(r, &QRadioButton::clicked, this, [this] { AjustaColunasCriterio(); });
  QObject::connect(chkDesativarContrato, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { chkDesativarContratoClick(); }); });
  btnIncluiPallet->OnClick = [this] { RunAction([this] { btnIncluiPalletClick(); }); };
  btnIncluiCaixa->OnClick = [this] { RunAction([this] { btnIncluiCaixaClick(); }); };
  btnExcluiPallet->OnClick = [this] { RunAction([this] { btnExcluiPalletClick(); }); };
  btnExcluiCaixa->OnClick = [this] { RunAction([this] { btnExcluiCaixaClick(); }); };
  btnIncluiExportacao->OnClick = [this] { RunAction([this] { btnIncluiExportacaoClick(); }); };
  btnAlteraExportacao->OnClick = [this] { RunAction([this] { btnAlteraExportacaoClick(); }); };
  btnExcluiExportacao->OnClick = [this] { RunAction([this] { btnExcluiExportacaoClick(); }); };
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this,
                   [this] { RunAction([this] { AtualizaQuantidadeExportacao(); }); });
  F_DigitacaoPedidoDetalheProdutoExportacao.reset(
      ui::CreateForm<TF_DigitacaoPedidoDetalheProdutoExportacao>(*this));
  PnlItemPedidoCampanhaFIFO->hide();
  resize(940, 560);
}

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

Variant TF_DigitacaoPedidoDetalheProduto::Item(const char* campo) {
  data::Field* f = pedido_.Q_Item_Pedido.FindField(campo);
  return f == nullptr ? Variant::Null() : f->Value();
}

void TF_DigitacaoPedidoDetalheProduto::PoeItem(const char* campo, const Variant& valor) {
  data::Query& it = pedido_.Q_Item_Pedido;
  if (it.State() != data::DataSetState::Insert && it.State() != data::DataSetState::Edit) it.Edit();
  it.FieldByName(campo).SetValue(valor);
}

bool TF_DigitacaoPedidoDetalheProduto::Inserindo() {
  return pedido_.Q_Item_Pedido.State() == data::DataSetState::Insert;
}

bool TF_DigitacaoPedidoDetalheProduto::Unidade() {
  const std::string t = Txt(Item("TIPO_UNIDADE_MEDIDA"));
  return t == "U" || t == "UN";
}

double TF_DigitacaoPedidoDetalheProduto::Parametro(const char* campo) {
  return pedido_.Parametro(campo);
}

bool TF_DigitacaoPedidoDetalheProduto::Refaturamento() {
  return pedido_.Lista().origem == "BO";
}

Variant TF_DigitacaoPedidoDetalheProduto::Pesquisa(const std::string& sql, int resultado,
                                                   int coluna, int operador, bool barra) {
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  a.DefaultField = coluna;
  a.DefaultOperator = operador;
  a.Style = barra ? pgWordSearch : pgSingle;
  return pesquisa.Open(a);
}

double TF_DigitacaoPedidoDetalheProduto::RetornaSequencialProduto(double ACod) {
  return Num(conn_.SelectValue(
      "SELECT SEQUENCIAL_PRODUTO FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :C",
      {Variant(ACod)}));
}

// --- Show ------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::FormShow() {
  TF_DetailGrid5::FormShow();
  const bool novo = Inserindo();
  for (const char* c : {"VALOR_TOTAL", "VALOR_TOTAL_FATURAMENTO"})
    if (data::Field* f = pedido_.Q_Item_Pedido.FindField(c)) f->DisplayFormat = ",0.00";
  simplificada_ = Parametro("EXPEDICAO_MANUAL_SIMPLIFICADA") == 1;
  // 1. Sale type only where production to order is used.
  const bool encomenda = Parametro("UTILIZA_PRODUCAO_ENCOMENDA") == 1;
  rgTipoVenda->setVisible(encomenda);
  // 2-3. The item's own price table.
  vMultiTabelaAppPedido = Num(LeConfiguracao(conn_, "MULTI_TABELA_APP_PEDIDO")) == 1;
  pnlTabelaPreco->setVisible(vMultiTabelaAppPedido);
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
  PageControl1->SetActivePage(TabGeral);
  AlteraPreco = item::PermiteAlterarPreco(conn_, Variant(vSequencialTabelaPreco));
  // 8. Legacy measures.
  const std::string medida = Txt(Item("TIPO_UNIDADE_MEDIDA"));
  if (medida == "UN") PoeItem("TIPO_UNIDADE_MEDIDA", Variant("U"));
  if (medida == "KG") PoeItem("TIPO_UNIDADE_MEDIDA", Variant("P"));
  // 9.
  AtualizaPesoMedio();
  // 10. Rights from the order's state.
  const bool fechado =
      Num(Pedido("FECHADO")) == 1 || !Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty();
  const bool refaturado =
      Refaturamento() ||
      !conn_
           .SelectValue(
               "SELECT 1 FROM KAPRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO R JOIN "
               "KAPRO_VEN.DEVOLUCAO_PEDIDO D ON D.ID_DEVOLUCAO_PEDIDO = R.ID_DEVOLUCAO_PEDIDO "
               "WHERE R.SEQUENCIAL_PEDIDO = :P",
               {Pedido("SEQUENCIAL_PEDIDO")})
           .IsNullOrEmpty();
  if (fechado) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             Codigo_Produto, B_Produto, dbRgTipoUnidadeMedida, rgModoEmbarque, DBEdit2, DBEdit3})
      w->setEnabled(false);
    pnlRefaturamento->hide();
  } else if (refaturado) {
    for (QWidget* w : std::initializer_list<QWidget*>{Codigo_Produto, B_Produto,
                                                      dbRgTipoUnidadeMedida, rgModoEmbarque})
      w->setEnabled(false);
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
  pnlComissao->hide();
  auto usuario = conn_.Prepare(
      "SELECT NVL(PERMITE_VISUALIZAR_COMISSAO, 0), MODO_ALTERACAO_COMISSAO, "
      "NVL(PERMITE_DESATIVAR_VALIDACAO, 0), NVL(VISUALIZA_CRITERIO_EXPEDICAO, 0) FROM "
      "KAPRO_RH.FUNCIONARIO WHERE UPPER(USERNAME) = UPPER(USER)");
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
  if (!novo && visualizaComissao_ && Parametro("ALTERA_COMISSAO_ITEM_PEDIDO") == 1)
    pnlComissao->show();
  // 13-15. Panels and tabs by the user's rights and the company.
  pnlDesativarContrato->setVisible(desativa);
  PageControl1->setTabVisible(PageControl1->indexOf(TabCriterioExpedicao), criterio);
  AtualizaCriteriosExpedicao();
  AtualizaDadosReserva();
  situacao_alteracao = 0;
  vVisualizaCriterioFat = static_cast<int>(Parametro("HABILITA_CRITERIO_FATURAMENTO"));
  PageControl1->setTabVisible(PageControl1->indexOf(TabCriterioFaturamento),
                              vVisualizaCriterioFat == 1);
  // 16.
  lb_descricao_preco->clear();
  vUnidadeMedida = novo || Unidade() ? "UN" : "KG";
  // 17. Stock box.
  const bool caixas = novo || Txt(Item("MODO_EMBARQUE")) == "L";
  usaCota_ = Num(conn_.SelectValue("SELECT UTILIZA_COTA_ESTOQUE FROM KAPRO_VEN.CATEGORIA_PEDIDO "
                                   "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                                   {Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")})) == 1;
  gbEstoqueVirtual->setVisible(caixas && !usaCota_);
  gbEstoqueDisponibilidade->setVisible(caixas && usaCota_);
  // 6. The sales quota.
  Q_Disponibilidade.Close();
  lblCotaCaixa->setText("0,000");
  lblCotaPeso->setText("0,000");
  if (!novo) AbreCota();
  Q_Estoque_venda.Close();
  if (!novo)
    Estoque_Vendas(Item("CODIGO_PRODUTO"));
  else {
    lblDisponivelCaixa->setText("0,000");
    lblDisponivelPeso->setText("0,000");
  }
  // 18-20.
  pnlDestinoAbate->setVisible(Txt(Item("TIPO_CLASSIFICACAO")) == "CCO");
  for (QWidget* w : std::initializer_list<QWidget*>{rgModoEmbarque, dbRgTipoUnidadeMedida,
                                                    Codigo_Produto, B_Produto})
    w->setEnabled(novo);
  if (novo && simplificada_) rgModoEmbarque->setEnabled(false);
  const bool expedido = Num(Item("EXPEDIDO")) > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{
           chkPermiteCarregarProducaoDia, chkDesativarContrato, edtOrdemVenda, B_OrdemVenda,
           edtDestinoAbate, B_DestinoAbate, DBGrid1, btnIncluiCriterio, btnAlteraCriterio,
           btnExcluiCriterio})
    w->setEnabled(!expedido);
  // 21.
  Gravou = false;
  pnlProdutoCliente->hide();
  pnlItemPedidoQtdeAuxiliar->hide();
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
  if (!novo && DBEdit2->isEnabled())
    DBEdit2->setFocus();
  else if (novo && Codigo_Produto->isEnabled())
    Codigo_Produto->setFocus();
}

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
  B_Sair->setEnabled(true);
  if (pedido_.pnlNotaDevolucao->isVisibleTo(&pedido_)) rgModoEmbarque->setEnabled(false);
}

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

void TF_DigitacaoPedidoDetalheProduto::AjustaFormaExpedicao() {
  rgModoEmbarque->setEnabled(!simplificada_ && PermiteAlterarFormaExpedicao() &&
                             !exportacaoIndireta_);
}

// --- Product ---------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoExit() {
  Codigo_Produto->UpdateRecord();
  const std::string codigo = Codigo_Produto->Text();
  if (!codigo.empty()) {
    New_produto = Txt(Item("CODIGO_PRODUTO"));
    // 4. The product must be on the price table (and on the returned invoice).
    std::string sql =
        "SELECT 1 FROM KAPRO_VEN.ITEM_PRECO I JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
        "I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_TABELA_PRECO = :T AND P.CODIGO_PRODUTO = :C";
    std::vector<Variant> valores = {Variant(vSequencialTabelaPreco), Item("CODIGO_PRODUTO")};
    if (Txt(Pedido("TIPO_PRECO")) == "CO") {
      sql += " AND I.SEQUENCIAL_CONDICAO_PAGAMENTO = :CP";
      valores.push_back(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    }
    if (Num(Pedido("NOTA_DEVOLUCAO")) > 0) {
      sql +=
          " AND P.CODIGO_MATERIAL IN (SELECT IE.CODIGO_MATERIAL FROM KAPRO_MAT.ITEM_ENTRADA IE "
          "WHERE IE.SEQUENCIAL_NOTA_ENTRADA = :NE)";
      valores.push_back(Pedido("NOTA_DEVOLUCAO"));
    }
    if (conn_.SelectValue(sql, valores).IsNullOrEmpty()) {
      PoeItem("CODIGO_PRODUTO", Variant::Null());
      PoeItem("NOME", Variant::Null());
      Codigo_Produto->setFocus();
      ui::MessageDlg("Este produto não pertence à tabela de preço selecionada ! ",
                     ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      Abort();
    }
    auto produto = conn_.Prepare(
        "SELECT P.TIPO_UNIDADE_EXPEDICAO, U.DESCRICAO, P.FORMA_EXPEDICAO_PADRAO, "
        "NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA), M.TIPO_MATERIAL, "
        "NVL(P.PERMITE_PRODUCAO_ENCOMENDA, 0), P.SEQUENCIAL_LINHA, "
        "P.PERMITE_CARREGAR_PRODUCAO_DIA, "
        "P.TIPO_CLASSIFICACAO, P.SEQUENCIAL_PRODUTO, P.CODIGO_MATERIAL FROM KAPRO_VEN.PRODUTO P "
        "LEFT JOIN KAPRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = "
        "P.CODIGO_UNIDADE_MEDIDA LEFT JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = "
        "P.CODIGO_MATERIAL WHERE P.CODIGO_PRODUTO = :C");
    produto->SetParam("C", Item("CODIGO_PRODUTO"));
    produto->Execute();
    const bool existe = produto->Next();
    std::vector<Variant> pr(11);
    if (existe)
      for (int i = 0; i < 11; ++i) pr[static_cast<size_t>(i)] = produto->Value(i);
    produto->Close();
    // 5. Defaults of a new item.
    if (Inserindo() && New_produto != Old_produto && Num(Pedido("NOTA_DEVOLUCAO")) == 0 && existe) {
      if (Txt(pr[4]) == "S" || simplificada_) {
        rgModoEmbarque->setEnabled(false);
        PoeItem("MODO_EMBARQUE", Variant("B"));
      } else {
        PoeItem("MODO_EMBARQUE", Variant(exportacaoIndireta_ || Txt(pr[2]) != "L" ? "B" : "L"));
      }
      PoeItem("PRODUTO_ENCOMENDA",
              Variant(Parametro("UTILIZA_PRODUCAO_ENCOMENDA") == 1 ? Num(pr[5]) : 0.0));
      PoeItem("DESC_UNIDADE_PRODUTO", pr[1]);
      if (!pr[0].IsNullOrEmpty()) PoeItem("TIPO_UNIDADE_MEDIDA", pr[0]);
      PoeItem("CODIGO_UNIDADE_MEDIDA", pr[3]);
    }
    // 6. The product's line must be released for the representative.
    if (conn_
            .SelectValue(
                "SELECT 1 FROM KAPRO_VEN.LINHA_REPRESENTANTE WHERE SEQUENCIAL_LINHA = :L AND "
                "CODIGO_REPRESENTANTE = :R",
                {pr[6], Pedido("CODIGO_REPRESENTANTE")})
            .IsNullOrEmpty()) {
      ui::MessageDlg(
          "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as "
          "preferências do cadastro do agente.",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      PoeItem("CODIGO_PRODUTO", Variant::Null());
      Codigo_Produto->setFocus();
      return;
    }
    // 7. Loading the day's production and the slaughter destination.
    if (Old_produto != Txt(Item("CODIGO_PRODUTO"))) {
      PoeItem("PERMITE_CARREGAR_PRODUCAO_DIA", pr[7]);
      const bool cco = Txt(pr[8]) == "CCO";
      pnlDestinoAbate->setVisible(cco);
      if (!cco) {
        PoeItem("ID_DESTINO_ABATE", Variant::Null());
        PoeItem("DESCRICAO_DESTINO_ABATE", Variant::Null());
      }
    }
    // 8.
    PoeItem("NOME", BuscaValorCampo(conn_, "KAPRO_VEN.PRODUTO", "NOME", "CODIGO_PRODUTO", "",
                                    Item("CODIGO_PRODUTO")));
    // 9. A blocked material.
    if (Txt(conn_.SelectValue("SELECT TIPO FROM KAPRO_MAT.HISTORICO_BLOQUEIO_MATERIAL WHERE "
                              "CODIGO_MATERIAL = :M ORDER BY DATA DESC LIMIT 1",
                              {pr[10]})) == "B") {
      ui::MessageBox("Não é possível realizar esta operação com um material bloqueado",
                     "Material bloqueado", ui::MsgIcon::Warning);
      Codigo_Produto->setFocus();
      Abort();
    }
    // 10-11. The product's key and the price.
    if (!Item("CODIGO_PRODUTO").IsNullOrEmpty()) {
      sequencial_produto = Num(pr[9]);
      PoeItem("SEQUENCIAL_PRODUTO", pr[9]);
      AtualizaPesoMedio();
      if (pedido_.vQtdeNegociadaPorItem)
        PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
      const bool livre = AlteraPreco && Num(Pedido("CONDICAO_DESCONTO_ACRESCER")) != 1;
      if (Inserindo()) {
        if (!livre) PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
      } else {
        const std::string gravado = Txt(conn_.SelectValue(
            "SELECT CODIGO_PRODUTO FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = :I",
            {Item("SEQUENCIAL_ITEM_PEDIDO")}));
        if ((!livre && Item("VALOR_UNITARIO").IsNullOrEmpty()) || gravado != codigo)
          PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
      }
    }
  }
  // 12. Commission.
  ComissaoDoProduto();
  // 13. Stock.
  if (!codigo.empty()) Estoque_Vendas(Item("CODIGO_PRODUTO"));
  if (sequencial_produto > 0) AbreCota();
  // 15. Campaign offer.
  if (Item("CODIGO_PRODUTO").IsNullOrEmpty()) {
    PnlItemPedidoCampanhaFIFO->hide();
  } else if (item::CampanhaOferecida(conn_, Pedido("CODIGO_EMPRESA"),
                                     Pedido("DATA_EMISSAO").AsDateTime(),
                                     Pedido("CODIGO_ENTIDADE_REPRESENTANTE"),
                                     Pedido("NUMERO_TABELA"), Item("CODIGO_PRODUTO"))) {
    PnlItemPedidoCampanhaFIFO->show();
    edtI_CamanhaFIFO->setEnabled(true);
    B_Campanha->setEnabled(true);
    edtI_CamanhaFIFO->setFocus();
  } else {
    PnlItemPedidoCampanhaFIFO->hide();
    PoeItem("ID_CAMPANHA_FIFO", Variant(0.0));
  }
  // 16.
  AjustaFormaExpedicao();
  QCoreApplication::processEvents();
}

void TF_DigitacaoPedidoDetalheProduto::ComissaoDoProduto() {
  if (Parametro("ALTERA_COMISSAO_ITEM_PEDIDO") != 1 || !visualizaComissao_) return;
  const Variant comissao = conn_.SelectValue(
      "SELECT KAPRO_VEN.PKG_PEDIDO.COMISSAO(:P, :PR, :T) FROM DUAL",
      {Pedido("SEQUENCIAL_PEDIDO"), Variant(sequencial_produto), Variant(vSequencialTabelaPreco)});
  if (Inserindo() || Item("COMISSAO").IsNullOrEmpty()) {
    PoeItem("COMISSAO", Variant(Num(comissao)));
    OldComissao = Num(comissao);
  } else {
    OldComissao = Num(comissao);
  }
  pnlComissao->show();
}

void TF_DigitacaoPedidoDetalheProduto::B_ProdutoClick() {
  if (!B_Produto->isEnabled()) return;
  Codigo_Produto->setFocus();
  std::string sql =
      "SELECT SUBSTR(P.NOME, 1, 70) \"Descrição\", P.CODIGO_PRODUTO \"Código\" FROM "
      "KAPRO_VEN.ITEM_PRECO I JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
      "I.SEQUENCIAL_PRODUTO JOIN KAPRO_VEN.LINHA_REPRESENTANTE L ON L.SEQUENCIAL_LINHA = "
      "P.SEQUENCIAL_LINHA WHERE I.SEQUENCIAL_TABELA_PRECO = " +
      FormatFloat("0", vSequencialTabelaPreco) +
      " AND L.CODIGO_REPRESENTANTE = " + FormatFloat("0", Num(Pedido("CODIGO_REPRESENTANTE")));
  if (Txt(Pedido("TIPO_PRECO")) == "CO")
    sql += " AND I.SEQUENCIAL_CONDICAO_PAGAMENTO = " +
           FormatFloat("0", Num(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")));
  if (Num(Pedido("NOTA_DEVOLUCAO")) > 0)
    sql +=
        " AND P.CODIGO_MATERIAL IN (SELECT IE.CODIGO_MATERIAL FROM KAPRO_MAT.ITEM_ENTRADA IE "
        "WHERE IE.SEQUENCIAL_NOTA_ENTRADA = " +
        FormatFloat("0", Num(Pedido("NOTA_DEVOLUCAO"))) + ")";
  sql += " GROUP BY SUBSTR(P.NOME, 1, 70), P.CODIGO_PRODUTO ORDER BY 1";
  const Variant escolhido = Pesquisa(sql, 2, 1, 3);
  if (escolhido.IsNullOrEmpty()) return;
  PoeItem("CODIGO_PRODUTO", escolhido);
  Codigo_ProdutoExit();
}

// --- Prices, quantities and totals -------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::AtualizaPesoMedio() {
  const item::PesoMedio p = item::AtualizaPesoMedio(
      conn_, Item("SEQUENCIAL_ITEM_PEDIDO"), Variant(sequencial_produto), Unidade(),
      Txt(Item("CODIGO_UNIDADE_MEDIDA")), Num(Item("QUANTIDADE")), Num(Item("EXPEDIDO_ITEM")) == 1,
      Parametro("UTILIZA_ESTOQUE_RESERVADO") == 1, Pedido("CODIGO_EMPRESA"),
      Variant(Codigo_Almoxarifado));
  xPeso = p.xPeso;
  MediaPeso = p.MediaPeso;
  MediaQuantidade = p.MediaQuantidade;
  lbDescMedia->setText(QString::fromStdString(p.Descricao));
  lbMedia->setText(QString::fromStdString(p.Media));
}

double TF_DigitacaoPedidoDetalheProduto::BuscaPrecoProduto(const std::string&) {
  lb_descricao_preco->clear();
  // The factor is the computed average, not its caption (which a thousands dot would spoil).
  double fator = Unidade() ? xPeso : MediaQuantidade;
  if (fator <= 0) {
    AtualizaPesoMedio();
    fator = Unidade() ? xPeso : MediaQuantidade;
  }
  if (!(fator > 0) || (Unidade() && Txt(Item("CODIGO_UNIDADE_MEDIDA")) != "KG")) fator = 1;
  Variant peso, prevista(0.0);
  if (pedido_.vExibirQtdeNegociadaMixProduto) {
    peso = Variant(0.0);
    prevista =
        Variant(std::max(Num(Item("TOTAL_QUANTIDADE_ITEM")), Num(Pedido("QUANTIDADE_PREVISTA"))));
  } else {
    peso = Variant(Unidade() ? Num(Item("QUANTIDADE")) * fator : Num(Item("QUANTIDADE")));
  }
  // The product's line.
  const Variant linha = conn_.SelectValue(
      "SELECT SEQUENCIAL_LINHA FROM KAPRO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :P",
      {Variant(sequencial_produto)});
  pedido::ConsultaPreco c{Variant(vSequencialTabelaPreco),
                          Variant(sequencial_produto),
                          Pedido("CODIGO_EMPRESA"),
                          Pedido("CODIGO_CLIENTE"),
                          Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                          linha,
                          Pedido("SEQUENCIAL_REGIAO_VENDA"),
                          Pedido("CODIGO_REPRESENTANTE"),
                          Pedido("ID_ESPECIE_COBRANCA"),
                          Pedido("ID_SECAO_COMERCIAL"),
                          prevista,
                          Item("SEQUENCIAL_ITEM_PEDIDO"),
                          Item("ID_CAMPANHA_FIFO"),
                          Pedido("DATA_EMISSAO")};
  const item::PrecoEscolhido p = item::EscolhePreco(item::LePrecos(conn_, c, peso));
  v_preco_tabela = p.PrecoTabela;
  lb_descricao_preco->setText(QString::fromStdString(p.Descricao));
  return p.Preco;
}

void TF_DigitacaoPedidoDetalheProduto::Valor_Total() {
  AtualizaPesoMedio();
  const bool estrangeira =
      Num(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) == 5860 &&
      Num(LeConfiguracao(conn_, "MOEDA_ESTRANGEIRA1")) == pedido_.vIndiceDolar &&
      pedido_.vIndiceDolar != 0;
  PoeItem("VALOR_TOTAL",
          Variant(item::ValorTotal(Num(Item("QUANTIDADE")), Num(Item("VALOR_UNITARIO")),
                                   Num(Item("DESCONTO")), Unidade(),
                                   Txt(Item("CODIGO_UNIDADE_MEDIDA")), xPeso, estrangeira)));
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Enter() {
  vUnidadeMedida = Unidade() ? "UN" : "KG";
  if (Codigo_Produto->Text().empty() && Codigo_Produto->isEnabled()) Codigo_Produto->setFocus();
  Old_quantidade = Num(Item("QUANTIDADE"));
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Exit() {
  DBEdit2->UpdateRecord();
  VerificaExpedicao();
  New_quantidade = Num(Item("QUANTIDADE"));
  data::Query& it = pedido_.Q_Item_Pedido;
  if ((it.State() != data::DataSetState::Insert && it.State() != data::DataSetState::Edit) ||
      Old_quantidade == New_quantidade)
    return;
  const std::string codigo = Txt(Item("CODIGO_PRODUTO"));
  const bool livre = AlteraPreco && Num(Pedido("CONDICAO_DESCONTO_ACRESCER")) != 1;
  if (pedido_.vQtdeNegociadaPorItem) {
    PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
  } else if (Inserindo()) {
    if (!livre) PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
  } else if (!livre && Item("VALOR_UNITARIO").IsNullOrEmpty()) {
    PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
  }
  if (Num(Item("ID_CAMPANHA_FIFO")) != 0)
    PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(codigo)));
  Valor_Total();
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit3Exit() {
  DBEdit3->UpdateRecord();
  Valor_Total();
  if (Refaturamento() || pnlComissao->isVisible()) return;
  if (!(Num(Item("VALOR_UNITARIO")) > 0 && Num(Item("QUANTIDADE")) > 0) ||
      PageControl1->isTabVisible(PageControl1->indexOf(TabExportacao)))
    return;
  if (!Codigo_Produto->isEnabled()) Codigo_Produto->setEnabled(B_Produto->isEnabled());
  if (!Inserindo())
    B_GravaClick();
  else
    AvancaAposPreco(true);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit1Exit() {
  DBEdit1->UpdateRecord();
  Valor_Total();
  Codigo_Produto->setEnabled(true);
  AvancaAposPreco(true);
}

void TF_DigitacaoPedidoDetalheProduto::AvancaAposPreco(bool Avanca) {
  if (Avanca && !Item("VALOR_UNITARIO").IsNullOrEmpty() && !Codigo_Produto->Text().empty() &&
      Codigo_Produto->isEnabled() && Inserindo())
    B_NovoClick();
}

void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaClick() {
  PoeItem("QUANTIDADE", Variant::Null());
}

void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaExit() {
  PoeItem("DESC_UNIDADE", Variant(Unidade() ? "UNIDADE" : "QUILOS"));
  AtualizaPesoMedio();
  PoeItem("NOME", BuscaValorCampo(conn_, "KAPRO_VEN.PRODUTO", "NOME", "CODIGO_PRODUTO", "",
                                  Item("CODIGO_PRODUTO")));
}

void TF_DigitacaoPedidoDetalheProduto::rgModoEmbarqueClick() {
  if (Txt(Item("MODO_EMBARQUE")) == "L") {
    pnlItemPedidoQtdeAuxiliar->hide();
  } else if (simplificada_) {
    rgModoEmbarque->setEnabled(false);
  }
}

// --- Checks the order form calls ---------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::VerificaExpedicao() {
  const double expedida =
      item::QuantidadeExpedida(conn_, Item("SEQUENCIAL_ITEM_PEDIDO"), Unidade());
  if (auto r = item::RecusaExpedicao(expedida, Num(Item("QUANTIDADE")), Refaturamento()))
    throw Exception(*r);
}

bool TF_DigitacaoPedidoDetalheProduto::ValidaPermissaoUsuario(double Value) {
  if (auto r = item::RecusaComissao(visualizaComissao_, modoComissao_, OldComissao, Value)) {
    ui::MessageDlg(*r, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return false;
  }
  return true;
}

bool TF_DigitacaoPedidoDetalheProduto::validaTabelaPrecoItem() {
  item::PedidoTabela p;
  p.Tabela = Variant(vSequencialTabelaPreco);
  p.Condicao = Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO");
  p.Representante = Pedido("CODIGO_REPRESENTANTE");
  p.Cliente = Pedido("CODIGO_CLIENTE");
  p.Empresa = Pedido("CODIGO_EMPRESA");
  p.Descentralizada = Parametro("TABELA_PRECO_DESCENTRALIZADA") == 1;
  if (auto r = item::RecusaTabelaItem(conn_, p)) {
    ui::MessageDlg(*r, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  return true;
}

void TF_DigitacaoPedidoDetalheProduto::FocaEditAposMensagem() {
  if (!isVisible()) return;
  if (Inserindo()) {
    if (Codigo_Produto->isEnabled()) Codigo_Produto->setFocus();
  } else if (DBEdit2->isEnabled()) {
    DBEdit2->setFocus();
  }
}

// --- Stock and campaigns ---------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::Estoque_Vendas(const Variant& codigo) {
  if (!gbEstoqueVirtual->isVisibleTo(this) || codigo.IsNullOrEmpty()) return;
  Q_Estoque_venda.Close();
  Variant data = Pedido("DATA_EMBARQUE");
  if (data.IsNullOrEmpty()) data = Pedido("DATA_ENTREGA");
  if (data.IsNullOrEmpty()) data = Variant(TDateTime(std::floor(DataServidor(conn_).Value)));
  Q_Estoque_venda.ParamByName("CODIGO_EMPRESA").SetValue(Pedido("CODIGO_EMPRESA"));
  Q_Estoque_venda.ParamByName("CODIGO_ALMOXARIFADO").SetValue(Variant(Codigo_Almoxarifado));
  Q_Estoque_venda.ParamByName("CODIGO_PRODUTO").SetValue(codigo);
  Q_Estoque_venda.ParamByName("DATA_EMBARQUE").SetValue(data);
  Q_Estoque_venda.ParamByName("HOJE").SetValue(
      Variant(TDateTime(std::floor(DataServidor(conn_).Value))));
  Q_Estoque_venda.Open();
  const bool vazio = Q_Estoque_venda.IsEmpty();
  auto numero = [&](const char* campo) {
    return QString::fromStdString(
        FormatFloat(",0.000", vazio ? 0 : Num(Q_Estoque_venda.FieldByName(campo).Value())));
  };
  lblDisponivelCaixa->setText(numero("DISPONIVEL_CAIXA"));
  lblDisponivelPeso->setText(
      numero("DISPONIVEL_PESO") +
      (vazio ? ""
             : " " + QString::fromStdString(
                         Q_Estoque_venda.FieldByName("UNIDADE_MEDIDA").AsString())));
}

void TF_DigitacaoPedidoDetalheProduto::btnAtualizaEstoqueClick() {
  Q_Estoque_venda.Close();
  if (!Codigo_Produto->Text().empty()) Estoque_Vendas(Item("CODIGO_PRODUTO"));
}

void TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOExit() {
  edtI_CamanhaFIFO->UpdateRecord();
  const Variant campanha = Item("ID_CAMPANHA_FIFO");
  if (Num(campanha) != 0) {
    const Variant descricao = BuscaValorCampo(conn_, "KAPRO_VEN.CAMPANHA_FIFO", "DESCRICAO",
                                              "ID_CAMPANHA_FIFO", "", campanha);
    if (descricao.IsNull()) {
      if (!edtI_CamanhaFIFO->isVisible() || !edtI_CamanhaFIFO->isEnabled()) return;
      ui::MessageDlg("Não foi localizado Campanha. Por favor verifique.", ui::MsgDlgType::Warning,
                     {ui::ModalResult::Ok});
      PoeItem("DESCRICAO_CAMPANHA", Variant::Null());
      edtI_CamanhaFIFO->setFocus();
      Abort();
    }
    if (!item::CampanhaVigenteProduto(conn_, campanha, Pedido("CODIGO_EMPRESA"),
                                      Pedido("DATA_EMISSAO").AsDateTime(),
                                      Item("CODIGO_PRODUTO"))) {
      ui::MessageDlg("Data de vigência da campanha " + FormatFloat("0", Num(campanha)) +
                         " está fora da data de emissão deste pedido!",
                     ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      edtI_CamanhaFIFO->setFocus();
      Abort();
    }
    PoeItem("DESCRICAO_CAMPANHA", descricao);
    PoeItem("VALOR_UNITARIO", Variant(BuscaPrecoProduto(Txt(Item("CODIGO_PRODUTO")))));
  } else {
    PoeItem("DESCRICAO_CAMPANHA", Variant::Null());
  }
  if (!Item("CODIGO_PRODUTO").IsNullOrEmpty() &&
      RetornaSequencialProduto(Num(Item("CODIGO_PRODUTO"))) > 0)
    AbreCota();
}

void TF_DigitacaoPedidoDetalheProduto::AbreCota() {
  if (gbEstoqueDisponibilidade->isHidden()) return;
  Variant produto = Variant(sequencial_produto);
  if (sequencial_produto == 0) produto = Item("SEQUENCIAL_PRODUTO");
  Q_Disponibilidade.Close();
  Q_Disponibilidade.ParamByName("P_CODIGO_EMPRESA").SetValue(Pedido("CODIGO_EMPRESA"));
  Q_Disponibilidade.ParamByName("P_SEQUENCIAL_PRODUTO").SetValue(produto);
  Q_Disponibilidade.ParamByName("P_SEQUENCIAL_REGIAO_VENDA")
      .SetValue(Pedido("SEQUENCIAL_REGIAO_VENDA"));
  Q_Disponibilidade.ParamByName("P_SEQUENCIAL_SETOR_VENDA")
      .SetValue(Pedido("SEQUENCIAL_SETOR_VENDA"));
  Q_Disponibilidade.ParamByName("P_DATA").SetValue(Pedido("DATA_EMISSAO"));
  Q_Disponibilidade.ParamByName("P_ID_CAMPANHA_FIFO").SetValue(Item("ID_CAMPANHA_FIFO"));
  btnAtualizaCotaClick();
}

void TF_DigitacaoPedidoDetalheProduto::btnAtualizaCotaClick() {
  Q_Disponibilidade.Close();
  Q_Disponibilidade.Open();
  const bool vazio = Q_Disponibilidade.IsEmpty();
  auto numero = [&](const char* campo) {
    return QString::fromStdString(
        FormatFloat(",0.000", vazio ? 0 : Num(Q_Disponibilidade.FieldByName(campo).Value())));
  };
  lblCotaCaixa->setText(numero("DISPONIVEL"));
  lblCotaPeso->setText(
      numero("DISPONIVEL_PESO") +
      (vazio ? ""
             : " " + QString::fromStdString(
                         Txt(Q_Disponibilidade.FieldByName("UNIDADE_MEDIDA").Value()))));
}

void TF_DigitacaoPedidoDetalheProduto::B_CampanhaClick() {
  edtI_CamanhaFIFO->setFocus();
  const std::string sql =
      "SELECT C.ID_CAMPANHA_FIFO \"Código\", C.DESCRICAO \"Descrição\", "
      "C.DATA_VIGENCIA_INICIAL \"Vigência Inicial\", C.DATA_VIGENCIA_FINAL \"Vigência Final\" "
      "FROM KAPRO_VEN.CAMPANHA_FIFO C JOIN KAPRO_VEN.CAMPANHA_FIFO_ITEM I ON I.ID_CAMPANHA_FIFO "
      "= C.ID_CAMPANHA_FIFO WHERE I.SEQUENCIAL_PRODUTO = " +
      FormatFloat("0", sequencial_produto) +
      " AND C.CODIGO_EMPRESA = " + FormatFloat("0", Num(Pedido("CODIGO_EMPRESA"))) +
      " AND TO_DATE('" + FormatDateTime("dd/mm/yyyy", Pedido("DATA_EMISSAO").AsDateTime()) +
      "', 'DD/MM/YYYY') BETWEEN TRUNC(C.DATA_VIGENCIA_INICIAL) AND TRUNC(C.DATA_VIGENCIA_FINAL) "
      "ORDER BY C.DATA_VIGENCIA_INICIAL DESC";
  const Variant escolhida = Pesquisa(sql, 1, 2, 3);
  if (escolhida.IsNullOrEmpty()) return;
  PoeItem("ID_CAMPANHA_FIFO", escolhida);
  edtI_CamanhaFIFOExit();
}

// --- Shipping criteria and reservations --------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::edtOrdemVendaExit() {
  edtOrdemVenda->UpdateRecord();
  PoeItem("DESC_ORDEM_VENDA", BuscaValorCampo(conn_, "KAPRO_VEN.ORDEM_VENDA", "DESCRICAO",
                                              "ID_ORDEM_VENDA", "", Item("ID_ORDEM_VENDA")));
}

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

void TF_DigitacaoPedidoDetalheProduto::B_OrdemVendaClick() {
  edtOrdemVenda->setFocus();
  const Variant escolhida = Pesquisa(
      "SELECT OV.ID_ORDEM_VENDA \"Código\", OV.DESCRICAO \"Descrição\" FROM "
      "KAPRO_VEN.ORDEM_VENDA OV WHERE EXISTS (SELECT 1 FROM KAPRO_VEN.ORDEM_VENDA_ITEM OI WHERE "
      "OI.ID_ORDEM_VENDA = OV.ID_ORDEM_VENDA AND OI.SEQUENCIAL_PRODUTO = " +
          FormatFloat("0", sequencial_produto) + ") ORDER BY OV.ID_ORDEM_VENDA",
      1, 2, 3);
  if (escolhida.IsNullOrEmpty()) return;
  PoeItem("ID_ORDEM_VENDA", escolhida);
  edtOrdemVendaExit();
}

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

void TF_DigitacaoPedidoDetalheProduto::AtualizaCriteriosExpedicao() {
  Q_CriterioExpedicao.Close();
  Q_CriterioExpedicao.ParamByName("SEQUENCIAL_ITEM_PEDIDO")
      .SetValue(Item("SEQUENCIAL_ITEM_PEDIDO"));
  Q_CriterioExpedicao.Open();
  AjustaCriterioFIFO();
}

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
  for (ui::GridColumn& c : colunas) c.Visible = c.Name == "colQuantidade" ? !datas : datas;
  DBGrid1->SetColumns(std::move(colunas));
}

double TF_DigitacaoPedidoDetalheProduto::QuantidadeUnidadesItem() {
  return Num(conn_.SelectValue(
      "SELECT CASE WHEN IP.TIPO_UNIDADE = 'U' THEN IP.QUANTIDADE ELSE 0 END * NVL((SELECT "
      "SUM(C.QUANTIDADE) FROM KAPRO_VEN.COMPOSICAO C JOIN KAPRO_VEN.PRODUTO PR ON "
      "PR.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO WHERE PR.CODIGO_PRODUTO = IP.CODIGO_PRODUTO), "
      "1) FROM KAPRO_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_ITEM = :I",
      {Item("SEQUENCIAL_ITEM_PEDIDO")}));
}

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
  situacao_alteracao = 0;
  quantidade_pedido = QuantidadeUnidadesItem();
  dialogo->NovoRegistro(Q_CriterioExpedicao);
  AtualizaCriteriosExpedicao();
}

void TF_DigitacaoPedidoDetalheProduto::btnAlteraCriterioClick() {
  if (!Q_CriterioExpedicao.Active() || Q_CriterioExpedicao.IsEmpty()) return;
  if (Num(Q_CriterioExpedicao.FieldByName("AUTOMATICO").Value()) == 1) {
    ui::MessageDlg("Critério de Expedição incluido automaticamente, não será possível Alterar !",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  std::unique_ptr<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
      ui::CreateForm<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(*this));
  const Variant criterio = Q_CriterioExpedicao.FieldByName("ID_CRITERIO_EXPEDICAO").Value();
  SalvaItemParaCriterio();
  // Saving the item may have reread the criteria.
  if (!Q_CriterioExpedicao.Locate("ID_CRITERIO_EXPEDICAO", {criterio})) return;
  peso_anterior =
      static_cast<int>(std::trunc(Num(Q_CriterioExpedicao.FieldByName("QUANTIDADE").Value())));
  situacao_alteracao = 1;
  quantidade_pedido = QuantidadeUnidadesItem();
  dialogo->AlteraRegistro(Q_CriterioExpedicao);
}

void TF_DigitacaoPedidoDetalheProduto::btnExcluiCriterioClick() {
  if (!Q_CriterioExpedicao.Active() || Q_CriterioExpedicao.IsEmpty()) return;
  if (Num(Q_CriterioExpedicao.FieldByName("AUTOMATICO").Value()) == 1) {
    ui::MessageDlg("Critério de Expedição incluido automaticamente, não será possível Excluir !",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  std::unique_ptr<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
      ui::CreateForm<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(*this));
  struct Rele {
    TF_DigitacaoPedidoDetalheProduto* f;
    ~Rele() { f->AtualizaCriteriosExpedicao(); }
  } rele{this};
  dialogo->ExcluiRegistro(Q_CriterioExpedicao, true, 0);
}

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
  q.FieldByName("CRITERIO").SetAsString(producao ? "P" : validade ? "V" : "L");
  if (!Unidade()) return;
  double total = Num(conn_.SelectValue(
                     "SELECT SUM(NVL(QUANTIDADE, 0)) FROM KAPRO_VEN.CRITERIO_EXPEDICAO WHERE "
                     "SEQUENCIAL_ITEM_PEDIDO = :I",
                     {Item("SEQUENCIAL_ITEM_PEDIDO")})) +
                 Num(q.FieldByName("QUANTIDADE").Value());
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

void TF_DigitacaoPedidoDetalheProduto::AtualizaDadosReserva() {
  const Variant item = Item("SEQUENCIAL_ITEM_PEDIDO");
  for (data::Query* q : {&Q_ReservaPallet, &Q_ReservaCaixa}) {
    q->Close();
    q->ParamByName("SEQUENCIAL_ITEM_PEDIDO").SetValue(item);
    if (q == &Q_ReservaPallet)
      q->ParamByName("SEQUENCIAL_PRODUTO").SetValue(Variant(sequencial_produto));
    q->Open();
  }
  const item::Saldo s =
      item::SaldoReserva(Num(Item("QUANTIDADE")), item::TotalReserva(conn_, item));
  lblFaltam->setText(QString::fromStdString(s.Faltam));
  lblTotalItem->setText(QString::fromStdString(s.Total));
}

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

// --- Billing criteria ------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::edtProdutoFaturamentoExit() {
  edtProdutoFaturamento->UpdateRecord();
  const Variant nome = BuscaValorCampo(conn_, "KAPRO_VEN.PRODUTO", "NOME", "CODIGO_PRODUTO", "",
                                       Item("CODIGO_PRODUTO_FATURAMENTO"));
  PoeItem("NOME_PRODUTO_FATURAMENTO", nome.IsNull() ? Variant::Null() : nome);
}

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
  const Variant u = Pesquisa(
      "SELECT U.DESCRICAO \"Descrição\", U.CODIGO_UNIDADE_MEDIDA \"Código\" FROM "
      "KAPRO_MAT.UNIDADE_MEDIDA U JOIN KAPRO_MAT.CONVERSAO_UNIDADE C ON "
      "C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA JOIN KAPRO_VEN.PRODUTO P ON "
      "P.CODIGO_MATERIAL = C.CODIGO_MATERIAL WHERE P.CODIGO_PRODUTO = " +
          FormatFloat("0", produto),
      2, 1, 1, false);
  if (u.IsNullOrEmpty()) return;
  PoeItem("UNIDADE_MEDIDA_FATURAMENTO", u);
  DBEdit6Exit();
}

void TF_DigitacaoPedidoDetalheProduto::CalculaValorFaturamento() {
  if (!pedido_.Q_Item_Pedido.Active() || pedido_.Q_Item_Pedido.IsEmpty()) return;
  PoeItem("VALOR_TOTAL_FATURAMENTO",
          Variant(Num(Item("QUANTIDADE_FATURAMENTO")) * Num(Item("VALOR_UNITARIO_FATURAMENTO"))));
}

// --- Export references -----------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::ConfiguraExportacao() {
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
  const bool indireta = cat->AsFloat(1) == 1;
  cat->Close();
  PageControl1->setTabVisible(aba, true);
  if (!indireta) return;
  exportacaoIndireta_ = true;
  gbExportacaoIndireta->show();
  AtualizaReferencias();
  if (Txt(Item("MODO_EMBARQUE")) != "B") PoeItem("MODO_EMBARQUE", Variant("B"));
  rgModoEmbarque->setEnabled(false);
}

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
  if (!exportacaoIndireta_ || Num(Pedido("FECHADO")) != 0) return;
  const double total = item::TotalReferencias(conn_, Item("SEQUENCIAL_ITEM_PEDIDO"));
  if (auto r = item::RecusaExportacao(total, QuilosItem())) {
    ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    FocaEditAposMensagem();
    Abort();
  }
}

void TF_DigitacaoPedidoDetalheProduto::AtualizaReferencias() {
  Q_ItemPedidoExportacao.Close();
  Q_ItemPedidoExportacao.ParamByName("SEQUENCIAL_ITEM").SetValue(Item("SEQUENCIAL_ITEM_PEDIDO"));
  Q_ItemPedidoExportacao.Open();
}

void TF_DigitacaoPedidoDetalheProduto::btnIncluiExportacaoClick() {
  SalvaItemParaCriterio();
  AtualizaReferencias();
  F_DigitacaoPedidoDetalheProdutoExportacao->NovoRegistro(Q_ItemPedidoExportacao);
  AtualizaReferencias();
}

void TF_DigitacaoPedidoDetalheProduto::btnAlteraExportacaoClick() {
  if (!Q_ItemPedidoExportacao.Active() || Q_ItemPedidoExportacao.IsEmpty()) return;
  const Variant referencia =
      Q_ItemPedidoExportacao.FieldByName("ID_ITEM_PEDIDO_EXPORTACAO").Value();
  SalvaItemParaCriterio();
  AtualizaReferencias();
  if (!Q_ItemPedidoExportacao.Locate("ID_ITEM_PEDIDO_EXPORTACAO", {referencia})) return;
  F_DigitacaoPedidoDetalheProdutoExportacao->AlteraRegistro(Q_ItemPedidoExportacao);
  AtualizaReferencias();
}

void TF_DigitacaoPedidoDetalheProduto::btnExcluiExportacaoClick() {
  if (!Q_ItemPedidoExportacao.Active() || Q_ItemPedidoExportacao.IsEmpty()) return;
  const Variant referencia =
      Q_ItemPedidoExportacao.FieldByName("ID_ITEM_PEDIDO_EXPORTACAO").Value();
  SalvaItemParaCriterio();
  AtualizaReferencias();
  if (!Q_ItemPedidoExportacao.Locate("ID_ITEM_PEDIDO_EXPORTACAO", {referencia})) return;
  F_DigitacaoPedidoDetalheProdutoExportacao->ExcluiRegistro(Q_ItemPedidoExportacao, true, 0);
  AtualizaReferencias();
}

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
    SalvaItemParaCriterio();
    if (Txt(Item("TIPO_UNIDADE_MEDIDA")) != "U") PoeItem("TIPO_UNIDADE_MEDIDA", Variant("U"));
    peso = Num(conn_.SelectValue(
        "SELECT NVL(I.PESO_MEDIO_ESTOQUE, P.PESO_LIQUIDO) FROM KAPRO_VEN.ITEM_PEDIDO I JOIN "
        "KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_ITEM = :I",
        {Item("SEQUENCIAL_ITEM_PEDIDO")}));
  }
  lblUnidadeExportacao->setText("Unidade");
  lblQuantidadeExportacao->setText(
      QString::fromStdString(FormatFloat("0.###", Num(Item("QUANTIDADE_ITEM")) * peso)));
}

// --- Commands --------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::B_NovoClick() {
  if (Codigo_Produto->Text().empty()) {
    Codigo_Produto->setFocus();
    return;
  }
  validaQuantidadeExpIndireta();
  Codigo_Produto->setEnabled(true);
  Valor_Total();
  if (Num(Item("ID_CAMPANHA_FIFO")) == 0) PnlItemPedidoCampanhaFIFO->hide();
  try {
    ExecutaOnExit();
    Grava();
    Novo();
    Gravou = true;
    FormShow();
  } catch (...) {
    Estoque_Vendas(Item("CODIGO_PRODUTO"));
    Gravou = false;
  }
}

void TF_DigitacaoPedidoDetalheProduto::B_GravaClick() {
  if (Codigo_Produto->isEnabled()) Codigo_Produto->setFocus();
  if (Gravou) return;
  if (Codigo_Produto->Text().empty() && Item("CODIGO_PRODUTO").IsNullOrEmpty()) {
    ui::MessageDlg("Informe os dados antes de gravar !", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    FocaEditAposMensagem();
    Abort();
  }
  validaQuantidadeExpIndireta();
  Valor_Total();
  Gravou = true;
  try {
    TF_DetailGrid5::B_GravaClick();
  } catch (...) {
    Estoque_Vendas(Item("CODIGO_PRODUTO"));
    Gravou = false;
    throw;
  }
}

void TF_DigitacaoPedidoDetalheProduto::B_SairClick() {
  pedido_.Q_Item_Pedido.CancelUpdates();
  Close();
}

void TF_DigitacaoPedidoDetalheProduto::FormClose(ui::CloseAction& action) {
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
  lista::TF_DigitacaoPedido lista(conn);
  lista.FormShow();
  TF_DigitacaoPedidoDetalhe detalhe(conn, lista);
  detalhe.AbrePedido(pedido);
  if (detalhe.Q_Pedido.IsEmpty()) throw Exception("no sales order " + FormatFloat("0", pedido));
  detalhe.Q_Pedido.Edit();
  detalhe.FormShow();
  TF_DigitacaoPedidoDetalheProduto d(detalhe);
  d.OnShow = [&d, aba] {
    d.FormShow();
    if (aba > 0) d.PageControl1->setCurrentIndex(aba);
  };
  data::Query& itens = detalhe.Q_Item_Pedido;
  if (item == 0 && !dialogo) return d.NovoRegistro(itens);
  if (!itens.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(item)}))
    throw Exception("no order item " + FormatFloat("0", item));
  if (!dialogo) return d.AlteraRegistro(itens);
  d.MainTable = &itens;
  itens.Edit();
  d.FormShow();
  dialogo(d);
}

const RegistraForm kRegistro("TF_DigitacaoPedidoDetalheProduto",
                             {"SEQUENCIAL_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", "ABA"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               AbreItem(conn, argumentos,
                                        static_cast<int>(ArgumentoNumero(argumentos, "ABA")), {});
                             });

// The item's first shipping criterion, or a new one when it has none.
const RegistraForm kCriterio(
    "TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao",
    {"SEQUENCIAL_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      AbreItem(conn, argumentos, 0, [](TF_DigitacaoPedidoDetalheProduto& d) {
        std::unique_ptr<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> c(
            ui::CreateForm<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(d));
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
        TF_DigitacaoPedidoDetalheProdutoExportacao& e =
            *d.F_DigitacaoPedidoDetalheProdutoExportacao;
        // The item form lists the export references of an indirect export's items only.
        if (!d.Q_ItemPedidoExportacao.Active())
          throw Exception("the order item is not of an indirect export");
        if (d.Q_ItemPedidoExportacao.IsEmpty())
          e.NovoRegistro(d.Q_ItemPedidoExportacao);
        else
          e.AlteraRegistro(d.Q_ItemPedidoExportacao);
      });
    });

}  // namespace

}  // namespace kapro
