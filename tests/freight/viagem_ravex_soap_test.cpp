// The Ravex SOAP trip service against a recording fake: the trip file of one load list compared
// with hand-written pages, the SOAP request, the results stored on the load list, and the
// refusals, faults, malformed answers and transport failures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/datetime.h"
#include "framework/db/helpers.h"
#include "freight/viagem_ravex_soap.h"
#include "freight/viagem_ravex_soap_local.h"
#include "tests/collection/servico_falso.h"
#include "tests/database/database_fixture.h"
#include "tests/database/parametros_vendas.h"

namespace kapro::frete::ravex_soap {
namespace {

using teste::ServicoFalso;

// Reads a hand-written page in binary mode, so line endings are compared exactly as stored in the
// file. A missing file fails the expectation without stopping the test and yields an empty text,
// which then fails the caller's comparison too.
std::string Golden(const std::string& nome, const std::string& url) {
  std::ifstream f(std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/freight/golden" / nome,
                  std::ios::binary);
  EXPECT_TRUE(f.good()) << nome;
  std::stringstream s;
  s << f.rdbuf();
  std::string texto = s.str();
  // The fake service's address is known only at run time, so the pages carry a marker in its
  // place. Each pass searches from the start of the text again, so the loop ends only as long as
  // the address itself does not contain the marker.
  for (size_t p = texto.find("{URL}"); p != std::string::npos; p = texto.find("{URL}"))
    texto.replace(p, 5, url);
  return texto;
}

// Replaces the first occurrence only. A marker that is absent fails the test at this point and the
// text comes back unchanged, so a page that lost its marker is reported by name and not only as a
// long text difference.
std::string Substitui(std::string texto, const std::string& de, const std::string& para) {
  const size_t p = texto.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  if (p != std::string::npos) texto.replace(p, de.size(), para);
  return texto;
}

// Builds the answer of either operation: operacao names both the Response and the Result element.
// The values are pasted in without escaping, so a message with an ampersand or an angle bracket
// would make the answer malformed. The id is text and decides the outcome: "0" is a refusal, while
// "4711" or "1" is an acceptance.
std::string Retorno2(const char* operacao, const std::string& id, const char* mensagem,
                     const char* identificador) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
             "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><") +
         operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao + "Result><Id>" + id +
         "</Id><Mensagem>" + mensagem + "</Mensagem><Identificador>" + identificador +
         "</Identificador></" + operacao + "Result></" + operacao +
         "Response></soap:Body></soap:Envelope>";
}

