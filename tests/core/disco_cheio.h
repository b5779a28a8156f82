#pragma once
// The file writes failing as on a full disk (ENOSPC) from the `n`th write call on, for as long as
// the object lives; the real calls are put back after.
#include <atomic>
#include <cerrno>
#include <cstddef>

#include <sys/types.h>
#include <unistd.h>

#include "core/textfile.h"

namespace kapro::teste {

class DiscoCheio {
 public:
  explicit DiscoCheio(int n) : antes_(CurrentSyncedWriteCalls()) {
    restantes_ = n - 1;
    CurrentSyncedWriteCalls().Write = [](int fd, const void* bytes, size_t count) -> ssize_t {
      if (restantes_-- <= 0) return errno = ENOSPC, -1;
      return ::write(fd, bytes, count);
    };
  }
  ~DiscoCheio() { CurrentSyncedWriteCalls() = antes_; }
  DiscoCheio(const DiscoCheio&) = delete;
  DiscoCheio& operator=(const DiscoCheio&) = delete;

 private:
  static inline std::atomic<int> restantes_{0};
  SyncedWriteCalls antes_;
};

}  // namespace kapro::teste
