// Caixa's CNAB 400 (104) in its three forms: a detail per title and, for the boletos the bank
// prints, a record with the bank's boleto message; records numbered by the writer. Version 2
// sends the company's code in seven digits and the interest date, version 3 the interest
// method and the wallet's first instruction.
#include "bankfiles/texto_remessa.h"
#include "boleto/encargos_titulo.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bancos400.h"
#include "collection/writers/layouts_bradesco400.h"
#include "core/Rotinas.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The entries replace the base layout's fields over the same positions, and positions not listed,
// such as 95-100 and 395-400, stay as the base has them. The constant at 77-94 has to be exactly
// 18 characters, so its trailing space counts.
const LayoutDerivado kHeaderCaixa(
    "CAIXA_HEADER", kHeaderBradesco400,
    {Entre(27, 30, "AGENCIA", T::Numero), Entre(31, 36, "CONVENIO", T::Numero),
     Entre(37, 46, "", T::Brancos), Entre(77, 94, "", K, "104C ECON FEDERAL "),
     Entre(101, 389, "", T::Brancos), Entre(390, 394, "NUMERO_REMESSA", T::Numero)});
// Built from kHeaderCaixa, which must stay defined above it, since objects in one source file are
// initialized in order of definition. The company code grows from 31-36 to 31-37, so the blanks
// after it start at 38; "007" takes the first three of the blanks at 101-389, and the rest are
// restated from 104.
const LayoutDerivado kHeaderCaixaV2("CAIXA_V2_HEADER", kHeaderCaixa,
                                    {Entre(31, 37, "CONVENIO", T::Numero),
                                     Entre(38, 46, "", T::Brancos), Entre(101, 103, "", K, "007"),
                                     Entre(104, 389, "", T::Brancos)});
// The code keeps its six digits here; position 37 becomes a fixed zero and the blanks shrink to
// 38-46.
const LayoutDerivado kHeaderCaixaV3("CAIXA_V3_HEADER", kHeaderCaixa,
                                    {Entre(37, 37, "", K, "0"), Entre(38, 46, "", T::Brancos)});

// Positions 1-27 of the detail and of the message record.
#define KAPRO_EMPRESA_CAIXA(tipo)                                                        \
  Entre(1, 1, "", K, tipo), Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),            \
      Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero), Entre(18, 21, "AGENCIA", T::Numero), \
      Entre(22, 27, "CONVENIO", T::Numero)

