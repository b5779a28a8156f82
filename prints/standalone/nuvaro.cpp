// The Nuvaro firm's standalone-invoice form: 17 rows on the first sheet and 16 on the ones that
// continue it (the carried amount takes a row), the body remarks as rows after the items that
// keep their own line breaks, the weight beside the quantity for goods sold by the kilo, and a
// receipt stub on every sheet.
#include <algorithm>

#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// Lays out one invoice by walking its rows through a Corpo, which keeps the current row, the rows
// used on the sheet and the running total, and turns the sheet when it is full. CorpoNuvaro feeds
// it the items and then the body remarks, and writes the totals, tax rows and additional remarks
// afterwards, so these land on the last sheet while the earlier ones get asterisks in the totals'
// boxes. VerificaQuebraPagina has to run before a row is written, because it also moves on to that
// row. CriaNuvaro joins header and body into the layout that ImprimeAvulsas runs.
constexpr int kLinhasPrimeira = 17;

const char* const kSqlTipoTransportadora = R"(SELECT /*PRG#7593*/ E.TIPO_ENTIDADE
FROM KAPRO_VEN.TRANSPORTADORA T
JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE
WHERE T.SEQUENCIAL_TRANSPORTADORA = :TRANSPORTADORA)";

Bloco CabecalhoNuvaro() {
  Bloco b = Cabecalho({{3, 103},
                       {3, 144},
                       {8, 1},
                       {8, 56},
                       {11, 1},
                       {11, 104},
                       {11, 146},
                       {13, 1},
                       {13, 80},
                       {13, 124},
                       {13, 146},
                       {15, 1},
                       {15, 66},
                       {15, 97},
                       {15, 106},
                       {}});
  b[0] = b[0].Em(TTipoFonte::comp12);  // the exit mark
  return b;
}

// An exact match: a unit spelled otherwise, such as "KGS", counts as not sold by the kilo.
bool Quilo(const Registro& r) {
  return r.Texto("CODIGO_UNIDADE_MEDIDA") == "KG";
}

// Row 0 is an offset to which Imprime adds the sheet's row. The weight at 91 and the second
// quantity at 94 share the same space, so their conditions must stay exclusive: KG goods print
// quantity at 58 and weight at 91, others a non-zero quantity at 94.
const Bloco kItem = {Txt(0, 2, "CODIGO_PRODUTO").Alinha(7),
                     Calc(0, 14, [](const Registro& r) { return Trecho(Descricao(r), 1, 40); }),
                     Num(0, 58, "QUANTIDADE", "00#.###").Alinha(7).Se(Quilo),
                     Txt(0, 70, "CODIGO_CLASSIFICACAO").Corta(4),
                     Txt(0, 77, "CODIGO_SITUACAO_TRIBUTARIA"),
                     Txt(0, 85, "CODIGO_UNIDADE_MEDIDA").Corta(3),
                     Num(0, 91, "PESO", "#,###,###.000").Alinha(12).Se(Quilo),
                     Num(0, 94, "QUANTIDADE", "00#.###").Alinha(7).Se([](const Registro& r) {
                       return !Quilo(r) && r.Numero("QUANTIDADE") != 0;
                     }),
                     Num(0, 106, "VALOR_UNITARIO", "###,###,##0.0000").Alinha(10),
                     Num(0, 126, "VALOR_TOTAL", "###,###,##0.00").Alinha(10),
                     Num(0, 140, "ICMS", "#0.0"),
                     Num(0, 146, "IPI", "#0.0"),
                     Num(0, 150, "IPI_VALOR", "###,###,##0.00").Alinha(8)};

const Bloco kCanhoto = {Txt(63, 40, "NOME_CLIENTE").Corta(60),
                        Calc(63, 105,
                             [](const Registro& r) {
                               return "Valor Total: " +
                                      FormatFloat("###,###,##0.00", r.Numero("VALOR_TOTAL"));
                             }),
                        Numero(63, 144, TTipoFonte::expandido)};

// These cover the boxes that CorpoNuvaro fills through Totais on the last sheet, so a position
// moved there has to move here too.
Bloco Enchimentos() {
  return Repete(42, {12, 44, 80, 110, 138}, "******") +
         Repete(44, {12, 44, 80, 110, 138}, "******") +
         Bloco{Lit(47, 2, "****************"), Lit(47, 94, "**")} +
         Repete(47, {102, 128}, "********") + Repete(49, {2, 82}, "****************") +
         Bloco{Lit(49, 120, "***"), Lit(49, 128, "*********"), Lit(51, 5, "***"),
               Lit(51, 20, "*****")} +
         Repete(51, {116, 142}, "*******");
}

