/*
 * Pins down the text, date, number and check-digit functions of Rotinas.h by comparing fixed
 * inputs with exact results. The tests share nothing but two constant digit strings, so they can
 * run in any order. Lengths and positions are counted in characters, so an accented letter is one
 * even where it takes several bytes. Input that can't be used is met in different ways, and the
 * expectations fix which one applies: unchanged or empty text, a fallback value, false, or
 * EConvertError.
 */
#include "core/Rotinas.h"

#include <gtest/gtest.h>

#include "core/exceptions.h"

namespace kapro {
namespace {

TEST(Rotinas, PaddingCountsTheUntrimmedTextAndNeverCuts) {
  EXPECT_EQ(CompletaZeros("123", 6), "000123");
  EXPECT_EQ(CompletaZeros("1234567", 6), "1234567");
  // The pad is worked out before trimming: " ab" has 3 characters, so 5 - 3 = 2 spaces go before
  // the trimmed "ab", and the result is 4 long, not 5. Callers can't count on the full width when
  // the text has outer spaces.
  EXPECT_EQ(CompletaEsquerda(" ab", 5), "  ab");
  EXPECT_EQ(CompletaDireita(" ab", 5), "ab  ");
  EXPECT_EQ(CompletaEsquerda("ação", 6), "  ação");  // characters, not bytes
  EXPECT_EQ(CompletaDireita("  ab  ", 4), "ab");
  EXPECT_EQ(RetiraEspacos("  ab  "), "ab");
  EXPECT_EQ(RetiraEspacos("\tab \n "), "\tab \n");  // only the space character
  EXPECT_EQ(RetiraEspacosDireita("  ab  "), "  ab");
  EXPECT_EQ(RetiraEspacosEsquerda("  ab  "), "ab  ");
  EXPECT_EQ(RetiraEspacos("   "), "");
}

TEST(Rotinas, RepetitionAndCharacters) {
  EXPECT_EQ(Espacos(3), "   ");
  EXPECT_EQ(Espacos(-1), "");
  EXPECT_EQ(ReplicaCaractere('*', 4), "****");
  EXPECT_EQ(ReplicaCaractere(U'ç', 2), "çç");
  EXPECT_EQ(ReplicaCaractere('*', 0), "");
  EXPECT_EQ(ReplicaTexto("ab", 3), "ababab");
  EXPECT_EQ(ReplicaTexto("ab", -2), "");
  EXPECT_EQ(SoNumeros("12.345.678/0001-9x"), "1234567800019");
  EXPECT_EQ(SoNumeros("abc"), "");
  EXPECT_EQ(TrocaCaractere("a.b.ç", '.', U'ç'), "açbçç");
  EXPECT_EQ(TrocaCaractere("", '.', ','), "");
}

TEST(Rotinas, DeletaTextoCountsCharactersFromOne) {
  EXPECT_EQ(DeletaTexto("ação123", 2, 3), "a123");
  EXPECT_EQ(DeletaTexto("abc", 2, 99), "a");
  // A start of 0 or past the end, or a count of 0, leaves the text as it was, while a count that
  // runs past the end just deletes up to the end.
  EXPECT_EQ(DeletaTexto("abc", 0, 1), "abc");
  EXPECT_EQ(DeletaTexto("abc", 4, 1), "abc");
  EXPECT_EQ(DeletaTexto("abc", 1, 0), "abc");
}

TEST(Rotinas, SubstituiAcentos) {
  EXPECT_EQ(SubstituiAcentos("ÀÁÂÃÄ Ç ÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÚÛÜ"), "AAAAA C EEEE IIII N OOOOO UUUU");
  EXPECT_EQ(SubstituiAcentos("àáâãä ç èéêë ìíîï ñ òóôõö ùúûü"), "aaaaa c eeee iiii n ooooo uuuu");
  EXPECT_EQ(SubstituiAcentos("Åå Ýý \"'"), "Åå Ýý \"'");
}

TEST(Rotinas, RemoveAcentosTable) {
  // Each character of the table becomes exactly one character, so the text keeps its length in
  // characters. The set differs from that of SubstituiAcentos: ü stays here but changes there, and
  // å the other way round, so one can't stand in for the other.
  const std::pair<const char*, const char*> cases[] = {
      {"\"'£¤©¬±¶¼½¾¿Þ÷þ”†‡", "                  "},
      {"¡ÌÍÎÏ", "IIIII"},
      {"¢ç", "cc"},
      {"¥ýÿ", "yyy"},
      {"¦ªàáâãäåæ", "aaaaaaaaa"},
      {"§°ºòóôõöø", "ooooooooo"},
      {"²³", "23"},
      {"µùúû", "uuuu"},
      {"ÀÁÂÃÄÅÆ", "AAAAAAA"},
      {"ÇÈÉÊËÐÑ", "CEEEEDN"},
      {"ÒÓÔÕÖØ", "OOOOOO"},
      {"ÙÚÛÝŸß", "UUUYYb"},
      {"èéêëìíîïñ", "eeeeiiiin"},
      {"ŒœŠŽžƒ", "RSSZzf"},
      {"Üüð×\r\n~", "Üüð×\r\n~"},  // not in the table
      {"AÇÃO", "ACAO"},
      {"LINGÜIÇA", "LINGÜICA"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RemoveAcentos(in), out) << in;
}

TEST(Rotinas, RegistrationNumbers) {
  EXPECT_EQ(CNPJSemMascara("12.345.678/0001-95"), "12345678000195");
  EXPECT_EQ(CNPJSemMascara("1.234"), "00000000001234");
  EXPECT_EQ(CNPJSemMascara("abc"), "00000000000000");
  EXPECT_EQ(CNPJSemMascara("123456789012345"), "123456789012345");
  // The formatters write the result into their argument as well as returning it, hence the named
  // variables. The 13 digits here get a leading zero to reach 14 before the mask goes on.
  std::string cnpj = "1234567000195";
  EXPECT_EQ(FormataCNPJ(cnpj), "01.234.567/0001-95");
  EXPECT_EQ(cnpj, "01.234.567/0001-95");
  std::string cpf = "123.456.789-09";
  EXPECT_EQ(FormataCPF(cpf), "123.456.789-09");
  cpf = "1234";
  EXPECT_EQ(FormataCPF(cpf), "000.000.012-34");
  // Text without digits throws here, though CNPJSemMascara turns it into 14 zeros. The last check
  // of this test makes sure the throw comes before the argument is touched.
  std::string nada = "--";
  EXPECT_THROW(FormataCNPJ(nada), EConvertError);
  EXPECT_THROW(FormataCPF(nada), EConvertError);
  EXPECT_EQ(nada, "--");
}

TEST(Rotinas, MonthsAndDates) {
  EXPECT_EQ(NomeMes(3), "Março");
  EXPECT_EQ(MesPorExtenso(12), "Dezembro");
  EXPECT_EQ(NomeMes(0), "");
  EXPECT_EQ(NomeMes(13), "");
  // Both the day and the time of day must go: 29 February at 13:00 becomes 1 February at midnight.
  EXPECT_EQ(PrimeiroDiaMes(EncodeDateTime({2024, 2, 29}, {13, 0, 0, 0})), EncodeDate(2024, 2, 1));
  PartesDataHora p;
  DecodificaDataHora(p, EncodeDateTime({2024, 2, 29}, {13, 14, 15, 16}));
  EXPECT_EQ(p.Ano, 2024);
  EXPECT_EQ(p.Mes, 2);
  EXPECT_EQ(p.Dia, 29);
  EXPECT_EQ(p.Hora, 13);
  EXPECT_EQ(p.Minuto, 14);
  EXPECT_EQ(p.Segundo, 15);
  EXPECT_EQ(p.Milissegundo, 16);
}

TEST(Rotinas, ArredondaTiesToEven) {
  // Ties are judged on the value the double really holds. 1.125 is exact in binary, so it is a
  // true tie and goes to the even 1.12; 1.135 and 2.675 have no exact form and go to whichever
  // side they are stored on.
  const std::tuple<int, double, double> cases[] = {
      {0, 2.5, 2},      {0, 3.5, 4},          {0, -2.5, -2},
      {2, 1.125, 1.12}, {2, 1.135, 1.14},  // stored just above the half
      {2, 2.675, 2.67},                    // stored below the half
      {1, 0.25, 0.2},   {4, 1.23456, 1.2346}, {0, 0.0, 0.0},
  };
  for (const auto& [casas, valor, esperado] : cases)
    EXPECT_DOUBLE_EQ(Arredonda(casas, valor), esperado) << valor << " " << casas;
}

TEST(Rotinas, ArredondaInteiro) {
  // FromScaled takes ten-thousandths, so 25000 is 2.5. Unlike Arredonda, a half goes up, not to
  // even: 2.5 gives 3 and -1.5 gives -1.
  EXPECT_EQ(ArredondaInteiro(Currency::FromScaled(25000)), 3);
  EXPECT_EQ(ArredondaInteiro(Currency::FromScaled(24999)), 2);
  EXPECT_EQ(ArredondaInteiro(Currency::FromScaled(-15000)), -1);
  EXPECT_EQ(ArredondaInteiro(Currency::FromScaled(-19999)), -1);
}

TEST(Rotinas, ConverteValor) {
  EXPECT_DOUBLE_EQ(ConverteValor("1.234,56", -1), 1234.56);
  EXPECT_DOUBLE_EQ(ConverteValor(" 12 ", -1), 12);
  EXPECT_DOUBLE_EQ(ConverteValor("abc", -1), -1);
  EXPECT_DOUBLE_EQ(ConverteValor("", -1), -1);
  // With the decimal separator alone changed, even a plain "12" gives the fallback.
  FormatSettings us;
  us.DecimalSeparator = '.';
  EXPECT_DOUBLE_EQ(ConverteValor("12", -1, us), -1);
}

TEST(Rotinas, ConverteValorDigitado) {
  // A dot is read by its place: "1.234" has a full group of three after it and is 1234, while
  // "7.5" and "1234.50" don't fit such grouping and take it as the decimal mark.
  const std::pair<const char*, double> bons[] = {
      {"1.234,50", 1234.5}, {" 1234,5 ", 1234.5},   {"12", 12},      {"1234.50", 1234.5},
      {"0,01", 0.01},       {"1.234.567", 1234567}, {"1.234", 1234}, {"7.5", 7.5}};
  for (const auto& [texto, esperado] : bons) {
    // Starts at a value no case expects, so a call that returned true without storing a result
    // would fail.
    double valor = -1;
    EXPECT_TRUE(ConverteValorDigitado(texto, valor)) << texto;
    EXPECT_DOUBLE_EQ(valor, esperado) << texto;
  }
  for (const char* texto : {"", "abc", "-10", "+10", "1,2,3", "12.34.5", "1.23,4", "12,", ",5",
                            "1 234", "0x10", "1.2345,6", "$10", ".5"}) {
    double valor = 0;
    EXPECT_FALSE(ConverteValorDigitado(texto, valor)) << texto;
  }
}

TEST(Rotinas, Modulo11) {
  // Weights run from 2 at the rightmost digit: 3x2 + 2x3 + 1x4 = 16, and 16 mod 11 = 5. With false
  // the result is 11 - 5 = 6, with true it is the remainder itself. The second argument is the
  // highest weight before they start again at 2.
  EXPECT_EQ(Modulo11("123", 9, false), "6");
  EXPECT_EQ(Modulo11("123", 9, true), "5");
  EXPECT_EQ(Modulo11("0", 9, false), "0");  // remainder 0
  EXPECT_EQ(Modulo11("6", 9, false), "0");  // remainder 1
  EXPECT_EQ(Modulo11("19", 9, false), "1");
  EXPECT_EQ(Modulo11("1111111111", 3, true), "3");  // weights 2, 3, 2, 3 ...: 25
  EXPECT_THROW(Modulo11("12a", 9, false), EConvertError);
}

TEST(Rotinas, DigitoModulo) {
  EXPECT_EQ(DigitoModulo("1", 10), 8);
  // Modulus 10 uses weights 2, 1, 2 ... from the right and adds the digits of each product: the
  // sum is 38, so 10 - 8 = 2. Modulus 11 uses weights from 2 up to 9 without splitting products:
  // 156 mod 11 = 2, so 11 - 2 = 9.
  EXPECT_EQ(DigitoModulo("12345678", 10), 2);
  EXPECT_EQ(DigitoModulo("1234-5678", 11), 9);  // non-digits skipped
  EXPECT_EQ(DigitoModulo("", 10), 0);
  EXPECT_EQ(DigitoModulo("0", 11), 0);
  EXPECT_EQ(DigitoModulo("123", 7), 0);
}

TEST(Rotinas, DigitoModulo11Peso7) {
  EXPECT_EQ(DigitoModulo11Peso7("1"), "9");
  EXPECT_EQ(DigitoModulo11Peso7(" 1 "), "9");
  // The weights go from 2 to 7 and start again, so the seventh digit from the right has weight 2:
  // the sum is 106, the remainder 7 and the digit 4. Eight digits are refused, not cut.
  EXPECT_EQ(DigitoModulo11Peso7("1234567"), "4");
  EXPECT_EQ(DigitoModulo11Peso7("7654321"), "6");
  EXPECT_EQ(DigitoModulo11Peso7(""), "0");
  EXPECT_THROW(DigitoModulo11Peso7("12345678"), EConvertError);
  EXPECT_THROW(DigitoModulo11Peso7("12x"), EConvertError);
}

// Both constants describe the same payment slip: kLinha holds the digits of the barcode in another
// order, with a check digit added to each of its first three fields. A change to one needs the
// matching change to the other.
constexpr const char* kCodigoBarras = "00193373700000001000500940144816060680935031";
constexpr const char* kLinha = "00190500954014481606906809350314337370000000100";

TEST(Rotinas, ValidaCodigoBarras) {
  EXPECT_TRUE(ValidaCodigoBarras(kCodigoBarras));
  std::string errado = kCodigoBarras;
  // Index 4 holds the general check digit, which covers the other 43 digits: their weighted sum is
  // 712, 712 mod 11 = 8 and 11 - 8 = 3. This case spoils the digit itself, the next one a digit it
  // covers.
  errado[4] = '4';
  EXPECT_FALSE(ValidaCodigoBarras(errado));
  errado = kCodigoBarras;
  errado[20] = '9';
  EXPECT_FALSE(ValidaCodigoBarras(errado));
  EXPECT_FALSE(ValidaCodigoBarras(std::string(kCodigoBarras) + "0"));
  EXPECT_THROW(ValidaCodigoBarras("0019x373"), EConvertError);
  // A shorter text counts its missing digits as 0: 43 digits plus a final 0.
  EXPECT_TRUE(ValidaCodigoBarras("0019337370000000100050094014481606068093503") ==
              ValidaCodigoBarras("00193373700000001000500940144816060680935030"));
}

TEST(Rotinas, ValidaLinhaDigitavel) {
  EXPECT_TRUE(ValidaLinhaDigitavel(kLinha));
  // Positions 9, 20 and 31 are the check digits of the three fields; 0, 15 and 25 are data digits,
  // one in each field.
  for (int pos : {9, 20, 31, 0, 15, 25}) {
    std::string errado = kLinha;
    // A 9 wraps to 0 because '9' + 1 would be ':', and a non-digit throws instead of returning
    // false.
    errado[pos] = errado[pos] == '9' ? '0' : static_cast<char>(errado[pos] + 1);
    EXPECT_FALSE(ValidaLinhaDigitavel(errado)) << pos;
  }
  std::string geral = kLinha;
  geral[32] = '0';  // the general check digit is not verified here
  EXPECT_TRUE(ValidaLinhaDigitavel(geral));
  // The first 32 digits, three fields with their check digits, are enough for a true result.
  EXPECT_TRUE(ValidaLinhaDigitavel(std::string(kLinha).substr(0, 32)));
  EXPECT_FALSE(ValidaLinhaDigitavel(std::string(kLinha) + "1"));
  EXPECT_THROW(ValidaLinhaDigitavel("00190.50095"), EConvertError);
}

}  // namespace
}  // namespace kapro
