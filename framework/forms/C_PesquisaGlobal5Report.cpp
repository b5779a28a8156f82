/*
 * Shows the caller's SELECT in a modal grid and returns the choice as texts. Open reads
 * parametrosPesquisa, runs the query once to learn its columns, sets up the grid and the combos,
 * and shows the form. OnShow then resets the filter and runs B_LocalizaClick, which rebuilds the
 * SQL with the search condition and the active filter. Ticks live in the SEL field of Query, and
 * Open collects them after OK. The parameters last for one Open, so the caller fills them again
 * before the next.
 */
#include "framework/forms/C_PesquisaGlobal5Report.h"

#include <QLayout>
#include <stdexcept>

#include "platform/ui/guard.h"
#include "platform/ui/layout.h"
#include "platform/ui/rows.h"

namespace kapro {

namespace {
// The grid has nine data columns.
constexpr size_t kColunasDados = 9;

std::string Upper(const std::string& s) {
  return QString::fromStdString(s).toUpper().toStdString();
}
}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(db::Connection* connection, QWidget* owner)
    : SearchDialogBase(connection, owner, Generation::Fifth) {
  setObjectName("F_PesquisaGlobal5Report");
  pnlAtivo = new ui::Panel("pnlAtivo", Panel1);
  chkAtivos = new ui::CheckBox("chkAtivos", "Ativos", pnlAtivo);
  chkAtivos->setChecked(true);
  chkInativos = new ui::CheckBox("chkInativos", "Inativos", pnlAtivo);
  Panel1->layout()->addWidget(ui::Lay(pnlAtivo, ui::Row({chkAtivos, chkInativos})));
  for (ui::CheckBox* c : {chkAtivos, chkInativos}) {
    // Qt emits clicked for the user's clicks but not for setChecked, so the resets in OnShow do
    // not start extra searches.
    QObject::connect(c, &QCheckBox::clicked, this,
                     [this] { RunAction([this] { B_LocalizaClick(); }); });
  }
  pnlMultiplasSelecao = new ui::Panel("pnlMultiplasSelecao", Client());
  b_SelecionarTodos =
      new ui::SpeedButton("b_SelecionarTodos", "Todos", pnlMultiplasSelecao, "Selecionar Todos");
  b_DesmarcarTodos =
      new ui::SpeedButton("b_DesmarcarTodos", "Nenhum", pnlMultiplasSelecao, "Desmarcar Todos");
  b_InverterSelecao =
      new ui::SpeedButton("b_InverterSelecao", "Inverter", pnlMultiplasSelecao, "Inverter Seleção");
  Client()->layout()->addWidget(
      ui::Lay(pnlMultiplasSelecao,
              ui::Row({b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao, ui::Stretch()})));
  b_SelecionarTodos->OnClick = [this] { Marca(1); };
  b_DesmarcarTodos->OnClick = [this] { Marca(0); };
  b_InverterSelecao->OnClick = [this] { Marca(-1); };
  // In multi-select mode the row under the cursor is ticked first, so a double click returns it
  // together with the rows ticked before.
  DBGrid1->OnDblClick = [this] {
    if (Query.IsEmpty()) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
      Query.Edit();
      Query.FieldByName("SEL").SetAsInteger(1);
      Query.Post();
    }
    B_OK->Click();
  };
  DBGrid1->Model()->OnCellColor = [this](int position, int column, QColor& text, QColor& back) {
    Colore(position, column, text, back);
  };
  Query.SetCachedUpdates(true);
  Query.SetUpdateObject(&UPD_Query);  // no statements: ticks live in the cache only
  // A form closed without OK drops the parameters here. After OK they must survive, because Open
  // still reads ResultField from them and resets them itself.
  OnCloseQuery = [this](bool&) {
    if (GetModalResult() != ui::ModalResult::Ok) Reset();
  };
  OnShow = [this] {
    FormShow();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizaClick();
  };
}

// Starts again from the caller's SQL, so conditions of an earlier search do not pile up. The
// subselect lets later conditions refer to result columns, and the two comment lines hold the
// places of the clauses.
void TF_PesquisaGlobal5Report::BuildQuery() {
  Query.Close();
  Query.SQL.Assign({"SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T ", "/* Clausula WHERE */",
                    "/* Clausula ORDER BY */"});
  OpenQuery();
}

