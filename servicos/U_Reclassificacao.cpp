/*
 * Builds a JSON document of stock moved from origin products to destination products and posts it
 * to an HTTP API registered in the database. Post_Reclassificacao takes a header query and an item
 * query from DoTipo, turns their rows into the document and hands it to TConexao::RequestJson.
 * That method finds the address and credentials, sends the text, judges the reply and records the
 * exchange through GravaLogIntegracao. Business rows and API settings are read on one connection
 * while log rows go through a second, which may be the same one. Failures travel as exceptions up
 * to Post_Reclassificacao, which turns them into its returned text.
 */
#include "servicos/U_Reclassificacao.h"

#include <QByteArray>

#include "core/Rotinas.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "platform/net/curl_erro.h"
#include "platform/net/http.h"
#include "servicos/integracao_api.h"

namespace kapro::webhooks {

namespace {

// Text of nothing but blanks must leave before substr, which throws for a start of npos. Otherwise
// the length is last minus first plus one: " ab " gives 2 - 1 + 1 = 2, so "ab".
std::string Apara(const std::string& s) {
  const size_t i = s.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return "";
  return s.substr(i, s.find_last_not_of(" \t\r\n") - i + 1);
}

// The API read by its exact name (any letter case): address without a trailing "/" and the
// trimmed credentials.
struct DadosAPI {
  // All three stay empty when the API has no row; RequestJson tests Url alone to detect that.
  std::string Url, Usuario, Senha;
};

// The name must match whole here, while kRecursos also accepts it inside a longer name. If several
// rows match, the lowest ID_INTEGRACAO_API wins.
DadosAPI LeAPI(db::Connection& conn, const std::string& nome) {
  DadosAPI d;
  auto st = conn.Prepare(
      "SELECT URL, USUARIO, SENHA FROM KAPRO_MAT.INTEGRACAO_API WHERE UPPER(NOME) = "
      "UPPER(:nome_api) ORDER BY ID_INTEGRACAO_API");
  st->SetParam("nome_api", Variant(nome));
  st->Execute();
  if (!st->Next()) return d;
  // Blanks go first, since a blank after the last slash would hide it from the loop below. The
  // slashes go because RequestJson puts its own "/" between address and service.
  d.Url = Apara(st->AsString(0));
  while (!d.Url.empty() && d.Url.back() == '/') d.Url.pop_back();
  d.Usuario = Apara(st->AsString(1));
  d.Senha = Apara(st->AsString(2));
  return d;
}

// The resources of an API whose name contains the given one and which has an address.
constexpr const char* kRecursos =
    "FROM KAPRO_MAT.INTEGRACAO_RECURSO IR JOIN KAPRO_MAT.INTEGRACAO_API IA ON "
    "IA.ID_INTEGRACAO_API = IR.ID_INTEGRACAO_API WHERE INSTR(UPPER(IA.NOME), UPPER(:nome_api)) > "
    "0 AND IA.URL IS NOT NULL ";

// A failure of the exchange, raised to the caller once it is logged.
struct Falha {
  // Not derived from std::exception, so RequestJson can tell a reply it rejected itself from a
  // transport or parsing error by the handler that catches it.
  std::string Texto;
};

// The exception carries no error code here, so the refusal is recognised by finding curl's own
// text for CURLE_COULDNT_CONNECT within the message. It depends on the sender keeping that text in
// what it throws.
bool ConexaoRecusada(const std::string& texto) {
  return texto.find(net::TextoErroCurl(CURLE_COULDNT_CONNECT)) != std::string::npos;
}

}  // namespace

// The values follow the order of the names in the SQL: :nome_api sits in kRecursos, ahead of
// :nome_recurso. A resource whose API has a null URL counts as not enabled.
bool TConexao::RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso) {
  return conn_
             .SelectValue(std::string("SELECT COUNT(*) ") + kRecursos +
                              "AND UPPER(IR.NOME_RECURSO) = UPPER(:nome_recurso)",
                          {Variant(ANomeApi), Variant(ANomeRecurso)})
             .AsFloat() > 0;
}

