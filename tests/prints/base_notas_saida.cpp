#include "tests/prints/base_notas_saida.h"

#include <sstream>

#include "core/textfile.h"

namespace kapro::teste {

BaseNotasSaida::BaseNotasSaida() {
  conn->SetClock([] { return EncodeDateTime({2026, 12, 18}, {14, 30, 5, 0}); });
  banco.Executa("database/demo/demo_notas_saida.sql");
  // The demo company as the demo has it, a wholesaler as company 2, and company 1's numbers.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CGC, "
      "TIPO_PESSOA, CIDADE, UF, RAMO_ATIVIDADE) VALUES (1, 'FRIGORIFICO DEMONSTRACAO LTDA', "
      "'FRIGODEMO', '11222333000181', 'J', 'CAMPINAS', 'SP', 'FRIG')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CGC, "
      "TIPO_PESSOA, CIDADE, UF, RAMO_ATIVIDADE) VALUES (2, 'ATACADO CENTRAL DE ALIMENTOS LTDA', "
      "'ATACENTRAL', '55666777000188', 'J', 'UBERABA', 'MG', 'ATAC')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) VALUES (1, "
      "7000)");
  conn->ExecSQL(
      "INSERT INTO KAPRO.CONFIG_KAPRO (CALCULO_FATURAMENTO, CONTROLA_FORMULARIO) "
      "VALUES ('METODO_A', 0)");
  conn->ExecSQL("BEGIN KAPRO.PKG_KAPRO.SET_EMPRESA(1); END;");
  servicos = std::make_shared<print::RecordingTextPrinterServices>();
}

BaseNotasSaida::~BaseNotasSaida() {
  form.reset();
}

bool BaseNotasSaida::Escolhe(std::initializer_list<int> ids, std::optional<double> numeroInicial) {
  std::vector<double> notas(ids.begin(), ids.end());
  form = std::make_unique<host::NotasFaturadas>(*conn, servicos, notas.empty() ? 0 : notas[0]);
  servicos->printed.clear();
  servicos->previewed.clear();
  std::ostringstream err;
  return host::PreparaNotas(*conn, *form, notas, numeroInicial, err);
}

std::string BaseNotasSaida::Impresso() const {
  if (!servicos->printed.empty()) return servicos->printed.back().Text();
  return servicos->previewed.empty() ? std::string() : servicos->previewed.back().Text();
}

std::string BaseNotasSaida::Sql(const std::string& select) {
  return conn->SelectValue(select).AsString();
}

std::string BaseNotasSaida::Nota(int id) {
  return Sql(
      "SELECT SITUACAO || '/' || NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA "
      "WHERE SEQUENCIAL_NOTA_SAIDA = " +
      std::to_string(id));
}

std::filesystem::path GoldenSaida(const std::string& nome) {
  return std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/prints/golden/saida" / nome;
}

}  // namespace kapro::teste
