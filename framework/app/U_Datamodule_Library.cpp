/*
 * Sets up the library's shared database and grid texts, and gives its sessions their company. The
 * connect handler is attached in the constructor, so a later connection gets its session set-up
 * from the database's own parameter. The session reader goes through the global pointer, which
 * must be assigned before it is called.
 */
#include "framework/app/U_Datamodule_Library.h"

#include <filesystem>

#include "framework/app/session_setup.h"
#include "platform/ui/environment.h"

namespace kapro {

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library() {
  Database1.AfterConnect = [this](LibraryDatabase& sender) { Database1AfterConnect(sender); };
  DataModuleCreate();
}

void TDataModule_Library::DataModuleCreate() {
  const std::string file = ui::Env().HostFolder() + "traducaodevexpress.ini";
  if (!std::filesystem::exists(file)) return;
  cxLocalizer.LoadFromFile(file);
  cxLocalizer.SetLanguageIndex(1);
  cxLocalizer.Active = true;
}

void TDataModule_Library::Database1AfterConnect(LibraryDatabase& sender) {
  SessionSetUp(sender, sender.Param("DEFAULT COMPANY"), 1);
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
  SelectCompany(Database1, codigo_empresa);
}

void LeSessaoBDE(std::string& Texto) {
  db::Connection& database = DataModule_Library->Database1;
  auto query = database.Prepare(
      "select * from kapro.kapro_session where name like '*BDE*%' order by n_value");
  query->Execute();
  const int name = query->FindColumn("NAME");
  const int value = query->FindColumn("C_VALUE");
  std::string text;
  while (query->Next()) {
    std::string line = query->AsString(name);
    // Every marker in the name goes: "*BDE*USER" becomes "USER".
    for (size_t at = line.find("*BDE*"); at != std::string::npos; at = line.find("*BDE*"))
      line.erase(at, 5);
    text += line + "=" + query->AsString(value) + "\r\n";
  }
  query->Close();
  database.ExecSQL("delete kapro.kapro_session where name like '*BDE*%'");
  // Assigned last, so a database error leaves the caller's text as it was.
  Texto = text;
}

}  // namespace kapro
