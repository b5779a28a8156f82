#pragma once
// The financial distribution of an inbound invoice: when the cost system distributes it, what
// that does to its payable titles, and the checks a distribution line passes before it is
// stored; and the header's own commitment and cost object (page "Contábil").
#include <string>

#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::pagar {
struct ContaEmpenho;
}  // namespace kapro::pagar

namespace kapro::entrada {

// The cost system distributes an invoice whose entry date is set and not earlier than the
// configured start date (DATA_SISTEMA_CUSTO_NE, set).
bool DistribuicaoVigente(db::Connection& conn, const Variant& dataEntrada);

// GrCusto shows for a new invoice while the start date is set, for a stored one while the cost
// system distributes it. The payable titles wait (no add, change or delete) on a new invoice
// with the start date set, and on a distributed one while any amount, short or over, is left.
struct EstadoDistribuicao {
  bool Exibe = false, TitulosBloqueados = false;
};
EstadoDistribuicao EstadoDistribuicaoNota(db::Connection& conn, data::DataSet& nota);

// Q_DistribuicaoCustoBeforePost, in order: the commitment and cost object allowed to the user
// together; a commitment of an expense or non-operating group; under the unified chart, the
// cost object the commitment's account takes (its only one filled on a new or re-pointed line)
// and an account the company's financial module sees. A refusal throws ERecusaNota.
void VerificaLinhaDistribuicao(db::Connection& conn, data::DataSet& nota, data::DataSet& linha);

// The account's cost object on a line (verifica_conta_contabil): a new or re-pointed line
// (`nova`) takes the account's only one, or none where the account takes no cost centre; true
// while the cost object may be chosen.
bool ObjetoPelaConta(const pagar::ContaEmpenho& conta, data::DataSet& linha, bool nova);
// The commitments a line may take, on EMPENHO E of group G (parameter EMPRESA): under the
// unified chart, accounts of the company its financial module sees; else active financial
// commitments of an expense or non-operating group the company splits over a cost object of
// the connected user.
std::string CondicaoEmpenhoLinha(bool unificado);
// The cost objects a line may take, on OBJETO_CUSTO O, whatever their ATIVO: the connected
// user's; outside the unified chart, those the company splits the commitment over
// (parameters EMPENHO, EMPRESA); in it, for an account with several (`conta` not empty), the
// account's.
std::string CondicaoObjetoLinha(bool unificado, const Variant& conta);

// Leaving the header's commitment: its description (empty for a code that does not exist); an
// inactive or non-financial commitment is refused (ERecusaNota, in the unified chart's words
// when `unificado`).
void SaidaEmpenhoCabecalho(db::Connection& conn, data::DataSet& nota, bool unificado);
// Leaving the header's cost object: its description; one missing or inactive is refused.
void SaidaObjetoCabecalho(db::Connection& conn, data::DataSet& nota);
// The header's searches ("Descrição", "Código"; the code is the result): the active financial
// commitments, in the unified chart those that are the number of a last-level account of the
// company (parameter EMPRESA) or its head company; the active cost objects, limited to those
// linked to the account `conta` (its key) when it is not empty.
std::string SqlEmpenhosCabecalho(bool unificado);
std::string SqlObjetosCabecalho(const Variant& conta);

}  // namespace kapro::entrada