// The ranges run from 1 to 400 without gap or overlap, so widening one field means moving its
// neighbours. A named field takes its value from a rule or from the shared writer; constants,
// blanks and zeros need none.
constexpr CampoFixo kDetalhe[] = {
    KAPRO_EMPRESA_CAIXA("1"),
    Entre(28, 29, "EMISSAO_CAIXA", T::Codigo),
    Entre(30, 31, "", K, "00"),
    Entre(32, 56, "SEU_NUMERO", T::Codigo),
    Entre(57, 58, "MODALIDADE_CAIXA", T::Codigo),
    Entre(59, 73, "NOSSO_NUMERO_CAIXA", T::Codigo),
    Entre(74, 106, "", T::Brancos),
    Entre(107, 108, "REGISTRO_CAIXA", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_DOCUMENTO", T::Texto),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "", K, "104"),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "ESPECIE_ZEROS", T::Codigo),
    Entre(150, 150, "ACEITE_REGISTRADA", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "PROTESTO_CAIXA", T::Codigo),
    Entre(159, 160, "", K, "00"),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO_NUMERO", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 314, "ENDERECO", T::Texto),
    Entre(315, 326, "BAIRRO", T::Texto),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 357, "DATA_MULTA_CAIXA", T::Numero),
    Entre(358, 367, "VALOR_MULTA_FORMATADO", T::Numero),
    Entre(368, 389, "SACADOR_AVALISTA", T::Texto),
    Entre(390, 391, "", K, "00"),
    Entre(392, 393, "DIAS_CAIXA", T::Numero),
    Entre(394, 394, "MOEDA", T::Numero),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheCaixa{"CAIXA_DETALHE", 400, kDetalhe};

// The seven-digit code starts one position earlier, at 21, which leaves no room for the branch:
// 18-20 become zeros and AGENCIA is not sent in this detail. A code such as 1234567 fits 21-27 but
// not the six positions 22-27 of the base. The base's blanks at 74-106 are split around the
// interest date.
const LayoutDerivado kDetalheCaixaV2("CAIXA_V2_DETALHE", kDetalheCaixa,
                                     {Entre(18, 20, "", T::Zeros),
                                      Entre(21, 27, "CONVENIO", T::Numero),
                                      Entre(74, 77, "", T::Brancos),
                                      Entre(78, 83, "DATA_MORA", T::Numero),
                                      Entre(84, 84, "", K, "0"), Entre(85, 106, "", T::Brancos)});
// INSTRUCAO_1 replaces PROTESTO_CAIXA at 157-158, so the "01"/"02" rule has no effect in this
// version, while DIAS_CAIXA at 392-393 is still chosen by PROTESTAR.
const LayoutDerivado kDetalheCaixaV3("CAIXA_V3_DETALHE", kDetalheCaixa,
                                     {Entre(74, 76, "", T::Brancos),
                                      Entre(77, 77, "METODO_MORA", T::Codigo),
                                      Entre(78, 83, "", T::Brancos), Entre(84, 84, "", K, "0"),
                                      Entre(85, 106, "", T::Brancos),
                                      Entre(157, 158, "INSTRUCAO_1", T::Numero)});

// The bank's boleto message, after the detail of a title whose boleto the bank prints.
constexpr CampoFixo kMensagem[] = {
    KAPRO_EMPRESA_CAIXA("2"),
    Entre(28, 56, "", T::Brancos),
    Entre(57, 58, "MODALIDADE_MENSAGEM", T::Codigo),
    Entre(59, 73, "", T::Zeros),
    Entre(74, 106, "", T::Brancos),
    Entre(107, 108, "REGISTRO_CAIXA", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 139, "", T::Brancos),
    Entre(140, 142, "", K, "104"),
    Entre(143, 382, "MENSAGEM_BOLETO", T::Texto),
    Entre(383, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kMensagemCaixa{"CAIXA_MENSAGEM", 400, kMensagem};

#undef KAPRO_EMPRESA_CAIXA

// 1 means the bank does not print the boleto. This decides the issue code, the wallet kind and
// whether the title's own number is sent. The message record tests the same column for 0, so a
// change to the column's values has to reach both places.
bool Imprime(const Linha400& l) {
  return l.Numero("IMPRIME_BOLETO") == 1;
}
// Decides both the protest code and which column of days goes with it; the two must agree.
bool Protestar(const Linha400& l) {
  return l.Numero("PROTESTAR") == 1;
}

// clang-format off
const RegraCampo kRegras[] = {
    {"EMISSAO_CAIXA", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(Imprime(l) ? "20" : "11"); }},
    {"MODALIDADE_CAIXA", [](const Linha400& l) {
       // The first digit tells registered (1) from unregistered (2), the second who prints: 4
       // here, 1 for the bank. A registered title with IMPRIME_BOLETO 1 gives "14".
       if (Imprime(l)) return std::string(CobrancaRegistrada(l) ? "14" : "24");
       // MODALIDADE_MENSAGEM uses this same pair without asking who prints, because its record is
       // written only for titles the bank prints.
       return std::string(CobrancaRegistrada(l) ? "11" : "21"); }},
    {"MODALIDADE_MENSAGEM", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(CobrancaRegistrada(l) ? "11" : "21"); }},
    // The bank's number is its first fifteen characters.
    {"NOSSO_NUMERO_CAIXA", [](const Linha400& l, const CampoEscrito400& c) {
       // Fifteen zeros, the full width of 59-73: the title's own number is not sent when the bank
       // prints.
       if (!Imprime(l)) return c.Valor("000000000000000");
       // The cut keeps the leading characters, so a number of 17 loses its last two.
       c.Zerado(Utf8Prefix(Aparada(l.Texto("NOSSO_NUMERO")), 15), 15, true); }},
    {"REGISTRO_CAIXA", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(CobrancaRegistrada(l) ? "01" : "02"); }},
    {"PROTESTO_CAIXA", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(Protestar(l) ? "01" : "02"); }},
    {"DATA_MULTA_CAIXA", [](const Linha400& l) {
       // Without a fine above zero the date is left empty, even when the row has a DATA_MULTA.
       return l.Numero("VALOR_MULTA_FORMATADO") > 0 ? Aparada(l.Texto("DATA_MULTA")) : std::string_view(); }},
    {"VALOR_MULTA_FORMATADO", Coluna400{"VALOR_MULTA_FORMATADO"}},
    {"SACADOR_AVALISTA", ColunaLivre("SACADOR_AVALISTA")},
    {"DIAS_CAIXA", [](const Linha400& l) {
       // With PROTESTAR 1 and DIAS_PROTESTO 5 the 5 is sent, beside "01" at 157-158 in the layouts
       // that have PROTESTO_CAIXA; otherwise DIAS_DEVOLUCAO goes with "02".
       return Aparada(l.Texto(Protestar(l) ? "DIAS_PROTESTO" : "DIAS_DEVOLUCAO")); }},
    {"DATA_MORA", Coluna400{"DATA_MORA"}},
    {"METODO_MORA", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(CalculoMetodoC(l.Texto("CALCULO_MORA")) ? "3" : "1"); }},
    {"MENSAGEM_BOLETO", [](const Linha400& l) { return TextoBanco(MensagemBoleto(l, 104)); }},
};
// clang-format on

