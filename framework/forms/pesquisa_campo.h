#pragma once
// The one-field search of the title lists: the letter case of the typed text, the operators a
// field offers, the LIKE pattern of a text search and the criterion blocks of the status boxes.
#include <string>
#include <vector>

class QAbstractButton;

namespace kapro {

// "Maiúsculas" (the default), "Minúsculas" or "Idêntico": the typed text upper-cased,
// lower-cased or as typed.
enum class Caixa { Maiusculas, Minusculas, Identico };

std::string AplicaCaixa(const std::string& texto, Caixa caixa);
// The case the search panel's two first options choose (neither: as typed).
Caixa CaixaEscolhida(const QAbstractButton& maiusculas, const QAbstractButton& minusculas);

// Numbers and dates: "=", "<", "<=", ">", ">=", "<>"; texts first "Contendo", "Iniciado" and
// "Finalizado".
std::vector<std::string> OperadoresPesquisa(bool numerico);

// The text in its case, then "%" around it ("Contendo"), after it ("Iniciado") or before it
// ("Finalizado").
std::string ValorPesquisa(const std::string& texto, Caixa caixa, const std::string& operador);

// The status blocks switched on for the boxes "Abertos", "Liquidados" and "Vencidos": open and
// not yet due (A, B), not yet due or settled (F), every open one (A), settled (D), due before
// today (C), open and overdue (A, C); none for all three or none checked.
std::vector<std::string> BlocosSituacao(bool aberto, bool liquidado, bool vencido);

}  // namespace kapro
