#pragma once
// What the load-list detail form writes and reads in the database: the weights import, closing
// and reopening, the customer's credit figures and limits, the warehouse's return-file import
// and the freight payment's totals. Each action that writes several rows runs in one
// transaction; a refusal raises ERecusa with the user's text and leaves nothing written.
#include <filesystem>
#include <string>
#include <vector>

#include "billing/romaneio/regras_romaneio.h"
#include "platform/db/connection.h"

namespace kapro::romaneio {

// --- Weights ----------------------------------------------------------------------------------

// Imports the weights file of every active order of the load list from `pasta`: one box per
// line, the order's items marked shipped and recomputed from their boxes. A missing file
// refuses before anything is read; a bad line refuses naming its file and line; a file whose
// boxes are all stored already (imported before) refuses naming the file and the load list;
// either way nothing is written.
void ImportaPesos(db::Connection& conn, double romaneio, const std::filesystem::path& pasta);

// An item shipped without label reader, typed by units: its quantity and the gross weight
// typed (0: the quantity stands for the weights); the net weight is the gross less the
// product's packaging per unit. Its order is shipped when all its items of the kind are. A
// quantity of 0 or less refuses; one transaction.
void GravaItemSemLeitor(db::Connection& conn, double item, double quantidade, double pesoBruto);

// --- Closing and reopening -------------------------------------------------------------------

struct OpcoesFechamento {
  std::string lacre;                   // the seal typed (NUMERO_LACRE)
  std::string horarioLacre;            // HH:MM, may be empty
  bool consistePesoLiquido = false;    // CONSISTE_EXPED_PESO_LIQUIDO of the billing parameters
  bool exigeFechamentoFrete = false;   // the billing form's `frete` after the close computed it
  bool monitoramentoTrafegus = false;  // layout_integracao 'T'
  bool exportacao = false;             // an export load list: its gross weights as typed
};

// Closes the load list: every item checked, missing items marked, the release date and user
// set, hand-shipped items marked shipped, the seal stored; one transaction.
void FechaRomaneio(db::Connection& conn, double romaneio, const OpcoesFechamento& opcoes);
// The gross weight of `caixas` boxes of `produto` weighing `peso` net
// (KAPRO_VEN.PESO_BRUTO_PRODUTO).
Variant PesoBrutoItem(db::Connection& conn, const Variant& produto, double peso, double caixas);
// Reopens it while no order of it is billed: release and seal cleared, every item back to not
// shipped, missing hand-shipped items given their ordered quantity back; one transaction.
void ReabreRomaneio(db::Connection& conn, double romaneio);

// The load list's row as the posting checks read it.
struct GravacaoRomaneio {
  double romaneio = 0, modalidade = 0, ganchos = 0;
  Variant transportadora, motorista, entregador, entregador2, pesagem;
  bool solicitaPlaca = false;   // SOLICITA_PLACA_EXPEDICAO of the billing parameters
  bool controlePallet = false;  // ATIVAR_CONTROLE_PALLET of the load list
  // Shipped through an export warehouse ("A"): its return note and the warehouse.
  std::string localExpedicao;
  Variant notaRetorno, armazem;
};
// The posting checks on hooks, the weighing, the warehouse's return note, inactive
// registrations and pallets per order, in that order: the first refusal's text ("" when the row
// passes).
std::string ConfereGravacaoRomaneio(db::Connection& conn, const GravacaoRomaneio& g);

// --- Credit -------------------------------------------------------------------------------

struct CreditoCliente {
  bool encontrado = false;
  double creditoTotal = 0, toleranciaCategoria = 0, debitoFinanceiro = 0, pedidosPendentes = 0,
         debitoTotal = 0, disponivel = 0, limitePedido = 0, limitePedidoRede = 0;
  bool bloqueioCliente = false, bloqueioCategoria = false;
  std::string tipoLimite;  // 'D' per day, else per order
  std::string observacao = " ";
  int situacaoAtualizacao = 1;
};

// The customer's credit figures for an order of that category (the database's customer
// package, or the replicated history when `replicado`).
CreditoCliente LeCredito(db::Connection& conn, double cliente, double categoria, bool replicado,
                         double pedidoEmEdicao = 0);

// The credit check of an item change that raises the order by `valorPendente`: the overall
// limit, then the per-order or per-day limit of that customer. Raises ERecusa with the
// message of the exceeded limit. `valorClienteRomaneio`: the customer's orders on the load list.
void ConfereCreditoItem(db::Connection& conn, double pedido, double valorPendente,
                        double valorPedido, double valorClienteRomaneio, bool replicado);

// --- Warehouse return file ----------------------------------------------------------------

// The return layout of the warehouse, by first position.
std::vector<CampoLayout> LayoutRetorno(db::Connection& conn, double armazem);

enum class ResultadoRetorno { Inconsistente, Aplicado };

// Imports the return file's bytes for the load list in one transaction: the file stored, each
// line checked and kept in the session's work table, the totals checked; with no blocking
// inconsistency the import is applied. A bad line refuses with its number and nothing stays.
ResultadoRetorno ImportaRetornoArmazem(db::Connection& conn, double romaneio,
                                       const std::string& bytes);
// Undoes the import (the block commits by itself).
void DesfazImportacaoRetorno(db::Connection& conn, double romaneio);

// --- Freight -------------------------------------------------------------------------------

// Closes (or reopens) the freight: carrier and vehicle needed; the date and user set or cleared.
void FechaFrete(db::Connection& conn, double romaneio, bool fechar);
// The MDF-e rule of the transport tab: the carrier's own flags, else the company's own carrier's.
bool GeraMDFeTransportadora(db::Connection& conn, double empresa, double transportadora);
// A third party's carrier: no company has its CNPJ digits. `geraConhecimento` takes the
// carrier's GERAR_CONHECIMENTO_TRANSPORTE, 0 when there is no such carrier.
bool TransportadoraTerceiro(db::Connection& conn, const Variant& transportadora,
                            double& geraConhecimento);
// The checks on leaving the CT-e order edit ("" when it passes).
std::string ConferePedidoCTe(db::Connection& conn, const Variant& pedidoCte, double transportadora);
// The ICMS retention of the manual freight, for every interstate order of the load list: the
// base is the order's freight share, the rate and CFOP its own when above 0, else the
// company's defaults; the orders within the company's state are left alone. One transaction.
void RecalculaRetencaoIcmsFrete(db::Connection& conn, double romaneio, double aliquotaPadrao,
                                double cfopPadrao);
// The NCM code of the product's fiscal classification ("" without one).
std::string BuscaNCMProduto(db::Connection& conn, double produto);
// The product's GTIN for the company: its material's own bar code, else the lowest of the
// company's EANs of the product within a homologated range (a product made here) or the lowest
// of them (a material); "" without one. Internal codes ('UI') are never taken.
std::string BuscaGTINProduto(db::Connection& conn, double produto, double empresa);
// The freight payment's totals on close ("" when they add up).
std::string ConfereTotaisPagamentoFrete(db::Connection& conn, double pagamento);

}  // namespace kapro::romaneio
