// The reclassification post the billing form and the e-document managers call, on the
// library's database; on a server its log rows go through a second connection, committed apart
// from the caller's transaction.
#include "billing/faturamento/telas_externas.h"
#include "edoc/U_eDoc.h"
#include "framework/app/U_Datamodule_Library.h"
#include "servicos/U_Reclassificacao.h"

namespace {

std::string Posta(const std::string& id, const std::string& operacao, const std::string& tipo,
                  const std::string& jsonRetorno) {
  if (!kapro::DataModule_Library) return "A biblioteca não está conectada à base de dados.";
  kapro::LibraryDatabase& banco = kapro::DataModule_Library->Database1;
  std::unique_ptr<kapro::LibraryDatabase> log;
  try {
    log = banco.OpenSecond();
  } catch (const std::exception& e) {
    return e.what();
  }
  return kapro::webhooks::Post_Reclassificacao(banco, log ? *log : banco, id, operacao, tipo,
                                               jsonRetorno);
}

const bool kReclassificacao = [] {
  kapro::edoc::DefinePostReclassificacao(Posta);
  kapro::DefineReclassificacao(Posta);
  return true;
}();

}  // namespace
