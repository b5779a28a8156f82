#pragma once
// The store-chain distribution of an order that needs no window: one distribution row per item
// with up to 50 store slots (slot n the same store on every item), the rows kept in step with
// the items, the slots' stores, the grid's statements and the quantity check; and the check
// before an item is cut.
#include <optional>
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::pedido {

constexpr int kLojasDistribuicao = 50;

// A new item of a distributed order gets its row with the stores of the order's other rows
// (empty slots when it has none); an item that has its row keeps it.
void LinhaDistribuicaoDoItem(db::Connection& conn, const Variant& item, const Variant& pedido);
// Every item of the order without a row gets one; unless the order is cancelled, each slot's
// store is written to every row of the order (one statement a slot).
void SincronizaDistribuicaoRede(db::Connection& conn, const Variant& pedido);

// A slot with its store: the slot number, the store's code and trade name.
struct LojaDistribuicao {
  int Coluna = 0;
  double Cliente = 0;
  std::string Fantasia;
};
// The slots of the order that have a store, in slot order.
std::vector<LojaDistribuicao> LojasDistribuicao(db::Connection& conn, const Variant& pedido);
// The grid's caption of a slot: the store's code, a line break and 11 characters of its name.
std::string TituloLoja(const LojaDistribuicao& loja);

// The grid's rows (one per item, its distribution row outer-joined) and its update of the 50
// quantities.
std::string SqlItensDistribuicao();
std::string SqlAlteraDistribuicao();
extern const char* const kDistribuicaoExcedida;

// The product in expedition ("code - description") when the item has picked batches: such an
// item cannot be cut.
std::optional<std::string> ProdutoEmExpedicao(db::Connection& conn, const Variant& item);

// A store of the order customer's chain (the customers whose CGC_MATRIZ is the customer's,
// or its CGC when it has none) with the slot it holds in the order's distribution (0 for none)
// and its latest block entry ("B" blocked, "D" when it has none or was released).
struct LojaRede {
  double Cliente = 0;
  std::string Cgc, Fantasia, RazaoSocial, Situacao;
  int Coluna = 0;
};
// Ordered by slot (stores without one last), trade name, code.
std::vector<LojaRede> LojasDaRede(db::Connection& conn, const Variant& pedido);

// Writes the stores chosen in the dialog: with none chosen every distribution row of the order
// goes; otherwise every item gets its row, each cleared store leaves its slot and each newly
// chosen one takes the first free slot. Each step commits.
void GravaLojasRede(db::Connection& conn, const Variant& pedido, bool nenhuma,
                    const std::vector<double>& desmarcadas, const std::vector<double>& marcadas);

}  // namespace kapro::pedido
