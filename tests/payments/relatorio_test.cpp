/*
 * Logs problems for two runs, loads run 700 and checks the text of the report's single page for
 * that run's header and rows.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "payments/remittance/form_envio.h"
#include "payments/remittance/gerador_pagamento.h"
#include "payments/remittance/relatorio_log_remessa.h"
#include "tests/payments/base_pagamentos.h"

namespace kapro {
namespace {

// A problem of a title and one of a transfer (title 0), whose line has no title number nor
// supplier name; another run's problem stays out.
TEST(RelatorioLogRemessa, ListsTheRunsProblemsUnderItsHeader) {
  // QApplication keeps references to argc and argv, so they are static to outlive this test along
  // with the application, which is never deleted.
  static int argc = 1;
  static char nome[] = "relatorio_test";
  static char* argv[] = {nome, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  teste::BasePagamentos base;
  GravaLogRemessaPagfor(*base.Conn, 700, "Título já está liquidado!", 901, 801);
  GravaLogRemessaPagfor(*base.Conn, 700, "Modalidade de pagamento inválida ou não preenchida!", 0,
                        0);
  GravaLogRemessaPagfor(*base.Conn, 701, "de outro pagamento", 902, 801);
  const EnvioPagamento envio = CarregaEnvioPagamento(*base.Conn, 700);
  TF_Relatorio_Log_Remessa_Pagfor relatorio(*base.Conn);
  relatorio.DefinePagamento(envio.Q_Pagamento);
  // Stops the test here unless there is exactly one page, since Pages()[0] is read next.
  ASSERT_EQ(relatorio.Prepare(), 1);
  const std::string pagina = relatorio.Pages()[0].Text();
  // Multi-line texts also check that fields are adjacent and in order: "0\n0\nModalidade..."
  // matches only if the empty title number and supplier name add no line between the zeros and the
  // message.
  for (const char* texto :
       {"Inconsistências Arquivo Remessa Pag-For\n", "Empresa: Frigorífico Açaí Ltda\n",
        "Número Pagamento: 700\n", "Data Pagamento: 10/03/2025\n", "Chave\n", "Observação\n",
        "901\n1001-1\n801\nJosé Açougue ME\nTítulo já está liquidado!\n",
        "0\n0\nModalidade de pagamento inválida ou não preenchida!\n"})
    EXPECT_NE(pagina.find(texto), std::string::npos) << texto << "\nin:\n" << pagina;
  EXPECT_EQ(pagina.find("de outro pagamento"), std::string::npos);
}

}  // namespace
}  // namespace kapro
