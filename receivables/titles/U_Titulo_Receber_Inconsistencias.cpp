/*
 * Lists the stored boleto problems of one title, read-only and in the order of their keys. The
 * query is opened once, in the constructor, so the rows are those of that moment.
 */
#include "receivables/titles/U_Titulo_Receber_Inconsistencias.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace kapro {

TF_Titulo_Receber_Inconsistencias::TF_Titulo_Receber_Inconsistencias(db::Connection& conn,
                                                                     double sequencialTitulo,
                                                                     QWidget* owner)
    : TCF_DetailGrid7(owner), Q_Inconsistencias(&conn) {
  setObjectName("F_Titulo_Receber_Inconsistencias");
  SetCaption("Detalhes Inconsistência");
  resize(640, 320);
  // Rows are only shown here, so the base form's buttons for a new record and for saving are
  // hidden.
  B_Novo->hide();
  B_Grava->hide();
  cxGrid1 = new ui::DBGrid("cxGrid1", Client());
  cxGrid1->SetReadOnly(true);
  cxGrid1->SetDataSource(&DS_Inconsistencias);
  cxGrid1->SetColumns({ui::GridColumn::Of("colMensagem", "MENSAGEM", "Inconsistência")});
  // Wrapping works together with the stretched last column and the rows sized to their contents,
  // so a long message shows whole.
  cxGrid1->setWordWrap(true);
  cxGrid1->horizontalHeader()->setStretchLastSection(true);
  cxGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  QVBoxLayout* layout = new QVBoxLayout(Client());
  layout->addWidget(cxGrid1);
  Q_Inconsistencias.SQL.SetText(
      "SELECT ID_TITULO_RECEB_INCONSISTENCIA, SEQUENCIAL_TITULO_RECEBER, MENSAGEM "
      "FROM KAPRO_FIN.TITULO_RECEB_INCONSISTENCIA "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER "
      "ORDER BY ID_TITULO_RECEB_INCONSISTENCIA");
  Q_Inconsistencias.ParamByName("SEQUENCIAL_TITULO_RECEBER").SetAsFloat(sequencialTitulo);
  Q_Inconsistencias.Open();
}

TF_Titulo_Receber_Inconsistencias::~TF_Titulo_Receber_Inconsistencias() {
  DestroyControls();
}

}  // namespace kapro
