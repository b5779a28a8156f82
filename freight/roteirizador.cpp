// The route-planner return of the trip-monitoring integration: each route the planner produced
// since the last run becomes a load list of the company with the route's orders; and the
// cancellation of a route and its orders.
#include <cmath>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "freight/json_texto.h"
#include "freight/monitoramento_viagens.h"

namespace kapro::frete {

namespace {

// A refused item is logged as a failure of ours, pending.
constexpr long kPendente = kSemResposta;

// A member of `objeto` whatever the case of its name.
const json* Membro(const json& objeto, const std::string& nome) {
  // Answers nullptr for anything that is not an object, so a caller can look inside a null or an
  // array without testing it first.
  if (!objeto.is_object()) return nullptr;
  // The first match in iteration order wins. The pointer refers into `objeto`, so the parsed
  // document must outlive each use of it.
  for (auto it = objeto.begin(); it != objeto.end(); ++it)
    if (IgualSemCaixa(it.key(), nome)) return &*it;
  return nullptr;
}

// In this mask `nn` stands for minutes, since `mm` is the month; the quoted T and Z are copied as
// literal text.
std::string Iso(TDateTime t) {
  return FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss.zzz\"Z\"", t);
}

}  // namespace

// Finds the active vehicle by plate, comparing without hyphens or spaces, so a stored `ABC-1234`
// matches `ABC1234`. With no match it records an inconsistency and leaves through Abort, so a
// caller that gets a value back holds a code from the table.
int64_t IntegracaoMonitoramento::BuscaVeiculoPlaca(const std::string& Placa, double CodigoEmpresa,
                                                   double SequencialRomaneio) {
  // MIN without GROUP BY yields one row even when nothing matches, with NULL in it; that is why
  // the test below is IsNull. If several active vehicles share a plate, the lowest code is taken.
  const Variant codigo = conn_.SelectValue(
      "SELECT MIN(CODIGO_EQUIPAMENTO) FROM KAPRO_FRO.EQUIPAMENTO WHERE ATIVO_INATIVO = 'A' AND "
      "REPLACE(REPLACE(PLACA, '-', ''), ' ', '') = :P",
      {Variant(PlacaSemSeparadores(Placa))});
  if (!codigo.IsNull()) return codigo.AsInteger();
  // obterRotas makes this lookup before opening its transaction, so this row does not depend on
  // the load list being saved. The order is written as 0 because the problem concerns the whole
  // route.
  conn_.ExecSQL(
      "INSERT INTO KAPRO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS (ID_INCONSISTENCIA, "
      "SEQUENCIAL_ROMANEIO, DESCRICAO_INCONSISTENCIA, CODIGO_EMPRESA, DATA_IMPORTACAO, "
      "SEQUENCIAL_PEDIDO, PLACA) VALUES (:ID, :R, 'Veículo não cadastrado.', :E, :D, 0, :P)",
      {Variant(ProximoSequencial(conn_, "KAPRO_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON")),
       Variant(SequencialRomaneio), Variant(CodigoEmpresa), Variant(conn_.SysDate()),
       Variant(Placa)});
  exibirLog("Atenção! Veículo não cadastrado, verifique no console de integração",
            CorLog::Vermelho);
  Abort();
}

