/*
 * Stores a page twice over: as a grid of cells, where later text replaces earlier text, and as the
 * list of segments written. Write fills both, and LineRuns reads the grid back as stretches of
 * equal style for drawing.
 */
#include "platform/print/text_page.h"

#include <algorithm>

#include "core/encoding.h"

namespace kapro::print {

void TextPage::Write(int line, int column, std::string_view text, const TextStyle& style) {
  if (line < 1 || line > kMaxLine || column < 1) return;
  TextWrite segment{line, column, {}, style};
  auto keep = [&] {
    if (!segment.text.empty()) writes_.push_back(segment);
  };
  for (char32_t ch : Utf8ToU32(text)) {
    if (ch == U'\r' || ch == U'\n') {
      keep();
      if (ch == U'\r') column = 1;
      if (ch == U'\n' && ++line > kMaxLine) return;
      segment = {line, column, {}, style};
      continue;
    }
    if (column <= kMaxColumn) {
      // Rows grow only when a character is stored, so LastLine and LineLength follow the text and
      // skipped cells keep `ch` 0.
      if (static_cast<int>(rows_.size()) < line) rows_.resize(line);
      auto& row = rows_[line - 1];
      if (static_cast<int>(row.size()) < column) row.resize(column);
      const bool control = ch < U' ' || (ch >= 0x7F && ch < 0xA0);
      row[column - 1] = {control ? U' ' : ch, style};
      segment.text += control ? U' ' : ch;
    }
    ++column;
  }
  keep();
}

Cell TextPage::At(int line, int column) const {
  if (line < 1 || line > LastLine() || column < 1 || column > LineLength(line)) return {};
  return rows_[line - 1][column - 1];
}

int TextPage::LineLength(int line) const {
  if (line < 1 || line > LastLine()) return 0;
  return static_cast<int>(rows_[line - 1].size());
}

int TextPage::PrintedLength(int line) const {
  return clipColumns ? std::min(LineLength(line), columns) : LineLength(line);
}

std::vector<LineRun> LineRuns(const TextPage& page, int line) {
  const TextStyle blank = DefaultStyle(page.pitch, {});
  const int columnWidth = CharWidth(blank);
  const int length = page.PrintedLength(line);
  std::vector<LineRun> runs;
  for (int column = 1; column <= length; ++column) {
    const Cell cell = page.At(line, column);
    const bool gap = cell.ch == 0;
    const TextStyle style = gap ? blank : cell.style;
    if (!runs.empty() && runs.back().gap == gap && runs.back().style == style) {
      runs.back().lastColumn = column;
    } else {
      // `x` counts default-pitch columns, whatever the widths of earlier runs: at 10 per inch,
      // column 11 starts at 10 * 360 = 3600, one inch.
      runs.push_back({column, column, gap, style, (column - 1) * columnWidth});
    }
  }
  return runs;
}

}  // namespace kapro::print
