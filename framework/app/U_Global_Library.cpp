/*
 * Keeps the library's connection in a hidden widget and manages its life together with a shared
 * search dialog. BancoraLoad must run first, since BancoraSync and the clock reader both
 * dereference Global_Library; BancoraSync then configures the connection and BancoraExit tears
 * everything down. SaveLog does not touch the database and appends to a text file per day.
 */
#include "framework/app/U_Global_Library.h"

#include <filesystem>
#include <fstream>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/environment.h"

namespace kapro {

TGlobal_Library* Global_Library = nullptr;
TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

TGlobal_Library::TGlobal_Library() {
  setObjectName("Global_Library");
  setWindowTitle("Global_Library");
  DBXConnection.AfterConnect = [this](LibraryDatabase& s) { DBXConnectionAfterConnect(s); };
  SQLconectionThreads.BeforeConnect = [this](LibraryDatabase& s) {
    SQLconectionThreadsBeforeConnect(s);
  };
  FormCreate();
}

void TGlobal_Library::FormCreate() {
  SQLconectionThreads.Close();
}

void TGlobal_Library::DBXConnectionAfterConnect(LibraryDatabase& sender) {
  SessionSetUp(sender, sender.Param("DEFAULT COMPANY"), 0);
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(LibraryDatabase& sender) {
  // The parameters are copied at the moment of connecting, so this connection follows whatever
  // BancoraSync set last. EnableBCD is written after the copy so that the copied set cannot
  // override it.
  sender.SetParams(DBXConnection.Params());
  sender.SetParam("EnableBCD", "False");
}

void TGlobal_Library::SQLconectionThreadsAfterConnect(LibraryDatabase& sender) {
  DBXConnectionAfterConnect(sender);
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) {
  SelectCompany(DBXConnection, codigo_empresa);
}

void TGlobal_Library::SaveLog(const std::string& mensagem, const std::string& nome) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(ui::Env().HostFolder()) / "LogPDV";
  std::error_code error;
  // The error_code overload reports failure without throwing. The folder itself is tested next,
  // because an already existing folder also makes this call return false.
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder)) return;
  const TDateTime now = ui::Env().Now();
  const std::string file =
      (nome.empty() ? std::string("Notificacoes_") : nome) + FormatDateTime("yymmdd", now) + ".txt";
  std::ofstream out(folder / file, std::ios::app | std::ios::binary);
  if (!out) throw Exception("Acesso negado ao arquivo: " + (folder / file).string());
  // INICIO is looked for first, so a message holding both words gets no blank line after it. The
  // search is case-sensitive and also matches inside longer words; either match leaves out the
  // timestamp.
  if (mensagem.find("INICIO") != std::string::npos)
    out << mensagem << "\r\n";
  else if (mensagem.find("FIM") != std::string::npos)
    out << mensagem << "\r\n\r\n";
  else
    out << FormatDateTime("dd/mm/yyyy hh:nn:ss", now) << " - " << mensagem << "\r\n";
  // Output is buffered, so a write failure such as a full disk may only show at the flush; the
  // stream's destructor would swallow it.
  if (!out.flush()) throw Exception("Falha ao gravar o arquivo " + (folder / file).string());
}

void BancoraLoad() {
  Global_Library = new TGlobal_Library;
  F_PesquisaGlobal7 = ui::CreateForm<TF_PesquisaGlobal7>(&Global_Library->DBXConnection);
  SetServerClock([] { return DataServidor(Global_Library->DBXConnection); }, false);
}

void BancoraSync(const char* connectionText, void* handle) {
  const db::ConnectParams params = db::ParseConnectionText(connectionText ? connectionText : "");
  LibraryDatabase& connection = Global_Library->DBXConnection;
  connection.Close();
  connection.SetParam("SERVER NAME", params.Database);
  connection.SetParam("USER NAME", params.UserName);
  connection.SetParam("PASSWORD", params.Password);
  // The connection object is reused between calls, so a company left by an earlier call has to be
  // removed, not just left unset.
  if (params.DefaultCompany.empty())
    connection.RemoveParam("DEFAULT COMPANY");
  else
    connection.SetParam("DEFAULT COMPANY", params.DefaultCompany);
  if (handle)
    connection.Adopt(handle);
  else
    connection.Open();
}

void BancoraExit() {
  // The clock reader goes first because it dereferences Global_Library, and the dialog goes before
  // the widget that owns its connection. Each exchange nulls the global before the delete, so a
  // repeated call deletes only null pointers.
  SetServerClock({}, false);
  delete std::exchange(F_PesquisaGlobal7, nullptr);
  delete std::exchange(Global_Library, nullptr);
}

}  // namespace kapro
