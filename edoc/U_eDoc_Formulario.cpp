// The manager's print panel: invoices printed on paper forms and their cancellation.
#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_eDoc.h"
#include "edoc/impressao_formulario.h"
#include "edoc/prompts_edoc.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

// Prints the selected invoices on paper forms and cancels invoices printed that way. Printing
// checks the whole selection, confirms the number of its first invoice once, then prints row by
// row and moves each printed invoice from 'D' to 'A'. Cancelling asks for confirmation and data
// first, disables the controls during the work and enables them again at the end;
// cancelarNotaImpressa turns 'A' into 'C'. The database writes open a transaction only when none
// is active, so a caller that has one keeps control of the commit.
void AvisoImpressao(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

int64_t IdNota(data::DataSet& q) {
  return static_cast<int64_t>(q.FieldByName("ID_NOTA_FISCAL").AsFloat());
}

}  // namespace

void TF_eDoc::btnImprimeNotaClick() {
  imprimirNotasFormulario(selecionarNFe());
}

// Refuses by a warning followed by Abort(), which imprimirNotasFormulario catches as EAbort. The
// situation check reads the ids under list key 1, not `selecao`, so both must hold the same
// invoices.
void TF_eDoc::validarSelecaoImpressao(data::Query& selecao) {
  if (!selecao.Active() || selecao.IsEmpty()) {
    AvisoImpressao("Atenção! Selecione uma nota para prosseguir! ");
    Abort();
  }
  if (selecao.RecordCount() >= 51) {
    AvisoImpressao("Atenção! Envio não permitido, selecione no máximo 50 Notas");
    Abort();
  }
  // NVL makes a null situation count as not in typing; a plain NULL <> 'D' would leave that row
  // out. Situations D, A and null give 2, and the whole batch is refused.
  const double foraDeDigitacao =
      conn_
          .SelectValue(
              "SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL IN (SELECT NUMERO "
              "FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) AND NVL(SITUACAO, ' ') <> 'D'")
          .AsFloat();
  if (foraDeDigitacao > 0) {
    AvisoImpressao("Atenção! Somente é permitido imprimir Notas em Digitação!");
    Abort();
  }
}

// Ends in restaurarSelecao on success, abort and error alike. If the third print throws, the first
// two invoices keep situation 'A' when no outer transaction was open, because each was committed
// by itself.
void TF_eDoc::imprimirNotasFormulario(data::Query& selecao) {
  try {
    validarSelecaoImpressao(selecao);
    selecao.First();
    TF_eDocValidaNumeroNota confirmacao(this);
    confirmacao.v_numero_nota = selecao.FieldByName("NUMERO_DOCUMENTO").AsFloat();
    if (confirmacao.ShowModal() == ui::ModalResult::Ok) {
      const std::string nome = edoc::ImpressoraUsuario(conn_);
      for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        const int64_t id = IdNota(selecao);
        // A print cancelled in the dialog leaves the invoice in typing.
        if (edoc::ImprimeNotaFormulario(conn_, id, nome)) marcarNotaImpressa(id);
      }
    }
  } catch (const EAbort&) {
    restaurarSelecao(selecao);
    return;
  } catch (...) {
    restaurarSelecao(selecao);
    throw;
  }
  restaurarSelecao(selecao);
}

void TF_eDoc::marcarNotaImpressa(int64_t id) {
  // Read before StartTransaction, after which InTransaction would no longer tell whose transaction
  // it is.
  const bool propria = !conn_.InTransaction();
  try {
    if (propria) conn_.StartTransaction();
    conn_.ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = :ID",
                  {Variant(id)});
    if (propria) conn_.Commit();
  } catch (const std::exception& e) {
    if (propria) conn_.Rollback();
    throw Exception(std::string("Problemas ao setar a situação da Nota para Impressa! \r") +
                    e.what());
  }
}

void TF_eDoc::cancelarImpressao(int pImprime) {
  data::Query& selecao = selecionarNFe();
  try {
    verificaSelecaoCancelamento(selecao);
  } catch (const EAbort&) {
    return;
  }
  if (ui::MessageDlg("Deseja realmente Cancelar esta(s) Nota(s)?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  try {
    dadosCancelamento("", Cancelamento().motivo, pImprime, 0, 0, false);
    habilitaControlesImpressao(false, false);
    gerenciaCancelamento(selecao, pImprime);
    if (Cancelamento().cancelamento_nota && PageControl1->ActivePage() == TabSheetNFe) {
      GroupCancelamento->setVisible(true);
      GroupCancelamento->setFixedHeight(50);
    }
  } catch (const std::exception& e) {
    restaurarSelecao(selecao);
    exibirLog("", kCorVermelho);
    exibirLog(e.what(), kCorVermelho);
  }
  // Reached after a standard exception too, since the catch above does not rethrow; the early
  // returns leave before the controls are disabled.
  habilitaControlesImpressao(true, false);
}

void TF_eDoc::habilitaControlesImpressao(bool habilitar, bool habilitarCasoException) {
  BtnCancelaIntegral->setEnabled(habilitar);
  // With (true, false) this button also needs the Romaneio tab; with (false, true) just the two Py
  // buttons are enabled.
  BtnCancelaFormulario->setEnabled(habilitar && PageControl1->ActivePage() == TabSheetRomaneio);
  btnDocumentosPy->setEnabled(habilitar || habilitarCasoException);
  btnComprovantePy->setEnabled(habilitar || habilitarCasoException);
}

void TF_eDoc::cancelarNotaImpressa(int64_t id) {
  auto s = conn_.Prepare(
      "SELECT SITUACAO, NVL(DATA_CANCELAMENTO, SYSDATE) DATA_CANCELAMENTO_NFE FROM "
      "KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID");
  s->SetParam(0, Variant(id));
  s->Execute();
  const bool achou = s->Next();
  const std::string situacao = achou ? s->AsString(0) : std::string();
  const TDateTime data = achou ? s->AsDateTime(1) : TDateTime();
  s->Close();
  // An id without a row left `situacao` empty, so it is refused here as well.
  if (situacao != "A") {
    AvisoImpressao(
        "Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação "
        "\"Impressa\"!");
    return;
  }
  mensagemRetorno.clear();
  if (!Cancelamento().cancelamento_nota) return;
  const bool propria = !conn_.InTransaction();
  try {
    if (propria) conn_.StartTransaction();
    // Both writes share one transaction: an error in the second also undoes the first when the
    // transaction was opened here.
    cancelarNFeBanco(id, data);
    // No authority answers for a paper invoice: the cancellation is the database's alone.
    conn_.ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = :ID",
                  {Variant(id)});
    if (propria) conn_.Commit();
  } catch (const std::exception& e) {
    // Rolled back before the message: no transaction stays open across a dialog.
    if (propria && conn_.InTransaction()) conn_.Rollback();
    if (LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA").AsFloat() != 5860)
      ui::MessageDlg(
          "Ocorreu um erro durante o cancelamento da Nota.\rVerifique a mensagem destacada em "
          "vermelho no campo \"Progresso\" !",
          ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    throw Exception(e.what());
  }
}

}  // namespace kapro
