// The inbox's database side on a fresh database, over the simulated fiscal component: the
// download of a complete NF-e by key and of a CT-e by sequence number (Base64 gzip docZip), the
// summary-only answer, XML files registered by hand with their signature checked (a signed
// one, a broken one, a malformed one, a duplicate, another recipient), ignoring documents and
// the recipient's manifestation with its history.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "core/exceptions.h"
#include "core/format.h"
#include "database/loader.h"
#include "inbound/caixa/assinatura_xml.h"
#include "inbound/caixa/caixa_entrada.h"
#include "inbound/caixa/multicte.h"
#include "tests/database/database_fixture.h"
#include "tests/database/parametros_vendas.h"
#include "tests/inbound/cadastro_multicte.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::entrada::caixa {

// GoogleTest finds this overload by argument-dependent lookup, which ignores using-directives, so
// it has to stand in the named namespace and not in the unnamed one below. With it a failed log
// comparison prints the text and colour of each line.
void PrintTo(const TLinha& l, std::ostream* os) {
  *os << "{\"" << l.Texto << "\", " << l.Cor << "}";
}

namespace {

namespace fs = std::filesystem;

// The signed fixtures carry a self-signed test certificate (openssl req -x509) and were signed
// with libxmlsec1 over the NF-e of nfe_1234.xml; the broken one has its vNF changed afterwards.
std::string Fixture(const std::string& nome) {
  // Binary mode keeps the bytes as they are on disk, since a test compares the XML stored in the
  // database with the whole content of the file.
  std::ifstream f(std::string(KAPRO_SOURCE_DIR) + "/tests/inbound/fixtures/importacao/" + nome,
                  std::ios::binary);
  // A fatal ASSERT cannot be used in a function that returns a value. A missing fixture is
  // therefore reported by name here, and the test goes on with an empty text.
  EXPECT_TRUE(f.good()) << nome;
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The keys have 44 digits and hold data the tests expect again elsewhere: the sender's CNPJ
// 12345678000195 and the number 1234 are inside the NF-e key, and the number 77 is inside the CT-e
// key. Keep them in step with the fixtures and with the SQL literals that repeat them.
const char kChaveNFe[] = "35261212345678000195550010000012341000012345";
const char kChaveCTe[] = "35261211222333000181570010000000771000000779";

// Companies 1 and 3 share one CNPJ, so a CNPJ alone does not tell them apart. Document row 1 is
// the NF-e and row 2 the CT-e, and the tests load them by these ids. Both start authorised, not
// downloaded, without an emission date and without a stored XML.
const char* const kCadastros[] = {
    "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF) VALUES (1, "
    "'COMPANHIA DEMO', '98765432000110', 'MS')",
    "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF) VALUES (3, "
    "'COMPANHIA DEMO FILIAL', '98765432000110', 'MS')",
    "INSERT INTO KAPRO_MAT.ESTADO (UF, NOME, CODIGO_ORGAO_SEFAZ, FUSO_HORARIO) VALUES ('SP', "
    "'SAO PAULO', 35, '-03:00')",
    "INSERT INTO KAPRO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, CHAVE, "
    "SITUACAO_NFE, TIPO_CONSULTA, NSU, XML_DOWNLOAD) VALUES (1, 1, "
    "'35261212345678000195550010000012341000012345', 'AUTORIZADA', 'NFE', 41, 'N')",
    "INSERT INTO KAPRO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, CHAVE, "
    "SITUACAO_NFE, TIPO_CONSULTA, NSU, XML_DOWNLOAD) VALUES (2, 1, "
    "'35261211222333000181570010000000771000000779', 'AUTORIZADA', 'CTE', 1234567, 'N')",
};

// Each test gets its own loaded database with the rows of kCadastros and its own simulated
// component. Tests steer the component through its public fields and read back in Chamadas what
// was asked of it.
class CaixaEntrada : public ::testing::Test {
 public:
  CaixaEntrada() {
    // The session user is visible in the results: the manifestation history is expected to carry
    // DEMO as the user who sent the event.
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    for (const char* sql : kCadastros) conn_->ExecSQL(sql);
    // The component is shared because ComponentesSimulados builds a factory over it, while the
    // test keeps its own pointer to change the answers and to read the calls.
    comp_ = std::make_shared<ComponenteFiscalSimulado>();
  }
  // The sender of the fixtures, a registered supplier.
  void CadastraFornecedor() {
    // The invoice's sender is matched to supplier 100 through this entity, whose CNPJ is the one
    // in the fixture. The constructor leaves it out because one test first needs the refusal for
    // an unregistered supplier.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA, CPF_CNPJ) VALUES (10, 'FRIGO', "
        "1, '12345678000195')");
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
        "(100, 'FRIGO', 10)");
  }
  // A database null comes back as the text NULL, so a comparison that meets one fails with a
  // readable value.
  std::string Valor(const std::string& sql) {
    const Variant v = conn_->SelectValue(sql);
    return v.IsNull() ? "NULL" : v.AsString();
  }

  // The order of these members matters: conn_ is a reference into banco_, and members are
  // initialised in the order they are declared, so banco_ must stay first.
  database::testing::BancoCarregado banco_{"kapro-caixa"};
  std::unique_ptr<db::Connection>& conn_ = banco_.conn;
  std::shared_ptr<ComponenteFiscalSimulado> comp_;
};

// Three Base64 characters hold 18 bits, that is the two magic bytes and the first two bits of the
// next byte. The bits 000111 111000 101100 give H, 4 and s, so the prefix holds whatever the XML
// is.
TEST(DocZip, CompactaEDescompactaORecusaOQueNaoEGzip) {
  const std::string xml = "<nfeProc>çã</nfeProc>";
  // The sample has accented letters, which take more than one byte each in UTF-8, so the round
  // trip also shows that the content is handled as bytes.
  EXPECT_EQ(DescompactaDocZip(CompactaDocZip(xml)), xml);
  // The service's docZip: Base64 of a gzip stream (magic 1f 8b).
  EXPECT_EQ(CompactaDocZip(xml).substr(0, 3), "H4s");
  // Content that is not gzip must raise an exception. A returned text could be taken for a
  // document by the caller.
  EXPECT_THROW(DescompactaDocZip("bm90IGd6aXA="), Exception);
}

TEST(Assinatura, VerificaAssinadaERecusaAlteradaOuSemAssinatura) {
  // The reason is an output parameter, filled when the check refuses. The download and the manual
  // registration quote the same texts in their log lines, so a change of wording here shows up in
  // those tests too.
  std::string motivo;
  EXPECT_TRUE(VerificaAssinatura(Fixture("nfe_assinada.xml"), motivo)) << motivo;
  EXPECT_FALSE(VerificaAssinatura(Fixture("nfe_assinatura_quebrada.xml"), motivo));
  EXPECT_EQ(motivo, "assinatura ou resumo não confere");
  // A document without a signature has a reason of its own, different from that of a signature
  // that does not match. Both return false, and only the text tells them apart.
  EXPECT_FALSE(VerificaAssinatura(Fixture("nfe_1234.xml"), motivo));
  EXPECT_EQ(motivo, "documento sem assinatura");
  EXPECT_FALSE(VerificaAssinatura(Fixture("malformado.xml"), motivo));
  EXPECT_EQ(motivo, "XML mal formado");
}

