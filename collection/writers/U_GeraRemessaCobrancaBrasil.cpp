// Banco do Brasil's CNAB 400 for agreements of seven digits (CBR641): a detail of type 7 per
// title and, after a registration, the fine record (type 5). The 7POS variant sends the payer's
// district; the FIDCS EXODUS variant (titles BB collects for the factoring firm) numbers its
// records by the query, folds the rebate of a discounted title into its discount and writes
// no fine records.
#include <cmath>

#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bancos400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// Spans listed here replace the Bradesco header's, and positions not listed, such as 1 to 26, stay
// as that layout has them. The constant at 77 to 94 fills its 18 positions: three for the bank
// number and 15 for the name. The agreement gets the seven positions 130 to 136, the length that
// ConvenioAceito demands.
const LayoutDerivado kHeaderBrasil(
    "BRASIL_HEADER", kHeaderBradesco400,
    {Entre(27, 30, "AGENCIA", T::Numero), Entre(31, 31, "DIGITO_AGENCIA", T::Codigo),
     Entre(32, 39, "NUMERO_CONTA", T::Numero), Entre(40, 40, "DIGITO_CONTA", T::Codigo),
     Entre(41, 46, "", T::Zeros), Entre(77, 94, "", K, "001BANCO DO BRASIL"),
     Entre(101, 107, "NUMERO_REMESSA", T::Numero), Entre(108, 129, "", T::Brancos),
     Entre(130, 136, "CONVENIO", T::Numero), Entre(137, 394, "", T::Brancos)});

