#include "sales/ImpressaoPedidos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "database/loader.h"
#include "framework/core/textfile.h"
#include "framework/db/clausula_in.h"
#include "platform/db/sql_lexer.h"
#include "platform/print/plain_text.h"
#include "platform/print/testing/golden.h"
#include "platform/print/testing/recording_services.h"

namespace kapro {
namespace {

const std::filesystem::path kFonte(KAPRO_SOURCE_DIR);

class ImpressaoPedidosTest : public ::testing::Test {
 protected:
  ImpressaoPedidosTest() {
    static std::atomic<int> contador{0};
    pasta_ = std::filesystem::temp_directory_path() /
             ("kapro-pedidos-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    std::filesystem::remove_all(pasta_);
    std::filesystem::create_directories(pasta_);
    const std::string arquivo = (pasta_ / "base.db").string();
    database::CreateDatabase(arquivo, {});
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = database::OpenDatabase(params);
    const std::string sql = ReadFileBytes(kFonte / "tests/sales/pedidos.sql");
    for (const std::string& comando : db::SplitStatements(sql)) conn_->ExecSQL(comando);
    pedidos_ = std::make_unique<data::Query>();
    itens_ = std::make_unique<data::Query>();
    PreparaConsultasPedidos(*conn_, *pedidos_, *itens_);
  }

  ~ImpressaoPedidosTest() override {
    itens_.reset();
    pedidos_.reset();
    conn_.reset();
    std::error_code erro;
    std::filesystem::remove_all(pasta_, erro);
  }

  void Escolhe(std::initializer_list<int> sequenciais) {
    LimpaClausulaIn(*conn_, CHAVE_PEDIDOS_IMPRESSAO);
    for (int s : sequenciais) InsereClausulaIn(*conn_, CHAVE_PEDIDOS_IMPRESSAO, Variant(s));
    pedidos_->Close();
    pedidos_->Open();
  }

  // An order of `itens` items of product 101, priced 1,00 to `itens`,00.
  void CriaPedidoLongo(int sequencial, int itens) {
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, DATA_EMISSAO) VALUES (" +
        std::to_string(sequencial) + ", " + std::to_string(6000 + sequencial) +
        ", 1, 120, TO_DATE('16/12/2026', 'DD/MM/YYYY'))");
    for (int i = 1; i <= itens; ++i)
      conn_->ExecSQL(
          "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
          "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (" +
          std::to_string(sequencial * 100 + i) + ", " + std::to_string(sequencial) + ", 101, " +
          std::to_string(i) + ", 'P', " + std::to_string(i) + ")");
  }

  std::shared_ptr<print::RecordingTextPrinterServices> servicos_ =
      std::make_shared<print::RecordingTextPrinterServices>();
  std::filesystem::path pasta_;
  std::unique_ptr<db::Connection> conn_;
  std::unique_ptr<data::Query> pedidos_;
  std::unique_ptr<data::Query> itens_;
};

TEST_F(ImpressaoPedidosTest, DoisPedidosNaPaginaComoNoModelo) {
  Escolhe({1, 2});
  print::TRDprint rd(servicos_);
  ImprimePedidosMatricial(rd, *pedidos_, *itens_, TFormatoPagina::DoisPorPagina, true);
  ASSERT_EQ(servicos_->previewed.size(), 1u);
  EXPECT_TRUE(servicos_->printed.empty());
  EXPECT_EQ(servicos_->previewed[0].titulo, "Impressão de Pedidos");
  EXPECT_TRUE(print::MatchesGolden(servicos_->previewed[0].Text(),
                                   kFonte / "tests/sales/golden/pedidos_dois_por_pagina.txt"));
}

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  for (size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
    linhas.push_back(texto.substr(inicio, fim - inicio));
  return linhas;
}

TEST_F(ImpressaoPedidosTest, ItensAlemDoBlocoSeguemNaPaginaSeguinte) {
  CriaPedidoLongo(10, 18);
  CriaPedidoLongo(11, 19);
  Escolhe({10, 11});
  print::TRDprint rd(servicos_);
  ImprimePedidosMatricial(rd, *pedidos_, *itens_, TFormatoPagina::UmPorPagina, false);
  ASSERT_EQ(servicos_->printed.size(), 1u);
  const print::TextDocument& doc = servicos_->printed[0].document;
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
  print::TRDprint rd(servicos_);
  ImprimePedidosMatricial(rd, *pedidos_, *itens_, TFormatoPagina::DoisPorPagina, false);
  ASSERT_EQ(servicos_->printed.size(), 1u);
  const print::TextDocument& doc = servicos_->printed[0].document;
  ASSERT_EQ(doc.pages.size(), 2u);
  const std::vector<std::string> pagina = Linhas(print::RenderPlainText(doc.pages[1]));
  EXPECT_EQ(pagina[1].substr(0, 12), " PEDIDO 6010");
}

}  // namespace
}  // namespace kapro
