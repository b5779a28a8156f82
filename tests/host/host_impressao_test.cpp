// The host's prints: every return layout, previews and reprints with their numbers, every
// print export, boletos on forms and as PDF, certificates, duplicatas and the boleto issuing.
#include <gtest/gtest.h>

#include "core/textfile.h"
#include "tests/host/host_fixture.h"

namespace kapro::host {
namespace host_teste {
namespace {

// The return-invoice prints of Vendrix.
const std::vector<const char*> kDevolucoes = {"ex_ImpressaoNotaDevolucaoTirolha",
                                              "ex_impressao_nota_devolucao_polvanenorte",
                                              "ex_impressao_nota_devolucao_hestral",
                                              "ex_ImpressaoNotaDevolucaoHestralNovo",
                                              "ex_impressao_nota_devolucao_nuvaro",
                                              "ex_impressao_nota_devolucao_dunaxe",
                                              "ex_impressao_nota_devolucao_dunaxe_continuo",
                                              "ex_impressao_nota_devolucao_dunaxe_sarpio",
                                              "ex_impressao_nota_devolucao_dunaxe_lenfar",
                                              "ex_impressao_nota_devolucao_dunaxe_quelba",
                                              "ex_impressao_nota_devolucao_dunaxe_morvel",
                                              "ex_impressao_nota_devolucao_corvela",
                                              "ex_impressao_nota_devolucao_corvelacp",
                                              "ex_impressao_nota_devolucao_olmadi",
                                              "ex_impressao_nota_devolucao_gelvaro",
                                              "ex_ImpressaoNotaDevolucaoPessel",
                                              "ex_impressao_nota_devolucao_pranol",
                                              "ex_impressao_nota_devolucao_brasquel",
                                              "ex_impressao_nota_devolucao_calvento",
                                              "ex_impressao_nota_devolucao_ferlux"};

// Every return-invoice print of Vendrix over the demo returns, as the return list form calls
// it: the pages as text and as the printer's stream, the returns marked printed.
TEST_F(HostTest, ImprimirPrintsEveryReturnLayoutOverTheDemoReturns) {
  // The demo rows carry the invoices, returns and titles whose keys the tests name, so a failed
  // init ends the test here, before it can report dozens of misleading failures.
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  // The layouts run one after another on the same database, so each one meets the returns as the
  // previous ones left them. The query at the end of the test therefore sees the state after all
  // of these runs, not after a single print.
  for (const char* e : kDevolucoes) {
    const QString texto = dir.filePath(QString(e) + ".txt");
    // The text file is named after the export, so the pages read back below can only be those of
    // this layout and not a leftover of the one before.
    const Result r = RunHost({"imprimir", db, "Vendrix", e, "--devolucoes", "4001", "4002", "4003",
                              "4004", "4005", "--propriedade", "4001", "--texto", texto});
    EXPECT_EQ(r.code, 0) << e << ": " << r.err.toStdString();
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e;
    // The form number of return 4001 (Brasquel's forms are numbered only under form control).
    EXPECT_TRUE(f.readAll().contains("1234") || QString(e).contains("brasquel")) << e;
  }
  // Tirolha's form holds 13 rows: the 15 of return 4002 are refused with the layout's message.
  Result r = RunHost({"imprimir", db, "Vendrix", "ex_ImpressaoNotaDevolucaoTirolha", "--devolucoes",
                      "4002", "--texto", dir.filePath("t.txt")});
  // Listed alone, return 4002 makes the run end with 1, though the loop above expects 0 from the
  // same layout when 4002 stands among five returns.
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("A nota possui mais itens que o permitido!")) << r.err.toStdString();
  r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_nota_devolucao_corvela", "--devolucoes",
               "4001", "--escp", dir.filePath("c.prn")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile escp(dir.filePath("c.prn"));
  ASSERT_TRUE(escp.open(QIODevice::ReadOnly));
  // The ESC/P stream must open with ESC @ (reset), ESC 2 (six lines to the inch) and ESC C with
  // the byte 'B', which is 66: 66 lines at 1/6 inch make an 11-inch page. The literal is cut after
  // each \x1B because a hex escape takes every hex digit that follows, so "\x1BCB" written whole
  // would be read as one oversized character.
  EXPECT_TRUE(
      escp.readAll().startsWith("\x1B@\x1B"
                                "2\x1B"
                                "CB"));
  // Status and number are joined into one column, so a single comparison covers both the printed
  // mark and the number. After the loop and the ESC/P run, return 4001 must still hold 1234:
  // printing it again gives it no new number.
  r = RunHost({"sql", db,
               "select SITUACAO || NUMERO_NOTA_ENTRADA AS S from KAPRO_VEN.DEVOLUCAO_CLIENTE "
               "where ID_DEVOLUCAO_CLIENTE = 4001"});
  // The sql command prints the column's alias as a heading line and then one line a row, which is
  // why the expected text starts with "S\n".
  EXPECT_EQ(r.out, "S\nI1234\n");
}

// A preview shows the pages and writes nothing: no number, no printed mark, no renumbered titles;
// the same print sent numbers and marks the invoice.
TEST_F(HostTest, ImprimirPreviewNeitherNumbersNorMarks) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  // Both invoices are read in one query, ordered by key, so the first row is standalone invoice
  // 4501 and the second is outgoing invoice 5001. In the demo 5001 is not yet printed (N) and its
  // stored number equals its key, which makes a later change easy to see.
  const QString estado =
      "select SITUACAO || '/' || NOTA_SAIDA AS S from KAPRO_MAT.NOTA_SAIDA "
      "where SEQUENCIAL_NOTA_SAIDA in (4501, 5001) order by SEQUENCIAL_NOTA_SAIDA";
  // A title's number is built from its invoice's number and an instalment, such as 5001-1. It has
  // to follow when the invoice gets its final number, so it shows a renumbering that the invoice
  // row alone would not.
  const QString titulos =
      "select NUMERO_TITULO AS T from KAPRO_FIN.TITULO_RECEBER "
      "where SEQUENCIAL_TITULO_RECEBER = 500101";
  Result r = RunHost(
      {"imprimir", db, "Vendrix", "ex_ImpressaoNotaSaidaTirolha", "--notas", "5001", "--preview"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_nota_avulsa_dunaxe", "--avulsas", "4501",
               "--preview"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  // The check comes after both previews, so it covers the outgoing and the standalone layout
  // together: each row must still be as the demo stored it.
  EXPECT_EQ(RunHost({"sql", db, estado}).out, "S\nG/4567\nN/5001\n");
  EXPECT_EQ(RunHost({"sql", db, titulos}).out, "T\n5001-1\n");
  // The same layout and invoice without --preview show that the unchanged rows above are due to
  // the option. Now 5001 goes from N/5001 to I/1001 and its title from 5001-1 to 1001-1, while
  // 4501, which is not listed, stays at G/4567.
  r = RunHost({"imprimir", db, "Vendrix", "ex_ImpressaoNotaSaidaTirolha", "--notas", "5001",
               "--texto", dir.filePath("t.txt")});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(RunHost({"sql", db, estado}).out, "S\nG/4567\nI/1001\n");
  EXPECT_EQ(RunHost({"sql", db, titulos}).out, "T\n1001-1\n");
}

// A reprint prints the run's number and writes nothing: the invoice and its titles keep their
// numbers, and the next invoice, from the company's counter or from a typed number, gets the
// number the reprint printed.
TEST_F(HostTest, ImprimirReprintLeavesTheNumberingWhereItWas) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("t.txt");
  // Ordering by the first column sorts the joined text. That equals the order of the keys because
  // all three have four digits. Invoice 5006 is not printed in the first part and shows that a run
  // leaves unlisted invoices alone.
  const QString estado =
      "select SEQUENCIAL_NOTA_SAIDA || ':' || SITUACAO || '/' || NOTA_SAIDA AS S from "
      "KAPRO_MAT.NOTA_SAIDA where SEQUENCIAL_NOTA_SAIDA in (5001, 5002, 5006) order by 1";
  // The first titles of invoices 5001 and 5002.
  const QString titulos =
      "select NUMERO_TITULO AS T from KAPRO_FIN.TITULO_RECEBER where SEQUENCIAL_TITULO_RECEBER "
      "in (500101, 500201) order by SEQUENCIAL_TITULO_RECEBER";
  // The runs overwrite one text file, which this test does not read: it judges the numbering only
  // by what the database holds afterwards. The expectation does not stop the test, so a failing
  // layout is named and the later state is still compared.
  auto imprime = [&](const char* layout, const QStringList& chave) {
    const Result r = RunHost(QStringList{"imprimir", db, "Vendrix", layout} + chave +
                             QStringList{"--texto", texto});
    EXPECT_EQ(r.code, 0) << layout << ": " << r.err.toStdString();
  };
  // The first print of 5001 takes 1001 from the company's counter and stores it. Without this run
  // the next call would be a first print and not a reprint.
  imprime("ex_ImpressaoNotaSaidaTirolha", {"--notas", "5001"});
  imprime("ex_impressao_nota_saida_dunaxe", {"--notas", "5001"});  // reprint on 1002
  // Invoice 5002 must get 1002, the number the reprint of 5001 has just shown on paper. Had the
  // reprint consumed it, 5002 would hold 1003.
  imprime("ex_ImpressaoNotaSaidaTirolha", {"--notas", "5002"});
  EXPECT_EQ(RunHost({"sql", db, estado}).out, "S\n5001:I/1001\n5002:I/1002\n5006:N/5006\n");
  // The counter keeps the last number given, not the next one. Two first prints and one reprint
  // leave it at 1002, so the reprint did not move it.
  EXPECT_EQ(RunHost({"sql", db,
                     "select SEQUENCIA_NOTA AS Q from KAPRO_MAT.NOTA_SAIDA_SEQUENCIA "
                     "where CODIGO_EMPRESA = 1"})
                .out,
            "Q\n1002\n");
  // Typed numbers: the reprint of 5001 prints 700 and does not advance it; 5006 takes 700.
  ASSERT_EQ(RunHost({"sql", db, "update KAPRO.CONFIG_KAPRO set CONTROLA_FORMULARIO = 1"}).code, 0);
  // The order of the keys matters: 5001 already has its number and comes first, so it would use up
  // 700 if a reprint advanced the typed number. 5006 would then be stored with 701 instead of 700.
  imprime("ex_ImpressaoNotaSaidaTirolha", {"--notas", "5001", "5006", "--numero-inicial", "700"});
  EXPECT_EQ(RunHost({"sql", db, estado}).out, "S\n5001:I/1001\n5002:I/1002\n5006:I/700\n");
  // The titles still carry the numbers of their invoices' first prints, 1001 and 1002. The reprint
  // on 700 reached neither the invoice nor its title.
  EXPECT_EQ(RunHost({"sql", db, titulos}).out, "T\n1001-1\n1002-1\n");
}

// A number drawn from the company's counter passes the numbers its invoices already hold: a
// standalone print leaves the counter at its own number (4567), and 4570 is standalone invoice
// 4504's.
TEST_F(HostTest, ImprimirNumbersPastTheNumbersInUse) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("t.txt");
  // This print has to come first: it moves the counter to 4567, just below the occupied 4570. On a
  // fresh demo the counter would give 1001, as in the tests above, and the loop would never come
  // near a number in use.
  Result r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_nota_avulsa_dunaxe", "--avulsas",
                      "4501", "--propriedade", "4001", "--texto", texto});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // The three runs print the same invoice, and with this layout each one is expected to store a
  // new number on it, unlike the Tirolha and Dunaxe reprints of the preceding test. The numbers go
  // 4568, 4569 and then 4571, since 4570 is held by another invoice.
  for (const char* numero : {"4568", "4569", "4571"}) {
    r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_nota_saida_polvane", "--notas", "5001",
                 "--texto", texto});
    EXPECT_EQ(r.code, 0) << numero << ": " << r.err.toStdString();
    EXPECT_EQ(RunHost({"sql", db,
                       "select NOTA_SAIDA AS N from KAPRO_MAT.NOTA_SAIDA where "
                       "SEQUENCIAL_NOTA_SAIDA = 5001"})
                  .out,
              QString("N\n") + numero + "\n");
  }
}

