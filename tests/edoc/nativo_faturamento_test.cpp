// The native manager's undoing of billing, and its checks of the boleto reprint, the load list's
// reclassification, the note's company, the CT-e's received titles and the ICMS guides.
#include <gtest/gtest.h>

#include "tests/edoc/nativo_fixture.h"

namespace kapro::teste {
namespace nativo_teste {
namespace {

// Item 9802 of order `pedido`, drawn from a product current account whose material has an EFD
// item type; its boxes are the caller's.
void InsereItemContaCorrente(db::Connection& conn, int pedido) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD, CODIGO) VALUES (9801, '04')",
        "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_TIPO_ITEM_EFD) VALUES "
        "(9801, 'CARNE BOVINA', 9801)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
        "CODIGO_MATERIAL) VALUES (9801, 'PICANHA', 9801, 9801)",
        "INSERT INTO KAPRO_VEN.CONTA_CORRENTE_PRODUTO (SEQUENCIAL_CONTA_CORRENTE, "
        "SEQUENCIAL_PRODUTO) VALUES (9801, 9801)"})
    conn.ExecSQL(sql);
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, SEQ_CONTA_CORRENTE_ENTRADA) VALUES (9802, :P, "
      "9801, 10, 'P', 50, 9801)",
      {Variant(pedido)});
}

// Undo billing over load list 4200 with 4201 and 4202 billed from orders 4281 and 4282, and
// 4201 holding retained ICMS-ST units of inbound item 9001 that invoices 4298 and 4299 also use.
class DesfazerFaturamento : public Nativo {
 protected:
  DesfazerFaturamento() {
    for (const char* sql :
         {"UPDATE KAPRO_MAT.NOTA_SAIDA SET ORIGEM = 'A', SEQUENCIAL_PEDIDO = "
          "SEQUENCIAL_NOTA_SAIDA + 80 WHERE SEQUENCIAL_NOTA_SAIDA IN (4201, 4202)",
          "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (4281, 4281, 1, "
          "4201, TO_DATE('18/12/2025', 'DD/MM/YYYY'), 'F', 4200)",
          "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (4282, 4282, 1, "
          "4202, TO_DATE('18/12/2025', 'DD/MM/YYYY'), 'F', 4200)",
          "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
          "CODIGO_MATERIAL, QUANTIDADE) VALUES (90011, 9001, 1001, 100)",
          "INSERT INTO KAPRO_VEN.CONTROLE_ICMSST_RETIDO VALUES (1, 9001, 1001, 4201, 30, 0)",
          "INSERT INTO KAPRO_VEN.CONTROLE_ICMSST_RETIDO VALUES (2, 9001, 1001, 4299, 50, 20)",
          "INSERT INTO KAPRO_VEN.CONTROLE_ICMSST_RETIDO VALUES (3, 9001, 1001, 4298, 10, 10)"})
      base.Conn->ExecSQL(sql);
    base.Conn->Commit();
    AbreSimulado();
  }
  std::string Ultima() { return dialogs.Messages().back().text; }
};

// The restore writes what the inbound item holds besides the other invoices' units on the
// invoice's own row; an invoice alone on its inbound item changes nothing.
TEST_F(DesfazerFaturamento, RestauraOICMSSTRetidoNaPropriaLinha) {
  const auto disponiveis = [this](int id) {
    return base.Valor(
        "SELECT UNIDADES_DISPONIVEIS FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE "
        "ID_CONTROLE_ICMSST_RETIDO = " +
        std::to_string(id));
  };
  tela->restaurarICMSSTRetido(Variant(4201));
  EXPECT_EQ(disponiveis(1), "40");
  EXPECT_EQ(disponiveis(2), "20");
  EXPECT_EQ(disponiveis(3), "10");
  base.Conn->ExecSQL(
      "DELETE FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE ID_CONTROLE_ICMSST_RETIDO IN (2, 3)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.CONTROLE_ICMSST_RETIDO SET UNIDADES_DISPONIVEIS = 0 WHERE "
      "ID_CONTROLE_ICMSST_RETIDO = 1");
  tela->restaurarICMSSTRetido(Variant(4201));
  EXPECT_EQ(disponiveis(1), "0");
}

TEST_F(DesfazerFaturamento, SomenteNotasEmDigitacao) {
  Marca({});
  tela->btnDesfazerClick();
  EXPECT_EQ(Ultima(), "Selecione uma nota para prosseguir!");
  Marca({4201, 4204});
  tela->btnDesfazerClick();
  EXPECT_EQ(Ultima(), "Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!");
  EXPECT_EQ(
      base.Valor("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 4200"),
      "7");
}