// Load list 900 of company 1 with the cargo of 901 in transshipment: a customer delivery
// (order 1002 without place, on 901) and a delivery place (order 1001), whose delivery also
// lists the customer's order without place; a cancelled invoice that does not count.
const char* const kViagem[] = {
    "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, CEP) VALUES (1, "
    "'FRIGORIFICO MODELO', '98765432000110', '79000000')",
    "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) "
    "VALUES (10, 'CAMPO GRANDE', 'MS', '5002704')",
    "INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('79000000', 10)",
    "INSERT INTO KAPRO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (7, 'CAPITAL')",
    "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, FONE) VALUES (60, 'JOSE MOTORISTA', "
    "'67999990000')",
    "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (50, 'JOSE "
    "MOTORISTA', 60)",
    "INSERT INTO KAPRO_PEC.PESAGEM (ID_PESAGEM, PESO_BRUTO) VALUES (70, 12500.5)",
    "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, "
    "SEQUENCIAL_TRANSPORTADORA, SEQUENCIAL_REGIAO_VENDA, CODIGO_MOTORISTA, PLACA_VEICULO, "
    "ID_PESAGEM, STATUS_MONITORAMENTO) VALUES (900, 1, 15, 7, 50, 'ABC1D23', 70, 'P')",
    "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, "
    "SEQUENCIAL_ROMANEIO_MESTRE, TRANSBORDO_CARGA) VALUES (901, 1, 900, 1)",
    "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, ENDERECO, NUMERO, BAIRRO, "
    "CIDADE, LATITUDE, LONGITUDE) VALUES (300, 'MERCADO CENTRAL LTDA', '12345678000190', 'RUA "
    "A', '10', 'CENTRO', 'CAMPO GRANDE', '-20.4697', '-54.6201')",
    "INSERT INTO KAPRO_VEN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, "
    "NUMERO, BAIRRO, CIDADE, CODIGO_LOCAL) VALUES (40, 300, 'AV B', '200', 'VILA', 'DOURADOS', "
    "'LOJA2')",
    "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, FONE, E_MAIL) "
    "VALUES (5, 'VENDEDOR UM', '6733330000', 'vendas@frigo.com.br')",
    "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
    "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, DATA_EMISSAO, DATA_ENTREGA, ORDEM_CARREGAMENTO, "
    "SEQUENCIAL_LOCAL_ENTREGA) VALUES (1001, 1001, 1, 300, 5, TO_DATE('18/12/2026', "
    "'DD/MM/YYYY'), TO_DATE('21/12/2026 06:00', 'DD/MM/YYYY HH24:MI'), 2, 40)",
    "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
    "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, DATA_EMISSAO, ORDEM_CARREGAMENTO) VALUES (1002, 1002, "
    "1, 300, 5, TO_DATE('18/12/2026', 'DD/MM/YYYY'), 1)",
    "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
    "SITUACAO, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, PESO_BRUTO, PESO_LIQUIDO, VALOR_TOTAL, "
    "OBSERVACOES_CORPO, OBSERVACOES_ADICIONAIS, DATA_SAIDA) VALUES (2001, 1, '5001', '1', 'I', "
    "1001, 900, 100.25, 95.5, 1000.44, 'FRAGIL', 'PORTA 3', TO_DATE('19/12/2026', 'DD/MM/YYYY'))",
    "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
    "SITUACAO, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, PESO_BRUTO, PESO_LIQUIDO, VALOR_TOTAL, "
    "DATA_SAIDA) VALUES (2002, 1, '5002', '1', 'I', 1002, 901, 50.33, 48, 250.37, "
    "TO_DATE('20/12/2026', 'DD/MM/YYYY'))",
    "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
    "SITUACAO, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, PESO_BRUTO, VALOR_TOTAL, DATA_SAIDA) VALUES "
    "(2003, 1, '4999', '1', 'C', 1001, 900, 999, 999, TO_DATE('30/12/2026', 'DD/MM/YYYY'))",
    "INSERT INTO KAPRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', "
    "'QUILOGRAMA')",
    "INSERT INTO KAPRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', "
    "'CAIXA')",
    "INSERT INTO KAPRO_VEN.EMBALAGEM (CODIGO_EMBALAGEM, DESCRICAO, PESO) VALUES (3, 'CAIXA "
    "PAPELAO', 0.5)",
    "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
    "CODIGO_UNIDADE_MEDIDA) VALUES (10, 801, 'PICANHA', 'KG')",
    "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
    "CODIGO_UNIDADE_MEDIDA, EMBALAGEM_INDIVIDUAL, QUANTIDADE_EMBALAGEM, CODIGO_EMBALAGEM, "
    "TARA_PRODUCAO, TIPO_CLASSIFICACAO) VALUES (11, 802, 'ALCATRA', 'KG', 0.25, 1, 3, 1, 'CON')",
    "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
    "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO) VALUES (1, 2001, 801, 10, 59.9, 20.5)",
    "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
    "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO, CODIGO_UNIDADE_MEDIDA) VALUES (2, "
    "2001, 802, 3, 45, 30, 'CX')",
    "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
    "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO) VALUES (3, 2002, 801, 2, 59.9, 4.1)",
    // The order's picanha carries a weighed lot; its alcatra ships by net weight plus packing.
    "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
    "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_PESO, QUANTIDADE_FATURAR, TIPO_UNIDADE, "
    "VALOR_UNITARIO) VALUES (1, 1001, 10, "
    "801, "
    "10, 20.5, 10, 'P', 59.9)",
    "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
    "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_PESO, QUANTIDADE_FATURAR, MODO_EMBARQUE, "
    "TIPO_UNIDADE, VALOR_UNITARIO) VALUES "
    "(2, "
    "1001, 11, 802, 3, 30, 1, 'L', 'P', 45)",
    "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, PESO) "
    "VALUES (1, 1, 20.5)",
    "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, SEQUENCIAL_PRODUTO, DATA_PRODUCAO, "
    "DATA_VALIDADE, QUANTIDADE, ID_ITEM_PEDIDO_LOTE, TARA_TOTAL) VALUES (1, 801, "
    "TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('31/12/2026', 'DD/MM/YYYY'), 10, 1, 0.75)",
};

