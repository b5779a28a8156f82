/*
 * Lets users request changes to a customer's credit limit, through a filtered list and a detail
 * form that share one dataset. The list owns MainTable and the update statements. The detail form
 * binds its edits to the list's data source, so typing there changes the list's current row
 * directly. When the detail form is shown, it also reads the customer's name, document and credit
 * situation with queries of its own. Both forms are registered for opening by name: the list
 * checks the user's permission when it is shown, while the detail entry builds a list that stays
 * hidden and inserts one request for a given customer.
 */
#include "payables/U_Solicita_Alteracao_Limite_Credito.h"

#include <QTimer>
#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "payables/formularios_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The customer parameter 0 switches that filter off. The end date is compared as "before the next
// day", so a period from 10/03 to 10/03 still returns a request made on 10/03 at 14:30. DECODE has
// no default here, so a status or origin code outside its list gives a null text. The left join
// keeps a request whose customer row is not found. The text "Pendente" is also compared in
// FormShow and the grid colouring and written in AfterInsert, so change it in all four places.
const char* const kSqlSolicitacoes =
    "SELECT L.ID_LIMITE_SOLICITACAO, L.CODIGO_CLIENTE, L.DATA, L.USUARIO, L.VALOR_SOLICITADO, "
    "L.MOTIVO, L.SITUACAO, L.DATA_SITUACAO, L.VALOR_ANTERIOR, L.VALOR_APROVADO, "
    "L.VALOR_RECOMENDADO, L.OBSERVACAO, L.DATA_APROVACAO, L.USUARIO_APROVACAO, L.ORIGEM, "
    "DECODE(L.SITUACAO, 'P', 'Pendente', 'E', 'Em Avaliação', 'A', 'Aprovada', 'C', 'Recusada') "
    "INFO_SITUACAO, DECODE(L.ORIGEM, 'MA', 'Manual', 'TE', 'Telemarketing', 'EN', 'Entidade Novo', "
    "'ES', 'Entidade Solicitação', 'PD', 'Pedido Desktop', 'PW', 'Pedido Web', 'FC', "
    "'Perfil Cliente') ORIGEM_SOLICITACAO, C.TIPO_PESSOA, C.CGC, C.RAZAO_SOCIAL, C.NOME_FANTAZIA "
    "FROM KAPRO_FIN.LIMITE_SOLICITACAO L LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
    "L.CODIGO_CLIENTE WHERE (:CODIGO_CLIENTE = 0 OR L.CODIGO_CLIENTE = :CODIGO_CLIENTE) "
    "AND L.DATA >= :DATA_INICIO AND L.DATA < :DATA_FINAL + 1 ORDER BY L.DATA";

// The balance is the credit limit less the debt less the pending orders, with each null read as 0:
// 10,000 - 3,000 - 1,500 gives 5,500, and the result can go below zero. The network limit is taken
// from the customer whose CGC equals this one's CGC_MATRIZ, and is 0 when there is none. The
// tolerance is a constant 0, so its column shows no stored value. A customer without a situation
// still returns its row, because of the left join.
const char* const kSqlSituacao =
    "SELECT S.DESCRICAO DESCRICAO_SITUACAO, C.CGC_MATRIZ, C.TIPO_PESSOA, C.UF, "
    "NVL(C.VALOR_LIMITE_PEDIDO, 0) VALOR_LIMITE_PEDIDO, NVL((SELECT M.VALOR_LIMITE_PEDIDO FROM "
    "KAPRO_FIN.CLIENTE M WHERE M.CGC = C.CGC_MATRIZ), 0) VALOR_LIMITE_PEDIDO_REDE, "
    "KAPRO_FIN.PKG_CLIENTE.LIMITE_CREDITO(C.CODIGO_CLIENTE) VALOR_CREDITO_TOTAL, "
    "KAPRO_FIN.PKG_CLIENTE.VALOR_DEBITO(C.CODIGO_CLIENTE) VALOR_DEBITO_FINANCEIRO, "
    "KAPRO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, 0, 0) VALOR_DEBITO_PED_EXIBICAO, "
    "0 VALOR_TOLERANCIA_CTG, "
    "KAPRO_FIN.PKG_CLIENTE.VALOR_DEBITO(C.CODIGO_CLIENTE) + "
    "KAPRO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, 0, 0) VALOR_DEBITO_TOTAL, "
    "NVL(KAPRO_FIN.PKG_CLIENTE.LIMITE_CREDITO(C.CODIGO_CLIENTE), 0) - "
    "NVL(KAPRO_FIN.PKG_CLIENTE.VALOR_DEBITO(C.CODIGO_CLIENTE), 0) - "
    "NVL(KAPRO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, 0, 0), 0) "
    "VALOR_DISPONIVEL_EXIBICAO FROM KAPRO_FIN.CLIENTE C LEFT JOIN KAPRO_FIN.SITUACAO_CLIENTE S "
    "ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE "
    "WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE";

