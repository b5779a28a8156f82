// The payment return readers of the banks' own layouts: Bradesco Pagfor, Unibanco and Safra.
#include <array>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/nao_converte.h"
#include "payments/frame/digitos.h"
#include "payments/returns/retorno_comum.h"

namespace kapro {

namespace {

// A payment item by the number in a field: the writers' reference ("D1234", "T51") or the
// bare number. Unmatched when the field is neither.
std::optional<ItemRetorno> BuscaItem(ItensPagamento& itens, std::string_view campo) {
  // A lettered reference is tried first and its type picks the lookup: "T51" is looked up as
  // transfer 51, "D1234" as item 1234. A type other than T goes to the items.
  if (const auto r = LeReferencia(campo))
    return r->Tipo == 'T' ? itens.Transferencia(r->Numero) : itens.Item(r->Numero);
  const std::optional<double> numero = NumeroCampo(campo);
  if (!numero) return std::nullopt;
  return itens.Item(*numero);
}

// For callers that have already found the T marker in a column of its own: the field holds just
// the number, and a field that is no number matches nothing.
std::optional<ItemRetorno> BuscaTransferencia(ItensPagamento& itens, std::string_view campo) {
  const std::optional<double> numero = NumeroCampo(campo);
  if (!numero) return std::nullopt;
  return itens.Transferencia(*numero);
}

void Codigos(LinhaRetorno& r, const std::array<std::string, 5>& c) {
  r.IR1 = c[0];
  r.IR2 = c[1];
  r.IR3 = c[2];
  r.IR4 = c[3];
  r.IR5 = c[4];
}

bool Algum(const std::array<std::string, 5>& codigos,
           std::initializer_list<std::string_view> lista) {
  for (const std::string& c : codigos) {
    for (std::string_view l : lista) {
      if (c == l) return true;
    }
  }
  return false;
}

// Turns a date that did not convert into an exception carrying the raw field. The readers call it
// for rows they mark OK, so a bad payment date ends the reading instead of leaving an OK row
// without a date.
Variant DataPagamento(const Variant& data, std::string_view campo) {
  if (data.IsNull()) throw NaoEData(std::string(campo));
  return data;
}

}  // namespace

void ProcessarRetornoBradesco(db::Connection& base, ProcessarRetornoForm& form) {
  // Emptied before the file is read, so that a refusal below leaves no rows of an earlier reading.
  form.DadosRetorno.clear();
  std::vector<std::string> linhas = LinhasRetorno(form.EditArquivo);
  // The fixed indexes below presuppose lines of 500 columns. They count from 0, while Trecho and
  // TextoRetorno take columns from 1 with both ends included: l[119] is column 120.
  VerificaLargura(linhas, 500, "Pagfor");
  const std::string& header = linhas.front();
  if (header[105] == '0') RecusaRemessa(form);
  form.TipoRetorno = static_cast<int32_t>(StrToInt(header.substr(67, 1)));
  form.LabelTipoRetorno =
      form.TipoRetorno == 1 ? "Confirmação de Agendamento" : "Confirmação de Pagamentos";
  ItensPagamento itens(base);
  bool rejeitou = false;
  // Leaves out the header and the last line: of 10 lines, indexes 1 to 8 are read. The count is
  // signed so that a file of one line gives -1 and no turn of the loop, where size_t would wrap.
  const int64_t limite = static_cast<int64_t>(linhas.size()) - 2;
  for (int64_t lidas = 0; lidas < limite && static_cast<size_t>(lidas) + 1 < linhas.size();) {
    // The counter advances here and not in the loop header, so a line skipped by continue still
    // counts and ID stays the line's index in the file.
    const std::string& l = linhas[static_cast<size_t>(++lidas)];
    const char marca = l[119];
    const bool marcada = marca == 'D' || marca == 'T';
    const std::string numero(marcada ? Trecho(l, 121, 135) : Trecho(l, 120, 135));
    const std::string forma(Trecho(l, 264, 265));
    std::optional<ItemRetorno> item;
    if (marca == 'T') {
      item = BuscaTransferencia(itens, numero);
    } else if (forma == "30") {
      item = itens.Rastreamento(numero);
    } else {
      if (const auto n = NumeroCampo(numero)) item = itens.Item(*n);
    }
    if (!item) continue;
    LinhaRetorno r;
    r.ID = static_cast<double>(lidas);
    r.CGC = TextoRetorno(l, 3, 17);
    r.FORNECEDOR = TextoRetorno(l, 18, 47);
    r.BANCO = TextoRetorno(l, 96, 98);
    r.AGENCIA = TextoRetorno(l, 99, 103);
    r.DIGITO_AGENCIA = TextoRetorno(l, 104, 104);
    r.CONTA_CORRENTE = TextoRetorno(l, 105, 117);
    r.DIGITO_CONTA_CORRENTE = TextoRetorno(l, 118, 119);
    r.CAMPO_TOTAL = FormaCompleta(r);
    if (forma == "30") {
      // In form 30 the file's number is not used as the payment number; the host is asked for it
      // by modality, and without a callback or an answer the row gets "0".
      const std::optional<double> sequencial =
          form.ConsultaItemPagamento ? form.ConsultaItemPagamento(item->Modalidade) : std::nullopt;
      r.NUMERO_PAGAMENTO = sequencial ? Variant(*sequencial).AsString() : "0";
    } else {
      r.NUMERO_PAGAMENTO = numero;
    }
    r.TIPO = marcada ? std::string(1, marca) : "X";
    r.VALOR_DOCUMENTO = ValorRetorno(l, 195, 204);
    r.VALOR_PAGAMENTO = ValorRetorno(l, 205, 219);
    r.TIPO_DOCUMENTO = TextoRetorno(l, 250, 251);
    r.FORMA_PAGAMENTO = forma;
    std::array<std::string, 5> codigos;
    // Five two-character codes side by side, from columns 279-280 (k = 0) to 287-288 (k = 4).
    for (size_t k = 0; k < 5; ++k) codigos[k] = std::string(Trecho(l, 279 + 2 * k, 280 + 2 * k));
    Codigos(r, codigos);
    r.NUMERO_TITULO = TextoRetorno(l, 416, 450);
    r.ID_TITULO_PAGAR_MODALIDADE = item->Modalidade;
    r.DATA_VENCIMENTO = DataAMD(Trecho(l, 166, 173));
    const std::string_view data = Trecho(l, 266, 273);
    // A zero date leaves SITUACAO and DATA_PAGAMENTO Null, but the row is still added to the form.
    if (data != "00000000") {
      const bool hf = Algum(codigos, {"HF"});
      // The condition groups as (TipoRetorno != 1 || hf). A payment confirmation is OK with BW or
      // HF; a scheduling confirmation is OK with BD or HA, and with HF too, since hf moves it to
      // the first list.
      const bool ok =
          form.TipoRetorno != 1 || hf ? Algum(codigos, {"BW", "HF"}) : Algum(codigos, {"BD", "HA"});
      rejeitou = rejeitou || (!ok && form.TipoRetorno == 1 && !hf);
      r.SITUACAO = ok ? "OK" : "REJEITADO";
      if (ok) r.DATA_PAGAMENTO = DataPagamento(DataAMD(data), data);
    }
    form.DadosRetorno.push_back(std::move(r));
  }
  // A scheduling confirmation enables processing only when a dated line was rejected; other
  // returns enable it whatever the rows say.
  form.ControleProcessar = form.TipoRetorno != 1 || rejeitou;
}

namespace {

// What a Unibanco line kind reads where.
struct LinhaUnibanco {
  // A range left as {} has p equal to 0, which the reader takes as a field this kind of line does
  // not have, and the column stays Null.
  Faixa chave, fornecedor, banco, agencia, digitoAgencia, conta, digitoConta, valorDocumento,
      valorPagamento, vencimento, pagamento;
  std::array<Faixa, 5> codigos;
  std::string_view situacoes;  // status codes that make the line applicable
};

constexpr std::array<Faixa, 5> kCodigos2{
    {{384, 385}, {386, 387}, {388, 389}, {400, 401}, {402, 403}}};
constexpr LinhaUnibanco kTipo1{{273, 282}, {165, 194}, {215, 217}, {195, 198}, {},
                               {199, 204}, {205, 205}, {405, 417}, {488, 500}, {399, 404},
                               {378, 383}, {},         "17,22"};
constexpr LinhaUnibanco kTipo2{{79, 93},   {106, 135}, {44, 47}, {48, 51}, {324, 324},
                               {52, 61},   {325, 325}, {66, 78}, {66, 78}, {253, 258},
                               {351, 356}, kCodigos2,  "52"};
constexpr LinhaUnibanco kTipo2Sub9{
    {231, 245}, {106, 135}, {44, 47},
    {},         {},         {},
    {},         {66, 78},   {66, 78},
    {253, 258}, {100, 105}, {{{378, 379}, {380, 381}, {383, 384}, {385, 386}, {387, 388}}},
    "52"};
// The tax line has one date, used for both due date and payment, and no bank columns, for which
// the reader puts 409.
constexpr LinhaUnibanco kTipo2Sub6{{357, 367}, {13, 42},  {},       {2, 5},   {},
                                   {6, 11},    {12, 12},  {66, 78}, {66, 78}, {351, 356},
                                   {351, 356}, kCodigos2, "52"};

}  // namespace

void ProcessarRetornoUnibanco(db::Connection& base, ProcessarRetornoForm& form) {
  form.DadosRetorno.clear();
  std::vector<std::string> linhas = LinhasRetorno(form.EditArquivo);
  VerificaLargura(linhas, 500, "Unibanco");
  ItensPagamento itens(base);
  int64_t candidatos = 0;
  for (size_t i = 1; i < linhas.size(); ++i) {
    const std::string& l = linhas[i];
    if (l[0] != '1' && l[0] != '2') continue;
    // Counts every type 1 or 2 line, also those dropped below, so ID need not match the file line
    // or the row number: if the first such line has no item, the first row gets ID 2 at the
    // earliest.
    ++candidatos;
    const char subtipo = l[64];
    // The subtype in column 65 matters for type 2 alone. One that is not listed, such as '5',
    // gives null and the line is skipped. Later tests compare these pointers, so kind has to point
    // at the constants themselves and not at a copy.
    const LinhaUnibanco* kind =
        l[0] == '1'                                                           ? &kTipo1
        : std::string_view("0123478").find(subtipo) != std::string_view::npos ? &kTipo2
        : subtipo == '9'                                                      ? &kTipo2Sub9
        : subtipo == '6'                                                      ? &kTipo2Sub6
                                                                              : nullptr;
    if (!kind) continue;
    const std::optional<ItemRetorno> item =
        BuscaItem(itens, Trecho(l, kind->chave.p, kind->chave.q));
    if (!item) continue;
    const bool tributo = kind == &kTipo2Sub6;
    // The tax line's only date is year-month-day; a line whose date does not convert is left out.
    const auto data = [&](Faixa f) {
      const std::string_view campo = Trecho(l, f.p, f.q);
      return tributo ? DataAMD(campo) : DataDMA(campo);
    };
    const std::string_view campoPagamento = Trecho(l, kind->pagamento.p, kind->pagamento.q);
    // For the other kinds a payment date that does not convert ends the reading in DataPagamento
    // when the row would be OK; the tax line is dropped here before that.
    if (tributo && campoPagamento != "000000" && data(kind->pagamento).IsNull()) continue;
    const auto texto = [&](Faixa f) {
      return f.p == 0 ? Variant::Null() : Variant(TextoRetorno(l, f.p, f.q));
    };
    LinhaRetorno r;
    r.ID = static_cast<double>(candidatos);
    r.NUMERO_PAGAMENTO = TextoRetorno(l, kind->chave.p, kind->chave.q);
    r.FORNECEDOR = texto(kind->fornecedor);
    r.BANCO = tributo ? Variant("409") : texto(kind->banco);
    r.AGENCIA = texto(kind->agencia);
    r.DIGITO_AGENCIA = texto(kind->digitoAgencia);
    r.CONTA_CORRENTE = texto(kind->conta);
    r.DIGITO_CONTA_CORRENTE = texto(kind->digitoConta);
    if (kind == &kTipo1) {
      r.CAMPO_TOTAL = TextoNulo(r.BANCO) + "/" + TextoNulo(r.AGENCIA) + "/" +
                      TextoNulo(r.CONTA_CORRENTE) + "-" + TextoNulo(r.DIGITO_CONTA_CORRENTE) + "/" +
                      TextoNulo(r.FORNECEDOR);
    } else if (kind == &kTipo2) {
      r.CAMPO_TOTAL = FormaCompleta(r);
    } else if (kind == &kTipo2Sub9) {
      r.CAMPO_TOTAL = TextoNulo(r.BANCO) + "/" + TextoNulo(r.FORNECEDOR);
    } else if (l[333] == '1' || l[333] == '2') {
      r.CAMPO_TOTAL =
          TextoNulo(r.BANCO) + (l[333] == '1' ? "/DARF/" : "/GPS/") + TextoNulo(r.FORNECEDOR);
    }
    r.VALOR_DOCUMENTO = ValorRetorno(l, kind->valorDocumento.p, kind->valorDocumento.q);
    r.VALOR_PAGAMENTO = ValorRetorno(l, kind->valorPagamento.p, kind->valorPagamento.q);
    const std::string situacao(Trecho(l, 376, 377));
    // The status list is searched as text, so the length test is needed: an empty or one-character
    // status would otherwise be found in "17,22".
    const bool processar =
        situacao.size() == 2 && kind->situacoes.find(situacao) != std::string_view::npos;
    r.PROCESSAR = processar ? 1 : 0;
    if (kind != &kTipo1) {
      std::array<std::string, 5> codigos;
      for (size_t k = 0; k < 5; ++k)
        codigos[k] = std::string(Trecho(l, kind->codigos[k].p, kind->codigos[k].q));
      Codigos(r, codigos);
    }
    r.TIPO = "D";
    r.TIPO_DOCUMENTO = "00";
    r.NUMERO_TITULO = Variant(item->Titulo).AsString();
    r.ID_TITULO_PAGAR_MODALIDADE = item->Modalidade;
    r.DATA_VENCIMENTO = data(kind->vencimento);
    r.CODIGO_BANCO = 409.0;
    if (campoPagamento != "000000") {
      // A first code outranks the status: the row is REJEITADO even if the status is on the kind's
      // list. With neither a code nor a listed status SITUACAO stays Null.
      if (!TextoNulo(r.IR1).empty()) {
        r.SITUACAO = "REJEITADO";
      } else if (processar) {
        r.SITUACAO = "OK";
        r.DATA_PAGAMENTO = DataPagamento(data(kind->pagamento), campoPagamento);
      }
    }
    form.DadosRetorno.push_back(std::move(r));
  }
  form.ControleProcessar = true;
}

void ProcessarRetornoSafra(db::Connection& base, ProcessarRetornoForm& form) {
  form.DadosRetorno.clear();
  std::vector<std::string> linhas = LinhasRetorno(form.EditArquivo);
  VerificaLargura(linhas, 400, "Safra");
  if (linhas.front()[1] == '1') RecusaRemessa(form);
  ItensPagamento itens(base);
  const int64_t limite = static_cast<int64_t>(linhas.size()) - 2;
  for (int64_t lidas = 0; lidas < limite && static_cast<size_t>(lidas) + 1 < linhas.size();) {
    const std::string& l = linhas[static_cast<size_t>(++lidas)];
    const char tipo = l[107];
    const std::string ocorrencia(Trecho(l, 109, 110));
    const char marca = l[37];
    const double proprio = NumeroCampo(Trecho(l, 39, 62)).value_or(0);
    std::optional<ItemRetorno> item;
    // A line with the T marker has its number in other columns, 121 to 135. Without it the line
    // needs a number above 0, and type A lines and type K lines with occurrence 11 are left out.
    if (marca == 'T') {
      item = BuscaTransferencia(itens, Trecho(l, 121, 135));
    } else if (proprio > 0 && tipo != 'A' && !(tipo == 'K' && ocorrencia == "11")) {
      item = itens.Item(proprio);
    }
    if (!item) continue;
    const auto valor = [&](size_t p, size_t q) {
      // The field counts hundredths: "0000000012345" gives 123.45, and text that is no number
      // gives 0.
      return NumeroCampo(Trecho(l, p, q)).value_or(0) / 100;
    };
    LinhaRetorno r;
    r.ID = static_cast<double>(lidas);
    r.CGC = TextoRetorno(l, 63, 76);
    r.FORNECEDOR = TextoRetorno(l, 296, 325);
    // Stays at p = 0 for line types that bring no payment date; SITUACAO is then left Null below.
    Faixa pagamento;
    if (tipo == 'C' || tipo == 'L') {
      const bool c = tipo == 'C';
      r.BANCO = c ? TextoRetorno(l, 127, 129) : TextoRetorno(l, 247, 249);
      r.AGENCIA = c ? TextoRetorno(l, 346, 352) : TextoRetorno(l, 250, 256);
      r.CONTA_CORRENTE = c ? TextoRetorno(l, 353, 362) : TextoRetorno(l, 260, 269);
      r.CAMPO_TOTAL =
          TextoNulo(r.BANCO) + "/" + TextoNulo(r.AGENCIA) + "/" + TextoNulo(r.CONTA_CORRENTE);
      r.VALOR_DOCUMENTO = valor(153, 165);
      r.VALOR_PAGAMENTO = c ? valor(153, 165) : valor(218, 230);
      if (!c) pagamento = {385, 390};
    } else if (tipo == 'K') {
      r.CAMPO_TOTAL = "/" + TextoNulo(r.FORNECEDOR);
      r.VALOR_DOCUMENTO = r.VALOR_PAGAMENTO = valor(358, 370);
      pagamento = {371, 376};
    } else {
      r.VALOR_DOCUMENTO = r.VALOR_PAGAMENTO = 0.0;
    }
    r.NUMERO_PAGAMENTO = Variant(proprio).AsString();
    r.TIPO = item->Modalidade > 0 ? std::string(1, marca) : "X";
    r.TIPO_DOCUMENTO = "00";
    r.FORMA_PAGAMENTO = "00";
    // "00" is the code that the status test below reads as OK; a listed occurrence takes the first
    // place and three-character codes follow it.
    std::array<std::string, 5> codigos{"00", "00", "00", "00", "00"};
    if (ocorrencia.size() == 2 &&
        std::string_view("11,12,13,14,15,16,19,20,21").find(ocorrencia) != std::string_view::npos) {
      codigos[0] = ocorrencia;
      codigos[1] = std::string(Trecho(l, 166, 168));
      const std::string resto(Trecho(l, 169, 273));
      if (!resto.empty()) codigos[2] = std::string(Trecho(resto, 1, 3));
      if (resto.size() >= 6) codigos[3] = std::string(Trecho(resto, 4, 6));
      if (resto.size() >= 9) codigos[4] = std::string(Trecho(resto, 7, 9));
    }
    Codigos(r, codigos);
    r.NUMERO_TITULO = TextoRetorno(l, 80, 89);
    r.ID_TITULO_PAGAR_MODALIDADE = item->Modalidade;
    r.DATA_VENCIMENTO = DataDMA(Trecho(l, 147, 152));
    const std::string_view data = pagamento.p ? Trecho(l, pagamento.p, pagamento.q) : "";
    if (pagamento.p && data != "000000") {
      const bool ok = Algum(codigos, {"00"});
      r.SITUACAO = ok ? "OK" : "REJEITADO";
      if (ok) r.DATA_PAGAMENTO = DataPagamento(DataDMA(data), data);
    }
    form.DadosRetorno.push_back(std::move(r));
  }
  form.ControleProcessar = form.TipoRetorno != 1;
}

}  // namespace kapro
