#pragma once
// What the return forms' tests share: the application object and the CNAB 240 importer in the
// export table the forms resolve importers from.
#include <QApplication>

#include "framework/app/exports.h"
#include "tests/collection/base_retorno.h"

namespace kapro::teste {

inline void PreparaTelasRetorno() {
  static int argc = 1;
  static char nome[] = "telas_retorno";
  static char* argv[] = {nome, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  static const ExportEntry exportadas[] = {
      {"ex_importa_retorno_cobranca_cnab240",
       reinterpret_cast<void*>(ImportadorDeTeste("ex_importa_retorno_cobranca_cnab240"))},
  };
  RegisterExports(exportadas);
}

}  // namespace kapro::teste
