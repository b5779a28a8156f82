// Banco Safra's CNAB 400 remittance (422) in its four versions: the first, Safrav1 (discount
// and rebate together, the bank code near the end), Safrav2 (the rebate of a registration in a
// type-6 record, records numbered by a counter) and Safrav3 (the instruction codes by interest,
// fine and protest, the fine in the rebate field).
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"
#include "core/Rotinas.h"

namespace kapro {

namespace {

using T = TipoCampo;
// Fields of this type carry their literal as the last argument and have no name; the named fields
// are the ones the rule tables further down refer to.
constexpr T K = T::Constante;

// The remittance number is a rolling counter of three digits: 1000 is sent as 000.
constexpr CampoFixo kHeader[] = {
    Entre(1, 1, "", K, "0"),
    Entre(2, 2, "", K, "1"),
    Entre(3, 9, "", K, "REMESSA"),
    Entre(10, 11, "", K, "01"),
    Entre(12, 19, "", K, "COBRANCA"),
    Entre(20, 26, "", T::Brancos),
    Entre(27, 40, "IDENTIFICACAO_EMPRESA", T::Numero),
    Entre(41, 46, "", T::Brancos),
    Entre(47, 76, "NOME_EMPRESA", T::Texto),
    Entre(77, 90, "", K, "422BANCO SAFRA"),
    Entre(91, 94, "", T::Brancos),
    Entre(95, 100, "DATA_REMESSA", T::Numero),
    Entre(101, 391, "", T::Brancos),
    Entre(392, 394, "NUMERO_REMESSA", T::NumeroCortado),
    Entre(395, 400, "", K, "000001"),
};

// Both ends of a range count, so 127 to 139 is a field of 13 characters. The ranges run without
// gap or overlap up to 400, so moving one boundary means moving its neighbour too. The blanks at
// 382-391 form a range of their own, which the V1 detail splits in two.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Codigo),
    Entre(18, 31, "IDENTIFICACAO_EMPRESA", T::Numero),
    Entre(32, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 71, "NOSSO_NUMERO_PRIMEIROS", T::Codigo),
    Entre(72, 101, "", T::Brancos),
    Entre(102, 102, "", K, "0"),
    Entre(103, 104, "MOEDA", T::Numero),
    Entre(105, 105, "", T::Brancos),
    Entre(106, 107, "PROTESTO", T::Numero),
    Entre(108, 108, "CARTEIRA_SAFRA", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_10", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "", K, "422"),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "", K, "01"),
    Entre(150, 150, "ACEITE", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_SAFRA_1", T::Codigo),
    Entre(159, 160, "INSTRUCAO_SAFRA_2", T::Codigo),
    Entre(161, 173, "JUROS", T::Numero),
    Entre(174, 179, "DATA_DESCONTO_SAFRA", T::Numero),
    Entre(180, 192, "DESCONTO_SAFRA", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "ABATIMENTO_SAFRA", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 314, "ENDERECO", T::Texto),
    Entre(315, 324, "BAIRRO", T::Texto),
    Entre(325, 326, "", T::Brancos),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 381, "", T::Brancos),
    Entre(382, 391, "", T::Brancos),
    Entre(392, 394, "NUMERO_REMESSA", T::NumeroCortado),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// The count has 8 positions and the total 15, two more than the 13 of a title's VALOR, which
// leaves room for the sum of many titles.
constexpr CampoFixo kTrailer[] = {
    Entre(1, 1, "", K, "9"),
    Entre(2, 368, "", T::Brancos),
    Entre(369, 376, "QTD_TITULOS", T::Numero),
    Entre(377, 391, "VALOR_TOTAL_TITULOS", T::Numero),
    Entre(392, 394, "NUMERO_REMESSA", T::NumeroCortado),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// The rebate of a registration, in a record of its own (Safrav2, Safrav3).
constexpr CampoFixo kAbatimento[] = {
    Entre(1, 1, "", K, "6"),
    Entre(2, 49, "", T::Zeros),
    Entre(50, 86, "", T::Brancos),
    Entre(87, 101, "VALOR_ABATIMENTO", T::Numero),
    Entre(102, 391, "", T::Brancos),
    Entre(392, 394, "NUMERO_REMESSA", T::NumeroCortado),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// The writers and LayoutsSafra keep the addresses of these objects, so they must live as long as
// the program. Their order matters too: kDetalheSafraV1 is built from kDetalheSafra, and objects
// of one source file are initialised from top to bottom.
const LayoutFixo kHeaderSafra{"SAFRA_HEADER", 400, kHeader};
const LayoutFixo kDetalheSafra{"SAFRA_DETALHE", 400, kDetalhe};
const LayoutFixo kTrailerSafra{"SAFRA_TRAILER", 400, kTrailer};
const LayoutFixo kAbatimentoSafra{"SAFRA_ABATIMENTO", 400, kAbatimento};
// Safrav1 onwards: the title's bank code at 389-391.
const LayoutDerivado kDetalheSafraV1("SAFRA_V1_DETALHE", kDetalheSafra,
                                     {Entre(382, 388, "", T::Brancos),
                                      Entre(389, 391, "CODIGO_BANCO", T::Numero)});

// Only the daily interest counts here. VALOR_MULTA_DIARIA, which the V1 and V2 rules for JUROS add
// to the amount, plays no part in choosing the code.
bool Mora(const Linha400& l) {
  return l.Numero("VALOR_MORA_DIARIA_S_FORMATO") > 0;
}
// Feeds both the days at 106-107 and the second instruction. In the family rule the two go
// together; InstrucoesV3 can leave code 10 out although the days are sent.
bool Protesto(const Linha400& l) {
  return l.Inteiro("DIAS_PROTESTO") != 0;
}
// Comparing a double for equality is exact here, because a whole number as small as 1 has an exact
// representation.
bool Registro(const Linha400& l) {
  return l.Numero("CODIGO_INSTRUCAO_COBRANCA") == 1;
}
// The rebate of a registration goes in the type-6 record (Safrav2, Safrav3).
bool AbatimentoProprio(const Linha400& l) {
  // Used twice and must give the same answer in both places: it decides whether the type-6 record
  // is written and whether ABATIMENTO_SAFRA leaves the rebate out of the detail. If the two
  // differed, a rebate would be sent twice or not at all.
  return l.Numero("VALOR_ABATIMENTO") > 0 && Registro(l);
}
// Safrav2, Safrav3: the discount date is the due date when a discount has no date.
std::string DataDescontoV2(const Linha400& l) {
  // Trimmed first, since a padded text would not equal the six zeros that mark a missing date.
  const std::string data = Aparado(l.Texto("DATA_DESCONTO"));
  // With "000000", a discount of 50 and a due date of "100525" the result is "100525"; with a
  // discount of 0 it stays "000000". An empty date is not replaced.
  return data == "000000" && l.Numero("VALOR_DESCONTO") > 0 ? Aparado(l.Texto("DATA_VENCIMENTO"))
                                                            : data;
}

// The instruction codes of Safrav3, by instruction, kind of collection, interest, fine and
// protest.
std::pair<const char*, const char*> InstrucoesV3(const Linha400& l) {
  // Whatever is not a registration carries no instruction, even with interest, fine or protest
  // filled in.
  if (!Registro(l)) return {"00", "00"};
  const bool mora = Mora(l), multa = l.Numero("PORCENTAGEM_MULTA") > 0, protesto = Protesto(l);
  // For these kinds of collection each position has one meaning, interest first and fine second; a
  // protest gets no code.
  if (l.Inteiro("TIPO_COBRANCA") != 0) return {mora ? "01" : "00", multa ? "16" : "00"};
  // Without interest the first code is 08 and only a protest can fill the second; a fine does not
  // change the pair.
  if (!mora) return {"08", protesto ? "10" : "00"};
  // Interest, fine and protest together are three codes for two positions: fine and protest take
  // them and 01 is left out.
  if (multa && protesto) return {"16", "10"};
  // Here there is interest and at most one of the other two, so interest with a fine gives 01 and
  // 16, interest with a protest 01 and 10, interest alone 01 and 00.
  return {"01", multa ? "16" : protesto ? "10" : "00"};
}

// clang-format off
const RegraCampo kRegrasSafra[] = {
    {"PROTESTO", [](const Linha400& l) {
       // Without protest the result is an empty text, not a zero.
       return Protesto(l) ? std::to_string(l.Inteiro("DIAS_PROTESTO")) : std::string(); }},
    {"CARTEIRA_SAFRA", [](const Linha400& l) {
       // Kind 0 gives "1", kinds 1 and 4 give "2", and any other, such as 3, gives "0".
       const long long tipo = l.Inteiro("TIPO_COBRANCA");
       return std::string(tipo == 0 ? "1" : tipo == 1 || tipo == 4 ? "2" : "0"); }},
    {"INSTRUCAO_SAFRA_1", [](const Linha400&) { return std::string("01"); }},
    {"INSTRUCAO_SAFRA_2",
     [](const Linha400& l, const CampoEscrito400& c) { c.Valor(Protesto(l) ? "10" : "00"); }},
    {"JUROS", [](const Linha400& l, const CampoEscrito400& c) {
       // Interest and fine of a day share one field: 1.25 and 0.50 are written as 1.75.
       c.Centavos(l.Numero("VALOR_MORA_DIARIA_S_FORMATO") + l.Numero("VALOR_MULTA_DIARIA")); }},
    {"DATA_DESCONTO_SAFRA", Coluna400{"DATA_DESCONTO"}},
    {"DESCONTO_SAFRA", Coluna400{"VALOR_DESCONTO"}},
    {"ABATIMENTO_SAFRA", Coluna400{"VALOR_ABATIMENTO"}},
    {"QTD_TITULOS", Coluna400{"QTD_TITULOS"}},
    {"VALOR_TOTAL_TITULOS",
     [](const Linha400& l, const CampoEscrito400& c) { c.Centavos(l.Numero("VALOR_TOTAL_TITULOS")); }},
    {"VALOR_ABATIMENTO", [](const Linha400& l, const CampoEscrito400& c) { Inteiro(l.Numero("VALOR_ABATIMENTO"), l, "VALOR_ABATIMENTO", c); }},
};

// Redefines some names of kRegrasSafra, which works only while the version's table is consulted
// before the family's. Names absent here, such as INSTRUCAO_SAFRA_2, keep the family rule.
const RegraCampo kRegrasV1[] = {
    {"INSTRUCAO_SAFRA_1", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(Mora(l) ? "01" : "08"); }},
    {"JUROS", [](const Linha400& l, const CampoEscrito400& c) {
       c.Centavos(l.Numero("VALOR_MORA_DIARIA_S_FORMATO") + l.Numero("VALOR_MULTA_DIARIA"),
                       true); }},
    {"DATA_DESCONTO_SAFRA", [](const Linha400& l) {
       const std::string data = Aparado(l.Texto("DATA_DESCONTO"));
       // The discount field of this version holds discount plus rebate, so a rebate alone needs a
       // date as well: discount 0 and rebate 30 send 30 in DESCONTO_SAFRA with the due date, and
       // nothing in ABATIMENTO_SAFRA.
       return data == "000000" && l.Numero("VALOR_DESCONTO") + l.Numero("VALOR_ABATIMENTO") > 0
                  ? Aparado(l.Texto("DATA_VENCIMENTO")) : data; }},
    {"DESCONTO_SAFRA", [](const Linha400& l, const CampoEscrito400& c) { Inteiro(l.Numero("VALOR_DESCONTO") + l.Numero("VALOR_ABATIMENTO"), l, "DESCONTO_SAFRA", c); }},
    {"ABATIMENTO_SAFRA", [](const Linha400&) { return std::string(); }},
};

// Unlike kRegrasV1, discount and rebate stay in separate fields, so only the discount decides the
// discount date.
const RegraCampo kRegrasV2[] = {
    {"INSTRUCAO_SAFRA_1", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(Mora(l) ? "01" : "08"); }},
    {"JUROS", [](const Linha400& l, const CampoEscrito400& c) {
       c.Centavos(l.Numero("VALOR_MORA_DIARIA_S_FORMATO") + l.Numero("VALOR_MULTA_DIARIA"),
                       true); }},
    {"DATA_DESCONTO_SAFRA", DataDescontoV2},
    {"DESCONTO_SAFRA", [](const Linha400& l, const CampoEscrito400& c) { Inteiro(l.Numero("VALOR_DESCONTO"), l, "DESCONTO_SAFRA", c); }},
    {"ABATIMENTO_SAFRA", [](const Linha400& l, const CampoEscrito400& c) {
       // A rebate of 40 in a registration leaves this field empty and goes at 87-101 of the type-6
       // record; under another instruction the 40 stays here and no extra record follows.
       if (AbatimentoProprio(l)) return c.Valor({});
       Inteiro(l.Numero("VALOR_ABATIMENTO"), l, "ABATIMENTO_SAFRA", c); }},
};

const RegraCampo kRegrasV3[] = {
    {"INSTRUCAO_SAFRA_1", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(InstrucoesV3(l).first); }},
    {"INSTRUCAO_SAFRA_2", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(InstrucoesV3(l).second); }},
    {"JUROS", [](const Linha400& l, const CampoEscrito400& c) {
       // Interest alone, because this version sends the fine as a percentage in ABATIMENTO_SAFRA;
       // adding the daily fine here would charge it twice.
       c.Centavos(l.Numero("VALOR_MORA_DIARIA_S_FORMATO"), true); }},
    {"DATA_DESCONTO_SAFRA", DataDescontoV2},
    {"DESCONTO_SAFRA", [](const Linha400& l, const CampoEscrito400& c) { Inteiro(l.Numero("VALOR_DESCONTO"), l, "DESCONTO_SAFRA", c); }},
    // Without a rebate, a registration with a fine sends the fine's date and percentage.
    {"ABATIMENTO_SAFRA", [](const Linha400& l) {
       // A rebate that goes in its own record counts as zero here, which frees the field: a
       // registration with both rebate and fine sends the fine in the detail and the rebate in the
       // type-6 record.
       const double valor = AbatimentoProprio(l) ? 0 : l.Numero("VALOR_ABATIMENTO");
       if (valor != 0 || l.Numero("PORCENTAGEM_MULTA") <= 0 || !Registro(l))
         return Inteiro(valor, l, "ABATIMENTO_SAFRA");
       const std::string percentual = Centavos(l.Numero("PORCENTAGEM_MULTA"));
       // Checked before the parts are joined: a fifth character would make the text 14 long and
       // shift what follows the date. The title is refused with its number in the message instead
       // of being sent with a cut percentage.
       if (percentual.size() > 4) {
         throw ECampoRegistro("Título " + l.Titulo() + ": percentual de multa " + percentual +
                              " não cabe no campo ABATIMENTO_SAFRA (4 posições)");
       }
       // Date, percentage and three zeros make 6 + 4 + 3 = 13 characters, exactly the width of
       // 206-218.
       return Ajustado(l, "DATA_MULTA", 6) + TInterfaceRemessa::RetZero(percentual, 4) + "000"; }},
};
// clang-format on

Escritor400 Safra(const LayoutFixo& detalhe, std::span<const RegraCampo> versao) {
  // The writer keeps the address of the detail layout and a span over the rules, not copies, so
  // both arguments must outlive it; the callers pass objects of namespace scope.
  Escritor400 e;
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Safra.";
  e.MensagemLayout = "Layout não disponível para o Banco Safra.";
  e.Header = &kHeaderSafra;
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerSafra;
  e.Regras = versao;
  // The fallback for names the version's table does not define; with an empty version table it
  // supplies all the Safra rules.
  e.RegrasFamilia = kRegrasSafra;
  return e;
}

// Safrav2 and Safrav3 follow a registration's rebate with its own record, numbered on.
Escritor400 SafraAbatimento(std::span<const RegraCampo> versao) {
  Escritor400 e = Safra(kDetalheSafraV1, versao);
  // With an extra record after some titles, a record's number no longer follows from the title's
  // position. If the first title has a rebate record, its detail is 2, the rebate 3 and the second
  // title 4, the header being 1.
  e.Numeracao = Numeracao400::Contador;
  e.Opcionais[0] = {&kAbatimentoSafra, AbatimentoProprio};
  return e;
}

}  // namespace

