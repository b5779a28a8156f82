#include <gtest/gtest.h>

#include <filesystem>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "platform/db/sql_lexer.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/recording_dialogs.h"
#include "prints/standalone/layouts.h"
#include "tests/database/parametros_vendas.h"
#include "tests/prints/base_devolucoes.h"

namespace kapro::teste {
namespace {

using namespace prints::avulsa;

// The standalone-invoice list form: its print dialog answered from the test.
class ListaAvulsas : public FormNotaAvulsa {
 public:
  bool confirma = true;
  int dialogos = 0;
  bool ExecutaPrintDialog() override {
    ++dialogos;
    return confirma;
  }
  double IdPropriedade() const override { return propriedade; }
  double propriedade = 0;
};

// The demo standalone invoices of database/demo/demo_notas_avulsas.sql over the base demo and
// the return prints' customers, carriers and products, and the Dunaxe plants' invoices.
class Avulsas : public BaseDevolucoes {
 protected:
  Avulsas() {
    for (const char* arquivo : {"database/demo/demo.sql", "database/demo/demo_notas_avulsas.sql",
                                "tests/prints/avulsas_plantas.sql"}) {
      const std::string sql = ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / arquivo);
      for (const std::string& comando : db::SplitStatements(sql)) conn->ExecSQL(comando);
    }
  }
  std::string Nota(int id) {
    return Sql(
        "SELECT SITUACAO || '/' || NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA "
        "WHERE SEQUENCIAL_NOTA_SAIDA = " +
        std::to_string(id));
  }
  std::string Titulos(int id) {
    return Sql(
        "SELECT MIN(T.NUMERO_TITULO) || ' ' || MAX(T.NUMERO_TITULO) "
        "FROM KAPRO_FIN.TITULO_RECEBER T JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
        "ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
        "WHERE R.SEQUENCIAL_NOTA_SAIDA = " +
        std::to_string(id));
  }
  std::string Sequencia(int empresa) {
    return Sql("SELECT SEQUENCIA_NOTA FROM KAPRO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = " +
               std::to_string(empresa));
  }
  ListaAvulsas avulsas;
};

std::filesystem::path GoldenAvulsa(const std::string& nome) {
  return Golden("avulsa/" + nome);
}

// Each layout's page for the demo invoice's first print, against the page written from its
// position table.
struct Pagina {
  const char* golden;
  Rotina rotina;
};

class PaginasAvulsas : public Avulsas, public ::testing::WithParamInterface<Pagina> {};

TEST_P(PaginasAvulsas, GoldenPage) {
  Escolhe({4501});
  GetParam().rotina(*conn, &avulsas, *rd);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenAvulsa(GetParam().golden)));
}

const Pagina kPaginas[] = {
    Pagina{"dunaxe_4501.txt", ImprimeNotaAvulsaDunaxe},
    Pagina{"dunaxe_sarpio_4501.txt", ImprimeNotaAvulsaDunaxeSarpio},
    Pagina{"dunaxe_quelba_4501.txt", ImprimeNotaAvulsaDunaxeQuelba},
    Pagina{"dunaxe_continuo_4501.txt", ImprimeNotaAvulsaDunaxeContinuo},
    Pagina{"dunaxe_lenfar_4501.txt", ImprimeNotaAvulsaDunaxeLenfar},
    Pagina{"dunaxe_morvel_4501.txt", ImprimeNotaAvulsaDunaxeMorvel},
    Pagina{"tirolha_4501.txt", ImprimeNotaAvulsaTirolha},
    Pagina{"zentra_4501.txt", ImprimeNotaAvulsaZentra},
    Pagina{"nuvaro_4501.txt", ImprimeNotaAvulsaNuvaro},
    Pagina{"polvane_4501.txt", ImprimeNotaAvulsaPolvane},
    Pagina{"polvane_norte_4501.txt", ImprimeNotaAvulsaPolvaneNorte},
    Pagina{"cambrel_gotrino_4501.txt", ImprimeNotaAvulsaCambrelGotrino},
    Pagina{"sulmaro_4501.txt", ImprimeNotaAvulsaSulmaro},
    Pagina{"hestral_4501.txt", ImprimeNotaAvulsaHestral},
    Pagina{"hestral_novo_4501.txt", ImprimeNotaAvulsaHestralNovo},
    Pagina{"corvela_4501.txt", ImprimeNotaAvulsaCorvela},
    Pagina{"corvela_quimica_4501.txt", ImprimeNotaAvulsaCorvelaQuimica},
    Pagina{"corvela_cp_4501.txt", ImprimeNotaAvulsaCorvelaCP},
    Pagina{"olmadi_4501.txt", ImprimeNotaAvulsaOlmadi},
    Pagina{"pessel_4501.txt", ImprimeNotaAvulsaPessel},
    Pagina{"ombrel_4501.txt", ImprimeNotaAvulsaOmbrel},
    Pagina{"brasquel_4501.txt", ImprimeNotaAvulsaBrasquel},
    Pagina{"ferlux_4501.txt", ImprimeNotaAvulsaFerlux},
    Pagina{"calvento_4501.txt", ImprimeNotaAvulsaCalvento},
    Pagina{"ulmeno_4501.txt", ImprimeNotaAvulsaUlmeno},
    Pagina{"grendo_4501.txt", ImprimeNotaAvulsaGrendo},
    Pagina{"gelvaro_4501.txt", ImprimeNotaAvulsaGelvaro},
    Pagina{"pranol_4501.txt", ImprimeNotaAvulsaPranol},
    Pagina{"dabrel_4501.txt", ImprimeNotaAvulsaDabrel},
};

INSTANTIATE_TEST_SUITE_P(Layouts, PaginasAvulsas, ::testing::ValuesIn(kPaginas));

// A recipient document stored formatted prints in its mask from its digits, eleven of them in the
// CPF one whatever the customer's kind (billed by the entity, the customer stays a J); Hestral's
// forms print it as stored. Before, the masks were laid over the separators ("98..76.5.4-32.0").
TEST_F(Avulsas, FormattedDocumentsPrintInTheirMask) {
  const struct {
    const char* calculo;
    const char* tipo;
    const char* cgc;
    const char* impresso;
  } casos[] = {
      {"METODO_A", "J", "98.765.432/0001-98", "98.765.432/0001-98"},
      {"METODO_A", "F", "123.456.789-01", "123.456.789-01"},
      {"METODO_C", "J", "123.456.789-01", "123.456.789-01"},
  };
  for (const auto& c : casos) {
    conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = :C",
                  {Variant(std::string(c.calculo))});
    conn->ExecSQL(
        "UPDATE KAPRO_FIN.CLIENTE SET TIPO_PESSOA = :T, CGC = :D WHERE CODIGO_CLIENTE = 4501",
        {Variant(std::string(c.tipo)), Variant(std::string(c.cgc))});
    if (std::string(c.calculo) == "METODO_C")
      conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET CPF_CNPJ = :D WHERE ID_ENTIDADE = 4501",
                    {Variant(std::string(c.cgc))});
    for (const Pagina& p : kPaginas) {
      Escolhe({4501});
      p.rotina(*conn, &avulsas, *rd);
      EXPECT_NE(Impresso().find(c.impresso), std::string::npos)
          << p.golden << " " << c.calculo << " " << c.cgc << "\n"
          << Impresso();
    }
    rd->PortaComunicacao = (pasta / "nota.prn").string();
    Escolhe({4501});
    ImprimeNotaAvulsaFilcor(*conn, nullptr, *rd);
    EXPECT_NE(ReadFileBytes(pasta / "nota.prn").find(c.impresso), std::string::npos)
        << "filcor " << c.calculo << " " << c.cgc;
  }
}