// The column's own name is "col" plus the field name. The grid colouring looks up
// "colINFO_SITUACAO" by that name, so changing the prefix here would break that lookup.
ui::GridColumn Col(const char* campo, const char* legenda, const char* banda, int largura,
                   const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Band = banda;
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

// The customer's situation; the head office's order limit only for a branch of a network.
std::vector<ui::GridColumn> ColunasSituacao(bool rede) {
  const char* f = "#,###,###,##0.00";
  std::vector<ui::GridColumn> colunas = {
      Col("VALOR_LIMITE_PEDIDO", "Limite Pedido", "", 110, f),
      Col("VALOR_LIMITE_PEDIDO_REDE", "Limite Pedido Rede", "", 120, f),
      Col("VALOR_CREDITO_TOTAL", "Limite Crédito", "", 110, f),
      Col("VALOR_TOLERANCIA_CTG", "Tolerância", "", 90, f),
      Col("VALOR_DEBITO_FINANCEIRO", "Débito", "", 110, f),
      Col("VALOR_DEBITO_PED_EXIBICAO", "Pedidos", "", 100, f),
      Col("VALOR_DISPONIVEL_EXIBICAO", "Saldo", "", 110, f)};
  // Addresses the network limit by its position, the second in the list above. Inserting or moving
  // a column before it would hide the wrong one.
  colunas[1].Visible = rede;
  return colunas;
}

// Guards writes to the row's fields: DBE_CodigoExit also runs while the form is being shown, so it
// tests the state before it stores anything.
bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

}  // namespace