// Every test starts from its own fake service and loaded database, with the rows of kViagem and
// one parameter row that enables the service. Tests then change single columns to reach their
// case, so a new row or value in kViagem can alter the expected pages and totals of the other
// tests.
class ViagemRavexSoap : public ::testing::Test {
 protected:
  // The address has to be composed before the parameters are written, since it is bound into
  // WEB_SERVICE_URL. Its path must stay the same as the one Responde registers, or the fake would
  // have no prepared answer for the request.
  void SetUp() override {
    url_ = fake_.Endereco() + "/SiviraFullWebService.asmx";
    for (const char* sql : kViagem) conn_->ExecSQL(sql);
    // Some of these values come back in the assertions: the login and password in the request
    // body, and CODIGO_CANCELAMENTO '12' as the Anomalia element of a cancellation.
    database::testing::ParametrosVendas(
        *conn_, 1,
        "UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, WEB_SERVICE_URL, WEB_SERVICE_USUARIO, "
        "WEB_SERVICE_SENHA, CODIGO_CANCELAMENTO, TIPO_MONITORAMENTO, TEMPERATURA_MINIMA, "
        "TEMPERATURA_MAXIMA",
        "1, 'R', :U, 'frigo', 'segredo', '12', 'REFRIGERADO', -18, -12", {Variant(url_)});
  }
  // Prepares the answer for a POST to the service path. Both operations use the same path, so a
  // test has to call this again before it switches from sending to cancelling.
  void Responde(const std::string& corpo, int status = 200) {
    fake_.Responde("POST", "/SiviraFullWebService.asmx", {status, corpo});
  }
  // Reads one value from load list 900. The argument is pasted into the SELECT, so it can be a
  // whole expression: tests join several columns with '|' and compare the stored state in one
  // assertion. A null result is returned as "-".
  std::string Romaneio(const char* colunas) {
    const Variant v =
        conn_->SelectValue(std::string("SELECT ") + colunas +
                           " FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900");
    return v.IsNull() ? "-" : v.AsString();
  }
  // The expiry days of the lot as the send counts them, from the database's clock.
  std::string DiasValidade() {
    // The fraction is dropped, not rounded: a difference of 9.75 days gives "9". The result
    // depends on the day the test runs, and it turns negative once the lot's expiry lies a full
    // day or more in the past.
    return std::to_string(
        static_cast<long long>(std::trunc(EncodeDate(2026, 12, 31) - DataServidor(*conn_))));
  }

  ServicoFalso fake_;
  std::string url_;
  database::testing::BancoCarregado banco_{"kapro-ravex-soap"};
  // A reference to the connection owned by banco_. Members are initialised in declaration order,
  // so it has to stay below banco_.
  std::unique_ptr<db::Connection>& conn_ = banco_.conn;
};

