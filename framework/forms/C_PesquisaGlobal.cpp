/*
 * Runs a modal search in which the caller's query fills a grid and one value of the confirmed row
 * comes back. The caller sets the SQL, ResultField and WordSearch and then calls Open; showing the
 * form runs FormShow, which either searches through B_PesquisaClick or just reopens Query. Title
 * clicks go to CliqueTituloPesquisa, which rewrites the SQL of that same Query, so a later search
 * keeps the chosen order. PesquisaBanco is a ready-made use of the dialog.
 */
#include "framework/forms/C_PesquisaGlobal.h"

#include <QApplication>

#include "core/exceptions.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {
std::string Trim(const std::string& s) {
  return QString::fromStdString(s).trimmed().toStdString();
}
std::string Lower(const std::string& s) {
  return QString::fromStdString(s).toLower().toStdString();
}
// Embedded quotes are doubled, as SQL requires in a quoted identifier: a"b becomes "a""b".
std::string Quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}
}  // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(db::Connection* connection, QWidget* owner)
    : TF_Global_Form(owner), Query(connection) {
  setObjectName("F_PesquisaGlobal");
  SetCaption("Pesquisa ");
  B_OK = ToolBar1->AddButton("B_OK", "&OK");
  B_Cancela = ToolBar1->AddButton("B_Cancela", "&Cancela");
  B_Tabela = ToolBar1->AddButton("B_Tabela", "&Tabela");
  B_OK->OnClick = [this] { SetModalResult(ui::ModalResult::Ok); };
  B_Cancela->OnClick = [this] { SetModalResult(ui::ModalResult::Cancel); };

  resize(760, 460);
  Panel1 = new ui::Panel("Panel1", Client());
  B_Pesquisa = new ui::SpeedButton("B_Pesquisa", "&Pesquisar", Panel1);
  B_Pesquisa->OnClick = [this] { B_PesquisaClick(); };
  Label1 = new ui::Label("Label1", "Modo de Pesquisa:", Panel1);
  Word_Search = new ui::Edit("Word_Search", Panel1);
  RadioButton1 = new ui::RadioButton("RadioButton1", "Conteúdo", Panel1);
  RadioButton1->setToolTip("Considera o conteúdo do campo para executar a pesquisa");
  RadioButton1->setChecked(true);
  RadioButton2 = new ui::RadioButton("RadioButton2", "Iniciado por", Panel1);
  RadioButton2->setToolTip("Considera o início do campo para executar a pesquisa");
  RadioButton3 = new ui::RadioButton("RadioButton3", "Finalizado por", Panel1);
  RadioButton3->setToolTip("Considera o final do campo para executar a pesquisa");
  ui::Lay(Panel1, ui::Row({B_Pesquisa, ui::Grow(ui::Chars(Word_Search, 16)), Label1, RadioButton1,
                           RadioButton2, RadioButton3}));
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DataSource1);
  DBGrid1->OnTitleClick = [this](int column) { CliqueTituloPesquisa(*DBGrid1, column); };
  DBGrid1->OnDblClick = [this] { B_OK->Click(); };
  ui::Lay(Client(), ui::Column({Panel1, ui::Grow(DBGrid1)}));

  PopupMenu1 = new ui::PopupMenu("PopupMenu1", this);
  Pesquisar1 = PopupMenu1->Add("Pesquisar1", "&Localizar", QKeySequence(Qt::Key_F3),
                               [this] { B_Pesquisa->Click(); });
  OK1 = PopupMenu1->Add("OK1", "OK", QKeySequence(Qt::Key_Return), [this] { B_OK->Click(); });
  Cancela1 = PopupMenu1->Add("Cancela1", "Cancela", QKeySequence(Qt::Key_Escape),
                             [this] { B_Cancela->Click(); });
  Popup = PopupMenu1;
  DBGrid1->Popup = PopupMenu1;
  PopupMenu2 = new ui::PopupMenu("PopupMenu2", this);
  // Return is bound twice: PopupMenu1, attached to the form and the grid, confirms with it, while
  // this menu, attached to Panel1, searches and moves the focus to the grid.
  Pesquisar2 = PopupMenu2->Add("Pesquisar2", "&Localizar", QKeySequence(Qt::Key_Return), [this] {
    B_Pesquisa->Click();
    DBGrid1->setFocus();
  });
  Panel1->Popup = PopupMenu2;
  OnShow = [this] { FormShow(); };
}

// Runs while ShowModal brings the form up, so the SQL and WordSearch must be set before Open. With
// the search bar, the cleared text gives a pattern that matches any non-null text; without it the
// SQL runs as the caller wrote it.
void TF_PesquisaGlobal::FormShow() {
  Pesquisar1->setEnabled(WordSearch);
  Word_Search->SetText("");
  Panel1->setVisible(WordSearch);
  if (WordSearch) {
    Word_Search->setFocus();
    B_PesquisaClick();
  } else {
    Query.Close();
    Query.Open();
  }
}

