/*
 * Loads a station's serial reader settings from the database, opens the port with them and cuts
 * the incoming bytes into readings. After Abre succeeds, Chegou runs as data arrives, adds it to
 * recebido_ and hands each complete reading to OnLeitura. An unfinished reading stays in that
 * buffer until its remaining bytes come.
 */
#include "framework/app/leitor_serial.h"

#include <algorithm>
#include <cctype>

#include "core/kapro_util.h"
#include "framework/app/session_setup.h"

namespace kapro {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

}  // namespace

ConfiguracaoLeitor LeConfiguracaoLeitor(db::Connection& conn, double empresa,
                                        const std::string& estacao) {
  auto q = conn.Prepare(
      "SELECT /*PRG #6018 */ TIPO_LEITOR, PORTA_LEITOR, BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, "
      "BITS_PARADA_LEITOR, PARIDADE_LEITOR, CONTROLE_FLUXO_LEITOR FROM KAPRO_PCP.PARAMETRO_BALANCA "
      "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ESTACAO = :ESTACAO");
  q->SetParam("CODIGO_EMPRESA", Variant(static_cast<int64_t>(empresa)));
  q->SetParam("ESTACAO", Variant(estacao));
  q->Execute();
  ConfiguracaoLeitor c;
  // Without a row for this company and station the defaults are returned; Existe is set only once
  // a row is found.
  if (!q->Next()) return c;
  c.Existe = true;
  c.Tipo = Texto(q->Value(0));
  c.Porta = Texto(q->Value(1));
  c.BitsSegundo = q->Value(2);
  c.BitsDados = q->Value(3);
  c.BitsParada = q->Value(4);
  c.Paridade = Texto(q->Value(5));
  c.ControleFluxo = Texto(q->Value(6));
  return c;
}

// Only names made wholly of letters and digits are looked up. COM1 is searched for as
// KAPRO_PORTA_COM1 and as COM1 under PortasSeriais, and is returned as given if no setting exists;
// /dev/ttyS0 has slashes and passes straight through.
std::string DispositivoDaPorta(const std::string& porta) {
  bool nome = !porta.empty();
  for (char ch : porta) nome = nome && std::isalnum(static_cast<unsigned char>(ch));
  if (!nome) return porta;
  const std::string maiusculo = MaiusculasAscii(porta);
  const std::string ambiente = "KAPRO_PORTA_" + maiusculo;
  const std::string dispositivo = ReadSetting(ambiente.c_str(), maiusculo.c_str(), "PortasSeriais");
  return dispositivo.empty() ? porta : dispositivo;
}

LeitorSerial::LeitorSerial(std::string inicio, std::string fim, QObject* parent)
    : QObject(parent), inicio_(std::move(inicio)), fim_(std::move(fim)) {
  QObject::connect(&porta_, &QSerialPort::readyRead, this, [this] { Chegou(); });
}

LeitorSerial::~LeitorSerial() {
  // Closing an open port calls OnEstado, so whatever that callback uses must outlive this object.
  Fecha();
}

void LeitorSerial::Configura(QSerialPort& porta, const ConfiguracaoLeitor& c) {
  porta.setPortName(QString::fromStdString(DispositivoDaPorta(c.Porta)));
  // An empty or unlisted rate leaves the port's present rate, which may come from an earlier
  // configuration; data bits below work the same way.
  if (!c.BitsSegundo.IsNullOrEmpty()) {
    const int64_t b = c.BitsSegundo.AsInteger();
    if (b == 2400 || b == 4800 || b == 9600 || b == 14400 || b == 19200 || b == 38400)
      porta.setBaudRate(static_cast<qint32>(b));
  }
  if (!c.BitsDados.IsNullOrEmpty()) {
    const int64_t d = c.BitsDados.AsInteger();
    // The DataBits enumerators equal the number of bits, so the cast is valid within this range.
    if (d >= 5 && d <= 8) porta.setDataBits(static_cast<QSerialPort::DataBits>(d));
  }
  // An empty value counts as 0 and, like anything except 1 and 1.5, selects two stop bits.
  // Comparing with == works because both numbers are exact in binary.
  const double parada = c.BitsParada.IsNullOrEmpty() ? 0 : c.BitsParada.AsFloat();
  porta.setStopBits(parada == 1     ? QSerialPort::OneStop
                    : parada == 1.5 ? QSerialPort::OneAndHalfStop
                                    : QSerialPort::TwoStop);
  porta.setParity(c.Paridade == "Nenhum"  ? QSerialPort::NoParity
                  : c.Paridade == "Par"   ? QSerialPort::EvenParity
                  : c.Paridade == "Ímpar" ? QSerialPort::OddParity
                  : c.Paridade == "Marca" ? QSerialPort::MarkParity
                                          : QSerialPort::SpaceParity);
  // Any other text leaves the port's flow control as it was.
  if (c.ControleFluxo == "Nenhum") porta.setFlowControl(QSerialPort::NoFlowControl);
  if (c.ControleFluxo == "Hardware") porta.setFlowControl(QSerialPort::HardwareControl);
  if (c.ControleFluxo == "Software") porta.setFlowControl(QSerialPort::SoftwareControl);
}

