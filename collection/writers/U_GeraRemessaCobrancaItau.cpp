// Itaú's CNAB 400 (341) and its 444-position form with the NF-e access key, and the writers
// that vary it: Ondrel (the 400 header and trailer around 444-position details), QR code PIX
// (a PIX record after each registration with a location), the new CNAB 400 (a fine record after
// every detail and the guarantor's record) and UBS Pactual (pledged receivables).
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bancos400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The value of the form's rgLayout that GeraPorLayout compares to choose the 444-position writer.
constexpr int kLayoutCnab444 = 2;

// The 444, Ondrel, UBS and older headers are all derived from this one, so a change here reaches
// each of them unless they replace the same range. The account's identification takes 12 digits
// and the other 8 positions up to 46 are blanked. The constant keeps two closing spaces to fill
// the 18 positions 77 to 94.
const LayoutDerivado kHeaderItau("ITAU_HEADER", kHeaderBradesco400,
                                 {Entre(27, 38, "IDENTIFICACAO_EMPRESA", T::Numero),
                                  Entre(39, 46, "", T::Brancos),
                                  Entre(77, 94, "", K, "341BANCO ITAU SA  "),
                                  Entre(101, 394, "", T::Brancos)});

// The ranges run from 1 to 400 without a gap, and the 444, Ondrel and UBS details derive from
// them. Several names end in a suffix of their own, such as NOSSO_NUMERO_8 or NUMERO_TITULO_ITAU,
// to pick a rule of kRegras that cuts the column to the width held here. Renaming a field
// therefore means renaming its rule as well.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "", K, "04"),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero),
    Entre(18, 29, "IDENTIFICACAO_EMPRESA", T::Numero),
    Entre(30, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 70, "NOSSO_NUMERO_8", T::Codigo),
    Entre(71, 83, "", T::Zeros),
    Entre(84, 86, "CARTEIRA_IMPRESSAO", T::Numero),
    Entre(87, 107, "", T::Brancos),
    Entre(108, 108, "TIPO_CARTEIRA", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_ITAU", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "", K, "341"),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "ESPECIE_ZEROS", T::Codigo),
    Entre(150, 150, "ACEITE", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1", T::Numero),
    Entre(159, 160, "INSTRUCAO_2", T::Numero),
    Entre(161, 173, "MORA_NUMERO", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 264, "NOME_SACADO", T::Texto),
    Entre(265, 274, "", T::Brancos),
    Entre(275, 314, "ENDERECO", T::Texto),
    Entre(315, 326, "BAIRRO", T::Texto),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 352, "", T::Brancos),
    Entre(353, 381, "AVALISTA", T::Texto),
    Entre(382, 385, "", T::Brancos),
    Entre(386, 391, "VENCIMENTO_FINAL", T::Numero),
    Entre(392, 393, "DIAS_PROTESTO", T::Numero),
    Entre(394, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheItau{"ITAU_DETALHE", 400, kDetalhe};

// The 444-position form: the company's parent name and the remittance number in the header,
// the access key before the record number.
const LayoutDerivado kHeaderItau444("ITAU_HEADER_444", kHeaderItau,
                                    {Entre(47, 76, "NOME_EMPRESA_MAE", T::Texto),
                                     Entre(101, 108, "", T::Brancos), Entre(109, 110, "", K, "MX"),
                                     Entre(111, 117, "NUMERO_REMESSA", T::Numero),
                                     Entre(118, 438, "", T::Brancos),
                                     Entre(439, 444, "", K, "000001")});
// The access key takes 44 positions from 395 on, where the base has the record number, and the
// number moves to 439 to 444 with its six digits. Both entries are needed together, as the key
// overwrites the base's own sequence field.
const LayoutDerivado kDetalheItau444("ITAU_DETALHE_444", kDetalheItau,
                                     {Entre(395, 438, "CHAVE_NFE", T::Codigo),
                                      Entre(439, 444, kCampoSequencial, T::Numero)});
// Everything after the record type in position 1 is replaced, so that the number lands in 439 to
// 444 like that of the header and the detail.
const LayoutDerivado kTrailerItau444("ITAU_TRAILER_444", kTrailerBradesco400,
                                     {Entre(2, 438, "", T::Brancos),
                                      Entre(439, 444, kCampoSequencial, T::Numero)});

// Ondrel's 444 form: the 444 header's fields in a header of 400, the key after the detail.
const LayoutDerivado kHeaderOndrel444("ITAU_ONDREL_HEADER_444", kHeaderItau,
                                      {Entre(47, 76, "NOME_EMPRESA_MAE", T::Texto),
                                       Entre(101, 108, "", T::Brancos),
                                       Entre(109, 110, "", K, "MX"),
                                       Entre(111, 117, "NUMERO_REMESSA", T::Numero),
                                       Entre(118, 394, "", T::Brancos)});
// Unlike kDetalheItau444, this keeps the record number in 395 to 400 and appends the key after it.
// The record grows from 400 to 444 positions by this single entry, and the base's fields all stay
// where they were.
const LayoutDerivado kDetalheOndrel444("ITAU_ONDREL_DETALHE_444", kDetalheItau,
                                       {Entre(401, 444, "CHAVE_NFE", T::Codigo)});

// The key has room for 77 characters and the location for 64. The record carries a sequence field
// of its own, in the same place as the 400-position detail's.
constexpr CampoFixo kPix[] = {
    Entre(1, 1, "", K, "3"),
    Entre(2, 78, "CHAVE_PIX", T::Codigo),
    Entre(79, 142, "LOCALIZACAO_PIX", T::Codigo),
    Entre(143, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kPixItau{"ITAU_PIX", 400, kPix};

// Positions 11 to 23 hold either an amount or a percentage, and only the code in position 2 tells
// which. The rules for both fields call CodigoMulta, which keeps the two in agreement.
constexpr CampoFixo kMulta[] = {
    Entre(1, 1, "", K, "2"),
    Entre(2, 2, "CODIGO_MULTA_ITAU", T::Codigo),
    Entre(3, 10, "DATA_MULTA_240", T::Numero),
    Entre(11, 23, "MULTA_ITAU", T::Numero),
    Entre(24, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kMultaItau{"ITAU_MULTA", 400, kMulta};

// The guarantor found by the account's guarantor document, after the fine record.
constexpr CampoFixo kAvalista[] = {
    Entre(1, 1, "", K, "5"),
    Entre(2, 121, "", T::Brancos),
    Entre(122, 123, "TIPO_AVALISTA", T::Numero),
    Entre(124, 137, "INSCRICAO_AVALISTA", T::Codigo),
    Entre(138, 189, "ENDERECO_AVALISTA", T::Texto),
    Entre(190, 197, "CEP_AVALISTA", T::Texto),
    Entre(198, 212, "CIDADE_AVALISTA", T::Texto),
    Entre(213, 214, "UF_AVALISTA", T::Texto),
    Entre(215, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
// TIPO_AVALISTA and INSCRICAO_AVALISTA come from elements 4 and 5 of EnderecoAvalista(), so the
// rules depend on the order of that list. Element 4 equal to "J" gives "02", and anything else, an
// empty value included, gives "01".
const LayoutFixo kAvalistaItau{"ITAU_AVALISTA", 400, kAvalista};

// The two constants replace what the base header has in 10 to 26. The second fills its 15
// positions only with its closing space.
const LayoutDerivado kHeaderUbs("UBS_PACTUAL_HEADER", kHeaderItau,
                                {Entre(10, 11, "", K, "18"),
                                 Entre(12, 26, "", K, "CAUCAO RECEBIV ")});
// Zeros take the place of the bank's number and of the rebate, so neither reaches the file even
// when the title has them.
const LayoutDerivado kDetalheUbs("UBS_PACTUAL_DETALHE", kDetalheItau,
                                 {Entre(63, 70, "", T::Zeros), Entre(206, 218, "", T::Zeros)});

// The older layout, read from the bank's own query: the account by agency and number, fixed
// instructions and protest days.
const LayoutDerivado kHeaderItauAntigo("ITAU_ANTIGO_HEADER", kHeaderItau,
                                       {Entre(27, 30, "PREFIXO_AGENCIA", T::Numero),
                                        Entre(31, 32, "", K, "00"),
                                        Entre(33, 37, "NUMERO_CONTA_ITAU", T::Codigo),
                                        Entre(38, 38, "DIGITO_CONTA", T::Numero),
                                        Entre(47, 76, "NOME_EMPRESA_ITAU", T::Texto)});

// Agency, "00", account and digit add up to 4 + 2 + 5 + 1 = 12 positions, 18 to 29, the same span
// the newer detail gives to the account's identification. Where the newer detail reads
// instructions, interest, rebate, guarantor and protest days from the title, this one writes
// constants, blanks or zeros. The names ending in _ITAU select rules that read the plain column,
// such as ENDERECO for ENDERECO_ITAU, apart from those of the newer layout.
constexpr CampoFixo kDetalheAntigo[] = {
    Entre(1, 3, "", K, "102"),
    Entre(4, 17, "NUMERO_INSCRICAO", T::Numero),
    Entre(18, 21, "PREFIXO_AGENCIA", T::Numero),
    Entre(22, 23, "", K, "00"),
    Entre(24, 28, "NUMERO_CONTA_ITAU", T::Codigo),
    Entre(29, 29, "DIGITO_CONTA", T::Numero),
    Entre(30, 33, "", T::Brancos),
    Entre(34, 37, "", T::Zeros),
    Entre(38, 62, "SEQUENCIAL_TITULO", T::Codigo),
    Entre(63, 70, "NUMERO_TITULO_BANCO", T::Codigo),
    Entre(71, 83, "", T::Zeros),
    Entre(84, 86, "CARTEIRA_ITAU", T::Numero),
    Entre(87, 107, "", T::Brancos),
    Entre(108, 108, "TIPO_CARTEIRA", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_BRUTO", T::Texto),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 149, "", K, "3410000001"),
    Entre(150, 150, "", K, "N"),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 160, "", K, "8105"),
    Entre(161, 173, "", T::Brancos),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "DESCONTO_ITAU", T::Numero),
    Entre(193, 218, "", T::Zeros),
    Entre(219, 220, "TIPO_INSCRICAO_ITAU", T::Numero),
    Entre(221, 234, "CNPJ", T::Numero),
    Entre(235, 274, "RAZAO_SOCIAL", T::Texto),
    Entre(275, 314, "ENDERECO_ITAU", T::Texto),
    Entre(315, 326, "BAIRRO_ITAU", T::Texto),
    Entre(327, 334, "CEP_ITAU", T::Codigo),
    Entre(335, 349, "CIDADE_ITAU", T::Texto),
    Entre(350, 351, "UF_ITAU", T::Texto),
    Entre(352, 391, "", T::Brancos),
    Entre(392, 393, "", K, "05"),
    Entre(394, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheItauAntigo{"ITAU_ANTIGO_DETALHE", 400, kDetalheAntigo};

// A registration (1, or 71 for PIX) whose title has a PIX location.
bool ComPix(const Linha400& l) {
  // Both conditions must hold. The location is trimmed first, so a column of blanks counts as no
  // location; instruction 1 with a location gives a PIX record, while instruction 2 with the same
  // location gives none.
  const long long instrucao = l.Inteiro("CODIGO_INSTRUCAO_COBRANCA");
  return (instrucao == 1 || instrucao == 71) && !Aparado(l.Texto("QR_CODE_ID_LOCATION")).empty();
}

// The fine by its amount ("1") or, failing that, its percentage ("2").
std::string CodigoMulta(const Linha400& l) {
  // The amount is tested first and wins when both are filled: an amount of 5.00 with a percentage
  // of 2 gives "1". With neither above zero the code is "0", which the rule for MULTA_ITAU answers
  // with an empty value.
  if (l.Numero("VALOR_MULTA") > 0) return "1";
  return l.Numero("PORCENTAGEM_MULTA") > 0 ? "2" : "0";
}

// clang-format off
const RegraCampo kRegras[] = {
    // The account's identification, the bank's number, the species and the wallet's
    // instructions are their first characters the field holds.
    {"IDENTIFICACAO_EMPRESA", ColunaCortada("IDENTIFICACAO_EMPRESA_COBRANCA")},
    {"NOSSO_NUMERO_8", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Utf8Prefix(Aparada(l.Texto("NOSSO_NUMERO")), 8), 8); }},
    {"ESPECIE_ZEROS", EspecieCortada},
    {"INSTRUCAO_1", ColunaCortada("INSTRUCAO_1")},
    {"INSTRUCAO_2", ColunaCortada("INSTRUCAO_2")},
    {"TIPO_CARTEIRA", Coluna400{"TIPO_CARTEIRA"}},
    {"NUMERO_TITULO_ITAU", [](const Linha400& l) { return Ultimos(l.Texto("NUMERO_TITULO"), 10); }},
    {"NOME_EMPRESA_MAE", [](const Linha400& l, const CampoEscrito400& c) {
       // The parent company's name falls back to the company's own when its column is null, so the
       // field does not go out empty just because no parent is registered.
       c.Livre(Aparada(l.Texto(l.Nulo("NOME_EMPRESA_MAE") ? "NOME_EMPRESA" : "NOME_EMPRESA_MAE"))); }},
    {"CHAVE_PIX", Coluna400{"QR_CODE_CHAVE_PIX"}},
    {"LOCALIZACAO_PIX", Coluna400{"QR_CODE_ID_LOCATION"}},
    {"CODIGO_MULTA_ITAU", CodigoMulta},
    {"DATA_MULTA_240", Coluna400{"DATA_MULTA_240"}},
    {"MULTA_ITAU", [](const Linha400& l) {
       // Works the code out again instead of reading the written field, so the value follows the
       // same choice as CODIGO_MULTA_ITAU whatever the order in which the fields are filled.
       const std::string codigo = CodigoMulta(l);
       if (codigo == "1") return SemZerosAEsquerda(l, "VALOR_MULTA_FORMATADO");
       // Code "2" takes the percentage column and code "0" gives an empty value. A third kind of
       // fine would need its branch both here and in CodigoMulta.
       return codigo == "2" ? SemZerosAEsquerda(l, "PORCENTAGEM_MULTA_2C") : std::string_view(); }},
    {"NUMERO_CONTA_ITAU", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("NUMERO_CONTA")); }},
    {"DIGITO_CONTA", Coluna400{"DIGITO_CONTA_CORRENTE"}},
    {"NOME_EMPRESA_ITAU", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("NOME_EMPRESA")); }},
    {"PREFIXO_AGENCIA", Coluna400{"PREFIXO_AGENCIA"}},
    {"NUMERO_INSCRICAO", Coluna400{"NUMERO_INSCRICAO"}},
    {"SEQUENCIAL_TITULO", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("SEQUENCIAL_TITULO_RECEBER")); }},
    {"NUMERO_TITULO_BANCO", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("NUMERO_TITULO_BANCO")); }},
    {"CARTEIRA_ITAU", Coluna400{"CARTEIRA"}},
    {"NUMERO_TITULO_BRUTO", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("NUMERO_TITULO")); }},
    {"DESCONTO_ITAU", Coluna400{"DESCONTO"}},
    {"TIPO_INSCRICAO_ITAU", Coluna400{"TIPO_INSCRICAO"}},
    {"CNPJ", Coluna400{"CNPJ"}},
    {"RAZAO_SOCIAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("RAZAO_SOCIAL")); }},
    {"ENDERECO_ITAU", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("ENDERECO")); }},
    {"BAIRRO_ITAU", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("BAIRRO")); }},
    {"CEP_ITAU", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("CEP")); }},
    {"CIDADE_ITAU", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("CIDADE")); }},
    {"UF_ITAU", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("UF")); }},
    {"TIPO_AVALISTA", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.EnderecoAvalista().at(4) == "J" ? "02" : "01"); }},
    {"INSCRICAO_AVALISTA", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Aparada(l.EnderecoAvalista().at(5)), 14); }},
};
// clang-format on

