#pragma once
// The layout every list report starts from: A4 portrait, a page header with the company logo
// (QRImage1), the title (QRLabel1) and a line, and a page footer with the system's name, the
// print date (QRSysData1) and the page number (QRSysData2).
#include <functional>
#include <span>
#include <string>

#include "platform/print/band_report.h"

namespace kapro {

class TF_Relatorio_Default5 : public print::BandReport {
 public:
  // `logotipo` gives the picture bytes of the company logo (LogotipoEmpresa); it is read once
  // per report, before the first print, and a failure or an unreadable picture leaves the logo
  // empty.
  explicit TF_Relatorio_Default5(std::function<std::string()> logotipo = {});

  print::ReportItem& QRImage1() { return pageHeader.Item("QRImage1"); }
  print::ReportItem& QRLabel1() { return pageHeader.Item("QRLabel1"); }
  void SetTitulo(const std::string& titulo) { QRLabel1().text = titulo; }

  // Turns the page to landscape and keeps the footer's date and page number at the right edge.
  void Paisagem();
  // Another paper size (millimetres), the footer's right side and the lines following it.
  void Pagina(double largura, double altura);

  // One column of a list: caption, field, width in millimetres (0: the room the others leave)
  // and whether it is an amount (right-aligned in `formatoValor`, summed after "Total").
  struct Coluna {
    const char* titulo;
    const char* campo;
    double largura;
    bool valor;
  };
  // Lays the columns across the band: grey captions, one detail line, the summary's totals.
  void Colunas(std::span<const Coluna> colunas, const char* formatoValor);

 protected:
  // The footer items that follow the right edge of the page.
  static constexpr const char* kRodapeDireita[] = {"QRLabel5", "QRSysData1", "QRLabel6",
                                                   "QRSysData2"};

 private:
  void CarregaLogotipo();
  std::function<std::string()> logotipo_;
  int logotipoTag_ = 0;
};

// The second generation: the same layout without the footer line, the system's name without
// the leading blank, and the header line named QRShape1.
class TF_Relatorio_Default : public TF_Relatorio_Default5 {
 public:
  explicit TF_Relatorio_Default(std::function<std::string()> logotipo = {});
};

// Turns a fifth-generation layout into the second generation's.
void LayoutSegundaGeracao(print::BandReport& relatorio);

}  // namespace kapro
