#pragma once
// The split of a marchant's order among its final customers: the goods still to distribute,
// the weight proposed for an item and the checks and clean-ups of the distributions.
#include <functional>
#include <string>

#include "core/variant.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"

namespace kapro::montagem {

// The orders of a load list (parameter :SEQUENCIAL_ROMANEIO) with their customer,
// representative (NOME_FANTASIA_REPRESENTANTE: code " - " trade name) and payment condition.
extern const char* const kSqlPedidosRomaneio;

// The header of one distribution (parameters :SEQUENCIAL_PEDIDO, :CODIGO_CLIENTE,
// :ID_DISTRIBUICAO_MARCHANT) and the items of one (:ID_DISTRIBUICAO_MARCHANT, with the product's
// code, description and unit), both with cached updates written by their update objects.
void ConfiguraDistribuicao(data::Query& distribuicao, data::UpdateSQL& updDistribuicao,
                           data::Query& itens, data::UpdateSQL& updItens);

// What the products still to distribute are counted from: the quantities to bill, one row per
// product and shipped weight (the form's list), or the ordered quantities, one row per product
// (what an item may still take).
enum class BaseDistribuicao { Faturar, Pedido };

// The order's products (parameter :SEQUENCIAL_PEDIDO) with what is left to distribute of each:
// SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, UNID_MEDIDA, PESO (the product's gross weight),
// VALOR_UNITARIO, PESO_DISTRIBUICAO (the weight of the shipped boxes: of the composition's child
// products when the product ships by its composition), QUANTIDADE_DISTRIBUICAO, QUANTIDADE and
// PESO_A_DISTRIBUIR (less what the order's distributions hold) and the averages
// PESO_MEDIO_PRODUTO, PESO_MEDIO_EMBARCADO and PESO_MEDIO_DISTRIBUIR. Only rows with a remaining
// quantity, by product code; `umProduto` adds the parameter :CODIGO_PRODUTO.
std::string SqlProdutosDistribuir(BaseDistribuicao base, bool umProduto = false);

// The order's products left to distribute by quantity (parameter :SEQUENCIAL_PEDIDO): a
// composition counts as its components (the item's quantity times the component's).
// SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, UNID_MEDIDA, PESO, VALOR_UNITARIO (the highest
// of the product's items) and QUANTIDADE (less what the order's distributions hold); only rows
// with a remaining quantity, by product code; `umProduto` adds :CODIGO_PRODUTO.
std::string SqlProdutosQuantidade(BaseDistribuicao base, bool umProduto = false);

// The average an item's weight is proposed from.
enum class PesoMedio { Produto = 0, Embarcado = 1, Distribuido = 2 };

// The weight proposed for `quantidade` units by the chosen average; with the average still to
// distribute a quantity below 1 takes the whole average.
double PesoProposto(PesoMedio medio, double quantidade, double medioProduto, double medioEmbarcado,
                    double medioDistribuir);

// A weight is proposed only once an item of the product was distributed in the order with a
// weight above 0.
bool PropoePeso(db::Connection& conn, const Variant& pedido, const Variant& sequencialProduto);

// The customers a marchant order may be distributed to: sharing a representative with the
// order's customer (parameter :CLIENTE_PEDIDO) and not blocked. CODIGO_ENTIDADE "Código",
// FANTASIA "Fantasia", NOME "Razão Social", CPF_CNPJ "CNPJ", by trade name.
std::string SqlClientesDistribuicao(const Variant& clientePedido);
// "" when `codigo` is such a customer, else the refusal ("Cliente bloqueado!" when no such
// customer is found, "Cliente inexistente!" for a code of 0 or less).
std::string RecusaCliente(db::Connection& conn, const Variant& clientePedido,
                          const Variant& codigo);

// The customers of the order's representative (a marchant agent) that are not blocked, with the
// same columns; whether `codigo` is one of them.
std::string SqlClientesAgente(const Variant& representante);
bool ClienteDoAgente(db::Connection& conn, const Variant& representante, const Variant& codigo);

// The payment conditions the customer's situation allows: CODIGO_CONDICAO_PAGAMENTO "Código",
// DESCRICAO "Descrição", SEQUENCIAL_CONDICAO_PAGAMENTO.
std::string SqlCondicoesCliente(const Variant& cliente);

// A collection species may be given to a distribution: not a "CO" species, or a "CO" species
// some account serves.
bool EspecieConfigurada(db::Connection& conn, const Variant& especie);

// The distribution holds no item.
bool DistribuicaoSemItens(db::Connection& conn, const Variant& distribuicao);
// Deletes the distribution with its items and commits.
void DesfazDistribuicao(db::Connection& conn, const Variant& distribuicao);
// Deletes the order's distributions that hold no item and commits, after `antes` ran; false
// (and nothing run) when there is none.
bool ExcluiDistribuicoesVazias(db::Connection& conn, const Variant& pedido,
                               const std::function<void()>& antes = nullptr);

}  // namespace kapro::montagem
