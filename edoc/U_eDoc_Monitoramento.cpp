// The end of a load-list send: each billed load list of the selection goes to the company's
// trip-monitoring partner through the integration form.
#include "core/format.h"
#include "edoc/U_eDoc.h"
#include "freight/U_IntegracaoMonitoramentoViagens.h"

namespace kapro {

namespace {

// Q_RomaneioEnvioMonitoramentoViagem: the load lists under key 14 (a transshipment as its
// master) of companies whose sales parameters monitor trips with layout T or A.
const char* const kSqlRomaneios =
    "SELECT NVL(P.UTILIZA_MONITORAMENTO_VIAGEM, 0) UTILIZA_MONITORAMENTO_VIAGEM, "
    "R.SEQUENCIAL_ROMANEIO, R.POSSUI_ROMANEIO_TRANSBORDO, (SELECT COUNT(*) FROM "
    "KAPRO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND "
    "NVL(N.SITUACAO, 'G') = 'G') POSSUI_NOTA_PENDENTES, (SELECT COUNT(*) FROM "
    "KAPRO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND N.SITUACAO = "
    "'I') POSSUI_NOTA_APROVADAS, NVL(R.STATUS_MONITORAMENTO, 'P') STATUS_MONITORAMENTO FROM "
    "KAPRO_VEN.ROMANEIO R JOIN KAPRO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
    "WHERE P.UTILIZA_MONITORAMENTO_VIAGEM = 1 AND P.LAYOUT_INTEGRACAO IN ('T', 'A') AND "
    "R.SEQUENCIAL_ROMANEIO IN (SELECT CASE WHEN RB.TRANSBORDO_CARGA = 1 THEN "
    "RB.SEQUENCIAL_ROMANEIO_MESTRE ELSE RB.SEQUENCIAL_ROMANEIO END FROM KAPRO_VEN.ROMANEIO RB "
    "WHERE RB.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14)) "
    "ORDER BY R.SEQUENCIAL_ROMANEIO";

// "P", or a number equal to 0.
bool NaoEnviado(const std::string& status) {
  // The query turns a null status into "P", so a list with no status yet passes here. Other texts
  // must be numbers as a whole: "0" and "0.00" pass, "1" does not, and "0A" fails because stod
  // stops after one of its two characters.
  if (status == "P") return true;
  try {
    size_t lido = 0;
    const double valor = std::stod(status, &lido);
    return lido == status.size() && valor == 0;
  } catch (const std::exception&) {
    // stod throws on text that does not begin with a number, such as "A"; such a status counts as
    // sent and the list is left alone.
    return false;
  }
}

}  // namespace

// Gives an empty text both when the company has no parameter row and when monitoring is off, so
// the caller needs to compare nothing but the layout.
std::string TF_eDoc::layoutMonitoramentoViagem() {
  data::Query v(&conn_);
  v.SQL.SetText(
      "SELECT NVL(UTILIZA_MONITORAMENTO_VIAGEM, 0) UTILIZA_MONITORAMENTO_VIAGEM, "
      "LAYOUT_INTEGRACAO FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E");
  v.ParamByName("E").SetAsFloat(EmpresaDaLista());
  v.Open();
  if (v.IsEmpty() || v.FieldByName("UTILIZA_MONITORAMENTO_VIAGEM").AsFloat() != 1) return {};
  return v.FieldByName("LAYOUT_INTEGRACAO").AsString();
}

void TF_eDoc::validarIntegracaoMonitoramento() {
  const std::string layout = layoutMonitoramentoViagem();
  if (layout == "T" || layout == "A") enviarIntegracaoMonitoramentoViagem();
}

// Reads its load lists from list key 14, which must be filled before the call. A row that fails
// the tests below is skipped without a log line.
void TF_eDoc::enviarIntegracaoMonitoramentoViagem() {
  data::Query q(&conn_);
  q.SQL.SetText(kSqlRomaneios);
  q.Open();
  if (!q.IsEmpty()) exibirLog("Iniciando Integração", kCorPreto);
  for (; !q.Eof(); q.Next()) {
    const double romaneio = q.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat();
    // One pending note holds back the whole list. A null SITUACAO counts as 'G', so a list with
    // three approved notes and one without a status has a pending count of 1 and is skipped.
    if (q.FieldByName("UTILIZA_MONITORAMENTO_VIAGEM").AsFloat() != 1 ||
        q.FieldByName("POSSUI_NOTA_PENDENTES").AsFloat() > 0 ||
        !NaoEnviado(q.FieldByName("STATUS_MONITORAMENTO").AsString()))
      continue;
    // The try sits inside the loop: a list that fails gets its red line and the next list is still
    // sent.
    try {
      exibirLog(" ", kCorPreto);
      // The form is built anew for each list and driven by direct calls. Company and load list are
      // set before FormShow, and the click comes last; its outcome is then read from the form's
      // own fields, so the form must live until the log lines are written.
      frete::TF_IntegracaoMonitoramentoViagens integracao(conn_, this);
      integracao.vCodigoEmpresa = EmpresaDaLista();
      integracao.vSequencialRomaneio = romaneio;
      integracao.FormShow();
      integracao.btn_EnviaClick();
      const std::string memo = integracao.memoRetorno->toPlainText().toStdString();
      if (integracao.vViagemFaturada) {
        exibirLog("Envio da Integração Concluída!", kCorVerde);
        exibirLog(memo, kCorVerde);
      } else {
        exibirLog("Erro: " + memo, kCorVermelho);
      }
    } catch (const std::exception& e) {
      exibirLog("Falha ao enviar o integração da Viagem Monitoramento do Romaneio: " +
                    FloatToStr(romaneio) + ". Erro: " + e.what(),
                kCorVermelho);
    }
  }
}

}  // namespace kapro
