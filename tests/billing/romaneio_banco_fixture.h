/*
 * Builds a small load list in the database and gives tests the means to extend it. SetUp opens a
 * connection, prepares an empty folder and inserts a customer, an order category, two products and
 * load list 97100 with two orders, each row after the ones it refers to. A test may then add a
 * carrier or automatic freight, and compose weights files with Linha and Arquivo. Numero and
 * Caixas read the outcome back through the same connection.
 */
#pragma once
// The load list in the database: the demo's load lists and their orders, read and changed
// through the load list's forms and rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "billing/romaneio/U_ControlePallet.h"
#include "billing/romaneio/U_Faturamento_Detalhe.h"
#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/romaneio/U_Faturamento_Detalhe_RomaneioPagamentoFrete.h"
#include "billing/romaneio/U_Faturamento_Detalhe_RomaneioValePedagio.h"
#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio_Frete.h"
#include "billing/romaneio/U_Faturamento_Detalhe_Romaneio_Remessa.h"
#include "billing/romaneio/U_Faturamento_Impressao_Parametros.h"
#include "billing/romaneio/romaneio_banco.h"
#include "billing/romaneio/sql_romaneio.h"
#include "core/exceptions.h"
#include "core/textfile.h"
#include "framework/forms/login_dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/database_fixture.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::romaneio {
namespace banco_teste {

class RomaneioBanco : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    conn = Open();
    // FreteAutomaticoDaExpedicao gives its employee this same user name, which is how the
    // permission reaches the session.
    conn->Session().User = "EXPEDICAO";
    // The process id keeps test programs running side by side out of each other's folder. Clearing
    // it first removes files left by an earlier process that had the same id.
    pasta = std::filesystem::temp_directory_path() / ("pesos-" + std::to_string(getpid()));
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, VALOR_LIMITE_PEDIDO, "
        "VALOR_LIMITE_CREDITO, BLOQUEIO_LIMITE_CLIENTE, TIPO_LIMITE_PEDIDO) VALUES "
        "(97001, 'FRIGORIFICO TESTE', 0, 100000, 0, 'P')");
    Exec(
        "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
        "BLOQUEIO_POR_LIMITE, TOLERANCIA) VALUES (97001, 'VENDA', 1, 10)");
    // Product 456 has a gross weight above its net weight, while 457 below has none, so both
    // situations are at hand.
    Exec(
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, UNIDADE_MEDIDA, PESO_LIQUIDO, "
        "PESO_BRUTO) VALUES (456, 'PICANHA', 'KG', 2, 2.1)");
    Exec(
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, UNIDADE_MEDIDA, PESO_LIQUIDO) "
        "VALUES (457, 'FRALDINHA', 'KG', 1)");
    Exec(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
        "DATA) VALUES (97100, 97100, 1, TRUNC(SYSDATE))");
    Pedido(1234, 97100);
    Pedido(1235, 97100);
    // Quantity times unit price gives 5 x 10 + 3 x 20 = 110 for order 1234 and 4 x 10 = 40 for
    // order 1235.
    Item(12341, 1234, 456, 5, 10.0);
    Item(12342, 1234, 457, 3, 20.0);
    Item(12351, 1235, 456, 4, 10.0);
  }
  void TearDown() override {
    // The connection is closed before the base fixture tears down.
    conn.reset();
    std::filesystem::remove_all(pasta);
    DatabaseTest::TearDown();
  }
  void Exec(const std::string& sql, const std::vector<Variant>& p = {}) { conn->ExecSQL(sql, p); }
  // Carrier 971, which issues its MDF-e automatically, on load list 97100 at the issuer's charge.
  void TransportadoraMdfe() {
    Exec(
        "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, "
        "MDFE_GERAR, GERA_MDFE_AUTOMATICO) VALUES (971, 'TRANSPORTES MDFE', 1, 1)");
    Exec(
        "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 971, "
        "CODIGO_MODALIDADE_FRETE = 0 WHERE SEQUENCIAL_ROMANEIO = 97100");
  }
  // Automatic freight on, and user EXPEDICAO (97902) allowed to close freight.
  void FreteAutomaticoDaExpedicao() {
    database::testing::ParametrosVendas(*conn, 1, "CALCULA_FRETE_AUTOMATICO", "1");
    Exec(
        "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, "
        "PERMITE_FECHAMENTO_FRETE_VENDA) VALUES (97902, 'EXPEDICAO', 'EXPEDICAO', 1)");
  }
  // Null or empty reads as 0, so a sum over no rows cannot be told from a real zero.
  double Numero(const std::string& sql, const std::vector<Variant>& p = {}) {
    const Variant v = conn->SelectValue(sql, p);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  // The order's key doubles as its number, hence :P twice in the statement with one value bound.
  void Pedido(int p, int r) {
    Exec(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, SITUACAO, "
        "SEQUENCIAL_ROMANEIO) VALUES (:P, :P, 1, 97001, 97001, TRUNC(SYSDATE), 'A', :R)",
        {Variant(p), Variant(r)});
  }
  // The original quantity starts equal to the quantity, both from :Q, so a later change to either
  // shows as a difference.
  void Item(int i, int p, int produto, double quantidade, double unitario) {
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, MODO_EMBARQUE, QUANTIDADE_ORIGINAL) "
        "VALUES (:I, :P, :C, :Q, 'P', :V, 'B', :Q)",
        {Variant(i), Variant(p), Variant(produto), Variant(quantidade), Variant(unitario)});
  }
  // A weights line of the order and product, box part "00000000".
  static std::string Linha(int pedido, const char* produto, const char* peso) {
    // Starts from 75 blanks and overwrites fields in place, so the length stays 75: the last
    // field, four characters from column 72, ends exactly there.
    std::string l(75, ' ');
    // Columns count from 1. Nothing cuts a value to its field: a product longer than 10 characters
    // would run into the weight at column 39, and a weight longer than 9 into column 48.
    auto poe = [&](int pos, const std::string& v) { l.replace(pos - 1, v.size(), v); };
    char p[8];
    // Six digits with leading zeros: order 1234 becomes "001234" and leaves column 7 blank.
    std::snprintf(p, sizeof p, "%06d", pedido);
    poe(1, p);
    poe(8, "00000000");
    poe(17, "000");
    poe(29, produto);
    poe(39, peso);
    poe(48, "000,500");
    poe(56, "001");
    poe(63, "20261218");
    poe(72, "0800");
    return l;
  }
  // The file is named after the order, padded as in Linha: order 1234 goes to 001234.EXP.
  void Arquivo(int pedido, const std::vector<std::string>& linhas) {
    char nome[16];
    std::snprintf(nome, sizeof nome, "%06d.EXP", pedido);
    WriteAnsiLines(pasta / nome, linhas);
  }
  // Counts boxes of the three items SetUp inserts; boxes of items a test adds itself are left out.
  double Caixas() {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO IN "
        "(12341, 12342, 12351)");
  }

  std::unique_ptr<db::Connection> conn;
  std::filesystem::path pasta;
};

}  // namespace banco_teste
}  // namespace kapro::romaneio
