#pragma once
// The searches of the import form's header and of its category boxes: the entry categories,
// the occurrence reports of the emitter's customer that no inbound invoice holds yet, and one
// chosen report read for its row.
#include <string>

#include "core/datetime.h"
#include "platform/db/connection.h"

namespace kapro::entrada::importacao {

// "Código", "Descrição" of every entry category, by description.
std::string SqlPesquisaCategoria();

// The customer of the emitter's entity; false without one.
struct TClienteBoletim {
  double Codigo = 0;
  std::string Cnpj;
};
bool ClienteDoEmitente(db::Connection& conn, double idEntidade, TClienteBoletim& cliente);

// The company's occurrence reports of the customer (or of a customer whose head office is that
// customer's CNPJ) not tied to an inbound invoice, other than 'R' operations: "Número", "Data",
// "Pedido", "Efetuar Devolução Física", "Código", "Cliente".
std::string SqlPesquisaBoletim(double empresa, double cliente);

// One chosen report with its items and the outgoing invoice of its order; false when it has
// no item (or is an 'R' operation).
struct TBoletimImportacao {
  double Id = 0, Pedido = 0;
  TDateTime Data;
  std::string RecepcaoFisica;  // "Sim" / "Não"
  std::string NF;              // the outgoing invoice of the report's order
  std::string TipoDevolucao;   // "Integral" / "Parcial"
};
bool LeBoletim(db::Connection& conn, double id, TBoletimImportacao& boletim);

// Every cattle purchase order with a total above 0, newest first: "Número", "Valor", "Código"
// (the farmer's entity), "Pecuarista", "Propriedade".
std::string SqlPesquisaOrdemCompraAnimais();

// One chosen cattle order: its farmer, property and total; false when there is none.
struct TOrdemCompraAnimais {
  double Id = 0, ValorTotal = 0;
  std::string Pecuarista, Propriedade;
};
bool LeOrdemCompraAnimais(db::Connection& conn, double id, TOrdemCompraAnimais& ordem);

}  // namespace kapro::entrada::importacao