// The three edits work on the list's current row through its DS_MainTable, so the list must
// outlive this form. The labels are not bound to the data; FormShow, AbreSituacao and
// DBE_CodigoExit fill them by hand and must run again when the row changes.
TF_Solicita_Alteracao_Limite_Credito_Detalhe::TF_Solicita_Alteracao_Limite_Credito_Detalhe(
    db::Connection& conn, TF_Solicita_Alteracao_Limite_Credito& lista, QWidget* owner)
    : TF_DetailGrid5(owner), Q_Situacao_Cliente(&conn), conn_(conn), lista_(lista) {
  setObjectName("F_Solicita_Alteracao_Limite_Credito_Detalhe");
  SetCaption("Detalhes Solicitação de Limite de Crédito");
  resize(760, 460);
  data::DataSource* ds = &lista_.DS_MainTable;
  DBE_Codigo = new ui::DBEdit("DBE_Codigo", Client());
  DBE_Codigo->SetDataSource(ds);
  DBE_Codigo->SetDataField("CODIGO_CLIENTE");
  B_ProcuraCliente = new ui::SpeedButton("B_ProcuraCliente", "...", Client());
  DBE_LimiteSolicitado = new ui::DBEdit("DBE_LimiteSolicitado", Client());
  DBE_LimiteSolicitado->SetDataSource(ds);
  DBE_LimiteSolicitado->SetDataField("VALOR_SOLICITADO");
  DBM_Motivo = new ui::DBMemo("DBM_Motivo", Client());
  DBM_Motivo->SetDataSource(ds);
  DBM_Motivo->SetDataField("MOTIVO");
  lblCnpj = new ui::Label("lblCnpj", "", Client());
  lblRazao = new ui::Label("lblRazao", "", Client());
  lblSituacaoSolicitacao = new ui::Label("lblSituacaoSolicitacao", "", Client());
  lblSolicitante = new ui::Label("lblSolicitante", "", Client());
  lblAprovador = new ui::Label("lblAprovador", "", Client());
  lblOrigem = new ui::Label("lblOrigem", "", Client());
  lblSituacaoCliente = new ui::Label("lblSituacaoCliente", "", Client());
  gridSituacao = new ui::DBGrid("gridSituacao", Client());
  gridSituacao->SetReadOnly(true);
  gridSituacao->SetDataSource(&DS_Situacao_Cliente);
  // No customer is known yet, so the network limit starts hidden. AbreSituacao sets the columns
  // again once it has read the customer.
  gridSituacao->SetColumns(ColunasSituacao(false));
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Fields({{"lblCodigo", "Cliente", {ui::Chars(DBE_Codigo, 8), B_ProcuraCliente}},
                       {"lblCnpjCaption", "CNPJ ", {ui::Grow(lblCnpj)}},
                       {"lblRazaoCaption", "Razão Social ", {ui::Grow(lblRazao)}},
                       {"lblLimite", "Limite Solicitado", {ui::Chars(DBE_LimiteSolicitado, 16)}},
                       {"lblMotivo", "Motivo", {ui::Grow(DBM_Motivo)}}}),
           ui::Fields({{"lblEsta", "Esta Solicitação", {ui::Grow(lblSituacaoSolicitacao)}},
                       {"lblPor", "Solicitado por", {ui::Grow(lblSolicitante)}},
                       {"lblAprov", "Aprovado por", {ui::Grow(lblAprovador)}},
                       {"lblOrig", "Origem", {ui::Grow(lblOrigem)}}}),
           ui::Fields({{"lblSitCli", "Situação do Cliente", {ui::Grow(lblSituacaoCliente)}}}),
           ui::Grow(gridSituacao)}));
  DBE_Codigo->OnExit = [this] { RunAction([this] { DBE_CodigoExit(); }); };
  // An empty result leaves the row as it was. Otherwise the code is written straight into the
  // field, and DBE_CodigoExit is called by hand because the focus never leaves the code edit on
  // this path.
  B_ProcuraCliente->OnClick = [this] {
    PesquisaArgs a;
    a.SQL =
        "SELECT /*PRG# 9086*/ C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Razão Social\", C.CGC "
        "\"CNPJ\" FROM KAPRO_FIN.CLIENTE C ORDER BY C.RAZAO_SOCIAL";
    a.ResultField = 1;
    a.DefaultField = 2;
    a.DefaultOperator = 3;
    TF_PesquisaGlobal5 pesquisa(&conn_, this);
    const Variant v = pesquisa.Open(a);
    if (v.IsNullOrEmpty()) return;
    lista_.MainTable.FieldByName("CODIGO_CLIENTE").SetValue(v);
    DBE_CodigoExit();
  };
  FirstTabField = DBE_Codigo;
}

// Reads the credit situation of the customer in the list's current row. With a null or unknown
// code the query returns no row, which leaves the situation label blank and the network limit
// hidden. A filled CGC_MATRIZ is what marks the customer as part of a network.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::AbreSituacao() {
  Q_Situacao_Cliente.Close();
  Q_Situacao_Cliente.SQL.SetText(kSqlSituacao);
  Q_Situacao_Cliente.ParamByName("CODIGO_CLIENTE")
      .SetValue(lista_.MainTable.FieldByName("CODIGO_CLIENTE").Value());
  Q_Situacao_Cliente.Open();
  const std::string situacao =
      Q_Situacao_Cliente.IsEmpty()
          ? std::string()
          : Q_Situacao_Cliente.FieldByName("DESCRICAO_SITUACAO").AsString();
  lblSituacaoCliente->setText(QString::fromStdString(situacao));
  gridSituacao->SetColumns(
      ColunasSituacao(!Q_Situacao_Cliente.IsEmpty() &&
                      !Q_Situacao_Cliente.FieldByName("CGC_MATRIZ").AsString().empty()));
}

