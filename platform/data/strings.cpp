/*
 * Edits a list of lines and calls the owner's hook after each change. A bad index throws before
 * the list is touched, so a refused edit does not reach the hook.
 */
#include "platform/data/strings.h"

#include "core/exceptions.h"

namespace kapro::data {

const std::string& Strings::operator[](int index) const {
  CheckIndex(index);
  return lines_[index];
}

void Strings::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw Exception("Índice da lista fora dos limites (" + std::to_string(index) + ")");
}

void Strings::Changed() {
  if (OnChange) OnChange();
}

void Strings::Add(std::string line) {
  lines_.push_back(std::move(line));
  Changed();
}

void Strings::Insert(int index, std::string line) {
  // The index may equal Count() here, which appends; CheckIndex would refuse it.
  if (index < 0 || index > Count())
    throw Exception("Índice da lista fora dos limites (" + std::to_string(index) + ")");
  lines_.insert(lines_.begin() + index, std::move(line));
  Changed();
}

void Strings::Delete(int index) {
  CheckIndex(index);
  lines_.erase(lines_.begin() + index);
  Changed();
}

void Strings::Set(int index, std::string line) {
  CheckIndex(index);
  lines_[index] = std::move(line);
  Changed();
}

void Strings::Clear() {
  lines_.clear();
  Changed();
}

int Strings::IndexOf(std::string_view line) const {
  for (int i = 0; i < Count(); ++i)
    if (lines_[i] == line) return i;
  return -1;
}

std::string Strings::Text() const {
  std::string text;
  for (const auto& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

void Strings::SetText(std::string_view text) {
  lines_.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines_.emplace_back(text.substr(start));
      break;
    }
    lines_.emplace_back(text.substr(start, end - start));
    // CR LF counts as one break: in "a\r\nb" end is 1 and start moves to 3. Two line feeds in a
    // row give an empty line between them, but a break at the very end adds none, so the closing
    // line feed that Text() writes does not come back as an extra line.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  Changed();
}

void Strings::Assign(const std::vector<std::string>& lines) {
  lines_ = lines;
  Changed();
}

}  // namespace kapro::data
