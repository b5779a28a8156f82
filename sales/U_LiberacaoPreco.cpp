/*
 * Lists the price releases of one company and owns the data set through which they are created,
 * changed and deleted. The buttons go through B_NovoClick to the detail form, which edits the
 * current record of Q_MainTable in place. Posting runs ValidaRegistro, and the result stays in the
 * cached updates until Grava applies and commits it. The company box decides what is read: its
 * index points into empresas_, and a new choice reloads list and parameters and rebuilds the
 * detail form. Abre is the entry for a request placed in vLiberacaoTelaPedido.
 */
#include "sales/U_LiberacaoPreco.h"

#include <cmath>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/U_LiberacaoPrecoDetalhe.h"
#include "sales/U_LiberacaoPrecoProduto.h"
#include "sales/liberacao/liberacao_regras.h"

namespace kapro {

namespace {

// Prices and date are selected twice: under quoted titles for the grid and edits, and under their
// column names for the write statements. The inner joins drop a release whose customer,
// representative, table or product is absent, while the left join keeps one without a payment
// condition. The text ends inside the WHERE clause, so a caller can append either an AND condition
// or the ORDER BY.
const char kLiberacoes[] =
    "SELECT /*PRG#295*/ LP.CODIGO_CLIENTE, EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, "
    "CL.CGC CGC_CLIENTE, EC.FANTASIA \"Cliente\", CL.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, "
    "LP.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.NOME \"Produto\", LP.CODIGO_REPRESENTANTE, "
    "ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE, RP.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, "
    "ER.FANTASIA \"Representante\", LP.DATA_VENCIMENTO \"Data\", "
    "LP.PRECO_ANTERIOR \"Preço Anterior\", LP.PRECO_LIBERADO \"Preço Liberado\", "
    "LP.ID_LIBERACAO_PRECO, LP.CODIGO_EMPRESA, LP.SEQUENCIAL_TABELA_PRECO, LP.ALTERA_COMISSAO, "
    "TP.NUMERO_TABELA \"Número Tabela\", TP.DESCRICAO \"Tabela Preço\", "
    "LP.SEQUENCIAL_CONDICAO_PAGAMENTO, LP.COMISSAO, CD.CODIGO_CONDICAO_PAGAMENTO, "
    "CD.DESCRICAO \"Condição Pagamento\", LP.USUARIO \"Usuário Liberação\", "
    "LP.PRECO_CUSTO_ANTERIOR, LP.PRECO_CUSTO_LIBERADO, LP.ALTERA_PRECO_CUSTO, "
    "NVL(LP.VENDA_LIBERADA, 1) VENDA_LIBERADA, LP.LIBERADO_PRECO_FORA_ALCADA, "
    "LP.PESO_MINIMO_LIBERACAO, NVL(TP.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA, "
    "LP.REDE, LP.SEQUENCIAL_ITEM_PEDIDO, LP.PRECO_ANTERIOR, LP.PRECO_LIBERADO, "
    "LP.DATA_VENCIMENTO "
    "FROM KAPRO_VEN.LIBERACAO_PRECO LP "
    "JOIN KAPRO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = LP.SEQUENCIAL_TABELA_PRECO "
    "JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = LP.CODIGO_CLIENTE "
    "JOIN KAPRO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = CL.ID_ENTIDADE "
    "JOIN KAPRO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = LP.CODIGO_REPRESENTANTE "
    "JOIN KAPRO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = RP.ID_ENTIDADE "
    "JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO "
    "LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CD "
    "ON CD.SEQUENCIAL_CONDICAO_PAGAMENTO = LP.SEQUENCIAL_CONDICAO_PAGAMENTO "
    "WHERE LP.CODIGO_EMPRESA = :CODIGO_EMPRESA ";
// Newest day first, with the higher key deciding between releases of the same day. CopiaUltima
// takes the first row as the latest release and relies on this order.
const char kOrdem[] = "ORDER BY LP.DATA_VENCIMENTO DESC, LP.ID_LIBERACAO_PRECO DESC";

const char kInsere[] =
    "INSERT /*PRG#295*/ INTO KAPRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_CLIENTE, "
    "CODIGO_EMPRESA, CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, "
    "SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO, "
    "DATA_VENCIMENTO, COMISSAO, ALTERA_COMISSAO, PRECO_CUSTO_ANTERIOR, PRECO_CUSTO_LIBERADO, "
    "ALTERA_PRECO_CUSTO, VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA, PESO_MINIMO_LIBERACAO, "
    "REDE, SEQUENCIAL_ITEM_PEDIDO) VALUES (:ID_LIBERACAO_PRECO, :CODIGO_CLIENTE, "
    ":CODIGO_EMPRESA, :CODIGO_REPRESENTANTE, :SEQUENCIAL_TABELA_PRECO, "
    ":SEQUENCIAL_CONDICAO_PAGAMENTO, :SEQUENCIAL_PRODUTO, :PRECO_ANTERIOR, "
    ":PRECO_LIBERADO, :DATA_VENCIMENTO, :COMISSAO, :ALTERA_COMISSAO, :PRECO_CUSTO_ANTERIOR, "
    ":PRECO_CUSTO_LIBERADO, :ALTERA_PRECO_CUSTO, :VENDA_LIBERADA, :LIBERADO_PRECO_FORA_ALCADA, "
    ":PESO_MINIMO_LIBERACAO, :REDE, :SEQUENCIAL_ITEM_PEDIDO)";

// Customer, representative, product, table, condition and date are absent from the SET list, so a
// change to them on an existing release is not written; the detail form keeps their edits
// read-only outside an insert.
const char kAltera[] =
    "UPDATE /*PRG#295*/ KAPRO_VEN.LIBERACAO_PRECO SET PRECO_LIBERADO = :PRECO_LIBERADO, "
    "PRECO_CUSTO_LIBERADO = :PRECO_CUSTO_LIBERADO, ALTERA_PRECO_CUSTO = :ALTERA_PRECO_CUSTO, "
    "ALTERA_COMISSAO = :ALTERA_COMISSAO, COMISSAO = :COMISSAO, "
    "VENDA_LIBERADA = :VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA = :LIBERADO_PRECO_FORA_ALCADA, "
    "PESO_MINIMO_LIBERACAO = :PESO_MINIMO_LIBERACAO, REDE = :REDE "
    "WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO";

const char kExclui[] =
    "DELETE /*PRG#295*/ FROM KAPRO_VEN.LIBERACAO_PRECO "
    "WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO";

}  // namespace

TF_LiberacaoPreco::TF_LiberacaoPreco(db::Connection& conn, QWidget* owner)
    : TF_EntryGrid5(owner),
      Q_MainTable(&conn),
      Q_Empresa(&conn),
      Q_Parametros(&conn),
      UPD_MainTable(&conn),
      conn_(conn) {
  setObjectName("F_LiberacaoPreco");
  SetCaption("Liberação de Preço");
  B_Pesquisa_Principal->setVisible(false);
  B_Filtro->setVisible(false);
  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(B_Novo); }); };
  B_Altera->OnClick = [this] { RunAction([this] { B_NovoClick(B_Altera); }); };
  B_Localiza->OnClick = [this] { RunAction([this] { B_LocalizaClick(); }); };
  B_Exclui->OnClick = [this] { RunAction([this] { B_NovoClick(B_Exclui); }); };
  B_Print->OnClick = [this] { RunAction([this] { B_PrintClick(); }); };
  SpeedButton1 =
      ToolBar1->AddButton("SpeedButton1", "Planilha de Liberação", "Planilha de Liberação");
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };

  // The ordering on a line of its own: a title click replaces it.
  Q_MainTable.SQL.SetText(std::string(kLiberacoes) + "\n/* Clausula ORDER BY */\n" + kOrdem);
  // With cached updates a post or delete only changes the local data set; the three statements
  // below run when Grava calls ApplyUpdates.
  Q_MainTable.SetCachedUpdates(true);
  Q_MainTable.SetUpdateObject(&UPD_MainTable);
  UPD_MainTable.InsertSQL.SetText(kInsere);
  UPD_MainTable.ModifySQL.SetText(kAltera);
  UPD_MainTable.DeleteSQL.SetText(kExclui);
  Q_MainTable.OnNewRecord = [this](data::DataSet&) {
    data::Query& m = Q_MainTable;
    m.FieldByName("ID_LIBERACAO_PRECO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_VEN.SQ_LIBERACAO_PRECO"));
    m.FieldByName("CODIGO_EMPRESA").SetAsFloat(Empresa());
    // The whole part of a date value is the day and the fraction the time, so floor turns 45000.75
    // into 45000, midnight of that day.
    m.FieldByName("Data").SetAsDateTime(TDateTime(std::floor(DataServidor(conn_).Value)));
    for (const char* c : {"ALTERA_COMISSAO", "ALTERA_PRECO_CUSTO", "VENDA_LIBERADA", "REDE"})
      m.FieldByName(c).SetAsFloat(0);
    m.FieldByName("Usuário Liberação").SetAsString(UsuarioBanco(conn_));
    if (LeConfiguracao(conn_, "CALCULO_FATURAMENTO").AsString() == "METODO_C") CopiaUltima();
  };
  Q_MainTable.BeforePost = [this](data::DataSet&) { ValidaRegistro(); };

  // TO_CHAR with '09' pads the code to two digits and puts a blank for the sign in front, which
  // TRIM removes: company 7 shows as (07) and its name. The padding also lets the sort on the text
  // follow the numeric order of codes up to 99.
  Q_Empresa.SQL.SetText(
      "SELECT /*PRG#295*/ E.CODIGO_EMPRESA, '(' || TRIM(TO_CHAR(E.CODIGO_EMPRESA, '09')) || ') ' "
      "|| E.RAZAO_SOCIAL RAZAO_SOCIAL FROM KAPRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA IN "
      "(SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS) ORDER BY 2");
  Q_Parametros.SQL.SetText(
      "SELECT /*PRG#295*/ * FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");

  DBLookupComboBox1 = ui::Chars(new ui::ComboBox("DBLookupComboBox1", Client()), 40);
  QObject::connect(DBLookupComboBox1, QOverload<int>::of(&QComboBox::activated),
                   [this](int) { RunAction([this] { DBLookupComboBox1CloseUp(); }); });
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetDataSource(&DS_MainTable);
  DBGrid1->SetReadOnly(true);
  DBGrid1->OnDblClick = [this] { RunAction([this] { B_NovoClick(DBGrid1); }); };
  DBGrid1->OnTitleClick = [this](int coluna) {
    RunAction([this, coluna] { CliqueTitulo(*DBGrid1, coluna); });
  };
  const auto col = [](const char* nome, const char* campo, const char* titulo, int largura) {
    ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
    c.Width = largura;
    return c;
  };
  DBGrid1->SetColumns({col("colData", "Data", "Data", 80), col("colCliente", "Cliente", "", 220),
                       col("colProduto", "Produto", "", 240),
                       col("colAnterior", "Preço Anterior", "Anterior", 100),
                       col("colLiberado", "Preço Liberado", "Liberado", 100),
                       col("colRepresentante", "Representante", "", 200)});
  Grid = DBGrid1;
  SetMainTable(&Q_MainTable);
  // The handler present at this point is captured in botoes and called at the end; assigning a new
  // one without it would lose its work. Keep this after SetMainTable, so that a handler set there
  // would be included.
  Q_MainTable.AfterOpen = [this, botoes = Q_MainTable.AfterOpen](data::DataSet& d) {
    for (const char* c :
         {"Preço Anterior", "Preço Liberado", "PRECO_CUSTO_ANTERIOR", "PRECO_CUSTO_LIBERADO"})
      Q_MainTable.FieldByName(c).DisplayFormat = "##,###,##0.0000";
    Q_MainTable.FieldByName("COMISSAO").DisplayFormat = "##,###,##0.00";
    if (botoes) botoes(d);
  };
  ui::Lay(Client(), ui::Column({ui::Fields({{"Label1", "Empresa", {DBLookupComboBox1}}}),
                                ui::Grow(DBGrid1)}));
  resize(1000, 560);

  Q_Empresa.Open();
  std::vector<std::string> nomes;
  // Codes and names are collected in the same pass, so position i of the box and empresas_[i] mean
  // the same company; Empresa() depends on that.
  for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next()) {
    empresas_.push_back(Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat());
    nomes.push_back(Q_Empresa.FieldByName("RAZAO_SOCIAL").AsString());
  }
  DBLookupComboBox1->SetItems(nomes);
  DBLookupComboBox1->SetItemIndex(empresas_.empty() ? -1 : 0);
  Q_Parametros.ParamByName("CODIGO_EMPRESA").SetValue(Variant(Empresa()));
  Q_Parametros.Open();
  // Created after the queries are set up and the parameters are open, since the detail form works
  // on this list's data source and parameters.
  F_LiberacaoPrecoDetalhe = std::make_unique<TF_LiberacaoPrecoDetalhe>(conn_, *this);
}

