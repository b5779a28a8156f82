#pragma once
// The searches behind the mapping grid's "Para" columns of both generations of the XML import:
// each a query whose first column is the code chosen and whose headings are its aliases.
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace kapro::entrada::importacao {

// Active materials: with purchase orders listed ("year/number" lines), those of the orders'
// items first ("Código", "Ordem Compra", "Descrição"), then every other one; else "Código" and
// "Descrição". Lines that are not an order key are left out.
std::string SqlPesquisaMaterial(const std::vector<std::string>& ordens);
// Entry CFOPs for use within the company's state or from outside it.
std::string SqlPesquisaCfopEntrada(bool dentroDoEstado);
// Entry CFOPs whose first digit is `digito` (1 to 3), or every entry CFOP for 0.
std::string SqlPesquisaCfopEntradaDoDigito(int digito);
std::string SqlPesquisaSituacaoIcms();
std::string SqlPesquisaSituacaoIpi();        // entry situations
std::string SqlPesquisaSituacaoPisCofins();  // entry situations
// The company's warehouses that stock the material.
std::string SqlPesquisaAlmoxarifado(double empresa, double material);
// The units the material converts from.
std::string SqlPesquisaUnidadeMaterial(double material);

// Whether the supplier of the emitter's CNPJ is in the company's state (the entry CFOPs "DE",
// else "FE").
bool FornecedorDoEstado(db::Connection& conn, const std::string& cnpjEmitente, double empresa);

}  // namespace kapro::entrada::importacao
