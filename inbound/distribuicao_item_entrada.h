#pragma once
// The financial distribution of an inbound item over commitments and cost objects: the lines
// of the item (by invoice, material and warehouse), what is left to distribute, the checks of
// a line before it is posted, and the trip expenses of the supplier turned into lines.
#include <functional>
#include <string>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The lines of the item (parameters MATERIAL, ALMOXARIFADO, SEQUENCIAL_NOTA_ENTRADA) with the
// commitment's, cost object's and asset's descriptions; a line without commitment is not listed.
extern const char* const kSqlObjetoCustoEmpenho;
extern const std::vector<const char*> kColunasObjetoCustoEmpenho;

// Q_Total_Custo: what the invoice's lines of the material hold, and the balance the forms
// offer (item total + expenses + freight, less the invoice-discount share, rounded by the
// database, less what is distributed).
struct SaldoDistribuicao {
  double Distribuido = 0, ADistribuir = 0;
};
SaldoDistribuicao TotalCusto(db::Connection& conn, const data::DataSet& item);

// What the invoice's entry category asks of the distribution: every item distributed
// (OBJETO_CUSTO_ITEM_NOTA_ENTRADA), an asset on each line (INFORMAR_EQUIPAMENTO_ITEM) and a
// maintenance order on each line (EXIGE_OS_MNT_APLICACAO_DIRETA, of the kind
// TIPO_OS_APLICACAO_DIRETA: "M" industrial, "F" fleet).
struct CategoriaDistribuicao {
  bool DistribuiTodos = false, InformarEquipamento = false, ExigeOrdemServico = false;
  std::string TipoOrdemServico;
};
CategoriaDistribuicao LeCategoriaDistribuicao(db::Connection& conn, const Variant& categoria);

// MaterialFamiliaCombustivel: the material's family and group are the company's fuel ones
// (KAPRO_FRO.PARAMETRO_EMPRESA).
bool MaterialFamiliaCombustivel(db::Connection& conn, double material, double empresa);

// The groups the line dialog shows, which decide the checks a line takes: "Bem" (the
// category's asset), "Frotas" (asset asked and a fuel material), "Manutenção Industrial"
// (maintenance order of kind "M" asked); NotaFechada: the invoice is in situation "F".
// Conta: under the unified chart of accounts, the line's account check (set by the forms,
// which know the chart); empty when the line passes.
struct GruposDistribuicao {
  bool Bem = false, Frotas = false, ManutencaoIndustrial = false, NotaFechada = false;
  std::function<std::string(data::DataSet& linha)> Conta;
};

// Q_VerificaOrdemServicoIndustrial: the maintenance orders of the purchase requests behind the
// purchase orders the invoice delivers.
std::vector<double> OrdensServicoDasOrdensCompra(db::Connection& conn, double sequencialNota);

// The checks before a line is posted, in this order: its value against the item's balance (the
// other lines of the same material and warehouse; both rounded half to even); with "Bem", the
// asset by its code, not written off, and the cost object's asset not written off; the
// account (Conta); with "Frotas", the fuel quantity and odometer; with "Manutenção Industrial" on
// an open invoice, the order, its quantity and the order among those of the invoice's purchase
// orders. Returns the refusal's message, empty when the line passes; fills the line's ID_BEM.
std::string ChecaLinhaDistribuicao(db::Connection& conn, const data::DataSet& item,
                                   data::DataSet& linha, const GruposDistribuicao& grupos);

// The supplier's pending trip expenses for the company (not yet turned into a line).
extern const char* const kSqlViagemDespesa;

// One line per chosen expense (its value as given), each expense linked to its line so that
// it cannot be chosen again. Returns the lines' keys.
struct DespesaEscolhida {
  double IdDespesa = 0, Valor = 0;
};
std::vector<double> GravaDespesasViagem(db::Connection& conn, const data::DataSet& item,
                                        const std::vector<DespesaEscolhida>& despesas);

// Before a line is deleted: the expense it was made from is free again.
void LiberaDespesaDaLinha(db::Connection& conn, double idLinha);

// verificaDivergenciaRateioItem: the materials, separated by ",", of the invoice's lines that
// must be distributed (the category distributes every line, or the line is of direct
// application) and whose distribution differs from the line's value (its total, less its share
// of the invoice discount, plus freight and expenses); empty when every line agrees.
std::string DivergenciaRateioItens(db::Connection& conn, double sequencialNota);

}  // namespace kapro::entrada
