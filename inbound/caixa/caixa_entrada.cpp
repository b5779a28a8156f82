/*
 * Carries received NF-e and CT-e documents from their row in MDE_CONSULTARETORNO to the point
 * where an entry note can be made. LeDocumento turns a row into the TDocumentoCaixa that the
 * situation consult, the download and the import check take. GravaXml stores the XML in
 * MDE_XMLNFE, and PreparaImportacao reads it back by key, so a download or a manual registration
 * has to come first. The steps share their state through the database: the flags, situation and
 * manifestation events that one writes decide what LegendaXml and the later steps answer. Messages
 * for the user gather in the TResultado passed along.
 */
#include "inbound/caixa/caixa_entrada.h"

#include <pugixml.hpp>

#include <optional>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/caixa/assinatura_xml.h"
#include "inbound/consulta_chave_sefaz.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/importacao/documento_xml.h"
#include "servicos/retornos_sefaz.h"

namespace kapro::entrada::caixa {

// The order matters: EnviaManifestacao takes a position in this same order and maps 0 to 3 to
// event types 2, 1, 3 and 4 for an NF-e, while 4 is the one position it takes for a CT-e. Moving a
// text here without changing those tables would send another event than the one shown.
const char* const kEventosManifesto[6] = {"Conhecimento da Operação",
                                          "Confirmação da Operação",
                                          "Desconhecimento da Operação",
                                          "Operação não realizada",
                                          "Desacordo",
                                          "Cancelamento Desacordo"};

// Lists the documents of one CNPJ that have no entry note yet. The manifestation columns look at
// the event with the highest ID_HISTORICO_MANIFESTO, so a newer event hides the older ones. TRUNC
// on DHEMI keeps a document issued at 23:30 on the final day inside the range, and
// :ELIMINAR_FILTRO_DATA = 1 switches the range off. The labels 'Sim', 'Não' and 'Sim/Confirmado'
// are compared letter by letter in LegendaXml, so both must change together. The FILTRO mark
// follows complete conditions, so a condition put there has to begin with AND.
const char* const kSqlImportaXML =
    "SELECT /* PRG# 1753 */ 0 CHECK_, MDE.ID_MDECONSULTARETORNO, MDE.CHAVE, MDE.SERIE, MDE.NNF, "
    "MDE.HANDLE, MDE.NSU, MDE.CODIGO_EMPRESA, MDE.ORIGEM_XML, MDE.ARQUIVO_XML_INVALIDO, "
    "MDE.CIENCIAOPERACAO_CONFIRMADA, MDE.SITUACAO_NFE SITUACAO, MDE.CNPJ_EMITENTE CNPJ, "
    "COALESCE(MDE.NOME_EMITENTE, (SELECT MIN(F.RAZAO_SOCIAL) FROM KAPRO_MAT.FORNECEDOR F WHERE "
    "F.CGC = MDE.CNPJ_EMITENTE), '<NÃO IDENTIFICADO>') NOMEEMITENTE, MDE.VALOR_TOTAL "
    "VALORTOTAL, MDE.DHEMI DTEMISSAO, UPPER(MDE.TIPO_CONSULTA) ESPECIE, CASE WHEN "
    "MDE.XML_DOWNLOAD = 'S' THEN 'Sim' ELSE 'Não' END XML, 'Não' CADASTRADO, (SELECT H.EVENTO "
    "FROM KAPRO_NFE.HISTORICO_MANIFESTO H WHERE H.CHAVE_ACESSO = MDE.CHAVE AND "
    "H.ID_HISTORICO_MANIFESTO = (SELECT MAX(H2.ID_HISTORICO_MANIFESTO) FROM "
    "KAPRO_NFE.HISTORICO_MANIFESTO H2 WHERE H2.CHAVE_ACESSO = MDE.CHAVE)) EVENTO, "
    "NVL(MDE.IGNORAR_IMPORTACAO, 0) IGNORAR_IMPORTACAO, LPAD(MDE.NSU, 15, '0') NSU_COMPLETO, "
    "MDE.ASSINATURA_VALIDA, CASE MDE.ASSINATURA_VALIDA WHEN 'S' THEN 'Verificada' WHEN 'N' "
    "THEN 'Não verificada' END ASSINATURA, CASE WHEN NOT EXISTS (SELECT 1 FROM "
    "KAPRO_NFE.HISTORICO_MANIFESTO H WHERE H.CHAVE_ACESSO = MDE.CHAVE) THEN 'Não' WHEN (SELECT "
    "H.EVENTO FROM KAPRO_NFE.HISTORICO_MANIFESTO H WHERE H.ID_HISTORICO_MANIFESTO = (SELECT "
    "MAX(H2.ID_HISTORICO_MANIFESTO) FROM KAPRO_NFE.HISTORICO_MANIFESTO H2 WHERE H2.CHAVE_ACESSO "
    "= MDE.CHAVE)) = '1' THEN 'Sim/Confirmado' ELSE 'Sim' END MDE, (SELECT CASE H.EVENTO WHEN "
    "'1' THEN 'Confirmação da Operação' WHEN 'CO' THEN 'Confirmação da Operação' WHEN '2' THEN "
    "'Ciência da Operação' WHEN 'CC' THEN 'Ciência da Operação' WHEN '3' THEN 'Desconhecimento' "
    "WHEN 'DO' THEN 'Desconhecimento' WHEN '4' THEN 'Operação não Realizada' WHEN 'OR' THEN "
    "'Operação não Realizada' WHEN 'X' THEN 'Desacordo' WHEN 'CX' THEN 'Cancelamento Desacordo' "
    "END FROM KAPRO_NFE.HISTORICO_MANIFESTO H WHERE H.ID_HISTORICO_MANIFESTO = (SELECT "
    "MAX(H2.ID_HISTORICO_MANIFESTO) FROM KAPRO_NFE.HISTORICO_MANIFESTO H2 WHERE H2.CHAVE_ACESSO "
    "= MDE.CHAVE)) MDEDESCRICAO, CASE WHEN EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_MULTICTE I WHERE "
    "I.CTE_CHAVE_ACESSO = MDE.CHAVE) THEN 'Sim' ELSE 'Não' END MULTICTE FROM "
    "KAPRO_FIS.MDE_CONSULTARETORNO MDE JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
    "MDE.CODIGO_EMPRESA WHERE E.CGC = :CNPJ AND (:ELIMINAR_FILTRO_DATA = 1 OR TRUNC(MDE.DHEMI) "
    "BETWEEN :DATA_INICIAL AND :DATA_FINAL) AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA "
    "N WHERE N.CHAVE_ACESSO_NFE = MDE.CHAVE) AND NVL(MDE.IGNORAR_IMPORTACAO, 0) = "
    ":IGNORAR_IMPORTACAO /*FILTRO*/ ORDER BY MDE.ID_MDECONSULTARETORNO DESC";

// Picks the legend of a row by testing the cases from the most specific to the loosest; the first
// match wins. A combination that fits none, such as an authorised row of origin A whose last event
// is X and whose XML is missing, ends as Nenhuma.
TLegendaXml LegendaXml(const TLinhaXml& l) {
  std::string situacao = l.Situacao;
  for (char& c : situacao)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // The situation is tested before everything else, so a cancelled row, one marked GTVe or one
  // with an empty situation is struck out whatever its manifestation and download flags say.
  if (situacao != "AUTORIZADA") return TLegendaXml::Riscada;
  const bool a = l.Origem == "A", s = l.Ciencia == "S", n = l.Ciencia == "N";
  // No full XML and no registration yet; the four cases that follow depend on it, and once the XML
  // is there the XmlBaixado test takes over.
  const bool semXml = l.XML == "Não" && l.Cadastrado == "Não";
  const std::string& e = l.Evento;
  if (l.MDe == "Não" && semXml && n && a) return TLegendaXml::Pendente;
  if (l.MDe == "Sim" && semXml && (e == "2" || e == "CC") && s && a)
    return TLegendaXml::Manifestado;
  if (l.MDe == "Sim/Confirmado" && semXml && (e == "1" || e == "CO") && s && a)
    return TLegendaXml::ManifestadoConfirmado;
  // Both spellings of an event code count, digit and letters: 3 and DO for unknown operation, 4
  // and OR for operation not carried out.
  if (l.MDe == "Sim" && semXml && (e == "3" || e == "4" || e == "DO" || e == "OR") && s && a)
    return TLegendaXml::ManifestadoOperacaoNaoRealizada;
  const bool manifestado = l.MDe == "Sim" || l.MDe == "Sim/Confirmado";
  if (manifestado && l.XML == "Sim" && l.Cadastrado == "Não" && s && a)
    return TLegendaXml::XmlBaixado;
  if (l.Origem == "M") return TLegendaXml::XmlBaixadoManual;
  // Catches rows that have an event but whose acknowledgement flag is N. ForcaDownloadXml leaves
  // them so when Sefaz gives only the summary: with MDe "Sim", Ciencia "N" and origin A, the row
  // goes back to Pendente.
  if (manifestado && n && a) return TLegendaXml::Pendente;
  return TLegendaXml::Nenhuma;
}

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// A text made only of blanks gives an empty string, which EnviaManifestacao uses to skip empty
// lines.
std::string SemBrancos(const std::string& t) {
  const size_t i = t.find_first_not_of(" \t\r\n");
  return i == std::string::npos ? std::string()
                                : t.substr(i, t.find_last_not_of(" \t\r\n") - i + 1);
}

// ASSINATURA_VALIDA of the row, with a red line naming the key when the check failed; true
// when the signature verified.
bool MarcaAssinatura(db::Connection& conn, double id, const std::string& chave,
                     const std::string& xml, TResultado& log) {
  std::string motivo;
  const bool valida = VerificaAssinatura(xml, motivo);
  // The verdict is stored in both cases, since PerguntaAssinaturaNaoVerificada later reads this
  // column to decide whether to ask the user. A failed check throws nothing and does not undo the
  // stored XML.
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET ASSINATURA_VALIDA = :A WHERE "
      "ID_MDECONSULTARETORNO = :I",
      {Variant(std::string(valida ? "S" : "N")), Variant(id)});
  if (!valida)
    log.push_back({"Assinatura digital da chave " + chave + " não verificada (" + motivo +
                       "): o documento fica registrado como não verificado.",
                   kVermelho});
  return valida;
}

