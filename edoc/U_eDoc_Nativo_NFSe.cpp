// The native manager's NFS-e: the tab, the buttons and the key dialog are the server-mode
// manager's; the RPS follows the native layouts.
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/nfse_nativo.h"

namespace kapro {

std::unique_ptr<TNFSeEdoc> TF_eDoc_Nativo::CriaNFSe(std::string cidade, TNFSeEdoc::Log log) {
  return std::make_unique<TNFSeNativo>(conn_, cliente_, std::move(cidade), std::move(log));
}

}  // namespace kapro
