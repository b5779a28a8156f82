/*
 * Cuts a cleaned CMC-7 line into cheque fields by fixed positions and sets the serial reader's
 * frame marks and starting port values.
 */
#include "receivables/settlement/leitor_cheque.h"

#include "core/kapro_util.h"

namespace kapro {

namespace {

std::string Parte(std::string_view s, size_t de, size_t ate) {
  // Positions are 1-based and inclusive; without this test substr would throw for a line shorter
  // than de - 1.
  if (s.size() < de) return {};
  return std::string(s.substr(de - 1, ate - de + 1));
}

}  // namespace

LeituraCMC7 DivideCMC7(std::string_view leitura) {
  const std::string linha = LimpaCMC7(leitura);
  return {Parte(linha, 1, 3), Parte(linha, 4, 7), Parte(linha, 12, 17), Parte(linha, 24, 29),
          linha};
}

LeitorCheque::LeitorCheque(QObject* parent) : LeitorSerial("\x02<", ":\x03", parent) {
  Porta().setPortName("COM2");
  Porta().setBaudRate(QSerialPort::Baud2400);
  Porta().setDataBits(QSerialPort::Data7);
  Porta().setParity(QSerialPort::NoParity);
  Porta().setStopBits(QSerialPort::OneStop);
  Porta().setFlowControl(QSerialPort::NoFlowControl);
}

}  // namespace kapro
