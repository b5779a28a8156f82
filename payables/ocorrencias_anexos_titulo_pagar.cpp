// The occurrence and attachment entries of a payable title and the detail form's tabs that list
// them.
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include <filesystem>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/anexos_titulo_pagar.h"
#include "payables/auxiliares_detalhe_pagar.h"
#include "payables/regras_modalidade.h"
#include "payables/relatorios_pagar.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

using namespace detalhe_pagar;

// The editors are bound to the detail form's own occurrence data source, so what is typed goes
// straight into that form's current record. The complement is the exception: RadiveMaskEdit1 has
// no data link and reaches COMPLEMENTO through the textChanged handler below.
TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(
    db::Connection& conn, TF_Titulo_Pagar_Detalhe& detalhe, QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), detalhe_(detalhe) {
  setObjectName("F_Titulo_Pagar_Detalhe_Ocorrencia");
  SetCaption("Detalhes Ocorrências");
  resize(560, 300);
  data::DataSource* ds = &detalhe_.DS_HistoricoOcorrencia;
  DBEdit_Data = new ui::DBEdit("DBEdit_Data", Client());
  DBEdit_Data->SetDataSource(ds);
  DBEdit_Data->SetDataField("DATA");
  DBEdit1 = new ui::DBEdit("DBEdit1", Client());
  DBEdit1->SetDataSource(ds);
  DBEdit1->SetDataField("ID_OCORRENCIA_PAGAR");
  b_ocorrencia = new ui::SpeedButton("b_ocorrencia", "...", Client());
  DBText_Descricao = new ui::DBText("DBText_Descricao", Client());
  DBText_Descricao->SetDataSource(ds);
  DBText_Descricao->SetDataField("DESCRICAO_OCORRENCIA");
  RadiveMaskEdit1 = new ui::Edit("RadiveMaskEdit1", Client());
  DBMemo_Observacao = new ui::DBMemo("DBMemo_Observacao", Client());
  DBMemo_Observacao->SetDataSource(ds);
  DBMemo_Observacao->SetDataField("OBSERVACAO");
  ui::Lay(
      Client(),
      ui::Column({ui::Fields({{"lblData", "Data", {ui::Chars(DBEdit_Data, 10)}},
                              {"lblOcorrencia",
                               "Ocorrência",
                               {ui::Chars(DBEdit1, 6), b_ocorrencia, ui::Grow(DBText_Descricao)}},
                              {"lblComplemento", "Complemento", {ui::Chars(RadiveMaskEdit1, 30)}},
                              {"lblObservacao", "Observação", {ui::Grow(DBMemo_Observacao)}}})}));
  // Leaving the code runs the whole look-up, which ends in Abort when the user may not use the
  // occurrence.
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  b_ocorrencia->OnClick = [this] { b_ocorrenciaClick(); };
  // F3 in the code stands for the "..." button and, like it, does nothing while the button is
  // disabled.
  DBEdit1->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_ocorrencia->isEnabled()) b_ocorrencia->Click();
  };
  // Qt sends textChanged for changes made by code as well as for typing, so the clear in FormShow
  // and the SetText in DBEdit1Exit pass through here too. The state test further down keeps those
  // from writing to a record that is only being viewed.
  QObject::connect(RadiveMaskEdit1, &QLineEdit::textChanged, this, [this](const QString& t) {
    data::DataSet& o = detalhe_.Q_HistoricoOcorrencia;
    // A date's mask keeps its separators out of the complement.
    std::string texto = t.toStdString();
    // "12/03/2024" is stored as "12032024". A masked editor left blank reads as "//", which
    // becomes an empty text.
    if (!RadiveMaskEdit1->inputMask().isEmpty()) texto = SubstituiTexto(texto, "/", "");
    if (o.State() == data::DataSetState::Insert || o.State() == data::DataSetState::Edit)
      o.FieldByName("COMPLEMENTO").SetValue(Variant(texto));
  });
  FirstTabField = DBEdit1;
}

// The form object is kept by the detail form and shown again, so the text and mask of the previous
// occurrence are dropped here; DBEdit1Exit sets them anew for the occurrence chosen. The date is
// shown but cannot be edited.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow() {
  TF_DetailGrid2::FormShow();
  DBEdit_Data->setEnabled(false);
  RadiveMaskEdit1->clear();
  RadiveMaskEdit1->setInputMask("");
}

