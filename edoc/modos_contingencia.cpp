/*
 * Marks and unmarks the contingency modes of a combo box in the item's text alone, so no other
 * list of disabled modes has to be kept. TextoModo strips the mark, and both the search by mode
 * and the restoring of an item go through it. The form's DesabilitaModoContingencia wraps the free
 * function and clears the remembered choice when the item disabled is the selected one.
 */
#include "edoc/modos_contingencia.h"

#include <QVariant>

#include "edoc/U_eDoc_Nativo.h"

namespace kapro::edoc {

std::string TextoModo(const QComboBox& lista, int indice) {
  if (indice < 0 || indice >= lista.count()) return {};
  QString texto = lista.itemText(indice);
  if (texto.endsWith(kSufixoDesabilitado)) texto.chop(QString(kSufixoDesabilitado).size());
  return texto.toStdString();
}

std::string TextoModo(const QComboBox& lista) {
  return TextoModo(lista, lista.currentIndex());
}

int IndiceModo(const QComboBox& lista, const std::string& modo) {
  for (int i = 0; i < lista.count(); ++i)
    if (TextoModo(lista, i) == modo) return i;
  return -1;
}

bool DesabilitaModoContingencia(QComboBox* lista, int indice, bool desabilitar, bool permiteFSDA) {
  if (!lista || permiteFSDA || indice < 0 || indice >= lista->count() || !desabilitar ||
      lista->itemData(indice).toInt() != 1)
    return false;
  const QString texto = lista->itemText(indice);
  // An item already marked is left as it is, and the answer is true again.
  if (!texto.endsWith(kSufixoDesabilitado)) lista->setItemText(indice, texto + kSufixoDesabilitado);
  return true;
}

void HabilitaModoContingencia(QComboBox* lista, int indice) {
  if (!lista || indice < 0 || indice >= lista->count()) return;
  lista->setItemText(indice, QString::fromStdString(TextoModo(*lista, indice)));
}

}  // namespace kapro::edoc

namespace kapro {

// The list's remembered item is the form's: a disabled item that was selected leaves none.
void TF_eDoc_Nativo::DesabilitaModoContingencia(ui::ComboBox* lista, int indice, bool desabilitar) {
  if (edoc::DesabilitaModoContingencia(lista, indice, desabilitar, vPermiteContigenciaFSDA) &&
      lista == comboModo && lista->ItemIndex() == indice)
    comboModoTag = -1;
}

}  // namespace kapro
