#pragma once
// A fresh demo database with the return fixture (tests/collection/fixtures/retorno.sql), the
// importers as Bancora exports them, and helpers that build bank return records by placing
// their fields at the layout's positions.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collection/returns/importa_retorno.h"
#include "collection/returns/processa_retorno.h"
#include "platform/db/connection.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::teste {

// The importers by exported name, as Bancora's export table resolves them.
RotinaRetorno ImportadorDeTeste(std::string_view nome);

// A record of `largura` blanks with each text placed at its 1-based position.
std::string Registro(int largura, const std::vector<std::pair<int, std::string>>& campos);
// Digits right-aligned in `largura` zeros.
std::string Zeros(long long valor, int largura);
// Records joined with CR LF, each ended by it.
std::string Arquivo(const std::vector<std::string>& registros);

// The bank's CNAB 240 return of a CNAB 240 remittance: the file and batch headers marked as a
// return, a T and a U segment for each P segment (its nosso número, document, due date, value
// and the company's control number at their return positions), the trailers. Each title is
// answered with `ocorrencia`, paid in full on `data` (DDMMYYYY), credited on `credito`.
std::string RetornoCnab240DaRemessa(const std::string& remessa, const std::string& ocorrencia,
                                    const std::string& data, const std::string& credito);

// A new return of the account's bank and company, on `conn` (in its transaction, if any).
double InsereRetorno(db::Connection& conn, double conta);

struct BaseRetorno {
  BaseRetorno();
  ~BaseRetorno();
  BaseRetorno(const BaseRetorno&) = delete;
  BaseRetorno& operator=(const BaseRetorno&) = delete;

  // A new return of the account's bank and company.
  double NovoRetorno(double conta);
  // Writes `bytes` as a file named `nome` in the folder and imports it into the return.
  ResultadoImportacao Importa(double retorno, const std::string& nome, const std::string& bytes);
  // The same in two steps: the file written, then imported.
  void Escreve(const std::string& nome, const std::string& bytes);
  ResultadoImportacao ImportaEscrito(double retorno, const std::string& nome);
  ResultadoProcessamento Processa(double retorno);
  // Writes `linhas` settling lines into the return as an import leaves them (account 40, bank
  // 237), spread over `titulos` new titles from 100000 on (one line a title when they are as
  // many; every line of the one title when it is 1), and the return's file (a CNAB 400 record a
  // line) beside them, logged as the import logs it.
  void PreencheLinhas(double retorno, int linhas, int titulos);
  int64_t Conta(const std::string& sql, const std::vector<Variant>& params = {});

  std::filesystem::path Pasta;
  std::unique_ptr<db::testing::TestDatabase> Servidor;  // on a server: its database
  std::string Alvo;  // the database another connection opens: the file or the server's
  std::unique_ptr<db::Connection> Conn;
  std::vector<std::string> Mensagens;  // every message shown, in order
  bool Recusa = false;                 // answer No to every question
};

}  // namespace kapro::teste