TEST(LegendaXml, CoresDaListaXml) {
  // Some rows differ in one value to show what decides. The sixth and eighth cases are equal but
  // for M against A, which gives XmlBaixadoManual or Nenhuma. The seventh says Sim twice, but its
  // N still makes it Pendente. The status is accepted as AUTORIZADA and as Autorizada, so letter
  // case does not matter there.
  struct Caso {
    TLinhaXml linha;
    TLegendaXml legenda;
  } casos[] = {
      {{"Não", "Não", "Não", "", "N", "A", "AUTORIZADA"}, TLegendaXml::Pendente},
      {{"Sim", "Não", "Não", "CC", "S", "A", "Autorizada"}, TLegendaXml::Manifestado},
      {{"Sim/Confirmado", "Não", "Não", "1", "S", "A", "AUTORIZADA"},
       TLegendaXml::ManifestadoConfirmado},
      {{"Sim", "Não", "Não", "OR", "S", "A", "AUTORIZADA"},
       TLegendaXml::ManifestadoOperacaoNaoRealizada},
      {{"Sim/Confirmado", "Sim", "Não", "1", "S", "A", "AUTORIZADA"}, TLegendaXml::XmlBaixado},
      {{"Não", "Sim", "Não", "", "S", "M", "AUTORIZADA"}, TLegendaXml::XmlBaixadoManual},
      {{"Sim", "Sim", "Não", "2", "N", "A", "AUTORIZADA"}, TLegendaXml::Pendente},
      {{"Não", "Sim", "Não", "", "S", "A", "AUTORIZADA"}, TLegendaXml::Nenhuma},
      {{"Não", "Não", "Não", "", "N", "A", "CANCELADA"}, TLegendaXml::Riscada},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(LegendaXml(c.linha), c.legenda) << c.linha.MDe << c.linha.XML << c.linha.Evento;
}

TEST(SelecaoDesacordo, EventosDasChavesCTeMarcadas) {
  // The order of the events counts when one of them is empty: an empty event before Desacordo is
  // no mixture, but an empty one after it is. Letter case is ignored, as the pair Desacordo and
  // DESACORDO shows. The whole text has to match, so Cancelamento Desacordo is not taken for a
  // disagreement.
  struct Caso {
    std::vector<std::string> eventos;
    bool misturada, desacordo;
  } casos[] = {
      {{"Ciência da Operação", "Desconhecimento"}, false, false},
      {{"Desacordo", "Ciência da Operação"}, true, true},
      {{"", "Desacordo"}, false, true},
      {{"Desacordo", ""}, true, true},
      {{"Desacordo", "DESACORDO"}, false, true},
      {{"Cancelamento Desacordo", "Ciência da Operação"}, false, false},
      {{}, false, false},
  };
  for (const Caso& c : casos) {
    const TSelecaoDesacordo r = SelecaoDesacordo(c.eventos);
    // The message gives only the number of events, so look the failing case up by its size and its
    // expected flags.
    EXPECT_EQ(r.Misturada, c.misturada) << c.eventos.size();
    EXPECT_EQ(r.Desacordo, c.desacordo) << c.eventos.size();
  }
}

TEST_F(CaixaEntrada, ListaXmlSemNotaEIgnoradasASeparado) {
  // The seeded rows have no emission date and the list below runs with its date filter on, so both
  // rows get a date inside the December range that the query is given.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET DHEMI = TO_DATE('15/12/2026', "
      "'DD/MM/YYYY')");
  // With the CT-e ignored and the NF-e not, each value of the ignore parameter should give exactly
  // one row, so a filter that did nothing would be noticed.
  MarcaIgnorado(*conn_, 2, true);
  // The statement is prepared and run anew on each call, so the same helper shows the list before
  // and after the invoice is inserted.
  auto lista = [&](int ignoradas) {
    auto st = conn_->Prepare(kSqlImportaXML);
    st->SetParam("CNPJ", Variant(std::string("98765432000110")));
    st->SetParam("ELIMINAR_FILTRO_DATA", Variant(0));
    st->SetParam("DATA_INICIAL", Variant(EncodeDate(2026, 12, 1)));
    st->SetParam("DATA_FINAL", Variant(EncodeDate(2026, 12, 31)));
    st->SetParam("IGNORAR_IMPORTACAO", Variant(ignoradas));
    st->Execute();
    std::string r;
    // Each row is cut down to the last four digits of its 44-digit key plus the XML column. The
    // NF-e key ends in 2345 and has no XML yet, which gives 2345Não.
    while (st->Next())
      r += st->AsString(st->FindColumn("CHAVE")).substr(40) + st->AsString(st->FindColumn("XML")) +
           ";";
    return r;
  };
  EXPECT_EQ(lista(0), "2345Não;");
  EXPECT_EQ(lista(1), "0779Não;");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CHAVE_ACESSO_NFE) VALUES (1, 1, '35261212345678000195550010000012341000012345')");
  // The inserted invoice has nothing in common with the document row but the company and the
  // access key, and that is enough to take the document off the list.
  EXPECT_EQ(lista(0), "");
}