// One trip sent: the trip file of the request and of the answer equal the hand-written pages,
// the request reaches the service with the login and password, and the accepted send stores
// both files with the trip id, date and user on the load list.
TEST_F(ViagemRavexSoap, EnviaAViagemGuardaOsArquivosEOProtocolo) {
  // The answer's Id has three uses in the assertions below: it is the return code, the start of
  // the message "4711 - Viagem importada" and the protocol stored on the load list.
  Responde(Retorno2("ImportarViagem", "4711", "Viagem importada", "900"));
  const Resultado r = EnviaViagemRavex(*conn_, 1, 900, true);
  EXPECT_EQ(r.Mensagem, "4711 - Viagem importada");
  EXPECT_EQ(r.CodigoRetorno, 4711);
  // The expected request is completed in two steps: Golden puts in the address, then Substitui
  // puts in the days to the lot's expiry, which no fixed page could hold because they change from
  // day to day.
  EXPECT_EQ(r.XmlEnvio,
            Substitui(Golden("viagem_ravex_900_envio.xml", url_), "{DIAS}", DiasValidade()));
  EXPECT_EQ(r.XmlRetorno, Golden("viagem_ravex_900_retorno.xml", url_));
  // The file returned for storage must not contain the password, although the request that goes
  // over the wire does, as the first fragment checked below shows.
  EXPECT_EQ(r.XmlEnvio.find("segredo"), std::string::npos);

  // Fatal on purpose: the next line indexes the first request, which would be out of range if
  // nothing had been sent.
  ASSERT_EQ(fake_.Pedidos().size(), 1u);
  const auto pedido = fake_.Pedidos()[0];
  EXPECT_EQ(pedido.Cabecalho("SOAPAction"), "\"http://tempuri.org/ImportarViagem\"");
  // Every fragment must be in the body except "<IdPromotor", which must be absent; it is the only
  // one whose second character is 'I', and that is what the comparison tests. The start time is
  // order 1001's delivery date and the weight is the weighing's 12500.5, not a sum of invoices.
  // The value counts invoice 5002 under both deliveries: 1000.44 + 250.37 + 250.37 = 1501.18,
  // written as 1501.2. The cancelled invoice's 999 is left out.
  for (const char* trecho :
       {"<soap:Body><ImportarViagem xmlns=\"http://tempuri.org/\"><Login>frigo</Login><Senha>"
        "segredo</Senha><Viagem><Identificador>900</Identificador><EstimativaInicio>"
        "2026-12-21T06:00:00Z</EstimativaInicio>",
        "<Entregas><Entrega><Sequencia>1</Sequencia><Codigo>12345678000190</Codigo>",
        "<Peso>12500.5</Peso><Valor>1501.2</Valor><Cubagem>0</Cubagem>", "<IdPromotor",
        "</Viagem></ImportarViagem></soap:Body>"})
    EXPECT_EQ(pedido.Corpo.find(trecho) == std::string::npos, trecho[1] == 'I') << trecho;

  // Joins status, protocol, user and the presence of a date into one text. The date is only
  // checked for being set, because its value is the moment of the send.
  EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO || '|' || PROTOCOLO_ENVIO_MONI || '|' || "
                     "USUARIO_ENVIO_MONITORAMENTO || '|' || CASE WHEN DATA_ENVIO_MONITORAMENTO "
                     "IS NULL THEN 'sem' ELSE 'com' END"),
            "A|4711|" + UsuarioBanco(*conn_) + "|com");
  // The load list must hold exactly the texts returned to the caller, so whoever reads the columns
  // later sees the same files.
  EXPECT_EQ(Romaneio("XML_ENVIO_MONITORAMENTO"), r.XmlEnvio);
  EXPECT_EQ(Romaneio("XML_RETORNO_MONITORAMENTO"), r.XmlRetorno);
}

