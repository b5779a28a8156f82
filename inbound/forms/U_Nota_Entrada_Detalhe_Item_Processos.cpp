/*
 * Edits the amounts that registered processes and their suspensions kept from being withheld on
 * one inbound item, for one kind, and adds them up for the caller. The constructor builds the grid
 * and hooks the dataset events; FormShow opens the query with the item, kind and company stored at
 * construction. From then on the events carry the work: AfterInsert fills the key and owner
 * columns, BeforePost checks the amount, and AfterPost and AfterDelete write at once. A row gets
 * its suspension from the process search, and PreencheSuspensao then copies in the descriptive
 * columns. valorTotalDosProcessos reads the same dataset, so it gives 0 until the query has been
 * opened.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Processos.h"

#include <vector>

#include "framework/app/ExibeMensagem.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "inbound/item_entrada.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The processes of the company's establishment set: a branch that is not an affiliated company
// shares its head office's.
const char* const kSqlItemProcesso =
    "SELECT /*PRG #1757*/ R.NUMERO_PROCESSO, R.CODIGO_TIPO_PROCESSO, T.DESCRICAO "
    "DESCRICAO_TIPO_PROCESSO, A.CODIGO_SUSPENSAO, A.CODIGO_INDICATIVO_SUSPENSAO, V.DESCRICAO "
    "DESCRICAO_INDICATIVO_SUSPENSAO, A.DATA_DECISAO, P.VALOR, P.ID_ITEM_ENTRADA_PROCESSO, "
    "P.ID_REINF_PROCESSO_SUSPENSAO, P.TIPO, P.SEQUENCIAL_ITEM_ENTRADA FROM "
    "KAPRO_MAT.ITEM_ENTRADA_PROCESSO P JOIN KAPRO_FIS.REINF_PROCESSO_SUSPENSAO A ON "
    "A.ID_REINF_PROCESSO_SUSPENSAO = P.ID_REINF_PROCESSO_SUSPENSAO JOIN KAPRO_FIS.REINF_PROCESSO "
    "R ON R.ID_REINF_PROCESSO = A.ID_REINF_PROCESSO JOIN KAPRO_FIS.V_REINF_INDICATIVO_SUSPENSAO V "
    "ON V.CODIGO = A.CODIGO_INDICATIVO_SUSPENSAO LEFT JOIN KAPRO_FIS.V_REINF_TIPO_PROCESSO T ON "
    "T.CODIGO = R.CODIGO_TIPO_PROCESSO WHERE P.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA "
    "AND P.TIPO = :TIPO AND R.CODIGO_EMPRESA = NVL((SELECT MIN(F.CODIGO_EMPRESA) FROM "
    "KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA AND NVL(F.COLIGADA, 0) = "
    "0), :CODIGO_EMPRESA) ORDER BY P.ID_ITEM_ENTRADA_PROCESSO";

// Describes one suspension for the row being edited. PreencheSuspensao reads these seven columns
// by position, so their order must match its destino list.
const char* const kSqlSuspensao =
    "SELECT /*PRG #1757*/ R.NUMERO_PROCESSO, CASE R.CODIGO_TIPO_PROCESSO WHEN 1 THEN "
    "'Administrativo' WHEN 2 THEN 'Judicial' END, A.CODIGO_SUSPENSAO, V.DESCRICAO, "
    "A.DATA_DECISAO, A.CODIGO_INDICATIVO_SUSPENSAO, R.CODIGO_TIPO_PROCESSO FROM "
    "KAPRO_FIS.REINF_PROCESSO_SUSPENSAO A JOIN KAPRO_FIS.REINF_PROCESSO R ON R.ID_REINF_PROCESSO "
    "= A.ID_REINF_PROCESSO JOIN KAPRO_FIS.V_REINF_INDICATIVO_SUSPENSAO V ON V.CODIGO = "
    "A.CODIGO_INDICATIVO_SUSPENSAO WHERE A.ID_REINF_PROCESSO_SUSPENSAO = :ID";

// Every process and suspension, of any company.
const char* const kSqlPesquisaProcesso =
    "SELECT /*PRG #1757*/ A.ID_REINF_PROCESSO_SUSPENSAO \"ID\", R.NUMERO_PROCESSO \"Numero "
    "Processo\", V.DESCRICAO \"Indicativo Suspensão\", CASE R.CODIGO_TIPO_PROCESSO WHEN 1 THEN "
    "'Administrativo' WHEN 2 THEN 'Judicial' END \"Tipo Processo\", R.DATA_INICIO_VALIDADE "
    "\"Inicio Validade\", R.DATA_FIM_VALIDADE \"Fim Validade\" FROM "
    "KAPRO_FIS.REINF_PROCESSO_SUSPENSAO A JOIN KAPRO_FIS.REINF_PROCESSO R ON R.ID_REINF_PROCESSO "
    "= A.ID_REINF_PROCESSO JOIN KAPRO_FIS.V_REINF_INDICATIVO_SUSPENSAO V ON V.CODIGO = "
    "A.CODIGO_INDICATIVO_SUSPENSAO";

