#pragma once
// The cheque reader: a CMC-7 line read on a serial port (framed by STX "<" and ":" ETX) or
// typed into the bar-code field, cleaned and cut into the cheque's bank, agency, number and
// account. The port and line settings are the company's and workstation's
// KAPRO_PCP.PARAMETRO_BALANCA row; a port name such as "COM2" is a device through the setting
// KAPRO_PORTA_<NAME> (else the key <NAME> of [PortasSeriais] in kapro.ini), else the name
// itself is the device.
#include <QObject>
#include <QSerialPort>
#include <functional>
#include <string>

#include "platform/db/connection.h"

namespace kapro {

// The reader's row; `Existe` false when the workstation has none.
struct ConfiguracaoLeitor {
  bool Existe = false;
  std::string Tipo;  // "S" serial, "L" typing into the bar-code field, other: by hand
  std::string Porta;
  Variant BitsSegundo, BitsDados, BitsParada;
  std::string Paridade, ControleFluxo;
};
ConfiguracaoLeitor LeConfiguracaoLeitor(db::Connection& conn, double empresa,
                                        const std::string& estacao);

// The device of a port name.
std::string DispositivoDaPorta(const std::string& porta);

// A cleaned CMC-7 line cut at its fixed positions; a shorter line gives the characters it has.
struct LeituraCMC7 {
  std::string Banco, Agencia, Cheque, Conta, CodigoBarra;
};
LeituraCMC7 DivideCMC7(std::string_view leitura);

// The serial reader.
class LeitorCheque : public QObject {
 public:
  explicit LeitorCheque(QObject* parent = nullptr);
  ~LeitorCheque() override;
  // Applies the row's settings (a value outside the known ones leaves the current setting, as
  // the line defaults start: 2400 baud, 7 data bits, no parity, one stop bit, no flow control,
  // DTR and RTS off) and opens the port; false when it cannot be opened.
  bool Abre(const ConfiguracaoLeitor& configuracao);
  void Fecha();
  bool Aberto() const { return porta_.isOpen(); }
  QSerialPort& Porta() { return porta_; }

  // Each text between the framing, as it arrives.
  std::function<void(const std::string&)> OnLeitura;
  // After the port opened (true) or closed (false).
  std::function<void(bool)> OnEstado;

 private:
  void Chegou();
  QSerialPort porta_;
  std::string recebido_;
};

}  // namespace kapro
