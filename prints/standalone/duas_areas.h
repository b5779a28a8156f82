#pragma once
// The forms with two item areas: the goods on the product lines, the services in a block of
// their own lower on the sheet (Gelvaro, Pranol, Dabrel). The goods go first; once a sheet's
// product area is full, or the goods are done, the service block fills a pass of lines; while
// anything of the invoice is left the sheet closes with the amounts carried (one for the goods,
// one for the services) and the next sheet repeats the header and brings them forward.
//
// The last goods row waits while many services are left (more than 12), so that the services
// fill their blocks first; when nothing else can move it prints, so every row prints and the
// run ends.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "prints/standalone/avulsa.h"

namespace kapro::prints::avulsa {

struct FormaDuasAreas {
  int linhaProdutos = 0;  // the first product line of every sheet
  int produtosFolha = 0;  // product lines a sheet holds
  int linhaServicos = 0;  // the first service line of every sheet
  int linhasServico = 0;  // service lines one pass prints
  int pedacoServico = 0;  // characters of a service line
  int colunaServico = 0;
  std::optional<print::TFonte> fonteServico{};
  // A service whose text goes on when its pass is full leaves the rest to the next sheet
  // (else its next line prints in the same pass).
  bool paraNoLimite = true;
  bool retencao = true;      // the income tax withheld under a service, as a running total
  int estimativaPedaco = 0;  // the piece a description counts in the line estimate
  int colunaDeTransporteProdutos = 0, colunaDeTransporteServicos = 0;

  // The pieces of a goods description: the first on the item line, each further one below.
  std::function<std::vector<std::string>(const Registro&)> pedacos{};
  int colunaDescricao = 0;
  std::optional<print::TFonte> fonteDescricao{};
  // The item line of a goods row (TIPO "I"), its description apart.
  std::function<void(Nota&, const Registro&, int linha)> itemProduto{};
  // A product row that is not an item (observation, discount): what it prints on its line.
  std::function<void(Nota&, const Registro&, int linha)> outroProduto{};
  // The first line of a service item: its values beside the description.
  std::function<void(Nota&, const Registro&, int linha)> valoresServico{};
  // A service row that is not an item (a discount): printed on the line below.
  std::function<void(Nota&, const Registro&, int linha)> outroServico{};
  // After every pass of the service block, the next service line.
  std::function<void(Nota&, int& linha)> aposServicos{};
  // On a sheet that goes on, after the carried amounts: asterisks, numbers.
  std::function<void(Nota&)> folhaContinua{};
  std::function<void(Nota&)> cabecalhoSeguinte{};
};

// Prints the goods and services of one invoice over as many sheets as they need; returns the
// product line that follows the last one.
int ImprimeDuasAreas(Nota& n, const FormaDuasAreas& f, const std::vector<Registro>& produtos,
                     const std::vector<Registro>& servicos);

// The sums of the invoice's items of each kind and of its ISS entries (0 without rows).
double TotalProdutos(Nota& n);
double TotalServicos(Nota& n);
double TotalIss(Nota& n);

// The pieces of `texto` counted for the line estimate: ceil(length / piece) when longer than a
// piece, else 0.
int PedacosEstimados(const std::string& texto, int pedaco);

}  // namespace kapro::prints::avulsa
