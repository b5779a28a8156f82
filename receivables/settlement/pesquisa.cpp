/*
 * Runs the global search dialog over a caller's statement, and turns fields that may be empty into
 * amounts.
 */
#include "receivables/settlement/pesquisa.h"

#include "framework/forms/C_PesquisaGlobal.h"

namespace kapro {

Variant PesquisaLiquidacao(db::Connection& conn, QWidget* owner, const std::string& sql,
                           int resultado, bool palavra, const std::vector<Variant>& parametros) {
  TF_PesquisaGlobal pesquisa(&conn, owner);
  pesquisa.Query.SQL.SetText(sql);
  int i = 0;
  // The index steps past WordSearch wherever it stands, so the caller's values stay in line with
  // the remaining parameters.
  for (const Variant& p : parametros) {
    while (pesquisa.Query.GetParams()[i].Name() == "WordSearch") ++i;
    pesquisa.Query.GetParams()[i++].SetValue(p);
  }
  pesquisa.ResultField = resultado;
  pesquisa.WordSearch = palavra;
  return pesquisa.Open();
}

double Valor(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

}  // namespace kapro
