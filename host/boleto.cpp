// erp-host boleto DB SEQUENCIAL_TITULO_RECEBER... --pdf FILE | --png DIR
#include <filesystem>
#include <iostream>

#include "core/format.h"
#include "core/kapro_util.h"
#include "host/commands.h"
#include "host/library.h"

namespace kapro::host {

// Starts at 1 because positional[0] is the database. Every key is checked before the database is
// looked for, so "demo.db 5101 abc" is refused for abc even when demo.db is absent.
std::vector<double> TitulosReceber(const std::vector<std::string>& positional) {
  std::vector<double> titulos;
  for (size_t i = 1; i < positional.size(); ++i) {
    double sequencial = 0;
    if (!TryStrToFloat(positional[i], sequencial))
      throw UsageError("não é um SEQUENCIAL_TITULO_RECEBER: " + positional[i]);
    titulos.push_back(sequencial);
  }
  RequireDatabase(positional[0]);
  return titulos;
}

// Callback handed to the library; saida is the SaidaBoletos that Boleto passes along. Type 0 goes
// to the output stream, 1 is a warning and any other value an error, both on the error stream.
void LinhaDeBoleto(int tipo, const char* linha, void* saida) {
  auto& s = *static_cast<SaidaBoletos*>(saida);
  if (tipo == 0)
    s.out << QuebrasDeLinha(linha) << "\n";
  else
    s.err << (tipo == 1 ? "aviso: " : "erp-host: ") << QuebrasDeLinha(linha) << "\n";
}

int Boleto(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CallOptions o;
  std::vector<std::string> positional;
  std::string pdf, png;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Moves k on, so the loop does not read the value again as an option.
    auto value = [&]() -> std::string {
      if (k + 1 >= args.size()) throw UsageError(a + " precisa de um valor");
      return args[++k];
    };
    if (a == "--pdf")
      pdf = value();
    else if (a == "--png")
      png = value();
    else if (a == "--user")
      o.session.user = value();
    else if (a.rfind("--", 0) == 0)
      throw UsageError("opção desconhecida para boleto: " + a);
    else
      positional.push_back(a);
  }
  // The two empty() results are equal when both options are given and when neither is, so exactly
  // one passes.
  if (positional.size() < 2 || pdf.empty() == png.empty())
    throw UsageError(
        "boleto recebe DB SEQUENCIAL_TITULO_RECEBER... e --pdf ARQUIVO ou --png PASTA");
  const std::vector<double> titulos = TitulosReceber(positional);
  if (!png.empty() && !std::filesystem::is_directory(png))
    throw UsageError("--png recebe uma pasta existente: " + png);

  SemTela(o, positional[0], "Vendrix");
  using BoletoFn = int (*)(const double*, int, const char*, const char*, LinhaBoletoFn, void*);
  return NaBiblioteca(o, [&](const HostLibrary& library) -> Corpo {
    const auto imprime = library.FindAs<BoletoFn>("Ex_Host_Boleto");
    if (!imprime) throw UsageError(library.Path() + " não exporta Ex_Host_Boleto");
    // imprime is copied because it is a local of the outer lambda; the rest is captured by
    // reference and lives until NaBiblioteca returns.
    return [&, imprime] {
      SaidaBoletos saida{out, err};
      return imprime(titulos.data(), static_cast<int>(titulos.size()), pdf.c_str(), png.c_str(),
                     LinhaDeBoleto, &saida) == 0
                 ? 0
                 : 1;
    };
  });
}

}  // namespace kapro::host
