/*
 * Gives each test its own database and the means to disturb it. BaseEdoc creates the database,
 * opens the main connection and runs the demo scripts over it; the other helpers then add notes,
 * mark list rows or point services at local fakes. The concurrent writers open a second connection
 * to the same database and report as text how their write ended, which lets a test see whether the
 * code under test was holding a lock.
 */
#include "tests/edoc/base_edoc.h"

#include <unistd.h>

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <sstream>

#include "core/textfile.h"
#include "database/loader.h"
#include "platform/db/sql_lexer.h"
#include "tests/database/create_test_database.h"

namespace kapro::teste {

// Works on the raw message: the part's body starts after the first blank line following the
// filename, hence the 4 skipped characters, and ends at the line break before the next "--"
// boundary. Qt's default decoding skips the line breaks inside the Base64 text.
std::string Anexo(const std::string& mensagem, const std::string& nome) {
  const size_t cabecalho = mensagem.find("filename=\"" + nome + "\"");
  if (cabecalho == std::string::npos) return {};
  const size_t inicio = mensagem.find("\r\n\r\n", cabecalho) + 4;
  const size_t fim = mensagem.find("\r\n--", inicio);
  return QByteArray::fromBase64(QByteArray::fromStdString(mensagem.substr(inicio, fim - inicio)))
      .toStdString();
}

namespace fs = std::filesystem;

// FNome keeps the pointer and not a copy, so the name must outlive the object, as a literal does.
// FHavia tells a variable that was set but empty from one that did not exist, which the destructor
// must unset.
VariavelAmbiente::VariavelAmbiente(const char* nome, const std::string& valor) : FNome(nome) {
  if (const char* v = std::getenv(nome)) {
    FAnterior = v;
    FHavia = true;
  }
  setenv(nome, valor.c_str(), 1);
}

VariavelAmbiente::~VariavelAmbiente() {
  if (FHavia)
    setenv(FNome, FAnterior.c_str(), 1);
  else
    unsetenv(FNome);
}

// `registrados` needs at least one id, since the list answer uses front(), and the ids go into the
// JSON unescaped. Ids A and B give {"idintegracao":"A"},{"idintegracao":"B"}.
void PreparaServicoBoletoWeb(ServicoFalso& servico, ServicoWebBoleto& boletos,
                             const std::vector<std::string>& registrados) {
  std::string sucesso;
  for (const std::string& id : registrados)
    sucesso += (sucesso.empty() ? "" : ",") + std::string(R"({"idintegracao":")") + id + "\"}";
  servico.Responde(
      "POST", "/api/v1/boletos/lote",
      {200, R"({"_status":"sucesso","_dados":{"_sucesso":[)" + sucesso + R"(],"_falha":[]}})"});
  servico.Responde("GET", "/api/v1/boletos/impressao/lote/", {200, "%PDF-1.4 boleto %%EOF"});
  servico.Responde("GET", "/api/v1/boletos",
                   {200, R"({"_dados":[{"situacao":"emitido","idintegracao":")" +
                             registrados.front() + R"("}]})"});
  servico.Responde("POST", "/api/v1/boletos/impressao/lote",
                   {200, R"({"_status":"sucesso","_dados":{"protocolo":"PR-01"}})"});
  const std::string endereco = servico.Endereco();
  // The address is captured by value, so the settings stay readable on their own, but the fake
  // must still be running when they are used.
  boletos.Configuracao = [endereco](const char* variavel, const char*, const char*) -> std::string {
    const std::string v = variavel;
    if (v == "KAPRO_PLUGBOLETO_PRODUCAO") return "0";
    if (v.find("SANDBOX") != std::string::npos) return endereco;
    if (v == "KAPRO_PLUGBOLETO_CNPJ_SH") return "11111111000191";
    if (v == "KAPRO_PLUGBOLETO_TOKEN_SH") return "0123456789abcdef";
    return {};
  };
}

