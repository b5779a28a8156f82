#pragma once
// The order's delivery rules that need no window: the customer's address and delivery places,
// the returned invoice of a replacement order, the remittance customer and its tax-registry
// block, the port, and the purchase order number of a child order.
#include <optional>
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::pedido {

// An address as the delivery tab shows it: "Endereço: ", "Bairro: ", "Cidade: ", "Cep: ",
// "UF: " and the part; an empty text for a part that is missing.
struct Endereco {
  std::string Endereco, Bairro, Cidade, Cep, Uf;
};
// A row of Q_LocalEntrega: the customer's own address and one of its delivery places (key and
// texts null without places, the texts also when the row is read without them).
struct LocalEntrega {
  Endereco Cliente;
  Variant Sequencial;
  Endereco Local;
};
// The customer's places (every one with `local` 0 or null, else that one); a customer without
// places gives one row with its address only.
std::vector<LocalEntrega> LocaisEntrega(db::Connection& conn, const Variant& cliente,
                                        const Variant& local, bool comTextos);

// The statements of the delivery tab's searches (codes are numbers written into the text).
// The customer's delivery places.
std::string SqlPesquisaLocalEntrega(double cliente);
// The ports, by description.
std::string SqlPesquisaPorto();
// Customers with a representative link; with a representative, those with an active link to
// him.
std::string SqlPesquisaClienteRemessa(double representante);
// The company's open inbound invoices (not billed nor cancelled) of categories that ask for an
// occurrence report, newest entry first.
std::string SqlPesquisaNotaDevolucao(double empresa);

// The remittance customer's name when it has an active link to the representative.
std::optional<std::string> ClienteRemessaDoRepresentante(db::Connection& conn,
                                                         const Variant& cliente,
                                                         const Variant& representante);
// The customer is blocked as "NEGATIVADO - INATIVO NA SEFAZ" (a block history row of reason 7).
bool ClienteInativoSefaz(db::Connection& conn, const Variant& cliente);

// The returned invoice of a replacement order: an open inbound invoice of the company, of a
// category that asks for an occurrence report, of the order's customer.
struct NotaDevolucao {
  std::string Numero, Serie;
};
std::optional<NotaDevolucao> NotaDevolucaoDoCliente(db::Connection& conn, const Variant& nota,
                                                    const Variant& empresa, const Variant& cliente);
extern const char* const kNotaDevolucaoRecusada;

// A child order's purchase order number may be typed until its invoice is an authorised NF-e.
bool PedidoClienteEditavel(db::Connection& conn, const Variant& sequencialPedido,
                           const Variant& origem);
// Writes a child order's purchase order number at once (the rest of it is read-only).
void GravaPedidoClienteFilho(db::Connection& conn, const Variant& sequencialPedido,
                             const std::string& pedidoCliente);

}  // namespace kapro::pedido
