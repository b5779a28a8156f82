// The SAT client against a scripted SAT manager: the coupon's TX2 text equals a golden written
// from the layout, the settings checks, the recipient rules, sending, consulting, cancelling and
// both print forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/textfile.h"
#include "edoc/U_SAT.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/texto_edoc.h"
#include "platform/data/query.h"
#include "platform/ui/environment.h"
#include "tests/collection/servico_falso.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

// The password holds an ampersand, an equals sign and a semicolon, which also separate fields in
// the cookie. The send test therefore notices if the client writes them unencoded.
const CredenciaisSat kCredenciais{"11222333000181", "CAIXAS", "sat", "s&nha=1;"};

// A checkout (7) at the fake, a customer, a rural property and three coupons: 77001 with two
// items and five payments, 77002 anonymous, 77003 sold to the property.
class Sat : public ::testing::Test {
 protected:
  // Runs before each test, once the fixture's members exist, so the fake already listens when its
  // port is written into the checkout row.
  void SetUp() override {
    const std::string endereco = fake.Endereco();
    // Takes what follows the last colon: an address ending in ":8080" gives "8080". Searching from
    // the right matters because a scheme such as "http:" brings a colon of its own.
    const std::string porta = endereco.substr(endereco.rfind(':') + 1);
    // The amounts agree with each other. Item 770011 is 1.254 x 59.90 = 75.11, less 1.00 and 0.50
    // of discounts = 73.61, its PIS and COFINS base; 1.65% of that is 1.21 and 7.6% is 5.59. The
    // items' taxes, 3.12 + 1.25, make the 4.37 on coupon 77001. Change one figure and the others,
    // and the golden, may need to follow. The blanks around 0.08 and the blank house number are
    // deliberate input.
    const std::vector<std::string> linhas = {
        "UPDATE KAPRO_FIS.EMPRESA SET INSCRICAO_ESTADUAL = '123.456.789.110' WHERE "
        "CODIGO_EMPRESA = 1",
        "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (7701, 'SÃO JOSÉ DO RIO "
        "PRETO', 'SP')",
        "INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('15015000', 7701)",
        "INSERT INTO KAPRO_PDV.PDV (SEQUENCIAL_PDV, CODIGO_EMPRESA, DESCRICAO, NFCE_IMPRESSORA, "
        "SAT_SERIE, SAT_PORTA, SAT_IP, SAT_VERSAO, SAT_SIGN_AC, FORMA_IMPRESSAO) VALUES (7, 1, "
        "'CAIXA 07', 'BALCAO 01', '900001', '" +
            porta + "', '127.0.0.1', ' 0.08 ', 'SGR-SAT SISTEMA DE GESTAO', 'E')",
        "DELETE FROM KAPRO_PDV.PARAMETROS WHERE CODIGO_EMPRESA = 1",
        "INSERT INTO KAPRO_PDV.PARAMETROS (CODIGO_EMPRESA, SAT_DELIMITADOR, CNPJ_SOFTWARE_HOUSE, "
        "IDENTIFICACAO_AMBIENTE_NFCE) VALUES (1, '|', '16716114000172', 1)",
        "DELETE FROM KAPRO_PDV.PARAMETRO_EMPRESA WHERE CODIGO_EMPRESA = 1",
        "INSERT INTO KAPRO_PDV.PARAMETRO_EMPRESA (CODIGO_EMPRESA, SAT_ID_MODELO_DOCUMENTO) VALUES "
        "(1, 59)",
        "INSERT INTO KAPRO_PDV.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, "
        "CEP, UF) VALUES (7720, 'AÇOUGUE BOM PREÇO LTDA', 'RUA DA ESTAÇÃO', ' ', 'CENTRO', "
        "'15015000', 'SP')",
        "INSERT INTO KAPRO_PDV.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, CODIGO_CLIENTE, "
        "CNPJ_PROPRIEDADE, ENDERECO, NUMERO, BAIRRO, CEP) VALUES (7730, 7720, "
        "'12.345.678/0001-95', 'ESTRADA VICINAL KM 5', '10', 'ZONA RURAL', '15015000')",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES "
        "(7750, '0201.30.00')",
        "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES "
        "(7751, '99')",
        "INSERT INTO KAPRO_PDV.PRODUTO (CODIGO_PRODUTO, DESCRICAO, UNIDADE, "
        "ID_CLASSIFICACAO_FISCAL, CEST) VALUES (7740, 'PICANHA BOVINA RESFRIADA Kº 1', 'KG', "
        "7750, '17.084.00')",
        "INSERT INTO KAPRO_PDV.PRODUTO (CODIGO_PRODUTO, DESCRICAO, UNIDADE, "
        "ID_CLASSIFICACAO_FISCAL) VALUES (7741, 'CARVÃO VEGETAL 5KG', 'UN', 7751)",
        "INSERT INTO KAPRO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_CUPOM, "
        "CODIGO_CLIENTE, CPF, VALOR_APROXIMADO_TRIBUTOS, VALOR_TOTAL_TRIBUTOS, VALOR_TROCO, "
        "SITUACAO) VALUES (77001, 1, 7, 15, 7720, '12345678909', 0, 4.37, 2.50, 'D')",
        "INSERT INTO KAPRO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_CUPOM, "
        "CODIGO_CLIENTE, CPF, VALOR_TOTAL_TRIBUTOS, SITUACAO) VALUES (77002, 1, 7, 16, 7720, "
        "'00000000000', 1.10, 'D')",
        "INSERT INTO KAPRO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_CUPOM, "
        "CODIGO_CLIENTE, CPF, ID_PROPRIEDADE_RURAL, VALOR_APROXIMADO_TRIBUTOS, SITUACAO) VALUES "
        "(77003, 1, 7, 17, 7720, '12345678909', 7730, 2.05, 'D')",
        // Typed second: numbered first.
        "INSERT INTO KAPRO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, SEQUENCIAL_INS, "
        "CODIGO_PRODUTO, CODIGO_OPERACAO, QUANTIDADE, VALOR_UNITARIO, VALOR_DESCONTO, "
        "VALOR_DESCONTO_VENDA, VALOR_ACRESCIMO, VALOR_ACRESCIMO_VENDA, VALOR_APROXIMADO_TRIBUTOS, "
        "VALOR_TOTAL_TRIBUTOS, ORIGEM, CODIGO_ICMS, ALIQUOTA_ICMS, CST_PIS, BASE_PIS, "
        "ALIQUOTA_PIS, VALOR_PIS, CST_COFINS, BASE_COFINS, ALIQUOTA_COFINS, VALOR_COFINS) VALUES "
        "(770011, 77001, 2, 7740, '5102', 1.254, 59.9, 1.00, 0.50, 0, 0, 0, 3.12, 0, '000', 18, "
        "'01', 73.61, 1.65, 1.21, '01', 73.61, 7.6, 5.59)",
        "INSERT INTO KAPRO_PDV.CUPOM_ITEM (ID_CUPOM_ITEM, ID_CUPOM, SEQUENCIAL_INS, "
        "CODIGO_PRODUTO, CODIGO_OPERACAO, QUANTIDADE, VALOR_UNITARIO, VALOR_ACRESCIMO, "
        "VALOR_APROXIMADO_TRIBUTOS, ORIGEM, CODIGO_ICMS, CST_PIS, VALOR_PIS, CST_COFINS) VALUES "
        "(770012, 77001, 1, 7741, '5405', 2, 12.5, 0.30, 1.25, 9, '060', '03', 0.40, '06')",
        "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
        "CODIGO_FORMA_PGTO_SEFAZ) VALUES (7761, 'DINHEIRO', '01')",
        "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
        "CODIGO_FORMA_PGTO_SEFAZ) VALUES (7763, 'CARTAO DE CREDITO', '03')",
        "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
        "CODIGO_FORMA_PGTO_SEFAZ) VALUES (7764, 'CARTAO DE DEBITO', '04')",
        "INSERT INTO KAPRO_PDV.FORMA_PAGAMENTO (ID_FORMA_PAGAMENTO, DESCRICAO, "
        "CODIGO_FORMA_PGTO_SEFAZ) VALUES (7765, 'CREDITO LOJA', '05')",
        // Cash first, a cancelled card sale and cash through the terminal: none of them moves
        // the typed order (terminal cards, typed, cash with the change).
        "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
        "ID_FORMA_PAGAMENTO, VALOR, ORIGEM) VALUES (77101, 77001, 7761, 30, NULL)",
        "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
        "ID_FORMA_PAGAMENTO, VALOR, ORIGEM) VALUES (77102, 77001, 7764, 10, 'T')",
        "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
        "ID_FORMA_PAGAMENTO, VALOR, ORIGEM) VALUES (77103, 77001, 7765, 20, 'M')",
        "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
        "ID_FORMA_PAGAMENTO, VALOR, ORIGEM) VALUES (77104, 77001, 7763, 40, 'T')",
        "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, "
        "ID_FORMA_PAGAMENTO, VALOR, ORIGEM) VALUES (77105, 77001, 7761, 5, 'T')",
        "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO_TEF (ID_CUPOM_RECEBIMENTO_TEF, "
        "ID_CUPOM_RECEBIMENTO, TIPO_OPERACAO) VALUES (1, 77102, 'CRT')",
        "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO_TEF (ID_CUPOM_RECEBIMENTO_TEF, "
        "ID_CUPOM_RECEBIMENTO, TIPO_OPERACAO) VALUES (2, 77102, 'CNC')",
        "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO_TEF (ID_CUPOM_RECEBIMENTO_TEF, "
        "ID_CUPOM_RECEBIMENTO, TIPO_OPERACAO) VALUES (3, 77104, 'CRT')",
        "INSERT INTO KAPRO_PDV.CUPOM_RECEBIMENTO_TEF (ID_CUPOM_RECEBIMENTO_TEF, "
        "ID_CUPOM_RECEBIMENTO, TIPO_OPERACAO) VALUES (4, 77105, 'CRT')",
    };
    for (const std::string& sql : linhas) base.Conn->ExecSQL(sql);
    // Committed so that the Rollback in the settings test undoes that test's own change and leaves
    // these rows in place.
    base.Conn->Commit();
  }