TF_LiberacaoPreco::~TF_LiberacaoPreco() {
  // The detail form's controls are bound to this list's data source, so it goes before the query
  // is closed.
  F_LiberacaoPrecoDetalhe.reset();
  Q_MainTable.Close();
  MainTable = nullptr;  // the base's destructor must not reach this form's query
  DestroyControls();
}

// Returns 0 when nothing is selected or the index is outside the list, so a user without permitted
// companies queries with company 0.
double TF_LiberacaoPreco::Empresa() const {
  const int i = DBLookupComboBox1->ItemIndex();
  return i < 0 || i >= static_cast<int>(empresas_.size()) ? 0 : empresas_[i];
}

void TF_LiberacaoPreco::FormShow() {
  TF_EntryGrid5::FormShow();
  const double atual = EmpresaAtual(conn_).AsFloat();
  for (size_t i = 0; i < empresas_.size(); ++i)
    if (empresas_[i] == atual) DBLookupComboBox1->SetItemIndex(static_cast<int>(i));
  B_LocalizaClick();
}

void TF_LiberacaoPreco::B_LocalizaClick() {
  TF_EntryGrid5::B_LocalizaClick();
  Q_MainTable.Close();
  Q_MainTable.ParamByName("CODIGO_EMPRESA").SetValue(Variant(Empresa()));
  Q_MainTable.Open();
}

