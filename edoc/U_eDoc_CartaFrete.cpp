// The freight letters, trip fuel orders and CT-e documents screen of both managers' CT-e
// selections (edoc/carta_frete.h, edoc/ordem_abastecimento.h and U_eDocImpressaoDocumentos.h).
#include <vector>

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
  return abaCTeAtiva() || (abaViagem_ && abaViagem_->ativa()) || mdfeVisivel();
}

void TF_eDoc::imprimeDocumentosCTe() {
  SemBotoes(*this, [this] {
    // Key 16 also names the manifests the MDF-e tab lists: they are put back after the screen,
    // so the tab's next listing still finds them.
    std::vector<Variant> manifestos;
    if (mdfeVisivel()) {
      data::Query q(&conn_);
      q.SQL.SetText("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 16 ORDER BY NUMERO");
      q.Open();
      for (; !q.Eof(); q.Next()) manifestos.push_back(q.FieldByName("NUMERO").AsVariant());
    }
    try {
      LimpaClausulaIn(conn_, 16);
      data::Query& selecao = selecaoCTe();
      for (selecao.First(); !selecao.Eof(); selecao.Next())
        InsereClausulaIn(conn_, 16, Variant(selecao.FieldByName("ID_CTE").AsInteger()));
    } catch (const std::exception&) {
      // The screen lists whatever the key holds.
    }
    {
      TF_eDocImpressaoDocumentos tela(conn_, *this, this);
      tela.ShowModal();
    }
    if (!manifestos.empty()) {
      LimpaClausulaIn(conn_, 16);
      for (const Variant& id : manifestos) InsereClausulaIn(conn_, 16, id);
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
  return (abasCTe_ && abasCTe_->abaCTeAtiva()) || mdfeVisivel();
}

}  // namespace kapro
