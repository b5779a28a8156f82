/*
 * Builds the dialog that collects what a manifestation event needs: the keys one per line, the
 * moment the form was opened, a time zone, the event and a justification. Everything is set up in
 * the constructor and nothing is checked or sent here. The buttons only set the modal result, so
 * the caller reads the public controls afterwards.
 */
#include "inbound/caixa/forms/U_Notas_Destinadas_Mde.h"

#include "core/format.h"
#include "inbound/caixa/caixa_entrada.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_Notas_Destinadas_Mde::TF_Notas_Destinadas_Mde(const std::vector<std::string>& chaves, bool cte,
                                                 QWidget* owner)
    : ui::Form(owner) {
  setObjectName("F_Notas_Destinadas_Mde");
  SetCaption("Manifestação do Destinatário");
  Memo1 = new ui::Memo("Memo1", this);
  Memo1->SetReadOnly(true);
  std::string texto;
  for (const std::string& c : chaves) texto += c + "\n";
  Memo1->SetText(texto);
  cxDataEvento = new ui::Edit("cxDataEvento", this);
  cxDataEvento->setText(
      QString::fromStdString(FormatDateTime("dd/mm/yyyy hh:nn:ss", ui::Env().Now())));
  cxDataEvento->setReadOnly(true);
  edFuso = new ui::Edit("edFuso", this);
  edFuso->setText("-03:00");
  ComboBox1 = new ui::ComboBox("ComboBox1", this);
  std::vector<std::string> eventos;
  // Takes entries 0 to 3 of the event table, or 4 and 5 for a CT-e. The combo counts from 0 in
  // both cases, so with `cte` its index 0 stands for table entry 4.
  for (int i = cte ? 4 : 0; i < (cte ? 6 : 4); ++i)
    eventos.push_back(entrada::caixa::kEventosManifesto[i]);
  ComboBox1->SetItems(eventos);
  ComboBox1->SetItemIndex(0);
  ComboBox1->setEnabled(!cte);
  Memo2 = new ui::Memo("Memo2", this);
  btnEnvia = new ui::Button("btnEnvia", "Envia", this);
  btnEnvia->ResultOnClick = ui::ModalResult::Ok;
  btnCancela = new ui::Button("btnCancela", "&Cancela", this);
  btnCancela->ResultOnClick = ui::ModalResult::Cancel;
  ui::Lay(this,
          ui::Column({ui::Fields({{"lblChaves", "Chaves", {ui::Chars(Memo1, 46)}},
                                  {"lblDataEvento", "Data Evento", {ui::Chars(cxDataEvento, 19)}},
                                  {"lblFuso", "Fuso", {ui::Chars(edFuso, 6)}},
                                  {"lblEvento", "Evento", {ui::Chars(ComboBox1, 40)}},
                                  {"lblJustificativa", "Justificativa", {ui::Chars(Memo2, 46)}}}),
                      ui::Row({ui::Stretch(), btnEnvia, btnCancela})}));
  resize(560, 420);
}

}  // namespace kapro
