#pragma once
// Text, check-digit and amount routines of the boleto engine, shared by the bank rules, the
// bar code and the collection files.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/currency.h"
#include "core/encoding.h"

namespace kapro {

// Fixed-width field: upper-cased, trimmed, accented letters folded to plain ones and any other
// character outside printable ASCII (and "?") turned to a blank; then a left-aligned field keeps
// the first `tamanho` characters and is filled on the right, a right-aligned one keeps the last
// characters and is filled on the left. A fill that is not a digit or an ASCII letter is a blank.
//   FormatarCampo("ação 12", 10, false, '0') == "000ACAO 12"
std::string FormatarCampo(std::string_view texto, int tamanho, bool alinharEsquerda = false,
                          char preenchimento = '0');

// FormatarCampo written over the `tamanho` characters at `campo`.
void FormatarCampoEm(char* campo, std::string_view texto, int tamanho, bool alinharEsquerda = false,
                     char preenchimento = '0');
// FormatarCampoEm for a width above 0 and a fill that is a digit, a capital letter or a blank.
void ColocarCampo(char* campo, size_t largura, std::string_view texto, bool alinharEsquerda,
                  char preenchimento);
// FormatarCampo appended to `destino`.
void AcrescentarCampo(std::string& destino, std::string_view texto, int tamanho,
                      bool alinharEsquerda = false, char preenchimento = '0');

// The conversion error of the platform for the character that starts or continues at byte
// `posicao` of the UTF-8 text, quoted whole ("'A' não é um número inteiro válido").
[[noreturn]] void RecusarDigito(std::string_view texto, size_t posicao);

// One configurable weighted check digit.
//   Weights cycle through pesos[0..quantidadePesos) starting at the rightmost digit (or at the
//   leftmost one when daEsquerda); with somaAlgarismos each product adds its decimal digits
//   (14 counts 1 + 4). r = sum mod modulo. The digit is modulo - r with complemento, else r;
//   a remainder listed in trocas gives its own character instead.
// Example, modulo 11 with weights 2..9 from the right over "001": 1*2 = 2, r = 2, 11 - 2 = "9".
struct RegraDigito {
  struct Troca {
    int8_t resto = -1;
    char digito = 0;
  };
  std::array<int8_t, 24> pesos{};
  int quantidadePesos = 0;
  bool daEsquerda = false;
  int modulo = 11;
  bool somaAlgarismos = false;
  bool complemento = true;
  std::array<Troca, 2> trocas{};
  // The weights of up to 64 digits, and what each digit adds at each position, laid out in the
  // digits' own order and filled by Expandida(): from the first entry for a rule read from the
  // left, ending at the last one for a rule read from the right. A longer text, or a rule
  // without them, cycles through `pesos`.
  std::array<int8_t, 64> pesoAlinhado{};
  std::array<std::array<uint16_t, 10>, 64> parcela{};
  bool expandida = false;
  // Eight digits summed at a time: plain products, or digit sums of weights 1 and 2 only.
  bool oitoPorVez = false;