Escritor400 EscritorCaixa(const LayoutFixo& header, const LayoutFixo& detalhe) {
  // The versions differ only in the header and detail passed in; trailer, message record and rules
  // are common to them. The writer keeps pointers to both layouts, so they must outlive it, as the
  // namespace-level constants do.
  Escritor400 e;
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Caixa.";
  e.MensagemLayout = "Layout não disponível para o Banco Caixa.";
  // A title takes one record or two, so a record's number cannot be worked out from the title's
  // position: after a title with a message, the next detail's number is two higher, not one.
  e.Numeracao = Numeracao400::Contador;
  e.Header = &header;
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerBradesco400;
  // The condition is checked per title; 0 in IMPRIME_BOLETO adds the message record.
  e.Opcionais[0] = {&kMensagemCaixa,
                    [](const Linha400& l) { return l.Numero("IMPRIME_BOLETO") == 0; }};
  e.Regras = kRegras;
  // Names used in the layouts but absent from kRegras, such as ESPECIE_ZEROS, are left to these
  // shared rules or to the common writer.
  e.RegrasFamilia = RegrasBancos400();
  return e;
}

}  // namespace

// The pointers refer to constants that live as long as the program, so callers do not own them.
// The borrowed trailer is not in the list.
std::vector<const LayoutFixo*> LayoutsCaixa() {
  return {&kHeaderCaixa.Layout(), &kHeaderCaixaV2.Layout(),  &kHeaderCaixaV3.Layout(),
          &kDetalheCaixa,         &kDetalheCaixaV2.Layout(), &kDetalheCaixaV3.Layout(),
          &kMensagemCaixa};
}

// The writer is built once, on the first call, and reused; what changes from call to call comes
// from form.
void GeraRemessaCobrancaCaixa(TInterfaceRemessa& form) {
  static const Escritor400 e = EscritorCaixa(kHeaderCaixa, kDetalheCaixa);
  GeraRemessa400(e, form);
}

// Header and detail must be of the same version, as both carry the company code in seven digits.
void GeraRemessaCobrancaCaixaV2(TInterfaceRemessa& form) {
  static const Escritor400 e = EscritorCaixa(kHeaderCaixaV2, kDetalheCaixaV2);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaCaixaV3(TInterfaceRemessa& form) {
  static const Escritor400 e = EscritorCaixa(kHeaderCaixaV3, kDetalheCaixaV3);
  GeraRemessa400(e, form);
}

}  // namespace kapro
