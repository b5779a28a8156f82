/*
 * Shows the text of the instruction on which the caller's data source stands; nothing is copied or
 * saved here, and the OK button, relabelled as exit, is the one button left visible.
 */
#include "receivables/titles/U_Titulo_Receber_Novo_Observacao_Instrucao.h"

#include "platform/ui/layout.h"

namespace kapro {

TF_Titulo_Receber_Novo_Observacao_Instrucao::TF_Titulo_Receber_Novo_Observacao_Instrucao(
    data::DataSource& instrucao, QWidget* owner)
    : TFilter(owner) {
  setObjectName("F_Titulo_Receber_Novo_Observacao_Instrucao");
  SetCaption("Observação Instrução");
  B_OK->setText("&Sair");
  B_Cancela->hide();
  DBMemo1 = new ui::DBMemo("DBMemo1", Client());
  DBMemo1->SetDataSource(&instrucao);
  DBMemo1->SetDataField("OBSERVACAO");
  DBMemo1->SetReadOnly(true);
  // Up to 500 characters the text fits; a longer one scrolls.
  const bool longa = DBMemo1->toPlainText().size() > 500;
  // The length is taken after the source and field are bound, because it is the loaded text that
  // decides; exactly 500 characters still gets no bar.
  DBMemo1->setVerticalScrollBarPolicy(longa ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  DBMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ui::Lay(Client(), ui::Column({ui::Grow(ui::Pixels(DBMemo1, 480, 200))}));
}

TF_Titulo_Receber_Novo_Observacao_Instrucao::~TF_Titulo_Receber_Novo_Observacao_Instrucao() {
  DestroyControls();
}

}  // namespace kapro
