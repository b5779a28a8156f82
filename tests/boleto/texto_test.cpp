/*
 * Checks the text, check-digit and rounding functions against fixed inputs and results. The tests
 * share no state and call the functions directly, so each one can run alone. Most expected values
 * are literals; the ASBACE test instead searches for a suitable key and works out its result from
 * DigitoModulo10 and DigitoModulo11, so it depends on those two being right.
 */
#include <gtest/gtest.h>

#include "boleto/bkCampoLivre.h"
#include "boleto/bkTexto.h"
#include "core/exceptions.h"

namespace kapro {
namespace {

TEST(FormatarCampo, CutsFillsAndFoldsText) {
  struct Caso {
    const char* texto;
    int tamanho;
    bool esquerda;
    char fill;
    const char* esperado;
  };
  // With esquerda false the text is right-aligned, filled on the left, and loses its first
  // characters when too long: "123456" in 4 gives "3456". With true it is the other way round,
  // "1234". Lengths count characters, not bytes. The fill is folded as well, so 'a' appears as
  // "A".
  const Caso casos[] = {
      {"ação 12", 10, false, '0', "000ACAO 12"},
      {"12", 3, true, ' ', "12 "},
      {"12", 4, false, '.', "  12"},
      {"123456", 4, false, '0', "3456"},
      {"123456", 4, true, '0', "1234"},
      {"  ÉÍÕÜ ñ?x  ", 9, true, 'a', "EIOU N XA"},
      {"Å×ø", 3, false, '0', "   "},
      {"", 3, false, '0', "000"},
      {"12", 0, false, '0', ""},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(FormatarCampo(c.texto, c.tamanho, c.esquerda, c.fill), c.esperado) << c.texto;
  }
}

TEST(DigitoModulo, StatedExamples) {
  EXPECT_EQ(DigitoModulo10("9"), "1");
  // From the right the weights are 2, 1, 2 and products add up by their digits: 6 + 2 + 2 = 10, so
  // the digit is 0. For "9", 18 counts as 1 + 8 = 9 and gives 1.
  EXPECT_EQ(DigitoModulo10("123"), "0");
  EXPECT_EQ(DigitoModulo11("001", 9, false), "9");
  EXPECT_EQ(DigitoModulo11("104", 9, false), "0");
  EXPECT_EQ(DigitoModulo11("237", 9, false), "2");
  EXPECT_EQ(DigitoModulo11("341", 9, false), "7");
  // 5 x 2 = 10: the remainder itself, or 11 - 10 = 1.
  EXPECT_EQ(DigitoModulo11("5", 9, true), "10");
  EXPECT_EQ(DigitoModulo11("5", 9, false), "1");
  // Remainders 0 and 1 give 0: 0 and "6" (6 x 2 = 12, r 1).
  EXPECT_EQ(DigitoModulo11("0", 9, false), "0");
  EXPECT_EQ(DigitoModulo11("6", 9, false), "0");
  EXPECT_THROW(DigitoModulo10("12A"), EConvertError);
  EXPECT_THROW(DigitoModulo11("1 2", 9, false), EConvertError);
}

TEST(DigitoModulo, BankRulesOnTheirWorkedExamples) {
  EXPECT_EQ(DigitoP7("0900000000002"), "P");  // sum 67, remainder 1
  EXPECT_EQ(DigitoP7("0900000000007"), "0");  // sum 77, remainder 0
  // Sum 65, remainder 10, so 11 - 10 = 1.
  EXPECT_EQ(DigitoP7("0900000000001"), "1");
  EXPECT_EQ(DigitoSicoob("0001", "0000001234", "0000001"), "9");
  EXPECT_EQ(DigitoPesos1973("012301012345670000001"), "4");
  EXPECT_EQ(DigitosChaveAsbace("00000001000000000014021"), "90");
  // Differs from DigitoModulo11, which gives 0 for remainder 0.
  EXPECT_EQ(DigitoModulo11Alternativo("0"), "1");  // remainder 0
  EXPECT_EQ(DigitoModulo11Alternativo("6"), "0");  // remainder 1
  EXPECT_EQ(DigitoModulo11Alternativo("5"), "1");  // remainder 10
}

TEST(DigitoModulo, AsbaceRaisesTheFirstDigitWhenTheRemainderIsOne) {
  // Find a key whose first modulo-11 pass leaves remainder 1 and check the second pass.
  for (int n = 0; n < 200; ++n) {
    std::string k = std::to_string(n);
    k = std::string(23 - k.size(), '0') + k;
    const int d1 = DigitoModulo10(k)[0] - '0';
    if (DigitoModulo11(k + std::to_string(d1), 7, true) != "1") continue;
    const std::string r = DigitosChaveAsbace(k);
    // The raised digit wraps, 9 to 0. It has weight 2 in the second pass, so raising it by one
    // turns remainder 1 into 3 and the second digit into 8; the wrap takes 18 off, which leaves 5
    // and gives 6.
    const int raised = (d1 + 1) % 10;
    EXPECT_EQ(r[0] - '0', raised) << k;
    const int resto = std::stoi(DigitoModulo11(k + std::to_string(raised), 7, true));
    EXPECT_EQ(r[1] - '0', resto > 1 ? 11 - resto : 0) << k;
    return;
  }
  FAIL() << "no key with remainder 1 found";
}

TEST(Texto, SignificantNumberAndMasks) {
  EXPECT_EQ(ExtrairNumeroSignificativo("0012345"), "12345");
  EXPECT_EQ(ExtrairNumeroSignificativo("000"), "");
  // Letters and leading zeros are dropped up to the first other character; the zero after the
  // hyphen stays.
  EXPECT_EQ(ExtrairNumeroSignificativo("AB-01"), "-01");
  EXPECT_EQ(AplicarMascara("!000\\.000\\.000\\-00;0; ", "12345678909"), "123.456.789-09");
  EXPECT_EQ(AplicarMascara("!00\\.000\\.000\\/0000\\-00;0; ", "12345678000195"),
            "12.345.678/0001-95");
  // A leading "!" fills the mask from the right, so 11 digits in 14 places leave three blanks in
  // front. Without it, as in the next case, the blanks come at the end.
  EXPECT_EQ(AplicarMascara("!###\\.###\\.###\\.###\\-##;0; ", "12345678909"), "   .123.456.789-09");
  EXPECT_EQ(AplicarMascara("#####\\-##;0; ", "89801"), "89801-  ");
}

TEST(ParaCentavos, RoundsHalfAwayFromZero) {
  // 1234550 ten-thousandths are 123,455, exactly half a cent, and go up to 12346 cents; one unit
  // less gives 12345.
  EXPECT_EQ(ParaCentavos(Currency::FromScaled(1'234'550)), 12346);
  EXPECT_EQ(ParaCentavos(Currency::FromScaled(1'234'549)), 12345);
  EXPECT_EQ(ParaCentavos(Currency::FromScaled(50)), 1);
  EXPECT_EQ(ParaCentavos(Currency::FromScaled(-50)), -1);
  EXPECT_EQ(ParaCentavos(Currency::FromScaled(-49)), 0);
  EXPECT_EQ(DeCentavos(12345), Currency::FromScaled(1'234'500));
}

}  // namespace
}  // namespace kapro
