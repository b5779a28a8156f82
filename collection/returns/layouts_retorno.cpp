/*
 * Holds constant tables that say how the return files of many banks are cut into fields and where
 * each piece goes, plus the lookups over them. The tables nest: fields form a layout; a layout
 * with its tests, role and cuts forms a record; records form a variant; an importer joins variants
 * with bank numbers, messages, a credit rule and motive tables. Tests and cuts refer to fields by
 * name as text, so a renamed field must be renamed in every test and cut that uses it. The
 * functions at the end hand out pointers and views into this data, which callers do not own.
 */
#include "collection/returns/layouts_retorno.h"

#include "collection/returns/motivos_bancos.h"
#include "collection/returns/registros_400.h"

#include <algorithm>
#include <array>

namespace kapro {

namespace {

using T = TipoCampo;
using C = Conversao;
using D = Destino;

// ---- FEBRABAN CNAB 240: file header, batch header, segments T and U, file trailer ----

constexpr CampoFixo kCampos240Arquivo[] = {
    Campo("CODIGO_BANCO", 1, 3, T::Texto),
    Campo("TIPO_REGISTRO", 8, 1, T::Texto),
};
// The batch header's credit date covers columns 200 to 207: start 200, width 8, with columns
// counted from 1. It applies to the batch as a whole and goes to CreditoCabecalho, while the U
// segment has a credit date of its own in columns 146 to 153 that goes to TextoCredito. The two
// must keep separate destinations, or one would replace the other.
constexpr CampoFixo kCampos240Lote[] = {
    Campo("TIPO_REGISTRO", 8, 1, T::Texto),
    Campo("DATA_CREDITO", 200, 8, T::Texto),
};
// From segment T come the title's identity, the account and the occurrence; amounts and dates come
// from segment U. The account covers columns 24 to 35, the nosso número 38 to 57 and the seu
// número 106 to 130. The four T layouts use the same six field names on purpose: kCortes240T finds
// fields by name and so serves them all, whatever their columns.
constexpr CampoFixo kCampos240T[] = {
    Campo("TIPO_REGISTRO", 8, 1, T::Texto),  Campo("SEGMENTO", 14, 1, T::Texto),
    Campo("OCORRENCIA", 16, 2, T::Texto),    Campo("NUMERO_CONTA", 24, 12, T::Texto),
    Campo("NOSSO_NUMERO", 38, 20, T::Texto), Campo("SEU_NUMERO", 106, 25, T::Texto),
};
// Bank 341 puts two fields elsewhere: the account in columns 31 to 35 instead of 24 to 35, and the
// nosso número in 41 to 49 instead of 38 to 57. The general ranges contain these narrower ones, so
// a line of this bank read with kCampos240T would not fail; it would quietly give an account and a
// nosso número with neighbouring digits attached.
constexpr CampoFixo kCampos240TItau[] = {
    Campo("TIPO_REGISTRO", 8, 1, T::Texto), Campo("SEGMENTO", 14, 1, T::Texto),
    Campo("OCORRENCIA", 16, 2, T::Texto),   Campo("NUMERO_CONTA", 31, 5, T::Texto),
    Campo("NOSSO_NUMERO", 41, 9, T::Texto), Campo("SEU_NUMERO", 106, 25, T::Texto),
};
// "CNAB 400" chosen for a CNAB 240 file: the nosso número of columns 47-57.
constexpr CampoFixo kCampos240TCurto[] = {
    Campo("TIPO_REGISTRO", 8, 1, T::Texto),  Campo("SEGMENTO", 14, 1, T::Texto),
    Campo("OCORRENCIA", 16, 2, T::Texto),    Campo("NUMERO_CONTA", 24, 12, T::Texto),
    Campo("NOSSO_NUMERO", 47, 11, T::Texto), Campo("SEU_NUMERO", 106, 25, T::Texto),
};
// Joins both deviations: the account of bank 341 in columns 31 to 35 and the short nosso número in
// columns 47 to 57. The other four fields stand where they do in the other T layouts.
constexpr CampoFixo kCampos240TCurtoItau[] = {
    Campo("TIPO_REGISTRO", 8, 1, T::Texto),  Campo("SEGMENTO", 14, 1, T::Texto),
    Campo("OCORRENCIA", 16, 2, T::Texto),    Campo("NUMERO_CONTA", 31, 5, T::Texto),
    Campo("NOSSO_NUMERO", 47, 11, T::Texto), Campo("SEU_NUMERO", 106, 25, T::Texto),
};
// Segment U brings the money and the dates: the paid value in columns 78 to 92, the charge in 108
// to 122, the occurrence date in 138 to 145 and the credit date in 146 to 153. No title key,
// account or occurrence is cut here, so a U line means nothing alone; it completes the row begun
// by its T.
constexpr CampoFixo kCampos240U[] = {
    Campo("TIPO_REGISTRO", 8, 1, T::Texto),     Campo("SEGMENTO", 14, 1, T::Texto),
    Campo("VALOR_PAGO", 78, 15, T::Texto),      Campo("VALOR_DESPESA", 108, 15, T::Texto),
    Campo("DATA_OCORRENCIA", 138, 8, T::Texto), Campo("DATA_CREDITO", 146, 8, T::Texto),
};
// The record type is enough here, because the trailer only has to be recognised: its record has an
// empty cut list and gives nothing to a return row.
constexpr CampoFixo kCampos240Trailer[] = {Campo("TIPO_REGISTRO", 8, 1, T::Texto)};

// A layout joins a display name, the line width and the fields. Its address is its identity:
// records point to it, and LayoutsRetorno tells layouts apart by pointer, so two objects with
// equal fields would be listed twice. Share the object where the columns are the same instead of
// copying it.
constexpr LayoutFixo k240Arquivo{"Retorno CNAB 240 header de arquivo", 240, kCampos240Arquivo,
                                 false};
constexpr LayoutFixo k240Lote{"Retorno CNAB 240 header de lote", 240, kCampos240Lote, false};
constexpr LayoutFixo k240T{"Retorno CNAB 240 segmento T", 240, kCampos240T, false};
constexpr LayoutFixo k240TItau{"Retorno CNAB 240 segmento T (341)", 240, kCampos240TItau, false};
constexpr LayoutFixo k240TCurto{"Retorno CNAB 240 segmento T (nosso número 47-57)", 240,
                                kCampos240TCurto, false};
constexpr LayoutFixo k240TCurtoItau{"Retorno CNAB 240 segmento T (341, nosso número 47-57)", 240,
                                    kCampos240TCurtoItau, false};
constexpr LayoutFixo k240U{"Retorno CNAB 240 segmento U", 240, kCampos240U, false};
constexpr LayoutFixo k240Trailer{"Retorno CNAB 240 trailer de arquivo", 240, kCampos240Trailer,
                                 false};

// A test names a field and the text it must hold. The field has to exist in the layout given
// beside the test in the same record, here TIPO_REGISTRO at column 8. The value is compared as
// text, so it is written "0" and not as a number.
constexpr Teste kTeste240Arquivo[] = {{"TIPO_REGISTRO", "0"}};
constexpr Teste kTeste240Lote[] = {{"TIPO_REGISTRO", "1"}};
// Segments T and U share record type 3, so the type alone cannot tell them apart and both
// conditions are needed. A type 3 line with another segment letter fits neither this test nor
// kTeste240U, and so matches no record of the CNAB 240 tables.
constexpr Teste kTeste240T[] = {{"TIPO_REGISTRO", "3"}, {"SEGMENTO", "T"}};
constexpr Teste kTeste240U[] = {{"TIPO_REGISTRO", "3"}, {"SEGMENTO", "U"}};
// Type 9 is the file trailer. The CNAB 240 tables have tests for types 0, 1, 3 and 9 only; a batch
// trailer, type 5 in the standard, matches none of them and therefore gives no row.
constexpr Teste kTeste240Trailer[] = {{"TIPO_REGISTRO", "9"}};

// The bank code is read as a number, so the text "033" becomes 33 and "001" becomes 1. That is why
// the importer rows at the end write 33, 94 or 1 without leading zeros.
constexpr Corte kCortes240Arquivo[] = {{"CODIGO_BANCO", D::BancoArquivo, C::Numero}};
// DataLonga is the conversion for eight-digit dates, and must go with a field of width 8 such as
// this one; the CNAB 400 tables use DataCurta for their six-digit dates.
constexpr Corte kCortes240Lote[] = {{"DATA_CREDITO", D::CreditoCabecalho, C::DataLonga}};
// The control number the remittance writers put in the seu número: the account key in its
// first 10 characters, the title key in the next 15.
constexpr Corte kCortes240T[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"SEU_NUMERO", D::ChaveTitulo, C::Numero, Col::Quantidade, 11, 15},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"SEU_NUMERO", D::ChaveConta, C::Numero, Col::Quantidade, 1, 10},
    {"NUMERO_CONTA", D::NumeroConta, C::Numero},
    {"SEU_NUMERO", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
};
// These cuts fill the columns that kCortes240T leaves open: movement date, charge, paid value and
// credit date. The two lists share no destination column, so the U line adds to what its T wrote
// and replaces none of it. The credit date goes to TextoCredito and not straight to a column,
// because the importer's credit rule has its say in it.
constexpr Corte kCortes240U[] = {
    {"DATA_OCORRENCIA", D::Coluna, C::DataLonga, Col::DATA_MOVIMENTO},
    {"VALOR_DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::TextoCredito, C::DataLonga},
};

// The liquida list for the T segment of bank 341. It is a named array, not a list written in the
// REGISTROS_240 call, because the preprocessor splits macro arguments at commas even inside
// braces: {6, 8} would arrive as two arguments. An empty {} has no comma and can be passed
// directly.
constexpr int kLiquidaTItau[] = {6, 8, 9, 10, 17, 25, 32};
// Used for the U segment of every CNAB 240 set but Sicoob's. Compared with kLiquidaTItau it lacks
// 8, 10 and 32, so for bank 341 an occurrence 8 is in the list of the T record but not in that of
// the U record. The U layout has no occurrence field; the code belongs to the T line.
constexpr int kLiquidaU240[] = {6, 9, 17, 25};
// Sicoob passes this one list for both segments, so its T and U records agree on 6, 9 and 17.
// Occurrence 25, present in kLiquidaU240, is left out here.
constexpr int kLiquidaSicoob[] = {6, 9, 17};

// Builds the five records of a CNAB 240 set: file header, batch header, T, U and file trailer.
// Only the T layout and the two liquida lists vary between banks, so tests, roles and cuts are
// written once. The layout argument is the bare object name, since the macro puts the & in front.
// T is the Detalhe that opens a row and U the Complemento that finishes it, which is why U needs a
// role of its own.
#define REGISTROS_240(nome, layoutT, liquidaT, liquidaU)                   \
  constexpr RegistroRetorno nome[] = {                                     \
      {&k240Arquivo, kTeste240Arquivo, Papel::Arquivo, kCortes240Arquivo}, \
      {&k240Lote, kTeste240Lote, Papel::Cabecalho, kCortes240Lote},        \
      {&layoutT, kTeste240T, Papel::Detalhe, kCortes240T, liquidaT},       \
      {&k240U, kTeste240U, Papel::Complemento, kCortes240U, liquidaU},     \
      {&k240Trailer, kTeste240Trailer, Papel::Trailer, {}},                \
  }
// The general set passes {} as the T list and gives a list only for U, unlike the sets of bank
// 341, where both segments have one.
REGISTROS_240(kRegistros240, k240T, {}, kLiquidaU240);
REGISTROS_240(kRegistros240Itau, k240TItau, kLiquidaTItau, kLiquidaU240);
// Differs from kRegistros240 only in the T layout: the nosso número is taken from columns 47 to
// 57, the last 11 of the 20 columns that the general layout reads.
REGISTROS_240(kRegistros240Curto, k240TCurto, {}, kLiquidaU240);
REGISTROS_240(kRegistros240CurtoItau, k240TCurtoItau, kLiquidaTItau, kLiquidaU240);
// Sicoob's columns are those of the general layout, so k240T is reused. Only the lists differ,
// which is what makes a set of its own necessary.
REGISTROS_240(kRegistros240Sicoob, k240T, kLiquidaSicoob, kLiquidaSicoob);
#undef REGISTROS_240

// ---- Sicoob CNAB 400 ----

constexpr CampoFixo kCamposSicoobCabecalho[] = {
    Campo("IDENTIFICACAO", 1, 2, T::Texto),
    Campo("CODIGO_BANCO", 77, 3, T::Texto),
    Campo("DATA_CREDITO", 95, 6, T::Texto),
};
// Some columns mean something different here than in the Bradesco layout: 176 to 181 hold the
// credit date, where Bradesco has the collection charge in 176 to 188. A line read with the wrong
// family would turn a date into money, so the layouts cannot stand in for one another. The account
// covers columns 32 to 37 and the nosso número 63 to 73.
constexpr CampoFixo kCamposSicoobDetalhe[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("NUMERO_CONTA", 32, 6, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),   Campo("NOSSO_NUMERO", 63, 11, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DATA_CREDITO", 176, 6, T::Texto), Campo("VALOR_DESPESA", 189, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto),  Campo("SEQUENCIAL", 395, 6, T::Texto),
};
constexpr LayoutFixo kSicoobCabecalho{"Retorno Sicoob CNAB 400 header", 400, kCamposSicoobCabecalho,
                                      false};
constexpr LayoutFixo kSicoobDetalhe{"Retorno Sicoob CNAB 400 detalhe", 400, kCamposSicoobDetalhe,
                                    false};
// The header gives two facts about the file: its bank, kept as a number, and its credit date.
// DataCurta fits the six-character field; its year has two digits, which DataRetorno places with
// the help of the current year. The IDENTIFICACAO field of the layout is not cut, as no row needs
// it.
constexpr Corte kCortesSicoobCabecalho[] = {
    {"CODIGO_BANCO", D::BancoArquivo, C::Numero},
    {"DATA_CREDITO", D::CreditoCabecalho, C::DataCurta},
};
// One field feeds several cuts: the seu número, columns 38 to 62, is stored as text and also gives
// the account key (characters 1 to 10), the title key (11 to 25) and the identification. With
// "0000000012000000000000345" the account key is 12 and the title key 345. The last two numbers of
// a cut are the start within the field, from 1, and the width; a cut without them takes the whole
// field.
constexpr Corte kCortesSicoobDetalhe[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"SEU_NUMERO", D::ChaveTitulo, C::Numero, Col::Quantidade, 11, 15},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"SEU_NUMERO", D::ChaveConta, C::Numero, Col::Quantidade, 1, 10},
    {"NUMERO_CONTA", D::NumeroConta, C::Numero},
    {"SEU_NUMERO", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"VALOR_DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::TextoCredito, C::DataCurta},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// The detail record passes an empty liquida list and then true. The detail records of the CNAB 400
// sets in these tables have either a list or this flag, and none has both, so a new record should
// follow one of the two forms. The {} must stay even when empty, as the flag is matched by
// position.
constexpr RegistroRetorno kRegistrosSicoob400[] = {
    {&kSicoobCabecalho, kTeste400Cabecalho, Papel::Cabecalho, kCortesSicoobCabecalho},
    {&kSicoobDetalhe, kTeste400Detalhe, Papel::Detalhe, kCortesSicoobDetalhe, {}, true},
    {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},
};

// ---- Bradesco CNAB 400 (and 444) ----

#define CAMPOS_BRADESCO(nome, larguraNossoNumero)              \
  constexpr CampoFixo nome[] = {                               \
      Campo("TIPO_REGISTRO", 1, 1, T::Texto),                  \
      Campo("IDENTIFICACAO_EMPRESA", 21, 17, T::Texto),        \
      Campo("SEU_NUMERO", 38, 25, T::Texto),                   \
      Campo("NOSSO_NUMERO", 71, larguraNossoNumero, T::Texto), \
      Campo("OCORRENCIA", 109, 2, T::Texto),                   \
      Campo("DATA_OCORRENCIA", 111, 6, T::Texto),              \
      Campo("DESPESA_COBRANCA", 176, 13, T::Texto),            \
      Campo("OUTRAS_DESPESAS", 189, 13, T::Texto),             \
      Campo("VALOR_PAGO", 254, 13, T::Texto),                  \
      Campo("DATA_CREDITO", 296, 6, T::Texto),                 \
      Campo("MOTIVOS", 319, 20, T::Texto),                     \
      Campo("SEQUENCIAL", 395, 6, T::Texto),                   \
  }
// With width 11 the nosso número covers columns 71 to 81. The width is the macro's only variable,
// so a change of any other column moves it for both layouts at once.
CAMPOS_BRADESCO(kCamposBradescoDetalhe, 11);
// Bocom BBM's nosso número is one character longer and covers columns 71 to 82. Read with the
// 11-character layout it would lose its last character and no longer be the same number.
CAMPOS_BRADESCO(kCamposBocomDetalhe, 12);
#undef CAMPOS_BRADESCO
// Shared by the record sets of Bradesco, Athena, BMP, SulInvest, ValeCred and Red Factoring, and
// by the set without portfolio that several other banks use. A changed column in it reaches all of
// those importers.
constexpr LayoutFixo kBradescoDetalhe{"Retorno Bradesco CNAB 400 detalhe", 400,
                                      kCamposBradescoDetalhe, false};
constexpr LayoutFixo kBocomDetalhe{"Retorno Bocom BBM CNAB 400 detalhe", 400, kCamposBocomDetalhe,
                                   false};
// These cuts name only CODIGO_BANCO and DATA_CREDITO, so they work with any header layout that has
// both fields. Factoring NA and Sifra/Opinião rely on this: each has a header layout with the
// credit date elsewhere, columns 296 to 301 and 126 to 131, and reuses this list unchanged.
constexpr Corte kCortesBradescoCabecalho[] = {
    {"CODIGO_BANCO", D::BancoArquivo, C::Numero},
    {"DATA_CREDITO", D::CreditoCabecalho, C::DataCurta},
};
// The portfolio comes last: the members that do not keep it read every cut but that one. The
// title key is the piece of the control number given (BMP: the whole number).
#define CORTES_BRADESCO(nome, desdeTitulo, larguraTitulo)                                     \
  constexpr Corte nome[] = {                                                                  \
      {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},                                   \
      {"SEU_NUMERO", D::ChaveTitulo, C::Numero, Col::Quantidade, desdeTitulo, larguraTitulo}, \
      {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},                               \
      {"SEU_NUMERO", D::ChaveConta, C::Numero, Col::Quantidade, 1, 10},                       \
      {"IDENTIFICACAO_EMPRESA", D::NumeroConta, C::Numero, Col::Quantidade, 11, 6},           \
      {"IDENTIFICACAO_EMPRESA", D::Identificacao},                                            \
      {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},                           \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},                      \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_OPERACAO},                       \
      {"DATA_OCORRENCIA", D::TextoOcorrencia, C::DataCurta},                                  \
      {"DESPESA_COBRANCA", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},                   \
      {"OUTRAS_DESPESAS", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},                    \
      {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},                                \
      {"DATA_CREDITO", D::TextoCredito, C::DataCurta},                                        \
      {"MOTIVOS", D::Motivos},                                                                \
      {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},                                       \
      {"IDENTIFICACAO_EMPRESA", D::Coluna, C::Numero, Col::CARTEIRA_BANCO, 3, 2},             \
  }
// The title key is characters 11 to 25 of the control number. In the same list the company
// identification, columns 21 to 37, gives two more pieces: the account from its characters 11 to
// 16, which are columns 31 to 36, and the portfolio from characters 3 and 4, columns 23 and 24.
// The two charges, columns 176 to 188 and 189 to 201, both go to VALOR_DESPESA with SomaColuna, so
// 2.50 and 1.00 give 3.50; with Coluna the second would replace the first.
CORTES_BRADESCO(kCortesBradescoDetalhe, 11, 15);
// Start 0 and width 0 stand for the whole field. For BMP all 25 characters of the control number
// are the title key, so "0000000000000000000000345" gives title 345. The account key is still cut
// from the first 10 characters of the same text, and is 0 in this example.
CORTES_BRADESCO(kCortesBmpDetalhe, 0, 0);
#undef CORTES_BRADESCO
// A view of the list above without its last entry: 16 of the 17 cuts. It depends on the portfolio
// being last. A cut added after the portfolio would be dropped from this view while the portfolio
// came back in, with no compile error, so new cuts belong before it.
constexpr std::span<const Corte> kCortesSemCarteira{kCortesBradescoDetalhe,
                                                    std::size(kCortesBradescoDetalhe) - 1};
// BMP leaves the portfolio out in the same way, and depends on the same order in the macro.
constexpr std::span<const Corte> kCortesBmp{kCortesBmpDetalhe, std::size(kCortesBmpDetalhe) - 1};

// Members that keep neither the operation date nor the portfolio.
#define CORTES_FACTORING(nome, campoCredito)                                        \
  constexpr Corte nome[] = {                                                        \
      {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},                         \
      {"SEU_NUMERO", D::ChaveTitulo, C::Numero, Col::Quantidade, 11, 15},           \
      {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},                     \
      {"SEU_NUMERO", D::ChaveConta, C::Numero, Col::Quantidade, 1, 10},             \
      {"IDENTIFICACAO_EMPRESA", D::NumeroConta, C::Numero, Col::Quantidade, 11, 6}, \
      {"IDENTIFICACAO_EMPRESA", D::Identificacao},                                  \
      {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},                 \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},            \
      {"DATA_OCORRENCIA", D::TextoOcorrencia, C::DataCurta},                        \
      {"DESPESA_COBRANCA", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},         \
      {"OUTRAS_DESPESAS", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},          \
      {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},                      \
      {campoCredito, D::TextoCredito, C::DataCurta},                                \
      {"MOTIVOS", D::Motivos},                                                      \
      {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},                             \
  }
