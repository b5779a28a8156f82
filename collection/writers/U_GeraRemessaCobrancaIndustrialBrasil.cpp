// Banco Industrial do Brasil's CNAB 400 remittance (604) in three layouts: the first, with the
// company's address in a type-5 record for accounts that name a guarantor; V2 (the party by
// the account's choice, the correspondent's numbers, the fine, the invoice record); V3 (V2 with
// the company's own kind, the title number blank-filled, zeros in the empty invoice slots).
// Banco ABC Brasil's (246) and the correspondent banks' remittances, whose fields change with
// the bank the remittance goes to; ABC's V2 takes the company and invoice records of V3.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The company's code takes 14 digits at 27-40 and appears again under the same name at 18-31 of
// the first detail, so both records identify the company alike.
const LayoutDerivado kHeaderIndustrial("INDUSTRIAL_HEADER", kHeaderBradesco400,
                                       {Entre(27, 40, "CODIGO_EMPRESA_PRIMEIROS", T::Numero),
                                        Entre(41, 46, "", T::Brancos),
                                        Entre(77, 94, "", K, "604BCO INDUSTRIAL "),
                                        Entre(101, 394, "", T::Brancos)});
// Only the name changes: it is that of the party chosen for the remittance and no longer simply
// the company's. V3 uses this header as well.
const LayoutDerivado kHeaderIndustrialV2("INDUSTRIAL_V2_HEADER", kHeaderIndustrial,
                                         {Entre(47, 76, "NOME_REMESSA", T::Texto)});

// Base of V2 and, through it, of V3. The nosso número has only eight positions here, and 71-107 is
// one run of blanks that V2 divides up for its own number fields and the fine.
const LayoutDerivado kDetalheIndustrial(
    "INDUSTRIAL_DETALHE", kDetalheOutrosBancos400,
    {Entre(2, 3, "TIPO_INSCRICAO_SACADOR", T::Numero), Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero),
     Entre(18, 31, "CODIGO_EMPRESA_PRIMEIROS", T::Numero), Entre(32, 37, "", T::Brancos),
     Entre(63, 70, "NOSSO_NUMERO_8", T::Codigo), Entre(71, 107, "", T::Brancos),
     Entre(108, 108, "CARTEIRA", T::Codigo), Entre(111, 120, "NUMERO_TITULO_ZEROS", T::Codigo),
     Entre(140, 142, "", K, "604"), Entre(148, 149, "", K, "01"),
     Entre(150, 150, "ACEITE_PRIMEIRA", T::Codigo)});
// The new fields at 63-107 take exactly the place of the base's number and blanks: 11 + 13 + 3 + 1
// + 13 + 2 + 2 = 45 columns. The bank code comes from the title in place of the constant 604, and
// the wallet from its printed form.
const LayoutDerivado kDetalheIndustrialV2(
    "INDUSTRIAL_V2_DETALHE", kDetalheIndustrial,
    {Entre(2, 3, "TIPO_INSCRICAO_V2", T::Numero), Entre(4, 17, "INSCRICAO_REMESSA", T::Numero),
     Entre(63, 73, "NOSSO_NUMERO_CARTEIRA_6", T::Codigo),
     Entre(74, 86, "NOSSO_NUMERO_237", T::Codigo), Entre(87, 89, "", T::Brancos),
     Entre(90, 90, "CODIGO_MULTA_PERCENTUAL", T::Codigo),
     Entre(91, 103, "PORCENTAGEM_MULTA_4C", T::Numero),
     Entre(104, 105, "INDICADOR_MULTA", T::Codigo), Entre(106, 107, "", T::Brancos),
     Entre(108, 108, "CARTEIRA_IMPRESSAO", T::Codigo), Entre(140, 142, "CODIGO_BANCO", T::Numero)});
const LayoutDerivado kDetalheIndustrialV3("INDUSTRIAL_V3_DETALHE", kDetalheIndustrialV2,
                                          {Entre(2, 3, "TIPO_INSCRICAO_V3", T::Numero),
                                           Entre(111, 120, "NUMERO_TITULO", T::Codigo)});
// V3 writes zeros in the date and key of the empty invoice slots.
const LayoutDerivado kNotaIndustrialV3("INDUSTRIAL_V3_NOTA", NotaFiscalTresBlocos400(),
                                       {Entre(110, 161, "", T::Zeros),
                                        Entre(162, 176, "", T::Brancos),
                                        Entre(190, 241, "", T::Zeros),
                                        Entre(242, 394, "", T::Brancos)});

