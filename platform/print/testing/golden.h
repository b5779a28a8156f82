#pragma once
// Golden pages: an output compared byte for byte with a file kept under version control.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kapro::print {

// Success when `golden` holds exactly `actual`. A missing golden is a failure (golden files
// are written by hand, never by the test); the actual output of a failure goes to the
// private scratch folder ("golden-actual") and the message names it and the first difference.
::testing::AssertionResult MatchesGolden(const std::string& actual,
                                         const std::filesystem::path& golden);

// The lines of a rendered text, each without its "\n".
std::vector<std::string> Linhas(const std::string& texto);

}  // namespace kapro::print
