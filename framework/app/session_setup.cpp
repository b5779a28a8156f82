#include "framework/app/session_setup.h"

#include <QSettings>
#include <cstdlib>

#include "framework/core/format.h"
#include "platform/ui/environment.h"

namespace kapro {

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string RolePassword() {
  if (const char* value = std::getenv("KAPRO_ROLE_PASSWORD")) return value;
  const QString ini = QString::fromStdString(ui::Env().HostFolder() + "kapro.ini");
  return QSettings(ini, QSettings::IniFormat)
      .value("Database/RolePassword")
      .toString()
      .toStdString();
}

void SelectCompany(db::Connection& connection, double company) {
  connection.ExecSQL("BEGIN KAPRO.PKG_KAPRO.SET_EMPRESA(:empresa); END;", {company});
}

void SessionSetUp(db::Connection& connection, const std::string& defaultCompany,
                  double fallbackCompany) {
  const std::string password = RolePassword();
  try {
    connection.ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY " + password);
  } catch (const EDatabaseError& e) {
    std::string message = e.Message();
    ReplaceAll(message, password, "***");
    throw EDatabaseError(message, e.Code(), "SET ROLE KAPRO_USER IDENTIFIED BY ***");
  }
  connection.ExecSQL("BEGIN KAPRO.SET_NLS_PARAMETERS; END;");
  SelectCompany(connection, StrToFloatDef(defaultCompany, fallbackCompany));
}

}  // namespace kapro