// Both ends of a span count, so 127 to 139 is 13 positions. The spans run from 1 to 400 without a
// gap or an overlap; widening one means shortening its neighbour. A field's name ties it to its
// rule, so a name used in kRegras has to change in both places.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "7"),
    Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero),
    Entre(18, 21, "AGENCIA", T::Numero),
    Entre(22, 22, "DIGITO_AGENCIA", T::Codigo),
    Entre(23, 30, "NUMERO_CONTA", T::Numero),
    Entre(31, 31, "DIGITO_CONTA", T::Codigo),
    Entre(32, 38, "CONVENIO", T::Numero),
    Entre(39, 63, "SEU_NUMERO", T::Codigo),
    Entre(64, 80, "NOSSO_NUMERO_17", T::Codigo),
    Entre(81, 84, "", T::Zeros),
    Entre(85, 88, "", T::Brancos),
    Entre(89, 91, "PREFIXO_TITULO", T::Codigo),
    Entre(92, 94, "VARIACAO", T::Numero),
    Entre(95, 101, "", T::Zeros),
    Entre(102, 106, "TIPO_COBRANCA_BRASIL", T::Codigo),
    Entre(107, 108, "CARTEIRA_IMPRESSAO", T::Numero),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_DOCUMENTO", T::Texto),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "", K, "001"),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "", K, "01"),
    Entre(150, 150, "ACEITE_PRIMEIRA", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "PRIMEIRA_INSTRUCAO", T::Numero),
    Entre(159, 160, "", K, "00"),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Codigo),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 271, "NOME_SACADO", T::Texto),
    Entre(272, 274, "", T::Brancos),
    Entre(275, 311, "ENDERECO", T::Texto),
    Entre(312, 326, "", T::Brancos),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 391, "OBSERVACAO", T::Texto),
    Entre(392, 393, "DIAS_PROTESTO_BRASIL", T::Codigo),
    Entre(394, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheBrasil{"BRASIL_DETALHE", 400, kDetalhe};

// The address grows from 37 to 40 positions by taking the start of the blanks at 312 to 326, and
// the district gets the 12 that remain. Positions 89 to 91 turn blank, so the PREFIXO_TITULO rule
// has no field in this layout.
const LayoutDerivado kDetalhe7Pos("BRASIL_7POS_DETALHE", kDetalheBrasil,
                                  {Entre(89, 91, "", T::Brancos), Entre(143, 146, "", T::Zeros),
                                   Entre(147, 147, "", T::Brancos),
                                   Entre(275, 314, "ENDERECO", T::Texto),
                                   Entre(315, 326, "BAIRRO", T::Texto)});

// The positions are those of the base detail; the new names at 180, 206 and 392 are what select
// other values for them.
const LayoutDerivado kDetalheExodus("FIDCS_EXODUS_DETALHE", kDetalheBrasil,
                                    {Entre(1, 1, "", K, "1"),
                                     Entre(180, 192, "DESCONTO", T::Numero),
                                     Entre(206, 218, "ABATIMENTO", T::Numero),
                                     Entre(392, 393, "DIAS_PROTESTO_EXODUS", T::Codigo)});

// This record is written for a registration even when the title has no fine; code 9 in position 4
// then says so.
constexpr CampoFixo kMulta[] = {
    Entre(1, 3, "", K, "599"),
    Entre(4, 4, "CODIGO_MULTA_BRASIL", T::Codigo),
    Entre(5, 10, "DATA_MULTA_BRASIL", T::Numero),
    Entre(11, 22, "PERCENTUAL_MULTA_BRASIL", T::Numero),
    Entre(23, 25, "DIAS_RECEBIMENTO", T::Numero),
    Entre(26, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kMultaBrasil{"BRASIL_MULTA", 400, kMulta};

// The day counts that are themselves the instruction to protest after them.
bool DiasSaoInstrucao(long long dias) {
  for (const long long d : {3, 4, 5, 10, 15, 20, 25, 30, 45}) {
    if (dias == d) return true;
  }
  return false;
}

// INSTRUCAO_1 is zero-filled before the comparison, so "6" and "06" both match. An instruction
// other than 1 (registration) never reaches the day check in DiasProtesto06.
bool ProtestoPelaInstrucao06(const Linha400& l) {
  return l.Inteiro("CODIGO_INSTRUCAO_COBRANCA") == 1 &&
         TInterfaceRemessa::RetZero(Aparada(l.Texto("INSTRUCAO_1")), 2) == "06";
}

// The protest days of a registration under instruction 06: 6 to 29, 35 or 40; any other count
// refuses the title, and no file is written.
std::string DiasProtesto06(const Linha400& l) {
  // The count is judged as a number but returned as the row's own trimmed text; padding is left to
  // the calling rule.
  const long long dias = l.Inteiro("DIAS_PROTESTO");
  if ((dias >= 6 && dias <= 29) || dias == 35 || dias == 40)
    return Aparado(l.Texto("DIAS_PROTESTO"));
  throw ECampoRegistro(
      "Dias de Protesto Inválido para a Instrução 01 - Registro de titulos\nTítulo: " +
      TInterfaceRemessa::RetSpace(Primeiros(Maiusculas(l.Texto("NUMERO_TITULO")), 10), 10) +
      "\nDias Protesto informado: " + std::string(l.Texto("DIAS_PROTESTO")) +
      "\nDias Protesto Permitido: 0,3,4,5,6 a 30,35,40 e 45");
}

// A fine of a whole per cent or more, rounded as the bank's reader reads it.
bool MultaBrasil(const Linha400& l) {
  // In the default rounding mode nearbyint takes a half to the even number: 0.50 gives 0 and no
  // fine, 0.51 gives 1 and a fine. The rounding only decides whether there is a fine; the rate
  // itself is sent from PORCENTAGEM_MULTA_CHAR.
  return std::nearbyint(l.Numero("PORCENTAGEM_MULTA")) >= 1;
}

// clang-format off
const RegraCampo kRegras[] = {
    {"NOSSO_NUMERO_17", [](const Linha400& l, const CampoEscrito400& c) { NossoNumeroPreenchido(l, 17, c); }},
    {"PREFIXO_TITULO", [](const Linha400& l) {
       const std::string carteira = Aparado(l.Texto("CARTEIRA_IMPRESSAO"));
       return std::string(carteira == "31" || carteira == "51" ? "SD" : "AI"); }},
    {"TIPO_COBRANCA_BRASIL", [](const Linha400& l) {
       const long long tipo = l.Inteiro("TIPO_COBRANCA");
       // A blank result means that the kind of collection has no code for this wallet. Kind 3 in
       // wallet 11 gives 08VDR, while kind 4 in wallet 11 passes all three tests below and ends
       // blank, as its code exists for wallet 17 alone.
       if (tipo < 2 || tipo > 4) return std::string();
       const long long carteira = l.Inteiro("CARTEIRA_IMPRESSAO");
       const bool c11ou17 = carteira == 11 || carteira == 17;
       if (tipo == 2 && c11ou17) return std::string("04DSC");
       if (tipo == 3 && c11ou17) return std::string("08VDR");
       if (tipo == 4 && carteira == 17) return std::string("02VIN");
       return std::string(); }},
    {"PRIMEIRA_INSTRUCAO", [](const Linha400& l) {
       // The order of the tests decides the result. Zero days give 07, and a count from the list,
       // such as 15, is sent as the instruction itself. A count outside it, such as 12, gives 06
       // if INSTRUCAO_1 asks for it, and the 12 then travels in positions 392 and 393.
       if (!Registro01(l)) return std::string("00");
       const long long dias = l.Inteiro("DIAS_PROTESTO");
       if (dias == 0) return std::string("07");
       if (DiasSaoInstrucao(dias)) return Aparado(l.Texto("DIAS_PROTESTO"));
       return std::string(TInterfaceRemessa::RetZero(Aparada(l.Texto("INSTRUCAO_1")), 2) == "06"
                              ? "06" : "00"); }},
    {"OBSERVACAO", ColunaLivre("OBSERVACAO")},
    {"DIAS_PROTESTO_BRASIL", [](const Linha400& l) {
       // Six days go out as "06"; a title without instruction 06 leaves the field blank, where the
       // EXODUS rule below sends "00".
       return ProtestoPelaInstrucao06(l)
                  ? TInterfaceRemessa::RetZero(DiasProtesto06(l), 2) : std::string(); }},
    {"DIAS_PROTESTO_EXODUS", [](const Linha400& l) {
       return ProtestoPelaInstrucao06(l) ? DiasProtesto06(l) : std::string("00"); }},
    {"CODIGO_MULTA_BRASIL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(MultaBrasil(l) ? "2" : "9"); }},
    {"DATA_MULTA_BRASIL", [](const Linha400& l) {
       // Date and rate depend on the same test as the code, so a record with code 9 carries
       // neither.
       return MultaBrasil(l) ? Aparada(l.Texto("DATA_MULTA")) : std::string_view(); }},
    {"PERCENTUAL_MULTA_BRASIL", [](const Linha400& l) {
       return MultaBrasil(l) ? Aparada(l.Texto("PORCENTAGEM_MULTA_CHAR")) : std::string_view(); }},
    {"DIAS_RECEBIMENTO",
     Coluna400{"DIAS_RECEB_APOS_VENCIMENTO"}},
};
// clang-format on

// The layout and the agreement the writers take: CNAB 400 of a seven-digit agreement. A
// refusal shows its message and leaves no file.
bool ConvenioAceito(TInterfaceRemessa& form) {
  if (form.rgLayout != kLayoutCnab400) return true;  // the frame refuses it with its message
  data::Query& q = form.qryRemessaCNAB400;
  q.First();
  // The first row's agreement stands for the whole remittance. An empty query gives an empty
  // agreement, which is refused below as one of 0 digits.
  const std::string convenio =
      q.Eof() ? std::string() : q.FieldByName("CODIGO_EMPRESA_BANCO").AsString();
  size_t tamanho = 0;  // in characters
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so an accented
  // letter counts as one.
  for (const char c : convenio) tamanho += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  if (tamanho == 7) return true;
  form.ExibeMensagem(
      tamanho == 6
          ? "Layout \"CNAB400\" não disponível para convênios de 6 dígitos do Banco do Brasil."
          : "Layout \"CNAB400\" para convênios de " + std::to_string(tamanho) +
                " dígitos não disponível para o Banco do Brasil.\nConvênio informado: " + convenio,
      TtipoMensagem::erro);
  return false;
}

// The writer keeps the address of `detalhe`, not a copy, so the layout must live as long as the
// writer does; the callers keep theirs in statics and pass constants of this namespace.
Escritor400 EscritorBrasil(const LayoutFixo& detalhe) {
  Escritor400 e;
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco do Brasil.";
  e.MensagemLayout = "Layout não disponível para o Banco do Brasil.";
  e.Numeracao = Numeracao400::Contador;
  e.Header = &kHeaderBrasil.Layout();
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerBradesco400;
  e.Opcionais[0] = {&kMultaBrasil, Registro01};
  e.Regras = kRegras;
  e.RegrasFamilia = RegrasBancos400();
  return e;
}

// The agreement is checked before the frame starts, so a refused one never gets as far as
// GeraRemessa400.
void Gera(const Escritor400& e, TInterfaceRemessa& form) {
  if (ConvenioAceito(form)) GeraRemessa400(e, form);
}

}  // namespace

// The pointers refer to constants of this namespace and are not the caller's to free. The trailer
// is absent because it is Bradesco's layout, used unchanged.
std::vector<const LayoutFixo*> LayoutsBrasil() {
  return {&kHeaderBrasil.Layout(), &kDetalheBrasil, &kDetalhe7Pos.Layout(),
          &kDetalheExodus.Layout(), &kMultaBrasil};
}

void GeraRemessaCobrancaBrasil(TInterfaceRemessa& form) {
  // Built on the first call and reused afterwards; what belongs to one remittance comes in through
  // `form`.
  static const Escritor400 e = EscritorBrasil(kDetalheBrasil);
  Gera(e, form);
}

void GeraRemessaCobrancaBrasil_CBR641_7POS(TInterfaceRemessa& form) {
  static const Escritor400 e = EscritorBrasil(kDetalhe7Pos);
  Gera(e, form);
}

void GeraRemessaCobrancaFIDCSEXODUS(TInterfaceRemessa& form) {
  // The lambda lets the common writer be adjusted before it becomes const. Clearing Opcionais
  // drops the fine record, so the fine rules in kRegras stay idle here.
  static const Escritor400 e = [] {
    Escritor400 e = EscritorBrasil(kDetalheExodus);
    e.MensagemCnab240 =
        "Layout \"CNAB240\" não disponível para o Banco do Brasil utilizando a Factoring FIDCS "
        "EXODUS.";
    e.MensagemLayout =
        "Layout não disponível para o Banco do Brasil com a utilização da Factoring FIDCS EXODUS.";
    e.Opcionais = {};
    return e;
  }();
  Gera(e, form);
}

}  // namespace kapro
