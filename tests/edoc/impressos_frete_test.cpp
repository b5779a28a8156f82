// The delivery receipt's traceability page, payment receipt and copy captions on the demo order
// of invoice 4202, and the manual CT-e report on the demo manual bill 7305 (pages written by
// hand).
#include <gtest/gtest.h>

#include "core/textfile.h"
#include "edoc/documentos_edoc.h"
#include "framework/db/clausula_in.h"
#include "platform/db/sql_lexer.h"
#include "platform/ui/modal.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

bool Contem(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

class ImpressosFrete : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  ImpressosFrete() {
    for (const char* demo : {"demo_comprovante_rastreabilidade.sql", "demo_edoc_cte_servidor.sql",
                             "demo_cte_manual.sql"})
      for (const std::string& c : db::SplitStatements(
               ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo" / demo)))
        base.Conn->ExecSQL(c);
  }
  // The pages of every preview of `relatorio`, in order.
  void Captura(print::BandReport& relatorio) {
    modal.SetFallback([this, &relatorio](QWidget* janela) {
      std::vector<std::string> paginas;
      for (const print::ReportPage& p : relatorio.Pages()) paginas.push_back(p.Text());
      previas.push_back(paginas);
      ui::CloseWindow(janela);
    });
  }

  BaseEdoc base;
  ui::ModalRunner modal;
  std::vector<std::vector<std::string>> previas;
};

// Invoice 4202's order came from two animals: their page follows the receipt, and the payment
// receipt text closes the invoice only when the company prints it and there is no such page.
TEST_F(ImpressosFrete, RastreabilidadeEReciboDePagamento) {
  db::Connection& conn = *base.Conn;
  const std::string recibo = "Recebemos de JOSE CARLOS PEREIRA (52998224725) a importância de R$ ";
  struct Caso {
    int parametro;
    bool rastreabilidade;
    size_t paginas;
    bool recibo;
  };
  database::testing::ParametrosVendas(conn, 1, "IMPRIME_RECIBO_PGTO_ENTREGA", "0");
  for (const Caso& c : {Caso{1, true, 2, false}, Caso{0, true, 2, false}, Caso{1, false, 1, true},
                        Caso{0, false, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.parametro) + " " + std::to_string(c.rastreabilidade));
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.PARAMETROS SET IMPRIME_RECIBO_PGTO_ENTREGA = :P WHERE "
        "CODIGO_EMPRESA = 1",
        {Variant(c.parametro)});
    conn.ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = :P WHERE "
        "SEQUENCIAL_NOTA_SAIDA = 4202",
        {c.rastreabilidade ? Variant(83001) : Variant()});
    LimpaClausulaIn(conn, 1);
    InsereClausulaIn(conn, 1, Variant(4202));
    edoc::ComprovanteEntrega comprovante(conn);
    previas.clear();
    Captura(comprovante.Relatorio);
    ASSERT_TRUE(comprovante.Imprime(13, true));
    ASSERT_EQ(previas.size(), 1u);
    const std::vector<std::string>& paginas = previas[0];
    ASSERT_EQ(paginas.size(), c.paginas);
    EXPECT_TRUE(Contem(paginas[0], "LINGUICA TOSCANA\n"));
    EXPECT_TRUE(Contem(paginas[0], "Itens: 1\n"));
    EXPECT_EQ(Contem(paginas[0], recibo + "312,00\n"), c.recibo);
    if (c.rastreabilidade) {
      EXPECT_EQ(Linhas(paginas[1]), LinhasGolden("comprovante_rastreabilidade_4202.txt"));
    }
    EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 13"),
              c.rastreabilidade ? "1" : "0");
  }
}

