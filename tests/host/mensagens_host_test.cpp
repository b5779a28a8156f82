// What erp-host tells an operator who types a command wrongly, or whose statement the database
// refuses, is Portuguese.
#include <gtest/gtest.h>

#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

// English that reached operators: the host's usage errors and SQLite's own texts.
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
    bool soSqlite;  // the database's text: the server words its own
  } casos[] = {
      {{"faturar", db}, 2, "faturar recebe DB SEQUENCIAL_ROMANEIO...", false},
      {{"faturar", db, "3402", "--data", "31/02/2027"},
       2,
       "--data recebe uma data DD/MM/AAAA",
       false},
      {{"faturar", db, "3402", "--dia"}, 2, "opção desconhecida para faturar: --dia", false},
      {{"instrucao", db, "5101"}, 2, "instrucao recebe DB SEQUENCIAL_TITULO_RECEBER...", false},
      {{"instrucao", db, "5101", "--codigo"}, 2, "--codigo precisa de um valor", false},
      {{"cte", db}, 2, "cte recebe DB e um ou mais identificadores", false},
      {{"mdfe", db, "x"}, 2, "mdfe recebe identificadores de documento (números): x", false},
      {{"mdfe", db, "1", "--lote"}, 2, "opção desconhecida para mdfe: --lote", false},
      {{"sql", db, "SELECT * FROM KAPRO_FIN.NADA"},
       1,
       "Tabela não encontrada: KAPRO_FIN.NADA",
       true},
      {{"sql", db, "SELECT NADA FROM KAPRO.DUAL"}, 1, "Coluna não encontrada: NADA", true},
      {{"sql", db, "SELEC 1 FROM KAPRO.DUAL"},
       1,
       "Erro de sintaxe no comando SQL perto de \"SELEC\"",
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result r = RunHost(c.args);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    if (c.soSqlite && db::testing::OnServer()) continue;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.texto))) << r.err.toStdString();
    EXPECT_FALSE(TemIngles(r.err)) << r.err.toStdString();
  }
}

}  // namespace
}  // namespace kapro::host
