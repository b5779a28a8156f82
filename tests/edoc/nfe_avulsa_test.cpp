// A standalone invoice's NF-e declares each item by the quantity its value was reckoned on: an
// item sold by the kilo its weight (whatever boxes its quantity counts, whatever the case of its
// unit), any other item its quantity; the local server's rules accept the note. A company whose
// line of business is "AGRI" reckons every item on its quantity, and declares it.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <string>

#include "edoc/envio_nfe.h"
#include "tests/edoc/demo_nfe.h"

namespace kapro::teste {
namespace {

class NfeAvulsa : public DemoNFe {
 protected:
  void SetUp() override {
    DemoNFe::SetUp();
    if (IsSkipped()) return;
    cliente.Configura(edoc::ConfiguracaoServidorEmpresa(*conn, 1));
  }

  // Writes the invoice's NF-e row; its id.
  int64_t Grava(int nota) {
    conn->ExecSQL("BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.GRAVA_NFE_NOTA_SAIDA(:N); END;",
                  {Variant(nota)});
    return conn
        ->SelectValue(
            "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE "
            "SEQUENCIAL_NOTA_SAIDA = :N",
            {Variant(nota)})
        .AsInteger();
  }

  edoc::ClienteEdoc cliente;
};

struct Item {
  const char* Unidade;
  double Quantidade, Peso, Unitario, Total, Icms;
  const char* qCom;  // what the NF-e declares as quantity (commercial and taxable)
};

// Invoice 5590 of customer 75001 inside the state with `itens`, ICMS 12 % on each value.
void NotaComItens(db::Connection& conn, const std::vector<Item>& itens) {
  double produtos = 0, icms = 0;
  for (const Item& i : itens) produtos += i.Total, icms += i.Icms;
  conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SERIE, ESPECIE, DATA_EMISSAO, DATA_SAIDA, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, "
      "ORIGEM, CODIGO_INDICE, FINALIDADE_EMISSAO, TIPO_FRETE, TOTAL_PRODUTOS, VALOR_TOTAL, "
      "BASE_CALCULO_ICMS, VALOR_ICMS) VALUES (5590, 1, '990', '1', 'NFe', :D, :D, 75001, 5501, "
      "'M', 1, '1', 'C', :P, :P, :P, :I)",
      {Variant(conn.SysDate()), Variant(produtos), Variant(icms)});
  int chave = 55900;
  for (const Item& i : itens)
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
        "SEQUENCIAL_NOTA_SAIDA, TIPO, CODIGO_PRODUTO, DESCRICAO, QUANTIDADE, PESO, "
        "VALOR_UNITARIO, VALOR_TOTAL, ICMS, BASE_CALCULO_ICMS, VALOR_ICMS_NFE, "
        "CODIGO_SITUACAO_TRIBUTARIA, CODIGO_UNIDADE_MEDIDA, CODIGO_NATUREZA_OPERACAO) VALUES "
        "(:K, 5590, 'P', 75001, 'PICANHA BOVINA', :Q, :W, :U, :T, 12, :T, :I, '000', :UN, 5101)",
        {Variant(++chave), Variant(i.Quantidade), Variant(i.Peso), Variant(i.Unitario),
         Variant(i.Total), Variant(i.Icms), Variant(i.Unidade)});
}

TEST_F(NfeAvulsa, EachItemDeclaresTheQuantityItsValueIsReckonedOnAndIsAuthorised) {
  // By the kilo the value is the weight times the price, rounded half up on the third decimal:
  // 45.5 x 12.345 = 561.6975 -> 561.70.
  const std::vector<Item> itens = {
      {"KG", 0, 45.5, 12.345, 561.70, 67.40, "45.5000"},
      {"KG", 10, 45, 10, 450, 54, "45.0000"},
      {"UN", 4, 10, 38.5, 154, 18.48, "4.0000"},
      {"kg", 3, 12.25, 20, 245, 29.40, "12.2500"},
  };
  NotaComItens(*conn, itens);
  const int64_t id = Grava(5590);
  const std::string xml = Xml(id);
  ASSERT_EQ(edoc::ValidaEsquemaNFe(xml), "");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  const pugi::xml_node inf = doc.child("NFe").child("infNFe");
  size_t k = 0;
  for (pugi::xml_node det : inf.children("det")) {
    ASSERT_LT(k, itens.size());
    const Item& i = itens[k++];
    SCOPED_TRACE(std::string(i.Unidade) + " " + i.qCom);
    const pugi::xml_node prod = det.child("prod");
    EXPECT_STREQ(prod.child_value("qCom"), i.qCom);
    EXPECT_STREQ(prod.child_value("qTrib"), i.qCom);
    const double vProd = prod.child("vProd").text().as_double();
    EXPECT_DOUBLE_EQ(vProd, i.Total);
    EXPECT_LE(
        std::fabs(prod.child("qCom").text().as_double() * prod.child("vUnCom").text().as_double() -
                  vProd),
        0.01);
  }
  EXPECT_EQ(k, itens.size());
  const edoc::EnvioNFe envio = edoc::EnviaNFe(*conn, cliente, id, {});
  EXPECT_EQ(envio.situacao, "A") << envio.resposta;
}

