/*
 * Handles the button that prints delivery receipts for the selected invoices. The click checks the
 * whole selection first and refuses it if one invoice may not be printed, then shows a dialog and
 * runs the prints ticked there. The receipts and the stub list both use list key 13 for different
 * ids, so each print clears and refills it for itself.
 */
#include "edoc/comprovantes_edoc.h"

#include "core/exceptions.h"
#include "edoc/documentos_edoc.h"
#include "edoc/prompts_edoc.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

// The invoice's order category allows documents without fiscal validity.
bool SemValidadeFiscal(db::Connection& conn, const Variant& idNota) {
  // The inner joins make an invoice without an order, or an order without a category, count 0 and
  // so give false; a null flag is read as 0 too.
  return conn.SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA S JOIN KAPRO_VEN.PEDIDO P ON "
                 "P.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.CATEGORIA_PEDIDO C ON "
                 "C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO WHERE "
                 "S.ID_NOTA_FISCAL = :ID AND NVL(C.GERA_DOC_SEM_VALIDADE_FISCAL, 0) <> 0",
                 {idNota})
             .AsFloat() > 0;
}

}  // namespace

void btnComprovanteClick(TF_eDoc& tela) {
  try {
    data::Query& sel = tela.selecionarNFe();
    if (sel.IsEmpty()) {
      ui::MessageDlg("Nenhum Documento Selecionado para Impressão do Comprovante!",
                     ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      return;
    }
    std::string lista;
    for (sel.First(); !sel.Eof(); sel.Next()) {
      const std::string situacao = sel.FieldByName("SITUACAO").AsString();
      // The database lookup stands last, so it runs just for rows that the status and the emission
      // form have not already let through.
      if (situacao != "A" && situacao != "C" && sel.FieldByName("FORMA_EMISSAO").AsInteger() == 1 &&
          !SemValidadeFiscal(tela.conn_, sel.FieldByName("ID_NOTA_FISCAL").Value()))
        lista += (lista.empty() ? "" : ", ") + sel.FieldByName("NUMERO_DOCUMENTO").AsString();
    }
    if (!lista.empty()) {
      // Nothing is printed, so the message does not say the others were.
      ui::MessageDlg("Os Documentos " + lista +
                         " não serão impressos pois não se encontram Autorizados, Cancelados ou "
                         "Denegados!",
                     ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      return;
    }
    LimpaClausulaIn(tela.conn_, 13);
    TF_eDoc_Impressao_Comprovantes dialogo(&tela);
    if (dialogo.ShowModal() != ui::ModalResult::Ok) return;
    // The 13 passed here is the number of items a page, not the list key 13 cleared above.
    if (dialogo.cbxComprovanteEntrega->isChecked())
      imprimeComprovante(tela, 13, dialogo.vVisualiza);
    if (dialogo.cbxRelacaoCanhotos->isChecked()) imprimeRelacaoCanhotos(tela, dialogo.vVisualiza);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    tela.exibirLog(e.what(), kCorVermelho);
  }
}

void imprimeComprovante(TF_eDoc& tela, int linhas, bool visualiza) {
  edoc::ComprovanteEntrega comprovante(tela.conn_);
  comprovante.Imprime(linhas, visualiza);
}

void imprimeRelacaoCanhotos(TF_eDoc& tela, bool visualiza) {
  LimpaClausulaIn(tela.conn_, 13);
  data::Query& sel = tela.Q_NFeSelecionada;
  // First() is needed because an earlier walk may have left the cursor at the end.
  for (sel.First(); !sel.Eof(); sel.Next())
    InsereClausulaIn(tela.conn_, 13, sel.FieldByName("ID_NOTA_FISCAL").Value());
  edoc::RelacaoCanhotos canhotos(tela.conn_);
  canhotos.Imprime(visualiza);
}

}  // namespace kapro
