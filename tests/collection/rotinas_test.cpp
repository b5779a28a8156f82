/*
 * Checks the collection routines of the database and the C++ helpers beside them. The SQL routines
 * are called through SELECT or a PL/SQL block on the connection of a teste::BaseCobranca, while
 * the nosso número and text helpers are called directly. A test that needs the database builds its
 * own BaseCobranca and adds its rows on top, so the expected counts and amounts depend on the
 * fixture's rows as well as on those inserted here.
 */
#include <gtest/gtest.h>

#include "collection/frame/utilitarios.h"
#include "database/routines/cobranca.h"
#include "framework/db/boleto_liberacao.h"
#include "tests/collection/base_cobranca.h"

namespace kapro {
namespace {

using database::routines::NumeroTituloBradesco;
using database::routines::NumeroTituloBrasil;
using database::routines::NumeroTituloSicoob;

// 'REM' turns the system's number into the bank's text and 'RET' turns that text back into a
// number.
TEST(RotinasCobranca, TranslateInstructionsBothWays) {
  teste::BaseCobranca base;
  auto& c = *base.Conn;
  // Read as text, because the leading zero of "06" is part of the bank's code.
  EXPECT_EQ(c.SelectValue("SELECT KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.TROCA_INSTRUCAO_COBRANCA(756, "
                          "6, 'REM') FROM DUAL")
                .AsString(),
            "06");
  EXPECT_EQ(c.SelectValue("SELECT KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.TROCA_INSTRUCAO_COBRANCA(756, "
                          "'02', 'RET') FROM DUAL")
                .AsInteger(),
            2);
  // A code with no translation for the bank gives NULL instead of an error or the code itself.
  EXPECT_TRUE(c.SelectValue("SELECT KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.TROCA_INSTRUCAO_COBRANCA(756, "
                            "9, 'REM') FROM DUAL")
                  .IsNull());
}

// A rebate (code 4) either joins the title's registration (code 1) in the same remittance or goes
// as an instruction of its own. The two rows inserted cover one case each.
TEST(RotinasCobranca, RebateTravelsWithTheRegistrationOfTheSameRemittance) {
  teste::BaseCobranca base;
  auto& c = *base.Conn;
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) "
      "VALUES (50, 2, 4, 1002, SYSDATE, '12,5')");
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) "
      "VALUES (51, 3, 4, 1001, SYSDATE, '7,25')");
  // Title 1002 is registered in remittance 2: its rebate goes with the registration.
  EXPECT_EQ(
      c.SelectValue("SELECT KAPRO_FIN.POSSUE_INSTRUCAO_REMESSA(2, 1002, 4) FROM DUAL").AsInteger(),
      1);
  // Title 1001 has a rebate in remittance 3 but nothing there for it to travel with.
  EXPECT_EQ(
      c.SelectValue("SELECT KAPRO_FIN.POSSUE_INSTRUCAO_REMESSA(3, 1001, 4) FROM DUAL").AsInteger(),
      0);
  // Asked about the registration's own code the answer is 0: only the rebate is carried by another
  // instruction.
  EXPECT_EQ(
      c.SelectValue("SELECT KAPRO_FIN.POSSUE_INSTRUCAO_REMESSA(2, 1002, 1) FROM DUAL").AsInteger(),
      0);
  // The registration carries the title's own 10,00 and the 12,50 given with it.
  EXPECT_DOUBLE_EQ(
      c.SelectValue("SELECT KAPRO_FIN.VALOR_ABATIMENTO_REMESSA(2, 1002, 3, 1) FROM DUAL").AsFloat(),
      22.5);
  // Sent alone, the rebate is worth just the complement of its row 51, '7,25'.
  EXPECT_DOUBLE_EQ(
      c.SelectValue("SELECT KAPRO_FIN.VALOR_ABATIMENTO_REMESSA(3, 1001, 51, 4) FROM DUAL")
          .AsFloat(),
      7.25);
  // Code 6 carries no rebate, although title 1002 has one of its own.
  EXPECT_DOUBLE_EQ(
      c.SelectValue("SELECT KAPRO_FIN.VALOR_ABATIMENTO_REMESSA(3, 1002, 5, 6) FROM DUAL").AsFloat(),
      0);
  // The reverse of POSSUE_INSTRUCAO_REMESSA: 1 where the rebate goes alone, 0 where the
  // registration takes it.
  EXPECT_EQ(c.SelectValue("SELECT KAPRO_FIN.APENAS_INSTRUCAO_ABATIMENTO(3, 1001, 4) FROM DUAL")
                .AsInteger(),
            1);
  EXPECT_EQ(c.SelectValue("SELECT KAPRO_FIN.APENAS_INSTRUCAO_ABATIMENTO(2, 1002, 4) FROM DUAL")
                .AsInteger(),
            0);
}