void TF_LiberacaoPreco::DBLookupComboBox1CloseUp() {
  B_LocalizaClick();
  Q_Parametros.Close();
  Q_Parametros.ParamByName("CODIGO_EMPRESA").SetValue(Variant(Empresa()));
  Q_Parametros.Open();
  F_LiberacaoPrecoDetalhe = std::make_unique<TF_LiberacaoPrecoDetalhe>(conn_, *this);
}

// The enabled test matters for delete because B_ExcluiClick comes in here without a click on the
// button. On an empty list change and delete do nothing.
void TF_LiberacaoPreco::B_NovoClick(QObject* sender) {
  if (sender == B_Novo) {
    F_LiberacaoPrecoDetalhe->NovoRegistro(Q_MainTable);
  } else if (sender == B_Altera || sender == DBGrid1) {
    if (!Q_MainTable.IsEmpty()) F_LiberacaoPrecoDetalhe->AlteraRegistro(Q_MainTable);
  } else if (sender == B_Exclui && B_Exclui->isEnabled() && !Q_MainTable.IsEmpty()) {
    F_LiberacaoPrecoDetalhe->ExcluiRegistro(Q_MainTable, true, 0);
  }
}

void TF_LiberacaoPreco::B_ExcluiClick() {
  B_NovoClick(B_Exclui);
}

