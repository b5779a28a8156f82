// CNAB 240 remittance and return files of bank 104, and the layout choice of its handler.
#include <cmath>

#include "boleto/bkArquivosBanco.h"
#include "boleto/bkCobranca.h"
#include "boleto/bkTexto.h"
#include "core/exceptions.h"

namespace kapro {
namespace {

using T = TipoCampo;

// Column bounds count from 1 and include both ends, and these rows cover 1 to 240 without gap or
// overlap, so widening one field means moving its neighbours. Constants are typed at the full
// width of their field: the bank name is 23 characters plus 7 blanks for the 30 columns 103 to
// 132. The names are the strings that Cabecalho and GerarRemessaCnab240 pass to Set.
constexpr CampoFixo kHeaderArquivo[] = {
    Entre(1, 3, "banco", T::Constante, "104"),
    Entre(4, 7, "lote", T::Constante, "0000"),
    Entre(8, 8, "registro", T::Constante, "0"),
    Entre(9, 17, "", T::Brancos),
    Entre(18, 18, "inscricao", T::Numero),
    Entre(19, 32, "cpfCedente", T::Numero),
    Entre(33, 48, "codigoCedente", T::Numero),
    Entre(49, 52, "", T::Brancos),
    Entre(53, 57, "agencia", T::Numero),
    Entre(58, 58, "digitoAgencia", T::Numero),
    Entre(59, 70, "conta", T::Numero),
    Entre(71, 71, "digitoConta", T::Numero),
    Entre(72, 72, "digitoAgenciaConta", T::Numero),
    Entre(73, 102, "nomeEmpresa", T::Texto),
    Entre(103, 132, "nomeBanco", T::Constante, "CAIXA ECONOMICA FEDERAL       "),
    Entre(133, 142, "", T::Brancos),
    Entre(143, 143, "remessa", T::Constante, "1"),
    Entre(144, 151, "dataArquivo", T::Numero),
    Entre(152, 157, "horaArquivo", T::Numero),
    Entre(158, 163, "numeroArquivo", T::Numero),
    Entre(164, 166, "versao", T::Constante, "030"),
    Entre(167, 171, "", T::Zeros),
    Entre(172, 191, "", T::Brancos),
    Entre(192, 211, "teste", T::Texto),
    Entre(212, 240, "", T::Brancos),
};
constexpr LayoutFixo kLayoutHeaderArquivo{"CNAB240 104 file header", 240, kHeaderArquivo};

// The document number takes 15 columns here against 14 in the file header, so the fields from
// codigoCedente to nomeEmpresa sit one column further right. Their names have to stay equal in
// both tables because Cabecalho fills either layout by name. Lot "0001" is repeated in the
// segments and the batch trailer, as the writer puts its titles in a single batch.
constexpr CampoFixo kHeaderLote[] = {
    Entre(1, 3, "banco", T::Constante, "104"),
    Entre(4, 7, "lote", T::Constante, "0001"),
    Entre(8, 8, "registro", T::Constante, "1"),
    Entre(9, 9, "operacao", T::Constante, "R"),
    Entre(10, 11, "servico", T::Constante, "01"),
    Entre(12, 13, "zeros1", T::Constante, "00"),
    Entre(14, 16, "versao", T::Constante, "020"),
    Entre(17, 17, "", T::Brancos),
    Entre(18, 18, "inscricao", T::Numero),
    Entre(19, 33, "cpfCedente", T::Numero),
    Entre(34, 49, "codigoCedente", T::Numero),
    Entre(50, 53, "", T::Brancos),
    Entre(54, 58, "agencia", T::Numero),
    Entre(59, 59, "digitoAgencia", T::Numero),
    Entre(60, 71, "conta", T::Numero),
    Entre(72, 72, "digitoConta", T::Numero),
    Entre(73, 73, "digitoAgenciaConta", T::Numero),
    Entre(74, 103, "nomeEmpresa", T::Texto),
    Entre(104, 183, "", T::Brancos),
    Entre(184, 191, "numeroArquivo", T::Numero),
    Entre(192, 199, "dataArquivo", T::Numero),
    Entre(200, 240, "", T::Brancos),
};
constexpr LayoutFixo kLayoutHeaderLote{"CNAB240 104 batch header", 240, kHeaderLote};

// First of the two records of a title, with its amounts and terms. Interest and discount each take
// a code, a date and an amount, while protest and write-off take a code and a count of days.
// SegmentoP has to keep the parts of such a group in step, since the code tells whether the rest
// means something.
constexpr CampoFixo kSegmentoP[] = {
    Entre(1, 3, "banco", T::Constante, "104"),
    Entre(4, 7, "lote", T::Constante, "0001"),
    Entre(8, 8, "registro", T::Constante, "3"),
    Entre(9, 13, "sequencia", T::Numero),
    Entre(14, 14, "segmento", T::Constante, "P"),
    Entre(15, 15, "", T::Brancos),
    Entre(16, 17, "comando", T::Numero),
    Entre(18, 22, "agencia", T::Numero),
    Entre(23, 23, "digitoAgencia", T::Numero),
    Entre(24, 35, "conta", T::Numero),
    Entre(36, 36, "digitoConta", T::Numero),
    Entre(37, 37, "digitoAgenciaConta", T::Numero),
    Entre(38, 46, "", T::Brancos),
    Entre(47, 57, "nossoNumero", T::Numero),
    Entre(58, 60, "cobranca", T::Constante, "111"),
    Entre(61, 62, "emissao", T::Numero),
    Entre(63, 73, "seuNumero", T::Codigo),  // zero-filled by the writer
    Entre(74, 77, "", T::Brancos),
    Entre(78, 85, "vencimento", T::Numero),
    Entre(86, 100, "valor", T::Numero),
    Entre(101, 105, "", T::Zeros),
    Entre(106, 106, "", T::Brancos),
    Entre(107, 108, "especie", T::Numero),
    Entre(109, 109, "aceite", T::Texto),
    Entre(110, 117, "dataDocumento", T::Numero),
    Entre(118, 118, "codigoJuros", T::Numero),
    Entre(119, 126, "dataJuros", T::Numero),
    Entre(127, 141, "juros", T::Numero),
    Entre(142, 142, "codigoDesconto", T::Numero),
    Entre(143, 150, "dataDesconto", T::Numero),
    Entre(151, 165, "desconto", T::Numero),
    Entre(166, 180, "iof", T::Numero),
    Entre(181, 195, "abatimento", T::Numero),
    Entre(196, 220, "seuNumeroEmpresa", T::Texto),
    Entre(221, 221, "codigoProtesto", T::Numero),
    // Days past 99 and 999 have always been cut here; to be refused once the bank confirms.
    Entre(222, 223, "prazoProtesto", T::Numero),
    Entre(224, 224, "codigoBaixa", T::Numero),
    Entre(225, 227, "prazoBaixa", T::Numero),
    Entre(228, 229, "moeda", T::Constante, "09"),
    Entre(230, 240, "", T::Brancos),
};
constexpr LayoutFixo kLayoutSegmentoP{"CNAB240 104 segment P", 240, kSegmentoP};

// Second record of a title, with the payer. The payer field names match those of the CNAB 400
// detail layouts, because ValoresSacado fills the three of them by name; renaming one here means
// changing that helper and the other tables too.
constexpr CampoFixo kSegmentoQ[] = {
    Entre(1, 3, "banco", T::Constante, "104"),
    Entre(4, 7, "lote", T::Constante, "0001"),
    Entre(8, 8, "registro", T::Constante, "3"),
    Entre(9, 13, "sequencia", T::Numero),
    Entre(14, 14, "segmento", T::Constante, "Q"),
    Entre(15, 15, "", T::Brancos),
    Entre(16, 17, "comando", T::Numero),
    Entre(18, 18, "inscricaoSacado", T::Numero),
    Entre(19, 33, "cpfSacado", T::Numero),
    Entre(34, 73, "nomeSacado", T::Texto),
    Entre(74, 113, "endereco", T::Texto),
    Entre(114, 128, "bairro", T::Texto),
    Entre(129, 136, "cep", T::NumeroEsquerda),
    Entre(137, 151, "cidade", T::Texto),
    Entre(152, 153, "estado", T::TextoDireita),
    Entre(154, 154, "inscricaoAvalista", T::Constante, "0"),
    Entre(155, 169, "", T::Zeros),
    Entre(170, 240, "", T::Brancos),
};
constexpr LayoutFixo kLayoutSegmentoQ{"CNAB240 104 segment Q", 240, kSegmentoQ};

// The record count is the one value that varies in this trailer; the columns after it are fixed
// zeros and blanks.
constexpr CampoFixo kTrailerLote[] = {
    Entre(1, 3, "banco", T::Constante, "104"),
    Entre(4, 7, "lote", T::Constante, "0001"),
    Entre(8, 8, "registro", T::Constante, "5"),
    Entre(9, 17, "", T::Brancos),
    Entre(18, 23, "quantidade", T::Numero),
    Entre(24, 46, "zeros1", T::Zeros),
    Entre(47, 69, "brancos1", T::Brancos),
    Entre(70, 92, "zeros2", T::Zeros),
    Entre(93, 240, "", T::Brancos),
};
constexpr LayoutFixo kLayoutTrailerLote{"CNAB240 104 batch trailer", 240, kTrailerLote};

constexpr CampoFixo kTrailerArquivo[] = {
    Entre(1, 3, "banco", T::Constante, "104"),
    Entre(4, 7, "lote", T::Constante, "9999"),
    Entre(8, 8, "registro", T::Constante, "9"),
    Entre(9, 17, "", T::Brancos),
    Entre(18, 23, "lotes", T::Constante, "000001"),
    Entre(24, 29, "quantidade", T::Numero),
    Entre(30, 240, "", T::Brancos),
};
constexpr LayoutFixo kLayoutTrailerArquivo{"CNAB240 104 file trailer", 240, kTrailerArquivo};

// Return records: only the fields read.
constexpr CampoFixo kRetornoHeaderArquivo[] = {
    Entre(1, 3, "banco", T::Numero),           Entre(8, 8, "registro", T::Numero),
    Entre(18, 18, "inscricao", T::Numero),     Entre(19, 32, "cpfCedente", T::Numero),
    Entre(33, 48, "codigoCedente", T::Numero), Entre(53, 57, "agencia", T::Numero),
    Entre(58, 58, "digitoAgencia", T::Numero), Entre(59, 70, "conta", T::Numero),
    Entre(71, 71, "digitoConta", T::Numero),   Entre(73, 102, "nomeEmpresa", T::Texto),
    Entre(143, 143, "movimento", T::Numero),
};
// The last argument is false for the return layouts, whose rows leave columns undeclared. The
// remittance layouts, which cover the whole record, go without it.
constexpr LayoutFixo kLayoutRetornoHeaderArquivo{"CNAB240 104 return file header", 240,
                                                 kRetornoHeaderArquivo, false};

// The operation field joins what the remittance batch header keeps as two: the letter of column 9
// and the service code of columns 10 and 11.
constexpr CampoFixo kRetornoHeaderLote[] = {
    Entre(9, 11, "operacao", T::Texto),
    Entre(184, 191, "numeroArquivo", T::Numero),
    Entre(192, 199, "dataArquivo", T::Numero),
};
constexpr LayoutFixo kLayoutRetornoHeaderLote{"CNAB240 104 return batch header", 240,
                                              kRetornoHeaderLote, false};

constexpr CampoFixo kSegmentoT[] = {
    Entre(14, 14, "segmento", T::Constante, "T"),  Entre(16, 17, "ocorrencia", T::Numero),
    Entre(47, 56, "nossoNumero", T::Numero),       Entre(59, 69, "seuNumero", T::Numero),
    Entre(74, 81, "vencimento", T::Numero),        Entre(82, 96, "valor", T::Numero),
    Entre(133, 133, "inscricaoSacado", T::Numero), Entre(134, 148, "cpfSacado", T::Numero),
    Entre(149, 188, "nomeSacado", T::Texto),       Entre(199, 213, "despesa", T::Numero),
    Entre(214, 223, "motivo", T::Texto),
};
// Column 14 holds the segment letter. The reader tests it directly as index 13 of the record, so
// this row and that test have to agree.
constexpr LayoutFixo kLayoutSegmentoT{"CNAB240 104 segment T", 240, kSegmentoT, false};

// Segment U completes the title of the segment T before it: T brings the identification, the face
// value and the bank's charge, U the amounts settled and the credit date.
constexpr CampoFixo kSegmentoU[] = {
    Entre(14, 14, "segmento", T::Constante, "U"),
    Entre(18, 32, "juros", T::Numero),
    Entre(33, 47, "desconto", T::Numero),
    Entre(48, 62, "abatimento", T::Numero),
    Entre(63, 77, "iof", T::Numero),
    Entre(108, 122, "outrasDespesas", T::Numero),
    Entre(123, 137, "outrosCreditos", T::Numero),
    Entre(146, 153, "dataCredito", T::Numero),
};
constexpr LayoutFixo kLayoutSegmentoU{"CNAB240 104 segment U", 240, kSegmentoU, false};

// Code 31 stands for two commands. That is harmless to the writers, which go from the title's
// command to its code, but the table could not be used to turn 31 back into one command.
constexpr CodigoArquivo kComandos[] = {
    {1, toRemessaRegistrar},
    {2, toRemessaBaixar},
    {4, toRemessaConcederAbatimento},
    {5, toRemessaCancelarAbatimento},
    {6, toRemessaAlterarVencimento},
    {7, toRemessaConcederDesconto},
    {8, toRemessaCancelarDesconto},
    {9, toRemessaProtestar},
    {10, toRemessaCancelarInstrucaoProtesto},
    {31, toRemessaDispensarJuros},
    {31, toRemessaAlterarNomeEnderecoSacado},
};

// One code for each member, used on the way out. A species that is not listed, such as edContrato,
// which the CNAB 400 table does have, is sent as the "99" that SegmentoP gives as fallback. The
// numbers differ from those of CNAB 400: edDuplicataMercantil is 2 here and 1 there.
constexpr CodigoArquivo kEspecies[] = {
    {1, edCheque},
    {2, edDuplicataMercantil},
    {3, edDuplicataMercantialIndicacao},
    {4, edDuplicataServico},
    {5, edDuplicataServicoIndicacao},
    {6, edDuplicataRural},
    {7, edLetraCambio},
    {8, edNotaCreditoComercial},
    {9, edNotaCreditoExportacao},
    {10, edNotaCreditoIndustrial},
    {11, edNotaCreditoRural},
    {12, edNotaPromissoria},
    {13, edNotaPromissoriaRural},
    {14, edTriplicataMercantil},
    {15, edTriplicataServico},
    {16, edNotaSeguro},
    {17, edRecibo},
    {18, edFatura},
    {19, edNotaDebito},
    {20, edApoliceSeguro},
    {21, edMensalidadeEscolar},
    {22, edParcelaConsorcio},
};

// Read from code to member, so several codes may share one: 3 and 30 are both a refused
// registration, 6 and 17 both a settlement. Rows are grouped by meaning and not sorted by code, so
// a search that relies on order would not work here. Code 26 is a refused command, kept apart from
// the refused registrations.
constexpr CodigoArquivo kOcorrencias[] = {
    {2, toRetornoRegistroConfirmado},
    {3, toRetornoRegistroRecusado},
    {30, toRetornoRegistroRecusado},
    {6, toRetornoLiquidado},
    {17, toRetornoLiquidado},
    {9, toRetornoBaixado},
    {12, toRetornoRecebimentoInstrucaoConcederAbatimento},
    {13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
    {14, toRetornoRecebimentoInstrucaoAlterarVencimento},
    {19, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, toRetornoEncaminhadoACartorio},
    {24, toRetornoRetiradoDeCartorio},
    {25, toRetornoProtestado},
    {26, toRetornoComandoRecusado},
    {27, toRetornoRecebimentoInstrucaoAlterarDados},
    {28, toRetornoDebitoTarifas},
    {36, toRetornoRecebimentoInstrucaoConcederDesconto},
    {37, toRetornoRecebimentoInstrucaoCancelarDesconto},
    {43, toRetornoProtestoOuSustacaoEstornado},
    {44, toRetornoBaixaOuLiquidacaoEstornada},
    {45, toRetornoDadosAlterados},
};

// Three digits with no check digit, the form that CodigoBanco3 gives and that columns 1 to 3 of a
// file carry, so the comparisons below are plain text equality.
const char kBanco[] = "104";
const char kNomeBanco[] = "Caixa Econ. Federal";

// Gives the two digits of columns 61 and 62. A member without its own case falls to "52", so a new
// member of TEmissaoBoleto would be sent as "52" until it gets a case.
std::string Emissao(TEmissaoBoleto e) {
  switch (e) {
    case ebBancoEmite:
      return "11";
    case ebClienteEmite:
      return "22";
    case ebBancoReemite:
      return "41";
    default:
      return "52";
  }
}

// One digit each, since the 240 layouts give the registration type a single column. Assignor and
// payer differ in the third code, 3 against 9, so the two sets cannot be swapped, neither when
// writing with De nor when reading with Lida.
constexpr CodigosInscricao kInscricaoCedente{"1", "2", "3"};
constexpr CodigosInscricao kInscricaoSacado{"1", "2", "9"};

// Modulo-11 digit of the agency (5) and account (12).
std::string DigitoAgenciaConta(const TbkContaBancaria& c) {
  // Both parts are brought to the widths they have in the records, 5 and 12, before being joined,
  // so the digit is worked out over 17 characters that match what the bank reads in the agency and
  // account columns.
  return DigitoModulo11(
      FormatarCampo(c.CodigoAgencia, 5, false, '0') + FormatarCampo(c.NumeroConta, 12, false, '0'),
      9, false);
}

void ExigirBanco(const TbkTitulo& t) {
  // Title codes may be written in other forms, so they are normalised to three digits before the
  // comparison. A mismatch throws with the nosso número, which lets the user find the title in a
  // long list.
  if (CodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != kBanco) {
    throw Exception("O título (Nosso Número: " + t.NossoNumero + ") não pertence ao banco " +
                    kBanco + " (" + kNomeBanco + ")");
  }
}

// The account fields every header and segment P carry.
void ValoresConta(const TbkCedente& cedente, RegistroBanco& r) {
  // The check digits of agency and account are copied from the assignor, while the joint digit is
  // computed here. The record passed in must declare these five names, as the two headers and
  // segment P do.
  const auto& c = cedente.ContaBancaria;
  r.Set("agencia", c.CodigoAgencia)
      .Set("digitoAgencia", c.DigitoAgencia)
      .Set("conta", c.NumeroConta)
      .Set("digitoConta", c.DigitoConta)
      .Set("digitoAgenciaConta", DigitoAgenciaConta(c));
}

// The company fields of both headers.
RegistroBanco Cabecalho(const LayoutFixo& layout, const TbkCobranca& cobranca) {
  // The whole file speaks for the assignor of the first title, so the list must hold at least one
  // title. The other titles are checked for their bank but not for having the same assignor.
  const TbkCedente& cedente = cobranca.Titulos[0].Cedente;
  RegistroBanco r(layout);
  ValoresConta(cedente, r);
  r.Set("inscricao", kInscricaoCedente.De(cedente.TipoInscricao))
      .Set("cpfCedente", cedente.NumeroCPFCGC)
      .Set("codigoCedente", cedente.CodigoCedente)
      .Set("nomeEmpresa", cedente.Nome)
      .Set("dataArquivo", DataDdMmAaaa(cobranca.DataArquivo))
      .Set("numeroArquivo", std::to_string(cobranca.NumeroArquivo));
  return r;
}

// Whole days from the due date to a later date, or none.
bool Prazo(TDateTime data, TDateTime vencimento, std::string& dias) {
  // When there is no later date, `dias` stays untouched and the caller has to go by the result. A
  // date equal to the due date counts as none, and so does a zero date, which lies before any
  // current due date.
  if (data <= vencimento) return false;
  // Dates count in days with the time as the fraction, so truncating drops the hours: a due date
  // at midnight on the 10th and a protest at noon on the 15th differ by 5.5 and give "5".
  dias = std::to_string(static_cast<int64_t>(std::trunc(data - vencimento)));
  return true;
}

std::string SegmentoP(const TbkTitulo& t, int indice) {
  RegistroBanco r(kLayoutSegmentoP);
  ValoresConta(t.Cedente, r);
  // Stands for an absent date, amount or count of days. Like the other numbers handed to Set, it
  // is not padded here; the numeric field brings it to its width, 8 zeros for a date and 15 for an
  // amount.
  const std::string data0 = "0";
  // These flags decide a whole group of fields, so that code, date and amount agree. With no
  // interest the group is "4", "0", "0"; with interest but no date of its own, the code is "1" and
  // the date stays zero.
  const bool juros = t.ValorMoraJuros > Currency();
  const bool desconto = t.ValorDesconto > Currency();
  std::string protesto, baixa;
  // The due date is the starting point of both terms, because the bank receives counts of days and
  // not dates. With a due date on the 10th and a protest on the 15th, the code is "1" and the term
  // "5"; without a protest date they are "3" and "0".
  const bool comProtesto = Prazo(t.DataProtesto, t.DataVencimento, protesto);
  const bool comBaixa = Prazo(t.DataBaixa, t.DataVencimento, baixa);
  // Folded before it is measured, because folding can change the length and the zeros below are
  // counted from the text that is really written.
  const std::string seuNumero = DobrarTexto(t.SeuNumero);
  // Title `indice` takes records 2 * indice + 1 and, in SegmentoQ, 2 * indice + 2: the first title
  // has 1 and 2, the third 5 and 6. The size test ahead of 11 - size() is needed because the
  // subtraction is unsigned and would wrap for longer texts. "AB123" gets six zeros and becomes
  // "000000AB123"; a text of 11 or more gets none.
  r.Set("sequencia", std::to_string(2 * indice + 1))
      .Set("comando", ComandoDeRemessa(kComandos, t))
      .Set("nossoNumero", t.NossoNumero)
      .Set("emissao", Emissao(t.EmissaoBoleto))
      .Set("seuNumero",
           std::string(seuNumero.size() < 11 ? 11 - seuNumero.size() : 0, '0') + seuNumero)
      .Set("vencimento", DataDdMmAaaa(t.DataVencimento))
      .Set("valor", Centavos(t.ValorDocumento))
      .Set("especie", CodigoDoMembro(kEspecies, t.EspecieDocumento, "99"))
      .Set("aceite", t.AceiteDocumento == adSim ? "A" : "N")
      .Set("dataDocumento", DataDdMmAaaa(t.DataDocumento))
      .Set("codigoJuros", juros ? "1" : "4")
      .Set("dataJuros", juros && t.DataMoraJuros.Value != 0 ? DataDdMmAaaa(t.DataMoraJuros) : data0)
      .Set("juros", juros ? Centavos(t.ValorMoraJuros) : data0)
      .Set("codigoDesconto", desconto ? "1" : "0")
      .Set("dataDesconto",
           desconto && t.DataDesconto.Value != 0 ? DataDdMmAaaa(t.DataDesconto) : data0)
      .Set("desconto", desconto ? Centavos(t.ValorDesconto) : data0)
      .Set("iof", Centavos(t.ValorIOF))
      .Set("abatimento", Centavos(t.ValorAbatimento))
      .Set("seuNumeroEmpresa", t.SeuNumero)
      .Set("codigoProtesto", comProtesto ? "1" : "3")
      .Set("prazoProtesto", comProtesto ? protesto : data0)
      .Set("codigoBaixa", comBaixa ? "1" : "2")
      .Set("prazoBaixa", comBaixa ? baixa : data0);
  return r.Monta(t.NossoNumero);
}

std::string SegmentoQ(const TbkTitulo& t, int indice) {
  RegistroBanco r(kLayoutSegmentoQ);
  // The command is looked up again from the same table, so both segments of a title carry the same
  // code.
  r.Set("sequencia", std::to_string(2 * indice + 2)).Set("comando", ComandoDeRemessa(kComandos, t));
  ValoresSacado(t.Sacado, kInscricaoSacado, r);
  return r.Monta(t.NossoNumero);
}

bool GerarRemessaCnab240(TbkCobranca& cobranca, std::vector<std::string>& remessa) {
  remessa.clear();
  // Checked before the headers are built, since they take agency, account and company from this
  // title. The result is true whenever the function returns; failures come out as exceptions, and
  // `remessa` then keeps the records added so far.
  ExigirBanco(cobranca.Titulos[0]);
  RegistroBanco header = Cabecalho(kLayoutHeaderArquivo, cobranca);
  // Time and test mark exist in the file header alone, so they are set here and not in Cabecalho,
  // which also serves the batch header.
  header.Set("horaArquivo", HoraHhMmSs(cobranca.DataArquivo))
      .Set("teste", cobranca.TipoMovimento == tmRemessaTeste ? "REMESSA-TESTE" : "");
  remessa.push_back(header.Monta());
  remessa.push_back(Cabecalho(kLayoutHeaderLote, cobranca).Monta());
  for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
    const TbkTitulo& t = cobranca.Titulos[i];
    ExigirBanco(t);
    remessa.push_back(SegmentoP(t, i));
    remessa.push_back(SegmentoQ(t, i));
  }
  // The size is taken before this trailer is added. It counts the file header, which is outside
  // the batch, and lacks the trailer, which is inside, so the two cancel out: one title gives 4
  // records so far, and the batch is header, P, Q and trailer, also 4. Adding another record
  // outside the batch would break this.
  remessa.push_back(
      RegistroBanco(kLayoutTrailerLote).Set("quantidade", std::to_string(remessa.size())).Monta());
  // The batch trailer is already in the list here, and the 1 stands for the file trailer itself:
  // one title gives 5 + 1 = 6 records.
  remessa.push_back(RegistroBanco(kLayoutTrailerArquivo)
                        .Set("quantidade", std::to_string(remessa.size() + 1))
                        .Monta());
  return true;
}

bool LerRetornoCnab240(TbkCobranca& cobranca, const std::vector<std::string>& retorno) {
  // Declared outside the loop because two records fill it: a segment T sets the first part and the
  // segment U after it the rest, before the title is added.
  TbkTitulo t;
  cobranca.Titulos.Clear();
  // Has to come before retorno[0], which is read with no check of its own. The list of titles is
  // emptied earlier still, so a refused file does not leave titles of a previous one behind.
  ExigirRetorno(retorno);
  const std::string& h = retorno[0];
  if (h.size() != 240) {
    cobranca.LayoutArquivo = laOutro;
    throw Exception("Tamanho de registro diferente de 240 bytes. Tamanho = " +
                    std::to_string(h.size()) + " bytes");
  }
  cobranca.LayoutArquivo = laCNAB240;
  const LayoutFixo& lh = kLayoutRetornoHeaderArquivo;
  // Column 143 tells the direction of the file. The remittance header writes "1" there, so a
  // remittance opened by mistake stops here.
  if (LerCampo(lh, h, "movimento") != "2") {
    throw Exception(cobranca.NomeArquivo.string() +
                    " não é um arquivo de retorno de cobrança com layout CNAB240");
  }
  if (LerCampo(lh, h, "banco") != kBanco) {
    throw Exception(std::string("Este não é um retorno de cobrança do banco ") + kBanco + " - " +
                    kNomeBanco);
  }
  if (LerCampo(lh, h, "registro") != "0") {
    throw Exception(
        "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout "
        "CNAB240");
  }
  // The two branches differ in value category, so the result is a temporary copy whose life the
  // reference extends; it does not point into `retorno`. A file with the header alone gives an
  // empty text, which cannot pass the test for "T01".
  const std::string& lote = retorno.size() > 1 ? retorno[1] : std::string();
  if (LerCampo(kLayoutRetornoHeaderLote, lote, "operacao") != "T01") {
    throw Exception("Este não é um lote de retorno de cobrança");
  }
  // Date and number come from the batch header, as the layout used for the return file header does
  // not declare them.
  cobranca.DataArquivo = LerDataDdMmAaaa(LerCampo(kLayoutRetornoHeaderLote, lote, "dataArquivo"));
  cobranca.NumeroArquivo = static_cast<int>(
      LerInteiro(Aparar(LerCampo(kLayoutRetornoHeaderLote, lote, "numeroArquivo"))));
  // The last two records are the batch and file trailers and are left out by i + 2 < size. The
  // index is tested again here because the loop moves it between the T and the U test, and the
  // length is tested before index 13 is touched.
  const auto segmento = [&](size_t i, char tipo) {
    return i + 2 < retorno.size() && retorno[i].size() >= 14 && retorno[i][13] == tipo;
  };
  // Skips the file header and the batch header. In a file of 6 records, indexes 2 and 3 are read
  // and 4 and 5 are the trailers.
  size_t i = 2;
  while (i + 2 < retorno.size()) {
    bool lido = false;
    if (segmento(i, 'T')) {
      const LayoutFixo& l = kLayoutSegmentoT;
      const std::string& r = retorno[i];
      auto& conta = t.Cedente.ContaBancaria;
      // The assignor's data is taken from the file header `h`, not from the segment `r`, so the
      // titles of a file share it.
      t.Cedente.TipoInscricao = kInscricaoCedente.Lida(LerCampo(lh, h, "inscricao"));
      t.Cedente.NumeroCPFCGC = LerCampo(lh, h, "cpfCedente");
      t.Cedente.CodigoCedente = LerCampo(lh, h, "codigoCedente");
      t.Cedente.Nome = Aparar(LerCampo(lh, h, "nomeEmpresa"));
      conta.Banco.SetCodigo(LerCampo(lh, h, "banco"));
      conta.CodigoAgencia = LerCampo(lh, h, "agencia");
      conta.DigitoAgencia = LerCampo(lh, h, "digitoAgencia");
      conta.NumeroConta = LerCampo(lh, h, "conta");
      conta.DigitoConta = LerCampo(lh, h, "digitoConta");
      // A code missing from the table becomes toRetornoOutrasOcorrencias, so an unfamiliar
      // occurrence does not stop the reading of the file.
      t.TipoOcorrencia = static_cast<TTipoOcorrencia>(
          MembroDoCodigo(kOcorrencias, LerCampo(l, r, "ocorrencia"), toRetornoOutrasOcorrencias));
      t.NossoNumero = LerCampo(l, r, "nossoNumero");
      t.SeuNumero = LerCampo(l, r, "seuNumero");
      t.DataVencimento = LerDataDdMmAaaa(LerCampo(l, r, "vencimento"));
      t.ValorDocumento = LerValor(LerCampo(l, r, "valor"));
      t.Sacado.TipoInscricao = kInscricaoSacado.Lida(LerCampo(l, r, "inscricaoSacado"));
      t.Sacado.NumeroCPFCGC = LerCampo(l, r, "cpfSacado");
      t.Sacado.Nome = Aparar(LerCampo(l, r, "nomeSacado"));
      t.ValorDespesaCobranca = LerValor(LerCampo(l, r, "despesa"));
      t.MotivoRejeicaoComando = LerCampo(l, r, "motivo");
      lido = true;
      // Moves to the next record at once, so the test for U below looks at the one right after
      // this T.
      ++i;
    }
    if (segmento(i, 'U')) {
      const LayoutFixo& l = kLayoutSegmentoU;
      const std::string& r = retorno[i];
      t.ValorMoraJuros = LerValor(LerCampo(l, r, "juros"));
      t.ValorDesconto = LerValor(LerCampo(l, r, "desconto"));
      t.ValorAbatimento = LerValor(LerCampo(l, r, "abatimento"));
      t.ValorIOF = LerValor(LerCampo(l, r, "iof"));
      t.ValorOutrasDespesas = LerValor(Aparar(LerCampo(l, r, "outrasDespesas")));
      t.ValorOutrosCreditos = LerValor(Aparar(LerCampo(l, r, "outrosCreditos")));
      t.DataCredito = LerDataDdMmAaaa(LerCampo(l, r, "dataCredito"));
      lido = true;
      ++i;
    }
    // `lido` also means that `i` has already moved on. Another kind of record takes the other
    // branch and is stepped over; without that step the loop would stay on it forever.
    if (lido) {
      cobranca.Titulos.Add(t);
    } else {
      ++i;
    }
  }
  return true;
}

}  // namespace

// The array is static because the span only refers to it and has to remain usable after the
// return. A new layout must be added here by hand to be seen by callers.
std::span<const LayoutFixo* const> LayoutsCnab240() {
  static const LayoutFixo* const kTodos[] = {&kLayoutHeaderArquivo,
                                             &kLayoutHeaderLote,
                                             &kLayoutSegmentoP,
                                             &kLayoutSegmentoQ,
                                             &kLayoutTrailerLote,
                                             &kLayoutTrailerArquivo,
                                             &kLayoutRetornoHeaderArquivo,
                                             &kLayoutRetornoHeaderLote,
                                             &kLayoutSegmentoT,
                                             &kLayoutSegmentoU};
  return kTodos;
}

// The layout is the caller's choice when writing. A value other than the two handled gives false
// and leaves `remessa` as it was, unlike bad data, which throws. `banco` is needed by the CNAB 400
// writer alone, since the 240 one works with its own constants.
bool GerarRemessa104(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                     std::vector<std::string>& remessa) {
  switch (cobranca.LayoutArquivo) {
    case laCNAB240:
      return GerarRemessaCnab240(cobranca, remessa);
    case laCNAB400:
      return GerarRemessaCnab400Caixa(banco, cobranca, remessa);
    default:
      return false;
  }
}

bool LerRetorno104(const TbkBancoRegras& banco, TbkCobranca& cobranca,
                   const std::vector<std::string>& retorno) {
  // When reading, the length of the first record decides the layout and overwrites what the caller
  // had in LayoutArquivo. With a length other than 240 or 400 it is left as laOutro before the
  // exception, so the caller can still see that the format was not recognised.
  cobranca.Titulos.Clear();
  ExigirRetorno(retorno);
  const size_t tamanho = retorno[0].size();
  if (tamanho == 240) {
    cobranca.LayoutArquivo = laCNAB240;
    return LerRetornoCnab240(cobranca, retorno);
  }
  if (tamanho == 400) {
    cobranca.LayoutArquivo = laCNAB400;
    return LerRetornoCnab400Caixa(banco, cobranca, retorno);
  }
  cobranca.LayoutArquivo = laOutro;
  throw Exception("Tamanho de registro inválido: " + std::to_string(tamanho));
}

}  // namespace kapro
