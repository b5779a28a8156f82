#pragma once
// "Detalhes Recebimento Título": one settlement line of the settlement form, entered gross or
// net, with two surcharges and two discounts each with its accounting account, the date and an
// observation. Grava stores the line as typed (its Tag 1), Sair leaves it as it was (Tag 0).
#include "framework/forms/C_DetailGrid2.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Recebimento_Titulo;

class TF_Recebimento_Titulo_Banco_Detalhe : public TF_DetailGrid2 {
 public:
  // `empresa`: the settlement company (its parameters and account scope).
  TF_Recebimento_Titulo_Banco_Detalhe(db::Connection& conn, data::DataSource& linhas,
                                      double empresa, QWidget* owner = nullptr);
  ~TF_Recebimento_Titulo_Banco_Detalhe() override;

  ui::DBText *DBText1, *DBText2, *DBText3, *DBText4, *DBText5;
  ui::RadioButton *Radio_Bruto, *Radio_Liquido;
  ui::DBEdit *DBEdit1, *DBEdit6;                       // gross, net
  ui::DBEdit *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit10;  // surcharges 1, 2, discounts 1, 2
  ui::DBEdit *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5;   // their account numbers
  ui::SpeedButton *b_ca1, *b_ca2, *b_cd1, *b_cd2;
  ui::Label *Label_CA1, *Label_CA2, *Label_CD1, *Label_CD2;
  ui::DBEdit* DBEdit11;  // date
  ui::DBMemo* DBMemo1;

  void FormShow() override;
  void Verifica_Opcao();
  void Atualiza_Valor();
  void B_GravaClick() override;
  void B_SairClick() override;
  // The description of the account of field i (0 to 3) shown in its label.
  void ContaExit(int i);
  void PesquisaConta(int i);

 private:
  db::Connection& conn_;
  data::DataSource& linhas_;
  double empresa_;
};

extern TF_Recebimento_Titulo_Banco_Detalhe* F_Recebimento_Titulo_Banco_Detalhe;

}  // namespace kapro