// Every print export on a fresh demo, as its caller lists its documents: its pages (or the
// layout's own printer file), and for a key that names no document a refusal that names it.
TEST_F(HostTest, ImprimirOfEveryPrintExportPrintsOrRefusesAMissingKey) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  // One set of arguments serves all exports of a kind: the keys that must print, the keys the demo
  // does not have, and a piece of the message expected for the latter. Adding an export therefore
  // only takes its name in the right family below.
  struct Tipo {
    QStringList chave, inexistente;
    const char* recusa;
  };
  const Tipo devolucao{{"--devolucoes", "4001", "--propriedade", "4001"},
                       {"--devolucoes", "4999"},
                       "não há nota de devolução 4999"};
  const Tipo avulsa{{"--avulsas", "4501", "--propriedade", "4001"},
                    {"--avulsas", "4999"},
                    "não há nota avulsa 4999"};
  const Tipo nota{{"--notas", "5001"}, {"--notas", "5999"}, "não há nota fiscal de saída 5999"};
  // The Hestral, Brasquel and Calvento layouts print the invoices of the other lines of business.
  const Tipo notaOutroRamo{
      {"--notas", "5004"}, {"--notas", "5999"}, "não há nota fiscal de saída 5999"};
  const Tipo duplicata{
      {"--duplicatas", "5002"}, {"--duplicatas", "5999"}, "não há nota fiscal de saída 5999"};
  // The invoice with a title of a collection species (Valdemor's and Hestral's rows).
  const Tipo duplicataCarteira{
      {"--duplicatas", "5003"}, {"--duplicatas", "5999"}, "não há nota fiscal de saída 5999"};
  // Title 1022 asks for number 5000 in each run. The ten boleto exports can still follow one
  // another on one database because a title may be printed again on the number it already holds.
  const Tipo boleto{{"--boletos", "1022", "--primeiro-numero", "5000"},
                    {"--boletos", "9999", "--primeiro-numero", "5000"},
                    "nenhum dos títulos"};
  // A certificate is looked up through its standalone invoice, so a missing key is refused with
  // the same words as under --avulsas.
  const Tipo certificado{
      {"--certificados", "81001"}, {"--certificados", "4999"}, "não há nota avulsa 4999"};
  const struct {
    const char* biblioteca;
    // The families refer to the argument sets declared above instead of copying them, so those
    // sets must stay in scope until the loops end. This also lets the Vendrix and Finarel families
    // share one set.
    const Tipo& tipo;
    std::vector<const char*> exportacoes;
  } familias[] = {
      {"Vendrix", devolucao, kDevolucoes},
      {"Vendrix", avulsa, {"ex_impressao_nota_avulsa_dunaxe",
                           "ex_impressao_nota_avulsa_dunaxe_sarpio",
                           "ex_impressao_nota_avulsa_dunaxe_quelba",
                           "ex_impressao_nota_avulsa_dunaxe_continuo",
                           "ex_impressao_nota_avulsa_dunaxe_lenfar",
                           "ex_impressao_nota_avulsa_dunaxe_morvel",
                           "ex_ImpressaoNotaAvulsaTirolha",
                           "ex_impressao_nota_avulsa_zentra",
                           "ex_impressao_nota_avulsa_nuvaro",
                           "ex_impressao_nota_avulsa_polvane",
                           "ex_impressao_nota_avulsa_polvanenorte",
                           "ex_ImpressaoNotaAvulsaCambrelGotrino",
                           "ex_impressao_nota_avulsa_sulmaro",
                           "ex_impressao_nota_avulsa_hestral",
                           "ex_ImpressaoNotaAvulsaHestralNovo",
                           "ex_impressao_nota_avulsa_filcor",
                           "ex_impressao_nota_avulsa_corvela",
                           "ex_impressao_nota_avulsa_corvelacp",
                           "ex_impressao_nota_avulsa_olmadi",
                           "ex_ImpressaoNotaAvulsaPessel",
                           "ex_impressao_nota_avulsa_ombrel",
                           "ex_impressao_nota_avulsa_brasquel",
                           "ex_impressao_nota_avulsa_ferlux",
                           "ex_impressao_nota_avulsa_calvento",
                           "ex_impressao_nota_avulsa_gelvaro",
                           "ex_impressao_nota_avulsa_pranol",
                           "ex_impressao_nota_avulsa_dabrel",
                           "ex_impressao_nota_saida_avulsa_servico_Cambrels"}},
      {"Vendrix",
       nota,
       {"ex_ImpressaoNotaSaidaTirolha", "ex_impressao_nota_saida_polvane",
        "ex_impressao_nota_saida_polvanenorte", "ex_impressao_nota_saida_nuvaro",
        "ex_impressao_nota_saida_dunaxe", "ex_impressao_nota_saida_dunaxe_sarpio",
        "ex_impressao_nota_saida_dunaxe_quelba", "ex_impressao_nota_saida_dunaxe_continuo",
        "ex_impressao_nota_saida_lenfar", "ex_impressao_nota_saida_dunaxe_morvel",
        "ex_impressao_nota_saida_corvela", "ex_impressao_nota_saida_corvelacp",
        "ex_impressao_nota_saida_olmadi", "ex_ImpressaoNotaSaidaPessel",
        "ex_impressao_nota_saida_ombrel", "ex_impressao_nota_saida_gelvaro",
        "ex_impressao_nota_saida_pranol", "ex_impressao_nota_saida_valdemor",
        "ex_impressao_nota_saida_ferlux"}},
      {"Vendrix",
       notaOutroRamo,
       {"ex_impressao_nota_saida_hestral", "ex_ImpressaoNotaSaidaHestralNovo",
        "ex_impressao_nota_saida_brasquel", "ex_impressao_nota_saida_calvento"}},
      {"Vendrix",
       duplicata,
       {"ex_impressao_duplicata_calvento", "ex_impressao_duplicata_ferlux",
        "ex_impressao_duplicata_sulmaro"}},
      {"Finarel", duplicata, {"ex_impressao_duplicata_sulmaro"}},
      {"Vendrix",
       duplicataCarteira,
       {"ex_impressao_duplicata_valdemor", "ex_impressao_duplicata_hestral"}},
      {"Finarel", duplicataCarteira, {"ex_impressao_duplicata_hestral"}},
      {"Vendrix",
       boleto,
       {"ex_imprime_boletos_nota_saida_banco_do_brasil", "ex_imprime_boletos_nota_saida_bradesco",
        "ex_imprime_boletos_nota_saida_credinosp", "ex_imprime_boletos_nota_saida_real",
        "ex_impressao_boleto_ferlux"}},
      {"Finarel",
       boleto,
       {"ex_imprime_boletos_nota_saida_banco_do_brasil", "ex_imprime_boletos_nota_saida_bradesco",
        "ex_imprime_boletos_nota_saida_credinosp", "ex_imprime_boletos_nota_saida_real",
        "ex_impressao_boleto_ferlux"}},
      {"Vendrix",
       certificado,
       {"ex_ImpressaoCertificadoSanitarioDunaxeQuindo",
        "ex_ImpressaoGuiaTransitoDunaxeQuindo",
        "ex_ImpressaoGuiaTransitoKelmar",
        "ex_impressaoGuiaTransitoVentrel",
        "ex_impressao_certificado_sanitario_avulso_daltor",
        "ex_impressao_certificado_sanitario_corvela",
        "ex_impressao_certificado_sanitario_dunaxe",
        "ex_impressao_certificado_sanitario_dunaxe_lenfar",
        "ex_impressao_certificado_sanitario_dunaxe_morvel",
        "ex_impressao_certificado_sanitario_ferlux",
        "ex_impressao_certificado_sanitario_gelvaro",
        "ex_impressao_certificado_sanitario_kelmar",
        "ex_impressao_certificado_sanitario_polvane",
        "ex_impressao_certificado_sanitario_polvanenorte",
        "ex_impressao_certificado_sanitario_ruvon_alimentos",
        "ex_impressao_certificado_sanitario_senvoro",
        "ex_impressao_certificado_sanitario_sulmaro",
        "ex_impressao_certificado_sanitario_vinsor",
        "ex_impressao_certificado_sanitario_yrcano",
        "ex_impressao_guia_transito_astrel",
        "ex_impressao_guia_transito_avulso_daltor",
        "ex_impressao_guia_transito_cambrel",
        "ex_impressao_guia_transito_dunaxe",
        "ex_impressao_guia_transito_dunaxe_lenfar",
        "ex_impressao_guia_transito_polvane",
        "ex_impressao_guia_transito_quindo",
        "ex_impressao_guia_transito_ruvon_alimentos",
        "ex_impressao_guia_transito_senvoro",
        "ex_impressao_guia_transito_ventrel_merapo",
        "ex_impressao_guia_transito_yrcano"}},
  };
  const QString texto = dir.filePath("pagina.txt");
  // All families run on one database, in this order, and each export is tried first with a key
  // that prints and then with one that does not exist. What one print stores is there for the
  // next, so the keys chosen above have to stay printable after any earlier run.
  for (const auto& f : familias)
    for (const char* e : f.exportacoes) {
      const QStringList base{"imprimir", db, f.biblioteca, e};
      Result r = RunHost(base + f.tipo.chave + QStringList{"--texto", texto});
      EXPECT_EQ(r.code, 0) << f.biblioteca << " " << e << ": " << r.err.toStdString();
      EXPECT_GT(QFileInfo(texto).size(), 0) << e;
      // The bytes of the good print are kept so that the refused run, which is given the same
      // output path, can be shown to have neither emptied nor rewritten the file.
      const std::string impresso = ReadFileBytes(texto.toStdString());
      r = RunHost(base + f.tipo.inexistente + QStringList{"--texto", texto});
      // Only a failure is required here, not a particular exit code; the message checked next
      // tells whether it failed for the right reason.
      EXPECT_NE(r.code, 0) << f.biblioteca << " " << e;
      EXPECT_TRUE(r.err.contains(f.tipo.recusa)) << e << ": " << r.err.toStdString();
      // A refused run leaves the output's file as it was.
      EXPECT_EQ(ReadFileBytes(texto.toStdString()), impresso) << e;
    }
  // A layout that finds none of the listed invoices of its kind closes a blank page: refused.
  for (const char* e : {"ex_impressao_nota_saida_brasquel", "ex_impressao_nota_saida_calvento"}) {
    // Invoice 5001 exists, unlike 5999 above, so the refusal cannot come from a missing key. It
    // belongs to another line of business than these two layouts print, and the run must end with
    // 1 instead of passing an empty page off as a print.
    const Result r = RunHost({"imprimir", db, "Vendrix", e, "--notas", "5001", "--texto", texto});
    EXPECT_EQ(r.code, 1) << e;
    EXPECT_TRUE(r.err.contains("nada foi impresso")) << e << ": " << r.err.toStdString();
  }
}

