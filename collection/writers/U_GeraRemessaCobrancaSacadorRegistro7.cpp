// The Bradesco layout with the guarantor's postal address in a type-7 record after each title,
// and the writers of its family: QI SCD, the generic Bradesco-layout file, UY3, Finaxis, BMP
// Money Plus and Bocom BBM. Their records are numbered by the writer's counter.
#include <cmath>

#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// Adds 44 columns after the usual 400, which makes a record of 444. It is the only difference
// between each detail and its 444 variant, so the other columns need changing in one place only.
constexpr CampoFixo kChave444 = Entre(401, 444, "CHAVE_NFE", T::Numero);

// Used by both QI SCD writers. Nine blanks pad the literal to the 18 columns of 77-94.
const LayoutDerivado kHeaderQIQuata("QI_SCD_HEADER", kHeaderBradesco400,
                                    {Entre(27, 46, "IDENTIFICACAO_EMPRESA", T::Codigo),
                                     Entre(77, 94, "", K, "329QI SCD         ")});
// Same as the shared detail with the guarantor, except that 94-108 are left blank.
const LayoutDerivado kDetalheQIQuataV2("QI_SCD_V2_DETALHE", DetalheSacador400(),
                                       {Entre(94, 108, "", T::Brancos)});
// Derived from the V2 detail and not from DetalheSacador444, so that the blanks at 94-108 also
// hold for CNAB 444 rows.
const LayoutDerivado kDetalheQIQuataV2444("QI_SCD_V2_DETALHE_444", kDetalheQIQuataV2, {kChave444});
// The only header of this family that takes the bank's name from data; the others fix it as a
// literal.
const LayoutDerivado kHeaderGenerica("GENERICA_HEADER", kHeaderBradesco400,
                                     {Entre(77, 94, "DESC_BANCO", T::Texto)});
// Every literal for 77-94 must be exactly 18 characters, here 3 digits, 3 letters and 12 blanks.
const LayoutDerivado kHeaderUY3("UY3_HEADER", kHeaderBradesco400,
                                {Entre(77, 94, "", K, "457UY3            ")});
// City and state go inside the 40 columns of 275-314: 25 for the address, 13 for the city and 2
// for the state. A longer address has to fit in 25.
const LayoutDerivado kDetalheUY3("UY3_DETALHE", DetalheSacador400(),
                                 {Entre(275, 299, "ENDERECO", T::Texto),
                                  Entre(300, 312, "CIDADE", T::Texto),
                                  Entre(313, 314, "UF", T::Texto)});
const LayoutDerivado kDetalheUY3444("UY3_DETALHE_444", kDetalheUY3, {kChave444});
// Finaxis changes nothing but this literal; its details are the shared ones.
const LayoutDerivado kHeaderFinaxis("FINAXIS_HEADER", kHeaderBradesco400,
                                    {Entre(77, 94, "", K, "094FINAXIS        ")});

const LayoutDerivado kHeaderBMP("BMP_HEADER", kHeaderBradesco400,
                                {Entre(77, 94, "", K, "274BMP Money Plus ")});
// The company's number gets 15 numeric columns at 38-52, with blanks up to 62. Acceptance is
// always "N", whatever the title says, and the species uses BMP's own codes through ESPECIE_BMP.
const LayoutDerivado kDetalheBMP("BMP_DETALHE", DetalheSacador400(),
                                 {Entre(7, 7, "", T::Brancos), Entre(20, 20, "", T::Brancos),
                                  Entre(38, 52, "SEU_NUMERO_BMP", T::Numero),
                                  Entre(53, 62, "", T::Brancos),
                                  Entre(71, 82, "NOSSO_NUMERO_ZEROS", T::Codigo),
                                  Entre(93, 93, "", K, "2"), Entre(106, 106, "", K, "0"),
                                  Entre(148, 149, "ESPECIE_BMP", T::Codigo),
                                  Entre(150, 150, "", K, "N")});

// Bocom BBM: the company by its collection identification, the fine by its amount, the nosso
// número zero-filled; the collecting bank named in the header and at 063-065.
const LayoutDerivado kHeaderBocom("BOCOM_HEADER", kHeaderBradesco400,
                                  {Entre(27, 46, "IDENTIFICACAO_EMPRESA_ZEROS", T::Codigo),
                                   Entre(47, 76, "NOME_EMPRESA_BRUTO", T::Texto),
                                   Entre(77, 94, "", K, "033SANTANDER      ")});
