/*
 * Serves a lookup by showing a SELECT whose quoted labels become the grid captions. Open stores
 * the packet mode, has ExtraiCampos split labels from SQL, binds the parameters and shows the
 * form. That stored mode then steers the search: with -1 the loaded rows are filtered in the grid
 * by FiltraLocal, otherwise B_LocalizaClick changes the SQL and opens it again. Campos, the combo
 * items and the query fields are matched by position, so their order must agree.
 */
#include "framework/forms/C_PesquisaGlobal_kq.h"

#include <QBoxLayout>
#include <algorithm>
#include <tuple>

namespace kapro {

namespace {
bool IsNumeric(data::FieldType t) {
  using data::FieldType;
  return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt ||
         t == FieldType::Float || t == FieldType::Currency || t == FieldType::BCD ||
         t == FieldType::FMTBcd;
}
}  // namespace

TF_PesquisaGlobal_kq::TF_PesquisaGlobal_kq(db::Connection* connection, QWidget* owner)
    : SearchDialogBase(connection, owner, Generation::Seventh) {
  setObjectName("F_PesquisaGlobal_kq");
  // The search bar's captions, each before its control.
  if (auto* barra = qobject_cast<QBoxLayout*>(Panel1->layout())) {
    for (const auto& [nome, legenda, controle] :
         {std::tuple<const char*, const char*, QWidget*>{"Label1", "Campo", ComboBox1},
          {"Label2", "Operador", ComboBox2},
          {"Label3", "Procurar por", Word_Search}})
      barra->insertWidget(barra->indexOf(controle), new ui::Label(nome, legenda, Panel1));
  }
  // In local mode each change of the text filters at once; in packet mode typing only enables or
  // disables the button.
  Word_Search->OnChange = [this] {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
    if (packetRecord_ == -1) FiltraLocal();
  };
}

// For SELECT COD "Código", NOME "Nome" FROM X, Campos gets Código and Nome, and Select keeps the
// statement without them. Any text in double quotes counts as a label and is removed, so the SQL
// should use such quotes for labels alone, with a distinct one for each column. A quote without a
// partner ends the scan.
void TF_PesquisaGlobal_kq::ExtraiCampos(const std::string& sql) {
  Select = sql;
  Campos.clear();
  size_t from = 0;
  while (true) {
    const size_t open = sql.find('"', from);
    if (open == std::string::npos) break;
    const size_t close = sql.find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string label = sql.substr(open + 1, close - open - 1);
    if (std::find(Campos.begin(), Campos.end(), label) == Campos.end()) Campos.push_back(label);
    from = close + 1;
  }
  for (const std::string& label : Campos) {
    const std::string quoted = "\"" + label + "\"";
    for (size_t at = Select.find(quoted); at != std::string::npos; at = Select.find(quoted, at)) {
      Select.erase(at, quoted.size());
    }
  }
}

Variant TF_PesquisaGlobal_kq::Open(const PesquisaArgs& args, int PacketRecord,
                                   const std::vector<std::pair<std::string, Variant>>& Parametros) {
  packetRecord_ = PacketRecord;
  ExtraiCampos(args.SQL);
  Query.Close();
  DBGrid1->Model()->SetRowFilter(nullptr);
  const std::string order = QString::fromStdString(args.OrderField).trimmed().toStdString();
  // Here the labels are gone from the SQL, so OrderField has to be the name of a result column,
  // not a caption. A blank one leaves out ORDER BY.
  if (PacketRecord == -1) {
    Query.SQL.SetText("SELECT * FROM (" + Select + ")" +
                      (order.empty() ? "" : " ORDER BY \"" + order + "\""));
  } else {
    Query.SQL.Assign(
        {"SELECT * FROM (", args.SQL, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */"});
  }
  for (const auto& [name, value] : Parametros) {
    // Names the SQL does not contain are skipped.
    if (data::Param* p = Query.GetParams().FindParam(name)) p->SetValue(value);
  }
  OpenQuery();
  std::vector<ui::GridColumn> columns;
  const std::vector<std::string> names = Query.FieldNames();
  for (size_t i = 0; i < names.size(); ++i) {
    // Captions go by position; a field beyond the last label gets an empty one.
    columns.push_back(ui::GridColumn::Of(names[i], names[i], i < Campos.size() ? Campos[i] : ""));
  }
  DBGrid1->SetColumns(columns);
  Panel1->setVisible(args.Style == pgWordSearch);
  B_Localiza->setVisible(args.Style == pgWordSearch);
  ComboBox1->SetItems(Campos);
  ComboBox1->SetItemIndex(args.DefaultField - 1);
  ComboBox2->SetItemIndex(args.DefaultOperator - 1);
  Tag = args.Style == pgWordSearch ? 1 : 0;
  if (ShowModal() != ui::ModalResult::Ok) return Variant::Null();
  Variant result = Variant::Null();
  // The value has to be read before Query.Close; ResultField counts from 1.
  if (Query.Active() && !Query.IsEmpty()) result = Query.Fields(args.ResultField - 1).Value();
  DBGrid1->Model()->SetRowFilter(nullptr);
  Query.Close();
  return result;
}

void TF_PesquisaGlobal_kq::FiltraLocal() {
  ui::DataSetModel* model = DBGrid1->Model();
  QString text = Word_Search->text();
  // Only the typed text changes case, not the column: "ana" turned into "ANA" does not find "Ana".
  if (RadioMaiuscula->isChecked()) text = text.toUpper();
  if (RadioMinuscula->isChecked()) text = text.toLower();
  const std::string value = text.toStdString();
  const int column = ComboBox1->ItemIndex();
  // The combo position is used as a field index, so it is checked against both ends. An empty text
  // shows all rows again.
  if (value.empty() || !Query.Active() || column < 0 || column >= Query.FieldCount()) {
    model->SetRowFilter(nullptr);
    return;
  }
  const data::Field& field = Query.Fields(column);
  const std::string op = ComboBox2->Text();
  const bool like = op == "Iniciado" || op == "Finalizado" || op == "Contendo";
  const bool numeric = IsNumeric(field.DataType());
  // The filter holds a reference to the field and reads Query on each call, so it is valid only
  // while that field exists. The text and operator are copies, and a new search needs a new
  // filter.
  model->SetRowFilter([this, &field, op, like, numeric, value](int position) {
    const data::Record* r = Query.VisibleRecord(position);
    if (r == nullptr) return false;
    const Variant& v = r->values[field.Index()];
    // On numeric columns the three text operators mean equality: "Contendo" with 1 finds 1 but not
    // 10.
    if (numeric && like) return v.AsString() == value;
    const std::string s = v.AsString();
    if (op == "Contendo") return s.find(value) != std::string::npos;
    if (op == "Iniciado") return s.rfind(value, 0) == 0;
    if (op == "Finalizado") {
      // The length check comes first because the unsigned subtraction would wrap for a shorter
      // text and compare would throw.
      return s.size() >= value.size() &&
             s.compare(s.size() - value.size(), value.size(), value) == 0;
    }
    const Variant typed(value);  // texts holding numbers compare as numbers
    if (op == "=") return v == typed;
    if (op == "<>") return !(v == typed);
    if (op == "<") return v < typed;
    if (op == "<=") return v <= typed;
    if (op == ">") return v > typed;
    // Any operator text not handled above ends up here as >=.
    return v >= typed;
  });
}

void TF_PesquisaGlobal_kq::B_LocalizaClick() {
  if (packetRecord_ == -1) {
    FiltraLocal();
    return;
  }
  InsereCondicao();
  OpenQuery();
  if (!Query.IsEmpty()) Query.First();
}

}  // namespace kapro