// Returns true when every route found was saved, or when there were none, and false when a route
// had a refused order. Any other failure leaves through Abort.
bool IntegracaoMonitoramento::obterRotas(double AIdAPI, const std::string& ARecurso) {
  RecursoIntegracao r;
  PreparaPasso(AIdAPI, ARecurso, "Localizando Rotas", r, "obterRotas");
  const std::string envio = "{}";
  Resposta resposta;
  try {
    // From the last completed run (the start of the database day before the first one) to the
    // end of the next day.
    const TDateTime hoje = TDateTime(std::floor(conn_.SysDate().Value));
    // Set again to midnight after a failed conversion, so the start does not depend on what
    // TryStrToDateTime left in the variable.
    TDateTime inicio = hoje;
    if (!r.Ponteiro.IsNullOrEmpty() && !TryStrToDateTime(r.Ponteiro.AsString(), inicio))
      inicio = hoje;
    // `hoje` is the database date with its time cut off: for a SysDate of 45000.6 it is 45000, and
    // the period requested ends at 45001, the next midnight.
    const std::string url =
        r.Recurso + "pDataInicial=" + Iso(inicio) + "&pDataFinal=" + Iso(hoje + 1.0);
    resposta = Pede("GET", url, envio);
    const std::string chave = getCamposJsonString(resposta.Corpo, "id");
    // HTTP 200 alone is not enough: the body must also say that it succeeded. The Abort below
    // lands in this method's own catch, which reports the failure and aborts again.
    if (resposta.Status != 200 || getCamposJsonString(resposta.Corpo, "success") != "true") {
      GravaLogIntegracao("obterRotas", 0, "Rotas Pendente", resposta.Corpo, envio, chave,
                         resposta.Status, AIdAPI);
      Abort();
    }
    vStatusCode = 200;
    const json documento = json::parse(resposta.Corpo);
    const json* dados = Membro(documento, "data");
    // A missing, non-array or empty list counts as a normal run without routes, so the pointer
    // still moves forward below.
    if (!dados || !dados->is_array() || dados->empty()) {
      exibirLog("Nenhuma Roteirização Disponível...", CorLog::Destaque);
    } else {
      exibirLog("Rotas Localizadas", CorLog::Preto);
      for (const json& rota : *dados) {
        exibirLog("Iniciando Roteirização", CorLog::Preto);
        // Drawn before the vehicle lookup because an unknown plate is recorded against this
        // number. It stays in the member for obterItensRota, which links the orders to it.
        vSequencialRomaneio = ProximoSequencial(conn_, "KAPRO_VEN.SQ_ROMANEIO");
        const json* veiculo = Membro(rota, "veiculo");
        const std::string placa = veiculo ? getCamposJsonString(veiculo->dump(), "Placa") : "";
        const json* metros = Membro(rota, "distanciaAjustadaemMetros");
        // Metres become kilometres: 12345 gives 12.345. An absent or non-numeric distance gives 0.
        const double km = metros && metros->is_number() ? metros->get<double>() / 1000.0 : 0;
        const int64_t codigoVeiculo = BuscaVeiculoPlaca(placa, vCodigoEmpresa, vSequencialRomaneio);
        // Must be set before obterItensRota runs, since that method builds its request address
        // from this member.
        vIdRota = getCamposJsonString(rota.dump(), "id");
        const double idRetorno = ProximoSequencial(conn_, "KAPRO_VEN.SQ_RETORNO_ROTEIRIZADOR");
        const TDateTime agora = conn_.SysDate();
        {
          // The return and its load list stand together; the orders join them one by one.
          db::Transaction t(conn_);
          conn_.ExecSQL(
              "INSERT INTO KAPRO_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, "
              "CODIGO_EMPRESA, DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO) VALUES (:ID, :E, :D, "
              "'Retorno Integração RAVEX', 'F')",
              {Variant(idRetorno), Variant(vCodigoEmpresa), Variant(agora)});
          // Carries `idRetorno`, the id of the return inserted just above, and the planner's own
          // route id. The same distance fills both the final and the total kilometres, while the
          // initial one is 0.
          conn_.ExecSQL(
              "INSERT INTO KAPRO_VEN.ROMANEIO (ID_INTEGRACAO_RAVEX, ID_RETORNO_ROTEIRIZADOR, "
              "SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPORTACAO, TIPO_TRANSPORTE, EXPEDIDO, "
              "LIBERADO, VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO, "
              "CODIGO_MODALIDADE_FRETE, FRETE, DATA, DATA_SAIDA, KM_FINAL, "
              "KM_TOTAL_VIAGEM_ROTEIRIZACAO, KM_INICIAL, VALE, SOBRA, EM_EXPEDICAO, "
              "IMPRESSO_FATURAMENTO, IMPRESSO_ESTOQUE, NAO_POSSUI_BO, NAO_POSSUI_CHEQUE, "
              "PAGAR_DESCARGA, PAGAR_ENTREGA, DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM, "
              "USUARIO_VISTO, CODIGO_VEICULO, VALOR_PEDAGIO) VALUES (:ROTA, :RET, :SEQ, :E, 0, "
              "'PR', 0, 1, 0, 'L', 0, :MOD, 'E', :D, :D2, :KM, :KM2, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
              "0, 0, 0, :U, :V, 0)",
              {Variant(vIdRota), Variant(idRetorno), Variant(vSequencialRomaneio),
               Variant(vCodigoEmpresa), Variant(vFretePadrao.empty() ? "0" : vFretePadrao),
               Variant(agora), Variant(agora), Variant(km), Variant(km),
               Variant(UsuarioBanco(conn_)), Variant(codigoVeiculo)});
          // Committed before the orders are fetched, as obterItensRota opens a transaction of its
          // own for each order. A later refusal or failure there leaves this load list in place.
          t.Commit();
        }
        // One refused order ends the run here: the remaining routes are not handled and the
        // pointer update below is skipped, so the next run starts from the same point in time.
        if (!obterItensRota(AIdAPI, "obterItensRota", placa, idRetorno)) return false;
        exibirLog("Roteirização id: " + vIdRota + " concluída...", CorLog::Verde);
      }
    }
    // Reached only after the whole list was handled. The text must stay in a form TryStrToDateTime
    // can read, or the next run falls back to the start of its day.
    conn_.ExecSQL(
        "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :P WHERE "
        "ID_INTEGRACAO_RECURSO = :ID",
        {Variant(FormatDateTime("dd/mm/yyyy hh:nn:ss", conn_.SysDate())),
         Variant(r.IdIntegracaoRecurso)});
    GravaLogIntegracao("obterRotas", 0, "Roteirização id: " + vIdRota + " concluída...",
                       resposta.Corpo, envio, chave, 200, AIdAPI);
    return true;
  } catch (const std::exception&) {
    // Also reached by the Abort of an unknown plate or of a failed item request, so either one
    // stops the whole run with the pointer unchanged.
    Falha("obterRotas", envio, "Atualização de Rotas Pendente");
    exibirLog("Atenção! Falha na Atualização de Rotas", CorLog::Vermelho);
  }
  Abort();
}

