// The Bradesco CNAB 400 remittance and the writers that vary it at a few positions: Sifra,
// Ouribank and Athena; the factoring accounts (factoring, SulInvest, guarantor, Vale Cred);
// Sifra - Opiniao.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The default refusal texts, which Bradesco() puts in each writer and some variants then replace.
// They are views of string literals, which last for the whole program, so the static writers can
// keep them.
constexpr std::string_view kCnab240Bradesco =
    "Layout \"CNAB240\" não disponível para o Banco Bradesco.";
constexpr std::string_view kLayoutBradesco = "Layout não disponível para o Banco Bradesco.";

// The invoice's access key in a record of its own when the detail does not carry it.
bool TemNota(const Linha400& l) {
  // Layout 2 is excluded because there the detail itself ends with the key, at 401-444, and a
  // separate record would send it twice. The test looks at NOTA_SAIDA, not at CHAVE_NFE, so a key
  // without an invoice number does not bring the record about.
  return !l.Nulo("NOTA_SAIDA") && l.Inteiro("LAYOUT_REMESSA") != 2;
}

// Sifra, Ouribank and Athena send the Bradesco-form nosso número.
constexpr CampoFixo kNossoNumeroBradesco = Entre(71, 82, "NOSSO_NUMERO_BRADESCO", T::Codigo);
// Shared by Sifra and Ouribank; Athena takes only the nosso número above.
constexpr CampoFixo kNotaSaida = Entre(95, 104, "NOTA_SAIDA_10", T::Codigo);

// Address, city and state share the 40 positions at 275-314 as one text, put together by the
// ENDERECO_CIDADE_UF rule.
const LayoutDerivado kDetalheSifra("SIFRA_DETALHE", kDetalheBradesco400,
                                   {kNossoNumeroBradesco, kNotaSaida,
                                    Entre(275, 314, "ENDERECO_CIDADE_UF", T::Texto)});
// Derived from the Sifra detail and not from Bradesco's, so a change to the 400 form carries over.
// It must be defined after kDetalheSifra, as objects in one file are constructed in order of
// definition. The key is added after the sequence number, which stays at 395-400.
const LayoutDerivado kDetalheSifra444("SIFRA_DETALHE_444", kDetalheSifra,
                                      {Entre(401, 444, "CHAVE_NFE", T::Numero)});
constexpr CampoFixo kNotaSifra[] = {
    Entre(1, 1, "", K, "4"),        Entre(2, 45, "CHAVE_NFE", T::Codigo),
    Entre(46, 47, "", K, "01"),     Entre(48, 49, "", K, "01"),
    Entre(50, 394, "", T::Brancos), Entre(395, 400, kCampoSequencial, T::Numero),
};
// The record type and the place of the key differ by bank: type "4" with the key at 2-45 here,
// type "2" with the key at 82-125 for Ouribank.
const LayoutFixo kNotaSifra400{"SIFRA_NOTA", 400, kNotaSifra};

const LayoutDerivado kHeaderOuribank("OURIBANK_HEADER", kHeaderBradesco400,
                                     {Entre(77, 94, "", K, "712Banco Ouribank ")});
// Address, city and state are separate fields here and together fill 275-326. The positions
// 327-334 stay as in the Bradesco detail, and the guarantor takes the 60 that follow.
const LayoutDerivado kDetalheOuribank("OURIBANK_DETALHE", kDetalheBradesco400,
                                      {kNossoNumeroBradesco, kNotaSaida,
                                       Entre(275, 312, "ENDERECO", T::Texto),
                                       Entre(313, 324, "CIDADE", T::Texto),
                                       Entre(325, 326, "UF", T::Texto),
                                       Entre(335, 394, "AVALISTA_INSCRICAO", T::Texto)});
const LayoutDerivado kDetalheOuribank444("OURIBANK_DETALHE_444", kDetalheOuribank,
                                         {Entre(401, 444, "CHAVE_NFE", T::Numero)});
