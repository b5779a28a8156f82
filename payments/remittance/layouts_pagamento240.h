#pragma once
// The generic FEBRABAN CNAB 240 payment file: file and batch headers and trailers and the
// detail segments A, B (credits), J, J-52 (boletos), O (bills and taxes by bar code), W (the
// FGTS complement) and N (taxes without bar code: DARF, GPS, DARF Simples).
#include <span>

#include "core/registro_fixo.h"

namespace kapro {

extern const LayoutFixo kHeaderArquivoPagamento240;
extern const LayoutFixo kHeaderLotePagamento240;
extern const LayoutFixo kSegmentoA240;
extern const LayoutFixo kSegmentoB240;
extern const LayoutFixo kSegmentoJ240;
extern const LayoutFixo kSegmentoJ52240;
extern const LayoutFixo kSegmentoO240;
extern const LayoutFixo kSegmentoWCurto240;
extern const LayoutFixo kSegmentoNDarf240;
extern const LayoutFixo kSegmentoNGps240;
extern const LayoutFixo kSegmentoNDarfSimples240;
// DARJ and GARE forms of segment N, and segment W with the FGTS data.
extern const LayoutFixo kSegmentoNDarj240;
extern const LayoutFixo kSegmentoNGare240;
extern const LayoutFixo kSegmentoW240;
extern const LayoutFixo kTrailerLotePagamento240;
extern const LayoutFixo kTrailerArquivoPagamento240;

// Every layout above, for the layout test.
std::span<const LayoutFixo* const> LayoutsPagamento240();

}  // namespace kapro
