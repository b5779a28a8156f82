#pragma once
// The statements that move an MDF-e's situation letter on a send (P processing, A authorised),
// shared by the managers and the host, and the refusal of a manifest the authority answered.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "servicos/retornos_sefaz.h"

namespace kapro::edoc {

// Each statement commits; an error raises its text followed by the database's message.
void setarSituacaoMDFeProcessamento(db::Connection& conn, int64_t id);
// The manifest in process for a send, only while still in typing as the send's checks read it:
// one another desk sent or answered meanwhile is left as it is and its refusal returned (empty
// once in process).
std::string setarSituacaoMDFeEnvio(db::Connection& conn, int64_t id);
// Its date ("dd/mm/yyyy hh:mm:ss") and protocol.
void setarSituacaoMDFeAutorizado(db::Connection& conn, const TRetornoManager& r);
// True when the authority answered the manifest (authorised, denied, cancelled, closed): an
// answer in process or to type again (a duplicate) leaves it as it is.
bool respondidoMDFe(db::Connection& conn, int64_t id);
// Refuses, before any request, a manifest the authority answered, naming its number.
void recusaReenvioMDFe(db::Connection& conn, int64_t id);
// The billing ('FA') addresses, distinct and in order, of the recipients of the manifest's CT-e,
// of its NF-e, of its other documents, and of its issuer.
std::vector<std::string> emailsMDFe(db::Connection& conn, double idMdfe);

}  // namespace kapro::edoc
