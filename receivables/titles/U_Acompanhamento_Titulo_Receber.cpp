#include "receivables/titles/U_Acompanhamento_Titulo_Receber.h"

#include "platform/ui/layout.h"

namespace kapro {

TF_Acompanhamento_Titulo_Receber::TF_Acompanhamento_Titulo_Receber(data::DataSource& comentario,
                                                                   QWidget* owner)
    : TF_DetailGrid5(owner), comentario_(comentario) {
  setObjectName("F_Acompanhamento_Titulo_Receber");
  SetCaption("Acompanhamento de Cobrança");
  resize(560, 360);
  DBRichEdit1 = new ui::DBMemo("DBRichEdit1", Client());
  DBRichEdit1->SetDataSource(&comentario_);
  DBRichEdit1->SetDataField("COMENTARIO");
  cbProxAcompanhamento =
      new ui::CheckBox("cbProxAcompanhamento", "Próximo Acompanhamento em", Client());
  DBEDATA_PROX_OCORRENCIA = new ui::DBEdit("DBEDATA_PROX_OCORRENCIA", Client(), ui::cls::TDBEdit);
  DBEDATA_PROX_OCORRENCIA->SetDataSource(&comentario_);
  DBEDATA_PROX_OCORRENCIA->SetDataField("DATA_PROX_OCORRENCIA");
  ui::Lay(Client(), ui::Column({ui::Caption("lblComentarios", "Comentários"), ui::Grow(DBRichEdit1),
                                ui::Row({cbProxAcompanhamento,
                                         ui::Chars(DBEDATA_PROX_OCORRENCIA, 10), ui::Stretch()})}));
  QObject::connect(cbProxAcompanhamento, &QCheckBox::clicked, this,
                   [this] { cbProxAcompanhamentoClick(); });
  FirstTabField = DBRichEdit1;
}

TF_Acompanhamento_Titulo_Receber::~TF_Acompanhamento_Titulo_Receber() {
  DestroyControls();
}

void TF_Acompanhamento_Titulo_Receber::FormShow() {
  TF_DetailGrid5::FormShow();
  data::DataSet* q = comentario_.GetDataSet();
  const bool proxima =
      q != nullptr && q->Active() && !q->FieldByName("DATA_PROX_OCORRENCIA").IsNull();
  cbProxAcompanhamento->setChecked(proxima);
  cbProxAcompanhamentoClick();
}

void TF_Acompanhamento_Titulo_Receber::cbProxAcompanhamentoClick() {
  const bool ligado = cbProxAcompanhamento->isChecked();
  DBEDATA_PROX_OCORRENCIA->setEnabled(ligado);
  // clWindow when it takes a date, clBtnFace otherwise.
  DBEDATA_PROX_OCORRENCIA->setStyleSheet(ligado ? "" : "background-color: #f0f0f0;");
}

}  // namespace kapro
