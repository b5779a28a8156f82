#pragma once
// The cost distribution of an import ("Distribuição Financeira"): the checks of a row's
// account, cost object and value, the cost split of a material in the listed purchase orders,
// and the rows the save adds by itself from the orders, from the Multi CTe parameters and from
// a freight category.
#include <string>
#include <vector>

#include "inbound/importacao/importacao_xml.h"
#include "inbound/importacao/sql_importacao.h"
#include "platform/db/connection.h"

namespace kapro::entrada::importacao {

// The account's description for the company or a company it is a branch of; raises
// "Conta Contábil não existe!" when there is none.
std::string DescricaoContaContabil(db::Connection& conn, double empresa, double conta);
// The cost object's description; raises "Objeto de Custo não existe!".
std::string DescricaoObjetoCusto(db::Connection& conn, double objeto);
// The search texts of a row's account and cost object, their value in column 1: the active
// expense accounts the material's group allows (its own account, the accounts of the
// material's family in the group when the group has none, or all of them when the group
// allows every consumption account); the active cost objects assigned to the employee of the
// connected user, only those tied to the row's account when it has more than one.
std::string SqlPesquisaContaMaterial(double material);
std::string SqlPesquisaObjetoCusto(db::Connection& conn, double empresa, double conta);
// A row with an account must carry a value: "É necessário informar o Valor! ".
void ChecaLinhaCusto(const TCustoImportacao& custo);

// One account and cost object of a material's split over purchase orders.
struct TRateioCusto {
  double Conta = 0, Objeto = 0;
  std::string DescricaoConta, DescricaoObjeto;
  double Rateio = 0;  // share of the material's value in the orders
};
// DIRETA of the first listed order ("year/number") that exists; 0 without one.
bool OrdemCompraDireta(db::Connection& conn, const std::vector<std::string>& ordens);
// The material's split in the listed orders: a direct order's items carry their own cost split,
// the others the account and cost object of their purchase requests. Empty when the orders
// have nothing of the material (or only zero values).
std::vector<TRateioCusto> RateioOrdensCompra(db::Connection& conn,
                                             const std::vector<std::string>& ordens,
                                             double material, bool direta);
// The item's share `rateio` of its value, discount, expenses and freight, each rounded to two
// decimals with halves to even; with `impostos` also of its IPI and withheld ICMS ST.
double ValorRateado(const TItemImportacao& item, double rateio, bool impostos);
// The item's value split by `rateios` (they sum to 1): each share as ValorRateado gives it, the
// last the rest, so that the shares always add up to the item's value.
std::vector<double> ValoresRateados(const TItemImportacao& item, const std::vector<double>& rateios,
                                    bool impostos);

// A material chosen on an item that is not a direct application becomes one when a listed
// order of the sender has an item of that material bought for a direct-application request
// (kind 2); its cost distribution is then proposed from the orders (SugereDistribuicaoCusto).
// Returns whether the item is a direct application.
bool AplicacaoDiretaPelasOrdens(db::Connection& conn, TImportacao& imp, TItemImportacao& item);
// The item's cost rows split by the accounts and cost objects of the listed orders, unless its
// material has rows already.
void SugereDistribuicaoCusto(db::Connection& conn, TImportacao& imp, const TItemImportacao& item);

// The rows the save adds before its checks, in this order: from the purchase orders (only when
// there is no row yet), the Multi CTe parameters (a hidden import only) and the freight
// category. The previous generation takes only the orders' rows, without IPI and withheld ST.
void distribuiPorOrdemCompra(db::Connection& conn, TImportacao& imp);
void distribuiMultiCTe(TImportacao& imp);
void distribuiFrete(db::Connection& conn, TImportacao& imp, const sql::Linha& categoria);
void DistribuiCustos(db::Connection& conn, TImportacao& imp, const sql::Linha& categoria);

}  // namespace kapro::entrada::importacao
