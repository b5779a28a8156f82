/*
 * Text helpers plus two lookups in the environment the program runs in. Routines that must
 * recognise accented characters decode UTF-8 to code points and encode the result again; the
 * others work on bytes, which suffices because the bytes they look for are ASCII or come as whole
 * strings. Results are new strings, except for TextoAparado, which returns a view into its
 * argument.
 */
#include "core/kapro_util.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "core/encoding.h"
#include "core/texto_aparado.h"

namespace kapro {

// Trims control characters as well as blanks. The unsigned cast keeps the bytes of accented
// letters, which would be negative as signed chars, from being trimmed. The view is valid only
// while the original text lives.
std::string_view TextoAparado(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

namespace {

std::string SemCaracteres(std::string_view texto, std::u32string_view remover,
                          std::string_view troca) {
  std::string out;
  // Compares whole code points, so "Ç", two bytes in UTF-8, is removed as one character and never
  // cut in half.
  for (char32_t c : Utf8ToU32(texto)) {
    if (remover.find(c) == std::u32string_view::npos)
      out += U32ToUtf8(std::u32string_view(&c, 1));
    else
      out += troca;
  }
  return out;
}

}  // namespace

std::string MaiusculasAscii(std::string_view Texto) {
  std::string s(Texto);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string LimpaCMC7(std::string_view Leitura) {
  return SemCaracteres(Leitura, U"!:<>?Çç", "");
}

std::string NomeArquivoValido(std::string_view Texto) {
  return SemCaracteres(Texto, U"\"*/:<>?\\|", "-");
}

std::string SubstituiTexto(std::string_view Texto, std::string_view Antigo, std::string_view Novo) {
  // An empty search text is found at every position without advancing, so the loop below would
  // never end.
  if (Antigo.empty()) return std::string(Texto);
  std::string out;
  size_t pos = 0;
  for (size_t found; (found = Texto.find(Antigo, pos)) != std::string_view::npos;
       pos = found + Antigo.size()) {
    out.append(Texto.substr(pos, found - pos));
    out.append(Novo);
  }
  out.append(Texto.substr(pos));
  return out;
}

std::string RemoveQuebraLinha(std::string_view Texto) {
  std::string out;
  size_t i = 0;
  while (i < Texto.size()) {
    const size_t end = Texto.find_first_of("\r\n", i);
    const size_t stop = end == std::string_view::npos ? Texto.size() : end;
    out.append(TextoAparado(Texto.substr(i, stop - i)));
    // An empty line still adds its space: "a", a blank line and "b" give "a", two spaces and "b".
    out += ' ';
    i = stop;
    if (i < Texto.size() && Texto[i] == '\r') ++i;
    if (i < Texto.size() && Texto[i] == '\n') ++i;
  }
  return std::string(TextoAparado(out));
}

std::string QuebrasDeLinha(std::string_view Texto) {
  std::string r;
  r.reserve(Texto.size());
  for (size_t i = 0; i < Texto.size(); ++i) {
    const char c = Texto[i];
    if (c != '\r' && c != '\n') {
      r += c;
      continue;
    }
    r += '\n';
    // Only the opposite character completes a pair, so two LFs in a row remain two breaks.
    const char par = c == '\r' ? '\n' : '\r';
    if (i + 1 < Texto.size() && Texto[i + 1] == par) ++i;
  }
  return r;
}

std::vector<std::string> SeparaTexto(std::string_view Texto, std::string_view Separador) {
  std::vector<std::string> pecas;
  const std::u32string separadores = Utf8ToU32(Separador);
  std::u32string peca;
  bool vazio = true;
  for (char32_t c : Utf8ToU32(Texto)) {
    if (c == '\r' || c == '\n') continue;
    // Set by any character other than CR or LF, separators included: ";" gives two empty pieces,
    // while a text of line breaks alone gives none.
    vazio = false;
    if (separadores.find(c) != std::u32string::npos) {
      pecas.push_back(U32ToUtf8(peca));
      peca.clear();
    } else {
      peca += c;
    }
  }
  if (!vazio) pecas.push_back(U32ToUtf8(peca));
  return pecas;
}

Variant Nvl(const Variant& Valor, const Variant& Padrao) {
  return Valor.IsNull() ? Padrao : Valor;
}

Variant IIf(const Variant& Condicao, const Variant& SeVerdadeiro, const Variant& SeFalso) {
  return Condicao.AsBoolean() ? SeVerdadeiro : SeFalso;
}

std::string CaminhoModulo() {
  Dl_info info{};
  // The address of this very function identifies the module that contains it; the result is empty
  // when the loader cannot tell.
  if (dladdr(reinterpret_cast<void*>(&CaminhoModulo), &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  const auto caminho = std::filesystem::canonical(info.dli_fname, ec);
  // If the path cannot be resolved, the name the loader recorded is returned, which may be
  // relative.
  return ec ? std::string(info.dli_fname) : caminho.string();
}

std::string NomeEstacao() {
  const char* ambiente = std::getenv("ClientName");
  const std::string cliente = ambiente ? ambiente : "";
  const std::string_view aparado = TextoAparado(cliente);
  // Rejects names that are blank, shorter than four characters, equal to two fixed texts, or
  // holding "?" or "ÿ".
  const bool utilizavel = !aparado.empty() && aparado != "Console" && aparado != "MS Sans Serif" &&
                          Utf8Length(aparado) >= 4 && cliente.find('?') == std::string::npos &&
                          cliente.find("ÿ") == std::string::npos;
  if (utilizavel) return MaiusculasAscii(cliente);
  // The zeroed buffer and the byte held back keep the name terminated even if gethostname
  // truncates it.
  char host[HOST_NAME_MAX + 1] = {};
  gethostname(host, sizeof host - 1);
  return MaiusculasAscii(std::string(host).substr(0, 15));
}

}  // namespace kapro
