/*
 * Edits a follow-up comment and its optional next date in the row behind the caller's data source.
 * The tick box has no field of its own: FormShow sets it from the date, and the click handler then
 * makes the date box match. The source is bound by address, so it has to outlive the form.
 */
#include "receivables/titles/U_Acompanhamento_Titulo_Receber.h"

#include "platform/ui/layout.h"

namespace kapro {

TF_Acompanhamento_Titulo_Receber::TF_Acompanhamento_Titulo_Receber(data::DataSource& comentario,
                                                                   QWidget* owner)
    : TF_DetailGrid5(owner) {
  setObjectName("F_Acompanhamento_Titulo_Receber");
  SetCaption("Acompanhamento de Cobrança");
  auto* comentarios = new ui::GroupBox("gbComentarios", "Comentários", Client());
  DBMemoComentario = new ui::DBMemo("DBMemoComentario", comentarios, ui::cls::TDBMemo);
  ui::Lay(comentarios, ui::Column({ui::Grow(ui::Pixels(DBMemoComentario, 480, 160))}));
  DBMemoComentario->SetDataSource(&comentario);
  DBMemoComentario->SetDataField("COMENTARIO");
  cbProxAcompanhamento =
      new ui::CheckBox("cbProxAcompanhamento", "Próximo Acompanhamento em", Client());
  DBEDATA_PROX_OCORRENCIA =
      new ui::DBEdit("DBEDATA_PROX_OCORRENCIA", Client(), ui::cls::TcxDBDateEdit);
  DBEDATA_PROX_OCORRENCIA->SetDataSource(&comentario);
  DBEDATA_PROX_OCORRENCIA->SetDataField("DATA_PROX_OCORRENCIA");
  ui::Lay(Client(), ui::Column({ui::Grow(comentarios),
                                ui::Row({cbProxAcompanhamento,
                                         ui::Chars(DBEDATA_PROX_OCORRENCIA, 10), ui::Stretch()})}));
  // Qt sends clicked for the user's clicks but not for setChecked, so FormShow has to call the
  // handler itself.
  QObject::connect(cbProxAcompanhamento, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { cbProxAcompanhamentoClick(); }); });
  FirstTabField = DBMemoComentario;
  OnShow = [this] { FormShow(); };
}

TF_Acompanhamento_Titulo_Receber::~TF_Acompanhamento_Titulo_Receber() {
  DestroyControls();
}

void TF_Acompanhamento_Titulo_Receber::FormShow() {
  TF_DetailGrid5::FormShow();
  // A null date leaves the box unticked. The pointer is tested first, so a form without a
  // MainTable also opens unticked.
  cbProxAcompanhamento->setChecked(MainTable != nullptr &&
                                   !MainTable->FieldByName("DATA_PROX_OCORRENCIA").IsNull());
  cbProxAcompanhamentoClick();
}

void TF_Acompanhamento_Titulo_Receber::cbProxAcompanhamentoClick() {
  const bool ligado = cbProxAcompanhamento->isChecked();
  DBEDATA_PROX_OCORRENCIA->setEnabled(ligado);
  DBEDATA_PROX_OCORRENCIA->setStyleSheet(ligado ? "" : "background-color: #f0f0f0;");
}

}  // namespace kapro
