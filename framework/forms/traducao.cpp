/*
 * Keeps one language number for the whole process, starting at 1; number 3 selects index 2, while
 * 0 or 4 falls back to index 0.
 */
#include "framework/forms/traducao.h"

namespace kapro {

namespace {
int& Idioma() {
  static int idioma = 1;
  return idioma;
}
}  // namespace

int IdiomaAtivo() {
  return Idioma();
}

void DefineIdiomaAtivo(int idioma) {
  Idioma() = idioma;
}

std::string Traduz(const TextoTraduzido& texto) {
  const int idioma = Idioma();
  return texto[idioma >= 1 && idioma <= 3 ? size_t(idioma - 1) : 0];
}

}  // namespace kapro
