#pragma once
// A reader on a serial port (cheque and bar-code readers): the port and line settings are the
// company's and workstation's KAPRO_PCP.PARAMETRO_BALANCA row; each text between the start and
// the stop string is handed over as it arrives. A port name such as "COM2" is a device through
// the setting KAPRO_PORTA_<NAME> (else the key <NAME> of [PortasSeriais] in kapro.ini), else
// the name itself is the device.
#include <QObject>
#include <QSerialPort>
#include <functional>
#include <string>
#include <vector>

#include "core/variant.h"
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

// The longest reading kept waiting for its end.
inline constexpr size_t kMaximoLeitura = 4096;

// The readings that `recebido` holds, each the text between `inicio` (empty: the end of the
// previous one) and `fim`, taken out of it; what may still begin a reading is left in it, the
// rest dropped, so that it never holds much more than kMaximoLeitura. An empty `fim` reads
// nothing.
std::vector<std::string> SeparaLeituras(std::string& recebido, const std::string& inicio,
                                        const std::string& fim);

class LeitorSerial : public QObject {
 public:
  // `inicio` may be empty: then every text up to `fim` is a reading.
  LeitorSerial(std::string inicio, std::string fim, QObject* parent = nullptr);
  ~LeitorSerial() override;
  // Applies the row's settings (a speed or data-bit count outside the known ones, or a flow
  // control other than "Nenhum", "Hardware" and "Software", keeps the current setting; stop
  // bits other than 1 and 1.5 are two, a parity other than "Nenhum", "Par", "Ímpar" and
  // "Marca" is space) and opens the port with DTR (and, without hardware flow control, RTS)
  // off; false when it cannot be opened.
  bool Abre(const ConfiguracaoLeitor& configuracao);
  // Opens the port with the settings it has; false when it cannot be opened.
  bool AbreComoEsta();
  void Fecha();
  // Applies a row's settings to a port as Abre does, without opening it.
  static void Configura(QSerialPort& porta, const ConfiguracaoLeitor& configuracao);
  bool Aberto() const { return porta_.isOpen(); }
  QSerialPort& Porta() { return porta_; }

  std::function<void(const std::string&)> OnLeitura;
  // After the port opened (true) or closed (false).
  std::function<void(bool)> OnEstado;

 private:
  void Chegou();
  const std::string inicio_, fim_;
  QSerialPort porta_;
  std::string recebido_;
};

}  // namespace kapro
