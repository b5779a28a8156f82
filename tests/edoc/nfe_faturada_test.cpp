// The NF-e declares the invoice billing made: on the full demo the notes of the demo's load
// lists carry the invoice's totals field by field, pass the official schema and the local
// server's rules and come back authorised with the whole document; an invoice with ST,
// discounts (one of 100 %), freight, insurance, other expenses and PIS/COFINS declares each
// value; the recipient is the invoice's customer or billing refuses; a note the authority
// answered is never sent again.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "edoc/documentos_edoc.h"
#include "edoc/envio_nfe.h"
#include "edoc/esquema_nfe.h"
#include "edoc/nfe_xml.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/tx2_nfe.h"
#include "framework/db/clausula_in.h"
#include "tests/edoc/demo_nfe.h"

namespace kapro::teste {
namespace {

class NfeFaturada : public DemoNFe {
 protected:
  void SetUp() override {
    DemoNFe::SetUp();
    if (IsSkipped()) return;
    cliente.Configura(edoc::ConfiguracaoServidorEmpresa(*conn, 1));
  }

  // Bills the load list; its invoices and their NF-e.
  std::vector<std::pair<Variant, int64_t>> Fatura(int romaneio) {
    conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:R, :D); END;",
                  {Variant(romaneio), Variant(conn->SysDate())});
    std::vector<std::pair<Variant, int64_t>> notas;
    auto q = conn->Prepare(
        "SELECT SEQUENCIAL_NOTA_SAIDA, ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE "
        "SEQUENCIAL_ROMANEIO = :R AND ID_NOTA_FISCAL IS NOT NULL ORDER BY ID_NOTA_FISCAL");
    q->SetParam("R", Variant(romaneio));
    q->Execute();
    while (q->Next()) notas.emplace_back(q->Value(0), q->Value(1).AsInteger());
    return notas;
  }
  // Bills load list 75001 (one order per ICMS situation); the NF-e of the order category's.
  int64_t NfeDe75001(int categoria) {
    if (Fatura(75001).size() != 6u) return 0;
    return conn
        ->SelectValue(
            "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 75001 "
            "AND SEQUENCIAL_CATEGORIA_PEDIDO = :C",
            {Variant(categoria)})
        .AsInteger();
  }
  std::string Texto(const std::string& sql, const Variant& v) {
    const Variant r = conn->SelectValue(sql, {v});
    return r.IsNullOrEmpty() ? std::string() : r.AsString();
  }
  double Numero(const std::string& sql, const Variant& v) {
    const Variant r = conn->SelectValue(sql, {v});
    return r.IsNullOrEmpty() ? 0.0 : r.AsFloat();
  }

  edoc::ClienteEdoc cliente;
};

bool Contem(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

// The NF-e inside an authorised document.
std::string NfeDoProc(const std::string& proc) {
  const size_t inicio = proc.find("<NFe "), fim = proc.find("</NFe>");
  return inicio == std::string::npos || fim == std::string::npos
             ? std::string()
             : proc.substr(inicio, fim + 6 - inicio);
}

TEST_F(NfeFaturada, EveryBilledNoteDeclaresItsInvoiceAndIsAuthorisedWhole) {
  // The invoice's totals by the ICMSTot field that declares each; the ICMS base only of the
  // items whose situation declares ICMS (billing keeps a base for exempt items too).
  const std::pair<const char*, const char*> campos[] = {
      {"vICMS", "NVL(S.VALOR_ICMS, 0)"},
      {"vBCST", "NVL(S.BASE_ICMS_SUBSTITUICAO, 0)"},
      {"vST", "NVL(S.VALOR_ICMS_SUBSTITUICAO, 0)"},
      {"vProd", "NVL(S.TOTAL_PRODUTOS, 0)"},
      {"vFrete", "NVL(S.FRETE, 0)"},
      {"vSeg", "NVL(S.VALOR_SEGURO, 0)"},
      {"vDesc", "NVL(S.DESCONTO, 0)"},
      {"vIPI", "NVL(S.VALOR_IPI, 0)"},
      {"vPIS", "NVL(S.VALOR_PIS, 0)"},
      {"vCOFINS", "NVL(S.VALOR_COFINS, 0)"},
      {"vOutro", "NVL(S.DESPESAS_ACESSORIAS, 0)"},
      {"vNF", "S.VALOR_TOTAL"},
      {"vBC",
       "(SELECT NVL(SUM(I.BASE_CALCULO_ICMS), 0) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I WHERE "
       "I.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA AND SUBSTR(I.CODIGO_SITUACAO_TRIBUTARIA, "
       "2, 2) IN ('00', '10', '20', '51', '70', '90'))"},
  };
  int notas = 0;
  for (int romaneio : {75001, 3601, 3401, 3402, 3403}) {
    SCOPED_TRACE(romaneio);
    for (const auto& [nota, id] : Fatura(romaneio)) {
      ++notas;
      const std::string xml = Xml(id);
      ASSERT_EQ(edoc::ValidaEsquemaNFe(xml), "") << id;
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_string(xml.c_str()));
      const pugi::xml_node tot = doc.child("NFe").child("infNFe").child("total").child("ICMSTot");
      for (const auto& [campo, coluna] : campos) {
        const double banco =
            Numero(std::string("SELECT ") + coluna +
                       " FROM KAPRO_MAT.NOTA_SAIDA S WHERE S.SEQUENCIAL_NOTA_SAIDA = :N",
                   nota);
        EXPECT_NEAR(tot.child(campo).text().as_double(), banco, 0.001) << id << " " << campo;
      }
      const edoc::EnvioNFe envio = edoc::EnviaNFe(*conn, cliente, id, {});
      EXPECT_EQ(envio.situacao, "A") << id << " " << envio.resposta;
      // The document kept is the note as sent with its authorisation, inside the schema.
      const std::string proc = Texto(
          "SELECT ARQUIVO_NFE FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I", Variant(id));
      EXPECT_TRUE(proc.starts_with("<nfeProc versao=\"4.00\"")) << proc.substr(0, 80);
      EXPECT_TRUE(Contem(proc, "<chNFe>" + envio.chave + "</chNFe>"));
      EXPECT_TRUE(Contem(proc, "<cStat>100</cStat>"));
      EXPECT_EQ(edoc::ValidaEsquemaNFe(NfeDoProc(proc)), "") << id;
      EXPECT_TRUE(Contem(NfeDoProc(proc), std::string("<vNF>") + tot.child_value("vNF")));
    }
  }
  EXPECT_EQ(notas, 12);
}

