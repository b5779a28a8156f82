// The native manager's coupon operations.
#include "edoc/U_eDoc_Nativo.h"

namespace kapro {

std::unique_ptr<TNFCeNativo> TF_eDoc_Nativo::novoNFCe() {
  return std::make_unique<TNFCeNativo>(conn_);
}

}  // namespace kapro
