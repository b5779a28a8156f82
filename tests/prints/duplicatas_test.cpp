#include <gtest/gtest.h>

#include <sstream>

#include "core/encoding.h"
#include "core/textfile.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/recording_dialogs.h"
#include "prints/duplicatas/duplicatas.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::duplicatas;

// The demo's billed invoices through the host's billed-invoice form, the duplicata printer's
// port a file of the test's folder.
class Duplicatas : public BaseNotasSaida {
 protected:
  void Prepara(std::initializer_list<int> ids) {
    std::vector<double> notas(ids.begin(), ids.end());
    form = std::make_unique<host::NotasFaturadas>(*conn, servicos, notas.front());
    std::ostringstream err;
    ASSERT_TRUE(host::PreparaDuplicatas(*conn, *form, notas, err)) << err.str();
    form->RDPrintDup().PortaComunicacao = (pasta / "dup.txt").string();
  }
  // The file sent, back in UTF-8.
  std::string Arquivo() const { return Cp1252ToUtf8(ReadFileBytes(pasta / "dup.txt")); }
  std::vector<std::string> Linhas() const {
    std::vector<std::string> linhas;
    std::istringstream texto(Arquivo());
    for (std::string l; std::getline(texto, l);) linhas.push_back(l.substr(0, l.size() - 1));
    return linhas;
  }
  std::string Situacao(int titulo) {
    return Sql(
        "SELECT SITUACAO_DUPLICATA FROM KAPRO_FIN.TITULO_RECEBER "
        "WHERE SEQUENCIAL_TITULO_RECEBER = " +
        std::to_string(titulo));
  }
};

// Ferlux's form: 36 lines a title, condensed print on and off, the amount in words upper-cased;
// the title is marked printed once its file has gone.
TEST_F(Duplicatas, FerluxGoldenFile) {
  Prepara({5002});
  EXPECT_EQ(Situacao(500201), "G");
  ImprimeDuplicataFerlux(*conn, *form);
  EXPECT_TRUE(print::MatchesGolden(
      Arquivo(),
      std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/prints/golden/duplicatas/ferlux_5002.txt"));
  EXPECT_EQ(Situacao(500201), "I");
  EXPECT_EQ(form->texto1, "oitocentos e cinquenta e oito reais");
}

// The other four layouts on the person's invoice, each written out by hand: the title of a
// portfolio species, the client's billing address, a daily interest and an observation row.
TEST_F(Duplicatas, EveryLayoutGoldenFile) {
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.AnswerInput(std::string("5,00%"));
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) "
      "VALUES (9001, 'DUPLICATA EM CARTEIRA', 'CA')");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 9001, MORA_DIARIA = 1.25 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 500201");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET ENDERECO_COBRANCA = 'RUA SETE', NUMERO_COBRANCA = '45', "
      "CIDADE_COBRANCA = 'UBERABA', UF_COBRANCA = 'MG' WHERE CODIGO_CLIENTE = 5102");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER_OBSERVACAO (ID_TITULO_RECEBER_OBSERVACAO, "
      "SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1, OBSERVACAO2, OBSERVACAO3, OBSERVACAO4) "
      "VALUES (1, 500201, 'OB', 'PGTO', 'PARC', '1.250,50')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (9002, 'UBERABA', 'MG')");
  conn->ExecSQL("INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('38010000', 9002)");
  const auto golden = [](const char* nome) {
    return std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/prints/golden/duplicatas" / nome;
  };

  Prepara({5002});
  ImprimeDuplicataSulmaro(*conn, *form);
  EXPECT_TRUE(print::MatchesGolden(Arquivo(), golden("sulmaro_5002.txt")));
  Prepara({5002});
  ImprimeDuplicataValdemor(*conn, *form);
  EXPECT_TRUE(print::MatchesGolden(Arquivo(), golden("valdemor_5002.txt")));
  conn->ExecSQL("UPDATE KAPRO_FIN.TITULO_RECEBER SET SITUACAO_DUPLICATA = 'G'");
  Prepara({5002});
  ImprimeDuplicataHestral(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(servicos->printed[0].Text(), golden("hestral_5002.txt")));
  Prepara({5002});
  ImprimeDuplicataCalvento(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 2u);
  EXPECT_TRUE(print::MatchesGolden(servicos->printed[1].Text(), golden("calvento_5002.txt")));
}