// Decides on the company record. Industrial and ABC's V2 use it as it stands; IndustrialNota
// narrows it further.
bool Avalista(const Linha400& l) {
  return l.Inteiro("IMPRIME_SACADOR_AVALISTA") == 1;
}
std::string TipoAgencia(const Linha400& l) {
  return Aparado(l.Texto("TIPO_INSCRICAO_AGENCIA"));
}

// clang-format off
const RegraCampo kRegras[] = {
    {"TIPO_INSCRICAO_V2", [](const Linha400& l) {
       // When the account's choice is not the company, the kind registered for the agency goes out
       // unchanged, apart from trimming.
       if (!PelaEmpresa(l)) return TipoAgencia(l);
       // The company's own kinds are moved up by two for V2: "02" is sent as "04" and anything
       // else as "03". V3 sends the kind itself, which is why the two versions have separate names
       // for this field.
       return std::string(Aparado(l.Texto("TIPO_INSCRICAO_EMPRESA")) == "02" ? "04" : "03"); }},
    {"TIPO_INSCRICAO_V3", [](const Linha400& l) {
       return PelaEmpresa(l) ? Aparado(l.Texto("TIPO_INSCRICAO_EMPRESA")) : TipoAgencia(l); }},
    {"NOSSO_NUMERO_237", [](const Linha400& l) {
       // Looks at the bank of the title, not at the one receiving the file. A title of any bank
       // but 237 gets an empty text at 74-86.
       return l.Inteiro("CODIGO_BANCO") == 237 ? NossoNumeroPreenchido(l, 13) : std::string(); }},
};
// clang-format on

Escritor400 Industrial(const LayoutFixo& header, const LayoutFixo& detalhe) {
  // Common to the three Industrial versions, which differ in the layouts passed and in the
  // optional records. The writer stores the layouts' addresses, so they have to be constants that
  // outlive it.
  Escritor400 e;
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Industrial do Brasil.";
  e.MensagemLayout = "Layout não disponível para o Banco Industrial do Brasil.";
  e.Numeracao = Numeracao400::Contador;
  e.Header = &header;
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerBradesco400;
  // Slot 0 is the company record. IndustrialNota relies on finding it here, since it replaces only
  // the condition and keeps the layout.
  e.Opcionais[0] = {&kEmpresa400, Avalista};
  e.Regras = kRegras;
  return e;
}

// V2 and V3: no company record for wallet 4; the invoice record after it.
Escritor400 IndustrialNota(const LayoutFixo& detalhe, const LayoutFixo& nota) {
  Escritor400 e = Industrial(kHeaderIndustrialV2, detalhe);
  // Must come after the call to Industrial, which fills the whole slot. The wallet is compared as
  // text, without trimming, so only a column holding exactly "4" suppresses the company record.
  e.Opcionais[0].Condicao = [](const Linha400& l) {
    return Avalista(l) && l.Texto("CARTEIRA_IMPRESSAO") != "4";
  };
  e.Opcionais[1] = {&nota, TemNotaSaida};
  return e;
}

