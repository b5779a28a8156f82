#include "edoc/nfse_nativo.h"

#include "core/kapro_util.h"
#include "edoc/texto_edoc.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro {

TNFSeNativo::TNFSeNativo(db::Connection& conn, const edoc::ClienteEdoc& cliente, std::string cidade,
                         Log log)
    : TNFSeEdoc(conn, cliente, std::move(cidade), std::move(log)) {
  tx2Obrigatorio_ = false;
}

std::string TNFSeNativo::linhaImpressora() {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT NVL(P.UTILIZA_IMPRESSAO_EDOC, 0) UTILIZA_IMPRESSAO_EDOC, P.IMPRESSORA FROM "
      "KAPRO.USUARIO_PREFERENCIAS P JOIN KAPRO_RH.FUNCIONARIO F ON F.ID_ENTIDADE = "
      "P.ID_ENTIDADE WHERE UPPER(F.USERNAME) = :U");
  q.ParamByName("U").SetValue(Variant(edoc::Maiusculas(edoc::Trim(UsuarioBanco(conn_)))));
  q.Open();
  if (q.IsEmpty()) return {};
  const int utiliza = q.FieldByName("UTILIZA_IMPRESSAO_EDOC").AsInteger();
  if (utiliza == 0 || utiliza == 1) return {};
  return "IMPRESSORA=" + q.FieldByName("IMPRESSORA").AsString();
}

}  // namespace kapro
