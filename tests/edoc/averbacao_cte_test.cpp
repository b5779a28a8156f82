// The CT-e endorsement run against a recording insurer service: an authorised CT-e endorsed
// (its trip orders' and the first manifest's numbers kept in step), its cancellation endorsed
// later (the manifest's number removed), the pending cancellations retried only where the
// insurer allows it, and the user's selection left alone. Then the CT-e grid's marks and the
// buttons they leave, and the endorsement button of a form without document control.
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/abas_cte.h"
#include "edoc/averbacao_cte.h"
#include "framework/db/clausula_in.h"
#include "platform/net/servidor_roteiro.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

// The insurer's SOAP answer around `resposta`.
net::ServidorRoteiro::Resposta Soap(const std::string& resposta) {
  std::string escapada;
  for (char c : resposta) escapada += c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  return {200,
          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope "
          "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
          "<ns1:averbaCTe20Response xmlns:ns1=\"urn:ATMWebSvr\"><return>" +
              escapada + "</return></ns1:averbaCTe20Response></SOAP-ENV:Body></SOAP-ENV:Envelope>"};
}

std::string Averbado(const std::string& protocolo, const std::string& data) {
  return "<Resposta><AVERBADO><NUMDOC>1601</NUMDOC><PROTOCOLO>" + data + "<PROTOCOLONUMERO>" +
         protocolo + "</PROTOCOLONUMERO></PROTOCOLO></AVERBADO></Resposta>";
}

class AverbacaoCTe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  AverbacaoCTe() {
    db::Connection& c = *base.Conn;
    for (const char* sql : {
             "INSERT INTO KAPRO_FIS.SEGURADORA (ID_SEGURADORA, NOME, UTILIZA_WEB_SERVICE, "
             "CODIGO_ATM, USUARIO_WEB_SERVICE, SENHA_WEB_SERVICE, BO_ENVIAR_AVERBACAO_PENDENTE, "
             "NUMERO_DIA_ENVIO) VALUES (7601, 'SEGURADORA RODOVIARIA', 1, '41020', 'frigo', "
             "'segredo', 1, 30)",
             "INSERT INTO KAPRO_FIS.SEGURADORA (ID_SEGURADORA, NOME, UTILIZA_WEB_SERVICE, "
             "CODIGO_ATM, USUARIO_WEB_SERVICE, SENHA_WEB_SERVICE, BO_ENVIAR_AVERBACAO_PENDENTE, "
             "NUMERO_DIA_ENVIO) VALUES (7602, 'SEGURADORA SEM REENVIO', 1, '41021', 'frigo', "
             "'segredo', 0, 30)",
             "INSERT INTO KAPRO_FIS.CATEGORIA_CTE (ID_CATEGORIA_CTE, DESCRICAO, "
             "DOCUMENTO_EMITIDO_FORA_SISTEMA) VALUES (7601, 'EMITIDO FORA', 1)",
             "INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE) VALUES (7601, 7601)",
             "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM) "
             "VALUES (7601, 7601)",
             "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO_SEGURO (ID_CTE_VIAGEM_PEDIDO_SEGURO, "
             "ID_CTE_VIAGEM_PEDIDO, ID_SEGURADORA) VALUES (7601, 7601, 7601)",
             "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO_SEGURO (ID_CTE_VIAGEM_PEDIDO_SEGURO, "
             "ID_CTE_VIAGEM_PEDIDO, ID_SEGURADORA) VALUES (7602, 7601, 7602)",
         })
      c.ExecSQL(sql);
    // 7601 authorised and insured by 7601; 7602 and 7603 cancelled with a pending endorsement
    // of 7601 (which retries) and 7602 (which does not).
    for (const auto& [id, situacao, seguradora, averbacao] :
         {std::tuple{7601, "A", 7601, ""}, std::tuple{7602, "C", 7601, "P"},
          std::tuple{7603, "C", 7602, "P"}}) {
      c.ExecSQL(
          "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, ESPECIE, "
          "SITUACAO, TIPO_CTE, DATA_EMISSAO, ARQUIVO_CTE, XML_CANCELAMENTO, FECHADO) VALUES (:ID, "
          "1, :N, '1', 'CTe', :S, 0, SYSDATE, '<cteProc/>', '<procEventoCTe/>', 1)",
          {Variant(id), Variant(id - 6000), Variant(std::string(situacao))});
      c.ExecSQL(
          "INSERT INTO KAPRO_FIS.CTE_SEGURO (ID_CTE_SEGURO, ID_CTE, ID_SEGURADORA, "
          "RESPONSAVEL_SEGURO, SITUACAO_AVERBACAO, XML_RETORNO_AVERBACAO) VALUES (:ID, :ID, :SEG, "
          "4, :SIT, :XML)",
          {Variant(id), Variant(seguradora),
           *averbacao ? Variant(std::string(averbacao)) : Variant::Null(),
           *averbacao ? Variant(std::string("<Resposta><ERRO/></Resposta>")) : Variant::Null()});
    }
    // CT-e 7601 travels in two manifests.
    for (int m : {7601, 7602}) {
      c.ExecSQL(
          "INSERT INTO KAPRO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, ID_CTE) "
          "VALUES (:M, :M, 1, 7601)",
          {Variant(m)});
      c.ExecSQL(
          "INSERT INTO KAPRO_FIS.MDFE_SEGURO (ID_MDFE_SEGURO, ID_MDFE, RESPONSAVEL_SEGURO, "
          "ID_SEGURADORA) VALUES (:M, :M, 1, 7601)",
          {Variant(m)});
    }
    c.Commit();
  }
  std::string Valor(const std::string& sql) { return base.Valor(sql); }
  std::string Log() const {
    std::string texto;
    for (const auto& [linha, cor] : log) texto += std::to_string(cor) + ":" + linha + "\n";
    return texto;
  }
  // The run over the CT-e `ids`, as the button's selection hands them.
  void Averba(const std::string& ids) {
    data::Query ctes(base.Conn.get());
    ctes.SQL.SetText(
        "SELECT ID_CTE, SITUACAO, NUMERO_DOCUMENTO FROM KAPRO_FIS.CTE WHERE ID_CTE "
        "IN (" +
        ids + ") ORDER BY ID_CTE");
    ctes.Open();
    TAverbacaoCTe averbacao(
        *base.Conn, [this](const std::string& t, int cor) { log.emplace_back(t, cor); },
        seguradora.Endereco());
    averbacao.AverbaSeguroCTes(ctes, [this] { ++remarcacoes; });
  }

  BaseEdoc base;
  net::ServidorRoteiro seguradora;
  std::vector<std::pair<std::string, int>> log;
  int remarcacoes = 0;
};

