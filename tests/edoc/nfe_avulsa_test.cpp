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

  // The NF-e of sale note `nota` written and its XML, valid by the schema, read into `doc`; its
  // id.
  int64_t NotaValida(int nota, pugi::xml_document& doc) {
    const int64_t id = Grava(nota);
    const std::string xml = Xml(id);
    EXPECT_EQ(edoc::ValidaEsquemaNFe(xml), "") << xml;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return id;
  }

  edoc::ClienteEdoc cliente;
};

using Campos = std::vector<std::pair<const char*, const char*>>;

// Each field of `campos` holds its value in `grupo`.
void Confere(pugi::xml_node grupo, const Campos& campos) {
  ASSERT_TRUE(grupo);
  for (const auto& [campo, valor] : campos)
    EXPECT_STREQ(grupo.child_value(campo), valor) << grupo.name() << " " << campo;
}

// Sale note `nota` (number `numero`) of customer 75001 inside the state, dated today, of
// products worth `produtos` with that ICMS base and `icms`.
void Cabecalho(db::Connection& conn, int nota, const char* numero, double produtos, double base,
               double icms) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SERIE, ESPECIE, DATA_EMISSAO, DATA_SAIDA, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, "
      "ORIGEM, CODIGO_INDICE, FINALIDADE_EMISSAO, TIPO_FRETE, TOTAL_PRODUTOS, VALOR_TOTAL, "
      "BASE_CALCULO_ICMS, VALOR_ICMS) VALUES (:S, 1, :N, '1', 'NFe', :D, :D, 75001, 5501, 'M', 1, "
      "'1', 'C', :P, :P, :B, :I)",
      {Variant(nota), Variant(std::string(numero)), Variant(conn.SysDate()), Variant(produtos),
       Variant(base), Variant(icms)});
}

struct Item {
  const char* Unidade;
  double Quantidade, Peso, Unitario, Total, Icms;
  const char* qCom;  // what the NF-e declares as quantity (commercial and taxable)
};

