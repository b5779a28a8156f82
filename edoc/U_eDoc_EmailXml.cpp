// The NF-e e-mail, XML export and observations of the server-mode manager.
#include <QDir>
#include <filesystem>
#include <fstream>

#include <functional>
#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/duplicata_padrao.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "edoc/U_Inutilizacao_eDoc.h"

#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocObservacao.h"
#include "edoc/carta_frete.h"
#include "edoc/comprovantes_edoc.h"
#include "edoc/dialogos_edoc.h"
#include "edoc/grava_edoc.h"
#include "edoc/impressao_edoc.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/app/form_registry.h"
#include "framework/app/rotinas_configuradas.h"
#include "freight/integracao_safetrace.h"
#include "freight/viagem_ravex_soap.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "prints/certificates/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

namespace kapro {

using edoc::Aviso;
using edoc::Confirma;
using edoc::Erro;
using edoc::Texto;

// Counts the whole selection, then decides, and reports a refusal by its result rather than by
// Abort as the other selection checks do.
bool TF_eDoc::verificaSelecaoObservacoes(data::Query& q) {
  int linhas = 0, naoDigitacao = 0, canceladas = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string s = Texto(q.FieldByName("SITUACAO"));
    ++linhas;
    if (s != "D") ++naoDigitacao;
    if (s == "C") ++canceladas;
  }
  // Puts the first row back as current, because observacoes takes the invoice and its situation
  // from there.
  q.First();
  // Passes when every row is in typing ('D') or at least one is cancelled ('C'). Two rows in 'D'
  // pass; one in 'D' with one in 'A' is refused.
  if (linhas > 0 && (naoDigitacao == 0 || canceladas > 0)) return true;
  Aviso(linhas > 0 ? "Somente é permitido alterar observações de notas fiscais em digitaçao!"
                   : "Selecione uma nota para prosseguir!");
  return false;
}

// Opens the observations of the first selected note. On the MDF-e tab the command belongs to
// another handler.
void TF_eDoc::observacoes() {
  if (mdfeVisivel()) return btnObservacaoMDFeClick();
  data::Query& q = selecionarNFe();
  if (!verificaSelecaoObservacoes(q)) return;
  Q_Observacoes.Close();
  // Both parameters take the same invoice id. The query is closed first so that it runs again for
  // this note.
  Q_Observacoes.ParamByName("ID_ENTRADA").SetValue(q.FieldByName("ID_NOTA_FISCAL").Value());
  Q_Observacoes.ParamByName("ID_SAIDA").SetValue(q.FieldByName("ID_NOTA_FISCAL").Value());
  Q_Observacoes.Open();
  TF_eDocObservacao dialogo(this);
  // The dialog must receive its situation, type, connection, data source and owner form before it
  // is shown. The type stays empty when the note has no observation yet.
  dialogo.prc_set_situacaoDocumento(Texto(q.FieldByName("SITUACAO")));
  dialogo.prc_set_tipoObservacao(
      Q_Observacoes.IsEmpty() ? std::string() : Texto(Q_Observacoes.FieldByName("TIPO")));
  dialogo.prc_set_database(conn_);
  dialogo.prc_set_dsObservacoes(DS_Observacoes);
  dialogo.prc_set_telaEdoc(*this);
  dialogo.ShowModal();
}

// Shared check behind the e-mail, export and printing commands: permitida judges the first letter
// of each row's situation, and antes and depois surround the list of refused numbers. It returns
// normally, with the first row current, or warns and leaves by Abort.
void TF_eDoc::verificaSelecaoPermitida(data::Query& q,
                                       const std::function<bool(const std::string&)>& permitida,
                                       const std::string& antes, const std::string& depois) {
  // Refused numbers are gathered over the whole selection, so a single message names them all:
  // notes 12 and 15 give "12,15".
  std::string lista;
  for (q.First(); !q.Eof(); q.Next())
    if (!permitida(Texto(q.FieldByName("SITUACAO")).substr(0, 1)))
      lista += (lista.empty() ? "" : ",") + Texto(q.FieldByName("NUMERO_DOCUMENTO"));
  const bool vazia = q.IsEmpty();
  q.First();
  if (!lista.empty()) {
    Aviso(antes + lista + depois);
    Abort();
  }
  if (vazia) {
    Aviso("Atenção! Selecione uma nota para prosseguir! ");
    Abort();
  }
}

