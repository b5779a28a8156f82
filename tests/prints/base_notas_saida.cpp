#include "tests/prints/base_notas_saida.h"

#include <unistd.h>

#include <atomic>
#include <sstream>

#include "core/textfile.h"
#include "database/loader.h"
#include "platform/db/sql_lexer.h"

namespace kapro::teste {

BaseNotasSaida::BaseNotasSaida() {
  static std::atomic<int> contador{0};
  pasta = std::filesystem::temp_directory_path() /
          ("kapro-notas-saida-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  const std::string arquivo = db::testing::LoaderTarget((pasta / "base.db").string(), servidor);
  database::CreateDatabase(arquivo, {});
  db::ConnectParams params;
  params.Database = arquivo;
  conn = database::OpenDatabase(params);
  conn->SetClock([] { return EncodeDateTime({2026, 12, 18}, {14, 30, 5, 0}); });
  const std::string sql =
      ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo/demo_notas_saida.sql");
  for (const std::string& comando : db::SplitStatements(sql)) conn->ExecSQL(comando);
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
  conn.reset();
  servidor.reset();
  std::error_code erro;
  std::filesystem::remove_all(pasta, erro);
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
