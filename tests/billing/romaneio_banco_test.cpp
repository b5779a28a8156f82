// The load list in the database: weights import, credit checks, closing and reopening, the
// warehouse's return file, freight closing, CT-e orders, MDF-e rule and freight payment totals.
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
namespace {

class RomaneioBanco : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    conn = Open();
    conn->Session().User = "EXPEDICAO";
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
    Item(12341, 1234, 456, 5, 10.0);
    Item(12342, 1234, 457, 3, 20.0);
    Item(12351, 1235, 456, 4, 10.0);
  }
  void TearDown() override {
    conn.reset();
    std::filesystem::remove_all(pasta);
    DatabaseTest::TearDown();
  }
  void Exec(const std::string& sql, const std::vector<Variant>& p = {}) { conn->ExecSQL(sql, p); }
  double Numero(const std::string& sql, const std::vector<Variant>& p = {}) {
    const Variant v = conn->SelectValue(sql, p);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  void Pedido(int p, int r) {
    Exec(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, SITUACAO, "
        "SEQUENCIAL_ROMANEIO) VALUES (:P, :P, 1, 97001, 97001, TRUNC(SYSDATE), 'A', :R)",
        {Variant(p), Variant(r)});
  }
  void Item(int i, int p, int produto, double quantidade, double unitario) {
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, MODO_EMBARQUE, QUANTIDADE_ORIGINAL) "
        "VALUES (:I, :P, :C, :Q, 'P', :V, 'B', :Q)",
        {Variant(i), Variant(p), Variant(produto), Variant(quantidade), Variant(unitario)});
  }
  // A weights line of the order and product, box part "00000000".
  static std::string Linha(int pedido, const char* produto, const char* peso) {
    std::string l(75, ' ');
    auto poe = [&](int pos, const std::string& v) { l.replace(pos - 1, v.size(), v); };
    char p[8];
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
  void Arquivo(int pedido, const std::vector<std::string>& linhas) {
    char nome[16];
    std::snprintf(nome, sizeof nome, "%06d.EXP", pedido);
    WriteAnsiLines(pasta / nome, linhas);
  }
  double Caixas() {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO IN "
        "(12341, 12342, 12351)");
  }

  std::unique_ptr<db::Connection> conn;
  std::filesystem::path pasta;
};

TEST_F(RomaneioBanco, ImportaPesosTudoOuNada) {
  // Only one order has its file: the other is named and nothing is written.
  Arquivo(1234, {Linha(1234, "0456", "0010,200")});
  try {
    ImportaPesos(*conn, 97100, pasta);
    FAIL();
  } catch (const ERecusa& e) {
    EXPECT_STREQ(e.what(), "Arquivo: (001235.EXP) para importação não Encontrado!!!");
  }
  EXPECT_EQ(Caixas(), 0);
  // A bad line in the second file: refused with its number; the first file's boxes go too.
  Arquivo(1235, {Linha(1235, "0456", "0008,000"), Linha(1235, "0456", "00x8,000")});
  try {
    ImportaPesos(*conn, 97100, pasta);
    FAIL();
  } catch (const ERecusa& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Arquivo 001235.EXP, linha 2: ", 0), 0u) << e.what();
  }
  EXPECT_EQ(Caixas(), 0);
  // A product that is no item of the order is refused as well.
  Arquivo(1235, {Linha(1235, "0457", "0008,000")});
  EXPECT_THROW(ImportaPesos(*conn, 97100, pasta), ERecusa);
  EXPECT_EQ(Caixas(), 0);
  Arquivo(1234, {Linha(1234, "0456", "0010,200"), Linha(1234, "0456", "0000,300"),
                 Linha(1234, "0457", "0003,000")});
  Arquivo(1235, {Linha(1235, "0456", "0008,000")});
  ImportaPesos(*conn, 97100, pasta);
  EXPECT_EQ(Caixas(), 4);
  EXPECT_EQ(conn->SelectValue("SELECT NUMERO_CAIXA || '/' || ID_LOTE FROM "
                              "KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = 12351")
                .AsString(),
            "90456000800/"
            "90456000800"
            "000000000"
            "0456"
            "0008"
            "000"
            "0"
            "261218");
  // The item is its boxes: pieces, net and gross weight; every item of the orders shipped.
  EXPECT_DOUBLE_EQ(Numero("SELECT QUANTIDADE_PESO FROM KAPRO_VEN.ITEM_PEDIDO "
                          "WHERE SEQUENCIAL_ITEM = 12341"),
                   10.5);
  EXPECT_DOUBLE_EQ(Numero("SELECT QUANTIDADE_PESO_BRUTO FROM KAPRO_VEN.ITEM_PEDIDO "
                          "WHERE SEQUENCIAL_ITEM = 12341"),
                   11.5);
  EXPECT_EQ(Numero("SELECT QUANTIDADE_EXPEDIDO FROM KAPRO_VEN.ITEM_PEDIDO "
                   "WHERE SEQUENCIAL_ITEM = 12341"),
            2);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO IN "
                   "(1234, 1235) AND EXPEDIDO = 1"),
            3);
}

// The same files imported twice: refused naming the file and the load list, nothing stored
// again; a new weighing of the same load list (one box more) still imports. A file with a
// negative weight or a line without its separators is refused by its line.
TEST_F(RomaneioBanco, ArquivoDePesosRepetidoOuRuimRecusado) {
  Arquivo(1234, {Linha(1234, "0456", "0010,200"), Linha(1234, "0456", "0010,200")});
  Arquivo(1235, {Linha(1235, "0456", "0008,000")});
  ImportaPesos(*conn, 97100, pasta);
  EXPECT_EQ(Caixas(), 3);
  try {
    ImportaPesos(*conn, 97100, pasta);
    FAIL();
  } catch (const ERecusa& e) {
    EXPECT_STREQ(e.what(),
                 "O arquivo 001234.EXP já foi importado no romaneio 97100: suas caixas já estão "
                 "gravadas.");
  }
  EXPECT_EQ(Caixas(), 3);
  // Two identical boxes stored; a file of three of them has one that is new.
  Arquivo(1234, {Linha(1234, "0456", "0010,200"), Linha(1234, "0456", "0010,200"),
                 Linha(1234, "0456", "0010,200")});
  Arquivo(1235, {Linha(1235, "0456", "0009,000")});
  ImportaPesos(*conn, 97100, pasta);
  EXPECT_EQ(Caixas(), 7);

  std::string semSeparador = Linha(1235, "0456", "0009,000");
  semSeparador[15] = '0';
  const struct {
    std::string linha;
    const char* mensagem;
  } ruins[] = {
      {Linha(1235, "0456", "-009,000"),
       "Arquivo 001235.EXP, linha 2: Valor negativo no campo peso: \"-009,000\""},
      {semSeparador,
       "Arquivo 001235.EXP, linha 2: Linha sem os separadores dos campos (75 posições, brancos "
       "nas posições 7, 16, 20 a 28, 33 a 38, 47, 55, 59 a 62 e 71)."},
      {Linha(1235, "0456", "9,0,0"),
       "Arquivo 001235.EXP, linha 2: Valor inválido no campo peso: \"9,0,0\""},
  };
  Arquivo(1234, {Linha(1234, "0456", "0011,000")});
  for (const auto& r : ruins) {
    Arquivo(1235, {Linha(1235, "0456", "0007,000"), r.linha});
    try {
      ImportaPesos(*conn, 97100, pasta);
      ADD_FAILURE() << "aceito: " << r.linha;
    } catch (const ERecusa& e) {
      EXPECT_STREQ(e.what(), r.mensagem);
    }
    EXPECT_EQ(Caixas(), 7);
  }
}

// A weights file that another user made a link (to a file of their choice) is not read.
TEST_F(RomaneioBanco, ArquivoDePesosQueEUmLinkNaoELido) {
  Arquivo(1234, {Linha(1234, "0456", "0010,200")});
  Arquivo(9999, {Linha(1235, "0456", "0008,000")});
  std::filesystem::create_symlink(pasta / "009999.EXP", pasta / "001235.EXP");
  try {
    ImportaPesos(*conn, 97100, pasta);
    ADD_FAILURE() << "o link foi lido";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("001235.EXP"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Caixas(), 0);
}

TEST_F(RomaneioBanco, CreditoRecusaEPassa) {
  // Per-order limit of 100: an order worth 150 is refused, 90 passes.
  Exec("UPDATE KAPRO_FIN.CLIENTE SET VALOR_LIMITE_PEDIDO = 100 WHERE CODIGO_CLIENTE = 97001");
  try {
    ConfereCreditoItem(*conn, 1234, 10, 150, 150, false);
    FAIL();
  } catch (const ERecusa& e) {
    EXPECT_STREQ(e.what(), "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
  }
  EXPECT_NO_THROW(ConfereCreditoItem(*conn, 1234, 10, 90, 90, false));
  // Blocked by limit: the credit left (limit + 10 % tolerance - debts - pending orders).
  Exec(
      "UPDATE KAPRO_FIN.CLIENTE SET BLOQUEIO_LIMITE_CLIENTE = 1, VALOR_LIMITE_CREDITO = 100 "
      "WHERE CODIGO_CLIENTE = 97001");
  const CreditoCliente c = LeCredito(*conn, 97001, 97001, false);
  EXPECT_DOUBLE_EQ(c.creditoTotal, 100);
  EXPECT_DOUBLE_EQ(c.toleranciaCategoria, 10);
  EXPECT_DOUBLE_EQ(c.disponivel, 110 - c.debitoTotal);
  try {
    ConfereCreditoItem(*conn, 1234, c.disponivel + 0.01, 90, 90, false);
    FAIL();
  } catch (const ERecusa& e) {
    EXPECT_STREQ(e.what(), "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
  }
  // Per day: the customer's other orders of the day already use the limit.
  Exec(
      "UPDATE KAPRO_FIN.CLIENTE SET BLOQUEIO_LIMITE_CLIENTE = 0, TIPO_LIMITE_PEDIDO = 'D', "
      "VALOR_LIMITE_PEDIDO = 30 WHERE CODIGO_CLIENTE = 97001");
  EXPECT_THROW(ConfereCreditoItem(*conn, 1234, 1, 10, 10, false), ERecusa);
  Exec("UPDATE KAPRO_FIN.CLIENTE SET VALOR_LIMITE_PEDIDO = 1000 WHERE CODIGO_CLIENTE = 97001");
  EXPECT_NO_THROW(ConfereCreditoItem(*conn, 1234, 1, 10, 10, false));
  // Replicated credit without a history row.
  const CreditoCliente r = LeCredito(*conn, 97001, 97001, true, 1234);
  EXPECT_EQ(r.creditoTotal, 0);
  EXPECT_EQ(r.observacao, "LIMITE DESATUALIZADO!!!");
  EXPECT_EQ(r.situacaoAtualizacao, 0);
}

TEST_F(RomaneioBanco, FechaEReabre) {
  OpcoesFechamento o;
  EXPECT_THROW(FechaRomaneio(*conn, 97100, o), ERecusa);
  o.lacre = "L-77";
  try {
    FechaRomaneio(*conn, 97100, o);
    FAIL();
  } catch (const ERecusa& e) {
    EXPECT_STREQ(e.what(), "Atenção! Informe o Peso para o Produto 456 - PICANHA");
  }
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = 10, QUANTIDADE_EXPEDIDO = 5 "
      "WHERE SEQUENCIAL_PEDIDO IN (1234, 1235)");
  // Item 12342 did not go.
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET CANCELADO = 1, QUANTIDADE_PESO = 0, "
      "QUANTIDADE_EXPEDIDO = 0, QUANTIDADE = 0 WHERE SEQUENCIAL_ITEM = 12342");
  o.exigeFechamentoFrete = true;
  EXPECT_THROW(FechaRomaneio(*conn, 97100, o), ERecusa);
  o.exigeFechamentoFrete = false;
  FechaRomaneio(*conn, 97100, o);
  EXPECT_EQ(conn->SelectValue("SELECT NUMERO_LACRE FROM KAPRO_VEN.ROMANEIO WHERE "
                              "SEQUENCIAL_ROMANEIO = 97100 AND DATA_LIBERACAO_FATURAMENTO IS NOT "
                              "NULL AND USUARIO_LIBERACAO_FATURAMENTO IS NOT NULL")
                .AsString(),
            "L-77");
  EXPECT_EQ(conn->SelectValue("SELECT ROTULO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                              "SEQUENCIAL_ITEM = 12342 AND EXPEDIDO = 1")
                .AsString(),
            "CANCELADO");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1 AND "
                   "SEQUENCIAL_PEDIDO IN (1234, 1235)"),
            3);
  // Reopening is refused once an order is billed; otherwise it undoes the release.
  Exec("UPDATE KAPRO_VEN.PEDIDO SET DATA_FATURAMENTO = SYSDATE WHERE SEQUENCIAL_PEDIDO = 1235");
  EXPECT_THROW(ReabreRomaneio(*conn, 97100), ERecusa);
  Exec("UPDATE KAPRO_VEN.PEDIDO SET DATA_FATURAMENTO = NULL");
  ReabreRomaneio(*conn, 97100);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 97100 "
                   "AND NUMERO_LACRE IS NULL AND DATA_LIBERACAO_FATURAMENTO IS NULL"),
            1);
  EXPECT_EQ(Numero("SELECT QUANTIDADE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 12342 "
                   "AND ROTULO IS NULL AND EXPEDIDO = 0"),
            3);
  // A divergent quantity against the net weight stops the close when the check is on.
  o.consistePesoLiquido = true;
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = 10.2, QUANTIDADE_EXPEDIDO = 3 "
      "WHERE SEQUENCIAL_ITEM = 12341");
  try {
    FechaRomaneio(*conn, 97100, o);
    FAIL();
  } catch (const ERecusa& e) {
    EXPECT_NE(std::string(e.what()).find("Quantidade Prevista 6 quantidade informada 3"),
              std::string::npos);
  }
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 97100 "
                   "AND NUMERO_LACRE IS NULL"),
            1);
}

