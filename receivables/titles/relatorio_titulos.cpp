/*
 * Builds the printed list of receivable titles from a data set and a small header record. The page
 * header repeats the search choices as text boxes, the column table drives the body, and the
 * footer adds the database user. The rows come from the caller's data set, which must provide the
 * fields named in the column table.
 */
#include "receivables/titles/relatorio_titulos.h"

namespace kapro {

using print::ReportFont;
using print::ReportItem;

TRelatorioTitulos::TRelatorioTitulos(data::DataSet& titulos, const CabecalhoTitulos& cabecalho,
                                     std::function<std::string()> logotipo)
    : TF_Relatorio_Default5(std::move(logotipo)), linhas_(titulos) {
  Title = "Listagem de Títulos a Receber";
  SetTitulo("Listagem de Títulos a Receber");
  const double w = BandWidth();
  const ReportFont rotulo{"DejaVu Sans", 9, true};
  const ReportFont texto{"DejaVu Sans", 9};
  const char* const kValor = "##,##0.00";

  // Makes room for two added lines: the situation boxes from 23 to 28 and the company from 29 to
  // 34.
  pageHeader.height = 36;
  // Draws a check box as plain text: a marked "Abertos" becomes "[X] Abertos", an unmarked one "[
  // ] Abertos".
  auto caixa = [](bool marcada, const char* legenda) {
    return std::string(marcada ? "[X] " : "[  ] ") + legenda;
  };
  pageHeader.items.push_back(ReportItem::Label("ppCheckBox1", caixa(cabecalho.Abertos, "Abertos"),
                                               QRectF(0, 23, 30, 5), texto));
  pageHeader.items.push_back(ReportItem::Label(
      "ppCheckBox2", caixa(cabecalho.Liquidados, "Liquidados"), QRectF(32, 23, 30, 5), texto));
  pageHeader.items.push_back(ReportItem::Label("ppCheckBox3", caixa(cabecalho.Vencidos, "Vencidos"),
                                               QRectF(64, 23, 30, 5), texto));
  pageHeader.items.push_back(
      ReportItem::Label("lbEmpresa", "Empresa:", QRectF(0, 29, 20, 5), rotulo));
  pageHeader.items.push_back(
      ReportItem::Label("ppLblEmpresa", cabecalho.Empresa, QRectF(20, 29, w - 20, 5), texto));

  // Each entry gives caption, field, width and a flag that is true for the three value columns.
  // Favorecido is passed 0, while the other nine widths add up to 148; widening one of them
  // changes that sum.
  const Coluna colunas[] = {{"Emp.", "CODIGO_EMPRESA", 9, false},
                            {"Chave", "CHAVE", 16, false},
                            {"Esp.", "CODIGO_ESPECIE", 9, false},
                            {"Número", "NUMERO_TITULO", 18, false},
                            {"Favorecido", "DESCRICAO_TITULO", 0, false},
                            {"Emissão", "DATA_EMISSAO", 17, false},
                            {"Vencimento", "DATA_VENCIMENTO", 18, false},
                            {"Vr. Original", "VALOR", 20, true},
                            {"Vr. Recebido", "VALOR_RECEBIDO_GRID", 20, true},
                            {"Vr. Atualizado", "VALOR_ATUALIZADO", 21, true}};
  Colunas(colunas, kValor);

  pageFooter.Item("QRLabel4").text = "KAPRO - Sistemas Corporativos";
  pageFooter.Item("QRSysData1").format = "mm/dd/yyyy h:nn:ss";
  // The user line below runs from 8 to 13 and needs this height to stay inside the band.
  pageFooter.height = 14;
  pageFooter.items.push_back(ReportItem::Label("ppNomeUsuario", cabecalho.Usuario,
                                               QRectF(0, 8, 60, 5), {"DejaVu Sans", 10}));
  SetRows(&linhas_);
}

}  // namespace kapro
