#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/exceptions.h"
#include "host/imprimir_boletos.h"
#include "platform/print/testing/golden.h"
#include "platform/print/testing/recording_services.h"
#include "prints/boletos/boletos.h"
#include "tests/database/database_fixture.h"

namespace kapro::teste {
namespace {

using namespace prints::boletos;
using Layout = void (*)(db::Connection&, data::DataSet&, print::TRDprint&);

std::filesystem::path Golden(const std::string& nome) {
  return std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/prints/golden/boletos" / nome;
}

// The titles of tests/prints/boletos.sql over the callers' data set and their printer component
// (24 lines of 82 columns, 12 cpi), which keeps what it prints.
class Boletos : public ::testing::Test {
 protected:
  Boletos() {
    banco.Executa("tests/prints/boletos.sql");
    rd = std::make_unique<print::TRDprint>(servicos);
    rd->TamanhoQteLinhas = 24;
    rd->TamanhoQteColunas = 82;
    rd->FonteTamanhoPadrao = print::TSize::S12cpp;
  }

  void Imprime(Layout layout, const std::vector<double>& titulos, double primeiro) {
    auto dados = host::DadosBoletos(*conn, titulos, primeiro);
    layout(*conn, *dados, *rd);
  }
  std::string Impresso() const {
    return servicos->printed.empty() ? std::string() : servicos->printed.back().Text();
  }
  // NUMERO_TITULO_BANCO/SITUACAO of a title.
  std::string Titulo(int id) {
    return conn
        ->SelectValue(
            "SELECT NVL(NUMERO_TITULO_BANCO, '-') || '/' || NVL(SITUACAO, '-') "
            "FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
            std::to_string(id))
        .AsString();
  }

  database::testing::BancoCarregado banco{"kapro-boletos"};
  std::unique_ptr<db::Connection>& conn = banco.conn;
  std::shared_ptr<print::RecordingTextPrinterServices> servicos =
      std::make_shared<print::RecordingTextPrinterServices>();
  std::unique_ptr<print::TRDprint> rd;
};

// Each layout's page for the first title (Credinosp and Real with the cooperative's observation
// lines), Bradesco's for all three: the minimum value's fee on the 50,00 title only.
TEST_F(Boletos, GoldenPages) {
  struct Caso {
    Layout layout;
    std::vector<double> titulos;
    const char* golden;
  };
  const Caso casos[] = {
      {ImprimeBoletosBradesco, {9001, 9002, 9003}, "bradesco_9001_9003.txt"},
      {ImprimeBoletosBancoDoBrasil, {9001}, "banco_do_brasil_9001.txt"},
      {ImprimeBoletosCredinosp, {9001}, "credinosp_9001.txt"},
      {ImprimeBoletosReal, {9001}, "real_9001.txt"},
      {ImprimeBoletoFerlux, {9001}, "ferlux_9001.txt"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.golden);
    servicos->printed.clear();
    Imprime(c.layout, c.titulos, 1000);
    ASSERT_EQ(servicos->printed.size(), 1u);
    EXPECT_TRUE(print::MatchesGolden(Impresso(), Golden(c.golden)));
  }
  // Credinosp leaves its 8 lines per inch on the component: the pages after it keep them.
  EXPECT_EQ(rd->TamanhoQteLPP, print::TLinha::Oito);
}

// Under "metodo_c" (any case) the stored daily interest is a percentage of the value: 9001's
// 0,41 % of 1.234,50 is R$ 5,06 a day on both layouts that print it.
TEST_F(Boletos, InterestOfADayUnderMetodoC) {
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MORA = 'metodo_c'");
  const std::pair<Layout, const char*> casos[] = {
      {ImprimeBoletosBancoDoBrasil, "Permanencia por dia: R$ 5,06"},
      {ImprimeBoletosBradesco, "R$ 5,06"},
  };
  for (const auto& [layout, texto] : casos) {
    servicos->printed.clear();
    Imprime(layout, {9001}, 1000);
    ASSERT_EQ(servicos->printed.size(), 1u);
    EXPECT_NE(Impresso().find(texto), std::string::npos) << Impresso();
    EXPECT_EQ(Impresso().find("R$ 0,41"), std::string::npos) << Impresso();
  }
}

// The series from the typed first number, stored once the set-up is confirmed; a cancelled
// set-up prints and numbers nothing; the same titles may print again on their own numbers.
TEST_F(Boletos, NumberingAfterTheSetUp) {
  servicos->setupAnswers.push_back(std::nullopt);
  Imprime(ImprimeBoletosBradesco, {9001, 9002, 9003}, 1000);
  EXPECT_EQ(servicos->setupCalls, 1);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_FALSE(rd->Aberto());
  EXPECT_EQ(Titulo(9001), "-/-");

  Imprime(ImprimeBoletosBradesco, {9001, 9002, 9003}, 1000);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(servicos->printed[0].document.pages.size(), 3u);
  EXPECT_EQ(Titulo(9001), "1000/I");
  EXPECT_EQ(Titulo(9002), "1001/I");
  EXPECT_EQ(Titulo(9003), "1002/I");

  Imprime(ImprimeBoletoFerlux, {9001, 9002, 9003}, 1000);
  EXPECT_EQ(servicos->printed.size(), 2u);
  EXPECT_EQ(Titulo(9003), "1002/I");
}

// A series that reaches a number another title of the bank holds prints nothing; so does a data
// set without a column the layout reads.
TEST_F(Boletos, Refusals) {
  try {
    Imprime(ImprimeBoletosBancoDoBrasil, {9001, 9002, 9003}, 1999);
    FAIL() << "a number in use was accepted";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "O número de boleto 2001 já foi dado a outro título deste banco. Informe outro "
                 "número inicial!");
  }
  EXPECT_EQ(servicos->setupCalls, 0);
  EXPECT_EQ(Titulo(9001), "-/-");

  data::Query sem(conn.get());
  sem.SQL.SetText(
      "SELECT 1000 NUMERO_PRIMEIRO_BOLETO, SEQUENCIAL_TITULO_RECEBER, DATA_VENCIMENTO "
      "FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 9001");
  EXPECT_THROW(ImprimeBoletoFerlux(*conn, sem, *rd), Exception);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_EQ(Titulo(9001), "-/-");
}

// Without a cooperative code the observation lines stay empty.
TEST_F(Boletos, ObservationLinesNeedTheCooperativeCode) {
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_COOPERATIVA = 0");
  Imprime(ImprimeBoletosReal, {9001}, 1000);
  const auto linhas = print::Linhas(Impresso());
  ASSERT_GE(linhas.size(), 13u);
  EXPECT_EQ(linhas[11], "");
  EXPECT_EQ(linhas[12], "");
}

}  // namespace
}  // namespace kapro::teste
