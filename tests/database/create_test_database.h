#pragma once
// A test's database, made as database::CreateDatabase makes it, as a copy of a model made once
// with the same scripts and options: the schema takes seconds to create, a copy milliseconds,
// and a run makes thousands of test databases. On SQLite the model is a file in the test
// folder; on the server a database of the cluster, the test's database made from it as its
// template.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "database/loader.h"
#include "platform/db/auth.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::database::testing {

// What the models are named by: every embedded script (a changed schema makes new models) and
// the options that change what the file holds.
inline std::string ModelName(const CreateOptions& options) {
  static const size_t scripts = [] {
    std::string all;
    for (const Script& script : Scripts()) all.append(script.Path).append(script.Text);
    return std::hash<std::string>{}(all);
  }();
  std::string key = options.RolePassword + '\n' + options.DemoPassword + '\n';
  if (!options.DemoPassword.empty()) {
    // Demo rows are dated from SYSDATE: from the fixed clock, else from today.
    const double day = options.Clock ? options.Clock().Value : std::floor(Now().Value);
    key += options.DemoUser + '\n' + std::to_string(day);
  }
  return "kapro-model-" + std::to_string(scripts) + "-" +
         std::to_string(std::hash<std::string>{}(key)) + ".db";
}

// Removes the models of other schemas left in the test folder by earlier runs a day or more
// ago (a run of another build folder may still be copying a newer one).
inline void RemoveOldModels(const std::filesystem::path& folder, const std::string& keep) {
  namespace fs = std::filesystem;
  const std::string prefix = keep.substr(0, keep.rfind('-'));
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("kapro-model-") || name.starts_with(prefix)) continue;
    const auto age = fs::file_time_type::clock::now() - entry.last_write_time(ignored);
    if (age > std::chrono::hours(24)) fs::remove(entry.path(), ignored);
  }
}

// On the server `target` is the empty database of db::testing::LoaderTarget, made again from
// the model, which is made under a name of this process, then renamed.
inline void CreateServerTestDatabase(const std::string& target, const CreateOptions& options) {
  const std::string server = db::testing::TestServer();
  std::string model = ModelName(options);
  model = "kapro_model_" + model.substr(12, model.size() - 15);
  std::replace(model.begin(), model.end(), '-', '_');
  db::ConnectParams params;
  params.Database = server;
  // Another run's model may take minutes to make: its lock below is waited for that long.
  params.BusyTimeoutMs = 10 * 60 * 1000;
  auto admin = db::Connection::Open(params);
  const auto exists = [&](const std::string& name) {
    return admin->SelectValue("SELECT COUNT(*) FROM pg_database WHERE datname = :1", {name})
               .AsInteger() != 0;
  };
  // One model is made at a time in the cluster: a schema's creation takes a lock on each of its
  // objects, and a run's programs starting together would exhaust the server's lock table.
  // The lock is the session's, so it goes with the admin connection whatever happens.
  // The application role of the models of one role password and of their copies: one role,
  // one password, whatever other tests give theirs.
  const std::string role =
      "kapro_role_" + std::to_string(std::hash<std::string>{}(options.RolePassword));
  const auto nameRole = [&](const std::string& database) {
    admin->ExecSQL("ALTER DATABASE " + database + " SET kapro.app_role = " + role);
  };
  admin->SelectValue("SELECT pg_advisory_lock(4757)");
  if (!exists(model)) {
    const std::string made = "kapro_new_" + std::to_string(getpid());
    admin->ExecSQL("DROP DATABASE IF EXISTS " + made + " WITH (FORCE)");
    admin->ExecSQL("CREATE DATABASE " + made);
    nameRole(made);
    CreateDatabase(db::testing::ServerTarget(server, made), options);
    admin->ExecSQL("ALTER DATABASE " + made + " RENAME TO " + model);
  }
  admin->SelectValue("SELECT pg_advisory_unlock(4757)");
  const std::string name = db::testing::ServerDatabase(target);
  admin->ExecSQL("DROP DATABASE " + name + " WITH (FORCE)");
  admin->ExecSQL("CREATE DATABASE " + name + " TEMPLATE " + model);
  nameRole(name);
  // The users are the cluster's, and another model or test may have given them other passwords
  // since: they are given this database's again, as the loader does.
  if (options.DemoPassword.empty()) return;
  params.Database = target;
  auto conn = db::Connection::Open(params);
  db::Transaction tx(*conn);
  db::SaveUser(*conn, options.DemoUser, 1, options.DemoPassword);
  tx.Commit();
}

inline void CreateTestDatabase(const std::string& path, const CreateOptions& options = {}) {
  namespace fs = std::filesystem;
  if (db::IsServerDatabase(path)) {
    CreateServerTestDatabase(path, options);
    return;
  }
  if (fs::exists(path)) throw EDatabaseError("database file already exists: " + path);
  const fs::path folder = ::testing::TempDir();
  const std::string name = ModelName(options);
  const fs::path model = folder / name;
  if (!fs::exists(model)) {
    RemoveOldModels(folder, name);
    // Made under a name of this process, then renamed: another test program making the same
    // model at once renames an equal file over it.
    const fs::path made = folder / (name + "." + std::to_string(getpid()) + ".new");
    std::error_code ignored;
    fs::remove(made, ignored);
    CreateDatabase(made.string(), options);
    fs::rename(made, model);
  }
  fs::copy_file(model, path);
}

}  // namespace kapro::database::testing
