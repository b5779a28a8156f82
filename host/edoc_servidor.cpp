// erp-host edoc-servidor PORT [--delimitador D] [--sat]: the local e-document server (with --sat:
// a checkout's SAT device), until SIGINT or SIGTERM. With the official schemas installed each
// NF-e received is validated against them.
#include <iostream>

#include "edoc/esquema_nfe.h"
#include "edoc/servidor_edoc_local.h"
#include "host/commands.h"
#include "host/servidor_local.h"

namespace kapro::host {

int EdocServidor(const std::vector<std::string>& args, std::ostream& out) {
  std::string delimitador = "|";
  auto papel = edoc::ServidorEdocLocal::Papel::Edoc;
  std::vector<std::string> posicionais;
  for (size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--delimitador") {
      if (k + 1 >= args.size()) throw UsageError("--delimitador precisa de um valor");
      delimitador = args[++k];
    } else if (args[k] == "--sat") {
      papel = edoc::ServidorEdocLocal::Papel::Sat;
    } else if (args[k].rfind("--", 0) == 0) {
      throw UsageError("opção desconhecida para edoc-servidor: " + args[k]);
    } else {
      posicionais.push_back(args[k]);
    }
  }
  if (posicionais.size() != 1) throw UsageError("edoc-servidor recebe uma PORTA");
  const int porta = PortaLocal(posicionais[0]);
  if (delimitador.empty()) throw UsageError("o delimitador não pode ser vazio");
  FimPorSinal fim;
  edoc::ServidorEdocLocal servidor(delimitador, porta, papel);
  servidor.DefineValidacaoEsquema(edoc::EsquemasNFeDisponiveis());
  out << (papel == edoc::ServidorEdocLocal::Papel::Sat
              ? "SAT local em http://127.0.0.1:"
              : "Servidor e-Doc local em http://127.0.0.1:")
      << servidor.Porta() << std::endl;
  fim.Espera();
  return 0;
}

}  // namespace kapro::host
