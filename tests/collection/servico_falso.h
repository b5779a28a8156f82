#pragma once
// The tests' local fake of an outside HTTP service: the scripted local server.
#include <httplib.h>

#include "platform/net/servidor_roteiro.h"

namespace kapro::teste {

using ServicoFalso = net::ServidorRoteiro;

}  // namespace kapro::teste
