#pragma once
// The demo supplier's NF-e (fixtures/nfe_77001.xml) made invoice `numero`, under the access key
// of that number with its check digit (given in `chave`).
#include <filesystem>
#include <string>
#include <utility>

#include "core/textfile.h"

namespace kapro::teste {

inline std::string NotaFornecedor(const std::filesystem::path& fontes, int numero,
                                  std::string& chave) {
  const std::string xml = ReadFileBytes(fontes / "tests/roads/fixtures/nfe_77001.xml");
  std::string n = std::to_string(numero);
  chave = "3526127712345600017355001" + std::string(9 - n.size(), '0') + n + "100077010";
  int soma = 0;
  for (size_t k = 0; k < chave.size(); ++k)
    soma += (chave[chave.size() - 1 - k] - '0') * (2 + k % 8);
  chave += std::to_string(11 - soma % 11 >= 10 ? 0 : 11 - soma % 11);
  std::string texto = xml;
  for (const auto& [de, para] :
       {std::pair<std::string, std::string>{"35261277123456000173550010000077011000770102", chave},
        {"<nNF>7701</nNF>", "<nNF>" + n + "</nNF>"},
        {"<nFat>7701</nFat>", "<nFat>" + n + "</nFat>"}})
    for (size_t at; (at = texto.find(de)) != std::string::npos;) texto.replace(at, de.size(), para);
  return texto;
}

}  // namespace kapro::teste
