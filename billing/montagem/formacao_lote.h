#pragma once
// Export batch formation: the items of a load list's export orders tied to the quantities they
// take from batch-formation NF-e (items whose CFOP is a batch-formation remittance nature),
// each with its export registration number (RE). Every value is a bound parameter.
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::billing::formacao_lote {

// The ties of the load list's orders (:SEQUENCIAL_ROMANEIO) with the batch quantity left to
// them (QUANTIDADE_ENVIADA) and the grouping texts QUEBRA_1_PEDIDO and GRUPO_2_NOTA.
extern const std::string kSqlItemPedidoExportacao;
// The orders of the load list (:SEQUENCIAL_ROMANEIO) whose category sells from a formed batch:
// "Pedido" and "Nome Fantasia".
extern const char* const kSqlPesquisaPedido;
// The authorised NF-e with batch items of the order's materials (:SEQUENCIAL_PEDIDO) that still
// have quantity, one row per NF-e and unit, newest first.
extern const std::string kSqlPesquisaNFe;
// The order items to tie (:SEQUENCIAL_PEDIDO) with the batch items of the NF-e chosen by id
// (:ID_NOTA_FISCAL) or typed by number (:NUMERO_DOCUMENTO), each with SALDO_REMESSA,
// QTDE_EXPORTADA and NUMERO_RE (:NUMERO_RE).
extern const std::string kSqlItens;

// The load list has an order whose category sells from a formed batch.
bool PossuiVendaExportacaoLote(db::Connection& conn, double romaneio);
// The customer's trade name of the load list's batch-export order; Null when it is not one.
Variant NomePedido(db::Connection& conn, double romaneio, double pedido);
// The refusal of a tie row, empty when it is accepted.
std::string ConfereItem(double exportada, double saldo, const std::string& re);
// The RE a row takes when the parameter is empty.
std::string ReDaConsulta(const std::string& re);

struct Vinculo {
  double NotaSaida = 0, Material = 0, ItemPedido = 0, Quantidade = 0;
  std::string NumeroRe;
};
// Replaces each item's earlier tie of the same outgoing invoice and material with the new one,
// all in one transaction (one already open is committed with it); any failure rolls back.
void GravaVinculos(db::Connection& conn, const std::vector<Vinculo>& vinculos);

}  // namespace kapro::billing::formacao_lote
