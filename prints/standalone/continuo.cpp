/*
 * Prints invoices that may run over several sheets, driven by a Continuo table of positions.
 * LayoutContinuo wraps such a table in a LayoutAvulsa whose body callback is CorpoContinuo. That
 * function prints the words and the titles on the first sheet, sends items and notes through one
 * AreaContinua, and prints totals and stub last, so they land on the final sheet. The area object
 * alone holds the current line, the page's line count and the subtotal, so a product-area line
 * must take its number from Proxima.
 */
#include "prints/standalone/continuo.h"

#include "core/Rotinas.h"
#include "core/extenso.h"
#include "core/format.h"
#include "core/kapro_util.h"

namespace kapro::prints::avulsa {

using print::TTipoFonte;
using namespace campos;

// The two numbers are captured by value because the field is evaluated later, once for each record
// printed.
Campo DescricaoItem(int coluna, int inicio, int pedaco) {
  return Calc(0, coluna,
              [inicio, pedaco](const Registro& r) { return Trecho(Descricao(r), inicio, pedaco); });
}

Bloco Item(const ColunasItem& c) {
  Bloco b = {Txt(0, c.codigo, "CODIGO_PRODUTO").Alinha(c.larguraCodigo),
             DescricaoItem(c.descricao, 1, c.pedaco),
             Num(0, c.quantidade, "QUANTIDADE", c.formatoQuantidade).Alinha(c.larguraQuantidade),
             Txt(0, c.situacao, "CODIGO_SITUACAO_TRIBUTARIA"),
             Txt(0, c.unidade, "CODIGO_UNIDADE_MEDIDA").Corta(3),
             Num(0, c.unitario, "VALOR_UNITARIO", "###,###,##0.0000").Alinha(c.larguraUnitario),
             Num(0, c.total, "VALOR_TOTAL", "###,###,##0.00").Alinha(10),
             Num(0, c.icms, "ICMS", "#0.0")};
  // A column of 0 means the form has no such box, and the field is left out instead of being
  // printed at column 0.
  if (c.classificacao > 0)
    b.push_back(Txt(0, c.classificacao, "CODIGO_CLASSIFICACAO").Corta(c.corteClassificacao));
  if (c.peso > 0) b.push_back(Num(0, c.peso, "PESO", "#####.00").Alinha(c.larguraPeso));
  if (c.ipi > 0) b.push_back(Num(0, c.ipi, "IPI", "#0.0"));
  return b;
}

namespace {}  // namespace

std::string Extenso(const Registro& r) {
  TExtenso extenso;
  extenso.Value = r.Numero("VALOR_TOTAL");
  return MaiusculasAscii(RemoveAcentos(extenso.Text()));
}

namespace {

constexpr int kPedacoCorpo = 150;
constexpr int kPedacoGrupo = 145;

// The lines of the product area: each line moves one down; a line past the page's limit first
// closes the page with the subtotal and opens the next one.
class AreaContinua {
 public:
  AreaContinua(Nota& n, const Continuo& f) : n_(n), f_(f), linha_(f.linhaReinicio) {}
  int Proxima() {
    ++linha_;
    if (++naPagina_ > f_.limite) {
      n_.rd.Imp(linha_, 10, "A TRANSPORTAR....           " + Subtotal());
      Imprime(n_.rd, f_.asteriscos, n_.r);
      n_.rd.Novapagina();
      Imprime(n_.rd, f_.cabecalho, n_.r);
      linha_ = f_.linhaReinicio + 1;
      n_.rd.Imp(linha_, 10, "DE TRANSPORTE....           " + Subtotal());
      // The carried line and the line about to be returned both count, so following sheets also
      // end at the limit.
      naPagina_ = 2;
      ++linha_;
    }
    return linha_;
  }
  // Pieces of a text, one product-area line each, while what is left of it is not blank.
  void Pedacos(const std::string& texto, int coluna, int pedaco, bool primeiraNaLinha = false) {
    // The test looks at all the text that is left, so a blank piece in the middle still takes a
    // line while trailing blanks take none. At 45 a piece, 110 characters give 1-45, 46-90 and
    // 91-110.
    for (int inicio = 1; !RetiraEspacos(Trecho(texto, inicio, Comprimento(texto))).empty();
         inicio += pedaco) {
      if (primeiraNaLinha) {
        primeiraNaLinha = false;  // the item line printed it
        continue;
      }
      n_.rd.Imp(Proxima(), coluna, Trecho(texto, inicio, pedaco));
    }
  }
  void Soma(double valor) { subtotal_ += valor; }

 private:
  std::string Subtotal() const { return FormatFloat("##,###,##0.00", subtotal_); }
  Nota& n_;
  const Continuo& f_;
  int linha_;
  int naPagina_ = 0;
  double subtotal_ = 0;
};

void CorpoContinuo(Nota& n, const Continuo& f) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  if (f.linhaExtenso > 0) {
    const std::string palavras = Extenso(r);
    // Pieces of 80 characters go on successive lines, stopping once only blanks remain.
    for (int k = 0; !RetiraEspacos(Trecho(palavras, k * 80 + 1, Comprimento(palavras))).empty();
         ++k)
      rd.Imp(f.linhaExtenso + k, 17, Trecho(palavras, k * 80 + 1, 80));
  }
  const auto titulos = n.Duplicatas();
  for (int k = 0; k < f.titulos && k < static_cast<int>(titulos.size()); ++k) {
    const int linha = f.linhaTitulos + k;
    rd.Imp(linha, f.colunasTitulos[0], titulos[k].Texto("NUMERO_TITULO"));
    rd.Imp(linha, f.colunasTitulos[1], titulos[k].Texto("DATA_VENCIMENTO"));
    rd.Imp(linha, f.colunasTitulos[2],
           CompletaEsquerda(FormatFloat("###,###,##0.00", titulos[k].Numero("VALOR")), 10));
  }

