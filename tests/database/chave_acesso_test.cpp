#include <gtest/gtest.h>

#include <set>

#include "core/chave_acesso.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "tests/database/database_fixture.h"

namespace kapro::database {
namespace {

TEST(ChaveAcesso, CheckDigitByTheModulo11Rule) {
  struct Caso {
    const char* digitos43;
    int digito;
  };
  const Caso casos[] = {
      // The published example: the weighted sum is 644, 644 mod 11 = 6, digit 11 - 6 = 5.
      {"5206043300991100250655012000000780026730161", 5},
      // The demo note 4207: sum 454, remainder 3, digit 8.
      {"3525121122233300018155001000004207110424207", 8},
      // A remainder of 1 gives 0: sum 375 = 34 x 11 + 1.
      {"3525121122233300018155001000004201100004201", 0},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(DigitoChaveAcesso(c.digitos43), c.digito) << c.digitos43;
    EXPECT_TRUE(ChaveAcessoValida(std::string(c.digitos43) + std::to_string(c.digito)));
    EXPECT_FALSE(ChaveAcessoValida(std::string(c.digitos43) + std::to_string((c.digito + 1) % 10)));
  }
  EXPECT_EQ(DigitoChaveAcesso("123"), -1);
  EXPECT_FALSE(ChaveAcessoValida("5206043300991100250655012000000780026730161X"));
}

TEST(ChaveAcesso, BuiltFromItsPartsInTheirWidths) {
  struct Caso {
    PartesChaveAcesso partes;
    const char* chave;
  };
  const Caso casos[] = {
      {{35, "2512", "11.222.333/0001-81", 55, 1, 4207, 1, 10424207},
       "35251211222333000181550010000042071104242078"},
      // EPEC: the emission type changes the key and its digit (sum 460, remainder 9, digit 2).
      {{35, "2512", "11222333000181", 55, 1, 4207, 4, 10424207},
       "35251211222333000181550010000042074104242072"},
      // An issuer with a CPF takes three leading zeros; a CT-e of series 12 (sum 741,
      // remainder 4, digit 7).
      {{41, "2601", "123.456.789-09", 57, 12, 987654321, 1, 1},
       "41260100012345678909570129876543211000000017"},
  };
  for (const Caso& c : casos) EXPECT_EQ(MontaChaveAcesso(c.partes), c.chave);
  PartesChaveAcesso longa{35, "2512", "11222333000181", 55, 1000, 1, 1, 1};
  EXPECT_THROW(MontaChaveAcesso(longa), EConvertError);
  PartesChaveAcesso semUf{0, "2512", "11222333000181", 55, 1, 1, 1, 1};
  EXPECT_THROW(MontaChaveAcesso(semUf), EConvertError);
  EXPECT_EQ(CodigoUfIbge("sp"), 35);
  EXPECT_EQ(CodigoUfIbge("EX"), 0);
}

// The code of a new key is drawn, never the document's number: 200 draws for number 7 all differ
// from it, and they are not all the same.
TEST(ChaveAcesso, TheNumericCodeIsDrawnAndNeverTheNumber) {
  std::set<int64_t> codigos;
  for (int i = 0; i < 200; ++i) {
    const int64_t c = CodigoNumericoChave(7);
    EXPECT_NE(c, 7);
    EXPECT_GE(c, 0);
    EXPECT_LT(c, 100000000);
    codigos.insert(c);
  }
  EXPECT_GT(codigos.size(), 190u);
}

using ChaveAcessoBanco = testing::DatabaseTest;

TEST_F(ChaveAcessoBanco, EveryDemoNoteHasAValidKey) {
  auto conn = Open();
  auto q = conn->Prepare(
      "SELECT ID_NOTA_FISCAL, CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE CHAVE_ACESSO IS NOT "
      "NULL ORDER BY ID_NOTA_FISCAL");
  q->Execute();
  int notas = 0;
  while (q->Next()) {
    ++notas;
    const std::string chave = q->Value(1).AsString();
    EXPECT_TRUE(ChaveAcessoValida(chave)) << q->Value(0).AsString();
    // Its numeric code is not the note's number, which the authority refuses.
    EXPECT_NE(std::stoll(chave.substr(35, 8)), std::stoll(chave.substr(25, 9)))
        << q->Value(0).AsString();
  }
  EXPECT_GE(notas, 27);
}

// Billing load list 3401 writes the NF-e row with its key, recipient and item; a contingency
// makes the key again with the new emission type and the same numeric code.
TEST_F(ChaveAcessoBanco, BillingStoresTheKeyAndEpecMakesItAgain) {
  auto conn = Open();
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:R, :D); END;",
                {Variant(3401), Variant(conn->SysDate())});
  auto q = conn->Prepare(
      "SELECT NF.ID_NOTA_FISCAL, NF.CHAVE_ACESSO, NS.CHAVE_ACESSO_NFE, NF.ID_ENTIDADE_DEST, "
      "NULL, NS.NOTA_SAIDA, NF.SERIE FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_NFE.NOTA_FISCAL NF "
      "ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_PEDIDO = 340101");
  q->Execute();
  ASSERT_TRUE(q->Next());
  const Variant id = q->Value(0);
  const std::string chave = q->Value(1).AsString();
  EXPECT_EQ(q->Value(2).AsString(), chave);
  // Customer 5001's own recipient, linked to it (entity 5001 of the same code has another
  // company's CNPJ).
  EXPECT_EQ(q->Value(3).AsInteger(), 885001);
  const std::string numero = q->Value(5).AsString(), serie = q->Value(6).AsString();
  q->Close();
  ASSERT_TRUE(ChaveAcessoValida(chave)) << chave;
  // SP, this month, the company's CNPJ, model 55, the series and number, normal emission.
  const std::string aamm = FormatDateTime("yymm", conn->SysDate());
  EXPECT_EQ(chave.substr(0, 34), "35" + aamm + "11222333000181" + "55" +
                                     std::string(3 - serie.size(), '0') + serie +
                                     std::string(9 - numero.size(), '0') + numero);
  EXPECT_EQ(chave[34], '1');
  EXPECT_EQ(conn->SelectValue("SELECT KAPRO_MAT.CHAVE_ACESSO_NFE(SEQUENCIAL_NOTA_SAIDA, 'S') FROM "
                              "KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 340101")
                .AsString(),
            chave);