// The credit date comes from the line's own field, columns 296 to 301. The list has 15 cuts, two
// fewer than the Bradesco one: the operation date and the portfolio are gone. As they are absent
// from the macro itself, no shortened view is needed.
CORTES_FACTORING(kCortesFactoring, "DATA_CREDITO");
// Red Factoring takes the occurrence date as the credit date.
CORTES_FACTORING(kCortesRedFactoring, "DATA_OCORRENCIA");
#undef CORTES_FACTORING

// Builds the three records of a Bradesco-style file: header, detail and trailer. The header and
// trailer are the same for all members; the detail varies in layout, cuts, liquida list and flag.
// A list with commas cannot be written in the call, so it is named before it, and a member without
// one passes {} together with true.
#define REGISTROS_BRADESCO(nome, layoutDetalhe, cortes, liquida, consulta)                   \
  constexpr RegistroRetorno nome[] = {                                                       \
      {&kBradescoCabecalho, kTeste400Cabecalho, Papel::Cabecalho, kCortesBradescoCabecalho}, \
      {&layoutDetalhe, kTeste400Detalhe, Papel::Detalhe, cortes, liquida, consulta},         \
      {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},                                  \
  }
// Shared by Athena, ValeCred and Red Factoring, so a number added for one of them applies to the
// other two as well. Give a member a list of its own when it departs from these, as SulInvest
// does.
constexpr int kLiquidaAthena[] = {6, 15, 17};
// The full form of the family: this set alone uses the complete list of 17 cuts, portfolio
// included.
REGISTROS_BRADESCO(kRegistrosBradesco, kBradescoDetalhe, kCortesBradescoDetalhe, {}, true);
// Used by QI, UY3, Finaxis and Ouribank. They read the same columns and differ only in their
// importer rows, through bank numbers, names and motive tables, so they need no record sets of
// their own.
REGISTROS_BRADESCO(kRegistrosBradescoSemCarteira, kBradescoDetalhe, kCortesSemCarteira, {}, true);
// Only the detail layout changes, for the 12-character nosso número; the cuts are the shared ones,
// since they find the field by name and take it at whatever width the layout gives.
REGISTROS_BRADESCO(kRegistrosBocom, kBocomDetalhe, kCortesSemCarteira, {}, true);
REGISTROS_BRADESCO(kRegistrosBmp, kBradescoDetalhe, kCortesBmp, {}, true);
// Athena has a liquida list of its own and so passes false as the flag. Its cuts are those without
// the portfolio, but they keep the operation date, which the ValeCred and SulInvest cuts do not.
REGISTROS_BRADESCO(kRegistrosAthena, kBradescoDetalhe, kCortesSemCarteira, kLiquidaAthena, false);
// The numbers of kLiquidaAthena plus 90 and 92, used by SulInvest alone.
constexpr int kLiquidaSulInvest[] = {6, 15, 17, 90, 92};
REGISTROS_BRADESCO(kRegistrosSulInvest, kBradescoDetalhe, kCortesFactoring, kLiquidaSulInvest,
                   false);
