#pragma once
// The coupon records the NFC-e and CF-e SAT flows share (KAPRO_PDV.CUPOM): the cancellation
// record, the authority's return stored with the coupon, the database clock, the order
// category's lookups, and the e-document server's delimited replies read into a return record.
#include <string>
#include <vector>

#include "edoc/U_ControleTipoDocumento.h"

namespace kapro::edoc {

// The coupon cancelled (situation "C", the date of `dataHora` "dd/mm/yyyy hh:nn:ss", reason,
// user, "P" for the terminals' offline service), and its payments of an active payment form of
// authority code 05 marked as not sent on. No commit: a transaction open on `conn` covers it.
void registrarCancelamentoCupom(db::Connection& conn, const std::string& dataHora,
                                const std::string& motivo, const std::string& usuario,
                                double idCupom);
// The document's XML (without its CDATA wrapper) and the authority's return, kept as written.
void GravarXMLRetornoSefaz(db::Connection& conn, const std::string& XMLEnvio_RetornadoSEFAZ,
                           const std::string& RetornoSEFAZ, double id_cupom);
// The coupon XML of a server answer: a leading CDATA wrapper and its closing marker removed.
std::string LimpaXmlNFCe(const std::string& texto);
// Whether the coupon's terminal has a cash closing at or after the coupon's creation.
bool caixaFechadoCupom(db::Connection& conn, double idCupom);
// The coupon's situation becomes "B" (not transmitted), committed.
void marcarCupomNaoTransmitido(db::Connection& conn, double idCupom);

// The database clock; fDataServidor replaces any failure by its own message.
TDateTime fDataServidor(db::Connection& conn);
TDateTime ServerDate(db::Connection& conn);

double obterCategoriaCupom(db::Connection& conn, double idCupom);
// Empty when the category has no row or no value.
std::string obterIntermediadorCategoriaPDV(db::Connection& conn, double categoria);
std::string obterPerfilCategoriaPDV(db::Connection& conn, double categoria);

// The user's private scratch folder (PastaTemporariaPrivada) with its trailing separator;
// empty when the system has none.
std::string GetNomeDiretorioTemp();

// A reply of three fields: the text before the first delimiter, the text up to the next one,
// and the rest (which may hold the delimiter itself).
TRetornoManager lerRetornoCancelamentoManager(const std::string& retorno,
                                              const std::string& delimitador);
void lerRetornoManager(const std::string& retorno, const std::string& delimitador,
                       TRetornoManager& r);
// Raises with the text after the second delimiter when the reply is the server's exception, a
// rejection or the code 102.
void validarRejeicaoManager(const std::string& retorno, const std::string& delimitador);

// A consult row read by the list of fields the request asked for (its "Campos=" names, in
// order); the last field asked for takes the rest of the row.
void lerCamposConsulta(const std::string& linha, const std::string& delimitador,
                       const std::vector<std::string>& campos, TRetornoManager& r);

}  // namespace kapro::edoc
