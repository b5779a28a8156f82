#pragma once
// The boleto of a receivable title whose account registers its boletos at the boleto web
// service (remittance kind "PM" or "PA", or a species with a web-service agreement): the
// title's boleto data, its registration, and its document stored for the title (to view) or
// fetched as a batch document and printed.
#include <functional>
#include <string>
#include <vector>

#include "collection/webservice/U_PlugBoleto.h"
#include "collection/webservice/mapa_plugboleto.h"
#include "core/datetime.h"
#include "platform/db/connection.h"

namespace kapro {

// The boleto data of the title with the value option (0 original, 1 open, 2 updated at the
// base date): one row for a title that is not settled and has a collection species, none
// otherwise.
std::vector<LinhaTitulo> DadosBoletoServicoWeb(db::Connection& conn, double titulo, int opcaoValor,
                                               TDateTime base);

struct ServicoWebBoleto {
  // The service's settings (KAPRO_PLUGBOLETO_... or [BoletoWeb] of kapro.ini when unset).
  LeitorConfiguracao Configuracao;
  // Hands the printed batch document to the desktop (unset: the system's printer).
  std::function<void(const std::string& arquivo, const std::string& acao)> Entrega;
};

// What is done with the registered boleto: its document stored for the title (module
// "FINANCEIRO", origin "TITULOS_RECEBER", the justification) to view; the same and the batch
// document printed; or only the batch document printed.
enum class AcaoServicoWeb { Visualiza, Imprime, ImprimeLote };

// Registers the title's boleto (a bank number reserved first when it has none), then does
// `acao`. Refusals and failures of the service raise.
void BoletoServicoWeb(db::Connection& conn, double titulo, int opcaoValor, TDateTime base,
                      const std::string& justificativa, AcaoServicoWeb acao,
                      const ServicoWebBoleto& servico);

}  // namespace kapro