// Differs from kHeaderBocom only in the collecting bank. The literal must agree with the code at
// 63-65 of the matching detail, "237" here and "033" in the other pair.
const LayoutDerivado kHeaderBocomBradesco("BOCOM_BRADESCO_HEADER", kHeaderBocom,
                                          {Entre(77, 94, "", K, "237BRADESCO       ")});
// The fine takes two fields that must agree: 66 tells whether there is one and 67-70 carries its
// percentage. Both rules ask MultaPorValor, so a "0" never goes with a percentage.
const LayoutDerivado kDetalheBocom("BOCOM_DETALHE", DetalheSacador400(),
                                   {Entre(2, 20, "", T::Zeros), Entre(63, 65, "", K, "033"),
                                    Entre(66, 66, "CODIGO_MULTA_VALOR", T::Codigo),
                                    Entre(67, 70, "PERCENTUAL_MULTA_VALOR", T::Numero),
                                    Entre(71, 82, "NOSSO_NUMERO_ZEROS", T::Codigo),
                                    Entre(95, 106, "", T::Brancos), Entre(107, 108, "", K, "01"),
                                    Entre(148, 149, "ESPECIE_BOCOM", T::Codigo)});
const LayoutDerivado kDetalheBocom444("BOCOM_DETALHE_444", kDetalheBocom, {kChave444});
// Built on the other Bocom detail, so a change to the fine, the species or the nosso número there
// applies here too.
const LayoutDerivado kDetalheBocomBradesco("BOCOM_BRADESCO_DETALHE", kDetalheBocom,
                                           {Entre(63, 65, "", K, "237")});
// Needs its own derivation from the Bradesco variant; built from kDetalheBocom444 it would carry
// "033" at 63-65.
const LayoutDerivado kDetalheBocomBradesco444("BOCOM_BRADESCO_DETALHE_444", kDetalheBocomBradesco,
                                              {kChave444});
// The address record repeats the title's nosso número at 383-394. It uses the same rule as 71-82
// of the detail, so the two records of a title carry the same 12 characters.
const LayoutDerivado kRegistro7Bocom("BOCOM_REGISTRO_7", kRegistro7Bradesco400,
                                     {Entre(383, 394, "NOSSO_NUMERO_ZEROS", T::Codigo)});

// The nosso número zero-filled to 12; ".", "0" or nothing is twelve zeros.
std::string NossoNumeroZeros(const Linha400& l) {
  // Upper case is applied before filling, so a number ending in a letter, such as "1234p", goes
  // out as "00000001234P".
  const std::string nn = Maiusculas(Aparada(l.Texto("NOSSO_NUMERO")));
  return TInterfaceRemessa::RetZero(nn == "." ? "0" : nn, 12);
}

// The species by code: the first of each pair is compared with ESPECIE_BOLETO as it is.
std::string Especie(const Linha400& l, std::initializer_list<std::string_view> pares) {
  // Neither trimmed nor changed in case, so "dm" or "DM " does not match "DM" and falls through to
  // "99".
  const std::string_view especie = l.Texto("ESPECIE_BOLETO");
  // The list is read two at a time, species first and code second, so it must have an even number
  // of items; with an odd one the step would pass the end.
  for (auto par = pares.begin(); par != pares.end(); par += 2) {
    if (especie == *par) return std::string(*(par + 1));
  }
  // Species outside the list, an empty one included, get this code.
  return "99";
}

// The amount alone decides whether there is a fine. A title with a percentage but no amount counts
// as having none.
bool MultaPorValor(const Linha400& l) {
  return l.Numero("VALOR_MULTA") > 0;
}

