// erp-host viagem-servidor PORT: the local SOAP trip service, until SIGINT or SIGTERM;
// KAPRO_PARCEIRO_CASO (recusa, malformada, falha) gives every request that answer, and a
// request's X-Kapro-Caso header gives it to that request alone.
#include <iostream>
#include <memory>
#include <mutex>

#include "freight/viagem_ravex_soap_local.h"
#include "host/commands.h"
#include "host/servidor_local.h"

namespace kapro::host {

int ViagemServidor(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 1) throw UsageError("viagem-servidor recebe uma PORTA");
  const std::string caso = CasoDaConfiguracao();
  const int porta = PortaLocal(args[0]);
  FimPorSinal fim;
  frete::ravex_soap::ServicoViagemLocal servico(porta);
  servico.CasoPadrao(caso);
  auto trava = std::make_shared<std::mutex>();
  servico.AoAtender(
      [&out, trava](const std::string& operacao, size_t bytes, const std::string& c, int status) {
        const std::lock_guard t(*trava);
        out << LinhaDoPedido("POST", operacao, bytes, c, status) << std::endl;
      });
  out << "Serviço de viagens local em " << servico.Url()
      << (caso.empty() ? "" : " (caso " + caso + ")") << std::endl;
  fim.Espera();
  servico.AoAtender({});
  return 0;
}

}  // namespace kapro::host
