// The freight letters and trip fuel orders of both managers' CT-e selections (edoc/carta_frete.h
// and edoc/ordem_abastecimento.h do the work).
#include "edoc/U_eDoc.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/aba_viagem.h"
#include "edoc/abas_cte.h"
#include "edoc/carta_frete.h"
#include "edoc/ordem_abastecimento.h"

namespace kapro {

namespace {

// `imprime` with the manager's buttons disabled meanwhile, enabled again when it fails.
template <typename F>
void SemBotoes(TF_eDoc& tela, F&& imprime) {
  struct Restaura {
    TF_eDoc& tela;
    ~Restaura() { tela.habilitaBotoes(true, false); }
  } restaura{tela};
  tela.habilitaBotoes(false, false);
  imprime();
}

void ImprimeCartas(TF_eDoc& tela, data::Query& selecao, bool imprimir) {
  SemBotoes(tela, [&] { tela.cartaFrete().imprimeCartaFrete(selecao, imprimir); });
}

void ImprimeOrdens(TF_eDoc& tela, edoc::OrdemAbastecimento& ordens, data::Query& selecao,
                   bool imprimir) {
  if (imprimir)
    ordens.Imprime(selecao, true);
  else
    SemBotoes(tela, [&] { ordens.Imprime(selecao, false); });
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

edoc::OrdemAbastecimento& TF_eDoc::ordemAbastecimento() {
  if (!ordemAbastecimento_) ordemAbastecimento_ = std::make_unique<edoc::OrdemAbastecimento>(conn_);
  return *ordemAbastecimento_;
}

void TF_eDoc::previewAbastecimentoViagem(bool p_imprimir) {
  ImprimeOrdens(*this, ordemAbastecimento(),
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

void TF_eDoc_Nativo::previewAbastecimentoViagem(bool p_imprimir) {
  TAbasCTe& abas = abasCTe();
  ImprimeOrdens(*this, ordemAbastecimento(), abas.cte.selecionarCTe(abas.documentoAtivo()),
                p_imprimir);
}

}  // namespace kapro
