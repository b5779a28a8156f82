#pragma once
// The entry-tax rules of an inbound item: whether automatic entry taxes are on and from which
// day, and the best ICMS, IPI and PIS/COFINS rule for an item. Each lookup is one statement
// that ranks the matching rules by level and keeps the first; database errors reach the caller.
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The chosen rule's columns in the order of its lookup's kColunas…; a rule not found gives
// one element, the integer 0. Element 0 greater than 0 means a rule was found.
using TRetornaRegra = std::vector<Variant>;

// Positions in the ICMS result.
enum RegraICMS {
  kIcmsId = 0,
  kIcmsCfop = 8,
  kIcmsCst = 9,
  kIcmsAliquota = 10,
  kIcmsReducao = 11,
  kIcmsStInterno = 12,
  kIcmsStMva = 13,
  kIcmsStReducao = 14,
  kIcmsDiferimento = 15,
  kIcmsDiferencial = 21,
  kIcmsCredita = 22,
  kIcmsCreditaSt = 23,
  kIcmsCreditaDifal = 24,
  kIcmsFormatoStRetido = 25,
  kIcmsAliquotaOrigem = 26,
  kIcmsAliquotaInterno = 27,
  kIcmsMotivoAdRem = 28,
  kIcmsAdRemRetencao = 29,
  kIcmsAdRemRetido = 30,
  kIcmsPercentualDestino = 31,
  kIcmsElementos = 32
};
// Positions in the IPI result.
enum RegraIPI {
  kIpiId = 0,
  kIpiCst = 5,
  kIpiAliquota = 6,
  kIpiCredita = 12,
  kIpiDebita = 13,
  kIpiElementos = 14
};
// Positions in the PIS/COFINS result.
enum RegraPISCOFINS {
  kPisId = 0,
  kPisBaseCredito = 6,
  kPisTipoCredito = 7,
  kPisCst = 8,
  kPisAliquotaPis = 9,
  kPisAliquotaCofins = 10,
  kPisCreditoPresumido = 11,
  kPisCreditaPis = 17,
  kPisCreditaCofins = 18,
  kPisElementos = 19
};

// True when a rule was found.
bool RegraEncontrada(const TRetornaRegra& regra);

// KAPRO.CONFIG_KAPRO has a start day for automatic entry taxes; false without a row.
bool usaImpostoEntradaAutomatico(db::Connection& conn);
// That start day, or Null without a configuration row.
Variant inicioImpostoEntradaAutomatico(db::Connection& conn);

TRetornaRegra buscaRegraImpostoEntradaICMS(db::Connection& conn, int categoria,
                                           const std::string& ufOrigem,
                                           const std::string& ufDestino, int natureza,
                                           int enquadramento, int classificacao,
                                           TDateTime dataEntrada);
TRetornaRegra buscaRegraImpostoEntradaIPI(db::Connection& conn, int categoria, int classificacao,
                                          int entidade, TDateTime dataEntrada);
TRetornaRegra buscaRegraImpostoEntradaPISCOFINS(db::Connection& conn, int categoria,
                                                int classificacao, int enquadramento, int entidade,
                                                TDateTime dataEntrada);

// The rules view's statements, one rule each by id (parameters id_parametro_imp_ent_icms,
// id_parametro_imp_ent_ipi, id_parametro_imp_ent_piscofins), with the category, the NCM, the
// IPI and PIS/COFINS supplier, and the texts the view shows; a missing category hides the rule.
extern const char* const kSqlVisualizaRegraICMS;
extern const char* const kSqlVisualizaRegraIPI;
extern const char* const kSqlVisualizaRegraPISCOFINS;

// The rule-not-found dialog's texts of the invoice's establishment nature and framing: the
// nature 1 to 4; the ICMS field shows framing 1, the PIS/COFINS field framing 2; else empty.
std::string DescricaoNaturezaEstabelecimento(int natureza);
std::string DescricaoEnquadramentoICMS(int enquadramento);
std::string DescricaoEnquadramentoPISCOFINS(int enquadramento);

}  // namespace kapro::entrada
