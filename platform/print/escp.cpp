/*
 * Turns a document into ESC/P bytes by appending to one string, page by page: geometry, text
 * lines, form feed. A line takes one of two paths: its texts in write order when Overprinted finds
 * an overlap, else the runs of cells from LineRuns. Both place the head with MoveTo, in 1/3600
 * inch, and switch styles with Mode, which compares with the style last sent. That style carries
 * over lines and pages, so an encoder serves a single document, starting from the state ESC @
 * leaves.
 */
#include "platform/print/escp.h"

#include <algorithm>
#include <vector>

#include "platform/print/transliterate.h"

namespace kapro::print {
namespace {

constexpr char kEsc = '\x1B';

// Cpi17 and Cpi20 are the 10 and 12 cpi bases with condensing (SI) on top, so Mode tracks base and
// condensing apart.
int BasePitch(Pitch pitch) {
  switch (pitch) {
    case Pitch::Cpi12:
    case Pitch::Cpi20:
      return 12;
    case Pitch::Cpi15:
      return 15;
    case Pitch::Cpi10:
    case Pitch::Cpi17:
      break;
  }
  return 10;
}

bool Condensed(Pitch pitch) {
  return pitch == Pitch::Cpi17 || pitch == Pitch::Cpi20;
}

class Encoder {
 public:
  std::string Encode(const TextDocument& document) {
    out_ = {kEsc, '@'};
    const TextPage* previous = nullptr;
    for (const TextPage& page : document.pages) {
      Geometry(page, previous);
      int last = std::min(page.LastLine(), page.lines);
      while (last > 0 && page.LineLength(last) == 0) --last;
      for (int line = 1; line <= last; ++line) {
        Line(page, line);
        out_ += "\r\n";
      }
      out_ += '\f';
      previous = &page;
    }
    return std::move(out_);
  }

 private:
  void Geometry(const TextPage& page, const TextPage* previous) {
    const bool spacing = !previous || previous->linesPerInch != page.linesPerInch;
    if (spacing) out_ += {kEsc, page.linesPerInch == TLinha::Oito ? '0' : '2'};
    // ESC C counts lines at the spacing in force, so a new spacing resends the length even for an
    // equal count. On the first page `spacing` is true, which keeps the null `previous` from being
    // read.
    if (spacing || previous->lines != page.lines) {
      out_ += {kEsc, 'C'};
      if (page.lines >= 1 && page.lines <= 127) {
        out_ += static_cast<char>(page.lines);
      } else {
        const int perInch = page.linesPerInch == TLinha::Oito ? 8 : 6;
        // Counts outside 1 to 127 go as whole inches, rounded up: 130 lines at 8 per inch give
        // (130 + 7) / 8 = 17.
        const int inches = std::clamp((std::max(page.lines, 1) + perInch - 1) / perInch, 1, 22);
        out_ += {'\0', static_cast<char>(inches)};
      }
    }
  }

  // Texts of the line in write order, when one in a pitch narrower than the page's lost cells
  // to a later one: on paper the narrower text ends before those cells, so both print whole.
  std::vector<const TextWrite*> Overprinted(const TextPage& page, int line) {
    const int grid = CharWidth(DefaultStyle(page.pitch, {}));
    std::vector<const TextWrite*> writes;
    for (const TextWrite& w : page.Writes())
      if (w.line == line) writes.push_back(&w);
    for (size_t i = 0; i < writes.size(); ++i) {
      if (CharWidth(writes[i]->style) >= grid) continue;
      // Last column covered, inclusive: three letters at column 5 end at 7, so a later text
      // starting at 7 overlaps and one at 8 does not. One overlap returns all the line's texts.
      const int end = writes[i]->column + static_cast<int>(writes[i]->text.size()) - 1;
      for (size_t j = i + 1; j < writes.size(); ++j) {
        const int start = writes[j]->column;
        if (start <= end &&
            start + static_cast<int>(writes[j]->text.size()) - 1 >= writes[i]->column)
          return writes;
      }
    }
    return {};
  }

  void MoveTo(int& head, int x) {
    if (head == x) return;
    const int units = (x + 30) / 60;  // ESC $ counts 1/60 inch
    out_ += {kEsc, '$', static_cast<char>(units % 256), static_cast<char>(units / 256)};
    // Keeps where the head really is, not where it was asked to go, so rounding does not add up: x
    // = 1234 gives 21 units and head = 1260.
    head = units * 60;
  }

  void Line(const TextPage& page, int line) {
    // Zero holds because Encode ends the line before with CR LF.
    int head = 0;  // 1/3600 inch from the left edge
    const std::vector<const TextWrite*> writes = Overprinted(page, line);
    if (!writes.empty()) {
      const int grid = CharWidth(DefaultStyle(page.pitch, {}));
      for (const TextWrite* w : writes) {
        MoveTo(head, (w->column - 1) * grid);
        Mode(w->style);
        for (size_t k = 0; k < w->text.size(); ++k) {
          // With 80 columns, a text at column 78 prints three characters and stops at k = 3.
          if (page.clipColumns && w->column + static_cast<int>(k) > page.columns) break;
          out_ += Transliterate(w->text[k]);
          head += CharWidth(w->style);
        }
      }
      return;
    }
    for (const LineRun& run : LineRuns(page, line)) {
      MoveTo(head, run.x);
      Mode(run.style);
      for (int column = run.firstColumn; column <= run.lastColumn; ++column) {
        out_ += run.gap ? ' ' : Transliterate(page.At(line, column).ch);
        head += CharWidth(run.style);
      }
    }
  }

  void Mode(const TextStyle& style) {
    // From 10 to 20 cpi this sends ESC M, then SI; from 20 to 17 cpi just ESC P, as condensing
    // stays on.
    if (BasePitch(style.pitch) != BasePitch(mode_.pitch)) {
      const int base = BasePitch(style.pitch);
      out_ += {kEsc, base == 10 ? 'P' : base == 12 ? 'M' : 'g'};
    }
    if (Condensed(style.pitch) != Condensed(mode_.pitch)) {
      out_ += Condensed(style.pitch) ? '\x0F' : '\x12';
    }
    Switch(style.bold, mode_.bold, {kEsc, 'E'}, {kEsc, 'F'});
    Switch(style.italic, mode_.italic, {kEsc, '4'}, {kEsc, '5'});
    // The braces build a three-byte string, so the NUL argument is kept.
    Switch(style.underline, mode_.underline, {kEsc, '-', '\x01'}, {kEsc, '-', '\0'});
    Switch(style.doubleWidth, mode_.doubleWidth, {kEsc, 'W', '\x01'}, {kEsc, 'W', '\0'});
    mode_ = style;
  }

  void Switch(bool wanted, bool current, const std::string& on, const std::string& off) {
    if (wanted != current) out_ += wanted ? on : off;
  }

  std::string out_;
  TextStyle mode_;  // what ESC @ leaves: 10 cpi, no style
};

}  // namespace

std::string EncodeEscP(const TextDocument& document) {
  return Encoder().Encode(document);
}

}  // namespace kapro::print
