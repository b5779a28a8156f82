// libFuzzer target of the warehouse's return file: each line of the input is read by the
// demo warehouse's layout and the optional fields; a line ends read or refused with ERecusa.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "billing/romaneio/regras_romaneio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<kapro::romaneio::CampoLayout> layout{
      {"SEQUENCIAL_PEDIDO", 1, 6}, {"CODIGO_PRODUTO", 7, 6},
      {"QUANTIDADE", 13, 5},       {"PESO", 18, 8},
      {"CODIGO_BARRA", 26, 14},    {"UNIDADE", 40, 3},
      {"CARGA", 43, 10},           {"LINHA_ENTREGA", 53, 4}};
  const std::string texto(reinterpret_cast<const char*>(data), size);
  int numero = 0;
  for (size_t inicio = 0; inicio <= texto.size();) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    try {
      kapro::romaneio::LeLinhaRemessa(layout, std::string_view(texto).substr(inicio, fim - inicio),
                                      ++numero);
    } catch (const kapro::romaneio::ERecusa&) {
    }
    inicio = fim + 1;
  }
  return 0;
}
