// erp-host consultas-servidor DB PORT: the local registry-consult and postal-code services,
// answering the customers and postal codes of the database DB, until SIGINT or SIGTERM.
#include <iostream>

#include "host/commands.h"
#include "host/database.h"
#include "host/servidor_local.h"
#include "servicos/consultas_locais.h"

namespace kapro::host {

int ConsultasServidor(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 2) throw UsageError("consultas-servidor recebe DB e PORTA");
  const int porta = PortaLocal(args[1]);
  FimPorSinal fim;
  ConsultasLocais servidor(porta);
  {
    auto conn = OpenSession(args[0]);
    servidor.CarregaDoBanco(*conn);
  }
  out << "Consultas de cadastro e CEP locais em http://127.0.0.1:" << servidor.Porta() << std::endl;
  fim.Espera();
  return 0;
}

}  // namespace kapro::host
