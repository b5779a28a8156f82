// libFuzzer target of a return importer family: every input is imported as a return file into
// a demo database. A refusal (EAbort after its message) is an answer; any other exception or
// a crash is a fault. Built by scripts/fuzz (KAPRO_FUZZ with clang), one program per family.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/exceptions.h"
#include "tests/collection/base_retorno.h"

namespace {

#if defined(KAPRO_FAMILIA_CNAB240)
constexpr double kConta = 10;  // bank 756, CNAB 240, file names checked
constexpr const char* kNome = "CB281226.RET";
#elif defined(KAPRO_FAMILIA_BRADESCO)
constexpr double kConta = 40;  // bank 237, CNAB 400
constexpr const char* kNome = "CB301226.RET";
#elif defined(KAPRO_FAMILIA_ITAU)
constexpr double kConta = 50;  // bank 341, CNAB 400 with the Itaú columns
constexpr const char* kNome = "IT.RET";
#else
constexpr double kConta = 20;  // Banco do Brasil, CNAB 400 type 7
constexpr const char* kNome = "BB.RET";
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kapro::teste::BaseRetorno base;
  static const double retorno = base.NovoRetorno(kConta);
  base.Mensagens.clear();
  try {
    base.Importa(retorno, kNome, std::string(reinterpret_cast<const char*>(data), size));
  } catch (const kapro::EAbort&) {
  } catch (const std::exception& e) {
    std::cerr << "exception leaving the import: " << e.what() << "\n";
    std::abort();
  }
  return 0;
}
