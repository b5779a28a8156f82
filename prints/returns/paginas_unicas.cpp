// Olmadi, Pessel and Tirolha: one page per return, the entry invoice's observations below the
// rows, a return that needs more rows than the form holds refused; no dialog but the printer
// set-up.
#include "prints/returns/blocos.h"
#include "prints/returns/layouts.h"

namespace kapro::prints::devolucao {
namespace {

using print::TTipoFonte;
using namespace campos;
using namespace blocos;

// Shared by Olmadi and Pessel, while Tirolha names its own 66-line form. The positions in both
// layouts are laid out on these 86 lines, so a change here affects the two forms at once.
constexpr Geometria k86x160 = {86, 160, print::TLinha::Oito, print::TSize::S20cpp};

LayoutDevolucao CriaOlmadi() {
  LayoutDevolucao l = PaginaUnica("Olmadi", k86x160, 28, 20, {22, 133}, 8);
  l.cabecalho = Bloco{Numero(6, 113)} + Cabecalho({.natureza = {14, 12},
                                                   .codigo = {14, 56},
                                                   .razao = {18, 12},
                                                   .documento = {18, 101},
                                                   .emissao = {18, 140},
                                                   .endereco = {20, 12},
                                                   .bairro = {20, 83},
                                                   .cep = {20, 112},
                                                   .entrada = {20, 140},
                                                   .cidade = {23, 12},
                                                   .fone = {23, 65},
                                                   .uf = {23, 91},
                                                   .inscricao = {23, 98},
                                                   .hora = {}},
                                                  std::nullopt);
  // The columns are given by place and not by name, so a value added or dropped in the middle
  // shifts the later ones onto other fields. A 0 leaves a field out: it stands fourth here, while
  // Tirolha has it third, the place of the quantity its rows do not carry.
  l.produto = Produto({12, 22, 73, 0, 85, 91, 96, 109, 133, 147});
  l.desconto = {Descricao(22), ValorDesconto(133)};
  // Twenty-two positions in the order that Nuvaro's named list spells out, from `base` to
  // `liquido`. Counting along, the sixth pair, {59, 23}, is the freight, the tenth, {59, 141}, the
  // total and the eleventh, {63, 12}, the carrier. Leaving one out would move the later values by
  // one box; a value without a box needs {} in its place.
  l.fechamento =
      Totais({{57, 23},  {57, 52},  {57, 83}, {57, 111}, {57, 141}, {59, 23},  {59, 52}, {59, 83},
              {59, 111}, {59, 141}, {63, 12}, {63, 93},  {63, 100}, {63, 126}, {65, 12}, {65, 85},
              {65, 118}, {65, 124}, {68, 15}, {68, 38},  {68, 120}, {68, 141}},
             false);
  l.referencias = {72, 12, 6};
  return l;
}

LayoutDevolucao CriaPessel() {
  LayoutDevolucao l = PaginaUnica("Pessel", k86x160, 25, 20, {22, 133}, 8);
  l.cabecalho = Bloco{Numero(1, 127)} + Cabecalho({.natureza = {11, 12},
                                                   .codigo = {11, 59},
                                                   .razao = {15, 12},
                                                   .documento = {15, 114},
                                                   .emissao = {15, 149},
                                                   .endereco = {17, 12},
                                                   .bairro = {17, 89},
                                                   .cep = {17, 121},
                                                   .entrada = {17, 149},
                                                   .cidade = {20, 12},
                                                   .fone = {20, 66},
                                                   .uf = {20, 98},
                                                   .inscricao = {20, 106},
                                                   .hora = {}},
                                                  std::nullopt);
  l.produto = Produto({11, 21, 79, 0, 91, 99, 109, 124, 145, 157});
  l.desconto = {Descricao(20), ValorDesconto(133)};
  l.fechamento =
      Totais({{58, 23},  {58, 52},  {58, 83}, {58, 111}, {58, 141}, {61, 23},  {61, 52}, {61, 83},
              {61, 111}, {61, 141}, {65, 12}, {65, 102}, {65, 107}, {65, 133}, {67, 12}, {67, 87},
              {67, 128}, {67, 133}, {70, 15}, {70, 28},  {70, 120}, {70, 141}},
             false);
  l.referencias = {74, 12, 11};
  return l;
}

LayoutDevolucao CriaTirolha() {
  LayoutDevolucao l = PaginaUnica("Tirolha", {66, 160, print::TLinha::Seis, print::TSize::S20cpp},
                                  21, 13, {11, 141}, 8);
  l.cabecalho = Bloco{Lit(4, 96, "XX"), Numero(4, 128)} + Cabecalho({.natureza = {9, 1},
                                                                     .codigo = {9, 52},
                                                                     .razao = {12, 1},
                                                                     .documento = {12, 96},
                                                                     .emissao = {12, 138},
                                                                     .endereco = {14, 1},
                                                                     .bairro = {14, 83},
                                                                     .cep = {14, 111},
                                                                     .entrada = {14, 138},
                                                                     .cidade = {16, 1},
                                                                     .fone = {16, 68},
                                                                     .uf = {16, 89},
                                                                     .inscricao = {16, 96},
                                                                     .hora = {}},
                                                                    TTipoFonte::comp17);
  // The item rows carry the weight and no quantity.
  l.produto = Produto({1, 9, 0, 76, 84, 93, 97, 108, 127, 145}, {.larguraCodigo = 5});
  l.desconto = {Descricao(11), ValorDesconto(135)};
  l.fechamento =
      Totais({{41, 19},  {41, 50},  {41, 85}, {41, 115}, {41, 140}, {43, 19},  {43, 54}, {43, 85},
              {43, 115}, {43, 140}, {46, 2},  {46, 73},  {46, 79},  {46, 105}, {48, 2},  {48, 70},
              {48, 97},  {48, 105}, {50, 11}, {50, 20},  {50, 105}, {50, 138}},
             false);
  return l;
}

}  // namespace

// The three layouts are filled in by function calls at program start. Start-up code in another
// source file must not read them, since the order of initialisation between files is not fixed; a
// routine called later sees them complete.
const LayoutDevolucao Olmadi = CriaOlmadi();
const LayoutDevolucao Pessel = CriaPessel();
const LayoutDevolucao Tirolha = CriaTirolha();

void ImprimeNotaDevolucaoOlmadi(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                print::TRDprint& rd) {
  // The layout is the sole difference between the three routines. Connection, owner and printer
  // pass straight through, and an exception raised while printing reaches the caller, as nothing
  // is caught here.
  ImprimeDevolucoes(Olmadi, conn, owner, rd);
}

void ImprimeNotaDevolucaoPessel(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                print::TRDprint& rd) {
  ImprimeDevolucoes(Pessel, conn, owner, rd);
}

void ImprimeNotaDevolucaoTirolha(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                 print::TRDprint& rd) {
  ImprimeDevolucoes(Tirolha, conn, owner, rd);
}

}  // namespace kapro::prints::devolucao
