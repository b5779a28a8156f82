/*
 * Lists a company's inbound invoices of an entry period and writes the XML of the ticked ones to
 * that company's base folder. AtualizaDados fills the company combo and calls AbreNotas, which
 * copies the query's rows into the memory table RxNotas; the grid, the marking buttons and the
 * export all work on that copy. B_GravaClick exports row by row and clears the marks as it goes.
 * The combo's index is also the index into empresas_, so both must be filled together. At the end
 * the form is registered by name, to be opened with text arguments.
 */
#include "inbound/caixa/forms/U_Nota_Entrada_ExportarXml.h"

#include <QHBoxLayout>

#include <cmath>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "inbound/caixa/exporta_xml.h"
#include "inbound/caixa/forms/formularios_caixa.h"
#include "inbound/caixa/forms/grade_caixa.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* formato = "") {
  return caixa::Coluna("view_NotasEntrada", campo, legenda, largura, formato);
}

ui::GridColumn Oculta(const char* campo) {
  return caixa::Oculta("view_NotasEntrada", campo);
}

// The colours of the inbound invoice list's situation check boxes.
const QColor kAbertas(0, 0, 0), kAdvertencias(0xC0, 0x80, 0), kDivergentes(0xFF, 0, 0),
    kCanceladas(0x80, 0x80, 0x80), kDenegadas(0x80, 0x80, 0x80), kFechadas(0, 0, 0xFF);

}  // namespace

