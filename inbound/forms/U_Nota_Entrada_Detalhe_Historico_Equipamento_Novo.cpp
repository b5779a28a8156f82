/*
 * Edits the asset code and the note of one history record, directly in the caller's dataset. The
 * code comes by typing, by the search button or by F3, and all three end in DBEdit4Exit, where
 * SaidaBem judges it against the invoice. nota_ is called at each use and its result is not kept,
 * so the next search or exit follows a change of invoice.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"

#include "framework/forms/C_PesquisaGlobal.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/historico_bem.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::
    TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(db::Connection& conn,
                                                       data::DataSource& historico,
                                                       std::function<double()> nota, QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), historico_(historico), nota_(std::move(nota)) {
  setObjectName("F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo");
  SetCaption("Detalhes Histórico do Equipamento");
  resize(560, 260);
  DBEdit4 = new ui::DBEdit("DBEdit4", Client());
  DBEdit4->SetDataSource(&historico);
  DBEdit4->SetDataField("CODIGO_BEM");
  b_equipamento = new ui::SpeedButton("b_equipamento", "...", Client());
  b_equipamento->setToolTip("Pesquisa os bens lançados na nota");
  DBText5 = new ui::DBText("DBText5", Client());
  DBText5->SetDataSource(&historico);
  DBText5->SetDataField("DESCRICAO");
  DBMemo1 = new ui::DBMemo("DBMemo1", Client());
  DBMemo1->SetDataSource(&historico);
  DBMemo1->SetDataField("OBSERVACOES");
  // The Tab key is typed into the note.
  DBMemo1->setTabChangesFocus(false);
  ui::Lay(Client(),
          ui::Column({ui::Fields(
              {{"lblBem", "Bem", {ui::Chars(DBEdit4, 10), b_equipamento, ui::Grow(DBText5)}},
               {"lblObservacoes", "Observações", {ui::Grow(DBMemo1)}}})}));
  FirstTabField = DBEdit4;
  b_equipamento->OnClick = [this] { RunAction([this] { b_equipamentoClick(); }); };
  DBEdit4->OnExit = [this] { RunAction([this] { DBEdit4Exit(); }); };
  DBEdit4->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_F3) return;
    // Clears the key so that F3 has no further effect in the field.
    key = 0;
    b_equipamento->Click();
  };
}

void TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::b_equipamentoClick() {
  DBEdit4->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(entrada::kSqlPesquisaBem);
  pesquisa.Query.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(nota_());
  pesquisa.ResultField = 1;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty()) return;
  historico_.GetDataSet()->FieldByName("CODIGO_BEM").SetValue(v);
  // Setting the field from code does not leave the control, so the exit is called to judge the
  // choice just as if it had been typed.
  DBEdit4Exit();
}

void TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::DBEdit4Exit() {
  data::DataSet& h = *historico_.GetDataSet();
  // SaidaBem receives the record itself, so it is called only while the record accepts writes.
  if (h.State() != data::DataSetState::Insert && h.State() != data::DataSetState::Edit) return;
  try {
    entrada::SaidaBem(conn_, nota_(), h);
  } catch (const entrada::ERecusaNota& e) {
    // Only a refusal by the invoice's rules becomes a message here; other errors pass on to
    // RunAction. Abort comes last because it throws.
    ui::MessageDlg(e.what(), ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    DBEdit4->setFocus();
    Abort();
  }
}

}  // namespace kapro
