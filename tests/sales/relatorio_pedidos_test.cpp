/*
 * Checks the printed sales order report by rendering it and searching its text. The tests choose
 * orders through the fixture, build a report over the shared `pedidos` and `itens` datasets, and
 * compare the page count or the text extracted from the PDF. The ICMS tests first run GrupoIcms,
 * so that product 101 alone has a rate and any other product causes the divergence mark. Output
 * files go to the fixture's `pasta`.
 */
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
  // Qt allows one application object per process, so it is created only if none exists and is left
  // alive for later tests. QApplication keeps references to argc and argv, hence the statics.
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
  // Both orders share one page in this format.
  ASSERT_EQ(print::WritePdf(relatorio, pdf), 1);
  const std::string png = (pasta / "pedidos.png").string();
  print::WritePagePng(relatorio, 0, png);
  EXPECT_GT(std::filesystem::file_size(png), 0u);
  const std::string texto = teste::PdfParaTexto(pdf);
  // The figures are matched as printed, with point for thousands and comma for decimals: 1.250,500
  // x 32,90 = 41.141,45.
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
  // Three orders at two per page need 2 pages; one per page gives 3, and the continuous format
  // stays at 1.
  EXPECT_EQ(dois.Prepare(), 2);
  TRelatorioPedidos um(*pedidos, *itens, TFormatoPagina::UmPorPagina);
  EXPECT_EQ(um.Prepare(), 3);
  TRelatorioPedidos continuo(*pedidos, *itens, TFormatoPagina::Continuo);
  EXPECT_EQ(continuo.Prepare(), 1);
}

// The ICMS treatment of product 101 for the orders' category in São Paulo; the other products
// have none, so their orders carry the divergence mark.
void GrupoIcms(db::Connection& conn) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) VALUES ('SP', 'SAO PAULO', 3)");
  conn.ExecSQL("UPDATE KAPRO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 5 WHERE CODIGO_PRODUTO = 101");
  // No WHERE: with every order in category 9, only a product's missing group can cause a
  // divergence.
  conn.ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 9");
  // Group 5 ties the row to product 101, destination 3 to the region given to SP, and 9 to the
  // orders' category. The rate 12 is what the report prints as "12,00".
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
      "DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, ALIQUOTA) VALUES (1, 5, 3, 9, 12)");
}

TEST_F(RelatorioPedidosTest, ModeloBUmPedidoPorPaginaComIcmsEDivergencia) {
  GrupoIcms(*conn);
  // Order 5001 has only product 101 left: no divergence; 5002 keeps product 330.
  conn->ExecSQL("DELETE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 2");
  Escolhe({1, 2});
  TRelatorioPedidos relatorio(*pedidos, *itens, TFormatoPagina::UmPorPagina,
                              TLayoutRelatorioPedido::ModeloB);
  const std::string pdf = (pasta / "modelo_b.pdf").string();
  ASSERT_EQ(print::WritePdf(relatorio, pdf), 2);
  const std::string texto = teste::PdfParaTexto(pdf);
  for (const char* esperado :
       {"Emissão:", "Ordem Entrega:", "Tabela de Preço:", "Item", "Total Produto", "ICMS (%)",
        "Valor IPI", "Total Item", "Peso Bruto", "Peso Líquido", "101 ALCATRA BOVINA RESFRIADA",
        "12,00", "41.141,45", "Usuário:", "MARIA", "QUORVANE Software"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // The warning only on the order with a product without its ICMS group (the second page).
  const std::string aviso = "Divergência: Favor Verificar";
  // The first "5002" splits the text into the two orders. It must be found before substr, since
  // npos would take in the whole text.
  const size_t pagina2 = texto.find("5002");
  ASSERT_NE(pagina2, std::string::npos);
  EXPECT_EQ(texto.substr(0, pagina2).find(aviso), std::string::npos);
  EXPECT_NE(texto.find(aviso, pagina2), std::string::npos);
}

TEST_F(RelatorioPedidosTest, VendaMarcaOsProdutosSemGrupoDeIcms) {
  GrupoIcms(*conn);
  Escolhe({1});
  AbreItensPedido(*pedidos, *itens);
  std::string marcas;
  for (itens->First(); !itens->Eof(); itens->Next())
    marcas += itens->FieldByName("CODIGO_PRODUTO").AsString() + "=" +
              itens->FieldByName("PROBLEMA_CADASTRAL").AsString() + ";";
  // An item with its group carries a blank, one without it an asterisk; the string also fixes the
  // item order.
  EXPECT_EQ(marcas, "101= ;2050=*;");
  // One marked item out of two is enough, even with the cursor left at the end by the loop.
  EXPECT_TRUE(ProblemaCadastral(*itens));
  TRelatorioPedidos relatorio(*pedidos, *itens, TFormatoPagina::Continuo);
  const std::string pdf = (pasta / "venda.pdf").string();
  ASSERT_EQ(print::WritePdf(relatorio, pdf), 1);
  const std::string texto = teste::PdfParaTexto(pdf);
  for (const char* esperado : {"Div", "Categoria:", "Tabela Preço:",
                               "* Divergência: Favor Verificar ! Produto com problemas cadastrais"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
}

}  // namespace
}  // namespace kapro
