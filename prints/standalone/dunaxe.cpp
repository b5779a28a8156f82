// The Dunaxe firm's standalone-invoice forms: the head office's, with the amount in words, which
// hands the invoices of companies 4 and 5 to the plants' forms, Sarpio's and Quelba's (Sarpio's
// repeats the items on its stub); each takes one sheet per invoice and refuses a body of more
// than 20 lines. The continuous forms of the head office and of the Lenfar and Morvel plants
// hand companies 4 and 5 over the same way and go on over further sheets.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "prints/standalone/continuo.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// The limit is compared with > in ImprimeCorpo, so 20 counted lines still print and the 21st
// refuses the invoice.
constexpr int kLimite = 20;

// A text on consecutive lines in pieces of `pedaco` (at most `pedacos`), each non-empty piece a
// counted line; `colunaSeguinte` for the pieces after the first. Returns the next line.
int Pedacos(print::TRDprint& rd, const std::string& texto, int linha, int coluna,
            int colunaSeguinte, int pedaco, int pedacos, int& contadas) {
  // Trecho counts characters from 1: with a pedaco of 48 the pieces start at characters 1, 49 and
  // 97. Text beyond pedaco * pedacos characters is not printed.
  for (int k = 0; k < pedacos; ++k) {
    const std::string parte = Trecho(texto, k * pedaco + 1, pedaco);
    // An empty piece takes neither a line nor a count, so an empty text returns `linha` unchanged
    // and whatever follows moves up.
    if (parte.empty()) continue;
    rd.Imp(linha++, k == 0 ? coluna : colunaSeguinte, parte);
    ++contadas;
  }
  return linha;
}

// The items and their description pieces from `linha`, then the body's remarks and the CIF
// sentence; more than 20 counted lines refuse the invoice.
struct Corpo {
  int linha;
  int coluna;  // remarks and the CIF sentence
  // The first two are the characters a line of OBSERVACOES_CORPO and of a group remark holds; the
  // third is where a group remark goes on from its second piece. The callers fill Corpo by
  // position, so the order of the fields counts.
  int pedacoCorpo, pedacoGrupo, colunaGrupoSeguinte;
};

// `linha` walks down the sheet while `contadas` counts the printed lines against kLimite; the two
// part at the blank line before the CIF sentence, which is not counted. Both callers ignore the
// returned line, because what they print next stands on fixed lines.
int ImprimeCorpo(Nota& n, const std::vector<Registro>& itens, const Bloco& item,
                 const ColunasItem& colunas, const Corpo& c) {
  int linha = c.linha;
  int contadas = 0;
  for (const Registro& i : itens) {
    Imprime(n.rd, item, i, linha);
    ++contadas;
    const std::string descricao = Descricao(i);
    // Only the continuation lines are printed here, from characters 51, 101 and 151, so a
    // description reaches 200 characters at most. One of 120 characters adds two lines (51 and
    // 101), and the item counts three in all.
    for (int inicio = 51; inicio <= 151 && inicio <= Comprimento(descricao); inicio += 50) {
      n.rd.Imp(++linha, colunas.descricao, Trecho(descricao, inicio, 50));
      ++contadas;
    }
    // The loop above leaves `linha` on the last line it used; this step takes it to the next
    // item's line, with or without continuation lines.
    ++linha;
  }
  // The line breaks come out before the cut, since each piece has to fit one printed line and
  // `contadas` must match the lines really taken.
  linha = Pedacos(n.rd, RemoveQuebraLinha(n.r.Texto("OBSERVACOES_CORPO")), linha, c.coluna,
                  c.coluna, c.pedacoCorpo, 2, contadas);
  // Each group remark starts again at the body's column and may take three lines; an invoice with
  // several of them soon uses up the count.
  for (const Registro& o : n.ObservacoesGrupo())
    linha = Pedacos(n.rd, RemoveQuebraLinha(o.Texto("OBSERVACAO")), linha, c.coluna,
                    c.colunaGrupoSeguinte, c.pedacoGrupo, 3, contadas);
  // A blank line parts the CIF sentence from the body only while there is room: after 18 counted
  // lines the blank is the 19th and the sentence the 20th. After 19 the sentence follows at once,
  // so the body still ends on its 20th line.
  if (contadas < 19) ++linha;
  if (Cif(n.r)) {
    n.rd.Imp(linha++, c.coluna, kFraseCif + FormatFloat("#,###,##0.00", n.r.Numero("FRETE")));
    ++contadas;
  }
  // The check comes last because the remarks and the CIF sentence count too: 20 lines of items and
  // remarks pass without CIF and are refused with it. The lines have already gone to the printer
  // object by then.
  if (contadas > kLimite) n.ItensDemais();
  return linha;
}

