#pragma once
// The server-mode manager's coupon operations: the native ones, and the CF-e SAT send, so a
// re-send hands the SAT device a coupon it does not have.
#include <string>

#include "edoc/nfce_nativo.h"

namespace kapro {

class TNFCeServidor : public TNFCeNativo {
 public:
  using TNFCeNativo::TNFCeNativo;

  // The coupon in processing, handed to the SAT device with the checkout's print settings, the
  // progress in the coupon's log (the outcome in green when authorised, or when a contingency
  // form was chosen and the device rejected or cancelled it; else in red). Never raises: a
  // failure is logged and is the answer's description.
  void EnviarCFeSAT(double id_Cupom, QTextEdit* mmFita,
                    const TFormaEmissao& FormaEmissaoSelecionada, TTipoEnvioNFCe TipoEnvio,
                    TRetornoManager& r) override;
  // An item of the coupon has the ICMS situation 900.
  bool existeCST900(double id_Cupom);
};

}  // namespace kapro
