/*
 * Lays out the accounting inconsistency list and sends it to print. The constructor fixes the
 * labels, columns and row source but leaves company and period blank; a BeforePrint hook fills
 * them in from the two public strings. The strings can therefore be assigned after construction,
 * as long as that happens before printing, which is the order the free function follows. Rows are
 * read through linhas_ from the caller's data set, which must outlive the report.
 */
#include "framework/reports/RelatorioInconsistencias.h"

#include "platform/print/report_output.h"

namespace kapro {

using print::Align;
using print::ReportFont;
using print::ReportItem;

TRelatorioInconsistencias::TRelatorioInconsistencias(data::DataSet& inconsistencias,
                                                     std::function<std::string()> logotipo)
    : TF_Relatorio_Default5(std::move(logotipo)), linhas_(inconsistencias) {
  Title = "Relação Inconsistências Contabilização";
  SetTitulo(Title);
  const ReportFont rotulo{"DejaVu Sans", 9, true};
  const ReportFont texto{"DejaVu Sans", 9};
  // The lower header line ends at 28 + 5 = 33, just inside this height; a further line needs a
  // taller band.
  pageHeader.height = 34;
  pageHeader.items.push_back(
      ReportItem::Label("ppLabel1", "Empresa:", QRectF(0, 23, 20, 5), rotulo));
  pageHeader.items.push_back(ReportItem::Label("pplbEmpresa", "", QRectF(20, 23, 120, 5), texto));
  pageHeader.items.push_back(
      ReportItem::Label("ppLabel2", "Período:", QRectF(0, 28, 20, 5), rotulo));
  pageHeader.items.push_back(ReportItem::Label("pplbPeriodo", "", QRectF(20, 28, 120, 5), texto));

  struct Coluna {
    const char* titulo;
    const char* campo;
    double largura;
  };
  // The entries run from left to right. A width of 0 takes what is left of the band, so that entry
  // must stay last.
  const Coluna colunas[] = {{"Empresa", "CODIGO_EMPRESA", 18},
                            {"Data", "DATA", 20},
                            {"Chave", "CHAVE", 28},
                            {"Espécie", "ESPECIE", 20},
                            {"Documento", "DOCUMENTO", 24},
                            {"Descrição", "DESCRICAO_ERRO", 0}};
  columnHeader.height = 6;
  columnHeader.color = QColor(225, 225, 225);
  detail.height = 5;
  double esquerda = 0;
  for (const Coluna& c : colunas) {
    // The fixed widths add up to 18 + 20 + 28 + 20 + 24 = 110, so the description starts at 110; a
    // band 190 wide would leave it 80.
    const double largura = c.largura > 0 ? c.largura : BandWidth() - esquerda;
    columnHeader.items.push_back(ReportItem::Label(std::string("h") + c.campo, c.titulo,
                                                   QRectF(esquerda + 0.5, 0.8, largura - 1, 4.5),
                                                   rotulo));
    detail.items.push_back(
        ReportItem::Field(c.campo, c.campo, QRectF(esquerda + 0.5, 0.5, largura - 1, 4.5), texto));
    esquerda += largura;
  }
  // back() is the description only because its entry comes last in the table; a column added after
  // it would take the wrapping instead.
  detail.items.back().wordWrap = true;
  detail.alternateColor = QColor(244, 244, 244);

  pageFooter.Item("QRLabel4").text = "Kapro - Sistemas Corporativos - RB";
  pageFooter.Item("QRLabel6").text = "Pag.:";
  SetRows(&linhas_);

  // The hook already in place is copied and called first, so the new one adds to it instead of
  // replacing it. The new hook captures this and is therefore tied to this very object.
  auto carregaLogotipo = BeforePrint;
  BeforePrint = [this, carregaLogotipo](print::BandReport& relatorio) {
    carregaLogotipo(relatorio);
    pageHeader.Item("pplbEmpresa").text = sEmpresaContabil;
    pageHeader.Item("pplbPeriodo").text = sPeriodoContabil;
  };
}

bool ImprimeInconsistenciasContabeis(data::DataSet& inconsistencias, const std::string& empresa,
                                     const std::string& periodo,
                                     std::function<std::string()> logotipo) {
  TRelatorioInconsistencias relatorio(inconsistencias, std::move(logotipo));
  relatorio.sEmpresaContabil = empresa;
  relatorio.sPeriodoContabil = periodo;
  return print::PrintReport(relatorio);
}

}  // namespace kapro
