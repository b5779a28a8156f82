#pragma once
// Tax look-ups for inbound invoices: operation codes of tax substitution, monophasic taxation
// of fuels, the taxable unit, IPI in the ICMS base and the ad-rem rates of fuels.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro {

// OPERACAO_ST_DIEF_SEM when ValorImposto is 0, else OPERACAO_ST_DIEF, of the operation nature
// with that code and a TIPO_NATUREZA in TiposNatureza (a quoted list written in the calling
// code, such as "'DE','FE'"); Null for no row.
Variant BuscaOperacaoSTDief(db::Connection& conn, std::string_view TiposNatureza,
                            double ValorImposto, double CodigoNatureza);
// The code exists with TRIBUTACAO_MONOFASICA = 1, has at least 3 characters and ends in 02, 15,
// 53 or 61.
bool SituacaoTributariaMonofasica(db::Connection& conn, std::string_view CodigoSituacaoTributaria);
int64_t ProdutoTributacaoMonofasica(db::Connection& conn, std::string_view Tipo,
                                    double SequencialProduto);
std::string UnidadeTributavelProduto(db::Connection& conn, double SequencialProduto);
int64_t SomaIPIBaseCalculoICMS(db::Connection& conn, std::string_view CodigoProduto,
                               double SequencialCategoriaPedido, double CodigoCliente);
// Both 0 unless a fuel row of the material's product is valid on DataEntrada (whole days).
void BuscaAdRemICMSCombustivel(db::Connection& conn, double& AliquotaAdRem, double& IndiceMistura,
                               double CodigoMaterial, TDateTime DataEntrada);

}  // namespace kapro
