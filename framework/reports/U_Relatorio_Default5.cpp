/*
 * Builds the header and footer shared by the list reports, resizes them for other papers and lays
 * out the columns of a list. The constructor places the items by name, and the later steps find
 * them again by those names, so renaming an item affects Pagina and LayoutSegundaGeracao. Set the
 * paper with Paisagem or Pagina before calling Colunas, because a change of page does not move
 * columns already laid out. The logo is fetched only when printing starts.
 */
#include "framework/reports/U_Relatorio_Default5.h"

#include <QByteArray>

namespace kapro {

using print::Align;
using print::ItemKind;
using print::ReportFont;
using print::ReportItem;

TF_Relatorio_Default5::TF_Relatorio_Default5(std::function<std::string()> logotipo)
    : logotipo_(std::move(logotipo)) {
  const double w = BandWidth();
  pageHeader.name = "QRBand2";
  pageHeader.height = 22;
  ReportItem logo;
  logo.name = "QRImage1";
  logo.kind = ItemKind::Image;
  logo.rect = QRectF(0, 0, 40, 18);
  pageHeader.items.push_back(logo);
  pageHeader.items.push_back(ReportItem::Label("QRLabel1", "Título do Relatório",
                                               QRectF(45, 5, w - 45, 8), {"DejaVu Sans", 14},
                                               Align::Right));
  pageHeader.items.push_back(ReportItem::Line("QRShape2", QRectF(0, 20, w, 0)));

  const ReportFont rodape{"DejaVu Sans", 10};
  pageFooter.name = "QRBand4";
  pageFooter.height = 9;
  pageFooter.items.push_back(ReportItem::Line("ShapeRodape", QRectF(0, 1, w, 0)));
  pageFooter.items.push_back(
      ReportItem::Label("QRLabel4", " KAPRO - Sistemas Corporativos", QRectF(0, 3, 75, 5), rodape));
  // The right-hand group is measured back from the band's right edge w: the date caption runs from
  // w-110 to w-92, the date to w-50, the page caption from w-40 to w-23 and the number up to w.
  // Pagina shifts these four items together, which keeps the gaps.
  pageFooter.items.push_back(
      ReportItem::Label("QRLabel5", "Emissão:", QRectF(w - 110, 3, 18, 5), rodape));
  ReportItem data = ReportItem::Label("QRSysData1", "", QRectF(w - 92, 3, 42, 5), rodape);
  data.kind = ItemKind::PrintDate;
  pageFooter.items.push_back(data);
  pageFooter.items.push_back(
      ReportItem::Label("QRLabel6", "Página:", QRectF(w - 40, 3, 17, 5), rodape));
  ReportItem pagina =
      ReportItem::Label("QRSysData2", "", QRectF(w - 23, 3, 23, 5), rodape, Align::Right);
  pagina.kind = ItemKind::PageNumber;
  pageFooter.items.push_back(pagina);

  // The handler captures this object, so the logo is loaded into this very report. Assigning
  // another BeforePrint replaces the loading.
  BeforePrint = [this](print::BandReport&) { CarregaLogotipo(); };
}

void TF_Relatorio_Default5::CarregaLogotipo() {
  ReportItem& logo = QRImage1();
  // A hidden logo returns before the tag is set, so a later print with the logo visible can still
  // load it.
  if (!logo.visible || logotipoTag_ != 0) return;
  // Marked before the read, so a callback that fails is not called again on the next print.
  logotipoTag_ = 1;
  if (!logotipo_) return;
  try {
    const std::string bytes = logotipo_();
    logo.image.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  } catch (...) {
    logo.image = QImage();
  }
}

void LayoutSegundaGeracao(print::BandReport& relatorio) {
  // The rename must follow the constructor that created QRShape2; a second call on the same report
  // would no longer find that name.
  relatorio.pageHeader.Item("QRShape2").name = "QRShape1";
  relatorio.pageFooter.Item("QRLabel4").text = "KAPRO - Sistemas Corporativos";
  std::erase_if(relatorio.pageFooter.items,
                [](const ReportItem& item) { return item.name == "ShapeRodape"; });
}

TF_Relatorio_Default::TF_Relatorio_Default(std::function<std::string()> logotipo)
    : TF_Relatorio_Default5(std::move(logotipo)) {
  LayoutSegundaGeracao(*this);
}

void TF_Relatorio_Default5::Paisagem() {
  // A page that is already landscape is left alone, so repeated calls do not turn it back.
  if (!Landscape()) Pagina(pageHeight, pageWidth);
}

void TF_Relatorio_Default5::Pagina(double largura, double altura) {
  const double antes = BandWidth();
  pageWidth = largura;
  pageHeight = altura;
  // Measured as a difference because the items hold absolute positions: a band that grows by 87 mm
  // moves the right-hand items 87 mm, and a narrower one moves them back.
  const double deslocamento = BandWidth() - antes;
  for (const char* nome : kRodapeDireita) pageFooter.Item(nome).rect.translate(deslocamento, 0);
  // The lines are searched for instead of fetched by name, since their names depend on the
  // generation: QRShape1 exists only after LayoutSegundaGeracao, which also removes ShapeRodape.
  for (const char* nome : {"QRShape1", "QRShape2", "ShapeRodape"})
    for (print::Band* band : {&pageHeader, &pageFooter})
      for (ReportItem& item : band->items)
        if (item.name == nome) item.rect.setWidth(BandWidth());
  QRLabel1().rect.setWidth(BandWidth() - QRLabel1().rect.left());
}

void TF_Relatorio_Default5::Colunas(std::span<const Coluna> colunas, const char* formatoValor) {
  const print::ReportFont rotulo{"DejaVu Sans", 9, true};
  const print::ReportFont legenda{"DejaVu Sans", 8, true};
  double fixas = 0;
  // A column of width 0 adds nothing to the sum and later takes what is left: in a 190 mm band
  // with columns of 30 and 40, it gets 120. Only one column should have width 0, as two would each
  // take the whole rest.
  for (const Coluna& c : colunas) fixas += c.largura;
  columnHeader.height = 6;
  columnHeader.color = QColor(225, 225, 225);
  detail.height = 5;
  summary.height = 7;
  summary.items.push_back(
      print::ReportItem::Label("lbTotal", "Total", QRectF(0, 1, 30, 5), rotulo));
  double esquerda = 0;
  for (const Coluna& c : colunas) {
    const double largura = c.largura > 0 ? c.largura : BandWidth() - fixas;
    // The cell is inset half a millimetre on each side, so neighbours stay 1 mm apart: a 30 mm
    // column starting at 0 prints from 0.5 to 29.5.
    const QRectF celula(esquerda + 0.5, 0.5, largura - 1, 4.5);
    const print::Align alinhamento = c.valor ? print::Align::Right : print::Align::Left;
    columnHeader.items.push_back(print::ReportItem::Label(
        std::string("h") + c.campo, c.titulo, celula.translated(0, 0.3), legenda, alinhamento));
    print::ReportItem campo =
        print::ReportItem::Field(c.campo, c.campo, celula, {"DejaVu Sans", 8}, alinhamento);
    if (c.valor) {
      campo.format = formatoValor;
      // Copied after the format is set, so the total keeps the position, alignment and number
      // format of its column; only name, kind, height on the band and font differ.
      print::ReportItem soma = campo;
      soma.name = std::string("soma") + c.campo;
      soma.kind = print::ItemKind::Summary;
      soma.rect.translate(0, 1);
      soma.font = rotulo;
      summary.items.push_back(soma);
    }
    detail.items.push_back(campo);
    esquerda += largura;
  }
}

}  // namespace kapro