// Each call builds a new vector, but the pointers refer to the layouts above, which the caller
// must not delete. A layout added to a writer has to be added here to be listed.
std::vector<const LayoutFixo*> LayoutsSafra() {
  return {&kHeaderSafra, &kDetalheSafra, &kTrailerSafra, &kAbatimentoSafra,
          &kDetalheSafraV1.Layout()};
}

// The empty version table leaves the field rules to kRegrasSafra, with the rebate in its own field
// at 206-218. The writer is built on the first call and reused; being const, it keeps nothing of a
// run, whose data come with the form.
void GeraRemessaCobrancaSafra(TInterfaceRemessa& form) {
  static const Escritor400 e = Safra(kDetalheSafra, {});
  GeraRemessa400(e, form);
}

// The detail gains the bank code, but the rebate is merged into the discount, so no optional
// record is set.
void GeraRemessaCobrancaSafrav1(TInterfaceRemessa& form) {
  static const Escritor400 e = Safra(kDetalheSafraV1, kRegrasV1);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaSafrav2(TInterfaceRemessa& form) {
  static const Escritor400 e = SafraAbatimento(kRegrasV2);
  GeraRemessa400(e, form);
}

// Differs from Safrav2 only in the rule table; layouts, numbering and the rebate record are the
// same.
void GeraRemessaCobrancaSafrav3(TInterfaceRemessa& form) {
  static const Escritor400 e = SafraAbatimento(kRegrasV3);
  GeraRemessa400(e, form);
}

}  // namespace kapro
