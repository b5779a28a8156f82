#pragma once
// The local stand-ins of outside services that the tests and the host's commands run: an HTTP
// server on 127.0.0.1 in a thread of its own.
#include <thread>

namespace httplib {
class Server;
}

namespace kapro::net {

// Binds `servidor` (its routes set) to `porta` (0: any free port; a port in use raises) and runs
// it in `linha`; returns the port once it answers.
int IniciaServidorLocal(httplib::Server& servidor, int porta, std::thread& linha);
// Stops it and waits for its thread.
void ParaServidorLocal(httplib::Server& servidor, std::thread& linha);

}  // namespace kapro::net