// A first print marks the invoice, renumbers its titles with the form number and moves the
// company's last number forward; a reprint prints the same page and writes nothing.
TEST_F(Avulsas, FirstPrintWritesBackAndReprintWritesNothing) {
  Escolhe({4501});
  ImprimeNotaAvulsaDunaxe(*conn, nullptr, *rd);
  EXPECT_EQ(Nota(4501), "I/4567");
  EXPECT_EQ(Titulos(4501), "4567-1 4567-2");
  EXPECT_EQ(Sequencia(1), "4567");
  const std::string primeira = Impresso();
  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 9000");
  Escolhe({4501});
  ImprimeNotaAvulsaDunaxe(*conn, nullptr, *rd);
  EXPECT_EQ(Sequencia(1), "9000");
  EXPECT_EQ(Titulos(4501), "4567-1 4567-2");
  // Only the titles' numbers in the stub differ from the first print.
  EXPECT_EQ(print::Linhas(Impresso()).size(), print::Linhas(primeira).size());
}

// The sequence only moves forward: a first print of an older number leaves it.
TEST_F(Avulsas, SequenceMovesForwardOnly) {
  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 9000");
  Escolhe({4501});
  ImprimeNotaAvulsaDunaxeSarpio(*conn, nullptr, *rd);
  EXPECT_EQ(Nota(4501), "I/4567");
  EXPECT_EQ(Sequencia(1), "9000");
}

// A cancelled printer set-up prints nothing and writes nothing; so does an invoice that is not a
// standalone one, or an empty list.
TEST_F(Avulsas, CancelledSetupAndNothingToPrint) {
  servicos->setupAnswers.push_back(std::nullopt);
  Escolhe({4501});
  EXPECT_THROW(ImprimeNotaAvulsaDunaxe(*conn, nullptr, *rd), EAbort);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_FALSE(rd->Aberto());
  EXPECT_EQ(Nota(4501), "G/4567");
  EXPECT_EQ(Titulos(4501), "123-1 123-2");
  for (auto lista : {std::initializer_list<int>{4504}, std::initializer_list<int>{}}) {
    Escolhe(lista);
    ImprimeNotaAvulsaDunaxe(*conn, nullptr, *rd);
    EXPECT_TRUE(servicos->printed.empty());
    EXPECT_FALSE(rd->Aberto());
  }
  EXPECT_EQ(Nota(4504), "N/4570");
}

// The highest company of the list chooses the plant's form, which prints the whole list; the
// Dunaxe routine then ends with the silent abort.
TEST_F(Avulsas, DunaxeHandsCompaniesFourAndFiveToThePlants) {
  Escolhe({4501, 4502});
  EXPECT_THROW(ImprimeNotaAvulsaDunaxe(*conn, nullptr, *rd), EAbort);
  ASSERT_EQ(servicos->printed.size(), 1u);
  ASSERT_EQ(servicos->printed.back().document.pages.size(), 2u);
  EXPECT_EQ(print::Linhas(Impresso())[2].substr(86, 2), "XX");  // Sarpio's exit box
  EXPECT_EQ(Nota(4501), "I/4567");
  EXPECT_EQ(Nota(4502), "I/880");
  Escolhe({4503});
  EXPECT_THROW(ImprimeNotaAvulsaDunaxe(*conn, nullptr, *rd), EAbort);
  EXPECT_EQ(print::Linhas(Impresso())[1].substr(84, 2), "XX");  // Quelba's
}

// A body of more than 20 lines stops the run: the invoices before it print and stay marked, the
// refused one is neither printed nor marked.
TEST_F(Avulsas, SinglePageLimitStopsTheRun) {
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.Answer(ui::ModalResult::Ok);
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, ORIGEM, SITUACAO, TIPO_FRETE, FRETE) "
      "VALUES (4510, 1, '4600', 4501, 4501, 'M', 'G', 'C', 10)");
  for (int i = 0; i < 20; ++i)
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
        "SEQUENCIAL_NOTA_SAIDA, TIPO, DESCRICAO, VALOR_TOTAL) VALUES (:I, 4510, 'P', 'ITEM', 1)",
        {Variant(4600 + i)});
  Escolhe({4501, 4510});
  EXPECT_THROW(ImprimeNotaAvulsaDunaxe(*conn, nullptr, *rd), EAbort);
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text, "A nota possui mais itens que o permitido!");
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(servicos->printed.back().document.pages.size(), 1u);
  EXPECT_EQ(Nota(4501), "I/4567");
  EXPECT_EQ(Nota(4510), "G/4600");
  // Twenty item lines without the CIF sentence fit.
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET TIPO_FRETE = 'F' WHERE SEQUENCIAL_NOTA_SAIDA = 4510");
  Escolhe({4510});
  ImprimeNotaAvulsaDunaxe(*conn, nullptr, *rd);
  EXPECT_EQ(Nota(4510), "I/4600");
}

// The ESC/P stream of the head office's form: reset, 8 lines per inch, the page length, the
// default 20 cpi pitch, the condensed 12 cpi form number.
TEST_F(Avulsas, EscPStream) {
  Escolhe({4501});
  ImprimeNotaAvulsaDunaxe(*conn, nullptr, *rd);
  const std::string esc = "\x1B";
  const std::string stream = servicos->printed.back().EscP();
  const std::string inicio = esc + "@" + esc + "0" + esc + "C" + "\x56";
  EXPECT_EQ(stream.substr(0, inicio.size()), inicio);
  EXPECT_NE(stream.find("004567"), std::string::npos);
  EXPECT_NE(stream.find("MIL DUZENTOS E CINQUENTA REAIS E CINQUENTA CENTAVOS"), std::string::npos);
}

// The continuous form holds 25 product-area lines a page: a 26th closes the page with the
// subtotal and asterisks in the total boxes, and the next page repeats the header, brings the
// subtotal forward on line 28 and prints the 26th line below it, then the totals.
TEST_F(Avulsas, ContinuousFormCarriesTheSubtotalToTheNextPage) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, ORIGEM, SITUACAO, TIPO_FRETE, VALOR_TOTAL) "
      "VALUES (4510, 1, '4600', 4501, 4501, 'M', 'G', 'F', 26)");
  auto itens = [&](int de, int ate) {
    for (int i = de; i <= ate; ++i)
      conn->ExecSQL(
          "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
          "SEQUENCIAL_NOTA_SAIDA, TIPO, DESCRICAO, VALOR_TOTAL) VALUES (:I, 4510, 'P', :D, 1)",
          {Variant(4600 + i), Variant("ITEM " + std::to_string(i))});
  };
  auto paginas = [&] {
    Escolhe({4510});
    ImprimeNotaAvulsaDunaxeContinuo(*conn, nullptr, *rd);
    std::vector<std::vector<std::string>> folhas;
    std::string texto = Impresso();
    for (size_t inicio = 0;;) {
      const size_t fim = texto.find("\f\n", inicio);
      folhas.push_back(print::Linhas(texto.substr(inicio, fim - inicio)));
      if (fim == std::string::npos) break;
      inicio = fim + 2;
    }
    return folhas;
  };
  itens(1, 25);
  auto folhas = paginas();
  ASSERT_EQ(folhas.size(), 1u);
  EXPECT_EQ(folhas[0][51].substr(13, 7), "ITEM 25");
  EXPECT_EQ(folhas[0][56].substr(144), "0,00");  // the totals, no asterisks

  itens(26, 26);
  folhas = paginas();
  ASSERT_EQ(folhas.size(), 2u);
  EXPECT_EQ(folhas[0][52].substr(9), "A TRANSPORTAR....           25,00");
  EXPECT_EQ(folhas[0][56].substr(18, 8), "********");
  EXPECT_EQ(folhas[0][66].substr(150), "********");
  for (const auto& folha : folhas) EXPECT_EQ(folha[3].substr(148), "004600");
  EXPECT_EQ(folhas[1][27].substr(9), "DE TRANSPORTE....           25,00");
  EXPECT_EQ(folhas[1][28].substr(13, 7), "ITEM 26");
  EXPECT_EQ(folhas[1][58].substr(144), "26,00");
  EXPECT_EQ(Nota(4510), "I/4600");
}