// Five titles give 5 x 36 + 1 lines, each form opening with condensed print; Sulmaro's and
// Valdemor's lines; Valdemor marks nothing.
TEST_F(Duplicatas, FormsOfTheThreeLayouts) {
  Prepara({5001});
  ImprimeDuplicataSulmaro(*conn, *form);
  auto l = Linhas();
  ASSERT_EQ(l.size(), 5u * 36 + 1);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(l[static_cast<size_t>(36 * k)], "\x1B\x0F");
  EXPECT_EQ(l.back(), "\x1B\x12");
  EXPECT_EQ(l[5].substr(90), "18/12/2026");
  EXPECT_EQ(l[9].substr(38, 6), "005001");
  EXPECT_EQ(l[18], std::string(47, ' ') + "UBERLÂNDIA" + std::string(54, ' ') + "MG");
  EXPECT_EQ(Situacao(500101), "I");

  // Valdemor reads the titles of a portfolio species ('CA') and the client's city by postal code.
  conn->ExecSQL("UPDATE KAPRO_FIN.TITULO_RECEBER SET SITUACAO_DUPLICATA = 'G'");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) "
      "VALUES (9001, 'CARTEIRA', 'CA')");
  conn->ExecSQL("UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 9001");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (9001, 'UBERLÂNDIA', 'MG')");
  conn->ExecSQL("INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('38400100', 9001)");
  Prepara({5001});
  ImprimeDuplicataValdemor(*conn, *form);
  l = Linhas();
  ASSERT_EQ(l.size(), 5u * 36 + 1);
  EXPECT_EQ(l[6].substr(98), "18/12/2026");
  EXPECT_EQ(l[16], std::string(39, ' ') + "AVENIDA BRASÍLIA 1500" + std::string(66 - 21, ' ') +
                       std::string(10, ' ') + "JARDIM AMÉRICA");
  EXPECT_EQ(Situacao(500101), "G");
}

// An invoice without duplicatas sends the closing line alone.
TEST_F(Duplicatas, NothingToPrint) {
  conn->ExecSQL(
      "DELETE FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 5002");
  Prepara({5002});
  ImprimeDuplicataFerlux(*conn, *form);
  EXPECT_EQ(Arquivo(), "\x1B\x12\r\n");
}

// Hestral: a job a title with the special conditions asked once, the title marked when its
// set-up is confirmed; a cancelled set-up prints and marks nothing.
TEST_F(Duplicatas, HestralJobs) {
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.AnswerInput(std::string("3,50%"));
  servicos->setupAnswers = {print::SetupChoice{}, std::nullopt};
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) "
      "VALUES (9001, 'DUPLICATA EM CARTEIRA', 'CA')");
  conn->ExecSQL("UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 9001");
  Prepara({5001});
  ImprimeDuplicataHestral(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 4u);
  const auto l = print::Linhas(servicos->printed[0].Text());
  EXPECT_EQ(l.at(6).substr(55), "18 DE DEZEMBRO DE 2026");
  EXPECT_EQ(l.at(10).substr(28, 24), "5001-1   R$   1.300,00  ");
  EXPECT_EQ(l.at(10).substr(61), "15/01/2027");
  EXPECT_EQ(l.at(13).substr(37), "APOS VCTO COBRAR COMIS.DE PERMANEN.DE 3,50% AO MES");
  EXPECT_EQ(l.at(19).substr(38, 18), "12.345.678/0001-95");
  EXPECT_EQ(l.at(21).substr(37), "MIL E TREZENTOS REAIS " + std::string(21, '*'));
  EXPECT_EQ(l.at(31).substr(28), "DUPLICATA EM CARTEIRA");
  EXPECT_EQ(dialogos.All().size(), 1u);
  EXPECT_EQ(Situacao(500101), "I");
  EXPECT_EQ(Situacao(500102), "G");
  EXPECT_EQ(Situacao(500103), "I");
}

// Calvento: the amount through the title's price index at the invoice's issue date; a title
// without an index is in reais; an index without a value stops the run.
TEST_F(Duplicatas, CalventoIndex) {
  Prepara({5002});
  ImprimeDuplicataCalvento(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  auto l = print::Linhas(servicos->printed[0].Text());
  EXPECT_EQ(l.at(11).substr(29, 10), "    858,00");
  EXPECT_EQ(l.at(23).substr(27), "OITOCENTOS E CINQUENTA E OITO REAIS " + std::string(7, '*'));

  conn->ExecSQL("INSERT INTO KAPRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (77, 'UFIR')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) "
      "VALUES (77, TO_DATE('18/12/2026', 'DD/MM/YYYY'), 1.5)");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_INDICE = 77 WHERE SEQUENCIAL_TITULO_RECEBER = "
      "500201");
  servicos->printed.clear();
  Prepara({5002});
  ImprimeDuplicataCalvento(*conn, *form);
  l = print::Linhas(servicos->printed.at(0).Text());
  EXPECT_EQ(l.at(11).substr(29, 10), "  1.287,00");

  conn->ExecSQL("DELETE FROM KAPRO_FIN.COTACAO_INDICE WHERE CODIGO_INDICE = 77");
  Prepara({5002});
  EXPECT_THROW(ImprimeDuplicataCalvento(*conn, *form), Exception);
}

}  // namespace
}  // namespace kapro::teste
