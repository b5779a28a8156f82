/*
 * Adapts the shared CNAB 240 payment generator to Itau, whose positions differ from the shared
 * tables in nearly every record. Registros names the detail records of a modality, Layout picks
 * the table for each of them, Valores decides which amount an item carries, and Completa fills the
 * fields particular to the bank. Tributo, Conta and Boleto group the modalities for all of these,
 * so they have to stay in step. The sole state is a pair of batch totals for taxes, which a header
 * resets, the N segments build up and the batch trailer prints.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoItau.h"

#include <cstdint>

#include "bankfiles/texto_remessa.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/pagamento240.h"
#include "payments/remittance/verificacoes_pagamento.h"

namespace kapro {

namespace {

using T = TipoCampo;
using R = Registro240;

// Positions 18-102 of the file and batch headers.
#define KAPRO_EMPRESA_ITAU                                                               \
  Campo("TIPO_INSCRICAO", 18, 1, T::Numero), Campo("INSCRICAO", 19, 14, T::Numero),      \
      Campo("BRANCOS_CONVENIO", 33, 20, T::Brancos), Campo("AGENCIA", 53, 5, T::Numero), \
      Campo("BRANCO_AGENCIA", 58, 1, T::Brancos), Campo("CONTA", 59, 12, T::Numero),     \
      Campo("BRANCO_CONTA", 71, 1, T::Brancos), Campo("DV_CONTA", 72, 1, T::Codigo),     \
      Campo("NOME_EMPRESA", 73, 30, T::Texto)
// Positions 1-17 of every detail.
#define KAPRO_DETALHE_ITAU(letra) \
  KAPRO_SEGMENTO_PAGAMENTO(letra), Campo("MOVIMENTO", 15, 3, T::Constante, "000")

// The layout version sits before the company block, at 15, so that the macro can start at 18. Its
// last field ends at 102, which puts NOME_BANCO at 103.
constexpr CampoFixo kHeaderArquivo[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE_ARQUIVO", 4, 4, T::Constante, "0000"),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "0"),
    Campo("BRANCOS_1", 9, 6, T::Brancos),
    Campo("VERSAO_LAYOUT", 15, 3, T::Constante, "080"),
    KAPRO_EMPRESA_ITAU,
    Campo("NOME_BANCO", 103, 30, T::Texto),
    Campo("BRANCOS_2", 133, 10, T::Brancos),
    Campo("CODIGO_REMESSA", 143, 1, T::Constante, "1"),
    Campo("DATA_GERACAO", 144, 8, T::Numero),
    Campo("HORA_GERACAO", 152, 6, T::Numero),
    Campo("ZEROS", 158, 14, T::Zeros),
    Campo("BRANCOS_3", 172, 69, T::Brancos),
};

// Shares positions 18 to 102 with the file header through the macro, so a change there moves both
// records. No separate receipt flag follows UF; blanks fill the rest from 223.
constexpr CampoFixo kHeaderLote[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE", 4, 4, T::Numero),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "1"),
    Campo("OPERACAO", 9, 1, T::Constante, "C"),
    Campo("TIPO_SERVICO", 10, 2, T::Numero),
    Campo("FORMA_LANCAMENTO", 12, 2, T::Numero),
    Campo("VERSAO_LAYOUT_LOTE", 14, 3, T::Constante, "040"),
    Campo("BRANCO", 17, 1, T::Brancos),
    KAPRO_EMPRESA_ITAU,
    Campo("MENSAGEM", 103, 40, T::Brancos),
    Campo("ENDERECO", 143, 30, T::Texto),
    Campo("NUMERO", 173, 5, T::Zeros),
    Campo("COMPLEMENTO", 178, 15, T::Brancos),
    Campo("CIDADE", 193, 20, T::Texto),
    Campo("CEP", 213, 5, T::Numero),
    Campo("COMPLEMENTO_CEP", 218, 3, T::Numero),
    Campo("UF", 221, 2, T::Texto),
    Campo("BRANCOS", 223, 18, T::Brancos),
};

// Clearing house, bank, agency, account and digit are a single field of 26 positions, 18 to 43,
// because their inner layout varies with the payee's bank. ContaFavorecido builds it and must
// deliver exactly that width.
constexpr CampoFixo kA[] = {
    KAPRO_DETALHE_ITAU("A"),
    Campo("CONTA_FAVORECIDO", 18, 26, T::Codigo),
    Campo("NOME_FAVORECIDO", 44, 30, T::Texto),
    Campo("SEU_NUMERO", 74, 20, T::Codigo),
    Campo("DATA_PAGAMENTO", 94, 8, T::Numero),
    Campo("MOEDA", 102, 3, T::Constante, "009"),
    Campo("ISPB", 105, 8, T::Numero),
    Campo("TIPO_TRANSFERENCIA", 113, 2, T::Numero),
    Campo("ZEROS_1", 115, 5, T::Zeros),
    Campo("VALOR_PAGAMENTO", 120, 15, T::Numero),
    Campo("NOSSO_NUMERO", 135, 20, T::Brancos),
    Campo("DATA_REAL", 155, 8, T::Zeros),
    Campo("VALOR_REAL", 163, 15, T::Zeros),
    Campo("FINALIDADE", 178, 20, T::Brancos),
    Campo("NUMERO_DOCUMENTO", 198, 6, T::Zeros),
    Campo("INSCRICAO_FAVORECIDO", 204, 14, T::Numero),
    Campo("BRANCOS", 218, 12, T::Brancos),
    Campo("AVISO", 230, 1, T::Constante, "0"),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// Positions 33-127 of segment B: the payee's address.
#define KAPRO_ENDERECO_ITAU                                                               \
  Campo("LOGRADOURO", 33, 30, T::Texto), Campo("NUMERO_COMPLEMENTO", 63, 20, T::Brancos), \
      Campo("BAIRRO", 83, 15, T::Texto), Campo("CIDADE", 98, 20, T::Texto),               \
      Campo("CEP_COMPLETO", 118, 8, T::Numero), Campo("UF", 126, 2, T::Texto)

// EMAIL has two uses: Completa writes the payee's e-mail there, or the PIX key when the modality
// is 45. TIPO_CHAVE is filled in the latter case only.
constexpr CampoFixo kB[] = {
    KAPRO_SEGMENTO_PAGAMENTO("B"),
    Campo("TIPO_CHAVE", 15, 3, T::Codigo),
    Campo("TIPO_INSCRICAO", 18, 1, T::Numero),
    Campo("INSCRICAO", 19, 14, T::Numero),
    KAPRO_ENDERECO_ITAU,
    Campo("EMAIL", 128, 100, T::Texto),
    Campo("BRANCOS", 228, 13, T::Brancos),
};

// Used for the taxes other than modality 22. The payee's identification stays blank, and nothing
// but blanks follows the address, which ends at 127.
constexpr CampoFixo kBTributo[] = {
    KAPRO_SEGMENTO_PAGAMENTO("B"),
    Campo("BRANCOS_1", 15, 18, T::Brancos),
    KAPRO_ENDERECO_ITAU,
    Campo("BRANCOS_2", 128, 113, T::Brancos),
};

// Extends the tax version for modality 22 with phone, additions and fees: 128 + 11 = 139, 139 + 14
// = 153, 153 + 14 = 167, and blanks to 240.
constexpr CampoFixo kBGare[] = {
    KAPRO_SEGMENTO_PAGAMENTO("B"),
    Campo("BRANCOS_1", 15, 18, T::Brancos),
    KAPRO_ENDERECO_ITAU,
    Campo("FONE", 128, 11, T::Texto),
    Campo("ACRESCIMOS", 139, 14, T::Numero),
    Campo("HONORARIO", 153, 14, T::Numero),
    Campo("BRANCOS_2", 167, 74, T::Brancos),
};

// Interest and fine share the field MORA_MULTA. The bar code is a Codigo field since its free part
// may be padded with blanks.
constexpr CampoFixo kJ[] = {
    KAPRO_DETALHE_ITAU("J"),
    Campo("CODIGO_BARRAS_PARTES", 18, 44, T::Codigo),
    Campo("NOME_CEDENTE", 62, 30, T::Texto),
    Campo("VENCIMENTO", 92, 8, T::Numero),
    Campo("VALOR_TITULO", 100, 15, T::Numero),
    Campo("DESCONTO", 115, 15, T::Numero),
    Campo("MORA_MULTA", 130, 15, T::Numero),
    Campo("DATA_PAGAMENTO", 145, 8, T::Numero),
    Campo("VALOR_PAGAMENTO", 153, 15, T::Numero),
    Campo("QUANTIDADE_MOEDA", 168, 15, T::Zeros),
    Campo("SEU_NUMERO", 183, 20, T::Texto),
    Campo("BRANCOS", 203, 38, T::Brancos),
};

// Positions 1-131 of segment J-52.
#define KAPRO_J52_ITAU                                                                        \
  KAPRO_DETALHE_ITAU("J"), Campo("IDENTIFICADOR", 18, 2, T::Constante, "52"),                 \
      Campo("TIPO_INSCRICAO_PAGADOR", 20, 1, T::Numero),                                      \
      Campo("INSCRICAO_PAGADOR", 21, 15, T::Numero), Campo("NOME_PAGADOR", 36, 40, T::Texto), \
      Campo("TIPO_INSCRICAO_BENEFICIARIO", 76, 1, T::Numero),                                 \
      Campo("INSCRICAO_BENEFICIARIO", 77, 15, T::Numero),                                     \
      Campo("NOME_BENEFICIARIO", 92, 40, T::Texto)

// Adds a third party after the payer and the beneficiary of the common block, which ends at 131.
constexpr CampoFixo kJ52[] = {
    KAPRO_J52_ITAU,
    Campo("TIPO_INSCRICAO_SACADOR", 132, 1, T::Numero),
    Campo("INSCRICAO_SACADOR", 133, 15, T::Numero),
    Campo("NOME_SACADOR", 148, 40, T::Texto),
    Campo("BRANCOS", 188, 53, T::Brancos),
};

// For modality 47 the QR code and the key take the place of the third party: 132 + 77 = 209 and
// 209 + 32 = 241, so the record is full to its last position.
constexpr CampoFixo kJ52Pix[] = {
    KAPRO_J52_ITAU,
    Campo("PIX_QRCODE", 132, 77, T::Texto),
    Campo("CHAVE_PIX", 209, 32, T::Codigo),
};

// Holds the typed line of 48 digits, not the bar code of 44. The amount appears twice, and
// Completa sets the second, VALOR_PAGO, from the item value.
constexpr CampoFixo kO[] = {
    KAPRO_DETALHE_ITAU("O"),
    Campo("LINHA_DIGITAVEL", 18, 48, T::Codigo),
    Campo("NOME_CONTRIBUINTE", 66, 30, T::Texto),
    Campo("VENCIMENTO", 96, 8, T::Numero),
    Campo("MOEDA", 104, 3, T::Constante, "REA"),
    Campo("VALOR_PAGAMENTO", 107, 15, T::Numero),
    Campo("VALOR_PAGO", 122, 15, T::Numero),
    Campo("DATA_PAGAMENTO", 137, 8, T::Numero),
    Campo("VALOR_EFETIVO", 145, 15, T::Zeros),
    Campo("BRANCOS_1", 160, 15, T::Brancos),
    Campo("SEU_NUMERO", 175, 20, T::Codigo),
    Campo("BRANCOS_2", 195, 46, T::Brancos),
};

// Positions 166-240 of segment N.
#define KAPRO_N_ITAU_FIM                                                                  \
  Campo("NOME_CONTRIBUINTE", 166, 30, T::Texto), Campo("SEU_NUMERO", 196, 20, T::Codigo), \
      Campo("BRANCOS_FIM", 216, 25, T::Brancos)
// Positions 20-38 of the DARF, DARF Simples and GARE blocks.
#define KAPRO_CONTRIBUINTE_ITAU                                                    \
  Campo("RECEITA", 20, 4, T::Texto), Campo("TIPO_CONTRIBUINTE", 24, 1, T::Numero), \
      Campo("ID_CONTRIBUINTE", 25, 14, T::Numero)

// The tax-specific part of every N table must end at 165, because the closing macro starts at 166.
// Here 108 + 58 = 166.
constexpr CampoFixo kNGps[] = {
    KAPRO_DETALHE_ITAU("N"),
    Campo("IDENTIFICADOR", 18, 2, T::Constante, "01"),
    Campo("CODIGO_INSS", 20, 4, T::Numero),
    Campo("EXERCICIO", 24, 6, T::Numero),
    Campo("ID_CONTRIBUINTE", 30, 14, T::Numero),
    Campo("VALOR_BRUTO", 44, 14, T::Numero),
    Campo("ACRESCIMOS", 58, 14, T::Numero),
    Campo("ATUALIZACAO", 72, 14, T::Zeros),
    Campo("VALOR_PRINCIPAL", 86, 14, T::Numero),
    Campo("DATA_PAGAMENTO", 100, 8, T::Numero),
    Campo("BRANCOS", 108, 58, T::Brancos),
    KAPRO_N_ITAU_FIM,
};

// The fine position is constant zeros under a name of its own, and ACRESCIMOS is the only field
// for additions; the DARF Simples table below has separate fields for fine and interest.
constexpr CampoFixo kNDarf[] = {
    KAPRO_DETALHE_ITAU("N"),
    Campo("IDENTIFICADOR", 18, 2, T::Constante, "02"),
    KAPRO_CONTRIBUINTE_ITAU,
    Campo("EXERCICIO", 39, 8, T::Numero),
    Campo("REFERENCIA", 47, 17, T::Numero),
    Campo("VALOR_BRUTO", 64, 14, T::Numero),
    Campo("MULTA_ZERO", 78, 14, T::Zeros),
    Campo("ACRESCIMOS", 92, 14, T::Numero),
    Campo("VALOR_PRINCIPAL", 106, 14, T::Numero),
    Campo("VENCIMENTO", 120, 8, T::Numero),
    Campo("DATA_PAGAMENTO", 128, 8, T::Numero),
    Campo("BRANCOS", 136, 30, T::Brancos),
    KAPRO_N_ITAU_FIM,
};

// Follows the DARF table from 64 on, but gross revenue and percentage take the place of the
// reference number: 47 + 9 = 56, 56 + 4 = 60, 60 + 4 = 64.
constexpr CampoFixo kNDarfSimples[] = {
    KAPRO_DETALHE_ITAU("N"),
    Campo("IDENTIFICADOR", 18, 2, T::Constante, "03"),
    KAPRO_CONTRIBUINTE_ITAU,
    Campo("EXERCICIO", 39, 8, T::Numero),
    Campo("RECEITA_BRUTA", 47, 9, T::Numero),
    Campo("PERCENTUAL", 56, 4, T::Numero),
    Campo("BRANCOS_1", 60, 4, T::Brancos),
    Campo("VALOR_BRUTO", 64, 14, T::Numero),
    Campo("MULTA", 78, 14, T::Numero),
    Campo("MORA", 92, 14, T::Numero),
    Campo("VALOR_PRINCIPAL", 106, 14, T::Numero),
    Campo("VENCIMENTO", 120, 8, T::Numero),
    Campo("DATA_PAGAMENTO", 128, 8, T::Numero),
    Campo("BRANCOS", 136, 30, T::Brancos),
    KAPRO_N_ITAU_FIM,
};

// Interest comes before the fine here, the reverse of the DARF Simples table, so the fields cannot
// be copied from one table to the other by position.
constexpr CampoFixo kNGare[] = {
    KAPRO_DETALHE_ITAU("N"),
    Campo("IDENTIFICADOR", 18, 2, T::Constante, "05"),
    KAPRO_CONTRIBUINTE_ITAU,
    Campo("INSCRICAO_ESTADUAL", 39, 12, T::Numero),
    Campo("DIVIDA_ATIVA", 51, 13, T::Numero),
    Campo("EXERCICIO", 64, 6, T::Numero),
    Campo("PARCELA", 70, 13, T::Numero),
    Campo("VALOR_BRUTO", 83, 14, T::Numero),
    Campo("MORA", 97, 14, T::Numero),
    Campo("MULTA", 111, 14, T::Numero),
    Campo("VALOR_PRINCIPAL", 125, 14, T::Numero),
    Campo("VENCIMENTO", 139, 8, T::Numero),
    Campo("DATA_PAGAMENTO", 147, 8, T::Numero),
    Campo("BRANCOS", 155, 11, T::Brancos),
    KAPRO_N_ITAU_FIM,
};

// Serves both modality 25 and modality 27. The identifier is therefore no constant as in the other
// N tables; Completa writes 07 for the first and 08 for the second.
constexpr CampoFixo kNVeiculo[] = {
    KAPRO_DETALHE_ITAU("N"),
    Campo("IDENTIFICADOR", 18, 2, T::Codigo),
    Campo("BRANCOS_1", 20, 4, T::Brancos),
    Campo("TIPO_CONTRIBUINTE", 24, 1, T::Numero),
    Campo("ID_CONTRIBUINTE", 25, 14, T::Numero),
    Campo("EXERCICIO", 39, 4, T::Numero),
    Campo("RENAVAM", 43, 9, T::Numero),
    Campo("UF_VEICULO", 52, 2, T::Texto),
    Campo("MUNICIPIO", 54, 5, T::Numero),
    Campo("PLACA", 59, 7, T::Numero),
    Campo("COTA", 66, 1, T::Codigo),
    Campo("VALOR_PRINCIPAL", 67, 14, T::Numero),
    Campo("DESCONTO", 81, 14, T::Numero),
    Campo("VALOR_PAGO", 95, 14, T::Numero),
    Campo("VENCIMENTO", 109, 8, T::Numero),
    Campo("DATA_PAGAMENTO", 117, 8, T::Numero),
    Campo("BRANCOS", 125, 41, T::Brancos),
    KAPRO_N_ITAU_FIM,
};

// Plain version for credits and boletos, with one total. The two variants below carry a second
// total under the name VALOR_TOTAL_2, at different positions.
constexpr CampoFixo kTrailerLote[] = {
    KAPRO_TRAILER_LOTE_240,
    Campo("VALOR_TOTAL", 24, 18, T::Numero),
    Campo("QUANTIDADE_MOEDA", 42, 18, T::Zeros),
    Campo("BRANCOS_2", 60, 181, T::Brancos),
};

constexpr CampoFixo kTrailerLoteConta[] = {
    KAPRO_TRAILER_LOTE_240,
    Campo("VALOR_TOTAL", 24, 18, T::Numero),
    Campo("VALOR_TOTAL_2", 42, 15, T::Numero),
    Campo("BRANCOS_2", 57, 184, T::Brancos),
};

// The total has 14 positions here against 18 in the other trailers, since four amounts of equal
// width follow one another: 24 + 4 × 14 = 80, where the blanks begin.
constexpr CampoFixo kTrailerLoteTributo[] = {
    KAPRO_TRAILER_LOTE_240,
    Campo("VALOR_TOTAL", 24, 14, T::Numero),
    Campo("OUTROS", 38, 14, T::Numero),
    Campo("ACRESCIMOS", 52, 14, T::Numero),
    Campo("VALOR_TOTAL_2", 66, 14, T::Numero),
    Campo("BRANCOS_2", 80, 161, T::Brancos),
};

const LayoutFixo kHeaderArquivoItau{"HEADER_ARQUIVO_ITAU_240", 240, kHeaderArquivo};
const LayoutFixo kHeaderLoteItau{"HEADER_LOTE_ITAU_240", 240, kHeaderLote};
const LayoutFixo kSegmentoAItau{"SEGMENTO_A_ITAU_240", 240, kA};
const LayoutFixo kSegmentoBItau{"SEGMENTO_B_ITAU_240", 240, kB};
const LayoutFixo kSegmentoBTributoItau{"SEGMENTO_B_TRIBUTO_ITAU_240", 240, kBTributo};
const LayoutFixo kSegmentoBGareItau{"SEGMENTO_B_GARE_ITAU_240", 240, kBGare};
const LayoutFixo kSegmentoJItau{"SEGMENTO_J_ITAU_240", 240, kJ};
const LayoutFixo kSegmentoJ52Itau{"SEGMENTO_J52_ITAU_240", 240, kJ52};
const LayoutFixo kSegmentoJ52PixItau{"SEGMENTO_J52_PIX_ITAU_240", 240, kJ52Pix};
const LayoutFixo kSegmentoOItau{"SEGMENTO_O_ITAU_240", 240, kO};
const LayoutFixo kSegmentoNGpsItau{"SEGMENTO_N_GPS_ITAU_240", 240, kNGps};
const LayoutFixo kSegmentoNDarfItau{"SEGMENTO_N_DARF_ITAU_240", 240, kNDarf};
const LayoutFixo kSegmentoNDarfSimplesItau{"SEGMENTO_N_DARF_SIMPLES_ITAU_240", 240, kNDarfSimples};
const LayoutFixo kSegmentoNGareItau{"SEGMENTO_N_GARE_ITAU_240", 240, kNGare};
const LayoutFixo kSegmentoNVeiculoItau{"SEGMENTO_N_VEICULO_ITAU_240", 240, kNVeiculo};
const LayoutFixo kTrailerLoteItau{"TRAILER_LOTE_ITAU_240", 240, kTrailerLote};
const LayoutFixo kTrailerLoteContaItau{"TRAILER_LOTE_CONTA_ITAU_240", 240, kTrailerLoteConta};
const LayoutFixo kTrailerLoteTributoItau{"TRAILER_LOTE_TRIBUTO_ITAU_240", 240, kTrailerLoteTributo};

// Defined after the layouts so that they are initialised before their addresses are used. Each
// layout of this file appears once; the shared file trailer does not belong here.
const RegistroLayoutsPagamento kRegistro{&kHeaderArquivoItau,
                                         &kHeaderLoteItau,
                                         &kSegmentoAItau,
                                         &kSegmentoBItau,
                                         &kSegmentoBTributoItau,
                                         &kSegmentoBGareItau,
                                         &kSegmentoJItau,
                                         &kSegmentoJ52Itau,
                                         &kSegmentoJ52PixItau,
                                         &kSegmentoOItau,
                                         &kSegmentoNGpsItau,
                                         &kSegmentoNDarfItau,
                                         &kSegmentoNDarfSimplesItau,
                                         &kSegmentoNGareItau,
                                         &kSegmentoNVeiculoItau,
                                         &kTrailerLoteItau,
                                         &kTrailerLoteContaItau,
                                         &kTrailerLoteTributoItau};

// This group and the two below do not overlap, and together they settle segments, layouts, item
// value and trailer. Modality 47 is in none of them although it writes segments J and J-52, so
// code that tests Boleto does not cover it.
bool Tributo(std::string_view modalidade) {
  return Em(modalidade, {"16", "17", "18", "22", "25", "27"});
}
bool Conta(std::string_view modalidade) {
  return Em(modalidade, {"13", "19", "28"});
}
bool Boleto(std::string_view modalidade) {
  return Em(modalidade, {"30", "31"});
}

// Positions 18-43 of segment A: the payee's bank, agency and account in Itau's form.
std::string ContaFavorecido(const ConsultaPagamento& p, std::string_view modalidade) {
  // A PIX by key needs no bank data: three digits and 23 blanks fill the 26 positions.
  if (modalidade == "45") return "009" + std::string(23, ' ');
  const std::string banco = ZerosEsquerda(p.Aparado("CODIGO_BANCO_FORNECEDOR"), 3);
  const std::string agencia = p.Aparado("CODIGO_AGENCIA_FORNECEDOR");
  const std::string conta = p.Aparado("CONTA_CORRENTE");
  const std::string digito = p.Aparado("DIGITO_CONTA_CORRENTE");
  if (p.Numero("CODIGO_BANCO_FORNECEDOR") != 341) {
    // The digit always takes two positions: two characters fill both, a single one goes to the
    // right after a blank, and a missing one leaves two blanks.
    const std::string dv = digito.size() >= 2   ? digito.substr(0, 2)
                           : digito.size() == 1 ? " " + digito
                                                : "  ";
    // Bank 1, agency 1234, account 56789 and digit 0 give 000, 001, 01234, a blank, 000000056789
    // and a blank with 0: 3 + 3 + 5 + 1 + 12 + 2 = 26.
    return "000" + banco + ZerosEsquerda(Primeiros(agencia, 5), 5) + " " +
           ZerosEsquerda(Primeiros(conta, 12), 12) + dv;
  }
  // Within Itau, modalities 02 and 10 name no account, so zeros replace account and digit while
  // the agency is still written.
  const bool semConta = Em(modalidade, {"02", "10"});
  // Agency 1234, account 56789 and digit 0 give 000, 341, 0, 1234, a blank with seven zeros,
  // 56789, a blank and 0, again 26 positions. That width holds for accounts of up to five digits.
  return "000" + banco + "0" + ZerosEsquerda(Primeiros(agencia, 4), 4) + " 0000000" +
         (semConta ? "00000" : ZerosEsquerda(conta, 5)) + " " +
         (semConta         ? "0"
          : digito.empty() ? " "
                           : digito.substr(0, 1));
}

// Nearly all overrides are pure choices by modality. Completa alone changes the object, through
// the two batch totals, so the records of a batch have to pass through it from header to trailer.
class LeiauteItau240 : public LeiautePagamento240 {
 protected:
  bool ValidaCnpjCpf() const override { return true; }
  std::string Banco(const ExecucaoPagamento&) const override { return "341"; }
  std::string NomeBanco(const ExecucaoPagamento&) const override { return "BANCO ITAU SA"; }
  std::vector<R> Registros(std::string_view modalidade) const override {
    if (Em(modalidade, {"01", "02", "03", "05", "06", "07", "10", "41", "43", "60", "45"}))
      return {R::A, R::B};
    // A PIX by QR code needs both families: A and B as for a credit, then J with its J-52, which
    // carries the QR code itself.
    if (modalidade == "47") return {R::A, R::B, R::J, R::J52};
    if (Boleto(modalidade)) return {R::J, R::J52, R::B};
    if (Conta(modalidade)) return {R::O};
    if (Tributo(modalidade)) return {R::N, R::B};
    // A modality in no group gets no detail records. A new one has to be added here or to one of
    // the groups.
    return {};
  }
  const LayoutFixo& Layout(R registro, std::string_view modalidade) const override {
    switch (registro) {
      case R::HeaderArquivo:
        return kHeaderArquivoItau;
      case R::HeaderLote:
        return kHeaderLoteItau;
      case R::A:
        return kSegmentoAItau;
      case R::B:
        // Segment B has three forms: the full one with identification and e-mail for all that is
        // not a tax, the one with phone and fees for modality 22, and the bare address for the
        // other taxes.
        if (!Tributo(modalidade)) return kSegmentoBItau;
        return modalidade == "22" ? kSegmentoBGareItau : kSegmentoBTributoItau;
      case R::J:
        return kSegmentoJItau;
      case R::J52:
        return modalidade == "47" ? kSegmentoJ52PixItau : kSegmentoJ52Itau;
      case R::O:
        return kSegmentoOItau;
      case R::N:
        if (modalidade == "17") return kSegmentoNGpsItau;
        if (modalidade == "16") return kSegmentoNDarfItau;
        if (modalidade == "18") return kSegmentoNDarfSimplesItau;
        // After 16, 17 and 18 are ruled out, 22 takes its own table. Of the modalities in Tributo
        // this leaves 25 and 27, which share the vehicle table.
        return modalidade == "22" ? kSegmentoNGareItau : kSegmentoNVeiculoItau;
      case R::TrailerLote:
        // Has to test the same groups as Registros, as the trailer's positions depend on the
        // detail records it closes.
        if (Conta(modalidade)) return kTrailerLoteContaItau;
        return Tributo(modalidade) ? kTrailerLoteTributoItau : kTrailerLoteItau;
      default:
        // Also catches any record without a case, so a segment newly returned by Registros must be
        // added above.
        return kTrailerArquivoSemContas240;
    }
  }
  bool PorItem() const override { return true; }
  // Credits and PIX carry the amount paid; boletos, bills and taxes the amount due.
  ValoresPagamento Valores(const ConsultaPagamento& p) const override {
    ValoresPagamento v = ValoresAtraso(p, DataPagamento(), Agora());
    const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
    // A value of 103 with additions of 5 and a discount of 2 gives an item of 100. Modalities 45
    // and 47 are in none of the groups and keep the item that ValoresAtraso computed.
    if (Boleto(modalidade) || Conta(modalidade) || Tributo(modalidade))
      v.item = v.valor - v.acrescimos + v.desconto;
    return v;
  }
  void VerificaBanco(ExecucaoPagamento&, const ConsultaPagamento& p,
                     const Problema& problema) override {
    VerificaServicoTitulo(p, problema);
  }
  void Completa(R registro, RegistroFixo& r, std::string_view modalidade,
                const ConsultaPagamento* p) override;

 private:
  // Valid between a header and the batch trailer that follows: the header sets both to zero, and
  // the trailer reads them after the last N segment.
  int64_t acrescimosTributos_ = 0, descontosIpva_ = 0;  // cents of the batch
};

// Works in two stages. The first switch deals with headers and trailers and returns, because those
// records belong to no item; everything after it dereferences p and so needs one. Within a case,
// fields are set by name for several tables at once, which relies on Poe accepting names that the
// chosen table lacks.
void LeiauteItau240::Completa(R registro, RegistroFixo& r, std::string_view modalidade,
                              const ConsultaPagamento* p) {
  const auto centavos = [](double valor) { return Centavos(valor); };
  switch (registro) {
    case R::HeaderArquivo:
    case R::HeaderLote:
      Poe(r, "DV_CONTA",
          ZerosEsquerda(Maiusculas(Caractere(Parametro("DIGITO_CONTA").AsString(), 0)), 1));
      // Without this reset, the trailer of a second tax batch would also contain the additions and
      // discounts of the first.
      acrescimosTributos_ = descontosIpva_ = 0;
      return;
    case R::TrailerLote: {
      const std::string soma = std::to_string(CentavosLote());
      // Found in the trailers for bills and for taxes; the plain trailer has no such field.
      Poe(r, "VALOR_TOTAL_2", soma);
      Poe(r, "ACRESCIMOS", std::to_string(acrescimosTributos_));
      // The tax trailer's second amount depends on the tax: the discounts gathered for vehicles,
      // the batch total again for modality 17, and zero for the rest. Discounts are gathered for
      // 25 only, so a batch of 27 prints 0.
      Poe(r, "OUTROS",
          Em(modalidade, {"25", "27"}) ? std::to_string(descontosIpva_)
          : modalidade == "17"         ? soma
                                       : "0");
      return;
    }
    default:
      break;
  }
  // Goes through the override above, so the amounts written below follow the same rule as the item
  // value of the record.
  const ValoresPagamento v = Valores(*p);
  const bool pix = Em(modalidade, {"45", "47"});
  const std::string cep = Primeiros(CEPSemMascara(p->Texto("CEP_FORNECEDOR")), 8);
  switch (registro) {
    case R::A:
      Poe(r, "CONTA_FAVORECIDO", ContaFavorecido(*p, modalidade));
      // The ISPB and transfer type 04 go with both PIX modalities; all other credits carry zeros
      // in the two fields.
      Poe(r, "ISPB", pix ? p->Aparado("CODIGO_ISPB") : "0");
      Poe(r, "TIPO_TRANSFERENCIA", pix ? "04" : "0");
      Poe(r, "INSCRICAO_FAVORECIDO", Primeiros(SoNumeros(p->Texto("CNPJ_FAVORECIDO")), 14));
      break;
    case R::B:
      // Only a payment by key has a key type. Modality 47 also writes a segment B, but its PIX
      // data go into J-52.
      Poe(r, "TIPO_CHAVE", modalidade == "45" ? p->Texto("TIPO_CHAVE") : "");
      Poe(r, "CEP_COMPLETO", cep);
      Poe(r, "EMAIL",
          modalidade == "45" ? Maiusculas(p->Texto("CHAVE_PIX"))
                             : TextoNome(p->Texto("EMAIL_FORNECEDOR")));
      // This field and the two below exist in the table for modality 22 alone, while CEP_COMPLETO
      // above is part of all three forms of segment B.
      Poe(r, "FONE", TextoNome(SoNumeros(p->Texto("FONE_FORNECEDOR"))));
      Poe(r, "ACRESCIMOS", centavos(v.acrescimos));
      Poe(r, "HONORARIO", centavos(p->Numero("VALOR_HONORARIO")));
      break;
    case R::J: {
      std::string livre = TextoNome(p->Texto("CAMPO_LIVRE"));
      // A shorter free field is filled with blanks so that the parts add up to 44: 3 + 1 + 1 + 4 +
      // 10 + 25.
      if (livre.size() < 25) livre.resize(25, ' ');
      // A PIX by QR code has no bar code, so 44 zeros hold its place. Otherwise bank 1, digit 5,
      // factor 8000 and 150.00 give 001, 9, 5, 8000 and 0000015000 before the free field.
      Poe(r, "CODIGO_BARRAS_PARTES",
          modalidade == "47"
              ? std::string(44, '0')
              : ZerosEsquerda(p->Aparado("CODIGO_BANCO_FORNECEDOR"), 3) + "9" +
                    ZerosEsquerda(Caractere(p->Texto("DIGITO_CODIGO_BARRA"), 0), 1) +
                    ZerosEsquerda(p->Aparado("FATOR_VENCIMENTO"), 4) +
                    ZerosEsquerda(centavos(p->Numero("VALOR_DOCUMENTO")), 10) + livre);
      // For boletos this is the amount before additions and discount, as Valores works it out.
      Poe(r, "VALOR_TITULO", centavos(v.item));
      // Taken straight from the item's columns, not from the additions in v: interest of 1.50 and
      // a fine of 2.00 are written as 350.
      Poe(r, "MORA_MULTA", centavos(p->Numero("VALOR_MORA") + p->Numero("MULTA")));
      break;
    }
    case R::O:
      Poe(r, "LINHA_DIGITAVEL", Primeiros(p->Texto("LINHA_DIGITAVEL_BOLETO"), 48));
      Poe(r, "NOME_CONTRIBUINTE", p->Texto("NOME_CONTRIBUINTE"));
      Poe(r, "VALOR_PAGO", centavos(v.item));
      break;
    case R::N:
      // One case feeds five tables: the INSS code belongs to modality 17, the reference to 16, and
      // instalment, discount and amount paid to the vehicle taxes.
      Poe(r, "CODIGO_INSS", Primeiros(p->Aparado("CODIGO_PARAMETRO_PAG_INSS"), 4));
      Poe(r, "REFERENCIA", Primeiros(p->Texto("NUMERO_REFERENCIA_TRIBUTO"), 17));
      Poe(r, "VALOR_BRUTO", centavos(v.valor));
      // Set for every N record, though it matters for the vehicle table only. The other tables
      // declare the identifier as a constant and depend on that constant being kept.
      Poe(r, "IDENTIFICADOR", modalidade == "25" ? "07" : "08");
      Poe(r, "COTA", Primeiros(p->Texto("NUMERO_PARCELA_NOTIFICACAO"), 1));
      Poe(r, "DESCONTO", centavos(v.desconto));
      Poe(r, "VALOR_PAGO", centavos(v.item));
      // Each item is rounded to cents before it is added, so the trailer equals the sum of the
      // rounded amounts: 1.10 and 2.20 add 110 and 220 and make 330.
      acrescimosTributos_ += std::stoll(centavos(v.acrescimos));
      // Restricted to modality 25, so discounts on other taxes do not reach the trailer.
      if (modalidade == "25") descontosIpva_ += std::stoll(centavos(v.desconto));
      break;
    default:
      break;
  }
}

}  // namespace

// The layout object is local because it carries batch totals; sharing one between runs would let
// them mix.
void GeraPagamentoEletronicoItau(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiauteItau240 leiaute;
  GeraPagamento240(Envio, Senha, leiaute);
}

}  // namespace kapro
