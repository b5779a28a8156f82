/*
 * Edits one shipping criterion in a data set that belongs to the item form, so nothing is copied
 * between the two forms. The option checked on the item form decides on show whether the date
 * range or the batch number is visible, and saving then validates just the visible panel before
 * the base form stores the record.
 */
#include "sales/itens/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"

#include "core/datetime.h"
#include "core/exceptions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/U_DigitacaoPedidoDetalheProduto.h"

namespace kapro {

namespace {

ui::DBEdit* Campo(data::DataSource* ds, const char* nome, const char* coluna, QWidget* pai) {
  return ui::Bound(new ui::DBEdit(nome, pai), ds, coluna);
}

// Shows the message, puts the focus on the field to correct and leaves through Abort. The checks
// in B_GravaClick have no else branches and count on this not returning.
void Informa(const char* texto, QWidget* foco) {
  ui::MessageDlg(texto, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  foco->setFocus();
  Abort();
}

}  // namespace

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::
    TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(TF_DigitacaoPedidoDetalheProduto& item)
    : TF_DetailGrid5(&item), item_(item) {
  setObjectName("F_DigitacaoPedidoDetalheProdutoCriterioExpedicao");
  SetCaption("Detalhes Critério Expedição");
  data::DataSource* ds = &item.DS_CriterioExpedicao;
  pnlData = new ui::Panel("pnlData", Client());
  edtDataInicial = Campo(ds, "edtDataInicial", "DATA_INICIAL", pnlData);
  edtDataFinal = Campo(ds, "edtDataFinal", "DATA_FINAL", pnlData);
  ui::Lay(pnlData, ui::Fields({{"lblDataInicial", "Data Inicial", {ui::Chars(edtDataInicial, 10)}},
                               {"lblDataFinal", "Data Final", {ui::Chars(edtDataFinal, 10)}}}));
  pnlNumeroLote = new ui::Panel("pnlNumeroLote", Client());
  edtNumeroLote = Campo(ds, "edtNumeroLote", "NUMERO_LOTE", pnlNumeroLote);
  ui::Lay(pnlNumeroLote,
          ui::Fields({{"lblNumeroLote", "Número Lote", {ui::Chars(edtNumeroLote, 20)}}}));
  edtQuantidade = Campo(ds, "edtQuantidade", "QUANTIDADE", Client());
  ui::Lay(Client(),
          ui::Column({pnlData, pnlNumeroLote,
                      ui::Fields({{"lblQuantidade", "Quantidade", {ui::Chars(edtQuantidade, 12)}}}),
                      ui::Stretch()}));
  resize(320, 200);
}

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::
    ~TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao() {
  // Called here while item_ and the control pointers still exist; by the time the base destructor
  // runs, the members of this class are gone.
  DestroyControls();
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::FormShow() {
  TF_DetailGrid5::FormShow();
  data::Query& q = item_.Q_CriterioExpedicao;
  // Just a new criterion starts with today in both dates; one opened for change keeps its stored
  // range.
  if (q.State() == data::DataSetState::Insert) {
    q.FieldByName("DATA_INICIAL").SetValue(Variant(Date()));
    q.FieldByName("DATA_FINAL").SetValue(Variant(Date()));
  }
  // Production and validity dates share one panel, and any other option shows the batch number
  // instead.
  const bool datas = item_.rbDataProducao->isChecked() || item_.rbDataValidade->isChecked();
  pnlData->setVisible(datas);
  pnlNumeroLote->setVisible(!datas);
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::B_GravaClick() {
  // Runs the pending exit handling before the fields are read, so the checks see what was typed
  // last.
  ExecutaOnExit();
  data::Query& q = item_.Q_CriterioExpedicao;
  // isHidden tells whether this panel itself was hidden in FormShow, whereas isVisible would also
  // depend on the windows around it.
  if (!pnlData->isHidden()) {
    const Variant inicial = q.FieldByName("DATA_INICIAL").Value();
    const Variant final = q.FieldByName("DATA_FINAL").Value();
    if (inicial.IsNullOrEmpty()) Informa("Data Inicial Deve Ser Preenchida.", edtDataInicial);
    if (final.IsNullOrEmpty()) Informa("Data Final Deve Ser Preenchida.", edtDataFinal);
    // Equal dates pass and give a one-day range; only a final date before the initial one is
    // refused. Both are known to be filled at this point.
    if (final.AsDateTime() < inicial.AsDateTime())
      Informa("Data Inicial Deve Ser Menor Que a Data Final", edtDataInicial);
  } else if (!pnlNumeroLote->isHidden()) {
    const Variant lote = q.FieldByName("NUMERO_LOTE").Value();
    if (lote.IsNullOrEmpty() || QString::fromStdString(lote.AsString()).trimmed().isEmpty())
      Informa("Número do Lote dev ser Preenchido.", edtNumeroLote);
  }
  TF_DetailGrid5::B_GravaClick();
}

}  // namespace kapro
