// erp-host importar-xml DB FILE... --categoria N [--fechar] [--user NAME]
#include <filesystem>
#include <iostream>
#include <vector>

#include "core/format.h"
#include "core/kapro_util.h"
#include "host/commands.h"
#include "host/library.h"

namespace kapro::host {

// Parses the command's arguments, checks each XML path, then hands the files one by one to the
// Ex_Host_ImportaXml export of the loaded library. Argument errors throw UsageError before the
// library is asked for. The first positional is the database and the rest are files. A file that
// fails doesn't stop the ones after it, but makes the exit code 1.
int ImportarXml(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CallOptions o;
  std::vector<std::string> positional;
  double categoria = 0;
  bool fechar = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
      // Moves k past the value, so the loop doesn't read it again as an option or a file.
      return args[++k];
    };
    if (a == "--categoria") {
      if (!TryStrToFloat(value(), categoria) || categoria <= 0)
        throw UsageError(
            "--categoria recebe o SEQUENCIAL_CATEGORIA_ENTRADA da categoria de entrada");
    } else if (a == "--fechar") {
      fechar = true;
    } else if (a == "--user") {
      o.session.user = value();
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError("opção desconhecida para importar-xml: " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() < 2) throw UsageError("importar-xml recebe DB ARQUIVO...");
  std::vector<std::string> arquivos;
  for (size_t i = 1; i < positional.size(); ++i) {
    if (!std::filesystem::is_regular_file(positional[i]))
      throw UsageError("arquivo XML não encontrado: " + positional[i]);
    // Made absolute so that the path no longer depends on the working directory when the import
    // runs.
    arquivos.push_back(std::filesystem::absolute(positional[i]).string());
  }
  SemTela(o, positional[0], "Vendrix");
  using LinhaFn = void (*)(const char*, void*);
  using ImportaFn = int (*)(const char*, double, bool, LinhaFn, void*);
  return NaBiblioteca(o, [&](const HostLibrary& library) -> Corpo {
    const auto importa = library.FindAs<ImportaFn>("Ex_Host_ImportaXml");
    if (!importa) throw UsageError(library.Path() + " não exporta Ex_Host_ImportaXml");
    // `importa` is copied because it is a local of the outer lambda, gone once that returns; the
    // references reach into ImportarXml's own frame.
    return [&, importa] {
      int falhas = 0;
      for (const std::string& arquivo : arquivos) {
        std::vector<std::string> linhas;
        const int resultado = importa(
            arquivo.c_str(), categoria, fechar,
            [](const char* linha, void* destino) {
              // A lambda without captures converts to the plain function pointer the export takes,
              // so the vector travels through the void* argument.
              static_cast<std::vector<std::string>*>(destino)->push_back(linha);
            },
            &linhas);
        out << "arquivo\t" << arquivo << "\n";
        for (size_t i = 0; i < linhas.size(); ++i) {
          // With a nonzero result only the last line goes to `err`: of three lines, the first two
          // still go to `out`.
          const bool recusa = resultado != 0 && i + 1 == linhas.size();
          (recusa ? err : out) << (recusa ? "erp-host: " : "") << QuebrasDeLinha(linhas[i]) << "\n";
        }
        if (resultado != 0) ++falhas;
      }
      return falhas == 0 ? 0 : 1;
    };
  });
}

}  // namespace kapro::host
