// The inbound item form's routines on the demo database: the entry-tax rules found and not
// found, the ICMS, IPI and PIS/COFINS of an item through its situations, the manual releases,
// the monophasic fuel ICMS in the product's taxable unit and the DIFAL shares with the
// database's functions.
#include "inbound/item_entrada.h"

#include "inbound/bem_item_entrada.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/lote_item_entrada.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "core/format.h"
#include "inbound/nota_entrada.h"
#include "platform/data/query.h"
#include "tests/framework/db/fixture.h"
#include "tests/inbound/item_entrada_fixture.h"

namespace kapro::entrada {
namespace {

TEST_F(ItemEntradaTest, RegrasEncontradasCalculamCadaImposto) {
  Abre(7701);
  ASSERT_TRUE(ImpostoEntradaAutomatico(conn(), *nota_));
  const FaltaRegras falta = AplicaRegrasImpostoEntrada(conn(), *item_, *nota_);
  EXPECT_FALSE(falta.Alguma());
  EXPECT_DOUBLE_EQ(F("ID_PARAMETRO_IMP_ENT_ICMS"), 7701);
  EXPECT_DOUBLE_EQ(F("ID_PARAMETRO_IMP_ENT_IPI"), 7711);
  EXPECT_DOUBLE_EQ(F("ID_PARAMETRO_IMP_ENT_PISCOFINS"), 7721);
  EXPECT_DOUBLE_EQ(F("CODIGO_NATUREZA_OPERACAO"), 1101);
  EXPECT_EQ(S("SITUACAO_TRIBUTARIA_PIS"), "50");
  EXPECT_EQ(F("CREDITA_ICMS") + F("CREDITA_IPI") + F("CREDITA_PIS") + F("CREDITA_COFINS"), 4);
  Recalcula();
  EXPECT_DOUBLE_EQ(F("VALOR_MERCADORIA"), 1000);
  // S = 1,000 + expenses 10 + freight 50 - discount 20 = 1,040; less 10 % = 936; 12 %.
  EXPECT_DOUBLE_EQ(F("DESPESAS_ACESSORIAS"), 10);
  EXPECT_DOUBLE_EQ(F("DESCONTO_NOTA"), 20);
  EXPECT_DOUBLE_EQ(F("BASE_CALCULO_ICMS"), 936);
  EXPECT_DOUBLE_EQ(F("VALOR_ICMS_NFE"), 112.32);
  EXPECT_DOUBLE_EQ(F("BASE_CALCULO_IPI"), 1040);
  EXPECT_DOUBLE_EQ(F("VALOR_IPI_NFE"), 52);
  EXPECT_DOUBLE_EQ(F("BASE_CALCULO_PIS"), 1040);
  EXPECT_NEAR(F("VALOR_PIS_NFE"), 17.16, 1e-9);
  EXPECT_NEAR(F("VALOR_COFINS_NFE"), 79.04, 1e-9);
  // Cost: 1,000 - the credits as booked (IPI 52, ICMS 112.32, PIS 17.16, COFINS 79.04) - the
  // invoice discount's share 20 (no line has a discount of its own) + 10 + 50, over 10 units.
  EXPECT_NEAR(F("VALOR_UNITARIO"), 77.948, 1e-9);

  // The discount left out: the ICMS base keeps it (1,060 less 10 %).
  item_->FieldByName("NAO_CONSIDERA_DESCONTO").SetAsFloat(1);
  Recalcula();
  EXPECT_DOUBLE_EQ(F("BASE_CALCULO_ICMS"), 954);
  EXPECT_DOUBLE_EQ(F("VALOR_ICMS_NFE"), 114.48);

  // A released ICMS value keeps what was typed; unreleased, it is computed again.
  item_->FieldByName("LIBERADO_VALOR_ICMS_NFE").SetAsFloat(1);
  item_->FieldByName("VALOR_ICMS_NFE").SetAsFloat(100);
  item_->FieldByName("VALOR_UNITARIO_ITEM").SetAsFloat(110);
  Recalcula();
  EXPECT_DOUBLE_EQ(F("VALOR_ICMS_NFE"), 100);
  EXPECT_DOUBLE_EQ(F("BASE_CALCULO_ICMS"), 1044);  // (1,100 + 10 + 50) less 10 %
  item_->FieldByName("LIBERADO_VALOR_ICMS_NFE").SetAsFloat(0);
  Recalcula();
  EXPECT_DOUBLE_EQ(F("VALOR_ICMS_NFE"), 125.28);
}
// The list's row carries the supplier's tax regime and nature: a Simples Nacional manufacturer
// takes the ICMS rule written for it (4 %), not the general one (12 %).
TEST_F(ItemEntradaTest, RegraPeloEnquadramentoENaturezaDoFornecedor) {
  SimplesFabricante(9002);
  Abre(7701);
  EXPECT_FALSE(AplicaRegrasImpostoEntrada(conn(), *item_, *nota_).Alguma());
  EXPECT_DOUBLE_EQ(F("ID_PARAMETRO_IMP_ENT_ICMS"), 7703);
  EXPECT_DOUBLE_EQ(F("ICMS"), 4);
  EXPECT_DOUBLE_EQ(nota_->FieldByName("ENQUADRAMENTO").AsFloat(), 2);
  EXPECT_DOUBLE_EQ(nota_->FieldByName("NATUREZA_ESTABELECIMENTO").AsFloat(), 2);
  // A return is classed by its customer: no customer, no regime, the general rule.
  conn().ExecSQL("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET DEVOLUCAO = 1");
  Abre(7701);
  EXPECT_DOUBLE_EQ(nota_->FieldByName("ENQUADRAMENTO").AsFloat(), 0);
}

// An invoice typed by hand carries its party's regime and nature as soon as the party or the
// category is entered, before the row is read again: a Simples Nacional manufacturer chosen on
// the header takes the rule written for it (4 %), a return is classed by its customer.
TEST_F(ItemEntradaTest, RegraPelaParteDigitadaNoCabecalho) {
  SimplesFabricante(9001);
  Abre(7701);
  // The header as the list holds it, in edit.
  nota_->Close();
  nota_->SetCachedUpdates(true);
  nota_->Open();
  EXPECT_DOUBLE_EQ(nota_->FieldByName("ENQUADRAMENTO").AsFloat(), 0);
  nota_->Edit();
  nota_->FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9001);
  CarregaFornecedor(conn(), *nota_, false);
  EXPECT_DOUBLE_EQ(nota_->FieldByName("ENQUADRAMENTO").AsFloat(), 2);
  EXPECT_DOUBLE_EQ(nota_->FieldByName("NATUREZA_ESTABELECIMENTO").AsFloat(), 2);
  EXPECT_FALSE(AplicaRegrasImpostoEntrada(conn(), *item_, *nota_).Alguma());
  EXPECT_DOUBLE_EQ(F("ID_PARAMETRO_IMP_ENT_ICMS"), 7703);
  EXPECT_DOUBLE_EQ(F("ICMS"), 4);
  // A return category is classed by its customer (the supplier goes): a final consumer, 1.
  conn().ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET CONSUMIDOR_FINAL = 1 WHERE CODIGO_CLIENTE = 3901");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET DEVOLUCAO = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 7701");
  nota_->FieldByName("CODIGO_CLIENTE").SetAsFloat(3901);
  SaidaCategoria(conn(), *nota_);
  EXPECT_TRUE(nota_->FieldByName("CODIGO_FORNECEDOR").IsNull());
  EXPECT_DOUBLE_EQ(nota_->FieldByName("ENQUADRAMENTO").AsFloat(), 1);
  EXPECT_DOUBLE_EQ(nota_->FieldByName("NATUREZA_ESTABELECIMENTO").AsFloat(), 0);
  nota_->FieldByName("CODIGO_CLIENTE").Clear();
  CarregaCliente(conn(), *nota_, false);
  EXPECT_DOUBLE_EQ(nota_->FieldByName("ENQUADRAMENTO").AsFloat(), 0);
  nota_->Cancel();
}