// Tirolha's sheet holds 13 rows: 12 items and a remark print, 13 items and a remark are
// refused with the message and write nothing.
TEST_F(Avulsas, TirolhaHoldsThirteenRows) {
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.Answer(ui::ModalResult::Ok);
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, ORIGEM, SITUACAO, TIPO_FRETE, "
      "OBSERVACOES_CORPO) VALUES (4510, 1, '4600', 4501, 4501, 'M', 'G', 'F', 'OBS')");
  for (int i = 1; i <= 13; ++i) {
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
        "SEQUENCIAL_NOTA_SAIDA, TIPO, DESCRICAO, VALOR_TOTAL) VALUES (:I, 4510, 'P', 'ITEM', 1)",
        {Variant(4600 + i)});
    if (i < 12) continue;
    conn->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE SEQUENCIAL_NOTA_SAIDA = 4510");
    Escolhe({4510});
    if (i == 12) {
      ImprimeNotaAvulsaTirolha(*conn, nullptr, *rd);
      EXPECT_EQ(print::Linhas(Impresso())[33].substr(8), "OBS");  // line 34, below the 12 items
      EXPECT_EQ(Nota(4510), "I/4600");
      EXPECT_TRUE(dialogos.Messages().empty());
    } else {
      EXPECT_THROW(ImprimeNotaAvulsaTirolha(*conn, nullptr, *rd), EAbort);
      ASSERT_EQ(dialogos.Messages().size(), 1u);
      EXPECT_EQ(dialogos.Messages()[0].text, "A nota possui mais itens que o permitido!");
      EXPECT_EQ(Nota(4510), "G/4600");
    }
  }
}

// The pages of the last job, each as its lines.
std::vector<std::vector<std::string>> Paginas(const std::string& texto) {
  std::vector<std::vector<std::string>> paginas;
  for (size_t inicio = 0;;) {
    const size_t fim = texto.find("\f\n", inicio);
    paginas.push_back(print::Linhas(texto.substr(inicio, fim - inicio)));
    if (fim == std::string::npos) break;
    inicio = fim + 2;
  }
  return paginas;
}

// Zentra: ten goods lines a sheet, the services in their own block from line 52 with the income
// tax line of each taxed service; a sheet that continues carries each block's amount.
class Zentra : public Avulsas {
 protected:
  Zentra() {
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, ORIGEM, SITUACAO, TIPO_FRETE) "
        "VALUES (4510, 1, '4600', 4501, 4501, 'M', 'G', 'F')");
  }
  void Item(int id, const char* tipo, double valor, double irrf = 0) {
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
        "SEQUENCIAL_NOTA_SAIDA, TIPO, DESCRICAO, QUANTIDADE, VALOR_TOTAL, IRRF) "
        "VALUES (:I, 4510, :T, :D, 1, :V, :R)",
        {Variant(id), Variant(std::string(tipo)),
         Variant(std::string(tipo) + " " + std::to_string(id)), Variant(valor), Variant(irrf)});
  }
  std::vector<std::vector<std::string>> Folhas() {
    Escolhe({4510});
    ImprimeNotaAvulsaZentra(*conn, &avulsas, *rd);
    return Paginas(Impresso());
  }
};

TEST_F(Zentra, GoodsAndServicesOnOneSheet) {
  for (int i = 1; i <= 3; ++i) Item(i, "P", 10);
  Item(11, "S", 1000, 1);
  Item(12, "S", 1000, 1);
  const auto folhas = Folhas();
  ASSERT_EQ(folhas.size(), 1u);
  EXPECT_EQ(folhas[0][31].substr(15, 3), "P 3");  // line 32
  EXPECT_EQ(folhas[0][51].substr(19, 4), "S 11");
  EXPECT_EQ(folhas[0][52].substr(7), "Imposto de Renda Retido na Fonte 1% : 10,00");
  EXPECT_EQ(folhas[0][53].substr(19, 4), "S 12");
  EXPECT_EQ(folhas[0][54].substr(7), "Imposto de Renda Retido na Fonte 1% : 20,00");
  EXPECT_EQ(folhas[0][61].substr(143), "  2.000,00");  // the services' total
  EXPECT_EQ(Nota(4510), "I/4600");
}

TEST_F(Zentra, TwelveGoodsTakeTwoSheets) {
  for (int i = 1; i <= 12; ++i) Item(i, "P", 10);
  const auto folhas = Folhas();
  ASSERT_EQ(folhas.size(), 2u);
  EXPECT_EQ(folhas[0][38].substr(15, 4), "P 10");  // line 39
  EXPECT_EQ(folhas[0][39].substr(27), "A TRANSPORTAR....    100,00");
  EXPECT_EQ(folhas[0][46].substr(1, 10), "**********");
  EXPECT_EQ(folhas[0][68].substr(70), "004600");
  EXPECT_EQ(folhas[0][65], "");  // no totals on a sheet that continues
  EXPECT_EQ(folhas[1][18].substr(113), "14:30:05");
  EXPECT_EQ(folhas[1][25].substr(7), "DE TRANSPORTE ..... 100,00");
  EXPECT_EQ(folhas[1][26].substr(15, 4), "P 11");
  EXPECT_EQ(folhas[1][27].substr(15, 4), "P 12");
  EXPECT_EQ(folhas[1][65].substr(140), "0,00");
}

// One goods row and thirteen services: the goods row does not wait for ever.
TEST_F(Zentra, ALastGoodsRowBeforeManyServicesStillPrints) {
  Item(1, "P", 10);
  for (int i = 11; i <= 23; ++i) Item(i, "S", 1);
  const auto folhas = Folhas();
  ASSERT_EQ(folhas.size(), 3u);
  EXPECT_EQ(folhas[0][29].substr(15, 3), "P 1");
  EXPECT_EQ(folhas.back()[55].substr(143, 10), "       0,0");
}

// Nuvaro: 17 rows on the first sheet; an 18th carries the amount to the next sheet, whose first
// row follows the carried line; the remarks keep their own line breaks after the items.
TEST_F(Zentra, NuvaroCarriesTheEighteenthRowAndKeepsTheRemarksLines) {
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = :O WHERE SEQUENCIAL_NOTA_SAIDA = 4510",
      {Variant(std::string("PRIMEIRA\r\nSEGUNDA"))});
  for (int i = 1; i <= 18; ++i) Item(i, "P", 10);
  Escolhe({4510});
  ImprimeNotaAvulsaNuvaro(*conn, &avulsas, *rd);
  EXPECT_EQ(avulsas.dialogos, 1);
  const std::string texto = Impresso();
  const size_t quebra = texto.find("\f\n");
  ASSERT_NE(quebra, std::string::npos);
  const auto primeira = print::Linhas(texto.substr(0, quebra));
  const auto segunda = print::Linhas(texto.substr(quebra + 2));
  EXPECT_EQ(primeira[34].substr(13, 4), "P 17");  // line 35
  EXPECT_EQ(primeira[35].substr(27), "A TRANSPORTAR....    170,00");
  EXPECT_EQ(primeira[41].substr(11, 6), "******");
  EXPECT_EQ(primeira[62].substr(143), "004600");
  EXPECT_EQ(segunda[18].substr(9), "DE TRANSPORTE .....  170,00");
  EXPECT_EQ(segunda[19].substr(13, 4), "P 18");
  EXPECT_EQ(segunda[20], "PRIMEIRA");
  EXPECT_EQ(segunda[21], "SEGUNDA");
  EXPECT_EQ(segunda[43].substr(137), "0,00");  // the totals on the last sheet
}