TEST_F(CaixaEntrada, BaixaNFePorChaveECTePorNsu) {
  // The simulated service finds an NF-e by its access key but a CT-e by its sequence number padded
  // to 15 digits, so 1234567 has to be entered as 000000001234567. With the bare number the CT-e
  // would not be found.
  comp_->Documentos[kChaveNFe] = Fixture("nfe_assinada.xml");
  comp_->Documentos["000000001234567"] = Fixture("cte_300.xml");
  TResultado log;
  // False means that the document need not be skipped. The summary test further down shows the
  // opposite answer, true.
  EXPECT_FALSE(ForcaDownloadXml(*conn_, *comp_, LeDocumento(*conn_, 1), "98765432000110", log));
  EXPECT_FALSE(ForcaDownloadXml(*conn_, *comp_, LeDocumento(*conn_, 2), "98765432000110", log));
  // The recorded calls prove which way each document was fetched and that each took a single
  // request.
  EXPECT_EQ(comp_->Chamadas, (std::vector<std::string>{"consulta " + std::string(kChaveNFe),
                                                       "nsu 000000001234567"}));
  EXPECT_EQ(Valor("SELECT ARQUIVO_XML FROM KAPRO_FIS.MDE_XMLNFE WHERE ID_MDECONSULTARETORNO = 1"),
            Fixture("nfe_assinada.xml"));
  // The four flags are joined in one text, so SSSS means downloaded, exported, awareness confirmed
  // and signature valid, followed by the message kept in the row.
  EXPECT_EQ(Valor("SELECT XML_DOWNLOAD || XML_EXPORTADO || CIENCIAOPERACAO_CONFIRMADA || "
                  "ASSINATURA_VALIDA || WEBSERVICE_RETORNO FROM KAPRO_FIS.MDE_CONSULTARETORNO "
                  "WHERE ID_MDECONSULTARETORNO = 1"),
            "SSSSDownload NFe gerado a partir da importação");
  // The CT-e fixture is not signed: stored, marked as not verified.
  EXPECT_EQ(Valor("SELECT XML_DOWNLOAD || ASSINATURA_VALIDA || NVL(WEBSERVICE_RETORNO, '-') FROM "
                  "KAPRO_FIS.MDE_CONSULTARETORNO WHERE ID_MDECONSULTARETORNO = 2"),
            "SN-");
  // The whole log is compared, so order, wording and colour all count. The closing line is green
  // for the signed NF-e and red for the unsigned CT-e, whose warning comes between its start and
  // its end. The missing signature does not stop the download.
  EXPECT_EQ(log, (TResultado{
                     {"Executando download da NFe.", kPreto},
                     {"Download da NFeNFE concluído.", kVerde},
                     {"Executando download da CTe.", kPreto},
                     {"Assinatura digital da chave " + std::string(kChaveCTe) +
                          " não verificada (documento sem assinatura): o documento fica "
                          "registrado como não verificado.",
                      kVermelho},
                     {"Download da CTeCTE concluído.", kVermelho},
                 }));
}

TEST_F(CaixaEntrada, PreparaImportacaoChecaVersaoNotaEFornecedor) {
  TResultado log;
  const TDocumentoCaixa nfe = LeDocumento(*conn_, 1);
  // No XML is stored for the key yet. The refusal is an empty Xml in the result and a line in the
  // log, not an exception that reaches the caller.
  EXPECT_TRUE(PreparaImportacao(*conn_, 1, nfe, log).Xml.empty());
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ARQUIVO_XML) VALUES (1, :K, :X)",
      {Variant(std::string(kChaveNFe)), Variant(Fixture("nfe_1234.xml"))});
  // The XML is there now but its sender is not a registered supplier, which refuses the import for
  // a different reason.
  EXPECT_TRUE(PreparaImportacao(*conn_, 1, nfe, log).Xml.empty());
  CadastraFornecedor();
  // This success adds nothing to the log. The comparison at the end therefore lists three lines
  // for four calls with the refusals around it.
  const TDocumentoImportacao ok = PreparaImportacao(*conn_, 1, nfe, log);
  EXPECT_EQ(ok.Fornecedor, 100);
  EXPECT_EQ(ok.Especie, "NFE");
  // An NF-e of another layout version is refused.
  std::string antiga = Fixture("nfe_1234.xml");
  // The search text includes the line break and the ide tag so that it hits the version of the
  // invoice itself and not another versao attribute. Only the first 14 characters are replaced, by
  // 14 others, so the rest of the file stays as it was. If the fixture's indentation changes, find
  // fails and replace throws.
  antiga.replace(antiga.find("versao=\"4.00\">\n      <ide>"), 14, "versao=\"3.10\">");
  conn_->ExecSQL("UPDATE KAPRO_FIS.MDE_XMLNFE SET ARQUIVO_XML = :X", {Variant(antiga)});
  // The supplier is registered by now, so only the layout version can cause this refusal.
  EXPECT_TRUE(PreparaImportacao(*conn_, 1, nfe, log).Xml.empty());
  EXPECT_EQ(
      log,
      (TResultado{
          {"Erro ao importar XML: Operation aborted - Chave de Acesso: " + std::string(kChaveNFe),
           kVermelho},
          {"Fornecedor não cadastrado! Chave de Acesso: " + std::string(kChaveNFe), kVermelho},
          {"Versão de XML não suportada! Apenas permitida versão 4.00 do layout da "
           "NFe! Chave de Acesso: " +
               std::string(kChaveNFe),
           kVermelho},
      }));
}

// A transport-value guide received as a CT-e: it is said so, marked invalid and ignored, and
// leaves the pending documents.
TEST_F(CaixaEntrada, GTVeRecebidoComoCTeSaiDaListagem) {
  const std::string chave = kChaveCTe;
  // The XML row has no document id, only the key of the CT-e. PreparaImportacao has to find it by
  // that key.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ARQUIVO_XML) VALUES (1, :K, :X)",
      {Variant(chave),
       Variant(std::string("<?xml version=\"1.0\"?><GTVeProc versao=\"4.00\"><GTVe/>"
                           "</GTVeProc>"))});
  TResultado log;
  EXPECT_TRUE(PreparaImportacao(*conn_, 1, LeDocumento(*conn_, 2), log).Xml.empty());
  // The two specific lines come first and the general aborted line closes the log, so the import
  // of a GTVe ends the same way as one that fails for lack of an XML.
  EXPECT_EQ(log,
            (TResultado{
                {"Erro ao importar XML - Tipo GTVe!", kVermelho},
                {"Chave de Acesso Removida da Listagem, Clique no botão Localizar para atualizar!",
                 kPreto},
                {"Erro ao importar XML: Operation aborted - Chave de Acesso: " + chave, kVermelho},
            }));
  // These marks must remain in the row although the import ended as aborted. The 1 in
  // IGNORAR_IMPORTACAO is what takes the document out of the normal list on the next search.
  EXPECT_EQ(Valor("SELECT SITUACAO_NFE || '|' || ARQUIVO_XML_INVALIDO || '|' || "
                  "IGNORAR_IMPORTACAO FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE "
                  "ID_MDECONSULTARETORNO = 2"),
            "GTVe|S|1");
}

