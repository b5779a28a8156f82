// Billing load lists through the database: invoices numbered per series, titles by the payment
// condition, one NF-e row per invoice, all or nothing; the undo; the billing-date control.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "billing/faturamento_romaneio.h"
#include "database/routines/routines.h"
#include "tests/database/colunas_com_escala.h"
#include "tests/database/database_fixture.h"

namespace kapro::billing {
namespace {

class FaturamentoTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    conn = Open();
    Exec("DELETE FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 91");
    Exec("INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE) VALUES (91, '7')");
    Exec(
        "INSERT INTO KAPRO_VEN.CONDICAO_PAGAMENTO (CODIGO_CONDICAO_PAGAMENTO, DESCRICAO) "
        "VALUES (9101, '30/60/90')");
    for (int p = 1; p <= 3; ++p)
      Exec(
          "INSERT INTO KAPRO_VEN.PARCELA_CONDICAO (CODIGO_CONDICAO_PAGAMENTO, PARCELA, DIAS, "
          "PERCENTUAL) VALUES (9101, " +
          std::to_string(p) + ", " + std::to_string(30 * p) + ", 33.3333)");
    Romaneio(9001);
    Romaneio(9002);
    // Load list 9001: two approved orders, one pending; 9002: one approved order.
    Pedido(90011, 9001, "A", 9101, {{"U", 3, 0, 10.0, 0}, {"P", 2, 12.5, 8.0, 10}});
    Pedido(90012, 9001, "A", 0, {{"U", 1, 0, 99.99, 0}});
    Pedido(90013, 9001, "E", 0, {{"U", 1, 0, 5.0, 0}});
    Pedido(90021, 9002, "A", 9101, {{"U", 7, 0, 1.0, 0}});
  }

  struct ItemTeste {
    const char* Tipo;
    double Quantidade, Peso, Unitario, Desconto;
  };
  void Exec(const std::string& sql) { conn->ExecSQL(sql); }
  Variant Valor(const std::string& sql) { return conn->SelectValue(sql); }
  double Numero(const std::string& sql) {
    const Variant v = Valor(sql);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  void Romaneio(int r) {
    Exec(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
        "DATA, PLACA_VEICULO, UF_PLACA, NUMERO_LACRE) VALUES (" +
        std::to_string(r) + ", " + std::to_string(r) +
        ", 91, TRUNC(SYSDATE), 'ABC1D23', 'SP', 'L1')");
  }
  void Pedido(int p, int r, const char* situacao, int condicao, std::vector<ItemTeste> itens) {
    Exec(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_CONDICAO_PAGAMENTO, DATA_EMISSAO, SITUACAO, "
        "SEQUENCIAL_ROMANEIO) VALUES (" +
        std::to_string(p) + ", " + std::to_string(p) + ", 91, 1, " +
        (condicao ? std::to_string(condicao) : "NULL") + ", TRUNC(SYSDATE), '" + situacao + "', " +
        std::to_string(r) + ")");
    int n = 0;
    for (const ItemTeste& i : itens)
      conn->ExecSQL(
          "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
          "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, QUANTIDADE_PESO, DESCONTO) "
          "VALUES (:I, :P, 1, :Q, :T, :V, :PE, :D)",
          {Variant(p * 10 + ++n), Variant(p), Variant(i.Quantidade), Variant(i.Tipo),
           Variant(i.Unitario), Variant(i.Peso), Variant(i.Desconto)});
  }
  OpcoesFaturamento Opcoes() {
    OpcoesFaturamento o;
    o.RamoAtividade = "FRIG";
    o.DataFaturamento = TDateTime(std::floor(conn->SysDate().Value));
    return o;
  }
  // No invoice, item, title, title link or NF-e row of the test's company.
  void ExpectNadaFaturado() {
    for (const char* sql :
         {"SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = 91",
          "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_ITEM_PEDIDO "
          "BETWEEN 900110 AND 900219",
          "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE CODIGO_EMPRESA = 91",
          "SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_PEDIDO "
          "BETWEEN 90011 AND 90021",
          "SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = 91"})
      EXPECT_EQ(Numero(sql), 0) << sql;
  }
  std::unique_ptr<db::Connection> conn;
};

TEST_F(FaturamentoTest, DuasCargasSeguidasNumeramPorSerieComTitulosENfe) {
  EXPECT_TRUE(FaturaRomaneio(*conn, 9001, Opcoes()).Faturado);
  EXPECT_TRUE(FaturaRomaneio(*conn, 9002, Opcoes()).Faturado);
  // Three invoices for the three approved orders, numbered 1, 2, 3 in series 7.
  EXPECT_EQ(Valor("SELECT COUNT(DISTINCT NOTA_SAIDA) || '/' || MIN(TO_NUMBER(NOTA_SAIDA)) || '/' "
                  "|| MAX(TO_NUMBER(NOTA_SAIDA)) FROM KAPRO_MAT.NOTA_SAIDA "
                  "WHERE CODIGO_EMPRESA = 91 AND SERIE = '7'")
                .AsString(),
            "3/1/3");
  // Their species is the parameters' ("NFe" where they give none).
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = 91 AND "
                   "ESPECIE = 'NFe'"),
            3);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 9001"),
            2);
  // Item values: 3 x 10,00 by unit; 12,5 kg x (8,00 - 10%) by weight.
  EXPECT_DOUBLE_EQ(
      Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 90011"), 120);
  // Each order's titles add up to its invoice total; 30/60/90 gives three titles.
  for (int pedido : {90011, 90012, 90021}) {
    const std::string p = std::to_string(pedido);
    EXPECT_DOUBLE_EQ(
        Numero("SELECT SUM(T.VALOR) FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
               "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
               "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO = " +
               p),
        Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = " + p))
        << p;
  }
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                   "SEQUENCIAL_PEDIDO = 90021"),
            3);
  // One NF-e row per invoice, in situation D, linked by ID_NOTA_FISCAL.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_NFE.NOTA_FISCAL NF "
                   "ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL WHERE NS.CODIGO_EMPRESA = 91 "
                   "AND NF.SITUACAO = 'D' AND NF.NUMERO_DOCUMENTO = TO_NUMBER(NS.NOTA_SAIDA)"),
            3);
  EXPECT_EQ(
      Valor("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 90013").AsString(),
      "E");
  EXPECT_EQ(
      Valor("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 90011").AsString(),
      "F");
}

