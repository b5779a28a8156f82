#pragma once
// What the CNAB 400 writers of the major banks share: the rules of the fields they name alike
// (the account at the agency, the company named by the account's choice) and their layouts for
// the layout check.
#include <span>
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

// The row's instruction is a registration ("01").
bool Registro01(const Linha400& linha);

std::vector<const LayoutFixo*> LayoutsSicoob();
std::vector<const LayoutFixo*> LayoutsBrasil();
std::vector<const LayoutFixo*> LayoutsItau();
std::vector<const LayoutFixo*> LayoutsSantander();
std::vector<const LayoutFixo*> LayoutsCaixa();

// Every layout above, for the layout check.
std::vector<const LayoutFixo*> LayoutsBancos400();

}  // namespace kapro
