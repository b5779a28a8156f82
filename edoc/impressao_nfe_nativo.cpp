// "Imprime" and "Preview" of the native manager's NF-e list: the DANFE of each printable NF-e
// through the NF-e component (on the chosen printer, or merged into one PDF), the DANFCE of an
// NFC-e through the e-document server as the coupons go, the others in the conference report.
#include "edoc/impressao_nfe_nativo.h"
#include "edoc/dialogos_edoc.h"

#include <QCoreApplication>
#include <filesystem>

#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/documentos_edoc.h"
#include "edoc/servidor_edoc.h"
#include "framework/db/clausula_in.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "platform/ui/dialogs.h"

namespace kapro::edoc {

std::string ArquivoTemporarioChave(const std::string& chave, const std::string& extensao) {
  // An empty key needs its own test: it holds no forbidden character, so the digit check alone
  // would let it through and the file would be named by the extension only.
  if (chave.empty() || chave.find_first_not_of("0123456789") != std::string::npos)
    throw Exception("Chave de acesso inválida: " + chave);
  return (std::filesystem::path(obterDiretorioTemporario()) / (chave + extensao)).string();
}

void MensagemImpressao(const std::string& lista, int impressos) {
  // Only `lista` decides which message is shown; `impressos` matters once some document was left
  // out, when it adds the second sentence.
  if (lista.empty()) {
    ui::MessageDlg("Documentos impressos na impressora padrão!", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    return;
  }
  std::string texto = "Os Documentos " + lista +
                      " não serão impressos pois não se encontram Autorizados, Cancelados ou "
                      "Denegados!";
  if (impressos > 0) texto += "\rOS outros Documentos Selecionados foram impressos!";
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

}  // namespace kapro::edoc

namespace kapro {

namespace {

using edoc::Texto;

// Restores the operations when the print or the preview ends, also on an error.
struct RestauraOperacoes {
  TF_eDoc_Nativo& tela;
  ~RestauraOperacoes() { tela.habilitaBotoes(true, false); }
};

std::string ArquivoDanfes() {
  // The name goes down to the second, with "nn" for the minutes: 5 March 2024 at 14:07:09 gives
  // Danfe05032024140709.pdf.
  return "Danfe" + FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf";
}

}  // namespace

// Reads the print options of one company. The PDF mode is on for any value but zero, while the
// cancelled stamp needs exactly 1; a company without a row keeps the structure's initial values.
TF_eDoc_Nativo::OpcoesImpressaoNFe TF_eDoc_Nativo::opcoesImpressaoNFe(const Variant& empresa) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT NVL(IMPRIME_DOCUMENTO_PDF, 0) IMPRIME_DOCUMENTO_PDF, NVL(NFE_TARJA_CANCELADA, 0) "
      "NFE_TARJA_CANCELADA FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E");
  q.ParamByName("E").SetValue(empresa);
  q.Open();
  OpcoesImpressaoNFe o;
  if (!q.IsEmpty()) {
    o.pdf = q.FieldByName("IMPRIME_DOCUMENTO_PDF").AsInteger() != 0;
    o.tarjaCancelada = q.FieldByName("NFE_TARJA_CANCELADA").AsInteger() == 1;
  }
  return o;
}

// Gives the XML stored for the current row. With `recuperaArquivo`, an empty column makes
// salvarXmlDestinatario run once for the key and the column is read again. The result may still be
// empty, and the callers hand it on as it is.
std::string TF_eDoc_Nativo::xmlImpressaoNFe(data::Query& sel, bool recuperaArquivo) {
  const Variant id = sel.FieldByName("ID_NOTA_FISCAL").Value();
  const auto le = [&] {
    const Variant xml = conn_.SelectValue(
        "SELECT ARQUIVO_NFE FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID", {id});
    return xml.IsNullOrEmpty() ? std::string() : xml.AsString();
  };
  std::string xml = le();
  if (xml.empty() && recuperaArquivo) {
    salvarXmlDestinatario(static_cast<int64_t>(id.AsFloat()),
                          Texto(sel.FieldByName("CHAVE_ACESSO")));
    xml = le();
  }
  return xml;
}

TNFCeNativo& TF_eDoc_Nativo::nfceImpressao(data::Query& sel) {
  return nfceEmpresa(sel.FieldByName("CODIGO_EMPRESA").AsInteger());
}

TNFCeNativo& TF_eDoc_Nativo::nfceEmpresa(int empresa) {
  TNFCeNativo& nfce = NFCe();
  // Set on each call because the rows of one list can belong to different companies. Terminal 0
  // asks for no terminal in particular.
  nfce.setarParametrosEDocNFCe(empresa, TTipoConexao::tcDBE, 0,
                               TOrigemEnvio_Log::oeGerenciadoreDOC);
  if (!nfce.Configurado())
    throw Exception("Servidor de documentos eletrônicos da NFC-e não configurado.");
  return nfce;
}

// For an NFC-e the server makes the PDF and `xml` plays no part; for an NF-e the component exports
// it from `xml` to a temporary file named by the key.
std::string TF_eDoc_Nativo::danfePdf(data::Query& sel, const std::string& xml) {
  const std::string chave = Texto(sel.FieldByName("CHAVE_ACESSO"));
  if (FIs_NFCe) return nfceImpressao(sel).PdfDanfce(chave);
  const std::string pdf = edoc::ArquivoTemporarioChave(chave, ".pdf");
  spdNFe->ExportarDanfe("1", xml, caminhoRTM(sel.FieldByName("CODIGO_EMPRESA").Value()), pdf);
  return pdf;
}

void TF_eDoc_Nativo::imprimeDanfe(data::Query& sel) {
  if (!FIs_NFCe) {
    // The print uses the XML as stored and does not try to recover a missing one, as the preview
    // does.
    spdNFe->ImprimirDanfe("1", xmlImpressaoNFe(sel, false), "", FNomeImpressora);
    return;
  }
  TNFCeNativo& nfce = nfceImpressao(sel);
  // The server prints by itself and answers in text, so a refusal shows only when that text is
  // checked. The last argument, false, leaves out the words of a second copy.
  edoc::validaException(
      nfce.ImprimeDanfceServidor(Texto(sel.FieldByName("CHAVE_ACESSO")), FNomeImpressora, false),
      nfce.Cliente().Delimitador());
}

// A row is held back only when it is not authorized and was issued in form 1. Situation "C" with
// form 1 is pending; situation "D" with form 2 goes to the normal print.
bool TF_eDoc_Nativo::PendenteImpressaoNFe(data::Query& sel) {
  return Texto(sel.FieldByName("SITUACAO")) != "A" &&
         sel.FieldByName("FORMA_EMISSAO").AsInteger() == 1;
}

data::Query& TF_eDoc_Nativo::selecaoImpressaoNFe() {
  // List 5 collects the notes left to the conference report, so the entries of an earlier run are
  // cleared first. The operations are still disabled on return: the caller must already hold a
  // RestauraOperacoes, which also covers the way out through Abort() when nothing is selected.
  LimpaClausulaIn(conn_, 5);
  habilitaBotoes(false, false);
  data::Query& sel = selecionarNFe();
  if (sel.IsEmpty()) {
    ui::MessageDlg("Nenhum Documento Selecionado para ser Impresso!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Abort();
  }
  return sel;
}

void TF_eDoc_Nativo::imprimeFacade() {
  RestauraOperacoes restaura{*this};
  data::Query& sel = selecaoImpressaoNFe();
  sel.First();
  // The options of the first row's company serve the whole selection.
  const OpcoesImpressaoNFe opcoes = opcoesImpressaoNFe(sel.FieldByName("CODIGO_EMPRESA").Value());
  std::string lista;
  int impressos = 0;
  try {
    std::vector<std::string> pdfs;
    for (; !sel.Eof(); sel.Next()) {
      const bool pendente = PendenteImpressaoNFe(sel);
      const bool cancelada = Texto(sel.FieldByName("SITUACAO")) == "C";
      // In PDF mode nothing is printed inside the loop: pending notes go to list 5, each other row
      // adds a file, and the files are merged and printed once after the last row. A failure in
      // one of them therefore leaves before any is printed.
      if (opcoes.pdf) {
        if (pendente) {
          InsereClausulaIn(conn_, 5, sel.FieldByName("ID_NOTA_FISCAL").Value());
          continue;
        }
        try {
          pdfs.push_back(danfePdf(sel, xmlImpressaoNFe(sel, false)));
        } catch (const std::exception& e) {
          throw Exception(std::string(" Falha ao obter a DANFE da NFe!\r") + e.what());
        }
        continue;
      }
      if (pendente) {
        // With the stamp option on, a cancelled note is queued for the report and counted; the
        // other pending ones are only named in the closing message, as in "101, 102".
        if (cancelada && opcoes.tarjaCancelada) {
          InsereClausulaIn(conn_, 5, sel.FieldByName("ID_NOTA_FISCAL").Value());
          ++impressos;
        } else {
          lista += (lista.empty() ? "" : ", ") + Texto(sel.FieldByName("NUMERO_DOCUMENTO"));
        }
        continue;
      }
      imprimeDanfe(sel);
      ++impressos;
    }
    if (!pdfs.empty()) ImprimeArquivo(JuntaPDFs(pdfs, ArquivoDanfes()));
  } catch (const std::exception& e) {
    // Told in the log, where the user looks after an incomplete print.
    exibirLog(e.what(), kCorVermelho);
    return;
  }
  edoc::MensagemImpressao(lista, impressos);
  // The report has one stamp for all its notes, and the last row of the selection decides whether
  // it is printed.
  sel.Last();
  if (Texto(sel.FieldByName("SITUACAO")) != "C" || !opcoes.tarjaCancelada) return;
  try {
    edoc::DanfeConferencia relatorio(conn_);
    relatorio.LogoDoFormulario(logos_.DanfeConferencia);
    relatorio.Carimbo("Documento", " ", "Cancelado");
    habilitaBotoes(false, false);
    relatorio.Imprime(false);
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
}

void TF_eDoc_Nativo::previewNFe() {
  RestauraOperacoes restaura{*this};
  data::Query& sel = selecaoImpressaoNFe();
  exibirLog("Buscando documentos eletrônicos...", kCorPreto);
  bool conferencia = false;
  try {
    std::vector<std::string> pdfs;
    for (sel.First(); !sel.Eof(); sel.Next()) {
      if (PendenteImpressaoNFe(sel)) {
        InsereClausulaIn(conn_, 5, sel.FieldByName("ID_NOTA_FISCAL").Value());
        conferencia = true;
        continue;
      }
      exibirLog(
          "Realizando download da NF-e " + Texto(sel.FieldByName("NUMERO_DOCUMENTO")) + " ...",
          kCorPreto);
      // The preview may fetch a missing XML from the server, hence the true.
      pdfs.push_back(danfePdf(sel, xmlImpressaoNFe(sel, true)));
      QCoreApplication::processEvents();
    }
    if (!pdfs.empty()) {
      exibirLog("Donwload realizado com sucesso, abrindo arquivo ...", kCorPreto);
      AbreArquivo(JuntaPDFs(pdfs, ArquivoDanfes()));
    }
  } catch (const std::exception& e) {
    // The conference report still shows what it has.
    exibirLog(e.what(), kCorVermelho);
  }
  if (!conferencia) return;
  // As in the print, the last row speaks for the whole report. If it is cancelled, its company
  // must have the stamp option on, or the preview stops at the warning; if not, the report is
  // stamped for checking.
  sel.Last();
  const bool cancelada = Texto(sel.FieldByName("SITUACAO")) == "C";
  if (cancelada && !opcoesImpressaoNFe(sel.FieldByName("CODIGO_EMPRESA").Value()).tarjaCancelada) {
    ui::MessageDlg("ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  edoc::DanfeConferencia relatorio(conn_);
  relatorio.LogoDoFormulario(logos_.DanfeConferencia);
  if (cancelada)
    relatorio.Carimbo("Documento", " ", "Cancelado");
  else
    relatorio.Carimbo("Documento", "para", "Conferência");
  relatorio.Imprime();
}

}  // namespace kapro
