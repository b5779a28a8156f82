/*
 * Handles cancellations that the tax authority did not confirm, for NF-e, CT-e and MDF-e alike.
 * Each public entry supplies its document label and the UPDATE that makes its row authorized
 * again, and one shared routine does the rest. That routine logs the reason in red, then lets the
 * consulted situation decide whether the row changes.
 */
#include "edoc/U_eDoc.h"
#include "edoc/grava_edoc.h"

namespace kapro {

void TF_eDoc::cancelamentoNFeRecusado(int64_t id, const std::string& situacaoConsultada,
                                      const std::string& motivo) {
  cancelamentoRecusado("NFe",
                       "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = :ID",
                       static_cast<double>(id), situacaoConsultada, motivo);
}

void TF_eDoc::cancelamentoCTeRecusado(int64_t id, const std::string& situacaoConsultada,
                                      const std::string& motivo) {
  cancelamentoRecusado("CTe", "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = :ID",
                       static_cast<double>(id), situacaoConsultada, motivo);
}

void TF_eDoc::cancelamentoMDFeRecusado(int64_t id, const std::string& situacaoConsultada,
                                       const std::string& motivo) {
  cancelamentoRecusado("MDFe", "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'A' WHERE ID_MDFE = :ID",
                       static_cast<double>(id), situacaoConsultada, motivo);
}

void TF_eDoc::cancelamentoRecusado(const std::string& documento, const char* sqlAutorizado,
                                   double id, const std::string& situacaoConsultada,
                                   const std::string& motivo) {
  exibirLog("", kCorVermelho);
  if (!motivo.empty()) exibirLog(motivo, kCorVermelho);
  // Only "A" shows that the document is still valid. With an empty or different answer the
  // cancellation may yet have gone through, so the row is left as it is for a later consult.
  if (situacaoConsultada != "A") {
    exibirLog("Cancelamento não confirmado pela SEFAZ: a " + documento +
                  " fica em Processamento. Utilize o botão Resolver para consultar a sua "
                  "situação.",
              kCorVermelho);
    return;
  }
  Grava(conn_, sqlAutorizado, {Variant(id)},
        "Problemas ao setar a " + documento + " para Autorizada\r");
  exibirLog("Cancelamento recusado pela SEFAZ: a " + documento + " continua Autorizada.",
            kCorVermelho);
}

}  // namespace kapro
