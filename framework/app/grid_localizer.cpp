/*
 * Reads a sectioned NAME=TEXT file into two parallel vectors, with one map of texts per language,
 * and looks names up in the selected map. Text can be called before a file is loaded.
 */
#include "framework/app/grid_localizer.h"

#include <algorithm>
#include <fstream>

namespace kapro {

namespace {
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}
}  // namespace

bool GridLocalizer::LoadFromFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) return false;
  std::vector<std::string> languages;
  std::vector<std::map<std::string, std::string>> texts;
  std::string line;
  while (std::getline(file, line)) {
    line = Trim(line);
    // Lines ahead of the first section are ignored, as there is no map to hold them.
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      languages.push_back(line.substr(1, line.size() - 2));
      texts.emplace_back();
    } else if (const size_t eq = line.find('='); eq != std::string::npos && !texts.empty()) {
      texts.back()[line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  // The old texts are replaced only after the whole file is read. The index is then clamped again:
  // 3 becomes 1 if the new file has two languages.
  languages_ = std::move(languages);
  texts_ = std::move(texts);
  SetLanguageIndex(index_);
  return true;
}

void GridLocalizer::SetLanguageIndex(int index) {
  index_ = languages_.empty() ? 0 : std::clamp(index, 0, int(languages_.size()) - 1);
}

std::string GridLocalizer::Text(const std::string& name, const std::string& builtIn) const {
  if (!Active || texts_.empty()) return builtIn;
  const auto& language = texts_[size_t(index_)];
  const auto it = language.find(name);
  return it == language.end() ? builtIn : it->second;
}

}  // namespace kapro
