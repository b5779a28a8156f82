#pragma once
// Browse forms: the rows of one main query in a grid with the commands new, change, delete,
// filter, print and close. TF_EntryGrid2 and TF_EntryGrid5 are the two bases of every browse
// form; descendants assign MainTable and Grid and bind their own new/change/delete code.
#include <string>

#include "framework/forms/C_Global_Form.h"
#include "framework/reports/U_Listagem5.h"
#include "platform/data/mem_table.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"

namespace kapro {

// A field name as the ordering clauses quote it: double quotes, an inner quote doubled.
std::string CampoEntreAspas(const std::string& campo);

// Orders the grid's query by the column's field: the query is wrapped once in
// "SELECT * FROM (...) X", then the lines "/* Clausula ORDER BY */" and "ORDER BY <field>"
// (+ the direction when `alternaDirecao`: ASC, then DESC on the next click) replace the
// previous ordering. Returns the quoted field name.
std::string CliqueTituloGrid(ui::DBGrid& grid, int coluna, bool alternaDirecao = false);

// The line-based ordering of the fifth generation: the lines from the last
// "/* Clausula ORDER BY */" line on are dropped (when that line is not the first), the line
// "/* Clausula WHERE */" is added (always when there was no ORDER BY line, or, with
// `whereSeFalta`, only when the text lacks it), then "/* Clausula ORDER BY */" and
// "ORDER BY <field>"; the query is opened.
void OrdenaPorColuna(data::Query& query, const std::string& campo, bool whereSeFalta);

// Empties Destino and appends every row of Origem, copying the fields by position.
void CopiaRegistros(data::MemTable& Destino, data::DataSet& Origem);

// Titles a listing built from a grid (TF_Listagem or TF_Listagem5) and shows it in the preview.
void ImprimeListagem(TF_Listagem5& listagem, const std::string& titulo);

// The parts both bases share: toolbar commands, pop-up menu, restrictions, listing print.
class TF_EntryGridBase : public TF_Global_Form {
 public:
  explicit TF_EntryGridBase(QWidget* owner);
  // Runs FormDestroy while the form is still whole (ui::Form's OnDestroy runs after the parts
  // of every derived form are gone); a derived form's override runs in its own destructor.
  ~TF_EntryGridBase() override;

  ui::SpeedButton *B_Novo, *B_Altera, *B_Exclui, *B_Filtro, *B_Print, *B_Sair;
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem *Novo1, *Altera1, *Exclui1, *Filtro1, *Imprime1, *Sair1;

  data::Query* MainTable = nullptr;
  ui::DBGrid* Grid = nullptr;  // the grid B_PrintClick prints
  std::string Log_Kapro;
  bool NO_Insert = false, NO_Update = false, NO_Delete = false;

  virtual void B_AlteraClick() {}
  virtual void B_ExcluiClick() {}
  virtual void B_PrintClick() = 0;
  void B_SairClick() override { Close(); }
  virtual void FormDestroy();

 protected:
  // The user's restrictions, read from the database session of MainTable.
  void LeRestricoes();
  // "Listagem " and the form's caption.
  std::string TituloListagem() const;
};

class TF_EntryGrid2 : public TF_EntryGridBase {
 public:
  explicit TF_EntryGrid2(QWidget* owner = nullptr);

  ui::MenuItem* Permisses1;
  std::string SQL_INICIAL_Filtro, ULTIMO_CRITERIO_Filtro, ULTIMO_ORDER_BY_Filtro,
      ULTIMA_CONDICAO_EXTRA;
  data::Query* MainTableFiltro = nullptr;

  void SetMaintableFiltro(data::Query* query) { MainTableFiltro = query; }
  const std::string& GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
  const std::string& GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
  // The filter dialog on MainTableFiltro, starting from the initial SQL with the last criterion,
  // order and extra condition; a new statement replaces the query's and opens it, with the
  // parameters the dialog kept.
  virtual void B_FiltroClick();
  // The same without showing the dialog, adding `Condicao` as the extra condition.
  void AplicaFiltro(const std::string& Condicao);
  // Re-reads the current row of MainTable from the database by its unique key column, through
  // the form's initial SQL, and copies it into the grid's copy of the row; the cached change
  // is applied with a modify statement that writes nothing. A key no longer in the database
  // changes nothing.
  void AtualizaValueFields(const std::string& pChaveUnica);
  // Title click with the direction toggle; remembers the order for the filter dialog when the
  // grid shows MainTableFiltro.
  void OnCliqueTitulo(ui::DBGrid& grid, int coluna);

  virtual void FormShow();
  void B_PrintClick() override;

 private:
  void Filtra(const std::string& condicaoExtra, bool oculto);
};

class TF_EntryGrid5 : public TF_EntryGridBase {
 public:
  explicit TF_EntryGrid5(QWidget* owner = nullptr);

  ui::SpeedButton *B_Localiza, *B_Pesquisa_Principal;
  // The filter criteria kept between two filter dialogs (conector, campo, operador, valor1,
  // valor2); dropped when the form closes.
  data::MemTable Q_Criterio_Filtro2;

  // Orders MainTable's grid by the clicked column (OrdenaPorColuna, WHERE line only if absent).
  void CliqueTitulo(ui::DBGrid& grid, int coluna);
  // Enables the commands by the restrictions and the presence of rows.
  void Ativa_Desativa_Botoes();
  virtual void B_LocalizaClick() { SetActiveControl(nullptr); }
  // The criteria filter dialog on MainTable, starting from the kept criteria; they are kept
  // again when the user confirms.
  virtual void B_FiltroClick();
  virtual void FormShow();
  void B_PrintClick() override;
  // Binds Ativa_Desativa_Botoes to MainTable's open, post and delete events.
  void SetMainTable(data::Query* query);

 protected:
  // The listing title of the active language and the form's caption.
  std::string TituloListagem() const;
};

}  // namespace kapro
