// An invoice whose taxes are computed again carries its NF-e with it: the note still in typing
// is rewritten from the invoice (same id, number, series and key) and declares the new values;
// once the note was sent the recomputation is refused and nothing changes.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "edoc/envio_nfe.h"
#include "tests/edoc/demo_nfe.h"

namespace kapro::teste {
namespace {

// Bills a demo load list and checks what a second tax computation does to the invoice and its
// NF-e. SetUp leaves the invoice's sequence and the NF-e's id in the fixture, and the tests reach
// both documents through those two values. Tributa changes the invoice's charges and runs the tax
// procedure, while Linhas and Estado turn database rows into text that can be compared as a whole.
// The tests differ in the situation the NF-e has when Tributa runs: in typing, already sent, or
// rejected.
class NfeRecalculo : public DemoNFe {
 protected:
  void SetUp() override {
    DemoNFe::SetUp();
    // A skip raised in the base SetUp only leaves that function, so without this check the
    // statements below would still run.
    if (IsSkipped()) return;
    cliente.Configura(edoc::ConfiguracaoServidorEmpresa(*conn, 1));
    // Load list 75001's CST 00 note: 100 kg at 52.90 (5,290.00) and 4 boxes at 38.50 (154.00,
    // IPI 10 %), ICMS 18 %, to a taxpayer.
    conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(75001, :D); END;",
                  {Variant(conn->SysDate())});
    // Kept as a Variant because it goes straight back as the bind of the later queries. The
    // category narrows the search to one order's note within the load list.
    nota = conn->SelectValue(
        "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 75001 "
        "AND SEQUENCIAL_CATEGORIA_PEDIDO = 75100");
    id = conn->SelectValue(
                 "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N",
                 {nota})
             .AsInteger();
  }

  // The charges are stored before the procedure runs, since it shares them among the items: 10.01
  // x 5,290 / 5,444 = 9.73 for the first and 0.28 for the second.
  void Tributa() {
    conn->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET VALOR_SEGURO = 10.01, DESPESAS_ACESSORIAS = "
        "5.05 WHERE SEQUENCIAL_NOTA_SAIDA = :N",
        {nota});
    conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(:N); END;", {nota});
  }
  // The rows the invoice and its NF-e keep, in one text.
  std::string Linhas(const std::string& sql) {
    // Only parameter 0 is bound, so every query passed here needs a single :N, even one that has
    // no other use for the invoice.
    auto q = conn->Prepare(sql);
    q->SetParam(0, nota);
    q->Execute();
    std::string t;
    while (q->Next()) {
      // Each column ends in "|" and each row in a line break, with "-" for null or empty, so a
      // count of one reads "1|\n" and a value that disappears still changes the text.
      for (int c = 0; c < q->ColumnCount(); ++c)
        t += (q->Value(c).IsNullOrEmpty() ? std::string("-") : q->Value(c).AsString()) + "|";
      t += "\n";
    }
    return t;
  }
  // Covers the invoice, its items and the NF-e with its items. ID_ITEM_NOTA is included so that
  // items written again under new ids would show even with equal values. The LEFT JOIN keeps the
  // NF-e's row when it has no items, and the ORDER BY clauses keep the text stable.
  std::string Estado() {
    return Linhas(
               "SELECT NOTA_SAIDA, VALOR_TOTAL, VALOR_ICMS, VALOR_IPI, CHAVE_ACESSO_NFE FROM "
               "KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N") +
           Linhas(
               "SELECT SEQUENCIAL_ITEM_SAIDA, VALOR_SEGURO, VALOR_OUTRAS_DESPESAS, "
               "BASE_CALCULO_ICMS, VALOR_ICMS, VALOR_IPI FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
               "SEQUENCIAL_NOTA_SAIDA = :N ORDER BY 1") +
           Linhas(
               "SELECT N.SITUACAO, N.VALOR_TOTAL, N.CHAVE_ACESSO, I.ID_ITEM_NOTA, I.VALOR_SEGURO, "
               "I.VALOR_OUTRAS_DESPESAS, I.BASE_CALCULO_ICMS, I.VALOR_ICMS FROM "
               "KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = "
               "N.ID_NOTA_FISCAL LEFT JOIN KAPRO_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = "
               "N.ID_NOTA_FISCAL WHERE S.SEQUENCIAL_NOTA_SAIDA = :N ORDER BY I.NUMERO_ITEM");
  }