// Polvane with controlled forms numbers the invoice from the company's sequence and stores the
// number; a number whose last six digits are zeros takes the next one, printed by its last six.
TEST_F(Avulsas, PolvaneNumbersFromTheCompanysSequence) {
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 0");
  Escolhe({4501});
  ImprimeNotaAvulsaPolvaneNorte(*conn, &avulsas, *rd);
  EXPECT_EQ(print::Linhas(Impresso())[1].substr(87), "001001");
  EXPECT_EQ(Nota(4501), "I/1001");
  EXPECT_EQ(Titulos(4501), "1001-1 1001-2");
  EXPECT_EQ(Sequencia(1), "1001");

  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE SEQUENCIAL_NOTA_SAIDA = 4501");
  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 999999");
  Escolhe({4501});
  ImprimeNotaAvulsaPolvane(*conn, &avulsas, *rd);
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas[2].substr(85), "000001");
  EXPECT_EQ(linhas[60].substr(85), "000001");
  EXPECT_EQ(Nota(4501), "I/1000001");
  EXPECT_EQ(Sequencia(1), "1000001");
}

// Polvane Norte holds 11 rows a sheet: a 12th goes below the carried amount on the next sheet.
TEST_F(Zentra, PolvaneNorteCarriesTheTwelfthRow) {
  for (int i = 1; i <= 12; ++i) Item(i, "P", 10);
  Escolhe({4510});
  ImprimeNotaAvulsaPolvaneNorte(*conn, &avulsas, *rd);
  const std::string texto = Impresso();
  const size_t quebra = texto.find("\f\n");
  ASSERT_NE(quebra, std::string::npos);
  const auto primeira = print::Linhas(texto.substr(0, quebra));
  const auto segunda = print::Linhas(texto.substr(quebra + 2));
  EXPECT_EQ(primeira[31].substr(6, 4), "P 11");  // line 32
  EXPECT_EQ(primeira[32].substr(27), "A TRANSPORTAR....    110,00");
  for (int coluna : {14, 30, 55, 70, 82})  // the totals boxes of line 40
    EXPECT_EQ(primeira[39].substr(coluna - 1, 6), "******");
  EXPECT_EQ(segunda[21].substr(9), "DE TRANSPORTE .....  110,00");
  EXPECT_EQ(segunda[22].substr(6, 4), "P 12");
  EXPECT_EQ(texto.find("\f\n", quebra + 2), std::string::npos);
}

// Sulmaro names the invoice's rural property, when it has one, in place of the address.
TEST_F(Avulsas, SulmaroNamesTheRuralProperty) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, DESCRICAO, BAIRRO) "
      "VALUES (4501, 'SITIO', 'FAZENDA BOA ESPERANCA', 'ZONA RURAL')");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 4501 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 4501");
  Escolhe({4501});
  ImprimeNotaAvulsaSulmaro(*conn, &avulsas, *rd);
  const std::string linha = print::Linhas(Impresso())[13];
  EXPECT_EQ(linha.substr(1, 21), "FAZENDA BOA ESPERANCA");
  EXPECT_EQ(linha.substr(51, 10), "ZONA RURAL");
}

// Hestral: the list form's rural property is the address of every invoice; with controlled
// forms a first print draws the next number (never one ending in six zeros) and writes it, with
// the state, before the pages; without the list form there is no property to read.
TEST_F(Avulsas, HestralTakesThePropertyAndNumbersBeforeThePages) {
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.Answer(ui::ModalResult::Ok);
  conn->ExecSQL(
      "INSERT INTO KAPRO_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ENDERECO, CIDADE, CEP, "
      "UF, INSCRICAO_PRODUTOR, CNPJ) VALUES (4501, 'ESTRADA DO SOL KM 4', 'JATAI', '75800000', "
      "'GO', 'P-778', '55666777000188')");
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 0");
  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 999999");
  avulsas.propriedade = 4501;
  Escolhe({4501});
  ImprimeNotaAvulsaHestral(*conn, &avulsas, *rd);
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas[2].substr(129), "000001");
  EXPECT_EQ(linhas[10].substr(100, 14), "55666777000188");
  EXPECT_EQ(linhas[12].substr(23, 19), "ESTRADA DO SOL KM 4");
  EXPECT_EQ(linhas[12].substr(80, 1), ".");  // no district
  EXPECT_EQ(linhas[14].substr(91, 16), "GO        P-778");
  EXPECT_EQ(linhas[15].substr(44, 23), "Titulo : 1000001-1  VEN");
  EXPECT_EQ(Nota(4501), "I/1000001");
  EXPECT_EQ(Sql("SELECT UF FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4501"), "GO");
  EXPECT_EQ(Titulos(4501), "1000001-1 1000001-2");
  EXPECT_EQ(Sequencia(1), "1000001");

  Escolhe({4501});
  EXPECT_THROW(ImprimeNotaAvulsaHestral(*conn, nullptr, *rd), EAbort);
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_TRUE(servicos->printed.empty());
}

// Filcor writes its own ESC/P file and sends it to the printer port as it is (a port holding a
// path is that file); the invoice is marked once the file has gone out, with its own number and
// the series "U" when forms are not controlled. A file that cannot go out marks nothing. A link
// at the port's path is replaced by the file, the file it points at left as it was.
TEST_F(Avulsas, FilcorSendsItsOwnFileAndMarksAfterIt) {
  rd->PortaComunicacao = (pasta / "dir-que-nao-existe" / "nota.prn").string();
  Escolhe({4501});
  EXPECT_THROW(ImprimeNotaAvulsaFilcor(*conn, nullptr, *rd), Exception);
  EXPECT_EQ(Nota(4501), "G/4567");

  WriteFileBytes(pasta / "alheio.txt", "ALHEIO\n");
  std::filesystem::create_symlink(pasta / "alheio.txt", pasta / "nota.prn");
  rd->PortaComunicacao = (pasta / "nota.prn").string();
  ImprimeNotaAvulsaFilcor(*conn, nullptr, *rd);
  EXPECT_EQ(ReadFileBytes(pasta / "alheio.txt"), "ALHEIO\n");
  EXPECT_FALSE(std::filesystem::is_symlink(pasta / "nota.prn"));
  EXPECT_TRUE(
      print::MatchesGolden(ReadFileBytes(pasta / "nota.prn"), GoldenAvulsa("filcor_4501.prn")));
  EXPECT_EQ(Nota(4501), "I/4567");
  EXPECT_EQ(Sql("SELECT SERIE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4501"), "U");
  EXPECT_TRUE(servicos->printed.empty());  // nothing on the text printer
}

// The ESC/P stream of Zentra's form (the other family): 8 lines per inch, a page of 100 lines,
// the form number in double width.
TEST_F(Avulsas, ZentraEscPStream) {
  Escolhe({4501});
  ImprimeNotaAvulsaZentra(*conn, &avulsas, *rd);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  const std::string esc = "\x1B";
  const std::string stream = servicos->previewed.back().EscP();
  EXPECT_EQ(stream.substr(0, 2), esc + "@");
  EXPECT_NE(stream.find(esc + "0"), std::string::npos);
  EXPECT_NE(stream.find(esc + "C" + "\x64"), std::string::npos);
  const size_t largo = stream.find(esc + "W" + std::string(1, '\x01'));
  ASSERT_NE(largo, std::string::npos);
  const size_t numero = stream.find("004567", largo);
  ASSERT_NE(numero, std::string::npos);
  EXPECT_LT(numero, stream.find(esc + "W" + std::string(1, '\0'), largo));
}

