#include "platform/net/servidor_local.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace kapro::net {

int IniciaServidorLocal(httplib::Server& servidor, int porta, std::thread& linha) {
  // The library's default also shares the port (SO_REUSEPORT): a second server on a port in
  // use would bind and split the requests with the first.
  servidor.set_socket_options([](socket_t socket) {
    int sim = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
  });
  if (porta == 0) {
    porta = servidor.bind_to_any_port("127.0.0.1");
  } else if (!servidor.bind_to_port("127.0.0.1", porta)) {
    throw std::runtime_error("A porta " + std::to_string(porta) + " não está livre");
  }
  linha = std::thread([&servidor] { servidor.listen_after_bind(); });
  while (!servidor.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return porta;
}

void ParaServidorLocal(httplib::Server& servidor, std::thread& linha) {
  servidor.stop();
  linha.join();
}

}  // namespace kapro::net