  // The checkout's NFC-e parameters, as the manager hands them over.
  data::Query& Parametros() {
    // The query is run again on each call, so an UPDATE made earlier in a test is seen. The
    // reference returned is to the one fixture member: a later call changes what an earlier caller
    // holds.
    parametros.SQL.SetText(
        "SELECT FORMA_IMPRESSAO, NFCE_IMPRESSORA FROM KAPRO_PDV.PDV WHERE SEQUENCIAL_PDV = 7");
    parametros.Open();
    return parametros;
  }
  // Builds the coupon's text without sending it. A new client is made per call because the
  // settings are checked in the constructor; a test can change a parameter between two calls and
  // compare the texts. The coupon id goes both to the client and to the record that receives the
  // lines.
  std::vector<std::string> Tx2(double cupom) {
    TSAT sat(*base.Conn, cupom, TTipoConexao::tcDBE, kCredenciais);
    TNFCe cfe;
    cfe.id_NFCe = cupom;
    sat.GerarTX2Sat(0, cfe, Parametros());
    return cfe.NFCe;
  }
  // Turns a thrown message into a value that can be compared. An empty result means that nothing
  // was thrown, so a case that expects success compares with an empty string. Exceptions not
  // derived from std::exception pass through and fail the test.
  std::string Erro(const std::function<void()>& acao) {
    try {
      acao();
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }

  // Declared first, so it is built before the database fixture and outlives it and the query.
  ServicoFalso fake;
  BaseEdoc base;
  // Must stay below base: its initialiser reads base.Conn, and members are built in the order of
  // declaration and destroyed in reverse, so the query goes before its connection.
  data::Query parametros{base.Conn.get()};
};

// Compares the whole line, value included; "CNPJ_E02=" matches just a field written with an empty
// value.
bool Tem(const std::vector<std::string>& linhas, const std::string& linha) {
  return std::find(linhas.begin(), linhas.end(), linha) != linhas.end();
}
// Looks for the field whatever its value, which is what a check for absence needs. The equals sign
// is part of the prefix, so a longer field name that begins the same way does not match.
bool TemCampo(const std::vector<std::string>& linhas, const std::string& campo) {
  return std::any_of(linhas.begin(), linhas.end(),
                     [&](const std::string& l) { return l.starts_with(campo + "="); });
}

TEST_F(Sat, CouponTextEqualsTheGolden) {
  // Two vectors are compared, so a line that is missing, extra or out of order fails as much as a
  // wrong value does.
  EXPECT_EQ(Tx2(77001), LinhasGolden("sat_cupom_77001.tx2"));
}

TEST_F(Sat, RecipientLinesFollowTheCustomerThePropertyAndTheEnvironment) {
  // 77002 does have customer 7720, with a full address; its CPF of eleven zeros is what makes it
  // anonymous. The customer's address must then stay out of the text.
  const auto anonimo = Tx2(77002);
  EXPECT_TRUE(Tem(anonimo, "CNPJ_E02="));
  EXPECT_FALSE(TemCampo(anonimo, "CPF_E03"));
  for (const char* campo : {"xLgr_G02", "nro_G03", "xBairro_G05", "xMun_G06", "UF_G07"})
    EXPECT_FALSE(TemCampo(anonimo, campo)) << campo;
  // This coupon has no VALOR_APROXIMADO_TRIBUTOS, so the figure comes from VALOR_TOTAL_TRIBUTOS.
  // 77003 below is the opposite case, with just the approximate value, 2.05.
  EXPECT_TRUE(Tem(anonimo, "vCFeLei12741_W22=1.10"));

  const auto propriedade = Tx2(77003);
  // The property's CNPJ is stored as 12.345.678/0001-95 and written with digits alone. It takes
  // the place of the CPF, which the coupon also has, and the address lines come from the property
  // instead of the customer.
  EXPECT_TRUE(Tem(propriedade, "CNPJ_E02=12345678000195"));
  EXPECT_FALSE(TemCampo(propriedade, "CPF_E03"));
  EXPECT_TRUE(Tem(propriedade, "xLgr_G02=ESTRADA VICINAL KM 5"));
  EXPECT_TRUE(Tem(propriedade, "nro_G03=10"));
  EXPECT_TRUE(Tem(propriedade, "xBairro_G05=ZONA RURAL"));
  EXPECT_TRUE(Tem(propriedade, "vCFeLei12741_W22=2.05"));

  // No commit is needed, as the client reads through this same connection.
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFCE = 2");
  const auto homologacao = Tx2(77002);
  // With the environment set to 2, these three fields carry fixed repeated digits instead of the
  // CNPJ and state registration seeded in SetUp.
  EXPECT_TRUE(Tem(homologacao, "CNPJ_B11=22222222222222"));
  EXPECT_TRUE(Tem(homologacao, "CNPJ_C02=11111111111111"));
  EXPECT_TRUE(Tem(homologacao, "IE_C12=111111111111"));
}

TEST_F(Sat, MissingSettingsAreRefusedBeforeAnyRequest) {
  // An empty sql leaves the seeded settings as they are, and an empty mensagem means that the
  // constructor must succeed.
  struct Caso {
    std::string sql;
    double cupom;
    std::string mensagem;
  };
  // Each case spoils one thing. Coupon 99999 does not exist, so no checkout is found for it and
  // the message is the same as for a checkout without an address. The last two cases share one
  // UPDATE and differ in the coupon, which shows that the address check depends on the recipient.
  const Caso casos[] = {
      {"UPDATE KAPRO_PDV.PDV SET SAT_IP = NULL", 77001,
       "Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba "
       "SAT."},
      {"", 99999,
       "Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba "
       "SAT."},
      {"UPDATE KAPRO_PDV.PARAMETROS SET SAT_DELIMITADOR = NULL", 77001,
       "O delimitador de campo utilizado na leitura do arquivo de retorno não está configurado "
       "na kapro_pdv.parametros campo sat_delimitador."},
      {"UPDATE KAPRO_PDV.PARAMETRO_EMPRESA SET SAT_ID_MODELO_DOCUMENTO = NULL", 77001,
       "O modelo de documento utilizado para o SAT não está parametrizado."},
      {"UPDATE KAPRO_PDV.CLIENTE SET BAIRRO = NULL", 77001,
       "O bairro do cliente não foi informado. Por favor verifique se o bairro está informado no "
       "cadastro do cliente."},
      // An anonymous coupon is not checked for its customer's address.
      {"UPDATE KAPRO_PDV.CLIENTE SET BAIRRO = NULL", 77002, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    // Each case has its own transaction. Without the Rollback below, the SAT_IP cleared by the
    // first case would remain and its message would hide those of the later cases.
    base.Conn->StartTransaction();
    if (!c.sql.empty()) base.Conn->ExecSQL(c.sql);
    // Constructing the client is the whole action: the settings are checked there, before any
    // method is called.
    EXPECT_EQ(Erro([&] { TSAT(*base.Conn, c.cupom, TTipoConexao::tcBDE, kCredenciais); }),
              c.mensagem);
    base.Conn->Rollback();
  }
  // The fake records what reaches it, so an empty list shows that the refusals came before any
  // network traffic.
  EXPECT_TRUE(fake.Pedidos().empty());
}

TEST(SatTexto, AccentsAndOrdinalsBecomePlain) {
  // Both ordinal signs become a full stop, as in "nº" to "n." and "1ª" to "1.", while accented
  // letters keep their case.
  EXPECT_EQ(ReplaceCaracteres("Açúcar nº 1ª ëü ËÜ Ç"), "Acucar n. 1. eu EU C");
  std::vector<std::string> linhas;
  // One field for each rule: "a" is trimmed and its line break with the blanks around it becomes
  // one space; "b" has no value and is left out; "c" is blank and is kept with an empty value;
  // "FIM" ends the list without being written, so "d" after it never appears.
  GerarTags(linhas,
            {{"a", " x\r\n  y "}, {"b", std::nullopt}, {"c", " "}, {"FIM", "z"}, {"d", "w"}});
  EXPECT_EQ(linhas, (std::vector<std::string>{"a=x y", "c="}));
}

TEST_F(Sat, SendStoresTheTextConsultsPrintsAndAuthorises) {
  // A 44-digit key: state 35, year and month 2612, the issuer's CNPJ, model 59, then the serial
  // 000900001 and the number 000015, matching the seeded SAT_SERIE and coupon number.
  const std::string chave = "35261211222333000181590009000010000150001234";
  // The replies are cut at the delimiter from SAT_DELIMITADOR. Here the second field is the key
  // and the third the code; 06000 means issued.
  fake.Responde("POST", "/ManagerAPIWeb/nfce/envia", {200, "PROT9|" + chave + "|06000|Emitido"});
  // The fields used are found by position: code third, date fifth, time sixth, number seventh and
  // message tenth. Letters such as x, y, a and b merely fill the positions between.
  fake.Responde("GET", "/ManagerAPIWeb/nfce/consultaoffline",
                {200, chave + "|x|06000|y|2026-12-10|09:15:00|15|a|b|Autorizado"});
  fake.Responde("GET", "/ManagerAPIWeb/nfce/imprime", {200, "Impresso"});
  TSAT sat(*base.Conn, 77001, TTipoConexao::tcDBE, kCredenciais);
  TNFCe cfe;
  cfe.id_NFCe = 77001;
  // This one call sends, consults and prints, which is why all three answers are registered
  // beforehand.
  const TRetornoManager r = sat.enviarCFESat(0, cfe, Parametros());
  EXPECT_EQ(r.situacao, "A");
  // The code and description are the client's own wording for an authorised coupon, not the 06000
  // and "Autorizado" that the manager answered.
  EXPECT_EQ(r.codigoRetorno, "100");
  EXPECT_EQ(r.descricaoRetorno, "Autorizado o uso da CFe pelo SAT.");
  EXPECT_EQ(r.chaveAcesso, chave);

  const auto pedidos = fake.Pedidos();
  // Stops the test here if a request is missing, since the lines below index the list.
  ASSERT_EQ(pedidos.size(), 3u);
  // What is stored in TXT2 is exactly what was sent, once the form encoding is undone.
  EXPECT_EQ(edoc::DecodificaForm(pedidos[0].Corpo),
            base.Valor("SELECT TXT2 FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = 77001"));
  EXPECT_TRUE(edoc::DecodificaForm(pedidos[0].Corpo)
                  .starts_with("Formato=tx2\r\nIdIntegracao=77001\r\nINCLUIR\r\n"));
  // The fake reads header values decoded.
  EXPECT_EQ(pedidos[0].Cabecalho("Cookie"),
            "ManagerAPIWeb=cnpj=11222333000181&grupo=CAIXAS&usuario=sat&senha=s&nha=1;;");
  // The coupon's id serves as the integration id, so the consult needs no key.
  EXPECT_EQ(pedidos[1].Alvo,
            "/ManagerAPIWeb/nfce/consultaoffline?consulta=sat&filtro=idintegracao=77001");
  // FORMA_IMPRESSAO 'E' asks the manager to print on the checkout's named printer; the blank in
  // BALCAO 01 travels as %20.
  EXPECT_EQ(pedidos[2].Alvo, "/ManagerAPIWeb/nfce/imprime?ChaveNota=" + chave +
                                 "&Url=0&ModoImpressao=impressora&Impressora=BALCAO%2001"
                                 "&quantidade=1");
  // Number and date come from the consult's reply, while the series is the checkout's SAT_SERIE,
  // which that reply does not carry.
  EXPECT_EQ(base.Valor("SELECT SITUACAO || '|' || CHAVE_ACESSO || '|' || NUMERO_DOCUMENTO || '|' "
                       "|| SERIE_NFE || '|' || TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI') "
                       "FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = 77001"),
            "A|" + chave + "|15|900001|10/12/2026 09:15");
}

TEST_F(Sat, ARefusedSendKeepsNoTextAndLeavesTheCoupon) {
  fake.Responde("POST", "/ManagerAPIWeb/nfce/envia", {200, "PROT9||06010|Rejeitado"});
  TSAT sat(*base.Conn, 77001, TTipoConexao::tcDBE, kCredenciais);
  TNFCe cfe;
  cfe.id_NFCe = 77001;
  // For an unexpected code the reply is quoted whole, under the heading line that the cases below
  // also begin with.
  EXPECT_EQ(Erro([&] { sat.enviarCFESat(0, cfe, Parametros()); }),
            "Ocorreu um erro ao enviar o CF-e ao SAT. Segue abaixo o erro retornado.\r"
            "Problema ao Enviar CFe ao SAT: PROT9||06010|Rejeitado");
  // NVL turns a null TXT2 into "-", so "D-" says two things at once: the status is unchanged and
  // no text was stored.
  EXPECT_EQ(
      base.Valor("SELECT SITUACAO || NVL(TXT2, '-') FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = 77001"),
      "D-");
  struct Caso {
    std::string resposta, mensagem;
  };
  // Three replies that cannot be read as a normal answer: an empty one, an exception whose class
  // and message are joined by a space, and one cut with a semicolon. The last has no "|" to split
  // at, so it is reported as a delimiter mismatch.
  const Caso casos[] = {
      {"", "Problema ao Enviar CFe ao SAT: O retorno não foi preenchido pelo SAT"},
      {"EXCEPTION|ESatException|Dispositivo ocupado", "ESatException Dispositivo ocupado"},
      {"PROT9;06000",
       "O Delimitador de arquivo, para documentos do tipo CFE, configurado no sitema está "
       "diferente do Delimitador configurado no NeverStop, por favor verifique."},
  };
  for (const Caso& c : casos) {
    // A new answer for the same route replaces the earlier one, and the same client is used again
    // after each failure.
    fake.Responde("POST", "/ManagerAPIWeb/nfce/envia", {200, c.resposta});
    EXPECT_EQ(
        Erro([&] { sat.enviarCFESat(0, cfe, Parametros()); }),
        "Ocorreu um erro ao enviar o CF-e ao SAT. Segue abaixo o erro retornado.\r" + c.mensagem);
  }
}

TEST_F(Sat, ConsultKeepsAnAuthorisationDateAndReportsWhatItDoesNotKnow) {
  // A date unlike the one in the reply, so that the check below can tell which of the two was
  // kept.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.CUPOM SET DATA_AUTORIZACAO = TO_DATE('09/12/2026 18:00', 'DD/MM/YYYY "
      "HH24:MI') WHERE ID_CUPOM = 77001");
  TSAT sat(*base.Conn, 77001, TTipoConexao::tcDBE, kCredenciais);
  fake.Responde("GET", "/ManagerAPIWeb/nfce/consultaoffline",
                {200, "CHAVE|x|06000|y|2026-12-10|09:15:00|15|a|b|Autorizado"});
  // The consult says 10/12 at 09:15, yet the stored 09/12 at 18:00 stays: a date already present
  // is not overwritten.
  EXPECT_EQ(sat.ConsultarCFeSAT().situacao, "A");
  EXPECT_EQ(base.Valor("SELECT TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI') FROM "
                       "KAPRO_PDV.CUPOM WHERE ID_CUPOM = 77001"),
            "09/12/2026 18:00");

  fake.Responde("GET", "/ManagerAPIWeb/nfce/consultaoffline",
                {200, "CHAVE|x|06098|y|2026-12-10|09:20:00|15|a|b|Em processamento"});
  // A code the client does not recognise gives an empty situation and the text "code: message". It
  // does not throw, and the row keeps the A from the consult before.
  const TRetornoManager outro = sat.ConsultarCFeSAT();
  EXPECT_EQ(outro.situacao, "");
  EXPECT_EQ(outro.descricaoRetorno, "06098: Em processamento");
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = 77001"), "A");

  fake.Responde("GET", "/ManagerAPIWeb/nfce/consultaoffline",
                {200, "Nenhum registro foi encontrado"});
  // This sentence has a type of its own, so a caller can tell an unknown coupon from a failed
  // request.
  EXPECT_THROW(sat.ConsultarCFeSAT(), TRegistroNaoEncontrado);
}

TEST_F(Sat, CancelSendsTheKeyAndTheJustification) {
  TSAT sat(*base.Conn, 77001, TTipoConexao::tcDBE, kCredenciais);
  fake.Responde("POST", "/ManagerAPIWeb/nfce/cancela", {200, "PROT7|07000|Cancelado"});
  const TRetornoManager r = sat.CancelarCFESAT("3526", "Cancelamento da CFe.");
  EXPECT_EQ(r.situacao, "C");
  // The description is what follows the code, its leading delimiter included.
  EXPECT_EQ(r.descricaoRetorno, "|Cancelado");
  EXPECT_EQ(edoc::DecodificaForm(fake.Pedidos().back().Corpo),
            "chavenota=3526&justificativa=Cancelamento da CFe.");

  fake.Responde("POST", "/ManagerAPIWeb/nfce/cancela", {200, "PROT7|07007|Prazo excedido"});
  // A refused cancellation is returned with an empty situation, whereas a refused send throws.
  // Callers must look at situacao here.
  const TRetornoManager recusa = sat.CancelarCFESAT("3526", "Cancelamento da CFe.");
  EXPECT_EQ(recusa.situacao, "");
  EXPECT_EQ(recusa.descricaoRetorno,
            "\r Problema ao Cancelar CFe pelo SAT. \r07007: |Prazo excedido");
  // Still D although the first cancellation succeeded: CancelarCFESAT does not change the row. In
  // the local device test below, the status reads C after a consult.
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = 77001"), "D");
}

TEST_F(Sat, APdfIsFetchedOnlyFromTheManagersHostAndPrintedHere) {
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.PDV SET FORMA_IMPRESSAO = 'P'");
  const std::filesystem::path pasta = base.Pasta / "tmp";
  std::filesystem::create_directories(pasta);
  ui::FixedEnvironment ambiente;
  // The slash at the end matters, as the file is expected at this folder followed directly by the
  // key and ".pdf".
  ambiente.tempFolder = pasta.string() + "/";
  ui::ScopedEnvironment escopo(ambiente);
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  TSAT sat(*base.Conn, 77001, TTipoConexao::tcDBE, kCredenciais);
  const std::string chave = "35261211222333000181590009000010000150001234";

  // For 'P' the manager answers with an address instead of printing; the client then downloads the
  // file and hands it to the local printing dialog.
  fake.Responde("GET", "/ManagerAPIWeb/nfce/imprime", {200, fake.Endereco() + "/pdf/" + chave});
  fake.Responde("GET", "/pdf/", {200, "%PDF-1.4 cupom"});
  sat.ImprimirCFE(chave);
  ASSERT_EQ(dialogs.printed.size(), 1u);
  EXPECT_EQ(dialogs.printed[0], (pasta / (chave + ".pdf")).string());
  EXPECT_EQ(ReadFileBytes(pasta / (chave + ".pdf")), "%PDF-1.4 cupom");

  // Another host is refused by its name, before the answer registered for /pdf/ could be of use.
  fake.Responde("GET", "/ManagerAPIWeb/nfce/imprime", {200, "http://outro.exemplo/" + chave});
  EXPECT_NE(Erro([&] { sat.ImprimirCFE(chave); }).find("não é do gerenciador do SAT"),
            std::string::npos);
  fake.Responde("GET", "/ManagerAPIWeb/nfce/imprime", {200, fake.Endereco() + "/pdf/x"});
  // The host is right this time but the content is not, so the check is on the bytes received and
  // not on the address or the status.
  fake.Responde("GET", "/pdf/", {200, "<html>erro</html>"});
  EXPECT_EQ(Erro([&] { sat.ImprimirCFE(chave); }), "O arquivo do CF-e recebido não é um PDF.");
  // Still the one print from the first call; neither refusal reached the printer.
  EXPECT_EQ(dialogs.printed.size(), 1u);
}

// The whole life of a coupon at the local SAT device: authorised (06000), printed on the
// checkout's printer, consulted, cancelled (07000) and unknown to another device.
TEST_F(Sat, ACouponIsAuthorisedAndCancelledAtTheLocalDevice) {
  edoc::ServidorEdocLocal dispositivo("|", 0, edoc::ServidorEdocLocal::Papel::Sat);
  // Points the checkout at the device instead of the fake. It has to happen before the client
  // below is constructed.
  base.Conn->ExecSQL("UPDATE KAPRO_PDV.PDV SET SAT_PORTA = '" +
                     std::to_string(dispositivo.Porta()) + "' WHERE SEQUENCIAL_PDV = 7");
  base.Conn->Commit();
  TSAT sat(*base.Conn, 77001, TTipoConexao::tcDBE, kCredenciais);
  TNFCe cfe;
  cfe.id_NFCe = 77001;
  const TRetornoManager r = sat.enviarCFESat(0, cfe, Parametros());
  EXPECT_EQ(r.situacao, "A");
  // Checked with ASSERT because the substr below throws on a key shorter than six characters.
  ASSERT_EQ(r.chaveAcesso.size(), 44u);
  EXPECT_TRUE(r.chaveAcesso.starts_with("35"));
  EXPECT_EQ(r.chaveAcesso.substr(6, 14), "11222333000181");
  // The number stored is the device's own, 1 for its first coupon, and not the checkout's coupon
  // number 15.
  EXPECT_EQ(base.Valor("SELECT SITUACAO || '|' || CHAVE_ACESSO || '|' || NUMERO_DOCUMENTO FROM "
                       "KAPRO_PDV.CUPOM WHERE ID_CUPOM = 77001"),
            "A|" + r.chaveAcesso + "|1");
  const auto impressoes = dispositivo.Impressoes();
  ASSERT_EQ(impressoes.size(), 1u);
  EXPECT_EQ(impressoes[0].Documento, "sat");
  EXPECT_EQ(impressoes[0].Chave, r.chaveAcesso);
  EXPECT_EQ(impressoes[0].Impressora, "BALCAO 01");

  const TRetornoManager cancelado = sat.CancelarCFESAT(r.chaveAcesso, "Cancelamento da CFe.");
  EXPECT_EQ(cancelado.situacao, "C");
  EXPECT_EQ(sat.Stat(), "07000");
  // The consult brings the cancelled status back from the device, and the row is C afterwards.
  EXPECT_EQ(sat.ConsultarCFeSAT().situacao, "C");
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = 77001"), "C");
  // A second cancellation is refused by the device and reported.
  EXPECT_EQ(sat.CancelarCFESAT(r.chaveAcesso, "Cancelamento da CFe.").situacao, "");

  // Coupon 77002 was never sent, so the device has nothing under its integration id.
  TSAT outro(*base.Conn, 77002, TTipoConexao::tcDBE, kCredenciais);
  EXPECT_THROW(outro.ConsultarCFeSAT(), TRegistroNaoEncontrado);
}

}  // namespace
}  // namespace kapro::teste
