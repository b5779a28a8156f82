/*
 * Finds the PIS/COFINS rule of an item with one query that gathers the candidate rules of every
 * level as rows of the same shape, ranks them and keeps the first. The customer's nature is read
 * beforehand, because it decides which CFOP table and which columns of the classification take
 * part. A winning rule may still lack a situation code; RegraSemSituacao then turns its rank into
 * the message that names where to fill it in.
 */
#include "standalone/pis_cofins_nota_avulsa.h"

namespace kapro::avulsa {

// A rule wins by existing, even when its situation is empty. With a customer row and a CFOP row
// for the same classification, the ranks found are 1, 3 and 4, and rank 1 is returned without
// looking at what the others hold.
std::optional<RegraPisCofins> RegraPisCofinsMetodoB(db::Connection& conn, double cliente,
                                                    double cfop, double classificacao) {
  const Variant fisica = conn.SelectValue(
      "SELECT CASE WHEN NVL(C.CONSUMIDOR_FINAL, 0) = 1 OR E.TIPO_ENTIDADE = 'F' THEN 1 ELSE 0 "
      "END FROM KAPRO_FIN.CLIENTE C LEFT JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
      "C.ID_ENTIDADE WHERE C.CODIGO_CLIENTE = :CLIENTE",
      {Variant(cliente)});
  // A customer without a row, or with neither the flag nor entity type F, falls to the general
  // tables.
  const bool consumidor = !fisica.IsNullOrEmpty() && fisica.AsFloat() == 1;
  const std::string colunas =
      "CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS, ID_NATUREZA_RECEITA_PIS_COFINS, "
      "ID_OBSERVACAO_PIS_COFINS";
  const std::string porCfop =
      consumidor ? "SELECT " + colunas +
                       ", 1, 2 FROM KAPRO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA WHERE "
                       "SEQUENCIAL_NATUREZA_OPERACAO = :CFOP AND ID_CLASSIFICACAO_FISCAL = :CF"
                 : "SELECT " + colunas +
                       ", 0, 3 FROM KAPRO_FIS.CLASSIFICACAO_FISCAL_PC WHERE "
                       "SEQUENCIAL_NATUREZA_OPERACAO = :CFOP AND ID_CLASSIFICACAO_FISCAL = :CF";
  // The union matches columns by position, so the natural-person columns must keep the order of
  // `colunas`, followed by the consumer flag and the rank.
  const std::string propria =
      consumidor ? "SELECT CODIGO_SITUACAO_PC_FISICA, ALIQUOTA_PIS_FISICA, ALIQUOTA_COFINS_FISICA, "
                   "ID_NATUREZA_RECEITA_PC_FISICA, ID_OBSERVACAO_PC_FISICA, 1, 4"
                 : "SELECT " + colunas + ", 0, 4";
  auto q = conn.Prepare("SELECT R.* FROM (SELECT " + colunas +
                        ", 0 CONSUMIDOR_FINAL, 1 REGRA FROM KAPRO_FIS.CLASSIFICACAO_FISCAL_CLIENTE "
                        "WHERE CODIGO_CLIENTE = :CLIENTE AND ID_CLASSIFICACAO_FISCAL = :CF UNION "
                        "ALL " +
                        porCfop + " UNION ALL " + propria +
                        " FROM KAPRO_FIS.CLASSIFICACAO_FISCAL WHERE ID_CLASSIFICACAO_FISCAL = :CF) "
                        "R ORDER BY 7");
  q->SetParam("CLIENTE", Variant(cliente));
  q->SetParam("CFOP", Variant(cfop));
  q->SetParam("CF", Variant(classificacao));
  q->Execute();
  // The last branch yields a row for any existing classification, so no row means that neither it
  // nor a variation was found.
  if (!q->Next()) return std::nullopt;
  RegraPisCofins r;
  r.Situacao = q->IsNull(0) ? std::string() : q->AsString(0);
  r.AliquotaPis = q->IsNull(1) ? 0 : q->AsFloat(1);
  r.AliquotaCofins = q->IsNull(2) ? 0 : q->AsFloat(2);
  r.NaturezaReceita = q->Value(3);
  r.Observacao = q->Value(4);
  // Tells which set of columns supplied the rule, not what the customer is: a customer rule (rank
  // 1) carries 0 even for a final consumer.
  r.ConsumidorFinal = q->AsFloat(5) != 0;
  r.Regra = static_cast<int>(q->AsFloat(6));
  q->Close();
  return r;
}

AvisoRegraPisCofins RegraSemSituacao(const RegraPisCofins& regra, const std::string& classificacao,
                                     const std::string& cliente, const std::string& cfop) {
  // Ranks 1 and 2 give an information, the others a warning. Only the classification's own rule
  // needs ConsumidorFinal to choose its text, since ranks 2 and 3 already imply it.
  switch (regra.Regra) {
    case 1:
      return {
          "O Código da situação tributária para PIS/COFINS deve ser preenchido no cadastro "
          "classificação fiscal: " +
              classificacao + "na Aba \"Clientes\" para o cliente: " + cliente,
          false};
    case 2:
      return {
          "O Código da situação tributária para PIS/COFINS deve ser preenchido no cadastro "
          "classificação fiscal: " +
              classificacao +
              "na Aba (PIS/COFINS - Consumidor Final/Pessoa Física) para variação por cfop: " +
              cfop,
          false};
    case 3:
      return {
          "O Código da situação tributária para PIS/COFINS deve ser preenchido no cadastro de "
          "classificação fiscal: " +
              classificacao + " para variação por cfop: " + cfop,
          true};
    default:
      return {regra.ConsumidorFinal
                  ? "O Código da situação tributária para (PIS/COFINS - Consumidor Final/Pessoa "
                    "Física) deve ser preenchido no cadastro de classificação fiscal: " +
                        classificacao
                  : "O Código da situação tributária para PIS/COFINS deve ser preenchido no "
                    "cadastro de classificação fiscal: " +
                        classificacao,
              true};
  }
}

}  // namespace kapro::avulsa
