#pragma once
// The document of the text printer: pages of lines and columns of styled characters.
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/text_style.h"

namespace kapro::print {

// One text as written, on one line (a text that breaks lines is split): the ESC/P stream places
// it whole where its pitch is narrower than the page's and a later text took some of its cells.
struct TextWrite {
  int line = 1;
  int column = 1;
  std::u32string text;
  TextStyle style;
};

// One print position; `ch` 0 is a position nothing was written to.
struct Cell {
  char32_t ch = 0;
  TextStyle style;
};

// A page. Text written past the page's lines or columns is kept: only a device clips it, so a
// page size changed later still shows it.
class TextPage {
 public:
  static constexpr int kMaxLine = 999;
  static constexpr int kMaxColumn = 999;

  // Geometry: lines and columns of the form, line spacing, and the default pitch that sets
  // where the columns fall.
  int lines = 66;
  int columns = 80;
  TLinha linesPerInch = TLinha::Seis;
  TSize pitch = TSize::S10cpp;
  // False for forms whose fields fall past the declared columns (a condensed pitch on wide
  // stationery): every written column then prints.
  bool clipColumns = true;

  // The last column that prints on a line: the page's columns, or all that was written.
  int PrintedLength(int line) const;

  // Writes `text` (UTF-8) from the 1-based line and column; later writes overwrite earlier ones.
  // Inside the text CR returns to column 1 and LF moves to the next line; other control
  // characters print as blanks. A start outside lines 1..999 or left of column 1 writes
  // nothing; characters past line 999 or column 999 are dropped.
  void Write(int line, int column, std::string_view text, const TextStyle& style);

  // The cell at a 1-based position (an empty cell outside what was written).
  Cell At(int line, int column) const;
  // The last line written to, and the last column written to on a line (0 when none).
  int LastLine() const { return static_cast<int>(rows_.size()); }
  int LineLength(int line) const;
  const std::vector<TextWrite>& Writes() const { return writes_; }

 private:
  std::vector<std::vector<Cell>> rows_;
  std::vector<TextWrite> writes_;
};

struct TextDocument {
  std::vector<TextPage> pages;
};

// A stretch of one line, clipped to the page's columns unless the page keeps them, that prints in
// one style: written characters, or a gap nothing was written to (blanks in the default pitch). `x`
// is where its first column falls by the page's default pitch, in 1/3600 inch.
struct LineRun {
  int firstColumn = 1;
  int lastColumn = 1;
  bool gap = false;
  TextStyle style;
  int x = 0;
};
std::vector<LineRun> LineRuns(const TextPage& page, int line);

}  // namespace kapro::print
