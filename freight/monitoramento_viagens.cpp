/*
 * Drives a load list (romaneio) through an outside trip-monitoring service, with the partner
 * chosen by a letter in the company's parameters. Executa runs one operation per button: it checks
 * the parameters and the trip status, authenticates, then calls the partner's HTTP steps. FormShow
 * has to run first, because it sets the letter and API id the operations receive. The steps share
 * member state: the authentication headers, the last HTTP status and the fields of the next log
 * row. A step that fails fills those fields and aborts, and Executa turns the exception into a log
 * line and a row in INTEGRACAO_LOG.
 */
#include "freight/monitoramento_viagens.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

#include "core/digest.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "freight/json_texto.h"
#include "platform/net/http.h"

namespace kapro::frete {

namespace {

// Shown when the company's parameters hold no API id for the chosen partner.
const char* const kTextoApi =
    "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
    "Parâmetros Comerciais, aba Sistema Monitoramento";
const char* const kTextoLogin = "Atenção, recurso login não parametrizado no Console de Integração";
// What the token exchange's log rows show in place of the password and of the token.
const char* const kMascara = "********";

// Strips white space at both ends, line breaks and tabs included. The characters pass through
// unsigned char because std::isspace is undefined for negative values, which UTF-8 bytes can be
// where char is signed.
std::string Aparado(std::string texto) {
  const auto fora = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!texto.empty() && fora(texto.back())) texto.pop_back();
  size_t i = 0;
  while (i < texto.size() && fora(texto[i])) ++i;
  return texto.substr(i);
}

// The first `maximo` characters of a UTF-8 text.
std::string Corta(const std::string& texto, size_t maximo) {
  size_t i = 0, contados = 0;
  char32_t c = 0;
  // Counts code points but cuts by byte offset, so an accented letter is not split. With maximo 2,
  // "ção" gives "çã", which is 4 bytes. A text shorter than the limit comes back whole, and an
  // undecodable sequence ends the count early.
  while (i < texto.size() && contados < maximo) {
    if (!NextCodePoint(texto, i, c)) break;
    ++contados;
  }
  return texto.substr(0, i);
}

// Depth-first search, in document order, for the first member with this name. An object or array
// is searched inside and its own key is not compared, so only scalar members can match. An empty
// result from a nested object lets the search go on with the next member, while a match at this
// level returns at once, even when its text is empty.
std::string Busca(const json& objeto, const std::string& nome) {
  std::string achado;
  for (auto it = objeto.begin(); it != objeto.end() && achado.empty(); ++it) {
    if (it->is_object()) {
      achado = Busca(*it, nome);
    } else if (it->is_array()) {
      // Only the first element of an array is searched: for "id", {"a":[{"id":7},{"id":8}]} gives
      // "7". An empty array is skipped, but one that starts with a scalar or another array ends
      // the whole search by exception, which getCamposJsonString turns into "".
      if (it->empty()) continue;
      if (!it->front().is_object()) throw Exception("array");
      achado = Busca(it->front(), nome);
    } else if (IgualSemCaixa(Aparado(it.key()), nome)) {
      return TextoJson(*it);
    }
  }
  return achado;
}

// The token of a token answer shown masked.
std::string MascaraToken(const std::string& resposta) {
  // The group keeps the member name, colon and opening quote, and the value up to the next quote
  // is replaced: {"token":"abc"} becomes {"token":"********"}. Text without such a member passes
  // unchanged, so error bodies can go through here too.
  static const std::regex token(R"re(("(?:access_token|token)"\s*:\s*")[^"]*")re",
                                std::regex::icase);
  return std::regex_replace(resposta, token, std::string("$1") + kMascara + "\"");
}

}  // namespace

// Sequence numbers travel as double; the "0" mask writes them without decimals, as the log keys
// and messages need.
std::string TextoNumero(double valor) {
  return FormatFloat("0", valor);
}

bool IgualSemCaixa(const std::string& a, const std::string& b) {
  return MaiusculasAscii(a) == MaiusculasAscii(b);
}

// Drops hyphens and spaces wherever they stand: "ABC-1234" gives "ABC1234".
std::string PlacaSemSeparadores(const std::string& placa) {
  std::string saida;
  for (char c : placa)
    if (c != '-' && c != ' ') saida += c;
  return saida;
}

