/*
 * Describes the 240-column records of a payment file as tables of fields, each with a name, a
 * first column counted from 1, a width, a type and, for constants, the fixed text. Every table is
 * wrapped in a named LayoutFixo, and LayoutsPagamento240 hands out the whole common set. Layouts
 * defined elsewhere join a separate list: constructing a RegistroLayoutsPagamento appends them,
 * and LayoutsPagamentoBancos reads them back. Within a table the fields follow each other without
 * gap or overlap up to column 240, so changing one width means moving every later start. The
 * KAPRO_ macros supply the columns that the written-out fields leave open.
 */
#include "payments/remittance/layouts_pagamento240.h"

namespace kapro {

namespace {

using T = TipoCampo;

// The macro has to end at column 171, since the first field written here starts at 172. From there
// the widths close the record: 172 + 20 = 192, 192 + 20 = 212, and 212 + 29 = 241, one past the
// last column.
constexpr CampoFixo kHeaderArquivo[] = {
    KAPRO_HEADER_ARQUIVO_240,
    Campo("RESERVADO_BANCO", 172, 20, T::Codigo),
    Campo("RESERVADO_EMPRESA", 192, 20, T::Brancos),
    Campo("BRANCOS_3", 212, 29, T::Brancos),
};

// KAPRO_EMPRESA_240 sits between BRANCO at 17 and MENSAGEM at 103, so it must fill columns 18 to
// 102. NUMERO and COMPLEMENTO are blank fields, which leaves ENDERECO, 30 columns wide, as the
// only place for street data. The postal code is split into two numeric fields, 5 digits at 213
// and 3 at 218.
constexpr CampoFixo kHeaderLote[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE", 4, 4, T::Numero),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "1"),
    Campo("OPERACAO", 9, 1, T::Constante, "C"),
    Campo("TIPO_SERVICO", 10, 2, T::Numero),
    Campo("FORMA_LANCAMENTO", 12, 2, T::Numero),
    Campo("VERSAO_LAYOUT_LOTE", 14, 3, T::Numero),
    Campo("BRANCO", 17, 1, T::Brancos),
    KAPRO_EMPRESA_240,
    Campo("MENSAGEM", 103, 40, T::Brancos),
    Campo("ENDERECO", 143, 30, T::Texto),
    Campo("NUMERO", 173, 5, T::Brancos),
    Campo("COMPLEMENTO", 178, 15, T::Brancos),
    Campo("CIDADE", 193, 20, T::Texto),
    Campo("CEP", 213, 5, T::Numero),
    Campo("COMPLEMENTO_CEP", 218, 3, T::Numero),
    Campo("UF", 221, 2, T::Texto),
    Campo("FORMA_PAGAMENTO", 223, 2, T::Codigo),
    Campo("BRANCOS", 225, 16, T::Brancos),
};

// Differs from kSegmentoASimples only in columns 218 to 229, where it carries three purpose fields
// and 3 blanks. A change to any other column normally belongs in both tables.
constexpr CampoFixo kSegmentoA[] = {
    KAPRO_SEGMENTO_PAGAMENTO("A"),
    KAPRO_MOVIMENTO_INCLUSAO,
    KAPRO_A_CONTA_240,
    KAPRO_A_FAVORECIDO_240,
    Campo("INFORMACAO_2", 178, 40, T::Brancos),
    Campo("COMPLEMENTO_TIPO_SERVICO", 218, 2, T::Numero),
    Campo("FINALIDADE_TED", 220, 5, T::Numero),
    Campo("FINALIDADE_COMPLEMENTAR", 225, 2, T::Codigo),
    Campo("BRANCOS", 227, 3, T::Brancos),
    Campo("AVISO", 230, 1, T::Constante, "0"),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// One blank field of 12 replaces the 2 + 5 + 2 + 3 columns that kSegmentoA uses from 218 on, so
// AVISO stays at 230 in both.
constexpr CampoFixo kSegmentoASimples[] = {
    KAPRO_SEGMENTO_PAGAMENTO("A"),
    KAPRO_MOVIMENTO_INCLUSAO,
    KAPRO_A_CONTA_240,
    KAPRO_A_FAVORECIDO_240,
    Campo("INFORMACAO_2", 178, 40, T::Brancos),
    Campo("BRANCOS", 218, 12, T::Brancos),
    Campo("AVISO", 230, 1, T::Constante, "0"),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// There is no KAPRO_MOVIMENTO_INCLUSAO here, unlike segments A, J and O: the address block follows
// the segment prefix directly and must end at column 127. MULTA is a zeros field, so a fine has no
// place of its own in this record, while MORA takes a value.
constexpr CampoFixo kSegmentoB[] = {
    KAPRO_SEGMENTO_PAGAMENTO("B"),
    KAPRO_B_ENDERECO_240,
    Campo("VENCIMENTO", 128, 8, T::Numero),
    Campo("VALOR_DOCUMENTO", 136, 15, T::Numero),
    Campo("ABATIMENTO", 151, 15, T::Numero),
    Campo("DESCONTO", 166, 15, T::Numero),
    Campo("MORA", 181, 15, T::Numero),
    Campo("MULTA", 196, 15, T::Zeros),
    Campo("CODIGO_DOCUMENTO", 211, 15, T::Brancos),
    Campo("AVISO", 226, 1, T::Constante, "0"),
    Campo("CODIGO_UG", 227, 6, T::Zeros),
    Campo("BRANCOS_2", 233, 8, T::Brancos),
};

// The bar code is numeric here, whereas kSegmentoO declares its 44 columns as text.
// KAPRO_J_VALORES_240 has to fill columns 62 to 182, between the bar code and SEU_NUMERO.
constexpr CampoFixo kSegmentoJ[] = {
    KAPRO_SEGMENTO_PAGAMENTO("J"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("CODIGO_BARRAS", 18, 44, T::Numero),
    KAPRO_J_VALORES_240,
    Campo("SEU_NUMERO", 183, 20, T::Codigo),
    Campo("NOSSO_NUMERO", 203, 20, T::Brancos),
    Campo("CODIGO_MOEDA", 223, 2, T::Numero),
    Campo("BRANCOS", 225, 6, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// Shares the segment letter J with kSegmentoJ. What marks it is the constant 52 in columns 18 and
// 19, where the other record has the first two digits of its bar code. Columns 15 to 17 are
// spelled out instead of taken from KAPRO_MOVIMENTO_INCLUSAO. Payer, beneficiary and third party
// each take the same 56 columns: 1 for the registration type, 15 for the number and 40 for the
// name, starting at 20, 76 and 132.
constexpr CampoFixo kSegmentoJ52[] = {
    KAPRO_SEGMENTO_PAGAMENTO("J"),
    Campo("BRANCO", 15, 1, T::Brancos),
    Campo("MOVIMENTO", 16, 2, T::Constante, "00"),
    Campo("IDENTIFICADOR", 18, 2, T::Constante, "52"),
    Campo("TIPO_INSCRICAO_PAGADOR", 20, 1, T::Numero),
    Campo("INSCRICAO_PAGADOR", 21, 15, T::Numero),
    Campo("NOME_PAGADOR", 36, 40, T::Texto),
    Campo("TIPO_INSCRICAO_BENEFICIARIO", 76, 1, T::Numero),
    Campo("INSCRICAO_BENEFICIARIO", 77, 15, T::Numero),
    Campo("NOME_BENEFICIARIO", 92, 40, T::Texto),
    Campo("TIPO_INSCRICAO_SACADOR", 132, 1, T::Numero),
    Campo("INSCRICAO_SACADOR", 133, 15, T::Numero),
    Campo("NOME_SACADOR", 148, 40, T::Texto),
    Campo("BRANCOS", 188, 53, T::Brancos),
};

constexpr CampoFixo kSegmentoO[] = {
    KAPRO_SEGMENTO_PAGAMENTO("O"),
    KAPRO_MOVIMENTO_INCLUSAO,
    Campo("CODIGO_BARRAS", 18, 44, T::Texto),
    Campo("NOME_CONCESSIONARIA", 62, 30, T::Texto),
    Campo("VENCIMENTO", 92, 8, T::Numero),
    Campo("DATA_PAGAMENTO", 100, 8, T::Numero),
    Campo("VALOR_PAGAMENTO", 108, 15, T::Numero),
    Campo("SEU_NUMERO", 123, 20, T::Codigo),
    Campo("NOSSO_NUMERO", 143, 20, T::Texto),
    Campo("BRANCOS", 163, 68, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// Equal to kSegmentoW up to column 178. Without the revenue and contributor fields, LACRE comes at
// 179 instead of 217, a shift of 6 + 2 + 14 + 16 = 38 columns.
constexpr CampoFixo kSegmentoWCurto[] = {
    KAPRO_SEGMENTO_PAGAMENTO("W"),
    Campo("COMPLEMENTO", 15, 1, T::Constante, "1"),
    Campo("USO_INFORMACOES", 16, 1, T::Constante, "1"),
    Campo("INFORMACAO_1", 17, 80, T::Brancos),
    Campo("INFORMACAO_2", 97, 80, T::Brancos),
    Campo("IDENTIFICADOR_TRIBUTO", 177, 2, T::Constante, "01"),
    Campo("LACRE", 179, 9, T::Numero),
    Campo("DV_LACRE", 188, 2, T::Numero),
    Campo("BRANCOS", 190, 51, T::Brancos),
};

// The N tables share the prefix up to column 132 and the last field at 231. Columns 133 to 230
// change with the tax, so a record must be filled and read with the table of its own tax.
// EXERCICIO, for example, has 8 columns here and 6 in kSegmentoNGps.
constexpr CampoFixo kSegmentoNDarf[] = {
    KAPRO_SEGMENTO_N,
    Campo("CODIGO_TRIBUTO", 133, 2, T::Codigo),
    Campo("EXERCICIO", 135, 8, T::Numero),
    Campo("REFERENCIA", 143, 17, T::Codigo),
    Campo("VALOR_PRINCIPAL", 160, 15, T::Numero),
    Campo("MULTA", 175, 15, T::Numero),
    Campo("JUROS", 190, 15, T::Numero),
    Campo("VENCIMENTO", 205, 8, T::Numero),
    Campo("BRANCOS", 213, 18, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

constexpr CampoFixo kSegmentoNGps[] = {
    KAPRO_SEGMENTO_N,
    Campo("CODIGO_TRIBUTO", 133, 2, T::Codigo),
    Campo("EXERCICIO", 135, 6, T::Numero),
    Campo("VALOR_TRIBUTO", 141, 15, T::Numero),
    Campo("OUTRAS_ENTIDADES", 156, 15, T::Numero),
    Campo("ATUALIZACAO", 171, 15, T::Zeros),
    Campo("BRANCOS", 186, 45, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

constexpr CampoFixo kSegmentoNDarfSimples[] = {
    KAPRO_SEGMENTO_N,
    Campo("CODIGO_TRIBUTO", 133, 2, T::Codigo),
    Campo("EXERCICIO", 135, 8, T::Numero),
    Campo("RECEITA_BRUTA", 143, 15, T::Numero),
    Campo("PERCENTUAL", 158, 7, T::Numero),
    Campo("VALOR_PRINCIPAL", 165, 15, T::Numero),
    Campo("MULTA", 180, 15, T::Numero),
    Campo("JUROS", 195, 15, T::Numero),
    Campo("BRANCOS", 210, 21, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// Has no tax code field: the state registration starts at 133, where the other N tables put
// CODIGO_TRIBUTO. The fields use all 98 columns up to 230, so there are no blanks to take a new
// one.
constexpr CampoFixo kSegmentoNDarj[] = {
    KAPRO_SEGMENTO_N,
    Campo("INSCRICAO_ESTADUAL", 133, 8, T::Numero),
    Campo("DOCUMENTO", 141, 16, T::Numero),
    Campo("VALOR_PRINCIPAL", 157, 15, T::Numero),
    Campo("ATUALIZACAO", 172, 15, T::Zeros),
    Campo("MORA", 187, 15, T::Numero),
    Campo("MULTA", 202, 15, T::Numero),
    Campo("VENCIMENTO", 217, 8, T::Numero),
    Campo("EXERCICIO", 225, 6, T::Numero),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

// JUROS and MULTA are 14 columns wide, one less than VALOR_PRINCIPAL and than the amounts of the
// other N tables, so their largest value is ten times smaller. CODIGO_TRIBUTO is numeric here and
// a code in the other N tables that have it.
constexpr CampoFixo kSegmentoNGare[] = {
    KAPRO_SEGMENTO_N,
    Campo("CODIGO_TRIBUTO", 133, 2, T::Numero),
    Campo("VENCIMENTO", 135, 8, T::Numero),
    Campo("INSCRICAO_ESTADUAL", 143, 12, T::Numero),
    Campo("DIVIDA_ATIVA", 155, 13, T::Numero),
    Campo("EXERCICIO", 168, 6, T::Numero),
    Campo("PARCELA", 174, 13, T::Numero),
    Campo("VALOR_PRINCIPAL", 187, 15, T::Numero),
    Campo("JUROS", 202, 14, T::Numero),
    Campo("MULTA", 216, 14, T::Numero),
    Campo("BRANCO", 230, 1, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

constexpr CampoFixo kSegmentoW[] = {
    KAPRO_SEGMENTO_PAGAMENTO("W"),
    Campo("COMPLEMENTO", 15, 1, T::Constante, "1"),
    Campo("USO_INFORMACOES", 16, 1, T::Constante, "1"),
    Campo("INFORMACAO_1", 17, 80, T::Brancos),
    Campo("INFORMACAO_2", 97, 80, T::Brancos),
    Campo("IDENTIFICADOR_TRIBUTO", 177, 2, T::Constante, "01"),
    Campo("RECEITA", 179, 6, T::Codigo),
    Campo("TIPO_CONTRIBUINTE", 185, 2, T::Codigo),
    Campo("ID_CONTRIBUINTE", 187, 14, T::Codigo),
    Campo("ID_FGTS", 201, 16, T::Codigo),
    Campo("LACRE", 217, 9, T::Numero),
    Campo("DV_LACRE", 226, 2, T::Numero),
    Campo("BRANCOS", 228, 13, T::Brancos),
};

// The shared macro must end at column 23. VALOR_TOTAL is 18 digits wide against 15 for the single
// payments, which leaves room for the sum of a batch.
constexpr CampoFixo kTrailerLote[] = {
    KAPRO_TRAILER_LOTE_240,
    Campo("VALOR_TOTAL", 24, 18, T::Numero),
    Campo("QUANTIDADE_MOEDA", 42, 18, T::Zeros),
    Campo("AVISO_DEBITO", 60, 6, T::Zeros),
    Campo("BRANCOS_2", 66, 165, T::Brancos),
    Campo("OCORRENCIAS", 231, 10, T::Brancos),
};

constexpr CampoFixo kTrailerArquivo[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE_ARQUIVO", 4, 4, T::Constante, "9999"),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "9"),
    Campo("BRANCOS_1", 9, 9, T::Brancos),
    Campo("QTDE_LOTES", 18, 6, T::Numero),
    Campo("QTDE_REGISTROS", 24, 6, T::Numero),
    Campo("QTDE_CONTAS", 30, 6, T::Zeros),
    Campo("BRANCOS_2", 36, 205, T::Brancos),
};

// Same as kTrailerArquivo up to column 29. The 6 zeros of QTDE_CONTAS become part of the blanks, 6
// + 205 = 211, so the two trailers differ only in whether columns 30 to 35 hold zeros or spaces.
constexpr CampoFixo kTrailerArquivoSemContas[] = {
    Campo("BANCO", 1, 3, T::Numero),
    Campo("LOTE_ARQUIVO", 4, 4, T::Constante, "9999"),
    Campo("TIPO_REGISTRO", 8, 1, T::Constante, "9"),
    Campo("BRANCOS_1", 9, 9, T::Brancos),
    Campo("QTDE_LOTES", 18, 6, T::Numero),
    Campo("QTDE_REGISTROS", 24, 6, T::Numero),
    Campo("BRANCOS_2", 30, 211, T::Brancos),
};

}  // namespace

// A const object at namespace scope is private to its source file by default in C++, so other
// files can link to these layouts only while the header declares them extern. The 240 given to
// each must match the end of its table.
const LayoutFixo kHeaderArquivoPagamento240{"HEADER_ARQUIVO_PAGAMENTO_240", 240, kHeaderArquivo};
const LayoutFixo kHeaderLotePagamento240{"HEADER_LOTE_PAGAMENTO_240", 240, kHeaderLote};
const LayoutFixo kSegmentoA240{"SEGMENTO_A_240", 240, kSegmentoA};
const LayoutFixo kSegmentoASimples240{"SEGMENTO_A_SIMPLES_240", 240, kSegmentoASimples};
const LayoutFixo kSegmentoB240{"SEGMENTO_B_240", 240, kSegmentoB};
const LayoutFixo kSegmentoJ240{"SEGMENTO_J_240", 240, kSegmentoJ};
const LayoutFixo kSegmentoJ52240{"SEGMENTO_J52_240", 240, kSegmentoJ52};
const LayoutFixo kSegmentoO240{"SEGMENTO_O_240", 240, kSegmentoO};
const LayoutFixo kSegmentoWCurto240{"SEGMENTO_W_CURTO_240", 240, kSegmentoWCurto};
const LayoutFixo kSegmentoNDarf240{"SEGMENTO_N_DARF_240", 240, kSegmentoNDarf};
const LayoutFixo kSegmentoNGps240{"SEGMENTO_N_GPS_240", 240, kSegmentoNGps};
const LayoutFixo kSegmentoNDarfSimples240{"SEGMENTO_N_DARF_SIMPLES_240", 240,
                                          kSegmentoNDarfSimples};
const LayoutFixo kSegmentoNDarj240{"SEGMENTO_N_DARJ_240", 240, kSegmentoNDarj};
const LayoutFixo kSegmentoNGare240{"SEGMENTO_N_GARE_240", 240, kSegmentoNGare};
const LayoutFixo kSegmentoW240{"SEGMENTO_W_240", 240, kSegmentoW};
const LayoutFixo kTrailerLotePagamento240{"TRAILER_LOTE_PAGAMENTO_240", 240, kTrailerLote};
const LayoutFixo kTrailerArquivoSemContas240{"TRAILER_ARQUIVO_SEM_CONTAS_240", 240,
                                             kTrailerArquivoSemContas};
const LayoutFixo kTrailerArquivoPagamento240{"TRAILER_ARQUIVO_PAGAMENTO_240", 240, kTrailerArquivo};

// A new common layout has to be added here as well as defined above, otherwise callers that go
// through the list never see it. Layouts registered by RegistroLayoutsPagamento are not included.
std::span<const LayoutFixo* const> LayoutsPagamento240() {
  // Static because the span returned only points at this array, which must outlive the call.
  static const LayoutFixo* const todos[] = {&kHeaderArquivoPagamento240,
                                            &kHeaderLotePagamento240,
                                            &kSegmentoA240,
                                            &kSegmentoASimples240,
                                            &kSegmentoB240,
                                            &kSegmentoJ240,
                                            &kSegmentoJ52240,
                                            &kSegmentoO240,
                                            &kSegmentoWCurto240,
                                            &kSegmentoNDarf240,
                                            &kSegmentoNGps240,
                                            &kSegmentoNDarfSimples240,
                                            &kSegmentoNDarj240,
                                            &kSegmentoNGare240,
                                            &kSegmentoW240,
                                            &kTrailerLotePagamento240,
                                            &kTrailerArquivoPagamento240,
                                            &kTrailerArquivoSemContas240};
  return todos;
}

namespace {

// Holding the list inside a function creates it on first use. Registration objects in other source
// files may be constructed before the globals here, in an order C++ does not fix, and still find a
// ready vector.
std::vector<const LayoutFixo*>& Bancos() {
  static std::vector<const LayoutFixo*> layouts;
  return layouts;
}

}  // namespace

// The reference stays valid and shows later registrations, but a registration can move the
// elements, so iterators should not be kept across one. The order between source files is not
// fixed, so callers should not rely on it.
const std::vector<const LayoutFixo*>& LayoutsPagamentoBancos() {
  return Bancos();
}

// Appends in the order given, with no check for duplicates; an empty list adds nothing. Only the
// pointers are stored, so the layouts must live as long as the list is read, as objects with
// static storage do. Destroying the registration object's argument list afterwards does no harm.
RegistroLayoutsPagamento::RegistroLayoutsPagamento(
    std::initializer_list<const LayoutFixo*> layouts) {
  Bancos().insert(Bancos().end(), layouts.begin(), layouts.end());
}

}  // namespace kapro
