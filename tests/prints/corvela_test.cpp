#include <gtest/gtest.h>

#include <cstdlib>

#include "core/exceptions.h"
#include "platform/print/testing/golden.h"
#include "platform/ui/recording_dialogs.h"
#include "prints/outgoing/layouts.h"
#include "tests/database/parametros_vendas.h"
#include "tests/prints/base_notas_saida.h"

namespace kapro::teste {
namespace {

using namespace prints::saida;

// Company 1 with its serie and fiscal seal, the order's category (the ICMS group's remark
// applies), body remark and delivery place, a price-list price above the unit price with the
// group's reduction, the billing types' queues; company 6, Corvela Quimica's.
class Corvela : public BaseNotasSaida {
 protected:
  Corvela() {
    for (const char* sql : {
             "INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE) VALUES (6, 'Q')",
             "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF, RAMO_ATIVIDADE) "
             "VALUES (6, 'CORVELA QUIMICA LTDA', 'SP', 'FRIG')",
             "UPDATE KAPRO_VEN.TIPO_FATURAMENTO SET PORTA_IMPRESSORA = 'fila_vendas' "
             "WHERE ID_TIPO_FATURAMENTO = 3",
             "UPDATE KAPRO_VEN.TIPO_FATURAMENTO SET PORTA_IMPRESSORA = 'fila_remessas' "
             "WHERE ID_TIPO_FATURAMENTO = 4",
             "UPDATE KAPRO_VEN.TIPO_FATURAMENTO SET PORTA_IMPRESSORA = '/dev/lp0' "
             "WHERE ID_TIPO_FATURAMENTO = 5",
             "INSERT INTO KAPRO_VEN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, "
             "ENDERECO, NUMERO, CIDADE) VALUES (5001, 5101, 'RUA DO PORTO', '45', 'UBERLÂNDIA')",
             "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 51, "
             "OBSERVACAO_CORPO_NOTA = 'Entregar na doca 3' || CHR(13), SEQUENCIAL_LOCAL_ENTREGA = "
             "5001 WHERE SEQUENCIAL_PEDIDO = 5001",
             "UPDATE KAPRO.CONFIG_KAPRO SET TABELA_PAUTA = 9",
             "INSERT INTO KAPRO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
             "PRECO_TABELA) VALUES (9, 5101, 45)",
             "UPDATE KAPRO_VEN.ITEM_GRUPO_ICMS SET REDUCAO = 20",
         })
      conn->ExecSQL(sql);
    database::testing::ParametrosVendas(
        *conn, 1, "IMPRIME_FRETE_NOTA, SERIE, PERCENTUAL_BASE, UTILIZA_SELO_FISCAL",
        "0, 'U', 0, 1");
  }
  std::string Serie(int id) {
    return Sql("SELECT SERIE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = " +
               std::to_string(id));
  }
};

// The stored number, the rows by product code and the texts after them, the NCM line, the tax
// and body remarks, the ICMS summary, the price list with its reduced base, the due dates and
// the classifications; the invoice marked with the company's serie.
TEST_F(Corvela, QuimicaGoldenPage) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaCorvelaQuimica(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("corvela_quimica_5001.txt")));
  EXPECT_EQ(Nota(5001), "I/5001");
  EXPECT_EQ(Serie(5001), "U");
  EXPECT_EQ(form->numero_nota_inicial, 5001);
}

// Sixteen rows: fifteen on the first page, the carried amount, the continued page's asterisks
// and sheet line; the sixteenth below the carried amount; the price list within line 55 on an
// invoice of two pages, the due-date title alone without titles.
TEST_F(Corvela, QuimicaContinuedInvoiceGoldenPages) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA, "
      "TIPO_UNIDADE_MEDIDA) SELECT SEQUENCIAL_ITEM_SAIDA + 4, 5003, 5101, 1, 10, 42.9, 'KG', 'P' "
      "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA BETWEEN 500311 AND 500312");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET PESO_BRUTO = 190, PESO_LIQUIDO = 180 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 5003");
  ASSERT_TRUE(Escolhe({5003}));
  ImprimeNotaSaidaCorvelaQuimica(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("corvela_quimica_5003.txt")));
}

