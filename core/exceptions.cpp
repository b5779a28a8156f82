#include "core/exceptions.h"

namespace kapro {

void Abort() {
  throw EAbort();
}

}  // namespace kapro