// Invoice 5590 of customer 75001 inside the state with `itens`, ICMS 12 % on each value.
void NotaComItens(db::Connection& conn, const std::vector<Item>& itens) {
  double produtos = 0, icms = 0;
  for (const Item& i : itens) produtos += i.Total, icms += i.Icms;
  Cabecalho(conn, 5590, "990", produtos, produtos, icms);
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

// Items whose ICMS group declares more than a base, rate and tax (single-phase fuel, deferral,
// relief): each case's sale note, its items, the fields of each item's group and of the totals. The
// note is valid by the schema and authorised.
struct CasoIcms {
  const char* Nome;
  int Nota;
  double Produtos, Base, Icms;
  const char* Itens;  // the ITEM_NOTA_SERVICO rows of columns kColunasItem
  std::vector<std::pair<const char*, Campos>> Grupos;
  Campos Totais;
};

const char* const kColunasItem =
    "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA, TIPO, CODIGO_PRODUTO, DESCRICAO, "
    "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, ICMS, BASE_CALCULO_ICMS, VALOR_ICMS_NFE, "
    "ICMS_DIFERIDO, QBCMONORETEN, ADREMICMSRETEN, VICMSMONORETEN, QBCMONORET, ADREMICMSRET, "
    "VICMSMONORET, MOTREDADREM, VALOR_DESONERACAO, MOTIVO_DESONERACAO_ICMS, "
    "CODIGO_SITUACAO_TRIBUTARIA, CODIGO_UNIDADE_MEDIDA, CODIGO_NATUREZA_OPERACAO";

TEST_F(NfeAvulsa, IcmsGroupsOfMonophasicFuelDeferralAndRelief) {
  const CasoIcms casos[] = {
      // Diesel: 1000 litres under 015 (860 of own base at 1.1700 the litre, 1006.20; 140 of the
      // blend under retention at the same rate, 163.80; no ad rem reduction, motive 9) and 100
      // litres under 061, retained earlier (117.00); no ICMS by value.
      {"monofasico",
       5591,
       6765,
       0,
       0,
       "(55911, 5591, 'P', 75001, 'OLEO DIESEL S10', 1000, 6.15, 6150, 1.17, 860, 1006.2, NULL, "
       "140, 1.17, 163.8, NULL, NULL, NULL, 9, NULL, NULL, '015', 'L', 5101), (55912, 5591, 'P', "
       "75001, "
       "'OLEO DIESEL S10', 100, 6.15, 615, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 100, 1.17, "
       "117, NULL, NULL, NULL, '061', 'L', 5101)",
       {{"ICMS15",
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
          {"vICMSMonoRet", "117.00"}}}},
       {{"vBC", "0.00"},
        {"vICMS", "0.00"},
        {"qBCMono", "860.00"},
        {"vICMSMono", "1006.20"},
        {"qBCMonoReten", "140.00"},
        {"vICMSMonoReten", "163.80"},
        {"qBCMonoRet", "100.00"},
        {"vICMSMonoRet", "117.00"},
        {"vNF", "6765.00"}}},
      // Two items of 1000.00 under 051 at 12 %: a third of one's ICMS deferred (120.00 of the
      // operation, 80.00 due, 40.00 deferred), the other's whole (120.00, nothing due).
      {"diferimento",
       5592,
       2000,
       2000,
       80,
       "(55921, 5592, 'P', 75001, 'PICANHA BOVINA', 1, 1000, 1000, 12, 1000, 80, 33.33, NULL, "
       "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '051', 'UN', 5101), (55922, 5592, 'P', "
       "75001, "
       "'PICANHA BOVINA', 1, 1000, 1000, 12, 1000, 0, 100, NULL, NULL, NULL, NULL, NULL, NULL, "
       "NULL, NULL, NULL, '051', 'UN', 5101)",
       {{"ICMS51",
         {{"vBC", "1000.00"},
          {"pICMS", "12.00"},
          {"vICMSOp", "120.00"},
          {"pDif", "33.3300"},
          {"vICMSDif", "40.00"},
          {"vICMS", "80.00"}}},
        {"ICMS51",
         {{"vICMSOp", "120.00"}, {"pDif", "100.0000"}, {"vICMSDif", "120.00"}, {"vICMS", "0.00"}}}},
       {{"vICMS", "80.00"}}},
      // An exempt item of 1000.00 (situation 040) whose 120.00 of ICMS is relieved for another
      // motive (9), the price not reduced by it: the relief is declared, the note's value whole.
      {"desoneracao",
       5593,
       1000,
       0,
       0,
       "(55931, 5593, 'P', 75001, 'PICANHA BOVINA', 1, 1000, 1000, NULL, NULL, NULL, NULL, NULL, "
       "NULL, NULL, NULL, NULL, NULL, NULL, 120, 9, '040', 'UN', 5101)",
       {{"ICMS40",
         {{"CST", "40"}, {"vICMSDeson", "120.00"}, {"motDesICMS", "9"}, {"indDeduzDeson", "0"}}}},
       {{"vICMSDeson", "120.00"}, {"vNF", "1000.00"}}},
  };
  for (const CasoIcms& c : casos) {
    SCOPED_TRACE(c.Nome);
    Cabecalho(*conn, c.Nota, std::to_string(c.Nota).c_str(), c.Produtos, c.Base, c.Icms);
    conn->ExecSQL(std::string("INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (") + kColunasItem +
                  ") VALUES " + c.Itens);
    pugi::xml_document doc;
    const int64_t id = NotaValida(c.Nota, doc);
    const pugi::xml_node inf = doc.child("NFe").child("infNFe");
    pugi::xml_node det = inf.child("det");
    for (const auto& [grupo, campos] : c.Grupos) {
      Confere(det.child("imposto").child("ICMS").child(grupo), campos);
      det = det.next_sibling("det");
    }
    Confere(inf.child("total").child("ICMSTot"), c.Totais);
    const edoc::EnvioNFe envio = edoc::EnviaNFe(*conn, cliente, id, {});
    EXPECT_EQ(envio.situacao, "A") << envio.resposta;
  }
}

}  // namespace
}  // namespace kapro::teste