BaseEdoc::BaseEdoc() {
  static std::atomic<int> contador{0};
  // Process id and counter keep parallel runs and several bases of one process apart: the second
  // base of process 1234 uses kapro-edoc-1234-1. The folder is emptied first because process ids
  // come round again.
  Pasta = fs::temp_directory_path() /
          ("kapro-edoc-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
  fs::remove_all(Pasta);
  fs::create_directories(Pasta);
  const std::string arquivo = db::testing::LoaderTarget((Pasta / "base.db").string(), Servidor);
  database::testing::CreateTestDatabase(arquivo, {});
  db::ConnectParams params;
  params.Database = arquivo;
  Conn = database::OpenDatabase(params);
  Conn->Session().User = "DEMO";
  Conn->Session().Company = 1;
  const fs::path raiz(KAPRO_SOURCE_DIR);
  for (const fs::path& p : {raiz / "database/demo/demo.sql", raiz / "database/demo/demo_edoc.sql",
                            raiz / "database/demo/demo_nfe_emissao.sql"})
    for (const std::string& c : db::SplitStatements(ReadFileBytes(p))) Conn->ExecSQL(c);
}

// Unlisted rows are written as 0, so earlier marks do not survive; ids absent from the list are
// ignored. The cursor ends past the last row.
void MarcaNotas(data::Query& lista, const std::vector<int>& ids) {
  for (lista.First(); !lista.Eof(); lista.Next()) {
    const int id = static_cast<int>(lista.FieldByName("ID_NOTA_FISCAL").AsFloat());
    lista.Edit();
    lista.FieldByName("SEL").SetValue(
        Variant(std::find(ids.begin(), ids.end(), id) != ids.end() ? 1 : 0));
    lista.Post();
  }
}

std::vector<int> NotasNoRomaneio(BaseEdoc& base, int primeiro, int n, const std::string& situacao) {
  std::vector<int> ids;
  for (int id = primeiro; id < primeiro + n; ++id) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
        "SITUACAO, TIPO_DOCUMENTO, DATA_CRIACAO) VALUES (:I, 1, :I, :S, 1, SYSDATE)",
        {Variant(id), Variant(situacao)});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "ID_NOTA_FISCAL, SEQUENCIAL_ROMANEIO) VALUES (:I, 1, :I, :I, 4200)",
        {Variant(id)});
    ids.push_back(id);
  }
  return ids;
}

BaseEdoc::~BaseEdoc() {
  // The connection closes before its database and folder go. The error_code form of remove_all
  // reports a failure without throwing, which a destructor must not do.
  Conn.reset();
  Servidor.reset();
  std::error_code erro;
  fs::remove_all(Pasta, erro);
}

void BaseEdoc::ApontaServidor(int porta, const std::string& delimitador) {
  Conn->ExecSQL(
      "UPDATE KAPRO_NFE.PARAMETROS SET XML_HOST = '127.0.0.1', XML_PORTA = :P, "
      "EDOC_DELIMITADOR = :D WHERE CODIGO_EMPRESA = 1",
      {Variant(porta), Variant(delimitador)});
}

// A closing line break adds no empty line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Linhas(const std::string& texto) {
  std::istringstream in(texto);
  std::vector<std::string> linhas;
  for (std::string l; std::getline(in, l);) linhas.push_back(l);
  return linhas;
}

std::vector<std::string> LinhasGolden(const std::string& nome) {
  return Linhas(
      ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/edoc/golden" / nome));
}

std::string BaseEdoc::Valor(const std::string& sql) {
  const Variant v = Conn->SelectValue(sql, {});
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

namespace {

std::shared_ptr<db::Connection> OutraConexao(const BaseEdoc& base) {
  db::ConnectParams params;
  params.Database =
      base.Servidor ? base.Servidor->Params().Database : (base.Pasta / "base.db").string();
  return database::OpenDatabase(params);
}

}  // namespace

EscritaConcorrente::EscritaConcorrente(const BaseEdoc& base,
                                       const edoc::ServidorEdocLocal& servidor, std::string caminho,
                                       size_t pedidos, std::string sql) {
  // Opened on the caller's thread, so a failed connection throws from the constructor and not
  // inside the thread. `servidor` is held by reference and must outlive this object.
  std::shared_ptr<db::Connection> conn = OutraConexao(base);
  linha_ = std::thread(
      [this, &servidor, conn, caminho = std::move(caminho), pedidos, sql = std::move(sql)] {
        const auto recebidos = [&] {
          size_t n = 0;
          for (const auto& p : servidor.Pedidos())
            if (p.Caminho == caminho) ++n;
          return n;
        };
        // respondido_ also ends the wait, so a request that never comes cannot hang the join.
        while (recebidos() < pedidos && !respondido_)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        try {
          conn->ExecSQL(sql);
          // Read after the write returns: a write held by a lock until Termina was called reports
          // "depois", one that passed at once "antes".
          resultado_ = respondido_ ? "depois" : "antes";
        } catch (const std::exception& e) {
          resultado_ = e.what();
        }
      });
}

EscritaConcorrente::~EscritaConcorrente() {
  respondido_ = true;
  if (linha_.joinable()) linha_.join();
}

std::string EscritaConcorrente::Termina() {
  respondido_ = true;
  // Joins unconditionally, so call it once; the destructor joins only when this was not called.
  linha_.join();
  return resultado_;
}

std::string EscreveDeOutraConexao(const BaseEdoc& base, const std::string& sql) {
  // Shared with the detached thread, which may set the result after the caller has given up
  // waiting.
  auto resultado = std::make_shared<std::promise<std::string>>();
  std::future<std::string> pronto = resultado->get_future();
  // Left to finish alone when a lock holds it: the waiting caller owns that lock.
  std::thread([conn = OutraConexao(base), sql, resultado] {
    try {
      conn->ExecSQL(sql);
      resultado->set_value("escrita");
    } catch (const std::exception& e) {
      resultado->set_value(e.what());
    }
  }).detach();
  return pronto.wait_for(std::chrono::seconds(2)) == std::future_status::ready ? pronto.get()
                                                                               : "esperou";
}

}  // namespace kapro::teste