constexpr CampoFixo kNotaOuribank[] = {
    Entre(1, 1, "", K, "2"),
    Entre(2, 81, "", T::Brancos),
    Entre(82, 125, "CHAVE_NFE", T::Codigo),
    Entre(126, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kNotaOuribank400{"OURIBANK_NOTA", 400, kNotaOuribank};

// Only the bank's name changes from the Bradesco header; the four trailing blanks complete the 18
// positions.
const LayoutDerivado kHeaderAthena("ATHENA_HEADER", kHeaderBradesco400,
                                   {Entre(77, 94, "", K, "000ATHENABANCO    ")});
// The guarantor's area, 335-394, is split into a number of 15 positions, two blanks and a name of
// 43, where Ouribank sends a single text. CPF_AVALISTA and AVALISTA_PREENCHIDO have no entry in
// kRegrasVariantes, so the shared writer must supply them.
const LayoutDerivado kDetalheAthena("ATHENA_DETALHE", kDetalheBradesco400,
                                    {Entre(21, 37, "", T::Zeros), kNossoNumeroBradesco,
                                     Entre(275, 314, "ENDERECO", T::Texto),
                                     Entre(335, 349, "CPF_AVALISTA", T::Numero),
                                     Entre(350, 351, "", T::Brancos),
                                     Entre(352, 394, "AVALISTA_PREENCHIDO", T::Texto)});
// Athena has no separate record for the key, so choosing this layout is what adds it to the file.
const LayoutDerivado kDetalheAthena444("ATHENA_DETALHE_444", kDetalheAthena,
                                       {Entre(401, 444, "CHAVE_NFE", T::Numero)});

const LayoutDerivado kDetalheSulInvest("SULINVEST_DETALHE", kDetalheBradesco400,
                                       {Entre(275, 314, "ENDERECO", T::Texto),
                                        Entre(335, 394, "FONE_AVALISTA", T::Texto)});

// Vale Cred sends a discounted title by its net value, with no discount or rebate.
const LayoutDerivado kDetalheValeCred(
    "VALE_CRED_DETALHE", kDetalheBradesco400,
    {Entre(63, 65, "", K, "237"), Entre(127, 139, "VALOR_LIQUIDO", T::Numero),
     Entre(150, 150, "", K, "N"), Entre(174, 179, "DATA_DESCONTO_LIQUIDO", T::Numero),
     Entre(180, 192, "DESCONTO_LIQUIDO", T::Numero),
     Entre(206, 218, "ABATIMENTO_LIQUIDO", T::Numero), Entre(275, 314, "ENDERECO", T::Texto)});

// FONE takes 38-62, so SEU_NUMERO, also 25 positions, goes to 352-376 and must not be looked for
// in its usual place. The rebate at 206-218 is fixed at zeros, which leaves DESCONTO_SOMADO as the
// only deduction field filled.
const LayoutDerivado kDetalheSifraOpiniao(
    "SIFRA_OPINIAO_DETALHE", kDetalheBradesco400,
    {Entre(21, 37, "", T::Zeros), Entre(38, 62, "FONE", T::Texto), Entre(66, 70, "", T::Zeros),
     Entre(93, 93, "", K, "0"), Entre(94, 94, "", T::Brancos),
     Entre(95, 104, "NOTA_FISCAL_10", T::Codigo), Entre(105, 108, "", T::Brancos),
     Entre(148, 149, "", K, "01"), Entre(150, 150, "", K, "N"),
     Entre(180, 192, "DESCONTO_SOMADO", T::Numero), Entre(206, 218, "", T::Zeros),
     Entre(275, 314, "ENDERECO", T::Texto), Entre(335, 349, "CIDADE", T::Texto),
     Entre(350, 351, "UF", T::Texto), Entre(352, 376, "SEU_NUMERO", T::Codigo),
     Entre(377, 394, "", T::Brancos)});

// clang-format off
const RegraCampo kRegrasVariantes[] = {
    // The invoice's first ten characters, as written.
    {"NOTA_SAIDA_10",
     [](const Linha400& l) { return Primeiros(Aparada(l.Texto("NOTA_SAIDA")), 10); }},
    {"NOTA_FISCAL_10",
     [](const Linha400& l) { return Primeiros(Aparada(l.Texto("NOTA_FISCAL")), 10); }},
    {"ENDERECO_CIDADE_UF", [](const Linha400& l) {
       // The limits add up to the field: 26 + 1 + 10 + 1 + 2 = 40. Each part is cut after
       // TextoNome and is not padded, so "RUA A", "SAO PAULO" and "SP" give "RUA A SAO PAULO SP",
       // while a city such as "RIO DE JANEIRO" is cut to "RIO DE JAN". Raising one limit means
       // lowering another.
       return Aparado(Primeiros(TextoNome(l.Texto("ENDERECO_CLIENTE")), 26) + " " +
                      Primeiros(TextoNome(l.Texto("CIDADE_CLIENTE")), 10) + " " +
                      Primeiros(TextoNome(l.Texto("UF_CLIENTE")), 2)); }},
    {"AVALISTA_INSCRICAO", [](const Linha400& l) {
       // Any value other than 1 leaves the whole area empty, number and name alike.
       if (l.Inteiro("IMPRIME_SACADOR_AVALISTA") != 1) return std::string();
       // The number takes 14 positions and the separator one, which leaves 45 of the 60 for the
       // name.
       return Livre(Ajustado(l, "INSCRICAO_EMPRESA_SACADOR", 14) + " " +
                    Aparado(l.Texto("SACADOR_AVALISTA"))); }},
    {"FONE_AVALISTA", [](const Linha400& l) {
       // The flag of the guarantor decides whether the field is filled, but the text sent is
       // FONE_CLIENTE.
       return l.Inteiro("IMPRIME_SACADOR_AVALISTA") == 1 ? Livre(l.Texto("FONE_CLIENTE"))
                                                          : std::string(); }},
    {"VALOR_LIQUIDO", [](const Linha400& l) {
       // DescontoDobrado decides this field and the three below together. They must keep the same
       // test: with the net value sent and the discount still filled, the deduction would count
       // twice.
       if (!DescontoDobrado(l)) return Aparado(l.Texto("VALOR"));
       // A VALOR of 100000 with a discount of 5000 and a rebate of 1000 is sent as 94000. The row
       // and the field's name go along so that a failure can be traced to its title.
       return Inteiro(l.Numero("VALOR") - l.Numero("VALOR_DESCONTO") - l.Numero("VALOR_ABATIMENTO"),
                      l, "VALOR_LIQUIDO"); }},
    {"DATA_DESCONTO_LIQUIDO", [](const Linha400& l) {
       // An empty date goes with the empty discount and rebate below, since the net value already
       // contains them.
       return DescontoDobrado(l) ? std::string_view() : Aparada(l.Texto("DATA_DESCONTO")); }},
    {"DESCONTO_LIQUIDO", [](const Linha400& l) {
       return DescontoDobrado(l) ? std::string_view() : Aparada(l.Texto("VALOR_DESCONTO")); }},
    {"ABATIMENTO_LIQUIDO", [](const Linha400& l) {
       return DescontoDobrado(l) ? std::string_view() : Aparada(l.Texto("VALOR_ABATIMENTO")); }},
};
// clang-format on

// The Bradesco model with the header, detail and trailer given; the rest is the model's.
Escritor400 Bradesco(const LayoutFixo& header, const LayoutFixo& detalhe) {
  // Sets what the variants have in common. A caller changes the copy it gets back, so replacing a
  // message or adding a 444 detail affects no other writer.
  Escritor400 e;
  e.MensagemCnab240 = kCnab240Bradesco;
  e.MensagemLayout = kLayoutBradesco;
  // Addresses are kept here, not copies, so both layouts must live as long as the static writer
  // that holds them; a temporary passed as an argument would leave the pointer dangling.
  e.Header = &header;
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerBradesco400;
  // One table for all variants, so a field name in it must mean the same in each of them; a
  // variant that needs another value needs another name.
  e.Regras = kRegrasVariantes;
  return e;
}

}  // namespace

// Lists only the layouts defined here. The Bradesco header, detail and trailer, and the factoring
// and guarantor details, come from elsewhere and are not repeated. Each 444 form is listed beside
// its 400 form as a layout of its own.
std::vector<const LayoutFixo*> LayoutsVariantesBradesco() {
  return {&kDetalheSifra.Layout(),
          &kDetalheSifra444.Layout(),
          &kNotaSifra400,
          &kHeaderOuribank.Layout(),
          &kDetalheOuribank.Layout(),
          &kDetalheOuribank444.Layout(),
          &kNotaOuribank400,
          &kHeaderAthena.Layout(),
          &kDetalheAthena.Layout(),
          &kDetalheAthena444.Layout(),
          &kDetalheSulInvest.Layout(),
          &kDetalheValeCred.Layout(),
          &kDetalheSifraOpiniao.Layout()};
}

void GeraRemessaCobrancaBradesco(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Bradesco(kHeaderBradesco400, kDetalheBradesco400);
    // Accepting the 444 layout and naming its detail go together: the writers here set both or
    // neither, and the header and trailer stay the same for either choice.
    e.AceitaCnab444 = true;
    e.Detalhe444 = &DetalheBradesco444();
    return e;
  }();
  GeraRemessa400(e, form);
}

