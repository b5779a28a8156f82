// Two clerks bill the same load list at once: the database bills it once, and only the desk that
// billed it says so; the other tells why it did not.
#include <gtest/gtest.h>

#include <QProcess>
#include <array>
#include <memory>

#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

// The "nota" lines of a run: order and total.
QStringList Notas(const Result& r) {
  QStringList notas;
  for (const QString& l : r.out.split('\n')) {
    const QStringList c = l.split('\t');
    if (c.first() == "nota") notas << c.value(4) + "|" + c.value(11);
  }
  return notas;
}

// Load list 3402: orders 340201 (300 kg x 18,90 + 10 x 45,00 = 6.120,00) and 340202 (12 x 45,00 =
// 540,00). Both runs start together; whichever bills it prints its two invoices and ends 0, the
// other prints none and ends 1 with the reason. Billed once: two invoices, three titles.
TEST_F(HostTest, DoisFaturarNoMesmoRomaneioSoUmFatura) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  std::array<std::unique_ptr<QProcess>, 2> processos;
  for (auto& p : processos) {
    p = std::make_unique<QProcess>();
    p->setProcessEnvironment(HostEnvironment("R0LE-HOST-TESTE"));
    p->start(KAPRO_HOST_EXE, {"faturar", db, "3402"});
  }
  std::array<Result, 2> r;
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(processos[i]->waitForFinished(120000));
    r[i] = Finished(*processos[i]);
    ASSERT_FALSE(r[i].crashed) << r[i].err.toStdString();
  }
  ASSERT_EQ((r[0].code == 0) + (r[1].code == 0), 1) << r[0].err.toStdString() << "\n---\n"
                                                    << r[1].err.toStdString();
  const Result& venceu = r[0].code == 0 ? r[0] : r[1];
  const Result& perdeu = r[0].code == 0 ? r[1] : r[0];
  EXPECT_EQ(Notas(venceu), (QStringList{"340201|6.120,00", "340202|540,00"}));
  EXPECT_TRUE(venceu.out.contains("romaneio 3402 faturado"));
  EXPECT_EQ(perdeu.code, 1);
  EXPECT_TRUE(Notas(perdeu).isEmpty()) << perdeu.out.toStdString();
  EXPECT_FALSE(perdeu.out.contains("faturado")) << perdeu.out.toStdString();
  EXPECT_TRUE(perdeu.err.contains("erp-host: Romaneio 3402 já faturado.\n"))
      << perdeu.err.toStdString();
  EXPECT_EQ(RunHost({"sql", db,
                     "SELECT COUNT(*) N FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 3402 "
                     "UNION ALL SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
                     "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = "
                     "R.SEQUENCIAL_NOTA_SAIDA WHERE NS.SEQUENCIAL_ROMANEIO = 3402"})
                .out,
            "N\n2\n3\n");
}

// A billing the database refuses reaches the clerk with the database's text, and nothing is
// billed: the series' counter stands at 98013 while invoice 98014 of the series exists already.
TEST_F(HostTest, FaturarRecusadoPeloBancoDizPorque) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  for (const char* sql :
       {"INSERT INTO KAPRO_MAT.NUMERACAO_NFE (CODIGO_EMPRESA, TIPO, SERIE, ESPECIE, "
        "ULTIMO_NUMERO) VALUES (1, 'NS', '1', 'NFe', 98013)",
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, SITUACAO, CODIGO_CLIENTE) VALUES (999001, 1, '98014', '1', "
        "TRUNC(SYSDATE), 'C', 5101)"})
    ASSERT_EQ(RunHost({"sql", db, sql}).code, 0) << sql;
  const Result r = RunHost({"faturar", db, "3402"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(Notas(r).isEmpty()) << r.out.toStdString();
  EXPECT_TRUE(
      r.err.contains("erp-host: Já existe uma Nota Fiscal de Saída com este número nesta "
                     "série da empresa. A nota não foi gravada.\n"))
      << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("já faturado")) << r.err.toStdString();
  EXPECT_EQ(
      RunHost({"sql", db,
               "SELECT COUNT(*) N FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 3402"})
          .out,
      "N\n0\n");
}

}  // namespace
}  // namespace kapro::host