// A meat packer's load list bills the load lists whose master it is with it, all in their order:
// 9001, under master 9002, goes first and takes numbers 1 and 2.
TEST_F(FaturamentoTest, MestreFaturaSeusRomaneiosEmOrdem) {
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO_MESTRE = 9002 WHERE "
      "SEQUENCIAL_ROMANEIO = 9001");
  EXPECT_TRUE(FaturaRomaneio(*conn, 9002, Opcoes()).Faturado);
  for (const auto& [pedido, numero] :
       std::vector<std::pair<int, const char*>>{{90011, "1"}, {90012, "2"}, {90021, "3"}})
    EXPECT_EQ(Valor("SELECT NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = " +
                    std::to_string(pedido))
                  .AsString(),
              numero)
        << pedido;
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = 91"), 3);
}

// An invoice of more items than one statement writes: each item n (n x 1,00) keeps its own
// values, numbers and share of the 10% special discount (n / 10, the last one what is left).
// The titles renumbered after their invoice: the invoice's number before the old number's "-"
// part; a number without "-" stays. The marchant variant takes the titles of the first
// invoice's order.
TEST_F(FaturamentoTest, TitulosRenumeradosPelaNotaDeCadaUm) {
  ASSERT_TRUE(FaturaRomaneio(*conn, 9001, Opcoes()).Faturado);
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 1 WHERE CODIGO_EMPRESA = 91");
  const std::string primeira = Valor(
                                   "SELECT NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                                   "SEQUENCIAL_PEDIDO = 90011")
                                   .AsString();
  const char* const titulos =
      "SELECT T.NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
      "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
      "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO = :P ORDER BY T.DATA_VENCIMENTO";
  for (const bool marchant : {false, true}) {
    SCOPED_TRACE(marchant ? "marchant" : "romaneio");
    Exec(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO = 'R' || SUBSTR(NUMERO_TITULO, "
        "INSTR(NUMERO_TITULO, '-')) WHERE CODIGO_EMPRESA = 91");
    conn->ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO = 'SEMTRACO' WHERE "
        "SEQUENCIAL_TITULO_RECEBER IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM "
        "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_PEDIDO = 90012)");
    {
      db::Transaction tx(*conn);
      AtualizaNumeroTitulos(*conn, 9001, marchant);
      tx.Commit();
    }
    std::vector<std::string> lidos;
    auto q = conn->Prepare(titulos);
    q->SetParam("P", Variant(90011));
    q->Execute();
    while (q->Next()) lidos.push_back(q->AsString(0));
    EXPECT_EQ(lidos, (std::vector<std::string>{primeira + "-1", primeira + "-2", primeira + "-3"}));
    q->SetParam("P", Variant(90012));
    q->Execute();
    ASSERT_TRUE(q->Next());
    EXPECT_EQ(q->AsString(0), "SEMTRACO");
  }
  // A title worth its anticipated ICMS-ST takes the prefix, longer than twenty characters.
  Exec(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_ICMSST_ANTECIPADO = VALOR WHERE NUMERO_TITULO "
      "= '" +
      primeira + "-1'");
  {
    db::Transaction tx(*conn);
    AtualizaNumeroTitulos(*conn, 9001, false);
    tx.Commit();
  }
  auto q = conn->Prepare(titulos);
  q->SetParam("P", Variant(90011));
  q->Execute();
  ASSERT_TRUE(q->Next());
  EXPECT_EQ(q->AsString(0), "ICMS Antecipado / " + primeira + "-1");
}

// The marchant variant renumbers the payable titles of its invoice too: the old number's letters
// without "-", the invoice number and the old number from its "-", or "-" and the title's place
// among the invoice's payable titles; those of another invoice, and every payable title in the
// ordinary variant, keep theirs. An invoice of a category without fiscal value is passed over.
TEST_F(FaturamentoTest, MarchantRenumeraOsTitulosAPagarDaNota) {
  ASSERT_TRUE(FaturaRomaneio(*conn, 9001, Opcoes()).Faturado);
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 1 WHERE CODIGO_EMPRESA = 91");
  const auto nota = [&](int pedido) {
    return Valor("SELECT NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = " +
                 std::to_string(pedido))
        .AsString();
  };
  const std::string primeira = nota(90011), segunda = nota(90012);
  const std::pair<int, const char*> titulos[] = {
      {91003, "AB12CD"}, {91001, "MAR-7"}, {91002, "5531"}, {91004, "OUTRA-1"}};
  for (const auto& [chave, numero] : titulos) {
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
        "CODIGO_FORNECEDOR, NUMERO_TITULO) VALUES (:T, 91, 1, :N)",
        {Variant(chave), Variant(numero)});
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_PAGAR (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_SAIDA) SELECT :T, :T, SEQUENCIAL_NOTA_SAIDA "
        "FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :P",
        {Variant(chave), Variant(chave == 91004 ? 90012 : 90011)});
  }
  const auto numeros = [&] {
    std::vector<std::string> lidos;
    auto q = conn->Prepare(
        "SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR BETWEEN "
        "91001 AND 91004 ORDER BY SEQUENCIAL_TITULO_PAGAR");
    q->Execute();
    while (q->Next()) lidos.push_back(q->AsString(0));
    return lidos;
  };
  const auto renumera = [&](bool marchant) {
    db::Transaction tx(*conn);
    AtualizaNumeroTitulos(*conn, 9001, marchant);
    tx.Commit();
  };
  const std::vector<std::string> antes = {"MAR-7", "5531", "AB12CD", "OUTRA-1"};
  renumera(false);
  EXPECT_EQ(numeros(), antes);
  // The first invoice of a category without fiscal value: the marchant takes the second one,
  // whose payable title keeps the number from its "-".
  Exec(
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
      "GERA_DOC_SEM_VALIDADE_FISCAL) VALUES (9101, 'SEM VALIDADE', 1, 1)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 9101 WHERE "
      "SEQUENCIAL_PEDIDO = 90011");
  renumera(true);
  EXPECT_EQ(numeros(),
            (std::vector<std::string>{"MAR-7", "5531", "AB12CD", "OUTRA" + segunda + "-1"}));
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = NULL WHERE "
      "SEQUENCIAL_PEDIDO = 90011");
  renumera(true);
  EXPECT_EQ(numeros(),
            (std::vector<std::string>{"MAR" + primeira + "-7", primeira + "-2",
                                      "ABCD" + primeira + "-3", "OUTRA" + segunda + "-1"}));
}

