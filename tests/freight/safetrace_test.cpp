// Traceability: the document of an order against one written by hand from the layout, the
// slaughter and raw-material readings, the customers that take part, the documents stored, and
// the sending through a stand-in of the outside library with its failure state and notice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/encoding.h"
#include "database/loader.h"
#include "framework/app/library_database.h"
#include "framework/db/clausula_in.h"
#include "freight/integracao_safetrace.h"
#include "tests/database/create_test_database.h"
#include "tests/database/parametros_vendas.h"
#include "tests/freight/base_frete.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::frete {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF pairs as they are on disk, which the document comparisons rely on. A
// file that can't be opened gives an empty text instead of an error, so Chamadas() reads as "no
// calls" when the library was never reached.
std::string Le(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// An absent golden file also comes back empty, so it shows up as a failed comparison and not as an
// exception here.
std::string Golden(const std::string& nome) {
  return Le(fs::path(KAPRO_SOURCE_DIR) / "tests/freight/golden" / nome);
}

// One call of the stand-in library: address, document, user, password.
struct Chamada {
  // Same order as the fields the library writes; Chamadas() fills them by position.
  std::string Url, Xml, Usuario, Senha;
};

// Fixture whose settings travel through environment variables, because the library called by the
// code under test reads its own. Dados() loads the common rows, and each test then changes only
// the rows its case is about.
class SafeTrace : public teste::BaseFrete {
 protected:
  // Dados() comes last because it writes through conn_. The failure variable is cleared here so
  // that a test starts with a library that accepts every document unless it sets a text itself.
  void SetUp() override {
    AbreBanco("kapro-safetrace-", "safetrace.db");
    registro_ = pasta_ / "chamadas.bin";
    setenv("KAPRO_SAFETRACE_LIB", KAPRO_SAFETRACE_FALSA, 1);
    setenv("KAPRO_SAFETRACE_REGISTRO", registro_.c_str(), 1);
    unsetenv("KAPRO_SAFETRACE_FALHA_SE");
    Dados();
  }
  // The environment belongs to the whole process, so the three variables are removed before the
  // base class closes down; otherwise they would still be set for tests that run later in the same
  // program.
  void TearDown() override {
    unsetenv("KAPRO_SAFETRACE_LIB");
    unsetenv("KAPRO_SAFETRACE_REGISTRO");
    unsetenv("KAPRO_SAFETRACE_FALHA_SE");
    BaseFrete::TearDown();
  }

  // A company that slaughters and debones; load list 700 with order 9001 (one box of table 55,
  // deboned from a quartered carcass) and order 9002 (a box of the same table) of a second
  // customer that takes part.
  void Dados() {
    // The SIF 2211 is the one shown at order level, outside the boxes and lots. The other SIF
    // numbers in this data (9988, 5566, 3344) all differ from it and from each other, so a value
    // read from the wrong table changes the document.
    Exec(
        "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, SIF, UF, CIDADE) "
        "VALUES (1, 'Frigorífico Modelo & Cia Ltda', '11.222.333/0001-81', '2211', 'MT', "
        "'Cuiabá')");
    // User and password carry blanks on both sides on purpose: the sending test expects "frigo"
    // and "s3nha". The final 0 leaves the notice without a configured text; the refusal test
    // switches it to 8.
    database::testing::ParametrosVendas(
        *conn_, 1,
        "INTEGRA_SAFE_TRACE, URL_SAFE_TRACE, USUARIO_SAFE_TRACE, SENHA_SAFE_TRACE, "
        "DESTINATARIO_SAFE_TRACE, ID_AUTO_TEXTO_SAFE_TRACE",
        "1, 'https://rastreio.example/ws', ' frigo ', ' s3nha ', 'qualidade@frigo.example', 0");
    // Both customers take part by their own flag and have no head office, so load list 700 starts
    // with two orders to send.
    Cliente(100, "12.345.678/0001-90", "", 1);
    Cliente(101, "98.765.432/0001-10", "", 1);
    Exec("INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (700, 1)");
    // The bar code stands both here and in PRODUTO_EAN; the test for a box without one has to
    // clear both places.
    Exec(
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, CODIGO_BARRA) VALUES "
        "(200, 'Acém bovino resfriado embalado a vácuo', '17891234567892')");
    Exec(
        "INSERT INTO KAPRO_VEN.PRODUTO_EAN (CODIGO_PRODUTO, CODIGO_EMPRESA, CODIGO_EAN, PADRAO) "
        "VALUES (200, 1, '7891234567895', '13')");
    // The note number 4321 matters beyond this order: the batch test selects the load list through
    // it.
    Pedido(9001, 100, 4321);
    // A weight above one thousand brings the thousands separator into the document (1234.5 is
    // written 1,234.500), and the leading zeros of the box number would be lost if it were ever
    // handled as a number.
    Caixa(9001, 1, 1234.5, "000123456789012345");
    Pedido(9002, 101, 4322);
    Caixa(9002, 2, 20.25, "000999");
    // The production chain of table 55.
    Exec("INSERT INTO KAPRO_PCP.FAMILIA (ID_FAMILIA, DESCRICAO) VALUES (3, 'DIANTEIRO')");
    // Date and SIF differ from those on the box (07/03/2026 and 3344), so the test without
    // slaughter can tell that 2026-03-05 and 9988 came from this row.
    Exec(
        "INSERT INTO KAPRO_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, CODIGO_EMPRESA, DATA_ABATE, "
        "SIF) VALUES (66, 1, TO_DATE('05/03/2026', 'DD/MM/YYYY'), '9988')");
    Exec(
        "INSERT INTO KAPRO_PCP.TABELA_PCP (ID_TABELA_PCP, ID_ORDEM_PRODUCAO, ID_FAMILIA) VALUES "
        "(55, 66, 3)");
    // The raw-material lot that went into deboning. It has no production table and no order item,
    // unlike the boxes added by Caixa(), which share this table. Its SIF is the one written as
    // sifDesossa.
    Exec("INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, CODIGO_SIF) VALUES (88, '5566')");
    // Joins the two halves of the chain: production order 66 on the side of the finished box, lot
    // 88 on the side of the carcass. Without it no slaughter data can be reached from table 55.
    Exec(
        "INSERT INTO KAPRO_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, "
        "ID_LOTE_ENTRADA, DATA_MOVIMENTO) VALUES (77, 66, 88, TO_DATE('08/03/2026 07:15:00', "
        "'DD/MM/YYYY HH24:MI:SS'))");
    // Leads from the raw-material lot to slaughter record 99 and says which half of the carcass
    // was used. The half picks the weight: in the link test BANDA 2 yields PESO2.
    Exec(
        "INSERT INTO KAPRO_PCP.QUARTEIO (ID_QUARTEIO, ID_LOTE_ENTRADA, ID_REGISTRO_ABATE, BANDA) "
        "VALUES (1, 88, 99, 1)");
    Exec(
        "INSERT INTO KAPRO_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (2, "
        "'Mediana')");
    Exec(
        "INSERT INTO KAPRO_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, CODIGO_EMPRESA, ID_LOTE_ABATE, "
        "SEQUENCIA_ABATE, SEXO, NUMERO_DENTES, ID_QUALIDADE_CARCACA) VALUES (99, 1, 11, 15, 'M', "
        "4, 2)");
    // The two halves weigh differently, so taking the wrong one shows in the document.
    Exec(
        "INSERT INTO KAPRO_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_REGISTRO_ABATE, PESO1, "
        "PESO2) VALUES (1, 99, 132.4, 130.1)");
    // From here the path goes to the cattle purchase 21, which in turn gives the farm, the
    // producer's invoice and, through the receipt, the GTA and the species.
    Exec(
        "INSERT INTO KAPRO_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA, SEQUENCIA, ID_ORDEM_COMPRA_GADO) "
        "VALUES (11, TO_DATE('07/03/2026 06:00:00', 'DD/MM/YYYY HH24:MI:SS'), 3, 21)");
    Exec(
        "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, "
        "ID_ENTIDADE_PROPRIETARIO) VALUES (21, 31, 41)");
    // No CNPJ_PROPRIEDADE is given, while the farm in the link test has one, so the two documents
    // cover both cases.
    Exec(
        "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP, "
        "ID_ENTIDADE, NIRF, NUMERO_CAR) VALUES (31, 'Fazenda Boa Vista', '78000-000', 41, "
        "'1234567', 'MT-5100250-ABCD')");
    Exec(
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ) VALUES (41, 'José da "
        "Silva', '123.456.789-09')");
    // The farm has only a postal code; city, state and coordinates are found through CEP and then
    // CIDADE.
    Exec("INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('78000-000', 51)");
    Exec(
        "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, LATITUDE, LONGITUDE) VALUES "
        "(51, 'Cuiabá', 'MT', '-15.6', '-56.1')");
    Exec(
        "INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, "
        "ID_ORDEM_COMPRA_GADO, NUMERO_NOTA_FISCAL_PRODUTOR) VALUES (71, 21, 4455)");
    Exec(
        "INSERT INTO KAPRO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) "
        "VALUES (61, 21)");
    Exec(
        "INSERT INTO KAPRO_PEC.GTA (ID_GTA, ID_RECEBIMENTO_GADO, NUMERO_GTA) VALUES (81, 61, "
        "'A123456')");
    // The description of the group, and not that of the species, ends up as tipoProteina.
    Exec("INSERT INTO KAPRO_PEC.GRUPO_ESPECIE (ID_GRUPO_ESPECIE, DESCRICAO) VALUES (6, 'BOVINO')");
    Exec(
        "INSERT INTO KAPRO_PEC.ESPECIE (ID_ESPECIE, DESCRICAO, ID_GRUPO_ESPECIE) VALUES (5, "
        "'Bovino macho', 6)");
    Exec(
        "INSERT INTO KAPRO_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, "
        "ID_RECEBIMENTO_GADO, ID_ESPECIE) VALUES (1, 61, 5)");
  }
  // An empty `matriz` is stored as NULL, meaning no head office. The pointer itself must not be
  // null, since its first character is read.
  void Cliente(int codigo, const char* cgc, const char* matriz, int ativo) {
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, CGC_MATRIZ, "
        "ATIVO_SAFE_TRACE) VALUES (:C, 'Cliente', :G, :M, :A)",
        {Variant(codigo), Variant(cgc), *matriz ? Variant(matriz) : Variant::Null(),
         Variant(ativo)});
  }
  // Puts the order on load list 700 of company 1 and issues its note. Values are bound one per
  // parameter name, in order of first appearance: :P occurs twice in the first statement yet takes
  // one value.
  void Pedido(int pedido, int cliente, int nota) {
    Exec(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, DATA_EMISSAO, SEQUENCIAL_ROMANEIO) VALUES (:P, :P, 1, :C, "
        "TO_DATE('08/03/2026', 'DD/MM/YYYY'), 700)",
        {Variant(pedido), Variant(cliente)});
    // :N fills three columns from one value, so the note's sequence, its number and ID_NOTA_FISCAL
    // are equal, e.g. all 4321 for order 9001.
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE, SITUACAO, ID_NOTA_FISCAL) "
        "VALUES (:N, 1, :N, :P, 700, :C, 'I', :N)",
        {Variant(nota), Variant(pedido), Variant(cliente)});
  }
  // One box of table 55 on an item of order `pedido`.
  void Caixa(int pedido, int n, double peso, const char* numero) {
    // `n` must differ for each box in the database, even across orders, because the keys are built
    // from it: n = 1 gives item 9101, item lot 9201 and box 9301.
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
        "CODIGO_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (:I, :P, 200, 1, 'P', "
        "10)",
        {Variant(9100 + n), Variant(pedido)});
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
        "PESO) VALUES (:L, :I, :PESO)",
        {Variant(9200 + n), Variant(9100 + n), Variant(peso)});
    // The box points at its order through the item lot and at its production chain through table
    // 55. The tests that alter a single box address it by this key, 9301 or 9302.
    Exec(
        "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, DATA_PRODUCAO, "
        "DATA_ABATE, CODIGO_SIF, ID_TABELA_PCP, ID_PALLET_EXPEDICAO, ID_ITEM_PEDIDO_LOTE) VALUES "
        "(:LE, :NUM, TO_DATE('08/03/2026 10:20:30', 'DD/MM/YYYY HH24:MI:SS'), "
        "TO_DATE('07/03/2026', 'DD/MM/YYYY'), '3344', 55, 777, :L)",
        {Variant(9300 + n), Variant(numero), Variant(9200 + n)});
  }
  // Splits the record on the control characters the library writes, which an XML 1.0 document
  // cannot contain, so line breaks inside a document do no harm. The last call also ends in 0x1E,
  // after which getline finds nothing more and no empty call is added. The file is only appended
  // to, so the result covers all sends since the test began.
  std::vector<Chamada> Chamadas() const {
    std::vector<Chamada> chamadas;
    std::stringstream todas(Le(registro_));
    for (std::string uma; std::getline(todas, uma, '\x1e');) {
      std::stringstream campos(uma);
      Chamada c;
      std::getline(campos, c.Url, '\x1f');
      std::getline(campos, c.Xml, '\x1f');
      std::getline(campos, c.Usuario, '\x1f');
      std::getline(campos, c.Senha, '\x1f');
      chamadas.push_back(c);
    }
    return chamadas;
  }
  // Turns the outcome of sending load list 700 of company 1 into a text: empty when nothing was
  // thrown, otherwise the message of the exception. The document handed back in `xml` is dropped,
  // as the tests look at what the library received and what was stored.
  std::string Envia() {
    std::string xml;
    try {
      EnviaRomaneioSafeTrace(*conn_, xml, true, 1, 700);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  // The library creates this file at its first call; the counts of calls in the tests need it to
  // be absent at the start.
  fs::path registro_;
};

TEST_F(SafeTrace, OrderDocumentAsWrittenByHand) {
  // A nonzero order number limits the result to that order; 0, used further down, asks for all
  // orders of the load list that take part.
  const romaneio shipment = GeraRomaneioSafeTrace(*conn_, 9001, 700);
  ASSERT_EQ(shipment.pedidos.size(), 1u);
  EXPECT_EQ(GeraXMLSafeTrace(shipment.pedidos[0]), Golden("safetrace_pedido_9001.xml"));
  // The shipment's text is its orders' list after the declaration.
  const std::string pedido = Golden("safetrace_pedido_9001.xml");
  // Cuts off the declaration so that the same golden text can serve for both forms.
  const std::string corpo = pedido.substr(pedido.find("<pedido>"));
  // The golden text ends in CR LF, two characters that must go so that </pedidos> follows
  // </pedido> directly; the shipment then gets a line end of its own.
  EXPECT_EQ(GeraXMLSafeTrace(shipment), "<?xml version=\"1.0\"?>\r\n<pedidos>" +
                                            corpo.substr(0, corpo.size() - 2) + "</pedidos>\r\n");
}

TEST_F(SafeTrace, RawMaterialDatesWithoutSlaughterAndEmptyOrders) {
  // A plant without slaughter: the box's date and SIF come from its production order.
  Exec("DELETE FROM KAPRO_PEC.REGISTRO_ABATE");
  // The box's own slaughter date has to be cleared too, or it would leave nothing to be taken from
  // the production order.
  Exec("UPDATE KAPRO_PCP.LOTE_ENTRADA SET DATA_ABATE = NULL WHERE ID_LOTE_ENTRADA = 9301");
  // With the slaughter records gone the chain stops at the quartering row: the box is still
  // listed, now with 2026-03-05 and 9988 from order 66, but there are no lots, and without lots no
  // protein type.
  romaneio shipment = GeraRomaneioSafeTrace(*conn_, 9001, 700);
  ASSERT_EQ(shipment.pedidos[0].caixas.size(), 1u);
  EXPECT_EQ(shipment.pedidos[0].caixas[0].loteDesossa.inter, "2026-03-05 UTC");
  EXPECT_EQ(shipment.pedidos[0].caixas[0].sifFrigorifico, "9988");
  EXPECT_TRUE(shipment.pedidos[0].entradas.empty());
  EXPECT_EQ(shipment.pedidos[0].tipoProteina, "");

  // An order without boxes: empty elements.
  Exec("DELETE FROM KAPRO_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 9302");
  // Only the box row was deleted; the order and its item remain, so the order is still returned.
  // Its empty lists and protein type must be written as closed elements and not left out.
  shipment = GeraRomaneioSafeTrace(*conn_, 9002, 700);
  EXPECT_EQ(GeraXMLSafeTrace(shipment.pedidos.at(0)),
            "<?xml version=\"1.0\"?>\r\n<pedido><tipoProteina/><numeroPedido>9002</numeroPedido>"
            "<emailRetorno>qualidade@frigo.example</emailRetorno><sifFrigorifico>2211"
            "</sifFrigorifico><siglaWebService>SAFETRACE</siglaWebService><entradas/><caixas/>"
            "</pedido>\r\n");
}

// Order 9002's box comes from table 56, which deboned a carcass slaughtered at unit 7, whose data
// lie behind the database link ABATE7: the production side is read here, the slaughter side
// through the link. Without the link the order has no lots; a link no setting names stops the
// build.
TEST_F(SafeTrace, LotsOfAUnitBehindADatabaseLink) {
  // Moves box 9302 from table 55 to 56 and gives it an origin: the consistency row ties item lot
  // 9202 to company 7, and UNIDADE gives that company the link. Quartering row 2 points at
  // slaughter record 199, which is never inserted in this database, so only the link can supply
  // it.
  for (const char* sql : {
           "INSERT INTO KAPRO_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, CODIGO_EMPRESA) VALUES (67, "
           "1)",
           "INSERT INTO KAPRO_PCP.TABELA_PCP (ID_TABELA_PCP, ID_ORDEM_PRODUCAO, ID_FAMILIA) VALUES "
           "(56, 67, 3)",
           "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, CODIGO_SIF) VALUES (89, '6677')",
           "INSERT INTO KAPRO_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, "
           "ID_LOTE_ENTRADA, DATA_MOVIMENTO) VALUES (78, 67, 89, TO_DATE('09/03/2026 08:00:00', "
           "'DD/MM/YYYY HH24:MI:SS'))",
           "INSERT INTO KAPRO_PCP.QUARTEIO (ID_QUARTEIO, ID_LOTE_ENTRADA, ID_REGISTRO_ABATE, "
           "BANDA) VALUES (2, 89, 199, 2)",
           "UPDATE KAPRO_PCP.LOTE_ENTRADA SET ID_TABELA_PCP = 56 WHERE ID_LOTE_ENTRADA = 9302",
           "INSERT INTO KAPRO.UNIDADE (ID_UNIDADE, CODIGO_EMPRESA, DESCRICAO, DBLINK) VALUES (1, "
           "7, 'ABATEDOURO NORTE', 'abate7')",
           "INSERT INTO KAPRO_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, "
           "ID_ITEM_PEDIDO_LOTE, NUMERO_CAIXA, SEQUENCIAL_PEDIDO, SEQUENCIAL_ITEM_PEDIDO, "
           "CODIGO_EMPRESA_ORIGEM) VALUES (1, 9202, '000999', 9002, 9102, 7)",
       })
    Exec(sql);
  // Declared at the level of the test, outside the loading block below, so that what it holds
  // lives until the builds that read the second database are done.
  std::unique_ptr<db::testing::TestDatabase> servidorRemoto;
  const std::string alvo =
      db::testing::LoaderTarget((pasta_ / "abate7.db").string(), servidorRemoto);
  database::testing::CreateTestDatabase(alvo);
  {
    // The inner block closes the loading connection before the code under test opens the same
    // database through the link.
    db::ConnectParams params;
    params.Database = alvo;
    std::unique_ptr<db::Connection> remota = database::OpenDatabase(params);
    // Several keys repeat local ones with other contents: quality 2 is 'Uniforme' here and
    // 'Mediana' locally. A lookup in the wrong database would therefore find a row and give a
    // wrong text, which the comparison catches.
    for (const char* sql : {
             "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, SIF, UF, CIDADE) "
             "VALUES (7, 'Abatedouro Norte Ltda', '44.555.666/0003-43', '3030', 'PA', 'Marabá')",
             "INSERT INTO KAPRO_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES "
             "(2, 'Uniforme')",
             "INSERT INTO KAPRO_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, CODIGO_EMPRESA, "
             "ID_LOTE_ABATE, SEQUENCIA_ABATE, SEXO, NUMERO_DENTES, ID_QUALIDADE_CARCACA) VALUES "
             "(199, 7, 12, 16, 'F', 2, 2)",
             "INSERT INTO KAPRO_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_REGISTRO_ABATE, PESO1, "
             "PESO2) VALUES (1, 199, 120.5, 118.25)",
             "INSERT INTO KAPRO_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA, SEQUENCIA, "
             "ID_ORDEM_COMPRA_GADO) VALUES (12, TO_DATE('06/03/2026 05:30:00', 'DD/MM/YYYY "
             "HH24:MI:SS'), 4, 22)",
             "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, "
             "ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (22, 32, 42)",
             "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP, "
             "ID_ENTIDADE, NIRF, NUMERO_CAR, CNPJ_PROPRIEDADE) VALUES (32, 'Sítio Rio Claro', "
             "'68500-000', 42, '7654321', 'PA-1500000-WXYZ', '55.666.777/0001-88')",
             "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ) VALUES (42, 'Maria "
             "Souza', '987.654.321-00')",
             "INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('68500-000', 52)",
             "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, LATITUDE, LONGITUDE) VALUES "
             "(52, 'Marabá', 'PA', '-5.3', '-49.1')",
             "INSERT INTO KAPRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, "
             "ID_ORDEM_COMPRA_GADO, NUMERO_NOTA_FISCAL_PRODUTOR) VALUES (72, 22, 5566)",
             "INSERT INTO KAPRO_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) "
             "VALUES (62, 22)",
             "INSERT INTO KAPRO_PEC.GTA (ID_GTA, ID_RECEBIMENTO_GADO, NUMERO_GTA) VALUES (82, 62, "
             "'B654321')",
             "INSERT INTO KAPRO_PEC.GRUPO_ESPECIE (ID_GRUPO_ESPECIE, DESCRICAO) VALUES (6, "
             "'BOVINO')",
             "INSERT INTO KAPRO_PEC.ESPECIE (ID_ESPECIE, DESCRICAO, ID_GRUPO_ESPECIE) VALUES (5, "
             "'Bovina fêmea', 6)",
             "INSERT INTO KAPRO_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, "
             "ID_RECEBIMENTO_GADO, ID_ESPECIE) VALUES (1, 62, 5)",
         })
      remota->ExecSQL(sql);
  }
  // This setting is shared beyond the test, which is why the last line clears it again.
  LibraryDatabase::SetOpener(database::OpenDatabase);
  // The variable is named after the link in capitals: DBLINK holds 'abate7', the setting is
  // KAPRO_LINK_ABATE7.
  setenv("KAPRO_LINK_ABATE7", alvo.c_str(), 1);
  const std::string xml = GeraXMLSafeTrace(GeraRomaneioSafeTrace(*conn_, 9002, 700).pedidos.at(0));
  EXPECT_NE(xml.find("<pedido><tipoProteina>BOVINO</tipoProteina>"), std::string::npos) << xml;
  // Shows which side each value comes from. Inside a lot numeroPedido is the production table, 56,
  // and not order 9002. Read here: weighing 78, its date, the quarter's name and sifDesossa 6677.
  // Read through the link: slaughter, plant 3030, farm and documents. Half 2 picks PESO2, so
  // 118.25 appears as 118.250.
  const std::string entradas =
      "<entradas><entrada><codigoArquivo>1</codigoArquivo><numeroPedido>56</numeroPedido>"
      "<dataAbate>2026-03-06 05:30:00 UTC</dataAbate><loteAbate>4</loteAbate>"
      "<sequencialAbateLote>16</sequencialAbateLote><sexo>F</sexo><idBanda>2</idBanda>"
      "<qtdeDentes>2</qtdeDentes><acabamento>Uniforme</acabamento>"
      "<pesoCarcacaQuente>118.250</pesoCarcacaQuente><dataDesossa>2026-03-09 08:00:00 UTC"
      "</dataDesossa><loteDesossa>78</loteDesossa><nomeQuarto>DIANTEIRO</nomeQuarto>"
      "<sifFrigorifico>3030</sifFrigorifico><razaosocialFrigorifico>Abatedouro Norte Ltda"
      "</razaosocialFrigorifico><cnpjFrigorifico>44555666000343</cnpjFrigorifico>"
      "<ufFrigorifico>PA</ufFrigorifico><municipioFrigorifico>Marabá</municipioFrigorifico>"
      "<nomePropriedade>Sítio Rio Claro</nomePropriedade><razaoSocialPropriedade>Sítio Rio Claro"
      "</razaoSocialPropriedade><cnpjPropriedade>55666777000188</cnpjPropriedade>"
      "<ufPropriedade>PA</ufPropriedade><nirfPropriedade>7654321</nirfPropriedade>"
      "<municipioPropriedade>Marabá</municipioPropriedade><latitudePropriedade>-5.3"
      "</latitudePropriedade><longitudePropriedade>-49.1</longitudePropriedade>"
      "<CAR>PA-1500000-WXYZ</CAR><codPropriedade>32</codPropriedade><nfPropriedade>5566"
      "</nfPropriedade><GTA>B654321</GTA><sifDesossa>6677</sifDesossa></entrada></entradas>";
  EXPECT_NE(xml.find(entradas), std::string::npos) << xml;
  // Order 9001's lots are this database's own: its unit has no link.
  EXPECT_EQ(GeraXMLSafeTrace(GeraRomaneioSafeTrace(*conn_, 9001, 700).pedidos.at(0)),
            Golden("safetrace_pedido_9001.xml"));

  // UNIDADE still names the link, so from here the build knows that remote data is needed but not
  // where it is.
  unsetenv("KAPRO_LINK_ABATE7");
  try {
    GeraRomaneioSafeTrace(*conn_, 9002, 700);
    // ADD_FAILURE lets the test go on, where FAIL would return at once and skip clearing the
    // opener at the end.
    ADD_FAILURE() << "built without the link's database";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "Erro na geração dos dados de Integração Safe Trace: O banco de dados do link "
                 "ABATE7 não está configurado (KAPRO_LINK_ABATE7).");
  }
  // With no link named, record 199 is looked for locally and not found; that gives an order
  // without lots and no error, unlike a link that is named but not configured.
  Exec("UPDATE KAPRO.UNIDADE SET DBLINK = NULL");
  EXPECT_TRUE(GeraRomaneioSafeTrace(*conn_, 9002, 700).pedidos.at(0).entradas.empty());
  LibraryDatabase::SetOpener({});
}

