#pragma once
// The PIS/COFINS rule of an item under the method METODO_B: from the fiscal classification's
// variation for the customer, else its variation for the CFOP (the natural-person table for a
// final consumer or natural person), else the classification itself.
#include <optional>
#include <string>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::avulsa {

struct RegraPisCofins {
  int Regra = 0;  // 1 customer, 2 CFOP for natural persons, 3 CFOP, 4 classification
  bool ConsumidorFinal = false;
  std::string Situacao;  // empty: the rule names no situation
  double AliquotaPis = 0, AliquotaCofins = 0;
  Variant NaturezaReceita, Observacao;
};

// The first rule for the customer, the CFOP and the classification; none without one.
std::optional<RegraPisCofins> RegraPisCofinsMetodoB(db::Connection& conn, double cliente,
                                                    double cfop, double classificacao);

// The refusal of a rule without situation, and whether it is a warning (an information else).
struct AvisoRegraPisCofins {
  std::string Mensagem;
  bool Advertencia = false;
};
AvisoRegraPisCofins RegraSemSituacao(const RegraPisCofins& regra, const std::string& classificacao,
                                     const std::string& cliente, const std::string& cfop);

}  // namespace kapro::avulsa
