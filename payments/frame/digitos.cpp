/*
 * Turns amounts, dates, postal codes and bar codes into the digit strings of bank files, and
 * splits such files into lines. The functions share no state. Apara and SeparaLinhas return views,
 * so the text passed in must outlive the result; LinhasArquivoBanco copies its lines because its
 * buffer ends with the call.
 */
#include "payments/frame/digitos.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/encoding.h"
#include "core/textfile.h"

namespace kapro {

std::string_view Apara(std::string_view texto) {
  // Without the unsigned cast, accented bytes would be negative where char is signed and would be
  // trimmed as blanks.
  const auto branco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!texto.empty() && branco(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && branco(texto.back())) texto.remove_suffix(1);
  return texto;
}

std::string Centavos(double valor) {
  // Away from a half cent the product rounds alike either way; only near one do its 15
  // significant digits decide.
  const double centavos = valor * 100;
  const double fracao = std::fabs(centavos - std::trunc(centavos));
  if (std::fabs(fracao - 0.5) > 1e-6 && std::fabs(centavos) < 1e15)
    return std::to_string(std::llround(centavos));
  // For 1.005 the product is 100.49999999999999; with 15 digits it prints as 100.5, which rounds
  // to 101 instead of 100.
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.15g", centavos);
  return std::to_string(std::llround(std::strtod(texto, nullptr)));
}

std::string SomenteAlfanumericos(std::string_view texto) {
  std::string saida;
  for (char c : texto) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) saida += c;
  }
  return saida;
}

std::string DataDDMMAAAA(TDateTime data) {
  int ano = 0, mes = 0, dia = 0;
  DecodeDate(data, ano, mes, dia);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02d%02d%04d", dia, mes, ano);
  return texto;
}

std::vector<std::string_view> SeparaLinhas(std::string_view bytes) {
  std::vector<std::string_view> linhas;
  size_t inicio = 0;
  while (inicio < bytes.size()) {
    // The next LF, unless a CR comes first (two fast searches instead of one slow one).
    size_t fim = bytes.find('\n', inicio);
    if (fim == std::string_view::npos) fim = bytes.size();
    const size_t cr = bytes.substr(0, fim).find('\r', inicio);
    if (cr != std::string_view::npos) fim = cr;
    linhas.push_back(bytes.substr(inicio, fim - inicio));
    // CR LF is consumed as one ending, otherwise an empty line would follow each record.
    if (fim + 1 < bytes.size() && bytes[fim] == '\r' && bytes[fim + 1] == '\n') ++fim;
    inicio = fim + 1;
  }
  return linhas;
}

std::vector<std::string> LinhasArquivoBanco(const std::string& caminho) {
  const std::string bytes = TextoDoRetorno(ReadFileBytes(caminho));
  std::vector<std::string> linhas;
  for (std::string_view l : SeparaLinhas(bytes)) linhas.emplace_back(l);
  return linhas;
}

std::string CEPSemMascara(std::string_view cep) {
  std::string digitos;
  for (char c : cep) {
    if (c >= '0' && c <= '9') digitos += c;
  }
  // Leading zeros go first, then the width is restored: "001310100" becomes "1310100" and then
  // "01310100".
  const size_t primeiro = digitos.find_first_not_of('0');
  digitos = primeiro == std::string::npos ? std::string() : digitos.substr(primeiro);
  if (digitos.size() < 8) digitos.insert(0, 8 - digitos.size(), '0');
  return digitos;
}

int DigitoCodigoBarras(std::string_view codigo) {
  codigo = Apara(codigo).substr(0, 44);
  int soma = 0, peso = 2;
  for (int posicao = 44; posicao >= 1; --posicao) {
    // The check digit's own position is skipped without using up a weight.
    if (posicao == 5) continue;
    const size_t i = static_cast<size_t>(posicao - 1);
    const char c = i < codigo.size() ? codigo[i] : '0';
    soma += (c >= '0' && c <= '9' ? c - '0' : 0) * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  // A sum of 25 leaves 3 and gives 8. Remainders 0 and 1 would give 11 and 10, which do not fit
  // one digit, so they become 1.
  return resto == 0 || resto == 1 || resto == 10 ? 1 : 11 - resto;
}

}  // namespace kapro
