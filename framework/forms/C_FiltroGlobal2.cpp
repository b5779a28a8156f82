#include "framework/forms/C_FiltroGlobal2.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <map>

#include "core/exceptions.h"
#include "core/format.h"

namespace kapro {

namespace {

const char* const kWhere = "/* Clausula WHERE */";
const char* const kOrderBy = "/* Clausula ORDER BY */";

const std::map<std::string, std::string> kOperadores = {
    {"ENTRE", "BETWEEN"},  {"INICIADO", "LIKE"}, {"FINALIZADO", "LIKE"}, {"CONTENDO", "LIKE"},
    {"IGUAL", "="},        {"MAIOR", ">"},       {"MAIOR IGUAL", ">="},  {"MENOR", "<"},
    {"MENOR IGUAL", "<="}, {"DIFERENTE", "<>"},  {"NULO", "IS NULL"},    {"DENTRO", "IN"}};

std::string Trim(const std::string& s) {
  return QString::fromStdString(s).trimmed().toStdString();
}

std::string Quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Last line holding the marker; a marker on the first line counts as absent.
int Marker(const std::vector<std::string>& lines, const char* marker) {
  int found = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(marker) != std::string::npos) found = static_cast<int>(i);
  }
  return found > 0 ? found : -1;
}

bool IsDate(data::FieldType t) {
  return t == data::FieldType::Date || t == data::FieldType::DateTime || t == data::FieldType::Time;
}

}  // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* owner) : TF_Global_Form(owner) {
  setObjectName("F_FiltroGlobal2");
  SetCaption("Filtro");
  B_OK = ToolBar1->AddButton("B_OK", "&OK");
  B_OK->ResultOnClick = ui::ModalResult::Ok;
  B_Cancela = ToolBar1->AddButton("B_Cancela", "&Cancela");
  B_Cancela->ResultOnClick = ui::ModalResult::Cancel;

  Q_Criterio.AddFieldDef("CONECTOR", data::FieldType::String, 2);
  Q_Criterio.AddFieldDef("CAMPO", data::FieldType::String, 30);
  Q_Criterio.AddFieldDef("OPERADOR", data::FieldType::String, 15);
  Q_Criterio.AddFieldDef("VALOR1", data::FieldType::String, 40);
  Q_Criterio.AddFieldDef("VALOR2", data::FieldType::String, 40);
  Q_Criterio.CreateDataSet();
  Q_Criterio.OnNewRecord = [this](data::DataSet& ds) {
    ds.FieldByName("CONECTOR").SetAsString("E");
    ds.FieldByName("OPERADOR").SetAsString("IGUAL");
    if (ds.FieldByName("CAMPO").IsNull()) ds.FieldByName("CAMPO").SetAsString(CampoDefault);
  };
  Q_Criterio.FieldByName("OPERADOR").OnChange = [this](data::Field&) { AjustaValores(); };

  auto* layout = new QVBoxLayout(Client());
  auto* editors = new QGridLayout;
  int column = 0;
  for (const char* heading : {"Critério de Seleção", "Campo", "Operador", "Valor", ""}) {
    editors->addWidget(
        new ui::Label(std::string("Label") + std::to_string(column + 1), heading, Client()), 0,
        column);
    ++column;
  }
  DBComboBox3 = new ui::DBComboBox("DBComboBox3", Client());
  DBComboBox3->SetItems({"E", "OU"});
  DBComboBox1 = new ui::DBComboBox("DBComboBox1", Client());
  DBComboBox2 = new ui::DBComboBox("DBComboBox2", Client());
  DBComboBox2->SetItems({"CONTENDO", "DENTRO", "DIFERENTE", "ENTRE", "FINALIZADO", "IGUAL",
                         "INICIADO", "MAIOR", "MAIOR IGUAL", "MENOR", "MENOR IGUAL", "NULO"});
  DBEdit1 = new ui::DBEdit("DBEdit1", Client());
  DBEdit2 = new ui::DBEdit("DBEdit2", Client());
  const std::pair<ui::DBComboBox*, const char*> combos[] = {
      {DBComboBox3, "CONECTOR"}, {DBComboBox1, "CAMPO"}, {DBComboBox2, "OPERADOR"}};
  column = 0;
  for (auto [combo, field] : combos) {
    combo->SetDataSource(&DS_Criterio);
    combo->SetDataField(field);
    editors->addWidget(combo, 1, column++);
  }
  DBEdit1->SetDataSource(&DS_Criterio);
  DBEdit1->SetDataField("VALOR1");
  DBEdit2->SetDataSource(&DS_Criterio);
  DBEdit2->SetDataField("VALOR2");
  editors->addWidget(DBEdit1, 1, column++);
  editors->addWidget(DBEdit2, 1, column);
  layout->addLayout(editors);
  DBCtrlGrid1 = new ui::DBGrid("DBCtrlGrid1", Client());
  DBCtrlGrid1->SetDataSource(&DS_Criterio);
  layout->addWidget(DBCtrlGrid1, 1);
  DBNavigator1Insert = ToolBar1->AddButton("DBNavigator1Insert", "+", "Inserir");
  DBNavigator1Delete = ToolBar1->AddButton("DBNavigator1Delete", "-", "Excluir");
  DBNavigator1Insert->OnClick = [this] { Q_Criterio.Append(); };
  DBNavigator1Delete->OnClick = [this] {
    if (!Q_Criterio.IsEmpty() || Q_Criterio.State() == data::DataSetState::Insert) {
      Q_Criterio.State() == data::DataSetState::Insert ? Q_Criterio.Cancel() : Q_Criterio.Delete();
    }
  };
}

