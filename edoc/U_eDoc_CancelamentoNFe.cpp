// The NF-e cancellation of the server-mode manager: the checks of the selection, the request to
// the e-document server and the cancelled note's rows.
#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocObservacao.h"
#include "edoc/cancelamento_edoc.h"
#include "edoc/dialogos_edoc.h"
#include "edoc/grava_edoc.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/db/helpers.h"
#include "framework/reports/planilha.h"
#include "freight/integracao_safetrace.h"
#include "freight/viagem_ravex_soap.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "prints/certificates/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

namespace kapro {

namespace {

// The cancellation's failure: told, then raised with its own text.
[[noreturn]] void FalhaNoCancelamento(const std::exception& e) {
  // The box only points to the progress log. The text itself gets there when btnCancelaClick
  // catches the exception raised below and logs it in red.
  edoc::Erro(
      "Ocorreu um erro durante o cancelamento da NFe.\rVerifique a mensagem destacada em "
      "vermelho no campo \"Progresso\" !");
  throw Exception(e.what());
}

}  // namespace

using edoc::Trim;

using edoc::Aviso;
using edoc::Confirma;
using edoc::Erro;
using edoc::Texto;

// Runs the whole click: permission, selection checks, confirmation, then the cancellation with the
// buttons disabled. Failures of gerenciaCancelamento are caught here and not passed on, so the
// last line enables the buttons again after success and failure alike.
void TF_eDoc::btnCancelaClick() {
  if (mdfeVisivel()) return comandoMDFe('C');
  if (!eventoPermitido("o Cancelamento do Documento Fiscal")) return;
  data::Query& q = selecionarNFe();
  try {
    verificaSelecaoCancelamento(q);
  } catch (const EAbort&) {
    // The check has already shown its reason, so its abort ends the click silently, before the log
    // is cleared or a button disabled.
    return;
  }
  if (!Confirma("Deseja realmente Cancelar esta(s) NFe(s)?")) return;
  LimpaLog();
  // Cleared on each click because gerenciaCancelamento goes on only if the flag is true after its
  // dialog; a true left by an earlier cancellation would pass for a new confirmation.
  cancelamento_.cancelamento_nota = false;
  habilitaBotoes(false, false);
  try {
    gerenciaCancelamento(q);
    if (cancelamento_.cancelamento_nota && PageControl1->ActivePage() == TabSheetNFe)
      GroupCancelamento->setVisible(true);
  } catch (const std::exception& e) {
    // An exception on one note ends the loop over the selection: later notes are not attempted,
    // and gerenciaCancelamento never reaches its own restaurarSelecao, so it is done here.
    restaurarSelecao(q);
    exibirLog(e.what(), kCorVermelho);
  }
  habilitaBotoes(true, false);
}

// Walks the selection once, gathering what the later checks need, then rejects on the first rule
// broken. Each rejection shows its message before Abort, so a normal return means all rules
// passed. It also leaves tipoNotaCancelamento set for the dialog that gerenciaCancelamento opens.
void TF_eDoc::verificaSelecaoCancelamento(data::Query& q) {
  tipoNotaCancelamento = "0";
  std::string lista;
  int linhas = 0, scan = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    if (VerificaBO(edoc::IdNotaFiscal(q))) {
      ui::MessageDlg("Nota fiscal [" +
                         FormatFloat("00000000", q.FieldByName("NUMERO_DOCUMENTO").AsFloat()) +
                         "] \rcontem Ocorrencia de Devolução não podendo ser cancelada!",
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      q.First();
      Abort();
    }
    // Gathers the numbers of notes that are not authorized, so one message names them together:
    // notes 10 (A), 11 (C) and 12 (P) give "11,12".
    if (Texto(q.FieldByName("SITUACAO")) != "A")
      lista += (lista.empty() ? "" : ",") + Texto(q.FieldByName("NUMERO_DOCUMENTO"));
    // A single row of type 1 decides for the whole selection; later rows of another type do not
    // set it back to "0".
    if (Texto(q.FieldByName("TIPO_DOCUMENTO")) == "1") tipoNotaCancelamento = "1";
    ++linhas;
    if (q.FieldByName("FORMA_EMISSAO").AsFloat() == 3) ++scan;
  }
  q.First();
  if (!lista.empty()) {
    Aviso("Não é permitido o cancelamento da(s) nota(s) " + lista +
          " pois somente é permitido o cancelamento de notas fiscais Autorizadas! ");
    Abort();
  }
  // An empty selection passes the check above, since no row added a number to the list, and is
  // caught here by the row count.
  if (linhas == 0) {
    Aviso("Atenção! Selecione uma nota para prosseguir! ");
    Abort();
  }
  // One note issued in form 3 is enough to require that form as the current one. The reverse is
  // not checked: form 3 with no such note selected goes through.
  if (scan > 0 && formaEmissaoNFe().codigo != 3) {
    Aviso(
        "Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe NFe "
        "selecionada transmitida em Contigência SCAN ");
    Abort();
  }
  if (V_ValidaSigSifApuracaoFechamentoAbate) {
    Aviso(
        "Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de "
        "Abate SIGSIF. Caso seja necessário reabra a apuração.!");
    Abort();
  }
  if (V_ExistGuiaRecolhimento) {
    Aviso(
        "Atenção! Operação não permitida, Nota(s) de Entrada de Acerto selecionada(s) "
        "possui(em) Guia(s) de Recolhimento de ICMS vinculada(s). Deverá excluir todas as Guia "
        "Recolhimento ICMS Antes de prosseguir com o cancelamento.");
    Abort();
  }
}

// Asks once for the cancellation data, then applies it to each selected note. The answers travel
// in cancelamento_, which the cancel methods read, so the dialog must finish before the loop
// starts.
void TF_eDoc::gerenciaCancelamento(data::Query& q, int imprime) {
  configurarManager();
  // The dialog lives while the notes are cancelled: their rows keep its per-note answers.
  TF_eDocCancelamento dialogo(*this, Q_NFeSelecionada, this);
  dialogo.imprime = imprime;
  dialogo.MemoJustificativaCancelamento->SetText("");
  dialogo.validaReimpressao(tipoNotaCancelamento);
  dialogo.ShowModal();
  cancelamento_.variosDocumentosComLeitor = dialogo.vVariosDocumentosComLeitor;
  // The modal result is not used: the flag alone tells whether to go on, and while it is false no
  // note is touched.
  if (!cancelamento_.cancelamento_nota) return;
  // Read once before the loop, so all notes of a run take the same route, printed or electronic.
  const bool papel = SoImpressao();
  for (q.First(); !q.Eof(); q.Next()) {
    if (papel) {
      cancelarNotaImpressa(edoc::IdNotaFiscal(q));
    } else {
      cancelarNFe(Texto(q.FieldByName("CHAVE_ACESSO")), edoc::IdNotaFiscal(q));
      CancelaFaturamentoSupplier(static_cast<double>(edoc::IdNotaFiscal(q)));
    }
  }
  restaurarSelecao(q);
  // Runs once for the batch, after the last note; an exception out of the loop skips it.
  frete::ravex_soap::CancelaViagensLoteRavex(
      conn_, EmpresaDaLista(),
      [this](const std::string& texto, unsigned cor) { exibirLog(texto, static_cast<int>(cor)); });
}

// Both refusals here warn and return instead of throwing, so the loop in gerenciaCancelamento
// moves on to the next note.
void TF_eDoc::cancelarNFe(const std::string& chave, int64_t id) {
  // The checks of every manager; the cancellation itself is the transport's.
  const Variant situacao = conn_.SelectValue(
      "SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID", {Variant(id)});
  // The situation comes from the database again, because the row checked at the start of the click
  // may have changed while the dialog was open or earlier notes were processed.
  if (situacao.IsNullOrEmpty() || situacao.AsString() != "A") {
    Aviso(
        "Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação "
        "\"Autorizada\"!");
    return;
  }
  // A note of a manifest still alive (neither in typing nor cancelled) stays as it is.
  const Variant manifesto = conn_.SelectValue(
      "SELECT KAPRO_NFE.DESCRICAO_SITUACAO(M.SITUACAO_MDFE) FROM KAPRO_MAT.NOTA_SAIDA S "
      "JOIN KAPRO_FIS.MDFE M ON M.ID_MDFE = S.ID_MDFE WHERE S.ID_NOTA_FISCAL = :ID "
      "AND NVL(M.SITUACAO_MDFE, 'D') NOT IN ('D', 'C')",
      {Variant(id)});
  // The query returns a row only for a manifest that blocks. NVL counts a missing situation as
  // 'D', so such a manifest does not block, nor does a note without a manifest.
  if (!manifesto.IsNullOrEmpty()) {
    Aviso(
        "Atenção! A Nota Fiscal não poderá ser cancelada pois está ligada a um MDFe que está com "
        "a situação \"" +
        manifesto.AsString() + "\"!");
    return;
  }
  if (abaNFSeAtiva()) return cancelarNFSeAutorizada(id);
  cancelarNFeAutorizada(chave, id);
}

// A service invoice is cancelled at the server by its RPS; its situation is the resolve's, from
// the server's consult.
void TF_eDoc::cancelarNFSeAutorizada(int64_t id) {
  setarSituacaoNFeProcessamento(id);
  // The flag is read again after the note is set to processing; if it is false, the method ends
  // without calling the server.
  if (!cancelamento_.cancelamento_nota) return;
  try {
    exibirLog("Configurando Cancelamento...", kCorPreto);
    const std::string data = dataCancelamentoNFe(id);
    data::Query rps(&conn_);
    rps.SQL.SetText(
        "SELECT NUMERO_DOCUMENTO, SERIE FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID");
    rps.ParamByName("ID").SetValue(Variant(id));
    rps.Open();
    edoc::cancelarSemTransacaoAberta(
        conn_, [&] { cancelarNFeBancoNaData(id, data); },
        [&] {
          exibirLog("Carregando dados Cancelamento...", kCorPreto);
          const std::string resposta =
              cliente_.Post("/ManagerAPIWeb/nfse/cancela",
                            {{"NomeCidade", Texto(Q_Parametros.FieldByName("CIDADE"))},
                             {"SerieRPS", Texto(rps.FieldByName("SERIE"))},
                             {"NumRPS", Texto(rps.FieldByName("NUMERO_DOCUMENTO"))},
                             {"IDIntegracao", std::to_string(id)},
                             {"CNPJ", cliente_.Cnpj()},
                             {"Grupo", Texto(Q_Parametros.FieldByName("EDOC_GRUPO"))}});
          exibirLog("Recebendo Retorno...", kCorPreto);
          edoc::validaException(resposta, cliente_.Delimitador());
          // Unlike the NF-e route, no consult follows: an answer that raises nothing counts as
          // done. As this step returns only true or throws, the overall result is not examined,
          // and the empty last step stores no XML or protocol.
          return true;
        },
        [] {});
    mensagemRetorno = "Cancelamento de NFSe feito com sucesso!";
    exibirLog("", kCorVerde);
    exibirLog(mensagemRetorno, kCorVerde);
  } catch (const std::exception& e) {
    FalhaNoCancelamento(e);
  }
}

// Three steps share data, r and xml by reference: the database cancellation, the server request
// with its consult, and the final write of XML, protocol and date. They are declared outside the
// steps because the last one, and the refusal handling after it, need what the second one found.
void TF_eDoc::cancelarNFeAutorizada(const std::string& chave, int64_t id) {
  setarSituacaoNFeProcessamento(id);
  if (!cancelamento_.cancelamento_nota) return;
  try {
    exibirLog("Configurando Cancelamento...", kCorPreto);
    // Tried at the note's stored date; written at the authority's once confirmed.
    std::string data = dataCancelamentoNFe(id);
    TRetornoManager r;
    std::string xml;
    const bool cancelada = edoc::cancelarSemTransacaoAberta(
        conn_, [&] { cancelarNFeBancoNaData(id, data); },
        [&] {
          exibirLog("Carregando dados Cancelamento...", kCorPreto);
          const std::string resposta =
              cliente_.Post("/ManagerAPIWeb/nfe/cancela",
                            {{"ChaveNota", chave},
                             {"Justificativa", cancelamento_.justificativa},
                             {"CNPJ", cliente_.Cnpj()},
                             {"Grupo", Texto(Q_Parametros.FieldByName("EDOC_GRUPO"))}});
          exibirLog("Recebendo Retorno...", kCorPreto);
          edoc::validaException(resposta, cliente_.Delimitador());
          const std::vector<std::string> campos = edoc::Campos(resposta, cliente_.Delimitador());
          mensagemRetorno.clear();
          // The message starts at the third field. Delimiters that were part of it split it too,
          // so they are put back: fields a, b, c, d with delimiter "|" give "c|d".
          for (size_t i = 2; i < campos.size(); ++i)
            mensagemRetorno += (i > 2 ? cliente_.Delimitador() : "") + campos[i];
          consultarNFe(chave, r, id);
          // An accepted request is not proof of cancellation; only a consulted situation of "C"
          // is. Anything else returns false and ends in cancelamentoNFeRecusado, with the server's
          // message as the reason.
          if (r.situacao != "C") return false;
          // The first step holds data by reference, so a run of it after this line uses the
          // authority's date.
          if (!r.dataCancelamento.empty()) data = r.dataCancelamento;
          xml = obterXmlCancelamentoNFe(chave);
          return true;
        },
        [&] { gravarNFeCancelada(id, xml, r.protocoloCancelamento, r.dataCancelamento); });
    if (!cancelada) {
      cancelamentoNFeRecusado(id, r.situacao, mensagemRetorno);
      return;
    }
    exibirLog("", kCorVerde);
    exibirLog(mensagemRetorno, kCorVerde);
  } catch (const std::exception& e) {
    FalhaNoCancelamento(e);
  }
}

void TF_eDoc::cancelarNFeBanco(int64_t id, TDateTime data) {
  const Variant guardada = conn_.SelectValue(
      "SELECT JUSTIFICATIVA_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
      {Variant(id)});
  // A blank justification falls back to the one stored on the note, then to a fixed text. The
  // result stays in cancelamento_.justificativa, the field the server request also sends.
  if (Trim(cancelamento_.justificativa).empty())
    cancelamento_.justificativa =
        guardada.IsNullOrEmpty() ? "Erro na Digitação da Nota Fiscal" : guardada.AsString();
  // The note's own reception and destination when the dialog asked them per note, else the
  // dialog's; none when both are below 1.
  const bool daLinha = Q_NFeSelecionada.Active() && !Q_NFeSelecionada.IsEmpty() &&
                       edoc::IdNotaFiscal(Q_NFeSelecionada) == id;
  // The row counts only when the grid stands on this very note. With the per-note flag set, dialog
  // 0 and row 7 give 7; with it clear, dialog 5 and row 7 give 5; 0 and 0 give null.
  const auto valor = [&](int dialogo, const char* campo) {
    const double linha = daLinha && !Q_NFeSelecionada.FieldByName(campo).IsNull()
                             ? Q_NFeSelecionada.FieldByName(campo).AsFloat()
                             : 0;
    if (dialogo < 1 && linha < 1) return Variant::Null();
    return cancelamento_.variosDocumentosComLeitor ? Variant(linha) : Variant(dialogo);
  };
  try {
    conn_.ExecSQL(
        "BEGIN KAPRO.PKG_KAPRO.SET_USUARIO(USER); "
        "KAPRO_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE(:ID, :REIMPRIME, :JUSTIFICATIVA, "
        ":DATA, :MOTIVO, :RECEPCAO, :DESTINO); END;",
        {Variant(id), Variant(cancelamento_.reimprime), Variant(cancelamento_.justificativa),
         Variant(data), Variant(cancelamento_.motivo),
         valor(cancelamento_.id_recepcao_produto, "ID_RECEPCAO_PRODUTO"),
         valor(cancelamento_.sequencial_pedido_destino, "SEQUENCIAL_PEDIDO_DESTINO")});
  } catch (const std::exception& e) {
    throw Exception(TraduzMensagemErro(conn_, e.what()));
  }
}

// Records a cancellation without sending a request for it. The XML is fetched before the
// transaction opens, so the wait for the server holds no row locks, and both writes are committed
// together.
void TF_eDoc::setarSituacaoNFeCancelada(int64_t id, const std::string& chave,
                                        const std::string& protocolo, const std::string& data) {
  const std::string xml = obterXmlCancelamentoNFe(chave);
  db::Transaction t(conn_);
  cancelarNFeBancoNaData(id, data);
  gravarNFeCancelada(id, xml, protocolo, data);
  t.Commit();
}

// Gives the date as text in the same day-first format that gravarNFeCancelada hands to TO_DATE; a
// note without a cancellation date gets the database's current time.
std::string TF_eDoc::dataCancelamentoNFe(int64_t id) {
  return conn_
      .SelectValue(
          "SELECT TO_CHAR(NVL(DATA_CANCELAMENTO, SYSDATE), 'DD/MM/YYYY HH24:MI:SS') FROM "
          "KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
          {Variant(id)})
      .AsString();
}

void TF_eDoc::cancelarNFeBancoNaData(int64_t id, const std::string& data) {
  // An empty text means the authority gave no date, so the server's clock is used.
  cancelarNFeBanco(id, data.empty() ? DataServidor(conn_) : StrToDateTime(data));
}

void TF_eDoc::gravarNFeCancelada(int64_t id, const std::string& xml, const std::string& protocolo,
                                 const std::string& data) {
  // An empty date is bound as null, which TO_DATE turns into a null column value.
  conn_.ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET XML_CANCELAMENTO = :X, NUMERO_PROTOCOLO_CANCELAMENTO = :P, "
      "SITUACAO = 'C', DATA_CANCELAMENTO = TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS') "
      "WHERE ID_NOTA_FISCAL = :ID",
      {Variant(xml), Variant(protocolo), data.empty() ? Variant::Null() : Variant(data),
       Variant(id)});
}

std::string TF_eDoc::obterXmlCancelamentoNFe(const std::string& chave) {
  try {
    const std::string r = cliente_.Get(
        "/ManagerAPIWeb/nfe/consulta?limite=1&Campos=xmlcancdestinatario&Visao=TspdNFe&Filtro="
        "chave=" +
        chave);
    edoc::validaException(r, cliente_.Delimitador());
    // The first nine characters are not part of the XML, so an answer no longer than that holds
    // none.
    if (r.size() <= 9) return {};
    const std::string xml = r.substr(9);
    const size_t fim = xml.find("</procCancNFe>");
    // 14 is the length of the closing tag, so the cut keeps it and drops what follows: a tag found
    // at 500 leaves 514 characters. Without the tag the whole text is returned.
    return fim == std::string::npos ? xml : xml.substr(0, fim + 14);
  } catch (const std::exception&) {
    // A failed fetch yields an empty text instead of an error, so a cancellation already confirmed
    // can still be recorded without its XML.
    return {};
  }
}
}  // namespace kapro
