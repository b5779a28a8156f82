// `erp-host boleto` prints the boleto of a stored title as the issuing run fills it: the same
// bar code for the same title and nosso número, the same refusals, the same interest.
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "tests/host/host_fixture.h"
#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

// Accounts of banks 104 (a seven-character beneficiary code), 748 (agency 0710, posto 05), 341
// and 399 over the demo's customer 3001 and company 1, each with its wallet and species.
const char* const kContas[] = {
    "INSERT INTO KAPRO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, "
    "NOME) VALUES (9104, 104, '0987', '0', 'Caixa')",
    "INSERT INTO KAPRO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, "
    "NOME) VALUES (9748, 748, '0710', '0', 'Sicredi')",
    "INSERT INTO KAPRO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, "
    "NOME) VALUES (9341, 341, '1572', '0', 'Itau')",
    "INSERT INTO KAPRO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, "
    "NOME) VALUES (9399, 399, '0123', '0', 'HSBC')",
    "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
    "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME_CONTA_CORRENTE, CODIGO_CEDENTE, "
    "DIGITO_CEDENTE, ACEITE_COBRANCA, LAYOUT_REMESSA, TIPO_REMESSA, UTILIZA_COBREBEMX, "
    "POSTO_AGENCIA) VALUES (9104, 1, 104, 9104, '00054321', '9', 'Caixa', '1234567', '0', 'N', 0, "
    "'SM', 0, NULL)",
    "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
    "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME_CONTA_CORRENTE, CODIGO_CEDENTE, "
    "DIGITO_CEDENTE, ACEITE_COBRANCA, LAYOUT_REMESSA, TIPO_REMESSA, UTILIZA_COBREBEMX, "
    "POSTO_AGENCIA) VALUES (9748, 1, 748, 9748, '54321', '1', 'Sicredi', '12345', '0', 'N', 1, "
    "'SM', 0, '05')",
    "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
    "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME_CONTA_CORRENTE, CODIGO_CEDENTE, "
    "DIGITO_CEDENTE, ACEITE_COBRANCA, LAYOUT_REMESSA, TIPO_REMESSA, UTILIZA_COBREBEMX, "
    "POSTO_AGENCIA) VALUES (9341, 1, 341, 9341, '23456', '8', 'Itau', '23456', '8', 'N', 1, "
    "'SM', 0, NULL)",
    "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
    "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME_CONTA_CORRENTE, CODIGO_CEDENTE, "
    "DIGITO_CEDENTE, ACEITE_COBRANCA, LAYOUT_REMESSA, TIPO_REMESSA, UTILIZA_COBREBEMX, "
    "POSTO_AGENCIA) VALUES (9399, 1, 399, 9399, '123456', '5', 'HSBC', '1122334', '0', 'N', 1, "
    "'SM', 0, NULL)",
    "INSERT INTO KAPRO_FIN.CARTEIRA (ID_CARTEIRA, CODIGO_BANCO, CARTEIRA_IMPRESSAO, "
    "TIPO_COBRANCA, IMPRIME_BOLETO) VALUES (9104, 104, '1', 0, 1)",
    "INSERT INTO KAPRO_FIN.CARTEIRA (ID_CARTEIRA, CODIGO_BANCO, CARTEIRA_IMPRESSAO, "
    "TIPO_COBRANCA, IMPRIME_BOLETO) VALUES (9748, 748, '1', 0, 1)",
    "INSERT INTO KAPRO_FIN.CARTEIRA (ID_CARTEIRA, CODIGO_BANCO, CARTEIRA_IMPRESSAO, "
    "TIPO_COBRANCA, IMPRIME_BOLETO) VALUES (9341, 341, '175', 0, 1)",
    "INSERT INTO KAPRO_FIN.CARTEIRA (ID_CARTEIRA, CODIGO_BANCO, CARTEIRA_IMPRESSAO, "
    "TIPO_COBRANCA, IMPRIME_BOLETO) VALUES (9399, 399, '00', 0, 1)",
    "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, CODIGO_BANCO, "
    "SEQUENCIAL_CONTA_CORRENTE, ID_CARTEIRA, CODIGO_CARTEIRA) VALUES (9104, 'Caixa', 104, 9104, "
    "9104, '1')",
    "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, CODIGO_BANCO, "
    "SEQUENCIAL_CONTA_CORRENTE, ID_CARTEIRA, CODIGO_CARTEIRA) VALUES (9748, 'Sicredi', 748, "
    "9748, 9748, '1')",
    "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, CODIGO_BANCO, "
    "SEQUENCIAL_CONTA_CORRENTE, ID_CARTEIRA, CODIGO_CARTEIRA) VALUES (9341, 'Itau', 341, 9341, "
    "9341, '175')",
    "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, CODIGO_BANCO, "
    "SEQUENCIAL_CONTA_CORRENTE, ID_CARTEIRA, CODIGO_CARTEIRA) VALUES (9399, 'HSBC', 399, 9399, "
    "9399, '00')",
    "INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, SEQUENCIAL_CONTA_CORRENTE, "
    "ID_ESPECIE_COBRANCA, HOMOLOGADO) VALUES (9341, 9341, 9341, '0')",
    "INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, SEQUENCIAL_CONTA_CORRENTE, "
    "ID_ESPECIE_COBRANCA, HOMOLOGADO) VALUES (9399, 9399, 9399, '0')",
};