// Links the orders of the current route to its load list; obterRotas must already have set
// `vIdRota` and `vSequencialRomaneio`. A refused order makes the result false but does not stop
// the others, while a failed request or statement leaves through Abort.
bool IntegracaoMonitoramento::obterItensRota(double AIdAPI, const std::string& ARecurso,
                                             const std::string& APlaca,
                                             double idRetornoRoterizador) {
  RecursoIntegracao r;
  PreparaPasso(AIdAPI, ARecurso, "Localizando Ítens Rotas...", r, "obterItensRota");
  const std::string envio = "{}";
  Resposta resposta;
  try {
    resposta = Pede("GET", SubstituiTexto(r.Recurso, ":id_rota", vIdRota), envio);
    if (resposta.Status != 200 || getCamposJsonString(resposta.Corpo, "success") != "true") Abort();
    vStatusCode = 200;
    const std::string chave = getCamposJsonString(resposta.Corpo, "id");
    const json documento = json::parse(resposta.Corpo);
    const json* dados = Membro(documento, "data");
    bool ok = true;
    // Declared outside the loop so that it carries over: loading orders 1, absent, 3 are stored as
    // 1, 1, 3. It is NULL until an item brings a number.
    Variant ordem = Variant::Null();
    const auto log = [&](const std::string& identificador, long status) {
      GravaLogIntegracao("obterItensRota", 0, identificador, resposta.Corpo, envio, chave, status,
                         AIdAPI);
    };
    // The conditional produces a temporary copy of the list, which the range-for keeps alive until
    // the loop ends, so pointers taken from `item` stay valid. Without a list there are no passes
    // and the result is true.
    for (const json& item : dados && dados->is_array() ? *dados : json::array()) {
      const json* pedido = Membro(item, "pedido");
      const json* numero = pedido ? Membro(*pedido, "numero") : nullptr;
      const json* carregamento = pedido ? Membro(*pedido, "ordemCarregamento") : nullptr;
      // An item without its loading order keeps the previous item's.
      if (carregamento && carregamento->is_number()) ordem = Variant(carregamento->get<int64_t>());
      const std::string n = numero ? TextoJson(*numero) : "";
      // The load list number is read from the joined table, not from the order, so an order
      // pointing to a list that no longer exists counts as free. Only the first row is used; the
      // ordering makes that the lowest sequence.
      auto q = conn_.Prepare(
          "SELECT P.SEQUENCIAL_PEDIDO, P.SITUACAO, R.SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.PEDIDO P "
          "LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
          "WHERE P.NUMERO_PEDIDO = :N AND P.CODIGO_EMPRESA = :E ORDER BY P.SEQUENCIAL_PEDIDO");
      q->SetParam("N", Variant(n));
      q->SetParam("E", Variant(vCodigoEmpresa));
      q->Execute();
      if (!q->Next()) {
        exibirLog("Pedido não é da empresa corrente", CorLog::Vermelho);
        ok = false;
        log("Atualização de Ítens Rotas Pendente", kPendente);
        continue;
      }
      const Variant sequencial = q->Value(0);
      const std::string situacao = q->Value(1).IsNull() ? "" : q->Value(1).AsString();
      // Tested before the cancelled status, so a cancelled order that is still on a load list is
      // refused here. An order repeated within the same answer also ends here, because its first
      // pass has already linked it.
      if (!q->Value(2).IsNull()) {
        exibirLog("Pedido já está vinculado a um romaneio", CorLog::Vermelho);
        ok = false;
        log("Atualização de Ítens Rotas Pendente", kPendente);
        continue;
      }
      // A cancelled order is skipped, not refused: it is logged with 200 and `ok` is untouched, so
      // it does not hold back the remaining routes.
      if (situacao == "C" || situacao == "R") {
        const std::string texto =
            "O Pedido " + n + " está cancelado e não será vinculado ao Romaneio " + Chave();
        exibirLog(texto, CorLog::Vermelho);
        log(texto, 200);
        continue;
      }
      // Each order joins the load list with its link and its log row, or not at all.
      db::Transaction t(conn_);
      conn_.ExecSQL(
          "INSERT INTO KAPRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
          "ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO) "
          "VALUES (:ID, :R, :E, :P, :O, :S)",
          {Variant(ProximoSequencial(conn_, "KAPRO_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO")),
           Variant(idRetornoRoterizador), Variant(vCodigoEmpresa), Variant(APlaca), ordem,
           sequencial});
      // This is the link that the query above looks for; once committed, it keeps the order from
      // joining a second load list.
      conn_.ExecSQL(
          "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :R, USUARIO_INCLUSAO_ROMANEIO = :U, "
          "DATA_INCLUSAO_ROMANEIO = :D WHERE SEQUENCIAL_PEDIDO = :S",
          {Variant(vSequencialRomaneio), Variant(UsuarioBanco(conn_)), Variant(conn_.SysDate()),
           sequencial});
      // Written before the commit so that the log row belongs to the order's transaction.
      log("Atualização de Ítens Rotas Concluído", 200);
      t.Commit();
    }
    return ok;
  } catch (const std::exception& e) {
    // An Abort comes from a rejected answer, where the body explains the reason; other exceptions
    // bring their own text. Orders committed before the failure stay linked.
    const std::string texto = dynamic_cast<const EAbort*>(&e) ? resposta.Corpo : e.what();
    vStatusCode = ultimoStatus_;
    Falha("obterItensRota", envio, "Atualização de Ítens Rotas Pendente");
    exibirLog("Atenção! Falha na Atualização de Ítens Rotas - " + texto +
                  ", verifique no console de integração",
              CorLog::Vermelho);
  }
  Abort();
}