class RetornoArmazem : public RomaneioBanco {
 protected:
  void SetUp() override {
    RomaneioBanco::SetUp();
    Exec(
        "INSERT INTO KAPRO_VEN.ARMAZEM_EXPORTACAO (ID_ARMAZEM_EXPORTACAO, DESCRICAO, "
        "ID_LAYOUT_INTEGRACAO_RET_FAT) VALUES (5, 'ARMAZEM PORTO', 50)");
    Exec(
        "INSERT INTO KAPRO_VEN.LAYOUT_IMP_REGISTRO (ID_LAYOUT_IMP_REGISTRO, ID_LAYOUT_IMP) "
        "VALUES (501, 50)");
    const char* campos[][3] = {{"SEQUENCIAL_PEDIDO", "1", "6"},
                               {"CODIGO_PRODUTO", "7", "6"},
                               {"QUANTIDADE", "13", "5"},
                               {"PESO", "18", "8"}};
    int id = 5010;
    for (const auto& c : campos)
      Exec(
          "INSERT INTO KAPRO_VEN.LAYOUT_IMP_CAMPO (ID_LAYOUT_IMP_CAMPO, ID_LAYOUT_IMP_REGISTRO, "
          "NOME, POSICAO_INICIAL, TAMANHO) VALUES (:I, 501, :N, :P, :T)",
          {Variant(++id), Variant(c[0]), Variant(std::atoi(c[1])), Variant(std::atoi(c[2]))});
    Exec(
        "UPDATE KAPRO_VEN.ROMANEIO SET LOCAL_EXPEDICAO = 'A', ID_ARMAZEM_EXPORTACAO = 5 "
        "WHERE SEQUENCIAL_ROMANEIO = 97100");
  }
  bool Importado() {
    return Numero(
               "SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 97100 "
               "AND ARQUIVO_IMPORTADO IS NOT NULL") == 1;
  }
  double Divergencias(const char* tipo) {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO_DIVERGENCIA WHERE "
        "SEQUENCIAL_ROMANEIO = 97100 AND TIPO = :T",
        {Variant(tipo)});
  }
  const std::string bom =
      "001234000456    5  10.500\r\n001234000457    3   6.000\r\n001235000456    4   8.250\r\n";
};

TEST_F(RetornoArmazem, ImportaValidaEDesfaz) {
  // No return note: refused before anything (the undo too).
  EXPECT_THROW(ImportaRetornoArmazem(*conn, 97100, bom), ERecusa);
  EXPECT_THROW(DesfazImportacaoRetorno(*conn, 97100), ERecusa);
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_NOTA_ENTRADA = 777 WHERE SEQUENCIAL_ROMANEIO = "
      "97100");
  // A line whose order is not a number: refused with its number, nothing stored.
  try {
    ImportaRetornoArmazem(*conn, 97100, "001234000456    5  10.500\r\n00X234000457    3   6.0\r\n");
    FAIL();
  } catch (const ERecusa& e) {
    EXPECT_NE(std::string(e.what()).find("linha 2"), std::string::npos);
  }
  EXPECT_FALSE(Importado());
  EXPECT_EQ(Divergencias("O"), 0);
  // An order of another load list blocks: the file stays stored, nothing is applied.
  EXPECT_EQ(ImportaRetornoArmazem(*conn, 97100, "009999000456    5  10.500\r\n" + bom),
            ResultadoRetorno::Inconsistente);
  EXPECT_TRUE(Importado());
  EXPECT_EQ(Divergencias("O"), 1);
  EXPECT_EQ(Numero("SELECT NVL(QUANTIDADE_PESO, 0) FROM KAPRO_VEN.ITEM_PEDIDO "
                   "WHERE SEQUENCIAL_ITEM = 12341"),
            0);
  DesfazImportacaoRetorno(*conn, 97100);
  EXPECT_FALSE(Importado());
  EXPECT_EQ(Divergencias("O"), 0);
  // A file that leaves out an item of the load list blocks on the grand total.
  EXPECT_EQ(ImportaRetornoArmazem(*conn, 97100, "001234000456    5  10.500\r\n"),
            ResultadoRetorno::Inconsistente);
  DesfazImportacaoRetorno(*conn, 97100);
  // A whole file with a quantity the order did not ask for only informs, and is applied.
  EXPECT_EQ(ImportaRetornoArmazem(*conn, 97100,
                                  "001234000456    5  10.500\r\n001234000457    2   6.000\r\n"
                                  "001235000456    4   8.250\r\n"),
            ResultadoRetorno::Aplicado);
  EXPECT_EQ(Divergencias("O"), 0);
  EXPECT_EQ(Divergencias("A"), 1);
  EXPECT_DOUBLE_EQ(Numero("SELECT QUANTIDADE_PESO FROM KAPRO_VEN.ITEM_PEDIDO "
                          "WHERE SEQUENCIAL_ITEM = 12351 AND EXPEDIDO = 1"),
                   8.25);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 97100 "
                   "AND EXPEDIDO = 1"),
            2);
  // The work rows are the import's only: none is left for the next one.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.TEMP_REMESSA_ARMAZENAGEM"), 0);
}

TEST_F(RomaneioBanco, FreteCTeMdfeEPagamento) {
  EXPECT_THROW(FechaFrete(*conn, 97100, true), ERecusa);
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL, CGC, MDFE_GERAR, GERA_MDFE_AUTOMATICO) VALUES (970, 9700, "
      "'TRANSPORTES TESTE', '11222333000181', 1, 0)");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 970 WHERE "
      "SEQUENCIAL_ROMANEIO = 97100");
  try {
    FechaFrete(*conn, 97100, true);
    FAIL();
  } catch (const ERecusa& e) {
    EXPECT_STREQ(e.what(), "Atenção! É necessário informar o Veículo. Por favor verifique.");
  }
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_VEICULO = 1 WHERE SEQUENCIAL_ROMANEIO = 97100");
  FechaFrete(*conn, 97100, true);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 97100 "
                   "AND DATA_FECHAMENTO_FRETE IS NOT NULL AND USUARIO_FECHAMENTO_FRETE IS NOT "
                   "NULL"),
            1);
  FechaFrete(*conn, 97100, false);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 97100 "
                   "AND DATA_FECHAMENTO_FRETE IS NULL"),
            1);
  // MDF-e flags: one of two is not enough.
  EXPECT_FALSE(GeraMDFeTransportadora(*conn, 0, 970));
  Exec("UPDATE KAPRO_VEN.TRANSPORTADORA SET GERA_MDFE_AUTOMATICO = 1");
  EXPECT_TRUE(GeraMDFeTransportadora(*conn, 0, 970));
  // CT-e orders, refused in order; the balance is the order's value less its load lists'.
  EXPECT_EQ(ConferePedidoCTe(*conn, Variant(), 970), "");
  EXPECT_EQ(ConferePedidoCTe(*conn, Variant(1), 970), "Atenção! Pedido CT-e não cadastrado.");
  struct {
    const char* situacao;
    int emitente;
    double valor;
    const char* recusa;
  } casos[] = {
      {"A", 9701, 500,
       "Atenção! O emitente do Pedido CT-e é diferente da transportadora informada."},
      {"F", 9700, 500, "Atenção! O Pedido CT-e informado já está Fechado."},
      {"C", 9700, 500, "Atenção! O Pedido CT-e informado foi Cancelado."},
      {"A", 9700, 0, "Atenção! O Saldo do Pedido CT-e deve ser maior que zero."},
      {"X", 9700, 500, ""},
  };
  for (const auto& c : casos) {
    Exec("DELETE FROM KAPRO_FIS.CTE_PEDIDO");
    Exec(
        "INSERT INTO KAPRO_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, ID_EMITENTE, SITUACAO, CODIGO_EMPRESA, "
        "VALOR_PEDIDO) VALUES (1, :E, :S, 1, :V)",
        {Variant(c.emitente), Variant(c.situacao), Variant(c.valor)});
    EXPECT_EQ(ConferePedidoCTe(*conn, Variant(1), 970), c.recusa) << c.situacao;
  }
  // Freight payment: components within one cent of the contract.
  Exec(
      "INSERT INTO KAPRO_FIS.ROMANEIO_PAGAMENTO_FRETE (ID_ROMANEIO_PAGAMENTO_FRETE, "
      "SEQUENCIAL_ROMANEIO, TIPO_PAGAMENTO, VALOR_CONTRATO, VALOR_ADIANTAMENTO) VALUES (1, "
      "97100, 1, 1000, 100)");
  Exec(
      "INSERT INTO KAPRO_FIS.ROM_COMPONENTES_PAG_FRETE (ID_ROM_COMPONENTES_PAG_FRETE, "
      "ID_ROMANEIO_PAGAMENTO_FRETE, TIPO_COMPONENTE, VALOR_COMPONENTE) VALUES (1, 1, '01', 600)");
  Exec(
      "INSERT INTO KAPRO_FIS.ROM_COMPONENTES_PAG_FRETE (ID_ROM_COMPONENTES_PAG_FRETE, "
      "ID_ROMANEIO_PAGAMENTO_FRETE, TIPO_COMPONENTE, VALOR_COMPONENTE) VALUES (2, 1, '02', "
      "399.98)");
  EXPECT_NE(ConfereTotaisPagamentoFrete(*conn, 1).find("Componentes"), std::string::npos);
  Exec(
      "UPDATE KAPRO_FIS.ROM_COMPONENTES_PAG_FRETE SET VALOR_COMPONENTE = 399.99 WHERE "
      "ID_ROM_COMPONENTES_PAG_FRETE = 2");
  EXPECT_NE(ConfereTotaisPagamentoFrete(*conn, 1).find("Pelo Menos uma Parcela"),
            std::string::npos);
  Exec(
      "INSERT INTO KAPRO_FIS.ROMANEIO_PAGAMENTO_PRAZO (ID_ROMANEIO_PAGAMENTO_PRAZO, "
      "ID_ROMANEIO_PAGAMENTO_FRETE, DATA_VENCIMENTO, VALOR_PARCELA) VALUES (1, 1, SYSDATE, "
      "900.01)");
  EXPECT_EQ(ConfereTotaisPagamentoFrete(*conn, 1), "");
}

