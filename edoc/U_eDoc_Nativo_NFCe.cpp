// The native manager's coupon operations and the server's CT-e mode.
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/servidor_edoc.h"
#include "edoc/texto_edoc.h"

namespace kapro {

TNFCeNativo& TF_eDoc_Nativo::NFCe() {
  if (!nfce_) nfce_ = std::make_unique<TNFCeNativo>(conn_);
  return *nfce_;
}

std::string TF_eDoc_Nativo::retornaModoCTe() {
  const std::string resposta = cliente_.Get("/ManagerAPIWeb/cte/modo?getconfig");
  edoc::validaException(resposta, cliente_.Delimitador());
  const std::string maiusculo = edoc::Maiusculas(resposta);
  if (!edoc::Contem(maiusculo, "MODOOPERACAO=FSDA")) return "NORMAL";
  // The environment is the character after "AMBIENTE=": 2 for homologation.
  const size_t onde = maiusculo.find("AMBIENTE=");
  const bool homologacao =
      onde != std::string::npos && onde + 9 < maiusculo.size() && maiusculo[onde + 9] == '2';
  lblAmbiente->setText(homologacao ? "Homologação" : "Produção");
  comboModo->SetItems({"Normal", "FS-DA", "SCAN", "EPEC"});
  comboModo->SetItemIndex(1);
  GroupBoxMotivoContingencia->setVisible(true);
  return "CONTINGENCIA";
}

}  // namespace kapro