// The STORED_PROCEDURE of the lowest matching id becomes the last part of the request address.
// Without a row the resource's own name serves instead, so the caller still gets a name to send
// to.
std::string TConexao::RetornaNomeServico(const std::string& ANomeApi,
                                         const std::string& ANomeRecurso) {
  auto st = conn_.Prepare(std::string("SELECT IR.STORED_PROCEDURE ") + kRecursos +
                          "AND UPPER(IR.NOME_RECURSO) = UPPER(:nome_recurso) ORDER BY "
                          "IR.ID_INTEGRACAO_RECURSO");
  st->SetParam("nome_api", Variant(ANomeApi));
  st->SetParam("nome_recurso", Variant(ANomeRecurso));
  st->Execute();
  return st->Next() ? st->AsString(0) : ANomeRecurso;
}

// The reverse of RetornaNomeServico, used by the log to get from the service in the address back
// to the resource. With no match the service name comes back unchanged, which fits the fallback of
// the other direction.
std::string TConexao::RetornaNomeRecurso(const std::string& ANomeApi, const std::string& AServico) {
  auto st = conn_.Prepare(std::string("SELECT IR.NOME_RECURSO ") + kRecursos +
                          "AND UPPER(IR.STORED_PROCEDURE) = UPPER(:servico) ORDER BY "
                          "IR.ID_INTEGRACAO_RECURSO");
  st->SetParam("nome_api", Variant(ANomeApi));
  st->SetParam("servico", Variant(AServico));
  st->Execute();
  return st->Next() ? st->AsString(0) : AServico;
}

// Only the first letter counts, and in upper case: "D" and "DEL" both give "delete", while "d", an
// empty text or another letter gives "update".
std::string TConexao::RetornaOperacao(const std::string& AOperacao) {
  if (!AOperacao.empty() && AOperacao[0] == 'D') return "delete";
  if (!AOperacao.empty() && AOperacao[0] == 'I') return "insert";
  return "update";
}

// ordered_json keeps insertion order, so these three fields go out in this order and what the
// caller adds, such as "dados", follows them.
nlohmann::ordered_json TConexao::RetornaHeadJson(const std::string& ADocumento,
                                                 const std::string& AOperacao,
                                                 const std::string& Aid_integracao) {
  nlohmann::ordered_json j;
  j["documento"] = ADocumento;
  j["operacao"] = AOperacao;
  j["id_integracao"] = ConverteValor(Aid_integracao, 0);
  return j;
}