// A title of the bank's species and account (9000 + the bank), due 15/06/2027, with its stored
// nosso número.
std::string Titulo(int seq, int banco, const char* nossoNumero, const char* valor) {
  const std::string conta = std::to_string(9000 + banco), n = std::to_string(seq);
  return "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
         "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
         "SEQUENCIAL_CONTA_CORRENTE, NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
         "VALUES (" +
         n + ", 1, 3001, '" + n + "/01', 'DM', " + conta + ", " + std::to_string(banco) + ", " +
         conta + ", '" + nossoNumero +
         "', TO_DATE('01/03/2027','DD/MM/YYYY'), TO_DATE('15/06/2027','DD/MM/YYYY'), " + valor +
         ")";
}

class HostBoletoArmazenado : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
    for (const char* sql : kContas) ASSERT_EQ(RunHost({"sql", db, sql}).code, 0) << sql;
    for (const std::string& sql :
         {Titulo(11013, 104, "2", "1234.05"), Titulo(11012, 748, "1", "0.01"),
          Titulo(11020, 341, "123456789", "1234.05"), Titulo(11009, 399, "1234567890", "1234.05")})
      ASSERT_EQ(RunHost({"sql", db, QString::fromStdString(sql)}).code, 0) << sql;
  }
  // The digitable line `erp-host boleto` prints for a title.
  QString Linha(const char* titulo) {
    const Result r = RunHost({"boleto", db, titulo, "--png", dir.path()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList campos = r.out.trimmed().split('\n').last().split('\t');
    return campos.size() == 4 ? campos[2] : r.out;
  }
};

// Caixa's seven-character code gives its own free field (code, its digit, the number's parts);
// Sicredi's carries the agency's posto. Worked from the layouts of the two banks.
TEST_F(HostBoletoArmazenado, SameBarCodeAsTheIssuingRun) {
  EXPECT_EQ(Linha("11013"), "10491.23456 67000.000009 00000.000208 3 18430000123405");
  EXPECT_EQ(Linha("11012"), "74891.10002 00001.007103 05123.451063 9 18430000000001");
}

// What does not fit the bar code is refused, never cut, as the issuing run refuses it.
TEST_F(HostBoletoArmazenado, RefusesWhatDoesNotFit) {
  const struct {
    const char* titulo;
    const char* mensagem;
  } casos[] = {
      {"11020",
       "Título 11020/01: nosso número 123456789 maior que as 8 posições do código de barras do "
       "banco 341."},
      {"11009",
       "Título 11009/01: conta 123456 maior que as 5 posições do código de barras do banco 399."},
  };
  for (const auto& c : casos) {
    const QString pdf = dir.filePath(QString(c.titulo) + ".pdf");
    const Result r = RunHost({"boleto", db, c.titulo, "--pdf", pdf});
    EXPECT_EQ(r.code, 1) << c.titulo;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mensagem))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf)) << c.titulo;
    const Result emitido = RunHost({"emitir-boletos", db, c.titulo});
    EXPECT_TRUE(emitido.out.contains(QString::fromUtf8(c.mensagem))) << emitido.out.toStdString();
  }
}

// Under "metodo_c" (any case) the stored daily interest is a percentage of the value: 0,033 % of
// title 11013's 1.234,05 is 0,41 a day, the issuing run's line, printed when the account's
// observation asks for the standard lines.
TEST_F(HostBoletoArmazenado, InterestOfADayUnderMetodoC) {
  for (const char* sql :
       {"UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MORA = 'metodo_c'",
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET MORA_DIARIA = 0.033 "
        "WHERE SEQUENCIAL_TITULO_RECEBER = 11013",
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET UTILIZA_OBSERVACAO_BOLETO = 1, "
        "GERAR_OBS_PADRAO_VARIAVEIS = 1, OBSERVACAO_BOLETO = 'Pagavel em qualquer banco.' "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = 9104"})
    ASSERT_EQ(RunHost({"sql", db, sql}).code, 0) << sql;
  const QString pdf = dir.filePath("11013.pdf");
  const Result r = RunHost({"boleto", db, "11013", "--pdf", pdf});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QString texto = host_teste::Ferramenta("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(texto.contains("Cobrar juros de R$ 0,41 por dia de atraso")) << texto.toStdString();
}

}  // namespace
}  // namespace kapro::host
