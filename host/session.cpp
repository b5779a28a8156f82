/*
 * Turns the options into one ordered list of names and values, then hands it out either as table
 * rows or as text lines. Both forms take their order from that list.
 */
#include "host/session.h"

#include <utility>
#include <vector>

namespace kapro::host {

namespace {
std::vector<std::pair<std::string, std::string>> Parameters(const SessionOptions& options) {
  return {{"SERVER NAME", options.database},
          {"USER NAME", options.user},
          {"PASSWORD", options.password},
          {"DEFAULT COMPANY", options.company},
          {"LANGUAGE", options.language}};
}
}  // namespace

void WriteSessionRows(db::Connection& session, const SessionOptions& options) {
  session.ExecSQL("delete from KAPRO.KAPRO_session where name like '*BDE*%'");
  int order = 1;
  for (const auto& [name, value] : Parameters(options)) {
    // The skip comes before order++, so the numbers stay consecutive: without a password DEFAULT
    // COMPANY gets 3, not 4. ConnectionText still writes an empty PASSWORD line.
    if (name == "PASSWORD" && value.empty()) continue;
    session.ExecSQL(
        "insert into KAPRO.KAPRO_session (name, c_value, n_value) values (:name, :valor, :ordem)",
        {"*BDE*" + name, value, order++});
  }
}

std::string ConnectionText(const SessionOptions& options) {
  std::string text;
  for (const auto& [name, value] : Parameters(options)) text += name + "=" + value + "\r\n";
  return text;
}

}  // namespace kapro::host
