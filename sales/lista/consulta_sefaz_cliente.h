#pragma once
// The customer's state at the tax registry when an order is stored: "H" enabled, "B" not
// enabled (sale blocked), "N" not consulted. Every answered consult is kept among the customer's
// occurrences with the XML returned; a customer reported as not enabled gets a block.
#include <functional>
#include <string>

#include "servicos/U_SEFAZ.h"
#include "platform/db/connection.h"

namespace kapro {

// ConsultaSituacaoSEFAZCliente: a person customer is "H" without consult. Otherwise the consult:
// 0, 2 or -1 record an occurrence and give "H"; 1 an occurrence and a block, "B"; anything else,
// or any failure of the consult or of those rows, "N" (not reported). The rows follow the
// caller's transaction. A database error while reading the customer reaches the caller.
std::string ConsultaSituacaoSEFAZCliente(db::Connection& conn, ConsultaCadastroSefaz& sefaz,
                                         double CodigoCliente, double CodigoEmpresa);

// SITUACAO_SEFAZ_REMESSA of an order: the remittance customer's state when the order has one
// and a category that generates a remittance invoice (GERAR_NOTA_REMESSA 1) for which
// `ativaConsulta` asks for the consult; empty otherwise.
std::string SituacaoSefazRemessa(db::Connection& conn, ConsultaCadastroSefaz& sefaz,
                                 double ClienteRemessa, double Categoria, double CodigoEmpresa,
                                 const std::function<bool(double)>& ativaConsulta);

// The letter's text in the list and the order form.
std::string DescricaoSituacaoSintegra(const std::string& letra);

}  // namespace kapro
