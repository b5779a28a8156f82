// The freight letters, trip fuel orders and CT-e documents screen of both managers' CT-e
// selections (edoc/carta_frete.h, edoc/ordem_abastecimento.h and U_eDocImpressaoDocumentos.h).
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocImpressaoDocumentos.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/aba_viagem.h"
#include "edoc/abas_cte.h"
#include "edoc/carta_frete.h"
#include "edoc/ordem_abastecimento.h"
#include "framework/db/clausula_in.h"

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

}  // namespace

edoc::ImpressaoCartaFrete& TF_eDoc::cartaFrete() {
  if (!cartaFrete_) cartaFrete_ = std::make_unique<edoc::ImpressaoCartaFrete>(conn_);
  return *cartaFrete_;
}

edoc::OrdemAbastecimento& TF_eDoc::ordemAbastecimento() {
  if (!ordemAbastecimento_) ordemAbastecimento_ = std::make_unique<edoc::OrdemAbastecimento>(conn_);
  return *ordemAbastecimento_;
}

data::Query& TF_eDoc::selecaoCTe() {
  return abaViagem_ && abaViagem_->ativa() ? abaViagem_->selecionarCTe() : selecionarCTe();
}

bool TF_eDoc::documentosCTe() {
  return abaCTeAtiva() || (abaViagem_ && abaViagem_->ativa());
}

void TF_eDoc::imprimeDocumentosCTe() {
  SemBotoes(*this, [this] {
    try {
      data::Query& selecao = selecaoCTe();
      LimpaClausulaIn(conn_, 16);
      for (selecao.First(); !selecao.Eof(); selecao.Next())
        InsereClausulaIn(conn_, 16, Variant(selecao.FieldByName("ID_CTE").AsInteger()));
    } catch (const std::exception&) {
      // The screen lists whatever the key holds.
    }
    {
      TF_eDocImpressaoDocumentos tela(conn_, *this, this);
      tela.ShowModal();
    }
    geraNotaEntradaCartaFrete();
  });
}

void TF_eDoc::imprimeCartaFrete(bool p_imprimir) {
  data::Query& selecao = selecaoCTe();
  SemBotoes(*this, [&] { cartaFrete().imprimeCartaFrete(selecao, p_imprimir); });
}

void TF_eDoc::previewAbastecimentoViagem(bool p_imprimir) {
  data::Query& selecao = selecaoCTe();
  if (p_imprimir)
    ordemAbastecimento().Imprime(selecao, true);
  else
    SemBotoes(*this, [&] { ordemAbastecimento().Imprime(selecao, false); });
}

void TF_eDoc::geraNotaEntradaCartaFrete() {
  cartaFrete().geraNotaEntradaCartaFrete();
}

data::Query& TF_eDoc_Nativo::selecaoCTe() {
  TAbasCTe& abas = abasCTe();
  return abas.cte.selecionarCTe(abas.documentoAtivo());
}

bool TF_eDoc_Nativo::documentosCTe() {
  return abasCTe_ && abasCTe_->abaCTeAtiva();
}

}  // namespace kapro
