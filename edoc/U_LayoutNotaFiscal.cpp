/*
 * Lists the stored invoice layouts in a grid, edits their descriptions in a detail form and their
 * text in a modal editor. List and detail share one cached query, MainQuery: the detail's fields
 * are bound to the list's data source, so both work on the same current row. The layout text stays
 * outside that query; DesignReport reads and writes it with its own SQL by the row's id, which is
 * why a pending row is saved before the editor opens. The editor stores nothing itself: it leaves
 * the answer in Salvar and its caller does the update.
 */
#include "edoc/U_LayoutNotaFiscal.h"

#include "edoc/impressao_formulario.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

TF_LayoutDesigner::TF_LayoutDesigner(QWidget* owner) : TF_Global_Form(owner) {
  setObjectName("RB_Designer");
  SetCaption("Gerador de Relatórios");
  Texto = new ui::Memo("Texto", Client());
  Texto->setLineWrapMode(QPlainTextEdit::NoWrap);
  ui::Lay(Client(), ui::Column({ui::Grow(Texto)}));
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  resize(900, 600);
}

// The body runs before the members and the base class go, so the controls are released while what
// they refer to still exists.
TF_LayoutDesigner::~TF_LayoutDesigner() {
  DestroyControls();
}

void TF_LayoutDesigner::FormClose(ui::CloseAction& action) {
  // Reset on each attempt to close, so that a close without changes, or one answered No, reads as
  // "do not save" in DesignReport.
  Salvar = false;
  if (!Texto->document()->isModified()) return;
  switch (ui::MessageDlg("Deseja salvar as alterações?", ui::MsgDlgType::Confirmation,
                         {ui::ModalResult::Yes, ui::ModalResult::No, ui::ModalResult::Cancel})) {
    case ui::ModalResult::Yes:
      Salvar = true;
      break;
    case ui::ModalResult::No:
      break;
    // Cancel, or any answer other than Yes and No, keeps the editor open with its text.
    default:
      action = ui::CloseAction::caNone;
  }
}

TF_LayoutNotaFiscalDetalhe::TF_LayoutNotaFiscalDetalhe(db::Connection& conn,
                                                       TF_LayoutNotaFiscal& lista, QWidget* owner)
    : TF_DetailGrid5(owner), Q_Imprime_Comprovante_Retencao(&conn), conn_(conn), lista_(lista) {
  setObjectName("F_LayoutNotaFiscalDetalhe");
  // Only the SQL text is set here. The joins are inner ones, so a receipt whose supplier, currency
  // or company parameters are missing yields no row.
  Q_Imprime_Comprovante_Retencao.SQL.SetText(
      "SELECT CR.ID_RELACIONAMENTO_RETENCAO_IVA, CR.NUMERO_COMPROVANTE_RETENCAO, "
      "CR.DATA_PAGAMENTO_FATURA, F.RAZAO_SOCIAL, F.CGC, TRUNC(CR.DATA_CRIACAO) DATA_COMPROVANTE, "
      "KAPRO_FIS.PKG_COMPROVANTE_RETENCAO_IVA.RETORNA_TITULOS_COMPROVANTE("
      "CR.ID_RELACIONAMENTO_RETENCAO_IVA) NUMERO_TITULOS, CR.VALOR_TRANSACAO, CR.IVA_INCLUIDO, "
      "CR.VALOR_TOTAL_TRANSACAO, CR.VALOR_RETENCAO5, CR.VALOR_RETENCAO10, "
      "CR.VALOR_TOTAL_RETENCAO, KAPRO.EXTENSO_ESPANHOL(CR.VALOR_TOTAL_RETENCAO, "
      "CR.CODIGO_INDICE) VALOR_TOTAL_EXTENSO, PRI.ID_LAYOUT_COMPROVANTE_RETENCAO, "
      "PRI.RETENCAO_ALIQUOTA_5, PRI.RETENCAO_ALIQUOTA_10, I.CIFRA FROM "
      "KAPRO_FIS.COMPROVANTE_RETENCAO_IVA CR JOIN KAPRO_FIS.PARAMETRO_RETENCAO_IVA PRI ON "
      "PRI.CODIGO_EMPRESA = CR.CODIGO_EMPRESA JOIN KAPRO_MAT.FORNECEDOR F ON "
      "F.CODIGO_FORNECEDOR = CR.CODIGO_FORNECEDOR JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = "
      "CR.CODIGO_INDICE WHERE CR.ID_RELACIONAMENTO_RETENCAO_IVA = "
      ":ID_RELACIONAMENTO_RETENCAO_IVA");
  SetCaption("Detalhes Layout Nota Fiscal");
  // The list's own data source: typing here changes the current row of the list's MainQuery, so
  // `lista` must outlive this form.
  data::DataSource* ds = &lista_.DS_MainQuery;
  DBEditCodigo = new ui::DBEdit("DBEditCodigo", Client());
  DBEditCodigo->SetDataSource(ds);
  DBEditCodigo->SetDataField("ID_LAYOUT_NOTA_FISCAL");
  // The code is the row's key and is filled from a sequence by MainQuery.AfterInsert, so it is
  // shown but not typed.
  DBEditCodigo->SetReadOnly(true);
  DBEditDescricao = new ui::DBEdit("DBEditDescricao", Client());
  DBEditDescricao->SetDataSource(ds);
  DBEditDescricao->SetDataField("DESCRICAO");
  DBEditDescricao->SetCharCase(ui::CharCase::ecUpperCase);
  DBEditDescricao->setMaxLength(40);
  auto* grupo = new ui::GroupBox("GroupBoxLayout", "Layout", Client());
  B_AbrirArquivo = new ui::Button("B_AbrirArquivo", "A&brir Arquivo", grupo);
  B_AbrirArquivo->OnClick = [this] { RunAction([this] { B_AbrirArquivoClick(); }); };
  ui::Lay(grupo, ui::Row({B_AbrirArquivo, ui::Stretch()}));
  ui::Lay(Client(),
          ui::Column({ui::Fields({{"lblCodigo", "Código", {ui::Chars(DBEditCodigo, 8)}},
                                  {"lblDescricao", "Descrição", {ui::Chars(DBEditDescricao, 40)}}}),
                      grupo, ui::Stretch()}));
  FirstTabField = DBEditDescricao;
  resize(480, 200);
}

