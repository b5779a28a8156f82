/*
 * Builds, connects and releases the objects a library's forms share. LibraryLoad must come before
 * LibrarySync, which dereferences the data module and installs a handler that uses the error form.
 * LibraryExit first runs the registered exit actions, while those objects still exist, and then
 * detaches the handlers and frees the objects.
 */
#include "framework/app/U_Library.h"

#include <memory>
#include <vector>

#include "core/format.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_Erro.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/C_PesquisaGlobal5Report.h"
#include "framework/forms/search_dialog.h"
#include "framework/forms/traducao.h"
#include "platform/ui/guard.h"

namespace kapro {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {
// The owner of the report search dialog: freed with the library's statics at unload.
std::unique_ptr<TF_PesquisaGlobal5Report>& ReportOwner() {
  static std::unique_ptr<TF_PesquisaGlobal5Report> owner;
  return owner;
}

std::vector<std::function<void()>>& AcoesSaida() {
  static std::vector<std::function<void()>> acoes;
  return acoes;
}
}  // namespace

void LibraryLoad() {
  DataModule_Library = new TDataModule_Library;
  db::Connection* database = &DataModule_Library->Database1;
  F_PesquisaGlobal = ui::CreateForm<TF_PesquisaGlobal>(database);
  F_PesquisaGlobal2 = ui::CreateForm<TF_PesquisaGlobal2>(database);
  F_PesquisaGlobal5 = ui::CreateForm<TF_PesquisaGlobal5>(database);
  ReportOwner().reset(ui::CreateForm<TF_PesquisaGlobal5Report>(database));
  F_PesquisaGlobal5Report = ReportOwner().get();
  F_Erro = new TF_Erro;
  SetServerClock([] { return DataServidor(DataModule_Library->Database1); }, true);
}

void LibrarySync(void* handle) {
  ui::SetExceptionHandler([](const std::exception& e) { F_Erro->Translate(e); });
  // Attaching the same handle again keeps the connection the library's queries use.
  LibraryDatabase& database = DataModule_Library->Database1;
  database.Attach(handle);
  std::string text;
  LeSessaoBDE(text);
  // The session text carries LANGUAGE among its parameters, so it has to be stored before the
  // language is read below.
  database.SetParamsText(text);
  int64_t language = 1;
  // A missing or non-numeric LANGUAGE selects language 1; the value is assigned again so that
  // nothing depends on what a failed conversion leaves in the variable.
  if (!TryStrToInt(database.Param("LANGUAGE"), language)) language = 1;
  DataModule_Library->siLangDispatcher_Main.ActiveLanguage = int(language);
  DefineIdiomaAtivo(int(language));
}

void AoSairDaBiblioteca(std::function<void()> acao) {
  AcoesSaida().push_back(std::move(acao));
}

void LibraryExit() {
  // Actions registered as A, B, C run as C, B, A. The list is swapped out first, so an action that
  // registers another one does not alter the vector being walked; the new one waits for a later
  // call.
  for (std::vector<std::function<void()>> acoes = std::exchange(AcoesSaida(), {}); !acoes.empty();
       acoes.pop_back())
    acoes.back()();
  // The handler uses F_Erro and the clock reader uses the data module, so both are detached before
  // those objects are deleted.
  ui::SetExceptionHandler({});
  SetServerClock({}, false);
  DefineIdiomaAtivo(1);
  delete std::exchange(F_PesquisaGlobal, nullptr);
  delete std::exchange(F_PesquisaGlobal2, nullptr);
  delete std::exchange(F_PesquisaGlobal5, nullptr);
  delete std::exchange(F_Erro, nullptr);
  delete std::exchange(DataModule_Library, nullptr);
}

}  // namespace kapro
