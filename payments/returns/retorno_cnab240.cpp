// The CNAB 240 payment return readers: the generic one (any bank, Banco do Brasil) and those
// of Bradesco, Real, Itau, Santander and HSBC, as tables of what each reads where.
#include <array>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/nao_converte.h"
#include "core/registro_fixo.h"
#include "payments/frame/digitos.h"
#include "payments/returns/retorno_comum.h"

namespace kapro {

namespace {

// Where a segment's columns are, and how its payee key is built.
struct ColunasSegmento {
  // 0 marks an unused slot of the reader's table.
  char segmento = 0;
  // A range left at {} is not in the line, and its row field becomes Null instead of empty text.
  Faixa chave, fornecedor, banco, agencia, digitoAgencia, conta, digitoConta;
  Faixa valorDocumento, valorPagamento, vencimento, pagamento;
  // Completa reads branch and account, Nula leaves them Null, and Concessionaria reads them only
  // when the line's bank equals bancoConcessionaria.
  enum class Conta { Completa, Nula, Concessionaria } contas = Conta::Completa;
  int bancoConcessionaria = 0;    // segment O: the bank whose branch and account are read
  std::string_view tributo = {};  // segment N: the tax code at 18-19 they are for; "" any
};

// Selects which return codes confirm a payment and how TipoRetorno and ControleProcessar of the
// form are set.
enum class Veredito { Generico, Real, Itau, Santander, Hsbc };
// How a key column without a D or T reference becomes a number. Digitos keeps its digits as text,
// Valor adds them up into a number, and Campo takes the field as it stands, so that any other
// character leaves the line without a number.
enum class Chave { Digitos, Valor, Campo };
// NoLaco lets the header into the line loop, which passes over it because its record type is
// neither 1 nor 3. Ignorado steps over it beforehand, and Hsbc also takes the return type from it.
enum class Cabecalho { NoLaco, Ignorado, Hsbc };

// One bank's variant of the layout. Processa holds the common control flow and takes from here
// whatever differs between banks.
struct LeitorCNAB240 {
  int banco;  // the bank the file's header must name; 0: any
  Cabecalho cabecalho;
  Veredito veredito;
  Chave chave;
  // J-52 complements skipped: 0 none, 1 column 15 blank and 18-19 "52", 2 18-19 "52".
  int j52;
  // Searched in order, first match wins, so an entry limited to one tax code must come before the
  // entry of the same segment that takes any code. Nine is what kItau fills: A, J, O and six for
  // segment N.
  std::array<ColunasSegmento, 9> segmentos;
};

using C = ColunasSegmento::Conta;

// The values follow the field order of ColunasSegmento: key, payee, bank, branch and its digit,
// account and its digit, document amount, paid amount, due date, payment date. Moving a field in
// the struct silently shifts every table here.
constexpr ColunasSegmento kA{'A',      {74, 93}, {44, 73},   {21, 23},   {24, 28},  {29, 29},
                             {30, 41}, {42, 42}, {163, 177}, {163, 177}, {94, 101}, {155, 162}};
constexpr ColunasSegmento kJ{'J', {183, 202}, {62, 91},   {18, 20}, {},         {},     {},
                             {},  {153, 167}, {153, 167}, {92, 99}, {145, 152}, C::Nula};
// Branch 38-41 and account 42-48 count only when 18-20 reads 356; for another bank both stay Null.
constexpr ColunasSegmento kO{
    'O',        {123, 142}, {62, 91}, {18, 20},   {38, 41},          {}, {42, 48}, {},
    {108, 122}, {108, 122}, {92, 99}, {100, 107}, C::Concessionaria, 356};
// The bank is the line's own code at 1-3, and 88-95 serves as both due date and payment date.
constexpr ColunasSegmento kN{'N', {18, 37},  {58, 87},  {1, 3},   {},       {},     {},
                             {},  {96, 110}, {96, 110}, {88, 95}, {88, 95}, C::Nula};

// Takes the segment by value, so kA and kJ themselves stay unchanged for the other readers.
constexpr ColunasSegmento Com(ColunasSegmento s, Faixa documento, Faixa pago, Faixa data) {
  s.valorDocumento = documento;
  s.valorPagamento = pago;
  s.pagamento = data;
  return s;
}

// Itau's segment N of one tax: its amounts and dates where the writer puts that tax's block.
constexpr ColunasSegmento Tributo(ColunasSegmento s, std::string_view tributo, Faixa documento,
                                  Faixa pago, Faixa vencimento, Faixa data) {
  s = Com(s, documento, pago, data);
  s.vencimento = vencimento;
  s.tributo = tributo;
  return s;
}

// Takes the bank from the code that opens the line, not from the payee's columns.
constexpr ColunasSegmento BancoDoArquivo(ColunasSegmento s) {
  s.banco = {1, 3};
  return s;
}

// Bank 0 accepts a file of any bank; ProcessarRetornoCNAB240DoBanco narrows a copy of this table
// to one.
constexpr LeitorCNAB240 kGenerico{0, Cabecalho::NoLaco,   Veredito::Generico, Chave::Digitos,
                                  1, {kA, kJ, kO, kN, {}}};
// Same columns as kGenerico. Only the bank, the numeric key and the J-52 rule differ: here "52" at
// 18-19 is enough, whatever column 15 holds.
constexpr LeitorCNAB240 kBradesco{237, Cabecalho::NoLaco,   Veredito::Generico, Chave::Valor,
                                  2,   {kA, kJ, kO, kN, {}}};
// In segment A both amounts come from 120-134, and the payment date from 94-101, the same columns
// as the due date.
constexpr LeitorCNAB240 kReal{356,
                              Cabecalho::Ignorado,
                              Veredito::Real,
                              Chave::Campo,
                              0,
                              {Com(kA, {120, 134}, {120, 134}, {94, 101}), kJ, kO, kN, {}}};
// Itau's segment N where its writer puts each tax's block (14-digit amounts), chosen by the tax
// code at 18-19: DARF, DARF Simples, GARE, IPVA and DPVAT; the GPS block for any other code.
constexpr ColunasSegmento kNItau{'N', {196, 215}, {166, 195}, {1, 3},     {},         {},     {},
                                 {},  {44, 57},   {86, 99},   {100, 107}, {100, 107}, C::Nula};
// The five tax entries stand before the plain kNItau, which would otherwise match first and read,
// for a "02" line, the paid amount from 86-99 instead of 106-119.
constexpr LeitorCNAB240 kItau{
    341,
    Cabecalho::Ignorado,
    Veredito::Itau,
    Chave::Campo,
    0,
    {Com(kA, {120, 134}, {163, 177}, {155, 162}), Com(kJ, {100, 114}, {153, 167}, {145, 152}),
     ColunasSegmento{'O',
                     {175, 194},
                     {66, 95},
                     {18, 20},
                     {38, 41},
                     {},
                     {42, 48},
                     {},
                     {122, 136},
                     {122, 136},
                     {96, 103},
                     {137, 144},
                     C::Concessionaria,
                     341},
     Tributo(kNItau, "02", {64, 77}, {106, 119}, {120, 127}, {128, 135}),
     Tributo(kNItau, "03", {64, 77}, {106, 119}, {120, 127}, {128, 135}),
     Tributo(kNItau, "05", {83, 96}, {125, 138}, {139, 146}, {147, 154}),
     Tributo(kNItau, "07", {67, 80}, {95, 108}, {109, 116}, {117, 124}),
     Tributo(kNItau, "08", {67, 80}, {95, 108}, {109, 116}, {117, 124}), kNItau}};
// The only table with segment I. Segment O never carries an account here, so its bank is the
// line's own code.
constexpr LeitorCNAB240 kSantander{33,
                                   Cabecalho::Ignorado,
                                   Veredito::Santander,
                                   Chave::Digitos,
                                   1,
                                   {Com(kA, {120, 134}, {163, 177}, {155, 162}),
                                    BancoDoArquivo(Com(kJ, {100, 114}, {153, 167}, {145, 152})),
                                    ColunasSegmento{'O',
                                                    {123, 142},
                                                    {62, 91},
                                                    {1, 3},
                                                    {},
                                                    {},
                                                    {},
                                                    {},
                                                    {108, 122},
                                                    {108, 122},
                                                    {92, 99},
                                                    {100, 107},
                                                    C::Nula},
                                    kN,
                                    ColunasSegmento{'I',
                                                    {136, 155},
                                                    {33, 72},
                                                    {1, 3},
                                                    {},
                                                    {},
                                                    {},
                                                    {},
                                                    {113, 127},
                                                    {113, 127},
                                                    {128, 135},
                                                    {128, 135},
                                                    C::Nula}}};
// Reads segments A and J only; N and O lines are passed over. The key of segment A is 16 positions
// wide, not 20, and its due date doubles as payment date.
constexpr LeitorCNAB240 kHsbc{399,
                              Cabecalho::Hsbc,
                              Veredito::Hsbc,
                              Chave::Campo,
                              0,
                              {ColunasSegmento{'A',
                                               {74, 89},
                                               {44, 73},
                                               {21, 23},
                                               {24, 28},
                                               {},
                                               {30, 41},
                                               {42, 42},
                                               {122, 134},
                                               {122, 134},
                                               {94, 101},
                                               {94, 101}},
                               Com(kJ, {155, 167}, {155, 167}, {145, 152}),
                               {},
                               {},
                               {}}};

bool AlgumCodigo(const std::array<std::string, 5>& codigos, std::string_view codigo) {
  for (const std::string& c : codigos) {
    if (c == codigo) return true;
  }
  return false;
}

// Refuses a file that is not a CNAB 240 file of the reader's bank, or is cut short.
void VerificaArquivo(std::vector<std::string>& linhas, int banco) {
  // Must come first: it pads each line to 240, which keeps the fixed indexes below and in
  // Processa, such as header[7] and l[142], inside the string.
  VerificaLargura(linhas, 240, "CNAB 240");
  const std::string& header = linhas.front();
  // Index 7 is position 8, the record type: 0 file header, 1 batch header, 3 detail, 9 file
  // trailer.
  if (header[7] != '0') throw Exception("Arquivo de retorno sem o registro Header do arquivo!");
  int64_t codigo = 0;
  // Even with banco 0 the first three positions must be a number.
  if (!TryStrToInt(header.substr(0, 3), codigo) || (banco != 0 && codigo != banco))
    throw Exception("Arquivo de retorno do banco " + header.substr(0, 3) +
                    ": este leitor lê os retornos do banco " + Format("%.3d", {banco}) + "!");
  if (linhas.back()[7] != '9')
    throw Exception("Arquivo de retorno incompleto: falta o registro Trailler do arquivo!");
}

void Processa(db::Connection& base, ProcessarRetornoForm& form, const LeitorCNAB240& leitor) {
  // Cleared before anything can raise, so a refused file does not leave the rows of an earlier
  // one.
  form.DadosRetorno.clear();
  std::vector<std::string> linhas = LinhasRetorno(form.EditArquivo);
  VerificaArquivo(linhas, leitor.banco);
  // A remittance (its header's code 1) read as a return would give its payments verdicts.
  if (linhas.front()[142] == '1') RecusaRemessa(form);
  ItensPagamento itens(base);
  // All lines but the header and the trailer. VerificaArquivo wants a 0 record first and a 9
  // record last, which takes at least two lines, so this is never negative; a file of 10 lines
  // allows 8 candidates.
  const int64_t limite = static_cast<int64_t>(linhas.size()) - 2;
  size_t i = 0;
  if (leitor.cabecalho != Cabecalho::NoLaco) {
    const std::string& header = linhas[i++];
    if (leitor.cabecalho == Cabecalho::Hsbc) {
      // Position 181 of the header. The value decides later which code confirms a line, so it has
      // to be read before the loop.
      form.TipoRetorno = static_cast<int32_t>(StrToInt(header.substr(180, 1)));
      form.LabelTipoRetorno =
          form.TipoRetorno == 1 ? "Consistência de Arquivo" : "Confirmação de Pagamentos";
    }
  }
  if (leitor.veredito == Veredito::Generico || leitor.veredito == Veredito::Real) {
    form.TipoRetorno = 0;
    form.LabelTipoRetorno = "Confirmação de Pagamentos";
  } else if (leitor.veredito == Veredito::Itau || leitor.veredito == Veredito::Santander) {
    // Starting value only: a "00" in the lines turns it to 0.
    form.TipoRetorno = 1;
  }
  bool confirmou = false, rejeitou = false;
  std::string formaPagamento, tipoServico;
  bool loteTransferencia = false, depoisDeLote = false;
  int64_t candidatos = 0;
  for (; i < linhas.size() && candidatos < limite; ++i) {
    const std::string& l = linhas[i];
    // The batch header's service type and payment form hold for the detail lines below it, until
    // the next batch header replaces them.
    if (l[7] == '1') {
      formaPagamento = std::string(Trecho(l, 12, 13));
      tipoServico = std::string(Trecho(l, 10, 11));
      loteTransferencia = tipoServico == "50";
      depoisDeLote = true;
      continue;
    }
    // Only detail records are payments; headers and trailers end here.
    if (l[7] != '3') continue;
    const char segmento = l[13];
    const ColunasSegmento* colunas = nullptr;
    for (const ColunasSegmento& s : leitor.segmentos) {
      // The test against 0 keeps a NUL byte in the segment column from matching an unused slot.
      if (s.segmento == segmento && segmento != 0 &&
          (s.tributo.empty() || l.substr(17, 2) == s.tributo)) {
        colunas = &s;
        break;
      }
    }
    if (!colunas) continue;
    // A J-52 record complements the J line of a payment. Read as a J line it would be taken for a
    // second payment, with key and amounts cut from unrelated columns.
    const bool complemento52 = l.substr(17, 2) == "52";
    if (segmento == 'J' &&
        ((leitor.j52 == 1 && l[14] == ' ' && complemento52) || (leitor.j52 == 2 && complemento52)))
      continue;
    // Counted before the lookup, so the ID of a row is its place among the candidate lines, and
    // lines without an item leave gaps in the numbering.
    ++candidatos;
    std::array<std::string, 5> codigos;
    // Five two-character return codes fill 231-240: k = 0 reads 231-232 and k = 4 reads 239-240.
    for (size_t k = 0; k < 5; ++k) codigos[k] = std::string(Trecho(l, 231 + 2 * k, 232 + 2 * k));
    // Runs before the item is looked up, so a "00" counts for confirmou even when the line gives
    // no row.
    if (leitor.veredito == Veredito::Itau) {
      const bool pagamento = AlgumCodigo(codigos, "00");
      form.TipoRetorno = pagamento ? 0 : 1;
      form.LabelTipoRetorno =
          pagamento ? "Confirmação de Pagamentos" : "Confirmação de Agendamento";
      confirmou = confirmou || pagamento;
    } else if (leitor.veredito == Veredito::Santander && AlgumCodigo(codigos, "00")) {
      form.TipoRetorno = 0;
      form.LabelTipoRetorno = "Confirmação de Pagamentos";
      confirmou = true;
    }

    // The payment: the reference the writer put in the line, else the reader's own key.
    const std::string_view campo = Trecho(l, colunas->chave.p, colunas->chave.q);
    std::optional<ItemRetorno> item;
    bool transferencia = leitor.veredito == Veredito::Hsbc && loteTransferencia;
    Variant numeroPagamento;
    const std::optional<Referencia> referencia = LeReferencia(campo);
    // In an HSBC batch of service type 50 every line is a transfer. Its key is read from 74-89
    // whatever the segment, and may be "T51" or a bare 51.
    if (transferencia) {
      const std::string_view id = Trecho(l, 74, 89);
      const std::optional<Referencia> r = LeReferencia(id);
      const std::optional<double> numero = r ? r->Numero : NumeroCampo(id);
      if (numero) item = itens.Transferencia(*numero);
      numeroPagamento = std::string(id);
    } else if (referencia) {
      transferencia = referencia->Tipo == 'T';
      // The letter chooses the table, because a transfer and a title's item may carry the same
      // number.
      item =
          transferencia ? itens.Transferencia(referencia->Numero) : itens.Item(referencia->Numero);
      // For "D1234" the row shows the number 1234 with Valor, the text "1234" with Digitos and
      // "D1234" with Campo.
      numeroPagamento = leitor.chave == Chave::Valor     ? Variant(referencia->Numero)
                        : leitor.chave == Chave::Digitos ? Variant(SoNumeros(campo))
                                                         : Variant(std::string(campo));
    } else {
      std::optional<double> numero;
      if (leitor.chave == Chave::Valor) {
        // Always gives a number: a field without digits becomes 0 and is looked up as such.
        numero = SomenteDigitosValor(campo);
        numeroPagamento = *numero;
      } else {
        const std::string chave =
            leitor.chave == Chave::Digitos ? SoNumeros(campo) : std::string(campo);
        numero = NumeroCampo(chave);
        numeroPagamento = chave;
      }
      // A number without its kind letter: in a credit line, the transfer of that number when
      // the line credits the transfer's account (nothing once it is confirmed); otherwise the
      // title's item.
      const auto trecho = [&](Faixa f) { return Trecho(l, f.p, f.q); };
      // CreditaTransferencia also sees confirmed transfers, while Transferencia does not. A
      // transfer returned a second time therefore finds nothing, instead of falling through to a
      // title's item of the same number.
      transferencia = numero && segmento == 'A' &&
                      itens.CreditaTransferencia(*numero, trecho(colunas->banco),
                                                 trecho(colunas->agencia), trecho(colunas->conta));
      if (transferencia)
        item = itens.Transferencia(*numero);
      else if (numero)
        item = itens.Item(*numero);
    }
    // Either the number is unknown or an earlier return confirmed it; both leave the line out of
    // the results.
    if (!item) continue;

    LinhaRetorno r;
    r.ID = static_cast<double>(candidatos);
    const auto texto = [&](Faixa f) {
      return f.p == 0 ? Variant::Null() : Variant(TextoRetorno(l, f.p, f.q));
    };
    r.FORNECEDOR = texto(colunas->fornecedor);
    r.BANCO = texto(colunas->banco);
    // A blank bank reads as -1 and so never matches bancoConcessionaria.
    const bool contas = colunas->contas == C::Completa ||
                        (colunas->contas == C::Concessionaria &&
                         StrToIntDef(TextoNulo(r.BANCO), -1) == colunas->bancoConcessionaria);
    if (contas) {
      r.AGENCIA = texto(colunas->agencia);
      r.DIGITO_AGENCIA = texto(colunas->digitoAgencia);
      r.CONTA_CORRENTE = texto(colunas->conta);
      r.DIGITO_CONTA_CORRENTE = texto(colunas->digitoConta);
    }
    // Segment N takes the full form even without an account: bank 237 gives "237/-/-". Other lines
    // without an account give bank and payee.
    r.CAMPO_TOTAL = contas || segmento == 'N' ? FormaCompleta(r)
                                              : TextoNulo(r.BANCO) + "/" + TextoNulo(r.FORNECEDOR);
    r.NUMERO_PAGAMENTO = numeroPagamento;
    r.TIPO = transferencia ? "T" : "D";
    r.TIPO_DOCUMENTO = leitor.veredito == Veredito::Hsbc ? tipoServico : "00";
    // Null when no batch header came before the line.
    r.FORMA_PAGAMENTO = depoisDeLote ? Variant(formaPagamento) : Variant::Null();
    r.IR1 = codigos[0];
    if (leitor.veredito != Veredito::Hsbc) {
      r.IR2 = codigos[1];
      r.IR3 = codigos[2];
      r.IR4 = codigos[3];
      r.IR5 = codigos[4];
    }
    // An amount that is not all digits raises and ends the whole read, not just this line.
    r.VALOR_DOCUMENTO = ValorRetorno(l, colunas->valorDocumento.p, colunas->valorDocumento.q);
    r.VALOR_PAGAMENTO = ValorRetorno(l, colunas->valorPagamento.p, colunas->valorPagamento.q);
    r.NUMERO_TITULO = Variant(item->Titulo).AsString();
    r.ID_TITULO_PAGAR_MODALIDADE = item->Modalidade;
    r.DATA_VENCIMENTO = DataDMA(Trecho(l, colunas->vencimento.p, colunas->vencimento.q));
    r.CODIGO_BANCO = static_cast<double>(LerDigitos(l.substr(0, 3)));

    const std::string_view data = Trecho(l, colunas->pagamento.p, colunas->pagamento.q);
    // Without a payment date the row is still listed, but gets neither verdict nor date here. A
    // blank date counts as none only for Generico.
    const bool semData =
        data == "00000000" || (leitor.veredito == Veredito::Generico && data.empty());
    if (!semData) {
      bool ok = false;
      switch (leitor.veredito) {
        case Veredito::Generico:
          // Only the first code counts here: "00" is paid and "BD" scheduled, which AGENDAMENTO
          // records.
          ok = codigos[0] == "00" || codigos[0] == "BD";
          r.AGENDAMENTO = codigos[0] == "BD" ? 1.0 : 0.0;
          break;
        case Veredito::Real:
          ok = codigos[0] == "00" || codigos[0] == "BD";
          break;
        case Veredito::Itau:
          // Unlike Generico and Real, the code may stand in any of the five positions.
          ok = AlgumCodigo(codigos, "00") || AlgumCodigo(codigos, "BD");
          rejeitou = rejeitou || !ok;
          break;
        case Veredito::Santander:
          ok = AlgumCodigo(codigos, "00");
          break;
        case Veredito::Hsbc:
          // The header's type sets the expected code: with type 1 a "BD" is right and "00" is a
          // rejection, with another type the reverse.
          ok = codigos[0] == (form.TipoRetorno == 1 ? "BD" : "00");
          rejeitou = rejeitou || (!ok && form.TipoRetorno == 1);
          break;
      }
      r.SITUACAO = ok ? "OK" : "REJEITADO";
      if (ok) {
        r.DATA_PAGAMENTO = DataDMA(data);
        // Only an accepted line has its date checked. "31022024" is no date and raises, since a
        // payment must not be confirmed without one; a rejected line may hold anything there.
        if (r.DATA_PAGAMENTO.IsNull()) throw NaoEData(std::string(data));
      }
    }
    form.DadosRetorno.push_back(std::move(r));
  }
  // Decides for the file as a whole whether there is something to process.
  switch (leitor.veredito) {
    case Veredito::Generico:
    case Veredito::Real:
      form.ControleProcessar = true;
      break;
    case Veredito::Itau:
      // Replaces the type left by the last line: one "00" anywhere makes the file a payment
      // confirmation. A file with scheduled lines only has nothing to process.
      form.TipoRetorno = confirmou ? 0 : 1;
      form.ControleProcessar = confirmou || rejeitou;
      break;
    case Veredito::Santander:
      form.TipoRetorno = confirmou ? 0 : 1;
      // Rejections alone do not enable processing; at least one "00" is needed.
      form.ControleProcessar = confirmou;
      break;
    case Veredito::Hsbc:
      // A consistency file (type 1) matters only if a line was rejected; any other type is always
      // processed.
      form.ControleProcessar = form.TipoRetorno != 1 || rejeitou;
      break;
  }
}

}  // namespace

void ProcessarRetornoCNAB240(db::Connection& base, ProcessarRetornoForm& form) {
  Processa(base, form, kGenerico);
}

void ProcessarRetornoCNAB240DoBanco(db::Connection& base, ProcessarRetornoForm& form, int banco) {
  // A copy, because the shared table is constant. With banco 1 the header must open with "001".
  LeitorCNAB240 leitor = kGenerico;
  leitor.banco = banco;
  Processa(base, form, leitor);
}

void ProcessarRetornoBrasil(db::Connection& base, ProcessarRetornoForm& form) {
  ProcessarRetornoCNAB240DoBanco(base, form, 1);
}

void ProcessarRetornoBradescoCNAB240(db::Connection& base, ProcessarRetornoForm& form) {
  Processa(base, form, kBradesco);
}

void ProcessarRetornoREAL(db::Connection& base, ProcessarRetornoForm& form) {
  Processa(base, form, kReal);
}

void ProcessarRetornoItau(db::Connection& base, ProcessarRetornoForm& form) {
  Processa(base, form, kItau);
}

void ProcessarRetornoSantander(db::Connection& base, ProcessarRetornoForm& form) {
  Processa(base, form, kSantander);
}

void ProcessarRetornoHSBC(db::Connection& base, ProcessarRetornoForm& form) {
  Processa(base, form, kHsbc);
}

}  // namespace kapro
