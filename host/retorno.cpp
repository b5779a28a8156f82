// erp-host retorno DB FILE --conta SEQUENCIAL_CONTA_CORRENTE [--processar]
//   [--excluir-nao-localizados] [--user NAME]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

#include "core/format.h"
#include "core/kapro_util.h"
#include "host/commands.h"
#include "host/library.h"

namespace kapro::host {

// Validates the arguments and the file first, then has Bancora's export import the return file.
// The lines the export reports are collected and printed once its result is known: to `out` for 0,
// to `err` otherwise.
int Retorno(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CallOptions o;
  std::vector<std::string> positional;
  // 0 stands for "not given": --conta accepts only numbers above 0, so the test after the loop can
  // tell that the option is missing.
  double conta = 0;
  bool processar = false, excluir = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Steps over the value as it reads it, so the loop does not take it for a positional argument.
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
      return args[++k];
    };
    if (a == "--conta") {
      if (!TryStrToFloat(value(), conta) || conta <= 0)
        throw UsageError("--conta recebe o SEQUENCIAL_CONTA_CORRENTE da conta (um número)");
    } else if (a == "--processar") {
      processar = true;
    } else if (a == "--excluir-nao-localizados") {
      excluir = true;
    } else if (a == "--user") {
      o.session.user = value();
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError("opção desconhecida para retorno: " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2 || conta <= 0)
    throw UsageError("retorno recebe DB ARQUIVO --conta SEQUENCIAL_CONTA_CORRENTE");
  // The export gets the absolute path, while the error below quotes the path as the user typed it.
  const std::string arquivo = std::filesystem::absolute(positional[1]).string();
  // Also refuses a folder, which an existence test alone would let through.
  if (!std::filesystem::is_regular_file(arquivo))
    throw UsageError("Arquivo de retorno não encontrado: " + positional[1]);
  SemTela(o, positional[0], "Bancora");

  using LinhaFn = void (*)(const char*, void*);
  using ProgressoFn = void (*)(size_t, size_t, void*);
  using ImportaFn = int (*)(double, const char*, bool, bool, LinhaFn, void*, ProgressoFn);
  // The lines read, on a terminal only: a file or a pipe gets the result alone.
  const ProgressoFn escreve = [](size_t lidas, size_t total, void*) {
    // The carriage return rewrites the same terminal line, and the line break comes only with the
    // last count: 50 of 200 leaves the cursor on the line, 200 of 200 ends it.
    std::fprintf(stderr, "\r%zu de %zu linhas%s", lidas, total, lidas == total ? "\n" : "");
    std::fflush(stderr);
  };
  // A null pointer tells the export that no progress is wanted. The test is on stderr because that
  // is where the count is written, so redirecting stdout alone keeps it.
  const ProgressoFn progresso = isatty(STDERR_FILENO) ? escreve : nullptr;
  return NaBiblioteca(o, [&](const HostLibrary& library) -> Corpo {
    const auto importa = library.FindAs<ImportaFn>("Ex_Host_ImportaRetorno");
    if (!importa) throw UsageError(library.Path() + " não exporta Ex_Host_ImportaRetorno");
    // `importa` is copied since the outer lambda's frame is gone when the body runs; `conta`,
    // `arquivo` and the two switches are still alive in Retorno.
    return [&, importa] {
      std::vector<std::string> linhas;
      const int resultado = importa(
          conta, arquivo.c_str(), processar, excluir,
          [](const char* linha, void* destino) {
            static_cast<std::vector<std::string>*>(destino)->push_back(linha);
          },
          &linhas, progresso);
      for (const std::string& l : linhas) (resultado == 0 ? out : err) << QuebrasDeLinha(l) << "\n";
      return resultado == 0 ? 0 : 1;
    };
  });
}

}  // namespace kapro::host
