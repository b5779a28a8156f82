#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/recording_dialogs.h"
#include "prints/outgoing/layouts.h"
#include "tests/database/parametros_vendas.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// Company 1 with its S.I.F. number, a fiscal price list above one product's price, a driver on
// the load list.
class Dunaxe : public BaseNotasSaida {
 protected:
  Dunaxe() {
    for (const char* sql :
         {"UPDATE KAPRO_FIS.EMPRESA SET SIF = '1234', RAZAO_SOCIAL = 'FRIGODEMO LTDA' "
          "WHERE CODIGO_EMPRESA = 1",
          "UPDATE KAPRO.CONFIG_KAPRO SET TABELA_PAUTA = 1",
          "INSERT INTO KAPRO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
          "PRECO_TABELA) VALUES (1, 5101, 45)",
          "INSERT INTO KAPRO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
          "PRECO_TABELA) VALUES (1, 5102, 30)",
          "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) "
          "VALUES (51, 'JOSÉ DOS SANTOS')",
          "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 51"})
      conn->ExecSQL(sql);
    database::testing::ParametrosVendas(*conn, 1, "IMPRIME_FRETE_NOTA", "0");
  }
  std::vector<std::string> Linhas(size_t job) const {
    return print::Linhas(servicos->printed.at(job).Text());
  }
};

TEST_F(Dunaxe, GoldenPages) {
  struct Caso {
    Rotina rotina;
    const char* golden;
  };
  for (const Caso& c : {Caso{ImprimeNotaSaidaDunaxe, "dunaxe_5001.txt"},
                        Caso{ImprimeNotaSaidaDunaxeSarpio, "dunaxe_sarpio_5001.txt"},
                        Caso{ImprimeNotaSaidaDunaxeContinuo, "dunaxe_continuo_5001.txt"},
                        Caso{ImprimeNotaSaidaDunaxeLenfar, "dunaxe_lenfar_5001.txt"},
                        Caso{ImprimeNotaSaidaDunaxeMorvel, "dunaxe_morvel_5001.txt"},
                        Caso{ImprimeNotaSaidaDunaxeQuelba, "dunaxe_quelba_5001.txt"}}) {
    SCOPED_TRACE(c.golden);
    conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'N'");
    conn->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = '5001' WHERE SEQUENCIAL_NOTA_SAIDA = 5001");
    conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 7000");
    // The Quelba form's price list shares its lines with the driver: none there.
    if (c.rotina == ImprimeNotaSaidaDunaxeQuelba) conn->ExecSQL("DELETE FROM KAPRO_VEN.ITEM_PRECO");
    ASSERT_TRUE(Escolhe({5001}));
    c.rotina(*conn, *form);
    ASSERT_EQ(servicos->printed.size(), 1u);
    EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida(c.golden)));
    EXPECT_EQ(Nota(5001), "I/7001");
    EXPECT_EQ(Sql("SELECT DOCUMENTO FROM KAPRO_VEN.CONTA_CORRENTE_ENTIDADE"), "7001");
  }
  EXPECT_EQ(form->extenso, "");
}

// The Dunaxe entry prints each invoice on its company's form: company 4 on Sarpio's, 5 on
// Quelba's, the others on its own; the amount in words of the model kept on the form.
TEST_F(Dunaxe, EachInvoiceOnItsCompanysForm) {
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET CODIGO_EMPRESA = 4 WHERE SEQUENCIAL_PEDIDO = 5002");
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET CODIGO_EMPRESA = 5 WHERE SEQUENCIAL_PEDIDO = 5006");
  for (const char* empresa : {"4", "5"}) {
    conn->ExecSQL(std::string("INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, ") +
                  "RAMO_ATIVIDADE) VALUES (" + empresa + ", 'PLANTA', 'FRIG')");
    conn->ExecSQL(std::string("INSERT INTO KAPRO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, ") +
                  "SEQUENCIA_NOTA) VALUES (" + empresa + ", " + empresa + "00)");
  }
  ASSERT_TRUE(Escolhe({5006, 5002, 5001}));
  ImprimeNotaSaidaDunaxe(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 3u);
  EXPECT_EQ(Linhas(0).at(3).substr(97), "007001");   // 5001, Dunaxe: line 4
  EXPECT_EQ(Linhas(1).at(2).substr(119), "000401");  // 5002, Sarpio: line 3
  EXPECT_EQ(Linhas(2).at(1).substr(119), "000501");  // 5006, Quelba: line 2
  EXPECT_EQ(servicos->printed[0].document.pages[0].lines, 86);
  EXPECT_EQ(servicos->printed[1].document.pages[0].lines, 96);
  // 5006 goes abroad: zeros and ISENTO, no ICMS summary nor price list.
  const auto quelba = Linhas(2);
  EXPECT_EQ(quelba.at(10).substr(87, 18), "00.000.000/0000-00");
  EXPECT_EQ(quelba.at(14).substr(91, 6), "ISENTO");
  EXPECT_EQ(quelba.at(50).find("6101"), std::string::npos);
  EXPECT_EQ(quelba.at(58).find("Pauta"), std::string::npos);
  EXPECT_EQ(Nota(5002), "I/401");
  EXPECT_EQ(Nota(5006), "I/501");
  EXPECT_EQ(form->extenso,
            "SEIS MIL QUATROCENTOS E SESSENTA E UM REAIS E NOVENTA E CINCO CENTAVOS");
}

