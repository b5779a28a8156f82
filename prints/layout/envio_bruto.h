#pragma once
// A form file a layout writes itself, with its own printer control codes, sent to the printer
// as it is.
#include <string>

namespace kapro::prints {

// The bytes go to a private temporary file (a folder only the user can read, a unique name
// that holds no path of its own), which `lp -d PORTA -o raw FILE` prints: the program runs with
// its arguments as a list, never through a shell. A port holding "/" is a file the bytes are
// written to instead. Raises kapro::Exception naming the printer and the reason when the file
// cannot go out.
void EnviaBruto(const std::string& porta, const std::string& bytes, const std::string& titulo,
                const std::string& programa = "lp");

}  // namespace kapro::prints
