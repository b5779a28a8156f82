/*
 * Copies the caller's folder and file name into the controls when the dialog is shown, and copies
 * only the name back, once OK has passed it through the same name test the generation applies.
 */
#include "collection/remittance/U_ArquivoRemessaDetalheArquivo.h"

#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "framework/app/TipoMensagem.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_ArquivoRemessaDetalheArquivo::TF_ArquivoRemessaDetalheArquivo(QWidget* owner)
    : TCF_Dialog_Form7(owner) {
  setObjectName("F_ArquivoRemessaDetalheArquivo");
  SetCaption("Remessa Detalhe Salvar Arquivo");
  resize(560, 200);
  lblDiretorio = new ui::Label("lblDiretorio", "", Client());
  edtArquivo = new ui::Edit("edtArquivo", Client());
  lblAtencao = new ui::Label(
      "lblAtencao",
      "ATENÇÃO: O caminho destino só poderá ser alterado na parametrização da conta corrente "
      "por motivos de segurança e consistência na geração do arquivo",
      Client());
  lblAtencao->setWordWrap(true);
  ui::Lay(
      Client(),
      ui::Column({ui::Fields({{"Label1", "Diretório", {ui::Grow(lblDiretorio)}},
                              {"Label2", "Nome Arquivo", {ui::Grow(ui::Chars(edtArquivo, 30))}}}),
                  lblAtencao, ui::Stretch()}));
  // The caller sets the two strings after construction, so the controls can only be filled on
  // show.
  OnShow = [this] { FormShow(); };
}

void TF_ArquivoRemessaDetalheArquivo::FormShow() {
  lblDiretorio->setText(QString::fromStdString(fDiretorioArquivo));
  edtArquivo->setText(QString::fromStdString(fNomeArquivo));
}

void TF_ArquivoRemessaDetalheArquivo::B_OKClick() {
  const std::string nome = edtArquivo->text().toStdString();
  // The name test also fails on an empty string, so emptiness is checked first to get its own
  // message; "a/b.rem" gets the general one, and "a.rem" leaves a null pointer and passes.
  const char* recusa = nome.empty() ? "Nome de Arquivo não pode ser vazio! Por favor Verifique."
                       : NomeArquivoSeguro(nome) ? nullptr
                                                 : kNomeArquivoInseguro;
  if (recusa != nullptr) {
    ui::MessageBox(recusa, std::string(TituloMensagem(TtipoMensagem::alerta)),
                   ui::MsgIcon::Warning);
    edtArquivo->setFocus();
    return;
  }
  // Stored before the base handler runs, so that anything it triggers already sees the accepted
  // name.
  fNomeArquivo = nome;
  TCF_Dialog_Form7::B_OKClick();
}

}  // namespace kapro