// E-mails go out for authorised ('A') and cancelled ('C') notes.
void TF_eDoc::verificaSelecaoReenviarEmail(data::Query& q) {
  verificaSelecaoPermitida(
      q, [](const std::string& s) { return s == "A" || s == "C"; }, "Para a(s) nota(s) ",
      " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
      "notas fiscais Autorizadas ou Canceladas! ");
}

// Two separate questions: one for the notes, then one for the boletos when the company e-mails
// them. MDF-e and NFS-e leave earlier by their own paths, so they do not reach the boleto
// question.
void TF_eDoc::btnReenviaEmailClick() {
  if (mdfeVisivel()) return comandoMDFe('L');
  data::Query& q = selecionarNFe();
  if (abaNFSeAtiva()) {
    try {
      // A refused selection has already been explained to the user, so its Abort is dropped here.
      gerenciaReenvioemailsNFSe(q);
    } catch (const EAbort&) {
    }
    return;
  }
  try {
    verificaSelecaoReenviarEmail(q);
  } catch (const EAbort&) {
    return;
  }
  // Answering no skips the notes alone; the boleto question further down is still asked.
  if (Confirma("Deseja reenviar o email da nota Fiscal eletrônica?")) {
    LimpaLog();
    habilitaBotoes(false, false);
    try {
      configurarManager();
      gerenciaReenvioemails(q);
    } catch (const std::exception& e) {
      // Caught here so that the buttons are enabled again and the command can go on to the
      // boletos.
      exibirLog(e.what(), kCorVermelho);
    }
    habilitaBotoes(true, false);
    emailsAposEnvioRomaneio(selecionarNFe());
  }
  // The company that e-mails its boletos sends those of the selection again, whatever was
  // answered for the notes.
  const Variant enviaBoletos = conn_.SelectValue(
      "SELECT ENVIAR_EMAIL_BOLETO FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA",
      {Q_Parametros.Active() && !Q_Parametros.IsEmpty()
           ? Q_Parametros.FieldByName("CODIGO_EMPRESA").Value()
           : Variant::Null()});
  // A missing parameters row or a null setting counts as not sending. The question is asked only
  // when the setting is 1, as the test stops at the first condition that holds.
  if (enviaBoletos.IsNullOrEmpty() || enviaBoletos.AsInteger() != 1 ||
      !Confirma("Deseja reenviar o email dos boletos das nota Fiscal eletrônica?"))
    return;
  LimpaLog();
  habilitaBotoes(false, false);
  // The selection is fetched again rather than reusing q. No try is needed around it, because
  // enviarBoletosNFe logs its own standard exceptions.
  enviarBoletosNFe(selecionarNFe(), opReenviar);
  habilitaBotoes(true, false);
}

// A note that fails does not stop the others, since EnviaEmails handles its own errors.
void TF_eDoc::gerenciaReenvioemails(data::Query& q) {
  for (q.First(); !q.Eof(); q.Next())
    enviarEmailNFe(Texto(q.FieldByName("CHAVE_ACESSO")), Texto(q.FieldByName("NOME_DEST")),
                   Texto(q.FieldByName("NUMERO_DOCUMENTO")),
                   q.FieldByName("ID_ENTIDADE_DEST").Value());
}

// Fixes the NF-e address, subject and texts, and leaves the sending to EnviaEmails. The message
// for a recipient with no address is built here because it names the kind of document.
void TF_eDoc::enviarEmailNFe(const std::string& chave, const std::string& nome,
                             const std::string& numero, const Variant& entidade) {
  EnviaEmails("/ManagerAPIWeb/nfe/email", chave, "NOTA FISCAL ELETRÔNICA : " + numero,
              "Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica", nome, numero, "Nota",
              "Não  existe email cadastrado para destinatário: " + nome + ", nota :" + numero,
              entidade);
}