TEST_F(ItemEntradaTest, RegraNaoEncontradaLimpaOsImpostos) {
  conn().ExecSQL("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 7702");
  Abre(7701);
  item_->FieldByName("ICMS").SetAsFloat(12);
  item_->FieldByName("SITUACAO_TRIBUTARIA_IPI").SetAsString("00");
  const FaltaRegras falta = AplicaRegrasImpostoEntrada(conn(), *item_, *nota_);
  EXPECT_TRUE(falta.Icms && falta.Ipi && falta.PisCofins);
  LimpaImpostosRegra(*item_);
  EXPECT_TRUE(item_->FieldByName("ICMS").IsNull());
  EXPECT_TRUE(item_->FieldByName("SITUACAO_TRIBUTARIA_IPI").IsNull());
  // Entry days before the start day, and return categories, take no rules.
  conn().ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('04/03/2026', "
      "'DD/MM/YYYY')");
  EXPECT_FALSE(ImpostoEntradaAutomatico(conn(), *nota_));
  conn().ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('03/03/2026 18:00', "
      "'DD/MM/YYYY HH24:MI')");
  EXPECT_TRUE(ImpostoEntradaAutomatico(conn(), *nota_));
  conn().ExecSQL("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET DEVOLUCAO = 1");
  Abre(7701);
  EXPECT_FALSE(ImpostoEntradaAutomatico(conn(), *nota_));
}

TEST_F(ItemEntradaTest, ErroNaRegraNomeiaOImpostoEParaAsSeguintes) {
  // The IPI rules cannot be read: the error, named by its tax, is no missing rule.
  conn().ExecSQL("DROP TABLE KAPRO_FIS.PARAMETRO_IMP_ENT_IPI");
  Abre(7701);
  const FaltaRegras falta = AplicaRegrasImpostoEntrada(conn(), *item_, *nota_);
  const std::string texto =
      "Ocorreu um erro ao buscar as Regras de impostos de IPI para entrada desse produto: \r";
  ASSERT_GT(falta.Erro.size(), texto.size());
  EXPECT_EQ(falta.Erro.substr(0, texto.size()), texto);
  EXPECT_FALSE(falta.Alguma());
  EXPECT_DOUBLE_EQ(F("ID_PARAMETRO_IMP_ENT_ICMS"), 7701);
  // The PIS/COFINS rule was not looked up.
  EXPECT_TRUE(item_->FieldByName("ID_PARAMETRO_IMP_ENT_PISCOFINS").IsNull());
}

TEST_F(ItemEntradaTest, CfopConformeOsEstados) {
  for (const char* sql :
       {"INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
        "OPERACAO) VALUES (1949, 'OUTRA ENTRADA', 'DE', 'E')",
        "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
        "OPERACAO) VALUES (2949, 'OUTRA ENTRADA DE OUTRO ESTADO', 'FE', 'E')",
        "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
        "OPERACAO) VALUES (3949, 'OUTRA ENTRADA DO EXTERIOR', 'EI', 'E')",
        "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
        "OPERACAO) VALUES (5949, 'OUTRA SAIDA', 'DE', 'S')"})
    conn().ExecSQL(sql);
  for (const char* cfop : {"1949", "2949", "3949"})
    for (const std::string tabela : {"TIPO_CREDITO_CFOP VALUES (", "BASE_CREDITO_CFOP VALUES ("})
      conn().ExecSQL("INSERT INTO KAPRO_FIS." + tabela + cfop +
                     (tabela[0] == 'T' ? ", '101')" : ", '01')"));
  const std::string dentro = "Não pode utilizar este CFOP, pois não é de Dentro do Estado!";
  const std::string fora = "Não pode utilizar este CFOP, pois não é Fora do Estado!";
  const std::string exterior = "Não pode utilizar esta CFOP, pois não é Exportação/Importação !";
  struct Caso {
    const char* uf;
    double cfop;
    std::string recusa;
  };
  const Caso casos[] = {{"SP", 1949, ""},
                        {"SP", 2949, dentro},
                        {"SP", 3949, dentro},
                        {"MS", 2949, ""},
                        {"MS", 1949, fora},
                        {"EX", 3949, ""},
                        {"EX", 2949, exterior},
                        {"SP", 9999, "É necessário informar um CFOP válido! Por favor verifique!"},
                        // An outgoing CFOP is no entry's, whatever its kind.
                        {"SP", 5949, "O CFOP informado não é de Entrada! Por favor, verifique! "}};
  for (const Caso& c : casos) {
    conn().ExecSQL("UPDATE KAPRO_MAT.FORNECEDOR SET UF = :U WHERE CODIGO_FORNECEDOR = 9002",
                   {Variant(std::string(c.uf))});
    Abre(7701);
    item_->FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(c.cfop);
    EXPECT_EQ(ValidaCfopItem(conn(), *item_, *nota_, true), c.recusa) << c.uf << " " << c.cfop;
    EXPECT_EQ(CfopComDifal(*item_), c.cfop >= 2000 && c.cfop < 4000);
  }
  // A freight bill checks only that the CFOP exists.
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET FRETE = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 7701");
  Abre(7701);
  item_->FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(1949);
  EXPECT_EQ(ValidaCfopItem(conn(), *item_, *nota_, true), "");
  // It is still an entry's.
  item_->FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(5949);
  EXPECT_EQ(ValidaCfopItem(conn(), *item_, *nota_, true),
            "O CFOP informado não é de Entrada! Por favor, verifique! ");
}

// The CFOP brings its lowest credit base and type: into an item without them, and over the
// item's own only when the CFOP is new. A CFOP without a credit type is refused and clears both.
TEST_F(ItemEntradaTest, CreditoPisCofinsDoCfop) {
  for (const char* sql :
       {"INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
        "OPERACAO) VALUES (1949, 'OUTRA ENTRADA', 'DE', 'E')",
        "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, "
        "OPERACAO) VALUES (1556, 'USO E CONSUMO', 'DE', 'E')",
        "INSERT INTO KAPRO_FIS.BASE_CREDITO_CFOP VALUES (1949, '13')",
        "INSERT INTO KAPRO_FIS.BASE_CREDITO_CFOP VALUES (1949, '02')",
        "INSERT INTO KAPRO_FIS.TIPO_CREDITO_CFOP VALUES (1949, '106')",
        "INSERT INTO KAPRO_FIS.TIPO_CREDITO_CFOP VALUES (1949, '101')",
        "INSERT INTO KAPRO_FIS.BASE_CREDITO_CFOP VALUES (1556, '01')"})
    conn().ExecSQL(sql);
  Abre(7701);
  auto credito = [this] {
    return item_->FieldByName("CODIGO_BASE_CREDITO").AsString() + "/" +
           item_->FieldByName("CODIGO_TIPO_CREDITO").AsString();
  };
  item_->FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(1949);
  EXPECT_EQ(ValidaCfopItem(conn(), *item_, *nota_, false), "");
  EXPECT_EQ(credito(), "02/101");
  // Chosen by the user: kept while the CFOP stays, the CFOP's again when it is new.
  item_->FieldByName("CODIGO_BASE_CREDITO").SetAsString("13");
  item_->FieldByName("CODIGO_TIPO_CREDITO").SetAsString("106");
  EXPECT_EQ(ValidaCfopItem(conn(), *item_, *nota_, false), "");
  EXPECT_EQ(credito(), "13/106");
  item_->FieldByName("CODIGO_TIPO_CREDITO").Clear();
  EXPECT_EQ(ValidaCfopItem(conn(), *item_, *nota_, false), "");
  EXPECT_EQ(credito(), "13/101");
  EXPECT_EQ(ValidaCfopItem(conn(), *item_, *nota_, true), "");
  EXPECT_EQ(credito(), "02/101");
  item_->FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(1556);
  EXPECT_EQ(ValidaCfopItem(conn(), *item_, *nota_, true),
            "É necessário parametrizar a Base de Crédito e o Tipo de Crédito no cadastro de "
            "Natureza de Operação, para o CFOP 1556! Por favor, verifique!");
  EXPECT_EQ(credito(), "/");
  // The IVA layout asks for no credit, and names an unknown CFOP in its own words.
  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = 5860");
  EXPECT_EQ(ValidaCfopItem(conn(), *item_, *nota_, true), "");
  item_->FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(9999);
  EXPECT_EQ(ValidaCfopItem(conn(), *item_, *nota_, true), "CFOP inexistente !");
}