// A document stored as cancelled, or whose last manifestation is an unknown operation, an
// operation not made or a disagreement, gives no inbound invoice; another event does not stop it.
TEST_F(CaixaEntrada, PreparaImportacaoRecusaCanceladaEManifestoContrario) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ARQUIVO_XML) VALUES (1, :K, :X)",
      {Variant(std::string(kChaveNFe)), Variant(Fixture("nfe_1234.xml"))});
  // With the XML and the supplier in place the document could be imported, so in the loop the
  // event alone decides.
  CadastraFornecedor();
  const TDocumentoCaixa nfe = LeDocumento(*conn_, 1);
  const std::string chave = kChaveNFe;
  struct Caso {
    const char* evento;
    bool recusa;
  };
  // The events pile up in the history, and the growing id makes each new one the last. When event
  // 1 is tried, the five refusing events are still stored before it, and the import goes through
  // because only the latest counts.
  int id = 0;
  for (const Caso& c : {Caso{"3", true}, Caso{"4", true}, Caso{"DO", true}, Caso{"OR", true},
                        Caso{"X", true}, Caso{"1", false}, Caso{"2", false}}) {
    SCOPED_TRACE(c.evento);
    conn_->ExecSQL(
        "INSERT INTO KAPRO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, "
        "EVENTO) VALUES (:I, :K, :E)",
        {Variant(++id), Variant(chave), Variant(std::string(c.evento))});
    TResultado log;
    // A refusal is read from the empty Xml. Its message is compared for the refusing events only.
    EXPECT_EQ(PreparaImportacao(*conn_, 1, nfe, log).Xml.empty(), c.recusa);
    if (c.recusa) {
      EXPECT_EQ(log, (TResultado{{"Não é permitido gerar entrada quando o evento do Manifesto é "
                                  "\"Desconhecimento da Operação\", \"Operação não realizada\" ou "
                                  "\"Desacordo(CTe)\"! Chave de acesso: " +
                                      chave,
                                  kVermelho}}));
    }
  }
  // The latest event is now 2, which stops nothing, so the refusal below comes from the stored
  // status. It is written as Cancelada here and as CANCELADA elsewhere, and both must be
  // recognised.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET SITUACAO_NFE = 'Cancelada' WHERE "
      "ID_MDECONSULTARETORNO = 1");
  TResultado log;
  EXPECT_TRUE(PreparaImportacao(*conn_, 1, nfe, log).Xml.empty());
  EXPECT_EQ(log,
            (TResultado{{"Operação não permitida, a Nota está Cancelada. Chave de acesso: " + chave,
                         kVermelho}}));
}

TEST_F(CaixaEntrada, ResumoApagaOXmlGuardadoEPulaODocumento) {
  // The component is given no document for this key, so it answers with the summary only. The row
  // inserted here stands for an XML kept from before, which that answer has to remove.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ID_MDECONSULTARETORNO, ARQUIVO_XML) "
      "VALUES (900, '35261212345678000195550010000012341000012345', 1, ' ')");
  TResultado log;
  // True tells the caller to skip this document, because a summary has no content to import.
  EXPECT_TRUE(ForcaDownloadXml(*conn_, *comp_, LeDocumento(*conn_, 1), "98765432000110", log));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.MDE_XMLNFE"), "0");
  // The row goes back to not downloaded and keeps the reason, so it can be told from a document
  // that was never asked for.
  EXPECT_EQ(Valor("SELECT XML_DOWNLOAD || WEBSERVICE_RETORNO FROM KAPRO_FIS.MDE_CONSULTARETORNO "
                  "WHERE ID_MDECONSULTARETORNO = 1"),
            "NXML Resumo");
  EXPECT_EQ(log.back().Cor, kAzul);
  // An unknown sequence number changes nothing; the default component is not available.
  log.clear();
  EXPECT_FALSE(ForcaDownloadXml(*conn_, *comp_, LeDocumento(*conn_, 2), "98765432000110", log));
  EXPECT_EQ(log.size(), 1u);
  // The factory itself can be made freely. It throws when a component is asked of it, so code that
  // never needs the service is not disturbed.
  EXPECT_THROW(ComponentesIndisponiveis()(1, "NFE"), Exception);
  EXPECT_EQ(NsuCompleto(1234567), "000000001234567");
}

TEST_F(CaixaEntrada, RegistraXmlManualComAssinaturaVerificadaOuNao) {
  // The seeded rows already hold both keys. They are removed so that the first file meets an
  // unknown key, and so that the queries below can read the table without a filter.
  conn_->ExecSQL("DELETE FROM KAPRO_FIS.MDE_CONSULTARETORNO");
  TResultado log;
  // The four calls share one log and each adds one line: the first registers, the second meets its
  // own key again, the third is given a CNPJ that is not the taker's, and the fourth cannot be
  // read as XML.
  RegistraXmlManual(*conn_, "98765432000110", Fixture("nfe_assinada.xml"), log);
  RegistraXmlManual(*conn_, "98765432000110", Fixture("nfe_assinada.xml"), log);
  RegistraXmlManual(*conn_, "11111111000111", Fixture("cte_300.xml"), log);
  RegistraXmlManual(*conn_, "98765432000110", Fixture("malformado.xml"), log);
  EXPECT_EQ(
      log,
      (TResultado{
          {"Importada a chave " + std::string(kChaveNFe) + "com sucesso", kVerde},
          {"Não é permitido importar a chave " + std::string(kChaveNFe) + " já possui download",
           kVermelho},
          {"Não é permitido importar a chave " + std::string(kChaveCTe) +
               " Tomador diferente da empresa selecionada",
           kVermelho},
          {"Erro ao encontrar a estrutura do XML.", kVermelho},
      }));
  // Company 1 is chosen although company 3 has the same CNPJ. In the part MSS0, M is the origin,
  // the first S the download, the second S the valid signature and 0 that the document is not
  // ignored.
  EXPECT_EQ(Valor("SELECT CODIGO_EMPRESA || '|' || NSU || '|' || HANDLE || '|' || TIPO_CONSULTA "
                  "|| '|' || SERIE || '|' || NNF || '|' || SITUACAO_NFE || '|' || VALOR_TOTAL || "
                  "'|' || CNPJ_EMITENTE || '|' || ORIGEM_XML || XML_DOWNLOAD || "
                  "ASSINATURA_VALIDA || IGNORAR_IMPORTACAO || '|' || TO_CHAR(DHEMI, 'DD/MM/YYYY "
                  "HH24:MI:SS') FROM KAPRO_FIS.MDE_CONSULTARETORNO"),
            "1|99999|99999|NFE|1|1234|AUTORIZADA|1340|12345678000195|MSS0|15/12/2026 10:30:00");

  // The verified one is imported without a question.
  const TDocumentoCaixa verificado{
      std::stod(Valor("SELECT ID_MDECONSULTARETORNO FROM KAPRO_FIS.MDE_CONSULTARETORNO")),
      kChaveNFe, "NFE", 0};
  // An empty answer means there is nothing to ask. The id is read back from the table because the
  // registration assigned it, not the test.
  EXPECT_EQ(PerguntaAssinaturaNaoVerificada(*conn_, verificado), "");
  // A broken signature is registered all the same, shown as not verified (no green line), and
  // its import asks first.
  conn_->ExecSQL("DELETE FROM KAPRO_FIS.MDE_XMLNFE");
  // Both tables are emptied before the same key is used again. Otherwise the file would be refused
  // as already downloaded and its signature would not be what is tested.
  conn_->ExecSQL("DELETE FROM KAPRO_FIS.MDE_CONSULTARETORNO");
  log.clear();
  RegistraXmlManual(*conn_, "98765432000110", Fixture("nfe_assinatura_quebrada.xml"), log);
  EXPECT_EQ(log, (TResultado{
                     {"Assinatura digital da chave " + std::string(kChaveNFe) +
                          " não verificada (assinatura ou resumo não confere): o documento fica "
                          "registrado como não verificado.",
                      kVermelho},
                     {"Importada a chave " + std::string(kChaveNFe) +
                          " com a assinatura digital não verificada",
                      kVermelho},
                 }));
  // The N stored here is what the import relies on later: the question below is asked from the
  // row, without the file being passed again.
  EXPECT_EQ(Valor("SELECT ASSINATURA_VALIDA FROM KAPRO_FIS.MDE_CONSULTARETORNO"), "N");
  const TDocumentoCaixa quebrado{
      std::stod(Valor("SELECT ID_MDECONSULTARETORNO FROM KAPRO_FIS.MDE_CONSULTARETORNO")),
      kChaveNFe, "NFE", 0};
  // The question names the key so that the user knows which document it is about. The carriage
  // return splits the warning from the question.
  EXPECT_EQ(PerguntaAssinaturaNaoVerificada(*conn_, quebrado),
            "A assinatura digital do documento de chave " + std::string(kChaveNFe) +
                " não foi verificada: o XML pode ter sido alterado depois de emitido.\rDeseja "
                "importá-lo mesmo assim?");

  // A file whose protocol answers another key registers nothing under either key.
  conn_->ExecSQL("DELETE FROM KAPRO_FIS.MDE_XMLNFE");
  conn_->ExecSQL("DELETE FROM KAPRO_FIS.MDE_CONSULTARETORNO");
  const std::string outra = "35261212345678000195550010000099991000099990";
  std::string deOutra = Fixture("nfe_1234.xml");
  // The 7 skips the tag chNFe itself and 44 is the length of a key, so just the digits in the
  // protocol change. The key of the document stays kChaveNFe, which makes the two disagree.
  deOutra.replace(deOutra.find("<chNFe>") + 7, 44, outra);
  log.clear();
  // This fixture is unsigned, yet the log holds no signature warning: the protocol's refusal is
  // the only line, and nothing is announced as registered.
  RegistraXmlManual(*conn_, "98765432000110", deOutra, log);
  EXPECT_EQ(log, (TResultado{{"O protocolo do XML é da chave " + outra +
                                  " e não da chave do documento " + std::string(kChaveNFe) +
                                  ": o arquivo não pode ser registrado nem importado.",
                              kVermelho}}));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.MDE_CONSULTARETORNO"), "0");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.MDE_XMLNFE"), "0");

  // A key that already has an inbound invoice is refused.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CHAVE_ACESSO_NFE) VALUES (1, 1, '35261211222333000181570010000000771000000779')");
  log.clear();
  // The CNPJ is the right one this time, so the refusal comes from the invoice inserted above. The
  // file is unsigned too, but no signature warning is logged for a document that is turned away.
  RegistraXmlManual(*conn_, "98765432000110", Fixture("cte_300.xml"), log);
  EXPECT_EQ(log, (TResultado{{"Não é permitido importar a chave " + std::string(kChaveCTe) +
                                  ", pois já possui uma nota de entrada",
                              kVermelho}}));
}

