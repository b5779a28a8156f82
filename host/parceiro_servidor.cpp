// erp-host parceiro-servidor PARTNER PORT: a trip-monitoring partner's local stand-in, until
// SIGINT or SIGTERM.
#include <iostream>

#include "freight/parceiros_locais.h"
#include "host/commands.h"
#include "host/servidor_local.h"

namespace kapro::host {

int ParceiroServidor(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 2) throw UsageError("parceiro-servidor takes PARTNER and PORT");
  std::string parceiros;
  for (const std::string& p : frete::ParceirosLocais())
    parceiros += (parceiros.empty() ? "" : ", ") + p;
  const int porta = PortaLocal(args[1]);
  FimPorSinal fim;
  net::ServidorRoteiro servidor(porta);
  if (!frete::RoteiroParceiroLocal(args[0], servidor))
    throw UsageError("PARTNER must be one of: " + parceiros);
  out << "Parceiro " << args[0] << " local em " << servidor.Endereco() << std::endl;
  fim.Espera();
  return 0;
}

}  // namespace kapro::host