// Columns that the grid query brings in from joined tables. They belong to the process and its
// suspension, so AfterOpen clears their provider flags and they stay out of what is written for
// the row.
const char* const kColunasLidas[] = {
    "NUMERO_PROCESSO",  "CODIGO_TIPO_PROCESSO",        "DESCRICAO_TIPO_PROCESSO",
    "CODIGO_SUSPENSAO", "CODIGO_INDICATIVO_SUSPENSAO", "DESCRICAO_INDICATIVO_SUSPENSAO",
    "DATA_DECISAO"};

// An appended row that is not yet posted counts as being edited, the same as a changed existing
// one.
bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

// The process number under its mask 9999999.99.9999.9.99.9999 (the digits are stored alone).
std::string NumeroProcessoFormatado(const std::string& numero) {
  // The groups add up to 20 digits: 12345678920238260100 becomes 1234567.89.2023.8.26.0100.
  static const int kGrupos[] = {7, 2, 4, 1, 2, 4};
  std::string texto;
  size_t i = 0;
  for (int g : kGrupos) {
    // A short number ends here without a trailing dot: 123456789 gives 1234567.89. An empty one
    // gives an empty text.
    if (i >= numero.size()) break;
    if (!texto.empty()) texto += '.';
    texto += numero.substr(i, g);
    i += g;
  }
  // Digits beyond the twentieth are kept, joined to the last group without a dot. The test also
  // guards substr, which throws when i is past the end, as it can be after a partly filled last
  // group.
  if (i < numero.size()) texto += numero.substr(i);
  return texto;
}

}  // namespace