TF_Nota_Entrada_ExportarXml::TF_Nota_Entrada_ExportarXml(db::Connection& conn, double empresa,
                                                         QWidget* owner)
    : TF_DetailGrid5(owner), Q_Nota_Entrada(&conn), conn_(conn), empresaLista_(empresa) {
  setObjectName("F_Nota_Entrada_ExportarXml");
  SetCaption("Exportar XML");
  B_Novo->hide();
  B_Grava->setText("&Exportar");
  B_Grava->setToolTip("Exportar XML para a Caminho configurado nos Parâmetros Fiscais");
  auto* topo = new ui::Panel("pnlTopo", Client());
  Combo_Empresa = new ui::ComboBox("Combo_Empresa", topo);
  DataInicialEd = new ui::Edit("DataInicialEd", topo, ui::cls::TcxDateEdit);
  DataFinalEd = new ui::Edit("DataFinalEd", topo, ui::cls::TcxDateEdit);
  lbCaminho = new ui::Label("lbCaminho", "", topo);
  ui::Lay(topo, ui::Row({ui::Fields({{"lblEmpresa", "Empresa", {ui::Chars(Combo_Empresa, 40)}},
                                     {"lblPeriodo",
                                      "Entrada",
                                      {ui::Chars(DataInicialEd, 10), ui::Chars(DataFinalEd, 10)}},
                                     {"lblCaminho", "Caminho Base", {ui::Grow(lbCaminho)}}}),
                         ui::Stretch()}));

  view_NotasEntrada = new ui::DBGrid("view_NotasEntrada", Client());
  view_NotasEntrada->SetDataSource(&DS_NotasEntrada);
  ui::GridColumn tique = Col("CHECK_", " ", 28);
  tique.CheckBox = true;
  tique.Editable = true;
  std::vector<ui::GridColumn> colunas(
      {tique, Col("CODIGO_EMPRESA", "Emp.", 40), Col("CODIGO_MODELO_DOC", "Mod.", 40),
       Col("ESPECIE", "Esp.", 45), Col("SERIE", "Série", 45), Col("NOTA_ENTRADA", "Documento", 80),
       Col("DESCRICAO_SITUACAO", "Situação", 100), Col("DESCRICAO_FORMA_EMISSAO", "Modo", 70),
       Col("NOME_CATEGORIA", "Categoria", 160), Col("CODIGO_FORNECEDOR", "Remetente", 70),
       Col("RAZAO_SOCIAL", "Razão Social", 220), Col("DATA_EMISSAO", "Emissão", 80, "dd/mm/yyyy"),
       Col("DATA_ENTRADA", "Entrada", 80, "dd/mm/yyyy"),
       Col("VALOR_TOTAL", "Valor Total", 100, "###,###,##0.00"),
       Col("CHAVE_ACESSO_NFE", "Chave de Acesso", 330), Col("IMPORTADA_D", "Importada", 70),
       Col("CRIACAO", "Criação", 80, "dd/mm/yyyy"), Col("ULTIMO_EVENTO", "MDe", 160)});
  // Hidden but needed: the colour handler below reads SITUACAO from the grid's model.
  for (const char* c : {"SITUACAO", "SEQUENCIAL_NOTA_ENTRADA", "MDE"}) colunas.push_back(Oculta(c));
  view_NotasEntrada->SetColumns(colunas);
  // Colours the text by the invoice's situation, then overrides both colours on the current row
  // with white on dark blue. The position on screen is first turned into a table row, and a
  // negative row is left alone.
  view_NotasEntrada->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor& fundo) {
    ui::DataSetModel* m = view_NotasEntrada->Model();
    const int linha = m->RowOfPosition(posicao);
    if (linha < 0) return;
    const int c = m->ColumnIndex("view_NotasEntradaSITUACAO");
    texto = CorSituacao(c < 0 ? std::string() : m->Value(linha, c).AsString());
    // RecNo counts from 1 and `linha` from 0, so row 0 is the current one when RecNo is 1.
    if (RxNotas.Active() && RxNotas.RecNo() == linha + 1) {
      texto = QColor(0xFF, 0xFF, 0xFF);
      fundo = QColor(0, 0, 0x80);
    }
  };

  auto* baixo = new ui::Panel("pnlLegenda", Client());
  auto legenda = [&](const char* nome, const char* texto, const QColor& cor) {
    auto* l = new ui::Label(nome, texto, baixo);
    l->setStyleSheet(QString("color: %1").arg(cor.name()));
    // CorSituacao takes its colours from this map, so the legend and the grid cannot differ. A
    // label it asks for must be created through `legenda`, as the lookup throws for a missing one.
    cores_[l] = cor;
    return l;
  };
  lbAbertas = legenda("lbAbertas", "Abertas", kAbertas);
  lbDivergentes = legenda("lbDivergentes", "Divergentes", kDivergentes);
  lbCanceladas = legenda("lbCanceladas", "Canceladas", kCanceladas);
  lbFechadas = legenda("lbFechadas", "Fechadas", kFechadas);
  lbAdvertencias = legenda("lbAdvertencias", "Advertências", kAdvertencias);
  lbDenegadas = legenda("lbDenegadas", "Denegadas", kDenegadas);
  b_SelecionarTodos = new ui::SpeedButton("b_SelecionarTodos", "Selecionar Todos", baixo);
  b_DesmarcarTodos = new ui::SpeedButton("b_DesmarcarTodos", "Desmarcar Todos", baixo);
  b_InverterSelecao = new ui::SpeedButton("b_InverterSelecao", "Inverter Seleção", baixo);
  ui::Lay(baixo,
          ui::Row({lbAbertas, lbDivergentes, lbCanceladas, lbFechadas, lbAdvertencias, lbDenegadas,
                   ui::Stretch(), b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}));
  ui::Lay(Client(), ui::Column({topo, ui::Grow(view_NotasEntrada), baixo}));

  Q_Nota_Entrada.SQL.SetText(entrada::caixa::kSqlNotasExportacao);
  // The floor drops the time of day: 45000.75 becomes 45000, midnight of the same day.
  const TDateTime hoje(std::floor(DataServidor(conn_).Value));
  DataInicialEd->SetText(FormatDateTime("dd/mm/yyyy", hoje));
  DataFinalEd->SetText(FormatDateTime("dd/mm/yyyy", hoje));
  b_SelecionarTodos->OnClick = [this] { MarcaTodos(1); };
  b_DesmarcarTodos->OnClick = [this] { MarcaTodos(0); };
  b_InverterSelecao->OnClick = [this] { InverteSelecao(); };
  // `activated` fires when the user picks an entry, not when code sets the index, so filling the
  // combo does not load the invoices a second time.
  connect(Combo_Empresa, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { RunAction([this] { Combo_EmpresaCloseUp(); }); });
  // This signal also fires when code changes the index, so the path label follows both kinds of
  // change. The range check covers index -1, which an emptied combo reports.
  connect(Combo_Empresa, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int i) {
    if (i >= 0 && i < static_cast<int>(empresas_.size()))
      lbCaminho->setText(QString::fromStdString(empresas_[i].CaminhoBase));
  });
  for (ui::Edit* e : {DataInicialEd, DataFinalEd})
    connect(e, &QLineEdit::editingFinished, this,
            [this] { RunAction([this] { AtualizaDados(); }); });
  resize(1100, 520);
  // Must stay last: it reads the date edits and fills the combo, the label and the grid's table
  // created above.
  AtualizaDados();
}

TF_Nota_Entrada_ExportarXml::~TF_Nota_Entrada_ExportarXml() {
  // Runs in the destructor's body, while members the handlers use, such as RxNotas and cores_,
  // still exist.
  DestroyControls();
}

