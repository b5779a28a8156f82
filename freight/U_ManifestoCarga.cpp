/*
 * Lists a company's cargo manifests by situation and edits one at a time in a detail form that
 * works on the list's own query, so both show the same current record. Saving goes through cached
 * updates and statements built from a column list, while the manifest's invoices sit in a second
 * query keyed by the manifest. The situation letter drives the flow: G can be edited, deleted and
 * printed, printing sets I, cancelling sets C, and releasing goes back to G. Invoices come from
 * the number list stored on the freight bill, so the bill has to be resolved before they are taken
 * over. The freight bill list can also start a new manifest directly, without showing this list
 * first.
 */
#include "freight/U_ManifestoCarga.h"

#include <algorithm>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "freight/U_Fretes_CTRC.h"
#include "freight/impressao_frete_ctrc.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro::frete {

namespace {

// Written by both the INSERT and the UPDATE. The key is added separately, and NUMERO_CTRC,
// VALOR_TOTAL and the two names are left out because they come from joined tables. A column added
// here also belongs in the SELECT of Q_ManifestoCarga, because each parameter bears the name of
// its field.
const char* const kColunasManifesto[] = {
    "NUMERO_MANIFESTO",    "DATA_EMISSAO",         "SITUACAO",
    "USUARIO_EMISSAO",     "USUARIO_CANCELAMENTO", "DATA_CANCELAMENTO",
    "MOTIVO_CANCELAMENTO", "USUARIO_REEMISSAO",    "OBSERVACAO",
    "ID_FRETE_CTRC",       "CODIGO_EMPRESA"};

// DATA_EMISSAO gives ":DATA_EMISSAO", but OBSERVACAO gives "UPPER(:OBSERVACAO)", so the remark is
// stored in capitals however it was typed.
std::string Parametro(const std::string& c) {
  return c == "OBSERVACAO" ? "UPPER(:OBSERVACAO)" : ":" + c;
}

// Any answer other than Yes counts as a refusal.
bool Sim(const std::string& texto) {
  return ui::MessageDlg(texto, ui::MsgDlgType::Confirmation,
                        {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
}

// The new edit gets `pai` as its parent, and callers keep a plain pointer they do not delete.
ui::DBEdit* Edita(const char* nome, QWidget* pai, data::DataSource* ds, const char* campo) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(ds);
  e->SetDataField(campo);
  return e;
}

}  // namespace

// Has no query of its own for the manifest: the edits bind to the list's data source, so `lista`
// must outlive this form. Only the items are queried here.
TF_ManifestoCargaDetalhe::TF_ManifestoCargaDetalhe(db::Connection& conn, TF_ManifestoCarga& lista,
                                                   QWidget* owner)
    : TF_DetailGrid2(owner), Q_ManifestoCargaItem(&conn), lista_(lista), conn_(conn) {
  setObjectName("F_ManifestoCargaDetalhe");
  SetCaption("Manifesto Carga Detalhe");
  resize(640, 440);
  data::DataSource* ds = &lista_.DS_ManifestoCarga;
  DBEditNumero = Edita("DBEditNumero", Client(), ds, "NUMERO_MANIFESTO");
  DBEditData = Edita("DBEditData", Client(), ds, "DATA_EMISSAO");
  DBEditFrete = Edita("DBEditFrete", Client(), ds, "NUMERO_CTRC");
  DBMemoObservacao = new ui::DBMemo("DBMemoObservacao", Client());
  DBMemoObservacao->SetDataSource(ds);
  DBMemoObservacao->SetDataField("OBSERVACAO");
  b_Frete = new ui::SpeedButton("b_Frete", "", Client());
  ui::SetGlyph(b_Frete, ui::Glyph::Ellipsis);
  b_Notas = new ui::SpeedButton("b_Notas", "Notas do Frete (F8)", Client());
  B_ExcluiItem = new ui::SpeedButton("B_ExcluiItem", "&Exclui", Client(), "Exclui Registro");
  DeclaraCodigo(conn_, lista_.Q_ManifestoCarga, "NUMERO_CTRC", "Frete CTRC", "KAPRO_PEC.FRETE_CTRC",
                "NUMERO_CTRC");
  DBEditFrete->OnExit = [this] { RunAction([this] { DBEditFreteExit(); }); };
  b_Frete->OnClick = [this] { RunAction([this] { b_FreteClick(); }); };
  b_Notas->OnClick = [this] { RunAction([this] { b_NotasClick(); }); };
  B_ExcluiItem->OnClick = [this] { RunAction([this] { B_ExcluiItemClick(); }); };

  // The left joins keep an item visible when its invoice or client is not found; the joined
  // columns are then null.
  Q_ManifestoCargaItem.SQL.SetText(
      "SELECT I.ID_ITEM_MANIFESTO_CARGA, I.SEQUENCIAL_NOTA_SAIDA, I.VALOR_NOTA, "
      "I.ID_MANIFESTO_CARGA, NS.NOTA_SAIDA, C.RAZAO_SOCIAL FROM KAPRO_PEC.ITEM_MANIFESTO_CARGA I "
      "LEFT JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA "
      "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "
      "WHERE I.ID_MANIFESTO_CARGA = :ID_MANIFESTO_CARGA ORDER BY NS.NOTA_SAIDA");
  Q_ManifestoCargaItem.SetCachedUpdates(true);
  Q_ManifestoCargaItem.SetUpdateObject(&upd_Item);
  // The OLD_ prefix binds the key as it was when the row was read.
  upd_Item.DeleteSQL.SetText(
      "DELETE FROM KAPRO_PEC.ITEM_MANIFESTO_CARGA WHERE ID_ITEM_MANIFESTO_CARGA = "
      ":OLD_ID_ITEM_MANIFESTO_CARGA");
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DS_Item);
  auto col = [](const char* campo, const char* legenda, int largura) {
    ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
    c.Width = largura;
    return c;
  };
  DBGrid1->SetColumns({col("NOTA_SAIDA", "Nota Fiscal", 90), col("VALOR_NOTA", "Valor Total", 100),
                       col("RAZAO_SOCIAL", "Cliente", 340)});
  ui::Lay(Client(),
          ui::Column({ui::Fields({{"lblNumero", "Número Manifesto", {ui::Chars(DBEditNumero, 8)}},
                                  {"lblData", "Data Emissão", {ui::Chars(DBEditData, 10)}},
                                  {"lblObservacao", "Observação", {ui::Grow(DBMemoObservacao)}},
                                  {"lblFrete",
                                   "Frete CTRC",
                                   {ui::Chars(DBEditFrete, 8), b_Frete, b_Notas, ui::Stretch()}}}),
                      ui::Grow(DBGrid1), ui::Row({B_ExcluiItem, ui::Stretch()})}));
  FirstTabField = DBEditNumero;
  // Inside a constructor a virtual call resolves to this class's own override, so a further
  // subclass would not have its FormCreate called from here.
  FormCreate();
}