// Inserts without looking for an existing row of the same key; RegistraXmlManual makes that check
// itself before calling. The document's Id must already be final, because it links the XML to its
// MDE_CONSULTARETORNO row.
void GravaXml(db::Connection& conn, const TDocumentoCaixa& doc, const std::string& xml) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ID_MDECONSULTARETORNO, TIPO_CONSULTA, "
      "ARQUIVO_XML) VALUES (:I, :C, :M, UPPER(:T), :X)",
      {Variant(ProximoSequencial(conn, "KAPRO_FIS.SQ_XMLNFE")), Variant(doc.Chave), Variant(doc.Id),
       Variant(doc.Especie), Variant(xml)});
}

// dhEmi's first 19 characters read as date and time (a zone after them is dropped).
TDateTime DataHoraXml(const std::string& texto) {
  // "2024-05-10T14:30:00-03:00" is cut to "2024-05-10T14:30:00", so the issuer's local time is
  // kept without conversion. A text shorter than 19 characters takes the same error path as one
  // that is no date.
  const std::optional<TDateTime> d =
      texto.size() < 19 ? std::nullopt : importacao::LeDataXml(texto.substr(0, 19));
  if (!d)
    throw EConvertError("A data de emissão (ide/dhEmi) não é uma data e hora válida: '" + texto +
                        "'");
  return *d;
}

}  // namespace

