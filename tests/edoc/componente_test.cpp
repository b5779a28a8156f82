// The fiscal components of the native manager: their configuration from the kind's file and the
// company, the unavailable service of an installation without them, and the simulated service
// read back through the tax authority's return readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/textfile.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/componente_simulado.h"
#include "servicos/U_SEFAZ.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

namespace fs = std::filesystem;
using namespace edoc;

// The digits hold the CNPJ 11222333000181, which the tests expect for company 1, and the document
// numbers 5001, 5002 and 5003. Lote numbers documents by position, so key and nNF agree when the
// keys are passed in the order A, B, C.
const std::string kChaveA = "35251211222333000181550010000050011000050016";
const std::string kChaveB = "35251211222333000181550010000050021000050021";
const std::string kChaveC = "35251211222333000181550010000050031000050037";

void Escreve(const fs::path& arquivo, const std::string& texto) {
  WriteFileBytes(arquivo, texto);
}

// One TX2 document per key, with the fields the simulated service carries; the field names in
// the letter case the database may report.
std::string Lote(const std::vector<std::string>& chaves) {
  // The counter follows the position in `chaves`, not the key: the first key gets nNF 5001, the
  // second 5002. Ten or more keys would yield five-digit numbers such as 50010.
  std::string lote;
  int n = 0;
  for (const std::string& chave : chaves) {
    ++n;
    // vNF_W16 appears twice on purpose: 1234.50 in the header and 9.99 inside the item. The
    // authorised XML must show the header's value, so a converter that let item fields overwrite
    // header fields would be caught. The ampersand in the recipient's name likewise tests XML
    // escaping.
    lote += "INCLUIR\r\nversao_A02=4.00\r\nid_a03=NFe" + chave + "\r\nnNF_B08=500" +
            std::to_string(n) +
            "\r\nserie_B07=1\r\nxNome_C03=FRIGORIFICO DEMONSTRACAO LTDA\r\n"
            "xNome_E04=MERCADO & CIA\r\nvNF_W16=1234.50\r\nINCLUIRITEM\r\nnItem_H02=1\r\n"
            "vNF_W16=9.99\r\nSALVARITEM\r\nSALVAR\r\n";
  }
  return lote;
}

// Each test gets its own database, configuration folder and environment variables. No
// configuration file exists until the test writes one, so a test picks its installation by calling
// ConfiguraSimulado, by writing its own file, or by leaving the folder empty.
class Componente : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  // The folder paths derive from base.Pasta, so `base` has to be built first. The environment
  // variable points the components at `pasta`, which keeps the tests away from any real
  // configuration of the machine.
  Componente()
      : pasta(base.Pasta / "componentes"),
        destino(base.Pasta / "destinatario"),
        configuracao("KAPRO_EDOC_PASTA_CONFIG", (base.Pasta / "componentes").string()),
        cnpjSh("KAPRO_EDOC_CNPJ_SH", "99888777000166"),
        tokenSh("KAPRO_EDOC_TOKEN_SH", "0123456789abcdef0123456789abcdef") {
    fs::create_directories(pasta);
    // This changes an existing row, so it relies on the demo data holding parameters for company
    // 1. The logo differs from the one ConfiguraSimulado writes, which lets a test tell the two
    // sources apart.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.PARAMETROS SET CAMINHO_CERTIFICADO = '/certificados/frigodemo.pfx', "
        "SENHA_CERTIFICADO = 'segredo', ARQUIVO_LOGO = '/logos/frigodemo.bmp' "
        "WHERE CODIGO_EMPRESA = 1");
  }
  // nfeConfig.ini of the simulated service, with `extra` appended.
  void ConfiguraSimulado(const std::string& extra = "") {
    // Ambiente=1 has no NumeracaoAmbiente beside it, so it is read in the old numbering and
    // becomes tpAmb 2. `extra` comes last, so it can open sections of its own such as [Roteiro] or
    // [Simulacao].
    Escreve(pasta / "nfeConfig.ini",
            "[Componente]\nImplementacao=Simulado\nAmbiente=1\n"
            "DiretorioXmlDestinatario=" +
                destino.string() + "\nLogotipoEmitente=/logos/arquivo.bmp\n" + extra);
  }
  // Builds a new component from the file and the database as they are now. Changes to either must
  // come before the call; a component made earlier does not show them.
  std::unique_ptr<TspdNFe> Nfe() { return edoc::criarNFe(*base.Conn, 1); }
  // Converts, signs and sends the keys' batch; the receipt of the answer.
  static std::string Envia(TspdNFe& c, const std::vector<std::string>& chaves) {
    // The order is fixed: TX2 text to XML, signature, then sending, each step taking the previous
    // one's result. The checks are EXPECT because gtest's ASSERT macros need a function that
    // returns void, so after a failure the receipt returned may be empty.
    TRetornoManager envio;
    lerRetornoEnvio(c.EnviarNF("1", c.AssinarNota(c.ConverterLoteParaXml(Lote(chaves)))), envio);
    EXPECT_EQ(envio.situacao, "103");
    EXPECT_EQ(envio.recibo.size(), 15u);
    return envio.recibo;
  }

  // Members are built in this order and destroyed in reverse: `base` comes first because the paths
  // below use its folder, and it outlives them.
  BaseEdoc base;
  fs::path pasta, destino;
  VariavelAmbiente configuracao, cnpjSh, tokenSh;
};

