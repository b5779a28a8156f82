#pragma once
// The tax lines typed by hand on a standalone invoice (KAPRO_FIS.TRIBUTACAO_SAIDA): the checks
// of the CFOP against the company's and the recipient's states, of the tax type against the
// company's country, and the tax amount of a rate and a base.
#include <string>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::avulsa {

struct NaturezaVerificada {
  std::string Mensagem;  // the refusal; empty when the CFOP may be used
  std::string Nome;      // the CFOP's name
  std::string NomeMaiusculo;
};
// An outgoing CFOP ('S') of the kind the states ask: 'DE' when the company's state is the
// recipient's, 'EI' for a foreign recipient ('EX'), 'FE' otherwise.
NaturezaVerificada VerificaNatureza(db::Connection& conn, const Variant& cfop,
                                    const std::string& ufEmpresa, const std::string& ufNota);
// The kind of CFOP the states ask: "DE", "EI" or "FE".
std::string TipoNaturezaEsperado(const std::string& ufEmpresa, const std::string& ufNota);
// The tax type's refusal, empty when a line of it may be typed: an outgoing tax of the country
// of the invoice's company, and none of the generated types 1, 2, 3, 4 and 11.
std::string VerificaTipoImposto(db::Connection& conn, const Variant& empresa,
                                const Variant& tipoImposto);
// "Tributado", "Isentas", "Outras", "", "Substituicao" for 1 to 5; empty for another code.
std::string DescricaoTipoTributacao(int codigo);
// ALIQUOTA x BASE_CALCULO to the nearest whole number (halves to even), divided by 100.
double ImpostoDebitado(double aliquota, double base);

}  // namespace kapro::avulsa
