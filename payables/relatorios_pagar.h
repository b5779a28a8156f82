#pragma once
// The payable title prints of the list and the detail form: "Listagem de Títulos a Pagar" (the
// listed titles with the status boxes of the search, the company chosen and the totals) and
// "Histórico Pagamento" (the payments of one title under its heading, with the summary).
#include <functional>
#include <string>

#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/data/dataset.h"
#include "platform/print/row_source.h"

namespace kapro {

struct CabecalhoTitulosPagar {
  bool Abertos = false, Liquidados = false, Vencidos = false, PagFor = false;
  std::string Empresa;  // the text of the company box
  std::string Usuario;  // the database user
};

class TRelatorioTitulosPagar : public TF_Relatorio_Default5 {
 public:
  TRelatorioTitulosPagar(data::DataSet& titulos, const CabecalhoTitulosPagar& cabecalho,
                         std::function<std::string()> logotipo = {});

 private:
  print::DataSetRows linhas_;
};

// The heading and summary of the payment history print, from the title and the summary query.
struct ResumoHistoricoPagamento {
  std::string Empresa, Numero, Fornecedor, Vencimento;
  double Valor = 0, Atualizado = 0, LiquidadoNacional = 0, LiquidadoEstrangeiro = 0, Aberto = 0;
  bool MostraNacional = true, MostraEstrangeiro = false;
  std::string LegendaNacional = "Liquidado", LegendaEstrangeiro = "Liquidado";
};

class TRelatorioHistoricoPagamento : public TF_Relatorio_Default5 {
 public:
  TRelatorioHistoricoPagamento(data::DataSet& pagamentos, const ResumoHistoricoPagamento& resumo,
                               std::function<std::string()> logotipo = {});

 private:
  print::DataSetRows linhas_;
};

}  // namespace kapro
