// A payment run of 100,000 payments end to end (checks, queries, file, file checker, run
// marked sent) with the generic CNAB 240 writer; target at least 50,000 payments per second.
// Then the bank's answer to that file read back by the generic CNAB 240 return reader; target
// at least 200,000 return lines per second. A CNAB 240 batch numbers its records in 5 digits,
// so the credits go in three batches (by purpose) and the boletos, bills and taxes in their
// own. KAPRO_BENCH_PAGAMENTOS sets a smaller count for profiling runs.
// Measured on the 15-core machine under load from other builds (Release, built in its own
// folder). Earlier, at load average 14 to 23: about 50,000/s to 71,000/s payments (1.4 s to
// 2.0 s for the run) and about 300,000 to 420,000 return lines per second. When the view summed
// the run's items again for every payment, the run grew with the square of its payments
// (8,000 payments took 10.5 s). With the run's total and count computed once by the file's
// query, at load average 12 to 31: 8,000 payments in 0.40 s, 25,000 in 1.0 s, 50,000 in 2.3 s,
// 100,000 in 3.4 s to 5.7 s (17,500/s to 29,700/s), runs alternated with a build whose query
// reads no totals at all measuring the same (20,900/s and 22,300/s against 19,900/s twice); the
// return reader, unchanged, read 127,000 to 155,000 lines per second in the same sessions.
// Where the run's time goes: SQLite's walk of the payments' view with its sort by batch (about
// two thirds), the records (nearly a third), writing the file and reading it back for the
// checker.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/textfile.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"
#include "payments/remittance/form_envio.h"
#include "payments/returns/retorno_pagamento.h"
#include "tests/payments/base_pagamentos.h"

