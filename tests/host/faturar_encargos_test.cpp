// `erp-host faturar` on the demo whose collection species 5000 charges a fine of 2 % and a daily
// interest of 0,033 %: each title billing writes carries them as the title screen stores them,
// and every number of the invoices, items and titles is stored at its column's scale.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "tests/database/colunas_com_escala.h"
#include "tests/host/host_runner.h"

namespace kapro::host {
namespace {

TEST_F(HostTest, BilledTitlesCarryTheSpeciesChargesAsTheTitleScreenStoresThem) {
  const struct {
    const char *multa, *mora;  // CALCULO_MULTA, CALCULO_MORA
    const char* titulos;       // load list, value, fine, daily interest
  } casos[] = {
      // Fine 2 % of the value; interest 0,033 % of it a day: 1.890,00 x 0,033 % = 0,6237;
      // 3.060,00: 1,0098; 41.034,42: 13,5413586. Species 5001 ("CA") charges nothing.
      {"'METODO_C'", "NULL",
       "SEQUENCIAL_ROMANEIO\tVALOR\tMULTA\tMORA_DIARIA\n"
       "3401\t1890\t37,8\t0,6237\n"
       "3402\t540\t\t\n"
       "3402\t3060\t61,2\t1,0098\n"
       "3403\t41034,42\t820,6884\t13,5414\n"},
      // The fine's rate and the interest's rate.
      {"'METODO_A'", "'metodo_c'",
       "SEQUENCIAL_ROMANEIO\tVALOR\tMULTA\tMORA_DIARIA\n"
       "3401\t1890\t2\t0,033\n"
       "3402\t540\t\t\n"
       "3402\t3060\t2\t0,033\n"
       "3403\t41034,42\t2\t0,033\n"},
  };
  // A demo of its own for each case (the test's database for the last one).
  std::unique_ptr<db::testing::TestDatabase> outro;
  QString banco = QString::fromStdString(
      db::testing::LoaderTarget(dir.filePath("outro.db").toStdString(), outro));
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.multa);
    if (&caso == &casos[std::size(casos) - 1]) banco = db;
    ASSERT_EQ(RunHost({"init", banco, "--demo"}).code, 0);
    for (const QString& sql :
         {QString("UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET PERCENTUAL_MULTA = 2, "
                  "PERCENTUAL_MORA_DIARIA = 0.033 WHERE ID_ESPECIE_COBRANCA = 5000"),
          QString("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MULTA = %1, CALCULO_MORA = %2")
              .arg(caso.multa, caso.mora)})
      ASSERT_EQ(RunHost({"sql", banco, sql}).code, 0) << sql.toStdString();
    const Result faturado =
        RunHost({"faturar", banco, "3401", "3402", "3403", "3601", "3603", "8701", "75001"});
    ASSERT_EQ(faturado.code, 0) << faturado.out.toStdString() << faturado.err.toStdString();
    const Result titulos = RunHost(
        {"sql", banco,
         "SELECT DISTINCT NS.SEQUENCIAL_ROMANEIO, T.VALOR, T.MULTA, T.MORA_DIARIA FROM "
         "KAPRO_FIN.TITULO_RECEBER T JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = "
         "T.SEQUENCIAL_NOTA_SAIDA WHERE NS.SEQUENCIAL_ROMANEIO IN (3401, 3402, 3403) ORDER BY "
         "NS.SEQUENCIAL_ROMANEIO, T.VALOR"});
    EXPECT_EQ(titulos.out.toStdString(), caso.titulos);
  }
  // Every column of a scale of the billed invoices, their items and titles holds its number at
  // that scale: the columns that do not are listed.
  const std::pair<const char*, const char*> tabelas[] = {
      {"KAPRO_MAT.NOTA_SAIDA", "ORIGEM = 'A'"},
      {"KAPRO_VEN.ITEM_SAIDA_PRODUTO",
       "SEQUENCIAL_NOTA_SAIDA IN (SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
       "ORIGEM = 'A')"},
      {"KAPRO_FIN.TITULO_RECEBER", "ORIGEM = 'F'"},
  };
  for (const auto& [tabela, faturados] : tabelas) {
    QString sql;
    for (const auto& [coluna, escala] : database::testing::ColunasComEscala(tabela))
      sql += QString("%1SELECT '%2' FROM %3 WHERE %4 AND %2 <> ROUND(%2, %5)")
                 .arg(sql.isEmpty() ? "" : " UNION ")
                 .arg(QString::fromStdString(coluna), tabela, faturados)
                 .arg(escala);
    ASSERT_FALSE(sql.isEmpty()) << tabela;
    const Result fora = RunHost({"sql", db, sql});
    ASSERT_EQ(fora.code, 0) << fora.err.toStdString();
    EXPECT_EQ(fora.out.count('\n'), 1) << tabela << ":\n" << fora.out.toStdString();
  }
}

}  // namespace
}  // namespace kapro::host