// clang-format off
const RegraCampo kRegras[] = {
    {"SEU_NUMERO_BMP", [](const Linha400& l) {
       // Trimmed first, so that the cut at the 12th character is counted from the first visible
       // one.
       const std::string seu = Maiusculas(Aparada(l.Texto("SEU_NUMERO")));
       // Skips 11 characters and takes up to 15, the width of 38-52. A 25-character number such as
       // "0012345678009876543210123" gives the last 14, "09876543210123". With 11 characters or
       // fewer nothing is left and the value is empty.
       return seu.size() > 11 ? seu.substr(11, 15) : std::string(); }},
    {"NOSSO_NUMERO_ZEROS", NossoNumeroZeros},
    {"ESPECIE_BMP", [](const Linha400& l) {
       // The codes belong to the bank and not to the species: DM is "02" here and "01" for Bocom,
       // so the two lists cannot be merged.
       return Especie(l, {"DM", "02", "NP", "12", "RC", "17", "DS", "04"}); }},
    {"ESPECIE_BOCOM", [](const Linha400& l) {
       // Bocom's pairs, used by its Santander and its Bradesco details alike.
       return Especie(l, {"DM", "01", "NP", "02", "RC", "05", "DS", "12"}); }},
    {"NOME_EMPRESA_BRUTO", [](const Linha400& l) { return TextoNome(l.Texto("NOME_EMPRESA")); }},
    {"CODIGO_MULTA_VALOR",
     [](const Linha400& l, const CampoEscrito400& c) { c.Valor(MultaPorValor(l) ? "2" : "0"); }},
    {"PERCENTUAL_MULTA_VALOR", [](const Linha400& l, const CampoEscrito400& c) {
       // Without an amount the field gets an empty value and the percentage is not read.
       if (!MultaPorValor(l)) return c.Valor({});
       // Two decimals become part of the whole number: 2.5 percent is handed over as 250, for the
       // four columns of 67-70.
       Inteiro(l.Numero("PORCENTAGEM_MULTA") * 100, l, "MULTA", c); }},
};
// clang-format on

// The model's declaration: its header, its detail and the detail of CNAB 444 rows, the guard's
// messages; the type-7 record follows each detail when the guarantor's address was found.
Escritor400 Registro7(const LayoutFixo& header, const LayoutFixo& detalhe,
                      const LayoutFixo* detalhe444, std::string_view cnab240,
                      std::string_view layout) {
  // Callers may change the result before it is stored as const, and most differences between the
  // banks are made that way. The layouts are kept by address, so they must outlive the writer.
  Escritor400 e;
  e.MensagemCnab240 = cnab240;
  e.MensagemLayout = layout;
  e.AceitaCnab444 = true;
  // An address record follows some titles and not others, so the sequence depends on what was
  // written before and has to be counted.
  e.Numeracao = Numeracao400::Contador;
  e.Header = &header;
  e.Detalhe = &detalhe;
  // Rows of CNAB 444 need a detail with the extra 44 columns, so this layout should be the 444
  // variant of the one given as detalhe.
  e.Detalhe444 = detalhe444;
  e.Trailer = &kTrailerBradesco400;
  // The condition reads the guarantor's address from the row, which EnderecoAvalista below asks
  // the writer to look up. The two settings belong together: writers that drop the record switch
  // off the lookup as well.
  e.Opcionais[0] = {&kRegistro7Bradesco400,
                    [](const Linha400& l) { return l.TemEnderecoAvalista(); }};
  e.EnderecoAvalista = true;
  e.Regras = kRegras;
  return e;
}

}  // namespace

// A layout added to this family has to be added here too. The shared Bradesco layouts that the
// writers also use are not in the list.
std::vector<const LayoutFixo*> LayoutsRegistro7() {
  return {&kHeaderQIQuata.Layout(),
          &kDetalheQIQuataV2.Layout(),
          &kDetalheQIQuataV2444.Layout(),
          &kHeaderGenerica.Layout(),
          &kHeaderUY3.Layout(),
          &kDetalheUY3.Layout(),
          &kDetalheUY3444.Layout(),
          &kHeaderFinaxis.Layout(),
          &kHeaderBMP.Layout(),
          &kDetalheBMP.Layout(),
          &kHeaderBocom.Layout(),
          &kHeaderBocomBradesco.Layout(),
          &kDetalheBocom.Layout(),
          &kDetalheBocom444.Layout(),
          &kDetalheBocomBradesco.Layout(),
          &kDetalheBocomBradesco444.Layout(),
          &kRegistro7Bocom.Layout()};
}

