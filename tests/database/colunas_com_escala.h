#pragma once
// The columns of a table that keep a scale above 0 (NUMBER(p, s), s > 0), as the schema's scripts
// declare them: its CREATE TABLE and the ALTER TABLE ... ADD of any script.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace kapro::database::testing {

// `tabela` schema-qualified ("KAPRO_MAT.NOTA_SAIDA"); each column with its scale.
inline std::vector<std::pair<std::string, int>> ColunasComEscala(const std::string& tabela) {
  const std::regex criacao("^CREATE TABLE ([A-Z_]+\\.[A-Z0-9_]+)");
  const std::regex acrescimo(
      "^ALTER TABLE ([A-Z_]+\\.[A-Z0-9_]+) ADD ([A-Z0-9_]+) NUMBER\\(\\d+, *(\\d+)\\)");
  const std::regex coluna("^ +([A-Z0-9_]+) NUMBER\\(\\d+, *(\\d+)\\)");
  std::vector<std::pair<std::string, int>> colunas;
  for (const auto& arquivo : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(KAPRO_SOURCE_DIR) / "database/schema")) {
    if (arquivo.path().extension() != ".sql") continue;
    std::ifstream in(arquivo.path());
    std::string linha, atual;
    std::smatch m;
    while (std::getline(in, linha)) {
      if (std::regex_search(linha, m, criacao)) atual = m[1];
      if (linha.rfind(");", 0) == 0) atual.clear();
      if (atual == tabela && std::regex_search(linha, m, coluna) && std::stoi(m[2]) > 0)
        colunas.emplace_back(m[1], std::stoi(m[2]));
      if (std::regex_search(linha, m, acrescimo) && m[1] == tabela && std::stoi(m[3]) > 0)
        colunas.emplace_back(m[2], std::stoi(m[3]));
    }
  }
  return colunas;
}

}  // namespace kapro::database::testing
