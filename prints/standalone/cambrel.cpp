// The Cambrel Gotrino plant's standalone-invoice form: a continuous form of 32 body lines a
// sheet, the total in words, the producing company's line and a receipt stub.
#include "prints/standalone/continuo.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// Printed whatever the company and its SIF.
std::string ProdutorCambrel(const Registro& r) {
  // The literal start means this text is never empty, so CorpoContinuo prints the producer line on
  // every Cambrel invoice.
  return "MERCADORIA PRODUZIDA POR " + r.Texto("RAZAO_SOCIAL_EMPRESA") + " SIF " + r.Texto("SIF");
}

const Continuo kCambrel = {
    CabecalhoContinuo({{3, 107},
                       {3, 147},
                       {9, 1},
                       {9, 62},
                       {12, 1},
                       {12, 112},
                       {12, 142},
                       {14, 1},
                       {14, 83},
                       {14, 120},
                       {14, 142},
                       {16, 1},
                       {16, 72},
                       {16, 101},
                       {16, 107},
                       {16, 142}},
                      {83, 147}, {TTipoFonte::negrito, TTipoFonte::comp12}),
    19,
    18,
    7,
    {107, 130, 149},
    23,
    32,
    {1, 10, 85, 66, 73, 79, 0, 104, 136, 150, 157, 10, 8, 45, 8, 5, 0, "000#.###"},
    7,
    11,
    11,
    AsteriscosContinuo(59, {17, 50, 82, 115, 150}, 61, {17, 50, 82, 115, 150}, {64, 3}, {64, 101},
                       {107, 135}, 66, {3, 76}, {66, 129}, 135, 68, {5, 27, 125, 150}),
    {{59, 17},  {59, 50},  {59, 82}, {59, 115}, {59, 150}, {61, 17},  {61, 50}, {61, 82},
     {61, 115}, {61, 150}, {64, 3},  {64, 101}, {64, 107}, {64, 135}, {66, 3},  {66, 76},
     {66, 129}, {66, 135}, {68, 5},  {68, 27},  {68, 123}, {68, 150}},
    71,
    ProdutorCambrel,
    72,
    0,
    {},
    0,
    {},
    83,
    35,
    100,
    {}};

}  // namespace

// Has to stay below kCambrel: the header is copied from it during this initialisation, and the
// body keeps a reference to it.
const LayoutAvulsa CambrelGotrino = LayoutContinuo("CambrelGotrino", kCambrel, {});

void ImprimeNotaAvulsaCambrelGotrino(db::Connection& conn, FormNotaAvulsa* owner,
                                     print::TRDprint& rd) {
  ImprimeAvulsas(CambrelGotrino, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
