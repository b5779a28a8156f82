/*
 * Renders pages as text cell by cell, the document version joining the results of the page
 * version.
 */
#include "platform/print/plain_text.h"

#include "platform/print/transliterate.h"

namespace kapro::print {

std::string RenderPlainText(const TextPage& page) {
  std::string text;
  for (int line = 1; line <= page.lines; ++line) {
    std::string row;
    const int length = page.PrintedLength(line);
    for (int column = 1; column <= length; ++column) {
      const char32_t ch = page.At(line, column).ch;
      // A cell holding 0 has no character and becomes a blank.
      row += ch == 0 ? ' ' : Transliterate(ch);
    }
    // In an all-blank row the search gives npos, and npos + 1 is 0, so everything is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    text += row + '\n';
  }
  return text;
}

std::string RenderPlainText(const TextDocument& document) {
  std::string text;
  for (size_t i = 0; i < document.pages.size(); ++i) {
    if (i > 0) text += "\f\n";
    text += RenderPlainText(document.pages[i]);
  }
  return text;
}

}  // namespace kapro::print
