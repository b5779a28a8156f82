/*
 * Runs a modal search over the caller's SELECT by editing the lines of its own query between two
 * marker comments. Open wraps the statement, adds the markers, shows the dialog and returns one
 * column of the chosen row. In between, each search replaces the lines from the WHERE marker up to
 * the ORDER BY marker, and each title click replaces those from the ORDER BY marker to the end, so
 * the two can be combined in any order. The generation passed to the constructor selects small
 * differences in layout and behaviour.
 */
#include "framework/forms/search_dialog.h"

#include <QApplication>

#include "platform/ui/layout.h"

namespace kapro {

namespace {

const std::vector<std::string> kOperadores2 = {"Contendo", "Iniciado", "Finalizado", "=", "<",
                                               "<=",       ">",        ">=",         "<>"};
const std::vector<std::string> kOperadores5 = {"Iniciado", "Finalizado", "Contendo", "=", "<",
                                               "<=",       ">",          ">=",       "<>"};
// These comments are anchors for later edits of the statement. They must stay on lines of their
// own, with the WHERE marker before the ORDER BY marker.
const char* const kWhere = "/* Clausula WHERE */";
const char* const kOrderBy = "/* Clausula ORDER BY */";

// Doubles inner quotes so that a column name stays one SQL identifier: A"B becomes "A""B". Quoted
// names are case-sensitive in Oracle, so the name must be spelled as the query reports it.
std::string Quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// The last match counts because the wrapped statement may hold the same markers itself; the
// dialog's own ones come after it. The result is -1 when there is none.
int LastLineWith(const data::Strings& lines, const std::string& marker) {
  int found = -1;
  for (int i = 0; i < lines.Count(); ++i) {
    if (lines[i].find(marker) != std::string::npos) found = i;
  }
  return found;
}

bool IsRowId(const std::string& name) {
  return QString::fromStdString(name).toUpper() == "ROWID";
}

// Restoring in the destructor brings the normal cursor back even when the query throws.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

SearchDialogBase::SearchDialogBase(db::Connection* connection, QWidget* owner,
                                   Generation generation)
    : TF_Global_Form(owner), Query(connection), generation_(generation) {
  const bool second = generation == Generation::Second;
  setObjectName(second                            ? "F_PesquisaGlobal2"
                : generation == Generation::Fifth ? "F_PesquisaGlobal5"
                                                  : "F_PesquisaGlobal7");
  SetCaption("Pesquisa ");
  B_OK = ToolBar1->AddButton("B_OK", "&OK");
  B_Cancela = ToolBar1->AddButton("B_Cancela", "&Cancela");
  B_Tabela = ToolBar1->AddButton("B_Tabela", "&Tabela");
  B_Tabela->hide();
  B_OK->OnClick = [this] { SetModalResult(ui::ModalResult::Ok); };
  B_Cancela->OnClick = [this] { SetModalResult(ui::ModalResult::Cancel); };

  resize(760, 460);
  Panel1 = new ui::Panel("Panel1", Client());
  ComboBox1 = new ui::ComboBox("ComboBox1", Panel1);
  ComboBox2 = new ui::ComboBox("ComboBox2", Panel1);
  ComboBox2->SetItems(second ? kOperadores2 : kOperadores5);
  Word_Search = new ui::Edit("Word_Search", Panel1);
  RadioMaiuscula = new ui::RadioButton("RadioMaiuscula", "&Maiúsculas", Panel1);
  RadioMinuscula = new ui::RadioButton("RadioMinuscula", "Mi&núsculas", Panel1);
  RadioIdentico = new ui::RadioButton("RadioIdentico", "&Idêntico", Panel1);
  RadioMaiuscula->setChecked(true);
  // The second generation has its search button inside the search bar, always enabled. The others
  // have it on the toolbar and enable it only while there is text to search for.
  if (second) {
    B_Localiza = new ui::SpeedButton("B_Pesquisa", "&Pesquisar", Panel1);
  } else {
    B_Localiza = ToolBar1->AddButton("B_Localiza", "&Localizar", "Localiza um registro");
    B_Localiza->setEnabled(false);
    Word_Search->OnChange = [this] { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); };
  }
  B_Localiza->OnClick = [this] { B_LocalizaClick(); };
  // The search text takes the room the bar leaves.
  ui::Lay(Panel1, ui::Row({ComboBox1, ComboBox2, ui::Grow(ui::Chars(Word_Search, 16)),
                           RadioMaiuscula, RadioMinuscula, RadioIdentico,
                           second ? static_cast<QWidget*>(B_Localiza) : nullptr}));

  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DataSource1);
  DBGrid1->OnTitleClick = [this](int column) { DBGrid1TitleClick(column); };
  DBGrid1->OnDblClick = [this] { B_OK->Click(); };
  ui::Lay(Client(), ui::Column({Panel1, ui::Grow(DBGrid1)}));

  PopupMenu1 = new ui::PopupMenu("PopupMenu1", this);
  Pesquisar1 = PopupMenu1->Add("Pesquisar1", "&Localizar", QKeySequence(Qt::Key_F3),
                               [this] { B_Localiza->Click(); });
  OK1 = PopupMenu1->Add("OK1", "OK", QKeySequence(Qt::Key_Return), [this] { B_OK->Click(); });
  Cancela1 = PopupMenu1->Add("Cancela1", "Cancela", QKeySequence(Qt::Key_Escape),
                             [this] { B_Cancela->Click(); });
  Popup = PopupMenu1;
  DBGrid1->Popup = PopupMenu1;
  PopupMenu2 = new ui::PopupMenu("PopupMenu2", this);
  // Return means search while the search text has this menu, but OK under PopupMenu1. Moving the
  // focus to the grid lets the next Return accept the row.
  Localizar1 = PopupMenu2->Add("Localizar1", "Localizar", QKeySequence(Qt::Key_Return), [this] {
    B_Localiza->Click();
    DBGrid1->setFocus();
  });
  Word_Search->Popup = PopupMenu2;
  OnShow = [this] { FormShow(); };
}