// The CST 10 note of load list 75001 as billing fills every value (by hand here): 100 kg of
// picanha at 52.90 (5,290.00) less a discount of 90.00, with freight 100.00, insurance 20.00
// and other expenses 10.00: ICMS 18 % on 5,290.00 - 90.00 + 130.00 = 5,330.00 = 959.40; ST with
// a 40 % margin on 7,462.00 at 18 % = 1,343.16 - 959.40 = 383.76; PIS 1.65 % and COFINS 7.6 % on
// 5,200.00 = 85.80 and 395.20. And 4 boxes at 38.50 with a 100 % discount: 154.00 declared as
// product and as discount. The note: 5,444.00 - 244.00 + 383.76 + 100.00 + 20.00 + 10.00 =
// 5,713.76.
TEST_F(NfeFaturada, EveryValueOfTheInvoiceItemIsDeclared) {
  ASSERT_EQ(Fatura(75001).size(), 6u);
  const Variant cst10 = conn->SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 75001 "
      "AND SEQUENCIAL_CATEGORIA_PEDIDO = 75110");
  for (const char* sql :
       {"UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET VALOR_DESCONTO = 90, VALOR_FRETE = 100, "
        "VALOR_SEGURO = 20, VALOR_OUTRAS_DESPESAS = 10, BASE_CALCULO_ICMS = 5330, VALOR_ICMS = "
        "959.40, PERCENTUAL_MVA_ST = 40, BASE_CALCULO_ICMS_ST = 7462, ALIQUOTA_ICMS_ST = 18, "
        "VALOR_ICMS_ST = 383.76, CODIGO_SITUACAO_PIS_COFINS = '01', BASE_CALCULO_PIS_COFINS = "
        "5200, ALIQUOTA_PIS = 1.65, VALOR_PIS = 85.80, ALIQUOTA_COFINS = 7.6, VALOR_COFINS = "
        "395.20 WHERE SEQUENCIAL_NOTA_SAIDA = :N AND TIPO_UNIDADE_MEDIDA = 'P'",
        "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET DESCONTO = 100, VALOR_TOTAL = 0, "
        "VALOR_DESCONTO = 0, BASE_CALCULO_ICMS = 0, VALOR_ICMS = 0, BASE_CALCULO_ICMS_ST = 0, "
        "VALOR_ICMS_ST = 0, VALOR_IPI = 0, CODIGO_SITUACAO_PIS_COFINS = '01', "
        "BASE_CALCULO_PIS_COFINS = 0, ALIQUOTA_PIS = 1.65, VALOR_PIS = 0, ALIQUOTA_COFINS = 7.6, "
        "VALOR_COFINS = 0 WHERE SEQUENCIAL_NOTA_SAIDA = :N AND TIPO_UNIDADE_MEDIDA <> 'P'",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET TOTAL_PRODUTOS = 5290, DESCONTO = 90, FRETE = 100, "
        "VALOR_SEGURO = 20, DESPESAS_ACESSORIAS = 10, VALOR_IPI = 0, VALOR_TOTAL = 5713.76 WHERE "
        "SEQUENCIAL_NOTA_SAIDA = :N",
        "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.GRAVA_NFE_NOTA_SAIDA(:N); END;"})
    conn->ExecSQL(sql, {cst10});
  const int64_t id = conn->SelectValue(
                             "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                             "SEQUENCIAL_NOTA_SAIDA = :N",
                             {cst10})
                         .AsInteger();
  const std::string xml = Xml(id);
  EXPECT_EQ(edoc::ValidaEsquemaNFe(xml), "");
  for (const char* trecho : {
           "<qCom>100.0000</qCom><vUnCom>52.9000000000</vUnCom><vProd>5290.00</vProd>",
           "<vFrete>100.00</vFrete><vSeg>20.00</vSeg><vDesc>90.00</vDesc><vOutro>10.00</vOutro>",
           "<ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>5330.00</vBC><pICMS>18.00</"
           "pICMS><vICMS>959.40</vICMS><modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>7462.00"
           "</vBCST><pICMSST>18.00</pICMSST><vICMSST>383.76</vICMSST></ICMS10>",
           "<PISAliq><CST>01</CST><vBC>5200.00</vBC><pPIS>1.6500</pPIS><vPIS>85.80</vPIS>",
           "<COFINSAliq><CST>01</CST><vBC>5200.00</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>395.20"
           "</vCOFINS>",
           // The box given away: its value and the same discount, no IPI.
           "<qCom>4.0000</qCom><vUnCom>38.5000000000</vUnCom><vProd>154.00</vProd>",
           "<vDesc>154.00</vDesc>",
           "<vBC>5330.00</vBC><vICMS>959.40</vICMS>",
           "<vBCST>7462.00</vBCST><vST>383.76</vST>",
           "<vProd>5444.00</vProd><vFrete>100.00</vFrete><vSeg>20.00</vSeg><vDesc>244.00</vDesc>",
           "<vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>85.80</vPIS><vCOFINS>395.20</"
           "vCOFINS><vOutro>10.00</vOutro><vNF>5713.76</vNF>",
       })
    EXPECT_TRUE(Contem(xml, trecho)) << trecho;
  EXPECT_FALSE(Contem(xml, "<IPITrib>"));
  EXPECT_EQ(edoc::EnviaNFe(*conn, cliente, id, {}).situacao, "A");
}