// The demo's files: the weights file of order 360101 and the warehouse's return file of load
// list 3602, as a user would import them.
TEST_F(RomaneioBanco, ArquivosDaDemonstracao) {
  const std::filesystem::path pasta =
      std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo/files";
  const std::vector<std::string> linhas = ReadAnsiLines(pasta / "360101.EXP");
  ASSERT_EQ(linhas.size(), 4u);
  const CaixaPesada lida = LeLinhaPesos(linhas[0]);
  EXPECT_EQ(lida.numeroCaixa, "00012345001");
  EXPECT_DOUBLE_EQ(lida.peso, 20.66);
  const CaixaPesada semNumero = LeLinhaPesos(linhas[2]);
  EXPECT_EQ(semNumero.numeroCaixa, "95101002060");
  EXPECT_EQ(semNumero.idLote,
            "95101002060"
            "000000000"
            "5101"
            "0020"
            "600"
            "0"
            "261215");
  EXPECT_EQ(LeLinhaPesos(linhas[3]).quantidade, 2);
  // Order 360102 of the same load list has no file: nothing is imported.
  try {
    ImportaPesos(*conn, 3601, pasta);
    FAIL();
  } catch (const ERecusa& e) {
    EXPECT_STREQ(e.what(), "Arquivo: (360102.EXP) para importação não Encontrado!!!");
  }
  // The return file: a quantity below the order's is told and the import applied.
  EXPECT_EQ(ImportaRetornoArmazem(*conn, 3602, ReadFileBytes(pasta / "RETORNO3602.TXT")),
            ResultadoRetorno::Aplicado);
  EXPECT_EQ(conn->SelectValue("SELECT DESCRICAO FROM KAPRO_VEN.ROMANEIO_DIVERGENCIA WHERE "
                              "SEQUENCIAL_ROMANEIO = 3602")
                .AsString(),
            "Pedido 360201, Produto 5102: quantidade do arquivo 24 diferente da quantidade do "
            "pedido 25.");
  EXPECT_DOUBLE_EQ(Numero("SELECT QUANTIDADE_PESO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                          "SEQUENCIAL_ITEM = 3602011"),
                   822.4);
  // The box viewer of 3601: its five boxes, one unit each, with their total weight.
  EnsureQtApp();
  TF_Faturamento_Detalhe_Romaneio_Remessa caixas(*conn);
  caixas.Abre(3601);
  data::Query& c = caixas.Q_Item_Pedido_Lote;
  EXPECT_EQ(c.RecordCount(), 5);
  EXPECT_EQ(c.FieldByName("QUANTIDADE_UNIDADE").AsFloat(), 5);
  EXPECT_NEAR(c.FieldByName("PESO_TOTAL").AsFloat(), 185.58, 1e-9);
  EXPECT_EQ(c.FieldByName("SEQUENCIAL_PEDIDO").AsFloat(), 360101);
  EXPECT_EQ(c.FieldByName("DESC_PRODUTO").AsString(), "5101 - PICANHA");
}

// The automatic freight of the demo's load list 3601: the table's closed value and the charges,
// shared by gross weight (the last order takes what rounding leaves).
TEST_F(RomaneioBanco, FreteAutomaticoRateadoPeloPeso) {
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_AUTOMATICO(:R); END;",
                {Variant(3601)});
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_FRETE FROM KAPRO_VEN.ROMANEIO WHERE "
                          "SEQUENCIAL_ROMANEIO = 3601"),
                   1780 + 600 + 150 + 80);
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_FRETE_PAGAR FROM KAPRO_VEN.PEDIDO WHERE "
                          "SEQUENCIAL_PEDIDO = 360101"),
                   1451.10);
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_FRETE_PAGAR FROM KAPRO_VEN.PEDIDO WHERE "
                          "SEQUENCIAL_PEDIDO = 360102"),
                   1158.90);
  // An order out of the apportionment pays none; the other takes it all.
  Exec("UPDATE KAPRO_VEN.PEDIDO SET RATEIO_FRETE = 0 WHERE SEQUENCIAL_PEDIDO = 360102");
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_ROMANEIO.CALCULAR_FRETE_AUTOMATICO(:R); END;",
                {Variant(3601)});
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_FRETE_PAGAR FROM KAPRO_VEN.PEDIDO WHERE "
                          "SEQUENCIAL_PEDIDO = 360101"),
                   2610);
  EXPECT_EQ(Numero("SELECT VALOR_FRETE_PAGAR FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                   "360102"),
            0);
  // The gross weight rule: as weighed, else billed quantity plus the product's tare per unit.
  EXPECT_DOUBLE_EQ(Numero("SELECT KAPRO_VEN.PESO_BRUTO_ITEM(3601011)"), 63.48);
}

// The detail form over the load list: shipping mode, a credit refusal and a pass on an item,
// the close refused until every item has its weight, then closed and reopened.
TEST_F(RomaneioBanco, FormularioFechaComCreditoEReabre) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  // Order 1234 holds 5 x 10.00 and 3 x 20.00 as ordered; its limit is 160.
  Exec("UPDATE KAPRO_FIN.CLIENTE SET VALOR_LIMITE_PEDIDO = 160 WHERE CODIGO_CLIENTE = 97001");
  auto textos = [&] {
    std::vector<std::string> t;
    for (const auto& m : dialogos.Messages()) t.push_back(m.text);
    return t;
  };
  ui::ModalRunner runner;
  bool rodou = false;
  runner.Then([&](QWidget* w) {
    rodou = true;
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    EXPECT_FALSE(f->pgc_dados_gerais->isTabVisible(1));
    EXPECT_TRUE(f->GroupBox4->isVisible());
    EXPECT_EQ(f->btnEncerrar->text().toStdString(), "&Fechar Romaneio");
    EXPECT_EQ(f->Q_Item_Pedido.RecordCount(), 3);
    // Item 12341 at 20 kg x 10.00 takes its order to 260; at 9 kg to 150.
    data::Query& itens = f->Q_Item_Pedido;
    ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(12341)}));
    itens.Edit();
    itens.FieldByName("QUANTIDADE_PESO").SetValue(Variant(20.0));
    itens.FieldByName("QUANTIDADE_EXPEDIDO").SetValue(Variant(5.0));
    EXPECT_THROW(itens.Post(), EAbort);
    EXPECT_EQ(textos().back(), "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
    itens.FieldByName("QUANTIDADE_PESO").SetValue(Variant(9.0));
    itens.Post();
    EXPECT_DOUBLE_EQ(Numero("SELECT QUANTIDADE_PESO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                            "SEQUENCIAL_ITEM = 12341"),
                     9.0);
    // No seal, then an item without weight: refused, nothing released.
    dialogos.Answer(ui::ModalResult::Yes);
    f->btnEncerrar->Click();
    EXPECT_EQ(textos().back(), "Atenção! É necessário informar o número do lacre!");
    f->Q_Romaneio.FieldByName("NUMERO_LACRE").SetValue(Variant("L-9"));
    dialogos.Answer(ui::ModalResult::Yes);
    f->btnEncerrar->Click();
    EXPECT_EQ(textos().back(), "Atenção! Informe o Peso para o Produto 457 - FRALDINHA");
    EXPECT_EQ(f->btnEncerrar->text().toStdString(), "&Fechar Romaneio");
    Exec(
        "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = 3, QUANTIDADE_EXPEDIDO = 3 WHERE "
        "SEQUENCIAL_ITEM IN (12342, 12351)");
    f->Q_Romaneio.FieldByName("NUMERO_LACRE").SetValue(Variant("L-9"));
    dialogos.Answer(ui::ModalResult::Yes);
    f->btnEncerrar->Click();
    EXPECT_EQ(f->btnEncerrar->text().toStdString(), "&Reabrir Romaneio");
    EXPECT_TRUE(f->DBEdit2->ReadOnly());
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 97100 "
                     "AND NUMERO_LACRE = 'L-9' AND DATA_LIBERACAO_FATURAMENTO IS NOT NULL"),
              1);
    EXPECT_TRUE(f->grava_romaneio);
    // Answering No to the reopening changes nothing.
    dialogos.Answer(ui::ModalResult::No);
    f->btnEncerrar->Click();
    EXPECT_EQ(f->btnEncerrar->text().toStdString(), "&Reabrir Romaneio");
    dialogos.Answer(ui::ModalResult::Yes);
    f->btnEncerrar->Click();
    EXPECT_EQ(f->btnEncerrar->text().toStdString(), "&Fechar Romaneio");
    EXPECT_FALSE(f->DBEdit2->ReadOnly());
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(rodou);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 97100 "
                   "AND NUMERO_LACRE IS NULL"),
            1);
}