TEST_F(AverbacaoCTe, EndorsedThenCancelledWithTheManifestsInStep) {
  LimpaClausulaIn(*base.Conn, 1);
  InsereClausulaIn(*base.Conn, 1, Variant(4242));
  // The CT-e's endorsement, then the retry of 7602's pending cancellation, refused.
  seguradora.Responde("POST", "/index.soap",
                      Soap(Averbado("0651374200011900",
                                    "<DATA>2026-12-10</DATA><HORA>09:31:05"
                                    "</HORA>")));
  seguradora.Responde("POST", "/index.soap",
                      Soap("<Resposta><ERRO><ERRODETALHE><CODIGO>999</CODIGO><DESCCOMPLETA>"
                           "Apolice vencida</DESCCOMPLETA></ERRODETALHE></ERRO></Resposta>"));
  Averba("7601");
  EXPECT_EQ(Valor("SELECT SITUACAO_AVERBACAO || '|' || ORIGEM_AVERBACAO || '|' || "
                  "NUMERO_AVERBACAO || '|' || TO_CHAR(DATA_AVERBACAO, 'DD/MM/YYYY HH24:MI:SS') "
                  "FROM KAPRO_FIS.CTE_SEGURO WHERE ID_CTE = 7601"),
            "A|A|0651374200011900|10/12/2026 09:31:05");
  EXPECT_EQ(Valor("SELECT NUMERO_AVERBACAO FROM KAPRO_FIS.CTE_VIAGEM_PEDIDO_SEGURO WHERE "
                  "ID_CTE_VIAGEM_PEDIDO_SEGURO = 7601"),
            "0651374200011900");
  EXPECT_EQ(Valor("SELECT COUNT(NUMERO_AVERBACAO) FROM KAPRO_FIS.CTE_VIAGEM_PEDIDO_SEGURO WHERE "
                  "ID_CTE_VIAGEM_PEDIDO_SEGURO = 7602"),
            "0");
  // Only the first manifest takes the number.
  EXPECT_EQ(Valor("SELECT ID_MDFE_SEGURO || '|' || NUMERO_AVERBACAO FROM "
                  "KAPRO_FIS.MDFE_SEGURO_AVERBACAO"),
            "7601|0651374200011900");
  // Only 7602 was retried (7603's insurer does not retry); its error keeps it pending.
  EXPECT_EQ(seguradora.Pedidos().size(), 2u);
  EXPECT_EQ(Valor("SELECT SITUACAO_AVERBACAO FROM KAPRO_FIS.CTE_SEGURO WHERE ID_CTE = 7602"), "P");
  EXPECT_EQ(Log(),
            "32768:\n32768:Averbação Seguro. CTe 1601 Averbado com Sucesso! Protocolo Averbação: "
            "0651374200011900\n255:\n255:Averbação Seguro. CTe 1602. Erro: 999 | Apolice "
            "vencida\n");
  EXPECT_EQ(remarcacoes, 1);
  // The user's selection stays; the pending CT-e are under their own key.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO = 4242"), "1");
  EXPECT_EQ(Valor("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 18"), "7602");

  // Cancelled: the cancellation endorsed without a date takes the server's time, and the
  // manifest's number goes.
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET SITUACAO = 'C' WHERE ID_CTE = 7601");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.SEGURADORA SET BO_ENVIAR_AVERBACAO_PENDENTE = 0");
  base.Conn->Commit();
  log.clear();
  seguradora.Responde("POST", "/index.soap", Soap(Averbado("0651374200011900", "")));
  Averba("7601");
  EXPECT_EQ(Valor("SELECT SITUACAO_AVERBACAO || '|' || COUNT(DATA_CANCELAMENTO) || '|' || "
                  "COUNT(XML_RETORNO_CANCELAMENTO) FROM KAPRO_FIS.CTE_SEGURO WHERE ID_CTE = 7601 "
                  "GROUP BY SITUACAO_AVERBACAO"),
            "C|1|1");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.MDFE_SEGURO_AVERBACAO"), "0");
  EXPECT_NE(Log().find("CTe 1601 Cancelamento Averbação com Sucesso!"), std::string::npos) << Log();
}

