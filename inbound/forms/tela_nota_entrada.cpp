/*
 * Builds the inbound invoice detail screen and a small reusable dialog that edits one row of a
 * data source through a few captioned fields. The screen's builder creates the header, the row of
 * link groups, the tabs and the totals, and ties their fields to the list form's own invoice data
 * source, so both forms share one current record. Line grids and lookups read the detail form's
 * own data sources instead. Controls come first and layouts after them, because a layout takes
 * pointers to controls that already exist. Building is nearly all that happens here: the builder
 * itself opens no query and wires a single click, the one on the attachments grid.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"

#include "inbound/item_entrada.h"

#include <QAction>
#include <QTabBar>
#include <cmath>
#include <set>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/auditoria.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "inbound/bem_item_entrada.h"
#include "inbound/boletim_nota_entrada.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/compensacao_nota_entrada.h"
#include "inbound/contrato_comissao_nota_entrada.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/documentos_relacionados.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "inbound/forms/ao_entrar.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/historico_bem.h"
#include "inbound/invoices_nota_entrada.h"
#include "inbound/lancamento_item_entrada.h"
#include "inbound/modelo_documento_nota_entrada.h"
#include "inbound/nota_entrada.h"
#include "inbound/ordem_compra_nota_entrada.h"
#include "inbound/protocolo_pagamento.h"
#include "inbound/recalculo_itens_nota.h"
#include "inbound/titulos_nota_entrada.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/anexos_titulo_pagar.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

using entrada::tela::Col;
using entrada::tela::Grade;

}  // namespace

// ---------------------------------------------------------------- line dialogs

TF_Nota_Entrada_Detalhe_Linha::TF_Nota_Entrada_Detalhe_Linha(const char* nome, const char* legenda,
                                                             data::DataSource& ds,
                                                             std::initializer_list<Campo> campos,
                                                             QWidget* owner)
    : TF_DetailGrid2(owner) {
  // The dialog is assembled from the list of fields: every entry becomes a bound edit and a
  // captioned row, and the rows are then laid out at the end. The edits write straight to the data
  // source passed in, so that source has to outlive the dialog.
  setObjectName(nome);
  SetCaption(legenda);
  // The height follows the number of fields, with 34 pixels a row over a fixed 80. Three fields
  // give 80 + 34 * 3 = 182 pixels.
  resize(520, 80 + 34 * static_cast<int>(campos.size()));
  std::vector<ui::Field> f;
  for (const Campo& c : campos) {
    // The control's name is derived from its column, "DB_" followed by the column name, so two
    // entries for the same column would give two controls with one name.
    auto* e = new ui::DBEdit(std::string("DB_") + c.Coluna, Client());
    e->SetDataSource(&ds);
    e->SetDataField(c.Coluna);
    // Only a null pointer is filled, so the first field of the list keeps the place and later
    // passes of the loop leave it alone. The order of the list therefore decides which field this
    // is.
    if (FirstTabField == nullptr) FirstTabField = e;
    // The column serves twice: it names the row's label, "lbl" plus the column, and it is the
    // field being edited. The caption and the width in characters come from the caller.
    f.push_back({std::string("lbl") + c.Coluna, c.Legenda, {ui::Chars(e, c.Largura)}});
  }
  // The layout takes entries 0, 1 and 2 by position, so the precondition of this constructor is a
  // list of at least three fields. The stretch under them absorbs spare height and keeps the rows
  // at the top.
  ui::Lay(Client(), ui::Column({ui::Fields({f[0], f[1], f[2]}), ui::Stretch()}));
}

// The header, the links panel, the tabs and the totals.
void TF_Nota_Entrada_Detalhe_Novo::MontaTela() {
  // The header record belongs to the list form, not to this one. Whatever is typed into a control
  // bound to ds changes the list's current invoice, and the list form has to stay alive as long as
  // these controls do.
  data::DataSource* ds = &lista_.DS_Nota_Entrada;
  // Makes an edit bound to a field of the invoice and returns it, so that a call can stand inside
  // a layout expression. The parent is passed in because the same helper serves the header, the
  // link groups, the transport tab and the totals. It captures locals by reference and so must not
  // be kept after this method returns.
  auto edit = [&](QWidget* pai, const char* nome, const char* campo, bool leitura = false) {
    auto* e = new ui::DBEdit(nome, pai);
    e->SetDataSource(ds);
    e->SetDataField(campo);
    // Typing is allowed unless the caller asks otherwise. Two calls in this method do: the one for
    // SEQUENCIAL_NOTA_ENTRADA and the one for VALOR_TOTAL.
    if (leitura) e->SetReadOnly(true);
    return e;
  };
  // Display-only counterpart of edit, for descriptions that accompany a code. The control's name
  // is made from the field, so NOME_CATEGORIA gives txtNOME_CATEGORIA, and showing one field twice
  // would repeat a name.
  auto texto = [&](QWidget* pai, const char* campo) {
    auto* t = new ui::DBText(std::string("txt") + campo, pai);
    t->SetDataSource(ds);
    t->SetDataField(campo);
    return t;
  };

  // The edits made here are kept in members, so other methods of the form can reach them. Header
  // fields that need no such access are created further down, directly inside the layout of this
  // panel.
  Panel1 = new ui::Panel("Panel1", Client());
  DBEdit5 = edit(Panel1, "DBEdit5", "CODIGO_EMPRESA");
  DBEdit1 = edit(Panel1, "DBEdit1", "CODIGO_FORNECEDOR");
  DBEdtCNPJPessoa = edit(Panel1, "DBEdtCNPJPessoa", "CGC_FORNECEDOR");
  DBEdit28 = edit(Panel1, "DBEdit28", "SEQUENCIAL_CATEGORIA_ENTRADA");
  DBEdit4 = edit(Panel1, "DBEdit4", "NOTA_ENTRADA");
  // The layout gives this edit 44 characters, the length of an NF-e access key, so the whole key
  // can be read without scrolling.
  DBEdit_ChaveAcessoNFe = edit(Panel1, "DBEdit_ChaveAcessoNFe", "CHAVE_ACESSO_NFE");
  SBConsultaSEFAZ = new ui::SpeedButton("SBConsultaSEFAZ", "Consultar", Panel1);
  SBConsultaSEFAZ->setToolTip("Consultar situação da Nota na SEFAZ.");
  SBSinconizaSEFAZ = new ui::SpeedButton("SBSinconizaSEFAZ", "Sincronizar", Panel1);
  SBSinconizaSEFAZ->setToolTip("Sincronizar com SEFAZ.");
  // Starts empty and sits in a row without a caption that grows with the panel, which leaves room
  // for a result text of varying length beside the two buttons.
  LblResultadoSefaz = new ui::Label("LblResultadoSefaz", "", Panel1);
  // The purchase orders the invoice delivers, and the occurrence reports of a return with its
  // financial rule.
  auto* grupos = new ui::Panel("pnGrupos", Client());
  // The groups from here to the commission ones share the parent grupos and end up in one row.
  // Each ties the invoice to another kind of document, either through a grid of linked rows or
  // through a key stored in the invoice record.
  GroupBox1 = new ui::GroupBox("GroupBox1", "Ordem Compra", grupos);
  view_OC = Grade("view_OC", GroupBox1, &DS_Ordem_Compra_Entregue,
                  {Col("ANO_ORDEM_COMPRA", "Ano", 45), Col("NUMERO_ORDEM_COMPRA", "Número", 70),
                   Col("CODIGO_EMPENHO", "Conta Contábil", 105),
                   Col("PRAZO_PAGAMENTO", "Prazo Pagamento", 150)});
  // The four grids in this row of groups are capped at the same 64 pixels. Without the cap a grid
  // could claim more height and take it from the tabs below, where the items are worked on.
  view_OC->setMaximumHeight(64);
  b_add_ordem = new ui::SpeedButton("b_add_ordem", "+", GroupBox1, "Adiciona registro ");
  b_exclui_ordem = new ui::SpeedButton("b_exclui_ordem", "-", GroupBox1, "Exclui registro ");
  // The two buttons are stacked at the left with a stretch beneath them, and the grid takes the
  // remaining width. The other grid groups of this row repeat the pattern.
  ui::Lay(GroupBox1,
          ui::Row({ui::Column({b_add_ordem, b_exclui_ordem, ui::Stretch()}), ui::Grow(view_OC)}));
  groupOrdemCompraAnimais =
      new ui::GroupBox("groupOrdemCompraAnimais", "Ordem Compra Animais", grupos);
  view_OrdCompAnimais =
      Grade("view_OrdCompAnimais", groupOrdemCompraAnimais, &dsOrdCompAnimais,
            {Col("ID_ORDEM_COMPRA_GADO", "Núumero", 60), Col("PECUARISTA", "Pecuarista", 150),
             Col("PROPRIEDADE", "Propriedade", 150),
             Col("VALOR_TOTAL", "Valor Total", 90, "###,###,##0.00")});
  view_OrdCompAnimais->setMaximumHeight(64);
  btnAdicionaOc = new ui::SpeedButton("btnAdicionaOc", "+", groupOrdemCompraAnimais);
  btnExcluiOc = new ui::SpeedButton("btnExcluiOc", "-", groupOrdemCompraAnimais);
  ui::Lay(groupOrdemCompraAnimais, ui::Row({ui::Column({btnAdicionaOc, btnExcluiOc, ui::Stretch()}),
                                            ui::Grow(view_OrdCompAnimais)}));
  // Hidden after being fully built, so the grid and the buttons exist even while the group is out
  // of sight and code may use their pointers. The group still takes its place in the layout of
  // grupos, so making it visible later needs no new layout.
  groupOrdemCompraAnimais->setVisible(false);
  gbOrdemAbastecimento = new ui::GroupBox("gbOrdemAbastecimento", "Ordem Abastecimento", grupos);
  // This grid has its own data source, apart from the one of the purchase orders, and its rows are
  // keyed to a fuel order and a trip. The mask on the order code pads it to five digits: 42 is
  // shown as 00042.
  view_OrdemAbastecimento =
      Grade("view_OrdemAbastecimento", gbOrdemAbastecimento, &DS_OrdemAbastecimento,
            {Col("CODIGO_ORDEM_ABASTECIMENTO", "Abastecimento", 90, "#00000"),
             Col("ID_CTE_VIAGEM", "Viagem", 70), Col("DATA_EMISSAO", "Data Emissão", 85)});
  view_OrdemAbastecimento->setMaximumHeight(64);
  btnAdicionaOrdemAbastecimento =
      new ui::SpeedButton("btnAdicionaOrdemAbastecimento", "+", gbOrdemAbastecimento);
  btnExcluiOrdemAbastecimento = new ui::SpeedButton("btnExcluiOrdemAbastecimento", "-",
                                                    gbOrdemAbastecimento, "Exclui registro ");
  ui::Lay(gbOrdemAbastecimento, ui::Row({ui::Column({btnAdicionaOrdemAbastecimento,
                                                     btnExcluiOrdemAbastecimento, ui::Stretch()}),
                                         ui::Grow(view_OrdemAbastecimento)}));
  // Built hidden in the same way as the cattle orders group; its members are valid from here on
  // whether or not it is ever shown.
  gbOrdemAbastecimento->setVisible(false);
  GroupBox6 = new ui::GroupBox("GroupBox6", "Boletim Ocorrência", grupos);
  grd_BO = Grade("grd_BO", GroupBox6, &DS_BO,
                 {Col("ID_BOLETIM_OCORRENCIA_DEV", "B.O.", 60), Col("DATA", "Data", 80),
                  Col("SEQUENCIAL_PEDIDO", "Pedido", 60), Col("NF", "N.F.", 60),
                  Col("TIPO_DEVOLUCAO", "Tipo Devolução", 110)});
  SpeedButton8 = new ui::SpeedButton("SpeedButton8", "+", GroupBox6, "Adiciona registro ");
  SpeedButton9 = new ui::SpeedButton("SpeedButton9", "-", GroupBox6, "Exclui registro ");
  grd_BO->setMaximumHeight(64);
  cxDB_RegraFinanceira =
      new ui::DBRadioGroup("cxDB_RegraFinanceira", "Regra Financeira", GroupBox6);
  // Items and Values are matched by position: the first caption, Reembolso, stands for "R" and the
  // second, Compensação, for "C". The letter is what goes into REGRA_FINANCEIRA_DEVOLUCAO, so
  // reordering one list without the other would swap the meaning of stored invoices.
  cxDB_RegraFinanceira->SetItems({"Reembolso", "Compensação"});
  cxDB_RegraFinanceira->Values = {"R", "C"};
  // The rule is a field of the invoice itself, while the grid beside it lists rows of DS_BO. One
  // rule therefore holds for the whole invoice, however many occurrence reports are linked.
  cxDB_RegraFinanceira->SetDataSource(&lista_.DS_Nota_Entrada);
  cxDB_RegraFinanceira->SetDataField("REGRA_FINANCEIRA_DEVOLUCAO");
  ui::Lay(GroupBox6, ui::Row({ui::Column({SpeedButton8, SpeedButton9, ui::Stretch()}),
                              ui::Grow(grd_BO), cxDB_RegraFinanceira}));
  PnRecepcao = new ui::GroupBox("PnRecepcao", "Recepção Produto", grupos);
  DBEdit16 = edit(PnRecepcao, "DBEdit16", "ID_RECEPCAO_PRODUTO");
  SpeedButton7 = new ui::SpeedButton("SpeedButton7", "...", PnRecepcao);
  ui::Lay(PnRecepcao, ui::Row({ui::Chars(DBEdit16, 8), SpeedButton7, ui::Stretch()}));
  // The reception group also starts hidden. Its edit is bound to ID_RECEPCAO_PRODUTO of the
  // invoice all the same, so hiding the group does not clear a value already stored there.
  PnRecepcao->setVisible(false);
  grbContratoDespesas = new ui::GroupBox("grbContratoDespesas", "Contrato Despesas", grupos);
  edtContrato = edit(grbContratoDespesas, "edtContrato", "ID_CONTRATO");
  btnContrato = new ui::SpeedButton("btnContrato", "...", grbContratoDespesas);
  // The instalment is identified by its title number, NUMERO_TITULO, and not by a running index.
  // Its due date can be edited next to it, while the contract's description and the title's value
  // are shown as plain text.
  edtParcela = edit(grbContratoDespesas, "edtParcela", "NUMERO_TITULO");
  btnParcela = new ui::SpeedButton("btnParcela", "...", grbContratoDespesas);
  edtDataVencimento = edit(grbContratoDespesas, "edtDataVencimento", "VENCIMENTO_PARCELA");
  // Bound by hand instead of through the texto helper, which would have named the control
  // txtDESCRICAO_CONTRATO. The same goes for txtValor below.
  auto* txtContrato = new ui::DBText("txtContrato", grbContratoDespesas);
  txtContrato->SetDataSource(ds);
  txtContrato->SetDataField("DESCRICAO_CONTRATO");
  auto* txtValor = new ui::DBText("txtValor", grbContratoDespesas);
  txtValor->SetDataSource(ds);
  txtValor->SetDataField("VALOR_TITULO");
  ui::Lay(grbContratoDespesas,
          ui::Fields({{"lblContrato",
                       "Contrato",
                       {ui::Chars(edtContrato, 8), btnContrato, ui::Chars(txtContrato, 24)}},
                      {"lblParcela",
                       "Parcela",
                       {ui::Chars(edtParcela, 10), btnParcela, ui::Chars(txtValor, 12)}},
                      {"lblVencimentoParcela", "Vencimento", {ui::Chars(edtDataVencimento, 10)}}}));
  // Two commission groups stand side by side and are easily confused. This one, for commission on
  // sales, stores ID_CONTA_CORRENTE_AGENTE; the next one, for commission on purchases, stores
  // ID_CONTA_CORRENTE_ENTIDADE. They are separate fields of the same invoice record.
  PnlContaCorrente = new ui::GroupBox("PnlContaCorrente", "Fechamento Comissão Venda", grupos);
  DBContaCorrente = edit(PnlContaCorrente, "DBContaCorrente", "ID_CONTA_CORRENTE_AGENTE");
  SbtContaCorrente = new ui::SpeedButton("SbtContaCorrente", "...", PnlContaCorrente);
  ui::Lay(PnlContaCorrente, ui::Row({ui::Chars(DBContaCorrente, 10), SbtContaCorrente}));
  Pnl_FechamentoComissaEntidade =
      new ui::GroupBox("Pnl_FechamentoComissaEntidade", "Fechamento Comissão Compra", grupos);
  DBE_ComissaoEntidade =
      edit(Pnl_FechamentoComissaEntidade, "DBE_ComissaoEntidade", "ID_CONTA_CORRENTE_ENTIDADE");
  b_comissaoentidade =
      new ui::SpeedButton("b_comissaoentidade", "...", Pnl_FechamentoComissaEntidade);
  ui::Lay(Pnl_FechamentoComissaEntidade,
          ui::Row({ui::Chars(DBE_ComissaoEntidade, 10), b_comissaoentidade}));
  // Hidden groups are listed too, otherwise they would have no place when shown. The four groups
  // with grids are marked to grow and divide the spare width, while those with a few edits keep
  // their natural size.
  ui::Lay(grupos, ui::Row({ui::Grow(GroupBox1), ui::Grow(groupOrdemCompraAnimais),
                           ui::Grow(gbOrdemAbastecimento), ui::Grow(GroupBox6), PnRecepcao,
                           grbContratoDespesas, PnlContaCorrente, Pnl_FechamentoComissaEntidade}));
  auto* situacao = new ui::GroupBox("GroupBox5", "Situação", Panel1);
  auto* descricao = texto(situacao, "DESCRICAO_SITUACAO");
  descricao->setStyleSheet("font-weight: bold");
  // The number captioned Senha is the invoice's own key, SEQUENCIAL_NOTA_ENTRADA. It is shown
  // read-only because the key identifies the record to which the linked rows refer.
  ui::Lay(
      situacao,
      ui::Fields({{"lblSit", "", {ui::Chars(descricao, 16)}},
                  {"lblSenha",
                   "Senha",
                   {ui::Chars(edit(situacao, "DBEdit7", "SEQUENCIAL_NOTA_ENTRADA", true), 10)}}}));
  // Several members get their value inside this expression: DBEdit_Cliente, DBEdit31,
  // DBEdtModeloDocumento, B_ModeloDocumento, dbNFOrigem and b_NF_Origem. Until it has run they
  // point to no control made here, so code that uses them has to come after it. Removing a row
  // from the layout also removes the control it creates.
  ui::Lay(
      Panel1,
      ui::Row(
          {ui::Fields(
               {{"lblEmpresa",
                 "Empresa",
                 {ui::Chars(DBEdit5, 5), ui::Chars(texto(Panel1, "RAZAO_SOCIAL_EMPRESA"), 34)}},
                {"lblEntrada",
                 "Data Entrada",
                 {ui::Chars(edit(Panel1, "DBDateEdit1", "DATA_ENTRADA"), 10)}},
                {"Label1",
                 "Fornecedor",
                 {ui::Chars(DBEdit1, 8), ui::Chars(DBEdtCNPJPessoa, 16),
                  ui::Chars(texto(Panel1, "RAZAO_SOCIAL_FORNECEDOR"), 34)}},
                {"lblCliente",
                 "Cliente",
                 {ui::Chars(DBEdit_Cliente = edit(Panel1, "DBEdit_Cliente", "CODIGO_CLIENTE"), 8),
                  ui::Chars(texto(Panel1, "RAZAO_SOCIAL_CLIENTE"), 34)}},
                {"lblCategoria",
                 "Categoria",
                 {ui::Chars(DBEdit28, 5), ui::Chars(texto(Panel1, "NOME_CATEGORIA"), 34)}}}),
           ui::Fields(
               {{"lblChave",
                 "Chave de acesso",
                 {ui::Chars(DBEdit_ChaveAcessoNFe, 44), SBConsultaSEFAZ, SBSinconizaSEFAZ}},
                {"lblResultado", "", {ui::Grow(LblResultadoSefaz)}},
                {"lblMoeda",
                 "Moeda / Modelo Doc.",
                 {ui::Chars(DBEdit31 = edit(Panel1, "DBEdit31", "CODIGO_INDICE"), 4),
                  ui::Chars(texto(Panel1, "DESCRICAO_INDICE"), 12),
                  ui::Chars(DBEdtModeloDocumento =
                                edit(Panel1, "DBEdtModeloDocumento", "CODIGO_MODELO_DOCUMENTO"),
                            3),
                  B_ModeloDocumento = new ui::SpeedButton("B_ModeloDocumento", "...", Panel1),
                  ui::Chars(texto(Panel1, "DESCRICAO_MODELO_DOCUMENTO"), 16)}},
                {"lblEspecie",
                 "Espécie / Série",
                 {ui::Chars(edit(Panel1, "DBEdit2", "ESPECIE"), 5),
                  ui::Chars(edit(Panel1, "DBEdit3", "SERIE"), 4)}},
                {"lblEmissao",
                 "Emissão / UF Destino",
                 {ui::Chars(edit(Panel1, "dbDataEmissao", "DATA_EMISSAO"), 10),
                  ui::Chars(edit(Panel1, "DBEdit_UF", "UF_DESTINO"), 3)}},
                {"lblNumero",
                 "Nota / Documento",
                 {ui::Chars(DBEdit4, 10), ui::Chars(edit(Panel1, "DBEdit25", "DOCUMENTO"), 12)}},
                {"lblNFOrigem",
                 "NF Origem",
                 {ui::Chars(dbNFOrigem = edit(Panel1, "dbNFOrigem", "NOTA_COMPLEMENTO"), 10),
                  ui::Chars(edit(Panel1, "dbSerieOrigem", "SERIE_COMPLEMENTO"), 4),
                  b_NF_Origem = new ui::SpeedButton("b_NF_Origem", "...", Panel1)}}}),
           ui::Column({situacao, ui::Stretch()})}));

  // Pages are added one after another through this method, so moving a block moves its tab. An
  // ampersand in a title marks the letter used with Alt, T for the items page.
  PageControl1 = new ui::PageControl("PageControl1", Client());
  TabSheetItens = PageControl1->AddPage("TabSheetItens", "I&tens");
  // The lines in bands, the tick box first; only the tick box is typed into.
  auto banda = [](ui::GridColumn c, const char* b) {
    // The column arrives by value and a changed copy goes back, so the caller's column is left as
    // it was. Columns not passed through this helper get no band from it, such as the warehouse or
    // the quantity.
    c.Band = b;
    return c;
  };
  ui::GridColumn marca = Col("SELECIONADO", " ", 24);
  // Has to be set before marca is handed to the grid below, since banda works on a copy and a
  // later change to marca would not reach it.
  marca.CheckBox = true;
  // Each mask has two parts, the first for positive amounts and the second, after the semicolon,
  // for negative ones. Amounts are shown with two decimals and rates with four, so a rate of 1.65
  // reads 1.6500 and small differences between rates stay visible.
  const char* const kValor = ",0.00;-,0.00";
  const char* const kTaxa = ",0.0000;-0.0000";
  // Captions such as CST, Base Cálculo and Alíquota recur for several taxes, and only the band
  // above them tells which tax is meant, so a new tax column needs its band. Two unit values also
  // appear: VALOR_UNITARIO_ITEM is captioned Unitário, while VALOR_UNITARIO is captioned Custo
  // Médio.
  grd_Itens = Grade(
      "grd_Itens", TabSheetItens, &DS_Item_Entrada,
      {banda(marca, "Produto"),
       banda(Col("CODIGO_MATERIAL", "Código", 60), "Produto"),
       banda(Col("NOME_MATERIAL", "Nome", 220), "Produto"),
       Col("CODIGO_MATERIAL_FORNECEDOR", "Cód. Fabricante", 110),
       Col("NOTA_REMESSA", "Nota Remessa", 100),
       Col("CODIGO_ALMOXARIFADO", "Almox.", 50),
       Col("QUANTIDADE_CONVERSAO", "Quantidade", 90),
       Col("CODIGO_UNIDADE_MEDIDA", "Und", 40),
       Col("VALOR_UNITARIO_ITEM", "Unitário", 100),
       Col("VALOR_TOTAL", "Valor Total", 100),
       Col("PERCENTUAL_DESCONTO", "% Desconto", 85),
       Col("VALOR_DESCONTO", "Desconto", 80),
       Col("PERCENTUAL_ACRESCIMO", "% Acréscimo", 90),
       Col("VALOR_ACRESCIMO", "Acréscimo", 85),
       Col("VALOR_UNITARIO", "Custo Médio", 100),
       Col("CODIGO_NATUREZA_OPERACAO", "CFOP", 60),
       banda(Col("CODIGO_SITUACAO_TRIBUTARIA", "CST", 40), "ICMS"),
       banda(Col("BASE_CALCULO_ICMS", "Base Cálculo", 90, kValor), "ICMS"),
       banda(Col("ICMS", "Alíquota", 70, kTaxa), "ICMS"),
       banda(Col("REDUCAO_ICMS", "Redução", 70, kTaxa), "ICMS"),
       banda(Col("VALOR_ICMS_NFE", "Valor Imposto", 90, kValor), "ICMS"),
       banda(Col("BASE_CALCULO_ICMS_ST", "Base Cálculo", 90, kValor), "ST"),
       banda(Col("ALIQUOTA_ICMS_ST", "Alíquota Interna", 110, kTaxa), "ST"),
       banda(Col("ALIQUOTA_REDUCAO_ICMS_ST", "Redução", 70, kTaxa), "ST"),
       banda(Col("VALOR_ICMS_ST", "Valor Imposto", 90, kValor), "ST"),
       banda(Col("SITUACAO_TRIBUTARIA_IPI", "CST", 40), "IPI"),
       banda(Col("BASE_CALCULO_IPI", "Base Cálculo", 90, kValor), "IPI"),
       banda(Col("IPI", "Alíquota", 70, kTaxa), "IPI"),
       banda(Col("VALOR_IPI_NFE", "Valor Imposto", 90, kValor), "IPI"),
       banda(Col("DIFAL_BASE_ICMS_DESTINO", "Base Cálculo", 90, kValor), "DIFAL"),
       banda(Col("DIFAL_ALIQUOTA_ICMS_DESTINO", "Alíquota Interna", 110, kTaxa), "DIFAL"),
       banda(Col("DIFAL_ALIQUOTA_REDUCAO_DESTINO", "Redução", 70, kTaxa), "DIFAL"),
       banda(Col("DIFAL_ALIQUOTA_INTERESTADUAL", "Alíquota ICMS", 100, kTaxa), "DIFAL"),
       banda(Col("DIFAL_VALOR_ICMS_INICIO", "Valor Remetente", 110, kValor), "DIFAL"),
       banda(Col("DIFAL_VALOR_ICMS_DESTINO", "Valor Destinatário", 120, kValor), "DIFAL"),
       banda(Col("DIFAL_VALOR_COMBATE_POBREZA", "Fundo Combate Pobreza", 150, kValor), "DIFAL"),
       banda(Col("SITUACAO_TRIBUTARIA_PIS", "CST", 40), "PIS/PASEP"),
       banda(Col("BASE_CALCULO_PIS", "Base Cálculo", 90, kValor), "PIS/PASEP"),
       banda(Col("ALIQUOTA_PERCENTUAL_PIS", "Alíquota", 70, kTaxa), "PIS/PASEP"),
       banda(Col("SITUACAO_TRIBUTARIA_COFINS", "CST", 40), "COFINS"),
       banda(Col("BASE_CALCULO_COFINS", "Base Cálculo", 90, kValor), "COFINS"),
       banda(Col("ALIQUOTA_PERCENTUAL_COFINS", "Alíquota", 70, kTaxa), "COFINS")});
  // Opens the grid for typing, without which the tick boxes could not be changed. Lines are
  // otherwise added, modified and removed through the buttons.
  grd_Itens->SetReadOnly(false);
  b_add_item = new ui::Button("b_add_item", "&Adiciona", TabSheetItens);
  b_add_item->setToolTip("Adiciona registro ");
  b_modifica_item = new ui::Button("b_modifica_item", "&Modifica", TabSheetItens);
  b_modifica_item->setToolTip("Modifica registro ");
  b_exclui_item = new ui::Button("b_exclui_item", "E&xclui", TabSheetItens);
  b_exclui_item->setToolTip("Exclui registro ");
  b_Historico_OC =
      new ui::SpeedButton("b_Historico_OC", "Histórico OC", TabSheetItens, "Histórico OC");
  // The order history button starts hidden but keeps its place at the right end of the button row,
  // behind the stretch.
  b_Historico_OC->setVisible(false);
  b_MarcarTodos = new ui::Button("b_MarcarTodos", "Selecionar Todos", TabSheetItens);
  b_MarcarTodos->setToolTip("Selecionar Todos");
  b_DesmarcarTodos = new ui::Button("b_DesmarcarTodos", "Desmarcar Todos", TabSheetItens);
  b_DesmarcarTodos->setToolTip("Desmarcar Todos");
  auto* pesquisa = new ui::GroupBox("GroupBoxPesquisa", " Pesquisa ", TabSheetItens);
  cbCampoPesq = new ui::ComboBox("cbCampoPesq", pesquisa);
  cbCampoPesq->SetItems({"Código", "Descrição"});
  // A plain edit, not bound to the invoice, so typing a search text leaves the record unchanged.
  // The combo beside it offers the code or the description as the field to search.
  edtPesq = new ui::Edit("edtPesq", pesquisa);
  ui::Lay(pesquisa, ui::Row({ui::Chars(cbCampoPesq, 12), ui::Grow(edtPesq)}));
  ui::Lay(TabSheetItens, ui::Column({ui::Row({pesquisa, b_add_item, b_modifica_item, b_exclui_item,
                                              ui::Stretch(), b_Historico_OC}),
                                     ui::Grow(grd_Itens),
                                     ui::Row({b_MarcarTodos, b_DesmarcarTodos, ui::Stretch()})}));

  TabSheetImpostos = PageControl1->AddPage("TabSheetImpostos", "Imp&ostos");
  GrIcmsIpi = new ui::GroupBox("GrIcmsIpi", " ICMS/IPI/PIS/COFINS/ISS ", TabSheetImpostos);
  // The grid shows one row per tax, with the tax named in the IMPOSTO column, rather than one
  // column per tax as in the items grid. A tax added to the data therefore needs no new column
  // here.
  grd_Tributacao = Grade("grd_Tributacao", GrIcmsIpi, &DS_Grid_Tributacao,
                         {Col("IMPOSTO", "Imposto", 80), Col("TRIBUTACAO", "Tributação", 100),
                          Col("CODIGO_NATUREZA_OPERACAO", "CFOP", 60, "0.#"),
                          Col("BASE_CALCULO", "Base de Cálculo", 120, "#,###,###,##0.00"),
                          Col("ALIQUOTA", "Alíquota", 80, "#,###,###,##0.0000"),
                          Col("IMPOSTO_CREDITADO", "Imposto Creditado", 120, "#,###,###,##0.00"),
                          Col("OBSERVACOES", "Observações", 260)});
  b_gera_tributacao = new ui::Button("b_gera_tributacao", "Processar", GrIcmsIpi);
  b_adiciona_tributacao = new ui::Button("b_adiciona_tributacao", "&Adiciona", GrIcmsIpi);
  b_exclui_tributacao = new ui::Button("b_exclui_tributacao", "E&xclui", GrIcmsIpi);
  // Edit1 has no data source, so the operation code typed here is not a field of the invoice.
  // Label32 starts empty and grows to fill the space between the search button and the action
  // buttons.
  Edit1 = new ui::Edit("Edit1", GrIcmsIpi);
  SpeedButton1 = new ui::SpeedButton("SpeedButton1", "...", GrIcmsIpi, "Pesquisa Natureza (F3)");
  Label32 = new ui::Label("Label32", "", GrIcmsIpi);
  ui::Lay(GrIcmsIpi, ui::Column({ui::Row({new ui::Label("Label31", "Natureza Operação", GrIcmsIpi),
                                          Edit1, SpeedButton1, ui::Grow(Label32), b_gera_tributacao,
                                          b_adiciona_tributacao, b_exclui_tributacao}),
                                 ui::Grow(grd_Tributacao)}));
  GrOutrosImpostos = new ui::GroupBox("GrOutrosImpostos", " Outros Impostos ", TabSheetImpostos);
  b_add_tributacao = new ui::Button("b_add_tributacao", "&Adiciona", GrOutrosImpostos);
  b_modifica_tributacao = new ui::Button("b_modifica_tributacao", "&Modifica", GrOutrosImpostos);
  b_del_tributacao = new ui::Button("b_del_tributacao", "E&xclui", GrOutrosImpostos);
  // The last column reads IMPOSTO_CREDITADO, the same field name as in the grid beside it, but
  // under the caption Valor. The two grids have different data sources, so their rows do not mix.
  view_OutrosImpostos = Grade("view_OutrosImpostos", GrOutrosImpostos, &DS_Outra_Tributacao,
                              {Col("NOME_IMPOSTO", "Imposto", 220),
                               Col("BASE_CALCULO", "Base Cálculo", 120, "##,###,##0.00"),
                               Col("ALIQUOTA", "Alíquota", 90, "##,###,##0.0000"),
                               Col("IMPOSTO_CREDITADO", "Valor", 120, "##,###,##0.00")});
  ui::Lay(GrOutrosImpostos, ui::Column({ui::Row({b_add_tributacao, b_modifica_tributacao,
                                                 b_del_tributacao, ui::Stretch()}),
                                        ui::Grow(view_OutrosImpostos)}));
  // Side by side: one above the other, the page would not fit a 768-pixel screen.
  ui::Lay(TabSheetImpostos,
          ui::Column({ui::Grow(ui::Row({ui::Grow(GrIcmsIpi, 3), ui::Grow(GrOutrosImpostos, 2)}))}));

  TabSheetFrete = PageControl1->AddPage("TabSheetFrete", "Rateio de Frete");
  // These rows are other invoices that share a freight, which is why supplier and document number
  // are repeated per row. VALOR_TOTAL is the value of the listed invoice and VALOR_FRETE the
  // freight shown against it.
  grd_Frete = Grade(
      "grd_Frete", TabSheetFrete, &DS_Frete_Nota,
      {Col("ESPECIE", "Esp.", 45), Col("NOTA_ENTRADA", "Nota Entrada", 90),
       Col("SERIE", "Série", 50), Col("CODIGO_FORNECEDOR", "Fornecedor", 80),
       Col("RAZAO_SOCIAL", "Razão Social", 260), Col("VALOR_TOTAL", "Valor", 110, "###,###,##0.00"),
       Col("VALOR_FRETE", "Valor Frete", 110, ",0.00")});
  b_add_frete = new ui::Button("b_add_frete", "&Adiciona", TabSheetFrete);
  b_add_frete->setToolTip("Adiciona registro ");
  b_exclui_frete = new ui::Button("b_exclui_frete", "E&xclui", TabSheetFrete);
  b_exclui_frete->setToolTip("Exclui registro ");
  b_rateia_frete = new ui::Button("b_rateia_frete", "&Ratear Frete", TabSheetFrete);
  ui::Lay(TabSheetFrete,
          ui::Column({ui::Row({b_add_frete, b_exclui_frete, b_rateia_frete, ui::Stretch()}),
                      ui::Grow(grd_Frete)}));

  TabSheetCusto = PageControl1->AddPage("TabSheetCusto", "Fin&anceiro");
  GrCusto = new ui::GroupBox("GrCusto", " Distribuição Financeira ", TabSheetCusto);
  // The columns come from ColunasCusto and not from a list written here, so a change to the cost
  // columns belongs in that method.
  grd_Custo = Grade("grd_Custo", GrCusto, &DS_DistribuicaoCusto, ColunasCusto(false));
  b_AdicionaCusto = new ui::Button("b_AdicionaCusto", "Adiciona", GrCusto);
  b_ModificaCusto = new ui::Button("b_ModificaCusto", "Modifica", GrCusto);
  b_ExcluiCusto = new ui::Button("b_ExcluiCusto", "Exclui", GrCusto);
  auto* pnTotalCusto = new ui::Panel("pnTotalCusto", GrCusto);
  // Makes an empty right-aligned label, so that the three amounts line up by their last digits. It
  // captures the panel by value and keeps no reference to this method's other locals.
  auto valor = [pnTotalCusto](const char* nome) {
    auto* l = new ui::Label(nome, "", pnTotalCusto);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  // The three totals are created without text and nothing in this method computes them. They stay
  // blank until other code sets them, and they do not follow the data source by themselves.
  L_ValorNota = valor("L_ValorNota");
  L_Distribuido = valor("L_Distribuido");
  L_Distribuir = valor("L_Distribuir");
  ui::Lay(
      pnTotalCusto,
      ui::Row({ui::Stretch(),
               ui::Fields({{"lblValorNota", "Valor Nota", {ui::Chars(L_ValorNota, 14)}}}),
               ui::Fields({{"lblDistribuido", "Distribuído", {ui::Chars(L_Distribuido, 14)}}}),
               ui::Fields({{"lblDistribuir", "A Distribuir", {ui::Chars(L_Distribuir, 14)}}})}));
  // Keep this call ahead of the layout below: the layout places pnDistribuicaoFinanceiraTopo,
  // which the lines of this method do not create themselves.
  MontaTabelaRateio(GrCusto);
  ui::Lay(GrCusto,
          ui::Column({pnDistribuicaoFinanceiraTopo,
                      ui::Row({b_AdicionaCusto, b_ModificaCusto, b_ExcluiCusto, ui::Stretch()}),
                      ui::Grow(grd_Custo), pnTotalCusto}));
  // A second set of tabs inside the financial page separates the titles to pay from the receivable
  // titles set against them. Its pages belong to pgcTitulos, so code that switches tabs must
  // address the right control.
  pgcTitulos = new ui::PageControl("pgcTitulos", TabSheetCusto);
  tbsTituloPagar = pgcTitulos->AddPage("tbsTituloPagar", " Títulos a Pagar ");
  tbsTituloReceber = pgcTitulos->AddPage("tbsTituloReceber", " Título a Receber Compensados ");
  GrTitulo = new ui::GroupBox("GrTitulo", " Títulos a Pagar ", tbsTituloPagar);
  grd_Titulo_Pagar =
      Grade("grd_Titulo_Pagar", GrTitulo, &DS_Titulo_Pagar,
            {Col("DATA_VENCIMENTO", "Vencimento", 90), Col("NUMERO_TITULO", "Título", 120),
             Col("CIFRA", "Moeda", 50), Col("ORIGEM", "Origem", 50),
             Col("MORA_DIARIA", "Mora Diária", 90, ",0.00"), Col("MULTA", "Multa", 90, ",0.00"),
             Col("VALOR_TITULO", "Valor", 110, ",0.00")});
  // The three buttons get a panel of their own as parent. Hiding or disabling that panel acts on
  // all of them at once, while the grid below stays usable.
  pnBotoesTitulos = new ui::Panel("pnBotoesTitulos", GrTitulo);
  b_add_vencimento = new ui::Button("b_add_vencimento", "Adiciona", pnBotoesTitulos);
  b_add_vencimento->setToolTip("Adiciona um novo registro");
  b_modifica_vencimento = new ui::Button("b_modifica_vencimento", "Modifica", pnBotoesTitulos);
  b_modifica_vencimento->setToolTip("Edita o registro corrente");
  b_exclui_vencimento = new ui::Button("b_exclui_vencimento", "Exclui", pnBotoesTitulos);
  b_exclui_vencimento->setToolTip("Exclui o registro corrente");
  ui::Lay(pnBotoesTitulos,
          ui::Row({b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento, ui::Stretch()}));
  ui::Lay(GrTitulo, ui::Column({pnBotoesTitulos, ui::Grow(grd_Titulo_Pagar)}));
  ui::Lay(tbsTituloPagar, ui::Column({ui::Grow(GrTitulo)}));
  // Returns a copy of the column with a sum in its footer. The block of the related documents tab
  // declares another helper of the same name with a different footer mask, which hides this one
  // there.
  auto soma = [](ui::GridColumn c) {
    c.Footer = ui::Summary::Sum;
    c.FooterFormat = ",0.00";
    return c;
  };
  // The wrapper control is needed for the footer, which the view alone does not carry in this
  // code. The member keeps the view; the wrapper stays a local pointer and lives on as a child of
  // the tab.
  auto* grdCompensados =
      new ui::CxGrid("grdTitulosCompensados", "view_TitulosCompensados", tbsTituloReceber);
  view_TitulosCompensados = grdCompensados->View;
  view_TitulosCompensados->SetReadOnly(true);
  view_TitulosCompensados->SetDataSource(&DS_Titulo_Compensacao);
  // Open value, value and compensated value get a sum. Daily interest and fine are left without
  // one. The sums add up the rows whatever their currency, which the CIFRA column shows per row.
  view_TitulosCompensados->SetColumns(
      {Col("DATA_VENCIMENTO", "Vencimento", 90), Col("SEQUENCIAL_TITULO_RECEBER", "Chave", 80),
       Col("NUMERO_TITULO", "Título", 120), soma(Col("VALOR_ABERTO", "Valor Aberto", 110, ",0.00")),
       soma(Col("VALOR", "Valor", 110, ",0.00")), Col("MORA_DIARIA", "Mora Diária", 90, ",0.00"),
       Col("MULTA", "Multa", 90, ",0.00"), Col("CIFRA", "Moeda", 50),
       soma(Col("VALOR_COMPENSADO", "Valor Compensado", 120, ",0.00"))});
  // Comes after the columns, because the sums are declared on them. The refresh then draws the
  // footer with the columns now in place.
  grdCompensados->ShowFooter = true;
  grdCompensados->RefreshFooter();
  ui::Lay(tbsTituloReceber, ui::Column({ui::Grow(grdCompensados)}));
  // The titles beside the cost split: one under the other the page passed a 768-pixel screen.
  ui::Lay(TabSheetCusto, ui::Row({ui::Grow(GrCusto), ui::Grow(pgcTitulos)}));

  TabSheetEquipamento = PageControl1->AddPage("TabSheetEquipamento", "Histórico do Bem");
  // The history text is tied to an asset, so one row joins the asset's code and description with
  // the remark. The grid has its own data source and is maintained through the three buttons above
  // it.
  view_HistoricoEquip = Grade("view_HistoricoEquip", TabSheetEquipamento, &DS_HistoricoEquip,
                              {Col("CODIGO_BEM", "Bem", 90), Col("DESCRICAO", "Descrição", 300),
                               Col("OBSERVACAO", "Observação", 420)});
  b_AdicionaHistorico = new ui::Button("b_AdicionaHistorico", "&Adiciona", TabSheetEquipamento);
  b_ModificaHist = new ui::Button("b_ModificaHist", "&Modifica", TabSheetEquipamento);
  b_ExcluiHistorico = new ui::Button("b_ExcluiHistorico", "E&xclui", TabSheetEquipamento);
  ui::Lay(
      TabSheetEquipamento,
      ui::Column({ui::Row({b_AdicionaHistorico, b_ModificaHist, b_ExcluiHistorico, ui::Stretch()}),
                  ui::Grow(view_HistoricoEquip)}));

  TabInvoice = PageControl1->AddPage("TabInvoice", "Invoices");
  {
    // The enclosing block keeps grade and valor local. Here valor is a grid column and hides the
    // label helper of the same name used for the cost totals.
    auto* grade = new ui::CxGrid("cxGrid1", "view_NotaEntradaInvoice", TabInvoice);
    view_NotaEntradaInvoice = grade->View;
    view_NotaEntradaInvoice->SetDataSource(&DS_NotaEntradaInvoice);
    ui::GridColumn valor = Col("VALOR", "Valor Despesa", 120, "###,###,##0.00");
    // The expense value is the one column marked editable here; the invoice's company, number,
    // sales order and description are not. These settings must be complete before SetColumns,
    // because the column is copied into the list passed to it.
    valor.Editable = true;
    valor.Footer = ui::Summary::Sum;
    valor.FooterFormat = "0.00";
    view_NotaEntradaInvoice->SetColumns(
        {Col("CODIGO_EMPRESA", "Empresa", 70), Col("NUMERO_INVOICE", "Número Invoice", 140),
         Col("ID_ORDEM_VENDA", "Ordem de Venda", 110), Col("DESCRICAO", "Descrição", 320), valor});
    // Shows the sum of the expense values, declared above as the column's footer.
    grade->ShowFooter = true;
    SpeedButton4 = new ui::Button("SpeedButton4", "&Adiciona", TabInvoice);
    SpeedButton4->setToolTip("Adiciona registro ");
    SpeedButton6 = new ui::Button("SpeedButton6", "E&xclui", TabInvoice);
    SpeedButton6->setToolTip("Exclui registro ");
    b_NumeroInvoice = new ui::Button("b_NumeroInvoice", "Número &Invoice...", TabInvoice);
    ui::Lay(TabInvoice,
            ui::Column({ui::Row({SpeedButton4, SpeedButton6, b_NumeroInvoice, ui::Stretch()}),
                        ui::Grow(grade)}));
  }

  tsDocumentosRelacionados =
      PageControl1->AddPage("tsDocumentosRelacionados", "Documentos Relacionados");
  {
    // As with the compensated titles, the wrapper carries the footer and the member holds only the
    // view. The whole view is read-only, so a row is changed through the buttons of the panel
    // above it.
    auto* grade =
        new ui::CxGrid("grdDocRelacionados", "view_DocRelacionados", tsDocumentosRelacionados);
    view_DocRelacionados = grade->View;
    view_DocRelacionados->SetReadOnly(true);
    view_DocRelacionados->SetDataSource(&ds_DocumentosRelacionados);
    // The footer mask groups thousands, while the cells below use the plain "0.00". An amount of
    // 12345.6 is shown as 12345.60 in its row, and the same amount as a total gets a thousands
    // separator.
    auto soma = [](ui::GridColumn c) {
      c.Footer = ui::Summary::Sum;
      c.FooterFormat = " ,0.00;- ,0.00";
      return c;
    };
    view_DocRelacionados->SetColumns(
        {soma(Col("VALOR_RATEIO", "Rateio", 90, "0.00")), Col("TIPO", "Tipo", 100),
         Col("ESPECIE", "Espécie", 60), Col("SERIE", "Série", 50),
         Col("NUMERO_DOCUMENTO", "Documento", 90), Col("DATA_ENTRADA", "Data Entrada", 90),
         Col("DATA_EMISSAO", "Data Emissão", 90),
         Col("CLIENTE_FORNECEDOR", "Cliente/Fornecedor", 260),
         soma(Col("VALOR_TOTAL", "Valor Documento", 110, "0.00")),
         soma(Col("VALOR_FRETE", "Valor Frete", 100, "0.00")),
         Col("SEQUENCIAL_ROMANEIO", "Romaneio", 80)});
    grade->ShowFooter = true;
    auto* Panel22 = new ui::Panel("Panel22", tsDocumentosRelacionados);
    b_addDocumentosRelacionados =
        new ui::Button("b_addDocumentosRelacionados", "&Adiciona", Panel22);
    b_addDocumentosRelacionados->setToolTip("Adiciona registro ");
    B_modificaRef = new ui::Button("B_modificaRef", "&Modifica", Panel22);
    B_modificaRef->setToolTip("Modifica registro ");
    b_delDocumentosRelacionados = new ui::Button("b_delDocumentosRelacionados", "E&xclui", Panel22);
    b_delDocumentosRelacionados->setToolTip("Exclui registro ");
    dbcomboTipo = new ui::DBLookupComboBox("dbcomboTipo", Panel22);
    // The combo works with two sources. The chosen value is written to the invoice through ds, and
    // the rows to choose from come from DS_TipoDocRelacionados: CODIGO is stored, DESCRICAO is
    // shown.
    dbcomboTipo->SetDataSource(ds);
    dbcomboTipo->SetDataField("TIPO_DOCUMENTOS_RELACIONADOS");
    dbcomboTipo->SetList(&DS_TipoDocRelacionados, "CODIGO", "DESCRICAO");
    checkRateioManual = new ui::DBCheckBox("checkRateioManual", "Rateio Manual", Panel22);
    // The tick is a field of the invoice, so the choice of manual apportionment holds for the
    // whole document and not for a single related row.
    checkRateioManual->SetDataSource(ds);
    checkRateioManual->SetDataField("RATEIO_MANUAL");
    ui::Lay(Panel22,
            ui::Row({b_addDocumentosRelacionados, B_modificaRef, b_delDocumentosRelacionados,
                     ui::Fields({{"lblTipoDoc", "Tipo", {ui::Chars(dbcomboTipo, 18)}}}),
                     checkRateioManual, ui::Stretch()}));
    ui::Lay(tsDocumentosRelacionados, ui::Column({Panel22, ui::Grow(grade)}));
  }

  tabAnexos = PageControl1->AddPage("tabAnexos", "Anexos");
  grd_Anexos = Grade("grd_Anexos", tabAnexos, &DS_NotaEntradaAnexos,
                     {Col("ORIGEM", "Origem", 170), Col("DESCRICAO", "Descrição", 380),
                      Col("NOME_ARQUIVO", "Arquivo", 260)});
  // A click on a file name opens it (the invoice's own and its titles').
  QObject::connect(grd_Anexos, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    // The signal comes for a click on any cell, and clicks outside the file name column do
    // nothing. The column is looked up by name at each click, "col" followed by the field, so the
    // columns may be reordered; renaming the field requires changing this text as well.
    if (i.column() == grd_Anexos->Model()->ColumnIndex("colNOME_ARQUIVO"))
      RunAction([this] { pagar::AbreAnexoNotaEntrada(conn_, Q_NotaEntradaAnexos); });
  });
  B_AdicionaAnexos = new ui::Button("B_AdicionaAnexos", "Adiciona Anexo", tabAnexos);
  B_ModificaAnexos = new ui::Button("B_ModificaAnexos", "Modifica Anexo", tabAnexos);
  B_ExcluiAnexos = new ui::Button("B_ExcluiAnexos", "Exclui Anexo", tabAnexos);
  ui::Lay(tabAnexos,
          ui::Column({ui::Row({B_AdicionaAnexos, B_ModificaAnexos, B_ExcluiAnexos, ui::Stretch()}),
                      ui::Grow(grd_Anexos)}));

  // Called between the attachments and transport pages, once PageControl1 and the header controls
  // exist. The position matters if it is moved, since the page blocks around it run in tab order.
  MontaConferencia();

  tbsTransporte = PageControl1->AddPage("tbsTransporte", "Transporte");
  // The query gets its connection and its text but is not opened here. The combo needs it open
  // before it can offer a freight mode, and the stored CODIGO has no description to show until
  // then.
  Q_ModalidadeFrete.SetConnection(&conn_);
  Q_ModalidadeFrete.SQL.SetText(entrada::SqlModalidadesFrete());
  DBLookupComboBox2 = new ui::DBLookupComboBox("DBLookupComboBox2", tbsTransporte);
  DBLookupComboBox2->SetDataSource(ds);
  DBLookupComboBox2->SetDataField("TIPO_FRETE");
  DBLookupComboBox2->SetList(&DS_ModalidadeFrete, "CODIGO", "DESCRICAO");
  // Makes a search button for a field of the transport tab. The buttons are not kept in members
  // here, so other code can reach them only through their name or parent, and a name cannot be
  // changed without looking for its users.
  auto busca = [this](const char* nome) { return new ui::SpeedButton(nome, "...", tbsTransporte); };
  // Every code in the left column is followed by a search button and by a text from the invoice
  // record that describes it. The edits are created inside the layout and bound to the invoice, so
  // they need no members to load or store their values.
  ui::Lay(
      tbsTransporte,
      ui::Column(
          {ui::Row(
               {ui::Fields(
                    {{"Label17", "Modalidade Frete", {ui::Chars(DBLookupComboBox2, 40)}},
                     {"Label20",
                      "Modalidade Transporte",
                      {ui::Chars(edit(tbsTransporte, "DBEdit17", "CODIGO_MODALIDADE_TRANSPORTE"),
                                 8),
                       busca("b_modalidade"),
                       ui::Chars(texto(tbsTransporte, "DESCRICAO_MODALIDADE_TRANSP"), 34)}},
                     {"lblTransportadora",
                      "Transportadora",
                      {ui::Chars(edit(tbsTransporte, "DBEdit_Transp", "SEQUENCIAL_TRANSPORTADORA"),
                                 8),
                       busca("b_transportadora"),
                       ui::Chars(texto(tbsTransporte, "RAZAO_SOCIAL"), 34)}},
                     {"lblPlaca",
                      "Placa Veículo / UF",
                      {ui::Chars(edit(tbsTransporte, "DBEdit_Placa", "PLACA_VEICULO"), 8),
                       ui::Chars(edit(tbsTransporte, "DBEdit_UFPlaca", "UF_PLACA"), 3)}},
                     {"lblOrigemFrete",
                      "Município Origem",
                      {ui::Chars(edit(tbsTransporte, "DBEdit19", "ORIGEM_FRETE"), 8),
                       busca("btnCidadeOrigem"),
                       ui::Chars(texto(tbsTransporte, "CID_ORIG_DESC"), 34)}},
                     {"lblDestinoFrete",
                      "Município Destino",
                      {ui::Chars(edit(tbsTransporte, "DBEdit22", "DESTINO_FRETE"), 8),
                       busca("btnCidadeDestino"),
                       ui::Chars(texto(tbsTransporte, "CID_DEST_DESC"), 34)}}}),
                ui::Fields(
                    {{"lblPesoBruto",
                      "Peso Bruto",
                      {ui::Chars(edit(tbsTransporte, "DBEdit_PesoBruto", "PESO_BRUTO"), 12)}},
                     {"lblPesoLiquido",
                      "Peso Líquido",
                      {ui::Chars(edit(tbsTransporte, "DBEdit_PesoLiquido", "PESO_LIQUIDO"), 12)}},
                     {"lblVolumes",
                      "Volumes / Espécie",
                      {ui::Chars(edit(tbsTransporte, "DBEdit_Volumes", "QUANTIDADE_VOLUMES"), 8),
                       ui::Chars(edit(tbsTransporte, "DBEdit_Especie", "ESPECIE_VOLUMES"),
                                 12)}}})}),
           ui::Stretch()}));

  // The transport page is complete and the energy page not yet begun at this point. The call sits
  // here for the same reason of tab order as the one before the transport page.
  MontaContabil();

  tbsEnergia = PageControl1->AddPage("tbsEnergia", "Energia");
  // Prepares a lookup over a view with the columns CODIGO and DESCRICAO: it fills the query, binds
  // the combo to the invoice field and attaches the list. The query and its data source are passed
  // by reference because they are members and must outlive this method, unlike the helper itself.
  auto lista = [&](const char* nome, const char* campo, data::Query& q, data::DataSource& fonte,
                   const char* view) {
    q.SetConnection(&conn_);
    // The view's name is joined into the text because SQL does not allow a table name as a bound
    // parameter. Both callers pass literals; for the connection type the result is SELECT CODIGO,
    // DESCRICAO FROM KAPRO_FIS.V_TIPO_LIGACAO ORDER BY CODIGO. Do not pass text typed by a user
    // here.
    q.SQL.SetText(std::string("SELECT CODIGO, DESCRICAO FROM ") + view + " ORDER BY CODIGO");
    auto* c = new ui::DBLookupComboBox(nome, tbsEnergia);
    c->SetDataSource(ds);
    c->SetDataField(campo);
    // Shows the description and stores the code. As with the freight modes, the list stays empty
    // until its query is opened.
    c->SetList(&fonte, "CODIGO", "DESCRICAO");
    return c;
  };
  cmbTipoLigacao = lista("cmbTipoLigacao", "CODIGO_TIPO_LIGACAO", Q_TipoLigacao, DS_TipoLigacao,
                         "KAPRO_FIS.V_TIPO_LIGACAO");
  cmbGrupoTensao = lista("cmbGrupoTensao", "CODIGO_GRUPO_TENSAO", Q_GrupoTensao, DS_GrupoTensao,
                         "KAPRO_FIS.V_GRUPO_TENSAO");
  ui::Lay(tbsEnergia,
          ui::Column(
              {ui::Row({ui::Fields(
                            {{"lblTipoLigacao", "Tipo Ligação", {ui::Chars(cmbTipoLigacao, 20)}},
                             {"lblGrupoTensao", "Grupo Tensão", {ui::Chars(cmbGrupoTensao, 40)}}}),
                        ui::Stretch()}),
               ui::Stretch()}));

  Panel3 = new ui::Panel("Panel3", Client());
  DBEdit8 = edit(Panel3, "DBEdit8", "DESCONTOS");
  // Returns a layout cell and not the edit, so the amounts made with it are not kept in members.
  // All get the same width of 12 characters. DBEdit8 is created separately above because it is
  // held in a member.
  auto total = [&](const char* nome, const char* campo) {
    return ui::Chars(edit(Panel3, nome, campo), 12);
  };
  auto* observacao = new ui::DBMemo("DBMemo_Observacao", Panel3);
  observacao->SetDataSource(ds);
  observacao->SetDataField("OBSERVACOES");
  // Limits the remark to 96 pixels, so that a memo that would like more room does not make the
  // totals panel taller at the cost of the tabs.
  observacao->setMaximumHeight(96);
  // Three columns of amounts stand at the left and the remark takes the remaining width. The
  // invoice total is made with edit and not with the total helper, since it needs the read-only
  // flag.
  ui::Lay(
      Panel3,
      ui::Row({ui::Fields(
                   {{"lblProdutos", "Total Produtos", {total("DBEdit_Produtos", "TOTAL_PRODUTOS")}},
                    {"lblFrete", "Frete", {total("DBEdit6", "FRETE")}},
                    {"lblDespesas",
                     "Despesas Acessórias",
                     {total("DBEdit_Despesas", "DESPESAS_ACESSORIAS")}}}),
               ui::Fields(
                   {{"lblIpi", "Valor IPI", {total("DBEdit27", "VALOR_IPI")}},
                    {"lblSt", "ICMS Substituição", {total("DBEdit26", "SUBSTITUICAO_ICMS")}},
                    {"lblServico", "Valor Serviço", {total("DBEdit_Servico", "VALOR_SERVICO")}}}),
               ui::Fields({{"lblDescontos", "Descontos", {ui::Chars(DBEdit8, 12)}},
                           {"lblTotal",
                            "Valor Total",
                            {ui::Chars(edit(Panel3, "DBEdit_Total", "VALOR_TOTAL", true), 12)}}}),
               ui::Grow(ui::Fields({{"lblObservacao", " Observação ", {ui::Grow(observacao)}}}))}));
  // Comes last because it needs the four parts it stacks. Only the tabs grow, so extra window
  // height goes to the grids, while the header, the link groups and the totals keep their size.
  ui::Lay(Client(), ui::Column({Panel1, grupos, ui::Grow(PageControl1), Panel3}));
}

}  // namespace kapro
