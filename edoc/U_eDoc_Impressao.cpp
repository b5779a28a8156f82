// TF_eDoc: printing and previewing the NF-e and NFS-e lists through the e-document server, with
// the conference report for the invoices it cannot print.
#include "core/exceptions.h"
#include "edoc/U_eDoc.h"
#include "edoc/documentos_edoc.h"
#include "edoc/impressao_edoc.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

// Prints or previews the selected invoices through the e-document server. Both paths clear list
// key 5, disable the buttons, copy the selection into DocumentoImpressao records, send them with
// the company's options and store under key 5 the ids that come back for conference. Printing ends
// with a summary message; previewing then counts key 5 and, when it holds ids, goes on to the
// conference report. Errors of the server step are logged and the buttons come back on.
constexpr const char* kNenhumSelecionado = "Nenhum Documento Selecionado para ser Impresso!";

void Mensagem(const std::string& texto, ui::MsgDlgType tipo) {
  ui::MessageDlg(texto, tipo, {ui::ModalResult::Ok});
}

// Keeps the dataset's row order, so back() is the last selected invoice, and turns null texts into
// empty ones. The cursor is left at the end.
std::vector<edoc::DocumentoImpressao> Documentos(data::Query& selecao) {
  std::vector<edoc::DocumentoImpressao> documentos;
  const auto texto = [&selecao](const char* nome) {
    const Variant v = selecao.FieldByName(nome).Value();
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
  };
  for (selecao.First(); !selecao.Eof(); selecao.Next()) {
    // A null emission form is taken as 1.
    const Variant forma = selecao.FieldByName("FORMA_EMISSAO").Value();
    documentos.push_back({static_cast<int64_t>(selecao.FieldByName("ID_NOTA_FISCAL").AsFloat()),
                          texto("CHAVE_ACESSO"), texto("NUMERO_DOCUMENTO"), texto("SERIE"),
                          texto("SITUACAO"),
                          forma.IsNullOrEmpty() ? 1 : static_cast<int>(forma.AsInteger())});
  }
  return documentos;
}