TEST_F(SafeTrace, CustomersTakePartThroughTheirHeadOffice) {
  Exec("UPDATE KAPRO_FIN.CLIENTE SET ATIVO_SAFE_TRACE = 0 WHERE CODIGO_CLIENTE = 101");
  // Order number 0 asks for the whole load list; customer 101 is now inactive and has no head
  // office, which leaves order 9001 only.
  EXPECT_EQ(GeraRomaneioSafeTrace(*conn_, 0, 700).pedidos.size(), 1u);
  // A branch of a head office with an active customer takes part.
  Exec("UPDATE KAPRO_FIN.CLIENTE SET CGC_MATRIZ = '12.345.678/0001-90' WHERE CODIGO_CLIENTE = 101");
  // Customer 100 gets its own number as head office, so both customers now share
  // 12.345.678/0001-90. Customer 101's own flag stays at 0; it takes part because active customer
  // 100 belongs to the same head office.
  Exec("UPDATE KAPRO_FIN.CLIENTE SET CGC_MATRIZ = CGC WHERE CODIGO_CLIENTE = 100");
  EXPECT_EQ(GeraRomaneioSafeTrace(*conn_, 0, 700).pedidos.size(), 2u);
  // A company that does not integrate has no orders.
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET INTEGRA_SAFE_TRACE = 0");
  // The company's switch outranks the customers' flags, which still qualify both orders at this
  // point.
  EXPECT_TRUE(GeraRomaneioSafeTrace(*conn_, 0, 700).pedidos.empty());
}

