// Peak memory and time of processing a return of N lines (default 20,000 lines of one title,
// then 100,000 and 200,000 lines of a title each; "N" or "Nx1" may be given as arguments): the
// rows stand in the database as an import leaves them, and the return's file (N CNAB 400
// records) beside them. Printed: the resident memory before processing and the peak growth
// while processing, in MiB, the seconds and the lines per second. The kernel's peak mark is reset
// just before processing (clear_refs), so the peak is processing's own.
// Measured, one title (Release, the machine under a load of 43): 20,000 lines in 0.65 to 1.00 s
// (2,000 in 0.11 s), each of the title's rows marked once per run; marked again by every line of
// the title before, 2,000 lines took 9.7 s and 5,000 took 66.6 s.
// Measured (RelWithDebInfo, the machine under heavy load): peak growth 139 MiB at 100,000 lines and
// 153 MiB at 200,000 (SQLite's page cache of up to 64 MiB and the file's bytes kept in the return
// among them); reading every row at once took about 4.3 KiB a line before.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/textfile.h"
#include "tests/collection/base_retorno.h"

namespace {

using namespace kapro;

// VmRSS or VmHWM of this process in KiB.
long Memoria(const char* campo) {
  std::ifstream status("/proc/self/status");
  std::string linha;
  while (std::getline(status, linha))
    if (linha.rfind(campo, 0) == 0) return std::atol(linha.c_str() + std::string(campo).size());
  return -1;
}

int Mede(int linhas, int titulos) {
  teste::BaseRetorno base;
  const double retorno = base.NovoRetorno(40);
  base.PreencheLinhas(retorno, linhas, titulos);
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
  std::printf(
      "%d lines of %d title(s): resident before %.1f MiB, peak growth %.1f MiB, %.2f s, %.0f "
      "lines/s\n",
      linhas, titulos, static_cast<double>(antes) / 1024, static_cast<double>(pico - antes) / 1024,
      segundos, linhas / segundos);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int falhas = 0;
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) {
      const int linhas = std::atoi(argv[i]);
      falhas += Mede(linhas, std::string(argv[i]).ends_with("x1") ? 1 : linhas);
    }
  } else {
    falhas += Mede(20000, 1);
    for (const int linhas : {100000, 200000}) falhas += Mede(linhas, linhas);
  }
  return falhas == 0 ? 0 : 1;
}