  AreaContinua area(n, f);
  const Bloco item = Item(f.colunas);
  for (const Registro& i : n.Itens(true)) {
    // Proxima may change the sheet before the item prints, so the amount is added only afterwards:
    // the subtotal carried at that break leaves this item out, while a break inside its
    // description includes it.
    Imprime(rd, item, i, area.Proxima());
    area.Soma(i.Numero("VALOR_TOTAL"));
    area.Pedacos(Descricao(i), f.colunas.descricao, f.colunas.pedaco, true);
  }
  area.Pedacos(RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO")), f.colunaCorpo, kPedacoCorpo);
  for (const Registro& o : n.ObservacoesGrupo())
    area.Pedacos(RemoveQuebraLinha(o.Texto("OBSERVACAO")), f.colunaGrupo, kPedacoGrupo);
  if (f.colunaCif > 0 && Cif(r))
    rd.Imp(area.Proxima(), f.colunaCif, kFraseCif + FormatFloat("#,###,##0.00", r.Numero("FRETE")));

  // Everything from here on has a fixed place and must follow the last Proxima call, or it would
  // print on a sheet that the asterisks mark as continued.
  Imprime(rd, Totais(f.totais, {10}), r);
  const std::string produtor = f.produtor(r);
  if (!produtor.empty()) rd.Imp(f.linhaProdutor, 3, produtor);
  const std::string adicionais = RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS"));
  if (!adicionais.empty()) {
    // Two lines of 70 characters at most; text beyond 140 is dropped.
    rd.Imp(f.linhaAdicionais, 3, Trecho(adicionais, 1, 70));
    if (Comprimento(adicionais) > 70) rd.Imp(f.linhaAdicionais + 1, 3, Trecho(adicionais, 71, 70));
  }
  if (f.linhaIcms > 0) {
    int linha = f.linhaIcms;
    for (const Registro& icms : n.IcmsPorCfop()) ImprimeIcms(rd, icms, linha++, f.colunasIcms);
  }
  const size_t porLinha = f.colunasClassificacao.size();
  // An empty column list skips the query and keeps the division and remainder by porLinha below
  // from being reached with 0.
  const auto classes = porLinha > 0 ? n.Classificacoes() : std::vector<Registro>{};
  for (size_t k = 0; k < classes.size(); ++k)
    rd.Imp(
        f.linhaClassificacao + static_cast<int>(k / porLinha), f.colunasClassificacao[k % porLinha],
        classes[k].Texto("CODIGO_CLASSIFICACAO") + "-" + classes[k].Texto("CLASSIFICACAO_FISCAL"));
  rd.Imp(f.linhaCanhoto, f.colunaCliente, Primeiros("Cliente: " + r.Texto("NOME_CLIENTE"), 60));
  rd.Imp(f.linhaCanhoto, f.colunaValor,
         "Valor Total: " + FormatFloat("###,###,##0.00", r.Numero("VALOR_TOTAL")));
  if (f.numeroFinal.l > 0)
    rd.Imp(f.numeroFinal.l, f.numeroFinal.c, FormatFloat("000000", r.Numero("NUMERO_FORMULARIO")));
}

}  // namespace

Bloco CabecalhoContinuo(const PosCabecalho& p, Pos canhoto, print::TFonte fonteNumero) {
  return Cabecalho(p, fonteNumero) + Bloco{Numero(canhoto.l, canhoto.c, TTipoFonte::comp12)};
}

// The plate boxes share the carrier's line, and the registration box shares the address line,
// which is why only their columns are passed.
Bloco AsteriscosContinuo(int total1, std::initializer_list<int> colunas1, int total2,
                         std::initializer_list<int> colunas2, Pos transportadora, Pos tipoFrete,
                         std::initializer_list<int> placaCgc, int linhaEndereco,
                         std::initializer_list<int> enderecoCidade, Pos uf, int colunaInscricao,
                         int linhaVolumes, std::initializer_list<int> volumes) {
  const std::string a = "********";
  return Repete(total1, colunas1, a) + Repete(total2, colunas2, a) +
         Bloco{Lit(transportadora.l, transportadora.c, a), Lit(tipoFrete.l, tipoFrete.c, "*")} +
         Repete(transportadora.l, placaCgc, a) + Repete(linhaEndereco, enderecoCidade, a) +
         Bloco{Lit(uf.l, uf.c, "**"), Lit(linhaEndereco, colunaInscricao, a)} +
         Repete(linhaVolumes, volumes, a);
}

LayoutAvulsa LayoutContinuo(std::string nome, const Continuo& forma,
                            std::vector<Delegacao> delegacoes) {
  LayoutAvulsa l;
  l.nome = std::move(nome);
  l.pagina = {88, 165, print::TLinha::Oito, print::TSize::S20cpp};
  l.gerenciador = true;
  l.antes = Antes::Setup;
  l.delegacoes = std::move(delegacoes);
  l.cabecalho = forma.cabecalho;
  // Only a reference to the form is kept, so it must outlive the layout; a temporary would leave
  // the callback dangling. The header, in contrast, is copied above.
  l.corpo = [&forma](Nota& n) { CorpoContinuo(n, forma); };
  return l;
}

}  // namespace kapro::prints::avulsa