// Numeric complements as typed ("1.234,50"); one that is not an amount names the title.
TEST(RotinasCobranca, ComplementIsReadAsATypedAmount) {
  teste::BaseCobranca base;
  auto& c = *base.Conn;
  // The dot groups thousands and the comma marks decimals, so this is 1234.5 and not 1.2345.
  EXPECT_DOUBLE_EQ(
      c.SelectValue("SELECT KAPRO_FIN.VALOR_COMPLEMENTO('1.234,50', 1002) FROM DUAL").AsFloat(),
      1234.5);
  EXPECT_DOUBLE_EQ(
      c.SelectValue("SELECT KAPRO_FIN.VALOR_COMPLEMENTO(NULL, 1002) FROM DUAL").AsFloat(), 0);
  // ADD_FAILURE is reached only if the call returns; without it a routine that accepted "-5" would
  // pass unnoticed. The message names the title by its document, 12346/01, and not by its key
  // 1002.
  try {
    c.SelectValue("SELECT KAPRO_FIN.VALOR_COMPLEMENTO('-5', 1002) FROM DUAL");
    ADD_FAILURE() << "a negative complement";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "Título 12346/01: o complemento \"-5\" da instrução não é um valor"),
              std::string::npos)
        << e.what();
  }
}

TEST(RotinasCobranca, RemovesListedInstructionsOrAWholeRemittance) {
  teste::BaseCobranca base;
  auto& c = *base.Conn;
  // The form without arguments takes its list from CLAUSULA_IN: here the single instruction 3,
  // which leaves two in remittance 2.
  c.ExecSQL("INSERT INTO KAPRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 3)");
  c.ExecSQL("BEGIN KAPRO_FIN.PKG_INSTRUCAO_TITULO.REMOVE_INSTRUCAO_REMESSA; END;");
  EXPECT_EQ(
      c.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = 2")
          .AsInteger(),
      2);
  // With an argument it is the remittance's key, and whatever that remittance still holds goes.
  c.ExecSQL("BEGIN KAPRO_FIN.PKG_INSTRUCAO_TITULO.REMOVE_INSTRUCAO_REMESSA(:R); END;",
            {Variant(2)});
  EXPECT_EQ(
      c.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = 2")
          .AsInteger(),
      0);
  // Remittance 1 must keep its row, or the delete reached beyond the one asked for.
  EXPECT_EQ(
      c.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = 1")
          .AsInteger(),
      1);
}

TEST(RotinasCobranca, NossoNumeroOfTheBanks) {
  // Sicoob: 3197 weights over agency, client code and number (boleto engine's rule).
  EXPECT_EQ(NumeroTituloSicoob("3069", "987654", "15").substr(0, 7), "0000015");
  // Seven padded digits and the check digit.
  EXPECT_EQ(NumeroTituloSicoob("3069", "987654", "15").size(), 8u);
  // The second argument sets the width: 7 pads the number to ten digits, 6 to five.
  EXPECT_EQ(NumeroTituloBrasil("77", 7), "0000000077");
  EXPECT_EQ(NumeroTituloBrasil("77", 6), "00077");
  EXPECT_EQ(NumeroTituloBradesco("09", "1").size(), 12u);
}

TEST(Utilitarios, HomologationRowAndTextPieces) {
  teste::BaseCobranca base;
  // Asked before the insert too, so the later true can only come from the row.
  EXPECT_FALSE(ExisteHomologacaoBoleto(*base.Conn, 10, 1));
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
      "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA) VALUES (1, 10, 1)");
  EXPECT_TRUE(ExisteHomologacaoBoleto(*base.Conn, 10, 1));

  using L = std::vector<std::string>;
  // Empty pieces are dropped, so a closing separator adds nothing and "***" gives an empty list. A
  // text without separator comes back whole, even when empty: "" gives one empty piece.
  EXPECT_EQ(QuebraTextoLista('*', "linha um*linha dois*"), (L{"linha um", "linha dois"}));
  EXPECT_EQ(QuebraTextoLista('*', "***"), L{});
  EXPECT_EQ(QuebraTextoLista('*', "sem separador"), L{"sem separador"});
  EXPECT_EQ(QuebraTextoLista('*', ""), L{""});
  // Blanks are trimmed at the start of a piece but kept at its end.
  EXPECT_EQ(QuebraTextoLista('*', " a *resto "), (L{"a ", "resto "}));
}

}  // namespace
}  // namespace kapro
