// The print routines a bank's PROCEDURE_IMPRIME_BOLETO and the configuration's imprime_duplicata
// may name.
#include "framework/app/rotinas_configuradas.h"

namespace {

using kapro::TipoRotina;

// Each entry pairs a routine name with the setting it may serve. No code below reads the array, so
// its effect lies in building the elements as the program loads. A new routine needs its own row,
// as BoletoBanco for a bank slip or ImpressaoDuplicata for a duplicata.
const kapro::RegistraRotinaConfigurada kRotinas[] = {
    {TipoRotina::BoletoBanco, "ex_imprime_boletos_nota_saida_banco_do_brasil"},
    {TipoRotina::BoletoBanco, "ex_imprime_boletos_nota_saida_bradesco"},
    {TipoRotina::BoletoBanco, "ex_imprime_boletos_nota_saida_credinosp"},
    {TipoRotina::BoletoBanco, "ex_imprime_boletos_nota_saida_real"},
    {TipoRotina::BoletoBanco, "ex_impressao_boleto_ferlux"},
    {TipoRotina::ImpressaoDuplicata, "ex_impressao_duplicata_ferlux"},
    {TipoRotina::ImpressaoDuplicata, "ex_impressao_duplicata_sulmaro"},
    {TipoRotina::ImpressaoDuplicata, "ex_impressao_duplicata_valdemor"},
    {TipoRotina::ImpressaoDuplicata, "ex_impressao_duplicata_hestral"},
    {TipoRotina::ImpressaoDuplicata, "ex_impressao_duplicata_calvento"},
};

}  // namespace
