#pragma once
// The dialog that shows the folder a remittance file will be written to and lets the user
// change the file name. The folder itself is only changed in the bank account's settings.
#include <string>

#include "framework/forms/C_Dialog_Form7.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_ArquivoRemessaDetalheArquivo : public TCF_Dialog_Form7 {
 public:
  explicit TF_ArquivoRemessaDetalheArquivo(QWidget* owner = nullptr);

  // Set before showing; fNomeArquivo holds the confirmed name after OK and is left as it was
  // otherwise.
  std::string fDiretorioArquivo;
  std::string fNomeArquivo;

  ui::Label* lblDiretorio;
  ui::Edit* edtArquivo;
  ui::Label* lblAtencao;

  void FormShow();
  // Refuses an empty name or one that would leave the folder; the dialog stays open.
  void B_OKClick() override;
};

}  // namespace kapro
