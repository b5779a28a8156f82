// The export references' lookups over the database: the lot-formation CFOPs and the inbound
// invoice a reference names, with what was already exported from it.
#include <gtest/gtest.h>

#include <memory>

#include "standalone/calculo_nota_avulsa.h"
#include "standalone/exportacao_nota_avulsa.h"
#include "tests/database/database_fixture.h"

namespace kapro::avulsa {
namespace {

using database::testing::BancoCarregado;

// GoogleTest builds a new fixture object for each TEST_F, so each test loads its own
// BancoCarregado. The tests depend on not seeing each other's rows: ids such as product 300 or
// export reference 1 are inserted by more than one test, and the lot CFOP test expects to start
// with no flagged CFOP at all.
class ExportacaoBanco : public ::testing::Test {
 protected:
  // The order matters: conn_ is taken from the database object just created, so it can't be set
  // before banco_.
  void SetUp() override {
    banco_ = std::make_unique<BancoCarregado>("kapro-exportacao-avulsa");
    conn_ = banco_->conn.get();
  }
  // Runs the statements one by one in the order given, so a list can put parent rows ahead of the
  // rows that refer to them.
  void Executa(std::initializer_list<const char*> sqls) {
    for (const char* sql : sqls) conn_->ExecSQL(sql);
  }
  std::unique_ptr<BancoCarregado> banco_;
  // Borrowed from banco_, which keeps ownership; it must not be deleted here or used after banco_
  // is reset.
  db::Connection* conn_ = nullptr;
};

// The material of a new reference is looked up through the product: 300 leads to material 50,
// while 999 has no PRODUTO row and leaves the material empty, yet still receives a key. Keys are
// only required to grow from one call to the next, not to have a given value, so the two calls
// must stay in this order.
TEST_F(ExportacaoBanco, NewReferenceKeys) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL) VALUES (300, "
      "'CARNE BOVINA', 50)");
  const ChavesReferencia primeira = NovaReferenciaExportacao(*conn_, Variant(562101), Variant(300));
  const ChavesReferencia segunda = NovaReferenciaExportacao(*conn_, Variant(562102), Variant(999));
  EXPECT_GT(segunda.ID_ITEM_NOTA_EXPORTACAO.AsFloat(), primeira.ID_ITEM_NOTA_EXPORTACAO.AsFloat());
  EXPECT_EQ(primeira.SEQUENCIAL_ITEM_NOTA_SERVICO.AsInteger(), 562101);
  EXPECT_EQ(primeira.CODIGO_MATERIAL.AsInteger(), 50);
  EXPECT_TRUE(segunda.CODIGO_MATERIAL.IsNullOrEmpty()) << "no such product";
}

// Whether the page shows depends on SUB_OPERACAO, and the two flags only count once it is 'EXP'.
// Category 1 has both flags set but is 'VEN', so nothing shows; category 2 is 'EXP' without flags,
// so the page shows with no references. The indirect flag opens the inbound side, the lot flag the
// remittance side, and either one opens the references.
TEST_F(ExportacaoBanco, ExportPageByCompanyAndCategory) {
  // The configuration row is inserted without UTILIZA_EXPORTACAO so that the first pass runs with
  // it unset; the UPDATE further down also needs this row to exist, or it would change nothing.
  Executa({
      "INSERT INTO KAPRO.CONFIG_KAPRO (MOEDA_NACIONAL) VALUES (1)",
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
      "SUB_OPERACAO, VENDA_EXPORTACAO_INDIRETA, VENDA_EXPORTACAO_LOTE) VALUES (1, 'VENDA', 'VEN', "
      "1, 1)",
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
      "SUB_OPERACAO) VALUES (2, 'EXPORTACAO DIRETA', 'EXP')",
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
      "SUB_OPERACAO, VENDA_EXPORTACAO_INDIRETA) VALUES (3, 'EXPORTACAO INDIRETA', 'EXP', 1)",
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
      "SUB_OPERACAO, VENDA_EXPORTACAO_LOTE) VALUES (4, 'FORMACAO LOTE', 'EXP', 1)",
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
      "SUB_OPERACAO, VENDA_EXPORTACAO_INDIRETA, VENDA_EXPORTACAO_LOTE) VALUES (5, 'AMBAS', "
      "'EXP', 1, 1)",
  });
  struct Caso {
    int categoria;
    // Expected flags while the configuration leaves the page on. Category 99 in the table below
    // has no row in the database and must give all false rather than fail.
    bool pagina, referencias, entrada, remessa;
  };
  const Caso casos[] = {
      {1, false, false, false, false}, {2, true, false, false, false},
      {3, true, true, true, false},    {4, true, true, false, true},
      {5, true, true, true, true},     {99, false, false, false, false},
  };
  // Checks the whole table in either state. With desligada true each expectation collapses to
  // false, so the same cases also prove that the configuration overrides the category. The
  // category number is printed to tell which row failed.
  auto confere = [&](bool desligada) {
    for (const Caso& c : casos) {
      const AbaExportacao aba = ConfiguraAbaExportacao(*conn_, Variant(c.categoria));
      EXPECT_EQ(aba.Pagina, c.pagina && !desligada) << c.categoria;
      EXPECT_EQ(aba.Referencias, c.referencias && !desligada) << c.categoria;
      EXPECT_EQ(aba.Entrada, c.entrada && !desligada) << c.categoria;
      EXPECT_EQ(aba.Remessa, c.remessa && !desligada) << c.categoria;
    }
  };
  confere(false);
  // The value 1 is what turns the page off here, for all categories alike. This comes after the
  // first pass because that pass needs the column still unset.
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_EXPORTACAO = 1");
  confere(true);
}