// Load list 75001's CST 90 note to MG sold to a consumer without state registration, its items
// carrying the destination's ICMS: the destination's 18 % less the interstate 7 % on 5,290.00
// (581.90) and on 154.00 (16.94), 598.84 in the totals; schema and rules pass.
TEST_F(NfeFaturada, AnInterstateConsumerNoteDeclaresTheDestinationsIcms) {
  const int64_t id = NfeDe75001(75190);
  ASSERT_NE(id, 0);
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET RG_INSCRICAO = NULL WHERE ID_ENTIDADE = (SELECT "
      "ID_ENTIDADE_DEST FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I)",
      {Variant(id)});
  conn->ExecSQL(
      "UPDATE KAPRO_NFE.ITEM_NOTA SET BASE_CALCULO_ICMS_UF_DESTINO = BASE_CALCULO_ICMS, "
      "ALIQ_ICMS_INTERNA_UF_DESTINO = 18, PERCENTUAL_ICMS_INTER_PART = 100, "
      "VALOR_FCP_UF_DESTINO = 0, VALOR_ICMS_UF_REMETENTE = 0, VALOR_ICMS_UF_DESTINO = CASE WHEN "
      "BASE_CALCULO_ICMS = 5290 THEN 581.90 ELSE 16.94 END WHERE ID_NOTA_FISCAL = :I",
      {Variant(id)});
  const std::string xml = Xml(id);
  EXPECT_EQ(edoc::ValidaEsquemaNFe(xml), "");
  for (const char* trecho :
       {"<indFinal>1</indFinal>", "<indIEDest>9</indIEDest>",
        "<ICMSUFDest><vBCUFDest>5290.00</vBCUFDest><vBCFCPUFDest>5290.00</vBCFCPUFDest>"
        "<pFCPUFDest>0.0000</pFCPUFDest><pICMSUFDest>18.0000</pICMSUFDest><pICMSInter>7.00</"
        "pICMSInter><pICMSInterPart>100.0000</pICMSInterPart><vFCPUFDest>0.00</vFCPUFDest>"
        "<vICMSUFDest>581.90</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>",
        "<vICMSUFDest>16.94</vICMSUFDest>",
        "<vFCPUFDest>0.00</vFCPUFDest><vICMSUFDest>598.84</vICMSUFDest><vICMSUFRemet>0.00</"
        "vICMSUFRemet>"})
    EXPECT_TRUE(Contem(xml, trecho)) << trecho;
  std::string cStat;
  EXPECT_EQ(edoc::local::RegrasNFe(xml, cStat, edoc::local::Agora("%Y-%m-%dT%H:%M:%S")), "")
      << cStat;
}

// Billing's DIFAL reaches the note: load list 75001's MG order sold to a consumer without state
// registration under a 12 % treatment whose destination's internal rate is 18 % with a 2 %
// poverty fund. 100 kg at 10.00 = 1,000.00: ICMS 120.00, 180.00 - 120.00 = 60.00 to MG, fund
// 20.00; 4 boxes at 38.50 = 154.00 with their 10 % IPI of 15.40 in the base (a final consumer):
// 169.40, ICMS 20.33, 30.49 - 20.33 = 10.16, fund 3.39. Totals: ICMS 140.33, fund 23.39, 70.16
// to MG and 0.00 to the issuer; the note's value stays the products' 1,154.00 plus the IPI:
// 1,169.40.
TEST_F(NfeFaturada, BillingsDifalIsDeclaredAndAuthorised) {
  for (const char* sql :
       {"UPDATE KAPRO_VEN.ITEM_GRUPO_ICMS SET CODIGO_SITUACAO_TRIBUTARIA = '000', ALIQUOTA = 12, "
        "ALIQUOTA_INTERNA_DEST_DIFAL = 18, TIPO_FUNDO_POBREZA_DIFAL = 'G', "
        "ALIQUOTA_FUNDO_POBREZA_DIFAL = 2 WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 75190",
        "UPDATE KAPRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 10 WHERE SEQUENCIAL_ITEM = 7501061",
        "UPDATE KAPRO_VEN.ENTIDADE SET RG_INSCRICAO = NULL WHERE ID_ENTIDADE = (SELECT "
        "ID_ENTIDADE FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 75002)"})
    conn->ExecSQL(sql);
  const int64_t id = NfeDe75001(75190);
  ASSERT_NE(id, 0);
  const std::string xml = Xml(id);
  EXPECT_EQ(edoc::ValidaEsquemaNFe(xml), "");
  for (const char* trecho :
       {"<indFinal>1</indFinal>", "<indIEDest>9</indIEDest>",
        "<ICMSUFDest><vBCUFDest>1000.00</vBCUFDest><vBCFCPUFDest>1000.00</vBCFCPUFDest>"
        "<pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>18.0000</pICMSUFDest><pICMSInter>12.00</"
        "pICMSInter><pICMSInterPart>100.0000</pICMSInterPart><vFCPUFDest>20.00</vFCPUFDest>"
        "<vICMSUFDest>60.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>",
        "<vBC>169.40</vBC><pICMS>12.00</pICMS><vICMS>20.33</vICMS>",
        "<ICMSUFDest><vBCUFDest>169.40</vBCUFDest><vBCFCPUFDest>169.40</vBCFCPUFDest>"
        "<pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>18.0000</pICMSUFDest><pICMSInter>12.00</"
        "pICMSInter><pICMSInterPart>100.0000</pICMSInterPart><vFCPUFDest>3.39</vFCPUFDest>"
        "<vICMSUFDest>10.16</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>",
        "<vBC>1169.40</vBC><vICMS>140.33</vICMS>",
        "<vFCPUFDest>23.39</vFCPUFDest><vICMSUFDest>70.16</vICMSUFDest><vICMSUFRemet>0.00</"
        "vICMSUFRemet>",
        "<vIPI>15.40</vIPI>", "<vNF>1169.40</vNF>"})
    EXPECT_TRUE(Contem(xml, trecho)) << trecho;
  EXPECT_EQ(
      Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :I", Variant(id)),
      1169.40);
  const edoc::EnvioNFe envio = edoc::EnviaNFe(*conn, cliente, id, {});
  EXPECT_EQ(envio.situacao, "A") << envio.resposta;
}

