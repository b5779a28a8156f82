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
    throw Exception("no role password: set KAPRO_ROLE_PASSWORD (or RolePassword in kapro.ini)");
  if (demo) {
    options.DemoPassword = UserPassword();
    if (options.DemoPassword.empty())
      throw Exception(
          "no password for the demo user: set KAPRO_DB_PASSWORD (or Password in kapro.ini)");
  }
  database::CreateDatabase(path, options);
}

std::unique_ptr<db::Connection> OpenSession(const std::string& path, const std::string& user,
                                            const std::string& password) {
  db::ConnectParams params;
  params.Database = path;
  params.UserName = user;
  params.Password = password;
  return database::OpenDatabase(params);
}

}  // namespace kapro::host