// Header lookups: employees' names (an unknown code leaves the name empty without a message),
// the delivery sector's id and description, the plate mask by UF.
TEST_F(RomaneioBanco, BuscasDoCabecalho) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec(
      "INSERT INTO KAPRO_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_SETOR_ENTREGA, DESCRICAO, "
      "DISTANCIA_KM) VALUES (9701, 97, 'LITORAL NORTE', 210)");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& r = f->Q_Romaneio;
    r.FieldByName("CODIGO_MOTORISTA").SetValue(Variant(1));
    f->DBEdit8Exit();
    EXPECT_EQ(r.FieldByName("MOTORISTA_NOME").AsString(), "USUARIO DEMONSTRACAO");
    r.FieldByName("CODIGO_ENTREGADOR2").SetValue(Variant(99999));
    f->DBE_Entregador2Exit();
    EXPECT_TRUE(r.FieldByName("ENTREGADOR_NOME2").IsNull());
    EXPECT_TRUE(dialogos.Messages().empty());
    r.FieldByName("CODIGO_SETOR_ENTREGA").SetValue(Variant(97));
    f->DBEdit15Exit();
    EXPECT_EQ(r.FieldByName("ID_SETOR_ENTREGA").AsFloat(), 9701);
    EXPECT_EQ(r.FieldByName("DESCRICAO_SETOR_ENTREGA").AsString(), "LITORAL NORTE");
    r.FieldByName("UF_PLACA").SetValue(Variant("SP"));
    f->cmbUFExit();
    EXPECT_EQ(f->DBEditPlaca->inputMask().toStdString(), ">AAA 9N99;_");
    r.FieldByName("UF_PLACA").SetValue(Variant("EX"));
    f->cmbUFExit();
    EXPECT_EQ(f->DBEditPlaca->inputMask().toStdString(), ">AAA9N99;_");
    // A vehicle that does not exist is refused.
    r.FieldByName("CODIGO_VEICULO").SetValue(Variant(987654));
    EXPECT_THROW(f->DBEdit7Exit(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text, "Atenção! Veículo não localizado. Verifique!");
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
}

// The carrier and vehicle exits: an inactive carrier keeps its name and the CT-e order
// controls as they were; a vehicle brings its usual crew into an empty one (a driver without
// deliverer empties the deliverer) and its plate; the same vehicle again is not looked up again.
TEST_F(RomaneioBanco, TransportadoraEVeiculoNoCabecalho) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (9780, 'INATIVA', 0)");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, "
      "GERAR_CONHECIMENTO_TRANSPORTE) VALUES (973, 'TRANSPORTES CTE', 1)");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL) VALUES (978, 9780, 'TRANSPORTES INATIVOS')");
  Exec(
      "INSERT INTO KAPRO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO_EQUIPAMENTO, PLACA, "
      "CAPACIDADE_CARGA, ATIVO_INATIVO) VALUES (97901, 'TRUCK TESTE', 'ABC1D23', 12000, 'A')");
  Exec(
      "INSERT INTO KAPRO_VEN.PARAMETRO_EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_MOTORISTA) "
      "VALUES (97901, 1)");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& r = f->Q_Romaneio;
    r.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetValue(Variant(973));
    f->DBEdit2Exit();
    EXPECT_TRUE(f->edtPedidoCTe->isVisibleTo(f));
    r.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetValue(Variant(978));
    EXPECT_THROW(f->DBEdit2Exit(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text,
              "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o "
              "Cadastro de Entidades! ");
    EXPECT_EQ(r.FieldByName("RAZAO_SOCIAL").AsString(), "TRANSPORTES INATIVOS");
    EXPECT_TRUE(f->edtPedidoCTe->isVisibleTo(f));
    r.FieldByName("SEQUENCIAL_TRANSPORTADORA").Clear();
    f->DBEdit2Exit();
    EXPECT_TRUE(r.FieldByName("RAZAO_SOCIAL").IsNull());
    EXPECT_FALSE(f->edtPedidoCTe->isVisibleTo(f));

    r.FieldByName("CODIGO_VEICULO").SetValue(Variant(97901));
    f->DBEdit7Exit();
    EXPECT_EQ(r.FieldByName("VEICULO_DESCRICAO").AsString(), "TRUCK TESTE");
    EXPECT_EQ(r.FieldByName("CODIGO_MOTORISTA").AsFloat(), 1);
    EXPECT_EQ(r.FieldByName("MOTORISTA_NOME").AsString(), "USUARIO DEMONSTRACAO");
    EXPECT_TRUE(r.FieldByName("CODIGO_ENTREGADOR").IsNull());
    EXPECT_EQ(r.FieldByName("PLACA_VEICULO").AsString(), "ABC1D23");
    // Typed again: the stored code matches, so the description is not read again, but the
    // emptied crew is filled once more.
    Exec(
        "UPDATE KAPRO_FRO.EQUIPAMENTO SET DESCRICAO_EQUIPAMENTO = 'OUTRO' WHERE "
        "CODIGO_EQUIPAMENTO = 97901");
    if (r.State() != data::DataSetState::Edit) r.Edit();
    r.FieldByName("CODIGO_MOTORISTA").Clear();
    r.FieldByName("MOTORISTA_NOME").Clear();
    f->DBEdit7Exit();
    EXPECT_EQ(r.FieldByName("VEICULO_DESCRICAO").AsString(), "TRUCK TESTE");
    EXPECT_EQ(r.FieldByName("CODIGO_MOTORISTA").AsFloat(), 1);
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(runner.Done());
}

// The posting checks on hooks, the weighing, inactive registrations and pallets.
TEST_F(RomaneioBanco, ConferenciasDaGravacao) {
  Exec("UPDATE KAPRO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CCO' WHERE CODIGO_PRODUTO = 456");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CSO' WHERE CODIGO_PRODUTO = 457");
  GravacaoRomaneio g;
  g.romaneio = 97100;
  g.ganchos = 10;
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g),
            "Operação não permitida! Foi informado a quantidade de ganchos, mas o romaneio não "
            "possui carregamento de carne com osso!");
  // 8 units of bone-in meat shipped (5 + 3 of product 456, without boxes).
  Exec("UPDATE KAPRO_VEN.PEDIDO SET EXPEDIDO = 1");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 5 WHERE "
      "SEQUENCIAL_ITEM = 12341");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 3 WHERE "
      "SEQUENCIAL_ITEM = 12351");
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g),
            "Operação não permitida! Quantidade de ganchos maior que o carregamento de carne c/ "
            "osso (8)!");
  g.ganchos = -8;
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), "");
  g.solicitaPlaca = true;
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g),
            "É necessário informar uma pesagem para este romaneio.");
  g.modalidade = 9;
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), "");
  g.modalidade = 0;
  g.pesagem = Variant(1);
  Exec("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (9780, 'INATIVA', 0)");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL) VALUES (978, 9780, 'TRANSPORTES INATIVOS')");
  g.transportadora = Variant(978);
  EXPECT_NE(ConfereGravacaoRomaneio(*conn, g).find("Essa Transportadora encontra-se inativada"),
            std::string::npos);
  g.transportadora = Variant();
  // Pallets: an order with boneless boxes on pallets and no count typed.
  g.controlePallet = true;
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), "");
  Exec(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
      "VALUES (1, 12342)");
  Exec(
      "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, "
      "ID_PALLET_EXPEDICAO) VALUES (1, 1, 70)");
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g),
            "Atenção! Informe a quantidade de pallets por pedido em Controle de Pallets!");
  Exec("UPDATE KAPRO_VEN.PEDIDO SET QUANTIDADE_PALLET = 1 WHERE SEQUENCIAL_PEDIDO = 1234");
  EXPECT_EQ(ConfereGravacaoRomaneio(*conn, g), "");
}

// The retention pass: the interstate order's base is its freight share (here the load is over
// the vehicle's capacity: price x weight), at the company's rate unless it has its own.
TEST_F(RomaneioBanco, RetencaoIcmsDoFreteInterestadual) {
  Exec("UPDATE KAPRO_FIN.CLIENTE SET UF = 'MG' WHERE CODIGO_CLIENTE = 97001");
  Exec(
      "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES (97002, "
      "'ACOUGUE LOCAL', 'SP')");
  Exec("UPDATE KAPRO_VEN.PEDIDO SET CODIGO_CLIENTE = 97002 WHERE SEQUENCIAL_PEDIDO = 1235");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO_BRUTO = 4938.24 WHERE SEQUENCIAL_ITEM = "
      "12341");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO_BRUTO = 0 WHERE SEQUENCIAL_ITEM IN "
      "(12342, 12351)");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET VALOR_FRETE_TABELA = 0.25 WHERE SEQUENCIAL_ROMANEIO = "
      "97100");
  RecalculaRetencaoIcmsFrete(*conn, 97100, 12, 6352);
  auto retencao = [&](int pedido) {
    std::vector<double> v;
    for (const char* c : {"FRETE_BASE_ICMS_RETENCAO", "FRETE_ALIQUOTA_ICMS_RETENCAO",
                          "FRETE_VALOR_ICMS_RETENCAO", "FRETE_CFOP_RETENCAO"})
      v.push_back(
          Numero(std::string("SELECT ") + c + " FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                 {Variant(pedido)}));
    return v;
  };
  EXPECT_EQ(retencao(1234), (std::vector<double>{1234.56, 12, 148.15, 6352}));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1235 AND "
                   "FRETE_BASE_ICMS_RETENCAO IS NULL AND FRETE_VALOR_ICMS_RETENCAO IS NULL"),
            1);
  // Its own rate stays; the base is taken again each time.
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET FRETE_ALIQUOTA_ICMS_RETENCAO = 17, FRETE_BASE_ICMS_RETENCAO "
      "= 1 WHERE SEQUENCIAL_PEDIDO = 1234");
  RecalculaRetencaoIcmsFrete(*conn, 97100, 12, 6352);
  EXPECT_EQ(retencao(1234), (std::vector<double>{1234.56, 17, 209.88, 6352}));
}

