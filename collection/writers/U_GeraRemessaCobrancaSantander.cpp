// Santander's CNAB 400 (033), its 2.0 form with the company's whole code in the detail, and
// Banespa's older form of it. The detail carries the account and, for accounts of nine
// characters with their digit, the account's complement; the trailer the file's total.
#include <algorithm>
#include <cstdlib>

#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bancos400.h"
#include "collection/writers/layouts_bradesco400.h"
#include "core/format.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The listed ranges replace those of the base header, and the rest is inherited. The blanks after
// the bank's name belong to the literal: code, name and blanks make the 18 characters of 77-94.
const LayoutDerivado kHeaderSantander("SANTANDER_HEADER", kHeaderBradesco400,
                                      {Entre(27, 46, "CODIGO_TRANSMISSAO", T::Numero),
                                       Entre(77, 94, "", K, "033SANTANDER      "),
                                       Entre(101, 116, "", T::Zeros),
                                       Entre(117, 391, "", T::Brancos),
                                       Entre(392, 394, "", K, "000")});

// Ranges include both ends and follow each other without gaps up to 400. CODIGO_CLIENTE and
// CONTA_SANTANDER must stay adjacent, because the 2.0 and Banespa details replace the pair, 18-37,
// with a single field.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero),
    Entre(18, 29, "CODIGO_CLIENTE", T::Numero),
    Entre(30, 37, "CONTA_SANTANDER", T::Numero),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 70, "NOSSO_NUMERO_SANTANDER", T::Numero),
    Entre(71, 76, "", T::Zeros),
    Entre(77, 77, "", T::Brancos),
    Entre(78, 78, "MULTA_SANTANDER", T::Codigo),
    Entre(79, 82, "PERCENTUAL_MULTA_SANTANDER", T::Numero),
    Entre(83, 97, "", T::Zeros),
    Entre(98, 101, "", T::Brancos),
    Entre(102, 107, "", T::Zeros),
    Entre(108, 108, "CARTEIRA", T::Numero),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_DOCUMENTO", T::Texto),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "", K, "033"),
    Entre(143, 147, "AGENCIA_COBRADORA", T::Numero),
    Entre(148, 149, "ESPECIE_ZEROS", T::Codigo),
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
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 314, "ENDERECO", T::Texto),
    Entre(315, 326, "BAIRRO", T::Texto),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 381, "AVALISTA", T::Texto),
    Entre(382, 382, "", T::Brancos),
    Entre(383, 385, "COMPLEMENTO_CONTA", T::Codigo),
    Entre(386, 391, "", T::Brancos),
    Entre(392, 393, "DIAS_PROTESTO", T::Numero),
    Entre(394, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheSantander{"SANTANDER_DETALHE", 400, kDetalhe};

// TOTAL_LINHAS counts lines, not titles; Banespa's trailer puts the number of titles in the same
// positions.
constexpr CampoFixo kTrailer[] = {
    Entre(1, 1, "", K, "9"),
    Entre(2, 7, "TOTAL_LINHAS", T::Numero),
    Entre(8, 20, "VALOR_TOTAL", T::Numero),
    Entre(21, 394, "", T::Zeros),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kTrailerSantander{"SANTANDER_TRAILER", 400, kTrailer};

// One field of 20 takes the place of the client code's 12 and the account's 8, so the rules for
// those two are not used in this form; the complement at 383-385 is still sent. The base must be
// defined above, since it is read while this object is built.
const LayoutDerivado kDetalheSantanderV2("SANTANDER_V2_DETALHE", kDetalheSantander,
                                         {Entre(18, 37, "CODIGO_TRANSMISSAO", T::Numero)});

// Derived from a layout that is itself derived: the bank's code and name at 77-94 still come from
// kHeaderSantander. The range 109-394 spans three of its ranges, the end of the zeros, the blanks
// and the final "000", and blanks them all.
const LayoutDerivado kHeaderBanespa("BANESPA_HEADER", kHeaderSantander,
                                    {Entre(27, 46, "IDENTIFICACAO_EMPRESA", T::Numero),
                                     Entre(101, 108, "", K, "01600BPI"),
                                     Entre(109, 394, "", T::Brancos)});
// Beyond the company's code at 18-37, the collecting agency becomes zeros and the complement uses
// another field name, because its letter is lower case here. INSCRICAO_EMPRESA keeps its name and
// changes only its type.
const LayoutDerivado kDetalheBanespa("BANESPA_DETALHE", kDetalheSantander,
                                     {Entre(4, 17, "INSCRICAO_EMPRESA", T::Codigo),
                                      Entre(18, 37, "IDENTIFICACAO_EMPRESA", T::Numero),
                                      Entre(63, 70, "NOSSO_NUMERO_8", T::Codigo),
                                      Entre(143, 147, "", T::Zeros),
                                      Entre(383, 385, "COMPLEMENTO_CONTA_BANESPA", T::Codigo)});
// The total at 8-20 is inherited; only the count and the filler, blanks instead of zeros, differ.
const LayoutDerivado kTrailerBanespa("BANESPA_TRAILER", kTrailerSantander,
                                     {Entre(2, 7, "QTD_TITULOS", T::Numero),
                                      Entre(21, 394, "", T::Brancos)});

// Banco Real (356), from the bank's own query: a detail and a message record per title.
constexpr CampoFixo kHeaderReal[] = {
    Entre(1, 26, "", K, "01REMESSA01COBRANCA       "),
    Entre(27, 27, "", K, "0"),
    Entre(28, 31, "AGENCIA_REAL", T::Numero),
    Entre(32, 32, "", K, "0"),
    Entre(33, 39, "CONTA_REAL", T::Codigo),
    Entre(40, 46, "", T::Brancos),
    Entre(47, 76, "NOME_EMPRESA", T::Texto),
    Entre(77, 94, "", K, "356BANCO REAL     "),
    Entre(95, 100, "DATA_REMESSA", T::Numero),
    Entre(101, 108, "", K, "01600BPI"),
    Entre(109, 394, "", T::Brancos),
    Entre(395, 400, "", K, "000001"),
};
// Long literals cover several positions at once, so their length must match the range exactly: the
// first one has 26 characters, trailing blanks included.
const LayoutFixo kHeaderRealLayout{"REAL_HEADER", 400, kHeaderReal};

// Names ending in _REAL let kRegras map this query's columns without touching the rules of the
// other forms: DESCONTO_REAL reads DESCONTO, while DESCONTO_REAL and VALOR_DESCONTO remain
// separate fields. The constant zero at 161 and the 12 positions of MORA_REAL fill the 13 that
// MORA has in Santander's detail.
constexpr CampoFixo kDetalheReal[] = {
    Entre(1, 3, "", K, "102"),
    Entre(4, 17, "CNPJ_EMPRESA", T::Numero),
    Entre(18, 18, "", K, "0"),
    Entre(19, 22, "AGENCIA_REAL", T::Numero),
    Entre(23, 23, "", K, "0"),
    Entre(24, 30, "CONTA_REAL", T::Codigo),
    Entre(31, 37, "", T::Brancos),
    Entre(38, 62, "SEQUENCIAL_TITULO_REAL", T::Codigo),
    Entre(63, 64, "", K, "00"),
    Entre(65, 71, "NOSSO_NUMERO_REAL", T::Codigo),
    Entre(72, 75, "", K, "1000"),
    Entre(76, 88, "", T::Zeros),
    Entre(89, 95, "", T::Brancos),
    Entre(96, 104, "", T::Zeros),
    Entre(105, 107, "", T::Brancos),
    Entre(108, 108, "CARTEIRA_REAL", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_REAL", T::Texto),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 150, "", K, "3560000007A"),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "", K, "00"),
    Entre(159, 160, "", T::Brancos),
    Entre(161, 161, "", K, "0"),
    Entre(162, 173, "MORA_REAL", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "DESCONTO_REAL", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "ABATIMENTO_REAL", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO_REAL", T::Numero),
    Entre(221, 234, "CNPJ_REAL", T::Numero),
    Entre(235, 274, "RAZAO_SOCIAL_REAL", T::Texto),
    Entre(275, 314, "ENDERECO_REAL", T::Texto),
    Entre(315, 326, "BAIRRO_REAL", T::Texto),
    Entre(327, 334, "CEP_REAL", T::Codigo),
    Entre(335, 349, "CIDADE_REAL", T::Texto),
    Entre(350, 351, "UF_REAL", T::Texto),
    Entre(352, 391, "", T::Brancos),
    Entre(392, 394, "", K, "007"),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheRealLayout{"REAL_DETALHE", 400, kDetalheReal};

// Repeats the agency, account and title number under the same field names as the detail, so the
// same rules fill both. Each message has 69 positions and is followed by a constant "3". The
// record's number comes from the query column SEQUENCIAL_LINHA2, not from kCampoSequencial.
constexpr CampoFixo kMensagemReal[] = {
    Entre(1, 3, "", K, "810"),
    Entre(4, 7, "AGENCIA_REAL", T::Numero),
    Entre(8, 8, "", K, "0"),
    Entre(9, 15, "CONTA_REAL", T::Codigo),
    Entre(16, 25, "NUMERO_TITULO_REAL", T::Texto),
    Entre(26, 94, "JUROS_DIA_REAL", T::Texto),
    Entre(95, 95, "", K, "3"),
    Entre(96, 164, "PROTESTO_REAL", T::Texto),
    Entre(165, 165, "", K, "3"),
    Entre(166, 391, "", T::Brancos),
    Entre(392, 394, "", K, "000"),
    Entre(395, 400, "SEQUENCIAL_LINHA2", T::Numero),
};
const LayoutFixo kMensagemRealLayout{"REAL_MENSAGEM", 400, kMensagemReal};

constexpr CampoFixo kTrailerReal[] = {
    Entre(1, 1, "", K, "9"),
    Entre(2, 7, "QUANTIDADE_TITULOS", T::Numero),
    Entre(8, 20, "VALOR_TOTAL_REAL", T::Numero),
    Entre(21, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kTrailerRealLayout{"REAL_TRAILER", 400, kTrailerReal};

// The columns the trailer rules QUANTIDADE_TITULOS and VALOR_TOTAL_REAL ask of PrimeiraLinha; list
// and rules have to be changed together.
constexpr std::string_view kTotaisReal[] = {"QUANTIDADE_TITULOS", "VALOR_TOTAL"};

// The interest of a day as the bank's message prints it: blank without interest, else the
// amount right-aligned in the picture 9990D00 with the Brazilian decimal comma.
std::string JurosDia(const Linha400& l) {
  const double juros = l.Numero("JUROS_DIA");
  // An empty text leaves the whole message field blank, label included.
  if (juros == 0) return {};
  const std::string valor = FormatFloat("0.00", juros);
  // For 1.5 the amount "1,50" has 4 characters and gets 4 blanks in front. The size is tested
  // before subtracting because it is unsigned: for the 9 characters of "100000,00", 8 - 9 would
  // wrap to a huge count of blanks. The label's 24 characters plus 8 fit well within the field's
  // 69.
  return "JUROS POR UM DIA: *  R$ " + std::string(valor.size() < 8 ? 8 - valor.size() : 0, ' ') +
         valor;
}

// The columns that Total reads through PrimeiraLinha for the trailers of Santander and Banespa;
// Real replaces this list with its own.
constexpr std::string_view kTotais[] = {"VALOR_TOTAL_TITULOS", "QTD_TITULOS"};

// Decides both the fine's flag and whether its percentage is sent, so the two stay in agreement.
// It looks at the amount, while the percentage written comes from PORCENTAGEM_MULTA.
bool Multa(const Linha400& l) {
  return l.Numero("VALOR_MULTA") > 0;
}

// A number of the query's totals, read on the first row (as text, in the session's format).
double Total(const Linha400& l, std::string_view coluna) {
  // strtod expects a point in the C locale, so "1234,56" becomes "1234.56" before it is read. The
  // text must come without thousands separators, since reading stops at a second point. An empty
  // text gives 0.
  std::string texto = l.PrimeiraLinha(coluna);
  std::replace(texto.begin(), texto.end(), ',', '.');
  return std::strtod(texto.c_str(), nullptr);
}

// The account's complement, for an account of nine characters or more with its digit: the
// letter, the account's tenth digit of ten and its digit; else blanks.
std::string ComplementoConta(const Linha400& l, const char* letra) {
  const std::string conta = Aparado(l.Texto("CONTA_CORRENTE"));
  const std::string digito = Aparado(l.Texto("DIGITO_CONTA_CORRENTE"));
  // The limit applies to account and digit together: 8 characters with a digit of 1 reach 9 and
  // get a complement, 7 with 1 do not.
  if (conta.size() + digito.size() < 9) return {};
  // Formatting to at least ten digits guarantees that position 9 exists for substr, however short
  // the number is once its leading zeros are gone.
  const std::string dez = FormatFloat("0000000000", l.Numero("CONTA_CORRENTE"));
  // Account "13001234" with digit "5" becomes "0013001234", whose tenth digit is 4, so the result
  // is the letter followed by "45", the three positions of 383-385. Only the digit is put in upper
  // case; the letter goes as the caller gives it, which keeps Banespa's "i".
  return letra + dez.substr(9, 1) + Maiusculas(Primeiros(digito, 1));
}

// clang-format off
const RegraCampo kRegras[] = {
    // The species and the wallet's instructions are their first two characters.
    {"ESPECIE_ZEROS", EspecieCortada},
    {"INSTRUCAO_1", ColunaCortada("INSTRUCAO_1")},
    {"INSTRUCAO_2", ColunaCortada("INSTRUCAO_2")},
    {"CODIGO_TRANSMISSAO", [](const Linha400& l) {
       // Takes up to 20 characters of the column from which CODIGO_CLIENTE takes only 12.
       return Primeiros(Aparada(l.Texto("IDENTIFICACAO_EMPRESA_COBRANCA")), 20); }},
    {"CODIGO_CLIENTE", [](const Linha400& l) {
       return Primeiros(Aparada(l.Texto("IDENTIFICACAO_EMPRESA_COBRANCA")), 12); }},
    {"CONTA_SANTANDER", [](const Linha400& l) {
       // Brought to nine characters and then cut to eight, so the last one is left out here and
       // travels in the complement: "130012345" sends "13001234" here, and ComplementoConta
       // supplies the 5.
       return Primeiros(TInterfaceRemessa::RetZero(Primeiros(l.Texto("CONTA_CORRENTE"), 9), 9), 8); }},
    {"NOSSO_NUMERO_SANTANDER", [](const Linha400& l) {
       // Passing through an integer drops leading zeros before the cut, which keeps the first
       // eight digits from the left.
       return Primeiros(std::to_string(l.Inteiro("NOSSO_NUMERO")), 8); }},
    {"MULTA_SANTANDER", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(Multa(l) ? "4" : "0"); }},
    {"PERCENTUAL_MULTA_SANTANDER", [](const Linha400& l, const CampoEscrito400& c) {
       // Without a fine the percentage is left empty even if the title has one, to match the flag
       // "0" at 78.
       if (!Multa(l)) return c.Valor({});
       c.Centavos(l.Numero("PORCENTAGEM_MULTA")); }},
    {"AGENCIA_COBRADORA", [](const Linha400& l) {
       // Only titles with IMPRIME_BOLETO equal to 1 name the agency: "1234" with digit "5" gives
       // "12345", the field's five positions. Other values send an empty text.
       return l.Inteiro("IMPRIME_BOLETO") == 1
                  ? Aparado(l.Texto("PREFIXO_AGENCIA")) + Aparado(l.Texto("DIGITO_AGENCIA"))
                  : std::string(); }},
    {"COMPLEMENTO_CONTA", [](const Linha400& l) { return ComplementoConta(l, "I"); }},
    {"COMPLEMENTO_CONTA_BANESPA", [](const Linha400& l) { return ComplementoConta(l, "i"); }},
    {"AGENCIA_REAL", Coluna400{"AGENCIA"}},
    {"CONTA_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("CONTA")); }},
    {"CNPJ_EMPRESA", Coluna400{"CNPJ_EMPRESA"}},
    {"SEQUENCIAL_TITULO_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("SEQUENCIAL_TITULO_RECEBER")); }},
    {"NOSSO_NUMERO_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("NUMERO_TITULO_BANCO")); }},
    {"CARTEIRA_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("CARTEIRA")); }},
    {"NUMERO_TITULO_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("NUMERO_TITULO")); }},
    {"MORA_REAL", Coluna400{"MORA_DIARIA"}},
    {"DESCONTO_REAL", Coluna400{"DESCONTO"}},
    {"ABATIMENTO_REAL", Coluna400{"ABATIMENTO"}},
    {"TIPO_INSCRICAO_REAL", Coluna400{"TIPO_INSCRICAO"}},
    {"CNPJ_REAL", Coluna400{"CNPJ"}},
    {"RAZAO_SOCIAL_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("RAZAO_SOCIAL")); }},
    {"ENDERECO_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("ENDERECO")); }},
    {"BAIRRO_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("BAIRRO")); }},
    {"CEP_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("CEP")); }},
    {"CIDADE_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("CIDADE")); }},
    {"UF_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("UF")); }},
    {"JUROS_DIA_REAL", JurosDia},
    {"PROTESTO_REAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("MENSAGEM2")); }},
    {"SEQUENCIAL_LINHA2", Coluna400{"SEQUENCIAL_LINHA2"}},
    {"QUANTIDADE_TITULOS", [](const Linha400& l) { return Aparado(l.PrimeiraLinha("QUANTIDADE_TITULOS")); }},
    {"VALOR_TOTAL_REAL", [](const Linha400& l) { return Aparado(l.PrimeiraLinha("VALOR_TOTAL")); }},
    {"TOTAL_LINHAS", [](const Linha400& l) { return std::to_string(l.TotalLinhas()); }},
    {"VALOR_TOTAL", [](const Linha400& l, const CampoEscrito400& c) { c.Centavos(Total(l, "VALOR_TOTAL_TITULOS")); }},
    {"QTD_TITULOS", [](const Linha400& l, const CampoEscrito400& c) { Inteiro(Total(l, "QTD_TITULOS"), l, "QTD_TITULOS", c); }},
};
// clang-format on

Escritor400 EscritorSantander(const LayoutFixo& header, const LayoutFixo& detalhe,
                              const LayoutFixo& trailer) {
  // Returned by value so that a caller can still adjust it, as Real does, before storing it as
  // const.
  Escritor400 e;
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Santander Banespa.";
  e.MensagemLayout = "Layout não disponível para o Banco Santander Banespa.";
  e.Numeracao = Numeracao400::Consulta;
  // The addresses of the three layouts are kept, not copies, so the arguments must be objects that
  // last as long as the writer.
  e.Header = &header;
  e.Detalhe = &detalhe;
  e.Trailer = &trailer;
  e.ColunasPrimeiraLinha = kTotais;
  e.Regras = kRegras;
  // Rules common to several banks, for names that kRegras does not define.
  e.RegrasFamilia = RegrasBancos400();
  return e;
}

}  // namespace

// The pointers refer to objects of this file that last for the whole program, so the caller does
// not own them. Derived layouts are reached through Layout(), the fixed ones directly.
std::vector<const LayoutFixo*> LayoutsSantander() {
  return {&kHeaderSantander.Layout(),    &kDetalheSantander,       &kTrailerSantander,
          &kDetalheSantanderV2.Layout(), &kHeaderBanespa.Layout(), &kDetalheBanespa.Layout(),
          &kTrailerBanespa.Layout(),     &kHeaderRealLayout,       &kDetalheRealLayout,
          &kMensagemRealLayout,          &kTrailerRealLayout};
}

// The writer is built once, on the first call, and shared by later ones; what varies from one run
// to the next comes in through the form.
void GeraRemessaCobrancaSantander(TInterfaceRemessa& form) {
  static const Escritor400 e =
      EscritorSantander(kHeaderSantander, kDetalheSantander, kTrailerSantander);
  GeraRemessa400(e, form);
}

// Header and trailer are those of the plain form; only the detail changes, with the code at 18-37
// in one piece.
void GeraRemessaCobrancaSantanderV2_0(TInterfaceRemessa& form) {
  static const Escritor400 e =
      EscritorSantander(kHeaderSantander, kDetalheSantanderV2, kTrailerSantander);
  GeraRemessa400(e, form);
}

// All three layouts are Banespa's, but the rules are the same table, so the differences lie in the
// field names and types that the derived layouts choose.
void GeraRemessaCobrancaBanespa(TInterfaceRemessa& form) {
  static const Escritor400 e = EscritorSantander(kHeaderBanespa, kDetalheBanespa, kTrailerBanespa);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaReal(TInterfaceRemessa& form) {
  // A lambda builds the writer, so the changes are made on an ordinary local copy before the
  // static one becomes const.
  static const Escritor400 e = [] {
    Escritor400 e = EscritorSantander(kHeaderRealLayout, kDetalheRealLayout, kTrailerRealLayout);
    // A pointer to a member, not to a query: it is combined with a form only when used, so the
    // static writer is not tied to the form of the first call.
    e.Consulta = &TInterfaceRemessa::Q_ArquivoReal;
    e.QualquerLayout = true;
    e.ColunasPrimeiraLinha = kTotaisReal;
    // The condition is met by every title, so a message record goes with each detail, even when
    // the interest text is empty.
    e.Opcionais[0] = {&kMensagemRealLayout, [](const Linha400&) { return true; }};
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