  edoc::ClienteEdoc cliente;
  Variant nota;
  int64_t id = 0;
};

// Insurance 10.01 and expenses 5.05 shared by value: 9.73 and 4.91 to the 5,290.00 (ICMS base
// 5,304.64, ICMS 954.84, no IPI), 0.28 and 0.14 to the 154.00 (154.42: ICMS 27.80, IPI 15.44).
// The note: 5,444.00 + 10.01 + 5.05 + 15.44 = 5,474.50, the same NF-e and key.
TEST_F(NfeRecalculo, TheNoteInTypingDeclaresTheTaxesComputedAgain) {
  // Read before the taxes are computed again, because it is the reference for the stored key, the
  // XML's Id and the key that is sent.
  const std::string chave = conn->SelectValue(
                                    "SELECT CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL "
                                    "WHERE ID_NOTA_FISCAL = :I",
                                    {Variant(id)})
                                .AsString();
  ASSERT_EQ(chave.size(), 44u);
  Tributa();
  EXPECT_EQ(conn->SelectValue(
                    "SELECT ID_NOTA_FISCAL || '|' || NUMERO_DOCUMENTO || '|' || SERIE || '|' || "
                    "CHAVE_ACESSO || '|' || SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                    "SEQUENCIAL_NOTA = :N",
                    {nota})
                .AsString(),
            std::to_string(id) + "|98014|1|" + chave + "|D");
  // The query above reads a single value, so the count is what shows that no second NF-e was
  // created for the invoice.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE SEQUENCIAL_NOTA = :N"),
            "1|\n");
  const std::string xml = Xml(id);
  ASSERT_EQ(edoc::ValidaEsquemaNFe(xml), "");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  const pugi::xml_node inf = doc.child("NFe").child("infNFe");
  EXPECT_EQ(std::string(inf.attribute("Id").value()), "NFe" + chave);
  // The totals are sums of the rounded items: vBC 5,304.64 + 154.42 = 5,459.06 and vICMS 954.84 +
  // 27.80 = 982.64.
  const std::pair<const char*, const char*> totais[] = {
      {"vBC", "5459.06"},   {"vICMS", "982.64"}, {"vBCST", "0.00"},   {"vST", "0.00"},
      {"vProd", "5444.00"}, {"vFrete", "0.00"},  {"vSeg", "10.01"},   {"vDesc", "0.00"},
      {"vIPI", "15.44"},    {"vPIS", "0.00"},    {"vCOFINS", "0.00"}, {"vOutro", "5.05"},
      {"vNF", "5474.50"}};
  const pugi::xml_node tot = inf.child("total").child("ICMSTot");
  for (const auto& [campo, valor] : totais)
    EXPECT_EQ(std::string(tot.child_value(campo)), valor) << campo;
  // The invoice's columns say the same.
  for (const auto& [coluna, campo] : {std::pair{"VALOR_TOTAL", "vNF"},
                                      {"VALOR_ICMS", "vICMS"},
                                      {"VALOR_IPI", "vIPI"},
                                      {"VALOR_SEGURO", "vSeg"},
                                      {"DESPESAS_ACESSORIAS", "vOutro"},
                                      {"TOTAL_PRODUTOS", "vProd"}})
    EXPECT_NEAR(conn->SelectValue(std::string("SELECT ") + coluna +
                                      " FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N",
                                  {nota})
                    .AsFloat(),
                tot.child(campo).text().as_double(), 0.001)
        << coluna;
  // Each item its shares, base and taxes.
  const std::vector<std::vector<std::string>> itens{
      {"<vSeg>9.73</vSeg>", "<vOutro>4.91</vOutro>", "<vBC>5304.64</vBC>", "<vICMS>954.84</vICMS>"},
      {"<vSeg>0.28</vSeg>", "<vOutro>0.14</vOutro>", "<vBC>154.42</vBC>", "<vICMS>27.80</vICMS>",
       "<vBC>154.42</vBC><pIPI>10.00</pIPI><vIPI>15.44</vIPI>"}};
  int n = 0;
  for (pugi::xml_node det = inf.child("det"); det; det = det.next_sibling("det"), ++n) {
    // Stops before itens[n] is read past its two entries; the check after the loop catches the
    // opposite case, too few items.
    ASSERT_LT(n, 2);
    std::ostringstream texto;
    // Raw format puts no breaks or indentation between elements, which the fragment joining vBC,
    // pIPI and vIPI needs. That fragment ties 154.42 to the IPI, as the ICMS base has the same
    // value.
    det.print(texto, "", pugi::format_raw);
    for (const std::string& trecho : itens[n])
      EXPECT_NE(texto.str().find(trecho), std::string::npos) << n << " " << trecho;
  }
  EXPECT_EQ(n, 2);
  std::string cStat;
  EXPECT_EQ(edoc::local::RegrasNFe(xml, cStat, edoc::local::Agora("%Y-%m-%dT%H:%M:%S")), "")
      << cStat;
  // Sending comes last because it takes the note out of typing, where the recomputation is
  // accepted.
  const edoc::EnvioNFe envio = edoc::EnviaNFe(*conn, cliente, id, {});
  EXPECT_EQ(envio.situacao, "A") << envio.resposta;
  EXPECT_EQ(envio.chave, chave);
}

