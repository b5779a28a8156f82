#pragma once
// The grid-text localizer: the texts of the grids, filters and editors in the language a
// translation file ("traducaodevexpress.ini") defines. Each section of the file is one
// language; each line NAME=TEXT replaces one built-in text.
#include <map>
#include <string>
#include <vector>

namespace kapro {

class GridLocalizer {
 public:
  // False, and nothing changes, when the file cannot be read.
  bool LoadFromFile(const std::string& path);
  // Selects a language by 0-based index, kept within the languages the file defines.
  void SetLanguageIndex(int index);
  int LanguageIndex() const { return index_; }
  bool Active = false;
  // The translated text, or `builtIn` when inactive or not translated.
  std::string Text(const std::string& name, const std::string& builtIn) const;

 private:
  std::vector<std::string> languages_;
  std::vector<std::map<std::string, std::string>> texts_;
  int index_ = 0;
};

}  // namespace kapro
