#pragma once
// The purchase documents an inbound invoice delivers: its purchase orders (linked by the
// order's document number, checked against the supplier group and the invoice's emission, their
// pending items turned into item lines and their totals into the header), the cattle purchase
// orders and the fuelling orders of CT-e trips it settles. No widgets: every link is written
// at once, outside the header's save.
#include <string>

#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// validar_emissao_compra: the category refuses orders issued after the invoice.
bool ValidarEmissaoCompra(db::Connection& conn, const Variant& categoria);
// PERMITE_VARIAS_ORDENS_COMPRA of the company's invoice parameters (allowed without a row).
bool PermiteVariasOrdens(db::Connection& conn, const Variant& empresa);
extern const char* const kMsgVariasOrdens;
// The invoice already delivers an order.
bool NotaTemOrdem(db::Connection& conn, double nota);

// The CNPJ the supplier group of the invoice is found by: the head office's when the supplier
// names one, else the supplier's own.
std::string CnpjGrupoFornecedor(db::Connection& conn, data::DataSet& nota);

// Q_Ordem_Compra_Entregue: the orders the invoice delivers (parameter SEQUENCIAL_NOTA_ENTRADA)
// with their payment terms.
std::string SqlOrdensNota();
// The pending orders of the supplier group (parameters CGC, EMPRESA, DATA_EMISSAO) not linked
// to an open invoice; "Documento" (2) is the result.
std::string SqlPesquisaOrdens();

struct OrdemCompra {
  bool Encontrada = false;
  Variant Ano, Numero, DataEmissao, CodigoEmpenho, Prazo;
  std::string Data, Processo, Valor;
};
// DBEdit1Exit: the supplier group's pending order of that document number, its value in the
// order's index at the invoice's emission.
OrdemCompra LocalizaOrdemPendente(db::Connection& conn, const std::string& numero,
                                  const std::string& cnpj, const Variant& emissao);
// The checks before a link is posted, in their order; a refusal throws ERecusaNota (an empty
// document number aborts silently). Returns the order whose key, account and terms the link
// takes.
OrdemCompra VerificaVinculoOrdem(db::Connection& conn, data::DataSet& nota,
                                 const std::string& numero, bool validarEmissao);

// atualizaDados: the linked orders' products (items not services), services, IPI, discounts
// (when the company's parameters take them) and expenses, summed.
struct TotaisOrdens {
  double Produtos = 0, Servicos = 0, Ipi = 0, Descontos = 0, Acrescimos = 0;
};
TotaisOrdens TotaisOrdensNota(db::Connection& conn, double nota);

// gera_item_entrada: one item line per approved order item still pending, in its own
// transaction (rolled back on error).
void GeraItemEntrada(db::Connection& conn, double nota, const Variant& ano, const Variant& ordem);
// gera_item_entrada of the invoice alone: the pending items of every order it delivers, in one
// transaction.
void GeraItensOrdensNota(db::Connection& conn, double nota);

// AtualizaBotaoHistoricoOC: an order the invoice delivers has an item of the material.
bool TemHistoricoOrdem(db::Connection& conn, double nota, const Variant& material);
// Q_ItensOrdemCompra (parameters CODIGO_MATERIAL, SEQUENCIAL_NOTA_ENTRADA) and Q_Notas
// (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL) of the order history of an item.
extern const char* const kSqlItensOrdemCompra;
extern const char* const kSqlNotasOrdemCompra;

// qryOrdCompAnimais (parameter SEQUENCIAL_NOTA_ENTRADA) and the cattle orders with a value not
// linked to the invoice (parameter NOTA); "Número" (1) is the result.
extern const char* const kSqlOrdensGadoNota;
extern const char* const kSqlPesquisaOrdensGado;

// Q_OrdemAbastecimento (parameter SEQUENCIAL_NOTA_ENTRADA) and the fuelling orders of the
// supplier (parameter FORNECEDOR) not cancelled nor settled; "Abastecimento" (1) is the result.
extern const char* const kSqlAbastecimentosNota;
extern const char* const kSqlPesquisaAbastecimentos;
void VinculaAbastecimento(db::Connection& conn, double nota, const Variant& codigo);
void DesvinculaAbastecimento(db::Connection& conn, const Variant& id);

}  // namespace kapro::entrada