// Sends one document to every registered address of an entity. The result goes to the log and not
// to the caller: no address logs semEmail, and an error is logged too. In both cases the method
// returns normally.
void TF_eDoc::EnviaEmails(const std::string& caminho, const std::string& chave,
                          const std::string& assunto, const std::string& texto,
                          const std::string& nome, const std::string& numero,
                          const std::string& rotulo, const std::string& semEmail,
                          const Variant& entidade) {
  try {
    exibirLog("Configurando envio de email...", kCorPreto);
    exibirLog("Carregando parâmetros...", kCorPreto);
    data::Query emails(&conn_);
    // DISTINCT keeps an address registered twice from getting two messages. Addresses of a type
    // other than 'FA' are left out.
    emails.SQL.SetText(
        "SELECT DISTINCT EMAIL FROM KAPRO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID AND "
        "TIPO_MAIL = 'FA' ORDER BY EMAIL");
    emails.ParamByName("ID").SetValue(entidade);
    emails.Open();
    if (emails.IsEmpty()) {
      exibirLog(semEmail, kCorVermelho);
      return;
    }
    for (emails.First(); !emails.Eof(); emails.Next()) {
      // Empty copy fields are left out of the body.
      const std::string conteudo =
          edoc::CorpoLinhas({{"EmailDestinatario", Texto(emails.FieldByName("EMAIL"))},
                             {"ChaveNota", chave},
                             {"Assunto", assunto},
                             {"Texto", texto},
                             {"AnexaPDF", "1"}});
      exibirLog("Enviando email...", kCorPreto);
      // One request per address. The try surrounds the whole loop, so an error at the second of
      // three addresses also leaves out the third.
      const std::string r = cliente_.PostCorpo(caminho, conteudo);
      exibirLog("Recuperando retorno...", kCorPreto);
      edoc::validaException(r, cliente_.Delimitador());
      // The "OK," mark is taken off before the answer is shown: "OK,Enviado" is logged as
      // "Enviado! Nota: 123 ! Destinatário :" and the name.
      exibirLog(
          SubstituiTexto(r, "OK,", "") + "! " + rotulo + ": " + numero + " ! Destinatário :" + nome,
          kCorVerde);
    }
  } catch (const std::exception& e) {
    habilitaBotoes(true, true);
    exibirLog(e.what(), kCorVermelho);
  }
}

// The same situations as for e-mail are accepted, 'A' and 'C'; the refusal text is what differs.
void TF_eDoc::verificaSelecaoExportaXml(data::Query& q) {
  verificaSelecaoPermitida(
      q, [](const std::string& s) { return s == "A" || s == "C"; }, "A(s) nota(s) ",
      " selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de notas "
      "fiscais Autorizadas ou Canceladas! ");
}

// Used by the documents and certificates commands. A refusal leaves by Abort, which each of them
// catches.
void TF_eDoc::verificaSelecaoAutorizada(data::Query& q) {
  // A note in typing or in process issued in contingency already has its printed documents.
  verificaSelecaoPermitida(
      q,
      [&q](const std::string& s) {
        // The situation alone is not enough for 'D' and 'P', so the test also reads the current
        // row of q. This works because verificaSelecaoPermitida calls it while standing on that
        // row. A 'D' note with FORMA_EMISSAO 1 is refused; with another value it passes.
        return s == "A" ||
               ((s == "D" || s == "P") && q.FieldByName("FORMA_EMISSAO").AsFloat() != 1);
      },
      "Não é permitido a impressão dos Documentos da(s) nota(s) ",
      " pois somente é permitido a impressão de Documentos de notas fiscais Autorizadas ou "
      "Emitidas em Contingência! ");
}