// Corvela hands a list whose highest company is 6 to the Corvela Quimica form, which holds 13
// item lines a sheet: a 14th goes below the carried amount on the next sheet.
TEST_F(Zentra, CorvelaHandsCompanySixToQuimica) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, TIPO_PESSOA) "
      "VALUES (6, 'CORVELA QUIMICA LTDA', '44555666000343', 'J')");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = 6 WHERE SEQUENCIAL_NOTA_SAIDA = 4510");
  for (int i = 1; i <= 14; ++i) Item(i, "P", 10);
  Escolhe({4510});
  EXPECT_THROW(ImprimeNotaAvulsaCorvela(*conn, &avulsas, *rd), EAbort);
  const std::string texto = Impresso();
  const size_t quebra = texto.find("\f\n");
  ASSERT_NE(quebra, std::string::npos);
  const auto primeira = print::Linhas(texto.substr(0, quebra));
  const auto segunda = print::Linhas(texto.substr(quebra + 2));
  EXPECT_EQ(primeira[3].substr(107, 2), "XX");    // Quimica's exit box
  EXPECT_EQ(primeira[31].substr(21, 4), "P 13");  // line 32
  EXPECT_EQ(primeira[32].substr(27), "A TRANSPORTAR....    130,00");
  EXPECT_EQ(segunda[19].substr(9), "DE TRANSPORTE .....  130,00");
  EXPECT_EQ(segunda[20].substr(21, 4), "P 14");
  EXPECT_EQ(Nota(4510), "I/4600");
}

// Corvela CP holds 10 item lines a sheet; the following sheet puts the district at column 90.
TEST_F(Zentra, CorvelaCPCarriesTheEleventhItem) {
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET BAIRRO = 'CENTRO' WHERE ID_ENTIDADE = 4501");
  for (int i = 1; i <= 11; ++i) Item(i, "P", 10);
  Escolhe({4510});
  ImprimeNotaAvulsaCorvelaCP(*conn, &avulsas, *rd);
  const std::string texto = Impresso();
  const size_t quebra = texto.find("\f\n");
  ASSERT_NE(quebra, std::string::npos);
  const auto primeira = print::Linhas(texto.substr(0, quebra));
  const auto segunda = print::Linhas(texto.substr(quebra + 2));
  EXPECT_EQ(primeira[18].substr(78, 6), "CENTRO");
  EXPECT_EQ(primeira[33].substr(27), "A TRANSPORTAR....    100,00");
  EXPECT_EQ(segunda[18].substr(89, 6), "CENTRO");
  EXPECT_EQ(segunda[24].substr(9), "DE TRANSPORTE .....  100,00");
  EXPECT_EQ(segunda[25].substr(11, 4), "P 11");
}

// Olmadi hands a list whose highest company is 3 to the Zentra form, then ends with the silent
// abort.
TEST_F(Zentra, OlmadiHandsCompanyThreeToZentra) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, TIPO_PESSOA) "
      "VALUES (3, 'ZENTRA ALIMENTOS LTDA', '55666777000166', 'J')");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = 3 WHERE SEQUENCIAL_NOTA_SAIDA = 4510");
  Item(1, "P", 10);
  Escolhe({4501, 4510});
  EXPECT_THROW(ImprimeNotaAvulsaOlmadi(*conn, &avulsas, *rd), EAbort);
  ASSERT_EQ(servicos->previewed.size(), 1u);  // Zentra's form is previewed
  EXPECT_EQ(servicos->previewed.back().document.pages.size(), 2u);
  EXPECT_EQ(print::Linhas(Impresso())[6].substr(101, 2), "XX");
  EXPECT_EQ(Nota(4510), "I/4600");
}

// Brasquel: 14 item lines a page; the 15th goes below the carried amount of the next page, the
// totals of the first page are asterisks.
TEST_F(Zentra, BrasquelCarriesTheFifteenthItem) {
  for (int i = 1; i <= 15; ++i) Item(i, "P", 10);
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_NATUREZA_OPERACAO = 5101 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 4510");
  const auto folhas = [&] {
    Escolhe({4510});
    ImprimeNotaAvulsaBrasquel(*conn, &avulsas, *rd);
    const std::string texto = Impresso();
    const size_t quebra = texto.find("\f\n");
    EXPECT_EQ(texto.find("\f\n", quebra + 2), std::string::npos);  // two pages
    return std::pair{print::Linhas(texto.substr(0, quebra)),
                     print::Linhas(texto.substr(quebra + 2))};
  }();
  const auto& [primeira, segunda] = folhas;
  EXPECT_EQ(primeira[33].substr(9, 4), "P 14");
  EXPECT_EQ(primeira[35].substr(27), "A TRANSPORTAR....    140,00");
  EXPECT_EQ(primeira[41].substr(13, 6), "******");
  EXPECT_EQ(primeira[62].substr(123), "1");
  EXPECT_EQ(primeira[6].substr(1), "VENDA DE PRODUCAO DO ESTA                    5101");
  EXPECT_EQ(segunda[6].substr(1), "VENDA DE PRODUCAO DO ESTABELEC               5101");
  EXPECT_EQ(segunda[19].substr(9), "DE TRANSPORTE .....  140,00");
  EXPECT_EQ(segunda[20].substr(9, 4), "P 15");
  EXPECT_EQ(segunda[43].substr(113), "                 0,00");  // the invoice's total
}

// Brasquel prints every listed invoice, a billed one too, and marks each again; with the forms
// not controlled the run numbers them from 1 and gives them series "U", else the invoice's number.
TEST_F(Avulsas, BrasquelNumbersTheRunOrTakesTheInvoicesNumber) {
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 4501");
  Escolhe({4501, 4504});
  ImprimeNotaAvulsaBrasquel(*conn, &avulsas, *rd);
  auto numeros = [&] {
    // Line 3 and line 63 of each page, from column 124.
    std::vector<std::string> n;
    const std::string texto = Impresso();
    for (size_t inicio = 0; inicio != std::string::npos;) {
      const size_t fim = texto.find("\f\n", inicio);
      const auto linhas = print::Linhas(texto.substr(inicio, fim - inicio) + "\n");
      for (size_t l : {2, 62}) n.push_back(l < linhas.size() ? linhas[l].substr(123) : "");
      inicio = fim == std::string::npos ? fim : fim + 2;
    }
    return n;
  };
  EXPECT_EQ(numeros(), (std::vector<std::string>{"1", "1", "2", "2"}));
  const std::string series =
      "SELECT SITUACAO || SERIE || NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
      "SEQUENCIAL_NOTA_SAIDA IN (4501, 4504) ORDER BY 1";
  EXPECT_EQ(Sql(series), "IU4567");
  EXPECT_EQ(Titulos(4501), "123-1 123-2");  // the titles keep their numbers

  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 0");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SERIE = '1', NOTA_SAIDA = '12345678' WHERE "
      "SEQUENCIAL_NOTA_SAIDA = 4501");
  Escolhe({4501});
  ImprimeNotaAvulsaBrasquel(*conn, &avulsas, *rd);
  EXPECT_EQ(numeros(), (std::vector<std::string>{"345678", "345678"}));
  EXPECT_EQ(Nota(4501), "I/12345678");
  EXPECT_EQ(Sql("SELECT SERIE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4501"), "1");
}

