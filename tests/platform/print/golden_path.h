/*
 * Joins a golden file's name to its folder under KAPRO_SOURCE_DIR.
 */
#pragma once
#include <filesystem>
#include <string>

inline std::filesystem::path GoldenPath(const std::string& name) {
  return std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/platform/print/golden" / name;
}
