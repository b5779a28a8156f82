#pragma once
// The generic FEBRABAN CNAB 240 payment file: file and batch headers and trailers and the
// detail segments A, B (credits), J, J-52 (boletos), O (bills and taxes by bar code), W (the
// FGTS complement) and N (taxes without bar code: DARF, GPS, DARF Simples).
#include <initializer_list>
#include <span>
#include <vector>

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

// Positions 44-240 of segment A without the service complements (218-229 blank).
#define KAPRO_A_SIMPLES_FIM                                 \
  Campo("NOME_FAVORECIDO", 44, 30, TipoCampo::Texto),       \
      Campo("SEU_NUMERO", 74, 20, TipoCampo::Codigo),       \
      Campo("DATA_PAGAMENTO", 94, 8, TipoCampo::Numero),    \
      Campo("MOEDA", 102, 3, TipoCampo::Constante, "BRL"),  \
      Campo("QUANTIDADE_MOEDA", 105, 15, TipoCampo::Zeros), \
      Campo("VALOR_PAGAMENTO", 120, 15, TipoCampo::Numero), \
      Campo("NOSSO_NUMERO", 135, 20, TipoCampo::Brancos),   \
      Campo("DATA_REAL", 155, 8, TipoCampo::Zeros),         \
      Campo("VALOR_REAL", 163, 15, TipoCampo::Zeros),       \
      Campo("INFORMACAO_2", 178, 40, TipoCampo::Brancos),   \
      Campo("BRANCOS", 218, 12, TipoCampo::Brancos),        \
      Campo("AVISO", 230, 1, TipoCampo::Constante, "0"),    \
      Campo("OCORRENCIAS", 231, 10, TipoCampo::Brancos)

extern const LayoutFixo kHeaderArquivoPagamento240;
extern const LayoutFixo kHeaderLotePagamento240;
extern const LayoutFixo kSegmentoA240;
// Segment A without the service complements.
extern const LayoutFixo kSegmentoASimples240;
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
// The file trailer without the count of accounts (30-240 blank).
extern const LayoutFixo kTrailerArquivoSemContas240;

// Every layout above, for the layout test.
std::span<const LayoutFixo* const> LayoutsPagamento240();

// The layouts of the banks' own payment files, for the layout test: each writer registers its
// layouts as its library starts.
const std::vector<const LayoutFixo*>& LayoutsPagamentoBancos();
struct RegistroLayoutsPagamento {
  RegistroLayoutsPagamento(std::initializer_list<const LayoutFixo*> layouts);
};

}  // namespace kapro
