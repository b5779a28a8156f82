#pragma once
// Closed orders put on a load list (KAPRO_VEN.ROMANEIO) in loading positions, taken off again,
// moved up and down, and the load list handed to shipping (EXPEDIDO = 1).
#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::romaneio {

// The condition that the order under the alias `pedido` is a marchant order: its
// representative is the customer's own entity, on a commission type composed by "R".
std::string SqlPedidoMarchant(const std::string& pedido);

// The list-table key under which the order list hands over the orders of its grid.
inline constexpr int CHAVE_PEDIDOS_LISTA = 2;
// The key under which the orders to take off a load list are passed.
inline constexpr int CHAVE_REMOCAO = 0;

// The available orders (Q_PedidosRegiao, Q_PedidosEquipe): closed, not on a load list, not
// cancelled, rejected or typed only, tax-registry state neither "N" nor "B", with items, at
// least the representative's minimum (or the customer has one charge kind). Parameters
// CODIGO_EMPRESA, VISUALIZA_PEDIDOS_USUARIO, FILTRAR_DATA, DATA, DATA_FINAL and
// SEQUENCIAL_REGIAO_VENDA (region) or CODIGO_EQUIPE_VENDA (team, '0' any); the opener may put a
// condition at "/*FILTRO_PEDIDOS*/".
std::string SqlPedidosDisponiveis(bool porEquipe);
// The same with the delivery-date filter (DATA_INICIAL_FILTRO, DATA_FINAL_FILTRO) in place of
// FILTRAR_DATA and the marker.
std::string SqlPedidosDisponiveisFiltroData(bool porEquipe);
// The orders of the load list (Q_Pedido_Romaneio; CODIGO_EMPRESA, ROMANEIO): by position, those
// without one (0) last, then by order number; POSICAO numbers them from 1, QUANTIDADE_REGISTROS
// counts them, QDTE_EXPEDIDO counts the picked boxes of the whole load list, MARCHANT its
// marchant orders.
extern const std::string SQL_PEDIDOS_ROMANEIO;

// The same for companies that assemble load lists by loading order: open orders and those of
// any situation but cancelled, of any typing user, always of the period (no FILTRAR_DATA nor
// marker); marchant orders counted without the delivery date; the value counts by the
// product's unit of measure alone and a unit item not yet shipped adds nothing.
std::string SqlPedidosDisponiveisCarregamento(bool porEquipe, bool filtroEntrega);
// Its load list's orders: by the plain position (0 first), then order number; QDTE_EXPEDIDO
// counts each order's own picked boxes.
extern const std::string SQL_PEDIDOS_ROMANEIO_CARREGAMENTO;
// The load list's weight by its items: the quantity of a weight item, else the product's gross
// weight times the quantity.
double PesoRomaneioCarregamento(db::Connection& conn, double romaneio);
// The first of the orders whose category has another cost object than the load list (empty
// cost objects read as 0); nullopt when they all match or the load list does not exist.
std::optional<double> ObjetoCustoDivergente(db::Connection& conn,
                                            const std::vector<double>& pedidos, double romaneio);

// The freight mode of a new load list: the order's own, else the company's default, else 0.
double ModalidadeFreteReferencia(db::Connection& conn, const data::DataSet& referencia);
// Creates a pending load list of the database user for the reference order (its company,
// departure date, region, the cost object of its category, its freight mode); its number.
double GeraNovoRomaneio(db::Connection& conn, const data::DataSet& referencia);
// The order's loading position.
void AtualizaOrdemCarregamento(db::Connection& conn, double pedido, double ordem);
// An order in production may go on a load list only when released ("ES", "FI"), and only where
// the company works with production to order.
bool LiberadoParaExpedicao(const std::string& situacaoProducao, bool utilizaProducaoEncomenda);
// Links the order to the load list with who authorised it and when; false when the order is
// already on a load list (nothing written). With a position, the same update gives it.
bool VinculaPedido(db::Connection& conn, double pedido, double romaneio, const std::string& usuario,
                   TDateTime data, std::optional<double> ordem = std::nullopt);
// Gives the orders of the load list the positions 1, 2, 3 ... in the order of `sql` (one of
// the load-list statements above).
void RenumeraPosicoes(db::Connection& conn, double empresa, double romaneio,
                      const std::string& sql = SQL_PEDIDOS_ROMANEIO);
// A load list left without orders is deleted when it is the user's (and, with `confereItens`,
// has no load-list items); true when it has no orders.
bool ExcluiRomaneioVazio(db::Connection& conn, double romaneio, bool confereItens = false);
// Gives the orders the same position in one update.
void PosicaoUnica(db::Connection& conn, const std::vector<double>& pedidos, double ordem);
// Takes the orders off the load list (position 0); a billed one refuses the whole removal with
// its message and nothing changes. The orders that stay are renumbered; a load list left empty
// is deleted when it belongs to the database user. True when the load list is now empty.
struct Remocao {
  std::string Recusa;  // the refusal's message, empty when removed
  bool Vazio = false;
};
struct ModoRemocao {
  // The orders as the grid shows them: those that stay are renumbered in this order (empty:
  // the load list's own order).
  std::vector<double> OrdemExibida;
  // An emptied load list is kept while a load-list item refers to it.
  bool ConfereItensRomaneio = false;
};
Remocao RemovePedidos(db::Connection& conn, double empresa, double romaneio,
                      const std::vector<double>& pedidos, const ModoRemocao& modo = {});
// Reverses the positions: the last becomes the first (Q_Inverte_Ordem).
void InverteOrdem(db::Connection& conn, double romaneio);
// The load list's weight in kilograms (CALCULA_PESO_ITENS_PEDIDO of its orders).
double PesoRomaneio(db::Connection& conn, double romaneio);
// VALIDAR_TIPO_FRETE_ROMANEIO of the company: its orders share one freight mode (a null mode is
// a mode of its own); true for an empty load list or when the company does not check it.
bool FreteUnicoRomaneio(db::Connection& conn, double empresa, double romaneio);
// Sends the load list to shipping in one transaction (joining one already open): with the company's
// delivery order the positions are reversed first, then EXPEDIDO = 1 and the observations. Without
// the company's sales parameters nothing is written and the answer is false. Without `ordemEntrega`
// the parameters are not read and nothing is reversed.
bool EnviaExpedicao(db::Connection& conn, double empresa, double romaneio,
                    const std::string& observacoes, bool ordemEntrega = true);

// The oldest due date of the customer's overdue receivable titles of a collection or card
// charge kind and of its returned post-dated cheques still open, in the company, when the
// company checks overdue customers on load lists (VALIDA_CLIENTE_DEV_ROMANEIO 1).
std::optional<TDateTime> VencidoDesde(db::Connection& conn, double empresa, double cliente);

}  // namespace kapro::romaneio
