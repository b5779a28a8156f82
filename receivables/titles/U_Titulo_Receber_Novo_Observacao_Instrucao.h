#pragma once
// "Observação Instrução": the whole observation of the current instruction of a title,
// read-only.
#include "framework/forms/C_Filter.h"
#include "platform/data/data_source.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Titulo_Receber_Novo_Observacao_Instrucao : public TFilter {
 public:
  TF_Titulo_Receber_Novo_Observacao_Instrucao(data::DataSource& instrucao,
                                              QWidget* owner = nullptr);
  ~TF_Titulo_Receber_Novo_Observacao_Instrucao() override;

  ui::DBMemo* DBMemo1;
};

}  // namespace kapro
