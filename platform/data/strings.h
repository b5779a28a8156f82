#pragma once
// A list of text lines, as queries and update objects keep their SQL. Every change calls the
// change hook, so the owner can close itself and rebuild what depends on the text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kapro::data {

class Strings {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int index) const;
  const std::vector<std::string>& Lines() const { return lines_; }

  void Add(std::string line);
  void Insert(int index, std::string line);
  void Delete(int index);
  void Set(int index, std::string line);  // replace one line
  void Clear();
  // First line equal to `line`, -1 when none.
  int IndexOf(std::string_view line) const;
  // Lines joined by line feeds (each line ended by one, as the run time writes them).
  std::string Text() const;
  void SetText(std::string_view text);  // split at CR LF, LF or CR
  void Assign(const std::vector<std::string>& lines);

  std::function<void()> OnChange;

 private:
  void Changed();
  void CheckIndex(int index) const;
  std::vector<std::string> lines_;
};

}  // namespace kapro::data
