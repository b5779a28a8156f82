#pragma once
// The kinds of message of the collection library's message boxes and their titles.
#include <string_view>

namespace kapro {

enum class TtipoMensagem { alerta = 0, erro = 1, confirmacao = 2, informacao = 3 };

constexpr std::string_view TituloMensagem(TtipoMensagem tipo) {
  switch (tipo) {
    case TtipoMensagem::alerta:
      return ".:: Advertência ::.";
    case TtipoMensagem::erro:
      return ".:: Erro ::.";
    case TtipoMensagem::confirmacao:
      return ".:: Confirmação ::.";
    case TtipoMensagem::informacao:
      break;
  }
  return ".:: Informação ::.";
}

}  // namespace kapro
