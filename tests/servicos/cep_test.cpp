// The postal-code consult against a recording SOAP service: the request and its token, the
// city and postal-code tables kept in step, refusals and failures; and the MD4 digest against
// the standard's own test vectors.
#include <gtest/gtest.h>

#include <cstdio>

#include "servicos/U_CEP.h"
#include "servicos/md4.h"
#include "tests/servicos/base_consultas.h"

namespace kapro::teste {
namespace {

// Two lowercase digits per byte, with a leading zero kept: 4 gives "04". The buffer's third place
// is for the terminator.
std::string Hexa(const TMD4Digest& d) {
  std::string s;
  char par[3];
  for (uint8_t b : d) {
    std::snprintf(par, sizeof par, "%02x", b);
    s += par;
  }
  return s;
}

// The lengths reach different padding paths. The empty text is padding only; 62 characters plus
// the marker byte and the 8-byte length exceed one 64-byte block, so a second is needed; 80
// characters fill one block and leave 16 for the next.
TEST(MD4, StandardTestVectors) {
  const std::pair<const char*, const char*> casos[] = {
      {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
      {"a", "bde52cb31de33e46245e05fbdbd6fb24"},
      {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
      {"message digest", "d9130a8164549fe818874806e1c7014b"},
      {"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "043f8582f241db351ce627e153e7f0e4"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "e33b4ddc9c38f2199c3e7b164fcc0536"},
  };
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(Hexa(CalculaMD4(texto)), esperado) << texto;
}

// The service writes the postal code in digits only; the hyphen seen in the results is added by
// the consult.
std::string Endereco(const std::string& cod, const std::string& cep, const std::string& rua,
                     const std::string& munic = "VALINHOS") {
  return "<item xsi:type=\"NS2:CepStruct\"><cod_munic>" + cod + "</cod_munic><cep>" + cep +
         "</cep><endereco>" + rua + "</endereco><uf>SP</uf><nome_munic>" + munic +
         "</nome_munic><bairro>VILA SANTANA</bairro></item>";
}

// The operation names the response element, so one helper serves both the consult and the search.
// Empty items produce an empty return, which is how the service says it found nothing.
std::string Resposta(const std::string& operacao, const std::string& itens) {
  return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body><NS1:" +
         operacao + "Response xmlns:NS1=\"urn:U_JXQ-IJXQCep\" xmlns:NS2=\"urn:U_JXQ\"><return>" +
         itens + "</return></NS1:" + operacao + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

const char* const kRota = "/WS/ConsultaCepWS.dll/soap/IJXQCep";

class Cep : public BaseConsultas {
 protected:
  // The screen is configured with the fake's address and the fixed values the token is made from,
  // so requests stay local and repeatable.
  std::unique_ptr<TF_CEP> Tela() {
    auto t = std::make_unique<TF_CEP>(*conn_);
    t->Configuracao = {fake_.Endereco(), "12", "3456789", "5"};
    return t;
  }
  int64_t Conta(const char* sql) { return conn_->SelectValue(sql).AsInteger(); }
};

// The accepted shape is five digits, a hyphen and three digits. Length alone is not enough:
// 1327-0000 and 132700-00 have the right nine characters with the hyphen one place off. The result
// -1 is also that of a code not found, so the empty request list is what proves the refusal came
// first.
TEST_F(Cep, MalformedCodesAreRefusedWithoutARequest) {
  auto tela = Tela();
  for (const char* codigo : {"13270000", "1327-0000", "13270-00", "132700-00"})
    EXPECT_EQ(tela->Consulta(codigo), -1) << codigo;
  EXPECT_TRUE(fake_.Pedidos().empty());
}

TEST_F(Cep, ANewCityAndPostalCodeAreAddedOnceAndKnownOnesKept) {
  // Two addresses come back for one code. The first fills Dados, and only the consulted code is
  // added to the CEP table.
  fake_.Responde("POST", kRota,
                 {200, Resposta("ConsultaCep", Endereco("3556206", "13270000", "RUA DAS FLORES") +
                                                   Endereco("3556206", "13270001", "RUA B"))});
  auto tela = Tela();
  ASSERT_EQ(tela->Consulta("13270-000"), 0);
  EXPECT_EQ(tela->Dados.CEP, "13270-000");
  EXPECT_EQ(tela->Dados.Endereco, "RUA DAS FLORES");
  EXPECT_EQ(tela->Dados.Municipio, "VALINHOS");
  const double id = tela->Dados.IDCidade;
  EXPECT_GT(id, 0);
  // A new city's CODIGO must equal its ID_CIDADE, and the CEP row below refers to the city by that
  // same number.
  EXPECT_EQ(
      conn_->SelectValue("SELECT CODIGO FROM KAPRO_FIN.CIDADE WHERE ID_CIDADE = :i", {Variant(id)})
          .AsFloat(),
      id);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT CODIGO_MUNICIPIO_IBGE FROM KAPRO_FIN.CIDADE "
                              "WHERE ID_CIDADE = :i",
                              {Variant(id)})
                .AsInteger(),
            3556206);
  // The id is a double; the cast to an integer keeps to_string from adding decimals to the
  // expected text.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT LOGRADOURO || '/' || CODIGO_CIDADE || '/' || BAIRRO "
                              "FROM KAPRO_FIN.CEP WHERE CEP = '13270-000'")
                .AsString(),
            "RUA DAS FLORES/" + std::to_string(static_cast<int64_t>(id)) + "/VILA SANTANA");

  // The service is asked again even though the code is now known, hence two requests below, but
  // neither table gains a row.
  ASSERT_EQ(tela->Consulta("13270-000"), 0);
  EXPECT_EQ(tela->Dados.IDCidade, id);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.CIDADE"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.CEP"), 1);