// Throws when the row is gone, so callers never get a half-filled document. The kind comes in
// upper case because the other functions compare it with "NFE" and "CTE" exactly.
TDocumentoCaixa LeDocumento(db::Connection& conn, double id) {
  auto st = conn.Prepare(
      "SELECT ID_MDECONSULTARETORNO, CHAVE, UPPER(TIPO_CONSULTA) TIPO_CONSULTA, NSU FROM "
      "KAPRO_FIS.MDE_CONSULTARETORNO WHERE ID_MDECONSULTARETORNO = :I");
  st->SetParam("I", Variant(id));
  st->Execute();
  if (!st->Next()) throw Exception("Documento recebido " + FormatFloat("0", id) + " não existe.");
  // Columns are read by position into the members in order, so the SELECT list and this line have
  // to change together.
  TDocumentoCaixa d{st->AsFloat(0), st->AsString(1), st->AsString(2), st->AsFloat(3)};
  st->Close();
  return d;
}

// Returns the server address, or throws when the e-Doc parameters are incomplete. Each warning
// goes to the log before the exception, so the user sees everything that is missing at once and
// not just the first item.
std::string ConectarEdoc(db::Connection& conn, double empresa, TResultado& log) {
  const ParametrosEDoc p = LeParametrosEDoc(conn, empresa);
  const std::vector<std::string> avisos = AvisosServidorXML(p);
  for (const std::string& a : avisos) log.push_back({a, kVermelho});
  if (!avisos.empty()) throw Exception(MensagemServidorNaoConfigurado(p));
  const ServidorXml s = ConfiguraServidorXML(p);
  log.push_back({"Conectado no e-Doc (" + s.ServerURL + "). CNPJ: " + p.Cnpj, kPreto});
  return s.ServerURL;
}

// An unknown UF or a blank code gives an empty string, which the callers' atoi turns into 0. The
// code is a number in the database and is formatted without decimals.
std::string RetornaCodigoOrgaoSefaz(db::Connection& conn, const std::string& uf) {
  const Variant v = conn.SelectValue(
      "SELECT CODIGO_ORGAO_SEFAZ FROM KAPRO_MAT.ESTADO WHERE UF = :PUF", {Variant(uf)});
  return v.IsNullOrEmpty() ? std::string() : FormatFloat("0", v.AsFloat());
}

// Pads with zeros on the left to 15 digits, as NSU_COMPLETO does in the list query: 1234 becomes
// "000000000001234". A number that already has 15 digits or more is left as it is.
std::string NsuCompleto(double nsu) {
  std::string t = FormatFloat("0", nsu);
  while (t.size() < 15) t.insert(t.begin(), '0');
  return t;
}

// True means the Sefaz answered that the document is cancelled, and the row then says so too.
// False covers more than "authorised": it is also the result for another kind of document and for
// an answer that settled nothing, so it must not be read as proof that the document is valid.
bool ConsultaCancelada(db::Connection& conn, IComponenteFiscal& comp, const TDocumentoCaixa& doc,
                       const std::string& cnpjEmpresa, TResultado& log) {
  const bool nfe = doc.Especie == "NFE";
  if (!nfe && doc.Especie != "CTE") return false;
  TRetornoManager r;
  if (nfe) {
    log.push_back({"Consultando situação da NFe na Sefaz.", kPreto});
    const int orgao = std::atoi(RetornaCodigoOrgaoSefaz(conn, comp.GetUF()).c_str());
    // The NF-e situation is taken from the distribution service, asked by key, whose content comes
    // compressed in docZip elements; the CT-e has a direct consult whose answer is read as it
    // stands.
    const std::string resposta = comp.ConsultarDistribuicaoDFeChave(orgao, cnpjEmpresa, doc.Chave);
    std::string xml = resposta;
    try {
      pugi::xml_document d;
      if (d.load_string(resposta.c_str())) {
        const pugi::xpath_node_set zips = d.select_nodes("//*[local-name()='docZip']");
        // With several docZip elements the last one is used: of three, the one at index 2. With
        // none, or an empty one, xml keeps the raw answer and the situation is read from that.
        const std::string ultimo = zips.empty() ? "" : zips[zips.size() - 1].node().child_value();
        if (!ultimo.empty()) xml = comp.DescompactarXMLZip(ultimo);
      }
      lerRetornoConsultaSituacao(xml, r);
    } catch (const EXmlInvalido&) {
      // An answer that does not parse leaves the situation empty: not verified.
    }
  } else {
    log.push_back({"Consultando situação do CTe na Sefaz.", kPreto});
    lerRetornoConsultaSituacao(comp.ConsultarCT(doc.Chave), r);
  }
  if (!SituacaoSefazCancelada(r.situacao)) {
    if (SituacaoSefazAutorizada(r.situacao)) return false;
    // An empty, unreadable or error answer is no check: the file's own protocol decides
    // (PreparaImportacao).
    const std::string codigo = RetiraEspacos(r.situacao);
    log.push_back({"Não foi possível verificar a situação da chave " + doc.Chave + " na SEFAZ" +
                       (codigo.empty() ? "" : " (" + codigo + ")") +
                       ": vale o protocolo do próprio arquivo.",
                   kVermelho});
    return false;
  }
  // Storing the cancellation makes it last: PreparaImportacao refuses the row from this column
  // alone, and LegendaXml strikes it out.
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET SITUACAO_NFE = 'CANCELADA' WHERE "
      "ID_MDECONSULTARETORNO = :I",
      {Variant(doc.Id)});
  log.push_back({(nfe ? "Essa NFe foi cancelada na SEFAZ! Chave de acesso: "
                      : "Esse CTe foi cancelado na SEFAZ! Chave de acesso: ") +
                     doc.Chave,
                 kVermelho});
  return true;
}

