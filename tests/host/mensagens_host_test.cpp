// What erp-host tells an operator who types a command wrongly, or whose statement the database
// refuses, is Portuguese.
#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

// English that reached operators: the host's usage errors and the databases' own texts.
bool TemIngles(const QString& texto) {
  for (const char* palavra :
       {"takes", "needs", "unknown", "not found", "invalid", "saved", "no such",
        "constraint failed", "syntax error", "database is locked", "another connection"})
    if (texto.contains(palavra, Qt::CaseInsensitive)) return true;
  return false;
}

TEST_F(HostTest, RefusalsOfTheHostAndOfTheDatabaseArePortuguese) {
  ASSERT_EQ(RunHost({"init", db}).code, 0);
  const struct {
    QStringList args;
    int code;
    const char* texto;
  } casos[] = {
      {{"faturar", db}, 2, "faturar recebe DB SEQUENCIAL_ROMANEIO..."},
      {{"faturar", db, "3402", "--data", "31/02/2027"}, 2, "--data recebe uma data DD/MM/AAAA"},
      {{"faturar", db, "3402", "--dia"}, 2, "opção desconhecida para faturar: --dia"},
      {{"instrucao", db, "5101"}, 2, "instrucao recebe DB SEQUENCIAL_TITULO_RECEBER..."},
      {{"instrucao", db, "5101", "--codigo"}, 2, "--codigo precisa de um valor"},
      {{"cte", db}, 2, "cte recebe DB e um ou mais identificadores"},
      {{"mdfe", db, "x"}, 2, "mdfe recebe identificadores de documento (números): x"},
      {{"mdfe", db, "1", "--lote"}, 2, "opção desconhecida para mdfe: --lote"},
      {{"sql", db, "SELECT * FROM KAPRO_FIN.NADA"}, 1, "Tabela não encontrada: KAPRO_FIN.NADA"},
      {{"sql", db, "SELECT NADA FROM KAPRO.DUAL"}, 1, "Coluna não encontrada: NADA"},
      {{"sql", db, "SELEC 1 FROM KAPRO.DUAL"},
       1,
       "Erro de sintaxe no comando SQL perto de \"SELEC\""},
      // The functions' refusals, worded alike by both back ends.
      {{"sql", db, "SELECT 1/0 FROM KAPRO.DUAL"}, 1, "erp-host: O divisor é igual a zero"},
      {{"sql", db, "SELECT TO_NUMBER('abc') FROM KAPRO.DUAL"}, 1, "erp-host: Número inválido: abc"},
      {{"sql", db, "SELECT TO_DATE('31/13/2026', 'DD/MM/YYYY') FROM KAPRO.DUAL"},
       1,
       "erp-host: Mês inválido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result r = RunHost(c.args);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.texto))) << r.err.toStdString();
    EXPECT_FALSE(TemIngles(r.err)) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("KAPRO_")) << r.out.toStdString();  // the statement as mapped
  }
}

// sql's header names an expression as the statement wrote it, an alias or a column by its name.
TEST_F(HostTest, SqlHeaderNamesExpressionsAsWritten) {
  ASSERT_EQ(RunHost({"init", db}).code, 0);
  const Result r =
      RunHost({"sql", db, "SELECT 1/4, 3 / 4 AS Q, NVL(NULL,  2), D.DUMMY FROM KAPRO.DUAL D"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "1/4\tQ\tNVL(NULL,  2)\tDUMMY\n0,25\t0,75\t2\tX\n");
}

// A connection the server side refuses: the host's words, then why, from what the connection
// was asked.
TEST_F(HostTest, ServerConnectionFailuresSayWhyInPortuguese) {
  struct Caso {
    QString conexao;
    QString motivo;
  };
  std::vector<Caso> casos = {
      {"postgresql://kapro@127.0.0.1:1/nada", "o servidor 127.0.0.1, porta 1, recusou a conexão"},
      {"postgresql://kapro@host-inexistente.invalid/nada",
       "servidor desconhecido: host-inexistente.invalid"},
      {"service=servico-inexistente-kapro", "serviço desconhecido: servico-inexistente-kapro"},
  };
  // A database the running test server does not have.
  const QString servidor = qEnvironmentVariable("KAPRO_TEST_PG");
  if (servidor.startsWith("postgresql://") && servidor.lastIndexOf('/') > 12)
    casos.push_back({servidor.left(servidor.lastIndexOf('/') + 1) + "banco_inexistente_kapro",
                     "o banco de dados \"banco_inexistente_kapro\" não existe"});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.conexao.toStdString());
    const Result r = RunHost({"sql", c.conexao, "SELECT 1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "erp-host: Não foi possível conectar ao servidor do banco de dados.\nDetalhe: " +
                  c.motivo + "\n");
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  }
}

