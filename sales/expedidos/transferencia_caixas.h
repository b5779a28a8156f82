#pragma once
// Shipped label boxes moved from the items of one sales order to those of another. Either order
// lives in this database or in the one behind the link MASTER (a second connection opened from
// the settings KAPRO_LINK_MASTER, KAPRO_LINK_MASTER_USUARIO and KAPRO_LINK_MASTER_SENHA); a box
// crossing over is copied into the other database and deleted from its own, and both databases
// commit together only when every box went through.
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "platform/db/connection.h"

namespace kapro::expedidos {

enum class Base { Nenhuma, Local, Remota };

// "LOCAL" / "REMOTO" ("" before the order was looked up).
std::string NomeBase(Base base);

// This database and the one behind the link, opened on first use.
class Bases {
 public:
  explicit Bases(db::Connection& local);
  ~Bases();
  Bases(const Bases&) = delete;
  Bases& operator=(const Bases&) = delete;

  db::Connection& Local() { return local_; }
  // False when the installation names no linked database.
  bool TemLink() const;
  // The linked database (raises a message naming the settings when none is configured). On the
  // embedded back end a linked file is attached to this database's connection, so one commit
  // writes both; a linked server (or this database on one) has a connection of its own.
  db::Connection& Remota();
  db::Connection& De(Base base);
  // True once the linked file is attached to this database's connection.
  bool Anexada() const { return anexada_; }

 private:
  db::Connection& local_;
  std::unique_ptr<db::Connection> remota_;
  bool anexada_ = false;
};

// An order found by the lookups: where it lives and its customer.
struct Pedido {
  Base base = Base::Nenhuma;
  std::string cliente;
};

// The order in this database, else through the link. The origin leaves out billed orders unless
// a cancellation runs; the destination leaves out billed and cancelled ones always.
Pedido LocalizaPedido(Bases& bases, double pedido, bool destino, bool cancelamento);

// An order's items filtered by a product code (0: any product).
struct ItemProduto {
  bool achado = false;
  Base base = Base::Nenhuma;
  std::string descricao;
  double item = 0;
};
// `externo`: the order's items outer-joined, so an order without items is found (item 0) in
// this database.
ItemProduto LocalizaItemProduto(Bases& bases, double pedido, double codigoProduto, bool externo);

// Whether the order's first item product is composed (load-list composition or a virtual
// composition of its material) / any item product has similar products.
bool TemComposto(db::Connection& conn, double pedido);
bool TemSimilar(db::Connection& conn, double pedido);

// One box of a list.
struct Caixa {
  double id = 0;    // ID_ITEM_PEDIDO_LOTE
  double item = 0;  // the order item it is on
  double produtoExpedido = 0;
  std::string numero;   // NUMERO_CAIXA
  std::string produto;  // "00000000 - description"
};

// The statement of a box list run on `base`'s database, with the SIF of each box from this
// database's production entries. Columns as the grids show them.
std::string SqlCaixas();
void CompletaSif(db::Connection& local, double idCaixa, std::string& sif);

struct Transferencia {
  double pedidoOrigem = 0, pedidoDestino = 0;
  double itemDestino = 0;  // 0: any item of the destination with the box's product
  Base origem = Base::Local, destino = Base::Local;
  // The origin items are recalculated after the move (not in return or cancellation mode).
  bool recalculaOrigem = true;
  TDateTime agora;
};

struct Resultado {
  int movidas = 0;
  // The products left behind (the destination has no item for them), the message's own text;
  // empty when every box moved.
  std::string naoMovidas;
};

// Moves the boxes; any database error rolls back both databases and reaches the caller. Across
// the link on the embedded back end both files leave WAL for the move, so SQLite commits them
// at once (refused, before any write, while another connection has one of them open); on the
// server back end the move is committed in two phases: both sides prepared, this database's
// commit (which records the move) decides, the linked side follows.
Resultado TransfereCaixas(Bases& bases, const Transferencia& t, const std::vector<Caixa>& caixas);

// Finishes the moves across the link that a failure left between the two commits, prepared at
// least `idadeSegundos` ago: the linked side is committed when this database recorded the move,
// else rolled back (as is a side prepared here and never committed). Outside a transaction.
void RecuperaTransferencias(db::Connection& local, db::Connection& remota, int idadeSegundos);

// True when the order has boxes on its items in this database.
bool TemCaixas(db::Connection& conn, double pedido);

}  // namespace kapro::expedidos