// Billing and the NF-e agree on who buys as a final consumer. Load list 75001's CST 00 order
// to the SP customer, intrastate at 18 %, reduced to 10 boxes at 100.00 with their 10 % IPI of
// 100.00: to a final consumer the IPI enters the ICMS base, 1,100.00 and 198.00, and the note
// says indFinal 1; to the registered reseller 1,000.00 and 180.00 with indFinal 0. indIEDest
// is 1 for a registered taxpayer, 2 for an exempt one and 9 for one that is not a taxpayer:
// marked so (though registered), or without registration; an invoice to a supplier is taxed
// by the supplier's entity, its NF-e's recipient.
struct Destinatario {
  const char* Nome;
  const char* Cliente;   // the customer's flags
  const char* Entidade;  // its entity's registration
  const char* Icms;      // the invoice's ICMS base | ICMS
  const char* IndFinal;
  const char* IndIEDest;
  bool Fornecedor = false;  // the invoice moved to a supplier of the same entity and taxed again
};

void PrintTo(const Destinatario& d, std::ostream* os) {
  *os << d.Nome;
}

class ConsumidorFinal : public NfeFaturada, public ::testing::WithParamInterface<Destinatario> {};

TEST_P(ConsumidorFinal, BillingsTaxesAndTheNoteDeclareTheSameRecipient) {
  const Destinatario& d = GetParam();
  for (const std::string& sql :
       {std::string("DELETE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 7501011"),
        std::string("UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 10, QUANTIDADE_FATURAR = 10, "
                    "VALOR_UNITARIO = 100 WHERE SEQUENCIAL_ITEM = 7501012"),
        "UPDATE KAPRO_FIN.CLIENTE SET " + std::string(d.Cliente) + " WHERE CODIGO_CLIENTE = 75001",
        "UPDATE KAPRO_VEN.ENTIDADE SET RG_INSCRICAO = " + std::string(d.Entidade) +
            " WHERE ID_ENTIDADE = 75001"})
    conn->ExecSQL(sql);
  const int64_t id = NfeDe75001(75100);
  ASSERT_NE(id, 0);
  const Variant nota = conn->SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :I",
      {Variant(id)});
  if (d.Fornecedor)
    for (const char* sql :
         {"INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
          "(75009, 'ACOUGUE BOM CORTE LTDA', 75001)",
          "UPDATE KAPRO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = NULL, CODIGO_FORNECEDOR = 75009 WHERE "
          "SEQUENCIAL_NOTA_SAIDA = :N",
          "BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:N); END;",
          "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.GRAVA_NFE_NOTA_SAIDA(:N); END;"})
      conn->ExecSQL(sql, std::string(sql).find(":N") == std::string::npos
                             ? std::vector<Variant>{}
                             : std::vector<Variant>{nota});
  const std::string icms = d.Icms;
  const std::string base = icms.substr(0, icms.find('|')), valor = icms.substr(icms.find('|') + 1);
  EXPECT_EQ(Numero("SELECT BASE_CALCULO_ICMS FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                   "SEQUENCIAL_NOTA_SAIDA = :N",
                   nota),
            std::stod(base));
  EXPECT_EQ(
      Numero("SELECT VALOR_ICMS FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N", nota),
      std::stod(valor));
  const std::string xml = Xml(static_cast<int64_t>(Numero(
      "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N", nota)));
  EXPECT_EQ(edoc::ValidaEsquemaNFe(xml), "");
  for (const std::string& trecho :
       {"<indFinal>" + std::string(d.IndFinal) + "</indFinal>",
        "<indIEDest>" + std::string(d.IndIEDest) + "</indIEDest>",
        "<vBC>" + base + "</vBC><pICMS>18.00</pICMS><vICMS>" + valor + "</vICMS>",
        "<vBC>" + base + "</vBC><vICMS>" + valor + "</vICMS>", std::string("<vIPI>100.00</vIPI>"),
        std::string("<vNF>1100.00</vNF>")})
    EXPECT_TRUE(Contem(xml, trecho)) << trecho;
  std::string cStat;
  EXPECT_EQ(edoc::local::RegrasNFe(xml, cStat, edoc::local::Agora("%Y-%m-%dT%H:%M:%S")), "")
      << cStat;
}