// Same columns and same list as Athena; the difference is in the cuts, which here store no
// operation date.
REGISTROS_BRADESCO(kRegistrosValeCred, kBradescoDetalhe, kCortesFactoring, kLiquidaAthena, false);
REGISTROS_BRADESCO(kRegistrosRedFactoring, kBradescoDetalhe, kCortesRedFactoring, kLiquidaAthena,
                   false);
#undef REGISTROS_BRADESCO

// ---- Factoring NA: the Bradesco layout with its own columns ----

constexpr CampoFixo kCamposFactoringNaCabecalho[] = {
    Campo("IDENTIFICACAO", 1, 2, T::Texto),
    Campo("CODIGO_BANCO", 77, 3, T::Texto),
    Campo("DATA_CREDITO", 296, 6, T::Texto),
};
// The nosso número is 17 wide and starts at 63, so it covers columns 63 to 79, where the Bradesco
// layout reads 71 to 81. The ranges overlap, and a mix-up would give a plausible but wrong number
// instead of an error. Columns 189 to 201, the second Bradesco charge, are not a field here.
constexpr CampoFixo kCamposFactoringNaDetalhe[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),       Campo("IDENTIFICACAO_EMPRESA", 21, 17, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),        Campo("NOSSO_NUMERO", 63, 17, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),        Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA_COBRANCA", 176, 13, T::Texto), Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO", 296, 6, T::Texto),      Campo("MOTIVOS", 319, 20, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
constexpr LayoutFixo kFactoringNaCabecalho{"Retorno Factoring NA CNAB 400 header", 400,
                                           kCamposFactoringNaCabecalho, false};
constexpr LayoutFixo kFactoringNaDetalhe{"Retorno Factoring NA CNAB 400 detalhe", 400,
                                         kCamposFactoringNaDetalhe, false};
// No identification, portfolio nor operation date; the collection charge alone.
constexpr Corte kCortesFactoringNaDetalhe[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"SEU_NUMERO", D::ChaveTitulo, C::Numero, Col::Quantidade, 11, 15},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"SEU_NUMERO", D::ChaveConta, C::Numero, Col::Quantidade, 1, 10},
    {"IDENTIFICACAO_EMPRESA", D::NumeroConta, C::Numero, Col::Quantidade, 11, 6},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::TextoOcorrencia, C::DataCurta},
    {"DESPESA_COBRANCA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::TextoCredito, C::DataCurta},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Shares no number with the other liquida lists of the CNAB 400 sets: those of Athena, SulInvest
// and UBS contain 6, this one does not. A list copied from a sister member would therefore treat
// this one's lines wrongly.
constexpr int kLiquidaFactoringNa[] = {5, 36, 37, 53};
// Written out instead of made with REGISTROS_BRADESCO, because the macro fixes the header layout
// and this member has its own, with the credit date in columns 296 to 301. The header cuts are
// still the shared ones. The flag after the list is left to its default.
constexpr RegistroRetorno kRegistrosFactoringNa[] = {
    {&kFactoringNaCabecalho, kTeste400Cabecalho, Papel::Cabecalho, kCortesBradescoCabecalho},
    {&kFactoringNaDetalhe, kTeste400Detalhe, Papel::Detalhe, kCortesFactoringNaDetalhe,
     kLiquidaFactoringNa},
    {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},
};

// ---- Sifra/Opinião: the Bradesco layout with its own columns ----

constexpr CampoFixo kCamposSifraCabecalho[] = {
    Campo("IDENTIFICACAO", 1, 2, T::Texto),
    Campo("CODIGO_BANCO", 77, 3, T::Texto),
    Campo("DATA_CREDITO", 126, 6, T::Texto),
};
// The identification and the account are separate fields here, columns 18 to 28 and 31 to 36,
// where Bradesco cuts the account out of the identification. The nosso número sits in columns 127
// to 141, after the occurrence date and not before it. There is neither a charge nor a credit date
// among the fields, so the cuts must take the credit date from DATA_OCORRENCIA.
constexpr CampoFixo kCamposSifraDetalhe[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),   Campo("IDENTIFICACAO_EMPRESA", 18, 11, T::Texto),
    Campo("NUMERO_CONTA", 31, 6, T::Texto),   Campo("SEU_NUMERO", 38, 25, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),    Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("NOSSO_NUMERO", 127, 15, T::Texto), Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("MOTIVOS", 319, 20, T::Texto),      Campo("SEQUENCIAL", 395, 6, T::Texto),
};
constexpr LayoutFixo kSifraCabecalho{"Retorno Sifra/Opinião CNAB 400 header", 400,
                                     kCamposSifraCabecalho, false};
constexpr LayoutFixo kSifraDetalhe{"Retorno Sifra/Opinião CNAB 400 detalhe", 400,
                                   kCamposSifraDetalhe, false};
// No charges, no operation date, no portfolio; the credit date is the occurrence date.
constexpr Corte kCortesSifraDetalhe[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"SEU_NUMERO", D::ChaveTitulo, C::Numero, Col::Quantidade, 11, 15},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"SEU_NUMERO", D::ChaveConta, C::Numero, Col::Quantidade, 1, 10},
    {"NUMERO_CONTA", D::NumeroConta, C::Numero},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::TextoOcorrencia, C::DataCurta},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_OCORRENCIA", D::TextoCredito, C::DataCurta},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Own header and own detail, so the macro does not fit here either. The shared header cuts take
// the credit date from the columns of kSifraCabecalho, 126 to 131, and the trailer is the one
// common to the CNAB 400 sets.
constexpr RegistroRetorno kRegistrosSifra[] = {
    {&kSifraCabecalho, kTeste400Cabecalho, Papel::Cabecalho, kCortesBradescoCabecalho},
    {&kSifraDetalhe, kTeste400Detalhe, Papel::Detalhe, kCortesSifraDetalhe, {}, true},
    {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},
};

// ---- Banco do Brasil CNAB 400: detail records of type 7 ----

constexpr CampoFixo kCamposBrasilDetalhe[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),     Campo("NUMERO_CONTA", 23, 8, T::Texto),
    Campo("SEU_NUMERO", 39, 25, T::Texto),      Campo("NOSSO_NUMERO", 64, 17, T::Texto),
    Campo("TIPO_COBRANCA1", 81, 1, T::Texto),   Campo("TIPO_COBRANCA2", 82, 1, T::Texto),
    Campo("MOTIVO", 87, 2, T::Texto),           Campo("OCORRENCIA", 109, 2, T::Texto),
    Campo("DATA_OCORRENCIA", 111, 6, T::Texto), Campo("DATA_CREDITO", 176, 6, T::Texto),
    Campo("VALOR_DESPESA", 189, 13, T::Texto),  Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// Most fields before the occurrence are displaced against the other layouts: the seu número starts
// at column 39 and not 38, which puts its end at 63 and the nosso número in 64 to 80. Reading it
// from column 38 would shift every digit of the account and title keys cut from it.
constexpr LayoutFixo kBrasilDetalhe{"Retorno Banco do Brasil CNAB 400 detalhe", 400,
                                    kCamposBrasilDetalhe, false};
// Bank-specific test: the detail lines carry type 7, so the kTeste400Detalhe used by the other
// CNAB 400 sets is replaced here.
constexpr Teste kTesteBrasilDetalhe[] = {{"TIPO_REGISTRO", "7"}};
// This list stores two collection types that no other list in these tables fills, each from a
// single column, 81 and 82. The motive field is one code of two characters, columns 87 and 88,
// where Bradesco has room for ten codes in columns 319 to 338. The date of the occurrence fills
// two columns, movement and operation.
constexpr Corte kCortesBrasilDetalhe[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"SEU_NUMERO", D::ChaveTitulo, C::Numero, Col::Quantidade, 11, 15},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"SEU_NUMERO", D::ChaveConta, C::Numero, Col::Quantidade, 1, 10},
    {"NUMERO_CONTA", D::NumeroConta, C::Numero},
    {"SEU_NUMERO", D::Identificacao},
    {"TIPO_COBRANCA1", D::Coluna, C::Numero, Col::TIPO_COBRANCA1},
    {"TIPO_COBRANCA2", D::Coluna, C::Numero, Col::TIPO_COBRANCA2},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_OPERACAO},
    {"VALOR_DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::TextoCredito, C::DataCurta},
    {"MOTIVO", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Own header layout, own header cuts and own detail test; only the trailer is shared with the
// other CNAB 400 sets. The detail record passes no liquida list and sets the flag.
constexpr RegistroRetorno kRegistrosBrasil[] = {
    {&kBrasilCabecalho, kTeste400Cabecalho, Papel::Cabecalho, kCortesBrasilCabecalho},
    {&kBrasilDetalhe, kTesteBrasilDetalhe, Papel::Detalhe, kCortesBrasilDetalhe, {}, true},
    {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},
};

// ---- Itaú CNAB 400 (and 444) ----

constexpr CampoFixo kCamposItauDetalhe[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("IDENTIFICACAO_EMPRESA", 18, 12, T::Texto),
    Campo("CONTROLE", 38, 25, T::Texto),     Campo("NOSSO_NUMERO", 63, 8, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("SEU_NUMERO", 117, 10, T::Texto),  Campo("DESPESA", 176, 13, T::Texto),
    Campo("DESCONTO", 241, 13, T::Texto),    Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO", 296, 6, T::Texto), Campo("MOTIVOS", 378, 8, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// Two numbers that other layouts keep in one field are apart here. CONTROLE, columns 38 to 62,
// carries the account and title keys, while SEU_NUMERO is a text of 10 characters in columns 117
// to 126. Cutting the keys from SEU_NUMERO, as in the other families, would find no characters 11
// to 25. The layout also serves UBS and Voiter.
constexpr LayoutFixo kItauDetalhe{"Retorno Itaú CNAB 400 detalhe", 400, kCamposItauDetalhe, false};
// The paid value of a line with charges carries them.
constexpr Corte kCortesItauDetalhe[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"CONTROLE", D::ChaveTitulo, C::Numero, Col::Quantidade, 11, 15},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"CONTROLE", D::ChaveConta, C::Numero, Col::Quantidade, 1, 10},
    {"IDENTIFICACAO_EMPRESA", D::NumeroConta, C::Numero, Col::Quantidade, 7, 5},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_OPERACAO},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"DESCONTO", D::Coluna, C::Dinheiro, Col::VALOR_DESCONTO},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DESPESA", D::SomaColuna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Same columns as Itaú, different handling. The charge is stored but not added to the paid value:
// with 100.00 paid and a charge of 2.50, the Itaú cuts give a paid value of 102.50 and these give
// 100.00. There is also no NumeroConta cut, no discount and no operation date, and the credit date
// goes through TextoCredito instead of directly to its column.
constexpr Corte kCortesUbsDetalhe[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"CONTROLE", D::ChaveTitulo, C::Numero, Col::Quantidade, 11, 15},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"CONTROLE", D::ChaveConta, C::Numero, Col::Quantidade, 1, 10},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::TextoOcorrencia, C::DataCurta},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::TextoCredito, C::DataCurta},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Goes with the UBS record only. The Itaú set reads the same layout but passes no list and sets
// the flag instead.
constexpr int kLiquidaUbs[] = {6, 8};
// Combines the Bradesco header layout, the Itaú detail layout and cuts of its own. The header is
// cut with kCortesCabecalhoBanco, not with the kCortesBradescoCabecalho that the Itaú set applies
// to the same header layout, so the two sets must not be merged on the ground that their columns
// agree.
constexpr RegistroRetorno kRegistrosUbs[] = {
    {&kBradescoCabecalho, kTeste400Cabecalho, Papel::Cabecalho, kCortesCabecalhoBanco},
    {&kItauDetalhe, kTeste400Detalhe, Papel::Detalhe, kCortesUbsDetalhe, kLiquidaUbs},
    {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},
};
// ---- HSBC: the Itaú frame with its own columns ----

