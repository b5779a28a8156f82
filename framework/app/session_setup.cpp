#include "framework/app/session_setup.h"

#include <QSettings>
#include <cstdlib>

#include "core/format.h"
#include "platform/ui/environment.h"

namespace kapro {

std::string ReadSetting(const char* environmentName, const char* iniKey, const char* section) {
  if (const char* value = std::getenv(environmentName)) return value;
  const QString ini = QString::fromStdString(ui::Env().HostFolder() + "kapro.ini");
  return QSettings(ini, QSettings::IniFormat)
      .value(QString(section) + "/" + iniKey)
      .toString()
      .toStdString();
}

std::string RolePassword() {
  return ReadSetting("KAPRO_ROLE_PASSWORD", "RolePassword");
}

void SelectCompany(db::Connection& connection, double company) {
  connection.ExecSQL("BEGIN KAPRO.PKG_KAPRO.SET_EMPRESA(:empresa); END;", {company});
}

void SessionSetUp(db::Connection& connection, const std::string& defaultCompany,
                  double fallbackCompany) {
  // Bound, so the password never becomes part of a statement text or an error.
  connection.ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY :senha", {RolePassword()});
  connection.ExecSQL("BEGIN KAPRO.SET_NLS_PARAMETERS; END;");
  SelectCompany(connection, StrToFloatDef(defaultCompany, fallbackCompany));
}

}  // namespace kapro