// Switches the two captions between a person ("F": CPF, Nome) and a company ("J": CNPJ, Razão
// Social). With another or an empty type the captions keep their last text. They are found by the
// names given to them in the constructor's layout, so the names in both places must agree.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::RotulosDaPessoa(const std::string& tipo) {
  if (tipo != "F" && tipo != "J") return;
  for (const auto& [nome, texto] :
       {std::pair{"lblCnpjCaption", tipo == "F" ? "CPF " : "CNPJ "},
        std::pair{"lblRazaoCaption", tipo == "F" ? "Nome " : "Razão Social "}})
    if (auto* rotulo = findChild<QLabel*>(nome)) rotulo->setText(texto);
}

// Fits the form to the state the row is already in, so the dataset must be in edit or insert
// before the form is shown. It only disables controls; FormClose enables them again.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormShow() {
  TF_DetailGrid5::FormShow();
  data::Query& q = lista_.MainTable;
  if (q.State() == data::DataSetState::Edit) {
    // The customer of a stored request is fixed: ModifySQL does not write CODIGO_CLIENTE, so a new
    // code typed here would not be saved.
    DBE_Codigo->setEnabled(false);
    B_ProcuraCliente->setEnabled(false);
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    // An approved request can only be viewed. ModifySQL holds the same rule with its SITUACAO <>
    // 'A' condition, which also covers an approval given after this row was loaded.
    if (q.FieldByName("SITUACAO").AsString() == "A") {
      DBE_LimiteSolicitado->setEnabled(false);
      DBM_Motivo->setEnabled(false);
      B_Grava->setEnabled(false);
      Grava1->setEnabled(false);
    }
  }
  lblSituacaoSolicitacao->setText(
      QString::fromStdString(q.FieldByName("INFO_SITUACAO").AsString()));
  lblSituacaoSolicitacao->setStyleSheet(
      q.FieldByName("INFO_SITUACAO").AsString() == "Pendente" ? "color: red;" : "color: navy;");
  lblSolicitante->setText(QString::fromStdString(q.FieldByName("USUARIO").AsString() + " em " +
                                                 q.FieldByName("DATA").DisplayText()));
  lblAprovador->setText(QString::fromStdString(q.FieldByName("USUARIO_APROVACAO").AsString()));
  lblOrigem->setText(QString::fromStdString(q.FieldByName("ORIGEM_SOLICITACAO").AsString()));
  RotulosDaPessoa(q.FieldByName("TIPO_PESSOA").AsString());
  AbreSituacao();
  // Runs last, so the captions, the document and the name shown come from the customer table as it
  // is now rather than from the row the list loaded earlier.
  DBE_CodigoExit();
}

// Looks the customer up by the code in the row and refreshes the name and document. An unknown
// code gives no message: the copied fields become null and the labels blank.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DBE_CodigoExit() {
  data::Query& q = lista_.MainTable;
  auto st = conn_.Prepare(
      "SELECT CGC, RAZAO_SOCIAL, NOME_FANTAZIA, TIPO_PESSOA FROM KAPRO_FIN.CLIENTE WHERE "
      "CODIGO_CLIENTE = :C");
  st->SetParam("C", q.FieldByName("CODIGO_CLIENTE").Value());
  st->Execute();
  const bool achou = st->Next();
  const Variant cgc = achou ? st->Value(0) : Variant::Null();
  const Variant razao = achou ? st->Value(1) : Variant::Null();
  const Variant fantasia = achou ? st->Value(2) : Variant::Null();
  const std::string tipo = achou ? st->AsString(3) : std::string();
  st->Close();
  // Copies the customer's data into the row so that the list can show it. These columns belong to
  // CLIENTE and are absent from the insert and update statements, so the copy does not reach the
  // request table.
  if (Editando(q)) {
    q.FieldByName("CGC").SetValue(cgc);
    q.FieldByName("RAZAO_SOCIAL").SetValue(razao);
    q.FieldByName("NOME_FANTAZIA").SetValue(fantasia);
  }
  std::string documento = cgc.IsNullOrEmpty() ? std::string() : cgc.AsString();
  // Punctuates a document only when its length fits the type. For "J", 11222333444455 becomes
  // 11.222.333/4444-55; for "F", 11122233344 becomes 111.222.333-44. Any other length is shown as
  // stored.
  if (tipo == "J" && documento.size() == 14)
    documento = documento.substr(0, 2) + "." + documento.substr(2, 3) + "." +
                documento.substr(5, 3) + "/" + documento.substr(8, 4) + "-" + documento.substr(12);
  if (tipo == "F" && documento.size() == 11)
    documento = documento.substr(0, 3) + "." + documento.substr(3, 3) + "." +
                documento.substr(6, 3) + "-" + documento.substr(9);
  lblCnpj->setText(QString::fromStdString(documento));
  RotulosDaPessoa(tipo);
  lblRazao->setText(QString::fromStdString(razao.IsNullOrEmpty() ? "" : razao.AsString()));
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::B_GravaClick() {
  TF_DetailGrid5::B_GravaClick();
}

