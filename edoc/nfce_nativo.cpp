/*
 * Drives re-sends and cancellations of NFC-e and CF-e coupons and sets the emission modes of the
 * e-document server and the terminals. A re-send first asks the other side, the server for an
 * NFC-e or the SAT device for a CF-e, and the state in the answer picks the path: update the local
 * row, resolve a pending document, or send. The methods share conn_, cliente_ and tipoConexao_, so
 * setarParametrosEDocNFCe must run before the SAT methods if they are to use the caller's
 * connection kind. Log commits, so a transaction still open must not be mixed with calls to it.
 */
#include "edoc/nfce_nativo.h"

#include <memory>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "edoc/nfce_cupom.h"
#include "edoc/texto_edoc.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

constexpr int kVerde = 0x8000;
constexpr int kVermelho = 255;
const std::string kTracos(40, '-');

// Null and empty both come out as an empty string, so the state comparisons below need no null
// test of their own.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The first `n` characters of a UTF-8 text.
std::string Primeiros(const std::string& texto, size_t n) {
  size_t caracteres = 0;
  for (size_t i = 0; i < texto.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls only
    // before a lead byte. With n = 2, "ação" is cut before the "ã", after 3 bytes, and gives "aç".
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) continue;
    if (caracteres++ == n) return texto.substr(0, i);
  }
  return texto;
}

// The text after `marca` and `salto` more characters; empty when the mark is absent.
std::string Apos(const std::string& texto, const std::string& marca, size_t salto = 0) {
  const size_t onde = texto.find(marca);
  if (onde == std::string::npos) return {};
  const std::string resto = texto.substr(onde + marca.size());
  // The skip is counted in characters, not bytes, so accented letters in the skipped part do not
  // shift the cut. A skip longer than the rest gives an empty text.
  return resto.substr(Primeiros(resto, salto).size());
}

// The text before `marca` with "|" and ";" as blanks, trimmed.
std::string Limpa(const std::string& texto, const std::string& marca) {
  const size_t onde = texto.find(marca);
  // An absent mark gives an empty text, not the whole input, so a field whose end cannot be found
  // reads as empty.
  std::string parte = onde == std::string::npos ? std::string() : texto.substr(0, onde);
  for (char& c : parte)
    if (c == '|' || c == ';') c = ' ';
  return edoc::Trim(parte);
}

void Dialogo(const std::string& texto, ui::MsgDlgType tipo) {
  ui::MessageDlg(texto, tipo, {ui::ModalResult::Ok});
}

}  // namespace

TNFCeNativo::TNFCeNativo(db::Connection& conn) : TNFCeEdoc(conn) {}

void TNFCeNativo::setarParametrosEDocNFCe(int empresa, TTipoConexao tipoConexao,
                                          double Sequencial_PDV,
                                          TOrigemEnvio_Log Origem_Envio_log) {
  // Kept here because ReenviarCFe and CancelarCFe build their TSAT with it; until this runs it
  // holds tcDBE.
  tipoConexao_ = tipoConexao;
  TNFCeEdoc::setarParametrosEDocNFCe(empresa, tipoConexao, Sequencial_PDV, Origem_Envio_log);
}

void TNFCeNativo::montarTX2NFCe(TNFCe& rNFCe, TTipoEnvioNFCe TipoEnvio) {
  rNFCe.NFCe = gerarTX2NFCe(rNFCe.id_NFCe, TipoEnvio);
  for (const std::string& linha : rNFCe.NFCe)
    if (linha.starts_with("ID_A03=")) {
      // 7 is the length of "ID_A03=". The document name before the key is then dropped: 3
      // characters for an NF-e ("NFe"), 4 otherwise ("NFCe"), which leaves the bare key. An
      // identifier shorter than that prefix makes substr throw.
      const std::string id = linha.substr(7);
      rNFCe.chave_acesso = id.substr(TipoEnvio == TTipoEnvioNFCe::TeNFE ? 3 : 4);
    }
  rNFCe.TipoEnvio = static_cast<int>(TipoEnvio);
}

