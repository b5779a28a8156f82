/*
 * Edits one ICMS or IPI row of a dataset shared with the caller and decides which of its controls
 * are open. HabilitaDesabilita makes that decision from the row's state, its origin and the
 * freight flag of the invoice header; it runs on showing and again after each click on the tax.
 * Choosing the kind on a new row fills in the remark through the Observacao callback, which the
 * owner may leave unset.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Tributacao_Novo.h"

#include <QApplication>
#include <QPalette>
#include <QRadioButton>

#include "platform/ui/layout.h"

namespace kapro {
namespace {

// Null counts as 0, which lets FormShow treat a row without a tax type like one with an unknown
// type.
double Num(const data::DataSet& q, const char* campo) {
  const data::Field& f = q.FieldByName(campo);
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// An edit open for typing (window colour) or locked (menu colour).
void Abre(QWidget* w, bool aberto) {
  w->setEnabled(aberto);
  ui::SetColor(w, aberto ? QApplication::palette().color(QPalette::Base) : ui::MenuColor());
}

// The field's own click, then the form's.
void AoClicar(ui::DBRadioGroup* g, std::function<void()> depois) {
  // The old handler is copied into the capture before the assignment replaces it, so the new one
  // doesn't call itself. The group must already have a handler when this runs. The order matters
  // because the second function works on the row after the choice has been stored.
  g->OnClick = [grava = g->OnClick, depois = std::move(depois)] {
    grava();
    depois();
  };
}

}  // namespace

TF_Nota_Entrada_Detalhe_Tributacao_Novo::TF_Nota_Entrada_Detalhe_Tributacao_Novo(
    data::DataSource& linhas, data::DataSet& nota, QWidget* owner)
    : TF_DetailGrid2(owner), linhas_(linhas), nota_(nota) {
  setObjectName("F_Nota_Entrada_Detalhe_Tributacao_Novo");
  SetCaption("Nota Entrada Tributação Detalhe ");
  resize(560, 360);
  PnlTributacao = new ui::Panel("PnlTributacao", Client());
  auto edit = [&](const char* nome, const char* campo) {
    auto* e = new ui::DBEdit(nome, PnlTributacao);
    e->SetDataSource(&linhas);
    e->SetDataField(campo);
    return e;
  };
  auto grupo = [&](const char* nome, const char* caption, const char* campo,
                   const std::vector<std::string>& itens) {
    auto* g = new ui::DBRadioGroup(nome, caption, PnlTributacao);
    g->SetItems(itens);
    // The stored values are the 1-based positions of the captions: ICMS is 1 and IPI 2, Isentas is
    // 2 and Outras 3. Reordering the captions would change the meaning of stored rows.
    for (size_t i = 1; i <= itens.size(); ++i) g->Values.push_back(std::to_string(i));
    g->SetDataSource(&linhas);
    g->SetDataField(campo);
    return g;
  };
  DBEditBase = edit("DBEditBase", "BASE_CALCULO");
  rtipoimposto = grupo("rtipoimposto", "Tipo Imposto", "CODIGO_TIPO_IMPOSTO", {"ICMS", "IPI"});
  cx = grupo("cx", "Tipo", "CODIGO_TIPO_TRIBUTACAO",
             {"Tributado", "Isentas", "Outras", "Diferença", "Substituição Tributária"});
  DBEditAliquota = edit("DBEditAliquota", "ALIQUOTA");
  DBEditValor = edit("DBEditValor", "IMPOSTO_CREDITADO");
  DBEditAliquotaCorresp = edit("DBEditAliquotaCorresp", "ALIQUOTA_ICMS_CORRESP");
  DBMemoObservacoes = new ui::DBMemo("DBMemoObservacoes", PnlTributacao);
  DBMemoObservacoes->SetDataSource(&linhas);
  DBMemoObservacoes->SetDataField("OBSERVACOES");
  ui::Lay(
      PnlTributacao,
      ui::Column({ui::Fields({{"lblBase", "Base Cálculo", {ui::Chars(DBEditBase, 14)}}}),
                  ui::Row({rtipoimposto, ui::Grow(cx)}),
                  ui::Fields({{"lblAliquota", "Alíquota", {ui::Chars(DBEditAliquota, 10)}},
                              {"lblValor", "Valor Imposto", {ui::Chars(DBEditValor, 14)}},
                              {"lblAliquotaCorresp",
                               "Alíquota Correspondente",
                               {ui::Chars(DBEditAliquotaCorresp, 10)}},
                              {"lblObservacoes", "Observações", {ui::Grow(DBMemoObservacoes)}}}),
                  ui::Stretch()}));
  ui::Lay(Client(), ui::Column({ui::Grow(PnlTributacao)}));
  FirstTabField = DBEditBase;
  AoClicar(rtipoimposto, [this] { rtipoimpostoClick(); });
  // Bound to the click on the group, so the remark follows each choice at once and not the loss of
  // focus.
  AoClicar(cx, [this] { cxExit(); });
}

data::DataSet& TF_Nota_Entrada_Detalhe_Tributacao_Novo::Linha() {
  return *linhas_.GetDataSet();
}

void TF_Nota_Entrada_Detalhe_Tributacao_Novo::FormShow() {
  TF_DetailGrid2::FormShow();
  data::DataSet& l = Linha();
  const double tipo = Num(l, "CODIGO_TIPO_IMPOSTO");
  // Gives a row without a valid tax the values 1 and 1, ICMS and Tributado. On a new row of a
  // non-freight invoice, HabilitaDesabilita then changes the kind to 2, Isentas.
  if (tipo != 1 && tipo != 2) {
    l.FieldByName("CODIGO_TIPO_IMPOSTO").SetAsFloat(1);
    l.FieldByName("CODIGO_TIPO_TRIBUTACAO").SetAsFloat(1);
  }
  HabilitaDesabilita();
  DBEditBase->setFocus();
}

void TF_Nota_Entrada_Detalhe_Tributacao_Novo::HabilitaDesabilita() {
  data::DataSet& l = Linha();
  const bool inserindo = l.State() == data::DataSetState::Insert;
  // A freight invoice locks the row in any state. Otherwise a new row is open, and an existing one
  // only while in edit and with origin M.
  const bool aberto =
      Num(nota_, "EH_FRETE") == 0 && (inserindo || (l.State() == data::DataSetState::Edit &&
                                                    l.FieldByName("ORIGEM").AsString() == "M"));
  // Applies on every call for a new row, so changing the tax puts the kind back to Isentas even if
  // Outras had been chosen.
  if (aberto && inserindo) l.FieldByName("CODIGO_TIPO_TRIBUTACAO").SetAsFloat(2);
  Abre(DBEditBase, aberto);
  rtipoimposto->setEnabled(aberto);
  cx->setEnabled(aberto);
  cx->SetReadOnly(!aberto);
  // Of the kinds only "Isentas" and "Outras" may be chosen.
  const QList<QRadioButton*> tipos = cx->findChildren<QRadioButton*>();
  // Positions count from 0 here, so 1 and 2 are Isentas and Outras, stored as 2 and 3. While the
  // group itself is disabled, Qt keeps these buttons disabled as well, so a locked row stays
  // locked.
  for (qsizetype i = 0; i < tipos.size(); ++i) tipos[i]->setEnabled(i == 1 || i == 2);
  Abre(DBEditAliquota, false);
  Abre(DBEditValor, false);
  Abre(DBEditAliquotaCorresp, aberto);
}

void TF_Nota_Entrada_Detalhe_Tributacao_Novo::rtipoimpostoClick() {
  HabilitaDesabilita();
}

void TF_Nota_Entrada_Detalhe_Tributacao_Novo::cxExit() {
  data::DataSet& l = Linha();
  // Existing rows keep their remark. On a new row each choice overwrites the text, including one
  // typed by the user; without a callback the field is left alone.
  if (l.State() == data::DataSetState::Insert && Observacao)
    l.FieldByName("OBSERVACOES").SetAsString(Observacao());
}

void TF_Nota_Entrada_Detalhe_Tributacao_Novo::B_NovoClick() {
  TF_DetailGrid2::B_NovoClick();
  // Done after the base handler, so that a lock HabilitaDesabilita put on the tax group for an
  // earlier row doesn't remain.
  rtipoimposto->setEnabled(true);
}

}  // namespace kapro
