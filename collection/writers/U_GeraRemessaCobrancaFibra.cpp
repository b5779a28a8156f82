// Banco Fibra's CNAB 400 remittance (224) in four versions: the first; V3 (the nosso número in
// 13 behind eight zeros, the title's bank code); V4 (the correspondent's number for wallet 6,
// the fine, the invoice record, records numbered by a counter); V5 (V4 with the guarantor's
// kind and tax number, a 20-character company identification, wallet D, no nosso número of
// its own for titles of bank 224). Banco Pine's remittance (643) has the shape of V4.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
// Marks the literal fields. Their text has to match the range in length, such as the 18 characters
// of "224BANCO FIBRA S/A" at 77-94.
constexpr T K = T::Constante;

// Leaves the rest of the Bradesco header as it is, so a change to that shared layout also shows up
// here and in the V5 and Pine headers derived from this one.
const LayoutDerivado kHeaderFibra("FIBRA_HEADER", kHeaderBradesco400,
                                  {Entre(27, 38, "IDENTIFICACAO_EMPRESA", T::Numero),
                                   Entre(39, 46, "", T::Brancos),
                                   Entre(77, 94, "", K, "224BANCO FIBRA S/A"),
                                   Entre(101, 394, "", T::Brancos)});
// One 20-character code replaces both the 12-digit number at 27-38 and the blanks at 39-46. It is
// a code and no longer a number, so the identification may hold letters.
const LayoutDerivado kHeaderFibraV5("FIBRA_V5_HEADER", kHeaderFibra,
                                    {Entre(27, 46, "IDENTIFICACAO_EMPRESA", T::Codigo)});

// Root of the detail layouts below, Pine's included. NOSSO_NUMERO_PRIMEIROS fills 12 positions
// here, 13 in V3 and V4 and 11 in Pine, so the value under that name has to suit several widths.
const LayoutDerivado kDetalheFibra("FIBRA_DETALHE", kDetalheOutrosBancos400,
                                   {Entre(63, 74, "NOSSO_NUMERO_PRIMEIROS", T::Codigo),
                                    Entre(111, 120, "NUMERO_TITULO_10", T::Codigo),
                                    Entre(140, 142, "", K, "224")});

// Eight zeros and 13 positions take up 63-83, so the number starts eight columns later than in the
// first version. The bank code now comes from the title instead of the constant 224.
const LayoutDerivado kDetalheFibraV3("FIBRA_V3_DETALHE", kDetalheFibra,
                                     {Entre(63, 70, "", T::Zeros),
                                      Entre(71, 83, "NOSSO_NUMERO_PRIMEIROS", T::Codigo),
                                      Entre(140, 142, "CODIGO_BANCO", T::Numero)});
// Redraws the whole stretch 63-107 as 11, 13, 3, 1, 13, 2 and 2 positions, 45 in all. V5 and Pine
// inherit the fine columns 90-105 from here, so a change to them affects three remittances.
const LayoutDerivado kDetalheFibraV4("FIBRA_V4_DETALHE", kDetalheFibra,
                                     {Entre(63, 73, "NOSSO_NUMERO_CARTEIRA_6", T::Codigo),
                                      Entre(74, 86, "NOSSO_NUMERO_PRIMEIROS", T::Codigo),
                                      Entre(87, 89, "", T::Brancos),
                                      Entre(90, 90, "CODIGO_MULTA_PERCENTUAL", T::Codigo),
                                      Entre(91, 103, "PORCENTAGEM_MULTA_4C", T::Numero),
                                      Entre(104, 105, "INDICADOR_MULTA", T::Codigo),
                                      Entre(106, 107, "", T::Brancos),
                                      Entre(140, 142, "CODIGO_BANCO", T::Numero)});
// Only the parties, the company identification and the two nosso número fields differ from V4. The
// names at 63-73 and 74-86 are new because their values are chosen by other rules, found in
// kRegras below.
const LayoutDerivado kDetalheFibraV5("FIBRA_V5_DETALHE", kDetalheFibraV4,
                                     {Entre(2, 3, "TIPO_INSCRICAO_SACADOR2", T::Numero),
                                      Entre(4, 17, "INSCRICAO_EMPRESA_SACADOR", T::Codigo),
                                      Entre(18, 37, "IDENTIFICACAO_EMPRESA", T::Codigo),
                                      Entre(63, 73, "NOSSO_NUMERO_CARTEIRA_D", T::Codigo),
                                      Entre(74, 86, "NOSSO_NUMERO_13_OUTROS", T::Codigo)});

// Pine: the company at the bank by its code, else by its collection identification.
const LayoutDerivado kHeaderPine("PINE_HEADER", kHeaderFibra,
                                 {Entre(27, 34, "CODIGO_PINE_ZEROS", T::Codigo),
                                  Entre(35, 46, "", T::Brancos),
                                  Entre(77, 94, "", K, "643PINE S/A       ")});
