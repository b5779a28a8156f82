#include "receivables/titles/U_Titulo_Receber_Novo_Observacao_Instrucao.h"

#include <QString>

#include "platform/ui/layout.h"

namespace kapro {

TF_Titulo_Receber_Novo_Observacao_Instrucao::TF_Titulo_Receber_Novo_Observacao_Instrucao(
    data::DataSource& instrucao, QWidget* owner)
    : TFilter(owner), instrucao_(instrucao) {
  setObjectName("F_Titulo_Receber_Novo_Observacao_Instrucao");
  SetCaption("Observação Instrução");
  resize(520, 300);
  B_OK->setText("&Sair");
  B_Cancela->hide();
  DBMemo1 = new ui::DBMemo("DBMemo1", Client());
  DBMemo1->SetDataSource(&instrucao_);
  DBMemo1->SetDataField("OBSERVACAO");
  DBMemo1->SetReadOnly(true);
  ui::Lay(Client(), ui::Column({ui::Grow(DBMemo1)}));
  OnShow = [this] { FormShow(); };
}

TF_Titulo_Receber_Novo_Observacao_Instrucao::~TF_Titulo_Receber_Novo_Observacao_Instrucao() {
  DestroyControls();
}

void TF_Titulo_Receber_Novo_Observacao_Instrucao::FormShow() {
  const bool longa = QString::fromStdString(DBMemo1->Text()).size() >= 501;
  DBMemo1->setVerticalScrollBarPolicy(longa ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  DBMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void MostraObservacaoInstrucao(data::DataSource& instrucao, QWidget* owner) {
  TF_Titulo_Receber_Novo_Observacao_Instrucao dialogo(instrucao, owner);
  dialogo.ShowModal();
}

}  // namespace kapro