// Twenty products and the tax remark make 21 body lines, which refuse the invoice: the ones
// before it (by number) printed, it and the later ones untouched, its titles too.
TEST_F(Dunaxe, TwentyOneBodyLinesRefuseTheInvoice) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA, "
      "TIPO_UNIDADE_MEDIDA) SELECT SEQUENCIAL_ITEM_SAIDA + 10, 5003, 5101, 1, 10, 42.9, 'KG', 'P' "
      "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA BETWEEN 500305 AND 500310");
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.Answer(ui::ModalResult::Ok);
  ASSERT_TRUE(Escolhe({5006, 5003, 5001}));
  EXPECT_THROW(ImprimeNotaSaidaDunaxe(*conn, *form), EAbort);
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text, "A nota possui mais itens que o permitido!");
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(Nota(5001), "I/7001");
  EXPECT_EQ(Nota(5003), "N/5003");
  EXPECT_EQ(Nota(5006), "N/5006");
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO LIKE '7002%'"),
            "0");
  EXPECT_FALSE(form->Componente(0).Aberto());
}

// The continuous form with 26 item lines: 25 on the first page, the amount carried on line 53,
// asterisks in the totals, the header again and the carried amount on line 28 of the second
// page, the 26th line on 29, the closing blocks there only.
TEST_F(Dunaxe, ContinuousFormCarriesToTheNextPage) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA, "
      "TIPO_UNIDADE_MEDIDA) SELECT SEQUENCIAL_ITEM_SAIDA + 20, 5003, 5101, 1, 10, 42.9, 'KG', 'P' "
      "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA BETWEEN 500301 AND 500312");
  ASSERT_TRUE(Escolhe({5003}));
  ImprimeNotaSaidaDunaxeContinuo(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const auto& paginas = servicos->printed[0].document.pages;
  ASSERT_EQ(paginas.size(), 2u);
  const auto linhas = Linhas(0);
  // The second page starts after the first page's 88 lines and the form feed line.
  const size_t segunda = 89;
  EXPECT_EQ(linhas.at(51).substr(0, 8), "    5101");
  EXPECT_EQ(linhas.at(52), std::string(9, ' ') + "A TRANSPORTAR....           10.725,00");
  EXPECT_EQ(linhas.at(56).substr(18, 8), "********");
  EXPECT_EQ(linhas.at(84).substr(146), "007001");
  EXPECT_EQ(linhas.at(segunda + 3).substr(146), "007001");
  EXPECT_EQ(linhas.at(segunda + 27), std::string(9, ' ') + "DE TRANSPORTE....           10.725,00");
  EXPECT_EQ(linhas.at(segunda + 28).substr(0, 8), "    5101");
  EXPECT_EQ(linhas.at(segunda + 56).substr(144), "6.006,00");
  EXPECT_EQ(Nota(5003), "I/7001");
}

// A company in Mato Grosso do Sul prints the freight's base and ICMS instead of the CIF clause.
TEST_F(Dunaxe, FreightOfACompanyInMatoGrossoDoSul) {
  conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET UF = 'MS' WHERE CODIGO_EMPRESA = 1");
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaDunaxeContinuo(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(Linhas(0).at(34),
            std::string(10, ' ') +
                "Base Calculo FRETE:   120,50   Valor ICMS Frete:   14,46 Aliq: 12,00");
}

// The ESC/P streams up to the form number: 8 lines per inch, the form's length, 20 cpi
// condensed, the number expanded (Dunaxe: line 4; the continuous form: "XX" on line 3, the
// number on line 4).
TEST_F(Dunaxe, EscP) {
  const std::string esc = "\x1B";
  const std::string inicio = esc + "@" + esc + "0" + esc + "C";
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaDunaxe(*conn, *form);
  std::string esperado = inicio + "V" + "\r\n\r\n\r\n" + esc + "M\x0F" + std::string(97, ' ') +
                         esc + "W\x01" + "007001\r\n";
  EXPECT_EQ(servicos->printed.at(0).EscP().substr(0, esperado.size()), esperado);

  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'N'");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = '5001' WHERE SEQUENCIAL_NOTA_SAIDA = 5001");
  conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 7000");
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaDunaxeContinuo(*conn, *form);
  esperado = inicio + "X" + "\r\n\r\n" + esc + "M\x0F" + std::string(101, ' ') + "XX\r\n" +
             std::string(146, ' ') + esc + "W\x01" + "007001\r\n";
  EXPECT_EQ(servicos->printed.at(0).EscP().substr(0, esperado.size()), esperado);
}

// A preview writes nothing, the titles included, and keeps the typed number.
TEST_F(Dunaxe, PreviewWritesNothing) {
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1");
  print::SetupChoice previa;
  previa.preview = true;
  servicos->setupAnswers.push_back(previa);
  ASSERT_TRUE(Escolhe({5001}, 900));
  ImprimeNotaSaidaDunaxeSarpio(*conn, *form);
  ASSERT_EQ(servicos->previewed.size(), 1u);
  EXPECT_EQ(Nota(5001), "N/5001");
  EXPECT_EQ(Sql("SELECT MIN(NUMERO_TITULO) FROM KAPRO_FIN.TITULO_RECEBER"), "5001-1");
  EXPECT_EQ(form->numero_nota_inicial, 900);
}

}  // namespace
}  // namespace kapro::teste
