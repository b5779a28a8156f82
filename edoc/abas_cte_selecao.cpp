// The marks of the CT-e grids: each change rebuilds the selection and sets the document buttons
// for its last CT-e; the endorsement button of the CT-e tabs.
#include "core/exceptions.h"
#include "edoc/abas_cte.h"
#include "edoc/averbacao_cte.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

// The document buttons of the form.
std::vector<ui::Button*> BotoesDocumento(TF_eDoc_Nativo& t) {
  return {t.btnEnvia,        t.btnResolve,    t.btnCancela,          t.btnImprime,    t.btnPreview,
          t.btnReenviaEmail, t.btnExportaXml, t.btnInutiliza,        t.btnEncerra,    t.btnAtualiza,
          t.btnObservacoes,  t.btnDocumentos, t.btnTermoCompromisso, t.btnComprovante};
}

}  // namespace

// The hooks run on any post of their dataset, so a row posted for another reason also rebuilds the
// selection.
void TAbasCTe::LigaSelecaoCTe() {
  // A mark is stored by posting its row.
  cte.Q_Viagem.AfterPost = [this](data::DataSet&) {
    cxGridDBTViagemSelPropertiesEditValueChanged();
  };
  cte.Q_Cte.AfterPost = [this](data::DataSet&) {
    cxGridDBTCTeAvulsoSelPropertiesEditValueChanged();
  };
  btnAverbarSeguro->OnClick = [this] { btnAverbarSeguroClick(); };
  btnAverbarSeguroManual->OnClick = [this] { btnAverbarSeguroClick(); };
}

void TAbasCTe::cxGridDBTViagemSelPropertiesEditValueChanged() {
  marcaAlterada(cte.Q_Viagem);
}

void TAbasCTe::cxGridDBTCTeAvulsoSelPropertiesEditValueChanged() {
  marcaAlterada(cte.Q_Cte);
}

// Only the last row of the selection given back by selecionarCTe drives the buttons: with a "CT"
// row followed by a "CTe" row, the "CTe" rules apply.
void TAbasCTe::marcaAlterada(data::Query& grade) {
  data::Query& sel = cte.selecionarCTe(grade);
  sel.Last();
  // An empty selection gives an empty species, which matches neither branch below, so the document
  // buttons end up disabled.
  const std::string especie = sel.IsEmpty() ? std::string() : sel.FieldByName("ESPECIE").AsString();
  const std::vector<ui::Button*> botoes = BotoesDocumento(tela_);
  if (especie == "CTe") {
    for (ui::Button* b : botoes) b->setEnabled(true);
  } else if (especie == "CT") {
    // Buttons not named in this branch, such as btnAtualiza and btnObservacoes, keep the state
    // they had.
    tela_.btnImprime->setEnabled(true);
    tela_.btnPreview->setEnabled(true);
    for (ui::Button* b : {tela_.btnEnvia, tela_.btnResolve, tela_.btnCancela, tela_.btnEncerra,
                          tela_.btnReenviaEmail, tela_.btnExportaXml, tela_.btnInutiliza,
                          tela_.btnDocumentos, tela_.BtnCertificados})
      b->setEnabled(false);
    tela_.btnTermoCompromisso->setVisible(false);
  } else {
    for (ui::Button* b : botoes) b->setEnabled(false);
  }
  // This has to follow the branches because it overrides them: a "CT" row whose flag is 1 has
  // btnCancela switched off by the loop and on again here.
  if (!sel.IsEmpty() && documentoEmitidoForaSistema(sel.FieldByName("ID_CTE").AsFloat()) == 1)
    tela_.btnCancela->setEnabled(true);
}

// NVL turns a null flag into 0. A CT-e without a category gives no row through the inner join, and
// the last line turns that into 0 too.
double TAbasCTe::documentoEmitidoForaSistema(double idCte) {
  const Variant v = tela_.conn_.SelectValue(
      "SELECT NVL(CT.DOCUMENTO_EMITIDO_FORA_SISTEMA, 0) DOCUMENTO_EMITIDO_FORA_SISTEMA FROM "
      "KAPRO_FIS.CTE N JOIN KAPRO_FIS.CATEGORIA_CTE CT ON CT.ID_CATEGORIA_CTE = "
      "N.ID_CATEGORIA_CTE WHERE N.ID_CTE = :ID_CTE",
      {Variant(idCte)});
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

void TAbasCTe::btnAverbarSeguroClick() {
  // The grid is looked up inside the callback, so it is that of the tab in use when the callback
  // runs.
  tela_.executaAverbacaoSeguro([this] {
    data::Query& grade = documentoAtivo();
    cte.AverbaSeguroCTes(cte.selecionarCTe(grade), grade);
  });
}

void TGerenciadorCTe::AverbaSeguroCTes(data::DataSet& ctes, data::DataSet& grade) {
  // The callbacks refer to this object and to grade, so they are good only while this call lasts.
  TAverbacaoCTe averbacao(conn_, [this](const std::string& texto, int cor) { Log(texto, cor); });
  averbacao.AverbaSeguroCTes(ctes, [this, &grade] { remarcarSelecaoCTe(grade); });
}

}  // namespace kapro