// True is returned in one case only: Sefaz had just the summary, so there is no full XML to import
// yet. A finished download, an answer that fits neither schema and a document of another kind all
// give false, so the caller has to look at the stored XML to know whether there is one.
bool ForcaDownloadXml(db::Connection& conn, IComponenteFiscal& comp, const TDocumentoCaixa& doc,
                      const std::string& cnpjEmpresa, TResultado& log) {
  const bool nfe = doc.Especie == "NFE";
  if (!nfe && doc.Especie != "CTE") return false;
  // A stored row with a blank XML goes before the consult.
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIS.MDE_XMLNFE WHERE CHAVE = :C AND NVL(LENGTH(TRIM(ARQUIVO_XML)), 0) = 0",
      {Variant(doc.Chave)});
  const std::string tipo = nfe ? "NFe" : "CTe";
  try {
    const int orgao = std::atoi(RetornaCodigoOrgaoSefaz(conn, comp.GetUF()).c_str());
    log.push_back({"Executando download da " + tipo + ".", kPreto});
    // An NF-e is asked for by its access key and a CT-e by its NSU, which has to go in the
    // 15-digit form.
    const std::string resposta =
        nfe ? comp.ConsultarDistribuicaoDFeChave(orgao, cnpjEmpresa, doc.Chave)
            : comp.ConsultarDistribuicaoDFe(orgao, cnpjEmpresa, NsuCompleto(doc.Nsu));
    const TDistribuicao r = LeDistribuicao(resposta);
    // Both the status and the schema name must fit. The search is for a part of the name, so
    // whatever follows "procNFe" or "procCTe" does not matter, while a summary schema falls
    // through to the next test.
    if (r.cStat == "138" && r.Schema.find(nfe ? "procNFe" : "procCTe") != std::string::npos) {
      const std::string xml = comp.DescompactarXMLZip(r.Conteudo);
      GravaXml(conn, doc, xml);
      conn.ExecSQL(nfe ? "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET CIENCIAOPERACAO_CONFIRMADA = "
                         "'S', XML_DOWNLOAD = 'S', XML_EXPORTADO = 'S', WEBSERVICE_RETORNO = "
                         "'Download NFe gerado a partir da importação' WHERE "
                         "ID_MDECONSULTARETORNO = :I"
                       : "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET CIENCIAOPERACAO_CONFIRMADA = "
                         "'S', XML_DOWNLOAD = 'S', XML_EXPORTADO = 'S' WHERE "
                         "ID_MDECONSULTARETORNO = :I",
                   {Variant(doc.Id)});
      // The download counts as done even if the signature does not verify; the result only changes
      // the colour of the closing message and the stored flag.
      const bool valida = MarcaAssinatura(conn, doc.Id, doc.Chave, xml, log);
      log.push_back(
          {"Download da " + tipo + doc.Especie + " concluído.", valida ? kVerde : kVermelho});
      return false;
    }
    if (r.Schema.find(nfe ? "resNFe" : "resCTe") != std::string::npos) {
      log.push_back(
          {"Xml completo ainda não disponível, caso a chave não possua um manifesto de ciência "
           "execute-o novamente e aguarde até a Sefaz disponibilizar o arquivo completo.",
           kAzul});
      // Any XML kept for this key is removed and the flags go back to N, so the row is again one
      // that still needs its download. Leaving XML_DOWNLOAD at S would show the list a file that
      // is not there.
      conn.ExecSQL("DELETE FROM KAPRO_FIS.MDE_XMLNFE WHERE CHAVE = :C", {Variant(doc.Chave)});
      conn.ExecSQL(
          "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET CIENCIAOPERACAO_CONFIRMADA = 'N', "
          "XML_DOWNLOAD = 'N', XML_EXPORTADO = 'N', WEBSERVICE_RETORNO = 'XML Resumo' WHERE "
          "ID_MDECONSULTARETORNO = :I",
          {Variant(doc.Id)});
      return true;
    }
    return false;
  } catch (const std::exception&) {
    log.push_back(
        {"Indisponibilidade na consulta com a Sefaz, aguarde e tente novamente mais tarde.",
         kVermelho});
    // The try covers the consult, the unpacking and the writes, so a failure in any of them gets
    // the message above. For an NF-e the error then stops the caller too; for a CT-e it ends here
    // and the caller goes on with false.
    if (nfe) throw;
    return false;
  }
}

