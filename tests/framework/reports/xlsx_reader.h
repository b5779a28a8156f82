#pragma once
// Reading back what the tests wrote: the output of a shell command (pdftotext, pdfinfo), the
// files of an XLSX package and the XML of one cell.
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

inline std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
  if (pipe) pclose(pipe);
  return out;
}

inline std::string XlsxEntry(const std::filesystem::path& file, const std::string& name) {
  int error = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (!zip) return {};
  std::string content;
  if (zip_file_t* entry = zip_fopen(zip, name.c_str(), 0)) {
    char buffer[4096];
    zip_int64_t n;
    while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0) content.append(buffer, n);
    zip_fclose(entry);
  }
  zip_close(zip);
  return content;
}

// The <c> element of a cell ("B2") of the first sheet.
inline std::string XlsxCell(const std::filesystem::path& file, const std::string& ref) {
  const std::string sheet = XlsxEntry(file, "xl/worksheets/sheet1.xml");
  std::smatch match;
  std::regex pattern("<c r=\"" + ref + "\"[^>]*?(/>|>.*?</c>)");
  return std::regex_search(sheet, match, pattern) ? match.str() : std::string();
}
