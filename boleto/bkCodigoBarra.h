#pragma once
// The FEBRABAN collection bar code: due-date factor, digitable line and the interleaved 2 of 5
// bar pattern.
#include <cstdint>
#include <string>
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
