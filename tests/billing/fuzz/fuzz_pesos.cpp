// libFuzzer target of the load lists' weights files: each line of the input is read as a box;
// a line ends read, with weights that are not negative, or refused with ERecusa.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "billing/romaneio/regras_romaneio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream arquivo(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string linha; std::getline(arquivo, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    try {
      const kapro::romaneio::CaixaPesada c = kapro::romaneio::LeLinhaPesos(linha);
      if (c.peso < 0 || c.pesoEmbalagem < 0) __builtin_trap();
    } catch (const kapro::romaneio::ERecusa&) {
    }
  }
  return 0;
}
