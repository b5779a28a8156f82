/*
 * Describes, position by position, the eight records of a 240-position collection remittance, as
 * data rather than code. Each constexpr array lists a record's fields as name, first position
 * counted from 1, width, kind and, for a constant, its text. The LayoutFixo objects at the end
 * pair each array with a record name and the width of 240, and LayoutsRemessaCnab240 hands them
 * out together. In every array a field starts right after the one before it and the last ends at
 * 240, so widening one field means moving those that follow.
 */
#include "collection/writers/layouts_cnab240.h"

namespace kapro {

namespace {

using T = TipoCampo;

// Lot "0000" and record type "0" mark the opening record of the file. INSCRICAO takes 14 positions
// here but 15 in the lot header, so from CONVENIO on the two headers are one position apart (33
// here, 34 there) and can't share field entries.
constexpr CampoFixo kHeaderArquivo[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE", 4, 4, T::Constante, "0000"),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "0"),
    Campo("BRANCOS_1", 9, 9, T::Brancos),
    Campo("TIPO_INSCRICAO", 18, 1, T::Numero),
    Campo("INSCRICAO", 19, 14, T::Numero),
    Campo("CONVENIO", 33, 20, T::Codigo),
    Campo("CONTA", 53, 20, T::Codigo),
    Campo("NOME_EMPRESA", 73, 30, T::Texto),
    Campo("NOME_BANCO", 103, 30, T::Texto),
    Campo("BRANCOS_2", 133, 10, T::Brancos),
    Campo("CODIGO_REMESSA", 143, 1, T::Constante, "1"),
    Campo("DATA_HORA_GERACAO", 144, 14, T::Numero),
    Campo("NUMERO_REMESSA", 158, 6, T::Numero),
    Campo("VERSAO_LAYOUT", 164, 3, T::Numero),
    Campo("DENSIDADE", 167, 5, T::Numero),
    Campo("RESERVADO", 172, 69, T::Codigo),
};

// Opens a lot; LOTE is a value here because lots are numbered, while the file's own header and
// trailer carry fixed lot numbers. The two message areas go blank and the credit date as zeros, so
// a writer supplies nothing for them.
constexpr CampoFixo kHeaderLote[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE", 4, 4, T::Numero),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "1"),
    Campo("OPERACAO", 9, 1, T::Constante, "R"),
    Campo("SERVICO", 10, 2, T::Constante, "01"),
    Campo("USO_BANCO", 12, 2, T::Codigo),
    Campo("VERSAO_LAYOUT_LOTE", 14, 3, T::Numero),
    Campo("BRANCO", 17, 1, T::Brancos),
    Campo("TIPO_INSCRICAO", 18, 1, T::Numero),
    Campo("INSCRICAO", 19, 15, T::Numero),
    Campo("CONVENIO", 34, 20, T::Codigo),
    Campo("CONTA", 54, 20, T::Codigo),
    Campo("NOME_EMPRESA", 74, 30, T::Texto),
    Campo("MENSAGEM_1", 104, 40, T::Brancos),
    Campo("MENSAGEM_2", 144, 40, T::Brancos),
    Campo("NUMERO_REMESSA", 184, 8, T::Numero),
    Campo("DATA_GRAVACAO", 192, 8, T::Numero),
    Campo("DATA_CREDITO", 200, 8, T::Zeros),
    Campo("BRANCOS", 208, 33, T::Brancos),
};

// Positions 1-17 of every detail segment.
#define KAPRO_INICIO_SEGMENTO(letra)                                                              \
  Campo("BANCO", 1, 3, T::Numero), Campo("LOTE", 4, 4, T::Numero),                                \
      Campo("TIPO_REGISTRO", 8, 1, T::Constante, "3"), Campo("NUMERO_REGISTRO", 9, 5, T::Numero), \
      Campo("SEGMENTO", 14, 1, T::Constante, letra), Campo("BRANCO", 15, 1, T::Brancos),          \
      Campo("MOVIMENTO", 16, 2, T::Numero)

// The shared start covers positions 1 to 17, so the segment's own fields must begin at 18. CONTA
// is a single field of 20: the writer has to compose its parts before filling it. ESPECIE is the
// constant "02", whatever species the title has.
constexpr CampoFixo kSegmentoP[] = {
    KAPRO_INICIO_SEGMENTO("P"),
    Campo("CONTA", 18, 20, T::Codigo),
    Campo("NOSSO_NUMERO", 38, 20, T::Codigo),
    Campo("CARTEIRA", 58, 1, T::Numero),
    Campo("CADASTRAMENTO", 59, 1, T::Constante, "0"),
    Campo("TIPO_DOCUMENTO", 60, 1, T::Brancos),
    Campo("EMISSAO_BOLETO", 61, 1, T::Numero),
    Campo("DISTRIBUICAO_BOLETO", 62, 1, T::Numero),
    Campo("NUMERO_DOCUMENTO", 63, 15, T::Codigo),
    Campo("VENCIMENTO", 78, 8, T::Numero),
    Campo("VALOR", 86, 15, T::Numero),
    Campo("AGENCIA_COBRADORA", 101, 5, T::Constante, "00000"),
    Campo("DV_AGENCIA_COBRADORA", 106, 1, T::Brancos),
    Campo("ESPECIE", 107, 2, T::Constante, "02"),
    Campo("ACEITE", 109, 1, T::Texto),
    Campo("DATA_EMISSAO", 110, 8, T::Numero),
    Campo("CODIGO_JUROS", 118, 1, T::Numero),
    Campo("DATA_JUROS", 119, 8, T::Numero),
    Campo("JUROS", 127, 15, T::Numero),
    Campo("CODIGO_DESCONTO", 142, 1, T::Numero),
    Campo("DATA_DESCONTO", 143, 8, T::Numero),
    Campo("DESCONTO", 151, 15, T::Numero),
    Campo("IOF", 166, 15, T::Zeros),
    Campo("ABATIMENTO", 181, 15, T::Numero),
    Campo("USO_EMPRESA", 196, 25, T::Codigo),
    Campo("CODIGO_PROTESTO", 221, 1, T::Numero),
    Campo("PRAZO_PROTESTO", 222, 2, T::Numero),
    Campo("CODIGO_BAIXA", 224, 1, T::Constante, "0"),
    Campo("PRAZO_BAIXA", 225, 3, T::Brancos),
    Campo("MOEDA", 228, 2, T::Numero),
    Campo("CONTRATO", 230, 10, T::Zeros),
    Campo("USO_LIVRE", 240, 1, T::Codigo),
};

// The payer (18 to 153) and then the guarantor (154 to 209). The guarantor's kind and tax number
// are of kind Codigo, while the payer's are Numero, so the two pairs are not filled alike.
constexpr CampoFixo kSegmentoQ[] = {
    KAPRO_INICIO_SEGMENTO("Q"),
    Campo("TIPO_INSCRICAO", 18, 1, T::Numero),
    Campo("INSCRICAO", 19, 15, T::Numero),
    Campo("NOME", 34, 40, T::Texto),
    Campo("ENDERECO", 74, 40, T::Texto),
    Campo("BAIRRO", 114, 15, T::Texto),
    Campo("CEP", 129, 8, T::Numero),
    Campo("CIDADE", 137, 15, T::Texto),
    Campo("UF", 152, 2, T::Texto),
    Campo("TIPO_INSCRICAO_AVALISTA", 154, 1, T::Codigo),
    Campo("INSCRICAO_AVALISTA", 155, 15, T::Codigo),
    Campo("NOME_AVALISTA", 170, 40, T::Texto),
    Campo("BANCO_CORRESPONDENTE", 210, 3, T::Numero),
    Campo("NOSSO_NUMERO_CORRESPONDENTE", 213, 20, T::Codigo),
    Campo("BRANCOS", 233, 8, T::Brancos),
};

// After the shared start only the fine, at 66 to 89, takes values from the title. The second and
// third discounts, the messages and the debit account are fixed as zeros or blanks.
constexpr CampoFixo kSegmentoR[] = {
    KAPRO_INICIO_SEGMENTO("R"),
    Campo("CODIGO_DESCONTO_2", 18, 1, T::Constante, "0"),
    Campo("DATA_DESCONTO_2", 19, 8, T::Zeros),
    Campo("DESCONTO_2", 27, 15, T::Zeros),
    Campo("CODIGO_DESCONTO_3", 42, 1, T::Constante, "0"),
    Campo("DATA_DESCONTO_3", 43, 8, T::Zeros),
    Campo("DESCONTO_3", 51, 15, T::Zeros),
    Campo("CODIGO_MULTA", 66, 1, T::Numero),
    Campo("DATA_MULTA", 67, 8, T::Numero),
    Campo("MULTA", 75, 15, T::Numero),
    Campo("INFORMACAO_PAGADOR", 90, 10, T::Brancos),
    Campo("MENSAGEM_3", 100, 40, T::Brancos),
    Campo("MENSAGEM_4", 140, 40, T::Brancos),
    Campo("BRANCOS_1", 180, 20, T::Brancos),
    Campo("OCORRENCIA_PAGADOR", 200, 8, T::Zeros),
    Campo("BANCO_DEBITO", 208, 3, T::Zeros),
    Campo("AGENCIA_DEBITO", 211, 5, T::Zeros),
    Campo("DV_AGENCIA_DEBITO", 216, 1, T::Brancos),
    Campo("CONTA_DEBITO", 217, 12, T::Zeros),
    Campo("DV_CONTA_DEBITO", 229, 2, T::Brancos),
    Campo("AVISO_DEBITO", 231, 1, T::Constante, "0"),
    Campo("BRANCOS_2", 232, 9, T::Brancos),
};

#undef KAPRO_INICIO_SEGMENTO

// From 24 to 115 come four pairs of a count in 6 positions and an amount in 17, one pair for each
// kind of collection: 4 x 23 = 92 positions, which puts AVISO at 116.
constexpr CampoFixo kTrailerLote[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE", 4, 4, T::Numero),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "5"),
    Campo("BRANCOS_1", 9, 9, T::Brancos),
    Campo("QTDE_REGISTROS_LOTE", 18, 6, T::Numero),
    Campo("QTDE_SIMPLES", 24, 6, T::Numero),
    Campo("VALOR_SIMPLES", 30, 17, T::Numero),
    Campo("QTDE_VINCULADA", 47, 6, T::Numero),
    Campo("VALOR_VINCULADA", 53, 17, T::Numero),
    Campo("QTDE_CAUCIONADA", 70, 6, T::Numero),
    Campo("VALOR_CAUCIONADA", 76, 17, T::Numero),
    Campo("QTDE_DESCONTADA", 93, 6, T::Numero),
    Campo("VALOR_DESCONTADA", 99, 17, T::Numero),
    Campo("AVISO", 116, 8, T::Brancos),
    Campo("BRANCOS_2", 124, 117, T::Brancos),
};

// Equal to kTrailerLote up to position 23; one blank field of 217 then reaches 240 in place of the
// totals.
constexpr CampoFixo kTrailerLoteBrasil[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE", 4, 4, T::Numero),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "5"),
    Campo("BRANCOS_1", 9, 9, T::Brancos),
    Campo("QTDE_REGISTROS_LOTE", 18, 6, T::Numero),
    Campo("BRANCOS_2", 24, 217, T::Brancos),
};

// Lot "9999" and type "9" close the file. Lots and records are counted by the writer, while the
// count of accounts is a constant of zeros.
constexpr CampoFixo kTrailerArquivo[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE", 4, 4, T::Constante, "9999"),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "9"),
    Campo("BRANCOS_1", 9, 9, T::Brancos),
    Campo("QTDE_LOTES", 18, 6, T::Numero),
    Campo("QTDE_REGISTROS", 24, 6, T::Numero),
    Campo("QTDE_CONTAS", 30, 6, T::Constante, "000000"),
    Campo("BRANCOS_2", 36, 205, T::Brancos),
};

}  // namespace

// These const objects are visible to other files only because the included header declares them
// extern; without that declaration a const at namespace scope stays private to its file.
const LayoutFixo kHeaderArquivo240{"HEADER_ARQUIVO", 240, kHeaderArquivo};
const LayoutFixo kHeaderLote240{"HEADER_LOTE", 240, kHeaderLote};
const LayoutFixo kSegmentoP240{"SEGMENTO_P", 240, kSegmentoP};
const LayoutFixo kSegmentoQ240{"SEGMENTO_Q", 240, kSegmentoQ};
const LayoutFixo kSegmentoR240{"SEGMENTO_R", 240, kSegmentoR};
const LayoutFixo kTrailerLote240{"TRAILER_LOTE", 240, kTrailerLote};
const LayoutFixo kTrailerLote240Brasil{"TRAILER_LOTE_001", 240, kTrailerLoteBrasil};
const LayoutFixo kTrailerArquivo240{"TRAILER_ARQUIVO", 240, kTrailerArquivo};

std::span<const LayoutFixo* const> LayoutsRemessaCnab240() {
  // The returned span only points at this array, so the array has to be static: a local one would
  // be gone when the function returns.
  static const LayoutFixo* const kTodos[] = {
      &kHeaderArquivo240, &kHeaderLote240,  &kSegmentoP240,         &kSegmentoQ240,
      &kSegmentoR240,     &kTrailerLote240, &kTrailerLote240Brasil, &kTrailerArquivo240};
  return kTodos;
}

}  // namespace kapro
