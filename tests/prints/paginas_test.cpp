/*
 * Runs a table of return-note layouts against stored golden pages in a single test. Each row names
 * a golden file, a print routine and a return id, and passes through the same steps: reset the
 * database, choose the return, print, compare. The rows share one fixture instance and its
 * connection, so what one print writes is still there for the next unless the loop resets it.
 */
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "platform/print/testing/golden.h"
#include "prints/returns/layouts.h"
#include "tests/prints/base_devolucoes.h"

namespace kapro::teste {
namespace {

using namespace prints::devolucao;

class Devolucoes : public BaseDevolucoes {};

// Each layout's page for a small return, against the page written from its position table.
struct Pagina {
  const char* golden;
  Rotina rotina;
  int devolucao;
};

TEST_F(Devolucoes, GoldenPages) {
  // The file name and the return id are matched by hand: a row for "nuvaro_4006.txt" must also
  // pass 4006, or another return's page is compared. Some layouts appear twice, with different
  // returns.
  const Pagina paginas[] = {
      {"corvela_4001.txt", ImprimeNotaDevolucaoCorvela, 4001},
      {"corvela_4002.txt", ImprimeNotaDevolucaoCorvela, 4002},
      {"corvela_quimica_4001.txt", ImprimeNotaDevolucaoCorvelaQuimica, 4001},
      {"corvelacp_4001.txt", ImprimeNotaDevolucaoCorvelaCP, 4001},
      {"dunaxe_4001.txt", ImprimeNotaDevolucaoDunaxe, 4001},
      {"dunaxe_sarpio_4001.txt", ImprimeNotaDevolucaoDunaxeSarpio, 4001},
      {"dunaxe_quelba_4001.txt", ImprimeNotaDevolucaoDunaxeQuelba, 4001},
      {"dunaxe_morvel_4001.txt", ImprimeNotaDevolucaoDunaxeMorvel, 4001},
      {"dunaxe_lenfar_4006.txt", ImprimeNotaDevolucaoDunaxeLenfar, 4006},
      {"olmadi_4001.txt", ImprimeNotaDevolucaoOlmadi, 4001},
      {"pessel_4001.txt", ImprimeNotaDevolucaoPessel, 4001},
      {"tirolha_4001.txt", ImprimeNotaDevolucaoTirolha, 4001},
      {"nuvaro_4001.txt", ImprimeNotaDevolucaoNuvaro, 4001},
      {"nuvaro_4006.txt", ImprimeNotaDevolucaoNuvaro, 4006},
      {"polvanenorte_4001.txt", ImprimeNotaDevolucaoPolvaneNorte, 4001},
      {"ferlux_4001.txt", ImprimeNotaDevolucaoFerlux, 4001},
      {"brasquel_4001.txt", ImprimeNotaDevolucaoBrasquel, 4001},
      {"hestral_4001.txt", ImprimeNotaDevolucaoHestral, 4001},
      {"hestral_novo_4001.txt", ImprimeNotaDevolucaoHestralNovo, 4001},
      {"gelvaro_4001.txt", ImprimeNotaDevolucaoGelvaro, 4001},
      {"gelvaro_4002.txt", ImprimeNotaDevolucaoGelvaro, 4002},
      {"pranol_4001.txt", ImprimeNotaDevolucaoPranol, 4001},
      {"pranol_4006.txt", ImprimeNotaDevolucaoPranol, 4006},
      {"calvento_4001.txt", ImprimeNotaDevolucaoCalvento, 4001},
  };
  for (const Pagina& p : paginas) {
    // All rows run in one test body, so a failure needs the golden's name to show which row it
    // came from.
    SCOPED_TRACE(p.golden);
    // Every page from the fixture's state: no return printed yet.
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.DEVOLUCAO_CLIENTE SET SITUACAO = 'N', NUMERO_NOTA_ENTRADA = NULL");
    // With no WHERE, this rewinds the counter of every company, which keeps the expected numbers
    // independent of row order.
    conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 1000");
    Escolhe({p.devolucao});
    p.rotina(*conn, lista, *rd);
    // EXPECT rather than ASSERT lets the remaining layouts run after a mismatch.
    EXPECT_TRUE(print::MatchesGolden(Impresso(), Golden(p.golden)));
  }
}

}  // namespace
}  // namespace kapro::teste