Escritor400 EscritorItau(const LayoutFixo& header, const LayoutFixo& detalhe,
                         const LayoutFixo& trailer) {
  // Only the addresses of the three layouts are kept, so they must outlive the writer. The callers
  // pass objects of namespace scope; a layout built as a temporary in the call would leave the
  // writer pointing at a destroyed object.
  Escritor400 e;
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Itaú.";
  e.MensagemLayout = "Layout não disponível para o Banco Itaú.";
  e.Numeracao = Numeracao400::Contador;
  e.Header = &header;
  e.Detalhe = &detalhe;
  e.Trailer = &trailer;
  e.Regras = kRegras;
  // A second set of rules beside kRegras. The layouts use names that kRegras lacks, MORA_NUMERO
  // for one, so check the family's rules before adding a name here.
  e.RegrasFamilia = RegrasBancos400();
  return e;
}

// The 444-position form of a writer, which takes CNAB 444 only.
Escritor400 Cnab444(Escritor400 e) {
  // The writer arrives by value, so the flag is set on a copy and the one passed in keeps its own
  // setting.
  e.AceitaCnab444 = true;
  return e;
}

// Built on the first call and shared by the plain, Ondrel, PIX and new CNAB 400 entry points. It
// is returned as const: a variant copies it and changes the copy, which keeps its extra records
// out of the others.
const Escritor400& Itau400() {
  static const Escritor400 e = EscritorItau(kHeaderItau, kDetalheItau, kTrailerBradesco400);
  return e;
}
const Escritor400& Itau444() {
  // The three 444-position layouts go together here, because the record number sits in 439 to 444
  // in each of them.
  static const Escritor400 e =
      Cnab444(EscritorItau(kHeaderItau444, kDetalheItau444, kTrailerItau444));
  return e;
}

