/*
 * Checks, against a test database, the two conditions for printing a boleto: a homologation row
 * for the account and charge type, and an invoice that has been transmitted. SetUp stores two
 * accounts of one bank, only the first with such a row, and an invoice not yet transmitted. Titulo
 * then ties titles to that invoice, and tests change its SITUACAO by SQL before asking about an
 * account, a title or the whole invoice. Warnings go to the recorder, where their number and
 * wording are compared.
 */
#include "framework/forms/boleto_impressao.h"

#include "platform/ui/recording_dialogs.h"
#include "tests/framework/db/fixture.h"

namespace kapro {
namespace {

class BoletoLiberacaoTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    conn().ExecSQL("DELETE FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = 341");  // the demo's row
    // The bank row names account 1, the homologated one, which is what a title with a null account
    // falls back on.
    conn().ExecSQL(
        "INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME, SEQUENCIAL_CONTA_CORRENTE) "
        "VALUES (341, 'ITAU', 1)");
    for (auto [seq, numero, digito] : {std::tuple{1, "1234", "5"}, std::tuple{2, "999", "0"}})
      conn().ExecSQL(
          "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
          "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO) VALUES (:1, 1, 341, 1, :2, :3)",
          {seq, numero, digito});
    // HOMOLOGADO is 0 on purpose of the first test: the row's presence for account 1 and charge
    // type 7 is what counts.
    conn().ExecSQL(
        "INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
        "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, HOMOLOGADO) VALUES (1, 1, 7, 0)");
    conn().ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, ID_NOTA_FISCAL) "
        "VALUES (50, '50', 1)");
    conn().ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO) "
        "VALUES (1, 'P', 1)");
  }
  // seq serves as the title's key, its number and the key of its link to the invoice, so it must
  // be unique within a test. A null conta leaves the title without an account of its own.
  void Titulo(int seq, Variant conta, int nota) {
    conn().ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES (:1, 1, 1, :2, "
        "'DP', 7, 341, :3, SYSDATE, SYSDATE, 10)",
        {seq, std::to_string(seq), conta});
    // :1 is used twice but bound once, so two values fill three columns.
    conn().ExecSQL(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (:1, :1, :2)",
        {seq, nota});
  }
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scope{dialogs};
};

TEST_F(BoletoLiberacaoTest, HomologationRowCountsWhateverItsFlag) {
  EXPECT_TRUE(BoletoHomologado(conn(), "1234-5", true, 1, 7));
  // The third argument decides whether a refusal is announced: false gives the same answer in
  // silence, true adds one message.
  EXPECT_FALSE(BoletoHomologado(conn(), "999-0", false, 2, 7));
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_FALSE(BoletoHomologado(conn(), "999-0", true, 2, 7));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].caption, ".:: Advertência ::.");
  EXPECT_EQ(dialogs.Messages()[0].text,
            "ATENÇÃO: Não está homologada a impressão de boleto para a conta 999-0, espécie de "
            "cobrança 00007  e não será possível a emissão do boleto, por favor, contacte o "
            "administrador do sistema!");
}

TEST_F(BoletoLiberacaoTest, TitleNeedsATransmittedInvoice) {
  Titulo(100, Variant::Null(), 50);  // the bank's account
  EXPECT_FALSE(BoletoLiberadoImpressao(conn(), "V", 100));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "ATENÇÃO: o boleto só poderá ser impresso após a transmissão da nota !");
  conn().ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
  EXPECT_TRUE(BoletoLiberadoImpressao(conn(), "V", 100));
  EXPECT_FALSE(BoletoLiberadoImpressao(conn(), "V", 999));  // no title
}

TEST_F(BoletoLiberacaoTest, EveryGroupOfTheInvoiceIsChecked) {
  conn().ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
  EXPECT_TRUE(BoletosNotaLiberados(conn(), 50));  // no titles
  Titulo(100, 1, 50);
  Titulo(101, 1, 50);
  // Titles 100 and 101 share account 1 and pass; this one is on account 2, which has no
  // homologation row, and it alone refuses the whole invoice with a single message.
  Titulo(102, 2, 50);
  EXPECT_FALSE(BoletosNotaLiberados(conn(), 50));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_NE(dialogs.Messages()[0].text.find("conta 999-0"), std::string::npos);
}

// The warning names the title's account as the bank knows it: without a check digit no dash
// follows the number, and a title whose account is not found says so instead of "-".
TEST_F(BoletoLiberacaoTest, TheWarningNamesTheAccountOrSaysItIsMissing) {
  conn().ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
      "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA) VALUES (3, 1, 341, 1, '555')");
  Titulo(103, 3, 50);
  // An account that does not exist is not treated like a null one: title 100 in the earlier test
  // fell back on the bank's account and passed, while this title is refused.
  Titulo(104, 77, 50);  // no such account
  EXPECT_FALSE(BoletoLiberadoImpressao(conn(), "V", 103));
  EXPECT_FALSE(BoletoLiberadoImpressao(conn(), "V", 104));
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  const char* resto =
      ", espécie de cobrança 00007  e não será possível a emissão do boleto, por favor, contacte "
      "o administrador do sistema!";
  EXPECT_EQ(
      dialogs.Messages()[0].text,
      std::string("ATENÇÃO: Não está homologada a impressão de boleto para a conta 555") + resto);
  EXPECT_EQ(dialogs.Messages()[1].text,
            std::string("ATENÇÃO: Não está homologada a impressão de boleto para a conta não "
                        "informada") +
                resto);
}

}  // namespace
}  // namespace kapro
