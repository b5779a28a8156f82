#pragma once
// The CNAB 240 payment file every CNAB 240 writer shares: the walk grouped into batches by
// payment form and purpose, the amounts of a payment, the counters, and the records filled by
// field name. A bank's writer is a declaration on it: its layouts (a field the bank leaves
// blank is simply not a value field there), its constants, its checks and the few rules of its
// own, each an override below.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bankfiles/cnab240.h"
#include "core/registro_fixo.h"
#include "payments/remittance/gerador_pagamento.h"

namespace kapro {

// The records a payment form writes for each payment.
enum class Segmentos240 {
  Credito,       // A, B
  CreditoInss,   // A, B, D
  Pix,           // A, B, J, J-52 in their PIX forms
  Boleto,        // J, J-52
  BoletoSemJ52,  // J
  Conta,         // O, and W for an FGTS payment
  Tributo,       // N
  Nenhum,
};

// The records of the file, for the layout a bank gives each.
enum class Registro240 {
  HeaderArquivo,
  HeaderLote,
  A,
  B,
  D,
  I,
  J,
  J52,
  O,
  W,
  N,
  TrailerLote,
  TrailerArquivo
};

// The amounts of one payment, computed before its segments.
struct ValoresPagamento {
  double valor = 0;       // VALOR_BRUTO
  double item = 0;        // the amount the detail records carry and the batch sums
  double acrescimos = 0;  // additions of a title
  double desconto = 0;    // deductions of a title, the rebate included
  std::string titulo;     // names the payment in refusals
};

// True when `modalidade` is one of `lista`.
bool Em(std::string_view modalidade, std::initializer_list<std::string_view> lista);
// The first n characters.
std::string Primeiros(std::string_view texto, size_t n);
// The character at i as a text, "" past the end.
std::string Caractere(std::string_view texto, size_t i);
// Zero-filled on the left to n characters (a longer text stays whole).
std::string ZerosEsquerda(std::string texto, size_t n);
// "1" for a natural person ("F"), else "2".
std::string TipoInscricao(std::string_view tipoPessoa);
// The additions and deductions of a title: expenses, boleto fee, interest and fine added; the
// rebate, the discount granted up to the payment date and the daily discount to the due date
// deducted. A transfer has neither.
ValoresPagamento ValoresTitulo(const ConsultaPagamento& p, TDateTime pagamento, TDateTime hoje);
// The additions and deductions of a title as Pagfor, Itau and Santander reckon them: the
// expenses, and when the title is late its fine and interest (only one of them beside
// expenses); the rebate, and the discount granted up to the payment date or else the daily
// discount for the days the due date is still ahead. A transfer has neither.
ValoresPagamento ValoresAtraso(const ConsultaPagamento& p, TDateTime pagamento, TDateTime hoje);
// The date a credit of segment A is made on, for the banks that date it by the title's due
// date: that date, or the payment date when the payment has none (a transfer).
std::string DataCreditoVencimento(const ConsultaPagamento& p, TDateTime pagamento);
// The boleto's 44-digit bar code from its parts; without a document amount it is rebuilt from
// the due date (column `vencimento`) and the amount paid, with its check digit computed again.
std::string CodigoBarrasBoleto(const ConsultaPagamento& p, double valor,
                               std::string_view vencimento);

class LeiautePagamento240 : public LeiautePagamento {
 public:
  void Prepara(ExecucaoPagamento& e) override;
  // The generic, Banco do Brasil and Bradesco files leave the suppliers' numbers unchecked.
  bool ValidaCnpjCpf() const override { return false; }
  std::string Ordem() const override {
    return "V.MODALIDADE_PAGAMENTO, V.FINALIDADE_DOC, V.TIPO, V.SEQUENCIAL_ITEM_PAGAMENTO";
  }
  void Verifica(ExecucaoPagamento& e, const ConsultaPagamento& p,
                const Problema& problema) override;
  void Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) override;
  std::vector<std::string> Fecha(ExecucaoPagamento& e) override;