TF_Nota_Entrada_Detalhe_Item_Processos::TF_Nota_Entrada_Detalhe_Item_Processos(
    db::Connection& conn, double pSequencialItemEntrada, std::string pTipo, double pCodigoEmpresa,
    QWidget* owner)
    : TF_Single_Form5(owner),
      qryItemProcesso(&conn),
      conn_(conn),
      FSequencialItemEntrada(pSequencialItemEntrada),
      FTipo(std::move(pTipo)),
      FCodigoEmpresa(pCodigoEmpresa) {
  setObjectName("F_Nota_Entrada_Detalhe_Item_Processos");
  SetCaption("Valores não retidos por Processos Administrativos/Judiciais");
  resize(1000, 340);
  grdProcessosItemEntrada = new ui::DBGrid("grdProcessosItemEntrada", Client());
  grdProcessosItemEntrada->SetDataSource(&dsrItemProcesso);
  std::vector<ui::GridColumn> colunas;
  // The order counts: VALOR must stay last, because the lines below reach it through
  // colunas.back() and the cell colour through index 5.
  for (auto [campo, legenda, largura] :
       {std::tuple{"NUMERO_PROCESSO", "Processo", 205},
        {"DESCRICAO_TIPO_PROCESSO", "Tipo", 90},
        {"CODIGO_SUSPENSAO", "Código Indicativo", 118},
        {"DESCRICAO_INDICATIVO_SUSPENSAO", "Indicativo de Suspensão", 240},
        {"DATA_DECISAO", "Data Decisão", 90},
        {"VALOR", "Valor Retido", 110}}) {
    ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
    c.Width = largura;
    colunas.push_back(c);
  }
  colunas.back().Editable = true;
  colunas.back().DisplayFormat = "R$ ,0.00";
  colunas.back().Footer = ui::Summary::Sum;
  colunas.back().FooterFormat = "R$ ,0.00";
  grdProcessosItemEntrada->SetColumns(std::move(colunas));
  // Column 5, counted from zero, is VALOR; its background sets the typed column apart from the
  // looked-up ones.
  grdProcessosItemEntrada->Model()->OnCellColor = [](int, int coluna, QColor&, QColor& fundo) {
    if (coluna == 5) fundo = QColor(255, 255, 225);
  };
  btnProcesso = new ui::SpeedButton("btnProcesso", "", Client());
  ui::SetGlyph(btnProcesso, ui::Glyph::Ellipsis);
  btnProcesso->setToolTip("Processo");
  b_add_obj_custo_empenho = new ui::Button("b_add_obj_custo_empenho", "Adiciona", Client());
  b_exc_obj_custo_empenho = new ui::Button("b_exc_obj_custo_empenho", "Exclui   ", Client());
  b_add_obj_custo_empenho->setToolTip("Adiciona um novo registro");
  b_exc_obj_custo_empenho->setToolTip("Exclui o registro corrente");
  ui::Lay(Client(), ui::Row({ui::Grow(grdProcessosItemEntrada),
                             ui::Column({b_add_obj_custo_empenho, b_exc_obj_custo_empenho,
                                         btnProcesso, ui::Stretch()})}));
  b_add_obj_custo_empenho->OnClick = [this] {
    RunAction([this] { b_add_obj_custo_empenhoClick(); });
  };
  b_exc_obj_custo_empenho->OnClick = [this] {
    RunAction([this] { b_exc_obj_custo_empenhoClick(); });
  };
  btnProcesso->OnClick = [this] {
    RunAction([this] { grdProcessosItemEntradaDBTableView1Column1PropertiesButtonClick(); });
  };

  qryItemProcesso.SQL.SetText(kSqlItemProcesso);
  // With cached updates a post or delete stays in memory until ApplyUpdates runs, which the grava
  // handler below does each time.
  qryItemProcesso.SetCachedUpdates(true);
  qryItemProcesso.SetUpdateObject(&updItemProcesso);
  // The key and these four columns are what the table stores; everything else shown comes from the
  // joins.
  entrada::ComandosTabela(
      updItemProcesso, "KAPRO_MAT.ITEM_ENTRADA_PROCESSO", "ID_ITEM_ENTRADA_PROCESSO",
      {"SEQUENCIAL_ITEM_ENTRADA", "TIPO", "ID_REINF_PROCESSO_SUSPENSAO", "VALOR"});
  // The field settings are made after each open, when the query's fields are there to receive
  // them.
  qryItemProcesso.AfterOpen = [](data::DataSet& q) {
    for (const char* c : kColunasLidas) q.FieldByName(c).ProviderFlags = 0;
    // Changes the displayed text alone; the field keeps its bare digits, and a null number shows
    // as empty.
    q.FieldByName("NUMERO_PROCESSO").OnGetText = [](const data::Field& f, std::string& texto,
                                                    bool) {
      texto = NumeroProcessoFormatado(f.IsNull() ? std::string() : f.AsString());
    };
    q.FieldByName("VALOR").DisplayFormat = "R$ ,0.00";
  };
  // Ties the new row to the item and kind this form was opened for. The query filters on the same
  // two values, so the row is found again at the next open.
  qryItemProcesso.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_ITEM_ENTRADA_PROCESSO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_ITEM_ENTRADA_PROCESSO"));
    q.FieldByName("SEQUENCIAL_ITEM_ENTRADA").SetAsFloat(FSequencialItemEntrada);
    q.FieldByName("TIPO").SetAsString(FTipo);
  };
  // Once a process is chosen the amount must be above zero: null, 0 and negatives show the
  // message, and Abort stops the post before anything is written.
  qryItemProcesso.BeforePost = [](data::DataSet& q) {
    const data::Field& valor = q.FieldByName("VALOR");
    if (!q.FieldByName("ID_REINF_PROCESSO_SUSPENSAO").IsNull() &&
        (valor.IsNull() || valor.AsFloat() <= 0)) {
      ExibeMensagem("O valor retido não foi informado", TtipoMensagem::erro);
      Abort();
    }
  };
  // ApplyUpdates sends the cached change to the database and CommitUpdates then clears it from the
  // cache, so the next post does not send it again. The cast holds because this handler is
  // attached to qryItemProcesso, a data::Query.
  const auto grava = [](data::DataSet& q) {
    auto& query = static_cast<data::Query&>(q);
    query.ApplyUpdates();
    query.CommitUpdates();
  };
  qryItemProcesso.AfterPost = grava;
  qryItemProcesso.AfterDelete = grava;
  BindSingleFormEvents(this);
}

// The controls go while the query and data source they are bound to still exist; those members are
// destroyed after this body ends.
TF_Nota_Entrada_Detalhe_Item_Processos::~TF_Nota_Entrada_Detalhe_Item_Processos() {
  DestroyControls();
}

void TF_Nota_Entrada_Detalhe_Item_Processos::FormShow() {
  TF_Single_Form5::FormShow();
  qryItemProcesso.Close();
  qryItemProcesso.ParamByName("SEQUENCIAL_ITEM_ENTRADA").SetAsFloat(FSequencialItemEntrada);
  qryItemProcesso.ParamByName("CODIGO_EMPRESA").SetAsFloat(FCodigoEmpresa);
  qryItemProcesso.ParamByName("TIPO").SetAsString(FTipo);
  qryItemProcesso.Open();
}

// Walks the whole dataset and leaves the cursor at the end, so the current row is no longer the
// one the user had selected. Rows of 100.00 and 250.50 give 350.50.
double TF_Nota_Entrada_Detalhe_Item_Processos::valorTotalDosProcessos() {
  double total = 0;
  if (!qryItemProcesso.Active()) return total;
  qryItemProcesso.First();
  while (!qryItemProcesso.Eof()) {
    total += qryItemProcesso.FieldByName("VALOR").AsFloat();
    qryItemProcesso.Next();
  }
  return total;
}

