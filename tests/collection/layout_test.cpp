#include <gtest/gtest.h>

#include "collection/remittance/U_InterfaceRemessa.h"
#include "collection/writers/cnab240.h"
#include "collection/writers/layouts_cnab240.h"
#include "collection/writers/texto_remessa.h"
#include "framework/core/encoding.h"

namespace kapro {
namespace {

TEST(LayoutCnab240, EveryRecordIsSound) {
  for (const LayoutRegistro* layout : LayoutsRemessaCnab240()) {
    EXPECT_EQ(VerificaLayout(*layout), std::vector<std::string>{}) << layout->Nome;
  }
}

TEST(LayoutCnab240, CheckerFailsOnABrokenLayout) {
  static constexpr CampoLayout kQuebrado[] = {
      {"A", 1, 3, TipoCampo::N},
      {"B", 3, 2, TipoCampo::A},        // overlaps A
      {"C", 7, 2, TipoCampo::A},        // gap before
      {"C", 9, 1, TipoCampo::N, "00"},  // repeated name, fixed content too wide
  };
  const LayoutRegistro quebrado{"QUEBRADO", 12, kQuebrado};
  const std::vector<std::string> erros = VerificaLayout(quebrado);
  const std::vector<std::string> esperado = {
      "QUEBRADO.B: sobrepõe a posição 3", "QUEBRADO.C: lacuna antes da posição 7",
      "QUEBRADO.C: nome repetido", "QUEBRADO.C: conteúdo fixo com largura errada",
      "QUEBRADO: campos somam 9 posições, o registro tem 12"};
  EXPECT_EQ(erros, esperado);
}

constexpr CampoLayout kCampos[] = {
    {"NUMERO", 1, 5, TipoCampo::N},
    {"NOME", 6, 6, TipoCampo::A},
    {"CODIGO", 12, 3, TipoCampo::C},
    {"FIXO", 15, 2, TipoCampo::A, "XY"},
};
const LayoutRegistro kTeste{"TESTE", 16, kCampos};

TEST(Registro, FillsCutsAndRefusesByKind) {
  Registro r(kTeste);
  EXPECT_EQ(r.Monta("T1"), "00000" + std::string(6, ' ') + "   XY");  // empty values padded
  r.Set("NUMERO", "42").Set("NOME", "JOSÉ DA SILVA").Set("CODIGO", "AB");
  EXPECT_EQ(Cp1252ToUtf8(r.Monta("T1")), "00042JOSÉ DAB XY");  // text cut to its field
  r.Set("NUMERO", "123456");
  try {
    (void)r.Monta("12345/01");
    FAIL() << "a number longer than its field must be refused";
  } catch (const ECampoRemessa& e) {
    EXPECT_STREQ(e.what(),
                 "Título 12345/01: Valor \"123456\" não cabe no campo NUMERO (5 posições)");
  }
  r.Set("NUMERO", "12a");
  EXPECT_THROW((void)r.Monta("T"), ECampoRemessa);  // not a number
  r.Set("NUMERO", "1").Set("CODIGO", "ABCD");
  EXPECT_THROW((void)r.Monta("T"), ECampoRemessa);  // code too long
  EXPECT_THROW(r.Set("NAO_EXISTE", "1"), ECampoRemessa);
}

TEST(TextoRemessa, UpperCasesTheWholeTextBeforeFoldingAccents) {
  EXPECT_EQ(TextoNome("José"), "JOSE");
  EXPECT_EQ(TextoNome("maria ângela d'ávila"), "MARIA ANGELA D AVILA");
  EXPECT_EQ(TextoNome("Açúcar & Cia"), "ACUCAR & CIA");
}

TEST(InterfaceRemessa, FixedWidthHelpers) {
  using F = TInterfaceRemessa;
  EXPECT_EQ(F::RetZero("12345", 3), "12345");
  EXPECT_EQ(F::RetZero("12", 5), "00012");
  EXPECT_EQ(F::RetSpace("AB", 4), "AB  ");
  EXPECT_EQ(F::RetSpace("ABCDE", 4), "ABCDE");
  EXPECT_EQ(F::FormataCampo(" 12 ", 'N', 5, true), "00012");
  EXPECT_EQ(F::FormataCampo("123456", 'N', 4, true), "1234");
  EXPECT_EQ(F::FormataCampo("ABC", 'A', 5, false), "ABC  ");
  EXPECT_EQ(F::FormataCampo(" ABC ", 'X', 5, false), "ABC");
}

TEST(Arquivo240, NumbersSegmentsAndCountsRecords) {
  Arquivo240 arquivo{Registro(kHeaderArquivo240), Registro(kTrailerArquivo240)};
  Lote240& lote = arquivo.NovoLote(Registro(kHeaderLote240), Registro(kTrailerLote240));
  for (int i = 0; i < 2; ++i) {
    for (const LayoutRegistro* l : {&kSegmentoP240, &kSegmentoQ240, &kSegmentoR240}) {
      Registro s(*l);
      lote.AdicionaSegmento(s, "T");
    }
  }
  const std::vector<std::string> linhas = arquivo.Linhas();
  ASSERT_EQ(linhas.size(), 10u);
  for (const std::string& l : linhas) EXPECT_EQ(l.size(), 240u);
  EXPECT_EQ(linhas[1].substr(3, 4), "0001");
  EXPECT_EQ(linhas[2].substr(8, 5), "00001");
  EXPECT_EQ(linhas[7].substr(8, 6), "00006R");
  EXPECT_EQ(linhas[8].substr(17, 6), "000008");  // lot: header, 6 segments, trailer
  EXPECT_EQ(linhas[9].substr(17, 12), "000001000010");
}

}  // namespace
}  // namespace kapro