// The bank the remittance goes to.
long long BancoRemessa(const Linha400& l) {
  // Keep this apart from CODIGO_BANCO, which is the bank of the title. The rules below often test
  // both: a file for bank 246 may carry titles of bank 237.
  return l.Inteiro("CODIGO_BANCO_REMESSA");
}
// The first `largura` characters of a nosso número, upper-cased and zero-filled to `campo`.
std::string NossoNumeroAte(const Linha400& l, std::string_view coluna, size_t largura, int campo) {
  // The cut takes the front of the value and the zeros go before it: "ab12345678" with largura 8
  // and campo 13 becomes "AB123456" and then "00000AB123456". Since largura is not above campo in
  // the calls here, the result fills the field exactly. The fine percentage is brought to 13
  // positions the same way.
  return TInterfaceRemessa::RetZero(Maiusculas(Primeiros(Aparada(l.Texto(coluna)), largura)),
                                    campo);
}
bool Carteira6(const Linha400& l) {
  return l.Texto("CARTEIRA_IMPRESSAO") == "6";
}
// The nosso número at 074-086 for bank 341 (its first 8) and for titles of Bradesco.
std::string NossoNumeroAbc13(const Linha400& l, std::string alternativa) {
  // The receiving bank is tested first, so a title of bank 237 sent to bank 341 still gets eight
  // characters and five zeros. When neither case applies, the caller's alternative comes back
  // untouched, because the layouts want different fillers there: zeros, blanks or another number.
  if (BancoRemessa(l) == 341) return NossoNumeroAte(l, "NOSSO_NUMERO", 8, 13);
  if (l.Inteiro("CODIGO_BANCO") == 237) return NossoNumeroAte(l, "NOSSO_NUMERO", 13, 13);
  return alternativa;
}
// Form A (banks 623 and 212) or form B of positions 063-107 of the correspondent writer.
std::string FormaAutBank(const Linha400& l) {
  const long long banco = BancoRemessa(l);
  if (banco == 623 || banco == 212) {
    const bool multa = MultaPercentual(l);
    // The pieces fill 63-107 in order: 11 for the number, 16 blanks, 1 for the fine's code, 13 for
    // its percentage, 2 for its indicator and 2 blanks, 45 in all. Without a fine its three pieces
    // become blanks of the same length, so nothing after them moves.
    return (Carteira6(l) ? NossoNumeroAte(l, "NOSSO_NUMERO", 11, 11) : std::string(11, '0')) +
           std::string(16, ' ') + (multa ? "2" : " ") +
           (multa ? NossoNumeroAte(l, "PORCENTAGEM_MULTA_4C", 13, 13) : std::string(13, ' ')) +
           (multa ? "01" : "  ") + "  ";
  }
  std::string inicio = std::string(8, '0');
  // Form B is 8 + 13 + 24 = 45 characters, so its long number sits at 71-83 rather than 74-86. A
  // title of wallet 6 and bank 237 sent to bank 246 carries the first eight of its nosso número at
  // 63-70 and up to 13 of it again at 71-83. For bank 341 the first eight positions remain zeros.
  if (banco != 341 && Carteira6(l)) inicio = NossoNumeroAte(l, "NOSSO_NUMERO", 8, 8);
  return inicio + NossoNumeroAbc13(l, std::string(13, ' ')) + std::string(24, ' ');
}

// Root of the ABC and correspondent details. The percentage at 91-103 is a code and not a number
// because it is left empty for a title without a fine. The fields ending in _ABC depend on the
// receiving bank through kRegrasAbc.
const LayoutDerivado kDetalheAbcBrasil(
    "ABC_DETALHE", kDetalheOutrosBancos400,
    {Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero),
     Entre(18, 37, "IDENTIFICACAO_EMPRESA_ZEROS", T::Codigo),
     Entre(63, 73, "NOSSO_NUMERO_ABC_11", T::Codigo),
     Entre(74, 86, "NOSSO_NUMERO_ABC_13", T::Codigo), Entre(87, 89, "", T::Brancos),
     Entre(90, 90, "MULTA_ABC", T::Codigo), Entre(91, 103, "PERCENTUAL_MULTA_ABC", T::Codigo),
     Entre(104, 105, "INDICADOR_MULTA_ABC", T::Codigo), Entre(106, 107, "", T::Brancos),
     Entre(108, 108, "CARTEIRA_ABC", T::Codigo), Entre(111, 120, "NUMERO_TITULO_10", T::Codigo),
     Entre(140, 142, "BANCO_ABC", T::Numero), Entre(148, 149, "", K, "01"),
     Entre(157, 160, "", T::Zeros), Entre(394, 394, "MOEDA_ABC", T::Numero)});
const LayoutDerivado kHeaderAbc("ABC_HEADER", kHeaderBradesco400,
                                {Entre(27, 46, "IDENTIFICACAO_EMPRESA_ZEROS", T::Codigo),
                                 Entre(77, 94, "", K, "246BANCO ABCBRASIL"),
                                 Entre(101, 394, "", T::Brancos)});
// Changes the nosso número and fine rules, takes the title's own bank code, and divides the zeros
// at 157-160 into two instructions. The wallet and the currency still come from the ABC rules,
// bank 341's exceptions included.
const LayoutDerivado kDetalheAbcV2("ABC_V2_DETALHE", kDetalheAbcBrasil,
                                   {Entre(63, 73, "NOSSO_NUMERO_ABC_11_V2", T::Codigo),
                                    Entre(74, 86, "NOSSO_NUMERO_ABC_13_V2", T::Codigo),
                                    Entre(90, 90, "CODIGO_MULTA_PERCENTUAL", T::Codigo),
                                    Entre(91, 103, "PORCENTAGEM_MULTA_4C", T::Numero),
                                    Entre(104, 105, "INDICADOR_MULTA", T::Codigo),
                                    Entre(140, 142, "CODIGO_BANCO", T::Numero),
                                    Entre(157, 158, "INSTRUCAO_1", T::Numero),
                                    Entre(159, 160, "INSTRUCAO_2", T::Numero)});
