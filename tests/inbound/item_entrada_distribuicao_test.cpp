// The inbound item's financial distribution (its balance, the sharing table, fuel, service orders,
// trip expenses) and the assets it generates (codes, updates, depreciation, units by cost object).
#include <gtest/gtest.h>

#include "tests/inbound/item_entrada_fixture.h"

namespace kapro::entrada {
namespace {

// Item 7701 worth 1,000.00 + freight 50.00 + IPI 40.00; commitment 7701 stands for account
// 7701 of company 1; assets 7701 (in use, cost object 7702 written off through asset 7702).
const char* const kDistribuicao[] = {
    "DELETE FROM KAPRO_FIS.CTE_VIAGEM_DESPESA",
    "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_MERCADORIA = 1000, VALOR_IPI = 40, VALOR_TOTAL = "
    "1040",
    "INSERT INTO KAPRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
    "DESCRICAO) VALUES (7701, 1, 7701, 'COMBUSTIVEIS FROTA')",
    "INSERT INTO KAPRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_CONTA_CONTABIL) VALUES "
    "(7701, 'COMBUSTIVEIS', 7701)",
    "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (7701, 'FROTA')",
    "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (7702, 'OFICINA')",
    "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO, CODIGO_OBJETO_CUSTO) VALUES (7701, "
    "501, 'CAMINHAO 501', 7701)",
    "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO, CODIGO_OBJETO_CUSTO, DATA_BAIXA) "
    "VALUES (7702, 502, 'CAMINHAO 502', 7702, TO_DATE('01/02/2026', 'DD/MM/YYYY'))",
    "INSERT INTO KAPRO_FIS.CTE_VIAGEM_DESPESA (ID_CTE_VIAGEM_DESPESA, ID_CTE_VIAGEM, "
    "CODIGO_FORNECEDOR, ID_BEM, CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO, QUANTIDADE, VALOR) "
    "VALUES (7701, 77, 9002, 7701, 7701, 7701, 120, 300)",
    "INSERT INTO KAPRO_FIS.CTE_VIAGEM_DESPESA (ID_CTE_VIAGEM_DESPESA, ID_CTE_VIAGEM, "
    "CODIGO_FORNECEDOR, ID_BEM, CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO, QUANTIDADE, VALOR) "
    "VALUES (7702, 77, 9002, 7701, 7701, 7701, 80, 200)",
};

class DistribuicaoTest : public ItemEntradaTest {
 protected:
  void SetUp() override {
    ItemEntradaTest::SetUp();
    for (const char* sql : kDistribuicao) conn().ExecSQL(sql);
    Abre(7701);
    linha_ = std::make_unique<data::Query>(&conn());
    linha_->SQL.SetText(kSqlObjetoCustoEmpenho);
    linha_->SetCachedUpdates(true);
    linha_->ParamByName("MATERIAL").SetAsFloat(95001);
    linha_->ParamByName("ALMOXARIFADO").SetAsFloat(951);
    linha_->ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(7701);
    linha_->Open();
  }
  void TearDown() override {
    linha_.reset();
    ItemEntradaTest::TearDown();
  }
  // A new line of `valor` with the asset `bem` (0: none) and the cost object `objeto`.
  std::string Checa(double valor, double bem = 0, double objeto = 7701,
                    const GruposDistribuicao& grupos = {},
                    const std::map<std::string, double>& campos = {}) {
    linha_->Insert();
    linha_->FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA").SetAsFloat(-1);
    linha_->FieldByName("VALOR").SetAsFloat(valor);
    linha_->FieldByName("CODIGO_OBJETO_CUSTO").SetAsFloat(objeto);
    if (bem != 0) linha_->FieldByName("CODIGO_BEM").SetAsFloat(bem);
    for (const auto& [campo, v] : campos) linha_->FieldByName(campo).SetAsFloat(v);
    const std::string recusa = ChecaLinhaDistribuicao(conn(), *item_, *linha_, grupos);
    linha_->Cancel();
    return recusa;
  }
  double Linhas() {
    return conn()
        .SelectValue(
            "SELECT COUNT(*) FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
            "SEQUENCIAL_NOTA_ENTRADA = 7701")
        .AsFloat();
  }
  std::unique_ptr<data::Query> linha_;
};

// A sharing table adds lines for what the item has not distributed (1,040 + freight 50 less
// a line of 90): 33.33 % of 1,000 rounded, the last taking the rest; nothing left refuses.
TEST_F(DistribuicaoTest, TabelaDeRateioDistribuiOQueFalta) {
  for (const char* sql :
       {"INSERT INTO KAPRO_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (77, 'FROTA')",
        "INSERT INTO KAPRO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, "
        "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (1, 77, 7701, 7701, 33.33)",
        "INSERT INTO KAPRO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, "
        "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (2, 77, 7701, 7702, 66.67)",
        "INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
        "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, VALOR) "
        "VALUES (7790, 7701, 95001, 951, 7701, 90)"})
    conn().ExecSQL(sql);
  const auto inclui = [&](double tabela) {
    conn().ExecSQL(
        "BEGIN KAPRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_ENTRADA(:T, 951, 95001, "
        "7701); END;",
        {Variant(tabela)});
  };
  inclui(77);
  std::vector<std::pair<double, double>> linhas;
  auto st = conn().Prepare(
      "SELECT CODIGO_OBJETO_CUSTO, VALOR FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 7701 AND ID_OBJETO_CUSTO_ITEM_ENTRADA <> 7790 ORDER BY VALOR");
  for (st->Execute(); st->Next();) linhas.emplace_back(st->AsFloat(0), st->AsFloat(1));
  st->Close();
  EXPECT_EQ(linhas, (std::vector<std::pair<double, double>>{{7701, 333.3}, {7702, 666.7}}));
  EXPECT_THROW(inclui(77), std::exception);
  EXPECT_THROW(inclui(78), std::exception);
}

TEST_F(DistribuicaoTest, SaldoEPatrimonio) {
  // Balance: merchandise 1,000 + IPI 40 + freight 50.
  EXPECT_EQ(Checa(1090), "");
  EXPECT_EQ(Checa(1090.004), "");
  EXPECT_EQ(Checa(1090.01), "Valor maior que saldo a ser Distribuído!!!");
  const SaldoDistribuicao antes = TotalCusto(conn(), *item_);
  EXPECT_DOUBLE_EQ(antes.Distribuido, 0);
  // What a new line proposes takes the invoice discount's share (20.00) off, unlike the check.
  EXPECT_DOUBLE_EQ(antes.ADistribuir, 1070);
  struct Caso {
    double bem, objeto;
    const char* recusa;
  };
  const Caso casos[] = {
      {0, 7701, "É obrigatório a escolha um patrimônio.!"},
      {999, 7701, "É obrigatório a escolha um patrimônio.!"},
      {502, 7701, "OPERAÇÃO NÃO PERMITIDA! O Bem informado já foi baixado. Por favor verifique."},
      {501, 7702,
       "OPERAÇÃO NÃO PERMITIDA! O Objeto de Custo informado está vinculado a um Bem que já foi "
       "baixado. Por favor verifique."},
      {501, 7701, ""},
  };
  GruposDistribuicao bem;
  bem.Bem = true;
  for (const Caso& c : casos) EXPECT_EQ(Checa(100, c.bem, c.objeto, bem), c.recusa) << c.bem;
  // Without the asset asked for, no asset is needed.
  EXPECT_EQ(Checa(100, 0, 7702), "");
}

// Lines that take the whole balance (1,070.00) leave exactly nothing, whatever the binary sum
// of their values, so that the add button (which compares it with 0) offers no further line.
TEST_F(DistribuicaoTest, SaldoTodoDistribuidoEZero) {
  double chave = 7791;
  for (double valor : {109.68, 960.19, 0.13})
    conn().ExecSQL(
        "INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
        "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, VALOR) "
        "VALUES (:K, 7701, 95001, 951, 7701, :V)",
        {Variant(chave++), Variant(valor)});
  const SaldoDistribuicao s = TotalCusto(conn(), *item_);
  EXPECT_DOUBLE_EQ(s.Distribuido, 1070);
  EXPECT_EQ(s.ADistribuir, 0.0);
  EXPECT_EQ(kapro::FormatFloat(",0.00", s.ADistribuir), "0,00");
}

// The fuel group asks for the quantity and the odometer; the industrial maintenance group for
// an order of the invoice's purchase orders (order 31 behind order 2026/77) and its quantity,
// unless the invoice is closed.
TEST_F(DistribuicaoTest, CombustivelEOrdemDeServico) {
  for (const char* sql : {
           "INSERT INTO KAPRO_FRO.PARAMETRO_EMPRESA (CODIGO_EMPRESA, CODIGO_FAMILIA_COMBUSTIVEL, "
           "CODIGO_GRUPO_COMBUSTIVEL) VALUES (1, 4, 12)",
           "UPDATE KAPRO_MAT.MATERIAL SET CODIGO_FAMILIA = 4, CODIGO_GRUPO = 12 WHERE "
           "CODIGO_MATERIAL = 95001",
           "UPDATE KAPRO_MAT.MATERIAL SET CODIGO_FAMILIA = 4, CODIGO_GRUPO = 13 WHERE "
           "CODIGO_MATERIAL = 95002",
       })
    conn().ExecSQL(sql);
  EXPECT_TRUE(MaterialFamiliaCombustivel(conn(), 95001, 1));
  EXPECT_FALSE(MaterialFamiliaCombustivel(conn(), 95002, 1));
  EXPECT_FALSE(MaterialFamiliaCombustivel(conn(), 95001, 2));
  const char* const combustivel =
      "O Material pertence a um Grupo da Família combustível. \rOs campos Quantidade e KM Atual "
      "são obrigatórios!";
  GruposDistribuicao frotas;
  frotas.Frotas = true;
  struct Caso {
    double quantidade, km;
    const char* recusa;
  };
  for (const Caso& c : {Caso{0, 1500, combustivel}, Caso{120, 0, combustivel},
                        Caso{120, 0.5, combustivel}, Caso{120, 1, ""}})
    EXPECT_EQ(
        Checa(100, 0, 7701, frotas, {{"QUANTIDADE_COMBUSTIVEL", c.quantidade}, {"KM_ATUAL", c.km}}),
        c.recusa)
        << c.quantidade << " " << c.km;
  // Without the group nothing of the fuel is asked.
  EXPECT_EQ(Checa(100), "");

  GruposDistribuicao manutencao;
  manutencao.ManutencaoIndustrial = true;
  const char* const semOrdem =
      "Atenção! A categoria exige que seja informada a ordem de serviço na distribuição "
      "financeira do item!";
  const char* const semQuantidade =
      "Atenção! A categoria exige que seja informada a quantidade executada da ordem de serviço "
      "na distribuição financeira do item!";
  const char* const outraOrdem =
      "Atenção! A categoria exige que seja informada a ordem de serviço na distribuição "
      "financeira do item que esteja relacionado com as Orden(s) de Compra(s) informado(s) na "
      "Nota de Entrada!";
  auto ordem = [&](double os, double quantidade) {
    return Checa(100, 0, 7701, manutencao,
                 {{"NUM_OS_MANUTENCAO_INDUSTRIAL", os}, {"QUANTIDADE_OS_MANUTENCAO", quantidade}});
  };
  EXPECT_EQ(ordem(0, 5), semOrdem);
  EXPECT_EQ(ordem(31, 0), semQuantidade);
  // No purchase order behind the invoice: any order passes.
  EXPECT_EQ(ordem(99, 5), "");
  for (const char* sql : {
           "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
           "SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (7701, 7701, "
           "2026, 77)",
           "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, "
           "NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL) VALUES (7701, 2026, 77, 95001)",
           "INSERT INTO KAPRO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, "
           "CODIGO_MATERIAL, SEQUENCIAL_ORDEM_SERVICO) VALUES (7701, 7701, 95001, 31)",
           "INSERT INTO KAPRO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, "
           "CODIGO_MATERIAL) VALUES (7702, 7701, 95001)",
       })
    conn().ExecSQL(sql);
  EXPECT_EQ(OrdensServicoDasOrdensCompra(conn(), 7701), std::vector<double>{31});
  EXPECT_EQ(ordem(99, 5), outraOrdem);
  EXPECT_EQ(ordem(31, 5), "");
  // A closed invoice asks nothing of the order.
  manutencao.NotaFechada = true;
  EXPECT_EQ(ordem(0, 0), "");
}

TEST_F(DistribuicaoTest, DespesaDeViagemDistribuidaUmaVez) {
  auto pendentes = [this] {
    data::Query q(&conn());
    q.SQL.SetText(kSqlViagemDespesa);
    q.ParamByName("CODIGO_FORNECEDOR").SetAsFloat(9002);
    q.ParamByName("CODIGO_EMPRESA").SetAsFloat(1);
    q.Open();
    return q.RecordCount();
  };
  EXPECT_EQ(pendentes(), 2);
  // The first expense with its value changed in the dialog; the line takes it, the expense keeps
  // its own.
  const std::vector<double> linhas = GravaDespesasViagem(conn(), *item_, {{7701, 250}});
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(pendentes(), 1);
  linha_->Close();
  linha_->Open();
  ASSERT_EQ(linha_->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(linha_->FieldByName("VALOR").AsFloat(), 250);
  EXPECT_DOUBLE_EQ(linha_->FieldByName("CODIGO_EMPENHO").AsFloat(), 7701);
  EXPECT_DOUBLE_EQ(linha_->FieldByName("ID_BEM").AsFloat(), 7701);
  EXPECT_DOUBLE_EQ(linha_->FieldByName("QUANTIDADE_COMBUSTIVEL").AsFloat(), 120);
  EXPECT_DOUBLE_EQ(TotalCusto(conn(), *item_).ADistribuir, 820);
  // Chosen a second time (a stale list), the expense gives no second line.
  EXPECT_TRUE(GravaDespesasViagem(conn(), *item_, {{7701, 250}}).empty());
  EXPECT_DOUBLE_EQ(Linhas(), 1);
  // Deleting the line frees the expense again.
  LiberaDespesaDaLinha(conn(), linhas[0]);
  EXPECT_EQ(pendentes(), 2);
}

// The item buys 3 units worth 100.00 each under asset control (operation A).
class BemTest : public ItemEntradaTest {
 protected:
  void SetUp() override {
    ItemEntradaTest::SetUp();
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, "
        "OPERACAO_CONTROLE_PATRIMONIAL = 'AQUISICAO' WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 7701");
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 3, QUANTIDADE_CONVERSAO = 3, "
        "VALOR_UNITARIO = 95 WHERE SEQUENCIAL_ITEM_ENTRADA = 7701");
    Abre(7701);
    controle_ = LeControlePatrimonial(conn(), *nota_);
  }
  double Valor(const std::string& sql) { return conn().SelectValue(sql).AsFloat(); }
  // The codes of the item's assets, in the order of its unit rows.
  std::vector<double> Codigos() {
    std::vector<double> r;
    auto st = conn().Prepare(
        "SELECT B.CODIGO_BEM FROM KAPRO_MAT.ITEM_ENTRADA_BEM U JOIN KAPRO_FIS.BEM B ON B.ID_BEM = "
        "U.ID_BEM WHERE U.SEQUENCIAL_ITEM_ENTRADA = 7701 ORDER BY U.ID_ITEM_ENTRADA_BEM");
    st->Execute();
    while (st->Next()) r.push_back(st->AsFloat(0));
    return r;
  }
  ControlePatrimonial controle_;
};

TEST_F(BemTest, ItemNovoGeraUmBemPorUnidade) {
  // Nothing typed and no CIAP: no asset, no unit row.
  GeraBem(conn(), *item_, controle_);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA_BEM"), 0);
  // A free first code: three assets of the company from it on, with the item's data.
  item_->FieldByName("DESCRICAO_BEM").SetAsString("PRENSA HIDRAULICA");
  item_->FieldByName("CODIGO_BEM_INICIAL").SetAsFloat(300);
  item_->FieldByName("CREDITA_PIS").SetAsFloat(1);
  item_->FieldByName("ALIQUOTA_PIS").SetAsFloat(1.65);
  GeraBem(conn(), *item_, controle_);
  EXPECT_EQ(Codigos(), (std::vector<double>{300, 301, 302}));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = 7701 AND "
                  "CODIGO_EMPRESA = 1 AND DESCRICAO = 'PRENSA HIDRAULICA' AND VALOR_AQUISICAO = "
                  "100 AND ALIQUOTA_PIS = 1.65 AND ID_CATEGORIA IS NULL"),
            3);
  // Generated again over a range another item's asset takes: renumbered after the highest
  // code, the item showing its new first code; its former assets are gone.
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, CODIGO_EMPRESA, DESCRICAO) VALUES (7790, "
      "20001, 2, 'OUTRA EMPRESA')");
  item_->FieldByName("CODIGO_BEM_INICIAL").SetAsFloat(19999);
  GeraBem(conn(), *item_, controle_);
  EXPECT_EQ(Codigos(), (std::vector<double>{20002, 20003, 20004}));
  EXPECT_DOUBLE_EQ(item_->FieldByName("CODIGO_BEM_INICIAL").AsFloat(), 20002);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = 7701"), 3);
  // A deleted item leaves no asset; without asset control under A or T none is generated.
  ExcluiBensItem(conn(), 7701);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = 7701"), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA_BEM"), 0);
  GeraBem(conn(), *item_, ControlePatrimonial{true, 'R'});
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA_BEM"), 0);
}