// Item 11 has one reference to an inbound invoice (7.5) and one to an outgoing invoice (5), and
// both kinds enter its total of 12.5. The 99 of item 12 names the same inbound invoice and
// material as the first, so a sum by invoice instead of by item would give 106.5 or more and break
// the accepted cases.
TEST_F(ExportacaoBanco, ReferencesAddUpToTheItemQuantityOrWeight) {
  Executa({
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, "
      "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
      "QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (1, 11, 20, 50, 7.5, 'RE1')",
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, "
      "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA, CODIGO_MATERIAL, "
      "QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (2, 11, 30, 50, 5, 'RE2')",
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, "
      "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
      "QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (3, 12, 20, 50, 99, 'RE3')",
  });
  // Opening shared by both refusals, which differ from here on only in "maior" or "menor" and the
  // two figures. The comparison is exact, including the decimal comma in 12,5, the absence of
  // trailing zeros and the double space before "Por Favor".
  const std::string inicio =
      "Atenção! Na aba exportação, a quantidade informada que será exportada está ";
  struct Caso {
    const char* nome;
    int item;
    const char* unidade;
    double quantidade, peso;
    std::string mensagem;  // empty when accepted
  };
  // Quantity and weight differ in each case with a non-zero total, so reading the wrong one
  // changes the result. For example, CX with quantity 10 and weight 12.5 must be refused although
  // the weight matches the 12.5 exported. Item 13 has no references and counts as 0: refused
  // against 4, accepted against 0.
  const Caso casos[] = {
      {"both kinds add up to the quantity", 11, "CX", 12.5, 3, ""},
      {"the weight of a KG item", 11, "KG", 1, 12.5, ""},
      {"the weight of an item by the kilo in lower case", 11, "kg", 1, 12.5, ""},
      {"more than the quantity", 11, "CX", 10, 12.5,
       inicio + "maior que a quantidade do item da Nota! Quantidade exportada:12,5, Quantidade do "
                "item:10.  Por Favor verifique!"},
      {"less than the weight", 11, "KG", 12.5, 20,
       inicio + "menor que a quantidade do item da Nota! Quantidade exportada:12,5, Quantidade do "
                "item:20.  Por Favor verifique!"},
      {"an item without references", 13, "CX", 4, 0,
       inicio + "menor que a quantidade do item da Nota! Quantidade exportada:0, Quantidade do "
                "item:4.  Por Favor verifique!"},
      {"nothing against nothing", 13, "CX", 0, 0, ""},
  };
  for (const Caso& c : casos) {
    ItemNotaAvulsa item;
    item.CODIGO_UNIDADE_MEDIDA = c.unidade;
    item.QUANTIDADE = c.quantidade;
    item.PESO = c.peso;
    // QuantidadeItem picks the weight for KG in either letter case and the quantity for CX. No
    // refusal comes back as an empty optional, which value_or turns into the empty text used for
    // accepted cases.
    EXPECT_EQ(RecusaQuantidadeExportada(*conn_, Variant(c.item), QuantidadeItem(item, false))
                  .value_or(""),
              c.mensagem)
        << c.nome;
  }
}

// With no flagged CFOP the result is "0", not an empty text, so this call has to come before the
// inserts. Afterwards the list is in ascending order although 6505.1 was inserted first, and it
// leaves out both the CFOP flagged 0 and the one with no flag given.
TEST_F(ExportacaoBanco, LotFormationCfopsJoinedOrZero) {
  EXPECT_EQ(ListaCfopRemessaFormacaoLote(*conn_), "0");
  Executa({
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
      "REMESSA_FORMACAO_LOTE) VALUES (6505.1, 'REMESSA LOTE INTERESTADUAL', 1)",
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
      "REMESSA_FORMACAO_LOTE) VALUES (5505, 'REMESSA LOTE', 1)",
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
      "REMESSA_FORMACAO_LOTE) VALUES (5101, 'VENDA', 0)",
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) VALUES (5102, "
      "'REVENDA')",
  });
  EXPECT_EQ(ListaCfopRemessaFormacaoLote(*conn_), "5505,6505.1");
}