TEST_F(ItemEntradaTest, AlmoxarifadoDoMaterial) {
  auto padrao = [this](double material) {
    return AlmoxarifadoPadrao(conn(), Variant(material), Variant(1.0));
  };
  EXPECT_DOUBLE_EQ(padrao(95001).AsFloat(), 951);  // its own, of the company
  EXPECT_DOUBLE_EQ(padrao(95004).AsFloat(), 952);  // the only one stocking it
  // Stocked actively in two of the company's warehouses: the lower.
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ATIVO) VALUES (951, "
      "95004, 1)");
  EXPECT_DOUBLE_EQ(padrao(95004).AsFloat(), 951);
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE) VALUES (7709, "
      "'SEM ESTOQUE', 'UN')");
  EXPECT_TRUE(padrao(7709).IsNull());
}

TEST_F(ItemEntradaTest, LotesEValidade) {
  // Product 7701 packs 10 units of the material (in place of the demo's bundle); the item
  // brings 10 units.
  conn().ExecSQL("DELETE FROM KAPRO_VEN.PRODUTO WHERE CODIGO_MATERIAL = 95001");
  conn().ExecSQL(
      "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, "
      "QUANTIDADE_CAIXA) VALUES (7701, 'CAIXA COM 10', 7701, 95001, 10)");
  conn().ExecSQL("BEGIN KAPRO_MAT.PKG_LOTE_VALIDADE.GERA_LOTE_VALIDADE(:I, :M); END;",
                 {Variant(7701.0), Variant(95001.0)});
  data::Query lotes(&conn());
  lotes.SQL.SetText(kSqlLoteValidade);
  lotes.SetCachedUpdates(true);
  lotes.ParamByName("SEQUENCIAL_ITEM_ENTRADA").SetAsFloat(7701);
  lotes.Open();
  ASSERT_EQ(lotes.RecordCount(), 1);  // the proposal: one empty lot of the product
  EXPECT_EQ(lotes.FieldByName("DESCRICAO").AsString(), "CAIXA COM 10");
  const TDateTime agora = EncodeDate(2026, 3, 3) + EncodeTime(10, 0, 0, 0).Value;
  lotes.Edit();
  struct Caso {
    Variant quantidade, validade, lote;
    std::string recusa;
  };
  const Caso casos[] = {
      {Variant(0.0), Variant(EncodeDate(2026, 6, 1)), Variant("L1"),
       "Quantidade do Lote não pode ser zero! "},
      {Variant(1.0), Variant::Null(), Variant("L1"), "Data de Validade não pode ser nula! "},
      {Variant(1.0), Variant(EncodeDate(2026, 6, 1)), Variant::Null(),
       "Número do Lote não pode ser nulo! "},
      // Today is not later than now.
      {Variant(1.0), Variant(EncodeDate(2026, 3, 3)), Variant("L1"),
       "Data de Validade tem que ser maior que a Data Atual !"},
      {Variant(-1.0), Variant(EncodeDate(2026, 6, 1)), Variant("L1"), ""},
  };
  for (const Caso& c : casos) {
    lotes.FieldByName("QUANTIDADE").SetValue(c.quantidade);
    lotes.FieldByName("DATA_VALIDADE").SetValue(c.validade);
    lotes.FieldByName("NUMERO_LOTE_FABRICA").SetValue(c.lote);
    EXPECT_EQ(ChecaLote(lotes, true, agora).Mensagem, c.recusa);
  }
  // A row just added escapes the rules, not the item key.
  lotes.FieldByName("QUANTIDADE").SetAsFloat(0);
  EXPECT_EQ(ChecaLote(lotes, false, agora).Mensagem, "");
  lotes.Cancel();
  // The total in the stock unit must equal the item's 10 units; lots of 0 go at the close.
  auto quantidade = [this](double q) {
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.LOTE_VALIDADE SET QUANTIDADE = :Q WHERE "
        "SEQUENCIAL_ITEM_ENTRADA = 7701",
        {Variant(q)});
  };
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (77019, 7702, 7701, 0)");
  quantidade(1);
  EXPECT_DOUBLE_EQ(TotalLote(conn(), 7701), 10);
  // Short by a thousandth of a unit.
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 10.001 WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "7701");
  Abre(7701);
  EXPECT_EQ(FechaLotes(conn(), *item_), "Quantidade da Nota divergente da Quantidade do Lote!");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET QUANTIDADE_UND = 10 WHERE SEQUENCIAL_ITEM_ENTRADA = 7701");
  Abre(7701);
  EXPECT_EQ(FechaLotes(conn(), *item_), "");
  EXPECT_DOUBLE_EQ(conn()
                       .SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.LOTE_VALIDADE WHERE "
                                    "QUANTIDADE = 0 AND SEQUENCIAL_ITEM_ENTRADA = 7702")
                       .AsFloat(),
                   1);  // another item's lots are left alone
  // A lot transferred to the item counts with its transferred quantity.
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.LOTE_VALIDADE_TRANSFERENCIA (ID_LOTE_VALIDADE, "
      "SEQUENCIAL_ITEM_ENTRADA, QUANTIDADE) VALUES (77019, 7701, 0.5)");
  EXPECT_DOUBLE_EQ(TotalLote(conn(), 7701), 15);
  lotes.Close();
  lotes.Open();
  EXPECT_EQ(lotes.RecordCount(), 2);
}

TEST_F(ItemEntradaTest, MaterialPeloCodigoDoFornecedor) {
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, "
      "CODIGO_FORNECEDOR, CODIGO_MATERIAL, CODIGO_MATERIAL_FORNECEDOR) VALUES (7701, 9002, 95001, "
      "'CX-6040')");
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, "
      "CODIGO_FORNECEDOR, CODIGO_MATERIAL, CODIGO_MATERIAL_FORNECEDOR) VALUES (7702, 9001, 95002, "
      "'FL-01')");
  Abre(7701);
  const auto m = MaterialPorCodigoFornecedor(conn(), *nota_, "CX-6040");
  ASSERT_TRUE(m.has_value());
  EXPECT_DOUBLE_EQ(m->Codigo.AsFloat(), 95001);
  EXPECT_EQ(m->Nome.AsString(), "CAIXA DE PAPELAO 60X40");
  EXPECT_EQ(m->Unidade.AsString(), "UN");
  // Another supplier's code, or one nobody uses, finds nothing.
  EXPECT_FALSE(MaterialPorCodigoFornecedor(conn(), *nota_, "FL-01").has_value());
  EXPECT_FALSE(MaterialPorCodigoFornecedor(conn(), *nota_, "XX").has_value());
}

TEST_F(ItemEntradaTest, PesquisaDeMateriais) {
  // The demo's supplier 9002 sells material 95001 as "6040".
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, "
      "CODIGO_FORNECEDOR, CODIGO_MATERIAL, CODIGO_MATERIAL_FORNECEDOR) VALUES (7702, 9001, 95002, "
      "'FL-01')");
  Abre(7701);
  // The listed materials among the demo's packaging ones, with what the last column shows.
  auto lista = [this] {
    data::Query q(&conn());
    q.SQL.SetText(SqlPesquisaMaterial(conn(), *nota_));
    q.Open();
    std::map<double, std::string> r;
    for (q.First(); !q.Eof(); q.Next())
      if (const double m = q.Fields(1).AsFloat(); m >= 95001 && m <= 95003)
        r[m] = q.Fields(3).AsString() + "|" + q.Fields(q.FieldCount() - 1).AsString();
    return r;
  };
  // The supplier's codes: 95002 is another supplier's only.
  EXPECT_EQ(lista(), (std::map<double, std::string>{{95001, "Desbloqueado|6040"},
                                                    {95003, "Desbloqueado|"}}));
  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_MATERIAL_FORNECEDOR = 1");
  EXPECT_EQ(lista().size(), 3u);
  // A category that asks for occurrence reports: products some report returns.
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 7701");
  conn().ExecSQL(
      "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
      "ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PRODUTO) VALUES (7701, 7701, 95101)");
  EXPECT_EQ(lista(), (std::map<double, std::string>{{95001, "Desbloqueado|Desbloqueado"}}));
}

