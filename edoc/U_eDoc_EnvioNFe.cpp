// The NF-e send, consult and resolve of the server-mode manager, the reclassification post of a
// billed load list and the situations the answers set.
#include <QApplication>
#include <cctype>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/duplicata_padrao.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocObservacao.h"
#include "edoc/aba_viagem.h"
#include "edoc/carta_frete.h"
#include "edoc/dialogos_edoc.h"
#include "edoc/envio_nfe.h"
#include "edoc/grava_edoc.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "freight/integracao_safetrace.h"
#include "freight/viagem_ravex_soap.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "prints/duplicatas/sql_duplicatas.h"

namespace kapro {

using edoc::Contem;
using edoc::Maiusculas;
using edoc::Trim;

using edoc::Aviso;
using edoc::Confirma;
using edoc::Erro;
using edoc::Texto;

namespace edoc {
namespace {
// The callback lives in a function-local static, so it is built on first use and is ready even
// when another file's static initializer installs one. It starts empty, and
// EnviaReclassificacaoWebhook tests for that before calling it. Returning a reference lets
// DefinePostReclassificacao replace the stored value.
PostReclassificacao& Reclassificacao() {
  static PostReclassificacao post;
  return post;
}
}  // namespace

// Installs a new callback and hands back the previous one, because the swap leaves the old value
// in the parameter. A caller can keep the result and pass it in again later to restore the former
// state; passing an empty function removes the callback.
PostReclassificacao DefinePostReclassificacao(PostReclassificacao post) {
  std::swap(Reclassificacao(), post);
  return post;
}
}  // namespace edoc

void TF_eDoc::EnviaReclassificacaoWebhook(const std::string& romaneio,
                                          const std::string& operacao) {
  // The load list's own rule is tested first, and the integration switch is looked up only when
  // that rule holds. When either says no, the method returns silently and the billing goes on
  // without a post.
  if (!verificaReclassificacaoRomaneio(ConverteValor(romaneio, 0)) ||
      !IntegracaoRecursoHabilitado(conn_, "QuorvaneWebhooks", "Reclassificacao"))
    return;
  try {
    // With no callback installed the answer becomes the "não está disponível" text. That is not
    // "OK", so it follows the same error path as a refusal by the service.
    const std::string resposta =
        edoc::Reclassificacao()
            ? edoc::Reclassificacao()(romaneio, operacao, "FAT", "N")
            : "O serviço de reclassificação ainda não está disponível neste sistema.";
    // Thrown inside the try on purpose of the flow: the catch below adds the prefix, so a refusal
    // "X" reaches the caller as "Erro ao comunicar com o WebHooks \nX", just like a failure of the
    // call itself.
    if (resposta != "OK") throw Exception(resposta);
  } catch (const std::exception& e) {
    throw Exception(std::string("Erro ao comunicar com o WebHooks \n") + e.what());
  }
}

double TF_eDoc::retornaEmpresaNota(double idNota) {
  const Variant empresa = conn_.SelectValue(
      "SELECT CODIGO_EMPRESA FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
      {Variant(idNota)});
  // A missing invoice and an invoice without a company both give 0, so callers must treat 0 as "no
  // company" rather than as a code.
  return empresa.IsNullOrEmpty() ? 0 : empresa.AsFloat();
}

void TF_eDoc::btnEnviaClick() {
  // While the MDF-e view is showing it takes over the whole click, and none of the NF-e or NFS-e
  // checks below run.
  if (mdfeVisivel()) return comandoMDFe('E');
  // The NFC-e flag blocks the button only on the NF-e tab; the other tabs can still send while it
  // is set.
  if (FIs_NFCe && PageControl1->ActivePage() == TabSheetNFe) {
    Aviso("Atenção! Operação não permitida. O envio de documento NFC-e deve ser feito pelo PDV!");
    return;
  }
  if (!eventoPermitido("o Envio do Documento Fiscal")) return;
  comBotoesDesabilitados([this] {
    if (abaNFSeAtiva())
      gerenciaEnvioNFSe(selecionarNFe());
    else
      gerenciaEnvioNFe(selecionarNFe());
  });
  // Runs once the buttons are enabled again. An exception that leaves the helper skips it, but
  // failures that gerenciaEnvioNFe has already caught and logged do not. Outside the load-list tab
  // the call does nothing.
  emailsAposEnvioRomaneio(selecionarNFe());
}

void TF_eDoc::btnResolveClick() {
  if (mdfeVisivel()) return comandoMDFe('R');
  if (FIs_NFCe && PageControl1->ActivePage() == TabSheetNFe) {
    Aviso("Atenção! Operação não permitida. Resolver documento NFC-e deve ser feito pelo PDV!");
    return;
  }
  if (!eventoPermitido("o Evento de Resolver")) return;
  comBotoesDesabilitados([this] {
    if (abaNFSeAtiva())
      gerenciaResolucaoNFSe(selecionarNFe());
    else
      resolverNFeFacade(selecionarNFe());
  });
}

// Gate shared by the send and resolve buttons, run before any button is disabled. The text in
// evento is only placed in the warning, so it must read well after "Não poder ser efetuado".
bool TF_eDoc::eventoPermitido(const std::string& evento) {
  try {
    verificaDataFaturamentoRomaneio();
  } catch (const EAbort&) {
    // The billing date check refuses by throwing EAbort, which becomes a plain false here. Other
    // exception types pass through to the caller.
    return false;
  }
  if (FSemControle) {
    Aviso("Atenção! \"Não poder ser efetuado " + evento + "\"! Processo sem Controle.");
    return false;
  }
  return true;
}

// Runs a command with the buttons disabled and enables them again on both ways out. This matters
// because atualizarNumeroNFe processes window events in the middle of a send, and a second click
// could otherwise start another command.
void TF_eDoc::comBotoesDesabilitados(const std::function<void()>& comando) {
  habilitaBotoes(false, false);
  try {
    comando();
  } catch (...) {
    habilitaBotoes(true, false);
    // Rethrows the original exception with its type kept, so callers can still tell one failure
    // from another.
    throw;
  }
  habilitaBotoes(true, false);
}

void TF_eDoc::gerenciaEnvioNFe(data::Query& q) {
  // Checked before the log is cleared, so a refused selection leaves the previous run's messages
  // on screen.
  if (!validaSelecaoNFe('E')) return;
  LimpaLog();
  try {
    configurarManager();
    // The financing and the card payments go with the load lists' invoices.
    const bool romaneio = abaRomaneioAtiva();
    // The tab is read once and kept, so the steps before and after the send agree.
    // Pre-authorisations and card payments are checked before the invoices go out; billing,
    // boletos and card capture follow only when the send returned without throwing.
    if (romaneio) {
      RevalidaPreAutorizacoesSupplier();
      consultarPagamentosCartao();
    }
    TRetornoManager r;
    enviarLoteNFe(q, r);
    if (romaneio) {
      EnviaFaturamentoSupplier();
      SolicitaBoletosSupplier();
      capturarTransacoesCartao();
    }
    exibirLog("", kCorPreto);
    gerenciarBoletosAposAutorizacao(q);
    imprimeValePallet(q);
    // The steps above can move the query's cursor, so the selection is put back before the
    // monitoring calls. The catch does the same, since any earlier step may have thrown.
    restaurarSelecao(q);
    enviarXmlSafeTrace();
    enviarViagensMonitoramento();
    validarIntegracaoMonitoramento();
  } catch (const std::exception& e) {
    restaurarSelecao(q);
    exibirLog("", kCorVermelho);
    // The error ends here and is not rethrown: the steps after the failing one are skipped, while
    // what the log already shows stays above the red message.
    exibirLog(e.what(), kCorVermelho);
  }
}

void TF_eDoc::BtnMonitoramentoClick() {
  // The enabled state is tested first, so the question is not asked while the button is disabled.
  if (!BtnMonitoramento->isEnabled() ||
      !Confirma("Confirma o envio do XML Viagem para Monitoramento?"))
    return;
  selecionarNFe();
  enviarViagensMonitoramento();
}

void TF_eDoc::enviarViagensMonitoramento() {
  frete::ravex_soap::EnviaViagensLoteRavex(
      conn_, EmpresaDaLista(),
      [this](const std::string& texto, unsigned cor) { exibirLog(texto, static_cast<int>(cor)); });
}

void TF_eDoc::enviarXmlSafeTrace() {
  frete::EnviaRomaneiosLoteSafeTrace(
      conn_, EmpresaDaLista(),
      [this](const std::string& texto, unsigned cor) { exibirLog(texto, static_cast<int>(cor)); });
}

// Applies to the purchase-order tab only. Types 0, 0 and 1 in one selection are refused because
// both kinds are present; 0 and 0, or 1 and 1, pass. Returns true when the send must stop, after
// telling the user.
bool TF_eDoc::recusaEntradaComDevolucao(data::Query& q) {
  if (PageControl1->ActivePage() != TabSheetOrdemCompra) return false;
  bool entrada = false, devolucao = false;
  for (q.First(); !q.Eof(); q.Next()) {
    const double tipo = q.FieldByName("TIPO_DOCUMENTO").AsFloat();
    entrada = entrada || tipo == 0;
    devolucao = devolucao || tipo == 1;
  }
  // The scan leaves the cursor past the last row, so it is rewound whether or not the selection is
  // accepted.
  q.First();
  if (!(entrada && devolucao)) return false;
  Erro("Por favor, selecione e envie primeiro a Nota de Entrada e depois a Nota de Devolução!");
  return true;
}

void TF_eDoc::enviarLoteNFe(data::Query& q, TRetornoManager& r) {
  if (recusaEntradaComDevolucao(q)) return;
  // Read once for the whole lot, so the code stored on the notes and the description passed with
  // the answers come from the same reading.
  const TFormaEmissao forma = formaEmissaoNFe();
  std::vector<int64_t> ids;
  // The ids are gathered up front because the steps below receive only an id and move the cursor
  // with Locate; sending while walking the query would lose its place.
  for (q.First(); !q.Eof(); q.Next()) ids.push_back(edoc::IdNotaFiscal(q));
  const auto naNota = [&q](int64_t id) { q.Locate("ID_NOTA_FISCAL", {Variant(id)}, {}); };
  edoc::PassosEnvioNFe passos;
  passos.Log = [this](const std::string& texto) { exibirLog(texto, kCorPreto); };
  passos.AntesDoTexto = [&](int64_t id) {
    naNota(id);
    // Only a note whose form is still 1 takes the form now in force. With code 3 in force, a note
    // at 1 is changed to 3, while a note at any other value keeps its own.
    if (q.FieldByName("FORMA_EMISSAO").AsFloat() == 1) setarFormaEmissaoNFe(id, forma.codigo);
    atualizarNumeroNFe(q);
  };
  passos.NoLote = [&](int64_t id) {
    naNota(id);
    exibirLog("NFe " + Texto(q.FieldByName("NUMERO_DOCUMENTO")) + " adicionado ao lote.",
              kCorPreto);
  };
  for (const edoc::RespostaNFe& resposta :
       edoc::EnviaLoteNFe(conn_, cliente_, ids, opcoesEnvio(), passos)) {
    // An empty line carries no answer to interpret, so that note's record is left alone and
    // nothing is shown for it.
    if (resposta.linha.empty()) continue;
    naNota(resposta.id);
    tratarRetornoDocumento(resposta.id, resposta.chave, r, false, forma.descricao, resposta.linha);
    // The true marks a lot send, which allows the EPEC branch of gerenciaResultadoNFe to discard
    // the note and send it again.
    gerenciaResultadoNFe(r, true);
    exibirResultadoNFe(r, "NFe");
  }
}

// Rereads number, series and key from the database and copies them into the rows held in memory,
// so the log and the screen show the stored values. When the note is no longer found, the rows
// stay as they are.
void TF_eDoc::atualizarNumeroNFe(data::Query& nota) {
  data::Query atual(&conn_);
  atual.SQL.SetText(
      "SELECT NUMERO_DOCUMENTO, SERIE, CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
      "ID_NOTA_FISCAL = :ID");
  atual.ParamByName("ID").SetValue(nota.FieldByName("ID_NOTA_FISCAL").Value());
  atual.Open();
  if (atual.IsEmpty()) return;
  const auto copia = [&atual](data::DataSet& destino) {
    destino.Edit();
    for (const char* campo : {"NUMERO_DOCUMENTO", "SERIE", "CHAVE_ACESSO"})
      destino.FieldByName(campo).SetValue(atual.FieldByName(campo).Value());
    destino.Post();
  };
  data::Query* lista = listaAtiva();
  // The visible list may be the very query passed in. Comparing addresses avoids writing the same
  // row twice and moving its cursor for nothing.
  if (lista && lista != &nota) {
    const int antes = lista->RecNo();
    if (lista->Locate("ID_NOTA_FISCAL", {nota.FieldByName("ID_NOTA_FISCAL").Value()}, {}))
      copia(*lista);
    // Locate may have moved the list, so the user's row is restored; a position of 0 or less means
    // there was no row to return to.
    if (antes > 0) lista->SetRecNo(antes);
  }
  copia(nota);
  // Lets the window repaint between notes of a long send. Pending user input is delivered as well,
  // which is why the buttons must stay disabled meanwhile.
  QApplication::processEvents();
}

void TF_eDoc::reenviarNFe(int64_t id, const std::string& chave, TRetornoManager& r) {
  exibirLog("Envio NFe...", kCorPreto);
  edoc::PassosEnvioNFe passos;
  passos.Log = [this](const std::string& texto) { exibirLog(texto, kCorPreto); };
  passos.Reenvio = true;
  // Taking front() requires at least one answer to come back for the single id passed.
  const edoc::RespostaNFe resposta =
      edoc::EnviaLoteNFe(conn_, cliente_, {id}, opcoesEnvio(), passos).front();
  tratarRetornoDocumento(id, chave, r, false, formaEmissaoNFe().descricao, resposta.linha);
  // The false stops a second EPEC answer from triggering another resend, so the chain from
  // gerenciaResultadoNFe to here and back ends after one round.
  gerenciaResultadoNFe(r, false);
  exibirResultadoNFe(r, "NFe");
}

// Supplies the screen's side of recording an answer: GravaRetornoNFe gets the actions and r, and
// these lambdas do the work that needs this object. The lot flag decides only whether an EPEC
// answer may be sent again.
void TF_eDoc::gerenciaResultadoNFe(TRetornoManager& r, bool lote) {
  edoc::AcoesRetornoNFe acoes;
  acoes.GravaXml = [this](const TRetornoManager& a) { gravarXmlNFe(a); };
  acoes.Descarta = [this](const std::string& chave) { descartarNFe(chave); };
  acoes.Cancelada = [this](const TRetornoManager& c) {
    setarSituacaoNFeCancelada(static_cast<int64_t>(c.id_documento), c.chaveAcesso,
                              c.protocoloCancelamento, c.dataCancelamento);
  };
  acoes.Processando = [this, lote](const TRetornoManager& p) {
    const auto id = static_cast<int64_t>(p.id_documento);
    // Only a note still in process: another desk may have stored its answer meanwhile.
    if (!edoc::SituacaoProcessamentoNFe(conn_, id, std::string("P"))) return;
    validarRegraTransportadora(id);
    if (p.EPEC && lote) {
      descartarNFe(p.chaveAcesso);
      // A separate result keeps the resend from overwriting the answer the caller is still going
      // to display.
      TRetornoManager outro;
      reenviarNFe(id, p.chaveAcesso, outro);
    }
  };
  // The id is copied when the lambda is built, so a later change to r cannot redirect the consult
  // to another note.
  acoes.Consulta = [this, id = static_cast<int64_t>(r.id_documento)](const std::string& chave) {
    TRetornoManager c;
    consultarNFe(chave, c, id);
    return c;
  };
  edoc::GravaRetornoNFe(conn_, r, acoes);
}

void TF_eDoc::exibirResultadoNFe(const TRetornoManager& r, const std::string& tipo) {
  const edoc::LinhaResultado linha = edoc::LinhaResultadoNFe(r, tipo);
  exibirLog(linha.Texto, linha.Cor);
}

void TF_eDoc::descartarNFe(const std::string& chave) {
  edoc::DescartaNFe(cliente_, chave);
}

void TF_eDoc::resolverNFeFacade(data::Query& notas) {
  LimpaLog();
  const int forma = formaEmissaoNFe().codigo;
  // Forms 1 and 3 may be resolved; any other leaves with a warning before the selection is
  // validated.
  if (forma != 1 && forma != 3) {
    Aviso("Atenção! Somente é possível utilizar o Resolve no modo Normal!");
    return;
  }
  if (!validaSelecaoNFe('R')) return;
  try {
    configurarManager();
    // There is no First() here, so the walk begins at the row the cursor is on when the method is
    // called.
    for (; !notas.Eof(); notas.Next()) {
      const std::string chave = Texto(notas.FieldByName("CHAVE_ACESSO"));
      if (!chave.empty()) {
        TRetornoManager r;
        resolverNFe(edoc::IdNotaFiscal(notas), chave, r);
      } else {
        exibirLog("Resolvendo NFe...", kCorPreto);
        // A note without a key has nothing to ask the server about, so it goes straight back to
        // typing.
        setarSituacaoNFeDigitacao(edoc::IdNotaFiscal(notas));
        exibirLog("NFe Resolvida!!", kCorPreto);
      }
      exibirLog("", kCorPreto);
    }
    SupplierPayAposResolver(notas);
    capturarTransacoesCartao();
    restaurarSelecao(notas);
  } catch (const std::exception& e) {
    restaurarSelecao(notas);
    exibirLog(e.what(), kCorVermelho);
  }
}

// Consults first and asks the server to resolve only when the situation is still open. Errors are
// logged here and not rethrown, so one failing note does not stop the loop in resolverNFeFacade.
void TF_eDoc::resolverNFe(int64_t id, const std::string& chave, TRetornoManager& r) {
  try {
    exibirLog("Consultando NFe ...", kCorPreto);
    consultarNFe(chave, r, id);
    const std::string s = r.situacao;
    // These are the situations without a final answer, the empty one included. Any other value
    // skips the resolve and is recorded as the consult returned it.
    if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "RECEBIDA") {
      exibirLog("Setando parâmetros ...", kCorPreto);
      exibirLog("Resolvendo NFe...", kCorPreto);
      try {
        const std::string resposta =
            cliente_.Post("/ManagerAPIWeb/nfe/resolve", {{"chaveNota", chave}});
        edoc::validaException(resposta, cliente_.Delimitador());
      } catch (const std::exception& e) {
        const std::string m = e.what();
        // When the server does not know the note, or the certificate has expired, the discard and
        // the reset to form 1 are skipped. The certificate text is compared in capitals so its
        // case does not matter; the exception name must match exactly.
        if (!Contem(m, "EspdManNFeHandleNotFoundException") &&
            !Contem(Maiusculas(m), "CERTIFICADO VENCIDO")) {
          descartarNFe(chave);
          setarFormaEmissaoNFe(id, 1);
        }
        // Done for every failed resolve, the two exempt messages included. The rethrow then goes
        // to the outer catch, so no result is recorded over this situation.
        setarSituacaoNFeDigitacao(id);
        throw;
      }
      tratarRetornoDocumento(id, chave, r, true, "", "");
    }
    exibirLog("Processando retorno...", kCorPreto);
    gerenciaResultadoNFe(r, true);
    exibirResultadoNFe(r, "NFe");
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
}

void TF_eDoc::consultarNFe(const std::string& chave, TRetornoManager& r, int64_t id) {
  // A key the server does not know gives a row without a situation: the resolve then asks the
  // server, which brings such a note back to typing.
  edoc::ConsultaNFe(cliente_, chave, id, r,
                    [this](const std::string& s) { return descricaoSituacaoNFe(s); });
}

// ---- Database writes ----

void TF_eDoc::setarSituacaoNFeProcessamento(int64_t id) {
  edoc::SituacaoProcessamentoNFe(conn_, id);
}

void TF_eDoc::setarSituacaoNFeDigitacao(int64_t id) {
  edoc::SituacaoDigitacaoNFe(conn_, id);
}

void TF_eDoc::setarFormaEmissaoNFe(int64_t id, int forma) {
  Grava(conn_, "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.SETARFORMAEMISSAO(:ID, :F, :J); END;",
        {Variant(id), Variant(forma),
         motivoContingencia().empty() ? Variant::Null() : Variant(motivoContingencia())},
        "Problemas ao setar a forma de Emissão para Contingência! ");
}

void TF_eDoc::validarRegraTransportadora(int64_t id) {
  Grava(conn_, "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.VALIDAREGRATRANSPORTADORA(:ID); END;",
        {Variant(id)}, "Problemas na Validação\r");
}

void TF_eDoc::gravarXmlNFe(const TRetornoManager& r) {
  edoc::GravaXmlNFe(conn_, cliente_, r);
}

// Refills the member on each call and returns a reference to it, so a later call changes what an
// earlier caller still holds. The environment comes from the label on screen.
const edoc::OpcoesTx2& TF_eDoc::opcoesEnvio() {
  // The first letter of an environment's name; "P" without one.
  const auto letra = [](const std::string& nome) {
    // "homologação" gives "H" and an empty name gives "P". The cast to unsigned char is required
    // because toupper is undefined for negative char values, which accented letters can produce.
    return nome.empty()
               ? std::string("P")
               : std::string(1,
                             static_cast<char>(std::toupper(static_cast<unsigned char>(nome[0]))));
  };
  const std::string ambiente = Trim(lblAmbiente->text().toStdString());
  opcoesTx2.Ambiente = letra(ambiente);
  // Without the status's environment, the payment group takes the one of the server's NFC-e
  // status.
  opcoesTx2.AmbientePagamento = ambiente.empty()
                                    ? letra(Trim(TNFCeNativo::ValidarStatusNFeParametros(
                                                     cliente_.Get("/ManagerAPIWeb/nfce/status"))
                                                     .Ambiente))
                                    : std::string();
  opcoesTx2.Log = [this](const std::string& texto) { exibirLog(texto, kCorPreto); };
  opcoesTx2.ImpressoraEdoc = impressoraLoteNFe();
  return opcoesTx2;
}

void TF_eDoc::montarTx2NFe(TNFe& fe) {
  try {
    edoc::montarTx2NFe(conn_, fe, opcoesEnvio());
  } catch (const edoc::ENFeVoltaDigitacao&) {
    // This exception type means the note must return to typing before anyone can correct it. It is
    // rethrown so the caller still learns that no text was built.
    setarSituacaoNFeDigitacao(fe.id_nota);
    throw;
  }
}

void TF_eDoc::gravarTx2NFe(const TNFe& fe) {
  try {
    conn_.ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = :T WHERE ID_NOTA_FISCAL = :ID",
                  {Variant(edoc::TextoTx2(fe.NFe)), Variant(fe.id_nota)});
    conn_.Commit();
  } catch (const std::exception&) {
    // The stored text is a copy for reference only; the send goes on without it.
  }
}

}  // namespace kapro
