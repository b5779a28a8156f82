/*
 * Writes an amount in Portuguese words with its currency names. Text rounds the value to cents on
 * its decimal digits, splits it into whole units and cents, and words each part through Numero,
 * which cuts the number into groups of three digits and has Centena word each group. Zero is
 * answered before either part is worded, because Numero needs a positive number.
 */
#include "core/extenso.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/decimal.h"
#include "core/exceptions.h"

namespace kapro {
namespace {

constexpr const char* kUnidades[] = {"",       "um",        "dois",      "três",    "quatro",
                                     "cinco",  "seis",      "sete",      "oito",    "nove",
                                     "dez",    "onze",      "doze",      "treze",   "quatorze",
                                     "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
constexpr const char* kDezenas[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                    "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
constexpr const char* kCentenas[] = {
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
// Singular and plural of each group of three digits, from the thousands up.
constexpr const char* kEscalas[][2] = {
    {"mil", "mil"}, {"milhão", "milhões"}, {"bilhão", "bilhões"}, {"trilhão", "trilhões"}};

// 1..999
std::string Centena(int n) {
  // Only the exact hundred is "cem"; 101 goes on with the table's "cento" and gives "cento e um".
  if (n == 100) return "cem";
  std::string out = kCentenas[n / 100];
  const int resto = n % 100;
  if (resto == 0) return out;
  if (!out.empty()) out += " e ";
  if (resto < 20) return out + kUnidades[resto];
  out += kDezenas[resto / 10];
  if (resto % 10) out += std::string(" e ") + kUnidades[resto % 10];
  return out;
}

// 1 .. 10^15 - 1
std::string Numero(uint64_t n) {
  std::vector<int> grupos;  // lowest first
  for (; n > 0; n /= 1000) grupos.push_back(static_cast<int>(n % 1000));
  // This search relies on n being positive: zero would leave no group to find.
  int ultimo = 0;  // the lowest group that is not zero
  while (grupos[ultimo] == 0) ++ultimo;
  std::string out;
  for (int i = static_cast<int>(grupos.size()) - 1; i >= 0; --i) {
    const int g = grupos[i];
    if (g == 0) continue;
    // The last group worded takes "e" when it is below 100 or a round hundred: 1025 is "mil e
    // vinte e cinco" and 1200 "mil e duzentos", but 1234 is "mil duzentos e trinta e quatro".
    if (!out.empty()) out += i == ultimo && (g < 100 || g % 100 == 0) ? " e " : " ";
    if (i == 0) {
      out += Centena(g);
    } else if (i == 1 && g == 1) {
      // One thousand is "mil", without the "um" that "um milhão" takes.
      out += "mil";
    } else {
      // The scales start at the thousands, which are group 1, hence i - 1.
      out += Centena(g) + " " + kEscalas[i - 1][g == 1 ? 0 : 1];
    }
  }
  return out;
}

// The words and the currency word, skipping a blank currency word.
std::string ComMoeda(std::string palavras, const std::string& moeda) {
  return moeda.empty() ? palavras : palavras + " " + moeda;
}

}  // namespace

std::string TExtenso::Text() const {
  if (!std::isfinite(Value) || std::fabs(Value) >= 1e15)
    throw EConvertError("Valor fora da faixa do extenso");
  detail::Decimal d = detail::DecimalFromDouble(Value);
  detail::RoundToDecimals(d, 2);
  const std::string inteiro = d.IntegerDigits();
  std::string fracao = d.FractionDigits();
  // The digits come without trailing zeros, so 0.5 gives "5" and must become "50" to read as
  // cents. An empty fraction becomes "00", which std::stoi can parse.
  fracao.resize(2, '0');
  const uint64_t reais = inteiro.empty() ? 0 : std::stoull(inteiro);
  const int centavos = std::stoi(fracao);

  // -0.001 rounds to zero with its sign still set; the IsZero test keeps "menos" away from it.
  std::string out = d.IsZero() || !d.Negative ? "" : "menos ";
  if (reais == 0 && centavos == 0) return ComMoeda("zero", Currency[1]);
  if (reais > 0) {
    // Exact millions take "de" before the currency: with "reais" as the plural, 2000000 is "dois
    // milhões de reais", while 1500000 has no "de".
    const bool milhoesRedondos = reais >= 1000000 && reais % 1000000 == 0;
    const std::string& moeda = Currency[reais == 1 ? 0 : 1];
    out += ComMoeda(Numero(reais), milhoesRedondos && !moeda.empty() ? "de " + moeda : moeda);
  }
  if (centavos > 0) {
    if (reais > 0) out += " e ";
    // Currency holds the singular and plural of the whole unit at 0 and 1, and those of the cents
    // at 2 and 3.
    out += ComMoeda(Numero(static_cast<uint64_t>(centavos)), Currency[centavos == 1 ? 2 : 3]);
  }
  return out;
}

}  // namespace kapro
