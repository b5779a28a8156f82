#pragma once
// "Recebimento Título": the bank settlement of the settlement form's lines: account, bank
// history, movement species, document and date; OK writes one credit movement for the lines'
// net amounts and a settlement record per title, in one transaction.
#include <string>

#include "framework/forms/C_Filter.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Recebimento_Titulo;
class TF_Recebimento_Titulo_Banco_Detalhe;

// The active bank account of a number for a settlement type: within the company scope when
// `escopo`, permitted for the type. Its key, or 0 when there is none.
struct ContaBancaria {
  double Sequencial = 0;
  std::string Nome, Banco, Agencia, NomeBanco, NomeAgencia;
};
ContaBancaria LeContaBancaria(db::Connection& conn, const std::string& numero, double tipoBaixa,
                              double empresa);

class TF_Recebimento_Titulo_Banco : public TFilter {
 public:
  TF_Recebimento_Titulo_Banco(db::Connection& conn, TF_Recebimento_Titulo& form);
  ~TF_Recebimento_Titulo_Banco() override;

  std::string operacao;
  double seq_conta = 0;
  double seq_movimento_bancario = 0;

  ui::Edit* Edit3;  // account
  ui::SpeedButton* b_conta;
  ui::Label *Label3, *Label4, *Label5, *Label6, *Label7;  // name, bank, agency, their names
  ui::Edit* Edit5;                                        // history
  ui::SpeedButton* b_historico;
  ui::Label* Label8;
  ui::Edit* Edit6;  // species
  ui::SpeedButton* b_especie;
  ui::Edit *Edit7, *DateEdit1;  // document, date
  ui::DBGrid* DBGrid1;
  ui::SpeedButton *b_modifica, *b_exclui;
  ui::Label *Label9, *Label14;  // total, currency

  void FormShow();
  // The account field left (by the user when `usuario`): false when no account matches.
  bool Edit3Exit(bool usuario);
  void Edit5Exit(bool usuario);
  bool Edit7Exit();
  void b_contaClick();
  void b_historicoClick();
  void b_especieClick();
  void b_modificaClick();
  void b_excluiClick();
  void B_OKClick() override;
  void B_CancelaClick() override;

 private:
  void Total();
  db::Connection& conn_;
  TF_Recebimento_Titulo& form_;
  TF_Recebimento_Titulo_Banco_Detalhe* detalhe_;
};

extern TF_Recebimento_Titulo_Banco* F_Recebimento_Titulo_Banco;

}  // namespace kapro
