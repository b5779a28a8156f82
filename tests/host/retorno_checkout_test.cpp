// erp-host retorno on the file of a checkout, as the README's lines run it on the demo's.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

// A return file inside a checkout (the demo's) is processed as a copy: the checkout keeps its
// file, and no .BAK appears beside it. A missing file is told in Portuguese.
TEST_F(HostTest, RetornoProcessarLeavesAFileOfACheckoutAsItWas) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  ASSERT_TRUE(QDir(dir.path()).mkpath("clone/.git"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("clone/database/demo"));
  const QString arquivo = dir.filePath("clone/database/demo/CB281226.RET");
  ASSERT_TRUE(
      QFile::copy(KAPRO_SOURCE_DIR "/tests/collection/fixtures/retorno_liquidacoes.ret", arquivo));
  const Result r = RunHost({"retorno", db, arquivo, "--conta", "10", "--processar"});
  ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("processado\t3 linha(s) postada(s)")) << r.out.toStdString();
  EXPECT_TRUE(QFile::exists(arquivo));
  EXPECT_EQ(QDir(dir.filePath("clone/database/demo")).entryList(QDir::Files),
            QStringList{"CB281226.RET"});
  EXPECT_EQ(RunHost({"sql", db, "select NOME_ARQUIVO from KAPRO_FIN.RETORNO"}).out,
            "NOME_ARQUIVO\n" + arquivo + "\n");
  // Again: refused as imported before, and the refused run leaves no return behind.
  const Result deNovo = RunHost({"retorno", db, arquivo, "--conta", "10", "--processar"});
  EXPECT_EQ(deNovo.code, 1);
  EXPECT_TRUE(deNovo.err.contains("Este arquivo já foi importado no retorno"))
      << deNovo.err.toStdString();
  EXPECT_FALSE((deNovo.out + deNovo.err).contains("não encontrado"))
      << deNovo.out.toStdString() << deNovo.err.toStdString();
  EXPECT_EQ(RunHost({"sql", db, "select count(*) AS N from KAPRO_FIN.RETORNO"}).out, "N\n1\n");
  const Result falta = RunHost({"retorno", db, dir.filePath("nenhum.RET"), "--conta", "10"});
  EXPECT_EQ(falta.code, 2);
  EXPECT_TRUE(falta.err.contains("Arquivo de retorno não encontrado")) << falta.err.toStdString();
}

// A return imported first and processed by a second run is processed from a copy too, and it
// names the file itself, not the copy.
TEST_F(HostTest, RetornoProcessedAfterItsImportLeavesAFileOfACheckoutAsItWas) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  ASSERT_TRUE(QDir(dir.path()).mkpath("R/.git"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("R/d"));
  const QString arquivo = dir.filePath("R/d/CB281226.RET");
  ASSERT_TRUE(QFile::copy(KAPRO_SOURCE_DIR "/database/demo/CB281226.RET", arquivo));
  const Result importa = RunHost({"retorno", db, arquivo, "--conta", "10"});
  ASSERT_EQ(importa.code, 0) << importa.out.toStdString() << importa.err.toStdString();
  const Result r = RunHost({"retorno", db, arquivo, "--conta", "10", "--processar"});
  ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("importado antes e não processado: processando"))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("processado\t3 linha(s) postada(s)")) << r.out.toStdString();
  EXPECT_EQ(QDir(dir.filePath("R/d")).entryList(QDir::Files), QStringList{"CB281226.RET"});
  EXPECT_EQ(RunHost({"sql", db,
                     "select R.NOME_ARQUIVO, L.ARQUIVO from KAPRO_FIN.RETORNO R "
                     "inner join KAPRO_FIN.LOG_RETORNO L "
                     "on L.SEQUENCIAL_RETORNO = R.SEQUENCIAL_RETORNO"})
                .out,
            "NOME_ARQUIVO\tARQUIVO\n" + arquivo + "\t" + arquivo + "\n");
}

}  // namespace
}  // namespace kapro::host