TEST_F(AverbacaoCTe, AFailureIsLoggedAndTheGridRefreshed) {
  seguradora.Responde("POST", "/index.soap", {200, "nao e xml"});
  Averba("7601");
  EXPECT_EQ(remarcacoes, 1);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().second, 255);
  EXPECT_EQ(Valor("SELECT COUNT(SITUACAO_AVERBACAO) FROM KAPRO_FIS.CTE_SEGURO WHERE ID_CTE = "
                  "7601"),
            "0");
}

// Marks on the stand-alone CT-e grid: the buttons follow the selection's last CT-e.
TEST_F(AverbacaoCTe, MarksSetTheButtons) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET ESPECIE = 'CT', ID_CATEGORIA_CTE = 7601 WHERE ID_CTE = 7603");
  LimpaClausulaIn(*base.Conn, 15);
  for (int id : {7601, 7603}) InsereClausulaIn(*base.Conn, 15, Variant(id));
  base.Conn->Commit();
  TF_eDoc_Nativo tela(*base.Conn);
  TAbasCTe& abas = tela.abasCTe();
  data::Query& q = abas.cte.Q_Cte;
  q.Open();
  const auto marca = [&q](int id, int valor) {
    ASSERT_TRUE(q.Locate("ID_CTE", {Variant(id)}, {}));
    q.Edit();
    q.FieldByName("SEL").SetValue(Variant(valor));
    q.Post();
  };
  const auto estado = [&tela] {
    std::string s;
    for (ui::Button* b : {tela.btnEnvia, tela.btnCancela, tela.btnImprime, tela.btnPreview,
                          tela.btnReenviaEmail, tela.btnAtualiza})
      s += b->isEnabled() ? "1" : "0";
    return s;
  };
  marca(7601, 1);
  EXPECT_EQ(estado(), "111111");
  // Paper CT last: print and preview, and cancel for a category issued outside the system.
  marca(7603, 1);
  EXPECT_EQ(estado(), "011101");
  marca(7601, 0);
  marca(7603, 0);
  EXPECT_EQ(estado(), "000000");

  // Without document control the endorsement never starts.
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  tela.FSemControle = true;
  EXPECT_THROW(abas.btnAverbarSeguroClick(), EAbort);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "Atenção! \"Não poder ser efetuada a Averbação do Documento Fiscal\"! Processo sem "
            "Controle.");
  EXPECT_TRUE(seguradora.Pedidos().empty());
}

}  // namespace
}  // namespace kapro::teste
