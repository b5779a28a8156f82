#include "host/servidor_local.h"

#include <pthread.h>

#include "host/commands.h"

namespace kapro::host {

int PortaLocal(const std::string& texto) {
  int porta = 0;
  try {
    porta = std::stoi(texto);
  } catch (const std::exception&) {
    throw UsageError("PORT must be a number: " + texto);
  }
  if (porta < 1 || porta > 65535) throw UsageError("PORT must be between 1 and 65535");
  return porta;
}

FimPorSinal::FimPorSinal() {
  sigemptyset(&sinais_);
  sigaddset(&sinais_, SIGINT);
  sigaddset(&sinais_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &sinais_, nullptr);
}

void FimPorSinal::Espera() {
  int sinal = 0;
  sigwait(&sinais_, &sinal);
}

}  // namespace kapro::host