TF_LayoutNotaFiscalDetalhe::~TF_LayoutNotaFiscalDetalhe() {
  DestroyControls();
}

void TF_LayoutNotaFiscalDetalhe::B_AbrirArquivoClick() {
  data::Query& q = lista_.MainQuery;
  // DesignReport goes to the table by id, so a new row must be stored first; otherwise its UPDATE
  // would match nothing.
  if (q.State() == data::DataSetState::Insert || q.State() == data::DataSetState::Edit) {
    Grava();
    q.Edit();
  }
  if (q.FieldByName("DESCRICAO").AsString().empty()) {
    ui::MessageDlg("É necessário preencher o campo Descrição! Por favor, verifique!",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  DesignReport();
}

void TF_LayoutNotaFiscalDetalhe::DesignReport() {
  data::Query& q = lista_.MainQuery;
  // Taken once before the editor opens, so the read and the later write address the same row.
  const Variant id = q.FieldByName("ID_LAYOUT_NOTA_FISCAL").Value();
  auto s = conn_.Prepare(
      "SELECT LAYOUT FROM KAPRO_FIS.LAYOUT_NOTA_FISCAL WHERE ID_LAYOUT_NOTA_FISCAL = :ID");
  s->SetParam(0, id);
  s->Execute();
  // A missing row and a null LAYOUT both open an empty editor.
  const std::string layout = s->Next() && !s->IsNull(0) ? s->AsBlob(0) : std::string();
  s->Close();
  TF_LayoutDesigner designer(this);
  designer.Texto->SetText(layout);
  // FormClose asks about saving only when the document is modified, so loading the text must not
  // count as a change.
  designer.Texto->document()->setModified(false);
  designer.setWindowState(Qt::WindowMaximized);
  designer.ShowModal();
  if (!designer.Salvar) return;
  // A transaction is started, committed and rolled back here only when none is open. Inside a
  // caller's transaction the update joins it, and the caller decides its outcome.
  const bool propria = !conn_.InTransaction();
  if (propria) conn_.StartTransaction();
  try {
    conn_.ExecSQL(
        "UPDATE KAPRO_FIS.LAYOUT_NOTA_FISCAL SET LAYOUT = :L WHERE ID_LAYOUT_NOTA_FISCAL = :ID",
        {Variant(designer.Texto->Text()), id});
    if (propria) conn_.Commit();
  } catch (...) {
    if (propria) conn_.Rollback();
    // Rethrown after the rollback so that the failed save still reaches the caller.
    throw;
  }
}

TF_LayoutNotaFiscal::TF_LayoutNotaFiscal(db::Connection& conn, QWidget* owner)
    : TF_EntryGrid5(owner), MainQuery(&conn), conn_(conn) {
  setObjectName("F_LayoutNotaFiscal");
  SetCaption("Layout Nota Fiscal");
  resize(560, 400);
  MainQuery.SQL.SetText(
      "SELECT ID_LAYOUT_NOTA_FISCAL, DESCRICAO FROM KAPRO_FIS.LAYOUT_NOTA_FISCAL ORDER BY "
      "ID_LAYOUT_NOTA_FISCAL");
  // Changes stay in the query's cache until applied, and then go out through the three statements
  // of Upd_MainQuery. None of them names LAYOUT, so saving a description leaves the layout text
  // alone.
  MainQuery.SetCachedUpdates(true);
  MainQuery.SetUpdateObject(&Upd_MainQuery);
  Upd_MainQuery.InsertSQL.SetText(
      "INSERT INTO KAPRO_FIS.LAYOUT_NOTA_FISCAL (ID_LAYOUT_NOTA_FISCAL, DESCRICAO) VALUES "
      "(:ID_LAYOUT_NOTA_FISCAL, :DESCRICAO)");
  Upd_MainQuery.ModifySQL.SetText(
      "UPDATE KAPRO_FIS.LAYOUT_NOTA_FISCAL SET DESCRICAO = :DESCRICAO WHERE "
      "ID_LAYOUT_NOTA_FISCAL = :OLD_ID_LAYOUT_NOTA_FISCAL");
  Upd_MainQuery.DeleteSQL.SetText(
      "DELETE FROM KAPRO_FIS.LAYOUT_NOTA_FISCAL WHERE ID_LAYOUT_NOTA_FISCAL = "
      ":OLD_ID_LAYOUT_NOTA_FISCAL");
  // The key is drawn as soon as the row is inserted, so the detail form shows it before anything
  // is saved.
  MainQuery.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_LAYOUT_NOTA_FISCAL")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIS.SQ_LAYOUT_NOTA_FISCAL"));
  };
  SetMainTable(&MainQuery);
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DS_MainQuery);
  ui::GridColumn codigo = ui::GridColumn::Of("colCodigo", "ID_LAYOUT_NOTA_FISCAL", "Código");
  codigo.Width = 70;
  ui::GridColumn descricao = ui::GridColumn::Of("colDescricao", "DESCRICAO", "Descrição");
  descricao.Width = 320;
  DBGrid1->SetColumns({codigo, descricao});
  // Goes through the button, so a double click takes the same path as pressing it.
  DBGrid1->OnDblClick = [this] { B_Altera->Click(); };
  Grid = DBGrid1;
  B_Localiza->setVisible(false);
  B_Pesquisa_Principal->setVisible(false);
  B_Print->setVisible(false);
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid1)}));
  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(); }); };
  // Created with this form as owner; it binds to DS_MainQuery, a member that already exists when
  // the constructor's body runs.
  F_LayoutNotaFiscalDetalhe = new TF_LayoutNotaFiscalDetalhe(conn_, *this, this);
}