// Four classifications go on a line and two lines are used: the sixth (k = 5) prints on linha + 1
// at colunas[1]. Those after the eighth are left out.
void ImprimeClassificacoes(Nota& n, int linha, const std::array<int, 4>& colunas) {
  const auto classes = n.Classificacoes();
  for (size_t k = 0; k < classes.size() && k < 8; ++k)
    n.rd.Imp(
        linha + static_cast<int>(k / 4), colunas[k % 4],
        classes[k].Texto("CODIGO_CLASSIFICACAO") + "-" + classes[k].Texto("CLASSIFICACAO_FISCAL"));
}

// ---- The plants: Sarpio and Quelba ---------------------------------------------------------

struct Planta {
  int linhaItens;
  ColunasItem colunas;
  int titulos;  // slots: two a line from line 17, the fifth on line 19 at the right
  PosTotais totais;
  // The footer text and the two tables share the same stretch of the sheet side by side: the text
  // takes columns 5 to 52, the ICMS values and the classifications start at column 54.
  int linhaRodape, linhaIcms, linhaClassificacao;
  int linhaCanhoto;
  bool segundoCanhoto;  // Sarpio: the stub's second line and the items again from line 72
};

// Prints from the titles down to the stub. The positions that differ between the two plants come
// from `p`; the columns written here as numbers are common to both, so changing one moves it on
// both forms.
void CorpoPlanta(Nota& n, const Planta& p) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  // Titles in due-date order; the slots left over stay blank.
  const auto titulos = n.Duplicatas();
  // Each slot holds the line, then the columns of the title's number, due date and value.
  static constexpr std::array<std::array<int, 4>, 5> kSlots = {{{17, 12, 38, 57},
                                                                {17, 79, 104, 123},
                                                                {18, 12, 38, 57},
                                                                {18, 79, 104, 123},
                                                                {19, 79, 104, 123}}};
  // kSlots is indexed without a further check, so Planta::titulos must stay within its five
  // entries. Titles beyond that number are not printed.
  for (int k = 0; k < p.titulos && k < static_cast<int>(titulos.size()); ++k) {
    const auto& s = kSlots[k];
    rd.Imp(s[0], s[1], titulos[k].Texto("NUMERO_TITULO"));
    rd.Imp(s[0], s[2], titulos[k].Texto("DATA_VENCIMENTO"));
    rd.Imp(s[0], s[3],
           CompletaEsquerda(FormatFloat("###,###,##0.00", titulos[k].Numero("VALOR")), 10));
  }
  // The list is kept because Sarpio's second stub goes through the same items again at the end.
  const auto itens = n.Itens(true);
  ImprimeCorpo(n, itens, Item(p.colunas), p.colunas, {p.linhaItens, 16, 122, 122, 11});
  Imprime(rd, Totais(p.totais), r);

  int linha = p.linhaRodape;
  // This count only satisfies Pedacos; the footer text does not add to the body's 20 lines.
  int contadas = 0;
  linha = Pedacos(rd, RemoveQuebraLinha(Producao(r)), linha, 5, 5, 48, 3, contadas);
  // The additional remarks start right below the producer text, or on the footer's first line when
  // that text is empty. Together they take at most 3 + 6 lines: 55 to 63 on Sarpio's sheet, above
  // the stub on 66.
  Pedacos(rd, RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS")), linha, 5, 5, 48, 6, contadas);
  int linhaIcms = p.linhaIcms;
  // One line per CFOP; on both sheets seven lines lie between the first ICMS line and the
  // classifications (55 to 61 for Sarpio, 52 to 58 for Quelba).
  for (const Registro& icms : n.IcmsPorCfop())
    ImprimeIcms(rd, icms, linhaIcms++, {54, 63, 76, 95, 111});
  ImprimeClassificacoes(n, p.linhaClassificacao, {54, 70, 86, 102});

  const int c = p.linhaCanhoto;
  rd.Imp(c, 20, r.Texto("DATA_EMISSAO"));
  rd.Imp(c, 36, Primeiros("Cliente: " + r.Texto("NOME_CLIENTE"), 52));
  rd.Imp(c, 90, "Valor Total: " + FormatFloat("###,###,##0.00", r.Numero("VALOR_TOTAL")));
  // The form number is filled with zeros to six digits: 123 prints as 000123.
  rd.ImpF(c, 118, FormatFloat("000000", r.Numero("NUMERO_FORMULARIO")), TTipoFonte::comp12);
  if (!p.segundoCanhoto) return;
  rd.Imp(70, 11, Primeiros(r.Texto("NOME_CLIENTE"), 52));
  rd.Imp(70, 75, FormatFloat("000000", r.Numero("NUMERO_FORMULARIO")));
  rd.Imp(70, 114, r.Texto("DATA_EMISSAO"));
  // The 0 in these fields is a line relative to the one given to Imprime, which lets one block
  // serve all the items.
  const Bloco repetido = {Txt(0, 9, "CODIGO_PRODUTO").Alinha(7), DescricaoItem(17, 1),
                          Num(0, 101, "PESO", "#####.00").Alinha(6),
                          Num(0, 108, "VALOR_UNITARIO", "###,###,##0.0000").Alinha(12),
                          Num(0, 122, "VALOR_TOTAL", "###,###,##0.00").Alinha(10)};
  int linhaItem = 72;
  for (const Registro& i : itens) Imprime(rd, repetido, i, linhaItem++);
}

