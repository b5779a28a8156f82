#pragma once
// What the host's local-service commands share: the port argument and the wait for the end.
#include <csignal>
#include <string>

namespace kapro::host {

// PORT as given on the command line (1 to 65535); anything else is a usage error.
int PortaLocal(const std::string& texto);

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
