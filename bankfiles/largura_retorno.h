#pragma once
// The width rule of every return reader: a line longer than its layout belongs to another
// layout; a shorter one lost its trailing blanks (editors and some bank portals strip them)
// and reads with them, its missing columns blank.
#include <cstddef>
#include <optional>

namespace kapro {

// The index of the first line longer than `largura`, if any.
template <class Linhas>
std::optional<size_t> LinhaAlemDaLargura(const Linhas& linhas, size_t largura) {
  for (size_t i = 0; i < linhas.size(); ++i)
    if (linhas[i].size() > largura) return i;
  return std::nullopt;
}

}  // namespace kapro
