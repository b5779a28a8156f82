// The Dunaxe firm's forms: the head plant's, its plants' (Sarpio, Quelba) with a second item
// list on Sarpio's, and Lenfar's and Morvel's, which continue on further pages. The Dunaxe
// routines hand the whole list to a plant's layout by the company of the current return.
#include "core/exceptions.h"
#include "core/format.h"
#include "platform/ui/dialogs.h"
#include "prints/returns/blocos.h"
#include "prints/returns/layouts.h"

namespace kapro::prints::devolucao {
namespace {

using print::TTipoFonte;
using namespace campos;
using namespace blocos;

// The single-page forms: rows from `inicial` + 1, observations in pieces, 20 rows at most.

constexpr Geometria kPlantas = {96, 150, print::TLinha::Oito, print::TSize::S20cpp};

LayoutDevolucao CriaDunaxe() {
  LayoutDevolucao l = PaginaUnica("Dunaxe", {86, 160, print::TLinha::Oito, print::TSize::S20cpp},
                                  32, 20, {11, 141}, 8);
  // The fourteen pairs carry no names: a value is tied to its place on the form by its order in
  // the list alone. The other Dunaxe layouts pass the same fourteen in the same order, so
  // inserting, dropping or swapping a pair shifts the fields after it.
  l.cabecalho = Bloco{Lit(6, 116, "XX"), Numero(4, 117)} + Cabecalho({{12, 1},
                                                                      {12, 51},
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
                                                                      {21, 140}},
                                                                     TTipoFonte::comp17);
  l.produto = Produto({1, 11, 60, 69, 76, 84, 97, 113, 135, 148}, {});
  // The description lines up with the second product position and the value with the ninth.
  // ValorDesconto prints when the value is positive, so a zero discount leaves just its
  // description on the line.
  l.desconto = {Descricao(11), ValorDesconto(135)};
  // Twenty-two positions, again matched by order. They belong to the closing block, which prints
  // after the item rows and observations.
  l.fechamento =
      Totais({{56, 19},  {56, 50},  {56, 85}, {56, 115}, {56, 145}, {59, 19},  {59, 54}, {59, 85},
              {59, 115}, {59, 145}, {63, 2},  {63, 95},  {63, 100}, {63, 126}, {65, 2},  {65, 90},
              {65, 120}, {65, 126}, {68, 11}, {68, 20},  {68, 120}, {68, 146}},
             true);
  l.referencias = {72, 2, 6};
  return l;
}

LayoutDevolucao CriaDunaxeSarpio() {
  LayoutDevolucao l = PaginaUnica("DunaxeSarpio", kPlantas, 21, 20, {16, 122}, 16);
  l.cabecalho = Bloco{Lit(3, 100, "XX"), Numero(3, 120)} + Cabecalho({{8, 5},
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
                                                                      {15, 123}},
                                                                     std::nullopt);
  l.produto = Produto({6, 16, 68, 0, 78, 82, 91, 104, 122, 134}, {});
  l.desconto = {Descricao(16), ValorDesconto(122)};
  l.fechamento =
      Totais({{43, 21},  {43, 46},  {43, 75}, {43, 101}, {43, 126}, {45, 21},  {45, 46}, {45, 75},
              {45, 101}, {45, 126}, {48, 5},  {48, 89},  {48, 92},  {48, 120}, {50, 5},  {50, 74},
              {50, 102}, {50, 120}, {52, 11}, {52, 32},  {52, 100}, {52, 120}},
             true) +
      Bloco{Numero(66, 118)};
  l.referencias = {55, 5, 5};
  l.repeticao = {71,
                 {Num(0, 9, "CODIGO_PRODUTO", "#######").Alinha(7), Descricao(17),
                  Num(0, 101, "PESO", "#,###,###.000").Alinha(7),
                  Num(0, 108, "VALOR_UNITARIO", "###,###,##0.00").Alinha(10),
                  Num(0, 122, "VALOR_TOTAL_PRODUTO", "###,###,##0.00").Alinha(10)}};
  return l;
}

// The plant form of company 5, on the same page size as Sarpio's but with its own positions and no
// repeated item list.
LayoutDevolucao CriaDunaxeQuelba() {
  LayoutDevolucao l = PaginaUnica("DunaxeQuelba", kPlantas, 20, 20, {16, 122}, 16);
  l.cabecalho = Bloco{Lit(2, 85, "XX"), Numero(2, 120)} + Cabecalho({{7, 5},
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
                                                                     {15, 123}},
                                                                    std::nullopt);
  l.produto = Produto({6, 16, 72, 0, 83, 87, 91, 100, 118, 133}, {});
  l.desconto = {Descricao(16), ValorDesconto(122)};
  l.fechamento =
      Totais({{39, 21},  {39, 46},  {39, 75}, {39, 101}, {39, 126}, {41, 21},  {41, 46}, {41, 75},
              {41, 101}, {41, 126}, {44, 5},  {45, 89},  {45, 91},  {45, 120}, {46, 5},  {47, 74},
              {47, 102}, {47, 120}, {48, 11}, {48, 32},  {49, 100}, {49, 120}},
             false) +
      Bloco{Numero(66, 118)};
  l.referencias = {55, 5, 5};
  return l;
}

// Lenfar and Morvel continue long returns: 24 (25) item lines a page, the carry-in line one of
// them, the last row kept with the entry invoice's observations.
LayoutDevolucao Continuo(std::string nome, int inicial, int capacidade, int colunaObservacao,
                         Bloco folhaContinua) {
  // Built from the struct's defaults, not from PaginaUnica, so `limite` stays 0: a long return
  // goes on to another page instead of stopping the run for having too many items.
  LayoutDevolucao l;
  l.nome = std::move(nome);
  l.pagina = {88, 165, print::TLinha::Oito, print::TSize::S20cpp};
  // The printer set-up is offered first. Unlike SetupObrigatorio, this choice does not turn a
  // cancelled set-up into the silent abort.
  l.antes = Antes::Setup;
  l.itens.observacoesCorpo = false;
  // Products and discounts are sorted together by description, so a discount can stand between two
  // products and is not held back to the end as in the default order.
  l.itens.ordem = Ordem::Descricao;
  l.colunaTexto = 8;
  // The two flags are `colada` and `reserva`: the pieces follow the last row without a blank line,
  // and that row moves to the next page if they would not fit under it. Observations of 300
  // characters make three pieces (141, 141 and 18), so the last row needs four free lines.
  l.observacoes = {colunaObservacao, 141, true, true};
  l.marca = Marca::SituacaoDevolucao;
  l.area.linhaInicial = inicial;
  // This must stay a reference: the settings below have to land in the layout being returned, and
  // a copy would lose them.
  auto& c = l.area.continuacao;
  // This break mode goes with the `reserva` flag set above. Change one without the other and the
  // last row can be parted from its observations.
  c.quebra = Quebra::AntesDaLinhaComReserva;
  // The header prints at the same place on first and continuation pages, so both hold the same
  // number of lines and items restart at the same line.
  c.primeira = capacidade;
  c.seguintes = capacidade;
  c.linhaReinicio = inicial;
  // The two labels are padded to the same length so that the running total stands in the same
  // column at the foot of one page and the head of the next.
  c.aTransportar = Transporte(10, "A TRANSPORTAR....           ", "##,###,##0.00");
  c.deTransporte = Transporte(10, "DE TRANSPORTE....           ", "##,###,##0.00");
  c.folhaContinua = std::move(folhaContinua);
  return l;
}

LayoutDevolucao CriaDunaxeLenfar() {
  LayoutDevolucao l = Continuo(
      "DunaxeLenfar", 27, 24, 10,
      Repete(53, {18, 45, 80, 110, 145}, "********") +
          Repete(56, {19, 45, 80, 110, 145}, "********") + Repete(60, {2, 98, 133}, "********") +
          Bloco{Lit(60, 92, "*")} + Repete(62, {3, 80, 133}, "********") +
          Bloco{Lit(62, 119, "**")} + Repete(65, {5, 23, 117, 145}, "********"));
  l.cabecalho =
      Bloco{Lit(3, 112, "XX"), Numero(1, 147), Numero(81, 147)} + Cabecalho({{9, 2},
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
                                                                            TTipoFonte::comp20);
  l.produto =
      Produto({1, 10, 53, 64, 70, 75, 79, 88, 110, 132}, {Ajuste::CompletaEsquerda, 7, 8, 10});
  l.desconto = {Descricao(10), ValorDesconto(135)};
  l.fechamento =
      Totais({{53, 18},  {53, 45},  {53, 80}, {53, 110}, {53, 145}, {56, 19},  {56, 45}, {56, 80},
              {56, 110}, {56, 145}, {60, 3},  {60, 92},  {60, 98},  {60, 133}, {62, 3},  {62, 80},
              {62, 119}, {62, 133}, {65, 11}, {65, 23},  {65, 117}, {65, 145}},
             true);
  l.referencias = {68, 3, 9};
  return l;
}

LayoutDevolucao CriaDunaxeMorvel() {
  LayoutDevolucao l =
      Continuo("DunaxeMorvel", 26, 25, 11,
               Repete(52, {19, 50, 85, 115, 145}, "********") +
                   Repete(54, {19, 50, 85, 115, 145}, "********") +
                   Repete(58, {3, 107, 133}, "********") + Bloco{Lit(58, 99, "*")} +
                   Repete(60, {3, 96, 133}, "********") + Bloco{Lit(60, 126, "**")} +
                   Repete(62, {11, 23}, "*****") + Repete(62, {125, 149}, "********"));
  l.cabecalho =
      Bloco{Lit(2, 115, "XX"), Numero(3, 147), Numero(83, 147)} + Cabecalho({{9, 3},
                                                                             {9, 55},
                                                                             {12, 3},
                                                                             {12, 104},
                                                                             {12, 150},
                                                                             {14, 3},
                                                                             {14, 90},
                                                                             {14, 119},
                                                                             {14, 150},
                                                                             {16, 3},
                                                                             {16, 64},
                                                                             {16, 93},
                                                                             {16, 103},
                                                                             {16, 150}},
                                                                            TTipoFonte::comp17);
  l.produto =
      Produto({2, 14, 61, 71, 79, 89, 100, 120, 140, 153}, {Ajuste::CompletaEsquerda, 7, 8, 10});
  l.desconto = {Descricao(14), ValorDesconto(135)};
  l.fechamento =
      Totais({{52, 19},  {52, 50},  {52, 85}, {52, 115}, {52, 145}, {54, 19},  {54, 50}, {54, 85},
              {54, 115}, {54, 145}, {58, 3},  {58, 99},  {58, 107}, {58, 133}, {60, 3},  {60, 96},
              {60, 126}, {60, 133}, {62, 11}, {62, 23},  {62, 125}, {62, 149}},
             true) +
      Bloco{Num(69, 108, "NUMERO_FORMULARIO", "000000")};
  l.referencias = {64, 3, 13};
  return l;
}

}  // namespace

// The layouts are built once during static initialization and are const afterwards, so one run
// cannot alter the layout of the next. Their order against objects of other translation units is
// undefined: do not read them from another global's initializer.
const LayoutDevolucao Dunaxe = CriaDunaxe();
const LayoutDevolucao DunaxeSarpio = CriaDunaxeSarpio();
const LayoutDevolucao DunaxeQuelba = CriaDunaxeQuelba();
const LayoutDevolucao DunaxeLenfar = CriaDunaxeLenfar();
const LayoutDevolucao DunaxeMorvel = CriaDunaxeMorvel();

namespace {

// The company of the current return; when the query fails, Lenfar, Morvel and the chooser warn
// and go on as company 0.
int EmpresaComAviso(db::Connection& conn, const TF_Devolucao_Nota_Saida& owner) {
  // Only database errors are turned into a warning; any other exception passes through to the
  // caller.
  try {
    return EmpresaDevolucaoAtual(conn, owner);
  } catch (const EDatabaseError&) {
    ui::MessageBox("Nota Fiscal não encontrada para impressão.", ".:: Advertência ::.",
                   ui::MsgIcon::Warning);
    // Company 0 matches neither plant, so Lenfar and Morvel print on their own form, while the
    // chooser falls to Quelba. The same 0 comes back without a warning when the return refers to
    // no outgoing invoice.
    return 0;
  }
}

// The Dunaxe forms hand the list to the plants' layouts when the current return is theirs.
bool RepassaPlanta(int empresa, db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                   print::TRDprint& rd) {
  // The plant routines print directly and do not test the company again, so the hand-over cannot
  // loop. True means the list has already been run on a plant's form, and the caller must not
  // print it again.
  switch (empresa) {
    case 4:
      ImprimeNotaDevolucaoDunaxeSarpio(conn, owner, rd);
      return true;
    case 5:
      ImprimeNotaDevolucaoDunaxeQuelba(conn, owner, rd);
      return true;
    default:
      return false;
  }
}

}  // namespace

void ImprimeNotaDevolucaoDunaxe(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                print::TRDprint& rd) {
  // Abort() leaves the routine after a hand-over; without it the same list would print a second
  // time on the Dunaxe form. It also unwinds the caller, so code placed after this call does not
  // run in that case. A failing company query is not caught here and ends the routine before
  // anything prints.
  if (RepassaPlanta(EmpresaDevolucaoAtual(conn, owner), conn, owner, rd)) Abort();
  ImprimeDevolucoes(Dunaxe, conn, owner, rd);
}

void ImprimeNotaDevolucaoDunaxeLenfar(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                      print::TRDprint& rd) {
  // As in the Dunaxe routine, a hand-over ends in Abort(), but a failed company query warns and
  // then prints on Lenfar's own layout.
  if (RepassaPlanta(EmpresaComAviso(conn, owner), conn, owner, rd)) Abort();
  ImprimeDevolucoes(DunaxeLenfar, conn, owner, rd);
}

void ImprimeNotaDevolucaoDunaxeMorvel(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                      print::TRDprint& rd) {
  // A list whose current return belongs to company 4 or 5 never reaches Morvel's layout.
  if (RepassaPlanta(EmpresaComAviso(conn, owner), conn, owner, rd)) Abort();
  ImprimeDevolucoes(DunaxeMorvel, conn, owner, rd);
}

void ImprimeNotaDevolucaoDunaxeSarpio(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                      print::TRDprint& rd) {
  // No company test here: whoever calls this gets Sarpio's form, whatever the return's company.
  ImprimeDevolucoes(DunaxeSarpio, conn, owner, rd);
}

void ImprimeNotaDevolucaoDunaxeQuelba(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                      print::TRDprint& rd) {
  ImprimeDevolucoes(DunaxeQuelba, conn, owner, rd);
}

void ImprimeNotaDevolucaoDunaxeContinuo(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                        print::TRDprint& rd) {
  // Despite the name, this picks between the two single-page plant forms and not the continuing
  // layouts, so the 20-row limit applies. Company 4 gets Sarpio's form; every other value,
  // including 5 and the 0 of a failed query, gets Quelba's. No Abort() is needed because nothing
  // follows the choice.
  if (EmpresaComAviso(conn, owner) == 4)
    ImprimeNotaDevolucaoDunaxeSarpio(conn, owner, rd);
  else
    ImprimeNotaDevolucaoDunaxeQuelba(conn, owner, rd);
}

}  // namespace kapro::prints::devolucao
