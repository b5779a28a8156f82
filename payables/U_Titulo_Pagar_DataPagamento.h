#pragma once
// "Informe a data": the payment date the dated receipts (layouts C and D) print, and the print
// of the receipts of the titles selected in the payable list.
#include <optional>
#include <vector>

#include "framework/forms/C_Filter.h"
#include "payables/recibos_pagar.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_Titulo_Pagar_DataPagamento : public TFilter {
 public:
  explicit TF_Titulo_Pagar_DataPagamento(db::Connection& conn, QWidget* owner = nullptr);

  ui::Edit* data_pagamento;
  // "N": the amounts a receipt declares are the net values paid.
  std::string v_lista_valor_liquidado = "N";

  void B_OKClick() override;
  // The date of the field when it lies between 01/01/1970 and ten years ahead; Null otherwise.
  Variant DataDoRecibo(TDateTime hoje) const;
  // Prints the receipts of the titles `chaves` (their keys go under key 0 of the list table);
  // `atual` is the list's current row: its company heads the receipt, its payments date the
  // dated layouts, and its number names a payee without payments.
  void ImprimeRecibos(const std::vector<double>& chaves, double atual, const Variant& empresa,
                      const std::string& numeroAtual);

 private:
  db::Connection& conn_;
  std::optional<std::string> logotipo_;
};

}  // namespace kapro
