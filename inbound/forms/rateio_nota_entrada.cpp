// "Tabela" of the financial distribution: the lines of a sharing table for what the invoice
// has left to distribute.
#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

// The controls live in members because the handlers below read them, and they are parented to the
// panel, which is parented to grupo, so Qt frees them. The caller gets the panel back to place it
// in its own layout.
ui::Panel* TF_Nota_Entrada_Detalhe_Novo::MontaTabelaRateio(QWidget* grupo) {
  pnDistribuicaoFinanceiraTopo = new ui::Panel("pnDistribuicaoFinanceiraTopo", grupo);
  Edit2 = new ui::Edit("Edit2", pnDistribuicaoFinanceiraTopo);
  SpeedButton2 = new ui::SpeedButton("SpeedButton2", "...", pnDistribuicaoFinanceiraTopo);
  SpeedButton3 = new ui::SpeedButton("SpeedButton3", "Incluir", pnDistribuicaoFinanceiraTopo);
  Label39 = new ui::Label("Label39", "", pnDistribuicaoFinanceiraTopo);
  ui::Lay(pnDistribuicaoFinanceiraTopo,
          ui::Row({new ui::Label("lblTabela", "Tabela", pnDistribuicaoFinanceiraTopo),
                   ui::Chars(Edit2, 8), SpeedButton2, ui::Grow(Label39), SpeedButton3}));
  SpeedButton2->OnClick = [this] { RunAction([this] { SpeedButton2Click(); }); };
  SpeedButton3->OnClick = [this] { RunAction([this] { SpeedButton3Click(); }); };
  Edit2->OnExit = [this] { RunAction([this] { Edit2Exit(); }); };
  Edit2->OnKeyDown = [this](int& key, int) {
    // F3 opens the same search as the button. With the button disabled the key is left as it was,
    // so other handling can still see it; otherwise it is zeroed first to mark it as consumed.
    if (key != Qt::Key_F3 || !SpeedButton2->isEnabled()) return;
    key = 0;
    SpeedButton2->Click();
  };
  return pnDistribuicaoFinanceiraTopo;
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton2Click() {
  const Variant tabela = Pesquisa5(
      "SELECT ID_TABELA_RATEIO \"Tabela\", DESCRICAO \"Descrição\" FROM KAPRO_GER.TABELA_RATEIO "
      "ORDER BY ID_TABELA_RATEIO",
      1, 2);
  if (tabela.IsNullOrEmpty()) return;
  Edit2->SetText(FormatFloat("0", tabela.AsFloat()));
  // Setting the text from code is not leaving the field, so the exit handler is called by hand to
  // bring the description into Label39.
  Edit2Exit();
}

// The table typed in Edit2; Null when empty or not a number.
Variant TF_Nota_Entrada_Detalhe_Novo::TabelaRateio() const {
  double tabela = 0;
  return TryStrToFloat(Edit2->Text(), tabela) ? Variant(tabela) : Variant();
}

// An empty or non-numeric code skips the lookup, and a lookup without a description blanks the
// label, so Label39 does not keep the name of an earlier table.
void TF_Nota_Entrada_Detalhe_Novo::Edit2Exit() {
  const Variant descricao = TabelaRateio().IsNull()
                                ? Variant()
                                : BuscaValorCampo(conn_, "KAPRO_GER.TABELA_RATEIO", "DESCRICAO",
                                                  "ID_TABELA_RATEIO", "", TabelaRateio());
  Label39->setText(QString::fromStdString(descricao.IsNullOrEmpty() ? "" : descricao.AsString()));
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton3Click() {
  RecusaAntesDoSistemaCusto();
  GravaEAltera();
  // Without a table the test stops at the first operand and no question is asked. The question
  // quotes Label39, which Edit2Exit must already have filled.
  if (TabelaRateio().IsNull() ||
      ui::MessageDlg("Deseja incluir a Distribuição Financeira com base na Tabela " +
                         Label39->text().toStdString() + "?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  {
    // The block ends the transaction before AbreDetalhes runs. If ExecSQL throws, neither Commit
    // nor AbreDetalhes is reached.
    db::Transaction t(conn_);
    conn_.ExecSQL(
        "BEGIN KAPRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_NOTA_ENTRADA_CUSTO(:P_ID_TABELA_RATEIO, "
        ":P_SEQUENCIAL_NOTA_ENTRADA); END;",
        {TabelaRateio(), Variant(Nota())});
    t.Commit();
  }
  AbreDetalhes();
}

}  // namespace kapro
