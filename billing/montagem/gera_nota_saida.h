#pragma once
// Invoices built by hand from the goods of one load list: a header per customer and category,
// items product by product with the quantity, price and discount of the load list's orders and
// the weights of their weighed boxes (a distribution load list, DISTRIBUIR "C", offers each
// product over all its orders and prices it by the fiscal price list). Refusals raise
// kapro::Exception with the message the user sees.
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::montagem {

// The number, species and series of a new invoice.
struct NumeroNota {
  double numero = 0;
  std::string especie, serie;
};

// What the product code proposes for a new item.
struct ItemNota {
  double sequencialProduto = 0, sequencialItemPedido = 0;
  std::string codigoProduto, descricao;
  std::string tipoUnidade;  // "P" by weight, "U" by unit
  double quantidade = 0;    // what is left of the load list's quantity
  double disponivel = 0;    // the load list's quantity of the product
  double valorUnitario = 0, desconto = 0;
};

// How closing the form ends.
enum class FechamentoNotas { Desfeito, Recusado, Fechado };

class GeracaoNotas {
 public:
  GeracaoNotas(db::Connection& conn, double romaneio);

  double Romaneio() const { return romaneio_; }
  double Empresa() const { return empresa_; }
  bool Distribuir() const { return distribuir_; }
  // The order the defaults come from: the first by loading order, the last for a distribution
  // load list; 0 without orders.
  double Pedido() const { return pedido_; }
  Variant ClientePedido() const { return clientePedido_; }
  Variant CategoriaPedido() const { return categoriaPedido_; }
  double FretePedido() const { return fretePedido_; }

  // The invoice being filled and its running weights.
  double nota_saida = 0, peso_bruto = 0, peso_liquido = 0;

  // The customer's trade name; "" for an empty or "0" code.
  std::string FantasiaCliente(const std::string& codigo);
  // Blocked customer and the tax-registry lookup of the order.
  void ConfereCliente(double cliente);
  bool ExisteNotaNoDia(double cliente, const Variant& emissao);
  NumeroNota ProximoNumero(double empresaAtual);
  // Inserts and commits the header; returns its number.
  NumeroNota GeraCabecalho(double empresaAtual, double cliente, double categoria,
                           const Variant& emissao, const Variant& saida,
                           const Variant& especieVolumes, const Variant& marca);
  // The new item of a product code (DBEdit1Exit).
  ItemNota PropoeItem(const std::string& codigo, bool utilizaPauta);
  // Saves the item with the weights of the boxes it takes, the pauta value and the tax codes,
  // the boxes marked distributed, in one transaction; returns its id.
  double GravaItem(const ItemNota& item, double cliente, double categoria);
  // Removes an item of the invoice and frees its boxes; the header's totals and weights follow.
  void RemoveItem(double item);
  // The invoice's total and products again, and its weights.
  void AtualizaTotais();
  void Tributa();
  // Deletes the load list's invoices without items and ends by the count of invoices and orders.
  FechamentoNotas Fecha();

 private:
  // The boxes an item of `quantidade` takes: of the order item, or of the product over the load
  // list's orders (`limite` boxes).
  struct Caixas {
    double bruto = 0, embalagem = 0;
    std::vector<Variant> ids;
  };
  Caixas CaixasDoItem(const ItemNota& item);
  Caixas CaixasDoProduto(double produto, double limite);
  double QuantidadeNasNotas(double produto);

  db::Connection& conn_;
  double romaneio_ = 0, empresa_ = 0, transportadora_ = 0, pedido_ = 0, fretePedido_ = 0;
  Variant clientePedido_, categoriaPedido_;
  bool distribuir_ = false;
};

}  // namespace kapro::montagem