 protected:
  // The bank's code in every record (the account's bank in the generic file).
  virtual std::string Banco(const ExecucaoPagamento& e) const;
  virtual std::string NomeBanco(const ExecucaoPagamento& e) const;
  virtual std::string VersaoArquivo(const ExecucaoPagamento& e) const;
  virtual std::string Densidade(const ExecucaoPagamento& e) const;
  virtual std::string VersaoLote(const ExecucaoPagamento& e, std::string_view modalidade) const;
  virtual std::string ConvenioArquivo(const ExecucaoPagamento& e) const;
  virtual std::string ConvenioLote(const ExecucaoPagamento& e) const;
  // Positions 223-224 of the batch header.
  virtual std::string FormaPagamentoLote(std::string_view modalidade) const;
  virtual Segmentos240 SegmentosDaModalidade(std::string_view modalidade) const;
  // The records of each payment of a batch, in order (by default those of its Segmentos240;
  // W only for an FGTS payment); none for a modality the file does not send.
  virtual std::vector<Registro240> Registros(std::string_view modalidade) const;
  virtual const LayoutFixo& Layout(Registro240 registro, std::string_view modalidade) const;
  // The clearing code of segment A.
  virtual std::string Camara(const ConsultaPagamento& p, std::string_view modalidade) const;
  // The banks that name a payment by its item number alone, date its boletos and bills by the
  // title's due date and date a bill's payment by the run.
  virtual bool PorItem() const { return false; }
  // The payment's own number, which the bank's return echoes: the kind and the item number, or
  // the item number alone.
  std::string Referencia(const ConsultaPagamento& p) const;
  // The due date of a boleto (segment J and its rebuilt bar code) and of a bill (segment O).
  std::string_view ColunaVencimentoBoleto() const;
  std::string_view ColunaVencimentoConta() const;
  // The payment date of segment O.
  std::string PagamentoConta(const ConsultaPagamento& p) const;
  // The bank code of segment W.
  virtual std::string BancoW(const ExecucaoPagamento& e) const;
  virtual ValoresPagamento Valores(const ConsultaPagamento& p) const;
  // The bank's own checks of a payment.
  virtual void VerificaBanco(ExecucaoPagamento& e, const ConsultaPagamento& p,
                             const Problema& problema);
  // The bank's last word on a record filled by the base (`p` null for headers and trailers).
  virtual void Completa(Registro240, RegistroFixo&, std::string_view /*modalidade*/,
                        const ConsultaPagamento* /*p*/) {}

  TDateTime Agora() const { return agora_; }
  // The cents the batch being written sums.
  int64_t CentavosLote() const { return centavosLote_; }
  // The account's parameter of the run being written.
  const Variant& Parametro(std::string_view coluna) const { return execucao_->Parametro(coluna); }
  TDateTime DataPagamento() const { return dataPagamento_; }

 private:
  void FechaLote();
  RegistroFixo& Registro(Registro240 registro, std::string_view modalidade);
  // The values the base gives a detail record.
  void Preenche(Registro240 tipo, RegistroFixo& r, const ExecucaoPagamento& e,
                const ConsultaPagamento& p, const ValoresPagamento& v) const;

  const ExecucaoPagamento* execucao_ = nullptr;
  std::vector<std::pair<std::string, std::string>> lotes_;  // modality and purpose
  TDateTime agora_, dataPagamento_;
  std::string pagamento_;  // DDMMYYYY
  std::string banco_;
  std::optional<Arquivo240> arquivo_;
  Lote240* lote_ = nullptr;  // the batch being filled
  std::string modalidade_, finalidade_;
  int64_t centavosLote_ = 0;
  // The detail records, by layout, filled again for each payment.
  std::vector<std::pair<const LayoutFixo*, RegistroFixo>> registros_;
};

// Sets a value field the record's layout has; does nothing for a field it lacks or that is
// blank, zero or constant there. With `cortar` the value is cut to the field's width first.
void Poe(RegistroFixo& r, std::string_view campo, std::string_view valor, bool cortar = false);

// Runs the frame with a CNAB 240 layout.
void GeraPagamento240(EnvioPagamento** Envio, SenhaPagamento* Senha, LeiautePagamento240& leiaute);

}  // namespace kapro
