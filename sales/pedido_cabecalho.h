#pragma once
// The order header's rules that need no window: the customer against its representative and
// region, the defaults a customer brings (region, category, price table, payment condition,
// charge kind), the address checks, the category of the filter, the payment condition and
// the charge kind typed on an order.
#include <optional>
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"
#include "sales/pedido_regras.h"

namespace kapro::pedido {

// How orders are typed (FILTRO_DIGITACAO_PEDIDO): by sales region "R" or by sales team.
bool DigitacaoPorEquipe(const std::string& filtro);

// The customer must belong to the representative (customer exit step 4): by team a valid
// link; by region, with a region and the same customer, a valid link of a customer of that
// region; by region otherwise a valid link of a customer of one of the representative's
// regions.
std::optional<Recusa> ClienteDoRepresentante(db::Connection& conn, bool porEquipe,
                                             const Variant& cliente, const Variant& representante,
                                             const Variant& regiao, bool mesmoCliente);

// The customer's sales region and its name; nothing when the customer has none.
struct Regiao {
  Variant Sequencial;
  std::string Nome;
};
std::optional<Regiao> RegiaoDoCliente(db::Connection& conn, const Variant& cliente);
// The information shown for a customer without region.
extern const char* const kClienteSemRegiao;

// Representatives (entity codes) serving the customer in the region, seen by the user.
std::vector<Variant> RepresentantesDoCliente(db::Connection& conn, const Variant& cliente,
                                             const Variant& regiao, const std::string& usuario);

// A category of the filter FILTRO_CATEGORIA_PEDIDO (0 representative's, 1 customer's, 2 both
// representative's first, 3 both customer's first).
struct Categoria {
  Variant Codigo;
  std::string Descricao;
  int Padrao = 0;
  int FaturamentoProdutoFalta = 0;
};
// The filter's categories in their order; with `somente` only that one, active.
std::vector<Categoria> CategoriasDoFiltro(db::Connection& conn, int filtro,
                                          const Variant& representante, const Variant& cliente,
                                          const Variant& somente = Variant());
// The category a customer exit fills in: the single one, or the first when it is the default.
std::optional<Categoria> CategoriaPadrao(const std::vector<Categoria>& categorias);
extern const char* const kCategoriaNaoLocalizada;
// The text of the customer's tax-registry state of the order ("N", "H", "B", "F").
std::string DescricaoSituacaoSintegra(const std::string& situacao);

// The statements of the header's searches (codes are numbers written into the text).
// Customers: by team, the representative's linked ones (every linked one without him); by
// region, every linked one without a representative, else his in the order's region or, without
// one, in his regions.
std::string SqlPesquisaCliente(bool porEquipe, double representante, double regiao);
// The active categories of the filter permitted to the company.
std::string SqlPesquisaCategoria(int filtro, double representante, double cliente, double empresa);

// The other header searches (the session user is the database's USER).
// Representatives: by team, members of a team of the user (of the order's team when it has
// one); by region, of the user's regions, of the order's region when it has one, linked to the
// order's customer when it has one.
std::string SqlPesquisaRepresentante(bool porEquipe, double regiao, double cliente, double equipe);
// The user's sales teams, by description.
std::string SqlPesquisaEquipeVenda();
// The price tables an order may use: the customer's own (any company, cancelled too), else the
// representative's not cancelled (the company's only when tables are kept per company).
std::string SqlPesquisaTabelaPreco(double cliente, double representante, double empresa,
                                   bool descentralizada);
// The commercial sections of the customer.
std::string SqlPesquisaSecao(double cliente);
// The payment conditions the customer's situation allows in the company, with instalments,
// registered for the order's price table.
std::string SqlPesquisaCondicao(double cliente, double empresa, double tabela);
// The charge kinds allowed with the condition to the customer (`doCliente`) or else to the
// representative; with the type's text.
std::string SqlPesquisaEspecie(double condicao, bool doCliente, double codigo);
// The user's sales team of a code: its key and description; nothing when it is none of his.
struct EquipeVenda {
  Variant Id;
  std::string Descricao;
};
std::optional<EquipeVenda> EquipeDoUsuario(db::Connection& conn, const Variant& codigo);

// A price table of the customer or the representative.
struct Tabela {
  Variant Sequencial;
  std::string Numero, Descricao, TipoQtdeNegociada;
  Variant VariacaoUnidadeVendida;
};
// The customer's tables, default first (CANCELADO <> 1; the company's only when the tables
// are kept per company).
std::vector<Tabela> TabelasDoCliente(db::Connection& conn, const Variant& cliente,
                                     const Variant& empresa, bool descentralizada);
std::vector<Tabela> TabelasDoRepresentante(db::Connection& conn, const Variant& representante,
                                           const Variant& empresa, bool descentralizada);

// A payment condition of the order.
struct Condicao {
  Variant Sequencial;
  std::string Codigo, Descricao;
};
// The conditions the customer's situation allows that the table number accepts, in the order
// of the query; `principais` keeps only the situation's main ones.
std::vector<Condicao> CondicoesDoCliente(db::Connection& conn, const Variant& cliente,
                                         const Variant& empresa, const std::string& numeroTabela,
                                         bool principais);
// The condition a customer exit fills in: the single allowed one, else the first main one.
std::optional<Condicao> CondicaoPadrao(db::Connection& conn, const Variant& cliente,
                                       const Variant& empresa, const std::string& numeroTabela,
                                       bool& unica);

// The payment condition typed in DBEdit6: nothing to do (`Altera` false) for a blank code or
// an unknown "0"; otherwise the condition found (key null for an unknown code) and the first
// refusal: the customer's situation, the instalments, the price table.
struct CondicaoDigitada {
  bool Altera = false;
  Condicao Valor;
  std::optional<Recusa> Motivo;
};
CondicaoDigitada ValidaCondicaoPagamento(db::Connection& conn, const std::string& codigo,
                                         const Variant& cliente, const Variant& empresa,
                                         const std::string& numeroTabela);

// A charge kind's texts for the order: description, type and the minimum instalment text
// ("Não há" unless VALIDA_MINIMO_PARCELAS is 1).
struct Especie {
  Variant Id;
  std::string Descricao, Tipo, MinimoParcela;
};
// The kind when ESPECIE_COBRANCA_PERMITIDA allows it with the condition; nothing otherwise.
std::optional<Especie> EspeciePermitida(db::Connection& conn, const Variant& especie,
                                        const Variant& condicao);
// The charge kind typed in DBEdit11 (steps 3 and 4): the kind's texts (kept empty without a
// condition) and the first refusal.
struct EspecieDigitada {
  std::optional<Especie> Valor;
  std::optional<Recusa> Motivo;
};
EspecieDigitada ValidaEspecieCobranca(db::Connection& conn, const Variant& especie,
                                      const Variant& condicao, bool buscaEspecieVenda,
                                      int especiePagamentoCliente, const Variant& cliente,
                                      const Variant& representante);
// The customer's kinds allowed with the condition: distinct count and sum of PADRAO, the
// first one default first.
struct EspeciesCliente {
  int Quantidade = 0, Padroes = 0;
  Variant Primeira;
};
EspeciesCliente EspeciesDoCliente(db::Connection& conn, const Variant& cliente,
                                  const Variant& condicao);
// The representative's single charge kind, or nothing.
Variant EspecieUnicaRepresentante(db::Connection& conn, const Variant& representante);
// buscaEspecieCobrancaPadrao: the customer's kind allowed with the condition (default first),
// else the kind of its last billed order of the company and category, else the company's.
double BuscaEspecieCobrancaPadrao(db::Connection& conn, const Variant& empresa,
                                  const Variant& cliente, const Variant& categoria,
                                  const Variant& condicao, double padraoEmpresa);

// The six address checks of the customer exit (the entity's postal code, city and IBGE code,
// then the customer's own).
std::optional<Recusa> VerificaEnderecoCliente(db::Connection& conn, const Variant& cliente);

// The representative of an entity code (DBEdit1): its code, the entity's name, its way of
// selling; nothing for an unknown entity.
struct Representante {
  Variant Codigo, IdEntidade;
  std::string Fantasia, VendaPadrao;
};
std::optional<Representante> LeRepresentante(db::Connection& conn, const Variant& entidade);
// The representative typed on an order must serve the user: by region, linked to the order's
// region (or to one of the user's regions when the order has none); by team, a member of one
// of the user's teams (of the order's team when it has one).
std::optional<Recusa> RepresentanteDoUsuario(db::Connection& conn, bool porEquipe,
                                             const Variant& representante, const Variant& regiao,
                                             const Variant& equipe, const std::string& usuario);
// The sales team code of the representative when the user shares exactly one with him.
std::string EquipeVendaRepresentante(db::Connection& conn, const Variant& representante,
                                     const std::string& usuario);

// The price table typed on an order (DBEdit5): refused when its latest occurrence blocks it or
// when it is neither the customer's nor (for a customer without tables) the representative's;
// otherwise the table with its price type (TIPO_QTDE_NEGOCIADA "I" and variation 0 when null).
struct TabelaDigitada {
  std::optional<Tabela> Valor;
  std::string TipoPreco;
  std::optional<Recusa> Motivo;
};
TabelaDigitada ValidaTabelaPreco(db::Connection& conn, const std::string& numero,
                                 const Variant& cliente, const Variant& representante,
                                 const Variant& empresa, bool descentralizada);
// The customer's commercial section (DBEdit9): its description and the table it sets.
struct Secao {
  std::string Descricao;
  Tabela TabelaPreco;
};
std::optional<Secao> SecaoDoCliente(db::Connection& conn, const Variant& cliente,
                                    const Variant& secao);
// The dollar index of a table of the company (companies of country 5860): its code and name.
struct Indice {
  double Codigo = 0;
  std::string Descricao;
};
std::optional<Indice> IndiceDaTabela(db::Connection& conn, const std::string& numero,
                                     const Variant& empresa);

// What the discounts tab of an order follows: what the representative may grant, whether the
// customer may get the special discount, the discounts of the commercial condition in force
// and the customer's Suframa rate for the category and its state's region.
struct Descontos {
  bool Promocional = false, Concedido = false, Especial = false, PermiteEspecial = false;
  double ValorPromocional = 0, ValorEspecial = 0, Financeiro = 0, AliquotaSuframa = 0;
  bool Suframa = false;  // the customer has a Suframa registration valid on the issue date
};
Descontos LeDescontos(db::Connection& conn, const Variant& empresa, const Variant& representante,
                      const Variant& cliente, const Variant& especie, const Variant& condicao,
                      const Variant& categoria, const Variant& emissao);

}  // namespace kapro::pedido
