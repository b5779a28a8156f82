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

// Positions 18-102 of the file and batch headers: the company and its account.
#define KAPRO_EMPRESA_240                                                                          \
  Campo("TIPO_INSCRICAO", 18, 1, TipoCampo::Numero),                                               \
      Campo("INSCRICAO", 19, 14, TipoCampo::Numero), Campo("CONVENIO", 33, 20, TipoCampo::Codigo), \
      Campo("AGENCIA", 53, 5, TipoCampo::Numero), Campo("DV_AGENCIA", 58, 1, TipoCampo::Codigo),   \
      Campo("CONTA", 59, 12, TipoCampo::Numero), Campo("DV_CONTA", 71, 1, TipoCampo::Codigo),      \
      Campo("DV_AGENCIA_CONTA", 72, 1, TipoCampo::Codigo),                                         \
      Campo("NOME_EMPRESA", 73, 30, TipoCampo::Texto)
// Positions 1-171 of the file header.
#define KAPRO_HEADER_ARQUIVO_240                                       \
  Campo("BANCO", 1, 3, TipoCampo::Numero),                             \
      Campo("LOTE_ARQUIVO", 4, 4, TipoCampo::Constante, "0000"),       \
      Campo("TIPO_REGISTRO", 8, 1, TipoCampo::Constante, "0"),         \
      Campo("BRANCOS_1", 9, 9, TipoCampo::Brancos), KAPRO_EMPRESA_240, \
      Campo("NOME_BANCO", 103, 30, TipoCampo::Texto),                  \
      Campo("BRANCOS_2", 133, 10, TipoCampo::Brancos),                 \
      Campo("CODIGO_REMESSA", 143, 1, TipoCampo::Constante, "1"),      \
      Campo("DATA_GERACAO", 144, 8, TipoCampo::Numero),                \
      Campo("HORA_GERACAO", 152, 6, TipoCampo::Numero),                \
      Campo("NUMERO_REMESSA", 158, 6, TipoCampo::Numero),              \
      Campo("VERSAO_LAYOUT", 164, 3, TipoCampo::Numero),               \
      Campo("DENSIDADE", 167, 5, TipoCampo::Numero)
// Positions 18-43 of segment A: the clearing code and the payee's bank, agency and account.
#define KAPRO_A_CONTA_240                                                                         \
  Campo("CAMARA", 18, 3, TipoCampo::Numero), Campo("BANCO_FAVORECIDO", 21, 3, TipoCampo::Numero), \
      Campo("AGENCIA_FAVORECIDO", 24, 5, TipoCampo::Numero),                                      \
      Campo("DV_AGENCIA_FAVORECIDO", 29, 1, TipoCampo::Codigo),                                   \
      Campo("CONTA_FAVORECIDO", 30, 12, TipoCampo::Numero),                                       \
      Campo("DV_CONTA_FAVORECIDO", 42, 1, TipoCampo::Codigo),                                     \
      Campo("DV_AGENCIA_CONTA_FAVORECIDO", 43, 1, TipoCampo::Codigo)
// Positions 44-177 of segment A: the payee, the payment's own number, its date and amount.
#define KAPRO_A_FAVORECIDO_240                              \
  Campo("NOME_FAVORECIDO", 44, 30, TipoCampo::Texto),       \
      Campo("SEU_NUMERO", 74, 20, TipoCampo::Codigo),       \
      Campo("DATA_PAGAMENTO", 94, 8, TipoCampo::Numero),    \
      Campo("MOEDA", 102, 3, TipoCampo::Constante, "BRL"),  \
      Campo("QUANTIDADE_MOEDA", 105, 15, TipoCampo::Zeros), \
      Campo("VALOR_PAGAMENTO", 120, 15, TipoCampo::Numero), \
      Campo("NOSSO_NUMERO", 135, 20, TipoCampo::Brancos),   \
      Campo("DATA_REAL", 155, 8, TipoCampo::Zeros), Campo("VALOR_REAL", 163, 15, TipoCampo::Zeros)
// Positions 15-127 of segment B: the payee's registration and address.
#define KAPRO_B_ENDERECO_240                                                                       \
  Campo("BRANCOS_1", 15, 3, TipoCampo::Brancos),                                                   \
      Campo("TIPO_INSCRICAO", 18, 1, TipoCampo::Numero),                                           \
      Campo("INSCRICAO", 19, 14, TipoCampo::Numero),                                               \
      Campo("LOGRADOURO", 33, 30, TipoCampo::Texto), Campo("NUMERO", 63, 5, TipoCampo::Brancos),   \
      Campo("COMPLEMENTO", 68, 15, TipoCampo::Brancos), Campo("BAIRRO", 83, 15, TipoCampo::Texto), \
      Campo("CIDADE", 98, 20, TipoCampo::Texto), Campo("CEP", 118, 5, TipoCampo::Numero),          \
      Campo("COMPLEMENTO_CEP", 123, 3, TipoCampo::Codigo), Campo("UF", 126, 2, TipoCampo::Texto)
// Positions 62-182 of segment J: the beneficiary, the due date and the amounts.
#define KAPRO_J_VALORES_240                                                                       \
  Campo("NOME_CEDENTE", 62, 30, TipoCampo::Texto), Campo("VENCIMENTO", 92, 8, TipoCampo::Numero), \
      Campo("VALOR_TITULO", 100, 15, TipoCampo::Numero),                                          \
      Campo("DESCONTO", 115, 15, TipoCampo::Numero),                                              \
      Campo("ACRESCIMOS", 130, 15, TipoCampo::Numero),                                            \
      Campo("DATA_PAGAMENTO", 145, 8, TipoCampo::Numero),                                         \
      Campo("VALOR_PAGAMENTO", 153, 15, TipoCampo::Numero),                                       \
      Campo("QUANTIDADE_MOEDA", 168, 15, TipoCampo::Zeros)

// Positions 1-23 of the batch trailer: the batch and its record count.
#define KAPRO_TRAILER_LOTE_240                                                     \
  Campo("BANCO", 1, 3, TipoCampo::Numero), Campo("LOTE", 4, 4, TipoCampo::Numero), \
      Campo("TIPO_REGISTRO", 8, 1, TipoCampo::Constante, "5"),                     \
      Campo("BRANCOS_1", 9, 9, TipoCampo::Brancos),                                \
      Campo("QTDE_REGISTROS_LOTE", 18, 6, TipoCampo::Numero)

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