// Books a file supplied by hand. Refusals are logged and return before anything is written; a bad
// issue date is the exception, as DataHoraXml throws out of this function.
void RegistraXmlManual(db::Connection& conn, const std::string& cnpjEmpresa,
                       const std::string& arquivo, TResultado& log) {
  const std::string texto = XmlEmUtf8(arquivo);
  importacao::TDocumentoXml d;
  try {
    d = importacao::LeDocumentoXml(texto);
  } catch (const Exception&) {
    log.push_back({"Erro ao encontrar a estrutura do XML.", kVermelho});
    return;
  }
  // The key comes from the protocol, so a file without one has an empty key and is refused below.
  const std::string chave = d.ChaveProtocolo;
  pugi::xml_document doc;
  doc.load_buffer(texto.data(), texto.size());
  // The path starts under the root element, which is the wrapper that holds document and protocol
  // together. In pugixml a missing step gives a null node whose children and values are empty, so
  // the reads below need no check of their own.
  const pugi::xml_node inf =
      doc.document_element().first_element_by_path(d.CTe ? "CTe/infCte" : "NFe/infNFe");
  const bool total =
      d.CTe ? bool(inf.child("vPrest")) : bool(inf.first_element_by_path("total/ICMSTot"));
  if (chave.empty() || !total) {
    log.push_back({"Erro ao encontrar a estrutura do XML.", kVermelho});
    return;
  }
  // A protocol of another key would book this file under that key.
  const std::string outraChave = importacao::ProtocoloDeOutraChave(d);
  if (!outraChave.empty()) {
    log.push_back({outraChave, kVermelho});
    return;
  }
  const std::string dhEmi = inf.first_element_by_path("ide/dhEmi").child_value();
  const std::string valor = d.CTe ? inf.first_element_by_path("vPrest/vTPrest").child_value()
                                  : inf.first_element_by_path("total/ICMSTot/vNF").child_value();
  const std::string especie = d.CTe ? "CTE" : "NFE";
  // The checks and the rows they allow, all or nothing, in one commit.
  std::optional<db::Transaction> transacao;
  // A transaction is opened only if the caller has none; otherwise the writes join the caller's,
  // and the commit is left to the caller.
  if (!conn.InTransaction()) transacao.emplace(conn);
  if (!conn.SelectValue("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                        "CHAVE_ACESSO_NFE = :K",
                        {Variant(chave)})
           .IsNullOrEmpty()) {
    log.push_back(
        {"Não é permitido importar a chave " + chave + ", pois já possui uma nota de entrada",
         kVermelho});
    return;
  }
  const Variant empresa = conn.SelectValue(
      "SELECT MIN(CODIGO_EMPRESA) FROM KAPRO_FIS.EMPRESA WHERE CGC = :C", {Variant(cnpjEmpresa)});
  // The file must be addressed to the company in use: its recipient is compared with cnpjEmpresa
  // as plain text, so both have to be in the same format.
  if (d.CNPJTomador != cnpjEmpresa) {
    log.push_back(
        {"Não é permitido importar a chave " + chave + " Tomador diferente da empresa selecionada",
         kVermelho});
    return;
  }
  if (!conn.SelectValue("SELECT ID_XMLNFE FROM KAPRO_FIS.MDE_XMLNFE WHERE CHAVE = :K",
                        {Variant(chave)})
           .IsNullOrEmpty()) {
    log.push_back({"Não é permitido importar a chave " + chave + " já possui download", kVermelho});
    return;
  }
  // The key may already have a row from the distribution service, for example one with only a
  // summary. That row is then reused and keeps its NSU, date and value.
  const Variant existente = conn.SelectValue(
      "SELECT ID_MDECONSULTARETORNO FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :K",
      {Variant(chave)});
  TDocumentoCaixa caixa{0, chave, especie, 99999};
  if (existente.IsNullOrEmpty()) {
    // Read only for a new row, since an existing one has its date already, and read before the
    // sequence number is taken.
    const TDateTime emissao = DataHoraXml(dhEmi);
    caixa.Id = ProximoSequencial(conn, "KAPRO_FIS.SQ_MDECONSULTARETORNO");
    // The flags start at N and the UPDATE below sets them to S for new and reused rows alike. An
    // absent total is stored as NULL, not as 0. Origin M leads LegendaXml to XmlBaixadoManual.
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, NSU, "
        "CHAVE, HANDLE, DHEMI, TIPO_CONSULTA, SERIE, NNF, SITUACAO_NFE, VALOR_TOTAL, "
        "CNPJ_EMITENTE, NOME_EMITENTE, CIENCIAOPERACAO_CONFIRMADA, XML_DOWNLOAD, XML_EXPORTADO, "
        "ARQUIVO_XML_INVALIDO, DATA_HORA_CRIACAO, WEBSERVICE_RETORNO, CHAVE_IMPORTADAMANUAL, "
        "IGNORAR_IMPORTACAO, ORIGEM_XML) VALUES (:I, :E, 99999, :K, '99999', :D, :T, :S, :N, "
        "'AUTORIZADA', :V, :CE, :NE, 'N', 'N', 'N', 'N', SYSDATE, 'Importaçao Manual', 'N', 0, "
        "'M')",
        {Variant(caixa.Id), empresa, Variant(chave), Variant(emissao), Variant(especie),
         Variant(d.Serie), Variant(d.NumeroNota),
         valor.empty() ? Variant::Null() : Variant(std::atof(valor.c_str())),
         Variant(d.CNPJEmitente), Variant(d.NomeEmitente)});
  } else {
    caixa.Id = existente.AsFloat();
  }
  GravaXml(conn, caixa, texto);
  // Besides the download flags, this brings back a reused row that had been ignored and changes
  // its origin to M, so from here on it is shown as imported by hand.
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET CIENCIAOPERACAO_CONFIRMADA = 'S', XML_DOWNLOAD "
      "= 'S', XML_EXPORTADO = 'S', ARQUIVO_XML_INVALIDO = 'N', ORIGEM_XML = 'M', "
      "IGNORAR_IMPORTACAO = 0 WHERE ID_MDECONSULTARETORNO = :I",
      {Variant(caixa.Id)});
  const bool assinada = MarcaAssinatura(conn, caixa.Id, chave, texto, log);
  // The commit comes before the closing message, so success is reported only for rows that are
  // stored. An unverified signature does not hold it back.
  if (transacao) transacao->Commit();
  if (!assinada) {
    log.push_back(
        {"Importada a chave " + chave + " com a assinatura digital não verificada", kVermelho});
  } else {
    log.push_back({existente.IsNullOrEmpty()
                       ? "Importada a chave " + chave + "com sucesso"
                       : "Importada a chave " + chave + " com retorno DFe com sucesso",
                   kVerde});
  }
}

