#pragma once
// What the host hands a library: its session parameters.
#include <string>

#include "platform/db/connection.h"

namespace kapro::host {

struct SessionOptions {
  std::string database;  // the database file ("SERVER NAME")
  std::string user;      // "USER NAME"
  std::string password;  // "PASSWORD"; from the environment, never from the command line
  std::string company = "1";
  std::string language = "1";
};

// Writes the "*BDE*" rows of the host's session into KAPRO.KAPRO_session, replacing earlier
// ones, in this order: SERVER NAME, USER NAME, PASSWORD (only when there is one, so no
// password sits in the table for nothing), DEFAULT COMPANY, LANGUAGE.
void WriteSessionRows(db::Connection& session, const SessionOptions& options);
// The NAME=VALUE lines (CR LF) of DBSyncXE.
std::string ConnectionText(const SessionOptions& options);

}  // namespace kapro::host
