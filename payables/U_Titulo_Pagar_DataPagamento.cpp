/*
 * Asks for a payment date and prints the receipts of a set of payable titles. ImprimeRecibos is
 * the entry: it stores the keys in the list table, chooses the layout, shows this dialog only if
 * the layout needs a date, and passes the loaded receipts to the preview. B_OKClick accepts the
 * typed text, and DataDoRecibo later reads the same text again to get the date that is printed.
 */
#include "payables/U_Titulo_Pagar_DataPagamento.h"

#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/reports/U_Preview7.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(db::Connection& conn, QWidget* owner)
    : TFilter(owner), conn_(conn) {
  setObjectName("F_Titulo_Pagar_DataPagamento");
  SetCaption("Informe a data");
  resize(300, 120);
  data_pagamento = new ui::Edit("data_pagamento", Client());
  data_pagamento->setInputMask("99/99/9999");
  data_pagamento->SetText(FormatDateTime("dd/mm/yyyy", ui::Env().Now()));
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Fields({{"lblDataPagamento", "Data Pagamento", {ui::Chars(data_pagamento, 10)}}}),
           ui::Stretch()}));
}

void TF_Titulo_Pagar_DataPagamento::B_OKClick() {
  TDateTime data;
  // A masked edit keeps its slashes when blank, so emptiness is judged by the digits alone.
  if (SoNumeros(data_pagamento->Text()).empty() || !TryStrToDate(data_pagamento->Text(), data)) {
    ui::MessageDlg("Informe uma data válida !", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    data_pagamento->setFocus();
    return;
  }
  SetModalResult(ui::ModalResult::Ok);
}

Variant TF_Titulo_Pagar_DataPagamento::DataDoRecibo(TDateTime hoje) const {
  TDateTime data;
  if (!TryStrToDate(data_pagamento->Text(), data)) return Variant::Null();
  // The time of day is dropped before the range test; the day exactly 3650 days after today still
  // passes.
  const double dia = std::floor(data.Value);
  if (dia < EncodeDate(1970, 1, 1).Value || dia > std::floor(hoje.Value) + 3650)
    return Variant::Null();
  return Variant(TDateTime(dia));
}

void TF_Titulo_Pagar_DataPagamento::ImprimeRecibos(const std::vector<double>& chaves, double atual,
                                                   const Variant& empresa,
                                                   const std::string& numeroAtual) {
  // Key 0 is emptied first, or the titles of an earlier print would be printed with these.
  LimpaClausulaIn(conn_, 0);
  for (double c : chaves) InsereClausulaIn(conn_, 0, Variant(c));
  const pagar::EmpresaRecibo firma = pagar::LeEmpresaRecibo(conn_, empresa);
  const pagar::LayoutRecibo layout =
      pagar::LayoutDoRecibo(LeConfiguracao(conn_, "IMPRIME_RECIBO_PAGAR"));
  const TDateTime hoje = DataServidor(conn_);
  if (pagar::PedeDataPagamento(layout)) {
    const Variant ultima = pagar::UltimaDataPagamento(conn_, atual);
    if (ultima.IsNullOrEmpty()) {
      ui::MessageDlg("Não existe Pagamento nesta data!", ui::MsgDlgType::Warning,
                     {ui::ModalResult::Ok});
      Abort();
    }
    data_pagamento->SetText(FormatDateTime("dd/mm/yyyy", ultima.AsDateTime()));
    if (ShowModal() != ui::ModalResult::Ok) return;
  }
  pagar::RecibosPagar recibos;
  recibos.Monta(conn_, layout, DataDoRecibo(hoje), hoje);
  // Layout A may print without a payment. The others stop when no receipt was loaded or the
  // current one's paid value is zero or less.
  if (layout != pagar::LayoutRecibo::A &&
      (recibos.Recibos.IsEmpty() || !(recibos.Recibos.FieldByName("VALOR_PAGO").AsFloat() > 0))) {
    ui::MessageDlg("Não existe pagamento para o título " + numeroAtual + "!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  // The logo is read at the first print and kept by the form; the report's function returns that
  // copy.
  if (!logotipo_) logotipo_ = LogotipoEmpresa(conn_);
  pagar::RelatorioRecibo relatorio(recibos, firma, [this] { return *logotipo_; });
  TCF_Preview7 preview(this);
  preview.Execute(relatorio);
}

}  // namespace kapro
