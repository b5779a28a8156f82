#pragma once
// The collection remittance writers of 400 positions: the Bradesco CNAB 400 and its variants
// for correspondent banks and factoring firms, and the CNAB 400 of other banks. Each writes the
// file named by form.nome_arquivo from form.qryRemessaCNAB400; a layout choice it does not accept
// is refused with a message and no file, and a value that does not fit its field raises
// ECampoRegistro naming the title and the field, with no file written.
#include <string_view>
#include <vector>

#include "collection/remittance/U_InterfaceRemessa.h"

namespace kapro {

void GeraRemessaCobrancaBradesco(TInterfaceRemessa& form);
void GeraRemessaCobrancaSifraBradesco(TInterfaceRemessa& form);
void GeraRemessaCobrancaOuribank(TInterfaceRemessa& form);
void GeraRemessaCobrancaAthena(TInterfaceRemessa& form);
void GeraRemessaCobrancaRural(TInterfaceRemessa& form);
void GeraRemessaCobrancaBradescoFactoring(TInterfaceRemessa& form);
void GeraRemessaCobrancaSulInvest(TInterfaceRemessa& form);
void GeraRemessaCobrancaBradescoSacador(TInterfaceRemessa& form);
void GeraRemessaCobrancaValeCred(TInterfaceRemessa& form);
void GeraRemessaCobrancaSifraOpiniao(TInterfaceRemessa& form);
void GeraRemessaCobrancaKobold(TInterfaceRemessa& form);
void GeraRemessaCobrancaTrendBank(TInterfaceRemessa& form);
void GeraRemessaCobrancaZFAC(TInterfaceRemessa& form);
void GeraRemessaCobrancaBradescoSacadorRegistro7(TInterfaceRemessa& form);
void GeraRemessaCobrancaQIQuata(TInterfaceRemessa& form);
void GeraRemessaCobrancaQIQuataV2(TInterfaceRemessa& form);
void GeraRemessaCobrancaBradescoGernerica(TInterfaceRemessa& form);
void GeraRemessaCobrancaUY3(TInterfaceRemessa& form);
void GeraRemessaCobrancaFinaxis(TInterfaceRemessa& form);
void GeraRemessaCobrancaBMP(TInterfaceRemessa& form);
void GeraRemessaCobrancaBocomBBM(TInterfaceRemessa& form);
void GeraRemessaCobrancaBocomCorrespBradesco(TInterfaceRemessa& form);
void GeraRemessaCobrancaSafra(TInterfaceRemessa& form);
void GeraRemessaCobrancaSafrav1(TInterfaceRemessa& form);
void GeraRemessaCobrancaSafrav2(TInterfaceRemessa& form);
void GeraRemessaCobrancaSafrav3(TInterfaceRemessa& form);
void GeraRemessaCobrancaBancoNordeste(TInterfaceRemessa& form);
void GeraRemessaCobrancaSofisa(TInterfaceRemessa& form);
void GeraRemessaCobrancaSofisaV2(TInterfaceRemessa& form);
void GeraRemessaCobrancaSofisaV2sacador(TInterfaceRemessa& form);
void GeraRemessaCobrancaSofisaV3sacador(TInterfaceRemessa& form);
void GeraRemessaCobrancaSofisaV4sacador(TInterfaceRemessa& form);
void GeraRemessaCobrancaDaycoval(TInterfaceRemessa& form);
void GeraRemessaCobrancaDaycovalv1(TInterfaceRemessa& form);
void GeraRemessaCobrancaDaycovalv102018(TInterfaceRemessa& form);
void GeraRemessaCobrancaDaycovalV2(TInterfaceRemessa& form);
void GeraRemessaCobrancaFibra(TInterfaceRemessa& form);
void GeraRemessaCobrancaFibraV3(TInterfaceRemessa& form);
void GeraRemessaCobrancaFibraV4(TInterfaceRemessa& form);
void GeraRemessaCobrancaFibraV5(TInterfaceRemessa& form);
void GeraRemessaCobrancaVoiter(TInterfaceRemessa& form);
void GeraRemessaCobrancaPine(TInterfaceRemessa& form);
void GeraRemessaCobrancaIndustrialBrasil(TInterfaceRemessa& form);
void GeraRemessaCobrancaIndustrialBrasilV2(TInterfaceRemessa& form);
void GeraRemessaCobrancaIndustrialBrasilV3(TInterfaceRemessa& form);
void GeraRemessaCobrancaBanestes(TInterfaceRemessa& form);
void GeraRemessaCobrancaAbcBrasil(TInterfaceRemessa& form);
void GeraRemessaCobrancaAbcBrasilV2(TInterfaceRemessa& form);
void GeraRemessaCobrancaCorrespondenteAutBank(TInterfaceRemessa& form);
void GeraRemessaCobrancaRendimento(TInterfaceRemessa& form);
void GeraRemessaCobrancaINTERCAP(TInterfaceRemessa& form);
void GeraRemessaCobrancaRendimentoV2(TInterfaceRemessa& form);
void GeraRemessaCobrancaFactoringNA(TInterfaceRemessa& form);
void GeraRemessaCobrancaCreditPartners(TInterfaceRemessa& form);
void GeraRemessaCobrancaProsper(TInterfaceRemessa& form);
void GeraRemessaCobrancaCruzeiroDoSul(TInterfaceRemessa& form);
void GeraRemessaCobrancaVotorantim(TInterfaceRemessa& form);
void GeraRemessaCobrancaBic(TInterfaceRemessa& form);
void GeraRemessaCobrancaIndusval(TInterfaceRemessa& form);
void GeraRemessaCobrancaPaulista(TInterfaceRemessa& form);
// Sicoob (756): CNAB 240 (layout 0) or Sicoob's CNAB 400.
void GeraRemessaCobrancaSicoob(TInterfaceRemessa& form);
// Banco do Brasil's CBR641 for agreements of seven digits, its variant with the payer's
// district, and the one of the titles BB collects for the factoring firm FIDCS EXODUS.
void GeraRemessaCobrancaBrasil(TInterfaceRemessa& form);
void GeraRemessaCobrancaBrasil_CBR641_7POS(TInterfaceRemessa& form);
void GeraRemessaCobrancaFIDCSEXODUS(TInterfaceRemessa& form);
// Itaú (341): the January 2000 CNAB 400 and 444, Ondrel's, with PIX records, the new CNAB 400
// with fine and guarantor records, and UBS Pactual's pledged receivables.
void GeraRemessaCobrancaItauVersaoJan00(TInterfaceRemessa& form);
void GeraRemessaCobrancaItauVersaoJan00Ondrel(TInterfaceRemessa& form);
void GeraRemessaCobrancaItauVersaoJan00QRCodePix(TInterfaceRemessa& form);
void GeraRemessaCobrancaItauNovoCNAB400(TInterfaceRemessa& form);
void GeraRemessaCobrancaUbsPactual(TInterfaceRemessa& form);

// Santander (033): its CNAB 400, the 2.0 form with the company's code of 20, Banespa's.
void GeraRemessaCobrancaSantander(TInterfaceRemessa& form);
void GeraRemessaCobrancaSantanderV2_0(TInterfaceRemessa& form);
void GeraRemessaCobrancaBanespa(TInterfaceRemessa& form);
// Caixa (104): CNAB 400 with the bank's boleto message, and its versions 2 and 3.
void GeraRemessaCobrancaCaixa(TInterfaceRemessa& form);
void GeraRemessaCobrancaCaixaV2(TInterfaceRemessa& form);
void GeraRemessaCobrancaCaixaV3(TInterfaceRemessa& form);
// Sicredi (748): CNAB 400 with the boleto message, guarantor and discount records, and version 1.
void GeraRemessaCobrancaSicredi(TInterfaceRemessa& form);
void GeraRemessaCobrancaSicrediv1(TInterfaceRemessa& form);
// HSBC (399), Citibank (745) and Unibanco (409).
void GeraRemessaCobrancaHSBC(TInterfaceRemessa& form);
void GeraRemessaCobrancaCitiBank(TInterfaceRemessa& form);
void GeraRemessaCobrancaUnibanco(TInterfaceRemessa& form);
// The older Itaú layout and Banco Real's (356), each from the bank's own query, whatever the layout
// chosen.
void GeraRemessaCobrancaItau(TInterfaceRemessa& form);
void GeraRemessaCobrancaReal(TInterfaceRemessa& form);
// A writer by its exported name (ex_gera_remessa_cobranca_...); null for any other name.
using Rotina400 = void (*)(TInterfaceRemessa& form);
Rotina400 RotinaRemessa400(std::string_view exportacao);
// The exported names of every writer above.
std::vector<std::string_view> NomesRemessa400();

}  // namespace kapro