// A Sifra title takes one record, or two when TemNota holds, which is why the numbers are counted
// by record. In layout 2 TemNota is false for every row, so the 444 detail stands alone.
void GeraRemessaCobrancaSifraBradesco(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Bradesco(kHeaderBradesco400, kDetalheSifra);
    e.AceitaCnab444 = true;
    e.Numeracao = Numeracao400::Contador;
    e.Detalhe444 = &kDetalheSifra444.Layout();
    e.Opcionais[0] = {&kNotaSifra400, TemNota};
    return e;
  }();
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaOuribank(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Bradesco(kHeaderOuribank, kDetalheOuribank);
    // The assignments after Bradesco() replace its defaults, so the order matters: the builder
    // would overwrite anything set before it.
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Ouribank.";
    e.MensagemLayout = "Layout não disponível para o Banco OuriBank.";
    e.AceitaCnab444 = true;
    e.Numeracao = Numeracao400::Contador;
    e.Detalhe444 = &kDetalheOuribank444.Layout();
    e.Opcionais[0] = {&kNotaOuribank400, TemNota};
    return e;
  }();
  GeraRemessa400(e, form);
}

// Works like Ouribank's writer without the invoice record: it has its own header, detail and 444
// detail, counts its records, and sends one detail for each title.
void GeraRemessaCobrancaAthena(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Bradesco(kHeaderAthena, kDetalheAthena);
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Athena.";
    e.MensagemLayout = "Layout não disponível para o Banco Athena.";
    e.AceitaCnab444 = true;
    e.Numeracao = Numeracao400::Contador;
    e.Detalhe444 = &kDetalheAthena444.Layout();
    return e;
  }();
  GeraRemessa400(e, form);
}

