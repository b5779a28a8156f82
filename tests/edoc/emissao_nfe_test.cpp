// The NF-e of invoices the system bills, end to end on the full demo: billing's routine bills
// the load lists, the server-mode manager builds each note's TX2 and sends it to the local
// e-document server, which turns it into the NF-e 4.00 XML, validates it against the official
// schema and authorises it; a note the schema refuses comes back rejected with the schema's
// element and reason.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/chave_acesso.h"
#include "edoc/U_eDoc.h"
#include "edoc/esquema_nfe.h"
#include "edoc/nfe_xml.h"
#include "edoc/tx2_nfe.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/modal.h"
#include "tests/database/create_test_database.h"
#include "tests/edoc/base_edoc.h"
#include "tests/edoc/demo_nfe.h"

namespace kapro::teste {
namespace {

// The full demo, company 1 pointed at a local server that checks the schema and the rules.
class EmissaoNFe : public DemoNFe {
 protected:
  // Bills the load list through billing's routine; the ids of the NF-e it made.
  std::vector<int> Fatura(int romaneio) {
    conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:R, :D); END;",
                  {Variant(romaneio), Variant(conn->SysDate())});
    std::vector<int> ids;
    auto q = conn->Prepare(
        "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R AND "
        "ORIGEM = 'A' AND ID_NOTA_FISCAL IS NOT NULL ORDER BY ID_NOTA_FISCAL");
    q->SetParam("R", Variant(romaneio));
    q->Execute();
    while (q->Next()) ids.push_back(q->AsInteger(0));
    return ids;
  }
  std::string Texto(const std::string& sql, const Variant& id) {
    const Variant v = conn->SelectValue(sql, {id});
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
  }
  // The schema's verdict on the note's TX2 as the manager builds it.
  std::string Esquema(int id) { return edoc::ValidaEsquemaNFe(Xml(id)); }
  // Sends the load lists' notes from the server-mode manager.
  void Envia(const std::vector<int>& romaneios) {
    LimpaClausulaIn(*conn, 14);
    for (int r : romaneios) InsereClausulaIn(*conn, 14, Variant(r));
    TF_eDoc tela(*conn);
    ASSERT_TRUE(tela.PreparaRomaneio());
    data::Query& q = tela.Q_Romaneio;
    for (q.First(); !q.Eof(); q.Next()) {
      q.Edit();
      q.FieldByName("SEL").SetValue(Variant(1));
      q.Post();
    }
    tela.gerenciaEnvioNFe(tela.selecionarNFe());
    for (const auto& l : tela.Log()) log += l.Texto + "\n";
  }

  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::string log;
};

