/*
 * Spells an amount in Spanish or English words, followed by the currency words the caller gives.
 * Both entry points let Separa round the amount and split it into sign, whole units and cents,
 * then spell units and cents separately with the helpers of their language and join the parts. The
 * helpers work from the largest group down and return an empty text for zero, so the entry points
 * write a zero amount themselves and spell only parts above zero. The constant word tables are
 * indexed directly by number, so their order must not change.
 */
#include "core/extenso_idiomas.h"

#include <cmath>
#include <cstdint>

#include "core/decimal.h"
#include "core/exceptions.h"

namespace kapro {
namespace {

// The whole units and the cents of an amount rounded to cents; raises out of range.
struct Partes {
  bool negativo;
  uint64_t inteiro;
  int centavos;
};

Partes Separa(double valor) {
  // The range is checked before any conversion. NaN needs the isfinite test, because comparing it
  // with 1e15 is false and would let it through.
  if (!std::isfinite(valor) || std::fabs(valor) >= 1e15)
    throw EConvertError("Valor fora da faixa do extenso");
  detail::Decimal d = detail::DecimalFromDouble(valor);
  detail::RoundToDecimals(d, 2);
  const std::string inteiro = d.IntegerDigits();
  std::string fracao = d.FractionDigits();
  // The fraction can have fewer than two digits: the "5" of 1234.5 becomes "50", fifty cents and
  // not five, and an empty fraction becomes "00".
  fracao.resize(2, '0');
  // The sign is dropped when the amount rounds to zero, so -0.001 is not written as a negative
  // zero. An empty integer part, as in 0.50, is taken as 0 because std::stoull throws on an empty
  // text.
  return {!d.IsZero() && d.Negative, inteiro.empty() ? 0 : std::stoull(inteiro), std::stoi(fracao)};
}

// A blank currency word adds no space either, so the plain number has no trailing blank.
std::string ComMoeda(const std::string& palavras, const std::string& moeda) {
  return moeda.empty() ? palavras : palavras + " " + moeda;
}

// Spanish. `curto`: the number stands before a noun, so a last "uno" is "un" ("veintiún mil").
constexpr const char* kEsUnidades[] = {"",
                                       "uno",
                                       "dos",
                                       "tres",
                                       "cuatro",
                                       "cinco",
                                       "seis",
                                       "siete",
                                       "ocho",
                                       "nueve",
                                       "diez",
                                       "once",
                                       "doce",
                                       "trece",
                                       "catorce",
                                       "quince",
                                       "dieciséis",
                                       "diecisiete",
                                       "dieciocho",
                                       "diecinueve",
                                       "veinte",
                                       "veintiuno",
                                       "veintidós",
                                       "veintitrés",
                                       "veinticuatro",
                                       "veinticinco",
                                       "veintiséis",
                                       "veintisiete",
                                       "veintiocho",
                                       "veintinueve"};
constexpr const char* kEsDezenas[] = {"",          "",        "",        "treinta", "cuarenta",
                                      "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
constexpr const char* kEsCentenas[] = {
    "",           "ciento",      "doscientos",  "trescientos", "cuatrocientos",
    "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos"};

// 1..999
std::string EsCentena(int n, bool curto) {
  // Exactly 100 is "cien"; the table's "ciento" serves 101 to 199, as in "ciento uno".
  if (n == 100) return "cien";
  std::string out = kEsCentenas[n / 100];
  const int resto = n % 100;
  if (resto == 0) return out;
  if (!out.empty()) out += " ";
  std::string dezena;
  // Up to 29 the words are single and come from the table, accents included; from 31 on tens and
  // units are joined with "y", as in "treinta y uno".
  if (resto < 30) {
    dezena = kEsUnidades[resto];
    if (curto && resto == 1) dezena = "un";
    if (curto && resto == 21) dezena = "veintiún";
  } else {
    dezena = kEsDezenas[resto / 10];
    if (resto % 10)
      dezena += std::string(" y ") + (curto && resto % 10 == 1 ? "un" : kEsUnidades[resto % 10]);
  }
  return out + dezena;
}

// 1..999999
std::string EsMilhar(int n, bool curto) {
  const int mil = n / 1000, resto = n % 1000;
  std::string out;
  // One thousand is "mil" alone, without "un". Larger counts stand before "mil" and so take the
  // short form: 21000 gives "veintiún mil".
  if (mil == 1) out = "mil";
  if (mil > 1) out = EsCentena(mil, true) + " mil";
  if (resto > 0) out += (out.empty() ? "" : " ") + EsCentena(resto, curto);
  return out;
}

// 1 .. 10^15 - 1, in groups of six digits: billones, millones and the rest.
std::string EsNumero(uint64_t n, bool curto) {
  const int billones = static_cast<int>(n / 1000000000000ULL);
  const int millones = static_cast<int>(n / 1000000 % 1000000);
  const int resto = static_cast<int>(n % 1000000);
  std::string out;
  const auto junta = [&out](const std::string& parte) { out += (out.empty() ? "" : " ") + parte; };
  if (billones > 0) junta(EsMilhar(billones, true) + (billones == 1 ? " billón" : " billones"));
  if (millones > 0) junta(EsMilhar(millones, true) + (millones == 1 ? " millón" : " millones"));
  if (resto > 0) junta(EsMilhar(resto, curto));
  return out;
}

// English, short scale.
constexpr const char* kEnUnidades[] = {"",        "one",     "two",       "three",    "four",
                                       "five",    "six",     "seven",     "eight",    "nine",
                                       "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                       "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* kEnDezenas[] = {"",      "",      "twenty",  "thirty", "forty",
                                      "fifty", "sixty", "seventy", "eighty", "ninety"};
constexpr const char* kEnEscalas[] = {"", " thousand", " million", " billion", " trillion"};

// 1..999
std::string EnCentena(int n) {
  std::string out;
  if (n >= 100) out = std::string(kEnUnidades[n / 100]) + " hundred";
  const int resto = n % 100;
  if (resto == 0) return out;
  if (!out.empty()) out += " ";
  if (resto < 20) return out + kEnUnidades[resto];
  out += kEnDezenas[resto / 10];
  if (resto % 10) out += std::string("-") + kEnUnidades[resto % 10];
  return out;
}

std::string EnNumero(uint64_t n) {
  std::string out;
  uint64_t escala = 1000000000000ULL;
  // Groups of three digits, from trillions (i = 4) down to units (i = 0), where the scale is 1.
  // Groups of zero are skipped with their scale word: 1000005 gives "one million five".
  for (int i = 4; i >= 0; --i, escala /= 1000) {
    const int grupo = static_cast<int>(n / escala % 1000);
    if (grupo > 0) out += (out.empty() ? "" : " ") + EnCentena(grupo) + kEnEscalas[i];
  }
  return out;
}

}  // namespace

std::string ExtensoEspanhol(double valor, const PalavrasMoeda& moeda) {
  const Partes p = Separa(valor);
  if (p.inteiro == 0 && p.centavos == 0) return ComMoeda("cero", moeda[1]);
  std::string out = p.negativo ? "menos " : "";
  if (p.inteiro > 0) {
    // Spanish puts "de" between a round number of millions and the noun: 1000000 is "un millón de
    // reales", but 1000500 takes no "de". Without a currency word there is no noun, so "de" is
    // left out too.
    const bool milhoesRedondos = p.inteiro >= 1000000 && p.inteiro % 1000000 == 0;
    const std::string& palavra = moeda[p.inteiro == 1 ? 0 : 1];
    out += ComMoeda(EsNumero(p.inteiro, !palavra.empty()),
                    milhoesRedondos && !palavra.empty() ? "de " + palavra : palavra);
  }
  if (p.centavos > 0) {
    // The cents choose their own singular and short form: 0.01 gives "un centavo", but "uno" when
    // the word is blank. " con " joins them only to whole units already written.
    const std::string& palavra = moeda[p.centavos == 1 ? 2 : 3];
    if (p.inteiro > 0) out += " con ";
    out += ComMoeda(EsNumero(static_cast<uint64_t>(p.centavos), !palavra.empty()), palavra);
  }
  return out;
}

std::string ExtensoIngles(double valor, const PalavrasMoeda& moeda) {
  const Partes p = Separa(valor);
  if (p.inteiro == 0 && p.centavos == 0) return ComMoeda("zero", moeda[1]);
  std::string out = p.negativo ? "minus " : "";
  // Only exactly one unit takes the singular; zero units with some cents write no unit part at
  // all, so 0.5 starts at the cents.
  if (p.inteiro > 0) out += ComMoeda(EnNumero(p.inteiro), moeda[p.inteiro == 1 ? 0 : 1]);
  if (p.centavos > 0) {
    if (p.inteiro > 0) out += " and ";
    out += ComMoeda(EnNumero(static_cast<uint64_t>(p.centavos)), moeda[p.centavos == 1 ? 2 : 3]);
  }
  return out;
}

}  // namespace kapro