// The coupon's row is read once, before the server is asked, and `situacao` stays that first
// reading throughout, even after the row is changed further down. The server's state is tested in
// order: authorised, cancelled, pending, any other known state, and last no state at all, the only
// case that reaches EnviarNFCe.
bool TNFCeNativo::ReenviarNFCe(double idCupom, QTextEdit* mmFita,
                               const TFormaEmissao& FormaEmissaoSelecionada,
                               const std::string& UserName, TTipoEnvioNFCe TipoEnvio,
                               int docPendente) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT SITUACAO, CHAVE_ACESSO, NUMERO_CUPOM, CRIACAO_USER, TIPO_EMISSAO_NFCE, "
      "SITUACAO_CUPOM_IGNORADO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = :P_ID_CUPOM");
  q.ParamByName("P_ID_CUPOM").SetAsFloat(idCupom);
  q.Open();
  const std::string chave =
      q.IsEmpty() ? "" : edoc::Trim(Texto(q.FieldByName("CHAVE_ACESSO").Value()));
  // Without a row or a key there is nothing to ask the server about, so the method ends here
  // without sending.
  if (chave.empty()) return false;
  const std::string situacao = Texto(q.FieldByName("SITUACAO").Value());
  TRetornoManager r;
  try {
    r = consultarNFCeChave(chave, TipoEnvio, idCupom);
  } catch (const std::exception& e) {
    // The server tells a key it does not have by this exception.
    if (!edoc::Contem(e.what(), "HandleNotFoundException")) throw;
    // r.situacao stays as constructed, so the flow passes the state tests and goes on to the send.
    // Other exceptions leave the method before the coupon is touched.
    r.id_documento = idCupom;
  }
  if (r.situacao == "A") {
    // A coupon already authorised on both sides returns true with no write and no log line.
    if (situacao != "A") {
      Log("O Cupom está AUTORIZADO na SEFAZ e no sistema não. Será feita a atualização da "
          "situação no sistema.",
          mmFita, idCupom);
      Autoriza(r);
      Log("Atualização realizada!", mmFita, idCupom);
      Log(r.descricaoRetorno, mmFita, idCupom);
    }
    return true;
  }
  if (r.situacao == "C") {
    Log("O Cupom está CANCELADO na SEFAZ e no sistema não. Será feita a atualização da situação "
        "no sistema.",
        mmFita, idCupom);
    if (situacao != "C") {
      // The cancellation date given by the server is preferred; the current date from
      // fDataServidor stands in only when the answer has none.
      const std::string data =
          r.dataCancelamento.empty()
              ? FormatDateTime("dd/mm/yyyy hh:nn:ss", edoc::fDataServidor(conn_))
              : r.dataCancelamento;
      edoc::registrarCancelamentoCupom(conn_, data, "Cancelamento da NFCe", UserName, idCupom);
      conn_.Commit();
      Log("Atualização realizada!", mmFita, idCupom);
      Log(r.descricaoRetorno, mmFita, idCupom);
    }
    return false;
  }
  if (r.situacao == "RECEBIDA" || r.situacao == "ENVIADA" || r.situacao == "REGISTRADA" ||
      r.situacao == "P") {
    // The answer of ResolverNFCe is used only to look for a rejection, and only for docPendente 1.
    // The key is then queried again, because the outcome, the log and the result must rest on the
    // state after the resolution, not on the first answer.
    const std::string resposta = ResolverNFCe(idCupom, chave, mmFita, TipoEnvio);
    if (docPendente == 1) TratarRejeicaoManagerNFCe(resposta, idCupom);
    r = consultarNFCeChave(chave, TipoEnvio, idCupom);
    tratarRetornoNFCe(r, mmFita, TipoEnvio);
    Log(r.descricaoRetorno, mmFita, idCupom);
    return r.situacao == "A";
  }
  // The server knows the key, so the coupon is not sent again. The result is decided by the
  // description of a new query, upper-cased so that "Exception" in any case counts as a failure.
  if (!r.situacao.empty()) {
    r = consultarNFCeChave(chave, TipoEnvio, idCupom);
    Log(r.descricaoRetorno, mmFita, idCupom);
    return !edoc::Contem(edoc::Maiusculas(r.descricaoRetorno), "EXCEPTION");
  }
  // From here on the server has no state for the key. A coupon left in processing goes back to "D"
  // before the send.
  if (situacao == "P")
    Situacao(idCupom, "D", "Problemas ao setar a situação da NFCe para Digitação\r");
  // Reads the query opened at the top, which must therefore still be open. A coupon in state "I"
  // whose SITUACAO_CUPOM_IGNORADO is "N" is marked as not transmitted instead of being sent.
  if (Texto(q.FieldByName("SITUACAO_CUPOM_IGNORADO").Value()) == "N" && situacao == "I") {
    edoc::marcarCupomNaoTransmitido(conn_, idCupom);
    Log("Documento Não encontrado. Cupom foi ANULADA", mmFita, idCupom);
    return false;
  }
  return EnviarNFCe(idCupom, mmFita, FormaEmissaoSelecionada, TipoEnvio);
}

