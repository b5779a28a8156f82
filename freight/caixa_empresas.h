#pragma once
// The "Empresa" box of the freight lists: the companies of a query, each item's code kept in the
// box's order.
#include <vector>

#include "platform/data/query.h"
#include "platform/ui/controls.h"

namespace kapro::frete {

class CaixaEmpresas {
 public:
  // Reopens `empresas` (CODIGO_EMPRESA, RAZAO_SOCIAL) and fills the box with its names.
  void Carrega(data::Query& empresas, ui::ComboBox& caixa);
  // The chosen company's code, 0 when none is chosen.
  double Selecionada(const ui::ComboBox& caixa) const;
  // Chooses `empresa`, or nothing when the box does not hold it; true when it was found.
  bool Seleciona(ui::ComboBox& caixa, double empresa) const;

 private:
  std::vector<double> codigos_;
};

}  // namespace kapro::frete
