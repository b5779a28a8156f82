/*
 * Looks for a row by account and species and reports only whether one exists; the values of the
 * selected columns are not read.
 */
#include "framework/db/boleto_liberacao.h"

#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro {

bool ExisteHomologacaoBoleto(db::Connection& conn, double SequencialContaCorrente,
                             double IdEspecieCobranca) {
  data::Query query(&conn);
  query.SQL.Assign({"SELECT hb.versao_patch, NVL(hb.homologado, 0) homologado,",
                    "       hb.chave_remessa_retorno", "  FROM KAPRO_FIN.HOMOLOGACAO_BOLETO hb",
                    " WHERE hb.id_especie_cobranca = :id_especie_cobranca",
                    "   AND hb.sequencial_conta_corrente = :sequencial_conta_corrente"});
  // ValorChave turns whole doubles into integers, so a species held as 12.0 is bound as 12.
  query.ParamByName("id_especie_cobranca").SetValue(ValorChave(IdEspecieCobranca));
  query.ParamByName("sequencial_conta_corrente").SetValue(ValorChave(SequencialContaCorrente));
  query.Open();
  return !query.IsEmpty();
}

}  // namespace kapro
