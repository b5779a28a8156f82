// libFuzzer target of the payment return readers: the first byte chooses the reader, the rest
// is the return file. Every reader must end with rows or an exception it keeps in the form,
// never a crash. The payment fixture's database gives the lookups items to find.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/textfile.h"
#include "payments/returns/retorno_pagamento.h"
#include "tests/payments/base_pagamentos.h"

namespace {

constexpr kapro::LeitorRetorno kLeitores[] = {kapro::ProcessarRetornoCNAB240,
                                              kapro::ProcessarRetornoBrasil,
                                              kapro::ProcessarRetornoBradescoCNAB240,
                                              kapro::ProcessarRetornoREAL,
                                              kapro::ProcessarRetornoItau,
                                              kapro::ProcessarRetornoSantander,
                                              kapro::ProcessarRetornoHSBC,
                                              kapro::ProcessarRetornoBradesco,
                                              kapro::ProcessarRetornoUnibanco,
                                              kapro::ProcessarRetornoSafra};

kapro::teste::BasePagamentos& Base() {
  static kapro::teste::BasePagamentos base;
  return base;
}

}  // namespace

// The database is made here, outside the time limit of an input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Base();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kapro::teste::BasePagamentos& base = Base();
  static const std::string arquivo = (base.Pasta / "retorno.ret").string();
  if (size == 0) return 0;
  const kapro::LeitorRetorno leitor = kLeitores[data[0] % std::size(kLeitores)];
  kapro::WriteFileBytes(arquivo, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  kapro::ProcessarRetornoForm form;
  form.EditArquivo = arquivo;
  form.Aviso = [](const std::string&) {};
  form.ConsultaItemPagamento = kapro::ConsultaItemPagamentoBase(*base.Conn);
  kapro::ProcessarRetornoForm* f = &form;
  kapro::ChamaLeitorRetorno(*base.Conn, &f, leitor);
  if (form.Falha && !form.DadosRetorno.empty()) __builtin_trap();  // a failure keeps no row
  return 0;
}
