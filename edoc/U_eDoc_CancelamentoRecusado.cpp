#include "edoc/U_eDoc.h"
#include "edoc/grava_edoc.h"

namespace kapro {

void TF_eDoc::cancelamentoNFeRecusado(int64_t id, const std::string& situacaoConsultada,
                                      const std::string& motivo) {
  exibirLog("", kCorVermelho);
  if (!motivo.empty()) exibirLog(motivo, kCorVermelho);
  if (situacaoConsultada != "A") {
    exibirLog(
        "Cancelamento não confirmado pela SEFAZ: a NFe fica em Processamento. Utilize o botão "
        "Resolver para consultar a sua situação.",
        kCorVermelho);
    return;
  }
  Grava(conn_, "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = :ID",
        {Variant(id)}, "Problemas ao setar a NFe para Autorizada\r");
  exibirLog("Cancelamento recusado pela SEFAZ: a NFe continua Autorizada.", kCorVermelho);
}

}  // namespace kapro