// The marked invoice goes with its control rows, its order is open again, the other invoices'
// control rows keep their units; the unmarked invoice stays.
TEST_F(DesfazerFaturamento, DesfazUmaNotaEApagaSeusControles) {
  dialogs.Answer(ui::ModalResult::Yes);
  Marca({4201});
  tela->btnDesfazerClick();
  EXPECT_EQ(Ultima(), "Processamento Concluído!");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201"),
            "0");
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 4281"),
            "A");
  EXPECT_EQ(Coluna("SITUACAO", 4202), "D");
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 4282"),
            "F");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE "
                       "SEQUENCIAL_NOTA_SAIDA = 4201"),
            "0");
  EXPECT_EQ(base.Valor("SELECT UNIDADES_DISPONIVEIS FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE "
                       "ID_CONTROLE_ICMSST_RETIDO = 2"),
            "20");
  EXPECT_EQ(base.Valor("SELECT UNIDADES_DISPONIVEIS FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE "
                       "ID_CONTROLE_ICMSST_RETIDO = 3"),
            "10");
  EXPECT_FALSE(tela->Q_Romaneio.Locate("ID_NOTA_FISCAL", {Variant(4201)}, {}));
}

// A re-delivery order of the load list left unmarked asks first; a row without its order is
// refused rather than undo the whole load list, and what it began is rolled back.
TEST_F(DesfazerFaturamento, ReentregaNaoMarcadaEPedidoAusente) {
  base.Conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = 4282");
  base.Conn->Commit();
  tela->PreparaRomaneio();
  dialogs.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::No);
  Marca({4201});
  tela->btnDesfazerClick();
  EXPECT_EQ(Ultima(),
            "Atenção! Este Romaneio possui pedidos de Reentrega que não foram selecionados. Deseja "
            "continuar?");
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");

  base.Conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = NULL WHERE SEQUENCIAL_NOTA_SAIDA = "
      "4201");
  base.Conn->Commit();
  tela->PreparaRomaneio();
  dialogs.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Yes);
  Marca({4201});
  try {
    tela->btnDesfazerClick();
    ADD_FAILURE() << "a row without its order was undone";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "A nota 4201 não tem pedido: o faturamento dela não foi desfeito.");
  }
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");
  EXPECT_EQ(Coluna("SITUACAO", 4202), "D");
  EXPECT_TRUE(tela->btnEnvia->isEnabled());
}

// A closed remittance on account and order keeps the billing; with the reclassification
// integration on, its post must answer "OK" before the package runs.
TEST_F(DesfazerFaturamento, RemessaFechadaEReclassificacao) {
  for (const char* sql :
       {"INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, "
        "EXIGIR_CHAVE_ADIQUIRENTE_ROMAN) VALUES (9701, 1)",
        "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 9701 WHERE SEQUENCIAL_PEDIDO "
        "= 4281",
        "UPDATE KAPRO_VEN.ROMANEIO SET DATA_FECHAMENTO_REMESSA = TO_DATE('18/12/2025', "
        "'DD/MM/YYYY') WHERE SEQUENCIAL_ROMANEIO = 4200",
        "INSERT INTO KAPRO_VEN.NOTA_VENDA_ADQUIRENTE (ID_NOTA_VENDA_ADQUIRENTE, "
        "SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO) VALUES (1, 4200, 4281)"})
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  dialogs.Answer(ui::ModalResult::Yes);
  Marca({4201});
  EXPECT_THROW(tela->btnDesfazerClick(), EAbort);
  EXPECT_EQ(Ultima(),
            "Atenção! Este Romaneio possui Remessa por Conta e Ordem fechada.\rÉ necessário "
            "\"desfazer o fechamento\" da Remessa por Conta e Ordem desse romaneio para cancelar "
            "o faturamento.");
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");

  InsereItemContaCorrente(*base.Conn, 4282);
  for (const char* sql :
       {"DELETE FROM KAPRO_VEN.NOTA_VENDA_ADQUIRENTE",
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
        "SEQUENCIAL_PRODUTO) VALUES (9803, 9802, 9801)",
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (9804, "
        "'QuorvaneWebhooks', 'http://127.0.0.1:9')",
        "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
        "NOME_RECURSO) VALUES (9805, 9804, 'Reclassificacao')"})
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  dialogs.Answer(ui::ModalResult::Yes);
  Marca({4201});
  try {
    tela->btnDesfazerClick();
    ADD_FAILURE() << "undone without the reclassification post";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro ao comunicar com o WebHooks \nO serviço de reclassificação ainda não está "
              "disponível neste sistema.");
  }
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");

  std::vector<std::string> postado;
  const auto anterior = edoc::DefinePostReclassificacao(
      [&postado](const std::string& romaneio, const std::string& operacao, const std::string& tipo,
                 const std::string& json) {
        postado = {romaneio, operacao, tipo, json};
        return std::string("OK");
      });
  dialogs.Answer(ui::ModalResult::Yes);
  Marca({4201});
  tela->btnDesfazerClick();
  edoc::DefinePostReclassificacao(anterior);
  EXPECT_EQ(postado, (std::vector<std::string>{"4200", "D", "FAT", "N"}));
  EXPECT_EQ(Ultima(), "Processamento Concluído!");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201"),
            "0");
}

