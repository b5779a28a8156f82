#include "host/database.h"

#include "core/exceptions.h"
#include "database/loader.h"
#include "framework/app/session_setup.h"

namespace kapro::host {

std::string UserPassword() {
  return ReadSetting("KAPRO_DB_PASSWORD", "Password");
}

void CreateDatabase(const std::string& path, bool demo) {
  database::CreateOptions options;
  options.ServerPassword = UserPassword();
  options.RolePassword = RolePassword();
  if (options.RolePassword.empty())
    throw Exception(
        "sem senha do papel: configure KAPRO_ROLE_PASSWORD (ou RolePassword no kapro.ini)");
  if (demo) {
    options.DemoPassword = UserPassword();
    if (options.DemoPassword.empty())
      throw Exception(
          "sem senha para o usuário de demonstração: configure KAPRO_DB_PASSWORD (ou Password no "
          "kapro.ini)");
  }
  database::CreateDatabase(path, options);
}

std::unique_ptr<db::Connection> OpenSession(const std::string& path, const std::string& user,
                                            const std::string& password) {
  db::ConnectParams params;
  params.Database = path;
  params.UserName = user;
  params.Password = password;
  std::unique_ptr<db::Connection> session;
  try {
    session = database::OpenDatabase(params);
  } catch (const EDatabaseError& e) {
    // A logon refused without a password: the setting that gives it is what the user lacks.
    if (!password.empty() || user.empty() || e.Code() != -1017) throw;
    throw Exception(std::string(e.what()) + " (sem senha para " + user +
                    ": configure KAPRO_DB_PASSWORD, ou Password no kapro.ini)");
  }
  // A user reaches the tables through the application role (on a server only through it),
  // which the host's own reads need before a library takes it again. A wrong password is
  // the library's to report, with its error form, when it takes the role.
  const std::string role = RolePassword();
  if (!user.empty() && !role.empty()) {
    try {
      session->ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY :senha", {Variant(role)});
    } catch (const EDatabaseError& e) {
      if (e.Code() != -1979) throw;
    }
  }
  return session;
}

std::unique_ptr<db::Connection> OpenDeskSession(const std::string& path, const std::string& user) {
  return OpenSession(path, user.empty() ? "DEMO" : user, UserPassword());
}

}  // namespace kapro::host