void TNFCeNativo::TratarRejeicaoManagerNFCe(const std::string& retorno, double idCupom) {
  // Both the answer and the exception name are upper-cased, so the match ignores case. Any other
  // rejection leaves the coupon unchanged.
  const std::string texto = edoc::Maiusculas(retorno);
  if (!edoc::Contem(texto, "DATA-HORA DE EMISSAO ATRASADA") &&
      !edoc::Contem(texto, edoc::Maiusculas("EspdManNFCeStandByException")))
    return;
  // The condition on the mark's present value makes a second call change nothing.
  conn_.ExecSQL(
      "UPDATE KAPRO_PDV.CUPOM SET RESOLVER_CONTINGENCIA_OFFLINE = 0 WHERE "
      "RESOLVER_CONTINGENCIA_OFFLINE = 1 AND ID_CUPOM = :ID",
      {Variant(idCupom)});
  conn_.Commit();
}

bool TNFCeNativo::ReenviarCFe(double idCupom, QTextEdit* mmFita,
                              const TFormaEmissao& FormaEmissaoSelecionada, const std::string&,
                              TTipoEnvioNFCe) {
  const std::string situacao = Texto(conn_.SelectValue(
      "SELECT SITUACAO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = :ID", {Variant(idCupom)}));
  TRetornoManager r;
  // A record not found leaves r as constructed and the flow goes on to the send. Another standard
  // exception is raised again as Exception with the same text, which ends the re-send before the
  // coupon's state changes.
  try {
    TSAT sat(conn_, idCupom, tipoConexao_);
    r = sat.ConsultarCFeSAT();
  } catch (const TRegistroNaoEncontrado&) {
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
  // The device already has the coupon, authorised or cancelled, so true here means that no send is
  // needed.
  if (r.situacao == "A" || r.situacao == "C") {
    Log("Atualização realizada!", mmFita, idCupom);
    Log(r.descricaoRetorno, mmFita, idCupom);
    return true;
  }
  if (situacao == "P")
    Situacao(idCupom, "D", "Problemas ao setar a situação da NFCe para Digitação\r");
  // A virtual call that receives r by reference: an override leaves the device's new state in it,
  // and the result is read from there. With the empty body of this class r keeps the earlier
  // state, which is not "A" at this point, so the result is false.
  EnviarCFeSAT(idCupom, mmFita, FormaEmissaoSelecionada, TTipoEnvioNFCe::TeCFE, r);
  return r.situacao == "A";
}

void TNFCeNativo::EnviarCFeSAT(double, QTextEdit*, const TFormaEmissao&, TTipoEnvioNFCe,
                               TRetornoManager&) {}

void TNFCeNativo::CancelarCFe(double id_Cupom, const std::string& chave_Acesso,
                              const std::string& Justificativa, QTextEdit* mmFita,
                              const std::string& UserName, TTipoEnvioNFCe) {
  Log(kTracos, mmFita, id_Cupom);
  Log("Cancelando CFe...", mmFita, id_Cupom);
  // The log commits: its lines of the outcome are written once the transaction has ended.
  std::string erro, recusa;
  bool cancelado = false, falhou = false;
  try {
    // The SAT client and the state check come before the transaction is opened, so the early
    // return below leaves none open and may log.
    TSAT sat(conn_, id_Cupom, tipoConexao_);
    const std::string situacao = Texto(conn_.SelectValue(
        "SELECT SITUACAO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = :ID", {Variant(id_Cupom)}));
    if (situacao != "A") {
      Dialogo("Atenção! Somente é permitido cancelar um CFe-SAT na situação \"Autorizada\"!",
              ui::MsgDlgType::Warning);
      Log(kTracos, mmFita, id_Cupom);
      return;
    }
    db::Transaction t(conn_);
    // The exception is caught below and becomes the dialog and the red log line; the device has
    // not been asked yet.
    if (edoc::caixaFechadoCupom(conn_, id_Cupom))
      throw Exception("Fechamento de caixa já realizado.");
    // The mark is written before the device is asked, so a database failure here skips the
    // device's cancellation. The commit waits for the device's "C", so a refusal does not commit
    // the mark. The user's justification goes into the mark, while the device gets a fixed text.
    edoc::registrarCancelamentoCupom(
        conn_, FormatDateTime("dd/mm/yyyy hh:nn:ss", edoc::fDataServidor(conn_)), Justificativa,
        UserName, id_Cupom);
    const TRetornoManager r = sat.CancelarCFESAT(chave_Acesso, "Cancelamento da CFe.");
    if (r.situacao == "C") {
      t.Commit();
      cancelado = true;
    } else {
      recusa = r.descricaoRetorno;
    }
  } catch (const std::exception& e) {
    erro = e.what();
    falhou = true;
  }
  // The flag, not the text, tells a failure from a refusal, since an exception may carry an empty
  // message.
  if (falhou) {
    Dialogo("Ocorreu um erro durante o cancelamento do Cupom! " + erro, ui::MsgDlgType::Error);
    Log("   " + erro, mmFita, id_Cupom, kVermelho, true);
  } else if (cancelado) {
    Log("   Evento Registrado e Vinculado a CFe!", mmFita, id_Cupom, kVerde, true);
  } else {
    Log("   " + recusa, mmFita, id_Cupom, kVermelho, true);
  }
  Log(kTracos, mmFita, id_Cupom);
}

bool TNFCeNativo::verificarManagerAtivoNFCe() {
  // The server counts as active when its answer to the mode request has no "EXCEPTION" in it; an
  // error thrown by the request itself goes to the caller.
  return !edoc::Contem(edoc::Maiusculas(cliente_.Get("/ManagerAPIWeb/nfce/modo")), "EXCEPTION");
}

std::string TNFCeNativo::ConsultaFormaEmissaoNFCE() {
  return cliente_.Get("/ManagerAPIWeb/nfce/modo?GetConfig=1");
}

std::string TNFCeNativo::ConsultaFormaEmissaoNFE() {
  return cliente_.Get("/ManagerAPIWeb/nfe/modo?GetConfig=1");
}

void TNFCeNativo::SetarModoManagerNFCe(const std::string& modo) {
  try {
    // The server has its own names for the modes: "5" is sent as "FSDA" and "9" as "10", so code
    // "9" requests "modo?modo=10".
    const std::string valor = modo == "1" ? "1" : modo == "5" ? "FSDA" : modo == "9" ? "10" : "";
    cliente_.Get("/ManagerAPIWeb/nfce/modo?modo=" + net::FormEncode(valor));
  } catch (const std::exception& e) {
    Dialogo(std::string("Problemas ao alterar Modo!\r") + e.what(), ui::MsgDlgType::Error);
  }
}

void TNFCeNativo::AlterarModoNFeParametros(const std::string& modo) {
  // An empty mode makes no request and shows no dialog.
  if (modo.empty()) return;
  try {
    cliente_.Get("/ManagerAPIWeb/nfe/modo?Modo=" +
                 net::FormEncode(modo == "FS-DA" ? "FSDA" : modo));
    // Only the request uses the "FSDA" spelling; the dialog repeats the caller's text. "Normal" in
    // any case is announced without the word for contingency.
    Dialogo(edoc::Maiusculas(modo) != "NORMAL"
                ? "Modo de Emissão alterado com sucesso para Contingência " + modo + "\r"
                : "Modo de Emissão alterado com sucesso para " + modo,
            ui::MsgDlgType::Information);
  } catch (const std::exception& e) {
    Dialogo(std::string("Problemas ao alterar Modo!\r") + e.what(), ui::MsgDlgType::Error);
  }
}

TStatusNFCe TNFCeNativo::ConsultarStatusNFe(QTextEdit* mmFita) {
  const std::string resposta = RespostaStatusNFe(mmFita);
  // An empty answer gives a status with its default values instead of being parsed.
  return resposta.empty() ? TStatusNFCe{} : ValidarStatusNFeParametros(resposta);
}

std::string TNFCeNativo::ConsultarStatusNFeParametros() {
  return RespostaStatusNFe(nullptr);
}

// Works by cutting: each Apos drops what has been read, so the marks must come in the order
// AMBIENTE, MODOATUAL, SCAN, NORMAL. From "AMBIENTE=Homologacao|MODOATUAL=FSDA|SCAN=..." it reads
// "Homologacao", then "FSDA", which gives mode 1. A missing mark empties the rest, and so the
// fields after it.
TStatusNFCe TNFCeNativo::ValidarStatusNFeParametros(const std::string& retorno) {
  std::string s = edoc::Trim(SubstituiTexto(retorno, "\r\n", " "));
  TStatusNFCe status;
  s = Apos(s, "AMBIENTE=");
  status.Ambiente = Limpa(s, "MODOATUAL");
  s = Apos(s, "MODOATUAL=");
  const std::string modo = Limpa(s, "SCAN=");
  // The names are compared in exact case; one that is not listed leaves Modo at its default.
  if (modo == "Normal")
    status.Modo = 0;
  else if (modo == "FSDA" || modo == "FS")
    status.Modo = 1;
  else if (modo == "DPEC")
    status.Modo = 2;
  else if (modo == "SCAN")
    status.Modo = 3;
  else if (modo == "SVCAN" || modo == "EPEC")
    status.Modo = 4;
  else if (modo == "SVCRS")
    status.Modo = 5;
  s = Apos(s, "SCAN=", 12);
  status.SitScan = Limpa(s, "NORMAL=");
  s = Apos(s, "NORMAL=", 12);
  status.SitSefaz = Limpa(s, "[Estatística]");
  return status;
}

void TNFCeNativo::AtualizarTipoEmissaoPDVs(const std::string& TipoEmissao, TTipoConexao,
                                           double Codigo_Empresa,
                                           const std::string& Motivo_Contingencia,
                                           TDateTime Data_Contingencia) {
  // The date travels as text, so the format of FormatDateTime and the TO_DATE mask must stay in
  // step; "nn" is minutes there, as "mm" is the month. A date of zero or less is stored as null,
  // which clears the contingency date.
  conn_.ExecSQL(
      "UPDATE KAPRO_PDV.PDV SET TIPO_EMISSAO = :TIPO, CONTINGENCIA_DATA = TO_DATE(:DATA, "
      "'DD/MM/YYYY HH24:MI:SS'), CONTINGENCIA_MOTIVO = :MOTIVO WHERE CODIGO_EMPRESA = :EMPRESA "
      "AND ATIVO = 1",
      {Variant(TipoEmissao),
       Data_Contingencia.Value <= 0
           ? Variant()
           : Variant(FormatDateTime("dd/mm/yyyy hh:nn:ss", Data_Contingencia)),
       Variant(Motivo_Contingencia), Variant(Codigo_Empresa)});
  conn_.Commit();
}

void TNFCeNativo::InserirLogTipoEmissao(double SequencialPDV, double TipoEmissao, double IdUsuario,
                                        double CodigoEmpresa, const std::string& Motivo,
                                        const std::string& Usuario,
                                        const std::string& ContingenciaForma, TTipoConexao) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT SEQUENCIAL_PDV, NVL(CONTINGENCIA_DATA, SYSDATE) DATA FROM KAPRO_PDV.PDV WHERE "
      "ATIVO = 1 AND MODO_INTEGRACAO = 'ONLINE' AND CODIGO_EMPRESA = :EMPRESA ORDER BY "
      "SEQUENCIAL_PDV");
  q.ParamByName("EMPRESA").SetAsFloat(CodigoEmpresa);
  q.Open();
  // Cut to 256 characters, not bytes, so an accented letter is not split.
  const std::string outro = Primeiros(
      "Tipo Emissão Alterado pelo PDV:  " + FloatToStr(SequencialPDV) + " Motivo: " + Motivo, 256);
  for (q.First(); !q.Eof(); q.Next()) {
    const double pdv = q.FieldByName("SEQUENCIAL_PDV").Value().AsFloat();
    conn_.ExecSQL(
        "INSERT INTO KAPRO_PDV.PDV_LOG_TIPO_EMISSAO (ID_PDV_LOG_TIPO_EMISSAO, SEQUENCIAL_PDV, "
        "DATA, MOTIVO, TIPO_EMISSAO, USUARIO, ID_USUARIO, CONTINGENCIA_FORMA) VALUES (:ID, :PDV, "
        ":DATA, :MOTIVO, :TIPO, :USUARIO, :ID_USUARIO, :FORMA)",
        {Variant(ProximoSequencial(conn_, "KAPRO_PDV.SQ_PDV_LOG_TIPO_EMISSAO")), Variant(pdv),
         q.FieldByName("DATA").Value(), Variant(pdv == SequencialPDV ? Motivo : outro),
         Variant(TipoEmissao), Variant(Usuario), Variant(IdUsuario), Variant(ContingenciaForma)});
  }
  // One commit after the loop, so an insert that throws leaves before any row of this call is
  // committed here.
  conn_.Commit();
}

}  // namespace kapro
