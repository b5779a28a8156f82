/*
 * Keeps the items of a company box and their codes in step by position. Carrega fills both in one
 * pass over the query, and the other methods turn an item index into a code and back, so it must
 * run first, on the same box.
 */
#include "freight/caixa_empresas.h"

#include <algorithm>
#include <string>

namespace kapro::frete {

void CaixaEmpresas::Carrega(data::Query& empresas, ui::ComboBox& caixa) {
  empresas.Close();
  empresas.Open();
  codigos_.clear();
  std::vector<std::string> nomes;
  for (empresas.First(); !empresas.Eof(); empresas.Next()) {
    codigos_.push_back(empresas.FieldByName("CODIGO_EMPRESA").AsFloat());
    nomes.push_back(empresas.FieldByName("RAZAO_SOCIAL").AsString());
  }
  caixa.SetItems(nomes);
}

double CaixaEmpresas::Selecionada(const ui::ComboBox& caixa) const {
  const int i = caixa.ItemIndex();
  return i >= 0 && i < static_cast<int>(codigos_.size()) ? codigos_[static_cast<size_t>(i)] : 0;
}

bool CaixaEmpresas::Seleciona(ui::ComboBox& caixa, double empresa) const {
  // If a code occurs twice, its first item is chosen.
  const auto it = std::find(codigos_.begin(), codigos_.end(), empresa);
  const bool achou = it != codigos_.end();
  caixa.SetItemIndex(achou ? static_cast<int>(it - codigos_.begin()) : -1);
  return achou;
}

}  // namespace kapro::frete
