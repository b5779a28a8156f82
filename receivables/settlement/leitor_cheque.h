#pragma once
// The cheque reader: a CMC-7 line read on a serial port (framed by STX "<" and ":" ETX) or
// typed into the bar-code field, cleaned and cut into the cheque's bank, agency, number and
// account. The port and its settings are the serial reader's (framework/app/leitor_serial.h).
#include <string>

#include "framework/app/leitor_serial.h"

namespace kapro {

// A cleaned CMC-7 line cut at its fixed positions; a shorter line gives the characters it has.
struct LeituraCMC7 {
  std::string Banco, Agencia, Cheque, Conta, CodigoBarra;
};
LeituraCMC7 DivideCMC7(std::string_view leitura);

// The serial cheque reader; the line starts at 2400 baud, 7 data bits, no parity, one stop
// bit and no flow control until the row's settings apply.
class LeitorCheque : public LeitorSerial {
 public:
  explicit LeitorCheque(QObject* parent = nullptr);
};

}  // namespace kapro