// The Corvela form on the queue of billing type 3: the fiscal seal, the remark of the ICMS group
// (the product total is not the base), the order's body remark, the ICMS summary and the price
// list, no due dates.
TEST_F(Corvela, GoldenPage) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaCorvela(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(servicos->printed[0].porta, "fila_vendas");
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("corvela_5001.txt")));
  EXPECT_EQ(Nota(5001), "I/5001");
  EXPECT_EQ(Serie(5001), "U");
}

// The ESC/P stream up to the form number: the 20 cpi page, the mark at column 106 and the
// stored number expanded at column 144.
TEST_F(Corvela, EscP) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaCorvela(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const std::string esc = "\x1B";
  const std::string esperado = esc + "@" + esc + "2" + esc + "C" + "\x42" + "\r\n\r\n\r\n" + esc +
                               "M\x0F" + std::string(105, ' ') + "XX" + std::string(36, ' ') + esc +
                               "W\x01" + "005001\r\n";
  EXPECT_EQ(servicos->printed[0].EscP().substr(0, esperado.size()), esperado);
}

// A customer abroad on Corvela: zeros and ISENTO, the contract line, the order's note in three
// pieces of 73 where the summary would be and the containers' exchange rate, the classifications
// on line 59.
TEST_F(Corvela, ForeignCustomer) {
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET OBSERVACAO_NOTA = '" + std::string(73, 'a') +
                std::string(73, 'b') + std::string(80, 'c') + "' WHERE SEQUENCIAL_PEDIDO = 5006");
  for (const char* sql : {
           "INSERT INTO KAPRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (2, 'DOLAR')",
           "INSERT INTO KAPRO_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, NUMERO_ORDEM, CODIGO_MOEDA) "
           "VALUES (1, 'OV-1', 2)",
           "INSERT INTO KAPRO_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) "
           "VALUES (1, 1, 'INV-1')",
           "INSERT INTO KAPRO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO, NUMERO_CONTAINER, "
           "VALOR_TAXA_CAMBIO) VALUES (1, 5006, 'MSKU1234567', 5.4321)",
           "INSERT INTO KAPRO_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, "
           "ID_INVOICE, SEQUENCIAL_PRODUTO) VALUES (1, 1, 1, 5101)",
       })
    conn->ExecSQL(sql);
  ASSERT_TRUE(Escolhe({5006}));
  ImprimeNotaSaidaCorvela(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas.at(11).substr(103, 18), "00.000.000/0000-00");
  EXPECT_EQ(linhas.at(15).substr(105), "ISENTO");
  EXPECT_EQ(linhas.at(49).substr(1), std::string(73, 'a'));
  EXPECT_EQ(linhas.at(50).substr(1), std::string(73, 'b'));
  EXPECT_EQ(linhas.at(51).substr(1), std::string(73, 'c'));
  EXPECT_EQ(linhas.at(52).substr(1), "COTACAO DOLAR R$5,432");
  EXPECT_EQ(linhas.at(58).substr(1), "02013-02013000");
  EXPECT_EQ(linhas.at(55).find("Pauta"), std::string::npos);
}

// Twenty-seven rows fill the continued page: a third page of the closing blocks, every sheet
// line counting three pages, the legal text on the last page.
TEST_F(Corvela, RowsFillingTheContinuedPage) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA, "
      "TIPO_UNIDADE_MEDIDA) SELECT SEQUENCIAL_ITEM_SAIDA + 1000, 5003, 5101, 1, 10, 42.9, 'KG', "
      "'P' FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_SAIDA BETWEEN 500301 AND "
      "500313");
  ASSERT_TRUE(Escolhe({5003}));
  ImprimeNotaSaidaCorvela(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const auto& paginas = servicos->printed[0].document.pages;
  ASSERT_EQ(paginas.size(), 3u);
  const auto linhas = print::Linhas(Impresso());
  const size_t pagina = 67;  // 66 lines and the form feed
  EXPECT_EQ(linhas.at(33).substr(27), "A TRANSPORTAR....    6.006,00");
  EXPECT_EQ(linhas.at(55).substr(1), "Folha 01 / 03 - Continua...");
  EXPECT_EQ(linhas.at(43).substr(96, 6), " **  *");  // the freight type's "**" at column 98
  EXPECT_EQ(linhas.at(pagina + 19).substr(9), "DE TRANSPORTE .....  6.006,00");
  EXPECT_EQ(linhas.at(pagina + 32).substr(4, 4), "5101");
  EXPECT_EQ(linhas.at(pagina + 33).substr(27), "A TRANSPORTAR....    11.583,00");
  EXPECT_EQ(linhas.at(pagina + 55).substr(1), "Folha 02 / 03 - Continua...");
  EXPECT_EQ(linhas.at(2 * pagina + 19).substr(1), "NCM: 02013000");  // no rows are left
  EXPECT_EQ(linhas.at(2 * pagina + 35).substr(87),
            "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32");
  EXPECT_EQ(linhas.at(2 * pagina + 55).substr(1), "Folha 03 / 03");
}