// The search lists only the occurrences the database's permission function grants to the user. It
// does nothing unless the record is being inserted or edited, as the choice is written into it.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick() {
  data::DataSet& o = detalhe_.Q_HistoricoOcorrencia;
  if (o.State() != data::DataSetState::Insert && o.State() != data::DataSetState::Edit) return;
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT O.DESCRICAO \"Descrição\", O.ID_OCORRENCIA_PAGAR \"Código\" FROM "
      "KAPRO_FIN.OCORRENCIA_PAGAR O WHERE UPPER(O.DESCRICAO) LIKE :wordsearch AND "
      "KAPRO_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) = 1 "
      "ORDER BY O.DESCRICAO");
  // The second selected column, the code, is what the search returns; the first is the description
  // the user reads.
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  const Variant escolhido = pesquisa.Open();
  if (escolhido.IsNullOrEmpty()) return;
  o.FieldByName("ID_OCORRENCIA_PAGAR").SetValue(escolhido);
  // Writing the field from code does not leave the editor, so the exit's work (description,
  // permission, complement) is called directly.
  DBEdit1Exit();
}

// Takes the typed or chosen code through its checks: an unknown code clears the description and
// stops there, one the user may not use is refused, and an accepted one sets up the complement's
// editor and fills the description last.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit() {
  data::DataSet& o = detalhe_.Q_HistoricoOcorrencia;
  const Variant id = o.FieldByName("ID_OCORRENCIA_PAGAR").Value();
  auto st = conn_.Prepare(
      "SELECT DESCRICAO, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, COMPLEMENTO FROM "
      "KAPRO_FIN.OCORRENCIA_PAGAR WHERE ID_OCORRENCIA_PAGAR = :ID");
  st->SetParam("ID", id);
  st->Execute();
  if (!st->Next()) {
    o.FieldByName("DESCRICAO_OCORRENCIA").Clear();
    return;
  }
  // The columns are copied out before the statement is closed, as they cannot be counted on
  // afterwards.
  const std::string descricao = st->AsString(0), tipo = st->AsString(1), campo = st->AsString(2);
  const Variant complemento = st->Value(3);
  st->Close();
  // Dropped before the new type is known, so that a plain complement does not inherit the date
  // mask of the occurrence looked up before it.
  RadiveMaskEdit1->setInputMask("");
  // The search already filters by permission, but a code typed by hand does not go through it, so
  // it is tested again here. The focus goes back to the code before Abort ends the action.
  if (!pagar::PermissaoOcorrencia(conn_, id)) {
    ui::MessageDlg(pagar::MensagemSemPermissaoOcorrencia(UsuarioBanco(conn_), descricao),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    DBEdit1->setFocus();
    Abort();
  }
  data::DataSet& t = detalhe_.Lista().Q_TituloPagar;
  // The title's own number and its bank number go in as well, since the complement's starting
  // value may come from the title.
  const pagar::Complemento c =
      pagar::ConfiguraComplemento(complemento, tipo, campo, t.FieldByName("NUMERO_TITULO").Value(),
                                  t.FieldByName("NUMERO_TITULO_BANCO").Value());
  RadiveMaskEdit1->setEnabled(c.Habilitado);
  // Mascara only tells whether there is a mask; the editor's own date mask is used whatever its
  // text. It has to be set before the value goes in below.
  if (!c.Mascara.empty()) RadiveMaskEdit1->setInputMask("99/99/9999");
  if (!c.Valor.IsNull()) {
    // SetText makes the textChanged handler write the editor's text, without slashes when masked,
    // to COMPLEMENTO. The direct write that follows leaves c.Valor itself in the field, also when
    // the text did not change and the handler did not run.
    RadiveMaskEdit1->SetText(c.Valor.AsString());
    o.FieldByName("COMPLEMENTO").SetValue(c.Valor);
  }
  o.FieldByName("DESCRICAO_OCORRENCIA").SetValue(Variant(descricao));
}

// A read-only viewer: the caller puts the text into mObservacao between construction and
// ShowModal.
TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(QWidget* owner) : TF_Single_Form5(owner) {
  setObjectName("F_Titulo_Pagar_Ocorrencia");
  SetCaption("Observação");
  resize(480, 260);
  mObservacao = new ui::Memo("mObservacao", Client());
  mObservacao->SetReadOnly(true);
  mObservacao->clear();
  ui::Lay(Client(), ui::Column({ui::Grow(mObservacao)}));
}

