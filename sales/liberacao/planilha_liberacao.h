#pragma once
// The price release sheet's reading and writing: the products of one customer, representative,
// table and condition over a period of days, each written at once to the releases by
// updating the release whose period holds the days or adding one; and the default products
// that the sheet always lists.
#include <string>
#include <vector>

#include "core/datetime.h"
#include "platform/db/connection.h"
#include "sales/liberacao/liberacao_regras.h"

namespace kapro::liberacao {

// The sheet's choice (0: not chosen). Releases match when their keys are these, their
// condition (empty: 0) is Condicao and both days lie in their period.
struct Planilha {
  double Empresa = 0, Representante = 0, Cliente = 0, Tabela = 0, Condicao = 0;
  TDateTime Inicio, Fim;
};

// One product of the sheet. Padrao: a default product.
struct LinhaPlanilha {
  double Produto = 0, Codigo = 0;
  std::string Descricao;
  Variant Peso;
  double PrecoTabela = 0, PrecoLiberado = 0, VendaLiberada = 0, AlteraComissao = 0, Comissao = 0,
         Condicao = 0;
  int Padrao = 0;
};

// The default products with their releases (one row per product, condition and forced-release
// value), those without one at the table's minimum price, then the other products with
// releases; by product code.
std::vector<LinhaPlanilha> LinhasDaPlanilha(db::Connection& conn, const Planilha& p);

// The table's minimum price of a product for a condition (0 without a price).
double PrecoMinimo(db::Connection& conn, double tabela, double produto, double condicao);

// The sheet's range check: the ranges summed up per kind (lowest minimum, highest maximum),
// of which only the group with the highest minimum decides. Only for anterior > liberado.
ResultadoFaixa AvaliaFaixasAgrupadas(const std::vector<Faixa>& faixas, bool permissao,
                                     double anterior, double liberado);
// The same over the connected user's ranges and permission.
ResultadoFaixa VerificaFaixasAgrupadas(db::Connection& conn, double anterior, double liberado);

// Writes a row: a released price of 0 writes nothing. The release matching the row's product
// takes the row and the sheet's period, else a new one is added; a store-chain release keeps
// no planned quantity. Commits the connection's transaction in every case.
void GravaLinha(db::Connection& conn, const Planilha& p, const LinhaPlanilha& linha, bool rede,
                int foraAlcada);
// Deletes the releases of the product that match the sheet; commits nothing.
void ExcluiLinha(db::Connection& conn, const Planilha& p, double produto);

// The default products (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, NOME) by code.
std::string SqlProdutosPadrao();
// Products offered to the sheet and to the default list: those that are not default products.
std::string SqlPesquisaProdutos();
// Makes the product of that code a default one; false when no product has the code.
bool AdicionaProdutoPadrao(db::Connection& conn, const Variant& codigo);
void ExcluiProdutoPadrao(db::Connection& conn, double produto);

}  // namespace kapro::liberacao
