// The taxpayer-registry consult against a recording e-document server: what is asked and how,
// the day-long cache, the parsing of one and of several registrations, error answers, and the
// dialog choosing the postal code's address.
#include <gtest/gtest.h>

#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "servicos/U_SEFAZ.h"
#include "tests/servicos/base_consultas.h"

namespace kapro::teste {
namespace {

// The default address mixes a numeric and a named HTML entity, and the name uses &amp;, so a
// parsed result shows whether each form is decoded. The extra text goes in before xRegApur, and a
// test can replace the whole address block.
std::string Cadastro(const std::string& cSit, const std::string& ie, const std::string& extra = "",
                     const std::string& ender =
                         "<ender><xLgr>RUA S&#195;O JOS&Eacute;</xLgr>"
                         "<nro>120</nro><xCpl>SALA 2</xCpl>"
                         "<xBairro>CENTRO</xBairro><cMun>3509502</cMun>"
                         "<xMun>CAMPINAS</xMun><CEP>13010000</CEP></ender>") {
  return "<infCad><IE>" + ie + "</IE><CNPJ>41555666000177</CNPJ><UF>SP</UF><cSit>" + cSit +
         "</cSit><xNome>A&amp;B CARNES LTDA</xNome><xFant>BOI NOBRE</xFant>" + extra +
         "<xRegApur>NORMAL</xRegApur><CNAE>4722901</CNAE>" + ender + "</infCad>";
}

// Registrations are simply concatenated inside infCons: two calls of Cadastro joined give an
// answer with two blocks, and an empty string gives a status without a registration.
std::string Resposta(const std::string& cStat, const std::string& cadastros) {
  return "<retConsCad versao=\"2.00\"><infCons><verAplic>SP_NFE</verAplic><cStat>" + cStat +
         "</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF>" + cadastros +
         "</infCons></retConsCad>";
}

const char* const kRota = "/ManagerAPIWeb/nfe/conscad";

// The trailing underscore keeps the fixture's name apart from the function Cadastro above.
class Cadastro_ : public BaseConsultas {
 protected:
  // Builds a new form for each consult, so only the database carries anything from one call to the
  // next. The parsed data is copied out before the form is destroyed. The result is 0 for an
  // enabled registration, 1 for one that is not enabled and -1 when none was obtained.
  int Consulta(const std::string& cnpj = "41555666000177", const std::string& uf = "SP") {
    TF_SEFAZ sefaz(*conn_);
    const int r = sefaz.ConsultaCNPJ(1, cnpj, uf);
    ultimo_ = sefaz.XMLCadastro;
    return r;
  }
  // Counts the rows of the whole table, whatever their CNPJ or state.
  int64_t Cache() {
    return conn_->SelectValue("SELECT COUNT(*) FROM KAPRO.CACHE_CADASTRO").AsInteger();
  }
  TXMLCadastro ultimo_;
};

TEST_F(Cadastro_, OneEnabledRegistrationIsParsedAndAskedAsTheServerExpects) {
  Parametros();
  fake_.Responde("GET", kRota, {200, Resposta("111", Cadastro("1", "123456789110"))});
  EXPECT_EQ(Consulta(), 0);
  EXPECT_EQ(ultimo_.SituacaoRetorno, "111");
  EXPECT_EQ(ultimo_.Nome, "A&B CARNES LTDA");
  // Street and complement are joined with a comma, while the number stays in its own field. The
  // postal code gains its hyphen: 13010000 becomes 13010-000.
  EXPECT_EQ(ultimo_.Endereco, "RUA SÃO JOSÉ, SALA 2");
  EXPECT_EQ(ultimo_.Numero, "120");
  EXPECT_EQ(ultimo_.Cidade, "CAMPINAS");
  EXPECT_EQ(ultimo_.CEP, "13010-000");
  EXPECT_EQ(ultimo_.IE, "123456789110");
  EXPECT_EQ(ultimo_.CNAE, "4722901");
  EXPECT_NE(ultimo_.XML.find("<retConsCad"), std::string::npos);

  const auto pedidos = fake_.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  // Two CNPJs travel: CNPJConsCad is the taxpayer asked about, in digits only, and cnpj is the
  // asking company's own, punctuated as in its EMPRESA row.
  EXPECT_EQ(pedidos[0].Consulta,
            "CNPJConsCad=41555666000177&UF=SP&cnpj=11.222.333/0001-81&grupo=MATRIZ");
  EXPECT_EQ(pedidos[0].Cabecalho("encode"), "true");
  EXPECT_EQ(pedidos[0].Cabecalho("grupo"), "MATRIZ");
  EXPECT_EQ(pedidos[0].Cabecalho("cnpj"), "11.222.333/0001-81");
  // Built from the user and password that Parametros stores, so changing either there changes this
  // value.
  EXPECT_EQ(pedidos[0].Cabecalho("Authorization"), "Basic ZWRvYzpzM25oQA==");
}

// The answer also carries cSit 0, so the consult succeeds but returns 1, not enabled.
TEST_F(Cadastro_, OtherModesSendNoCredentials) {
  Parametros("S");
  fake_.Responde("GET", kRota, {200, Resposta("111", Cadastro("0", "1"))});
  EXPECT_EQ(Consulta(), 1);
  const auto pedidos = fake_.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Cabecalho("Authorization"), "");
  EXPECT_EQ(pedidos[0].Cabecalho("encode"), "");
}

TEST_F(Cadastro_, AnAnswerIsKeptForADayAndThenAskedAgain) {
  Parametros();
  fake_.Responde("GET", kRota, {200, Resposta("111", Cadastro("1", "1"))});
  EXPECT_EQ(Consulta(), 0);
  // One unit is a day. At 0.9 the stored answer still serves, and the request count stays at one.
  agora_ = agora_ + 0.9;
  EXPECT_EQ(Consulta(), 0);
  EXPECT_EQ(fake_.Pedidos().size(), 1u);
  EXPECT_EQ(ultimo_.Nome, "A&B CARNES LTDA");

  // Now 1.1 days after the answer was stored but only 0.2 after it was last read. Asking again
  // shows that the age runs from storing and that a read does not extend it.
  agora_ = agora_ + 0.2;
  fake_.Responde("GET", kRota, {200, Resposta("111", Cadastro("0", "1"))});
  EXPECT_EQ(Consulta(), 1);
  EXPECT_EQ(fake_.Pedidos().size(), 2u);
  // The new answer took the place of the expired one instead of adding a row.
  EXPECT_EQ(Cache(), 1);
  // Another state is another answer.
  EXPECT_EQ(Consulta("41555666000177", "MG"), 1);
  EXPECT_EQ(fake_.Pedidos().size(), 3u);
  EXPECT_EQ(Cache(), 2);
}

TEST_F(Cadastro_, LongAnswersAndAnswersWithoutStatusAreNotKept) {
  Parametros();
  // The filler alone has 4000 characters, so the whole answer is longer than that. It is still
  // parsed and returned; only the storing is skipped. That also lets the next consult reach the
  // server and receive the second answer.
  fake_.Responde(
      "GET", kRota,
      {200, Resposta("111", Cadastro("1", "1", "<obs>" + std::string(4000, 'x') + "</obs>"))});
  EXPECT_EQ(Consulta(), 0);
  EXPECT_EQ(Cache(), 0);
  fake_.Responde("GET", kRota, {200, "<retConsCad><infCons></infCons></retConsCad>"});
  EXPECT_EQ(Consulta(), -1);
  EXPECT_EQ(Cache(), 0);
}

TEST_F(Cadastro_, SeveralRegistrationsPickTheEnabledOneOrTheCustomersOwn) {
  Parametros();
  // Same CNPJ as the one consulted, with a punctuated state registration. It has to match
  // 222333444555, so the comparison cannot depend on the punctuation.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL) "
      "VALUES (7, 'CLIENTE', '41.555.666/0001-77', '222.333.444.555')");
  // The customer's own registration wins even when disabled: 222333444555 with cSit 0 is preferred
  // to the enabled 888 and gives 1. Without such a match the enabled one is taken, and if none is
  // enabled the last block is, here 777.
  struct Caso {
    const char* nome;
    std::string cadastros;
    int resultado;
    const char* ie;
  } casos[] = {
      {"second enabled", Cadastro("0", "999") + Cadastro("1", "888"), 0, "888"},
      {"customer's own first", Cadastro("0", "222333444555") + Cadastro("1", "888"), 1,
       "222333444555"},
      {"none enabled", Cadastro("0", "999") + Cadastro("0", "777"), 1, "777"},
      {"no block", "", -1, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The cases share CNPJ and state, so a stored answer would be served again and the new one
    // never read.
    conn_->ExecSQL("DELETE FROM KAPRO.CACHE_CADASTRO");
    fake_.Responde("GET", kRota, {200, Resposta("112", c.cadastros)});
    EXPECT_EQ(Consulta(), c.resultado);
    EXPECT_EQ(ultimo_.IE, c.ie);
    if (c.resultado >= 0) {
      EXPECT_EQ(ultimo_.CEP, "13010-000");
    }
  }
}

// The answer's xMun is only a dash, so the name must come from the CIDADE row whose
// CODIGO_MUNICIPIO_IBGE equals cMun, 3509502.
TEST_F(Cadastro_, ACityGivenOnlyByItsCodeIsNamedFromTheCityTable) {
  Parametros();
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
      "(391, 'CAMPINAS', 'SP', 3509502)");
  fake_.Responde("GET", kRota,
                 {200, Resposta("111", Cadastro("1", "1", "",
                                                "<ender><xLgr>RUA A</xLgr><nro>1</nro>"
                                                "<xBairro>CENTRO</xBairro><cMun>3509502</cMun>"
                                                "<xMun>-</xMun><CEP>13010000</CEP></ender>"))});
  EXPECT_EQ(Consulta(), 0);
  EXPECT_EQ(ultimo_.Cidade, "CAMPINAS");
}

