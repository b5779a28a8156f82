// The server-mode manager's own operations against the local e-document server: the CT-e tab's
// endorsement button (the server's CT-e status first, the insurer's number stored, the marks
// kept), the authority's stopped service, the cancellation event cut from a consult, and the
// taxable-unit print setting.
#include <gtest/gtest.h>

#include <cstdlib>

#include "edoc/U_eDoc.h"
#include "framework/db/clausula_in.h"
#include "platform/net/servidor_roteiro.h"
#include "tests/edoc/cte_servidor_fixture.h"

namespace kapro::teste {
namespace {

using edoc::ServidorEdocLocal;

class OperacoesServidor : public CTeServidorFixture {
 protected:
  // CT-e `id` insured by an insurer that takes web-service endorsements, answered `numero`.
  void Segura(int id, const std::string& numero) {
    setenv("KAPRO_AVERBACAO_URL", seguradora.Endereco().c_str(), 1);
    db::Connection& c = *base.Conn;
    c.ExecSQL(
        "INSERT INTO KAPRO_FIS.SEGURADORA (ID_SEGURADORA, NOME, UTILIZA_WEB_SERVICE, CODIGO_ATM, "
        "USUARIO_WEB_SERVICE, SENHA_WEB_SERVICE, BO_ENVIAR_AVERBACAO_PENDENTE, NUMERO_DIA_ENVIO) "
        "VALUES (7601, 'SEGURADORA RODOVIARIA', 1, '41020', 'frigo', 'segredo', 0, 30)");
    c.ExecSQL("DELETE FROM KAPRO_FIS.CTE_SEGURO WHERE ID_CTE = :ID", {Variant(id)});
    c.ExecSQL(
        "INSERT INTO KAPRO_FIS.CTE_SEGURO (ID_CTE_SEGURO, ID_CTE, ID_SEGURADORA, "
        "RESPONSAVEL_SEGURO) VALUES (:ID, :ID, 7601, 4)",
        {Variant(id)});
    c.Commit();
    seguradora.Responde(
        "POST", "/index.soap",
        {200,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
         "<ns1:averbaCTe20Response xmlns:ns1=\"urn:ATMWebSvr\"><return>&lt;Resposta&gt;&lt;"
         "AVERBADO&gt;&lt;NUMDOC&gt;" +
             std::to_string(id) +
             "&lt;/NUMDOC&gt;&lt;PROTOCOLO&gt;&lt;DATA&gt;2026-12-10&lt;/DATA&gt;&lt;HORA&gt;"
             "09:31:05&lt;/HORA&gt;&lt;PROTOCOLONUMERO&gt;" +
             numero +
             "&lt;/PROTOCOLONUMERO&gt;&lt;/PROTOCOLO&gt;&lt;/AVERBADO&gt;&lt;/Resposta&gt;"
             "</return></ns1:averbaCTe20Response></SOAP-ENV:Body></SOAP-ENV:Envelope>"});
  }
  std::string Averbacao(int id) {
    return base.Valor(
        "SELECT SITUACAO_AVERBACAO || '|' || NUMERO_AVERBACAO FROM KAPRO_FIS.CTE_SEGURO WHERE "
        "ID_CTE = " +
        std::to_string(id));
  }
  std::vector<std::string> LinhasVermelhas() {
    std::vector<std::string> r;
    for (const auto& l : tela->Log())
      if (l.Cor == kCorVermelho) r.push_back(l.Texto);
    return r;
  }

  ~OperacoesServidor() override { unsetenv("KAPRO_AVERBACAO_URL"); }