// Reads one named resource of an API together with the API's credentials. The name is matched
// without regard to case and returned in upper case, so callers must compare it with an upper-case
// name. If the name occurs twice, the row with the lowest ID_INTEGRACAO_RECURSO is used.
RecursoIntegracao LeRecurso(db::Connection& conn, double idApi, const std::string& nome) {
  auto q = AbreConsulta(
      conn,
      {"SELECT A.ID_INTEGRACAO_API, A.NOME INTEGRACAO, TRIM(A.DOMINIO) OPERADOR,",
       "       TRIM(A.USUARIO) USUARIO, TRIM(A.SENHA) SENHA, TRIM(A.TOKEN) TOKEN,",
       "       UPPER(R.NOME_RECURSO) NOME_RECURSO, A.URL || R.STORED_PROCEDURE RECURSO,",
       "       R.ID_INTEGRACAO_RECURSO, R.PONTEIRO_INTEGRACAO",
       "  FROM KAPRO_MAT.INTEGRACAO_RECURSO R",
       "  JOIN KAPRO_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API",
       " WHERE UPPER(R.NOME_RECURSO) = UPPER(:NOME_RECURSO)",
       "   AND R.ID_INTEGRACAO_API = :ID_INTEGRACAO_API", " ORDER BY R.ID_INTEGRACAO_RECURSO"},
      {{"NOME_RECURSO", Variant(nome)}, {"ID_INTEGRACAO_API", Variant(idApi)}});
  RecursoIntegracao r;
  // No such resource: the result keeps its initial values, and callers test Existe before they use
  // the resource id.
  if (q->Eof()) return r;
  const auto texto = [&](const char* campo) {
    const Variant v = q->FieldByName(campo).Value();
    return v.IsNull() ? std::string() : v.AsString();
  };
  r.Existe = true;
  r.IdIntegracaoApi = q->FieldByName("ID_INTEGRACAO_API").AsFloat();
  r.IdIntegracaoRecurso = q->FieldByName("ID_INTEGRACAO_RECURSO").AsFloat();
  r.Integracao = texto("INTEGRACAO");
  r.Operador = texto("OPERADOR");
  r.NomeRecurso = texto("NOME_RECURSO");
  r.Recurso = texto("RECURSO");
  // The credentials, token and pointer stay Variants so that Precondicoes and Autenticacao can
  // test them for null or empty; the plain texts above turn null into "".
  r.Usuario = q->FieldByName("USUARIO").Value();
  r.Senha = q->FieldByName("SENHA").Value();
  r.Token = q->FieldByName("TOKEN").Value();
  r.Ponteiro = q->FieldByName("PONTEIRO_INTEGRACAO").Value();
  return r;
}

// Gives "" for text that is not JSON, for a document that is not an object, for a name not found
// and for a search ended by Busca's exception. A caller can't tell these cases apart.
std::string getCamposJsonString(const std::string& texto, const std::string& nome) {
  try {
    const json documento = json::parse(texto);
    if (!documento.is_object()) return {};
    return Busca(documento, Aparado(nome));
  } catch (const std::exception&) {
    return {};
  }
}

// The specific codes are tested before the 4xx range, which would otherwise swallow them: 401 gets
// the credentials message, 422 the general one. Any status outside 400 to 499 returns without an
// exception, 5xx included.
void TrataStatusHTTP(long status) {
  if (status == 404 || status == 400)
    throw Exception("Falha de Comunicação, verifique a URL no Cadastro de API");
  if (status == 403)
    throw Exception("Falha de Comunicação, verifique as regras de Acesso a Internet");
  if (status == 401)
    throw Exception("Acesso não Autorizado, verifique as Credenciais no Cadastro de API");
  if (status >= 400 && status <= 499) throw Exception("Falha de Comunicação");
}

IntegracaoMonitoramento::IntegracaoMonitoramento(db::Connection& conn) : conn_(conn) {}

// Keeps the whole log in textoLog_, one entry per line, and passes just the new entry to OnLog
// when a listener is set. The colour reaches the listener alone; the kept text has none.
void IntegracaoMonitoramento::exibirLog(const std::string& texto, CorLog cor) {
  if (!textoLog_.empty()) textoLog_ += "\n";
  textoLog_ += texto;
  if (OnLog) OnLog(texto, cor);
}

std::string IntegracaoMonitoramento::Chave() const {
  return TextoNumero(vSequencialRomaneio);
}