// Boletos on pre-printed forms through both libraries: each title takes the next number from the
// first one, the same titles print again on their numbers, a number another title holds is refused.
TEST_F(HostTest, ImprimirBoletosNumbersTheTitlesAndRefusesANumberInUse) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("boletos.txt");
  // The first pass numbers the titles through Finarel. The second sends the same titles with the
  // same first number through Vendrix, so it is the reprint case and must produce the same two
  // numbers.
  for (const char* biblioteca : {"Finarel", "Vendrix"}) {
    const Result r =
        RunHost({"imprimir", db, biblioteca, "ex_imprime_boletos_nota_saida_banco_do_brasil",
                 "--boletos", "1022", "1021", "--primeiro-numero", "5000", "--texto", texto});
    ASSERT_EQ(r.code, 0) << biblioteca << ": " << r.err.toStdString();
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray paginas = f.readAll();
    // The form shows the number with a thousands point at the end of a line, so 5000 is searched
    // for as " 5.000" followed by a line break. The test requires both numbers on the pages but
    // does not fix which title takes which.
    EXPECT_TRUE(paginas.contains(" 5.000\n") && paginas.contains(" 5.001\n")) << biblioteca;
  }
  // Sorting by the joined number and status puts 5000 before 5001 whichever title holds it. Two
  // rows, both with status I, also show that the second pass added no further numbers.
  Result r = RunHost({"sql", db,
                      "select NUMERO_TITULO_BANCO || SITUACAO AS N from KAPRO_FIN.TITULO_RECEBER "
                      "where SEQUENCIAL_TITULO_RECEBER in (1021, 1022) order by 1"});
  EXPECT_EQ(r.out, "N\n5000I\n5001I\n");
  // Title 1023 asks for 5001, which one of the two titles above holds. The number was given
  // through the Banco do Brasil export and is refused through the Bradesco one, so the rule does
  // not depend on the layout used.
  r = RunHost({"imprimir", db, "Vendrix", "ex_imprime_boletos_nota_saida_bradesco", "--boletos",
               "1023", "--primeiro-numero", "5001", "--texto", texto});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("O número de boleto 5001 já foi dado a outro título deste banco"))
      << r.err.toStdString();
  // Leaving out the first number is an error in the command line and ends with 2, whereas a number
  // already in use is found in the data and ends with 1.
  r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_boleto_ferlux", "--boletos", "1023",
               "--texto", texto});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains("--primeiro-numero")) << r.err.toStdString();
}

