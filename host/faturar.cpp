// erp-host faturar DB SEQUENCIAL_ROMANEIO... [--data DD/MM/AAAA] [--user NAME]
#include <iostream>

#include "core/format.h"
#include "host/commands.h"
#include "host/library.h"

namespace kapro::host {

// Invoices the given romaneios through the library Vendrix. Options and identifiers are read
// first, then the database is required, and the library comes last.
int Faturar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CallOptions o;
  std::vector<std::string> positional;
  // Zero is what the library receives when --data is absent; otherwise it gets the day as the
  // number held in the TDateTime.
  double data = 0;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
      return args[++k];
    };
    if (a == "--data") {
      TDateTime dia;
      if (!TryStrToDate(value(), dia)) throw UsageError("--data recebe uma data DD/MM/AAAA");
      data = dia.Value;
    } else if (a == "--user") {
      o.session.user = value();
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError("opção desconhecida para faturar: " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() < 2) throw UsageError("faturar recebe DB SEQUENCIAL_ROMANEIO...");
  std::vector<double> romaneios;
  for (size_t i = 1; i < positional.size(); ++i) {
    double romaneio = 0;
    // The first positional is the database, so identifiers start at index 1. Text that is not a
    // number, zero and negative values all end the run before any romaneio is invoiced.
    if (!TryStrToFloat(positional[i], romaneio) || romaneio <= 0)
      throw UsageError("não é um SEQUENCIAL_ROMANEIO: " + positional[i]);
    romaneios.push_back(romaneio);
  }
  RequireDatabase(positional[0]);
  SemTela(o, positional[0], "Vendrix");
  using FaturarFn = int (*)(const double*, int, double, LinhaBoletoFn, void*);
  return NaBiblioteca(o, [&](const HostLibrary& library) -> Corpo {
    const auto fatura = library.FindAs<FaturarFn>("Ex_Host_Faturar");
    if (!fatura) throw UsageError(library.Path() + " não exporta Ex_Host_Faturar");
    // The function pointer is copied since the outer lambda's local is gone when this body runs;
    // the romaneios and the date live in Faturar.
    return [&, fatura] {
      SaidaBoletos saida{out, err};
      // Any result but 0 from the library becomes exit code 1.
      return fatura(romaneios.data(), static_cast<int>(romaneios.size()), data, LinhaDeBoleto,
                    &saida) == 0
                 ? 0
                 : 1;
    };
  });
}

}  // namespace kapro::host
