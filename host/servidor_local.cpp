/*
 * Validates a local service's port and case setting, formats its request lines and holds the
 * process until SIGINT or SIGTERM arrives. The constructor must block both signals before Espera
 * runs: sigwait takes a pending signal, while an unblocked one would end the process by default.
 */
#include "host/servidor_local.h"

#include <pthread.h>

#include <cstdlib>

#include "host/commands.h"

namespace kapro::host {

int PortaLocal(const std::string& texto) {
  int porta = 0;
  try {
    // Text without a leading number and a number too large for int both throw from std::exception,
    // so each ends as a UsageError.
    porta = std::stoi(texto);
  } catch (const std::exception&) {
    throw UsageError("a PORTA deve ser um número: " + texto);
  }
  if (porta < 1 || porta > 65535) throw UsageError("a PORTA deve estar entre 1 e 65535");
  return porta;
}

std::string CasoDaConfiguracao() {
  const char* valor = std::getenv("KAPRO_PARCEIRO_CASO");
  const std::string caso = valor ? valor : "";
  if (!caso.empty() && caso != "recusa" && caso != "malformada" && caso != "falha")
    throw UsageError("KAPRO_PARCEIRO_CASO deve ser recusa, malformada ou falha: " + caso);
  return caso;
}

std::string LinhaDoPedido(const std::string& metodo, const std::string& alvo, size_t bytes,
                          const std::string& caso, int status) {
  // For "falha" the status is ignored: "POST x (12 bytes) -> conexão cortada [falha]".
  return metodo + " " + alvo + " (" + std::to_string(bytes) + " bytes) -> " +
         (caso == "falha" ? std::string("conexão cortada") : std::to_string(status)) +
         (caso.empty() ? "" : " [" + caso + "]");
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