TF_LayoutNotaFiscal::~TF_LayoutNotaFiscal() {
  MainQuery.Close();
  // MainQuery is a member of this class and is gone before the base destructor runs, so the base
  // must not keep a pointer to it.
  MainTable = nullptr;
  DestroyControls();
}

void TF_LayoutNotaFiscal::FormShow() {
  TF_EntryGrid5::FormShow();
  // Reopened on each show, so the grid reflects what the table holds now.
  MainQuery.Close();
  MainQuery.Open();
}

void TF_LayoutNotaFiscal::B_NovoClick() {
  F_LayoutNotaFiscalDetalhe->NovoRegistro(MainQuery);
}

void TF_LayoutNotaFiscal::B_AlteraClick() {
  // Without a current row there is nothing to change, so the click is ignored.
  if (!MainQuery.Active() || MainQuery.IsEmpty()) return;
  F_LayoutNotaFiscalDetalhe->AlteraRegistro(MainQuery);
}

void TF_LayoutNotaFiscal::B_ExcluiClick() {
  if (!MainQuery.Active() || MainQuery.IsEmpty()) return;
  F_LayoutNotaFiscalDetalhe->ExcluiRegistro(MainQuery, true, 0);
}

namespace {

// Registers the opener under the form's name during static initialization, which happens only if
// this unit is linked in. The form lives on the stack and is destroyed when the modal run ends.
const RegistraForm kRegistro("TF_LayoutNotaFiscal", {},
                             [](db::Connection& conn, const ArgumentosForm&) {
                               TF_LayoutNotaFiscal tela(conn);
                               tela.ShowModal();
                             });

}  // namespace

void TF_LayoutNotaFiscal::SetCustomForm(const std::string& FormName, int ax, int ay) {
  edoc::DefineFormularioPapel(edoc::ImpressoraUsuario(conn_), FormName, ax, ay);
}

void TF_LayoutNotaFiscal::SetFormToPrinter(const std::string& FormName) {
  edoc::FormularioPadraoImpressora(edoc::ImpressoraUsuario(conn_), FormName);
}

void LigaLayoutNotaFiscal() {}

}  // namespace kapro