// The builder's result is used unchanged, so the refusal texts are Bradesco's and no 444 detail is
// offered. DetalheFactoring400() must return a reference to a lasting layout, as its address is
// kept.
void GeraRemessaCobrancaBradescoFactoring(TInterfaceRemessa& form) {
  static const Escritor400 e = Bradesco(kHeaderBradesco400, DetalheFactoring400());
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaSulInvest(TInterfaceRemessa& form) {
  static const Escritor400 e = Bradesco(kHeaderBradesco400, kDetalheSulInvest);
  GeraRemessa400(e, form);
}

// Both details come from functions and only their addresses are kept. The 444 form is offered
// here, unlike in the other factoring writers.
void GeraRemessaCobrancaBradescoSacador(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Bradesco(kHeaderBradesco400, DetalheSacador400());
    e.AceitaCnab444 = true;
    e.Detalhe444 = &DetalheSacador444();
    return e;
  }();
  GeraRemessa400(e, form);
}

// What sets this writer apart is in kDetalheValeCred and the four rules that depend on
// DescontoDobrado; here only the messages change.
void GeraRemessaCobrancaValeCred(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Bradesco(kHeaderBradesco400, kDetalheValeCred);
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para a factoring Vale Cred.";
    e.MensagemLayout = "Layout não disponível para a Factoring Vale Cred.";
    return e;
  }();
  GeraRemessa400(e, form);
}

// The header, the trailer and the general refusal text stay Bradesco's; the detail and the CNAB240
// text are the only differences.
void GeraRemessaCobrancaSifraOpiniao(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Bradesco(kHeaderBradesco400, kDetalheSifraOpiniao);
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Sifra - Opiniao.";
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