// Runs the writer's 444-position form for CNAB 444 and its 400-position form otherwise (which
// refuses every layout but CNAB 400).
void GeraPorLayout(TInterfaceRemessa& form, const Escritor400& e400, const Escritor400& e444) {
  // Both writers are already built when this runs, and the choice is only between two references,
  // so nothing is copied. With rgLayout 2 the 444 writer runs; any other value goes to the 400
  // writer.
  GeraRemessa400(form.rgLayout == kLayoutCnab444 ? e444 : e400, form);
}

// Records numbered by the writer, a PIX record after each registration with a location.
Escritor400 ComPixItau(Escritor400 e) {
  e.Numeracao = Numeracao400::Contador;
  // An optional record is a layout paired with the test that decides, from the title's row,
  // whether it is written. The PIX record has its own sequence field, so the numbering has to
  // count records and not titles.
  e.Opcionais[0] = {&kPixItau, ComPix};
  return e;
}

}  // namespace

// Lists the layouts declared above, the derived ones through Layout(). A new layout must be added
// by hand, as nothing here registers it by itself. The Bradesco trailer, used by several of these
// writers, is left out.
std::vector<const LayoutFixo*> LayoutsItau() {
  return {&kHeaderItau.Layout(),
          &kDetalheItau,
          &kHeaderItau444.Layout(),
          &kDetalheItau444.Layout(),
          &kTrailerItau444.Layout(),
          &kHeaderOndrel444.Layout(),
          &kDetalheOndrel444.Layout(),
          &kPixItau,
          &kMultaItau,
          &kAvalistaItau,
          &kHeaderUbs.Layout(),
          &kDetalheUbs.Layout(),
          &kHeaderItauAntigo.Layout(),
          &kDetalheItauAntigo};
}