TEST_F(BemTest, CodigoInicialProximoEUsado) {
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, CODIGO_EMPRESA, SEQUENCIAL_ITEM_ENTRADA) "
      "VALUES (7791, 40, 1, 9999)");
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, CODIGO_EMPRESA, SEQUENCIAL_ITEM_ENTRADA) "
      "VALUES (7792, 41, 1, 7701)");
  EXPECT_DOUBLE_EQ(ProximoCodigoBem(conn()), 9503);  // after the demo's assets
  const char* const kExiste = "O Código do Bem informado já existe! Por favor verifique";
  const struct {
    Variant codigo;
    double empresa;
    const char* mensagem;
  } casos[] = {
      {Variant(40.0), 1, kExiste},  // another item's asset of the company
      {Variant(40.0), 2, ""},       // of another company
      {Variant(41.0), 1, ""},       // the item's own asset
      {Variant(42.0), 1, ""},      {Variant::Null(), 1, ""},
  };
  for (const auto& c : casos) {
    item_->FieldByName("CODIGO_BEM_INICIAL").SetValue(c.codigo);
    EXPECT_EQ(ChecaCodigoBemInicial(conn(), *item_, c.empresa), c.mensagem) << c.codigo.AsString();
  }
  conn().ExecSQL("DELETE FROM KAPRO_FIS.BEM");
  EXPECT_DOUBLE_EQ(ProximoCodigoBem(conn()), 1);
}