constexpr Geometria kPlantas = {96, 150, print::TLinha::Oito, print::TSize::S20cpp};

const Planta kSarpio = {
    22,
    {6, 16, 68, 0, 78, 82, 91, 104, 122, 134, 0, 12},
    5,
    {{43, 21},  {43, 46},  {43, 75}, {43, 101}, {43, 126}, {45, 21},  {45, 46}, {45, 75},
     {45, 101}, {45, 126}, {48, 5},  {48, 89},  {48, 92},  {48, 120}, {50, 5},  {50, 74},
     {50, 102}, {50, 120}, {52, 11}, {52, 32},  {52, 100}, {52, 120}},
    55,
    55,
    62,
    66,
    true};

const Planta kQuelba = {
    21,
    {6, 16, 72, 0, 83, 87, 91, 100, 118, 133, 0, 12},
    4,
    {{39, 21},  {39, 46},  {39, 75}, {39, 101}, {39, 126}, {41, 21},  {41, 46}, {41, 75},
     {41, 101}, {41, 126}, {44, 5},  {45, 89},  {45, 91},  {45, 120}, {46, 5},  {47, 74},
     {47, 102}, {47, 120}, {48, 11}, {48, 32},  {49, 100}, {49, 120}},
    51,
    52,
    59,
    64,
    false};

LayoutAvulsa CriaPlanta(std::string nome, const Planta& planta, const PosCabecalho& cabecalho) {
  LayoutAvulsa l;
  l.nome = std::move(nome);
  l.pagina = kPlantas;
  l.antes = Antes::Setup;
  l.cabecalho = Cabecalho(cabecalho);
  // The lambda holds a reference to the Planta, not a copy, so the object must live as long as the
  // layout. kSarpio and kQuelba do, as constants of the namespace; a temporary passed here would
  // leave the reference dangling.
  l.corpo = [&planta](Nota& n) { CorpoPlanta(n, planta); };
  return l;
}

// ---- The head office ------------------------------------------------------------------------

const ColunasItem kColunasDunaxe = {1, 11, 60, 70, 76, 84, 97, 113, 135, 149, 155, 10};