INSTANTIATE_TEST_SUITE_P(
    Destinatarios, ConsumidorFinal,
    ::testing::Values(
        Destinatario{"Revendedor", "CONSUMIDOR_FINAL = 0", "'110042490114'", "1000.00|180.00", "0",
                     "1"},
        Destinatario{"MarcadoConsumidorFinal", "CONSUMIDOR_FINAL = 1", "'110042490114'",
                     "1100.00|198.00", "1", "1"},
        Destinatario{"NaoContribuinteInscrito", "NAO_CONTRIBUINTE_ICMS = 1", "'110042490114'",
                     "1100.00|198.00", "1", "9"},
        Destinatario{"SemInscricao", "CONSUMIDOR_FINAL = 0", "NULL", "1100.00|198.00", "1", "9"},
        Destinatario{"Isento", "CONSUMIDOR_FINAL = 0", "'ISENTO'", "1100.00|198.00", "1", "2"},
        Destinatario{"FornecedorSemInscricao", "CONSUMIDOR_FINAL = 0", "NULL", "1100.00|198.00",
                     "1", "9", true}),
    [](const ::testing::TestParamInfo<Destinatario>& i) { return std::string(i.param.Nome); });

// A situation 60 item declares the ST charged earlier in the chain: base 6,100.00 at 18 % =
// 1,098.00 retained (the note's own totals carry no ST).
TEST_F(NfeFaturada, ASituation60ItemDeclaresTheStItHadRetained) {
  const int64_t id = NfeDe75001(75160);
  ASSERT_NE(id, 0);
  conn->ExecSQL(
      "UPDATE KAPRO_NFE.ITEM_NOTA SET BASE_CALCULO_ST_RETIDO = 6100, ALIQUOTA_ST_RETIDO = 18, "
      "VALOR_ICMS_ST_RETIDO = 1098 WHERE ID_NOTA_FISCAL = :I AND NUMERO_ITEM = 1",
      {Variant(id)});
  const std::string xml = Xml(id);
  EXPECT_EQ(edoc::ValidaEsquemaNFe(xml), "");
  EXPECT_TRUE(Contem(xml,
                     "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>6100.00</vBCSTRet><pST>18.0000"
                     "</pST><vICMSSTRet>1098.00</vICMSSTRet></ICMS60>"));
  EXPECT_TRUE(Contem(xml, "<vBCST>0.00</vBCST><vST>0.00</vST>"));
}

// Billing writes each invoice's NF-e row as the NF-e species ("NFe", model 55), the species the
// managers' stub list selects: every billed note of the load list has its stub.
TEST_F(NfeFaturada, EveryBilledNoteHasItsStub) {
  const auto notas = Fatura(75001);
  ASSERT_EQ(notas.size(), 6u);
  LimpaClausulaIn(*conn, 13);
  std::vector<int64_t> esperadas;
  for (const auto& [nota, id] : notas) {
    InsereClausulaIn(*conn, 13, Variant(id));
    esperadas.push_back(id);
    EXPECT_EQ(
        Texto("SELECT ESPECIE FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :F", Variant(id)),
        "NFe");
  }
  edoc::RelacaoCanhotos canhotos(*conn);
  canhotos.Consulta.Open();
  std::vector<int64_t> lidas;
  for (; !canhotos.Consulta.Eof(); canhotos.Consulta.Next())
    lidas.push_back(canhotos.Consulta.FieldByName("ID_NOTA_FISCAL").AsInteger());
  std::sort(lidas.begin(), lidas.end());
  EXPECT_EQ(lidas, esperadas);
  LimpaClausulaIn(*conn, 13);
}

