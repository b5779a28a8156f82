/*
 * Shows the errors stored for one remittance in a read-only modal grid, one wrapped message per
 * row; the constructor prepares the query and MostraErros runs it for the given remittance.
 */
#include "collection/remittance/U_RelacaoFalhas.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace kapro {

TF_RelacaoFalhas::TF_RelacaoFalhas(db::Connection& conn, QWidget* owner)
    : TCF_Single_Form7(owner), SDS_RelacaoFalhas(&conn) {
  setObjectName("F_RelacaoFalhas");
  SetCaption("Relação de Falhas - Remessa");
  resize(640, 320);
  Popup = nullptr;
  cxGrid_RelacaoFalhas = new ui::DBGrid("cxGrid_RelacaoFalhas", Client());
  cxGrid_RelacaoFalhas->SetReadOnly(true);
  cxGrid_RelacaoFalhas->SetDataSource(&DS_RelacaoFalhas);
  cxGrid_RelacaoFalhas->SetColumns({ui::GridColumn::Of("colMensagem", "ERRO", "Mensagem")});
  cxGrid_RelacaoFalhas->setWordWrap(true);
  cxGrid_RelacaoFalhas->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  cxGrid_RelacaoFalhas->horizontalHeader()->setStretchLastSection(true);
  cxGrid_RelacaoFalhas->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  QVBoxLayout* layout = new QVBoxLayout(Client());
  layout->addWidget(cxGrid_RelacaoFalhas);
  SDS_RelacaoFalhas.SQL.SetText(
      "SELECT ERP.ERRO FROM KAPRO_FIN.ERROS_REMESSA_PLUGBOLETO ERP "
      "WHERE ERP.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA");
  OnClose = [this](ui::CloseAction&) { SDS_RelacaoFalhas.Close(); };
}

// Called in this body because the query and data source, being members, are gone before the base
// class is destroyed.
TF_RelacaoFalhas::~TF_RelacaoFalhas() {
  DestroyControls();
}

// The query is closed first so that a repeated call reads the new remittance's rows; it stays open
// while the form is shown, and OnClose ends it.
void TF_RelacaoFalhas::MostraErros(int ASQRemessa) {
  SDS_RelacaoFalhas.Close();
  SDS_RelacaoFalhas.ParamByName("SEQUENCIAL_REMESSA").SetAsFloat(ASQRemessa);
  SDS_RelacaoFalhas.Open();
  ShowModal();
}

}  // namespace kapro