// Sends the confirmation event for an NF-e and returns an empty string when it is accepted or was
// already recorded; otherwise it returns the description Sefaz gave for the refusal.
std::string ConfirmaOperacao(db::Connection& conn, const FabricaComponente& componentes,
                             double empresa, const std::string& chave, const std::string& cnpj) {
  // Only code 1 counts as already confirmed, the same code that the INSERT below and
  // EnviaManifestacao write. This makes a repeated call harmless: the second one returns here
  // without sending anything.
  if (conn.SelectValue("SELECT COUNT(*) FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE CHAVE_ACESSO = "
                       ":K AND EVENTO = '1'",
                       {Variant(chave)})
          .AsInteger() > 0)
    return {};
  // The time comes from the database, not from this machine, in the form "2024-05-10T14:30:00";
  // the zone is looked up by UF and passed separately.
  const std::string hora = Texto(conn.SelectValue(
      "SELECT TO_CHAR(SYSDATE, 'YYYY-MM-DD') || 'T' || TO_CHAR(SYSDATE, 'HH24:MI:SS') FROM DUAL"));
  const std::unique_ptr<IComponenteFiscal> comp = componentes(empresa, "NFE");
  const std::string fuso = obterFusoHorario(conn, comp->GetUF());
  const std::string resposta =
      comp->EnviarManifestacaoDestinatario(1, chave, "91", fuso, 1, hora, "Confirmação", cnpj);
  TRetornoManager r;
  lerRetornoSefaz(resposta, r);
  if (!ManifestacaoAceita(r.situacao)) return r.descricaoSituacao;
  // Recorded only after acceptance, so a refused event leaves no history and can be sent again.
  conn.ExecSQL(
      "INSERT INTO KAPRO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, "
      "DATA_EVENTO, EVENTO, JUSTIFICATIVA, USUARIO, WEBSERVICE_RETORNO) VALUES (:I, :K, SYSDATE, "
      "'1', NULL, USER, :R)",
      {Variant(ProximoSequencial(conn, "KAPRO_NFE.SQ_HISTORICO_MANIFESTO")), Variant(chave),
       Variant(resposta)});
  return {};
}