  const auto pedidos = fake_.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].Cabecalho("SOAPAction"), "\"urn:U_JXQ-IJXQCep#ConsultaCep\"");
  EXPECT_NE(pedidos[0].Corpo.find("<cep xsi:type=\"xsd:string\">13270000</cep>"),
            std::string::npos);
  EXPECT_NE(pedidos[0].Corpo.find("<pInfo xsi:type=\"xsd:string\">SR:"), std::string::npos);
}

// Tells two outcomes apart: -1 when the service answers with no address, and 9 when the consult
// itself fails.
TEST_F(Cep, NotFoundAndFailures) {
  auto tela = Tela();
  fake_.Responde("POST", kRota, {200, Resposta("ConsultaCep", "")});
  EXPECT_EQ(tela->Consulta("13270-000"), -1);
  // The city code contains a letter and cannot be read as a number. The consult fails and must
  // leave no city behind, as the count below checks.
  fake_.Responde("POST", kRota,
                 {200, Resposta("ConsultaCep", Endereco("35A6206", "13270000", "RUA A"))});
  EXPECT_EQ(tela->Consulta("13270-000"), 9);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.CIDADE"), 0);
  fake_.Responde("POST", kRota,
                 {500,
                  "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/"
                  "envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>Server</faultcode>"
                  "<faultstring>token invalido</faultstring></SOAP-ENV:Fault>"
                  "</SOAP-ENV:Body></SOAP-ENV:Envelope>"});
  EXPECT_EQ(tela->Consulta("13270-000"), 9);
  fake_.Responde("POST", kRota, {200, "nao e xml"});
  EXPECT_EQ(tela->Consulta("13270-000"), 9);
  // An empty address counts as a failure like the others and gives 9.
  tela->Configuracao.Endereco.clear();
  EXPECT_EQ(tela->Consulta("13270-000"), 9);
}

TEST_F(Cep, TheTokenFollowsTheDatabaseAndTheCompany) {
  ConfiguracaoServicoCep c{"", "12", "3456789", "5"};
  // The value is a name followed by the company's fourteen digits and a 5. The first two key
  // settings surround it before hashing, and the digest is written in uppercase hexadecimal.
  const std::string token = GeraTokenConsulta("EMPRESA112223330001815", c);
  // MD4 of "12" + value + "3456789".
  EXPECT_EQ(token, "88191C1CEDB8DC46C42890B17D630155");
  // Only the name differs, so the token is bound to the database as well as to the company.
  EXPECT_NE(GeraTokenConsulta("OUTRA112223330001815", c), token);
  // The identification ends in the CNPJ without its punctuation, so its last fourteen characters
  // are compared.
  EXPECT_EQ(IdentificacaoEmpresa(*conn_).substr(IdentificacaoEmpresa(*conn_).size() - 14),
            "11222333000181");
}

TEST_F(Cep, TheSearchFillsTheGridInTheServicesOrder) {
  fake_.Responde("POST", kRota,
                 {200, Resposta("ConsultaEndereco",
                                Endereco("3556206", "13270000", "RUA DAS FLORES") +
                                    Endereco("3556206", "13271500", "RUA DAS FLORES II"))});
  auto tela = Tela();
  tela->edtEnd->SetText("RUA DAS FLORES");
  tela->edtUf->SetText("SP");
  tela->spnLimite->setValue(5);
  tela->Localizar();
  ASSERT_EQ(tela->mtCep.RecordCount(), 2);
  // The cursor's place after filling is not relied on; going to the first record makes the order
  // check meaningful.
  tela->mtCep.First();
  EXPECT_EQ(tela->mtCep.FieldByName("Cep").AsString(), "13270-000");
  tela->mtCep.Next();
  EXPECT_EQ(tela->mtCep.FieldByName("Cep").AsString(), "13271-500");
  const std::string corpo = fake_.Pedidos().at(0).Corpo;
  // The limit set on the screen goes out typed as an integer, while the state is sent as a string.
  EXPECT_NE(corpo.find("<limit xsi:type=\"xsd:int\">5</limit>"), std::string::npos);
  EXPECT_NE(corpo.find("<uf xsi:type=\"xsd:string\">SP</uf>"), std::string::npos);
}

}  // namespace
}  // namespace kapro::teste