// What the service may answer to a send: a refusal still stores both files and keeps the load
// list pending with its protocol cleared; a fault, a malformed answer, an HTTP failure or an
// unreachable service store nothing and keep the code at -1 with the request's file made.
TEST_F(ViagemRavexSoap, RecusasFalhasERespostasInvalidasDoEnvio) {
  // situacao is the load list after the call, as status, protocol, user and day of sending joined
  // by '|'. "X|7|antes|-" is the state written before each case, so it means that nothing was
  // touched; "P|-|-|-" is the state after a refusal.
  struct Caso {
    std::string corpo;
    int status;
    long long codigo;
    std::string mensagem, situacao;
  } casos[] = {
      {Retorno2("ImportarViagem", "0", "Placa não cadastrada", ""), 200, 0,
       "0 - Placa não cadastrada", "P|-|-|-"},
      {"<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
       "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Login inválido</faultstring>"
       "</soap:Fault></soap:Body></soap:Envelope>",
       500, -1, "Falha no envio do XML. Erro: Login inválido", "X|7|antes|-"},
      {"<html>erro", 200, -1,
       "Falha no envio do XML. Erro: Resposta inválida do serviço (HTTP 200)", "X|7|antes|-"},
      {Retorno2("ImportarViagem", "4711", "ok", "900"), 503, -1,
       "Falha no envio do XML. Erro: Resposta inválida do serviço (HTTP 503)", "X|7|antes|-"},
  };
  // The cases separate the layers of failure. A fault is read even though it arrives with HTTP
  // 500, and its text becomes the message. In the last case the body alone would be an acceptance,
  // but status 503 still makes it an invalid answer.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    // Writes values that no send produces, so an untouched row can be told from a rewritten one.
    // It has to run before each case: the refusal leaves status 'P' and a stored file behind,
    // which would spoil the checks of the cases after it.
    conn_->ExecSQL(
        "UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'X', PROTOCOLO_ENVIO_MONI = 7, "
        "USUARIO_ENVIO_MONITORAMENTO = 'antes', XML_ENVIO_MONITORAMENTO = NULL");
    Responde(c.corpo, c.status);
    const Resultado r = EnviaViagemRavex(*conn_, 1, 900, true);
    EXPECT_EQ(r.CodigoRetorno, c.codigo);
    EXPECT_EQ(r.Mensagem, c.mensagem);
    // The trip file is made before the service is contacted, so the caller gets it even when the
    // call itself fails.
    EXPECT_NE(r.XmlEnvio.find("<Identificador>900</Identificador>"), std::string::npos);
    EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO || '|' || COALESCE(TO_CHAR(PROTOCOLO_ENVIO_MONI), "
                       "'-') || '|' || COALESCE(USUARIO_ENVIO_MONITORAMENTO, '-') || '|' || "
                       "COALESCE(TO_CHAR(DATA_ENVIO_MONITORAMENTO, 'DD'), '-')"),
              c.situacao);
    // Code 0 means that the service answered and refused, which still stores the file. Code -1
    // means that there was no usable answer, and the column stays null as it was set above.
    EXPECT_EQ(Romaneio("CASE WHEN XML_ENVIO_MONITORAMENTO IS NULL THEN 'sem' ELSE 'com' END"),
              c.codigo == 0 ? "com" : "sem");
  }

  // A service that cannot be reached; an invoice series that is not a number.
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET WEB_SERVICE_URL = 'http://127.0.0.1:1/x'");
  // The changed address takes effect on the very next send, so the parameters are read again for
  // each call.
  Resultado r = EnviaViagemRavex(*conn_, 1, 900, true);
  EXPECT_EQ(r.CodigoRetorno, -1);
  // Tests only that the message starts with this prefix. The rest is the transport's own error
  // text, which can differ between systems.
  EXPECT_EQ(r.Mensagem.rfind("Falha no envio do XML. Erro: ", 0), 0u) << r.Mensagem;
  // Invoice 2002 belongs to the transshipped load list 901, yet its series stops the trip of 900.
  // The address is still the unreachable one, so getting the series error shows that the trip is
  // built before any connection is tried.
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SERIE = 'U' WHERE SEQUENCIAL_NOTA_SAIDA = 2002");
  r = EnviaViagemRavex(*conn_, 1, 900, true);
  EXPECT_EQ(r.Mensagem, "Falha no envio do XML. Erro: Série 'U' não é um número inteiro.");
  // Unlike the failures above, there is no request file here, because the trip could not be built
  // at all.
  EXPECT_TRUE(r.XmlEnvio.empty());
}

