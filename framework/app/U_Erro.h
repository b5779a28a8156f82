#pragma once
// The error form and the application exception handler of Vendrix and Finarel.
#include <QDialog>
#include <exception>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace kapro {

class TF_Erro : public QDialog {
 public:
  explicit TF_Erro(QWidget* parent = nullptr);

  // Shows the user-facing text the database gives for the exception's message, keeping the
  // message as technical information. A message holding "CTB_ONLINE" instead records,
  // shows and clears the accounting inconsistencies.
  void Translate(const std::exception& e);
  void SpeedButton1Click();
  void Copiarinformaestcnicas1Click();

  std::string sMensagemTecnica;
  QPlainTextEdit* Memo1;
  QPushButton* SpeedButton1;
  QLabel* Image1;
  QLabel* Image2;
  QMenu* PopupMenu1;
  QAction* Copiarinformaestcnicas1;
  QAction* Fechar1;

 private:
  void TranslateContabil();
};

extern TF_Erro* F_Erro;

}  // namespace kapro