void TF_ManifestoCargaDetalhe::FormCreate() {
  TF_DetailGrid2::FormCreate();
  // Deleting a manifest takes its items with it.
  OnCommit = [this](bool excluindo) {
    // The parameter `excluindo` hides the member of the same name: the flag says that a deletion
    // is being committed, the member holds the manifest's key. An empty key leaves the item table
    // untouched.
    if (excluindo && !this->excluindo.IsNullOrEmpty())
      conn_.ExecSQL("DELETE FROM KAPRO_PEC.ITEM_MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :ID",
                    {this->excluindo});
  };
}

TF_ManifestoCargaDetalhe::~TF_ManifestoCargaDetalhe() {
  // Members are destroyed right after this body, but Qt deletes child widgets later, in the base
  // destructor. The controls therefore go here, while the query and data source they are bound to
  // still exist.
  DestroyControls();
}

void TF_ManifestoCargaDetalhe::FormShow() {
  TF_DetailGrid2::FormShow();
  data::DataSet& m = lista_.Q_ManifestoCarga;
  if (m.State() == data::DataSetState::Insert) {
    // The proposal is one above the highest number of all companies: 41 gives 42, and an empty
    // table gives 1. BeforePost checks it again on saving.
    const Variant n = conn_.SelectValue(
        "SELECT NVL(MAX(NUMERO_MANIFESTO), 0) + 1 FROM KAPRO_PEC.MANIFESTO_CARGA");
    m.FieldByName("NUMERO_MANIFESTO").SetAsFloat(n.IsNullOrEmpty() ? 1 : n.AsFloat());
  }
  // A new manifest already has its key from AfterInsert, so the items can be opened before the
  // manifest is saved.
  AbreItens();
  // A field can be written only while the record is being inserted or edited, hence the test for
  // Browse. DateOf drops the time of day.
  if (m.FieldByName("DATA_EMISSAO").IsNull() && m.State() != data::DataSetState::Browse)
    m.FieldByName("DATA_EMISSAO").SetAsDateTime(DateOf(Now()));
}