// Results come back in two ways. A missing address or an HTTP status above 299 returns a text,
// while a malformed reply, a failed send or, with AJsonRetorno "N", a status other than "OK"
// raises Exception after logging. AOperacao picks the HTTP method; AMetodoLog goes only to the
// log.
std::string TConexao::RequestJson(const std::string& ANomeApi, const std::string& AOperacao,
                                  const std::string& AServico, const std::string& Aid_integracao,
                                  const nlohmann::ordered_json& AJson, int& AStatusCode,
                                  const std::string& AMetodoLog, const std::string& AJsonRetorno) {
  // Serialised once, so the text sent and the text handed to the log are the same. dump throws on
  // invalid UTF-8, and being outside the try such a failure reaches the caller without a log row.
  const std::string envio = AJson.dump();
  const DadosAPI api = LeAPI(conn_, ANomeApi);
  // Leaves before the try: nothing is sent or logged, and AStatusCode keeps the value the caller
  // gave it.
  if (api.Url.empty()) return integracao::RetornaJsonErro("URL API não informado.");
  std::string resposta;
  bool guardada = false;
  try {
    net::HttpResponse r;
    // The blank stands for an empty operation, which like a letter other than I, U or D skips the
    // request.
    const char letra = AOperacao.empty() ? ' ' : AOperacao[0];
    if (letra == 'I' || letra == 'U' || letra == 'D') {
      net::HttpRequest req;
      req.Method = integracao::RetornaMetodo(AOperacao);
      req.Url = net::WithScheme(api.Url) + "/" + AServico;
      req.Headers = {
          {"Content-Type", "application/json; charset=UTF-8"},
          {"Content-Encoding", "UTF-8"},
          {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
          {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
          {"Authorization",
           "Basic " +
               QByteArray::fromStdString(api.Usuario + ":" + api.Senha).toBase64().toStdString()}};
      req.Body = envio;
      r = net::Send(req);
      // An HTTP failure is returned, not raised, even when AJsonRetorno is "N". An empty 403 gets
      // a JSON error of its own so that neither the log nor the caller is left with an empty text.
      if (r.Status > 299) {
        AStatusCode = static_cast<int>(r.Status);
        const std::string resultado = r.Status == 403 && r.Body.empty()
                                          ? integracao::RetornaJsonErro("403 : Permissão negada")
                                          : r.Body;
        GravaLogIntegracao(AServico, AMetodoLog, "", ANomeApi, resultado, envio, Aid_integracao,
                           AStatusCode);
        return resultado;
      }
    }
    AStatusCode = static_cast<int>(r.Status);
    resposta = r.Body;
    // The 10 is the length of "mensagem" with its two quotes. Just the first occurrence is
    // renamed, so that the field check and the later lookup deal with one spelling.
    const size_t m = resposta.find("\"mensagem\"");
    if (m != std::string::npos) resposta.replace(m, 10, "\"message\"");
    // A plain text search, not a parse: either word passes wherever it stands in the reply, and
    // letter case matters. The structure is examined further down, and only for AJsonRetorno "N".
    if (resposta.find("status") == std::string::npos ||
        resposta.find("message") == std::string::npos) {
      // Tells the handler to log the reply as it was received with the explanation as its message;
      // otherwise the log would hold an error JSON and the received text would be lost.
      guardada = true;
      throw Falha{
          "Atenção Json fora do padrão esperado pelo Quorvane ERP! Campos esperados: status e "
          "message, por favor verifique!"};
    }
    GravaLogIntegracao(AServico, AMetodoLog, "", ANomeApi, resposta, envio, Aid_integracao,
                       AStatusCode);
    // Any value but "N" hands the reply to the caller unjudged. With "N" it is parsed, and a parse
    // error goes to the std::exception handler below, which logs it and raises it again.
    if (AJsonRetorno != "N") return resposta;
    const nlohmann::json j = nlohmann::json::parse(resposta);
    if (!j.is_object() || !j.contains("status")) return resposta;
    // A status that is not a string is compared in its JSON form: a numeric 200 becomes "200",
    // which differs from "OK" and counts as a failure.
    const std::string status =
        j["status"].is_string() ? j["status"].get<std::string>() : j["status"].dump();
    // The reply was already logged above with its HTTP status. Throwing here adds a second log
    // row, with status 404 and the message as an error JSON, and that row takes over the first if
    // it was left open.
    if (status != "OK") {
      const auto mensagem = j.find("message");
      throw Falha{mensagem == j.end()     ? std::string()
                  : mensagem->is_string() ? mensagem->get<std::string>()
                                          : mensagem->dump()};
    }
    return "OK";
  } catch (const Falha& f) {
    const std::string resultado = guardada ? resposta : integracao::RetornaJsonErro(f.Texto);
    GravaLogIntegracao(AServico, AMetodoLog, guardada ? f.Texto : "", ANomeApi, resultado, envio,
                       Aid_integracao, 404);
    // An exception thrown inside a handler is not caught by the handler next to it, so the failure
    // is not logged again below.
    throw Exception(f.Texto);
  } catch (const std::exception& e) {
    const std::string texto = e.what();
    GravaLogIntegracao(AServico, AMetodoLog, "", ANomeApi, integracao::RetornaJsonErro(texto),
                       envio, Aid_integracao, ConexaoRecusada(texto) ? 10061 : 404);
    throw Exception(texto);
  }
}

// Writes one log row and settles earlier open ones for the same resource, identifier and key. With
// rows 10 and 12 open and 15 as the new id, both get ID_RESOLVE_INTEGRACAO 15 and flag 0, and row
// 15 carries the flag of its own status. The resource lookup uses conn_; the log is written
// through log_.
void TConexao::GravaLogIntegracao(const std::string& AServico, const std::string& AMetodoLog,
                                  const std::string& AMensagem, const std::string& ANomeApi,
                                  const std::string& ARetorno, const std::string& AEnvio,
                                  const std::string& AChave, int AStatus) {
  const integracao::ClasseStatus classe = integracao::ClassificaStatus(AStatus);
  const std::string identificador = integracao::IdentificadorLog(AMetodoLog);
  // MIN returns one row even when nothing matches, holding null, and then no log row is written.
  // The service must also occur within the resource's STORED_PROCEDURE, so a service name that
  // came from the fallback may find none.
  const Variant recurso = conn_.SelectValue(
      "SELECT MIN(ID_INTEGRACAO_RECURSO) FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
      "UPPER(NOME_RECURSO) = UPPER(:nome_recurso) AND INSTR(UPPER(STORED_PROCEDURE), "
      "UPPER(:stored_procedure)) > 0",
      {Variant(RetornaNomeRecurso(ANomeApi, AServico)), Variant(AServico)});
  if (recurso.IsNullOrEmpty()) return;
  // Taken before the queries below because their "ID_INTEGRACAO_LOG < :id" limits them to rows
  // older than this one.
  const double id = ProximoSequencial(log_, "KAPRO_MAT.SQ_INTEGRACAO_LOG");
  const std::vector<Variant> chave = {recurso, Variant(identificador), Variant(AChave),
                                      Variant(id)};
  // Must be counted before the UPDATE that follows, which clears RESOLVE_INTEGRACAO; afterwards
  // the count would be 0 and the resource's pointer would be moved every time.
  const bool pendentes =
      log_.SelectValue(
              "SELECT COUNT(*) FROM KAPRO_MAT.INTEGRACAO_LOG WHERE RESOLVE_INTEGRACAO = 1 AND "
              "ID_INTEGRACAO_RECURSO = :recurso AND IDENTIFICADOR = :identificador AND CHAVE = "
              ":chave AND ID_INTEGRACAO_LOG < :id",
              chave)
          .AsFloat() > 0;
  log_.ExecSQL(
      "UPDATE KAPRO_MAT.INTEGRACAO_LOG SET ID_RESOLVE_INTEGRACAO = :novo, RESOLVE_INTEGRACAO = 0 "
      "WHERE RESOLVE_INTEGRACAO = 1 AND ID_INTEGRACAO_RECURSO = :recurso AND IDENTIFICADOR = "
      ":identificador AND CHAVE = :chave AND ID_INTEGRACAO_LOG < :id",
      {Variant(id), recurso, Variant(identificador), Variant(AChave), Variant(id)});
  // Both JSON texts pass through MascaraSegredos before they are stored. Without a message of its
  // own the row repeats the masked reply, cut to 2000 characters by the SUBSTR.
  const std::string retorno = integracao::MascaraSegredos(ARetorno);
  log_.ExecSQL(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, "
      "TIMESTAMP_LOG, IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, "
      "MENSAGEM_RETORNO, RESOLVE_INTEGRACAO, DATA_CRIACAO_LOG) VALUES (:id, :recurso, SYSDATE, "
      ":identificador, :chave, :situacao, :envio, :retorno, SUBSTR(:mensagem, 1, 2000), "
      ":resolve, SYSDATE)",
      {Variant(id), recurso, Variant(identificador), Variant(AChave), Variant(classe.Situacao),
       Variant(integracao::MascaraSegredos(AEnvio)), Variant(retorno),
       Variant(AMensagem.empty() ? retorno : AMensagem),
       Variant(static_cast<double>(classe.Resolve))});
  // The resource's pointer and last message move only when this key had no earlier open row, so a
  // call that settles an old failure leaves them as they were.
  if (!pendentes)
    log_.ExecSQL(
        "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :ponteiro, "
        "ULTIMA_MENSAGEM = :mensagem WHERE ID_INTEGRACAO_RECURSO = :recurso",
        {Variant(FormatDateTime("dd/mm/yyyy hh:nn:ss", conn_.SysDate())), Variant(classe.Mensagem),
         recurso});
}

namespace {

constexpr const char* kApi = "QuorvaneWebhooks";
// Serves both to find the resource in the database and as the "documento" value of the JSON, so
// changing it changes what the receiver reads.
constexpr const char* kRecurso = "Reclassificacao";

// The orders of a load list that ship boxes of a product other than the item's own stock entry.
constexpr const char* kItensRomaneio =
    "FROM KAPRO_VEN.PEDIDO PD JOIN KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = "
    "PD.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.CONTA_CORRENTE_PRODUTO CC ON "
    "CC.SEQUENCIAL_CONTA_CORRENTE = I.SEQ_CONTA_CORRENTE_ENTRADA JOIN KAPRO_VEN.PRODUTO PR ON "
    "PR.SEQUENCIAL_PRODUTO = CC.SEQUENCIAL_PRODUTO JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL "
    "= PR.CODIGO_MATERIAL JOIN KAPRO_FIS.TIPO_ITEM_EFD E ON E.ID_TIPO_ITEM_EFD = "
    "M.ID_TIPO_ITEM_EFD JOIN KAPRO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = "
    "I.SEQUENCIAL_ITEM JOIN KAPRO_VEN.PRODUTO LP ON LP.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO "
    "LEFT JOIN KAPRO_MAT.MATERIAL LM ON LM.CODIGO_MATERIAL = LP.CODIGO_MATERIAL WHERE "
    "PD.SEQUENCIAL_ROMANEIO = :id_reclassificacao ";

// The items of the receptions an inbound invoice announces (its number and series, from its
// supplier's entity) that are a composed product, or one of its components, whose stock item is
// an item of the invoice: the composed product's stock item, the received product's, the
// warehouse, the units (the components' units of a product received as a composition, 1 for a
// product that does not count shipped units, else the quantity, 1 for none) and the weight.
constexpr const char* kRecepcoesNota =
    "FROM KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = "
    "N.CODIGO_FORNECEDOR JOIN KAPRO_VEN.RECEPCAO_PRODUTO R ON R.NUMERO_NOTA_ENTRADA = "
    "N.NOTA_ENTRADA AND R.SERIE = N.SERIE AND R.ID_ENTIDADE = F.ID_ENTIDADE JOIN "
    "KAPRO_VEN.ITEM_RECEPCAO_PRODUTO IR ON IR.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO JOIN "
    "KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IR.SEQUENCIAL_PRODUTO JOIN KAPRO_VEN.COMPOSICAO "
    "CP ON IR.SEQUENCIAL_PRODUTO IN (CP.SEQUENCIAL_PRODUTO, CP.SEQUENCIAL_PRODUTO_FILHO) JOIN "
    "KAPRO_VEN.PRODUTO PC ON PC.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO WHERE "
    "N.SEQUENCIAL_NOTA_ENTRADA = :id_reclassificacao AND EXISTS (SELECT 1 FROM "
    "KAPRO_MAT.ITEM_ENTRADA IE WHERE IE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND "
    "IE.CODIGO_MATERIAL = PC.CODIGO_MATERIAL) ";

// The items of a converting production table (operation C) whose product has a stock item of a
// fiscal item type, with the input boxes they consumed: the table's order makes the origin
// product, each item a destination product.
constexpr const char* kItensTabela =
    "FROM KAPRO_PCP.TABELA_PCP T JOIN KAPRO_PCP.ORDEM_PRODUCAO O ON O.ID_ORDEM_PRODUCAO = "
    "T.ID_ORDEM_PRODUCAO JOIN KAPRO_VEN.PRODUTO PO ON PO.SEQUENCIAL_PRODUTO = "
    "O.SEQUENCIAL_PRODUTO JOIN KAPRO_PCP.ITEM_TABELA_PCP I ON I.ID_TABELA_PCP = T.ID_TABELA_PCP "
    "JOIN KAPRO_VEN.PRODUTO PI ON PI.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO JOIN "
    "KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PI.CODIGO_MATERIAL JOIN KAPRO_FIS.TIPO_ITEM_EFD E "
    "ON E.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD JOIN KAPRO_PCP.LOTE_ENTRADA L ON "
    "L.ID_ITEM_TABELA_PCP = I.ID_ITEM_TABELA_PCP LEFT JOIN KAPRO_MAT.ENDERECO_ALMOXARIFADO EA ON "
    "EA.ID_ENDERECO_ALMOXARIFADO = L.ID_ENDERECO_ALMOXARIFADO WHERE T.ID_TABELA_PCP = "
    ":id_reclassificacao AND T.OPERACAO = 'C' ";

// The deboning weighings of a production table's order of a composed product whose outgoing
// reclassification movement (units and weight above 0) names a component: the component takes
// the place of the order's product.
constexpr const char* kDesossaTabela =
    "FROM KAPRO_PCP.TABELA_PCP T JOIN KAPRO_PCP.ORDEM_PRODUCAO O ON O.ID_ORDEM_PRODUCAO = "
    "T.ID_ORDEM_PRODUCAO JOIN KAPRO_VEN.PRODUTO PO ON PO.SEQUENCIAL_PRODUTO = "
    "O.SEQUENCIAL_PRODUTO JOIN KAPRO_VEN.COMPOSICAO C ON C.SEQUENCIAL_PRODUTO = "
    "O.SEQUENCIAL_PRODUTO JOIN KAPRO_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = "
    "O.ID_ORDEM_PRODUCAO JOIN KAPRO_VEN.CONTA_CORRENTE_PRODUTO CC ON CC.ID_PESAGEM_DESOSSA = "
    "PD.ID_PESAGEM_DESOSSA AND CC.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO AND "
    "CC.DOCUMENTO = T.ID_TABELA_PCP AND CC.OPERACAO = 'S' AND CC.QUANTIDADE > 0 AND "
    "CC.QUANTIDADE2 > 0 JOIN KAPRO_MAT.TIPO_MOVIMENTACAO TM ON TM.ID_TIPO_MOVIMENTACAO = "
    "CC.ID_TIPO_MOVIMENTACAO AND TM.CLASSIFICACAO = 'R' JOIN KAPRO_VEN.PRODUTO PF ON "
    "PF.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO LEFT JOIN KAPRO_MAT.MATERIAL MF ON "
    "MF.CODIGO_MATERIAL = PF.CODIGO_MATERIAL WHERE T.ID_TABELA_PCP = :id_reclassificacao ";

struct Consultas {
  // Post_Reclassificacao reads columns by position, so a new kind must keep the order. Header:
  // company, date, document. Items: origin product, warehouse, destination product, quantity,
  // weight. Both take :id_reclassificacao; :id_texto appears in the header alone.
  std::string Cabecalho, Itens;
};

// The header (company, date, document) and the origin-to-destination items of a kind; empty
// for an unknown kind.
Consultas DoTipo(const std::string& tipo) {
  // The origin is the product of the boxes shipped and the destination the product of the item's
  // stock entry. The header gives a row per order, sorted by date, and the caller reads just the
  // first. Each joined box counts as one unit.
  if (tipo == "FAT")
    return {std::string("SELECT PD.CODIGO_EMPRESA, PD.DATA_EMISSAO, 'ROM' || "
                        ":id_texto DOCUMENTO ") +
                kItensRomaneio +
                "GROUP BY PD.SEQUENCIAL_PEDIDO, PD.CODIGO_EMPRESA, PD.DATA_EMISSAO ORDER BY 2, 3",
            std::string("SELECT LP.CODIGO_PRODUTO, LM.CODIGO_ALMOXARIFADO, PR.CODIGO_PRODUTO, "
                        "COUNT(*), SUM(L.PESO) ") +
                kItensRomaneio +
                "AND LP.CODIGO_PRODUTO <> PR.CODIGO_PRODUTO GROUP BY LP.CODIGO_PRODUTO, "
                "PR.CODIGO_PRODUTO, LM.CODIGO_ALMOXARIFADO ORDER BY 1, 3"};
  // A component listed twice under one composed product joins its reception item twice. DISTINCT
  // with the item's id removes the repeat, so 10 kg is not summed as 20, yet two separate items of
  // equal weight both count.
  if (tipo == "NF")
    return {std::string("SELECT N.CODIGO_EMPRESA, N.DATA_ENTRADA, 'NE' || :id_texto DOCUMENTO ") +
                kRecepcoesNota + "GROUP BY N.CODIGO_EMPRESA, N.DATA_ENTRADA",
            std::string("SELECT X.ORIGEM, X.ALMOXARIFADO, X.DESTINO, SUM(X.QUANTIDADE), "
                        "SUM(X.PESO) FROM (SELECT DISTINCT IR.ID_ITEM_RECEPCAO_PRODUTO, "
                        "PC.CODIGO_MATERIAL ORIGEM, P.CODIGO_MATERIAL DESTINO, "
                        "IR.CODIGO_ALMOXARIFADO ALMOXARIFADO, CASE WHEN P.ROMANEIO_COMPOSICAO = 1 "
                        "THEN (SELECT SUM(C2.QUANTIDADE) FROM KAPRO_VEN.COMPOSICAO C2 WHERE "
                        "C2.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO) WHEN "
                        "NVL(P.APURACAO_QUANTIDADE_EXPEDIDA, 0) = 0 THEN 1 WHEN "
                        "NVL(IR.QUANTIDADE, 0) = 0 THEN 1 ELSE IR.QUANTIDADE END QUANTIDADE, "
                        "IR.PESO ") +
                kRecepcoesNota +
                ") X WHERE X.ORIGEM <> X.DESTINO GROUP BY X.ORIGEM, X.DESTINO, X.ALMOXARIFADO "
                "ORDER BY 1, 3"};
  // The join repeats an item for each input box, hence COUNT(DISTINCT): an item that consumed 3
  // boxes of 10 kg gives quantity 1 and weight 30. Boxes from different warehouses fall into
  // separate rows, and the item is counted in each.
  if (tipo == "OP")
    return {std::string("SELECT T.CODIGO_EMPRESA, T.DATA_CRIACAO, 'OP' || :id_texto DOCUMENTO ") +
                kItensTabela + "GROUP BY T.CODIGO_EMPRESA, T.DATA_CRIACAO",
            std::string("SELECT PO.CODIGO_PRODUTO, EA.CODIGO_ALMOXARIFADO, PI.CODIGO_PRODUTO, "
                        "COUNT(DISTINCT I.ID_ITEM_TABELA_PCP), SUM(L.PESO) ") +
                kItensTabela +
                "AND PO.CODIGO_PRODUTO <> PI.CODIGO_PRODUTO GROUP BY PO.CODIGO_PRODUTO, "
                "PI.CODIGO_PRODUTO, EA.CODIGO_ALMOXARIFADO ORDER BY 1, 3"};
  // The header asks only for a deboning weighing and a composed product, not for the
  // reclassification movement the items need. A table without that movement therefore passes the
  // header and ends in the missing item exception.
  if (tipo == "EP")
    return {
        "SELECT T.CODIGO_EMPRESA, T.DATA_CRIACAO, 'EP' || :id_texto DOCUMENTO FROM "
        "KAPRO_PCP.TABELA_PCP T WHERE T.ID_TABELA_PCP = :id_reclassificacao AND EXISTS "
        "(SELECT 1 FROM KAPRO_PCP.ORDEM_PRODUCAO O JOIN KAPRO_PEC.PESAGEM_DESOSSA PD ON "
        "PD.ID_ORDEM_PRODUCAO = O.ID_ORDEM_PRODUCAO WHERE O.ID_ORDEM_PRODUCAO = "
        "T.ID_ORDEM_PRODUCAO AND EXISTS (SELECT 1 FROM KAPRO_VEN.COMPOSICAO C WHERE "
        "C.SEQUENCIAL_PRODUTO = O.SEQUENCIAL_PRODUTO))",
        std::string("SELECT PF.CODIGO_MATERIAL, MF.CODIGO_ALMOXARIFADO, PO.CODIGO_PRODUTO, "
                    "COUNT(*), SUM(PD.PESO) ") +
            kDesossaTabela +
            "AND PF.CODIGO_MATERIAL <> PO.CODIGO_PRODUTO GROUP BY PF.CODIGO_MATERIAL, "
            "MF.CODIGO_ALMOXARIFADO, PO.CODIGO_PRODUTO ORDER BY 1, 3"};
  return {};
}

// Returns the statement already executed, owned by the caller. The id is bound as a number for the
// key and, where the SQL has :id_texto, as the caller's own text, so the document number repeats
// it exactly: "0012" under "NF" gives "NE0012".
std::unique_ptr<db::Statement> Abre(db::Connection& conn, const std::string& sql,
                                    const std::string& id) {
  auto st = conn.Prepare(sql);
  st->SetParam("id_reclassificacao", Variant(ConverteValor(id, 0)));
  if (sql.find(":id_texto") != std::string::npos) st->SetParam("id_texto", Variant(id));
  st->Execute();
  return st;
}

// Null becomes 0, so an item without a warehouse is sent with code 0. The result is a double,
// which nlohmann writes with a fraction: 1500 goes out as 1500.0.
double Numero(db::Statement& st, int i) {
  return st.IsNull(i) ? 0 : st.AsFloat(i);
}

}  // namespace

// With one connection for both roles, the log rows share the fate of the caller's transaction;
// pass a separate log connection to the other overload to keep them apart.
std::string Post_Reclassificacao(db::Connection& conn, const std::string& AId_Reclassificacao,
                                 const std::string& AOperacao,
                                 const std::string& ATipoReclassificacao,
                                 const std::string& AJsonRetorno) {
  return Post_Reclassificacao(conn, conn, AId_Reclassificacao, AOperacao, ATipoReclassificacao,
                              AJsonRetorno);
}

// "OK" also means there was nothing to send: resource not registered, unknown kind or no header
// row, none of which is logged. After a send, success is "OK" when AJsonRetorno is "N" and
// otherwise the reply itself. Errors come back as text too, so the caller has to examine the
// result.
std::string Post_Reclassificacao(db::Connection& conn, db::Connection& log,
                                 const std::string& AId_Reclassificacao,
                                 const std::string& AOperacao,
                                 const std::string& ATipoReclassificacao,
                                 const std::string& AJsonRetorno) {
  try {
    TConexao conexao(conn, log);
    if (!conexao.RecursoHabilitado(kApi, kRecurso)) return "OK";
    const Consultas consultas = DoTipo(ATipoReclassificacao);
    if (consultas.Cabecalho.empty()) return "OK";
    auto cabecalho = Abre(conn, consultas.Cabecalho, AId_Reclassificacao);
    if (!cabecalho->Next()) return "OK";
    nlohmann::ordered_json dados;
    dados["codigo_empresa"] = Numero(*cabecalho, 0);
    // A missing date is sent as JSON null, keeping the field present.
    dados["data"] = cabecalho->IsNull(1) ? nlohmann::ordered_json()
                                         : nlohmann::ordered_json(FormatDateTime(
                                               "yyyy-mm-dd hh:nn:ss", cabecalho->AsDateTime(1)));
    dados["documento"] = cabecalho->AsString(2);
    cabecalho->Close();
    nlohmann::ordered_json itens = nlohmann::ordered_json::array();
    auto st = Abre(conn, consultas.Itens, AId_Reclassificacao);
    while (st->Next()) {
      nlohmann::ordered_json item;
      item["codigo_produto_origem"] = Numero(*st, 0);
      item["codigo_almoxarifado_origem"] = Numero(*st, 1);
      item["id_endereco_origem"] = " ";
      item["codigo_produto_destino"] = Numero(*st, 2);
      // The same column as the origin's: the product changes but the warehouse does not. No query
      // returns an address within it, so both address fields carry a single space.
      item["codigo_almoxarifado_destino"] = Numero(*st, 1);
      item["id_endereco_destino"] = " ";
      item["quantidade"] = Numero(*st, 3);
      item["peso"] = Numero(*st, 4);
      itens.push_back(std::move(item));
    }
    // The header queries do not require origin and destination to differ, so a document whose
    // products all match arrives here with no items. It is reported as an error instead of being
    // sent empty.
    if (itens.empty())
      throw Exception("Não foi encontrado o item para a Reclassificacao informada: " +
                      AId_Reclassificacao);
    dados["itens"] = std::move(itens);
    nlohmann::ordered_json documento = TConexao::RetornaHeadJson(
        kRecurso, TConexao::RetornaOperacao(AOperacao), AId_Reclassificacao);
    documento["dados"] = std::move(dados);
    int status = 0;
    // The request always goes out as "I", whatever the operation. The real one travels in the
    // document's "operacao" field and, as AMetodoLog, into the log's identifier.
    return conexao.RequestJson(kApi, "I", conexao.RetornaNomeServico(kApi, kRecurso),
                               AId_Reclassificacao, documento, status, AOperacao, AJsonRetorno);
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace kapro::webhooks
