#pragma once
// The generic FEBRABAN CNAB 240 payment file: file and batch headers and trailers and the
// detail segments A, B (credits), J, J-52 (boletos), O (bills and taxes by bar code), W (the
// FGTS complement) and N (taxes without bar code: DARF, GPS, DARF Simples).
#include <span>

#include "core/registro_fixo.h"

namespace kapro {

// Positions 1-14 of every detail segment.
#define KAPRO_SEGMENTO_PAGAMENTO(letra)                                            \
  Campo("BANCO", 1, 3, TipoCampo::Numero), Campo("LOTE", 4, 4, TipoCampo::Numero), \
      Campo("TIPO_REGISTRO", 8, 1, TipoCampo::Constante, "3"),                     \
      Campo("NUMERO_REGISTRO", 9, 5, TipoCampo::Numero),                           \
      Campo("SEGMENTO", 14, 1, TipoCampo::Constante, letra)
// Positions 15-17 of the segments of a payment's first record: movement and instruction.
#define KAPRO_MOVIMENTO_INCLUSAO                        \
  Campo("MOVIMENTO", 15, 1, TipoCampo::Constante, "0"), \
      Campo("INSTRUCAO", 16, 2, TipoCampo::Constante, "00")

// Positions 1-132 of segment N: the payment and the taxpayer.
#define KAPRO_SEGMENTO_N                                     \
  KAPRO_SEGMENTO_PAGAMENTO("N"), KAPRO_MOVIMENTO_INCLUSAO,   \
      Campo("SEU_NUMERO", 18, 20, TipoCampo::Codigo),        \
      Campo("NOSSO_NUMERO", 38, 20, TipoCampo::Brancos),     \
      Campo("NOME_CONTRIBUINTE", 58, 30, TipoCampo::Texto),  \
      Campo("DATA_PAGAMENTO", 88, 8, TipoCampo::Numero),     \
      Campo("VALOR_TOTAL", 96, 15, TipoCampo::Numero),       \
      Campo("RECEITA", 111, 6, TipoCampo::Codigo),           \
      Campo("TIPO_CONTRIBUINTE", 117, 2, TipoCampo::Numero), \
      Campo("ID_CONTRIBUINTE", 119, 14, TipoCampo::Numero)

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
