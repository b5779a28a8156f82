// Generating 100,000 title instructions end to end (queries and files) with the CNAB 240
// writer; target at least 50,000 instructions per second. A CNAB 240 lot numbers its records
// in 5 digits (at most 33,333 titles), so the instructions go in four remittances of 25,000.
// KAPRO_BENCH_INSTRUCOES sets a smaller count for profiling runs.
// Measured on the 15-core machine under light load (RelWithDebInfo): about 40,500/s to 42,000/s
// (24-25 us per instruction; ~1,000/s of noise between runs), from 10,900/s before the query and
// the SQL functions were reworked, 20,300/s when the writer query computed all of its 187 columns
// and kept every row, 26,900/s with the 59 declared columns, a forward-only walk and the
// homologation check's own query. Then: the CNAB 240 writer adds its lot totals up itself, so its
// query no longer builds the line numbers and totals (L, TOT) and walks the instructions' joins
// once (32,000/s); it reads its fields by position found once (33,400/s); the invoice join,
// unused by the writer, is left out (35,300/s); the three segments are filled again for each
// title instead of built anew (36,900/s on the last runs); the payer's billing-address test is a
// base value with SQLite's own TRIM instead of three calls of ours in each address column
// (38,400/s). The last steps, each in runs alternated with the build before it: the homologation
// check finds the account and species changes by a forward walk of three narrow columns instead
// of a LAG window over them (38,300/s to 39,400/s); names are upper-cased and folded in one pass
// (39,600/s to 40,600/s); only rebate instructions call POSSUE_INSTRUCAO_REMESSA (40,800/s to
// 41,400/s); one walk finds whether any instruction may stop the two pre-checks, which run only
// then (41,300/s to 42,200/s). Where the time goes now: the writer query's rows (SQLite's joins
// and steps ~9 us with ~11 index lookups per row, our SQL functions ~2 us, TO_CHAR the most,
// reading the rows into values ~1.7 us), the CNAB 240 writer (~6 us: records ~2.5, upper case
// and accent folding of names ~0.8), the homologation check's narrow walk (~2 us: the
// instructions' inner joins, which filter the rows, walked a second time) and the pre-check walk
// (~0.3 us). Tried without a gain beyond the noise: moving the remaining one-branch DECODEs on
// the CobreBemX flag to a value of K; the city of the payer's postal code through a scalar
// subquery, so that the narrow walk leaves the postal-code join out; a 64 MB SQLite page cache.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/rotina_cnab240.h"

namespace {

using namespace kapro;

constexpr int kRemessas = 4;

int Instrucoes() {
  const char* valor = std::getenv("KAPRO_BENCH_INSTRUCOES");
  const int n = valor ? std::atoi(valor) : 0;
  return n > 0 ? n : 100000;
}

const int kInstrucoes = Instrucoes();

void PreencheRemessa(db::Connection& conn) {
  db::Transaction tx(conn);
  auto titulo = conn.Prepare(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
      "SEQUENCIAL_CONTA_CORRENTE, NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
      "MORA_DIARIA, MULTA) VALUES (:SEQ, 1, :CLIENTE, :NUMERO, 'DM', 1, 756, 10, :NN, "
      "TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('31/01/2027', 'DD/MM/YYYY'), :VALOR, 0.5, 2)");
  auto instrucao = conn.Prepare(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (:SEQ, :REMESSA, 1, "
      ":SEQ, SYSDATE)");
  for (int i = 0; i < kInstrucoes; ++i) {
    const long long seq = 100000 + i;
    titulo->SetParam("SEQ", Variant(seq));
    titulo->SetParam("CLIENTE", Variant(100 + i % 2));
    titulo->SetParam("NUMERO", Variant(std::to_string(seq) + "/01"));
    titulo->SetParam("NN", Variant(std::to_string(i + 1)));
    titulo->SetParam("VALOR", Variant(100.0 + i % 997));
    titulo->Execute();
    instrucao->SetParam("SEQ", Variant(seq));
    instrucao->SetParam("REMESSA", Variant(100 + i % kRemessas));
    instrucao->Execute();
  }
  for (int r = 100; r < 100 + kRemessas; ++r) {
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) VALUES (:R, 1, 756, 10, SYSDATE, :R)",
        {Variant(r)});
  }
  tx.Commit();
}

RotinaRemessa Exportadas(std::string_view nome) {
  return nome == "ex_gera_remessa_cobranca_cnab240" ? teste::RotinaCnab240 : nullptr;
}

void BM_RemessaCnab240(benchmark::State& state) {
  teste::BaseCobranca base;
  PreencheRemessa(*base.Conn);
  OpcoesGeracao opcoes;
  opcoes.Pasta = base.Saida;
  opcoes.Resolvedor = Exportadas;
  for (auto _ : state) {
    for (int remessa = 100; remessa < 100 + kRemessas; ++remessa) {
      const ResultadoGeracao r = GeraArquivoRemessa(*base.Conn, remessa, opcoes);
      if (!r.Gerada) state.SkipWithError("remittance not generated");
    }
    state.PauseTiming();
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL");
    state.ResumeTiming();
  }
  state.counters["instructions/s"] =
      benchmark::Counter(static_cast<double>(kInstrucoes) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RemessaCnab240)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
