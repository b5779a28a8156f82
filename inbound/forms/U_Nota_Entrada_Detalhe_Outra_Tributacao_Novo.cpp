/*
 * Edits one tax row of a dataset shared with the caller, through controls bound to its fields.
 * Leaving the type field looks the type up and sets its name, a fixed rate and the retention
 * panel; leaving the base or rate field recomputes the tax value. A flag on the row,
 * LIBERADO_IMPOSTO_CREDITADO, marks a value typed by hand, which the recomputation respects until
 * the base or rate changes. FormShow runs the same handlers once to bring the controls in line
 * with the row, so the order of its steps matters.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"

#include <QApplication>
#include <QPalette>

#include "core/exceptions.h"
#include "inbound/outros_impostos_nota_entrada.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

// A null field reads as 0, so callers can't tell an empty base, rate or flag from a zero one.
double Num(const data::DataSet& q, const char* campo) {
  const data::Field& f = q.FieldByName(campo);
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// Handlers also run on rows that are only being shown, as when FormShow calls DBEdit4Exit, so
// field writes are guarded by this test.
bool EmEdicao(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

// An edit open for typing (window colour) or locked (menu colour).
void Abre(QWidget* w, bool aberto) {
  w->setEnabled(aberto);
  ui::SetColor(w, aberto ? QApplication::palette().color(QPalette::Base) : ui::MenuColor());
}

}  // namespace

TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(
    db::Connection& conn, data::DataSource& linhas, data::DataSet& nota, QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), linhas_(linhas), nota_(nota) {
  setObjectName("F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo");
  SetCaption("Detalhes Imposto");
  resize(560, 250);
  auto edit = [&](const char* nome, const char* campo) {
    auto* e = new ui::DBEdit(nome, Client());
    e->SetDataSource(&linhas);
    e->SetDataField(campo);
    return e;
  };
  auto texto = [&](const char* nome, const char* campo, QWidget* pai) {
    auto* t = new ui::DBText(nome, pai);
    t->SetDataSource(&linhas);
    t->SetDataField(campo);
    return t;
  };
  DBEdit4 = edit("DBEdit4", "CODIGO_TIPO_IMPOSTO");
  DBTextNome = texto("DBTextNome", "NOME_IMPOSTO", Client());
  PanelCodigoRetencao = new ui::Panel("PanelCodigoRetencao", Client());
  // Built by hand because edit() parents its controls to Client(), and this one must sit inside
  // the panel to be hidden with it.
  DBEdit5 = new ui::DBEdit("DBEdit5", PanelCodigoRetencao);
  DBEdit5->SetDataSource(&linhas);
  DBEdit5->SetDataField("CODIGO_RETENCAO");
  DBTextRetencao = texto("DBTextRetencao", "DESCRICAO_CODIGO_RETENCAO", PanelCodigoRetencao);
  ui::Lay(PanelCodigoRetencao, ui::Fields({{"lblCodigoRetencao",
                                            "Código Retenção",
                                            {ui::Chars(DBEdit5, 8), ui::Grow(DBTextRetencao)}}}));
  DBEdit1 = edit("DBEdit1", "BASE_CALCULO");
  DBEdit2 = edit("DBEdit2", "ALIQUOTA");
  DBEdit3 = edit("DBEdit3", "IMPOSTO_CREDITADO");
  chkLiberadoImposto = new ui::DBCheckBox("chkLiberadoImposto", "", Client());
  chkLiberadoImposto->SetDataSource(&linhas);
  chkLiberadoImposto->SetDataField("LIBERADO_IMPOSTO_CREDITADO");
  chkLiberadoImposto->setToolTip("Alterar o valor do imposto");
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Fields({{"lblImposto", "Imposto", {ui::Chars(DBEdit4, 6), ui::Grow(DBTextNome)}}}),
           PanelCodigoRetencao,
           ui::Fields({{"lblBase", "Base Cálculo", {ui::Chars(DBEdit1, 14)}},
                       {"lblAliquota", "Alíquota %", {ui::Chars(DBEdit2, 10)}},
                       {"lblValor", "Valor", {ui::Chars(DBEdit3, 14), chkLiberadoImposto}}}),
           ui::Stretch()}));
  FirstTabField = DBEdit4;
  DBEdit4->OnExit = [this] { RunAction([this] { DBEdit4Exit(); }); };
  DBEdit5->OnExit = [this] { RunAction([this] { DBEdit5Exit(); }); };
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  DBEdit2->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  // Qt emits clicked for a user's click but not for setChecked, so loading a row doesn't run the
  // handler; FormShow calls it explicitly.
  QObject::connect(chkLiberadoImposto, &QAbstractButton::clicked, this,
                   [this] { RunAction([this] { chkLiberadoImpostoClick(); }); });
}

data::DataSet& TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::Linha() {
  return *linhas_.GetDataSet();
}

void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::FormShow() {
  TF_DetailGrid2::FormShow();
  data::DataSet& l = Linha();
  // Brings the name and the retention panel in line with a type already on the row. A refused type
  // aborts here, before the rest of FormShow.
  if (Num(l, "CODIGO_TIPO_IMPOSTO") > 0) DBEdit4Exit();
  const std::string s = nota_.FieldByName("SITUACAO").AsString();
  const bool fechada = s == "F" || s == "C";
  const bool inserindo = l.State() == data::DataSetState::Insert;
  for (QWidget* w : {static_cast<QWidget*>(B_Novo), static_cast<QWidget*>(B_Grava)})
    if (w != nullptr) w->setEnabled(!fechada);
  // Reopens DBEdit2 too, undoing a lock DBEdit4Exit may just have put on it.
  for (QWidget* w : {DBEdit1, DBEdit2, DBEdit3}) Abre(w, !fechada);
  chkLiberadoImposto->setEnabled(!fechada);
  Abre(DBEdit4, !fechada && inserindo);
  Abre(DBEdit5, !fechada && inserindo);
  // Locks the rate of an existing fixed-rate line again after the loop above.
  if (!fechada && !inserindo && l.FieldByName("TIPO_ALIQUOTA_IMP_RETENCAO").AsString() == "F")
    Abre(DBEdit2, false);
  (DBEdit4->isEnabled() ? static_cast<QWidget*>(DBEdit4) : DBEdit1)->setFocus();
  // Without these starting values, leaving an unchanged field for the first time would compare it
  // with 0, look like a change and clear the flag of a typed value.
  baseCalculo_Old = Num(l, "BASE_CALCULO");
  aliquota_Old = Num(l, "ALIQUOTA");
  baseCalculo_New = aliquota_New = 0;
  // Runs last because it can move the focus to DBEdit3. On a row in edit with the flag off it ends
  // in CalculaValor, so merely opening the dialog can rewrite IMPOSTO_CREDITADO.
  chkLiberadoImpostoClick();
}

void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit4Exit() {
  data::DataSet& l = Linha();
  const entrada::TipoOutroImposto t = entrada::LeTipoOutroImposto(
      conn_, l.FieldByName("CODIGO_TIPO_IMPOSTO").Value(),
      nota_.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value(), Num(nota_, "EH_FRETE") != 0);
  if (t.Existe) {
    // Written before the refusal test, so the name of a refused type is already on the row when
    // the message appears.
    if (EmEdicao(l)) l.FieldByName("NOME_IMPOSTO").SetAsString(t.Descricao);
    if (!t.Recusa.empty()) {
      ui::MessageDlg(t.Recusa, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      Abort();
    }
    const std::string s = nota_.FieldByName("SITUACAO").AsString();
    if (t.AliquotaFixa) {
      Abre(DBEdit2, false);
      if (EmEdicao(l)) l.FieldByName("ALIQUOTA").SetAsFloat(t.Aliquota);
    } else {
      // A type with a free rate opens the field again after a fixed one, unless the invoice's
      // status is F or C.
      Abre(DBEdit2, s != "F" && s != "C");
    }
  }
  PanelCodigoRetencao->setVisible(t.Existe && t.IncluirDirf);
  if (PanelCodigoRetencao->isVisible()) {
    DBEdit5->setFocus();
    return;
  }
  // Reached when the panel is hidden: a retention code left from an earlier type must not stay on
  // the row.
  if (EmEdicao(l)) l.FieldByName("CODIGO_RETENCAO").SetValue(Variant::Null());
  DBEdit1->setFocus();
}

void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit5Exit() {
  data::DataSet& l = Linha();
  const entrada::RetencaoOutroImposto r =
      entrada::BuscaRetencao(conn_, l.FieldByName("CODIGO_RETENCAO").Value(),
                             l.FieldByName("CODIGO_TIPO_IMPOSTO").Value());
  // A refusal leaves through Abort(), so neither the description nor the focus changes.
  if (!r.Recusa.empty()) {
    ui::MessageDlg(r.Recusa, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  if (EmEdicao(l)) l.FieldByName("DESCRICAO_CODIGO_RETENCAO").SetAsString(r.Descricao);
  DBEdit1->setFocus();
}

// Takes the old and new members of the field just left by reference, so one routine serves both
// base and rate. With base 1000 changed to 2000, rate 1.5 and the flag at 1, the flag drops to 0
// and the value becomes 1.5 / 100 * 2000 = 30.
void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::CalculaValor(double& antigo, double& novo,
                                                                 const char* campo) {
  data::DataSet& l = Linha();
  if (!EmEdicao(l)) return;
  novo = Num(l, campo);
  // Must come before the next test, which reads the flag again: a changed base or rate discards
  // the typed value.
  if (novo != antigo) l.FieldByName("LIBERADO_IMPOSTO_CREDITADO").SetAsFloat(0);
  // A zero or null rate leaves the value as it stands instead of writing 0.
  if (Num(l, "ALIQUOTA") != 0 && Num(l, "LIBERADO_IMPOSTO_CREDITADO") != 1)
    l.FieldByName("IMPOSTO_CREDITADO")
        .SetAsFloat(Num(l, "ALIQUOTA") / 100 * Num(l, "BASE_CALCULO"));
  // Makes the value just handled the new reference, so leaving the field again unchanged keeps a
  // flag set in the meantime.
  antigo = novo;
}

void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit1Exit() {
  CalculaValor(baseCalculo_Old, baseCalculo_New, "BASE_CALCULO");
}

void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::DBEdit2Exit() {
  CalculaValor(aliquota_Old, aliquota_New, "ALIQUOTA");
}

void TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::chkLiberadoImpostoClick() {
  data::DataSet& l = Linha();
  if (!EmEdicao(l)) return;
  // Read from the row, not from the checkbox, so the same code works when FormShow calls it
  // without a click.
  const bool liberado = Num(l, "LIBERADO_IMPOSTO_CREDITADO") == 1;
  DBEdit3->SetReadOnly(!liberado);
  ui::SetColor(DBEdit3, liberado ? QColor(0xFF, 0xFF, 0x80)
                                 : QApplication::palette().color(QPalette::Button));
  // Unchecking goes through the rate handler, which replaces a typed value with the computed one
  // when the rate isn't zero.
  if (liberado)
    DBEdit3->setFocus();
  else
    DBEdit2Exit();
}

}  // namespace kapro
