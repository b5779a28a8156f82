#pragma once
// The records of the FEBRABAN CNAB 240 collection remittance (240 positions each).
#include <span>

#include "collection/writers/layout_registro.h"

namespace kapro {

extern const LayoutRegistro kHeaderArquivo240;
extern const LayoutRegistro kHeaderLote240;
extern const LayoutRegistro kSegmentoP240;
extern const LayoutRegistro kSegmentoQ240;
extern const LayoutRegistro kSegmentoR240;
extern const LayoutRegistro kTrailerLote240;
// Bank 001 leaves the collection totals of the lot trailer blank.
extern const LayoutRegistro kTrailerLote240Brasil;
extern const LayoutRegistro kTrailerArquivo240;

// Every layout above, for the layout check.
std::span<const LayoutRegistro* const> LayoutsRemessaCnab240();

}  // namespace kapro
