#include "framework/forms/C_FiltroGlobal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/exceptions.h"
#include "core/format.h"

namespace kapro {

namespace {

std::string Trim(const std::string& s) {
  return QString::fromStdString(s).trimmed().toStdString();
}

std::string Literal(const std::string& value) {
  std::string q = "'";
  for (char c : value) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

bool EndsWithDesc(const std::string& entry) {
  return entry.size() > 5 && entry.compare(entry.size() - 5, 5, " desc") == 0;
}

std::string WithoutDesc(const std::string& entry) {
  return EndsWithDesc(entry) ? entry.substr(0, entry.size() - 5) : entry;
}

}  // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QWidget* owner) : TF_Global_Form(owner) {
  setObjectName("F_FiltroGlobal");
  SetCaption("Filtro");
  B_OK = ToolBar1->AddButton("B_OK", "&OK");
  B_Cancela = ToolBar1->AddButton("B_Cancela", "&Cancela");
  B_OK->OnClick = [this] { B_OKClick(); };
  B_Cancela->ResultOnClick = ui::ModalResult::Cancel;

  auto* layout = new QVBoxLayout(Client());
  PageControl1 = new ui::PageControl("PageControl1", Client());
  layout->addWidget(PageControl1);
  TabSheet1 = PageControl1->AddPage("TabSheet1", "Critério de Seleção");
  auto* where = new QGridLayout(TabSheet1);
  ListFieldWhere = new ui::ListBox("ListFieldWhere", TabSheet1);
  ListFieldWhere->setSortingEnabled(true);
  MemoWhere = new ui::Memo("MemoWhere", TabSheet1);
  where->addWidget(new ui::Label("Label1", "Campos disponíveis", TabSheet1), 0, 0);
  where->addWidget(new ui::Label("Label2", "Critério", TabSheet1), 0, 1);
  where->addWidget(ListFieldWhere, 1, 0);
  where->addWidget(MemoWhere, 1, 1);
  auto* operadores = new ui::GroupBox("GroupBox1", "Operadores", TabSheet1);
  auto* grid = new QGridLayout(operadores);
  where->addWidget(operadores, 2, 0, 1, 2);
  int n = 0;
  auto button = [&](const std::string& name, const std::string& caption, const std::string& hint,
                    std::function<void()> onClick) {
    auto* b = new ui::SpeedButton(name, caption, operadores, hint);
    b->OnClick = std::move(onClick);
    grid->addWidget(b, n / 7, n % 7);
    ++n;
    return b;
  };
  SpeedButton3 = button("SpeedButton3", "=", "Igual", [this] { Expressao("Valor igual a", "="); });
  SpeedButton6 =
      button("SpeedButton6", "<>", "Diferente", [this] { Expressao("Diferente de", "<>"); });
  SpeedButton14 = button("SpeedButton14", "<", "Menor", [this] { Expressao("Menor que", "<"); });
  SpeedButton16 = button("SpeedButton16", ">", "Maior", [this] { Expressao("Maior que", ">"); });
  SpeedButton13 = button("SpeedButton13", "<=", "Menor ou Igual",
                         [this] { Expressao("Menor ou igual a", "<="); });
  SpeedButton15 = button("SpeedButton15", ">=", "Maior ou Igual",
                         [this] { Expressao("Maior ou igual a", ">="); });
  SpeedButton7 = button("SpeedButton7", "Iniciado por", "", [this] { ExpressaoLike(1); });
  SpeedButton11 = button("SpeedButton11", "Contendo", "", [this] { ExpressaoLike(2); });
  SpeedButton10 = button("SpeedButton10", "Finalizado por", "", [this] { ExpressaoLike(3); });
  SpeedButton12 = button("SpeedButton12", "Período", "", [this] {
    const std::string campo = CampoSelecionado();
    if (campo.empty()) {
      ui::MessageDlg("Selecione um campo disponível!", ui::MsgDlgType::Error,
                     {ui::ModalResult::Ok});
      return;
    }
    const std::string de = FormataValor(ui::InputBox("Valor Inicial", "", ""));
    const std::string ate = FormataValor(ui::InputBox("Valor Final", "", ""));
    Acrescenta(" \"" + campo + "\" BETWEEN " + de + " AND " + ate);
  });
  SpeedButton9 = button("SpeedButton9", "E", "", [this] { Acrescenta(" AND "); });
  SpeedButton8 = button("SpeedButton8", "OU", "", [this] { Acrescenta(" OR "); });
  SpeedButton4 = button("SpeedButton4", "(", "Abre Parênteses", [this] { Acrescenta(" ( "); });
  SpeedButton5 = button("SpeedButton5", ")", "Fecha Parênteses", [this] { Acrescenta(" ) "); });
  SpeedButton1 = button("SpeedButton1", "&Limpar", "", [this] { MemoWhere->SetText(""); });
  SpeedButton2 = button("SpeedButton2", "&Restaurar", "", [this] { MemoWhere->SetText(StrWhere); });

