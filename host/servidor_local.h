#pragma once
// What the host's local-service commands share: the port argument and the wait for the end.
#include <csignal>
#include <cstddef>
#include <string>

namespace kapro::host {

// PORT as given on the command line (1 to 65535); anything else is a usage error.
int PortaLocal(const std::string& texto);

// The answer the setting KAPRO_PARCEIRO_CASO asks every request to get ("recusa", "malformada",
// "falha"); empty for the service's usual answers. Any other value is a usage error.
std::string CasoDaConfiguracao();

// The record of one request as the service prints it: method, target, body size, the case it
// got and the status answered; the body itself is not printed (it may carry credentials).
std::string LinhaDoPedido(const std::string& metodo, const std::string& alvo, size_t bytes,
                          const std::string& caso, int status);

// Blocks SIGINT and SIGTERM (before the service starts: its threads inherit the mask) and,
// through Espera, waits for one of them.
class FimPorSinal {
 public:
  FimPorSinal();
  void Espera();

 private:
  sigset_t sinais_;
};

}  // namespace kapro::host