void TF_ManifestoCargaDetalhe::FormClose(ui::CloseAction& action) {
  TF_DetailGrid2::FormClose(action);
  // caNone means the base form refused to close. The items must then stay open, as the user goes
  // on working with them.
  if (action == ui::CloseAction::caNone) return;
  Q_ManifestoCargaItem.Close();
  lista_.Atualizar();
}

void TF_ManifestoCargaDetalhe::AbreItens() {
  // The query has to be closed and opened again for a changed key to take effect.
  Q_ManifestoCargaItem.Close();
  Q_ManifestoCargaItem.ParamByName("ID_MANIFESTO_CARGA")
      .SetValue(lista_.Q_ManifestoCarga.FieldByName("ID_MANIFESTO_CARGA").Value());
  Q_ManifestoCargaItem.Open();
  Q_ManifestoCargaItem.FieldByName("VALOR_NOTA").DisplayFormat = ",0.00";
}

// Turns the typed bill number into ID_FRETE_CTRC, the column that is actually saved, and refreshes
// `notas` on the way. With several bills of one number, the lowest ID wins. With none, `notas`
// stays empty and the ID becomes 0.
void TF_ManifestoCargaDetalhe::DBEditFreteExit() {
  data::DataSet& m = lista_.Q_ManifestoCarga;
  auto st = conn_.Prepare(
      "SELECT NOTAS_MANIFESTO, ID_FRETE_CTRC FROM KAPRO_PEC.FRETE_CTRC WHERE NUMERO_CTRC = :N "
      "ORDER BY ID_FRETE_CTRC");
  st->SetParam("N", m.FieldByName("NUMERO_CTRC").Value());
  st->Execute();
  notas.clear();
  Variant id(0);
  if (st->Next()) {
    notas = st->Value(0).AsString();
    id = st->Value(1);
  }
  st->Close();
  // Leaving the edit can happen on a record that is merely being viewed; it must enter edit state
  // before the ID is assigned.
  if (m.State() == data::DataSetState::Browse) m.Edit();
  m.FieldByName("ID_FRETE_CTRC").SetValue(id);
}

void TF_ManifestoCargaDetalhe::b_FreteClick() {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL =
      "SELECT F.ID_FRETE_CTRC \"Chave\", F.NUMERO_CTRC \"Número\", F.DATA_EMISSAO \"Data "
      "Emissão\", ER.NOME \"Remetente\", ED.NOME \"Destinatário\", F.PESO_FRETE \"Peso Frete\", "
      "F.VALOR_TOTAL \"Valor Total\", CASE WHEN F.QUEMPAGA = 0 THEN 'Pago' ELSE 'A Pagar' END "
      "\"Situção\" FROM KAPRO_PEC.FRETE_CTRC F LEFT JOIN KAPRO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE "
      "= F.ID_ENTIDADE_REMETENTE LEFT JOIN KAPRO_VEN.ENTIDADE ED ON ED.ID_ENTIDADE = "
      "F.ID_ENTIDADE_DESTINATARIO ORDER BY F.DATA_EMISSAO DESC, F.NUMERO_CTRC DESC";
  // Columns count from one here: 2 is "Número", the value written to NUMERO_CTRC below, and not
  // the key in column 1.
  a.ResultField = 2;
  a.DefaultField = 2;
  a.DefaultOperator = 3;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  data::DataSet& m = lista_.Q_ManifestoCarga;
  if (m.State() == data::DataSetState::Browse) m.Edit();
  m.FieldByName("NUMERO_CTRC").SetValue(v);
  // Assigning the field from code does not make the edit lose focus, so the lookup that OnExit
  // would do is called by hand. Without it the ID would still be that of the previous bill.
  DBEditFreteExit();
}