TEST_F(FaturamentoTest, NotaDeMuitosItensGuardaCadaItemEmOrdem) {
  constexpr int kItens = 160;
  Romaneio(9003);
  std::vector<ItemTeste> itens;
  for (int n = 1; n <= kItens; ++n) itens.push_back({"U", double(n), 0, 1.0, 0});
  Pedido(90031, 9003, "A", 0, itens);
  Exec("UPDATE KAPRO_VEN.PEDIDO SET DESCONTO_ESPECIAL = 10 WHERE SEQUENCIAL_PEDIDO = 90031");
  ASSERT_TRUE(FaturaRomaneio(*conn, 9003, Opcoes()).Faturado);
  const std::string nota =
      Valor(
          "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = "
          "90031")
          .AsString();
  // 1 + ... + 160 = 12.880,00 less 1.288,00.
  EXPECT_DOUBLE_EQ(
      Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = " + nota),
      11592);
  const std::string itensDaNota =
      "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO S JOIN KAPRO_VEN.ITEM_PEDIDO P ON P.SEQUENCIAL_ITEM = "
      "S.SEQUENCIAL_ITEM_PEDIDO WHERE S.SEQUENCIAL_NOTA_SAIDA = " +
      nota;
  EXPECT_EQ(Numero("SELECT COUNT(*) " + itensDaNota), kItens);
  EXPECT_EQ(Numero("SELECT COUNT(*) " + itensDaNota +
                   " AND (ABS(S.VALOR_TOTAL - P.QUANTIDADE) > 0.001 OR ABS(S.VALOR_DESCONTO - "
                   "P.QUANTIDADE / 10) > 0.001 OR ABS(S.BASE_CALCULO_ICMS - P.QUANTIDADE * 0.9) "
                   "> 0.001)"),
            0);
  // The invoice items are numbered in the order of the order's items.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO A JOIN "
                   "KAPRO_VEN.ITEM_SAIDA_PRODUTO B ON B.SEQUENCIAL_NOTA_SAIDA = "
                   "A.SEQUENCIAL_NOTA_SAIDA AND B.SEQUENCIAL_ITEM_PEDIDO > "
                   "A.SEQUENCIAL_ITEM_PEDIDO AND B.SEQUENCIAL_ITEM_SAIDA < A.SEQUENCIAL_ITEM_SAIDA "
                   "WHERE A.SEQUENCIAL_NOTA_SAIDA = " +
                   nota),
            0);
  // The NF-e items: item n at number n with its value, their numbers given in the same order.
  const std::string itensNfe =
      "FROM KAPRO_NFE.ITEM_NOTA I JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = "
      "I.ID_NOTA_FISCAL JOIN KAPRO_VEN.ITEM_PEDIDO P ON P.SEQUENCIAL_ITEM = "
      "I.SEQUENCIAL_ITEM_PEDIDO WHERE NS.SEQUENCIAL_NOTA_SAIDA = " +
      nota;
  EXPECT_EQ(Numero("SELECT COUNT(*) " + itensNfe), kItens);
  EXPECT_EQ(Numero("SELECT COUNT(*) " + itensNfe +
                   " AND (I.NUMERO_ITEM <> P.QUANTIDADE OR ABS(I.VALOR_TOTAL - P.QUANTIDADE) > "
                   "0.001)"),
            0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_NFE.ITEM_NOTA A JOIN KAPRO_NFE.ITEM_NOTA B ON "
                   "B.ID_NOTA_FISCAL = A.ID_NOTA_FISCAL AND B.NUMERO_ITEM > A.NUMERO_ITEM AND "
                   "B.ID_ITEM_NOTA < A.ID_ITEM_NOTA JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
                   "NS.ID_NOTA_FISCAL = A.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_NOTA_SAIDA = " +
                   nota),
            0);
}

