#pragma once
// A bench's own folder under the temporary folder, named anew each run (no fixed name another
// run or user could hold), removed with everything in it when the object goes.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace kapro::bench {

class PastaPropria {
 public:
  explicit PastaPropria(const std::string& prefixo) {
    std::string modelo = (std::filesystem::temp_directory_path() / (prefixo + ".XXXXXX")).string();
    if (!mkdtemp(modelo.data()))
      throw std::filesystem::filesystem_error("mkdtemp", modelo,
                                              std::error_code(errno, std::generic_category()));
    caminho_ = modelo;
  }
  ~PastaPropria() {
    std::error_code ignorado;
    std::filesystem::remove_all(caminho_, ignorado);
  }
  PastaPropria(const PastaPropria&) = delete;
  PastaPropria& operator=(const PastaPropria&) = delete;
  const std::filesystem::path& Caminho() const { return caminho_; }

 private:
  std::filesystem::path caminho_;
};

}  // namespace kapro::bench
