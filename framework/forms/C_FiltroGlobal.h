#pragma once
// The typed-criterion filter: the user writes (or composes with the operator buttons) an SQL
// condition and an ordering for a browse query. The resulting statement is tested as a
// read-only query before it is accepted, so a criterion can never write or change the schema.
#include <string>
#include <vector>

#include "framework/forms/C_Global_Form.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"

namespace kapro {

struct ParametroFiltro {
  Variant Valor;
  std::string Nome;
  int Tipo = 0;  // the field type as an integer
};

class TF_FiltroGlobal : public TF_Global_Form {
 public:
  explicit TF_FiltroGlobal(QWidget* owner = nullptr);

  ui::SpeedButton* B_OK;
  ui::SpeedButton* B_Cancela;
  ui::PageControl* PageControl1;
  ui::TabSheet* TabSheet1;
  ui::ListBox* ListFieldWhere;
  ui::Memo* MemoWhere;
  ui::SpeedButton* SpeedButton1;  // Limpar
  ui::SpeedButton* SpeedButton2;  // Restaurar
  ui::SpeedButton *SpeedButton3, *SpeedButton6, *SpeedButton14, *SpeedButton16, *SpeedButton13,
      *SpeedButton15, *SpeedButton7, *SpeedButton11, *SpeedButton10, *SpeedButton12, *SpeedButton9,
      *SpeedButton8, *SpeedButton4, *SpeedButton5;
  ui::TabSheet* TabSheet2;
  ui::ListBox* ListFieldOrder;
  ui::ListBox* ListFieldOrderSelect;
  ui::CheckBox* ckDesc;
  ui::SpeedButton* B_adiciona;
  ui::SpeedButton* B_Remove;

  std::string SQLCommand;
  std::string ResultCommand;
  std::vector<ParametroFiltro> ParametersValues;
  int ParametersCount = 0;
  std::string Valor;
  std::string SQL_MAINTABLE;
  std::string CONDICAO_EXTRA;

  // The new SQL text; with Oculto the dialog is not shown. On cancel, the query's own text;
  // when the hidden OK step fails, "".
  std::string Filtro(data::Query& MainTable, bool Oculto);
  std::string Expressao(const std::string& titulo, const std::string& operador);
  std::string ExpressaoLike(int opcao);
  // The order list as SQL: NOME,"DATA" desc.
  std::string AjustaOrdemDesc() const;
  void B_OKClick();

 private:
  std::string CampoSelecionado() const;
  std::string FormataValor(const std::string& valor) const;
  void Acrescenta(const std::string& fragmento);
  data::Query* MTable = nullptr;
  std::string StrWhere;
};

}  // namespace kapro