// The wallet, title number, kind and acceptance are set anew, while the fine and the title's own
// bank code at 140-142 come from V4. The bank's 643 therefore appears as a constant only in the
// header.
const LayoutDerivado kDetalhePine(
    "PINE_DETALHE", kDetalheFibraV4,
    {Entre(18, 37, "CODIGO_PINE", T::Codigo), Entre(63, 73, "NOSSO_NUMERO_PRIMEIROS", T::Codigo),
     Entre(74, 86, "", T::Brancos), Entre(108, 108, "CARTEIRA", T::Codigo),
     Entre(111, 120, "NUMERO_TITULO_ZEROS", T::Codigo), Entre(143, 146, "", T::Zeros),
     Entre(147, 147, "", K, "0"), Entre(148, 149, "", K, "01"),
     Entre(150, 150, "ACEITE_PRIMEIRA", T::Codigo)});

std::string CodigoPine(const Linha400& l) {
  const std::string codigo = Aparado(l.Texto("CODIGO_EMPRESA_BANCO"));
  // The code is trimmed before the test, so a column holding only spaces counts as empty and falls
  // back to the collection identification. The header and the detail both go through this
  // function, so they name the company by the same source.
  return codigo.empty() ? Aparado(l.Texto("IDENTIFICACAO_EMPRESA_COBRANCA")) : codigo;
}

// clang-format off
const RegraCampo kRegras[] = {
    {"CODIGO_PINE", CodigoPine},
    {"CODIGO_PINE_ZEROS", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(CodigoPine(l), 8); }},
    {"NOSSO_NUMERO_CARTEIRA_D", [](const Linha400& l, const CampoEscrito400& c) { NossoNumeroCarteira(l, "D", c); }},
    {"NOSSO_NUMERO_13_OUTROS", [](const Linha400& l, const CampoEscrito400& c) {
       // Titles of bank 224 send 13 zeros, the full width of 74-86. For another bank the first 13
       // characters of the nosso número go there instead.
       if (l.Numero("CODIGO_BANCO") == 224) return c.Valor(std::string(13, '0'));
       NossoNumeroPrimeiros(l, 13, c); }},
    {"ESPECIE_BOLETO", Coluna400{"ESPECIE_BOLETO"}},
};
// clang-format on

Escritor400 Fibra(const LayoutFixo& header, const LayoutFixo& detalhe) {
  // Sets neither a numbering nor optional records; FibraNota adds those. The writer keeps the
  // addresses of the two layouts, so pass only objects that outlive it, as the constants of this
  // file do.
  Escritor400 e;
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Fibra.";
  e.MensagemLayout = "Layout não disponível para o Banco Fibra.";
  e.Header = &header;
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerBradesco400;
  e.Regras = kRegras;
  return e;
}

// V4 and V5 follow a title with an invoice by its invoice record, numbered on.
Escritor400 FibraNota(const LayoutFixo& header, const LayoutFixo& detalhe) {
  // Starts from the plain writer and changes only what the invoice needs. The counter belongs with
  // the extra record: a title may now take two record numbers instead of one.
  Escritor400 e = Fibra(header, detalhe);
  e.Numeracao = Numeracao400::Contador;
  e.Opcionais[0] = {&NotaFiscalTresBlocos400(), TemNotaSaida};
  return e;
}

}  // namespace

std::vector<const LayoutFixo*> LayoutsFibra() {
  // Lists the eight layouts defined in this file. The trailer and the invoice record are shared
  // with other writers and are not included.
  return {&kHeaderFibra.Layout(),    &kHeaderFibraV5.Layout(),  &kDetalheFibra.Layout(),
          &kDetalheFibraV3.Layout(), &kDetalheFibraV4.Layout(), &kDetalheFibraV5.Layout(),
          &kHeaderPine.Layout(),     &kDetalhePine.Layout()};
}

void GeraRemessaCobrancaFibra(TInterfaceRemessa& form) {
  // Built once, on the first call, and kept for later remittances. The versions differ only in the
  // layouts and the helper they pass, so a change to Fibra or FibraNota reaches all that use it.
  static const Escritor400 e = Fibra(kHeaderFibra, kDetalheFibra);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaFibraV3(TInterfaceRemessa& form) {
  static const Escritor400 e = Fibra(kHeaderFibra, kDetalheFibraV3);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaFibraV4(TInterfaceRemessa& form) {
  static const Escritor400 e = FibraNota(kHeaderFibra, kDetalheFibraV4);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaFibraV5(TInterfaceRemessa& form) {
  // V5 needs its own header along with its own detail, because the company identification takes 20
  // characters in both: 27-46 in the header and 18-37 in the detail.
  static const Escritor400 e = FibraNota(kHeaderFibraV5, kDetalheFibraV5);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaPine(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = FibraNota(kHeaderPine, kDetalhePine);
    // FibraNota has already filled in Fibra's messages, so both are replaced after the call;
    // otherwise a refused Pine remittance would name the wrong bank.
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Pine S/A.";
    e.MensagemLayout = "Layout não disponível para o Banco Pine S/A.";
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
