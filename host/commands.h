#pragma once
// The commands of erp-host.
#include <iosfwd>
#include <string>
#include <vector>

namespace kapro::host {

extern const char* const kUsage;

// Runs one command line (without the program name). Messages go to `err`, results to `out`.
// 0 on success, 1 when the command failed, 2 for a wrong command line, library, export or
// database path.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kapro::host