void TF_LiberacaoPreco::SpeedButton1Click() {
  {
    TF_LiberacaoPrecoProduto planilha(conn_, this);
    planilha.ShowModal();
  }
  B_LocalizaClick();
}

// Reuses the list's statement with one more condition and reads just its first row. Product and
// prices are not copied; with no earlier release the new record keeps its fields as they are.
void TF_LiberacaoPreco::CopiaUltima() {
  auto st = conn_.Prepare(std::string(kLiberacoes) + "AND NVL(TP.CANCELADO, 0) <> 1 " + kOrdem);
  st->SetParam(0, Variant(Empresa()));
  st->Execute();
  if (st->Next())
    for (const char* c : {"CODIGO_REPRESENTANTE", "CODIGO_CLIENTE", "SEQUENCIAL_TABELA_PRECO",
                          "SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_ENTIDADE_REPRESENTANTE",
                          "Representante", "CODIGO_ENTIDADE_CLIENTE", "Cliente", "Número Tabela",
                          "Tabela Preço", "Condição Pagamento", "CODIGO_CONDICAO_PAGAMENTO"})
      Q_MainTable.FieldByName(c).SetValue(st->Value(st->FindColumn(c)));
  st->Close();
}

// Copies the record into a Liberacao, lets ValidaLiberacao judge it and fill in results, then
// writes those results back to the record.
void TF_LiberacaoPreco::ValidaRegistro() {
  data::Query& m = Q_MainTable;
  auto campo = [&m](const char* c) { return m.FieldByName(c).Value(); };
  liberacao::Liberacao r;
  r.CodigoEmpresa = campo("CODIGO_EMPRESA");
  r.CodigoEntidadeCliente = campo("CODIGO_ENTIDADE_CLIENTE");
  r.CodigoEntidadeRepresentante = campo("CODIGO_ENTIDADE_REPRESENTANTE");
  r.CodigoCliente = campo("CODIGO_CLIENTE");
  r.SequencialProduto = campo("SEQUENCIAL_PRODUTO");
  r.SequencialTabela = campo("SEQUENCIAL_TABELA_PRECO");
  r.SequencialCondicao = campo("SEQUENCIAL_CONDICAO_PAGAMENTO");
  r.PrecoLiberado = campo("Preço Liberado");
  r.PrecoAnterior = m.FieldByName("Preço Anterior").AsFloat();
  r.PrecoCustoAnterior = m.FieldByName("PRECO_CUSTO_ANTERIOR").AsFloat();
  auto mudou = [&m](const char* c) {
    return !(m.FieldByName(c).Value() == m.FieldByName(c).OldValue());
  };
  // True for an insert or when product or table changed; the previous prices are then written back
  // below. Changing just the released price of an existing release keeps the previous prices it
  // was saved with.
  r.RelePreco = m.State() == data::DataSetState::Insert || mudou("SEQUENCIAL_PRODUTO") ||
                mudou("SEQUENCIAL_TABELA_PRECO");
  r.PesoMinimo = m.FieldByName("PESO_MINIMO_LIBERACAO").AsFloat();
  r.NumeroTabela = m.FieldByName("Número Tabela").AsString();
  r.VariacaoUnidadeVendida = static_cast<int>(m.FieldByName("VARIACAO_UNIDADE_VENDIDA").AsFloat());
  const std::optional<liberacao::Recusa> recusa = liberacao::ValidaLiberacao(conn_, r);
  // The fields the checks set stay, refused or not.
  m.FieldByName("LIBERADO_PRECO_FORA_ALCADA").SetAsFloat(r.LiberadoForaAlcada);
  if (r.RelePreco) {
    m.FieldByName("Preço Anterior").SetAsFloat(r.PrecoAnterior);
    m.FieldByName("PRECO_CUSTO_ANTERIOR").SetAsFloat(r.PrecoCustoAnterior);
  }
  if (!r.Usuario.empty()) m.FieldByName("Usuário Liberação").SetAsString(r.Usuario);
  // If the checks emptied the condition in r, the record drops its key too. A condition that was
  // empty from the start needs no write.
  if (r.SequencialCondicao.IsNullOrEmpty() &&
      !campo("SEQUENCIAL_CONDICAO_PAGAMENTO").IsNullOrEmpty())
    m.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").SetValue(Variant());
  if (!recusa) {
    // The statements write the columns under their own names.
    m.FieldByName("PRECO_ANTERIOR").SetValue(campo("Preço Anterior"));
    m.FieldByName("PRECO_LIBERADO").SetValue(campo("Preço Liberado"));
    m.FieldByName("DATA_VENCIMENTO").SetValue(campo("Data"));
    return;
  }
  ui::MessageDlg(recusa->Mensagem, recusa->Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                 {ui::ModalResult::Ok});
  Abort();
}

