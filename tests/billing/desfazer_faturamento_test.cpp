// Undoing a billed load list or cancelling an invoice: refused, with nothing changed, while a
// title of the invoices is settled, partly received, registered at the bank or holds a typed
// instruction; the MDF-e of a partial undo keeps only the invoices left, with their documents
// and totals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "billing/faturamento_romaneio.h"
#include "tests/database/database_fixture.h"

namespace kapro::billing {
namespace {

class DesfazerFaturamentoTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    conn = Open();
    for (const char* sql :
         {"DELETE FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 91",
          "INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE) VALUES (91, '7')",
          "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
          "ATIVA) VALUES (8801, 'VENDA', 1)",
          // The customer with its NF-e recipient.
          "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CGC, ID_ENTIDADE) "
          "VALUES (8801, 'CLIENTE SP', 'SP', '11444777000161', 98801)",
          "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, ENDERECO, BAIRRO, "
          "CIDADE, UF) VALUES (98801, 'CLIENTE SP', '11444777000161', 'RUA A', 'CENTRO', "
          "'CAMPINAS', 'SP')",
          // The product's ICMS for the category in SP (region 1): 12 %, CST 000.
          "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
          "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
          "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA) VALUES (88011, 8801, 1, 8801, '000', 12)",
          "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
          "SEQUENCIAL_GRUPO_ICMS) VALUES (98801, 'CORTE', 98801, 8801)",
          "INSERT INTO KAPRO_VEN.CONDICAO_PAGAMENTO (CODIGO_CONDICAO_PAGAMENTO, DESCRICAO) "
          "VALUES (8801, '30/60')",
          "INSERT INTO KAPRO_VEN.PARCELA_CONDICAO (CODIGO_CONDICAO_PAGAMENTO, PARCELA, DIAS, "
          "PERCENTUAL) VALUES (8801, 1, 30, 50)",
          "INSERT INTO KAPRO_VEN.PARCELA_CONDICAO (CODIGO_CONDICAO_PAGAMENTO, PARCELA, DIAS, "
          "PERCENTUAL) VALUES (8801, 2, 60, 50)",
          "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
          "DATA) VALUES (8801, 8801, 91, TRUNC(SYSDATE))"})
      conn->ExecSQL(sql);
    // Order 88011: 10 x 100,00, 12,5 kg gross; order 88012: 5 x 100,00, 7,25 kg gross.
    Pedido(88011, 10, 12.5);
    Pedido(88012, 5, 7.25);
  }

  void Pedido(int p, double quantidade, double pesoBruto) {
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_CONDICAO_PAGAMENTO, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, "
        "SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (:P, :P, 91, 8801, 8801, 8801, TRUNC(SYSDATE), "
        "'A', 8801)",
        {Variant(p)});
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, QUANTIDADE_PESO, "
        "PESO_BRUTO) VALUES (:I, :P, 98801, 98801, :Q, 'U', 100, :Q, :PB)",
        {Variant(p * 10 + 1), Variant(p), Variant(quantidade), Variant(pesoBruto)});
  }
  void Fatura(bool mdfe = false) {
    OpcoesFaturamento o;
    o.RamoAtividade = "FRIG";
    o.DataFaturamento = TDateTime(std::floor(conn->SysDate().Value));
    o.MdfeAutomatico = mdfe;
    ASSERT_TRUE(FaturaRomaneio(*conn, 8801, o).Faturado);
  }
  void Desfaz(int pedido = 0) {
    conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:R, :P); END;",
                  {Variant(8801), pedido ? Variant(pedido) : Variant::Null()});
  }
  // The rows of a query: columns joined by "|", rows by " "; numbers with two decimals.
  std::string Linhas(const std::string& sql) {
    auto q = conn->Prepare(sql);
    q->Execute();
    std::string linhas;
    while (q->Next()) {
      if (!linhas.empty()) linhas += " ";
      for (int c = 0; c < q->ColumnCount(); ++c) {
        const Variant v = q->Value(c);
        if (c) linhas += "|";
        if (v.IsNullOrEmpty()) continue;
        if (!v.IsNumeric()) {
          linhas += v.AsString();
          continue;
        }
        char numero[32];
        std::snprintf(numero, sizeof numero, "%.2f", v.AsFloat());
        linhas += numero;
      }
    }
    return linhas;
  }
  // What billing wrote for the load list: invoices, their titles and links, NF-e rows, orders
  // in "F".
  std::string Faturado() {
    return Linhas(
        "SELECT (SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 8801), "
        "(SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE CODIGO_EMPRESA = 91), (SELECT "
        "COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_PEDIDO IN "
        "(88011, 88012)), (SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = 91), "
        "(SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 8801 AND SITUACAO = "
        "'F') FROM DUAL");
  }
  // The key of the second title of order 88012's invoice.
  std::string SegundoTitulo() {
    return Linhas(
        "SELECT MAX(T.SEQUENCIAL_TITULO_RECEBER) FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
        "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
        "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO = 88012");
  }
  void ConfereRecusa(const std::vector<std::string>& comandos, const std::string& mensagem,
                     const std::string& cancelamento);
  std::unique_ptr<db::Connection> conn;
};