// Pallets per order: the boneless boxes' pallets counted when nothing is stored, none for an
// order of bone-in products only, the save writing only counts above zero and the total.
TEST_F(RomaneioBanco, ControleDePallets) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec("UPDATE KAPRO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CCO' WHERE CODIGO_PRODUTO = 456");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CSO' WHERE CODIGO_PRODUTO = 457");
  for (int caixa : {1, 2, 3}) {
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
        "VALUES (:C, 12342)",
        {Variant(caixa)});
    Exec(
        "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, "
        "ID_PALLET_EXPEDICAO) VALUES (:C, :C2, :P)",
        {Variant(caixa), Variant(caixa), Variant(caixa == 3 ? 71 : 70)});
  }
  TF_ControlePallet f(*conn);
  int recebido = -1;
  f.vAtualizaQtde = [&](QObject*, int q) { recebido = q; };
  f.Abre(97100);
  data::Query& q = f.q_pedidos;
  ASSERT_TRUE(q.Locate("SEQUENCIAL_PEDIDO", {Variant(1234)}));
  EXPECT_EQ(q.FieldByName("QUANTIDADE_PALLET").AsFloat(), 2);
  // Bone-in only: the typed count becomes 0 with the information.
  ASSERT_TRUE(q.Locate("SEQUENCIAL_PEDIDO", {Variant(1235)}));
  q.Edit();
  q.FieldByName("QUANTIDADE_PALLET").SetValue(Variant(3));
  q.Post();
  f.grdPedidosQtdePalletPropertiesValidate();
  EXPECT_EQ(q.FieldByName("QUANTIDADE_PALLET").AsFloat(), 0);
  EXPECT_EQ(dialogos.Messages().back().icon, ui::MsgIcon::Information);
  ASSERT_TRUE(q.Locate("SEQUENCIAL_PEDIDO", {Variant(1234)}));
  q.Edit();
  q.FieldByName("QUANTIDADE_PALLET").SetValue(Variant(0));
  q.Post();
  f.grdPedidosQtdePalletPropertiesValidate();
  EXPECT_EQ(dialogos.Messages().back().text, "Informe um valor maior que zero!");
  // Every count at 0: nothing written, the opener not called.
  f.SpeedButton1Click();
  EXPECT_EQ(recebido, -1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE QUANTIDADE_PALLET IS NOT NULL"), 0);
  f.Abre(97100);
  ASSERT_TRUE(q.Locate("SEQUENCIAL_PEDIDO", {Variant(1234)}));
  q.Edit();
  q.FieldByName("QUANTIDADE_PALLET").SetValue(Variant(5));
  q.Post();
  f.SpeedButton1Click();
  EXPECT_EQ(recebido, 5);
  EXPECT_EQ(Numero("SELECT QUANTIDADE_PALLET FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                   "1234"),
            5);
  EXPECT_EQ(Numero("SELECT QUANTIDADE_PALLET FROM KAPRO_VEN.ROMANEIO WHERE "
                   "SEQUENCIAL_ROMANEIO = 97100"),
            5);
}

// Toll vouchers through the detail form: every field but the kind and combination required.
// Orders sold on account and order show their page with one key row each, made at show; a load
// list without them never shows it.
TEST_F(RomaneioBanco, RemessaContaOrdemNaPagina) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  auto abre = [&](bool esperado) {
    bool visto = false;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
      visto = f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tabRemessaContaOrdem));
      if (visto) {
        f->PageControl1->setCurrentWidget(f->tabRemessaContaOrdem);
        EXPECT_EQ(f->RemessaContaOrdem->Q_NotaVendaAdquirente.RecordCount(), 2);
        EXPECT_EQ(f->RemessaContaOrdem->b_FecharRemessa->text().toStdString(), "Fechar");
      }
      dialogos.Answer(ui::ModalResult::No);
      ui::CloseWindow(w);
    });
    TF_Faturamento_Detalhe_Romaneio form;
    form.Abre(*conn, 97100, false);
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(visto, esperado);
  };
  abre(false);
  Exec(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET EXIGIR_CHAVE_ADIQUIRENTE_ROMAN = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 97001");
  abre(true);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.NOTA_VENDA_ADQUIRENTE WHERE "
                   "SEQUENCIAL_ROMANEIO = 97100"),
            2);
}

TEST_F(RomaneioBanco, ValesPedagio) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, "
      "MDFE_GERAR, GERA_MDFE_AUTOMATICO) VALUES (971, 'TRANSPORTES MDFE', 1, 1)");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 971, "
      "CODIGO_MODALIDADE_FRETE = 0 WHERE SEQUENCIAL_ROMANEIO = 97100");
  TF_Faturamento_Detalhe_Romaneio form;
  ui::ModalRunner runner;
  bool transporte = false;
  runner
      .Then([&](QWidget* w) {
        auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
        transporte = f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tbsTransporte));
        EXPECT_FALSE(f->btnAlterarValePedagio->isEnabled());
        f->btnInserirValePedagio->Click();
        EXPECT_EQ(f->Q_CteValePedagio.RecordCount(), 1);
        dialogos.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      })
      .Then([&](QWidget* w) {
        auto* d = static_cast<TF_Faturamento_Detalhe_RomaneioValePedagio*>(w);
        data::DataSet& v = form.Q_CteValePedagio;
        // Typed masked, stored as digits, shown masked by the number's length.
        v.FieldByName("FORNECEDOR_CNPJ").SetText("11.222.333/0001-81");
        v.FieldByName("NUM_COMPROVANTE").SetValue(Variant("123"));
        v.FieldByName("RESPONSAVEL_CNPJ").SetText("123.456.789-09");
        EXPECT_EQ(v.FieldByName("FORNECEDOR_CNPJ").AsString(), "11222333000181");
        EXPECT_EQ(v.FieldByName("RESPONSAVEL_CNPJ").DisplayText(), "123.456.789-09");
        d->B_Grava->Click();
        EXPECT_EQ(dialogos.Messages().back().text,
                  "Todos os campos são de preenchimento obrigatório");
        v.FieldByName("VALOR").SetValue(Variant(45.5));
        d->B_Grava->Click();
      });
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(transporte);
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_FIS.ROMANEIO_VALE_PEDAGIO WHERE "
                   "SEQUENCIAL_ROMANEIO = 97100 AND TIPO IS NULL AND FORNECEDOR_CNPJ = "
                   "'11222333000181' AND RESPONSAVEL_CNPJ = '12345678909'"),
            45.5);
}

// The first checks of a save: a seal typed in freight closing before the load list is
// released, and the carrier operation type the multi-CT-e integration requires.
TEST_F(RomaneioBanco, LacreETipoOperacaoNaGravacao) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  database::testing::ParametrosVendas(*conn, 1, "ATIVAR_INTEGRACAO_MULTI_CTE", "1");
  Exec(
      "INSERT INTO KAPRO_VEN.TIPO_OPERACAO_TRANSP (ID_TIPO_OPERACAO_TRANSP, DESCRICAO) VALUES "
      "(975, 'TRANSFERENCIA')");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MODALIDADE_FRETE = 9 WHERE SEQUENCIAL_ROMANEIO = "
      "97100");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& r = f->Q_Romaneio;
    EXPECT_TRUE(f->cmbTipoOperacao->isVisible());
    f->grava_romaneio = true;
    r.FieldByName("NUMERO_LACRE").SetValue(Variant("L-1"));
    EXPECT_THROW(f->B_GravaClick(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text,
              "Atenção! É Necessário fazer o Encerramento do Frete, caso informado o número do "
              "lacre!");
    r.FieldByName("NUMERO_LACRE").Clear();
    EXPECT_THROW(f->B_GravaClick(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text,
              "Operação não permitida! É obrigatório informar o Tipo Operação. Por favor "
              "verifique.");
    r.FieldByName("ID_TIPO_OPERACAO_TRANSP").SetValue(Variant(975));
    f->B_GravaClick();
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Numero("SELECT ID_TIPO_OPERACAO_TRANSP FROM KAPRO_VEN.ROMANEIO WHERE "
                   "SEQUENCIAL_ROMANEIO = 97100"),
            975);
}

// The GTIN of a product: the material's own bar code first; a product made here takes the
// lowest of its EANs within a homologated range of the range's length; a bought one the lowest
// EAN; internal codes never.
TEST_F(RomaneioBanco, GtinDoProduto) {
  Exec(
      "INSERT INTO KAPRO_MAT.EAN_HOMOLOGADO (ID_EAN_HOMOLOGADO, CONTRATO, FAIXA_PRODUTO_INICIAL, "
      "FAIXA_PRODUTO_FINAL, PADRAO) VALUES (1, '7891234', 100, 199, 13)");
  Exec(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL, CODIGO_BARRA, "
      "PADRAO_CODIGO_BARRA) VALUES (9701, 'EMBALAGEM', 'M', ' 7890000000017 ', '13')");
  auto ean = [&](int produto, const char* codigo, const char* padrao) {
    Exec(
        "INSERT INTO KAPRO_VEN.PRODUTO_EAN (CODIGO_PRODUTO, CODIGO_EMPRESA, CODIGO_EAN, PADRAO) "
        "VALUES (:P, 1, :C, :D)",
        {Variant(produto), Variant(codigo), Variant(padrao)});
  };
  // 456 is made here: ...0099 is below the range 7891234000100-7891234000199, ...0150 within,
  // 789123400015 too short, the 'UI' code internal; 457 is bought.
  Exec("UPDATE KAPRO_VEN.PRODUTO SET NATUREZA = 'P' WHERE CODIGO_PRODUTO = 456");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET NATUREZA = 'M' WHERE CODIGO_PRODUTO = 457");
  ean(456, "7891234000099", "13");
  ean(456, "7891234000150", "13");
  ean(456, "789123400015", "12");
  ean(456, "7891234000120", "UI");
  ean(457, "7895555000002", "13");
  ean(457, "7894444000003", "13");
  EXPECT_EQ(BuscaGTINProduto(*conn, 456, 1), "7891234000150");
  EXPECT_EQ(BuscaGTINProduto(*conn, 456, 2), "");
  EXPECT_EQ(BuscaGTINProduto(*conn, 457, 1), "7894444000003");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 9701 WHERE CODIGO_PRODUTO = 457");
  EXPECT_EQ(BuscaGTINProduto(*conn, 457, 1), "7890000000017");
  Exec("UPDATE KAPRO_MAT.MATERIAL SET PADRAO_CODIGO_BARRA = 'UI'");
  EXPECT_EQ(BuscaGTINProduto(*conn, 457, 1), "7894444000003");
}

// The transport page: the company's defaults filled in on show (cargo type, predominant product
// with its NCM, initial postal code; no final one when the customers have none), an unknown
// product and an unknown postal code refused and cleared.
TEST_F(RomaneioBanco, ProdutoPredominanteECep) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec(
      "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM) VALUES "
      "(9701, '02013000')");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET ID_CLASSIFICACAO_FISCAL = 9701 WHERE CODIGO_PRODUTO = 456");
  database::testing::ParametrosVendas(
      *conn, 1, "TIPO_CARGA, SEQ_PRODUTO_PREDOMINANTE, PREENCHER_CEP_AUTOMATICAMENTE",
      "'05', 456, 1");
  Exec("UPDATE KAPRO_FIS.EMPRESA SET CEP = '87001000' WHERE CODIGO_EMPRESA = 1");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, "
      "MDFE_GERAR, GERA_MDFE_AUTOMATICO) VALUES (971, 'TRANSPORTES MDFE', 1, 1)");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 971 WHERE SEQUENCIAL_ROMANEIO "
      "= 97100");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& r = f->Q_Romaneio;
    EXPECT_EQ(r.FieldByName("TIPO_CARGA").AsString(), "05");
    EXPECT_EQ(r.FieldByName("SEQ_PRODUTO_PREDOMINANTE").AsFloat(), 456);
    EXPECT_EQ(r.FieldByName("DESC_PRODUTO").AsString(), "PICANHA");
    EXPECT_EQ(f->LBL_NCM->text().toStdString(), "02013000");
    EXPECT_EQ(r.FieldByName("CEP_INICIAL").AsString(), "87001000");
    EXPECT_TRUE(r.FieldByName("CEP_FINAL").IsNull());
    f->DBEProdPredominante->setFocus();
    r.FieldByName("SEQ_PRODUTO_PREDOMINANTE").SetValue(Variant(999999));
    EXPECT_THROW(f->DBEProdPredominanteExit(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text, "Produto não encontrado. Por favor, verifique!");
    EXPECT_TRUE(r.FieldByName("SEQ_PRODUTO_PREDOMINANTE").IsNull());
    EXPECT_TRUE(r.FieldByName("DESC_PRODUTO").IsNull());
    EXPECT_EQ(f->LBL_NCM->text().toStdString(), "-");
    r.FieldByName("CEP_FINAL").SetValue(Variant("00000001"));
    EXPECT_THROW(f->DBE_CEPFinalExit(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text, "CEP Inexistente. Por Favor, verifique!");
    EXPECT_TRUE(r.FieldByName("CEP_FINAL").IsNull());
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(runner.Done());
}

// "Obter Peso": the current item takes the net weight of the load list's weighing and its
// gross weight again; without a weighing, or with one that has no net weight, refused.
TEST_F(RomaneioBanco, ObterPesoDaPesagem) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec("INSERT INTO KAPRO_PEC.PESAGEM (ID_PESAGEM, PESO_LIQUIDO) VALUES (97001, 21.5)");
  Exec("INSERT INTO KAPRO_PEC.PESAGEM (ID_PESAGEM) VALUES (97002)");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& itens = f->Q_Item_Pedido;
    ASSERT_TRUE(itens.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(12341)}));
    f->btnObterPeso->Click();
    EXPECT_EQ(dialogos.Messages().back().text,
              "Atenção: É necessário informar uma pesagem para poder obter o peso "
              "correspondente. Por favor verifique!");
    f->Q_Romaneio.FieldByName("ID_PESAGEM").SetValue(Variant(97002));
    f->btnObterPeso->Click();
    EXPECT_EQ(dialogos.Messages().back().text,
              "Atenção: A Pesagem informada não foi localizada. Por favor verifique!");
    f->Q_Romaneio.FieldByName("ID_PESAGEM").SetValue(Variant(97001));
    itens.Edit();
    itens.FieldByName("QUANTIDADE_EXPEDIDO").SetValue(Variant(5.0));
    f->btnObterPeso->Click();
    EXPECT_DOUBLE_EQ(itens.FieldByName("QUANTIDADE_PESO").AsFloat(), 21.5);
    EXPECT_DOUBLE_EQ(itens.FieldByName("QUANTIDADE_PESO_BRUTO").AsFloat(),
                     Numero("SELECT KAPRO_VEN.PESO_BRUTO_PRODUTO(456, 21.5, 0, 5)"));
    itens.Cancel();
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(runner.Done());
}

