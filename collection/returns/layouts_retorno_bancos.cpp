// The return importers of the banks whose CNAB 400 returns have layouts of their own: Safra,
// Pine, Unibanco, Kobold, Citibank, Prosper, BIC, FIDC Exodus, Caixa, Sofisa, Paulista,
// Industrial, Rendimento, Banestes, ABC Brasil and the Autbank correspondent layout, Indusval,
// Rural, Daycoval, Santander, Banespa, Cruzeiro do Sul, Sicredi, Fibra, Votorantim, Banco do
// Nordeste, Trend Bank and Credit Partners (Voiter reads the Itaú columns: layouts_retorno.cpp).
// Each file starts with the header "02" (whose bank code tells whose file it is) and ends with
// the trailer "9"; the motive texts are in motivos_bancos.h.
#include <iterator>

#include "collection/returns/layouts_retorno.h"
#include "collection/returns/motivos_bancos.h"
#include "collection/returns/registros_400.h"

namespace kapro {

namespace {

using T = TipoCampo;
using C = Conversao;
using D = Destino;
using namespace motivos;

// Each entry of a test list must hold for a record to match, so a list cannot say "type 1, 7 or
// 8". Each further detail type therefore has a test list and a record row of its own.
constexpr Teste kTeste400Detalhe7[] = {{"TIPO_REGISTRO", "7"}};
// With the list above, this serves the layouts whose details also come as types 7 and 8, the
// tables built with REGISTROS_178.
constexpr Teste kTeste400Detalhe8[] = {{"TIPO_REGISTRO", "8"}};

// Header, the detail records (of types 1, 7 and 8 with `tipos78`) and trailer of a file whose
// header gives only its bank.
#define REGISTROS(nome, layout, cortes, liquida, consulta)                              \
  constexpr RegistroRetorno nome[] = {                                                  \
      {&kBradescoCabecalho, kTeste400Cabecalho, Papel::Arquivo, kCortesCabecalhoBanco}, \
      {&layout, kTeste400Detalhe, Papel::Detalhe, cortes, liquida, consulta},           \
      {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},                             \
  }
// The three detail rows share one layout, one set of cuts and one settlement rule, so a record is
// cut the same way whichever of the three types it carries. Keep the rows alike when changing one;
// a type without a row here would match no detail kind. As in REGISTROS, `liquida` and `consulta`
// are alternatives: either a list with false, or {} with true to let the bank's instruction table
// decide.
#define REGISTROS_178(nome, layout, cortes, liquida, consulta)                          \
  constexpr RegistroRetorno nome[] = {                                                  \
      {&kBradescoCabecalho, kTeste400Cabecalho, Papel::Arquivo, kCortesCabecalhoBanco}, \
      {&layout, kTeste400Detalhe, Papel::Detalhe, cortes, liquida, consulta},           \
      {&layout, kTeste400Detalhe7, Papel::Detalhe, cortes, liquida, consulta},          \
      {&layout, kTeste400Detalhe8, Papel::Detalhe, cortes, liquida, consulta},          \
      {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},                             \
  }
// The control number the remittance writers put at 38: the account key in its first ten
// characters, the title key in the next fifteen.
#define CHAVES(campo)                                            \
  {campo, D::ChaveTitulo, C::Numero, Col::Quantidade, 11, 15}, { \
    campo, D::ChaveConta, C::Numero, Col::Quantidade, 1, 10      \
  }
// Fixes the line width at 400, so the field positions given to it must end at or before column
// 400; the sequence number at 395 with width 6 ends exactly there. The closing semicolon is left
// to the use, as in the other table macros here.
#define LAYOUT(nome, texto, campos) \
  constexpr LayoutFixo nome {       \
    texto, 400, campos, false       \
  }

// ---- Safra ----

constexpr CampoFixo kCamposSafra[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),      Campo("IDENTIFICACAO_EMPRESA", 18, 14, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),       Campo("NOSSO_NUMERO", 63, 9, T::Texto),
    Campo("MOTIVO", 105, 3, T::Texto),           Campo("OCORRENCIA", 109, 2, T::Texto),
    Campo("DATA_OCORRENCIA", 111, 6, T::Texto),  Campo("DESPESA", 176, 13, T::Texto),
    Campo("OUTRAS_DESPESAS", 189, 13, T::Texto), Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO", 296, 6, T::Texto),     Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// One layout serves both Safra versions; they differ in their cuts, not in where the fields stand.
// The motive is a single code of three characters at 105-107, which is why these importers take
// kUmCodigo3 instead of the usual two-character reading.
LAYOUT(kSafra, "Retorno Safra CNAB 400 detalhe", kCamposSafra);
// The nosso número is read with the nine characters the remittance writes. The second version
// also keeps the operation date (the last cut).
constexpr Corte kCortesSafrav1[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESPESA", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"OUTRAS_DESPESAS", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVO", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_OPERACAO},
};
// A view of the same array without its last cut, so the first version leaves DATA_OPERACAO
// unfilled: 14 cuts in the array, 13 in the view. The operation date must stay last. A cut added
// after it would be the one dropped here, and the operation date would then reach the first
// version too.
constexpr std::span<const Corte> kCortesSafra{kCortesSafrav1, std::size(kCortesSafrav1) - 1};
// The empty list with true means that no settling occurrence is named here: the bank's instruction
// table decides whether an occurrence settles the title.
REGISTROS(kRegistrosSafra, kSafra, kCortesSafra, {}, true);
// Takes the whole array, operation date included; that cut is the difference between the two
// record tables.
REGISTROS(kRegistrosSafrav1, kSafra, kCortesSafrav1, {}, true);

// ---- Pine ----

constexpr CampoFixo kCamposPine[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("IDENTIFICACAO_EMPRESA", 18, 20, T::Texto),
    Campo("CONTROLE", 38, 25, T::Texto),     Campo("NOSSO_NUMERO", 63, 14, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("SEU_NUMERO", 117, 10, T::Texto),  Campo("OUTRAS_DESPESAS", 189, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto),  Campo("MOTIVOS", 302, 50, T::Texto),
    Campo("DATA_CREDITO", 386, 6, T::Texto), Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The control number at 38-62 and the seu número at 117-126 are separate fields here. The lookup
// keys come from the first and the text shown in the row from the second, so one cannot stand in
// for the other.
LAYOUT(kPine, "Retorno Pine CNAB 400 detalhe", kCamposPine);
// The credit date is not cut into its column. The record's credit date and occurrence date are
// handed over as texts, and the importer's rule, CaucionadaOcorrencia, picks between them; the
// occurrence date is therefore cut twice, once for DATA_MOVIMENTO and once for the rule. The
// motive field of 50 characters holds up to 25 codes of two.
constexpr Corte kCortesPine[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("CONTROLE"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::TextoOcorrencia, C::DataCurta},
    {"OUTRAS_DESPESAS", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::TextoCredito, C::DataCurta},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// The header row checks the bank of the file, the detail row opens a title row and the trailer row
// shows that the file is complete. The trailer has no cuts: its presence is all that is needed.
REGISTROS(kRegistrosPine, kPine, kCortesPine, {}, true);

// ---- Unibanco ----

constexpr CampoFixo kCamposUnibanco[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto), Campo("IDENTIFICACAO_EMPRESA", 18, 11, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),  Campo("NOSSO_NUMERO", 63, 10, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),  Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),    Campo("OUTRAS_DESPESAS", 189, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto), Campo("MOTIVOS", 380, 6, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// There is no credit date among these fields, so the cuts below have to take it from the
// occurrence date. The motive field at 380-385 has room for three codes of two characters.
LAYOUT(kUnibanco, "Retorno Unibanco CNAB 400 detalhe", kCamposUnibanco);
// CHAVES splits the 25 characters of the control number: "0000000012000000000003456" gives account
// key 12 from the first ten and title key 3456 from the other fifteen. Both charges are added into
// VALOR_DESPESA, so "0000000000250" and "0000000000100" make 2.50 + 1.00 = 3.50. With Coluna
// instead of SomaColuna the second charge would take the place of the first. The occurrence date
// fills both the movement and the credit column.
constexpr Corte kCortesUnibanco[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESPESA", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"OUTRAS_DESPESAS", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// A plain header, detail and trailer table; settlement is left to the bank's instruction table.
REGISTROS(kRegistrosUnibanco, kUnibanco, kCortesUnibanco, {}, true);

// ---- Kobold: keys at 31, one four-digit motive code ----

constexpr CampoFixo kCamposKobold[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("IDENTIFICACAO_EMPRESA", 23, 8, T::Texto),
    Campo("CONTROLE", 31, 25, T::Texto),     Campo("NOSSO_NUMERO", 63, 10, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("SEU_NUMERO", 139, 10, T::Texto),  Campo("DESCONTO", 227, 13, T::Texto),
    Campo("ABATIMENTO", 240, 13, T::Texto),  Campo("VALOR_PAGO", 253, 13, T::Texto),
    Campo("DATA_CREDITO", 279, 6, T::Texto), Campo("MOTIVO", 302, 4, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The control number starts at 31, so its account key is at 31-40 and its title key at 41-55.
// Discount, rebate and paid value stand side by side at 227-239, 240-252 and 253-265. A change of
// one start or width runs into its neighbour. Other layouts here have the paid value at 254, so
// its position must not be copied from them.
LAYOUT(kKobold, "Retorno Kobold CNAB 400 detalhe", kCamposKobold);
// Discount and rebate end up in one column: both are added to VALOR_DESCONTO, so 10.00 of one and
// 5.00 of the other show as 15.00. The motive is a single code of four characters, which needs the
// importer's kUmCodigo4; read in twos it would become two codes.
constexpr Corte kCortesKobold[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("CONTROLE"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESCONTO", D::SomaColuna, C::Dinheiro, Col::VALOR_DESCONTO},
    {"ABATIMENTO", D::SomaColuna, C::Dinheiro, Col::VALOR_DESCONTO},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVO", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Compared as numbers: the two-character occurrence is cut with Numero, so "06" in the file is 6
// here. An occurrence outside this list, such as 9, does not settle the title.
constexpr int kLiquidaKobold[] = {6, 10, 66};
// False keeps the bank's instruction table out of the decision; the list above is the whole rule.
// The importer uses bank code 341 for its lookups, so turning this to true would consult the
// instructions of that bank.
REGISTROS(kRegistrosKobold, kKobold, kCortesKobold, kLiquidaKobold, false);

// ---- Citibank: the title is the file's key; details of types 1, 7 and 8 ----

constexpr CampoFixo kCamposCitibank[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto), Campo("CODIGO_EMPRESA", 18, 20, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),  Campo("NOSSO_NUMERO", 65, 12, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),  Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),    Campo("OUTRAS_DESPESAS", 189, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto), Campo("DATA_CREDITO", 296, 6, T::Texto),
    Campo("MOTIVOS", 302, 20, T::Texto),    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The nosso número starts at 65, not at 63 right after the control number, so columns 63-64 belong
// to no field here. The motive field at 302-321 holds up to ten codes of two characters.
LAYOUT(kCitibank, "Retorno Citibank CNAB 400 detalhe", kCamposCitibank);
// The company code is stored as the digits of a number, so its leading zeros are lost:
// "00000000000000012345" becomes "12345". It goes only to the row, with no Identificacao cut for
// the account lookup. The nosso número is likewise kept for the row alone, because the importer
// sets tituloPelaChave and finds the title by the key in the control number.
constexpr Corte kCortesCitibank[] = {
    {"CODIGO_EMPRESA", D::Coluna, C::NumeroTexto, Col::CODIGO_EMPRESA_BANCO},
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::TextoOcorrencia, C::DataCurta},
    {"DESPESA", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"OUTRAS_DESPESAS", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::TextoCredito, C::DataCurta},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Details of types 1, 7 and 8 all open rows here; with REGISTROS the last two would have no row
// that describes them.
REGISTROS_178(kRegistrosCitibank, kCitibank, kCortesCitibank, {}, true);

// ---- Prosper and BIC ----

constexpr CampoFixo kCamposProsper[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto), Campo("CODIGO_EMPRESA", 18, 12, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),  Campo("NOSSO_NUMERO", 63, 12, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),  Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),    Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("MOTIVOS", 378, 8, T::Texto),     Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// Without a credit date field, as in Unibanco. The motive field at 378-385 holds four codes of two
// characters.
LAYOUT(kProsper, "Retorno Prosper CNAB 400 detalhe", kCamposProsper);
// The company code is cut twice on purpose: as digits without leading zeros for the row's column,
// and as trimmed text, zeros kept, for the account lookup. The credit date is the occurrence date.
// There is one charge field, so it is set with Coluna and needs no sum.
constexpr Corte kCortesProsper[] = {
    {"CODIGO_EMPRESA", D::Coluna, C::NumeroTexto, Col::CODIGO_EMPRESA_BANCO},
    {"CODIGO_EMPRESA", D::Identificacao},
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Settlement follows the bank's instruction table; the motive table of this importer plays no part
// in it.
REGISTROS(kRegistrosProsper, kProsper, kCortesProsper, {}, true);

// The nosso número is not next to the control number here: it is at 127-134, directly followed by
// the single motive code at 135-136. The credit date is at 293-298, three columns before the 296
// of several other layouts.
constexpr CampoFixo kCamposBic[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),      Campo("CODIGO_EMPRESA", 18, 10, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),       Campo("OCORRENCIA", 109, 2, T::Texto),
    Campo("DATA_OCORRENCIA", 111, 6, T::Texto),  Campo("NOSSO_NUMERO", 127, 8, T::Texto),
    Campo("MOTIVO", 135, 2, T::Texto),           Campo("DESPESA", 176, 13, T::Texto),
    Campo("OUTRAS_DESPESAS", 189, 13, T::Texto), Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO", 293, 6, T::Texto),     Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// Nothing in this layout covers 63-108, the stretch where other banks' layouts have a nosso
// número.
LAYOUT(kBic, "Retorno BIC CNAB 400 detalhe", kCamposBic);
// The occurrence and credit dates go to the credit-date rule as texts, as in Pine, instead of into
// DATA_CREDITO. The single motive field gives one code at most, and both charges are summed.
constexpr Corte kCortesBic[] = {
    {"CODIGO_EMPRESA", D::Coluna, C::NumeroTexto, Col::CODIGO_EMPRESA_BANCO},
    {"CODIGO_EMPRESA", D::Identificacao},
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::TextoOcorrencia, C::DataCurta},
    {"DESPESA", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"OUTRAS_DESPESAS", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::TextoCredito, C::DataCurta},
    {"MOTIVO", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// The occurrences that settle a title, whichever detail type brings them: REGISTROS_178 gives the
// same list to types 1, 7 and 8.
constexpr int kLiquidaBic[] = {6, 7, 8, 15};
// Three detail types with a fixed list; false leaves the bank's instruction table unread.
REGISTROS_178(kRegistrosBic, kBic, kCortesBic, kLiquidaBic, false);

// ---- FIDC Exodus: the Banco do Brasil header, whose date stands in for a pledged account's
// missing credit date ----

constexpr CampoFixo kCamposExodus[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("NUMERO_CONTA", 18, 11, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),   Campo("NOSSO_NUMERO", 63, 15, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DATA_CREDITO", 176, 6, T::Texto), Campo("OUTRAS_DESPESAS", 189, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto),  Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// Columns 176-181 hold the credit date here, while the other detail layouts of this file that use
// column 176 have a charge of 13 there. That is why this layout has a single charge field, at
// 189-201.
LAYOUT(kExodus, "Retorno FIDC Exodus CNAB 400 detalhe", kCamposExodus);
// The account number comes from a field of its own at 18-28. The whole control number, not a
// company code, is given to the account lookup as identification, and it is also split into the
// two keys. No motive is cut, and the importer accordingly names no motive table.
constexpr Corte kCortesExodus[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"NUMERO_CONTA", D::NumeroConta, C::Numero},
    {"SEU_NUMERO", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"OUTRAS_DESPESAS", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::TextoCredito, C::DataCurta},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// The settling occurrences are listed in full, because the detail row below leaves
// consultaLiquidacao at its default of false. An occurrence missing from this list leaves the
// title unsettled, even if the bank's instruction table says otherwise.
constexpr int kLiquidaExodus[] = {1, 2, 3, 4, 5, 6, 32, 33, 67, 68, 69, 77, 79, 80, 82, 83, 84};
// Written out instead of using REGISTROS, whose header has the role Arquivo and gives the bank
// alone. This header has the role Cabecalho, so the records after it may take its credit date; the
// importer's CaucionadaMovimento rule falls back on that date.
constexpr RegistroRetorno kRegistrosExodus[] = {
    {&kBrasilCabecalho, kTeste400Cabecalho, Papel::Cabecalho, kCortesBrasilCabecalho},
    {&kExodus, kTeste400Detalhe, Papel::Detalhe, kCortesExodus, kLiquidaExodus},
    {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},
};

// ---- Caixa: the account number of the file's header serves every detail ----

#define CAMPOS_CAIXA_CABECALHO(nome, inicioConta, larguraConta)   \
  constexpr CampoFixo nome[] = {                                  \
      Campo("TIPO_REGISTRO", 1, 1, T::Texto),                     \
      Campo("NUMERO_CONTA", inicioConta, larguraConta, T::Texto), \
      Campo("CODIGO_BANCO", 77, 3, T::Texto),                     \
  }
// First version: the account number is at 6-10 of the header.
CAMPOS_CAIXA_CABECALHO(kCamposCaixaCabecalho, 6, 5);
// Second version: the account number is at 31-37, two digits wider. The bank code is at 77-79 in
// both, so the same cuts can read either header.
CAMPOS_CAIXA_CABECALHO(kCamposCaixav2Cabecalho, 31, 7);
#undef CAMPOS_CAIXA_CABECALHO
// The field names match those of the second header below, which is what lets kCortesCaixaCabecalho
// serve both: a cut finds its value by field name, not by position.
LAYOUT(kCaixaCabecalho, "Retorno Caixa CNAB 400 header", kCamposCaixaCabecalho);
// Differs from the first header in the place and width of NUMERO_CONTA and in the text that names
// the layout.
LAYOUT(kCaixav2Cabecalho, "Retorno Caixa CNAB 400 header (segunda versão)",
       kCamposCaixav2Cabecalho);
// A test of its own: the record type "0" is enough for a line to be taken as the header, with
// nothing else on the line being compared.
constexpr Teste kTesteCaixaCabecalho[] = {{"TIPO_REGISTRO", "0"}};
// The header supplies two things for the whole file: the bank code to be checked and the account
// number. Both are converted to numbers, so leading zeros do not matter. The details carry no
// account number field.
constexpr Corte kCortesCaixaCabecalho[] = {
    {"CODIGO_BANCO", D::BancoArquivo, C::Numero},
    {"NUMERO_CONTA", D::ContaArquivo, C::Numero},
};
// The motive field is three characters wide at 80-82, but its code is just the last two; the
// importer's kCaixa3 makes that choice, not this table. The seu número at 117-126 is the title key
// as well, as there is no control number field to split.
constexpr CampoFixo kCamposCaixa[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("IDENTIFICACAO_EMPRESA", 21, 7, T::Texto),
    Campo("NOSSO_NUMERO", 57, 17, T::Texto), Campo("MOTIVOS", 80, 3, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("SEU_NUMERO", 117, 10, T::Texto),  Campo("DESPESA", 176, 13, T::Texto),
    Campo("DESCONTO", 241, 13, T::Texto),    Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO", 294, 6, T::Texto), Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// Shared by both versions. The identification field covers 21-27, the wider of the two readings,
// and the cuts narrow it where needed.
LAYOUT(kCaixa, "Retorno Caixa CNAB 400 detalhe", kCamposCaixa);
// The title key is the seu número; the company's identification is 22-27 in the first version
// and 21-27 in the second, which also keeps the operation date (its last cut).
#define CORTES_CAIXA(nome, desdeIdentificacao)                                                   \
  constexpr Corte nome[] = {                                                                     \
      {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},                                      \
      {"SEU_NUMERO", D::ChaveTitulo, C::Numero},                                                 \
      {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},                                  \
      {"IDENTIFICACAO_EMPRESA", D::Identificacao, C::Texto, Col::Quantidade, desdeIdentificacao, \
       8 - desdeIdentificacao},                                                                  \
      {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},                              \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},                         \
      {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},                                   \
      {"DESCONTO", D::Coluna, C::Dinheiro, Col::VALOR_DESCONTO},                                 \
      {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},                                   \
      {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},                              \
      {"MOTIVOS", D::Motivos},                                                                   \
      {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},                                          \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_OPERACAO},                          \
  }
// Starting at character 2, the width is 8 - 2 = 6, which gives columns 22-27 of the line.
CORTES_CAIXA(kCortesCaixaTodos, 2);
// Starting at character 1, the width is 8 - 1 = 7, which gives columns 21-27. Because the width is
// worked out from the start, the piece ends at column 27 in either version.
CORTES_CAIXA(kCortesCaixav2, 1);
#undef CORTES_CAIXA
// Leaves the operation date out of the first version by dropping the last cut, so that cut must
// stay at the end of CORTES_CAIXA. The second version uses its own array whole.
constexpr std::span<const Corte> kCortesCaixa{kCortesCaixaTodos, std::size(kCortesCaixaTodos) - 1};
// The header row names its members because it sets `opcional` while leaving the settlement members
// at their defaults. A file without that header is still read, but then it gives neither a bank
// code nor an account number. The trailer is not optional: its absence still means a truncated
// file.
#define REGISTROS_CAIXA(nome, cabecalho, detalhe)                     \
  constexpr RegistroRetorno nome[] = {                                \
      {.layout = &cabecalho,                                          \
       .testes = kTesteCaixaCabecalho,                                \
       .papel = Papel::Cabecalho,                                     \
       .cortes = kCortesCaixaCabecalho,                               \
       .opcional = true},                                             \
      {&kCaixa, kTeste400Detalhe, Papel::Detalhe, detalhe, {}, true}, \
      {&k400Trailer, kTeste400Trailer, Papel::Trailer, {}},           \
  }
// Pairs the header with the account at 6-10 and the cuts without the operation date.
REGISTROS_CAIXA(kRegistrosCaixa, kCaixaCabecalho, kCortesCaixa);
// Pairs the header with the account at 31-37 and the full cuts. The header and the cuts of a
// version belong together and should be changed together.
REGISTROS_CAIXA(kRegistrosCaixav2, kCaixav2Cabecalho, kCortesCaixav2);
#undef REGISTROS_CAIXA

// ---- Sofisa: details of types 1, 7 and 8; the correspondent's nosso número of 8 (11) ----

constexpr CampoFixo kCamposSofisa[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("IDENTIFICACAO_EMPRESA", 18, 20, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),   Campo("NOSSO_NUMERO_CORRESPONDENTE", 63, 11, T::Texto),
    Campo("NOSSO_NUMERO", 95, 13, T::Texto), Campo("CARTEIRA", 108, 1, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),     Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("MOTIVOS", 378, 8, T::Texto),      Campo("DATA_CREDITO", 386, 6, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The correspondent's nosso número is declared with its full width, 63-73, and each version takes
// as much of it as it needs. The bank's own nosso número at 95-107 is directly followed by the
// one-character portfolio at 108.
LAYOUT(kSofisa, "Retorno Sofisa CNAB 400 detalhe", kCamposSofisa);
// The width is the one difference between the two versions. The identification goes to the row as
// digits without leading zeros and to the account lookup as text. The portfolio is stored in
// CARTEIRA_BANCO, from where it also reaches the account lookup, because both Sofisa importers set
// carteiraNaConta. The occurrence date fills the movement and operation columns, while the credit
// date has a field of its own.
#define CORTES_SOFISA(nome, larguraCorrespondente)                                              \
  constexpr Corte nome[] = {                                                                    \
      {"IDENTIFICACAO_EMPRESA", D::Coluna, C::NumeroTexto, Col::IDENTIFICACAO_EMPRESA},         \
      {"IDENTIFICACAO_EMPRESA", D::Identificacao},                                              \
      {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},                                     \
      CHAVES("SEU_NUMERO"),                                                                     \
      {"NOSSO_NUMERO_CORRESPONDENTE", D::Coluna, C::Texto, Col::NOSSO_NUMERO_CORRESPONDENTE, 1, \
       larguraCorrespondente},                                                                  \
      {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},                                 \
      {"CARTEIRA", D::Coluna, C::Numero, Col::CARTEIRA_BANCO},                                  \
      {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},                             \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},                        \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_OPERACAO},                         \
      {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},                                  \
      {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},                                  \
      {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},                             \
      {"MOTIVOS", D::Motivos},                                                                  \
      {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},                                         \
  }
// Takes columns 63-70; the last three characters of the field, 71-73, are left out of the row.
CORTES_SOFISA(kCortesSofisa, 8);
// Takes the whole field, columns 63-73. Only NOSSO_NUMERO_CORRESPONDENTE changes between the
// versions; NOSSO_NUMERO is read the same way in both.
CORTES_SOFISA(kCortesSofisav2, 11);
#undef CORTES_SOFISA
// Details of types 1, 7 and 8, with settlement decided by the bank's instruction table.
REGISTROS_178(kRegistrosSofisa, kSofisa, kCortesSofisa, {}, true);
// The same layout as the first version with the wider cut, so a change of position in
// kCamposSofisa reaches both importers.
REGISTROS_178(kRegistrosSofisav2, kSofisa, kCortesSofisav2, {}, true);

// ---- Paulista, Industrial do Brasil, Rendimento and Banestes ----

// Paulista: a control number of 21 (account key of 8, title key of 13); the motive is the
// occurrence itself.
constexpr CampoFixo kCamposPaulista[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("IDENTIFICACAO_EMPRESA", 18, 14, T::Texto),
    Campo("SEU_NUMERO", 38, 21, T::Texto),   Campo("NOSSO_NUMERO", 59, 11, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),     Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO", 296, 6, T::Texto), Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The control number ends at 58, four columns earlier than the 25-character one of other layouts,
// and the nosso número follows at once at 59-69.
LAYOUT(kPaulista, "Retorno Paulista CNAB 400 detalhe", kCamposPaulista);
// CHAVES cannot be used, since it expects 10 + 15 characters and this field has 8 + 13. The
// account key is at 38-45 and the title key at 46-58. The two characters of the occurrence are
// also handed over as a motive code, so occurrence "03" looks up code "03" in the table.
constexpr Corte kCortesPaulista[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"SEU_NUMERO", D::ChaveTitulo, C::Numero, Col::Quantidade, 9, 13},
    {"SEU_NUMERO", D::ChaveConta, C::Numero, Col::Quantidade, 1, 8},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_OPERACAO},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"OCORRENCIA", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// The instruction table consulted is that of bank 611, whereas the title and account lookups of
// this importer use 604.
REGISTROS(kRegistrosPaulista, kPaulista, kCortesPaulista, {}, true);

// Industrial do Brasil: a second nosso número at 63 when the one at 127 finds no title; one
// motive code at 87.
constexpr CampoFixo kCamposIndustrial[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),     Campo("IDENTIFICACAO_EMPRESA", 18, 20, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),      Campo("NOSSO_NUMERO_BANCO", 63, 10, T::Texto),
    Campo("MOTIVO", 87, 2, T::Texto),           Campo("OCORRENCIA", 109, 2, T::Texto),
    Campo("DATA_OCORRENCIA", 111, 6, T::Texto), Campo("NOSSO_NUMERO", 127, 8, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),        Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO", 386, 6, T::Texto),    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// Two numbers that may identify the title: 127-134 is tried first and 63-72 second. The motive at
// 87-88 is one code of two characters.
LAYOUT(kIndustrial, "Retorno Industrial do Brasil CNAB 400 detalhe", kCamposIndustrial);
// The second nosso número names a column as well, so when the title is found through it the row
// shows that number instead of the first. Without the column it would still be tried, but the row
// would keep a number that found nothing. The order of the attempts comes from the two
// destinations.
constexpr Corte kCortesIndustrial[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"NOSSO_NUMERO_BANCO", D::SegundoNossoNumero, C::Texto, Col::NOSSO_NUMERO},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVO", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Settlement is taken from the bank's instruction table, for details of type 1.
REGISTROS(kRegistrosIndustrial, kIndustrial, kCortesIndustrial, {}, true);

// Rendimento: the account number at 31, both charges, four motive codes at 378.
constexpr CampoFixo kCamposRendimento[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("IDENTIFICACAO_EMPRESA", 18, 20, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),   Campo("NOSSO_NUMERO", 95, 13, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),     Campo("OUTRAS_DESPESAS", 189, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto),  Campo("MOTIVOS", 378, 8, T::Texto),
    Campo("DATA_CREDITO", 386, 6, T::Texto), Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The nosso número is at 95-107. Columns 63-94 are not described here, so nothing in them reaches
// the row.
LAYOUT(kRendimento, "Retorno Rendimento CNAB 400 detalhe", kCamposRendimento);
// The account number is a piece of the identification: from character 14, six wide, which is 18 +
// 13 = column 31 up to 36. The whole field of 20 is still given to the account lookup as
// identification, so the two cuts overlap on purpose. The two charges are added together in
// VALOR_DESPESA.
constexpr Corte kCortesRendimento[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"IDENTIFICACAO_EMPRESA", D::NumeroConta, C::Numero, Col::Quantidade, 14, 6},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESPESA", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"OUTRAS_DESPESAS", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Header, details of type 1 and trailer, with the instruction table deciding settlement.
REGISTROS(kRegistrosRendimento, kRendimento, kCortesRendimento, {}, true);

// Banestes: the credit date is the occurrence date; the motive is the occurrence itself.
constexpr CampoFixo kCamposBanestes[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),     Campo("IDENTIFICACAO_EMPRESA", 18, 20, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),      Campo("OCORRENCIA", 109, 2, T::Texto),
    Campo("DATA_OCORRENCIA", 111, 6, T::Texto), Campo("NOSSO_NUMERO", 127, 8, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),        Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// No motive field and no credit date field: the cuts draw both values from the occurrence and its
// date.
LAYOUT(kBanestes, "Retorno Banestes CNAB 400 detalhe", kCamposBanestes);
// The occurrence date is cut into two columns, so the movement and credit dates of a row are
// equal. The occurrence is cut once as a number for CODIGO_OCORRENCIA and once as text for the
// motives, where the two characters form exactly one code.
constexpr Corte kCortesBanestes[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"OCORRENCIA", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// The instruction table is that of bank 21, while the importer looks titles and accounts up under
// 604.
REGISTROS(kRegistrosBanestes, kBanestes, kCortesBanestes, {}, true);

// ---- ABC Brasil and the Autbank correspondent layout; Indusval; Rural ----

constexpr CampoFixo kCamposAbc[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("IDENTIFICACAO_EMPRESA", 18, 20, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),   Campo("NOSSO_NUMERO_CORRESPONDENTE", 63, 8, T::Texto),
    Campo("NOSSO_NUMERO", 95, 13, T::Texto), Campo("CARTEIRA", 108, 1, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),     Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("ENCARGOS", 267, 13, T::Texto),    Campo("MOTIVOS", 378, 8, T::Texto),
    Campo("DATA_CREDITO", 386, 6, T::Texto), Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The charges at 267-279 follow the paid value at 254-266 without a gap. This layout also serves
// the Autbank importer, so moving a field here changes how both of them read.
LAYOUT(kAbc, "Retorno ABC Brasil CNAB 400 detalhe", kCamposAbc);
// The identification is stored as trimmed text and keeps its leading zeros, unlike Sofisa's, which
// is stored as digits. The portfolio goes to CARTEIRA_BANCO and from there to the account lookup,
// as the importer sets carteiraNaConta. ENCARGOS has a column of its own and is not added to the
// paid value.
constexpr Corte kCortesAbc[] = {
    {"IDENTIFICACAO_EMPRESA", D::Coluna, C::Texto, Col::IDENTIFICACAO_EMPRESA},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO_CORRESPONDENTE", D::Coluna, C::Texto, Col::NOSSO_NUMERO_CORRESPONDENTE},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"CARTEIRA", D::Coluna, C::Numero, Col::CARTEIRA_BANCO},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_OPERACAO},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"ENCARGOS", D::Coluna, C::Dinheiro, Col::VALOR_ENCARGOS},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Details of type 1 alone; the instruction table decides settlement.
REGISTROS(kRegistrosAbc, kAbc, kCortesAbc, {}, true);
// The Autbank layout: the nosso número at 63, no portfolio nor operation date.
constexpr Corte kCortesAutbank[] = {
    {"IDENTIFICACAO_EMPRESA", D::Coluna, C::Texto, Col::IDENTIFICACAO_EMPRESA},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO_CORRESPONDENTE", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"ENCARGOS", D::Coluna, C::Dinheiro, Col::VALOR_ENCARGOS},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// A fixed list, needed because the importer serves any bank: the same two occurrences settle a
// title whatever the bank of the return.
constexpr int kLiquidaAutbank[] = {6, 8};
// Reuses the ABC Brasil layout with other cuts. The field at 63-70, which is the correspondent's
// number for ABC Brasil, becomes the row's NOSSO_NUMERO here, and the field at 95-107 is simply
// not cut.
REGISTROS(kRegistrosAutbank, kAbc, kCortesAutbank, kLiquidaAutbank, false);

// Indusval: the title key is 39-62, the account number the nosso número's.
constexpr CampoFixo kCamposIndusval[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("IDENTIFICACAO_EMPRESA", 18, 20, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),   Campo("NOSSO_NUMERO", 63, 20, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),     Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO", 315, 6, T::Texto), Campo("MOTIVO", 334, 2, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The nosso número takes 20 characters, 63-82, which is more than in any other detail layout here.
// The credit date at 315-320 and the motive at 334-335 also have places of their own.
LAYOUT(kIndusval, "Retorno Indusval CNAB 400 detalhe", kCamposIndusval);
// The title key skips the first character of the control number and takes the other 24, columns
// 39-62, so CHAVES would cut the wrong pieces. There is no account key; the account lookup gets
// the identification and, as account number, the nosso número converted to a number. The row still
// stores the nosso número as text.
constexpr Corte kCortesIndusval[] = {
    {"IDENTIFICACAO_EMPRESA", D::Coluna, C::Texto, Col::IDENTIFICACAO_EMPRESA},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"SEU_NUMERO", D::ChaveTitulo, C::Numero, Col::Quantidade, 2, 24},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"NOSSO_NUMERO", D::NumeroConta, C::Numero},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVO", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// Settlement is looked up under bank 653, as is the account; the title lookup of this importer
// uses 246.
REGISTROS(kRegistrosIndusval, kIndusval, kCortesIndusval, {}, true);

// Rural: 61 error flags at 334.
constexpr CampoFixo kCamposRural[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("IDENTIFICACAO_EMPRESA", 18, 14, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),   Campo("NOSSO_NUMERO", 63, 7, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),     Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO", 296, 6, T::Texto), Campo("ERROS", 334, 61, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The flags run from 334 to 394 and end right before the sequence number at 395, so the field
// cannot grow to the right.
LAYOUT(kRural, "Retorno Rural CNAB 400 detalhe", kCamposRural);
// ERROS is a row of flags, not a list of codes: its position tells the code and a "1" reports it.
// That reading comes from kBandeiras in the importer, with a code width of 0. With the default
// form the same text would be split into codes of two characters.
constexpr Corte kCortesRural[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"ERROS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// The error flags only give motive texts; whether a title is settled comes from the instruction
// table.
REGISTROS(kRegistrosRural, kRural, kCortesRural, {}, true);

// ---- Daycoval: every date is the occurrence date ----

constexpr CampoFixo kCamposDaycoval[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),
    Campo("CODIGO_EMPRESA", 18, 20, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),
    Campo("NOSSO_NUMERO_CORRESPONDENTE", 63, 8, T::Texto),
    Campo("NOSSO_NUMERO", 95, 13, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),
    Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("MOTIVOS", 378, 8, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// Both Daycoval versions share these fields. The one at 63-70 is called the correspondent's, but
// the first version stores it as the bank's nosso número.
LAYOUT(kDaycoval, "Retorno Daycoval CNAB 400 detalhe", kCamposDaycoval);
// The first layout's nosso número is 63-70; the 102018 layout's is 95-107, 63-70 being the
// correspondent's, and it keeps the operation date.
#define CORTES_DAYCOVAL(nome, ...)                                              \
  constexpr Corte nome[] = {                                                    \
      {"CODIGO_EMPRESA", D::Coluna, C::NumeroTexto, Col::CODIGO_EMPRESA_BANCO}, \
      {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},                     \
      CHAVES("SEU_NUMERO"),                                                     \
      __VA_ARGS__,                                                              \
      {"CODIGO_EMPRESA", D::Identificacao},                                     \
      {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},             \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},        \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_CREDITO},          \
      {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},                  \
      {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},                  \
      {"MOTIVOS", D::Motivos},                                                  \
      {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},                         \
  }
// The cut is passed through the variadic part of the macro because braces do not protect commas
// from the preprocessor: the pieces of the cut arrive as several arguments and are joined again
// where they are inserted. This version stores 63-70 in NOSSO_NUMERO and ignores 95-107.
CORTES_DAYCOVAL(kCortesDaycoval,
                {"NOSSO_NUMERO_CORRESPONDENTE", D::Coluna, C::Texto, Col::NOSSO_NUMERO});
// Three cuts are inserted at the same place. Columns 63-70 now go to the correspondent's column,
// 95-107 to NOSSO_NUMERO, and the occurrence date fills DATA_OPERACAO besides the movement and
// credit dates. The title is therefore looked for by a different number than in the first version.
CORTES_DAYCOVAL(kCortesDaycoval102018,
                {"NOSSO_NUMERO_CORRESPONDENTE", D::Coluna, C::Texto,
                 Col::NOSSO_NUMERO_CORRESPONDENTE},
                {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
                {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_OPERACAO});
#undef CORTES_DAYCOVAL
// Uses the same layout as the version below; just the cuts tell them apart.
REGISTROS(kRegistrosDaycoval, kDaycoval, kCortesDaycoval, {}, true);
// As there is no marker of the version in these record tests, the importer that is called decides
// which cuts are used.
REGISTROS(kRegistrosDaycoval102018, kDaycoval, kCortesDaycoval102018, {}, true);

// ---- Santander, Banespa and Cruzeiro do Sul ----

constexpr CampoFixo kCamposSantander[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto), Campo("IDENTIFICACAO_EMPRESA", 18, 20, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),  Campo("NOSSO_NUMERO", 63, 8, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),  Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),    Campo("OUTRAS_DESPESAS", 189, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto), Campo("DATA_CREDITO", 296, 6, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// Neither this layout nor its cuts have a motive, and the two importers that use it name no motive
// table.
LAYOUT(kSantander, "Retorno Santander CNAB 400 detalhe", kCamposSantander);
// Santander reads the account number at 22-29 and keeps the operation date (the last two
// cuts); Banespa does neither.
constexpr Corte kCortesSantander[] = {
    {"IDENTIFICACAO_EMPRESA", D::Coluna, C::Texto, Col::IDENTIFICACAO_EMPRESA},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESPESA", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"OUTRAS_DESPESAS", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
    {"IDENTIFICACAO_EMPRESA", D::NumeroConta, C::Numero, Col::Quantidade, 5, 8},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_OPERACAO},
};
// Drops the last two cuts, the account number at 22-29 (character 5 of a field that starts at 18,
// eight wide) and the operation date. The count of 2 is tied to the order of kCortesSantander: a
// new cut meant for both banks has to go before those two.
constexpr std::span<const Corte> kCortesBanespa{kCortesSantander, std::size(kCortesSantander) - 2};
// Settling occurrences for Banespa alone; Santander reads the same layout but asks the instruction
// table.
constexpr int kLiquidaBanespa[] = {6, 7, 8, 15};
// All the cuts, account number included, and settlement by the instruction table.
REGISTROS(kRegistrosSantander, kSantander, kCortesSantander, {}, true);
// The shortened cuts with the fixed list. Both importers use bank code 33, so the difference in
// settlement lies in this table and not in the bank code.
REGISTROS(kRegistrosBanespa, kSantander, kCortesBanespa, kLiquidaBanespa, false);

// Cruzeiro do Sul: the seu número at 117; a credit date only for the settling occurrences.
constexpr CampoFixo kCamposCruzeiro[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto), Campo("IDENTIFICACAO_EMPRESA", 21, 17, T::Texto),
    Campo("CONTROLE", 38, 25, T::Texto),    Campo("NOSSO_NUMERO", 63, 12, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),  Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("SEU_NUMERO", 117, 10, T::Texto), Campo("DESPESA", 176, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto), Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The identification starts at 21 and is 17 wide, ending at 37 just before the control number.
// There is no credit date field.
LAYOUT(kCruzeiro, "Retorno Cruzeiro do Sul CNAB 400 detalhe", kCamposCruzeiro);
// The account number is a piece of the identification: from character 12, five wide, columns
// 32-36. The occurrence date is handed over three times: to the movement column, as occurrence
// text and as credit text. It is not cut into DATA_CREDITO, because the importer's SoOcorrencias
// rule gives a credit date to occurrences 6, 7 and 8 and none to the others.
constexpr Corte kCortesCruzeiro[] = {
    CHAVES("CONTROLE"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"IDENTIFICACAO_EMPRESA", D::NumeroConta, C::Numero, Col::Quantidade, 12, 5},
    {"IDENTIFICACAO_EMPRESA", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::TextoOcorrencia, C::DataCurta},
    {"DATA_OCORRENCIA", D::TextoCredito, C::DataCurta},
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// The instruction table decides settlement; the list kCreditoCruzeiro governs the credit date
// alone.
REGISTROS(kRegistrosCruzeiro, kCruzeiro, kCortesCruzeiro, {}, true);

// ---- Sicredi: the account of the file is the trailer's ----

constexpr CampoFixo kCamposSicrediTrailer[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),
    Campo("NUMERO_CONTA", 6, 5, T::Texto),
};
// The trailer needs a layout of its own because, unlike the common one, it is read for a value:
// the account number at 6-10.
LAYOUT(kSicrediTrailer, "Retorno Sicredi CNAB 400 trailer", kCamposSicrediTrailer);
// The account stands on the last record, yet confereContaArquivo has it checked before anything
// else is read. The engine therefore needs this value ahead of the details, not when it reaches
// the end of the file.
constexpr Corte kCortesSicrediTrailer[] = {{"NUMERO_CONTA", D::ContaArquivo, C::Numero}};
// There are two credit date fields, one per version: six characters at 296-301 and eight at
// 329-336. The motives at 319-328 are five codes of two characters and end right where the longer
// date starts.
constexpr CampoFixo kCamposSicredi[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),        Campo("NOSSO_NUMERO", 48, 15, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),         Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("SEU_NUMERO", 117, 10, T::Texto),        Campo("DESPESA", 176, 13, T::Texto),
    Campo("DESCONTO", 241, 13, T::Texto),          Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO_CURTA", 296, 6, T::Texto), Campo("MOTIVOS", 319, 10, T::Texto),
    Campo("DATA_CREDITO", 329, 8, T::Texto),       Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// Shared by both versions, each of which leaves one of the two credit date fields uncut.
LAYOUT(kSicredi, "Retorno Sicredi CNAB 400 detalhe", kCamposSicredi);
// The first version's credit date is 329-336 (YYYYMMDD), the second's 296-301 (DDMMYY). The
// paid value carries the charges.
#define CORTES_SICREDI(nome, credito)                                           \
  constexpr Corte nome[] = {                                                    \
      {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},                     \
      {"SEU_NUMERO", D::ChaveTitulo, C::Numero},                                \
      {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},                 \
      {"NOSSO_NUMERO", D::SegundoNossoNumero, C::Texto, Col::Quantidade, 1, 8}, \
      {"", D::Identificacao, C::Texto, Col::Quantidade, 0, 0, "0"},             \
      {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},             \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},        \
      {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},                  \
      {"DESCONTO", D::Coluna, C::Dinheiro, Col::VALOR_DESCONTO},                \
      {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},                  \
      {"DESPESA", D::SomaColuna, C::Dinheiro, Col::VALOR_PAGO},                 \
      credito,                                                                  \
      {"MOTIVOS", D::Motivos},                                                  \
      {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},                         \
  }
// The date cut is in parentheses so that its commas do not split the macro argument, and it names
// Corte because a bare braced list cannot stand in parentheses. VALOR_PAGO is set first and
// DESPESA added to it afterwards: 100.00 paid with 2.50 of charges gives 102.50. In the reverse
// order the assignment would wipe out the sum. The second nosso número is the first eight
// characters, columns 48-55, and names no column, so the row keeps the full number.
CORTES_SICREDI(kCortesSicredi,
               (Corte{"DATA_CREDITO", D::Coluna, C::DataAnoMesDia, Col::DATA_CREDITO}));
// Differs from the first version in the date cut alone: "DDMMYY" at 296-301 with DataCurta. Field
// and conversion must change together, since the two fields write the day, month and year in
// different orders. In both versions the account lookup gets the constant "0" as identification,
// because no field supplies one.
CORTES_SICREDI(kCortesSicrediv2,
               (Corte{"DATA_CREDITO_CURTA", D::Coluna, C::DataCurta, Col::DATA_CREDITO}));
#undef CORTES_SICREDI
// The trailer reads the account and is optional, unlike that of the other tables here: a file
// without it is still read and is not taken for a truncated one, but then it brings no account
// number. Members are named to set `opcional` while the settlement members keep their defaults.
#define REGISTROS_SICREDI(nome, detalhe)                                                \
  constexpr RegistroRetorno nome[] = {                                                  \
      {&kBradescoCabecalho, kTeste400Cabecalho, Papel::Arquivo, kCortesCabecalhoBanco}, \
      {&kSicredi, kTeste400Detalhe, Papel::Detalhe, detalhe, {}, true},                 \
      {.layout = &kSicrediTrailer,                                                      \
       .testes = kTeste400Trailer,                                                      \
       .papel = Papel::Trailer,                                                         \
       .cortes = kCortesSicrediTrailer,                                                 \
       .opcional = true},                                                               \
  }
// First version, with the credit date of eight characters.
REGISTROS_SICREDI(kRegistrosSicredi, kCortesSicredi);
// Second version, with the credit date of six characters; header and trailer are the same.
REGISTROS_SICREDI(kRegistrosSicrediv2, kCortesSicrediv2);
#undef REGISTROS_SICREDI

// ---- Fibra: the first layout and versions 3 and 4 (nosso número of 8 and 11) ----

constexpr CampoFixo kCamposFibra[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),  Campo("IDENTIFICACAO_EMPRESA", 18, 12, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),   Campo("NOSSO_NUMERO", 63, 8, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),   Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),     Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO", 296, 6, T::Texto), Campo("MOTIVOS", 302, 20, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// No portfolio field here, which matters for the cuts: CARTEIRA is a field of the other Fibra
// layout alone. The motives at 302-321 hold up to ten codes.
LAYOUT(kFibra, "Retorno Fibra CNAB 400 detalhe", kCamposFibra);
// The nosso número is declared eleven wide, 63-73, and version 3 uses eight of them. Motives move
// to 378-385, which is four codes, and the credit date to 386-391 right after them.
constexpr CampoFixo kCamposFibraV3[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),     Campo("IDENTIFICACAO_EMPRESA", 18, 20, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),      Campo("NOSSO_NUMERO", 63, 11, T::Texto),
    Campo("CARTEIRA", 108, 1, T::Texto),        Campo("OCORRENCIA", 109, 2, T::Texto),
    Campo("DATA_OCORRENCIA", 111, 6, T::Texto), Campo("DESPESA", 176, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto),     Campo("MOTIVOS", 378, 8, T::Texto),
    Campo("DATA_CREDITO", 386, 6, T::Texto),    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The field names used by the common cuts are the same as in kFibra, so one list of cuts can read
// both layouts although the positions differ.
LAYOUT(kFibraV3, "Retorno Fibra CNAB 400 detalhe (versões 3 e 4)", kCamposFibraV3);
// Versions 3 and 4 keep the portfolio and the operation date (the last two cuts).
#define CORTES_FIBRA(nome, larguraNossoNumero)                                         \
  constexpr Corte nome[] = {                                                           \
      {"IDENTIFICACAO_EMPRESA", D::Coluna, C::Texto, Col::IDENTIFICACAO_EMPRESA},      \
      {"IDENTIFICACAO_EMPRESA", D::Identificacao},                                     \
      {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},                            \
      CHAVES("SEU_NUMERO"),                                                            \
      {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO, 1, larguraNossoNumero}, \
      {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},                    \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},               \
      {"DESPESA", D::Coluna, C::Dinheiro, Col::VALOR_DESPESA},                         \
      {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},                         \
      {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},                    \
      {"MOTIVOS", D::Motivos},                                                         \
      {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},                                \
      {"CARTEIRA", D::Coluna, C::Numero, Col::CARTEIRA_BANCO},                         \
      {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_OPERACAO},                \
  }
// Width 8, columns 63-70. This array serves version 3 whole and the first layout in a shortened
// view.
CORTES_FIBRA(kCortesFibraTodos, 8);
// Width 11, columns 63-73, for version 4. It must not be used with kFibra, where the field has
// eight characters.
CORTES_FIBRA(kCortesFibraV4, 11);
#undef CORTES_FIBRA
// Drops the portfolio and the operation date for the first layout. The portfolio cut has to go
// because kFibra has no CARTEIRA field for it to name. Both cuts must therefore remain the last
// two of CORTES_FIBRA.
constexpr std::span<const Corte> kCortesFibra{kCortesFibraTodos, std::size(kCortesFibraTodos) - 2};
// The old layout with the shortened cuts.
REGISTROS(kRegistrosFibra, kFibra, kCortesFibra, {}, true);
// Versions 3 and 4 share a layout and a motive table; this one reads eight characters of the nosso
// número.
REGISTROS(kRegistrosFibraV3, kFibraV3, kCortesFibraTodos, {}, true);
// The same as version 3 but for eleven characters of the nosso número, a number that also matters
// for finding the title.
REGISTROS(kRegistrosFibraV4, kFibraV3, kCortesFibraV4, {}, true);

// ---- Votorantim: the occurrence at 101; the motive field read as 2- and as 4-digit codes ----

constexpr CampoFixo kCamposVotorantim[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),      Campo("SEU_NUMERO", 38, 25, T::Texto),
    Campo("NOSSO_NUMERO", 63, 10, T::Texto),     Campo("OCORRENCIA", 101, 2, T::Texto),
    Campo("DATA_OCORRENCIA", 111, 6, T::Texto),  Campo("DESPESA", 176, 13, T::Texto),
    Campo("OUTRAS_DESPESAS", 189, 13, T::Texto), Campo("VALOR_PAGO", 254, 13, T::Texto),
    Campo("DATA_CREDITO", 296, 6, T::Texto),     Campo("MOTIVOS", 367, 8, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The occurrence is at 101-102, whereas the other detail layouts here have it at 109; a copied
// position would read another part of the line. The motive field at 367-374 can be read as four
// codes of two characters or as two of four.
LAYOUT(kVotorantim, "Retorno Votorantim CNAB 400 detalhe", kCamposVotorantim);
// The motive field is cut once; reading it in both widths is the work of the importer's
// kVotorantim24. The credit date depends on the rule, which gets the credit and the occurrence
// date as texts. No identification or account number is cut, so the account lookup has the account
// key of the control number to start from.
constexpr Corte kCortesVotorantim[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::TextoOcorrencia, C::DataCurta},
    {"DESPESA", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"OUTRAS_DESPESAS", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::TextoCredito, C::DataCurta},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// The settlement decision goes to the instruction table with the occurrence read from 101-102.
REGISTROS(kRegistrosVotorantim, kVotorantim, kCortesVotorantim, {}, true);

// ---- Banco do Nordeste: 77 error flags at 280 (the credit date stands among them) ----

constexpr CampoFixo kCamposNordeste[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto), Campo("NUMERO_CONTA", 24, 7, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),  Campo("NOSSO_NUMERO", 63, 8, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),  Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("DESPESA", 176, 13, T::Texto),    Campo("OUTRAS_DESPESAS", 189, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto), Campo("ERROS", 280, 77, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// ERROS covers 280-356. The credit date has no field of its own and is reached as a piece of this
// one, so moving the start of ERROS moves the date as well.
LAYOUT(kNordeste, "Retorno Banco do Nordeste CNAB 400 detalhe", kCamposNordeste);
// The credit date is characters 17-22 of the flags field: 280 + 16 = column 296, up to 301. The
// flags are read by position, one code for each, as kBandeiras says. The control number serves
// three purposes besides being shown: title key, account key and, as a whole, identification for
// the account lookup. The account number is at 24-30.
constexpr Corte kCortesNordeste[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"NUMERO_CONTA", D::NumeroConta, C::Numero},
    {"SEU_NUMERO", D::Identificacao},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DESPESA", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"OUTRAS_DESPESAS", D::SomaColuna, C::Dinheiro, Col::VALOR_DESPESA},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"ERROS", D::Coluna, C::DataCurta, Col::DATA_CREDITO, 17, 6},
    {"ERROS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// The instruction table decides settlement; the error flags have no say in it.
REGISTROS(kRegistrosNordeste, kNordeste, kCortesNordeste, {}, true);

// ---- Trend Bank: the file's keys at 31, the title checked rather than looked up ----

constexpr CampoFixo kCamposTrend[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),     Campo("SEU_NUMERO", 31, 32, T::Texto),
    Campo("NOSSO_NUMERO", 63, 10, T::Texto),    Campo("OCORRENCIA", 109, 2, T::Texto),
    Campo("DATA_OCORRENCIA", 111, 6, T::Texto), Campo("VALOR_PAGO", 253, 13, T::Texto),
    Campo("DATA_CREDITO", 279, 6, T::Texto),    Campo("MOTIVO", 302, 4, T::Texto),
    Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The control number is 32 wide at 31-62, but CHAVES uses its first 25 characters: account key at
// 31-40, title key at 41-55. The row shows the whole field.
LAYOUT(kTrend, "Retorno Trend Bank CNAB 400 detalhe", kCamposTrend);
// No charge is cut, so VALOR_DESPESA gets nothing from this file. The identification is the
// constant "0", as no field gives one. The two date texts feed the CaucionadaOcorrencia rule. The
// nosso número is for the row, since the importer finds the title by the key alone.
constexpr Corte kCortesTrend[] = {
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    CHAVES("SEU_NUMERO"),
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"", D::Identificacao, C::Texto, Col::Quantidade, 0, 0, "0"},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"DATA_OCORRENCIA", D::TextoOcorrencia, C::DataCurta},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::TextoCredito, C::DataCurta},
    {"MOTIVO", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// A fixed list, compared with the occurrence as a number: "06", "15" and "17" in the file settle
// the title.
constexpr int kLiquidaTrend[] = {6, 15, 17};
// With bank code 0 for the liquidation lookup, the importer would use the return's bank; the list
// makes the result the same for every return.
REGISTROS(kRegistrosTrend, kTrend, kCortesTrend, kLiquidaTrend, false);

// ---- Credit Partners: the title by the firm's identifier, then by the nosso número ----

constexpr CampoFixo kCamposCreditPartners[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Texto),    Campo("CODIGO_EMPRESA", 24, 6, T::Texto),
    Campo("SEU_NUMERO", 38, 25, T::Texto),     Campo("NOSSO_NUMERO", 63, 17, T::Texto),
    Campo("OCORRENCIA", 109, 2, T::Texto),     Campo("DATA_OCORRENCIA", 111, 6, T::Texto),
    Campo("NUMERO_TITULO", 117, 10, T::Texto), Campo("DATA_VENCIMENTO", 147, 6, T::Texto),
    Campo("IDENTIFICADOR", 189, 9, T::Texto),  Campo("DESCONTO", 241, 13, T::Texto),
    Campo("VALOR_PAGO", 254, 13, T::Texto),    Campo("DATA_CREDITO", 296, 6, T::Texto),
    Campo("MOTIVOS", 378, 8, T::Texto),        Campo("SEQUENCIAL", 395, 6, T::Texto),
};
// The identifier of the title at the firm is at 189-197, inside the columns that several other
// layouts use for other charges. The number and due date of the title are read from the file too,
// at 117-126 and 147-152.
LAYOUT(kCreditPartners, "Retorno Credit Partners CNAB 400 detalhe", kCamposCreditPartners);
// The control number is kept as text and not split, so the file gives no title key and no account
// key. The title is looked for by the identifier first and by the nosso número next. The
// identifier is cut twice: as text for the row and as a number for the lookup. No account data is
// cut because the importer sets semConta.
constexpr Corte kCortesCreditPartners[] = {
    {"CODIGO_EMPRESA", D::Coluna, C::NumeroTexto, Col::CODIGO_EMPRESA_BANCO},
    {"SEU_NUMERO", D::Coluna, C::Texto, Col::SEU_NUMERO},
    {"NOSSO_NUMERO", D::Coluna, C::Texto, Col::NOSSO_NUMERO},
    {"OCORRENCIA", D::Coluna, C::Numero, Col::CODIGO_OCORRENCIA},
    {"DATA_OCORRENCIA", D::Coluna, C::DataCurta, Col::DATA_MOVIMENTO},
    {"NUMERO_TITULO", D::Coluna, C::Texto, Col::NUMERO_TITULO},
    {"DATA_VENCIMENTO", D::Coluna, C::DataCurta, Col::DATA_VENCIMENTO},
    {"IDENTIFICADOR", D::Coluna, C::Texto, Col::IDENTIFICADOR_TITULO_BANCO},
    {"IDENTIFICADOR", D::IdentificadorTitulo, C::Numero},
    {"DESCONTO", D::Coluna, C::Dinheiro, Col::VALOR_DESCONTO},
    {"VALOR_PAGO", D::Coluna, C::Dinheiro, Col::VALOR_PAGO},
    {"DATA_CREDITO", D::Coluna, C::DataCurta, Col::DATA_CREDITO},
    {"MOTIVOS", D::Motivos},
    {"SEQUENCIAL", D::Coluna, C::Numero, Col::LINHA},
};
// These occurrence numbers follow no other list in this file, so the lists of other importers
// cannot be reused here.
constexpr int kLiquidaCreditPartners[] = {5, 36, 37, 43, 72};
// The list decides, so the bank code 341 given for the liquidation lookup does not settle anything
// in this table.
REGISTROS(kRegistrosCreditPartners, kCreditPartners, kCortesCreditPartners, kLiquidaCreditPartners,
          false);

#undef REGISTROS
#undef REGISTROS_178
#undef CHAVES
#undef LAYOUT

// ---- Motive tables ----

// Prosper writes a mark for each code of a rejection, whatever the code.
constexpr Motivo kMotivosProsper[] = {{3, kQualquerCodigo, "-"}};

// Variadic, so that a table may be built from several lists. Their order matters: rows of a later
// list replace or add to those of an earlier one, so the general list comes first and the bank's
// own last.
#define TABELA(nome, ...) constexpr std::span<const Motivo> nome[] = {__VA_ARGS__}
TABELA(kTabelaSafra, kMotivosSafra);
TABELA(kTabelaPine, kMotivosPine);
TABELA(kTabelaUnibanco, kMotivosUnibanco);
TABELA(kTabelaKobold, kMotivosKobold);
TABELA(kTabelaCitibank, kMotivosCitibank);
// One row for occurrence 3 that matches any code, so each code of a rejection gives "-"; with the
// default joining, two codes give "-, -". Other occurrences get no text.
TABELA(kTabelaProsper, kMotivosProsper);
TABELA(kTabelaBic, kMotivosBic);
TABELA(kTabelaCaixa, kMotivosCaixa);
// The Sofisa list on its own here, and the base of the Industrial, Rendimento and ABC Brasil
// tables below. A change to it shows in all of them unless a later list replaces the row.
TABELA(kTabelaSofisa, kMotivosSofisa);
// Also used by the Banestes importer, which passes its occurrence as the code.
TABELA(kTabelaIndustrial, kMotivosSofisa, kMotivosIndustrial);
// Three layers: a code found in the Rendimento list wins over the Industrial one, and that over
// the Sofisa one.
TABELA(kTabelaRendimento, kMotivosSofisa, kMotivosIndustrial, kMotivosRendimento);
TABELA(kTabelaPaulista, kMotivosPaulista);
// Used by ABC Brasil and by the Autbank importer, whatever the bank of the return.
TABELA(kTabelaAbc, kMotivosSofisa, kMotivosAbc);
TABELA(kTabelaIndusval, kMotivosIndusval);
TABELA(kTabelaRural, kMotivosRural);
TABELA(kTabelaDaycoval, kMotivosDaycoval);
TABELA(kTabelaSicredi, kMotivosSicredi);
TABELA(kTabelaFibra, kMotivosFibra);
// For versions 3 and 4; the first Fibra layout keeps the table above.
TABELA(kTabelaFibraV3, kMotivosFibraV3);
TABELA(kTabelaVotorantim, kMotivosVotorantim);
TABELA(kTabelaNordeste, kMotivosNordeste);
TABELA(kTabelaTrend, kMotivosTrend);
// The factoring list is the base and the Credit Partners rows take precedence over it.
TABELA(kTabelaCreditPartners, kMotivosFactoring, kMotivosCreditPartners);
// The texts of the four-character reading of the Votorantim motives. It is not named by the
// importer directly but through kVotorantim24.
TABELA(kTabelaVotorantim4, kMotivosVotorantim4);
#undef TABELA

// ---- Layout items: CNAB 400 alone ----

#define VARIANTE(nome, registros) constexpr VarianteRetorno nome[] = {{1, 0, 400, registros}}
// Each of these tables has one entry: layout item 1, any bank, lines of 400 characters. Item 0,
// CNAB 240, has no entry, and each importer gives a message for it instead.
VARIANTE(kVariantesSafra, kRegistrosSafra);
VARIANTE(kVariantesSafrav1, kRegistrosSafrav1);
VARIANTE(kVariantesPine, kRegistrosPine);
VARIANTE(kVariantesUnibanco, kRegistrosUnibanco);
VARIANTE(kVariantesKobold, kRegistrosKobold);
VARIANTE(kVariantesCitibank, kRegistrosCitibank);
VARIANTE(kVariantesProsper, kRegistrosProsper);
VARIANTE(kVariantesBic, kRegistrosBic);
VARIANTE(kVariantesExodus, kRegistrosExodus);
VARIANTE(kVariantesCaixa, kRegistrosCaixa);
VARIANTE(kVariantesCaixav2, kRegistrosCaixav2);
VARIANTE(kVariantesSofisa, kRegistrosSofisa);
VARIANTE(kVariantesSofisav2, kRegistrosSofisav2);
VARIANTE(kVariantesPaulista, kRegistrosPaulista);
VARIANTE(kVariantesIndustrial, kRegistrosIndustrial);
VARIANTE(kVariantesRendimento, kRegistrosRendimento);
VARIANTE(kVariantesBanestes, kRegistrosBanestes);
VARIANTE(kVariantesAbc, kRegistrosAbc);
// Bank 0 in the entry fits this importer well, as it has no bank code of its own either.
VARIANTE(kVariantesAutbank, kRegistrosAutbank);
VARIANTE(kVariantesIndusval, kRegistrosIndusval);
VARIANTE(kVariantesRural, kRegistrosRural);
VARIANTE(kVariantesDaycoval, kRegistrosDaycoval);
VARIANTE(kVariantesDaycoval102018, kRegistrosDaycoval102018);
VARIANTE(kVariantesBanespa, kRegistrosBanespa);
VARIANTE(kVariantesSantander, kRegistrosSantander);
VARIANTE(kVariantesCruzeiro, kRegistrosCruzeiro);
VARIANTE(kVariantesSicredi, kRegistrosSicredi);
VARIANTE(kVariantesSicrediv2, kRegistrosSicrediv2);
// The Fibra versions are told apart by the importer that names them, not by the layout item: all
// three are item 1.
VARIANTE(kVariantesFibra, kRegistrosFibra);
VARIANTE(kVariantesFibraV3, kRegistrosFibraV3);
VARIANTE(kVariantesFibraV4, kRegistrosFibraV4);
VARIANTE(kVariantesVotorantim, kRegistrosVotorantim);
VARIANTE(kVariantesNordeste, kRegistrosNordeste);
VARIANTE(kVariantesTrend, kRegistrosTrend);
VARIANTE(kVariantesCreditPartners, kRegistrosCreditPartners);
#undef VARIANTE

// For importers whose cuts hand over both date texts: a pledged account takes the occurrence date,
// and a blank date falls back on the header's.
constexpr RegraCredito kOcorrencia = RegraCredito::CaucionadaOcorrencia;
// The rule of most importers here. Many of them cut the credit date straight into its column and
// give the rule no credit text.
constexpr RegraCredito kMovimento = RegraCredito::CaucionadaMovimento;
// Matches the width of Safra's motive field, so the field gives exactly one code.
constexpr FormaMotivos kUmCodigo3{.largura = 3};
// The same idea for the four-character motive of Kobold and Trend Bank. Width and field must
// agree: a code width of 2 would look up two unrelated codes.
constexpr FormaMotivos kUmCodigo4{.largura = 4};
// Changes just the separator. Take codes 01, 02 and 03 where 02 has no text: this form gives "A,
// B", while the default writes a separator for 02 too and gives "A, , B".
constexpr FormaMotivos kComTexto{.juncao = Juncao::ComTexto};
// Width 0 switches to flags, one code for each position. Long flag fields would otherwise be cut
// into pairs of characters.
constexpr FormaMotivos kBandeiras{.largura = 0, .juncao = Juncao::ComTexto};
// Caixa: pieces of three characters whose last two are the code.
constexpr FormaMotivos kCaixa3{.largura = 3, .desde = 2};
// The first reading keeps the default width of 2 and uses the importer's own table; the second
// takes the same field in fours with the table given here. For "01020304" that is codes 01, 02, 03
// and 04, then 0102 and 0304.
constexpr FormaMotivos kVotorantim24{.segundaLargura = 4, .segundaTabela = kTabelaVotorantim4};
// Trend Bank has motive texts for these occurrences alone; for others the motive field is not
// turned into text.
constexpr int kOcorrenciasTrend[] = {3, 27, 32};
// The occurrences of Cruzeiro do Sul that get a credit date, namely their own occurrence date. It
// is separate from settlement, which the instruction table decides for this bank.
constexpr int kCreditoCruzeiro[] = {6, 7, 8};

// Works by joining adjacent string literals, so the argument must be a literal and brings its own
// article and full stop: "o Safra." gives a message ending in "para o Safra.".
#define LAYOUT_240(nome) "Layout \"CNAB240\" não disponível para " nome

// Members must be named in the order of ImportadorRetorno, and those left out keep their defaults.
// The four bank codes are usually equal but mean different things: Paulista checks the file as 611
// and looks up titles and accounts as 604, Credit Partners checks 237 and uses 341 for titles, and
// 0 takes the return's bank. Each formaMotivos must suit the width of the motive field its variant
// cuts, and tituloPelaChave needs a ChaveTitulo cut. The exported name is the lookup key, so it
// has to be unique.
const ImportadorRetorno kImportadores[] = {
    {.exportacao = "ex_importa_retorno_cobranca_safra",
     .bancoArquivo = 422,
     .bancoTitulo = 422,
     .bancoConta = 422,
     .bancoLiquida = 422,
     .nomeArquivo = "Banco Safra",
     .mensagemLayout = LAYOUT_240("o Safra."),
     .variantes = kVariantesSafra,
     .credito = kMovimento,
     .motivos = kTabelaSafra,
     .formaMotivos = kUmCodigo3},
    {.exportacao = "ex_importa_retorno_cobranca_safrav1",
     .bancoArquivo = 422,
     .bancoTitulo = 422,
     .bancoConta = 422,
     .bancoLiquida = 422,
     .nomeArquivo = "Banco Safra",
     .mensagemLayout = LAYOUT_240("o Safra."),
     .variantes = kVariantesSafrav1,
     .credito = kMovimento,
     .motivos = kTabelaSafra,
     .formaMotivos = kUmCodigo3},
    {.exportacao = "ex_importa_retorno_cobranca_pine",
     .bancoArquivo = 643,
     .bancoTitulo = 643,
     .bancoConta = 643,
     .bancoLiquida = 643,
     .nomeArquivo = "Banco Pine S/A",
     .mensagemLayout = LAYOUT_240("o Pine S/A."),
     .variantes = kVariantesPine,
     .credito = kOcorrencia,
     .motivos = kTabelaPine},
    {.exportacao = "ex_importa_retorno_cobranca_unibanco",
     .bancoArquivo = 409,
     .bancoTitulo = 409,
     .bancoConta = 409,
     .bancoLiquida = 409,
     .nomeArquivo = "Banco Unibanco",
     .mensagemLayout = LAYOUT_240("o Unibanco."),
     .variantes = kVariantesUnibanco,
     .credito = kMovimento,
     .motivos = kTabelaUnibanco},
    {.exportacao = "ex_importa_retorno_cobranca_kobold",
     .bancoArquivo = 341,
     .bancoTitulo = 341,
     .bancoConta = 341,
     .bancoLiquida = 341,
     .mensagemLayout = LAYOUT_240("o Kobold."),
     .variantes = kVariantesKobold,
     .credito = kMovimento,
     .motivos = kTabelaKobold,
     .mensagemArquivo = "Nome do arquivo fora do padrão para o Banco Itaú .\rVerifique os "
                        "prefixos e extensões de retorno, cadastrados no Banco ou na Conta.",
     .formaMotivos = kUmCodigo4},
    {.exportacao = "ex_importa_retorno_cobranca_citibank",
     .bancoArquivo = 745,
     .bancoTitulo = 745,
     .bancoConta = 745,
     .bancoLiquida = 745,
     .nomeArquivo = "Banco CitiBank",
     .mensagemLayout = LAYOUT_240("o CitiBank."),
     .variantes = kVariantesCitibank,
     .credito = kOcorrencia,
     .motivos = kTabelaCitibank,
     .tituloPelaChave = true},
    {.exportacao = "ex_importa_retorno_cobranca_prosper",
     .bancoArquivo = 638,
     .bancoTitulo = 638,
     .bancoConta = 638,
     .bancoLiquida = 638,
     .nomeArquivo = "Banco Prosper",
     .mensagemLayout = LAYOUT_240("o Prosper."),
     .variantes = kVariantesProsper,
     .credito = kMovimento,
     .motivos = kTabelaProsper},
    {.exportacao = "ex_importa_retorno_cobranca_bic",
     .bancoArquivo = 320,
     .bancoTitulo = 320,
     .bancoConta = 320,
     .bancoLiquida = 320,
     .nomeArquivo = "Banco BIC",
     .mensagemLayout = LAYOUT_240("o Bic."),
     .variantes = kVariantesBic,
     .credito = kOcorrencia,
     .motivos = kTabelaBic,
     .formaMotivos = kComTexto},
    {.exportacao = "ex_importa_retorno_cobranca_fidcs_exodus",
     .bancoArquivo = 1,
     .bancoTitulo = 1,
     .bancoConta = 1,
     .bancoLiquida = 1,
     .nomeArquivo = "Banco do Brasil",
     .mensagemLayout = LAYOUT_240("a Factoring FIDCS EXODUS."),
     .variantes = kVariantesExodus,
     .credito = kMovimento},
    {.exportacao = "ex_importa_retorno_cobranca_caixa",
     .bancoArquivo = 104,
     .bancoTitulo = 104,
     .bancoConta = 104,
     .bancoLiquida = 104,
     .nomeArquivo = "Banco Caixa",
     .mensagemLayout = LAYOUT_240("o banco Caixa."),
     .variantes = kVariantesCaixa,
     .credito = kMovimento,
     .motivos = kTabelaCaixa,
     .formaMotivos = kCaixa3},
    {.exportacao = "ex_importa_retorno_cobranca_caixav2",
     .bancoArquivo = 104,
     .bancoTitulo = 104,
     .bancoConta = 104,
     .bancoLiquida = 104,
     .nomeArquivo = "Banco Caixa",
     .mensagemLayout = LAYOUT_240("o banco Caixa."),
     .variantes = kVariantesCaixav2,
     .credito = kMovimento,
     .motivos = kTabelaCaixa,
     .formaMotivos = kCaixa3},
    {.exportacao = "ex_importa_retorno_cobranca_sofisa",
     .bancoArquivo = 637,
     .bancoTitulo = 637,
     .bancoConta = 637,
     .bancoLiquida = 637,
     .nomeArquivo = "Banco Sofisa",
     .mensagemLayout = LAYOUT_240("o Sofisa."),
     .variantes = kVariantesSofisa,
     .credito = kMovimento,
     .motivos = kTabelaSofisa,
     .carteiraNaConta = true},
    {.exportacao = "ex_importa_retorno_cobranca_sofisa_v2",
     .bancoArquivo = 637,
     .bancoTitulo = 637,
     .bancoConta = 637,
     .bancoLiquida = 637,
     .nomeArquivo = "Banco Sofisa",
     .mensagemLayout = LAYOUT_240("o Sofisa."),
     .variantes = kVariantesSofisav2,
     .credito = kMovimento,
     .motivos = kTabelaSofisa,
     .carteiraNaConta = true},
    {.exportacao = "ex_importa_retorno_cobranca_paulista",
     .bancoArquivo = 611,
     .bancoTitulo = 604,
     .bancoConta = 604,
     .bancoLiquida = 611,
     .nomeArquivo = "Banco Paulista",
     .mensagemLayout = LAYOUT_240("o Banco Paulista."),
     .variantes = kVariantesPaulista,
     .credito = kMovimento,
     .motivos = kTabelaPaulista},
    {.exportacao = "ex_importa_retorno_cobranca_industrial_brasil",
     .bancoArquivo = 604,
     .bancoTitulo = 604,
     .bancoConta = 604,
     .bancoLiquida = 604,
     .nomeArquivo = "Banco Industrial do Brasil",
     .mensagemLayout = LAYOUT_240("o Banco Industrial do Brasil."),
     .variantes = kVariantesIndustrial,
     .credito = kMovimento,
     .motivos = kTabelaIndustrial},
    {.exportacao = "ex_importa_retorno_cobranca_rendimento",
     .bancoArquivo = 633,
     .bancoTitulo = 633,
     .bancoConta = 633,
     .bancoLiquida = 633,
     .nomeArquivo = "Banco Rendimento",
     .mensagemLayout = LAYOUT_240("o Rendimento."),
     .variantes = kVariantesRendimento,
     .credito = kMovimento,
     .motivos = kTabelaRendimento},
    {.exportacao = "ex_importa_retorno_cobranca_banestes",
     .bancoArquivo = 21,
     .bancoTitulo = 604,
     .bancoConta = 604,
     .bancoLiquida = 21,
     .nomeArquivo = "Banco Banestes",
     .mensagemLayout = LAYOUT_240("o Banco Banestes."),
     .variantes = kVariantesBanestes,
     .credito = kMovimento,
     .motivos = kTabelaIndustrial},
    {.exportacao = "ex_importa_retorno_cobranca_abc_brasil",
     .bancoArquivo = 246,
     .bancoTitulo = 246,
     .bancoConta = 246,
     .bancoLiquida = 246,
     .nomeArquivo = "Banco Abc Brasil",
     .mensagemLayout = LAYOUT_240("o Abc Brasil."),
     .variantes = kVariantesAbc,
     .credito = kMovimento,
     .motivos = kTabelaAbc,
     .formaMotivos = kComTexto,
     .carteiraNaConta = true},
    // Any bank whose returns come in this layout: the bank of the return.
    {.exportacao = "ex_importa_retorno_cobranca_correspondente_autbank",
     .bancoArquivo = 0,
     .bancoTitulo = 0,
     .bancoConta = 0,
     .bancoLiquida = 0,
     .mensagemLayout = LAYOUT_240("este banco."),
     .variantes = kVariantesAutbank,
     .credito = kMovimento,
     .motivos = kTabelaAbc,
     .mensagemArquivo = "Nome do arquivo fora do padrão para este Banco.\rVerifique os "
                        "prefixos e extensões de retorno, cadastrados no Banco.",
     .formaMotivos = kComTexto},
    {.exportacao = "ex_importa_retorno_cobranca_indusval",
     .bancoArquivo = 653,
     .bancoTitulo = 246,
     .bancoConta = 653,
     .bancoLiquida = 653,
     .nomeArquivo = "Indusval",
     .mensagemLayout = LAYOUT_240("o Abc Brasil."),
     .variantes = kVariantesIndusval,
     .credito = kMovimento,
     .motivos = kTabelaIndusval,
     .formaMotivos = kComTexto},
    {.exportacao = "ex_importa_retorno_cobranca_rural",
     .bancoArquivo = 453,
     .bancoTitulo = 453,
     .bancoConta = 453,
     .bancoLiquida = 453,
     .nomeArquivo = "Banco Rural",
     .mensagemLayout = LAYOUT_240("o Rural."),
     .variantes = kVariantesRural,
     .credito = kMovimento,
     .motivos = kTabelaRural,
     .formaMotivos = kBandeiras},
    {.exportacao = "ex_importa_retorno_cobranca_daycoval",
     .bancoArquivo = 707,
     .bancoTitulo = 707,
     .bancoConta = 707,
     .bancoLiquida = 707,
     .nomeArquivo = "Banco Daycoval",
     .mensagemLayout = LAYOUT_240("o Daycoval."),
     .variantes = kVariantesDaycoval,
     .credito = kMovimento,
     .motivos = kTabelaDaycoval,
     .formaMotivos = kComTexto},
    {.exportacao = "ex_importa_retorno_cobranca_daycoval_102018",
     .bancoArquivo = 707,
     .bancoTitulo = 707,
     .bancoConta = 707,
     .bancoLiquida = 707,
     .nomeArquivo = "Banco Daycoval",
     .mensagemLayout = LAYOUT_240("o Daycoval."),
     .variantes = kVariantesDaycoval102018,
     .credito = kMovimento,
     .motivos = kTabelaDaycoval,
     .formaMotivos = kComTexto},
    {.exportacao = "ex_importa_retorno_cobranca_banespa",
     .bancoArquivo = 33,
     .bancoTitulo = 33,
     .bancoConta = 33,
     .bancoLiquida = 33,
     .nomeArquivo = "Banco Santander Banespa",
     .mensagemLayout = LAYOUT_240("o Santander Banespa."),
     .variantes = kVariantesBanespa,
     .credito = kMovimento},
    {.exportacao = "ex_importa_retorno_cobranca_santander",
     .bancoArquivo = 33,
     .bancoTitulo = 33,
     .bancoConta = 33,
     .bancoLiquida = 33,
     .nomeArquivo = "Banco Santander",
     .mensagemLayout = LAYOUT_240("o Santander."),
     .variantes = kVariantesSantander,
     .credito = kMovimento},
    {.exportacao = "ex_importa_retorno_cobranca_cruzeirodosul",
     .bancoArquivo = 229,
     .bancoTitulo = 229,
     .bancoConta = 229,
     .bancoLiquida = 229,
     .nomeArquivo = "Banco Cruzeiro do Sul",
     .mensagemLayout = LAYOUT_240("o Banco Cruzeiro do Sul."),
     .variantes = kVariantesCruzeiro,
     .credito = RegraCredito::SoOcorrencias,
     .ocorrenciasCredito = kCreditoCruzeiro},
    {.exportacao = "ex_importa_retorno_cobranca_sicredi",
     .bancoArquivo = 748,
     .bancoTitulo = 748,
     .bancoConta = 748,
     .bancoLiquida = 748,
     .nomeArquivo = "Banco Sicredi",
     .mensagemLayout = LAYOUT_240("o Sicredi."),
     .variantes = kVariantesSicredi,
     .credito = kMovimento,
     .motivos = kTabelaSicredi,
     .confereContaArquivo = true},
    {.exportacao = "ex_importa_retorno_cobranca_sicredi_v2",
     .bancoArquivo = 748,
     .bancoTitulo = 748,
     .bancoConta = 748,
     .bancoLiquida = 748,
     .nomeArquivo = "Banco Sicredi",
     .mensagemLayout = LAYOUT_240("o Sicredi."),
     .variantes = kVariantesSicrediv2,
     .credito = kMovimento,
     .motivos = kTabelaSicredi,
     .confereContaArquivo = true},
    {.exportacao = "ex_importa_retorno_cobranca_fibra",
     .bancoArquivo = 224,
     .bancoTitulo = 224,
     .bancoConta = 224,
     .bancoLiquida = 224,
     .nomeArquivo = "Banco Fibra",
     .mensagemLayout = LAYOUT_240("o Fibra."),
     .variantes = kVariantesFibra,
     .credito = kMovimento,
     .motivos = kTabelaFibra,
     .formaMotivos = kComTexto},
    {.exportacao = "ex_importa_retorno_cobranca_fibrav3",
     .bancoArquivo = 224,
     .bancoTitulo = 224,
     .bancoConta = 224,
     .bancoLiquida = 224,
     .nomeArquivo = "Banco Fibra",
     .mensagemLayout = LAYOUT_240("o Fibra."),
     .variantes = kVariantesFibraV3,
     .credito = kMovimento,
     .motivos = kTabelaFibraV3,
     .formaMotivos = kComTexto,
     .carteiraNaConta = true},
    {.exportacao = "ex_importa_retorno_cobranca_fibrav4",
     .bancoArquivo = 224,
     .bancoTitulo = 224,
     .bancoConta = 224,
     .bancoLiquida = 224,
     .nomeArquivo = "Banco Fibra",
     .mensagemLayout = LAYOUT_240("o Fibra."),
     .variantes = kVariantesFibraV4,
     .credito = kMovimento,
     .motivos = kTabelaFibraV3,
     .formaMotivos = kComTexto,
     .carteiraNaConta = true},
    {.exportacao = "ex_importa_retorno_cobranca_votorantim",
     .bancoArquivo = 655,
     .bancoTitulo = 655,
     .bancoConta = 655,
     .bancoLiquida = 655,
     .nomeArquivo = "Banco Votorantim",
     .mensagemLayout = LAYOUT_240("o Votorantim."),
     .variantes = kVariantesVotorantim,
     .credito = kOcorrencia,
     .motivos = kTabelaVotorantim,
     .formaMotivos = kVotorantim24},
    {.exportacao = "ex_importa_retorno_cobranca_banconordeste",
     .bancoArquivo = 4,
     .bancoTitulo = 4,
     .bancoConta = 4,
     .bancoLiquida = 4,
     .nomeArquivo = "Banco Nordeste",
     .mensagemLayout = LAYOUT_240("o Banco Nordeste"),
     .variantes = kVariantesNordeste,
     .credito = kMovimento,
     .motivos = kTabelaNordeste,
     .formaMotivos = kBandeiras},
    // The file's keys are checked against the return's bank and company.
    {.exportacao = "ex_importa_retorno_cobranca_trend_bank",
     .bancoArquivo = 237,
     .bancoTitulo = 0,
     .bancoConta = 0,
     .bancoLiquida = 0,
     .mensagemLayout = LAYOUT_240("a Factoring TrendBank."),
     .variantes = kVariantesTrend,
     .credito = kOcorrencia,
     .motivos = kTabelaTrend,
     .mensagemArquivo = "Nome do arquivo fora do padrão para a Factoring TrendBank.\rVerifique "
                        "os prefixos e extensões de retorno, cadastrados no Banco.",
     .formaMotivos = kUmCodigo4,
     .ocorrenciasMotivo = kOcorrenciasTrend,
     .tituloPelaChave = true},
    {.exportacao = "ex_importa_retorno_cobranca_creditpartners",
     .bancoArquivo = 237,
     .bancoTitulo = 341,
     .bancoConta = 341,
     .bancoLiquida = 341,
     .nomeArquivo = "Banco Bradesco",
     .mensagemLayout = LAYOUT_240("o Bradesco."),
     .variantes = kVariantesCreditPartners,
     .credito = kMovimento,
     .motivos = kTabelaCreditPartners,
     .semConta = true},
};

#undef LAYOUT_240

}  // namespace

// Gives a view of the static table without copying it. The entries live as long as the program, so
// pointers to them, as ImportadorPorNome and Importadores return, stay valid; the caller owns
// nothing. A new importer needs just a new entry in the table, as the size of the view follows the
// array.
std::span<const ImportadorRetorno> ImportadoresBancos() {
  return kImportadores;
}

}  // namespace kapro
