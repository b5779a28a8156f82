#pragma once
// The tax-code checks of an inbound item before it is posted (validation on, no release box):
// each answers the refusal's text, empty when the code passes, and clears the rate and value a
// code that carries none may not keep.
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The ICMS situation of the item (rate ICMS, value VALOR_ICMS_NFE). A taxed code needs a rate
// and, without deferral, a value, unless the category refunds ST; an untaxed code on a transfer
// or special-regime invoice (other than "090") has its rate and value zeroed.
std::string ValidaSituacaoTributariaICMS(db::Connection& conn, data::DataSet& item,
                                         const Variant& categoria, double notaTransferenciaIcms,
                                         double possuiRegimeEspecial);

// The IPI situation (rate IPI, value VALOR_IPI_NFE): an entry code; with `valores`, a taxed one,
// not at zero rate, needs a rate and a value.
std::string ValidaSituacaoTributariaIPI(db::Connection& conn, const data::DataSet& item,
                                        bool valores);

// The PIS/COFINS situation (rates ALIQUOTA_PERCENTUAL_PIS/COFINS, values VALOR_PIS_NFE and
// VALOR_COFINS_NFE): an entry code; with `valores`, a taxed one, not at zero rate, needs both
// rates and both values; an untaxed or zero-rate code zeroes the four; a code of another kind
// aborts without a message (EAbort).
std::string ValidaSituacaoTributariaPISCOFINS(db::Connection& conn, data::DataSet& item,
                                              bool valores);

// A PIS/COFINS code not permitted for a natural person refused for such a supplier.
std::string ValidaSituacaoPISCOFINSPessoaFisica(db::Connection& conn, const Variant& cst,
                                                const Variant& fornecedor);

// An entry CFOP of the operations table.
std::string ValidaCFOPEntrada(db::Connection& conn, const Variant& cfop);

// A PIS/COFINS credit code checked against those its CFOP allows: the code's description, or
// the refusal (and an empty description) when the CFOP does not allow it. Codes compare as
// numbers ("01" is 1); a null code counts as 0, accepted only when 0 is allowed.
struct CreditoPermitido {
  std::string Descricao, Recusa;
};
// ValidaTipoCreditoCFOP: a credit type of the CFOP.
CreditoPermitido ValidaTipoCreditoCFOP(db::Connection& conn, const Variant& cfop,
                                       const Variant& codigo);
// The searches of the credit types and bases the CFOP allows: "Código" and "Descrição", by code.
std::string SqlPesquisaTipoCreditoCFOP(double cfop);
std::string SqlPesquisaBaseCreditoCFOP(double cfop);
// ValidaBaseCreditoCFOP: a credit base of the CFOP.
CreditoPermitido ValidaBaseCreditoCFOP(db::Connection& conn, const Variant& cfop,
                                       const Variant& codigo);

}  // namespace kapro::entrada
