// libFuzzer target of the serial readers' lines: the input arrives in pieces (each byte below
// 4 ends a piece) at a cheque reader's start and end strings and at a bar-code reader's end
// only; what waits for its end never grows past the limit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/app/leitor_serial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string cheque, barras;
  std::string pedaco;
  const auto entrega = [&] {
    cheque += pedaco;
    barras += pedaco;
    for (const std::string& l : kapro::SeparaLeituras(cheque, "\x02<", ":\x03"))
      if (l.find(":\x03") != std::string::npos) __builtin_trap();
    (void)kapro::SeparaLeituras(barras, "", "\r");
    if (cheque.size() > kapro::kMaximoLeitura + 2 || barras.size() > kapro::kMaximoLeitura)
      __builtin_trap();
    pedaco.clear();
  };
  for (size_t i = 0; i < size; ++i) {
    pedaco += static_cast<char>(data[i]);
    if (data[i] < 4) entrega();
  }
  entrega();
  return 0;
}