// A note the server answered, or one on its way there, keeps the invoice as it was sent.
TEST_F(NfeRecalculo, ANoteSentRefusesTheRecomputationAndNothingChanges) {
  ASSERT_EQ(edoc::EnviaNFe(*conn, cliente, id, {}).situacao, "A");
  // Only "A" comes from a real sending; the loop writes each situation straight into the table.
  for (const char* situacao : {"A", "P", "G", "C"}) {
    SCOPED_TRACE(situacao);
    conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S WHERE ID_NOTA_FISCAL = :I",
                  {Variant(situacao), Variant(id)});
    // Taken after the UPDATE, since the text includes SITUACAO and would otherwise differ because
    // of the test itself.
    const std::string antes = Estado();
    const std::string descricao =
        conn->SelectValue("SELECT KAPRO_NFE.DESCRICAO_SITUACAO(:S) FROM DUAL", {Variant(situacao)})
            .AsString();
    try {
      Tributa();
      // Records the failure without leaving the test, so the state is still compared and the
      // remaining situations still run.
      ADD_FAILURE() << "recomputed";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(
                    "A Nota Fiscal 98014 não pode mais ser alterada: sua NF-e já foi enviada "
                    "(situação " +
                    descricao + ")."),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(Estado(), antes);
  }
}

// A rejected note is typed again: back in "D" without the text sent, with the new values.
TEST_F(NfeRecalculo, ARejectedNoteIsWrittenAgainInTyping) {
  // The text is filled in so that the "-" expected below proves it was cleared, not that it was
  // never there.
  conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'R', ARQUIVO_TX2 = 'enviado' WHERE "
      "ID_NOTA_FISCAL = :I",
      {Variant(id)});
  Tributa();
  // Both sides pass through Linhas, so numbers are formatted alike. The condition on :N in the
  // DUAL query is there to take the bind, and 10.01 is the items' 9.73 + 0.28.
  EXPECT_EQ(Linhas("SELECT N.SITUACAO, NVL(N.ARQUIVO_TX2, '-'), N.VALOR_TOTAL, (SELECT "
                   "SUM(I.VALOR_SEGURO) FROM KAPRO_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = "
                   "N.ID_NOTA_FISCAL) FROM KAPRO_NFE.NOTA_FISCAL N WHERE N.SEQUENCIAL_NOTA = :N"),
            Linhas("SELECT 'D', '-', 5474.5, 10.01 FROM DUAL WHERE :N IS NOT NULL"));
}

}  // namespace
}  // namespace kapro::teste
