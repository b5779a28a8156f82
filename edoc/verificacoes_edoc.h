#pragma once
// Checks the document flows run before they build or send a document: a CT-e's vehicle and ICMS
// fields, the series of an individual issuer, a load list still lacking the acquirer's key, and
// the e-document server's automatic-numbering setting.
#include <functional>
#include <string>

#include "edoc/servidor_edoc.h"
#include "platform/db/connection.h"

namespace kapro::edoc {

// One line of the progress log (text, colour).
using LinhaLogVerificacao = std::function<void(const std::string&, int)>;

// A state of a vehicle or its owner: empty, or one of the country's, in any case.
bool UFValida(const std::string& uf);

// The CT-e `id` (`numero` names it in the lines) passes when every vehicle's capacity fits in 6
// characters and its plate and owner states are valid, and the ICMS values its situation (00,
// 20, 60) asks for are filled. Each failure is one red line, the first of them after an empty
// red one; a CT-e without a vehicle gets one line in the normal colour and still passes.
bool ValidaTagsCTe(db::Connection& conn, const std::string& numero, double id,
                   const LinhaLogVerificacao& log);

// An individual issuer (`pessoaFisica`) issues only in the series 920 to 969; another raises.
void ValidaSeriePessoaFisica(int serie, bool pessoaFisica);

// The load list has an order, neither cancelled nor refused, of a category that asks for the
// acquirer's key, whose acquirer invoice has no key or whose shipment is not closed. A database
// error is logged in red (translated) and gives false.
bool RomaneioSemChaveAdquirente(db::Connection& conn, int romaneio, const LinhaLogVerificacao& log);

// The server's "NumeroAutomatico" of the kind's mode ("NFCE", "NFE", "MDFE" or "CTE"); another
// kind gives "".
std::string LeNumeroAutomatico(const ClienteEdoc& cliente, const std::string& tipo);

}  // namespace kapro::edoc