void TF_FiltroGlobal2::AjustaValores() {
  const std::string op = Q_Criterio.FieldByName("OPERADOR").AsString();
  if (op == "NULO") Q_Criterio.FieldByName("VALOR1").Clear();
  if (op != "ENTRE") Q_Criterio.FieldByName("VALOR2").Clear();
  DBEdit1->SetReadOnly(op == "NULO");
  DBEdit2->SetReadOnly(op != "ENTRE");
}

TF_FiltroGlobal2::Built TF_FiltroGlobal2::Constroi(data::Query& MTable,
                                                   const std::vector<std::string>& base) {
  Built built;
  built.lines = base;
  built.lines.push_back(kWhere);
  int row = 0;
  Q_Criterio.CheckBrowseMode();
  Q_Criterio.First();
  while (!Q_Criterio.Eof()) {
    const std::string campo = Q_Criterio.FieldByName("CAMPO").AsString();
    const std::string op = Q_Criterio.FieldByName("OPERADOR").AsString();
    const std::string v1 = Trim(Q_Criterio.FieldByName("VALOR1").AsString());
    const std::string v2 = Trim(Q_Criterio.FieldByName("VALOR2").AsString());
    const data::Field* field = MTable.FindField(campo);
    auto found = kOperadores.find(op);
    if (field == nullptr || found == kOperadores.end()) {
      built.valid = false;
      Q_Criterio.Next();
      continue;
    }
    // A typed value as a parameter of the field's type.
    auto bind = [&](const std::string& text, bool asText) {
      const std::string name = "FILTRO_" + std::to_string(built.values.size() + 1);
      Variant value(text);
      if (!asText && IsDate(field->DataType())) {
        TDateTime date;
        if (!TryStrToDate(text, date)) {
          ui::MessageDlg("Data Inválida!\n\rFormato válido : DD/MM/AAAA", ui::MsgDlgType::Error,
                         {ui::ModalResult::Ok});
          Abort();
        }
        value = Variant(date);
      } else if (!asText) {
        try {
          value = data::ConvertToFieldType(field->DataType(), value);
        } catch (const Exception&) {
          built.valid = false;
        }
      }
      built.values.emplace_back(name, value);
      return ":" + name;
    };
    if (row == 0) built.lines.push_back("WHERE ");
    std::string line =
        row == 0 ? "" : (Q_Criterio.FieldByName("CONECTOR").AsString() == "OU" ? "OR " : "AND ");
    line += Quoted(field->FieldName()) + " " + found->second;
    if (op == "INICIADO") line += " " + bind(v1 + "%", true);
    if (op == "FINALIZADO") line += " " + bind("%" + v1, true);
    if (op == "CONTENDO") line += " " + bind("%" + v1 + "%", true);
    if (op == "ENTRE") {
      const std::string from = bind(v1, false);
      line += " " + from + " AND " + bind(v2, false);
    }
    if (op == "DENTRO") {
      std::string list;
      for (const QString& item : QString::fromStdString(v1).split(',')) {
        list += (list.empty() ? "" : ", ") + bind(item.trimmed().toStdString(), false);
      }
      line += " (" + list + ")";
    }
    if (op != "NULO" && op != "ENTRE" && op != "DENTRO" && found->second != "LIKE") {
      line += " " + bind(v1, false);
    }
    built.lines.push_back(line);
    ++row;
    Q_Criterio.Next();
  }
  Q_Criterio.First();
  return built;
}