// The order matters: the change posts to the cache, ApplyUpdates sends it, Commit makes it final,
// and only then does CommitUpdates clear the cache. A refusal raised by ValidaRegistro during the
// post takes the same way out as a database error.
void TF_LiberacaoPreco::Grava(const std::function<void()>& mudanca) {
  conn_.StartTransaction();
  try {
    mudanca();
    Q_MainTable.ApplyUpdates();
    conn_.Commit();
  } catch (...) {
    // Tested because the exception may come at a point where the transaction has already ended.
    if (conn_.InTransaction()) conn_.Rollback();
    // A refused post leaves the record in edit or insert state; it is cancelled first, then the
    // cached changes are dropped.
    if (Q_MainTable.State() != data::DataSetState::Browse) Q_MainTable.Cancel();
    Q_MainTable.CancelUpdates();
    throw;
  }
  Q_MainTable.CommitUpdates();
}

void TF_LiberacaoPreco::Abre() {
  if (!vLiberacaoTelaPedido) return;
  if (!Q_MainTable.Active()) B_LocalizaClick();
  try {
    // Id 0 skips the search, and an id that is not in the list falls through to a new release as
    // well.
    if (IdLiberacao > 0 && Q_MainTable.Locate("ID_LIBERACAO_PRECO", {Variant(IdLiberacao)}))
      F_LiberacaoPrecoDetalhe->AlteraRegistro(Q_MainTable);
    else
      F_LiberacaoPrecoDetalhe->NovoRegistro(Q_MainTable);
  } catch (const EAbort&) {
    // The request could not be loaded and the form said why; nothing was written.
    if (Q_MainTable.State() != data::DataSetState::Browse) Q_MainTable.Cancel();
  }
}

// The body can stay empty: a call to it makes the linker take this object file from a static
// library, and with it kRegistro, whose constructor does the registration.
void VinculaFormsLiberacaoPreco() {}

namespace {

const RegistraForm kRegistro("TF_LiberacaoPreco", {},
                             [](db::Connection& conn, const ArgumentosForm&) {
                               TF_LiberacaoPreco lista(conn);
                               lista.ShowModal();
                             });

}  // namespace

}  // namespace kapro
