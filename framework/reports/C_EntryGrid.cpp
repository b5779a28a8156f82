/*
 * Shared behaviour of the record-list screens: ordering by title click, filtering, printing and
 * enabling buttons by rights and rows. The base class creates the buttons and menu, while the two
 * derived classes place the remaining buttons and set their own show and filter handlers.
 * MainTable is the query at the centre, and ordering and filtering work by rewriting its SQL text
 * and opening it again. On showing, the rights are read before the table is opened. The
 * second-generation form remembers its last filter as texts, the fifth as rows of an in-memory
 * table.
 */
#include "framework/reports/C_EntryGrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

#include "framework/forms/C_FiltroGlobal.h"
#include "framework/forms/C_FiltroGlobal2.h"
#include "framework/forms/traducao.h"
#include "framework/reports/U_Listagem5.h"
#include "framework/reports/U_Preview.h"
#include "platform/data/update_sql.h"

namespace kapro {

namespace {

// Searched for literally when a statement is ordered again, so the spelling must match the marker
// already present in the screens' SQL.
const char* const kOrderBy = "/* Clausula ORDER BY */";
// The direction carries its own comment, so that the next click can recognise in the SQL text
// which order is active.
const char* const kAsc = " ASC /* ORDER ASC */";
const char* const kDesc = " DESC /* ORDER DESC */";

// Scoped, so the cursor also returns to normal when opening a query fails.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Wraps a column name as an SQL identifier and doubles quotes inside it, so A"B becomes "A""B".
std::string CampoEntreAspas(const std::string& campo) {
  std::string quoted = "\"";
  for (char c : campo) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// Orders the grid's query by the clicked column and returns the quoted column name without its
// direction, or an empty text when the grid does not show a data::Query.
std::string CliqueTituloGrid(ui::DBGrid& grid, int coluna, bool alternaDirecao) {
  WaitCursor wait;
  auto* query = dynamic_cast<data::Query*>(grid.Model()->DataSet());
  if (!query) return {};
  const std::string campo = CampoEntreAspas(grid.Model()->Columns().at(coluna).FieldName);
  const std::string texto = query->SQL.Text();
  std::string direcao;
  // Only this column in ascending order turns to descending. The first click on a column gives
  // ASC, the second DESC, the third ASC again, and a click on another column starts with ASC.
  if (alternaDirecao)
    direcao = texto.find("ORDER BY " + campo + kAsc) != std::string::npos ? kDesc : kAsc;
  // With a marker the text before it is reused, which drops the former order. Without one the
  // whole statement becomes a subquery, so the clause can be added whatever the statement ends
  // with; later clicks then find the marker and do not wrap it again.
  const size_t marca = texto.find(kOrderBy);
  const std::string base =
      marca != std::string::npos ? texto.substr(0, marca) : "SELECT * FROM (" + texto + ") X";
  query->Close();
  // Empty lines left at the end by the cut are removed next, so repeated clicks do not lengthen
  // the statement.
  query->SQL.SetText(base);
  while (query->SQL.Count() > 0 && query->SQL[query->SQL.Count() - 1].empty())
    query->SQL.Delete(query->SQL.Count() - 1);
  query->SQL.Add(kOrderBy);
  query->SQL.Add("ORDER BY " + campo + direcao);
  query->Open();
  return campo;
}

// Unlike CliqueTituloGrid, this appends to the statement without wrapping it and gives no
// direction, so the order is ascending.
void OrdenaPorColuna(data::Query& query, const std::string& campo, bool whereSeFalta) {
  WaitCursor wait;
  int marca = -1;
  for (int i = 0; i < query.SQL.Count(); ++i)
    if (query.SQL[i].find(kOrderBy) != std::string::npos) marca = i;
  const bool temWhere = query.SQL.Text().find("/* Clausula WHERE */") != std::string::npos;
  query.Close();
  if (marca > 0) {
    while (query.SQL.Count() > marca) query.SQL.Delete(marca);
  }
  // With whereSeFalta the WHERE marker is added whenever the text lacks one; otherwise only when
  // no ORDER BY marker was cut above.
  if (whereSeFalta ? !temWhere : marca <= 0) query.SQL.Add("/* Clausula WHERE */");
  query.SQL.Add(kOrderBy);
  query.SQL.Add("ORDER BY " + CampoEntreAspas(campo));
  query.Open();
}

// Replaces the content of Destino. Values go across by field position, not by name, so both sides
// need the same field order; surplus fields on either side are ignored. Origem is left at its end.
void CopiaRegistros(data::MemTable& Destino, data::DataSet& Origem) {
  if (Destino.Active()) {
    Destino.EmptyDataSet();
  } else {
    Destino.CreateDataSet();
  }
  for (Origem.First(); !Origem.Eof(); Origem.Next()) {
    Destino.Append();
    for (int i = 0; i < Destino.FieldCount() && i < Origem.FieldCount(); ++i)
      Destino.Fields(i).SetValue(Origem.Fields(i).Value());
    Destino.Post();
  }
}

namespace {

std::string Virgulas(const std::vector<std::string>& itens) {
  std::string texto;
  for (const std::string& item : itens) texto += (texto.empty() ? "" : ",") + item;
  return texto;
}

// Reverses Virgulas for non-empty items without commas: "a,b" gives "a" and "b", and an empty text
// gives no items. A trailing comma yields a last empty item, because the loop also runs when
// inicio equals the length.
std::vector<std::string> Itens(const std::string& virgulas) {
  std::vector<std::string> itens;
  size_t inicio = 0;
  while (!virgulas.empty() && inicio <= virgulas.size()) {
    size_t fim = virgulas.find(',', inicio);
    if (fim == std::string::npos) fim = virgulas.size();
    itens.push_back(virgulas.substr(inicio, fim - inicio));
    inicio = fim + 1;
  }
  return itens;
}

}  // namespace

// The report belongs to the caller and has to be filled before this call; only its title is set
// here.
void ImprimeListagem(TF_Listagem5& listagem, const std::string& titulo) {
  listagem.SetTitulo(titulo);
  TF_Preview preview;
  preview.Execute(listagem);
}

TF_EntryGridBase::TF_EntryGridBase(QWidget* owner) : TF_Global_Form(owner) {
  B_Novo = ToolBar1->AddButton("B_Novo", "&Novo", "Cria um novo registro", 67);
  B_Altera = ToolBar1->AddButton("B_Altera", "&Altera", "Altera o registro corrente", 67);
  B_Exclui = ToolBar1->AddButton("B_Exclui", "&Exclui", "Exclui o registro corrente", 67);
  // These three get the toolbar as parent but no position yet. Each derived constructor places
  // them with AddControl, in its own order and between its own buttons.
  B_Filtro = new ui::SpeedButton("B_Filtro", "&Filtro", ToolBar1, "Filtra os dados");
  B_Print = new ui::SpeedButton("B_Print", "&Imprime", ToolBar1);
  B_Sair = new ui::SpeedButton("B_Sair", "&Sair", ToolBar1);
  B_Altera->OnClick = [this] { B_AlteraClick(); };
  B_Exclui->OnClick = [this] { B_ExcluiClick(); };
  B_Print->OnClick = [this] { B_PrintClick(); };
  B_Sair->OnClick = [this] { B_SairClick(); };

  PopupMenu1 = new ui::PopupMenu("PopupMenu1", this);
  // Menu entries click the buttons instead of calling handlers, so both ways run the same code.
  // The button pointers are copied into the handlers here, so the buttons must be created before
  // the menu.
  auto clica = [](ui::SpeedButton* b) { return [b] { b->Click(); }; };
  Novo1 = PopupMenu1->Add("Novo1", "&Novo", QKeySequence(Qt::Key_Insert), clica(B_Novo));
  Altera1 = PopupMenu1->Add("Altera1", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return),
                            clica(B_Altera));
  Exclui1 = PopupMenu1->Add("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                            clica(B_Exclui));
  PopupMenu1->AddSeparator("N1");
  Filtro1 =
      PopupMenu1->Add("Filtro1", "&Filtro", QKeySequence(Qt::CTRL | Qt::Key_F), clica(B_Filtro));
  Imprime1 =
      PopupMenu1->Add("Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P), clica(B_Print));
  PopupMenu1->AddSeparator("N2");
  Sair1 = PopupMenu1->Add("Sair1", "&Sair", QKeySequence(Qt::ALT | Qt::Key_F4), clica(B_Sair));
  Popup = PopupMenu1;
}

TF_EntryGridBase::~TF_EntryGridBase() {
  FormDestroy();
}

// A set MainTable must still exist at this point; from the destructor this runs after the members
// of a derived form are gone.
void TF_EntryGridBase::FormDestroy() {
  if (MainTable) MainTable->Close();
}

void TF_EntryGridBase::LeRestricoes() {
  // The flags belong to the database session, so they are read over the connection of the main
  // table. An unset flag becomes 0 and restricts nothing.
  data::Query flags(MainTable ? MainTable->Connection() : nullptr);
  flags.SQL.SetText(
      "SELECT NVL(kapro.pkg_kapro.get_NO_INSERT,0) NO_INSERT, "
      "NVL(kapro.pkg_kapro.get_NO_UPDATE,0) NO_UPDATE, "
      "NVL(kapro.pkg_kapro.get_NO_DELETE,0) NO_DELETE from DUAL");
  flags.Open();
  NO_Insert = flags.FieldByName("NO_INSERT").AsInteger() == 1;
  NO_Update = flags.FieldByName("NO_UPDATE").AsInteger() == 1;
  NO_Delete = flags.FieldByName("NO_DELETE").AsInteger() == 1;
}

std::string TF_EntryGridBase::TituloListagem() const {
  return "Listagem " + Caption();
}

std::string TF_EntryGrid5::TituloListagem() const {
  return Traduz({"Listagem ", "Listado", "Report"}) + Caption();
}

void TF_EntryGrid2::B_PrintClick() {
  if (!Grid) return;
  TF_Listagem listagem;
  listagem.CriaRelatorio(*Grid);
  ImprimeListagem(listagem, TituloListagem());
}

void TF_EntryGrid5::B_PrintClick() {
  if (!Grid) return;
  TF_Listagem5 listagem;
  listagem.CriaRelatorio(*Grid);
  ImprimeListagem(listagem, TituloListagem());
}

TF_EntryGrid2::TF_EntryGrid2(QWidget* owner) : TF_EntryGridBase(owner) {
  setObjectName("F_EntryGrid2");
  ToolBar1->AddControl(B_Filtro, 67);
  B_Print->setToolTip("Imprime relatório de conferência");
  // FormShow does not enable it either; a derived form that offers the listing has to do so.
  B_Print->setEnabled(false);
  ToolBar1->AddControl(B_Print, 67);
  B_Sair->setToolTip("Fechar a tela");
  ToolBar1->AddControl(B_Sair, 67);
  PopupMenu1->AddSeparator("N3");
  Permisses1 = PopupMenu1->Add("Permisses1", "Permissões");
  KeyPreview = true;
  B_Filtro->OnClick = [this] { B_FiltroClick(); };
  OnShow = [this] { FormShow(); };
}

void TF_EntryGrid2::FormShow() {
  // The main table is filtered unless the derived form has named another query before showing. Its
  // text is kept as the starting point that the filter dialog and AtualizaValueFields build on.
  if (!MainTableFiltro) MainTableFiltro = MainTable;
  if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->SQL.Text();
  // Lets pending events such as painting run before the database work starts.
  QCoreApplication::processEvents();
  LeRestricoes();
  B_Novo->setEnabled(!NO_Insert);
  // Without the right to change, the button stays usable for viewing and only its caption differs.
  B_Altera->setText(NO_Update ? "&Visualiza" : "&Altera");
  B_Exclui->setEnabled(!NO_Delete);
  Novo1->setEnabled(B_Novo->isEnabled());
  Altera1->setEnabled(B_Altera->isEnabled());
  Exclui1->setEnabled(B_Exclui->isEnabled());
  if (MainTable) MainTable->Open();
}

void TF_EntryGrid2::B_FiltroClick() {
  Filtra(ULTIMA_CONDICAO_EXTRA, false);
}

// Applies a condition without showing the dialog. It is remembered as the extra condition, and
// B_FiltroClick passes it on when the user later opens the filter.
void TF_EntryGrid2::AplicaFiltro(const std::string& Condicao) {
  Filtra(Condicao, true);
}

// Hands the dialog the initial SQL plus the remembered criteria, order and extra condition, then
// installs the statement it returns. Each filter is thus built from the unfiltered text and not on
// top of the previous one.
void TF_EntryGrid2::Filtra(const std::string& condicaoExtra, bool oculto) {
  if (!MainTableFiltro) return;
  // Taken before the dialog runs, because Filtro receives the table itself.
  const std::string atual = MainTableFiltro->SQL.Text();
  std::unique_ptr<TF_FiltroGlobal> filtro(ui::CreateForm<TF_FiltroGlobal>(nullptr));
  filtro->SQL_MAINTABLE = SQL_INICIAL_Filtro;
  filtro->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
  filtro->CONDICAO_EXTRA = condicaoExtra;
  filtro->ListFieldOrderSelect->SetItems(Itens(ULTIMO_ORDER_BY_Filtro));
  const std::string novo = filtro->Filtro(*MainTableFiltro, oculto);
  // All results are copied out first, since reset destroys the dialog and its controls.
  const std::vector<ParametroFiltro> parametros = filtro->ParametersValues;
  const std::string criterio = filtro->MemoWhere->Text();
  const std::string ordem = Virgulas(filtro->ListFieldOrderSelect->Items());
  const std::string condicao = filtro->CONDICAO_EXTRA;
  filtro.reset();
  // "" is a hidden run the dialog refused: nothing changes.
  const QString antes = QString::fromStdString(atual).trimmed();
  // An unchanged statement, apart from case and outer blanks, also ends here, before the
  // remembered criteria are replaced or the table is closed.
  if (novo.empty() ||
      QString::fromStdString(novo).trimmed().compare(antes, Qt::CaseInsensitive) == 0)
    return;
  ULTIMO_CRITERIO_Filtro = criterio;
  ULTIMO_ORDER_BY_Filtro = ordem;
  // Only a hidden run sets the extra condition; a visible run merely passes the remembered one
  // through.
  if (oculto) ULTIMA_CONDICAO_EXTRA = condicao;
  WaitCursor wait;
  MainTableFiltro->Close();
  MainTableFiltro->SQL.SetText(novo);
  for (const ParametroFiltro& p : parametros) {
    // The search goes on after a match, so each parameter of that name receives the value. The
    // type is set before the value.
    for (int i = 0; i < MainTableFiltro->ParamCount(); ++i) {
      data::Param& destino = MainTableFiltro->GetParams()[i];
      if (destino.Name() != p.Nome) continue;
      destino.DataType = static_cast<data::FieldType>(p.Tipo);
      destino.SetValue(p.Valor);
    }
  }
  MainTableFiltro->Open();
}

// Reads the current row again from the database by its key and copies it into the grid's data set,
// without reopening the whole list. pChaveUnica goes into the SQL as a column name and must
// identify one row.
void TF_EntryGrid2::AtualizaValueFields(const std::string& pChaveUnica) {
  auto* atualizacao = dynamic_cast<data::UpdateSQL*>(MainTable->GetUpdateObject());
  const std::string modificacao = atualizacao ? atualizacao->ModifySQL.Text() : std::string();
  // Puts the real update statement back on every way out, including the early return and
  // exceptions. It refers to modificacao, which must therefore be declared before it.
  struct Restaura {
    data::UpdateSQL* atualizacao;
    const std::string& texto;
    ~Restaura() {
      if (atualizacao) atualizacao->ModifySQL.SetText(texto);
    }
  } restaura{atualizacao, modificacao};

  data::Query linha(MainTable->Connection());
  linha.SQL.Add("SELECT * FROM ( " + SQL_INICIAL_Filtro + " )");
  linha.SQL.Add(" WHERE " + pChaveUnica + " = :pChaveUnica");
  // The key condition stands after the initial SQL, so its parameter comes last and the others
  // match those of MainTable by position. With two parameters in the initial SQL, indexes 0 and 1
  // are copied and index 2 takes the key.
  for (int i = 0; i < linha.ParamCount(); ++i) {
    data::Param& destino = linha.GetParams()[i];
    if (destino.Name() == "pChaveUnica") {
      const data::Field& chave = MainTable->FieldByName(pChaveUnica);
      destino.DataType = chave.DataType();
      destino.SetValue(chave.Value());
    } else if (i < MainTable->ParamCount()) {
      const data::Param& origem = MainTable->GetParams()[i];
      destino.DataType = origem.DataType;
      destino.SetValue(origem.Value());
    }
  }
  linha.Open();
  // A row that is gone, or no longer selected by the initial SQL, leaves the grid's copy
  // untouched.
  if (linha.IsEmpty()) return;
  // The statement changes no table: only the grid's copy of the row is refreshed.
  if (atualizacao) atualizacao->ModifySQL.SetText("/* atualiza somente a linha do grid */");
  MainTable->Edit();
  // Copied by position, which relies on both statements selecting the same columns in the same
  // order.
  for (int i = 0; i < MainTable->FieldCount() && i < linha.FieldCount(); ++i)
    MainTable->Fields(i).SetValue(linha.Fields(i).Value());
  MainTable->Post();
  // These steps must run while ModifySQL still holds only the comment; the real statement returns
  // when the method ends.
  MainTable->ApplyUpdates();
  MainTable->CommitUpdates();
}

void TF_EntryGrid2::OnCliqueTitulo(ui::DBGrid& grid, int coluna) {
  const std::string campo = CliqueTituloGrid(grid, coluna, true);
  // Remembers the column only for the query that is filtered, so that the next filter dialog
  // starts with the order the user sees.
  if (!campo.empty() && MainTableFiltro && grid.Model()->DataSet() == MainTableFiltro)
    ULTIMO_ORDER_BY_Filtro = campo;
}

TF_EntryGrid5::TF_EntryGrid5(QWidget* owner) : TF_EntryGridBase(owner) {
  setObjectName("F_EntryGrid5");
  ToolBar1->AddSeparator("Template_Separator1", 8);
  B_Localiza = ToolBar1->AddButton("B_Localiza", "&Localiza", "Localiza um registro", 67);
  B_Pesquisa_Principal =
      ToolBar1->AddButton("B_Pesquisa_Principal", "&Pesquisa", "Localiza um registro", 67);
  ToolBar1->AddSeparator("Template_Separator2", 8);
  ToolBar1->AddControl(B_Filtro, 67);
  B_Print->setToolTip("Imprime relatório de conferência");
  ToolBar1->AddControl(B_Print, 67);
  ToolBar1->AddSeparator("Template_Separator3", 8);
  B_Sair->setToolTip("Fechar a janela");
  ToolBar1->AddControl(B_Sair, 67);
  B_Localiza->OnClick = [this] { B_LocalizaClick(); };
  B_Filtro->OnClick = [this] { B_FiltroClick(); };
  // Holds the last filter criteria between two openings of the dialog. CopiaRegistros moves them
  // by position, so these fields must keep the order of the dialog's own criteria table.
  Q_Criterio_Filtro2.Name = "Q_Criterio_Filtro2";
  for (auto [campo, tamanho] :
       {std::pair{"conector", 2}, std::pair{"campo", 30}, std::pair{"operador", 15},
        std::pair{"valor1", 40}, std::pair{"valor2", 40}})
    Q_Criterio_Filtro2.AddFieldDef(campo, data::FieldType::String, tamanho);
  OnShow = [this] { FormShow(); };
  OnClose = [this](ui::CloseAction&) { Q_Criterio_Filtro2.Close(); };
}

// Passes true, so a statement without a WHERE marker gets one ahead of the order clause.
void TF_EntryGrid5::CliqueTitulo(ui::DBGrid& grid, int coluna) {
  if (auto* query = dynamic_cast<data::Query*>(grid.Model()->DataSet()))
    OrdenaPorColuna(*query, grid.Model()->Columns().at(coluna).FieldName, true);
}

void TF_EntryGrid5::B_FiltroClick() {
  if (!MainTable) return;
  std::unique_ptr<TF_FiltroGlobal2> filtro(ui::CreateForm<TF_FiltroGlobal2>(this));
  // The dialog starts with the criteria of the last accepted filter. They are copied back only
  // after OK, so cancelling keeps the earlier ones.
  CopiaRegistros(filtro->Q_Criterio, Q_Criterio_Filtro2);
  filtro->Filtro(*MainTable);
  if (filtro->OK) CopiaRegistros(Q_Criterio_Filtro2, filtro->Q_Criterio);
}

// Attaches the main table and ties the buttons to its state, because opening, posting and deleting
// can change whether there are rows. Handlers already set for these three events are replaced, and
// the new ones refer to this form, so the query must not raise them after the form is gone.
void TF_EntryGrid5::SetMainTable(data::Query* query) {
  MainTable = query;
  if (!query) return;
  auto ativa = [this](data::DataSet&) { Ativa_Desativa_Botoes(); };
  query->AfterOpen = ativa;
  query->AfterPost = ativa;
  query->AfterDelete = ativa;
}

void TF_EntryGrid5::FormShow() {
  // Created on each showing because OnClose closes it, which also means the criteria start empty.
  Q_Criterio_Filtro2.CreateDataSet();
  QCoreApplication::processEvents();
  // Has to precede Open: the AfterOpen handler updates the buttons and reads these flags.
  LeRestricoes();
  if (MainTable) MainTable->Open();
  // Covers the case without a main table, where no event would set the buttons.
  Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes() {
  B_Novo->setEnabled(!NO_Insert);
  // A missing, closed or empty table all count as having no rows to change, print or delete.
  const bool temLinhas = MainTable && MainTable->Active() && !MainTable->IsEmpty();
  for (ui::SpeedButton* b : {B_Altera, B_Print})
    if (!b->isHidden()) b->setEnabled(temLinhas);
  // Deleting needs both a row and the right. Hidden buttons are skipped, so a form that hides one
  // keeps its enabled state.
  if (!B_Exclui->isHidden()) B_Exclui->setEnabled(temLinhas && !NO_Delete);
  // The menu entries are copied from the buttons last, once the buttons have their final state.
  Novo1->setEnabled(B_Novo->isEnabled());
  Altera1->setEnabled(B_Altera->isEnabled());
  Exclui1->setEnabled(B_Exclui->isEnabled());
  Imprime1->setEnabled(B_Print->isEnabled());
}

}  // namespace kapro
