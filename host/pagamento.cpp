// erp-host pagamento and retorno-pagamento: Finarel's payment files without a display.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>

#include "core/format.h"
#include "core/kapro_util.h"
#include "host/commands.h"
#include "host/database.h"
#include "host/library.h"

namespace kapro::host {

namespace {

using LinhaFn = void (*)(const char*, void*);

// DB and one more positional argument, with the options `valores` names (each takes a value).
struct Linha {
  // The database comes first, then the command's own argument; the callers check the count.
  std::vector<std::string> posicionais;
  // Keyed by the option as typed, dashes included, such as "--dir".
  std::map<std::string, std::string> opcoes;
};

// Splits the arguments into positionals and options. Names must match exactly, so "--dir=x" is
// refused as unknown; the value is the next argument whatever it looks like, and a repeated option
// keeps its last value.
Linha Analisa(const std::vector<std::string>& args, const std::string& comando,
              std::initializer_list<const char*> valores) {
  Linha l;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (a.rfind("--", 0) != 0) {
      l.posicionais.push_back(a);
      continue;
    }
    if (std::find_if(valores.begin(), valores.end(), [&](const char* v) { return a == v; }) ==
        valores.end())
      throw UsageError("opção desconhecida para " + comando + ": " + a);
    if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
    l.opcoes[a] = args[++k];
  }
  return l;
}

// Reads the first positional without a check, so callers must validate the count before calling
// it.
CallOptions Finarel(const Linha& l) {
  CallOptions o;
  if (const auto usuario = l.opcoes.find("--user"); usuario != l.opcoes.end())
    o.session.user = usuario->second;
  SemTela(o, l.posicionais[0], "Finarel");
  return o;
}

// Runs the host export `nome` of Finarel through `chama`, which passes it the line sink; the
// lines go to `out` on success (0), to `err` otherwise.
int ExportHost(const CallOptions& o, const char* nome, std::ostream& out, std::ostream& err,
               const std::function<int(void*, LinhaFn, void*)>& chama) {
  // The export is looked up first and called only in the returned body. That body copies `rotina`,
  // a local of the outer lambda, and refers to everything else in the caller's frame.
  return NaBiblioteca(o, [&](const HostLibrary& library) -> Corpo {
    void* rotina = library.Find(nome);
    if (!rotina) throw UsageError(library.Path() + " não exporta " + nome);
    return [&, rotina] {
      // Lines are held back until the export returns, because only its result tells which stream
      // they belong to.
      std::vector<std::string> linhas;
      const int resultado = chama(
          rotina,
          [](const char* linha, void* destino) {
            // Copies the text into a string, so the export may reuse its buffer after each line.
            // The sink has no captures, as it must convert to a plain function pointer; the vector
            // travels through `destino`.
            static_cast<std::vector<std::string>*>(destino)->push_back(linha);
          },
          &linhas);
      for (const std::string& l : linhas)
        (resultado == 0 ? out : err)
            << (resultado == 0 ? "" : "erp-host: ") << QuebrasDeLinha(l) << "\n";
      return resultado == 0 ? 0 : 1;
    };
  });
}

}  // namespace

// erp-host pagamento DB SEQUENCIAL_PAGAMENTO [--dir FOLDER] [--user NAME]
int Pagamento(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Without --dir the export receives an empty folder text. A given folder is made absolute here,
  // so it no longer depends on the working directory when the export runs.
  const Linha l = Analisa(args, "pagamento", {"--dir", "--user"});
  double sequencial = 0;
  if (l.posicionais.size() != 2 || !TryStrToFloat(l.posicionais[1], sequencial))
    throw UsageError("pagamento recebe DB SEQUENCIAL_PAGAMENTO (um número)");
  const auto dir = l.opcoes.find("--dir");
  const std::string pasta =
      dir == l.opcoes.end() ? std::string() : std::filesystem::absolute(dir->second).string();
  using EnviaFn = int (*)(double, const char*, LinhaFn, void*);
  // The routine arrives as an untyped pointer and is cast back to EnviaFn. Nothing checks that
  // signature at run time, so it must change together with the export's.
  return ExportHost(Finarel(l), "Ex_Host_EnviaPagamento", out, err,
                    [&](void* rotina, LinhaFn linha, void* contexto) {
                      return reinterpret_cast<EnviaFn>(rotina)(sequencial, pasta.c_str(), linha,
                                                               contexto);
                    });
}

// erp-host retorno-pagamento DB FILE --banco CODE [--user NAME]
int RetornoPagamento(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Linha l = Analisa(args, "retorno-pagamento", {"--banco", "--user"});
  const auto banco = l.opcoes.find("--banco");
  // Unlike --dir in pagamento, --banco is mandatory, and its code is passed on as text without
  // being parsed.
  if (l.posicionais.size() != 2 || banco == l.opcoes.end())
    throw UsageError("retorno-pagamento recebe DB ARQUIVO --banco CODIGO");
  const std::string arquivo = std::filesystem::absolute(l.posicionais[1]).string();
  using RetornoFn = int (*)(const char*, const char*, LinhaFn, void*);
  // `arquivo` and `banco` are handed over as raw character pointers; they stay valid because
  // ExportHost returns only after the call, while `l` and `arquivo` are still in scope.
  return ExportHost(Finarel(l), "Ex_Host_RetornoPagamento", out, err,
                    [&](void* rotina, LinhaFn linha, void* contexto) {
                      return reinterpret_cast<RetornoFn>(rotina)(
                          arquivo.c_str(), banco->second.c_str(), linha, contexto);
                    });
}

}  // namespace kapro::host