// The same form object serves each request opened from the list, so whatever FormShow or
// DadosCliente disabled must be enabled again here. Otherwise a new request opened after an
// approved one would start with its fields locked.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormClose(ui::CloseAction& action) {
  TF_DetailGrid5::FormClose(action);
  for (QWidget* w : std::initializer_list<QWidget*>{DBE_Codigo, B_ProcuraCliente, B_Novo,
                                                    DBE_LimiteSolicitado, DBM_Motivo, B_Grava})
    w->setEnabled(true);
  Novo1->setEnabled(true);
  Grava1->setEnabled(true);
}

// Opens the form on a new request for a given customer, without going through the list's buttons.
// The query is reopened with the parameters that the list's constructor left in it, so the list
// must be fully built first.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DadosCliente(double ACodigoCliente,
                                                                const std::string& AOrigem) {
  data::Query& q = lista_.MainTable;
  // NovoRegistro is not used on this path, so the form is pointed at the list's dataset here,
  // before it is shown.
  MainTable = &q;
  q.Close();
  q.Open();
  q.Insert();
  q.FieldByName("CODIGO_CLIENTE").SetAsFloat(ACodigoCliente);
  // Must come after Insert: AfterInsert fills the origin with "MA", and this replaces it, for
  // example with "PD".
  q.FieldByName("ORIGEM").SetAsString(AOrigem);
  DBE_CodigoExit();
  // The customer is given by the caller, so it cannot be changed, and no further request can be
  // started from here. FormShow would not do this, as it locks these controls only in edit state.
  B_Novo->setEnabled(false);
  Novo1->setEnabled(false);
  DBE_Codigo->setEnabled(false);
  B_ProcuraCliente->setEnabled(false);
  ShowModal();
  // If the window was closed with the insert still open, the row is dropped. After a completed
  // save the dataset is back in browse and there is nothing to cancel.
  if (q.State() != data::DataSetState::Browse) q.Cancel();
}

