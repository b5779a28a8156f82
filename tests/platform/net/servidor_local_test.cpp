#include "platform/net/servidor_local.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace kapro::net {
namespace {

// A second local server on a port in use is refused, where it would bind beside the first and
// take part of its requests.
TEST(ServidorLocal, PortInUseIsRefused) {
  httplib::Server primeiro;
  primeiro.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("primeiro", "text/plain");
  });
  std::thread linha;
  const int porta = IniciaServidorLocal(primeiro, 0, linha);

  httplib::Server segundo;
  std::thread outra;
  try {
    IniciaServidorLocal(segundo, porta, outra);
    ParaServidorLocal(segundo, outra);
    ADD_FAILURE() << "a second server bound port " << porta;
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "A porta " + std::to_string(porta) + " não está livre");
  }
  httplib::Client cliente("127.0.0.1", porta);
  const auto resposta = cliente.Get("/");
  ASSERT_TRUE(resposta);
  EXPECT_EQ(resposta->body, "primeiro");
  ParaServidorLocal(primeiro, linha);
}

}  // namespace
}  // namespace kapro::net
