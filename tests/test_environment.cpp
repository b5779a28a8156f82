// Linked into every test program: tests run offscreen, in the companies' time zone, and hash
// passwords with few iterations. A variable the caller already set wins.
#include <cstdlib>
#include <ctime>

namespace {

const bool kAmbiente = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("TZ", "America/Sao_Paulo", 0);
  setenv("KAPRO_PASSWORD_ITERATIONS", "1000", 0);
  tzset();
  return true;
}();

}  // namespace