// Sets up the filters, the grid, the query with its update statements and the detail form, then
// runs a first search. The search comes last because it needs the SQL, the event handlers and the
// filter texts in place.
TF_Solicita_Alteracao_Limite_Credito::TF_Solicita_Alteracao_Limite_Credito(db::Connection& conn,
                                                                           QWidget* owner)
    : TF_Global_Form(owner), MainTable(&conn), conn_(conn) {
  setObjectName("F_Solicita_Alteracao_Limite_Credito");
  SetCaption("Solicitação de Limite de Crédito");
  resize(1100, 560);
  B_Novo = ToolBar1->AddButton("B_Novo", "&Novo", "Nova solicitação");
  B_Altera = ToolBar1->AddButton("B_Altera", "&Altera", "Altera a solicitação");
  B_Exclui = ToolBar1->AddButton("B_Exclui", "&Exclui", "Exclui a solicitação");
  B_Localiza = ToolBar1->AddButton("B_Localiza", "&Localiza", "Localiza as solicitações (F9)");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  edtCliente = new ui::Edit("edtCliente", Client());
  // 0 stands for all customers, both in the query and in edtClienteExit.
  edtCliente->SetText("0");
  lblCliente = new ui::Label("lblCliente", "< Todos >", Client());
  edtDataInicio = new ui::Edit("edtDataInicio", Client());
  edtDataFinal = new ui::Edit("edtDataFinal", Client());
  // Both ends of the period start at the database server's date, so the first search shows today's
  // requests whatever the workstation's clock says.
  const std::string hoje = FormatDateTime("dd/mm/yyyy", DataServidor(conn_));
  edtDataInicio->SetText(hoje);
  edtDataFinal->SetText(hoje);
  gridManutencaoCredito = new ui::DBGrid("gridManutencaoCredito", Client());
  gridManutencaoCredito->SetReadOnly(true);
  gridManutencaoCredito->SetDataSource(&DS_MainTable);
  const char* v = "###,###,##0.00";
  gridManutencaoCredito->SetColumns({Col("ID_LIMITE_SOLICITACAO", "ID", "Solicitação", 60),
                                     Col("ORIGEM_SOLICITACAO", "Origem", "Solicitação", 110),
                                     Col("CODIGO_CLIENTE", "Código Cliente", "Solicitação", 90),
                                     Col("RAZAO_SOCIAL", "Razão Social", "Solicitação", 230),
                                     Col("DATA", "Data", "Solicitação", 130),
                                     Col("USUARIO", "Usuário", "Solicitação", 80),
                                     Col("MOTIVO", "Motivo", "Solicitação", 220),
                                     Col("VALOR_SOLICITADO", "Valor", "Solicitação", 100, v),
                                     Col("VALOR_APROVADO", "Valor", "Aprovação", 100, v),
                                     Col("DATA_APROVACAO", "Data", "Aprovação", 130),
                                     Col("USUARIO_APROVACAO", "Usuário", "Aprovação", 80),
                                     Col("INFO_SITUACAO", "Situação", "Aprovação", 100)});
  // Paints the text of pending rows red. The position on screen is first turned into a row of the
  // data, and a negative result means there is no data row to read.
  gridManutencaoCredito->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor&) {
    ui::DataSetModel* m = gridManutencaoCredito->Model();
    const int linha = m->RowOfPosition(posicao);
    if (linha >= 0 && m->Value(linha, m->ColumnIndex("colINFO_SITUACAO")).AsString() == "Pendente")
      texto = QColor(Qt::red);
  };
  ui::Lay(
      Client(),
      ui::Column({ui::Row({ui::Fields({{"lblClienteCaption",
                                        "Cliente",
                                        {ui::Chars(edtCliente, 8), ui::Chars(lblCliente, 40)}}}),
                           ui::Fields({{"lblPeriodo",
                                        "Período",
                                        {ui::Chars(edtDataInicio, 10), ui::Caption("lblA", "a"),
                                         ui::Chars(edtDataFinal, 10)}}}),
                           ui::Stretch()}),
                  ui::Grow(gridManutencaoCredito)}));
  MainTable.SQL.SetText(kSqlSolicitacoes);
  // Changes are held in memory and reach the table through the three statements below, so a column
  // missing from them is not saved.
  MainTable.SetCachedUpdates(true);
  MainTable.SetUpdateObject(&Upd_MainTable);
  Upd_MainTable.InsertSQL.SetText(
      "INSERT INTO KAPRO_FIN.LIMITE_SOLICITACAO (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, DATA, "
      "USUARIO, MOTIVO, VALOR_SOLICITADO, SITUACAO, ORIGEM) VALUES (:ID_LIMITE_SOLICITACAO, "
      ":CODIGO_CLIENTE, :DATA, :USUARIO, :MOTIVO, :VALOR_SOLICITADO, :SITUACAO, :ORIGEM)");
  // Only a request that is not approved changes.
  Upd_MainTable.ModifySQL.SetText(
      "UPDATE KAPRO_FIN.LIMITE_SOLICITACAO SET MOTIVO = :MOTIVO, VALOR_SOLICITADO = "
      ":VALOR_SOLICITADO WHERE ID_LIMITE_SOLICITACAO = :OLD_ID_LIMITE_SOLICITACAO AND "
      "SITUACAO <> 'A'");
  Upd_MainTable.DeleteSQL.SetText(
      "DELETE FROM KAPRO_FIN.LIMITE_SOLICITACAO WHERE ID_LIMITE_SOLICITACAO = "
      ":OLD_ID_LIMITE_SOLICITACAO");
  // Runs after each opening, so the formats and flags are set again on each search. The six fields
  // with no provider flags are computed by the query or joined from CLIENTE, and serve for display
  // only.
  MainTable.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"VALOR_SOLICITADO", "VALOR_APROVADO"})
      q.FieldByName(c).DisplayFormat = "###,###,##0.00";
    for (const char* c : {"INFO_SITUACAO", "ORIGEM_SOLICITACAO", "TIPO_PESSOA", "CGC",
                          "RAZAO_SOCIAL", "NOME_FANTAZIA"})
      q.FieldByName(c).ProviderFlags = 0;
  };
  // Fills in a new request's defaults. The number is taken when the row is inserted, not when it
  // is saved. INFO_SITUACAO is set by hand beside SITUACAO because the DECODE that produces it
  // runs only in the database.
  MainTable.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_LIMITE_SOLICITACAO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_LIMITE_SOLICITACAO"));
    q.FieldByName("DATA").SetValue(Variant(DataServidor(conn_)));
    q.FieldByName("USUARIO").SetAsString(UsuarioBanco(conn_));
    q.FieldByName("SITUACAO").SetAsString("P");
    q.FieldByName("INFO_SITUACAO").SetAsString("Pendente");
    q.FieldByName("ORIGEM").SetAsString("MA");
  };
  B_Novo->OnClick = [this] { B_NovoClick(); };
  B_Altera->OnClick = [this] { B_AlteraClick(); };
  B_Exclui->OnClick = [this] { B_ExcluiClick(); };
  B_Localiza->OnClick = [this] { B_LocalizaClick(); };
  B_Sair->OnClick = [this] { Close(); };
  gridManutencaoCredito->OnDblClick = [this] { RunAction([this] { B_AlteraClick(); }); };
  edtCliente->OnExit = [this] { RunAction([this] { edtClienteExit(); }); };
  F_Detalhe = new TF_Solicita_Alteracao_Limite_Credito_Detalhe(conn_, *this, this);
  OnShow = [this] { FormShow(); };
  // Leaves the query open with its parameters set even if the list is never shown, which
  // DadosCliente relies on.
  B_LocalizaClick();
}