// Order 88011 is invoice 1 (titles 1-1, 1-2), order 88012 invoice 2 (titles 2-1, 2-2); what
// `comandos` do to title 2-2 (":T") refuses the undo of the load list and of its order with
// `mensagem`, and the cancellation of invoice 2 with `cancelamento`, leaving everything billed;
// the other order's undo goes through.
void DesfazerFaturamentoTest::ConfereRecusa(const std::vector<std::string>& comandos,
                                            const std::string& mensagem,
                                            const std::string& cancelamento) {
  Fatura();
  const Variant titulo(std::stod(SegundoTitulo()));
  for (const std::string& sql : comandos) conn->ExecSQL(sql, {titulo});
  const std::string antes = Faturado();
  EXPECT_EQ(antes, "2.00|4.00|4.00|2.00|2.00");
  for (int pedido : {0, 88012}) {
    try {
      Desfaz(pedido);
      ADD_FAILURE() << "undone";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(mensagem), std::string::npos) << e.what();
    }
    EXPECT_EQ(Faturado(), antes);
  }
  try {
    conn->ExecSQL(
        "BEGIN KAPRO_VEN.PKG_PEDIDO.CANCELAR_NOTA_SAIDA(88012, (SELECT SEQUENCIAL_NOTA_SAIDA "
        "FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 88012), 0); END;");
    ADD_FAILURE() << "cancelled";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(cancelamento), std::string::npos) << e.what();
  }
  EXPECT_EQ(Faturado(), antes);
  EXPECT_EQ(Linhas("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 88012"),
            "G");
  Desfaz(88011);
  EXPECT_EQ(Faturado(), "1.00|2.00|2.00|1.00|1.00");
  EXPECT_EQ(Linhas("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 88011"), "A");
}

TEST_F(DesfazerFaturamentoTest, TituloBaixadoRecusa) {
  ConfereRecusa({"UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TRUNC(SYSDATE), "
                 "VALOR_RECEBIDO = 250 WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                 "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, "
                 "SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (880001, "
                 ":T, TRUNC(SYSDATE), 250, 250)"},
                "O título 2-2 da Nota Fiscal 2 já foi baixado. Faturamento não desfeito.",
                "A Nota Fiscal 2 possui títulos baixados. Cancelamento não efetuado.");
}

TEST_F(DesfazerFaturamentoTest, TituloRecebidoEmParteRecusa) {
  ConfereRecusa({"UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 100 WHERE "
                 "SEQUENCIAL_TITULO_RECEBER = :T",
                 "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, "
                 "SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (880001, "
                 ":T, TRUNC(SYSDATE), 100, 100)"},
                "O título 2-2 da Nota Fiscal 2 possui recebimento parcial. Faturamento não "
                "desfeito.",
                "O título 2-2 da Nota Fiscal 2 possui recebimento parcial. Cancelamento não "
                "efetuado.");
}

