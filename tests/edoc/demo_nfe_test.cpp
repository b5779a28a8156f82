// Every NF-e the demo stores, in whatever situation (typing, in process, authorised, denied,
// cancelled, in contingency), is one the authority would accept: it builds, passes the official
// schema and the local server's rules. Inbound notes another issuer keyed (a producer's, a
// supplier's) are theirs to build and stay out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "edoc/envio_nfe.h"
#include "edoc/esquema_nfe.h"
#include "edoc/servidor_edoc_local.h"
#include "tests/edoc/demo_nfe.h"

namespace kapro::teste {
namespace {

using DemoNotas = DemoNFe;

TEST_F(DemoNotas, EveryStoredNoteBuildsAndPassesTheSchemaAndTheAuthoritysRules) {
  auto q = conn->Prepare(
      "SELECT N.ID_NOTA_FISCAL, N.SITUACAO FROM KAPRO_NFE.NOTA_FISCAL N LEFT JOIN "
      "KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA WHERE UPPER(N.ESPECIE) = "
      "'NFE' AND NOT (N.TIPO_DOCUMENTO = 0 AND SUBSTR(N.CHAVE_ACESSO, 7, 14) <> "
      "KAPRO.SO_NUMERO(E.CGC)) ORDER BY N.ID_NOTA_FISCAL");
  q->Execute();
  std::vector<std::pair<int64_t, std::string>> notas;
  while (q->Next()) notas.emplace_back(q->Value(0).AsInteger(), q->Value(1).AsString());
  q->Close();
  std::set<std::string> situacoes;
  std::vector<std::string> falhas;
  for (const auto& [id, situacao] : notas) {
    situacoes.insert(situacao);
    std::string xml, falha;
    try {
      xml = Xml(id);
      falha = edoc::ValidaEsquemaNFe(xml);
      std::string cStat;
      // A note in typing is sent now; one answered was received when it was issued, and so are
      // the typing notes 4201 and 4202, the fixed documents the golden files pin.
      const bool agora = situacao == "D" && id != 4201 && id != 4202;
      const size_t dh = xml.find("<dhEmi>");
      const std::string recebimento = agora || dh == std::string::npos
                                          ? edoc::local::Agora("%Y-%m-%dT%H:%M:%S")
                                          : xml.substr(dh + 7, 19);
      if (falha.empty()) falha = edoc::local::RegrasNFe(xml, cStat, recebimento);
      if (!falha.empty() && !cStat.empty()) falha = cStat + " " + falha;
    } catch (const std::exception& e) {
      falha = e.what();
    }
    if (!falha.empty()) falhas.push_back(std::to_string(id) + " (" + situacao + "): " + falha);
  }
  EXPECT_EQ(falhas, std::vector<std::string>{});
  for (const char* s : {"D", "P", "A", "G", "C"}) EXPECT_TRUE(situacoes.contains(s)) << s;
}

// The load list's plate as the plate mask keeps it ("FRG 9D71") goes out as the layout's
// "FRG9D71".
TEST_F(DemoNotas, APlateTypedInTheMaskGoesWithoutItsSpace) {
  ASSERT_EQ(conn->SelectValue(
                    "SELECT PLACA_VEICULO FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 9760")
                .AsString(),
            "FRG 9D71");
  const std::string xml = Xml(9761);
  EXPECT_NE(xml.find("<placa>FRG9D71</placa><UF>SP</UF>"), std::string::npos);
  EXPECT_NE(xml.find("<reboque><placa>REB6A12</placa>"), std::string::npos);
}

// Every demo note of its own issue the authority answered holds its protocol (1, its state, two
// digits of a year, ten of a sequence) and the whole authorised document: the note inside the
// schema with its protocol, the authorisation's code for an authorised or cancelled note and
// the denial's for a denied one.
TEST_F(DemoNotas, EveryAnsweredNoteHoldsItsProtocolAndWholeDocument) {
  auto q = conn->Prepare(
      "SELECT N.ID_NOTA_FISCAL, N.SITUACAO, N.CHAVE_ACESSO, N.NUMERO_PROTOCOLO, N.ARQUIVO_NFE "
      "FROM KAPRO_NFE.NOTA_FISCAL N LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
      "N.CODIGO_EMPRESA WHERE UPPER(N.ESPECIE) = 'NFE' AND N.SITUACAO IN ('A', 'C', 'G') AND "
      "NOT (N.TIPO_DOCUMENTO = 0 AND SUBSTR(N.CHAVE_ACESSO, 7, 14) <> KAPRO.SO_NUMERO(E.CGC)) "
      "ORDER BY N.ID_NOTA_FISCAL");
  q->Execute();
  int notas = 0;
  while (q->Next()) {
    ++notas;
    const auto texto = [&q](int c) {
      return q->Value(c).IsNullOrEmpty() ? std::string() : q->Value(c).AsString();
    };
    const std::string id = texto(0), situacao = texto(1), chave = texto(2), protocolo = texto(3),
                      proc = texto(4);
    SCOPED_TRACE(id);
    ASSERT_EQ(protocolo.size(), 15u) << protocolo;
    EXPECT_EQ(protocolo.substr(0, 3), "1" + chave.substr(0, 2));
    EXPECT_TRUE(proc.starts_with(
        "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe "))
        << proc.substr(0, 80);
    const size_t fim = proc.find("</NFe>");
    ASSERT_NE(fim, std::string::npos);
    const std::string nfe = proc.substr(proc.find("<NFe "), fim + 6 - proc.find("<NFe "));
    EXPECT_EQ(edoc::ValidaEsquemaNFe(nfe), "");
    EXPECT_NE(nfe.find("Id=\"NFe" + chave + "\""), std::string::npos);
    EXPECT_NE(proc.find("<chNFe>" + chave + "</chNFe>"), std::string::npos);
    EXPECT_NE(proc.find("<nProt>" + protocolo + "</nProt>"), std::string::npos);
    EXPECT_NE(proc.find(situacao == "G" ? "<cStat>302</cStat>" : "<cStat>100</cStat>"),
              std::string::npos);
  }
  EXPECT_GT(notas, 20);
}

// The return of a head of the cattle bought goes out as a return (purpose 4) of the
// settlement's inbound notes and pays nothing; a sale stays a normal note.
TEST_F(DemoNotas, TheCattleReturnGoesOutAsAReturnOfTheSettlementsNotes) {
  const std::string devolucao = Xml(4713);
  EXPECT_NE(devolucao.find("<finNFe>4</finNFe>"), std::string::npos);
  EXPECT_NE(devolucao.find("<NFref><refNFe>35251200052998224725559200000047111104711016</refNFe>"
                           "</NFref><NFref><refNFe>35251211222333000181550010000047121104712012"
                           "</refNFe></NFref>"),
            std::string::npos);
  // A return pays nothing (means 90), whatever its collection species.
  EXPECT_NE(devolucao.find("<pag><detPag><tPag>90</tPag><vPag>0.00</vPag></detPag></pag>"),
            std::string::npos);
  EXPECT_NE(Xml(4202).find("<finNFe>1</finNFe>"), std::string::npos);
}

// An item declares the benefit code its company holds for the item's ICMS situation only while
// the company must declare its benefits.
TEST_F(DemoNotas, AnItemDeclaresItsCompanysBenefitForItsSituation) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA_BENEFICIO_ICMS (CODIGO_EMPRESA, CODIGO_SITUACAO_TRIBUTARIA, "
      "CODIGO_BENEFICIO) VALUES (1, '041', 'SP800041')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA_BENEFICIO_ICMS (CODIGO_EMPRESA, CODIGO_SITUACAO_TRIBUTARIA, "
      "CODIGO_BENEFICIO) VALUES (1, '000', 'SP800000')");
  EXPECT_EQ(Xml(89980).find("<cBenef>"), std::string::npos);
  conn->ExecSQL(
      "UPDATE KAPRO_FIS.EMPRESA SET EXIGE_BENEFICIO_FISCAL_ICMS = 1 WHERE "
      "CODIGO_EMPRESA = 1");
  const std::string xml = Xml(89980);
  EXPECT_NE(xml.find("<NCM>02023000</NCM><cBenef>SP800041</cBenef><CFOP>5501</CFOP>"),
            std::string::npos);
  EXPECT_EQ(edoc::ValidaEsquemaNFe(xml), "");
}

// A stored NF-e of an invoice goes to the invoice's customer: the recipient holds the
// customer's document, and a customer of such an invoice has one.
TEST_F(DemoNotas, ANoteOfAnInvoiceGoesToItsCustomer) {
  auto q = conn->Prepare(
      "SELECT N.ID_NOTA_FISCAL, KAPRO.SO_NUMERO(E.CPF_CNPJ), KAPRO.SO_NUMERO(C.CGC) FROM "
      "KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = "
      "N.ID_NOTA_FISCAL JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE LEFT "
      "JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = N.ID_ENTIDADE_DEST WHERE UPPER(N.ESPECIE) = "
      "'NFE' ORDER BY N.ID_NOTA_FISCAL");
  q->Execute();
  std::vector<std::string> outras;
  while (q->Next()) {
    const std::string destinatario = q->Value(1).IsNullOrEmpty() ? "" : q->Value(1).AsString();
    const std::string cliente = q->Value(2).IsNullOrEmpty() ? "" : q->Value(2).AsString();
    if (cliente.empty() || destinatario != cliente)
      outras.push_back(q->Value(0).AsString() + ": " + destinatario + " / " + cliente);
  }
  EXPECT_EQ(outras, std::vector<std::string>{});
}

// A batch whose second note the build refuses (its recipient has no street) sends nothing: both
// notes stay in typing and the refusal names what is missing.
TEST_F(DemoNotas, ANoteTheBuildRefusesLeavesTheBatchAsItWas) {
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ENDERECO = NULL WHERE ID_ENTIDADE = 4201");
  edoc::ClienteEdoc cliente;
  cliente.Configura(edoc::ConfiguracaoServidorEmpresa(*conn, 1));
  try {
    edoc::EnviaLoteNFe(*conn, cliente, {4202, 4201}, {}, {});
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("logradouro"), std::string::npos) << e.what();
  }
  for (const int64_t id : {4202, 4201})
    EXPECT_EQ(conn->SelectValue("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                                "ID_NOTA_FISCAL = :I",
                                {Variant(id)})
                  .AsString(),
              "D")
        << id;
  for (const auto& pedido : servidor.Pedidos())
    EXPECT_EQ(pedido.Caminho.find("nfe/envia"), std::string::npos) << pedido.Caminho;
}

}  // namespace
}  // namespace kapro::teste