// Replaces the constant with ABC's name by a field, since the receiving bank is known only from
// the query.
const LayoutDerivado kHeaderAutBank("AUTBANK_HEADER", kHeaderAbc,
                                    {Entre(27, 46, "IDENTIFICACAO_AUTBANK", T::Codigo),
                                     Entre(77, 94, "BANCO_AUTBANK", T::Texto)});
// One field of 45 characters takes the place of the seven at 63-107, because the two forms do not
// share their column boundaries. FormaAutBank must therefore return the whole stretch, blanks
// included.
const LayoutDerivado kDetalheAutBank("AUTBANK_DETALHE", kDetalheAbcV2,
                                     {Entre(18, 37, "IDENTIFICACAO_AUTBANK", T::Codigo),
                                      Entre(63, 107, "FORMA_AUTBANK", T::Codigo),
                                      Entre(394, 394, "MOEDA_AUTBANK", T::Numero)});
// The assignment of the credit to Banco Original (212), after each detail.
constexpr CampoFixo kMensagem[] = {
    Entre(1, 1, "", K, "2"),
    Entre(2, 2, "", K, "0"),
    Entre(3, 38, "", K, "Credito cedido ao Banco Original S/A"),
    Entre(39, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kMensagemAutBank{"AUTBANK_MENSAGEM", 400, kMensagem};

// clang-format off
const RegraCampo kRegrasAbc[] = {
    {"NOSSO_NUMERO_ABC_11", [](const Linha400& l) {
       // The cases run in order of preference: wallet 6 sends the title's own number, otherwise
       // the correspondent's number is used if there is one. Bank 341 and titles with neither get
       // 11 zeros.
       if (BancoRemessa(l) != 341 && Carteira6(l)) return NossoNumeroAte(l, "NOSSO_NUMERO", 11, 11);
       if (BancoRemessa(l) != 341 && !l.Nulo("NOSSO_NUMERO_BCOCORRESPONDENTE"))
         return NossoNumeroAte(l, "NOSSO_NUMERO_BCOCORRESPONDENTE", 11, 11);
       return std::string(11, '0'); }},
    {"NOSSO_NUMERO_ABC_13", [](const Linha400& l) { return NossoNumeroAbc13(l, std::string(13, '0')); }},
    {"NOSSO_NUMERO_ABC_11_V2", [](const Linha400& l) {
       // Here the correspondent's number is not used, as it was in the first version; V2 moves it
       // to the 13 positions that follow.
       return BancoRemessa(l) != 341 && Carteira6(l) ? NossoNumeroAte(l, "NOSSO_NUMERO", 11, 11)
                                                     : std::string(11, '0'); }},
    {"NOSSO_NUMERO_ABC_13_V2", [](const Linha400& l) {
       // The alternative is worked out before the call, whether or not it is needed. A null
       // correspondent's number gives an empty text, so the field is not filled with zeros as in
       // the first version.
       return NossoNumeroAbc13(l, l.Nulo("NOSSO_NUMERO_BCOCORRESPONDENTE")
                                      ? std::string()
                                      : NossoNumeroAte(l, "NOSSO_NUMERO_BCOCORRESPONDENTE", 13, 13)); }},
    {"MULTA_ABC", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(MultaPercentual(l) ? "2" : ""); }},
    {"PERCENTUAL_MULTA_ABC", [](const Linha400& l) {
       return MultaPercentual(l) ? NossoNumeroAte(l, "PORCENTAGEM_MULTA_4C", 13, 13) : std::string(); }},
    {"INDICADOR_MULTA_ABC", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(MultaPercentual(l) ? "01" : ""); }},
    {"CARTEIRA_ABC", [](const Linha400& l) {
       // Bank 341 gets the letter A whatever the title's wallet; other banks get the printed
       // wallet as it stands.
       return BancoRemessa(l) == 341 ? std::string("A") : std::string(l.Texto("CARTEIRA_IMPRESSAO")); }},
    {"BANCO_ABC", [](const Linha400& l) {
       // The title's own bank is kept for files to bank 341 and for titles of bank 237. Otherwise
       // 246 is written, so a title of bank 1 sent to bank 246 shows 246.
       return BancoRemessa(l) == 341 || l.Inteiro("CODIGO_BANCO") == 237
                  ? Aparado(l.Texto("CODIGO_BANCO")) : std::string("246"); }},
    {"MOEDA_ABC", [](const Linha400& l) {
       return BancoRemessa(l) == 341 ? std::string("1") : Aparado(l.Texto("MOEDA")); }},
    {"MOEDA_AUTBANK", [](const Linha400& l) {
       // Adds bank 212 to the exception that MOEDA_ABC makes for 341, which is why the
       // correspondent detail has its own name for column 394.
       return BancoRemessa(l) == 341 || BancoRemessa(l) == 212 ? std::string("1")
                                                               : Aparado(l.Texto("MOEDA")); }},
    {"IDENTIFICACAO_AUTBANK", [](const Linha400& l) {
       const std::string id(l.Texto("IDENTIFICACAO_EMPRESA_COBRANCA"));
       // Bank 212 receives the identification just as the query gives it, without added zeros. For
       // another bank "12345" is sent as 15 zeros followed by 12345, to fill the 20 positions.
       return BancoRemessa(l) == 212 ? id : TInterfaceRemessa::RetZero(id, 20); }},
    {"BANCO_AUTBANK", [](const Linha400& l) {
       // Bank 623 uses the bank's own description, and 212 does so only when no correspondent is
       // named. Any other bank goes by the correspondent's description without a test for null.
       const bool proprio = BancoRemessa(l) == 623 ||
                            (BancoRemessa(l) == 212 && l.Nulo("DESC_BANCO_CORRESPONDENTE"));
       return Livre(l.Texto(proprio ? "DESC_BANCO" : "DESC_BANCO_CORRESPONDENTE")); }},
    {"FORMA_AUTBANK", FormaAutBank},
};
// clang-format on