// Runs the checks from the cheapest to those that need the parsed file, and stops at the first
// failure. Success gives a result whose Xml is never empty; a refusal gives a default result and a
// red line in the log, which is how the two can be told apart.
TDocumentoImportacao PreparaImportacao(db::Connection& conn, double empresa,
                                       const TDocumentoCaixa& doc, TResultado& log) {
  TDocumentoImportacao r;
  auto erro = [&](const std::string& texto) {
    log.push_back({texto, kVermelho});
    return TDocumentoImportacao{};
  };
  // The row's stored situation and its last manifestation event.
  auto linha = conn.Prepare(
      "SELECT UPPER(MDE.SITUACAO_NFE), (SELECT H.EVENTO FROM KAPRO_NFE.HISTORICO_MANIFESTO H "
      "WHERE H.CHAVE_ACESSO = MDE.CHAVE AND H.ID_HISTORICO_MANIFESTO = (SELECT "
      "MAX(H2.ID_HISTORICO_MANIFESTO) FROM KAPRO_NFE.HISTORICO_MANIFESTO H2 WHERE "
      "H2.CHAVE_ACESSO = MDE.CHAVE)) FROM KAPRO_FIS.MDE_CONSULTARETORNO MDE WHERE "
      "MDE.ID_MDECONSULTARETORNO = :I");
  linha->SetParam("I", Variant(doc.Id));
  linha->Execute();
  // If the row is not found both texts stay empty and pass the two tests that follow; the document
  // then depends on the stored XML and its protocol.
  std::string situacao, evento;
  if (linha->Next()) {
    situacao = linha->AsString(0);
    evento = RetiraEspacos(linha->AsString(1));
  }
  linha->Close();
  if (situacao == "CANCELADA")
    return erro("Operação não permitida, a Nota está Cancelada. Chave de acesso: " + doc.Chave);
  // Only the last event counts. A CT-e with X followed by CX, a disagreement that was later
  // cancelled, arrives here as CX and is let through.
  if (evento == "3" || evento == "4" || evento == "DO" || evento == "OR" || evento == "X")
    return erro(
        "Não é permitido gerar entrada quando o evento do Manifesto é \"Desconhecimento da "
        "Operação\", \"Operação não realizada\" ou \"Desacordo(CTe)\"! Chave de acesso: " +
        doc.Chave);
  const Variant xml = conn.SelectValue(
      "SELECT N.ARQUIVO_XML FROM KAPRO_FIS.MDE_XMLNFE N WHERE N.CHAVE = :K", {Variant(doc.Chave)});
  if (xml.IsNullOrEmpty())
    return erro("Erro ao importar XML: Operation aborted - Chave de Acesso: " + doc.Chave);
  importacao::TDocumentoXml d;
  try {
    d = importacao::LeDocumentoXml(xml.AsString());
  } catch (const Exception& e) {
    // A transport-value guide leaves the pending documents for good.
    if (doc.Especie == "CTE" && importacao::EhGTVe(xml.AsString())) {
      log.push_back({"Erro ao importar XML - Tipo GTVe!", kVermelho});
      // IGNORAR_IMPORTACAO = 1 is what takes the row out of the normal list, which asks for rows
      // where it is 0; the situation text also makes it struck out when ignored rows are listed.
      conn.ExecSQL(
          "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET SITUACAO_NFE = 'GTVe', "
          "ARQUIVO_XML_INVALIDO = 'S', IGNORAR_IMPORTACAO = 1 WHERE ID_MDECONSULTARETORNO = :I",
          {Variant(doc.Id)});
      log.push_back(
          {"Chave de Acesso Removida da Listagem, Clique no botão Localizar para atualizar!",
           kPreto});
      return erro("Erro ao importar XML: Operation aborted - Chave de Acesso: " + doc.Chave);
    }
    return erro("Erro ao importar XML: " + std::string(e.what()) +
                " - Chave de Acesso: " + doc.Chave);
  }
  // An NF-e must be 4.00, while a CT-e may be 3.00 or 4.00. The next test also refuses a file
  // whose kind differs from its row, such as an NF-e stored under a CTE row, with the same
  // message.
  const bool versao = d.CTe ? d.Versao == "3.00" || d.Versao == "4.00" : d.Versao == "4.00";
  if (!versao || d.CTe != (doc.Especie == "CTE"))
    return erro(
        "Versão de XML não suportada! Apenas permitida versão 4.00 do layout da NFe! Chave de "
        "Acesso: " +
        doc.Chave);
  const std::string outraChave = importacao::ProtocoloDeOutraChave(d);
  if (!outraChave.empty()) return erro(outraChave);
  // The file's own protocol: a denied document or one the file shows cancelled is no purchase.
  const std::string cStat = RetiraEspacos(d.SituacaoProtocolo);
  if (cStat == "110" || cStat == "301" || cStat == "302")
    return erro("Uso Denegado na SEFAZ (" + cStat + " - " + d.MotivoProtocolo +
                "): o documento não pode gerar nota de entrada! Chave de Acesso: " + doc.Chave);
  // This catches a cancellation that ConsultaCancelada could not confirm because Sefaz gave no
  // usable answer. Unlike a denial, it is written to the row, so the next attempt already stops at
  // the stored situation.
  if (d.EventoCancelamento || SituacaoSefazCancelada(cStat)) {
    conn.ExecSQL(
        "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET SITUACAO_NFE = 'CANCELADA' WHERE "
        "ID_MDECONSULTARETORNO = :I",
        {Variant(doc.Id)});
    return erro((d.CTe ? "Esse CTe foi cancelado na SEFAZ! Chave de acesso: "
                       : "Essa NFe foi cancelada na SEFAZ! Chave de acesso: ") +
                doc.Chave);
  }
  // The duplicate note and the supplier are checked for an NF-e only; a CT-e returns with
  // Fornecedor as the type initialises it.
  if (!d.CTe) {
    auto st = conn.Prepare(
        "SELECT NOTA_ENTRADA, DATA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE CODIGO_EMPRESA = :E "
        "AND CHAVE_ACESSO_NFE = :K");
    st->SetParam("E", Variant(empresa));
    st->SetParam("K", Variant(doc.Chave));
    st->Execute();
    if (st->Next()) {
      const std::string texto =
          "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\r"
          "Documento: " +
          st->AsString(0) +
          "\rData de Entrada: " + FormatDateTime("dd/mm/yyyy", st->AsDateTime(1)) +
          "\rChave de Acesso: " + doc.Chave;
      st->Close();
      return erro(texto);
    }
    // One CNPJ may belong to several suppliers; the ORDER BY puts the lowest code first so that
    // the choice does not vary between runs.
    const Variant fornecedor = conn.SelectValue(
        "SELECT F.CODIGO_FORNECEDOR FROM KAPRO_MAT.FORNECEDOR F JOIN KAPRO_VEN.ENTIDADE E ON "
        "E.ID_ENTIDADE = F.ID_ENTIDADE WHERE E.CPF_CNPJ = :C ORDER BY F.CODIGO_FORNECEDOR",
        {Variant(d.CNPJEmitente)});
    if (fornecedor.IsNullOrEmpty())
      return erro("Fornecedor não cadastrado! Chave de Acesso: " + doc.Chave);
    r.Fornecedor = fornecedor.AsFloat();
  }
  r.Xml = xml.AsString();
  r.Especie = d.CTe ? "CTE" : "NFE";
  return r;
}

// Moves a row between the normal and the ignored list and can be undone with false. The list query
// treats NULL as 0, so rows never touched by this count as not ignored.
void MarcaIgnorado(db::Connection& conn, double id, bool ignorar) {
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET IGNORAR_IMPORTACAO = :G WHERE "
      "ID_MDECONSULTARETORNO = :I",
      {Variant(ignorar ? 1 : 0), Variant(id)});
}

