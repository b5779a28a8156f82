// The consults against their local stand-ins, as a user trying the forms by hand meets them.
#include <gtest/gtest.h>

#include "servicos/U_SEFAZ.h"
#include "servicos/consultas_locais.h"
#include "tests/servicos/base_consultas.h"

namespace kapro::teste {
namespace {

// The customer is stored with a punctuated CNPJ, state registration and postal code, so the test
// can show which of them come back as digits only. The parameter row carries the port that locais_
// reports, so the fixture does not depend on a fixed port number.
class Locais : public BaseConsultas {
 protected:
  void SetUp() override {
    BaseConsultas::SetUp();
    conn_->ExecSQL(
        "INSERT INTO KAPRO_NFE.PARAMETROS (CODIGO_EMPRESA, XML_HOST, XML_PORTA, MENSAGEIRO) "
        "VALUES (1, '127.0.0.1', :p, 'M')",
        {Variant(int64_t{locais_.Porta()})});
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, UF, "
        "INSCRICAO_ESTADUAL, ENDERECO, NUMERO, BAIRRO, CIDADE, CEP) VALUES (3901, "
        "'SUPERMERCADO PAULISTA LTDA', '41.555.666/0001-77', 'SP', '244.555.666.777', "
        "'AV JOSE DE SOUZA CAMPOS', '900', 'CAMBUI', 'CAMPINAS', '13025-320')");
    locais_.CarregaDoBanco(*conn_);
    locais_.RegistraCep(
        {"3509502", "13025-320", "AVENIDA JOSE DE SOUZA CAMPOS", "SP", "CAMPINAS", "CAMBUI"});
  }
  ConsultasLocais locais_;
};

TEST_F(Locais, ACustomerOfTheDatabaseIsAnEnabledTaxpayerWithItsPostalCode) {
  TF_SEFAZ sefaz(*conn_);
  // The postal code consult gets its address here, separately from the host and port kept in the
  // parameter row, though both lead to the same port.
  sefaz.CEP().Configuracao = {"http://127.0.0.1:" + std::to_string(locais_.Porta()), "1", "2", "3"};
  EXPECT_EQ(sefaz.ConsultaCNPJ(1, "41555666000177", "SP"), 0);
  EXPECT_EQ(sefaz.XMLCadastro.Nome, "SUPERMERCADO PAULISTA LTDA");
  EXPECT_EQ(sefaz.XMLCadastro.IE, "244555666777");
  EXPECT_EQ(sefaz.XMLCadastro.CEP, "13025-320");
  EXPECT_EQ(sefaz.CEP().Consulta(sefaz.XMLCadastro.CEP), 0);
  EXPECT_EQ(sefaz.CEP().Dados.Endereco, "AVENIDA JOSE DE SOUZA CAMPOS");
  EXPECT_EQ(conn_
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.CIDADE WHERE DESCRICAO = "
                              "'CAMPINAS'")
                .AsInteger(),
            1);
  // Any other CNPJ is unknown in that state.
  EXPECT_EQ(sefaz.ConsultaCNPJ(1, "41555666000177", "MG"), -1);
  EXPECT_EQ(sefaz.XMLCadastro.SituacaoRetorno, "259");
  // Two requests, one for SP and one for MG: the refused consult also reached the server, and the
  // postal code consult is not counted under this path.
  EXPECT_EQ(locais_.Pedidos("/ManagerAPIWeb/nfe/conscad"), 2);
}

}  // namespace
}  // namespace kapro::teste
