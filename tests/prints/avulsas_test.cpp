#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "platform/db/sql_lexer.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/recording_dialogs.h"
#include "prints/standalone/layouts.h"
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
  double IdPropriedade() const override { return 0; }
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

INSTANTIATE_TEST_SUITE_P(
    Layouts, PaginasAvulsas,
    ::testing::Values(Pagina{"dunaxe_4501.txt", ImprimeNotaAvulsaDunaxe},
                      Pagina{"dunaxe_sarpio_4501.txt", ImprimeNotaAvulsaDunaxeSarpio},
                      Pagina{"dunaxe_quelba_4501.txt", ImprimeNotaAvulsaDunaxeQuelba}));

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

}  // namespace
}  // namespace kapro::teste
