/*
 * Finds, opens and closes the plug-in libraries. Resolve turns a name into an existing file, Load
 * opens that file, and Find looks up exports for as long as the object lives.
 */
#include "host/library.h"

#include <dlfcn.h>
#include <strings.h>

#include <filesystem>

#include "core/exceptions.h"

namespace kapro::host {

namespace {
constexpr const char* kLibraries[] = {"Vendrix", "Finarel", "Bancora"};
}

std::string HostLibrary::Resolve(const std::string& name, const std::string& folder) {
  std::string path;
  if (name.find('/') != std::string::npos) {
    path = name;
  } else {
    // The match ignores case but the file name takes the spelling of the table: "finarel" gives
    // Finarel.so in `folder`.
    for (const char* known : kLibraries)
      if (strcasecmp(known, name.c_str()) == 0)
        path = (std::filesystem::path(folder) / (std::string(known) + ".so")).string();
    if (path.empty())
      throw Exception("biblioteca desconhecida '" + name + "' (use Vendrix, Finarel ou Bancora)");
  }
  if (!std::filesystem::exists(path)) throw Exception("biblioteca não encontrada: " + path);
  return path;
}

std::unique_ptr<HostLibrary> HostLibrary::Load(const std::string& path) {
  // RTLD_NOW makes an unresolved symbol fail here, with a message, instead of in the middle of a
  // later call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw Exception("não foi possível carregar " + path + ": " + dlerror());
  return std::unique_ptr<HostLibrary>(new HostLibrary(path, handle));
}

HostLibrary::~HostLibrary() {
  // Pointers obtained from Find must not be used after this.
  dlclose(handle_);
}

void* HostLibrary::Find(const std::string& exportName) const {
  if (exportName.empty()) return nullptr;
  return dlsym(handle_, exportName.c_str());
}

}  // namespace kapro::host
