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
#include "database/loader.h"
#include "inbound/caixa/assinatura_xml.h"
#include "inbound/caixa/caixa_entrada.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::entrada::caixa {

void PrintTo(const TLinha& l, std::ostream* os) {
  *os << "{\"" << l.Texto << "\", " << l.Cor << "}";
}

namespace {

namespace fs = std::filesystem;

// The signed fixtures carry a self-signed test certificate (openssl req -x509) and were signed
// with libxmlsec1 over the NF-e of nfe_1234.xml; the broken one has its vNF changed afterwards.
std::string Fixture(const std::string& nome) {
  std::ifstream f(std::string(KAPRO_SOURCE_DIR) + "/tests/inbound/fixtures/importacao/" + nome,
                  std::ios::binary);
  EXPECT_TRUE(f.good()) << nome;
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

const char kChaveNFe[] = "35261212345678000195550010000012341000012345";
const char kChaveCTe[] = "35261211222333000181570010000000771000000779";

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

class CaixaEntrada : public ::testing::Test {
 public:
  CaixaEntrada() {
    static std::atomic<int> contador{0};
    pasta_ = fs::temp_directory_path() /
             ("kapro-caixa-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    fs::create_directories(pasta_);
    const std::string arquivo = db::testing::LoaderTarget((pasta_ / "base.db").string(), servidor_);
    database::CreateDatabase(arquivo, {});
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = database::OpenDatabase(params);
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    for (const char* sql : kCadastros) conn_->ExecSQL(sql);
    comp_ = std::make_shared<ComponenteFiscalSimulado>();
  }
  ~CaixaEntrada() override {
    conn_.reset();
    servidor_.reset();
    std::error_code e;
    fs::remove_all(pasta_, e);
  }
  std::string Valor(const std::string& sql) {
    const Variant v = conn_->SelectValue(sql);
    return v.IsNull() ? "NULL" : v.AsString();
  }

  fs::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
  std::shared_ptr<ComponenteFiscalSimulado> comp_;
};

TEST(DocZip, CompactaEDescompactaORecusaOQueNaoEGzip) {
  const std::string xml = "<nfeProc>çã</nfeProc>";
  EXPECT_EQ(DescompactaDocZip(CompactaDocZip(xml)), xml);
  // The service's docZip: Base64 of a gzip stream (magic 1f 8b).
  EXPECT_EQ(CompactaDocZip(xml).substr(0, 3), "H4s");
  EXPECT_THROW(DescompactaDocZip("bm90IGd6aXA="), Exception);
}

TEST(Assinatura, VerificaAssinadaERecusaAlteradaOuSemAssinatura) {
  std::string motivo;
  EXPECT_TRUE(VerificaAssinatura(Fixture("nfe_assinada.xml"), motivo)) << motivo;
  EXPECT_FALSE(VerificaAssinatura(Fixture("nfe_assinatura_quebrada.xml"), motivo));
  EXPECT_EQ(motivo, "assinatura ou resumo não confere");
  EXPECT_FALSE(VerificaAssinatura(Fixture("nfe_1234.xml"), motivo));
  EXPECT_EQ(motivo, "documento sem assinatura");
  EXPECT_FALSE(VerificaAssinatura(Fixture("malformado.xml"), motivo));
  EXPECT_EQ(motivo, "XML mal formado");
}

TEST_F(CaixaEntrada, BaixaNFePorChaveECTePorNsu) {
  comp_->Documentos[kChaveNFe] = Fixture("nfe_assinada.xml");
  comp_->Documentos["000000001234567"] = Fixture("cte_300.xml");
  TResultado log;
  EXPECT_FALSE(ForcaDownloadXml(*conn_, *comp_, LeDocumento(*conn_, 1), "98765432000110", log));
  EXPECT_FALSE(ForcaDownloadXml(*conn_, *comp_, LeDocumento(*conn_, 2), "98765432000110", log));
  EXPECT_EQ(comp_->Chamadas, (std::vector<std::string>{"consulta " + std::string(kChaveNFe),
                                                       "nsu 000000001234567"}));
  EXPECT_EQ(Valor("SELECT ARQUIVO_XML FROM KAPRO_FIS.MDE_XMLNFE WHERE ID_MDECONSULTARETORNO = 1"),
            Fixture("nfe_assinada.xml"));
  EXPECT_EQ(Valor("SELECT XML_DOWNLOAD || XML_EXPORTADO || CIENCIAOPERACAO_CONFIRMADA || "
                  "ASSINATURA_VALIDA || WEBSERVICE_RETORNO FROM KAPRO_FIS.MDE_CONSULTARETORNO "
                  "WHERE ID_MDECONSULTARETORNO = 1"),
            "SSSSDownload NFe gerado a partir da importação");
  // The CT-e fixture is not signed: stored, marked as not verified.
  EXPECT_EQ(Valor("SELECT XML_DOWNLOAD || ASSINATURA_VALIDA || NVL(WEBSERVICE_RETORNO, '-') FROM "
                  "KAPRO_FIS.MDE_CONSULTARETORNO WHERE ID_MDECONSULTARETORNO = 2"),
            "SN-");
  EXPECT_EQ(log, (TResultado{
                     {"Executando download da NFe.", kPreto},
                     {"Download da NFeNFE concluído.", kVerde},
                     {"Executando download da CTe.", kPreto},
                     {"Assinatura digital da chave " + std::string(kChaveCTe) +
                          " não verificada (documento sem assinatura): o documento fica "
                          "registrado como não verificado.",
                      kVermelho},
                     {"Download da CTeCTE concluído.", kVerde},
                 }));
}

TEST_F(CaixaEntrada, ResumoApagaOXmlGuardadoEPulaODocumento) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ID_MDECONSULTARETORNO, ARQUIVO_XML) "
      "VALUES (900, '35261212345678000195550010000012341000012345', 1, ' ')");
  TResultado log;
  EXPECT_TRUE(ForcaDownloadXml(*conn_, *comp_, LeDocumento(*conn_, 1), "98765432000110", log));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.MDE_XMLNFE"), "0");
  EXPECT_EQ(Valor("SELECT XML_DOWNLOAD || WEBSERVICE_RETORNO FROM KAPRO_FIS.MDE_CONSULTARETORNO "
                  "WHERE ID_MDECONSULTARETORNO = 1"),
            "NXML Resumo");
  EXPECT_EQ(log.back().Cor, kAzul);
  // An unknown sequence number changes nothing; the default component is not available.
  log.clear();
  EXPECT_FALSE(ForcaDownloadXml(*conn_, *comp_, LeDocumento(*conn_, 2), "98765432000110", log));
  EXPECT_EQ(log.size(), 1u);
  EXPECT_THROW(ComponentesIndisponiveis()(1, "NFE"), Exception);
  EXPECT_EQ(NsuCompleto(1234567), "000000001234567");
}