TEST_F(CaixaEntrada, ConectarEdocNomeiaCadaParametroQueFalta) {
  TResultado log;
  // The exception is caught by hand because its text is compared, and because the lines logged
  // before it was thrown are checked after the block.
  try {
    ConectarEdoc(*conn_, 1, log);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Atenção! Host não configurado para CNPJ 98765432000110");
  }
  // All six missing parameters are logged before the exception, not just the first, so the user
  // can fill them in at one go. They match the six connection columns inserted below for company
  // 3.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0], (TLinha{"Atenção! Host não configurado!", kVermelho}));
  EXPECT_EQ(log[5], (TLinha{"Atenção! Delimitador não configurado!", kVermelho}));
  conn_->ExecSQL(
      "INSERT INTO KAPRO_NFE.PARAMETROS (CODIGO_EMPRESA, XML_HOST, XML_PORTA, XML_GRUPO, "
      "XML_USUARIO, XML_SENHA, EDOC_DELIMITADOR) VALUES (3, 'EDOC.LOCAL', 8443, 'G', 'U', "
      "'segredo', '|')");
  log.clear();
  EXPECT_EQ(ConectarEdoc(*conn_, 3, log), "http://edoc.local:8443");
  EXPECT_EQ(
      log,
      (TResultado{{"Conectado no e-Doc (http://edoc.local:8443). CNPJ: 98765432000110", kPreto}}));
}

// The file's own protocol: denied (110, 301, 302) or cancelled by an event the file carries
// stops the import with the reason; without a protocol the document goes on unverified.
TEST_F(CaixaEntrada, ProtocoloDoArquivoDecide) {
  CadastraFornecedor();
  // One XML row serves the whole test. Each case overwrites its content, so no duplicate row for
  // the key can get in the way.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ARQUIVO_XML) VALUES (1, :K, '')",
      {Variant(std::string(kChaveNFe))});
  const std::string original = Fixture("nfe_1234.xml");
  const std::string autorizado = "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>";
  const size_t pos = original.find(autorizado);
  // The position is used by every case below to swap the status. The test stops here if the
  // fixture no longer has that exact text, because a replace at npos would throw.
  ASSERT_NE(pos, std::string::npos);
  const std::string denegado = "Uso Denegado na SEFAZ (";
  const std::string fim =
      "): o documento não pode gerar nota de entrada! Chave de Acesso: " + std::string(kChaveNFe);
  // An empty line means that the import is expected to go through. The last case closes the
  // authorised protocol, adds an event of type 110111 and opens another protNFe and infProt, so
  // that the closing tags left in the fixture still match. It must stay last, as it marks the row
  // cancelled and later cases would be refused for that.
  const struct {
    std::string protocolo, linha;
  } casos[] = {
      {"<cStat>110</cStat><xMotivo>Uso Denegado</xMotivo>", denegado + "110 - Uso Denegado" + fim},
      {"<cStat>301</cStat><xMotivo>Uso Denegado: Irregularidade fiscal do emitente</xMotivo>",
       denegado + "301 - Uso Denegado: Irregularidade fiscal do emitente" + fim},
      {"<cStat>302</cStat><xMotivo>Uso Denegado: Irregularidade fiscal do destinatario</xMotivo>",
       denegado + "302 - Uso Denegado: Irregularidade fiscal do destinatario" + fim},
      {autorizado, ""},
      {autorizado + "</infProt></protNFe><procEventoNFe><evento><infEvento><tpEvento>110111"
                    "</tpEvento></infEvento></evento></procEventoNFe><protNFe><infProt>",
       "Essa NFe foi cancelada na SEFAZ! Chave de acesso: " + std::string(kChaveNFe)},
  };
  for (const auto& c : casos) {
    std::string xml = original;
    xml.replace(pos, autorizado.size(), c.protocolo);
    conn_->ExecSQL("UPDATE KAPRO_FIS.MDE_XMLNFE SET ARQUIVO_XML = :X", {Variant(xml)});
    TResultado log;
    const TDocumentoImportacao r = PreparaImportacao(*conn_, 1, LeDocumento(*conn_, 1), log);
    // The authorised case runs after the three denied ones and is still imported, so a denial
    // refuses the document but does not mark its row as cancelled.
    EXPECT_EQ(r.Xml.empty(), !c.linha.empty()) << c.protocolo;
    if (!c.linha.empty()) {
      EXPECT_EQ(log, (TResultado{{c.linha, kVermelho}}));
    }
  }
  // The cancellation found in the file is written to the row, so later imports are refused from
  // the stored status alone.
  EXPECT_EQ(Valor("SELECT SITUACAO_NFE FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE "
                  "ID_MDECONSULTARETORNO = 1"),
            "CANCELADA");
  // The row marked cancelled is refused from then on; the cases below start from an
  // authorised row.
  conn_->ExecSQL("UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET SITUACAO_NFE = 'AUTORIZADA'");
  // A protocol that answers another key is no protocol of this document: refused naming both.
  const std::string outra = "35261212345678000195550010000099991000099990";
  // The change is the same as in the manual registration test, but here the XML is already stored.
  // The rule has to hold at the import as well, with the same message.
  std::string deOutra = original;
  deOutra.replace(deOutra.find("<chNFe>") + 7, 44, outra);
  conn_->ExecSQL("UPDATE KAPRO_FIS.MDE_XMLNFE SET ARQUIVO_XML = :X", {Variant(deOutra)});
  TResultado recusa;
  EXPECT_TRUE(PreparaImportacao(*conn_, 1, LeDocumento(*conn_, 1), recusa).Xml.empty());
  EXPECT_EQ(recusa, (TResultado{{"O protocolo do XML é da chave " + outra +
                                     " e não da chave do documento " + std::string(kChaveNFe) +
                                     ": o arquivo não pode ser registrado nem importado.",
                                 kVermelho}}));
  // Without a protocol the document is imported as not verified.
  const size_t inicio = original.find("<protNFe"), fimProt = original.find("</protNFe>");
  std::string semProtocolo = original;
  // The 10 is the length of the closing tag, so the protocol is cut out whole and the remaining
  // XML stays well formed.
  semProtocolo.erase(inicio, fimProt + 10 - inicio);
  conn_->ExecSQL("UPDATE KAPRO_FIS.MDE_XMLNFE SET ARQUIVO_XML = :X", {Variant(semProtocolo)});
  TResultado log;
  EXPECT_FALSE(PreparaImportacao(*conn_, 1, LeDocumento(*conn_, 1), log).Xml.empty());
}