// The words and the installments at the top share lines: the words end by column 93 and the
// installments start at column 101. The parts below start on fixed lines, apart from the
// additional remarks, which follow the ICMS lines.
void CorpoDunaxe(Nota& n) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  // The amount in words, 80 characters a line from line 25 (three lines at most); the
  // installments from the line of its last piece.
  const std::string palavras = Extenso(r);
  int linha = 25;
  for (int k = 0; k < 3; ++k) {
    const std::string parte = Trecho(palavras, k * 80 + 1, 80);
    if (parte.empty()) break;
    linha = 25 + k;
    rd.Imp(linha, 14, parte);
  }
  const auto titulos = n.Duplicatas();
  for (size_t k = 0; k < titulos.size() && k < 5; ++k, ++linha) {
    rd.Imp(linha, 101, titulos[k].Texto("NUMERO_TITULO"));
    rd.Imp(linha, 123, titulos[k].Texto("DATA_VENCIMENTO"));
    rd.Imp(linha, 145,
           CompletaEsquerda(FormatFloat("###,###,##0.00", titulos[k].Numero("VALOR")), 10));
  }
  ImprimeCorpo(n, n.Itens(true), Item(kColunasDunaxe), kColunasDunaxe, {33, 11, 150, 143, 11});
  Imprime(rd, Totais({{56, 19},  {56, 50},  {56, 85},  {56, 115}, {56, 145}, {59, 19},
                      {59, 50},  {59, 85},  {59, 115}, {59, 145}, {63, 2},   {63, 95},
                      {63, 100}, {63, 126}, {65, 2},   {65, 90},  {65, 120}, {65, 126},
                      {68, 11},  {68, 20},  {68, 120}, {68, 146}}),
          r);
  if (r.Numero("CODIGO_EMPRESA") != 15 && !r.Nulo("SIF")) rd.Imp(71, 2, Producao(r));
  linha = 71;
  for (const Registro& icms : n.IcmsPorCfop())
    ImprimeIcms(rd, icms, ++linha, {81, 90, 103, 128, 145});
  // The additional remarks follow the last ICMS line: after two CFOPs, on 72 and 73, they start on
  // 74; without any they start on 72.
  ++linha;
  const std::string adicionais = RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS"));
  if (!adicionais.empty()) {
    rd.Imp(linha, 2, Trecho(adicionais, 1, 70));
    // The remarks take two lines of 70 characters at most; what comes after the 140th character is
    // not printed.
    if (Comprimento(adicionais) > 70) rd.Imp(linha + 1, 2, Trecho(adicionais, 71, 70));
  }
  ImprimeClassificacoes(n, 77, {84, 100, 116, 132});
  rd.Imp(86, 36, Primeiros("Cliente: " + r.Texto("NOME_CLIENTE"), 60));
  rd.Imp(86, 104, "Valor Total: " + FormatFloat("###,###,##0.00", r.Numero("VALOR_TOTAL")));
}

LayoutAvulsa CriaDunaxe() {
  LayoutAvulsa l;
  l.nome = "Dunaxe";
  l.pagina = {86, 160, print::TLinha::Oito, print::TSize::S20cpp};
  l.antes = Antes::Setup;
  // The functions are stored by company code and run the plants' own layouts. CriaPlanta sets no
  // such table, so an invoice handed over is not handed on again.
  l.delegacoes = {{4, ImprimeNotaAvulsaDunaxeSarpio}, {5, ImprimeNotaAvulsaDunaxeQuelba}};
  l.cabecalho = Cabecalho({{6, 98},
                           {4, 98},
                           {12, 1},
                           {12, 52},
                           {16, 1},
                           {16, 96},
                           {16, 140},
                           {19, 1},
                           {19, 83},
                           {19, 112},
                           {19, 140},
                           {21, 1},
                           {21, 61},
                           {21, 89},
                           {21, 96},
                           {21, 140}});
  l.corpo = CorpoDunaxe;
  return l;
}

// ---- The continuous forms: the head office's and the Lenfar and Morvel plants' ------------

// The producer line of an invoice of a company other than 15 with a SIF.
std::string ProdutorDunaxe(const Registro& r) {
  // Company 15 and an invoice without a SIF give an empty text.
  if (r.Numero("CODIGO_EMPRESA") == 15 || r.Texto("SIF").empty()) return {};
  return Producao(r);
}

// Morvel's names company 9 too.
std::string ProdutorMorvel(const Registro& r) {
  // Company 9 has to be tested first, since ProdutorDunaxe would give it the general text of
  // Producao. Without a SIF it falls through and comes back empty like the others.
  if (r.Numero("CODIGO_EMPRESA") == 9 && !r.Texto("SIF").empty())
    return "MERCADORIA PRODUZIDA POR TESSIMO. IND. COM. ALIM. LTDA. SIF " + r.Texto("SIF");
  return ProdutorDunaxe(r);
}

