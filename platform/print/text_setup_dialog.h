#pragma once
// The printer set-up dialog of the text printer ("Configuração da Impressora").
#include <QDialog>
#include <QStringList>

#include "platform/print/text_printer.h"

class QComboBox;
class QSpinBox;
class QCheckBox;

namespace kapro::print {

// Printer (a queue of the list or any name or file path typed), copies and preview.
// Children: `CB_Impressora`, `SE_Copias`, `CK_Visualizar`, `B_OK`, `B_Cancelar`.
class TextPrinterSetupDialog : public QDialog {
 public:
  TextPrinterSetupDialog(const SetupChoice& choice, const QStringList& printers,
                         QWidget* parent = nullptr);
  SetupChoice Choice() const;

 private:
  QComboBox* printer_;
  QSpinBox* copies_;
  QCheckBox* preview_;
};

}  // namespace kapro::print