TEST_F(SafeTrace, ABoxWithoutBarCodeStopsTheBuild) {
  Exec("DELETE FROM KAPRO_VEN.PRODUTO_EAN");
  Exec("UPDATE KAPRO_VEN.PRODUTO SET CODIGO_BARRA = NULL");
  try {
    // An error is wanted here and not a document with an empty code; it carries the same opening
    // words as the link error above.
    GeraRomaneioSafeTrace(*conn_, 9001, 700);
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_TRUE(
        std::string(e.what()).starts_with("Erro na geração dos dados de Integração Safe Trace: "))
        << e.what();
  }
}

// Three decimals at all times, a point before them, a comma between thousands, and a leading zero
// below one, as in 0.250.
TEST_F(SafeTrace, WeightsReadTheSameAtAnySize) {
  EXPECT_EQ(PesoSafeTrace(1234.5), "1,234.500");
  EXPECT_EQ(PesoSafeTrace(0.25), "0.250");
  EXPECT_EQ(PesoSafeTrace(12345.678), "12,345.678");
}

TEST_F(SafeTrace, SendsEachOrderStoredAndMarksTheLoadListSent) {
  EXPECT_EQ(Envia(), "");
  const std::vector<Chamada> chamadas = Chamadas();
  ASSERT_EQ(chamadas.size(), 2u);
  // The calls follow the order numbers, so index 0 is order 9001 and index 1 is order 9002.
  EXPECT_EQ(chamadas[0].Url, "https://rastreio.example/ws");
  EXPECT_EQ(chamadas[0].Usuario, "frigo");
  EXPECT_EQ(chamadas[0].Senha, "s3nha");
  // The stored document, its lines ended by CR LF, in Windows-1252.
  EXPECT_EQ(chamadas[0].Xml, Utf8ToCp1252(Golden("safetrace_pedido_9001.xml")));
  EXPECT_NE(chamadas[1].Xml.find("<numeroPedido>9002</numeroPedido>"), std::string::npos);
  // The user after the slash is left open; only the state 'E', the opposite of the 'P' kept after
  // a failure, is compared.
  EXPECT_EQ(Valor("SELECT SITUACAO || '/' || USUARIO_ENVIO FROM KAPRO_VEN.SAFETRACE WHERE "
                  "SEQUENCIAL_ROMANEIO = 700")
                .AsString()
                .substr(0, 2),
            "E/");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.SAFETRACE_PEDIDO").AsInteger(), 2);
  // The stored text reads back in UTF-8 and equals the golden file as it is, whereas the library
  // was given the same document converted to Windows-1252.
  EXPECT_EQ(Valor("SELECT XML_REMESSA FROM KAPRO_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                  "9001")
                .AsString(),
            Golden("safetrace_pedido_9001.xml"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO").AsInteger(), 0);
}

TEST_F(SafeTrace, ASecondOrderRefusedLeavesTheLoadListPendingAndQueuesANotice) {
  // The text occurs only in the second document, so order 9001 is accepted before 9002 is refused.
  setenv("KAPRO_SAFETRACE_FALHA_SE", "<numeroPedido>9002</numeroPedido>", 1);
  Exec(
      "INSERT INTO KAPRO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, REMETENTE_DEFAULT) "
      "VALUES (4, 'erp@frigo.example')");
  // The subject is NULL to bring out the default one, and the message has a placeholder that must
  // be replaced by 700. The library's answer is added after the text, which is why it ends in a
  // colon and a blank.
  Exec(
      "INSERT INTO KAPRO.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, ASSUNTO, MENSAGEM) "
      "VALUES (8, 4, NULL, 'Romaneio <sequencial_romaneio> recusado: ')");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET ID_AUTO_TEXTO_SAFE_TRACE = 8");
  EXPECT_EQ(Envia(), "Falha no envio do XML. Erro: Falha: documento recusado Pedido: 9002");
  // Two calls even though one was refused, since the library records a call before it decides on
  // its answer.
  EXPECT_EQ(Chamadas().size(), 2u);
  // One refused order is enough to keep the whole load list at 'P', although the first was
  // accepted.
  EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_VEN.SAFETRACE").AsString(), "P");
  auto q = conn_->Prepare(
      "SELECT REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, TABELA, CHAVE, TIPO, ENVIADO, "
      "ID_PROCESSO_NOTIFICACAO FROM KAPRO.NOTIFICACAO");
  q->Execute();
  ASSERT_TRUE(q->Next());
  EXPECT_EQ(q->AsString(0), "erp@frigo.example");
  EXPECT_EQ(q->AsString(1), "qualidade@frigo.example");
  EXPECT_EQ(q->AsString(2), "Falha envio/estrutura Integração Safe Trace");
  EXPECT_EQ(q->AsString(3), "Romaneio 700 recusado: Falha: documento recusado");
  EXPECT_EQ(q->AsString(4), "KAPRO_VEN.SAFETRACE");
  // TABELA and CHAVE together point the notice back to the load list's sending record.
  EXPECT_EQ(q->AsFloat(5), Valor("SELECT ID_SAFETRACE FROM KAPRO_VEN.SAFETRACE").AsFloat());
  EXPECT_EQ(q->AsString(6), "E");
  // The notice is only queued here, so it must still be marked as not sent.
  EXPECT_EQ(q->AsInteger(7), 0);
  EXPECT_EQ(q->AsInteger(8), 4);
  EXPECT_FALSE(q->Next());
}

TEST_F(SafeTrace, SettingsAndTheLibraryAreCheckedBeforeAnythingIsSent) {
  struct Caso {
    const char* Coluna;
    const char* Erro;
  };
  // Clears one setting at a time and puts it back, so that each message can only come from its own
  // column.
  for (const Caso& c :
       {Caso{"URL_SAFE_TRACE", "URL do webservice não está parametrizado!"},
        Caso{"USUARIO_SAFE_TRACE", "O Usuário do webservice não está parametrizado!"},
        Caso{"SENHA_SAFE_TRACE", "A Senha do webservice não está parametrizado!"},
        Caso{"DESTINATARIO_SAFE_TRACE",
             "O email do destinatário de Notificação em caso de falha de envio/estrutura não "
             "está parametrizado!"}}) {
    const Variant antes = Valor(std::string("SELECT ") + c.Coluna + " FROM KAPRO_VEN.PARAMETROS");
    Exec(std::string("UPDATE KAPRO_VEN.PARAMETROS SET ") + c.Coluna + " = NULL");
    EXPECT_EQ(Envia(), c.Erro);
    Exec(std::string("UPDATE KAPRO_VEN.PARAMETROS SET ") + c.Coluna + " = :V", {antes});
  }
  // The settings are checked before anything is stored, so four failed attempts leave neither a
  // sending record nor a notice.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.SAFETRACE").AsInteger(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO").AsInteger(), 0);

  // Only a library at a configured absolute path is loaded.
  for (const char* caminho : {"", "libkapro_safetrace_falsa.so"}) {
    // An empty setting and a bare file name, which a system loader would search for in its own
    // folders, are both refused with the same message.
    setenv("KAPRO_SAFETRACE_LIB", caminho, 1);
    EXPECT_EQ(Envia(),
              "Falha no envio do XML. Erro: DLLSafeTrace não localizada na raiz da aplicação! "
              "Por favor verifique.");
  }
  EXPECT_TRUE(Chamadas().empty());
  // Unlike a bad setting, a library that can't be used is found out after the load list has been
  // stored, so a pending record remains.
  EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_VEN.SAFETRACE").AsString(), "P");
  // One notice for each of the two attempts, even though the configured text number is 0.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO").AsInteger(), 2);

  // A company that does not integrate sends nothing and raises nothing.
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET INTEGRA_SAFE_TRACE = 0, URL_SAFE_TRACE = NULL");
  // The address is NULL as well, which raised an error above; getting none shows that the
  // company's switch is looked at first.
  EXPECT_EQ(Envia(), "");
}

TEST_F(SafeTrace, TheManagersSendEachLoadListOfTheBatch) {
  // The batch is read from list 1 of the IN-clause table, so old entries are removed first. It
  // holds note numbers: 4321 belongs to order 9001 and leads to load list 700.
  LimpaClausulaIn(*conn_, 1);
  InsereClausulaIn(*conn_, 1, Variant(4321));
  std::vector<std::pair<std::string, unsigned>> linhas;
  EnviaRomaneiosLoteSafeTrace(
      *conn_, 1, [&](const std::string& texto, unsigned cor) { linhas.emplace_back(texto, cor); });
  // Three lines for one load list: one for the batch, not compared here, then the start and the
  // outcome of list 700.
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[1].first, "Iniciando o envio do XML da Safe Trace... Romaneio: 700");
  EXPECT_EQ(linhas[2], std::make_pair(std::string("Envio do XML Concluído!"), kVerdeSafeTrace));
  // Only the note of order 9001 was selected, yet both orders go out, because load lists are sent
  // whole.
  EXPECT_EQ(Chamadas().size(), 2u);

  // A failing load list is logged in red instead of its closing line.
  setenv("KAPRO_SAFETRACE_FALHA_SE", "<numeroPedido>9001</numeroPedido>", 1);
  // Emptied so that the indexes below refer to the second run alone.
  linhas.clear();
  EnviaRomaneiosLoteSafeTrace(
      *conn_, 1, [&](const std::string& texto, unsigned cor) { linhas.emplace_back(texto, cor); });
  ASSERT_EQ(linhas.size(), 3u);
  // The failure of a load list reaches the caller as a line of the log and not as an exception.
  EXPECT_TRUE(
      linhas[2].first.starts_with("Falha ao enviar o XML da Safe Trace do Romaneio: 700. "
                                  "Erro: "))
      << linhas[2].first;
  EXPECT_EQ(linhas[2].second, kVermelhoSafeTrace);
  // The first run had ended well; a later failed sending puts the load list back to pending.
  EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_VEN.SAFETRACE").AsString(), "P");
}

}  // namespace
}  // namespace kapro::frete
