// Undoing the billing of a load list's notes.
#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/duplicata_padrao.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocObservacao.h"
#include "edoc/aba_viagem.h"
#include "edoc/dialogos_edoc.h"
#include "edoc/documentos_edoc.h"
#include "edoc/grava_edoc.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/forms/boleto_impressao.h"
#include "freight/integracao_safetrace.h"
#include "freight/viagem_ravex_soap.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "prints/certificates/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"
#include "prints/duplicatas/sql_duplicatas.h"

namespace kapro {

using edoc::Aviso;
using edoc::Confirma;
using edoc::Texto;

// Leaves by Abort when the selection is empty or holds a note that may not be undone, so a normal
// return means the command can go on. The whole selection is walked before any warning.
void TF_eDoc::verificaSelecaoFaturamento(data::Query& q) {
  bool falha = false;
  for (q.First(); !q.Eof(); q.Next()) {
    // Three kinds of row escape the rule of being in typing ('D'): those with a billed order, CT-e
    // imported from a third party, and redeliveries.
    const bool isenta = q.FieldByName("SEQUENCIAL_PEDIDO_FATURADO").AsFloat() > 0 ||
                        q.FieldByName("CTE_IMPORTADO_TERCEIRO").AsFloat() == 1 ||
                        Texto(q.FieldByName("REENTREGA")) == "Sim";
    if (!isenta && Texto(q.FieldByName("SITUACAO")) != "D") falha = true;
  }
  const bool vazia = q.IsEmpty();
  // The cursor goes back to the first row before any warning, so the query is not left at its end
  // when Abort leaves the method.
  q.First();
  if (vazia) {
    Aviso("Selecione uma nota para prosseguir!");
    Abort();
  }
  if (falha) {
    Aviso("Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!");
    Abort();
  }
}

// Recomputes the available units recorded on this invoice's control rows. It reads and updates
// those rows, so they must still exist when it is called.
void TF_eDoc::restaurarICMSSTRetido(const Variant& notaSaida) {
  data::Query controles(&conn_);
  controles.SQL.SetText(
      "SELECT C.ID_CONTROLE_ICMSST_RETIDO, C.SEQUENCIAL_NOTA_ENTRADA, C.CODIGO_MATERIAL "
      "FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO C WHERE C.SEQUENCIAL_NOTA_SAIDA = :S AND EXISTS "
      "(SELECT 1 FROM KAPRO_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = "
      "C.SEQUENCIAL_NOTA_ENTRADA AND I.CODIGO_MATERIAL = C.CODIGO_MATERIAL) "
      "ORDER BY C.ID_CONTROLE_ICMSST_RETIDO");
  controles.ParamByName("S").SetValue(notaSaida);
  controles.Open();
  // The first row, by control id, decides for all: without a positive inbound note there, nothing
  // is recalculated.
  if (controles.IsEmpty() || controles.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat() <= 0)
    return;
  for (; !controles.Eof(); controles.Next()) {
    const Variant entrada = controles.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value();
    const Variant material = controles.FieldByName("CODIGO_MATERIAL").Value();
    // What the inbound item still holds once the other invoices' units are taken, written on
    // this invoice's own row (the other invoices' rows keep their own record).
    data::Query outras(&conn_);
    // With 100 units on the inbound item and other invoices using 30 and 20, the result is 50. A
    // null usage counts as 0, so it does not spoil the sum.
    outras.SQL.SetText(
        "SELECT MIN(O.ID_CONTROLE_ICMSST_RETIDO) ID, (SELECT SUM(I.QUANTIDADE) FROM "
        "KAPRO_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :E AND I.CODIGO_MATERIAL = "
        ":M) - SUM(NVL(O.UNIDADES_UTILIZADAS, 0)) QUANTIDADE FROM "
        "KAPRO_VEN.CONTROLE_ICMSST_RETIDO O WHERE O.SEQUENCIAL_NOTA_ENTRADA = :E AND "
        "O.CODIGO_MATERIAL = :M AND O.SEQUENCIAL_NOTA_SAIDA <> :S");
    outras.ParamByName("E").SetValue(entrada);
    outras.ParamByName("M").SetValue(material);
    outras.ParamByName("S").SetValue(notaSaida);
    outras.Open();
    // An aggregate without GROUP BY returns a row even when nothing matches, so a null ID is how
    // "no other invoice uses this item" shows. Such a row, or one with nothing left, keeps its
    // recorded figure.
    if (outras.FieldByName("ID").IsNull() || outras.FieldByName("QUANTIDADE").AsFloat() <= 0)
      continue;
    conn_.ExecSQL(
        "UPDATE KAPRO_VEN.CONTROLE_ICMSST_RETIDO SET UNIDADES_DISPONIVEIS = :Q WHERE "
        "ID_CONTROLE_ICMSST_RETIDO = :ID",
        {outras.FieldByName("QUANTIDADE").Value(),
         controles.FieldByName("ID_CONTROLE_ICMSST_RETIDO").Value()});
  }
}

// Checks the selection, asks for confirmation, copies the marked rows and then undoes them one by
// one, each in its own transaction.
void TF_eDoc::btnDesfazerClick() {
  data::Query& q = selecionarNFe();
  try {
    verificaSelecaoFaturamento(q);
  } catch (const EAbort&) {
    // The check has already shown its warning, so the command just ends.
    return;
  }
  if (!Confirma("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?")) return;
  struct Linha {
    Variant romaneio, pedido, notaSaida, numero;
    bool reentrega;
  };
  // The values are copied out of the grid's query first, so the undoing loop does not depend on
  // its cursor or on later changes to its rows.
  std::vector<Linha> linhas;
  int reentregasMarcadas = 0;
  for (Q_Romaneio.First(); !Q_Romaneio.Eof(); Q_Romaneio.Next()) {
    if (Texto(Q_Romaneio.FieldByName("SEL")) != "1") continue;
    const bool reentrega = Texto(Q_Romaneio.FieldByName("REENTREGA")) == "Sim";
    reentregasMarcadas += reentrega ? 1 : 0;
    linhas.push_back({Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").Value(),
                      Q_Romaneio.FieldByName("SEQUENCIAL_PEDIDO").Value(),
                      Q_Romaneio.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value(),
                      Q_Romaneio.FieldByName("NUMERO_DOCUMENTO").Value(), reentrega});
  }
  Q_Romaneio.First();
  // The count of redeliveries is read from the first row and compared with the marked ones. With 3
  // in the load list and 2 marked the user is asked; with 3 of 3, or none in the list, the command
  // goes straight on.
  const int reentregas = Q_Romaneio.IsEmpty()
                             ? 0
                             : static_cast<int>(Q_Romaneio.FieldByName("QTDE_REENTREGA").AsFloat());
  if (reentregas > 0 && reentregas != reentregasMarcadas &&
      !Confirma("Atenção! Este Romaneio possui pedidos de Reentrega que não foram selecionados. "
                "Deseja continuar?"))
    return;
  habilitaBotoes(false, false);
  for (const Linha& l : linhas) {
    // One transaction per note: if the third fails, the first two remain undone and committed.
    if (!conn_.InTransaction()) conn_.StartTransaction();
    try {
      // Without its order the package would undo every invoice of the load list.
      if (l.pedido.IsNullOrEmpty())
        throw Exception("A nota " + l.numero.AsString() +
                        " não tem pedido: o faturamento dela não foi desfeito.");
      // The load list's remittance on account and order, once closed, must be reopened first.
      if (conn_
              .SelectValue(
                  "SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = "
                  ":ROMANEIO AND R.DATA_FECHAMENTO_REMESSA IS NOT NULL AND EXISTS (SELECT 1 FROM "
                  "KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.CATEGORIA_PEDIDO C ON "
                  "C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO WHERE "
                  "P.SEQUENCIAL_PEDIDO = :PEDIDO AND C.EXIGIR_CHAVE_ADIQUIRENTE_ROMAN = 1) AND "
                  "EXISTS (SELECT 1 FROM KAPRO_VEN.NOTA_VENDA_ADQUIRENTE A WHERE "
                  "A.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)",
                  {l.romaneio, l.pedido})
              .AsFloat() > 0) {
        Aviso(
            "Atenção! Este Romaneio possui Remessa por Conta e Ordem fechada.\rÉ necessário "
            "\"desfazer o fechamento\" da Remessa por Conta e Ordem desse romaneio para cancelar "
            "o faturamento.");
        // Abort goes through the catch below like any other exception, so the transaction is
        // rolled back and the buttons come back before it leaves the method.
        Abort();
      }
      // Goes out before the package runs, so an exception here stops the note while its billing is
      // still intact.
      EnviaReclassificacaoWebhook(FormatFloat("0", l.romaneio.AsFloat()), "D");
      conn_.ExecSQL(
          "BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:seq_romaneio, "
          ":sequencial_pedido); END;",
          {l.romaneio, l.pedido});
      // Redeliveries skip this step, so the retained ICMS-ST control of their invoice is left
      // untouched.
      if (!l.reentrega) {
        // The order matters: the recalculation reads this invoice's control rows, so it has to
        // come before the call that excludes them.
        restaurarICMSSTRetido(l.notaSaida);
        ExcluiControleICMSSTRetido(l.notaSaida.AsFloat());
      }
      conn_.Commit();
    } catch (...) {
      // Only the current note is rolled back. The rethrow then ends the loop, so the notes after
      // it are not tried and the closing message is not shown.
      if (conn_.InTransaction()) conn_.Rollback();
      habilitaBotoes(true, false);
      restaurarSelecao(q);
      throw;
    }
  }
  ui::MessageDlg("Processamento Concluído!", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  restaurarSelecao(q);
  habilitaBotoes(true, false);
}
}  // namespace kapro
