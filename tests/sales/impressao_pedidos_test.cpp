/*
 * Prints chosen orders through the dot-matrix order report into recording printer services, then
 * checks the captured pages as plain text. Each test selects orders with the fixture, runs
 * ImprimePedidosMatricial and reads back what the services recorded. One test compares the text
 * with a golden file; the others check page counts and single lines.
 */
#include "sales/ImpressaoPedidos.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <memory>

#include "platform/print/plain_text.h"
#include "platform/print/testing/golden.h"
#include "platform/print/testing/recording_services.h"
#include "tests/sales/base_pedidos.h"

namespace kapro {
namespace {

using ImpressaoPedidosTest = teste::BasePedidos;

// Shared ownership lets the test keep reading the recorded jobs after handing the services to
// TRDprint.
std::shared_ptr<print::RecordingTextPrinterServices> Servicos() {
  return std::make_shared<print::RecordingTextPrinterServices>();
}

TEST_F(ImpressaoPedidosTest, DoisPedidosNaPaginaComoNoModelo) {
  Escolhe({1, 2});
  auto servicos = Servicos();
  print::TRDprint rd(servicos);
  // The final true sends the job to the preview list and leaves the printed list empty; the other
  // tests pass false and read the printed list.
  ImprimePedidosMatricial(rd, *pedidos, *itens, TFormatoPagina::DoisPorPagina, true);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_EQ(servicos->previewed[0].titulo, "Impressão de Pedidos");
  EXPECT_TRUE(print::MatchesGolden(
      servicos->previewed[0].Text(),
      std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/sales/golden/pedidos_dois_por_pagina.txt"));
}

using print::Linhas;

TEST_F(ImpressaoPedidosTest, ItensAlemDoBlocoSeguemNaPaginaSeguinte) {
  CriaPedidoLongo(10, 18);
  CriaPedidoLongo(11, 19);
  Escolhe({10, 11});
  auto servicos = Servicos();
  print::TRDprint rd(servicos);
  ImprimePedidosMatricial(rd, *pedidos, *itens, TFormatoPagina::UmPorPagina, false);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const print::TextDocument& doc = servicos->printed[0].document;
  // One page for the 18-item order plus two for the 19-item order, which overflows by one.
  ASSERT_EQ(doc.pages.size(), 3u);
  // 18 items fill lines 11 to 28 of the block that starts at line 1, above the footer.
  std::vector<std::string> pagina = Linhas(print::RenderPlainText(doc.pages[0]));
  ASSERT_EQ(pagina.size(), 33u);
  EXPECT_EQ(pagina[27].substr(0, 4), " 101");
  EXPECT_EQ(pagina[27].substr(pagina[27].size() - 5), "18,00");
  EXPECT_EQ(pagina[28], "  FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
  // The 19th item goes on the next page at line 12, after "**Continua**".
  pagina = Linhas(print::RenderPlainText(doc.pages[1]));
  EXPECT_EQ(pagina[28], std::string(68, ' ') + "**Continua**");
  pagina = Linhas(print::RenderPlainText(doc.pages[2]));
  EXPECT_EQ(pagina[10], "");
  EXPECT_EQ(pagina[11].substr(pagina[11].size() - 5), "19,00");
  EXPECT_EQ(pagina[28], "  FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
}

TEST_F(ImpressaoPedidosTest, TerceiroPedidoComecaNovaPagina) {
  CriaPedidoLongo(10, 1);
  Escolhe({1, 2, 10});
  auto servicos = Servicos();
  print::TRDprint rd(servicos);
  ImprimePedidosMatricial(rd, *pedidos, *itens, TFormatoPagina::DoisPorPagina, false);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const print::TextDocument& doc = servicos->printed[0].document;
  // Two orders share the first page, so the third falls alone on the second.
  ASSERT_EQ(doc.pages.size(), 2u);
  const std::vector<std::string> pagina = Linhas(print::RenderPlainText(doc.pages[1]));
  EXPECT_EQ(pagina[1].substr(0, 12), " PEDIDO 6010");
}

}  // namespace
}  // namespace kapro