// The demo's invoice 5502: 10 boxes of ribs weighing 45 kg at 10.00 the kilo, 450.00.
TEST_F(NfeAvulsa, TheDemosInvoiceByTheKiloDeclaresItsWeight) {
  const std::string xml = Xml(Grava(5502));
  EXPECT_NE(xml.find("<qCom>45.0000</qCom><vUnCom>10.0000000000</vUnCom><vProd>450.00</vProd>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<qTrib>45.0000</qTrib>"), std::string::npos);
}

TEST_F(NfeAvulsa, AnAgriCompanyDeclaresTheQuantityOfAnItemByTheKilo) {
  conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'AGRI' WHERE CODIGO_EMPRESA = 1");
  NotaComItens(*conn, {{"KG", 10, 45, 10, 100, 12, "10.0000"}});
  EXPECT_DOUBLE_EQ(conn->SelectValue("SELECT QUANTIDADE FROM KAPRO_NFE.ITEM_NOTA WHERE "
                                     "ID_NOTA_FISCAL = :F",
                                     {Variant(Grava(5590))})
                       .AsFloat(),
                   10);
}

// Invoice 5591 of diesel: 1000 litres under the monophasic situation 015 (860 of own base at
// 1.1700 the litre, 1006.20; 140 of the blend under retention at the same rate, 163.80; no ad
// rem reduction, motive 9) and 100 litres under 061, retained earlier (117.00). Its items and
// totals declare the quantities and ad rem taxes, and no ICMS by value.
TEST_F(NfeAvulsa, AMonophasicFuelDeclaresItsQuantitiesAndAdRemTaxes) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SERIE, ESPECIE, DATA_EMISSAO, DATA_SAIDA, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, "
      "ORIGEM, CODIGO_INDICE, FINALIDADE_EMISSAO, TIPO_FRETE, TOTAL_PRODUTOS, VALOR_TOTAL) "
      "VALUES (5591, 1, '991', '1', 'NFe', :D, :D, 75001, 5501, 'M', 1, '1', 'C', 6765, 6765)",
      {Variant(conn->SysDate())});
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
      "SEQUENCIAL_NOTA_SAIDA, TIPO, CODIGO_PRODUTO, DESCRICAO, QUANTIDADE, VALOR_UNITARIO, "
      "VALOR_TOTAL, ICMS, BASE_CALCULO_ICMS, VALOR_ICMS_NFE, QBCMONORETEN, ADREMICMSRETEN, "
      "VICMSMONORETEN, QBCMONORET, ADREMICMSRET, VICMSMONORET, MOTREDADREM, "
      "CODIGO_SITUACAO_TRIBUTARIA, CODIGO_UNIDADE_MEDIDA, CODIGO_NATUREZA_OPERACAO) VALUES "
      "(55911, 5591, 'P', 75001, 'OLEO DIESEL S10', 1000, 6.15, 6150, 1.17, 860, 1006.2, 140, "
      "1.17, 163.8, NULL, NULL, NULL, 9, '015', 'L', 5101), (55912, 5591, 'P', 75001, "
      "'OLEO DIESEL S10', 100, 6.15, 615, NULL, NULL, NULL, NULL, NULL, NULL, 100, 1.17, 117, "
      "NULL, '061', 'L', 5101)");
  const int64_t id = Grava(5591);
  const std::string xml = Xml(id);
  ASSERT_EQ(edoc::ValidaEsquemaNFe(xml), "") << xml;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  const pugi::xml_node inf = doc.child("NFe").child("infNFe");
  using Campos = std::vector<std::pair<const char*, const char*>>;
  const std::pair<const char*, Campos> itens[] = {{"ICMS15",
                                                   {{"CST", "15"},
                                                    {"qBCMono", "860.0000"},
                                                    {"adRemICMS", "1.1700"},
                                                    {"vICMSMono", "1006.20"},
                                                    {"qBCMonoReten", "140.0000"},
                                                    {"adRemICMSReten", "1.1700"},
                                                    {"vICMSMonoReten", "163.80"},
                                                    {"pRedAdRem", ""}}},
                                                  {"ICMS61",
                                                   {{"CST", "61"},
                                                    {"qBCMonoRet", "100.0000"},
                                                    {"adRemICMSRet", "1.1700"},
                                                    {"vICMSMonoRet", "117.00"}}}};
  pugi::xml_node det = inf.child("det");
  for (const auto& [grupo, campos] : itens) {
    const pugi::xml_node icms = det.child("imposto").child("ICMS").child(grupo);
    ASSERT_TRUE(icms) << grupo << xml;
    for (const auto& [campo, valor] : campos)
      EXPECT_STREQ(icms.child_value(campo), valor) << grupo << " " << campo;
    det = det.next_sibling("det");
  }
  const pugi::xml_node tot = inf.child("total").child("ICMSTot");
  const Campos totais = {
      {"vBC", "0.00"},          {"vICMS", "0.00"},          {"qBCMono", "860.00"},
      {"vICMSMono", "1006.20"}, {"qBCMonoReten", "140.00"}, {"vICMSMonoReten", "163.80"},
      {"qBCMonoRet", "100.00"}, {"vICMSMonoRet", "117.00"}, {"vNF", "6765.00"}};
  for (const auto& [campo, valor] : totais) EXPECT_STREQ(tot.child_value(campo), valor) << campo;
  const edoc::EnvioNFe envio = edoc::EnviaNFe(*conn, cliente, id, {});
  EXPECT_EQ(envio.situacao, "A") << envio.resposta;
}