// Maps the one-letter situation to its legend colour. An empty or unknown code comes out black,
// the same as "A".
QColor TF_Nota_Entrada_ExportarXml::CorSituacao(const std::string& situacao) const {
  auto cor = [this](const ui::Label* l) { return cores_.at(l); };
  if (situacao == "D") return cor(lbDivergentes);
  if (situacao == "A") return cor(lbAbertas);
  if (situacao == "F") return cor(lbFechadas);
  if (situacao == "V") return cor(lbAdvertencias);
  if (situacao == "C") return cor(lbCanceladas);
  if (situacao == "R") return cor(lbDenegadas);
  return QColor(0, 0, 0);
}

// Returns a reference into empresas_, which is valid until AtualizaDados clears the vector.
// Without a valid choice it returns a static empty company, so callers need no null check.
const TF_Nota_Entrada_ExportarXml::TEmpresa& TF_Nota_Entrada_ExportarXml::EmpresaEscolhida() const {
  static const TEmpresa nenhuma;
  const int i = Combo_Empresa->ItemIndex();
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[i] : nenhuma;
}

void TF_Nota_Entrada_ExportarXml::AtualizaDados() {
  empresas_.clear();
  auto st = conn_.Prepare(entrada::caixa::kSqlEmpresasExportacao);
  st->Execute();
  std::vector<std::string> nomes;
  // Stays 0, the first company, when no row has the code in empresaLista_.
  int atual = 0;
  while (st->Next()) {
    TEmpresa e;
    e.Codigo = st->AsFloat(0);
    e.Nome = st->AsString(1);
    // A null path is not read, and B_GravaClick refuses to export for a company with an empty one.
    if (!st->Value(2).IsNullOrEmpty()) e.CaminhoBase = st->AsString(2);
    if (!st->Value(3).IsNullOrEmpty()) e.Cgc = st->AsString(3);
    // Taken before the push_back, when the vector's size is the index this company is about to
    // get: with two companies already stored, it is 2.
    if (e.Codigo == empresaLista_) atual = static_cast<int>(empresas_.size());
    nomes.push_back(e.Nome);
    empresas_.push_back(std::move(e));
  }
  st->Close();
  Combo_Empresa->SetItems(nomes);
  Combo_Empresa->SetItemIndex(atual);
  // Set directly because the combo's signal does not fire when the index stays the same.
  lbCaminho->setText(QString::fromStdString(EmpresaEscolhida().CaminhoBase));
  AbreNotas();
}

void TF_Nota_Entrada_ExportarXml::Combo_EmpresaCloseUp() {
  AbreNotas();
}

// Loads the invoices of the chosen company and period. The query is closed once its rows are in
// RxNotas, so ticking and clearing marks works on the memory table and not on the query.
void TF_Nota_Entrada_ExportarXml::AbreNotas() {
  const TDateTime hoje(std::floor(DataServidor(conn_).Value));
  Q_Nota_Entrada.Close();
  Q_Nota_Entrada.ParamByName("CODIGO_EMPRESA").SetAsFloat(EmpresaEscolhida().Codigo);
  Q_Nota_Entrada.ParamByName("DATA_INICIAL").SetAsDateTime(caixa::LeData(*DataInicialEd, hoje));
  Q_Nota_Entrada.ParamByName("DATA_FINAL").SetAsDateTime(caixa::LeData(*DataFinalEd, hoje));
  Q_Nota_Entrada.Open();
  RxNotas.LoadFrom(Q_Nota_Entrada);
  Q_Nota_Entrada.Close();
  RxNotas.First();
}

// Sets each row's mark to `marca`, or flips it when `marca` is negative: with -1 a mark of 1
// becomes 0 and any other value becomes 1. The walk moves the table's cursor, so the current row
// is saved first and restored after, with the controls disabled meanwhile.
void TF_Nota_Entrada_ExportarXml::MarcaTodos(int marca) {
  if (!RxNotas.Active()) return;
  const int atual = RxNotas.RecNo();
  RxNotas.DisableControls();
  for (RxNotas.First(); !RxNotas.Eof(); RxNotas.Next()) {
    RxNotas.Edit();
    data::Field& f = RxNotas.FieldByName("CHECK_");
    f.SetAsInteger(marca >= 0 ? marca : (f.AsFloat() == 1 ? 0 : 1));
    RxNotas.Post();
  }
  if (atual > 0) RxNotas.SetRecNo(atual);
  RxNotas.EnableControls();
}

void TF_Nota_Entrada_ExportarXml::InverteSelecao() {
  MarcaTodos(-1);
}

