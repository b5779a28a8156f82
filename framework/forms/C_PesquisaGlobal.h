#pragma once
// The first-generation search dialog: the caller writes the query (with the parameter
// WordSearch when the search bar is used); the typed text fills that parameter in one of
// three match modes. Every column of the chosen row can be read afterwards.
#include <string>
#include <vector>

#include "framework/forms/C_Global_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"

namespace kapro {

class TF_PesquisaGlobal : public TF_Global_Form {
 public:
  explicit TF_PesquisaGlobal(db::Connection* connection, QWidget* owner = nullptr);
  ~TF_PesquisaGlobal() override { DestroyControls(); }

  ui::SpeedButton* B_OK;
  ui::SpeedButton* B_Cancela;
  ui::SpeedButton* B_Tabela;
  ui::Panel* Panel1;
  ui::SpeedButton* B_Pesquisa;
  ui::Label* Label1;
  ui::Edit* Word_Search;
  ui::RadioButton* RadioButton1;  // Conteúdo
  ui::RadioButton* RadioButton2;  // Iniciado por
  ui::RadioButton* RadioButton3;  // Finalizado por
  ui::DBGrid* DBGrid1;
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem* Pesquisar1;
  ui::MenuItem* OK1;
  ui::MenuItem* Cancela1;
  ui::PopupMenu* PopupMenu2;
  ui::MenuItem* Pesquisar2;
  data::Query Query;
  data::DataSource DataSource1{&Query};

  int ResultField = 1;
  bool WordSearch = false;
  QWidget* TableForm = nullptr;

  // The value of column ResultField of the chosen row, or Null.
  Variant Open();
  // Column `index` (1-based) of the row chosen in the last confirmed Open.
  Variant GetResults(int index) const { return Results.at(index - 1); }
  void B_PesquisaClick();

 private:
  void FormShow();
  std::vector<Variant> Results;
};

// Orders the grid's query by the column: ascending, and descending on the next click of the
// same column. A failing order is undone with "Erro no filtro!".
void CliqueTituloPesquisa(ui::DBGrid& Grid, int Column);

// The bank chosen by its name in the shared search: its code, or Null. `marca` is the program
// comment the query carries (may be empty); `soPagamentoEletronico` lists only the banks that
// send payment files.
Variant PesquisaBanco(db::Connection& conn, QWidget* owner, const std::string& marca,
                      bool soPagamentoEletronico = false);

}  // namespace kapro
