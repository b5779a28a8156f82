#pragma once
// The nosso-número reservation of a receivable title: the next number of the bank's or the
// account's range, written on the title in one short write transaction of its own, committed at
// once. A number given is never given again, whatever happens to the boleto afterwards.
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace kapro {

// The title's bank number (NUMERO_TITULO_BANCO). A title that already has one (neither null nor
// ".") keeps it; otherwise the next number of its range is reserved: per bank when the bank's
// TIPO_NUMERACAO_BOLETO is "B" (the default), else per account (the title's own account, else
// the bank's default account). The number is the account's PREFIXO_BOLETO followed by the
// counter, zero-filled to the width of the range end when there is one. A range that has run out
// refuses the title and reserves nothing. Refuses to run inside a transaction of the caller's:
// the reservation must commit on its own without committing the caller's work.
std::string GeraNossoNumero(db::Connection& conn, double SequencialTituloReceber);

// The reservation of several titles in one short transaction, committed at once: each title's
// number, or why it got none (Erro; its reservation alone is undone), and the range warning
// after its number was drawn.
struct ReservaNossoNumero {
  std::string Numero, Erro, Aviso;
};
std::vector<ReservaNossoNumero> GeraNossoNumeros(db::Connection& conn,
                                                 const std::vector<double>& titulos);

// The range check of an account (AcabouFaixaNN). Acabou when the next number lies beyond the
// range end; Mensagem "A faixa de nosso-número ... acabou!" when the next number is the range
// end or beyond, "A faixa de nosso-número atual ... está acabando!!" when FLAG_MENSAGEM is 1 and
// the last number plus QUANTIDADE_RESTA_MSG reaches the end, empty otherwise (also without a
// range end, or when the account is not of an agency of the bank). Numbering as
// GeraNossoNumero: the bank's row for "B", else the account's. The range-ended text is also
// the refusal of a title whose range has run out.
struct FaixaNossoNumero {
  bool Acabou = false;
  std::string Mensagem;
};
FaixaNossoNumero VerificaFaixaNossoNumero(db::Connection& conn, double CodigoBanco,
                                          double SequencialConta);

}  // namespace kapro