// Ferlux with the company's options: the exit mark, the IPI columns and totals at column 116, the
// freight-service block; 14 item lines on the first page, the 15th under the carried amount.
TEST_F(Zentra, FerluxOptionsAndTheFifteenthItem) {
  database::testing::ParametrosVendas(
      *conn, 1, "IMPRIME_TIPO_NOTA, IMPRIME_IPI_NOTA, PERCENTUAL_BASE, IMPRIME_FRETE_NOTA",
      "1, 1, 20, 1");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET FRETE = 100, ALIQUOTA_FRETE = 12 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 4510");
  for (int i = 1; i <= 15; ++i) Item(i, "P", 10);
  Escolhe({4510});
  ImprimeNotaAvulsaFerlux(*conn, &avulsas, *rd);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  const std::string texto = Impresso();
  const size_t quebra = texto.find("\f\n");
  ASSERT_NE(quebra, std::string::npos);
  const auto primeira = print::Linhas(texto.substr(0, quebra));
  const auto segunda = print::Linhas(texto.substr(quebra + 2));
  EXPECT_EQ(primeira[7].substr(104), "XX");
  EXPECT_EQ(primeira[40].substr(14, 4), "P 14");
  EXPECT_EQ(primeira[40].substr(126, 10), "     10,00");  // the IPI layout's total column
  EXPECT_EQ(primeira[41].substr(27), "A TRANSPORTAR....    140,00");
  EXPECT_EQ(primeira[44].substr(25, 6), "******");
  EXPECT_EQ(primeira[67].substr(106), "004600");
  EXPECT_EQ(segunda[7].substr(104), "XX");
  EXPECT_EQ(segunda[26].substr(9), "DE TRANSPORTE .....  140,00");
  EXPECT_EQ(segunda[27].substr(14, 4), "P 15");
  EXPECT_EQ(segunda[46].substr(115, 4), "0,00");  // the IPI total at column 116
  EXPECT_EQ(segunda[56].substr(9), "SERVICO DE TRANSPORTE(CONV.ICMS No 25/90 CLAUSULA 2a)");
  EXPECT_EQ(segunda[57].substr(9), "VALOR DA PRESTACAO R$              100,00");
  EXPECT_EQ(segunda[58].substr(9), "BASE DE CALCULO    R$               20,00");
  EXPECT_EQ(segunda[59].substr(9), "ICMS A SER RETIDO  R$                2,40");
  EXPECT_EQ(Nota(4510), "I/4600");
}

// The ESC/P stream of the Corvela form (the counted family): 6 lines per inch, a page of 66
// lines, the stub's number in double width.
TEST_F(Avulsas, CorvelaEscPStream) {
  Escolhe({4501});
  ImprimeNotaAvulsaCorvela(*conn, &avulsas, *rd);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const std::string esc = "\x1B";
  const std::string stream = servicos->printed.back().EscP();
  EXPECT_EQ(stream.substr(0, 2), esc + "@");
  EXPECT_NE(stream.find(esc + "2"), std::string::npos);
  EXPECT_NE(stream.find(esc + "C" + "\x42"), std::string::npos);
  const size_t largo = stream.rfind(esc + "W" + std::string(1, '\x01'));
  ASSERT_NE(largo, std::string::npos);
  EXPECT_NE(stream.find("004567", largo), std::string::npos);
}

// Calvento hands a list whose highest company is 3 to the Ulmeno form and one whose highest is 7
// to the Grendo form, which print the whole list and number every first print; the run ends with
// the silent abort.
TEST_F(Zentra, CalventoHandsCompaniesThreeAndSevenOver) {
  for (int empresa : {3, 7})
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, TIPO_PESSOA) "
        "VALUES (:E, 'FILIAL', '55666777000166', 'J')",
        {Variant(empresa)});
  Item(1, "P", 10);
  auto imprime = [&](int empresa) {
    conn->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = :E, SITUACAO = 'G' "
        "WHERE SEQUENCIAL_NOTA_SAIDA = 4510",
        {Variant(empresa)});
    conn->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE SEQUENCIAL_NOTA_SAIDA = 4501");
    Escolhe({4501, 4510});
    EXPECT_THROW(ImprimeNotaAvulsaCalvento(*conn, &avulsas, *rd), EAbort);
    EXPECT_EQ(servicos->printed.size(), 1u);
    return Paginas(Impresso());
  };
  const auto ulmeno = imprime(3);
  ASSERT_EQ(ulmeno.size(), 2u);
  EXPECT_EQ(ulmeno[0][0].substr(62), "XX");         // Ulmeno's exit mark, line 1
  EXPECT_EQ(ulmeno[0][15].substr(1, 6), "1001-1");  // its titles renumbered
  EXPECT_EQ(Nota(4501), "I/1001");
  EXPECT_EQ(Nota(4510), "I/1");  // company 3 has no sequence yet
  const auto grendo = imprime(7);
  ASSERT_EQ(grendo.size(), 2u);
  EXPECT_EQ(grendo[0][7].substr(1, 25), "VENDA DE PRODUCAO DO ESTA");  // Grendo's, line 8
  EXPECT_EQ(grendo[0][0], "");                                         // no exit mark
  EXPECT_EQ(Nota(4501), "I/1002");
}

// Ulmeno numbers every first print from the company's sequence, passing over a number whose last
// six digits are zeros, with the recipient's state; a reprint writes nothing, and a cancelled
// printer set-up neither prints nor numbers.
TEST_F(Avulsas, UlmenoNumbersEveryFirstPrint) {
  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 999999");
  Escolhe({4501});
  ImprimeNotaAvulsaUlmeno(*conn, nullptr, *rd);
  EXPECT_EQ(Nota(4501), "I/1000001");
  EXPECT_EQ(Titulos(4501), "1000001-1 1000001-2");
  EXPECT_EQ(Sequencia(1), "1000001");
  EXPECT_EQ(Sql("SELECT UF FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4501"), "SP");
  ImprimeNotaAvulsaUlmeno(*conn, nullptr, *rd);
  EXPECT_EQ(Nota(4501), "I/1000001");
  EXPECT_EQ(Sequencia(1), "1000001");

  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE SEQUENCIAL_NOTA_SAIDA = 4501");
  servicos->setupAnswers.push_back(std::nullopt);
  Escolhe({4501});
  EXPECT_THROW(ImprimeNotaAvulsaGrendo(*conn, nullptr, *rd), EAbort);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_EQ(Nota(4501), "G/1000001");
  EXPECT_EQ(Sequencia(1), "1000001");
}

// Calvento numbers only when the forms are controlled; otherwise it marks the invoice and keeps
// its number and titles. A lot-controlled product with a remark puts the packaging declaration in
// place of the additional information.
TEST_F(Avulsas, CalventoNumbersControlledFormsAndDeclaresThePackaging) {
  Escolhe({4501});
  ImprimeNotaAvulsaCalvento(*conn, nullptr, *rd);
  EXPECT_EQ(Nota(4501), "I/4567");
  EXPECT_EQ(Titulos(4501), "123-1 123-2");

  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 0");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE SEQUENCIAL_NOTA_SAIDA = 4501");
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UTILIZA_LOTE_VALIDADE) "
      "VALUES (4001, 'DEFENSIVO', 'S')");
  conn->ExecSQL("UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 4001 WHERE CODIGO_PRODUTO = 4001");
  Escolhe({4501});
  ImprimeNotaAvulsaCalvento(*conn, nullptr, *rd);
  EXPECT_EQ(Nota(4501), "I/1001");
  EXPECT_EQ(Titulos(4501), "1001-1 1001-2");
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas[53].substr(1), "Declaramos que o(s) produto(s) esta(ao) adequadamente embala");
  EXPECT_EQ(linhas[59].substr(1), "064) 3611-0000");
  EXPECT_EQ(Impresso().find("Entrega no periodo"), std::string::npos);
}

// Calvento: 13 item lines on the first page; the 14th goes below the brought-forward amount of the
// next page, whose header carries the number and the operation's code before its name.
TEST_F(Zentra, CalventoCarriesTheFourteenthItem) {
  for (int i = 1; i <= 14; ++i) Item(i, "P", 10);
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_NATUREZA_OPERACAO = 5101 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 4510");
  Escolhe({4510});
  ImprimeNotaAvulsaCalvento(*conn, nullptr, *rd);
  const auto paginas = Paginas(Impresso());
  ASSERT_EQ(paginas.size(), 2u);
  const auto& [primeira, segunda] = std::pair{paginas[0], paginas[1]};
  EXPECT_EQ(primeira[33].substr(6, 4), "P 13");  // line 34
  EXPECT_EQ(primeira[34].substr(27), "A TRANSPORTAR....    130,00");
  EXPECT_EQ(primeira[41].substr(7, 6), "******");
  EXPECT_EQ(primeira[62].substr(4), "4600");
  EXPECT_EQ(primeira[1].size(), 64u);  // no number on the first page
  EXPECT_EQ(segunda[1].substr(62), "XX                     004600");
  EXPECT_EQ(segunda[6].substr(0, 25), "5101-VENDA DE PRODUCAO DO");
  EXPECT_EQ(segunda[21], "DE TRANSPORTE ..... 130,00");
  EXPECT_EQ(segunda[22].substr(6, 4), "P 14");
  EXPECT_EQ(segunda[43].substr(81), "0,00");  // the invoice's total on the last page
}

