#include "database/routines/routines.h"

namespace kapro::database::routines {
namespace {

// Sum or greatest of one column of the entry invoice's tax rows of one tax and treatment.
db::RoutineSpec Tributo(const char* agregado, const char* coluna, int imposto, int tributacao) {
  const std::string sql = std::string("SELECT NVL(") + agregado + "(" + coluna +
                          "), 0) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA "
                          "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA AND CODIGO_TIPO_IMPOSTO = " +
                          std::to_string(imposto) +
                          " AND CODIGO_TIPO_TRIBUTACAO = " + std::to_string(tributacao);
  db::RoutineSpec spec;
  spec.Body = [sql](db::RoutineCall& call) { return call.Conn.SelectValue(sql, {call.Arg(0)}); };
  spec.MinArgs = 1;
  spec.MaxArgs = 1;
  spec.Returns = db::FieldType::Float;
  return spec;
}

db::RoutineSpec Natureza() {
  db::RoutineSpec spec;
  spec.Body = [](db::RoutineCall& call) {
    return call.Conn.SelectValue(
        "SELECT CODIGO_NATUREZA_OPERACAO FROM KAPRO_MAT.NOTA_ENTRADA "
        "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
        {call.Arg(0)});
  };
  spec.MinArgs = 1;
  spec.MaxArgs = 1;
  return spec;
}

constexpr int kIcms = 1;
constexpr int kIpi = 2;
constexpr int kPropria = 1;
constexpr int kSubstituicao = 2;

}  // namespace

void RegisterNotaEntrada(db::Connection& conn) {
  // The operation of the entry invoice: printed beside the name, and the one whose name prints.
  conn.RegisterRoutine("KAPRO_MAT.F_NATUREZA_OPERACAO", Natureza());
  conn.RegisterRoutine("KAPRO_MAT.NATUREZA_DEVOLUCAO", Natureza());
  conn.RegisterRoutine("KAPRO_MAT.F_ALIQUOTA_ICMS", Tributo("MAX", "ALIQUOTA", kIcms, kPropria));
  conn.RegisterRoutine("KAPRO_MAT.F_BASE_ICMS", Tributo("SUM", "BASE_CALCULO", kIcms, kPropria));
  conn.RegisterRoutine("KAPRO_MAT.F_VALOR_ICMS",
                       Tributo("SUM", "IMPOSTO_CREDITADO", kIcms, kPropria));
  conn.RegisterRoutine("KAPRO_MAT.F_VALOR_IPI",
                       Tributo("SUM", "IMPOSTO_CREDITADO", kIpi, kPropria));
  conn.RegisterRoutine("KAPRO_FIS.BASE_ICMS_SUBSTITUICAO_ENTR",
                       Tributo("SUM", "BASE_CALCULO", kIcms, kSubstituicao));
  conn.RegisterRoutine("KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO_ENTR",
                       Tributo("SUM", "IMPOSTO_CREDITADO", kIcms, kSubstituicao));
}

}  // namespace kapro::database::routines