// Tells whether a selection is about disagreement and whether it mixes disagreement with other
// events. "Desacordo" with "Confirmação da Operação" is mixed; two different events without
// "Desacordo" are not, since only that one needs a different form of sending.
TSelecaoDesacordo SelecaoDesacordo(const std::vector<std::string>& eventos) {
  const auto maiusculas = [](std::string t) {
    for (char& c : t)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
  };
  TSelecaoDesacordo r;
  std::string referencia;
  for (const std::string& e : eventos) {
    const std::string texto = maiusculas(e);
    // The first text that is not empty becomes the reference for the rest; empty ones before it
    // are passed over.
    if (referencia.empty()) {
      referencia = texto;
      continue;
    }
    if (texto != referencia && (texto == "DESACORDO" || referencia == "DESACORDO"))
      r.Misturada = true;
  }
  r.Desacordo = referencia == "DESACORDO";
  return r;
}

// Sends one event per key and handles each key alone: a refusal is logged in red and the loop goes
// on. An exception ends the loop, with the history of the keys already accepted inserted by then.
void EnviaManifestacao(db::Connection& conn, const FabricaComponente& componentes, double empresa,
                       const std::string& especie, const std::vector<std::string>& chaves,
                       int posicao, const std::string& justificativa, TResultado& log) {
  // The limit applies to the lines received, so blank ones count towards the 50 even though the
  // loop skips them.
  if (chaves.empty() || chaves.size() > 50) {
    log.push_back({"Selecione no mímino 1 chave e no máximo 50 chaves.", kVermelho});
    return;
  }
  // Both tables are indexed by the position chosen: the first gives the type sent to Sefaz, the
  // second the code kept in the history. Position 0 is type 2 and position 1 is type 1, so the
  // position itself must not be used as the type.
  static const int kTipo[] = {2, 1, 3, 4};
  static const char* const kCodigo[] = {"2", "1", "3", "4"};
  const bool nfe = especie != "CTE";
  // Besides matching the event to the kind of document, this keeps the index inside the four
  // entries of the tables. Any kind other than "CTE" is treated as an NF-e.
  if (nfe ? posicao < 0 || posicao > 3 : posicao != 4) return;
  log.push_back({"", kRoxo});
  for (const std::string& linha : chaves) {
    const std::string chave = SemBrancos(linha);
    if (chave.empty()) continue;
    const std::string hora = Texto(conn.SelectValue(
        "SELECT TO_CHAR(SYSDATE, 'YYYY-MM-DD') || 'T' || TO_CHAR(SYSDATE, 'HH24:MI:SS') FROM "
        "DUAL"));
    TRetornoManager r;
    std::string resposta;
    const std::unique_ptr<IComponenteFiscal> comp = componentes(empresa, nfe ? "NFE" : "CTE");
    const std::string fuso = obterFusoHorario(conn, comp->GetUF());
    if (nfe) {
      log.push_back({"Chave: " + chave, kPreto});
      log.push_back({"Enviando MDe a Sefaz...", kAzul});
      // The justification goes along only for positions 2 and 3, unknown operation and operation
      // not carried out; for the first two an empty text is sent even if the user typed one.
      resposta =
          comp->EnviarManifestacaoDestinatario(kTipo[posicao], chave, "91", fuso, 1, hora,
                                               posicao >= 2 ? justificativa : "", comp->GetCNPJ());
      lerRetornoSefaz(resposta, r);
    } else {
      // The disagreement event takes time and zone as one text, so "2024-05-10T14:30:00" and
      // "-03:00" are joined here, whereas the NF-e call receives them apart.
      resposta = comp->EnviarDesacordo(chave, hora + fuso, justificativa, "01");
      lerRetornoEvento(resposta, r);
    }
    const bool aceito =
        nfe ? ManifestacaoAceita(r.situacao) : r.situacao == "135" || r.situacao == "631";
    // The recorded code feeds the rest of the flow: 1 satisfies ConfirmaOperacao, while 3, 4 and X
    // make PreparaImportacao refuse the document.
    if (aceito)
      conn.ExecSQL(
          "INSERT INTO KAPRO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, "
          "DATA_EVENTO, EVENTO, JUSTIFICATIVA, USUARIO, WEBSERVICE_RETORNO) VALUES (:I, :K, "
          "SYSDATE, :E, NULL, USER, :R)",
          {Variant(ProximoSequencial(conn, "KAPRO_NFE.SQ_HISTORICO_MANIFESTO")), Variant(chave),
           Variant(std::string(nfe ? kCodigo[posicao] : "X")), Variant(resposta)});
    log.push_back({"Manifesto da Chave " + chave + " - " + r.descricaoSituacao + "!",
                   aceito ? kVerde : kVermelho});
  }
}

// Returns the question to put to the user, or an empty string when there is nothing to ask. A NULL
// column means the signature was never checked, and that does not raise the question; only a
// recorded N does.
std::string PerguntaAssinaturaNaoVerificada(db::Connection& conn, const TDocumentoCaixa& doc) {
  const Variant valida = conn.SelectValue(
      "SELECT ASSINATURA_VALIDA FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE ID_MDECONSULTARETORNO = "
      ":I",
      {Variant(doc.Id)});
  if (valida.IsNullOrEmpty() || valida.AsString() != "N") return {};
  return "A assinatura digital do documento de chave " + doc.Chave +
         " não foi verificada: o XML pode ter sido alterado depois de emitido.\rDeseja importá-lo "
         "mesmo assim?";
}

}  // namespace kapro::entrada::caixa
