#include "edoc/U_eDoc_Nativo.h"

#include "platform/ui/layout.h"

namespace kapro {

TF_eDoc_Nativo* F_eDoc_Nativo = nullptr;

TF_eDoc_Nativo::TF_eDoc_Nativo(db::Connection& conn, QWidget* owner)
    : TCF_Global_Form7(owner), Q_NFeSelecionada(&conn) {
  setObjectName("F_eDoc_Nativo");
  SetCaption("Gerenciador e-Doc");
  lblAviso = new ui::Label("lblAviso", "", Client());
  lblAviso->setWordWrap(true);
  ui::Lay(Client(), ui::Column({lblAviso, ui::Stretch()}));
  resize(520, 160);
}

TF_eDoc_Nativo::~TF_eDoc_Nativo() {
  if (F_eDoc_Nativo == this) F_eDoc_Nativo = nullptr;
  DestroyControls();
}

void TF_eDoc_Nativo::Mostra(const std::string& documentos) {
  lblAviso->setText(QString::fromStdString(
      "O gerenciador e-Doc de emissão própria (componentes fiscais no próprio sistema) não está "
      "disponível neste sistema: o gerenciamento " +
      documentos +
      " não foi feito. A empresa emite pelo servidor e-Doc quando o seu mensageiro é \"M\"."));
  ShowModal();
}

TNFe TF_eDoc_Nativo::gerenciarNFe(int id) {
  Mostra("da NF-e " + std::to_string(id));
  TNFe fe;
  fe.id_nota = id;
  return fe;
}

}  // namespace kapro