void TF_ManifestoCargaDetalhe::b_NotasClick() {
  data::DataSet& m = lista_.Q_ManifestoCarga;
  // The items refer to the manifest by key, so it is saved before any of them is inserted. Edit
  // then reopens the record, and the lookup refills `notas` from the bill as it is stored now.
  Grava();
  m.Edit();
  DBEditFreteExit();
  if (notas.empty()) {
    ui::MessageDlg("Nenhuma Nota Fiscal Encontrada para o Frete Informado!",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  // Each number of the list enters the statement as a bound number.
  std::vector<Variant> numeros;
  std::string marcadores;
  size_t inicio = 0;
  // Splits at commas and skips parts that are not numbers. With "101,abc,205" the parts 101 and
  // 205 are kept, `marcadores` becomes ":N0, :N1" and `numeros` holds 101 and 205 at the same
  // indexes. After the last part `fim` equals the size, so `inicio` moves past it and the loop
  // ends.
  while (inicio <= notas.size()) {
    // find returns npos when no comma is left; min turns that into the end of the text.
    const size_t fim = std::min(notas.find(',', inicio), notas.size());
    const std::string parte = notas.substr(inicio, fim - inicio);
    double n = 0;
    if (TryStrToFloat(parte, n)) {
      // The size is read before the number is appended, so the marker's index is the position the
      // number is about to take.
      marcadores += (marcadores.empty() ? ":N" : ", :N") + std::to_string(numeros.size());
      numeros.emplace_back(n);
    }
    inicio = fim + 1;
  }
  // Only a manifest in situation G takes over invoices; in any other the stored items are just
  // shown again. An empty number list must stop here too, since "IN ()" is not valid SQL.
  if (numeros.empty() || m.FieldByName("SITUACAO").AsString() != "G") {
    AbreItens();
    return;
  }
  const Variant manifesto = m.FieldByName("ID_MANIFESTO_CARGA").Value();
  // NOT EXISTS leaves out invoices already on this manifest, so pressing the button twice does not
  // add them twice.
  auto st = conn_.Prepare(
      "SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA NS WHERE "
      "TO_NUMBER(NS.NOTA_SAIDA) IN (" +
      marcadores +
      ") AND NOT EXISTS (SELECT 1 FROM KAPRO_PEC.ITEM_MANIFESTO_CARGA I WHERE "
      "I.ID_MANIFESTO_CARGA = :M AND I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) ORDER BY "
      "NS.SEQUENCIAL_NOTA_SAIDA");
  for (size_t i = 0; i < numeros.size(); ++i) st->SetParam("N" + std::to_string(i), numeros[i]);
  st->SetParam("M", manifesto);
  st->Execute();
  // The result is read to the end and the statement closed before the inserts start, so the query
  // does not run alongside changes to the table it tests.
  std::vector<std::pair<Variant, Variant>> achadas;
  while (st->Next()) achadas.emplace_back(st->Value(0), st->Value(1));
  st->Close();
  {
    // All invoices found are inserted in one transaction, committed after the last of them.
    db::Transaction t(conn_);
    for (const auto& [nota, valor] : achadas)
      conn_.ExecSQL(
          "INSERT INTO KAPRO_PEC.ITEM_MANIFESTO_CARGA (ID_ITEM_MANIFESTO_CARGA, "
          "SEQUENCIAL_NOTA_SAIDA, VALOR_NOTA, ID_MANIFESTO_CARGA) VALUES "
          "(KAPRO_PEC.SQ_ITEM_MANIFESTO_CARGA.NEXTVAL, :N, :V, :M)",
          {nota, valor, manifesto});
    t.Commit();
  }
  AbreItens();
}

void TF_ManifestoCargaDetalhe::B_ExcluiItemClick() {
  if (!Q_ManifestoCargaItem.Active() || Q_ManifestoCargaItem.IsEmpty()) return;
  if (!Sim("Deseja excluir registro?")) return;
  try {
    db::Transaction t(conn_);
    // With cached updates Delete only marks the row; ApplyUpdates sends the DELETE to the
    // database.
    Q_ManifestoCargaItem.Delete();
    Q_ManifestoCargaItem.ApplyUpdates();
    t.Commit();
  } catch (...) {
    // Brings the row back into the grid when the database refused the deletion, and the error
    // still reaches the caller.
    Q_ManifestoCargaItem.CancelUpdates();
    throw;
  }
  // Clears the pending change, which may happen only once the transaction is committed; before
  // that CancelUpdates could still need it.
  Q_ManifestoCargaItem.CommitUpdates();
}

TF_ManifestoCarga::TF_ManifestoCarga(db::Connection& conn, TF_Fretes_CTRC* fretes, QWidget* owner)
    : TF_EntryGrid2(owner),
      Q_ManifestoCarga(&conn),
      Q_Empresa(&conn),
      Q_Relatorio(&conn),
      conn_(conn),
      fretes_(fretes) {
  setObjectName("F_ManifestoCarga");
  SetCaption("Emissão de Manifesto Carga ");
  resize(1000, 460);
  // The left joins keep a manifest in the list even if its ID_FRETE_CTRC matches no freight bill.
  Q_ManifestoCarga.SQL.SetText(
      "SELECT M.ID_MANIFESTO_CARGA, M.NUMERO_MANIFESTO, M.DATA_EMISSAO, M.SITUACAO, "
      "M.USUARIO_EMISSAO, M.USUARIO_CANCELAMENTO, M.DATA_CANCELAMENTO, M.MOTIVO_CANCELAMENTO, "
      "M.USUARIO_REEMISSAO, M.OBSERVACAO, M.ID_FRETE_CTRC, M.CODIGO_EMPRESA, F.NUMERO_CTRC, "
      "F.VALOR_TOTAL, ER.NOME REMETENTE, ED.NOME DESTINATARIO FROM KAPRO_PEC.MANIFESTO_CARGA M "
      "LEFT JOIN KAPRO_PEC.FRETE_CTRC F ON F.ID_FRETE_CTRC = M.ID_FRETE_CTRC "
      "LEFT JOIN KAPRO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = F.ID_ENTIDADE_REMETENTE "
      "LEFT JOIN KAPRO_VEN.ENTIDADE ED ON ED.ID_ENTIDADE = F.ID_ENTIDADE_DESTINATARIO "
      "WHERE M.CODIGO_EMPRESA = :CODIGO_EMPRESA AND M.SITUACAO IN (:GERADAS, :IMPRESSOS, "
      ":CANCELADOS)");
  Q_ManifestoCarga.SetCachedUpdates(true);
  Q_ManifestoCarga.SetUpdateObject(&upd_Manifesto);
  std::string sets, colunas, valores;
  // `sets` joins its pairs with commas in between, while `colunas` and `valores` start every entry
  // with one because they follow the key in the INSERT.
  for (const char* c : kColunasManifesto) {
    sets += std::string(sets.empty() ? "" : ", ") + c + " = " + Parametro(c);
    colunas += std::string(", ") + c;
    valores += ", " + Parametro(c);
  }
  upd_Manifesto.ModifySQL.SetText("UPDATE KAPRO_PEC.MANIFESTO_CARGA SET " + sets +
                                  " WHERE ID_MANIFESTO_CARGA = :OLD_ID_MANIFESTO_CARGA");
  upd_Manifesto.InsertSQL.SetText("INSERT INTO KAPRO_PEC.MANIFESTO_CARGA (ID_MANIFESTO_CARGA" +
                                  colunas + ") VALUES (:ID_MANIFESTO_CARGA" + valores + ")");
  upd_Manifesto.DeleteSQL.SetText(
      "DELETE FROM KAPRO_PEC.MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :OLD_ID_MANIFESTO_CARGA");
  Q_ManifestoCarga.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("VALOR_TOTAL").DisplayFormat = ",0.00";
  };
  Q_ManifestoCarga.AfterScroll = [this](data::DataSet&) { AtualizaBotoes(); };
  // The key is drawn as soon as the record is created, because the item query and the takeover of
  // invoices need it. When a freight bill list drives the form, its current bill number is
  // proposed as well.
  Q_ManifestoCarga.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_MANIFESTO_CARGA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_PEC.SQ_MANIFESTO_CARGA"));
    if (frete == 1 && fretes_)
      q.FieldByName("NUMERO_CTRC").SetValue(fretes_->Q_Fretes.FieldByName("NUMERO_CTRC").Value());
  };
  Q_ManifestoCarga.BeforePost = [this](data::DataSet& q) {
    // Edits of a stored manifest leave here, so its situation, company and issuing user stay as
    // the first save set them.
    if (q.State() != data::DataSetState::Insert || q.FieldByName("ID_MANIFESTO_CARGA").IsNull())
      return;
    q.FieldByName("SITUACAO").SetAsString("G");
    q.FieldByName("CODIGO_EMPRESA").SetAsFloat(EmpresaSelecionada());
    q.FieldByName("USUARIO_EMISSAO").SetAsString(UsuarioBanco(conn_));
    // The proposed number is read again inside the save's transaction, so two desks never
    // store the same one.
    const Variant usado =
        conn_.SelectValue("SELECT 1 FROM KAPRO_PEC.MANIFESTO_CARGA WHERE NUMERO_MANIFESTO = :N",
                          {q.FieldByName("NUMERO_MANIFESTO").Value()});
    // A free number is kept, even one typed by hand. A taken one is replaced: if 42 is in use and
    // 45 is the highest, 46 is stored.
    if (!usado.IsNullOrEmpty())
      q.FieldByName("NUMERO_MANIFESTO")
          .SetValue(conn_.SelectValue(
              "SELECT NVL(MAX(NUMERO_MANIFESTO), 0) + 1 FROM KAPRO_PEC.MANIFESTO_CARGA"));
  };
  MainTable = &Q_ManifestoCarga;
  // Company 1 reads "(01) " followed by its name. ORDER BY 2 sorts by this text, so the padded
  // code comes first in the order.
  Q_Empresa.SQL.SetText(
      "SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, 'FM09') || ') ' || RAZAO_SOCIAL "
      "RAZAO_SOCIAL, UF, CIDADE FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (SELECT "
      "CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS) ORDER BY 2");
  Q_Relatorio.SQL.SetText(
      "SELECT F.NUMERO_CTRC, 'U' SERIE_CONHECIMENTO, NS.NOTA_SAIDA, NS.SERIE SERIE_NOTA, "
      "NS.VALOR_TOTAL, F.PLACA, M.NUMERO_MANIFESTO, M.ID_MANIFESTO_CARGA, C.RAZAO_SOCIAL CLIENTE, "
      "E.RAZAO_SOCIAL EMPRESA, M.OBSERVACAO, E.CIDADE CIDADE_EMPRESA "
      "FROM KAPRO_PEC.MANIFESTO_CARGA M "
      "JOIN KAPRO_PEC.FRETE_CTRC F ON F.ID_FRETE_CTRC = M.ID_FRETE_CTRC "
      "JOIN KAPRO_PEC.ITEM_MANIFESTO_CARGA I ON I.ID_MANIFESTO_CARGA = M.ID_MANIFESTO_CARGA "
      "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA "
      "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "
      "LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA "
      "WHERE M.ID_FRETE_CTRC = :ID_FRETE_CTRC ORDER BY NS.NOTA_SAIDA");
  GeometriaManifestoCarga(RDprint1);
  RDprint1.CortaColunas = false;

  B_Cancelar = ToolBar1->AddButton("B_Cancelar", "Cancelar");
  B_Liberar = ToolBar1->AddButton("B_Liberar", "Liberar");
  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(); }); };
  B_Print->OnClick = [this] { RunAction([this] { B_PrintClick(); }); };
  B_Cancelar->OnClick = [this] { RunAction([this] { B_CancelarClick(); }); };
  B_Liberar->OnClick = [this] { RunAction([this] { B_LiberarClick(); }); };
  cbEmpresa = new ui::ComboBox("cbEmpresa", Client());
  cbGeradas = new ui::CheckBox("cbGeradas", "Geradas", Client());
  cbImpressos = new ui::CheckBox("cbImpressos", "Impressos", Client());
  cbCancelados = new ui::CheckBox("cbCancelados", "Cancelados", Client());
  cbGeradas->setChecked(true);
  // Qt emits clicked for the user's action but not for setChecked, so ticking a box from code does
  // not reload the list.
  for (ui::CheckBox* c : {cbGeradas, cbImpressos, cbCancelados})
    QObject::connect(c, &QCheckBox::clicked, this, [this] { RunAction([this] { Atualizar(); }); });
  // activated likewise fires on a choice by the user, so SelecionaEmpresa can set the box without
  // starting a query.
  QObject::connect(cbEmpresa, QOverload<int>::of(&QComboBox::activated), cbEmpresa,
                   [this](int) { RunAction([this] { Atualizar(); }); });
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DS_ManifestoCarga);
  auto col = [](const char* campo, const char* legenda, int largura) {
    ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
    c.Width = largura;
    return c;
  };
  ui::GridColumn situacao = col("SITUACAO", "Situação", 0);
  situacao.Visible = false;
  DBGrid1->SetColumns(
      {col("NUMERO_MANIFESTO", "Manifesto", 80), col("NUMERO_CTRC", "Número Frete", 90),
       col("DATA_EMISSAO", "Data Emissão", 90), col("REMETENTE", "Remetente", 280),
       col("DESTINATARIO", "Destinatário", 280), col("VALOR_TOTAL", "Valor Total", 100), situacao});
  // Follows the state of the edit button, so a double click opens nothing unless the manifest is
  // in situation G.
  DBGrid1->OnDblClick = [this] {
    if (B_Altera->isEnabled()) B_Altera->Click();
  };
  CoresPorSituacao(DBGrid1, "G");
  Grid = DBGrid1;
  ui::Lay(Client(),
          ui::Column({ui::Row({ui::Caption("lblEmpresa", "Empresa"), ui::Chars(cbEmpresa, 40),
                               cbGeradas, cbImpressos, cbCancelados, ui::Stretch()}),
                      ui::Grow(DBGrid1)}));
  F_ManifestoCargaDetalhe = new TF_ManifestoCargaDetalhe(conn_, *this, this);
}

