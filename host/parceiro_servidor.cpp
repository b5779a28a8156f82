// erp-host parceiro-servidor PARTNER PORT: a trip-monitoring partner's local stand-in, until
// SIGINT or SIGTERM; KAPRO_PARCEIRO_CASO (recusa, malformada, falha) gives every request that
// answer, and a request's X-Kapro-Caso header gives it to that request alone.
#include <iostream>
#include <mutex>

#include "freight/parceiros_locais.h"
#include "host/commands.h"
#include "host/servidor_local.h"

namespace kapro::host {

int ParceiroServidor(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 2) throw UsageError("parceiro-servidor recebe PARCEIRO e PORTA");
  std::string parceiros;
  for (const std::string& p : frete::ParceirosLocais())
    parceiros += (parceiros.empty() ? "" : ", ") + p;
  const std::string caso = CasoDaConfiguracao();
  const int porta = PortaLocal(args[1]);
  FimPorSinal fim;
  net::ServidorRoteiro servidor(porta);
  if (!frete::RoteiroParceiroLocal(args[0], servidor))
    throw UsageError("PARCEIRO deve ser um de: " + parceiros);
  servidor.CasoPadrao(caso);
  auto trava = std::make_shared<std::mutex>();
  servidor.AoAtender(
      [&out, trava](const net::ServidorRoteiro::Pedido& p, const std::string& c, int status) {
        const std::lock_guard t(*trava);
        out << LinhaDoPedido(p.Metodo, p.Alvo, p.Corpo.size(), c, status) << std::endl;
      });
  out << "Parceiro " << args[0] << " local em " << servidor.Endereco()
      << (caso.empty() ? "" : " (caso " + caso + ")") << std::endl;
  fim.Espera();
  servidor.AoAtender({});
  return 0;
}

}  // namespace kapro::host
