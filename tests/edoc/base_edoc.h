#pragma once
// A fresh database with the rows the e-document demo stands on (database/demo/demo.sql and
// demo_edoc.sql), the demo user's session, and the company's e-document server moved to a local
// server of the test (with KAPRO_TEST_ON_SERVER=1 the database is one of its own on the server).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "edoc/servidor_edoc_local.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/titles/boleto_servico_web.h"
#include "tests/collection/servico_falso.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::teste {

// An environment variable set for the object's life (a setting of the code under test).
class VariavelAmbiente {
 public:
  VariavelAmbiente(const char* nome, const std::string& valor);
  ~VariavelAmbiente();
  VariavelAmbiente(const VariavelAmbiente&) = delete;
  VariavelAmbiente& operator=(const VariavelAmbiente&) = delete;

 private:
  const char* FNome;
  std::string FAnterior;
  bool FHavia = false;
};

// The lines of `texto` (a page's text).
std::vector<std::string> Linhas(const std::string& texto);
// The lines of the golden file `nome` of tests/edoc/golden.
std::vector<std::string> LinhasGolden(const std::string& nome);

// The decoded attachment `nome` of a MIME message as the mail server received it ("" without
// it).
std::string Anexo(const std::string& mensagem, const std::string& nome);

// Marks exactly the notes `ids` of a manager's list (its SEL column).
void MarcaNotas(data::Query& lista, const std::vector<int>& ids);
struct BaseEdoc;
// `n` outgoing NF-e without key on the demo's load list 4200, ids from `primeiro` on (their
// invoices' too), in `situacao`; their ids.
std::vector<int> NotasNoRomaneio(BaseEdoc& base, int primeiro, int n, const std::string& situacao);
// The boleto web service's fake answering the batch registration with the integration ids
// `registrados` and the fetch of the first one's document (its list, print batch PR-01 and its
// PDF), and the hand-off's settings pointing at it (sandbox, the software house's CNPJ and
// token).
void PreparaServicoBoletoWeb(ServicoFalso& servico, ServicoWebBoleto& boletos,
                             const std::vector<std::string>& registrados);

struct BaseEdoc {
  BaseEdoc();
  ~BaseEdoc();
  BaseEdoc(const BaseEdoc&) = delete;
  BaseEdoc& operator=(const BaseEdoc&) = delete;
  // Points company 1 at `porta` of 127.0.0.1 with delimiter `delimitador`.
  void ApontaServidor(int porta, const std::string& delimitador = "|");
  std::string Valor(const std::string& sql);

  std::filesystem::path Pasta;
  std::unique_ptr<db::testing::TestDatabase> Servidor;
  std::unique_ptr<db::Connection> Conn;
};

// Another workstation's write (`sql` on its own connection), made once the server has received
// `pedidos` requests to `caminho`.
class EscritaConcorrente {
 public:
  EscritaConcorrente(const BaseEdoc& base, const edoc::ServidorEdocLocal& servidor,
                     std::string caminho, size_t pedidos, std::string sql);
  ~EscritaConcorrente();
  EscritaConcorrente(const EscritaConcorrente&) = delete;
  EscritaConcorrente& operator=(const EscritaConcorrente&) = delete;
  // Called once the answer is in: waits for the write and tells whether it ended "antes" or
  // "depois", or the database's error.
  std::string Termina();

 private:
  std::atomic<bool> respondido_{false};
  std::string resultado_;
  std::thread linha_;
};

// Another workstation's write (`sql` on its own connection) made now: "escrita" once done, the
// database's error, or "esperou" when it still waits for a lock after two seconds.
std::string EscreveDeOutraConexao(const BaseEdoc& base, const std::string& sql);

}  // namespace kapro::teste
