// erp-host consultas-servidor DB PORT: the local registry-consult and postal-code services,
// answering the customers and postal codes of the database DB, until SIGINT or SIGTERM.
#include <pthread.h>

#include <csignal>
#include <iostream>

#include "servicos/consultas_locais.h"
#include "host/commands.h"
#include "host/database.h"

namespace kapro::host {

int ConsultasServidor(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 2) throw UsageError("consultas-servidor takes DB and PORT");
  int porta = 0;
  try {
    porta = std::stoi(args[1]);
  } catch (const std::exception&) {
    throw UsageError("PORT must be a number: " + args[1]);
  }
  if (porta < 1 || porta > 65535) throw UsageError("PORT must be between 1 and 65535");
  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGINT);
  sigaddset(&sinais, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
  ConsultasLocais servidor(porta);
  {
    auto conn = OpenSession(args[0]);
    servidor.CarregaDoBanco(*conn);
  }
  out << "Consultas de cadastro e CEP locais em http://127.0.0.1:" << servidor.Porta() << std::endl;
  int sinal = 0;
  sigwait(&sinais, &sinal);
  return 0;
}

}  // namespace kapro::host
