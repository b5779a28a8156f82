#include "collection/writers/layouts_cnab240.h"

namespace kapro {

namespace {

using T = TipoCampo;

constexpr CampoLayout kHeaderArquivo[] = {
    {"BANCO", 1, 3, T::N},
    {"LOTE", 4, 4, T::N, "0000"},
    {"TIPO_REGISTRO", 8, 1, T::N, "0"},
    {"BRANCOS_1", 9, 9, T::A},
    {"TIPO_INSCRICAO", 18, 1, T::N},
    {"INSCRICAO", 19, 14, T::N},
    {"CONVENIO", 33, 20, T::C},
    {"CONTA", 53, 20, T::C},
    {"NOME_EMPRESA", 73, 30, T::A},
    {"NOME_BANCO", 103, 30, T::A},
    {"BRANCOS_2", 133, 10, T::A},
    {"CODIGO_REMESSA", 143, 1, T::N, "1"},
    {"DATA_HORA_GERACAO", 144, 14, T::N},
    {"NUMERO_REMESSA", 158, 6, T::N},
    {"VERSAO_LAYOUT", 164, 3, T::N},
    {"DENSIDADE", 167, 5, T::N},
    {"RESERVADO", 172, 69, T::C},
};

constexpr CampoLayout kHeaderLote[] = {
    {"BANCO", 1, 3, T::N},
    {"LOTE", 4, 4, T::N},
    {"TIPO_REGISTRO", 8, 1, T::N, "1"},
    {"OPERACAO", 9, 1, T::A, "R"},
    {"SERVICO", 10, 2, T::N, "01"},
    {"USO_BANCO", 12, 2, T::C},
    {"VERSAO_LAYOUT_LOTE", 14, 3, T::N},
    {"BRANCO", 17, 1, T::A},
    {"TIPO_INSCRICAO", 18, 1, T::N},
    {"INSCRICAO", 19, 15, T::N},
    {"CONVENIO", 34, 20, T::C},
    {"CONTA", 54, 20, T::C},
    {"NOME_EMPRESA", 74, 30, T::A},
    {"MENSAGEM_1", 104, 40, T::A},
    {"MENSAGEM_2", 144, 40, T::A},
    {"NUMERO_REMESSA", 184, 8, T::N},
    {"DATA_GRAVACAO", 192, 8, T::N},
    {"DATA_CREDITO", 200, 8, T::N},
    {"BRANCOS", 208, 33, T::A},
};

// Positions 1-17 of every detail segment.
#define KAPRO_INICIO_SEGMENTO(letra)                                                              \
  {"BANCO", 1, 3, T::N}, {"LOTE", 4, 4, T::N}, {"TIPO_REGISTRO", 8, 1, T::N, "3"},                \
      {"NUMERO_REGISTRO", 9, 5, T::N}, {"SEGMENTO", 14, 1, T::A, letra}, {"BRANCO", 15, 1, T::A}, \
  {                                                                                               \
    "MOVIMENTO", 16, 2, T::N                                                                      \
  }

constexpr CampoLayout kSegmentoP[] = {
    KAPRO_INICIO_SEGMENTO("P"),
    {"CONTA", 18, 20, T::C},
    {"NOSSO_NUMERO", 38, 20, T::C},
    {"CARTEIRA", 58, 1, T::N},
    {"CADASTRAMENTO", 59, 1, T::N, "0"},
    {"TIPO_DOCUMENTO", 60, 1, T::A},
    {"EMISSAO_BOLETO", 61, 1, T::N},
    {"DISTRIBUICAO_BOLETO", 62, 1, T::N},
    {"NUMERO_DOCUMENTO", 63, 15, T::C},
    {"VENCIMENTO", 78, 8, T::N},
    {"VALOR", 86, 15, T::N},
    {"AGENCIA_COBRADORA", 101, 5, T::N, "00000"},
    {"DV_AGENCIA_COBRADORA", 106, 1, T::A},
    {"ESPECIE", 107, 2, T::N, "02"},
    {"ACEITE", 109, 1, T::A},
    {"DATA_EMISSAO", 110, 8, T::N},
    {"CODIGO_JUROS", 118, 1, T::N},
    {"DATA_JUROS", 119, 8, T::N},
    {"JUROS", 127, 15, T::N},
    {"CODIGO_DESCONTO", 142, 1, T::N},
    {"DATA_DESCONTO", 143, 8, T::N},
    {"DESCONTO", 151, 15, T::N},
    {"IOF", 166, 15, T::N},
    {"ABATIMENTO", 181, 15, T::N},
    {"USO_EMPRESA", 196, 25, T::C},
    {"CODIGO_PROTESTO", 221, 1, T::N},
    {"PRAZO_PROTESTO", 222, 2, T::N},
    {"CODIGO_BAIXA", 224, 1, T::N, "0"},
    {"PRAZO_BAIXA", 225, 3, T::A},
    {"MOEDA", 228, 2, T::N},
    {"CONTRATO", 230, 10, T::N},
    {"USO_LIVRE", 240, 1, T::C},
};

constexpr CampoLayout kSegmentoQ[] = {
    KAPRO_INICIO_SEGMENTO("Q"),
    {"TIPO_INSCRICAO", 18, 1, T::N},
    {"INSCRICAO", 19, 15, T::N},
    {"NOME", 34, 40, T::A},
    {"ENDERECO", 74, 40, T::A},
    {"BAIRRO", 114, 15, T::A},
    {"CEP", 129, 8, T::N},
    {"CIDADE", 137, 15, T::A},
    {"UF", 152, 2, T::A},
    {"TIPO_INSCRICAO_AVALISTA", 154, 1, T::C},
    {"INSCRICAO_AVALISTA", 155, 15, T::C},
    {"NOME_AVALISTA", 170, 40, T::A},
    {"BANCO_CORRESPONDENTE", 210, 3, T::N},
    {"NOSSO_NUMERO_CORRESPONDENTE", 213, 20, T::C},
    {"BRANCOS", 233, 8, T::A},
};

constexpr CampoLayout kSegmentoR[] = {
    KAPRO_INICIO_SEGMENTO("R"),
    {"CODIGO_DESCONTO_2", 18, 1, T::N, "0"},
    {"DATA_DESCONTO_2", 19, 8, T::N},
    {"DESCONTO_2", 27, 15, T::N},
    {"CODIGO_DESCONTO_3", 42, 1, T::N, "0"},
    {"DATA_DESCONTO_3", 43, 8, T::N},
    {"DESCONTO_3", 51, 15, T::N},
    {"CODIGO_MULTA", 66, 1, T::N},
    {"DATA_MULTA", 67, 8, T::N},
    {"MULTA", 75, 15, T::N},
    {"INFORMACAO_PAGADOR", 90, 10, T::A},
    {"MENSAGEM_3", 100, 40, T::A},
    {"MENSAGEM_4", 140, 40, T::A},
    {"BRANCOS_1", 180, 20, T::A},
    {"OCORRENCIA_PAGADOR", 200, 8, T::N},
    {"BANCO_DEBITO", 208, 3, T::N},
    {"AGENCIA_DEBITO", 211, 5, T::N},
    {"DV_AGENCIA_DEBITO", 216, 1, T::A},
    {"CONTA_DEBITO", 217, 12, T::N},
    {"DV_CONTA_DEBITO", 229, 2, T::A},
    {"AVISO_DEBITO", 231, 1, T::N, "0"},
    {"BRANCOS_2", 232, 9, T::A},
};

#undef KAPRO_INICIO_SEGMENTO

constexpr CampoLayout kTrailerLote[] = {
    {"BANCO", 1, 3, T::N},
    {"LOTE", 4, 4, T::N},
    {"TIPO_REGISTRO", 8, 1, T::N, "5"},
    {"BRANCOS_1", 9, 9, T::A},
    {"QTDE_REGISTROS_LOTE", 18, 6, T::N},
    {"QTDE_SIMPLES", 24, 6, T::N},
    {"VALOR_SIMPLES", 30, 17, T::N},
    {"QTDE_VINCULADA", 47, 6, T::N},
    {"VALOR_VINCULADA", 53, 17, T::N},
    {"QTDE_CAUCIONADA", 70, 6, T::N},
    {"VALOR_CAUCIONADA", 76, 17, T::N},
    {"QTDE_DESCONTADA", 93, 6, T::N},
    {"VALOR_DESCONTADA", 99, 17, T::N},
    {"AVISO", 116, 8, T::A},
    {"BRANCOS_2", 124, 117, T::A},
};

constexpr CampoLayout kTrailerLoteBrasil[] = {
    {"BANCO", 1, 3, T::N},
    {"LOTE", 4, 4, T::N},
    {"TIPO_REGISTRO", 8, 1, T::N, "5"},
    {"BRANCOS_1", 9, 9, T::A},
    {"QTDE_REGISTROS_LOTE", 18, 6, T::N},
    {"BRANCOS_2", 24, 217, T::A},
};

constexpr CampoLayout kTrailerArquivo[] = {
    {"BANCO", 1, 3, T::N},
    {"LOTE", 4, 4, T::N, "9999"},
    {"TIPO_REGISTRO", 8, 1, T::N, "9"},
    {"BRANCOS_1", 9, 9, T::A},
    {"QTDE_LOTES", 18, 6, T::N},
    {"QTDE_REGISTROS", 24, 6, T::N},
    {"QTDE_CONTAS", 30, 6, T::N, "000000"},
    {"BRANCOS_2", 36, 205, T::A},
};

}  // namespace

const LayoutRegistro kHeaderArquivo240{"HEADER_ARQUIVO", 240, kHeaderArquivo};
const LayoutRegistro kHeaderLote240{"HEADER_LOTE", 240, kHeaderLote};
const LayoutRegistro kSegmentoP240{"SEGMENTO_P", 240, kSegmentoP};
const LayoutRegistro kSegmentoQ240{"SEGMENTO_Q", 240, kSegmentoQ};
const LayoutRegistro kSegmentoR240{"SEGMENTO_R", 240, kSegmentoR};
const LayoutRegistro kTrailerLote240{"TRAILER_LOTE", 240, kTrailerLote};
const LayoutRegistro kTrailerLote240Brasil{"TRAILER_LOTE_001", 240, kTrailerLoteBrasil};
const LayoutRegistro kTrailerArquivo240{"TRAILER_ARQUIVO", 240, kTrailerArquivo};

std::span<const LayoutRegistro* const> LayoutsRemessaCnab240() {
  static const LayoutRegistro* const kTodos[] = {
      &kHeaderArquivo240, &kHeaderLote240,  &kSegmentoP240,         &kSegmentoQ240,
      &kSegmentoR240,     &kTrailerLote240, &kTrailerLote240Brasil, &kTrailerArquivo240};
  return kTodos;
}

}  // namespace kapro