TEST_F(FaturamentoTest, ErroNoMdfeNaoDeixaNotaItemTituloNemNfe) {
  // FATURAR_MDFE_ROMANEIO fails inside the billing transaction.
  conn->RegisterRoutine("KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO",
                        database::routines::Funcao(2, [](db::RoutineCall&) -> Variant {
                          db::RaiseApplicationError(-20001, "MDFe indisponível");
                        }));
  OpcoesFaturamento o = Opcoes();
  o.MdfeAutomatico = true;
  EXPECT_THROW(FaturaRomaneio(*conn, 9001, o), std::exception);
  ExpectNadaFaturado();
}

// A failure at the load list's second invoice, after the first one's rows were sent, leaves
// nothing of either and gives both numbers back: its customer's CPF with a wrong check digit
// (refused by the NF-e's recipient), or its number already on another invoice of the series
// (refused by the database in the invoices' one insert).
TEST_F(FaturamentoTest, FalhaNaSegundaNotaNaoDeixaNenhumaENumeracaoVolta) {
  struct Caso {
    const char* Nome;
    std::vector<const char*> Preparo, Desfaz;
    const char* Erro;
  };
  const Caso casos[] = {
      {"destinatário recusado",
       {"INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, UF) VALUES (9102, "
        "'Cliente Errado', '111.444.777-36', 'SP')",
        "UPDATE KAPRO_VEN.PEDIDO SET CODIGO_CLIENTE = 9102 WHERE SEQUENCIAL_PEDIDO = 90012"},
       {"UPDATE KAPRO_VEN.PEDIDO SET CODIGO_CLIENTE = 1 WHERE SEQUENCIAL_PEDIDO = 90012",
        "DELETE FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 9102"},
       "O cliente 9102 - Cliente Errado possui CNPJ/CPF 11144477736 com dígito verificador "
       "inválido."},
      {"número já usado",
       {"INSERT INTO KAPRO_MAT.NUMERACAO_NFE (CODIGO_EMPRESA, TIPO, SERIE, ESPECIE, "
        "ULTIMO_NUMERO) VALUES (91, 'NS', '7', 'NFe', 0)",
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE) VALUES (-1, 91, '2', '7')"},
       {"DELETE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = -1",
        "DELETE FROM KAPRO_MAT.NUMERACAO_NFE WHERE CODIGO_EMPRESA = 91"},
       "UX_NOTA_SAIDA_NUMERO"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.Nome);
    for (const char* sql : caso.Preparo) Exec(sql);
    const char* const contador =
        "SELECT NVL(MAX(ULTIMO_NUMERO), 0) FROM KAPRO_MAT.NUMERACAO_NFE WHERE CODIGO_EMPRESA = 91";
    const double antes = Numero(contador);
    try {
      FaturaRomaneio(*conn, 9001, Opcoes());
      ADD_FAILURE() << "billed";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(caso.Erro), std::string::npos) << e.what();
    }
    EXPECT_EQ(Numero(contador), antes);
    for (const char* sql : caso.Desfaz) Exec(sql);
    ExpectNadaFaturado();
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 9001 AND "
                     "SITUACAO = 'F'"),
              0);
  }
}