TEST_F(CaixaEntrada, ConsultaMarcaCanceladaNaSefaz) {
  TResultado log;
  // With the component's initial answers the document is not cancelled, which gives the later true
  // results something to differ from.
  EXPECT_FALSE(ConsultaCancelada(*conn_, *comp_, LeDocumento(*conn_, 1), "98765432000110", log));
  comp_->SituacaoNFe = "3";
  EXPECT_TRUE(ConsultaCancelada(*conn_, *comp_, LeDocumento(*conn_, 1), "98765432000110", log));
  // The two kinds of document have separate status fields in the component and different codes for
  // a cancellation: 3 for the NF-e and 101 for the CT-e.
  comp_->SituacaoCTe = "101";
  EXPECT_TRUE(ConsultaCancelada(*conn_, *comp_, LeDocumento(*conn_, 2), "98765432000110", log));
  // A cancellation is not just reported. Both rows are updated, which the import later reads as a
  // refusal.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE SITUACAO_NFE = "
                  "'CANCELADA'"),
            "2");
  EXPECT_EQ(log.back(),
            (TLinha{"Esse CTe foi cancelado na SEFAZ! Chave de acesso: " + std::string(kChaveCTe),
                    kVermelho}));
}

// An error status, an empty answer or one that does not parse is no check: the row is left as
// it was and the file's own protocol decides (see the protocol test of PreparaImportacao).
TEST_F(CaixaEntrada, SituacaoNaoVerificadaFicaComOProtocoloDoArquivo) {
  // The first answer is well formed but carries an error status, and its code 656 is quoted in the
  // log. The other two have no code to quote, one being empty and one cut off in the middle of a
  // tag, so their message goes straight on after SEFAZ.
  const struct {
    const char* situacaoNFe;
    const char* resposta;
    const char* linha;
  } casos[] = {
      {"1",
       "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\"><cStat>656</cStat><xMotivo>"
       "Rejeicao: Consumo Indevido</xMotivo></retDistDFeInt>",
       " (656): vale o protocolo do próprio arquivo."},
      {"", "", ": vale o protocolo do próprio arquivo."},
      {"1", "<retConsultaDFe><cStat", ": vale o protocolo do próprio arquivo."},
  };
  for (const auto& c : casos) {
    comp_->SituacaoNFe = c.situacaoNFe;
    comp_->RespostaConsulta = c.resposta;
    TResultado log;
    // False here does not mean that the document is valid, only that no cancellation was found.
    // The red line in the log tells the user that the status could not be checked.
    EXPECT_FALSE(ConsultaCancelada(*conn_, *comp_, LeDocumento(*conn_, 1), "98765432000110", log))
        << c.situacaoNFe << c.resposta;
    EXPECT_EQ(log.back(), (TLinha{"Não foi possível verificar a situação da chave " +
                                      std::string(kChaveNFe) + " na SEFAZ" + c.linha,
                                  kVermelho}));
  }
  // Three failed checks must leave no row cancelled. Otherwise a service that is busy or
  // unreachable would block good documents.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE SITUACAO_NFE = "
                  "'CANCELADA'"),
            "0");
  // The prepared answer is removed so that the status field decides again, and an ordinary check
  // still works after the failed ones.
  comp_->SituacaoNFe = "1";
  comp_->RespostaConsulta.clear();
  TResultado log;
  EXPECT_FALSE(ConsultaCancelada(*conn_, *comp_, LeDocumento(*conn_, 1), "98765432000110", log));
}

TEST_F(CaixaEntrada, ConfirmacaoDepoisDaImportacao) {
  const FabricaComponente fabrica = ComponentesSimulados(comp_);
  // Status 494 is a refusal, and the service's reason is returned as the function's result.
  // Nothing is written to the history, so the confirmation can be tried again.
  comp_->SituacaoManifesto = "494";
  comp_->MotivoManifesto = "Rejeição: Chave de Acesso inexistente";
  EXPECT_EQ(ConfirmaOperacao(*conn_, fabrica, 1, kChaveNFe, "98765432000110"),
            "Rejeição: Chave de Acesso inexistente");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_NFE.HISTORICO_MANIFESTO"), "0");
  // A key confirmed elsewhere before (573, duplicate event) counts as confirmed.
  comp_->SituacaoManifesto = "573";
  EXPECT_EQ(ConfirmaOperacao(*conn_, fabrica, 1, kChaveNFe, "98765432000110"), "");
  // The call before left event 1 in the history, so this one returns success without using the
  // component.
  EXPECT_EQ(ConfirmaOperacao(*conn_, fabrica, 1, kChaveNFe, "98765432000110"), "");
  // Sent twice (refused, then taken), never a third time.
  EXPECT_EQ(comp_->Chamadas.size(), 2u);
  // The confirmation is stored as event 1 without a justification. NVL shows the missing text as a
  // dash, which would otherwise vanish in the joined result.
  EXPECT_EQ(Valor("SELECT EVENTO || NVL(JUSTIFICATIVA, '-') FROM KAPRO_NFE.HISTORICO_MANIFESTO"),
            "1-");
  // The CT-e key has no confirmation in the history, so a component is needed and the unavailable
  // factory throws.
  EXPECT_THROW(ConfirmaOperacao(*conn_, ComponentesIndisponiveis(), 1, kChaveCTe, ""), Exception);
}