TEST_F(Cadastro_, FailuresGiveNoRegistrationAndTheirReason) {
  // Runs before Parametros, so the company has no server configured and the consult ends without a
  // request.
  EXPECT_EQ(Consulta(), -1);
  EXPECT_EQ(ultimo_.MotivoRetorno, "Parametros NFE não configurado para a empresa");
  EXPECT_EQ(ultimo_.SituacaoRetorno, "");
  EXPECT_TRUE(fake_.Pedidos().empty());

  Parametros();
  // A server error comes with status 200 as three parts split by bars. The middle one becomes the
  // reason, with its semicolon removed.
  fake_.Responde("GET", kRota,
                 {200, "EspdManNFeException|Certificado vencido; tente novamente|exception"});
  EXPECT_EQ(Consulta(), -1);
  EXPECT_EQ(ultimo_.MotivoRetorno, "Certificado vencido tente novamente");
  EXPECT_EQ(Cache(), 0);

  // This request reaches the server because the failure before it was not stored.
  fake_.Responde("GET", kRota, {503, "indisponivel"});
  EXPECT_EQ(Consulta(), -1);
  EXPECT_NE(ultimo_.MotivoRetorno.find("503"), std::string::npos);
}

TEST_F(Cadastro_, InProcessWithoutTheComponentIsAFailure) {
  Parametros("N");
  EXPECT_EQ(Consulta(), -1);
  EXPECT_NE(ultimo_.MotivoRetorno.find("componente fiscal"), std::string::npos);
  EXPECT_TRUE(fake_.Pedidos().empty());

  std::string perguntado;
  // With the component defined, mode N asks it instead of the server, and its text goes through
  // the same parsing as a server's answer.
  DefineConsultaCadastroComponente(
      [&](const ParametrosConsultaComponente&, const std::string& cnpj, const std::string& uf) {
        perguntado = cnpj + "/" + uf;
        return Resposta("111", Cadastro("1", "1"));
      });
  EXPECT_EQ(Consulta(), 0);
  // The definition outlives the test, while the function captures the local perguntado by
  // reference. It must be cleared before that variable goes away.
  DefineConsultaCadastroComponente({});
  EXPECT_EQ(perguntado, "41555666000177/SP");
}

