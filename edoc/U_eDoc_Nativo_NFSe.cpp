// The native manager's NFS-e: the tab, the buttons and the key dialog are the server-mode
// manager's, the requests go to the company's e-document server, the RPS follows the native
// layouts.
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/nfse_nativo.h"

namespace kapro {

std::unique_ptr<TNFSeEdoc> TF_eDoc_Nativo::CriaNFSe(std::string cidade, TNFSeEdoc::Log log) {
  // The components do not reach the server: its client is configured as the server-mode
  // manager configures it.
  TF_eDoc::configurarManager();
  return std::make_unique<TNFSeNativo>(conn_, cliente_, std::move(cidade), std::move(log));
}

}  // namespace kapro
