#include "freight/parceiros_locais.h"

namespace kapro::frete {
namespace {

// PathFind: the login, the loading confirmation, the release (a 202), its status (done) and its
// reversal. The release and its reversal share the route's path, so one answer serves both:
// the release reads the 202, the reversal the status.
void PathFind(net::ServidorRoteiro& s) {
  s.Responde("POST", "/api/authenticate", {200, R"({"token":"tok-local","expira":7200})"});
  s.Responde("POST", "/api/loading/confirm", {200, R"({"ok":true})"});
  s.Responde("GET", "/api/routes/", {200, R"({"status":"DONE"})"});
  s.Responde("POST", "/api/routes/", {202, R"({"status":"REVERTED"})"});
}

// Trafegus: the vehicle, driver, helper and carrier are known; a new trip is 7001 and any
// trip's status change is accepted.
void Trafegus(net::ServidorRoteiro& s) {
  const std::string api = "/ws_rest/public/api";
  s.Responde("GET", api + "/veiculo/", {200, R"({"codigo":"VEI-1"})"});
  s.Responde("GET", api + "/motorista/", {200, R"({"codigo":"MOT-1"})"});
  s.Responde("GET", api + "/ajudante/", {200, R"({"codigo":"AJU-1"})"});
  s.Responde("GET", api + "/transportador/", {200, R"({"codigo":"TRA-1"})"});
  s.Responde("POST", api + "/viagem", {200, R"({"viagem":{"cod_viagem":7001}})"});
  s.Responde("PUT", api + "/viagem/", {201, R"({"status":"ok"})"});
}

// A SOAP answer of the CT-e platform: the operation's result with its code and object.
net::ServidorRoteiro::Resposta ResultadoMultiCTe(const std::string& operacao,
                                                 const std::string& objeto) {
  return {200, "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><" +
                   operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao +
                   "Result xmlns:a=\"http://schemas.datacontract.org/2004/07/Dominio\">"
                   "<a:CodigoMensagem>200</a:CodigoMensagem><a:Mensagem></a:Mensagem><a:Objeto>" +
                   objeto + "</a:Objeto></" + operacao + "Result></" + operacao +
                   "Response></s:Body></s:Envelope>"};
}

// Multi CTe: every operation answers by its SOAP action. A new load is 88130 with order 55310;
// the load is ready for transport, with CT-e 2302 (its order's) and MDF-e 1502 authorised; a
// cancellation waits for approval.
void MultiCTe(net::ServidorRoteiro& s) {
  const auto responde = [&s](const char* servico, const char* operacao, const std::string& obj) {
    s.RespondeOperacao("POST", std::string("/servicos/") + servico, operacao,
                       ResultadoMultiCTe(operacao, obj));
  };
  responde("Cargas.svc", "AdicionarCarga",
           "<a:protocoloIntegracaoCarga>88130</a:protocoloIntegracaoCarga>"
           "<a:protocoloIntegracaoPedido>55310</a:protocoloIntegracaoPedido>");
  responde(
      "Cargas.svc", "BuscarSituacaoCarga",
      "<a:CargaSituacao><a:SituacaoCarga>ProntoTransporte</a:SituacaoCarga></a:CargaSituacao>");
  responde("Cargas.svc", "SolicitarCancelamentoDaCarga", "");
  responde("Cargas.svc", "ConsultarDetalhesCancelamentoDaCarga",
           "<a:SituacaoCancelamento>AguardandoAprovacao</a:SituacaoCancelamento>"
           "<a:UsuarioERP>KAPRO</a:UsuarioERP>");
  responde("NFe.svc", "EnviarArquivoXMLNFe", "demo-token-nf");
  responde("NFe.svc", "IntegrarNotasFiscais", "true");
  responde("CTe.svc", "BuscarCTesPorCarga",
           "<a:Itens><a:CTe><a:Numero>2302</a:Numero><a:Serie>1</a:Serie><a:SituacaoCTeSefaz>"
           "Autorizada</a:SituacaoCTeSefaz><a:ProtocolosDePedidos><b:int xmlns:b=\"x\">55302"
           "</b:int></a:ProtocolosDePedidos></a:CTe></a:Itens>"
           "<a:NumeroTotalDeRegistro>1</a:NumeroTotalDeRegistro>");
  responde("MDFe.svc", "BuscarMDFesPorCarga",
           "<a:Itens><a:MDFe><a:Numero>1502</a:Numero><a:Serie>1</a:Serie><a:StatusMDFe>"
           "Autorizado</a:StatusMDFe></a:MDFe></a:Itens>"
           "<a:NumeroTotalDeRegistro>1</a:NumeroTotalDeRegistro>");
}

// Ravex: the login; trip 500 is not known yet, so a billed trip is sent and becomes VG-1001
// with its delivery EN-2001, invoice NF-3001 and items IT-4001; a cancellation is accepted.
void Ravex(net::ServidorRoteiro& s) {
  s.Responde("POST", "/token", {200, R"({"access_token":"tok-local"})"});
  s.Responde("GET", "/viagens/identificador/", {200, R"({"success":false})"});
  s.Responde("POST", "/faturadas", {200, R"({"success":true,"data":"VG-1001"})"});
  s.Responde("GET", "/viagens/VG-1001/pontos/", {200, R"({"success":false})"});
  // The longer paths first: the first scripted path that starts the request's answers.
  s.Responde("POST", "/viagens/VG-1001/entregas/EN-2001/notas",
             {200, R"({"success":true,"data":"NF-3001"})"});
  s.Responde("POST", "/viagens/VG-1001/entregas", {200, R"({"success":true,"data":"EN-2001"})"});
  s.Responde("POST", "/viagens/VG-1001/notas/NF-3001/itens",
             {200, R"({"success":true,"data":"IT-4001"})"});
  s.Responde("PUT", "/viagens/VG-1001/cancelar", {200, R"({"success":true})"});
}

// A SOAP answer of the SMP service.
net::ServidorRoteiro::Resposta ResultadoSmp(const std::string& operacao, const std::string& corpo) {
  return {200, "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" +
                   operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao +
                   "Result xmlns:b=\"http://schemas.datacontract.org/2004/07/"
                   "ApisulLog.Integracao.Modelo.Retorno\"><b:TransacaoOk>true</b:TransacaoOk>" +
                   corpo + "</" + operacao + "Result></" + operacao +
                   "Response></s:Body></s:Envelope>"};
}

// ApisulLog SMP: a new SMP is 5001/2026, a queried one is under way, a cancellation accepted.
void Apisul(net::ServidorRoteiro& s) {
  s.RespondeOperacao("POST", "/SMP.svc", "InsereSMP",
                     ResultadoSmp("InsereSMP",
                                  "<b:MensagensSucesso><b:RetornoMensagem2><b:Codigo>1</b:Codigo>"
                                  "<b:Mensagem>SMP gerada</b:Mensagem></b:RetornoMensagem2>"
                                  "</b:MensagensSucesso><b:NumeroSMP>5001</b:NumeroSMP>"
                                  "<b:AnoSMP>2026</b:AnoSMP>"));
  s.RespondeOperacao("POST", "/SMP.svc", "BuscaSMP",
                     ResultadoSmp("BuscaSMP", "<b:SMP><b:Status>Em andamento</b:Status></b:SMP>"));
  s.RespondeOperacao("POST", "/SMP.svc", "CancelaSMP",
                     ResultadoSmp("CancelaSMP", "<b:SMPCancelada>true</b:SMPCancelada>"));
}

// The webhooks API: every reclassification is received.
void Webhooks(net::ServidorRoteiro& s) {
  s.Responde("POST", "/webhooks/reclassificacao",
             {200, R"({"status":"OK","message":"Reclassificação recebida"})"});
}

// A SOAP answer whose envelope never closes.
constexpr const char* kSoapTruncado =
    "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><Result>";

struct ParceiroLocal {
  const char* Nome;
  void (*Roteiro)(net::ServidorRoteiro&);
  net::ServidorRoteiro::Resposta Recusa;  // the partner's refusal, to any request
  const char* Malformada;                 // a body its client cannot read
};

ParceiroLocal Json(const char* nome, void (*roteiro)(net::ServidorRoteiro&), int status,
                   const char* recusa) {
  return {nome, roteiro, {status, recusa}, R"({"success":tr)"};
}

const ParceiroLocal kParceiros[] = {
    Json("pathfind", PathFind, 401, R"({"erro":"credenciais recusadas"})"),
    Json("trafegus", Trafegus, 409, R"({"error":"viagem recusada"})"),
    {"multicte",
     MultiCTe,
     // Any operation's result with the platform's refusal code.
     {200,
      "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><Response "
      "xmlns=\"http://tempuri.org/\"><Result xmlns:a=\"http://schemas.datacontract.org/2004/"
      "07/Dominio\"><a:CodigoMensagem>400</a:CodigoMensagem><a:Mensagem>Carga recusada"
      "</a:Mensagem></Result></Response></s:Body></s:Envelope>"},
     kSoapTruncado},
    Json("ravex", Ravex, 400, R"({"success":false,"message":"viagem recusada"})"),
    {"apisul",
     Apisul,
     {200,
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><Response "
      "xmlns=\"http://tempuri.org/\"><Result xmlns:b=\"http://schemas.datacontract.org/2004/"
      "07/ApisulLog.Integracao.Modelo.Retorno\"><b:TransacaoOk>false</b:TransacaoOk>"
      "<b:MensagensErro><b:RetornoMensagem2><b:Codigo>99</b:Codigo><b:Mensagem>SMP recusada"
      "</b:Mensagem></b:RetornoMensagem2></b:MensagensErro></Result></Response></s:Body>"
      "</s:Envelope>"},
     kSoapTruncado},
    Json("webhooks", Webhooks, 422, R"({"status":"ERRO","message":"Reclassificação recusada"})"),
};

}  // namespace

std::vector<std::string> ParceirosLocais() {
  std::vector<std::string> nomes;
  for (const ParceiroLocal& p : kParceiros) nomes.push_back(p.Nome);
  return nomes;
}

bool RoteiroParceiroLocal(const std::string& parceiro, net::ServidorRoteiro& servidor) {
  for (const ParceiroLocal& p : kParceiros)
    if (parceiro == p.Nome) {
      p.Roteiro(servidor);
      servidor.RespondeCaso("recusa", p.Recusa);
      servidor.RespondeCaso("malformada", {200, p.Malformada});
      servidor.RespondeCaso("falha", {200, p.Malformada, {}, true});
      return true;
    }
  return false;
}

}  // namespace kapro::frete