// CorvelaCP: the set-up dialog for the invoice, its rows from line 25, the remarks always, the
// closing blocks three lines lower, "Total: " in the last page's foot.
TEST_F(Corvela, CorvelaCPGoldenPage) {
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaCorvelaCP(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(servicos->printed[0].porta, "fila_vendas");
  EXPECT_TRUE(print::MatchesGolden(Impresso(), GoldenSaida("corvelacp_5001.txt")));
  EXPECT_EQ(Nota(5001), "I/5001");
}

// CorvelaCP's price list on the last of two pages runs down to line 59: the summary row on 54,
// the title on 55, the invoice's own row and three added rows on 56 to 59, the classifications
// on 60. Each added row: (10 x 45 - 429) less 20% = 16,80, its ICMS at 12% 2,02.
TEST_F(Corvela, CorvelaCPPriceListOverPagesDownToLine59) {
  for (int n = 1; n <= 10; ++n)
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA, "
        "TIPO_UNIDADE_MEDIDA, VALOR_TOTAL, VALOR_UNITARIO_PAUTA) VALUES (" +
        std::to_string(5001900 + n) + ", 5001, 5101, 1, 10, 42.9, 'KG', 'P', 429, 0)");
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaCorvelaCP(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 1u);
  ASSERT_EQ(servicos->printed[0].document.pages.size(), 2u);
  const auto linhas = print::Linhas(Impresso());
  const size_t pagina = 67;  // 66 lines and the form feed
  EXPECT_EQ(linhas.at(pagina + 54).substr(1, 13), "Pauta Fiscal:");
  // The rows of one product come in no set order: one line of each kind of row.
  int proprias = 0, acrescidas = 0;
  for (size_t linha = 55; linha <= 58; ++linha) {
    const std::string& texto = linhas.at(pagina + linha);
    ASSERT_GE(texto.size(), 22u) << linha;
    EXPECT_EQ(texto.substr(15, 7), "   5101") << linha;
    proprias += texto.find("168,84  20,26") != std::string::npos;
    acrescidas += texto.find("16,80   2,02") != std::string::npos;
  }
  EXPECT_EQ(proprias, 1);
  EXPECT_EQ(acrescidas, 3);
  EXPECT_EQ(linhas.at(pagina + 59).substr(1, 15), "02013-02013000 ");
}

// A preview chosen in CorvelaCP's set-up dialog shows the invoice and marks nothing.
TEST_F(Corvela, CorvelaCPPreviewMarksNothing) {
  ASSERT_TRUE(Escolhe({5001}));
  form->Componente(0).OpcoesPreview.Preview = true;
  ImprimeNotaSaidaCorvelaCP(*conn, *form);
  EXPECT_TRUE(servicos->printed.empty());
  ASSERT_EQ(servicos->previewed.size(), 1u);
  EXPECT_EQ(Nota(5001), "N/5001");
}

// NS/99 on CorvelaCP: the issuer's new registration and address from the settings after the
// summary, no price list, no brand.
TEST_F(Corvela, CorvelaCPIssuerLines) {
  setenv("KAPRO_CORVELACP_INSCRICAO", "123.456.789.110", 1);
  setenv("KAPRO_CORVELACP_ENDERECO", "RUA NOVA 10", 1);
  setenv("KAPRO_CORVELACP_CIDADE", "CENTRO - CAMPINAS - SP - 13010-000", 1);
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ESPECIE = 'NS', SEQUENCIAL_CATEGORIA_PEDIDO = 99 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 5001");
  ASSERT_TRUE(Escolhe({5001}));
  ImprimeNotaSaidaCorvelaCP(*conn, *form);
  unsetenv("KAPRO_CORVELACP_INSCRICAO");
  unsetenv("KAPRO_CORVELACP_ENDERECO");
  unsetenv("KAPRO_CORVELACP_CIDADE");
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_EQ(servicos->printed[0].porta, "fila_remessas");
  const auto linhas = print::Linhas(Impresso());
  EXPECT_EQ(linhas.at(54).substr(1), "NOVA INSCRICAO ESTADUAL: 123.456.789.110");
  EXPECT_EQ(linhas.at(55).substr(1), "NOVO ENDERECO: RUA NOVA 10");
  EXPECT_EQ(linhas.at(56).substr(1), "CENTRO - CAMPINAS - SP - 13010-000");
  EXPECT_EQ(linhas.at(50).find("FRIGOSUL"), std::string::npos);
}