// Shows the source of each setting: software house data from the environment, CNPJ and UF from the
// company, certificate from its NF-e parameters, and the recipient's folder and environment from
// the file.
TEST_F(Componente, ConfiguracaoDoArquivoDaEmpresaEDaSoftwareHouse) {
  ConfiguraSimulado();
  const auto nfe = Nfe();
  EXPECT_EQ(nfe->Implementacao(), TImplementacaoComponente::Simulado);
  EXPECT_EQ(nfe->CnpjSoftwareHouse, "99888777000166");
  EXPECT_EQ(nfe->TokenSoftwareHouse, "0123456789abcdef0123456789abcdef");
  // With a configuration file present this is off; a kind that has no file keeps it on, as the
  // CT-e test below shows.
  EXPECT_FALSE(nfe->AtualizarArquivoServidores);
  EXPECT_EQ(nfe->CNPJ, "11222333000181");
  EXPECT_EQ(nfe->UF, "SP");
  EXPECT_EQ(nfe->CaminhoCertificado, "/certificados/frigodemo.pfx");
  EXPECT_EQ(nfe->SenhaCertificado, "segredo");
  EXPECT_EQ(nfe->DiretorioXmlDestinatario, destino.string());
  EXPECT_EQ(nfe->Ambiente, 2);  // the old file's homologation
  // The company's logo wins over the file's; without one the file's stays.
  EXPECT_EQ(nfe->Impressao.LogotipoEmitente, "/logos/frigodemo.bmp");
  // The logo is read when a component is created, so the fallback is checked on a new one rather
  // than on `nfe`.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET ARQUIVO_LOGO = NULL");
  EXPECT_EQ(Nfe()->Impressao.LogotipoEmitente, "/logos/arquivo.bmp");

  // The other kinds read their own file.
  Escreve(pasta / "nfceConfig.ini", "[Componente]\nAmbiente=1\nNumeracaoAmbiente=tpAmb\n");
  // The same Ambiente=1 that gave 2 for NF-e stays 1 here, because this file declares the tpAmb
  // numbering.
  const auto nfce = edoc::criarNFCe(*base.Conn, 1);
  EXPECT_EQ(nfce->Ambiente, 1);
  EXPECT_EQ(nfce->CNPJ, "11222333000181");
  EXPECT_EQ(nfce->TokenSoftwareHouse, "0123456789abcdef0123456789abcdef");
}