  // A product's decimal digits added (14 gives 5), for products below 1,000.
  static constexpr unsigned SomaDosAlgarismos(unsigned produto) {
    return produto - 9 * (produto / 10 + produto / 100);
  }
  constexpr unsigned Parcela(unsigned digito, int peso) const {
    const unsigned produto = digito * static_cast<unsigned>(peso);
    return somaAlgarismos ? SomaDosAlgarismos(produto) : produto;
  }
  constexpr RegraDigito Expandida() const {
    RegraDigito r = *this;
    const size_t n = r.parcela.size();
    r.oitoPorVez = true;
    for (size_t k = 0; k < n; ++k) {
      const size_t posicao = daEsquerda ? k : n - 1 - k;
      const int8_t peso = pesos[k % static_cast<size_t>(quantidadePesos)];
      r.pesoAlinhado[posicao] = peso;
      for (unsigned d = 0; d < 10; ++d) {
        r.parcela[posicao][d] = static_cast<uint16_t>(Parcela(d, peso));
      }
      if (somaAlgarismos && peso != 1 && peso != 2) r.oitoPorVez = false;
    }
    r.expandida = true;
    return r;
  }
};

// The conversion error of the first character that is not a digit, in the rule's order.
[[noreturn]] void RecusarNaoDigito(std::string_view digitos, const RegraDigito& regra);
// The weighted sum through `pesos` itself: a rule without Expandida() or a text above 64 digits.
unsigned SomaCiclica(std::string_view digitos, const RegraDigito& regra);

namespace detalhe {

inline constexpr uint64_t kUns = 0x0101010101010101ULL;

// The weighted sum of eight digits (bytes 0..9, the first in the lowest byte) by their eight
// weights. Split into four 16-bit lanes, the digits of even and of odd positions each meet
// their weights, reversed, in one multiplication: the sum of the four products is the
// product's fourth lane.
inline unsigned SomaOito(uint64_t digitos, uint64_t pesos, bool somaAlgarismos) {
  static_assert(std::endian::native == std::endian::little);
  constexpr uint64_t kPares = 0x00FF00FF00FF00FFULL;
  const uint64_t invertidos = __builtin_bswap64(pesos);
  auto soma = static_cast<unsigned>(((digitos & kPares) * ((invertidos >> 8) & kPares)) >> 48) +
              static_cast<unsigned>((((digitos >> 8) & kPares) * (invertidos & kPares)) >> 48);
  if (somaAlgarismos) {
    // Weights 1 and 2: a digit of 5 or more at weight 2 gives 2d - 9.
    const uint64_t altos = ((digitos + 0x7B * kUns) & ((pesos & 0x02 * kUns) << 6)) >> 7;
    soma -= 9 * static_cast<unsigned>((altos * kUns) >> 56);
  }
  return soma;
}

// Inline, so that a rule named at the call folds its choices away.
inline unsigned SomaPonderada(std::string_view digitos, const RegraDigito& regra) {
  const size_t n = digitos.size();
  if (!regra.expandida || n > regra.parcela.size()) return SomaCiclica(digitos, regra);
  const char* d = digitos.data();
  const size_t inicio = regra.daEsquerda ? 0 : regra.parcela.size() - n;
  unsigned soma = 0;
  size_t i = 0;
  if (regra.oitoPorVez) {
    for (; i + 8 <= n; i += 8) {
      uint64_t oito, pesos;
      std::memcpy(&oito, d + i, 8);
      std::memcpy(&pesos, regra.pesoAlinhado.data() + inicio + i, 8);
      if (!AsciiDigits8(oito)) RecusarNaoDigito(digitos, regra);
      soma += SomaOito(oito - 0x30 * kUns, pesos, regra.somaAlgarismos);
    }
  }
  // The rest one table read a digit.
  for (; i < n; ++i) {
    const auto digito = static_cast<unsigned>(static_cast<unsigned char>(d[i]) - '0');
    if (digito > 9) RecusarNaoDigito(digitos, regra);
    soma += regra.parcela[inicio + i][digito];
  }
  return soma;
}

}  // namespace detalhe

inline int RestoPonderado(std::string_view digitos, const RegraDigito& regra) {
  return static_cast<int>(detalhe::SomaPonderada(digitos, regra) %
                          static_cast<unsigned>(regra.modulo));
}
// The digit character of a remainder; a result above 9 without a trocas entry cannot occur in
// the rules below (every rule maps those remainders).
inline char DigitoPorResto(int resto, const RegraDigito& regra) {
  for (const auto& troca : regra.trocas) {
    if (troca.digito != 0 && troca.resto == resto) return troca.digito;
  }
  return static_cast<char>('0' + (regra.complemento ? regra.modulo - resto : resto));
}
inline char CalcularDigito(std::string_view digitos, const RegraDigito& regra) {
  return DigitoPorResto(RestoPonderado(digitos, regra), regra);
}

// Weights 2, 1, 2, 1 from the right, digit sums added, 10 - r (0 when r is 0).
inline constexpr RegraDigito kModulo10 =
    RegraDigito{{2, 1}, 2, false, 10, true, true, {{{0, '0'}}}}.Expandida();
// Weights 2..9 from the right, 11 - r, and 0 when r is 0 or 1.
inline constexpr RegraDigito kModulo11 =
    RegraDigito{{2, 3, 4, 5, 6, 7, 8, 9}, 8, false, 11, false, true, {{{0, '0'}, {1, '0'}}}}
        .Expandida();

// DigitoModulo10(Texto): kModulo10 as a one-character text.
std::string DigitoModulo10(std::string_view texto);
// DigitoModulo11(Texto, PesoMaximo, RetornarResto): weights 2..pesoMaximo from the right; the
// remainder itself (it can be "10") or 11 - r, 0 when that is 10 or 11.
std::string DigitoModulo11(std::string_view texto, int pesoMaximo = 9, bool retornarResto = false);

// The text from its first "-" or digit 1..9 to the end ("0012345" gives "12345", "000" gives "").
std::string ExtrairNumeroSignificativo(std::string_view texto);

// The text shaped by an edit mask "mask;saveLiterals;blank" (literals not in the text):
// "#", "0", "9", "L", "l", "A", "a", "C", "c" take one character, "\" makes the next character a
// literal, a leading "!" right-aligns the text under the placeholders.
//   AplicarMascara("#####\\-##;0; ", "12345678") == "12345-678"
std::string AplicarMascara(std::string_view mascara, std::string_view texto);

// Whole cents of an amount, rounded half away from zero (R$ 0,0050 gives 1 cent, -0,0050 gives
// -1). Every amount the engine writes as cents goes through this function.
int64_t ParaCentavos(Currency valor);
// Amount of a number of cents.
constexpr Currency DeCentavos(int64_t centavos) {
  return Currency::FromScaled(centavos * 100);
}

// Delphi-style Trim: drops characters up to the blank from both ends.
std::string_view Aparar(std::string_view texto);

}  // namespace kapro
