#pragma once
// What a page looks like on paper, as plain text: tests compare it with golden pages.
#include <string>

#include "platform/print/text_page.h"

namespace kapro::print {

// Every line of the page (its `lines`), clipped to its columns (unless the page keeps them),
// accents transliterated, blanks at the end of a line dropped, each line ended by "\n".
std::string RenderPlainText(const TextPage& page);
// The pages one after the other, a form feed line ("\f\n") between two pages.
std::string RenderPlainText(const TextDocument& document);

}  // namespace kapro::print