// Ambiente is the authority's tpAmb; an old file's value (0 production, 1 homologation) is read
// that way once and written back in tpAmb.
TEST_F(Componente, AmbienteNaNumeracaoDaSefaz) {
  const struct {
    const char* arquivo;
    int ambiente;
    const char* tpAmb;
  } casos[] = {
      {"Ambiente=0\n", 1, "1"},
      {"Ambiente=1\n", 2, "2"},
      {"Ambiente=1\nNumeracaoAmbiente=tpAmb\n", 1, "1"},
      {"Ambiente=2\nNumeracaoAmbiente=tpAmb\n", 2, "2"},
  };
  // Each case's file a size of its own (blank lines at its end): Qt's settings cache takes a
  // file of the same size and time as the one it read before for that one.
  std::string linhas;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    ConfiguraSimulado();
    linhas += "\n";
    Escreve(pasta / "nfeConfig.ini",
            std::string("[Componente]\nImplementacao=Simulado\n") + c.arquivo + linhas);
    // The second pass reads the file the first one rewrote. Ambiente=0 becomes 1 and is saved with
    // the marker; without the marker the next read would take that 1 as old numbering and turn it
    // into 2.
    for (int vez = 0; vez < 2; ++vez) {
      const auto nfe = Nfe();
      EXPECT_EQ(nfe->Ambiente, c.ambiente);
      // The value must also reach the service's answer, not just the component's field.
      EXPECT_NE(nfe->StatusDoServico().find(std::string("<tpAmb>") + c.tpAmb + "</tpAmb>"),
                std::string::npos);
    }
    const std::string texto = ReadFileBytes(pasta / "nfeConfig.ini");
    // The marker line cannot satisfy this search by accident, since its "Ambiente=" is followed by
    // "tpAmb" and not by a digit.
    EXPECT_NE(texto.find(std::string("Ambiente=") + c.tpAmb), std::string::npos);
    EXPECT_NE(texto.find("NumeracaoAmbiente=tpAmb"), std::string::npos);
  }
}

// Only the NF-e file is written, and the CT-e component does not borrow it. Its fields stay empty
// even though the company row and the software house variables are filled in.
TEST_F(Componente, SemArquivoOComponenteFicaSemConfiguracao) {
  ConfiguraSimulado();
  const auto cte = edoc::criarCTe(*base.Conn, 1);
  EXPECT_TRUE(cte->CNPJ.empty());
  EXPECT_TRUE(cte->CaminhoCertificado.empty());
  EXPECT_TRUE(cte->CnpjSoftwareHouse.empty());
  EXPECT_TRUE(cte->AtualizarArquivoServidores);
  EXPECT_EQ(cte->Implementacao(), TImplementacaoComponente::Indisponivel);
}

TEST_F(Componente, OsComponentesDaFabricaGuardamSuaEmpresa) {
  ConfiguraSimulado();
  // With this messenger value obterTelaEdoc returns the native manager, which is also reachable
  // through the global F_eDoc_Nativo.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET MENSAGEIRO = 'T'");
  IImplementsEdoc* tela = nullptr;
  obterTelaEdoc(0, tela, *base.Conn, 1);
  ASSERT_NE(F_eDoc_Nativo, nullptr);
  // The cast gives the manager's address as its interface, so both sides of the comparison have
  // the same pointer type.
  ASSERT_EQ(tela, static_cast<IImplementsEdoc*>(F_eDoc_Nativo));
  EXPECT_EQ(F_eDoc_Nativo->spdNFe->CNPJ, "11222333000181");
  EXPECT_EQ(F_eDoc_Nativo->spdNFe->Implementacao(), TImplementacaoComponente::Simulado);

  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, TIPO_PESSOA, UF) "
      "VALUES (2, 'FILIAL', '11.222.333/0002-62', 'J', 'MG')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_NFE.PARAMETROS (CODIGO_EMPRESA, MENSAGEIRO, CAMINHO_CERTIFICADO) "
      "VALUES (2, 'T', '/certificados/filial.pfx')");
  // Creating a component for company 2 loads that company's parameters while the manager's
  // component for company 1 is still in use.
  const auto filial = edoc::criarNFe(*base.Conn, 2);
  // The row holds the CNPJ with punctuation, 11.222.333/0002-62; the component keeps the digits
  // only.
  EXPECT_EQ(filial->CNPJ, "11222333000262");
  EXPECT_EQ(filial->UF, "MG");
  EXPECT_EQ(F_eDoc_Nativo->spdNFe->CNPJ, "11222333000181");
  EXPECT_EQ(F_eDoc_Nativo->spdNFe->CaminhoCertificado, "/certificados/frigodemo.pfx");
  // The shared parameters now belong to company 2, yet the manager's component still answers for
  // company 1. A component therefore has to keep its own values and not go back to the shared ones
  // after creation.
  EXPECT_EQ(ParametrosEdocCarregados().CNPJ, "11222333000262");
}

