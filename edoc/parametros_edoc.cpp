// The small operations the calling screens and the undo-billing flow use: the CT-e issuer
// handed in, the audit row of a return, the retained ICMS-ST control of an invoice output.
#include "edoc/U_eDoc.h"

namespace kapro {

void TF_eDoc::parametroControleCTe(double vEmitente_CTe) {
  FEmitente_CTe = vEmitente_CTe;
}

void TF_eDoc::Registra_Log_Retorno(const std::string& form, const std::string& action,
                                   const std::string& obs) {
  // Written and committed on its own; the caller never sees a failure of the log.
  try {
    const bool propria = !conn_.InTransaction();
    if (propria) conn_.StartTransaction();
    try {
      conn_.ExecSQL(
          "INSERT INTO KAPRO.LOG_KAPRO (USUARIO, DATA, FORM, ACTION, OBSERVACAO) VALUES (USER, "
          "SYSDATE, :FORM, :ACTION, :OBS)",
          {Variant(form), Variant(action), Variant(obs)});
      if (propria) conn_.Commit();
    } catch (...) {
      if (propria && conn_.InTransaction()) conn_.Rollback();
      throw;
    }
  } catch (const std::exception&) {
  }
}

void TF_eDoc::ExcluiControleICMSSTRetido(double notaSaida) {
  conn_.ExecSQL(
      "BEGIN DELETE FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE SEQUENCIAL_NOTA_SAIDA = "
      ":P_NOTA_SAIDA; END;",
      {Variant(notaSaida)});
}

}  // namespace kapro
