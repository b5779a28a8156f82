#pragma once
// A database with two orders (tests/sales/pedidos.sql) and the order print's queries on it (with
// KAPRO_TEST_ON_SERVER=1 a database of its own on the server).
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::teste {

class BasePedidos : public ::testing::Test {
 protected:
  BasePedidos();
  ~BasePedidos() override;

  // Hands the orders over in the list table and reopens `pedidos`.
  void Escolhe(std::initializer_list<int> sequenciais);
  // An order of `itens` items of product 101, priced 1,00 to `itens`,00.
  void CriaPedidoLongo(int sequencial, int itens);

  std::filesystem::path pasta;
  std::unique_ptr<db::testing::TestDatabase> servidor;  // on a server: its database
  std::unique_ptr<db::Connection> conn;
  std::unique_ptr<data::Query> pedidos;
  std::unique_ptr<data::Query> itens;
};

// The text of a PDF file (pdftotext -layout).
std::string PdfParaTexto(const std::string& pdf);

}  // namespace kapro::teste