void GeraRemessaCobrancaBradescoSacadorRegistro7(TInterfaceRemessa& form) {
  // The base case of the family, with the shared header and details and nothing changed
  // afterwards.
  static const Escritor400 e =
      Registro7(kHeaderBradesco400, DetalheSacador400(), &DetalheSacador444(),
                "Layout \"CNAB240\" não disponível para o Banco Bradesco.",
                "Layout não disponível para o Banco Bradesco.");
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaQIQuata(TInterfaceRemessa& form) {
  // Shares its header and messages with the V2; the detail and the condition of the address record
  // are what differ.
  static const Escritor400 e = Registro7(kHeaderQIQuata, DetalheSacador400(), &DetalheSacador444(),
                                         "Layout \"CNAB240\" não disponível para o Banco QI SCD.",
                                         "Layout não disponível para o Banco QI SCD.");
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaQIQuataV2(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Registro7(kHeaderQIQuata, kDetalheQIQuataV2, &kDetalheQIQuataV2444.Layout(),
                              "Layout \"CNAB240\" não disponível para o Banco QI SCD.",
                              "Layout não disponível para o Banco QI SCD.");
    // The address goes only on the boletos that name the guarantor.
    e.Opcionais[0].Condicao = [](const Linha400& l) {
      // Replaces only the condition and keeps the type-7 layout set by Registro7. The address must
      // still be tested, because the boleto option can be 1 when no address was found.
      return l.TemEnderecoAvalista() && l.Inteiro("IMPRIME_SACADOR_AVALISTA") == 1;
    };
    return e;
  }();
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaBradescoGernerica(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    // The messages stop before the bank's name, since this writer serves more than one bank;
    // MensagemNomeiaBanco is set for that reason.
    Escritor400 e =
        Registro7(kHeaderGenerica, DetalheSacador400(), &DetalheSacador444(),
                  "Layout \"CNAB240\" não disponível para o", "Layout não disponível para o");
    e.MensagemNomeiaBanco = true;
    // Clears layout and condition together, so no type-7 record is written, and the address lookup
    // is switched off with it.
    e.Opcionais[0] = {};
    e.EnderecoAvalista = false;
    return e;
  }();
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaUY3(TInterfaceRemessa& form) {
  // The 400 and 444 details come from the same UY3 base, so the split address is the same in both.
  static const Escritor400 e = Registro7(kHeaderUY3, kDetalheUY3, &kDetalheUY3444.Layout(),
                                         "Layout \"CNAB240\" não disponível para o Banco UY3.",
                                         "Layout não disponível para o Banco UY3.");
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaFinaxis(TInterfaceRemessa& form) {
  // Uses the address record and its condition just as Registro7 sets them.
  static const Escritor400 e = Registro7(kHeaderFinaxis, DetalheSacador400(), &DetalheSacador444(),
                                         "Layout \"CNAB240\" não disponível para o Banco Finaxis.",
                                         "Layout não disponível para o Banco Finaxis.");
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaBMP(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Registro7(kHeaderBMP, kDetalheBMP, nullptr,
                              "Layout \"CNAB240\" não disponível para o Banco BMP Money Plus.",
                              "Layout não disponível para o Banco BMP Money Plus.");
    // BMP has no address record, so the lookup that would feed it is switched off too.
    e.Opcionais[0] = {};
    e.EnderecoAvalista = false;
    return e;
  }();
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaBocomBBM(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Registro7(kHeaderBocom, kDetalheBocom, &kDetalheBocom444.Layout(),
                              "Layout \"CNAB240\" não disponível para o Banco Bocom BBM.",
                              "Layout não disponível para o Banco Bocom BBM.");
    // Only the layout changes, to the one with the zero-filled nosso número; the condition set by
    // Registro7 stays in force.
    e.Opcionais[0].Layout = &kRegistro7Bocom.Layout();
    return e;
  }();
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaBocomCorrespBradesco(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    // Header, detail and 444 detail must all be the Bradesco variants, or the bank named in the
    // header would not match the one in the titles. The messages still name Bocom BBM.
    Escritor400 e =
        Registro7(kHeaderBocomBradesco, kDetalheBocomBradesco, &kDetalheBocomBradesco444.Layout(),
                  "Layout \"CNAB240\" não disponível para o Banco Bocom BBM.",
                  "Layout não disponível para o Banco Bocom BBM.");
    // The address record names no collecting bank in its own change, so both Bocom writers can
    // share it.
    e.Opcionais[0].Layout = &kRegistro7Bocom.Layout();
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