bool TF_FiltroGlobal2::TestaCriterio(data::Query& MTable, const Built& built) {
  if (!built.valid) return false;
  data::Query test(MTable.Connection());
  std::vector<std::string> lines = built.lines;
  lines.push_back(lines.back() == kWhere ? "WHERE 1 = 0" : "AND 1 = 0");
  try {
    test.SQL.Assign(lines);
    for (int i = 0; i < MTable.ParamCount(); ++i) {
      const data::Param& kept = MTable.GetParams()[i];
      if (data::Param* p = test.GetParams().FindParam(kept.Name())) p->SetValue(kept.Value());
    }
    for (const auto& [name, value] : built.values) test.ParamByName(name).SetValue(value);
    test.Open();
    const bool opened = test.Active();
    test.Close();
    return opened;
  } catch (const std::exception&) {
    return false;
  }
}

void TF_FiltroGlobal2::Filtro(data::Query& MTable) {
  std::vector<std::string> names = MTable.FieldNames();
  DBComboBox1->SetItems(names);
  CampoDefault = names.empty() ? std::string() : names.front();
  // The query's own parameter values, kept across the rewrite.
  std::vector<std::pair<std::string, Variant>> kept;
  for (int i = 0; i < MTable.ParamCount(); ++i) {
    kept.emplace_back(MTable.GetParams()[i].Name(), MTable.GetParams()[i].Value());
  }
  std::vector<std::string> lines = MTable.SQL.Lines();
  if (Q_Criterio.Active() && !Q_Criterio.IsEmpty()) Q_Criterio.First();
  OK = false;
  if (ShowModal() != ui::ModalResult::Ok) return;

  const int order = Marker(lines, kOrderBy);
  std::vector<std::string> orderLines;
  if (order >= 0) {
    orderLines.assign(lines.begin() + order, lines.end());
    lines.resize(order);
  }
  const int where = Marker(lines, kWhere);
  if (where >= 0) lines.resize(where);
  const Built built = Constroi(MTable, lines);
  if (!TestaCriterio(MTable, built)) {
    ui::MessageDlg("Erro no Critério de Seleção!", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  std::vector<std::string> text = built.lines;
  text.insert(text.end(), orderLines.begin(), orderLines.end());
  MTable.SQL.Assign(text);
  for (const auto& [name, value] : kept) {
    if (data::Param* p = MTable.GetParams().FindParam(name)) p->SetValue(value);
  }
  for (const auto& [name, value] : built.values) MTable.ParamByName(name).SetValue(value);
  MTable.Open();
  OK = true;
}

}  // namespace kapro
