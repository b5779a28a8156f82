// erp-host viagem-servidor PORT: the local SOAP trip service, until SIGINT or SIGTERM.
#include <iostream>

#include "freight/viagem_ravex_soap_local.h"
#include "host/commands.h"
#include "host/servidor_local.h"

namespace kapro::host {

int ViagemServidor(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 1) throw UsageError("viagem-servidor takes one PORT");
  const int porta = PortaLocal(args[0]);
  FimPorSinal fim;
  frete::ravex_soap::ServicoViagemLocal servico(porta);
  out << "Serviço de viagens local em " << servico.Url() << std::endl;
  fim.Espera();
  return 0;
}

}  // namespace kapro::host
