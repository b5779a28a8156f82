#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "platform/ui/recording_dialogs.h"
#include "prints/returns/layouts.h"
#include "tests/prints/base_devolucoes.h"

namespace kapro::teste {
namespace {

using namespace prints::devolucao;

class ImpressaoDevolucoes : public BaseDevolucoes {
 protected:
  std::string Situacao(int id) {
    return Sql(
        "SELECT SITUACAO || '/' || NUMERO_NOTA_ENTRADA FROM KAPRO_VEN.DEVOLUCAO_CLIENTE "
        "WHERE ID_DEVOLUCAO_CLIENTE = " +
        std::to_string(id));
  }
  std::string Sequencia(int empresa) {
    return Sql("SELECT SEQUENCIA_NOTA FROM KAPRO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = " +
               std::to_string(empresa));
  }
  // The text of one line of the last job's page.
  std::string Linha(int pagina, int linha) {
    const auto& page = servicos->printed.back().document.pages.at(pagina - 1);
    std::string texto;
    for (int c = 1; c <= page.LineLength(linha); ++c) {
      const char32_t ch = page.At(linha, c).ch;
      texto += ch == 0 ? ' ' : static_cast<char>(ch);
    }
    return texto;
  }
};

TEST_F(ImpressaoDevolucoes, CancelledDialogPrintsAndMarksNothing) {
  Escolhe({4001});
  lista.confirma = false;
  ImprimeNotaDevolucaoCorvela(*conn, lista, *rd);
  EXPECT_EQ(lista.dialogos, 1);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_FALSE(rd->Aberto());
  EXPECT_EQ(Situacao(4001), "N/");
  EXPECT_EQ(Sequencia(1), "1000");
}

TEST_F(ImpressaoDevolucoes, PrintedReturnsAreMarkedWithTheirNumber) {
  Escolhe({4001, 4002});
  ImprimeNotaDevolucaoCorvela(*conn, lista, *rd);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(servicos->printed.back().document.pages.size(), 3u);
  EXPECT_EQ(Situacao(4001), "I/1234");
  EXPECT_EQ(Situacao(4002), "I/1235");
  EXPECT_EQ(Sequencia(1), "1235");
  EXPECT_FALSE(conn->InTransaction());
}

// A company's last number only moves forward; a return whose entry invoice is already printed
// or cancelled prints its number and writes nothing.
TEST_F(ImpressaoDevolucoes, SequenceMovesForwardOnly) {
  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 2000");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_ENTRADA = 4002");
  Escolhe({4001, 4002});
  ImprimeNotaDevolucaoCorvela(*conn, lista, *rd);
  EXPECT_EQ(Situacao(4001), "I/1234");
  EXPECT_EQ(Situacao(4002), "N/");
  EXPECT_EQ(Sequencia(1), "2000");
  EXPECT_NE(Linha(2, 4).find("001235"), std::string::npos);
}

// Corvela hands a list whose current return is of company 6 to CorvelaQuimica, which prints
// every return on its own positions; the call ends with the silent abort.
TEST_F(ImpressaoDevolucoes, CorvelaHandsCompanySixToQuimica) {
  Escolhe({4003, 4001});
  EXPECT_THROW(ImprimeNotaDevolucaoCorvela(*conn, lista, *rd), EAbort);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(lista.dialogos, 1);
  EXPECT_EQ(servicos->printed.back().document.pages.size(), 2u);
  EXPECT_EQ(Linha(1, 4).substr(107, 2), "XX");  // CorvelaQuimica's mark at column 108
  EXPECT_EQ(Situacao(4003), "I/2001");
  EXPECT_EQ(Situacao(4001), "I/1234");
}

// DunaxeContinuo picks a plant's form by the current return's company and returns normally.
TEST_F(ImpressaoDevolucoes, DunaxeContinuoPicksThePlantForm) {
  Escolhe({4003});
  ImprimeNotaDevolucaoDunaxeContinuo(*conn, lista, *rd);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(servicos->printed.back().document.pages[0].lines, 96);  // DunaxeQuelba
  EXPECT_EQ(Linha(1, 2).substr(84, 2), "XX");
  EXPECT_EQ(servicos->setupCalls, 1);
}

// An empty list prints no form; a database error on a return prints the returns before it,
// which are marked, and reaches the caller.
TEST_F(ImpressaoDevolucoes, EmptyListAndDatabaseError) {
  Escolhe({});
  ImprimeNotaDevolucaoOlmadi(*conn, lista, *rd);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_FALSE(rd->Aberto());

  conn->ExecSQL(
      "CREATE TRIGGER FALHA_4002 BEFORE UPDATE ON KAPRO_VEN.DEVOLUCAO_CLIENTE "
      "WHEN NEW.ID_DEVOLUCAO_CLIENTE = 4002 BEGIN SELECT RAISE(ABORT, 'falha'); END");
  Escolhe({4001, 4002});
  EXPECT_THROW(ImprimeNotaDevolucaoOlmadi(*conn, lista, *rd), EDatabaseError);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(servicos->printed.back().document.pages.size(), 1u);
  EXPECT_FALSE(rd->Aberto());
  EXPECT_EQ(Situacao(4001), "I/1234");
  EXPECT_EQ(Situacao(4002), "N/");
}

// A single-page form refuses a return of more than 20 rows: the returns before it (in id order)
// print and stay marked, the refused one is neither printed nor marked, none after it runs.
TEST_F(ImpressaoDevolucoes, SinglePageLimitStopsTheRun) {
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.Answer(ui::ModalResult::Ok);
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, "
      "SEQUENCIAL_NOTA_ENTRADA, SITUACAO) VALUES (4007, 4002, 'N')");
  Escolhe({4001, 4007, 4006, 4002});
  EXPECT_THROW(ImprimeNotaDevolucaoDunaxe(*conn, lista, *rd), EAbort);
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text, "A nota possui mais itens que o permitido!");
  EXPECT_EQ(dialogos.Messages()[0].icon, ui::MsgIcon::Information);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(servicos->printed.back().document.pages.size(), 2u);
  EXPECT_FALSE(rd->Aberto());
  EXPECT_EQ(Situacao(4001), "I/1234");
  EXPECT_EQ(Situacao(4002), "I/1235");
  EXPECT_EQ(Situacao(4006), "N/");
  EXPECT_EQ(Situacao(4007), "N/");
}

