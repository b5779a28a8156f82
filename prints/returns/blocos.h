#pragma once
// The blocks most return forms share, placed by each layout's positions: the recipient
// block, the product row, and the totals, carrier and volume boxes. A position of line 0 (or
// column 0 in a row) is a box the form does not have.
#include <optional>

#include "prints/returns/devolucao.h"

namespace kapro::prints::devolucao::blocos {

struct Pos {
  int l = 0, c = 0;
};

struct PosCabecalho {
  Pos natureza, codigo, razao, documento, emissao, endereco, bairro, cep, entrada, cidade, fone, uf,
      inscricao, hora;
};

// The operation's name (first 40 characters, in `fonteNatureza` when given) and code, the
// recipient, its registration, address and the dates.
Bloco Cabecalho(const PosCabecalho& p, std::optional<print::TFonte> fonteNatureza);

struct PosTotais {
  Pos base, imposto, baseSubstituicao, impostoSubstituicao, produtos;
  Pos frete, seguro, despesas, ipi, total;
  Pos transportadora, tipoFrete, placa, cgc, endereco, cidade, uf, inscricao;
  Pos volumes, especie, bruto, liquido;
};

// Amounts as text at the column; the freight and insurance boxes print "0,00", and so do the
// substitution boxes unless `substituicao`; the carrier's plate in 12 cpi; weights through
// CompletaEsquerda to 9.
Bloco Totais(const PosTotais& p, bool substituicao);

// Columns of a product row (0: not printed).
struct ColunasProduto {
  int codigo, descricao, quantidade, classificacao, situacao, unidade, peso, unitario, total,
      aliquota;
};

struct FormatoProduto {
  Ajuste ajuste = Ajuste::AlinhaDireita;
  int larguraCodigo = 7;
  int larguraQuantidade = 7;
  int larguraPeso = 7;
  const char* aliquota = "#0.0";
};

// Code "#######" (one "#" a digit of the width), description (40), quantity "00#.###",
// classification (5), situation, unit (3), weight "#,###,###.000", unit value and total in
// money, the ICMS rate.
Bloco Produto(const ColunasProduto& c, const FormatoProduto& f = {});

// A single-page form shown after the printer set-up: rows from `inicial` + 1 (products and
// discounts), the entry invoice's observations below them, at most `limite` rows, the return's
// own state tested for the write-back.
LayoutDevolucao PaginaUnica(std::string nome, Geometria pagina, int inicial, int limite,
                            Observacoes observacoes, int colunaTexto);

// Asterisks struck through the boxes of a page that continues: {line, column, how many}.
struct Estrela {
  int linha, coluna, quantas;
};
Bloco Estrelas(std::initializer_list<Estrela> estrelas);

// The first 40 characters of the row's description at the item line.
Campo Descricao(int coluna);

}  // namespace kapro::prints::devolucao::blocos