// The situation grid goes before the data source it observes.
TF_Solicita_Alteracao_Limite_Credito_Detalhe::~TF_Solicita_Alteracao_Limite_Credito_Detalhe() {
  DestroyControls();
}

// Members are destroyed before the base class deletes its child widgets. The controls therefore go
// first, while the data source and dataset they use still exist.
TF_Solicita_Alteracao_Limite_Credito::~TF_Solicita_Alteracao_Limite_Credito() {
  DestroyControls();
}

// Needs two settings of the current company: the credit control parameter and the user's own
// permission to request credit. Parameter 1 with permission 1 returns true; parameter 1 with
// permission 0 shows the permission message; parameter 0 shows the message about the parameter,
// whatever the permission says.
bool TF_Solicita_Alteracao_Limite_Credito::VerificaPermissao() {
  const Variant parametro = conn_.SelectValue(
      "SELECT ATIVAR_CONTROLE_ANALI_CREDITO FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {EmpresaAtual(conn_)});
  const Variant solicitar = conn_.SelectValue(
      "SELECT SOLICITAR_CREDITO FROM KAPRO_VEN.PERMISSAO_ANALISE_CREDITO WHERE CODIGO_EMPRESA = "
      ":E AND USUARIO = :U",
      {EmpresaAtual(conn_), Variant(UsuarioBanco(conn_))});
  // Without a permission row both read as 0.
  const bool temLinha = !solicitar.IsNull();
  const bool ligado = temLinha && !parametro.IsNullOrEmpty() && parametro.AsInteger() != 0;
  const bool pode = !solicitar.IsNullOrEmpty() && solicitar.AsInteger() != 0;
  if (ligado && pode) return true;
  ui::MessageDlg(
      ligado ? "Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por "
               "favor, verifique em Parâmetros de Vendas, abas Crédito e Cobrança, Análise de "
               "Crédito."
             : "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar "
               "Controle de Análise de Crédito\" estiver marcado. Por favor, verifique!",
      ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  return false;
}

void TF_Solicita_Alteracao_Limite_Credito::FormShow() {
  B_LocalizaClick();
  // The close is queued to run from the event loop, after this show handler has returned, instead
  // of closing the window while it is still being shown. Passing the form as context drops the
  // call if the form is destroyed first.
  if (!VerificaPermissao()) QTimer::singleShot(0, this, [this] { Close(); });
}

// Closes the query, loads the three filters and opens it again. Customer text that is not a number
// counts as 0 and so lists all customers. The final call refreshes the name beside the filter and
// does not repeat the search.
void TF_Solicita_Alteracao_Limite_Credito::B_LocalizaClick() {
  MainTable.Close();
  MainTable.ParamByName("CODIGO_CLIENTE").SetAsFloat(StrToFloatDef(edtCliente->Text(), 0));
  MainTable.ParamByName("DATA_INICIO").SetAsDateTime(StrToDate(edtDataInicio->Text()));
  MainTable.ParamByName("DATA_FINAL").SetAsDateTime(StrToDate(edtDataFinal->Text()));
  MainTable.Open();
  edtClienteExit();
}

// Shows the name that belongs to the typed code. An unknown code gives a warning, returns the
// filter to 0 and puts the focus back. The grid is not touched here; a new filter takes effect at
// the next B_LocalizaClick.
void TF_Solicita_Alteracao_Limite_Credito::edtClienteExit() {
  const double cliente = StrToFloatDef(edtCliente->Text(), 0);
  if (cliente == 0) {
    lblCliente->setText("< Todos >");
    return;
  }
  const Variant nome = BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE",
                                       "", Variant(cliente));
  if (nome.IsNullOrEmpty()) {
    ui::MessageDlg("Cliente não Cadastrado no Sistema!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    edtCliente->SetText("0");
    lblCliente->setText("< Todos >");
    edtCliente->setFocus();
    return;
  }
  lblCliente->setText(QString::fromStdString(nome.AsString()));
}

void TF_Solicita_Alteracao_Limite_Credito::B_NovoClick() {
  F_Detalhe->NovoRegistro(MainTable);
  // Reloads the list so that the origin text and customer data come from the database. The filters
  // still apply, so a new request for another customer, or dated after the chosen period, will not
  // appear.
  B_LocalizaClick();
}

void TF_Solicita_Alteracao_Limite_Credito::B_AlteraClick() {
  // Also reached by a double click on the grid, where there may be no row to edit.
  if (MainTable.IsEmpty()) return;
  F_Detalhe->AlteraRegistro(MainTable);
}

void TF_Solicita_Alteracao_Limite_Credito::B_ExcluiClick() {
  if (MainTable.IsEmpty()) return;
  F_Detalhe->ExcluiRegistro(MainTable, true, 0);
}

namespace {

// Registered while the program's static objects are built, before main runs. The list is a local
// object, so it and its detail form live only as long as the modal window.
const RegistraForm kLista("TF_Solicita_Alteracao_Limite_Credito", {},
                          [](db::Connection& conn, const ArgumentosForm&) {
                            TF_Solicita_Alteracao_Limite_Credito lista(conn);
                            lista.ShowModal();
                          });
// As the sales order form opens it: its customer and the origin it hands over ("PD").
const RegistraForm kDetalhe("TF_Solicita_Alteracao_Limite_Credito_Detalhe",
                            {"CODIGO_CLIENTE", "ORIGEM"},
                            [](db::Connection& conn, const ArgumentosForm& argumentos) {
                              // This list is never shown, so its FormShow does not run. It
                              // supplies the dataset, the update statements and the detail form,
                              // and stays alive until the modal DadosCliente returns.
                              TF_Solicita_Alteracao_Limite_Credito lista(conn);
                              lista.F_Detalhe->DadosCliente(
                                  ArgumentoNumero(argumentos, "CODIGO_CLIENTE"),
                                  argumentos.at("ORIGEM"));
                            });

}  // namespace

// Empty on purpose: the registrations above are static objects that nothing refers to by name.
// When this code is linked from a static library, a call to this function makes the linker keep
// the object file, and the registrations with it.
void LigaFormsLimiteCredito() {}

}  // namespace kapro
