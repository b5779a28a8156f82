#pragma once
// The collection routines of the database (remittance numbering, instruction translation,
// rebates of a remittance), registered on a connection by whoever opened it.
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace kapro::database::routines {

// Registers KAPRO_FIN.PKG_REMESSA, PKG_INSTRUCAO_COBRANCA, PKG_INSTRUCAO_TITULO,
// PKG_TITULO_RECEBER and the remittance functions (VALOR_ABATIMENTO_REMESSA, VALOR_COMPLEMENTO,
// POSSUE_INSTRUCAO_REMESSA, APENAS_INSTRUCAO_ABATIMENTO, PARCELA) on `conn`.
void RegisterCobranca(db::Connection& conn);

// Nosso número of a title as the bank prints it, from the title's bank number. The check
// digits are the boleto engine's.
std::string NumeroTituloBrasil(std::string_view numero, int tamanhoConvenio);
std::string NumeroTituloBradesco(std::string_view carteira, std::string_view numero);
std::string NumeroTituloSicoob(std::string_view agencia, std::string_view cedente,
                               std::string_view numero);
std::string NumeroTituloSantander(std::string_view numero);
// Finaxis' form (094): the number in 10 digits and the Bradesco digit over wallet and number.
// UY3 (457), QI SCD (329) and BMP Money Plus (274) number as Bradesco does.
std::string NumeroTituloFinaxis(std::string_view carteira, std::string_view numero);
// Itaú's form: the number in 8 digits and its modulo-10 digit over agency, account, wallet and
// number.
std::string NumeroTituloItau(std::string_view agencia, std::string_view conta,
                             std::string_view carteira, std::string_view numero);
// Caixa's 17 digits: the wallet in 2 and the number in 15, no digit.
std::string NumeroTituloCaixa(std::string_view carteira, std::string_view numero);
// HSBC's (and Sofisa's): the number in 10 digits and its modulo-11 digit, weights 2 to 7.
std::string NumeroTituloHsbc(std::string_view numero);
// BIC's: the number in 6 digits and its modulo-11 digit over the agency (4) and the number.
std::string NumeroTituloBicbanco(std::string_view agencia, std::string_view numero);
// Unibanco's: the number in 10 digits and its modulo-11 digit.
std::string NumeroTituloUnibanco(std::string_view numero);
// Safra's: the number in 8 digits and its alternative modulo-11 digit.
std::string NumeroTituloSafra(std::string_view numero);
// Rural's: the number in 7 digits and its digit of weights 1, 9, 7, 3 over the company's
// identification (agency, contract kind, contract and its digit: 14 digits) and the number.
std::string NumeroTituloRural(std::string_view identificacao, std::string_view numero);
// Citibank's: the number in 11 digits and its modulo-11 digit.
std::string NumeroTituloCitibank(std::string_view numero);
// Sicredi's: the number in 8 digits (year, issuer, sequence) and its modulo-11 digit over
// cooperative (4), post (2), beneficiary (5) and the number.
std::string NumeroTituloSicredi(std::string_view agencia, std::string_view posto,
                                std::string_view beneficiario, std::string_view numero);
// The check digit the Kobold factoring appends to a nosso número: modulo 11 with weights 2 to
// 7 over the digits of agency, account, wallet and number.
std::string DigitoKobold(std::string_view chave);

}  // namespace kapro::database::routines
