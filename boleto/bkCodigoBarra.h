#pragma once
// The FEBRABAN collection bar code: due-date factor, digitable line and the interleaved 2 of 5
// bar pattern.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"

namespace kapro {

// Days from 1997-10-07 to the date's calendar day, or, from 2025-02-22 on, days from
// 2025-02-22 plus 1000. Negative before 1997-10-07.
int FatorVencimento(TDateTime data);

// A monochrome picture of the bar code: one pixel row (1 = black) repeated `Altura` times.
// A code with a non-digit has width 0 and Erro set (the picture shows "Erro").
struct TbkImagemBarras {
  int Largura = 0;
  int Altura = 50;
  bool Erro = false;
  std::vector<uint8_t> Linha;
};

// The digitable line is at most 54 characters (47 digits, three dots and four blanks).
inline constexpr size_t kMaiorLinhaDigitavel = 54;
// TbkCobCodBar::LinhaDigitavel of the code written at `linha`; returns its length.
size_t EscreverLinhaDigitavel(std::string_view codigo, char* linha);

// A title's bar code and digitable line held in place, with no text allocated.
struct TbkCodigoELinha {
  std::array<char, 44> codigo;
  std::array<char, kMaiorLinhaDigitavel> linha;
  uint8_t tamanhoCodigo = 0, tamanhoLinha = 0;

  std::string_view Codigo() const { return {codigo.data(), tamanhoCodigo}; }
  std::string_view Linha() const { return {linha.data(), tamanhoLinha}; }
};

class TbkCobCodBar {
 public:
  std::string Codigo;  // the 44-digit bar code

  // Five groups joined by blanks, the first three split by "." and closed by their modulo-10
  // digits: "00190.00009 01234.567004 00000.001180 4 13120000012345".
  std::string LinhaDigitavel() const;
  // "0" narrow, "1" wide: start "0000", digit pairs interleaved (bars, spaces), stop "100";
  // "Erro" when the code holds a non-digit.
  std::string CodificarBarras() const;
  // Narrow elements 1 pixel, wide 3; even elements black, odd white.
  TbkImagemBarras Imagem() const;
};

}  // namespace kapro
