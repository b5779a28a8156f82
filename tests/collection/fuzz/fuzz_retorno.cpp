// libFuzzer target of a return importer family: every input is imported as a return file into
// a demo database. A refusal (EAbort after its message) is an answer; any other exception or
// a crash is a fault. Built by scripts/fuzz (KAPRO_FUZZ with clang), one program per family.
// The "bancos" program serves every importer of the banks with layouts of their own: the
// input's first byte picks the importer, the rest is the file; with KAPRO_FUZZ_SEMENTES set
// to a folder it first writes there one seed of each family.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "tests/collection/base_retorno.h"
#include "tests/collection/retornos_bancos.h"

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
#elif defined(KAPRO_FAMILIA_BANCOS)
constexpr const char* kNome = "RETORNO.RET";
#else
constexpr double kConta = 20;  // Banco do Brasil, CNAB 400 type 7
constexpr const char* kNome = "BB.RET";
#endif

kapro::teste::BaseRetorno& Base() {
  static kapro::teste::BaseRetorno base;
  return base;
}

#if defined(KAPRO_FAMILIA_BANCOS)
// One return per bank account, picked by the input's first byte.
const std::vector<double>& Retornos() {
  static const std::vector<double> r = [] {
    std::vector<double> v;
    for (const kapro::teste::ContaRetorno& c : kapro::teste::ContasRetornoBancos())
      v.push_back(Base().NovoRetorno(c.conta));
    return v;
  }();
  return r;
}
#else
double Retorno() {
  static const double r = Base().NovoRetorno(kConta);
  return r;
}
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
#if defined(KAPRO_FAMILIA_BANCOS)
  if (const char* pasta = std::getenv("KAPRO_FUZZ_SEMENTES")) {
    const auto contas = kapro::teste::ContasRetornoBancos();
    for (const kapro::teste::RetornoExemplo& e : kapro::teste::RetornosDeExemplo()) {
      const auto& conta = kapro::teste::ContaDoImportador(e.exportacao);
      const char seletor = static_cast<char>(&conta - contas.data());
      kapro::WriteFileBytes(std::filesystem::path(pasta) / (e.familia + ".ret"),
                            std::string(1, seletor) + e.bytes);
    }
    return 0;
  }
  // The database and its returns are made here, outside the time limit of an input.
  Retornos();
#else
  Retorno();
#endif
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kapro::teste::BaseRetorno& base = Base();
#if defined(KAPRO_FAMILIA_BANCOS)
  if (size == 0) return 0;
  const double retorno = Retornos()[data[0] % Retornos().size()];
  ++data;
  --size;
#else
  const double retorno = Retorno();
#endif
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