// The caller's rural property replaces the customer's address; a missing value prints "0".
TEST_F(ImpressaoDevolucoes, RuralPropertyAddress) {
  lista.propriedade = 4001;
  Escolhe({4001});
  ImprimeNotaDevolucaoCorvela(*conn, lista, *rd);
  EXPECT_EQ(Linha(1, 14).substr(3, 30), "ESTRADA MUNICIPAL LIM-040 KM 7");
  EXPECT_EQ(Linha(1, 14).substr(89, 2), "0 ");
  EXPECT_EQ(Linha(1, 16).substr(105, 13), "P-417.001.234");
}

// With the form count controlled, PolvaneNorte draws the company's next number while the entry
// invoice is not printed, each print again, and records it; an entry invoice printed keeps its
// own number and nothing is written.
TEST_F(ImpressaoDevolucoes, SequenceNumbering) {
  conn->ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (CONTROLA_FORMULARIO) VALUES (0)");
  Escolhe({4001});
  ImprimeNotaDevolucaoPolvaneNorte(*conn, lista, *rd);
  EXPECT_EQ(Situacao(4001), "I/1001");
  EXPECT_EQ(Sequencia(1), "1001");
  EXPECT_EQ(Linha(1, 61).substr(141, 4), "1001");
  Escolhe({4001});
  ImprimeNotaDevolucaoPolvaneNorte(*conn, lista, *rd);
  EXPECT_EQ(Situacao(4001), "I/1002");
  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'I'");
  Escolhe({4001});
  ImprimeNotaDevolucaoPolvaneNorte(*conn, lista, *rd);
  EXPECT_EQ(Linha(1, 2).substr(144, 4), "1234");
  EXPECT_EQ(Sequencia(1), "1002");
}

