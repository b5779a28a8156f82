#include "framework/app/U_Library.h"

#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_Erro.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/core/format.h"
#include "framework/db/helpers.h"
#include "platform/ui/guard.h"

namespace kapro {

void LibraryLoad() {
  F_Erro = new TF_Erro;
  DataModule_Library = new TDataModule_Library;
  SetServerClock([] { return DataServidor(DataModule_Library->Database1); }, true);
}

void LibrarySync(void* handle) {
  ui::SetExceptionHandler([](const std::exception& e) { F_Erro->Translate(e); });
  // Attaching the same handle again keeps the connection the library's queries use.
  LibraryDatabase& database = DataModule_Library->Database1;
  database.Attach(handle);
  std::string text;
  LeSessaoBDE(text);
  database.SetParamsText(text);
  int64_t language = 1;
  if (!TryStrToInt(database.Param("LANGUAGE"), language)) language = 1;
  DataModule_Library->siLangDispatcher_Main.ActiveLanguage = int(language);
}

void LibraryExit() {
  ui::SetExceptionHandler({});
  SetServerClock({}, false);
  delete std::exchange(F_Erro, nullptr);
  delete std::exchange(DataModule_Library, nullptr);
}

}  // namespace kapro