TEST_F(ItemEntradaTest, QuantidadeEstoquePelaUnidadeDeCompra) {
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
      "FATOR_CONVERSAO) VALUES (95001, 'FD', 25)");
  Abre(7701);
  for (auto [unidade, compra, estoque] :
       {std::tuple{"FD", 4.5, 112.5}, {"UN", 7.0, 7.0}, {"CX", 3.0, 3.0}}) {
    item_->FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString(unidade);
    item_->FieldByName("QUANTIDADE_CONVERSAO").SetAsFloat(compra);
    QuantidadeEstoque(conn(), *item_);
    EXPECT_DOUBLE_EQ(F("QUANTIDADE_UND"), estoque) << unidade;
  }
}

TEST_F(ItemEntradaTest, ValorAlteradoLimpaAsLiberacoes) {
  const char* const caixas[] = {"TRIBUTACAO_ALTERADA_MANUAL", "LIBERADO_VALOR_ICMS_NFE",
                                "LIBERADO_VALOR_IPI_NFE",     "LIBERADO_VALOR_COFINS_NFE",
                                "LIBERADO_VALOR_PIS_NFE",     "LIBERADO_VALOR_ISS",
                                "LIBERA_VALOR_DESONERACAO"};
  struct Caso {
    const char* campo;
    int limpas;  // how many of the boxes above, in order, are cleared
  };
  const Caso casos[] = {{"VALOR_UNITARIO_ITEM", 7},
                        {"VALOR_DESCONTO_ITEM", 6},
                        {"QUANTIDADE_CONVERSAO", 6},
                        {"VALOR_IPI", 3},
                        {"QUANTIDADE_CAIXA", 0}};
  Abre(7701);
  for (const Caso& c : casos) {
    for (const char* caixa : caixas) item_->FieldByName(caixa).SetAsFloat(1);
    LimpaLiberacoes(*item_, c.campo);
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(F(caixas[i]), i < c.limpas ? 0 : 1) << c.campo << " " << caixas[i];
  }
}

TEST_F(ItemEntradaTest, BaseIcmsPelaCategoriaEPelosDescontosDasLinhas) {
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
      "CODIGO_TIPO_TRIBUTACAO, CODIGO_TIPO_REDUCAO) VALUES ('952', 'Tributada teste', 1, 0)");
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
      "CODIGO_TIPO_TRIBUTACAO, CODIGO_TIPO_REDUCAO) SELECT '090', 'Outras', 3, 0 FROM DUAL WHERE "
      "NOT EXISTS (SELECT 1 FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA "
      "= '090')");
  conn().ExecSQL(
      "UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA SET CODIGO_TIPO_TRIBUTACAO = 3 WHERE "
      "CODIGO_SITUACAO_TRIBUTARIA = '090'");
  // Invoice 7701: 10 x 100.00, expenses 10.00, freight 50.00, the header's discount 20.00.
  struct Caso {
    const char* Nome;
    const char* Categoria;  // column set to 1 on category 7701, or none
    const char* Situacao;
    double Base;  // the stored base
    double BaseEsperada, Icms, ValorIcms, DescontoNota;
    double Modalidade = 0, Pauta = 0;  // MODALIDADE_ICMS, VALOR_UNITARIO_PAUTA
    double Ipi = 0, IpiNaBase = 0;     // VALOR_IPI, DESTACA_IPI_BASE_CALCULO_ICMS
  };
  const Caso casos[] = {
      // 1,000 + 10 + 50 - 20 (the header's discount shared) = 1,040 at 18 %.
      {"ordinaria", nullptr, "952", 1500, 1040, 18, 187.2, 20},
      // An import keeps the base it was given, and the ICMS is 18 % of it.
      {"importacao", "IMPORTACAO", "952", 1500, 1500, 18, 270, 20},
      {"complemento", "NOTA_COMPLEMENTO", "952", 1500, 1500, 18, 270, 20},
      // A transfer's "090" keeps the typed rate; its ICMS comes from the base as it stands.
      {"transferencia", "NOTA_TRANSFERENCIA_ICMS", "090", 500, 500, 18, 90, 20},
      {"regime especial", "POSSUI_REGIME_ESPECIAL", "090", 500, 500, 18, 90, 20},
      // Any other category's "090" bears no ICMS, its base rebuilt.
      {"090 comum", nullptr, "090", 500, 1040, 0, 0, 20},
      // A base from the price list: 10 x 90.004 = 900.04 in place of the merchandise, with the
      // same shares: 900.04 + 10 + 50 - 20 = 940.04, at 18 % 169.2072 rounded to 169.21.
      {"pauta", nullptr, "952", 1500, 940.04, 18, 169.21, 20, 1, 90.004},
      // The price list's value counts only for a base taken from it.
      {"pauta sem modalidade", nullptr, "952", 1500, 1040, 18, 187.2, 20, 3, 90.004},
      // A material whose IPI enters the base: 1,040 + 40 = 1,080, at 18 % 194.40; another
      // material's IPI stays out.
      {"ipi na base", nullptr, "952", 1500, 1080, 18, 194.4, 20, 0, 0, 40, 1},
      {"ipi fora da base", nullptr, "952", 1500, 1040, 18, 187.2, 20, 0, 0, 40, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET IMPORTACAO = 0, NOTA_COMPLEMENTO = 0, "
        "NOTA_TRANSFERENCIA_ICMS = 0, POSSUI_REGIME_ESPECIAL = 0 WHERE "
        "SEQUENCIAL_CATEGORIA_ENTRADA = 7701");
    if (c.Categoria != nullptr)
      conn().ExecSQL(std::string("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET ") + c.Categoria +
                     " = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 7701");
    Abre(7701);
    item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(c.Situacao);
    item_->FieldByName("ICMS").SetAsFloat(18);
    item_->FieldByName("BASE_CALCULO_ICMS").SetAsFloat(c.Base);
    item_->FieldByName("MODALIDADE_ICMS").SetAsFloat(c.Modalidade);
    item_->FieldByName("VALOR_UNITARIO_PAUTA").SetAsFloat(c.Pauta);
    item_->FieldByName("VALOR_IPI").SetAsFloat(c.Ipi);
    item_->FieldByName("DESTACA_IPI_BASE_CALCULO_ICMS").SetAsFloat(c.IpiNaBase);
    Recalcula();
    EXPECT_DOUBLE_EQ(F("VALOR_MERCADORIA"), 1000);
    EXPECT_DOUBLE_EQ(F("DESCONTO_NOTA"), c.DescontoNota);
    EXPECT_DOUBLE_EQ(F("BASE_CALCULO_ICMS"), c.BaseEsperada);
    EXPECT_DOUBLE_EQ(F("ICMS"), c.Icms);
    EXPECT_NEAR(F("VALOR_ICMS_NFE"), c.ValorIcms, 1e-9);
  }

  // Two lines of 1,000.00, the first with 100.00 of its own (the header's discount their sum):
  // nothing more is shared, and the first line's base is its 900.00 with its expenses' share
  // (10.00 x 900 / 2,000) and its freight: 954.50, at 18 % 171.81, as the invoice-wide
  // recalculation books it.
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 2000, DESCONTOS = 100 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 7701");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_DESCONTO_ITEM = 100, VALOR_TOTAL = 900 WHERE "
      "SEQUENCIAL_ITEM_ENTRADA = 7701");
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE_CONVERSAO, QUANTIDADE_UND, "
      "VALOR_UNITARIO_ITEM, VALOR_MERCADORIA, VALOR_TOTAL, DESPESAS_ACESSORIAS) VALUES (7702, "
      "7701, 95001, 951, 10, 10, 100, 1000, 1000, 5)");
  Abre(7701);
  item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("952");
  item_->FieldByName("ICMS").SetAsFloat(18);
  item_->FieldByName("BASE_CALCULO_ICMS").SetAsFloat(0);
  Recalcula();
  EXPECT_DOUBLE_EQ(F("VALOR_MERCADORIA"), 900);
  EXPECT_DOUBLE_EQ(F("DESCONTO_NOTA"), 0);
  EXPECT_DOUBLE_EQ(F("DESPESAS_ACESSORIAS"), 4.5);
  EXPECT_DOUBLE_EQ(F("BASE_CALCULO_ICMS"), 954.5);
  EXPECT_NEAR(F("VALOR_ICMS_NFE"), 171.81, 1e-9);
  EXPECT_NEAR(F("BASE_CALCULO_PIS"), 954.5, 1e-9);
}

