/*
 * Checks the wording of money amounts in Spanish and English against fixed texts. One table sends
 * each amount through both ExtensoEspanhol and ExtensoIngles, so the two are held to the same
 * rounding, sign and choice of singular or plural. The currency nouns come from the caller; a
 * second test leaves them blank and probes the limits of the accepted range.
 */
#include "core/extenso_idiomas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/exceptions.h"

namespace kapro {
namespace {

// The order is singular and plural of the unit, then of the hundredth: 1 picks "real", while 0 and
// 2 pick "reales".
const PalavrasMoeda kReaisEs = {"real", "reales", "centavo", "centavos"};
const PalavrasMoeda kReaisEn = {"real", "reais", "cent", "cents"};

TEST(ExtensoIdiomas, SpanishAndEnglishWords) {
  struct Caso {
    double valor;
    const char* espanhol;
    const char* ingles;
  };
  // Spanish has the more irregular cases: 100 is "cien" but 101 is "ciento un", and whole millions
  // take "de" before the noun, which 2345678.91 does not.
  const Caso casos[] = {
      {0, "cero reales", "zero reais"},
      {0.01, "un centavo", "one cent"},
      {1, "un real", "one real"},
      {2, "dos reales", "two reais"},
      {10, "diez reales", "ten reais"},
      {11, "once reales", "eleven reais"},
      {16, "dieciséis reales", "sixteen reais"},
      {21, "veintiún reales", "twenty-one reais"},
      {31.21, "treinta y un reales con veintiún centavos", "thirty-one reais and twenty-one cents"},
      {100, "cien reales", "one hundred reais"},
      {101, "ciento un reales", "one hundred one reais"},
      {1000, "mil reales", "one thousand reais"},
      {1001, "mil un reales", "one thousand one reais"},
      {21000, "veintiún mil reales", "twenty-one thousand reais"},
      {1234.5, "mil doscientos treinta y cuatro reales con cincuenta centavos",
       "one thousand two hundred thirty-four reais and fifty cents"},
      {1000000, "un millón de reales", "one million reais"},
      {2345678.91,
       "dos millones trescientos cuarenta y cinco mil seiscientos setenta y ocho reales con "
       "noventa y un centavos",
       "two million three hundred forty-five thousand six hundred seventy-eight reais and "
       "ninety-one cents"},
      {1000000000, "mil millones de reales", "one billion reais"},
      {2000000000001, "dos billones un reales", "two trillion one reais"},
      {999.999, "mil reales", "one thousand reais"},  // rounded to cents
      {-5, "menos cinco reales", "minus five reais"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(ExtensoEspanhol(c.valor, kReaisEs), c.espanhol) << c.valor;
    EXPECT_EQ(ExtensoIngles(c.valor, kReaisEn), c.ingles) << c.valor;
  }
}

TEST(ExtensoIdiomas, BlankCurrencyWordsAndLimits) {
  const PalavrasMoeda nada = {"", "", "", ""};
  // Without a noun after it Spanish keeps the full "uno".
  EXPECT_EQ(ExtensoEspanhol(2021, nada), "dos mil veintiuno");
  EXPECT_EQ(ExtensoIngles(2021, nada), "two thousand twenty-one");
  // The limit holds for both signs. NaN needs its own case because it compares false with both
  // bounds.
  for (double fora : {1e15, -1e15, std::nan("")}) {
    EXPECT_THROW(ExtensoEspanhol(fora, kReaisEs), EConvertError);
    EXPECT_THROW(ExtensoIngles(fora, kReaisEn), EConvertError);
  }
}

}  // namespace
}  // namespace kapro
