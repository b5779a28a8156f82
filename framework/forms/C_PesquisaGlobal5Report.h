#pragma once
// The multi-select search: like the fifth-generation search, with an active/inactive filter
// and, when asked, a tick column; returns the chosen values as a list of texts.
#include <optional>
#include <string>
#include <vector>

#include "framework/forms/search_dialog.h"
#include "platform/data/update_sql.h"

namespace kapro {

struct TParametrosPesquisa {
  std::string Sql;
  int ResultField = 1;  // with several rows ticked: the field returned, 0 being SEL
  int DefaultField = 2;
  int DefaultOperator = 3;
  std::string nomeCampoAtivo;
  pgStyle Style = pgWordSearch;
  bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public SearchDialogBase {
 public:
  explicit TF_PesquisaGlobal5Report(db::Connection* connection, QWidget* owner = nullptr);

  ui::Panel* pnlAtivo;
  ui::CheckBox* chkAtivos;
  ui::CheckBox* chkInativos;
  ui::Panel* pnlMultiplasSelecao;
  ui::SpeedButton* b_SelecionarTodos;
  ui::SpeedButton* b_DesmarcarTodos;
  ui::SpeedButton* b_InverterSelecao;

  TParametrosPesquisa parametrosPesquisa;

  // The chosen values (nullopt when cancelled or on an error, which is shown; more than nine
  // data columns is one); the parameters are reset.
  std::optional<std::vector<std::string>> Open();
  void B_LocalizaClick() override;

 private:
  void Reset() { parametrosPesquisa = TParametrosPesquisa(); }
  void BuildQuery();
  // Sets SEL on every row: 1, 0, or 1 - SEL (-1).
  void Marca(int valor);
  void Colore(int position, int column, QColor& text, QColor& background);
  data::UpdateSQL UPD_Query;
};

}  // namespace kapro