// The cases in turn: 2 is outside the old numbering's 0 and 1; 0 and 3 are outside tpAmb's 1 and
// 2; "aprovada" is not a known outcome; the count after "autorizada:" must be a number; and the
// expiry date must be written as 2026-12-31. The two tpAmb cases name no implementation, so
// Ambiente is checked even then.
TEST_F(Componente, ArquivoInvalidoChegaAoChamador) {
  for (const std::string& texto :
       {std::string("[Componente]\nImplementacao=Simulado\nAmbiente=2\n"),
        std::string("[Componente]\nAmbiente=0\nNumeracaoAmbiente=tpAmb\n"),
        std::string("[Componente]\nAmbiente=3\nNumeracaoAmbiente=tpAmb\n"),
        std::string("[Componente]\nImplementacao=Simulado\n[Roteiro]\n") + kChaveA + "=aprovada\n",
        std::string("[Componente]\nImplementacao=Simulado\n[Simulacao]\nPadrao=autorizada:x\n"),
        std::string("[Componente]\nImplementacao=Simulado\n[Simulacao]\n"
                    "VencimentoCertificado=31/12/2026\n")}) {
    Escreve(pasta / "nfeConfig.ini", texto);
    // The error comes up while the component is being created, before any document could be
    // handled.
    EXPECT_THROW(Nfe(), Exception) << texto;
  }
}

TEST_F(Componente, SemComponentesNadaChegaASefaz) {
  // No file at all, and a file that names no implementation of ours.
  for (const bool comArquivo : {false, true}) {
    // The value is valid in the old numbering, so the file itself is accepted and the refusal
    // comes only from the absent Implementacao.
    if (comArquivo) Escreve(pasta / "nfeConfig.ini", "[Componente]\nAmbiente=0\n");
    const auto nfe = Nfe();
    EXPECT_EQ(nfe->Implementacao(), TImplementacaoComponente::Indisponivel);
    // The calls capture `nfe` by reference, so the list is rebuilt for each component. Local steps
    // such as converting and signing are refused too, not just those that contact the service.
    const std::vector<std::function<void()>> chamadas = {
        [&] { nfe->ConverterLoteParaXml(Lote({kChaveA})); },
        [&] { nfe->AssinarNota("<enviNFe/>"); },
        [&] { nfe->EnviarNF("1", "<enviNFe/>"); },
        [&] { nfe->ConsultarRecibo("351000000000001"); },
        [&] { nfe->ConsultarNF(kChaveA); },
        [&] { nfe->CancelarNFeEvento({}); },
        [&] { nfe->InutilizarNF({}); },
        [&] { nfe->StatusDoServico(); },
        [&] { nfe->VencimentoCertificado(); },
        [&] { nfe->ConsultarCadastro("41555666000177", "CNPJ", "SP"); },
    };
    for (const auto& chamada : chamadas) {
      try {
        chamada();
        // ADD_FAILURE does not throw, so the remaining calls are still tried. An exception of
        // another type is not caught here and fails the test.
        ADD_FAILURE() << "a call reached the authority without components";
      } catch (const EComponenteIndisponivel& e) {
        EXPECT_STREQ(e.what(),
                     "O componente fiscal de NF-e não está disponível nesta instalação: nada foi "
                     "enviado à SEFAZ e os documentos continuam como estavam. Sem os componentes "
                     "fiscais, a empresa emite pelo servidor e-Doc (mensageiro \"M\" nos "
                     "parâmetros da NF-e).");
      }
    }
  }
}