TF_ManifestoCarga::~TF_ManifestoCarga() {
  Q_ManifestoCarga.Close();
  // The query is a member and is gone by the time the base destructor runs; the base must not be
  // left pointing to it.
  MainTable = nullptr;
  DestroyControls();
}

double TF_ManifestoCarga::EmpresaSelecionada() const {
  return empresas_.Selecionada(*cbEmpresa);
}

void TF_ManifestoCarga::SelecionaEmpresa(double empresa) {
  empresas_.Seleciona(*cbEmpresa, empresa);
}

void TF_ManifestoCarga::CarregaEmpresas() {
  empresas_.Carrega(Q_Empresa, *cbEmpresa);
}

void TF_ManifestoCarga::FormShow() {
  LeRestricoes();
  // The box must be filled before a company can be selected in it, and Atualizar then reads that
  // selection. Without a current company, 0 is passed.
  CarregaEmpresas();
  const Variant atual = EmpresaAtual(conn_);
  SelecionaEmpresa(atual.IsNullOrEmpty() ? 0 : atual.AsFloat());
  Atualizar();
  frete = 0;
}

// Each ticked box puts its own letter into the situation filter: with Geradas and Cancelados
// ticked, G and C are listed. It also runs after every action here that changes a situation, to
// show what the database now holds.
void TF_ManifestoCarga::Atualizar() {
  Q_ManifestoCarga.Close();
  Q_ManifestoCarga.ParamByName("GERADAS").SetAsString(cbGeradas->isChecked() ? "G" : "");
  Q_ManifestoCarga.ParamByName("IMPRESSOS").SetAsString(cbImpressos->isChecked() ? "I" : "");
  Q_ManifestoCarga.ParamByName("CANCELADOS").SetAsString(cbCancelados->isChecked() ? "C" : "");
  Q_ManifestoCarga.ParamByName("CODIGO_EMPRESA").SetAsFloat(EmpresaSelecionada());
  Q_ManifestoCarga.Open();
  AtualizaBotoes();
}

