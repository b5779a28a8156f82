// Banco Sofisa's remittance (637) in its five versions: a CNAB 400 whose details carry the
// invoice's access key on CNAB 444 accounts, the addresses with only letters and digits.
// SofisaV2 adds the fine and the guarantor's address record (type 5); the "sacador" versions
// the fine without that record; V3 and V4 name the correspondent bank in the header, V4 sends
// the guarantor's kind by the account's boleto responsibility.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// Positions 63 to 107 are the block the later versions lay out anew, with the fine inside it. The
// remaining positions are shared with them, apart from the kind and number at 2 to 17, so an edit
// there reaches every version.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_SOFISA", T::Numero),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Codigo),
    Entre(18, 37, "IDENTIFICACAO_EMPRESA", T::Codigo),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 70, "NOSSO_NUMERO_CORRESPONDENTE_8", T::Codigo),
    Entre(71, 83, "NOSSO_NUMERO_SOFISA", T::Codigo),
    Entre(84, 86, "", T::Brancos),
    Entre(87, 107, "", T::Brancos),
    Entre(108, 108, "CARTEIRA", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_10", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "CODIGO_BANCO", T::Numero),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "ESPECIE_BOLETO", T::Codigo),
    Entre(150, 150, "ACEITE", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1", T::Numero),
    Entre(159, 160, "INSTRUCAO_2", T::Numero),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 264, "NOME_SACADO", T::Texto),
    Entre(265, 274, "", T::Brancos),
    Entre(275, 314, "ENDERECO_ALFANUMERICO", T::Texto),
    Entre(315, 326, "BAIRRO_ALFANUMERICO", T::Texto),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE_ALFANUMERICO", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 381, "AVALISTA_ALFANUMERICO", T::Texto),
    Entre(382, 391, "", T::Brancos),
    Entre(392, 393, "DIAS_PROTESTO", T::Numero),
    Entre(394, 394, "MOEDA", T::Numero),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// The guarantor's address (SofisaV2).
constexpr CampoFixo kAvalista[] = {
    Entre(1, 1, "", K, "5"),
    Entre(2, 121, "", T::Brancos),
    Entre(122, 123, "TIPO_INSCRICAO_AVALISTA", T::Numero),
    Entre(124, 137, "CPF_AVALISTA", T::Codigo),
    Entre(138, 177, "LOGRADOURO_SACADOR", T::Texto),
    Entre(178, 189, "BAIRRO_SACADOR", T::Texto),
    Entre(190, 197, "CEP_SACADOR", T::Numero),
    Entre(198, 212, "CIDADE_SACADOR", T::Texto),
    Entre(213, 214, "ESTADO_SACADOR", T::Texto),
    Entre(215, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// The access key's 44 digits follow the 400 positions of the detail. The sequential number
// therefore stays at 395 to 400 and is not the end of the longer record.
constexpr CampoFixo kChave444 = Entre(401, 444, "CHAVE_NFE", T::Numero);

// The blanks after the name are part of the constant, which has to fill the eighteen positions 77
// to 94.
const LayoutDerivado kHeaderSofisa("SOFISA_HEADER", kHeaderBradesco400,
                                   {Entre(27, 46, "IDENTIFICACAO_EMPRESA", T::Codigo),
                                    Entre(77, 94, "", K, "637SOFISA S/A     "),
                                    Entre(101, 394, "", T::Brancos)});
const LayoutFixo kDetalheSofisa{"SOFISA_DETALHE", 400, kDetalhe};
const LayoutFixo kAvalistaSofisa{"SOFISA_AVALISTA", 400, kAvalista};
// Objects at this level are initialized from top to bottom within a file, so a base layout has to
// stand above the layouts derived from it.
const LayoutDerivado kDetalheSofisa444("SOFISA_DETALHE_444", kDetalheSofisa, {kChave444});
// V3 and V4 name the title's correspondent bank, else its bank.
const LayoutDerivado kHeaderSofisaV3("SOFISA_V3_HEADER", kHeaderSofisa,
                                     {Entre(77, 94, "BANCO_SOFISA", T::Texto)});
// From V2 on: the correspondent's nosso número in 11, the fine.
const LayoutDerivado kDetalheSofisaSacador(
    "SOFISA_SACADOR_DETALHE", kDetalheSofisa,
    {Entre(63, 73, "NOSSO_NUMERO_CORRESPONDENTE_11", T::Codigo),
     Entre(74, 86, "NOSSO_NUMERO_SOFISA", T::Codigo), Entre(87, 89, "", T::Brancos),
     Entre(90, 90, "CODIGO_MULTA_PERCENTUAL", T::Codigo), Entre(91, 103, "MULTA_SOFISA", T::Numero),
     Entre(104, 105, "INDICADOR_MULTA", T::Codigo), Entre(106, 107, "", T::Brancos)});
// Derived from the plain detail of the same version plus the key. A change to
// kDetalheSofisaSacador thus reaches this layout, the V2 and V4 details and their 444 forms.
const LayoutDerivado kDetalheSofisaSacador444("SOFISA_SACADOR_DETALHE_444", kDetalheSofisaSacador,
                                              {kChave444});
// SofisaV2: the guarantor's tax number in place of the company's.
const LayoutDerivado kDetalheSofisaV2("SOFISA_V2_DETALHE", kDetalheSofisaSacador,
                                      {Entre(4, 17, "INSCRICAO_SOFISA_V2", T::Codigo)});
const LayoutDerivado kDetalheSofisaV2444("SOFISA_V2_DETALHE_444", kDetalheSofisaV2, {kChave444});
const LayoutDerivado kDetalheSofisaV4("SOFISA_V4_DETALHE", kDetalheSofisaSacador,
                                      {Entre(2, 3, "TIPO_INSCRICAO_SACADOR4", T::Numero)});
// Inherits the V4 kind at 2 to 3 from kDetalheSofisaV4, so the two record lengths cannot differ in
// it.
const LayoutDerivado kDetalheSofisaV4444("SOFISA_V4_DETALHE_444", kDetalheSofisaV4, {kChave444});

// In SofisaV2 this one test picks the kind at 2 to 3, the tax number at 4 to 17 and whether the
// type 5 record follows, which keeps the three in agreement.
bool Avalista(const Linha400& l) {
  return l.Inteiro("IMPRIME_SACADOR_AVALISTA") == 1;
}
bool Multa(const Linha400& l) {
  return l.Numero("PORCENTAGEM_MULTA") > 0;
}
// The argument is a column of the row, not a field of the layout: the field ENDERECO_ALFANUMERICO
// reads ENDERECO_CLIENTE, while LOGRADOURO_SACADOR happens to have one name for both.
std::string Alfanumerico(const Linha400& l, std::string_view coluna) {
  return SoAlfanumericos(Livre(l.Texto(coluna)));
}
// The number is cut from the right: "12345678901" gives "12345678" in the first version's eight
// positions and goes whole into the eleven of the later ones. A blank number becomes zeros over
// the full width.
std::string CorrespondenteSofisa(const Linha400& l, int largura) {
  return TInterfaceRemessa::RetZero(
      Maiusculas(Primeiros(Aparada(l.Texto("NOSSO_NUMERO_BCOCORRESPONDENTE")),
                           static_cast<size_t>(largura))),
      largura);
}

// clang-format off
const RegraCampo kRegras[] = {
    {"TIPO_INSCRICAO_SOFISA", [](const Linha400& l) {
       // The flag chooses the column, so the kind is the guarantor's when the guarantor is printed
       // and the company's otherwise.
       return Aparada(l.Texto(Avalista(l) ? "TIPO_INSCRICAO_SACADOR" : "TIPO_INSCRICAO_EMPRESA")); }},
    {"NOSSO_NUMERO_CORRESPONDENTE_8", [](const Linha400& l) { return CorrespondenteSofisa(l, 8); }},
    {"NOSSO_NUMERO_CORRESPONDENTE_11",
     [](const Linha400& l) { return CorrespondenteSofisa(l, 11); }},
    // A nosso número of 341 stands for the title's own number at the bank.
    {"NOSSO_NUMERO_SOFISA", [](const Linha400& l) {
       // The comparison follows the trimming, so "341 " is also recognized. It needs the whole
       // value: "3411" is sent as it stands. Whichever number is chosen is cut to thirteen
       // characters and zero-filled.
       const std::string nn = Aparado(l.Texto("NOSSO_NUMERO"));
       return TInterfaceRemessa::RetZero(
           Maiusculas(Primeiros(nn == "341" ? Aparado(l.Texto("NUMERO_TITULO_BANCO")) : nn, 13)), 13); }},
    {"ESPECIE_BOLETO", Coluna400{"ESPECIE_BOLETO"}},
    {"ENDERECO_ALFANUMERICO", [](const Linha400& l) { return Alfanumerico(l, "ENDERECO_CLIENTE"); }},
    {"BAIRRO_ALFANUMERICO", [](const Linha400& l) { return Alfanumerico(l, "BAIRRO_CLIENTE"); }},
    {"CIDADE_ALFANUMERICO", [](const Linha400& l) { return Alfanumerico(l, "CIDADE_CLIENTE"); }},
    {"AVALISTA_ALFANUMERICO", [](const Linha400& l) {
       return Avalista(l) ? Alfanumerico(l, "SACADOR_AVALISTA") : std::string(); }},
    {"TIPO_INSCRICAO_AVALISTA",
     Coluna400{"TIPO_INSCRICAO_SAC_AVALISTA637"}},
    {"LOGRADOURO_SACADOR", [](const Linha400& l) { return Alfanumerico(l, "LOGRADOURO_SACADOR"); }},
    {"BAIRRO_SACADOR", [](const Linha400& l) { return Alfanumerico(l, "BAIRRO_SACADOR"); }},
    {"CIDADE_SACADOR", [](const Linha400& l) { return Alfanumerico(l, "CIDADE_SACADOR"); }},
    {"MULTA_SOFISA", [](const Linha400& l) {
       // The test reads PORCENTAGEM_MULTA as a number, but the text sent comes from
       // PORCENTAGEM_MULTA_4C. With no fine the value is empty and the numeric field is left to
       // its filling.
       return Multa(l) ? Aparada(l.Texto("PORCENTAGEM_MULTA_4C")) : std::string_view(); }},
    {"INSCRICAO_SOFISA_V2", [](const Linha400& l) {
       // Uses the same flag as TIPO_INSCRICAO_SOFISA, so that the number matches the kind sent
       // just before it.
       return Aparada(l.Texto(Avalista(l) ? "CPF_CNPJ_AVALISTA" : "INSCRICAO_EMPRESA")); }},
    {"TIPO_INSCRICAO_SACADOR4",
     Coluna400{"TIPO_INSCRICAO_SACADOR4"}},
    {"BANCO_SOFISA", [](const Linha400& l) {
       // The order is the preference: the correspondent's name wins, and the title's bank counts
       // only when the first is blank after Livre.
       for (const char* coluna : {"DESC_BANCO_CORRESPONDENTE", "DESC_BANCO"}) {
         const std::string banco = Livre(l.Texto(coluna));
         if (!banco.empty()) return banco;
       }
       // The fallback fills the eighteen positions of the field exactly. It is made a std::string
       // because all returns of the lambda must have the same type as banco; a bare literal would
       // not compile.
       return std::string("637BANCO SOFISA SA"); }},
};
// clang-format on

Escritor400 Sofisa(const LayoutFixo& header, const LayoutFixo& detalhe,
                   const LayoutFixo& detalhe444) {
  // RegrasFamilia is not set here, unlike in the Sicoob and Sicredi writers, so a rule added for
  // that family does not come to Sofisa through this function. Only the detail has a 444 form; the
  // header and the trailer are given once for both lengths.
  Escritor400 e;
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Sofisa.";
  e.MensagemLayout = "Layout não disponível para o Banco Sofisa.";
  e.AceitaCnab444 = true;
  e.Numeracao = Numeracao400::Contador;
  e.Header = &header;
  e.Detalhe = &detalhe;
  e.Detalhe444 = &detalhe444;
  e.Trailer = &kTrailerBradesco400;
  e.Regras = kRegras;
  return e;
}

}  // namespace

// The trailer is absent because it is the Bradesco one, which is not defined in this file. A
// layout added above has to be entered here as well to be part of the list.
std::vector<const LayoutFixo*> LayoutsSofisa() {
  return {&kHeaderSofisa.Layout(),
          &kDetalheSofisa,
          &kAvalistaSofisa,
          &kDetalheSofisa444.Layout(),
          &kHeaderSofisaV3.Layout(),
          &kDetalheSofisaSacador.Layout(),
          &kDetalheSofisaSacador444.Layout(),
          &kDetalheSofisaV2.Layout(),
          &kDetalheSofisaV2444.Layout(),
          &kDetalheSofisaV4.Layout(),
          &kDetalheSofisaV4444.Layout()};
}

void GeraRemessaCobrancaSofisa(TInterfaceRemessa& form) {
  static const Escritor400 e = Sofisa(kHeaderSofisa, kDetalheSofisa, kDetalheSofisa444);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaSofisaV2(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    // Starts from the common writer and adds the optional record. This has to happen inside the
    // lambda, because the static object is const once it is initialized.
    Escritor400 e = Sofisa(kHeaderSofisa, kDetalheSofisaV2, kDetalheSofisaV2444);
    e.Opcionais[0] = {&kAvalistaSofisa, Avalista};
    return e;
  }();
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaSofisaV2sacador(TInterfaceRemessa& form) {
  // Compared with SofisaV2, the company's number stays at 4 to 17 and no optional record is set.
  static const Escritor400 e =
      Sofisa(kHeaderSofisa, kDetalheSofisaSacador, kDetalheSofisaSacador444);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaSofisaV3sacador(TInterfaceRemessa& form) {
  // Shares its details with the V2 "sacador" version; the header is the one difference, so a
  // change to those details affects both.
  static const Escritor400 e =
      Sofisa(kHeaderSofisaV3, kDetalheSofisaSacador, kDetalheSofisaSacador444);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaSofisaV4sacador(TInterfaceRemessa& form) {
  // Keeps the V3 header and changes the detail, where TIPO_INSCRICAO_SACADOR4 gives the kind at 2
  // to 3 from its own column.
  static const Escritor400 e = Sofisa(kHeaderSofisaV3, kDetalheSofisaV4, kDetalheSofisaV4444);
  GeraRemessa400(e, form);
}

}  // namespace kapro
