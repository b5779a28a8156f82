// Check digits of the unit Rotinas.
#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/nao_converte.h"

namespace kapro {
namespace {

// The text's characters, which must all be digits, as the run time converts them one by one.
std::string SomenteDigitos(std::string_view texto) {
  for (char32_t c : Utf8ToU32(texto))
    if (c < '0' || c > '9') throw NaoEInteiro(U32ToUtf8(std::u32string_view(&c, 1)));
  return std::string(texto);
}

// The digits of a fixed-width code; missing trailing positions count as 0. False when the text
// is longer than the code.
bool DigitosFixos(std::string_view texto, size_t largura, std::string& digitos) {
  if (Utf8Length(texto) > largura) return false;
  digitos = SomenteDigitos(texto);
  digitos.resize(largura, '0');
  return true;
}

// Weights 2, 3, ..., pesoMaximo, 2, ... from the last digit.
int SomaPesos(std::string_view digitos, int pesoMaximo) {
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso >= pesoMaximo ? 2 : peso + 1;
  }
  return soma;
}

// Weights 2, 1, 2, ... from the last digit, each product's digits added.
int SomaModulo10(std::string_view digitos) {
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    const int p = (*it - '0') * peso;
    soma += p / 10 + p % 10;
    peso = 3 - peso;
  }
  return soma;
}

}  // namespace

std::string Modulo11(std::string_view Numero, int PesoMaximo, bool RetornaResto) {
  const int resto = SomaPesos(SomenteDigitos(Numero), PesoMaximo) % 11;
  if (RetornaResto) return std::to_string(resto);
  return resto <= 1 ? "0" : std::to_string(11 - resto);
}

int DigitoModulo(std::string_view Numero, int Modulo) {
  const std::string digitos = SoNumeros(Numero);
  if (Modulo == 10) {
    const int resto = SomaModulo10(digitos) % 10;
    return resto == 0 ? 0 : 10 - resto;
  }
  if (Modulo == 11) {
    const int resto = SomaPesos(digitos, 9) % 11;
    return resto <= 1 ? 0 : 11 - resto;
  }
  return 0;
}

std::string DigitoModulo11Peso7(std::string_view Numero) {
  static constexpr int kPesos[] = {2, 7, 6, 5, 4, 3, 2};
  const std::string s = SomenteDigitos(CompletaZeros(RetiraEspacos(Numero), 7));
  if (s.size() > 7) throw EConvertError("'" + std::string(Numero) + "' tem mais de 7 dígitos");
  int soma = 0;
  for (size_t i = 0; i < 7; ++i) soma += (s[i] - '0') * kPesos[i];
  const int resto = soma % 11;
  return resto <= 1 ? "0" : std::to_string(11 - resto);
}

bool ValidaCodigoBarras(std::string_view Codigo) {
  std::string d;
  if (!DigitosFixos(Codigo, 44, d)) return false;
  const char informado = d[4];
  d.erase(4, 1);  // the other 43 digits
  const int resto = SomaPesos(d, 9) % 11;
  const int dv = resto == 0 || resto == 1 || resto == 10 ? 1 : 11 - resto;
  return informado - '0' == dv;
}

bool ValidaLinhaDigitavel(std::string_view Linha) {
  std::string d;
  if (!DigitosFixos(Linha, 47, d)) return false;
  const std::string_view v(d);
  // Fields 1-9, 11-20 and 22-31, checked by the digits at 10, 21 and 32.
  return DigitoModulo(v.substr(0, 9), 10) == d[9] - '0' &&
         DigitoModulo(v.substr(10, 10), 10) == d[20] - '0' &&
         DigitoModulo(v.substr(21, 10), 10) == d[31] - '0';
}

}  // namespace kapro