// The recipient is the invoice's customer: its own entity, else refused naming the customer;
// the recipient's address whole; its name cut to the layout's 60 characters; the issuer's
// time zone on the emission.
TEST_F(NfeFaturada, TheRecipientIsTheInvoicesCustomerOrBillingRefuses) {
  const auto notas = Fatura(3402);
  ASSERT_EQ(notas.size(), 2u);
  const Variant nota = notas[0].first;
  const auto grava = [&] {
    try {
      conn->ExecSQL("BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.GRAVA_NFE_NOTA_SAIDA(:N); END;", {nota});
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(grava(), "");
  EXPECT_EQ(Texto("SELECT ID_ENTIDADE_DEST FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I",
                  Variant(notas[0].second)),
            "885002");
  struct Caso {
    const char* ajuste;
    const char* mensagem;
  };
  const char* const desfaz[] = {
      "UPDATE KAPRO_FIN.CLIENTE SET CGC = '55666777000181', ID_ENTIDADE = 885002 WHERE "
      "CODIGO_CLIENTE = 5002",
      "UPDATE KAPRO_VEN.ENTIDADE SET ENDERECO = 'RUA BARAO DE JAGUARA', BAIRRO = 'CENTRO', "
      "CIDADE = 'CAMPINAS', CPF_CNPJ = '55666777000181' WHERE ID_ENTIDADE = 885002"};
  const Caso casos[] = {
      {"UPDATE KAPRO_FIN.CLIENTE SET CGC = NULL WHERE CODIGO_CLIENTE = 5002",
       "O cliente 5002 - CASA DE CARNES SAO JORGE EIRELI não possui CNPJ/CPF cadastrado para a "
       "NF-e."},
      {"UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = 5002 WHERE CODIGO_CLIENTE = 5002",
       "O cliente 5002 - CASA DE CARNES SAO JORGE EIRELI (CNPJ/CPF 55666777000181) está ligado à "
       "entidade 5002 de outro CNPJ/CPF (12345678909)."},
      {"UPDATE KAPRO_VEN.ENTIDADE SET CPF_CNPJ = NULL WHERE ID_ENTIDADE = 885002",
       "O cliente 5002 - CASA DE CARNES SAO JORGE EIRELI (CNPJ/CPF 55666777000181) está ligado à "
       "entidade 885002, que não tem CNPJ/CPF."},
      // The CNPJ 556667770001 checks with 81, the CPF 123456789 with 09.
      {"UPDATE KAPRO_FIN.CLIENTE SET CGC = '55666777000188' WHERE CODIGO_CLIENTE = 5002",
       "O cliente 5002 - CASA DE CARNES SAO JORGE EIRELI possui CNPJ/CPF 55666777000188 com "
       "dígito verificador inválido."},
      {"UPDATE KAPRO_FIN.CLIENTE SET CGC = '123.456.789-00' WHERE CODIGO_CLIENTE = 5002",
       "O cliente 5002 - CASA DE CARNES SAO JORGE EIRELI possui CNPJ/CPF 12345678900 com dígito "
       "verificador inválido."},
      {"UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = NULL, CGC = '45678912000155' WHERE "
       "CODIGO_CLIENTE = 5002",
       "O cliente 5002 - CASA DE CARNES SAO JORGE EIRELI não possui entidade cadastrada com o "
       "CNPJ/CPF 45678912000155 para a NF-e."},
      {"UPDATE KAPRO_VEN.ENTIDADE SET ENDERECO = NULL, BAIRRO = NULL, CIDADE = NULL WHERE "
       "ID_ENTIDADE = 885002",
       "O destinatário CASA DE CARNES SAO JORGE EIRELI da NF-e (cliente 5002 - CASA DE CARNES SAO "
       "JORGE EIRELI) não possui endereço completo: falta logradouro, bairro, município."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ajuste);
    conn->ExecSQL(c.ajuste);
    EXPECT_NE(grava().find(c.mensagem), std::string::npos) << grava();
    for (const char* sql : desfaz) conn->ExecSQL(sql);
  }
  // The builder refuses the same address (a recipient changed after billing).
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET BAIRRO = NULL WHERE ID_ENTIDADE = 885002");
  try {
    Xml(notas[0].second);
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "O destinatário CASA DE CARNES SAO JORGE EIRELI da NF-e não possui endereço "
                 "completo: falta bairro.");
  }
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET BAIRRO = 'CENTRO' WHERE ID_ENTIDADE = 885002");
  // An 87-character name goes cut to 60; company 1 moved to MS issues at -04:00.
  const std::string nome =
      "CASA DE CARNES SAO JORGE EIRELI COMERCIO DE CARNES BOVINAS SUINAS E AVES DO INTERIOR PA";
  ASSERT_EQ(nome.size(), 87u);
  conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET RAZAO_SOCIAL = :R WHERE CODIGO_CLIENTE = 5002",
                {Variant(nome)});
  EXPECT_EQ(grava(), "");
  conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET UF = 'MS' WHERE CODIGO_EMPRESA = 1");
  const std::string xml = Xml(notas[0].second);
  EXPECT_TRUE(Contem(xml, "<xNome>" + nome.substr(0, 60) + "</xNome>"));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  const std::string dhEmi = doc.child("NFe").child("infNFe").child("ide").child_value("dhEmi");
  EXPECT_TRUE(dhEmi.ends_with("-04:00")) << dhEmi;
  // The invoice's time of day, not midnight.
  EXPECT_FALSE(Contem(dhEmi, "T00:00:00")) << dhEmi;
}

// A note the authority answered is never sent again; an answer in process leaves it authorised;
// an exception answer leaves the note as it was.
TEST_F(NfeFaturada, ANoteTheAuthorityAnsweredIsNeverSentAgain) {
  const auto notas = Fatura(3601);
  ASSERT_EQ(notas.size(), 2u);
  const int64_t id = notas[0].second, outra = notas[1].second;
  const std::string numero = Texto(
      "SELECT NUMERO_DOCUMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I", Variant(id));
  const std::string situacao =
      "SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I";
  ASSERT_EQ(edoc::EnviaNFe(*conn, cliente, id, {}).situacao, "A");
  const std::string protocolo = Texto(
      "SELECT NUMERO_PROTOCOLO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I", Variant(id));
  for (const auto& [letra, palavra] :
       {std::pair{"A", "autorizada"}, std::pair{"G", "denegada"}, std::pair{"C", "cancelada"}}) {
    conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S WHERE ID_NOTA_FISCAL = :I",
                  {Variant(letra), Variant(id)});
    servidor.LimpaPedidos();
    try {
      edoc::EnviaNFe(*conn, cliente, id, {});
      ADD_FAILURE() << letra;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "Atenção! A NFe " + numero + " já está " + palavra +
                                           " e não pode ser enviada novamente.");
    }
    EXPECT_TRUE(servidor.Pedidos().empty()) << letra;
    EXPECT_EQ(Texto(situacao, Variant(id)), letra);
  }
  conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = :I",
                {Variant(id)});
  // A duplicate (an answer in process) about the authorised note changes nothing.
  TRetornoManager r;
  r.id_documento = static_cast<double>(id);
  r.situacao = "P";
  edoc::GravaRetornoNFe(*conn, r,
                        {[](const TRetornoManager&) {},
                         [](const std::string&) { ADD_FAILURE(); },
                         {},
                         [](const TRetornoManager&) { ADD_FAILURE(); },
                         {}});
  EXPECT_EQ(Texto(situacao, Variant(id)), "A");
  EXPECT_EQ(Texto("SELECT NUMERO_PROTOCOLO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I",
                  Variant(id)),
            protocolo);
  // A duplicate naming the authority's protocol, with no row of the server to read: the note in
  // process is authorised with the protocol and the date the answer names.
  conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', NUMERO_PROTOCOLO = NULL WHERE "
      "ID_NOTA_FISCAL = :I",
      {Variant(id)});
  r.codigoRetorno = "204";
  r.descricaoRetorno =
      "Rejeição: Duplicidade de NF-e [nProt:135270000000777][dhAut:2027-01-01T10:31:02-03:00]";
  bool xml = false;
  edoc::GravaRetornoNFe(*conn, r,
                        {[&xml](const TRetornoManager&) { xml = true; },
                         [](const std::string&) { ADD_FAILURE(); },
                         {},
                         [](const TRetornoManager&) { ADD_FAILURE(); },
                         {}});
  EXPECT_TRUE(xml);
  EXPECT_EQ(Texto("SELECT SITUACAO || ' ' || NUMERO_PROTOCOLO || ' ' || TO_CHAR(DATA_AUTORIZACAO, "
                  "'DD/MM/YYYY HH24:MI:SS') FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I",
                  Variant(id)),
            "A 135270000000777 01/01/2027 10:31:02");
  // The server's exception: nothing was sent, the note stays in typing with the answer told.
  servidor.Roteiriza(Texto("SELECT CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = "
                           ":I",
                           Variant(outra)),
                     {edoc::ServidorEdocLocal::Desfecho::Excecao, 0});
  try {
    edoc::EnviaNFe(*conn, cliente, outra, {});
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Falha na assinatura"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Texto(situacao, Variant(outra)), "D");
}