Escritor400 Abc(const LayoutFixo& detalhe) {
  Escritor400 e;
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco ABC Brasil.";
  e.MensagemLayout = "Layout não disponível para o Banco ABC Brasil.";
  e.Header = &kHeaderAbc.Layout();
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerBradesco400;
  // Uses its own table and not the Industrial one above it, so a rule added to kRegras has no
  // effect on these writers. Numbering and optional records stay at their defaults unless a caller
  // sets them.
  e.Regras = kRegrasAbc;
  return e;
}

}  // namespace

std::vector<const LayoutFixo*> LayoutsIndustrial() {
  // Covers the twelve layouts defined in this file, those of ABC and the correspondent banks as
  // well as Industrial's. The shared company, invoice and trailer records are not listed.
  return {
      &kHeaderIndustrial.Layout(),    &kHeaderIndustrialV2.Layout(),  &kDetalheIndustrial.Layout(),
      &kDetalheIndustrialV2.Layout(), &kDetalheIndustrialV3.Layout(), &kNotaIndustrialV3.Layout(),
      &kDetalheAbcBrasil.Layout(),    &kHeaderAbc.Layout(),           &kDetalheAbcV2.Layout(),
      &kHeaderAutBank.Layout(),       &kDetalheAutBank.Layout(),      &kMensagemAutBank};
}

void GeraRemessaCobrancaIndustrialBrasil(TInterfaceRemessa& form) {
  static const Escritor400 e = Industrial(kHeaderIndustrial, kDetalheIndustrial);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaIndustrialBrasilV2(TInterfaceRemessa& form) {
  // V2 passes the shared invoice record and V3 its variant with zeros; otherwise the two are built
  // by the same steps.
  static const Escritor400 e = IndustrialNota(kDetalheIndustrialV2, NotaFiscalTresBlocos400());
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaIndustrialBrasilV3(TInterfaceRemessa& form) {
  static const Escritor400 e = IndustrialNota(kDetalheIndustrialV3, kNotaIndustrialV3);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaAbcBrasil(TInterfaceRemessa& form) {
  static const Escritor400 e = Abc(kDetalheAbcBrasil);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaAbcBrasilV2(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Abc(kDetalheAbcV2);
    e.Numeracao = Numeracao400::Contador;
    // The company record comes before the invoice. Its condition is the plain guarantor test, so
    // wallet 4 is not left out here as it is in Industrial's V2 and V3.
    e.Opcionais = {{{&kEmpresa400, Avalista}, {&kNotaIndustrialV3.Layout(), TemNotaSaida}}};
    return e;
  }();
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaCorrespondenteAutBank(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Abc(kDetalheAutBank);
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco informado.";
    e.MensagemLayout = "Layout não disponível para o Banco informado.";
    // Abc has already set its own header and messages, so the replacements must follow that call.
    // The detail needs this header, since both take the company from IDENTIFICACAO_AUTBANK.
    e.Header = &kHeaderAutBank.Layout();
    e.Numeracao = Numeracao400::Contador;
    // The assignment record is written only when the file goes to bank 212; for another bank a
    // title remains a single detail. The counter set above lets the record numbers allow for it.
    e.Opcionais[0] = {&kMensagemAutBank, [](const Linha400& l) { return BancoRemessa(l) == 212; }};
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