// Invoice 5592: two items of 1000.00 under situation 051 at 12 %, one with a third of its ICMS
// deferred (120.00 of the operation, 80.00 due, 40.00 deferred), one deferred whole (120.00,
// nothing due). Each declares its operation's tax, the deferral and what is due.
TEST_F(NfeAvulsa, ADeferredIcmsDeclaresTheOperationsTaxAndTheDeferredPart) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SERIE, ESPECIE, DATA_EMISSAO, DATA_SAIDA, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, "
      "ORIGEM, CODIGO_INDICE, FINALIDADE_EMISSAO, TIPO_FRETE, TOTAL_PRODUTOS, VALOR_TOTAL, "
      "BASE_CALCULO_ICMS, VALOR_ICMS) VALUES (5592, 1, '992', '1', 'NFe', :D, :D, 75001, 5501, "
      "'M', 1, '1', 'C', 2000, 2000, 2000, 80)",
      {Variant(conn->SysDate())});
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
      "SEQUENCIAL_NOTA_SAIDA, TIPO, CODIGO_PRODUTO, DESCRICAO, QUANTIDADE, VALOR_UNITARIO, "
      "VALOR_TOTAL, ICMS, BASE_CALCULO_ICMS, VALOR_ICMS_NFE, ICMS_DIFERIDO, "
      "CODIGO_SITUACAO_TRIBUTARIA, CODIGO_UNIDADE_MEDIDA, CODIGO_NATUREZA_OPERACAO) VALUES "
      "(55921, 5592, 'P', 75001, 'PICANHA BOVINA', 1, 1000, 1000, 12, 1000, 80, 33.33, '051', "
      "'UN', 5101), (55922, 5592, 'P', 75001, 'PICANHA BOVINA', 1, 1000, 1000, 12, 1000, 0, 100, "
      "'051', 'UN', 5101)");
  const int64_t id = Grava(5592);
  const std::string xml = Xml(id);
  ASSERT_EQ(edoc::ValidaEsquemaNFe(xml), "") << xml;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  const pugi::xml_node inf = doc.child("NFe").child("infNFe");
  using Campos = std::vector<std::pair<const char*, const char*>>;
  const Campos itens[] = {
      {{"vBC", "1000.00"},
       {"pICMS", "12.00"},
       {"vICMSOp", "120.00"},
       {"pDif", "33.3300"},
       {"vICMSDif", "40.00"},
       {"vICMS", "80.00"}},
      {{"vICMSOp", "120.00"}, {"pDif", "100.0000"}, {"vICMSDif", "120.00"}, {"vICMS", "0.00"}}};
  pugi::xml_node det = inf.child("det");
  for (const Campos& campos : itens) {
    const pugi::xml_node icms = det.child("imposto").child("ICMS").child("ICMS51");
    ASSERT_TRUE(icms) << xml;
    for (const auto& [campo, valor] : campos) EXPECT_STREQ(icms.child_value(campo), valor) << campo;
    det = det.next_sibling("det");
  }
  EXPECT_STREQ(inf.child("total").child("ICMSTot").child_value("vICMS"), "80.00");
  const edoc::EnvioNFe envio = edoc::EnviaNFe(*conn, cliente, id, {});
  EXPECT_EQ(envio.situacao, "A") << envio.resposta;
}

}  // namespace
}  // namespace kapro::teste
