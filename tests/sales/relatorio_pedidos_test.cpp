#include "sales/RelatorioPedidos.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "platform/print/report_output.h"
#include "tests/sales/base_pedidos.h"

namespace kapro {
namespace {

class RelatorioPedidosTest : public teste::BasePedidos {
 protected:
  RelatorioPedidosTest() {
    static int argc = 1;
    static char nome[] = "test_sales";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(RelatorioPedidosTest, PedidosDeVendaEmPdf) {
  Escolhe({1, 2});
  TRelatorioPedidos relatorio(*pedidos, *itens, TFormatoPagina::DoisPorPagina);
  const std::string pdf = (pasta / "pedidos.pdf").string();
  ASSERT_EQ(print::WritePdf(relatorio, pdf), 1);
  const std::string png = (pasta / "pedidos.png").string();
  print::WritePagePng(relatorio, 0, png);
  EXPECT_GT(std::filesystem::file_size(png), 0u);
  const std::string texto = teste::PdfParaTexto(pdf);
  for (const char* esperado :
       {"Pedidos de Venda", "Número Pedido:", "5001", "14/12/2026", "MERCADO BOA VISTA LTDA",
        "ALCATRA BOVINA RESFRIADA", "1.250,500", "32,90", "41.141,45", "TOTAL", "46.511,45", "5002",
        "12,3456", "30,0000", "PEDIDO: ENTREGAR PELA MANHA", "QUORVANE Software", "Página:"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
}

TEST_F(RelatorioPedidosTest, UmPorPaginaEDoisPorPagina) {
  CriaPedidoLongo(10, 1);
  Escolhe({1, 2, 10});
  TRelatorioPedidos dois(*pedidos, *itens, TFormatoPagina::DoisPorPagina);
  EXPECT_EQ(dois.Prepare(), 2);
  TRelatorioPedidos um(*pedidos, *itens, TFormatoPagina::UmPorPagina);
  EXPECT_EQ(um.Prepare(), 3);
  TRelatorioPedidos continuo(*pedidos, *itens, TFormatoPagina::Continuo);
  EXPECT_EQ(continuo.Prepare(), 1);
}

}  // namespace
}  // namespace kapro
