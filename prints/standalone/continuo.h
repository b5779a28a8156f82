#pragma once
// What the continuous forms share (the Dunaxe ones and Cambrel Gotrino's): an invoice takes as
// many sheets as it needs, the product area carrying its subtotal from sheet to sheet
// ("A TRANSPORTAR...." / "DE TRANSPORTE...."), the totals boxes of a sheet that continues filled
// with asterisks, the header repeated on every sheet; and the item line and the amount in words
// the single-sheet Dunaxe forms print too.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "prints/standalone/avulsa.h"

namespace kapro::prints::avulsa {

// Columns of an item line (0: the form has no such box), the widths its values are aligned in
// and the length of a description piece.
struct ColunasItem {
  int codigo, descricao, quantidade, classificacao, situacao, unidade, peso, unitario, total, icms,
      ipi;
  int larguraUnitario;
  int larguraCodigo = 7, pedaco = 50, larguraQuantidade = 7, corteClassificacao = 4,
      larguraPeso = 6;
  const char* formatoQuantidade = "00#.###";
};

// The item's description from character `inicio`, `pedaco` characters, at the item line.
Campo DescricaoItem(int coluna, int inicio, int pedaco = 50);
Bloco Item(const ColunasItem& c);

// The invoice's total in words, upper case, without accents.
std::string Extenso(const Registro& r);

struct Continuo {
  Bloco cabecalho;   // with the stub's form number
  int linhaExtenso;  // the first line of the amount in words (0: the form has none)
  int linhaTitulos, titulos;
  std::array<int, 3> colunasTitulos;
  int linhaReinicio, limite;  // the line before the first product-area line; lines a page holds
  ColunasItem colunas;
  int colunaCorpo, colunaGrupo, colunaCif;  // colunaCif 0: no CIF sentence
  Bloco asteriscos;
  campos::PosTotais totais;
  int linhaProdutor;
  std::function<std::string(const Registro&)> produtor;  // empty text: no producer line
  int linhaAdicionais;
  int linhaIcms;  // 0: the form has no ICMS rows
  std::array<int, 5> colunasIcms;
  int linhaClassificacao;
  std::vector<int> colunasClassificacao;  // one line holds one code per column; none: no legend
  int linhaCanhoto, colunaCliente, colunaValor;
  campos::Pos numeroFinal;  // the form number once more (0: not printed)
};

// The header of a continuous form: the common fields and the stub's number.
Bloco CabecalhoContinuo(const campos::PosCabecalho& p, campos::Pos canhoto,
                        print::TFonte fonteNumero = print::TTipoFonte::comp12);

// The asterisks of a page that continues: the ten total boxes, then the carrier's and the
// volumes' boxes.
Bloco AsteriscosContinuo(int total1, std::initializer_list<int> colunas1, int total2,
                         std::initializer_list<int> colunas2, campos::Pos transportadora,
                         campos::Pos tipoFrete, std::initializer_list<int> placaCgc,
                         int linhaEndereco, std::initializer_list<int> enderecoCidade,
                         campos::Pos uf, int colunaInscricao, int linhaVolumes,
                         std::initializer_list<int> volumes);

// The layout of a continuous form: 88 lines of 165 columns at 8 lines per inch and 20 cpi,
// through the print manager, the printer set-up after `Abrir`.
LayoutAvulsa LayoutContinuo(std::string nome, const Continuo& forma,
                            std::vector<Delegacao> delegacoes);

}  // namespace kapro::prints::avulsa
