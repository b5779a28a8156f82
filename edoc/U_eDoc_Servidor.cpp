// Operations of the server-mode manager that the native one does without: the CT-e endorsement
// after the server's CT-e status, the cancellation event cut from the CT-e consult, the
// authority's stopped service, and the taxable-unit print setting.
#include <QBoxLayout>

#include "core/exceptions.h"
#include "edoc/U_eDoc.h"
#include "edoc/averbacao_cte.h"
#include "edoc/texto_edoc.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"

namespace kapro {

void TF_eDoc::MontaAverbacaoCTe() {
  // TabSheetCTe is the button's parent. When the tab's layout is not a box layout the button still
  // exists but is never given a place at the top.
  btnAverbarSeguroManual = new ui::Button("btnAverbarSeguroManual", "Averbar Seguro", TabSheetCTe);
  if (auto* caixa = qobject_cast<QBoxLayout*>(TabSheetCTe->layout()))
    caixa->insertWidget(0, btnAverbarSeguroManual, 0, Qt::AlignLeft);
  btnAverbarSeguroManual->OnClick = [this] {
    try {
      // selecionarCTe runs inside the callback, so its failures reach the log. The EAbort thrown
      // after the no-control warning is swallowed here and the click ends quietly.
      executaAverbacaoSeguro([this] { AverbaSeguroCTes(selecionarCTe(), true); });
    } catch (const EAbort&) {
    }
  };
}

void TF_eDoc::executaAverbacaoSeguro(const std::function<void()>& averba) {
  if (FSemControle) {
    ui::MessageDlg(
        "Atenção! \"Não poder ser efetuada a Averbação do Documento Fiscal\"! Processo sem "
        "Controle.",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    // Thrown before the try block, so it reaches the caller instead of becoming a red log line.
    // Failures of averba itself are logged and go no further.
    throw EAbort();
  }
  try {
    LimpaLog();
    exibirLog("Iniciando processo de Averbação Seguro CTe...", kCorPreto);
    averba();
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
}

void TF_eDoc::AverbaSeguroCTes(data::DataSet& ctes, bool consultaStatus) {
  // An empty selection skips the status request. The callback handed over below lets the
  // endorsement restore the CT-e selection through restaurarSelecaoCTe.
  if (consultaStatus && !ctes.IsEmpty()) consultarStatusCTe();
  TAverbacaoCTe averbacao(conn_,
                          [this](const std::string& texto, int cor) { exibirLog(texto, cor); });
  averbacao.AverbaSeguroCTes(ctes, [this, &ctes] { restaurarSelecaoCTe(ctes); });
}

void TF_eDoc::averbaSelecaoCTe(data::Query& selecao) {
  // Closing and reopening runs the query again, so the endorsement works on current rows. No
  // service status is asked on this path.
  selecao.Close();
  selecao.Open();
  AverbaSeguroCTes(selecao, false);
}

// Drops the first 9 characters and cuts after the first closing tag:
// "123456789<x/></procEventoCTe>abc" gives "<x/></procEventoCTe>". Without the tag the whole
// remainder is returned; 9 characters or fewer give an empty text.
std::string TF_eDoc::ExtraiProcEventoCTe(const std::string& resposta) {
  if (resposta.size() <= 9) return {};
  const std::string xml = resposta.substr(9);
  const std::string fecho = "</procEventoCTe>";
  const size_t fim = xml.find(fecho);
  return fim == std::string::npos ? xml : xml.substr(0, fim + fecho.size());
}

bool TF_eDoc::ServicoSefazParalisado(const std::string& resposta) {
  if (!edoc::Contem(edoc::Maiusculas(resposta), "PARALISADO")) return false;
  // The word alone is not enough: without 108 or 109 in the answer nothing is logged and the
  // result is false. 108 is tried first, so it wins when both appear.
  for (const auto& [codigo, mensagem] :
       {std::pair{"108", "SEFAZ: Serviço paralizado Momentaneamente"},
        std::pair{"109", "SEFAZ: Serviço paralizado sem Previsão"}})
    if (edoc::Contem(resposta, codigo)) {
      exibirLog(mensagem, kCorVermelho);
      return true;
    }
  return false;
}

void TF_eDoc::ConfiguraImpressaoUnidadeTributada() {
  // The caller must have filled CLAUSULA_IN under key 1 with the notes. A null taxable unit counts
  // as equal to the unit, so an item with "CX" and null adds nothing, while "CX" and "KG" adds
  // one.
  const Variant diferentes = conn_.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL IN (SELECT NUMERO FROM "
      "KAPRO.CLAUSULA_IN WHERE CHAVE = 1) AND NVL(I.UNIDADE_TRIBUTAVEL, I.UNIDADE) <> I.UNIDADE");
  const bool imprime =
      (!diferentes.IsNullOrEmpty() && diferentes.AsFloat() > 0) || NomeBaseDados(conn_) == "DALTOR";
  // The setting is sent in both cases, so a 0 replaces a 1 left by an earlier batch.
  const std::string resposta = cliente_.Get(
      std::string("/ManagerAPIWeb/nfe/modo?ImprimirUnidadeTributada=") + (imprime ? "1" : "0"));
  edoc::validaException(resposta, cliente_.Delimitador());
}

}  // namespace kapro