// The print options of a selection: its first row's company's sales parameters, null as 0.
edoc::OpcoesImpressao Opcoes(db::Connection& conn, data::Query& selecao, bool nfse,
                             const std::string& cidade, const std::string& impressora) {
  edoc::OpcoesImpressao o;
  o.nfse = nfse;
  o.cidade = cidade;
  o.impressora = impressora;
  // Documentos ran first and left the cursor past the last row.
  selecao.First();
  data::Query p(&conn);
  p.SQL.SetText(
      "SELECT NVL(IMPRIME_DOCUMENTO_PDF, 0) PDF, NVL(NFE_TARJA_CANCELADA, 0) TARJA FROM "
      "KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
  p.ParamByName("EMPRESA").SetValue(selecao.FieldByName("CODIGO_EMPRESA").Value());
  p.Open();
  // Without a parameter row the two options keep the values OpcoesImpressao starts with.
  if (!p.IsEmpty()) {
    o.pdf = p.FieldByName("PDF").AsFloat() != 0;
    o.tarjaCancelada = p.FieldByName("TARJA").AsFloat() != 0;
  }
  return o;
}

std::string CidadeEmpresa(data::Query& parametros) {
  const Variant v = parametros.FieldByName("CIDADE").Value();
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

}  // namespace

edoc::OpcoesImpressao TF_eDoc::opcoesImpressao(data::Query& selecao, bool nfse) {
  // CidadeEmpresa reads a field of Q_Parametros, so the query has to be open first.
  if (!Q_Parametros.Active()) AbreParametros();
  return Opcoes(conn_, selecao, nfse, CidadeEmpresa(Q_Parametros), impressoraServidor());
}

void TF_eDoc::imprimeNFe(bool unidadeTributada) {
  // Ids left under key 5 by an earlier run would otherwise mix with this run's.
  LimpaClausulaIn(conn_, 5);
  habilitaBotoes(false, false);
  try {
    data::Query& selecao = selecionarNFe();
    // Also protects documentos.back() below, which needs at least one element.
    if (selecao.IsEmpty()) {
      Mensagem(kNenhumSelecionado, ui::MsgDlgType::Warning);
    } else {
      if (unidadeTributada) ConfiguraImpressaoUnidadeTributada();
      const std::vector<edoc::DocumentoImpressao> documentos = Documentos(selecao);
      const edoc::OpcoesImpressao opcoes = opcoesImpressao(selecao, abaNFSeAtiva());
      const edoc::ResultadoImpressao r = edoc::ImprimeDocumentos(cliente_, documentos, opcoes);
      for (const int64_t id : r.conferencia) InsereClausulaIn(conn_, 5, Variant(id));
      const std::string resumo = edoc::ResumoImpressao(r, documentos.size());
      // An empty summary means there is nothing to report, so the success message is shown.
      if (resumo.empty())
        Mensagem("Documentos impressos na impressora padrão!", ui::MsgDlgType::Information);
      else
        Mensagem(resumo, ui::MsgDlgType::Warning);
      // The last row decides: situations A, C print the stamped report, C, A do not.
      if (!opcoes.nfse && opcoes.tarjaCancelada && documentos.back().situacao == "C") {
        edoc::DanfeConferencia danfe(conn_);
        danfe.LogoDoFormulario(logos_.DanfeConferencia);
        danfe.Carimbo("Documento", " ", "Cancelado");
        danfe.Imprime(false);
      }
    }
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
    Mensagem(e.what(), ui::MsgDlgType::Error);
  }
  habilitaBotoes(true, false);
}

void TF_eDoc::previewNFe() {
  visualizaDocumentos(false);
}

void TF_eDoc::previewNFSe() {
  visualizaDocumentos(true);
}

void TF_eDoc::visualizaDocumentos(bool nfse) {
  LimpaClausulaIn(conn_, 5);
  habilitaBotoes(false, false);
  // Declared outside the try because the report part below reads them after the catch.
  bool ultimaCancelada = false, tarja = false;
  try {
    data::Query& selecao = nfse ? selecionarNFSe() : selecionarNFe();
    if (selecao.IsEmpty()) {
      Mensagem(kNenhumSelecionado, ui::MsgDlgType::Warning);
    } else {
      const std::vector<edoc::DocumentoImpressao> documentos = Documentos(selecao);
      const edoc::OpcoesImpressao opcoes = opcoesImpressao(selecao, nfse);
      ultimaCancelada = documentos.back().situacao == "C";
      tarja = opcoes.tarjaCancelada;
      exibirLog("Buscando documentos eletrônicos...", kCorPreto);
      // The callback writes progress lines to the log while the documents are being fetched.
      const edoc::ResultadoImpressao r = edoc::VisualizaDocumentos(
          cliente_, documentos, opcoes,
          [this](const std::string& linha) { exibirLog(linha, kCorPreto); });
      for (const std::string& falha : r.falhas) exibirLog(falha, kCorVermelho);
      for (const int64_t id : r.conferencia) InsereClausulaIn(conn_, 5, Variant(id));
    }
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
  habilitaBotoes(true, false);
  // Counted in the table rather than in `r`, which is out of scope here; ids stored before an
  // exception still lead to the report.
  const Variant conferencia =
      conn_.SelectValue("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5", {});
  if (conferencia.IsNullOrEmpty() || conferencia.AsInteger() == 0) return;
  // For a cancelled last invoice the company's option decides: off gives this warning and no
  // report, on lets the report through, stamped "Cancelado" for an NF-e.
  if (ultimaCancelada && !tarja) {
    Mensagem("ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!",
             ui::MsgDlgType::Warning);
    return;
  }
  habilitaBotoes(false, false);
  if (nfse) {
    edoc::NFSeConferencia relatorio(conn_);
    relatorio.LogoDoFormulario(logos_.NFSeConferencia);
    relatorio.Imprime();
  } else {
    edoc::DanfeConferencia danfe(conn_);
    danfe.LogoDoFormulario(logos_.DanfeConferencia);
    if (ultimaCancelada)
      danfe.Carimbo("Documento", " ", "Cancelado");
    else
      danfe.Carimbo("Documento", "para", "Conferência");
    danfe.Imprime();
  }
  habilitaBotoes(true, false);
}

}  // namespace kapro