// The reasons abrir --lista gives after a form's demo keys are the operator's to read.
TEST_F(HostTest, TheFormListExplainsInPortuguese) {
  const Result r = RunHost({"abrir", "--lista"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  for (const QString& linha : r.out.split('\n', Qt::SkipEmptyParts)) {
    const QString motivos = linha.section('\t', 3);
    for (const char* palavra : {"no data", "window", " the ", " of ", "first", "asks", "leaving"})
      EXPECT_FALSE(motivos.contains(palavra)) << linha.toStdString();
  }
  EXPECT_TRUE(r.out.contains("(sem dados: uma pesquisa: digita-se um CEP, uma rua ou uma cidade)"))
      << r.out.toStdString();
}

// What the operator reads of a file that is not there and of a title the bank has not numbered.
TEST_F(HostTest, MissingFileAndUnnumberedTitleArePortuguese) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString nada = dir.filePath("nada.ret");
  const struct {
    QStringList args;
    QString texto;
  } casos[] = {
      {{"retorno-pagamento", db, nada, "--banco", "237"},
       "erp-host: Não foi possível abrir o arquivo \"" + nada +
           "\": arquivo ou pasta não encontrado\n"},
      {{"boleto", db, "5101", "--pdf", dir.filePath("b.pdf")},
       "erp-host: Nosso Número em branco ou Inválido (.)!\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result r = RunHost(c.args);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.endsWith(c.texto)) << r.err.toStdString();
    EXPECT_FALSE(TemIngles(r.err)) << r.err.toStdString();
  }
}

// A supplier's XML with a date that names no day is refused with the field and the value, and
// nothing of it is stored.
TEST_F(HostTest, ImportedXmlWithAnImpossibleDateIsRefusedNamingTheField) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  QFile modelo(KAPRO_SOURCE_DIR "/database/demo/files/nfe_serra_azul_7711.xml");
  ASSERT_TRUE(modelo.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(modelo.readAll());
  const struct {
    const char* de;
    const char* para;
    const char* motivo;
  } casos[] = {
      {"<dVenc>2027-01-20<", "<dVenc>2027-13-45<",
       "o vencimento da duplicata 001 (dVenc) não é uma data válida: 2027-13-45"},
      {"<dhEmi>2026-12-21T", "<dhEmi>2026-12-32T",
       "a data de emissão (ide/dhEmi) não é uma data válida: 2026-12-32T09:00:00-03:00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.para);
    ASSERT_TRUE(xml.contains(QString::fromUtf8(c.de)));
    QFile arquivo(dir.filePath("d2.xml"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(
        QString(xml).replace(QString::fromUtf8(c.de), QString::fromUtf8(c.para)).toUtf8());
    arquivo.close();
    const Result r = RunHost({"importar-xml", db, arquivo.fileName(), "--categoria", "77001"});
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("erp-host: Arquivo XML inválido: " + QString::fromUtf8(c.motivo)))
        << r.err.toStdString();
    const Result notas = RunHost({"sql", db,
                                  "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                                  "NOTA_ENTRADA = 7711"});
    EXPECT_EQ(notas.out.split('\n', Qt::SkipEmptyParts).last(), "0") << notas.err.toStdString();
  }
}

}  // namespace
}  // namespace kapro::host
