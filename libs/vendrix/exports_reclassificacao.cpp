// The reclassification post the billing form and the e-document managers call, on the
// library's database.
#include "billing/faturamento/telas_externas.h"
#include "edoc/U_eDoc.h"
#include "framework/app/U_Datamodule_Library.h"
#include "servicos/U_Reclassificacao.h"

namespace {

std::string Posta(const std::string& id, const std::string& operacao, const std::string& tipo,
                  const std::string& jsonRetorno) {
  if (!kapro::DataModule_Library) return "A biblioteca não está conectada à base de dados.";
  return kapro::webhooks::Post_Reclassificacao(kapro::DataModule_Library->Database1, id, operacao,
                                               tipo, jsonRetorno);
}

const bool kReclassificacao = [] {
  kapro::edoc::DefinePostReclassificacao(Posta);
  kapro::DefineReclassificacao(Posta);
  return true;
}();

}  // namespace