// Received documents and MDF-e have their own export. For the rest the selection is checked and
// confirmed before a folder is asked for.
void TF_eDoc::btnExportaXmlClick() {
  if (DocumentoDestinado()) {
    processarDocumentoDestinado("Exportar");
    return;
  }
  if (mdfeVisivel()) return comandoMDFe('X');
  data::Query& q = selecionarNFe();
  try {
    verificaSelecaoExportaXml(q);
  } catch (const EAbort&) {
    return;
  }
  if (!Confirma("Deseja realmente Exportar o XML?")) return;
  habilitaBotoes(false, false);
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Folder;
  pedido.title = "Exporta XML";
  // Cancelling the dialog gives no value: nothing is exported or logged, and the buttons still
  // come back at the end.
  const std::optional<std::string> pasta = ui::Dialogs().ChooseFile(pedido);
  try {
    if (pasta) {
      LimpaLog();
      configurarManager();
      // The first note that fails ends the export, because ExportaXml throws again. The success
      // line is therefore reached when all were written; files saved before a failure stay in the
      // folder.
      gerenciaExportacao(q, *pasta);
      exibirLog("", kCorVerde);
      exibirLog("Xml gerado com Sucesso no caminho: " + *pasta, kCorVerde);
    }
  } catch (const std::exception& e) {
    exibirLog("", kCorVermelho);
    exibirLog(e.what(), kCorVermelho);
  }
  habilitaBotoes(true, false);
}