// A PIS/COFINS situation gives the item its cost credits, the regime's rates for a new code and
// its own court-order deductions; under supplier 9002's court order the highlighted ICMS
// (100.00) leaves the bases the item's rule, else the company's, names (1,040.00 otherwise).
TEST_F(ItemEntradaTest, LiminarTiraOIcmsDestacadoDasBasesPisCofins) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
        "DESCRICAO, CODIGO_TIPO_TRIBUTACAO, INCIDE_CUSTO_MEDIO, OPERACAO, "
        "ALIQ_PIS_NAO_CUMULATIVO, ALIQ_COFINS_NAO_CUMULATIVO, ALIQ_PIS_CUMULATIVO, "
        "ALIQ_COFINS_CUMULATIVO, POSSUI_EXCECAO_BASE_PIS_COFINS, DEDUZ_ICMS_BASE_COFINS) VALUES "
        "('77', 'Credito teste', 1, 1, 'E', 1.65, 7.6, 0.65, 3, 1, 1)",
        "UPDATE KAPRO_MAT.FORNECEDOR SET LIMINAR_EXCLUIR_ICMS_BASE_PIS = 1 WHERE "
        "CODIGO_FORNECEDOR = 9002",
        "UPDATE KAPRO_FIS.EMPRESA SET DEDUZ_ICMS_PIS = 1, DEDUZ_ICMS_COFINS = 0, "
        "INCIDENCIA_TRIB_PIS_COFINS = NULL WHERE CODIGO_EMPRESA = 1"})
    conn().ExecSQL(sql);
  Abre(7701);
  item_->FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("77");
  ASSERT_TRUE(AplicaSituacaoPisCofins(conn(), *item_, *nota_, true));
  EXPECT_DOUBLE_EQ(F("CREDITA_PIS"), 1);
  EXPECT_DOUBLE_EQ(F("CREDITA_COFINS"), 1);
  EXPECT_DOUBLE_EQ(F("ALIQUOTA_PERCENTUAL_PIS"), 1.65);
  EXPECT_DOUBLE_EQ(F("ALIQUOTA_PERCENTUAL_COFINS"), 7.6);
  EXPECT_DOUBLE_EQ(F("POSSUI_EXCECAO_BASE_PIS_COFINS"), 1);
  item_->FieldByName("VALOR_ICMS_DESTACADO_NFE").SetAsFloat(100);
  struct Caso {
    const char* Nome;
    double Excecao, Liminar, BasePis, BaseCofins, Pis, Cofins;
  } casos[] = {
      {"regra do item", 1, 1, 1040, 940, 17.16, 71.44},
      {"regra da empresa", 0, 1, 940, 1040, 15.51, 79.04},
      {"sem liminar", 0, 0, 1040, 1040, 17.16, 79.04},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    item_->FieldByName("POSSUI_EXCECAO_BASE_PIS_COFINS").SetAsFloat(c.Excecao);
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.FORNECEDOR SET LIMINAR_EXCLUIR_ICMS_BASE_PIS = :L WHERE "
        "CODIGO_FORNECEDOR = 9002",
        {Variant(c.Liminar)});
    Recalcula();
    EXPECT_NEAR(F("BASE_CALCULO_PIS"), c.BasePis, 1e-9);
    EXPECT_NEAR(F("BASE_CALCULO_COFINS"), c.BaseCofins, 1e-9);
    EXPECT_NEAR(F("VALOR_PIS_NFE"), c.Pis, 1e-9);
    EXPECT_NEAR(F("VALOR_COFINS_NFE"), c.Cofins, 1e-9);
  }
  // The situation's rule may take the DIFAL's FCP (40.00) out of the PIS base after the split.
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.FORNECEDOR SET LIMINAR_EXCLUIR_ICMS_BASE_PIS = 1 WHERE "
      "CODIGO_FORNECEDOR = 9002");
  item_->FieldByName("POSSUI_EXCECAO_BASE_PIS_COFINS").SetAsFloat(1);
  item_->FieldByName("DEDUZ_ICMS_BASE_COFINS").SetAsFloat(0);
  item_->FieldByName("DEDUZ_FECP_BASE_PIS").SetAsFloat(1);
  item_->FieldByName("DIFAL_VALOR_COMBATE_POBREZA").SetAsFloat(40);
  PisCofinsAposDifal(conn(), *item_, *nota_);
  EXPECT_NEAR(F("BASE_CALCULO_PIS"), 1000, 1e-9);
  EXPECT_NEAR(F("BASE_CALCULO_COFINS"), 1040, 1e-9);
  EXPECT_NEAR(F("VALOR_PIS_NFE"), 16.5, 1e-9);
  // The same code keeps the typed rate; a new one under the cumulative regime takes its rates.
  item_->FieldByName("ALIQUOTA_PERCENTUAL_PIS").SetAsFloat(2);
  ASSERT_TRUE(AplicaSituacaoPisCofins(conn(), *item_, *nota_, false));
  EXPECT_DOUBLE_EQ(F("ALIQUOTA_PERCENTUAL_PIS"), 2);
  conn().ExecSQL(
      "UPDATE KAPRO_FIS.EMPRESA SET INCIDENCIA_TRIB_PIS_COFINS = 2 WHERE "
      "CODIGO_EMPRESA = 1");
  ASSERT_TRUE(AplicaSituacaoPisCofins(conn(), *item_, *nota_, true));
  EXPECT_DOUBLE_EQ(F("ALIQUOTA_PERCENTUAL_PIS"), 0.65);
  EXPECT_DOUBLE_EQ(F("ALIQUOTA_PERCENTUAL_COFINS"), 3);
  item_->FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString("76");
  EXPECT_FALSE(AplicaSituacaoPisCofins(conn(), *item_, *nota_, true));
}