// This table and the two below are filled by position, so a field added to or moved in Continuo
// shifts the values after it in all three. The lines given to AsteriscosContinuo (57, 59, 63, 65,
// 67) are those of the totals that follow; when a total moves, change both.
const Continuo kContinuo = {
    CabecalhoContinuo({{3, 103},
                       {4, 149},
                       {10, 3},
                       {10, 55},
                       {13, 3},
                       {13, 104},
                       {13, 150},
                       {15, 3},
                       {15, 90},
                       {15, 119},
                       {15, 150},
                       {17, 3},
                       {17, 66},
                       {17, 95},
                       {17, 103},
                       {17, 150}},
                      {85, 149}),
    20,
    21,
    4,
    {107, 130, 149},
    27,
    25,
    {2, 14, 61, 71, 79, 89, 100, 120, 140, 153, 157, 10, 8, 45, 8, 5, 10},
    7,
    14,
    11,
    AsteriscosContinuo(57, {19, 50, 85, 115, 145}, 59, {19, 50, 85, 115, 145}, {63, 3}, {63, 99},
                       {107, 133}, 65, {3, 96}, {65, 126}, 133, 67, {5, 23, 128, 151}),
    {{57, 19},  {57, 50},  {57, 85}, {57, 115}, {57, 145}, {59, 19},  {59, 50}, {59, 85},
     {59, 115}, {59, 145}, {63, 3},  {63, 99},  {63, 107}, {63, 133}, {65, 3},  {65, 96},
     {65, 127}, {65, 130}, {67, 11}, {67, 23},  {67, 125}, {67, 149}},
    71,
    ProdutorDunaxe,
    72,
    72,
    {87, 93, 110, 125, 143},
    76,
    {88, 104, 120, 136},
    85,
    40,
    108,
    {}};

Bloco CabecalhoLenfar() {
  Bloco b = CabecalhoContinuo({{3, 104},
                               {1, 147},
                               {9, 2},
                               {9, 48},
                               {13, 3},
                               {13, 104},
                               {13, 150},
                               {16, 3},
                               {16, 90},
                               {16, 119},
                               {16, 150},
                               {19, 3},
                               {19, 66},
                               {19, 95},
                               {19, 103},
                               {19, 150}},
                              {81, 147});
  // The index counts on the order in which CabecalhoContinuo builds its fields: one put before the
  // third there would give this font to another field.
  b[2] = b[2].Em(TTipoFonte::comp20);  // the nature of the operation
  return b;
}

// Same order of values as kContinuo, with a header of its own for the changed font. The asterisks
// and the totals again share their lines: 53, 56, 60, 62 and 65.
const Continuo kLenfar = {
    CabecalhoLenfar(),
    0,
    22,
    4,
    {22, 34, 63},
    27,
    24,
    {1, 10, 53, 64, 70, 75, 79, 88, 110, 132, 136, 10, 8, 45, 8, 5, 10},
    7,
    10,
    0,
    AsteriscosContinuo(53, {18, 45, 80, 110, 145}, 56, {19, 45, 80, 110, 145}, {60, 2}, {60, 92},
                       {98, 133}, 62, {3, 80}, {62, 119}, 133, 65, {5, 23, 117, 145}),
    {{53, 18},  {53, 45},  {53, 80}, {53, 110}, {53, 145}, {56, 19},  {56, 45}, {56, 80},
     {56, 110}, {56, 145}, {60, 3},  {60, 92},  {60, 98},  {60, 133}, {62, 3},  {62, 80},
     {62, 119}, {62, 133}, {65, 11}, {65, 23},  {65, 117}, {65, 145}},
    68,
    ProdutorDunaxe,
    70,
    71,
    {3, 10, 26, 44, 60},
    73,
    {3},
    84,
    2,
    68,
    {}};

const Continuo kMorvel = {
    CabecalhoContinuo({{2, 102},
                       {3, 147},
                       {9, 3},
                       {9, 55},
                       {12, 3},
                       {12, 104},
                       {12, 150},
                       {14, 3},
                       {14, 90},
                       {14, 119},
                       {14, 150},
                       {16, 3},
                       {16, 66},
                       {16, 95},
                       {16, 103},
                       {16, 150}},
                      {83, 147}),
    19,
    19,
    6,
    {107, 130, 149},
    26,
    25,
    {2, 14, 61, 71, 79, 89, 100, 120, 140, 153, 0, 10, 8, 45, 8, 5, 10},
    7,
    14,
    11,
    AsteriscosContinuo(52, {19, 50, 85, 115, 145}, 54, {19, 50, 85, 115, 145}, {58, 3}, {58, 99},
                       {107, 133}, 60, {3, 96}, {60, 126}, 133, 62, {11, 23, 125, 149}),
    {{52, 19},  {52, 50},  {52, 85}, {52, 115}, {52, 145}, {54, 19},  {54, 50}, {54, 85},
     {54, 115}, {54, 145}, {58, 3},  {58, 99},  {58, 107}, {58, 133}, {60, 3},  {60, 96},
     {60, 127}, {60, 130}, {62, 11}, {62, 23},  {62, 125}, {62, 149}},
    64,
    ProdutorMorvel,
    66,
    69,
    {3, 12, 26, 46, 65},
    71,
    {3},
    84,
    40,
    108,
    {69, 108}};