// Each print option calls its export with the arguments of its kind: an export of another kind
// (or no print at all) is refused before it is called, which would crash the host.
TEST_F(HostTest, ImprimirRefusesAnExportOfAnotherKind) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("pagina.txt");
  // The cases pair an existing export with an option of the wrong kind. Two go beyond a plain
  // mismatch: Ex_Host_Abrir is exported but prints nothing, and the Cambrels service layout has
  // "nota_saida" in its name yet counts as a standalone print, so --notas must refuse it.
  const struct {
    const char* biblioteca;
    const char* exportacao;
    QStringList opcao;
    const char* recusa;
  } casos[] = {
      {"Vendrix",
       "ex_ImpressaoNotaSaidaTirolha",
       {"--avulsas", "4501"},
       "ex_ImpressaoNotaSaidaTirolha não é impressão de nota avulsa"},
      {"Vendrix",
       "ex_impressao_nota_saida_dunaxe",
       {"--avulsas", "4501"},
       "não é impressão de nota avulsa"},
      {"Vendrix",
       "ex_impressao_nota_devolucao_dunaxe",
       {"--avulsas", "4501"},
       "não é impressão de nota avulsa"},
      {"Vendrix", "Ex_Host_Abrir", {"--avulsas", "4501"}, "não é impressão de nota avulsa"},
      {"Vendrix",
       "ex_impressao_nota_avulsa_dunaxe",
       {"--notas", "5001"},
       "ex_impressao_nota_avulsa_dunaxe não é impressão de nota de saída"},
      {"Vendrix",
       "ex_impressao_nota_saida_avulsa_servico_Cambrels",
       {"--notas", "5001"},
       "não é impressão de nota de saída"},
      {"Vendrix",
       "ex_impressao_nota_avulsa_corvela",
       {"--devolucoes", "4001"},
       "não é impressão de nota de devolução"},
      {"Vendrix",
       "ex_impressao_nota_saida_polvane",
       {"--duplicatas", "5002"},
       "não é impressão de duplicata"},
      {"Finarel",
       "ex_imprime_boletos_nota_saida_bradesco",
       {"--duplicatas", "5002"},
       "não é impressão de duplicata"},
      {"Vendrix",
       "ex_impressao_duplicata_calvento",
       {"--boletos", "1022", "--primeiro-numero", "5000"},
       "não é impressão de boleto"},
      {"Finarel",
       "ex_impressao_duplicata_hestral",
       {"--boletos", "1022", "--primeiro-numero", "5000"},
       "não é impressão de boleto"},
  };
  for (const auto& c : casos) {
    const Result r = RunHost(QStringList{"imprimir", db, c.biblioteca, c.exportacao} + c.opcao +
                             QStringList{"--texto", texto});
    // The exit code is 2, as for a wrong command line, because the export and the option are
    // compared before any document is printed.
    EXPECT_EQ(r.code, 2) << c.exportacao << ": " << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.recusa)) << c.exportacao << ": " << r.err.toStdString();
  }
  // No case may create the output file. One check after the loop is enough, since all cases share
  // the path and nothing else in this test writes to it.
  EXPECT_FALSE(QFileInfo::exists(texto));
  // Invoice 4501 is the key of the first cases. Finding it as the demo stored it shows that the
  // refusals came before any numbering or marking.
  const char* const estado =
      "select SITUACAO || '/' || NOTA_SAIDA as S from KAPRO_MAT.NOTA_SAIDA "
      "where SEQUENCIAL_NOTA_SAIDA = 4501";
  EXPECT_EQ(RunHost({"sql", db, estado}).out, "S\nG/4567\n");
}