  net::ServidorRoteiro seguradora;
};

// The tab's button: the CT-e status consulted on the server, then the insurer's answer stored
// on the CT-e's insurance row, and the endorsed CT-e marked again.
TEST_F(OperacoesServidor, EndorsementButtonConsultsTheStatusFirst) {
  Segura(7303, "0651374200073030");
  Marca({7303});
  servidor.LimpaPedidos();
  tela->btnAverbarSeguroManual->click();
  EXPECT_EQ(Pedidos("/ManagerAPIWeb/cte/status").size(), 1u);
  EXPECT_EQ(seguradora.Pedidos().size(), 1u);
  EXPECT_EQ(Averbacao(7303), "A|0651374200073030");
  EXPECT_TRUE(LinhasVermelhas().empty());
  // The listing reopened (its pending CT-e preselected again) with the endorsed one marked.
  EXPECT_EQ(Marcadas(), (std::vector<int>{7301, 7302, 7303, 7304}));
  ASSERT_TRUE(tela->Q_Cte.Locate("ID_CTE", {Variant(7303)}));
  EXPECT_EQ(tela->Q_Cte.FieldByName("NUMERO_AVERBACAO").AsString(), "0651374200073030");

  // Without the flag, or with nothing to endorse, no status is asked for.
  Marca({});
  servidor.LimpaPedidos();
  tela->AverbaSeguroCTes(tela->selecionarCTe(), true);
  Marca({7301});
  tela->AverbaSeguroCTes(tela->selecionarCTe(), false);
  EXPECT_EQ(Pedidos("/ManagerAPIWeb/cte/status").size(), 0u);
}

// A send ends with the endorsement of the CT-e it authorised.
TEST_F(OperacoesServidor, AuthorisedCTeIsEndorsedAfterTheSend) {
  Segura(7301, "0651374200073010");
  Marca({7301});
  tela->gerenciaEnvioCTe(tela->selecionarCTe());
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_FIS.CTE WHERE ID_CTE = 7301"), "A");
  EXPECT_EQ(seguradora.Pedidos().size(), 1u);
  EXPECT_EQ(Averbacao(7301), "A|0651374200073010");
}

TEST_F(OperacoesServidor, StoppedServiceIsReadFromTheCodeAndTheWord) {
  const struct {
    const char* resposta;
    bool paralisado;
    const char* linha;
  } casos[] = {
      {"EDOC|108|Serviço Paralisado Momentaneamente", true,
       "SEFAZ: Serviço paralizado Momentaneamente"},
      {"EDOC|109|Serviço Paralisado sem Previsão", true, "SEFAZ: Serviço paralizado sem Previsão"},
      {"EDOC|108|Lote em processamento", false, nullptr},
      {"EDOC|108 109|PARALISADO", true, "SEFAZ: Serviço paralizado Momentaneamente"},
      {"EDOC|100|Autorizado o uso do CT-e", false, nullptr},
  };
  for (const auto& caso : casos) {
    tela->LimpaLog();
    EXPECT_EQ(tela->ServicoSefazParalisado(caso.resposta), caso.paralisado) << caso.resposta;
    const std::vector<std::string> esperadas =
        caso.linha ? std::vector<std::string>{caso.linha} : std::vector<std::string>{};
    EXPECT_EQ(LinhasVermelhas(), esperadas) << caso.resposta;
  }
}

TEST_F(OperacoesServidor, CancellationEventIsCutFromTheConsult) {
  const std::string evento = "<procEventoCTe versao=\"4.00\"><nProt>1</nProt></procEventoCTe>";
  EXPECT_EQ(TF_eDoc::ExtraiProcEventoCTe("123456789" + evento + "|outro campo"), evento);
  // Without the closing tag the rest is kept whole, never cut short.
  EXPECT_EQ(TF_eDoc::ExtraiProcEventoCTe("123456789<procEventoCTe versao=\"4.00\"><nProt>"),
            "<procEventoCTe versao=\"4.00\"><nProt>");
  EXPECT_EQ(TF_eDoc::ExtraiProcEventoCTe("OK|vazio"), "");
}

// "1" when an NF-e of key 1 has an item in another taxable unit, and always for the DALTOR
// database; else "0".
TEST_F(OperacoesServidor, TaxableUnitPrintFollowsTheItemsOfTheSelection) {
  db::Connection& c = *base.Conn;
  for (const auto& [item, nota, unidade, tributavel] :
       {std::tuple{7601, 7601, "CX", "KG"}, std::tuple{7602, 7602, "KG", ""},
        std::tuple{7603, 7602, "KG", "KG"}})
    c.ExecSQL(
        "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, UNIDADE, "
        "UNIDADE_TRIBUTAVEL) VALUES (:I, :N, 1, :U, :T)",
        {Variant(item), Variant(nota), Variant(std::string(unidade)),
         *tributavel ? Variant(std::string(tributavel)) : Variant::Null()});
  const auto flag = [&](std::vector<int> notas) {
    LimpaClausulaIn(c, 1);
    for (int n : notas) InsereClausulaIn(c, 1, Variant(n));
    servidor.LimpaPedidos();
    tela->ConfiguraImpressaoUnidadeTributada();
    std::string valor;
    for (const auto& p : servidor.Pedidos())
      if (p.Caminho == "/ManagerAPIWeb/nfe/modo") valor += p.Campo("ImprimirUnidadeTributada");
    return valor;
  };
  EXPECT_EQ(flag({}), "0");
  EXPECT_EQ(flag({7602}), "0");
  EXPECT_EQ(flag({7601, 7602}), "1");
  c.ExecSQL("DELETE FROM KAPRO.PARAMETERS");
  c.ExecSQL("INSERT INTO KAPRO.PARAMETERS (NAME) VALUES ('daltor')");
  EXPECT_EQ(flag({}), "1");
}

}  // namespace
}  // namespace kapro::teste