// The body's rows: a page full of rows closes with the amount carried and opens the next one
// with it.
class Corpo {
 public:
  Corpo(Nota& n, int linhas) : n_(n), total_(linhas) {}

  void VerificaQuebraPagina() {
    print::TRDprint& rd = n_.rd;
    // The total keeps a row that just fits from turning the sheet. With 16 items, the last on two
    // lines, the second line arrives with naPagina_ and total_ both at 17, so no break comes. With
    // 18 one-line items, rows 19 to 35 fill, the carried amount goes on row 36 and item 18 on row
    // 20 of the next sheet.
    if (naPagina_ >= (transportado_ ? kLinhasPrimeira - 1 : kLinhasPrimeira) &&
        total_ > kLinhasPrimeira) {
      pendente_ = true;
      rd.Imp(++linha_, 28, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", soma_));
      static const Bloco kEnchimentos = Enchimentos();
      Imprime(rd, kEnchimentos, n_.r);
      Imprime(rd, kCanhoto, n_.r);
      rd.Novapagina();
      Imprime(rd, Nuvaro.cabecalho, n_.r);
      // One above the first row, since the increment below moves to row 19.
      linha_ = 18;
      naPagina_ = 0;
    }
    ++linha_;
    // A sum of zero prints no carried row. Once the row has been printed, transportado_ stays set
    // and later sheets hold 16 rows.
    if (pendente_ && soma_ > 0) {
      rd.Imp(linha_, 10, "DE TRANSPORTE .....  " + FormatFloat("###,###,##0.00", soma_));
      transportado_ = true;
      pendente_ = false;
      ++linha_;
    }
  }

  void Item(const Registro& i) {
    ++naPagina_;
    Imprime(n_.rd, kItem, i, linha_);
    soma_ += i.Numero("VALOR_TOTAL");
    const std::string descricao = Descricao(i);
    // Characters 41 to 200 go on up to four more rows under the first. They were not in the total
    // given to the constructor, so they are added before the check.
    for (int inicio = 41; inicio <= 161 && inicio <= Comprimento(descricao); inicio += 40) {
      ++naPagina_;
      ++total_;
      VerificaQuebraPagina();
      n_.rd.Imp(linha_, 14, Trecho(descricao, inicio, 40));
    }
  }

  // A text whose lines (carriage returns) go each on a row of its own; line feeds are dropped.
  void ImprimeTextoQuebras(const std::string& texto) {
    std::string trecho;
    // The caller's check has already moved to a free row. Stepping back lets the check at the
    // first carriage return land on that same row.
    --linha_;
    for (char c : texto) {
      if (c == '\r') {
        VerificaQuebraPagina();
        ++naPagina_;
        ++total_;
        // An empty line still uses up its row: "A\r\rB" leaves a blank row between A and B.
        if (!trecho.empty()) n_.rd.Imp(linha_, 1, trecho);
        trecho.clear();
      } else if (c != '\n') {
        trecho += c;
      }
    }
    // The text after the last carriage return needs no check and no addition to the total, as the
    // caller's check and the slice's own count stand for it.
    if (!trecho.empty()) {
      ++naPagina_;
      n_.rd.Imp(++linha_, 1, trecho);
    }
  }

 private:
  Nota& n_;
  int total_;
  int linha_ = 18;
  int naPagina_ = 0;
  double soma_ = 0;
  bool transportado_ = false, pendente_ = false;
};

// Formats the carrier's document by its entity type, J as CNPJ and F as CPF. A lone "." or an
// invoice with no carrier returns the stored text without a query.
std::string DocumentoTransportadora(Nota& n) {
  std::string cgc = n.r.Texto("CGC_TRANSPORTADORA");
  if (cgc == "." || n.r.Nulo("SEQUENCIAL_TRANSPORTADORA")) return cgc;
  const std::string tipo =
      n.conn.SelectValue(kSqlTipoTransportadora, {n.r.Valor("SEQUENCIAL_TRANSPORTADORA")})
          .AsString();
  if (tipo == "J") return FormataCNPJ(cgc);
  if (tipo == "F") return FormataCPF(cgc);
  return cgc;
}

void CorpoNuvaro(Nota& n) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  // The items, then the remarks in slices of 130 characters, each slice a row.
  const std::vector<Registro> itens = n.Itens(false);
  // The line breaks are kept here, unlike in the other remarks, because ImprimeTextoQuebras splits
  // on them. At most 390 characters are printed.
  const std::string observacoes = r.Texto("OBSERVACOES_CORPO");
  std::vector<std::string> fatias;
  for (int inicio = 1; inicio <= 261 && inicio <= Comprimento(observacoes); inicio += 130)
    fatias.push_back(Trecho(observacoes, inicio, 130));
  Corpo corpo(n, static_cast<int>(itens.size() + fatias.size()));
  for (const Registro& i : itens) {
    corpo.VerificaQuebraPagina();
    corpo.Item(i);
  }
  for (const std::string& fatia : fatias) {
    corpo.VerificaQuebraPagina();
    corpo.ImprimeTextoQuebras(fatia);
  }

