#pragma once
// Generation of a remittance whose account sends its titles through the boleto web service
// ("PM" manual, "PA" automatic): the remittance's kind of instruction chooses the batch
// (registration, write-off or an alteration) and the client stores the service's answer.
#include <string>

#include "collection/remittance/U_GeraArquivoRemessa.h"

namespace kapro {

// True when the service took the batch and its answer was stored (the remittance then holds
// its state, message and file); a refusal is shown through `opcoes.Mensageiro` and leaves the
// remittance open.
bool EnviaRemessaServicoWeb(db::Connection& conn, double sequencialRemessa, double empresa,
                            const std::string& tipoRemessa, const OpcoesGeracao& opcoes);

}  // namespace kapro