// Key A's ":2" makes two consults answer 105 before the result. The wait holds back the whole
// batch, including the two keys that have no count of their own.
TEST_F(Componente, LoteAutorizadoDenegadoERejeitadoAposConsultasEmProcessamento) {
  ConfiguraSimulado("[Roteiro]\n" + kChaveA + "=autorizada:2\n" + kChaveB + "=denegada\n" +
                    kChaveC + "=rejeitada\n");
  const auto nfe = Nfe();
  const std::string recibo = Envia(*nfe, {kChaveA, kChaveB, kChaveC});

  TRetornoRecibo r;
  for (int i = 0; i < 2; ++i) {
    // The 3 is the number of documents expected. The reader makes room for them even while the
    // batch is in process, which is why protNFe[0] can be read below with an empty key.
    lerRetornoConsultaRecibo(nfe->ConsultarRecibo(recibo), 3, r);
    EXPECT_EQ(r.cStat, "105");
    EXPECT_EQ(r.nRec, recibo);
    EXPECT_TRUE(r.protNFe[0].chaveAcesso.empty());
  }
  // The recipient's file must not exist before the batch has been processed.
  EXPECT_FALSE(fs::exists(destino / (kChaveA + "-nfe.xml")));
  lerRetornoConsultaRecibo(nfe->ConsultarRecibo(recibo), 3, r);
  ASSERT_EQ(r.cStat, "104");
  // A denied document is still registered, so it has a protocol and a file; a rejected one has
  // neither.
  const struct {
    const std::string& chave;
    const char* cStat;
    bool protocolo, arquivo;
  } esperados[] = {
      {kChaveA, "100", true, true}, {kChaveB, "302", true, true}, {kChaveC, "225", false, false}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(esperados[i].chave);
    EXPECT_EQ(r.protNFe[i].chaveAcesso, esperados[i].chave);
    EXPECT_EQ(r.protNFe[i].situacao, esperados[i].cStat);
    EXPECT_EQ(r.protNFe[i].protocolo.empty(), !esperados[i].protocolo);
    EXPECT_EQ(fs::exists(destino / (esperados[i].chave + "-nfe.xml")), esperados[i].arquivo);
  }
  EXPECT_NE(r.protNFe[0].protocolo, r.protNFe[1].protocolo);

  // The recipient's file: the signed document with its protocol, the parties and values kept.
  const std::string xml = ReadFileBytes(destino / (kChaveA + "-nfe.xml"));
  EXPECT_NE(xml.find("<nfeProc"), std::string::npos);
  EXPECT_NE(xml.find("<Signature"), std::string::npos);
  // The name went in as "MERCADO & CIA" and has to come out escaped, or the XML would be
  // malformed.
  EXPECT_NE(xml.find("<xNome>MERCADO &amp; CIA</xNome>"), std::string::npos);
  EXPECT_NE(xml.find("<vNF>1234.50</vNF>"), std::string::npos);
  EXPECT_NE(xml.find("<nProt>" + r.protNFe[0].protocolo + "</nProt>"), std::string::npos);

  // A second consult of the processed batch answers the same.
  TRetornoRecibo outra;
  // Asking again must not issue new protocols or restart the two-consult wait.
  lerRetornoConsultaRecibo(nfe->ConsultarRecibo(recibo), 3, outra);
  EXPECT_EQ(outra.protNFe[0].protocolo, r.protNFe[0].protocolo);
  EXPECT_EQ(outra.protNFe[2].situacao, "225");
  // A receipt that no batch produced is answered with 106 instead of an exception.
  lerRetornoConsultaRecibo(nfe->ConsultarRecibo("359999999999999"), 1, outra);
  EXPECT_EQ(outra.cStat, "106");
}

