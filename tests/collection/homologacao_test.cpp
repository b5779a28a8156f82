/*
 * Generates remittances on a small collection database and checks how the parametrization key of
 * an account and species pair is stored, compared and refused. Most tests follow one path: Gera
 * stores the key while the pair is in homologation, Homologa approves it, SQL changes a setting,
 * and another Gera compares the new key with the stored one and leaves the differences for
 * Divergencias to read. Gera also clears the sending stamp and removes the file, so one remittance
 * can be generated several times in a test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/remittance/U_ValidacaoHomologacaoRemessa.h"
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"
#include "core/cifra.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "framework/app/session_setup.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/rotina_cnab240.h"

namespace kapro {
namespace {

// A one-pass writer that stops after the first row and hands over its file.
void EscritorPrimeiraLinha(TInterfaceRemessa& form) {
  // The cursor stays on the first row, so the rows after it are left for the check to walk.
  form.qryRemessaCNAB400.First();
  form.GravaArquivo("X\r\n");
}
void RotinaPrimeiraLinha(TInterfaceRemessa** form) {
  ChamaRotinaExportada(form, EscritorPrimeiraLinha);
}
// The initialiser runs at start-up, so the columns this writer uses are declared before a test
// generates with it.
[[maybe_unused]] const bool kPrimeiraLinhaDeclarada =
    DeclaraUsoConsulta("teste_primeira_linha", {{"SEQUENCIAL_INSTRUCAO_RECEBER"}, true, {}});

// Google Test builds a new fixture object for each test, so each one starts from its own base,
// without keys or divergences left by another.
class Homologacao : public ::testing::Test {
 protected:
  // The pair under test is account 10 with species 1. Its row starts without a key, which the
  // first generation fills in.
  void SetUp() override {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
        "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA) VALUES (1, 10, 1)");
  }
  // The resolver answers the one-pass writer for its own name and the CNAB 240 writer for any
  // other, so the name configured in the account picks between them. An exception from the
  // generation leaves before the undo and the removal below.
  ResultadoGeracao Gera(double remessa = 1) {
    OpcoesGeracao opcoes;
    opcoes.Pasta = base.Saida;
    opcoes.Resolvedor = [](std::string_view nome) -> RotinaRemessa {
      return nome == "teste_primeira_linha" ? RotinaPrimeiraLinha : teste::RotinaCnab240;
    };
    const ResultadoGeracao r = GeraArquivoRemessa(*base.Conn, remessa, opcoes);
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL");  // undo
    // A refused generation has nothing removed here, so a test can look at what it left in the
    // folder.
    if (r.Gerada) std::filesystem::remove(r.NomeArquivo);
    return r;
  }
  // Each row reads field, old value, new value, title. Ordering by field name keeps the comparison
  // with a literal list stable.
  std::vector<std::vector<std::string>> Divergencias() {
    std::vector<std::vector<std::string>> linhas;
    auto st = base.Conn->Prepare(
        "SELECT CAMPO_ALTERADO, VALOR_ANTIGO, VALOR_NOVO, SEQUENCIAL_TITULO_RECEBER "
        "FROM KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO ORDER BY CAMPO_ALTERADO");
    st->Execute();
    while (st->Next()) {
      linhas.push_back({st->AsString(0), st->AsString(1), st->AsString(2), st->AsString(3)});
    }
    return linhas;
  }
  // Approves every pair at once. From here on the stored key is the reference the next generation
  // must match.
  void Homologa() {
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = '1'");
  }

  teste::BaseCobranca base;
};

TEST_F(Homologacao, PairInHomologationStoresTheKeyAndWarns) {
  const ResultadoGeracao r = Gera();
  ASSERT_TRUE(r.Gerada);
  EXPECT_NE(
      std::find(r.Mensagens.begin(), r.Mensagens.end(), "ATENÇÃO! Conta Corrente em Homologação!"),
      r.Mensagens.end());
  const std::string guardada =
      base.Conn->SelectValue("SELECT CHAVE_REMESSA_RETORNO FROM KAPRO_FIN.HOMOLOGACAO_BOLETO")
          .AsString();
  // The key is stored ciphered: it is turned back to text and split at the bars, and its items are
  // then found by position.
  const std::vector<std::string> itens =
      SeparaTexto(CifraTexto("D", guardada, "", ChaveCifra()), "|");
  ASSERT_EQ(itens.size(), 76u);
  EXPECT_EQ(itens[0], "98765");  // assignor code
  EXPECT_EQ(itens[63], "CB");    // remittance prefix
  EXPECT_EQ(
      base.Conn->SelectValue("SELECT HOMOLOGADO FROM KAPRO_FIN.HOMOLOGACAO_BOLETO").AsString(),
      "0");
  EXPECT_EQ(
      base.Conn
          ->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.HISTORICO_HOMOLOGACAO WHERE TIPO = 'R' "
                        "AND SEQUENCIAL_REMESSA = 1 AND SEQUENCIAL_TITULO_RECEBER = 1001")
          .AsInteger(),
      1);
}

// The key and its history row are stored with the stamp, once the file exists: a generation
// whose file cannot be written stores neither.
TEST_F(Homologacao, FailedWriteStoresNoKey) {
  // A directory under the name the file would take makes the write fail.
  std::filesystem::create_directory(base.Saida / "CB15120007.REM");
  EXPECT_THROW(Gera(), Exception);
  EXPECT_TRUE(
      base.Conn->SelectValue("SELECT CHAVE_REMESSA_RETORNO FROM KAPRO_FIN.HOMOLOGACAO_BOLETO")
          .IsNull());
  EXPECT_EQ(
      base.Conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.HISTORICO_HOMOLOGACAO").AsInteger(),
      0);
  std::filesystem::remove(base.Saida / "CB15120007.REM");
  // With the directory gone the same remittance goes through. The count of one below shows that
  // the failed attempt left no history row behind.
  ASSERT_TRUE(Gera().Gerada);
  EXPECT_EQ(
      base.Conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.HISTORICO_HOMOLOGACAO").AsInteger(),
      1);
}

// A key item with a character the key cannot hold stops generation naming the field.
TEST_F(Homologacao, KeyCharacterBeyondLatin1NamesTheField) {
  // The í fits Latin-1 and the euro sign does not, so the message must single out the euro sign
  // alone.
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET RAZAO_SOCIAL = 'Frigorífico €uro'");
  const ResultadoGeracao r = Gera();
  EXPECT_FALSE(r.Gerada);
  EXPECT_EQ(r.Mensagens.back(),
            "Chave de homologação: o campo Razão Social Empresa (\"Frigorífico €uro\") contém o "
            "caractere \"€\", que a chave não comporta. Por favor verifique o cadastro.");
  EXPECT_TRUE(std::filesystem::is_empty(base.Saida));
  EXPECT_EQ(
      base.Conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.HISTORICO_HOMOLOGACAO").AsInteger(),
      0);
}

// Three generations: the first stores the key, the second matches it and passes without
// divergences, and the third is refused because the prefix went from CB to SC.
TEST_F(Homologacao, HomologatedPairRefusesAChangedParametrization) {
  ASSERT_TRUE(Gera().Gerada);
  Homologa();
  ResultadoGeracao r = Gera();
  EXPECT_TRUE(r.Gerada);  // unchanged: generated silently
  EXPECT_EQ(Divergencias().size(), 0u);

  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET PREFIXO_REMESSA = 'SC' WHERE SEQUENCIAL_CONTA_CORRENTE "
      "= 10");
  r = Gera();
  EXPECT_FALSE(r.Gerada);
  EXPECT_EQ(r.Mensagens.back(),
            "Chave inválida! Não é possível gerar a remessa porque a parametrização homologada "
            "foi alterada!");
  // One field changed, so there is one row, tied to the remittance's title 1001.
  EXPECT_EQ(Divergencias(),
            (std::vector<std::vector<std::string>>{{"Prefixo Remessa", "CB", "SC", "1001"}}));
  EXPECT_TRUE(std::filesystem::is_empty(base.Saida));
  // The report's data describes the pair.
  auto st = base.Conn->Prepare(kSqlDivergenciaHomologacaoBoleto);
  // The query is bound to the remittance, not to the title, and finds the row just written through
  // the titles the remittance holds.
  st->SetParam("SEQUENCIAL_REMESSA", Variant(1));
  st->Execute();
  ASSERT_TRUE(st->Next());
  EXPECT_EQ(st->AsString(st->FindColumn("ESPECIE_COBRANCA_DESCRICAO")), "1 - Boleto Sicoob");
  EXPECT_EQ(st->AsString(st->FindColumn("RAZAO_SOCIAL")), "(01)FRIGORIFICO DEMONSTRACAO LTDA");
  EXPECT_EQ(st->AsString(st->FindColumn("BANCO_DESCRICAO")), "756 - Banco Cooperativo do Brasil");
  EXPECT_EQ(st->AsString(st->FindColumn("AGENCIA_DESCRICAO")), "3069 - Sicoob Centro");
  EXPECT_EQ(st->AsString(st->FindColumn("CONTA_DESCRICAO")), "12345-6 - Sicoob Cobrança");
  st->Close();
  EXPECT_TRUE(
      base.Conn
          ->SelectValue("SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = 1")
          .IsNull());
}

// The check follows the writer's walk and runs before the file is handed over: a refusal
// leaves the file of an earlier generation under the same name as it was.
TEST_F(Homologacao, RefusalLeavesAnEarlierFileAsItWas) {
  ASSERT_TRUE(Gera().Gerada);
  Homologa();
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CONTA_CORRENTE SET PREFIXO_REMESSA = 'SC'");
  // Gera removed the file, but the remittance still holds its name, which is where the next
  // generation would write.
  const std::string nome =
      base.Conn
          ->SelectValue("SELECT NOME_ARQUIVO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = 1")
          .AsString();
  WriteFileBytes(nome, "anterior");
  const ResultadoGeracao r = Gera();
  EXPECT_FALSE(r.Gerada);
  EXPECT_EQ(ReadFileBytes(nome), "anterior");
  EXPECT_EQ(Divergencias().size(), 1u);
  EXPECT_EQ(std::count(r.Mensagens.begin(), r.Mensagens.end(),
                       "Processo de Geração do Arquivo concluído!"),
            0);
}

// A writer that leaves the walk before the last row: the check still sees every pair.
TEST_F(Homologacao, WalkLeftEarlyIsCompletedForTheCheck) {
  // Account 10 gets a second pair, species 2, and title 1003 moves to it below. Remittance 2 then
  // covers two pairs while its writer reads a single row.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
      "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA) VALUES (2, 10, 2)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 2 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1003");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET REMESSA_COBRANCA_ELETRONICA = 'teste_primeira_linha'");
  const ResultadoGeracao r = Gera(2);
  ASSERT_TRUE(r.Gerada) << (r.Mensagens.empty() ? "" : r.Mensagens.back());
  // Two history rows, one for each pair: species 1 from the row the writer read, species 2 from a
  // row it did not reach.
  EXPECT_EQ(base.Conn
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.HISTORICO_HOMOLOGACAO "
                              "WHERE TIPO = 'R' AND SEQUENCIAL_REMESSA = 2")
                .AsInteger(),
            2);
}

// A pair with no homologation row is passed over: the pairs after it are still checked.
TEST_F(Homologacao, PairWithoutARowDoesNotEndTheCheck) {
  // Remittance 2 sends titles 1001, 1002 (species 1, no row) and then 1003 (species 2).
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.HOMOLOGACAO_BOLETO SET ID_ESPECIE_COBRANCA = 2");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 2 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1003");
  // Just the species 2 pair has a homologation row, so this stores one key. The titles of species
  // 1 come first in the walk and have nothing to be compared with.
  ASSERT_TRUE(Gera(2).Gerada);
  Homologa();
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CONTA_CORRENTE SET PREFIXO_REMESSA = 'SC'");
  const ResultadoGeracao r = Gera(2);
  EXPECT_FALSE(r.Gerada);
  // The divergence carries 1003, which shows that the walk went on past 1001 and 1002.
  EXPECT_EQ(Divergencias(),
            (std::vector<std::vector<std::string>>{{"Prefixo Remessa", "CB", "SC", "1003"}}));
}

// The check keeps to its remittance's titles: the divergence rows another check left for a
// title of another remittance neither go nor refuse this remittance.
TEST_F(Homologacao, RowsOfOtherTitlesAreNeitherClearedNorCounted) {
  // This row has the same account and species as the pair of remittance 1. Its title, 2001, is all
  // that sets it apart.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO (SEQUENCIAL_CONTA_CORRENTE, "
      "ID_ESPECIE_COBRANCA, SEQUENCIAL_TITULO_RECEBER, CAMPO_ALTERADO, VALOR_ANTIGO, "
      "VALOR_NOVO) VALUES (10, 1, 2001, 'Aceite', 'N', 'S')");
  ASSERT_TRUE(Gera().Gerada);
  Homologa();
  EXPECT_TRUE(Gera().Gerada);
  EXPECT_EQ(Divergencias(), (std::vector<std::vector<std::string>>{{"Aceite", "N", "S", "2001"}}));
  auto st = base.Conn->Prepare(kSqlDivergenciaHomologacaoBoleto);
  st->SetParam("SEQUENCIAL_REMESSA", Variant(1));
  st->Execute();
  // The report's query goes by the remittance's titles as well, so the row of title 2001 does not
  // show.
  EXPECT_FALSE(st->Next());
}

// Items are matched by position, which means nothing once the keys differ in length, so a single
// row reports the two counts instead of one row for each item.
TEST_F(Homologacao, ChangedItemCountIsOneDivergence) {
  ASSERT_TRUE(Gera().Gerada);
  Homologa();
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.CONTA_CORRENTE SET VALOR_LIQUIDAR_RETORNO = 1");
  ResultadoGeracao r = Gera();
  EXPECT_FALSE(r.Gerada);
  // The counts are one less than the pieces between bars: the key split into 76 pieces in the
  // first test is reported as 75, and the setting just filled in adds one, giving 76.
  const std::vector<std::vector<std::string>> esperado = {
      {"ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE", "75", "76", "1001"}};
  EXPECT_EQ(Divergencias(), esperado);
  // A homologated pair without a stored key: the stored list is one empty item.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.HOMOLOGACAO_BOLETO SET CHAVE_REMESSA_RETORNO = NULL");
  r = Gera();
  EXPECT_FALSE(r.Gerada);
  // Still one row: the new check replaced the divergence of title 1001 instead of adding to it.
  // The missing key splits into one empty piece, reported as 0 by the same rule.
  ASSERT_EQ(Divergencias().size(), 1u);
  EXPECT_EQ(Divergencias()[0][1], "0");
}

}  // namespace
}  // namespace kapro
