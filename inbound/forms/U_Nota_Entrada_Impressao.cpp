/*
 * Joins the print dialog to the list form's print command. The command works on the current row of
 * Q_Nota_Entrada: after an Ok it passes the invoice to the NF-e generation if utiliza_nfe is 1,
 * then may run a print routine whose name is read from the configuration. Which of the two steps
 * run depends on utiliza_nfe and tipo_ambiente, members that the list's FormShow loads.
 */
#include "inbound/forms/U_Nota_Entrada_Impressao.h"

#include <QString>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/exports.h"
#include "framework/db/helpers.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "servicos/U_NFe.h"

namespace kapro {

TF_Nota_Entrada_Impressao::TF_Nota_Entrada_Impressao(QWidget* owner) : TFilter5(owner) {
  setObjectName("F_Nota_Entrada_Impressao");
  SetCaption("Impressão");
  resize(300, 110);
}

TF_Nota_Entrada_Impressao::~TF_Nota_Entrada_Impressao() {
  DestroyControls();
}

void TF_Nota_Entrada_Novo::b_imprime_notaClick() {
  if (!Q_Nota_Entrada.Active() || Q_Nota_Entrada.IsEmpty()) return;
  TF_Nota_Entrada_Impressao filtro(this);
  if (filtro.ShowModal() != ui::ModalResult::Ok) return;
  const double nota = Q_Nota_Entrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat();
  if (utiliza_nfe == 1) {
    if (Q_Nota_Entrada.FieldByName("IMPRIME_NOTA").AsFloat() == 1) {
      GeraNFeNotas(conn_, {nota}, "ES", -1, 1, this);
    } else {
      ui::MessageDlg(
          "Não foi possível gerar o arquivo NF-e!\rA opção Imprime notas do cadastro de Categoria "
          "de nota de entrada, codigo " +
              Q_Nota_Entrada.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsString() +
              ", deve ser marcada.",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    }
  }
  // With utiliza_nfe 0 this is the only output. With 1 and tipo_ambiente 2 it follows the NF-e
  // step, even when that step ended in the warning; with 1 and tipo_ambiente 1 nothing more is
  // printed.
  if (utiliza_nfe == 0 || (utiliza_nfe == 1 && tipo_ambiente == 2)) {
    RotinaImprimeNotaEntrada imprime = nullptr;
    try {
      const std::string rotina =
          QString::fromStdString(LeConfiguracao(conn_, "imprime_nota_entrada").AsString())
              .trimmed()
              .toStdString();
      imprime = FindExportAs<RotinaImprimeNotaEntrada>(rotina);
    } catch (const ErroCarregandoDll&) {
      ui::MessageDlg("Não foi possível executar a impressão da nota!", ui::MsgDlgType::Error,
                     {ui::ModalResult::Ok});
      return;
    }
    imprime(this, &RDprint, nota);
  }
}

}  // namespace kapro