TEST_F(Componente, ConsultaPorChaveECancelamentoPorEvento) {
  ConfiguraSimulado("[Roteiro]\n" + kChaveB + "=denegada\n");
  const auto nfe = Nfe();
  const std::string recibo = Envia(*nfe, {kChaveA, kChaveB});
  TRetornoRecibo r;
  // The protocol comes with this consult, not with the sending, and the cancellation below needs
  // it.
  lerRetornoConsultaRecibo(nfe->ConsultarRecibo(recibo), 2, r);
  const std::string protocolo = r.protNFe[0].protocolo;

  TRetornoManager c;
  lerRetornoSefaz(nfe->ConsultarNF(kChaveA), c);
  EXPECT_EQ(c.situacao, "100");
  EXPECT_EQ(c.protocolo, protocolo);
  EXPECT_EQ(c.chaveAcesso, kChaveA);
  // Key C was not sent, so the authority does not know it.
  lerRetornoSefaz(nfe->ConsultarNF(kChaveC), c);
  EXPECT_EQ(c.situacao, "217");

  // The protocol starts out wrong on purpose; the right one is set after the first refusal.
  TEventoCancelamento evento{kChaveA,
                             "135000000000000",
                             "1",
                             "-03:00",
                             1,
                             "2025-12-19T10:00:00",
                             "Erro na digitação do pedido"};
  // Each call reads into a new result, so no field of an earlier answer can make a later check
  // pass.
  const auto cancela = [&](const TEventoCancelamento& e) {
    TRetornoManager ret;
    lerRetornoCancelamento(nfe->CancelarNFeEvento(e), ret);
    return ret;
  };
  EXPECT_EQ(cancela(evento).codigoRetorno, "222");  // another protocol
  evento.Protocolo = protocolo;
  const TRetornoManager cancelada = cancela(evento);
  EXPECT_EQ(cancelada.codigoRetorno, "135");
  EXPECT_EQ(cancelada.chaveAcesso, kChaveA);
  EXPECT_FALSE(cancelada.protocoloCancelamento.empty());
  // The same event a second time is refused as a duplicate and does not cancel again.
  EXPECT_EQ(cancela(evento).codigoRetorno, "573");
  evento.ChaveAcesso = kChaveB;
  // The event still carries key A's protocol, yet the answer is 205 and not 222: the denial is
  // checked before the protocol. The unknown key C likewise gets 217.
  EXPECT_EQ(cancela(evento).codigoRetorno, "205");
  evento.ChaveAcesso = kChaveC;
  EXPECT_EQ(cancela(evento).codigoRetorno, "217");

  lerRetornoSefaz(nfe->ConsultarNF(kChaveA), c);
  EXPECT_EQ(c.situacao, "101");
  // A cancelled document keeps its authorisation protocol beside the cancellation's own.
  EXPECT_EQ(c.protocolo, protocolo);
  EXPECT_EQ(c.protocoloCancelamento, cancelada.protocoloCancelamento);
  EXPECT_FALSE(c.dataCancelamento.empty());
}

TEST_F(Componente, EpecEVoltaAoNormal) {
  ConfiguraSimulado();
  const auto nfe = Nfe();
  // The mode is set before Envia, so the batch is converted, signed and sent under EPEC.
  nfe->ModoOperacao = TModoOperacao::moEPEC;
  TRetornoRecibo r;
  lerRetornoConsultaRecibo(nfe->ConsultarRecibo(Envia(*nfe, {kChaveA})), 1, r);
  ASSERT_EQ(r.protNFe.size(), 1u);
  EXPECT_EQ(r.protNFe[0].situacao, "124");
  EXPECT_EQ(r.protNFe[0].descricaoSituacao,
            "124 - EPEC recebido pelo Sistema de Contingência Eletrônica (simulado)");
  EXPECT_FALSE(r.protNFe[0].protocolo.empty());
  TRetornoManager c;
  lerRetornoSefaz(nfe->ConsultarNF(kChaveA), c);
  // An EPEC record is not an authorisation: the normal authority still does not know the key.
  EXPECT_EQ(c.situacao, "217");

  // Still in EPEC mode, a batch that ignores the mode reaches the normal authority.
  TRetornoManager envio;
  // The steps of Envia are written out here because it builds the batch from keys alone and cannot
  // add the ignorarmodo line.
  lerRetornoEnvio(nfe->EnviarNF("1", nfe->AssinarNota(nfe->ConverterLoteParaXml(
                                         Lote({kChaveA}) + "ignorarmodo=true\r\n"))),
                  envio);
  lerRetornoConsultaRecibo(nfe->ConsultarRecibo(envio.recibo), 1, r);
  // The earlier EPEC record of the same key does not make this a duplicate; the document is
  // authorised.
  EXPECT_EQ(r.protNFe[0].situacao, "100");
  lerRetornoSefaz(nfe->ConsultarNF(kChaveA), c);
  EXPECT_EQ(c.situacao, "100");
}

