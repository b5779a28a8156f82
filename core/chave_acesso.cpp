/*
 * Builds and checks the 44-digit access key of fiscal documents. MontaChaveAcesso lays the parts
 * out as 43 zero-filled digits and appends the digit from DigitoChaveAcesso, the same calculation
 * ChaveAcessoValida repeats on a finished key. CodigoUfIbge and CodigoNumericoChave give values a
 * caller can put in the parts beforehand.
 */
#include "core/chave_acesso.h"

#include <random>

#include <array>
#include <utility>

#include "core/exceptions.h"

namespace kapro {

namespace {

std::string Digitos(std::string_view texto) {
  std::string d;
  for (char c : texto)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// Zero-fills a value to an exact width: 55 in width 3 gives "055". A negative value leaves the
// text empty, so it ends in the same error as one with too many digits.
std::string Zeros(int64_t valor, size_t largura, const char* parte) {
  std::string t = valor < 0 ? std::string() : std::to_string(valor);
  if (t.empty() || t.size() > largura)
    throw EConvertError(std::string("Chave de acesso: ") + parte +
                        " inválido(a): " + std::to_string(valor));
  return std::string(largura - t.size(), '0') + t;
}

}  // namespace

int CodigoUfIbge(std::string_view uf) {
  static constexpr std::array<std::pair<std::string_view, int>, 27> kUfs = {{
      {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
      {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
      {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
      {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53},
  }};
  // Spaces are dropped and ASCII letters raised, so " sp" finds SP.
  std::string u;
  for (char c : uf)
    if (c != ' ') u += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  for (const auto& [sigla, codigo] : kUfs)
    if (sigla == u) return codigo;
  return 0;
}

int DigitoChaveAcesso(std::string_view digitos43) {
  if (digitos43.size() != 43) return -1;
  int soma = 0, peso = 2;
  for (auto c = digitos43.rbegin(); c != digitos43.rend(); ++c) {
    if (*c < '0' || *c > '9') return -1;
    soma += (*c - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  // A remainder of 3 gives 8; remainders 0 and 1 would give 11 and 10, which do not fit one digit,
  // so both give 0.
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

bool ChaveAcessoValida(std::string_view chave) {
  return chave.size() == 44 && chave[43] >= '0' && chave[43] <= '9' &&
         DigitoChaveAcesso(chave.substr(0, 43)) == chave[43] - '0';
}

std::string MontaChaveAcesso(const PartesChaveAcesso& p) {
  if (p.Uf < 11 || p.Uf > 53) throw EConvertError("Chave de acesso: UF do emitente inválida.");
  if (p.Aamm.size() != 4 || Digitos(p.Aamm) != p.Aamm)
    throw EConvertError("Chave de acesso: mês de emissão inválido: " + p.Aamm);
  const std::string emitente = Digitos(p.Emitente);
  if (emitente.size() != 14 && emitente.size() != 11)
    throw EConvertError("Chave de acesso: CNPJ/CPF do emitente inválido: " + p.Emitente);
  // The widths 2+4+14+2+3+9+1+8 add up to the 43 digits DigitoChaveAcesso requires; another length
  // would append "-1". An 11-digit CPF gets three zeros here to fill the 14 places.
  const std::string base =
      std::to_string(p.Uf) + p.Aamm + std::string(14 - emitente.size(), '0') + emitente +
      Zeros(p.Modelo, 2, "modelo") + Zeros(p.Serie, 3, "série") + Zeros(p.Numero, 9, "número") +
      Zeros(p.TipoEmissao, 1, "tipo de emissão") + Zeros(p.Codigo, 8, "código numérico");
  return base + std::to_string(DigitoChaveAcesso(base));
}

int64_t CodigoNumericoChave(int64_t numero) {
  constexpr int64_t kModulo = 100000000;
  // One generator per thread, seeded on its first use, so concurrent calls share no state.
  static thread_local std::mt19937_64 gerador{std::random_device{}()};
  std::uniform_int_distribution<int64_t> digitos(0, kModulo - 1);
  int64_t codigo = digitos(gerador);
  while (codigo == numero) codigo = digitos(gerador);
  return codigo;
}

}  // namespace kapro