  // The item: 200 kg of product 4001 at 18.90 = 3,780.00.
  auto i = conn->Prepare(
      "SELECT NUMERO_ITEM, CODIGO_PRODUTO, UNIDADE, QUANTIDADE, VALOR_TOTAL FROM "
      "KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :F ORDER BY NUMERO_ITEM");
  i->SetParam("F", id);
  i->Execute();
  ASSERT_TRUE(i->Next());
  EXPECT_EQ(i->AsInteger(0), 1);
  EXPECT_EQ(i->Value(1).AsString(), "4001");
  EXPECT_EQ(i->Value(2).AsString(), "KG");
  EXPECT_DOUBLE_EQ(i->AsFloat(3), 200);
  EXPECT_DOUBLE_EQ(i->AsFloat(4), 3780);
  EXPECT_FALSE(i->Next());
  i->Close();

  conn->ExecSQL("BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.SETARFORMAEMISSAO(:ID, 4, :M); END;",
                {id, Variant("Sem comunicação com a SEFAZ")});
  const std::string epec =
      conn->SelectValue("SELECT CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :F",
                        {id})
          .AsString();
  EXPECT_NE(epec, chave);
  EXPECT_EQ(epec.substr(0, 34), chave.substr(0, 34));
  EXPECT_EQ(epec[34], '4');
  EXPECT_EQ(epec.substr(35, 8), chave.substr(35, 8));
  EXPECT_TRUE(ChaveAcessoValida(epec));
  conn->ExecSQL("BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.SETARFORMAEMISSAO(:ID, 1, NULL); END;", {id});
  EXPECT_EQ(
      conn->SelectValue(
              "SELECT CHAVE_ACESSO_NFE FROM KAPRO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :F", {id})
          .AsString(),
      chave);
}

TEST_F(ChaveAcessoBanco, CteAndMdfeKeysTakeTheirModels) {
  auto conn = Open();
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, FORMA_EMISSAO, "
      "DATA_EMISSAO) VALUES (75001, 1, 75001, '2', 1, :D)",
      {Variant(TDateTime(EncodeDate(2026, 3, 9)))});
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, NUMERO_MDFE, SERIE, FORMA_EMISSAO, "
      "DATA_EMISSAO) VALUES (75001, 1, 75002, '3', 2, :D)",
      {Variant(TDateTime(EncodeDate(2026, 3, 9)))});
  const std::string cte =
      conn->SelectValue("SELECT KAPRO_MAT.CHAVE_ACESSO_CTE(75001) FROM DUAL").AsString();
  const std::string mdfe =
      conn->SelectValue("SELECT KAPRO_MAT.CHAVE_ACESSO_MDFE(75001) FROM DUAL").AsString();
  EXPECT_EQ(cte.substr(0, 35), "35260311222333000181570020000750011");
  EXPECT_EQ(mdfe.substr(0, 35), "35260311222333000181580030000750022");
  EXPECT_TRUE(ChaveAcessoValida(cte)) << cte;
  EXPECT_TRUE(ChaveAcessoValida(mdfe)) << mdfe;
  EXPECT_TRUE(conn->SelectValue("SELECT KAPRO_MAT.CHAVE_ACESSO_CTE(1) FROM DUAL").IsNull());
  EXPECT_EQ(conn->SelectValue("SELECT KAPRO.CODIGO_UF_IBGE('MG') FROM DUAL").AsInteger(), 31);
}

}  // namespace
}  // namespace kapro::database