constexpr CampoFixo kCamposHsbcDetalhe[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto), Campo("NUMERO_CONTA", 25, 11, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),  Campo("NOSSO_NUMERO", 63, 11, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),  Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),    Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("MOTIVO", 302, 2, T::Texto),      Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// There is no credit date field and no company identification among these columns, which is why
// the cuts supply both in another way: the credit date from the occurrence date, and the
// identification as a constant. A cut with an empty field name takes its value from its last
// member, here "0", and reads nothing from the line. The motive is a single code in columns 302
// and 303.
constexpr LayoutFixo kHsbcDetalhe{"Retorno HSBC CNAB 400 detalhe", 400, kCamposHsbcDetalhe, false};
// The company's identification is the text "0"; the credit date is the occurrence date.
constexpr Corte kCortesHsbcDetalhe[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"SEU_NUMERO", D::ChaveTitulo, C::Numero, Col::Quantidade, 11, 15},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"SEU_NUMERO", D::ChaveConta, C::Numero, Col::Quantidade, 1, 10},
    {"NUMERO_CONTA", D::NumeroConta, C::Numero},
    {"", D::Identificacao, C::Texto, Col::Quantidade, 0, 0, "0"},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVO", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// The header layout comes from Bradesco and the header cuts are the ones UBS uses. In the detail
// the keys are cut from SEU_NUMERO, columns 38 to 62, and not from a separate control field as for
// Itaú.
constexpr RegistroRetorno kRegistrosHsbc[] = {
    {&kBradescoCabecalho, kTeste400Cabecalho, Papel::Cabecalho, kCortesCabecalhoBanco},
    {&kHsbcDetalhe, kTeste400Detalhe, Papel::Detalhe, kCortesHsbcDetalhe, {}, true},
    {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},
};

// Used at width 400 by three importers (both Itaú ones and Voiter) and at 444 by the first of
// them. A change for one reaches the others, including the rule that adds the charge to the paid
// value: there the plain cut of VALOR_PAGO has to come before the SomaColuna one, or the plain
// value would replace the sum.
constexpr RegistroRetorno kRegistrosItau[] = {
    {&kBradescoCabecalho, kTeste400Cabecalho, Papel::Cabecalho, kCortesBradescoCabecalho},
    {&kItauDetalhe, kTeste400Detalhe, Papel::Detalhe, kCortesItauDetalhe, {}, true},
    {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},
};

// ---- Motive tables ----

