// The outgoing-invoice prints the configuration's imprime_nota_saida may name.
#include "framework/app/rotinas_configuradas.h"

namespace {

using kapro::TipoRotina;

// Every row has the same kind, ImpressaoNotaSaida, so these names are offered for the outgoing
// invoice and not for bank slips or duplicatas. Nothing in the file reads the array: building its
// elements, before any function here could be called, is what matters. The names mix two styles,
// some with capitals and some with underscores; they are plain strings that no compiler check ties
// to a function, so keep the spelling of a row exactly as the configuration has it, and add a row
// for each new print.
const kapro::RegistraRotinaConfigurada kRotinas[] = {
    {TipoRotina::ImpressaoNotaSaida, "ex_ImpressaoNotaSaidaTirolha"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_polvane"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_polvanenorte"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_nuvaro"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_dunaxe"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_dunaxe_sarpio"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_dunaxe_quelba"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_dunaxe_continuo"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_lenfar"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_dunaxe_morvel"},
    {TipoRotina::ImpressaoNotaSaida, "ex_ImpressaoNotaSaidaHestralNovo"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_hestral"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_corvela"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_corvelacp"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_olmadi"},
    {TipoRotina::ImpressaoNotaSaida, "ex_ImpressaoNotaSaidaPessel"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_ombrel"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_gelvaro"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_pranol"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_brasquel"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_calvento"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_valdemor"},
    {TipoRotina::ImpressaoNotaSaida, "ex_impressao_nota_saida_ferlux"},
};

}  // namespace
