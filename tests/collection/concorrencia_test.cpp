// Two desks on one database at once, each on a connection of its own (on SQLite the same file,
// on the server the same database).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

#include "boleto/issuing/nosso_numero.h"
#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "database/loader.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/rotina_cnab240.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

class Concorrencia : public ::testing::Test {
 protected:
  std::unique_ptr<db::Connection> Mesa() {
    db::ConnectParams params;
    params.Database = base.Alvo;
    params.BusyTimeoutMs = 20000;
    return database::OpenDatabase(params);
  }

  teste::BaseCobranca base;
};

TEST_F(Concorrencia, NossoNumerosReservedAtOnceAreNeverShared) {
  constexpr int kVezes = 40;
  std::vector<std::string> numeros[2];
  std::vector<std::thread> mesas;
  for (int m = 0; m < 2; ++m) {
    mesas.emplace_back([&, m] {
      auto conn = Mesa();
      const double titulo = 1001 + m;  // two titles of the same bank: one counter
      for (int k = 0; k < kVezes; ++k) {
        conn->ExecSQL(
            "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '.' "
            "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
            {Variant(titulo)});
        numeros[m].push_back(GeraNossoNumero(*conn, titulo));
      }
    });
  }
  for (std::thread& t : mesas) t.join();
  std::set<std::string> todos(numeros[0].begin(), numeros[0].end());
  todos.insert(numeros[1].begin(), numeros[1].end());
  EXPECT_EQ(todos.size(), static_cast<size_t>(2 * kVezes)) << "a number was given twice";
}

// Both desks pass the check of the stamp before either writes: the stamp claims the remittance
// again in the transaction that writes the file, so only one desk writes it and the other is
// told why.
TEST_F(Concorrencia, ARemittanceGeneratedAtOnceByTwoDesksIsWrittenOnce) {
  ResultadoGeracao resultados[2];
  std::vector<std::thread> mesas;
  for (int m = 0; m < 2; ++m) {
    mesas.emplace_back([&, m] {
      auto conn = Mesa();
      OpcoesGeracao opcoes;
      opcoes.Pasta = base.Saida / std::to_string(m);
      fs::create_directories(opcoes.Pasta);
      opcoes.Resolvedor = [](std::string_view) -> RotinaRemessa { return teste::RotinaCnab240; };
      resultados[m] = GeraArquivoRemessa(*conn, 2, opcoes);
    });
  }
  for (std::thread& t : mesas) t.join();
  EXPECT_EQ(resultados[0].Gerada + resultados[1].Gerada, 1) << "the instructions went twice";
  int arquivos = 0;
  for (const auto& entrada : fs::recursive_directory_iterator(base.Saida))
    arquivos += entrada.is_regular_file();
  EXPECT_EQ(arquivos, 1);
  const auto& perdedora = resultados[resultados[0].Gerada ? 1 : 0];
  ASSERT_FALSE(perdedora.Mensagens.empty());
  EXPECT_NE(perdedora.Mensagens.back().find("gerada"), std::string::npos);
}

}  // namespace
}  // namespace kapro
