// The checks before a document is built or sent: a CT-e's states and ICMS values, an individual
// issuer's series, a load list without the acquirer's key, the server's automatic numbering.
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "edoc/U_eDoc.h"
#include "edoc/servidor_edoc_local.h"
#include "edoc/verificacoes_edoc.h"
#include "tests/edoc/base_edoc.h"
#include "tests/edoc/cte_fixture.h"

namespace kapro::teste {
namespace {

// Calls the checks directly and compares their return values, exceptions, messages and colours
// with literals. The tests that need data build their own BaseEdoc and change its rows between
// calls, so a later expectation in a test rests on the updates before it. ValidaTagsCTe reports
// through a callback, and Linha keeps the text and colour it passes so that the order of the lines
// can be checked too. The numbering test uses no database: it points a client at a local server
// that records the requests it gets.
struct Linha {
  std::string texto;
  int cor;
};

TEST(VerificacoesEdoc, UFsDoPais) {
  // The first pair fixes the element type for the braced ones after it. Lower case is accepted and
  // so is an empty state, so a true result doesn't prove that a state was filled in.
  for (const auto& [uf, valida] : {std::pair{"sp", true},
                                   {"", true},
                                   {"FN", true},
                                   {"RO", true},
                                   {"RE", false},
                                   {"PM", false},
                                   {"XX", false}}) {
    SCOPED_TRACE(uf);
    EXPECT_EQ(edoc::UFValida(uf), valida);
  }
}

// The fixture's CT-e passes; each wrong field is one red line after an empty red one; a CT-e
// without a vehicle is told but passes.
TEST(VerificacoesEdoc, TagsDoCTe) {
  BaseEdoc base;
  db::Connection& conn = *base.Conn;
  InsereCTe(conn);
  std::vector<Linha> log;
  // Holds the log by reference, so clearing the log is enough to reuse the same callback for the
  // next round.
  const auto registra = [&log](const std::string& t, int cor) { log.push_back({t, cor}); };
  EXPECT_TRUE(edoc::ValidaTagsCTe(conn, "123", 5701, registra));
  EXPECT_TRUE(log.empty());

  conn.ExecSQL("UPDATE KAPRO_FIS.CTE_VEICULO SET UF = 're' WHERE ID_CTE_VEICULO = 57011");
  // A reduction of 0 counts as not filled in, just like the NULL value. With the vehicle's state
  // that makes three errors, plus the empty line: four.
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET CST_ICMS = '20', PERCENTUAL_REDUCAO_BC = 0, VALOR_ICMS = NULL "
      "WHERE ID_CTE = 5701");
  EXPECT_FALSE(edoc::ValidaTagsCTe(conn, "123", 5701, registra));
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].texto, "");
  for (const Linha& l : log) EXPECT_EQ(l.cor, kCorVermelho);
  EXPECT_EQ(log[1].texto, "ERRO TAG CTe 123.O campo UF Placa do Veículo ABC1D23 está incorreto.");
  EXPECT_EQ(log[2].texto, "ERRO TAG CTe 123.O campo Alíquota Redução ICMS deverá ser preenchido.");
  EXPECT_EQ(log[3].texto, "ERRO TAG CTe 123.O campo Valor Imposto ICMS deverá ser preenchido.");

  log.clear();
  conn.ExecSQL("DELETE FROM KAPRO_FIS.CTE_VEICULO");
  // VALOR_ICMS is still NULL from the update above, so this change leaves two ICMS errors. The
  // black vehicle notice comes first and moves them to positions 2 and 3.
  conn.ExecSQL("UPDATE KAPRO_FIS.CTE SET CST_ICMS = '60', BASE_ICMS = NULL WHERE ID_CTE = 5701");
  EXPECT_FALSE(edoc::ValidaTagsCTe(conn, "123", 5701, registra));
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].texto, "ERRO CTE: 123. É necessário informar um veículo.");
  EXPECT_EQ(log[0].cor, kCorPreto);
  EXPECT_EQ(log[2].texto, "ERRO TAG CTe 123.O campo Base de Cálculo ICMS deverá ser preenchido.");
  EXPECT_EQ(log[3].texto, "ERRO TAG CTe 123.O campo Valor Imposto ICMS deverá ser preenchido.");
}

