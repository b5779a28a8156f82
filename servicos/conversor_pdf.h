#pragma once
// Word-processor copies printed as PDF, and Word templates opened as OpenDocument: an office
// program installed on the machine converts each file (run by argv, never through a shell)
// inside a folder private to the user.
#include <string>

namespace kapro::servicos {

// How long one conversion may run.
inline constexpr int kLimiteConversaoMs = 120000;

// The full path of the office converter found on PATH, empty when none is installed.
std::string ConversorPdf();

// A new folder of the user's own (mode 0700) inside the temporary folder.
std::string PastaConversao();

// `documento` converted to PDF by `conversor` into `pasta`; answers the PDF's path. Raises
// kapro::Exception naming the document when the converter cannot start, fails, outlasts
// `limiteMs` (it is then killed) or writes anything but a PDF.
std::string ConvertePdf(const std::string& conversor, const std::string& documento,
                        const std::string& pasta, int limiteMs = kLimiteConversaoMs);
// `documento` (a Word file) converted to OpenDocument text; fails as ConvertePdf, or when the
// converter writes anything but an OpenDocument text.
std::string ConverteOdt(const std::string& conversor, const std::string& documento,
                        const std::string& pasta, int limiteMs = kLimiteConversaoMs);

}  // namespace kapro::servicos
