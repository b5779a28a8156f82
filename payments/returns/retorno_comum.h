#pragma once
// What the payment return readers share: the file's lines, fields by position, the lookups
// of the items a payment file carried, and the checks that a file is of the reader's layout.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "payments/returns/retorno_pagamento.h"

namespace kapro {

// Positions of a field (1-based, inclusive); p = 0: not read from the line.
struct Faixa {
  size_t p = 0, q = 0;
};

// Positions p-q (1-based, inclusive) of a line, trimmed; what there is of a short line.
std::string_view Trecho(std::string_view linha, size_t p, size_t q);
// The same as UTF-8 text.
std::string TextoRetorno(std::string_view linha, size_t p, size_t q);
// An amount in cents: the field's digits / 100. A field that is not digits only (a sign, a
// blank inside) raises EConvertError.
double ValorRetorno(std::string_view linha, size_t p, size_t q);
// A key or number of a line: its digits (nothing else) as a number, whatever its leading
// zeros; nothing when it is empty, not digits only, or over 18 digits after those zeros.
std::optional<double> NumeroCampo(std::string_view campo);
// A date of day, month and year (DDMMYYYY, or DDMMYY with the years of this century); Null
// for zeros or a date that does not exist.
Variant DataDMA(std::string_view campo);
// The same for year-month-day fields (YYYYMMDD or YYMMDD).
Variant DataAMD(std::string_view campo);

// "" for Null.
std::string TextoNulo(const Variant& valor);
// BANCO "/" AGENCIA "-" DIGITO_AGENCIA "/" CONTA_CORRENTE "-" DIGITO_CONTA_CORRENTE.
std::string FormaCompleta(const LinhaRetorno& linha);

// The lines of the return file (LinhasArquivoBanco); an empty file is refused.
std::vector<std::string> LinhasRetorno(const std::string& arquivo);

// A return file that is a remittance: the warning, then the silent abort.
[[noreturn]] void RecusaRemessa(ProcessarRetornoForm& form);
// Refuses a file with a line wider than `largura`, naming the line; a shorter line lost its
// trailing blanks and gets them back (LinhaAlemDaLargura).
void VerificaLargura(std::vector<std::string>& linhas, size_t largura, std::string_view leiaute);

// What a payment line matched: the title (or transfer) number and the modality id.
struct ItemRetorno {
  double Titulo = 0;
  double Modalidade = 0;
};

// The lookups of the payment items not yet confirmed by an earlier return.
class ItensPagamento {
 public:
  explicit ItensPagamento(db::Connection& base);
  std::optional<ItemRetorno> Item(double sequencial);
  std::optional<ItemRetorno> Transferencia(double id);
  // Whether the transfer `id`, confirmed or not, credits the line's account (bank, branch and
  // account, compared as numbers): a bare number in a credit line may be a transfer's or an
  // item's.
  bool CreditaTransferencia(double id, std::string_view banco, std::string_view agencia,
                            std::string_view conta);
  // A modality by the bank's tracking code, while its item is not yet confirmed.
  std::optional<ItemRetorno> Rastreamento(const std::string& codigo);

 private:
  std::optional<ItemRetorno> Busca(db::Statement& consulta, const Variant& chave, bool titulo);
  std::unique_ptr<db::Statement> item_, transferencia_, contaTransferencia_, rastreamento_;
};

// The payment reference the writers put into a line ("D1234": a title's item, "T51": a
// transfer), or nothing when the field is not one.
struct Referencia {
  char Tipo = 0;
  double Numero = 0;
};
std::optional<Referencia> LeReferencia(std::string_view campo);

}  // namespace kapro
