#pragma once
// Mode lists of the e-document managers: an item the company may not use keeps its place and its
// mode, and its text carries a mark; the mode is always read without that mark.
#include <QComboBox>
#include <string>

namespace kapro::edoc {

inline constexpr const char* kSufixoDesabilitado = " (Desabilitado)";

// The mode of the item's text, without the disabled mark.
std::string TextoModo(const QComboBox& lista, int indice);
// The mode of the current item; "" when none.
std::string TextoModo(const QComboBox& lista);
// The item whose mode is `modo`, marked or not; -1 when none.
int IndiceModo(const QComboBox& lista, const std::string& modo);
// Marks the item `indice` disabled when FS-DA is not allowed (`permiteFSDA` false), the request
// says so and the item is tagged 1; true when it did. The mark is appended once.
bool DesabilitaModoContingencia(QComboBox* lista, int indice, bool desabilitar, bool permiteFSDA);
// Puts the item's text back without the mark.
void HabilitaModoContingencia(QComboBox* lista, int indice);

}  // namespace kapro::edoc