// Certificates and transit guides of an issued standalone invoice through the print-parameter
// form; an invoice not issued prints nothing, an export of another kind is refused.
TEST_F(HostTest, ImprimirCertificadosPrintsTheIssuedInvoice) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("certificado.txt");
  // In the demo 4501 has status G, not I, so the certificate finds no products although the
  // invoice exists.
  Result r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_certificado_sanitario_dunaxe",
                      "--certificados", "4501", "--texto", texto});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Não há produtos para imprimir!")) << r.err.toStdString();
  // The status is set directly by SQL, not by printing the invoice, so the certificates are tested
  // without depending on an invoice layout. Only the status changes between the refused run above
  // and the accepted ones below.
  ASSERT_EQ(RunHost({"sql", db,
                     "update KAPRO_MAT.NOTA_SAIDA set SITUACAO = 'I' "
                     "where SEQUENCIAL_NOTA_SAIDA = 4501"})
                .code,
            0);
  // One sanitary certificate and one transit guide stand for the two kinds of document that
  // --certificados accepts. Both must show a product of the invoice, which proves that its items
  // reached the form.
  for (const char* e :
       {"ex_impressao_certificado_sanitario_dunaxe", "ex_impressao_guia_transito_cambrel"}) {
    r = RunHost({"imprimir", db, "Vendrix", e, "--certificados", "4501", "--texto", texto});
    ASSERT_EQ(r.code, 0) << e << ": " << r.err.toStdString();
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("LINGUICA TOSCANA")) << e;
  }
  // Under --certificados an export of another kind ends with 1, not with the 2 that the other
  // print options give in the preceding test.
  r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_nota_avulsa_dunaxe", "--certificados",
               "4501", "--texto", texto});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("não é impressão de certificado sanitário nem de guia de trânsito"))
      << r.err.toStdString();
}

