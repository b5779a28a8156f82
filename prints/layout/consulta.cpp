/*
 * Turns the rows of a parameterised statement into records keyed by column name, and finds a
 * company's first free invoice number by counting up from its sequence.
 */
#include "prints/layout/consulta.h"

#include "core/format.h"

namespace kapro::prints {
namespace {

const char* const kSqlProximaNota =
    "SELECT MAX(SEQUENCIA_NOTA) + 1 FROM KAPRO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = "
    ":EMPRESA";

const char* const kSqlNumeroOcupado =
    "SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = :EMPRESA AND NOTA_SAIDA = :NOTA";

}  // namespace

std::vector<Registro> Consulta(db::Connection& conn, const char* sql,
                               const std::vector<std::pair<const char*, Variant>>& params) {
  auto st = conn.Prepare(sql);
  for (const auto& [nome, valor] : params) st->SetParam(nome, valor);
  st->Execute();
  std::vector<Registro> linhas;
  while (st->Next()) {
    Registro r;
    for (int c = 0; c < st->ColumnCount(); ++c) r.Define(st->ColumnAt(c).Name, st->Value(c));
    linhas.push_back(std::move(r));
  }
  return linhas;
}

double ProximaNotaEmpresa(db::Connection& conn, const Variant& empresa) {
  const Variant proxima = conn.SelectValue(kSqlProximaNota, {empresa});
  // MAX over no rows still returns one row, holding Null, and Null plus 1 stays Null; hence the
  // test.
  double numero = proxima.IsNull() ? 1 : proxima.AsFloat();
  // With 42 from the sequence and invoices 42 and 43 already stored, both probes find a row and 44
  // is returned.
  while (
      !conn.SelectValue(kSqlNumeroOcupado, {empresa, Variant(FormatFloat("0", numero))}).IsNull())
    numero += 1;
  return numero;
}

}  // namespace kapro::prints