// National sanitary certificates: shown only where the company controls them and never in
// freight closing; a numbered row is stored as the column is left and the next one appended, a
// row without a number never; removing on an empty list is refused.
TEST_F(RomaneioBanco, CertificadosSanitarios) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  database::testing::ParametrosVendas(*conn, 1, "UTILIZA_CONTROLE_CSN", "1");
  auto certificados = [&] {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO_CERTIFICADO WHERE SEQUENCIAL_ROMANEIO = 97100");
  };
  ui::ModalRunner runner;
  bool paginaNoFrete = true;
  runner
      .Then([&](QWidget* w) {
        auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
        data::Query& c = f->Q_Certificado;
        EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet3)));
        EXPECT_TRUE(f->DBECarregamento->isVisibleTo(f));
        f->btn_excluir->Click();
        EXPECT_EQ(dialogos.Messages().back().text, "Não existe nenhum registro para ser excluído!");
        f->btn_Adiciona->Click();
        c.FieldByName("CERTIFICADO_SANITARIO_NACIONAL").SetValue(Variant("CSN-2026-001"));
        f->DBGrid2ColExit();
        EXPECT_EQ(certificados(), 1);
        EXPECT_EQ(c.State(), data::DataSetState::Insert);
        // The appended row left empty is not stored, and no further row is appended.
        f->DBGrid2ColExit();
        EXPECT_EQ(c.State(), data::DataSetState::Insert);
        c.Post();
        EXPECT_EQ(c.RecordCount(), 1);
        EXPECT_EQ(certificados(), 1);
        f->btn_excluir->Click();
        EXPECT_EQ(certificados(), 0);
        dialogos.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      })
      .Then([&](QWidget* w) {
        auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
        paginaNoFrete = f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet3));
        dialogos.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      });
  {
    TF_Faturamento_Detalhe_Romaneio form;
    form.Abre(*conn, 97100, false);
  }
  TF_Faturamento_Detalhe_Romaneio frete;
  frete.Abre(*conn, 97100, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_FALSE(paginaNoFrete);
}

// Items without label reader typed by units (business line 'OUTR'): a quantity of 0 refused;
// weight 0 with quantity 5 ships 5 (net and gross); a typed gross weight loses the packaging
// for the net; the order is shipped once all its items are.
TEST_F(RomaneioBanco, ItensSemLeitorPorUnidade) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec("UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'OUTR' WHERE CODIGO_EMPRESA = 1");
  Exec("UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_ITEM IN (12341, 12342)");
  auto item = [&](const char* coluna) {
    return Numero(std::string("SELECT ") + coluna +
                  " FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 12341");
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    data::Query& q = f->Q_ItensSemLeitorHestral;
    EXPECT_TRUE(
        f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabPedidoSemLeitorHestral)));
    EXPECT_FALSE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabPedidoSemLeitor)));
    ASSERT_TRUE(q.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(12341)}));
    q.Edit();
    q.FieldByName("QUANTIDADE_EXPEDIDA").SetValue(Variant(0));
    EXPECT_THROW(q.Post(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text,
              "Atenção! Quantidade não pode ser menor ou igual a zero. Por favor, verifique!");
    q.FieldByName("QUANTIDADE_EXPEDIDA").SetValue(Variant(5));
    q.FieldByName("PESO_BRUTO").SetValue(Variant(0));
    q.Post();
    EXPECT_DOUBLE_EQ(item("QUANTIDADE_PESO"), 5);
    EXPECT_DOUBLE_EQ(item("QUANTIDADE_PESO_BRUTO"), 5);
    EXPECT_DOUBLE_EQ(item("QUANTIDADE_EXPEDIDO"), 5);
    EXPECT_DOUBLE_EQ(item("QUANTIDADE_FATURAR"), 5);
    EXPECT_EQ(Numero("SELECT EXPEDIDO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1234"), 1);
    // Gross 30 kg of 5 units of 0.1 kg packaging each.
    EXPECT_EQ(q.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat(), 12341);
    q.Edit();
    q.FieldByName("PESO_BRUTO").SetValue(Variant(30.0));
    q.Post();
    EXPECT_NEAR(item("QUANTIDADE_PESO"), 29.5, 1e-9);
    EXPECT_DOUBLE_EQ(item("QUANTIDADE_PESO_BRUTO"), 30);
    EXPECT_NEAR(q.FieldByName("PESO_EMBALAGEM").AsFloat(), 0.5, 1e-9);
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(runner.Done());
  // Order 1235's item is not shipped yet.
  EXPECT_EQ(Numero("SELECT NVL(EXPEDIDO, 0) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1235"),
            0);
}

// Automatic freight changed by hand: refused for a confirmed user without the freight
// permission; with it, the change dialog keeps the charges the calculation does not let change
// read-only and stores the change only with a justification of 15 characters.
TEST_F(RomaneioBanco, AlteracaoManualDoFreteAutomatico) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  database::testing::ParametrosVendas(*conn, 1, "CALCULA_FRETE_AUTOMATICO", "1");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, "
      "PERMITE_FECHAMENTO_FRETE_VENDA) VALUES (97901, 'FRETISTA', 'FRETISTA', 0)");
  // The session's own user may work the freight; the modality is the issuer's.
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, "
      "PERMITE_FECHAMENTO_FRETE_VENDA) VALUES (97902, 'EXPEDICAO', 'EXPEDICAO', 1)");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_MODALIDADE_FRETE = 0 WHERE SEQUENCIAL_ROMANEIO = "
      "97100");
  auto confirma = [](QWidget* w) {
    auto& login = dynamic_cast<TF_Login_Confirmacao&>(*w);
    login.conectou = true;
    login.current_user = "FRETISTA";
    w->close();
  };
  bool alterou = false;
  ui::ModalRunner runner;
  runner
      .Then([&](QWidget* w) {
        auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
        EXPECT_TRUE(f->b_AlterarFrete->isVisibleTo(f));
        EXPECT_TRUE(f->b_AlterarFrete->isEnabled());
        EXPECT_TRUE(f->b_CalcularFrete->isEnabled());
        f->b_AlterarFrete->Click();
        EXPECT_EQ(dialogos.Messages().back().text, "Usuário sem permissão para alterar o frete !");
        Exec(
            "UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_FECHAMENTO_FRETE_VENDA = 1 WHERE "
            "CODIGO_FUNCIONARIO = 97901");
        f->b_AlterarFrete->Click();
        EXPECT_FALSE(f->GravandoFreteRomaneio);
        EXPECT_EQ(f->Q_Romaneio.State(), data::DataSetState::Edit);
        dialogos.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      })
      .Then(confirma)
      .Then(confirma)
      .Then([&](QWidget* w) {
        auto* d = static_cast<TF_Faturamento_Detalhe_Romaneio_Frete*>(w);
        EXPECT_TRUE(d->edtValorPedagio->ReadOnly());
        data::DataSet& r = *d->MainTable;
        r.FieldByName("VALOR_FRETE_TABELA").SetValue(Variant(1234.5));
        r.FieldByName("JUSTIFICATIVA_ALTERACAO_FRETE").SetValue(Variant("MUDOU A ROTA 1"));
        d->B_Grava->Click();
        EXPECT_EQ(dialogos.Messages().back().text,
                  "É Necessário informar uma Justificativa maior que 15 caracteres");
        EXPECT_TRUE(d->isVisible());
        r.FieldByName("JUSTIFICATIVA_ALTERACAO_FRETE").SetValue(Variant("MUDOU A ROTA 12"));
        d->B_Grava->Click();
        alterou = true;
      });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(alterou);
  EXPECT_EQ(Numero("SELECT VALOR_FRETE_TABELA FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO "
                   "= 97100 AND JUSTIFICATIVA_ALTERACAO_FRETE = 'MUDOU A ROTA 12'"),
            1234.5);
}

