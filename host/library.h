#pragma once
// A plug-in library loaded with its own copy of everything (RTLD_LOCAL).
#include <memory>
#include <string>

namespace kapro::host {

class HostLibrary {
 public:
  // The file of "Vendrix", "Finarel" or "Bancora" (any case) in `folder`, or a path with a
  // "/" as it is. Raises kapro::Exception with a clear message when there is none.
  static std::string Resolve(const std::string& name, const std::string& folder);
  // Loads a library file; raises kapro::Exception with the loader's message on failure.
  static std::unique_ptr<HostLibrary> Load(const std::string& path);
  ~HostLibrary();
  HostLibrary(const HostLibrary&) = delete;
  HostLibrary& operator=(const HostLibrary&) = delete;

  const std::string& Path() const { return path_; }
  // The exported routine, or nullptr.
  void* Find(const std::string& exportName) const;
  template <class Fn>
  Fn FindAs(const std::string& exportName) const {
    return reinterpret_cast<Fn>(Find(exportName));
  }

 private:
  HostLibrary(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}
  std::string path_;
  void* handle_;
};

}  // namespace kapro::host