// Only the column with index 4 answers to a click, and only when OBSERVACAO_MOSTRAR has a text;
// what is shown is the full OBSERVACAO.
void TF_Titulo_Pagar_Detalhe::DBGrid4CellClick(int coluna) {
  if (coluna != 4 || Q_HistoricoOcorrencia.IsEmpty() ||
      Q_HistoricoOcorrencia.FieldByName("OBSERVACAO_MOSTRAR").AsString().empty())
    return;
  TF_Titulo_Pagar_Ocorrencia f(this);
  f.mObservacao->setPlainText(
      QString::fromStdString(Q_HistoricoOcorrencia.FieldByName("OBSERVACAO").AsString()));
  f.ShowModal();
  // Once the viewer closes, a record being browsed goes into edit; one already being inserted or
  // edited is left as it is, so its pending values stay.
  if (Q_HistoricoOcorrencia.State() == data::DataSetState::Browse) Q_HistoricoOcorrencia.Edit();
}

// ---------------------------------------------------------------- attachment entry

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(db::Connection& conn, QWidget* owner)
    : TF_Global_Form(owner), conn_(conn) {
  setObjectName("F_Titulo_Pagar_Detalhe_Anexos");
  SetCaption("Título Pagar Detalhe Anexos");
  resize(520, 240);
  B_Grava = ToolBar1->AddButton("B_Grava", "&Grava", "Grava o anexo");
  edtArquivo = new ui::Edit("edtArquivo", Client());
  edtArquivo->SetReadOnly(true);
  B_Anexo = new ui::SpeedButton("B_Anexo", "...", Client());
  edtDescricao = new ui::Memo("edtDescricao", Client());
  ui::Lay(Client(),
          ui::Column({ui::Fields({{"lblArquivo", "Arquivo", {ui::Grow(edtArquivo), B_Anexo}},
                                  {"lblDescricao", "Descrição", {ui::Grow(edtDescricao)}}})}));
  B_Anexo->OnClick = [this] { B_AnexoClick(); };
  // The file name cannot be typed, but the editor still takes the focus, so F3 works from it.
  edtArquivo->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) B_Anexo->Click();
  };
  B_Grava->OnClick = [this] { B_GravaClick(); };
}

// Cancelling the dialog leaves the earlier choice in place. The full path is kept in
// arquivoAnexado for saving, while the editor shows the bare file name.
void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick() {
  ui::FileRequest pedido;
  pedido.filter = "*.*";
  if (const auto arquivo = ui::Dialogs().ChooseFile(pedido)) {
    arquivoAnexado = *arquivo;
    edtArquivo->SetText(std::filesystem::path(*arquivo).filename().string());
    edtDescricao->setFocus();
  }
}