void TF_ManifestoCarga::AtualizaBotoes() {
  const bool linha = Q_ManifestoCarga.Active() && !Q_ManifestoCarga.IsEmpty();
  const std::string s = linha ? Q_ManifestoCarga.FieldByName("SITUACAO").AsString() : "";
  for (ui::SpeedButton* b : {B_Altera, B_Exclui, B_Print}) b->setEnabled(s == "G");
  B_Liberar->setEnabled(linha && s != "G");
  B_Cancelar->setEnabled(linha && s != "C");
}

void TF_ManifestoCarga::B_NovoClick() {
  F_ManifestoCargaDetalhe->NovoRegistro(Q_ManifestoCarga);
}

void TF_ManifestoCarga::B_AlteraClick() {
  if (Q_ManifestoCarga.Active() && !Q_ManifestoCarga.IsEmpty())
    F_ManifestoCargaDetalhe->AlteraRegistro(Q_ManifestoCarga);
}

void TF_ManifestoCarga::B_ExcluiClick() {
  if (Q_ManifestoCarga.Active() && !Q_ManifestoCarga.IsEmpty()) {
    // The key is noted before the deletion starts, and OnCommit of the detail uses it to remove
    // the items. It is emptied afterwards so that it does not linger for a later deletion.
    F_ManifestoCargaDetalhe->excluindo = Q_ManifestoCarga.FieldByName("ID_MANIFESTO_CARGA").Value();
    F_ManifestoCargaDetalhe->ExcluiRegistro(Q_ManifestoCarga);
    F_ManifestoCargaDetalhe->excluindo = Variant();
  }
  Atualizar();
}

