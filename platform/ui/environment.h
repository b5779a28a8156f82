#pragma once
// The clock and the places of the machine, injectable so that time-dependent rules and file
// locations are testable.
#include <string>

#include "core/datetime.h"

namespace kapro::ui {

class Environment {
 public:
  virtual ~Environment() = default;
  // Local date and time.
  virtual TDateTime Now() const = 0;
  // Folder of the host program's executable (not of a library), ending with "/".
  virtual std::string HostFolder() const = 0;
  // The user's private scratch folder (PastaTemporariaPrivada), ending with "/".
  virtual std::string TempFolder() const = 0;
  // The user's own folder of this system's settings ($XDG_CONFIG_HOME/kapro/), ending with "/".
  virtual std::string ConfigFolder() const = 0;
};

// The environment in force: the machine's unless a test installed another.
const Environment& Env();

class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const Environment& environment);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const Environment* previous_;
};

// A settable environment for tests.
class FixedEnvironment : public Environment {
 public:
  TDateTime now;
  std::string hostFolder;
  std::string tempFolder;
  std::string configFolder;
  TDateTime Now() const override { return now; }
  std::string HostFolder() const override { return hostFolder; }
  std::string TempFolder() const override { return tempFolder; }
  std::string ConfigFolder() const override { return configFolder; }
};

}  // namespace kapro::ui