TEST_F(Componente, InutilizacaoStatusECertificado) {
  // The status set here changes only what the status consult says: the number voiding below still
  // returns a protocol.
  ConfiguraSimulado(
      "[Simulacao]\nStatusServico=108\nMotivoStatusServico=Serviço Paralisado Momentaneamente\n"
      "VencimentoCertificado=2026-01-31\n");
  const auto nfe = Nfe();
  TRetornoManager r;
  lerRetornoInutilizacao(nfe->InutilizarNF({"", "25", "11222333000181", "55", "1", "10", "12",
                                            "Numeração pulada por falha do sistema"}),
                         r);
  EXPECT_FALSE(r.protocolo.empty());
  lerRetornoStatusServico(nfe->StatusDoServico(), r);
  EXPECT_EQ(r.situacao, "108");
  // The configured reason comes back with " (simulado)" added, so a simulated answer can be told
  // from a real one.
  EXPECT_EQ(r.descricaoRetorno, "Serviço Paralisado Momentaneamente (simulado)");
  EXPECT_EQ(nfe->VencimentoCertificado(), EncodeDate(2026, 1, 31));

  // A batch sent unsigned is refused; a batch without a key is not converted.
  TRetornoManager envio;
  // AssinarNota is left out. The missing signature is reported as a normal answer with 297, while
  // the missing key below raises an exception.
  lerRetornoEnvio(nfe->EnviarNF("1", nfe->ConverterLoteParaXml(Lote({kChaveA}))), envio);
  EXPECT_EQ(envio.situacao, "297");
  EXPECT_THROW(nfe->ConverterLoteParaXml("INCLUIR\r\nnNF_B08=1\r\nSALVAR\r\n"), Exception);
}

TEST_F(Componente, AConsultaDeCadastroEmProcessoPassaPeloComponente) {
  // Without the components the consult fails with the component's own reason.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET MENSAGEIRO = 'N' WHERE CODIGO_EMPRESA = 1");
  ConsultaCadastroContribuinte consulta(*base.Conn);
  // The component's exception does not reach the caller here: it becomes -1, with its text left in
  // MotivoRetorno.
  EXPECT_EQ(consulta.ConsultaCNPJ(1, "41555666000177", "SP"), -1);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(consulta.XMLCadastro.MotivoRetorno.rfind("O componente fiscal de NF-e", 0), 0u)
      << consulta.XMLCadastro.MotivoRetorno;
  // The simulated component answers an enabled taxpayer the consult reads.
  ConfiguraSimulado();
  // A new component is needed, as the configuration was written just above.
  const std::string resposta = Nfe()->ConsultarCadastro("41555666000177", "CNPJ", "SP");
  EXPECT_EQ(GetValueTag("cStat", resposta), "111");
  // The inner call cuts out infCad first, so the values are the taxpayer's own and not fields of
  // the same name elsewhere in the answer.
  EXPECT_EQ(GetValueTag("cSit", GetValueTag("infCad", resposta)), "1");
  EXPECT_EQ(GetValueTag("CNPJ", GetValueTag("infCad", resposta)), "41555666000177");
}

}  // namespace
}  // namespace kapro::teste
