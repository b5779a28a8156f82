// `erp-host emitir-boletos` issues a title's boleto only once it is released, as the title
// screens do: its account and species homologated with the bank, its electronic invoice
// transmitted; a refused title is told why and gets nothing.
#include <gtest/gtest.h>

#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

// The title lines of a run (below their header): key, title number, then "emitido"/"recusado"
// and the reason.
QStringList Titulos(const Result& r) {
  QStringList linhas;
  for (const QString& l : r.out.split('\n')) {
    const QStringList c = l.split('\t');
    if (c.size() < 6 || l.startsWith('#')) continue;
    linhas << c[0] + "|" + c[1] + "|" + c[4] + (c[4] == "recusado" ? "|" + c[5] : "");
  }
  return linhas;
}

// Demo titles 9103 (Santander, in homologation), 9104 (Sicoob account 54321-6, species 3004) and
// 9105 (Caixa, species 3005). 9104's pair loses its homologation row; 9105 is a title of an
// invoice whose NF-e (normal emission) is still in typing. Once the NF-e is authorised, 9105's
// boleto is issued.
TEST_F(HostTest, EmitirBoletosSoComContaHomologadaENotaTransmitida) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  for (const char* sql :
       {"DELETE FROM KAPRO_FIN.HOMOLOGACAO_BOLETO WHERE SEQUENCIAL_CONTA_CORRENTE = 3004 AND "
        "ID_ESPECIE_COBRANCA = 3004",
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SITUACAO, "
        "FORMA_EMISSAO) VALUES (991050, 1, 'D', 1)",
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, SITUACAO, CODIGO_CLIENTE, ID_NOTA_FISCAL) VALUES (991050, 1, "
        "'991050', '1', TRUNC(SYSDATE), 'I', 3001, 991050)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (991050, 9105, 991050)"})
    ASSERT_EQ(RunHost({"sql", db, sql}).code, 0) << sql;
  Result r = RunHost({"emitir-boletos", db, "9103", "9104", "9105"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.startsWith(
      QString::fromUtf8("#título\tnúmero\tnosso número\tlinha digitável\tsituação\tmotivo\n")))
      << r.out.toStdString();
  EXPECT_EQ(
      Titulos(r),
      (QStringList{
          "9103|9103/02|emitido",
          "9104|9104/01|recusado|ATENÇÃO: Não está homologada a impressão de boleto para a conta "
          "54321-6, espécie de cobrança 03004  e não será possível a emissão do boleto, por "
          "favor, contacte o administrador do sistema!",
          "9105|9105/01|recusado|ATENÇÃO: o boleto só poderá ser impresso após a transmissão da "
          "nota !"}))
      << r.out.toStdString();
  EXPECT_TRUE(
      r.out.contains("1 boleto(s) gerado(s), 0 reaproveitado(s), 2 título(s) "
                     "recusado(s).\n"))
      << r.out.toStdString();
  const QString boletos =
      "SELECT SEQUENCIAL_TITULO_RECEBER T FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE "
      "SEQUENCIAL_TITULO_RECEBER IN (9103, 9104, 9105) ORDER BY 1";
  EXPECT_EQ(RunHost({"sql", db, boletos}).out, "T\n9103\n");
  EXPECT_EQ(RunHost({"sql", db,
                     "SELECT COUNT(*) N FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                     "SEQUENCIAL_TITULO_RECEBER IN (9104, 9105) AND NUMERO_TITULO_BANCO IS NOT "
                     "NULL"})
                .out,
            "N\n0\n");

  ASSERT_EQ(
      RunHost({"sql", db,
               "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 991050"})
          .code,
      0);
  r = RunHost({"emitir-boletos", db, "9105"});
  EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_EQ(Titulos(r), (QStringList{"9105|9105/01|emitido"})) << r.out.toStdString();
  EXPECT_EQ(RunHost({"sql", db, boletos}).out, "T\n9103\n9105\n");
}

}  // namespace
}  // namespace kapro::host
