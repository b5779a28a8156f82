// The access-key menu of the native manager: a click on the NF-e tab's key pops "Copiar Chave
// Acesso" up, which copies the NF-e grid's key.
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

#include "edoc/U_eDoc_Nativo.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

// Clicks of a label handed to the form.
class CliqueChave : public QObject {
 public:
  CliqueChave(QObject* dono, std::function<void()> clique)
      : QObject(dono), clique_(std::move(clique)) {}
  bool eventFilter(QObject* alvo, QEvent* evento) override {
    if (evento->type() == QEvent::MouseButtonRelease) clique_();
    return QObject::eventFilter(alvo, evento);
  }

 private:
  std::function<void()> clique_;
};

}  // namespace

void TF_eDoc_Nativo::PreparaMenuChaveAcesso() {
  ppChaveAcesso = new QMenu(this);
  ppChaveAcesso->setObjectName("ppChaveAcesso");
  CopiarChaveAcesso1 = ppChaveAcesso->addAction("Copiar Chave Acesso");
  CopiarChaveAcesso1->setObjectName("CopiarChaveAcesso1");
  QObject::connect(CopiarChaveAcesso1, &QAction::triggered, this,
                   [this] { CopiarChaveAcesso1Click(); });
  if (QWidget* chave = findChild<QWidget*>("DBText4"))
    chave->installEventFilter(new CliqueChave(chave, [this] { DBText4Click(); }));
}

void TF_eDoc_Nativo::DBText4Click() {
  ppChaveAcesso->popup(QCursor::pos());
}

void TF_eDoc_Nativo::CopiarChaveAcesso1Click() {
  const std::string chave =
      Q_NFe.Active() && !Q_NFe.IsEmpty() && !Q_NFe.FieldByName("CHAVE_ACESSO").IsNull()
          ? Q_NFe.FieldByName("CHAVE_ACESSO").AsString()
          : std::string();
  ui::Dialogs().SetClipboardText(chave);
}

}  // namespace kapro
