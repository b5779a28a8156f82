#pragma once
// What the release detail form proposes and shows: the customer's price table and payment
// condition, and the commercial agreement of the customer with the table price it gives.
#include <optional>
#include <string>

#include "platform/db/connection.h"

namespace kapro::liberacao {

struct TabelaSugerida {
  Variant Sequencial;
  std::string Numero, Descricao;
};
// The customer's table (its default first), else the representative's only table; not
// cancelled, of the company when tables are per company.
std::optional<TabelaSugerida> SugereTabela(db::Connection& conn, const Variant& cliente,
                                           const Variant& representante, const Variant& empresa,
                                           bool descentralizada);

struct CondicaoSugerida {
  Variant Sequencial;
  std::string Codigo, Descricao;
};
// The one condition of the customer's situation the table admits, else the situation's main
// condition among them.
std::optional<CondicaoSugerida> SugereCondicao(db::Connection& conn, double cliente, double tabela);

struct Acordo {
  double DescontoFixo = 0;
  int DescontoAcrescido = 0;
};
// The most specific commercial agreement of company, customer, representative and condition
// (each of the agreement empty or equal).
std::optional<Acordo> AcordoComercial(db::Connection& conn, double empresa, double cliente,
                                      double representante, double condicao);

// "Valor Tabela": the table price less the fixed discount (two decimals, halves to even)
// when the discount is added back, else the table price; as "##,###,##0.0000".
std::string ValorTabela(int acrescido, double desconto, double preco);

}  // namespace kapro::liberacao
