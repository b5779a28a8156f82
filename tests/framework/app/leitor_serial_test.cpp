#include "framework/app/leitor_serial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kapro {
namespace {

// Bytes as a port delivers them, in pieces: the readings and what is kept for the next piece.
TEST(LeitorSerial, SeparaAsLeiturasDosPedacosQueChegam) {
  using Leituras = std::vector<std::string>;
  const std::string ruido(kMaximoLeitura + 10, 'x');
  const struct {
    const char* nome;
    std::string inicio, fim;
    std::vector<std::string> pedacos;
    Leituras leituras;
    std::string resto;
  } casos[] = {
      {"cheque",
       "\x02<",
       ":\x03",
       {"lixo\x02<123", "45:\x03\x02<6:\x03\x02"},
       {"12345", "6"},
       "\x02"},
      {"sem início", "", "\r", {"789\r12", "3\r"}, {"789", "123"}, ""},
      {"fim partido", "<", ">", {"<ab", "c", ">"}, {"abc"}, ""},
      {"início partido", "\x02<", ":\x03", {"\x02", "<1:\x03"}, {"1"}, ""},
      // Noise after a byte of the start string is not kept.
      {"ruído", "\x02<", ":\x03", {"\x02" + ruido, "x\x02"}, {}, "\x02"},
      // A start that never ends is dropped once it passes the limit; a later reading is read.
      {"início sem fim", "<", ">", {"<" + ruido, "<ok>"}, {"ok"}, ""},
      {"sem início, sem fim", "", "\r\n", {ruido + "\r"}, {}, "\r"},
      {"sem fim", "<", "", {"<a>"}, {}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string recebido;
    Leituras lidas;
    for (const std::string& p : c.pedacos) {
      recebido += p;
      for (const std::string& l : SeparaLeituras(recebido, c.inicio, c.fim)) lidas.push_back(l);
      EXPECT_LE(recebido.size(), kMaximoLeitura);
    }
    EXPECT_EQ(lidas, c.leituras);
    EXPECT_EQ(recebido, c.resto);
  }
}

}  // namespace
}  // namespace kapro
