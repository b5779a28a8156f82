#pragma once
// The Epson ESC/P byte stream of a document.
#include <string>

#include "platform/print/text_page.h"

namespace kapro::print {

// ESC @ first; per page the line spacing (ESC 2 / ESC 0) and the form length (ESC C) when they
// change, then each line up to the last one written on the page ended by CR LF, and a form feed.
// Text past the page's lines or columns is clipped. A column's position follows the page's default
// pitch: blanks fill a gap while the head is where the column is, and a text that follows one
// in another pitch is placed with ESC $. Modes change only when a character needs it: pitch
// (ESC P, ESC M, ESC g, SI, DC2), bold (ESC E/F), italic (ESC 4/5), underline (ESC -),
// double width (ESC W). Accented letters are transliterated. A line where a text in a pitch
// narrower than the page's lost cells to a later text is sent text by text, each placed with
// ESC $ at its column, so both print whole.
std::string EncodeEscP(const TextDocument& document);

}  // namespace kapro::print
