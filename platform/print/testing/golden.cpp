/*
 * Compares an output with its golden file and, on a mismatch, saves the output and describes the
 * first differing line. Linhas splits rendered text for tests that look at single lines.
 */
#include "platform/print/testing/golden.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/pasta_privada.h"

namespace kapro::print {
namespace {

std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int line = 1;; ++line) {
    const bool moreE = static_cast<bool>(std::getline(e, le));
    const bool moreA = static_cast<bool>(std::getline(a, la));
    // Both ran out with equal lines, which happens when just the final newline differs, as in
    // "a\n" against "a": getline drops it.
    if (!moreE && !moreA) return "the files differ";
    if (!moreE || !moreA || le != la) {
      return "first difference at line " + std::to_string(line) +
             ":\n  golden: " + (moreE ? le : "<end>") + "\n  actual: " + (moreA ? la : "<end>");
    }
  }
}

}  // namespace

::testing::AssertionResult MatchesGolden(const std::string& actual,
                                         const std::filesystem::path& golden) {
  // Binary mode keeps line ends untouched. The buffer iterators leave the stream's state alone, so
  // `!in` further down still means that the file did not open.
  std::ifstream in(golden, std::ios::binary);
  std::string expected;
  if (in) expected.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in && expected == actual) return ::testing::AssertionSuccess();
  const std::filesystem::path dir = PastaTemporariaPrivada() + "golden-actual";
  GarantePastaPrivada(dir.string());
  const auto written = dir / golden.filename();
  std::ofstream(written, std::ios::binary) << actual;
  auto failure = ::testing::AssertionFailure();
  if (!in)
    return failure << "golden page missing: " << golden.string() << "; actual output in "
                   << written.string();
  return failure << golden.string() << " does not match; actual output in " << written.string()
                 << "; " << FirstDifference(expected, actual);
}

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  // Text after the last "\n" is left out: "a\nb" gives just "a", while "a\n\n" gives "a" and an
  // empty line.
  for (size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
    linhas.push_back(texto.substr(inicio, fim - inicio));
  return linhas;
}

}  // namespace kapro::print
