// erp-host instrucao DB SEQUENCIAL_TITULO_RECEBER... --codigo N [--complemento TEXT]
#include <iostream>

#include "core/format.h"
#include "host/commands.h"
#include "host/library.h"

namespace kapro::host {

// Checks the whole command line before the library is involved, then has NaBiblioteca run the
// Finarel export over all the titles in a single call. Only a 0 from the export becomes exit code
// 0; every other result becomes 1.
int Instrucao(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CallOptions o;
  std::vector<std::string> positional;
  std::string codigo, complemento;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Moves `k` past the value, so a value is never parsed again as an option or a title, even
    // when it starts with "--".
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
      return args[++k];
    };
    if (a == "--codigo")
      codigo = value();
    else if (a == "--complemento")
      complemento = value();
    else if (a == "--user")
      o.session.user = value();
    else if (a.rfind("--", 0) == 0)
      throw UsageError("opção desconhecida para instrucao: " + a);
    else
      positional.push_back(a);
  }
  int64_t instrucao = 0;
  // The first positional is the database, so two are the minimum for one title.
  if (positional.size() < 2 || !TryStrToInt(codigo, instrucao))
    throw UsageError(
        "instrucao recebe DB SEQUENCIAL_TITULO_RECEBER... --codigo N [--complemento TEXTO]");
  const std::vector<double> titulos = TitulosReceber(positional);

  SemTela(o, positional[0], "Finarel");
  using InstrucaoFn = int (*)(const double*, int, int, const char*, LinhaBoletoFn, void*);
  return NaBiblioteca(o, [&](const HostLibrary& library) -> Corpo {
    const auto registra = library.FindAs<InstrucaoFn>("Ex_Host_InstrucaoTitulo");
    if (!registra) throw UsageError(library.Path() + " exports no Ex_Host_InstrucaoTitulo");
    // `registra` is copied because it is a local of the outer lambda, which has returned by the
    // time this body runs. The rest is held by reference and belongs to Instrucao, which is still
    // waiting on NaBiblioteca.
    return [&, registra] {
      SaidaBoletos saida{out, err};
      return registra(titulos.data(), static_cast<int>(titulos.size()), static_cast<int>(instrucao),
                      complemento.c_str(), LinhaDeBoleto, &saida) == 0
                 ? 0
                 : 1;
    };
  });
}

}  // namespace kapro::host