// An item's value on the receipt is its weight (KG) times its unit value plus its ICMS-ST: 12 kg
// at 26,00 with 12,34 of ST is 324,34, on the item's line and in the invoice's total.
TEST_F(ImpressosFrete, ValorDoItemComSubstituicaoTributaria) {
  db::Connection& conn = *base.Conn;
  conn.ExecSQL("UPDATE KAPRO_NFE.ITEM_NOTA SET VALOR_ICMS_ST = 12.34 WHERE ID_ITEM_NOTA = 420201");
  LimpaClausulaIn(conn, 1);
  InsereClausulaIn(conn, 1, Variant(4202));
  edoc::ComprovanteEntrega comprovante(conn);
  Captura(comprovante.Relatorio);
  ASSERT_TRUE(comprovante.Imprime(13, true));
  ASSERT_EQ(previas.size(), 1u);
  ASSERT_FALSE(previas[0].empty());
  EXPECT_TRUE(Contem(previas[0][0], "\n324,34\n")) << previas[0][0];
  EXPECT_TRUE(Contem(previas[0][0], "Valor Total: 324,34\n")) << previas[0][0];
}

// The receipts' first layout is captioned as the first copy; laid out again (printed from the
// preview) every page says it is the second.
TEST_F(ImpressosFrete, ViasDoComprovante) {
  db::Connection& conn = *base.Conn;
  LimpaClausulaIn(conn, 1);
  InsereClausulaIn(conn, 1, Variant(4201));
  InsereClausulaIn(conn, 1, Variant(4202));
  edoc::ComprovanteEntrega comprovante(conn);
  std::vector<std::string> primeira, segunda;
  modal.SetFallback([&](QWidget* janela) {
    for (const print::ReportPage& p : comprovante.Relatorio.Pages()) primeira.push_back(p.Text());
    comprovante.Relatorio.Prepare();
    for (const print::ReportPage& p : comprovante.Relatorio.Pages()) segunda.push_back(p.Text());
    ui::CloseWindow(janela);
  });
  ASSERT_TRUE(comprovante.Imprime(13, true));
  // Two receipt pages and the traceability page of 4202's order.
  ASSERT_EQ(primeira.size(), 3u);
  ASSERT_EQ(segunda.size(), 3u);
  for (size_t p = 0; p < 2; ++p) {
    EXPECT_TRUE(Contem(primeira[p], "\n1a. Via\n")) << p;
    EXPECT_FALSE(Contem(primeira[p], "2a. Via")) << p;
    EXPECT_TRUE(Contem(segunda[p], "\n2a. Via\n")) << p;
  }
}

// The manual bill previews under its own report: the page written by hand, vehicles traction
// first; the check copy keeps the electronic ones.
TEST_F(ImpressosFrete, ConhecimentoManual) {
  db::Connection& conn = *base.Conn;
  LimpaClausulaIn(conn, 25);
  InsereClausulaIn(conn, 25, Variant(7305));
  edoc::ConhecimentoManual manual(conn);
  Captura(manual.Relatorio);
  ASSERT_TRUE(manual.Imprime());
  ASSERT_EQ(previas.size(), 1u);
  ASSERT_EQ(previas[0].size(), 1u);
  EXPECT_EQ(Linhas(previas[0][0]), LinhasGolden("cte_manual_7305.txt"));

  std::vector<std::string> janelas;
  std::vector<bool> botoes;
  modal.SetFallback([&janelas](QWidget* janela) {
    janelas.push_back(janela->windowTitle().toStdString());
    ui::CloseWindow(janela);
  });
  LimpaClausulaIn(conn, 5);
  InsereClausulaIn(conn, 5, Variant(7301));
  edoc::ConferenciasCTe(conn, true, true, [&botoes](bool b) { botoes.push_back(b); });
  EXPECT_EQ(janelas, (std::vector<std::string>{"DACTE Conferência", "Conhecimento de Transporte"}));
  EXPECT_EQ(botoes, (std::vector<bool>{false, true, false, true}));
  janelas.clear();
  LimpaClausulaIn(conn, 25);
  EXPECT_FALSE(manual.Imprime());
  EXPECT_TRUE(janelas.empty());
}

}  // namespace
}  // namespace kapro::teste