TEST_F(FaturamentoTest, BoletoFalhandoDepoisDoCommitDeixaOFaturamento) {
  OpcoesFaturamento o = Opcoes();
  o.GeraBoletos = [](double) { throw std::runtime_error("Faixa de nosso número esgotada"); };
  const ResultadoFaturamento r = FaturaRomaneio(*conn, 9002, o);
  EXPECT_TRUE(r.Faturado);
  EXPECT_EQ(r.ErroBoletos, "Faixa de nosso número esgotada");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 9002"),
            1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
                   "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
                   "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO = 90021 "
                   "AND T.LINHA_DIGITAVEL_BOLETO IS NULL"),
            3);
}

TEST_F(FaturamentoTest, DesfazerEOInversoExatoENumeracaoVolta) {
  FaturaRomaneio(*conn, 9001, Opcoes());
  Exec("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(9001); END;");
  ExpectNadaFaturado();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 9001 "
                   "AND SITUACAO = 'A'"),
            2);
  FaturaRomaneio(*conn, 9002, Opcoes());
  EXPECT_EQ(Valor("SELECT NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 9002")
                .AsString(),
            "1");
  // An invoice already sent refuses the undo.
  Exec("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE CODIGO_EMPRESA = 91");
  EXPECT_THROW(Exec("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(9002); END;"),
               std::exception);
}