// A changed situation sets the cost credits by the situations and the category's credits,
// for manual entry taxes only.
TEST_F(ItemEntradaTest, SituacoesDecidemOsCreditosDoCusto) {
  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = NULL");
  const char* const creditos[] = {"CREDITA_ICMS", "CREDITA_ICMS_ST", "CREDITA_IPI", "CREDITA_PIS",
                                  "CREDITA_COFINS"};
  struct Caso {
    const char* Nome;
    double CategoriaIcms, CategoriaIpi;
    const char *Icms, *Ipi, *Pis;
    std::vector<double> Esperado;  // in the order of `creditos`
  } casos[] = {
      {"tudo creditado", 1, 1, "010", "00", "50", {1, 1, 1, 1, 1}},
      {"categoria sem creditos", 0, 0, "010", "00", "50", {0, 1, 0, 1, 1}},
      {"nao tributadas", 1, 1, "060", "03", "70", {0, 1, 0, 0, 0}},
      {"sem st", 1, 1, "000", "49", "50", {1, 0, 0, 1, 1}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CREDITA_ICMS = :I, CREDITA_IPI = :P WHERE "
        "SEQUENCIAL_CATEGORIA_ENTRADA = 7701",
        {Variant(c.CategoriaIcms), Variant(c.CategoriaIpi)});
    Abre(7701);
    item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(c.Icms);
    item_->FieldByName("SITUACAO_TRIBUTARIA_IPI").SetAsString(c.Ipi);
    item_->FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString(c.Pis);
    AtualizaComposicaoCusto(conn(), *item_, *nota_);
    std::vector<double> vistos;
    for (const char* campo : creditos) vistos.push_back(F(campo));
    EXPECT_EQ(vistos, c.Esperado);
  }
  // Under automatic entry taxes the rules' credits stay.
  conn().ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('01/01/2026', "
      "'DD/MM/YYYY')");
  item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("010");
  AtualizaComposicaoCusto(conn(), *item_, *nota_);
  EXPECT_DOUBLE_EQ(F("CREDITA_ICMS_ST"), 0);
}

// The highlighted ICMS is typed only for an ICMS that is not taxed, on an open invoice.
TEST_F(ItemEntradaTest, IcmsDestacadoDigitadoSoSemTributacao) {
  Abre(7701);
  struct Caso {
    const char *Situacao, *Cst;
    double Tipo;
    std::optional<bool> Digitavel;
  } casos[] = {
      {"A", "060", 2, true},         {"A", "000", 1, false}, {"A", "", 0, false},
      {"F", "060", 2, false},        {"C", "060", 2, false}, {"R", "060", 2, false},
      {"A", "015", 1, std::nullopt},
  };
  for (const Caso& c : casos) {
    item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(c.Cst);
    item_->FieldByName("CODIGO_TIPO_TRIBUTACAO").SetAsFloat(c.Tipo);
    EXPECT_EQ(IcmsDestacadoDigitavel(*item_, c.Situacao), c.Digitavel) << c.Situacao << c.Cst;
  }
}

// A retained ST of format 1 or 2 becomes the item's ST, which its total carries
// (1,000.00 + 25.00); another format leaves the ST alone.
TEST_F(ItemEntradaTest, IcmsStRetidoDosFormatosUmEDois) {
  Abre(7701);
  for (const auto& [formato, st] : {std::pair{1.0, 25.0}, {2.0, 25.0}, {3.0, 7.0}}) {
    item_->FieldByName("VALOR_ICMS_ST").SetAsFloat(7);
    item_->FieldByName("VALOR_ICMS_ST_RETIDO").SetAsFloat(25);
    item_->FieldByName("FORMATO_ICMS_ST_RETIDO").SetAsFloat(formato);
    CopiaIcmsStRetido(*item_);
    EXPECT_DOUBLE_EQ(F("VALOR_ICMS_ST"), st) << formato;
    ASSERT_TRUE(RecalculaValores(conn(), *item_, *nota_).empty());
    EXPECT_DOUBLE_EQ(F("VALOR_TOTAL"), 1000 + st) << formato;
  }
}

TEST_F(ItemEntradaTest, SituacaoAlteradaCalculaPeloNovoTipo) {
  // The item kept the type of an untaxed situation; its situation is now a taxed one.
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
      "CODIGO_TIPO_TRIBUTACAO, CODIGO_TIPO_REDUCAO) VALUES ('951', 'Tributada teste', 1, 0)");
  Abre(7701);
  item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("951");
  item_->FieldByName("CODIGO_TIPO_TRIBUTACAO").SetAsFloat(2);
  item_->FieldByName("ICMS").SetAsFloat(12);
  item_->FieldByName("BASE_CALCULO_ICMS").SetAsFloat(1000);
  FlagsSituacao f;
  f.ValorIcms = true;
  VerificaSituacao(conn(), *item_, *nota_, f);
  // 12 % of the base 1,000.00 kept (its flag is off), on the first run already.
  EXPECT_DOUBLE_EQ(F("ICMS"), 12);
  EXPECT_DOUBLE_EQ(F("VALOR_ICMS_NFE"), 120);
  EXPECT_DOUBLE_EQ(F("CODIGO_TIPO_TRIBUTACAO"), 1);
}

TEST_F(ItemEntradaTest, DescontoMaiorQueOBrutoVoltaAZero) {
  Abre(7701);
  item_->FieldByName("QUANTIDADE_CONVERSAO").SetAsFloat(2);
  item_->FieldByName("VALOR_UNITARIO_ITEM").SetAsFloat(5.0625);
  item_->FieldByName("VALOR_DESCONTO_ITEM").SetAsFloat(11);
  EXPECT_EQ(RecalculaValores(conn(), *item_, *nota_),
            "O Valor do Desconto não pode ser maior que o Total de Produtos/Serviços.");
  EXPECT_DOUBLE_EQ(F("VALOR_DESCONTO_ITEM"), 0);
  EXPECT_DOUBLE_EQ(F("VALOR_MERCADORIA"), 10.13);
}

TEST_F(ItemEntradaTest, IcmsMonofasicoNaUnidadeTributavel) {
  conn().ExecSQL(
      "UPDATE KAPRO_FIS.CLASSIFICACAO_FISCAL SET UNIDADE_TRIBUTAVEL = 'TON' WHERE "
      "ID_CLASSIFICACAO_FISCAL = 4590");
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
      "CODIGO_TIPO_TRIBUTACAO, TRIBUTACAO_MONOFASICA) VALUES ('002', 'Monofásica própria', 1, 1)");
  Abre(7701);
  item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("002");
  item_->FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString("kg");
  item_->FieldByName("QUANTIDADE_UND").SetAsFloat(12000);
  item_->FieldByName("ICMS").SetAsFloat(1.2345);
  CalculaMonofasico(conn(), *item_);
  EXPECT_DOUBLE_EQ(F("BASE_CALCULO_ICMS"), 12);
  EXPECT_DOUBLE_EQ(F("VALOR_ICMS_NFE"), 14.81);
}

TEST_F(ItemEntradaTest, IcmsMonofasicoLiberadoMantemOValorDigitado) {
  // Suffix 15: 10,000 litres, mixture 12 %, ad rem 1.10, retention ad rem 0.95, destination 40 %.
  Abre(7701);
  item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("015");
  item_->FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString("L");
  item_->FieldByName("CODIGO_PRODUTO_ANP").SetAsString("420102004");
  for (auto [c, v] : {std::pair{"QUANTIDADE_UND", 10000.0},
                      {"ICMS", 1.1},
                      {"PERCENTUAL_INDICE_MISTURA", 12.0},
                      {"ADREMICMSRETEN", 0.95},
                      {"PERCENTUAL_DESTINO", 40.0},
                      {"VICMSMONORETEN", 500.0},
                      {"LIBERA_VICMSMONORETEN", 1.0}})
    item_->FieldByName(c).SetAsFloat(v);
  CalculaMonofasico(conn(), *item_);
  EXPECT_DOUBLE_EQ(F("BASE_CALCULO_ICMS"), 8800);
  EXPECT_DOUBLE_EQ(F("VALOR_ICMS_NFE"), 9680);
  EXPECT_DOUBLE_EQ(F("QBCMONORETEN"), 1200);
  // Released: neither the formula nor the destination's share touches it.
  EXPECT_DOUBLE_EQ(F("VICMSMONORETEN"), 500);

  // The quantity typed and released instead: 0.95 x 1,000 = 950.00, 40 % of it 380.00.
  item_->FieldByName("LIBERA_VICMSMONORETEN").SetAsFloat(0);
  item_->FieldByName("LIBERA_QBCMONORETEN").SetAsFloat(1);
  item_->FieldByName("QBCMONORETEN").SetAsFloat(1000);
  CalculaMonofasico(conn(), *item_);
  EXPECT_DOUBLE_EQ(F("QBCMONORETEN"), 1000);
  EXPECT_DOUBLE_EQ(F("VICMSMONORETEN"), 380);

  // Suffix 61: the retained quantity released at 300 takes ad rem 0.5 -> 150.00.
  item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("061");
  item_->FieldByName("ADREMICMSRET").SetAsFloat(0.5);
  item_->FieldByName("QBCMONORET").SetAsFloat(300);
  item_->FieldByName("LIBERA_QBCMONORET").SetAsFloat(1);
  CalculaMonofasico(conn(), *item_);
  EXPECT_DOUBLE_EQ(F("QBCMONORET"), 300);
  EXPECT_DOUBLE_EQ(F("VICMSMONORET"), 150);
  EXPECT_DOUBLE_EQ(F("BASE_CALCULO_ICMS"), 0);
}

