#pragma once
// A payable title's modalities as a whole: the totals of its rows (live, rejected, settled), the
// amount a new row proposes, and the checks a modality row passes before it is posted.
#include <optional>
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::pagar {

// The totals of a title's modality rows; all 0 for a title without rows.
struct TotaisModalidade {
  double Lancado = 0;    // every row
  double Rejeitado = 0;  // rows whose electronic payment the bank rejected (once per item)
  double Liquidado = 0;  // rows whose electronic payment the bank confirmed (once per item)
  double Baixada = 0;    // rows a payment of the title settled
  // What the live rows cover: rejected rows do not count.
  double Total() const { return Lancado - Rejeitado; }
};
TotaisModalidade LeTotaisModalidade(db::Connection& conn, double titulo);

// What a new modality row proposes: the updated value less what the live modalities not yet
// settled already cover.
double ValorNovaModalidade(double valorAtualizado, const TotaisModalidade& totais);

// The title and the row's history that the checks read.
struct ContextoModalidade {
  bool ValidarCnpjCpf = false;  // configuration validar_cnpj_cpf = 1
  bool Editando = false;        // the row existed; else it is being inserted
  double ValorAntigo = 0;       // the row's value before this edit
  double ValorLiquido = 0, Valor = 0, ValorAberto = 0, ValorAtualizado = 0;  // of the title
  TotaisModalidade Totais;
  std::string LeiautePagfor;  // payment-file layout of the paying bank
};

// A refusal: its message, an error (else a warning) dialog, and the column whose control
// takes the focus ("" for none).
struct RecusaModalidade {
  std::string Mensagem;
  bool Erro = false;
  std::string Foco;
};

// The checks before the current row of `m` is posted, in their order; on the way they complete
// the row (account types "1"/"2" as "01"/"02" for PIX, Bradesco's account digits for form 31,
// the paying bank as the boleto's bank, fields that a modality does not carry cleared).
std::optional<RecusaModalidade> ChecaModalidade(data::DataSet& m, const ContextoModalidade& c);

}  // namespace kapro::pagar
