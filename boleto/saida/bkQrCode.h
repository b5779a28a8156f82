#pragma once
// The PIX QR code of a boleto: the text encoded as UTF-8 with a byte-order mark, in byte mode.
#include <string>
#include <vector>

namespace kapro {

struct ModulosQr {
  int lado = 0;                // modules per side, without the quiet zone
  std::vector<uint8_t> preto;  // lado * lado, row by row; 1 = black
  bool Preto(int x, int y) const { return preto[static_cast<size_t>(y * lado + x)] != 0; }
};

// Raises when the text does not fit a QR code.
ModulosQr CodificarQrCode(const std::string& texto);

}  // namespace kapro