TEST_F(CaixaEntrada, IgnoraEManifesta) {
  // The mark is set and then taken back, so it is shown to be reversible and the row ends as not
  // ignored.
  MarcaIgnorado(*conn_, 1, true);
  EXPECT_EQ(Valor("SELECT IGNORAR_IMPORTACAO FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE "
                  "ID_MDECONSULTARETORNO = 1"),
            "1");
  MarcaIgnorado(*conn_, 1, false);
  EXPECT_EQ(Valor("SELECT IGNORAR_IMPORTACAO FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE "
                  "ID_MDECONSULTARETORNO = 1"),
            "0");

  const FabricaComponente fabrica = ComponentesSimulados(comp_);
  TResultado log;
  // The calls share one log and one component. The first send uses the component's initial answer,
  // and the status set after it makes the second send, for the same key, a rejection.
  EnviaManifestacao(*conn_, fabrica, 1, "NFE", {kChaveNFe}, 1, "ignorada", log);
  comp_->SituacaoManifesto = "656";
  comp_->MotivoManifesto = "Consumo Indevido";
  EnviaManifestacao(*conn_, fabrica, 1, "NFE", {kChaveNFe}, 2, "nao reconheco", log);
  // The disagreement about a CT-e has its own status field, so the rejection still set for the
  // manifestation does not touch it.
  comp_->SituacaoDesacordo = "631";
  EnviaManifestacao(*conn_, fabrica, 1, "CTE", {kChaveCTe}, 4, "valor errado", log);
  EnviaManifestacao(*conn_, fabrica, 1, "NFE", {}, 0, "", log);
  // Two of the four calls leave a history row, the accepted confirmation and the disagreement. The
  // rejected event and the empty selection leave none.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_NFE.HISTORICO_MANIFESTO"), "2");
  EXPECT_EQ(Valor("SELECT EVENTO || USUARIO FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE "
                  "CHAVE_ACESSO = '35261212345678000195550010000012341000012345'"),
            "1DEMO");
  // The disagreement is sent as option 4 but stored as X, one of the events that PreparaImportacao
  // refuses. Storing 4 would give it the code of another event.
  EXPECT_EQ(Valor("SELECT EVENTO FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE CHAVE_ACESSO = "
                  "'35261211222333000181570010000000771000000779'"),
            "X");
  // The empty selection is turned away before the component is reached, so there are three calls
  // and not four.
  EXPECT_EQ(comp_->Chamadas, (std::vector<std::string>{"manifesto " + std::string(kChaveNFe),
                                                       "manifesto " + std::string(kChaveNFe),
                                                       "desacordo " + std::string(kChaveCTe)}));
  EXPECT_EQ(log.back(), (TLinha{"Selecione no mímino 1 chave e no máximo 50 chaves.", kVermelho}));
  // Results are read at fixed positions of the shared log, 3 for the first send and 7 for the
  // second. A line added to or removed from a send moves them.
  EXPECT_EQ(log[3], (TLinha{"Manifesto da Chave " + std::string(kChaveNFe) +
                                " - Evento registrado e vinculado a NF-e!",
                            kVerde}));
  EXPECT_EQ(log[7], (TLinha{"Manifesto da Chave " + std::string(kChaveNFe) + " - Consumo Indevido!",
                            kVermelho}));
}

