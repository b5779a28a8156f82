/*
 * Sets a data set up for cached writing and limits which of its fields take part in it.
 */
#include "framework/db/gravacao_cache.h"

namespace kapro {

// The union adds its row even when no company is permitted, so the list has at least one entry.
const char* const kSqlEmpresasPermitidas =
    "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM (SELECT E.CODIGO_EMPRESA, "
    "'(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL "
    "FROM KAPRO_FIS.EMPRESA E "
    "WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS) "
    "UNION ALL SELECT 0, '<Todas>' FROM DUAL) ORDER BY 2";

void GravaEmCache(data::DataSet& q, data::UpdateSQL& upd, ComandosGravacaoTabela comandos) {
  q.SetCachedUpdates(true);
  q.SetUpdateObject(&upd);
  std::string insere, altera, exclui;
  comandos(insere, altera, exclui);
  upd.InsertSQL.SetText(insere);
  upd.ModifySQL.SetText(altera);
  upd.DeleteSQL.SetText(exclui);
}

void SoLeitura(data::DataSet& q, bool (*daTabela)(const std::string& coluna)) {
  for (int i = 0; i < q.FieldCount(); ++i) {
    data::Field& f = q.Fields(i);
    // Zero clears all the provider flags of a refused field; accepted fields keep the flags they
    // had.
    if (!daTabela(f.FieldName())) f.ProviderFlags = 0;
  }
}

}  // namespace kapro