std::optional<std::vector<std::string>> TF_PesquisaGlobal5Report::Open() {
  std::optional<std::vector<std::string>> result;
  try {
    TParametrosPesquisa& p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multi);
    // When the caller names no active field, the text ATIVO anywhere in the SQL, in any case,
    // selects that name and so makes the filter visible.
    if (p.nomeCampoAtivo.empty() && Upper(p.Sql).find("ATIVO") != std::string::npos) {
      p.nomeCampoAtivo = "ATIVO";
    }
    pnlAtivo->setVisible(!p.nomeCampoAtivo.empty());
    BuildQuery();
    B_Localiza->setVisible(true);
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);
    std::vector<ui::GridColumn> columns;
    std::vector<std::string> names;
    for (const std::string& name : Query.FieldNames()) {
      ui::GridColumn c = ui::GridColumn::Of(name, name);
      if (Upper(name) == "SEL" && multi) {
        c.CheckBox = true;
        c.Caption = " ";
      }
      // The active field is never shown, and SEL is shown only in multi-select mode. Only visible
      // data columns enter names, so positions in ComboBox1 differ from field positions: for SEL,
      // ID, NOME with ticks, DefaultField 2 selects NOME, while ResultField 1 returns ID.
      c.Visible = Upper(name) != Upper(p.nomeCampoAtivo) && (multi || Upper(name) != "SEL");
      if (c.Visible && !c.CheckBox) names.push_back(name);
      columns.push_back(c);
    }
    // Nine columns pass and ten throw; the catch below shows the message and Open returns nullopt.
    if (names.size() > kColunasDados) {
      throw std::runtime_error("A pesquisa retorna " + std::to_string(names.size()) +
                               " colunas de dados; a tela mostra no máximo " +
                               std::to_string(kColunasDados) + ".");
    }
    DBGrid1->SetColumns(columns);
    ComboBox1->SetItems(names);
    ComboBox1->SetItemIndex(p.DefaultField - 1);
    ComboBox2->SetItemIndex(p.DefaultOperator - 1);
    Tag = 1;
    if (ShowModal() == ui::ModalResult::Ok) {
      std::vector<std::string> list;
      Query.CheckBrowseMode();
      // The list has two shapes. Without multi-select, or with a single row, it holds all fields
      // of the current row, ticked or not; otherwise it holds one ResultField value for each
      // ticked row. OK with nothing ticked among several rows gives an empty list, not nullopt.
      if (!multi || Query.RecordCount() == 1) {
        for (int i = 0; i < Query.FieldCount(); ++i) list.push_back(Query.Fields(i).AsString());
      } else {
        data::Field& sel = Query.FieldByName("SEL");
        for (const data::Record* r : ui::VisibleRecords(Query)) {
          if (r->values[sel.Index()].AsString() == "1") {
            list.push_back(r->values[p.ResultField].AsString());
          }
        }
      }
      result = std::move(list);
      // Must come after the loop, since p refers to the member being reset.
      Reset();
    }
  } catch (...) {
    Reset();
    ui::HandleException(std::current_exception());
  }
  Query.Close();
  return result;
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
  // isVisibleTo tells whether the panel would show within the form, so the test does not depend on
  // the form being on screen. With both boxes clear the rows already loaded stay.
  if (pnlAtivo->isVisibleTo(this) && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
    ui::MessageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  BuildQuery();
  InsereCondicao();
  // Both boxes ticked means no condition; exactly one adds = 1 or = 0.
  if (pnlAtivo->isVisibleTo(this) && chkAtivos->isChecked() != chkInativos->isChecked()) {
    const std::string campo = "\"" + parametrosPesquisa.nomeCampoAtivo + "\"";
    Query.SQL.Add(std::string("AND ") + campo + (chkAtivos->isChecked() ? " = 1" : " = 0"));
  }
  OpenQuery();
  // A single match is confirmed at once, which can also happen in the search that OnShow starts.
  if (Query.RecordCount() == 1) {
    B_OK->Click();
  } else if (!Query.IsEmpty()) {
    Query.First();
  }
}

void TF_PesquisaGlobal5Report::Marca(int valor) {
  if (!Query.Active() || Query.IsEmpty()) return;
  const data::Bookmark here = Query.GetBookmark();
  Query.DisableControls();
  Query.First();
  while (!Query.Eof()) {
    data::Field& sel = Query.FieldByName("SEL");
    Query.Edit();
    // With valor -1 a SEL of 1 becomes 0 and 0 becomes 1; other values are written as given.
    sel.SetAsInteger(valor >= 0 ? valor : 1 - sel.AsInteger());
    Query.Post();
    Query.Next();
  }
  Query.GotoBookmark(here);
  Query.EnableControls();
}

void TF_PesquisaGlobal5Report::Colore(int position, int, QColor& text, QColor& background) {
  // The current row is settled first, so its white on blue wins over the red of an inactive row.
  if (position >= 0 && position == ui::CurrentPosition(Query)) {
    text = Qt::white;
    background = QColor(0x0A, 0x24, 0x6A);
    return;
  }
  text = Qt::black;
  if (!pnlAtivo->isVisibleTo(this) || !Query.Active()) return;
  const data::Field* ativo = Query.FindField(parametrosPesquisa.nomeCampoAtivo);
  const data::Record* r = Query.VisibleRecord(position);
  if (ativo != nullptr && r != nullptr && r->values[ativo->Index()].AsString() != "1") {
    text = Qt::red;
  }
}

}  // namespace kapro