void TF_ManifestoCarga::B_PrintClick() {
  if (!Q_ManifestoCarga.Active() || Q_ManifestoCarga.IsEmpty()) return;
  // Copied up front, because `marca` reloads the list and the current row may then be another
  // manifest.
  const Variant id = Q_ManifestoCarga.FieldByName("ID_MANIFESTO_CARGA").Value();
  RDprint1.Abrir();
  auto marca = [&] {
    conn_.ExecSQL(
        "UPDATE KAPRO_PEC.MANIFESTO_CARGA SET SITUACAO = 'I' WHERE "
        "ID_MANIFESTO_CARGA = :ID",
        {id});
    RDprint1.Fechar();
    // Has to follow the UPDATE. The manifest now has situation I, so it leaves the list unless
    // Impressos is ticked.
    Atualizar();
  };
  try {
    Q_Relatorio.Close();
    Q_Relatorio.ParamByName("ID_FRETE_CTRC")
        .SetValue(Q_ManifestoCarga.FieldByName("ID_FRETE_CTRC").Value());
    Q_Relatorio.Open();
    // Moves the company query to the selected company, since CIDADE is read from its current row
    // just below.
    Q_Empresa.Locate("CODIGO_EMPRESA", {Variant(EmpresaSelecionada())});
    ImprimeManifestoCarga(RDprint1, Q_Relatorio, Q_Empresa.FieldByName("CIDADE").AsString(), Now());
  } catch (...) {
    marca();
    throw;
  }
  marca();
}