// Trims the value and adds the wildcards to it, not to the SQL: "Iniciado" with " AB " gives "LIKE
// :PESQUISA_VALOR" and "AB%". Any other operator goes into the statement unchanged, so it must be
// a comparison sign from the operator lists; ">=" with "10" gives ">= :PESQUISA_VALOR" and "10".
Condicao SearchDialogBase::Predicado(const std::string& operador, const std::string& valor) const {
  const std::string v = QString::fromStdString(valor).trimmed().toStdString();
  const std::string param = std::string(":") + kParam;
  if (operador == "Contendo") return {"LIKE " + param, "%" + v + "%"};
  if (operador == "Iniciado") return {"LIKE " + param, v + "%"};
  if (operador == "Finalizado") return {"LIKE " + param, "%" + v};
  return {operador + " " + param, v};
}

void SearchDialogBase::OpenQuery() {
  Query.Open();
  if (generation_ == Generation::Second) return;
  // Looks at the columns after each opening, since a new result may have rebuilt them and shown
  // ROWID again.
  const std::vector<ui::GridColumn>& cols = DBGrid1->Model()->Columns();
  for (size_t i = 0; i < cols.size(); ++i) {
    if (IsRowId(cols[i].FieldName)) DBGrid1->setColumnHidden(static_cast<int>(i), true);
  }
}

Variant SearchDialogBase::Open(const PesquisaArgs& args) {
  Query.Close();
  Query.SQL.Assign({"SELECT * FROM (", args.SQL, ")", kWhere, kOrderBy});
  const std::string order = QString::fromStdString(args.OrderField).trimmed().toStdString();
  // The second generation ignores OrderField. The clause follows the ORDER BY marker, so a later
  // title click removes it with the marker.
  if (generation_ != Generation::Second && !order.empty()) {
    Query.SQL.Add("ORDER BY " + Quoted(order));
  }
  OpenQuery();
  const bool search = args.Style == pgWordSearch;
  B_Localiza->setVisible(search);
  Panel1->setVisible(search);
  Pesquisar1->setEnabled(search);
  // FormShow reads Tag to choose between the search text and the grid for the first focus.
  Tag = search ? 1 : 0;
  if (search) {
    ComboBox1->SetItems(Query.FieldNames());
    ComboBox1->SetItemIndex(args.DefaultField - 1);
    ComboBox2->SetItemIndex(args.DefaultOperator - 1);
    if (generation_ != Generation::Second) {
      // Removed after the preselection, so DefaultField counts over the full column list, ROWID
      // included.
      const int rowid = ComboBox1->findText("ROWID", Qt::MatchFixedString);
      if (rowid >= 0) ComboBox1->removeItem(rowid);
    }
  }
  Variant result = Variant::Null();
  // Cancelling, a closed query and an empty result all give Null. The value has to be read before
  // the query is closed below.
  if (ShowModal() == ui::ModalResult::Ok && Query.Active() && !Query.IsEmpty()) {
    result = Query.Fields(args.ResultField - 1).Value();
  }
  Query.Close();
  return result;
}

void SearchDialogBase::FormShow() {
  if (Tag == 1) {
    Word_Search->setFocus();
    Word_Search->selectAll();
  } else {
    DBGrid1->setFocus();
  }
}

void SearchDialogBase::B_LocalizaClick() {
  WaitCursor wait;
  InsereCondicao();
  OpenQuery();
  if (generation_ == Generation::Second) return;
  // A single hit is accepted at once: the OK click sets the modal result and Open returns that
  // row's value.
  if (Query.RecordCount() == 1) {
    B_OK->Click();
  } else if (!Query.IsEmpty()) {
    Query.First();
  }
}

void SearchDialogBase::InsereCondicao() {
  data::Strings& sql = Query.SQL;
  const int w = LastLineWith(sql, kWhere);
  const int o = LastLineWith(sql, kOrderBy);
  if (w < 0 || o < 0) return;
  for (int i = 0; i < o - w; ++i) sql.Delete(w);
  const std::string column = Quoted(ComboBox1->Text());
  std::string expression = column;
  QString value = Word_Search->text();
  // Column and value are folded the same way, which makes the comparison independent of case; the
  // identical mode leaves both as they are.
  if (RadioMaiuscula->isChecked()) {
    expression = "Upper(" + column + ")";
    value = value.toUpper();
  } else if (RadioMinuscula->isChecked()) {
    expression = "Lower(" + column + ")";
    value = value.toLower();
  }
  const Condicao condicao = Predicado(ComboBox2->Text(), value.toStdString());
  sql.Insert(w, kWhere);
  sql.Insert(w + 1, "WHERE " + expression + " " + condicao.Sql);
  // Bound only after the condition is in the statement, because the parameter does not exist
  // before the first search.
  Query.ParamByName(kParam).SetAsString(condicao.Valor);
}

void SearchDialogBase::DBGrid1TitleClick(int column) {
  WaitCursor wait;
  const std::string field = DBGrid1->Model()->Columns().at(column).FieldName;
  data::Strings& sql = Query.SQL;
  // Everything from the marker on is dropped, so the new column replaces the former order while a
  // search condition above it stays.
  const int o = LastLineWith(sql, kOrderBy);
  while (o >= 0 && sql.Count() > o) sql.Delete(o);
  sql.Add(kOrderBy);
  sql.Add("ORDER BY " + Quoted(field));
  OpenQuery();
}

}  // namespace kapro
