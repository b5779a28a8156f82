// erp-host emitir-boletos DB SEQUENCIAL_TITULO_RECEBER... [--pdf FILE] [--email]
#include <iostream>

#include "host/commands.h"
#include "host/library.h"

namespace kapro::host {

// Reads the options into local variables, then has the library Finarel print the receivable
// titles. Nothing is loaded until the arguments have been read, so a usage error costs no library
// start.
int EmitirBoletos(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CallOptions o;
  std::vector<std::string> positional;
  std::string pdf;
  bool email = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
      // The pre-increment steps the loop's own k past the value: in "--pdf a.pdf 5101" the next
      // turn sees 5101, not a.pdf.
      return args[++k];
    };
    if (a == "--pdf") {
      pdf = value();
    } else if (a == "--user") {
      o.session.user = value();
    } else if (a == "--email") {
      email = true;
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError("opção desconhecida para emitir-boletos: " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() < 2)
    throw UsageError(
        "emitir-boletos recebe DB SEQUENCIAL_TITULO_RECEBER... [--pdf ARQUIVO] [--email]");
  const std::vector<double> titulos = TitulosReceber(positional);

  SemTela(o, positional[0], "Finarel");
  using EmitirFn = int (*)(const double*, int, const char*, bool, LinhaBoletoFn, void*);
  return NaBiblioteca(o, [&](const HostLibrary& library) -> Corpo {
    const auto emite = library.FindAs<EmitirFn>("Ex_Host_EmitirBoletos");
    if (!emite) throw UsageError(library.Path() + " não exporta Ex_Host_EmitirBoletos");
    // The function pointer is captured by copy because it is a local of the outer lambda, gone
    // once that returns. The titles and the path belong to EmitirBoletos and may be held by
    // reference.
    return [&, emite] {
      SaidaBoletos saida{out, err};
      return emite(titulos.data(), static_cast<int>(titulos.size()), pdf.c_str(), email,
                   LinhaDeBoleto, &saida) == 0
                 ? 0
                 : 1;
    };
  });
}

}  // namespace kapro::host