void TF_ManifestoCarga::B_CancelarClick() {
  if (Sim("Deseja Realmente Cancelar o MANIFESTO ??"))
    conn_.ExecSQL(
        "UPDATE KAPRO_PEC.MANIFESTO_CARGA SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE, "
        "USUARIO_CANCELAMENTO = USER WHERE ID_MANIFESTO_CARGA = :ID",
        {Q_ManifestoCarga.FieldByName("ID_MANIFESTO_CARGA").Value()});
  Atualizar();
}

// Back in G, the manifest can be edited, deleted and printed again.
void TF_ManifestoCarga::B_LiberarClick() {
  if (Sim("Deseja Voltar o MANIFESTO para a Situação Gerada ??"))
    conn_.ExecSQL(
        "UPDATE KAPRO_PEC.MANIFESTO_CARGA SET SITUACAO = 'G' WHERE "
        "ID_MANIFESTO_CARGA = :ID",
        {Q_ManifestoCarga.FieldByName("ID_MANIFESTO_CARGA").Value()});
  Atualizar();
}

// The form lives on the stack for this call and is never shown itself. FormShow therefore does not
// run, and the companies and the selection are set up here; BeforePost stamps the selected company
// on the new manifest.
void NovoManifestoDoFrete(TF_Fretes_CTRC& fretes) {
  TF_ManifestoCarga manifestos(fretes.Conexao(), &fretes, &fretes);
  manifestos.CarregaEmpresas();
  manifestos.SelecionaEmpresa(fretes.EmpresaSelecionada());
  // Without its situations the query lists no manifest: only the new one is edited.
  for (const char* p : {"GERADAS", "IMPRESSOS", "CANCELADOS"})
    manifestos.Q_ManifestoCarga.ParamByName(p).SetAsString("");
  manifestos.Q_ManifestoCarga.ParamByName("CODIGO_EMPRESA").SetAsFloat(fretes.EmpresaSelecionada());
  manifestos.Q_ManifestoCarga.Open();
  // Must be set before B_NovoClick, because AfterInsert reads it to copy the bill number.
  manifestos.frete = 1;
  manifestos.B_NovoClick();
}

namespace {

// Registration happens while this object is constructed, before main or when the library is
// loaded. Each opening builds a new form that lasts as long as its modal display.
const RegistraForm kRegistro("TF_ManifestoCarga", {},
                             [](db::Connection& conn, const ArgumentosForm&) {
                               TF_ManifestoCarga f(conn);
                               ui::ShowModal(&f);
                             });

}  // namespace

// The empty body is enough: a call to it makes the linker keep this object file from a static
// library, and with it kRegistro, which nothing else refers to.
void VinculaManifestoCarga() {}

}  // namespace kapro::frete
