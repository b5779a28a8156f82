#include "prints/layout/consulta.h"

namespace kapro::prints {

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

}  // namespace kapro::prints