// Without trip monitoring, with another layout or with a parameter missing nothing is sent,
// by either operation.
TEST_F(ViagemRavexSoap, ParametrosQueImpedemOEnvioEOCancelamento) {
  // Each statement disables or removes a single parameter, and the message is what both operations
  // must return for it.
  struct Caso {
    const char* sql;
    const char* mensagem;
  } casos[] = {
      {"UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 0", ""},
      {"UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'X'", ""},
      {"UPDATE KAPRO_VEN.PARAMETROS SET WEB_SERVICE_URL = NULL",
       "URL do webservice não está parametrizado!"},
      {"UPDATE KAPRO_VEN.PARAMETROS SET WEB_SERVICE_USUARIO = NULL",
       "O Usuário do webservice não está parametrizado!"},
      {"UPDATE KAPRO_VEN.PARAMETROS SET WEB_SERVICE_SENHA = NULL",
       "A Senha do webservice não está parametrizado!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    // Restores all five parameters first, so that each case differs from a working setup in one
    // value and an earlier case cannot be the reason for a refusal.
    conn_->ExecSQL(
        "UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = "
        "'R', WEB_SERVICE_URL = :U, WEB_SERVICE_USUARIO = 'frigo', WEB_SERVICE_SENHA = 'segredo'",
        {Variant(url_)});
    conn_->ExecSQL(c.sql);
    // Both calls run while the list is being built, before the first check. They must give the
    // same result, so the send and the cancellation have to apply the same parameter checks.
    for (const Resultado& r : {EnviaViagemRavex(*conn_, 1, 900, true),
                               CancelaViagemRavex(*conn_, 4711, "900", "", 1, true)}) {
      EXPECT_EQ(r.CodigoRetorno, -1);
      EXPECT_EQ(r.Mensagem, c.mensagem);
      EXPECT_TRUE(r.XmlEnvio.empty() && r.XmlRetorno.empty());
    }
  }
  // Checked once after the loop, so it covers the ten calls of the five cases together. The status
  // is still the 'P' from the initial rows.
  EXPECT_TRUE(fake_.Pedidos().empty());
  EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO"), "P");
}

// A cancellation carries the trip id, the load list, the CNPJ and the anomaly code; an accepted
// one marks the load list cancelled with date and user, a refused one changes nothing.
TEST_F(ViagemRavexSoap, CancelaAViagemSoQuandoOServicoAceita) {
  // Puts the load list in the state an accepted send leaves, without sending, so that the requests
  // counted further down are the two cancellations only.
  conn_->ExecSQL("UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'A'");
  Responde(Retorno2("CancelarViagem", "0", "Viagem em andamento", "900"));
  Resultado r = CancelaViagemRavex(*conn_, 4711, "900", "", 1, true);
  EXPECT_EQ(r.CodigoRetorno, 0);
  EXPECT_EQ(r.Mensagem, "0 - Viagem em andamento");
  // The status is still 'A' and no cancelling user was stored: a refused cancellation leaves the
  // trip active, so it can be tried again.
  EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO || COALESCE(USUARIO_CANCELAMENTO_MONI, '-')"), "A-");

  Responde(Retorno2("CancelarViagem", "1", "Cancelada", "900"));
  r = CancelaViagemRavex(*conn_, 4711, "900", "", 1, true);
  EXPECT_EQ(r.Mensagem, "1 - Cancelada");
  EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO || '|' || USUARIO_CANCELAMENTO_MONI || '|' || CASE "
                     "WHEN DATA_CANCELAMENTO_MONI IS NULL THEN 'sem' ELSE 'com' END"),
            "C|" + UsuarioBanco(*conn_) + "|com");
  // The returned file is not the body that was received. It is written anew with indentation, with
  // the service's address as the namespace in place of tempuri.org, with Body without its prefix,
  // and with the Result element renamed to a second, nested CancelarViagemResponse. Code that
  // reads the stored file cannot expect the names used on the wire.
  EXPECT_EQ(r.XmlRetorno,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n  <Body>\n    "
            "<CancelarViagemResponse xmlns=\"" +
                url_ +
                "\">\n      <CancelarViagemResponse>\n        <Id>1</Id>\n        "
                "<Mensagem>Cancelada</Mensagem>\n        <Identificador>900</Identificador>\n "
                "     </CancelarViagemResponse>\n    </CancelarViagemResponse>\n  </Body>\n"
                "</soap:Envelope>\n");
  const auto pedidos = fake_.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].Cabecalho("SOAPAction"), "\"http://tempuri.org/CancelarViagem\"");
  // The elements are matched as one run of text, so their order and the lack of white space
  // between them are checked as well. IdViagem and Identificador come from the call's arguments;
  // the login, password and anomaly code come from the parameters.
  EXPECT_NE(pedidos[1].Corpo.find(
                "<CancelarViagem xmlns=\"http://tempuri.org/\"><Login>frigo</Login><Senha>"
                "segredo</Senha><IdViagem>4711</IdViagem><Identificador>900</Identificador>"
                "<Cnpj/><Anomalia>12</Anomalia></CancelarViagem>"),
            std::string::npos)
      << pedidos[1].Corpo;
}

