/*
 * Registers on a connection the SQL functions that report on one outgoing invoice, each taking the
 * invoice key as its single argument. The operation code and name both start from kSqlNatureza, so
 * they agree on which item speaks for the invoice. The tax figures share one query shape, built
 * once by Tributo at registration and run at each call.
 */
#include "core/Rotinas.h"
#include "database/routines/routines.h"

namespace kapro::database::routines {
namespace {

// Sum or greatest of one column of the outgoing invoice's tax rows of one tax and treatment.
db::RoutineSpec Tributo(const char* agregado, const char* coluna, int imposto, int tributacao) {
  // Column and aggregate names cannot be bound as parameters, so they go into the text, and only
  // literals from this file may be passed. An aggregate over no rows is NULL, which NVL turns into
  // 0. VALOR_IPI, for one, sums IMPOSTO_DEBITADO where the tax is 2 and the treatment 1.
  const std::string sql = std::string("SELECT NVL(") + agregado + "(" + coluna +
                          "), 0) FROM KAPRO_FIS.TRIBUTACAO_SAIDA "
                          "WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND CODIGO_TIPO_IMPOSTO = " +
                          std::to_string(imposto) +
                          " AND CODIGO_TIPO_TRIBUTACAO = " + std::to_string(tributacao);
  return SoLeitura(Funcao(
      1, [sql](db::RoutineCall& call) { return call.Conn.SelectValue(sql, {call.Arg(0)}); },
      db::FieldType::Float));
}

// The invoice's operation: that of its first item (in the order they were typed), a
// standalone invoice's or a billed one's (whose items keep it as text).
const char* const kSqlNatureza = R"(SELECT CODIGO_NATUREZA_OPERACAO FROM (
SELECT CODIGO_NATUREZA_OPERACAO, 1 ORIGEM, SEQUENCIAL_ITEM_NOTA_SERVICO ITEM
FROM KAPRO_MAT.ITEM_NOTA_SERVICO
WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND CODIGO_NATUREZA_OPERACAO IS NOT NULL
UNION ALL
SELECT TO_NUMBER(CODIGO_NATUREZA_OPERACAO), 2 ORIGEM, SEQUENCIAL_ITEM_SAIDA ITEM
FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO
WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND CODIGO_NATUREZA_OPERACAO IS NOT NULL) N
ORDER BY ORIGEM, ITEM LIMIT 1)";

// The first two match CODIGO_TIPO_IMPOSTO, the last two CODIGO_TIPO_TRIBUTACAO. All are plain
// ints, so swapped arguments to Tributo would still compile.
constexpr int kIcms = 1;
constexpr int kIpi = 2;
constexpr int kPropria = 1;
constexpr int kSubstituicao = 5;  // CODIGO_TIPO_TRIBUTACAO: 1 taxed, 2 exempt, 5 by substitution

}  // namespace

void RegisterNotaSaida(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_VEN.CODIGO_NATUREZA", SoLeitura(Funcao(1, [](db::RoutineCall& call) {
                         // ORIGEM sorts before ITEM, so a service item wins over a product item
                         // even when its sequence number is higher.
                         return call.Conn.SelectValue(kSqlNatureza, {call.Arg(0)});
                       })));
  conn.RegisterRoutine("KAPRO_VEN.DESCRICAO_NATUREZA",
                       SoLeitura(Funcao(
                           1,
                           [](db::RoutineCall& call) {
                             const Variant codigo =
                                 call.Conn.SelectValue(kSqlNatureza, {call.Arg(0)});
                             // No item carries an operation, so there is no name to look up.
                             if (codigo.IsNull()) return Variant::Null();
                             return call.Conn.SelectValue(
                                 "SELECT NOME FROM KAPRO_MAT.NATUREZA_OPERACAO "
                                 "WHERE CODIGO_NATUREZA_OPERACAO = :CODIGO",
                                 {codigo});
                           },
                           db::FieldType::String)));
  // Rates do not add up: rows at 12 and 18 give 18, not 30.
  conn.RegisterRoutine("KAPRO_FIS.ALIQUOTA_ICMS", Tributo("MAX", "ALIQUOTA", kIcms, kPropria));
  conn.RegisterRoutine("KAPRO_FIS.BASE_ICMS", Tributo("SUM", "BASE_CALCULO", kIcms, kPropria));
  conn.RegisterRoutine("KAPRO_FIS.VALOR_ICMS", Tributo("SUM", "IMPOSTO_DEBITADO", kIcms, kPropria));
  conn.RegisterRoutine("KAPRO_FIS.VALOR_IPI", Tributo("SUM", "IMPOSTO_DEBITADO", kIpi, kPropria));
  // Treatment 5 keeps these amounts apart from BASE_ICMS, which reads the same column for
  // treatment 1.
  conn.RegisterRoutine("KAPRO_FIS.BASE_ICMS_SUBSTITUICAO",
                       Tributo("SUM", "BASE_CALCULO", kIcms, kSubstituicao));
  conn.RegisterRoutine("KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO",
                       Tributo("SUM", "IMPOSTO_DEBITADO", kIcms, kSubstituicao));
}

}  // namespace kapro::database::routines