void GeraRemessaCobrancaItauVersaoJan00(TInterfaceRemessa& form) {
  GeraPorLayout(form, Itau400(), Itau444());
}

void GeraRemessaCobrancaItauVersaoJan00Ondrel(TInterfaceRemessa& form) {
  // Pairs the two Ondrel layouts with the unchanged 400-position Bradesco trailer, not
  // kTrailerItau444, since only the details are longer here.
  static const Escritor400 e444 =
      Cnab444(EscritorItau(kHeaderOndrel444, kDetalheOndrel444, kTrailerBradesco400));
  // For CNAB 400 Ondrel gets exactly the ordinary Itaú file; its own layouts come in only with the
  // 444 choice.
  GeraPorLayout(form, Itau400(), e444);
}

void GeraRemessaCobrancaItauVersaoJan00QRCodePix(TInterfaceRemessa& form) {
  // ComPixItau receives a copy of the shared writer, so the plain Itaú remittance goes on without
  // PIX records even after this function has run.
  static const Escritor400 e400 = ComPixItau(Itau400());
  static const Escritor400 e444 = ComPixItau(Itau444());
  GeraPorLayout(form, e400, e444);
}

void GeraRemessaCobrancaItauNovoCNAB400(TInterfaceRemessa& form) {
  static const Escritor400 e400 = [] {
    // A copy, since the changes below must not reach the other users of Itau400().
    Escritor400 e = Itau400();
    e.Numeracao = Numeracao400::Contador;
    // Asks for the guarantor's address, which the test of the second optional record and the rules
    // for the guarantor's fields read through the row. Those depend on this flag being set on the
    // same writer.
    e.EnderecoAvalista = true;
    // The test is always true, so a title without a fine still gets this record, with code "0" and
    // an empty value. The fine takes the first slot and the guarantor the second, which sets their
    // order after the detail.
    e.Opcionais[0] = {&kMultaItau, [](const Linha400&) { return true; }};
    e.Opcionais[1] = {&kAvalistaItau, [](const Linha400& l) { return l.TemEnderecoAvalista(); }};
    return e;
  }();
  // The 444 choice gets the ordinary writer, so the fine and guarantor records exist only in the
  // 400-position form.
  GeraPorLayout(form, e400, Itau444());
}

void GeraRemessaCobrancaUbsPactual(TInterfaceRemessa& form) {
  // Only the header and detail differ from the ordinary Itaú file; rules, messages and trailer are
  // the shared ones. There is no 444-position variant, so the form goes straight to GeraRemessa400
  // without passing through GeraPorLayout.
  static const Escritor400 e = EscritorItau(kHeaderUbs, kDetalheUbs, kTrailerBradesco400);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaItau(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = EscritorItau(kHeaderItauAntigo, kDetalheItauAntigo, kTrailerBradesco400);
    // The older layout's rules read the columns of this query, such as NUMERO_CONTA and
    // SEQUENCIAL_TITULO_RECEBER. Changing a column there means checking the rules in kRegras that
    // name it.
    e.Consulta = &TInterfaceRemessa::Q_ArquivoItau;
    // No other writer here sets this flag. The entry point does not look at rgLayout either, so
    // the same layouts serve whatever the form has chosen.
    e.QualquerLayout = true;
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