// The host's local trip service takes the trip with a new id and cancels only a trip it gave.
TEST_F(ViagemRavexSoap, ServicoLocalRecebeECancelaAViagem) {
  ServicoViagemLocal local;
  // Points the parameters away from the fixture's fake, so the requests of this test are found in
  // local.Pedidos() and not in fake_.
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET WEB_SERVICE_URL = :U", {Variant(local.Url())});
  Resultado r = EnviaViagemRavex(*conn_, 1, 900, true);
  EXPECT_EQ(r.Mensagem, "1001 - Viagem importada");
  EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO || '|' || PROTOCOLO_ENVIO_MONI"), "A|1001");

  // 1002 was never handed out, so the service refuses it with id 0. The trip 1001 stays active and
  // the next call can still cancel it.
  r = CancelaViagemRavex(*conn_, 1002, "900", "", 1, true);
  EXPECT_EQ(r.Mensagem, "0 - Viagem não encontrada");
  r = CancelaViagemRavex(*conn_, 1001, "900", "", 1, true);
  EXPECT_EQ(r.Mensagem, "1 - Viagem cancelada");
  EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO"), "C");
  const auto pedidos = local.Pedidos();
  // The refused cancellation counts too: send, refused cancel, accepted cancel. That is why the
  // accepted one is at index 2.
  ASSERT_EQ(pedidos.size(), 3u);
  // Operation and load list are joined and compared as a single text, so "ImportarViagem900"
  // checks both.
  EXPECT_EQ(pedidos[0].Operacao + pedidos[0].Identificador, "ImportarViagem900");
  EXPECT_EQ(pedidos[2].Operacao + pedidos[2].Identificador, "CancelarViagem900");
}

// A load list whose company has no postal code gets the trip without its header: every field
// there but none set, and no delivery.
TEST_F(ViagemRavexSoap, SemCabecalhoAViagemVaiVazia) {
  conn_->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET CEP = NULL");
  // Loads the trip and writes its text directly, without a send, so no service or answer is
  // involved.
  const std::string xml =
      GeraXMLViagem("ImportarViagem", url_, "frigo", CarregaViagem(*conn_, 900), false);
  // Fields without a value differ by kind: text and the weight become empty elements, the carrier
  // id becomes 0 and the flag becomes False. The carrier is 0 although the load list has carrier
  // 15, which shows that the whole header is dropped and not just the postal code.
  for (const char* trecho : {"<Identificador />", "<IdTransportadora>0</IdTransportadora>",
                             "<Peso />", "<Entregas />", "<PossuiOrdemEspecial>False"})
    EXPECT_NE(xml.find(trecho), std::string::npos) << trecho;
}

