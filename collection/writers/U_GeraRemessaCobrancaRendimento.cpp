// Banco Rendimento's CNAB 400 remittance (633), Intercap's (630) on the same layout, and
// Rendimento's V2 with the guarantor's registration, the fine, the title's bank, the company's
// address record and the invoice record.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The literal is 18 characters with its final blank, the width of 77-94. The blanks from 101 to
// 394 clear whatever the Bradesco header has there, and Intercap inherits them.
const LayoutDerivado kHeaderRendimento("RENDIMENTO_HEADER", kHeaderBradesco400,
                                       {Entre(27, 46, "IDENTIFICACAO_EMPRESA", T::Codigo),
                                        Entre(77, 94, "", K, "633BCO RENDIMENTO "),
                                        Entre(101, 394, "", T::Brancos)});
// Derived from Rendimento's header and not from Bradesco's, so a change to Rendimento's 101-394
// also changes this one. Seven blanks pad the name to 18 columns.
const LayoutDerivado kHeaderIntercap("INTERCAP_HEADER", kHeaderRendimento,
                                     {Entre(27, 46, "CODIGO_EMPRESA", T::Numero),
                                      Entre(77, 94, "", K, "630INTERCAP       ")});

// Base of both Intercap's detail and the V2, so a change here reaches all three. The last column
// depends on the currency: a MOEDA of 9 writes "1" and any other value writes "2".
const LayoutDerivado kDetalheRendimento("RENDIMENTO_DETALHE", kDetalheOutrosBancos400,
                                        {Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero),
                                         Entre(18, 37, "IDENTIFICACAO_EMPRESA", T::Codigo),
                                         Entre(63, 70, "", T::Brancos),
                                         Entre(71, 83, "NOSSO_NUMERO_13", T::Codigo),
                                         Entre(108, 108, "", K, "4"), Entre(140, 142, "", K, "237"),
                                         Entre(148, 149, "ESPECIE", T::Codigo),
                                         Entre(394, 394, "MOEDA_RENDIMENTO", T::Codigo)});

// Intercap gets no nosso número: 63-70 are zeros and 71-83 blank. The company's own number moves
// too, from 38-62, now blank, to 111-120, where only its first 10 characters fit.
const LayoutDerivado kDetalheIntercap("INTERCAP_DETALHE", kDetalheRendimento,
                                      {Entre(18, 37, "CODIGO_EMPRESA_BANCO", T::Codigo),
                                       Entre(38, 62, "", T::Brancos), Entre(63, 70, "", T::Zeros),
                                       Entre(71, 83, "", T::Brancos), Entre(108, 108, "", K, "1"),
                                       Entre(111, 120, "CONTA_SEU_NUMERO", T::Codigo),
                                       Entre(140, 142, "", K, "630"), Entre(394, 394, "", K, "0")});
// The nosso número moves three columns to the right, from 71-83 to 74-86, so the zeros before it
// grow to 63-73 and the blanks after it start at 87. Portfolio and bank, fixed as "4" and "237" in
// the base, now come from the title. The fine takes the trimmed PORCENTAGEM_MULTA_CHAR with two
// zeros added: "200" becomes "20000".
const LayoutDerivado kDetalheRendimentoV2(
    "RENDIMENTO_V2_DETALHE", kDetalheRendimento,
    {Entre(2, 3, "TIPO_INSCRICAO_SACADOR2", T::Numero),
     Entre(4, 17, "INSCRICAO_EMPRESA_SACADOR", T::Numero), Entre(63, 73, "", T::Zeros),
     Entre(74, 86, "NOSSO_NUMERO_RENDIMENTO", T::Codigo), Entre(87, 89, "", T::Brancos),
     Entre(90, 90, "CODIGO_MULTA_PERCENTUAL", T::Codigo),
     Entre(91, 103, "PERCENTUAL_MULTA_RENDIMENTO", T::Numero),
     Entre(104, 105, "INDICADOR_MULTA", T::Codigo), Entre(106, 107, "", T::Brancos),
     Entre(108, 108, "CARTEIRA_IMPRESSAO", T::Numero), Entre(140, 142, "CODIGO_BANCO", T::Numero)});

// clang-format off
const RegraCampo kRegras[] = {
    {"MOEDA_RENDIMENTO",
     [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Numero("MOEDA") == 9 ? "1" : "2"); }},
    {"CONTA_SEU_NUMERO", [](const Linha400& l) { return Primeiros(Aparada(l.Texto("SEU_NUMERO")), 10); }},
    {"NOSSO_NUMERO_RENDIMENTO", [](const Linha400& l) {
       // The same CODIGO_BANCO is named at 140-142, so the number chosen belongs to the bank
       // printed in the record. The comparison is exact, with no trimming.
       const bool bradesco = l.Texto("CODIGO_BANCO") == "237";
       // Filled with zeros to 13, the width of 74-86: "12345" becomes "0000000012345".
       return TInterfaceRemessa::RetZero(
           Maiusculas(Aparada(l.Texto(bradesco ? "NOSSO_NUMERO_BRADESCO" : "NOSSO_NUMERO"))), 13); }},
    {"PERCENTUAL_MULTA_RENDIMENTO",
     [](const Linha400& l) { return Aparado(l.Texto("PORCENTAGEM_MULTA_CHAR")) + "00"; }},
};
// clang-format on

Escritor400 Rendimento(const LayoutFixo& header, const LayoutFixo& detalhe) {
  Escritor400 e;
  // Both messages name Rendimento, so a writer for another bank has to replace them after calling
  // this function, as Intercap does.
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Rendimento.";
  e.MensagemLayout = "Layout não disponível para o Banco Rendimento.";
  // Stores addresses only; the layouts must live as long as the static writers built from them.
  e.Header = &header;
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerBradesco400;
  e.Regras = kRegras;
  return e;
}

}  // namespace

// Holds all five layouts of the three writers. The V2 adds no header of its own, because it uses
// Rendimento's.
std::vector<const LayoutFixo*> LayoutsRendimento() {
  return {&kHeaderRendimento.Layout(), &kHeaderIntercap.Layout(), &kDetalheRendimento.Layout(),
          &kDetalheIntercap.Layout(), &kDetalheRendimentoV2.Layout()};
}

void GeraRemessaCobrancaRendimento(TInterfaceRemessa& form) {
  // The first version has no optional records and keeps the default numbering, unlike the V2.
  static const Escritor400 e = Rendimento(kHeaderRendimento, kDetalheRendimento);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaINTERCAP(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    // Starts from Rendimento's writer for the trailer and the rules, then changes the two messages
    // before the result becomes const.
    Escritor400 e = Rendimento(kHeaderIntercap, kDetalheIntercap);
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco INTERCAP.";
    e.MensagemLayout = "Layout não disponível para o Banco INTERCAP.";
    return e;
  }();
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaRendimentoV2(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e = Rendimento(kHeaderRendimento, kDetalheRendimentoV2);
    // The two optional records make the number of lines per title vary, so the sequence has to be
    // counted and not derived from the title's position.
    e.Numeracao = Numeracao400::Contador;
    // The two conditions are independent, so a title can have neither record, one or both. The
    // address record depends on IMPRIME_SACADOR_AVALISTA being 1, and the invoice record on
    // TemNotaSaida.
    e.Opcionais = {{{&kEmpresa400,
                     [](const Linha400& l) { return l.Inteiro("IMPRIME_SACADOR_AVALISTA") == 1; }},
                    {&NotaFiscalTresBlocos400(), TemNotaSaida}}};
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
