/*
 * Converts text between UTF-8, UTF-32 and Windows-1252, and brings bank files and XML documents of
 * uncertain encoding to the one their readers expect. NextCodePoint is the strict decoder behind
 * validation and conversion, and AppendUtf8 writes what it reads. kHigh serves both directions of
 * Windows-1252: indexed by byte when decoding, searched by code point when encoding. The bank and
 * XML routines rest on the validity test to tell UTF-8 from single-byte text.
 */
#include "core/encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/exceptions.h"

namespace kapro {
namespace {

// Code points of bytes 0x80..0x9F; the unassigned bytes keep their C1 control value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// The code point is written unchecked, so the caller must pass a valid one. U+00E9 takes the
// second branch and becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The caller guarantees that i is inside the text. On failure i stays where it was, though c may
// already hold a partial value.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = 0;
  if (b0 < 0x80) {
    c = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    c = b0 & 0x1F;
    extra = 1;
  } else if ((b0 & 0xF0) == 0xE0) {
    c = b0 & 0x0F;
    extra = 2;
  } else if ((b0 & 0xF8) == 0xF0) {
    c = b0 & 0x07;
    extra = 3;
  } else {
    return false;
  }
  // The last byte of the sequence must exist before the loop reads it, so a text cut in the middle
  // of a character is refused.
  if (extra > 0 && i + extra >= s.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  // The smallest code point each length may carry, indexed by the number of continuation bytes. It
  // refuses overlong forms: C0 80 would decode to 0, below the 0x80 a two-byte sequence starts at.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += extra + 1;
  return true;
}

std::u32string Utf8ToU32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  char32_t c = 0;
  while (i < text.size()) {
    if (!NextCodePoint(text, i, c)) throw EConvertError("Texto UTF-8 inválido");
    out += c;
  }
  return out;
}

std::string U32ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  char32_t c = 0;
  while (i < text.size())
    if (!NextCodePoint(text, i, c)) return false;
  return true;
}

// Counts the bytes that are not continuation bytes, without validating: "ação" has 6 bytes and 4
// characters.
size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  for (char ch : text)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

// Moves over a lead byte and then its continuation bytes, so the cut never falls inside a
// character. A text shorter than n comes back whole, and the result is a view into the caller's
// text.
std::string_view Utf8Prefix(std::string_view text, size_t n) {
  size_t i = 0;
  for (size_t lidos = 0; i < text.size() && lidos < n; ++lidos) {
    do ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80);
  }
  return text.substr(0, i);
}

bool IsAscii(std::string_view text) {
  // Eight bytes at a time: the text is ASCII when no byte has its high bit set.
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    // memcpy reads the word at any alignment. Byte order does not matter, because the mask is the
    // same for each byte.
    std::memcpy(&word, text.data() + i, 8);
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

bool IsAsciiDigits(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (!AsciiDigits8(word)) return false;
  }
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

std::string Utf8ToCp1252(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  // Validating the whole text first lets the loop below ignore what NextCodePoint returns; on
  // malformed input that loop would never advance.
  if (!IsValidUtf8(text)) throw EConvertError("Texto UTF-8 inválido");
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  char32_t c = 0;
  while (i < text.size()) {
    NextCodePoint(text, i, c);
    // In these ranges the byte equals the code point. Others are looked up in kHigh: "€" (U+20AC)
    // is at position 0 and becomes byte 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    size_t k = 0;
    while (k < kHigh.size() && kHigh[k] != c) ++k;
    if (k == kHigh.size()) {
      std::string shown;
      AppendUtf8(shown, c);
      throw EConvertError("Caractere \"" + shown + "\" não pode ser gravado em Windows-1252");
    }
    out += static_cast<char>(0x80 + k);
  }
  return out;
}

std::string TextoDoRetorno(std::string bytes) {
  std::string convertido;
  // The view returned is the tail of bytes when nothing was converted, so the difference in size
  // is the length of the mark to erase, 3 or 0. An empty convertido is what says that no
  // conversion took place.
  const size_t texto = TextoDoRetorno(bytes, convertido).size();
  if (!convertido.empty()) return convertido;
  bytes.erase(0, bytes.size() - texto);
  return bytes;
}

// The view points into bytes or into convertido, so both must outlive it.
std::string_view TextoDoRetorno(std::string_view bytes, std::string& convertido) {
  convertido.clear();
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // an editor's byte-order mark
  // Bytes that are not valid UTF-8 are taken to be in the code page already.
  if (IsAscii(bytes) || !IsValidUtf8(bytes)) return bytes;
  try {
    convertido = Utf8ToCp1252(bytes);
  } catch (const EConvertError&) {
    return bytes;  // a character the banks' code page lacks: read as it is
  }
  return convertido;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char32_t>(b));
  }
  return out;
}

namespace {

// Lowers ASCII letters only, which is enough for the encoding names it is compared with.
std::string Minusculo(std::string_view texto) {
  std::string r(texto);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool CodificacaoOcidental(const std::string& nome) {
  for (const char* n : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "l1",
                        "windows-1252", "cp1252", "x-cp1252"})
    if (nome == n) return true;
  return false;
}

}  // namespace

std::string XmlEmUtf8(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // The declaration's encoding value: where it starts and how long it is.
  size_t valor = std::string_view::npos, tamanho = 0;
  if (bytes.substr(0, 5) == "<?xml") {
    // Limits the search to the declaration, so that an "encoding" in the document's body is not
    // picked up.
    const std::string_view declaracao = bytes.substr(0, bytes.find("?>"));
    const size_t atributo = declaracao.find("encoding");
    if (atributo != std::string_view::npos) {
      // The 8 is the length of "encoding". Blanks are accepted on both sides of the equals sign,
      // and the value must close with the quote that opened it.
      size_t p = declaracao.find_first_not_of(" \t\r\n", atributo + 8);
      if (p != std::string_view::npos && declaracao[p] == '=')
        p = declaracao.find_first_not_of(" \t\r\n", p + 1);
      if (p != std::string_view::npos && (declaracao[p] == '"' || declaracao[p] == '\'')) {
        const size_t fim = declaracao.find(declaracao[p], p + 1);
        if (fim != std::string_view::npos) {
          valor = p + 1;
          tamanho = fim - valor;
        }
      }
    }
  }
  // A declared Western encoding wins even when the bytes would pass as UTF-8; without one,
  // validity decides.
  const bool ocidental = valor != std::string_view::npos &&
                         CodificacaoOcidental(Minusculo(bytes.substr(valor, tamanho)));
  if (!ocidental && IsValidUtf8(bytes)) return std::string(bytes);
  if (!ocidental) return Cp1252ToUtf8(bytes);
  // Named before decoding: a byte above 127 ahead of it would move it in the decoded text.
  std::string declarado(bytes);
  // Once the declaration says UTF-8, a second call finds no Western name and returns the text
  // unchanged.
  declarado.replace(valor, tamanho, "UTF-8");
  return Cp1252ToUtf8(declarado);
}

}  // namespace kapro
