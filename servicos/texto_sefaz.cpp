// The taxpayer registry's answer taken apart as its consult reads it: tags and HTML entities.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "core/encoding.h"
#include "servicos/U_SEFAZ.h"

namespace kapro {

// Matches the bare tags only: an opening tag with attributes is not found. In "<a>xy</a>" the
// value runs from 3 to 5, "xy". An absent tag and an empty element both give an empty string.
std::string GetValueTag(const std::string& sTag, const std::string& sXML) {
  const std::string abre = "<" + sTag + ">", fecha = "</" + sTag + ">";
  const size_t inicio = sXML.find(abre), fim = sXML.find(fecha);
  if (inicio == std::string::npos || fim == std::string::npos) return {};
  const size_t de = inicio + abre.size();
  return fim > de ? sXML.substr(de, fim - de) : std::string();
}

// The text sought comes first. Case matters, and an empty one is always found.
bool FindString(const std::string& sSubString, const std::string& sString) {
  return sString.find(sSubString) != std::string::npos;
}

// Entity names are case-sensitive: "aacute" and "Aacute" are two letters. Other text is copied
// byte by byte, so the input should already be UTF-8 like the decoded characters.
std::string DecodificaEntidadesHtml(const std::string& texto) {
  static const std::map<std::string, char32_t> kNomes = {
      {"amp", U'&'},    {"lt", U'<'},     {"gt", U'>'},     {"quot", U'"'},   {"apos", U'\''},
      {"nbsp", 0xA0},   {"aacute", 0xE1}, {"Aacute", 0xC1}, {"eacute", 0xE9}, {"Eacute", 0xC9},
      {"iacute", 0xED}, {"Iacute", 0xCD}, {"oacute", 0xF3}, {"Oacute", 0xD3}, {"uacute", 0xFA},
      {"Uacute", 0xDA}, {"atilde", 0xE3}, {"Atilde", 0xC3}, {"otilde", 0xF5}, {"Otilde", 0xD5},
      {"acirc", 0xE2},  {"Acirc", 0xC2},  {"ecirc", 0xEA},  {"Ecirc", 0xCA},  {"ocirc", 0xF4},
      {"Ocirc", 0xD4},  {"agrave", 0xE0}, {"Agrave", 0xC0}, {"ccedil", 0xE7}, {"Ccedil", 0xC7},
      {"uuml", 0xFC},   {"Uuml", 0xDC},   {"ordm", 0xBA},   {"ordf", 0xAA},   {"deg", 0xB0}};
  std::string saida;
  for (size_t i = 0; i < texto.size(); ++i) {
    const size_t fim = texto[i] == '&' ? texto.find(';', i) : std::string::npos;
    // At most 9 characters between "&" and ";". This keeps a lone "&" from pairing with a distant
    // semicolon, and the digits few enough for stoul not to overflow.
    if (fim != std::string::npos && fim - i <= 10) {
      const std::string nome = texto.substr(i + 1, fim - i - 1);
      char32_t c = 0;
      if (nome.size() > 1 && nome[0] == '#') {
        const bool hexa = nome[1] == 'x' || nome[1] == 'X';
        const std::string digitos = nome.substr(hexa ? 2 : 1);
        if (!digitos.empty() && std::all_of(digitos.begin(), digitos.end(), [&](unsigned char d) {
              return hexa ? std::isxdigit(d) != 0 : std::isdigit(d) != 0;
            }))
          c = static_cast<char32_t>(std::stoul(digitos, nullptr, hexa ? 16 : 10));
      } else if (auto it = kNomes.find(nome); it != kNomes.end()) {
        c = it->second;
      }
      // 0 means not recognized. "&#225;" gives 0xE1, as "&aacute;" does; an unknown name stays in
      // the text as written.
      if (c != 0 && c <= 0x10FFFF) {
        AppendUtf8(saida, c);
        // Resumes after the semicolon, so decoded text is not decoded again: "&amp;lt;" gives
        // "&lt;".
        i = fim;
        continue;
      }
    }
    saida += texto[i];
  }
  return saida;
}

}  // namespace kapro
