/*
 * Supplies the clock and the folders from the running machine, unless a ScopedEnvironment has
 * installed a substitute. Env() decides on each call, and substitutes are borrowed, so they must
 * outlive their scope.
 */
#include "platform/ui/environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/pasta_privada.h"

namespace kapro::ui {

namespace {

// cleanPath drops a trailing slash, so exactly one is added back; the root "/" stays as it is.
std::string WithSlash(const QString& folder) {
  std::string result = QDir::cleanPath(folder).toStdString();
  if (result.empty() || result.back() != '/') result += '/';
  return result;
}

class MachineEnvironment : public Environment {
 public:
  // The qualifier is needed: a bare Now() would call this member again without end.
  TDateTime Now() const override { return kapro::Now(); }
  std::string HostFolder() const override {
    return WithSlash(QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).absolutePath());
  }
  std::string TempFolder() const override { return PastaTemporariaPrivada(); }
  std::string ConfigFolder() const override {
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     "/kapro");
  }
};

const Environment*& Current() {
  static const Environment* current = nullptr;
  return current;
}

}  // namespace

const Environment& Env() {
  static const MachineEnvironment machine;
  const Environment* current = Current();
  return current ? *current : machine;
}

ScopedEnvironment::ScopedEnvironment(const Environment& environment) : previous_(Current()) {
  Current() = &environment;
}
ScopedEnvironment::~ScopedEnvironment() {
  Current() = previous_;
}

}  // namespace kapro::ui