void TF_PesquisaGlobal::B_PesquisaClick() {
  // The text is trimmed and put in upper case, so the caller's SQL has to compare it with an
  // upper-case expression, as PesquisaBanco does. Typing " ana " gives %ANA%, ANA% or %ANA,
  // depending on the mode.
  const std::string text = Trim(Word_Search->text().toUpper().toStdString());
  const std::string pattern = RadioButton1->isChecked()   ? "%" + text + "%"
                              : RadioButton2->isChecked() ? text + "%"
                                                          : "%" + text;
  Query.Close();
  Query.ParamByName("WordSearch").SetAsString(pattern);
  Query.Open();
}

// Null stands alike for a cancelled dialog, a closed query and an empty result. The values are
// read before Query.Close, and Results is replaced only on a confirmed row, so after a cancel
// GetResults still answers for the earlier choice.
Variant TF_PesquisaGlobal::Open() {
  Variant result = Variant::Null();
  if (ShowModal() == ui::ModalResult::Ok && Query.Active() && !Query.IsEmpty()) {
    // ResultField counts from 1 and Fields from 0, so ResultField 2 reads Fields(1).
    result = Query.Fields(ResultField - 1).Value();
    Results.clear();
    for (int i = 0; i < Query.FieldCount(); ++i) Results.push_back(Query.Fields(i).Value());
  }
  Query.Close();
  return result;
}

void CliqueTituloPesquisa(ui::DBGrid& Grid, int Column) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor puts the cursor back on the early return, at the normal end and when an
  // exception leaves the function.
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  auto* query = dynamic_cast<data::Query*>(Grid.Model()->DataSet());
  if (query == nullptr) return;
  std::string old;
  for (const std::string& line : query->SQL.Lines()) old += line + "\n";
  // Values are saved with their names so that apply can put them back after the SQL text is
  // replaced.
  std::vector<std::pair<std::string, Variant>> params;
  for (int i = 0; i < query->ParamCount(); ++i) {
    params.emplace_back(query->GetParams()[i].Name(), query->GetParams()[i].Value());
  }
  // The lower-case copy serves only to find the keywords; the pieces are cut from the original
  // text, which keeps the case of names and literals.
  const std::string lower = Lower(old);
  const size_t where = lower.find("where");
  const size_t order = lower.find("order by");
  const size_t headEnd = std::min(where, order);
  const std::string head = old.substr(0, std::min(headEnd, old.size()));
  auto part = [&](size_t from, size_t to) {
    if (from >= old.size()) return std::string();
    std::string s = old.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  };
  // The offsets skip the keyword and one separator: 6 for "where" and a space, 9 for "order by"
  // and a space.
  const std::string condicao =
      where == std::string::npos ? "" : part(where + 6, order > where ? order : std::string::npos);
  const std::string ordem = order == std::string::npos ? "" : part(order + 9, std::string::npos);
  const std::string campo = Quoted(Grid.Model()->Columns().at(Column).FieldName);
  std::string text = head;
  if (!Trim(condicao).empty()) text += " where " + Trim(condicao);
  // The direction is remembered in the SQL itself, in the comment a previous click wrote. If the
  // column is already ordered ASC, that exact text is found and DESC is written; after DESC, or
  // for another column, it is not found and ASC is written. Changing the spelling or spacing here
  // must be matched in the text that is searched for.
  const std::string direcao =
      old.find(" order by " + campo + " ASC /* ORDER ASC */") != std::string::npos
          ? " DESC /* ORDER DESC */"
          : " ASC /* ORDER ASC */";
  if (ordem != campo) text += " order by " + campo + direcao;
  auto apply = [&](const std::string& sql) {
    query->SQL.SetText(sql);
    for (const auto& [name, value] : params) {
      if (data::Param* p = query->GetParams().FindParam(name)) p->SetValue(value);
    }
    query->Close();
    query->Open();
  };
  // When the new order fails, the old text and values are applied and opened again before Abort,
  // so the grid has rows to show.
  try {
    apply(text);
  } catch (const std::exception&) {
    ui::MessageDlg("Erro no filtro!", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    apply(old);
    Abort();
  }
}

Variant PesquisaBanco(db::Connection& conn, QWidget* owner, const std::string& marca,
                      bool soPagamentoEletronico) {
  TF_PesquisaGlobal pesquisa(&conn, owner);
  // The query has to name the parameter that B_PesquisaClick fills. ResultField 2 below picks
  // CODIGO_BANCO, the second column.
  pesquisa.Query.SQL.SetText(
      "SELECT " + (marca.empty() ? "" : marca + " ") +
      "NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KAPRO_FIN.BANCO WHERE " +
      (soPagamentoEletronico ? "REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL AND " : "") +
      "UPPER(NOME) LIKE :wordsearch ORDER BY NOME");
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  return pesquisa.Open();
}

}  // namespace kapro
