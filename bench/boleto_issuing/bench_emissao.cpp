// Issuing boletos for 20,000 titles of five banks through the issuing worker: the nosso-número
// reservation (one short transaction per title), the fresh model, the bar code and digitable
// line, and the stored boleto (one transaction per title); no PDF, no e-mail. Target at least
// 10,000 titles per second. KAPRO_BENCH_TITULOS sets another count.
// Measured on the 15-core machine under a load of about 16 (Release): 15,000 to 18,700
// titles/s (about 55 us of processor time a title), from 870/s when each title had its own
// reservation and storing transactions (each commit waits for the disk). Steps: batches of 500
// titles (6,500/s); the title query without DISTINCT and the fields found once per run
// (10,200/s); the range warning from the reservation (12,000/s); the numberings counted in
// memory during the batch's reservation and no savepoint per title (about 16,000/s).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "database/loader.h"
#include "framework/db/clausula_in.h"

namespace {

using namespace kapro;

int Titulos() {
  const char* valor = std::getenv("KAPRO_BENCH_TITULOS");
  const int n = valor ? std::atoi(valor) : 0;
  return n > 0 ? n : 20000;
}

// The demo boleto accounts (database/demo/demo_boletos.sql): bank, account and species.
struct Conta {
  int banco, conta, especie;
};
constexpr Conta kContas[] = {
    {1, 3001, 3001}, {237, 3002, 3002}, {33, 9001, 9002}, {756, 3004, 3004}, {104, 3005, 3005}};

void Emissao(benchmark::State& state) {
  static int argc = 1;
  static char nome[] = "bench_boleto_issuing";
  static char* argv[] = {nome, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  const int n = Titulos();
  for (auto _ : state) {
    state.PauseTiming();
    const auto pasta = std::filesystem::temp_directory_path() /
                       ("kapro-bench-emissao-" + std::to_string(getpid()));
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    const std::string arquivo = (pasta / "base.db").string();
    database::CreateOptions opcoes;
    opcoes.DemoPassword = "demo";
    database::CreateDatabase(arquivo, opcoes);
    db::ConnectParams p;
    p.Database = arquivo;
    auto conn = database::OpenDatabase(p);
    {
      db::Transaction tx(*conn);
      auto ins = conn->Prepare(
          "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
          "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, MORA_DIARIA, "
          "DESCONTO, DATA_DESCONTO) VALUES (:S, 1, 3001, :N, 'DM', :E, :B, :C, "
          "TO_DATE('01/03/2027', 'DD/MM/YYYY'), TO_DATE('30/04/2027', 'DD/MM/YYYY'), :V, 0.5, 1, "
          "TO_DATE('20/04/2027', 'DD/MM/YYYY'))");
      for (int i = 0; i < n; ++i) {
        const Conta& c = kContas[i % 5];
        ins->SetParam(0, Variant(100000 + i));
        ins->SetParam(1, Variant(std::to_string(100000 + i) + "/01"));
        ins->SetParam(2, Variant(c.especie));
        ins->SetParam(3, Variant(c.banco));
        ins->SetParam(4, Variant(c.conta));
        ins->SetParam(5, Variant(100.0 + i % 997));
        ins->Execute();
        InsereClausulaIn(*conn, 10, Variant(100000 + i));
      }
      tx.Commit();
    }
    TF_eDocImpressaoBoleto f(*conn);
    f.GerarArquivo = false;
    state.ResumeTiming();
    const bool ok = f.GerarBoleto("M", "I", 0, TDateTime{46000}, "", false, false, false);
    state.PauseTiming();
    conn.reset();
    std::filesystem::remove_all(pasta);
    if (!ok) {
      std::string erro = f.MensagemFinal();
      for (const ResultadoTituloBoleto& r : f.Resultados())
        if (!r.Recusa.empty()) {
          erro += " " + r.Recusa;
          break;
        }
      state.SkipWithError(erro.c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.counters["titulos/s"] =
      benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(Emissao)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
