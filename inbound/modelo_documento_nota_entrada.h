#pragma once
// The document references of an inbound invoice header: the fiscal document model, the CT-e
// carrier taken from the invoice's client or supplier, and the invoice of origin that a
// complementary invoice completes. No widgets.
#include <functional>
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The model search (tag "/*PRG #1498*/", parameter WordSearch): "Código", "Descrição".
extern const char* const kSqlPesquisaModelo;

// DBEdtModeloDocumentoExit, steps 1 to 3: the model's description and EFD key; an empty model
// clears them; a model missing from the catalogue clears them and raises ERecusaNota.
void SaidaModeloDocumento(db::Connection& conn, data::DataSet& nota);

// Models 57, 63 and 67 carry transport data.
bool ModeloTransporte(const std::string& modelo);

// atualizaTransportadoraCTe, for an invoice of model 57 whose transport page is shown: the
// carrier whose entity is the party (the client, else the supplier) fills the transport page
// when the party changed since `fornecedorAntigo` / `clienteAntigo`; an edited invoice with
// another carrier asks `confirma` first; a party without a carrier clears it.
void AtualizaTransportadoraCTe(db::Connection& conn, data::DataSet& nota,
                               const std::string& fornecedorAntigo,
                               const std::string& clienteAntigo,
                               const std::function<bool(const std::string&)>& confirma);

// b_NF_OrigemClick: the company's inbound invoices, of the header's party when it has one
// ("N° NF", "Série", "Fornecedor" or "Cliente", "Razão Social", "Chave NF"[, "CGC"]).
std::string SqlPesquisaNotaOrigem(const data::DataSet& nota, bool cliente);
// The picked invoice of origin: its number and series into NOTA_COMPLEMENTO and
// SERIE_COMPLEMENTO, and its party into the header's supplier (or client).
void EscolheNotaOrigem(db::Connection& conn, data::DataSet& nota, double sequencial, bool cliente);

}  // namespace kapro::entrada
