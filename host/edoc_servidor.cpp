// erp-host edoc-servidor PORT [--delimitador D] [--sat]: the local e-document server (with --sat:
// a checkout's SAT device), until SIGINT or SIGTERM.
#include <pthread.h>

#include <csignal>
#include <iostream>

#include "edoc/servidor_edoc_local.h"
#include "host/commands.h"

namespace kapro::host {

int EdocServidor(const std::vector<std::string>& args, std::ostream& out) {
  std::string delimitador = "|";
  auto papel = edoc::ServidorEdocLocal::Papel::Edoc;
  std::vector<std::string> posicionais;
  for (size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--delimitador") {
      if (k + 1 >= args.size()) throw UsageError("--delimitador needs a value");
      delimitador = args[++k];
    } else if (args[k] == "--sat") {
      papel = edoc::ServidorEdocLocal::Papel::Sat;
    } else if (args[k].rfind("--", 0) == 0) {
      throw UsageError("unknown option for edoc-servidor: " + args[k]);
    } else {
      posicionais.push_back(args[k]);
    }
  }
  if (posicionais.size() != 1) throw UsageError("edoc-servidor takes one PORT");
  int porta = 0;
  try {
    porta = std::stoi(posicionais[0]);
  } catch (const std::exception&) {
    throw UsageError("PORT must be a number: " + posicionais[0]);
  }
  if (porta < 1 || porta > 65535) throw UsageError("PORT must be between 1 and 65535");
  if (delimitador.empty()) throw UsageError("the delimiter cannot be empty");
  // The signals wait here: the server's threads inherit the blocked mask.
  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGINT);
  sigaddset(&sinais, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
  edoc::ServidorEdocLocal servidor(delimitador, porta, papel);
  out << (papel == edoc::ServidorEdocLocal::Papel::Sat
              ? "SAT local em http://127.0.0.1:"
              : "Servidor e-Doc local em http://127.0.0.1:")
      << servidor.Porta() << std::endl;
  int sinal = 0;
  sigwait(&sinais, &sinal);
  return 0;
}

}  // namespace kapro::host
