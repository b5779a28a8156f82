// Peak memory of processing a return of N lines (default 100,000 and 200,000; the counts may
// be given as arguments): the rows stand in the database as an import leaves them, each line
// settling its own title, and the return's file (N CNAB 400 records) beside them. Printed: the
// resident memory before processing and the peak growth while processing, in MiB, and the
// lines per second. The kernel's peak mark is reset just before processing (clear_refs), so
// the peak is processing's own.
// Measured (RelWithDebInfo, the machine under heavy load): peak growth 139 MiB at 100,000
// lines and 153 MiB at 200,000 (SQLite's page cache of up to 64 MiB and the file's bytes kept in
// the return among them); reading every row at once took about 4.3 KiB a line before.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/textfile.h"
#include "tests/collection/base_retorno.h"

namespace {

using namespace kapro;

constexpr int kPrimeiroTitulo = 100000;

// VmRSS or VmHWM of this process in KiB.
long Memoria(const char* campo) {
  std::ifstream status("/proc/self/status");
  std::string linha;
  while (std::getline(status, linha))
    if (linha.rfind(campo, 0) == 0) return std::atol(linha.c_str() + std::string(campo).size());
  return -1;
}

void Preenche(teste::BaseRetorno& base, double retorno, int linhas) {
  db::Connection& conn = *base.Conn;
  db::Transaction tx(conn);
  auto titulo = conn.Prepare(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
      "NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, CODIGO_EMPRESA_LOCAL) "
      "VALUES (:SEQ, 1, 100, :NUMERO, 'DM', 237, 40, :NN, TO_DATE('01/12/2026', 'DD/MM/YYYY'), "
      "TO_DATE('31/12/2026', 'DD/MM/YYYY'), 150.25, 1)");
  auto linha = conn.Prepare(
      "INSERT INTO KAPRO_FIN.ARQUIVO_RETORNO (ID_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO, "
      "CODIGO_EMPRESA, LINHA, SEU_NUMERO, NOSSO_NUMERO, SEQUENCIAL_TITULO_RECEBER, "
      "SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_CONTA_ORIGINAL, CARTEIRA_BANCO, CODIGO_OCORRENCIA, "
      "DESCRICAO_OCORRENCIA, MOTIVO_REJEICAO, DATA_MOVIMENTO, DATA_CREDITO, DATA_VENCIMENTO, "
      "VALOR_PAGO, VALOR_BRUTO, VALOR_TITULO, VALOR_ABERTO, CODIGO_TIPO_BAIXA, CODIGO_HISTORICO, "
      "CODIGO_ESPECIE_MOVIMENTO, NUMERO_TITULO, VALOR_LIQUIDAR_RETORNO, EXECUTA_RET_INSTRUCAO, "
      "EXECUTA_MOV_BANCARIO) VALUES (KAPRO_FIN.SQ_ARQUIVO_RETORNO.NEXTVAL, :R, 1, :LINHA, :SEU, "
      ":NN, :SEQ, 40, 40, 9, 6, 'Liquidação', '00 - Ocorrência aceita', "
      "TO_DATE('28/12/2026', 'DD/MM/YYYY'), TO_DATE('30/12/2026', 'DD/MM/YYYY'), "
      "TO_DATE('31/12/2026', 'DD/MM/YYYY'), 150.25, 150.25, 150.25, 150.25, 1, 1, 'CRE', :NUMERO, "
      "'P', 1, 1)");
  std::string arquivo;
  for (int i = 0; i < linhas; ++i) {
    const int seq = kPrimeiroTitulo + i;
    titulo->SetParam("SEQ", Variant(seq));
    titulo->SetParam("NUMERO", Variant(std::to_string(i) + "/01"));
    titulo->SetParam("NN", Variant(std::to_string(80000000 + i)));
    titulo->Execute();
    linha->SetParam("R", Variant(static_cast<int64_t>(retorno)));
    linha->SetParam("LINHA", Variant(i + 2));
    linha->SetParam("SEU", Variant(teste::Zeros(40, 10) + teste::Zeros(seq, 15)));
    linha->SetParam("NN", Variant(teste::Zeros(80000000 + i, 11)));
    linha->SetParam("SEQ", Variant(seq));
    linha->SetParam("NUMERO", Variant(std::to_string(i) + "/01"));
    linha->Execute();
    arquivo += teste::Registro(400, {{1, "1"}, {395, teste::Zeros(i + 2, 6)}}) + "\r\n";
  }
  const std::filesystem::path caminho = base.Pasta / "CB301226.RET";
  WriteFileBytes(caminho, arquivo);
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.LOG_RETORNO (ID_LOG_RETORNO, SEQUENCIAL_RETORNO, DATA, EXCLUIDO, "
      "ARQUIVO, ESTRUTURA, REGISTROS, IMPORTADOS, REJEITADOS, PROCESSADO) VALUES "
      "(KAPRO_FIN.SQ_LOG_RETORNO.NEXTVAL, :R, SYSDATE, 0, :A, 'OK', :N, 0, 0, 0)",
      {Variant(static_cast<int64_t>(retorno)), Variant(caminho.string()), Variant(linhas)});
  tx.Commit();
}

int Mede(int linhas) {
  teste::BaseRetorno base;
  const double retorno = base.NovoRetorno(40);
  Preenche(base, retorno, linhas);
  {
    std::ofstream limpa("/proc/self/clear_refs");
    limpa << "5";
  }
  const long antes = Memoria("VmRSS:");
  const auto inicio = std::chrono::steady_clock::now();
  const ResultadoProcessamento p = base.Processa(retorno);
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  const long pico = Memoria("VmHWM:");
  if (p.Postados != linhas) {
    std::fprintf(stderr, "%d lines: %d posted: %s\n", linhas, p.Postados,
                 base.Mensagens.empty() ? "" : base.Mensagens.back().c_str());
    return 1;
  }
  std::printf("%d lines: resident before %.1f MiB, peak growth %.1f MiB, %.0f lines/s\n", linhas,
              static_cast<double>(antes) / 1024, static_cast<double>(pico - antes) / 1024,
              linhas / segundos);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int falhas = 0;
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) falhas += Mede(std::atoi(argv[i]));
  } else {
    for (const int linhas : {100000, 200000}) falhas += Mede(linhas);
  }
  return falhas == 0 ? 0 : 1;
}