// Stores a new attachment or changes an existing one, by whether Anexo is 0. The file test looks
// at the editor's text, not at arquivoAnexado: on a change the caller has put the stored name
// there, so a new description can be saved without choosing the file again, and AlteraAnexo then
// gets an empty path.
void TF_Titulo_Pagar_Detalhe_Anexos::B_GravaClick() {
  if (edtArquivo->Text().empty()) {
    ui::MessageDlg("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
  // The description is cut to 250 bytes before it is tested, so the blank test applies to exactly
  // what would be stored.
  const std::string descricao = edtDescricao->Text().substr(0, 250);
  if (RetiraEspacos(descricao).empty()) {
    ui::MessageDlg(
        "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor "
        "verifique.",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
  // The key of the new attachment is kept, so this form would from then on change that row rather
  // than add another.
  if (Anexo == 0)
    Anexo = pagar::GravaAnexo(conn_, Titulo, descricao, arquivoAnexado, Origem);
  else
    pagar::AlteraAnexo(conn_, Anexo, descricao, arquivoAnexado, Origem);
  arquivoAnexado.clear();
  Gravou = true;
  Close();
}

// The title is saved first so that the occurrence is entered against a stored title. Afterwards
// the title is read again, then its lists, so that the form shows what the entry left in the
// database.
void TF_Titulo_Pagar_Detalhe::b_add_ocorrenciaClick() {
  GravaSePreciso();
  F_Titulo_Pagar_Detalhe_Ocorrencia->NovoRegistro(Q_HistoricoOcorrencia);
  RecarregaTitulo();
  AbreSubTabelas();
}

// The refusals come in order: the employee's general right to delete occurrences, the right to
// this occurrence, and its link to logistics. Each one ends in Abort, so the deletion is reached
// only when all three pass.
void TF_Titulo_Pagar_Detalhe::b_del_ocorrenciaClick() {
  if (Q_HistoricoOcorrencia.IsEmpty()) return;
  // The right is that of the employee whose USERNAME is the connected database user; null and 0
  // both refuse.
  const Variant permite = conn_.SelectValue(
      "SELECT PERMITE_EXCLUIR_OCORRENCIA FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER)");
  if (permite.IsNullOrEmpty() || permite.AsInteger() == 0) {
    ui::MessageDlg("Usuário não possui permissão para excluir a Ocorrência !",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  }
  if (!pagar::PermissaoOcorrencia(
          conn_, Q_HistoricoOcorrencia.FieldByName("ID_OCORRENCIA_PAGAR").Value())) {
    ui::MessageDlg("Operação não permitida! Usuário: \"" + UsuarioBanco(conn_) +
                       "\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
  // Pending changes are saved as soon as both permissions pass, so they are stored even when the
  // logistics test below refuses the deletion.
  GravaSePreciso();
  // A key above 0 means that the occurrence was created by logistics and has to be deleted there;
  // it is shown in the message without decimals.
  const double logistica = Num(Q_HistoricoOcorrencia.FieldByName("ID_OCORRENCIA_LOGISTICA"));
  if (logistica > 0) {
    ui::MessageDlg("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (" +
                       FormatFloat("0", logistica) +
                       "). Por favor, efetue a exclusão pela tela de Ocorrência de Logística.",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  }
  F_Titulo_Pagar_Detalhe_Ocorrencia->ExcluiRegistro(Q_HistoricoOcorrencia);
  RecarregaTitulo();
  AbreSubTabelas();
}

// Saved first, because the attachment is stored under the title's key, which Chave() supplies.
void TF_Titulo_Pagar_Detalhe::B_AdicionaAnexosClick() {
  GravaSePreciso();
  TF_Titulo_Pagar_Detalhe_Anexos f(conn_, this);
  f.Titulo = Chave();
  f.ShowModal();
  AbreSubTabelas();
}

// A nonzero Anexo makes B_GravaClick change the row instead of adding one. The stored file name is
// filled in so that its test for a file passes with no new choice.
void TF_Titulo_Pagar_Detalhe::B_ModificaAnexosClick() {
  if (Q_TituloPagarAnexos.IsEmpty()) return;
  TF_Titulo_Pagar_Detalhe_Anexos f(conn_, this);
  f.Titulo = Chave();
  f.Anexo = Num(Q_TituloPagarAnexos.FieldByName("ID_TITULO_PAGAR_ANEXOS"));
  f.edtArquivo->SetText(Q_TituloPagarAnexos.FieldByName("NOME_ARQUIVO").AsString());
  f.edtDescricao->SetText(Q_TituloPagarAnexos.FieldByName("DESCRICAO").AsString());
  f.ShowModal();
  AbreSubTabelas();
}

// The row is deleted directly by its key, not through the query, so the list has to be reopened
// for it to disappear.
void TF_Titulo_Pagar_Detalhe::B_ExcluiAnexosClick() {
  if (Q_TituloPagarAnexos.IsEmpty()) return;
  if (ui::MessageDlg(IDS_0, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  conn_.ExecSQL("DELETE FROM KAPRO_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :ID",
                {Q_TituloPagarAnexos.FieldByName("ID_TITULO_PAGAR_ANEXOS").Value()});
  AbreSubTabelas();
}

// A row without a file name has nothing to open.
void TF_Titulo_Pagar_Detalhe::AbreAnexoCorrente() {
  if (Q_TituloPagarAnexos.IsEmpty() || Q_TituloPagarAnexos.FieldByName("NOME_ARQUIVO").IsNull())
    return;
  pagar::AbreAnexo(conn_, Num(Q_TituloPagarAnexos.FieldByName("ID_TITULO_PAGAR_ANEXOS")));
}

}  // namespace kapro