constexpr Motivo kMotivosBradesco[] = {
    {2, "00", "Ocorrência aceita"},
    {2, "17", "Data de vencimento anterior a data de emissão"},
    {2, "21", "Espécie do Título inválido"},
    {2, "24", "Data da emissão inválida"},
    {2, "38", "Prazo para protesto inválido"},
    {2, "39", "Pedido para protesto não permitido para título"},
    {2, "43", "Prazo para baixa e devolução inválido"},
    {2, "45", "Nome do Sacado inválido"},
    {2, "46", "Tipo/num. de inscrição do Sacado inválidos"},
    {2, "47", "Endereço do Sacado não informado"},
    {2, "48", "CEP irregular"},
    {2, "50", "CEP referente a Banco correspondente"},
    {2, "53", "Nº de inscrição do Sacador/avalista inválidos  (CPF/CGC)"},
    {2, "54", "Sacador/avalista não informado"},
    {2, "67", "Débito automático agendado"},
    {2, "68", "Débito não agendado - erro nos dados de remessa"},
    {2, "69", "Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {2, "70", "Débito não agendado - Cedente não autorizado pelo Sacado"},
    {2, "71", "Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {2, "72", "Débito não agendado - Código de moeda diferente de R$"},
    {2, "73", "Débito não agendado -  Data de vencimento inválida"},
    {2, "75", "Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
    {2, "86", "Seu número do documento inválido"},
    {3, "02", "Código do registro detalhe inválido"},
    {3, "03", "Código da ocorrência inválida"},
    {3, "04", "Código de ocorrência não permitida para a carteira"},
    {3, "05", "Código de ocorrência não numérico"},
    {3, "07", "Agência/conta/Digito - |Inválido"},
    {3, "08", "Nosso número inválido"},
    {3, "09", "Nosso número duplicado"},
    {3, "10", "Carteira inválida"},
    {3, "16", "Data de vencimento inválida"},
    {3, "18", "Vencimento fora do prazo de operação"},
    {3, "20", "Valor do Título inválido"},
    {3, "21", "Espécie do Título inválida"},
    {3, "22", "Espécie não permitida para a carteira"},
    {3, "24", "Data de emissão inválida"},
    {3, "38", "Prazo para protesto inválido"},
    {3, "44", "Agência Cedente não prevista"},
    {3, "50", "CEP irregular - Banco Correspondente"},
    {3, "63", "Entrada para Título já cadastrado"},
    {3, "68", "Débito não agendado - erro nos dados de remessa"},
    {3, "69", "Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {3, "70", "Débito não agendado - Cedente não autorizado pelo Sacado"},
    {3, "71", "Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {3, "72", "Débito não agendado - Código de moeda diferente de R$"},
    {3, "73", "Débito não agendado - Data de vencimento inválida"},
    {3, "74", "Débito não agendado - Conforme seu pedido, Título não registrado"},
    {3, "75", "Débito não agendado - Tipo de número de inscrição do debitado inválido"},
    {9, "10", "Baixa comandada pelo cliente"},
    {10, "00", "Baixa Comandada"},
    {10, "14", "Título Protestado"},
    {10, "15", "Título excluído"},
    {24, "48", "CEP inválido"},
    {27, "04", "Código de ocorrência não permitido para a carteira"},
    {27, "07", "Agência/Conta/dígito inválidos"},
    {27, "08", "Nosso número inválido"},
    {27, "10", "Carteira inválida"},
    {27, "15", "Carteira/Agência/Conta/nosso número inválidos"},
    {27, "40", "Título com ordem de protesto emitido"},
    {27, "42", "Código para baixa/devolução via Telebradesco inválido"},
    {27, "60", "Movimento para Título não cadastrado"},
    {27, "77", "Transferência para desconto não permitido para a carteira"},
    {27, "85", "Título com pagamento vinculado"},
    {28, "03", "Tarifa de sustação"},
    {28, "04", "Tarifa de protesto"},
    {28, "08", "Custas de protesto"},
    {30, "01", "Código do Banco inválido"},
    {30, "04", "Código de ocorrência não permitido para a carteira"},
    {30, "05", "Código da ocorrência não numérico"},
    {30, "08", "Nosso número inválido"},
    {30, "15", "Característica da cobrança imcopátivel"},
    {30, "16", "Data de vencimento inválido"},
    {30, "17", "Data de vencimento anterior a data de emissão"},
    {30, "18", "Vencimento fora do prazo de operação"},
    {30, "24", "Data de emissão Inválida"},
    {30, "29", "Valor do desconto maior/igual ao valor do Título"},
    {30, "30", "Desconto a conceder não confere"},
    {30, "31", "Concessão de desconto já existente ( Desconto anterior )"},
    {30, "33", "Valor do abatimento inválido"},
    {30, "34", "Valor do abatimento maior/igual ao valor do Título"},
    {30, "38", "Prazo para protesto inválido"},
    {30, "39", "Pedido de protesto não permitido para o Título"},
    {30, "40", "Título com ordem de protesto emitido"},
    {30, "42", "Código para baixa/devolução inválido"},
    {30, "60", "Movimento para Título não cadastrado"},
    {30, "85", "Título com Pagamento Vinculado"},
    {32, "01", "Código do Banco inválido"},
    {32, "02", "Código do registro detalhe inválido"},
    {32, "04", "Código de ocorrência não permitido para a carteira"},
    {32, "05", "Código de ocorrência não numérico"},
    {32, "07", "Agência/Conta/dígito inválidos"},
    {32, "08", "Nosso número inválido"},
    {32, "10", "Carteira inválida"},
    {32, "15", "Características da cobrança incompatíveis"},
    {32, "16", "Data de vencimento inválida"},
    {32, "17", "Data de vencimento anterior a data de emissão"},
    {32, "18", "Vencimento fora do prazo de operação"},
    {32, "20", "Valor do título inválido"},
    {32, "21", "Espécie do Título inválida"},
    {32, "22", "Espécie não permitida para a carteira"},
    {32, "24", "Data de emissão inválida"},
    {32, "28", "Código de desconto via Telebradesco inválido"},
    {32, "29", "Valor do desconto maior/igual ao valor do Título"},
    {32, "30", "Desconto a conceder não confere"},
    {32, "31", "Concessão de desconto - Já existe desconto anterior"},
    {32, "33", "Valor do abatimento inválido"},
    {32, "34", "Valor do abatimento maior/igual ao valor do Título"},
    {32, "36", "Concessão abatimento - Já existe abatimento anterior"},
    {32, "38", "Prazo para protesto inválido"},
    {32, "39", "Pedido de protesto não permitido para o Título"},
    {32, "40", "Título com ordem de protesto emitido"},
    {32, "41", "Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {32, "42", "Código para baixa/devolução inválido"},
    {32, "45", "Nome do Sacado não informado"},
    {32, "46", "Tipo/número de inscrição do Sacado inválidos"},
    {32, "47", "Endereço do Sacado não informado"},
    {32, "48", "CEP Inválido"},
    {32, "50", "CEP referente a um Banco correspondente"},
    {32, "53", "Tipo de inscrição do sacador avalista inválidos"},
    {32, "60", "Movimento para Título não cadastrado"},
    {32, "85", "Título com pagamento vinculado"},
    {32, "86", "Seu número inválido"},
    {35, "81", "Tentativas esgotadas, baixado"},
    {35, "82", "Tentativas esgotadas, pendente"},
};

// A row belongs to one occurrence, so texts shared by several are repeated: the six liquidation
// texts stand under 5, 6, 7, 8 and 15, and the twelve write-off texts under 9, 10 and 20. Change
// or add such a text in each of its groups. Where a text runs over two lines, the adjacent
// literals are joined by the compiler; a comma between them would break the row.
constexpr Motivo kMotivosBrasil[] = {
    {2, "00", "Por meio Magnético/Teletransmissao"},
    {2, "11", "Por Via Convencional"},
    {2, "16", "Por Alteração de Código do Cedente"},
    {2, "17", "Por Alteração da Variação"},
    {2, "18", "Por Alteração da Carteira"},
    {3, "01", "Identificacao invalida"},
    {3, "02", "Variacao da carteira invalida"},
    {3, "03", "Valor dos juros por um dia inválido"},
    {3, "04", "Valor do desconto invalido"},
    {3, "05", "Especie de titulo invalida para carteira/variação"},
    {3, "06", "Especie de valor variavel inválido"},
    {3, "07", "Prefixo da agencia usuaria inválido"},
    {3, "08", "Valor do titulo/apolice invalido"},
    {3, "09", "Data de vencimento invalida"},
    {3, "10", "Fora do prazo /Só admissivel na carteira 11/"},
    {3, "11", "Inexistencia de margem para desconto"},
    {3, "12", "O Banco nao tem agencia na praça do sacado"},
    {3, "13", "Razões cadastrais"},
    {3, "14", "Sacado interligado com o sacador/Só admissível em cobranca simples - cart. 11 e 17"},
    {3, "15",
     "Titulo sacado contra orgao do Poder Público/Só admissivel na cart.11 e sem ordem de "
     "protesto"},
    {3, "16", "Titulo preenchido de forma irregular"},
    {3, "17", "Titulo rasurado"},
    {3, "18", "Ender.do sacado não localizado ou incompleto"},
    {3, "19", "Codigo do cedente invalido"},
    {3, "20", "Nome/endereco do cliente não informado/ECT/"},
    {3, "21", "Carteira invalida"},
    {3, "22", "Quantidade de valor variavel inválida"},
    {3, "23", "Faixa nosso-numero excedida"},
    {3, "24", "Valor do abatimento invalido"},
    {3, "25", "Novo numero do tit. dado pelo cedente inválido"},
    {3, "26", "Valor do IOF de seguro inválido"},
    {3, "27", "Nome do sacado/cedente inválido ou não informado"},
    {3, "28", "Data do novo vencimento inválida"},
    {3, "29", "Endereco nao informado"},
    {3, "30", "Registro de titulo já liquidado/cart.17-tipo 4/"},
    {3, "31", "Número do bordero inválido"},
    {3, "32", "Nome da pessoa autorizada inválido"},
    {3, "33", "Nosso numero já existente"},
    {3, "34", "Numero da prestacao do contrato inválido"},
    {3, "35", "percentual de desconto inválido"},
    {3, "36", "Dias para fichamento de protesto inválido"},
    {3, "37", "Data de emissao do titulo inválida"},
    {3, "38", "Data do vencimento anterior aa data da emissão do titulo"},
    {3, "39", "Comando de alteração indevido para a carteira"},
    {3, "40", "Tipo de moeda inválido"},
    {3, "41", "Abatimento nao permitido"},
    {3, "42", "CEP/UF inválido/nao compativeis /ECT/"},
    {3, "43", "Codigo de unidade variavel incompatível com a data de emissão do título"},
    {3, "44", "Dados para debito ao sacado inválidos"},
    {3, "45", "Carteira/variação encerrada"},
    {3, "46", "Convenio encerrado"},
    {3, "47", "Titulo tem valor diverso do informado"},
    {3, "48", "Motivo de baixa inválido para a carteira"},
    {3, "49", "Abatimento a cancelar nao consta do título"},
    {3, "50", "Comando incompatível com a carteira"},
    {3, "51", "Codigo do convenente inválido"},
    {3, "52", "Abatimento igual ou maior que o valor do título"},
    {3, "53", "Titulo já se encontra na situação pretendida"},
    {3, "54", "Titulo fora do prazo admitido para a conta 1"},
    {3, "55", "Novo vencimento fora dos limites da carteira"},
    {3, "56", "Titulo nao pertence ao convenente"},
    {3, "57", "Variação incompatível com a carteira"},
    {3, "58", "Impossivel a transferencia para a cart. indicada"},
    {3, "59", "Titulo vencido em transferência para a cart.51"},
    {3, "60", "Titulo com prazo superior a 179 dias em transferencia para carteira 51"},
    {3, "61", "Titulo já foi fichado para protesto"},
    {3, "62", "Alteração da situação de débito inválida para o código de responsabilidade"},
    {3, "63", "DV do nosso número inválido"},
    {3, "64", "Titulo nao passivel de débito/baixa-situação anormal"},
    {3, "65", "Titulo com ordem de não protestar-não pode ser encaminhado a cartório"},
    {3, "67", "Titulo/carnê rejeitado"},
    {3, "69", "Valor/Percentual de Juros Inválido"},
    {3, "70", "Título já se encontra isento de juros"},
    {3, "71", "Código de Juros Inválido"},
    {3, "72", "Pedido de Protesto Recusado - Cidade do Sacado Não Protesta Títulos. do sacado"},
    {3, "80", "Nosso numero invalido"},
    {3, "81",
     "Data para concessão do desconto inválida. Erro na data ou data anterior a de emissão"},
    {3, "82", "CEP do sacado inválido"},
    {3, "83", "Carteira/variação nao localizada no cedente"},
    {3, "84", "Titulo nao localizado na existência"},
    {3, "99", "Outros motivos"},
    {5, "01", "Liquidação Normal"},
    {6, "01", "Liquidação Normal"},
    {7, "01", "Liquidação Normal"},
    {8, "01", "Liquidação Normal"},
    {15, "01", "Liquidação Normal"},
    {5, "02", "Liquidação por Conta"},
    {6, "02", "Liquidação por Conta"},
    {7, "02", "Liquidação por Conta"},
    {8, "02", "Liquidação por Conta"},
    {15, "02", "Liquidação por Conta"},
    {5, "03", "Liquidação por Saldo"},
    {6, "03", "Liquidação por Saldo"},
    {7, "03", "Liquidação por Saldo"},
    {8, "03", "Liquidação por Saldo"},
    {15, "03", "Liquidação por Saldo"},
    {5, "04", "Liquidação com Cheque a Compensar"},
    {6, "04", "Liquidação com Cheque a Compensar"},
    {7, "04", "Liquidação com Cheque a Compensar"},
    {8, "04", "Liquidação com Cheque a Compensar"},
    {15, "04", "Liquidação com Cheque a Compensar"},
    {5, "07", "Liquidação na Apresentação"},
    {6, "07", "Liquidação na Apresentação"},
    {7, "07", "Liquidação na Apresentação"},
    {8, "07", "Liquidação na Apresentação"},
    {15, "07", "Liquidação na Apresentação"},
    {5, "09", "Liquidação em Cartório"},
    {6, "09", "Liquidação em Cartório"},
    {7, "09", "Liquidação em Cartório"},
    {8, "09", "Liquidação em Cartório"},
    {15, "09", "Liquidação em Cartório"},
    {9, "00", "Solicitada pelo Cliente"},
    {10, "00", "Solicitada pelo Cliente"},
    {20, "00", "Solicitada pelo Cliente"},
    {9, "15", "Por protesto do título"},
    {10, "15", "Por protesto do título"},
    {20, "15", "Por protesto do título"},
    {9, "18", "Por alteração da Carteira"},
    {10, "18", "Por alteração da Carteira"},
    {20, "18", "Por alteração da Carteira"},
    {9, "19", "Por débito automática"},
    {10, "19", "Por débito automática"},
    {20, "19", "Por débito automática"},
    {9, "31", "Por liquidação anterior do título"},
    {10, "31", "Por liquidação anterior do título"},
    {20, "31", "Por liquidação anterior do título"},
    {9, "32", "Por habilitação em processo"},
    {10, "32", "Por habilitação em processo"},
    {20, "32", "Por habilitação em processo"},
    {9, "33", "Incobrável por Nosso Intermédio"},
    {10, "33", "Incobrável por Nosso Intermédio"},
    {20, "33", "Incobrável por Nosso Intermédio"},
    {9, "34", "Por estar transferido para créditos em liquidação"},
    {10, "34", "Por estar transferido para créditos em liquidação"},
    {20, "34", "Por estar transferido para créditos em liquidação"},
    {9, "46", "Por alteração do código do cedente"},
    {10, "46", "Por alteração do código do cedente"},
    {20, "46", "Por alteração do código do cedente"},
    {9, "47", "Por alteração da variação"},
    {10, "47", "Por alteração da variação"},
    {20, "47", "Por alteração da variação"},
    {9, "51", "Por acerto"},
    {10, "51", "Por acerto"},
    {20, "51", "Por acerto"},
    {9, "90", "Automática"},
    {10, "90", "Automática"},
    {20, "90", "Automática"},
    {72, "00", "Transferencia de titulo de Cobrança Simples para Descontada"},
    {72, "52", "Reembolso de titulo Vendor ou Descontado"},
};

// Covers occurrences 3, 16 and 17 only; for others the lookup gives no text. The same code means
// different things by occurrence: "21" is "AG. COBRADORA" under 3 and "TÍTULO NÃO REGISTRADO NO
// SISTEMA" under 16. The latter text is repeated letter for letter in kErroItau, with the same
// occurrence 16, so change both together.
constexpr Motivo kMotivosItau[] = {
    {3, "03", "NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {3, "04", "SIGLA DO ESTADO INVÁLIDA"},
    {3, "05", "PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
    {3, "07", "VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
    {3, "08", "NOME DO SACADO NÃO INFORMADO OU DESLOCADO "},
    {3, "09", "AGÊNCIA/CONTA ENCERRADA "},
    {3, "10", "LOGRADOURO NÃO INFORMADO OU DESLOCADO"},
    {3, "11", "CEP NÃO NUMÉRICO"},
    {3, "12", "SACADOR/AVALISTA NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {3, "13", "CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {3, "14", "NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
    {3, "15", "NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
    {3, "18", "DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
    {3, "19", "OCORRÊNCIA INVÁLIDA"},
    {3, "21", "AG. COBRADORA"},
    {3, "22", "CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
    {3, "27", "CGC DO CEDENTE INAPTO"},
    {3, "29", "CATEGORIA DA CONTA INVÁLIDA "},
    {3, "35", "IOF MAIOR QUE 5%"},
    {3, "36", "QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
    {3, "37", "NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {3, "42", "NOSSO NÚMERO FORA DE FAIXA"},
    {3, "52", "EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
    {3, "53", "EMPRESA NÃO ACEITA BANCO CORRESPONDENTE  - COBRANÇA MENSAGEM"},
    {3, "54", "BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
    {3, "55", "CEP NÃO PERTENCE A DEPOSITÁRIA INFORMADA"},
    {3, "56", "VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
    {3, "57", "CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS"},
    {3, "60", "VALOR DO ABATIMENTO INVÁLIDO"},
    {3, "61", "JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {3, "62", "VALOR DO DESCONTO MAIOR QUE O VALOR DO TÍTULO"},
    {3, "63", "IMPORTÂNCIA POR DIA DE DESCONTO NÃO PERMITIDO"},
    {3, "64", "DATA DE EMISSÃO DO TÍTULO INVÁLIDA (VENDOR)"},
    {3, "65", "TAXA INVÁLIDA (VENDOR)"},
    {3, "66", "INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)"},
    {3, "67", "VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
    {3, "68", "CARTEIRA INVÁLIDA"},
    {3, "91", "DAC AGÊNCIA / CONTA CORRENTE INVÁLIDO"},
    {3, "92", "DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO"},
    {3, "93", "SIGLA ESTADO INVÁLIDA"},
    {3, "94", "SIGLA ESTADO INCOMPATÍVEL COM CEP DO SACADO"},
    {3, "95", "CEP DO SACADO NÃO NUMÉRICO OU INVÁLIDO"},
    {3, "96", "ENDEREÇO / NOME / CIDADE SACADO INVÁLIDO"},
    {3, "98", "REGISTRO MENSAGEM SEM FLASH CADASTRADO OU FLASH INFORMADO DIFERENTE DO CADASTRADO"},
    {3, "99", "CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
    {17, "02", "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {17, "04", "SIGLA DO ESTADO INVÁLIDA"},
    {17, "05", "DATA DE VENCIMENTO INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {17, "06", "VALOR DO TÍTULO COM OUTRA ALTERAÇÃO SIMULTÂNEA"},
    {17, "08", "NOME DO SACADO COM O MESMO CONTEÚDO"},
    {17, "09", "AGÊNCIA/CONTA INCORRETA"},
    {17, "11", "CEP INVÁLIDO "},
    {17, "13", "SEU NÚMERO COM O MESMO CONTEÚDO "},
    {17, "16", "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADA"},
    {17, "21", "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO "},
    {17, "53", "INSTRUÇÃO COM O MESMO CONTEÚDO"},
    {17, "54", "DATA VENCIMENTO PARA BANCOS CORRESPONDENTES INFERIOR AO ACEITO PELO BANCO"},
    {17, "55", "ALTERAÇÕES IGUAIS PARA O MESMO CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {17, "56", "CGC/CPF INVÁLIDO NÃO NUMÉRICO OU ZERADO"},
    {17, "57", "PRAZO DE VENCIMENTO INFERIOR A 15 DIAS"},
    {17, "60", "VALOR DE IOF - ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE N.S. - MOEDA VARIÁVEL"},
    {17, "61", "TÍTULO JÁ BAIXADO OU LIQUIDADO OU NÃO EXISTE TÍTULO CORRESPONDENTE NO SISTEMA"},
    {17, "66", "ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE NOTAS DE SEGUROS - MOEDA VARIÁVEL"},
    {17, "81", "ALTERAÇÃO BLOQUEADA - TÍTULO COM PROTESTO"},
    {16, "01", "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {16, "06", "NOSSO NÚMERO IGUAL A ZEROS "},
    {16, "09", "CGC/CPF  DO SACADOR/AVALISTA INVÁLIDO "},
    {16, "10", "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
    {16, "14", "REGISTRO EM DUPLICIDADE"},
    {16, "15", "CGC/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
    {16, "21", "TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {16, "22", "TÍTULO BAIXADO OU LIQUIDADO"},
    {16, "23", "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
    {16, "24", "INSTRUÇÃO INCOMPATÍVEL - EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {16, "25", "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {16, "26", "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
    {16, "27", "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO  "},
    {16, "28", "JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO"},
    {16, "29",
     "VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO, OU VALOR DO "
     "ABATIMENTO MAIOR QUE 90% DO VALOR DO TÍTULO"},
    {16, "30", "EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO"},
    {16, "31", "EXISTE UMA OCORRÊNCIA DO SACADO QUE BLOQUEIA A INSTRUÇÃO"},
    {16, "32", "DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO"},
    {16, "33",
     "ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO"},
    {16, "34",
     "INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO "},
    {16, "35", "SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE"},
    {16, "36", "TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {16, "37", "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA "},
};

// BMP Money Plus: the Bradesco table without the rows it does not have (no text), with its
// own texts and its added rows.
constexpr Motivo kMotivosBmp[] = {
    {2, "38", ""},
    {2, "39", ""},
    {2, "67", ""},
    {2, "68", ""},
    {2, "69", ""},
    {2, "70", ""},
    {2, "71", ""},
    {2, "72", ""},
    {2, "73", ""},
    {2, "75", ""},
    {3, "38", ""},
    {3, "68", ""},
    {3, "69", ""},
    {3, "70", ""},
    {3, "71", ""},
    {3, "72", ""},
    {3, "73", ""},
    {3, "74", ""},
    {3, "75", ""},
    {10, "15", ""},
    {28, "03", ""},
    {28, "04", ""},
    {28, "08", ""},
    {32, "07", ""},
    {32, "38", ""},
    {32, "39", ""},
    {32, "40", ""},
    {32, "41", ""},
    {32, "42", ""},
    {2, "45", "Nome do Pagador inválido"},
    {2, "46", "Tipo/num. de inscrição do Pagador inválidos"},
    {2, "47", "Endereço do Pagador não informado"},
    {2, "48", "CEP Inválido"},
    {2, "53", "Nº de inscrição do Pagador/avalista inválidos (CPF/CNPJ)"},
    {2, "54", "Pagador/avalista não informado"},
    {3, "44", "Código da Moeda Inválido"},
    {9, "10", "Baixa Comandada pelo cliente"},
    {10, "00", "Baixado Conforme Instruções da Agência"},
    {27, "42", "Código para baixa/devolução inválido"},
    {32, "02", "Código Registro Detalhe Inválido"},
    {32, "28", "Código de desconto inválido"},
    {32, "45", "Nome do Pagador não informado"},
    {32, "46", "Tipo/número de inscrição do Pagador inválidos"},
    {32, "47", "Endereço do Pagador não informado"},
    {32, "53", "Tipo de inscrição do pagador avalista inválidos"},
    {2, "01", "Código do Banco inválido"},
    {2, "02", "Pendente de Autorização (Autorização Débito Automático)"},
    {2, "03", "Pendente de Ação do Pagador (autorização Débito Automática – DATA VENCIMENTO)"},
    {2, "04", "Código do movimento não permitido para a carteira"},
    {2, "15", "Características da cobrança incompatíveis"},
    {2, "27", "Valor/taxa de juros mora inválido"},
    {2, "87", "Título baixado por Coobrigação e devolvido para carteira"},
    {3, "13", "Identificação da emissão do bloqueto inválida"},
    {3, "23", "Tipo Pagamento não contratado"},
    {3, "27", "Valor/Taxa de Juros Mora Invalido"},
    {3, "28", "Código do desconto inválido"},
    {3, "29", "Valor Desconto > ou = valor título"},
    {3, "34", "Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {3, "35", "Informe um Código Juros Título válido"},
    {3, "36", "Informe um Código Multa Título válido"},
    {3, "37", "Informe um UF do Pagador válido"},
    {3, "45", "Nome do pagador não informado"},
    {3, "46", "Tipo/número de inscrição do pagador inválidos"},
    {3, "47", "Endereço do pagador não informado"},
    {3, "48", "CEP Inválido"},
    {3, "49", "CEP sem Praça de Cobrança"},
    {3, "51", "Tipo Sacador/Avalista inválido"},
    {3, "52", "Identificador do Sacador/Avalista inválido"},
    {3, "53", "Nome/Razão Social do Sacador/Avalista não informado"},
    {3, "59", "Valor/Percentual da Multa Inválido"},
    {3, "65", "Limite excedido"},
    {3, "79", "Data de Juros de Mora Inválida"},
    {3, "80", "Data do Desconto Inválida"},
    {3, "86", "Seu Número Inválido"},
    {3, "88", "Para esse modelo de boleto, não é permitido o tipo de juros selecionado"},
    {3, "89", "Boleto de Proposta ou Depósito e Aporte deve ser isento de juros"},
    {3, "90", "Boleto de Proposta ou Depósito e Aporte deve ser isento de multa"},
    {3, "91",
     "Para registrar um boleto híbrido, a conta atrelada ao cedente deve ter pelo menos uma chave "
     "PIX registrada"},
    {3, "92", "Para boleto híbrido, a data de vencimento deve ser maior que a data atual"},
    {3, "93", "Para boleto híbrido, a data de expiração deve ser maior que a data de vencimento"},
    {3, "94",
     "Para boleto híbrido, a data do desconto deve ser maior que a data atual e menor que a data "
     "do vencimento"},
    {3, "95", "Saldo insuficiente para registrar o boleto"},
    {3, "96",
     "Código de juros Percentual Dias Corridos não permitido para o tipo de modelo de cálculo 01"},
    {3, "97", "Código de barras já utilizado"},
    {3, "98", "O conteúdo do texto informativo do cliente beneficiário é inválido"},
    {6, "15", "Crédito Indisponível"},
    {10, "16", "Título Baixado pelo Banco por decurso Prazo"},
    {10, "20", "Titulo Baixado e Transferido para Desconto"},
    {17, "00", "Crédito Indisponível"},
    {24, "49", "CEP sem praça de Cobrança"},
    {27, "02", "Código do registro detalhe Invalido"},
    {27, "09", "Nosso Número Duplicado"},
    {27, "16", "Data Vencimento Invalida"},
    {27, "18", "Vencimento Fora do Prazo de Operação"},
    {27, "20", "Valor Título Inválido"},
    {27, "45", "Nome do sacado não informado ou inválido"},
    {27, "46", "Tipo/Número de Inscrição do Sacado inválido"},
    {27, "47", "Endereço do sacado não informado"},
    {27, "48", "CEP Inválido"},
    {27, "86", "Seu Número Inválido"},
    {28, "02", "Tarifa de permanência título cadastrado"},
    {28, "12", "Tarifa de registro"},
    {28, "13", "Tarifa de registro"},
    {28, "14", "Tarifa título pago compensação"},
    {28, "15", "Tarifa título baixado não pago"},
    {28, "17", "Tarifa concessão abatimento"},
    {28, "18", "Tarifa cancelamento de abatimento"},
    {28, "19", "Tarifa concessão desconto"},
    {28, "20", "Tarifa cancelamento desconto"},
    {28, "40", "Baixa registro em duplicidade"},
    {28, "41", "Tarifa título baixado decurso prazo"},
    {28, "43", "Tarifa título baixado via remessa"},
    {28, "45", "Tarifa título baixado conf. Pedido"},
    {28, "99", "Tr.Tít. Baixado por decurso prazo"},
    {32, "23", "Tipo Pagamento não contratado"},
    {32, "26", "Código Juros Mora Inválido"},
    {32, "27", "Valor/Taxa Juros Mora Inválido"},
    {32, "52", "Unidade da Federação Inválida"},
    {32, "65", "Limite Excedido"},
    {32, "66", "Numero Autorização Inexistente"},
};

// HSBC: the texts of occurrence 6 (liquidation).
constexpr Motivo kMotivosHsbc[] = {
    {6, "01", "Valor do desconto não informado/inválido"},
    {6, "02", "Inexistência de agência do HSBC na praça do sacado"},
    {6, "03", "CEP do sacado incorreto ou inválido"},
    {6, "04", "Cadastro do cedente não aceita banco correspondente."},
    {6, "05", "Tipo de moeda inválido."},
    {6, "06",
     "Prazo de protesto indefinido (não informado)/inválido ou prazo de protesto inferior ao tempo "
     "decorrido da data de vencimento em relação ao envio da instrução de alteração de prazo."},
    {6, "07", "Data do vencimento inválida."},
    {6, "08",
     "Nosso número(número bancário) utilizado não possui vinculação com a conta cobrança."},
    {6, "09", "Taxa mensal de mora acima do permitido (170%)."},
    {6, "10", "Taxa de multa acima do permitido (10% ao mês)."},
    {6, "11", "Data limite de desconto inválida."},
    {6, "12", "CEP Inválido/Inexistência de Ag HSBC."},
    {6, "13", "Taxa de multa inválida."},
    {6, "14", "Valor diário da multa não informado."},
    {6, "15", "Quantidade de dias após vencimento para incidência da multa não informada."},
    {6, "16", "Outras irregularidades."},
    {6, "17", "Data de início da multa inválida."},
    {6, "18", "Nosso número (número bancário) já existente para outro título."},
    {6, "19", "Valor do título inválido."},
    {6, "20", "Ausência CEP/Endereço/CNPJ ou Sacador Avalista."},
    {6, "21", "Título sem borderô."},
    {6, "22", "Número da conta do cedente não cadastrado."},
    {6, "23", "Instrução não permitida para título em garantia de operação."},
    {6, "24", "Condição de desconto não permitida para titulo em garantia de Operação."},
    {6, "25", "Utilizada mais de uma instrução de multa."},
    {6, "26", "Ausência do endereço do sacado."},
    {6, "27", "CEP inválido.do sacado."},
    {6, "28", "Ausência do CPF/CNPJ do sacado em título com instrução de protesto."},
    {6, "29", "Agência cedente informada inválida."},
    {6, "30", "Número da conta do cedente inválido."},
    {6, "31", "Contrato garantia não cadastrado/inválido."},
    {6, "32", "Tipo de carteira inválido."},
    {6, "33", "Conta corrente do cedente não compatível com o órgão do contratante."},
    {6, "34", "Faixa de aplicação não cadastrada/inválida."},
    {6, "35", "Nosso número (número bancário) inválido."},
    {6, "36", "Data de emissão do título inválida."},
    {6, "37", "Valor do título acima de R$ 5.000.000,00 (Cinco milhões de reais)."},
    {6, "38", "Data de desconto menor que data da emissão."},
    {6, "39", "Espécie inválida."},
    {6, "40", "Ausência no nome do sacador avalista."},
    {6, "41", "Data de início de multa menor que data de emissão."},
    {6, "42", "Quantidade de moeda variável inválida."},
    {6, "43", "Controle do participante inválido."},
    {6, "44", "Nosso número (número bancário) duplicado no mesmo movimento."},
    {6, "45", " Título não aceito para compor a carteira de garantias"},
    {6, "46", "Registro Borderô Emissão Expressa."},
    {6, "47", "Registro Borderô Emissão Banco Com Comprovante de entrega."},
    {6, "48", "Registro Borderô Emissão Banco Sem Comprovante de Entrega."},
    {6, "49", "Registro Meios Magnéticos Emissão Expressa."},
    {6, "50", "Título liquidado em..../..../... .(Vide data nas posições 111 a 116)."},
    {6, "51", "Data de emissão da ocorrência inválida"},
    {6, "52", "Nosso número (número bancário) duplicado."},
    {6, "53", "Código de ocorrência comandada inválido."},
    {6, "54", "Valor do desconto concedido inválido. (Vide valor nas posições 228 a 240)."},
    {6, "55", "Data de prorrogação de vencimento não informada."},
    {6, "56", "Outras irregularidades."},
    {6, "57", "Ocorrência não permitida para título em garantia de operações."},
    {6, "58",
     "Nosso número (número bancário) comandado na instrução/ocorrência não possui vinculação com a "
     "conta cobrança."},
    {6, "59",
     "Nosso número (número bancário) comandado na baixa não possui vinculação com a conta "
     "cobrança."},
    {6, "60", "Valor do desconto igual ou maior que o valor do título."},
    {6, "61", "Titulo com valor em moeda variável não permite condição de desconto."},
    {6, "62", "Data do desconto informada não coincide com o registro do título."},
    {6, "63", "Titulo não possui condição de desconto diário."},
    {6, "64", "Título baixado em...../...../.....(Vide data nas posições 111 a 116)"},
    {6, "65", "Título devolvido em...../...../.....(Vide data nas posições 111 a 116)"},
    {6, "66", "Valor do título não confere com o registrado."},
    {6, "67", "Nosso número (número bancário) não informado."},
    {6, "68", "Nosso número (número bancário) inválido."},
    {6, "69", "Concessão de abatimento não é permitida para moeda diferente de Real."},
    {6, "70", "Valor do abatimento concedido inválido. (Vide valor na posições 111 a 116)."},
    {6, "71", "Cancelamento comandado sobre título sem abatimento."},
    {6, "72", "Concessão de desconto não é permitida para moeda diferente de real."},
    {6, "73", "Valor do desconto não informado."},
    {6, "74", "Cancelamento comandado sobre título sem desconto."},
    {6, "75", "Data de vencimento alterado inválida. (Vide data nas posições 111 a 116)."},
    {6, "76", "Data de prorrogação de vencimento inválida."},
    {6, "77", "Data da instrução inválida."},
    {6, "78", "Protesto comandado em duplicidade no mesmo dia."},
    {6, "79",
     "Título não possui instrução de protesto ou está com entrada já confirmada em cartório."},
    {6, "80", "Título não possui condição de desconto."},
    {6, "81", "Título não possui instrução de abatimento."},
    {6, "82", "Valor de juros inválido."},
    {6, "83", "Nosso número (número bancário) inexistente."},
    {6, "84", "Baixa/liquidação por órgão não autorizado."},
    {6, "85", "Instrução de protesto recusada/inválida."},
    {6, "86", "Instrução não permitida para banco correspondente."},
    {6, "87", "Valor da instrução inválido."},
    {6, "88", "Instrução inválida para tipo de carteira."},
    {6, "89", "Valor do desconto informado não coincide com o registro do título."},
    {6, "90", "Registro Meios Magnéticos Emissão Banco Com Comprovante de Entrega."},
    {6, "91", "Registro Meios Magnéticos Emissão Banco Sem Comprovante de Entrega."},
    {6, "92", "Liquidação Auto Atendimento."},
    {6, "93", "Liquidação Boca de Caixa."},
    {6, "94", "Liquidação Interbancária."},
    {6, "95", "Instruções de Protesto Automática."},
    {6, "96", "Instrução de Protesto Manual."},
    {6, "97", "Outras Instruções Automáticas"},
    {6, "98", "Outras Instruções Manuais"},
    {6, "99", "Bancos Correspondentes"},
};

// Finaxis names its own telephone service in two texts.
constexpr Motivo kMotivosFinaxis[] = {
    {27, "42", "Código para baixa/devolução via Telefinaxis inválido"},
    {32, "28", "Código de desconto via TeleFinaxis inválido"},
};
// A motive table is a list of row sets, even when it has one, so that a bank can lay its
// differences over a common set. TextoMotivo goes through the list from last to first, and a later
// set therefore wins over an earlier one.
constexpr std::span<const Motivo> kTabelaBradesco[] = {kMotivosBradesco};
// The Finaxis rows come second in order to win: for occurrence 27, code "42" gives the Telefinaxis
// text. Code "04" of the same occurrence is not among them, so the search goes on and finds the
// Bradesco text. With the two sets swapped, the Finaxis rows would never be reached.
constexpr std::span<const Motivo> kTabelaFinaxis[] = {kMotivosBradesco, kMotivosFinaxis};
constexpr std::span<const Motivo> kTabelaBrasil[] = {kMotivosBrasil};
// Its rows are for occurrence 6 alone, so any other occurrence gives an empty text, whatever the
// code.
constexpr std::span<const Motivo> kTabelaHsbc[] = {kMotivosHsbc};
// The rows of Factoring NA and Voiter come from the motivos namespace and are not laid over the
// Bradesco or Itaú set: a code they lack has no text, rather than the text of the bank whose
// columns are used.
constexpr std::span<const Motivo> kTabelaFactoring[] = {motivos::kMotivosFactoring};
constexpr std::span<const Motivo> kTabelaVoiter[] = {motivos::kMotivosVoiter};
// Three cases for occurrence 2 show the layering. Code "48" is replaced: "CEP Inválido" instead of
// "CEP irregular". Code "38" has an empty text in kMotivosBmp, and that row still matches and ends
// the search, so the Bradesco text is hidden. Code "17" is not in kMotivosBmp and falls through to
// the Bradesco row. Deleting a blank row would thus bring the Bradesco text back.
constexpr std::span<const Motivo> kTabelaBmp[] = {kMotivosBradesco, kMotivosBmp};
constexpr std::span<const Motivo> kTabelaItau[] = {kMotivosItau};

// ---- Layout items of each family ----

constexpr VarianteRetorno kVariantes240[] = {
    {0, 341, 240, kRegistros240Itau},
    {0, 0, 240, kRegistros240},
    {1, 341, 240, kRegistros240CurtoItau},
    {1, 0, 240, kRegistros240Curto},
};
// Here the second item is a true 400-column file, unlike kVariantes240, where item 1 still reads
// lines of 240 columns and only shortens the nosso número. Neither row is tied to a bank, so the 0
// stands in the second place.
constexpr VarianteRetorno kVariantesSicoob[] = {
    {0, 0, 240, kRegistros240Sicoob},
    {1, 0, 400, kRegistrosSicoob400},
};
// Items 1 and 2 share one record set and differ in the line width, 400 or 444. This works because
// the fields end at column 400 at the latest: the same positions hold in both, and nothing is cut
// from the 44 extra columns. Item 0, CNAB 240, is absent for this family, and its importers carry
// a message for it instead.
#define VARIANTES_BRADESCO(nome, registros) \
  constexpr VarianteRetorno nome[] = {{1, 0, 400, registros}, {2, 0, 444, registros}}
VARIANTES_BRADESCO(kVariantesBradesco, kRegistrosBradesco);
// One array for QI, UY3, Finaxis and Ouribank, just as they share the record set.
VARIANTES_BRADESCO(kVariantesBradescoSemCarteira, kRegistrosBradescoSemCarteira);
VARIANTES_BRADESCO(kVariantesBocom, kRegistrosBocom);
VARIANTES_BRADESCO(kVariantesAthena, kRegistrosAthena);
VARIANTES_BRADESCO(kVariantesBmp, kRegistrosBmp);
// SulInvest, ValeCred and Red Factoring have the 400-column item alone, so the macro, which adds a
// 444 row too, is not used for them.
constexpr VarianteRetorno kVariantesSulInvest[] = {{1, 0, 400, kRegistrosSulInvest}};
constexpr VarianteRetorno kVariantesValeCred[] = {{1, 0, 400, kRegistrosValeCred}};
constexpr VarianteRetorno kVariantesRedFactoring[] = {{1, 0, 400, kRegistrosRedFactoring}};
#undef VARIANTES_BRADESCO
constexpr VarianteRetorno kVariantesBrasil[] = {{1, 0, 400, kRegistrosBrasil}};
constexpr VarianteRetorno kVariantesSifra[] = {{1, 0, 400, kRegistrosSifra}};
constexpr VarianteRetorno kVariantesFactoringNa[] = {{1, 0, 400, kRegistrosFactoringNa}};
// Only this Itaú importer takes 444-column lines as well, with the same records. The array after
// it, without that row, serves the other Itaú importer and Voiter; adding a width there would open
// it to both.
constexpr VarianteRetorno kVariantesItauJan00[] = {{1, 0, 400, kRegistrosItau},
                                                   {2, 0, 444, kRegistrosItau}};
constexpr VarianteRetorno kVariantesItau[] = {{1, 0, 400, kRegistrosItau}};
constexpr VarianteRetorno kVariantesUbs[] = {{1, 0, 400, kRegistrosUbs}};
constexpr VarianteRetorno kVariantesHsbc[] = {{1, 0, 400, kRegistrosHsbc}};

// An instruction the bank rejected for a title it does not know: the user corrects it before
// the processing.
constexpr ErroInstrucao kErroItau{16, "TÍTULO NÃO REGISTRADO NO SISTEMA",
                                  "Instrução Rejeitada! Verifique se ela foi registrada no Banco "
                                  "e em caso afirmativo, corrija antes de Processar! "};

// Short names for the credit rules. In these tables a rule and the cuts go together: the importers
// under kOcorrencia have a TextoOcorrencia cut in their detail records, and so has Factoring NA
// with its variant of the rule, while those under kMovimento have none. An importer moved from one
// rule to the other needs its cuts looked at too.
constexpr RegraCredito kOcorrencia = RegraCredito::CaucionadaOcorrencia;
// Of the importers under this rule, the Itaú, Voiter and HSBC ones write DATA_CREDITO directly to
// its column, while the CNAB 240, Sicoob and Banco do Brasil ones pass it as TextoCredito.
constexpr RegraCredito kMovimento = RegraCredito::CaucionadaMovimento;

// Builds the message for the missing CNAB 240 layout by joining literals at compile time, so the
// argument has to be a literal and not a variable. The wording "para o" suits masculine names
// only; ValeCred, which takes "para a", writes its message in full, and the generic Bradesco
// importer does so for its {banco} placeholder.
#define LAYOUT_240(nome) "Layout \"CNAB240\" não disponível para o " nome "."

// One row per exported function, filled by position. The four bank numbers are separate settings
// even though they agree in every row but two: Bocom BBM has 107, 33, 33, 107 and QI has 329, 237,
// 329, 329, so their order matters. The first two rows have no motives, shown by {}, and end in
// true. In the Itaú rows the false is written out because the pointer to kErroItau comes after it;
// the Voiter row uses the same columns but has no such pointer.
const ImportadorRetorno kImportadores[] = {
    {"ex_importa_retorno_cobranca_cnab240",
     0,
     0,
     0,
     0,
     "",
     "",
     true,
     kVariantes240,
     kMovimento,
     {},
     true},
    {"ex_importa_retorno_cobranca_sicoob",
     756,
     756,
     756,
     756,
     "Banco do Sicoob",
     "",
     false,
     kVariantesSicoob,
     kMovimento,
     {},
     true},
    {"ex_importa_retorno_cobranca_bradesco", 237, 237, 237, 237, "Banco Bradesco",
     LAYOUT_240("Bradesco"), false, kVariantesBradesco, kOcorrencia, kTabelaBradesco},
    {"ex_importa_retorno_cobranca_bradesco_generica", 0, 0, 0, 0, "",
     "Layout \"CNAB240\" não disponível para o {banco}.", false, kVariantesBradesco, kOcorrencia,
     kTabelaBradesco},
    {"ex_importa_retorno_cobranca_athena", 237, 237, 237, 237, "Banco Athena", LAYOUT_240("Athena"),
     false, kVariantesAthena, kOcorrencia, kTabelaBradesco},
    {"ex_importa_retorno_cobranca_bocombbm", 107, 33, 33, 107, "Banco Bocom BBM",
     LAYOUT_240("Bocom BBM"), false, kVariantesBocom, kOcorrencia, kTabelaBradesco},
    {"ex_importa_retorno_cobranca_sulinvest", 237, 237, 237, 237, "Banco Bradesco",
     LAYOUT_240("Bradesco"), false, kVariantesSulInvest, kOcorrencia, kTabelaBradesco},
    {"ex_importa_retorno_cobranca_vale_cred", 237, 237, 237, 237, "Factoring ValeCred",
     "Layout \"CNAB240\" não disponível para a ValeCred.", false, kVariantesValeCred, kOcorrencia,
     kTabelaBradesco},
    {"ex_importa_retorno_RedFactoring", 237, 237, 237, 237, "Banco Bradesco",
     LAYOUT_240("Bradesco"), false, kVariantesRedFactoring, kOcorrencia, kTabelaBradesco},
    {"ex_importa_retorno_cobranca_factoring_na", 237, 237, 237, 237, "Banco Bradesco",
     LAYOUT_240("Factoring NA"), false, kVariantesFactoringNa,
     RegraCredito::CaucionadaOcorrenciaSemZeros, kTabelaFactoring},
    {"ex_importa_retorno_cobranca_sifra_opiniao", 348, 348, 348, 348, "Banco Sifra/Opinião",
     LAYOUT_240("Bradesco"), false, kVariantesSifra, kOcorrencia, kTabelaBradesco},
    {"ex_importa_retorno_cobranca_qi_quata", 329, 237, 329, 329, "Banco QI SCD",
     LAYOUT_240("Bradesco"), false, kVariantesBradescoSemCarteira, kOcorrencia, kTabelaBradesco},
    {"ex_importa_retorno_cobranca_uy3", 457, 457, 457, 457, "Banco UY3", LAYOUT_240("UY3"), false,
     kVariantesBradescoSemCarteira, kOcorrencia, kTabelaBradesco},
    {"ex_importa_retorno_cobranca_finaxis", 94, 94, 94, 94, "Banco Finaxis", LAYOUT_240("Finaxis"),
     false, kVariantesBradescoSemCarteira, kOcorrencia, kTabelaFinaxis},
    {"ex_importa_retorno_cobranca_ouribank", 712, 712, 712, 712, "Banco Ouribank",
     LAYOUT_240("Ouribank"), false, kVariantesBradescoSemCarteira, kOcorrencia, kTabelaBradesco},
    {"ex_importa_retorno_cobranca_BMP", 274, 274, 274, 274, "Banco BMP Money Plus",
     LAYOUT_240("BMP Money Plus"), false, kVariantesBmp, kOcorrencia, kTabelaBmp},
    {"ex_importa_retorno_cobranca_brasil", 1, 1, 1, 1, "Banco do Brasil",
     LAYOUT_240("Banco do Brasil"), false, kVariantesBrasil, kMovimento, kTabelaBrasil},
    {"ex_importa_retorno_cobranca_itau_jan00", 341, 341, 341, 341, "Banco Itaú", LAYOUT_240("Itaú"),
     false, kVariantesItauJan00, kMovimento, kTabelaItau, false, &kErroItau},
    {"ex_importa_retorno_cobranca_hsbc", 399, 399, 399, 399, "Banco HSBC", LAYOUT_240("HSBC"),
     false, kVariantesHsbc, kMovimento, kTabelaHsbc},
    {"ex_importa_retorno_cobranca_ubspactual", 208, 208, 208, 208, "Banco Ubs Pactual",
     LAYOUT_240("Ubs Pactual"), false, kVariantesUbs, kOcorrencia, kTabelaItau},
    {"ex_importa_retorno_cobranca_itau_novoCNAB400", 341, 341, 341, 341, "Banco Itaú",
     LAYOUT_240("Itaú"), false, kVariantesItau, kMovimento, kTabelaItau, false, &kErroItau},
    // Voiter's return has the Itaú columns: its charges in the paid value, its own motives
    // (of occurrence 3 alone).
    {"ex_importa_retorno_cobranca_voiter", 653, 653, 653, 653, "Banco Voiter", LAYOUT_240("Voiter"),
     false, kVariantesItau, kMovimento, kTabelaVoiter},
};

#undef LAYOUT_240

}  // namespace

// Looks an importer up by its exported name. The comparison is exact, capitals included:
// "ex_importa_retorno_cobranca_BMP" is found, the same name in small letters is not. The result
// points to constant table data and must not be freed.
const ImportadorRetorno* ImportadorPorNome(std::string_view exportacao) {
  // Importadores() builds a new vector for each call, and the range loop keeps it alive until the
  // loop ends. The pointer returned from inside stays valid afterwards, because it leads to the
  // table entry and not into the vector. If a name stood in both tables, the entry of this one
  // would win, as it is listed first.
  for (const ImportadorRetorno* i : Importadores())
    if (i->exportacao == exportacao) return i;
  // An unknown name is an ordinary result and not an exception, so the caller has to test for null
  // before using the pointer.
  return nullptr;
}

// Joins the two importer tables into one list, so that the lookup by name and the list of layouts
// cover the same importers. The order is this table first and then the other, each in its written
// order. Only pointers are collected; no importer is copied.
std::vector<const ImportadorRetorno*> Importadores() {
  std::vector<const ImportadorRetorno*> todos;
  // The loop variable must be a reference. A copy would live for a single pass, and its address,
  // stored in the list, would be left dangling.
  for (const ImportadorRetorno& i : kImportadores) todos.push_back(&i);
  // The same holds here, and the entries behind ImportadoresBancos() must also outlive the
  // returned list, since their addresses are kept after the call.
  for (const ImportadorRetorno& i : ImportadoresBancos()) todos.push_back(&i);
  return todos;
}

// Walks importers, their variants and the records in these to collect the layouts in use, each
// once and in order of first appearance. A layout that no record refers to does not show up, even
// if it is defined here.
std::vector<const LayoutFixo*> LayoutsRetorno() {
  std::vector<const LayoutFixo*> todos;
  // Many records share a layout, such as k400Trailer in every CNAB 400 set here, so the list is
  // searched before each addition. The search compares addresses and not contents. It is linear,
  // which suits a list this short and keeps the order of first appearance, as a sorted set would
  // not.
  for (const ImportadorRetorno* i : Importadores())
    for (const VarianteRetorno& v : i->variantes)
      for (const RegistroRetorno& r : v.registros)
        if (std::find(todos.begin(), todos.end(), r.layout) == todos.end())
          todos.push_back(r.layout);
  return todos;
}

// Finds the text of a motive code for an occurrence in two passes: first the rows of that very
// occurrence, then, only if it has none in any set, the rows valid for any occurrence. The result
// is a view of a constant text. It is empty both when nothing matches and when the matching row is
// deliberately blank, so a caller cannot tell these two apart.
std::string_view TextoMotivo(TabelaMotivos tabela, int ocorrencia, std::string_view codigo) {
  // A row fits by its own code or by being marked for any code. As the first fitting row wins, a
  // row for any code has to follow the specific rows of its occurrence within a set; in a later
  // set it would hide every code that earlier sets have for that occurrence.
  const auto casa = [&](const Motivo& m) {
    return m.codigo == codigo || m.codigo == kQualquerCodigo;
  };
  // The occurrence's own rows; the rows of any occurrence when it has none.
  bool grupo = false;
  // Goes backwards through the sets, so that a bank's own rows are seen before the common ones
  // they replace. Within a set the rows are read forwards, and the first of two equal keys counts.
  for (auto t = tabela.rbegin(); t != tabela.rend(); ++t)
    for (const Motivo& m : *t) {
      // The occurrence is compared before the code because codes repeat: in the Bradesco rows "38"
      // stands under 2, 3, 30 and 32.
      if (m.ocorrencia != ocorrencia) continue;
      // Set as soon as the occurrence has a row at all, before the code is looked at. An
      // occurrence that is known but lacks this code must still count as known, or the second pass
      // would give it a general text.
      grupo = true;
      // Returns on a match even if the text is empty. This is what makes blank rows work: BMP's
      // empty row for occurrence 10, code "15" ends the search before the Bradesco "Título
      // excluído" is reached.
      if (casa(m)) return m.texto;
    }
  // With occurrence 9 and code "99" in the Bradesco table, the row for code "10" sets the flag, no
  // code fits, and the answer is empty here. The general rows are not consulted, since their
  // meaning may not suit an occurrence with a list of its own.
  if (grupo) return {};
  // Reached only when no set has a row for the occurrence. The order is the same as before, later
  // sets first, so a bank can also replace general rows.
  for (auto t = tabela.rbegin(); t != tabela.rend(); ++t)
    for (const Motivo& m : *t)
      if (m.ocorrencia == kQualquerOcorrencia && casa(m)) return m.texto;
  // Neither pass found a row, for example for an importer whose motive table is empty: both loops
  // then run zero times and the text is empty.
  return {};
}

}  // namespace kapro
