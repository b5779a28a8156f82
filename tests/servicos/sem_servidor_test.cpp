// The outside-service clients when nothing listens at the configured address: the failure
// reaches the caller naming the address (the postal-code lookup answers only its code and
// keeps no address data), and nothing is written.
#include <gtest/gtest.h>

#include <functional>

#include "servicos/U_AverbacaoSeguro.h"
#include "servicos/U_CEP.h"
#include "servicos/U_SEFAZ.h"
#include "tests/servicos/base_consultas.h"

namespace kapro::teste {
namespace {

// Nothing listens on the discard port.
const char* const kEndereco = "http://127.0.0.1:9";

class SemServidor : public BaseConsultas {
 protected:
  int64_t Conta(const std::string& sql) { return conn_->SelectValue(sql).AsInteger(); }
};

TEST_F(SemServidor, AFailedConnectionIsReportedAndWritesNothing) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.SEGURADORA (ID_SEGURADORA, NOME, UTILIZA_WEB_SERVICE, CODIGO_ATM, "
      "USUARIO_WEB_SERVICE, SENHA_WEB_SERVICE) VALUES (7, 'SEGURADORA', 1, '41020', 'frigo', "
      "'segredo')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SITUACAO, TIPO_CTE, "
      "ARQUIVO_CTE) VALUES (55, 1, 1520, 'A', 0, '<cteProc/>')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_SEGURO (ID_CTE_SEGURO, ID_CTE, ID_SEGURADORA, "
      "RESPONSAVEL_SEGURO) VALUES (1, 55, 7, 4)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_NFE.PARAMETROS (CODIGO_EMPRESA, XML_HOST, XML_PORTA, XML_GRUPO, "
      "XML_USUARIO, XML_SENHA, MENSAGEIRO) VALUES (1, 'http://127.0.0.1', '9', 'MATRIZ', 'edoc', "
      "'s3nh@', 'M')");

  struct Caso {
    const char* cliente;
    // Runs the client; answers its result code and the text the caller gets.
    std::function<std::pair<int, std::string>()> executa;
    int resultado;
    bool nomeiaEndereco;
    // The rows the client writes when it succeeds.
    const char* escritas;
  };
  const Caso casos[] = {
      {"endorsement",
       [&] {
         TXMLAverbacao r;
         try {
           ExecutaAverbacao(*conn_, 0, r, 55, kEndereco);
         } catch (const Exception& e) {
           return std::pair{-1, std::string(e.what())};
         }
         return std::pair{0, std::string()};
       },
       -1, true,
       "SELECT COUNT(*) FROM KAPRO_FIS.CTE_SEGURO WHERE SITUACAO_AVERBACAO IS NOT NULL OR "
       "NUMERO_AVERBACAO IS NOT NULL OR XML_RETORNO_AVERBACAO IS NOT NULL"},
      {"registry",
       [&] {
         TF_SEFAZ sefaz(*conn_);
         const int r = sefaz.ConsultaCNPJ(1, "41555666000177", "SP");
         return std::pair{r, sefaz.XMLCadastro.MotivoRetorno};
       },
       -1, true, "SELECT COUNT(*) FROM KAPRO.CACHE_CADASTRO"},
      {"postal code",
       [&] {
         TF_CEP cep(*conn_);
         cep.Configuracao = {kEndereco, "12", "3456789", "5"};
         const int r = cep.Consulta("13270-000");
         return std::pair{r, cep.Dados.CEP + cep.Dados.Municipio};
       },
       9, false,
       "SELECT (SELECT COUNT(*) FROM KAPRO_FIN.CIDADE) + (SELECT COUNT(*) FROM KAPRO_FIN.CEP) "
       "FROM DUAL"},
  };
  for (const Caso& c : casos) {
    const auto [resultado, texto] = c.executa();
    EXPECT_EQ(resultado, c.resultado) << c.cliente;
    if (c.nomeiaEndereco)
      EXPECT_NE(texto.find("127.0.0.1:9"), std::string::npos) << c.cliente << ": " << texto;
    else
      EXPECT_EQ(texto, "") << c.cliente;
    EXPECT_EQ(Conta(c.escritas), 0) << c.cliente;
  }
}

}  // namespace
}  // namespace kapro::teste
