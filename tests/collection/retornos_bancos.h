#pragma once
// Return files of the banks whose CNAB 400 returns have layouts of their own, built field by
// field at the positions of each bank's layout, over the demo accounts of those importers
// (database/demo/demo_importers.sql): account 7000 + n reads with the n-th importer, its titles
// 7400 + 10n + 1 and + 2 carry the nosso números 10000 + 10n + 1 and + 2.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kapro::teste {

struct ContaRetorno {
  std::string_view exportacao;
  double conta;
  int banco;  // the bank code the file's header carries
};
std::span<const ContaRetorno> ContasRetornoBancos();
const ContaRetorno& ContaDoImportador(std::string_view exportacao);

// The n-th title of the importer's account: its key, nosso número and value in cents.
double Titulo(const ContaRetorno& c, int n);
long long NossoNumero(const ContaRetorno& c, int n);
long long Centavos(const ContaRetorno& c, int n);
// The control number the remittance writers put at 38: account key and title key.
std::string Controle(const ContaRetorno& c, int n);

using Campos = std::vector<std::pair<int, std::string>>;
// A file of the importer's bank: the header "02" with its bank code (and `cabecalho`), the
// details, the trailer "9" (and `trailer`).
std::string ArquivoDoBanco(const ContaRetorno& c, const std::vector<std::string>& detalhes,
                           const Campos& cabecalho = {}, const Campos& trailer = {});

// One file of each layout family, read by the importer named.
struct RetornoExemplo {
  std::string familia;
  std::string_view exportacao;
  std::string bytes;
};
std::vector<RetornoExemplo> RetornosDeExemplo();

}  // namespace kapro::teste
