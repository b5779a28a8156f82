#pragma once
// The price releases' rules that need no window: the discount ranges a user may release, the
// admission of a payment condition for a customer and a price table, and the checks every
// saved release goes through.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace kapro::liberacao {

// One discount range of a user: TIPO_FAIXA "V" bounds the amount, any other the percentage.
struct Faixa {
  double Minimo = 0, Maximo = 0;
  std::string Tipo;
};

enum class Alcada {
  Dentro,    // a range of the user holds the discount
  Fora,      // no range holds it, the user's permission lets it through
  Recusada,  // no range holds it and the user has no permission
};

struct ResultadoFaixa {
  Alcada Resultado = Alcada::Dentro;
  std::string Mensagem;  // the warning of a refusal
};

// Walks the ranges in their order (by minimum): the first that holds the discount accepts it;
// when none does, the permission decides. Only for anterior > liberado.
ResultadoFaixa AvaliaFaixas(const std::vector<Faixa>& faixas, bool permissao, double anterior,
                            double liberado);

// The connected user's ranges, by minimum.
std::vector<Faixa> FaixasDoUsuario(db::Connection& conn);
// PERMITE_PREC_FORA_FX_LIBERACAO of the connected user's employee row.
bool PermiteForaDaFaixa(db::Connection& conn);
// AvaliaFaixas over the connected user's ranges and permission.
ResultadoFaixa VerificaFaixas(db::Connection& conn, double anterior, double liberado);

// The condition belongs to the customer's situation and the table takes it: a table of type
// "CA" lists it, one of type "CO" has an item price with it, one of type "UN" takes any.
bool CondicaoAdmitida(db::Connection& conn, const Variant& cliente, const Variant& tabela,
                      const Variant& condicao);

// The search of the conditions CondicaoAdmitida admits for a customer and a table:
// "Descrição", "Código".
std::string SqlCondicoesAdmitidas(double cliente, double tabela);

// A price row of a product on a table (V_TABELA_PRECO_VARIACAO) with its condition's terms.
struct LinhaVariacao {
  double Preco = 0, PrecoCusto = 0, Desconto = 0;
  int PermiteDesconto = 0, VariacaoUnidadeVendida = 0, VendaLiberada = 0;
  Variant Faixa[6];           // upper quantity of each band; empty ends the bands
  double ValorFaixa[6] = {};  // amount each band adds
  double Acrescimo = 0, LimiteDesconto = 0;
  int Precisao = 0;
};

// The table price a release starts from: a quantity-banded table adds the band's amount to the
// discounted price, any other starts from the undiscounted one; then the condition's increase
// and discount limit, each rounded to its precision.
double PrecoDaLinha(const LinhaVariacao& linha, double quantidade);

struct PrecoLiberacao {
  double Preco = 0, PrecoCusto = 0;
  int VendaLiberada = 0;
};
// The table price, cost and forced-release flag of a product on a table for a condition and a
// quantity; none when the table has no price for the product.
std::optional<PrecoLiberacao> BuscaPrecoLiberacao(db::Connection& conn, const Variant& tabela,
                                                  const Variant& produto, const Variant& condicao,
                                                  double quantidade);

// The fields of a release the save checks read and set.
struct Liberacao {
  Variant CodigoEmpresa, CodigoEntidadeCliente, CodigoEntidadeRepresentante, CodigoCliente;
  Variant SequencialProduto, SequencialTabela, SequencialCondicao, PrecoLiberado;
  double PrecoAnterior = 0, PrecoCustoAnterior = 0, PesoMinimo = 0;
  // The release is new, or its product or table changed: the table price is read again.
  bool RelePreco = false;
  std::string NumeroTabela, Usuario;
  int VariacaoUnidadeVendida = 0, LiberadoForaAlcada = 0;
};

enum class Foco { Nenhum, Produto, PrecoLiberado };

struct Recusa {
  std::string Mensagem;
  bool Erro = true;  // error box; a warning otherwise
  Foco Campo = Foco::Nenhum;
};

// The checks of a release being saved, in their order; the first refusal ends them, with the
// fields set so far kept. A discount a range of the user holds is accepted before the table,
// condition and quantity checks.
std::optional<Recusa> ValidaLiberacao(db::Connection& conn, Liberacao& r);

}  // namespace kapro::liberacao