bool Contem(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

// Load list 75001: one order per ICMS situation of its category, each 100 kg of picanha at
// 52.90 (5,290.00) and 4 boxes at 38.50 (154.00) taxed by IPI at 10% (15.40): 5,459.40 in two
// installments of 2,729.70 by carrier 3401 in vehicle KAP7A51.
TEST_F(EmissaoNFe, BilledNotesValidateAndAreAuthorised) {
  const std::vector<int> notas = Fatura(75001);
  ASSERT_EQ(notas.size(), 6u);
  // The CST 00 note refers to the CST 40 one, listed among its documents by the clerk.
  const auto invoice = [&](int categoria) {
    return conn->SelectValue(
        "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 75001 "
        "AND SEQUENCIAL_CATEGORIA_PEDIDO = :C",
        {Variant(categoria)});
  };
  const Variant nota00 = invoice(75100), nota40 = invoice(75140);
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS (ID_NOTA_SAIDA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_SAIDA, "
      "ID_NOTA_FISCAL_REFERENCIADA) SELECT 75001, :N, ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA "
      "WHERE SEQUENCIAL_NOTA_SAIDA = :R",
      {nota00, nota40});
  const std::string chave40 = Texto(
      "SELECT CHAVE_ACESSO_NFE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N", nota40);
  for (int id : notas) EXPECT_EQ(Esquema(id), "") << "nota " << id;
  Envia({75001});
  struct Caso {
    const char* grupo;
    std::vector<std::string> trechos;
  };
  // The ICMS of each: 00 (with its reference) at 18% on 5,290.00 = 952.20 and on 154.00
  // = 27.72 (979.92 in all); 20 at 12% on bases less 33.33% (5,290.00 -> 3,526.84: 423.22;
  // 154.00 -> 102.67: 12.32; 435.54 in all); 90 at 7% (370.30 + 10.78 =
  // 381.08); 10 with its ST at a 35% margin and the internal 18% ((5,290.00 x 1.35 = 7,141.50) x
  // 18% - 952.20 = 333.27; (154.00 + IPI 15.40) x 1.35 = 228.69, x 18% - 27.72 = 13.44), so
  // 5,459.40 + 346.71 = 5,806.11 in two installments; 40 and 60 without tax. The notes without
  // ST come to 5,459.40, 2,729.70 each installment.
  const std::string kSemSt = "<vNF>5459.40</vNF></ICMSTot>", kParcela = "<vDup>2729.70</vDup>";
  const Caso casos[] = {
      {"<ICMS00>",
       {"<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>5290.00</vBC><pICMS>18.00</"
        "pICMS><vICMS>952.20</vICMS></ICMS00>",
        "<vBC>5444.00</vBC><vICMS>979.92</vICMS>",
        "<NFref><refNFe>" + chave40 + "</refNFe></NFref>", kSemSt, kParcela}},
      {"<ICMS10>",
       {"<pMVAST>35.0000</pMVAST><vBCST>7141.50</vBCST><pICMSST>18.00</pICMSST><vICMSST>333.27<",
        "<pMVAST>35.0000</pMVAST><vBCST>228.69</vBCST><pICMSST>18.00</pICMSST><vICMSST>13.44<",
        "<vBCST>7370.19</vBCST><vST>346.71</vST>", "<vNF>5806.11</vNF>", "<vDup>2903.06</vDup>",
        "<vDup>2903.05</vDup>"}},
      {"<ICMS20>",
       {"<vBC>3526.84</vBC><pICMS>12.00</pICMS><vICMS>423.22</vICMS>", "<vICMS>435.54</vICMS>",
        kSemSt, kParcela}},
      {"<ICMS40>", {"<ICMS40><orig>0</orig><CST>40</CST></ICMS40>", kSemSt, kParcela}},
      {"<ICMS60>", {"<ICMS60><orig>0</orig><CST>60</CST></ICMS60>", kSemSt, kParcela}},
      {"<ICMS90>",
       {"<pICMS>7.00</pICMS><vICMS>370.30</vICMS>", "<vICMS>381.08</vICMS>", "<UF>MG</UF>",
        "<idDest>2</idDest>", kSemSt, kParcela}},
  };
  std::vector<std::string> xmls;
  for (int id : notas)
    xmls.push_back(servidor.Xml(
        Texto("SELECT CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I", id)));
  for (const Caso& c : casos) {
    const auto xml = std::find_if(xmls.begin(), xmls.end(),
                                  [&](const std::string& x) { return Contem(x, c.grupo); });
    ASSERT_NE(xml, xmls.end()) << c.grupo;
    for (const std::string& trecho : c.trechos) EXPECT_TRUE(Contem(*xml, trecho)) << trecho;
    // Every note: its products, the boxes' IPI, PIS/COFINS 49, the carrier with its vehicle
    // and seal, the bill in two installments, the technical responsible.
    for (const char* trecho :
         {"<vProd>5444.00</vProd>", "<NCM>02013000</NCM>", "<qCom>100.0000</qCom>",
          "<vProd>154.00</vProd>",
          "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>154.00</vBC><pIPI>10.00</"
          "pIPI><vIPI>15.40</vIPI></IPITrib></IPI>",
          "<vIPI>15.40</vIPI><vIPIDevol>0.00</vIPIDevol>",
          "<PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr>",
          "<modFrete>0</modFrete><transporta><CNPJ>33444555000181</CNPJ>",
          "<veicTransp><placa>KAP7A51</placa><UF>SP</UF></veicTransp>", "<nLacre>L-75001</nLacre>",
          "<dup><nDup>001</nDup>", "<nDup>002</nDup>", "<infRespTec><CNPJ>11222333000181</CNPJ>"})
      EXPECT_TRUE(Contem(*xml, trecho)) << c.grupo << " " << trecho;
  }
  for (int id : notas) {
    const std::string chave =
        Texto("SELECT CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I", id);
    EXPECT_TRUE(ChaveAcessoValida(chave)) << chave;
    EXPECT_EQ(servidor.Situacao(chave), "AUTORIZADA") << id << "\n" << log;
    EXPECT_EQ(Texto("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I", id),
              "A");
  }
}

// A product without its NCM makes items the schema refuses: the server rejects the note with
// the schema's element and reason, the manager shows them and the note goes back to typing.
TEST_F(EmissaoNFe, ANoteOutsideTheSchemaIsRejectedWithTheSchemasMessage) {
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET CLASSIFICACAO_FISCAL = NULL, ID_CLASSIFICACAO_FISCAL = NULL "
      "WHERE CODIGO_PRODUTO = 75002");
  const std::vector<int> notas = Fatura(75001);
  ASSERT_FALSE(notas.empty());
  const std::string falha = Esquema(notas[0]);
  EXPECT_TRUE(Contem(falha, "CFOP") && Contem(falha, "NCM")) << falha;
  Envia({75001});
  EXPECT_TRUE(Contem(log, "Falha no Schema XML da NF-e")) << log;
  EXPECT_TRUE(Contem(log, "Element 'CFOP': This element is not expected. Expected is ( NCM )"))
      << log;
  EXPECT_EQ(Texto("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I", notas[0]),
            "D");
}

// The demo's own load lists 3401 (released for billing here: it has one order) and 3601 (two
// orders), billed as they stand: every note they make is one the schema accepts, and the
// server-mode manager has it authorised by the local server.
TEST_F(EmissaoNFe, TheDemoLoadListsBillIntoNotesTheSchemaAccepts) {
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_LIBERACAO_FATURAMENTO = 'DEMO' "
      "WHERE SEQUENCIAL_ROMANEIO = 3401");
  // Customer 5001's document with its check digits (the demo's does not check).
  conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET CGC = '44555666000181' WHERE CODIGO_CLIENTE = 5001");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET CPF_CNPJ = '44555666000181' WHERE ID_ENTIDADE = 885001");
  std::vector<int> todas;
  for (const auto& [romaneio, quantas] : {std::pair{3401, 1u}, std::pair{3601, 2u}}) {
    SCOPED_TRACE(romaneio);
    const std::vector<int> notas = Fatura(romaneio);
    ASSERT_EQ(notas.size(), quantas);
    for (int id : notas) EXPECT_EQ(Esquema(id), "") << "nota " << id;
    todas.insert(todas.end(), notas.begin(), notas.end());
  }
  Envia({3401, 3601});
  for (int id : todas)
    EXPECT_EQ(Texto("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :I", id),
              "A")
        << id << "\n"
        << log;
}

}  // namespace
}  // namespace kapro::teste
