/*
 * Reads the installation's settings and prepares a database session for use. SessionSetUp enables
 * the application role unless the session holds it, sets the NLS parameters and then selects the
 * company; an exception in one step leaves the later ones undone.
 */
#include "framework/app/session_setup.h"

#include <QSettings>
#include <algorithm>
#include <cstdlib>

#include "core/exceptions.h"
#include "core/format.h"
#include "platform/ui/environment.h"

namespace kapro {

std::string ReadSetting(const char* environmentName, const char* iniKey, const char* section) {
  // A variable that is set but empty still wins, so the ini file is read only when the variable
  // does not exist.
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

CifraSettings ChaveCifra() {
  CifraSettings settings{ReadSetting("KAPRO_CIFRA_CHAVE", "ChaveCifra")};
  // Raises here so that no caller receives settings with an empty key.
  if (settings.ChaveInterna.empty()) {
    throw Exception(
        "A chave de cifra da instalação não está configurada (KAPRO_CIFRA_CHAVE ou ChaveCifra "
        "em [Database] do kapro.ini).");
  }
  return settings;
}

void SelectCompany(db::Connection& connection, double company) {
  connection.ExecSQL("BEGIN KAPRO.PKG_KAPRO.SET_EMPRESA(:empresa); END;", {company});
}

bool HoldsApplicationRole(db::Connection& connection) {
  const std::vector<std::string>& roles = connection.Session().Roles;
  return std::find(roles.begin(), roles.end(), "KAPRO_USER") != roles.end();
}

void SessionSetUp(db::Connection& connection, const std::string& defaultCompany,
                  double fallbackCompany) {
  // A session that enabled the role already proved its password: it is not proved again.
  // Bound, so the password never becomes part of a statement text or an error.
  if (!HoldsApplicationRole(connection))
    connection.ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY :senha", {RolePassword()});
  connection.ExecSQL("BEGIN KAPRO.SET_NLS_PARAMETERS; END;");
  // With "3" company 3 is selected; text that is not a number selects fallbackCompany.
  SelectCompany(connection, StrToFloatDef(defaultCompany, fallbackCompany));
}

}  // namespace kapro
