// The one counter of outgoing invoice numbers over the demo, and the unique keys that keep a
// number or a document from being stored twice.
#include <gtest/gtest.h>

#include "database/routines/routines.h"
#include "tests/database/database_fixture.h"

namespace kapro::database {
namespace {

using Numeracao = testing::DatabaseTest;

std::vector<std::string> Numeros(db::Connection& conn, int romaneio) {
  std::vector<std::string> numeros;
  auto q = conn.Prepare(
      "SELECT NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R "
      "ORDER BY TO_NUMBER(NOTA_SAIDA)");
  q->SetParam("R", Variant(romaneio));
  q->Execute();
  while (q->Next()) numeros.push_back(q->AsString(0));
  return numeros;
}

std::string Fatura(db::Connection& conn, int romaneio) {
  conn.ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:R); END;", {Variant(romaneio)});
  std::string texto;
  for (const std::string& n : Numeros(conn, romaneio)) texto += (texto.empty() ? "" : ",") + n;
  return texto;
}

std::string Manual(db::Connection& conn) {
  return conn.SelectValue("SELECT KAPRO_MAT.GERAR_NUMERO_NFE(1, 'NS') FROM DUAL").AsString();
}

// Series 1 of company 1 holds up to 98013 on the demo. Billing and the manual numbering draw
// from one counter, which starts past that.
TEST_F(Numeracao, BillingAndAManualNumberShareOneCounterOnTheDemo) {
  auto conn = Open();
  EXPECT_EQ(Fatura(*conn, 3402), "98014,98015");
  EXPECT_EQ(Manual(*conn), "98016");
  EXPECT_EQ(Fatura(*conn, 3403), "98017");
  // Undoing the last billing gives back only the number at the counter's top: 98016, given to
  // a manual invoice not stored yet, is never given again.
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(3403); END;");
  EXPECT_EQ(Manual(*conn), "98017");
  EXPECT_EQ(Fatura(*conn, 3403), "98018");
  // A billing that fails gives its number back: the series has no gap.
  conn->StartTransaction();
  EXPECT_EQ(Manual(*conn), "98019");
  conn->Rollback();
  EXPECT_EQ(Manual(*conn), "98019");
  // A suggestion draws nothing.
  EXPECT_EQ(conn->SelectValue("SELECT KAPRO_MAT.PROXIMO_NUMERO_NFE(1, 'NS') FROM DUAL").AsString(),
            "98020");
  EXPECT_EQ(Manual(*conn), "98020");
}

TEST_F(Numeracao, EachUniqueKeyRefusesAForcedDuplicateWithTheSystemsText) {
  auto conn = Open();
  struct Caso {
    const char* chave;
    const char* original;
    const char* repetida;
  };
  const Caso casos[] = {
      {"KAPRO_MAT.UX_NOTA_SAIDA_NUMERO",
       "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, SERIE, "
       "NOTA_SAIDA) VALUES (72001, 1, 'T72', '72001')",
       "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, SERIE, "
       "NOTA_SAIDA) VALUES (72002, 1, 'T72', '72001')"},
      {"KAPRO_NFE.UX_NOTA_FISCAL_NUMERO",
       "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SERIE, MODELO_NF, "
       "NUMERO_DOCUMENTO, EMITENTE) VALUES (72001, 1, 'T72', '55', 72001, 0)",
       "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SERIE, MODELO_NF, "
       "NUMERO_DOCUMENTO, EMITENTE) VALUES (72002, 1, 'T72', '55', 72001, 0)"},
      {"KAPRO_MAT.UX_NOTA_ENTRADA_CHAVE",
       "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
       "CHAVE_ACESSO_NFE) VALUES (72001, 1, '35991211222333000181550010000720011000720010')",
       "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
       "CHAVE_ACESSO_NFE) VALUES (72002, 1, '35991211222333000181550010000720011000720010')"},
  };
  for (const Caso& c : casos) {
    conn->ExecSQL(c.original);
    try {
      conn->ExecSQL(c.repetida);
      ADD_FAILURE() << c.chave << " stored a repeat";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(db::UniqueKey(e), c.chave);
      const std::string texto = routines::TextoChaveUnica(c.chave);
      EXPECT_FALSE(texto.empty()) << c.chave;
      // As the error form shows it.
      EXPECT_EQ(conn->SelectValue("SELECT KAPRO.PKG_ERRO.MENSAGEM_ERRO(:M) FROM DUAL",
                                  {Variant(std::string(e.what()))})
                    .AsString(),
                texto);
    }
  }
  EXPECT_EQ(routines::MensagemErro(db::UniqueKeyMessage("KAPRO_MAT.UX_NOTA_SAIDA_NUMERO")),
            "Já existe uma Nota Fiscal de Saída com este número nesta série da empresa. A nota "
            "não foi gravada.");
  // What the keys leave free: another series, another issuer's NF-e, an entry without a key.
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, SERIE, "
      "NOTA_SAIDA) VALUES (72003, 1, 'T73', '72001')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SERIE, MODELO_NF, "
      "NUMERO_DOCUMENTO, EMITENTE) VALUES (72003, 1, 'T72', '55', 72001, 1)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA) VALUES "
      "(72003, 1)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA) VALUES "
      "(72004, 1)");
}

}  // namespace
}  // namespace kapro::database