TEST_F(BemTest, ItemAlteradoAtualizaOPrimeiroBem) {
  item_->FieldByName("DESCRICAO_BEM").SetAsString("TORNO");
  item_->FieldByName("CODIGO_BEM_INICIAL").SetAsFloat(500);
  GeraBem(conn(), *item_, controle_);
  item_->FieldByName("DESCRICAO_BEM").SetAsString("TORNO CNC");
  item_->FieldByName("TAXA_DEPRECIACAO_BEM").SetAsFloat(10);
  AtualizaDadosBem(conn(), *item_, 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.BEM WHERE DESCRICAO = 'TORNO CNC' AND "
                  "TAXA_DEPRECIACAO = 10 AND CODIGO_BEM = 500"),
            1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.BEM WHERE DESCRICAO = 'TORNO'"), 2);
  // Another company's code, or none, updates nothing.
  AtualizaDadosBem(conn(), *item_, 2);
  item_->FieldByName("CODIGO_BEM_INICIAL").SetValue(Variant::Null());
  item_->FieldByName("DESCRICAO_BEM").SetAsString("OUTRO");
  AtualizaDadosBem(conn(), *item_, 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.BEM WHERE DESCRICAO = 'OUTRO'"), 0);
  EXPECT_DOUBLE_EQ(BuscaIdBem(conn(), 500, 2), 0);
}

TEST_F(BemTest, GravacaoDoItemAlteradoGeraOuAtualiza) {
  // Stored before its asset data was typed: the save generates its assets.
  item_->FieldByName("DESCRICAO_BEM").SetAsString("BALANCA");
  item_->FieldByName("CODIGO_BEM_INICIAL").SetAsFloat(600);
  GravaBensItem(conn(), *item_, controle_, 1);
  EXPECT_EQ(Codigos(), (std::vector<double>{600, 601, 602}));
  // Matching its code and units: only the first asset follows the item.
  item_->FieldByName("DESCRICAO_BEM").SetAsString("BALANCA RODOVIARIA");
  GravaBensItem(conn(), *item_, controle_, 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.BEM WHERE DESCRICAO = 'BALANCA'"), 2);
  // A changed quantity makes them again, as many as the units.
  item_->FieldByName("QUANTIDADE_UND").SetAsFloat(2);
  GravaBensItem(conn(), *item_, controle_, 1);
  EXPECT_EQ(Codigos(), (std::vector<double>{600, 601}));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.BEM WHERE DESCRICAO = 'BALANCA RODOVIARIA'"), 2);
}

TEST_F(BemTest, DepreciacaoECiapUnitario) {
  for (auto [taxa, vida] : {std::pair{10.0, 10.0}, {0.0, 0.0}, {20.0, 5.0}}) {
    item_->FieldByName("TAXA_DEPRECIACAO_BEM").SetAsFloat(taxa);
    VidaUtilDaTaxa(*item_);
    EXPECT_DOUBLE_EQ(item_->FieldByName("VIDA_UTIL_BEM").AsFloat(), vida) << taxa;
  }
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.CATEGORIA (ID_CATEGORIA, DESCRICAO, CALCULAR_DEPRECIACAO, "
      "TAXA_DEPRECIACAO) VALUES (7701, 'MAQUINAS', 1, 12.5)");
  item_->FieldByName("ID_CATEGORIA_BEM").SetAsFloat(7701);
  const CategoriaBem cat = AplicaCategoriaBem(conn(), *item_);
  EXPECT_TRUE(cat.Depreciar && cat.TaxaFixa);
  EXPECT_DOUBLE_EQ(item_->FieldByName("VIDA_UTIL_BEM").AsFloat(), 8);
  // The base: the unit cost less the CIAP credit, a stored one kept while nothing changed.
  item_->FieldByName("VALOR_BASE_CIAP_BEM").SetAsFloat(12);
  BaseDepreciacaoBem(*item_, controle_, false);
  EXPECT_DOUBLE_EQ(item_->FieldByName("VALOR_BASE_DEPRECIACAO_BEM").AsFloat(), 83);
  item_->FieldByName("VALOR_BASE_CIAP_BEM").SetAsFloat(15);
  BaseDepreciacaoBem(*item_, controle_, false);
  EXPECT_DOUBLE_EQ(item_->FieldByName("VALOR_BASE_DEPRECIACAO_BEM").AsFloat(), 83);
  BaseDepreciacaoBem(*item_, controle_, true);
  EXPECT_DOUBLE_EQ(item_->FieldByName("VALOR_BASE_DEPRECIACAO_BEM").AsFloat(), 80);
  // The CIAP credit must stay below the unit value: 0 is not below 0.
  EXPECT_EQ(ChecaCiapUnitario(*item_), "");
  item_->FieldByName("VALOR_UNITARIO_ITEM").SetAsFloat(0);
  item_->FieldByName("VALOR_BASE_CIAP_BEM").SetAsFloat(0);
  EXPECT_EQ(ChecaCiapUnitario(*item_),
            "ATENÇÃO! O valor ICMS unitário do CIAP 0,00 (Aba Patrimônio) deve ser menor que o "
            "valor unitário do item 0,00");
  item_->FieldByName("VALOR_UNITARIO_ITEM").SetAsFloat(1000);
  item_->FieldByName("VALOR_BASE_CIAP_BEM").SetAsFloat(1234.5);
  EXPECT_EQ(ChecaCiapUnitario(*item_),
            "ATENÇÃO! O valor ICMS unitário do CIAP 1.234,50 (Aba Patrimônio) deve ser menor que "
            "o valor unitário do item 1.000,00");
}

TEST_F(BemTest, UnidadesPelosObjetosDeCusto) {
  auto objetos = [this] {
    std::vector<double> r;
    auto st = conn().Prepare(
        "SELECT NVL(CODIGO_OBJETO_CUSTO, 0) FROM KAPRO_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = "
        "7701 ORDER BY ID_BEM");
    st->Execute();
    while (st->Next()) r.push_back(st->AsFloat(0));
    return r;
  };
  auto local = [this](int id, int objeto, double quantidade) {
    conn().ExecSQL(
        "INSERT INTO KAPRO_FIS.LOCALIZACAO_BEM (ID_LOCALIZACAO_BEM, SEQUENCIAL_ITEM_ENTRADA, "
        "CODIGO_OBJETO_CUSTO, QUANTIDADE) VALUES (:I, 7701, :O, :Q)",
        {Variant(id), Variant(objeto), Variant(quantidade)});
  };
  auto bens = [this](int n) {
    conn().ExecSQL("DELETE FROM KAPRO_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = 7701");
    for (int i = 0; i < n; ++i)
      conn().ExecSQL(
          "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, CODIGO_EMPRESA, "
          "SEQUENCIAL_ITEM_ENTRADA) VALUES (:I, :I, 1, 7701)",
          {Variant(7800 + i)});
  };
  local(1, 11, 2);
  local(2, 12, 3);
  bens(5);
  DistribuiObjetosCusto(conn(), 7701);
  EXPECT_EQ(objetos(), (std::vector<double>{11, 11, 12, 12, 12}));
  bens(4);
  DistribuiObjetosCusto(conn(), 7701);
  EXPECT_EQ(objetos(), (std::vector<double>{11, 11, 12, 12}));
  // A row of 0 units takes every asset left.
  conn().ExecSQL(
      "UPDATE KAPRO_FIS.LOCALIZACAO_BEM SET QUANTIDADE = 0 WHERE ID_LOCALIZACAO_BEM = 1");
  DistribuiObjetosCusto(conn(), 7701);
  EXPECT_EQ(objetos(), (std::vector<double>{11, 11, 11, 11}));
  // The sums against the purchase quantity (3).
  EXPECT_DOUBLE_EQ(SomaLocalizacao(conn(), 7701), 3);
  EXPECT_EQ(ChecaSomaLocalizacao(3, *item_), "");
  EXPECT_EQ(ChecaSomaLocalizacao(4, *item_),
            "A soma das quantidades não poderá ultrapassar a quantidade Compra do Item da Nota! ");
  EXPECT_EQ(PerguntaSomaLocalizacao(3, *item_), "");
  EXPECT_NE(PerguntaSomaLocalizacao(2, *item_), "");
}

}  // namespace
}  // namespace kapro::entrada