// Duplicatas of a billed invoice: the text-file layout's printer text, its title marked
// printed; an RDprint layout's page per title.
TEST_F(HostTest, ImprimirDuplicatasWritesTheFormsAndMarksTheTitles) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("duplicatas.txt");
  Result r = RunHost({"imprimir", db, "Finarel", "ex_impressao_duplicata_sulmaro", "--duplicatas",
                      "5002", "--texto", texto});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile f(texto);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray arquivo = f.readAll();
  // ESC SI switches an ESC/P printer to condensed type, so this layout's own printer codes must
  // arrive in the file unchanged and ahead of the first line.
  EXPECT_TRUE(arquivo.startsWith("\x1B\x0F\r\n")) << arquivo.left(20).toStdString();
  // The amount is spelled out in words on the duplicata: 858 reais.
  EXPECT_TRUE(arquivo.contains("OITOCENTOS E CINQUENTA E OITO REAIS"));
  // 500201 is the first title of invoice 5002. The printed mark goes to the title's own duplicata
  // status, apart from the SITUACAO column the boleto test reads.
  r = RunHost({"sql", db,
               "select SITUACAO_DUPLICATA AS S from KAPRO_FIN.TITULO_RECEBER "
               "where SEQUENCIAL_TITULO_RECEBER = 500201"});
  EXPECT_EQ(r.out, "S\nI\n");
  r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_duplicata_calvento", "--duplicatas", "5001",
               "--texto", texto});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // The file is still open from the first print, and QFile refuses to open an open file. Closing
  // it also makes the next read start at the beginning of the new content.
  f.close();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The form feed stands between pages and not after the last one, so five pages give four of
  // them.
  EXPECT_EQ(f.readAll().count("\f\n"), 4) << "five pages, one a title";
}

