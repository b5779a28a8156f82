/*
 * Runs the libraries' entry points inside ui::Guard, so a failure in their work ends there instead
 * of crossing into the host. The start functions register the exports and the opener and then
 * create the globals. The session hand-over creates the globals again if they are absent, and the
 * two host entries report their text through a callback.
 */
#include "framework/app/library_frame.h"

#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_Global_Library.h"
#include "framework/app/U_Library.h"
#include "framework/app/form_registry.h"
#include "platform/ui/guard.h"

namespace kapro {

// A host may load a library again after its LibExit. When the system kept it in memory (a
// thread's cache with a destructor pins it), its load routine has not run again: the
// session hand-over runs it.
void ExportDBSync(void* handle) noexcept {
  ui::Guard([&] {
    if (!DataModule_Library) LibraryLoad();
    LibrarySync(handle);
  });
}
void ExportLibExit() noexcept {
  ui::Guard(LibraryExit);
}

void ExportDBSyncXE(void* handle, const char* connectionText) noexcept {
  ui::Guard([&] {
    if (!Global_Library) BancoraLoad();
    BancoraSync(connectionText, handle);
  });
}
void ExportSetEmpresa(double codigo_empresa) noexcept {
  ui::Guard([&] { Global_Library->SetEmpresa(codigo_empresa); });
}
void ExportBancoraExit() noexcept {
  ui::Guard(BancoraExit);
}

int ExportHostAbrir(db::Connection& conn, const char* classe, const char* const* argumentos,
                    int quantos, LinhaHost linha, void* contexto) noexcept {
  // Stays at Falhou when the guard stops an exception, so the host still gets the failure code.
  auto resultado = ResultadoAbertura::Falhou;
  ui::Guard([&] {
    const std::vector<std::string> lidos(argumentos, argumentos + quantos);
    // A null classe is taken as an empty name. The text passed to linha is lent for that call: a
    // callback that keeps it must copy it.
    resultado = AbreFormRegistrado(conn, classe ? classe : "", lidos,
                                   [&](const std::string& l) { linha(l.c_str(), contexto); });
  });
  return static_cast<int>(resultado);
}

void ExportHostLista(LinhaHost linha, void* contexto) noexcept {
  ui::Guard([&] {
    for (const std::string& classe : FormsRegistrados()) {
      std::string texto = classe;
      for (const std::string& chave : ChavesDoForm(classe)) texto += "\t" + chave;
      linha(texto.c_str(), contexto);
    }
  });
}

void StartLibrary(std::span<const ExportEntry> table, LibraryDatabase::Opener opener) noexcept {
  RegisterExports(table);
  // The exports and the opener are in place before the load runs, so whatever it starts can
  // already use them.
  LibraryDatabase::SetOpener(std::move(opener));
  ui::Guard(LibraryLoad);
}
void StartBancora(std::span<const ExportEntry> table, LibraryDatabase::Opener opener) noexcept {
  RegisterExports(table);
  LibraryDatabase::SetOpener(std::move(opener));
  ui::Guard(BancoraLoad);
}

}  // namespace kapro
