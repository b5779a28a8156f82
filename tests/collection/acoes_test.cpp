/*
 * Runs the actions that remove instructions from a remittance or undo it, against a test database,
 * and checks the rows left and the messages shown. A fake message function stands in for the user:
 * it answers confirmations as the test decides and keeps each text. The fixture is built anew for
 * each test, so messages do not carry over.
 */
#include <gtest/gtest.h>

#include "collection/remittance/acoes_remessa.h"
#include "tests/collection/base_cobranca.h"

namespace kapro {
namespace {

class AcoesRemessa : public ::testing::Test {
 protected:
  // Answers every confirmation with `sim` and records the messages.
  FuncaoMensagem Responde(bool sim) {
    return [this, sim](const std::string& texto, TtipoMensagem tipo) {
      mensagens.push_back(texto);
      // The chosen answer applies to confirmations; any other message is simply acknowledged with
      // true.
      return tipo == TtipoMensagem::confirmacao ? sim : true;
    };
  }
  std::vector<int64_t> Instrucoes(int remessa) {
    std::vector<int64_t> ids;
    auto st = base.Conn->Prepare(
        "SELECT SEQUENCIAL_INSTRUCAO_RECEBER FROM KAPRO_FIN.INSTRUCAO_TITULO "
        "WHERE SEQUENCIAL_REMESSA = :R ORDER BY 1");
    st->SetParam("R", Variant(remessa));
    st->Execute();
    while (st->Next()) ids.push_back(st->AsInteger(0));
    return ids;
  }

  teste::BaseCobranca base;
  std::vector<std::string> mensagens;
};

TEST_F(AcoesRemessa, OnlyWholeTitlesLeaveARemittance) {
  // Adds a second instruction to title 1002, next to the one it already has in remittance 2.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) "
      "VALUES (60, 2, 4, 1002, SYSDATE, '5')");
  EXPECT_FALSE(RemoveInstrucoesMarcadas(*base.Conn, 2, {3, 4}, Responde(false)));
  EXPECT_EQ(Instrucoes(2), (std::vector<int64_t>{2, 3, 4, 60}));  // not confirmed

  EXPECT_TRUE(RemoveInstrucoesMarcadas(*base.Conn, 2, {3, 4}, Responde(true)));
  // Instruction 4 goes, but 3 stays because 60, of the same title, was not marked. The call still
  // returns true after this partial removal.
  EXPECT_EQ(Instrucoes(2), (std::vector<int64_t>{2, 3, 60}));  // title 1002 keeps both
  EXPECT_EQ(mensagens.back(),
            "Não é permitido excluir a instrução pois existem outras relacionadas nesta remessa. "
            "Por favor verifique!\nCódigo Instrução 1 do Título 12346/01");
  // Here both instructions of title 1002 go together, so the rule has nothing to object to.
  EXPECT_TRUE(RemoveTodasInstrucoes(*base.Conn, 2, Responde(true)));
  EXPECT_TRUE(Instrucoes(2).empty());
}

TEST_F(AcoesRemessa, RightsAndStateAreCheckedWhenTheActionRuns) {
  base.Conn->Session().NoDelete = true;
  EXPECT_FALSE(RemoveTodasInstrucoes(*base.Conn, 2, Responde(true)));
  EXPECT_EQ(mensagens.back(), "Usuário sem permissão para esta operação.");
  // A refused action leaves all three rows.
  EXPECT_EQ(Instrucoes(2).size(), 3u);
  base.Conn->Session().NoDelete = false;

  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = SYSDATE, NOME_ARQUIVO = 'X.REM' "
      "WHERE SEQUENCIAL_REMESSA = 2");
  EXPECT_FALSE(RemoveInstrucoesMarcadas(*base.Conn, 2, {2}, Responde(true)));
  EXPECT_EQ(mensagens.back(),
            "Não é permitida a exclusão da instrução 2 pois já foi gerado o arquivo!");
  EXPECT_EQ(Instrucoes(2).size(), 3u);

  // Undoing needs the employee's permission.
  base.Conn->Session().User = "DEMO";
  // Even with a confirmed answer the undo is refused until the employee's row grants it.
  EXPECT_FALSE(DesfazRemessa(*base.Conn, 2, Responde(true)));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_DESFAZER_REMESSA_BANC = 1 "
      "WHERE USERNAME = 'DEMO'");
  EXPECT_TRUE(DesfazRemessa(*base.Conn, 2, Responde(true)));
  EXPECT_TRUE(
      base.Conn
          ->SelectValue("SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = 2")
          .IsNull());
  // Undoing clears the sending date but keeps the file name.
  EXPECT_EQ(
      base.Conn
          ->SelectValue("SELECT NOME_ARQUIVO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = 2")
          .AsString(),
      "X.REM");
}

}  // namespace
}  // namespace kapro
