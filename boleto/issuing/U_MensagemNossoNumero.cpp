/*
 * Warns the user that an account's range of nosso números is ending or has ended, and tells the
 * caller whether it is used up. AcabouFaixaNN gets a text and a verdict from
 * VerificaFaixaNossoNumero, hands a non-empty text to ExibeMensagemNossoNumero, which shows it in
 * red on a form that lives for that one call, and then returns the verdict.
 */
#include "boleto/issuing/U_MensagemNossoNumero.h"

#include <QFont>

#include "boleto/issuing/nosso_numero.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

TF_MensagemNossoNumero::TF_MensagemNossoNumero(QWidget* owner) : TF_Single_Form5(owner) {
  setObjectName("F_MensagemNossoNumero");
  SetCaption("Limite da Faixa de Nosso Número atingido ...");
  B_Sair->setText("&Ok");
  lblMensagem = new ui::Label("lblMensagem", "", Client());
  lblMensagem->setAlignment(Qt::AlignCenter);
  lblMensagem->setWordWrap(true);
  QFont negrito("MS Sans Serif");
  negrito.setPixelSize(12);
  negrito.setBold(true);
  lblMensagem->setFont(negrito);
  lblMensagem->setStyleSheet("color: red;");
  Label1 = new ui::Label(
      "Label1",
      "Observação: Caso não deseje visualizar esta mensagem até que se atualize \r\na Faixa de "
      "números válidos, acesse o cadastro de Contas Correntes \r\ne desmarque a opção de "
      "\"Exibir aviso de término da faixa\".",
      Client());
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  ui::Lay(Client(), ui::Column({ui::Grow(lblMensagem), Label1}));
  resize(469, 225);
}

void ExibeMensagemNossoNumero(const std::string& Mensagem) {
  TF_MensagemNossoNumero F_MensagemNossoNumero;
  // The text's line breaks are carriage returns; a label breaks at line feeds.
  F_MensagemNossoNumero.lblMensagem->setText(QString::fromStdString(Mensagem).replace('\r', '\n'));
  ui::ShowModal(&F_MensagemNossoNumero);
}

bool AcabouFaixaNN(db::Connection& conn, const Variant& CodigoBanco,
                   const Variant& SeqContaCorrente) {
  try {
    // Without a bank or an account there is no range to check: the answer is false, with no query
    // and no message.
    if (CodigoBanco.IsNullOrEmpty() || SeqContaCorrente.IsNullOrEmpty()) return false;
    const FaixaNossoNumero faixa =
        VerificaFaixaNossoNumero(conn, CodigoBanco.AsFloat(), SeqContaCorrente.AsFloat());
    // Text and verdict are separate: a range that is merely near its end can bring a text while
    // Acabou is false, so the warning shows and the caller goes on.
    if (!faixa.Mensagem.empty()) ExibeMensagemNossoNumero(faixa.Mensagem);
    return faixa.Acabou;
  } catch (const std::exception& e) {
    ui::MessageDlg(e.what(), ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return true;
  }
}

}  // namespace kapro