// The grid's invoice of company 6 hands the whole list to Corvela Quimica, whatever each
// invoice's company, and the run ends silently; each invoice gets its company's serie.
TEST_F(Corvela, Company6HandsOverToQuimica) {
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_EMPRESA = 6 WHERE SEQUENCIAL_NOTA_SAIDA = 5002");
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET CODIGO_EMPRESA = 6 WHERE SEQUENCIAL_PEDIDO = 5002");
  ASSERT_TRUE(Escolhe({5002, 5001}));
  EXPECT_THROW(ImprimeNotaSaidaCorvela(*conn, *form), EAbort);
  ASSERT_EQ(servicos->printed.size(), 2u);
  for (const auto& job : servicos->printed)
    EXPECT_EQ(print::Linhas(job.Text()).at(3).substr(107, 2), "XX");  // Quimica's mark
  EXPECT_EQ(Serie(5001), "U");
  EXPECT_EQ(Serie(5002), "Q");

  // The grid's invoice of company 1: company 6's invoice prints on the Corvela form.
  ASSERT_TRUE(Escolhe({5001, 5002}));
  ImprimeNotaSaidaCorvela(*conn, *form);
  ASSERT_EQ(servicos->printed.size(), 2u);
  EXPECT_EQ(print::Linhas(servicos->printed[1].Text()).at(3).substr(105, 2), "XX");
}

// The billing type picks the queue (NS/99: type 4); a type without a queue, or whose queue names
// a path, stops the run with the warning, the invoices before it printed and marked.
TEST_F(Corvela, QueueOfTheBillingType) {
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.Answer(ui::ModalResult::Ok);
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ESPECIE = 'NS', SEQUENCIAL_CATEGORIA_PEDIDO = 99 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 5001");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ESPECIE = 'NA', SEQUENCIAL_CATEGORIA_PEDIDO = 150 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 5003");
  ASSERT_TRUE(Escolhe({5001, 5002, 5003, 5006}));
  EXPECT_THROW(ImprimeNotaSaidaCorvela(*conn, *form), EAbort);
  ASSERT_EQ(servicos->printed.size(), 2u);
  EXPECT_EQ(servicos->printed[0].porta, "fila_remessas");
  EXPECT_EQ(print::Linhas(servicos->printed[0].Text()).at(47).substr(49, 8),
            std::string(8, ' '));  // no brand
  EXPECT_EQ(servicos->printed[1].porta, "fila_vendas");
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text,
            "Não há cadastro de porta para impressão para o tipo de faturamento.");
  EXPECT_EQ(Nota(5002), "I/5002");
  EXPECT_EQ(Nota(5003), "N/5003");
  EXPECT_EQ(Nota(5006), "N/5006");
}

// A company without a serie: the warning, the invoice neither printed nor marked, the run over.
TEST_F(Corvela, CompanyWithoutSerieStopsTheRun) {
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  dialogos.Answer(ui::ModalResult::Ok);
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET SERIE = NULL WHERE CODIGO_EMPRESA = 1");
  ASSERT_TRUE(Escolhe({5001, 5002}));
  EXPECT_THROW(ImprimeNotaSaidaCorvela(*conn, *form), EAbort);
  EXPECT_TRUE(servicos->printed.empty());
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text,
            "É necessário informar a Série no Cadastro de Parâmetros de Vendas, na aba "
            "Faturamento, para a empresa 1.");
  EXPECT_EQ(Nota(5001), "N/5001");
  EXPECT_FALSE(form->Componente(0).Aberto());
}

}  // namespace
}  // namespace kapro::teste
