// The cheque reader on one end of a pseudo-terminal pair: the line settings of the
// workstation's row, the framing and the cut of the CMC-7 line.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "receivables/settlement/leitor_cheque.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/par_pty.h"
#include "tests/receivables/base_liquidacao.h"

namespace kapro::teste {
namespace {

TEST(LeitorCheque, LeituraSerialEmDuasPartes) {
  EnsureQtApp();
  BaseLiquidacao base;
  ParPty pty;
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, TIPO_LEITOR, "
      "PORTA_LEITOR, BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, "
      "PARIDADE_LEITOR, CONTROLE_FLUXO_LEITOR) VALUES (1, 'CAIXA1', 'S', :P, 9600, 8, 2, "
      "'Par', 'Qualquer')",
      {Variant(pty.Nome)});
  const ConfiguracaoLeitor c = LeConfiguracaoLeitor(*base.Conn, 1, "CAIXA1");
  ASSERT_TRUE(c.Existe);
  EXPECT_EQ(c.Tipo, "S");
  EXPECT_FALSE(LeConfiguracaoLeitor(*base.Conn, 1, "OUTRA").Existe);

  LeitorCheque leitor;
  std::vector<std::string> leituras;
  bool ativo = false;
  leitor.OnLeitura = [&](const std::string& l) { leituras.push_back(l); };
  leitor.OnEstado = [&](bool a) { ativo = a; };
  ASSERT_TRUE(leitor.Abre(c)) << leitor.Porta().errorString().toStdString();
  EXPECT_TRUE(ativo);
  EXPECT_EQ(leitor.Porta().baudRate(), 9600);
  EXPECT_EQ(leitor.Porta().dataBits(), QSerialPort::Data8);
  EXPECT_EQ(leitor.Porta().stopBits(), QSerialPort::TwoStop);
  EXPECT_EQ(leitor.Porta().parity(), QSerialPort::EvenParity);
  EXPECT_EQ(leitor.Porta().flowControl(), QSerialPort::NoFlowControl);  // unknown text: kept

  // Noise, then a reading split across two writes, then a second one.
  pty.Escreve("xx\x02<23730690<018000");
  pty.Escreve("1235>200001234567:\x03\x02<34112345<0010000018>900000654321:\x03");
  ASSERT_TRUE(Espera([&] { return leituras.size() == 2; }));
  EXPECT_EQ(leituras[0], "23730690<0180001235>200001234567");
  const LeituraCMC7 l = DivideCMC7(leituras[0]);
  EXPECT_EQ(l.Banco, "237");
  EXPECT_EQ(l.Agencia, "3069");
  EXPECT_EQ(l.Cheque, "000123");
  EXPECT_EQ(l.Conta, "123456");
  EXPECT_EQ(l.CodigoBarra, "237306900180001235200001234567");
  leitor.Fecha();
  EXPECT_FALSE(ativo);
}

TEST(LeitorCheque, CorteDaLinhaEPortas) {
  // An unreadable character is cleaned away: the line is one short; a short line gives what
  // it has.
  EXPECT_EQ(DivideCMC7("<2373069?<0180001235>200001234567:").CodigoBarra.size(), 29u);
  const LeituraCMC7 curta = DivideCMC7("2373");
  EXPECT_EQ(curta.Banco, "237");
  EXPECT_EQ(curta.Agencia, "3");
  EXPECT_EQ(curta.Cheque, "");
  // A port name maps to a device through its setting; a device path stays as it is.
  setenv("KAPRO_PORTA_COM7", "/dev/ttyUSB3", 1);
  EXPECT_EQ(DispositivoDaPorta("COM7"), "/dev/ttyUSB3");
  unsetenv("KAPRO_PORTA_COM7");
  EXPECT_EQ(DispositivoDaPorta("/dev/pts/9"), "/dev/pts/9");
}

}  // namespace
}  // namespace kapro::teste