// Calvento: 25 items fill a first page of 13 lines and a second of 12; the check after the last
// item still turns the page (the count allows three), so the totals stand on a third page under
// the brought-forward amount. A seven-digit form number shows its last six at the feet and whole
// at the tops.
TEST_F(Zentra, CalventoFullSecondPageAndASevenDigitNumber) {
  for (int i = 1; i <= 25; ++i) Item(i, "P", 10);
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = '1234567' WHERE SEQUENCIAL_NOTA_SAIDA = 4510");
  Escolhe({4510});
  ImprimeNotaAvulsaCalvento(*conn, nullptr, *rd);
  const auto paginas = Paginas(Impresso());
  ASSERT_EQ(paginas.size(), 3u);
  EXPECT_EQ(paginas[0][62], "    234567");
  EXPECT_EQ(paginas[1][1].substr(62), "XX                     1234567");
  EXPECT_EQ(paginas[1][21], "DE TRANSPORTE ..... 130,00");
  EXPECT_EQ(paginas[1][33].substr(6, 4), "P 25");  // line 34
  EXPECT_EQ(paginas[1][34].substr(27), "A TRANSPORTAR....    250,00");
  EXPECT_EQ(paginas[1][62], "    234567");
  EXPECT_EQ(paginas[2][21], "DE TRANSPORTE ..... 250,00");
  EXPECT_TRUE(paginas[2][22].empty());
  EXPECT_EQ(paginas[2][41].substr(7, 4), "0,00");  // the totals on the last page
  EXPECT_EQ(Nota(4510), "I/1234567");
}

// Grendo: 19 item lines on the first page, the 20th on the next one under the brought-forward
// amount at column 28.
TEST_F(Zentra, GrendoCarriesTheTwentiethItem) {
  for (int i = 1; i <= 20; ++i) Item(i, "P", 10);
  Escolhe({4510});
  ImprimeNotaAvulsaGrendo(*conn, nullptr, *rd);
  const auto paginas = Paginas(Impresso());
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(paginas[0][35].substr(13, 4), "P 19");  // line 36
  EXPECT_EQ(paginas[0][36].substr(27), "A TRANSPORTAR....    190,00");
  EXPECT_EQ(paginas[0][45].substr(1, 40), std::string(40, '*'));
  EXPECT_EQ(paginas[1][17].substr(27), "DE TRANSPORTE ..... 190,00");
  EXPECT_EQ(paginas[1][18].substr(13, 4), "P 20");
  EXPECT_EQ(Nota(4510), "I/1001");
}

// Ulmeno: the services from line 33 to 37; a sixth one turns the page, where it follows the
// brought-forward amount on line 35.
TEST_F(Zentra, UlmenoTurnsThePageAfterFiveServices) {
  for (int i = 1; i <= 6; ++i) Item(i, "S", 100);
  Escolhe({4510});
  ImprimeNotaAvulsaUlmeno(*conn, nullptr, *rd);
  const auto paginas = Paginas(Impresso());
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(paginas[0][32].substr(1), "S 1");
  EXPECT_EQ(paginas[0][36].substr(1, 3), "S 5");
  EXPECT_EQ(paginas[0][20].substr(27), "A TRANSPORTAR....    500,00");
  EXPECT_EQ(paginas[0][34].substr(81), "*****");
  EXPECT_EQ(paginas[0][61].substr(4), "1001");
  EXPECT_EQ(paginas[1][0].substr(62), "XX                     001001");
  EXPECT_EQ(paginas[1][20], "DE TRANSPORTE ..... 500,00");
  EXPECT_EQ(paginas[1][34].substr(1), "S 6");
  EXPECT_EQ(paginas[1][37].substr(81), "600,00");  // the services' total
}

// Ulmeno counts every item, services too: eight products fill the item area and a service makes
// the count 9, so the page turns after the eighth product and the service follows the
// brought-forward amount on the second page.
TEST_F(Zentra, UlmenoCountsTheServicesWithTheProducts) {
  for (int i = 1; i <= 8; ++i) Item(i, "P", 10);
  Item(9, "S", 100);
  Escolhe({4510});
  ImprimeNotaAvulsaUlmeno(*conn, nullptr, *rd);
  const auto paginas = Paginas(Impresso());
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(paginas[0][27].substr(6, 3), "P 8");  // line 28
  EXPECT_EQ(paginas[0][28].substr(27), "A TRANSPORTAR....    80,00");
  EXPECT_TRUE(paginas[0][32].empty());  // no service on the first page
  EXPECT_EQ(paginas[0][61], "    1001");
  EXPECT_EQ(paginas[1][20], "DE TRANSPORTE ..... 80,00");
  EXPECT_EQ(paginas[1][34], " S 9");               // line 35
  EXPECT_EQ(paginas[1][37].substr(81), "100,00");  // the services' total
  EXPECT_EQ(paginas[1][40].substr(81), "80,00");   // the products' total
}

// Gelvaro left in preview marks nothing and its preview cannot print; with the preview switched
// off in the set-up the same invoice prints and is marked.
TEST_F(Avulsas, GelvaroMarksOnlyWhatIsPrinted) {
  Escolhe({4501});
  ImprimeNotaAvulsaGelvaro(*conn, nullptr, *rd);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_EQ(rd->OpcoesPreview.BotaoImprimir, print::TBotaoPreview::Inativo);
  EXPECT_EQ(Nota(4501), "G/4567");
  EXPECT_EQ(Titulos(4501), "123-1 123-2");

  print::SetupChoice semPreview;
  semPreview.preview = false;
  servicos->setupAnswers.push_back(semPreview);
  Escolhe({4501});
  ImprimeNotaAvulsaGelvaro(*conn, nullptr, *rd);
  EXPECT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(Nota(4501), "I/4567");
}

// Gelvaro: ten product lines a sheet; the eleventh goods row goes to the next sheet after the
// carried amount.
TEST_F(Zentra, GelvaroCarriesTheEleventhProduct) {
  for (int i = 1; i <= 11; ++i) Item(i, "P", 10);
  Escolhe({4510});
  ImprimeNotaAvulsaGelvaro(*conn, nullptr, *rd);
  const auto paginas = Paginas(Impresso());
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(paginas[0][33].substr(7, 4), "P 10");  // line 34
  EXPECT_EQ(paginas[0][34].substr(27), "A TRANSPORTAR....    100,00");
  EXPECT_EQ(paginas[0][46].substr(1, 10), std::string(10, '*'));
  EXPECT_EQ(paginas[0][41].size(), 0u);  // no services: no asterisks in their boxes
  EXPECT_EQ(paginas[1][17].substr(73), "14:30:05");
  EXPECT_EQ(paginas[1][24].substr(7), "DE TRANSPORTE ..... 100,00");
  EXPECT_EQ(paginas[1][25].substr(7, 4), "P 11");
}

