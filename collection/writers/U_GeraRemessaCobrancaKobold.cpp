// The factoring layout of Kobold, TrendBank and ZFAC: the company's code in 8 positions, the
// title's own number in 32, the payer's district, city and state in fields of their own and
// details numbered in five digits.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// Covers 1 to 400 without a gap. The header's own number is a six-digit constant, while the
// details keep only five digits for theirs.
constexpr CampoFixo kHeader[] = {
    Entre(1, 1, "", K, "0"),
    Entre(2, 2, "", K, "1"),
    Entre(3, 9, "", K, "REMESSA"),
    Entre(10, 11, "", K, "01"),
    Entre(12, 20, "", K, "COBRANCA "),
    Entre(21, 32, "", T::Brancos),
    Entre(33, 40, "CODIGO_EMPRESA_PRIMEIROS", T::Numero),
    Entre(41, 47, "", T::Brancos),
    Entre(48, 77, "NOME_EMPRESA_ARMAZENADO", T::Texto),
    Entre(78, 95, "", T::Brancos),
    Entre(96, 101, "DATA_REMESSA", T::Numero),
    Entre(102, 394, "", T::Brancos),
    Entre(395, 400, "", K, "000001"),
};

// The state ends at 395, one position later than the header's blanks, and that leaves 396 to 400
// for the record number, with room up to 99999. The other two details derive from this table, so a
// boundary moved here has to be checked against the ranges they replace.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 22, "", T::Brancos),
    Entre(23, 30, "CODIGO_EMPRESA_PRIMEIROS", T::Numero),
    Entre(31, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 72, "NOSSO_NUMERO_KOBOLD", T::Codigo),
    Entre(73, 76, "", T::Zeros),
    Entre(77, 108, "", T::Brancos),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR_ABERTO", T::Numero),
    Entre(140, 148, "", T::Brancos),
    Entre(149, 149, "ESPECIE_KOBOLD", T::Codigo),
    Entre(150, 150, "", K, "F"),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 169, "", T::Zeros),
    Entre(170, 175, "DATA_DESCONTO", T::Numero),
    Entre(176, 185, "NOTA_FISCAL_ZEROS", T::Codigo),
    Entre(186, 249, "", T::Brancos),
    Entre(250, 262, "", T::Zeros),
    Entre(263, 264, "", T::Brancos),
    Entre(265, 278, "INSCRICAO", T::Numero),
    Entre(279, 318, "NOME_SACADO", T::Texto),
    Entre(319, 355, "ENDERECO", T::Texto),
    Entre(356, 370, "BAIRRO", T::Texto),
    Entre(371, 378, "CEP", T::Numero),
    Entre(379, 393, "CIDADE", T::Texto),
    Entre(394, 395, "UF", T::Texto),
    Entre(396, 400, kCampoSequencial, T::Numero),
};

const LayoutFixo kHeaderKobold{"KOBOLD_HEADER", 400, kHeader};
const LayoutFixo kDetalheKobold{"KOBOLD_DETALHE", 400, kDetalhe};

// TrendBank and ZFAC write the company's name upper-cased and without accents.
const LayoutDerivado kHeaderFactoring("FACTORING_HEADER", kHeaderKobold,
                                      {Entre(48, 77, "NOME_EMPRESA", T::Texto)});

// The replaced ranges do not follow the base's boundaries one by one, but 63 to 70, 71 to 82 and
// 83 to 108 together cover its three fields from 63 to 108. Leaving one out would let part of an
// old field show through. The bank's number goes as stored, without the check digit that Kobold
// asks of the database, and the value is VALOR instead of VALOR_ABERTO.
const LayoutDerivado kDetalheTrendBank(
    "TRENDBANK_DETALHE", kDetalheKobold,
    {Entre(2, 22, "", T::Zeros), Entre(63, 70, "", T::Zeros),
     Entre(71, 82, "NOSSO_NUMERO", T::Codigo), Entre(83, 108, "", T::Brancos),
     Entre(127, 139, "VALOR", T::Numero), Entre(149, 150, "", K, "DF"),
     Entre(157, 169, "VALOR_DESCONTO", T::Numero), Entre(176, 185, "FONE", T::Texto),
     Entre(250, 262, "VALOR_ABATIMENTO", T::Numero)});

// No bank's number is sent: 63 to 72 are zeros and the rest up to 108 blanks. The "D" in 149 joins
// the "F" inherited in 150, giving the same "DF" that TrendBank writes as one constant. The phone
// keeps its last 10 characters, by the rule for FONE_FINAL.
const LayoutDerivado kDetalheZFAC("ZFAC_DETALHE", kDetalheKobold,
                                  {Entre(63, 72, "", T::Zeros), Entre(73, 108, "", T::Brancos),
                                   Entre(127, 139, "VALOR", T::Numero), Entre(149, 149, "", K, "D"),
                                   Entre(157, 169, "VALOR_DESCONTO", T::Numero),
                                   Entre(176, 185, "FONE_FINAL", T::Texto),
                                   Entre(250, 262, "VALOR_ABATIMENTO", T::Numero)});