TEST_F(ItemEntradaTest, SituacaoMantemOTipoMonofasicoDoItem) {
  const std::string deMonofasica =
      "Não é possível gravar! A Situação Tributária de ICMS deste item é de Tributação "
      "Monofásica e não pode ser modificada para outra que não seja do mesmo tipo!";
  const std::string paraMonofasica =
      "Não é possível gravar! A Situação Tributária de ICMS deste item NÃO é de Tributação "
      "Monofásica e não pode ser modificada para uma que seja do tipo Monofásico. A alteração "
      "deve ser feita para uma situação tributária do mesmo tipo.";
  EXPECT_EQ(RecusaAlteracaoMonofasica("015", "000", false), deMonofasica);
  EXPECT_EQ(RecusaAlteracaoMonofasica("000", "061", false), paraMonofasica);
  // "102" is not monophasic: the origin digit counts.
  EXPECT_EQ(RecusaAlteracaoMonofasica("102", "053", false), paraMonofasica);
  EXPECT_EQ(RecusaAlteracaoMonofasica("015", "061", false), "");
  EXPECT_EQ(RecusaAlteracaoMonofasica("000", "020", false), "");
  EXPECT_EQ(RecusaAlteracaoMonofasica("", "002", true), "");

  Abre(7701);
  for (const char* c : {"QBCMONORETEN", "ADREMICMSRETEN", "VICMSMONORETEN", "VICMSMONOOP",
                        "LIBERA_QBCMONORETEN", "LIBERA_VICMSMONORET", "VALOR_ICMS_DESTACADO_NFE"})
    item_->FieldByName(c).SetAsFloat(1);
  item_->FieldByName("MOTREDADREM").SetAsFloat(1);
  // To another monophasic situation: only its releases go.
  item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("053");
  TrocaSituacaoIcms(*item_);
  EXPECT_DOUBLE_EQ(F("LIBERA_QBCMONORETEN") + F("LIBERA_VICMSMONORET"), 0);
  EXPECT_DOUBLE_EQ(F("QBCMONORETEN"), 1);
  EXPECT_DOUBLE_EQ(F("VALOR_ICMS_DESTACADO_NFE"), 0);
  // To an ordinary one: every monophasic field, the reason back to 9.
  item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString("000");
  TrocaSituacaoIcms(*item_);
  EXPECT_DOUBLE_EQ(F("QBCMONORETEN") + F("ADREMICMSRETEN") + F("VICMSMONORETEN") + F("VICMSMONOOP"),
                   0);
  EXPECT_DOUBLE_EQ(F("MOTREDADREM"), 9);
}

TEST_F(ItemEntradaTest, PartilhaDifalComAsFuncoesDoBanco) {
  Abre(7701);
  for (auto [c, v] : {std::pair{"BASE_CALCULO_ICMS", 1000.0},
                      {"VALOR_MERCADORIA", 1000.0},
                      {"DIFAL_ALIQUOTA_ICMS_DESTINO", 18.0},
                      {"DIFAL_ALIQUOTA_INTERESTADUAL", 12.0}})
    item_->FieldByName(c).SetAsFloat(v);
  // Single base: the database's difference goes whole to the destination.
  conn().ExecSQL("UPDATE KAPRO_MAT.FORNECEDOR SET FORMA_CALCULO_DIFAL = 'U'");
  EXPECT_FALSE(CalculaPartilhaDifalItem(conn(), *item_, *nota_));
  EXPECT_EQ(S("FORMA_CALCULO_DIFAL"), "U");
  EXPECT_DOUBLE_EQ(F("DIFAL_PERCENTUAL_PARTILHA"), 100);
  EXPECT_DOUBLE_EQ(F("DIFAL_BASE_ICMS_DESTINO"), 1000);
  EXPECT_DOUBLE_EQ(F("DIFAL_VALOR_ICMS_DESTINO"), 60);
  EXPECT_DOUBLE_EQ(F("DIFAL_VALOR_ICMS_INICIO"), 0);
  // Double base, the supplier's, with the poverty fund.
  conn().ExecSQL("UPDATE KAPRO_MAT.FORNECEDOR SET FORMA_CALCULO_DIFAL = 'D'");
  item_->FieldByName("DIFAL_PERCENTUAL_POBREZA").SetAsFloat(2);
  EXPECT_FALSE(CalculaPartilhaDifalItem(conn(), *item_, *nota_));
  EXPECT_EQ(S("FORMA_CALCULO_DIFAL"), "D");
  EXPECT_DOUBLE_EQ(F("DIFAL_BASE_ICMS_DESTINO"), 1100);
  EXPECT_DOUBLE_EQ(F("DIFAL_VALOR_COMBATE_POBREZA"), 20);
  EXPECT_DOUBLE_EQ(F("DIFAL_VALOR_ICMS_DESTINO"), 80);
  // No destination rate: all 0 and the warning.
  item_->FieldByName("DIFAL_ALIQUOTA_ICMS_DESTINO").SetAsFloat(0);
  EXPECT_TRUE(CalculaPartilhaDifalItem(conn(), *item_, *nota_));
  EXPECT_DOUBLE_EQ(F("DIFAL_BASE_ICMS_DESTINO") + F("DIFAL_VALOR_ICMS_DESTINO"), 0);
}

TEST_F(ItemEntradaTest, RetencaoPrevidenciaria) {
  Abre(7701);
  for (auto [c, v] : {std::pair{"PREV_BASE_CALCULO", 1000.0},
                      {"PREV_ALIQUOTA", 11.0},
                      {"PREV_BASE_15_ANOS", 200.0},
                      {"PREV_ALIQUOTA_15_ANOS", 4.0},
                      {"PREV_BASE_25_ANOS", 100.5},
                      {"PREV_ALIQUOTA_25_ANOS", 3.0},
                      {"PREV_RETENCAO_SUBCONTRATADO", 150.0},
                      {"PREV_VALOR_PROCESSO_PRINCIPAL", 5.0}})
    item_->FieldByName(c).SetAsFloat(v);
  CalculaRetencaoPrevidencia(conn(), *item_);
  EXPECT_DOUBLE_EQ(F("PREV_RETENCAO_PRINCIPAL"), 110);
  EXPECT_DOUBLE_EQ(F("PREV_RETENCAO_ADICIONAL"), 11.02);  // 8.00 + 3.015, away from zero
  // A subcontracted retention above the principal leaves a negative total, not clipped.
  EXPECT_DOUBLE_EQ(F("PREV_TOTAL_PRINCIPAL"), -45);
  EXPECT_DOUBLE_EQ(F("PREV_TOTAL_GERAL"), -45 + 11.02);
  // With the principal released only the additional retention follows the bases.
  item_->FieldByName("LIBERA_RETENCAO_PRINCIPAL").SetAsFloat(1);
  item_->FieldByName("PREV_RETENCAO_PRINCIPAL").SetAsFloat(99);
  item_->FieldByName("PREV_BASE_CALCULO").SetAsFloat(2000);
  item_->FieldByName("PREV_BASE_15_ANOS").SetAsFloat(300);
  CalculaRetencaoPrevidencia(conn(), *item_);
  EXPECT_DOUBLE_EQ(F("PREV_RETENCAO_PRINCIPAL"), 99);
  EXPECT_DOUBLE_EQ(F("PREV_RETENCAO_ADICIONAL"), 15.02);
  EXPECT_DOUBLE_EQ(F("PREV_TOTAL_PRINCIPAL"), -56);
}