  TabSheet2 = PageControl1->AddPage("TabSheet2", "Classificação");
  auto* order = new QGridLayout(TabSheet2);
  ListFieldOrder = new ui::ListBox("ListFieldOrder", TabSheet2);
  ListFieldOrder->setSortingEnabled(true);
  ListFieldOrderSelect = new ui::ListBox("ListFieldOrderSelect", TabSheet2);
  ckDesc = new ui::CheckBox("ckDesc", "Decrescente", TabSheet2);
  B_adiciona = new ui::SpeedButton("B_adiciona", "&Adiciona >>", TabSheet2);
  B_Remove = new ui::SpeedButton("B_Remove", "<< &Remove", TabSheet2);
  order->addWidget(new ui::Label("Label3", "Campos disponíveis", TabSheet2), 0, 0);
  order->addWidget(new ui::Label("Label4", "Classificar por", TabSheet2), 0, 2);
  order->addWidget(ListFieldOrder, 1, 0, 3, 1);
  order->addWidget(B_adiciona, 1, 1);
  order->addWidget(B_Remove, 2, 1);
  order->addWidget(ckDesc, 3, 1);
  order->addWidget(ListFieldOrderSelect, 1, 2, 3, 1);
  B_adiciona->OnClick = [this] {
    QListWidgetItem* item = ListFieldOrder->currentItem();
    if (item == nullptr) return;
    ListFieldOrderSelect->Add(item->text().toStdString() + (ckDesc->isChecked() ? " desc" : ""));
    delete item;
  };
  B_Remove->OnClick = [this] {
    QListWidgetItem* item = ListFieldOrderSelect->currentItem();
    if (item == nullptr) return;
    ListFieldOrder->Add(WithoutDesc(item->text().toStdString()));
    delete item;
  };
  ListFieldOrder->OnDblClick = [this] { B_adiciona->Click(); };
  ListFieldOrderSelect->OnDblClick = [this] { B_Remove->Click(); };
}

std::string TF_FiltroGlobal::CampoSelecionado() const {
  return ListFieldWhere->Selected();
}

void TF_FiltroGlobal::Acrescenta(const std::string& fragmento) {
  MemoWhere->SetText(MemoWhere->Text() + fragmento);
}

std::string TF_FiltroGlobal::FormataValor(const std::string& valor) const {
  const data::Field* field = MTable != nullptr ? MTable->FindField(CampoSelecionado()) : nullptr;
  const std::string cls = field != nullptr ? field->ClassName() : std::string();
  if (cls == "TStringField") return Literal(valor);
  if (cls == "TDateTimeField" || cls == "TDateField") {
    TDateTime date;
    if (!TryStrToDate(valor, date)) {
      ui::MessageDlg("Data Inválida!\n\rEstilo válido : DD/MM/AAAA", ui::MsgDlgType::Error,
                     {ui::ModalResult::Ok});
      Abort();
    }
    return "TO_DATE(" + Literal(FormatDateTime("dd/mm/yyyy", date)) + ", 'DD-MM-YYYY')";
  }
  return valor;
}

std::string TF_FiltroGlobal::Expressao(const std::string& titulo, const std::string& operador) {
  const std::string valor = ui::InputBox(titulo, "", "");
  const std::string campo = CampoSelecionado();
  if (campo.empty()) {
    ui::MessageDlg("Selecione um campo disponível!", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return "";
  }
  if (valor.empty()) return "";
  const std::string fragmento = " \"" + campo + "\" " + operador + " " + FormataValor(valor);
  Acrescenta(fragmento);
  return fragmento;
}

std::string TF_FiltroGlobal::ExpressaoLike(int opcao) {
  const std::string campo = CampoSelecionado();
  if (campo.empty()) throw Exception("Nenhum campo foi selecionado !");
  static const char* const kTitulos[] = {"Iniciado por", "Contendo", "Finalizado por"};
  const std::string valor = Trim(ui::InputBox(kTitulos[opcao - 1], "", ""));
  if (valor.empty()) return "";
  const std::string padrao = (opcao == 1 ? "" : "%") + valor + (opcao == 3 ? "" : "%");
  const std::string fragmento = " \"" + campo + "\" like " + Literal(padrao);
  Acrescenta(fragmento);
  return fragmento;
}

std::string TF_FiltroGlobal::AjustaOrdemDesc() const {
  std::string list;
  for (const std::string& entry : ListFieldOrderSelect->Items()) {
    if (!list.empty()) list += ",";
    list += EndsWithDesc(entry) ? "\"" + WithoutDesc(entry) + "\" desc" : entry;
  }
  return list;
}

void TF_FiltroGlobal::B_OKClick() {
  const std::string memo = Trim(MemoWhere->Text());
  const std::string extra = Trim(CONDICAO_EXTRA);
  std::string condicao;
  if (!memo.empty() && !extra.empty()) {
    condicao = "(" + memo + ") AND (" + extra + ")";
  } else if (!memo.empty()) {
    condicao = "(" + memo + ")";
  } else if (!extra.empty()) {
    condicao = "(" + extra + ")";
  }
  const std::string head = "SELECT * FROM ( " + SQL_MAINTABLE + ") X";
  const std::string ordem = AjustaOrdemDesc();
  const std::string tail = ordem.empty() ? "" : "/* Clausula ORDER BY */ order by " + ordem;
  ResultCommand = head + (condicao.empty() ? "" : " where " + condicao) + tail;
  const std::string teste =
      head + (condicao.empty() ? " where 1 = 0" : " where " + condicao + " and 1 = 0") + tail;
  try {
    // The criterion is the user's own SQL: it runs only as a query that reads.
    std::unique_ptr<db::Statement> statement = MTable->CheckedConnection().PrepareReadOnly(teste);
    for (const ParametroFiltro& p : ParametersValues) {
      const int index = statement->FindParam(p.Nome);
      if (index >= 0) statement->SetParam(index, p.Valor);
    }
    statement->Execute();
    statement->Close();
  } catch (const std::exception& e) {
    ui::MessageDlg(std::string("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui "
                               "erros.\r") +
                       e.what(),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
  SetModalResult(ui::ModalResult::Ok);
}

std::string TF_FiltroGlobal::Filtro(data::Query& MainTable, bool Oculto) {
  MTable = &MainTable;
  ParametersValues.clear();
  ParametersCount = MainTable.ParamCount();
  for (int i = 0; i < ParametersCount; ++i) {
    const data::Param& p = MainTable.GetParams()[i];
    ParametersValues.push_back({p.Value(), p.Name(), static_cast<int>(p.DataType)});
  }
  const std::vector<std::string> fields = MainTable.FieldNames();
  ListFieldWhere->SetItems(fields);
  const std::vector<std::string> chosen = ListFieldOrderSelect->Items();
  ListFieldOrder->clear();
  for (const std::string& f : fields) {
    if (std::find(chosen.begin(), chosen.end(), f) == chosen.end() &&
        std::find(chosen.begin(), chosen.end(), f + " desc") == chosen.end()) {
      ListFieldOrder->Add(f);
    }
  }
  StrWhere = MemoWhere->Text();
  if (Oculto) {
    try {
      B_OKClick();
    } catch (const EAbort&) {
      return "";
    }
    return ResultCommand;
  }
  return ShowModal() == ui::ModalResult::Ok ? ResultCommand : MainTable.Text();
}

}  // namespace kapro