// Shared by the route and the order cancellation. `ARecurso` selects the resource, names the step
// in the log and decides whether the orders follow, so its exact text matters.
// `vidRetornoRoteirizador` must hold the planner's route id beforehand.
bool IntegracaoMonitoramento::CancelamentoRoteirizador(double AIdAPI, const std::string& ARecurso,
                                                       const char* inicio, const char* sucesso) {
  RecursoIntegracao r;
  PreparaPasso(AIdAPI, ARecurso, inicio, r, ARecurso);
  const std::string envio = "{}";
  Resposta resposta;
  std::string identificador;
  try {
    // The id is held as a floating-point number; the "0" mask writes it without decimals, so
    // 1234.0 goes into the address as 1234.
    resposta = Pede("PUT",
                    SubstituiTexto(r.Recurso, ":roteiro_integracao_ravex",
                                   FormatFloat("0", vidRetornoRoteirizador)),
                    envio);
    if (resposta.Status != 200 || getCamposJsonString(resposta.Corpo, "success") != "true") Abort();
    const json documento = json::parse(resposta.Corpo);
    const json* dados = Membro(documento, "data");
    identificador = dados ? TextoJson(*dados) : "";
  } catch (const std::exception& e) {
    const std::string texto = dynamic_cast<const EAbort*>(&e) ? resposta.Corpo : e.what();
    vStatusCode = ultimoStatus_;
    Falha(ARecurso, envio, "Cancelamento da Roteirização Pendente");
    exibirLog("Atenção! Falha no Cancelamento da Roteirização - " + texto +
                  ", verifique no console de integração",
              CorLog::Vermelho);
    // Thrown from inside the handler, so this try does not catch it again and it reaches the
    // caller. In the orders' step that caller is the route's step, already past its own try.
    Abort();
  }
  vStatusCode = 200;
  if (*sucesso) exibirLog(sucesso, CorLog::Verde);
  // The route is cancelled with its orders; the orders' step stops the run when it fails.
  if (ARecurso == "cancelarRota") cancelarPedido(AIdAPI, "cancelarPedido");
  // For a route this runs after the orders' step has returned, so the orders' success is logged
  // first and the route's only if both worked.
  GravaLogIntegracao(ARecurso, 0, identificador, resposta.Corpo, envio,
                     FormatFloat("0", vidRetornoRoteirizador), 200, AIdAPI);
  return true;
}

