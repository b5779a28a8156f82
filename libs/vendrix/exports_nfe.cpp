// The billed-invoice list's NF-e text export runs the e-document services' export.
#include "billing/faturamento/telas_externas.h"
#include "servicos/U_NFe.h"

namespace {

const bool kExportacaoNFe = [] {
  kapro::DefineExportacaoNFe(&kapro::GeraNFeNotas);
  return true;
}();

}  // namespace
