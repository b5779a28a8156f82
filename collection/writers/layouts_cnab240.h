#pragma once
// The records of the FEBRABAN CNAB 240 collection remittance (240 positions each).
#include <span>

#include "core/registro_fixo.h"

namespace kapro {

extern const LayoutFixo kHeaderArquivo240;
extern const LayoutFixo kHeaderLote240;
extern const LayoutFixo kSegmentoP240;
extern const LayoutFixo kSegmentoQ240;
extern const LayoutFixo kSegmentoR240;
extern const LayoutFixo kTrailerLote240;
// Bank 001 leaves the collection totals of the lot trailer blank.
extern const LayoutFixo kTrailerLote240Brasil;
extern const LayoutFixo kTrailerArquivo240;

// Every layout above, for the layout check.
std::span<const LayoutFixo* const> LayoutsRemessaCnab240();

}  // namespace kapro