// The demo boletos of banks 001, 237, 341, 756 and 104 into one PDF: per title the code and the
// digitable line; the PDF's text shows them and a bar-code reader gets the same 44 digits back
// from each page rendered at 300 dpi, and the stored PIX text from the Itaú boleto's QR code.
TEST_F(HostTest, BoletoWritesTheDemoTitlesIntoOnePdfWhoseBarCodesScan) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString pdf = dir.filePath("boletos.pdf");
  const QStringList titulos = {"3101", "3102", "3103", "3104", "3105"};
  Result r = RunHost(QStringList{"boleto", db} + titulos + QStringList{"--pdf", pdf});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList linhas = r.out.split('\n', Qt::SkipEmptyParts);
  // Seven lines: the heading, one for each of the five titles, and the line naming the saved file.
  // The count is asserted because the loop below reads the rows by position.
  ASSERT_EQ(linhas.size(), 7);
  EXPECT_EQ(linhas.first(), QString::fromUtf8("#título\tcódigo de barras\tlinha digitável"));
  EXPECT_EQ(linhas.last(), "gravado " + pdf);
  const QString texto = Ferramenta("pdftotext", {"-layout", pdf, "-"});
  for (int i = 0; i < titulos.size(); ++i) {
    const QStringList campos = linhas[i + 1].split('\t');
    ASSERT_EQ(campos.size(), 3) << linhas[i + 1].toStdString();
    EXPECT_EQ(campos[0], titulos[i]);
    EXPECT_EQ(campos[1].size(), 44);
    EXPECT_TRUE(texto.contains(campos[2])) << campos[2].toStdString();
    const QString png = dir.filePath(QString("pagina%1").arg(i + 1));
    // Page i + 1 is rendered alone, so a code found in the picture belongs to title i and the
    // pages must follow the order of the command line. With -singlefile the tool adds only ".png"
    // to the given name, which is why the name has no extension here and gets one for the reader.
    Ferramenta("pdftoppm", {"-r", "300", "-gray", "-png", "-f", QString::number(i + 1), "-l",
                            QString::number(i + 1), "-singlefile", pdf, png});
    const QStringList lidos =
        Ferramenta("zbarimg", {"--quiet", "--raw", png + ".png"}).split('\n', Qt::SkipEmptyParts);
    // The reader prints one line per code it finds. The comparison is with a whole line, so a page
    // that also carries a QR code passes, but a bar code read with missing or extra digits does
    // not.
    EXPECT_TRUE(lidos.contains(campos[1])) << titulos[i].toStdString();
    if (titulos[i] == "3103") {
      EXPECT_EQ(lidos.count(lidos.first()), 2);  // payer's receipt and ficha de compensação
      EXPECT_TRUE(lidos.first().startsWith("00020101021226590014br.gov.bcb.pix"))
          << lidos.first().toStdString();
    }
  }
  // The figure after the hyphen is the bank code's modulo 11 digit with weights 2, 3, 4 from the
  // right. For 237 the sum is 7*2 + 3*3 + 2*4 = 31, the remainder 9, and 11 - 9 gives 2; a result
  // of 10 or 11 is printed as 0, as for 104 and 756.
  for (const char* fixo :
       // The instruction lines are the issuing run's: none without the account's observation.
       {"001-9", "237-2", "341-7", "756-0", "104-0", "SAC CAIXA", "CPF: 123.456.789-09",
        "Local de Pagamento (Pagável preferencialmente em qualquer Agência SICOOB)"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(fixo))) << fixo;

  // One picture per boleto in the folder.
  r = RunHost({"boleto", db, "3104", "3105", "--png", dir.path()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList comImagem = r.out.split('\n', Qt::SkipEmptyParts);
  // With --png there is no closing "gravado" line: the heading and two titles make three lines,
  // and each row names its own picture in a fourth column.
  ASSERT_EQ(comImagem.size(), 3) << r.out.toStdString();
  EXPECT_EQ(comImagem.first(),
            QString::fromUtf8("#título\tcódigo de barras\tlinha digitável\timagem"));
  for (const QString& linha : comImagem.mid(1)) {
    const QStringList campos = linha.split('\t');
    ASSERT_EQ(campos.size(), 4);
    EXPECT_TRUE(campos[3].startsWith(dir.path() + "/Tit"));
    EXPECT_TRUE(Ferramenta("zbarimg", {"--quiet", "--raw", campos[3]}).contains(campos[1]));
  }
  // A title that does not exist writes nothing.
  const QString outro = dir.filePath("outro.pdf");
  // Title 3101 can be printed and is listed first, yet the missing 99999 must stop the whole run:
  // no PDF with only part of the requested boletos may appear.
  r = RunHost({"boleto", db, "3101", "99999", "--pdf", outro});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Título a receber não encontrado: 99999")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(outro));
  // Without --pdf or --png there is nowhere to write the boletos, which counts as a wrong command
  // line (2) and not as a problem with the title (1).
  EXPECT_EQ(RunHost({"boleto", db, "3101"}).code, 2);
}

// A title that exists but lacks what its boleto is made of is named with what it lacks.
TEST_F(HostTest, BoletoNamesWhatAStoredTitleLacks) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  // The two updates produce gaps that the cases below need: title 5205 gets a bank but still no
  // account, and 3102 points to account 3999, which does not exist. Title 5204 needs no update
  // because the demo stores it with neither.
  for (const char* sql : {"UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 237 WHERE "
                          "SEQUENCIAL_TITULO_RECEBER = 5205",
                          "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = 3999 "
                          "WHERE SEQUENCIAL_TITULO_RECEBER = 3102"})
    ASSERT_EQ(RunHost({"sql", db, sql}).code, 0) << sql;
  const struct {
    const char* titulo;
    const char* mensagem;
  } casos[] = {
      {"5204", "O título a receber 5204 (4920/1) não tem banco nem conta corrente de cobrança."},
      {"5205", "O título a receber 5205 (4921/1) do banco 237 não tem conta corrente de cobrança."},
      {"3102",
       "A conta corrente de cobrança 3999 do título a receber 3102 (3102/01) não foi encontrada."},
      {"99999", "Título a receber não encontrado: 99999"},
  };
  const QString pdf = dir.filePath("nada.pdf");
  for (const auto& caso : casos) {
    // Each run lists the printable 3101 first, so the absent PDF shows that one incomplete title
    // holds back the others too.
    const Result r = RunHost({"boleto", db, "3101", caso.titulo, "--pdf", pdf});
    EXPECT_EQ(r.code, 1) << caso.titulo;
    // Including the program's prefix in the comparison pins the start of the message, so it cannot
    // pass as the tail of a longer, different error.
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("erp-host: ") + QString::fromUtf8(caso.mensagem)))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf)) << caso.titulo;
  }
}

// The boleto output and issuing are compiled into the libraries, not into the host.
TEST(HostProgram, HoldsNoBoletoOutputOrIssuingCode) {
  QProcess nm;
  // The -C option turns the symbols back into readable C++ names, and --defined-only leaves out
  // those the program merely refers to. Calling into a library is therefore allowed; only code
  // compiled into the host itself is found.
  nm.start("nm", {"-C", "--defined-only", KAPRO_HOST_EXE});
  ASSERT_TRUE(nm.waitForFinished(60000));
  ASSERT_EQ(nm.exitCode(), 0);
  const QString simbolos = QString::fromUtf8(nm.readAllStandardOutput());
  // This must hold for the absence checks below to mean anything: a program stripped of its
  // symbols would give an empty list and pass them without having been examined.
  EXPECT_TRUE(simbolos.contains("kapro::host::Run")) << "the host keeps its symbols";
  for (const char* nome : {"kapro::PdfBoletos::", "kapro::TF_eDocImpressaoBoleto::"})
    EXPECT_FALSE(simbolos.contains(nome)) << nome;
}

