/*
 * Builds a banded report that prints sales orders, with each order as a group whose items come
 * from a sub-report. The constructor lays out the bands once for the chosen layout, and the values
 * are read from the two data sets while printing. As an order's header is about to print, it
 * reopens the items query for that order, which feeds the sub-report and decides the price format
 * and the divergence notice. Page breaks are steered through groups[0].NewPage and the counter
 * vQtdePedidos_, both reset at the start of a run. The header must be built before the footer,
 * since it creates the group the footer is added to.
 */
#include "sales/RelatorioPedidos.h"

#include <vector>

namespace kapro {

using print::Align;
using print::ItemKind;
using print::ReportFont;
using print::ReportItem;

namespace {

const ReportFont kRotulo{"DejaVu Sans", 8, true};
const ReportFont kTexto{"DejaVu Sans", 8};
// The model B item grid has twelve columns: a smaller type.
const ReportFont kRotuloB{"DejaVu Sans", 6.5, true};
const ReportFont kTextoB{"DejaVu Sans", 6.5};
const char* const kDivergencia =
    "* Divergência: Favor Verificar ! Produto com problemas cadastrais (Ex: Grupo de ICMS)";

// A caption and, after it, the field it names.
void Par(print::Band& band, const char* rotulo, const char* campo, double x, double y,
         double largRotulo, double largCampo, const char* formato = "") {
  // The item name joins "lb", the field and the caption, so the two "CNPJ:" captions of one band
  // stay distinct. MontaCabecalhoPedido looks captions up by this full name, accents and colon
  // included, so rewording a caption means changing those lookups too.
  band.items.push_back(ReportItem::Label(std::string("lb") + campo + rotulo, rotulo,
                                         QRectF(x, y, largRotulo, 4.5), kRotulo));
  // The field starts where the caption ends. "Cliente:" at x 0 with widths 27 and 14 puts the code
  // from 27 to 41, which is exactly where the customer's name is placed.
  ReportItem item =
      ReportItem::Field(campo, campo, QRectF(x + largRotulo, y, largCampo, 4.5), kTexto);
  item.format = formato;
  band.items.push_back(item);
}

// Makes a footer total: the Summary kind turns the field into a sum over the items instead of one
// row's value. Its rectangle is given by the caller and has to repeat the place of the column it
// totals.
ReportItem Soma(const char* campo, QRectF rect, const char* formato) {
  ReportItem item =
      ReportItem::Field(std::string("tot") + campo, campo, rect, kRotulo, Align::Right);
  item.kind = ItemKind::Summary;
  item.format = formato;
  return item;
}

}  // namespace

// Both data sets are kept by reference, so they must outlive the report. The row sources wrap the
// same two objects, which is why reopening the items query in the group header changes what the
// sub-report prints.
TRelatorioPedidos::TRelatorioPedidos(data::DataSet& pedidos, data::Query& itens,
                                     TFormatoPagina formato, TLayoutRelatorioPedido layout,
                                     std::function<std::string()> logotipo)
    : TF_Relatorio_Default5(std::move(logotipo)),
      pedidos_(pedidos),
      itens_(itens),
      formato_(formato),
      layout_(layout),
      linhasPedidos_(pedidos),
      linhasItens_(itens) {
  Title = "Pedidos de Venda";
  SetTitulo(Title);
  pageFooter.Item("QRLabel4").text = "QUORVANE Software";
  // The alternative layout adds the name of the user who typed the order. That line runs from 8.5
  // to 13, hence the taller footer of 14.
  if (layout_ == TLayoutRelatorioPedido::ModeloB) {
    pageFooter.height = 14;
    pageFooter.items.push_back(
        ReportItem::Label("lbUsuario", "Usuário: ", QRectF(0, 8.5, 15, 4.5), kRotulo));
    pageFooter.items.push_back(ReportItem::Field("USUARIO_DIGITACAO", "USUARIO_DIGITACAO",
                                                 QRectF(15, 8.5, 60, 4.5), kTexto));
  }
  SetRows(&linhasPedidos_);
  MontaCabecalhoPedido();
  MontaItens();
  MontaRodapePedido();

  // The handler already set by the base class is kept and called first; assigning a new one
  // without it would drop what the base does before printing. The rest resets the counter and the
  // page break, so a second run of the same report does not start from where the previous one
  // stopped.
  auto carregaLogotipo = BeforePrint;
  BeforePrint = [this, carregaLogotipo](print::BandReport& relatorio) {
    carregaLogotipo(relatorio);
    vQtdePedidos_ = 1;
    groups[0].NewPage = formato_ == TFormatoPagina::UmPorPagina;
  };
}

// Fills a local group and moves it into groups at the end. The event handlers therefore reach the
// group as groups[0] when they run, and not through the local, which is gone by then.
void TRelatorioPedidos::MontaCabecalhoPedido() {
  print::ReportGroup grupo;
  grupo.field = "NUMERO_PEDIDO";
  print::Band& b = grupo.header;
  b.name = "ppGroupHeaderBand1";
  if (layout_ == TLayoutRelatorioPedido::Distribuicao) {
    b.height = 18;
    Par(b, "Número Pedido:", "NUMERO_PEDIDO", 0, 1, 27, 22);
    Par(b, "Data Emissão:", "DATA_EMISSAO", 50, 1, 24, 20, "dd/mm/yyyy");
    Par(b, "Data Entrega:", "DATA_ENTREGA", 96, 1, 24, 20, "dd/mm/yyyy");
    Par(b, "Data Embarque:", "DATA_FATURAMENTO", 142, 1, 26, 22, "dd/mm/yyyy");
    Par(b, "Cliente:", "CODIGO_CLIENTE", 0, 6, 27, 14);
    b.items.push_back(
        ReportItem::Field("NOME_CLIENTE", "NOME_CLIENTE", QRectF(41, 6, 104, 4.5), kTexto));
    Par(b, "UF:", "CLIENTE_UF", 146, 6, 17, 27);
    Par(b, "Cidade:", "CLIENTE_CIDADE", 0, 11, 27, 105);
    Par(b, "CEP:", "CLIENTE_CEP", 146, 11, 17, 27);
  } else {
    b.height = 38;
    Par(b, "Número Pedido:", "NUMERO_PEDIDO", 0, 1, 27, 22);
    Par(b, "Data Emissão:", "DATA_EMISSAO", 50, 1, 24, 20, "dd/mm/yyyy");
    Par(b, "Data Entrega:", "DATA_ENTREGA", 96, 1, 24, 16, "dd/mm/yyyy");
    Par(b, "Situação:", "SITUACAO_PED", 146, 1, 17, 27);
    Par(b, "Empresa:", "RAZAO_SOCIAL_EMPRESA", 0, 6, 27, 105);
    Par(b, "CNPJ:", "CNPJ_EMPRESA", 146, 6, 17, 27);
    Par(b, "Cliente:", "CODIGO_CLIENTE", 0, 11, 27, 14);
    b.items.push_back(
        ReportItem::Field("NOME_CLIENTE", "NOME_CLIENTE", QRectF(41, 11, 104, 4.5), kTexto));
    Par(b, "CNPJ:", "CGC_CLIENTE", 146, 11, 17, 27);
    Par(b, "Endereço:", "CLIENTE_ENDERECO_NUMERO", 0, 16, 27, 105);
    Par(b, "CEP:", "CLIENTE_CEP", 146, 16, 17, 27);
    Par(b, "Cidade:", "CLIENTE_CIDADE", 0, 21, 27, 60);
    Par(b, layout_ == TLayoutRelatorioPedido::ModeloB ? "Tabela de Preço:" : "Tabela Preço:",
        "DESCRICAO_TABELA_PRECO", 89, 21, 26, 30);
    Par(b, "UF:", "CLIENTE_UF", 146, 21, 17, 27);
    Par(b, "Agente:", "NOME_FANTASIA_REPRESENTANTE", 0, 26, 27, 70);
    Par(b, "Ordem de Entrega:", "ORDEM_CARREGAMENTO", 100, 26, 30, 16);
    Par(b, "Romaneio:", "SEQUENCIAL_ROMANEIO", 146, 26, 17, 27);
    Par(b, "Condição Pgto:", "DESCRICAO_CONDICAO_PAGAMENTO", 0, 31, 27, 50);
    Par(b, "Espécie Pgto:", "ESPECIE_COBRANCA", 78, 31, 23, 20);
    Par(b, "Categoria:", "DESCRICAO_CATEGORIA", 122, 31, 18, 50);
    if (layout_ == TLayoutRelatorioPedido::ModeloB) {
      // The alternative layout shortens two captions. The text changes but the item names do not,
      // so the lookup still uses the wording given to Par above.
      b.Item("lbDATA_EMISSAOData Emissão:").text = "Emissão:";
      b.Item("lbORDEM_CARREGAMENTOOrdem de Entrega:").text = "Ordem Entrega:";
    }
  }
  // Separates the header from the items, 1.5 above the bottom of the band: at 16.5 for the height
  // of 18 and at 36.5 for the height of 38.
  b.items.push_back(ReportItem::Line("linhaItens", QRectF(0, b.height - 1.5, BandWidth(), 0)));

  b.BeforePrint = [this](print::Band&) {
    // The items must be open before the two checks below read them and before the sub-report
    // prints.
    AbreItensPedido(pedidos_, itens_);
    // The distribution layout has neither a unit price column nor the divergence notice, so there
    // is nothing to adjust in it.
    if (layout_ != TLayoutRelatorioPedido::Distribuicao) {
      // One format serves the whole order, so its prices line up: with at most two decimals, 12.5
      // prints as 12.50, while a single price with three or four decimals makes the order print
      // four.
      subReport.detail.Item("VALOR_UNITARIO").format =
          QtdeDecimal(itens_) < 3 ? "#,0.00" : "#,0.0000";
      groups[0].footer.Item("lbDivergencia").visible = ProblemaCadastral(itens_);
    }
  };
  // With two orders per page the counter starts at 1. The first header raises it to 2 and leaves
  // NewPage false, so the second order shares the page; the second raises it to 3, which requests
  // a new page for the third order and returns the counter to 1. In the other formats NewPage
  // keeps the value set before printing.
  b.AfterPrint = [this](print::Band&) {
    ++vQtdePedidos_;
    if (formato_ == TFormatoPagina::DoisPorPagina) {
      groups[0].NewPage = vQtdePedidos_ >= 3;
      if (vQtdePedidos_ >= 3) vQtdePedidos_ = 1;
    }
  };
  groups.push_back(std::move(grupo));
}

// Describes the columns of each layout in a table and creates a heading and a detail field from
// every row of it. The footer totals repeat the x and width of their columns by hand, so moving a
// column means moving its total as well.
void TRelatorioPedidos::MontaItens() {
  struct Coluna {
    const char* titulo;
    const char* campo;
    double x, largura;
    Align alinha;
    const char* formato;
  };
  const std::vector<Coluna> venda = {
      {"Produto", "CODIGO_PRODUTO", 0, 16, Align::Left, ""},
      {"Descrição", "NOME", 17, 79, Align::Left, ""},
      {"Quantidade", "QUANTIDADE", 96, 20, Align::Right, "#,0.000"},
      {"Un.", "TIPO_UNIDADE_MEDIDA_PRODUTO", 118, 8, Align::Left, ""},
      {"Val.Unitário", "VALOR_UNITARIO", 126, 20, Align::Right, "#,0.00"},
      {"Valor Total", "VALOR_TOTAL", 146, 22, Align::Right, "#,0.00"},
      {"Peso", "PESO_LIQUIDO", 168, 16, Align::Right, "#,0.000"},
      {"Div", "PROBLEMA_CADASTRAL", 185, 5, Align::Left, ""}};
  const std::vector<Coluna> modeloB = {
      {"Item", "NUMERO_ITEM", 0, 7, Align::Right, ""},
      {"Produto", "COD_NOME_PRODUTO", 8, 49, Align::Left, ""},
      {"Quantidade", "QUANTIDADE", 57, 15, Align::Right, "#,0.000"},
      {"", "TIPO_UNIDADE", 73, 6, Align::Left, ""},
      {"IPI (%)", "ALIQ_IPI", 79, 9, Align::Right, "#,0.00"},
      {"Valor Un.", "VALOR_UNITARIO", 88, 13, Align::Right, "#,0.00"},
      {"Total Produto", "VALOR_TOTAL", 101, 16, Align::Right, "#,0.00"},
      {"ICMS (%)", "ALIQ_ICMS", 117, 10, Align::Right, "#,0.00"},
      {"Valor IPI", "VALOR_IPI", 127, 12, Align::Right, "#,0.00"},
      {"Total Item", "TOTAL_ITEM", 139, 16, Align::Right, "#,0.00"},
      {"Div", "PROBLEMA_CADASTRAL", 156, 5, Align::Left, ""},
      {"Peso Bruto", "PESO_BRUTO", 161, 14, Align::Right, "#,0.000"},
      {"Peso Líquido", "PESO_LIQUIDO", 175, 15, Align::Right, "#,0.000"}};
  const std::vector<Coluna> distribuicao = {
      {"Produto", "CODIGO_PRODUTO", 0, 16, Align::Left, ""},
      {"Descrição", "NOME", 17, 110, Align::Left, ""},
      {"Qtde. Solicitada", "QUANTIDADE", 127, 30, Align::Right, "#,0.000"},
      {"Unid.", "TIPO_UNIDADE_MEDIDA_PRODUTO", 160, 15, Align::Left, ""}};
  const bool eVenda = layout_ == TLayoutRelatorioPedido::Venda;
  const bool eModeloB = layout_ == TLayoutRelatorioPedido::ModeloB;
  const ReportFont& rotulo = eModeloB ? kRotuloB : kRotulo;
  const ReportFont& texto = eModeloB ? kTextoB : kTexto;
  subReport.rows = &linhasItens_;
  subReport.header.height = 5.5;
  subReport.header.color = QColor(225, 225, 225);
  subReport.detail.height = 4.5;
  subReport.detail.alternateColor = QColor(244, 244, 244);
  for (const Coluna& c : eModeloB ? modeloB : eVenda ? venda : distribuicao) {
    subReport.header.items.push_back(ReportItem::Label(
        std::string("h") + c.campo, c.titulo, QRectF(c.x, 0.5, c.largura, 4.5), rotulo, c.alinha));
    ReportItem item =
        ReportItem::Field(c.campo, c.campo, QRectF(c.x, 0, c.largura, 4.5), texto, c.alinha);
    item.format = c.formato;
    subReport.detail.items.push_back(item);
  }
  subReport.footer.height = 7;
  subReport.footer.items.push_back(ReportItem::Line("linhaTotal", QRectF(96, 0.5, 94, 0)));
  subReport.footer.items.push_back(
      ReportItem::Label("lbTotal", "TOTAL", QRectF(60, 1.5, 30, 4.5), kRotulo));
  if (eModeloB) {
    subReport.footer.items.push_back(Soma("VALOR_TOTAL", QRectF(101, 1.5, 16, 4.5), "#,0.00"));
    subReport.footer.items.push_back(Soma("VALOR_IPI", QRectF(127, 1.5, 12, 4.5), "#,0.00"));
    subReport.footer.items.push_back(Soma("TOTAL_ITEM", QRectF(139, 1.5, 16, 4.5), "#,0.00"));
    subReport.footer.items.push_back(Soma("PESO_BRUTO", QRectF(161, 1.5, 14, 4.5), "#,0.000"));
    subReport.footer.items.push_back(Soma("PESO_LIQUIDO", QRectF(175, 1.5, 15, 4.5), "#,0.000"));
    // Soma gives its totals the normal caption font, which is too wide for the twelve-odd narrow
    // columns here, so the totals take the smaller one. The word "TOTAL" keeps the normal size.
    for (ReportItem& i : subReport.footer.items)
      if (i.kind == ItemKind::Summary) i.font = kRotuloB;
    return;
  }
  if (!eVenda) {
    subReport.footer.items.push_back(Soma("QUANTIDADE", QRectF(127, 1.5, 30, 4.5), "#,0.000"));
    return;
  }
  subReport.footer.items.push_back(Soma("QUANTIDADE", QRectF(96, 1.5, 20, 4.5), "#,0.000"));
  subReport.footer.items.push_back(Soma("VALOR_TOTAL", QRectF(146, 1.5, 22, 4.5), "#,0.00"));
  // The weight total is wider than its column, 22 against 16, and runs to 190 over the "Div"
  // column, which has no total.
  subReport.footer.items.push_back(Soma("PESO_LIQUIDO", QRectF(168, 1.5, 22, 4.5), "#,0.000"));
}

// Adds the notes to the footer of the group that MontaCabecalhoPedido created. Outside the
// distribution layout the notes move down by 5 to leave room for the divergence notice, which
// starts hidden and is switched per order by the group header.
void TRelatorioPedidos::MontaRodapePedido() {
  print::Band& b = groups[0].footer;
  b.name = "ppGroupFooterBand1";
  b.height = 16;
  const bool distribuicao = layout_ == TLayoutRelatorioPedido::Distribuicao;
  const double y = distribuicao ? 0 : 5;
  if (!distribuicao) {
    ReportItem aviso =
        ReportItem::Label("lbDivergencia", kDivergencia, QRectF(0, 0.5, BandWidth(), 4.5), kRotulo);
    aviso.visible = false;
    b.items.push_back(aviso);
  }
  b.items.push_back(ReportItem::Label("lbObservacoes",
                                      distribuicao ? "Observações:" : "Observações",
                                      QRectF(0, y + 1, 40, 4.5), kRotulo));
  ReportItem obs = ReportItem::Field("OBSERVACOES_CONCATENADAS", "OBSERVACOES_CONCATENADAS",
                                     QRectF(0, y + 5.5, BandWidth(), 4.5), kTexto);
  // Long notes wrap onto further lines instead of being cut at the band's width.
  obs.wordWrap = true;
  b.items.push_back(obs);
}

}  // namespace kapro
