// The Trafegus trip operations of the trip-monitoring integration: the activation and the
// cancellation of the load list's trip (a PUT of the trip's new status).
#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "framework/app/session_setup.h"
#include "freight/json_texto.h"
#include "freight/monitoramento_viagens.h"

namespace kapro::frete {

namespace {

// Sent as it stands, leading space included, and the same text goes to the log as the request.
const char* const kEfetiva = " {\"status_viagem\": {\"id_novo_status\": 1}}";
const char* const kCancela = " {\"status_viagem\": {\"id_novo_status\": 2}}";

}  // namespace

// The answer text of a failed exchange: "" when no answer came.
std::string IntegracaoMonitoramento::RespostaDaFalha(const std::exception& e,
                                                     const Resposta& resposta) const {
  // The body is filled when the exchange returned normally and a later step failed. If
  // MudaStatusViagemTrafegus itself raised, `resposta` is still empty and the exception's text is
  // used, which for a non-object JSON answer is that answer's body.
  if (!resposta.Corpo.empty()) return resposta.Corpo;
  return ultimoStatus_ == kSemResposta ? std::string() : std::string(e.what());
}

std::string AplicacaoTrafegus() {
  return ReadSetting("KAPRO_TRAFEGUS_APP", "TrafegusApp", "Monitoramento");
}

IntegracaoMonitoramento::Resposta IntegracaoMonitoramento::MudaStatusViagemTrafegus(
    const RecursoIntegracao& r, const std::string& corpo) {
  // Read again: the insertion just before may have stored the trip's code.
  const Variant viagem = conn_.SelectValue(
      "SELECT NVL(ID_VIAGEM_TRAFEGUS, '0') FROM KAPRO_VEN.ROMANEIO WHERE CODIGO_EMPRESA = :E AND "
      "SEQUENCIAL_ROMANEIO = :S",
      {Variant(vCodigoEmpresa), Variant(vSequencialRomaneio)});
  // No row, a null or an empty code gives "0", and the request is still made. Otherwise the code
  // replaces :id_viagem in the resource, for example 4711.
  const std::string codigo =
      viagem.IsNullOrEmpty() || viagem.AsString().empty() ? "0" : viagem.AsString();
  const Resposta resposta = Pede("PUT", SubstituiTexto(r.Recurso, ":id_viagem", codigo), corpo);
  // An answer that is JSON but not an object is a failure; any other text is no answer.
  const json documento = json::parse(resposta.Corpo, nullptr, false);
  // The parser is told not to throw, so invalid JSON comes back as discarded. A body such as []
  // raises here, while an object, plain text or an empty body is returned to the caller to judge
  // by status.
  if (!documento.is_discarded() && !documento.is_object()) throw Exception(resposta.Corpo);
  return resposta;
}

bool IntegracaoMonitoramento::AtualizarViagem(double AIdAPI, const std::string& ARecurso) {
  RecursoIntegracao r;
  // Runs before the try, so an exception raised in it goes straight to the caller without the
  // failure handling below.
  PreparaPasso(AIdAPI, ARecurso, "Efetivando Viagem", r, "AtualizarViagem");
  Resposta resposta;
  try {
    vMsgRetorno.clear();
    resposta = MudaStatusViagemTrafegus(r, kEfetiva);
    // Just 201 counts as success. The "2" stored here is the romaneio's own status and differs
    // from the id 1 sent to the service.
    if (resposta.Status == 201) {
      vStatusCode = 201;
      GravaStatus("2");
      exibirLog("Viagem Efetivada com sucesso!", CorLog::Verde);
      vMsgRetorno = "Sucesso";
    } else {
      exibirLog(resposta.Corpo, CorLog::Vermelho);
      vMsgRetorno = "Falha";
    }
    GravaLogIntegracao(ARecurso, 0, "Efetivando viagem", resposta.Corpo, kEfetiva, Chave(),
                       resposta.Status, AIdAPI);
    // True means the exchange was completed, not that the trip was activated; vMsgRetorno tells
    // "Sucesso" from "Falha".
    return true;
  } catch (const std::exception& e) {
    // The no-answer marker is turned into 0, so vStatusCode holds either a received status or 0.
    vStatusCode = ultimoStatus_ == kSemResposta ? 0 : ultimoStatus_;
    const std::string texto = RespostaDaFalha(e, resposta);
    Falha("efetivarviagem", kEfetiva, "Efetivando viagem Pendente");
    vMsgRetorno = "Falha";
    exibirLog("Atenção! Falha na efetivação da viagem - " + texto, CorLog::Vermelho);
  }
  // Reached from the catch alone. The function has no return value here and relies on Abort not
  // returning.
  Abort();
}

bool IntegracaoMonitoramento::CancelarViagem(double AIdAPI, const std::string& ARecurso) {
  RecursoIntegracao r;
  PreparaPasso(AIdAPI, ARecurso, "CancelarViagem", r, "CancelarViagem");
  Resposta resposta;
  try {
    resposta = MudaStatusViagemTrafegus(r, kCancela);
    // A refusal is shown and also returns true; the stored status and vStatusCode stay as they
    // were.
    if (resposta.Status != 201) {
      exibirLog(resposta.Corpo, CorLog::Vermelho);
      return true;
    }
    vStatusCode = 201;
    GravaStatus("3");
    exibirLog("Viagem Cancelada com sucesso!", CorLog::Verde);
    GravaLogIntegracao(ARecurso, 0, "Cancelamento viagem", resposta.Corpo, kCancela, Chave(), 201,
                       AIdAPI);
    return true;
  } catch (const std::exception& e) {
    vStatusCode = ultimoStatus_ == kSemResposta ? 0 : ultimoStatus_;
    const std::string texto = RespostaDaFalha(e, resposta);
    Falha("CancelarViagem", kCancela, "Cancelamento viagem Pendente");
    exibirLog("Atenção! Falha no cancelamento da viagem - " + texto +
                  ", verique no console de integração",
              CorLog::Vermelho);
    // Unlike AtualizarViagem, a failure here does not abort: the caller gets false and decides how
    // to go on.
    return false;
  }
}

}  // namespace kapro::frete
