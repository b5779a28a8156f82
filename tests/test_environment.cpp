// Linked into every test program: tests run offscreen on a screen of 1366 x 768 (the smallest
// desk the forms are made for), in the companies' time zone, and hash passwords with few
// iterations. A variable the caller already set wins (a plain "offscreen" takes that screen).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

// The offscreen platform with its screen described in a file of the temporary folder, removed
// when the program ends.
std::string TelaDeTeste() {
  static std::string arquivo;
  std::error_code erro;
  std::string modelo =
      (std::filesystem::temp_directory_path(erro) / "kapro-tela-XXXXXX.json").string();
  const int fd = mkstemps(modelo.data(), 5);
  if (fd < 0) return "offscreen";
  const std::string tela = R"({"screens":[{"name":"desk","x":0,"y":0,"width":1366,"height":768,)"
                           R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
  const bool escrito = write(fd, tela.data(), tela.size()) == static_cast<ssize_t>(tela.size());
  close(fd);
  if (!escrito) return "offscreen";
  arquivo = modelo;
  std::atexit([] { std::remove(arquivo.c_str()); });
  return "offscreen:configfile=" + arquivo;
}

const bool kAmbiente = [] {
  const char* plataforma = std::getenv("QT_QPA_PLATFORM");
  if (plataforma == nullptr || std::string(plataforma) == "offscreen")
    setenv("QT_QPA_PLATFORM", TelaDeTeste().c_str(), 1);
  setenv("TZ", "America/Sao_Paulo", 0);
  setenv("KAPRO_PASSWORD_ITERATIONS", "1000", 0);
  // The cipher key the installations' stored homologation keys were written with.
  setenv("KAPRO_CIFRA_CHAVE", "k^QYgKWwePfiV#X%-I%EoY5aGFyxS_m@Een5E-=kMZb#k^@", 0);
  tzset();
  return true;
}();

}  // namespace