// The empty success text keeps this step silent; the success message comes from the orders' step,
// once both are done.
bool IntegracaoMonitoramento::cancelarRota(double AIdAPI, const std::string& ARecurso) {
  return CancelamentoRoteirizador(AIdAPI, ARecurso, "Cancelando Rota...", "");
}

bool IntegracaoMonitoramento::cancelarPedido(double AIdAPI, const std::string& ARecurso) {
  return CancelamentoRoteirizador(AIdAPI, ARecurso, "Cancelando Pedidos...",
                                  "Roteirização Cancelada com sucesso...");
}

// The order matters: parameters are checked first, then the session is authenticated, and only
// then are routes requested. Either check failing aborts before obterRotas.
void IntegracaoMonitoramento::OperacaoRoteirizadorRetorno(double AIdAPI, const std::string& L) {
  vErro = false;
  if (!ValidaParametrizacao(AIdAPI, L)) Abort();
  if (!Autenticacao(AIdAPI, "Authenticate")) Abort();
  obterRotas(AIdAPI, "obterRotas");
}

void IntegracaoMonitoramento::OperacaoRoteirizadorCancelaRotas(double AIdAPI,
                                                               const std::string& L) {
  vErro = false;
  if (!ValidaParametrizacao(AIdAPI, L)) Abort();
  if (!Autenticacao(AIdAPI, "Authenticate")) Abort();
  cancelarRota(AIdAPI, "cancelarRota");
}

// The operation is passed to Executa as a member pointer, so it must keep the same signature as
// the cancellation one below.
void IntegracaoMonitoramento::ProcessaRetorno() {
  Executa("Processa Retorno", &IntegracaoMonitoramento::OperacaoRoteirizadorRetorno);
}

void IntegracaoMonitoramento::CancelaRotas() {
  Executa("Cancela Rota", &IntegracaoMonitoramento::OperacaoRoteirizadorCancelaRotas);
}

}  // namespace kapro::frete
