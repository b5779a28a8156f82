/*
 * Builds a printable listing of a payment run's logged problems and shows it in the preview. The
 * constructor fixes the query text and the page geometry but leaves three header labels blank and
 * the query closed. DefinePagamento then fills those labels and opens the query for one run, so it
 * has to come before the preview executes.
 */
#include "payments/remittance/relatorio_log_remessa.h"

#include "framework/db/helpers.h"
#include "framework/reports/U_Preview.h"
#include "payments/remittance/gerador_pagamento.h"

namespace kapro {

using print::Align;
using print::ReportFont;
using print::ReportItem;

// The logo callback keeps a reference to the connection, so the connection must outlive the
// report. The row source is built on the query, which the class declares first.
TF_Relatorio_Log_Remessa_Pagfor::TF_Relatorio_Log_Remessa_Pagfor(db::Connection& base)
    : TF_Relatorio_Default([&base] { return LogotipoEmpresa(base); }),
      Q_Relatorio(&base),
      linhas_(Q_Relatorio) {
  Q_Relatorio.SQL.SetText(kSqlRelatorioLogRemessa);
  Title = "Inconsistências Arquivo Remessa Pag-For";
  SetTitulo(Title);
  QRLabel1().rect = QRectF(98.2, 5.3, 91.8, 7);
  QRLabel1().font.points = 14;
  const ReportFont negrito{"DejaVu Sans", 9, true};
  const ReportFont texto{"DejaVu Sans", 8};
  pageHeader.height = 29.4;
  // The three labels start empty, and their names are the keys DefinePagamento looks them up by.
  pageHeader.items.push_back(
      ReportItem::Label("QRLabel2", "", QRectF(1.1, 14.3, 121.4, 5), negrito));
  pageHeader.items.push_back(
      ReportItem::Label("QRLabel11", "", QRectF(1.1, 19.3, 75.4, 5), negrito));
  pageHeader.items.push_back(
      ReportItem::Label("QRLabel3", "", QRectF(1.1, 24.3, 64.8, 5), negrito));

  columnHeader.height = 5.3;
  // Four headings serve five columns: "Fornecedor" at 35.5 stands over both the supplier's code
  // and the name at 46.3.
  const std::pair<const char*, double> cabecalhos[] = {
      {"Chave", 1.3}, {"Título", 18.3}, {"Fornecedor", 35.5}, {"Observação", 104.5}};
  for (const auto& [legenda, esquerda] : cabecalhos)
    columnHeader.items.push_back(ReportItem::Label(std::string("h") + legenda, legenda,
                                                   QRectF(esquerda, 0.5, 30, 4.5), texto));
  detail.height = 5;
  struct Coluna {
    const char* campo;
    double esquerda, largura;
    Align alinhamento;
  };
  const Coluna colunas[] = {{"SEQUENCIAL_TITULO_PAGAR", 1.3, 15.1, Align::Left},
                            {"NUMERO_TITULO", 18.5, 15.1, Align::Left},
                            {"CODIGO_FORNECEDOR", 35.5, 9.5, Align::Right},
                            {"RAZAO_SOCIAL", 46.3, 56.9, Align::Left},
                            {"OBSERVACAO", 104.5, 83.3, Align::Left}};
  for (const Coluna& c : colunas) {
    ReportItem campo =
        ReportItem::Field(c.campo, c.campo, QRectF(c.esquerda, 0.5, c.largura, 4.5), texto);
    campo.align = c.alinhamento;
    detail.items.push_back(campo);
  }
  // Wrapping goes to whichever item was added last, so OBSERVACAO must stay at the end of the
  // column list.
  detail.items.back().wordWrap = true;
  SetRows(&linhas_);
}

void TF_Relatorio_Log_Remessa_Pagfor::DefinePagamento(const RegistroConsulta& pagamento) {
  const std::vector<std::string> cabecalho = CabecalhoRelatorioLog(pagamento);
  pageHeader.Item("QRLabel2").text = cabecalho[0];
  pageHeader.Item("QRLabel11").text = cabecalho[1];
  pageHeader.Item("QRLabel3").text = cabecalho[2];
  // Closed before the parameter changes, so a second call lists the new run.
  Q_Relatorio.Close();
  const auto sequencial = pagamento.find("SEQUENCIAL_PAGAMENTO");
  Q_Relatorio.ParamByName("SEQUENCIAL_PAGAMENTO")
      .SetValue(sequencial == pagamento.end() ? Variant::Null() : sequencial->second);
  Q_Relatorio.Open();
}

void MostraRelatorioLogRemessa(db::Connection& base, const RegistroConsulta& pagamento) {
  TF_Relatorio_Log_Remessa_Pagfor relatorio(base);
  relatorio.DefinePagamento(pagamento);
  TF_Preview preview;
  preview.Execute(relatorio);
}

}  // namespace kapro
