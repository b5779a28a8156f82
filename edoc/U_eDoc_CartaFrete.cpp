// The freight letters of both managers' CT-e selections (edoc/carta_frete.h does the work).
#include "edoc/U_eDoc.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/aba_viagem.h"
#include "edoc/abas_cte.h"
#include "edoc/carta_frete.h"

namespace kapro {

namespace {

// The letters of `selecao` with the manager's buttons disabled meanwhile.
void ImprimeCartas(TF_eDoc& tela, data::Query& selecao, bool imprimir) {
  struct Restaura {
    TF_eDoc& tela;
    ~Restaura() { tela.habilitaBotoes(true, false); }
  } restaura{tela};
  tela.habilitaBotoes(false, false);
  tela.cartaFrete().imprimeCartaFrete(selecao, imprimir);
}

}  // namespace

edoc::ImpressaoCartaFrete& TF_eDoc::cartaFrete() {
  if (!cartaFrete_) cartaFrete_ = std::make_unique<edoc::ImpressaoCartaFrete>(conn_);
  return *cartaFrete_;
}

void TF_eDoc::imprimeCartaFrete(bool p_imprimir) {
  ImprimeCartas(*this,
                abaViagem_ && abaViagem_->ativa() ? abaViagem_->selecionarCTe() : selecionarCTe(),
                p_imprimir);
}

void TF_eDoc::geraNotaEntradaCartaFrete() {
  cartaFrete().geraNotaEntradaCartaFrete();
}

void TF_eDoc_Nativo::imprimeCartaFrete(bool p_imprimir) {
  TAbasCTe& abas = abasCTe();
  ImprimeCartas(*this, abas.cte.selecionarCTe(abas.documentoAtivo()), p_imprimir);
}

}  // namespace kapro
