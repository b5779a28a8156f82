#pragma once
// A library that links the inbox forms calls this once, so the linker keeps the forms that
// register themselves for the host's "abrir".
namespace kapro {
void LigaFormsCaixaEntrada();
void LigaFormImportacaoXml();
void LigaFormDadosXml();
void LigaFormExportarXml();
void LigaFormHistoricoManifesto();
}  // namespace kapro
