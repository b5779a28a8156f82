// What the billing desk checks of its ticked load lists before grouping them: each shared
// column and each state, one differing load list at a time, and the unticked rows left out.
#include <gtest/gtest.h>

#include "billing/montagem/agrupamento.h"
#include "platform/data/query.h"
#include "tests/database/database_fixture.h"

namespace kapro::montagem {
namespace {

// Feeds RecusaAgrupamento from a query over DUAL, so no load list has to be stored and each call
// of Recusa starts from the same three rows. Changing one column at a time ties each message to a
// single cause.
class Agrupamento : public ::testing::Test {
 protected:
  Agrupamento() : banco("agrupamento") {}
  // Two ticked load lists alike and an unticked one that differs in everything; `segunda`
  // replaces a column of the second.
  std::string Recusa(const std::string& coluna = "", const std::string& valor = "") {
    auto linha = [&](int selecao, int romaneio, bool segunda) {
      // `valor` is a piece of SQL, quotes included, so a case can pass NULL as well as a text. The
      // replacement touches only the row built with `segunda` true; an empty `coluna` matches no
      // name and leaves both ticked rows alike.
      auto col = [&](const char* nome, const std::string& padrao) {
        return (segunda && coluna == nome ? valor : padrao) + " " + nome;
      };
      return "SELECT " + std::to_string(selecao) + " SELECAO_EDOC, " + std::to_string(romaneio) +
             " SEQUENCIAL_ROMANEIO, " + col("DATA_ROMANEIO", "'18/12/2026'") + ", " +
             col("DATA_FATURAMENTO", "'19/12/2026'") + ", " + col("PLACA_VEICULO", "'ABC1D23'") +
             ", " + col("CODIGO_VEICULO", "'7'") + ", " + col("SEQUENCIAL_TRANSPORTADORA", "'3'") +
             ", " + col("CODIGO_MOTORISTA", "'9'") + ", " + col("TIPO_ROMANEIO", "'I'") + ", " +
             col("ID_MDFE", "' '") + ", " + col("SEQUENCIAL_ROMANEIO_MESTRE", "NULL") + ", " +
             col("RM", "'0'") + " FROM DUAL";
    };
    data::Query q(banco.conn.get());
    // The third row needs no aliases, since a union takes its column names from the first select.
    // Ordering by the second column fixes the sequence 1, 2, 3, on which the position check below
    // depends.
    q.SQL.SetText(linha(1, 1, false) + " UNION ALL " + linha(1, 2, true) +
                  " UNION ALL SELECT 0, 3, 'X', 'X', 'X', 'X', 'X', 'X', 'P', '5', '1', '1' FROM "
                  "DUAL ORDER BY 2");
    q.Open();
    // Moves to load list 2 before the call, so that a function that ended on the first or last row
    // would be noticed.
    q.Next();
    const std::string recusa = RecusaAgrupamento(q);
    EXPECT_EQ(q.FieldByName("SEQUENCIAL_ROMANEIO").AsInteger(), 2);  // back where it was
    return recusa;
  }
  database::testing::BancoCarregado banco;
};

TEST_F(Agrupamento, CadaColunaECadaEstado) {
  // The plain rows must pass first. This also shows that the blank ID_MDFE counts as no MDF-e, and
  // that the unticked third row, with its type 'P' and MDF-e '5', causes no refusal.
  EXPECT_EQ(Recusa(), "");
  struct Caso {
    const char *coluna, *valor, *mensagem;
  } casos[] = {
      {"DATA_ROMANEIO", "'17/12/2026'",
       "Para continuar todos os romaneios selecionados devem ser da mesma \"Data\"."},
      {"DATA_FATURAMENTO", "NULL",
       "Para continuar todos os romaneios selecionados devem ser da mesma \"Data "
       "Faturamento\"."},
      {"PLACA_VEICULO", "'XYZ9K88'",
       "Para continuar todos os romaneios selecionados devem ter a mesma \"Placa\"."},
      {"CODIGO_VEICULO", "'8'",
       "Para continuar todos os romaneios selecionados devem ter o mesmo \"Veículo\"."},
      {"SEQUENCIAL_TRANSPORTADORA", "'4'",
       "Para continuar todos os romaneios selecionados devem ser a mesma "
       "\"Transportadora\"."},
      {"CODIGO_MOTORISTA", "'10'",
       "Para continuar todos os romaneios selecionados devem o mesmo \"Motorista\"."},
      {"TIPO_ROMANEIO", "'F'",
       "Para continuar todos os romaneios selecionados devem estar \"Faturados\" e "
       "\"Autorizados\"."},
      {"ID_MDFE", "'15'", "Para continuar nenhum romaneio selecionado pode ter MDF-e relacionado."},
      {"SEQUENCIAL_ROMANEIO_MESTRE", "'1'",
       "Para continuar nenhum romaneio selecionado pode ter \"Romaneio Mestre\"."},
      {"RM", "'1'", "Para continuar nenhum romaneio selecionado pode ser um \"Romaneio Mestre\"."}};
  // The whole message is compared, so a refusal for the wrong column fails too; the column name
  // printed on failure tells which case it was.
  for (const Caso& c : casos) EXPECT_EQ(Recusa(c.coluna, c.valor), c.mensagem) << c.coluna;
}

}  // namespace
}  // namespace kapro::montagem
