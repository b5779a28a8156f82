#pragma once
// The search dialogs over any SELECT: the caller's statement is wrapped, the user searches in
// one of its columns with an operator and a case mode, and orders by a column title. The
// column and the operator come from fixed lists; the typed value is always a bound parameter.
#include <string>
#include <vector>

#include "framework/forms/C_Global_Form.h"
#include "framework/forms/enter_rule.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"

namespace kapro {

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// Arguments of Open, named so that no caller can swap them.
struct PesquisaArgs {
  std::string SQL;
  int ResultField = 1;      // 1-based column whose value is returned
  int DefaultField = 1;     // 1-based entry of the column list preselected
  int DefaultOperator = 1;  // 1-based entry of the operator list preselected
  pgStyle Style = pgWordSearch;
  std::string OrderField;  // empty: no initial order
};

// The condition of one search: the comparison text (with the parameter marker) and the value
// bound to it.
struct Condicao {
  std::string Sql;
  std::string Valor;
};

class SearchDialogBase : public TF_Global_Form {
 public:
  enum class Generation { Second, Fifth, Seventh };
  static constexpr const char* kParam = "PESQUISA_VALOR";

  SearchDialogBase(db::Connection* connection, QWidget* owner, Generation generation);
  ~SearchDialogBase() override { DestroyControls(); }

  ui::SpeedButton* B_OK;
  ui::SpeedButton* B_Cancela;
  ui::SpeedButton* B_Tabela;
  ui::SpeedButton* B_Localiza;  // the search button (B_Pesquisa in the search bar of gen. 2)
  ui::Panel* Panel1;
  ui::ComboBox* ComboBox1;
  ui::ComboBox* ComboBox2;
  ui::Edit* Word_Search;
  ui::RadioButton* RadioMaiuscula;
  ui::RadioButton* RadioMinuscula;
  ui::RadioButton* RadioIdentico;
  ui::DBGrid* DBGrid1;
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem* Pesquisar1;
  ui::MenuItem* OK1;
  ui::MenuItem* Cancela1;
  ui::PopupMenu* PopupMenu2;
  ui::MenuItem* Localizar1;
  data::Query Query;
  data::DataSource DataSource1{&Query};

  // Shows the dialog modally; the value of column ResultField of the chosen row, or Null.
  Variant Open(const PesquisaArgs& args);
  Condicao Predicado(const std::string& operador, const std::string& valor) const;

  virtual void B_LocalizaClick();
  void DBGrid1TitleClick(int column);

 protected:
  // Replaces the condition between the WHERE and ORDER BY markers by the one of the search
  // bar (column, case mode, operator) and binds the typed value.
  void InsereCondicao();
  void OpenQuery();
  void FormShow();

 private:
  Generation generation_;
};

class TF_PesquisaGlobal2 : public SearchDialogBase {
 public:
  explicit TF_PesquisaGlobal2(db::Connection* connection, QWidget* owner = nullptr)
      : SearchDialogBase(connection, owner, Generation::Second) {}
};

class TF_PesquisaGlobal5 : public SearchDialogBase {
 public:
  explicit TF_PesquisaGlobal5(db::Connection* connection, QWidget* owner = nullptr)
      : SearchDialogBase(connection, owner, Generation::Fifth) {}
};

class TF_PesquisaGlobal7 : public SearchDialogBase {
 public:
  explicit TF_PesquisaGlobal7(db::Connection* connection, QWidget* owner = nullptr)
      : SearchDialogBase(connection, owner, Generation::Seventh) {}
};

}  // namespace kapro