TEST_F(FaturamentoTest, CargaSemPedidoAprovadoERecusada) {
  Exec("UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_ROMANEIO = 9002");
  EXPECT_THROW(FaturaRomaneio(*conn, 9002, Opcoes()), std::exception);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 9002"),
            0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NUMERACAO_NFE"), 0)
      << "the rollback gives the number back";
}

TEST_F(FaturamentoTest, DatasDeFaturamentoAbremEFechamComAsRecusas) {
  Exec(
      "UPDATE KAPRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_DT_FATURAMENTO = 1 "
      "WHERE CODIGO_EMPRESA = 91");
  const std::string abrir = "BEGIN KAPRO_MAT.PKG_NOTA_SAIDA.ABRIR_DATA_FATURAMENTO(:E, :D); END;";
  const std::string fechar = "BEGIN KAPRO_MAT.PKG_NOTA_SAIDA.FECHAR_DATA_FATURAMENTO(:E, :D); END;";
  const Variant hoje(TDateTime(std::floor(conn->SysDate().Value)));
  const Variant amanha(TDateTime(std::floor(conn->SysDate().Value) + 1));
  // Not opened: billing refused.
  EXPECT_THROW(FaturaRomaneio(*conn, 9002, Opcoes()), std::exception);
  EXPECT_THROW(conn->ExecSQL(fechar, {Variant(91), hoje}), std::exception);
  EXPECT_THROW(conn->ExecSQL(abrir, {Variant(0), hoje}), std::exception);
  conn->ExecSQL(abrir, {Variant(91), hoje});
  EXPECT_THROW(conn->ExecSQL(abrir, {Variant(91), hoje}), std::exception);    // already open
  EXPECT_THROW(conn->ExecSQL(abrir, {Variant(91), amanha}), std::exception);  // another open
  EXPECT_EQ(
      Valor("SELECT KAPRO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(91) FROM DUAL").AsDateTime().Value,
      hoje.AsDateTime().Value);
  EXPECT_TRUE(FaturaRomaneio(*conn, 9002, Opcoes()).Faturado);
  conn->ExecSQL(fechar, {Variant(91), hoje});
  EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_FIS.CONTROLE_DATA_FATURAMENTO "
                  "WHERE CODIGO_EMPRESA = 91")
                .AsString(),
            "F");
  EXPECT_THROW(conn->ExecSQL(abrir, {Variant(91), hoje}), std::exception);  // closed
  EXPECT_THROW(FaturaRomaneio(*conn, 9001, Opcoes()), std::exception);
  conn->ExecSQL(abrir, {Variant(91), amanha});
}

