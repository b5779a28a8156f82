/*
 * Edits the observations shown by a source row and writes the memo's text to the documents chosen
 * in the manager. The caller sets the database, data source, situation, manager and kind before
 * showing the form; saving then picks the target table by kind. Invoices and CT-e go through one
 * shared loop over the manager's selection, and the manifest through a single update of the source
 * row.
 */
#include "edoc/U_eDocObservacao.h"

#include <QTextCursor>
#include <sstream>

#include "edoc/U_ControleTipoDocumento.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_eDocObservacao::TF_eDocObservacao(QWidget* owner) : TCF_Global_Form7(owner) {
  setObjectName("F_eDocObservacao");
  SetCaption("Observações");
  B_Grava = ToolBar1->AddButton("B_Grava", "&Grava", "Gravar e fechar a tela");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fecha a tela");
  B_Grava->OnClick = [this] {
    gravaObservacoes();
    Close();
  };
  B_Sair->OnClick = [this] { Close(); };
  DBMemo1 = new ui::DBMemo("DBMemo1", Client());
  DBMemo1->SetDataField("OBSERVACOES");
  ui::Lay(Client(), ui::Column({ui::Grow(DBMemo1)}));
  OnShow = [this] { FormShow(); };
  resize(560, 300);
}

TF_eDocObservacao::~TF_eDocObservacao() {
  DestroyControls();
}

// The source is kept as well as bound to the memo, because GravaLinha reads the manifest's key
// from its current row.
void TF_eDocObservacao::prc_set_dsObservacoes(data::DataSource& p_dataSource) {
  _dataSource = &p_dataSource;
  DBMemo1->SetDataSource(&p_dataSource);
}

void TF_eDocObservacao::FormShow() {
  // Evaluated at each showing, so the situation must be set before the form is shown.
  DBMemo1->SetReadOnly(_situacao == "C");
  DBMemo1->moveCursor(QTextCursor::End);
}

// The memo's lines, each followed by a line break.
std::string TF_eDocObservacao::Texto() const {
  // std::getline splits on the line feed, so "a\nb" becomes "a\r\nb\r\n" and an empty memo stays
  // an empty string.
  std::istringstream in(DBMemo1->Text());
  std::string texto;
  for (std::string linha; std::getline(in, linha);) texto += linha + "\r\n";
  return texto;
}

void TF_eDocObservacao::gravaObservacoes() {
  // Without a manager there is no selection to write to, and without a database no way to write
  // it, so saving quietly does nothing.
  if (!_telaEdoc || !_database) return;
  if (_tipoObservacao == "ne") gravarObservacaoEntrada(_telaEdoc->selecionarNFe());
  if (_tipoObservacao == "ns") gravarObservacaoSaida(_telaEdoc->selecionarNFe());
  if (_tipoObservacao == "mdf") gravarObservacaoMDFe();
  if (_tipoObservacao == "ct") gravarObservacaoCTe(_telaEdoc->selecionarCTe());
}

void TF_eDocObservacao::gravarObservacaoMDFe() {
  GravaLinha(
      "UPDATE KAPRO_FIS.MDFE SET INFORMACAO_COMPLEMENTAR = :OBSERVACOES WHERE ID_MDFE = "
      ":ID_MDFE",
      "ID_MDFE");
}

void TF_eDocObservacao::gravarObservacaoCTe(data::Query& Q_Notas) {
  Grava(Q_Notas, "UPDATE KAPRO_FIS.CTE SET OBSERVACAO = :OBSERVACOES WHERE ID_CTE = :ID_CTE",
        "ID_CTE", "CTe");
}

void TF_eDocObservacao::GravaLinha(const char* sql, const char* chave) {
  data::DataSet* linha = _dataSource ? _dataSource->GetDataSet() : nullptr;
  // An absent, closed or empty source has no key to update by, so nothing is written.
  if (!linha || !linha->Active() || linha->IsEmpty()) return;
  try {
    _database->ExecSQL(sql, {Variant(Texto()), linha->FieldByName(chave).Value()});
  } catch (const std::exception& e) {
    ui::MessageDlg(std::string("Problemas ao gravar Observações!\r") + e.what(),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

void TF_eDocObservacao::gravarObservacaoEntrada(data::Query& Q_Notas) {
  Grava(Q_Notas,
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET OBSERVACOES_ADICIONAIS = :OBSERVACOES "
        "WHERE ID_NOTA_FISCAL = :ID_NOTA_FISCAL",
        "ID_NOTA_FISCAL", "NFe");
}

void TF_eDocObservacao::gravarObservacaoSaida(data::Query& Q_Notas) {
  Grava(Q_Notas,
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = :OBSERVACOES "
        "WHERE ID_NOTA_FISCAL = :ID_NOTA_FISCAL",
        "ID_NOTA_FISCAL", "NFe");
}

void TF_eDocObservacao::Grava(data::Query& notas, const char* sql, const char* chave,
                              const std::string& documento) {
  // Reaches the last row before counting, so that RecordCount below is taken over the whole
  // selection and the question about several documents is not missed.
  notas.Last();
  notas.First();
  if (notas.RecordCount() > 1 &&
      ui::MessageBox("Atenção! Existe mais de uma " + documento +
                         " selecionada. Esta observação será aplicada em todas " + documento +
                         "´s selecionadas.\rCofirma a operação?",
                     "Atenção", ui::MsgIcon::Warning, ui::MsgBoxButtons::YesNo,
                     2) != ui::ModalResult::Yes)
    return;
  const std::string texto = Texto();
  try {
    // A transaction is started, and later committed, here just when none was open; inside a
    // caller's transaction the commit stays with the caller.
    const bool propria = !_database->InTransaction();
    if (propria) _database->StartTransaction();
    // The same text is bound for each row and the key alone changes. An empty selection runs no
    // update.
    for (notas.First(); !notas.Eof(); notas.Next())
      _database->ExecSQL(sql, {Variant(texto), notas.FieldByName(chave).Value()});
    if (propria) _database->Commit();
  } catch (const std::exception& e) {
    if (_database->InTransaction()) _database->Rollback();
    ui::MessageDlg(std::string("Problemas ao gravar Observações!\r") + e.what(),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

}  // namespace kapro
