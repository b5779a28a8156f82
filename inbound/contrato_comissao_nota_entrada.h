#pragma once
// The money an inbound invoice settles that was agreed elsewhere: one parcel of an expense
// contract of the supplier ("Contrato Despesas"), the sales-commission closing of the
// supplier's representative ("Fechamento Comissão Venda") and the purchase-commission or
// purchase-freight closing of the supplier's entity ("Fechamento Comissão Compra" / "Frete
// Compra"). A parcel or closing another invoice holds is neither offered nor accepted. No
// widgets: the exits write the header row and raise ERecusaNota (or return the refusal of a
// closing, whose field is cleared).
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The search statements (for the search dialog of the fifth generation; numbers inline).
// The supplier's contracts with a pending value for the invoice: "Contrato", "Descrição",
// "Tipo", "Descrição Tipo", "Valor Pendente".
std::string SqlPesquisaContrato(double fornecedor, double nota);
// The contract's open parcels no other invoice holds: "Sequencial", "Número Título", "Data
// Vencimento", "Valor", latest due date first.
std::string SqlPesquisaParcela(double contrato, double nota);
// The calculated sales-commission closings of the supplier's representatives from the start
// date (without time): "Código Representante", "Nome Fantasia", "Valor", "Código Fechamento
// Comissão".
std::string SqlPesquisaComissaoVenda(db::Connection& conn, double fornecedor, double nota);
// The purchase closings of `tipo` ('CG' commission, 'FG' freight) of the supplier's entity:
// "Código Entidade", "Nome Fantasia", "Valor", "Código Fechamento Comissão".
std::string SqlPesquisaComissaoCompra(db::Connection& conn, double fornecedor, double nota,
                                      const std::string& tipo);

// 'CG' when the category checks the purchase commission, else 'FG'.
std::string TipoFechamentoCompra(bool validaComissaoCompra);

// edtContratoExit (situations A and D only): the contract's description while it has a
// pending value for the invoice; no contract, or a parcel of another contract, clears the
// parcel; no supplier is refused.
void SaidaContrato(db::Connection& conn, data::DataSet& nota);
// A parcel picked in the search: its key and number.
void EscolheParcela(db::Connection& conn, data::DataSet& nota, double titulo);
// edtParcelaExit (situations A and D only): the parcel by its key, else by the typed number
// among the contract's open parcels: its value, due date and number. A number that matches no
// open parcel leaves the earlier values.
void SaidaParcela(db::Connection& conn, data::DataSet& nota);
// edtDataVencimentoExit: an expense-contract invoice may not enter after the parcel's due date.
void SaidaVencimentoParcela(const data::DataSet& nota, bool contratoDespesa);

// DBContaCorrenteExit: the refusal of the typed sales-commission closing ("" accepted); a
// refused closing is cleared. Does nothing unless the category checks the commission.
std::string SaidaComissaoVenda(db::Connection& conn, data::DataSet& nota, bool validaComissao);
// DBE_ComissaoEntidadeExit: the same for a purchase closing of `tipo`.
std::string SaidaComissaoCompra(db::Connection& conn, data::DataSet& nota, bool valida,
                                const std::string& tipo);

}  // namespace kapro::entrada
