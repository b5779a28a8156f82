/*
 * Builds two prints on the shared report base, the list of payable titles and the payment history
 * of one title. Each constructor does the whole job: it sets the page, adds the heading items,
 * declares the columns, adjusts the footer and finally hands its row source to the base. Positions
 * are computed from the band width, so the page settings have to come before the items. The
 * captions and amounts of the headings and of the history's summary are fixed as text at
 * construction, while the column rows come from the dataset.
 */
#include "payables/relatorios_pagar.h"

#include "core/format.h"

namespace kapro {

using print::Align;
using print::ReportFont;
using print::ReportItem;

TRelatorioTitulosPagar::TRelatorioTitulosPagar(data::DataSet& titulos,
                                               const CabecalhoTitulosPagar& cabecalho,
                                               std::function<std::string()> logotipo)
    : TF_Relatorio_Default5(std::move(logotipo)), linhas_(titulos) {
  Title = "Listagem de Títulos a Pagar";
  SetTitulo("Listagem de Títulos a Pagar");
  marginLeft = marginRight = marginTop = marginBottom = 6.35;
  // Measured after the margins are set, because the right-hand positions and the remaining widths
  // below are derived from it.
  const double w = BandWidth();
  QRLabel1().rect.setWidth(w - QRLabel1().rect.left());
  // These footer items are shifted by the difference between the band and a width of 190: on a
  // band of 197.3 they move 7.3 to the right. They are found by name, so the names in the list
  // must match the footer's items.
  for (const char* nome : kRodapeDireita) pageFooter.Item(nome).rect.translate(w - 190, 0);
  const ReportFont rotulo{"DejaVu Sans", 9, true};
  const ReportFont texto{"DejaVu Sans", 9};
  // Leaves room for the company line, which starts at 29 and is 5 high.
  pageHeader.height = 36;
  auto caixa = [](bool marcada, const char* legenda) {
    return std::string(marcada ? "[X] " : "[  ] ") + legenda;
  };
  const std::pair<bool, const char*> caixas[] = {{cabecalho.Abertos, "Abertos"},
                                                 {cabecalho.Liquidados, "Liquidados"},
                                                 {cabecalho.Vencidos, "Vencidos"},
                                                 {cabecalho.PagFor, "PagFor"}};
  double x = 0;
  int n = 1;
  // The status boxes are plain text, "[X] " or "[  ] " before the caption, placed at 0, 32, 64 and
  // 96. Each is 30 wide, which leaves a gap of 2.
  for (const auto& [marcada, legenda] : caixas) {
    pageHeader.items.push_back(ReportItem::Label(
        "ppCheckBox" + std::to_string(n++), caixa(marcada, legenda), QRectF(x, 23, 30, 5), texto));
    x += 32;
  }
  pageHeader.items.push_back(
      ReportItem::Label("lbEmpresa", "Empresa:", QRectF(0, 29, 20, 5), rotulo));
  pageHeader.items.push_back(
      ReportItem::Label("ppLblEmpresa", cabecalho.Empresa, QRectF(20, 29, w - 20, 5), texto));

  // Each entry names a caption, the dataset column it reads and a width. The fixed widths add up
  // to 162, and Favorecido is given 0 instead of a width of its own. The last value is true for
  // the four amount columns.
  const Coluna colunas[] = {{"Emp.", "CODIGO_EMPRESA", 8, false},
                            {"Chave", "SEQUENCIAL_TITULO_PAGAR", 13, false},
                            {"Esp.", "CODIGO_ESPECIE", 9, false},
                            {"Número", "NUMERO_TITULO", 20, false},
                            {"Favorecido", "RAZAO_SOCIAL_FORNECEDOR", 0, false},
                            {"Emissão", "DATA_EMISSAO", 17, false},
                            {"Vencimento", "DATA_VENCIMENTO", 18, false},
                            {"Vr. Original", "VALOR", 19, true},
                            {"Vr. Aberto", "VALOR_ABERTO", 19, true},
                            {"Vr. Atualizado", "VALOR_ATUALIZADO", 20, true},
                            {"Vr.Pago", "VALOR_PAGO", 19, true}};
  Colunas(colunas, "##,##0.00");

  pageFooter.Item("QRLabel4").text = "KAPRO - Sistemas Corporativos";
  pageFooter.Item("QRSysData1").format = "mm/dd/yyyy h:nn:ss";
  // The user line added below ends at 13, so the band must be at least that high.
  pageFooter.height = 14;
  pageFooter.items.push_back(ReportItem::Label("ppNomeUsuario", "Usuário: " + cabecalho.Usuario,
                                               QRectF(0, 8, 80, 5), {"DejaVu Sans", 9}));
  // The row source is a member rather than a local, so the address passed here stays valid after
  // the constructor returns.
  SetRows(&linhas_);
}

TRelatorioHistoricoPagamento::TRelatorioHistoricoPagamento(data::DataSet& pagamentos,
                                                           const ResumoHistoricoPagamento& r,
                                                           std::function<std::string()> logotipo)
    : TF_Relatorio_Default5(std::move(logotipo)), linhas_(pagamentos) {
  Title = "Histórico Pagamento";
  SetTitulo("Histórico Pagamento");
  Paisagem();
  // Read after the switch to landscape, since the wrapping of the heading and the place of the
  // summary depend on it.
  const double w = BandWidth();
  const ReportFont rotulo{"DejaVu Sans", 9, true};
  const ReportFont texto{"DejaVu Sans", 9};
  pageHeader.height = 36;
  const std::pair<const char*, std::string> cabecalho[] = {
      {"Empresa:", r.Empresa},
      {"N° Título:", r.Numero},
      {"Fornecedor:", r.Fornecedor},
      {"Vencimento:", r.Vencimento},
      {"Valor:", FormatFloat("##,###,##0.00", r.Valor)}};
  double x = 0, y = 23;
  for (const auto& [legenda, valor] : cabecalho) {
    // The caption is wrapped in a string because comparing two char pointers would compare
    // addresses. Changing the caption in the list without changing it here would drop the supplier
    // to the narrow width.
    const double largura = std::string(legenda) == "Fornecedor:" ? 110 : 60;
    pageHeader.items.push_back(
        ReportItem::Label(std::string("l") + legenda, legenda, QRectF(x, y, 22, 5), rotulo));
    pageHeader.items.push_back(ReportItem::Label(std::string("v") + legenda, valor,
                                                 QRectF(x + 22, y, largura - 24, 5), texto));
    x += largura;
    // Wraps when another cell of 60 would not fit. On a band of 277 the first three cells end at
    // 230, and 230 + 60 passes the edge, so Vencimento and Valor go to a second line at 29. The
    // test assumes a narrow cell, so the supplier's cell of 110 should stay early in the list.
    if (x + 60 > w) {
      x = 0;
      y += 6;
    }
  }
  // The fixed widths add up to 218, and Documento is the column given 0.
  const Coluna colunas[] = {{"Conc.", "CONCILIADO", 10, false},
                            {"Data", "DATA_PAGAMENTO", 18, false},
                            {"Tipo", "DESCRICAO_TIPO_BAIXA", 30, false},
                            {"Moeda", "CIFRA", 12, false},
                            {"Bruto", "VALOR", 20, true},
                            {"Acréscimos", "ACRESCIMOS", 20, true},
                            {"Descontos", "DESCONTOS", 20, true},
                            {"Líquido", "VALOR_LIQUIDO", 20, true},
                            {"Banco", "CODIGO_BANCO", 12, false},
                            {"Agência", "CODIGO_AGENCIA", 14, false},
                            {"Conta", "NUMERO_CONTA", 20, false},
                            {"Documento", "DOCUMENTO", 0, false},
                            {"Usuário", "USUARIO", 22, false}};
  Colunas(colunas, "##,###,##0.00");
  // The summary of the title beneath the totals of the columns.
  summary.height = 36;
  // The name is kept apart from the caption because both settled rows have "Liquidado" as their
  // default caption, and the item names built from it must differ.
  struct Linha {
    const char* nome;
    std::string legenda;
    double valor;
    bool visivel;
  };
  const Linha resumo[] = {
      {"Original", "Original", r.Valor, true},
      {"Atualizado", "Atualizado", r.Atualizado, true},
      {"LiquidadoN", r.LegendaNacional, r.LiquidadoNacional, r.MostraNacional},
      {"LiquidadoE", r.LegendaEstrangeiro, r.LiquidadoEstrangeiro, r.MostraEstrangeiro},
      {"EmAberto", "Em Aberto", r.Aberto, true}};
  // The rows as designed (inches from the band's top, one row every 0.1667"); a hidden row
  // lets the rows below it move up into its place.
  constexpr double kPolegada = 25.4, kPasso = (0.8646 - 0.6979) * kPolegada;
  y = 0.3646 * kPolegada;
  for (const Linha& l : resumo) {
    // Skipping before y advances is what closes the gap. With the foreign row hidden, Em Aberto
    // takes the fourth place, at about 9.26 + 3 x 4.23 = 21.96 mm.
    if (!l.visivel) continue;
    summary.items.push_back(
        ReportItem::Label(std::string("l") + l.nome, l.legenda, QRectF(w - 80, y, 40, 5), rotulo));
    summary.items.push_back(ReportItem::Label(std::string("v") + l.nome,
                                              FormatFloat("##,###,##0.00", l.valor),
                                              QRectF(w - 40, y, 40, 5), texto, Align::Right));
    y += kPasso;
  }
  pageFooter.Item("QRLabel4").text = "KAPRO - Sistemas Corporativos";
  pageFooter.Item("QRLabel5").text = "Emissão :";
  SetRows(&linhas_);
}

}  // namespace kapro
