/*
 * Turns free text into fixed-width fields, supports the check-digit rules, shapes text with edit
 * masks and rounds amounts to cents. The field functions all end in ColocarCampo, which trims the
 * text and tries a fast ASCII copy before handing long or accented text to ColocarCortado. The
 * inline check-digit code of the header comes here for sums it cannot take from its tables and for
 * reporting a character that is not a digit. Nothing is remembered between calls; the one shared
 * datum is a constant folding table.
 */
#include "boleto/bkTexto.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/nao_converte.h"

namespace kapro {
namespace {

bool IsAsciiLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char Maiuscula(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// The plain character a code point becomes inside a field (after upper-casing).
constexpr char DobrarCodigo(char32_t c) {
  if (c >= 'a' && c <= 'z') c -= 32;
  if (c >= 224 && c <= 254 && c != 247) c -= 32;  // Latin-1 lower case letters
  if (c >= 32 && c <= 126 && c != '?') return static_cast<char>(c);
  if (c >= 192 && c <= 196) return 'A';
  if (c == 199) return 'C';
  if (c >= 200 && c <= 203) return 'E';
  if (c >= 204 && c <= 207) return 'I';
  if (c == 209) return 'N';
  if (c >= 210 && c <= 214) return 'O';
  if (c >= 217 && c <= 220) return 'U';
  return ' ';
}

// Computed at compile time, so that folding an ASCII character is a single table read in the copy
// loop.
constexpr auto kDobradosAscii = [] {
  std::array<char, 128> t{};
  for (char32_t c = 0; c < 128; ++c) t[c] = DobrarCodigo(c);
  return t;
}();

char Dobrar(char32_t c) {
  return c < 128 ? kDobradosAscii[c] : DobrarCodigo(c);
}

}  // namespace

// The result is a view into the caller's text, not a copy, and is valid only as long as that text.
// Bytes are compared as unsigned, because as negative chars the bytes of accented UTF-8 letters
// would count as below the blank and be cut off.
std::string_view Aparar(std::string_view texto) {
  size_t a = 0, b = texto.size();
  while (a < b && static_cast<unsigned char>(texto[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(texto[b - 1]) <= ' ') --b;
  return texto.substr(a, b - a);
}

namespace {

// ColocarCampo writes its fill unchanged, so the functions that accept any fill pass it through
// here first: 'x' becomes 'X' and '*' a blank.
char Preenchimento(char c) {
  return IsAsciiLetterOrDigit(c) ? Maiuscula(c) : ' ';
}

// The folded characters of an ASCII text written at `alvo`, digits a word at a time as they
// are (the last word overlapping the one before); false when a character above ASCII turns up.
[[gnu::always_inline]] inline bool CopiarDobrado(char* alvo, std::string_view texto) {
  const size_t n = texto.size();
  const char* p = texto.data();
  size_t i = 0;
  // Digits fold to themselves, so a word of eight digits can be copied unchanged. At the first
  // word with anything else the loop stops, and the byte loop below resumes at that `i`.
  if (n >= 8) {
    for (; i + 8 <= n; i += 8) {
      uint64_t oito;
      std::memcpy(&oito, p + i, 8);
      if (!AsciiDigits8(oito)) break;
      std::memcpy(alvo + i, &oito, 8);
    }
    // True only when no word was refused. For 11 digits the loop copied bytes 0 to 7 and this word
    // covers 3 to 10; rewriting the shared bytes does no harm, as they are the same.
    if (i + 8 > n) {
      uint64_t ultimos;
      std::memcpy(&ultimos, p + n - 8, 8);
      if (AsciiDigits8(ultimos)) {
        std::memcpy(alvo + n - 8, &ultimos, 8);
        return true;
      }
    }
  } else if (n >= 4) {
    // Four to seven characters fit in two overlapping halves, tested together as one word: with
    // six, bytes 0 to 3 and 2 to 5.
    uint32_t primeiros, ultimos;
    std::memcpy(&primeiros, p, 4);
    std::memcpy(&ultimos, p + n - 4, 4);
    if (AsciiDigits8(primeiros | uint64_t{ultimos} << 32)) {
      std::memcpy(alvo, &primeiros, 4);
      std::memcpy(alvo + n - 4, &ultimos, 4);
      return true;
    }
  }
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    // The characters before this one are already written, so after a false result the caller has
    // to rewrite the field.
    if (c >= 0x80) return false;
    alvo[i] = kDobradosAscii[c];
  }
  return true;
}

// `n` copies of `c` at `p`, a word at a time (the last one overlapping), with no call.
void Encher(char* p, size_t n, char c) {
  // The multiplication repeats the byte in all eight positions: '0' (0x30) gives
  // 0x3030303030303030.
  const uint64_t w = 0x0101010101010101ULL * static_cast<unsigned char>(c);
  // Each branch needs `n` to be at least its word size, or the last word would start before `p`.
  // With 11, words go to offsets 0 and 3.
  if (n >= 8) {
    for (size_t i = 0; i + 8 <= n; i += 8) std::memcpy(p + i, &w, 8);
    std::memcpy(p + n - 8, &w, 8);
  } else if (n >= 4) {
    std::memcpy(p, &w, 4);
    std::memcpy(p + n - 4, &w, 4);
  } else if (n >= 2) {
    std::memcpy(p, &w, 2);
    std::memcpy(p + n - 2, &w, 2);
  } else if (n == 1) {
    *p = c;
  }
}

// ColocarCampo for a trimmed text that is too long or not ASCII: kept out of line, so that the
// usual short text does not pay for its frame.
[[gnu::noinline]] void ColocarCortado(char* campo, size_t largura, std::string_view aparado,
                                      bool alinharEsquerda, char preenchimento) {
  // ASCII text arrives here only when longer than the field, which keeps the subtraction below
  // from wrapping around.
  if (IsAscii(aparado)) {
    // Too long: its first or last `largura` characters fill the field.
    CopiarDobrado(campo, alinharEsquerda ? aparado.substr(0, largura)
                                         : aparado.substr(aparado.size() - largura));
    return;
  }
  // The whole field is filled first, which also erases what an abandoned CopiarDobrado left in it.
  std::fill(campo, campo + largura, preenchimento);
  // Width counts characters, not bytes: "ação" has six bytes but four letters, so in a width of 5,
  // right-aligned with '0', it gives "0ACAO".
  const std::u32string letras = Utf8ToU32(aparado);
  const size_t copiar = std::min(letras.size(), largura);
  const size_t origem = alinharEsquerda ? 0 : letras.size() - copiar;
  const size_t alvo = alinharEsquerda ? 0 : largura - copiar;
  for (size_t i = 0; i < copiar; ++i) campo[alvo + i] = Dobrar(letras[origem + i]);
}

}  // namespace

void ColocarCampo(char* campo, size_t largura, std::string_view texto, bool alinharEsquerda,
                  char preenchimento) {
  const std::string_view aparado = Aparar(texto);
  if (aparado.size() <= largura) {
    // A text that fits whole, copied as it is folded unless a character above ASCII turns up.
    const size_t resto = largura - aparado.size();
    // An empty text succeeds here with nothing copied, and Encher then fills the whole width.
    if (CopiarDobrado(campo + (alinharEsquerda ? 0 : resto), aparado)) {
      Encher(alinharEsquerda ? campo + aparado.size() : campo, resto, preenchimento);
      return;
    }
  }
  ColocarCortado(campo, largura, aparado, alinharEsquerda, preenchimento);
}

void FormatarCampoEm(char* campo, std::string_view texto, int tamanho, bool alinharEsquerda,
                     char preenchimento) {
  // A width of zero or less leaves the buffer untouched.
  if (tamanho <= 0) return;
  ColocarCampo(campo, static_cast<size_t>(tamanho), texto, alinharEsquerda,
               Preenchimento(preenchimento));
}

void AcrescentarCampo(std::string& destino, std::string_view texto, int tamanho,
                      bool alinharEsquerda, char preenchimento) {
  if (tamanho <= 0) return;
  const auto largura = static_cast<size_t>(tamanho);
  const size_t inicio = destino.size();
  // Growing the string may move its storage, so `texto` must not be a view into `destino`, and the
  // pointer is taken only afterwards.
  destino.resize(inicio + largura);
  ColocarCampo(destino.data() + inicio, largura, texto, alinharEsquerda,
               Preenchimento(preenchimento));
}

std::string FormatarCampo(std::string_view texto, int tamanho, bool alinharEsquerda,
                          char preenchimento) {
  std::string campo;
  AcrescentarCampo(campo, texto, tamanho, alinharEsquerda, preenchimento);
  return campo;
}

void RecusarDigito(std::string_view texto, size_t posicao) {
  const auto continuacao = [&](size_t i) {
    return (static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80;
  };
  // A UTF-8 character has at most four bytes, hence the limits of both loops. In "1ç2", position 1
  // or 2 gives the same two bytes, so the message quotes "ç" and not half of it.
  size_t inicio = posicao, fim = posicao + 1;
  while (inicio > 0 && posicao - inicio < 3 && continuacao(inicio)) --inicio;
  while (fim < texto.size() && fim - inicio < 4 && continuacao(fim)) ++fim;
  throw NaoEInteiro(std::string(texto.substr(inicio, fim - inicio)));
}

// The direction decides which character is reported: for "1A2B" a rule read from the right names
// "B", one read from the left names "A".
void RecusarNaoDigito(std::string_view digitos, const RegraDigito& regra) {
  const size_t n = digitos.size();
  for (size_t k = 0; k < n; ++k) {
    const size_t posicao = regra.daEsquerda ? k : n - 1 - k;
    if (digitos[posicao] < '0' || digitos[posicao] > '9') RecusarDigito(digitos, posicao);
  }
  // Reached only when every character is a digit, which means the caller refused a valid text.
  // Throwing also keeps the promise of [[noreturn]].
  throw std::logic_error("a text of digits refused");
}

unsigned SomaCiclica(std::string_view digitos, const RegraDigito& regra) {
  // The whole text is checked before any digit is added, so the subtraction of '0' below cannot go
  // negative.
  if (!IsAsciiDigits(digitos)) RecusarNaoDigito(digitos, regra);
  const size_t n = digitos.size();
  unsigned soma = 0;
  for (size_t k = 0, peso = 0; k < n; ++k) {
    const auto digito = static_cast<unsigned>(digitos[regra.daEsquerda ? k : n - 1 - k] - '0');
    soma += regra.Parcela(digito, regra.pesos[peso]);
    // After the last weight the cycle restarts: with eight weights, the ninth digit read takes the
    // first weight again.
    peso = peso + 1 == static_cast<size_t>(regra.quantidadePesos) ? 0 : peso + 1;
  }
  return soma;
}

// For "1834", from the right: 4*2 = 8, 3*1 = 3, 8*2 = 16 counted as 7, 1*1 = 1; the sum 19 leaves
// 9, and 10 - 9 gives "1".
std::string DigitoModulo10(std::string_view texto) {
  return std::string(1, CalcularDigito(texto, kModulo10));
}

std::string DigitoModulo11(std::string_view texto, int pesoMaximo, bool retornarResto) {
  return Modulo11(texto, pesoMaximo, retornarResto);
}

// Whatever precedes the first match is dropped, letters included, while later zeros stay: "A00120"
// gives "120".
std::string ExtrairNumeroSignificativo(std::string_view texto) {
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '-' || (texto[i] >= '1' && texto[i] <= '9'))
      return std::string(texto.substr(i));
  }
  return {};
}

std::string AplicarMascara(std::string_view mascara, std::string_view texto) {
  // Sections: the mask itself, whether literals are part of the text, the blank character.
  const size_t fimMascara = [&] {
    for (size_t i = 0; i < mascara.size(); ++i) {
      // An escaped character is skipped, so "\;" stays in the mask and does not end it.
      if (mascara[i] == '\\') {
        ++i;
      } else if (mascara[i] == ';') {
        return i;
      }
    }
    return mascara.size();
  }();
  // The blank stays "_" unless a character follows the second semicolon: ";0; " selects a space,
  // ";0" alone does not.
  char branco = '_';
  const std::string_view resto =
      fimMascara < mascara.size() ? mascara.substr(fimMascara + 1) : std::string_view();
  if (const size_t p = resto.find(';'); p != std::string_view::npos && p + 1 < resto.size()) {
    branco = resto[p + 1];
  }
  struct Posicao {
    bool literal;
    char c;
  };
  std::vector<Posicao> posicoes;
  bool direita = false;
  size_t vagas = 0;
  for (size_t i = 0; i < fimMascara; ++i) {
    const char c = mascara[i];
    if (c == '!') {
      direita = true;
    } else if (c == '>' || c == '<') {
      continue;
    } else if (c == '\\' && i + 1 < fimMascara) {
      posicoes.push_back({true, mascara[++i]});
    } else if (std::string_view("#09LlAaCc").find(c) != std::string_view::npos) {
      posicoes.push_back({false, c});
      ++vagas;
    } else {
      posicoes.push_back({true, c});
    }
  }
  std::string entrada(texto);
  // Excess text is cut on the side away from the alignment, so the size never exceeds `vagas` and
  // the subtraction below cannot wrap around.
  if (entrada.size() > vagas)
    entrada = direita ? entrada.substr(entrada.size() - vagas) : entrada.substr(0, vagas);
  const size_t inicio = direita ? vagas - entrada.size() : 0;
  std::string saida;
  size_t vaga = 0;
  for (const auto& p : posicoes) {
    if (p.literal) {
      saida += p.c;
      continue;
    }
    const size_t k = vaga++;
    // Places without text receive the blank while literals are written regardless, so an empty
    // text still gives the full shape of the mask.
    saida += (k >= inicio && k - inicio < entrada.size()) ? entrada[k - inicio] : branco;
  }
  return saida;
}

int64_t ParaCentavos(Currency valor) {
  const int64_t s = valor.Scaled();
  // Scaled() counts ten-thousandths, so adding 50 before dividing by 100 rounds halves up: 12.3450
  // is 123450 and gives 1235, 12.3449 gives 1234. Integer division truncates toward zero, so a
  // negative amount is rounded as its positive counterpart and negated: -12.3450 gives -1235.
  return s >= 0 ? (s + 50) / 100 : -((-s + 50) / 100);
}

}  // namespace kapro
