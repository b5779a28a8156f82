/*
 * Shows an exception to the user in a frameless dialog built entirely in code. Translate asks the
 * database for a readable message, fills the memo and runs the dialog modally, keeping the raw
 * text for the menu's copy command. An error that mentions CTB_ONLINE takes another path: its
 * accounting inconsistencies are recorded, shown in their own form and then cleared, and this
 * dialog is not shown. Both paths need DataModule_Library to be assigned already.
 */
#include "framework/app/U_Erro.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <memory>

#include "core/kapro_util.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modal.h"
#include "platform/ui/screen_fit.h"

namespace kapro {

TF_Erro* F_Erro = nullptr;

namespace {

QPixmap Background(QSize size) {
  QPixmap picture(size);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  QLinearGradient band(0, 0, 150, 0);
  band.setColorAt(0, QColor(0x0A, 0x24, 0x6A));
  band.setColorAt(1, QColor(0x3A, 0x6E, 0xA5));
  painter.fillRect(0, 0, 150, size.height(), band);
  painter.setPen(QColor(0x0A, 0x24, 0x6A));
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  return picture;
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setObjectName("F_Erro");
  setWindowTitle("Mensagem");
  setFixedSize(479, 208);
  QPalette navy;
  navy.setColor(QPalette::Text, Qt::darkBlue);
  navy.setColor(QPalette::ButtonText, Qt::darkBlue);
  navy.setColor(QPalette::Base, Qt::white);
  navy.setColor(QPalette::Window, Qt::white);
  setPalette(navy);

  // Created first so that it lies beneath the other children, which Qt stacks in order of
  // creation.
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 0, 479, 208);
  Image1->setPixmap(Background(size()));
  Image2 = new QLabel(this);
  Image2->setObjectName("Image2");
  Image2->setGeometry(164, 14, 53, 57);
  Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(159, 71, 305, 90);
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  // The custom policy replaces the memo's built-in menu with PopupMenu1, opened by the connection
  // below.
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

  SpeedButton1 = new QPushButton("&OK", this);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setGeometry(270, 169, 100, 25);
  SpeedButton1->setFlat(true);
  SpeedButton1->setCursor(Qt::PointingHandCursor);
  QFont bold = SpeedButton1->font();
  bold.setBold(true);
  SpeedButton1->setFont(bold);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Copiarinformaestcnicas1 = PopupMenu1->addAction("Copiar informações técnicas");
  Copiarinformaestcnicas1->setObjectName("Copiarinformaestcnicas1");
  Fechar1 = PopupMenu1->addAction("Fechar");
  Fechar1->setObjectName("Fechar1");
  Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
  // Adding the action to the dialog as well makes Return close it while the menu is not open.
  addAction(Fechar1);

  connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
  connect(Copiarinformaestcnicas1, &QAction::triggered, this,
          [this] { Copiarinformaestcnicas1Click(); });
  connect(Memo1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

// The technical text is stored before the translation is tried, so the copy command has it
// whichever text is shown. The call returns once the user has closed the dialog.
void TF_Erro::Translate(const std::exception& e) {
  const std::string message = e.what();
  if (message.find("CTB_ONLINE") != std::string::npos) return TranslateContabil();
  sMensagemTecnica = message;
  // The user's own error is shown when its translation cannot be read.
  std::string shown;
  try {
    shown =
        DataModule_Library->Database1
            .SelectValue("select KAPRO.pkg_erro.mensagem_erro(:1) mensagem from dual", {message})
            .AsString();
  } catch (const std::exception&) {
    shown = message;
  }
  Memo1->setPlainText(QString::fromStdString(QuebrasDeLinha(shown)));
  // Each showing over the window the error came from.
  setWindowModality(Qt::ApplicationModal);
  ui::CentreOnOwner(this);
  ui::ShowModal(this);
}

// Runs in a fixed order: record the inconsistencies, show them if there are any, clear them, then
// pass on any failure. An error while recording leaves at once, before the form is made.
void TF_Erro::TranslateContabil() {
  db::Connection& database = DataModule_Library->Database1;
  database.ExecSQL(
      "BEGIN"
      "  KAPRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"
      "END;");
  // Holds an error from the form until the clearing below has run; without it the inconsistencies
  // would stay in the table.
  std::exception_ptr failure;
  try {
    auto form = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>(database);
    F_ProcessarContabilizacaoInconsistencia = form.get();
    try {
      form->AbreInconsistencias();
      if (form->RowCount() > 0) ui::ShowModal(form.get());
    } catch (...) {
      // Caught inside as well, so that the global pointer is reset before the form it points to is
      // destroyed, on success and on failure alike.
      failure = std::current_exception();
    }
    F_ProcessarContabilizacaoInconsistencia = nullptr;
  } catch (...) {
    failure = std::current_exception();
  }
  database.ExecSQL(
      "BEGIN"
      "  KAPRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
      "  DELETE KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO;"
      "END;");
  // Reaches the caller of Translate as the original exception, with its type kept.
  if (failure) std::rethrow_exception(failure);
}

void TF_Erro::SpeedButton1Click() {
  accept();
}

// Copies the text shown and the raw message under separate headings. The memo separates lines with
// a bare LF, changed here to CR LF to match the rest of the copied text.
void TF_Erro::Copiarinformaestcnicas1Click() {
  QString memo = Memo1->toPlainText();
  memo.replace("\n", "\r\n");
  ui::Dialogs().SetClipboardText("****** Mensagem Exibida ******\r\n" + memo.toStdString() +
                                 "\r\n\r\n****** Mensagem Técnica ******\r\n" + sMensagemTecnica +
                                 "\r\n");
}

}  // namespace kapro