// The checks of the boleto reprint, of the reclassification of a load list and the company of an
// NF-e.
TEST_F(Nativo, TitulosBaixadosReclassificacaoEEmpresaDaNota) {
  TF_eDoc_Nativo tela(*base.Conn);
  LimpaClausulaIn(*base.Conn, 9);
  InsereClausulaIn(*base.Conn, 9, Variant(4201));
  EXPECT_TRUE(tela.verificaTitulosBaixados());  // no title at all
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
      "VALUES (91, 1, 4201, '4201/1', 'DM', TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
      "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1875.4)");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (91, 91, 4201)");
  EXPECT_FALSE(tela.verificaTitulosBaixados());
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('17/01/2026', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 91");
  EXPECT_TRUE(tela.verificaTitulosBaixados());

  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, SEQUENCIAL_ROMANEIO) VALUES (9800, 9800, 1, 4201, "
      "TO_DATE('18/12/2025', 'DD/MM/YYYY'), 9800)");
  InsereItemContaCorrente(*base.Conn, 9800);
  EXPECT_FALSE(tela.verificaReclassificacaoRomaneio(9800));  // no box read yet
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
      "SEQUENCIAL_PRODUTO) VALUES (9803, 9802, 9801)");
  EXPECT_TRUE(tela.verificaReclassificacaoRomaneio(9800));
  base.Conn->ExecSQL("UPDATE KAPRO_MAT.MATERIAL SET ID_TIPO_ITEM_EFD = NULL");
  EXPECT_FALSE(tela.verificaReclassificacaoRomaneio(9800));

  EXPECT_EQ(tela.retornaEmpresaNota(4201), 1);
  EXPECT_EQ(tela.retornaEmpresaNota(1), 0);
}

// A CT-e with a title partly received cannot be cancelled; the ICMS guides of a cattle purchase
// count only where the company asks for them.
TEST_F(Nativo, TituloRecebidoDoCteEGuiaDeRecolhimento) {
  TF_eDoc_Nativo tela(*base.Conn);
  EXPECT_FALSE(tela.verificaTituloRecebidoCTe(71));  // no title
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
      "VALUES (92, 1, 4201, 'CTE71/1', 'DM', TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
      "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 950)");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_TITULO_RECEBER (ID_CTE, SEQUENCIAL_TITULO_RECEBER) VALUES (71, "
      "92)");
  EXPECT_FALSE(tela.verificaTituloRecebidoCTe(71));  // open, nothing received
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 0.01 WHERE SEQUENCIAL_TITULO_RECEBER "
      "= 92");
  EXPECT_TRUE(tela.verificaTituloRecebidoCTe(71));
  EXPECT_FALSE(tela.verificaTituloRecebidoCTe(72));

  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GUIA_REC_ICMS (ID_ORDEM_COMPRA_GUIA_REC_ICMS, "
      "ID_ORDEM_COMPRA_GADO, NUMERO_GUIA) VALUES (1, 61, '2025000123')");
  EXPECT_FALSE(tela.verificaGuiaRecolhimento(61, 1));  // the company has no parameter row
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PEC.PARAMETRO_ORDEM_COMPRA_GADO (CODIGO_EMPRESA, "
      "INFORMAR_GUIA_RECOLHIMENTO) VALUES (1, 0)");
  EXPECT_FALSE(tela.verificaGuiaRecolhimento(61, 1));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET INFORMAR_GUIA_RECOLHIMENTO = 1");
  EXPECT_TRUE(tela.verificaGuiaRecolhimento(61, 1));
  EXPECT_FALSE(tela.verificaGuiaRecolhimento(62, 1));  // an order without guides
  EXPECT_FALSE(tela.verificaGuiaRecolhimento(61, 2));  // another company

  // NF-e 4202 as the inbound invoice of a settlement of order 61.
  for (const char* sql :
       {"INSERT INTO KAPRO_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO) VALUES (63, 61)",
        "INSERT INTO KAPRO_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO_NOTA_FISCAL, ID_ACERTO, "
        "SEQUENCIAL_NOTA_ENTRADA) VALUES (64, 63, 9064)",
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA = 9064 WHERE ID_NOTA_FISCAL = 4202"})
    base.Conn->ExecSQL(sql);
  for (const auto& [origem, guia] :
       std::vector<std::pair<const char*, bool>>{{"FE", true}, {"ES", false}}) {
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET ORIGEM = :O WHERE ID_NOTA_FISCAL = 4202",
                       {Variant(std::string(origem))});
    ASSERT_TRUE(tela.PreparaNFe(4202));
    EXPECT_EQ(tela.V_ExistGuiaRecolhimento, guia) << origem;
  }
}

}  // namespace
}  // namespace nativo_teste
}  // namespace kapro::teste
