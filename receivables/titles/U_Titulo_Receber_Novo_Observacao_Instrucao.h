#pragma once
// "Observação Instrução": the observation of a title's bank instruction, read-only.
#include "framework/forms/C_Filter.h"
#include "platform/data/data_source.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Titulo_Receber_Novo_Observacao_Instrucao : public TFilter {
 public:
  // `instrucao`: the title's instruction rows (field OBSERVACAO).
  explicit TF_Titulo_Receber_Novo_Observacao_Instrucao(data::DataSource& instrucao,
                                                       QWidget* owner = nullptr);
  ~TF_Titulo_Receber_Novo_Observacao_Instrucao() override;

  ui::DBMemo* DBMemo1;
  // A vertical scroll bar only for an observation of more than 500 characters.
  void FormShow();

 private:
  data::DataSource& instrucao_;
};

// Shows the current instruction's observation modally (the instruction grid's action).
void MostraObservacaoInstrucao(data::DataSource& instrucao, QWidget* owner);

}  // namespace kapro
