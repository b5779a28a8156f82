#pragma once
// The remittance on account and order of a load list: the access key of the acquirer's sale
// invoice typed per order, checked and referenced by the orders' remittance invoices when the
// remittance is closed (their NF-e made again), and the closing undone.
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::montagem {

// The load list's rows (parameter :SEQUENCIAL_ROMANEIO) with the order's customer:
// ID_NOTA_VENDA_ADQUIRENTE, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, CHAVE_ACESSO_NOTA_VENDA,
// CODIGO_ENTIDADE_CLIENTE, CGC_CLIENTE, NOME_CLIENTE.
extern const char* const kSqlNotaVendaAdquirente;
// Modifies a row's four columns by its old id.
extern const char* const kSqlModificaNotaVendaAdquirente;

// The load list has orders whose category asks for the key (not cancelled or refused).
bool PossuiPedidosContaOrdem(db::Connection& conn, double romaneio);
// While the remittance is open, a row for each such order that has none yet.
void CriaChavesContaOrdem(db::Connection& conn, double romaneio);
bool RemessaFechada(db::Connection& conn, double romaneio);

// The key as stored: its digits, Null when it has none.
Variant ChaveArmazenada(const Variant& digitada);
// Rows of `chaves` (the rows above) whose key has no digit.
int QtdeChavesNaoInformadas(data::DataSet& chaves);

// Closes the remittance, after "Confirma o fechamento ...?": every row needs a key that passes
// the access-key check and whose issuer is the order's customer, every order a remittance
// invoice; each invoice gets the key as a referenced document and its NF-e made again, and the
// load list records who closed it and when; all in one transaction. A refusal shows its message
// and stops silently with nothing written.
void FechaRemessaContaOrdem(db::Connection& conn, double romaneio, data::DataSet& chaves);
// Undoes the closing, after its question: the referenced documents of the keys go and the load
// list is open again (the NF-e are not made again).
void DesfazFechamentoRemessa(db::Connection& conn, double romaneio, data::DataSet& chaves);

}  // namespace kapro::montagem
