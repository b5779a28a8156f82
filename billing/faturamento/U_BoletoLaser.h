#pragma once
// The boleto run on plain paper of billed invoices: for each open boleto title of the invoices
// the title gets its nosso número (committed on its own), the account's range is checked with
// its warning, the boleto model is filled by the issuing run's rules and printed at once.
#include <functional>
#include <string>
#include <vector>

#include "boleto/bkCobranca.h"
#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "core/datetime.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"

namespace kapro {

class TImpressaoBoletoLaser {
 public:
  explicit TImpressaoBoletoLaser(db::Connection& conn);

  // The titles: the issuing run's title query over the invoices listed under key 9 of
  // KAPRO.CLAUSULA_IN, of the bank :BANCO (0 every bank), ordered by invoice and title.
  data::Query Q_Impressao_Boleto_Laser;
  // Lists the invoices under key 9 and opens the title query; false when it has no row.
  // OpcaoValor as the issuing run (0 the title's value, 1 the open balance at DataBase).
  bool Abre(const std::vector<double>& Notas, double Banco, TDateTime DataBase, int OpcaoValor);

  // The run over the opened title query: nothing when the boletos of one of its invoices are
  // not released. A title whose range has run out is refused with the range text in the warning
  // form and the run goes on. Returns the boletos printed.
  int Imprime();

  // Where a filled boleto goes; by default Imprimir on `Impressora` ("" the default printer).
  std::function<void(TbkTitulo&)> Saida;
  std::string Impressora;
  // The host's changes to a filled title before it goes out; none by default.
  std::function<void(const data::DataSet& titulo, ModeloPreenchido& m)> Ajuste;
  // A title of an account flagged UTILIZA_COBREBEMX, with its nosso número, goes to the outside
  // boleto component instead, when one is installed; unset, or without a component, the title
  // is printed through the boleto model as the others.
  std::function<void(const data::DataSet& titulo, const std::string& nossoNumero)> Externo;

  // The account of the current title whose range is checked.
  double sequencial_conta = 0;
  // Why titles of the last run got no boleto, in order.
  const std::vector<std::string>& Recusas() const { return recusas_; }

 private:
  db::Connection& conn_;
  TF_eDocImpressaoBoleto modelo_;
  int opcaoValor_ = 0;
  std::vector<std::string> recusas_;
};

}  // namespace kapro