TEST_F(DesfazerFaturamentoTest, TituloRegistradoNoBancoRecusa) {
  ConfereRecusa({"INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
                 "SEQUENCIAL_REMESSA, CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, "
                 "DATA) VALUES (880001, 77, 1, :T, TRUNC(SYSDATE))"},
                "O título 2-2 da Nota Fiscal 2 está registrado no banco (instrução enviada na "
                "remessa 77). Faturamento não desfeito.",
                "O título 2-2 da Nota Fiscal 2 está registrado no banco (instrução enviada na "
                "remessa 77). Cancelamento não efetuado.");
}

// An instruction typed but not yet sent belongs to the title, and only a user with the right
// deletes it: the undo names it and refuses, leaving no instruction without its title.
TEST_F(DesfazerFaturamentoTest, InstrucaoDigitadaAindaNaoEnviadaRecusa) {
  ConfereRecusa({"INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
                 "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (880001, 4, "
                 ":T, TRUNC(SYSDATE))"},
                "O título 2-2 da Nota Fiscal 2 possui a instrução 4 - Concessão de Abatimento "
                "digitada e ainda não enviada ao banco. Faturamento não desfeito.",
                "O título 2-2 da Nota Fiscal 2 possui a instrução 4 - Concessão de Abatimento "
                "digitada e ainda não enviada ao banco. Cancelamento não efetuado.");
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO I WHERE NOT EXISTS (SELECT 1 "
                   "FROM KAPRO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = "
                   "I.SEQUENCIAL_TITULO_RECEBER)"),
            "0.00");
}

// Undoing order 88012 of the two: the MDF-e keeps invoice 1's document alone and carries its
// count, value and gross weight, both in its own columns and in the totals its text sends.
TEST_F(DesfazerFaturamentoTest, MdfeDoDesfazerParcialFicaSoComANotaRestante) {
  Fatura(true);
  const std::string mdfe =
      "SELECT QUANTIDADE_NFE, VALOR_TOTAL_MERCADORIA, PESO_BRUTO, TOTAL_QUANTIDADE_NFE, "
      "TOTAL_VALOR_MERCADORIA_TRANSP, TOTAL_PESO_BRUTO_CARGA FROM KAPRO_FIS.MDFE WHERE "
      "SEQUENCIAL_ROMANEIO = 8801";
  const std::string documentos =
      "SELECT D.NUMERO, D.VALOR, CASE WHEN D.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL THEN 'nfe' END "
      "FROM KAPRO_FIS.MDFE_DOCUMENTO D JOIN KAPRO_FIS.MDFE M ON M.ID_MDFE = D.ID_MDFE LEFT JOIN "
      "KAPRO_MAT.NOTA_SAIDA NS ON NS.NOTA_SAIDA = D.NUMERO AND NS.SEQUENCIAL_ROMANEIO = 8801 "
      "WHERE M.SEQUENCIAL_ROMANEIO = 8801 ORDER BY D.NUMERO";
  // 1.000,00 + 500,00; 12,5 + 7,25 kg.
  EXPECT_EQ(Linhas(mdfe), "2.00|1500.00|19.75|2.00|1500.00|19.75");
  EXPECT_EQ(Linhas(documentos), "1|1000.00|nfe 2|500.00|nfe");
  Desfaz(88012);
  EXPECT_EQ(Linhas(mdfe), "1.00|1000.00|12.50|1.00|1000.00|12.50");
  EXPECT_EQ(Linhas(documentos), "1|1000.00|nfe");
  // A document typed for an NF-e outside the load list stays through the next partial undo.
  Desfaz();
  Fatura(true);
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, NUMERO, "
      "VALOR, CHAVE_ACESSO) SELECT 880001, ID_MDFE, 3, '9999', 1, '3526' FROM KAPRO_FIS.MDFE "
      "WHERE SEQUENCIAL_ROMANEIO = 8801");
  Desfaz(88012);
  EXPECT_EQ(Linhas(documentos), "1|1000.00|nfe 9999|1.00|");
}

}  // namespace
}  // namespace kapro::billing
