/*
 * Checks three business rules: an access key against the document it belongs to, whether the Sefaz
 * consultation is switched on, and whether a weighing may be used for a load list. Two of them
 * answer with a text, where empty means accepted, so the tests compare whole messages including
 * their line breaks. The key's rule needs no database; the others read rows that each test
 * inserts.
 */
#include "framework/db/regras_negocio.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/db/fixture.h"

namespace kapro {
namespace {

using RegrasTest = DatabaseTest;

// Takes the 43 digits of a key's body and appends the check digit, which makes the 44 a key must
// have.
std::string Chave(std::string_view corpo) {
  return std::string(corpo) + Modulo11(corpo, 9, false);
}

TEST(ValidaChaveAcesso, ChecksTheKeyAgainstTheDocument) {
  // The body holds, in order, state 35, year and month 2403, the CNPJ, model 55, series 001 and
  // number 000000123, followed by nine more digits.
  const std::string chave = Chave("3524031122233300018155001000000123112345678");
  TDateTime emissao = EncodeDate(2024, 3, 15);
  const std::string cnpj = "11222333000181";
  EXPECT_EQ(ValidaChaveAcesso(chave, 35, cnpj, emissao, 55, 1, 123, ""), "");
  EXPECT_EQ(ValidaChaveAcesso(chave.substr(0, 43), 35, cnpj, emissao, 55, 1, 123, ""),
            "Chave de Acesso deve possuir 44 dígitos\r\n");
  std::string errada = chave;
  // Moves the last digit on by one, with 9 going to 0, so it is wrong whatever the right one is.
  errada[43] = errada[43] == '9' ? '0' : static_cast<char>(errada[43] + 1);
  EXPECT_EQ(ValidaChaveAcesso(errada, 35, cnpj, emissao, 55, 1, 123, ""),
            "Chave de Acesso Inválida!\r\n");
  EXPECT_EQ(ValidaChaveAcesso(chave, 99, "", emissao, 1, 1, 1, ""), "");  // digit only
  // State, month, year, CNPJ and series differ from the key, and each adds its line; the number
  // 123 agrees and adds none.
  EXPECT_EQ(ValidaChaveAcesso(chave, 31, "99999999000199", EncodeDate(2023, 4, 1), 55, 2, 123, "1"),
            "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n"
            "   Estado inválido\r\n   Mês Inválido\r\n   Ano Inválido\r\n"
            "   CNPJ/CPF inválido\r\n   Série inválida\r\n"
            "Por Favor Corrija a Informação e Tente Novamente!");
  // Another company's key in the contingency series 890-899: no CNPJ line.
  const std::string contingencia = Chave("3524039999999900019955890000000123112345678");
  EXPECT_EQ(ValidaChaveAcesso(contingencia, 35, cnpj, emissao, 55, 890, 123, "1"), "");
  // Letters in the key raise a conversion error instead of coming back as a message.
  EXPECT_THROW(ValidaChaveAcesso(Chave("35240311222333000181550010000001231123456AB"), 35, cnpj,
                                 emissao, 55, 1, 123, ""),
               EConvertError);
}

TEST_F(RegrasTest, SefazConsultationBySwitchAndEntity) {
  // Switches the consultation on for orders and off for outgoing invoices, for company 1.
  database::testing::ParametrosVendas(conn(), 1,
                                      "CONSULTAR_SEFAZ_PEDIDO, CONSULTAR_SEFAZ_FAT_SAIDA", "1, 0");
  conn().ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, IGNORAR_CONSULTA_SEFAZ) VALUES (7, 1)");
  EXPECT_TRUE(ConsultaSefazHabilitada(conn(), "PEDIDO", 0, 0));  // the session's company
  EXPECT_TRUE(ConsultaSefazHabilitada(conn(), "PEDIDO", 1, 8));  // no such entity
  // Entity 7 opts out by its own flag, although the switch is on.
  EXPECT_FALSE(ConsultaSefazHabilitada(conn(), "PEDIDO", 1, 7));
  EXPECT_FALSE(ConsultaSefazHabilitada(conn(), "FATSAIDA", 1, 0));
  // An operation without a switch, and a company without a row of parameters, both count as off.
  EXPECT_FALSE(ConsultaSefazHabilitada(conn(), "OUTRA", 1, 0));
  EXPECT_FALSE(ConsultaSefazHabilitada(conn(), "PEDIDO", 2, 0));
}

TEST_F(RegrasTest, WeighingOfALoadList) {
  // Now is noon on 10 May 2024; the ages of the weighings below are measured from it.
  conn().SetClock([] { return EncodeDate(2024, 5, 10) + 0.5; });
  conn().ExecSQL(
      "INSERT INTO KAPRO_PEC.CATEGORIA_PESAGEM (ID_CATEGORIA_PESAGEM, CONFERE_FATURAMENTO) "
      "VALUES (1, 1)");
  database::testing::ParametrosVendas(
      conn(), 1, "PERMITE_PESAGEM_MULT_ROMANEIO, DESABILITAR_PESAGEM_BALANCAO", "0, 0");
  // Weighing 10 is recent but has two faults, being cancelled and without a tare; 11 below is
  // complete but nine days old.
  conn().ExecSQL(
      "INSERT INTO KAPRO_PEC.PESAGEM (ID_PESAGEM, ID_CATEGORIA_PESAGEM, CODIGO_EMPRESA, "
      "DATA_CRIACAO, CANCELADO, TARA) VALUES (10, 1, 1, :1, 1, NULL)",
      {EncodeDate(2024, 5, 9)});
  conn().ExecSQL(
      "INSERT INTO KAPRO_PEC.PESAGEM (ID_PESAGEM, ID_CATEGORIA_PESAGEM, CODIGO_EMPRESA, "
      "DATA_CRIACAO, CANCELADO, TARA) VALUES (11, 1, 1, :1, 0, 500)",
      {EncodeDate(2024, 5, 1)});
  conn().ExecSQL(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, ID_PESAGEM, "
      "SEQUENCIAL_ROMANEIO_MESTRE) VALUES (100, 1000, NULL, NULL)");
  // Load list 101 is a child of 100, which is what lets the two share a weighing.
  conn().ExecSQL(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, ID_PESAGEM, "
      "SEQUENCIAL_ROMANEIO_MESTRE) VALUES (101, 1001, NULL, 100)");

  // A weighing of this morning, three days back at midnight, and four days back.
  conn().ExecSQL(
      "INSERT INTO KAPRO_PEC.PESAGEM (ID_PESAGEM, ID_CATEGORIA_PESAGEM, CODIGO_EMPRESA, "
      "DATA_CRIACAO, CANCELADO, TARA) VALUES (12, 1, 1, :1, 0, 500)",
      {EncodeDate(2024, 5, 10) + 0.25});
  conn().ExecSQL(
      "INSERT INTO KAPRO_PEC.PESAGEM (ID_PESAGEM, ID_CATEGORIA_PESAGEM, CODIGO_EMPRESA, "
      "DATA_CRIACAO, CANCELADO, TARA) VALUES (13, 1, 1, :1, 0, 500)",
      {EncodeDate(2024, 5, 7)});
  EXPECT_EQ(ValidaPesagemRomaneio(conn(), 12, 100), "");
  // Made at midnight on 7 May, three and a half days before the clock, and still accepted: the
  // limit of three days does not count the hours.
  EXPECT_EQ(ValidaPesagemRomaneio(conn(), 13, 100), "");
  EXPECT_EQ(ValidaPesagemRomaneio(conn(), 99, 100), "A Pesagem informada não está cadastrada!");
  EXPECT_EQ(ValidaPesagemRomaneio(conn(), 11, 100),
            "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue "
            "uma nova pesagem!");
  // The faults are gathered, one to a line, rather than stopping at the first.
  EXPECT_EQ(ValidaPesagemRomaneio(conn(), 10, 100),
            "Esta Pesagem está cancelada!\r\nEsta Pesagem não possui a tara informada!");
  conn().ExecSQL("UPDATE KAPRO_VEN.ROMANEIO SET ID_PESAGEM = 10 WHERE SEQUENCIAL_ROMANEIO = 101");
  // The child of the load list may share the weighing.
  EXPECT_EQ(ValidaPesagemRomaneio(conn(), 10, 100),
            "Esta Pesagem está cancelada!\r\nEsta Pesagem não possui a tara informada!");
  // Without the link to its master, 101 is a stranger to 100, and its hold on weighing 10 becomes
  // a fault. The message shows its number, 1001, not its key.
  conn().ExecSQL("UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO_MESTRE = NULL");
  EXPECT_EQ(ValidaPesagemRomaneio(conn(), 10, 100),
            "Esta Pesagem está cancelada!\r\nA Pesagem informada já está relacionada ao "
            "Romaneio: 1001. Verifique!");
}

}  // namespace
}  // namespace kapro