// Automatic freight over the demo's load list: the carrier's settings fill the price and the
// charges (unloading by the vehicle's capacity), the per-order page lets the customer's freight
// be typed only where the order charges it, a freight changed by hand keeps its values, and a
// closed freight locks the page.
TEST_F(RomaneioBanco, FreteAutomaticoValoresDaTelaEPedidos) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  database::testing::ParametrosVendas(*conn, 1, "CALCULA_FRETE_AUTOMATICO", "1");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, "
      "PERMITE_FECHAMENTO_FRETE_VENDA) VALUES (97902, 'EXPEDICAO', 'EXPEDICAO', 1)");
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET VALOR_FRETE_TABELA = NULL WHERE SEQUENCIAL_ROMANEIO = 3601");
  bool visto = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    const data::Query& r = f->Q_Romaneio;
    EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabFreteAutomatico)));
    EXPECT_FALSE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet2)));
    EXPECT_TRUE(f->edtValorFrete->ReadOnly());
    EXPECT_EQ(f->LbValorFrete->text().toStdString(), "Valor Frete");
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_FRETE_TABELA").AsFloat(), 1500);
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_PEDAGIO").AsFloat(), 150);
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_SEGURO").AsFloat(), 80);
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_DESCARGA").AsFloat(), 600);  // 30.00 x 20 t
    data::Query& p = f->Q_FretePedidoAutomatico;
    ASSERT_EQ(p.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(p.FieldByName("PESO_BRUTO_TOTAL").AsFloat(), 190.08);
    EXPECT_FALSE(p.FieldByName("VALOR_FRETE").ReadOnly);
    p.Edit();
    p.FieldByName("VALOR_FRETE").SetValue(Variant(321.5));
    p.Post();
    p.Next();
    EXPECT_TRUE(p.FieldByName("VALOR_FRETE").ReadOnly);  // the order charges no freight
    EXPECT_FALSE(p.FieldByName("RATEIO_FRETE").ReadOnly);
    // Changed by hand: the screen values leave the typed toll alone.
    f->Q_Romaneio.FieldByName("VALOR_PEDAGIO").SetValue(Variant(99.0));
    f->Q_Romaneio.FieldByName("JUSTIFICATIVA_ALTERACAO_FRETE")
        .SetValue(Variant("PEDAGIO NEGOCIADO"));
    f->AtualizaValoresTela();
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_PEDAGIO").AsFloat(), 99);
    // A container's freight other than the load list's is offered; declined it stays.
    f->Q_Romaneio.FieldByName("VALOR_FRETE").SetValue(Variant(1500.0));
    f->validarFreteContainer(false);
    const size_t perguntas = dialogos.Messages().size();
    Exec(
        "INSERT INTO KAPRO_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO, VALOR_FRETE) VALUES "
        "(97001, 360101, 2000)");
    dialogos.Answer(ui::ModalResult::No);
    f->validarFreteContainer(false);
    ASSERT_EQ(dialogos.Messages().size(), perguntas + 1);
    EXPECT_EQ(dialogos.Messages().back().caption, ".:: Atenção ::.");
    EXPECT_EQ(dialogos.Messages().back().text,
              "O Valor do Frete informado no Container(2.000,0000) está diferente do valor "
              "informado no Fechamento dessa tela(1.500,0000).\rDeseja usar o valor informado no "
              "Container?");
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_FRETE").AsFloat(), 1500);
    dialogos.Answer(ui::ModalResult::Yes);
    f->validarFreteContainer(false);
    EXPECT_DOUBLE_EQ(r.FieldByName("VALOR_FRETE").AsFloat(), 2000);
    f->validarFreteContainer(false);  // equal now: nothing asked
    EXPECT_EQ(dialogos.Messages().size(), perguntas + 2);
    dialogos.Answer(ui::ModalResult::Yes);
    f->b_FecharFrete->Click();
    EXPECT_EQ(f->b_FecharFrete->text().toStdString(), "Reabrir Frete");
    EXPECT_FALSE(f->b_CalcularFrete->isEnabled());
    EXPECT_TRUE(p.FieldByName("VALOR_FRETE").ReadOnly);
    EXPECT_TRUE(p.FieldByName("RATEIO_FRETE").ReadOnly);
    visto = true;
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 3601, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(visto);
  EXPECT_DOUBLE_EQ(
      Numero("SELECT VALOR_FRETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 360101"), 321.5);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 3601 AND "
                   "DATA_FECHAMENTO_FRETE IS NOT NULL AND VALOR_PEDAGIO = 99"),
            1);
}

// The price-table panel over the demo's load list (180 km): a closed value with its price, a
// closed value with bonus in its bonus panel, a km-range price with its factor, and another
// carrier's km-range tariff of the load list's distance with its km line.
TEST_F(RomaneioBanco, PainelDaTabelaFretePorTipo) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  database::testing::ParametrosVendas(*conn, 1, "CALCULA_FRETE_AUTOMATICO", "1");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, "
      "PERMITE_FECHAMENTO_FRETE_VENDA) VALUES (97902, 'EXPEDICAO', 'EXPEDICAO', 1)");
  bool visto = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    // Closed whatever fails; the changed load list is not saved.
    struct Fecha {
      QWidget* w;
      ui::RecordingDialogs& d;
      ~Fecha() {
        d.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      }
    } fecha{w, dialogos};
    auto item = [&](const char* tipoValor) {
      Exec(
          "UPDATE KAPRO_VEN.PRECO_FRETE_DESTINO_ITEM SET TIPO_VALOR = :T WHERE "
          "ID_PRECO_FRETE_DESTINO_ITEM = 3601",
          {Variant(tipoValor)});
      f->pgc_dados_geraisChange();
    };
    // Shown with the freight open: the closed value and its type, no km line nor bonuses.
    EXPECT_FALSE(f->DBT_descricao->isHidden());
    EXPECT_EQ(f->DBText26->text().toStdString(), "Valor Fechado");
    EXPECT_TRUE(f->pnFaixaKm->isHidden());
    EXPECT_TRUE(f->pnBonusKm->isHidden());
    EXPECT_TRUE(f->L_PorKm->isHidden());
    item("FB");
    EXPECT_FALSE(f->pnBonusKm->isHidden());
    EXPECT_TRUE(f->DBT_descricao->isHidden());
    EXPECT_EQ(f->lblBonusKm->text().toStdString(), "200,00");  // 2.50 x (180 - 100)
    EXPECT_EQ(f->lblTotalFreteTabela->text().toStdString(), "1.700,00");
    item("M");
    EXPECT_TRUE(f->pnBonusKm->isHidden());
    EXPECT_FALSE(f->L_PorKm->isHidden());
    EXPECT_EQ(f->L_PorKm->text().toStdString(), "- Fator:1 Capacidade Frota");
    // The km-range tariff holding 180 km: 150 to 400 km at 1 400,00, 5,50 per km.
    f->Q_Romaneio.FieldByName("SEQUENCIAL_TRANSPORTADORA").SetValue(Variant(3602));
    f->pgc_dados_geraisChange();
    data::Query& t = f->Q_TabelaPreco;
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("TIPO_VALOR").AsString(), "V");
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR").AsFloat(), 1400);
    EXPECT_FALSE(f->pnFaixaKm->isHidden());
    EXPECT_FALSE(f->DBT_descricao->isHidden());
    EXPECT_EQ(f->DBTDistanciaFaixa->text().toStdString(), "400,00");
    EXPECT_EQ(f->DBTValorKm->text().toStdString(), "5,50");
    EXPECT_EQ(f->DBText26->text().toStdString(), "Tarifa");
    visto = true;
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 3601, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(visto);
}

// The price items of the demo's load list: those of the sectors of its orders and of the load
// lists it is master of; with transhipment load lists only its own sector's.
TEST_F(RomaneioBanco, ItensDaTabelaFretePorSetor) {
  Exec(
      "INSERT INTO KAPRO_VEN.PRECO_FRETE_DESTINO_ITEM (ID_PRECO_FRETE_DESTINO_ITEM, "
      "ID_PRECO_FRETE_DESTINO, ID_SETOR_ENTREGA, TIPO_VALOR) VALUES (97301, 3601, 3602, 'F')");
  Exec(
      "INSERT INTO KAPRO_VEN.PRECO_FRETE_DESTINO_ITEM (ID_PRECO_FRETE_DESTINO_ITEM, "
      "ID_PRECO_FRETE_DESTINO, ID_SETOR_ENTREGA, TIPO_VALOR) VALUES (97302, 3601, NULL, 'F')");
  auto itens = [&] {
    data::Query q(conn.get());
    q.SQL.SetText(kSqlTabelaPreco);
    q.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(3601);
    q.ParamByName("DISTANCIA_KM").SetAsFloat(180);
    q.Open();
    return q.RecordCount();
  };
  EXPECT_EQ(itens(), 1);
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO_MESTRE = 3601, ID_SETOR_ENTREGA = 3602 "
      "WHERE SEQUENCIAL_ROMANEIO = 97100");
  EXPECT_EQ(itens(), 2);
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET POSSUI_ROMANEIO_TRANSBORDO = 1 WHERE SEQUENCIAL_ROMANEIO = "
      "3601");
  EXPECT_EQ(itens(), 1);
}

// Manual freight over the demo's load list: the typed price per kg of the vehicle's capacity
// plus the orders' expenses apportioned by weight at show; an order taken out of the
// apportionment recalculates, a post changing neither the apportionment nor the expenses does
// not, a changed expense becomes the load list's and recalculates.
TEST_F(RomaneioBanco, FreteManualRateadoPorPedido) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  database::testing::ParametrosVendas(*conn, 1, "CALCULA_FRETE_AUTOMATICO", "0");
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET VALOR_FRETE_TABELA = 0.25 WHERE SEQUENCIAL_ROMANEIO = 3601");
  auto pagar = [&](int pedido) {
    return Numero("SELECT VALOR_FRETE_PAGAR FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                  {Variant(pedido)});
  };
  bool visto = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet2)));
    EXPECT_FALSE(f->edtValorFrete->ReadOnly());
    // 0.25 x 20 000 kg + 25.00 shared by 105.68 and 84.40 kg.
    EXPECT_DOUBLE_EQ(pagar(360101), 2793.78);
    EXPECT_DOUBLE_EQ(pagar(360102), 2231.22);
    EXPECT_DOUBLE_EQ(f->Q_Romaneio.FieldByName("VALOR_FRETE").AsFloat(), 5025);
    data::Query& q = f->Q_PedidoFrete;
    auto posta = [&](int pedido, const char* campo, const Variant& v) {
      for (q.First(); !q.Eof(); q.Next())
        if (q.FieldByName("SEQUENCIAL_PEDIDO").AsFloat() == pedido) break;
      q.Edit();
      q.FieldByName(campo).SetValue(v);
      q.Post();
    };
    posta(360102, "RATEIO_FRETE", Variant(0));
    EXPECT_DOUBLE_EQ(pagar(360101), 5025);
    EXPECT_EQ(pagar(360102), 0);
    Exec("UPDATE KAPRO_VEN.PEDIDO SET VALOR_FRETE_PAGAR = 1 WHERE SEQUENCIAL_PEDIDO = 360101");
    posta(360101, "VALOR_FRETE", Variant(10.0));
    EXPECT_EQ(pagar(360101), 1);
    posta(360101, "DESPESA_ADICIONAL", Variant(45.0));
    EXPECT_DOUBLE_EQ(pagar(360101), 5045);
    EXPECT_DOUBLE_EQ(f->Q_Romaneio.FieldByName("DESPESA_ADICIONAL_FRETE").AsFloat(), 45);
    visto = true;
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 3601, true);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(visto);
  EXPECT_DOUBLE_EQ(Numero("SELECT DESPESA_ADICIONAL_FRETE FROM KAPRO_VEN.ROMANEIO WHERE "
                          "SEQUENCIAL_ROMANEIO = 3601"),
                   45);
}

