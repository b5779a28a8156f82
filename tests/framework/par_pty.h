#pragma once
// A serial device stood in for by a pseudo-terminal, and a wait on the event loop for what the
// device's reader does.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <string>

namespace kapro::teste {

// A pseudo-terminal pair: the reader opens `Nome`, the test writes to `Mestre`.
struct ParPty {
  ParPty() {
    char nome[256];
    EXPECT_EQ(openpty(&Mestre, &Escravo, nome, nullptr, nullptr), 0);
    Nome = nome;
  }
  ~ParPty() {
    close(Mestre);
    close(Escravo);
  }
  void Escreve(const std::string& s) {
    EXPECT_EQ(write(Mestre, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  int Mestre = -1, Escravo = -1;
  std::string Nome;
};

// Runs the event loop until `feito` or two seconds pass.
template <class F>
bool Espera(F feito) {
  QElapsedTimer t;
  t.start();
  while (!feito() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return feito();
}

}  // namespace kapro::teste
