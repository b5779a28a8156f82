// The boleto prints a bank's PROCEDURE_IMPRIME_BOLETO may name.
#include "framework/app/rotinas_configuradas.h"

namespace {

const kapro::RegistraRotinaConfigurada kBoletos[] = {
    {kapro::TipoRotina::BoletoBanco, "ex_imprime_boletos_nota_saida_banco_do_brasil"},
    {kapro::TipoRotina::BoletoBanco, "ex_imprime_boletos_nota_saida_bradesco"},
    {kapro::TipoRotina::BoletoBanco, "ex_imprime_boletos_nota_saida_credinosp"},
    {kapro::TipoRotina::BoletoBanco, "ex_imprime_boletos_nota_saida_real"},
    {kapro::TipoRotina::BoletoBanco, "ex_impressao_boleto_ferlux"},
};

}  // namespace