// The titles take their collection species' fine (2 %) and daily interest (0,033 %) as the title
// screen stores them: under "METODO_C" (any case) the fine is 2 % of the value and the interest
// the 0,033 rate; otherwise the fine is the 2 rate and the interest 0,033 % of the value a day.
// A species that is not of collection ("CA") and an order without species give neither.
TEST_F(FaturamentoTest, TitulosLevamMultaEMoraDaEspecieComoATelaDeTitulos) {
  Exec(
      "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, "
      "PERCENTUAL_MULTA, PERCENTUAL_MORA_DIARIA) VALUES (9101, 'COBRANCA', 'CO', 2, 0.033)");
  Exec(
      "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, "
      "PERCENTUAL_MULTA, PERCENTUAL_MORA_DIARIA) VALUES (9102, 'CARTEIRA', 'CA', 2, 0.033)");
  Exec("UPDATE KAPRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 9101 WHERE SEQUENCIAL_PEDIDO = 90021");
  Exec("UPDATE KAPRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 9102 WHERE SEQUENCIAL_PEDIDO = 90011");
  // 7 x 1.000,00: titles of 2.333,33, 2.333,33 and 2.333,34.
  Exec("UPDATE KAPRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 1000 WHERE SEQUENCIAL_PEDIDO = 90021");
  if (Numero("SELECT COUNT(*) FROM KAPRO.CONFIG_KAPRO") == 0)
    Exec("INSERT INTO KAPRO.CONFIG_KAPRO (ATIVA_LOG_AUDITORIA) VALUES (0)");
  const struct {
    const char *multa, *mora;  // CALCULO_MULTA, CALCULO_MORA; null when empty
    double multa1, multa3;     // the fine of the 2.333,33 and of the 2.333,34 title
    double mora1, mora3;       // their daily interest
  } casos[] = {
      // 2.333,33 x 0,033 % = 0,76999889; 2.333,34 x 0,033 % = 0,77000220.
      {nullptr, nullptr, 2, 2, 0.77, 0.77},
      // 2 % of 2.333,33 = 46,6666; of 2.333,34 = 46,6668.
      {"METODO_C", "METODO_C", 46.6666, 46.6668, 0.033, 0.033},
      {"metodo_c", "METODO_A", 46.6666, 46.6668, 0.77, 0.77},
      {"METODO_A", "metodo_c", 2, 2, 0.033, 0.033},
  };
  const char* const encargos =
      "SELECT T.VALOR, T.MULTA, T.MORA_DIARIA FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
      "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
      "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO = :P ORDER BY T.DATA_VENCIMENTO";
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.multa ? caso.multa : "-") + "/" + (caso.mora ? caso.mora : "-"));
    conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MULTA = :M, CALCULO_MORA = :J",
                  {caso.multa ? Variant(caso.multa) : Variant::Null(),
                   caso.mora ? Variant(caso.mora) : Variant::Null()});
    ASSERT_TRUE(FaturaRomaneio(*conn, 9001, Opcoes()).Faturado);
    ASSERT_TRUE(FaturaRomaneio(*conn, 9002, Opcoes()).Faturado);
    auto q = conn->Prepare(encargos);
    q->SetParam("P", Variant(90021));
    q->Execute();
    const std::pair<double, double> esperados[] = {
        {caso.multa1, caso.mora1}, {caso.multa1, caso.mora1}, {caso.multa3, caso.mora3}};
    for (const auto& [multa, mora] : esperados) {
      ASSERT_TRUE(q->Next());
      EXPECT_DOUBLE_EQ(q->AsFloat(1), multa) << q->AsFloat(0);
      EXPECT_DOUBLE_EQ(q->AsFloat(2), mora) << q->AsFloat(0);
    }
    EXPECT_FALSE(q->Next());
    for (int pedido : {90011, 90012}) {
      q->SetParam("P", Variant(pedido));
      q->Execute();
      ASSERT_TRUE(q->Next()) << pedido;
      do {
        EXPECT_TRUE(q->IsNull(1) && q->IsNull(2)) << pedido;
      } while (q->Next());
    }
    Exec("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(9001); END;");
    Exec("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(9002); END;");
  }
}

// Every number billing writes to a column of a scale is that number at its scale, as the server
// keeps it: 39,55 less 20 % leaves 31,64 and a discount of 7,91 (not 7,909999999999997), which a
// search for 7,91 finds.
TEST_F(FaturamentoTest, ValoresGravadosNaEscalaDaColuna) {
  Romaneio(9003);
  Pedido(90031, 9003, "A", 9101, {{"U", 1, 0, 39.55, 20}, {"U", 3, 0, 0.1, 0}});
  for (int r : {9001, 9002, 9003}) ASSERT_TRUE(FaturaRomaneio(*conn, r, Opcoes()).Faturado);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 90031 "
                   "AND DESCONTO = 7.91 AND TOTAL_PRODUTOS = 39.85 AND VALOR_TOTAL = 31.94"),
            1);
  const std::pair<const char*, const char*> tabelas[] = {
      {"KAPRO_MAT.NOTA_SAIDA", "CODIGO_EMPRESA = 91"},
      {"KAPRO_VEN.ITEM_SAIDA_PRODUTO",
       "SEQUENCIAL_NOTA_SAIDA IN (SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
       "CODIGO_EMPRESA = 91)"},
      {"KAPRO_FIN.TITULO_RECEBER", "CODIGO_EMPRESA = 91"},
  };
  for (const auto& [tabela, dasNotas] : tabelas) {
    const auto colunas = database::testing::ColunasComEscala(tabela);
    EXPECT_GT(colunas.size(), 3u) << tabela;
    for (const auto& [coluna, escala] : colunas)
      EXPECT_EQ(
          Numero("SELECT COUNT(*) FROM " + std::string(tabela) + " WHERE " + dasNotas + " AND " +
                 coluna + " <> ROUND(" + coluna + ", " + std::to_string(escala) + ")"),
          0)
          << tabela << "." << coluna;
  }
}

}  // namespace
}  // namespace kapro::billing
