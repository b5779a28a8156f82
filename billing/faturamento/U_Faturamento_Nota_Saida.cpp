/*
 * Shows and edits one invoice of a load list: its header, items, transport data, values and
 * receivable titles. The invoice row belongs to the caller's data set, while items, discounts,
 * taxes and titles are queries of this form, reopened for the current invoice on each show. Item
 * changes pass through a child form and the item query's events, which complete the row before it
 * is posted; the totals are then summed again and written into the invoice row. Database package
 * procedures compute taxes, weights and titles from stored rows, so pending edits are saved before
 * taxes or weights are computed, and the affected queries are reopened afterwards. The company's
 * line of business and the configured calculation method choose between rules in several places,
 * and most editing stays locked unless the load list is in distribution with nothing distributed
 * yet.
 */
#include "billing/faturamento/U_Faturamento_Nota_Saida.h"

#include <cmath>
#include <optional>

#include "billing/faturamento/U_Faturamento_Nota_Saida_Item.h"
#include "billing/faturamento/U_nota_faturada.h"
#include "billing/montagem/tela_distribuicao.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "database/routines/sql_nota_saida.h"
#include "framework/app/form_registry.h"
#include "framework/db/auditoria.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/codigos_campo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/tab_order.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"

namespace kapro::faturamento {

namespace {

// The invoice's weighed weight W, when its item has weighings.
#define KAPRO_PESAGENS                                                  \
  "(SELECT SUM(L.PESO) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE L WHERE " \
  "L.ID_ITEM_SAIDA_PRODUTO = I.SEQUENCIAL_ITEM_SAIDA)"
// The unit price after the item's own percentage discount: 10.00 with DESCONTO 5 gives 10 - 10 * 5
// / 100 = 9.50. A null discount must count as 0, because in SQL a null operand would make the
// whole price null.
#define KAPRO_LIQUIDO "(I.VALOR_UNITARIO - I.VALOR_UNITARIO * NVL(I.DESCONTO, 0) / 100)"
// The value by weight W: W for an item in kilos, or for a product sold by the kilo when the item
// has no unit of its own, else the quantity.
#define KAPRO_REGRA_K_PRECO(W, PRECO)                                             \
  "ROUND(CASE WHEN NVL(I.CODIGO_UNIDADE_MEDIDA, P.UNIDADE_MEDIDA) = 'KG' THEN " W \
  " ELSE I.QUANTIDADE END * " PRECO ", 2)"
// An item's value at PRECO as most companies count it: by its weighings when it has them.
#define KAPRO_VALOR_ITEM(PRECO)                                                       \
  "CASE WHEN " KAPRO_PESAGENS                                                         \
  " IS NULL THEN ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE WHEN " \
  "I.CODIGO_UNIDADE_MEDIDA IS NULL THEN I.PESO ELSE I.QUANTIDADE END * " PRECO        \
  ", 2) ELSE " KAPRO_REGRA_K_PRECO(KAPRO_PESAGENS, PRECO) " END"

// Columns common to both item queries. The text ends in a comma, so whatever follows it must
// supply QUANTIDADE and VALOR_TOTAL. UNIDADE falls back to the product's unit when the item has
// none, while CODIGO_UNIDADE_MEDIDA keeps the item's own, possibly null, value.
#define KAPRO_COLUNAS_ITEM                                                                       \
  "SELECT I.SEQUENCIAL_ITEM_SAIDA, I.SEQUENCIAL_NOTA_SAIDA, I.SEQUENCIAL_PRODUTO, "              \
  "I.SEQUENCIAL_ITEM_PEDIDO, I.TIPO_UNIDADE_MEDIDA, CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN " \
  "'Unidade' ELSE 'Peso' END DESCRICAO_TIPO_UNIDADE, I.PESO, I.PESO_BRUTO, I.VALOR_UNITARIO, "   \
  "I.DESCONTO, I.VALOR_UNITARIO_PAUTA, I.CODIGO_NATUREZA_OPERACAO, I.ALIQUOTA_ICMS, "            \
  "I.ALIQUOTA_REDUCAO, I.CODIGO_UNIDADE_MEDIDA, NVL(I.CODIGO_UNIDADE_MEDIDA, P.UNIDADE_MEDIDA) " \
  "UNIDADE, P.CODIGO_PRODUTO, NVL(P.DESCRICAO_FATURAMENTO, P.NOME) DESCRICAO_PRODUTO, "

// The items as most companies see them: an item with weighings shows their weight as its
// quantity and is valued by it.
const char* const kSqlItens =
    KAPRO_COLUNAS_ITEM "CASE WHEN " KAPRO_PESAGENS " IS NULL THEN I.QUANTIDADE ELSE " KAPRO_PESAGENS
    " END QUANTIDADE, " KAPRO_VALOR_ITEM(KAPRO_LIQUIDO) " VALOR_TOTAL "
    "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
    "I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY "
    "I.SEQUENCIAL_ITEM_SAIDA";
// Meat-packing companies: the item's own quantity and the value it was billed at (by its weight
// or its quantity, as its unit type says, at its own discount rate).
const char* const kSqlItensMetodoC = KAPRO_COLUNAS_ITEM
    "I.QUANTIDADE, I.VALOR_TOTAL "
    "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
    "I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY "
    "I.SEQUENCIAL_ITEM_SAIDA";

// What the items' own discount rates take off their values: by the list's rule, or for
// meat-packing companies off the values billed.
#define KAPRO_DESCONTO_ITENS(VALOR)                                     \
  "SELECT NVL(SUM(" VALOR                                               \
  "), 0) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_VEN.PRODUTO P " \
  "ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_NOTA_SAIDA = :N"
// The value at the full price less the value at the net price, each rounded to cents per item
// before subtracting. For 3 units at 1.99 with 5%, the full value is 5.97 and the net one 3 *
// 1.8905 = 5.67, so the discount is 0.30. Using the list's own rounding makes net plus discount
// give back exactly 5.97.
const char* const kSqlDescontoItens = KAPRO_DESCONTO_ITENS(
    KAPRO_VALOR_ITEM("I.VALOR_UNITARIO") " - " KAPRO_VALOR_ITEM(KAPRO_LIQUIDO));
// Here the net side is the stored VALOR_TOTAL instead of a recomputed value, matching what
// kSqlItensMetodoC shows. An item with no stored total counts as 0, so its whole gross value
// appears as discount.
const char* const kSqlDescontoItensMetodoC =
    KAPRO_DESCONTO_ITENS(KAPRO_BRUTO_ITEM_SAIDA " - NVL(I.VALOR_TOTAL, 0)");

// The CASE has no ELSE, so a row of another type still appears, with an empty description. It
// still counts in the totals, since Totais sums the table without looking at TIPO.
const char* const kSqlDescontos =
    "SELECT D.SEQUENCIAL_NOTA_SAIDA_DESCONTO, D.SEQUENCIAL_NOTA_SAIDA, D.TIPO, D.PERCENTUAL, "
    "D.VALOR, CASE D.TIPO WHEN 'PR' THEN 'Promocional' WHEN 'ES' THEN 'Especial' WHEN 'CO' THEN "
    "'Concedido' WHEN 'TR' THEN 'Troca' WHEN 'SF' THEN 'Suframa' WHEN 'IC' THEN 'ICMS "
    "Dispensado' END DESCRICAO_TIPO FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO D WHERE "
    "D.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY D.SEQUENCIAL_NOTA_SAIDA_DESCONTO";

// The LEFT JOIN keeps a tax row whose tax type has no description, and a tributation code outside
// 1 to 5 gives an empty text. Neither case drops a row from the grid.
const char* const kSqlTributacao =
    "SELECT TI.DESCRICAO IMPOSTO, CASE T.CODIGO_TIPO_TRIBUTACAO WHEN 1 THEN 'Tributado' WHEN 2 "
    "THEN 'Isentas' WHEN 3 THEN 'Outras' WHEN 4 THEN 'Diferença' WHEN 5 THEN 'Substituição' END "
    "TRIBUTACAO, T.CODIGO_NATUREZA_OPERACAO, T.BASE_CALCULO, T.ALIQUOTA, T.IMPOSTO_DEBITADO FROM "
    "KAPRO_FIS.TRIBUTACAO_SAIDA T LEFT JOIN KAPRO_FIS.TIPO_IMPOSTO TI ON TI.CODIGO_TIPO_IMPOSTO = "
    "T.CODIGO_TIPO_IMPOSTO WHERE T.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY "
    "T.CODIGO_TIPO_IMPOSTO, T.CODIGO_TIPO_TRIBUTACAO";

// The titles linked to the invoice, or to no invoice, of the invoice's order.
const char* const kSqlTitulos =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.CODIGO_EMPRESA, T.CODIGO_BANCO, T.DATA_EMISSAO, "
    "T.DATA_VENCIMENTO, T.NUMERO_TITULO, T.VALOR, T.CODIGO_EMPENHO, T.DATA_BAIXA, "
    "T.VALOR_RECEBIDO, T.ID_ESPECIE_COBRANCA, T.CODIGO_REPRESENTANTE, EC.DESCRICAO "
    "DESCRICAO_ESPECIE_COBRANCA, RP.RAZAO_SOCIAL NOME_REPRESENTANTE FROM KAPRO_FIN.TITULO_RECEBER "
    "T JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_TITULO_RECEBER = "
    "T.SEQUENCIAL_TITULO_RECEBER JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = "
    ":SEQUENCIAL_NOTA_SAIDA LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = "
    "T.ID_ESPECIE_COBRANCA LEFT JOIN KAPRO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = "
    "T.CODIGO_REPRESENTANTE WHERE (RT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA OR "
    "RT.SEQUENCIAL_NOTA_SAIDA IS NULL) AND NVL(RT.SEQUENCIAL_PEDIDO, 0) = "
    "NVL(NS.SEQUENCIAL_PEDIDO, 0) ORDER BY T.NUMERO_TITULO";

// Reads null as 0, so sums and comparisons need no null test of their own.
double Valor(const data::Field& f) {
  return f.IsNull() ? 0 : f.AsFloat();
}

// Text that is blank or not a number gives 0. The callers rely on this: a code of 0 means "not
// informed" to the exit handlers and to the checks made before titles are generated.
double Numero(const std::string& texto) {
  double v = 0;
  return TryStrToFloat(texto, v) ? v : 0;
}

// Builds one grid column named "col" plus the field, so CODIGO_PRODUTO becomes colCODIGO_PRODUTO.
// An empty format leaves the display format blank.
ui::GridColumn Coluna(const char* campo, const char* legenda, int largura,
                      const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

}  // namespace

// The invoice data set and the connection are kept by reference and the list by pointer, so all of
// them must outlive the form. The list may be null: the methods that use it test for that and then
// work without a load list.
TF_Faturamento_Nota_Saida::TF_Faturamento_Nota_Saida(db::Connection& conn, data::DataSet& nota,
                                                     TF_Nota_Faturada* lista, QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_Item_Saida(&conn),
      Q_Desconto_Nota(&conn),
      Q_Tributacao_Saida(&conn),
      Q_Titulos(&conn),
      Upd_Item_Saida(&conn),
      DS_Nota(&nota),
      conn_(conn),
      nota_(nota),
      lista_(lista) {
  setObjectName("F_Faturamento_Nota_Saida");
  SetCaption("Detalhes Nota Fiscal");
  B_Novo->setVisible(false);
  // A starting text only: FormShow replaces it according to the company before the query is
  // opened.
  Q_Item_Saida.SQL.SetText(kSqlItens);
  // The query joins the product and computes columns, so its rows are written through the three
  // explicit statements below. These name just columns of ITEM_SAIDA_PRODUTO; product code,
  // descriptions and UNIDADE exist for display and for the event handlers.
  Q_Item_Saida.SetCachedUpdates(true);
  Q_Item_Saida.SetUpdateObject(&Upd_Item_Saida);
  Upd_Item_Saida.InsertSQL.SetText(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, DESCONTO, PESO, "
      "VALOR_UNITARIO_PAUTA, CODIGO_NATUREZA_OPERACAO, ALIQUOTA_ICMS, ALIQUOTA_REDUCAO, "
      "VALOR_TOTAL) VALUES (:SEQUENCIAL_ITEM_SAIDA, :SEQUENCIAL_NOTA_SAIDA, "
      ":SEQUENCIAL_PRODUTO, :QUANTIDADE, :VALOR_UNITARIO, :TIPO_UNIDADE_MEDIDA, :DESCONTO, :PESO, "
      ":VALOR_UNITARIO_PAUTA, :CODIGO_NATUREZA_OPERACAO, :ALIQUOTA_ICMS, :ALIQUOTA_REDUCAO, "
      ":VALOR_TOTAL)");
  // Neither the item key nor SEQUENCIAL_NOTA_SAIDA is in the SET list, so changing an item cannot
  // move it to another invoice.
  Upd_Item_Saida.ModifySQL.SetText(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO, "
      "QUANTIDADE = :QUANTIDADE, VALOR_UNITARIO = :VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA = "
      ":TIPO_UNIDADE_MEDIDA, DESCONTO = :DESCONTO, PESO = :PESO, VALOR_UNITARIO_PAUTA = "
      ":VALOR_UNITARIO_PAUTA, CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO, "
      "ALIQUOTA_ICMS = :ALIQUOTA_ICMS, ALIQUOTA_REDUCAO = :ALIQUOTA_REDUCAO, VALOR_TOTAL = "
      ":VALOR_TOTAL WHERE SEQUENCIAL_ITEM_SAIDA = :OLD_SEQUENCIAL_ITEM_SAIDA");
  Upd_Item_Saida.DeleteSQL.SetText(
      "DELETE FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA = "
      ":OLD_SEQUENCIAL_ITEM_SAIDA");
  // These events complete an item whichever way it is entered: the insert gives it key and
  // defaults, the step before posting resolves product, reference price and ICMS data and can
  // refuse the row, and the step after posting writes the audit line. A handler that depends on
  // the row's fields must run while that row is current.
  Q_Item_Saida.AfterInsert = [this](data::DataSet&) { Q_Item_SaidaAfterInsert(); };
  Q_Item_Saida.BeforePost = [this](data::DataSet&) { Q_Item_SaidaBeforePost(); };
  // Logs the values as posted, the counterpart of the line B_ModificaClick writes with the values
  // before the change. It runs for each post, so an added item gets this entry too, after the one
  // from B_AdicionaClick.
  Q_Item_Saida.AfterPost = [this](data::DataSet&) {
    Log_KAPRO = LinhaItem("(Alteração - Itens NF [Gravação])");
    GravaLogAuditoria(conn_, Log_KAPRO, "update", "F_Faturamento_Nota_Saida");
  };
  Q_Item_Saida.AfterDelete = [this](data::DataSet&) { Q_Item_SaidaAfterDelete(); };
  Q_Desconto_Nota.SQL.SetText(kSqlDescontos);
  Q_Tributacao_Saida.SQL.SetText(kSqlTributacao);
  Q_Titulos.SQL.SetText(kSqlTitulos);

  // Edits made here are bound to the invoice row itself, so what is typed becomes part of the
  // pending invoice edit and is stored when the invoice is saved.
  auto edit = [this](const char* nome, const char* campo, QWidget* pai) {
    auto* e = new ui::DBEdit(nome, pai);
    e->SetDataSource(&DS_Nota);
    e->SetDataField(campo);
    return e;
  };
  auto texto = [this](const char* nome, const char* campo, QWidget* pai) {
    auto* t = new ui::DBText(nome, pai);
    t->SetDataSource(&DS_Nota);
    t->SetDataField(campo);
    return t;
  };
  auto botao = [](const char* nome, QWidget* pai) {
    return new ui::SpeedButton(nome, "...", pai, "Pesquisar (F3)");
  };

  // Header.
  Panel1 = new ui::Panel("Panel1", Client());
  DBEdit1 = edit("DBEdit1", "NOTA_SAIDA", Panel1);
  DBEdit2 = edit("DBEdit2", "ESPECIE", Panel1);
  DBEdit3 = edit("DBEdit3", "SERIE", Panel1);
  DBEdit4 = edit("DBEdit4", "NUMERO_PEDIDO", Panel1);
  b_pedido = botao("b_pedido", Panel1);
  DBEdit5 = edit("DBEdit5", "CODIGO_CLIENTE", Panel1);
  b_cliente = botao("b_cliente", Panel1);
  DBText2 = texto("DBText2", "RAZAO_SOCIAL", Panel1);
  DBEdit11 = edit("DBEdit11", "SEQUENCIAL_CATEGORIA_PEDIDO", Panel1);
  b_categoria = botao("b_categoria", Panel1);
  DBText9 = texto("DBText9", "DESCRICAO_CATEGORIA", Panel1);
  RadiveDBDateTimeEdit1 = edit("RadiveDBDateTimeEdit1", "DATA_EMISSAO", Panel1);
  RadiveDBDateTimeEdit2 = edit("RadiveDBDateTimeEdit2", "DATA_SAIDA", Panel1);
  Label35 = new ui::Label("Label35", "Selo Fiscal", Panel1);
  DBEdit15 = edit("DBEdit15", "SELO_FISCAL_NUMERO", Panel1);
  DBEdit16 = edit("DBEdit16", "SELO_FISCAL_DIGITO", Panel1);
  Label36 = new ui::Label("Label36", "Série", Panel1);
  DBEdit17 = edit("DBEdit17", "SELO_FISCAL_SERIE", Panel1);
  ui::Lay(Panel1,
          ui::Column({ui::Row({ui::Caption("Label1", "Número"), ui::Chars(DBEdit1, 10),
                               ui::Caption("Label2", "Espécie"), ui::Chars(DBEdit2, 8),
                               ui::Caption("Label3", "Série"), ui::Chars(DBEdit3, 4),
                               ui::Caption("Label4", "Pedido"), ui::Chars(DBEdit4, 10), b_pedido,
                               ui::Caption("Label5", "Emissão"),
                               ui::Chars(RadiveDBDateTimeEdit1, 10), ui::Caption("Label6", "Saída"),
                               ui::Chars(RadiveDBDateTimeEdit2, 10), ui::Stretch()}),
                      ui::Row({ui::Caption("Label7", "Cliente"), ui::Chars(DBEdit5, 8), b_cliente,
                               ui::Grow(DBText2), ui::Caption("Label8", "Categoria"),
                               ui::Chars(DBEdit11, 6), b_categoria, ui::Grow(DBText9)}),
                      ui::Row({Label35, ui::Chars(DBEdit15, 12), ui::Chars(DBEdit16, 3), Label36,
                               ui::Chars(DBEdit17, 6), ui::Stretch()})}));

  PageControl1 = new ui::PageControl("PageControl1", Client());
  // Items.
  ui::TabSheet* itens = PageControl1->AddPage("TabItens", "&Itens");
  DBGrid1 = new ui::DBGrid("DBGrid1", itens);
  DBGrid1->SetDataSource(&DS_Item_Saida);
  DBGrid1->SetColumns(
      {Coluna("CODIGO_PRODUTO", "Produto", 70), Coluna("DESCRICAO_PRODUTO", "Descrição", 190),
       Coluna("QUANTIDADE", "Qtde", 80, ",0.000"), Coluna("PESO", "Peso", 80, ",0.000"),
       Coluna("UNIDADE", "Unidade", 60), Coluna("VALOR_UNITARIO", "Valor Unitário", 100, ",0.000"),
       Coluna("VALOR_UNITARIO_PAUTA", "Valor Unit. Pauta", 112, "0.000"),
       Coluna("DESCONTO", "Desc. (%)", 70, "0.00##"),
       Coluna("VALOR_TOTAL", "Valor Total", 100, ",0.00")});
  // The item buttons sit on a panel of their own so that DesabilitaAlteracoes can lock them all by
  // disabling the panel. The popup menu follows, as it tests whether each button is enabled.
  Panel4 = new ui::Panel("Panel4", itens);
  B_Adiciona = new ui::SpeedButton("B_Adiciona", "&Adiciona", Panel4);
  B_Modifica = new ui::SpeedButton("B_Modifica", "&Modifica", Panel4);
  B_Exclui = new ui::SpeedButton("B_Exclui", "&Exclui", Panel4);
  ui::Lay(Panel4, ui::Column({B_Adiciona, B_Modifica, B_Exclui, ui::Stretch()}));
  auto* volumes = new ui::GroupBox("GroupBox1", "Volumes", itens);
  DBEdit6 = edit("DBEdit6", "ESPECIE_VOLUMES", volumes);
  DBEdit7 = edit("DBEdit7", "QUANTIDADE_VOLUMES", volumes);
  DBEdit8 = edit("DBEdit8", "MARCA", volumes);
  DBEdit9 = edit("DBEdit9", "PESO_LIQUIDO", volumes);
  DBEdit10 = edit("DBEdit10", "PESO_BRUTO", volumes);
  ui::Lay(volumes,
          ui::Row({ui::Caption("Label9", "Espécie"), ui::Chars(DBEdit6, 12),
                   ui::Caption("Label10", "Quantidade"), ui::Chars(DBEdit7, 8),
                   ui::Caption("Label11", "Marca"), ui::Chars(DBEdit8, 12),
                   ui::Caption("Label12", "Peso Líquido"), ui::Chars(DBEdit9, 10),
                   ui::Caption("Label13", "Peso Bruto"), ui::Chars(DBEdit10, 10), ui::Stretch()}));
  DBMemoCorpo = new ui::DBMemo("DBMemoCorpo", itens);
  DBMemoCorpo->SetDataSource(&DS_Nota);
  DBMemoCorpo->SetDataField("OBSERVACOES_CORPO");
  DBMemoCorpo->setMaximumHeight(48);
  lblTotalItens = new ui::Label("lblTotalItens", "", itens);
  // The memos' captions are their keys.
  ui::Label* Label14 = ui::Caption("Label14", "&Observação Corpo");
  // In Qt the & key of a label works only through its buddy: pressing it moves the focus to the
  // memo. Without this line the caption would show no working shortcut.
  Label14->setBuddy(DBMemoCorpo);
  ui::Lay(
      itens,
      ui::Column({ui::Grow(ui::Row({ui::Grow(DBGrid1), Panel4})), volumes,
                  ui::Row({Label14, ui::Grow(DBMemoCorpo), ui::Caption("Label15", "Total Produtos"),
                           ui::Chars(lblTotalItens, 14)})}));
  // Transport.
  ui::TabSheet* transporte = PageControl1->AddPage("TabTransporte", "Trans&porte");
  DBEdit12 = edit("DBEdit12", "SEQUENCIAL_TRANSPORTADORA", transporte);
  b_transportadora = botao("b_transportadora", transporte);
  DBText3 = texto("DBText3", "RAZAO_SOCIAL_TRANSPORTADORA", transporte);
  DBEdit13 = edit("DBEdit13", "FRETE", transporte);
  DBEdit14 = edit("DBEdit14", "ALIQUOTA_FRETE", transporte);
  RadiveDBRadioGroup1 = new ui::DBRadioGroup("RadiveDBRadioGroup1", "Tipo Frete", transporte);
  RadiveDBRadioGroup1->SetItems({"CIF", "FOB"});
  // Stored values matched to the captions by position: CIF writes C and FOB writes F into
  // TIPO_FRETE. Both lists must keep the same order.
  RadiveDBRadioGroup1->Values = {"C", "F"};
  RadiveDBRadioGroup1->SetDataSource(&DS_Nota);
  RadiveDBRadioGroup1->SetDataField("TIPO_FRETE");
  DBMemoObservacoes = new ui::DBMemo("DBMemoObservacoes", transporte);
  DBMemoObservacoes->SetDataSource(&DS_Nota);
  DBMemoObservacoes->SetDataField("OBSERVACOES");
  ui::Label* Label19 = ui::Caption("Label19", "&Observações");
  Label19->setBuddy(DBMemoObservacoes);
  ui::Lay(transporte,
          ui::Column({ui::Row({ui::Caption("Label16", "Transportadora"), ui::Chars(DBEdit12, 8),
                               b_transportadora, ui::Grow(DBText3)}),
                      ui::Row({ui::Caption("Label17", "Valor Frete"), ui::Chars(DBEdit13, 12),
                               ui::Caption("Label18", "Alíquota Frete"), ui::Chars(DBEdit14, 8),
                               RadiveDBRadioGroup1, ui::Stretch()}),
                      Label19, ui::Grow(DBMemoObservacoes)}));
  // Values.
  ui::TabSheet* valores = PageControl1->AddPage("TabValores", "&Valores");
  lblProdutos = new ui::Label("lblProdutos", "", valores);
  lblDescontos = new ui::Label("lblDescontos", "", valores);
  lblTotal = new ui::Label("lblTotal", "", valores);
  auto* totais = new ui::GroupBox("GroupBox2", "Totais Nota", valores);
  ui::Lay(totais,
          ui::Row({ui::Caption("Label20", "Produtos"), ui::Chars(lblProdutos, 14),
                   ui::Caption("Label21", "Descontos"), ui::Chars(lblDescontos, 14),
                   ui::Caption("Label22", "Total"), ui::Chars(lblTotal, 14), ui::Stretch()}));
  DBGrid3 = new ui::DBGrid("DBGrid3", valores);
  DBGrid3->SetDataSource(&DS_Desconto_Nota);
  DBGrid3->SetColumns(
      {Coluna("DESCRICAO_TIPO", "Tipo", 140), Coluna("VALOR", "Valor", 100, ",0.00")});
  DBGrid3->setEnabled(false);
  // Like Panel4, this panel exists so that discount removal can be locked as a whole.
  Panel5 = new ui::Panel("Panel5", valores);
  b_adiciona_desconto = new ui::SpeedButton("b_adiciona_desconto", "Adiciona", Panel5);
  b_modifica_desconto = new ui::SpeedButton("b_modifica_desconto", "Modifica", Panel5);
  b_exclui_desconto = new ui::SpeedButton("b_exclui_desconto", "Exclui", Panel5);
  // The discount grid takes no typing: rows are only removed here.
  b_adiciona_desconto->setVisible(false);
  b_modifica_desconto->setVisible(false);
  ui::Lay(Panel5,
          ui::Column({b_adiciona_desconto, b_modifica_desconto, b_exclui_desconto, ui::Stretch()}));
  DBGrid2 = new ui::DBGrid("DBGrid2", valores);
  DBGrid2->SetDataSource(&DS_Tributacao_Saida);
  DBGrid2->SetColumns({Coluna("IMPOSTO", "Imposto", 90), Coluna("TRIBUTACAO", "Tributação", 90),
                       Coluna("CODIGO_NATUREZA_OPERACAO", "Natureza Operação", 110),
                       Coluna("BASE_CALCULO", "Base Cálculo", 100, "0.00"),
                       Coluna("ALIQUOTA", "Alíquota", 70, "0.0000"),
                       Coluna("IMPOSTO_DEBITADO", "Valor", 90, "0.00")});
  b_gerar = new ui::SpeedButton("b_gerar", "Gerar", valores);
  lblNatureza = new ui::Label("lblNatureza", "", valores);
  ui::Lay(valores, ui::Column({totais, ui::Grow(ui::Row({DBGrid3, Panel5, ui::Grow(DBGrid2)})),
                               ui::Row({b_gerar, ui::Caption("Label23", "Natureza Operação"),
                                        ui::Grow(lblNatureza)})}));
  // Titles.
  ui::TabSheet* titulos = PageControl1->AddPage("TabTitulos", "Tít&ulos");
  Edit1 = new ui::Edit("Edit1", titulos);
  b_especie_cobranca = botao("b_especie_cobranca", titulos);
  Label24 = new ui::Label("Label24", "", titulos);
  Edit2 = new ui::Edit("Edit2", titulos);
  b_agente = botao("b_agente", titulos);
  Label25 = new ui::Label("Label25", "", titulos);
  Edit3 = new ui::Edit("Edit3", titulos);
  b_condicao = botao("b_condicao", titulos);
  Label27 = new ui::Label("Label27", "", titulos);
  b_GerarTitulo = new ui::SpeedButton("b_GerarTitulo", "G&erar Títulos ", titulos);
  b_adicionartitulo = new ui::SpeedButton("b_adicionartitulo", "Adiciona&r Títulos", titulos);
  b_modificartitulo = new ui::SpeedButton("b_modificartitulo", "&Modificar Títu&los", titulos);
  DBGrid4 = new ui::DBGrid("DBGrid4", titulos);
  DBGrid4->SetDataSource(&DS_Titulos);
  // FormShow renames the column at index 5, counted from 0, which is CODIGO_EMPENHO here.
  // Inserting or moving columns before it requires changing that index as well.
  DBGrid4->SetColumns(
      {Coluna("CODIGO_BANCO", "Banco", 50), Coluna("DATA_EMISSAO", "Data Emissão", 90),
       Coluna("DATA_VENCIMENTO", "Vencimento", 90), Coluna("NUMERO_TITULO", "Número Título", 110),
       Coluna("VALOR", "Valor", 90, ",0.00"), Coluna("CODIGO_EMPENHO", "Empenho", 80),
       Coluna("DATA_BAIXA", "Data Baixa", 90),
       Coluna("VALOR_RECEBIDO", "Valor Recebido", 100, "0.00")});
  ui::Lay(
      titulos,
      ui::Column(
          {ui::Fields(
               {{"Label28",
                 "Espécie Cobrança",
                 {ui::Chars(Edit1, 6), b_especie_cobranca, ui::Grow(Label24)}},
                {"Label29", "Agente de Vendas", {ui::Chars(Edit2, 6), b_agente, ui::Grow(Label25)}},
                {"Label30",
                 "Condição Pagamento",
                 {ui::Chars(Edit3, 6), b_condicao, ui::Grow(Label27)}}}),
           ui::Row({b_GerarTitulo, b_adicionartitulo, b_modificartitulo, ui::Stretch()}),
           ui::Grow(DBGrid4)}));
  ui::Lay(Client(), ui::Column({Panel1, ui::Grow(PageControl1)}));
  resize(1010, 600);

  // The buttons carry the actions; menu items, the F3 key and the grid's double click lead to the
  // same handlers, so a rule put in a handler holds for every route.
  B_Adiciona->OnClick = [this] { B_AdicionaClick(); };
  B_Modifica->OnClick = [this] { B_ModificaClick(); };
  B_Exclui->OnClick = [this] { B_ExcluiClick(); };
  b_exclui_desconto->OnClick = [this] { b_exclui_descontoClick(); };
  b_gerar->OnClick = [this] { b_gerarClick(); };
  b_transportadora->OnClick = [this] { b_transportadoraClick(); };
  b_pedido->OnClick = [this] { b_pedidoClick(); };
  b_cliente->OnClick = [this] { b_clienteClick(); };
  b_categoria->OnClick = [this] { b_categoriaClick(); };
  // The exit handlers of the bound code fields look up the name and write it into the invoice row.
  // The search buttons call the same handlers after setting the code, so a typed code and a chosen
  // one are treated alike.
  DBEdit4->OnExit = [this] { RunAction([this] { DBEdit4Exit(); }); };
  DBEdit5->OnExit = [this] { RunAction([this] { DBEdit5Exit(); }); };
  DBEdit11->OnExit = [this] { RunAction([this] { DBEdit11Exit(); }); };
  b_especie_cobranca->OnClick = [this] { b_especie_cobrancaClick(); };
  b_agente->OnClick = [this] { b_agenteClick(); };
  b_condicao->OnClick = [this] { b_condicaoClick(); };
  b_GerarTitulo->OnClick = [this] { b_GerarTituloClick(); };
  b_adicionartitulo->OnClick = [this] { b_adicionartituloClick(); };
  b_modificartitulo->OnClick = [this] { b_modificartituloClick(); };
  DBGrid4->OnDblClick = [this] { b_modificartituloClick(); };
  DBEdit12->OnExit = [this] { RunAction([this] { DBEdit12Exit(); }); };
  // F3 in a code field clicks its search button.
  for (auto [campo, botao] : {std::pair<ui::Edit*, ui::SpeedButton*>{DBEdit4, b_pedido},
                              {DBEdit5, b_cliente},
                              {DBEdit11, b_categoria},
                              {DBEdit12, b_transportadora},
                              {Edit1, b_especie_cobranca},
                              {Edit2, b_agente},
                              {Edit3, b_condicao}})
    montagem::tela::F3Clica(campo, botao);
  // Tab follows the screen: the first row (number to exit date), then the customer's row.
  ui::TabOrder({DBEdit1, DBEdit2, DBEdit3, DBEdit4, RadiveDBDateTimeEdit1, RadiveDBDateTimeEdit2,
                DBEdit5, DBEdit11, DBEdit15, DBEdit16, DBEdit17});
  // The invoice's code fields, the tables that hold their codes and the names shown beside them.
  DeclaraCodigo(conn_, nota_, "CODIGO_CLIENTE", "Cliente", "KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE",
                ChaveCodigo::Campo, {"RAZAO_SOCIAL"});
  DeclaraCodigo(conn_, nota_, "SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria",
                "KAPRO_VEN.CATEGORIA_PEDIDO", "SEQUENCIAL_CATEGORIA_PEDIDO", ChaveCodigo::Campo,
                {"DESCRICAO_CATEGORIA"});
  DeclaraCodigo(conn_, nota_, "SEQUENCIAL_TRANSPORTADORA", "Transportadora",
                "KAPRO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA", ChaveCodigo::Campo,
                {"RAZAO_SOCIAL_TRANSPORTADORA"});
  // Freight is part of the invoice total, so leaving its field recomputes and stores the totals.
  // Qt emits editingFinished on Enter and on loss of focus, hence the totals can be recomputed
  // without the value having changed.
  QObject::connect(DBEdit13, &QLineEdit::editingFinished, [this] { Atualiza_Totais(); });
  QObject::connect(DBEdit14, &QLineEdit::editingFinished, [this] { Atualiza_Totais(); });
  QObject::connect(Edit1, &QLineEdit::editingFinished, [this] { Edit1Exit(); });
  QObject::connect(Edit2, &QLineEdit::editingFinished, [this] { Edit2Exit(); });
  QObject::connect(Edit3, &QLineEdit::editingFinished, [this] { Edit3Exit(); });
  // The menu clicks a button only when it is enabled.
  auto seHabilitado = [](ui::SpeedButton* b) {
    // The button is captured and its state read at the moment of the click, not when the menu is
    // built. FormShow and TravaGeracaoTitulos change the enabled state later, and the menu
    // shortcuts must respect that.
    return [b] {
      if (b->isEnabled()) b->Click();
    };
  };
  PopupMenu2 = new ui::PopupMenu("PopupMenu2", this);
  Adiciona1 = PopupMenu2->Add("Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert),
                              seHabilitado(B_Adiciona));
  Modifica1 = PopupMenu2->Add("Modifica1", "&Modifica", QKeySequence(Qt::Key_Return),
                              seHabilitado(B_Modifica));
  Exclui1 = PopupMenu2->Add("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                            seHabilitado(B_Exclui));
  Exclui2 = PopupMenu2->Add("Exclui2", "Exclui Desconto", QKeySequence(),
                            seHabilitado(b_exclui_desconto));
  GerarTtulos1 = PopupMenu2->Add("GerarTtulos1", "G&erar Títulos",
                                 QKeySequence(Qt::CTRL | Qt::Key_G), seHabilitado(b_GerarTitulo));
  MenuItem1 = PopupMenu2->Add("MenuItem1", "Adiciona&r Títulos", QKeySequence(),
                              seHabilitado(b_adicionartitulo));
  MenuItem2 = PopupMenu2->Add("MenuItem2", "&Modificar Títulos", QKeySequence(),
                              seHabilitado(b_modificartitulo));
  // The hidden items that switch the tabs.
  const struct {
    const char* nome;
    Qt::Key tecla;
  } abas[] = {{"Itens1", Qt::Key_I},
              {"Transporte1", Qt::Key_P},
              {"Valores1", Qt::Key_V},
              {"Ttulos1", Qt::Key_U}};
  // The table's order must equal the order in which the pages were added: items 0, transport 1,
  // values 2, titles 3. The index is captured by value because the handler runs long after the
  // loop variable is gone. Alt+V, for example, selects page 2.
  for (int pagina = 0; pagina < 4; ++pagina)
    PopupMenu2->Add(abas[pagina].nome, "", QKeySequence(Qt::ALT | abas[pagina].tecla),
                    [this, pagina] { PageControl1->setCurrentIndex(pagina); });

  // The item form edits the same item data source and invoice row as this form, so both see one
  // current item. It stays hidden until one of the item buttons opens it for a record.
  F_Faturamento_Nota_Saida_Item =
      new TF_Faturamento_Nota_Saida_Item(conn, DS_Item_Saida, nota, this);
  F_Faturamento_Nota_Saida_Item->hide();
}

TF_Faturamento_Nota_Saida::~TF_Faturamento_Nota_Saida() {
  // Its controls watch this form's item list.
  delete F_Faturamento_Nota_Saida_Item;
  // The controls are bound to data sources that are members of this object. Members are destroyed
  // as soon as this body ends, while Qt would delete child widgets later, in the base class, so
  // the controls have to go first.
  DestroyControls();
}

// Decides by the invoice's company, read from the row at each call, with a null company taken as
// 0. The answer picks the item query and the discount rule, demands that a typed order belong to
// the load list, and prefills value and number of a new title.
bool TF_Faturamento_Nota_Saida::Frig() {
  const std::string ramo = RamoAtividadeEmpresa(conn_, Valor(nota_.FieldByName("CODIGO_EMPRESA")));
  return ramo == "FRIG" || ramo == "SOAP";
}

// A missing setting gives empty text, which differs from both METODO_B and METODO_C. The callers
// compare by name, so an unset method follows the general rules.
std::string TF_Faturamento_Nota_Saida::Metodo() {
  const Variant v = LeConfiguracao(conn_, "calculo_faturamento");
  return v.IsNullOrEmpty() ? "" : v.AsString();
}

// The locked starting state of each showing. It covers freight, item and discount buttons, invoice
// number, dates, order, customer and category; carrier, observations, volumes and fiscal seal are
// not in the list.
void TF_Faturamento_Nota_Saida::DesabilitaAlteracoes() {
  for (QWidget* w : std::initializer_list<QWidget*>{
           DBEdit13, DBEdit14, Panel4, DBEdit1, RadiveDBDateTimeEdit1, RadiveDBDateTimeEdit2,
           DBEdit4, b_pedido, DBEdit5, b_cliente, DBEdit11, b_categoria, Panel5})
    w->setEnabled(false);
}

// Prepares the form for the current invoice, which may differ from the one shown last. The lock
// comes first, the queries are then loaded, and the distribution test may lift the lock again, so
// that order has to be kept.
void TF_Faturamento_Nota_Saida::FormShow() {
  FirstTabField = DBEdit1;
  DesabilitaAlteracoes();
  TF_DetailGrid2::FormShow();
  const Variant plano = LeConfiguracao(conn_, "plano_contas_unificado");
  plano_contas_unificado = plano.IsNullOrEmpty() ? 0 : static_cast<int>(plano.AsFloat());
  // The caption is changed on a copy of the columns, which is then set back on the grid. The field
  // stays CODIGO_EMPENHO under either caption.
  std::vector<ui::GridColumn> colunas = DBGrid4->Model()->Columns();
  colunas[5].Caption = plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho";
  DBGrid4->SetColumns(colunas);

  // Read once and used for both the item query and the locking of species and series, so the two
  // cannot disagree within one showing.
  const bool frig = Frig();
  const Variant nota = nota_.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  // The query is closed before its text is replaced, and the invoice parameter is set after the
  // new text. Both item texts use the same parameter name, so the rest of the step does not depend
  // on the choice.
  Q_Item_Saida.Close();
  Q_Item_Saida.SQL.SetText(frig ? kSqlItensMetodoC : kSqlItens);
  Q_Item_Saida.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetValue(nota);
  Q_Item_Saida.Open();
  Q_Tributacao_Saida.Close();
  Q_Tributacao_Saida.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetValue(nota);
  Q_Tributacao_Saida.Open();
  Q_Desconto_Nota.Close();
  Q_Desconto_Nota.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetValue(nota);
  Q_Desconto_Nota.Open();
  AbreTitulos();
  DBEdit2->setEnabled(!frig);
  DBEdit3->setEnabled(!frig);

  // The invoice stores the condition's internal key while the screen works with its code, so the
  // key is translated here and back again in b_GerarTituloClick. With no condition, or a key that
  // is not found, the field shows 0, which Edit3Exit skips and title generation refuses.
  const data::Field& condicao = nota_.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO");
  if (condicao.IsNull()) {
    Edit3->SetText("0");
    Label27->clear();
  } else {
    const Variant codigo =
        BuscaValorCampo(conn_, "KAPRO_VEN.CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO",
                        "SEQUENCIAL_CONDICAO_PAGAMENTO", "", condicao.Value());
    Edit3->SetText(codigo.IsNullOrEmpty() ? "0" : codigo.AsString());
    Edit3Exit();
  }
  // Kept so that DBEdit4Exit can leave category and order key alone when the order number is the
  // one the form was opened with.
  numero_pedido = nota_.FieldByName("NUMERO_PEDIDO").AsString();
  PageControl1->setCurrentIndex(0);

  if (lista_ != nullptr && lista_->Romaneio().Distribuicao()) {
    // Counts the lots of the load list's orders already marked as distributed. One such lot is
    // enough to keep the invoice locked; with a count of 0 the controls are enabled for editing.
    const Variant distribuidos = conn_.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L JOIN KAPRO_VEN.ITEM_PEDIDO IP ON "
        "IP.SEQUENCIAL_ITEM = L.SEQUENCIAL_ITEM_PEDIDO JOIN KAPRO_VEN.PEDIDO P ON "
        "P.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO WHERE P.SEQUENCIAL_ROMANEIO = :R AND "
        "L.DISTRIBUIDO = 1",
        {Variant(lista_->Romaneio().romaneio)});
    if (distribuidos.IsNullOrEmpty() || distribuidos.AsFloat() <= 0) {
      HabilitaControles(this, true);
      // HabilitaControles acts on the whole form, the title controls included. The lock has to be
      // applied again after it, or an invoice that already has titles could generate them a second
      // time.
      TravaGeracaoTitulos();
    } else
      B_Sair->setEnabled(true);
  }
  // The seal fields depend on a parameter of the company and appear only when it is 1. A company
  // with no parameter row, or a null value, has them hidden.
  const Variant selo = conn_.SelectValue(
      "SELECT UTILIZA_SELO_FISCAL FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {nota_.FieldByName("CODIGO_EMPRESA").Value()});
  const bool comSelo = !selo.IsNullOrEmpty() && selo.AsFloat() == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{DBEdit15, DBEdit16, DBEdit17, Label35, Label36})
    w->setVisible(comSelo);
  // Only displays the totals. Passing true would put the invoice into edit mode just by opening
  // the form.
  Totais(false);
}

// Loads the titles and then sets the lock on generation, so whoever creates or changes titles
// calls it afterwards to bring the screen up to date.
void TF_Faturamento_Nota_Saida::AbreTitulos() {
  Q_Titulos.Close();
  Q_Titulos.ParamByName("SEQUENCIAL_NOTA_SAIDA")
      .SetValue(nota_.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
  Q_Titulos.Open();
  const bool tem = !Q_Titulos.IsEmpty();
  // When titles exist, charge species and agent are taken from the first one, in order of title
  // number, and a null code shows as 0.
  if (tem) {
    Edit1->SetText(FormatFloat("0", Valor(Q_Titulos.FieldByName("ID_ESPECIE_COBRANCA"))));
    Edit2->SetText(FormatFloat("0", Valor(Q_Titulos.FieldByName("CODIGO_REPRESENTANTE"))));
    Label24->setText(
        QString::fromStdString(Q_Titulos.FieldByName("DESCRICAO_ESPECIE_COBRANCA").AsString()));
    Label25->setText(
        QString::fromStdString(Q_Titulos.FieldByName("NOME_REPRESENTANTE").AsString()));
  } else {
    // Without titles, only a blank field receives 0; a code already typed stays, so reloading the
    // titles does not discard it.
    if (Edit1->Text().empty()) Edit1->SetText("0");
    if (Edit2->Text().empty()) Edit2->SetText("0");
  }
  TravaGeracaoTitulos();
}

// An invoice that has titles generates none again.
void TF_Faturamento_Nota_Saida::TravaGeracaoTitulos() {
  // A query that is not open counts as having no titles, so the controls are enabled in that case.
  const bool tem = Q_Titulos.Active() && !Q_Titulos.IsEmpty();
  // The buttons that add or change a single title are left out on purpose of this list: they
  // remain usable when the invoice already has titles, for instance to add a third one by hand.
  for (QWidget* w : std::initializer_list<QWidget*>{b_GerarTitulo, Edit1, Edit2, Edit3, b_agente,
                                                    b_especie_cobranca, b_condicao})
    w->setEnabled(!tem);
}

// The writing variant, called after changes to items, discounts or freight. It leaves the invoice
// in edit mode with the new totals pending, still to be saved.
void TF_Faturamento_Nota_Saida::Atualiza_Totais() {
  Totais(true);
}

// Sums the items on screen, reads discounts and taxes from the database and shows the result; with
// naNota it also writes the result into the invoice row. Items of 100.00, discounts of 5.00,
// freight of 10.00 and IPI plus ST of 3.00 give 108.00.
void TF_Faturamento_Nota_Saida::Totais(bool naNota) {
  const Variant nota = nota_.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  double produtos = 0, quantidade = 0;
  // The loop walks the same data set the grid displays. The position is remembered and the
  // controls are detached meanwhile, so that the grid does not scroll and the user's item is
  // current again afterwards. A position of 0 or less is not restored.
  const int atual = Q_Item_Saida.RecNo();
  Q_Item_Saida.DisableControls();
  for (Q_Item_Saida.First(); !Q_Item_Saida.Eof(); Q_Item_Saida.Next()) {
    produtos += Valor(Q_Item_Saida.FieldByName("VALOR_TOTAL"));
    quantidade += Valor(Q_Item_Saida.FieldByName("QUANTIDADE"));
  }
  if (atual > 0) Q_Item_Saida.SetRecNo(atual);
  Q_Item_Saida.EnableControls();
  // SUM over no rows returns null in SQL, which is taken as 0 here, so an invoice without
  // discounts or items still gets a total.
  auto soma = [&](const char* sql) {
    const Variant v = conn_.SelectValue(sql, {nota});
    return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
  };
  // As billing totals the invoice: every discount row, the items' IPI and ST, the freight, the
  // insurance and the other expenses.
  const double descontos =
      soma("SELECT SUM(VALOR) FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO WHERE SEQUENCIAL_NOTA_SAIDA = :N");
  // Null IPI or ST values are replaced item by item; otherwise one null operand would drop the
  // other tax of that item from the sum.
  const double impostos = soma(
      "SELECT SUM(NVL(VALOR_IPI, 0) + NVL(VALOR_ICMS_ST, 0)) FROM "
      "KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA = :N");
  // These fields are looked up with FindField because the invoice data set need not contain all of
  // them. An absent field is skipped and a null one adds 0.
  double despesas = 0;
  for (const char* campo : {"FRETE", "VALOR_SEGURO", "DESPESAS_ACESSORIAS"})
    if (data::Field* f = nota_.FindField(campo)) despesas += Valor(*f);
  // Rounded to cents once, at the end: multiplying by 100, rounding and dividing removes the small
  // binary remainders left by adding decimals as doubles.
  const double total = std::round((produtos - descontos + despesas + impostos) * 100) / 100;
  lblProdutos->setText(QString::fromStdString(FormatFloat(",0.00", produtos)));
  lblDescontos->setText(QString::fromStdString(FormatFloat(",0.00", descontos)));
  lblTotal->setText(QString::fromStdString(FormatFloat(",0.00", total)));
  lblTotalItens->setText(QString::fromStdString(FormatFloat(",0.00", produtos)));
  // Reopened so that the discount grid shows the same rows the sum above has just read, which
  // matters after a row was deleted.
  Q_Desconto_Nota.Close();
  Q_Desconto_Nota.Open();
  if (!naNota) return;
  // Fields can be written only in an editing state. An empty data set is not put into edit, so it
  // stays in Browse and the block below is skipped for it.
  if (nota_.State() == data::DataSetState::Browse && !nota_.IsEmpty()) nota_.Edit();
  if (nota_.State() != data::DataSetState::Browse) {
    // Stored as billing stores them and the NF-e declares them: the products before the items'
    // own rates, the discount those rates plus the invoice's rows.
    const double taxas = soma(Frig() ? kSqlDescontoItensMetodoC : kSqlDescontoItens);
    nota_.FieldByName("VALOR_TOTAL").SetAsFloat(total);
    nota_.FieldByName("TOTAL_PRODUTOS").SetAsFloat(std::round((produtos + taxas) * 100) / 100);
    nota_.FieldByName("DESCONTO").SetAsFloat(std::round((taxas + descontos) * 100) / 100);
    nota_.FieldByName("QUANTIDADE_VOLUMES").SetAsFloat(quantidade);
  }
}

// Stores a pending insert or edit and goes straight back to edit mode, so the caller can keep
// writing fields. It is needed before a package procedure runs, since that works with the database
// row and not with values pending on screen. In Browse it does nothing.
void TF_Faturamento_Nota_Saida::GravaNota() {
  if (nota_.State() == data::DataSetState::Insert || nota_.State() == data::DataSetState::Edit) {
    Grava();
    nota_.Edit();
  }
}

// Describes the item that is current at the time of the call, so it must be called before a
// deletion moves the cursor. User and date come from the database connection, not from the
// workstation.
std::string TF_Faturamento_Nota_Saida::LinhaItem(const std::string& acao) {
  return acao + " - ID Item Saida Produto: " +
         Q_Item_Saida.FieldByName("SEQUENCIAL_ITEM_SAIDA").AsString() +
         " - Quantidade: " + Q_Item_Saida.FieldByName("QUANTIDADE").AsString() +
         " - Peso: " + Q_Item_Saida.FieldByName("PESO").AsString() +
         " - Total: " + Q_Item_Saida.FieldByName("VALOR_TOTAL").AsString() +
         " - Usuário: " + UsuarioBanco(conn_) + " - Data: " + DateToStr(DataServidor(conn_));
}

// The invoice is saved before the item form opens, so that a new invoice has its row in the
// database before an item refers to it. The audit line is written first and holds the invoice
// total as it stood before the addition.
void TF_Faturamento_Nota_Saida::B_AdicionaClick() {
  Log_KAPRO = "(Inclusão - Itens NF) - Nota Saída: " + nota_.FieldByName("NOTA_SAIDA").AsString() +
              " - Valor Total: " + nota_.FieldByName("VALOR_TOTAL").AsString() +
              " - Usuário: " + UsuarioBanco(conn_) + " - Data: " + DateToStr(DataServidor(conn_));
  GravaLogAuditoria(conn_, Log_KAPRO, "insert", "F_Faturamento_Nota_Saida");
  GravaNota();
  F_Faturamento_Nota_Saida_Item->NovoRegistro(Q_Item_Saida);
  Atualiza_Totais();
  CalculaPesoB();
}

// Logs the item's values before the edit; the query's AfterPost logs them again once the change is
// posted, so the two entries together show old and new. With no item there is nothing to do.
void TF_Faturamento_Nota_Saida::B_ModificaClick() {
  if (Q_Item_Saida.IsEmpty()) return;
  Log_KAPRO = LinhaItem("(Alteração - Itens NF)");
  GravaLogAuditoria(conn_, Log_KAPRO, "update", "F_Faturamento_Nota_Saida");
  F_Faturamento_Nota_Saida_Item->AlteraRegistro(Q_Item_Saida);
  Atualiza_Totais();
  CalculaPesoB();
}

void TF_Faturamento_Nota_Saida::B_ExcluiClick() {
  if (Q_Item_Saida.IsEmpty()) return;
  Log_KAPRO = LinhaItem("(Exclusão - Itens NF [Antes])");
  GravaLogAuditoria(conn_, Log_KAPRO, "delete", "F_Faturamento_Nota_Saida");
  // The key is saved before the deletion because the AfterDelete handler needs it to release the
  // item's lots, and by then the deleted row is no longer the current one.
  item_saida = Valor(Q_Item_Saida.FieldByName("SEQUENCIAL_ITEM_SAIDA"));
  F_Faturamento_Nota_Saida_Item->ExcluiRegistro(Q_Item_Saida);
  // Totals come before the weight calculation, as in the two methods above: CalculaPesoB saves the
  // invoice, so the new totals are stored with it and survive the reopening of the data set.
  Atualiza_Totais();
  CalculaPesoB();
}

// The key is drawn from the sequence at insertion, so the item has its identity before it is
// posted. The invoice key is copied from the current invoice row, which therefore has to be the
// owner of the new item.
void TF_Faturamento_Nota_Saida::Q_Item_SaidaAfterInsert() {
  Q_Item_Saida.FieldByName("SEQUENCIAL_ITEM_SAIDA")
      .SetAsFloat(ProximoSequencial(conn_, "kapro_ven.sq_item_saida_produto"));
  Q_Item_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA")
      .SetValue(nota_.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
  for (const char* campo : {"VALOR_UNITARIO", "QUANTIDADE", "DESCONTO"})
    Q_Item_Saida.FieldByName(campo).SetAsFloat(0);
  // Under METODO_B an item starts as sold by unit, with a weight of 0; under other methods it
  // starts as sold by weight and PESO stays empty until entered. The description is set as well,
  // because the query computes it and would not do so for a row not yet read from the database.
  const bool metodoB = Metodo() == "METODO_B";
  if (metodoB) Q_Item_Saida.FieldByName("PESO").SetAsFloat(0);
  Q_Item_Saida.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString(metodoB ? "U" : "P");
  Q_Item_Saida.FieldByName("DESCRICAO_TIPO_UNIDADE").SetAsString(metodoB ? "Unidade" : "Peso");
}

// The user works with the product code, but the statements store the product key, so it is
// resolved at each post, which also covers a product changed during an edit.
void TF_Faturamento_Nota_Saida::Q_Item_SaidaBeforePost() {
  const Variant produto =
      BuscaValorCampo(conn_, "KAPRO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "",
                      Q_Item_Saida.FieldByName("CODIGO_PRODUTO").Value());
  Q_Item_Saida.FieldByName("SEQUENCIAL_PRODUTO").SetValue(produto);
  Q_Item_Saida.FieldByName("DESCRICAO_TIPO_UNIDADE")
      .SetAsString(Q_Item_Saida.FieldByName("TIPO_UNIDADE_MEDIDA").AsString() == "U" ? "Unidade"
                                                                                     : "Peso");
  // The reference price is looked up only when empty, so a typed price is kept. The highest
  // positive price in the configured table is used; when there is none, 0 is stored, and as 0 is
  // not null the search is not repeated at the next post.
  if (Q_Item_Saida.FieldByName("VALOR_UNITARIO_PAUTA").IsNull()) {
    const Variant pauta = conn_.SelectValue(
        "SELECT MAX(IP.PRECO_TABELA) FROM KAPRO_VEN.ITEM_PRECO IP WHERE IP.SEQUENCIAL_PRODUTO = "
        ":P AND IP.SEQUENCIAL_TABELA_PRECO = (SELECT MAX(TABELA_PAUTA) FROM KAPRO.CONFIG_KAPRO) "
        "AND IP.PRECO_TABELA > 0",
        {produto});
    Q_Item_Saida.FieldByName("VALOR_UNITARIO_PAUTA")
        .SetAsFloat(pauta.IsNullOrEmpty() ? 0 : pauta.AsFloat());
  }
  // The ICMS lookup is skipped only when all three fields are filled. If one is missing, all three
  // are replaced from the group, so that rate, reduction and nature of operation come from the
  // same rule.
  if (!Q_Item_Saida.FieldByName("CODIGO_NATUREZA_OPERACAO").IsNull() &&
      !Q_Item_Saida.FieldByName("ALIQUOTA_ICMS").IsNull() &&
      !Q_Item_Saida.FieldByName("ALIQUOTA_REDUCAO").IsNull())
    return;
  // The ICMS group of the product for the invoice's category and its customer's region.
  auto grupo = conn_.Prepare(
      "SELECT IG.ALIQUOTA, IG.REDUCAO, IG.CODIGO_NATUREZA_OPERACAO FROM KAPRO_VEN.PRODUTO P JOIN "
      "KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS JOIN "
      "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = :CLIENTE JOIN KAPRO_MAT.ESTADO ES ON ES.UF = "
      "C.UF WHERE P.SEQUENCIAL_PRODUTO = :PRODUTO AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = "
      ":CATEGORIA AND IG.DESTINO = ES.CODIGO_REGIAO_UF");
  // The rule depends on product, order category and the region of the customer's state. Customer
  // and category must therefore be set on the invoice before an item is posted.
  grupo->SetParam("CLIENTE", nota_.FieldByName("CODIGO_CLIENTE").Value());
  grupo->SetParam("PRODUTO", produto);
  grupo->SetParam("CATEGORIA", nota_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value());
  grupo->Execute();
  // Without a matching rule the post is stopped after the message, so no item is stored lacking
  // its tax data.
  if (!grupo->Next()) {
    ui::MessageDlg("Grupo Icms não encontrado para o produto!", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    Abort();
  }
  Q_Item_Saida.FieldByName("ALIQUOTA_ICMS").SetAsFloat(grupo->IsNull(0) ? 0 : grupo->AsFloat(0));
  Q_Item_Saida.FieldByName("ALIQUOTA_REDUCAO").SetAsFloat(grupo->IsNull(1) ? 0 : grupo->AsFloat(1));
  // A null nature is passed on as null, unlike the rates, which become 0. The field then still
  // counts as missing, so the next post looks the rule up again.
  Q_Item_Saida.FieldByName("CODIGO_NATUREZA_OPERACAO").SetValue(grupo->Value(2));
}

// Returns the lots tied to the deleted item to the undistributed state, so they can be distributed
// again. It applies only to FRIG or SOAP companies with a list in distribution, and relies on
// item_saida having been set before the deletion.
void TF_Faturamento_Nota_Saida::Q_Item_SaidaAfterDelete() {
  if (!Frig() || lista_ == nullptr || !lista_->Romaneio().Distribuicao()) return;
  conn_.ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 0, ID_ITEM_SAIDA_PRODUTO = NULL WHERE "
      "ID_ITEM_SAIDA_PRODUTO = :I AND DISTRIBUIDO = 1",
      {Variant(item_saida)});
}

void TF_Faturamento_Nota_Saida::b_exclui_descontoClick() {
  if (Q_Desconto_Nota.IsEmpty()) return;
  if (ui::MessageDlg(IDS_0, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes) {
    // The rows are what the items share: the share of the one deleted leaves them, with the
    // taxes on it, in the deletion's transaction.
    std::optional<db::Transaction> t;
    // Opens a transaction only if none is running. Inside an existing one, the deletion and the
    // taxes become part of it, and whoever opened it commits.
    if (!conn_.InTransaction()) t.emplace(conn_);
    conn_.ExecSQL(
        "DELETE FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO WHERE SEQUENCIAL_NOTA_SAIDA_DESCONTO = :D",
        {Q_Desconto_Nota.FieldByName("SEQUENCIAL_NOTA_SAIDA_DESCONTO").Value()});
    // Runs after the DELETE so that the taxes are computed without the removed discount.
    conn_.ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:N); END;",
                  {nota_.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value()});
    if (t) t->Commit();
    Q_Tributacao_Saida.Close();
    Q_Tributacao_Saida.Open();
  }
  // Also reached when the user answers No. After a deletion, this call makes the row leave the
  // grid, since Totais reopens the discount query, and puts the new totals into the invoice row.
  Atualiza_Totais();
}

void TF_Faturamento_Nota_Saida::b_gerarClick() {
  // The save and the taxes (with the NF-e) are one change: an invoice whose NF-e was sent
  // refuses the taxes and keeps its stored row.
  std::optional<db::Transaction> t;
  if (!conn_.InTransaction()) t.emplace(conn_);
  // The procedure takes only the invoice key, so values still pending on screen have to be stored
  // first to count in the taxes.
  GravaNota();
  const Variant nota = nota_.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  conn_.ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:N); END;", {nota});
  // Nothing is committed here when the transaction was already open on entry. An error in either
  // step above skips this line.
  if (t) t->Commit();
  Q_Tributacao_Saida.Close();
  Q_Tributacao_Saida.Open();
  // Asked of the database after the taxes were computed. Both functions take the invoice key, so
  // code and description refer to the same invoice state.
  const Variant codigo =
      conn_.SelectValue("SELECT KAPRO_VEN.CODIGO_NATUREZA(:N) FROM DUAL", {nota});
  const Variant descricao =
      conn_.SelectValue("SELECT KAPRO_VEN.DESCRICAO_NATUREZA(:N) FROM DUAL", {nota});
  // GravaNota leaves an invoice that was being edited in edit mode, and a later save would write
  // its fields back. In Browse there is no pending edit to correct, and only the label below is
  // updated.
  if (nota_.State() != data::DataSetState::Browse) {
    // The products, discount and total the taxes were just computed with, so the save keeps
    // them.
    for (const char* campo : {"TOTAL_PRODUTOS", "DESCONTO", "VALOR_TOTAL"})
      nota_.FieldByName(campo).SetValue(
          conn_.SelectValue(std::string("SELECT ") + campo +
                                " FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N",
                            {nota}));
    nota_.FieldByName("CODIGO_NATUREZA_OPERACAO").SetValue(codigo);
    nota_.FieldByName("DESCRICAO_NATUREZA_OPERACAO").SetValue(descricao);
  }
  // Null code or description shows as empty text, so an invoice with neither has just the
  // separator.
  lblNatureza->setText(
      QString::fromStdString((codigo.IsNullOrEmpty() ? "" : codigo.AsString()) + " - " +
                             (descricao.IsNullOrEmpty() ? "" : descricao.AsString())));
}

// Common path of the search buttons. The focus goes to the code field first, so it is there when
// the dialog closes. The column is counted from 1 in the SELECT, as the calls show: 1 for the
// order number, 3 for the customer code. An optional parameter is set only when its name is given,
// and callers treat a null or empty result as no choice.
Variant TF_Faturamento_Nota_Saida::Pesquisa(ui::Edit* edit, const std::string& sql, int coluna,
                                            const char* parametro, const Variant& valor) {
  edit->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(sql);
  if (parametro != nullptr) pesquisa.Query.ParamByName(parametro).SetValue(valor);
  pesquisa.ResultField = coluna;
  pesquisa.WordSearch = true;
  return pesquisa.Open();
}

void TF_Faturamento_Nota_Saida::b_transportadoraClick() {
  const Variant v =
      Pesquisa(DBEdit12,
               "SELECT RAZAO_SOCIAL \"Razão Social\", SEQUENCIAL_TRANSPORTADORA \"Código\" FROM "
               "KAPRO_VEN.TRANSPORTADORA WHERE UPPER(RAZAO_SOCIAL) LIKE :wordsearch ORDER BY "
               "RAZAO_SOCIAL");
  if (v.IsNullOrEmpty()) return;
  // The edit state is needed before the field is assigned. The exit handler is then called
  // directly, because assigning the field from code does not make the user leave the control.
  EditaNota();
  nota_.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetValue(v);
  DBEdit12Exit();
}

// Leaves an insert or edit already in progress as it is, so pending values are kept.
void TF_Faturamento_Nota_Saida::EditaNota() {
  if (nota_.State() == data::DataSetState::Browse) nota_.Edit();
}

void TF_Faturamento_Nota_Saida::b_pedidoClick() {
  // Without a list the load list number is 0, and the search shows just orders whose
  // SEQUENCIAL_ROMANEIO is 0.
  const double romaneio = lista_ != nullptr ? lista_->Romaneio().romaneio : 0;
  const Variant v = Pesquisa(
      DBEdit4,
      "SELECT P.NUMERO_PEDIDO \"Número\", P.DATA_EMISSAO \"Data Emissão\", P.CODIGO_CLIENTE "
      "\"Cliente\", C.RAZAO_SOCIAL \"Razão Social\" FROM KAPRO_VEN.PEDIDO P JOIN "
      "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE WHERE P.SEQUENCIAL_ROMANEIO = "
      ":romaneio AND UPPER(C.RAZAO_SOCIAL) LIKE :wordsearch ORDER BY P.NUMERO_PEDIDO",
      1, "romaneio", Variant(romaneio));
  if (v.IsNullOrEmpty()) return;
  EditaNota();
  nota_.FieldByName("NUMERO_PEDIDO").SetValue(v);
  DBEdit4Exit();
}

// Keeps the order's key and category in step with the typed number. An order that is found
// dictates the category and locks it; with no number, or one not found, the category becomes 0 and
// is free to be chosen.
void TF_Faturamento_Nota_Saida::DBEdit4Exit() {
  const std::string numero = nota_.FieldByName("NUMERO_PEDIDO").AsString();
  auto categoriaLivre = [this](bool livre) {
    DBEdit11->setEnabled(livre);
    b_categoria->setEnabled(livre);
  };
  if (numero.empty()) {
    EditaNota();
    nota_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(0);
    nota_.FieldByName("DESCRICAO_CATEGORIA").SetAsString("");
    categoriaLivre(true);
    return;
  }
  const RomaneioNotaFaturada r = lista_ != nullptr ? lista_->Romaneio() : RomaneioNotaFaturada{};
  if (Frig()) {
    // FRIG and SOAP companies bill only orders of the current load list. A refused number returns
    // the focus to the field and ends before the order key or category is touched. The test comes
    // before the comparison with the opening number, so an unchanged number is checked too.
    const Variant noRomaneio = conn_.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE NUMERO_PEDIDO = :PEDIDO AND "
        "SEQUENCIAL_ROMANEIO = :ROMANEIO",
        {Variant(numero), Variant(r.romaneio)});
    if (noRomaneio.IsNullOrEmpty() || noRomaneio.AsFloat() == 0) {
      ui::ShowMessage("O Pedido digitado não consta no Romaneio a ser Faturado !!!");
      DBEdit4->setFocus();
      return;
    }
  }
  if (numero == numero_pedido) return;
  auto pedido = conn_.Prepare(
      "SELECT P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_CATEGORIA_PEDIDO, CP.DESCRICAO FROM "
      "KAPRO_VEN.PEDIDO P LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON "
      "CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO WHERE P.NUMERO_PEDIDO = "
      ":PEDIDO AND P.CODIGO_EMPRESA = :EMPRESA");
  pedido->SetParam("PEDIDO", Variant(numero));
  // Order numbers are searched within the company of the load list, not across companies. The key
  // found here is what b_clienteClick later uses to restrict customers.
  pedido->SetParam("EMPRESA", Variant(r.empresa));
  pedido->Execute();
  EditaNota();
  const bool achou = pedido->Next();
  nota_.FieldByName("SEQUENCIAL_PEDIDO").SetValue(achou ? pedido->Value(0) : Variant(0.0));
  nota_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")
      .SetValue(achou ? pedido->Value(1) : Variant(0.0));
  nota_.FieldByName("DESCRICAO_CATEGORIA")
      .SetValue(achou ? pedido->Value(2) : Variant(std::string()));
  categoriaLivre(!achou);
}

// The customer's current state is the type of the last history entry: the latest date and, within
// it, the highest key. If entries 7 (type B) and 9 (another type) share the latest date, entry 9
// counts and the customer is not blocked. A customer with no history is not blocked either.
bool TF_Faturamento_Nota_Saida::ClienteBloqueado() {
  const Variant tipo = conn_.SelectValue(
      "SELECT H.TIPO FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE "
      "H.ID_HISTORICO_BLOQUEIO_CLIENTE = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_CLIENTE) FROM "
      "KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2 WHERE H2.CODIGO_CLIENTE = :C AND H2.DATA = "
      "(SELECT MAX(H3.DATA) FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H3 WHERE "
      "H3.CODIGO_CLIENTE = :C))",
      {nota_.FieldByName("CODIGO_CLIENTE").Value()});
  return !tipo.IsNullOrEmpty() && tipo.AsString() == "B";
}

void TF_Faturamento_Nota_Saida::b_clienteClick() {
  // Outside METODO_C an invoice with an order offers only the customers of its representative.
  const Variant pedido = nota_.FieldByName("SEQUENCIAL_PEDIDO").Value();
  // A null key reads as empty text and so as 0, and DBEdit4Exit stores 0 when the order is not
  // found; in both cases the list is not restricted.
  const bool porRepresentante = Metodo() != "METODO_C" && Numero(pedido.AsString()) > 0;
  // Customers whose last history entry is B are left out, by the same rule as ClienteBloqueado.
  // The single space in NVL keeps customers without history: Oracle treats an empty string as
  // null, and a null comparison would exclude them. The pedido parameter is named only when the
  // condition that uses it is in the text.
  const Variant v = Pesquisa(
      DBEdit5,
      "SELECT C.NOME_FANTAZIA \"Fantasia\", C.RAZAO_SOCIAL \"Razão Social\", C.CODIGO_CLIENTE "
      "\"Código\" FROM KAPRO_FIN.CLIENTE C WHERE UPPER(C.NOME_FANTAZIA) LIKE :wordsearch "
      "AND NVL((SELECT H.TIPO FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE "
      "H.ID_HISTORICO_BLOQUEIO_CLIENTE = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_CLIENTE) FROM "
      "KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2 WHERE H2.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND "
      "H2.DATA = (SELECT MAX(H3.DATA) FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H3 WHERE "
      "H3.CODIGO_CLIENTE = C.CODIGO_CLIENTE))), ' ') <> 'B'" +
          std::string(porRepresentante
                          ? " AND C.CODIGO_CLIENTE IN (SELECT CR.CODIGO_CLIENTE FROM "
                            "KAPRO_FIN.CLIENTE_REPRESENTANTE CR JOIN KAPRO_VEN.PEDIDO PD ON "
                            "PD.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE WHERE "
                            "PD.SEQUENCIAL_PEDIDO = :pedido)"
                          : "") +
          " ORDER BY C.NOME_FANTAZIA",
      3, porRepresentante ? "pedido" : nullptr, pedido);
  if (v.IsNullOrEmpty()) return;
  EditaNota();
  nota_.FieldByName("CODIGO_CLIENTE").SetValue(v);
  DBEdit5Exit();
}

// Checks a typed code, which has not passed through the filter of the search. For a blocked
// customer the focus returns to the field and the name is not updated.
void TF_Faturamento_Nota_Saida::DBEdit5Exit() {
  if (ClienteBloqueado()) {
    ui::MessageDlg("Não é possível realizar esta operação com um cliente bloqueado !",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    DBEdit5->setFocus();
    return;
  }
  const Variant nome = BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE",
                                       "", nota_.FieldByName("CODIGO_CLIENTE").Value());
  EditaNota();
  nota_.FieldByName("RAZAO_SOCIAL").SetValue(nome);
}

void TF_Faturamento_Nota_Saida::b_categoriaClick() {
  const Variant v = Pesquisa(DBEdit11,
                             "SELECT DESCRICAO \"Descrição\", SEQUENCIAL_CATEGORIA_PEDIDO "
                             "\"Código\" FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE UPPER(DESCRICAO) "
                             "LIKE :wordsearch ORDER BY DESCRICAO");
  if (v.IsNullOrEmpty()) return;
  EditaNota();
  nota_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetValue(v);
  DBEdit11Exit();
  // Choosing a category leads directly to adding an item. The category must already be in the row
  // by then, since the ICMS rule of the item depends on it.
  B_AdicionaClick();
}

void TF_Faturamento_Nota_Saida::DBEdit11Exit() {
  const Variant d = BuscaValorCampo(conn_, "KAPRO_VEN.CATEGORIA_PEDIDO", "DESCRICAO",
                                    "SEQUENCIAL_CATEGORIA_PEDIDO", "",
                                    nota_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value());
  EditaNota();
  nota_.FieldByName("DESCRICAO_CATEGORIA").SetValue(d);
}

void TF_Faturamento_Nota_Saida::DBEdit12Exit() {
  // The name is copied into the invoice row for display beside the code. It is looked up again at
  // each exit, so it follows the code in the field.
  const Variant nome = BuscaValorCampo(conn_, "KAPRO_VEN.TRANSPORTADORA", "RAZAO_SOCIAL",
                                       "SEQUENCIAL_TRANSPORTADORA", "",
                                       nota_.FieldByName("SEQUENCIAL_TRANSPORTADORA").Value());
  if (nota_.State() == data::DataSetState::Browse) nota_.Edit();
  nota_.FieldByName("RAZAO_SOCIAL_TRANSPORTADORA").SetValue(nome);
}

void TF_Faturamento_Nota_Saida::b_especie_cobrancaClick() {
  const Variant v = Pesquisa(Edit1,
                             "SELECT DESCRICAO \"Descrição\", ID_ESPECIE_COBRANCA \"Código\" FROM "
                             "KAPRO_FIN.ESPECIE_COBRANCA WHERE UPPER(DESCRICAO) LIKE :wordsearch "
                             "ORDER BY DESCRICAO");
  if (v.IsNullOrEmpty()) return;
  Edit1->SetText(v.AsString());
  Edit1Exit();
}

// This field is not bound to the invoice: its code is read when titles are generated or added. A
// code of 0 leaves the description as it is, and one not registered clears it.
void TF_Faturamento_Nota_Saida::Edit1Exit() {
  if (Numero(Edit1->Text()) == 0) return;
  const Variant d = BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "DESCRICAO",
                                    "ID_ESPECIE_COBRANCA", "", Variant(Numero(Edit1->Text())));
  Label24->setText(QString::fromStdString(d.IsNullOrEmpty() ? "" : d.AsString()));
}

void TF_Faturamento_Nota_Saida::b_agenteClick() {
  const Variant v =
      Pesquisa(Edit2,
               "SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_REPRESENTANTE \"Código\" "
               "FROM KAPRO_FIN.REPRESENTANTE WHERE UPPER(RAZAO_SOCIAL) LIKE "
               ":wordsearch ORDER BY RAZAO_SOCIAL");
  if (v.IsNullOrEmpty()) return;
  Edit2->SetText(v.AsString());
  Edit2Exit();
}

void TF_Faturamento_Nota_Saida::Edit2Exit() {
  // The same rule as for the charge species: 0, blank or unreadable text means no agent was given,
  // and no lookup is made.
  if (Numero(Edit2->Text()) == 0) return;
  const Variant d = BuscaValorCampo(conn_, "KAPRO_FIN.REPRESENTANTE", "RAZAO_SOCIAL",
                                    "CODIGO_REPRESENTANTE", "", Variant(Numero(Edit2->Text())));
  Label25->setText(QString::fromStdString(d.IsNullOrEmpty() ? "" : d.AsString()));
}

void TF_Faturamento_Nota_Saida::b_condicaoClick() {
  // The conditions allowed for the customer's situation.
  const Variant v = Pesquisa(
      Edit3,
      "SELECT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\" FROM "
      "KAPRO_VEN.CONDICAO_PAGAMENTO CP WHERE CP.SEQUENCIAL_CONDICAO_PAGAMENTO IN (SELECT "
      "CS.SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAPRO_FIN.CONDICAO_SITUACAO CS JOIN "
      "KAPRO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE WHERE "
      "C.CODIGO_CLIENTE = :cliente) AND UPPER(CP.DESCRICAO) LIKE :wordsearch ORDER BY "
      "CP.DESCRICAO",
      2, "cliente", nota_.FieldByName("CODIGO_CLIENTE").Value());
  if (v.IsNullOrEmpty()) return;
  Edit3->SetText(v.AsString());
  Edit3Exit();
}

void TF_Faturamento_Nota_Saida::Edit3Exit() {
  // The condition is compared and looked up as text, unlike species and agent, whose codes are
  // converted to numbers first.
  if (Edit3->Text() == "0") return;
  const Variant d = BuscaValorCampo(conn_, "KAPRO_VEN.CONDICAO_PAGAMENTO", "DESCRICAO",
                                    "CODIGO_CONDICAO_PAGAMENTO", "", Variant(Edit3->Text()));
  Label27->setText(QString::fromStdString(d.IsNullOrEmpty() ? "" : d.AsString()));
}

// Checks agent, species and condition in that order, stopping at the first one missing, before the
// database is asked to create titles. Reloading at the end shows the titles and, if there are any,
// locks a second generation.
void TF_Faturamento_Nota_Saida::b_GerarTituloClick() {
  if (!AgenteEEspeciePreenchidos()) return;
  if (Edit3->Text() == "0" || Edit3->Text().empty()) {
    ui::MessageDlg("Condição de Pagamento deve ser informada!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Edit3->setFocus();
    return;
  }
  // The procedure expects the condition's key, so the code on screen is translated. A code that is
  // not registered ends here, before anything is written.
  const Variant condicao =
      BuscaValorCampo(conn_, "KAPRO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                      "CODIGO_CONDICAO_PAGAMENTO", "", Variant(Edit3->Text()));
  if (condicao.IsNullOrEmpty()) {
    ui::MessageDlg("Condição de Pagamento não cadastrada!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    return;
  }
  conn_.ExecSQL(
      "BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.GERA_TITULO(:nota, :agente, :especie, :condicao); END;",
      {nota_.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value(), Variant(Numero(Edit2->Text())),
       Variant(Numero(Edit1->Text())), condicao});
  // Committed at once when a transaction is open, so anything else pending in that transaction is
  // committed along with the titles.
  if (conn_.InTransaction()) conn_.Commit();
  AbreTitulos();
}

bool TF_Faturamento_Nota_Saida::AgenteEEspeciePreenchidos() {
  // Shows the message, moves the focus to the field concerned and returns false, so each check
  // below can return its result directly.
  auto recusa = [](const char* texto, ui::Edit* edit) {
    ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    edit->setFocus();
    return false;
  };
  if (Numero(Edit2->Text()) == 0) return recusa("Agente de Vendas deve ser informado!", Edit2);
  if (Numero(Edit1->Text()) == 0) return recusa("Espécie de cobrança deve ser informada!", Edit1);
  return true;
}

namespace {

// The receivable titles' detail form for one title of the invoice: no other origin, no new
// title from it.
void PreparaDetalheTitulo(TF_Titulo_Receber_Novo& lista) {
  // The settings are made on the detail form owned by the list. Both callers do this after loading
  // the list and before opening the detail.
  TF_Titulo_Receber_Novo_Detalhe& d = *lista.F_Detalhe;
  d.RadiveDBRadioGroup1->setEnabled(false);
  d.B_Novo->setVisible(false);
  d.B_Novo->setEnabled(false);
  d.Novo1->setVisible(false);
  d.Novo1->setEnabled(false);
}

}  // namespace

void TF_Faturamento_Nota_Saida::b_adicionartituloClick() {
  // An invoice still being inserted is stored first, so that it exists before a title is made from
  // it. An edit in progress is not saved here, unlike in GravaNota.
  if (nota_.State() == data::DataSetState::Insert) {
    Grava();
    nota_.Edit();
  }
  if (!AgenteEEspeciePreenchidos()) return;
  const Variant especie(Numero(Edit1->Text())), agente(Numero(Edit2->Text()));
  // Both stay null when the species is not found, and the new title then receives null in those
  // fields.
  Variant especieTitulo, empenho;
  {
    auto e = conn_.Prepare(
        "SELECT SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPENHO FROM KAPRO_FIN.ESPECIE_COBRANCA WHERE "
        "ID_ESPECIE_COBRANCA = :E");
    e->SetParam("E", especie);
    e->Execute();
    if (e->Next()) {
      especieTitulo = e->Value(0);
      empenho = e->Value(1);
    }
    // The statement is closed before the title form opens, so its cursor is not held while the
    // user works there.
    e->Close();
  }
  const Variant codigoEspecie =
      especieTitulo.IsNullOrEmpty()
          ? Variant::Null()
          : BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_TITULO", "CODIGO_ESPECIE",
                            "SEQUENCIAL_ESPECIE_TITULO", "", especieTitulo);
  const bool frig = Frig();
  // The list form is created just to lend its data set and detail form for one title; it lives
  // until the end of this method.
  TF_Titulo_Receber_Novo lista(conn_, this);
  lista.avulsa = false;
  lista.Filtro.Empresa = Valor(nota_.FieldByName("CODIGO_EMPRESA"));
  lista.Filtro.Chave = -1;
  lista.AbreTitulos();
  // Assigning this replaces the list's own handler, so that handler is called first and the
  // invoice's values are then laid over its defaults. The captures are by reference, which holds
  // because the list and the other locals live until the method ends.
  lista.Q_Titulo_Receber.AfterInsert = [&](data::DataSet& t) {
    lista.Q_Titulo_ReceberAfterInsert();
    t.FieldByName("CODIGO_CLIENTE").SetValue(nota_.FieldByName("CODIGO_CLIENTE").Value());
    t.FieldByName("CODIGO_EMPRESA").SetValue(nota_.FieldByName("CODIGO_EMPRESA").Value());
    t.FieldByName("ORIGEM").SetAsString("F");
    t.FieldByName("ID_ESPECIE_COBRANCA").SetValue(especie);
    t.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetValue(especieTitulo);
    t.FieldByName("CODIGO_EMPENHO").SetValue(empenho);
    // Set only when a code was found, so otherwise the value left by the list's own handler stays.
    if (!codigoEspecie.IsNullOrEmpty()) t.FieldByName("CODIGO_ESPECIE").SetValue(codigoEspecie);
    t.FieldByName("CODIGO_REPRESENTANTE").SetValue(agente);
    t.FieldByName("DATA_EMISSAO").SetValue(nota_.FieldByName("DATA_EMISSAO").Value());
    // For these companies the title starts with the whole invoice total and a number made of the
    // invoice number and the next position: invoice 1234 with two titles proposes 1234-3.
    if (frig) {
      t.FieldByName("VALOR").SetValue(nota_.FieldByName("VALOR_TOTAL").Value());
      t.FieldByName("NUMERO_TITULO")
          .SetAsString(nota_.FieldByName("NOTA_SAIDA").AsString() + "-" +
                       std::to_string(Q_Titulos.RecordCount() + 1));
    }
  };
  PreparaDetalheTitulo(lista);
  lista.B_NovoClick();
  AbreTitulos();
}

// Opens the current title alone, found by its key. Double-clicking the grid arrives here too,
// hence the test for a closed or empty query.
void TF_Faturamento_Nota_Saida::b_modificartituloClick() {
  if (!Q_Titulos.Active() || Q_Titulos.IsEmpty()) return;
  TF_Titulo_Receber_Novo lista(conn_, this);
  lista.Filtro.Empresa = Valor(Q_Titulos.FieldByName("CODIGO_EMPRESA"));
  lista.Filtro.Chave = Valor(Q_Titulos.FieldByName("SEQUENCIAL_TITULO_RECEBER"));
  // All three states are switched on so that the title is found whether it is open, settled or
  // overdue.
  lista.Filtro.Aberto = lista.Filtro.Liquidado = lista.Filtro.Vencido = true;
  lista.AbreTitulos();
  // Leaves quietly when the filter finds no title, before the detail form would open without a
  // record.
  if (lista.Q_Titulo_Receber.IsEmpty()) return;
  PreparaDetalheTitulo(lista);
  lista.B_AlteraClick();
  AbreTitulos();
}

// Applies to METODO_B alone. The invoice is saved first, since the procedure works on stored data
// and the reopening below would lose pending values. Each item button calls this after the totals.
void TF_Faturamento_Nota_Saida::CalculaPesoB() {
  if (Metodo() != "METODO_B") return;
  GravaNota();
  const Variant nota = nota_.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  conn_.ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.CALCULA_PESO_B(:nota); END;", {nota});
  if (conn_.InTransaction()) conn_.Commit();
  // GravaNota returns to edit mode after saving, so the edit cancelled here holds no unsaved
  // values. Closing and reopening brings in what the procedure wrote but loses the position, so
  // the invoice is located again by its key before edit mode is restored.
  const bool editando = nota_.State() == data::DataSetState::Edit;
  if (editando) nota_.Cancel();
  nota_.Close();
  nota_.Open();
  nota_.Locate("SEQUENCIAL_NOTA_SAIDA", {nota});
  if (editando) nota_.Edit();
}

void TF_Faturamento_Nota_Saida::FormClose(ui::CloseAction& action) {
  // The base class closes first. What follows only refreshes the list behind the form, and there
  // is nothing to do when the form was opened without one.
  TF_DetailGrid2::FormClose(action);
  if (lista_ == nullptr) return;
  lista_->novo_registro = 0;
  // Closed and opened again so that the total of the load list includes the changes made to this
  // invoice. The load list is taken from the invoice row, not from the list.
  lista_->Q_Total.Close();
  lista_->Q_Total.ParamByName("romaneio")
      .SetValue(nota_.FieldByName("SEQUENCIAL_ROMANEIO").Value());
  lista_->Q_Total.Open();
  lista_->Label4->setText(QString::fromStdString(
      FormatFloat("###,###,##0.00", Valor(lista_->Q_Total.FieldByName("VALOR_TOTAL")))));
}

namespace {

// The invoice of a load list as the billed-invoice list opens it for a change.
const RegistraForm kNotaSaida("TF_Faturamento_Nota_Saida", {"SEQUENCIAL_ROMANEIO", "NOTA_SAIDA"},
                              [](db::Connection& conn, const ArgumentosForm& a) {
                                // The list is built here because the invoice form belongs to it
                                // and asks it for the load list; the function passed in answers
                                // that question. The list is a local object, so it must remain
                                // until the form has finished.
                                TF_Nota_Faturada lista(conn, [&] {
                                  RomaneioNotaFaturada r;
                                  r.romaneio = ArgumentoNumero(a, "SEQUENCIAL_ROMANEIO");
                                  r.empresa = r.empresaCombo = 1;
                                  return r;
                                });
                                // The load list's invoices are loaded first, so the number is
                                // searched only among them.
                                lista.Ativa_Query(ArgumentoNumero(a, "SEQUENCIAL_ROMANEIO"));
                                if (!lista.Q_Nota_Fiscal.Locate("NOTA_SAIDA",
                                                                {Variant(a.at("NOTA_SAIDA"))}))
                                  throw Exception("não há nota " + a.at("NOTA_SAIDA") +
                                                  " no romaneio");
                                // Opened through the list's own instance of the form, which is the
                                // one connected to this list and its data set.
                                lista.F_Faturamento_Nota_Saida->AlteraRegistro(lista.Q_Nota_Fiscal);
                              });

}  // namespace

}  // namespace kapro::faturamento