// The three continuous layouts get the same hand-over table here; CriaDunaxe keeps its own copy,
// so a change of plants has to be made in both.
LayoutAvulsa CriaContinuo(std::string nome, const Continuo& forma) {
  return LayoutContinuo(std::move(nome), forma,
                        {{4, ImprimeNotaAvulsaDunaxeSarpio}, {5, ImprimeNotaAvulsaDunaxeQuelba}});
}

}  // namespace

const LayoutAvulsa DunaxeSarpio = CriaPlanta("DunaxeSarpio", kSarpio,
                                             {{3, 87},
                                              {3, 120},
                                              {8, 5},
                                              {8, 48},
                                              {11, 5},
                                              {11, 92},
                                              {11, 123},
                                              {13, 5},
                                              {13, 81},
                                              {13, 104},
                                              {13, 123},
                                              {15, 5},
                                              {15, 61},
                                              {15, 83},
                                              {15, 92},
                                              {15, 123}});
const LayoutAvulsa DunaxeQuelba = CriaPlanta("DunaxeQuelba", kQuelba,
                                             {{2, 85},
                                              {2, 120},
                                              {7, 5},
                                              {7, 47},
                                              {10, 5},
                                              {11, 88},
                                              {11, 123},
                                              {12, 5},
                                              {13, 81},
                                              {13, 103},
                                              {13, 123},
                                              {14, 5},
                                              {15, 61},
                                              {15, 81},
                                              {15, 92},
                                              {15, 123}});
const LayoutAvulsa Dunaxe = CriaDunaxe();
// Constants of one source file are built in the order they are written, so kContinuo, kLenfar and
// kMorvel have to stay above the layouts that read them.
const LayoutAvulsa DunaxeContinuo = CriaContinuo("DunaxeContinuo", kContinuo);
const LayoutAvulsa DunaxeLenfar = CriaContinuo("DunaxeLenfar", kLenfar);
const LayoutAvulsa DunaxeMorvel = CriaContinuo("DunaxeMorvel", kMorvel);

void ImprimeNotaAvulsaDunaxe(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Dunaxe, conn, owner, rd);
}
// The layouts that hand over company 4 store this function's address, so its parameters must keep
// matching the type of the hand-over table.
void ImprimeNotaAvulsaDunaxeSarpio(db::Connection& conn, FormNotaAvulsa* owner,
                                   print::TRDprint& rd) {
  ImprimeAvulsas(DunaxeSarpio, conn, owner, rd);
}
void ImprimeNotaAvulsaDunaxeQuelba(db::Connection& conn, FormNotaAvulsa* owner,
                                   print::TRDprint& rd) {
  ImprimeAvulsas(DunaxeQuelba, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa

namespace kapro::prints::avulsa {

// The continuous layouts go through the same ImprimeAvulsas as the single-sheet ones; what differs
// is in the layout that CriaContinuo built.
void ImprimeNotaAvulsaDunaxeContinuo(db::Connection& conn, FormNotaAvulsa* owner,
                                     print::TRDprint& rd) {
  ImprimeAvulsas(DunaxeContinuo, conn, owner, rd);
}
void ImprimeNotaAvulsaDunaxeLenfar(db::Connection& conn, FormNotaAvulsa* owner,
                                   print::TRDprint& rd) {
  ImprimeAvulsas(DunaxeLenfar, conn, owner, rd);
}
void ImprimeNotaAvulsaDunaxeMorvel(db::Connection& conn, FormNotaAvulsa* owner,
                                   print::TRDprint& rd) {
  ImprimeAvulsas(DunaxeMorvel, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
