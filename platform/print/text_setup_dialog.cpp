/*
 * Lets the user edit a SetupChoice: the constructor loads it into the widgets and Choice reads
 * them back. OK and Cancelar only set the dialog's result, so the caller decides whether to use
 * the choice.
 */
#include "platform/print/text_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kapro::print {

TextPrinterSetupDialog::TextPrinterSetupDialog(const SetupChoice& choice,
                                               const QStringList& printers, QWidget* parent)
    : QDialog(parent),
      printer_(new QComboBox(this)),
      copies_(new QSpinBox(this)),
      preview_(new QCheckBox("Visualizar antes de imprimir", this)) {
  setWindowTitle("Configuração da Impressora");
  printer_->setObjectName("CB_Impressora");
  // Must come before setCurrentText, which on a fixed list ignores text that is not an item. The
  // items go in first too, as filling an empty box selects its first one.
  printer_->setEditable(true);
  printer_->addItems(printers);
  printer_->setCurrentText(QString::fromStdString(choice.porta));
  copies_->setObjectName("SE_Copias");
  // Set before the value: the spin box's default maximum of 99 would cut 150 copies. A count of 0
  // becomes 1.
  copies_->setRange(1, 999);
  copies_->setValue(choice.copias);
  preview_->setObjectName("CK_Visualizar");
  preview_->setChecked(choice.preview);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("B_OK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancelar", this);
  cancel->setObjectName("B_Cancelar");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow("Impressora:", printer_);
  form->addRow("Cópias:", copies_);
  form->addRow(preview_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
}

// Outer blanks are trimmed from the printer name, so a blank entry gives an empty `porta`.
SetupChoice TextPrinterSetupDialog::Choice() const {
  return {printer_->currentText().trimmed().toStdString(), copies_->value(), preview_->isChecked()};
}

}  // namespace kapro::print