// The server's protocol is the note's state, the year of its answer and a sequence: an MS note
// authorised this year gets 150YY... and an SP one 135YY..., each its own. The MS key sent again
// while its note waits in process is answered as a duplicate with its first protocol: the note
// is authorised, with that protocol.
TEST_F(NfeFaturada, AKeySentAgainIsADuplicateOfItsFirstProtocol) {
  conn->ExecSQL(
      "UPDATE KAPRO_NFE.PARAMETROS SET XML_HOST = '127.0.0.1', XML_PORTA = :P, "
      "EDOC_DELIMITADOR = '|' WHERE CODIGO_EMPRESA = 97",
      {Variant(servidor.Porta())});
  edoc::ClienteEdoc cliente97;
  cliente97.Configura(edoc::ConfiguracaoServidorEmpresa(*conn, 97));
  const std::string protocolo =
      "SELECT NUMERO_PROTOCOLO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I";
  conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D', NUMERO_PROTOCOLO = NULL WHERE "
      "ID_NOTA_FISCAL = 9790");
  const edoc::EnvioNFe primeiro = edoc::EnviaNFe(*conn, cliente97, 9790, {});
  ASSERT_EQ(primeiro.situacao, "A") << primeiro.resposta;
  const std::string ano = edoc::local::Agora("%y");
  const std::string ms = Texto(protocolo, Variant(9790));
  EXPECT_EQ(ms.size(), 15u);
  EXPECT_EQ(ms.substr(0, 5), "150" + ano) << ms;
  // The demo's note 4202 is dated long ago: issued yesterday, with its key from that day.
  conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET DATA_EMISSAO = TRUNC(SYSDATE) - 1 + 0.35 WHERE "
      "ID_NOTA_FISCAL = 4202");
  conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = KAPRO_MAT.CHAVE_ACESSO_NFE(4202, 'S') "
      "WHERE ID_NOTA_FISCAL = 4202");
  ASSERT_EQ(edoc::EnviaNFe(*conn, cliente, 4202, {}).situacao, "A");
  const std::string sp = Texto(protocolo, Variant(4202));
  EXPECT_EQ(sp.substr(0, 5), "135" + ano) << sp;
  EXPECT_NE(sp.substr(5), ms.substr(5));

  conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 9790");
  const edoc::EnvioNFe segundo = edoc::EnviaNFe(*conn, cliente97, 9790, {});
  EXPECT_EQ(segundo.chave, primeiro.chave);
  // The duplicate names the first protocol: the note is authorised, as the key's row says.
  EXPECT_EQ(segundo.resposta, "100 Autorizado o uso da NF-e");
  EXPECT_EQ(segundo.situacao, "A");
  EXPECT_EQ(Texto(protocolo, Variant(9790)), ms);
  EXPECT_EQ(servidor.Situacao(primeiro.chave), "AUTORIZADA");
}

// The event's schema takes a justification of 15 to 255 characters, none blank at either end:
// the server refuses 14 (215, the note stays authorised), 256 and blanks, and takes 15 ("ç" one
// character, two bytes).
TEST_F(NfeFaturada, TheServerRefusesACancellationJustificationOutsideItsLength) {
  const std::vector<std::pair<Variant, int64_t>> notas = Fatura(3401);
  ASSERT_EQ(notas.size(), 1u);
  const edoc::EnvioNFe envio = edoc::EnviaNFe(*conn, cliente, notas[0].second, {});
  ASSERT_EQ(envio.situacao, "A") << envio.resposta;
  const auto cancela = [&](const std::string& justificativa) {
    return cliente.Post("/ManagerAPIWeb/nfe/cancela",
                        {{"ChaveNota", envio.chave}, {"Justificativa", justificativa}});
  };
  const std::string recusa =
      "OK|215|Rejeição: Falha no Schema XML do evento (xJust: de 15 a 255 caracteres)";
  EXPECT_EQ(cancela("Erro digitação"), recusa);  // 14 characters
  EXPECT_EQ(cancela(std::string(256, 'x')), recusa);
  EXPECT_EQ(cancela(std::string(20, ' ')), recusa);
  EXPECT_EQ(cancela(" Erro de digitação"), recusa);
  EXPECT_EQ(servidor.Situacao(envio.chave), "AUTORIZADA");
  EXPECT_EQ(cancela("Erro na digitaç"), "OK|135|Cancelamento homologado");  // 15
  EXPECT_EQ(servidor.Situacao(envio.chave), "CANCELADA");
}

