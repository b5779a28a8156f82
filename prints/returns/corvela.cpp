// The Corvela group's forms: 66 lines, 13 item rows a continued page.
#include "core/exceptions.h"
#include "prints/returns/blocos.h"
#include "prints/returns/layouts.h"

namespace kapro::prints::devolucao {
namespace {

using print::TTipoFonte;
using namespace campos;
using namespace blocos;

// Printed by Cria on the continued pages, at the line each form gives in Caixas.
const char* const kLegal = "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32";
// Placed by Fechamento, so it appears with the closing block and not on a page that continues.
const char* const kMarca = "CORVELA";

// What the three forms place alike: the legal text, the asterisks, the page labels and the
// number of a continued page, by the lines of the form's boxes.
struct Caixas {
  // The totals take two lines, totais and the one two below it: 39 and 41 on Corvela, 42 and 44 on
  // CorvelaCP. The positions handed to Fechamento have to agree with them.
  int legal, totais, folha, numero, colunaNumero;
};

// Sets what the three forms share; the callers then add header, product and closing blocks. The
// lines where items start and restart differ by form (19 and 20, 19 and 19, 24 and 21), while the
// row counts below are common, so changing one of those counts changes all three forms.
LayoutDevolucao Cria(std::string nome, Geometria pagina, int inicial, int reinicio, const Caixas& c,
                     const Bloco& estrelas, int colunaFolha) {
  LayoutDevolucao l;
  l.nome = std::move(nome);
  l.pagina = pagina;
  // If the user cancels the dialog, ImprimeDevolucoes returns before opening the printer, without
  // an exception.
  l.antes = Antes::DialogoImpressao;
  // For rows that have neither product code nor observation, such as discounts. The value prints
  // only when it is above zero, so a row with a text alone leaves column 120 blank.
  l.desconto = {Descricao(12), ValorDesconto(120)};
  l.area.linhaInicial = inicial;
  auto& a = l.area.continuacao;
  a.quebra = Quebra::DepoisDaLinha;
  a.primeira = 14;
  a.seguintes = 13;
  a.divisorPaginas = 13;
  a.linhaReinicio = reinicio;
  a.aTransportar = Transporte(28, kATransportar, "##,###,##0.00");
  a.deTransporte = Transporte(10, kDeTransporte, "###,##0.00");
  // The foot of a page that is not the last: asterisks stand in the columns where Fechamento
  // prints the ten totals, followed by the page label with "Continua..." and the form number.
  a.folhaContinua = Bloco{Lit(c.legal, 12, kLegal)} +
                    Repete(c.totais, {12, 44, 80, 110, 138}, "******") +
                    Repete(c.totais + 2, {12, 44, 80, 110, 138}, "******") + estrelas +
                    Bloco{FolhaContinua(c.folha, colunaFolha), Numero(c.numero, c.colunaNumero)};
  l.referencias = {53, 23, 4};
  return l;
}

// The closing blocks; the brand sits in the volume line.
Bloco Fechamento(const PosTotais& p, Pos marca, const Caixas& c, int colunaFolha) {
  // Takes the page label and number from the same Caixas as the continued page, so they fall in
  // one place on every page. The label itself appears only when the return has more than one page.
  return Totais(p, false) + Bloco{Lit(marca.l, marca.c, kMarca), FolhaFinal(c.folha, colunaFolha),
                                  Numero(c.numero, c.colunaNumero)};
}

LayoutDevolucao CriaCorvela() {
  const Caixas c{36, 39, 56, 62, 144};
  LayoutDevolucao l =
      Cria("Corvela", {66, 96, print::TLinha::Seis, print::TSize::S20cpp}, 19, 20, c,
           Estrelas({{44, 2, 16},
                     {44, 98, 2},
                     {44, 102, 8},
                     {44, 128, 8},
                     {46, 2, 16},
                     {46, 82, 16},
                     {46, 120, 3},
                     {46, 128, 9},
                     {48, 12, 3},
                     {48, 20, 5},
                     {48, 116, 7},
                     {48, 142, 7}}),
           2);
  // The form number prints at the top here and again at the foot, both from NUMERO_FORMULARIO,
  // which is why the number must be chosen before the header prints.
  l.cabecalho = Bloco{Lit(4, 123, "XX"), Numero(4, 144)} + Cabecalho({{9, 2},
                                                                      {9, 49},
                                                                      {12, 2},
                                                                      {12, 104},
                                                                      {12, 148},
                                                                      {14, 4},
                                                                      {14, 90},
                                                                      {14, 124},
                                                                      {14, 148},
                                                                      {16, 4},
                                                                      {16, 66},
                                                                      {16, 95},
                                                                      {16, 106},
                                                                      {}},
                                                                     TTipoFonte::comp17);
  // The seventh column is the weight's, here 55; CorvelaQuimica gives 0 in that place because it
  // prints none.
  l.produto = Produto({2, 12, 87, 0, 75, 81, 55, 100, 120, 136}, {.larguraPeso = 12});
  l.fechamento = Fechamento(
      {{39, 12},  {39, 44},  {39, 80}, {39, 110}, {39, 138}, {41, 12},  {41, 44}, {41, 80},
       {41, 110}, {41, 138}, {44, 2},  {44, 98},  {44, 102}, {44, 128}, {46, 2},  {46, 82},
       {46, 120}, {46, 128}, {48, 12}, {48, 20},  {48, 96},  {48, 118}},
      {48, 50}, c, 2);
  return l;
}

LayoutDevolucao CriaCorvelaQuimica() {
  // The totals are on the same lines as on Corvela, but the legal text is one line lower and the
  // number at the foot starts two columns earlier.
  const Caixas c{37, 39, 56, 62, 142};
  LayoutDevolucao l =
      Cria("CorvelaQuimica", {66, 96, print::TLinha::Seis, print::TSize::S20cpp}, 19, 19, c,
           Estrelas({{44, 4, 16},
                     {44, 100, 2},
                     {44, 104, 8},
                     {44, 128, 8},
                     {46, 4, 16},
                     {46, 84, 16},
                     {46, 122, 3},
                     {46, 128, 9},
                     {48, 12, 3},
                     {48, 22, 5},
                     {48, 118, 7},
                     {48, 144, 7}}),
           3);
  l.cabecalho = Bloco{Lit(4, 108, "XX"), Numero(4, 144)} + Cabecalho({{9, 5},
                                                                      {9, 50},
                                                                      {12, 5},
                                                                      {12, 105},
                                                                      {12, 148},
                                                                      {14, 5},
                                                                      {14, 90},
                                                                      {14, 124},
                                                                      {14, 148},
                                                                      {16, 5},
                                                                      {16, 66},
                                                                      {16, 96},
                                                                      {16, 106},
                                                                      {}},
                                                                     TTipoFonte::comp17);
  // No weight; the IPI rate and value.
  l.produto = Produto({6, 22, 82, 0, 67, 75, 0, 97, 112, 135}, {.aliquota = "#0"}) +
              Bloco{Num(0, 142, "ALIQUOTA_IPI", "#0"), Dinheiro(0, 150, "VALOR_IPI")};
  l.fechamento = Fechamento(
      {{39, 12},  {39, 44},  {39, 80}, {39, 110}, {39, 138}, {41, 12},  {41, 44}, {41, 80},
       {41, 110}, {41, 138}, {44, 4},  {44, 100}, {44, 104}, {44, 128}, {46, 4},  {46, 84},
       {46, 122}, {46, 128}, {48, 12}, {48, 21},  {},        {}},
      {48, 52}, c, 3);
  return l;
}

LayoutDevolucao CriaCorvelaCP() {
  // The totals are three lines lower than on the other two forms, and the carrier and volume lines
  // move with them, from 44, 46 and 48 to 47, 49 and 51. A change to one group has to be made in
  // the asterisks and in the closing block alike.
  const Caixas c{39, 42, 52, 63, 144};
  LayoutDevolucao l =
      Cria("CorvelaCP", {66, 166, print::TLinha::Seis, print::TSize::S20cpp}, 24, 21, c,
           Estrelas({{47, 2, 16},
                     {47, 98, 2},
                     {47, 102, 8},
                     {47, 128, 8},
                     {49, 2, 16},
                     {49, 82, 16},
                     {49, 120, 3},
                     {49, 128, 9},
                     {51, 12, 3},
                     {51, 20, 5},
                     {51, 116, 7},
                     {51, 142, 7}}),
           2);
  // A return not yet printed takes one more than the highest number found by kSqlMaiorNumero when
  // the form count is controlled; a reprint, or a run without that control, shows the entry
  // invoice's number.
  l.numeracao = Numeracao::MaiorNumeroMaisUm;
  l.cabecalho = Bloco{Lit(8, 102, "XX"), Numero(4, 144)} + Cabecalho({{14, 2},
                                                                      {14, 49},
                                                                      {17, 2},
                                                                      {17, 104},
                                                                      {17, 148},
                                                                      {19, 4},
                                                                      {19, 79},
                                                                      {19, 124},
                                                                      {19, 148},
                                                                      {21, 4},
                                                                      {21, 66},
                                                                      {21, 95},
                                                                      {21, 106},
                                                                      {}},
                                                                     TTipoFonte::comp17);
  l.produto = Produto({2, 12, 99, 0, 88, 94, 72, 119, 145, 156}, {.larguraPeso = 12});
  l.fechamento = Fechamento(
      {{42, 12},  {42, 44},  {42, 80}, {42, 110}, {42, 138}, {44, 12},  {44, 44}, {44, 80},
       {44, 110}, {44, 138}, {47, 2},  {47, 98},  {47, 102}, {47, 128}, {49, 2},  {49, 82},
       {49, 120}, {49, 128}, {51, 12}, {51, 20},  {},        {}},
      {51, 50}, c, 2);
  return l;
}

}  // namespace

// The three layouts are built once and shared by all runs; the printing code receives them as
// const.
const LayoutDevolucao Corvela = CriaCorvela();
const LayoutDevolucao CorvelaQuimica = CriaCorvelaQuimica();
const LayoutDevolucao CorvelaCP = CriaCorvelaCP();

void ImprimeNotaDevolucaoCorvela(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                 print::TRDprint& rd) {
  // The return under the cursor decides the form for the whole run, although the returns printed
  // come from the caller's list. A list that mixes companies therefore goes out on a single form.
  if (EmpresaDevolucaoAtual(conn, owner) == 6) {
    ImprimeNotaDevolucaoCorvelaQuimica(conn, owner, rd);
    // Leaves through an exception, also when the user cancelled the dialog of the other form.
    // Without it the run would go on below and print the same list again on the Corvela form.
    Abort();
  }
  ImprimeDevolucoes(Corvela, conn, owner, rd);
}

// Can be called directly too, in which case the company is not checked and the call returns
// normally.
void ImprimeNotaDevolucaoCorvelaQuimica(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                        print::TRDprint& rd) {
  ImprimeDevolucoes(CorvelaQuimica, conn, owner, rd);
}

void ImprimeNotaDevolucaoCorvelaCP(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                   print::TRDprint& rd) {
  ImprimeDevolucoes(CorvelaCP, conn, owner, rd);
}

}  // namespace kapro::prints::devolucao