// Gelvaro prints an item's operation code whole when its first decimal is 0 and with one decimal
// otherwise, after the sign's blank: 1101.1 and 2102.1 (whose binary fraction lies under a
// tenth) keep their decimal, 5103 prints whole.
TEST_F(Zentra, GelvaroItemOperationCodeKeepsItsDecimal) {
  for (int i = 1; i <= 3; ++i) Item(i, "P", 10);
  for (const auto& [item, cfop] : {std::pair{1, 1101.1}, {2, 2102.1}, {3, 5103.0}})
    conn->ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_NATUREZA_OPERACAO = :C "
        "WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = :I",
        {Variant(cfop), Variant(item)});
  Escolhe({4510});
  ImprimeNotaAvulsaGelvaro(*conn, nullptr, *rd);
  const auto folha = Paginas(Impresso())[0];
  EXPECT_EQ(folha[24].substr(30, 8), " 1101.1 ");  // line 25, column 31
  EXPECT_EQ(folha[25].substr(30, 8), " 2102.1 ");
  EXPECT_EQ(folha[26].substr(30, 6), " 5103 ");
}

// Gelvaro's services: five lines a pass from line 39, the tax withheld as a running total under
// each taxed service (not counted as a line); the sixth and seventh on the next sheet.
TEST_F(Zentra, GelvaroServicesFiveAPassWithTheWithheldTax) {
  Item(1, "S", 1000, 1.5);
  for (int i = 2; i <= 6; ++i) Item(i, "S", 100);
  Item(7, "S", 1000, 1.5);
  Escolhe({4510});
  ImprimeNotaAvulsaGelvaro(*conn, nullptr, *rd);
  const auto paginas = Paginas(Impresso());
  ASSERT_EQ(paginas.size(), 2u);
  const auto& primeira = paginas[0];
  EXPECT_EQ(primeira[38].substr(7), "S 1");
  EXPECT_EQ(primeira[39].substr(7), "Imposto de Renda Retido na Fonte 15,00");
  EXPECT_EQ(primeira[43].substr(7, 3), "S 5");  // line 44, after the tax line
  EXPECT_EQ(primeira[44].substr(27), "A TRANSPORTAR....    1.400,00");
  EXPECT_EQ(primeira[41].substr(69), "******");  // the ISS box
  EXPECT_EQ(paginas[1][38].substr(1), "DE TRANSPORTE ..... 1.400,00");
  EXPECT_EQ(paginas[1][39].substr(7), "S 6");
  EXPECT_EQ(paginas[1][40].substr(7), "S 7");
  EXPECT_EQ(paginas[1][41].substr(7, 38), "Imposto de Renda Retido na Fonte 30,00");
  EXPECT_EQ(paginas[1][43].substr(69), "  2.500,00");  // the services' total
}

// The last goods row waits while more than 12 services are left; when nothing else can move it
// prints, and every row prints.
TEST_F(Zentra, GelvaroLastProductBeforeManyServicesStillPrints) {
  Item(1, "P", 10);
  for (int i = 2; i <= 14; ++i) Item(i, "S", 100);
  Escolhe({4510});
  ImprimeNotaAvulsaGelvaro(*conn, nullptr, *rd);
  const std::string texto = Impresso();
  EXPECT_EQ(Paginas(texto)[0][24].substr(7, 3), "P 1");
  EXPECT_NE(texto.find("S 14"), std::string::npos);
}

// Pranol: one product and six services; the sixth service and both brought-forward amounts on the
// second page.
TEST_F(Zentra, PranolCarriesGoodsAndServices) {
  Item(1, "P", 10);
  for (int i = 2; i <= 7; ++i) Item(i, "S", 100);
  Escolhe({4510});
  ImprimeNotaAvulsaPranol(*conn, &avulsas, *rd);
  EXPECT_EQ(avulsas.dialogos, 1);
  const auto paginas = Paginas(Impresso());
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(paginas[0][30].substr(10, 3), "P 1");
  EXPECT_EQ(paginas[0][44].substr(7), "S 2");
  EXPECT_EQ(paginas[0][48].substr(7), "S 6");
  EXPECT_EQ(paginas[0][31].substr(27), "A TRANSPORTAR....    10,00");
  EXPECT_EQ(paginas[0][49].substr(27), "A TRANSPORTAR....    500,00");
  EXPECT_EQ(paginas[0][59].substr(2, 10), std::string(10, '*'));
  EXPECT_EQ(paginas[1][30].substr(7), "DE TRANSPORTE ..... 10,00");
  EXPECT_EQ(paginas[1][44].substr(1), "DE TRANSPORTE ..... 500,00");
  EXPECT_EQ(paginas[1][45].substr(7), "S 7");
  EXPECT_EQ(Nota(4510), "G/4600");  // left in preview

  avulsas.confirma = false;
  Escolhe({4510});
  ImprimeNotaAvulsaPranol(*conn, &avulsas, *rd);
  EXPECT_TRUE(servicos->previewed.empty());
}

// Dabrel: 12 product lines a sheet; the 13th goods row goes below the brought-forward amount of
// the next sheet, whose header cuts the operation to 25 characters; the stub of the first sheet
// has the number without zeros.
TEST_F(Zentra, DabrelCarriesTheThirteenthProduct) {
  for (int i = 1; i <= 13; ++i) Item(i, "P", 10);
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_NATUREZA_OPERACAO = 5101 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 4510");
  Escolhe({4510});
  ImprimeNotaAvulsaDabrel(*conn, &avulsas, *rd);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  const auto paginas = Paginas(Impresso());
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(paginas[0][10].substr(0, 30), "5101-VENDA DE PRODUCAO DO ESTA");
  EXPECT_EQ(paginas[0][36].substr(7, 4), "P 12");  // line 37
  EXPECT_EQ(paginas[0][37].substr(27), "A TRANSPORTAR....    120,00");
  EXPECT_EQ(paginas[0][57].substr(7, 6), "******");
  EXPECT_EQ(paginas[0][83].substr(86), "4600");
  EXPECT_EQ(paginas[1][10].substr(0, 26), "5101-VENDA DE PRODUCAO DO ");
  EXPECT_EQ(paginas[1][25].substr(1), "DE TRANSPORTE ..... 120,00");
  EXPECT_EQ(paginas[1][26].substr(7, 4), "P 13");
  EXPECT_EQ(paginas[1][83].substr(86), "004600");
  EXPECT_EQ(Nota(4510), "I/4600");
}

// An invoice with goods and services shows its discount among the services only, a line below
// the last one; a services-only invoice has its body remarks under the services.
TEST_F(Zentra, DabrelDiscountsAndRemarksGoWithTheServices) {
  Item(1, "P", 10);
  Item(2, "S", 100);
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA_DESCONTO, "
      "SEQUENCIAL_NOTA_SAIDA, TIPO, PERCENTUAL, VALOR) VALUES (4510, 4510, 'CO', 2, 2.2)");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = 'Servico prestado no local' "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 4510");
  Escolhe({4510});
  ImprimeNotaAvulsaDabrel(*conn, &avulsas, *rd);
  auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas[25].substr(7, 3), "P 1");
  EXPECT_EQ(linhas[26], "");  // the goods' discount line stays blank
  EXPECT_EQ(linhas[28].substr(6), "Servico prestado no local");  // a line below the goods
  EXPECT_EQ(linhas[41].substr(4, 3), "S 2");
  EXPECT_EQ(linhas[41].substr(64), "    0,0000   100,00");  // the total's box starts at 74
  EXPECT_EQ(linhas[43].substr(7, 18), "DESCONTO CONCEDIDO");
  EXPECT_EQ(linhas[43].substr(64), "     2,00%     2,20");
  EXPECT_EQ(linhas[52].substr(83), "    100,00");  // the services' total

  conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE TIPO = 'P'");
  Escolhe({4510});
  ImprimeNotaAvulsaDabrel(*conn, &avulsas, *rd);
  linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas[41].substr(4, 3), "S 2");
  EXPECT_EQ(linhas[43].substr(7, 18), "DESCONTO CONCEDIDO");
  EXPECT_EQ(linhas[44].substr(6), "Servico prestado no local");
  EXPECT_EQ(linhas[25], "");
}

}  // namespace
}  // namespace kapro::teste
