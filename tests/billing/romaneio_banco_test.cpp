// The load list in the database: weights import, credit checks, closing and reopening, the
// warehouse's return file, CT-e orders, MDF-e rule, the demo's files, the orders back to
// shipping and the delivery-order print's range.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "tests/billing/romaneio_banco_fixture.h"
#include "tests/framework/forms/digita_campo.h"

namespace kapro::romaneio {
namespace banco_teste {
namespace {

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

// The load list's orders with its child load list's, by loading order; back to shipping only
// when billing is by order, for an order shipped and not cancelled, never a billed one.
// Items shipped on the billing desk's expedition tab, whose weights this form never posted, get
// their gross weight when the form closes the load list: the net weight plus, per box, what the
// product's gross unit weight exceeds its net one (PICANHA 2.1 - 2 = 0.1; FRALDINHA none).
TEST_F(RomaneioBanco, FecharRomaneioDaAoItemExpedidoSeuPesoBruto) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  for (const auto& [item, peso, caixas] :
       {std::tuple{12341, 9.0, 5.0}, std::tuple{12342, 3.0, 3.0}, std::tuple{12351, 8.0, 4.0}})
    Exec(
        "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = :P, QUANTIDADE_EXPEDIDO = :C, "
        "QUANTIDADE_FATURAR = :C, EXPEDIDO = 1 WHERE SEQUENCIAL_ITEM = :I",
        {Variant(peso), Variant(caixas), Variant(item)});
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = static_cast<TF_Faturamento_Detalhe_Romaneio*>(w);
    teste::DigitaESai(w, f->DBEdit6, "L-7");
    dialogos.Answer(ui::ModalResult::Yes);
    f->btnEncerrar->Click();
    EXPECT_EQ(f->btnEncerrar->text().toStdString(), "&Reabrir Romaneio");
    dialogos.Answer(ui::ModalResult::No);
    ui::CloseWindow(w);
  });
  TF_Faturamento_Detalhe_Romaneio form;
  form.Abre(*conn, 97100, false);
  ASSERT_TRUE(runner.Done());
  for (const auto& m : dialogos.Messages()) EXPECT_EQ(m.text, "Deseja fechar o Romaneio? ");
  for (const auto& [item, bruto] :
       {std::pair{12341, 9.5}, std::pair{12342, 3.0}, std::pair{12351, 8.4}})
    EXPECT_NEAR(Numero("SELECT QUANTIDADE_PESO_BRUTO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                       "SEQUENCIAL_ITEM = :I",
                       {Variant(item)}),
                bruto, 1e-9)
        << item;
}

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
}  // namespace banco_teste
}  // namespace kapro::romaneio
