// Trip fuel orders on the demo trips: the first voucher as written by hand, which orders print
// and in what order, the full tank, the dividing line, and the warning when nothing prints.
#include <gtest/gtest.h>

#include <sstream>

#include "core/textfile.h"
#include "edoc/ordem_abastecimento.h"
#include "platform/db/sql_lexer.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

class OrdemAbastecimento : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  OrdemAbastecimento() : selecao(base.Conn.get()), ordens(*base.Conn) {
    db::Connection& conn = *base.Conn;
    for (const std::string& c :
         db::SplitStatements(ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) /
                                           "database/demo/demo_ordem_abastecimento.sql")))
      conn.ExecSQL(c);
    conn.SetClock([] { return TDateTime(46376.4); });
    modal.SetFallback([this](QWidget* janela) {
      for (const print::ReportPage& p : ordens.Relatorio.Pages()) {
        paginas.push_back(p.Text());
        divisorias.push_back(0);
        for (const print::PageOp& op : p.ops)
          if (op.name == "ppLinhaDivisoria") ++divisorias.back();
      }
      ui::CloseWindow(janela);
    });
  }
  // The vouchers of these CT-e on the screen.
  bool Visualiza(const std::string& ctes) {
    selecao.Close();
    selecao.SQL.SetText("SELECT ID_CTE FROM KAPRO_FIS.CTE WHERE ID_CTE IN (" + ctes +
                        ") ORDER BY ID_CTE");
    selecao.Open();
    return ordens.Imprime(selecao, false);
  }
  static std::vector<std::string> Linhas(const std::string& texto) {
    std::vector<std::string> linhas;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) linhas.push_back(l);
    return linhas;
  }

  BaseEdoc base;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  data::Query selecao;
  edoc::OrdemAbastecimento ordens;
  ui::ModalRunner modal;
  std::vector<std::string> paginas;
  std::vector<int> divisorias;
};

// The orders neither cancelled nor settled, by number, one page each: the first as written by
// hand, the full tank whatever its quantity, the line under the first and the third; the manual
// CT-e's order is left out.
TEST_F(OrdemAbastecimento, OrdensDaViagemEmOrdem) {
  ASSERT_TRUE(Visualiza("7420, 7421"));
  ASSERT_EQ(paginas.size(), 3u);
  EXPECT_EQ(Linhas(paginas[0]), LinhasGolden("ordem_abastecimento_9001.txt"));
  EXPECT_NE(paginas[1].find("9002\n"), std::string::npos);
  EXPECT_NE(paginas[1].find("QUANTIDADE:\nCOMPLETAR O TANQUE\n"), std::string::npos);
  EXPECT_NE(paginas[2].find("9005\n"), std::string::npos);
  EXPECT_NE(paginas[2].find("90 LITROS\n"), std::string::npos);
  EXPECT_EQ(divisorias, (std::vector<int>{1, 0, 1}));
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5"), "2");
}

// Nothing to print (the manual CT-e alone, or a CT-e without a trip): the warning, no preview.
TEST_F(OrdemAbastecimento, SemOrdensAvisa) {
  size_t avisos = 0;
  for (const char* ctes : {"7421", "7401"}) {
    EXPECT_FALSE(Visualiza(ctes)) << ctes;
    ASSERT_EQ(dialogs.Messages().size(), ++avisos) << ctes;
    EXPECT_EQ(dialogs.Messages().back().text, "Não foi Encontrado Dados para a Impressão!");
  }
  EXPECT_TRUE(paginas.empty());
}

}  // namespace
}  // namespace kapro::teste
