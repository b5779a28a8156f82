#pragma once
// "Detalhes Instrução": one bank instruction of a receivable title entered (date, kind from the
// catalogue with the user's permission, complement by the kind's rules, observation) or, for
// an existing one, its observation changed.
#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Titulo_Receber_Novo_Detalhe_Instrucao : public TF_DetailGrid2 {
 public:
  // `instrucoes`: the title's instruction list; `titulo`: the title being shown.
  TF_Titulo_Receber_Novo_Detalhe_Instrucao(db::Connection& conn, data::DataSource& instrucoes,
                                           data::DataSource& titulo, QWidget* owner);
  ~TF_Titulo_Receber_Novo_Detalhe_Instrucao() override;

  ui::DBEdit* RadiveDBDateTimeEdit1;
  ui::DBEdit* DBEdit1;
  ui::SpeedButton* b_instrucao;
  ui::DBText* DBText3;
  ui::DBEdit* DBEdit2;
  ui::DBMemo* DBMemo1;

  void Novo() override;
  void FormShow() override;
  void B_NovoClick() override;
  void DBEdit1Exit();
  void b_instrucaoClick();

 private:
  db::Connection& conn_;
  data::DataSource& instrucoes_;
  data::DataSource& titulo_;
};

extern TF_Titulo_Receber_Novo_Detalhe_Instrucao* F_Titulo_Receber_Novo_Detalhe_Instrucao;

}  // namespace kapro
