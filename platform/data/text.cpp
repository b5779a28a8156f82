/*
 * Compares names byte by byte, folding case only where the bytes differ; the casts keep negative
 * char values from toupper.
 */
#include "platform/data/text.h"

#include <cctype>

namespace kapro::data {

bool SameTextCI(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && std::toupper(static_cast<unsigned char>(a[i])) !=
                            std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace kapro::data