// A customer not linked to an entity is billed and addressed as the entity of its CPF that is
// its own: customer 3602 (MG) shares CPF 52998224725 with entities 4202 (Valinhos, SP), 7150,
// 7403 (SP) and 9794, and its own 93602 (Pouso Alegre, MG). Its invoice of load list 3601,
// 82.40 kg of product 5101 at 52.90 = 4,358.96, goes to MG: CFOP 6101 at 12 %, ICMS 523.08,
// and the NF-e's recipient is 93602 in MG, idDest 2, authorised. Its own entity is the one of
// the customer's code, else the one in its state; a recipient in another state, or without
// one, makes billing refuse, naming the states.
struct RecipienteDoCpf {
  const char* Nome;
  const char* Ajuste;  // on top of the shared CPF
  const char* Recusa;  // billing's refusal, or empty
};

void PrintTo(const RecipienteDoCpf& r, std::ostream* os) {
  *os << r.Nome;
}

class EntidadeDoCpf : public NfeFaturada, public ::testing::WithParamInterface<RecipienteDoCpf> {};

TEST_P(EntidadeDoCpf, BillingAndTheNoteTakeTheCustomersOwnEntity) {
  const RecipienteDoCpf& r = GetParam();
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET CGC = '529.982.247-25', ID_ENTIDADE = NULL WHERE "
      "CODIGO_CLIENTE = 3602");
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET CPF_CNPJ = '52998224725' WHERE ID_ENTIDADE = 93602");
  if (*r.Ajuste) conn->ExecSQL(r.Ajuste);
  std::string erro;
  std::vector<std::pair<Variant, int64_t>> notas;
  try {
    notas = Fatura(3601);
  } catch (const std::exception& e) {
    erro = e.what();
  }
  if (*r.Recusa) {
    EXPECT_NE(erro.find(r.Recusa), std::string::npos) << erro;
    // Nothing of the load list billed.
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R",
                     Variant(3601)),
              0);
    return;
  }
  ASSERT_EQ(erro, "");
  const Variant nota = conn->SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 3601 "
      "AND CODIGO_CLIENTE = 3602");
  for (const auto& [coluna, valor] :
       {std::pair<const char*, double>{"CODIGO_NATUREZA_OPERACAO", 6101},
        {"ALIQUOTA_ICMS", 12},
        {"VALOR_TOTAL", 4358.96}})
    EXPECT_EQ(Numero(std::string("SELECT ") + coluna +
                         " FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA = :N",
                     nota),
              valor)
        << coluna;
  EXPECT_EQ(
      Numero("SELECT VALOR_ICMS FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N", nota),
      523.08);
  const int64_t id = static_cast<int64_t>(Numero(
      "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N", nota));
  EXPECT_EQ(Texto("SELECT ID_ENTIDADE_DEST FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I",
                  Variant(id)),
            "93602");
  const std::string xml = Xml(id);
  for (const char* trecho : {"<idDest>2</idDest>", "<CFOP>6101</CFOP>", "<CPF>52998224725</CPF>",
                             "<xLgr>RUA COMENDADOR JOSE GARCIA</xLgr>", "<cMun>3152501</cMun>",
                             "<UF>MG</UF>", "<pICMS>12.00</pICMS><vICMS>523.08</vICMS>"})
    EXPECT_TRUE(Contem(xml, trecho)) << trecho;
  const edoc::EnvioNFe envio = edoc::EnviaNFe(*conn, cliente, id, {});
  EXPECT_EQ(envio.situacao, "A") << envio.resposta;
}

INSTANTIATE_TEST_SUITE_P(
    Clientes, EntidadeDoCpf,
    ::testing::Values(
        RecipienteDoCpf{"PeloCodigoDoCliente", "", ""},
        RecipienteDoCpf{"PeloEstadoDoCliente",
                        "UPDATE KAPRO_VEN.ENTIDADE SET CODIGO_ENTIDADE = NULL WHERE ID_ENTIDADE = "
                        "93602",
                        ""},
        RecipienteDoCpf{"Ligado",
                        "UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = 93602 WHERE CODIGO_CLIENTE = "
                        "3602",
                        ""},
        RecipienteDoCpf{
            "SoEmOutroEstado",
            "UPDATE KAPRO_VEN.ENTIDADE SET CPF_CNPJ = '88999000000198' WHERE ID_ENTIDADE = 93602",
            "O cliente 3602 - CASA DE CARNES SERRA AZUL está no estado MG, mas o destinatário da "
            "sua NF-e, a entidade 4202 - JOSE CARLOS PEREIRA, está no estado SP. Ligue o cliente "
            "à sua entidade ou corrija o estado antes de faturar."},
        // Its own entity, of the customer's code, before the lowest id, but without a state.
        RecipienteDoCpf{
            "ProprioSemEstado", "UPDATE KAPRO_VEN.ENTIDADE SET UF = NULL WHERE ID_ENTIDADE = 93602",
            "O cliente 3602 - CASA DE CARNES SERRA AZUL está no estado MG, mas o destinatário da "
            "sua NF-e, a entidade 93602 - CASA DE CARNES SERRA AZUL, não tem estado."}),
    [](const ::testing::TestParamInfo<RecipienteDoCpf>& i) { return std::string(i.param.Nome); });

}  // namespace
}  // namespace kapro::teste
