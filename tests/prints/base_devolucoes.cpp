#include "tests/prints/base_devolucoes.h"

#include "core/textfile.h"
#include "framework/db/clausula_in.h"

namespace kapro::teste {

BaseDevolucoes::BaseDevolucoes() {
  conn->SetClock([] { return EncodeDateTime({2026, 12, 18}, {14, 30, 5, 0}); });
  banco.Executa("database/demo/demo_prints.sql");
  servicos = std::make_shared<print::RecordingTextPrinterServices>();
  rd = std::make_unique<print::TRDprint>(servicos);
}

BaseDevolucoes::~BaseDevolucoes() {
  rd.reset();
}

void BaseDevolucoes::Escolhe(std::initializer_list<int> ids) {
  LimpaClausulaIn(*conn, 0);
  for (int id : ids) InsereClausulaIn(*conn, 0, Variant(id));
  lista.atual = ids.size() > 0 ? *ids.begin() : 0;
  servicos->printed.clear();
  servicos->previewed.clear();
}

std::string BaseDevolucoes::Impresso() const {
  if (!servicos->printed.empty()) return servicos->printed.back().Text();
  return servicos->previewed.empty() ? std::string() : servicos->previewed.back().Text();
}

std::string BaseDevolucoes::Sql(const std::string& select) {
  return conn->SelectValue(select).AsString();
}

std::filesystem::path Golden(const std::string& nome) {
  return std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/prints/golden" / nome;
}

}  // namespace kapro::teste