TEST_F(CaixaEntrada, RegistraXmlManualComAssinaturaVerificadaOuNao) {
  conn_->ExecSQL("DELETE FROM KAPRO_FIS.MDE_CONSULTARETORNO");
  TResultado log;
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
  EXPECT_EQ(Valor("SELECT CODIGO_EMPRESA || '|' || NSU || '|' || HANDLE || '|' || TIPO_CONSULTA "
                  "|| '|' || SERIE || '|' || NNF || '|' || SITUACAO_NFE || '|' || VALOR_TOTAL || "
                  "'|' || CNPJ_EMITENTE || '|' || ORIGEM_XML || XML_DOWNLOAD || "
                  "ASSINATURA_VALIDA || IGNORAR_IMPORTACAO || '|' || TO_CHAR(DHEMI, 'DD/MM/YYYY "
                  "HH24:MI:SS') FROM KAPRO_FIS.MDE_CONSULTARETORNO"),
            "1|99999|99999|NFE|1|1234|AUTORIZADA|1340|12345678000195|MSS0|15/12/2026 10:30:00");

  // A broken signature is registered all the same, marked as not verified.
  conn_->ExecSQL("DELETE FROM KAPRO_FIS.MDE_XMLNFE");
  conn_->ExecSQL("DELETE FROM KAPRO_FIS.MDE_CONSULTARETORNO");
  log.clear();
  RegistraXmlManual(*conn_, "98765432000110", Fixture("nfe_assinatura_quebrada.xml"), log);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].Cor, kVermelho);
  EXPECT_EQ(log[1].Cor, kVerde);
  EXPECT_EQ(Valor("SELECT ASSINATURA_VALIDA FROM KAPRO_FIS.MDE_CONSULTARETORNO"), "N");

  // A key that already has an inbound invoice is refused.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CHAVE_ACESSO_NFE) VALUES (1, 1, '35261211222333000181570010000000771000000779')");
  log.clear();
  RegistraXmlManual(*conn_, "98765432000110", Fixture("cte_300.xml"), log);
  EXPECT_EQ(log, (TResultado{{"Não é permitido importar a chave " + std::string(kChaveCTe) +
                                  ", pois já possui uma nota de entrada",
                              kVermelho}}));
}

TEST_F(CaixaEntrada, IgnoraEManifesta) {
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
  EnviaManifestacao(*conn_, fabrica, 1, "NFE", {kChaveNFe}, 1, "ignorada", log);
  comp_->SituacaoManifesto = "656";
  comp_->MotivoManifesto = "Consumo Indevido";
  EnviaManifestacao(*conn_, fabrica, 1, "NFE", {kChaveNFe}, 2, "nao reconheco", log);
  comp_->SituacaoDesacordo = "631";
  EnviaManifestacao(*conn_, fabrica, 1, "CTE", {kChaveCTe}, 4, "valor errado", log);
  EnviaManifestacao(*conn_, fabrica, 1, "NFE", {}, 0, "", log);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_NFE.HISTORICO_MANIFESTO"), "2");
  EXPECT_EQ(Valor("SELECT EVENTO || USUARIO FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE "
                  "CHAVE_ACESSO = '35261212345678000195550010000012341000012345'"),
            "1DEMO");
  EXPECT_EQ(Valor("SELECT EVENTO FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE CHAVE_ACESSO = "
                  "'35261211222333000181570010000000771000000779'"),
            "X");
  EXPECT_EQ(comp_->Chamadas, (std::vector<std::string>{"manifesto " + std::string(kChaveNFe),
                                                       "manifesto " + std::string(kChaveNFe),
                                                       "desacordo " + std::string(kChaveCTe)}));
  EXPECT_EQ(log.back(), (TLinha{"Selecione no mímino 1 chave e no máximo 50 chaves.", kVermelho}));
  EXPECT_EQ(log[3], (TLinha{"Manifesto da Chave " + std::string(kChaveNFe) +
                                " - Evento registrado e vinculado a NF-e!",
                            kVerde}));
  EXPECT_EQ(log[7], (TLinha{"Manifesto da Chave " + std::string(kChaveNFe) + " - Consumo Indevido!",
                            kVermelho}));
}

}  // namespace
}  // namespace kapro::entrada::caixa
