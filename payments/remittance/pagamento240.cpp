/*
 * Builds a CNAB 240 payment file from query rows, filling fixed-width records field by field, by
 * name. Prepara must run first: it reads the list of batches, fixes the clock and payment date and
 * creates the file header and trailer. Acrescenta then takes one payment at a time, opening a
 * batch when the payment form or purpose changes, and Fecha closes the last batch and returns the
 * lines. Verifica checks a payment against the batches Prepara listed. Registros and Layout decide
 * which records a payment form needs and their shape, and Poe skips the fields a layout lacks, so
 * one Preenche serves different layouts. The open batch, its form and purpose and its running sum
 * in cents are shared between these calls.
 */
#include "payments/remittance/pagamento240.h"

#include <algorithm>
#include <cmath>

#include "bankfiles/texto_remessa.h"
#include "boleto/bkCodigoBarra.h"
#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/format.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/verificacoes_pagamento.h"

namespace kapro {

namespace {

// Changes only the bytes a to z, so the bytes of an accented UTF-8 letter stay intact and the
// letter keeps its case.
std::string Maiuscula(std::string texto) {
  for (char& c : texto) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return texto;
}

// Rounds halves away from zero and writes no decimal part: 2.5 gives "3".
std::string Inteiro(double valor) {
  return std::to_string(std::llround(valor));
}

// Returns null both for a name the layout lacks and for a field whose TemValor is false; callers
// treat the two alike, as a field not to be filled.
const CampoFixo* CampoDe(const LayoutFixo& layout, std::string_view nome) {
  for (const CampoFixo& c : layout.campos) {
    if (c.nome == nome) return c.TemValor() ? &c : nullptr;
  }
  return nullptr;
}

// The company's account as the file and batch headers carry it.
void PreencheEmpresa(RegistroFixo& r, const ExecucaoPagamento& e) {
  const auto p = [&](std::string_view c) { return e.Parametro(c).AsString(); };
  // The parameter is read as a number and rewritten as an integer, so it reaches the field without
  // a decimal part.
  Poe(r, "TIPO_INSCRICAO", Inteiro(e.Parametro("TIPO_INSCRICAO_EMPRESA").AsFloat()));
  Poe(r, "INSCRICAO", Primeiros(SoNumeros(p("CNPJ_EMPRESA")), 14));
  Poe(r, "AGENCIA", Primeiros(p("CODIGO_AGENCIA"), 5));
  Poe(r, "DV_AGENCIA", Caractere(p("DIGITO_AGENCIA"), 0));
  Poe(r, "CONTA", Primeiros(p("NUMERO_CONTA"), 12));
  // DIGITO_CONTA may hold two characters: the first is the account's digit and the second the
  // joint digit of agency and account. "X5" gives X and 5; a single character leaves the joint
  // digit with an empty value.
  Poe(r, "DV_CONTA", Maiuscula(Caractere(p("DIGITO_CONTA"), 0)));
  Poe(r, "DV_AGENCIA_CONTA", Maiuscula(Caractere(p("DIGITO_CONTA"), 1)));
  Poe(r, "NOME_EMPRESA", TextoNome(p("RAZAO_SOCIAL_EMPRESA")));
}

}  // namespace

bool Em(std::string_view modalidade, std::initializer_list<std::string_view> lista) {
  return std::find(lista.begin(), lista.end(), modalidade) != lista.end();
}

// Counts characters, not bytes, so a cut never splits an accented letter.
std::string Primeiros(std::string_view texto, size_t n) {
  return std::string(Utf8Prefix(texto, n));
}

// Indexes bytes and gives an empty string past the end, so callers can ask for a second digit
// without testing the length.
std::string Caractere(std::string_view texto, size_t i) {
  return i < texto.size() ? std::string(1, texto[i]) : std::string();
}

// Pads only: "41" with n = 3 becomes "041", while a text already n long or longer comes back
// whole, not cut.
std::string ZerosEsquerda(std::string texto, size_t n) {
  if (texto.size() < n) texto.insert(0, n - texto.size(), '0');
  return texto;
}

// Anything but "F", an empty type included, counts as a company and gives "2".
std::string TipoInscricao(std::string_view tipoPessoa) {
  return tipoPessoa == "F" ? "1" : "2";
}

// A field the layout lacks, or one that takes no value, is skipped without error; a misspelt name
// is therefore silent too. With cortar the value is cut to the field's width; without it the whole
// value goes to Set.
void Poe(RegistroFixo& r, std::string_view campo, std::string_view valor, bool cortar) {
  const CampoFixo* c = CampoDe(r.Layout(), campo);
  if (!c) return;
  // Cut by characters: an accented letter is one position of the record.
  r.Set(campo, cortar ? Utf8Prefix(valor, static_cast<size_t>(c->largura)) : valor);
}

// Gives the amount, surcharges and discount of a title as seen on the payment day. The amount
// itself is left as VALOR_BRUTO: surcharges and discounts are reported beside it, not applied to
// it.
ValoresPagamento ValoresTitulo(const ConsultaPagamento& p, TDateTime pagamento, TDateTime hoje) {
  ValoresPagamento v;
  v.valor = v.item = p.Numero("VALOR_BRUTO");
  v.titulo = p.Aparado("NUMERO_TITULO");
  // A title without a number is identified by its type and item sequence, such as "D" and "123"
  // giving "D123".
  if (v.titulo.empty()) v.titulo = p.Aparado("TIPO") + p.Aparado("SEQUENCIAL_ITEM_PAGAMENTO");
  // Only type "D" has surcharges and discounts computed; the others leave with just the amount and
  // the title.
  if (p.Texto("TIPO") != "D") return v;
  v.acrescimos =
      p.Numero("DESPESAS") + p.Numero("TAXA_BOLETO") + p.Numero("VALOR_MORA") + p.Numero("MULTA");
  // The floor drops the time of day, so the comparisons below are between whole days and a
  // discount ending on the payment day still counts.
  const double diaPagamento = std::floor(pagamento.Value);
  v.desconto = p.Numero("ABATIMENTO");
  if (std::floor(p.Data("DATA_DESCONTO1").Value) >= diaPagamento) {
    // "P" makes DESCONTO a percentage of the amount: 2 on 1000.00 gives 20.00. Any other type
    // takes it as money. Either way it adds to the rebate already in v.desconto.
    v.desconto += p.Texto("TIPO_DESCONTO") == "P" ? v.valor * p.Numero("DESCONTO") / 100
                                                  : p.Numero("DESCONTO");
  }
  const double vencimento = std::floor(p.Data("DATA_VENCIMENTO_ORIGINAL").Value);
  const double dia = std::floor(hoje.Value);
  // The daily discount needs the payment to be made by the due date and today to be before it. It
  // counts days from today, not from the payment day: due in 5 days at 0.50 a day gives 2.50.
  if (vencimento >= diaPagamento && dia < vencimento)
    v.desconto += p.Numero("DESCONTO_DIARIO") * (vencimento - dia);
  return v;
}

// Alternative to ValoresTitulo that adds up at most two surcharges and at most two discounts,
// picked by precedence; a third amount that also applies is left out.
ValoresPagamento ValoresAtraso(const ConsultaPagamento& p, TDateTime pagamento, TDateTime hoje) {
  ValoresPagamento v;
  v.valor = v.item = p.Numero("VALOR_BRUTO");
  v.titulo = p.Aparado("NUMERO_TITULO");
  if (v.titulo.empty()) v.titulo = p.Aparado("TIPO") + p.Aparado("SEQUENCIAL_ITEM_PAGAMENTO");
  if (p.Texto("TIPO") != "D") return v;
  double a1 = p.Numero("DESPESAS"), a2 = 0, r1 = 0, r2 = 0;
  // Without expenses, the fine and the interest fill both places. With expenses only one more
  // enters, the fine first: expenses 5, fine 10 and interest 3 give 15, whereas expenses 0 gives
  // 13. A title that is not late keeps only its expenses.
  if (p.Numero("DIAS_ATRASO") > 0) {
    if (a1 == 0) {
      a1 = p.Numero("MULTA");
      a2 = p.Numero("VALOR_MORA");
    } else if (p.Numero("MULTA") > 0) {
      a2 = p.Numero("MULTA");
    } else if (p.Numero("MORA_DIARIA") > 0) {
      a2 = p.Numero("VALOR_MORA");
    }
  }
  if (p.Numero("ABATIMENTO") > 0) r1 = p.Numero("ABATIMENTO");
  const double dia = std::floor(pagamento.Value);
  const double desconto =
      p.Texto("TIPO_DESCONTO") == "P" ? v.valor * p.Numero("DESCONTO") / 100 : p.Numero("DESCONTO");
  const double vencimento = std::floor(p.Data("DATA_VENCIMENTO_ORIGINAL").Value);
  // Only the days still ahead earn the daily discount: a due date already past gives none.
  const double diario =
      p.Numero("DESCONTO_DIARIO") * std::max(0.0, vencimento - std::floor(hoje.Value));
  const bool comDesconto = std::floor(p.Data("DATA_DESCONTO1").Value) >= dia;
  const bool comDiario = vencimento >= dia && p.Numero("DESCONTO_DIARIO") > 0;
  // A rebate takes the first place and leaves room for one more, the fixed discount before the
  // daily one. Rebate 10, discount 20 and daily 5 give 30; without the rebate the other two both
  // count and give 25.
  if (r1 != 0) {
    if (comDesconto && p.Numero("DESCONTO") > 0)
      r2 = desconto;
    else if (comDiario)
      r2 = diario;
  } else {
    if (comDesconto) r1 = desconto;
    if (comDiario) r2 = diario;
  }
  v.acrescimos = a1 + a2;
  v.desconto = r1 + r2;
  return v;
}

// Falls back to the payment date when the row has no due date.
std::string DataCreditoVencimento(const ConsultaPagamento& p, TDateTime pagamento) {
  return DataDDMMAAAA(
      p.Nulo("DATA_VENCIMENTO_SEM_FORMATO") ? pagamento : p.Data("DATA_VENCIMENTO_SEM_FORMATO"));
}

// Assembles the 44 positions of the boleto bar code: bank (3), currency 9 (1), check digit (1),
// due date factor (4), amount in cents (10) and free field (25).
std::string CodigoBarrasBoleto(const ConsultaPagamento& p, double valor,
                               std::string_view vencimento) {
  std::string codigo = ZerosEsquerda(p.Aparado("CODIGO_BANCO_FORNECEDOR"), 3) + '9';
  const double documento = p.Numero("VALOR_DOCUMENTO");
  std::string fator;
  std::string montante;
  // With a document amount on the row, the digit, factor and amount are those stored with the
  // title. Without one they are worked out from the due date column and the amount the caller
  // passes.
  if (documento != 0) {
    codigo += Caractere(p.Texto("DIGITO_CODIGO_BARRA"), 0);
    fator = p.Aparado("FATOR_VENCIMENTO");
    montante = Centavos(documento);
  } else {
    // Holds the check digit's place, so that the later parts fall in their final positions before
    // the digit is computed.
    codigo += '0';
    fator = std::to_string(FatorVencimento(p.Data(vencimento)));
    montante = Centavos(valor);
  }
  std::string livre = TextoNome(p.Texto("CAMPO_LIVRE"));
  // The free field is padded on the right, keeping its first characters at position 20 of the
  // code; a longer one is not cut here.
  if (livre.size() < 25) livre.append(25 - livre.size(), ' ');
  codigo += ZerosEsquerda(fator, 4) + ZerosEsquerda(montante, 10) + livre;
  // Index 4 is position 5, the check digit. It is computed last because it depends on the factor,
  // the amount and the free field.
  if (documento == 0 && codigo.size() >= 5)
    codigo[4] = static_cast<char>('0' + DigitoCodigoBarras(codigo));
  return ZerosEsquerda(TextoNome(codigo), 44);
}

std::string LeiautePagamento240::Banco(const ExecucaoPagamento& e) const {
  return e.Parametro("CODIGO_BANCO").AsString();
}

std::string LeiautePagamento240::NomeBanco(const ExecucaoPagamento& e) const {
  return TextoNome(e.Parametro("BANCO").AsString());
}

std::string LeiautePagamento240::VersaoArquivo(const ExecucaoPagamento& e) const {
  return e.Parametro("VERSAO_LEIAUTE_ARQUIVO_PAGFOR").AsString();
}

std::string LeiautePagamento240::Densidade(const ExecucaoPagamento& e) const {
  return e.Parametro("DENSIDADE_GRAVACAO_PAGFOR").AsString();
}

// Transfers and credits use batch version 045, except that bank 41 repeats the file's version;
// boletos use 040, and every other form falls to 012.
std::string LeiautePagamento240::VersaoLote(const ExecucaoPagamento& e,
                                            std::string_view modalidade) const {
  if (Em(modalidade, {"01", "02", "03", "05", "41", "43", "44", "45", "47"})) {
    return e.Parametro("CODIGO_BANCO").AsInteger() == 41 ? VersaoArquivo(e) : "045";
  }
  return Em(modalidade, {"30", "31"}) ? "040" : "012";
}

std::string LeiautePagamento240::ConvenioArquivo(const ExecucaoPagamento& e) const {
  return e.Parametro("CODIGO_CONVENIO_PAGAMENTO").AsString();
}

// Exactly nine characters for an ASCII agreement code: "12345" becomes "000012345", and a longer
// code keeps its first nine.
std::string LeiautePagamento240::ConvenioLote(const ExecucaoPagamento& e) const {
  return ZerosEsquerda(Primeiros(ConvenioArquivo(e), 9), 9);
}

// Names 02, 44, 45 and 47 apart because SegmentosDaModalidade here does not class them as credits;
// other forms leave the field empty.
std::string LeiautePagamento240::FormaPagamentoLote(std::string_view modalidade) const {
  return SegmentosDaModalidade(modalidade) == Segmentos240::Credito ||
                 Em(modalidade, {"02", "44", "45", "47"})
             ? "01"
             : "";
}

// The order of the list is the order in which Acrescenta writes a payment's records. An empty list
// means the form is not sent, which Verifica reports. W is listed for every bill, but Acrescenta
// drops it when the payment is not FGTS.
std::vector<Registro240> LeiautePagamento240::Registros(std::string_view modalidade) const {
  using R = Registro240;
  switch (SegmentosDaModalidade(modalidade)) {
    case Segmentos240::Credito:
      return {R::A, R::B};
    case Segmentos240::CreditoInss:
      return {R::A, R::B, R::D};
    case Segmentos240::Pix:
      return {R::A, R::B, R::J, R::J52};
    case Segmentos240::Boleto:
      return {R::J, R::J52};
    case Segmentos240::BoletoSemJ52:
      return {R::J};
    case Segmentos240::Conta:
      return {R::O, R::W};
    case Segmentos240::Tributo:
      return {R::N};
    case Segmentos240::Nenhum:
      break;
  }
  return {};
}

// The mapping here gives only Credito, Boleto, Conta, Tributo or Nenhum. A form added here also
// needs its version in VersaoLote and, if it uses new records, its layouts in Layout.
Segmentos240 LeiautePagamento240::SegmentosDaModalidade(std::string_view modalidade) const {
  if (Em(modalidade, {"01", "03", "05", "41", "43"})) return Segmentos240::Credito;
  if (Em(modalidade, {"30", "31"})) return Segmentos240::Boleto;
  if (modalidade == "11") return Segmentos240::Conta;
  if (Em(modalidade, {"16", "17", "18"})) return Segmentos240::Tributo;
  return Segmentos240::Nenhum;
}

// Registro tells cached records apart by the address of the layout returned here, so it must be a
// lasting object, not a temporary.
const LayoutFixo& LeiautePagamento240::Layout(Registro240 registro,
                                              std::string_view modalidade) const {
  switch (registro) {
    case Registro240::HeaderArquivo:
      return kHeaderArquivoPagamento240;
    case Registro240::HeaderLote:
      return kHeaderLotePagamento240;
    case Registro240::A:
      return kSegmentoA240;
    case Registro240::B:
      return kSegmentoB240;
    case Registro240::J:
      return kSegmentoJ240;
    case Registro240::J52:
      return kSegmentoJ52240;
    case Registro240::O:
      return kSegmentoO240;
    case Registro240::W:
      return kSegmentoWCurto240;
    case Registro240::N:
      // Segment N changes shape with the tax: 16 is DARF, 17 is GPS, and any other form, 18
      // included, takes DARF Simples.
      return modalidade == "16"   ? kSegmentoNDarf240
             : modalidade == "17" ? kSegmentoNGps240
                                  : kSegmentoNDarfSimples240;
    case Registro240::TrailerLote:
      return kTrailerLotePagamento240;
    case Registro240::D:
    case Registro240::I:
    case Registro240::TrailerArquivo:
      break;
  }
  return kTrailerArquivoPagamento240;
}

std::string LeiautePagamento240::Camara(const ConsultaPagamento& p, std::string_view) const {
  return p.Aparado("CODIGO_COMPENSACAO");
}

// The payment's own number in the file. By item the sequence is enough; otherwise the type goes in
// front, as in "D123", since the sequence is then qualified by type.
std::string LeiautePagamento240::Referencia(const ConsultaPagamento& p) const {
  return (PorItem() ? "" : p.Aparado("TIPO")) + p.Aparado("SEQUENCIAL_ITEM_PAGAMENTO");
}

std::string_view LeiautePagamento240::ColunaVencimentoBoleto() const {
  return PorItem() ? "DATA_VENCIMENTO_SEM_FORMATO" : "DATA_VENCIMENTO_ORIGINAL";
}

std::string_view LeiautePagamento240::ColunaVencimentoConta() const {
  return PorItem() ? "DATA_VENCIMENTO_SEM_FORMATO" : "DATA_VENCIMENTO_BOLETO";
}

// By item, every bill is paid on the file's payment date; otherwise each row brings its own.
std::string LeiautePagamento240::PagamentoConta(const ConsultaPagamento& p) const {
  return DataDDMMAAAA(PorItem() ? dataPagamento_ : p.Data("DATA_PAGAMENTO_BOLETO"));
}

// Read from the payment, whereas Banco reads the parameters, so segment W can carry a different
// bank from the other records.
std::string LeiautePagamento240::BancoW(const ExecucaoPagamento& e) const {
  return e.Pagamento("CODIGO_BANCO").AsString();
}

// Uses the dates fixed by Prepara, so all payments of a run are valued for the same day.
ValoresPagamento LeiautePagamento240::Valores(const ConsultaPagamento& p) const {
  return ValoresTitulo(p, dataPagamento_, agora_);
}

// Checks that the row has the columns its payment form needs, calling problema for each check that
// fails. The last check concerns the bank's parameters, not the payment, and so repeats for each
// payment verified.
void LeiautePagamento240::VerificaBanco(ExecucaoPagamento& e, const ConsultaPagamento& p,
                                        const Problema& problema) {
  const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
  const std::string banco = p.Aparado("CODIGO_BANCO_FORNECEDOR");
  const auto vazio = [&](std::string_view coluna) { return p.Aparado(coluna).empty(); };
  if (Em(modalidade, {"01", "03", "05", "41", "43", "30", "31"}) && banco.empty())
    problema("Código banco fornecedor incorreto!");
  if (modalidade == "02" &&
      (vazio("CODIGO_AGENCIA_FORNECEDOR") || vazio("DIGITO_AGENCIA_FORNECEDOR")))
    problema("Verifique a Agencia e dígito da Agência!");
  if (Em(modalidade, {"01", "03", "05", "41", "43"}) &&
      (vazio("CODIGO_AGENCIA_FORNECEDOR") || vazio("DIGITO_AGENCIA_FORNECEDOR") ||
       vazio("CONTA_CORRENTE") || vazio("DIGITO_CONTA_CORRENTE")))
    problema(
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da "
        "Conta_Corrente!");
  if (modalidade == "31") {
    double numeroBanco = 0;
    const bool bradesco = TryStrToFloat(banco, numeroBanco) && numeroBanco == 237;
    if (bradesco && vazio("CARTEIRA"))
      problema(
          "O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento "
          "31!");
    // Form 31 is built from the free field, but for bank 237 NOSSO_NUMERO is tested in its place.
    // At least five characters are needed: "1234" is reported, "12345" passes.
    const std::string teste = p.Aparado(banco == "237" ? "NOSSO_NUMERO" : "CAMPO_LIVRE");
    if (teste.size() <= 4 || vazio("DIGITO_CODIGO_BARRA") || vazio("CODIGO_INDICE"))
      problema(
          "A leitura do código de barras ou o preenchimento da linha digitável não ficou "
          "correto!");
    if (vazio("FATOR_VENCIMENTO"))
      problema(
          "O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade "
          "pagamento 31!");
  }
  VerificaNumeroTitulo(p, problema);
  if (Apara(e.Parametro("VERSAO_LEIAUTE_ARQUIVO_PAGFOR").AsString()).empty() ||
      Apara(e.Parametro("DENSIDADE_GRAVACAO_PAGFOR").AsString()).empty())
    problema(
        "Os campos \"Versão Layout Arquivo\" e \"Densidade Gravação Remessa\" não estão "
        "preenchidos corretamente no Cadastro do Banco " +
        e.Parametro("CODIGO_BANCO").AsString());
}

void LeiautePagamento240::Verifica(ExecucaoPagamento& e, const ConsultaPagamento& p,
                                   const Problema& problema) {
  VerificaBanco(e, p, problema);
  // Every payment written is counted and summed; one that would be left out is a problem.
  const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
  if (!modalidade.empty() && Registros(modalidade).empty())
    problema("Modalidade de pagamento " + modalidade + " não é enviada no arquivo CNAB 240!");
  // Form and purpose together identify a batch, and both were trimmed the same way when Prepara
  // filled lotes_. Before Prepara the list is empty and every payment would be reported.
  const std::pair<std::string, std::string> chave{modalidade, p.Aparado("FINALIDADE_DOC")};
  if (std::find(lotes_.begin(), lotes_.end(), chave) == lotes_.end())
    problema("Pagamento fora de todos os lotes do arquivo!");
}

void LeiautePagamento240::Prepara(ExecucaoPagamento& e) {
  // Keeps a pointer, not a copy: the execution must outlive the use of this object.
  execucao_ = &e;
  lotes_.clear();
  ConsultaPagamento lote(e.Base, e.Envio.SQLLote, e.Envio.Q_Pagamento);
  while (lote.Proximo())
    lotes_.push_back({lote.Aparado("MODALIDADE_PAGAMENTO"), lote.Aparado("FINALIDADE_DOC")});
  // The clock is read once, so the creation date and time in the header belong to the same instant
  // even if midnight passes during the run.
  agora_ = e.Base.SysDate();
  dataPagamento_ = e.Pagamento("DATA_PAGAMENTO").AsDateTime();
  pagamento_ = DataDDMMAAAA(dataPagamento_);
  banco_ = Banco(e);
  RegistroFixo header(Layout(Registro240::HeaderArquivo, {}));
  Poe(header, "BANCO", banco_);
  PreencheEmpresa(header, e);
  Poe(header, "CONVENIO", ConvenioArquivo(e));
  Poe(header, "NOME_BANCO", NomeBanco(e));
  Poe(header, "DATA_GERACAO", DataDDMMAAAA(agora_));
  // In this format nn stands for minutes; mm would be the month.
  Poe(header, "HORA_GERACAO", FormatDateTime("hhnnss", agora_));
  Poe(header, "NUMERO_REMESSA", e.Pagamento("NUMERO_PAGAMENTO").AsString());
  Poe(header, "VERSAO_LAYOUT", VersaoArquivo(e));
  Poe(header, "DENSIDADE", Densidade(e));
  Poe(header, "RESERVADO_BANCO", e.Pagamento("REMESSA_PIX").AsString() == "1" ? "PIX" : "");
  // Completa comes after the generic fields are in place, with a null payment for headers and
  // trailers; a bank's version must not read the row there.
  Completa(Registro240::HeaderArquivo, header, {}, nullptr);
  RegistroFixo trailer(Layout(Registro240::TrailerArquivo, {}));
  Poe(trailer, "BANCO", banco_);
  arquivo_.emplace(std::move(header), std::move(trailer));
  // One for the file header and one for the file trailer.
  e.Senha.QtdeRegistrosControle += 2;
  // The batch pointer led into the file just replaced, so it is dropped, and the first payment
  // opens a new batch.
  lote_ = nullptr;
  registros_.clear();
}

// Keeps one record per layout and reuses it from payment to payment. Acrescenta finishes with the
// returned reference and clears the record before asking for the next one.
RegistroFixo& LeiautePagamento240::Registro(Registro240 registro, std::string_view modalidade) {
  const LayoutFixo& layout = Layout(registro, modalidade);
  for (auto& [l, r] : registros_) {
    if (l == &layout) return r;
  }
  return registros_.emplace_back(&layout, RegistroFixo(layout)).second;
}

// The values the base gives a detail record, by field name; the bank's layout takes those it has.
void LeiautePagamento240::Preenche(Registro240 tipo, RegistroFixo& r, const ExecucaoPagamento& e,
                                   const ConsultaPagamento& p, const ValoresPagamento& v) const {
  // Records carry v.item, the item's own amount, while v.valor is the amount of the whole title;
  // ValoresTitulo and ValoresAtraso set the two equal.
  const std::string valor = Centavos(v.item);
  const std::string referencia = Referencia(p);
  switch (tipo) {
    case Registro240::A: {
      Poe(r, "CAMARA", Camara(p, modalidade_));
      Poe(r, "BANCO_FAVORECIDO", p.Aparado("CODIGO_BANCO_FORNECEDOR"));
      Poe(r, "AGENCIA_FAVORECIDO", p.Aparado("CODIGO_AGENCIA_FORNECEDOR"));
      Poe(r, "DV_AGENCIA_FAVORECIDO", Caractere(p.Texto("DIGITO_AGENCIA_FORNECEDOR"), 0));
      Poe(r, "CONTA_FAVORECIDO", p.Aparado("CONTA_CORRENTE"));
      // As with the company's account, a two-character digit is split between the account's digit
      // and the joint one.
      const std::string digito = p.Aparado("DIGITO_CONTA_CORRENTE");
      Poe(r, "DV_CONTA_FAVORECIDO", Caractere(digito, 0));
      Poe(r, "DV_AGENCIA_CONTA_FAVORECIDO", Caractere(digito, 1));
      Poe(r, "NOME_FAVORECIDO", TextoNome(p.Texto("RAZAO_SOCIAL_FAVORECIDO")));
      Poe(r, "SEU_NUMERO", referencia);
      Poe(r, "DATA_PAGAMENTO", pagamento_);
      Poe(r, "VALOR_PAGAMENTO", valor);
      Poe(r, "INFORMACAO_PIX", p.Texto("INFORMACAO_PIX"));
      Poe(r, "COMPLEMENTO_TIPO_SERVICO", p.Aparado("COMP_TIPO_SERVICO"));
      Poe(r, "FINALIDADE_TED", p.Aparado("FINALIDADE_DOC"));
      // The complementary purpose is given only for forms 41 and 43: PP when the account type is
      // 02 or 12, CC for the others.
      const bool ted = Em(modalidade_, {"41", "43"});
      const bool poupanca = Em(p.Texto("TIPO_CONTA_TITULO_PAGAR"), {"02", "12"});
      Poe(r, "FINALIDADE_COMPLEMENTAR", ted ? (poupanca ? "PP" : "CC") : "");
      break;
    }
    case Registro240::B: {
      Poe(r, "TIPO_CHAVE", p.Texto("TIPO_CHAVE"));
      Poe(r, "TIPO_INSCRICAO", TipoInscricao(p.Texto("TIPO_PESSOA_FAVORECIDO")));
      Poe(r, "INSCRICAO", SoNumeros(p.Texto("CNPJ_FAVORECIDO")), true);
      Poe(r, "LOGRADOURO", TextoNome(p.Texto("ENDERECO_FORNECEDOR")));
      Poe(r, "BAIRRO", TextoNome(p.Texto("BAIRRO_FORNECEDOR")));
      Poe(r, "CIDADE", TextoNome(p.Texto("CIDADE_FORNECEDOR")));
      // The postal code is split five and three: "01310100" gives "01310" and "100".
      const std::string cep = CEPSemMascara(p.Texto("CEP_FORNECEDOR"));
      Poe(r, "CEP", cep.substr(0, 5));
      Poe(r, "COMPLEMENTO_CEP", cep.substr(5, 3));
      Poe(r, "UF", Maiuscula(p.Texto("UF_FORNECEDOR")));
      // A transfer between the company's own accounts has no due date: zeros.
      Poe(r, "VENCIMENTO",
          p.Nulo("DATA_VENCIMENTO_SEM_FORMATO")
              ? std::string(8, '0')
              : DataDDMMAAAA(p.Data("DATA_VENCIMENTO_SEM_FORMATO")));
      Poe(r, "VALOR_DOCUMENTO", valor);
      Poe(r, "ABATIMENTO", Centavos(p.Numero("ABATIMENTO")));
      Poe(r, "DESCONTO", Centavos(v.desconto));
      Poe(r, "MORA", Centavos(p.Numero("VALOR_MORA")));
      Poe(r, "MULTA", Centavos(p.Numero("MULTA")));
      Poe(r, "INFORMACAO_PIX", p.Texto("INFORMACAO_PIX"));
      Poe(r, "CHAVE_PIX", p.Texto("CHAVE_PIX"));
      break;
    }
    case Registro240::D:
      Poe(r, "INSCRICAO", CNPJSemMascara(p.Texto("CNPJ_FAVORECIDO")));
      Poe(r, "CODIGO_INSS", p.Aparado("CODIGO_PARAMETRO_PAG_INSS"));
      // Dropping the day from DDMMAAAA leaves the month and year, MMAAAA.
      Poe(r, "COMPETENCIA", DataDDMMAAAA(p.Data("DATA_VENCIMENTO_SEM_FORMATO")).substr(2));
      Poe(r, "VALOR_PAGAMENTO", valor);
      Poe(r, "ACRESCIMOS", Centavos(v.acrescimos));
      break;
    case Registro240::J:
      Poe(r, "CODIGO_BARRAS", CodigoBarrasBoleto(p, v.valor, ColunaVencimentoBoleto()));
      Poe(r, "NOME_CEDENTE", TextoNome(p.Texto("RAZAO_SOCIAL_FAVORECIDO")));
      Poe(r, "VENCIMENTO", DataDDMMAAAA(p.Data(ColunaVencimentoBoleto())));
      // Goes back from the amount paid to the face value: 980.00 paid, with 30.00 of surcharges
      // and 50.00 of discount, gives 1000.00.
      Poe(r, "VALOR_TITULO", Centavos(v.valor - v.acrescimos + v.desconto));
      Poe(r, "DESCONTO", Centavos(v.desconto));
      Poe(r, "ACRESCIMOS", Centavos(v.acrescimos));
      Poe(r, "DATA_PAGAMENTO", pagamento_);
      Poe(r, "VALOR_PAGAMENTO", valor);
      Poe(r, "SEU_NUMERO", referencia, true);
      Poe(r, "NOSSO_NUMERO", p.Texto("NOSSO_NUMERO"), true);
      Poe(r, "CODIGO_MOEDA", p.Aparado("CODIGO_INDICE"));
      break;
    case Registro240::J52:
      // Replaces the bank Acrescenta has already put in the record, so J-52 carries the parameter
      // even where Banco returns something else.
      Poe(r, "BANCO", e.Parametro("CODIGO_BANCO").AsString());
      Poe(r, "TIPO_INSCRICAO_PAGADOR", TipoInscricao(p.Texto("TIPO_PESSOA_PAGADOR")));
      Poe(r, "INSCRICAO_PAGADOR", SoNumeros(p.Texto("CNPJ_CPF_PAGADOR")), true);
      Poe(r, "NOME_PAGADOR", TextoNome(p.Texto("RAZAO_SOCIAL_PAGADOR")));
      Poe(r, "TIPO_INSCRICAO_BENEFICIARIO", TipoInscricao(p.Texto("TIPO_PESSOA_FAVORECIDO")));
      Poe(r, "INSCRICAO_BENEFICIARIO", SoNumeros(p.Texto("CNPJ_FAVORECIDO")), true);
      Poe(r, "NOME_BENEFICIARIO", TextoNome(p.Texto("RAZAO_SOCIAL_FAVORECIDO")));
      Poe(r, "TIPO_INSCRICAO_SACADOR", TipoInscricao(p.Texto("TIPO_PESSOA_SACADOR")));
      Poe(r, "INSCRICAO_SACADOR", SoNumeros(p.Texto("CNPJ_CPF_SACADOR")), true);
      Poe(r, "NOME_SACADOR", TextoNome(p.Texto("RAZAO_SOCIAL_SACADOR")));
      Poe(r, "PIX_QRCODE", p.Texto("PIX_QRCODE"));
      Poe(r, "CHAVE_PIX", p.Texto("CHAVE_PIX"));
      break;
    case Registro240::O:
      Poe(r, "CODIGO_BARRAS", TextoNome(p.Texto("CODIGO_BARRA_BOLETO")));
      Poe(r, "NOME_CONCESSIONARIA", TextoNome(p.Texto("RAZAO_SOCIAL_FAVORECIDO")));
      Poe(r, "VENCIMENTO", DataDDMMAAAA(p.Data(ColunaVencimentoConta())));
      Poe(r, "DATA_PAGAMENTO", PagamentoConta(p));
      Poe(r, "VALOR_PAGAMENTO", valor);
      Poe(r, "SEU_NUMERO", TextoNome(referencia), true);
      Poe(r, "NOSSO_NUMERO", TextoNome(p.Texto("NOSSO_NUMERO")), true);
      break;
    case Registro240::W:
      Poe(r, "RECEITA", p.Texto("CODIGO_RECEITA_TRIBUTO"), true);
      Poe(r, "TIPO_CONTRIBUINTE", p.Texto("TIPO_CONTRIBUINTE"), true);
      Poe(r, "ID_CONTRIBUINTE", SomenteAlfanumericos(p.Texto("ID_CONTRIBUINTE")), true);
      Poe(r, "ID_FGTS", p.Texto("ID_FGTS"), true);
      Poe(r, "LACRE", p.Aparado("NUMERO_LACRE_CONECT_SOCIAL"), true);
      Poe(r, "DV_LACRE", p.Aparado("DIGITO_LACRE_CONECT_SOCIAL"), true);
      break;
    case Registro240::N:
      Poe(r, "SEU_NUMERO", TextoNome(referencia), true);
      Poe(r, "NOME_CONTRIBUINTE", TextoNome(p.Texto("NOME_CONTRIBUINTE")));
      Poe(r, "DATA_PAGAMENTO", pagamento_);
      Poe(r, "VALOR_TOTAL", valor);
      Poe(r, "RECEITA", p.Texto("CODIGO_RECEITA_TRIBUTO"), true);
      Poe(r, "TIPO_CONTRIBUINTE", p.Texto("TIPO_CONTRIBUINTE"), true);
      Poe(r, "ID_CONTRIBUINTE", SoNumeros(p.Texto("ID_CONTRIBUINTE")), true);
      // The tax code of segment N is the batch's payment form itself.
      Poe(r, "CODIGO_TRIBUTO", modalidade_, true);
      Poe(r, "EXERCICIO", p.Aparado("EXERCICIO"), true);
      Poe(r, "REFERENCIA", p.Texto("NUMERO_REFERENCIA_TRIBUTO"), true);
      Poe(r, "VALOR_PRINCIPAL", valor);
      Poe(r, "VALOR_TRIBUTO", valor);
      Poe(r, "MULTA", Centavos(p.Numero("MULTA")));
      Poe(r, "MORA", Centavos(p.Numero("VALOR_MORA")));
      // Layouts with a JUROS field get interest and other entities in one sum; those with separate
      // MORA and OUTRAS_ENTIDADES fields get each on its own.
      Poe(r, "JUROS", Centavos(p.Numero("VALOR_MORA") + p.Numero("VALOR_OUTRAS_ENTIDADES")));
      Poe(r, "OUTRAS_ENTIDADES", Centavos(p.Numero("VALOR_OUTRAS_ENTIDADES")));
      Poe(r, "ACRESCIMOS", Centavos(v.acrescimos));
      Poe(r, "RENAVAM", SoNumeros(p.Texto("RENAVAM")), true);
      Poe(r, "UF_VEICULO", p.Texto("UNIDADE_FEDERATIVA"), true);
      Poe(r, "MUNICIPIO", SoNumeros(p.Texto("CODIGO_MUNICIPIO")), true);
      Poe(r, "PLACA", SoNumeros(p.Texto("PLACA")), true);
      Poe(r, "VENCIMENTO", DataDDMMAAAA(p.Data("DATA_VENCIMENTO_SEM_FORMATO")));
      Poe(r, "INSCRICAO_ESTADUAL", SoNumeros(p.Texto("INSCRICAO_ESTADUAL_TRIBUTO")), true);
      Poe(r, "DOCUMENTO", SoNumeros(p.Texto("NUMERO_TITULO")), true);
      Poe(r, "DIVIDA_ATIVA", SoNumeros(p.Texto("CODIGO_DIVIDA_ATIVA")), true);
      Poe(r, "PARCELA", SoNumeros(p.Texto("NUMERO_PARCELA_NOTIFICACAO")), true);
      // Asks the layout rather than the payment form, so the gross revenue is demanded only where
      // a percentage is written.
      if (CampoDe(r.Layout(), "PERCENTUAL")) {
        const double receita = p.Numero("VALOR_RECEITA_BRUTA_ACUMULADA");
        // The revenue is the divisor below; a zero stops the file with the title's number instead
        // of producing a meaningless percentage.
        if (receita == 0)
          throw ECampoRegistro("Título " + v.titulo +
                               ": sem VALOR_RECEITA_BRUTA_ACUMULADA para o PERCENTUAL");
        Poe(r, "RECEITA_BRUTA", Centavos(receita));
        // The rate has two implied decimals: 60.00 on a revenue of 1000.00 gives 600, that is
        // 6.00%. nearbyint sends halves to the even number in the default rounding mode, and
        // Inteiro then only turns the whole number into text.
        Poe(r, "PERCENTUAL", Inteiro(std::nearbyint(v.item / receita * 10000)));
      }
      break;
    default:
      break;
  }
}

// A batch begins where the payment form or purpose changes (the walk is grouped by them) and
// is summed as its payments are added.
void LeiautePagamento240::Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) {
  if (!lote_ || p.Aparado("MODALIDADE_PAGAMENTO") != modalidade_ ||
      p.Aparado("FINALIDADE_DOC") != finalidade_) {
    // Must come before modalidade_ changes, because the old batch's trailer is completed with the
    // form it was opened with. It does nothing for the first payment.
    FechaLote();
    modalidade_ = p.Aparado("MODALIDADE_PAGAMENTO");
    finalidade_ = p.Aparado("FINALIDADE_DOC");
    RegistroFixo cabecalho(Layout(Registro240::HeaderLote, modalidade_));
    Poe(cabecalho, "BANCO", banco_);
    PreencheEmpresa(cabecalho, e);
    Poe(cabecalho, "TIPO_SERVICO", finalidade_);
    Poe(cabecalho, "FORMA_LANCAMENTO", modalidade_);
    Poe(cabecalho, "VERSAO_LAYOUT_LOTE", VersaoLote(e, modalidade_));
    Poe(cabecalho, "CONVENIO", ConvenioLote(e));
    Poe(cabecalho, "ENDERECO", TextoNome(e.Parametro("ENDERECO").AsString()));
    Poe(cabecalho, "CIDADE", TextoNome(e.Parametro("CIDADE").AsString()));
    Poe(cabecalho, "CEP", e.Parametro("CEP").AsString());
    Poe(cabecalho, "COMPLEMENTO_CEP", e.Parametro("COMPLEMENTO_CEP").AsString());
    Poe(cabecalho, "UF", TextoNome(e.Parametro("UF").AsString()));
    Poe(cabecalho, "FORMA_PAGAMENTO", FormaPagamentoLote(modalidade_));
    Completa(Registro240::HeaderLote, cabecalho, modalidade_, nullptr);
    RegistroFixo rodape(Layout(Registro240::TrailerLote, modalidade_));
    Poe(rodape, "BANCO", banco_);
    // The trailer goes in with only the bank set; its total is written by FechaLote. lote_ points
    // into the file, which owns the batch.
    lote_ = &arquivo_->NovoLote(std::move(cabecalho), std::move(rodape));
    e.Senha.QtdeRegistrosControle += 2;
    centavosLote_ = 0;
  }
  const ValoresPagamento v = Valores(p);
  for (const Registro240 tipo : Registros(modalidade_)) {
    // Only an FGTS payment has the complement; the other bills are written with segment O alone.
    if (tipo == Registro240::W && p.Numero("PAGAMENTO_FGTS") != 1) continue;
    RegistroFixo& r = Registro(tipo, modalidade_);
    Poe(r, "BANCO", tipo == Registro240::W ? BancoW(e) : banco_);
    Preenche(tipo, r, e, p, v);
    // Runs after Preenche, so a bank's own values prevail over the generic ones, and before the
    // record enters the batch.
    Completa(tipo, r, modalidade_, &p);
    lote_->AdicionaSegmento(r, v.titulo);
    // The record is reused for the next payment, and a field not set again would otherwise carry
    // this payment's value.
    r.Limpa();
    e.QtdeTitulosRemessa += 1;
  }
  const std::string valor = Centavos(v.item);
  // Sums the rounded cents actually written, so the trailer agrees with the detail records and no
  // floating-point error builds up.
  centavosLote_ += std::stoll(valor);
  e.Senha.ValorTotalArquivo += v.valor;
}

// Writes the sum into the trailer of the open batch. It leaves lote_ set: the callers then point
// it to a new batch or to null.
void LeiautePagamento240::FechaLote() {
  if (!lote_) return;
  Poe(lote_->Trailer(), "VALOR_TOTAL", std::to_string(centavosLote_));
  Completa(Registro240::TrailerLote, lote_->Trailer(), modalidade_, nullptr);
}

// Needs Prepara to have created the file. Clearing lote_ keeps a later FechaLote from touching a
// batch already closed.
std::vector<std::string> LeiautePagamento240::Fecha(ExecucaoPagamento& e) {
  FechaLote();
  lote_ = nullptr;
  std::vector<std::string> linhas = arquivo_->Linhas();
  // Counts every line, headers and trailers included.
  e.Senha.QtdeRegistrosArquivo = static_cast<double>(linhas.size());
  return linhas;
}

// Hands the format over to the common payment routine. Both Envio levels and Senha are
// dereferenced at once, so none may be null.
void GeraPagamento240(EnvioPagamento** Envio, SenhaPagamento* Senha, LeiautePagamento240& leiaute) {
  GeraPagamentoEletronico(**Envio, *Senha, leiaute);
}

}  // namespace kapro
