/*
 * Turns the digits of a collection bar code into the printed digit line and the bar picture, and
 * dates into due-date factors. EscreverLinhaDigitavel picks one of two builds of the same template
 * by code length and writes into the caller's buffer; TbkCobCodBar::LinhaDigitavel wraps it in a
 * string. Imagem draws what CodificarBarras returns and recognises failure by its exact text
 * "Erro", so the two must change together.
 */
#include "boleto/bkCodigoBarra.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "boleto/bkTexto.h"

namespace kapro {

int FatorVencimento(TDateTime data) {
  static const TDateTime kBase1997 = EncodeDate(1997, 10, 7);
  static const TDateTime kBase2025 = EncodeDate(2025, 2, 22);
  // Whole days between calendar days: the time of day does not count.
  const double dia = std::floor(data.Value);
  // The restart keeps the factor at four digits: 2025-02-21 gives 9999 on the first base,
  // 2025-02-22 gives 1000.
  if (dia >= kBase2025.Value) return static_cast<int>(dia - kBase2025.Value) + 1000;
  return static_cast<int>(dia - kBase1997.Value);
}

namespace {

// The line of a code; kCompleto when it has all 44 characters, so every part has a known width.
template <bool kCompleto>
size_t Linha(std::string_view c, char* linha) {
  const auto parte = [&](size_t inicio, size_t fim) {  // 1-based, inclusive
    if constexpr (kCompleto) return std::string_view(c.data() + inicio - 1, fim - inicio + 1);
    // A short code yields shorter or empty parts here; without the bounds test substr would throw.
    return inicio <= c.size() ? c.substr(inicio - 1, std::min(fim, c.size()) - inicio + 1)
                              : std::string_view();
  };
  char* fim = linha;
  // A field with its modulo-10 digit, split by "." after its fifth character, then a blank.
  const auto campo = [&](std::string_view a, std::string_view b) {
    // Room for the longest field, ten digits, plus its check digit.
    char digitos[12];
    std::copy(a.begin(), a.end(), digitos);
    std::copy(b.begin(), b.end(), digitos + a.size());
    const size_t n = a.size() + b.size();
    digitos[n] = CalcularDigito(std::string_view(digitos, n), kModulo10);
    // The cut stays within the digits when the field is short: an empty one has only its check
    // digit, so n + 1 is 1.
    const size_t corte = std::min<size_t>(5, n + 1);
    fim = std::copy(digitos, digitos + corte, fim);
    *fim++ = '.';
    fim = std::copy(digitos + corte, digitos + n + 1, fim);
    *fim++ = ' ';
  };
  // The line reorders the code: positions 20 to 44 come forward into the three fields, while the
  // digit at 5 and the block 6 to 19 go last.
  campo(parte(1, 4), parte(20, 24));
  campo(parte(25, 34), {});
  campo(parte(35, 44), {});
  const std::string_view geral = parte(5, 5), fatorValor = parte(6, 19);
  fim = std::copy(geral.begin(), geral.end(), fim);
  *fim++ = ' ';
  fim = std::copy(fatorValor.begin(), fatorValor.end(), fim);
  return static_cast<size_t>(fim - linha);
}

}  // namespace

size_t EscreverLinhaDigitavel(std::string_view codigo, char* linha) {
  // A code longer than 44 can take the fixed-width build too, since no part reaches past position
  // 44.
  return codigo.size() >= 44 ? Linha<true>(codigo, linha) : Linha<false>(codigo, linha);
}

std::string TbkCobCodBar::LinhaDigitavel() const {
  char linha[kMaiorLinhaDigitavel];
  return std::string(linha, EscreverLinhaDigitavel(Codigo, linha));
}

std::string TbkCobCodBar::CodificarBarras() const {
  static constexpr std::array<const char*, 10> kPadroes = {
      "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010"};
  std::string digitos;
  for (char ch : Codigo) {
    if (ch < '0' || ch > '9') return "Erro";
    digitos += ch;
  }
  // Digits are encoded in pairs, so an odd count gets a leading zero; otherwise the last pair
  // would read past the end.
  if (digitos.size() % 2 != 0) digitos.insert(digitos.begin(), '0');
  std::string padrao = "0000";
  // The first digit of a pair sets the bars, the second the spaces between them: "01" joins 00110
  // and 10001 into 0100101001.
  for (size_t i = 0; i < digitos.size(); i += 2) {
    const char* barras = kPadroes[digitos[i] - '0'];
    const char* espacos = kPadroes[digitos[i + 1] - '0'];
    for (int k = 0; k < 5; ++k) {
      padrao += barras[k];
      padrao += espacos[k];
    }
  }
  return padrao + "100";
}

TbkImagemBarras TbkCobCodBar::Imagem() const {
  TbkImagemBarras imagem;
  const std::string padrao = CodificarBarras();
  if (padrao == "Erro") {
    imagem.Erro = true;
    return imagem;
  }
  // A 44-digit code gives 4 + 22 * 10 + 3 = 227 elements; the count is odd, so the picture begins
  // and ends in black. Its width is 4 + 22 * 18 + 5 = 405 pixels.
  for (size_t i = 0; i < padrao.size(); ++i) {
    const uint8_t cor = i % 2 == 0 ? 1 : 0;
    imagem.Linha.insert(imagem.Linha.end(), padrao[i] == '1' ? 3 : 1, cor);
  }
  imagem.Largura = static_cast<int>(imagem.Linha.size());
  return imagem;
}

}  // namespace kapro
