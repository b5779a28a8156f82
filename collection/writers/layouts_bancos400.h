#pragma once
// What the CNAB 400 writers of the major banks share: the rules of the fields they name alike
// (the account at the agency, the company named by the account's choice) and their layouts for
// the layout check.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "collection/writers/remessa400.h"
#include "core/registro_fixo.h"

namespace kapro {

// Rules of AGENCIA, DIGITO_AGENCIA, NUMERO_CONTA, DIGITO_CONTA, CEDENTE, DIGITO_CEDENTE,
// VARIACAO, CONVENIO, INDICADOR_AVALISTA, NUMERO_DOCUMENTO (the title's number upper-cased, to
// be cut to its field) and of the company by the account's choice:
// TIPO_INSCRICAO_IDENTIDADE, INSCRICAO_IDENTIDADE and NOME_IDENTIDADE (the guarantor's data when
// TIPO_CNPJ_REMESSA is "S", else the company's).
std::span<const RegraCampo> RegrasBancos400();

// Also ACEITE_REGISTRADA (the account's acceptance for registered collection, else blank) and
// TIPO_INSCRICAO_NUMERO (the payer's inscription kind as a whole number).

// The species' first two characters, zero-filled (the layouts that cut it).
void EspecieCortada(const Linha400& linha, const CampoEscrito400& campo);

// The row's instruction is a registration ("01").
bool Registro01(const Linha400& linha);
// The title's collection is registered (COBRANCA_REGISTRADA 1).
bool CobrancaRegistrada(const Linha400& linha);
// The bank's boleto message for the row's title, its rebate (hundredths) in reais.
std::string MensagemBoleto(const Linha400& linha, int banco);

std::vector<const LayoutFixo*> LayoutsSicoob();
std::vector<const LayoutFixo*> LayoutsBrasil();
std::vector<const LayoutFixo*> LayoutsItau();
std::vector<const LayoutFixo*> LayoutsSantander();
std::vector<const LayoutFixo*> LayoutsCaixa();
std::vector<const LayoutFixo*> LayoutsSicredi();
std::vector<const LayoutFixo*> LayoutsHsbcCitibankUnibanco();

// The writers of the major banks that read qryRemessaCNAB400, by their exported names, with the
// columns each reads: the generation opens only these.
std::vector<std::pair<std::string, std::vector<std::string>>> ColunasBancos400();

// Every layout above, for the layout check.
std::vector<const LayoutFixo*> LayoutsBancos400();

}  // namespace kapro
