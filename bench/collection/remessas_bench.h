#pragma once
// The remittances the collection benches generate: registrations of titles of the Sicoob account
// (756, account 10 of the collection fixture), spread over consecutive remittances.
// KAPRO_BENCH_INSTRUCOES sets a smaller count for profiling runs.
#include <cstdlib>
#include <string>

#include "database/loader.h"
#include "platform/db/connection.h"

namespace kapro::bench {

// The folder of a bench's database and files, under the temporary folder, removed at its end.
inline constexpr const char* kPasta = "kapro-bench-cobranca";

inline int Instrucoes() {
  const char* valor = std::getenv("KAPRO_BENCH_INSTRUCOES");
  const int n = valor ? std::atoi(valor) : 0;
  return n > 0 ? n : 100000;
}

// `instrucoes` titles, each registered in remittance primeira + i % remessas; the server's
// statistics refreshed after the load.
inline void PreencheRemessas(db::Connection& conn, int instrucoes, int primeira, int remessas) {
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
  for (int i = 0; i < instrucoes; ++i) {
    const long long seq = 100000 + i;
    titulo->SetParam("SEQ", Variant(seq));
    titulo->SetParam("CLIENTE", Variant(100 + i % 2));
    titulo->SetParam("NUMERO", Variant(std::to_string(seq) + "/01"));
    titulo->SetParam("NN", Variant(std::to_string(i + 1)));
    titulo->SetParam("VALOR", Variant(100.0 + i % 997));
    titulo->Execute();
    instrucao->SetParam("SEQ", Variant(seq));
    instrucao->SetParam("REMESSA", Variant(primeira + i % remessas));
    instrucao->Execute();
  }
  for (int r = primeira; r < primeira + remessas; ++r) {
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) VALUES (:R, 1, 756, 10, SYSDATE, :R)",
        {Variant(r)});
  }
  tx.Commit();
  database::RefreshStatistics(conn);
}

}  // namespace kapro::bench