// The nosso número followed by the check digit the database gives for agency, account, wallet
// and number ("." and "0" go without one), its first 10 characters.
std::string NossoNumeroKobold(const Linha400& l) {
  const std::string numero(l.Texto("NOSSO_NUMERO"));
  // These two values return before the key is built, so they cost no query.
  if (numero == "." || numero == "0") return TInterfaceRemessa::RetZero(numero, 10);
  // The parts are joined without separators, and their order is what the database function
  // receives. Agency 1234, account 56789, wallet 109 and number 1234567 give 1234567891091234567.
  const std::string chave = std::string(l.Texto("PREFIXO_AGENCIA")) +
                            TInterfaceRemessa::RetZero(l.Texto("CONTA_CORRENTE"), 5) +
                            std::string(l.Texto("CODIGO_CARTEIRA")) + numero;
  // One query for each title that gets this far, on the connection of the form's own remittance
  // query. The key travels as a bound parameter.
  const Variant digito = l.Form().qryRemessaCNAB400.CheckedConnection().SelectValue(
      "SELECT KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_KOBOLD(:P_NUMERO) DIGITO FROM DUAL",
      {Variant(chave)});
  // A null digit leaves the number alone. The cut to 10 comes after the digit is appended:
  // 123456789 with digit 5 gives 1234567895, while a number that already has 10 characters fills
  // the field by itself.
  return TInterfaceRemessa::RetZero(
      Primeiros(numero + (digito.IsNull() ? "" : digito.AsString()), 10), 10);
}

// clang-format off
const RegraCampo kRegras[] = {
    {"NOSSO_NUMERO_KOBOLD", NossoNumeroKobold},
    {"VALOR_ABERTO", Coluna400{"VALOR_ABERTO"}},
    {"ESPECIE_KOBOLD", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Primeiros(l.Texto("ESPECIE_BOLETO"), 1), 1); }},
    {"NOTA_FISCAL_ZEROS", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Maiusculas(Aparada(l.Texto("NOTA_FISCAL"))), 10); }},
    {"FONE_FINAL", [](const Linha400& l) { return Livre(Ultimos(l.Texto("FONE_CLIENTE"), 10)); }},
};
// clang-format on

Escritor400 Factoring(const LayoutFixo& header, const LayoutFixo& detalhe, std::string_view cnab240,
                      std::string_view layout) {
  // The common part of the three factoring writers, which differ only in header, detail and
  // messages. The layouts are kept by address and the messages arrive as views, so both must last
  // as long as the writer; the callers pass namespace-scope layouts and string literals.
  Escritor400 e;
  e.MensagemCnab240 = cnab240;
  e.MensagemLayout = layout;
  e.Header = &header;
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerBradesco400;
  // One table serves the three, though NOSSO_NUMERO_KOBOLD and VALOR_ABERTO appear only in
  // Kobold's detail and FONE_FINAL only in ZFAC's.
  e.Regras = kRegras;
  return e;
}

}  // namespace

// TrendBank and ZFAC share a header, so three writers give five layouts here.
std::vector<const LayoutFixo*> LayoutsKobold() {
  return {&kHeaderKobold, &kHeaderFactoring.Layout(), &kDetalheKobold, &kDetalheTrendBank.Layout(),
          &kDetalheZFAC.Layout()};
}

void GeraRemessaCobrancaKobold(TInterfaceRemessa& form) {
  // Keeps the base header, whose company name comes from NOME_EMPRESA_ARMAZENADO, and is the only
  // one of the three that queries the database for a check digit.
  static const Escritor400 e = Factoring(
      kHeaderKobold, kDetalheKobold, "Layout \"CNAB240\" não disponível para a Factoring Kobold.",
      "Layout não disponível para a Factoring Kobold.");
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaTrendBank(TInterfaceRemessa& form) {
  static const Escritor400 e =
      Factoring(kHeaderFactoring, kDetalheTrendBank,
                "Layout \"CNAB240\" não disponível para o Banco TrendBank.",
                "Layout não disponível para o Banco TrendBank.");
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaZFAC(TInterfaceRemessa& form) {
  // Built once, on the first call. The header is the one TrendBank uses, so a change made to it
  // for one company reaches the other.
  static const Escritor400 e = Factoring(kHeaderFactoring, kDetalheZFAC,
                                         "Layout \"CNAB240\" não disponível para a Factoring ZFAC.",
                                         "Layout não disponível para a Factoring ZFAC.");
  GeraRemessa400(e, form);
}

}  // namespace kapro