// Picks the partner for vCodigoEmpresa. The letter and id are reset before the row is tested, so a
// company without parameters does not keep the previous one's values. An unlisted letter stays in
// vLetra with vIdApi 0 and the caption unchanged.
void IntegracaoMonitoramento::FormShow() {
  auto q = AbreConsulta(conn_,
                        {"SELECT LAYOUT_INTEGRACAO, ID_API_CARGA_PATHFIND, ID_API_CARGA_TRAFEGUS,",
                         "       ID_API_RAVEX, ID_API_APISUL",
                         "  FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                        {{"CODIGO_EMPRESA", Variant(vCodigoEmpresa)}});
  vLetra.clear();
  vIdApi = 0;
  if (q->Eof()) return;
  const Variant letra = q->FieldByName("LAYOUT_INTEGRACAO").Value();
  vLetra = letra.IsNull() ? std::string() : Aparado(letra.AsString());
  static const struct {
    const char* Letra;
    const char* Coluna;
    const char* Parceiro;
  } kParceiros[] = {{"P", "ID_API_CARGA_PATHFIND", "PathFind"},
                    {"T", "ID_API_CARGA_TRAFEGUS", "Trafegus"},
                    {"X", "ID_API_RAVEX", "Ravex"},
                    {"A", "ID_API_APISUL", "ApisulLog"}};
  for (const auto& p : kParceiros)
    if (vLetra == p.Letra) {
      const Variant id = q->FieldByName(p.Coluna).Value();
      vIdApi = id.IsNullOrEmpty() ? 0 : id.AsFloat();
      Legenda = std::string("Integração Monioramento de Viagem - ") + p.Parceiro;
    }
}

// Reads the trip's state from the database at each call, since the steps change it as they go. For
// PathFind "0" is not sent, "1" loading confirmed, "2" release requested and "3" released. A null
// status counts as "0".
std::string IntegracaoMonitoramento::StatusRomaneio() {
  const Variant s = conn_.SelectValue(
      "SELECT NVL(STATUS_MONITORAMENTO, '0') FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = "
      ":S",
      {Variant(vSequencialRomaneio)});
  return s.IsNull() ? "0" : Aparado(s.AsString());
}

void IntegracaoMonitoramento::GravaStatus(const char* status) {
  conn_.ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = :STATUS WHERE SEQUENCIAL_ROMANEIO = :S",
      {Variant(status), Variant(vSequencialRomaneio)});
}

// Records a refusal made before any request: the fields Executa will log, a red line and vErro. It
// does not throw, so the caller must return false or abort. Setting kSemResposta keeps the status
// of an earlier answer out of the log row.
void IntegracaoMonitoramento::Recusa(const std::string& recurso, const std::string& identificador,
                                     const std::string& texto) {
  vStatusCode = kSemResposta;
  vRecurso = recurso;
  vJsonEnvio.clear();
  vIdentificador = identificador;
  exibirLog(texto, CorLog::Vermelho);
  vErro = true;
}

// Checks parameters and trip state against the pressed button before anything is sent. Most checks
// go on after a refusal, so several messages can be shown, while the log row keeps the resource
// and identifier of the last one. It relies on actionButton, which Executa sets first.
bool IntegracaoMonitoramento::ValidaParametrizacao(double /*AIdAPI*/, const std::string& L) {
  auto q = AbreConsulta(conn_,
                        {"SELECT ID_API_CARGA_PATHFIND, ID_API_CARGA_TRAFEGUS, ID_API_RAVEX,",
                         "       CODIGO_PGR_PADRAO",
                         "  FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                        {{"CODIGO_EMPRESA", Variant(vCodigoEmpresa)}});
  const auto nulo = [&](const char* campo) {
    // A company without a parameter row is treated like one with the column empty.
    return q->Eof() || q->FieldByName(campo).Value().IsNullOrEmpty();
  };
  const std::string S = StatusRomaneio();
  const std::string numero = Chave();
  bool ok = true;
  const auto recusa = [&](const std::string& recurso, const std::string& identificador,
                          const std::string& texto) {
    Recusa(recurso, identificador, texto);
    ok = false;
  };
  if (L == "P") {
    if (nulo("ID_API_CARGA_PATHFIND"))
      recusa("Parametrização", "API não encontrada", kTextoApi);
    else if (S != "3" && actionButton == "Cancela")
      recusa("Validação Romaneio ", "Viagem não liberada", "Atenção viagem não liberada!");
  }
  if (L == "X" && nulo("ID_API_RAVEX")) recusa("Parametrização", "API não encontrada", kTextoApi);
  if (L == "T") {
    if (nulo("ID_API_CARGA_TRAFEGUS"))
      recusa("Parametrização", "API não encontrada", kTextoApi);
    else if (nulo("CODIGO_PGR_PADRAO"))
      recusa("Parametrização", "Código PGR Padrão não encontrada",
             "Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não "
             "parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento");
    if (S == "1" && actionButton == "Envia")
      recusa("Validação Romaneio Trafegus", numero,
             "Atenção Viagem Agendada, utilize a opção resolve!");
    if (S == "3" && actionButton == "Cancela")
      recusa("Validação Romaneio Trafegus", numero, "Atenção, Viagem Cancelada");
  }
  // The same status has different meanings by partner: "3" is a released trip for PathFind and a
  // cancelled one for Trafegus, hence the paired messages below. Ravex skips these state checks.
  if (L != "X") {
    const std::string contexto = L == "P"   ? "Validação Romaneio Pathfind"
                                 : L == "T" ? "Validação Romaneio Trafegus"
                                            : vRecurso;
    // For the other letters the last two states only leave their context behind.
    const auto estado = [&](const char* pathfind, const char* trafegus) {
      if (L == "P")
        recusa(contexto, numero, pathfind);
      else if (L == "T")
        recusa(contexto, numero, trafegus);
      else {
        vStatusCode = kSemResposta;
        vIdentificador = numero;
        vJsonEnvio.clear();
      }
    };
    if (S == "0" && actionButton == "Resolve")
      recusa(contexto, numero, "Atenção, viagem não enviada, utilize o botão Envia");
    if (S == "3" && (actionButton == "Envia" || actionButton == "Resolve"))
      estado("Viagem Liberada", "Atenção Viagem Cancelada");
    if (S == "2" && actionButton == "Envia")
      estado("Viagem em Liberação, utilize a opção Resolve", "Atenção Viagem Enviada!");
  }
  // What follows concerns PathFind alone, whose requests are built from the route and point ids of
  // the orders.
  if (L != "P") return ok;
  // MIN ignores nothing here but orders that have a route, so a non-null result both proves that
  // one is missing and names the lowest such order for the message.
  const Variant semRota = conn_.SelectValue(
      "SELECT MIN(SEQUENCIAL_PEDIDO) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :S AND "
      "ROTA_MONITORAMENTO_ID IS NULL",
      {Variant(vSequencialRomaneio)});
  if (!semRota.IsNull())
    recusa("Validação Romaneio", "Pedido sem id de monitoramento",
           "Atenção, pedido " + TextoNumero(semRota.AsFloat()) +
               " não possui id de monitoramento informado ");
  // The point check is skipped after any refusal so far, including those made before the route
  // check.
  if (!ok) return false;
  // One order with a point is enough to pass. ConfirmarCarregamento leaves out the orders without
  // one, so a load list with none would send an empty list.
  const Variant comPoi = conn_.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :S AND "
      "ROTA_MONITORAMENTO_POI IS NOT NULL",
      {Variant(vSequencialRomaneio)});
  if (comPoi.AsInteger() == 0) {
    // No order has a point: the message names the first order of the load list.
    const Variant primeiro = conn_.SelectValue(
        "SELECT MIN(SEQUENCIAL_PEDIDO) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :S",
        {Variant(vSequencialRomaneio)});
    recusa("Validação Romaneio", "Pedido sem poi de monitoramento",
           "Atenção, pedido " +
               (primeiro.IsNull() ? std::string() : TextoNumero(primeiro.AsFloat())) +
               " não possui poi de monitoramento informado ");
  }
  return ok;
}

// Checks the credentials and that the resource was found under the requested name. With `ambas`
// both problems are reported in one pass; without it the first ends the check. vNomeRecursoPedido_
// must be set before the call, as it is used for the comparison and the message.
bool IntegracaoMonitoramento::Precondicoes(const RecursoIntegracao& r, const std::string& recurso,
                                           double idApi, bool ambas) {
  bool ok = true;
  if (r.Usuario.IsNullOrEmpty() || r.Senha.IsNullOrEmpty()) {
    Recusa(recurso, "Autenticação Pendente", kTextoLogin);
    ok = false;
    if (!ambas) return false;
  }
  if (!r.Existe || r.NomeRecurso != MaiusculasAscii(vNomeRecursoPedido_)) {
    Recusa(recurso, "Recurso Pendente",
           "Atenção, recurso " + vNomeRecursoPedido_ + " não parametrizado na API " +
               TextoNumero(idApi) + ", verifique no console de Integração.");
    ok = false;
  }
  return ok;
}

// The shared HTTP call of the steps. It adds the headers left by Autenticacao and gives up after
// 30 seconds. Answers below 500, 4xx included, are returned, so each caller must judge the status
// itself; a transport failure or a 5xx is thrown.
IntegracaoMonitoramento::Resposta IntegracaoMonitoramento::Pede(const std::string& metodo,
                                                                const std::string& url,
                                                                const std::string& corpo,
                                                                bool formulario) {
  net::HttpRequest pedido;
  pedido.Method = metodo;
  pedido.Url = url;
  pedido.Body = corpo;
  pedido.TimeoutMs = 30000;
  pedido.Headers = {
      {"Content-Type", formulario ? "application/x-www-form-urlencoded" : "application/json"}};
  for (const auto& h : autenticacao_) pedido.Headers.push_back(h);
  // Cleared before sending so that a request that gets no answer does not report the status of the
  // one before it. The catch blocks copy this value to vStatusCode.
  ultimoStatus_ = kSemResposta;
  net::HttpResponse resposta;
  try {
    resposta = net::Send(pedido);
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
  ultimoStatus_ = resposta.Status;
  // The service's own body becomes the exception text; an empty body gives a text such as "HTTP
  // 503". The status is stored first, so the catch blocks still see it.
  if (resposta.Status >= 500)
    throw Exception(resposta.Body.empty() ? "HTTP " + std::to_string(resposta.Status)
                                          : resposta.Body);
  return {resposta.Status, resposta.Body};
}

// Prepares the context of the log row that Executa writes once the exception reaches it. Nothing
// is logged or thrown here.
void IntegracaoMonitoramento::Falha(const std::string& recurso, const std::string& envio,
                                    const std::string& pendente) {
  vRecurso = recurso;
  vJsonEnvio = envio;
  vIdentificador = pendente;
}

// Leaves in autenticacao_ the headers for the steps that follow, so it must run before them.
// Trafegus gets Basic credentials with each request and needs no exchange. PathFind and Ravex use
// a bearer token, stored or newly requested. Other letters go on with no headers. Missing
// credentials or resource abort; a failed token exchange returns false.
bool IntegracaoMonitoramento::Autenticacao(double AIdAPI, const std::string& ARecurso) {
  exibirLog("Executando Autenticação", CorLog::Preto);
  recursoAberto_ = LeRecurso(conn_, AIdAPI, ARecurso);
  const RecursoIntegracao& r = recursoAberto_;
  vNomeRecursoAberto = r.NomeRecurso;
  vNomeRecursoPedido_ = ARecurso;
  if (!Precondicoes(r, "Authenticate", AIdAPI, true)) vErro = true;
  if (vErro) Abort();
  autenticacao_.clear();
  if (vLetra == "T") {
    autenticacao_.push_back(
        {"Authorization",
         "Basic " + CodificaBase64Bytes(r.Usuario.AsString() + ":" + r.Senha.AsString())});
    autenticacao_.push_back({"X-App-Trafegus", AplicacaoTrafegus()});
    return true;
  }
  if (vLetra != "P" && vLetra != "X") return true;
  bool ok = true;
  bool valido = false;
  // The token is kept on the API's row, its time on the resource's row, as text written by
  // GravaLogIntegracao. If either is missing, or the time can't be read, a new token is requested.
  if (!r.Token.IsNullOrEmpty() && !r.Ponteiro.IsNullOrEmpty()) {
    TDateTime ponteiro;
    if (TryStrToDateTime(r.Ponteiro.AsString(), ponteiro)) {
      const auto segundos = [](TDateTime t) { return std::llround(t.Value * 86400.0); };
      // Times are compared in whole seconds, so fractions of a day can't tip the limit, and the
      // limit itself counts as valid: with a pointer of 10:00:00 the token is used up to 12:00:00
      // and renewed from 12:00:01. The database clock is used, as it is when the pointer is
      // written.
      valido = segundos(conn_.SysDate()) <= segundos(ponteiro) + 120 * 60;
    }
  }
  if (valido) {
    accessToken = r.Token.AsString();
  } else {
    std::string corpo, envioLog;
    const bool ravex = vLetra == "X";
    if (ravex) {
      // Ravex takes a form body, so both values are form-encoded; a "&" or "=" in a password would
      // otherwise split the fields.
      corpo = "password=" + net::FormEncode(r.Senha.AsString()) +
              "&username=" + net::FormEncode(r.Usuario.AsString()) + "&grant_type=password";
      // The form holds the password, so the log row gets an empty object in its place.
      envioLog = "{}";
    } else {
      json envio;
      envio["operationCode"] = r.Operador;
      envio["userCode"] = r.Usuario.AsString();
      envio["uuid"] = r.Senha.AsString();
      // The body must be dumped before uuid is masked on the next line, because the same object
      // then serves for the log text.
      corpo = envio.dump();
      envio["uuid"] = kMascara;
      envioLog = envio.dump();
    }
    // Declared outside the try so that the catch can still report a body that arrived but was
    // refused.
    Resposta resposta;
    try {
      autenticacao_.clear();
      resposta = Pede("POST", r.Recurso, corpo, ravex);
      const json documento = json::parse(resposta.Corpo);
      const char* membro = ravex ? "access_token" : "token";
      // A success status is not enough: the answer must be an object with a non-empty token.
      // Otherwise the body itself is raised as the error.
      if (!documento.is_object() || !documento.contains(membro) ||
          TextoJson(documento[membro]).empty())
        throw Exception(resposta.Corpo);
      accessToken = TextoJson(documento[membro]);
      // Stored on the API's row, so later runs can pick it up through LeRecurso until it expires.
      conn_.ExecSQL("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = :T WHERE ID_INTEGRACAO_API = :ID",
                    {Variant(accessToken), Variant(r.IdIntegracaoApi)});
      GravaLogIntegracao(ARecurso, 0, "Atualização Token", MascaraToken(resposta.Corpo), envioLog,
                         Chave(), resposta.Status, AIdAPI);
    } catch (const std::exception& e) {
      // The service's body is preferred to the exception text, since a parsing error would say
      // less. Both uses below pass through MascaraToken, because the body may hold a token.
      const std::string texto = resposta.Corpo.empty() ? std::string(e.what()) : resposta.Corpo;
      vStatusCode = ultimoStatus_;
      Falha("Authenticate", envioLog, "Validação Token Pendente");
      exibirLog("Erro ao executar " + MascaraToken(texto), CorLog::Vermelho);
      vErro = true;
      ok = false;
      // Logged with kSemResposta whatever the HTTP status was, so the row reads as a pending
      // failure. The real status goes to vStatusCode for the row Executa writes after the caller
      // aborts.
      GravaLogIntegracao(ARecurso, 0, "Atualização Token Falha", MascaraToken(texto), envioLog,
                         Chave(), kSemResposta, AIdAPI);
    }
  }
  autenticacao_ = {{"Authorization", "Bearer " + accessToken}};
  return ok;
}

// Common start of the PathFind steps: it loads the resource into `r` and records its names for
// later messages and log rows. Steps call it outside their try blocks, so a refusal here goes
// straight up to Executa and keeps the context set by Recusa.
void IntegracaoMonitoramento::PreparaPasso(double idApi, const std::string& recurso,
                                           const std::string& inicio, RecursoIntegracao& r,
                                           const std::string& nomeFalha) {
  exibirLog(inicio, CorLog::Preto);
  r = LeRecurso(conn_, idApi, recurso);
  vNomeRecursoAberto = r.NomeRecurso;
  vNomeRecursoPedido_ = recurso;
  if (!Precondicoes(r, nomeFalha, idApi, false)) Abort();
}

// The route of the load list's first order by number. An order without a route gives "0". The
// inner joins mean that a load list without orders, or without a registered vehicle, gives "".
std::string IntegracaoMonitoramento::RotaRomaneio() {
  const Variant rota = conn_.SelectValue(
      "SELECT NVL(P.ROTA_MONITORAMENTO_ID, '0') FROM KAPRO_VEN.ROMANEIO R "
      "JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO "
      "JOIN KAPRO_FRO.EQUIPAMENTO V ON V.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO "
      "WHERE R.CODIGO_EMPRESA = :E AND R.SEQUENCIAL_ROMANEIO = :S ORDER BY P.SEQUENCIAL_PEDIDO",
      {Variant(vCodigoEmpresa), Variant(vSequencialRomaneio)});
  return rota.IsNull() ? std::string() : rota.AsString();
}

// The resource address carries ":idRoute" as a placeholder: ".../:idRoute/x" with route 57 becomes
// ".../57/x". An address without it is used as it stands.
std::string IntegracaoMonitoramento::UrlRota(const RecursoIntegracao& r) {
  return SubstituiTexto(r.Recurso, ":idRoute", RotaRomaneio());
}

// First PathFind step: sends the route with its delivery points and moves the trip to "1". Any
// failure, an answer other than 200 included, ends in an abort, so the caller does not go on to
// the release.
bool IntegracaoMonitoramento::ConfirmarCarregamento(double AIdAPI, const std::string& ARecurso) {
  RecursoIntegracao r;
  PreparaPasso(AIdAPI, ARecurso, "Enviando Carregamento dos Pedidos", r, "confirmarCarregamento");
  std::string envio;
  Resposta resposta;
  try {
    // DISTINCT sends a point shared by several orders once. The route is taken from the first row,
    // before the loop moves the cursor.
    auto q = AbreConsulta(conn_,
                          {"SELECT DISTINCT ROTA_MONITORAMENTO_ID, ROTA_MONITORAMENTO_POI",
                           "  FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :S",
                           "   AND ROTA_MONITORAMENTO_POI IS NOT NULL ORDER BY 1, 2"},
                          {{"S", Variant(vSequencialRomaneio)}});
    json objeto;
    objeto["idRoute"] =
        q->Eof() ? std::string() : q->FieldByName("ROTA_MONITORAMENTO_ID").AsString();
    json pois = json::array();
    for (; !q->Eof(); q->Next())
      pois.push_back(q->FieldByName("ROTA_MONITORAMENTO_POI").AsString());
    objeto["pois"] = pois;
    // The object is wrapped in an array: [{"idRoute":"57","pois":["10","11"]}].
    envio = json::array({objeto}).dump();
    resposta = Pede("POST", r.Recurso, envio);
    // Abort inside the try is a jump to the catch below, which sees an EAbort and reports the
    // service's body instead of the abort's own text.
    if (resposta.Status != 200) Abort();
    vStatusCode = 200;
    GravaStatus("1");
    GravaLogIntegracao(ARecurso, 0, "Confirmação de Careregamento Concluído", resposta.Corpo, envio,
                       Chave(), resposta.Status, AIdAPI);
    exibirLog("Carregamento de Pedidos confirmado", CorLog::Verde);
    return true;
  } catch (const std::exception& e) {
    const std::string texto = dynamic_cast<const EAbort*>(&e) ? resposta.Corpo : e.what();
    vStatusCode = ultimoStatus_;
    Falha("confirmarCarregamento", envio, "Confirmação de Careregamento Pendente");
    exibirLog("Atenção! Falha na Confirmação do Carregamento de Pedidos - " + texto +
                  ", verique no console de integração",
              CorLog::Vermelho);
  }
  Abort();
}

// Second PathFind step: requests the release and moves the trip to "2". The expected 202 means
// accepted, not finished, so the outcome has to be asked for later with ConsultarLiberacaoViagem.
bool IntegracaoMonitoramento::LiberarViagem(double AIdAPI, const std::string& ARecurso) {
  RecursoIntegracao r;
  PreparaPasso(AIdAPI, ARecurso, "Enviando Liberação de Viagem", r, "liberarViagem");
  std::string url;
  Resposta resposta;
  try {
    url = UrlRota(r);
    resposta = Pede("POST", url, "{}");
    if (resposta.Status != 202) Abort();
    vStatusCode = 202;
    GravaStatus("2");
    exibirLog(
        "Liberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem foi "
        "Liberada pelo sistema de monitoramento",
        CorLog::Destaque);
    GravaLogIntegracao(ARecurso, 0, "Liberação de Viagem Concluído", resposta.Corpo, url, Chave(),
                       resposta.Status, AIdAPI);
    return true;
  } catch (const std::exception& e) {
    const std::string texto = dynamic_cast<const EAbort*>(&e) ? resposta.Corpo : e.what();
    vStatusCode = ultimoStatus_;
    // The request body is an empty object, so the address, which holds the route, is what gets
    // logged as sent.
    Falha("liberarViagem", "Apenas url: " + url, "Liberação de Viagem Pendente");
    exibirLog("Atenção! Falha na Liberação da Viagem - " + texto, CorLog::Vermelho);
  }
  Abort();
}

// Asks whether the requested release is finished. "DONE" moves the trip to "3". Any other status
// text leaves it at "2" and returns true, so the user can ask again. An answer that is not JSON or
// has no status member is a failure and aborts.
bool IntegracaoMonitoramento::ConsultarLiberacaoViagem(double AIdAPI, const std::string& ARecurso) {
  RecursoIntegracao r;
  PreparaPasso(AIdAPI, ARecurso, "Consultando Liberação de Viagem", r, "ConsultarLiberacaoViagem");
  std::string url;
  Resposta resposta;
  try {
    url = UrlRota(r);
    resposta = Pede("GET", url, "{}");
    const json documento = json::parse(resposta.Corpo);
    if (!documento.is_object() || !documento.contains("status")) Abort();
    if (TextoJson(documento["status"]) != "DONE") {
      exibirLog("Processo de Liberação Viagem pendente no Pathfind", CorLog::Destaque);
      return true;
    }
    vStatusCode = resposta.Status;
    GravaStatus("3");
    exibirLog("Processo de Liberação de Viagem Concluído", CorLog::Verde);
    GravaLogIntegracao(ARecurso, 0, "Processo de Liberação de Viagem Concluído", resposta.Corpo,
                       url, Chave(), resposta.Status, AIdAPI);
    return true;
  } catch (const std::exception& e) {
    const std::string texto = dynamic_cast<const EAbort*>(&e) ? resposta.Corpo : e.what();
    vStatusCode = ultimoStatus_;
    Falha("ConsultarLiberacaoViagem", "Apenas url: " + url,
          "Processo de Liberação de Viagem Pendente");
    exibirLog("Atenção! Falha na Liberação da Viagem - " + texto, CorLog::Vermelho);
  }
  Abort();
}

// Undoes a release and puts the trip back to "0", from where it can be sent again. Unlike the
// other PathFind steps, a failed request returns false instead of aborting, so Executa sees no
// exception from it.
bool IntegracaoMonitoramento::ReverterLiberacaoViagem(double AIdAPI, const std::string& ARecurso) {
  RecursoIntegracao r;
  PreparaPasso(AIdAPI, ARecurso, "Cancelando Liberação de Viagem", r, "ReverterLiberacaoViagem");
  std::string url;
  Resposta resposta;
  try {
    url = UrlRota(r);
    resposta = Pede("POST", url, "{}");
    std::string status;
    // With exceptions turned off, a malformed answer gives a discarded value, which is not an
    // object. The status then stays empty and the raw answer is shown in red below, with the
    // trip's state unchanged.
    const json documento = json::parse(resposta.Corpo, nullptr, false);
    if (documento.is_object() && documento.contains("status"))
      status = TextoJson(documento["status"]);
    if (status != "REVERTED") {
      exibirLog("statuscode: " + std::to_string(resposta.Status) + " error: " + resposta.Corpo,
                CorLog::Vermelho);
      return true;
    }
    vStatusCode = resposta.Status;
    GravaStatus("0");
    exibirLog("Liberação de Viagem Cancelada", CorLog::Verde);
    GravaLogIntegracao(ARecurso, 0, "Processo de Cancelamento da Liberação de Viagem Concluído",
                       resposta.Corpo, url, Chave(), resposta.Status, AIdAPI);
    return true;
  } catch (const std::exception& e) {
    vStatusCode = ultimoStatus_;
    Falha("ReverterLiberacaoViagem", "Apenas url: " + url,
          "Processo de Cancelamento da Liberação de Viagem Pendente");
    exibirLog("Atenção! Falha no Cancelamento da Liberação da Viagem - " + std::string(e.what()),
              CorLog::Vermelho);
    return false;
  }
}

// Writes one row of the integration log and, for a known resource, the time of its last use.
// Operacao is an index into the operation names, clamped to 0 to 4; with 0, the identifier
// "Atualização Token" is stored as "Atualização Token INCLUSÃO".
void IntegracaoMonitoramento::GravaLogIntegracao(const std::string& NomeRecurso, int Operacao,
                                                 const std::string& Identificador,
                                                 const std::string& JsonRetorno,
                                                 const std::string& JsonEnvio,
                                                 const std::string& Chave, long StatusCode,
                                                 double IdApi) {
  static const char* const kOperacoes[] = {"INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO",
                                           "PATCH"};
  const std::string operacao = kOperacoes[std::clamp(Operacao, 0, 4)];
  const std::string identificador =
      Identificador.empty() ? operacao : Identificador + " " + operacao;
  // Starting value for statuses outside the ranges below, such as 422. Just the 2xx range clears
  // the pending flag: 200 stores 0, while 404 stores 1 with the client text.
  std::string situacao = "ERRO DESCONHECIDO";
  int pendente = 1;
  if (StatusCode >= 200 && StatusCode <= 299) {
    situacao = "Integração Concluida";
    pendente = 0;
  } else if (StatusCode >= 300 && StatusCode <= 414) {
    situacao = "Integração Pendente (Cliente)";
  } else if (StatusCode >= 500 && StatusCode <= 511) {
    situacao = "Integração Pendente (Servidor)";
  } else if (StatusCode == kSemResposta) {
    situacao = "Integração Pendente (Falha)";
  }
  // A refusal whose name no resource carries (a check of the parameters) is logged too,
  // without a resource.
  const RecursoIntegracao r = LeRecurso(conn_, IdApi, NomeRecurso);
  // Cut to 2000 characters, not bytes, so an accented answer can take more than 2000 bytes.
  const std::string retorno = Corta(JsonRetorno, 2000);
  const std::string mensagem = vLetra == "T" ? vMsgRetorno : retorno;
  const double id = ProximoSequencial(conn_, "KAPRO_MAT.SQ_INTEGRACAO_LOG");
  conn_.ExecSQL(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, "
      "TIMESTAMP_LOG, IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO, "
      "RESOLVE_INTEGRACAO) VALUES (:ID, :RECURSO, :AGORA, :IDENT, :CHAVE, :SITUACAO, :ENVIO, "
      ":RETORNO, :MENSAGEM, :PENDENTE)",
      {Variant(id), r.Existe ? Variant(r.IdIntegracaoRecurso) : Variant::Null(),
       Variant(conn_.SysDate()), Variant(identificador), Variant(Chave), Variant(situacao),
       Variant(JsonEnvio), Variant(retorno), Variant(mensagem), Variant(pendente)});
  // This time is what Autenticacao reads to judge the token's age, so the format must stay one
  // that TryStrToDateTime can read back. The pointer of "obterRotas" is left alone.
  if (r.Existe && NomeRecurso != "obterRotas")
    conn_.ExecSQL(
        "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :P WHERE "
        "ID_INTEGRACAO_RECURSO = :ID",
        {Variant(FormatDateTime("dd/mm/yyyy hh:nn:ss", conn_.SysDate())),
         Variant(r.IdIntegracaoRecurso)});
}

// The order matters: validation refuses without contacting the service, authentication prepares
// the headers, then the partner's steps run. Letter "A" skips the validation and authenticates
// with its own resource, "SMP".
void IntegracaoMonitoramento::OperacaoEnvia(double AIdAPI, const std::string& L) {
  vErro = false;
  vViagemFaturada = false;
  if (L != "A" && !ValidaParametrizacao(AIdAPI, L)) Abort();
  if (!Autenticacao(AIdAPI, L == "A" ? "SMP" : "Authenticate")) Abort();
  if (L == "P") {
    exibirLog("Integração Monitoramento de Viagens..", CorLog::Preto);
    // The release runs only after the loading is confirmed, and the flag is set only when both
    // succeed. If the release fails, the trip stays at "1" and OperacaoResolve can take it up from
    // there.
    if (ConfirmarCarregamento(AIdAPI, "confirmarCarregamento") &&
        LiberarViagem(AIdAPI, "consultarliberacaoViagem"))
      vViagemFaturada = true;
    return;
  }
  if (L == "A") btnApisulEnviaClick();
  if (L == "X") OperacaoEnviaRavex(AIdAPI);
  if (L == "T") OperacaoEnviaTrafegus(AIdAPI);
}

// Continues a trip from its stored state. For PathFind, "1" repeats the release request and "2"
// asks for its result; "0" and "3" were already refused by ValidaParametrizacao.
void IntegracaoMonitoramento::OperacaoResolve(double AIdAPI, const std::string& L) {
  vErro = false;
  if (L != "A" && !ValidaParametrizacao(AIdAPI, L)) Abort();
  if (!Autenticacao(AIdAPI, L == "A" ? "SMP" : "Authenticate")) Abort();
  if (L == "P") {
    const std::string S = StatusRomaneio();
    if (S == "1")
      LiberarViagem(AIdAPI, "liberarViagem");
    else if (S == "2")
      ConsultarLiberacaoViagem(AIdAPI, "consultaliberacaoViagem");
    return;
  }
  if (L == "A") btnApisulBuscaClick();
  if (L == "T" && StatusRomaneio() == "1") AtualizarViagem(AIdAPI, "AtualizarViagem");
}

// For PathFind, validation lets this pass only in state "3". For Trafegus, a trip in any state
// other than "1" or "2" is left as it is, without a message from here.
void IntegracaoMonitoramento::OperacaoCancela(double AIdAPI, const std::string& L) {
  vErro = false;
  if (L != "A" && !ValidaParametrizacao(AIdAPI, L)) Abort();
  if (!Autenticacao(AIdAPI, L == "A" ? "SMP" : "Authenticate")) Abort();
  if (L == "P") {
    ReverterLiberacaoViagem(AIdAPI, "reverterliberacaoViagem");
    return;
  }
  if (L == "A") btnApisulCancelaClick();
  if (L == "T") {
    const std::string S = StatusRomaneio();
    if (S == "1" || S == "2") CancelarViagem(AIdAPI, "cancelarViagem");
  }
  if (L == "X") cancelarViagemFaturada(AIdAPI, "cancelarViagemFaturada");
}

// Runs one operation and turns its exception into a log line and a log row. The context fields are
// cleared first so that a failure does not carry the resource or body of an earlier run. `botao`
// is more than a label: ValidaParametrizacao and the operations' messages depend on its exact
// text.
void IntegracaoMonitoramento::Executa(
    const std::string& botao,
    void (IntegracaoMonitoramento::*operacao)(double, const std::string&)) {
  actionButton = botao;
  vRecurso.clear();
  vJsonEnvio.clear();
  vJsonRetorno.clear();
  vIdentificador.clear();
  try {
    (this->*operacao)(vIdApi, vLetra);
  } catch (const std::exception& e) {
    vJsonRetorno = e.what();
    // "Envia" and "Envia Carga" tell the last answer's status ("Envia Carga" not a 404) in red.
    const bool envia = botao == "Envia";
    const bool vermelho = envia || botao == "Envia Carga";
    if (vermelho) {
      // A known status replaces the exception's text with advice for the user. The abort text is
      // blanked only when no status matched, because the step or refusal that aborted has already
      // shown its reason.
      if ((envia && vStatusCode == 404) || vStatusCode == 400)
        vJsonRetorno = "Falha de Comunicação, verifique a URL no Cadastro de API";
      else if (vStatusCode == 403)
        vJsonRetorno = "Falha de Comunicação, verifique as regras de Acesso a Internet";
      else if (vStatusCode == 401)
        vJsonRetorno = "Acesso não Autorizado, verifique as Credenciais no Cadastro de API";
      else if (IgualSemCaixa(vJsonRetorno, "Operation aborted"))
        vJsonRetorno.clear();
    }
    exibirLog(vJsonRetorno, vermelho ? CorLog::Vermelho : CorLog::Preto);
    // "Envia" logs under the context name set by Recusa or Falha, the other buttons under the
    // resource last loaded. A name that matches no resource still gives a row, without a resource
    // id.
    GravaLogIntegracao(envia ? vRecurso : vNomeRecursoAberto, 0, vIdentificador, vJsonRetorno,
                       vJsonEnvio, Chave(), vStatusCode, vIdApi);
  }
}

void IntegracaoMonitoramento::Envia() {
  Executa("Envia", &IntegracaoMonitoramento::OperacaoEnvia);
}

void IntegracaoMonitoramento::Resolve() {
  Executa("Resolve", &IntegracaoMonitoramento::OperacaoResolve);
}

void IntegracaoMonitoramento::Cancela() {
  Executa("Cancela", &IntegracaoMonitoramento::OperacaoCancela);
}

}  // namespace kapro::frete