// Works on the current row of the received notes. "Exportar" saves the XML stored in the database;
// any other vTipo goes to mostrarDocumentoDestinado, which gets the document from the server.
void TF_eDoc::processarDocumentoDestinado(const std::string& vTipo) {
  habilitaBotoes(false, false);
  try {
    data::Query xml(&conn_);
    // Rows whose XML is still null are filtered out, so an empty result means the document has not
    // arrived yet.
    xml.SQL.SetText(
        "SELECT CHAVE, ARQUIVO_ZIP_NOME, ARQUIVO_XML FROM KAPRO_FIS.MDE_XMLNFE WHERE CHAVE = "
        ":CHAVE AND ARQUIVO_XML IS NOT NULL");
    xml.ParamByName("CHAVE").SetValue(Q_NotasDestinadas.FieldByName("CHAVE_ACESSO_NFE").Value());
    xml.Open();
    LimpaLog();
    if (vTipo == "Exportar") {
      if (xml.IsEmpty()) {
        exibirLog("Documento eletrônico ainda não disponibilizado pela Sefaz...", kCorVermelho);
      } else {
        ui::FileRequest pedido;
        pedido.kind = ui::FileRequest::Kind::Save;
        pedido.title = "Exporta XML";
        pedido.filter = "Xml Files (.xml)|.xml";
        pedido.fileName = Texto(xml.FieldByName("ARQUIVO_ZIP_NOME")) + ".xml";
        // A cancelled dialog writes no file and no message.
        if (const std::optional<std::string> arquivo = ui::Dialogs().ChooseFile(pedido)) {
          WriteFileBytes(*arquivo, Texto(xml.FieldByName("ARQUIVO_XML")));
          exibirLog("Documento eletrônico salvo na pasta selecionada...", kCorVerde);
        }
      }
    } else {
      mostrarDocumentoDestinado(vTipo, xml);
    }
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
  // Reached after success, Abort and standard exceptions alike, as the handlers above do not
  // rethrow.
  habilitaBotoes(true, false);
}

// The second parameter has no name because the stored XML plays no part here. "Imprimir" sends the
// document to a printer; any other vTipo downloads the PDF and opens it.
void TF_eDoc::mostrarDocumentoDestinado(const std::string& vTipo, data::Query&) {
  const std::string chave = Texto(Q_NotasDestinadas.FieldByName("CHAVE_ACESSO_NFE"));
  const std::string especie = Texto(Q_NotasDestinadas.FieldByName("ESPECIE"));
  // Other species return without a message, since the server addresses below exist just for NF-e
  // and CT-e.
  if (especie != "NFE" && especie != "CTE") return;
  const bool nfe = especie == "NFE";
  exibirLog("Buscando documento eletrônico...", kCorPreto);
  exibirLog(std::string(nfe ? "Realizando download da NF-e " : "Realizando download da CT-e ") +
                Texto(Q_NotasDestinadas.FieldByName("NOTA_ENTRADA")) + " ...",
            kCorPreto);
  const std::string caminho = std::string(nfe ? "/ManagerAPIWeb/nfe/imprime?ChaveNota="
                                              : "/ManagerAPIWeb/cte/imprime?ChaveNota=") +
                              net::FormEncode(chave);
  const bool imprime = vTipo == "Imprimir";
  // This is the request for viewing: its answer is passed on below as the place to fetch the PDF
  // from. For printing it is replaced by one with printer parameters, which differ between the two
  // species.
  std::string pedido = caminho + (nfe ? "&url=1&ModoImpressao=PDF" : "&url=1");
  if (imprime)
    pedido = nfe ? caminho + "&Impressora=" + net::FormEncode(impressoraServidor()) +
                       "&ModoImpressao=Impressora&quantidade=1&Url=0"
                 : caminho + "&Url=2&Impressora=&ModoImpressao=impressora&quantidade=1";
  // The manager is configured before the request, as the e-mail and export commands also do.
  configurarManager();
  const std::string resposta = cliente_.Get(pedido);
  // The answer is searched in upper case, so the word is found however it is written. Such an
  // answer is logged and must not go on to be used as the PDF's address.
  if (edoc::Contem(edoc::Maiusculas(resposta), "EXCEPTION")) {
    exibirLog(resposta, kCorVermelho);
    return;
  }
  if (imprime) {
    ui::MessageDlg("Documento impresso na impressora padrão!", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    return;
  }
  // One document: its file under the merged name.
  const std::string pdf = edoc::BaixaPdfServidor(cliente_, edoc::Trim(resposta), SoNumeros(chave));
  // The copy lies beside the downloaded file. Its name is "Danfe" or "Dactes" followed by the
  // current date and time to the second, so later openings normally get a file of their own.
  const std::string unido =
      (std::filesystem::path(pdf).parent_path() /
       ((nfe ? "Danfe" : "Dactes") + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"))
          .string();
  // A second opening within the same second would meet an existing name; without the overwrite
  // option the copy would throw.
  std::filesystem::copy_file(pdf, unido, std::filesystem::copy_options::overwrite_existing);
  exibirLog("Donwload realizado com sucesso, abrindo arquivo ...", kCorVerde);
  ui::Dialogs().OpenDocument(unido);
}

// The tab decides the kind for every row: NFS-e goes by invoice id, NF-e by access key. An
// exception from either leaves the loop at that note.
void TF_eDoc::gerenciaExportacao(data::Query& q, const std::string& caminho) {
  for (q.First(); !q.Eof(); q.Next()) {
    if (abaNFSeAtiva())
      exportarXmlNFSe(edoc::IdNotaFiscal(q), caminho);
    else
      exportarXmlNFe(Texto(q.FieldByName("CHAVE_ACESSO")), caminho, edoc::IdNotaFiscal(q));
  }
}

// The server hands out the address of the service invoice's XML, asked by its own number and
// issue date; the file is named by the number.
void TF_eDoc::exportarXmlNFSe(int64_t id, const std::string& pasta) {
  data::Query nota(&conn_);
  nota.SQL.SetText(
      "SELECT NUMERO_DOCUMENTO, TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') EMISSAO FROM "
      "KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID");
  nota.ParamByName("ID").SetValue(Variant(id));
  nota.Open();
  const std::string numero = Texto(nota.FieldByName("NUMERO_DOCUMENTO"));
  const std::string emissao = Texto(nota.FieldByName("EMISSAO"));
  // The download is passed as a function so that it runs inside ExportaXml's try and its errors
  // are reported like those of an NF-e. The captured locals are still alive, as the call ends
  // before this method returns.
  ExportaXml(numero, pasta, [&] {
    // Start and end are the same date and the same number, so the range asked for covers this one
    // invoice.
    const std::string endereco = cliente_.PostCorpo(
        "/ManagerAPIWeb/nfse/exportaxml",
        edoc::CorpoLinhas({{"DtInicial", emissao},
                           {"DtFinal", emissao},
                           {"NInicial", numero},
                           {"NFinal", numero},
                           {"Tipo", "EMISSAO"},
                           {"NomeCidade", Texto(Q_Parametros.FieldByName("CIDADE"))},
                           {"URL", "1"},
                           {"CNPJ", cliente_.Cnpj()}}));
    edoc::validaException(endereco, cliente_.Delimitador());
    const std::string xml = edoc::BaixaDoServidor(cliente_, endereco, "XML");
    // An answer made just of blanks and line breaks counts as empty. The exception comes before
    // anything is written, so no blank file is left in the folder.
    if (xml.find_first_not_of(" \t\r\n") == std::string::npos)
      throw Exception("O XML da NFS-e " + numero + " veio vazio.");
    return xml;
  });
}

// The id is accepted but unused, so its parameter has no name: the access key alone identifies the
// note to the server.
std::string TF_eDoc::xmlExportacaoNFe(const std::string& chave, int64_t) {
  const std::string xml = cliente_.Get("/ManagerAPIWeb/nfe/xml?ChaveNota=" + chave);
  edoc::validaException(xml, cliente_.Delimitador());
  return xml;
}

// Writes one XML to the folder under the given key, replacing a file of the same name. For service
// invoices the key is the invoice number, so that must also be digits only.
void TF_eDoc::gravarXmlExportado(const std::string& pasta, const std::string& chave,
                                 const std::string& xml) {
  // The key names the file: digits only, so it never leaves the folder.
  if (chave.empty() || chave.find_first_not_of("0123456789") != std::string::npos)
    throw Exception("Chave de acesso inválida: " + chave);
  const std::filesystem::path destino = std::filesystem::path(pasta) / (chave + ".xml");
  // Binary mode writes the bytes as they came. Text mode on Windows would change the line ends.
  std::ofstream out(destino, std::ios::binary);
  out << xml;
  // Closed before the test because buffered data may be written only now. The one test then covers
  // a failed opening, a failed write and a failed close.
  out.close();
  if (!out) throw Exception("Não foi possível gravar " + destino.string());
}

void TF_eDoc::exportarXmlNFe(const std::string& chave, const std::string& pasta, int64_t id) {
  ExportaXml(chave, pasta, [&] { return xmlExportacaoNFe(chave, id); });
}

// Common frame for NF-e and NFS-e: baixa supplies the XML, and the text given as chave names the
// file.
void TF_eDoc::ExportaXml(const std::string& chave, const std::string& pasta,
                         const std::function<std::string()>& baixa) {
  try {
    exibirLog("Recuperando XML", kCorPreto);
    // The argument is evaluated first, so a failed download throws before the file is created.
    gravarXmlExportado(pasta, chave, baixa());
  } catch (const std::exception& e) {
    const std::string texto = std::string("Problemas ao exportar XML!\r") + e.what();
    Erro(texto);
    habilitaBotoes(true, true);
    // Thrown again with the full text so that the export loop stops. The user sees the error in
    // the dialog here, and btnExportaXmlClick also writes it to the log.
    throw Exception(texto);
  }
}

// MDF-e has its own command. Elsewhere the numbers are asked for in the dialog, so no selected
// note is needed.
void TF_eDoc::btnInutilizaClick() {
  if (mdfeVisivel()) return comandoMDFe('I');
  LimpaLog();
  // The type must be set before the dialog is shown, as the tab is not consulted again here.
  TF_Inutilizacao_eDoc dialogo(conn_, this);
  // The NFS-e tab voids RPS numbers, every other tab NF-e numbers.
  dialogo.setarTipoInutilizacao(abaNFSeAtiva() ? 1 : 0);
  dialogo.ShowModal();
}
}  // namespace kapro