namespace {

using namespace kapro;

int Pagamentos() {
  const char* valor = std::getenv("KAPRO_BENCH_PAGAMENTOS");
  const int n = valor ? std::atoi(valor) : 0;
  return n > 0 ? n : 100000;
}

const int kPagamentos = Pagamentos();

// Run 700 of the fixture with kPagamentos payments: 60% credits (purposes 01 to 03), 20%
// boletos, 10% bills, 10% DARF.
void PreencheRun(db::Connection& conn) {
  db::Transaction tx(conn);
  conn.ExecSQL("DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO");
  conn.ExecSQL("DELETE FROM KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA");
  auto titulo = conn.Prepare(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, TIPO_DOCUMENTO, DATA_VENCIMENTO, VALOR_TITULO, "
      "VALOR_MORA) VALUES (:SEQ, 801, 801, :NUMERO, '02', TO_DATE('20/03/2025', 'DD/MM/YYYY'), "
      ":VALOR, 1.5)");
  auto modalidade = conn.Prepare(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
      "SEQUENCIAL_TITULO_PAGAR, MODALIDADE_PAGAMENTO, FINALIDADE_DOC, CODIGO_COMPENSACAO, "
      "COMP_TIPO_SERVICO, CODIGO_BANCO_FORNECEDOR, CODIGO_AGENCIA_FORNECEDOR, "
      "DIGITO_AGENCIA_FORNECEDOR, CONTA_CORRENTE, DIGITO_CONTA_CORRENTE, DIGITO_CODIGO_BARRA, "
      "FATOR_VENCIMENTO, VALOR_DOCUMENTO, CAMPO_LIVRE, CODIGO_INDICE, NOSSO_NUMERO, "
      "CODIGO_BARRA_BOLETO, DATA_VENCIMENTO_BOLETO, NOME_CONTRIBUINTE, CODIGO_RECEITA_TRIBUTO, "
      "TIPO_CONTRIBUINTE, ID_CONTRIBUINTE, EXERCICIO, NUMERO_REFERENCIA_TRIBUTO) "
      "VALUES (:SEQ, :SEQ, :MODALIDADE, :FINALIDADE, '000', '01', '341', '4321', '9', :CONTA, "
      "'8', '7', '1026', :VALOR, '1090000123456789012345678', '09', :NOSSO, "
      "'82690000001234500971234567890123456789012345', TO_DATE('20/03/2025', 'DD/MM/YYYY'), "
      "'Frigorífico Açaí Ltda', '0561', '02', '12.345.678/0001-95', '28022025', '12345')");
  auto item = conn.Prepare(
      "INSERT INTO KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, "
      "SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
      "VALOR_PAGAMENTO) VALUES (:SEQ, 700, :SEQ, :SEQ, :VALOR)");
  for (int i = 0; i < kPagamentos; ++i) {
    const int seq = 10000 + i;
    const double valor = 100 + (i % 997) + 0.25;
    const int tipo = i % 10;
    const char* forma = tipo < 6 ? "01" : tipo < 8 ? "31" : tipo == 8 ? "11" : "16";
    const std::string finalidade = tipo < 6 ? "0" + std::to_string(1 + i % 3) : "";
    titulo->SetParam("SEQ", seq);
    titulo->SetParam("NUMERO", "NF-" + std::to_string(seq));
    titulo->SetParam("VALOR", valor);
    titulo->Execute();
    modalidade->SetParam("SEQ", seq);
    modalidade->SetParam("MODALIDADE", forma);
    modalidade->SetParam("FINALIDADE", finalidade);
    modalidade->SetParam("CONTA", std::to_string(100000 + i));
    modalidade->SetParam("VALOR", valor);
    modalidade->SetParam("NOSSO", std::to_string(seq));
    modalidade->Execute();
    item->SetParam("SEQ", seq);
    item->SetParam("VALOR", valor);
    item->Execute();
  }
  tx.Commit();
}

// Writes the run's file into `pasta`; its path.
std::string Gera(teste::BasePagamentos& base, const std::filesystem::path& pasta) {
  EnvioPagamento envio = CarregaEnvioPagamento(*base.Conn, 700);
  (*envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = pasta.string();
  std::vector<std::string> mensagens;
  SenhaPagamento senha = SenhaConfirmada(mensagens);
  EnvioPagamento* formulario = &envio;
  ChamaEscritorPagamento(&formulario, &senha, GeraPagamentoEletronicoCNAB240);
  if (senha.Falha) std::rethrow_exception(senha.Falha);
  return senha.ArquivoGerado;
}

void BM_PagamentoCNAB240(benchmark::State& state) {
  teste::BasePagamentos base;
  PreencheRun(*base.Conn);
  int64_t pagamentos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(base.Saida);
    std::filesystem::create_directories(base.Saida);
    state.ResumeTiming();
    benchmark::DoNotOptimize(Gera(base, base.Saida));
    pagamentos += kPagamentos;
  }
  state.counters["pagamentos/s"] =
      benchmark::Counter(static_cast<double>(pagamentos), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PagamentoCNAB240)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RetornoCNAB240(benchmark::State& state) {
  teste::BasePagamentos base;
  PreencheRun(*base.Conn);
  // The bank's answer to the run's file: a return code, every payment confirmed.
  std::vector<std::string> linhas = ReadAnsiLines(Gera(base, base.Saida));
  std::string bytes;
  for (std::string& l : linhas) {
    if (l[7] == '0') l[142] = '2';
    if (l[7] == '3') {
      l.replace(230, 2, "00");
      if (l[13] == 'A') l.replace(154, 23, "10032025" + l.substr(119, 15));
    }
    bytes += l + "\r\n";
  }
  ProcessarRetornoForm form;
  form.EditArquivo = (base.Pasta / "retorno.ret").string();
  WriteFileBytes(form.EditArquivo, bytes);
  int64_t lidas = 0;
  for (auto _ : state) {
    ProcessarRetornoCNAB240(*base.Conn, form);
    if (form.DadosRetorno.size() != static_cast<size_t>(kPagamentos))
      state.SkipWithError("rows missing");
    lidas += static_cast<int64_t>(linhas.size());
  }
  state.counters["linhas/s"] =
      benchmark::Counter(static_cast<double>(lidas), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RetornoCNAB240)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
