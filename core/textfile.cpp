#include "core/textfile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "core/encoding.h"
#include "core/exceptions.h"

namespace kapro {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
  throw Exception(what + " \"" + path.string() + "\": " + std::strerror(errno));
}

}  // namespace

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::random_device rd;
  std::filesystem::path temp = path;
  temp += ".tmp" + std::to_string(rd());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) Fail("Não foi possível criar o arquivo", path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      Fail("Não foi possível gravar o arquivo", path);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw Exception("Não foi possível gravar o arquivo \"" + path.string() + "\": " + ec.message());
  }
}

void WriteAnsiLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const auto& line : lines) {
    if (IsAscii(line))
      bytes += line;
    else
      bytes += Utf8ToCp1252(line);
    bytes += "\r\n";
  }
  WriteFileBytes(path, bytes);
}

void WriteAnsiText(const std::filesystem::path& path, const std::string& utf8Text) {
  WriteFileBytes(path, Utf8ToCp1252(utf8Text));
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("Não foi possível abrir o arquivo", path);
  // Read in blocks: reading through a character iterator is many times slower.
  std::string bytes;
  std::array<char, 1 << 16> block;
  while (in.read(block.data(), block.size()) || in.gcount() > 0)
    bytes.append(block.data(), static_cast<size_t>(in.gcount()));
  if (in.bad()) Fail("Não foi possível ler o arquivo", path);
  return bytes;
}

std::vector<std::string> ReadAnsiLines(const std::filesystem::path& path) {
  const std::string bytes = ReadFileBytes(path);
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(Cp1252ToUtf8(current));
      current.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(Cp1252ToUtf8(current));
  return lines;
}

}  // namespace kapro
