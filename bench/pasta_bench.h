#pragma once
// The folder a bench writes in: new, of a unique name, inside the user's private scratch folder,
// and removed with all it holds when the bench ends.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/pasta_privada.h"

namespace kapro::bench {

class PastaBench {
 public:
  explicit PastaBench(const std::string& nome) {
    const std::string modelo = PastaTemporariaPrivada() + nome + "-XXXXXX";
    std::vector<char> texto(modelo.begin(), modelo.end());
    texto.push_back('\0');
    if (!::mkdtemp(texto.data())) throw Exception("Não foi possível criar a pasta " + modelo);
    caminho_ = texto.data();
  }
  ~PastaBench() {
    std::error_code ignorado;
    std::filesystem::remove_all(caminho_, ignorado);
  }
  PastaBench(const PastaBench&) = delete;
  PastaBench& operator=(const PastaBench&) = delete;
  const std::filesystem::path& Caminho() const { return caminho_; }

 private:
  std::filesystem::path caminho_;
};

}  // namespace kapro::bench
