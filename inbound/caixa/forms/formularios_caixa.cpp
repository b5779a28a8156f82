/*
 * Calls the link function of each inbox form, one after another.
 */
#include "inbound/caixa/forms/formularios_caixa.h"

namespace kapro {

void LigaFormsCaixaEntrada() {
  LigaFormImportacaoXml();
  LigaFormDadosXml();
  LigaFormExportarXml();
  LigaFormHistoricoManifesto();
}

}  // namespace kapro
