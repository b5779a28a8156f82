// The Olmadi, Pessel and Ombrel firms' standalone-invoice forms, one design with three sets of
// positions:
// one sheet per invoice (more than 20 lines of items, remarks and the tax rules' texts refuse
// it); company 3's invoices go to the Zentra form.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// Prints the whole invoice on one sheet, with CorpoOlmadi reading its positions from a
// FormaOlmadi, so the three firms differ only in data. The body writes the titles, then items and
// remarks one under another while counting their lines, and goes on to the totals at fixed rows.
// The limit of 20 fits the space between them: Olmadi's items run from row 35 to 54 at most, and
// its totals begin on 61. CriaOlmadi binds a form to a layout, which ImprimeAvulsas then runs.
constexpr int kLimite = 20;

// The description shows its first 45 characters here; CorpoOlmadi prints the rest below it in the
// same column.
const Bloco kItem = {Txt(0, 11, "CODIGO_PRODUTO").Alinha(7),
                     Calc(0, 20, [](const Registro& r) { return Trecho(Descricao(r), 1, 45); }),
                     Num(0, 79, "QUANTIDADE", "00#.###").Alinha(7),
                     Txt(0, 91, "CODIGO_SITUACAO_TRIBUTARIA"),
                     Txt(0, 99, "CODIGO_UNIDADE_MEDIDA").Corta(3),
                     Num(0, 109, "PESO", "#####.00").Alinha(6),
                     Num(0, 124, "VALOR_UNITARIO", "###,###,##0.0000").Alinha(10),
                     Num(0, 145, "VALOR_TOTAL", "###,###,##0.00").Alinha(10),
                     Num(0, 157, "ICMS", "#0.0")};

// The three constants fill this struct by position, so a field added or moved in the middle shifts
// the values after it in each of them.
struct FormaOlmadi {
  std::string nome;
  PosCabecalho cabecalho;
  print::TFonte fonteNumero;
  // Olmadi's 26 puts the numbers on row 26, the dates on 28 and the values on 29.
  int linhaTitulos;  // the titles' numbers; their dates two lines below, their values three
  int linhaItens;
  PosTotais totais;
  bool linhaVazia;  // a line left empty between the items and the remarks
  int linhaAdicionais;
  int linhaIcms;           // the ICMS rows' heading, the rows below it (0: none)
  int linhaClassificacao;  // 0: no legend
  // Ombrel's: no carrier prints a blank, and no ICMS amount a base of 0.
  bool ombrel;
};