// CorvelaCP with the form count controlled: the highest number plus one, stored, so two returns
// of one run never share a number; a return already printed keeps its entry invoice's.
TEST_F(ImpressaoDevolucoes, CorvelaCPNumbersOnePastTheHighest) {
  conn->ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (CONTROLA_FORMULARIO) VALUES (0)");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.DEVOLUCAO_CLIENTE SET SITUACAO = 'I' WHERE ID_DEVOLUCAO_CLIENTE = 4006");
  Escolhe({4001, 4002, 4006});
  ImprimeNotaDevolucaoCorvelaCP(*conn, lista, *rd);
  EXPECT_EQ(Situacao(4001), "I/1001");
  EXPECT_EQ(Situacao(4002), "I/1002");
  EXPECT_EQ(Linha(1, 4).substr(143, 6), "001001");
  EXPECT_EQ(Situacao(4006), "I/1240");
  EXPECT_EQ(Sequencia(1), "1240");
}

// Calvento's printer set-up cancelled: the run ends with the silent abort, nothing printed or
// marked.
TEST_F(ImpressaoDevolucoes, CalventoCancelledSetup) {
  servicos->setupAnswers.push_back(std::nullopt);
  Escolhe({4001});
  EXPECT_THROW(ImprimeNotaDevolucaoCalvento(*conn, lista, *rd), EAbort);
  EXPECT_TRUE(servicos->printed.empty());
  EXPECT_FALSE(rd->Aberto());
  EXPECT_EQ(Situacao(4001), "N/");
}

// With the form count controlled Calvento numbers the return from the company's sequence and
// writes the number into its batches' stock movements.
TEST_F(ImpressaoDevolucoes, CalventoNumbersTheBatches) {
  conn->ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (CONTROLA_FORMULARIO) VALUES (0)");
  Escolhe({4001});
  ImprimeNotaDevolucaoCalvento(*conn, lista, *rd);
  EXPECT_EQ(Situacao(4001), "I/1001");
  EXPECT_EQ(Sql("SELECT DOCUMENTO FROM KAPRO_VEN.CONTA_CORRENTE_PRODUTO"), "1001");
  EXPECT_EQ(Linha(1, 61).substr(4, 6), "001001");
}

// Hestral never uses a number whose last six digits are zeros, and prints the last six digits.
TEST_F(ImpressaoDevolucoes, HestralSkipsSixZeros) {
  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 1999999");
  Escolhe({4001});
  ImprimeNotaDevolucaoHestral(*conn, lista, *rd);
  EXPECT_EQ(Situacao(4001), "I/2000001");
  EXPECT_EQ(Linha(1, 3).substr(129, 6), "000001");
}

// Brasquel marks a return printed and writes no number; an entry invoice cancelled is not
// marked.
TEST_F(ImpressaoDevolucoes, BrasquelMarksOnlyTheState) {
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_ENTRADA = 4002");
  Escolhe({4001, 4002});
  ImprimeNotaDevolucaoBrasquel(*conn, lista, *rd);
  EXPECT_EQ(Situacao(4001), "I/");
  EXPECT_EQ(Situacao(4002), "N/");
  EXPECT_EQ(Sequencia(1), "1000");
}

// The form's ESC/P stream up to the operation line: the page's pitch and form length, text
// past the 96 declared columns, the expanded number, the operation name in 17 cpi placed back
// on the 20 cpi grid.
TEST_F(ImpressaoDevolucoes, EscPStream) {
  Escolhe({4001});
  ImprimeNotaDevolucaoCorvela(*conn, lista, *rd);
  const std::string esc = "\x1B";
  std::string esperado = esc + "@" + esc + "2" + esc + "C" + "\x42" + "\r\n\r\n\r\n";
  esperado += esc + "M" + "\x0F" + std::string(122, ' ') + "XX" + std::string(19, ' ') + esc +
              "W\x01" + "001234\r\n";
  esperado += "\r\n\r\n\r\n\r\n";
  esperado += esc + "W" + std::string(1, '\0') + " " + esc + "P" +
              "DEVOLUCAO DE VENDA DE PRODUCAO DO ESTABE" + esc + "$" + "\x7B" +
              std::string(1, '\0') + esc + "M" + std::string(7, ' ') + "1202\r\n";
  const std::string stream = servicos->printed.back().EscP();
  EXPECT_EQ(stream.substr(0, esperado.size()), esperado);
}

}  // namespace
}  // namespace kapro::teste