int TF_Nota_Entrada_ExportarXml::QtdeSelecionadas() {
  // A tick still held in the cell's editor must reach the table first, or the count would miss it.
  view_NotasEntrada->CommitEdit();
  if (!RxNotas.Active()) return 0;
  const int atual = RxNotas.RecNo();
  int n = 0;
  RxNotas.DisableControls();
  for (RxNotas.First(); !RxNotas.Eof(); RxNotas.Next())
    if (RxNotas.FieldByName("CHECK_").AsString() == "1") ++n;
  if (atual > 0) RxNotas.SetRecNo(atual);
  RxNotas.EnableControls();
  return n;
}

// Checks for a selection, then for the base path, then asks for confirmation; nothing is written
// before all three pass. A count above 0 also shows that RxNotas is active, so the loop below
// needs no check of its own.
void TF_Nota_Entrada_ExportarXml::B_GravaClick() {
  if (QtdeSelecionadas() == 0) {
    ui::MessageBox("Não há notas fiscais selecionadas.", "Informação", ui::MsgIcon::Information);
    return;
  }
  const TEmpresa& empresa = EmpresaEscolhida();
  if (empresa.CaminhoBase.empty()) {
    ui::MessageBox(
        "É necessário configurar o Caminho Base na aba \"Importação XML\" dos Parâmetros "
        "Fiscais.",
        "Informação", ui::MsgIcon::Information);
    return;
  }
  if (ui::MessageDlg("Deseja exportar o arquivo XML das Notas selecionadas?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  const int atual = RxNotas.RecNo();
  RxNotas.DisableControls();
  try {
    // Row by row: a failure keeps the files already written and the marks already cleared.
    for (RxNotas.First(); !RxNotas.Eof(); RxNotas.Next()) {
      // One call per invoice, with a list of a single entry, so each file is finished before its
      // mark is cleared.
      if (RxNotas.FieldByName("CHECK_").AsString() == "1")
        entrada::caixa::ExportaXmlPasta(empresa.CaminhoBase, empresa.Cgc,
                                        {{RxNotas.FieldByName("CHAVE").AsString(),
                                          RxNotas.FieldByName("DATA_ENTRADA").AsDateTime(),
                                          RxNotas.FieldByName("DOWNLOAD").AsString()}});
      // Reached after the export of the row has succeeded. If the third of five ticked invoices
      // fails, the first two are unmarked and the other three stay ticked, so a second run takes
      // up where this one stopped.
      RxNotas.Edit();
      RxNotas.FieldByName("CHECK_").SetAsInteger(0);
      RxNotas.Post();
    }
  } catch (...) {
    // The controls must be enabled again before the exception leaves. The saved row is not
    // restored, so the cursor stays on the row that failed.
    RxNotas.EnableControls();
    throw;
  }
  if (atual > 0) RxNotas.SetRecNo(atual);
  RxNotas.EnableControls();
  ui::MessageBox("Arquivos exportados com sucesso no caminho \"" + empresa.CaminhoBase + "\"!",
                 "Informação", ui::MsgIcon::Information);
}

namespace {

// The export form over the inbound invoices of EMPRESA (0 or none: every company), entered from
// DATA_INICIAL to DATA_FINAL (dd/mm/yyyy; today by default).
void AbreExportarXml(db::Connection& conn, const ArgumentosForm& argumentos) {
  // A missing argument reads as empty text, which atof turns into company 0 and which leaves the
  // date edits at today.
  auto arg = [&](const char* chave) {
    const auto it = argumentos.find(chave);
    return it == argumentos.end() ? std::string() : it->second;
  };
  TF_Nota_Entrada_ExportarXml f(conn, std::atof(arg("EMPRESA").c_str()));
  if (!arg("DATA_INICIAL").empty()) f.DataInicialEd->SetText(arg("DATA_INICIAL"));
  if (!arg("DATA_FINAL").empty()) f.DataFinalEd->SetText(arg("DATA_FINAL"));
  // The constructor has already loaded today's invoices, and setting the edits' text from code
  // does not fire editingFinished, so the list must be loaded again for the given dates.
  f.AtualizaDados();
  f.ShowModal();
}

// Registered while the program's static objects are built, before any form is asked for by this
// name.
const RegistraForm kExportarXml("TF_Nota_Entrada_ExportarXml",
                                {"EMPRESA", "DATA_INICIAL", "DATA_FINAL"}, AbreExportarXml);

}  // namespace

// Empty on purpose: a call from another source file makes the linker keep this object file when it
// sits in a static library, and with it the registration above.
void LigaFormExportarXml() {}

}  // namespace kapro