void CorpoOlmadi(Nota& n, const FormaOlmadi& f) {
  print::TRDprint& rd = n.rd;
  Registro& r = n.r;
  // This changes the invoice's own record, so it has to come before the totals are printed from
  // it.
  if (f.ombrel) {
    if (r.Nulo("SEQUENCIAL_TRANSPORTADORA"))
      r.Define("RAZAO_SOCIAL_TRANSPORTADORA", Variant(std::string(" ")));
    if (r.Numero("IMPOSTO_ICMS") == 0) r.Define("BASE_ICMS", Variant(0.0));
  }
  TitulosEmColunas(n, {59, 85, 113, 139}, f.linhaTitulos, f.linhaTitulos + 2, f.linhaTitulos + 3);
  int linha = f.linhaItens;
  int linhas = 0;
  // Prints up to `quantos` slices of a text, each on the next free row, and counts them. An empty
  // slice uses no row, so an empty text leaves the position and the count as they were.
  auto pedacos = [&](const std::string& texto, int pedaco, int quantos) {
    for (int k = 0; k < quantos; ++k) {
      const std::string parte = Trecho(texto, k * pedaco + 1, pedaco);
      if (parte.empty()) continue;
      rd.Imp(linha++, 20, parte);
      ++linhas;
    }
  };
  for (const Registro& i : n.Itens(false)) {
    Imprime(rd, kItem, i, linha++);
    ++linhas;
    // Takes characters 46 to 180. A description of 100 characters gives the item row, a slice of
    // 45 and one of 10: three lines towards the limit.
    pedacos(Trecho(Descricao(i), 46, 135), 45, 3);
  }
  // The blank row is not counted in `linhas`; Ombrel's 20 lines then end on row 54, still above
  // its totals on 60.
  if (f.linhaVazia) ++linha;
  pedacos(RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO")), 133, 2);
  for (const Registro& o : n.ObservacoesGrupo())
    pedacos(RemoveQuebraLinha(o.Texto("OBSERVACAO")), 133, 3);
  // Tested after items, body remarks and rule texts have all been counted; exactly 20 lines still
  // pass.
  if (linhas > kLimite) n.ItensDemais();

  Imprime(rd, Totais(f.totais, {0, "###.000", false}), r);
  const std::string adicionais = RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS"));
  int linhaAdicionais = f.linhaAdicionais;
  // Up to 420 characters in column 12. They end at column 81, so the ICMS rows can stand beside
  // them from column 97.
  for (int k = 0; k < 6; ++k) {
    const std::string parte = Trecho(adicionais, k * 70 + 1, 70);
    if (!parte.empty()) rd.Imp(linhaAdicionais++, 12, parte);
  }
  // A zero here skips the classification legend as well, so a form that wants the legend needs an
  // ICMS row too.
  if (f.linhaIcms == 0) return;
  const auto icms = n.IcmsPorCfop();
  if (!icms.empty())
    rd.Imp(f.linhaIcms, 97, "Nat. Op. Base Calc. ICMS             Valor do ICMS  Aliquota");
  int linhaIcms = f.linhaIcms + 1;
  for (const Registro& i : icms) ImprimeIcms(rd, i, linhaIcms++, {98, 104, 117, 135, 152});
  const auto classes = n.Classificacoes();
  static constexpr int kColunas[] = {91, 107, 123, 139};
  // Eight classifications at most, on two rows of four: on Olmadi's form, the fifth starts row 86
  // at column 91.
  for (size_t k = 0; k < classes.size() && k < 8; ++k)
    rd.Imp(
        f.linhaClassificacao + static_cast<int>(k / 4), kColunas[k % 4],
        classes[k].Texto("CODIGO_CLASSIFICACAO") + "-" + classes[k].Texto("CLASSIFICACAO_FISCAL"));
}

// An empty position in the header, as the first one in Pessel's and Ombrel's, leaves that field
// off the form.
const FormaOlmadi kOlmadi = {
    "Olmadi",
    {{6, 108},
     {4, 106},
     {14, 12},
     {14, 58},
     {18, 12},
     {18, 110},
     {18, 149},
     {21, 12},
     {21, 86},
     {21, 120},
     {20, 149},
     {23, 12},
     {23, 66},
     {23, 97},
     {23, 104},
     {}},
    TTipoFonte::comp12,
    26,
    35,
    {{61, 23},  {61, 52},  {61, 83}, {61, 111}, {61, 141}, {64, 23},  {64, 52}, {64, 83},
     {64, 111}, {64, 141}, {68, 12}, {68, 99},  {68, 104}, {68, 133}, {71, 12}, {71, 87},
     {71, 127}, {71, 133}, {73, 15}, {73, 28},  {73, 120}, {73, 141}},
    false,
    79,
    78,
    85,
    false};

// Pessel's sheet has no exit box.
const FormaOlmadi kPessel = {
    "Pessel",
    {{},
     {1, 127},
     {11, 12},
     {11, 58},
     {15, 12},
     {15, 110},
     {15, 149},
     {18, 12},
     {18, 86},
     {18, 120},
     {18, 149},
     {20, 12},
     {20, 66},
     {20, 97},
     {20, 104},
     {}},
    TTipoFonte::expandido,
    23,
    32,
    {{58, 23},  {58, 52},  {58, 83}, {58, 111}, {58, 141}, {61, 23},  {61, 52}, {61, 83},
     {61, 111}, {61, 141}, {65, 12}, {65, 102}, {65, 107}, {65, 133}, {67, 12}, {67, 87},
     {67, 127}, {67, 133}, {70, 15}, {70, 28},  {70, 120}, {70, 141}},
    false,
    76,
    75,
    82,
    false};

// Ombrel's: no exit box, no ICMS rows or classification legend.
const FormaOlmadi kOmbrel = {
    "Ombrel",
    {{},
     {7, 106},
     {13, 12},
     {13, 58},
     {17, 12},
     {17, 110},
     {17, 149},
     {20, 12},
     {20, 86},
     {20, 120},
     {19, 149},
     {22, 12},
     {22, 66},
     {22, 97},
     {22, 104},
     {}},
    TTipoFonte::comp12,
    27,
    34,
    {{60, 23},  {60, 52},  {60, 83}, {60, 111}, {60, 141}, {63, 23},  {63, 52}, {63, 83},
     {63, 111}, {63, 141}, {67, 12}, {67, 99},  {67, 104}, {67, 133}, {70, 12}, {70, 87},
     {70, 127}, {70, 133}, {72, 15}, {72, 45},  {72, 120}, {72, 141}},
    true,
    79,
    0,
    0,
    true};

// The body keeps a reference to the form, not a copy, so `forma` must live as long as the layout;
// the constants above do.
LayoutAvulsa CriaOlmadi(const FormaOlmadi& forma) {
  LayoutAvulsa l;
  l.nome = forma.nome;
  l.pagina = {100, 165, print::TLinha::Oito, print::TSize::S20cpp};
  l.antes = Antes::Setup;
  l.delegacoes = {{3, ImprimeNotaAvulsaZentra}};
  l.cabecalho = Cabecalho(forma.cabecalho, forma.fonteNumero);
  l.corpo = [&forma](Nota& n) { CorpoOlmadi(n, forma); };
  return l;
}

}  // namespace

// These must stay below the constants they are built from, since a file's globals are initialized
// in the order they are defined.
const LayoutAvulsa Olmadi = CriaOlmadi(kOlmadi);
const LayoutAvulsa Pessel = CriaOlmadi(kPessel);
const LayoutAvulsa Ombrel = CriaOlmadi(kOmbrel);

void ImprimeNotaAvulsaOlmadi(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Olmadi, conn, owner, rd);
}
void ImprimeNotaAvulsaPessel(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Pessel, conn, owner, rd);
}
void ImprimeNotaAvulsaOmbrel(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Ombrel, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