// The managers' batch step: the transshipment load list's invoice brings in its master, a load
// list with a pending invoice or whose carrier does not use the service is passed over; after
// the invoices were cancelled the trip sent is cancelled.
TEST_F(ViagemRavexSoap, LoteEnviaEDepoisCancelaAsViagensDosRomaneios) {
  // Load list 900 already refers to carrier 15, but the initial rows have no such carrier. The
  // batch needs it with the monitoring flag set, while the single send in the other tests works
  // without it.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, "
      "UTILIZA_SISTEMA_MONITORAMENTO) VALUES (15, 'TRANSPORTES SUL', 1)");
  // This load list has the same carrier that uses the service, so its pending invoice, added next,
  // is the only reason left to pass it over.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, "
      "SEQUENCIAL_TRANSPORTADORA) VALUES (902, 1, 15)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SITUACAO, SEQUENCIAL_ROMANEIO, ID_NOTA_FISCAL) VALUES (2004, 1, '5004', 'G', 902, 84)");
  // Only the invoice on the transshipped load list 901 is selected, not the one on 900. The trip
  // logged below is nevertheless that of 900, reached through the master of 901.
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = 82 WHERE NOTA_SAIDA = '5002'");
  // The batch calls receive no invoice list; they find the selection in these rows. Id 82 is the
  // transshipped invoice and 84 the pending one.
  for (int id : {82, 84})
    conn_->ExecSQL("INSERT INTO KAPRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :N)", {Variant(id)});
  std::vector<std::string> linhas;
  // Turns the colour of a log line into a prefix, so text and colour are compared together: "! "
  // for red, "+ " for green and none for other colours.
  const LinhaLog log = [&](const std::string& t, unsigned cor) {
    linhas.push_back((cor == kVermelho ? "! " : cor == kVerde ? "+ " : "") + t);
  };
  Responde(Retorno2("ImportarViagem", "4711", "Viagem importada", "900"));
  EnviaViagensLoteRavex(*conn_, 1, log);
  // The whole list is compared, so it also proves that load list 902 is passed over silently:
  // there is no line for it, not even a warning.
  EXPECT_EQ(linhas,
            (std::vector<std::string>{" ", "Iniciando o envio do XML da Viagem... Romaneio: 900",
                                      "+ Envio do XML Concluído!", "+ 4711 - Viagem importada"}));
  EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO"), "A");
  // Sent once: the next batch passes it over.
  linhas.clear();
  // The first batch left status 'A', which keeps the load list out of this one. It is sent from
  // 'P' above and from a null status further down.
  EnviaViagensLoteRavex(*conn_, 1, log);
  EXPECT_TRUE(linhas.empty());

  // While an invoice of the trip is issued the trip stays; once none is, it is cancelled.
  Responde(Retorno2("CancelarViagem", "1", "Cancelada", "900"));
  // An acceptance is already prepared, so the empty log shows that the batch held back by itself
  // and was not refused by the service.
  CancelaViagensLoteRavex(*conn_, 1, log);
  EXPECT_TRUE(linhas.empty());
  // Changes only the invoices on 900. Invoice 5002 on 901 is still issued, and the trip is
  // cancelled all the same by the next call.
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = 900");
  CancelaViagensLoteRavex(*conn_, 1, log);
  EXPECT_EQ(linhas, (std::vector<std::string>{
                        "", "Iniciando o cancelamento da Integração da Viagem...",
                        "+ Integração Viagem Cancelada! 1 - Cancelada", "+ 1 - Cancelada"}));
  EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO"), "C");
  // The batch was given no trip id, so 4711 in the last request shows that it uses the protocol
  // stored by the send.
  EXPECT_NE(fake_.Pedidos().back().Corpo.find("<IdViagem>4711</IdViagem>"), std::string::npos);

  // A refusal is a red line; a company without trip monitoring sends nothing.
  conn_->ExecSQL("UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = NULL");
  // Together with the null status this makes 900 eligible again. Without it, the batch would have
  // no reason to contact the service and the refusal would not be seen.
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_ROMANEIO = 900");
  Responde(Retorno2("ImportarViagem", "0", "Placa não cadastrada", ""));
  linhas.clear();
  EnviaViagensLoteRavex(*conn_, 1, log);
  // Only the last line matters here, since the opening lines were compared above. The answer "0 -
  // ..." appears after "Erro: " in red.
  EXPECT_EQ(linhas.back(), "! Erro: 0 - Placa não cadastrada");
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 0");
  linhas.clear();
  // The refusal left the load list pending, so it would be sent again if monitoring were on. The
  // empty log is therefore due to the parameter alone.
  EnviaViagensLoteRavex(*conn_, 1, log);
  EXPECT_TRUE(linhas.empty());
}

// An invoice's items are numbered past 255 without wrapping.
TEST_F(ViagemRavexSoap, ItensNumeradosAlemDe255) {
  // Adds 255 items, 4 to 258, to the one that invoice 2002 already has, which makes 256. That is
  // the first count that does not fit in a byte: an eight-bit counter would number the last item
  // 0.
  for (int i = 4; i <= 258; ++i)
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (:I, 2002, 801, 1)",
        {Variant(i)});
  Objeto viagem = CarregaViagem(*conn_, 900);
  // These are references into viagem, which must outlive them. std::get throws if the field holds
  // another kind of value, so a change of the field's type ends the test with an exception.
  auto& entregas = std::get<std::vector<Objeto>>(viagem["Entregas"].Conteudo);
  // The first delivery is that of order 1002, whose ORDEM_CARREGAMENTO is 1, and its first invoice
  // is 2002, the one that received the items. Changing the loading order in the initial rows would
  // make this pick another invoice.
  Objeto& nota = std::get<std::vector<Objeto>>(entregas.at(0)["NotasFiscais"].Conteudo).at(0);
  auto& itens = std::get<std::vector<Objeto>>(nota["Itens"].Conteudo);
  ASSERT_EQ(itens.size(), 256u);
  EXPECT_EQ(std::get<long long>(itens.back()["Sequencia"].Conteudo), 256);
}

}  // namespace
}  // namespace kapro::frete::ravex_soap
