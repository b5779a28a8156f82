#pragma once
// The ICMS base and value of one item of an inbound invoice, with the item's share of the
// invoice-level discount and accessory expenses.
#include <cstdint>

#include "platform/db/connection.h"

namespace kapro {

// The arguments in the system's order; Aliquota, Reducao and BaseCalculo are in and out,
// DescontoItem, DespesasItem and ValorICMS are written. Percentages run from 0 to 100.
struct ArgumentosBaseICMS {
  double Aliquota = 0;
  double Reducao = 0;
  double BaseCalculo = 0;
  double DescontosNota = 0;
  double ValorMercadoria = 0;
  double TotalNota = 0;
  double DespesasNota = 0;
  double ValorFrete = 0;
  double ValorIPI = 0;
  int TipoTributacao = 0;  // 1 = taxed
  int Rateia = 0;          // 1 = remainders go to the invoice's largest item
  double DescontoItem = 0;
  double DespesasItem = 0;
  double ValorICMS = 0;
  int AtualizaBase = 0;
  int CalculaValor = 0;
  double SequencialNota = 0;
  double SequencialItem = 0;
  int NaoConsideraDesconto = 0;
  int SomenteValor = 0;
  double PercentualDiferimento = 0;
  double DescontoItemValor = 0;
  int ModalidadeICMS = 0;  // 1 = list price ("pauta")
  double ValorPauta = 0;
};

// A TotalNota of 0 with an invoice discount or expense to share out is refused with an
// exception, since the share cannot be computed.
void CalculaBaseICMS(db::Connection& conn, ArgumentosBaseICMS& a);

// Gives the rounding remainders of the invoice's discount and expenses to the item with the
// largest total: when the other items' shares plus this item's do not add up to the
// invoice's amounts and SequencialItem is that largest item, Desconto and Acrescimo take the
// differences.
void RateiaDescontoItemEntrada(db::Connection& conn, double& Desconto, double& Acrescimo,
                               double ValorProduto, double DescontoNota, double AcrescimoNota,
                               double SequencialItem, double SequencialNota);

}  // namespace kapro