// The freight platform's bills: the rows of their import, the entry-tax rules in force from
// 01/12/2026 and the company's Multi CTe parameters.
TEST_F(CaixaEntrada, MultiCTeDasDuasGeracoesSemUsuario) {
  for (const char* sql : testing::kCadastroMultiCTe) conn_->ExecSQL(sql);
  database::testing::ParametrosVendas(
      *conn_, 1,
      "MULTICTE_CATEGORIA, MULTICTE_COMP_CATEGORIA, MULTICTE_CONTA_CONTABIL, MULTICTE_OBJETO_CUSTO",
      "2, 2, 3001, 7001");
  const TDateTime hoje = EncodeDate(2026, 12, 19);
  // P300 is the bill of the current generation, kept in ITEM_MULTICTE. P400, inserted next,
  // belongs to the previous one and has its own table. Both are issued on 16/12/2026, the date
  // that the cases below are measured against.
  auto st = conn_->Prepare(
      "INSERT INTO KAPRO_VEN.ITEM_MULTICTE (ID_ITEM_MULTICTE, PROTOCOLO_INTEGRACAO, "
      "CTE_CHAVE_ACESSO, CTE_DATA_EMISSAO, CTE_XML) VALUES (1, 'P300', :K, :D, :X)");
  st->SetParam("K", Variant(std::string(kChaveCTe)));
  st->SetParam("D", Variant(EncodeDate(2026, 12, 16)));
  st->SetParam("X", Variant(Fixture("cte_300.xml")));
  st->Execute();
  auto comp = conn_->Prepare(
      "INSERT INTO KAPRO_VEN.MULTICTE_COMPLEMENTAR (ID_MULTICTE_COMPLEMENTAR, "
      "PROTOCOLO_INTEGRACAO, CTE_CHAVE_ACESSO, CTE_DATA_EMISSAO, CTE_XML) VALUES (2, 'P400', "
      "'35261211222333000181570010000000781000000780', :D, :X)");
  comp->SetParam("D", Variant(EncodeDate(2026, 12, 16)));
  comp->SetParam("X", Variant(Fixture("cte_400.xml")));
  comp->Execute();

  // Refusals recorded in the row, nothing imported.
  struct Caso {
    const char* sql;
    const char* mensagem;
  } casos[] = {
      {"UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_NOTA_ENTRADA_UNIFICADA = 0",
       "É necessário configurar o sistema para ativar a utilização da tela! Ative o parâmetro "
       "\"Ativa Nota de Entrada Unificada\" nas Configurações do Sistema!"},
      {"UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = NULL",
       "É necessário ativar as Regras de Imposto Automático para realizar a importação do Multi "
       "Cte"},
      {"UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('17/12/2026', "
       "'DD/MM/YYYY')",
       "Data de Emissão é \"anterior\" a data de ativação das Regras de Imposto Automático"},
      {"UPDATE KAPRO_VEN.PARAMETROS SET MULTICTE_OBJETO_CUSTO = NULL",
       "Não foi configurado um \"Objeto de Custo\" para a importação do Multi Cte!\rVerifique em: "
       "Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira -> \"Objeto "
       "de Custo\"."},
      {"UPDATE KAPRO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 0",
       "Não foi configurado uma \"Categoria de Entrada\" para a importação do Multi Cte!\r"
       "Verifique em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> \"Categoria CTe\"."},
      {"UPDATE KAPRO_VEN.ITEM_MULTICTE SET CTE_XML = NULL",
       "Erro ao importar XML do CTe: Chave de Acesso: "
       "35261211222333000181570010000000771000000779 não encontrada!"},
  };
  // Each pass restores a configuration that would import the bill, breaks one thing with the
  // case's SQL and expects the matching message. That way no refusal can come from what an earlier
  // case changed.
  for (const Caso& c : casos) {
    // An UPDATE on an empty table changes nothing and reports no error, so a configuration row is
    // made sure of first.
    if (Valor("SELECT COUNT(*) FROM KAPRO.CONFIG_KAPRO") == "0")
      conn_->ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (INICIO_IMPOSTO_ENTRADA_AUTO) VALUES (NULL)");
    // The unified invoice switch is reset to null, which counts as on: only the explicit 0 of the
    // first case refuses. The start date equals the issue date and is accepted, while the third
    // case moves it one day later to 17/12/2026 and is refused.
    conn_->ExecSQL(
        "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('16/12/2026', "
        "'DD/MM/YYYY'), ATIVA_NOTA_ENTRADA_UNIFICADA = NULL");
    conn_->ExecSQL(
        "UPDATE KAPRO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 2, "
        "MULTICTE_OBJETO_CUSTO = 7001");
    conn_->ExecSQL(c.sql);
    // The bill is read again after the change, because the last case removes the XML from the row
    // itself.
    const TLinhaMultiCTe linha = LeLinhaMultiCTe(*conn_, "MultiCTe", "P300");
    // A refusal returns 0 and throws nothing. The reason is found only in the row, which is
    // checked next.
    EXPECT_EQ(ImportaMultiCTe(*conn_, 1, linha, hoje), 0) << c.sql;
    EXPECT_EQ(Valor("SELECT CTE_LOG_ERROS FROM KAPRO_VEN.ITEM_MULTICTE"), c.mensagem);
    // The reset at the top of the loop does not touch the XML, so it is put back here. After the
    // last case this also leaves the bill ready for the real import.
    conn_->ExecSQL("UPDATE KAPRO_VEN.ITEM_MULTICTE SET CTE_XML = :X",
                   {Variant(Fixture("cte_300.xml"))});
  }
  // The one invoice counted was there before the imports, so none of the six refusals left another
  // behind.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA"), "1");

  conn_->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('16/12/2026', "
      "'DD/MM/YYYY')");
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 2, MULTICTE_OBJETO_CUSTO "
      "= 7001");
  // The result is the sequence number of the new invoice, and anything above 0 is a success. The
  // same function serves both generations, told apart by the type name given to LeLinhaMultiCTe.
  const double atual =
      ImportaMultiCTe(*conn_, 1, LeLinhaMultiCTe(*conn_, "MultiCTe", "P300"), hoje);
  const double anterior =
      ImportaMultiCTe(*conn_, 1, LeLinhaMultiCTe(*conn_, "MultiCTe Complementar", "P400"), hoje);
  // If an import fails, the reason is in the bill's row, so it is added to the message of the
  // assertion.
  ASSERT_GT(atual, 0) << Valor("SELECT CTE_LOG_ERROS FROM KAPRO_VEN.ITEM_MULTICTE");
  ASSERT_GT(anterior, 0) << Valor("SELECT CTE_LOG_ERROS FROM KAPRO_VEN.MULTICTE_COMPLEMENTAR");
  // The row still held the error of the last refused case. A successful import has to clear it, or
  // the list would show an old error beside an imported bill.
  EXPECT_EQ(Valor("SELECT NVL(CTE_LOG_ERROS, '-') FROM KAPRO_VEN.ITEM_MULTICTE"), "-");
  // Both invoices went through the closing check after their commit.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA WHERE SITUACAO = 'A'"), "0");
  // The number 77 is the one in the CT-e's key, and 200 is the supplier found for its sender.
  // FormatFloat writes the sequence number, a double, without decimals so that it fits in the SQL.
  EXPECT_EQ(Valor("SELECT NOTA_ENTRADA || '/' || CODIGO_FORNECEDOR || '/' || ESPECIE FROM "
                  "KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                  FormatFloat("0", atual)),
            "77/200/CTe");
  // Only the current generation takes the parameters' account and cost object.
  EXPECT_EQ(Valor("SELECT SEQUENCIAL_NOTA_ENTRADA || '/' || CODIGO_EMPENHO || '/' || "
                  "CODIGO_OBJETO_CUSTO || '/' || VALOR FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"),
            FormatFloat("0", atual) + "/3001/7001/250");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA WHERE ID_PARAMETRO_IMP_ENT_ICMS = "
                  "41 AND CODIGO_NATUREZA_OPERACAO = 2352 AND CODIGO_MATERIAL = 5003"),
            "2");
  // The page's list shows both bills with the invoices of their keys.
  auto lista = conn_->Prepare(kSqlMultiCTE);
  // The date filter is switched off, but both dates are still bound because the statement names
  // them.
  lista->SetParam("ELIMINAR_FILTRO_DATA", Variant(1));
  lista->SetParam("DATA_INICIAL", Variant(hoje));
  lista->SetParam("DATA_FINAL", Variant(hoje));
  lista->Execute();
  std::string linhas;
  while (lista->Next())
    linhas += lista->AsString(lista->FindColumn("TIPO")) + "/" +
              lista->AsString(lista->FindColumn("DOCUMENTO_NOTA_ENTRADA")) + ";";
  // The comparison fixes the order as well: the complementary bill is expected first, with invoice
  // 78 before invoice 77.
  EXPECT_EQ(linhas, "MultiCTe Complementar/78;MultiCTe/77;");
  // The same bill again: refused as already imported, in the previous generation's words.
  EXPECT_EQ(
      ImportaMultiCTe(*conn_, 1, LeLinhaMultiCTe(*conn_, "MultiCTe Complementar", "P400"), hoje),
      0);
  // Only the first 30 characters are compared, enough to recognise the message without tying the
  // test to the rest of it. The repeated import also writes its reason into a row whose import had
  // succeeded.
  EXPECT_EQ(Valor("SELECT SUBSTR(CTE_LOG_ERROS, 1, 30) FROM KAPRO_VEN.MULTICTE_COMPLEMENTAR"),
            "Uma nota de entrada com esta c");
}

}  // namespace
}  // namespace kapro::entrada::caixa