// The 44-digit bar code a digitable line stands for, and whether its general check digit
// (modulo 11 over the other 43 digits, weights 2 to 9) is right.
QString CodigoDaLinha(QString linha) {
  // Without spaces and points the line has 47 digits: three fields of 10, 11 and 11 that each end
  // in their own check digit, the general digit at index 32, and 14 digits of due factor and
  // value. The three field digits are dropped. For 10491.23456 67000.000009 00000.000208 3
  // 18430000123405 the parts are 1049, 3, 18430000123405, 12345, 6700000000 and 0000000020, which
  // make 44 digits.
  linha.remove(' ').remove('.');
  if (linha.size() != 47) return {};
  return linha.mid(0, 4) + linha.mid(32, 1) + linha.mid(33, 14) + linha.mid(4, 5) +
         linha.mid(10, 10) + linha.mid(21, 10);
}

// Recomputes the digit independently of the program under test, so an error there is not repeated
// here. The bar code of title 11013, 1049 3 18430000123405 12345 6700000000 0000000020, gives a
// weighted sum of 437; the remainder by 11 is 8, and 11 - 8 is the 3 in fifth place.
bool DigitoGeralCerto(const QString& codigo) {
  const QString sem = codigo.left(4) + codigo.mid(5);
  int soma = 0, peso = 2;
  // The weights start at 2 on the rightmost digit and return to 2 after 9, so the walk has to go
  // from right to left.
  for (int i = sem.size() - 1; i >= 0; --i) {
    soma += sem[i].digitValue() * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  // The subtraction gives 1 to 11. As 10 and 11 do not fit one digit they become 1, so the general
  // digit of a valid code is never 0.
  const int resto = 11 - soma % 11;
  const int dv = resto == 0 || resto == 10 || resto == 11 ? 1 : resto;
  return codigo[4].digitValue() == dv;
}

// The first run issues six titles, and its rows serve twice: their digitable lines are checked
// against the scanned PDF, and the rows themselves are what the second run must repeat. The count
// in the boleto table ties the two together, since the reprint relies on what was stored.
TEST_F(HostTest, EmitirBoletosIssuesStoresAndReprintsTheDemoTitles) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString pdf = dir.filePath("emitidos.pdf");
  const QStringList titulos = {"9101", "9102", "9103", "9104", "9105", "9106"};
  Result r =
      RunHost(QStringList{"emitir-boletos", db} + titulos + QStringList{"--pdf", pdf, "--email"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();  // 9106, below its species' minimum, too
  const QStringList linhas = r.out.split('\n', Qt::SkipEmptyParts);
  // Nine lines: the heading, six titles, the saved file and the summary. The fixed positions 7 and
  // 8 below depend on this count.
  ASSERT_EQ(linhas.size(), 9) << r.out.toStdString();
  EXPECT_EQ(linhas[0],
            QString::fromUtf8("#título\tnúmero\tnosso número\tlinha digitável\tsituação\tmotivo"));
  EXPECT_EQ(linhas[7], "gravado " + pdf);
  EXPECT_EQ(linhas[8], QString::fromUtf8(
                           "6 boleto(s) gerado(s), 0 reaproveitado(s), 0 título(s) recusado(s)."));
  // An account still under approval only causes a warning on the error stream; the titles are
  // issued all the same and the exit code stays 0.
  EXPECT_TRUE(r.err.contains(QString::fromUtf8("ATENÇÃO! Conta Corrente em Homologação!")));
  for (int i = 0; i < 6; ++i) {
    const QStringList campos = linhas[i + 1].split('\t');
    // The split keeps empty fields, so a row with nothing in its last column, the reason, still
    // has six.
    ASSERT_EQ(campos.size(), 6) << linhas[i + 1].toStdString();
    EXPECT_EQ(campos[0], titulos[i]);
    EXPECT_EQ(campos[4], "emitido");
    // This command prints the digitable line but not the bar code, so the 44 digits are rebuilt
    // from the line. They are then compared with what the reader finds on the page, which proves
    // that line and bars say the same.
    const QString codigo = CodigoDaLinha(campos[3]);
    EXPECT_TRUE(DigitoGeralCerto(codigo)) << campos[3].toStdString();
    const QString png = dir.filePath(QString("emitido%1").arg(i + 1));
    Ferramenta("pdftoppm", {"-r", "300", "-gray", "-png", "-f", QString::number(i + 1), "-l",
                            QString::number(i + 1), "-singlefile", pdf, png});
    EXPECT_TRUE(Ferramenta("zbarimg", {"--quiet", "--raw", png + ".png"}).contains(codigo))
        << titulos[i].toStdString();
  }
  // The sql output starts with a heading, so the last line is the count itself. Six rows for six
  // titles mean that each run of a title stored one boleto and none was stored twice.
  EXPECT_EQ(RunHost({"sql", db,
                     "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                     "WHERE SEQUENCIAL_TITULO_RECEBER BETWEEN 9101 AND 9106"})
                .out.split('\n', Qt::SkipEmptyParts)
                .last(),
            "6");
  // A second run reprints the stored boletos with the same numbers and lines.
  r = RunHost({"emitir-boletos", db, "9101", "9102"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList de_novo = r.out.split('\n', Qt::SkipEmptyParts);
  // Row 0 is the heading, so rows 1 and 2 are titles 9101 and 9102, in the same places as in the
  // first run. The old row is copied before the replacement because replace changes the string it
  // is called on. Apart from the status word the rows must match exactly, including the bank
  // number and the digitable line.
  for (int i = 1; i < 3; ++i)
    EXPECT_EQ(de_novo[i], QString(linhas[i]).replace("emitido", "reaproveitado"));
}

}  // namespace
}  // namespace host_teste
}  // namespace kapro::host