// Invoice 20 has 100 against 60 + 30 = 90, so it is found. The figures are tight: counting the
// cancelled order's 10 would reach exactly 100 and hide it, and counting the draft's 50 would pass
// it. Invoice 21 shows that the exported total ignores the material, and that equality (25 + 15 =
// 40) already means nothing is left.
TEST_F(ExportacaoBanco, InboundInvoiceFoundWhileAnItemExceedsAllExported) {
  Executa({
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (7, "
      "'CHARQUEADA SUL')",
      // 20: one item of 100 against 60 exported by an issued invoice and 30 by an open order;
      // the draft invoice's 50 and the cancelled order's 10 do not count.
      // 21: an item of 40 against 25 and 15 of other materials: exported whole.
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, "
      "NOTA_ENTRADA, SERIE, DATA_ENTRADA) VALUES (20, 7, '3301', '2', TO_DATE('02/03/2026', "
      "'DD/MM/YYYY'))",
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, "
      "NOTA_ENTRADA, SERIE) VALUES (21, 7, '3302', '2')",
      "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_MATERIAL, QUANTIDADE) VALUES (201, 20, 50, 100)",
      "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_MATERIAL, QUANTIDADE) VALUES (211, 21, 50, 40)",
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SITUACAO) VALUES "
      "(1, '10', 'I')",
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SITUACAO) VALUES "
      "(2, '11', 'N')",
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
      "SEQUENCIAL_NOTA_SAIDA) VALUES (11, 1)",
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
      "SEQUENCIAL_NOTA_SAIDA) VALUES (12, 2)",
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, "
      "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
      "QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (1, 11, 20, 50, 60, 'RE1')",
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, "
      "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
      "QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (2, 12, 20, 50, 50, 'RE2')",
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, "
      "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
      "QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (3, 11, 21, 51, 25, 'RE3')",
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO) VALUES (1, 1, 1, 1, TO_DATE('05/03/2026', "
      "'DD/MM/YYYY'), 'A')",
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO) VALUES (2, 2, 1, 1, TO_DATE('05/03/2026', "
      "'DD/MM/YYYY'), 'C')",
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (1, 1, 1, 1, 'U', 1)",
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (2, 2, 1, 1, 'U', 1)",
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM, "
      "QUANTIDADE_EXPORTADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL) VALUES (1, 1, 30, 20, 50)",
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM, "
      "QUANTIDADE_EXPORTADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL) VALUES (2, 2, 10, 20, 50)",
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM, "
      "QUANTIDADE_EXPORTADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL) VALUES (3, 1, 15, 21, 52)",
  });
  auto nota = ConfereNotaEntradaExportacao(*conn_, Variant(20));
  // ASSERT rather than EXPECT, because the lines below dereference the result and must not run
  // when it is empty.
  ASSERT_TRUE(nota);
  EXPECT_EQ(nota->NOTA_ENTRADA.AsString(), "3301");
  EXPECT_EQ(nota->SERIE.AsString(), "2");
  EXPECT_EQ(nota->FORNECEDOR, "7-CHARQUEADA SUL");
  EXPECT_FALSE(nota->DATA_ENTRADA.IsNullOrEmpty());
  EXPECT_FALSE(ConfereNotaEntradaExportacao(*conn_, Variant(21))) << "exported whole";
  EXPECT_FALSE(ConfereNotaEntradaExportacao(*conn_, Variant(99))) << "no such invoice";
  EXPECT_FALSE(ConfereNotaEntradaExportacao(*conn_, Variant::Null())) << "empty key";
  // The invoice issued later uses the rest up.
  conn_->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 2");
  // The total is now 60 + 50 + 30 = 140 against 100. This step stays last, since the change of
  // status also alters what the earlier lookups of invoice 20 would return.
  EXPECT_FALSE(ConfereNotaEntradaExportacao(*conn_, Variant(20)));
}

TEST_F(ExportacaoBanco, RemittanceLotBalanceAndExitCheck) {
  Executa({
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, "
      "REMESSA_FORMACAO_LOTE) VALUES (5505, 'REMESSA LOTE', 1)",
      "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL) VALUES (300, "
      "'CARNE BOVINA', 50)",
      "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_MATERIAL) VALUES (301, "
      "'MIUDOS', 51)",
      // 30: authorised, 80 of material 50 under the lot CFOP (a sale of 1000 beside it) and 5
      // of material 51; 31: cancelled; 32: already referenced, 15 of its 20 exported.
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
      "NOME_DEST, DATA_EMISSAO) VALUES (900, 4401, '1', 'A', 'TRADING PORTO', "
      "TO_DATE('10/03/2026', 'DD/MM/YYYY'))",
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, NUMERO_DOCUMENTO, SERIE, SITUACAO) "
      "VALUES (901, 4402, '1', 'C')",
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, NUMERO_DOCUMENTO, SERIE, SITUACAO) "
      "VALUES (902, 4403, '1', 'A')",
      "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
      "CODIGO_PRODUTO, CFOP, QUANTIDADE) VALUES (1, 900, 1, '300', '5505', 80)",
      "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
      "CODIGO_PRODUTO, CFOP, QUANTIDADE) VALUES (2, 900, 2, '300', '5101', 1000)",
      "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
      "CODIGO_PRODUTO, CFOP, QUANTIDADE) VALUES (3, 900, 3, '301', '5505', 5)",
      "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
      "CODIGO_PRODUTO, CFOP, QUANTIDADE) VALUES (4, 901, 1, '300', '5505', 10)",
      "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
      "CODIGO_PRODUTO, CFOP, QUANTIDADE) VALUES (5, 902, 1, '300', '5505', 20)",
      // An e-document item carrying its own material, without a product.
      "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
      "CODIGO_MATERIAL, CFOP, QUANTIDADE) VALUES (6, 900, 4, 53, '5505', 7)",
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, ID_NOTA_FISCAL) "
      "VALUES (30, '4401', 900)",
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, ID_NOTA_FISCAL) "
      "VALUES (31, '4402', 901)",
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, ID_NOTA_FISCAL) "
      "VALUES (32, '4403', 902)",
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, "
      "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA, CODIGO_MATERIAL, "
      "QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (5, 11, 32, 50, 15, 'RE5')",
  });
  // Only the item under 5505 counts: product 300 leads to material 50 and gives 80, while the 1000
  // under 5101 stays out because that CFOP isn't marked as lot formation.
  EXPECT_DOUBLE_EQ(SaldoLoteRemessa(*conn_, Variant(30), Variant(50), Variant(0)), 80);
  // The 15 already exported by reference 5 come off the 20 of the lot.
  EXPECT_DOUBLE_EQ(SaldoLoteRemessa(*conn_, Variant(32), Variant(50), Variant(0)), 5);
  // The last argument is the id of a reference to leave out of the exported sum, so one being
  // edited doesn't use up its own balance: without reference 5 the full 20 is back. Passing 0
  // leaves none out, as no reference here has that id.
  EXPECT_DOUBLE_EQ(SaldoLoteRemessa(*conn_, Variant(32), Variant(50), Variant(5)), 20)
      << "the reference itself is not counted";
  EXPECT_DOUBLE_EQ(SaldoLoteRemessa(*conn_, Variant(30), Variant(52), Variant(0)), 0);
  // Material 53 is found on the e-document item itself, with no product to go through.
  EXPECT_DOUBLE_EQ(SaldoLoteRemessa(*conn_, Variant(30), Variant(53), Variant(0)), 7);

  // The series, client and issue date come from the e-document, as the NOTA_SAIDA rows here carry
  // only the number and the link to it.
  auto nota = ConfereNotaRemessaExportacao(*conn_, Variant(30), Variant(50));
  ASSERT_TRUE(nota);
  EXPECT_EQ(nota->NOTA_SAIDA.AsString(), "4401");
  EXPECT_EQ(nota->SERIE.AsString(), "1");
  EXPECT_EQ(nota->CLIENTE.AsString(), "TRADING PORTO");
  EXPECT_FALSE(nota->DATA_EMISSAO.IsNullOrEmpty());
  EXPECT_DOUBLE_EQ(nota->QUANTIDADE_LOTE, 80);
  ASSERT_TRUE(ConfereNotaRemessaExportacao(*conn_, Variant(30), Variant(51)));
  EXPECT_DOUBLE_EQ(ConfereNotaRemessaExportacao(*conn_, Variant(30), Variant(51))->QUANTIDADE_LOTE,
                   5);
  struct Recusa {
    const char* nome;
    Variant nota, material;
  };
  // Each row fails for one reason alone. Invoice 31 has 10 of material 50 under the lot CFOP, so
  // only its status refuses it; invoice 32 still has a balance of 5, so the existing reference is
  // enough to refuse it even with quantity left.
  const Recusa recusas[] = {
      {"no lot of the material", Variant(30), Variant(52)},
      {"e-document not authorised", Variant(31), Variant(50)},
      {"already referenced", Variant(32), Variant(50)},
      {"no such invoice", Variant(99), Variant(50)},
      {"empty key", Variant::Null(), Variant(50)},
  };
  for (const Recusa& r : recusas)
    EXPECT_FALSE(ConfereNotaRemessaExportacao(*conn_, r.nota, r.material)) << r.nome;
}

}  // namespace
}  // namespace kapro::avulsa