TEST_F(ItemEntradaTest, TipoImpostoDaRetencaoDaAsAliquotas) {
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, "
      "REINF_RETENCAO_PREVIDENCIARIA, PERMITIR_TODAS_CATEGORIAS, REINF_ALIQUOTA_PRINCIPAL, "
      "REINF_ALIQUOTA_CPRB, REINF_ALIQUOTA_15_ANOS, REINF_ALIQUOTA_20_ANOS, "
      "REINF_ALIQUOTA_25_ANOS, PERMITIR_ALIQUOTAS_DIVERSAS) VALUES (971, 'INSS RETIDO', 1, 1, 0, "
      "11, 3.5, 4, 3, 2, 0)");
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, ENTRADA, "
      "REINF_RETENCAO_PREVIDENCIARIA) VALUES (972, 'IRRF', 1, 0)");
  const std::string recusa =
      "Código tipo imposto informado não foi encontrado.\n Verifique o cadastro de Tipo Imposto!";
  Abre(7701);
  item_->FieldByName("PREV_BASE_CALCULO").SetAsFloat(1000);
  // Not a withholding, and a type the category is not among.
  for (double tipo : {972.0, 971.0}) {
    item_->FieldByName("CODIGO_TIPO_IMPOSTO").SetAsFloat(tipo);
    EXPECT_EQ(AplicaTipoImpostoPrevidencia(conn(), *item_, *nota_).Recusa, recusa) << tipo;
  }
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA (CODIGO_TIPO_IMPOSTO, "
      "SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (971, 7701)");
  TipoImpostoPrevidencia t = AplicaTipoImpostoPrevidencia(conn(), *item_, *nota_);
  EXPECT_EQ(t.Recusa, "");
  EXPECT_FALSE(t.AliquotasDiversas);
  EXPECT_DOUBLE_EQ(F("PREV_ALIQUOTA"), 11);
  EXPECT_DOUBLE_EQ(F("PREV_ALIQUOTA_15_ANOS") + F("PREV_ALIQUOTA_20_ANOS"), 7);
  EXPECT_DOUBLE_EQ(F("PREV_ALIQUOTA_25_ANOS"), 2);
  EXPECT_DOUBLE_EQ(F("PREV_BASE_15_ANOS"), 0);
  EXPECT_DOUBLE_EQ(F("PREV_RETENCAO_PRINCIPAL"), 110);
  // A supplier contributing on its gross revenue takes the CPRB rate: 3.5 % of 1,000.00.
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.FORNECEDOR SET PREVIDENCIA_SOBRE_RECEITA_BRU = 1 WHERE CODIGO_FORNECEDOR "
      "= 9002");
  t = AplicaTipoImpostoPrevidencia(conn(), *item_, *nota_);
  EXPECT_DOUBLE_EQ(F("PREV_ALIQUOTA"), 3.5);
  EXPECT_DOUBLE_EQ(F("PREV_RETENCAO_PRINCIPAL"), 35);
}

TEST_F(ItemEntradaTest, BoletimDeOcorrenciaPrendeOsValoresDosItens) {
  const std::string aviso =
      "Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia vinculado "
      "na Nota de Entrada ";
  Abre(7701);
  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SEQUENCIAL_PEDIDO) VALUES (97011, 1, '4455', 9701)");
  conn().ExecSQL(
      "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, "
      "SEQUENCIAL_PEDIDO, OPERACAO, SEQUENCIAL_NOTA_ENTRADA) VALUES (9701, 1, 9701, 'I', 7701)");
  // The category asks for no report: the values stay open.
  EXPECT_EQ(BoletimPrendeValores(conn(), *nota_), "");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SOLICITAR_BOLETIM_OCORRENCIA = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 7701");
  EXPECT_EQ(BoletimPrendeValores(conn(), *nota_), aviso);
  conn().ExecSQL("DELETE FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV");
  EXPECT_EQ(BoletimPrendeValores(conn(), *nota_), "");
}

TEST_F(ItemEntradaTest, ParcelasDoCiap) {
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, "
      "OPERACAO_CONTROLE_PATRIMONIAL = 'AQUISICAO' WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 7701");
  Abre(7701);
  const ControlePatrimonial c = LeControlePatrimonial(conn(), *nota_);
  ASSERT_TRUE(c.Ciap());
  item_->FieldByName("GERAR_CIAP_BEM").SetAsFloat(1);
  EXPECT_EQ(GeraParcelasCiap(conn(), *item_, 0),
            "O número de parcelas do CIAP deve ser informado. Por favor verifique!");
  item_->FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(48);
  EXPECT_EQ(GeraParcelasCiap(conn(), *item_, 0),
            "O Valor Crédito do CIAP deve ser maior que zero. Por favor verifique!");
  item_->FieldByName("VALOR_BASE_CIAP_BEM").SetAsFloat(1000);
  EXPECT_EQ(ValidaSomaParcelaCiap(conn(), *item_, c),
            "As parcelas do CIAP não foram geradas. \rPor favor, verifique na aba CIAP dentro "
            "da aba Patrimônio!");
  // 48 equal instalments of 20.833, the last taking the rest: they add up to the credit.
  EXPECT_EQ(GeraParcelasCiap(conn(), *item_, 0), "");
  auto valor = [this](const char* sql) { return conn().SelectValue(sql).AsFloat(); };
  EXPECT_DOUBLE_EQ(valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE "
                         "SEQUENCIAL_ITEM_ENTRADA = 7701"),
                   48);
  EXPECT_DOUBLE_EQ(valor("SELECT VALOR FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE "
                         "SEQUENCIAL_ITEM_ENTRADA = 7701 AND NUMERO_PARCELA = 1"),
                   20.833);
  EXPECT_DOUBLE_EQ(valor("SELECT VALOR FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE "
                         "SEQUENCIAL_ITEM_ENTRADA = 7701 AND NUMERO_PARCELA = 48"),
                   20.849);
  EXPECT_EQ(ValidaSomaParcelaCiap(conn(), *item_, c), "");
  // An instalment changed by hand breaks the sum; a missing one the count.
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP SET VALOR = 21 WHERE SEQUENCIAL_ITEM_ENTRADA = 7701 "
      "AND NUMERO_PARCELA = 2");
  EXPECT_EQ(ValidaSomaParcelaCiap(conn(), *item_, c),
            "A Soma das parcelas do CIAP (R$ 1.000,17) não confere com o valor do Crédito (R$ "
            "1.000,00). \rPor favor, verifique os valores na aba CIAP dentro da aba Patrimônio!");
  conn().ExecSQL(
      "DELETE FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE SEQUENCIAL_ITEM_ENTRADA = 7701 AND "
      "NUMERO_PARCELA = 48");
  EXPECT_EQ(ValidaSomaParcelaCiap(conn(), *item_, c),
            "A quantidade de parcelas do CIAP não confere com o número de parcelas informado. "
            "\rPor favor, verifique na aba CIAP dentro da aba Patrimônio!");
  // A transfer in 20 instalments of a typed value; without asset control nothing is checked.
  item_->FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(20);
  EXPECT_EQ(GeraParcelasCiap(conn(), *item_, 50), "");
  EXPECT_EQ(ValidaSomaParcelaCiap(conn(), *item_, c), "");
  ExcluiCiapItem(conn(), 7701);
  EXPECT_DOUBLE_EQ(valor("SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE "
                         "SEQUENCIAL_ITEM_ENTRADA = 7701"),
                   0);
  EXPECT_EQ(ValidaSomaParcelaCiap(conn(), *item_, ControlePatrimonial{}), "");
}

}  // namespace
}  // namespace kapro::entrada
