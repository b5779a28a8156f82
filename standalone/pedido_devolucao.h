#pragma once
// The rules of the order a goods return enters ("Digitação Pedido"): the checks of its header
// against the customer, representative, category, price table, payment condition and charge
// kind, the price check of each item against the price table, the items the returned products
// become, and what closing the entry does to an order without items and to the load list.
#include <optional>
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"
#include "sales/pedido_regras.h"

namespace kapro::avulsa {

// The company's order parameters the entry follows (KAPRO_VEN.PARAMETROS; all 0 or empty
// without a row).
struct ParametrosPedido {
  int FiltroCategoria = 0;      // 0 representative's, 1 customer's, 2 and 3 both
  std::string FiltroDigitacao;  // "E" by sales team, otherwise by sales region
  bool TabelaDescentralizada = false;
  std::string SequenciaPedido;       // the sequence of new orders ("Kapro_Ven.SQ_Pedido")
  bool CriterioFaturamento = false;  // the billing columns of the items
};
ParametrosPedido LeParametrosPedido(db::Connection& conn, const Variant& empresa);

// The user's rights on orders (KAPRO_RH.FUNCIONARIO of the database user).
struct PermissaoPedido {
  int Visualizar = 0, Alterar = 0;
};
PermissaoPedido LePermissao(db::Connection& conn);

// The representative the database user is linked to (its employee's entity): entity code, code,
// trade name and agent type; nothing for a user who is none.
struct RepresentanteUsuario {
  Variant Entidade, Codigo;
  std::string Fantasia, TipoAgente;
};
std::optional<RepresentanteUsuario> RepresentanteConectado(db::Connection& conn);

// A customer or representative entity code resolved to its code and the entity's trade name.
struct Entidade {
  Variant Codigo;
  std::string Fantasia;
};
std::optional<Entidade> ClienteDaEntidade(db::Connection& conn, const Variant& entidade);
std::optional<Entidade> RepresentanteDaEntidade(db::Connection& conn, const Variant& entidade);

// The categories of the filter allowed to the company; with `somente`, whether it is one of them.
bool CategoriaPermitida(db::Connection& conn, int filtro, const Variant& representante,
                        const Variant& cliente, const Variant& empresa, const Variant& categoria);
// The message of a category the filter refuses when the order is saved.
std::string CategoriaInvalida(int filtro);

// A price table number of the representative (of the company with `descentralizada`): its key.
std::optional<Variant> TabelaDoRepresentante(db::Connection& conn, const std::string& numero,
                                             const Variant& representante, const Variant& empresa,
                                             bool descentralizada);
// The table key of a number (within the company with `descentralizada`) and its description.
struct TabelaPreco {
  Variant Sequencial;
  std::string Descricao;
};
std::optional<TabelaPreco> TabelaDoNumero(db::Connection& conn, const std::string& numero,
                                          const Variant& empresa, bool descentralizada);
// The customer's own price table that is not cancelled: its number and description.
std::optional<std::pair<std::string, std::string>> TabelaDoCliente(db::Connection& conn,
                                                                   const Variant& cliente,
                                                                   const Variant& empresa,
                                                                   bool descentralizada);

// The payment conditions the customer's situation allows: key, code and description.
struct CondicaoPagamento {
  Variant Sequencial, Codigo;
  std::string Descricao;
};
std::vector<CondicaoPagamento> CondicoesDaSituacao(db::Connection& conn, const Variant& cliente);

// The charge kind must be the customer's (when it has kinds of its own) or else the
// representative's: the refusal, or nothing.
std::optional<std::string> RecusaEspecie(db::Connection& conn, const Variant& especie,
                                         bool doCliente, const Variant& cliente,
                                         const Variant& representante);
// The customer's own charge kinds: how many, and the single one marked PADRAO.
struct EspeciesCliente {
  int Quantidade = 0;
  Variant Padrao;
};
EspeciesCliente EspeciesDoCliente(db::Connection& conn, const Variant& cliente);

// The three checks of a customer (on leaving its code and when the order is saved): another
// order of the customer on the server's date (a question), a blocked customer, a customer not
// linked to the representative.
bool PedidoNoDia(db::Connection& conn, const Variant& cliente, const Variant& pedido);
bool ClienteBloqueado(db::Connection& conn, const Variant& cliente);
bool ClienteDoRepresentante(db::Connection& conn, const Variant& cliente,
                            const Variant& representante);

extern const char* const kPedidoNoDia;
extern const char* const kClienteBloqueado;
extern const char* const kClienteNaoERepresentante;

// The database user's sales teams (code, key, description).
struct EquipeUsuario {
  Variant Codigo, Id;
  std::string Descricao;
};
std::vector<EquipeUsuario> EquipesDoUsuario(db::Connection& conn);
// The representative serves the region (and, with `doUsuario`, one of the user's regions).
bool RepresentanteDaRegiao(db::Connection& conn, const Variant& representante,
                           const Variant& regiao, bool doUsuario);
// How many commercial sections the customer has.
int SecoesDoCliente(db::Connection& conn, const Variant& cliente);

// The price check of an item against the price function's row (values compared rounded to
// cents): the refusal, or what the item takes from the row.
struct PrecoConferido {
  std::optional<std::string> Recusa;
  double ValorUnitarioTabela = 0, ValorUnitarioMinimo = 0, PesoMinimoNegociado = 0;
};
PrecoConferido ConferePrecoTabela(double unitario, const std::string& codigoProduto,
                                  const pedido::LinhaPreco& linha);

// An item's total: quantity × unit value, × the product's gross weight for unit type "U",
// rounded to cents with halves to even.
double ValorTotalItem(double quantidade, double unitario, const std::string& tipoUnidade,
                      double pesoBruto);

// One returned product becoming an item of the order (`refaturamento`: kind 1 keeps the
// returned table value). Returns false when the order already has the product.
bool InsereItemDevolvido(db::Connection& conn, const Variant& pedido, data::DataSet& devolvido,
                         bool refaturamento);

// Closing the entry: an order without items goes with its link to the return (true when it
// went); an order with a zero-valued item is deleted with its items on request.
bool ExcluiPedidoSemItens(db::Connection& conn, const Variant& pedido, const Variant& idDevolucao);
bool PossuiItemSemValor(db::Connection& conn, const Variant& pedido);
void ExcluiPedido(db::Connection& conn, const Variant& pedido);

// The load list of the orders listed under key 0 of the list table, from the returned invoice's
// plate, seal and carrier; its key (0, and no load list, when none of them is left).
struct CargaDevolucao {
  Variant Empresa, DataSaida, Regiao;
  std::string Observacoes, Placa, Lacre;
  Variant Transportadora;
};
double GeraRomaneio(db::Connection& conn, const CargaDevolucao& carga);

}  // namespace kapro::avulsa