  int linha = 37;
  for (const Registro& o : n.ObservacoesGrupo()) {
    const std::string texto = RemoveQuebraLinha(o.Texto("OBSERVACAO"));
    for (int k = 0; k < 3; ++k) {
      const std::string parte = Trecho(texto, k * 152 + 1, 152);
      if (!parte.empty()) rd.Imp(linha++, 1, parte);
    }
  }
  // The empty fourteenth position leaves out the carrier's document, which is printed at that
  // place just below in its formatted form.
  Imprime(
      rd,
      Totais({{42, 12},  {42, 44},  {42, 80}, {42, 110}, {42, 138}, {44, 12}, {44, 44}, {44, 80},
              {44, 110}, {44, 138}, {47, 1},  {47, 94},  {47, 102}, {},       {49, 1},  {49, 82},
              {49, 120}, {49, 128}, {51, 5},  {51, 20},  {51, 116}, {51, 142}},
             {0, "###.000", false, true, false}),
      r);
  rd.Imp(47, 128, DocumentoTransportadora(n));

  linha = 54;
  const auto icms = n.IcmsPorCfop();
  if (!icms.empty())
    rd.Imp(54, 2, "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota");
  for (const Registro& i : icms) ImprimeIcms(rd, i, ++linha, {2, 11, 24, 49, 66});
  // Two ICMS rows take 55 and 56, so the remarks start on 57; with none they start on 54, where
  // the heading would be.
  if (linha != 54) ++linha;
  const std::string adicionais =
      RemoveQuebraLinha(RemoveAcentos(r.Texto("OBSERVACOES_ADICIONAIS")));
  if (!r.Nulo("OBSERVACOES_ADICIONAIS")) {
    const int tamanho = Comprimento(adicionais);
    if (tamanho <= 78) {
      rd.Imp(linha, 1, adicionais);
    } else {
      rd.Imp(linha, 1, Trecho(adicionais, 1, 79));
      for (int inicio = 80; inicio <= 317 && tamanho >= inicio; inicio += 79) {
        // The classifications begin on row 59. After one ICMS row the slices take rows 56 to 59
        // and the fifth is dropped; with no ICMS rows it still fits on row 58.
        if (inicio == 317 && linha >= 59) break;
        rd.Imp(++linha, 1, Trecho(adicionais, inicio, 79));
      }
    }
  }
  const auto classes = n.Classificacoes();
  static constexpr int kColunas[] = {1, 18, 34, 50};
  // Four to a row, eight at most: the sixth (k = 5) goes on row 60, column 18.
  for (size_t k = 0; k < classes.size() && k < 8; ++k)
    rd.Imp(
        59 + static_cast<int>(k / 4), kColunas[k % 4],
        classes[k].Texto("CODIGO_CLASSIFICACAO") + "-" + classes[k].Texto("CLASSIFICACAO_FISCAL"));
  Imprime(rd, kCanhoto, r);
}

LayoutAvulsa CriaNuvaro() {
  LayoutAvulsa l;
  l.nome = "Nuvaro";
  l.pagina = {66, 160, print::TLinha::Seis, print::TSize::S20cpp};
  l.antes = Antes::DialogoESetup;
  l.cabecalho = CabecalhoNuvaro();
  l.corpo = CorpoNuvaro;
  return l;
}

}  // namespace

const LayoutAvulsa Nuvaro = CriaNuvaro();

void ImprimeNotaAvulsaNuvaro(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Nuvaro, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