// A freight payment by instalments through its three dialogs: the bank code looked up, the
// component of type "other" needing a description, the dialog kept open until the
// instalments and the advance make up the contract, an instalment due before another refused,
// and the payment removed with its children.
TEST_F(RomaneioBanco, PagamentoFreteComComponentesEParcelas) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, FANTASIA, ATIVA) VALUES (9796, "
      "'TRANSPORTES PAGADORA LTDA', 'PAGADORA', 1)");
  Exec("INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (977, 'BANCO DO FRETE')");
  Exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, "
      "MDFE_GERAR, GERA_MDFE_AUTOMATICO) VALUES (971, 'TRANSPORTES MDFE', 1, 1)");
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 971, "
      "CODIGO_MODALIDADE_FRETE = 0 WHERE SEQUENCIAL_ROMANEIO = 97100");
  auto ultima = [&] { return dialogos.Messages().back().text; };
  const TDateTime hoje = DateOf(Now());
  TF_Faturamento_Detalhe_Romaneio form;
  TF_Faturamento_Detalhe_RomaneioPagamentoFrete* pagamento = nullptr;
  auto parcela = [&](QWidget* w, double dias, double valor) {
    auto* d = static_cast<TF_Faturamento_Detalhe_RomaneioInfoPagPrazo*>(w);
    data::DataSet& z = pagamento->Q_InformacoesPagPrazo;
    z.FieldByName("DATA_VENCIMENTO").SetValue(Variant(hoje + dias));
    z.FieldByName("VALOR_PARCELA").SetValue(Variant(valor));
    d->B_Grava->Click();
  };
  ui::ModalRunner runner;
  runner
      .Then([&](QWidget* w) {
        auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
        EXPECT_FALSE(f->B_ModPagFrete->isEnabled());
        f->B_AddPagFrete->Click();
        ASSERT_EQ(f->Q_PagamentoFrete.RecordCount(), 1);
        EXPECT_EQ(f->Q_PagamentoFrete.FieldByName("FANTASIA").AsString(), "PAGADORA");
        // Removing the payment takes its components and instalments.
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_FRETE P WHERE "
                         "SEQUENCIAL_ROMANEIO = 97100 AND CODIGO_BANCO = '977' AND CNPJ_EPEF IS "
                         "NULL AND (SELECT COUNT(*) FROM KAPRO_FIS.ROM_COMPONENTES_PAG_FRETE C "
                         "WHERE C.ID_ROMANEIO_PAGAMENTO_FRETE = P.ID_ROMANEIO_PAGAMENTO_FRETE "
                         "AND C.DESCRICAO = 'ESCOLTA') = 1 AND (SELECT COUNT(*) FROM "
                         "KAPRO_FIS.ROMANEIO_PAGAMENTO_PRAZO Z WHERE "
                         "Z.ID_ROMANEIO_PAGAMENTO_FRETE = P.ID_ROMANEIO_PAGAMENTO_FRETE) = 2"),
                  1);
        dialogos.Answer(ui::ModalResult::Yes);
        f->B_ExcluiPagFrete->Click();
        EXPECT_TRUE(f->Q_PagamentoFrete.IsEmpty());
        dialogos.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      })
      .Then([&](QWidget* w) {
        pagamento = static_cast<TF_Faturamento_Detalhe_RomaneioPagamentoFrete*>(w);
        auto* d = pagamento;
        data::DataSet& p = form.Q_PagamentoFrete;
        p.FieldByName("ID_RESPONSAVEL_PAGAMENTO").SetValue(Variant(9796));
        d->DBEResponsavelExit();
        EXPECT_EQ(p.FieldByName("FANTASIA").AsString(), "PAGADORA");
        p.FieldByName("CODIGO_BANCO").SetValue(Variant("988"));
        EXPECT_THROW(d->DBEBancoExit(), EAbort);
        EXPECT_EQ(ultima(), "Banco não encontrado. Por favor, verifique!");
        EXPECT_TRUE(p.FieldByName("CODIGO_BANCO").IsNull());
        p.FieldByName("CODIGO_BANCO").SetValue(Variant("977"));
        d->DBEBancoExit();
        EXPECT_EQ(p.FieldByName("NOME_BANCO").AsString(), "BANCO DO FRETE");
        EXPECT_FALSE(d->DBECNPJ->isEnabled());
        p.FieldByName("AGENCIA").SetValue(Variant("1234"));
        p.FieldByName("TIPO_PAGAMENTO").SetValue(Variant(1));
        d->DBLK_TipoPagamentoCloseUp();
        EXPECT_TRUE(d->PGC_Informacoes->isTabVisible(1));
        p.FieldByName("VALOR_TOTAL_FRETE").SetValue(Variant(600.0));
        p.FieldByName("VALOR_CONTRATO").SetValue(Variant(600.0));
        p.FieldByName("VALOR_ADIANTAMENTO").SetValue(Variant(100.0));
        d->DBEVALORADIANTAMENTOExit();
        EXPECT_TRUE(d->DBCKAntecipaAdiantamento->isEnabled());
        d->B_AddCompPag->Click();
        EXPECT_EQ(d->Q_ComponentesPagFrete.RecordCount(), 1);
        // No instalment yet: the dialog stays open.
        d->B_Grava->Click();
        EXPECT_EQ(ultima(),
                  "Quando o Tipo Pagamento for a Prazo é Necessário ter Pelo Menos uma Parcela. "
                  "Por favor, verifique!");
        EXPECT_TRUE(d->isVisible());
        d->B_AddInfoPrazo->Click();
        d->B_AddInfoPrazo->Click();
        EXPECT_EQ(d->Q_InformacoesPagPrazo.RecordCount(), 2);
        // Back to cash, answering No: the instalments stay.
        p.FieldByName("TIPO_PAGAMENTO").SetValue(Variant(0));
        dialogos.Answer(ui::ModalResult::No);
        d->DBLK_TipoPagamentoCloseUp();
        EXPECT_EQ(p.FieldByName("TIPO_PAGAMENTO").AsFloat(), 1);
        d->B_Grava->Click();
      })
      .Then([&](QWidget* w) {
        auto* c = static_cast<TF_Faturamento_Detalhe_RomaneioCompPagFrete*>(w);
        data::DataSet& q = pagamento->Q_ComponentesPagFrete;
        q.FieldByName("TIPO_COMPONENTE").SetValue(Variant("99"));
        c->DBLK_TipoCloseUp();
        EXPECT_TRUE(c->DBEDescricao->isEnabled());
        q.FieldByName("VALOR_COMPONENTE").SetValue(Variant(600.0));
        c->B_Grava->Click();
        EXPECT_EQ(ultima(), "É necessário informar a Descrição. Por favor, verifique!");
        q.FieldByName("DESCRICAO").SetValue(Variant("ESCOLTA"));
        c->B_Grava->Click();
      })
      .Then([&](QWidget* w) { parcela(w, 30, 250); })
      .Then([&](QWidget* w) {
        // Due before the first one: refused; on the same day: accepted.
        parcela(w, 10, 250);
        EXPECT_EQ(ultima(),
                  "A Data de Vencimento da Parcela precisa ser Maior que o Vencimento Anterior. "
                  "Por favor, verifique!");
        parcela(w, 30, 250);
      });
  form.Abre(*conn, 97100, false);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_FRETE WHERE "
                   "SEQUENCIAL_ROMANEIO = 97100"),
            0);
  for (const char* filhos : {"ROM_COMPONENTES_PAG_FRETE", "ROMANEIO_PAGAMENTO_PRAZO"})
    EXPECT_EQ(Numero(std::string("SELECT COUNT(*) FROM KAPRO_FIS.") + filhos +
                     " F WHERE NOT EXISTS (SELECT 1 FROM KAPRO_FIS.ROMANEIO_PAGAMENTO_FRETE P "
                     "WHERE P.ID_ROMANEIO_PAGAMENTO_FRETE = F.ID_ROMANEIO_PAGAMENTO_FRETE)"),
              0)
        << filhos;
}

// The load list's orders with its child load list's, by loading order; back to shipping only
// when billing is by order, for an order shipped and not cancelled, never a billed one.
TEST_F(RomaneioBanco, ResumoDoRomaneioVoltaParaExpedicao) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  Exec(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
      "SEQUENCIAL_ROMANEIO_MESTRE) VALUES (97101, 97101, 1, 97100)");
  Pedido(1236, 97101);
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 3, EXPEDIDO = 1 WHERE "
      "SEQUENCIAL_PEDIDO = 1234");
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 2, SITUACAO = 'F', EXPEDIDO = 1 WHERE "
      "SEQUENCIAL_PEDIDO = 1235");
  Exec("UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 1 WHERE SEQUENCIAL_PEDIDO = 1236");
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FORMA_FATURAMENTO = 'P'");
  TF_Faturamento_Detalhe f(*conn);
  f.Q_Pedido.ParamByName("sequencial_romaneio").SetAsFloat(97100);
  f.Q_Pedido.Open();
  f.FormShow();
  std::vector<double> ordem;
  for (f.Q_Pedido.First(); !f.Q_Pedido.Eof(); f.Q_Pedido.Next())
    ordem.push_back(f.Q_Pedido.FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
  EXPECT_EQ(ordem, (std::vector<double>{1236, 1235, 1234}));
  EXPECT_FALSE(f.b_volta_expedicao->isHidden());
  f.Q_Pedido.First();
  EXPECT_FALSE(f.b_volta_expedicao->isEnabled());  // not shipped
  f.Q_Pedido.Next();
  EXPECT_TRUE(f.b_volta_expedicao->isEnabled());
  f.b_volta_expedicaoClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "ATENÇÃO: É necessário desfazer o faturamento deste pedido antes de voltar para "
            "expedição.!");
  f.Q_Pedido.Next();
  f.b_volta_expedicaoClick();
  EXPECT_EQ(Numero("SELECT EXPEDIDO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1234"), 0);
  EXPECT_EQ(f.Q_Pedido.FieldByName("SEQUENCIAL_PEDIDO").AsFloat(), 1234);
  EXPECT_FALSE(f.b_volta_expedicao->isEnabled());
  // Billing by load list: the button is hidden.
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FORMA_FATURAMENTO = 'R'");
  f.FormShow();
  EXPECT_TRUE(f.b_volta_expedicao->isHidden());
}

// The delivery-order print's range: refused ranges keep the dialog open with what was typed.
TEST(ParametrosImpressao, FaixaDeRomaneios) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  TF_Faturamento_Impressao_Parametros d;
  struct {
    const char *inicial, *final, *recusa;
  } casos[] = {{"5", "3", "Romaneio inicial não pode ser maior que o final !"},
               {"0", "3", "Romaneio inicial e/ou final deve ser maior que ZERO !"},
               {"4", "", "Romaneio inicial e/ou final deve ser maior que ZERO !"}};
  for (const auto& c : casos) {
    d.Romaneio_Inicial->SetText(c.inicial);
    d.Romaneio_Final->SetText(c.final);
    d.B_OKClick();
    EXPECT_EQ(dialogos.Messages().back().text, c.recusa);
    EXPECT_NE(d.GetModalResult(), ui::ModalResult::Ok);
    EXPECT_EQ(d.Romaneio_Inicial->Text(), c.inicial);
  }
  d.Romaneio_Inicial->SetText("3");
  d.Romaneio_Final->SetText("5");
  d.B_OKClick();
  EXPECT_EQ(d.GetModalResult(), ui::ModalResult::Ok);
}

}  // namespace
}  // namespace kapro::romaneio
