/*
 * Turns the choices of a search panel into the pieces of a query: the cased text, its pattern and
 * the names of the criterion blocks. The functions keep no state.
 */
#include "framework/forms/pesquisa_campo.h"

#include <QAbstractButton>
#include <QString>

namespace kapro {

std::string AplicaCaixa(const std::string& texto, Caixa caixa) {
  // QString changes case by Unicode rules, so an accented "é" becomes "É".
  const QString q = QString::fromStdString(texto);
  if (caixa == Caixa::Maiusculas) return q.toUpper().toStdString();
  if (caixa == Caixa::Minusculas) return q.toLower().toStdString();
  return texto;
}

Caixa CaixaEscolhida(const QAbstractButton& maiusculas, const QAbstractButton& minusculas) {
  // The upper-case option wins if both are checked.
  if (maiusculas.isChecked()) return Caixa::Maiusculas;
  if (minusculas.isChecked()) return Caixa::Minusculas;
  return Caixa::Identico;
}

std::vector<std::string> OperadoresPesquisa(bool numerico) {
  if (numerico) return {"=", "<", "<=", ">", ">=", "<>"};
  return {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
}

std::string ValorPesquisa(const std::string& texto, Caixa caixa, const std::string& operador) {
  // The case is applied before the wildcards: "ana" in upper case gives "%ANA%" for "Contendo" and
  // "ANA%" for "Iniciado".
  std::string valor = AplicaCaixa(texto, caixa);
  if (operador == "Contendo") return "%" + valor + "%";
  if (operador == "Iniciado") return valor + "%";
  if (operador == "Finalizado") return "%" + valor;
  return valor;
}

std::vector<std::string> BlocosSituacao(bool aberto, bool liquidado, bool vencido) {
  // The letters stand for open, settled and overdue in that order: open and overdue without
  // settled is "SNS" and gives CRITERIO-A.
  const std::string flags =
      std::string(aberto ? "S" : "N") + (liquidado ? "S" : "N") + (vencido ? "S" : "N");
  if (flags == "SNN") return {"CRITERIO-A", "CRITERIO-B"};
  if (flags == "SSN") return {"CRITERIO-F"};
  if (flags == "SNS") return {"CRITERIO-A"};
  if (flags == "NSN") return {"CRITERIO-D"};
  if (flags == "NSS") return {"CRITERIO-C"};
  if (flags == "NNS") return {"CRITERIO-A", "CRITERIO-C"};
  return {};
}

}  // namespace kapro