TEST_F(Cadastro_, TheDialogOffersThePostalCodesAddress) {
  Parametros();
  fake_.Responde("GET", kRota, {200, Resposta("111", Cadastro("1", "1"))});
  fake_.Responde(
      "POST", "/WS/",
      {200,
       "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
       "<SOAP-ENV:Body><NS1:ConsultaCepResponse xmlns:NS1=\"urn:U_JXQ-IJXQCep\"><return>"
       "<item><cod_munic>3509502</cod_munic><cep>13010000</cep><endereco>AVENIDA CAMPOS SALLES"
       "</endereco><uf>SP</uf><nome_munic>CAMPINAS</nome_munic><bairro>CENTRO</bairro></item>"
       "</return></NS1:ConsultaCepResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>"});
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
  TF_SEFAZ sefaz(*conn_);
  // The dialog uses two services. The registry's address comes from Parametros, but the
  // postal-code service has its own setting and must be pointed at the fake separately.
  sefaz.CEP().Configuracao.Endereco = fake_.Endereco();
  ui::ModalRunner runner;
  // Must be queued before ConsultaNovoCNPJ, which does not return until the dialog closes. The
  // steps run while it is open.
  runner.Then([&](QWidget*) {
    EXPECT_FALSE(sefaz.Panel1->isVisible());
    EXPECT_EQ(sefaz.edDocumento->Text(), "41555666000177");
    sefaz.cmbUF->SetItemIndex(sefaz.cmbUF->findText("SP"));
    sefaz.btnProsseguir->click();
    EXPECT_TRUE(dialogos.Messages().empty());
    EXPECT_EQ(sefaz.LProgresso->text().toStdString(),
              "Escolha o endereço e clique em \"Confirmar\".");
    EXPECT_TRUE(sefaz.Panel1->isVisible());
    EXPECT_EQ(sefaz.R_endereco2->text().toStdString(), "AVENIDA CAMPOS SALLES CENTRO CAMPINAS-SP");
    sefaz.R_endereco2->setChecked(true);
    sefaz.btnConfirmar->click();
  });
  EXPECT_EQ(sefaz.ConsultaNovoCNPJ(1, "41555666000177"), 0);
  // Confirms the queued steps really ran; otherwise their checks would be skipped unnoticed.
  EXPECT_TRUE(runner.Done());
  // The chosen address replaces the registry's as a whole. The registry's number 120 is dropped,
  // not carried over to the other street.
  EXPECT_EQ(sefaz.XMLCadastro.Endereco, "AVENIDA CAMPOS SALLES");
  EXPECT_EQ(sefaz.XMLCadastro.Numero, "");
  EXPECT_EQ(sefaz.XMLCadastro.Cidade, "CAMPINAS");
}

}  // namespace
}  // namespace kapro::teste