TEST(VerificacoesEdoc, SerieDePessoaFisica) {
  // The inner catch checks the text and throws again; without that, EXPECT_THROW would see no
  // exception and fail.
  EXPECT_THROW(
      {
        try {
          edoc::ValidaSeriePessoaFisica(919, true);
        } catch (const Exception& e) {
          EXPECT_STREQ(e.what(),
                       "Atenção! Série 919 não permitida para emitente Pessoa Física. Para este "
                       "tipo de emitente utilize série entre 920 e 969");
          throw;
        }
      },
      Exception);
  EXPECT_THROW(edoc::ValidaSeriePessoaFisica(970, true), Exception);
  EXPECT_NO_THROW(edoc::ValidaSeriePessoaFisica(920, true));
  EXPECT_NO_THROW(edoc::ValidaSeriePessoaFisica(969, true));
  // With false as the second argument the range isn't applied: series 1 passes although it lies
  // below 920.
  EXPECT_NO_THROW(edoc::ValidaSeriePessoaFisica(1, false));
}

// An order of a category asking for the acquirer's key: missing key or shipment not closed.
TEST(VerificacoesEdoc, RomaneioSemChaveAdquirente) {
  BaseEdoc base;
  db::Connection& conn = *base.Conn;
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, "
      "EXIGIR_CHAVE_ADIQUIRENTE_ROMAN) VALUES (7201, 1)");
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, "
      "DATA_FECHAMENTO_REMESSA) VALUES (7201, 1, SYSDATE)");
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO, SEQUENCIAL_CATEGORIA_PEDIDO) "
      "VALUES (7201, 7201, 1, 1, SYSDATE, 'A', 7201, 7201)");
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.NOTA_VENDA_ADQUIRENTE (ID_NOTA_VENDA_ADQUIRENTE, "
      "SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO) VALUES (7201, 7201, 7201)");
  const auto nada = [](const std::string&, int) {};
  // The shipment is closed here, so the missing key alone gives true.
  EXPECT_TRUE(edoc::RomaneioSemChaveAdquirente(conn, 7201, nada));
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.NOTA_VENDA_ADQUIRENTE SET CHAVE_ACESSO_NOTA_VENDA = "
      "'35251211222333000181550010000012341000071016'");
  EXPECT_FALSE(edoc::RomaneioSemChaveAdquirente(conn, 7201, nada));
  // The key stays filled in, so the open shipment is now the sole reason for true.
  conn.ExecSQL("UPDATE KAPRO_VEN.ROMANEIO SET DATA_FECHAMENTO_REMESSA = NULL");
  EXPECT_TRUE(edoc::RomaneioSemChaveAdquirente(conn, 7201, nada));
  // The shipment is still open, yet an order in situation C no longer holds the load list back.
  conn.ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'C'");
  EXPECT_FALSE(edoc::RomaneioSemChaveAdquirente(conn, 7201, nada));
}

TEST(VerificacoesEdoc, NumeroAutomaticoDoServidor) {
  edoc::ServidorEdocLocal servidor;
  edoc::ClienteEdoc cliente;
  edoc::ConfiguracaoServidor c;
  c.Host = "127.0.0.1";
  // The port is read from the running server, so the server has to exist before the client is
  // configured.
  c.Porta = std::to_string(servidor.Porta());
  c.Delimitador = "|";
  cliente.Configura(c);
  servidor.DefineNumeracaoAutomatica(true);
  EXPECT_EQ(edoc::LeNumeroAutomatico(cliente, "NFCE"), "1");
  servidor.DefineNumeracaoAutomatica(false);
  EXPECT_EQ(edoc::LeNumeroAutomatico(cliente, "NFE"), "0");
  ASSERT_FALSE(servidor.Pedidos().empty());
  EXPECT_EQ(servidor.Pedidos().back().Caminho, "/ManagerAPIWeb/nfe/modo");
  // Counted just before the NFSE call: the same count afterwards proves that the empty answer came
  // without a request, unlike the "0" the server gave for NFE.
  const size_t pedidos = servidor.Pedidos().size();
  EXPECT_EQ(edoc::LeNumeroAutomatico(cliente, "NFSE"), "");
  EXPECT_EQ(servidor.Pedidos().size(), pedidos);
}

}  // namespace
}  // namespace kapro::teste