// A row still being edited is posted first, which takes it through the amount check and the write.
// The search opens straight after the append, so the new row starts with its process.
void TF_Nota_Entrada_Detalhe_Item_Processos::b_add_obj_custo_empenhoClick() {
  if (Editando(qryItemProcesso)) qryItemProcesso.Post();
  qryItemProcesso.Append();
  grdProcessosItemEntradaDBTableView1Column1PropertiesButtonClick();
}

// Serves both the search button, on the current row, and b_add_obj_custo_empenhoClick, on the row
// it has just appended.
void TF_Nota_Entrada_Detalhe_Item_Processos::
    grdProcessosItemEntradaDBTableView1Column1PropertiesButtonClick() {
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = kSqlPesquisaProcesso;
  // Result columns count from 1 here, so the search returns the ID that the row stores.
  a.ResultField = 1;
  a.DefaultField = 2;
  a.DefaultOperator = 1;
  a.Style = pgWordSearch;
  const Variant id = pesquisa.Open(a);
  if (id.IsNullOrEmpty()) {
    // Cancelling removes a row that was just appended; on an existing row it also drops an amount
    // typed but not yet posted.
    if (Editando(qryItemProcesso)) qryItemProcesso.Cancel();
    return;
  }
  // From the button the row may be merely selected and has to be put in edit before its fields are
  // set. With an empty grid there is no row to change.
  if (!Editando(qryItemProcesso)) {
    if (qryItemProcesso.IsEmpty()) return;
    qryItemProcesso.Edit();
  }
  qryItemProcesso.FieldByName("ID_REINF_PROCESSO_SUSPENSAO").SetValue(id);
  PreencheSuspensao();
}

// Storing the id does not rerun the query's joins, so the descriptive columns are read separately
// and set by hand. The grid then shows the chosen process before the row is posted.
void TF_Nota_Entrada_Detalhe_Item_Processos::PreencheSuspensao() {
  auto st = conn_.Prepare(kSqlSuspensao);
  st->SetParam("ID", qryItemProcesso.FieldByName("ID_REINF_PROCESSO_SUSPENSAO").AsVariant());
  st->Execute();
  const bool achou = st->Next();
  // Position i here receives column i of kSqlSuspensao: index 4, for example, is DATA_DECISAO in
  // both. Change the two lists together.
  const char* const destino[] = {"NUMERO_PROCESSO",     "DESCRICAO_TIPO_PROCESSO",
                                 "CODIGO_SUSPENSAO",    "DESCRICAO_INDICATIVO_SUSPENSAO",
                                 "DATA_DECISAO",        "CODIGO_INDICATIVO_SUSPENSAO",
                                 "CODIGO_TIPO_PROCESSO"};
  // When the suspension is not found all seven fields become null, so nothing of a previously
  // chosen process remains on the row.
  for (int i = 0; i < 7; ++i)
    qryItemProcesso.FieldByName(destino[i]).SetValue(achou ? st->Value(i) : Variant::Null());
  st->Close();
}

// The deletion reaches the database at once through AfterDelete, with no question asked here.
void TF_Nota_Entrada_Detalhe_Item_Processos::b_exc_obj_custo_empenhoClick() {
  if (qryItemProcesso.IsEmpty()) return;
  qryItemProcesso.Delete();
  grdProcessosItemEntrada->setFocus();
}

// A changed row is posted before leaving, so an amount just typed is written and enters the total.
// A row in edit without changes is left alone.
void TF_Nota_Entrada_Detalhe_Item_Processos::B_SairClick() {
  if (Editando(qryItemProcesso) && qryItemProcesso.Modified()) qryItemProcesso.Post();
  TF_Single_Form5::B_SairClick();
}

namespace {

// The amounts of item SEQUENCIAL_ITEM_ENTRADA of kind TIPO ("P" or "A") for the company.
const RegistraForm kProcessos("TF_Nota_Entrada_Detalhe_Item_Processos",
                              {"SEQUENCIAL_ITEM_ENTRADA", "TIPO", "CODIGO_EMPRESA"},
                              [](db::Connection& conn, const ArgumentosForm& a) {
                                // TIPO is read with at(), which throws if the argument is missing
                                // from the map.
                                TF_Nota_Entrada_Detalhe_Item_Processos f(
                                    conn, ArgumentoNumero(a, "SEQUENCIAL_ITEM_ENTRADA"),
                                    a.at("TIPO"), ArgumentoNumero(a, "CODIGO_EMPRESA"));
                                f.ShowModal();
                              });

}  // namespace

}  // namespace kapro