bool LeitorSerial::Abre(const ConfiguracaoLeitor& c) {
  Fecha();
  Configura(porta_, c);
  return AbreComoEsta();
}

bool LeitorSerial::AbreComoEsta() {
  // Half a reading left from an earlier opening must not be joined to the first bytes of this one.
  recebido_.clear();
  if (!porta_.open(QIODevice::ReadOnly)) return false;
  // A pseudo-terminal takes no modem lines; only a real port answers these.
  if (porta_.flowControl() != QSerialPort::HardwareControl) porta_.setRequestToSend(false);
  porta_.setDataTerminalReady(false);
  if (OnEstado) OnEstado(true);
  return true;
}

void LeitorSerial::Fecha() {
  // Returning here keeps OnEstado(false) for ports that were really open, so Abre can call this
  // freely.
  if (!porta_.isOpen()) return;
  porta_.close();
  if (OnEstado) OnEstado(false);
}

// Removes the complete readings from the buffer and returns them without their delimiters. With
// start "<" and end ">", the buffer "x<12><3" returns "12" and keeps "<3" for the next call.
std::vector<std::string> SeparaLeituras(std::string& recebido, const std::string& inicio,
                                        const std::string& fim) {
  std::vector<std::string> leituras;
  // Without an end string nothing can mark where a reading stops, so the bytes are discarded
  // instead of piling up.
  if (fim.empty()) {
    recebido.clear();
    return leituras;
  }
  for (;;) {
    const size_t de = recebido.find(inicio);
    if (de == std::string::npos) {
      // Keep only what may be the beginning of a start string.
      size_t manter = std::min(recebido.size(), inicio.size() - 1);
      while (manter > 0 &&
             recebido.compare(recebido.size() - manter, manter, inicio, 0, manter) != 0)
        --manter;
      recebido.erase(0, recebido.size() - manter);
      break;
    }
    const size_t ate = recebido.find(fim, de + inicio.size());
    if (ate == std::string::npos) {
      // Dropping what precedes the start makes the size tested next that of the unfinished reading
      // alone.
      recebido.erase(0, de);
      if (recebido.size() <= kMaximoLeitura) break;
      // A start without its end for longer than any reading: a device sending noise. The start
      // is dropped (without one, all but what may begin the end) and the rest searched again.
      recebido.erase(0, inicio.empty() ? recebido.size() - (fim.size() - 1) : inicio.size());
      continue;
    }
    // A second start before the end is kept as content: "<1<2>" gives "1<2".
    leituras.push_back(recebido.substr(de + inicio.size(), ate - de - inicio.size()));
    recebido.erase(0, ate + fim.size());
  }
  return leituras;
}

void LeitorSerial::Chegou() {
  recebido_ += porta_.readAll().toStdString();
  // The readings are already split off into their own vector, so a callback that closes or reopens
  // the port does not disturb this loop.
  for (const std::string& leitura : SeparaLeituras(recebido_, inicio_, fim_))
    if (OnLeitura) OnLeitura(leitura);
}

}  // namespace kapro
